#pragma once

// One laid-out line of a paragraph: where it starts and ends among the
// paragraph's blocks, its measured size, and the extra pixels a justified
// line spreads over its character gaps.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo::wp {

class Block;
class Paragraph;

// Positions and rectangles of the layout, in view pixels.
struct LayoutPoint {
    double x = 0;
    double y = 0;
};
struct LayoutSize {
    double width = 0;
    double height = 0;
};
struct LayoutRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class Line final : public Object {
public:
    // Every field zero, false or null.
    static Ref<Line> Create() { return adoptRef(new Line()); }

    // The characters on the line that exist: within one block the end
    // minus the start; else the rest of the start block, the blocks between
    // and the end index. Ends past what the blocks hold now (a stale line),
    // or an end before the start, count only what lies between.
    uint64_t characterCount() const noexcept;
    // One block and either no character, or one that is a line feed, or an
    // empty block. An end before the start is not blank.
    bool isBlankLine() const noexcept;
    // The line's last character is U+0020, looked for in the blocks before
    // the end block when the line ends at its index 0.
    bool endsWithWhitespace() const noexcept;
    // height; a blank line's is its paragraph's default line height.
    double GetLineHeight() const;
    // The line's characters before the block (0 for the start block).
    uint64_t indexOfBlockStart(const Block* block) const noexcept;
    // The extra widths at line positions start + 1 to end; positions past
    // the table count 0.
    int32_t extraWidthBetweenStart(int64_t start, int64_t end) const noexcept;
    // Adds those extra widths to the size's width.
    void updateSize(LayoutSize& size, int64_t start, int64_t end) const noexcept;
    // Spreads maxLineWidth - width spare pixels over the character gaps,
    // none after a trailing space.
    void distributeWidthAcrossJustifiedCharacters(int32_t maxLineWidth);
    bool hasExtraWidths() const noexcept { return !extraWidths.empty(); }

    Paragraph* paragraph = nullptr; // borrowed: the paragraph owns its lines
    Block* startBlock = nullptr;
    uint64_t indexOfStartBlock = 0;
    uint32_t uiStartIndexWithinBlock = 0;
    Block* endBlock = nullptr;
    uint64_t indexOfEndBlock = 0;
    uint32_t uiEndIndexWithinBlock = 0; // exclusive
    double height = 0;
    uint32_t width = 0;
    uint32_t rememberWidth = 0;
    double maxdescender = 0; // a positive distance
    bool endsWithHardBreak = false;
    bool containsDelimiter = false;
    bool setup = false;
    // Empty until the line is justified.
    std::vector<int32_t> extraWidths;

    // Where the break pass went on after the hard break that ends this
    // line: the block and the index just past the break character. A pass
    // resumed below this line starts there, as the full pass did.
    uint64_t resumeBlockIndex = 0;
    uint32_t resumeIndexWithinBlock = 0;

private:
    Line() = default;
};

} // namespace kelmo::wp
