// CoreTextPageView's line index, selection drawing, misspelling marks and
// review markup. Ranges are drawn line by line in view units; positions
// are found in points on the page record and scaled by pixelsPerTextUnit.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/TrackChangesView.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "Engine/Document/Document1.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Components are red, green, blue and alpha. The fills stay at alpha 0.3 because they are painted
// over the page's text, which must still show through them.
constexpr GraphicsColor kSelectionFill { 0.1, 0.5, 0.9, 0.3 };
constexpr GraphicsColor kFieldFill { 1.0, 0.5, 0.0, 0.3 };
constexpr GraphicsColor kOutlineColour { 0.08, 0.4, 0.75, 0.4 };
constexpr GraphicsColor kDraggedOutlineColour { 0.08, 0.4, 0.75, 1.0 };
constexpr GraphicsColor kObjectOutlineColour { 0, 0, 1, 1 };
constexpr GraphicsColor kMisspeltColour { 0.8, 0.0, 0.0, 1.0 };
constexpr GraphicsColor kPickedFill { 0.8, 0.1, 0.4, 0.3 };
constexpr GraphicsColor kBlack { 0, 0, 0, 1 };

// Cells nest no deeper than paragraphFramesOfPage walks, so both number
// the same lines.
constexpr uint32_t kMaxLineDepth = DocumentLayoutHelper::kMaxTableLevel + 8;
// The change bar's distance left of its paragraph, points.
constexpr double kChangeBarInset = 25;
// The leader's triangle, inches.
constexpr double kTriangleSide = 0.04;

// A missing position gives -1. A frame lacking both ends then reads as -1 to -1, which no offset
// lies inside, and drawSelectionForRange gives up on a page with a negative bound.
int64_t OffsetOf(const DocumentPosition* position)
{
    return position ? position->GetGlyphOffset() : -1;
}

// Glyph offsets are signed 64-bit while a frame's line lookup takes 32 bits, so a negative offset
// becomes 0 and one too large becomes UINT32_MAX instead of wrapping to some other place in the
// text.
uint32_t ClampedOffset(const DocumentPosition& position)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(position.GetGlyphOffset(), 0, UINT32_MAX));
}

// The smaller of the two line counts, so an index below it is valid both in the text frame's lines
// and in the frame's own records. Counting, finding an index and finding a line must all use this
// number, or their numberings drift apart. A frame without a text frame has no lines.
uint32_t LinesOf(const ParagraphFrame& frame)
{
    const TextFrame* text = frame.textFrame();
    return text ? static_cast<uint32_t>(std::min(text->lines().size(), frame.lines.size())) : 0;
}

// Stops at UINT32_MAX instead of wrapping. Running totals therefore never decrease, which the
// comparison in FindLine and the binary search over the first line numbers both depend on.
uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    return b > UINT32_MAX - a ? UINT32_MAX : a + b;
}

// Where the frame's line for the offset is: strictly, the frame must span
// it by the boundary rule; loosely, any line of the frame that ends there
// does (the end of a paragraph's last line).
int64_t LineInFrame(const ParagraphFrame& frame, const DocumentPosition& position, bool favourStart, bool strict)
{
    if (!frame.textFrame())
        return DocumentLayoutHelper::kNotFound;
    const int64_t offset = position.GetGlyphOffset();
    if (strict) {
        // With a frame spanning 10 to 20, offset 10 is inside when the start is favoured and
        // offset 20 when it is not. A boundary shared by two frames so belongs to exactly one of
        // them: the later frame in the first case, the earlier in the second. A frame whose start
        // equals its end spans nothing here.
        const int64_t start = OffsetOf(frame.startPosition());
        const int64_t end = OffsetOf(frame.endPosition());
        const bool inside = favourStart ? start <= offset && offset < end : start < offset && offset <= end;
        if (!inside)
            return DocumentLayoutHelper::kNotFound;
    }
    return DocumentLayoutHelper::lineIndexInFrame(frame, ClampedOffset(position), favourStart);
}

uint32_t CountLines(const ColumnInfo& column, uint32_t depth)
{
    uint32_t count = 0;
    // CountLines, FindIndex and FindLine stop at the same depth. If one went deeper than the
    // others, the lines after a deeply nested table would be numbered differently by each.
    if (depth > kMaxLineDepth)
        return 0;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            count = SaturatingAdd(count, LinesOf(static_cast<const ParagraphFrame&>(*frame)));
            continue;
        }
        for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                count = SaturatingAdd(count, CountLines(*cell->columnInfo(), depth + 1));
    }
    return count;
}

bool FindIndex(const DocumentPosition& position, const ColumnInfo& column, uint64_t& index, bool favourStart,
    bool strict, uint32_t depth)
{
    if (depth > kMaxLineDepth)
        return false;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            const auto& paragraph = static_cast<const ParagraphFrame&>(*frame);
            const int64_t line = LineInFrame(paragraph, position, favourStart, strict);
            if (line != DocumentLayoutHelper::kNotFound) {
                index += static_cast<uint64_t>(line);
                return true;
            }
            index += LinesOf(paragraph);
            continue;
        }
        for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                if (FindIndex(position, *cell->columnInfo(), index, favourStart, strict, depth + 1))
                    return true;
    }
    return false;
}

// Count is the number of lines passed so far, carried from column to column, and must not exceed
// wanted on entry or the subtraction below would wrap. For frames of 3 and 4 lines and wanted 5,
// the first frame brings count to 3, the second to 7, and 5 - 3 picks its third line. A frame
// without lines leaves count unchanged and cannot match, so the text frame is present on a hit.
bool FindLine(uint32_t wanted, const ColumnInfo& column, uint32_t& count, const TextLine** line,
    ParagraphFrame** frameOut, uint32_t depth)
{
    if (depth > kMaxLineDepth)
        return false;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            auto& paragraph = static_cast<ParagraphFrame&>(*frame);
            const uint32_t first = count;
            count = SaturatingAdd(count, LinesOf(paragraph));
            if (wanted < count) {
                if (line)
                    *line = paragraph.textFrame()->lines()[wanted - first].get();
                if (frameOut)
                    *frameOut = &paragraph;
                return true;
            }
            continue;
        }
        for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                if (FindLine(wanted, *cell->columnInfo(), count, line, frameOut, depth + 1))
                    return true;
    }
    return false;
}

// The point (-1, -1) is the layout helper's answer for a position with no place on the page. Both
// coordinates must be -1: a point at x -1 and y 50 is still valid. Infinite and NaN values are
// refused too.
bool IsValidPoint(GraphicsPoint p)
{
    return !(p.x == -1 && p.y == -1) && std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsFiniteRect(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The origin is scaled along with the size, since both are measured from the page's top-left
// corner.
GraphicsRect Scaled(const GraphicsRect& r, double scale)
{
    return { r.x * scale, r.y * scale, r.width * scale, r.height * scale };
}

// There is no special case for an empty rectangle: one of zero size still pulls the union out to
// its origin. A caller gathering rectangles must start from the first real one, not from a default
// rectangle.
GraphicsRect UnionOf(const GraphicsRect& a, const GraphicsRect& b)
{
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return { x, y, std::max(a.MaxX(), b.MaxX()) - x, std::max(a.MaxY(), b.MaxY()) - y };
}

GraphicsColor ColourOf(const ReviewColour& c, double alpha)
{
    return { c.red, c.green, c.blue, alpha };
}

} // namespace

// One numbering of the page for the drawing pass that made it.
class CoreTextPageView::LineNumberingScope {
public:
    // Scopes may nest. The first one makes the numbering, and those opened inside it see it
    // already there and neither rebuild nor drop it. The numbering holds plain pointers to the
    // page's frames, so the page must not be laid out again while a scope is open.
    explicit LineNumberingScope(CoreTextPageView& view) : m_view(view)
    {
        if (!view.m_cachesLineNumbering || view.m_lineNumbering || !view.m_pageInfo)
            return;
        auto numbering = std::make_unique<LineNumbering>();
        numbering->frames = DocumentLayoutHelper::paragraphFramesOfPage(*view.m_pageInfo);
        numbering->firsts.reserve(numbering->frames.size());
        // Each entry of firsts is the count of lines before that frame: frames of 3, 0 and 4 lines
        // give 0, 3, 3 and a count of 7. The list is thus in ascending order, with repeats after
        // frames that have no lines.
        for (ParagraphFrame* frame : numbering->frames) {
            numbering->firsts.push_back(numbering->count);
            numbering->count = SaturatingAdd(numbering->count, LinesOf(*frame));
        }
        view.m_lineNumbering = std::move(numbering);
        m_owner = true;
    }
    ~LineNumberingScope()
    {
        // Only the scope that made the numbering drops it. An inner scope doing so would send the
        // rest of the outer pass back to walking the page for each lookup.
        if (m_owner)
            m_view.m_lineNumbering.reset();
    }
    // A copy would also count as owner and drop the numbering while the first scope was still in
    // use.
    LineNumberingScope(const LineNumberingScope&) = delete;
    LineNumberingScope& operator=(const LineNumberingScope&) = delete;

private:
    CoreTextPageView& m_view;
    bool m_owner = false;
};

// ---- Line index ----

uint32_t CoreTextPageView::GetCountOfLinesOnPageForColumnInfo(const ColumnInfo& column) const
{
    return CountLines(column, 0);
}

uint32_t CoreTextPageView::GetCountOfLinesOnPage() const
{
    // During a drawing pass the total is already known; otherwise the columns are walked.
    if (m_lineNumbering)
        return m_lineNumbering->count;
    uint32_t count = 0;
    if (m_pageInfo)
        for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
            count = SaturatingAdd(count, GetCountOfLinesOnPageForColumnInfo(*column));
    return count;
}

// Searches one column by the boundary rule alone, without the looser match for a last line's end.
// The caller sets index to the number of lines before this column.
bool CoreTextPageView::GetIndexOfLineOnPageAtDocumentPosition(
    const DocumentPosition& position, const ColumnInfo& column, uint64_t& index, bool favourStartOfLine) const
{
    return FindIndex(position, column, index, favourStartOfLine, true, 0);
}

uint64_t CoreTextPageView::GetIndexOfLineOnPageAtDocumentPosition(
    const DocumentPosition& position, bool favourStartOfLine) const
{
    if (!m_pageInfo)
        return kLineNotFound;
    // A frame spanning the position wins; then a last line ending there.
    for (const bool strict : { true, false }) {
        // The strict pass covers the whole page before the loose one begins. Tried frame by frame
        // instead, the loose match could take a shared boundary for the end of the earlier
        // paragraph although the next one starts there.
        if (const LineNumbering* numbering = m_lineNumbering.get()) {
            for (size_t i = 0; i < numbering->frames.size(); ++i) {
                const int64_t line = LineInFrame(*numbering->frames[i], position, favourStartOfLine, strict);
                if (line != DocumentLayoutHelper::kNotFound)
                    return numbering->firsts[i] + static_cast<uint64_t>(line);
            }
            continue;
        }
        // Starts from 0 again in each pass, because a strict pass that found nothing leaves the
        // page's line total in it.
        uint64_t index = 0;
        for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
            if (FindIndex(position, *column, index, favourStartOfLine, strict, 0))
                return index;
    }
    return kLineNotFound;
}

bool CoreTextPageView::GetLineFromIndexOnPage(
    uint32_t index, const ColumnInfo& column, uint32_t& count, const TextLine** line, ParagraphFrame** frame) const
{
    return FindLine(index, column, count, line, frame, 0);
}

const TextLine* CoreTextPageView::GetLineFromIndexOnPage(uint32_t index, ParagraphFrame** frame) const
{
    if (!m_pageInfo)
        return nullptr;
    if (const LineNumbering* numbering = m_lineNumbering.get()) {
        // The last frame numbered from at most index holds it, if any does.
        auto after = std::upper_bound(numbering->firsts.begin(), numbering->firsts.end(), index);
        // The first entry is 0 whenever there are frames, so this is reached only by a page
        // without any.
        if (after == numbering->firsts.begin())
            return nullptr;
        const size_t i = static_cast<size_t>(after - numbering->firsts.begin()) - 1;
        ParagraphFrame& found = *numbering->frames[i];
        const uint32_t within = index - numbering->firsts[i];
        // An index past the page's last line still selects the last frame, so its place inside the
        // frame has to be checked. The frame output is left untouched in that case.
        if (within >= LinesOf(found))
            return nullptr;
        if (frame)
            *frame = &found;
        return found.textFrame()->lines()[within].get();
    }
    // One count runs through the columns, so a line's number continues from the column before it.
    uint32_t count = 0;
    const TextLine* line = nullptr;
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        if (GetLineFromIndexOnPage(index, *column, count, &line, frame))
            return line;
    return nullptr;
}

// ---- Selection drawing ----

GraphicsRect CoreTextPageView::lineRectAt(const DocumentPosition& position, bool favourStartOfLine) const
{
    // Needs a page record; the callers have made sure of one. A position with no place here comes
    // back as (-1, -1) with no size, which IsValidPoint refuses, so callers test the origin before
    // using the rectangle.
    const GraphicsPoint p = DocumentLayoutHelper::pointFromDocumentPosition(position, *m_pageInfo, favourStartOfLine);
    if (!IsValidPoint(p))
        return { -1, -1, 0, 0 };
    return { p.x, p.y, 0,
        DocumentLayoutHelper::lineHeightAtDocumentPosition(position, *m_pageInfo, favourStartOfLine) };
}

namespace {

// Where a line of a frame starts (text units, top of the line), its
// height, and the x of an offset on it.
struct PlacedLine {
    const ParagraphFrame* frame = nullptr;
    const TextLine* line = nullptr;
    uint32_t inFrame = 0;
    GraphicsRect rect;
    // The index counts in the same string as the line's stringRange, not in document offsets.
    double XOf(uint32_t relative) const { return rect.x + line->offsetForStringIndex(relative); }
};

// Turns a page line number into its frame, its line and its rectangle in points. The pointers are
// borrowed from the page record. On false the contents of placed must not be used, as they may be
// partly filled or not finite.
bool PlaceLine(const CoreTextPageView& view, uint32_t index, PlacedLine& placed)
{
    ParagraphFrame* frame = nullptr;
    const TextLine* line = view.GetLineFromIndexOnPage(index, &frame);
    if (!line || !frame || !frame->textFrame())
        return false;
    const auto& lines = frame->textFrame()->lines();
    // The lookup returns the line but not its place in the frame, so it is found again by
    // identity. The line came from this same list, so the search does find it.
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const Ref<TextLine>& l) { return l.get() == line; });
    placed.frame = frame;
    placed.line = line;
    placed.inFrame = static_cast<uint32_t>(at - lines.begin());
    const GraphicsRect r = DocumentLayoutHelper::rectOfLineInFrame(*frame, placed.inFrame);
    placed.rect = r;
    return IsFiniteRect(placed.rect);
}

} // namespace

void CoreTextPageView::drawSelectionForEntireLine(
    GraphicsContext& context, uint32_t index, const _selection_style& style)
{
    PlacedLine placed;
    if (!PlaceLine(*this, index, placed))
        return;
    // The highlight begins where the line's first character stands and is as wide as the line's
    // image bounds, so it follows the text and not the full width of the paragraph.
    const double left = placed.XOf(placed.line->stringRange().location);
    const GraphicsRect rect { left, placed.rect.y, placed.line->imageBounds().width, placed.rect.height };
    drawSelectionForSelectionStyle(context, Scaled(rect, pixelsPerTextUnit()), style);
}

void CoreTextPageView::drawSelectionFromBeginningOfLine(
    uint32_t index, const DocumentPosition& position, GraphicsContext& context, const _selection_style& style)
{
    PlacedLine placed;
    if (!PlaceLine(*this, index, placed))
        return;
    const GraphicsPoint start { placed.XOf(placed.line->stringRange().location), placed.rect.y };
    // A position that ends one line may also start the next. The start side is then taken, as
    // drawSelectionForRange does when it looks up the line number. Otherwise the x could come from
    // the right end of the line before and be used at this line's height.
    const bool atEnd = documentInfo() && DocumentLayoutHelper::isAtEndOfLine(position, *documentInfo(), false);
    const GraphicsPoint end = DocumentLayoutHelper::pointFromDocumentPosition(position, *m_pageInfo, atEnd);
    if (!IsValidPoint(start) || !IsValidPoint(end))
        return;
    const GraphicsRect rect { start.x, start.y, end.x - start.x, placed.rect.height };
    drawSelectionForSelectionStyle(context, Scaled(rect, pixelsPerTextUnit()), style);
}

// The index says which line to draw to the end of, while the left edge comes from the position
// itself. Both must mean the same line, which is why the position is placed favouring the start,
// as in the line lookup.
void CoreTextPageView::drawSelectionFromPosition(uint32_t index, const DocumentPosition& position,
    GraphicsContext& context, const _selection_style& style, bool toFrameEdge)
{
    PlacedLine placed;
    if (!PlaceLine(*this, index, placed))
        return;
    const GraphicsRect from = lineRectAt(position, true);
    if (!IsValidPoint({ from.x, from.y }))
        return;
    // To the end of the line's text, or on to its paragraph's right edge.
    const double right = toFrameEdge ? placed.frame->rect.MaxX() : placed.XOf(placed.line->stringRange().end());
    // For example, a position at x 100 in a paragraph whose right edge is at 500 gives 400 points
    // to the edge, which at 1.5 view units a point is drawn 600 wide from x 150.
    const GraphicsRect rect { from.x, from.y, right - from.x, toFrameEdge ? from.height : placed.rect.height };
    drawSelectionForSelectionStyle(context, Scaled(rect, pixelsPerTextUnit()), style);
}

void CoreTextPageView::drawSelectionToEndOfLine(
    uint32_t index, const DocumentPosition& position, GraphicsContext& context, const _selection_style& style)
{
    drawSelectionFromPosition(index, position, context, style, false);
}

// Serves a selected break, whose highlight runs beyond the line's text to the right edge of the
// paragraph frame.
void CoreTextPageView::drawSelectionToTailOfLine(
    uint32_t index, const DocumentPosition& position, GraphicsContext& context, const _selection_style& style)
{
    drawSelectionFromPosition(index, position, context, style, true);
}

// Draws the range as up to three parts: the first line from the start position, the lines between
// whole, and the last line up to the end position. An end that lies on another page leaves out its
// part, and the whole lines then run to that edge of the page.
void CoreTextPageView::drawSelectionForRange(
    const DocumentRange& range, GraphicsContext& context, const _selection_style& style)
{
    if (!m_pageInfo || range.IsEmpty() || !range.GetStart() || !range.GetEnd())
        return;
    // This combination is how drawSpellErrors marks a misspelling, so it identifies such a mark
    // further down.
    const bool dashedWithoutFill = style.kind == 5 && !style.fill_color;
    const int64_t rangeStart = range.GetStart()->GetGlyphOffset();
    const int64_t rangeEnd = range.GetEnd()->GetGlyphOffset();
    const int64_t pageStart = OffsetOf(m_pageInfo->startingDocumentPositionForInfo());
    const int64_t pageEnd = OffsetOf(m_pageInfo->endingDocumentPositionForInfo());
    // Only ranges wholly before or after the page are dropped here. One that merely touches the
    // page's edge goes on, and the line lookup decides whether it has a place.
    if (pageStart < 0 || pageEnd < 0 || rangeEnd < pageStart || rangeStart > pageEnd)
        return;
    // The lookups and the drawing of each line below ask for line numbers again and again. Without
    // the scope each of them would walk the page from its first line.
    LineNumberingScope numbering(*this);
    const uint64_t startLine = GetIndexOfLineOnPageAtDocumentPosition(*range.GetStart(), true);
    // The end is looked up favouring the start of a line too. When lines hold 0 to 10, 10 to 20
    // and 20 to 30, a range from 5 to 20 has its end on the third line: the first is drawn from 5,
    // the second whole, and the third gets a part of no width.
    const uint64_t endLine = GetIndexOfLineOnPageAtDocumentPosition(*range.GetEnd(), true);
    const bool startFound = startLine != kLineNotFound;
    const bool endFound = endLine != kLineNotFound;
    const uint32_t count = GetCountOfLinesOnPage();
    if (!startFound && !endFound) {
        // The range covers the page and more; a spelling mark that does
        // is no word of this page.
        if (dashedWithoutFill || rangeEnd <= pageStart || rangeStart >= pageEnd)
            return;
        for (uint32_t i = 0; i < count; ++i)
            drawSelectionForEntireLine(context, i, style);
        return;
    }
    // Found indexes are below the page's line count, so they fit 32 bits.
    const uint32_t first = startFound ? static_cast<uint32_t>(std::min<uint64_t>(startLine, count)) : 0;
    const uint32_t last = endFound ? static_cast<uint32_t>(std::min<uint64_t>(endLine, count)) : count;
    if (startFound && endFound && first == last) {
        const GraphicsRect from = lineRectAt(*range.GetStart(), true);
        const GraphicsRect to = lineRectAt(*range.GetEnd(), false);
        if (!IsValidPoint({ from.x, from.y }) || !IsValidPoint({ to.x, to.y }))
            return;
        const GraphicsRect rect { from.x, from.y, to.x - from.x, from.height };
        drawSelectionForSelectionStyle(context, Scaled(rect, pixelsPerTextUnit()), style);
        return;
    }
    if (startFound)
        drawSelectionToEndOfLine(first, *range.GetStart(), context, style);
    // The last line is left out of this loop because it is either drawn in part below or, when the
    // end is elsewhere, one past the page's lines.
    for (uint32_t i = startFound ? first + 1 : 0; i < last; ++i)
        drawSelectionForEntireLine(context, i, style);
    if (endFound)
        drawSelectionFromBeginningOfLine(last, *range.GetEnd(), context, style);
}

// Takes a rectangle already in view units. The fill goes first so that the line and outline lie on
// top of it. The fill colour stays set on the context afterwards, while the line's width, dash and
// colour are put back.
void CoreTextPageView::drawSelectionForSelectionStyle(
    GraphicsContext& context, GraphicsRect rect, const _selection_style& style)
{
    if (!IsFiniteRect(rect))
        return;
    if (style.fill_color) {
        context.SetFillColor(*style.fill_color);
        context.FillRect(rect);
    }
    if (style.kind != 0) {
        context.SaveState();
        context.SetLineWidth(style.line_width);
        if (style.stroke_color)
            context.SetStrokeColor(*style.stroke_color);
        // Measured from the rectangle's top, with one more unit added when the path is built. For
        // a top at 100 and a height of 20, an underline runs at 121 and a strike line at 113.
        double offset = rect.height;
        if (style.kind == 5) {
            static constexpr double kDash[] = { 4, 4 };
            context.SetLineDash(0, kDash, 2);
        } else if (style.kind == 6) {
            static constexpr double kDot[] = { 1, 1 };
            context.SetLineDash(0, kDot, 2);
        } else if (style.kind == 4) {
            // The dash is cleared because a review mark's leader may have left its own on the
            // context.
            offset = 0.6 * rect.height;
            context.SetLineDash(0, nullptr, 0);
        }
        context.BeginPath();
        context.MoveTo(rect.x, rect.y + offset + 1);
        context.LineTo(rect.x + rect.width, rect.y + offset + 1);
        context.SetAntialias(false);
        if (style.stroke_color)
            context.StrokePath();
        context.BeginPath();
        context.SetAntialias(true);
        context.RestoreState();
    }
    if (style.kind == 2)
        drawSelectionOutline(rect, context);
}

// Changes the stroke colour, width and antialiasing without saving them, so whatever is drawn next
// on this context must set its own.
void CoreTextPageView::drawSelectionOutline(GraphicsRect rect, GraphicsContext& context)
{
    context.SetStrokeColor(kOutlineColour);
    context.SetAntialias(false);
    context.SetLineWidth(1);
    context.StrokeRect(rect);
}

void CoreTextPageView::drawSelectionForContent(GraphicsContext& context)
{
    DocumentInfo* info = documentInfo();
    if (!info || !m_pageInfo)
        return;
    const DocumentRange& selection = info->GetSelectionRange();
    if (selection.IsEmpty() || !selection.GetStart() || !selection.GetEnd())
        return;
    // Stands in when there is no scroll view or drawing has been stopped, since the scroll view
    // must not be asked for anything then. The selection is drawn by the default modes.
    static const SelectionDrawingModes kNoModes;
    const SelectionDrawingModes& modes = m_parent && !m_stopped ? m_parent->selectionDrawingModes() : kNoModes;
    const _selection_style plain { 0, kSelectionFill, std::nullopt, 1 };
    // The modes are tried in this order, so a paragraph selection wins over a selected field and a
    // field over a break.
    if (modes.paragraphBasedSelection) {
        drawParagraphSelectionForRange(selection, context);
    } else if (modes.isFieldSelected) {
        drawSelectionForRange(selection, context, { 0, kFieldFill, std::nullopt, 1 });
    } else if (modes.isBreakSelected) {
        LineNumberingScope numbering(*this);
        const uint64_t line = GetIndexOfLineOnPageAtDocumentPosition(*selection.GetStart(), true);
        // Comparing with the line count also refuses kLineNotFound, which is larger than any
        // 32-bit count, so the narrowing is exact.
        if (line < GetCountOfLinesOnPage())
            drawSelectionToTailOfLine(static_cast<uint32_t>(line), *selection.GetStart(), context, plain);
    } else {
        drawSelectionForRange(selection, context, plain);
    }
    // Objects anchored from the selection's start up to, not at, its end.
    const int64_t from = selection.GetStart()->GetGlyphOffset();
    const int64_t to = selection.GetEnd()->GetGlyphOffset();
    for (const Ref<FloatingItemInfo>& record : m_pageInfo->floatingObjects()) {
        FloatingItem* item = record->floatingItem();
        ObjectAnchor* anchor = item ? item->GetObjectAnchor() : nullptr;
        if (!anchor)
            continue;
        const int64_t at = anchor->GetGlyphOffset();
        if (at < from || at >= to)
            continue;
        // The record gives the object's rectangle in points on the page, and the outline is drawn
        // in view units.
        const GraphicsRect rect = Scaled(record->GetRect(*m_pageInfo, false), pixelsPerTextUnit());
        if (!IsFiniteRect(rect))
            continue;
        context.SaveState();
        context.SetStrokeColor(kObjectOutlineColour);
        context.SetLineWidth(5);
        context.StrokeRect(rect);
        context.RestoreState();
    }
}

// Draws one block around the paragraphs selected instead of a rectangle a line. Only the columns'
// own frames are looked at, so a table counts as a whole, and frames in two columns give one
// rectangle reaching across both.
void CoreTextPageView::drawParagraphSelectionForRange(const DocumentRange& range, GraphicsContext& context)
{
    if (!m_pageInfo || range.IsEmpty() || !range.GetStart() || !range.GetEnd())
        return;
    const int64_t s = range.GetStart()->GetGlyphOffset();
    const int64_t e = range.GetEnd()->GetGlyphOffset();
    // Optional so that the first frame found starts the block. Joining to an empty rectangle would
    // stretch it to the page's top-left corner.
    std::optional<GraphicsRect> block;
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos())
        for (const Ref<ColumnFrame>& frame : column->columnFrames()) {
            const int64_t fs = OffsetOf(frame->startPosition());
            const int64_t fe = OffsetOf(frame->endPosition());
            // A frame counts when its start or its end falls in the range. For a selection from 10
            // to 40, frames 0 to 15, 15 to 30 and 30 to 50 are taken, while one from 40 to 60 only
            // touches the end and is not.
            if (!((s <= fs && fs < e) || (s < fe && fe <= e)))
                continue;
            block = block ? UnionOf(*block, frame->rect) : frame->rect;
        }
    if (!block)
        return;
    const GraphicsRect rect = Scaled(*block, pixelsPerTextUnit());
    if (!IsFiniteRect(rect))
        return;
    context.SetFillColor(kSelectionFill);
    context.FillRect(rect);
    const SelectionDrawingModes* modes = m_parent && !m_stopped ? &m_parent->selectionDrawingModes() : nullptr;
    if (!modes || !modes->selectionDragging)
        return;
    // The touch's y on this page, in view units.
    GraphicsPoint touch = m_parent->TextPointToPixelPoint(modes->lastTouchedPoint);
    // The converted touch is measured from the top of all pages, so this page's own top is taken
    // off: a touch at 1500 with the page at 1200 is at 300 here.
    touch.y -= m_parent->yFromPage(m_pageInfo->pageIndex);
    context.SetAntialias(false);
    context.SetStrokeColor(kDraggedOutlineColour);
    // The outline follows the finger from the edge that stays fixed. For a block from 100 to 300
    // and a touch at 250, dragging the end outlines 100 to 250 and dragging the start outlines 250
    // to 300.
    if (modes->draggingSelectionEnd)
        context.StrokeRect({ rect.x, rect.y, rect.width, touch.y - rect.y });
    else
        context.StrokeRect({ rect.x, touch.y, rect.width, rect.MaxY() - touch.y });
    context.SetLineWidth(2);
    context.SetAntialias(true);
}

void CoreTextPageView::DrawSelectionForMarkedText(GraphicsContext& context)
{
    if (!m_parent || m_stopped)
        return;
    const DocumentRange* marked = m_parent->selectionDrawingModes().markedTextRange.get();
    if (!marked || marked->IsEmpty())
        return;
    // Kind 2 gives the marked text a fill, a line under it and an outline.
    drawSelectionForRange(*marked, context, { 2, kSelectionFill, kOutlineColour, 1 });
}

// ---- Misspellings and review marks ----

void CoreTextPageView::drawSpellErrors(GraphicsContext& context)
{
    if (!m_pageInfo)
        return;
    const DocumentRange* picked = m_pageInfo->selectedSpellError();
    const _selection_style pickedStyle { 0, kPickedFill, std::nullopt, 0 };
    // The thickness grows with the view's scale factor: at 2 it is 2.4. Leaving out the fill
    // matters beyond looks, as drawSelectionForRange recognises a misspelling by a dashed style
    // without one.
    const _selection_style mark { 5, std::nullopt, kMisspeltColour, 1.2 * getScaleFactor() };
    for (const Ref<DocumentRange>& range : m_pageInfo->spellingErrors()) {
        // The page's copy of the picked one is the same range.
        const bool isPicked = picked
            && (picked == range.get()
                || (picked->GetStart()->GetGlyphOffset() == range->GetStart()->GetGlyphOffset()
                    && picked->GetEnd()->GetGlyphOffset() == range->GetEnd()->GetGlyphOffset()));
        // The picked word is filled in place of its dashed line, not in addition to it.
        drawSelectionForRange(*range, context, isPicked ? pickedStyle : mark);
    }
}

void CoreTextPageView::drawSelectedTrackChange(GraphicsContext& context)
{
    TrackChangeInfo* change = m_pageInfo ? m_pageInfo->selectedTrackChange() : nullptr;
    ReviewObjectBase* review = change ? change->reviewObject() : nullptr;
    // Held for the length of the drawing, since the review object hands out a counted reference.
    RefPtr<DocumentRange> range = review ? review->GetRange() : nullptr;
    if (range)
        drawSelectionForRange(*range, context, { 0, kPickedFill, std::nullopt, 0 });
}

void CoreTextPageView::drawOverlaysForContent(GraphicsContext& context)
{
    // One numbering serves all four steps; the scopes they open themselves find it and leave it
    // alone. Later steps paint over earlier ones, so the marked text comes out on top.
    LineNumberingScope numbering(*this);
    drawSelectionForContent(context);
    drawSpellErrors(context);
    drawSelectedTrackChange(context);
    DrawSelectionForMarkedText(context);
}

// Sets colours, widths and dashes without restoring them, so the caller must save the context
// around it. Positions are found in points and scaled here, because the paths are drawn in view
// units.
void CoreTextPageView::drawReviewMark(
    TrackChangeInfo& change, bool finalView, double paperWidth, GraphicsContext& context)
{
    ReviewObjectBase* review = change.reviewObject();
    RefPtr<DocumentRange> range = review ? review->GetRange() : nullptr;
    if (!range || !range->GetStart())
        return;
    const double scale = pixelsPerTextUnit();
    const DocumentPosition& s = *range->GetStart();
    // Where the change starts on this page, if it does.
    const GraphicsRect line = lineRectAt(s, true);
    const bool startsHere = IsValidPoint({ line.x, line.y });
    // The lower left of the change's first line: a line at y 100 and 14 high gives 228 at scale 2.
    // It means nothing when the change does not start here, so its uses below depend on
    // startsHere.
    const GraphicsPoint a { line.x * scale, (line.y + line.height) * scale };
    ReviewColour strong {}, light {};
    change.GetColors(&strong, &light);
    const GraphicsColor primary = ColourOf(strong, strong.alpha);
    // An insertion is marked along its own text and so appears on each page its range reaches.
    // Other changes get a leader instead, which needs the point where they start and the scroll
    // view's consent.
    if (change.type == TrackChangeInfo::kInsertion) {
        drawSelectionForRange(*range, context, { finalView ? 6 : 4, std::nullopt, primary, 1 });
    } else if (startsHere && m_parent && !m_stopped && m_parent->showTrackChangesMarkup()) {
        // A dashed leader from under the change to the paper's right edge.
        context.SetStrokeColor(primary);
        context.SetFillColor(primary);
        const double width = IsiPhoneApp() ? getScaleFactor() : 1;
        // One part on and two parts off, in step with the line's width, so the dots keep their
        // proportion on the phone at any scale.
        const double dash[] = { width, 2 * width };
        context.BeginPath();
        context.MoveTo(a.x, a.y - 2);
        context.LineTo(a.x, a.y);
        context.LineTo(paperWidth, a.y);
        context.SetLineWidth(width);
        context.SetLineDash(0, dash, 2);
        context.StrokePath();
        // The triangle stands on the leader with its tip up, centred on the change's start. At 72
        // view units an inch its side is 2.88, so the base reaches 1.44 to either side and the tip
        // is 2.88 above.
        const double side = UnitFromLogicalUnit(kTriangleSide);
        context.BeginPath();
        context.MoveTo(a.x + side / 2, a.y);
        context.LineTo(a.x - side / 2, a.y);
        context.LineTo(a.x, a.y - side);
        context.ClosePath();
        context.FillPath();
    }
    // A comment changes no text, so its range is tinted and it gets no change bar. The tint uses a
    // fixed alpha of 0.3 in place of the light colour's own.
    if (dynamic_cast<CommentX*>(review)) {
        drawSelectionForRange(*range, context, { 0, ColourOf(light, 0.3), std::nullopt, 1 });
        return;
    }
    // The bar stands beside the line the change starts on; a change begun
    // on an earlier page has no such line here.
    ParagraphFrame* frame
        = startsHere ? DocumentLayoutHelper::paragraphFrameFromDocumentPosition(s, *m_pageInfo, true) : nullptr;
    if (!frame)
        return;
    // The inset is taken off in points before scaling: a paragraph at 72 puts the bar at 47, which
    // is 94 view units at scale 2.
    const double x = (frame->rect.x - kChangeBarInset) * scale;
    if (!std::isfinite(x) || !std::isfinite(a.y))
        return;
    context.SetStrokeColor(kBlack);
    context.SetFillColor(kBlack);
    // The leader above may have left its dash on the context, and the bar must be solid.
    context.SetLineDash(0, nullptr, 0);
    context.SetLineWidth(1);
    context.BeginPath();
    context.MoveTo(x, line.y * scale);
    context.LineTo(x, a.y);
    context.StrokePath();
}

void CoreTextPageView::drawTrackChangesMarkup(GraphicsContext& context)
{
    DocumentInfo* info = documentInfo();
    if (!m_pageInfo || !info || m_pageInfo->trackChanges().empty())
        return;
    if (!dynamic_cast<Document1*>(&info->GetDocument()))
        return;
    const double paperWidth = UnitFromLogicalUnit(m_pageInfo->paperWidth());
    const bool finalView = info->showFinalDocument();
    // Shared by the marks of all the page's changes, so that each one does not number the page
    // again.
    LineNumberingScope numbering(*this);
    // drawReviewMark leaves its colours, widths and dashes behind; saving here keeps them from
    // whatever is drawn after the markup.
    context.SaveState();
    context.SetAntialias(IsiPhoneApp());
    for (const Ref<TrackChangeInfo>& change : m_pageInfo->trackChanges())
        drawReviewMark(*change, finalView, paperWidth, context);
    context.RestoreState();
}

// ---- Comments panel ----

TrackChangesViewContainer* CoreTextPageView::commentsPanel()
{
    for (UIView* view : subviews())
        if (auto* panel = dynamic_cast<TrackChangesViewContainer*>(view))
            return panel;
    return nullptr;
}

void CoreTextPageView::SetShowCommentsPanel(bool show)
{
    // The old panel goes first even when a new one is wanted, so calling this twice with true does
    // not stack two panels.
    if (TrackChangesViewContainer* panel = commentsPanel())
        panel->removeFromSuperview();
    if (!show)
        return;
    Ref<TrackChangesViewContainer> panel = TrackChangesViewContainer::initWithCoreTextView(this);
    panel->setTag(TrackChangesViewContainer::kTag);
    addSubview(*panel);
    panel->fadeInTrackChangesView();
}

void CoreTextPageView::repositionCommentsPanel()
{
    TrackChangesViewContainer* panel = commentsPanel();
    if (!panel || !m_pageInfo)
        return;
    const double w = frame().width, h = frame().height, paper = m_pageInfo->paperWidth();
    // The right margin as a share of the paper's width, which turns it into view units whatever
    // the zoom. A paper without width counts as having no margin.
    const double m = paper > 0 ? m_pageInfo->rightMargin() / paper : 0;
    const double z = CoreTextScrollView::minimumZoomForShowingCommentsPane();
    // The panel starts 10 units inside the margin and ends at w / z, the page's width over the
    // minimum zoom. With w 600, a margin share of 0.1 and z taken as 0.75, it starts at 550 and is
    // 250 wide, ending at 800. The zoom must not be zero.
    panel->setFrame({ w - w * m + 10, 0, w * (1 / z - 1) + w * m - 10, h });
    // Only the width follows the panel; the bubbles' own y and height are kept. This comes before
    // the recalculation so that the bubbles are laid out at the new width.
    if (TrackChangesView* bubbles = panel->trackChangesView())
        bubbles->setFrame({ 0, bubbles->frame().y, panel->frame().width, bubbles->frame().height });
    panel->RecalculateTrackChanges();
}

void CoreTextPageView::InvalidateCommentsPane()
{
    if (TrackChangesViewContainer* panel = commentsPanel())
        panel->RecalculateTrackChanges();
}

// NaN marks a missing place because any ordinary number could be a real y. It compares unequal
// even to itself, so callers must test for it with isnan. A line at 100 and 14 high gives 171 at
// 1.5 view units a point.
double CoreTextPageView::reviewAnchorY(const DocumentPosition& position) const
{
    if (!m_pageInfo)
        return std::numeric_limits<double>::quiet_NaN();
    const GraphicsRect line = lineRectAt(position, true);
    if (!IsValidPoint({ line.x, line.y }))
        return std::numeric_limits<double>::quiet_NaN();
    return (line.y + line.height) * pixelsPerTextUnit();
}

void CoreTextPageView::trackChangeWillBeAcceptedOrRejected()
{
    // The scroll view is not owned here, so it is told only while this view has one and has not
    // been stopped.
    if (m_parent && !m_stopped)
        m_parent->trackChangeWillBeAcceptedOrRejected();
}

void CoreTextPageView::trackChangeWasAcceptedOrRejected()
{
    if (m_parent && !m_stopped)
        m_parent->trackChangeWasAcceptedOrRejected();
}

void CoreTextPageView::ShowTrackChangeReviewPane(TrackChangeInfo& change)
{
    TrackChangesViewContainer* panel = commentsPanel();
    // The card is opened through the comments panel, so nothing happens while the panel is closed.
    if (panel && m_parent && !m_stopped)
        panel->ShowTrackChangeReviewPane(change, *m_parent);
}

} // namespace kelmo
