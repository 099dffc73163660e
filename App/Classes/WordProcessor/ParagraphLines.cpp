// Line breaking of a paragraph: greedy, word by word, each word measured in
// its block's font at the view's zoom; and the geometry of the lines.

#include "App/Classes/WordProcessor/Paragraph.h"

#include "App/Classes/WordProcessor/ViewFont.h"
#include "Platform/Foundation/UnitCompare.h"

#include <algorithm>
#include <cmath>

namespace kelmo::wp {

namespace {

// Truncation toward zero into the line's unsigned width; NaN and what lies
// below 0 are 0.
uint32_t LineWidthOf(double value) noexcept
{
    if (!(value > 0))
        return 0;
    if (value >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

int32_t SignedWidthOf(double value) noexcept
{
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

bool IsWordEnd(char16_t unit) noexcept
{
    // A no-break space joins its neighbours, so it is not among them.
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'\v' || unit == u'\u2028';
}

// Words past this length are measured in slices, and only as far as a line
// can hold: a giant word costs what its lines cost.
constexpr size_t kLongWord = 256;
constexpr size_t kWordSlice = 128;

// Paragraphs shorter than this are re-broken whole: the memo would cost
// more than the walk it saves.
constexpr uint64_t kMemoUnits = 256;
// The units between two remembered word starts: a resumed pass walks at
// most this far, and the word, before it reaches the edit. A giant
// paragraph keeps no more than about kMostMarks of them.
constexpr uint32_t kMarkSpacing = 32;
constexpr uint64_t kMostMarks = 2048;

// What a pass leaves in a line and reads back from it.
struct LineState {
    Block* startBlock = nullptr;
    uint64_t indexOfStartBlock = 0;
    uint32_t uiStartIndexWithinBlock = 0;
    Block* endBlock = nullptr;
    uint64_t indexOfEndBlock = 0;
    uint32_t uiEndIndexWithinBlock = 0;
    double height = 0;
    uint32_t width = 0;
    uint32_t rememberWidth = 0;
    double maxdescender = 0;
    bool endsWithHardBreak = false;
    bool containsDelimiter = false;
    bool setup = false;
    uint64_t resumeBlockIndex = 0;
    uint32_t resumeIndexWithinBlock = 0;
};

LineState StateOf(const Line& line) noexcept
{
    return { line.startBlock, line.indexOfStartBlock, line.uiStartIndexWithinBlock, line.endBlock, line.indexOfEndBlock,
        line.uiEndIndexWithinBlock, line.height, line.width, line.rememberWidth, line.maxdescender,
        line.endsWithHardBreak, line.containsDelimiter, line.setup, line.resumeBlockIndex,
        line.resumeIndexWithinBlock };
}

void Restore(Line& line, const LineState& state) noexcept
{
    line.startBlock = state.startBlock;
    line.indexOfStartBlock = state.indexOfStartBlock;
    line.uiStartIndexWithinBlock = state.uiStartIndexWithinBlock;
    line.endBlock = state.endBlock;
    line.indexOfEndBlock = state.indexOfEndBlock;
    line.uiEndIndexWithinBlock = state.uiEndIndexWithinBlock;
    line.height = state.height;
    line.width = state.width;
    line.rememberWidth = state.rememberWidth;
    line.maxdescender = state.maxdescender;
    line.endsWithHardBreak = state.endsWithHardBreak;
    line.containsDelimiter = state.containsDelimiter;
    line.setup = state.setup;
    line.resumeBlockIndex = state.resumeBlockIndex;
    line.resumeIndexWithinBlock = state.resumeIndexWithinBlock;
    line.extraWidths.clear();
}

// The pass as it stood at the top of its word loop: everything the rest of
// the pass reads of what came before.
struct BreakCheckpoint {
    uint64_t block = 0;
    uint32_t at = 0;
    // The block's units the pass had read to get here; its length + 1 once
    // it had met the block's end.
    uint64_t horizon = 0;
    size_t lineCount = 0;
    uint64_t steps = 0;
    LineState line;
    Block* breakBlock = nullptr;
    uint64_t breakIndex = 0;
    uint32_t breakWithin = 0;
    int32_t blockWidth = 0;
    uint32_t blockHeight = 0;
    bool previousSet = false;
    bool accumulate = false;
    // No width decided anything yet: a wider pass gets here the same way.
    bool fitsAll = true;
};

} // namespace

struct Paragraph::BreakMemo {
    struct BlockRecord {
        RefPtr<Block> block;
        RefPtr<ViewFont> font;
        std::u16string text;
        int32_t width = 0;
        uint32_t height = 0;
    };
    int32_t maxLineWidth = 0;
    double mult = 1;
    double scale = 1;
    RefPtr<ViewFont> defaultFont;
    std::vector<BlockRecord> blocks;
    std::vector<BreakCheckpoint> checkpoints;
    // The lines as the word loop left them, before the final touches.
    std::vector<LineState> lines;
};

void Paragraph::BreakMemoDeleter::operator()(BreakMemo* memo) const noexcept
{
    delete memo;
}

struct Paragraph::PassState {
    int32_t maxLineWidth = 0;
    double mult = 1;
    BreakPosition lastBreak;
    // The units the pass may take before it stops: a guard, never reached
    // by a pass that advances as it should.
    uint64_t budget = 0;
    bool exhausted = false;
    // The end of the word last scanned: a word cut over many lines is
    // scanned for its end once, not once a line.
    const char16_t* wordText = nullptr;
    size_t wordFrom = 0;
    size_t wordEnd = 0;
    // The memo this pass fills (null: none), and where the next block's
    // walk picks up from it.
    BreakMemo* record = nullptr;
    const BreakCheckpoint* resume = nullptr;
    uint64_t horizon = 0;
    uint64_t steps = 0;
    bool fitsAll = true;
    bool restarted = false;
    uint32_t lastMark = UINT32_MAX;
    uint64_t markSpacing = kMarkSpacing;

    void read(size_t end, size_t size) noexcept { horizon = std::max<uint64_t>(horizon, end < size ? end : size + 1); }
};

int64_t Paragraph::indexOfBlock(const Block* block) const noexcept
{
    return indexOfObject(block);
}

int64_t Paragraph::indexOfLine(const Line* line) const noexcept
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].get() == line)
            return static_cast<int64_t>(i);
    }
    return -1;
}

Ref<Line> Paragraph::appendLine()
{
    Ref<Line> line = Line::Create();
    line->paragraph = this;
    m_lines.push_back(line);
    return line;
}

double Paragraph::defaultLineHeight()
{
    RefPtr<ViewFont> font = FontFromStyle(defaultParagraphStyle());
    return font ? font->sizeWithString(u"x").height : 0;
}

TextSize Paragraph::getWidthOfNextWordFromString(PassState& pass, std::u16string_view text, ViewFont& font,
    uint32_t& index, bool& hardBreak, bool& foundWordDelimiter)
{
    const size_t start = index;
    size_t end = start;
    if (pass.wordText == text.data() && pass.wordFrom <= start && start <= pass.wordEnd
        && pass.wordEnd <= text.size()) {
        end = pass.wordEnd;
    } else {
        while (end < text.size() && !IsWordEnd(text[end]))
            ++end;
        pass.wordText = text.data();
        pass.wordFrom = start;
        pass.wordEnd = end;
    }
    pass.read(end + 1, text.size());
    size_t measured = end - start;
    if (end < text.size() && text[end] == u' ')
        ++measured;
    std::u16string_view word = text.substr(start, measured);
    TextSize size;
    if (word.size() <= kLongWord) {
        size = font.sizeWithString(word);
    } else {
        // Past the line's width the rest of the word decides nothing.
        for (size_t at = 0; at < word.size() && size.width <= pass.maxLineWidth;) {
            size_t length = std::min(kWordSlice, word.size() - at);
            if (at + length < word.size() && (word[at + length - 1] & 0xFC00) == 0xD800)
                ++length;
            TextSize slice = font.sizeWithString(word.substr(at, length));
            size.width += slice.width;
            size.height = std::max(size.height, slice.height);
            at += length;
        }
        if (size.width > pass.maxLineWidth)
            pass.fitsAll = false;
    }
    if (size.height == 0)
        size.height = font.sizeWithString(u"x").height;
    index = static_cast<uint32_t>(end);
    foundWordDelimiter = false;
    if (end < text.size()) {
        const char16_t unit = text[end];
        if (unit == u' ' || unit == u'\t') {
            index = static_cast<uint32_t>(end + 1);
            foundWordDelimiter = true;
        } else if (unit == u'\v') {
            // After a word it is left for the next call.
            if (end == start) {
                hardBreak = true;
                index = static_cast<uint32_t>(end + 1);
            }
        } else {
            // U+2028, and CR and LF (a clipboard's text can hold them):
            // hard breaks, after a word or not.
            hardBreak = true;
            index = static_cast<uint32_t>(end + 1);
        }
    }
    return size;
}

void Paragraph::adjustCharIndex(PassState& pass, TextBlock& block, ViewFont& font, int64_t remaining, uint32_t& index)
{
    std::u16string_view text = block.view();
    const size_t s = index;
    if (s >= text.size())
        return;
    auto fits = [&](size_t j) {
        return static_cast<int64_t>(std::trunc(font.sizeWithString(text.substr(s, j - s)).width)) < remaining;
    };
    // The first j whose width is not below remaining, or the text's end:
    // doubling steps, then halving, so each line costs the characters it
    // holds rather than the rest of the word.
    size_t good = s; // every j <= good fits (s itself is empty)
    size_t step = 1;
    size_t bad = text.size();
    while (true) {
        size_t j = std::min(text.size(), good + step);
        pass.read(j, text.size());
        if (j == text.size() || !fits(j)) {
            bad = j;
            break;
        }
        good = j;
        step *= 2;
    }
    while (bad - good > 1) {
        size_t middle = good + (bad - good) / 2;
        if (fits(middle))
            good = middle;
        else
            bad = middle;
    }
    index = static_cast<uint32_t>(bad - 1);
}

void Paragraph::addLinesFromBlock(
    PassState& pass, Block& block, uint64_t& blockIndex, uint32_t& startIndex, bool firstBlock)
{
    auto* text = DynamicCast<TextBlock>(&block);
    auto* image = DynamicCast<ImageBlock>(&block);
    RefPtr<ViewFont> font = FontFromStyle(block.style());
    const double descent = font ? -font->descender() : 0;
    // A picture is one unit; a block that is neither text nor picture
    // holds nothing.
    const uint32_t length = image ? 1 : block.blockLength();
    const uint64_t here = blockIndex;
    const double mult = pass.mult;
    // A walk resumed inside this block: the opening and what the words
    // before the checkpoint did are already in the lines and the block.
    const BreakCheckpoint* resume = pass.resume;
    pass.resume = nullptr;
    pass.horizon = resume ? resume->horizon : 0;
    pass.lastMark = resume ? resume->at : UINT32_MAX;

    if (!resume && (firstBlock || m_lines.empty())) {
        Ref<Line> opened = appendLine();
        if (text) {
            block.height = LineWidthOf((font ? font->sizeWithString(u"x").height : 0) * mult);
            opened->height = block.height;
        } else {
            opened->height = image ? image->GetDisplayHeight() : 0;
        }
        opened->maxdescender = descent;
        opened->startBlock = opened->endBlock = &block;
        opened->indexOfStartBlock = opened->indexOfEndBlock = here;
        opened->uiStartIndexWithinBlock = startIndex;
        opened->uiEndIndexWithinBlock = startIndex + 1;
    }
    const bool accumulate = resume ? resume->accumulate : block.width == 0;
    const bool isLast = here + 1 >= objectCount();
    Line* L = m_lines.back().get();
    Line* previous = resume && resume->previousSet ? m_lines[m_lines.size() - 2].get() : nullptr;
    bool restarted = false;

    auto startAt = [](Line& line, Block* at, uint64_t atIndex, uint32_t within) {
        line.startBlock = at;
        line.indexOfStartBlock = atIndex;
        line.uiStartIndexWithinBlock = within;
    };
    auto endAt = [](Line& line, Block* at, uint64_t atIndex, uint32_t within) {
        line.endBlock = at;
        line.indexOfEndBlock = atIndex;
        line.uiEndIndexWithinBlock = within;
    };
    auto startWherePreviousEnded = [&](uint32_t wordStart) {
        if (previous)
            startAt(*L, previous->endBlock, previous->indexOfEndBlock, previous->uiEndIndexWithinBlock);
        else
            startAt(*L, &block, here, wordStart);
    };

    if (!image && (length == 0 || !text)) {
        endAt(*L, &block, here, 0);
    } else {
        uint32_t i = resume ? resume->at : startIndex;
        while (i < length) {
            if (pass.record && text && (pass.lastMark == UINT32_MAX || i - pass.lastMark >= pass.markSpacing)) {
                pass.lastMark = i;
                const bool previousIsBefore
                    = !previous || (m_lines.size() >= 2 && m_lines[m_lines.size() - 2].get() == previous);
                if (previousIsBefore) {
                    pass.record->checkpoints.push_back({ here, i, pass.horizon, m_lines.size(), pass.steps, StateOf(*L),
                        pass.lastBreak.block, pass.lastBreak.index, pass.lastBreak.within, block.width, block.height,
                        previous != nullptr, accumulate, pass.fitsAll });
                }
            }
            ++pass.steps;
            if (pass.budget == 0) {
                pass.exhausted = true;
                return;
            }
            --pass.budget;
            const uint32_t wordStart = i;
            bool hardBreak = false, newLine = false, delimiter = false, placed = false;
            TextSize unit;
            if (!text) {
                if (image)
                    unit = { image->GetDisplayWidth(), image->GetDisplayHeight() };
                ++i;
                delimiter = true;
            } else if (font) {
                unit = getWidthOfNextWordFromString(pass, text->view(), *font, i, hardBreak, delimiter);
            } else {
                // A font that is null measures as nothing; the words still
                // advance.
                std::u16string_view units = text->view();
                while (i < length && !IsWordEnd(units[i]))
                    ++i;
                if (i < length) {
                    delimiter = units[i] == u' ' || units[i] == u'\t';
                    // A vertical tab after a word is left for the next word.
                    hardBreak = !delimiter && (units[i] != u'\v' || i == wordStart);
                    if (delimiter || hardBreak)
                        ++i;
                }
            }
            const double maxWidth = pass.maxLineWidth;

            // Rule A: a line without delimiters breaks inside the word.
            if ((L->width == 0 || !L->containsDelimiter || hardBreak)
                && (L->width + unit.width > maxWidth || hardBreak)) {
                newLine = true;
                if (!hardBreak) {
                    pass.fitsAll = false;
                    i = wordStart;
                    if (text && font)
                        adjustCharIndex(pass, *text, *font, static_cast<int64_t>(pass.maxLineWidth) - L->width, i);
                    i = std::max<uint32_t>(i, wordStart + 1);
                    if (text && font)
                        L->width = LineWidthOf(L->width + std::trunc(text->widthBetweenStart(wordStart, i)));
                    else if (image)
                        L->width = LineWidthOf(L->width + std::trunc(unit.width));
                }
                placed = true;
                pass.lastBreak = { &block, here, i };
                if (!L->startBlock)
                    startWherePreviousEnded(wordStart);
            }
            bool toClosing = false;
            if (L->width == 0 && !L->setup) {
                // Rule B: the first unit of a fresh line.
                L->setup = true;
                if (m_lines.size() > 1)
                    startWherePreviousEnded(wordStart);
                L->width = LineWidthOf(L->width + unit.width);
                L->height = std::max(L->height, unit.height * mult);
                if (L->startBlock && !DynamicCast<TextBlock>(L->startBlock) && previous
                    && L->indexOfStartBlock + 1 < objectCount()) {
                    startAt(*L, DynamicCast<Block>(objectAtIndex(static_cast<int64_t>(L->indexOfStartBlock + 1))),
                        L->indexOfStartBlock + 1, 0);
                    L->width = 0;
                }
            } else if ((unit.width > maxWidth - L->width && L->containsDelimiter) || hardBreak) {
                // Rule C: the unit goes on the next line.
                if (!hardBreak) {
                    pass.fitsAll = false;
                    i = wordStart;
                }
                newLine = true;
                toClosing = true;
            } else {
                if (!placed)
                    L->width = LineWidthOf(L->width + std::trunc(unit.width));
                L->height = std::max(L->height, unit.height * mult);
            }
            if (!toClosing) {
                L->maxdescender = std::max(L->maxdescender, descent);
                if (accumulate) {
                    block.width = SignedWidthOf(static_cast<double>(block.width) + std::trunc(unit.width));
                    block.height = std::max(block.height, LineWidthOf(unit.height));
                }
                if (delimiter) {
                    pass.lastBreak = { &block, here, i };
                    L->rememberWidth = L->width;
                }
            }

            // Closing.
            if (delimiter)
                L->containsDelimiter = true;
            const bool single = delimiter && length == 1 && text;
            if (newLine || hardBreak) {
                if (hardBreak) {
                    // The break character starts the next line. At a block's
                    // start the line keeps the end of the block before, the
                    // same place, unless it was opened in this block.
                    if (i > 1 || !L->endBlock || L->endBlock == &block)
                        endAt(*L, &block, here, i > 0 ? i - 1 : 0);
                } else if (!single) {
                    const BreakPosition& at = pass.lastBreak;
                    endAt(*L, at.block, at.index, at.block == &block ? i : at.within);
                }
                L->endsWithHardBreak = hardBreak;
                if (hardBreak) {
                    L->resumeBlockIndex = here;
                    L->resumeIndexWithinBlock = i;
                }
                if (L->height == 0)
                    L->height = block.height;
                const BreakPosition at = pass.lastBreak;
                if (newLine && at.block && at.block != &block) {
                    auto* breakText = DynamicCast<TextBlock>(at.block);
                    const bool ahead = at.index > L->indexOfStartBlock
                        || (at.index == L->indexOfStartBlock && at.within > L->uiStartIndexWithinBlock);
                    // Only a break ahead of the line's start restarts there,
                    // so that a restart always advances.
                    if ((!breakText || at.within < breakText->blockLength()) && ahead) {
                        blockIndex = at.index - 1;
                        startIndex = at.within;
                        restarted = true;
                        pass.restarted = true;
                    }
                    if (L->rememberWidth > 0 && !single)
                        L->width = L->rememberWidth;
                }
                if (i < length || !isLast || hardBreak || restarted) {
                    previous = L;
                    L = appendLine().get();
                    if (hardBreak) {
                        L->setup = true;
                        startAt(*L, &block, here, i > 0 ? i - 1 : 0);
                        // A break that ends the paragraph leaves an empty last
                        // line; with text after it the line is measured as
                        // any other.
                        if (isLast && i >= length) {
                            endAt(*L, &block, here, i);
                            L->height = defaultLineHeight() * mult;
                            L->width = 1;
                        }
                    }
                }
                if (restarted)
                    return;
            }
            if (i == length)
                endAt(*L, &block, here, length);
        }
    }
    if (isLast && L->height == 0)
        L->height = defaultLineHeight() * mult;
    startIndex = 0;
}

void Paragraph::startMemo(PassState& pass, uint64_t units, double scale, ViewFont* defaultFont)
{
    // Only a long paragraph of text runs, each with a font, is remembered.
    bool worth = units >= kMemoUnits;
    for (uint64_t i = 0; worth && i < objectCount(); ++i) {
        auto* text = DynamicCast<TextBlock>(objectAtIndex(static_cast<int64_t>(i)));
        worth = text && FontFromStyle(text->style());
    }
    if (!worth) {
        m_breakMemo.reset();
        return;
    }
    if (!m_breakMemo)
        m_breakMemo.reset(new BreakMemo());
    BreakMemo& memo = *m_breakMemo;
    memo.blocks.resize(objectCount());
    memo.checkpoints.clear();
    memo.lines.clear();
    memo.maxLineWidth = pass.maxLineWidth;
    memo.mult = pass.mult;
    memo.scale = scale;
    memo.defaultFont = defaultFont;
    pass.record = &memo;
}

void Paragraph::recordMemoBlockStart(PassState& pass, Block& block, uint64_t index)
{
    auto* text = DynamicCast<TextBlock>(&block);
    if (!text || index >= pass.record->blocks.size()) {
        pass.record = nullptr;
        return;
    }
    BreakMemo::BlockRecord& record = pass.record->blocks[index];
    record.block = &block;
    record.font = FontFromStyle(block.style());
    record.text.assign(text->view());
    if (!record.font)
        pass.record = nullptr;
}

bool Paragraph::resumeFromMemo(
    PassState& pass, double scale, ViewFont* defaultFont, uint64_t& first, uint32_t& startIndex)
{
    BreakMemo* memo = m_breakMemo.get();
    if (!memo || memo->mult != pass.mult || memo->scale != scale || memo->defaultFont.get() != defaultFont
        || pass.maxLineWidth < memo->maxLineWidth || memo->blocks.size() != objectCount())
        return false;
    const bool sameWidth = pass.maxLineWidth == memo->maxLineWidth;
    // The first block that is not as the memo saw it, and in it the units
    // still the same: a checkpoint before both is where the pass stood.
    size_t changedBlock = memo->blocks.size();
    // -1: not even the block's start, for another block or font.
    int64_t sameUnits = -1;
    for (size_t j = 0; j < memo->blocks.size(); ++j) {
        const BreakMemo::BlockRecord& record = memo->blocks[j];
        auto* text = DynamicCast<TextBlock>(objectAtIndex(static_cast<int64_t>(j)));
        if (!text)
            return false;
        if (record.block.get() != text || FontFromStyle(text->style()) != record.font) {
            changedBlock = j;
            break;
        }
        const std::u16string_view now = text->view();
        if (!SameUnits(now, record.text)) {
            changedBlock = j;
            sameUnits = static_cast<int64_t>(CommonPrefixLength(now, record.text));
            break;
        }
    }
    const uint64_t budget = pass.budget;
    const auto usable = [&](const BreakCheckpoint& c) {
        return (c.block < changedBlock
                   || (c.block == changedBlock && sameUnits >= 0 && c.horizon <= uint64_t(sameUnits)))
            && (sameWidth || c.fitsAll) && c.steps <= budget;
    };
    // Each test holds for a prefix of the checkpoints (in pass order).
    const auto end = std::partition_point(memo->checkpoints.begin(), memo->checkpoints.end(), usable);
    if (end == memo->checkpoints.begin())
        return false;
    const auto at = end - 1;
    const BreakCheckpoint& c = *at;
    if (c.lineCount == 0 || memo->lines.size() + 1 < c.lineCount)
        return false;
    {
        std::lock_guard<std::mutex> hold(m_linesLock);
        if (m_lines.size() > c.lineCount)
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(c.lineCount), m_lines.end());
    }
    while (m_lines.size() < c.lineCount)
        appendLine();
    for (size_t k = 0; k + 1 < c.lineCount; ++k)
        Restore(*m_lines[k], memo->lines[k]);
    Restore(*m_lines[c.lineCount - 1], c.line);
    for (uint64_t b = 0; b < c.block; ++b) {
        auto* block = DynamicCast<Block>(objectAtIndex(static_cast<int64_t>(b)));
        block->width = memo->blocks[b].width;
        block->height = memo->blocks[b].height;
    }
    auto* block = DynamicCast<TextBlock>(objectAtIndex(static_cast<int64_t>(c.block)));
    block->width = c.blockWidth;
    block->height = c.blockHeight;
    memo->blocks[c.block].text.assign(block->view());
    memo->checkpoints.erase(end, memo->checkpoints.end());
    memo->lines.clear();
    memo->maxLineWidth = pass.maxLineWidth;

    pass.lastBreak = { c.breakBlock, c.breakIndex, c.breakWithin };
    pass.steps = c.steps;
    pass.budget -= c.steps;
    pass.fitsAll = c.fitsAll;
    pass.record = memo;
    pass.resume = &memo->checkpoints.back();
    first = c.block;
    startIndex = c.at;
    return true;
}

void Paragraph::finishMemo(PassState& pass)
{
    if (!pass.record || pass.exhausted || pass.restarted) {
        m_breakMemo.reset();
        return;
    }
    BreakMemo& memo = *pass.record;
    memo.lines.clear();
    memo.lines.reserve(m_lines.size());
    for (const Ref<Line>& line : m_lines)
        memo.lines.push_back(StateOf(*line));
}

void Paragraph::recalculateLines(const LayoutRect& rect, bool* lineCountChanged, int32_t fromLine)
{
    LayoutMayHaveMoved();
    width = SignedWidthOf(std::trunc(rect.width));
    bool changed = false;
    const size_t oldCount = m_lines.size();
    const double scale = GetViewScaleFactor();
    // Without a view's zoom and fonts nothing can be measured.
    RefPtr<ViewFont> defaultFont = scale > 0 && std::isfinite(scale) ? FontFromStyle(defaultParagraphStyle()) : nullptr;
    if (!defaultFont) {
        m_breakMemo.reset();
        {
            std::lock_guard<std::mutex> hold(m_linesLock);
            m_lines.clear();
        }
        if (lineCountChanged)
            *lineCountChanged = oldCount != 0;
        return;
    }

    PassState pass;
    pass.mult = GetLineSpacingMultiplier();
    pass.maxLineWidth
        = SignedWidthOf(std::trunc(static_cast<double>(width) - leftMarginScaled() - rightMarginScaled()));
    uint64_t units = objectCount();
    for (const Ref<BaseChildObject>& child : objects()) {
        if (auto* block = DynamicCast<Block>(child.get()))
            units += block->blockLength();
    }
    pass.budget = 8 * units + 1024;
    pass.markSpacing = std::max<uint64_t>(kMarkSpacing, units / kMostMarks);

    uint64_t first = 0;
    uint32_t startIndex = 0;
    bool firstBlock = true;
    bool resumedInside = false;
    const int32_t c = findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(fromLine);
    Line* kept = c > 0 ? m_lines[static_cast<size_t>(c)].get() : nullptr;
    auto* resumeBlock
        = kept ? DynamicCast<Block>(objectAtIndex(static_cast<int64_t>(kept->resumeBlockIndex))) : nullptr;
    if (resumeFromMemo(pass, scale, defaultFont.get(), first, startIndex)) {
        firstBlock = false;
        resumedInside = true;
    } else if (resumeBlock && kept->resumeIndexWithinBlock <= resumeBlock->blockLength()) {
        // The lines above the break are kept as they are: nothing to
        // remember them by.
        m_breakMemo.reset();
        // Go on as the full pass went on after the break: a line set up at
        // the break character, the scan just past it.
        m_lines.erase(m_lines.begin() + c + 1, m_lines.end());
        first = kept->resumeBlockIndex;
        startIndex = kept->resumeIndexWithinBlock;
        firstBlock = false;
        resumedInside = true;
        Ref<Line> line = appendLine();
        line->setup = true;
        line->startBlock = resumeBlock;
        line->indexOfStartBlock = first;
        line->uiStartIndexWithinBlock = startIndex > 0 ? startIndex - 1 : 0;
        if (startIndex >= resumeBlock->blockLength()) {
            line->endBlock = resumeBlock;
            line->indexOfEndBlock = first;
            line->uiEndIndexWithinBlock = startIndex;
            if (first + 1 >= objectCount()) {
                line->height = defaultLineHeight() * pass.mult;
                line->width = 1;
            }
        }
        pass.lastBreak = { resumeBlock, first, startIndex };
    } else {
        {
            std::lock_guard<std::mutex> hold(m_linesLock);
            m_lines.clear();
        }
        // A paragraph broken for the first time (a document opened) is
        // not remembered: only one broken again, as an edit does, is.
        if (oldCount > 0)
            startMemo(pass, units, scale, defaultFont.get());
        else
            m_breakMemo.reset();
    }

    for (uint64_t i = first; i < objectCount() && !pass.exhausted; ++i) {
        auto* block = DynamicCast<Block>(objectAtIndex(static_cast<int64_t>(i)));
        if (!block)
            continue;
        // The block the pass resumes in keeps what the full pass measured
        // of it before the break; a restart back into it later measures
        // it afresh, as the full pass does.
        const bool keep = resumedInside && i == first;
        resumedInside = false;
        if (!keep) {
            block->resetDimensions();
            if (pass.record)
                recordMemoBlockStart(pass, *block, i);
        }
        addLinesFromBlock(pass, *block, i, startIndex, firstBlock);
        firstBlock = false;
        if (pass.restarted)
            pass.record = nullptr;
        if (pass.record && !pass.exhausted && i < pass.record->blocks.size()) {
            pass.record->blocks[i].width = block->width;
            pass.record->blocks[i].height = block->height;
        }
    }
    finishMemo(pass);

    // A line that no rule started or ended (one opened before an empty
    // last block) starts and ends where the line before it ended.
    for (size_t k = 0; k < m_lines.size(); ++k) {
        Line& line = *m_lines[k];
        if (!line.startBlock) {
            if (line.endBlock) {
                line.startBlock = line.endBlock;
                line.indexOfStartBlock = line.indexOfEndBlock;
                line.uiStartIndexWithinBlock = std::min(line.uiStartIndexWithinBlock, line.uiEndIndexWithinBlock);
            } else if (k > 0) {
                const Line& before = *m_lines[k - 1];
                line.startBlock = before.endBlock;
                line.indexOfStartBlock = before.indexOfEndBlock;
                line.uiStartIndexWithinBlock = before.uiEndIndexWithinBlock;
            }
        }
        if (!line.endBlock) {
            line.endBlock = line.startBlock;
            line.indexOfEndBlock = line.indexOfStartBlock;
            line.uiEndIndexWithinBlock = line.uiStartIndexWithinBlock;
        }
    }
    // A justified paragraph's last line stays as it is, as it is drawn.
    if (alignment == 3) {
        for (size_t k = 0; k + 1 < m_lines.size(); ++k)
            m_lines[k]->distributeWidthAcrossJustifiedCharacters(pass.maxLineWidth);
        if (!m_lines.empty())
            m_lines.back()->extraWidths.clear();
    }
    changed = m_lines.size() != oldCount;
    if (lineCountChanged)
        *lineCountChanged = changed;
}

void Paragraph::recalculateLines()
{
    bool unused = false;
    recalculateLines(LayoutRect { 0, 0, static_cast<double>(width), 0 }, &unused, 0);
}

int32_t Paragraph::findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(int32_t k) const noexcept
{
    if (m_lines.empty() || k <= 0)
        return -1;
    for (int64_t j = std::min<int64_t>(k, static_cast<int64_t>(m_lines.size())) - 1; j >= 0; --j) {
        if (m_lines[static_cast<size_t>(j)]->endsWithHardBreak)
            return static_cast<int32_t>(j);
    }
    return -1;
}

void Paragraph::resizeLine(Line& line)
{
    double w = 0, h = 0, d = 0;
    const double mult = GetLineSpacingMultiplier();
    for (uint64_t b = line.indexOfStartBlock; b <= line.indexOfEndBlock && b < objectCount(); ++b) {
        auto* block = DynamicCast<TextBlock>(objectAtIndex(static_cast<int64_t>(b)));
        if (!block)
            continue;
        RefPtr<ViewFont> font = FontFromStyle(block->style());
        const uint32_t length = block->blockLength();
        if (line.indexOfStartBlock == line.indexOfEndBlock)
            w += block->widthBetweenStart(line.uiStartIndexWithinBlock, line.uiEndIndexWithinBlock);
        else if (b == line.indexOfStartBlock)
            w += block->widthBetweenStart(line.uiStartIndexWithinBlock, length);
        else if (b == line.indexOfEndBlock)
            w += block->widthBetweenStart(0, line.uiEndIndexWithinBlock);
        else
            w += block->widthBetweenStart(0, length);
        if (!font)
            continue;
        if (b > line.indexOfStartBlock && b < line.indexOfEndBlock) {
            const double whole = font->sizeWithString(block->view()).height;
            h = std::max(h, whole * mult);
            block->height = LineWidthOf(whole);
        }
        block->width = SignedWidthOf(block->widthBetweenStart(0, length));
        h = std::max(h, font->sizeWithString(u"x").height * mult);
        d = std::max(d, -font->descender());
    }
    line.height = h;
    line.width = LineWidthOf(w);
    line.maxdescender = d;
    LayoutMayHaveMoved();
}

void Paragraph::resizeLines()
{
    for (const Ref<Line>& line : m_lines)
        resizeLine(*line);
}

double Paragraph::height()
{
    double sum = 0;
    for (const Ref<Line>& line : m_lines)
        sum += line->height;
    return sum;
}

double Paragraph::YFromLine(const Line* line) const noexcept
{
    double y = 0;
    for (const Ref<Line>& each : m_lines) {
        if (each.get() == line)
            return y;
        y += each->height;
    }
    return 0;
}

Line* Paragraph::lineFromY(double y) const noexcept
{
    double bottom = 0;
    for (const Ref<Line>& line : m_lines) {
        bottom += line->height;
        if (bottom > y)
            return line.get();
    }
    return lastLine();
}

Line* Paragraph::lineFromTruncatedY(double y) const noexcept
{
    double bottom = 0;
    for (const Ref<Line>& line : m_lines) {
        bottom += line->height;
        if (std::trunc(bottom) > y)
            return line.get();
    }
    return lastLine();
}

Line* Paragraph::getLineFromBlock(const Block* block, uint32_t index, bool favourEarlierLine) const noexcept
{
    const int64_t found = indexOfBlock(block);
    if (found < 0)
        return nullptr;
    const auto b = static_cast<uint64_t>(found);
    for (const Ref<Line>& line : m_lines) {
        if (line->indexOfStartBlock <= b && b <= line->indexOfEndBlock) {
            if (b < line->indexOfEndBlock)
                return line.get();
            if (line->endsWithHardBreak) {
                if (index <= line->uiEndIndexWithinBlock)
                    return line.get();
            } else if (index < line->uiEndIndexWithinBlock) {
                return line.get();
            } else if (index == line->uiEndIndexWithinBlock && (line.get() == lastLine() || favourEarlierLine)) {
                return line.get();
            }
        } else if (line->indexOfEndBlock > b) {
            return line.get();
        }
    }
    return nullptr;
}

} // namespace kelmo::wp
