/*
 * Applies edits to one drawing of a word-processing document and carries them to the file form
 * behind it, if there is one. An InternalSet method changes the model object, mirrors the change
 * and marks the host item dirty; the LowLevelSet methods do the mirroring alone. Mirror picks
 * between binary records and the DOCX package, and MirrorMember reaches a shape inside a group of
 * the package. The model has to change first, because several package writers read their values
 * back from it. LowLevelWriteLook sends a drawing's whole look again by comparing it with a fresh
 * shape of its kind.
 */
#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"

#include "Engine/Document/Undo/DocItemUndoActions.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// The text anchoring (middle) of a shape the package writes new.
constexpr int kPackageShapeTextAnchoring = 1;

// Borrowed from the document, for the binary writers that take the document's info beside the
// shape's records.
OfficeBinaryInfo* InfoOf(DocumentBase* document)
{
    return document->m_pDocumentInfo.get();
}

} // namespace

// ---- Host ----

DocumentBase* DocumentGraphicWrapper::GetDocument() const
{
    // A floating item is placed by its anchor, so its document is the anchor's. Without an anchor
    // it belongs to no document, and its edits then stay in the model. An inline item is itself
    // asked for its root.
    if (auto* floating = DynamicCast<FloatingItem>(GetParent()))
        return floating->GetObjectAnchor() ? floating->GetObjectAnchor()->GetRootDocument() : nullptr;
    if (auto* item = DynamicCast<InlineItem>(GetParent()))
        return item->GetRootDocument();
    return nullptr;
}

// Uses the same two hosts as GetDocument. 0 is also a valid offset, so the result does not tell an
// unplaced drawing from one at the very start.
uint32_t DocumentGraphicWrapper::GetGlyphOffset() const
{
    if (auto* floating = DynamicCast<FloatingItem>(GetParent()))
        return floating->GetObjectAnchor() ? floating->GetObjectAnchor()->GetGlyphOffset() : 0;
    if (auto* item = DynamicCast<InlineItem>(GetParent()))
        return item->GetGlyphOffset();
    return 0;
}

bool DocumentGraphicWrapper::GetBorder() const
{
    KelmoGraphicObjectBase* shape = GetShape();
    // A shape with no line style has no border; asking must not make one
    // (it would then be saved with the shape).
    return shape && shape->HasLineStyle_() && shape->GetLineStyle()->GetHasLine();
}

// As in GetDocument, the anchor stands for a floating item; without an anchor there is nothing to
// mark.
void DocumentGraphicWrapper::SetParentDirty()
{
    if (auto* floating = DynamicCast<FloatingItem>(GetParent())) {
        if (floating->GetObjectAnchor())
            floating->GetObjectAnchor()->SetDirty(true, true);
    } else if (auto* item = DynamicCast<InlineItem>(GetParent())) {
        item->SetDirty(true, true);
    }
}

// Null when the graphic is of another class. The InternalSet methods that start from this test it
// and return without touching model, backing or dirty mark.
KelmoGraphicObjectBase* DocumentGraphicWrapper::GetShape() const
{
    return DynamicCast<KelmoGraphicObjectBase>(GetGraphic());
}

// ---- Backing ----

bool DocumentGraphicWrapper::FindHoldingParagraph(BaseChildObject1& node, Object** element, uint32_t* offset)
{
    // Climbs from the node's parent to the nearest paragraph. element and offset are written only
    // when the result is true, and element is borrowed from the paragraph.
    BaseChildObject1* holder = node.GetParent();
    while (holder && !holder->IsKind(NodeKind::Paragraph))
        holder = holder->GetParent();
    // IsKind has settled the class, so the static cast holds; a null holder stays null and is
    // caught below.
    auto* paragraph = static_cast<Paragraph1*>(holder);
    // A paragraph without its element (not yet in the package) has nowhere
    // to write to.
    if (!paragraph || !paragraph->m_pDOCXDocumentObject_)
        return false;
    // The difference of the two offsets is the place inside the paragraph: 120 in a paragraph that
    // starts at 100 gives 20. The test against start keeps the unsigned subtraction from wrapping.
    uint32_t at = node.GetGlyphOffset();
    uint32_t start = paragraph->GetGlyphOffset();
    if (at < start)
        return false;
    *element = paragraph->m_pDOCXDocumentObject_.get();
    *offset = at - start;
    return true;
}

namespace {

// The text's binary form names its paragraphs' styles, and a document read
// from it alone finds no style of those names: for a copy that stays with
// the same named styles, its content takes clones of the source's
// sections, whose styles keep pointing at those named styles.
void CloneShapeTextContent(KelmoDocumentObject& from, KelmoDocumentObject& to)
{
    auto* source = DynamicCast<EmbeddedDocument>(from.GetEmbeddedDocument());
    auto* target = DynamicCast<EmbeddedDocument>(to.GetEmbeddedDocument());
    DocumentContent* sections = source ? source->GetDocumentContent() : nullptr;
    DocumentContent* copy = target ? target->GetDocumentContent() : nullptr;
    // The same document on both sides is refused because emptying the target would then destroy
    // the sections that are to be cloned.
    if (!sections || !copy || source == target)
        return;
    // Held to the end of the method, as the removals and the additions both edit the target's
    // tree.
    InternalCallsScope<DocumentBase> calls(*target);
    // The sections that came with the binary text go first, so that the clones replace them and do
    // not follow them. Removing from the end leaves the indices of the remaining children as they
    // are.
    while (copy->GetChildSlotCount())
        copy->RemoveObject(copy->GetChildSlotCount() - 1);
    Ref<CopyParams> detached = CopyParams::Create();
    detached->m_bCopyParent = false;
    detached->m_bSameNamedStyles = true;
    for (uint32_t i = 0; i < sections->GetChildSlotCount(); ++i)
        if (BaseChildObject1* section = sections->GetChildSlot(i))
            copy->AddObject_(section->Clone(detached.get()), BaseChildObject1::kAppend);
    // Cleared after the last section is in, since anything cached earlier would describe the old
    // children.
    copy->ClearCache();
}

} // namespace

void DocumentGraphicWrapper::CopyShapeText_(KelmoObjectBase& from, KelmoObjectBase& to, bool sameNamedStyles)
{
    // A group's members are cloned without their text too: each member's
    // text goes to the member at its index, groups within groups walked
    // with an explicit stack.
    std::vector<std::pair<KelmoObjectBase*, KelmoObjectBase*>> work { { &from, &to } };
    while (!work.empty()) {
        // The pair is copied out before pop_back, so the pushes at the end of the loop may
        // reallocate work without touching one and other. A pair that is not two different shapes
        // is dropped.
        auto [one, other] = work.back();
        work.pop_back();
        auto* source = DynamicCast<KelmoGraphicObjectBase>(one);
        auto* target = DynamicCast<KelmoGraphicObjectBase>(other);
        if (!source || !target || source == target)
            continue;
        // false asks without making a text and true makes one, so the target is given a text only
        // when the source has one with a document in it.
        RefPtr<KelmoDocumentObject> text = source->GetEmbeddedText(false);
        if (text && text->GetEmbeddedDocument()) {
            RefPtr<KelmoDocumentObject> copied = target->GetEmbeddedText(true);
            text->Copy_(*copied);
            // Comes after Copy_, because CloneShapeTextContent works on the document the target
            // holds by then and returns at once when there is none.
            if (sameNamedStyles)
                CloneShapeTextContent(*text, *copied);
        }
        auto* group = DynamicCast<KelmoObjectGroup>(source);
        auto* copy = DynamicCast<KelmoObjectGroup>(target);
        // A member whose clone failed leaves the indices apart: then the
        // members are not paired.
        if (!group || !copy || group->GetSubObjectCount() != copy->GetSubObjectCount())
            continue;
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
            work.emplace_back(group->GetObjectAtIndex(i), copy->GetObjectAtIndex(i));
    }
}

// Tells whether the document has a package to write to and where this drawing stands in it: its
// paragraph's element and the offset inside that paragraph. document must not be null. target is
// filled only on success, with borrowed pointers meant for use at once.
bool DocumentGraphicWrapper::FindDOCXTarget(DocumentBase* document, DOCXTarget* target) const
{
    auto* modifier = DynamicCast<DocumentModifier>(document->m_pOfficeDocumentModifier.get());
    if (!modifier || !modifier->HasBacking() || !document->m_pDocumentContent)
        return false;
    // The item's own paragraph: a header's drawing counts its offset from
    // the header's start, not the main text's.
    BaseChildObject1* node = nullptr;
    if (auto* floating = DynamicCast<FloatingItem>(GetParent()))
        node = floating->GetObjectAnchor();
    else if (auto* item = DynamicCast<InlineItem>(GetParent()))
        node = item;
    Object* element = nullptr;
    uint32_t offset = 0;
    if (!node || !FindHoldingParagraph(*node, &element, &offset))
        return false;
    target->docx = modifier;
    target->element = element;
    target->offset = offset;
    return true;
}

// Calls at most one of the two writers, and before it returns, so the lambdas may capture locals
// by reference. A document with a DOC backing does not go on to the DOCX branch even when the
// shape has no record container; the edit then stays in the model. With no backing nothing is
// written.
template <typename OnDOC, typename OnDOCX> void DocumentGraphicWrapper::Mirror(OnDOC&& onDOC, OnDOCX&& onDOCX)
{
    DocumentBase* document = GetDocument();
    if (!document)
        return;
    if (document->m_pDOCDocument) {
        KelmoGraphicObjectBase* shape = GetShape();
        if (auto* container
            = shape ? DynamicCast<OfficeArtSpContainer>(shape->m_pGroupOrShapeContainer.get()) : nullptr)
            onDOC(container, document);
        return;
    }
    // The DOC branch tests the shape and this one does not, so a package writer that uses GetShape
    // relies on its caller having a shape.
    DOCXTarget target;
    if (FindDOCXTarget(document, &target))
        onDOCX(target);
}

// Sends colour, thickness, style and opacity together from the model, so the model must be up to
// date before this runs. The graphic must be a shape, as GetShape is used here untested.
void DocumentGraphicWrapper::WriteDOCXBorder(const DOCXTarget& target)
{
    KelmoLineStyle* line = GetShape()->GetLineStyle();
    target.docx->SetFloatingItemBorder(
        target.element, target.offset, line->GetColor_(), line->GetThickness(), line->GetStyle(), line->GetOpacity());
}

// The package call has no on/off argument, so writing the colour of a hidden border would make the
// border appear. The value waits in the model's line style and goes out when
// LowLevelSetBorder(true) writes the whole border.
void DocumentGraphicWrapper::WriteDOCXBorderWhenShown(const DOCXTarget& target)
{
    if (GetBorder())
        WriteDOCXBorder(target);
}

// Both ends go out in one call, so a change to one end also sends the other's values from the
// model. The graphic must be a KelmoComplexShapeWithLine, a cast the callers have already made.
void DocumentGraphicWrapper::WriteDOCXArrows(const DOCXTarget& target)
{
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    target.docx->SetFloatingItemArrows(target.element, target.offset, line->GetStartArrowheadStyle(),
        line->GetStartArrowLength(), line->GetStartArrowWidth(), line->GetEndArrowheadStyle(),
        line->GetEndArrowLength(), line->GetEndArrowWidth());
}

// ---- Rotation and flips ----

void DocumentGraphicWrapper::InternalSetRotation(double radians)
{
    // Shows the order the InternalSet methods follow: model, backing, dirty mark, and nothing at
    // all when there is no fitting graphic.
    KelmoObjectBase* graphic = GetGraphic();
    if (!graphic)
        return;
    graphic->SetRotation_(radians);
    // Rotation is mirrored only for a KelmoGraphicObjectBase; another graphic turns in the model
    // alone. The flip methods have no such test and leave the choice to Mirror.
    if (GetShape())
        LowLevelSetRotation(radians);
    SetParentDirty();
}

// Both writers get the angle in radians as it is, so turning it into a file form's own unit is
// their task.
void DocumentGraphicWrapper::LowLevelSetRotation(double radians)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeRotation(container, radians); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingItemRotation(t.element, t.offset, radians); });
}

void DocumentGraphicWrapper::InternalSetFlipX(bool flip)
{
    KelmoObjectBase* graphic = GetGraphic();
    if (!graphic)
        return;
    graphic->SetFlipX_(flip);
    LowLevelSetFlipX(flip);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetFlipX(bool flip)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase* document) { OfficeBinaryHelper::SetShapeFlipX(container, flip, InfoOf(document)); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingItemFlipX(t.element, t.offset, flip); });
}

void DocumentGraphicWrapper::InternalSetFlipY(bool flip)
{
    KelmoObjectBase* graphic = GetGraphic();
    if (!graphic)
        return;
    graphic->SetFlipY_(flip);
    LowLevelSetFlipY(flip);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetFlipY(bool flip)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase* document) { OfficeBinaryHelper::SetShapeFlipY(container, flip, InfoOf(document)); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingItemFlipY(t.element, t.offset, flip); });
}

// ---- Border ----

void DocumentGraphicWrapper::InternalSetBorder(bool hasBorder)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    // GetLineStyle makes the style when the shape has none, so even switching off a border that
    // was never there leaves a line style on the shape.
    shape->GetLineStyle()->SetHasLine_(hasBorder);
    LowLevelSetBorder(hasBorder);
    SetParentDirty();
}

// The binary writer takes the flag itself. For the package there is no flag to set: on writes the
// border whole from the model, and off removes it.
void DocumentGraphicWrapper::LowLevelSetBorder(bool hasBorder)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeHasLine(container, hasBorder); },
        [&](const DOCXTarget& t) {
            if (hasBorder)
                WriteDOCXBorder(t);
            else
                t.docx->RemoveFloatingItemBorder(t.element, t.offset);
        });
}

void DocumentGraphicWrapper::InternalSetBorderColor(uint32_t color)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    // The line's on/off state is left as it is, so a hidden border keeps the colour for later.
    shape->GetLineStyle()->SetColor_(color);
    LowLevelSetBorderColor(color);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetBorderColor(uint32_t color)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeLineColor(container, color); },
        [&](const DOCXTarget& t) { WriteDOCXBorderWhenShown(t); });
}

void DocumentGraphicWrapper::InternalSetBorderWidth(double width)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    shape->GetLineStyle()->SetThickness_(width);
    LowLevelSetBorderWidth(width);
    SetParentDirty();
}

// The binary records take the width even while the border is off; the package gets it with a shown
// border only.
void DocumentGraphicWrapper::LowLevelSetBorderWidth(double width)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeLineThickness(container, width); },
        [&](const DOCXTarget& t) { WriteDOCXBorderWhenShown(t); });
}

void DocumentGraphicWrapper::InternalSetBorderStyle(int style)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    shape->GetLineStyle()->SetStyle_(style);
    LowLevelSetBorderStyle(style);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetBorderStyle(int style)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeLineStyle(container, style); },
        [&](const DOCXTarget& t) { WriteDOCXBorderWhenShown(t); });
}

void DocumentGraphicWrapper::InternalSetBorderOpacity(double opacity)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    shape->GetLineStyle()->SetOpacity_(opacity);
    LowLevelSetBorderOpacity(opacity);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetBorderOpacity(double opacity)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeLineOpacity(container, opacity); },
        [&](const DOCXTarget& t) { WriteDOCXBorderWhenShown(t); });
}

// ---- Fill ----

void DocumentGraphicWrapper::InternalSetOpacity(double opacity)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    // This is the fill's opacity; the line's own is set by InternalSetBorderOpacity. A shape
    // without a fill style gets one here.
    shape->GetOrCreateFillStyle()->SetOpacity_(opacity);
    LowLevelSetOpacity(opacity);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetOpacity(double opacity)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeFillOpacity(container, opacity); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingItemOpacity(t.element, t.offset, opacity); });
}

void DocumentGraphicWrapper::InternalSetFillType(int type)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    shape->SetFillType_(type);
    LowLevelSetFillType(type);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetFillType(int type)
{
    // DOCX gets the fill's colour and opacity with the type, so that a
    // change to a solid fill writes a complete fill element.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase* document) { OfficeDocumentHelper::SetShapeFillType(container, type, InfoOf(document)); },
        [&](const DOCXTarget& t) {
            // Reads the model, so colour and opacity are those held at the time of the call. The
            // shape must exist, as it is not tested here.
            KelmoFillStyle* fill = GetShape()->GetOrCreateFillStyle();
            t.docx->SetFloatingItemFillType(t.element, t.offset, type, fill->GetColor_(), fill->GetOpacity());
        });
}

void DocumentGraphicWrapper::InternalSetFillColor(uint32_t color)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    shape->SetFillColor_(color);
    LowLevelSetFillColor(color);
    SetParentDirty();
}

// Sends the colour without the fill type. LowLevelWriteLook allows for a colour turning filling on
// and therefore writes the type after it.
void DocumentGraphicWrapper::LowLevelSetFillColor(uint32_t color)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeFillColor(container, color); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingItemFillColor(t.element, t.offset, color); });
}

// ---- Arrowheads ----

void DocumentGraphicWrapper::InternalSetStartArrowheadStyle(int style)
{
    // A graphic without a line has no arrowheads and is passed over, without even a dirty mark.
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    if (!line)
        return;
    line->SetStartArrowheadStyle_(style);
    // Written for style 0 too, so that taking an arrowhead away reaches the package.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetLineStartArrow(container, style); },
        [&](const DOCXTarget& t) { WriteDOCXArrows(t); });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetStartArrowLength(double length)
{
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    if (!line)
        return;
    line->SetStartArrowLength_(length);
    // With style 0 there is no arrowhead to size, so the package write is left out; the length
    // stays in the model and goes out when WriteDOCXArrows next runs. The binary records take it
    // at once.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetLineStartArrowLength(container, length); },
        [&](const DOCXTarget& t) {
            if (line->GetStartArrowheadStyle() != 0)
                WriteDOCXArrows(t);
        });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetStartArrowWidth(double width)
{
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    if (!line)
        return;
    line->SetStartArrowWidth_(width);
    // The start's style alone decides whether the package is written, though the call then carries
    // both ends.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetLineStartArrowWidth(container, width); },
        [&](const DOCXTarget& t) {
            if (line->GetStartArrowheadStyle() != 0)
                WriteDOCXArrows(t);
        });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetEndArrowheadStyle(int style)
{
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    if (!line)
        return;
    line->SetEndArrowheadStyle_(style);
    // As for the start, style 0 is written too, and the package call sends the start's values
    // along.
    Mirror(
        [&](OfficeArtSpContainer* container, DocumentBase*) { OfficeBinaryHelper::SetLineEndArrow(container, style); },
        [&](const DOCXTarget& t) { WriteDOCXArrows(t); });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetEndArrowLength(double length)
{
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    if (!line)
        return;
    line->SetEndArrowLength_(length);
    // Here the end's own style decides; an arrowhead at the start alone causes no package write.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetLineEndArrowLength(container, length); },
        [&](const DOCXTarget& t) {
            if (line->GetEndArrowheadStyle() != 0)
                WriteDOCXArrows(t);
        });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetEndArrowWidth(double width)
{
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(GetGraphic());
    if (!line)
        return;
    line->SetEndArrowWidth_(width);
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetLineEndArrowWidth(container, width); },
        [&](const DOCXTarget& t) {
            if (line->GetEndArrowheadStyle() != 0)
                WriteDOCXArrows(t);
        });
    SetParentDirty();
}

// ---- Connectors ----

void DocumentGraphicWrapper::InternalSetLineConnectorType(int type)
{
    // The cast is to KelmoLine, not to KelmoComplexShapeWithLine as for arrowheads, so a graphic
    // that takes arrowheads may still be passed over here.
    auto* line = DynamicCast<KelmoLine>(GetGraphic());
    if (!line)
        return;
    line->SetConnectorType_(type);
    Mirror(
        [&](OfficeArtSpContainer* container, DocumentBase* document) {
            OfficeDocumentHelper::SetLineConnectorType(container, type, InfoOf(document));
        },
        [&](const DOCXTarget& t) { t.docx->SetFloatingLineConnectorType(t.element, t.offset, type); });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetLineConnectionPoint(double value)
{
    auto* line = DynamicCast<KelmoLine>(GetGraphic());
    if (!line)
        return;
    line->SetConnectionPoint_(value);
    Mirror(
        [&](OfficeArtSpContainer* container, DocumentBase* document) {
            OfficeDocumentHelper::SetLineConnectionPoint(container, value, InfoOf(document));
        },
        [&](const DOCXTarget& t) { t.docx->SetFloatingLineConnectionPoint(t.element, t.offset, value); });
    SetParentDirty();
}

// ---- Triangle and rectangle ----

void DocumentGraphicWrapper::InternalSetTriangleApexRatio(double ratio)
{
    auto* triangle = DynamicCast<DorvelTriangle>(GetGraphic());
    if (!triangle)
        return;
    triangle->SetApexRatio_(ratio);
    // Kept as a separate method so that LowLevelWriteLook can repeat the mirroring without
    // touching the model.
    LowLevelSetTriangleApexRatio(ratio);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetTriangleApexRatio(double ratio)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetTriangleApexRatio(container, ratio); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingTriangleApexRatio(t.element, t.offset, ratio); });
}

void DocumentGraphicWrapper::InternalSetRectangleRoundedCorners(bool rounded)
{
    auto* rectangle = DynamicCast<DorvelRectangle>(GetGraphic());
    if (!rectangle)
        return;
    // The model setter takes flag and ratio together, so the current ratio is passed back and a
    // change of the flag asks for no other radius.
    rectangle->SetCornerRadiusRatio_(rounded, rectangle->GetCornerRadiusRatio());
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetRectangleRoundedCorners(container, rounded); },
        [&](const DOCXTarget& t) {
            t.docx->SetFloatingRectangleRoundedCorners(t.element, t.offset, rounded, rectangle->GetCornerRadiusRatio());
        });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetRectangleCornerRadiusRatio(double ratio)
{
    auto* rectangle = DynamicCast<DorvelRectangle>(GetGraphic());
    if (!rectangle)
        return;
    rectangle->SetCornerRadiusRatio_(rectangle->GetHasCornerRadius(), ratio);
    // The package call sets rounding and radius at once, so for a rectangle with square corners it
    // would round them. The ratio then stays in the model until InternalSetRectangleRoundedCorners
    // sends both. The binary records have a writer for the ratio alone and take it at once.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetRectangleCornerRadiusRatio(container, ratio); },
        [&](const DOCXTarget& t) {
            if (rectangle->GetHasCornerRadius())
                t.docx->SetFloatingRectangleRoundedCorners(
                    t.element, t.offset, true, rectangle->GetCornerRadiusRatio());
        });
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetRectangleTextBox(bool textBox)
{
    auto* rectangle = DynamicCast<DorvelRectangle>(GetGraphic());
    if (!rectangle)
        return;
    rectangle->SetTextBox_(textBox);
    // Mirrored like every other edit, so that saving keeps it.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetRectangleTextBox(container, textBox); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingRectangleTextBox(t.element, t.offset, textBox); });
    SetParentDirty();
}

// ---- Shape text ----

void DocumentGraphicWrapper::InternalSetShapeText(DocumentBase* textDocument)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    // textDocument may be null, and then there is nothing to open a scope on. Otherwise the
    // optional keeps internal calls allowed until the method returns, so the mirroring is covered
    // as well.
    std::optional<InternalCallsScope<DocumentBase>> allowed;
    if (textDocument)
        allowed.emplace(*textDocument);
    // Has to be read before the next line, which makes the text.
    const bool first = !shape->GetEmbeddedText(false);
    RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(true);
    DOCXTarget target;
    DocumentBase* document = GetDocument();
    // The package's shape anchors its text in the middle until told
    // otherwise; the model's first text says the same.
    if (first && document && FindDOCXTarget(document, &target))
        text->SetTextAlignment_(kPackageShapeTextAnchoring);
    // The order counts: the text takes its document, is linked to its host, and only then is the
    // document handed to the backing.
    text->SetEmbeddedDocument_(textDocument);
    // The text finds its host again (an undone step's text was let go).
    text->LinkEmbeddedDocument();
    LowLevelSetShapeText(textDocument);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetShapeText(DocumentBase* textDocument)
{
    // The binary text goes through the DOC document itself, not through a helper that is given
    // just the shape's records.
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase* document) { document->m_pDOCDocument->SetShapeText(container, textDocument); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingShapeText(t.element, t.offset, textDocument); });
}

template <typename OnMember>
void DocumentGraphicWrapper::MirrorMember(const KelmoObjectBase& member, OnMember&& onMember)
{
    // Runs onMember with the drawing's place in the package and the member's path from the
    // outermost group down. A DOC-backed document is left out; InternalSetMemberLook writes a
    // member's binary records itself.
    DocumentBase* document = GetDocument();
    KelmoObjectBase* graphic = GetGraphic();
    DOCXTarget target;
    if (!document || !graphic || document->m_pDOCDocument || !FindDOCXTarget(document, &target))
        return;
    // The member's index in its group at each level, up to the item's
    // graphic; bounded, as a cycle of parents must not hang.
    std::vector<uint32_t> path;
    const Object* at = &member;
    // Example: the graphic holds a group at index 2, and the member is at index 0 of that group.
    // The climb collects 0 and then 2; the reversal below makes it 2, 0, the order in which a
    // writer descends.
    while (at != graphic && path.size() < 64) {
        auto* group
            = at ? DynamicCast<KelmoObjectGroup>(static_cast<const KelmoObjectBase*>(at)->GetParent()) : nullptr;
        // Without a parent group, or with a group that does not list the object, there is no path
        // to the graphic, and nothing is written.
        const Array* members = group ? group->GetSubObjects() : nullptr;
        if (!members)
            return;
        const auto& elements = members->Elements();
        auto found = std::find_if(
            elements.begin(), elements.end(), [at](const RefPtr<Object>& element) { return element.get() == at; });
        if (found == elements.end())
            return;
        path.push_back(static_cast<uint32_t>(found - elements.begin()));
        at = group;
    }
    // at still differs when the depth bound ended the climb. An empty path means the member is the
    // graphic itself, which the methods for a whole drawing handle.
    if (at != graphic || path.empty())
        return;
    std::reverse(path.begin(), path.end());
    onMember(target, path);
}

// Writes to the package only; changing the model and marking the host dirty are left to the
// caller. The same holds for LowLevelSetMemberTextAlignment.
void DocumentGraphicWrapper::LowLevelSetMemberShapeText(const KelmoObjectBase& member, DocumentBase* textDocument)
{
    MirrorMember(member, [&](const DOCXTarget& t, const std::vector<uint32_t>& path) {
        t.docx->SetFloatingGroupMemberText(t.element, t.offset, path, textDocument);
    });
}

void DocumentGraphicWrapper::LowLevelSetMemberTextAlignment(const KelmoObjectBase& member, int alignment)
{
    MirrorMember(member, [&](const DOCXTarget& t, const std::vector<uint32_t>& path) {
        t.docx->SetFloatingGroupMemberTextAlignment(t.element, t.offset, path, alignment);
    });
}

// Reads the look without changing the member: HasLineStyle_ is asked first because GetLineStyle
// would make a style, and GetFillStyle is used and not GetOrCreateFillStyle. Fields of a part the
// member lacks keep the defaults of DrawingMemberLook.
DrawingMemberLook DocumentGraphicWrapper::MemberLookOf(KelmoGraphicObjectBase& member)
{
    DrawingMemberLook look;
    if (member.HasLineStyle_()) {
        const KelmoLineStyle* line = member.GetLineStyle();
        look.hasLine = line->GetHasLine();
        look.lineColor = line->GetColor_();
        look.thickness = line->GetThickness();
        look.dashStyle = line->GetStyle();
        look.lineOpacity = line->GetOpacity();
    }
    if (auto* line = DynamicCast<KelmoComplexShapeWithLine>(&member)) {
        // Set for a line even when it has no arrowheads, so that PutMemberLookModel then puts the
        // default arrow fields back on it.
        look.isLine = true;
        if (const DorvelArrowhead* start = line->GetStartArrowhead_()) {
            look.startArrow = start->GetStyle();
            look.startLength = line->GetStartArrowLength();
            look.startWidth = line->GetStartArrowWidth();
        }
        if (const DorvelArrowhead* end = line->GetEndArrowhead_()) {
            look.endArrow = end->GetStyle();
            look.endLength = line->GetEndArrowLength();
            look.endWidth = line->GetEndArrowWidth();
        }
    }
    if (const KelmoFillStyle* fill = member.GetFillStyle()) {
        look.hasFill = true;
        look.fillType = fill->GetFillType();
        look.fillColor = fill->GetColor_();
        look.fillOpacity = fill->GetOpacity();
    }
    return look;
}

void DocumentGraphicWrapper::PutMemberLookModel(KelmoGraphicObjectBase& member, const DrawingMemberLook& look)
{
    // The line style is written in each case, so a member that had none gets one even when the
    // look shows no line.
    KelmoLineStyle* line = member.GetLineStyle();
    line->SetHasLine_(look.hasLine);
    line->SetColor_(look.lineColor);
    line->SetThickness_(look.thickness);
    line->SetStyle_(look.dashStyle);
    line->SetOpacity_(look.lineOpacity);
    // Both sides must be lines: a look taken from a plain shape carries no arrow values, and a
    // plain shape has nowhere to put them.
    if (auto* withLine = DynamicCast<KelmoComplexShapeWithLine>(&member); withLine && look.isLine) {
        withLine->SetStartArrowheadStyle_(look.startArrow);
        withLine->SetStartArrowLength_(look.startLength);
        withLine->SetStartArrowWidth_(look.startWidth);
        withLine->SetEndArrowheadStyle_(look.endArrow);
        withLine->SetEndArrowLength_(look.endLength);
        withLine->SetEndArrowWidth_(look.endWidth);
    }
    if (look.hasFill) {
        KelmoFillStyle* fill = member.GetOrCreateFillStyle();
        fill->SetFillType_(look.fillType);
        fill->SetColor_(look.fillColor);
        fill->SetOpacity_(look.fillOpacity);
    }
}

void DocumentGraphicWrapper::InternalSetMemberLook(KelmoGraphicObjectBase& member, const DrawingMemberLook& look)
{
    // Taken before the model changes: the package writer gets the old and the new look, and the
    // binary branch compares fill types with it.
    const DrawingMemberLook before = MemberLookOf(member);
    PutMemberLookModel(member, look);
    DocumentBase* document = GetDocument();
    if (document && document->m_pDOCDocument) {
        // A member of a binary group keeps records of its own.
        if (auto* records = DynamicCast<OfficeArtSpContainer>(member.m_pGroupOrShapeContainer.get())) {
            OfficeBinaryHelper::SetShapeLineColor(records, look.lineColor);
            OfficeBinaryHelper::SetShapeLineThickness(records, look.thickness);
            OfficeBinaryHelper::SetShapeLineStyle(records, look.dashStyle);
            OfficeBinaryHelper::SetShapeLineOpacity(records, look.lineOpacity);
            // Follows the line's attributes, so that the flag has the last word on whether the
            // line shows.
            OfficeBinaryHelper::SetShapeHasLine(records, look.hasLine);
            if (look.isLine) {
                OfficeBinaryHelper::SetLineStartArrow(records, look.startArrow);
                OfficeBinaryHelper::SetLineEndArrow(records, look.endArrow);
            }
            if (look.hasFill) {
                // The type is written only when it changes; colour and opacity go out whenever the
                // look has a fill.
                if (look.fillType != before.fillType)
                    OfficeDocumentHelper::SetShapeFillType(records, look.fillType, InfoOf(document));
                OfficeBinaryHelper::SetShapeFillColor(records, look.fillColor);
                OfficeBinaryHelper::SetShapeFillOpacity(records, look.fillOpacity);
            }
        }
    } else {
        // Also reached when there is no document, in which case MirrorMember returns at once.
        MirrorMember(member, [&](const DOCXTarget& t, const std::vector<uint32_t>& path) {
            t.docx->SetFloatingGroupMemberLook(t.element, t.offset, path, before, look);
        });
    }
    // Reached whichever branch ran, because the model has changed even if no backing took the
    // edit.
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetEmbeddedTextAlignment(int alignment)
{
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    // Makes the text when the shape has none, so an alignment can be set before there is a text
    // document.
    shape->GetEmbeddedText(true)->SetTextAlignment_(alignment);
    LowLevelSetEmbeddedTextAlignment(alignment);
    SetParentDirty();
}

void DocumentGraphicWrapper::LowLevelSetEmbeddedTextAlignment(int alignment)
{
    Mirror([&](OfficeArtSpContainer* container,
               DocumentBase*) { OfficeBinaryHelper::SetShapeAlignment(container, alignment); },
        [&](const DOCXTarget& t) { t.docx->SetFloatingShapeTextAlignment(t.element, t.offset, alignment); });
}

// ---- Adjust values ----

DocumentGraphicWrapper::AdjustValues DocumentGraphicWrapper::AdjustValuesOf(KelmoComplexShape& shape)
{
    // Gives one pair of id and value for each adjust guide of the preset, in the definition's
    // order, with the guide's own number as the fallback. The order matters, as
    // LowLevelSetAdjustValues sends the values without their ids. A shape without a known preset
    // gives an empty list.
    AdjustValues values;
    String* preset = shape.GetPresetShapeType();
    PresetShapeDefinition* definition
        = preset ? PresetShapeDefinitionsHandler::FindPresetShapeDefinitionByName(preset) : nullptr;
    const std::vector<Ref<Guide>>* guides = definition ? definition->GetAdjustorValueList() : nullptr;
    if (!guides)
        return values;
    for (const Ref<Guide>& guide : *guides) {
        double fallback = 0;
        guide->GetNumberArgument(fallback);
        // A guide without a name is the single "adj".
        uint32_t id = guide->m_psName ? PresetShapeDefinitionsHelper::GetAdjustorId(guide->m_psName.get()) : 0;
        values.emplace_back(id, shape.GetAdjustValueEx(id, fallback));
    }
    return values;
}

void DocumentGraphicWrapper::InternalSetAdjustValues(const AdjustValues& values)
{
    auto* shape = DynamicCast<KelmoComplexShape>(GetGraphic());
    if (!shape)
        return;
    // Guides whose id is not in values keep what the shape has.
    for (const auto& [id, value] : values)
        shape->SetOrAddAdjustValue_(id, value);
    // Done once, after the last value and before the mirroring, since a size cached earlier
    // belongs to the old values.
    shape->ResetSizeCache_();
    LowLevelSetAdjustValues();
    SetParentDirty();
}

// pending replaces one value in what is written and leaves the model alone; an id the preset does
// not have is ignored. The package gets the complete list each time, not just the values that
// changed, because a value is known there by its position.
void DocumentGraphicWrapper::LowLevelSetAdjustValues(std::optional<std::pair<uint32_t, double>> pending)
{
    auto* shape = DynamicCast<KelmoComplexShape>(GetGraphic());
    if (!shape)
        return;
    AdjustValues values = AdjustValuesOf(*shape);
    std::vector<int32_t> whole;
    for (auto& [id, value] : values) {
        if (pending && pending->first == id)
            value = pending->second;
        // The package holds whole numbers; a value that is none keeps the
        // package as it is.
        if (!std::isfinite(value))
            return;
        // Rounds halves away from zero: 2.5 becomes 3, and 3e9 is clamped to 2147483647. The clamp
        // has to come before the rounding and the cast, which could not hold a value outside the
        // int32_t range.
        whole.push_back(static_cast<int32_t>(std::lround(std::clamp(value, -2147483648.0, 2147483647.0))));
    }
    // A shape without adjust guides leaves the package untouched.
    if (whole.empty())
        return;
    Mirror([](OfficeArtSpContainer*, DocumentBase*) {},
        [&](const DOCXTarget& t) { t.docx->SetFloatingShapeAdjustValues(t.element, t.offset, whole); });
}

// ---- A drawing put back ----

void DocumentGraphicWrapper::LowLevelWriteLook()
{
    // Carries the whole look from the model to the backing. A fresh shape of the same kind stands
    // for what a new element already says, and mostly the differences from it are sent. The model
    // is not changed and no dirty mark is set. When no such shape can be made, nothing is written.
    KelmoGraphicObjectBase* shape = GetShape();
    if (!shape)
        return;
    RefPtr<KelmoObjectBase> made = MakeGraphicOfKind(*shape, nullptr);
    auto* fresh = DynamicCast<KelmoGraphicObjectBase>(made.get());
    if (!fresh)
        return;
    if (shape->GetRotation() != fresh->GetRotation())
        LowLevelSetRotation(shape->GetRotation());
    if (shape->GetFlipX() != fresh->GetFlipX())
        LowLevelSetFlipX(shape->GetFlipX());
    if (shape->GetFlipY() != fresh->GetFlipY())
        LowLevelSetFlipY(shape->GetFlipY());
    // A new shape's element draws a line and fills itself until told
    // otherwise (a new picture's does neither), so a shape whose line or
    // fill is off says so.
    const bool picture = DynamicCast<KelmoImage>(shape) != nullptr;
    // True for anything but a picture, so a line style with its line off is written too. A picture
    // whose line is off is skipped unless the fresh picture has a line.
    const bool freshLine = (fresh->HasLineStyle_() && fresh->GetLineStyle()->GetHasLine()) || !picture;
    if (shape->HasLineStyle_() && (shape->GetLineStyle()->GetHasLine() || freshLine)) {
        // Colour, width and dash first, so that turning the border on
        // writes the whole line at once.
        KelmoLineStyle* line = shape->GetLineStyle();
        // With the line off, the four attribute calls write nothing to the package, since
        // GetBorder is false, and the last call removes the border. The binary records get all
        // five.
        LowLevelSetBorderColor(line->GetColor_());
        LowLevelSetBorderWidth(line->GetThickness());
        LowLevelSetBorderStyle(line->GetStyle());
        LowLevelSetBorderOpacity(line->GetOpacity());
        LowLevelSetBorder(line->GetHasLine());
    }
    if (KelmoFillStyle* fill = shape->GetFillStyle()) {
        // Serves as the base when the fresh shape has no fill style, so that the comparisons below
        // have default values to work with.
        Ref<KelmoFillStyle> defaults = KelmoFillStyle::Create(nullptr);
        KelmoFillStyle* base = fresh->GetFillStyle() ? fresh->GetFillStyle() : defaults.get();
        if (fill->GetColor_() != base->GetColor_())
            LowLevelSetFillColor(fill->GetColor_());
        if (fill->GetOpacity() != base->GetOpacity())
            LowLevelSetOpacity(fill->GetOpacity());
        // The kind last: a colour turns filling on. An image fill is the
        // picture itself, which the element holds.
        const int type = fill->GetFillType();
        // Example: a rectangle with no fill is written even when the base has none either, while a
        // picture with no fill is written only if the base differs.
        if (type != KelmoFillStyle::kFillPicture
            && (type != base->GetFillType() || (type == KelmoFillStyle::kFillNone && !picture)))
            LowLevelSetFillType(type);
    }
    auto* complex = DynamicCast<KelmoComplexShape>(shape);
    auto* freshComplex = DynamicCast<KelmoComplexShape>(fresh);
    // The lists are compared as pairs of id and value in the preset's order; a single difference
    // sends the complete list.
    if (complex && freshComplex && AdjustValuesOf(*complex) != AdjustValuesOf(*freshComplex))
        LowLevelSetAdjustValues();
    // The kinds' own geometry: a rectangle's rounded corners, a triangle's
    // apex.
    auto* rectangle = DynamicCast<DorvelRectangle>(shape);
    auto* freshRectangle = DynamicCast<DorvelRectangle>(fresh);
    // Square corners write nothing here, and neither does rounding that matches the fresh
    // rectangle in both flag and ratio.
    if (rectangle && freshRectangle && rectangle->GetHasCornerRadius()
        && (!freshRectangle->GetHasCornerRadius()
            || rectangle->GetCornerRadiusRatio() != freshRectangle->GetCornerRadiusRatio())) {
        const double ratio = rectangle->GetCornerRadiusRatio();
        // The binary records need two calls, flag and then ratio, where the package takes both in
        // one.
        Mirror(
            [&](OfficeArtSpContainer* container, DocumentBase*) {
                OfficeBinaryHelper::SetRectangleRoundedCorners(container, true);
                OfficeBinaryHelper::SetRectangleCornerRadiusRatio(container, ratio);
            },
            [&](const DOCXTarget& t) { t.docx->SetFloatingRectangleRoundedCorners(t.element, t.offset, true, ratio); });
    }
    auto* triangle = DynamicCast<DorvelTriangle>(shape);
    auto* freshTriangle = DynamicCast<DorvelTriangle>(fresh);
    // The finite test is needed beside the comparison: NaN differs from every number, so it would
    // otherwise be written.
    if (triangle && freshTriangle && triangle->GetApexRatio() != freshTriangle->GetApexRatio()
        && std::isfinite(triangle->GetApexRatio()))
        LowLevelSetTriangleApexRatio(triangle->GetApexRatio());
    // A line's arrowheads: a new line's element has none.
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(shape);
    // Style 0 means no arrowhead. One arrowhead at either end is enough to send both ends, the
    // bare end with style 0.
    if (line && (line->GetStartArrowheadStyle() != 0 || line->GetEndArrowheadStyle() != 0)) {
        const int start = line->GetStartArrowheadStyle(), end = line->GetEndArrowheadStyle();
        Mirror(
            [&](OfficeArtSpContainer* container, DocumentBase*) {
                OfficeBinaryHelper::SetLineStartArrow(container, start);
                OfficeBinaryHelper::SetLineEndArrow(container, end);
            },
            [&](const DOCXTarget& t) { WriteDOCXArrows(t); });
    }
    RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
    // Only a text whose document is a DocumentBase is written, as LowLevelSetShapeText takes no
    // other. The text goes out before its anchoring.
    if (auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr) {
        LowLevelSetShapeText(document);
        // A new DOC shape anchors its text at the top, a new package shape
        // in the middle: only another anchoring is written.
        const int alignment = text->GetTextAlignment();
        // Alignment 1 is written to a DOC shape and left out for a package shape; alignment 0 is
        // treated the other way round.
        Mirror(
            [&](OfficeArtSpContainer* container, DocumentBase*) {
                if (alignment != 0)
                    OfficeBinaryHelper::SetShapeAlignment(container, alignment);
            },
            [&](const DOCXTarget& t) {
                if (alignment != kPackageShapeTextAnchoring)
                    t.docx->SetFloatingShapeTextAlignment(t.element, t.offset, alignment);
            });
    }
}

} // namespace kelmo
