#include "App/Classes/WordProcessor/Line.h"

#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/Paragraph.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

const Block* BlockAt(const Paragraph* paragraph, uint64_t index) noexcept
{
    if (!paragraph || index >= paragraph->objectCount())
        return nullptr;
    return DynamicCast<Block>(paragraph->objectAtIndex(static_cast<int64_t>(index)));
}

// The block a line end names: the paragraph's block at the index (the
// pointer may be stale once an edit changed the list), else the pointer
// of a line kept without its paragraph.
const Block* LineBlock(const Paragraph* paragraph, uint64_t index, const Block* pointer) noexcept
{
    return paragraph ? BlockAt(paragraph, index) : pointer;
}

uint64_t LengthOf(const Block* block) noexcept
{
    return block ? block->blockLength() : 0;
}

} // namespace

uint64_t Line::characterCount() const noexcept
{
    const uint64_t startLength = LengthOf(LineBlock(paragraph, indexOfStartBlock, startBlock));
    if (indexOfStartBlock == indexOfEndBlock) {
        const uint64_t end = std::min<uint64_t>(uiEndIndexWithinBlock, startLength);
        return end > uiStartIndexWithinBlock ? end - uiStartIndexWithinBlock : 0;
    }
    if (indexOfEndBlock < indexOfStartBlock)
        return 0;
    uint64_t count = startLength > uiStartIndexWithinBlock ? startLength - uiStartIndexWithinBlock : 0;
    const uint64_t last = paragraph ? std::min<uint64_t>(indexOfEndBlock, paragraph->objectCount()) : 0;
    for (uint64_t b = indexOfStartBlock + 1; b < last; ++b)
        count += LengthOf(BlockAt(paragraph, b));
    const uint64_t endLength = LengthOf(LineBlock(paragraph, indexOfEndBlock, endBlock));
    return count + std::min<uint64_t>(uiEndIndexWithinBlock, endLength);
}

bool Line::isBlankLine() const noexcept
{
    if (indexOfStartBlock != indexOfEndBlock || startBlock != endBlock || !startBlock)
        return false;
    if (uiEndIndexWithinBlock < uiStartIndexWithinBlock || uiEndIndexWithinBlock - uiStartIndexWithinBlock > 1)
        return false;
    // No character at all: a line of zero length is blank wherever it
    // starts, even at the end of a run that holds text.
    if (uiEndIndexWithinBlock == uiStartIndexWithinBlock)
        return true;
    auto* text = DynamicCast<TextBlock>(LineBlock(paragraph, indexOfStartBlock, startBlock));
    if (!text)
        return false;
    if (text->blockLength() == 0)
        return true;
    return uiStartIndexWithinBlock < text->blockLength() && text->view()[uiStartIndexWithinBlock] == u'\n';
}

bool Line::endsWithWhitespace() const noexcept
{
    if (indexOfEndBlock < indexOfStartBlock)
        return false;
    auto lastUnitIsSpace = [](const Block* block, uint64_t end) {
        auto* text = DynamicCast<TextBlock>(block);
        return text && end > 0 && end <= text->blockLength() && text->view()[end - 1] == u' ';
    };
    const Block* end = LineBlock(paragraph, indexOfEndBlock, endBlock);
    const uint64_t endLength = LengthOf(end);
    const uint64_t endIndex = std::min<uint64_t>(uiEndIndexWithinBlock, endLength);
    const uint64_t floor = indexOfStartBlock == indexOfEndBlock ? uiStartIndexWithinBlock : 0;
    if (endIndex > floor)
        return lastUnitIsSpace(end, endIndex);
    if (indexOfStartBlock == indexOfEndBlock || !paragraph)
        return false;
    // The line ends at the start of its end block: its last character is
    // the last one of the nearest earlier block on the line that has one.
    const uint64_t top = std::min<uint64_t>(indexOfEndBlock, paragraph->objectCount());
    for (uint64_t b = top; b-- > indexOfStartBlock;) {
        const Block* block = BlockAt(paragraph, b);
        const uint64_t length = LengthOf(block);
        const uint64_t from = b == indexOfStartBlock ? uiStartIndexWithinBlock : 0;
        if (length > from)
            return lastUnitIsSpace(block, length);
    }
    return false;
}

double Line::GetLineHeight() const
{
    if (paragraph && isBlankLine())
        return paragraph->defaultLineHeight();
    return height;
}

uint64_t Line::indexOfBlockStart(const Block* block) const noexcept
{
    if (!block || block == startBlock || !paragraph)
        return 0;
    const uint64_t startLength = LengthOf(BlockAt(paragraph, indexOfStartBlock));
    uint64_t count = startLength > uiStartIndexWithinBlock ? startLength - uiStartIndexWithinBlock : 0;
    const uint64_t last = std::min<uint64_t>(indexOfEndBlock, paragraph->objectCount());
    for (uint64_t b = indexOfStartBlock + 1; b < last; ++b) {
        const Block* each = BlockAt(paragraph, b);
        if (each == block)
            return count;
        count += LengthOf(each);
    }
    return count;
}

int32_t Line::extraWidthBetweenStart(int64_t start, int64_t end) const noexcept
{
    if (start >= end)
        return 0;
    int64_t sum = 0;
    for (int64_t k = std::max<int64_t>(start + 1, 0); k <= end && k < static_cast<int64_t>(extraWidths.size()); ++k)
        sum += extraWidths[static_cast<size_t>(k)];
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

void Line::updateSize(LayoutSize& size, int64_t start, int64_t end) const noexcept
{
    size.width += extraWidthBetweenStart(start, end);
}

void Line::distributeWidthAcrossJustifiedCharacters(int32_t maxLineWidth)
{
    extraWidths.clear();
    uint64_t n = characterCount();
    if (n > 0 && endsWithWhitespace())
        --n;
    if (n < 2)
        return;
    extraWidths.assign(n + 2, 0);
    const int64_t spare = static_cast<int64_t>(maxLineWidth) - width;
    if (spare <= 0)
        return;
    // Pixel k (spare down to 1) goes to entry (k mod (n - 1)) + 1: counted
    // per entry, so a wide line costs its characters, not its pixels.
    const auto gaps = static_cast<int64_t>(n - 1);
    for (int64_t r = 0; r < gaps; ++r) {
        int64_t count = r == 0 ? spare / gaps : (r <= spare ? (spare - r) / gaps + 1 : 0);
        extraWidths[static_cast<size_t>(r + 1)] = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
    }
}

} // namespace kelmo::wp
