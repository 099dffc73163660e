// The marks drawn over and under the text: the selection across lines,
// paragraphs, cells and tables with its two handles, the coloured ranges,
// the outlined ranges (a chosen misspelling, marked text), the dashed red
// underline of misspelled words; and the search from the caret and the
// spelling entry points that change them.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsGradient.h"

#include <cmath>

namespace kelmo {

using namespace wp;

namespace {

// Partly transparent, so what lies beneath stays visible. Two fills over the same area would come
// out darker, so the drawing below takes care to fill a line either whole or in part, not both.
const GraphicsColor kPieceColour { 0.1, 0.5, 0.9, 0.3 };
const GraphicsColor kOutlineColour { 0.1, 0.5, 0.9, 0.5 };
const GraphicsColor kStemColour { 0.1, 0.3, 0.9, 1 };

// Null when the line has no paragraph or when the paragraph's parent is not a container; BoxOfLine
// then gives no box and nothing is drawn for that line.
DocumentObjectContainer* ContainerOfLine(const Line& line)
{
    return line.paragraph ? DynamicCast<DocumentObjectContainer>(line.paragraph->parent()) : nullptr;
}

// The line's left edge (aligned), top and width (a justified line's extras
// added from its start on).
struct LineBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// With widen set, the width includes the extra spacing of a justified line, which line.width alone
// leaves out. Callers that need the right edge pass true; drawSelectionForLineTo uses just the
// left edge, top and height, so it passes false.
std::optional<LineBox> BoxOfLine(Line& line, bool widen)
{
    DocumentObjectContainer* container = ContainerOfLine(line);
    if (!container)
        return std::nullopt;
    Paragraph& paragraph = *line.paragraph;
    // The edge is cut to a whole number before alignment, because adjustX moves an integer in
    // place: an offset of 10 plus a margin of 20.7 gives 30, and adjustX then shifts that 30.
    int32_t x = int32_t(std::trunc(container->XOffsetFromTopLevel() + paragraph.leftMarginScaled()));
    container->adjustX(x, line, paragraph.alignment);
    LayoutSize size { double(line.width), line.height };
    // Extras count for alignment 3 alone, and not on the paragraph's last line, which is left
    // unstretched. The range from 0 to characterCount takes in the extras of the whole line.
    if (widen && paragraph.alignment == 3 && &line != paragraph.lastLine() && line.hasExtraWidths())
        line.updateSize(size, 0, int64_t(line.characterCount()));
    return LineBox { double(x), container->YFromLine(&line), size.width, line.height };
}

bool InTable(const InsertionPoint& ip)
{
    return ip.paragraph && DynamicCast<TableCell>(ip.paragraph->parent());
}

// The line holding the end; at a break the earlier line when the end lies
// in the right half of its container.
Line* LineOfEnd(const InsertionPoint& ip)
{
    if (!ip.paragraph || !ip.block)
        return nullptr;
    auto* container = DynamicCast<DocumentObjectContainer>(ip.paragraph->parent());
    bool earlier = false;
    // The half width is a whole-number division: with an offset of 20 and a width of 301 the
    // middle is 20 + 150 = 170, so an end at x 171 picks the earlier line and one at 170 the
    // later.
    if (container)
        earlier = ip.pt.x > container->XOffsetFromTopLevel() + double(int64_t(container->width) / 2);
    return ip.paragraph->getLineFromBlock(ip.block, ip.uiBlockIndex, earlier);
}

} // namespace

void DocumentView::drawSelectionForEntireLine(Line& line, GraphicsContext& context)
{
    if (std::optional<LineBox> box = BoxOfLine(line, true)) {
        context.SetFillColor(kPieceColour);
        context.FillRect({ box->x, box->y, box->width, box->height });
    }
}

// Fills from the point to the line's right edge. With the line at x 30, 200 wide, and the point at
// 80, the width is 30 + 200 - 80 = 150.
void DocumentView::drawSelectionForLine(Line& line, const InsertionPoint& from, GraphicsContext& context)
{
    if (std::optional<LineBox> box = BoxOfLine(line, true)) {
        context.SetFillColor(kPieceColour);
        context.FillRect({ from.pt.x, box->y, box->x + box->width - from.pt.x, box->height });
    }
}

// The counterpart for the last line: from the line's left edge up to the point, so a point at the
// left edge gives a width of zero.
void DocumentView::drawSelectionForLineTo(Line& line, const InsertionPoint& to, GraphicsContext& context)
{
    if (std::optional<LineBox> box = BoxOfLine(line, false)) {
        context.SetFillColor(kPieceColour);
        context.FillRect({ box->x, box->y, to.pt.x - box->x, box->height });
    }
}

// Stands for any selection that takes in a table as one object, whatever cells its ends lie in.
// Nothing is drawn when the table's parent is not a container.
void DocumentView::drawSelectionForEntireTable(Table& table, GraphicsContext& context)
{
    auto* container = DynamicCast<DocumentObjectContainer>(table.parent());
    if (!container)
        return;
    // A container without a parent is the top level, where the fill starts 25 further down and is
    // 25 shorter, so its bottom stays on the table's. A table at y 100 with height 225 is filled
    // from 125 to 325.
    const double inset = container->parent() ? 0 : 25;
    const double x = std::trunc(container->XOffsetFromTopLevel() + table.leftMarginScaled() + inset - 2);
    context.SetFillColor(kPieceColour);
    context.FillRect({ x, table.YOffsetFromTopLevel() + inset, double(table.width), table.height() - inset });
}

// Needs two different lines with first before last. Were they the same line, the two part-line
// fills would overlap; drawSelectionForRange handles that case itself before it gets here.
void DocumentView::drawSelectionWithinParagraph(
    Paragraph& paragraph, Line& first, Line& last, const SelectionRange& range, GraphicsContext& context)
{
    drawSelectionForLine(first, range.ipstart, context);
    bool between = false;
    for (const Ref<Line>& line : paragraph.lines()) {
        if (line.get() == &last)
            break;
        if (between)
            drawSelectionForEntireLine(*line, context);
        // Set after the fill test, so the first line is not also filled whole; its part was drawn
        // before the loop.
        if (line.get() == &first)
            between = true;
    }
    drawSelectionForLineTo(last, range.ipend, context);
}

void DocumentView::drawSelectionForRange(const SelectionRange& range, bool handles, bool outline)
{
    drawSelectionForRange(range, handles, outline, kSelectionColour);
}

// Picks one of three ways to draw: a single rectangle when both ends share a line, a walk over
// sibling objects when the paragraphs differ, or the lines of one paragraph. Does nothing without
// a current context, or when either end is no longer live or has no line.
void DocumentView::drawSelectionForRange(const SelectionRange& range, bool handles, bool outline, uint32_t colour)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || !m_document || !livePoint(range.ipstart) || !livePoint(range.ipend))
        return;
    Line* startLine = LineOfEnd(range.ipstart);
    Line* endLine = LineOfEnd(range.ipend);
    if (!startLine || !endLine)
        return;
    // Saved after the early returns, so each save meets its RestoreState below.
    context->SaveState();
    const bool startInTable = InTable(range.ipstart), endInTable = InTable(range.ipend);
    Paragraph* startParagraph = range.ipstart.paragraph;
    Paragraph* endParagraph = range.ipend.paragraph;
    // The case that uses colour and outline; longer ranges are built from the piece helpers, which
    // fill with kPieceColour. The points' y is the top of the line, and ends at x 50 and 120 give
    // a rectangle 70 wide.
    if (startLine == endLine) {
        const GraphicsRect rect { range.ipstart.pt.x, range.ipstart.pt.y, range.ipend.pt.x - range.ipstart.pt.x,
            startLine->height };
        SetFillColorWithCOLORREF(*context, colour);
        context->FillRect(rect);
        if (outline) {
            context->SetStrokeColor(kOutlineColour);
            context->SetLineWidth(1);
            context->StrokeRect(rect);
        }
    } else if (startParagraph != endParagraph) {
        // The walk needs both ends as children of one container. Paragraphs with the same parent
        // are looked up there directly.
        auto* container = DynamicCast<DocumentObjectContainer>(startParagraph->parent());
        DocumentObject* first = container ? container->immediateChildDocumentObject(startParagraph) : nullptr;
        DocumentObject* last = container ? container->immediateChildDocumentObject(endParagraph) : nullptr;
        if (startParagraph->parent() != endParagraph->parent() || !first || !last) {
            // Cells of a table, or one end in a table: the top-level objects.
            container = m_document.get();
            // Two cells of one table both lead to that same table, so first equals last and the
            // table is filled as a whole. With one end outside, the walk runs from the table to
            // the other end's top-level object, or the reverse.
            first = DocumentObjectContainer::topLevelDocumentObject(startParagraph);
            last = DocumentObjectContainer::topLevelDocumentObject(endParagraph);
        }
        const int64_t from = first ? container->indexOfChildNearLast(first) : -1;
        const int64_t to = last ? container->indexOfChildNearLast(last) : -1;
        // The visible part of the document, in the view's own coordinates. Objects outside it are
        // not filled, which keeps a long selection cheap to draw.
        const double bandTop = contentOffset().y, bandBottom = bandTop + frame().height;
        // The objects above the visible band are passed over through the
        // container's band record (a child early, whose own test decides).
        int64_t begin = from;
        if (from >= 0) {
            const auto visible = int64_t(container->firstChildReaching(bandTop - container->YOffsetFromTopLevel()));
            // Kept between from and to. With from 2, to 40 and the first visible child 17, the
            // walk begins at 16; with the first visible child 1 it begins at 2, and with 45 it
            // begins at 40.
            begin = std::min(to, std::max(from, visible - 1));
        }
        auto* beginObject = begin >= 0 ? DynamicCast<DocumentObject>(container->objectAtIndex(begin)) : nullptr;
        // The running y has to start at the object the walk begins with, not at the first selected
        // one, since the objects passed over are never added to it.
        double y = beginObject ? beginObject->layoutY : first ? first->layoutY : 0;
        bool drawStart = !startInTable, drawEnd = !endInTable;
        for (int64_t i = begin; from >= 0 && i <= to; ++i) {
            auto* object = DynamicCast<DocumentObject>(container->objectAtIndex(i));
            if (!object)
                continue;
            // The height is used as it stands and only the margins are scaled: height 100, margins
            // 6 and 4 and a scale of 1.5 give 100 + 15 = 115.
            const double extent = object->height() + (object->topMargin + object->bottomMargin) * m_scaleFactor;
            if (y + extent < bandTop) {
                // An object above the band still has to move y on, or the later objects would be
                // tested at the wrong place.
                y += extent;
                continue;
            }
            // Objects follow one another downwards, so once one starts below the band the rest do
            // too.
            if (y > bandBottom)
                break;
            if (auto* paragraph = DynamicCast<Paragraph>(object)) {
                const bool isFirst = i == from, isLast = i == to;
                // False just for the paragraph holding the start. Its lines up to and including
                // startLine are passed over, and whole-line fills begin with the line after it.
                bool started = !isFirst || paragraph != startParagraph;
                for (const Ref<Line>& line : paragraph->lines()) {
                    // Stops before the end line, which is filled only up to the end point after
                    // the loop.
                    if (isLast && paragraph == endParagraph && line.get() == endLine)
                        break;
                    if (started)
                        drawSelectionForEntireLine(*line, *context);
                    if (!started && line.get() == startLine)
                        started = true;
                }
            } else if (auto* table = DynamicCast<Table>(object)) {
                drawSelectionForEntireTable(*table, *context);
                // The table's fill already covers the end inside it, so the part-line piece for
                // that end is dropped.
                if (i == from)
                    drawStart = false;
                if (i == to)
                    drawEnd = false;
            }
            y += extent;
        }
        // Drawn outside the loop, because the walk may begin after the object holding the start or
        // stop before the one holding the end.
        if (drawStart)
            drawSelectionForLine(*startLine, range.ipstart, *context);
        if (drawEnd)
            drawSelectionForLineTo(*endLine, range.ipend, *context);
    } else {
        drawSelectionWithinParagraph(*startParagraph, *startLine, *endLine, range, *context);
    }
    context->RestoreState();
    // The handles are placed from m_selectedRange, not from range, so handles should be true only
    // when the two are the same, as in drawSelection. A selected image block suppresses them.
    if (handles && !selectedImageBlock())
        drawSelectionHandles(!startInTable, !endInTable);
}

// Draws a stem along each chosen end with a round blob outside the text: above the line at the
// start, below it at the end. An end passed as false, as for one in a table cell, gets neither.
void DocumentView::drawSelectionHandles(bool start, bool end)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    const SelectionRange& range = m_selectedRange;
    if (!context || !range.ipstart.paragraph || !range.ipend.paragraph)
        return;
    context->SaveState();
    // Off for the upright stems to keep their edges sharp; turned on again below for the round
    // blobs.
    context->SetAntialias(false);
    context->SetStrokeColor(kStemColour);
    context->SetLineWidth(2);
    auto heightOf = [](const InsertionPoint& ip) {
        const Line* line = ip.block ? ip.paragraph->getLineFromBlock(ip.block, ip.uiBlockIndex) : nullptr;
        // An end without a block or a line takes the paragraph's default line height, so a stem is
        // drawn there as well.
        return line ? line->height : ip.paragraph->defaultLineHeight();
    };
    auto stem = [&](const InsertionPoint& ip, double h) {
        context->BeginPath();
        context->MoveTo(ip.pt.x, ip.pt.y);
        context->LineTo(ip.pt.x, ip.pt.y + h);
        context->StrokePath();
    };
    const double startHeight = heightOf(range.ipstart), endHeight = heightOf(range.ipend);
    if (start)
        stem(range.ipstart, startHeight);
    if (end)
        stem(range.ipend, endHeight);
    context->SetAntialias(true);
    // The blob has a radius of 6, so its centre lies 6 from the stem's tip. For a line at y 100
    // that is 20 high, the start blob is centred at 94 and touches 100, and the end blob is
    // centred at 126 and touches 120.
    if (start)
        drawSelectionHandleBlobAt({ range.ipstart.pt.x, range.ipstart.pt.y - 6 });
    if (end)
        drawSelectionHandleBlobAt({ range.ipend.pt.x, range.ipend.pt.y + endHeight + 6 });
    context->RestoreState();
}

// Paints from back to front around the centre: a faint shadow, a white disc, a smaller blue disc
// and a gradient core. A position that is not finite is dropped before it reaches the context.
void DocumentView::drawSelectionHandleBlobAt(GraphicsPoint at)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || !std::isfinite(at.x) || !std::isfinite(at.y))
        return;
    const double x = at.x, y = at.y;
    context->SaveState();
    context->SetFillColor(GraphicsColor { 0.2, 0.2, 0.2, 0.2 });
    // The shadow is as large as the white disc but 2 lower, so only its lower rim shows.
    context->FillEllipse({ x - 6, y - 4, 12, 12 });
    context->SetFillColor(GraphicsColor { 1, 1, 1, 1 });
    context->FillEllipse({ x - 6, y - 6, 12, 12 });
    context->SetFillColor(GraphicsColor { 0.2, 0.3, 0.8, 1 });
    // Radius 5 over the white radius 6 leaves a white ring 1 wide.
    context->FillEllipse({ x - 5, y - 5, 10, 10 });
    // Built on the first call and shared by all later ones.
    static const Ref<GraphicsGradient> gradient = GraphicsGradient::Create(
        { GraphicsColor { 0.18, 0.48, 0.91, 1 }, GraphicsColor { 0.05, 0.26, 0.62, 1 } }, { 0.7, 1.0 });
    context->BeginPath();
    context->AddEllipticalArc(x, y, 4, 4, 0, 2 * M_PI);
    context->ClosePath();
    // Limits the gradient to a circle of radius 4; the clip lasts until RestoreState.
    context->Clip();
    // The inner circle is a point at the top of the core, so the first, lighter colour gathers
    // there and the darker one lies towards the lower rim.
    context->DrawRadialGradient(*gradient, { x, y - 4 }, 0, { x, y }, 4, GraphicsGradientExtend {});
    context->RestoreState();
}

void DocumentView::drawSelection()
{
    if (m_selectedRange.selected)
        drawSelectionForRange(m_selectedRange, true, false);
}

// Drawn with an outline and without handles, as long as the flag set by
// handlePossibleSpellErrorTouched stays on.
void DocumentView::drawSpellSelection()
{
    if (m_spellErrorSelectionRange.selected)
        drawSelectionForRange(m_spellErrorSelectionRange, false, true);
}

// These ranges are drawn without looking at their selected flag: being in the list is enough.
void DocumentView::drawTextSelections()
{
    for (const SelectionRange& range : m_textSelections)
        drawSelectionForRange(range, false, false, kTextSelectionColour);
}

void DocumentView::drawMarkedTextOutline()
{
    if (!m_rangeOfMarkedText || m_rangeOfMarkedText->isEmpty())
        return;
    // The marked range's view points follow the text typed into it.
    SelectionRange range = *m_rangeOfMarkedText;
    // Works on a copy, so the stored range keeps its own points. If either end is no longer live,
    // nothing is outlined.
    for (InsertionPoint* end : { &range.ipstart, &range.ipend }) {
        if (!livePoint(*end))
            return;
        if (DocumentObjectContainer* c = containerOf(*end))
            c->updateInsertionPointPosition(*end);
    }
    drawSelectionForRange(range, false, true);
}

void DocumentView::drawSpellErrorForSelectionRange(const SelectionRange& range, GraphicsContext& context)
{
    Paragraph* paragraph = range.ipstart.paragraph;
    auto* container = paragraph ? DynamicCast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    // The line is found by height alone, because the ranges made in drawSpellErrorsForParagraph
    // carry no block to look it up by.
    Line* line = container ? container->lineFromY(range.ipstart.pt.y) : nullptr;
    if (!line)
        return;
    const double y = range.ipstart.pt.y + line->height;
    static const double dash[] = { 4, 4 };
    context.SetStrokeColor(GraphicsColor { 0.8, 0, 0, 1 });
    context.SetLineWidth(2);
    // Dashes of 4 with gaps of 4. The dash is not reset here; the caller's RestoreState does that.
    context.SetLineDash(0, dash, 2);
    context.BeginPath();
    context.MoveTo(range.ipstart.pt.x, y);
    context.LineTo(range.ipend.pt.x, y);
    context.StrokePath();
}

void DocumentView::drawSpellErrorsForParagraph(Paragraph& paragraph)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || paragraph.spellingErrors.empty())
        return;
    context->SaveState();
    for (const Paragraph::SpellingError& error : paragraph.spellingErrors) {
        // A temporary range with just the paragraph and the two stored points, which is all the
        // drawing needs. The points are used as stored, not worked out anew.
        SelectionRange range;
        range.ipstart.paragraph = &paragraph;
        range.ipend.paragraph = &paragraph;
        range.ipstart.pt = error.startPoint;
        range.ipend.pt = error.endPoint;
        drawSpellErrorForSelectionRange(range, *context);
    }
    context->RestoreState();
}

// Returns true when a match was found and selected. On empty text, a caret that is not live or no
// match, it returns false and leaves the selection and caret as they were.
bool DocumentView::searchForTextFromCurrentPosition(
    std::u16string_view text, bool forward, bool caseSensitive, bool wholeWord)
{
    if (!m_document || text.empty() || !livePoint(m_insertionPoint))
        return false;
    // A backward search starts at the selection's start, a forward one at
    // its end (where the caret stands after a match).
    InsertionPoint ip = forward || !m_selectedRange.selected ? m_insertionPoint : m_selectedRange.ipstart;
    // The search writes into copies, so a failed search cannot disturb the current selection.
    SelectionRange found = m_selectedRange;
    if (!m_document->searchText(text, forward, ip, found, caseSensitive, wholeWord))
        return false;
    selectionWillChange();
    m_selectedRange = found;
    m_insertionPoint = ip;
    // The match is set by its place in the text; the view points of both ends and the caret have
    // to be brought up to date before scrolling and drawing use them.
    for (InsertionPoint* end : { &m_selectedRange.ipstart, &m_selectedRange.ipend, &m_insertionPoint })
        if (DocumentObjectContainer* c = containerOf(*end))
            c->updateInsertionPointPosition(*end);
    selectionDidChange();
    scrollCaretIntoViewForce(true);
    // Set after the calls above, so the match ends up shown as selected whatever they do to the
    // flag.
    m_selectedRange.selected = true;
    setNeedsDisplay();
    return true;
}

void DocumentView::spellCheck()
{
    if (!m_document)
        return;
    m_document->spellCheck();
    setNeedsDisplay();
}

// The cheaper check, for the caret's paragraph alone, used after typing and after a replacement.
// Without a live caret it does nothing.
void DocumentView::spellCheckCurrentParagraph()
{
    if (!m_document || !livePoint(m_insertionPoint))
        return;
    if (DocumentObjectContainer* c = containerOf(m_insertionPoint)) {
        c->spellCheckParagraph(*m_insertionPoint.paragraph);
        setNeedsDisplay();
    }
}

void DocumentView::clearSpellingErrors()
{
    if (!m_document)
        return;
    m_document->clearSpellingErrors();
    setNeedsDisplay();
}

} // namespace kelmo
