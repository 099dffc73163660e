#pragma once

// What the plain-text layout tests check of any laid-out paragraph.

#include "App/Classes/WordProcessor/Paragraph.h"

#include <string>

namespace kelmo::wp::layout_support {

// The paragraph character index of a line position.
inline uint64_t PositionOf(const Paragraph& paragraph, uint64_t block, uint32_t index)
{
    uint64_t sum = 0;
    for (uint64_t b = 0; b < block && b < paragraph.objectCount(); ++b) {
        if (auto* each = DynamicCast<Block>(paragraph.objectAtIndex(static_cast<int64_t>(b))))
            sum += each->blockLength();
    }
    return sum + index;
}

// Empty when the lines cover the paragraph once, in order: the first starts
// at 0, each starts where the one before ended, the last ends at the end;
// else what is wrong.
inline std::string CoverageFault(const Paragraph& paragraph)
{
    const auto& lines = paragraph.lines();
    if (paragraph.objectCount() == 0)
        return lines.empty() ? std::string() : "lines without blocks";
    if (lines.empty())
        return "no lines";
    uint64_t at = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = *lines[k];
        if (!line.startBlock || !line.endBlock)
            return "line " + std::to_string(k) + " has no start or end block";
        if (paragraph.objectAtIndex(static_cast<int64_t>(line.indexOfStartBlock)) != line.startBlock
            || paragraph.objectAtIndex(static_cast<int64_t>(line.indexOfEndBlock)) != line.endBlock)
            return "line " + std::to_string(k) + " names the wrong block index";
        const uint64_t start = PositionOf(paragraph, line.indexOfStartBlock, line.uiStartIndexWithinBlock);
        const uint64_t end = PositionOf(paragraph, line.indexOfEndBlock, line.uiEndIndexWithinBlock);
        if (start != at)
            return "line " + std::to_string(k) + " starts at " + std::to_string(start) + ", not " + std::to_string(at);
        if (end < start)
            return "line " + std::to_string(k) + " ends before it starts";
        at = end;
    }
    if (at != paragraph.getCharacterCount())
        return "the lines end at " + std::to_string(at) + " of " + std::to_string(paragraph.getCharacterCount());
    return {};
}

// Empty when no line is wider than the maximum unless it holds one
// character or one picture.
inline std::string WidthFault(const Paragraph& paragraph, int64_t maxLineWidth)
{
    for (size_t k = 0; k < paragraph.lines().size(); ++k) {
        const Line& line = *paragraph.lines()[k];
        if (static_cast<int64_t>(line.width) <= maxLineWidth || line.characterCount() <= 1)
            continue;
        return "line " + std::to_string(k) + " is " + std::to_string(line.width) + " wide for "
            + std::to_string(maxLineWidth);
    }
    return {};
}

} // namespace kelmo::wp::layout_support
