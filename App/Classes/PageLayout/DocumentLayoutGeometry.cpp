// DocumentLayoutHelper's line geometry, hit testing and line navigation.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"

#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Table cells nest no deeper than the layout lays them out.
constexpr uint32_t kMaxFrameDepth = DocumentLayoutHelper::kMaxTableLevel + 8;
// The probe step of line moves, points.
constexpr double kProbeStep = 2;
// Line moves stop after this many probes on one page: a page is never
// taller than this many steps.
constexpr uint32_t kMaxProbesPerPage = 20000;

// Narrows an offset to the unsigned form used by line ranges. Null and negative offsets give 0, so
// 0 can also mean that there was no position.
uint32_t Offset(const DocumentPosition* position)
{
    return position ? static_cast<uint32_t>(std::clamp<int64_t>(position->GetGlyphOffset(), 0, UINT32_MAX)) : 0;
}

uint32_t Offset(const DocumentPosition& position)
{
    return Offset(&position);
}

// Appends paragraph frames in layout order, going into a table row by row and cell by cell where
// the table stands. The pointers are borrowed from the column and last only as long as its frames.
void CollectFrames(const ColumnInfo& column, std::vector<ParagraphFrame*>& out, uint32_t depth, uint32_t maxDepth)
{
    if (depth > maxDepth)
        return;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            out.push_back(static_cast<ParagraphFrame*>(frame.get()));
            continue;
        }
        for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                CollectFrames(*cell->columnInfo(), out, depth + 1, maxDepth);
    }
}

// The line rule of the line index: with the start favoured the line
// holds loc <= r < loc + len; otherwise (and for the end of the last
// line) loc < r <= loc + len.
bool LineMatches(uint32_t r, const TextRange& range, bool favourStart, bool last)
{
    // A range from 10 to 15 shows the difference: 15 belongs to this line when the start is not
    // favoured and to the next line when it is, unless this is the last line. An unfavoured 10
    // belongs to the line before.
    if (favourStart && range.location <= r && r < range.end())
        return true;
    return (!favourStart || (last && r == range.end())) && range.location < r && r <= range.end();
}

// Line ranges count from the frame's start, so the document offset is made relative first. A frame
// starting at 200 looks up offset 212 as 12.
int64_t LineIndexInFrame(const ParagraphFrame& frame, uint32_t offset, bool favourStart)
{
    const TextFrame* text = frame.textFrame();
    if (!text)
        return DocumentLayoutHelper::kNotFound;
    const uint32_t start = Offset(frame.startPosition());
    if (offset < start)
        return DocumentLayoutHelper::kNotFound;
    const uint32_t r = offset - start;
    // Text lines and their placements are separate lists; taking the shorter one keeps an index
    // valid for both, and callers index both with it.
    const size_t count = std::min(text->lines().size(), frame.lines.size());
    for (size_t i = 0; i < count; ++i)
        if (LineMatches(r, text->lines()[i]->stringRange(), favourStart, i + 1 == count))
            return static_cast<int64_t>(i);
    return DocumentLayoutHelper::kNotFound;
}

// Zero inside the rectangle or on its edge, otherwise the straight distance to the nearest edge or
// corner. A point 3 to the right and 4 below the corner is 5 away.
double DistanceToRect(GraphicsPoint p, const GraphicsRect& r)
{
    const double dx = p.x < r.x ? r.x - p.x : p.x > r.MaxX() ? p.x - r.MaxX() : 0;
    const double dy = p.y < r.y ? r.y - p.y : p.y > r.MaxY() ? p.y - r.MaxY() : 0;
    return std::hypot(dx, dy);
}

bool IsBreak(BaseChildObject1* object)
{
    return object && (object->GetKind() == NodeKind::PageBreak || object->GetKind() == NodeKind::ColumnBreak);
}

// Works on a clone, so a frame's recorded position can serve as the model without being moved.
Ref<DocumentPosition> PositionAt(const DocumentPosition& like, uint32_t offset)
{
    Ref<DocumentPosition> moved = like.Clone();
    moved->MoveTo(offset);
    return moved;
}

// The body band of a page (points): top and height.
void BandOf(const CoreTextPageInfo& page, const DocumentInfo& info, double& top, double& height)
{
    // The factor 72 turns the page's measures into points: a top margin of 1 gives 72. The probes
    // of nextLineFromDocumentPosition are compared with this band.
    top = page.topMargin() * 72;
    height = page.availableHeightForMainTextLayout() * 72;
    if (info.wrapToScreenWidth) {
        top = info.yMarginWhenScreenWrapping * 72;
        height = std::max(0.0, height - 2 * info.yMarginWhenScreenWrapping * 72);
    }
    if (!std::isfinite(top))
        top = 0;
    // A band that is empty or not finite is replaced by the paper below the top. It runs after the
    // screen-wrap adjustment, which can itself bring the height to 0.
    if (!std::isfinite(height) || height <= 0)
        height = page.paperHeight() * 72 - top;
}

} // namespace

// If the next page starts at 500, offset 499 is on this page, 501 is not, and 500 goes to the
// earlier page only when that is favoured. An offset beyond the end gives the last page; null
// means there is no page at all.
CoreTextPageInfo* DocumentInfo::pageContainingDocumentPosition(int64_t offset, bool favourEarlier)
{
    // Each page is compared with where the next one starts, so a placement
    // near page 500 reads one position a page, not every page's frames.
    CoreTextPageInfo* last = nullptr;
    for (int64_t index = 0; CoreTextPageInfo* page = pageInfoForPage(index); ++index) {
        last = page;
        DocumentPosition* next = page->pageContinuationInfo().firstDocumentPosition();
        // Without a recorded start for a next page the search cannot go further, so this page
        // takes the rest of the text.
        if (page->lastPage || !next)
            return page;
        const int64_t start = next->GetGlyphOffset();
        if (offset < start || (offset == start && favourEarlier))
            return page;
    }
    return last;
}

// The pair -1, -1 stands for a position with no place on a page, the same answer the helper gives
// when no line matches.
GraphicsPoint DocumentInfo::pointFromDocumentPosition(
    const DocumentPosition& position, bool favourEarlier, bool bottomOfLine)
{
    CoreTextPageInfo* page = pageContainingDocumentPosition(position.GetGlyphOffset(), favourEarlier);
    if (!page)
        return { -1, -1 };
    return DocumentLayoutHelper::pointFromDocumentPosition(position, *page, favourStartOfLine, bottomOfLine);
}

double DocumentInfo::lineHeightAtDocumentPosition(const DocumentPosition& position, bool favourEarlier)
{
    CoreTextPageInfo* page = pageContainingDocumentPosition(position.GetGlyphOffset(), favourEarlier);
    return page ? DocumentLayoutHelper::lineHeightAtDocumentPosition(position, *page, favourStartOfLine) : 0;
}

// Gives null for a point that is not finite or a page without a laid-out line. These cases must be
// caught here, because documentOffsetFromPoint answers them with 0, which is also a real offset.
RefPtr<DocumentPosition> DocumentInfo::closestPositionFromPoint(GraphicsPoint point, const CoreTextPageInfo& page)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y)
        || !DocumentLayoutHelper::paragraphFrameFromPoint(point, page, true))
        return nullptr;
    // Starts from a copy of the caret, so the caller's document comes along and the caret itself
    // does not move.
    Ref<DocumentPosition> position = m_insertionPoint->Clone();
    bool startOfLine = false;
    DocumentLayoutHelper::updateDocumentPosition(*position, point, page, &startOfLine);
    return position;
}

void DocumentInfo::UpdateInsertionPointFromPoint(GraphicsPoint point, const CoreTextPageInfo& page)
{
    RefPtr<DocumentPosition> position = closestPositionFromPoint(point, page);
    if (!position)
        return;
    // A point at a line's start shows the caret there, not at the end of
    // the line before.
    bool startOfLine = false;
    // The hit test is repeated for its line-start flag, which closestPositionFromPoint does not
    // pass on.
    DocumentLayoutHelper::documentOffsetFromPoint(point, page, &startOfLine);
    // At offset 0 there is no line before, so the start is favoured whatever the hit test says.
    // The page preference is then the opposite of the line preference, so that a caret on a page
    // boundary takes the same side in both lookups.
    setFavoursStartOfLine(startOfLine || position->GetGlyphOffset() == 0);
    favourEarlierPage = !favourStartOfLine;
    setInsertionPoint(*position);
}

// Gathers the frames of all columns, tables included, into a fresh list. It is rebuilt at each
// call, and a lookup by position or point makes one such call.
std::vector<ParagraphFrame*> DocumentLayoutHelper::paragraphFramesOfPage(const CoreTextPageInfo& page)
{
    std::vector<ParagraphFrame*> frames;
    for (const Ref<ColumnInfo>& column : page.columnInfos())
        CollectFrames(*column, frames, 0, kMaxFrameDepth);
    return frames;
}

// Adds to the caller's list without clearing it. A maxDepth of 0 takes the column's own paragraphs
// and leaves out those inside tables.
void DocumentLayoutHelper::collectParagraphFrames(
    const ColumnInfo& column, std::vector<ParagraphFrame*>& out, uint32_t maxDepth)
{
    CollectFrames(column, out, 0, maxDepth);
}

// Finds the frame whose line holds the position, with favourStart choosing the side at a boundary.
// Null means that neither pass found a line on this page.
ParagraphFrame* DocumentLayoutHelper::paragraphFrameFromDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    const uint32_t offset = Offset(position);
    // With frames 0 to 20 and 20 to 35, offset 20 goes to the second when the start is favoured
    // and to the first otherwise. The last line of the first frame would also accept a favoured
    // 20, so the strict pass has to run before the loose one.
    const std::vector<ParagraphFrame*> frames = paragraphFramesOfPage(page);
    // The frame the offset starts (favoured start) or ends first; then the
    // end of a last line, which matches either way.
    for (ParagraphFrame* frame : frames) {
        if (!frame->textFrame())
            continue;
        const uint32_t start = Offset(frame->startPosition());
        const uint32_t end = Offset(frame->endPosition());
        const bool inside = favourStart ? start <= offset && offset < end : start < offset && offset <= end;
        if (inside && LineIndexInFrame(*frame, offset, favourStart) != kNotFound)
            return frame;
    }
    // Reached for example by a favoured 35 in a final frame of 20 to 35: it is not below the
    // frame's end, but the last line accepts its own end.
    for (ParagraphFrame* frame : frames)
        if (frame->textFrame() && LineIndexInFrame(*frame, offset, favourStart) != kNotFound)
            return frame;
    return nullptr;
}

// A frame that contains the point wins at once; otherwise the nearest one is returned if
// findClosest is set, and the first of equally near ones is kept. Frames returned here have a text
// frame and at least one placement.
ParagraphFrame* DocumentLayoutHelper::paragraphFrameFromPoint(
    GraphicsPoint point, const CoreTextPageInfo& page, bool findClosest)
{
    ParagraphFrame* closest = nullptr;
    double best = INFINITY;
    for (ParagraphFrame* frame : paragraphFramesOfPage(page)) {
        if (!frame->textFrame() || frame->lines.empty())
            continue;
        const GraphicsRect& r = frame->rect;
        // The right and bottom edges are left out, so a point on an edge shared by two frames
        // belongs to just one of them.
        if (point.x >= r.x && point.x < r.MaxX() && point.y >= r.y && point.y < r.MaxY())
            return frame;
        const double distance = DistanceToRect(point, r);
        if (findClosest && distance < best) {
            best = distance;
            closest = frame;
        }
    }
    return closest;
}

int64_t DocumentLayoutHelper::lineIndexAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    ParagraphFrame* frame = paragraphFrameFromDocumentPosition(position, page, favourStart);
    return frame ? LineIndexInFrame(*frame, Offset(position), favourStart) : kNotFound;
}

// The returned line's range counts from the frame's start. A caller that needs document offsets
// must ask for frameStart, which is written only when a line is found.
TextLine* DocumentLayoutHelper::lineAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart, uint32_t* frameStart)
{
    ParagraphFrame* frame = paragraphFrameFromDocumentPosition(position, page, favourStart);
    if (!frame)
        return nullptr;
    const int64_t index = LineIndexInFrame(*frame, Offset(position), favourStart);
    if (index == kNotFound)
        return nullptr;
    if (frameStart)
        *frameStart = Offset(frame->startPosition());
    return frame->textFrame()->lines()[static_cast<size_t>(index)].get();
}

GlyphRun* DocumentLayoutHelper::runAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    uint32_t start = 0;
    TextLine* line = lineAtDocumentPosition(position, page, favourStart, &start);
    if (!line)
        return nullptr;
    const uint32_t r = Offset(position) - start;
    GlyphRun* found = nullptr;
    // Both ends of a run count and the search goes on after a match, so at a boundary the later
    // run in the list wins: with runs 0 to 5 and 5 to 9, offset 5 gives the second.
    for (const Ref<GlyphRun>& run : line->glyphRuns())
        if (run->stringRange().location <= r && r <= run->stringRange().end())
            found = run.get();
    return found;
}

double DocumentLayoutHelper::glyphHeightAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    GlyphRun* run = runAtDocumentPosition(position, page, favourStart);
    if (!run)
        return 0;
    // This is the height of the run at the position, not of its line, so mixed sizes on one line
    // give different answers. No run gives 0.
    const TypographicBounds b = run->typographicBounds();
    return b.ascent + b.descent + b.leading;
}

double DocumentLayoutHelper::glyphDescentHeightAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    GlyphRun* run = runAtDocumentPosition(position, page, favourStart);
    return run ? run->typographicBounds().descent : 0;
}

double DocumentLayoutHelper::descentOfLineAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    TextLine* line = lineAtDocumentPosition(position, page, favourStart);
    return line ? line->typographicBounds().descent : 0;
}

double DocumentLayoutHelper::lineHeightAtDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart)
{
    ParagraphFrame* frame = paragraphFrameFromDocumentPosition(position, page, favourStart);
    const int64_t index = frame ? LineIndexInFrame(*frame, Offset(position), favourStart) : kNotFound;
    // A missing frame has already become kNotFound, so this one test also guards the dereference.
    return index == kNotFound ? 0 : lineHeightInFrame(*frame, static_cast<uint32_t>(index));
}

int64_t DocumentLayoutHelper::lineIndexInFrame(const ParagraphFrame& frame, uint32_t offset, bool favourStart)
{
    return LineIndexInFrame(frame, offset, favourStart);
}

// Prefers the space the line occupies on the page to the font's own measure, so spacing added by
// layout is included. It falls back to ascent, descent and leading when there is no placement or
// the band is empty.
double DocumentLayoutHelper::lineHeightInFrame(const ParagraphFrame& frame, uint32_t lineIndex)
{
    const TextFrame* text = frame.textFrame();
    if (!text || lineIndex >= text->lines().size())
        return 0;
    const TypographicBounds b = text->lines()[lineIndex]->typographicBounds();
    // The band the line took: from the previous line's bottom (the frame's
    // top for the first) to its own.
    if (lineIndex < frame.lines.size()) {
        // With the previous line at baseline 100 and descent 4, the top is 104; this line at
        // baseline 120 and descent 5 has its bottom at 125, a band of 21. An ascent plus descent
        // of 24 would win over that 21.
        const double bottom = frame.lines[lineIndex].baseline + b.descent;
        const double top
            = lineIndex == 0 ? frame.rect.y : frame.lines[lineIndex - 1].baseline + frame.lines[lineIndex - 1].descent;
        if (bottom > top)
            return std::max(bottom - top, b.ascent + b.descent);
    }
    return b.ascent + b.descent + b.leading;
}

// Takes the font measures of the last line without looking at placements, so it can differ from
// lineHeightInFrame for the same line. A null or empty frame gives 0.
double DocumentLayoutHelper::heightOfLastLineInFrame(const ParagraphFrame* frame)
{
    if (!frame || !frame->textFrame() || frame->textFrame()->lines().empty())
        return 0;
    const TypographicBounds b = frame->textFrame()->lines().back()->typographicBounds();
    return b.ascent + b.descent + b.leading;
}

GraphicsRect DocumentLayoutHelper::rectOfLineInFrame(const ParagraphFrame& frame, uint32_t lineIndex)
{
    const TextFrame* text = frame.textFrame();
    if (!text || lineIndex >= text->lines().size() || lineIndex >= frame.lines.size())
        return {};
    const ParagraphFrame::LinePlacement& placed = frame.lines[lineIndex];
    const double h = lineHeightInFrame(frame, lineIndex);
    // Measured upwards from the line's bottom: baseline 120, descent 5 and height 21 put the top
    // at 104. The width is that of the text, so a point to the right of a short line is outside
    // this rectangle.
    return { placed.x, placed.baseline + placed.descent - h, text->lines()[lineIndex]->typographicBounds().width, h };
}

// Gives the caret's place: x from the offset within the line and y from the line's top. Callers
// must check for -1, -1 before using the result.
GraphicsPoint DocumentLayoutHelper::pointFromDocumentPosition(
    const DocumentPosition& position, const CoreTextPageInfo& page, bool favourStart, bool bottomOfLine)
{
    ParagraphFrame* frame = paragraphFrameFromDocumentPosition(position, page, favourStart);
    if (!frame) {
        // A position may have a line on one side only. Offset 0 without the start favoured matches
        // none, since a line then excludes its own start, so the other side is tried. The flipped
        // value is kept for the index lookup below.
        favourStart = !favourStart;
        frame = paragraphFrameFromDocumentPosition(position, page, favourStart);
    }
    if (!frame)
        return { -1, -1 };
    const int64_t index = LineIndexInFrame(*frame, Offset(position), favourStart);
    if (index == kNotFound)
        return { -1, -1 };
    const uint32_t i = static_cast<uint32_t>(index);
    const TextLine& line = *frame->textFrame()->lines()[i];
    const GraphicsRect rect = rectOfLineInFrame(*frame, i);
    const uint32_t r = Offset(position) - Offset(frame->startPosition());
    GraphicsPoint point { rect.x + line.offsetForStringIndex(r), rect.y };
    if (bottomOfLine) {
        // The tallest run's ascent is added to the line's top, so with bottomOfLine set the point
        // lies that far down the line, not at its lower edge.
        double ascent = 0;
        for (const Ref<GlyphRun>& run : line.glyphRuns())
            ascent = std::max(ascent, run->typographicBounds().ascent);
        point.y += ascent;
    }
    return point;
}

// True when the offset is just past the paragraph's last glyph and the paragraph has an end
// marker. A paragraph at 30 with length 11 answers true for 41 and false for 40. A position
// without a paragraph also answers true.
bool DocumentLayoutHelper::RangeContainsParagraphEndMarker(int32_t offset, const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraph();
    if (!paragraph)
        return true;
    return offset >= 0 && static_cast<uint32_t>(offset) == paragraph->GetGlyphOffset() + paragraph->GetGlyphLength()
        && paragraph->HasEndMarker();
}

// Turns a point into a document offset in stages: the nearest frame, then a line in it, then an
// index in that line, then corrections around the paragraph mark. With nothing to hit it returns 0
// and leaves the flag false.
uint32_t DocumentLayoutHelper::documentOffsetFromPoint(
    GraphicsPoint point, const CoreTextPageInfo& page, bool* startOfLine)
{
    if (startOfLine)
        *startOfLine = false;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    ParagraphFrame* frame = paragraphFrameFromPoint(point, page, true);
    if (!frame)
        return 0;
    const TextFrame* text = frame->textFrame();
    const size_t count = std::min(text->lines().size(), frame->lines.size());
    if (!count)
        return 0;
    int64_t chosen = -1;
    // First pass: a line whose own text rectangle holds the point is taken without further tests.
    for (size_t i = 0; i < count && chosen < 0; ++i) {
        const GraphicsRect r = rectOfLineInFrame(*frame, static_cast<uint32_t>(i));
        if (point.x >= r.x && point.x < r.MaxX() && point.y >= r.y && point.y < r.MaxY())
            chosen = static_cast<int64_t>(i);
    }
    // Second pass, for points beside or between the text. It compares with the frame's drawing
    // rectangle, so the blank space after a short line still selects that line.
    int64_t candidate = -1;
    const GraphicsRect& D = frame->drawRect;
    for (size_t i = 0; i < count && chosen < 0; ++i) {
        const GraphicsRect r = rectOfLineInFrame(*frame, static_cast<uint32_t>(i));
        // Anything above the first line belongs to it.
        if (i == 0 && point.y < r.y) {
            chosen = 0;
            break;
        }
        if (point.y > r.y && point.y < r.MaxY()) {
            // Left of the drawing area the line is taken only if it begins at the area's edge,
            // within a tiny tolerance; an indented line is passed over.
            if (point.x < D.x && r.x <= D.x + 1e-6) {
                chosen = static_cast<int64_t>(i);
                break;
            }
            // To the right the match is only remembered, so a later line may still be chosen
            // outright. It is used if none is.
            if (point.x > D.MaxX())
                candidate = static_cast<int64_t>(i);
        }
        if (point.y >= r.y && point.y < r.MaxY() && point.x >= D.x && point.x <= D.MaxX()) {
            chosen = static_cast<int64_t>(i);
            break;
        }
    }
    // A point below all the lines, or in a gap that no test covers, ends on the last line.
    if (chosen < 0)
        chosen = candidate >= 0 ? candidate : static_cast<int64_t>(count) - 1;
    const TextLine& line = *text->lines()[static_cast<size_t>(chosen)];
    const TextRange range = line.stringRange();
    const uint32_t frameStart = Offset(frame->startPosition());
    // The line measures from its own left edge, so its placement is subtracted. The clamp keeps
    // the result within this line, end included.
    uint32_t index = line.stringIndexForPosition(point.x - frame->lines[static_cast<size_t>(chosen)].x);
    index = std::clamp(index, range.location, range.end());
    const Ref<DocumentPosition> start = PositionAt(*frame->startPosition(), frameStart);
    // An empty line (its mark alone) is tapped at its start; a break's line
    // keeps the side tapped.
    if (range.length == 1 && RangeContainsParagraphEndMarker(static_cast<int32_t>(frameStart + index), *start)) {
        const Ref<DocumentPosition> lineStart = PositionAt(*start, frameStart + range.location);
        if (!IsBreak(lineStart->GetParagraphObject()))
            index = range.location;
    }
    // Tested after the empty-line correction, so a tap on an empty line reports a line start as
    // well.
    if (index == range.location && startOfLine)
        *startOfLine = true;
    // Past the paragraph mark is already the next paragraph's start, so the index steps back in
    // front of the mark. With a paragraph from 30 to 41, a tap far to the right gives 40 instead
    // of 41. The last frame of a section is exempt.
    if (index == range.end() && index > 0 && !frame->isLastColumnFrameInSection()) {
        // The marker test needs a position inside this paragraph, and the offset itself may
        // resolve to the next one, so the glyph before it is used.
        const Ref<DocumentPosition> before = PositionAt(*start, frameStart + index - 1);
        if (RangeContainsParagraphEndMarker(static_cast<int32_t>(frameStart + index), *before))
            --index;
    }
    return frameStart + index;
}

void DocumentLayoutHelper::updateDocumentPosition(
    DocumentPosition& position, GraphicsPoint point, const CoreTextPageInfo& page, bool* startOfLine)
{
    const uint32_t offset = documentOffsetFromPoint(point, page, startOfLine);
    position.MoveTo(offset);
    // The level belongs to the old place until it is counted again, so this must follow the move.
    updateDocumentPositionTableLevel(position);
}

// Counts the tables around the paragraph: 0 in body text, 1 in a table, 2 in a table within a cell
// of another.
void DocumentLayoutHelper::updateDocumentPositionTableLevel(DocumentPosition& position)
{
    int32_t level = 0;
    for (BaseChildObject1* node = position.GetParagraph(); node; node = node->GetParent())
        if (node->GetKind() == NodeKind::Table)
            ++level;
    position.SetTableLevel(level);
}

bool DocumentLayoutHelper::isLineEmptyAtDocumentPosition(
    const DocumentPosition& position, DocumentInfo& info, bool favour)
{
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), false);
    TextLine* line = page ? lineAtDocumentPosition(position, *page, favour) : nullptr;
    // A line always has at least its paragraph mark to hold, so emptiness is judged by a length of
    // one and not zero.
    return line && line->stringRange().length == 1;
}

bool DocumentLayoutHelper::isAtEndOfLine(const DocumentPosition& position, DocumentInfo& info, bool favour)
{
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), false);
    uint32_t start = 0;
    TextLine* line = page ? lineAtDocumentPosition(position, *page, favour, &start) : nullptr;
    // Compares with the line's very end, its mark included. For a line from 30 to 41 with the mark
    // at 40 that is 41, whereas isPositionAtEndOfLine answers true at 40.
    return line && Offset(position) == start + line->stringRange().end();
}

// Finds the neighbouring line by stepping a point up or down until the hit test lands on another
// line. The position is moved by the probes, so it is an output as well as an input, even when
// null is returned.
TextLine* DocumentLayoutHelper::nextLineFromDocumentPosition(
    DocumentPosition& position, bool down, DocumentInfo& info, GraphicsPoint* lineOrigin, uint32_t* frameStart)
{
    bool favourStart = info.favourStartOfLine;
    if (Offset(position) == 0)
        favourStart = false;
    // Comes after the test for 0 so that it decides for an empty text, where both hold.
    if (Offset(position) >= info.textLength())
        favourStart = true;
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), info.favourEarlierPage);
    if (!page)
        return nullptr;
    GraphicsPoint start = pointFromDocumentPosition(position, *page, favourStart);
    if (start.x == -1 || start.y == -1) {
        favourStart = !favourStart;
        start = pointFromDocumentPosition(position, *page, favourStart);
    }
    double top = 0, height = 0;
    BandOf(*page, info, top, height);
    const double probeX = start.x;
    double probeY = start.y;
    // The height a probe must pass to count as a new line. Going down from a line at 100 with the
    // next at 118, probes at 102, 104 and so on still hit the first line; the one at 118 reports
    // 118 and ends the walk.
    double reference = start.y;
    uint32_t probes = 0;
    for (;;) {
        // Bounds the walk if no probe ever reports a new line. The count starts again on each
        // page.
        if (++probes > kMaxProbesPerPage)
            break;
        probeY += down ? kProbeStep : -kProbeStep;
        if (down && probeY > top + height) {
            // The last page keeps the position on its last line.
            CoreTextPageInfo* next = info.pageInfoForPage(page->pageIndex + 1);
            if (!next)
                break;
            // On a new page the reference restarts too, at 0 going down and at the band's bottom
            // going up, so the first line met there is accepted.
            page = next;
            probeY = top;
            reference = 0;
            probes = 0;
        } else if (!down && probeY < top) {
            CoreTextPageInfo* previous = page->pageIndex > 0 ? info.pageInfoForPage(page->pageIndex - 1) : nullptr;
            if (!previous) {
                // Going up from the first page ends without a line, which the caller turns into
                // offset 0.
                page = nullptr;
                break;
            }
            page = previous;
            probeY = reference = top + height;
            probes = 0;
        }
        const uint32_t offset = documentOffsetFromPoint({ probeX, probeY }, *page, nullptr);
        position.MoveTo(offset);
        const GraphicsPoint at = pointFromDocumentPosition(position, *page, true);
        // Going up also demands a y of at least 0, since the -1 that marks a position without a
        // place would otherwise pass as a higher line.
        if (down ? at.y > reference : (at.y >= 0 && at.y < reference))
            break;
    }
    if (!page)
        return nullptr;
    ParagraphFrame* frame = paragraphFrameFromDocumentPosition(position, *page, true);
    if (!frame)
        frame = paragraphFrameFromDocumentPosition(position, *page, false);
    // Records which side found the frame, so that the line index is looked up under the same rule.
    const bool favour = frame && paragraphFrameFromDocumentPosition(position, *page, true) == frame;
    const int64_t index = frame ? LineIndexInFrame(*frame, Offset(position), favour) : kNotFound;
    if (index == kNotFound)
        return nullptr;
    if (lineOrigin)
        *lineOrigin = { frame->lines[static_cast<size_t>(index)].x, frame->lines[static_cast<size_t>(index)].baseline };
    if (frameStart)
        *frameStart = Offset(frame->startPosition());
    return frame->textFrame()->lines()[static_cast<size_t>(index)].get();
}

// Moves to the neighbouring line, then to the index nearest x on it. With no line to go to, the
// position runs to the end of the text going down and to 0 going up.
void DocumentLayoutHelper::moveDocumentPositionByOneLine(
    DocumentPosition& position, double x, bool down, DocumentInfo& info)
{
    GraphicsPoint origin;
    uint32_t frameStart = 0;
    TextLine* line = nextLineFromDocumentPosition(position, down, info, &origin, &frameStart);
    if (!line) {
        if (down)
            position.MoveTo(info.textLength());
        else
            position.MoveTo(0);
        return;
    }
    const TextRange range = line->stringRange();
    // The x is a page coordinate, so the line's origin is taken off before the lookup. In a line
    // from 0 to 12, an x far to the right gives 12 and is brought back to 11.
    uint32_t index = std::clamp(line->stringIndexForPosition(x - origin.x), range.location, range.end());
    // The caret stays on the line, before its last character.
    if (index == range.end() && index > range.location)
        --index;
    position.MoveTo(frameStart + index);
}

// The sign gives the direction, and 0 lines leave the position alone. The same x is used for each
// step, so passing through a short line does not pull the caret inwards for the longer ones after
// it.
void DocumentLayoutHelper::moveDocumentPosition(DocumentPosition& position, int32_t lines, double x, DocumentInfo& info)
{
    const bool down = lines > 0;
    // Widened before the sign change, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const uint32_t count = lines < 0 ? static_cast<uint32_t>(-(int64_t)lines) : static_cast<uint32_t>(lines);
    for (uint32_t i = 0; i < count; ++i)
        moveDocumentPositionByOneLine(position, x, down, info);
}

// The favoured side decides which line a position on a line break belongs to. If no line is found,
// the position stays as it is.
void DocumentLayoutHelper::moveDocumentPositionToStartOfLine(DocumentPosition& position, DocumentInfo& info)
{
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), false);
    uint32_t start = 0;
    TextLine* line = page ? lineAtDocumentPosition(position, *page, info.favoursStartOfLine, &start) : nullptr;
    if (line)
        position.MoveTo(start + line->stringRange().location);
}

void DocumentLayoutHelper::moveDocumentPositionToEndOfLine(DocumentPosition& position, DocumentInfo& info)
{
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), false);
    uint32_t start = 0;
    TextLine* line = page ? lineAtDocumentPosition(position, *page, info.favoursStartOfLine, &start) : nullptr;
    if (!line)
        return;
    uint32_t end = start + line->stringRange().end();
    // Stops in front of a closing paragraph mark, character 13, so a line from 30 to 41 with its
    // mark at 40 ends at 40. A wrapped line has no mark and keeps its full end. The test for 0
    // guards the subtraction.
    if (end > 0) {
        BaseChildObject1* story = info.mainStory();
        if (story && story->GetCharacterAtOffset(end - 1) == 13)
            --end;
    }
    position.MoveTo(end);
}

// Moves a copy to the line's end and compares, so it shares that method's treatment of the
// paragraph mark and leaves the caller's position alone.
bool DocumentLayoutHelper::isPositionAtEndOfLine(const DocumentPosition& position, DocumentInfo& info)
{
    Ref<DocumentPosition> copy = position.Clone();
    moveDocumentPositionToEndOfLine(*copy, info);
    return Offset(*copy) == Offset(position);
}

} // namespace kelmo
