// A container's vertical layout (its children's bands, top to bottom), the
// re-breaking of its children, and caret placement on its lines.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>
#include <cmath>

namespace kelmo::wp {

namespace {

// Truncation toward zero into 32 bits; NaN is 0.
int32_t TruncatedToInt(double value) noexcept
{
    // Has to be the first test: every comparison with NaN is false, so the negated check below
    // would otherwise turn NaN into INT32_MIN.
    if (value != value)
        return 0;
    // Both limits are tested before the cast, which is undefined for values that do not fit.
    // Within them the cast drops the fraction: 7.9 gives 7 and -7.9 gives -7.
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// For sums done in 64 bits: a result past either 32-bit limit stops at that limit instead of
// wrapping to the other sign.
int32_t SaturatedSum(int64_t value) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

struct ChildBand {
    double top, height, bottom;
};

ChildBand BandOf(DocumentObject& child, double scale)
{
    // Only the margins are multiplied by the scale; height() is taken as the child reports it.
    return { child.topMargin * scale, child.height(), child.bottomMargin * scale };
}

} // namespace

// Adds up the children's bands but leaves out the bottom margin of the last entry. Two children
// with top 10, height 100 and bottom 5 at scale 1 give 10 + 100 + 5 + 10 + 100 = 225. The band
// record would give 230, as it counts every bottom margin.
double DocumentObjectContainer::contentHeight()
{
    const double s = GetViewScaleFactor();
    double sum = 0;
    const size_t count = objectCount();
#ifdef KELMO_TREE_PROBE
    LayoutWalkProbe::s_children += count;
#endif
    for (size_t i = 0; i < count; ++i) {
        auto* child = DynamicCast<DocumentObject>(objects()[i].get());
        if (!child)
            continue;
        ChildBand band = BandOf(*child, s);
        sum += band.top + band.height;
        if (i + 1 < count)
            sum += band.bottom;
    }
    return sum;
}

double DocumentObjectContainer::height()
{
    const double s = GetViewScaleFactor();
    // Margins and content are truncated separately and then added, so 10.6 and 100.6 give 110 and
    // not 111. The sum is done in 64 bits, as two 32-bit values can overflow together.
    return static_cast<double>(
        static_cast<int64_t>(TruncatedToInt(topMargin * s + bottomMargin * s)) + TruncatedToInt(contentHeight()));
}

DocumentObjectContainer::DeferredLayout::DeferredLayout(DocumentObjectContainer& container) : m_container(container)
{
    // Guards can nest: the counter lets only the outermost one do the work at either end.
    if (m_container->m_layoutDeferred++ == 0) {
        // The record the run reads from, whole.
        m_container->bands();
        m_container->m_layoutPending = false;
    }
}

DocumentObjectContainer::DeferredLayout::~DeferredLayout()
{
    // The count drops before the layout call, which would otherwise see itself deferred and return
    // at once. The outermost guard lays out whether or not a request came in meanwhile.
    if (--m_container->m_layoutDeferred == 0) {
        m_container->m_layoutPending = false;
        m_container->layoutDocumentObjects();
    }
}

// Walks the children once from top to bottom, giving each its layoutY and filling the band record
// that the lookups by y and by child use. Children need their current line breaks first, since
// their heights go into every position below them.
void DocumentObjectContainer::layoutDocumentObjects()
{
    if (m_layoutDeferred > 0) {
        // Only notes the request; the positions stay as they are until the outermost guard ends.
        m_layoutPending = true;
        return;
    }
    const double s = GetViewScaleFactor();
    // The record is filled in the same pass: each child measured once.
    resetBands(s);
    const size_t count = objectCount();
    // Starts at the container's own offset, so layoutY is measured from the top level. With an
    // offset of 50, a child with top 10, height 100 and bottom 5 lies at 60 and the next band
    // starts at 165.
    double y = YOffsetFromTopLevel();
    for (size_t i = 0; i < count; ++i) {
        auto* child = DynamicCast<DocumentObject>(objects()[i].get());
        if (!child) {
            // An entry that takes no space still needs its slot, because the record is indexed
            // like the child list and filled without gaps.
            extendBands(i, nullptr, s);
            continue;
        }
        y += child->topMargin * s;
        child->layoutY = y;
        const double h = child->height();
        // Passes on the height just measured, which saves extendBands from asking the child again.
        extendBands(i, &h, s);
        y += h;
        // A table's cells are laid out only after the table has its own layoutY.
        if (auto* table = DynamicCast<Table>(child))
            table->layoutDocumentObjectContainers();
        y += child->bottomMargin * s;
    }
}

// Empties the record and stamps it with the epoch and scale it will hold for. Entries from valid
// onward are leftovers and must not be read. before has one slot more than there are children:
// before[i] is where band i starts, and the last slot is the total.
void DocumentObjectContainer::resetBands(double scale)
{
    const size_t count = objectCount();
    m_bands.before.resize(count + 1);
    m_bands.reach.resize(count);
    m_bands.end.resize(count);
    m_bands.before[0] = 0;
    m_bands.valid = 0;
    m_bands.epoch = LayoutEpoch();
    m_bands.scale = scale;
}

// index has to equal m_bands.valid, since the new entry builds on the one before it. A null height
// means the child is measured here.
void DocumentObjectContainer::extendBands(size_t index, const double* height, double scale)
{
#ifdef KELMO_TREE_PROBE
    ++LayoutWalkProbe::s_children;
#endif
    double sum = m_bands.before[index];
    // Minus infinity loses to any real value in the max below, so the first child needs no special
    // case.
    double reach = index > 0 ? m_bands.reach[index - 1] : -HUGE_VAL;
    double end = index > 0 ? m_bands.end[index - 1] : -HUGE_VAL;
    if (auto* child = DynamicCast<DocumentObject>(objects()[index].get())) {
        ChildBand band { child->topMargin * scale, height ? *height : child->height(), child->bottomMargin * scale };
        reach = std::max(reach, sum + band.height);
        sum += band.top + band.height + band.bottom;
        // Kept as a running maximum, like reach, so both lists never decrease and can be searched
        // by halving. If one band ends at 100 and the next, pulled up by a negative margin, ends
        // at 70, its entry stays 100.
        end = std::max(end, sum);
    }
    m_bands.reach[index] = reach;
    m_bands.end[index] = end;
    m_bands.before[index + 1] = sum;
    m_bands.valid = index + 1;
}

// Makes sure the first count children are measured, resuming where the last call stopped. Calling
// it with 0 measures nothing but still drops an outdated record.
void DocumentObjectContainer::bandsThrough(size_t count)
{
    const double s = GetViewScaleFactor();
    // While the layout is deferred, the record stands until the child list
    // or the scale changes.
    const bool stale = m_layoutDeferred == 0 && m_bands.epoch != LayoutEpoch();
    // The size is compared too, so a child list that grew or shrank resets the record even while
    // the layout is deferred.
    if (stale || m_bands.scale != s || m_bands.before.size() != objectCount() + 1)
        resetBands(s);
    count = std::min(count, objectCount());
    while (m_bands.valid < count)
        extendBands(m_bands.valid, nullptr, s);
}

// The reference is to the member itself, so a later reset or extension changes what the caller
// sees.
const DocumentObjectContainer::Bands& DocumentObjectContainer::bands()
{
    bandsThrough(objectCount());
    return m_bands;
}

double DocumentObjectContainer::bandTop(size_t index)
{
    // An index equal to the count is allowed and gives the bottom of all bands, including the last
    // bottom margin.
    index = std::min(index, objectCount());
    bandsThrough(index);
    return m_bands.before[index];
}

size_t DocumentObjectContainer::firstChildReaching(double y)
{
    // Measured only as far as the answer: a change far down costs no walk
    // of the rest.
    bandsThrough(0);
    // The test for valid == 0 comes before the look at the previous entry, which does not exist
    // yet at that point.
    while (m_bands.valid < objectCount() && (m_bands.valid == 0 || m_bands.reach[m_bands.valid - 1] < y))
        bandsThrough(m_bands.valid + 1);
    auto first = m_bands.reach.begin();
    // Only the measured part is searched. With reaches of 100, 215 and 330, a y of 215 gives child
    // 1; when no child reaches y the result is the child count.
    return static_cast<size_t>(std::lower_bound(first, first + std::ptrdiff_t(m_bands.valid), y) - first);
}

// Tries the cheap places first and the full search last. Each candidate is compared with the
// target itself, so an outdated hint costs time but cannot give a wrong index.
int64_t DocumentObjectContainer::indexOfChildNearLast(const DocumentObject* target)
{
    // Lookups come line after line, paragraph after paragraph: the last
    // child found and its neighbours first, then the whole list.
    const size_t count = objectCount();
    // With a hint of 0 the last probe wraps round to a huge unsigned value, which the check
    // against count rejects.
    for (size_t probe : { m_indexHint, m_indexHint + 1, m_indexHint - 1 }) {
        if (probe < count && objects()[probe].get() == target) {
            m_indexHint = probe;
            return static_cast<int64_t>(probe);
        }
    }
    // Then where its laid-out top says, while the record is whole and
    // current (a child laid out before a change may be elsewhere: checked).
    // (A deferred layout keeps the record and the tops as they stood.)
    const bool current = m_bands.epoch == LayoutEpoch() || m_layoutDeferred > 0;
    if (target && m_bands.valid == count && current && m_bands.scale == GetViewScaleFactor()) {
        // layoutY counts from the top level and the record from the container's top, so the offset
        // is taken off before the search.
        const double d = target->layoutY - YOffsetFromTopLevel();
        auto first = m_bands.end.begin();
        const auto at = static_cast<size_t>(std::upper_bound(first, m_bands.end.end(), d) - first);
        // Looks from two entries before the expected place to two after it: for at = 5 that is 3
        // to 7. The test at > 2 keeps the subtraction from going below zero.
        for (size_t probe = at > 2 ? at - 2 : 0; probe < std::min(count, at + 3); ++probe) {
            if (objects()[probe].get() == target) {
                m_indexHint = probe;
                return static_cast<int64_t>(probe);
            }
        }
    }
    const int64_t index = indexOfObject(target);
    // A target that is not a child gives a negative index and leaves the hint as it was.
    if (index >= 0)
        m_indexHint = static_cast<size_t>(index);
    return index;
}

double DocumentObjectContainer::YFromDocumentObject(const DocumentObject* target)
{
    const double y = YOffsetFromTopLevel();
    const int64_t index = indexOfChildNearLast(target);
    // A target that is not a child gets the container's own top.
    if (index < 0)
        return y;
    // This is the top of the band, above the child's top margin; YFromLine and lineFromY account
    // for the margin themselves.
    return y + bandTop(static_cast<size_t>(index));
}

DocumentObject* DocumentObjectContainer::documentObjectFromY(double y)
{
    const double d = y - YOffsetFromTopLevel();
    bandsThrough(0);
    // Measures only until a band ends below d. The loop runs to the last child when d lies under
    // all of them, and the method then returns null.
    while (m_bands.valid < objectCount() && (m_bands.valid == 0 || !(m_bands.end[m_bands.valid - 1] > d)))
        bandsThrough(m_bands.valid + 1);
    // The first child whose band ends below d (a boundary belongs to the
    // lower child).
    auto first = m_bands.end.begin();
    // With ends at 115 and 230, d = 114 gives child 0, d = 115 gives child 1 and d = 230 gives
    // none. A d above the container gives the first child.
    auto at = std::upper_bound(first, first + std::ptrdiff_t(m_bands.valid), d);
    for (size_t i = static_cast<size_t>(at - first); i < objectCount(); ++i) {
        if (auto* child = DynamicCast<DocumentObject>(objects()[i].get()))
            return child;
    }
    return nullptr;
}

DocumentObjectContainer* DocumentObjectContainer::documentObjectContainerFromPoint(LayoutPoint point)
{
    // Over a table the table answers: none right of a row or below it.
    if (auto* table = DynamicCast<Table>(documentObjectFromY(point.y)))
        return table->documentObjectContainerFromPoint(point);
    return this;
}

double DocumentObjectContainer::YFromLine(const Line* line)
{
    Paragraph* p = line ? line->paragraph : nullptr;
    if (!p)
        return 0;
    // Only the line's offset within its paragraph is truncated; the paragraph's top keeps its
    // fraction. A band at 100.5, a margin of 10 and an offset of 20.7 give 130.5.
    return YFromDocumentObject(p) + p->topMargin * GetViewScaleFactor() + std::trunc(p->YFromLine(line));
}

Line* DocumentObjectContainer::lineFromY(double y)
{
    // Over a table, or below the last child, there is no line; updateInsertionPoint then falls
    // back on lastLine().
    auto* p = DynamicCast<Paragraph>(documentObjectFromY(y));
    if (!p)
        return nullptr;
    // Lines' tops are truncated (YFromLine): found over the same tops, a
    // line's own top gives the line.
    return p->lineFromTruncatedY(y - YFromDocumentObject(p) - p->topMargin * GetViewScaleFactor());
}

// Null when the first child is a table: unlike lastLine(), this does not go into cells.
Line* DocumentObjectContainer::firstLine() const noexcept
{
    auto* p = DynamicCast<Paragraph>(firstDocumentObject());
    return p ? p->firstLine() : nullptr;
}

Line* DocumentObjectContainer::lastLine() const noexcept
{
    DocumentObject* last = lastDocumentObject();
    if (auto* p = DynamicCast<Paragraph>(last))
        return p->lastLine();
    if (auto* table = DynamicCast<Table>(last)) {
        TableCell* cell = table->bottomRightCell();
        return cell ? cell->lastLine() : nullptr;
    }
    return nullptr;
}

// Sets widths only and leaves the paragraphs' lines as they were broken; a table also works out
// its columns again from its new width.
void DocumentObjectContainer::fitContentToWidth()
{
    for (const Ref<BaseChildObject>& node : objects()) {
        if (auto* table = DynamicCast<Table>(node.get())) {
            table->width = width;
            table->updateColumnWidths();
        } else {
            node->width = width;
        }
    }
}

void DocumentObjectContainer::recalculateLines()
{
    recalculateLines(LayoutRect { 0, 0, static_cast<double>(width), 0 });
}

void DocumentObjectContainer::recalculateLines(const LayoutRect& rect, bool)
{
    for (const Ref<BaseChildObject>& node : objects()) {
        if (auto* child = DynamicCast<DocumentObject>(node.get())) {
            // The children report here whether their line count changed; the answer is dropped,
            // because the whole container is laid out afterwards in any case.
            bool scratch = false;
            child->recalculateLines(rect, &scratch, 0);
        }
    }
    layoutDocumentObjects();
}

void DocumentObjectContainer::recalculateLines(
    const LayoutRect& rect, const InsertionPoint& ip, bool* lineCountChanged, bool allLines)
{
    Paragraph* p = ip.paragraph;
    if (p) {
        // Uses the caret's stored point, so ip.pt has to match the lines as they stand before this
        // call. Taking off the first line's y makes it relative to the paragraph.
        Line* line = p->lineFromTruncatedY(ip.pt.y - YFromLine(p->firstLine()));
        int32_t fromLine = 0;
        if (!allLines && line)
            fromLine = static_cast<int32_t>(p->indexOfLine(line)) - 1;
        p->recalculateLines(rect, lineCountChanged, fromLine);
    }
    // A changed paragraph height moves all that lies below it, so the container is laid out after
    // the re-breaking.
    layoutDocumentObjects();
}

void DocumentObjectContainer::resizeLines(const LayoutRect&)
{
    for (const Ref<BaseChildObject>& node : objects()) {
        if (auto* child = DynamicCast<DocumentObject>(node.get()))
            child->resizeLines();
    }
    layoutDocumentObjects();
}

// ---- Caret placement ----

int32_t DocumentObjectContainer::widthBetweenStart(int32_t start, int32_t end, Block& block, const Line& line)
{
    double measured = 0;
    // Negative indexes measure as 0, since the casts below would turn them into huge unsigned
    // values. Blocks that are neither text nor images measure 0 too.
    if (start >= 0 && end >= 0) {
        if (auto* text = DynamicCast<TextBlock>(&block))
            measured = text->widthBetweenStart(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
        else if (auto* image = DynamicCast<ImageBlock>(&block))
            measured = image->widthBetweenStart(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
    }
    int64_t w = TruncatedToInt(measured);
    Paragraph* p = line.paragraph;
    // Alignment 3 adds the extra width stored per character of the line, but not on the
    // paragraph's last line.
    if (p && p->alignment == 3 && &line != p->lastLine() && line.hasExtraWidths()) {
        // Extra widths are indexed from the line's start, while start and end count from the
        // block's. If the line begins at character 5 of its first block, 7 to 9 become 2 to 4; in
        // a block starting 6 characters into the line, 1 to 3 become 7 to 9.
        const auto c = static_cast<int64_t>(line.indexOfBlockStart(&block));
        const int64_t off = c == 0 ? line.uiStartIndexWithinBlock : 0;
        w += line.extraWidthBetweenStart(c + start - off, c + end - off);
    }
    return SaturatedSum(w);
}

// For blocks that lie entirely on one line. A block split over lines has to go through
// widthBetweenStart, as the full width would count characters of other lines.
int32_t DocumentObjectContainer::getBlockWidth(Block& block, const Line& line)
{
    int64_t w = 0;
    if (DynamicCast<TextBlock>(&block))
        w = block.width;
    else if (auto* image = DynamicCast<ImageBlock>(&block))
        w = TruncatedToInt(image->GetDisplayWidth());
    Paragraph* p = line.paragraph;
    if (p && p->alignment == 3 && &line != p->lastLine() && line.hasExtraWidths()) {
        const auto c = static_cast<int64_t>(line.indexOfBlockStart(&block));
        w += line.extraWidthBetweenStart(c, c + block.blockLength());
    }
    return SaturatedSum(w);
}

double DocumentObjectContainer::XOfBlock(const Block& target, const Line& line)
{
    Paragraph* p = line.paragraph;
    if (!p)
        return 0;
    double x = p->XOffsetFromTopLevel();
    // A target that is not in the paragraph gives a negative index, so the loop does not run and x
    // is the paragraph's left edge.
    const int64_t stop = p->indexOfObject(&target);
    for (int64_t i = static_cast<int64_t>(line.indexOfStartBlock); i < stop; ++i) {
        auto* block = DynamicCast<Block>(p->objectAtIndex(i));
        if (!block)
            continue;
        if (block == line.startBlock) {
            // The line begins inside this block, so only the rest of it counts: for a block of 10
            // characters entered at 4, the width from 4 to 10.
            if (line.uiStartIndexWithinBlock > 0) {
                if (block != line.endBlock)
                    x += widthBetweenStart(static_cast<int32_t>(line.uiStartIndexWithinBlock),
                        static_cast<int32_t>(block->blockLength()), *block, line);
                continue;
            }
        }
        x += getBlockWidth(*block, line);
    }
    return x;
}

LayoutPoint DocumentObjectContainer::pointOfBlock(Block& block)
{
    auto* p = DynamicCast<Paragraph>(block.parent());
    // Uses the line that holds the block's first character. A block outside a paragraph, or one
    // without a line, gives the zero point.
    Line* line = p ? p->getLineFromBlock(&block, 0) : nullptr;
    if (!line)
        return {};
    return { XOfBlock(block, *line), YFromLine(line) };
}

void DocumentObjectContainer::adjustX(int32_t& x, const Line& line, int32_t alignment)
{
    const int64_t m = line.paragraph ? line.paragraph->leftMarginScaled() : 0;
    // The space left beside the line: a width of 600, a margin of 30 and a line of 400 leave 170.
    // Alignment 2 shifts x by all of it, alignment 1 by half, 85.
    const int64_t free = static_cast<int64_t>(width) - m - line.width;
    if (alignment == 2)
        x = SaturatedSum(x + free);
    else if (alignment == 1)
        x = SaturatedSum(x + free / 2);
}

// Takes off exactly what adjustX adds, with the same integer halving, so that a trip there and
// back returns the same x unless a limit was hit. Keep the two in step.
void DocumentObjectContainer::unAdjustX(int32_t& x, const Line& line, int32_t alignment)
{
    const int64_t m = line.paragraph ? line.paragraph->leftMarginScaled() : 0;
    const int64_t free = static_cast<int64_t>(width) - m - line.width;
    if (alignment == 2)
        x = SaturatedSum(x - free);
    else if (alignment == 1)
        x = SaturatedSum(x - free / 2);
}

// Places the caret on a given line in two steps: first the block under x, then the character
// boundary nearest to x in it. x must come without the alignment shift, which is added again only
// to the resulting point.
void DocumentObjectContainer::insertionPoint(InsertionPoint& ip, const Line& line, double x)
{
    Paragraph* p = line.paragraph;
    if (!p || !line.startBlock || !line.endBlock)
        return;
    const auto s = static_cast<int64_t>(line.indexOfStartBlock);
    const auto e = static_cast<int64_t>(line.indexOfEndBlock);
    const int64_t bx = TruncatedToInt(p->XOffsetFromTopLevel());
    int64_t running = bx;
    Block* chosen = nullptr;
    int64_t chosenStart = bx;
    uint32_t first = 0, last = 0;
    for (int64_t i = s; i <= e; ++i) {
        auto* block = DynamicCast<Block>(p->objectAtIndex(i));
        if (!block)
            continue;
        const int64_t blockStart = running;
        const uint32_t len = block->blockLength();
        uint32_t from = 0, to = len;
        if (i == s && i == e) {
            from = line.uiStartIndexWithinBlock;
            to = line.uiEndIndexWithinBlock;
        } else if (i == s) {
            from = line.uiStartIndexWithinBlock;
        } else if (i == e) {
            to = line.uiEndIndexWithinBlock;
        }
        // The line's indexes are brought within the block's length. from goes first, because
        // std::clamp needs its lower limit not to exceed the upper one.
        from = std::min(from, len);
        to = std::clamp(to, from, len);
        if (i != s && i != e)
            running += getBlockWidth(*block, line);
        else
            running += widthBetweenStart(static_cast<int32_t>(from), static_cast<int32_t>(to), *block, line);
        chosen = block;
        chosenStart = blockStart;
        first = from;
        last = to;
        // An x beyond the last block never gets here, which leaves that block chosen and the caret
        // at or near its end.
        if (x < static_cast<double>(running))
            break;
    }
    if (!chosen)
        return;
    ip.block = chosen;
    const int64_t b0 = chosenStart;
    uint32_t k = first;
    double caret = static_cast<double>(b0);
    int64_t w = 0;
    // Half the first character's width: the caret moves past a character only when x lies beyond
    // its middle.
    double half = static_cast<double>(
        widthBetweenStart(static_cast<int32_t>(first), static_cast<int32_t>(first) + 1, *chosen, line) / 2);
    auto* text = DynamicCast<TextBlock>(chosen);
    auto* image = DynamicCast<ImageBlock>(chosen);
    std::u16string_view units = text ? text->view() : std::u16string_view();
    // Moves on one character at a time. With characters 10 wide and x = 17, the tests 0 < 12 and
    // 10 < 12 pass and 20 < 12 fails, so the caret ends at index 2, x = 20. With x = 14 it stops
    // at index 1.
    for (uint32_t j = first + 1; j <= last && static_cast<double>(w + b0) < x - half; ++j) {
        // No caret between the two halves of a surrogate pair.
        if (j < units.size() && (units[j] & 0xFC00) == 0xDC00 && (units[j - 1] & 0xFC00) == 0xD800)
            continue;
        k = j;
        w = widthBetweenStart(static_cast<int32_t>(first), static_cast<int32_t>(j), *chosen, line);
        caret = static_cast<double>(b0 + w);
        const double own
            = text ? text->widthBetweenStart(first, j + 1) : (image ? image->widthBetweenStart(first, j + 1) : 0);
        half = (own - static_cast<double>(w)) / 2;
    }
    ip.uiBlockIndex = k;
    // Until here all widths count from the paragraph's left edge; the alignment shift goes on
    // last.
    int32_t caretX = TruncatedToInt(caret);
    adjustX(caretX, line, p->alignment);
    ip.pt = { static_cast<double>(caretX), YFromLine(&line) };
    ip.paragraph = p;
}

void DocumentObjectContainer::updateInsertionPoint(InsertionPoint& ip, LayoutPoint point)
{
    Line* line = lineFromY(point.y);
    // No line at this y means the point is below the content or over a table, so the container's
    // last line is used.
    if (!line)
        line = lastLine();
    if (!line || !line->paragraph)
        return;
    Paragraph* p = line->paragraph;
    int32_t x = TruncatedToInt(point.x);
    // A blank line has no characters to measure against, so x is set to the paragraph's left
    // margin.
    if (line->isBlankLine())
        x = p->leftMarginScaled();
    // Below the line the caret goes to its end: past any x on it, as the
    // line's width (its words' widths truncated) can fall short of it.
    if (point.y - YFromLine(line) > line->height)
        x = INT32_MAX / 2;
    // insertionPoint adds up widths from the unshifted left edge, so the shift has to come off x
    // first.
    unAdjustX(x, *line, p->alignment);
    insertionPoint(ip, *line, x);
}

// Recomputes only ip.pt from the block and offset, which stay as they are. A caret without a
// paragraph or block is left untouched.
void DocumentObjectContainer::updateInsertionPointPosition(InsertionPoint& ip)
{
    Paragraph* p = ip.paragraph;
    if (!p || !ip.block)
        return;
    if (Line* line = p->getLineFromBlock(ip.block, ip.uiBlockIndex)) {
        // Characters before the line's start belong to an earlier line and must not add width: if
        // the line begins at 12 and the caret is at 15, only 12 to 15 are measured.
        const uint32_t off = ip.block == line->startBlock ? line->uiStartIndexWithinBlock : 0;
        double x = XOfBlock(*ip.block, *line)
            + widthBetweenStart(static_cast<int32_t>(off), static_cast<int32_t>(ip.uiBlockIndex), *ip.block, *line);
        // The line found can begin after the caret's block, when the caret stands at that block's
        // very end; it then belongs at the line's left edge.
        if (p->indexOfObject(ip.block) < static_cast<int64_t>(line->indexOfStartBlock))
            x = p->XOffsetFromTopLevel();
        int32_t caretX = TruncatedToInt(x);
        adjustX(caretX, *line, p->alignment);
        ip.pt = { static_cast<double>(caretX), YFromLine(line) };
        return;
    }
    // When no line holds the caret and the last one ends with a hard break, it is placed at that
    // line's left edge. In any other case the old point stays.
    if (Line* last = p->lastLine(); last && last->endsWithHardBreak) {
        int32_t caretX = TruncatedToInt(p->XOffsetFromTopLevel());
        adjustX(caretX, *last, p->alignment);
        ip.pt = { static_cast<double>(caretX), YFromLine(last) };
    }
}

// True when first comes strictly before second, so equal points give false. Without a paragraph on
// both sides the answer is false as well.
bool DocumentObjectContainer::insertionPoint1(const InsertionPoint& first, const InsertionPoint& second)
{
    if (!first.paragraph || !second.paragraph)
        return false;
    if (first.paragraph != second.paragraph) {
        DocumentObject* t1 = topLevelDocumentObject(first.paragraph);
        DocumentObject* t2 = topLevelDocumentObject(second.paragraph);
        if (!t1)
            t1 = immediateChildDocumentObject(first.paragraph);
        if (!t2)
            t2 = immediateChildDocumentObject(second.paragraph);
        if (t1 && t1 == t2) {
            // Both points are in the same table, so their order depends on the cells and the table
            // decides.
            if (auto* table = DynamicCast<Table>(t1))
                return table->insertionPoint1(first, second);
            return false;
        }
        return indexOfObject(t1) < indexOfObject(t2);
    }
    // Within one paragraph the blocks are compared first, and the offsets only when both points
    // are in the same block.
    const int64_t a = first.paragraph->indexOfObject(first.block);
    const int64_t b = second.paragraph->indexOfObject(second.block);
    if (a != b)
        return a < b;
    return first.uiBlockIndex < second.uiBlockIndex;
}

// Goes into a table when that is the first child; an empty container leaves the caret as it was.
void DocumentObjectContainer::moveInsertionPointToStart(InsertionPoint& ip)
{
    DocumentObject* child = firstDocumentObject();
    if (auto* p = DynamicCast<Paragraph>(child))
        p->moveInsertionPointToStart(ip);
    else if (auto* table = DynamicCast<Table>(child))
        table->moveInsertionPointToStart(ip);
}

void DocumentObjectContainer::moveInsertionPointToEnd(InsertionPoint& ip)
{
    DocumentObject* child = lastDocumentObject();
    if (auto* p = DynamicCast<Paragraph>(child))
        p->moveInsertionPointToEnd(ip);
    else if (auto* table = DynamicCast<Table>(child))
        table->moveInsertionPointToEnd(ip);
}

bool DocumentObjectContainer::insertionPointIsAtBeginning(const InsertionPoint& ip)
{
    // Only a paragraph can match: when the first child is a table the answer is false, even for a
    // caret in its first cell.
    auto* p = DynamicCast<Paragraph>(firstDocumentObject());
    return p && p->insertionPointIsAtBeginning(ip);
}

bool DocumentObjectContainer::insertionPointIsAtEnd(const InsertionPoint& ip)
{
    // The same holds at the end: a table as the last child gives false.
    auto* p = DynamicCast<Paragraph>(lastDocumentObject());
    return p && p->insertionPointIsAtEnd(ip);
}

} // namespace kelmo::wp
