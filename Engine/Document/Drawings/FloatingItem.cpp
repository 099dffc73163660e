/*
 * Places a floating item on the page, orders, deletes, converts, clones and serializes it, and
 * keeps its anchor in the text in step. A public setter typically allows internal calls, returns
 * if nothing would change, registers an undo step and then calls its Do counterpart, which changes
 * the model and mirrors the change to the backing. The backing is either the DOC document's
 * records or, when there is no DOC document, the DOCX package reached through the modifier. Single
 * placement setters all run through EditPlacement, which compares and records a whole Placement at
 * once. Steps are registered before the change, and the backing is generally updated while the
 * anchor still stands in the tree, because its address is derived from there.
 */
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/CopyParams.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ItemDrawingForm.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo {

namespace {

// Inches to twips, rounded half away from zero, held to what a signed
// 16-bit record field keeps.
int16_t FloatingTwips16(double inches)
{
    // An inch has 1440 twips, so 0.5 inch gives 720.
    double twips = std::round(inches * 1440.0);
    // Tested before the cast, since converting NaN to an integer is undefined in C++. NaN and
    // infinity both give 0.
    if (!std::isfinite(twips))
        return 0;
    // The field holds up to about 22.75 inches: 30 inches would be 43200 twips and is stored as
    // 32767.
    return static_cast<int16_t>(std::clamp(twips, -32768.0, 32767.0));
}

int16_t FloatingSum16(int16_t a, int16_t b)
{
    // Added in 32 bits and then held to the range, so 30000 + 5000 gives 32767 and doesn't wrap to
    // a negative edge.
    return static_cast<int16_t>(std::clamp(static_cast<int32_t>(a) + b, -32768, 32767));
}

// The model's wrap type as the DOC anchor's wr code, and back.
int32_t FloatingWrapTypeToWR(int32_t wrapType)
{
    // Around is square (2): 4 would be tight.
    return wrapType == 0 ? 3 : wrapType == 2 ? 1 : 2;
}

} // namespace

// Takes a fresh object number, so a clone differs from its source. The wrapper is created with a
// pointer back to this item.
FloatingItem::FloatingItem(ObjectAnchor* anchor)
    : m_ulObjectNumber(OfficeDocumentHelper::GetNextObjectNumber()),
      m_pObjectAnchor(anchor),
      m_pGraphicWrapper(DocumentGraphicWrapper::Create(this))
{
}

// ---- Calculated lengths ----

Section1* FloatingItem::GetAnchorSection() const
{
    // Climbs from the anchor through its parents and takes the first section it meets.
    for (BaseChildObject1* node = m_pObjectAnchor; node; node = node->GetParent()) {
        if (node->IsKind(NodeKind::Section))
            return static_cast<Section1*>(node);
    }
    // A header's anchor: the first section's page.
    DocumentBase* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    BaseChildObject1* first = content ? content->GetObject(0) : nullptr;
    // Null when the first child is no section or there is no content. ReferenceLength then returns
    // 0, and lengths given as fractions come out as 0.
    return first && first->IsKind(NodeKind::Section) ? static_cast<Section1*>(first) : nullptr;
}

// which: 0 left, 1 top, 2 width, 3 height.
double FloatingItem::ReferenceLength(int32_t relativeTo, int which) const
{
    Section1* section = GetAnchorSection();
    if (!section)
        return 0;
    RefPtr<PaperInfo> paper = section->GetPaperInfo();
    RefPtr<MarginInfo> margins = section->GetMarginInfo();
    if (!paper || !margins)
        return 0;
    // Left and width are measured across the page, top and height down it. The cases below use
    // this to pick between the two directions.
    const bool across = which == 0 || which == 2;
    const double left = margins->GetLeftMargin();
    const double right = margins->GetRightMargin();
    const double top = margins->GetTopMargin();
    const double bottom = margins->GetBottomMargin();
    double length = 0;
    switch (relativeTo) {
    case 1:
        // The area between the margins: paper 8.5 inches wide with margins of 1 inch on each side
        // gives 6.5.
        length = across ? paper->GetWidth() - (left + right) : paper->GetHeight() - (top + bottom);
        break;
    case 2:
        length = across ? paper->GetWidth() : paper->GetHeight();
        break;
    case 5:
        length = across ? left : top;
        break;
    case 6:
        length = across ? right : bottom;
        break;
    case 7: {
        // Indexed directly by which, so that must stay within 0 to 3. The entries for left and
        // width name opposite margins here and in case 8, so they can't be merged through across.
        const double byWhich[] = { right, bottom, left, bottom };
        length = byWhich[which];
        break;
    }
    case 8: {
        const double byWhich[] = { left, top, right, bottom };
        length = byWhich[which];
        break;
    }
    // Any other code leaves the length at 0.
    default:
        break;
    }
    return std::isfinite(length) ? length : 0;
}

double FloatingItem::CalculateAbsoluteLeftFromPercentage() const
{
    // m_left is a fraction in this mode: 0.25 of a 6.5 inch reference gives 1.625 inches.
    return ReferenceLength(m_eHorizontalRelativeTo, 0) * m_left;
}

double FloatingItem::CalculateAbsoluteTopFromPercentage() const
{
    return ReferenceLength(m_eVerticalRelativeTo, 1) * m_top;
}

double FloatingItem::CalculateAbsoluteWidthFromPercentage() const
{
    return ReferenceLength(m_widthRelativeTo, 2) * m_width;
}

double FloatingItem::CalculateAbsoluteHeightFromPercentage() const
{
    return ReferenceLength(m_heightRelativeTo, 3) * m_height;
}

double FloatingItem::GetLeft() const
{
    // The same field m_left holds inches or a fraction, and the alignment decides which. Changing
    // one without the other changes the meaning of the stored number.
    return m_eHorizontalAlignment == kAlignPercentage ? CalculateAbsoluteLeftFromPercentage() : GetAbsoluteLeft();
}

double FloatingItem::GetTop() const
{
    return m_eVerticalAlignment == kAlignPercentage ? CalculateAbsoluteTopFromPercentage() : GetAbsoluteTop();
}

double FloatingItem::GetWidth() const
{
    // Width type 1 means that m_width is a fraction of the reference length. Any other type reads
    // it as an absolute width.
    return m_widthType == 1 ? CalculateAbsoluteWidthFromPercentage() : GetAbsoluteWidth();
}

double FloatingItem::GetHeight() const
{
    return m_heightType == 1 ? CalculateAbsoluteHeightFromPercentage() : GetAbsoluteHeight();
}

// ---- Backing ----

bool FloatingItem::FindDOCXAddress(DocumentModifier** docx, Object** element, uint32_t* offset) const
{
    DocumentBase* document = GetDocument();
    // A DOC-backed document is turned away here, so callers can test for the DOC document first
    // and use this as the other branch.
    if (!document || !m_pObjectAnchor || document->m_pDOCDocument)
        return false;
    auto* modifier = DynamicCast<DocumentModifier>(document->m_pOfficeDocumentModifier.get());
    if (!modifier || !modifier->HasBacking())
        return false;
    *docx = modifier;
    // The modifier has already been handed out when this search fails, so callers must go by the
    // returned value and not by a non-null modifier.
    return DocumentGraphicWrapper::FindHoldingParagraph(*m_pObjectAnchor, element, offset);
}

bool FloatingItem::MirrorsPlacement(DocumentModifier** docx, Object** element, uint32_t* offset) const
{
    // Stricter than FindDOCXAddress: the drawing must also be a KelmoGraphicObjectBase.
    return DynamicCast<KelmoGraphicObjectBase>(GetGraphic()) && FindDOCXAddress(docx, element, offset);
}

// ---- Wrap and below text ----

template <typename Action, typename... Args> void FloatingItem::Register(Args&&... args)
{
    // Without a document or with undo switched off nothing is recorded, and the caller still goes
    // on to make the change.
    DocumentBase* document = GetDocument();
    if (!document || !document->GetUndoEnabled())
        return;
    // Built while the item still has its old state, so callers must register first and change
    // afterwards. The extra arguments carry the new value.
    Ref<Action> action = Action::Create(document, this, std::forward<Args>(args)...);
    document->RegisterUndoAction_(action.get());
}

void FloatingItem::SetWrapType(int32_t type)
{
    InternalCallsScope<FloatingItem> scope(*this);
    // Setting the present type again leaves no undo step and does not mark the document dirty.
    if (GetWrapType() == type)
        return;
    Register<DocSetWrapTypeUndoAction>(type);
    DoSetWrapType(type);
}

void FloatingItem::DoSetWrapType(int32_t type)
{
    // The model is changed first and whatever happens below. If no anchor record or package
    // address is found, just the backing stays as it was.
    m_eWrapType = type;
    DocumentBase* document = GetDocument();
    DocumentModifier* docx = nullptr;
    Object* element = nullptr;
    uint32_t offset = 0;
    if (document && document->m_pDOCDocument && m_pObjectAnchor) {
        if (auto* spa = document->m_pDOCDocument->FindMainDocumentSpa(m_pObjectAnchor->GetDOCOffset()))
            spa->wr = FloatingWrapTypeToWR(type);
    } else if (FindDOCXAddress(&docx, &element, &offset)) {
        // Text wraps on both sides (wrap-text code 0).
        docx->SetFloatingItemWrapType(element, offset, type, 0);
    }
    SetDirty(true, true);
}

void FloatingItem::SetBelowText(bool below)
{
    InternalCallsScope<FloatingItem> scope(*this);
    if (m_bBelowText == below)
        return;
    Register<DocSetBelowTextUndoAction>(below);
    DoSetBelowText(below);
}

void FloatingItem::DoSetBelowText(bool below)
{
    m_bBelowText = below;
    DocumentBase* document = GetDocument();
    DocumentModifier* docx = nullptr;
    Object* element = nullptr;
    uint32_t offset = 0;
    if (document && document->m_pDOCDocument && m_pObjectAnchor) {
        // Looked up by the anchor's DOC offset on each call, as text edits can move the anchor.
        // When no record lies there, the model alone changes.
        if (auto* spa = document->m_pDOCDocument->FindMainDocumentSpa(m_pObjectAnchor->GetDOCOffset()))
            spa->fBelowText = below;
    } else if (FindDOCXAddress(&docx, &element, &offset)) {
        docx->SetFloatingItemBelowText(element, offset, below);
    }
    SetDirty(true, true);
}

// ---- Extent ----

ObjectAnchor* FloatingItem::SetAbsoluteExtent(uint32_t offset, double left, double top, double width, double height)
{
    InternalCallsScope<FloatingItem> scope(*this);
    DocumentBase* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // The place is checked before anything is recorded, so a refused call returns null and leaves
    // no undo step.
    if (!content || !content->GetParagraphAtOffset(offset))
        return nullptr;
    // A later place is counted with the anchor gone: as the text stands
    // now it is one anchor further on, and a paragraph must hold it.
    uint32_t current = m_pObjectAnchor ? m_pObjectAnchor->GetGlyphOffset() : 0;
    // With the anchor at glyph 10 and of length 1, a target of 20 lies at 21 in the present text,
    // while a target of 5 stays 5. The sum is made in 64 bits so that an offset near the top can't
    // wrap to a small one.
    uint64_t now = m_pObjectAnchor && offset > current ? uint64_t(offset) + m_pObjectAnchor->GetGlyphLength() : offset;
    if (now > UINT32_MAX || !content->GetParagraphAtOffset(static_cast<uint32_t>(now)))
        return nullptr;
    Register<DocSetAbsoluteExtentUndoAction>(placement::Extent::Value { offset, left, top, width, height });
    DoSetAbsoluteExtent(offset, left, top, width, height);
    return m_pObjectAnchor;
}

void FloatingItem::DoSetAbsoluteExtent(uint32_t offset, double left, double top, double width, double height)
{
    // The anchor moves before the extent is set, because the extent is written to the backing at
    // the anchor's address, which must already be the new one.
    DoSetAnchorPosition(offset);
    DoSetAbsolutePosition(left, top, width, height);
    SetDirty(true, true);
}

void FloatingItem::DoSetAnchorPosition(uint32_t offset)
{
    ObjectAnchor* anchor = m_pObjectAnchor;
    DocumentBase* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // Already in place: the backing is left alone and no run is split.
    if (!anchor || !content || anchor->GetGlyphOffset() == offset)
        return;
    BaseChildObject1* oldParent = anchor->GetParent();
    if (!oldParent || !content->GetParagraphAtOffset(offset))
        return;
    // The offset is the anchor's own after the move: a later place is one
    // glyph further on while the anchor still stands before it.
    uint32_t current = anchor->GetGlyphOffset();
    uint32_t at = offset > current ? offset + anchor->GetGlyphLength() : offset;
    // The backing first: it needs the anchor in its old place.
    if (document->m_pDOCDocument) {
        // Converted while the anchor is still in the tree, so the target counts the text as it
        // stands, with the anchor in it.
        uint32_t to = document->ConvertGlyphOffsetToDOCOffset(at, nullptr, false);
        document->m_pDOCDocument->MoveContent(anchor->GetDOCOffset(), to, anchor->GetDOCLength());
    } else {
        MirrorAnchorMoveToDOCX(at);
    }
    // The place: the child the offset falls on, after cutting a run there.
    RefPtr<DocumentPosition> position = document->GetOffsetPosition(at);
    // Cutting the run gives a boundary between two children at the offset, where the anchor can be
    // inserted. Otherwise the place could lie in the middle of a run.
    Paragraph1* paragraph = position ? content->SplitTextRun(*position) : nullptr;
    if (!paragraph)
        return;
    anchor->ClearCache();
    BaseChildObject1* before = paragraph->GetBaseChildObjectAtOffsetEx(at, nullptr, 1);
    // The child at the target is the anchor itself, so the tree needs no change.
    if (before == anchor)
        return;
    // Holds the anchor between its removal and its insertion. If the parent's reference were the
    // last one, removal would destroy the anchor, and its destructor would release the item.
    Ref<ObjectAnchor> keep(*anchor);
    int32_t oldIndex = oldParent->GetObjectIndex(anchor);
    if (oldIndex < 0)
        return;
    oldParent->RemoveObject(static_cast<uint32_t>(oldIndex));
    // Looked up after the removal, since taking the anchor out of the same paragraph shifts later
    // children. With the children anchor, A, B, child B goes from index 2 to 1. No child at the
    // offset means the anchor is appended.
    int32_t index = before ? paragraph->GetObjectIndex(before) : -1;
    paragraph->AddObject_(
        RefPtr<BaseChildObject1>(anchor), index < 0 ? BaseChildObject1::kAppend : static_cast<uint32_t>(index));
    paragraph->ClearCache();
    // The content's list of anchors follows the text and z-order state it was last sorted by, so
    // it is sorted again once the anchor has its new place.
    content->ReorderLoadedObjectAnchors();
}

void FloatingItem::MirrorAnchorMoveToDOCX(uint32_t at) const
{
    DocumentModifier* docx = nullptr;
    Object* source = nullptr;
    uint32_t sourceOffset = 0;
    if (!m_pObjectAnchor || !FindDOCXAddress(&docx, &source, &sourceOffset))
        return;
    // The paragraph that holds the new place, counted before the move, as
    // the package counts it.
    DocumentContent* content = GetDocument()->GetDocumentContent();
    Paragraph1* target = content ? content->GetParagraphAtOffset(at) : nullptr;
    // The offset test guards the subtraction below, which is unsigned and would wrap if the
    // paragraph began after the target.
    if (!target || !target->m_pDOCXDocumentObject_ || at < target->GetGlyphOffset())
        return;
    // The package counts from the start of the paragraph: a place at 112 in a paragraph that
    // begins at 100 is passed as 12.
    docx->MoveContent(source, sourceOffset, target->m_pDOCXDocumentObject_.get(), at - target->GetGlyphOffset(),
        m_pObjectAnchor->GetGlyphLength());
}

void FloatingItem::DoSetAbsolutePosition(double left, double top, double width, double height)
{
    // The modes change together with the numbers. Left in percentage mode, the inches stored below
    // would be read as fractions.
    m_eHorizontalAlignment = kAlignAbsolute;
    m_eVerticalAlignment = kAlignAbsolute;
    m_widthType = 0;
    m_heightType = 0;
    LowLevelSetExtent(left, top, width, height);
    // The drawing's own rectangle starts at 0, 0. Its place on the page is held by the item, so
    // the drawing needs just the size.
    if (KelmoObjectBase* graphic = GetGraphic())
        graphic->SetExtent_(0, 0, width, height);
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void FloatingItem::LowLevelSetExtent(double left, double top, double width, double height)
{
    // Writes to the backing and to the shape's own container, not to the item's fields. A drawing
    // that is no KelmoGraphicObjectBase is left out.
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(GetGraphic());
    DocumentBase* document = GetDocument();
    if (!shape || !document || !m_pObjectAnchor)
        return;
    DocumentModifier* docx = nullptr;
    Object* element = nullptr;
    uint32_t offset = 0;
    if (document->m_pDOCDocument) {
        if (auto* spa = document->m_pDOCDocument->FindMainDocumentSpa(m_pObjectAnchor->GetDOCOffset())) {
            spa->left = FloatingTwips16(left);
            spa->top = FloatingTwips16(top);
            // The record keeps edges, not sizes. Left 1 inch and width 2 inches are stored as 1440
            // and 4320. The right edge is built from the stored left, so it follows a left that
            // was held at the limit.
            spa->right = FloatingSum16(spa->left, FloatingTwips16(width));
            spa->bottom = FloatingSum16(spa->top, FloatingTwips16(height));
            spa->bx = 2;
            spa->by = 2;
        }
    } else if (FindDOCXAddress(&docx, &element, &offset)) {
        // The reference codes kept in the item go along with the offsets, so a new position still
        // counts from the same page or margin edge as before.
        docx->SetFloatingItemAnchorAbsoluteLeft(element, offset, left, m_eHorizontalRelativeTo);
        docx->SetFloatingItemAnchorAbsoluteTop(element, offset, top, m_eVerticalRelativeTo);
        docx->SetFloatingItemAnchorAbsoluteWidth(element, offset, width);
        docx->SetFloatingItemAnchorAbsoluteHeight(element, offset, height);
    }
    // A shape with a drawing container of its own keeps a second copy of its position and size
    // there, so both are adjusted as well.
    if (shape->m_pGroupOrShapeContainer) {
        if (OfficeProtocolInfo* info = GetProtocolInfo()) {
            info->SetShapeAdjustedPosition(shape, left, top);
            info->SetShapeAdjustedExtent(shape, width, height);
        }
    }
}

// ---- Single placement values ----

void FloatingItem::DoSetHorizontalAlignment(int32_t alignment, int32_t relativeTo)
{
    // Leaves m_left alone, so an aligned item keeps its last offset. Like the other single
    // placement methods below, it registers no undo step; EditPlacement does that before they run.
    m_eHorizontalAlignment = alignment;
    m_eHorizontalRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorHorizontalAlignment(element, offset, alignment, relativeTo);
    });
}

void FloatingItem::DoSetVerticalAlignment(int32_t alignment, int32_t relativeTo)
{
    m_eVerticalAlignment = alignment;
    m_eVerticalRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorVerticalAlignment(element, offset, alignment, relativeTo);
    });
}

void FloatingItem::DoSetAbsoluteLeft(double inches, int32_t relativeTo)
{
    // Mode, number and reference are set together, since m_left can be read correctly only with
    // all three.
    m_eHorizontalAlignment = kAlignAbsolute;
    m_left = inches;
    m_eHorizontalRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorAbsoluteLeft(element, offset, inches, relativeTo);
    });
}

void FloatingItem::DoSetAbsoluteTop(double inches, int32_t relativeTo)
{
    m_eVerticalAlignment = kAlignAbsolute;
    m_top = inches;
    m_eVerticalRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorAbsoluteTop(element, offset, inches, relativeTo);
    });
}

void FloatingItem::DoSetPercentageLeft(double fraction, int32_t relativeTo)
{
    // The fields must be set before the lambda below runs: GetLeft works out the inches from them.
    // A fraction of 0.1 of an 8.5 inch wide page is passed along as 0.85.
    m_eHorizontalAlignment = kAlignPercentage;
    m_left = fraction;
    m_eHorizontalRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorPercentageLeft(element, offset, fraction, relativeTo, GetLeft());
    });
}

void FloatingItem::DoSetPercentageTop(double fraction, int32_t relativeTo)
{
    m_eVerticalAlignment = kAlignPercentage;
    m_top = fraction;
    m_eVerticalRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorPercentageTop(element, offset, fraction, relativeTo, GetTop());
    });
}

void FloatingItem::DoSetAbsoluteWidth(double inches)
{
    // The width reference is not touched here, as an absolute width doesn't use it. DoSetPlacement
    // stores it separately.
    m_widthType = 0;
    m_width = inches;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorAbsoluteWidth(element, offset, inches);
    });
}

void FloatingItem::DoSetAbsoluteHeight(double inches)
{
    m_heightType = 0;
    m_height = inches;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorAbsoluteHeight(element, offset, inches);
    });
}

void FloatingItem::DoSetPercentageWidth(double fraction, int32_t relativeTo)
{
    // As with the left offset, these come before the lambda, because GetWidth derives the absolute
    // width from the new fraction, type and reference.
    m_widthType = 1;
    m_width = fraction;
    m_widthRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorPercentageWidth(element, offset, fraction, relativeTo, GetWidth());
    });
}

void FloatingItem::DoSetPercentageHeight(double fraction, int32_t relativeTo)
{
    m_heightType = 1;
    m_height = fraction;
    m_heightRelativeTo = relativeTo;
    MirrorPlacement([&](DocumentModifier& docx, Object* element, uint32_t offset) {
        docx.SetFloatingItemAnchorPercentageHeight(element, offset, fraction, relativeTo, GetHeight());
    });
}

// ---- Placement steps ----

namespace {

bool FloatingSamePlacement(const FloatingItem::Placement& a, const FloatingItem::Placement& b)
{
    // Compares the numbers exactly, without a tolerance. A field added to Placement must be added
    // here too, or EditPlacement would drop a change that touches nothing else.
    return a.left == b.left && a.top == b.top && a.horizontalAlignment == b.horizontalAlignment
        && a.verticalAlignment == b.verticalAlignment && a.horizontalRelativeTo == b.horizontalRelativeTo
        && a.verticalRelativeTo == b.verticalRelativeTo && a.width == b.width && a.height == b.height
        && a.widthType == b.widthType && a.heightType == b.heightType && a.widthRelativeTo == b.widthRelativeTo
        && a.heightRelativeTo == b.heightRelativeTo && a.wrapType == b.wrapType && a.belowText == b.belowText;
}

} // namespace

template <typename Change> void FloatingItem::EditPlacement(Change&& change)
{
    InternalCallsScope<FloatingItem> scope(*this);
    // The change is made on a copy, so the item still has its old placement when the step is
    // registered.
    Placement wanted = GetPlacement();
    change(wanted);
    if (FloatingSamePlacement(wanted, GetPlacement()))
        return;
    // The step takes the whole wanted placement, so one step type serves all the setters below,
    // however many fields they touch.
    Register<DocSetPlacementUndoAction>(wanted);
    DoSetPlacement(wanted);
    SetDirty(true, true);
}

void FloatingItem::SetHorizontalAlignment(int32_t alignment, int32_t relativeTo)
{
    // The stored left offset stays in the placement untouched. Just the alignment and its
    // reference are replaced.
    EditPlacement([&](Placement& p) { p.horizontalAlignment = alignment, p.horizontalRelativeTo = relativeTo; });
}

void FloatingItem::SetVerticalAlignment(int32_t alignment, int32_t relativeTo)
{
    EditPlacement([&](Placement& p) { p.verticalAlignment = alignment, p.verticalRelativeTo = relativeTo; });
}

void FloatingItem::SetPercentageLeft(double fraction, int32_t relativeTo)
{
    EditPlacement([&](Placement& p) {
        p.horizontalAlignment = kAlignPercentage, p.left = fraction, p.horizontalRelativeTo = relativeTo;
    });
}

void FloatingItem::SetPercentageTop(double fraction, int32_t relativeTo)
{
    EditPlacement([&](Placement& p) {
        p.verticalAlignment = kAlignPercentage, p.top = fraction, p.verticalRelativeTo = relativeTo;
    });
}

void FloatingItem::SetPercentageWidth(double fraction, int32_t relativeTo)
{
    EditPlacement([&](Placement& p) { p.widthType = 1, p.width = fraction, p.widthRelativeTo = relativeTo; });
}

void FloatingItem::SetPercentageHeight(double fraction, int32_t relativeTo)
{
    EditPlacement([&](Placement& p) { p.heightType = 1, p.height = fraction, p.heightRelativeTo = relativeTo; });
}

void FloatingItem::DoSetPlacement(const Placement& p)
{
    // A snapshot taken before the first change, because the calls below alter the fields it is
    // compared with. Groups that don't differ are skipped, and so is their write to the backing.
    const Placement now = GetPlacement();
    if (p.horizontalAlignment != now.horizontalAlignment || p.left != now.left
        || p.horizontalRelativeTo != now.horizontalRelativeTo) {
        // Three modes, three calls: inches, a fraction, or a named alignment that takes no offset.
        if (p.horizontalAlignment == kAlignAbsolute)
            DoSetAbsoluteLeft(p.left, p.horizontalRelativeTo);
        else if (p.horizontalAlignment == kAlignPercentage)
            DoSetPercentageLeft(p.left, p.horizontalRelativeTo);
        else
            DoSetHorizontalAlignment(p.horizontalAlignment, p.horizontalRelativeTo);
        // An aligned item keeps its stored offset for a later switch back.
        m_left = p.left;
    }
    if (p.verticalAlignment != now.verticalAlignment || p.top != now.top
        || p.verticalRelativeTo != now.verticalRelativeTo) {
        if (p.verticalAlignment == kAlignAbsolute)
            DoSetAbsoluteTop(p.top, p.verticalRelativeTo);
        else if (p.verticalAlignment == kAlignPercentage)
            DoSetPercentageTop(p.top, p.verticalRelativeTo);
        else
            DoSetVerticalAlignment(p.verticalAlignment, p.verticalRelativeTo);
        // The alignment call takes no top offset, so it is stored here. For the other two modes
        // this repeats the value just set.
        m_top = p.top;
    }
    if (p.widthType != now.widthType || p.width != now.width || p.widthRelativeTo != now.widthRelativeTo) {
        if (p.widthType == 1)
            DoSetPercentageWidth(p.width, p.widthRelativeTo);
        else
            DoSetAbsoluteWidth(p.width);
        // DoSetAbsoluteWidth takes no reference. Without this line a placement that differs just
        // in the reference would not be fully taken over, and undo could not restore it.
        m_widthRelativeTo = p.widthRelativeTo;
    }
    if (p.heightType != now.heightType || p.height != now.height || p.heightRelativeTo != now.heightRelativeTo) {
        if (p.heightType == 1)
            DoSetPercentageHeight(p.height, p.heightRelativeTo);
        else
            DoSetAbsoluteHeight(p.height);
        m_heightRelativeTo = p.heightRelativeTo;
    }
    if (p.wrapType != now.wrapType)
        DoSetWrapType(p.wrapType);
    if (p.belowText != now.belowText)
        DoSetBelowText(p.belowText);
    SetDirty(true, true);
}

// ---- Z-order ----

void FloatingItem::SetZOrder(uint32_t order)
{
    InternalCallsScope<FloatingItem> scope(*this);
    if (!m_pObjectAnchor || m_pObjectAnchor->GetZOrder() == order)
        return;
    Register<DocSetZOrderUndoAction>(order);
    DoSetZOrder(order);
}

void FloatingItem::DoSetZOrder(uint32_t order)
{
    // Repeated here because this can be called without SetZOrder's test before it.
    if (!m_pObjectAnchor)
        return;
    // Also sorts the content's anchors again, so the loop below meets them in the new order.
    m_pObjectAnchor->SetZOrder(order);
    DocumentBase* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (content) {
        // Every anchor's order goes to the backing, in drawing order.
        for (const Ref<ObjectAnchor>& anchor : content->GetObjectAnchors()) {
            // An anchor may have no item, or an item without a drawing. Such anchors have nothing
            // to write and are passed over.
            FloatingItem* item = anchor->GetFloatingItem();
            KelmoObjectBase* graphic = item ? item->GetGraphic() : nullptr;
            if (!graphic)
                continue;
            if (document->m_pDOCDocument) {
                auto* shape = DynamicCast<KelmoGraphicObjectBase>(graphic);
                if (auto* container
                    = shape ? DynamicCast<OfficeArtSpContainer>(shape->m_pGroupOrShapeContainer.get()) : nullptr)
                    document->m_pDOCDocument->SetZOrder(container, anchor->GetZOrder());
                continue;
            }
            DocumentModifier* docx = nullptr;
            Object* element = nullptr;
            uint32_t offset = 0;
            // Each item finds its own address in the package. Items that have none are skipped and
            // don't stop the loop.
            if (item->FindDOCXAddress(&docx, &element, &offset))
                docx->SetFloatingItemZOrder(element, offset, anchor->GetZOrder(), graphic->GetBelowText());
        }
    }
    SetDirty(true, true);
}

uint32_t FloatingItem::GetMaxZOrder_() const
{
    DocumentBase* document = GetDocument();
    const DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // The result is one above the largest order in use, not the largest itself: with anchors at 3
    // and 7 it is 8.
    return AboveAnchors_(content, m_pObjectAnchor ? m_pObjectAnchor->GetZOrder() : 0);
}

uint32_t FloatingItem::AboveAnchors_(const DocumentContent* content, uint32_t own)
{
    // Starting from the item's own order covers an item whose anchor isn't in the content's list,
    // such as one without content: an own order of 4 gives 5.
    uint32_t largest = own;
    if (content) {
        for (const Ref<ObjectAnchor>& anchor : content->GetObjectAnchors())
            largest = std::max(largest, anchor->GetZOrder());
    }
    // Held at the top rather than past it: a DOC reread gives a value above
    // the signed range back as a negative order, at the bottom.
    return largest >= kTopZOrder ? largest : largest + 1;
}

void FloatingItem::MoveForward()
{
    uint32_t order = GetZOrder();
    // The limit is above the item's own order except at kTopZOrder, so this stops an item there.
    // The order goes up by one number, which need not carry the item past its neighbour.
    if (order < GetMaxZOrder_())
        SetZOrder(order + 1);
}

void FloatingItem::MoveBackward()
{
    uint32_t order = GetZOrder();
    // An order of 0 or 1 stays as it is. The unsigned value can therefore not wrap below zero.
    if (order > 1)
        SetZOrder(order - 1);
}

void FloatingItem::MoveToFront()
{
    uint32_t top = GetMaxZOrder_();
    if (GetZOrder() < top)
        SetZOrder(top);
}

void FloatingItem::MoveToBack()
{
    // Sets the order to 1 without renumbering the other items.
    if (GetZOrder() > 1)
        SetZOrder(1);
}

// ---- Delete and conversion ----

void FloatingItem::Delete()
{
    InternalCallsScope<FloatingItem> scope(*this);
    // Tested before registering, so an item that is not in a document, or whose anchor was already
    // removed, leaves no step that would restore nothing.
    if (!DynamicCast<KelmoGraphicObjectBase>(GetGraphic()) || !m_pObjectAnchor || !m_pObjectAnchor->GetParent())
        return;
    Register<DocDeleteFloatingItemUndoAction>();
    DoDelete();
}

void FloatingItem::DoDelete()
{
    ObjectAnchor* anchor = m_pObjectAnchor;
    BaseChildObject1* parent = anchor ? anchor->GetParent() : nullptr;
    if (!parent)
        return;
    DocumentBase* document = GetDocument();
    DocumentModifier* docx = nullptr;
    Object* element = nullptr;
    uint32_t offset = 0;
    if (document && document->m_pDOCDocument) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(GetGraphic());
        auto* container = shape ? DynamicCast<OfficeArtSpContainer>(shape->m_pGroupOrShapeContainer.get()) : nullptr;
        // A shape without a container is passed on with shape id 0.
        uint32_t spid = container && container->shapeProp ? container->shapeProp->spid : 0;
        auto* picture = DynamicCast<KelmoImage>(GetGraphic());
        // A header's or footer's anchor lies at its story's place.
        uint32_t cp = anchor->GetDOCOffset();
        // Anchors outside the main content need another conversion, since their offsets count
        // within their own story.
        if (BaseChildObject1* top = anchor->GetTopLevelParent_(); top && top != document->GetDocumentContent())
            cp = document->ConvertStoryNodeToDOCOffset(*anchor);
        document->m_pDOCDocument->DeleteFloatingItem(cp, spid, picture ? picture->GetImageAttributes() : nullptr);
    } else if (FindDOCXAddress(&docx, &element, &offset)) {
        docx->DeleteFloatingItem(element, offset);
    }
    // Taking the anchor out of its parent may drop the last reference, so it is held until the
    // method ends.
    Ref<ObjectAnchor> keep(*anchor);
    int32_t index = parent->GetObjectIndex(anchor);
    if (index < 0)
        return;
    BaseChildObject1* story = parent->GetTopLevelParent_();
    parent->RemoveObject(static_cast<uint32_t>(index));
    parent->ClearCache();
    // A header's or footer's story is no child of the content: its
    // lengths are cleared of their own.
    if (story && document && story != document->GetDocumentContent())
        story->DoClearCache();
    parent->SetDirty(true, true);
}

InlineItem* FloatingItem::ConvertToInlineItem()
{
    // A chart or diagram has no inline form: refused before anything goes.
    KelmoObjectBase* graphic = GetGraphic();
    // The type tests come first because the conversion deletes the item before the new one exists.
    if (!graphic || DynamicCast<KelmoChartBase>(graphic) || DynamicCast<KelmoDiagram>(graphic)
        || !DynamicCast<KelmoGraphicObjectBase>(graphic) || !m_pObjectAnchor || !m_pObjectAnchor->GetParent())
        return nullptr;
    DocumentBase* document = GetDocument();
    // Asks whether the drawing would fit a DOC document at its present size before the undo group
    // is opened, so a refusal leaves document and undo history untouched.
    if (!document || !ItemDrawingFitsDOC(*document, *graphic, 0, 0, GetWidth(), GetHeight(), false))
        return nullptr;
    // Deleting removes the anchor, which may hold the last reference to this item. Without this
    // the method could go on running on a destroyed object.
    Ref<FloatingItem> keep(*this);
    InternalCallsScope<DocumentBase> scope(*document);
    // Read once, so that starting and stopping the group always match. The deletion and the
    // insertion then undo as one step with one label.
    bool undo = document->GetUndoEnabled();
    if (undo)
        document->StartUndoTethering();
    InlineItem* made = DoConvertToInlineItem();
    if (undo) {
        Ref<String> label = Bundle::LocalizedString(u"Convert to Inline Image", u"Quv_Localizable");
        document->StopUndoTethering(label.get());
    }
    return made;
}

InlineItem* FloatingItem::DoConvertToInlineItem()
{
    Ref<KelmoObjectBase> old(*GetGraphic());
    ObjectAnchor* anchor = m_pObjectAnchor;
    // Parent, index and size are all read before Delete. Afterwards the anchor has no place in the
    // tree, and a size given as a fraction could no longer find its section.
    Ref<BaseChildObject1> parent(*anchor->GetParent());
    int32_t index = parent->GetObjectIndex(anchor);
    double width = GetWidth();
    double height = GetHeight();
    // The public method, not DoDelete, so the removal is recorded as part of the open undo group.
    Delete();
    bool picture = DynamicCast<KelmoImage>(old.get()) != nullptr;
    Ref<InlineItem> item = InlineItem::Create();
    RefPtr<KelmoObjectBase> drawing
        = MakeReplacementGraphic(*old, picture ? kPictureCopyMask : kShapeCopyMask, item.get(), width, height);
    if (!drawing)
        return nullptr;
    item->SetGraphic_(drawing.get());
    item->SetWidth_(width);
    item->SetHeight_(height);
    // The new item takes the index the anchor had. If that was not found, it goes to the end of
    // the parent.
    InsertReplacementItem(*item, *parent, index < 0 ? BaseChildObject1::kAppend : static_cast<uint32_t>(index));
    return item.get();
}

void FloatingItem::SetBorderDetails(bool border, uint32_t hostColor, double width, int style)
{
    DocumentBase* document = GetDocument();
    InternalCallsScope<FloatingItem> scope(*this);
    bool undo = document && document->GetUndoEnabled();
    if (undo)
        document->StartUndoTethering();
    // Each setter still tests and records on its own, so if just the width differs the group holds
    // one step. The grouping makes the four calls a single undo for the user.
    SetBorder(border);
    SetBorderColor(hostColor);
    SetBorderWidth(width);
    SetBorderStyle(style);
    if (undo) {
        Ref<String> label = Bundle::LocalizedString(u"Set Border Details", u"Quv_Localizable");
        document->StopUndoTethering(label.get());
    }
    SetDirty(true, true);
}

// ---- Clone and form ----

Ref<FloatingItem> FloatingItem::Clone(bool sameNamedStyles) const
{
    // The copy starts out pointing at the source's anchor. A caller that puts it elsewhere must
    // set the new anchor, as ObjectAnchor::Copy_ does.
    Ref<FloatingItem> copy = Create(m_pObjectAnchor);
    // Remembers which item the copy came from, as its own number is a new one.
    copy->m_ulOriginalObjectNumber = m_ulObjectNumber;
    copy->m_left = m_left;
    copy->m_top = m_top;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_eWrapType = m_eWrapType;
    copy->m_bBelowText = m_bBelowText;
    copy->m_eHorizontalAlignment = m_eHorizontalAlignment;
    copy->m_eVerticalAlignment = m_eVerticalAlignment;
    copy->m_eHorizontalRelativeTo = m_eHorizontalRelativeTo;
    copy->m_eVerticalRelativeTo = m_eVerticalRelativeTo;
    copy->m_widthType = m_widthType;
    copy->m_heightType = m_heightType;
    copy->m_widthRelativeTo = m_widthRelativeTo;
    copy->m_heightRelativeTo = m_heightRelativeTo;
    if (KelmoObjectBase* graphic = GetGraphic()) {
        if (RefPtr<KelmoObjectBase> drawing = graphic->CloneInternal(copy.get())) {
            // The text is carried over in a separate step after the drawing is cloned. If no
            // drawing could be cloned, the copy has none but keeps all placement values.
            DocumentGraphicWrapper::CopyShapeText_(*graphic, *drawing, sameNamedStyles);
            copy->SetGraphic_(drawing.get());
        }
    }
    return copy;
}

uint32_t FloatingItem::GetLength() const
{
    KelmoObjectBase* graphic = GetGraphic();
    // Must agree with the bytes Write produces, since ObjectAnchor::GetLength adds it to the
    // length it reports.
    return kFormLength + (graphic ? graphic->GetLength() : 0);
}

bool FloatingItem::Write(BaseBinaryOutputStream& stream) const
{
    auto* s = &stream;
    // The order of the fields is the format, and Read takes them in the same order. The first
    // failed write skips the rest.
    bool ok = MobileHelperBinary::WriteDouble(s, m_left) && MobileHelperBinary::WriteDouble(s, m_top)
        && MobileHelperBinary::WriteDouble(s, m_width) && MobileHelperBinary::WriteDouble(s, m_height)
        && MobileHelperBinary::WriteUShort(s, static_cast<uint16_t>(m_eWrapType))
        && MobileHelperBinary::WriteByte(s, m_bBelowText ? 1 : 0);
    // Written as 16-bit values. Read assigns them by position, so a change of order here needs the
    // same change in its fields array.
    for (int32_t value : { m_eHorizontalAlignment, m_eHorizontalRelativeTo, m_eVerticalAlignment, m_eVerticalRelativeTo,
             m_widthType, m_heightType, m_widthRelativeTo, m_heightRelativeTo })
        ok = ok && MobileHelperBinary::WriteUShort(s, static_cast<uint16_t>(value));
    if (!ok)
        return false;
    return WriteItemDrawingForm(stream, GetGraphic());
}

bool FloatingItem::Read(BaseBinaryInputStream& stream, DocSerializeHelper* context)
{
    auto* s = &stream;
    // Everything is read into locals first. Input that ends early or has a drawing length that is
    // too large leaves the item's fields as they were.
    double left = 0, top = 0, width = 0, height = 0;
    uint16_t wrap = 0;
    uint8_t below = 0;
    uint16_t fields[8] = {};
    if (!MobileHelperBinary::ReadDouble(s, &left) || !MobileHelperBinary::ReadDouble(s, &top)
        || !MobileHelperBinary::ReadDouble(s, &width) || !MobileHelperBinary::ReadDouble(s, &height)
        || !MobileHelperBinary::ReadUShort(s, &wrap, false) || !MobileHelperBinary::ReadByte(s, &below))
        return false;
    for (uint16_t& field : fields) {
        if (!MobileHelperBinary::ReadUShort(s, &field, false))
            return false;
    }
    uint16_t type = 0;
    uint32_t length = 0;
    if (!MobileHelperBinary::ReadUShort(s, &type, false) || !MobileHelperBinary::ReadUInt(s, &length, false))
        return false;
    // The drawing's length must fit in what the form has left.
    if (length > stream.GetBytesRemaining())
        return false;
    // From here on the fixed part is complete and the length has been checked, so the fields can
    // be taken over together.
    m_left = left, m_top = top, m_width = width, m_height = height;
    m_eWrapType = wrap;
    m_bBelowText = below != 0;
    // The positions match the list in Write: entry 0 is the horizontal alignment, entry 1 its
    // reference, and so on up to the height reference in entry 7.
    m_eHorizontalAlignment = fields[0];
    m_eHorizontalRelativeTo = fields[1];
    m_eVerticalAlignment = fields[2];
    m_eVerticalRelativeTo = fields[3];
    m_widthType = fields[4];
    m_heightType = fields[5];
    m_widthRelativeTo = fields[6];
    m_heightRelativeTo = fields[7];
    return ReadItemDrawingForm(stream, *this, type, length, context);
}

// ---- The anchor ----

ObjectAnchor::~ObjectAnchor()
{
    // An item can outlive its anchor, for example while an undo step holds a reference to it, so
    // it must be told that the anchor is going.
    if (FloatingItem* item = GetFloatingItem())
        item->ReleaseFromParent(this);
}

void ObjectAnchor::SetFloatingItem_(RefPtr<FloatingItem> item)
{
    // Sets one direction of the link. The item's pointer back to the anchor is set by its
    // constructor or by SetObjectAnchor_.
    m_pFloatingItem = std::move(item);
}

void ObjectAnchor::SetZOrder(uint32_t value)
{
    if (FloatingItem* item = GetFloatingItem()) {
        if (KelmoObjectBase* graphic = item->GetGraphic())
            graphic->SetZOrder_(value);
    }
    // Stored before the list is sorted, so the sort can see the new order. The drawing keeps a
    // copy of the same number, set above.
    m_uiZOrder = value;
    BaseChildObject1* top = GetTopLevelParent_();
    // Anchors in another story, such as a header, don't end at a DocumentContent and sort nothing
    // here.
    if (top && top->IsKind(NodeKind::DocumentContent))
        static_cast<DocumentContent*>(top)->ReorderLoadedObjectAnchors();
}

bool ObjectAnchor::GetBelowText() const
{
    FloatingItem* item = GetFloatingItem();
    return item && item->GetBelowText();
}

void ObjectAnchor::SetBelowText(bool below)
{
    // Goes through the item's public setter, so the change is recorded for undo and mirrored to
    // the backing.
    if (FloatingItem* item = GetFloatingItem())
        item->SetBelowText(below);
}

void ObjectAnchor::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    ParagraphObject::Copy_(destination, params);
    // A destination of another type gets the base class's part and nothing more.
    auto* target = dynamic_cast<ObjectAnchor*>(&destination);
    if (!target)
        return;
    // A pasted or restored item keeps its place among the others.
    target->m_uiZOrder = m_uiZOrder;
    if (FloatingItem* item = GetFloatingItem()) {
        Ref<FloatingItem> copy = item->Clone(params && params->m_bSameNamedStyles);
        // The clone still points at the source's anchor, so it is moved to the target before the
        // target takes it.
        copy->SetObjectAnchor_(target);
        target->SetFloatingItem_(copy.get());
    }
}

uint32_t ObjectAnchor::GetLength(DocSerializeHelper& context)
{
    uint32_t base = ParagraphObject::GetLength(context);
    // UINT32_MAX marks a length that can't be expressed and is passed on, not added to.
    if (base == UINT32_MAX)
        return base;
    FloatingItem* item = GetFloatingItem();
    // Summed in 64 bits: 4294967290 + 100 would wrap to 94 in 32 bits, and so becomes UINT32_MAX
    // below.
    uint64_t total = static_cast<uint64_t>(base) + (item ? item->GetLength() : FloatingItem::kFormLength);
    return total >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

bool ObjectAnchor::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    if (!ParagraphObject::Write(stream, context))
        return false;
    if (FloatingItem* item = GetFloatingItem())
        return item->Write(stream);
    // No item: an empty one's form.
    Ref<FloatingItem> empty = FloatingItem::Create(this);
    // Read expects an item's form after the base part in every case, so an anchor without an item
    // must write one too.
    return empty->Write(stream);
}

void ObjectAnchor::LowLevelInsertObjectContent(const DocumentPosition&, RefPtr<Object>)
{
    RestoreItemNodeInBacking(*this);
}

bool ObjectAnchor::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    if (!ParagraphObject::Read(stream, context))
        return false;
    Ref<FloatingItem> item = FloatingItem::Create(this);
    // The new item is attached after it was read in full. When reading fails it is dropped and the
    // anchor keeps what it had.
    if (!item->Read(stream, &context))
        return false;
    SetFloatingItem_(item.get());
    return true;
}

// ---- Group members' looks ----

namespace {

// Undo step for the look of one drawing inside a group. It keeps the complete old and new look, so
// undo and redo are the same operation with a different value.
class GroupMemberLookUndoAction final : public DocUndoAction {
public:
    static Ref<GroupMemberLookUndoAction> Create(
        DocumentBase* document, FloatingItem& item, KelmoGraphicObjectBase& member, const DrawingMemberLook& look)
    {
        return adoptRef(new GroupMemberLookUndoAction(document, item, member, look));
    }

protected:
    // Reads the member's present look, so setup has to run before the new look is applied.
    void DoSetup() override { m_old = DocumentGraphicWrapper::MemberLookOf(*m_member); }
    bool DoApplyUndo(DocumentUndoCookie&) override { return put(m_old); }
    bool DoApplyRedo(DocumentUndoCookie*) override { return put(m_new); }
    String* DoGetDescription() const override
    {
        // Made on first use and kept, as the caller gets a borrowed pointer that must stay valid
        // after this call. The field is mutable because the method is const.
        if (!m_description)
            m_description = Bundle::LocalizedString(u"Set Border", u"Quv_Localizable");
        return m_description.get();
    }

private:
    // The old look starts out equal to the new one and is replaced in DoSetup.
    GroupMemberLookUndoAction(
        DocumentBase* document, FloatingItem& item, KelmoGraphicObjectBase& member, const DrawingMemberLook& look)
        : DocUndoAction(document),
          m_item(item),
          m_member(member),
          m_old(look),
          m_new(look)
    {
    }
    bool put(const DrawingMemberLook& look)
    {
        // A member since moved out of the group is left alone.
        if (!m_item->IsGroupMember(*m_member))
            return false;
        // Uses the wrapper and not SetGroupMemberLook, which would register another step while
        // this one is being undone or redone.
        m_item->GetGraphicWrapper()->InternalSetMemberLook(*m_member, look);
        return true;
    }
    // The references keep item and member alive while the step exists, even when the item has been
    // deleted from the document in the meantime.
    Ref<FloatingItem> m_item;
    Ref<KelmoGraphicObjectBase> m_member;
    DrawingMemberLook m_old;
    DrawingMemberLook m_new;
    mutable RefPtr<String> m_description;
};

bool FiniteLook(const DrawingMemberLook& look)
{
    // Lists the look's floating-point values one by one, so a new one must be added here to be
    // checked.
    for (double value : { look.thickness, look.lineOpacity, look.startLength, look.startWidth, look.endLength,
             look.endWidth, look.fillOpacity }) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace

bool FloatingItem::IsGroupMember(const KelmoObjectBase& object) const
{
    KelmoObjectBase* graphic = GetGraphic();
    // The item's own drawing is not a member of itself; its look is changed by the ordinary
    // setters.
    if (!graphic || &object == graphic)
        return false;
    // Up through the groups, bounded: a cycle of parents must not hang.
    const KelmoObjectBase* at = &object;
    // Looks at no more than 64 parents. A member nested deeper than that counts as not belonging
    // to the item.
    for (int depth = 0; at && depth < 64; ++depth) {
        auto* group = DynamicCast<KelmoObjectGroup>(at->GetParent());
        if (!group)
            return false;
        if (group == graphic)
            return true;
        // Not the item's group yet, so this group's own parent is tried next. That way members of
        // nested groups are found too.
        at = group;
    }
    return false;
}

bool FloatingItem::SetGroupMemberLook(KelmoGraphicObjectBase& member, const DrawingMemberLook& look)
{
    // False covers both a refusal and a look that is already set, so the caller can't tell them
    // apart. Testing membership first means a foreign drawing is neither compared nor changed.
    if (!IsGroupMember(member) || !FiniteLook(look) || DocumentGraphicWrapper::MemberLookOf(member) == look)
        return false;
    InternalCallsScope<FloatingItem> scope(*this);
    if (DocumentBase* document = GetDocument(); document && document->GetUndoEnabled()) {
        Ref<GroupMemberLookUndoAction> action = GroupMemberLookUndoAction::Create(document, *this, member, look);
        document->RegisterUndoAction_(action.get());
    }
    // Applied whether or not a step was registered, but after it, because the step reads the old
    // look from the member.
    GetGraphicWrapper()->InternalSetMemberLook(member, look);
    return true;
}

} // namespace kelmo
