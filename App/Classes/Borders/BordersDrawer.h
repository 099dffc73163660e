#pragma once

// Paragraph and table-cell borders: each side's lines (one, two or three
// by the border's style) stroked with their thickness, colour and dash
// around the bordering rectangle, corners joined where two sides match.
// Lengths are points, y down.

#include "App/Classes/PageLayout/TextUnitMetricsProtocol.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace kelmo {

class BorderLineInfo;
class Paragraph1;
class Table1;

// One side's lines, from the innermost (line 0) out.
struct Border {
    struct Line {
        double thickness = 0;
        // From the bordering rectangle's edge outwards.
        double offset = 0;
        // 0 solid, 1 wave, 2 to 6 dashes, 7 not drawn.
        int32_t lineStyle = 0;
        // Of the border's colour (the 3-D styles' lighter lines).
        double luminance = 1;
    };
    std::vector<Line> lines;
    GraphicsColor colour { 0, 0, 0, 1 };
    double space = 0;
    // The border's own thickness, which its pattern's lines are sized by.
    double thickness = 0;
    bool shadow = false;
    int32_t style = -1;
    bool hasBorder() const { return !lines.empty(); }
    double totalLinesThickness() const;
    double lineOffsetAtIndex(size_t index) const { return index < lines.size() ? lines[index].offset : 0; }
    double lineThicknessAtIndex(size_t index) const { return index < lines.size() ? lines[index].thickness : 0; }
    GraphicsColor lineColourAtIndex(size_t index) const;
    // Two sides of one colour and thickness whose styles are equal or
    // mirror each other join at their corner.
    bool styleEquivalentToBorder(const Border& other) const;
    // The style drawn on a right or bottom side: thin-thick and thick-thin
    // styles and the two 3-D ones swap, so the outer line stays outside.
    static int32_t styleComplementaryTo(int32_t style);
    // From a border line (none: no lines), its pattern mirrored when
    // complementary. Sizes past the caps are cut.
    static Border FromLineInfo(const BorderLineInfo* info, bool complementary = false);
    static constexpr double kMaxThickness = 72;
    static constexpr double kMaxSpace = 288;
};

class BordersDrawer {
public:
    virtual ~BordersDrawer() = default;
    // The drawer of a paragraph: its sides, joined with the neighbours in
    // its parent whose four sides and left and right positions are the
    // same (no top under a joined previous, no bottom over a joined next
    // but the between border instead).
    static BordersDrawer initWithParagraph(Paragraph1& paragraph);
    // Whether two neighbouring paragraphs form one bordered group.
    static bool sameBorderAndMarginsBetween(Paragraph1& paragraph, Paragraph1& neighbour);
    // textBottom, where given, is the bottom of the frame's last line's
    // glyphs (its baseline plus its descent): under a multiple line
    // spacing a box that closes there stands its bottom side below the
    // glyphs, not below the spacing the multiple adds under the last line.
    // A box that goes on into the next paragraph keeps the whole rect, so
    // its sides run on.
    static void drawBordersAndShadingForParagraph(Paragraph1& paragraph, const GraphicsRect& rect,
        GraphicsContext& context, const TextUnitMetricsProtocol& metrics,
        double textBottom = std::numeric_limits<double>::quiet_NaN());

    // One line; style 1 wavy, 7 not drawn, 2 to 6 dashed, others solid.
    static void drawLineWithContext(GraphicsContext& context, GraphicsPoint from, GraphicsPoint to, double thickness,
        const GraphicsColor& colour, int32_t lineStyle);
    // The curves a wavy line of that thickness makes over that length
    // (0 when the thickness leaves no period).
    static uint32_t waveCurveCount(double length, double thickness);

    void layoutWithinRect(const GraphicsRect& rect);
    void drawBorderUsingContext(GraphicsContext& context) const;
    GraphicsRect borderingRect;
    Border borderTop, borderRight, borderBottom, borderLeft, borderBottomBetween;
    bool showTop = false, showBottom = false, showBottomBetween = false;
    // A paragraph joined with its neighbour runs its box over its own space
    // before or after (points), so the sides of a group run on between its
    // paragraphs.
    bool topMarginBeforeBorder = false, bottomMarginBeforeBorder = false;
    double topMargin = 0, bottomMargin = 0;
    bool isLeftTopMerged = false, isTopRightMerged = false, isRightBottomMerged = false, isBottomLeftMerged = false;
    double leftIndentation = 0, rightIndentation = 0;

protected:
    void setCorners();
    std::vector<GraphicsRect> m_lineRects;
};

class TableCellBordersDrawer final : public BordersDrawer {
public:
    static void drawBordersForTable(Table1& table, uint32_t row, uint32_t column, const GraphicsRect& rect,
        GraphicsContext& context, const TextUnitMetricsProtocol& metrics);
    static void drawShadingForTable(Table1& table, uint32_t row, uint32_t column, const GraphicsRect& rect,
        GraphicsContext& context, const TextUnitMetricsProtocol& metrics);
    // The drawer of the row's cell at index (column above: the cell index
    // too): its four sides, the top hidden under a cell above that draws a
    // bottom.
    static TableCellBordersDrawer initWithTable(Table1& table, uint32_t row, uint32_t index);
};

} // namespace kelmo
