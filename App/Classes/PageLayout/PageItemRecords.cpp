/*
 * Fills page records from the engine's floating items, inline pictures, breaks and review objects,
 * and converts a floating item's placement rules into a rectangle in points and back. GetRect
 * returns a stored wrappedRect when there is one; otherwise it works out left and top from the
 * item's alignment and relative-to settings. Rules that hang on the anchor look for its glyph
 * among the frames of the given page, so they use fallbacks until that text is laid there. SetRect
 * runs the other way: it turns points into inches, hands them to the engine, then moves the record
 * and the page over to the item the engine returns.
 */
#include "App/Classes/PageLayout/PageItemRecords.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageLayoutLimits.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kelmo {

namespace {

// A length of the engine in points, NaN and infinities as 0 so that a
// hostile placement cannot poison the page's geometry.
double ItemPoints(double inches)
{
    // The product is tested rather than the input, so a finite length that overflows when
    // multiplied becomes 0 as well. 1.5 inches gives 108 points.
    const double points = inches * 72;
    return std::isfinite(points) ? points : 0;
}

// Null for an item without an anchor; initWithFloatingItem then records it as outside headers and
// footers.
BaseChildObject1* AnchorTopLevel(const FloatingItem& item)
{
    ObjectAnchor* anchor = item.GetObjectAnchor();
    return anchor ? anchor->GetTopLevelParent_() : nullptr;
}

// A header's or footer's cells nested deeper than this are not searched.
constexpr uint32_t kMaxHeaderFooterFrameDepth = 16;

// A missing position reads as 0. Clamping before the cast keeps a negative offset from wrapping to
// a huge one: -1 becomes 0.
uint32_t GlyphOffset(const DocumentPosition* position)
{
    return position ? static_cast<uint32_t>(std::clamp<int64_t>(position->GetGlyphOffset(), 0, UINT32_MAX)) : 0;
}

// The frame holding a story's glyph on the page. A header's or footer's
// offsets count from its own start: its glyphs are looked for in its own
// frames, never in the body's at the same offset.
ParagraphFrame* StoryFrame(const CoreTextPageInfo& page, BaseChildObject1& story, const DocumentPosition& at)
{
    if (story.GetKind() != NodeKind::HeaderFooter)
        return DocumentLayoutHelper::paragraphFrameFromDocumentPosition(at, page, true);
    const uint32_t glyph = GlyphOffset(&at);
    // The story is matched by identity, because header and footer both count glyphs from their own
    // start and the same offset can exist in each.
    for (HeaderFooterInfo* info : { page.headerInfo(), page.footerInfo() }) {
        if (!info || info->headerOrFooter != &story)
            continue;
        std::vector<ParagraphFrame*> frames;
        DocumentLayoutHelper::collectParagraphFrames(*info, frames, kMaxHeaderFooterFrameDepth);
        // Ranges are half open, so a glyph on a boundary belongs to the later frame: with frames 0
        // to 40 and 40 to 75, glyph 40 is found in the second and glyph 75 in neither.
        for (ParagraphFrame* frame : frames)
            if (GlyphOffset(frame->startPosition()) <= glyph && glyph < GlyphOffset(frame->endPosition()))
                return frame;
    }
    return nullptr;
}

// Null when the item has no anchor, the anchor has no story, or its glyph is not laid on this
// page; callers choose their own fallback.
ParagraphFrame* AnchoringFrame(const FloatingItem& item, const CoreTextPageInfo& page, uint32_t* offset)
{
    ObjectAnchor* anchor = item.GetObjectAnchor();
    BaseChildObject1* story = anchor ? anchor->GetTopLevelParent_() : nullptr;
    if (!story)
        return nullptr;
    Ref<DocumentPosition> at = DocumentPosition::Create(story, 0);
    at->MoveTo(anchor->GetGlyphOffset());
    // Written before the frame is looked up, so the offset is given even when the glyph is not on
    // the page. Without an anchor or story it is left untouched.
    if (offset)
        *offset = GlyphOffset(at.get());
    return StoryFrame(page, *story, *at);
}

// The top of the paragraph that anchors the item; else, in a header or
// footer, the top of its area (storyTop); else just below the page's last
// text, else the top of its last column.
double AnchoringParagraphTop(const FloatingItem& item, const CoreTextPageInfo& page, std::optional<double> storyTop)
{
    if (ParagraphFrame* frame = AnchoringFrame(item, page, nullptr))
        return frame->rect.y;
    if (storyTop)
        return *storyTop;
    // A page without columns has no last column to ask, and back() needs at least one element.
    if (page.columnInfos().empty())
        return 0;
    ColumnInfo& last = *page.columnInfos().back();
    if (ParagraphFrame* frame = CoreTextPageInfo::lastParagraphFrameForColumnInfo(last))
        return frame->rect.y + frame->rect.height;
    return last.rect.y;
}

// The anchoring paragraph's part on the page: top and height.
std::pair<double, double> AnchoringParagraphArea(
    const FloatingItem& item, const CoreTextPageInfo& page, std::optional<double> storyTop)
{
    if (ParagraphFrame* frame = AnchoringFrame(item, page, nullptr))
        return { frame->rect.y, std::max(0.0, frame->rect.height) };
    // The fallback has no height, so alignment works from a single line: an item aligned to the
    // end finishes at it and a centred one straddles it.
    return { AnchoringParagraphTop(item, page, storyTop), 0 };
}

// The line holding a story's glyph: where the glyph starts across and
// where the line's top is; none when it is not laid on the page.
std::optional<GraphicsPoint> CharacterAt(const CoreTextPageInfo& page, BaseChildObject1& story, uint32_t offset)
{
    Ref<DocumentPosition> at = DocumentPosition::Create(&story, 0);
    at->MoveTo(offset);
    // Read back from the moved position so that the line search below uses the same glyph as the
    // frame search.
    offset = static_cast<uint32_t>(std::max<int64_t>(0, at->GetGlyphOffset()));
    ParagraphFrame* frame = StoryFrame(page, story, *at);
    if (!frame || frame->lines.empty())
        return std::nullopt;
    const TextFrame* text = frame->textFrame();
    // The last line that starts at or before the glyph.
    size_t index = 0;
    // The last match wins, so the loop does not stop early. With lines starting at 100, 140 and
    // 180, glyph 150 picks index 1; a glyph before every start keeps index 0.
    for (size_t i = 0; i < frame->lines.size(); ++i)
        if (frame->lines[i].start <= offset)
            index = i;
    const ParagraphFrame::LinePlacement& line = frame->lines[index];
    double x = line.x;
    // Placements and laid lines are paired by index. Without a laid line to measure, x stays at
    // the line's start.
    if (text && index < text->lines().size()) {
        const TextLine& laid = *text->lines()[index];
        // The inner min keeps the unsigned subtraction from wrapping, the outer one stops at the
        // line's end. For a line starting at 140 with length 30, offset 150 gives 10, offset 200
        // gives 30 and offset 120 gives 0.
        const uint32_t into = std::min<uint64_t>(offset - std::min(offset, line.start), line.length);
        // The laid line counts from the start of its own text while line.start counts from the
        // story's, so the distance is added to the line's own location.
        const double advance = laid.offsetForStringIndex(laid.stringRange().location + into);
        if (std::isfinite(advance))
            x += advance;
    }
    // With y running down, the line's top is its baseline less the ascent: baseline 120 and ascent
    // 11 give 109.
    return GraphicsPoint { x, line.baseline - line.ascent };
}

// None when there is no anchor, no story, or no laid line for the glyph. Both placement functions
// test for this and fall back.
std::optional<GraphicsPoint> AnchorCharacter(const FloatingItem& item, const CoreTextPageInfo& page)
{
    ObjectAnchor* anchor = item.GetObjectAnchor();
    BaseChildObject1* story = anchor ? anchor->GetTopLevelParent_() : nullptr;
    if (!story)
        return std::nullopt;
    return CharacterAt(page, *story, anchor->GetGlyphOffset());
}

Ref<String> Localized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

// Null stays null. A text of up to 65536 units is kept whole, a longer one loses its tail.
RefPtr<String> KeptCopy(const String* value)
{
    if (!value)
        return nullptr;
    return String::Create(value->View().substr(0, kMaxReviewTextUnits));
}

} // namespace

// The engine types are complete here, so the records release them here.
FloatingItemInfo::FloatingItemInfo() = default;
FloatingItemInfo::~FloatingItemInfo() = default;
InlineImageInfo::InlineImageInfo() = default;
InlineImageInfo::~InlineImageInfo() = default;
PageBreakInfo::PageBreakInfo() = default;
PageBreakInfo::~PageBreakInfo() = default;
ColumnBreakInfo::ColumnBreakInfo() = default;
ColumnBreakInfo::~ColumnBreakInfo() = default;
TrackChangeInfo::TrackChangeInfo() = default;
TrackChangeInfo::~TrackChangeInfo() = default;

// ---- FloatingItemInfo ----

Ref<FloatingItemInfo> FloatingItemInfo::initWithFloatingItem(FloatingItem& item, DocumentInfo* info)
{
    Ref<FloatingItemInfo> made = adoptRef(new FloatingItemInfo());
    made->m_floatingItem = &item;
    // The item is held by a counted reference but the document info by a bare pointer, so the info
    // must outlive the record's use of it.
    made->m_documentInfo = info;
    BaseChildObject1* top = AnchorTopLevel(item);
    made->m_inHeaderOrFooter = top && top->GetKind() == NodeKind::HeaderFooter;
    return made;
}

void FloatingItemInfo::setFloatingItem(FloatingItem& item)
{
    // Only the reference is swapped. The header-or-footer flag, the container offset and a stored
    // wrappedRect stay, so the new item is taken to stand where the old one did.
    m_floatingItem = &item;
}

namespace {

// Where an aligned item goes in the area its relative-to setting names:
// alignment 1 at the area's start, 2 at its end, 3 centred; kept on the
// paper, as an aligned item never leaves it.
double Aligned(int32_t alignment, double areaStart, double areaLength, double size, double paper)
{
    // For an area starting at 72 with length 468 and an item of 100, alignment 1 gives 72, 2 gives
    // 440 and 3 gives 256.
    double at = areaStart;
    if (alignment == 2)
        at = areaStart + areaLength - size;
    else if (alignment == 3)
        at = areaStart + (areaLength - size) / 2;
    // The lower bound is applied last, so an item larger than the paper starts at 0: size 700 on
    // paper 612 gives -88, then 0.
    return std::max(0.0, std::min(at, paper - size));
}

} // namespace

// Alignments 1 to 3 ignore the item's own offset and align its width in an area picked by the
// relative-to setting. Alignments 6 and 7 add the offset to that area's edge, and other values
// count it from the paper's edge. Although const, this can set placedFromPaperEdge and change the
// item's relative-to setting.
double FloatingItemInfo::calculateLeftBasedOnHorizontalAlignmentRulesForFloatingItem(const CoreTextPageInfo& page) const
{
    FloatingItem& item = *m_floatingItem;
    const double left = ItemPoints(item.GetLeft());
    const double width = ItemPoints(item.GetRight()) - left;
    const double paper = ItemPoints(page.paperWidth());
    const double leftMargin = ItemPoints(page.leftMargin());
    const double rightMargin = ItemPoints(page.rightMargin());
    const int32_t relativeTo = item.GetHorizontalRelativeTo();
    const int32_t alignment = item.GetHorizontalAlignment();
    switch (alignment) {
    case 1:
    case 2:
    case 3:
        switch (relativeTo) {
        case 1:
        case 3:
        // Without mirrored margins the outside margin is the text's area.
        case 8:
            return Aligned(alignment, leftMargin, paper - leftMargin - rightMargin, width, paper);
        case 4:
            // The anchor's character: an area of no width where it starts.
            if (std::optional<GraphicsPoint> character = AnchorCharacter(item, page))
                return Aligned(alignment, character->x, 0, width, paper);
            // With the character not laid on this page, the area between the margins stands in for
            // it.
            return Aligned(alignment, leftMargin, paper - leftMargin - rightMargin, width, paper);
        case 5:
            return Aligned(alignment, 0, leftMargin, width, paper);
        case 6:
            // On paper 612 with a right margin of 72 the area starts at 540. An item 100 wide
            // aligned to its start is pulled back to 512 to stay on the paper.
            return Aligned(alignment, paper - rightMargin, rightMargin, width, paper);
        default:
            return Aligned(alignment, 0, paper, width, paper);
        }
    case 6:
    case 7:
        switch (relativeTo) {
        // After this change the item carries setting 2, which SetRect under alignment 6 also
        // measures from the paper's edge, so a later move agrees with the left returned here.
        case 0:
            // Model only: the file keeps its own setting.
            item.SetHorizontalRelativeTo_(2);
            return left;
        case 1:
        case 3:
            return ptContainerOffset.x + left;
        case 4:
            if (std::optional<GraphicsPoint> character = AnchorCharacter(item, page))
                return character->x + left;
            placedFromPaperEdge = true;
            return left;
        case 6:
            // From the right margin's edge, kept on the paper.
            return std::max(0.0, std::min(paper - rightMargin + left, paper - width));
        case 8:
            return leftMargin + left;
        case 7:
            placedFromPaperEdge = true;
            return left;
        default:
            // The page, and the left margin, whose area starts at the
            // paper's edge.
            return left;
        }
    default:
        return left;
    }
}

double FloatingItemInfo::calculateTopBasedOnVerticalAlignmentRulesForFloatingItem(
    const CoreTextPageInfo& page, bool limitToPageBottom) const
{
    FloatingItem& item = *m_floatingItem;
    const double top = ItemPoints(item.GetTop());
    const double height = ItemPoints(item.GetBottom()) - top;
    const double paper = ItemPoints(page.paperHeight());
    const double touchingBottom = paper - height;
    const double topMargin = ItemPoints(page.topMargin());
    const double bottomMargin = ItemPoints(page.bottomMargin());
    const int32_t alignment = item.GetVerticalAlignment();
    // Only an item in a header or footer has an area top to fall back on. For the body the value
    // is empty, and AnchoringParagraphTop goes on to the last column.
    const std::optional<double> storyTop
        = m_inHeaderOrFooter ? std::optional<double>(ptContainerOffset.y) : std::nullopt;
    // The plain offset from the paper's top is the answer for each case below that breaks without
    // assigning one.
    double answer = top;
    switch (alignment) {
    case 1:
    case 2:
    case 3:
        switch (item.GetVerticalRelativeTo()) {
        case 1:
            answer = Aligned(alignment, topMargin, paper - topMargin - bottomMargin, height, paper);
            break;
        case 3: {
            // For a paragraph at 200 with height 60 and an item 40 high, alignment 1 gives 200, 2
            // gives 220 and 3 gives 210.
            const auto [areaTop, areaHeight] = AnchoringParagraphArea(item, page, storyTop);
            answer = Aligned(alignment, areaTop, areaHeight, height, paper);
            break;
        }
        case 4:
            // The anchor's line, taken at its top.
            if (std::optional<GraphicsPoint> character = AnchorCharacter(item, page))
                answer = Aligned(alignment, character->y, 0, height, paper);
            else
                answer = Aligned(alignment, AnchoringParagraphTop(item, page, storyTop), 0, height, paper);
            break;
        case 5:
            answer = Aligned(alignment, 0, topMargin, height, paper);
            break;
        case 6:
            answer = Aligned(alignment, paper - bottomMargin, bottomMargin, height, paper);
            break;
        default:
            answer = Aligned(alignment, 0, paper, height, paper);
            break;
        }
        break;
    case 6:
    case 7:
        switch (item.GetVerticalRelativeTo()) {
        case 0:
        case 3:
            // The offset counts from the paragraph, so the item follows it down the page: a
            // paragraph at 200 and an offset of half an inch give 236.
            answer = AnchoringParagraphTop(item, page, storyTop) + top;
            break;
        case 1:
            answer = ptContainerOffset.y + top;
            break;
        case 6:
            // From the bottom margin's edge, kept on the paper.
            answer = std::max(0.0, std::min(paper - bottomMargin + top, paper - height));
            break;
        case 7:
        case 8:
            // Without mirrored margins: from the top margin.
            answer = topMargin + top;
            break;
        case 4:
            placedFromPaperEdge = true;
            break;
        default:
            // The page, and the top margin, whose area starts at the
            // paper's edge.
            break;
        }
        break;
    default:
        break;
    }
    // Applied after every rule, so the item's foot stays on the paper whichever rule placed it. An
    // item at 750 with height 100 on paper 792 moves up to 692.
    if (limitToPageBottom)
        answer = std::min(answer, touchingBottom);
    return answer;
}

std::optional<double> FloatingItemInfo::AnchoringFrameTop(const CoreTextPageInfo& page) const
{
    // Unlike AnchoringParagraphTop this has no fallback, so the caller can tell that the paragraph
    // is not on the page.
    if (ParagraphFrame* frame = AnchoringFrame(*m_floatingItem, page, nullptr))
        return frame->rect.y;
    return std::nullopt;
}

GraphicsRect FloatingItemInfo::GetRect(const CoreTextPageInfo& page, bool limitToPageBottom) const
{
    // The rules are not run here, so placedFromPaperEdge keeps the value of the last placement
    // that used them.
    if (wrappedRect) {
        // The limit is applied to a copy; the stored rectangle keeps its own y for callers that
        // ask without the limit.
        GraphicsRect rect = *wrappedRect;
        if (limitToPageBottom)
            rect.y = std::min(rect.y, ItemPoints(page.paperHeight()) - rect.height);
        return rect;
    }
    // The two calculations only ever set this flag, so it must be cleared first or it would still
    // report an earlier placement.
    placedFromPaperEdge = false;
    const double left = ItemPoints(m_floatingItem->GetLeft());
    const double top = ItemPoints(m_floatingItem->GetTop());
    return { calculateLeftBasedOnHorizontalAlignmentRulesForFloatingItem(page),
        calculateTopBasedOnVerticalAlignmentRulesForFloatingItem(page, limitToPageBottom),
        ItemPoints(m_floatingItem->GetRight()) - left, ItemPoints(m_floatingItem->GetBottom()) - top };
}

// The record changes only after the engine has returned an item. Every earlier exit leaves its
// item and wrappedRect alone.
bool FloatingItemInfo::SetRect(
    const GraphicsRect& rect, uint32_t anchorOffset, CoreTextPageInfo& page, bool limitToPageBottom)
{
    FloatingItem& item = *m_floatingItem;
    // The starting values count from the container's origin and stand for settings not handled
    // below: x 108 with a container at 72 gives 0.5 inch.
    double left = (rect.x - ptContainerOffset.x) / 72;
    double top = (rect.y - ptContainerOffset.y) / 72;
    // The inverse of the placement: page and left-margin offsets count from
    // the paper's edge.
    if (item.GetHorizontalAlignment() == 6) {
        switch (item.GetHorizontalRelativeTo()) {
        case 2:
        case 5:
        case 7:
            left = rect.x / 72;
            break;
        case 4: {
            // From the character the item is anchored at after the move.
            BaseChildObject1* story = m_documentInfo ? m_documentInfo->mainStory() : nullptr;
            std::optional<GraphicsPoint> character
                = story ? CharacterAt(page, *story, anchorOffset) : std::optional<GraphicsPoint>();
            // A character not laid on the page counts as x 0, which matches the placement's
            // fallback to the paper's edge.
            left = (rect.x - (character ? character->x : 0)) / 72;
            break;
        }
        case 6:
            // Paper size and margins are in inches, so x is converted first: x 576 on paper 8.5
            // wide with a right margin of 1 gives 8 - 7.5 = 0.5.
            left = rect.x / 72 - (page.paperWidth() - page.rightMargin());
            break;
        case 8:
            left = rect.x / 72 - page.leftMargin();
            break;
        default:
            break;
        }
    }
    if (item.GetVerticalAlignment() == 6) {
        switch (item.GetVerticalRelativeTo()) {
        case 4:
            top = rect.y / 72;
            break;
        case 6:
            top = rect.y / 72 - (page.paperHeight() - page.bottomMargin());
            break;
        case 7:
        case 8:
            top = rect.y / 72 - page.topMargin();
            break;
        case 0:
        case 3: {
            // Measured from the paragraph at the new anchor offset, not the present one, since the
            // item will hang from that one after the move. It stays 0 when no frame is found.
            double frameTop = 0;
            if (DocumentInfo* info = m_documentInfo) {
                if (BaseChildObject1* story = info->mainStory()) {
                    Ref<DocumentPosition> at = DocumentPosition::Create(story, 0);
                    at->MoveTo(anchorOffset);
                    if (ParagraphFrame* frame
                        = DocumentLayoutHelper::paragraphFrameFromDocumentPosition(*at, page, true))
                        frameTop = frame->rect.y;
                }
            }
            top = (rect.y - frameTop) / 72;
            break;
        }
        case 2:
        case 5:
            top = rect.y / 72;
            break;
        default:
            break;
        }
    }
    if (limitToPageBottom)
        top = std::min(top, page.paperHeight() - rect.height / 72);
    // Tested after the conversions, so a value that became NaN or infinite on the way is refused
    // too, before the engine is called.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return false;
    // The item is taken from the anchor returned, as it may be another object than the one the
    // record holds.
    ObjectAnchor* anchor = item.SetAbsoluteExtent(anchorOffset, left, top, rect.width / 72, rect.height / 72);
    FloatingItem* moved = anchor ? anchor->GetFloatingItem() : nullptr;
    // A refused anchor keeps the record's item: dropping it would take the
    // object off the page.
    if (!moved)
        return false;
    // Keeps the old item alive: the assignment below may drop the last other reference, and the
    // page still needs its pointer for the replacement.
    Ref<FloatingItem> old = item;
    m_floatingItem = moved;
    // Placed by its rules again until the page is laid out anew.
    wrappedRect.reset();
    page.replaceFloatingObject(old.get(), moved);
    return true;
}

// ---- InlineImageInfo ----

Ref<InlineImageInfo> InlineImageInfo::initWithImage(InlineItem& item, CoreTextPageInfo* page)
{
    Ref<InlineImageInfo> made = adoptRef(new InlineImageInfo());
    made->m_image = &item;
    // A bare pointer: the record does not keep the page alive.
    made->m_pageInfo = page;
    BaseChildObject1* top = item.GetTopLevelParent_();
    // Without a page or a story both flags stay false. Otherwise the picture's story is compared
    // by identity with the page's own header and footer.
    if (page && top) {
        made->m_isInHeader = page->headerInfo() && page->headerInfo()->headerOrFooter == top;
        made->m_isInFooter = page->footerInfo() && page->footerInfo()->headerOrFooter == top;
    }
    return made;
}

// ---- Breaks ----

Ref<PageBreakInfo> PageBreakInfo::create(PageBreak& pageBreak, CoreTextPageInfo* page)
{
    Ref<PageBreakInfo> made = adoptRef(new PageBreakInfo());
    made->m_pageBreak = &pageBreak;
    // The break is held by a counted reference, the page by a bare pointer that must not be used
    // once the page is gone.
    made->m_pageInfo = page;
    return made;
}

Ref<ColumnBreakInfo> ColumnBreakInfo::create(ColumnBreak& columnBreak)
{
    Ref<ColumnBreakInfo> made = adoptRef(new ColumnBreakInfo());
    made->m_columnBreak = &columnBreak;
    return made;
}

// ---- Review records ----

void BaseCommentInfo::setText(const String* value)
{
    m_text = KeptCopy(value);
}

void BaseCommentInfo::setAuthor(const String* value)
{
    m_author = KeptCopy(value);
}

void BaseCommentInfo::setDate(const Date* value)
{
    // A new date is built from the seconds, so the record does not share the caller's object. Null
    // clears the date.
    m_date = value ? RefPtr<Date>(Date::Create(value->SecondsSince1970())) : nullptr;
}

void TrackChangeInfo::setReviewObject(RefPtr<ReviewObjectBase> object)
{
    // Null is accepted: compare, GetBodyText, accept and reject each cope with a record that has
    // no object.
    m_reviewObject = std::move(object);
}

int32_t TrackChangeInfo::compare(const TrackChangeInfo& other) const
{
    // A record without an object sorts as offset 0. The offsets are compared, not subtracted,
    // because 5 - 9 would wrap in unsigned arithmetic.
    const uint32_t mine = m_reviewObject ? m_reviewObject->GetGlyphOffset() : 0;
    const uint32_t theirs = other.m_reviewObject ? other.m_reviewObject->GetGlyphOffset() : 0;
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

void TrackChangeInfo::GetColors(ReviewColour* strong, ReviewColour* light) const
{
    static constexpr ReviewColour kStrong[6] = { { 0.173, 0.3, 0.656, 1 }, { 0.5, 0.1, 0.1, 1 }, { 0, 0.5, 0, 1 },
        { 1, 0.5, 0, 1 }, { 0.5, 0, 1, 1 }, { 0, 0.5, 1, 1 } };
    static constexpr ReviewColour kLight[6] = { { 0.43, 0.59, 1, 1 }, { 0.97, 0.65, 0.65, 1 }, { 0.757, 1, 0.62, 1 },
        { 1, 0.8, 0.4, 1 }, { 0.875, 0.62, 1, 1 }, { 0.4, 0.8, 1, 1 } };
    // Both tables share one index, so an author's strong and light colours belong together.
    // Authors six apart look alike: 1 and 7 both take entry 1. Either pointer may be null.
    if (strong)
        *strong = kStrong[authorid % 6];
    if (light)
        *light = kLight[authorid % 6];
}

Ref<String> TrackChangeInfo::GetHeaderText(const String* formattedDate) const
{
    // An empty author counts as unknown. The text is copied within this expression because the
    // localized string is a temporary and its view would not outlive it.
    std::u16string text(m_author && m_author->Length() ? m_author->View() : Localized(u"Unknown editor")->View());
    text += u' ';
    if (formattedDate)
        text += formattedDate->View();
    return String::Create(std::move(text));
}

RefPtr<String> TrackChangeInfo::GetBodyText() const
{
    // Without an object or its document the final view is assumed, so a deletion reads as deleted.
    bool finalView = true;
    if (m_reviewObject && m_reviewObject->GetDocument())
        finalView = m_reviewObject->GetDocument()->IsFinalDocument();
    std::u16string_view key;
    switch (type) {
    case kInsertion:
        key = u"Inserted";
        break;
    case kDeletion:
        key = finalView ? u"Deleted" : u"Inserted";
        break;
    case kComment:
        key = u"Comment";
        break;
    default:
        return nullptr;
    }
    // The label is written even when no text was kept, so the body is then just the label with its
    // colon and space.
    std::u16string body(Localized(key)->View());
    body += u": ";
    if (m_text)
        body += m_text->View();
    return String::Create(std::move(body));
}

bool TrackChangeInfo::accept()
{
    // Null for a comment, for a record without an object and for an object of another class, so
    // one test below covers all three.
    auto* change = type != kComment ? dynamic_cast<TrackChangeObject*>(m_reviewObject.get()) : nullptr;
    if (!change)
        return false;
    // Only the engine's object is told. The record keeps its type, text and needsLayout, so
    // refreshing the page is left to the caller.
    change->AcceptChange();
    return true;
}

bool TrackChangeInfo::reject()
{
    // The same guard as in accept: a false result means that nothing was asked of the engine.
    auto* change = type != kComment ? dynamic_cast<TrackChangeObject*>(m_reviewObject.get()) : nullptr;
    if (!change)
        return false;
    change->RejectChange();
    return true;
}

} // namespace kelmo
