#include "App/Classes/WordProcessor/Line.h"

#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/Paragraph.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

uint64_t LengthOfBlockAt(const Paragraph* paragraph, uint64_t index) noexcept
{
    if (!paragraph)
        return 0;
    auto* block = DynamicCast<Block>(paragraph->objectAtIndex(static_cast<int64_t>(index)));
    return block ? block->blockLength() : 0;
}

} // namespace

uint64_t Line::characterCount() const noexcept
{
    if (indexOfStartBlock == indexOfEndBlock)
        return uiEndIndexWithinBlock > uiStartIndexWithinBlock ? uiEndIndexWithinBlock - uiStartIndexWithinBlock : 0;
    if (indexOfEndBlock < indexOfStartBlock)
        return 0;
    uint64_t startLength = startBlock ? startBlock->blockLength() : 0;
    uint64_t count = startLength > uiStartIndexWithinBlock ? startLength - uiStartIndexWithinBlock : 0;
    for (uint64_t b = indexOfStartBlock + 1; b < indexOfEndBlock; ++b)
        count += LengthOfBlockAt(paragraph, b);
    return count + uiEndIndexWithinBlock;
}

bool Line::isBlankLine() const noexcept
{
    if (indexOfStartBlock != indexOfEndBlock || !startBlock || characterCount() > 1)
        return false;
    auto* text = DynamicCast<TextBlock>(startBlock);
    if (!text)
        return false;
    if (text->blockLength() == 0)
        return true;
    return uiStartIndexWithinBlock < text->blockLength() && text->view()[uiStartIndexWithinBlock] == u'\n';
}

uint64_t Line::indexOfBlockStart(const Block* block) const noexcept
{
    if (!block || block == startBlock || !paragraph)
        return 0;
    uint64_t startLength = startBlock ? startBlock->blockLength() : 0;
    uint64_t count = startLength > uiStartIndexWithinBlock ? startLength - uiStartIndexWithinBlock : 0;
    for (uint64_t b = indexOfStartBlock + 1; b <= indexOfEndBlock; ++b) {
        if (paragraph->objectAtIndex(static_cast<int64_t>(b)) == block)
            return count;
        count += LengthOfBlockAt(paragraph, b);
    }
    return count;
}

int32_t Line::extraWidthBetweenStart(int64_t start, int64_t end) const noexcept
{
    int64_t sum = 0;
    for (int64_t k = std::max<int64_t>(start + 1, 0); k <= end && k < static_cast<int64_t>(extraWidths.size()); ++k)
        sum += extraWidths[static_cast<size_t>(k)];
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

void Line::distributeWidthAcrossJustifiedCharacters(int32_t maxLineWidth)
{
    extraWidths.clear();
    uint64_t n = characterCount();
    if (n > 0 && endBlock) {
        auto* text = DynamicCast<TextBlock>(endBlock);
        if (text && uiEndIndexWithinBlock > 0 && uiEndIndexWithinBlock <= text->blockLength()
            && text->view()[uiEndIndexWithinBlock - 1] == u' ')
            --n;
    }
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
