/*
 * Takes inline items, anchors with floating items and replacement drawings in and out of the
 * document tree for undo and redo, and writes what enters the tree into the document's backing.
 * The delete and insert steps mirror each other: each records parent and child index at setup, and
 * undoing one does what redoing the other does. A node going in is linked into the tree first and
 * written second, because the writers find its place from the tree. Items going out leave through
 * their own DoDelete. The conversion helpers build a new drawing from an old one and send it in by
 * the same route.
 */
#include "Engine/Document/Undo/DocItemUndoActions.h"

#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"

#include <cmath>
#include <cstdint>

namespace kelmo {

namespace {

// Takes the node out of its parent, the tree's caches cleared.
void RemoveItemNode(BaseChildObject1& node)
{
    BaseChildObject1* parent = node.GetParent();
    int32_t index = parent ? parent->GetObjectIndex(&node) : -1;
    if (index < 0)
        return;
    // Holds a reference across the removal, so that dropping the parent's reference cannot destroy
    // the node while this function still runs.
    Ref<BaseChildObject1> keep(node);
    parent->RemoveObject(static_cast<uint32_t>(index));
    parent->ClearCache();
    parent->SetDirty(true, true);
}

// A node that already has a parent stays where it is, so putting it back twice cannot link it into
// two places. The index is the one recorded at setup, or kAppend if the node was not among the
// parent's children then.
void PutItemNodeBack(BaseChildObject1& node, BaseChildObject1& parent, uint32_t index)
{
    if (node.GetParent())
        return;
    parent.AddObject_(RefPtr<BaseChildObject1>(&node), index);
    parent.ClearCache();
    parent.SetDirty(true, true);
}

// Inches as signed 16-bit twips, half away from zero; false past them.
bool ItemDOCTwips(double inches, int16_t* twips)
{
    // An inch is 1440 twips: 0.5 gives 720, and the largest value that fits, 32767, is about 22.75
    // inches. NaN would pass both range comparisons, so isfinite has to stop it before the cast.
    double value = std::round(inches * 1440.0);
    if (!std::isfinite(value) || value < INT16_MIN || value > INT16_MAX)
        return false;
    *twips = static_cast<int16_t>(value);
    return true;
}

// A right triangle shares the isosceles one's shape type in the model.
bool ItemIsRightTriangle(const KelmoObjectBase* graphic)
{
    const auto* triangle = DynamicCast<DorvelTriangle>(graphic);
    return triangle && triangle->GetIsRightTriangle();
}

// The package writes a new triangle isosceles; a right one is made so
// after (a backing that cannot keeps it isosceles). Answers written.
bool RightTriangleInDOCX(
    bool written, DocumentModifier& docx, Object* element, uint32_t offset, const KelmoObjectBase* graphic)
{
    if (written && ItemIsRightTriangle(graphic))
        docx.SetFloatingTriangleRight(element, offset);
    return written;
}

// The new node into the DOC record model, at its character's cp.
bool WriteItemNodeToDOC(DocumentDOCBacking& doc, BaseChildObject1& node)
{
    uint32_t cp = node.GetDOCOffset();
    if (node.IsKind(NodeKind::InlineItem)) {
        auto& item = static_cast<InlineItem&>(node);
        KelmoObjectBase* graphic = item.GetGraphic();
        if (auto* picture = DynamicCast<KelmoImage>(graphic))
            return picture->GetImageAttributes() && doc.InsertInlinePicture(cp, *picture->GetImageAttributes());
        int16_t width = 0, height = 0;
        int type = KelmoObjectBase::GetShapeTypeFromObject_(graphic);
        // The && chain ends before the insertion when the type is not above 0 or a size does not
        // fit, so a refused shape leaves the record model as it was.
        return type > 0 && ItemDOCTwips(item.GetWidth(), &width) && ItemDOCTwips(item.GetHeight(), &height)
            && doc.InsertInlineShape(cp, type, ItemIsRightTriangle(graphic), width, height);
    }
    if (!node.IsKind(NodeKind::ObjectAnchor))
        return false;
    FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem();
    auto* shape = item ? DynamicCast<KelmoGraphicObjectBase>(item->GetGraphic()) : nullptr;
    int16_t left = 0, top = 0, width = 0, height = 0;
    // All four measures are converted before anything is inserted, so one that does not fit
    // refuses the node with no record made.
    if (!shape || !ItemDOCTwips(item->GetLeft(), &left) || !ItemDOCTwips(item->GetTop(), &top)
        || !ItemDOCTwips(item->GetWidth(), &width) || !ItemDOCTwips(item->GetHeight(), &height))
        return false;
    OfficeArtSpContainer* container = nullptr;
    if (auto* picture = DynamicCast<KelmoImage>(shape)) {
        ImageAttributes1* image = picture->GetImageAttributes();
        Data* bytes = image ? image->GetData() : nullptr;
        RefPtr<Object> blipEntry;
        // The length is handed over as 32 bits; missing or longer data leaves container null, and
        // the node is refused below.
        if (bytes && bytes->Length() <= UINT32_MAX)
            container = doc.InsertFloatingImageSpa(cp, left, top, width, height, image->m_type, bytes->Bytes(),
                static_cast<uint32_t>(bytes->Length()), nullptr, &blipEntry);
    } else if (int type = KelmoObjectBase::GetShapeTypeFromObject_(shape); type > 0) {
        container = doc.InsertFloatingShapeSpa(cp, left, top, width, height, type, ItemIsRightTriangle(shape));
    }
    if (!container)
        return false;
    // Later z-order and deletion mirrors address the shape by its container.
    shape->m_pGroupOrShapeContainer = container;
    // An order of 0 is not passed on; the container then keeps the order its insertion gave it.
    if (uint32_t order = static_cast<ObjectAnchor&>(node).GetZOrder())
        doc.SetZOrder(container, order);
    if (DocumentDOCBacking::ShapeAnchorRecord* spa = doc.FindMainDocumentSpa(cp)) {
        // The item and the record number their wrap types differently: 0 is stored as 3, 2 as 1,
        // and everything else as 2, so several of the item's types can share one record value.
        spa->wr = item->GetWrapType() == 0 ? 3 : item->GetWrapType() == 2 ? 1 : 2;
        spa->fBelowText = item->GetBelowText();
    }
    return true;
}

} // namespace

// Converts the measures as the DOC writer does but inserts nothing, so a caller can ask before it
// changes the document.
bool ItemDrawingFitsDOC(const DocumentBase& document, KelmoObjectBase& graphic, double left, double top, double width,
    double height, bool floating)
{
    if (!document.m_pDOCDocument)
        return true;
    int16_t l = 0, t = 0, w = 0, h = 0;
    // Sizes must still be above zero after rounding: 0.0003 inches is 0.432 twips, which rounds to
    // 0 and is refused.
    if (!ItemDOCTwips(width, &w) || !ItemDOCTwips(height, &h) || w <= 0 || h <= 0)
        return false;
    // The right and bottom edges have to fit 16 bits too. A left of 20 inches is 28800 twips and a
    // width of 5 is 7200; each fits, but their sum of 36000 is past 32767. Inline items have no
    // place and skip this test.
    if (floating
        && (!ItemDOCTwips(left, &l) || !ItemDOCTwips(top, &t) || static_cast<int32_t>(l) + w > INT16_MAX
            || static_cast<int32_t>(t) + h > INT16_MAX))
        return false;
    // HoldsDrawing is given an image type or a shape type, with 0 for the other. A picture with no
    // data, empty data or an image type of 0 is refused without asking.
    if (auto* picture = DynamicCast<KelmoImage>(&graphic)) {
        ImageAttributes1* image = picture->GetImageAttributes();
        return image && image->GetData() && image->GetData()->Length() && image->m_type
            && document.m_pDOCDocument->HoldsDrawing(image->m_type, 0);
    }
    return document.m_pDOCDocument->HoldsDrawing(0, KelmoObjectBase::GetShapeTypeFromObject_(&graphic));
}

// The new node into the document's backing: a picture or a shape, inline
// or floating, into the DOC record model or the DOCX package. True when
// written, or when there is no backing to write.
bool WriteItemNodeToDOCX(BaseChildObject1& node)
{
    DocumentBase* document = node.GetDocument();
    // A DOC document that does not mirror into its backing counts as written. A DOC document never
    // goes on to the DOCX branch below.
    if (document && document->m_pDOCDocument)
        return !document->MirrorsIntoBacking() || WriteItemNodeToDOC(*document->m_pDOCDocument, node);
    auto* docx = document ? DynamicCast<DocumentModifier>(document->m_pOfficeDocumentModifier.get()) : nullptr;
    if (!docx || !docx->HasBacking())
        return true;
    Object* element = nullptr;
    uint32_t offset = 0;
    // The holding paragraph's element and the offset in it are found from the node, which
    // therefore has to be in the tree before this runs.
    if (!DocumentGraphicWrapper::FindHoldingParagraph(node, &element, &offset))
        return false;
    if (node.IsKind(NodeKind::InlineItem)) {
        auto& item = static_cast<InlineItem&>(node);
        KelmoObjectBase* graphic = item.GetGraphic();
        if (auto* chart = DynamicCast<KelmoChartBase>(graphic))
            return docx->InsertChart(element, offset, chart, item.GetWidth(), item.GetHeight());
        if (auto* picture = DynamicCast<KelmoImage>(graphic))
            return docx->InsertImage(element, offset, picture->GetImageAttributes());
        // An inline shape has no place of its own, so it goes in at (0, 0) with the flag true; the
        // floating branch below passes false and the item's left and top.
        if (int type = KelmoObjectBase::GetShapeTypeFromObject_(graphic))
            return RightTriangleInDOCX(
                docx->AddShape(element, offset, type, true, 0, 0, item.GetWidth(), item.GetHeight()), *docx, element,
                offset, graphic);
        return false;
    }
    if (node.IsKind(NodeKind::ObjectAnchor)) {
        FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem();
        KelmoObjectBase* graphic = item ? item->GetGraphic() : nullptr;
        if (!graphic)
            return false;
        if (auto* picture = DynamicCast<KelmoImage>(graphic))
            return docx->AddFloatingImage(
                element, offset, item->GetLeft(), item->GetTop(), picture->GetImageAttributes());
        if (int type = KelmoObjectBase::GetShapeTypeFromObject_(graphic))
            return RightTriangleInDOCX(docx->AddShape(element, offset, type, false, item->GetLeft(), item->GetTop(),
                                           item->GetWidth(), item->GetHeight()),
                *docx, element, offset, graphic);
    }
    return false;
}

bool RestoreItemNodeInBacking(BaseChildObject1& node)
{
    // A refused write ends here, so neither look nor placement is written for an element that was
    // not made.
    if (!WriteItemNodeToDOCX(node))
        return false;
    if (node.IsKind(NodeKind::InlineItem)) {
        static_cast<InlineItem&>(node).GetGraphicWrapper()->LowLevelWriteLook();
        return true;
    }
    if (!node.IsKind(NodeKind::ObjectAnchor))
        return true;
    auto& anchor = static_cast<ObjectAnchor&>(node);
    if (FloatingItem* item = anchor.GetFloatingItem()) {
        item->GetGraphicWrapper()->LowLevelWriteLook();
        // The element holds a new item's placement at the item's place;
        // what differs from it (alignment, percentages, wrap, below text)
        // goes over it.
        const FloatingItem::Placement kept = item->GetPlacement();
        // A newly made item supplies the default placement, and the four lines after it put in the
        // place and size the element was just written with.
        FloatingItem::Placement written = FloatingItem::Create(nullptr)->GetPlacement();
        written.left = item->GetLeft();
        written.top = item->GetTop();
        written.width = item->GetWidth();
        written.height = item->GetHeight();
        // kept was read before this line overwrites the item's placement. DoSetPlacement then
        // starts from what the element holds and brings back the real placement; without this step
        // it would be given a placement equal to the one already there.
        item->SetPlacement_(written);
        item->DoSetPlacement(kept);
    }
    // Sets the value the anchor already has: the model does not change, but the setter runs again
    // for the newly written element.
    anchor.SetZOrder(anchor.GetZOrder());
    return true;
}

// ---- Delete ----

DocDeleteItemUndoAction::DocDeleteItemUndoAction(DocumentBase* document, BaseChildObject1* node, const char16_t* label)
    : DocUndoAction(document),
      m_pNode(*node),
      m_label(label)
{
}

// The step's own reference keeps the node alive while it is out of the tree. The constructor takes
// nothing but a BaseChildObject1, so the cast holds.
BaseChildObject1* DocDeleteItemUndoAction::GetNode() const
{
    return static_cast<BaseChildObject1*>(m_pNode.get());
}

// Has to run while the node is still in the tree, since parent and index are read from it. A node
// without a parent leaves m_pParent null, and undo then answers false.
void DocDeleteItemUndoAction::DoSetup()
{
    BaseChildObject1* node = GetNode();
    BaseChildObject1* parent = node->GetParent();
    m_pParent = parent;
    int32_t index = parent ? parent->GetObjectIndex(node) : -1;
    m_uiIndex = index < 0 ? BaseChildObject1::kAppend : static_cast<uint32_t>(index);
}

bool DocDeleteItemUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    auto* parent = static_cast<BaseChildObject1*>(m_pParent.get());
    if (!parent)
        return false;
    PutItemNodeBack(*GetNode(), *parent, m_uiIndex);
    // The backing's answer does not decide the result: once the node is back in the tree, the step
    // counts as undone.
    RestoreItemNodeInBacking(*GetNode());
    return true;
}

// An anchor with a floating item and an inline item leave through the item's DoDelete. An anchor
// without an item, or a node of another kind, is just unlinked from its parent.
bool DocDeleteItemUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    BaseChildObject1* node = GetNode();
    if (node->IsKind(NodeKind::ObjectAnchor)) {
        if (FloatingItem* item = static_cast<ObjectAnchor*>(node)->GetFloatingItem()) {
            item->DoDelete();
            return true;
        }
    } else if (node->IsKind(NodeKind::InlineItem)) {
        static_cast<InlineItem*>(node)->DoDelete();
        return true;
    }
    RemoveItemNode(*node);
    return true;
}

String* DocDeleteItemUndoAction::DoGetDescription() const
{
    // Looked up on the first call and kept, because the caller gets a raw pointer and
    // m_psDescription is what holds the string.
    if (!m_psDescription)
        m_psDescription = Bundle::LocalizedString(m_label, u"Quv_Localizable");
    return m_psDescription.get();
}

Ref<DocDeleteFloatingItemUndoAction> DocDeleteFloatingItemUndoAction::Create(DocumentBase* document, FloatingItem* item)
{
    return adoptRef(new DocDeleteFloatingItemUndoAction(document, item->GetObjectAnchor()));
}

Ref<DocDeleteInlineItemUndoAction> DocDeleteInlineItemUndoAction::Create(DocumentBase* document, InlineItem* item)
{
    return adoptRef(new DocDeleteInlineItemUndoAction(document, item));
}

// ---- Insert ----

DocInsertItemUndoAction::DocInsertItemUndoAction(DocumentBase* document, BaseChildObject1* node)
    : DocUndoAction(document),
      m_pNode(*node)
{
}

Ref<DocInsertItemUndoAction> DocInsertItemUndoAction::Create(DocumentBase* document, BaseChildObject1* node)
{
    return adoptRef(new DocInsertItemUndoAction(document, node));
}

// Runs when the node already stands in its place, the reverse of the delete step, so the index
// read here is the one redo puts it back at.
void DocInsertItemUndoAction::DoSetup()
{
    auto* node = static_cast<BaseChildObject1*>(m_pNode.get());
    BaseChildObject1* parent = node->GetParent();
    m_pParent = parent;
    int32_t index = parent ? parent->GetObjectIndex(node) : -1;
    m_uiIndex = index < 0 ? BaseChildObject1::kAppend : static_cast<uint32_t>(index);
}

bool DocInsertItemUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    auto* node = static_cast<BaseChildObject1*>(m_pNode.get());
    if (node->IsKind(NodeKind::ObjectAnchor)) {
        if (FloatingItem* item = static_cast<ObjectAnchor*>(node)->GetFloatingItem()) {
            item->DoDelete();
            return true;
        }
    } else if (node->IsKind(NodeKind::InlineItem)) {
        static_cast<InlineItem*>(node)->DoDelete();
        return true;
    }
    RemoveItemNode(*node);
    return true;
}

bool DocInsertItemUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    auto* parent = static_cast<BaseChildObject1*>(m_pParent.get());
    auto* node = static_cast<BaseChildObject1*>(m_pNode.get());
    if (!parent)
        return false;
    // The recorded index is right as long as the parent's other children are as they were at
    // setup, which undoing and redoing the steps in order gives.
    PutItemNodeBack(*node, *parent, m_uiIndex);
    RestoreItemNodeInBacking(*node);
    return true;
}

// ---- Conversion ----

RefPtr<KelmoObjectBase> MakeGraphicOfKind(KelmoObjectBase& old, Object* parent)
{
    int type = KelmoObjectBase::GetShapeTypeFromObject_(&old);
    String* preset = nullptr;
    // A complex shape's own preset name goes before the one looked up from its type. Other kinds,
    // and a complex shape with no preset, take the looked-up name.
    if (auto* complex = DynamicCast<KelmoComplexShape>(&old))
        preset = complex->GetPresetShapeType();
    if (!preset)
        preset = KelmoShapeTypeNames::PrstFromShapeType(type);
    return KelmoObjectBase::CreateObjectFromType_(type, preset, parent);
}

RefPtr<KelmoObjectBase> MakeReplacementGraphic(
    KelmoObjectBase& old, int mask, Object* parent, double width, double height)
{
    RefPtr<KelmoObjectBase> made = MakeGraphicOfKind(old, parent);
    if (!made)
        return nullptr;
    if (auto* picture = DynamicCast<KelmoImage>(made.get())) {
        if (auto* source = DynamicCast<KelmoImage>(&old))
            picture->SetImage(source->GetImageAttributes());
    }
    auto* from = DynamicCast<KelmoGraphicObjectBase>(&old);
    auto* to = DynamicCast<KelmoGraphicObjectBase>(made.get());
    // A drawing outside KelmoGraphicObjectBase gets no properties copied, just its kind and the
    // size below.
    if (from && to)
        to->SetupFromShape(from, mask);
    // Set last, so that the size asked for replaces whatever extent came over from the old
    // drawing.
    made->SetExtent_(0, 0, width, height);
    return made;
}

void InsertReplacementItem(BaseChildObject1& node, BaseChildObject1& parent, uint32_t index)
{
    parent.AddObject_(RefPtr<BaseChildObject1>(&node), index);
    parent.ClearCache();
    parent.SetDirty(true, true);
    DocumentBase* document = node.GetDocument();
    // The step is registered after the node has joined the tree, because its setup reads the
    // parent and index from there. With undo off the node goes in unrecorded.
    if (document && document->GetUndoEnabled()) {
        Ref<DocInsertItemUndoAction> action = DocInsertItemUndoAction::Create(document, &node);
        document->RegisterUndoAction_(action.get());
    }
    // The replacement holds the old drawing's look in the model.
    RestoreItemNodeInBacking(node);
}

} // namespace kelmo
