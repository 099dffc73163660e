// New pictures and shapes of the document, inline or floating: the public
// operations. Each is one undo step; the new node goes into the tree and
// then into the DOC record model or the DOCX backing, and a node the backing refuses is taken out
// again, so the model and the file never disagree.

#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Undo/DocItemUndoActions.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Sizes past this many inches (32,767 twips) have no place in the files.
constexpr double kLargestDrawingInches = 32767.0 / 1440.0;

bool DrawingSizeFits(double width, double height)
{
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 && width <= kLargestDrawingInches
        && height <= kLargestDrawingInches;
}

bool DrawingOffsetFits(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kLargestDrawingInches
        && std::fabs(y) <= kLargestDrawingInches;
}

// Shape kinds the backings can write: 3 line ... 52 presets, not the
// picture (10) or the free form (15).
bool DrawingShapeTypeWritable(int type)
{
    return type >= 3 && type <= 52 && type != 10 && type != 15;
}

class DrawingStepScope {
public:
    DrawingStepScope(DocumentBase& document, const char16_t* name) : m_document(document), m_name(name)
    {
        m_document.StartUndoTethering();
    }
    ~DrawingStepScope()
    {
        Ref<String> name = Bundle::LocalizedString(m_name, u"Quv_Localizable");
        m_document.StopUndoTethering(name.get());
    }
    DrawingStepScope(const DrawingStepScope&) = delete;
    DrawingStepScope& operator=(const DrawingStepScope&) = delete;

private:
    DocumentBase& m_document;
    const char16_t* m_name;
};

// The paragraph and child index where a one-glyph node goes at the
// position, the text run there cut; none where no paragraph takes it. A
// drawing goes beside a field, never inside its code or result.
Paragraph1* DrawingPlaceAt(
    DocumentContent& content, DocumentPosition& position, BaseChildObject1** home, uint32_t* index)
{
    if (position.GetTopLevelParent() != &content || position.GetGlyphOffset() < 0)
        return nullptr;
    position.ClearCache();
    position.SetSkipZeroLengthObjects(false);
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    if (!paragraph)
        paragraph = position.GetParagraphEx(false, false);
    if (!paragraph)
        return nullptr;
    auto offset = static_cast<uint32_t>(std::min<int64_t>(position.GetGlyphOffset(), UINT32_MAX));
    if (offset < paragraph->GetGlyphOffset() || offset >= paragraph->GetGlyphOffset() + paragraph->GetGlyphLength())
        return nullptr;
    BaseChildObject1* at = paragraph->DoGetParagraphObjectAtOffsetEx(offset, false, nullptr, false);
    if (at && at->GetGlyphOffset() < offset && !at->IsKind(NodeKind::TextRun))
        return nullptr;
    content.SplitTextRun(position);
    position.ClearCache();
    paragraph->ClearCache();
    at = paragraph->DoGetParagraphObjectAtOffsetEx(offset, false, nullptr, false);
    if (at && at->GetGlyphOffset() != offset)
        return nullptr;
    *home = at && at->GetParent() ? at->GetParent() : paragraph;
    int32_t found = at ? (*home)->GetObjectIndex(at) : -1;
    *index = found < 0 ? BaseChildObject1::kAppend : static_cast<uint32_t>(found);
    return paragraph;
}

// Puts the node in, mirrors it, and registers its step; a node the backing
// refuses leaves the tree again.
bool EnterDrawingNode(
    DocumentBase& document, DocumentContent& content, BaseChildObject1& node, BaseChildObject1& home, uint32_t index)
{
    Ref<BaseChildObject1> keep(node);
    home.AddObject_(RefPtr<BaseChildObject1>(&node), index);
    home.ClearCache();
    home.SetDirty(true, true);
    if (!WriteItemNodeToDOCX(node)) {
        int32_t at = home.GetObjectIndex(&node);
        if (at >= 0)
            home.RemoveObject(static_cast<uint32_t>(at));
        home.ClearCache();
        return false;
    }
    content.BookmarksGlyphsInserted(node.GetGlyphOffset(), 1);
    if (document.GetUndoEnabled()) {
        Ref<DocInsertItemUndoAction> action = DocInsertItemUndoAction::Create(&document, &node);
        document.RegisterUndoAction_(action.get());
    }
    return true;
}

// A DOC-backed document takes new drawings through its record model,
// which refuses the kinds it cannot hold (a GIF picture, a rectangle past
// 16-bit twips); the node then leaves the tree again.
bool DrawingsAccepted(DocumentBase& document)
{
    return document.GetDocumentContent() != nullptr;
}

// A picture's stored size in inches, held to 16-bit twips.
void PictureSizeInches(const ImageAttributes1& picture, double* width, double* height)
{
    *width = std::min<int32_t>(picture.GetWidth(), 32767) / 1440.0;
    *height = std::min<int32_t>(picture.GetHeight(), 32767) / 1440.0;
}

// An image object holding its own copy of the picture, hosted by host.
RefPtr<KelmoImage> NewPictureGraphic(const ImageAttributes1& picture, Object* host)
{
    RefPtr<KelmoObjectBase> made
        = KelmoObjectBase::CreateObjectFromType_(10, KelmoShapeTypeNames::PrstFromShapeType(8), host);
    RefPtr<KelmoImage> image = DynamicCast<KelmoImage>(made.get());
    if (!image)
        return nullptr;
    Ref<ImageAttributes1> own = ImageAttributes1::Create();
    picture.Copy(*own);
    image->SetImage(own.get());
    return image;
}

// A floating item placed absolutely at (x, y) with its size, in inches.
void PlaceFloatingItem(FloatingItem& item, double x, double y, double width, double height)
{
    item.SetAbsoluteOrPercentageLeft_(x);
    item.SetAbsoluteOrPercentageTop_(y);
    item.SetAbsoluteOrPercentageWidth_(width);
    item.SetAbsoluteOrPercentageHeight_(height);
}

// A drawing object of the shape type, hosted by host; null for a type that
// makes no graphic object.
RefPtr<KelmoObjectBase> NewShapeGraphic(int shapeType, const String* presetName, Object* host)
{
    const String* preset = presetName && KelmoShapeTypeNames::ShapeTypeFromPrst(presetName) == shapeType
        ? presetName
        : KelmoShapeTypeNames::PrstFromShapeType(shapeType);
    RefPtr<KelmoObjectBase> made = KelmoObjectBase::CreateObjectFromType_(shapeType, preset, host);
    return DynamicCast<KelmoGraphicObjectBase>(made.get()) ? made : nullptr;
}

// The inline item takes the graphic at its size and enters the text at
// (home, index); the position then stands after it.
bool EnterInlineItem(DocumentBase& document, DocumentContent& content, InlineItem& item, KelmoObjectBase& graphic,
    double width, double height, BaseChildObject1& home, uint32_t index, DocumentPosition& position)
{
    item.SetGraphic_(&graphic);
    item.SetWidth_(width);
    item.SetHeight_(height);
    if (!EnterDrawingNode(document, content, item, home, index))
        return false;
    position.ClearCache();
    position.Move(1);
    return true;
}

// The floating item takes the graphic, placed at (x, y) with its size, and
// its anchor enters the text at (home, index) on top of the stack; the
// position then stands after the anchor.
bool EnterFloatingItem(DocumentBase& document, DocumentContent& content, ObjectAnchor& anchor, FloatingItem& item,
    KelmoObjectBase& graphic, double x, double y, double width, double height, BaseChildObject1& home, uint32_t index,
    DocumentPosition& position)
{
    item.SetGraphic_(&graphic);
    PlaceFloatingItem(item, x, y, width, height);
    anchor.SetFloatingItem_(&item);
    // On top before it enters, so the backing writes the order it shows.
    anchor.SetZOrder(FloatingItem::AboveAnchors_(&content, 0));
    if (!EnterDrawingNode(document, content, anchor, home, index))
        return false;
    position.ClearCache();
    position.Move(1);
    return true;
}

} // namespace

InlineItem* DocumentBase::InsertImage(DocumentPosition& position, const ImageAttributes1& picture)
{
    InternalCallsScope<DocumentBase> scope(*this);
    if (!DrawingsAccepted(*this) || picture.m_type == ImageAttributes1::kImageNone)
        return nullptr;
    double width = 0, height = 0;
    PictureSizeInches(picture, &width, &height);
    if (!DrawingSizeFits(width, height))
        return nullptr;
    DocumentContent& content = *GetDocumentContent();
    DrawingStepScope step(*this, u"Insert Image");
    BaseChildObject1* home = nullptr;
    uint32_t index = 0;
    if (!DrawingPlaceAt(content, position, &home, &index))
        return nullptr;
    Ref<InlineItem> item = InlineItem::Create();
    RefPtr<KelmoImage> image = NewPictureGraphic(picture, item.get());
    if (!image)
        return nullptr;
    image->SetPosition_(0, 0);
    image->SetEnd_(width, height);
    if (!EnterInlineItem(*this, content, *item, *image, width, height, *home, index, position))
        return nullptr;
    return item.get();
}

InlineItem* DocumentBase::InsertShape(
    DocumentPosition& position, int shapeType, double width, double height, const String* presetName)
{
    InternalCallsScope<DocumentBase> scope(*this);
    if (!DrawingsAccepted(*this) || !DrawingShapeTypeWritable(shapeType) || !DrawingSizeFits(width, height))
        return nullptr;
    DocumentContent& content = *GetDocumentContent();
    DrawingStepScope step(*this, u"Insert Image");
    BaseChildObject1* home = nullptr;
    uint32_t index = 0;
    if (!DrawingPlaceAt(content, position, &home, &index))
        return nullptr;
    Ref<InlineItem> item = InlineItem::Create();
    RefPtr<KelmoObjectBase> made = NewShapeGraphic(shapeType, presetName, item.get());
    if (!made)
        return nullptr;
    made->SetExtent_(0, 0, width, height);
    if (!EnterInlineItem(*this, content, *item, *made, width, height, *home, index, position))
        return nullptr;
    return item.get();
}

InlineItem* DocumentBase::InsertChart(DocumentPosition& position, KelmoChartBase& chart, double width, double height)
{
    InternalCallsScope<DocumentBase> scope(*this);
    if (!DrawingsAccepted(*this) || m_pDOCDocument || !DrawingSizeFits(width, height))
        return nullptr;
    DocumentContent& content = *GetDocumentContent();
    DrawingStepScope step(*this, u"Insert Chart");
    BaseChildObject1* home = nullptr;
    uint32_t index = 0;
    if (!DrawingPlaceAt(content, position, &home, &index))
        return nullptr;
    Ref<InlineItem> item = InlineItem::Create();
    chart.SetParent_(item.get());
    chart.SetExtent_(0, 0, width, height);
    if (!EnterInlineItem(*this, content, *item, chart, width, height, *home, index, position))
        return nullptr;
    return item.get();
}

ObjectAnchor* DocumentBase::AddFloatingImage(
    DocumentPosition& position, double x, double y, const ImageAttributes1& picture)
{
    InternalCallsScope<DocumentBase> scope(*this);
    if (!DrawingsAccepted(*this) || picture.m_type == ImageAttributes1::kImageNone || !DrawingOffsetFits(x, y))
        return nullptr;
    double width = 0, height = 0;
    PictureSizeInches(picture, &width, &height);
    if (!DrawingSizeFits(width, height))
        return nullptr;
    DocumentContent& content = *GetDocumentContent();
    DrawingStepScope step(*this, u"Add Floating Image");
    BaseChildObject1* home = nullptr;
    uint32_t index = 0;
    if (!DrawingPlaceAt(content, position, &home, &index))
        return nullptr;
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    RefPtr<KelmoImage> image = NewPictureGraphic(picture, item.get());
    if (!image)
        return nullptr;
    image->SetExtent_(0, 0, width, height);
    if (!EnterFloatingItem(*this, content, *anchor, *item, *image, x, y, width, height, *home, index, position))
        return nullptr;
    return anchor.get();
}

namespace {

// The rectangle's corners and text-box flag, the triangle's apex: what
// setting up from a shape leaves to the kinds (model only).
void CopyKindGeometry(KelmoGraphicObjectBase& source, KelmoGraphicObjectBase& copy)
{
    auto* rectangle = DynamicCast<DorvelRectangle>(&source);
    if (auto* to = DynamicCast<DorvelRectangle>(&copy); rectangle && to) {
        to->SetCornerRadiusRatio_(rectangle->GetHasCornerRadius(), rectangle->GetCornerRadiusRatio());
        to->SetTextBox_(rectangle->GetTextBox());
    }
    auto* triangle = DynamicCast<DorvelTriangle>(&source);
    if (auto* to = DynamicCast<DorvelTriangle>(&copy); triangle && to) {
        to->SetApexRatio_(triangle->GetApexRatio());
        to->SetIsRightTriangle_(triangle->GetIsRightTriangle());
    }
}

// A floating shape of the type at the place, its graphic made afresh or,
// with a source, a copy of the source's properties (copied before the item
// enters, so the copy makes no undo steps of its own; the place and size
// are the item's).
ObjectAnchor* AddShapeItem(DocumentBase& document, int shapeType, const String* presetName,
    KelmoGraphicObjectBase* source, DocumentPosition& position, double x, double y, double width, double height)
{
    if (!DrawingsAccepted(document) || !DrawingShapeTypeWritable(shapeType) || !DrawingOffsetFits(x, y)
        || !DrawingSizeFits(width, height))
        return nullptr;
    DocumentContent& content = *document.GetDocumentContent();
    DrawingStepScope step(document, u"Add Floating Shape");
    BaseChildObject1* home = nullptr;
    uint32_t index = 0;
    if (!DrawingPlaceAt(content, position, &home, &index))
        return nullptr;
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    RefPtr<KelmoObjectBase> made = NewShapeGraphic(shapeType, presetName, item.get());
    if (!made)
        return nullptr;
    if (source) {
        auto* copy = DynamicCast<KelmoGraphicObjectBase>(made.get());
        if (!copy)
            return nullptr;
        copy->SetupFromShape(source, ~(KelmoGraphicObjectBase::kSetupPosition | KelmoGraphicObjectBase::kSetupEnd));
        CopyKindGeometry(*source, *copy);
        // The copy's own text: setting up from a shape leaves the text out.
        DocumentGraphicWrapper::CopyShapeText_(*source, *copy);
    }
    made->SetExtent_(0, 0, width, height);
    if (!EnterFloatingItem(document, content, *anchor, *item, *made, x, y, width, height, *home, index, position))
        return nullptr;
    // The backing wrote a new shape of the kind; a copy's look goes over it,
    // as it does when undo puts a shape back.
    if (source)
        item->GetGraphicWrapper()->LowLevelWriteLook();
    return anchor.get();
}

} // namespace

ObjectAnchor* DocumentBase::AddFloatingShape(int shapeType, DocumentPosition& position, double x, double y,
    double width, double height, const String* presetName)
{
    InternalCallsScope<DocumentBase> scope(*this);
    return AddShapeItem(*this, shapeType, presetName, nullptr, position, x, y, width, height);
}

ObjectAnchor* DocumentBase::AddFloatingShapeFromObject(
    KelmoObjectBase& shape, DocumentPosition& position, double x, double y, double width, double height)
{
    InternalCallsScope<DocumentBase> scope(*this);
    auto* source = DynamicCast<KelmoGraphicObjectBase>(&shape);
    if (!source)
        return nullptr;
    // The source's preset, where its type has several ("rtTriangle").
    auto* complex = DynamicCast<KelmoComplexShape>(source);
    return AddShapeItem(*this, KelmoObjectBase::GetShapeTypeFromObject_(&shape),
        complex ? complex->GetPresetShapeType() : nullptr, source, position, x, y, width, height);
}

} // namespace kelmo
