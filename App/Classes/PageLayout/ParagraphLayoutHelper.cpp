#include "App/Classes/PageLayout/ParagraphLayoutHelper.h"

#include "App/Classes/Borders/BordersDrawer.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kelmo {

namespace {

// Glyphs of a paragraph laid out at once, and how near the end of them a
// column's text may stop before more are taken.
constexpr uint32_t kLayoutWindow = 8192;
constexpr uint32_t kWindowMargin = 2048;

// Taller than any page: what a line is measured in when it must be taken
// whatever the room.
constexpr double kUnlimitedHeight = 1e5;

// A frame with no text beside it is laid with the flow.
constexpr int32_t kFrameWrapNone = 2;
constexpr int32_t kFrameWrapNotBeside = 3;
constexpr int32_t kFrameWrapThrough = 4;

// Rooms on the page (points, y down) that a paragraph's lines leave free,
// and the page point its path's top-left corner stands at.
struct Cutouts {
    double x = 0;
    double top = 0;
    std::vector<GraphicsRect> rooms;
};

Ref<TextFrame> FrameFor(const MutableAttributedString& text, double width, double height, uint32_t length = 0,
    bool blankMayHang = false, const Cutouts* cutouts = nullptr)
{
    Ref<Framesetter> setter = Framesetter::Create(text);
    setter->setBlankMayHangPastFoot(blankMayHang);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    const double w = std::max(width, 1.0), h = std::clamp(height, 0.0, kUnlimitedHeight);
    path->AddRect({ 0, 0, w, h });
    // Holes under the even-odd fill, clipped to the path so that its
    // bounding box, which the lines are placed from, stays the same.
    for (size_t i = 0; cutouts && i < cutouts->rooms.size(); ++i) {
        const GraphicsRect& room = cutouts->rooms[i];
        const double left = std::max(0.0, room.x - cutouts->x);
        const double right = std::min(w, room.x + room.width - cutouts->x);
        const double top = std::max(0.0, room.y - cutouts->top);
        const double bottom = std::min(h, room.y + room.height - cutouts->top);
        if (right - left > 0 && bottom - top > 0)
            path->AddRect({ left, h - bottom, right - left, bottom - top });
    }
    return setter->createFrame({ 0, length }, *path, true);
}

// What the column's framed paragraphs keep clear of its flow: the latest
// few, so that a column of thousands of frames does not cut every band
// thousands of times.
constexpr size_t kMostRooms = 64;

Cutouts FramedRooms(const ColumnInfo& column, double x, double top)
{
    Cutouts cutouts { x, top, {} };
    const auto& frames = column.columnFrames();
    for (size_t i = frames.size(); i-- > 0 && cutouts.rooms.size() < kMostRooms;) {
        if (frames[i]->kind() == ColumnFrame::Kind::Table) {
            const GraphicsRect& room = static_cast<const TableFrame&>(*frames[i]).keepClear;
            if (room.width > 0 && room.height > 0)
                cutouts.rooms.push_back(room);
            continue;
        }
        if (frames[i]->kind() != ColumnFrame::Kind::Paragraph)
            continue;
        const auto& placed = static_cast<const ParagraphFrame&>(*frames[i]);
        if (placed.framed && placed.keepClear.width > 0 && placed.keepClear.height > 0)
            cutouts.rooms.push_back(placed.keepClear);
    }
    return cutouts;
}

// The rooms the page's wrapping floating items take from a frame laid in
// rect, where they meet it: the boxes they took when the page was last
// laid out.
// Whether the item is anchored in a header or footer.
bool InHeaderOrFooter(const FloatingItem* item)
{
    ObjectAnchor* anchor = item ? item->GetObjectAnchor() : nullptr;
    BaseChildObject1* story = anchor ? anchor->GetTopLevelParent_() : nullptr;
    return story && story->GetKind() == NodeKind::HeaderFooter;
}

// Whether the column lays out a header's or footer's text (its own, or a
// cell's of a table in one).
bool IsHeaderOrFooterColumn(const ColumnInfo& column)
{
    BaseChildObject1* story = column.start() ? column.start()->GetStart() : nullptr;
    return story && story->GetKind() == NodeKind::HeaderFooter;
}

// The rooms the page's wrapping items keep free in the rectangle. A
// header's or footer's text flows around its own items only: the body's
// items stand over or under it.
void AddFloatingRooms(Cutouts& cutouts, const CoreTextPageInfo& page, const GraphicsRect& rect, bool inHeaderOrFooter)
{
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    size_t taken = 0;
    for (const CoreTextPageInfo::WrapRoom& room : page.wrapRooms) {
        if (inHeaderOrFooter && !InHeaderOrFooter(room.item))
            continue;
        const GraphicsRect box
            = room.band ? GraphicsRect { rect.x, room.box.y, rect.width, room.box.height } : room.box;
        if (box.x >= rect.x + rect.width || box.x + box.width <= rect.x || box.y >= rect.y + rect.height
            || box.y + box.height <= rect.y)
            continue;
        cutouts.rooms.push_back(box);
        // A page of thousands of items: the first ones that meet the frame.
        if (++taken >= kMostRooms)
            break;
    }
}

// Under the even-odd fill a room inside two holes would be filled again:
// rooms that meet become the box around both.
void MergeRooms(Cutouts& cutouts)
{
    auto meet = [](const GraphicsRect& a, const GraphicsRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < cutouts.rooms.size() && !merged; ++i)
            for (size_t j = i + 1; j < cutouts.rooms.size() && !merged; ++j) {
                const GraphicsRect a = cutouts.rooms[i], b = cutouts.rooms[j];
                if (!meet(a, b))
                    continue;
                const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
                cutouts.rooms[i] = { left, top, std::max(a.x + a.width, b.x + b.width) - left,
                    std::max(a.y + a.height, b.y + b.height) - top };
                cutouts.rooms.erase(cutouts.rooms.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
}

// The rooms a frame laid in rect keeps free: the column's framed
// paragraphs' and the page's wrapping floating items'.
Cutouts RoomsFor(const ColumnInfo* column, const CoreTextPageInfo& page, const GraphicsRect& rect)
{
    Cutouts cutouts = column ? FramedRooms(*column, rect.x, rect.y) : Cutouts { rect.x, rect.y, {} };
    AddFloatingRooms(cutouts, page, rect, column && IsHeaderOrFooterColumn(*column));
    MergeRooms(cutouts);
    return cutouts;
}

// The next window when a column's text came near the end of the last one:
// what the column holds at the rate the laid lines filled it, with room to
// spare, so a paragraph far longer than the window is laid again once, not
// once per doubling. Never less than twice the last window (the estimate
// may be short when later lines are taller), nor more than 16 times it
// (when they are shorter), so each column still costs its own text.
uint32_t GrownWindow(const TextFrame& frame, uint32_t laid, double columnHeight, uint32_t rest)
{
    double window = 2.0 * laid;
    const double used = frame.usedHeight();
    if (used > 0 && std::isfinite(used) && std::isfinite(columnHeight) && columnHeight > used) {
        const double holds = frame.visibleStringRange().length * (columnHeight / used) * 1.25 + kWindowMargin;
        window = std::clamp(holds, window, 16.0 * laid);
    }
    return static_cast<uint32_t>(std::min<double>(rest, window));
}

void PlaceLines(ParagraphFrame& frame, double x, double top, double pathHeight, uint32_t storyStart)
{
    frame.lines.clear();
    const TextFrame* text = frame.textFrame();
    if (!text)
        return;
    for (size_t i = 0; i < text->lines().size() && i < text->lineOrigins().size(); ++i) {
        const TextLine& line = *text->lines()[i];
        const GraphicsPoint origin = text->lineOrigins()[i];
        const TypographicBounds bounds = line.typographicBounds();
        frame.lines.push_back({ storyStart + line.stringRange().location, line.stringRange().length, x + origin.x,
            top + pathHeight - origin.y, bounds.width, bounds.ascent, bounds.descent });
    }
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

// The paragraph beside this one in the same container (step -1 before, +1
// after), none when a table or other block stands there: spacing between
// like paragraphs is judged among siblings only, so a cell's paragraphs
// never see the paragraphs around the table.
Paragraph1* SiblingParagraph(Paragraph1& paragraph, int step)
{
    BaseChildObject1* parent = paragraph.GetParent();
    const int32_t index = paragraph.GetIndexInParent();
    if (!parent || index < 0)
        return nullptr;
    const int64_t count = parent->GetChildSlotCount();
    for (int64_t i = int64_t(index) + step; i >= 0 && i < count; i += step) {
        BaseChildObject1* slot = parent->GetChildSlot(static_cast<uint32_t>(i));
        if (slot)
            return slot->IsParagraph() ? static_cast<Paragraph1*>(slot) : nullptr;
    }
    return nullptr;
}

// Whether the paragraph leaves out its own space on the side of that
// neighbour: its style asks for no space between paragraphs of one style,
// and the neighbour has the same one. Each paragraph answers for its own
// side only; the neighbour's space counts as its own flag says.
bool DropsSpaceBeside(Paragraph1& paragraph, Paragraph1* neighbour)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    ParagraphStyleBase* other = neighbour ? neighbour->GetParagraphStyle() : nullptr;
    return style && other && !style->ShouldApplySpaceBetweenParagraphs(other);
}

double SpaceBefore(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins || DropsSpaceBeside(paragraph, SiblingParagraph(paragraph, -1)))
        return 0;
    return std::clamp(Finite(margins->GetTopMarginEx(&paragraph)) * 72, 0.0, 1584.0);
}

double SpaceAfter(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    if (!margins || DropsSpaceBeside(paragraph, SiblingParagraph(paragraph, 1)))
        return 0;
    return std::clamp(Finite(margins->GetBottomMarginEx(&paragraph)) * 72, 0.0, 1584.0);
}

// Whether a column ends at the foot of the page's body (above any
// footnotes): there a line's spacing blank may hang past it, as nothing
// follows on the page. A balanced column or a table cell ends elsewhere,
// where the next section or row starts right below.
bool EndsAtBodyFoot(double bottom, const CoreTextPageInfo& page)
{
    const double notes = page.footnoteHeight > 0 ? (page.footnoteHeight + 0.1) * 72 : 0;
    return std::isfinite(bottom) && bottom >= page.bodyBottom - notes - 0.01;
}

// The height a shown border line takes beside the text: its distance and
// its strokes.
double BorderRoom(bool shown, const Border& border)
{
    if (!shown || !border.hasBorder())
        return 0;
    const double room = border.space + border.totalLinesThickness();
    return std::isfinite(room) && room > 0 ? room : 0;
}

Ref<DocumentPosition> StoryPosition(const ColumnInfo& column, Paragraph1& paragraph, uint32_t offset)
{
    BaseChildObject1* story = column.start() ? column.start()->GetStart() : &paragraph;
    return DocumentPosition::Create(story, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
}

} // namespace

double FrameAligned(int32_t align, double start, double end, double size, double given)
{
    switch (align) {
    case 1:
    case 4:
        return start;
    case 2:
    case 5:
        return end - size;
    case 3:
        return start + (end - start - size) / 2;
    default:
        return given;
    }
}

double ParagraphLayoutHelper::spaceBeforeParagraph(Paragraph1& paragraph)
{
    return SpaceBefore(paragraph);
}

double ParagraphLayoutHelper::spaceAfterParagraph(Paragraph1& paragraph)
{
    return SpaceAfter(paragraph);
}

ParagraphLayoutHelper::ParagraphLayoutHelper(ColumnInfo& column, GraphicsRect& remainingRect, Paragraph1& paragraph,
    uint32_t& start, uint32_t end, DocumentInfo& info, CoreTextPageInfo& page, ColumnContinuationObject* continuation,
    uint32_t tableLevel, bool* encounteredPageBreak, bool* encounteredColumnBreak, bool isFirstParagraphInSection,
    bool isLastParagraphInSection)
    : m_column(column),
      m_remaining(remainingRect),
      m_paragraph(paragraph),
      m_start(start),
      m_end(end),
      m_info(info),
      m_page(page),
      m_continuation(continuation),
      m_tableLevel(tableLevel),
      m_pageBreak(encounteredPageBreak),
      m_columnBreak(encounteredColumnBreak),
      m_first(isFirstParagraphInSection),
      m_last(isLastParagraphInSection)
{
}

bool ParagraphLayoutHelper::shouldRecogniseSpaceAboveDependingOnPolicy() const
{
    if (m_tableLevel)
        return true;
    if (m_first)
        return LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore;
    const auto& columns = m_page.columnInfos();
    const bool isFirstColumn = columns.empty() || columns.front().get() == &m_column
        || std::none_of(columns.begin(), columns.end(), [&](const Ref<ColumnInfo>& c) { return c.get() == &m_column; });
    // A framed paragraph stands beside the flow: the next one is still the
    // column's first.
    const bool isFirstParagraphInColumn
        = std::all_of(m_column.columnFrames().begin(), m_column.columnFrames().end(), [](const Ref<ColumnFrame>& f) {
              return f->kind() == ColumnFrame::Kind::Paragraph && static_cast<const ParagraphFrame&>(*f).framed;
          });
    if (!(isFirstColumn && isFirstParagraphInColumn))
        return true;
    // A paragraph that asks for its own page keeps its space on it: the
    // break is the file's, not the page's end.
    bool breakBefore = false;
    ParagraphStyleBase* style = m_paragraph.GetParagraphStyle();
    return style && style->GetPageBreakBefore(&breakBefore) && breakBefore;
}

bool ParagraphLayoutHelper::compute()
{
    const uint32_t paragraphStart = m_paragraph.GetGlyphOffset();
    const uint32_t paragraphEnd = paragraphStart + m_paragraph.GetGlyphLength();
    if (m_start >= m_end)
        return shallContinue;
    const bool continuation = m_start > paragraphStart;
    if (!continuation && !m_tableLevel && m_paragraph.GetParagraphStyle())
        if (const DocumentTextFrameProperties* frame = m_paragraph.GetParagraphStyle()->GetTextFrameProperties(); frame
            && frame->GetDropCapType() == DocumentTextFrameProperties::kDropCapNone
            && frame->GetWrapType() != kFrameWrapNone && frame->GetWrapType() != kFrameWrapNotBeside)
            return computeFramed(*frame);
    double above = 0;
    if (!continuation && shouldRecogniseSpaceAboveDependingOnPolicy()) {
        const double before = SpaceBefore(m_paragraph);
        // The policy merges the two spaces unless the file asks for them
        // to add up.
        const DocumentContent* content = m_info.document().GetDocumentContent();
        const bool merge = LayoutPolicy::sharedInstance().shouldMergeSpaceBeforeAndAfter
            && !(content && content->GetParagraphSpacesAdded());
        above = merge ? std::max(before, m_column.spaceAfterLastParagraph) : before + m_column.spaceAfterLastParagraph;
    }
    // A box's top line and its distance from the text sit above the first
    // line, whatever spacing the policy keeps.
    const BordersDrawer borders = BordersDrawer::initWithParagraph(m_paragraph);
    if (!continuation)
        above += BorderRoom(borders.showTop, borders.borderTop);
    GraphicsRect layoutRect = m_remaining;
    layoutRect.y += above;
    layoutRect.height -= above;
    bool pageBreak = false, columnBreak = false;
    // A long paragraph is laid out a window at a time: a column holds far
    // fewer glyphs than the window, which grows while the column's text
    // comes near the window's end, so the lines kept are those the whole
    // paragraph gives and each page costs its own text, not the rest of the
    // paragraph.
    uint32_t rangeEnd = m_end - m_start > kLayoutWindow ? m_start + kLayoutWindow : m_end;
    // A cell's column ends at the foot only in a row split there; cells are
    // otherwise laid out without a foot.
    const double columnBottom = m_column.rect.y + m_column.rect.height;
    const bool hangs
        = (!m_tableLevel || columnBottom <= m_page.bodyBottom + 0.01) && EndsAtBodyFoot(columnBottom, m_page);
    const Cutouts rooms = RoomsFor(&m_column, m_page, layoutRect);
    const Cutouts* cutouts = rooms.rooms.empty() ? nullptr : &rooms;
    RefPtr<MutableAttributedString> windowText;
    RefPtr<TextFrame> windowFrame;
    for (;;) {
        pageBreak = columnBreak = false;
        windowText = m_info.attributedStringFromDocumentRange(
            m_paragraph, m_start, rangeEnd, &m_page, layoutRect, &pageBreak, &columnBreak, continuation);
        windowFrame = FrameFor(*windowText, layoutRect.width, std::max(0.0, layoutRect.height), 0, hangs, cutouts);
        const uint32_t laid = windowText->Length();
        const bool cutByWindow = rangeEnd < m_end && laid == rangeEnd - m_start;
        if (!cutByWindow || windowFrame->visibleStringRange().length + kWindowMargin <= laid)
            break;
        rangeEnd = m_start + GrownWindow(*windowFrame, laid, layoutRect.height, m_end - m_start);
    }
    Ref<MutableAttributedString> text = *windowText;
    const uint32_t length = text->Length();
    double pathHeight = std::max(0.0, layoutRect.height);
    Ref<TextFrame> frame = *windowFrame;
    uint32_t fit = frame->visibleStringRange().length;
    if (fit == 0 && length > 0) {
        if (!m_column.columnFrames().empty() || !m_page.isEmpty()) {
            // Nothing fits here; the paragraph starts the next column.
            shallContinue = false;
            fittedEntireRange = false;
            return false;
        }
        // An empty column takes the first line whatever its height, so the
        // pages always advance.
        layoutOnlyFirstItemWithoutCutout = true;
        Ref<TextFrame> tall = FrameFor(*text, layoutRect.width, kUnlimitedHeight, 0, false, cutouts);
        const uint32_t first
            = tall->lines().empty() ? length : std::max(1u, tall->lines().front()->stringRange().length);
        pathHeight = kUnlimitedHeight;
        frame = FrameFor(*text, layoutRect.width, pathHeight, first, false, cutouts);
        fit = std::max(1u, frame->visibleStringRange().length);
    }
    // Split at the foot of the flow: a paragraph kept whole, or one under
    // widow control keeping two lines on each side, goes on in the next
    // column instead, where this one holds something already.
    if (fit > 0 && fit < length && !m_tableLevel && !layoutOnlyFirstItemWithoutCutout
        && !IsHeaderOrFooterColumn(m_column)) {
        ParagraphStyleBase* style = m_paragraph.GetParagraphStyle();
        bool keepLines = false, widowControl = false;
        if (style) {
            style->GetKeepLines(&keepLines);
            style->GetWidowControl(&widowControl);
        }
        const bool holdsSomething = !m_column.columnFrames().empty() || !m_page.isEmpty();
        size_t kept = frame->lines().size();
        if (keepLines && !continuation) {
            kept = 0;
        } else if (widowControl && kept > 0) {
            // The rest's lines, when the window holds all of it.
            if (rangeEnd == m_end) {
                Ref<TextFrame> all = FrameFor(*text, layoutRect.width, kUnlimitedHeight, 0, false, cutouts);
                if (all->lines().size() == kept + 1)
                    --kept;
            }
            if (kept == 1 && !continuation)
                kept = 0;
        }
        if (kept == 0 && holdsSomething) {
            shallContinue = false;
            fittedEntireRange = false;
            return false;
        }
        if (kept > 0 && kept < frame->lines().size()) {
            const TextRange last = frame->lines()[kept - 1]->stringRange();
            frame
                = FrameFor(*text, layoutRect.width, pathHeight, uint32_t(last.location + last.length), hangs, cutouts);
            fit = frame->visibleStringRange().length;
        }
    }
    fittedEntireRange = fit >= length;
    if (!fittedEntireRange)
        pageBreak = columnBreak = false;
    // Stopped at a page break with only the mark left: the mark goes too.
    uint32_t extra = 0;
    if (fittedEntireRange && pageBreak && m_start + fit + 1 == paragraphEnd && m_paragraph.HasEndMarker())
        extra = 1;
    Ref<ParagraphFrame> placed = ParagraphFrame::initWithCTFrame(frame, *StoryPosition(m_column, m_paragraph, m_start));
    placed->setIsLastColumnFrameInSection(m_last);
    placed->SetLength(fit + extra);
    placed->paragraphOffset = m_start - paragraphStart;
    const double height = std::min(frame->usedHeight(), std::max(0.0, layoutRect.height));
    placed->setDrawRect({ m_column.rect.x, layoutRect.y, m_remaining.width, layoutRect.height });
    placed->SetRect({ m_column.rect.x, layoutRect.y, m_remaining.width,
        layoutOnlyFirstItemWithoutCutout ? height : frame->usedHeight() });
    if (placed->rect.height > std::max(0.0, layoutRect.height))
        placed->rect.height = std::max(0.0, layoutRect.height);
    placed->pathTop = layoutRect.y;
    placed->pathHeight = pathHeight;
    PlaceLines(*placed, layoutRect.x, layoutRect.y, pathHeight, m_start);
    m_column.addParagraphFrame(placed);
    m_remaining.y = layoutRect.y + placed->rect.height;
    m_remaining.height = layoutRect.height - placed->rect.height;
    m_start += fit + extra;
    m_column.spaceAfterLastParagraph = m_start >= paragraphEnd ? SpaceAfter(m_paragraph) : 0;
    // Below the last line: the bottom line (or the line between this box and
    // the next paragraph's) and its distance.
    if (m_start >= paragraphEnd) {
        const double below = borders.showBottom ? BorderRoom(true, borders.borderBottom)
                                                : BorderRoom(borders.showBottomBetween, borders.borderBottomBetween);
        const double taken = std::min(below, std::max(0.0, m_remaining.height));
        m_remaining.y += taken;
        m_remaining.height -= taken;
    }
    if (m_pageBreak && pageBreak)
        *m_pageBreak = true;
    if (m_columnBreak && columnBreak)
        *m_columnBreak = true;
    if (!fittedEntireRange || layoutOnlyFirstItemWithoutCutout) {
        shallContinue = false;
        if (layoutOnlyFirstItemWithoutCutout)
            m_remaining.height = 0;
    }
    // updateColumnEnd
    Ref<DocumentPosition> end = StoryPosition(m_column, m_paragraph, m_start);
    m_column.setEnd(end.get());
    if (m_continuation)
        m_continuation->setPosition(end.get());
    return shallContinue;
}

bool ParagraphLayoutHelper::computeFramed(const DocumentTextFrameProperties& frame)
{
    const uint32_t paragraphStart = m_paragraph.GetGlyphOffset();
    const double paperWidth = Finite(m_page.paperWidth()) * 72;
    const double paperHeight = Finite(m_page.paperHeight()) * 72;
    // What the frame is placed against: the page, or the column's margins.
    const bool onPage = frame.GetHAnchor() == DocumentTextFrameProperties::kAnchorPage;
    const double anchorX = onPage ? 0 : m_column.rect.x;
    const double anchorWidth = std::max(0.0, onPage ? paperWidth : m_column.rect.width);
    // The paragraph before, when it has the same frame: this one goes on
    // below it in that frame.
    const ParagraphFrame* shared = nullptr;
    if (!m_column.columnFrames().empty() && m_column.columnFrames().back()->kind() == ColumnFrame::Kind::Paragraph) {
        const auto& last = static_cast<const ParagraphFrame&>(*m_column.columnFrames().back());
        Paragraph1* before = SiblingParagraph(m_paragraph, -1);
        const DocumentTextFrameProperties* previous
            = before && before->GetParagraphStyle() ? before->GetParagraphStyle()->GetTextFrameProperties() : nullptr;
        if (last.framed && previous && previous->Match(frame) && last.startPosition()
            && last.startPosition()->GetParagraph() == before)
            shared = &last;
    }
    const double limit = std::clamp(frame.GetHasWidth() ? Finite(frame.GetWidth()) * 72 : anchorWidth, 1.0,
        std::max(1.0, paperWidth > 0 ? paperWidth : anchorWidth));
    double width = shared ? shared->rect.width : limit;
    bool pageBreak = false, columnBreak = false;
    const GraphicsRect probe { 0, 0, width, kUnlimitedHeight };
    Ref<MutableAttributedString> text = m_info.attributedStringFromDocumentRange(
        m_paragraph, m_start, m_end, &m_page, probe, &pageBreak, &columnBreak, false);
    Ref<TextFrame> laid = FrameFor(*text, width, kUnlimitedHeight);
    if (!shared && !frame.GetHasWidth()) {
        // As wide as its widest line.
        double widest = 0;
        for (size_t i = 0; i < laid->lines().size() && i < laid->lineOrigins().size(); ++i)
            widest = std::max(
                widest, Finite(laid->lineOrigins()[i].x) + Finite(laid->lines()[i]->typographicBounds().width));
        if (widest > 0 && widest < width) {
            width = std::ceil(widest);
            laid = FrameFor(*text, width, kUnlimitedHeight);
        }
    }
    const double before = SpaceBefore(m_paragraph);
    const double x = shared
        ? shared->rect.x
        : FrameAligned(frame.GetXAlign(), anchorX, anchorX + anchorWidth, width, anchorX + Finite(frame.GetX()) * 72);
    // A box's top line and its distance stand above the frame's text, its
    // bottom line (or the line between it and the next) below, as in the
    // flow; the frame's rect holds the text, its room the lines too.
    const BordersDrawer borders = BordersDrawer::initWithParagraph(m_paragraph);
    const double roomAbove = BorderRoom(borders.showTop, borders.borderTop);
    const double roomBelow = borders.showBottom ? BorderRoom(true, borders.borderBottom)
                                                : BorderRoom(borders.showBottomBetween, borders.borderBottomBetween);
    const double height = laid->usedHeight() + before;
    double y = m_remaining.y + Finite(frame.GetY()) * 72;
    if (shared) {
        const BordersDrawer above = BordersDrawer::initWithParagraph(*SiblingParagraph(m_paragraph, -1));
        y = shared->rect.y + shared->rect.height
            + (above.showBottom ? BorderRoom(true, above.borderBottom)
                                : BorderRoom(above.showBottomBetween, above.borderBottomBetween));
    } else if (frame.GetVAnchor() != DocumentTextFrameProperties::kAnchorText) {
        const bool page = frame.GetVAnchor() == DocumentTextFrameProperties::kAnchorPage;
        const double top = page ? 0 : Finite(m_page.topMargin()) * 72;
        const double bottom = page ? paperHeight : paperHeight - Finite(m_page.bottomMargin()) * 72;
        y = FrameAligned(
            frame.GetYAlign(), top, bottom, roomAbove + height + roomBelow, top + Finite(frame.GetY()) * 72);
    }
    const double roomTop = y;
    y += roomAbove;
    const uint32_t length = text->Length();
    Ref<ParagraphFrame> placed = ParagraphFrame::initWithCTFrame(laid, *StoryPosition(m_column, m_paragraph, m_start));
    placed->framed = true;
    // Through: the flow's lines run over it.
    if (frame.GetWrapType() != kFrameWrapThrough) {
        const double hSpace = std::clamp(Finite(frame.GetHSpace()) * 72, 0.0, 1584.0);
        const double vSpace = std::clamp(Finite(frame.GetVSpace()) * 72, 0.0, 1584.0);
        placed->keepClear
            = { x - hSpace, roomTop - vSpace, width + 2 * hSpace, roomAbove + height + roomBelow + 2 * vSpace };
    }
    placed->setIsLastColumnFrameInSection(m_last);
    placed->SetLength(length);
    placed->paragraphOffset = m_start - paragraphStart;
    placed->setDrawRect({ x, y + before, width, kUnlimitedHeight });
    placed->SetRect({ x, y, width, height });
    placed->pathTop = y + before;
    placed->pathHeight = kUnlimitedHeight;
    PlaceLines(*placed, x, y + before, kUnlimitedHeight, m_start);
    m_column.addParagraphFrame(placed);
    m_start += length;
    // The flow goes on where it stood: the frame takes no height in it.
    Ref<DocumentPosition> end = StoryPosition(m_column, m_paragraph, m_start);
    m_column.setEnd(end.get());
    if (m_continuation)
        m_continuation->setPosition(end.get());
    return shallContinue;
}

double ParagraphLayoutHelper::HeightOfLinesInFrame(const ParagraphFrame& frame)
{
    return frame.textFrame() ? frame.textFrame()->usedHeight() : 0;
}

bool ParagraphLayoutHelper::UpdateParagraphFrame(ParagraphFrame& frame, const GraphicsRect& rect, Paragraph1& paragraph,
    uint32_t& start, uint32_t end, DocumentInfo& info, CoreTextPageInfo& page, bool isLastParagraphInSection)
{
    const uint32_t paragraphStart = paragraph.GetGlyphOffset();
    bool pageBreak = false, columnBreak = false;
    Ref<MutableAttributedString> text = info.attributedStringFromDocumentRange(
        paragraph, start, end, &page, rect, &pageBreak, &columnBreak, start > paragraphStart);
    const double pathHeight = std::max(0.0, rect.height);
    const Cutouts rooms = RoomsFor(nullptr, page, rect);
    Ref<TextFrame> laid = FrameFor(*text, rect.width, pathHeight, 0, EndsAtBodyFoot(rect.y + pathHeight, page),
        rooms.rooms.empty() ? nullptr : &rooms);
    const uint32_t fit = laid->visibleStringRange().length;
    if (!fit)
        return false;
    frame.setTextFrame(laid);
    frame.setIsLastColumnFrameInSection(isLastParagraphInSection);
    frame.setStartPosition(*DocumentPosition::Create(
        frame.startPosition() ? frame.startPosition()->GetStart() : &paragraph, static_cast<int32_t>(start)));
    frame.SetLength(fit);
    // Held to the path as the first layout holds it: a spacing blank that
    // hangs past the foot takes no room.
    frame.SetRect({ rect.x, rect.y, rect.width, std::min(laid->usedHeight(), pathHeight) });
    frame.pathTop = rect.y;
    frame.pathHeight = pathHeight;
    PlaceLines(frame, rect.x, rect.y, pathHeight, start);
    start += fit;
    return true;
}

} // namespace kelmo
