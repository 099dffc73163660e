/*
 * Edits an inline drawing in place, removes it, swaps it for a floating one, and copies, writes
 * and reads it. A change has to reach the graphic, the backing (the DOC record model if the
 * document has one, else the DOCX modifier) and the item's stored size. The undoable methods open
 * an internal-calls scope, register an undo step while the old state still stands, then hand over
 * to the Do workers, which record nothing for a resize. Removal edits the backing before the tree,
 * because the address in the backing is worked out from the item's place in the tree.
 */
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/CopyParams.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ItemDrawingForm.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Rounds to a whole number and holds it in 16 bits, since casting an out-of-range double to
// int16_t is undefined. The callers pass inches times 1440: 2.5 inches gives 3600, while 30 inches
// (43200) is held at 32767. NaN and infinity give 0.
int16_t InlineTwips16(double value)
{
    double rounded = std::round(value);
    if (!std::isfinite(rounded))
        return 0;
    return static_cast<int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

} // namespace

bool InlineItem::FindDOCXAddress(DocumentModifier** docx, Object** element, uint32_t* offset)
{
    DocumentBase* document = GetDocument();
    // A DOC record model takes precedence: with one present no DOCX address is given, even if a
    // modifier exists.
    if (!document || document->m_pDOCDocument)
        return false;
    auto* modifier = DynamicCast<DocumentModifier>(document->m_pOfficeDocumentModifier.get());
    if (!modifier || !modifier->HasBacking())
        return false;
    *docx = modifier;
    return DocumentGraphicWrapper::FindHoldingParagraph(*this, element, offset);
}

// ---- Size ----

void InlineItem::SetWidth(double width)
{
    InternalCallsScope<InlineItem> scope(*this);
    // NaN compares unequal to every width, so the equality test alone would let it through to the
    // graphic and the undo step.
    if (width == m_luWidth || !std::isfinite(width))
        return;
    DocumentBase* document = GetDocument();
    if (document && document->GetUndoEnabled()) {
        // Made before the change, while GetWidth still gives the old width.
        Ref<DocSetWidthUndoAction> action = DocSetWidthUndoAction::Create(document, this, width);
        document->RegisterUndoAction_(action.get());
    }
    // Apply runs DoSetWidth and then stores the width. DoSetWidth alone leaves m_luWidth as it
    // was, so code that calls it directly must store the width too.
    inlinesize::Width::Apply(*this, width);
}

void InlineItem::SetHeight(double height)
{
    InternalCallsScope<InlineItem> scope(*this);
    if (height == m_luHeight || !std::isfinite(height))
        return;
    DocumentBase* document = GetDocument();
    if (document && document->GetUndoEnabled()) {
        Ref<DocSetImageHeightUndoAction> action = DocSetImageHeightUndoAction::Create(document, this, height);
        document->RegisterUndoAction_(action.get());
    }
    inlinesize::Height::Apply(*this, height);
}

void InlineItem::DoSetWidth(double width)
{
    if (KelmoObjectBase* graphic = GetGraphic()) {
        double left, top, right, bottom;
        graphic->GetExtent(&left, &top, &right, &bottom);
        // Only the right edge moves; the left edge and the bottom stay where they are.
        graphic->SetEnd_(left + width, bottom);
        if (auto* picture = DynamicCast<KelmoImage>(graphic)) {
            // A ratio of 0 would make the original size infinite: kept.
            ImageAttributes1* image = picture->GetImageAttributes();
            // The ratio is in thousandths, so the original size is the wanted size divided by it.
            // For 2 inches at a ratio of 500: 2 * 1440 * 1000 / 500 = 5760 twips, and half of that
            // is 2880 twips, or 2 inches again.
            if (image && image->m_usXRatio != 0)
                image->m_uiOriginalWidth = InlineTwips16(width * 1440.0 * 1000.0 / image->m_usXRatio);
        }
    }
    DocumentBase* document = GetDocument();
    DocumentModifier* docx = nullptr;
    Object* element = nullptr;
    uint32_t offset = 0;
    // The DOC model takes whole twips, the DOCX modifier inches. With neither backing, just the
    // graphic changes.
    if (document && document->m_pDOCDocument)
        document->m_pDOCDocument->SetImageWidth(GetDOCOffset(), InlineTwips16(width * 1440.0));
    else if (FindDOCXAddress(&docx, &element, &offset))
        docx->SetImageWidth(element, offset, width);
    SetDirty(true, true);
}

void InlineItem::DoSetHeight(double height)
{
    if (KelmoObjectBase* graphic = GetGraphic()) {
        double left, top, right, bottom;
        graphic->GetExtent(&left, &top, &right, &bottom);
        // Only the bottom edge moves, so a height change leaves the width alone.
        graphic->SetEnd_(right, top + height);
        if (auto* picture = DynamicCast<KelmoImage>(graphic)) {
            ImageAttributes1* image = picture->GetImageAttributes();
            if (image && image->m_usYRatio != 0)
                image->m_uiOriginalHeight = InlineTwips16(height * 1440.0 * 1000.0 / image->m_usYRatio);
        }
    }
    DocumentBase* document = GetDocument();
    DocumentModifier* docx = nullptr;
    Object* element = nullptr;
    uint32_t offset = 0;
    if (document && document->m_pDOCDocument)
        document->m_pDOCDocument->SetImageHeight(GetDOCOffset(), InlineTwips16(height * 1440.0));
    else if (FindDOCXAddress(&docx, &element, &offset))
        docx->SetImageHeight(element, offset, height);
    SetDirty(true, true);
}

// ---- Delete and conversion ----

void InlineItem::Delete()
{
    InternalCallsScope<InlineItem> scope(*this);
    if (!GetParent())
        return;
    DocumentBase* document = GetDocument();
    if (document && document->GetUndoEnabled()) {
        Ref<DocDeleteInlineItemUndoAction> action = DocDeleteInlineItemUndoAction::Create(document, this);
        document->RegisterUndoAction_(action.get());
    }
    // One step: nothing the removal does records another.
    OfficeUndoManager* manager = document ? document->GetUndoManager() : nullptr;
    // The earlier state is put back afterwards instead of plain true, so a caller that had
    // recording switched off finds it still off.
    bool enabled = manager && manager->GetEnabled();
    if (manager)
        manager->SetEnabled(false);
    DoDelete();
    if (manager)
        manager->SetEnabled(enabled);
}

void InlineItem::DoDelete()
{
    BaseChildObject1* parent = GetParent();
    if (!parent)
        return;
    DocumentBase* document = GetDocument();
    if (document && document->m_pDOCDocument)
        document->m_pDOCDocument->DeleteContent(GetDOCOffset(), GetDOCLength());
    else if (auto* modifier
        = document ? DynamicCast<DocumentModifier>(document->m_pOfficeDocumentModifier.get()) : nullptr) {
        Object* element = nullptr;
        uint32_t offset = 0;
        // The item is one glyph, so the range deleted runs from its offset to the next.
        if (modifier->HasBacking() && DocumentGraphicWrapper::FindHoldingParagraph(*this, &element, &offset))
            modifier->DeleteContent(element, offset, element, offset + 1, 1);
    }
    // Removing the item from its parent may drop the last reference to it; this one keeps it alive
    // until the method returns.
    Ref<InlineItem> keep(*this);
    int32_t index = parent->GetObjectIndex(this);
    if (index < 0)
        return;
    parent->RemoveObject(static_cast<uint32_t>(index));
    parent->ClearCache();
    parent->SetDirty(true, true);
}

ObjectAnchor* InlineItem::ConvertToFloatingItem(double left, double top)
{
    KelmoObjectBase* graphic = GetGraphic();
    if (!graphic || DynamicCast<KelmoChartBase>(graphic) || DynamicCast<KelmoDiagram>(graphic)
        || !DynamicCast<KelmoGraphicObjectBase>(graphic) || !GetParent())
        return nullptr;
    DocumentBase* document = GetDocument();
    if (!document)
        return nullptr;
    // What the DOC record model cannot hold is refused before the item goes.
    double width = m_luWidth, height = m_luHeight;
    // The fallback applies only when both sizes are 0. DoConvertToFloatingItem repeats it, so the
    // size tested here is the size the new item gets.
    if (width == 0 && height == 0)
        graphic->GetDisplaySize_(&width, &height);
    if (!ItemDrawingFitsDOC(*document, *graphic, left, top, width, height, true))
        return nullptr;
    Ref<InlineItem> keep(*this);
    InternalCallsScope<DocumentBase> scope(*document);
    bool undo = document->GetUndoEnabled();
    // Delete registers its own undo step, so tethering joins it with what the insertion records
    // into one step under the label below. It is closed even when the conversion gives nothing.
    if (undo)
        document->StartUndoTethering();
    ObjectAnchor* made = DoConvertToFloatingItem(left, top);
    if (undo) {
        Ref<String> label = Bundle::LocalizedString(u"Convert to Floating Image", u"Quv_Localizable");
        document->StopUndoTethering(label.get());
    }
    return made;
}

// Needs a graphic and a parent, both dereferenced unchecked; ConvertToFloatingItem tests for them
// first.
ObjectAnchor* InlineItem::DoConvertToFloatingItem(double left, double top)
{
    Ref<KelmoObjectBase> old(*GetGraphic());
    Ref<BaseChildObject1> parent(*GetParent());
    // Graphic, parent, index and size are all taken before Delete, which detaches the item. Once
    // it is gone its index belongs to the next sibling: with the item at 3, inserting the anchor
    // at 3 puts it before the former object 4, in the old place.
    int32_t index = parent->GetObjectIndex(this);
    double width = m_luWidth;
    double height = m_luHeight;
    if (width == 0 && height == 0)
        old->GetDisplaySize_(&width, &height);
    Delete();
    bool picture = DynamicCast<KelmoImage>(old.get()) != nullptr;
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    RefPtr<KelmoObjectBase> drawing
        = MakeReplacementGraphic(*old, picture ? kPictureCopyMask : kShapeCopyMask, item.get(), width, height);
    if (!drawing)
        return nullptr;
    item->SetGraphic_(drawing.get());
    item->SetAbsoluteOrPercentageLeft_(left);
    item->SetAbsoluteOrPercentageTop_(top);
    item->SetAbsoluteOrPercentageWidth_(width);
    item->SetAbsoluteOrPercentageHeight_(height);
    anchor->SetFloatingItem_(item.get());
    // Insertion comes before the z-order is set, because GetMaxZOrder_ looks through the
    // document's anchors and the item reaches its document only through its anchor.
    InsertReplacementItem(*anchor, *parent, index < 0 ? BaseChildObject1::kAppend : static_cast<uint32_t>(index));
    // In front of every other item.
    anchor->SetZOrder(item->GetMaxZOrder_());
    return anchor.get();
}

// ---- Copy and form ----

void InlineItem::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    ParagraphObject::Copy_(destination, params);
    auto* target = dynamic_cast<InlineItem*>(&destination);
    // A destination of another kind gets the base copy only.
    if (!target)
        return;
    target->m_luWidth = m_luWidth;
    target->m_luHeight = m_luHeight;
    if (KelmoObjectBase* graphic = GetGraphic()) {
        // The clone is made with the target as its host. If none can be made, the copy still has
        // the size but no drawing.
        if (RefPtr<KelmoObjectBase> copy = graphic->CloneInternal(target)) {
            DocumentGraphicWrapper::CopyShapeText_(*graphic, *copy, params && params->m_bSameNamedStyles);
            target->SetGraphic_(copy.get());
        }
    }
}

uint32_t InlineItem::GetLength(DocSerializeHelper& context)
{
    uint32_t base = ParagraphObject::GetLength(context);
    // UINT32_MAX marks a length that cannot be given, so it is passed on without adding to it.
    if (base == UINT32_MAX)
        return base;
    KelmoObjectBase* graphic = GetGraphic();
    // The 6 bytes are the shape type (2) and the drawing length (4), present even without a
    // drawing. Summing in 64 bits keeps a huge drawing from wrapping round to a small length. A
    // base of 40 and a drawing of 100 give 146.
    uint64_t total = static_cast<uint64_t>(base) + 6 + (graphic ? graphic->GetLength() : 0);
    return total >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

bool InlineItem::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    if (!ParagraphObject::Write(stream, context))
        return false;
    return WriteItemDrawingForm(stream, GetGraphic());
}

void InlineItem::LowLevelInsertObjectContent(const DocumentPosition&, RefPtr<Object>)
{
    // Position and cookie are not used; the backing is restored from the item itself, which must
    // already be in the tree.
    RestoreItemNodeInBacking(*this);
}

bool InlineItem::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    if (!ParagraphObject::Read(stream, context))
        return false;
    uint16_t type = 0;
    uint32_t length = 0;
    if (!MobileHelperBinary::ReadUShort(&stream, &type, false)
        || !MobileHelperBinary::ReadUInt(&stream, &length, false))
        return false;
    // A length beyond what the stream still holds is refused before any of the drawing is read.
    if (length > stream.GetBytesRemaining())
        return false;
    RefPtr<KelmoObjectBase> drawing;
    if (!ReadItemDrawingForm(stream, *this, type, length, &context, &drawing))
        return false;
    // A form that yields no drawing is still a good read; the item keeps the size it had.
    if (!drawing)
        return true;
    // The form has no size: the drawing's extent gives it.
    double left, top, right, bottom;
    drawing->GetExtent(&left, &top, &right, &bottom);
    // Testing the differences catches infinite or NaN edges and also a subtraction that overflows.
    // The stored size is then left alone, and the read still succeeds.
    if (std::isfinite(right - left) && std::isfinite(bottom - top)) {
        m_luWidth = right - left;
        m_luHeight = bottom - top;
    }
    return true;
}

} // namespace kelmo
