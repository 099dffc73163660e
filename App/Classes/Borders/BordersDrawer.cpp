/*
 * Draws the borders of paragraphs and table cells as nested lines around a box, and fills the
 * shading inside it. Border::FromLineInfo turns an engine border into lines with offsets counted
 * from the text outwards. An init method collects the sides and decides which are shown, and
 * setCorners finds where matching sides meet. Then layoutWithinRect computes the box and a
 * rectangle per line index, from which drawBorderUsingContext strokes; without that layout it
 * paints nothing. Neighbouring paragraphs with the same borders and indents are drawn as one box.
 */
#include "App/Classes/Borders/BordersDrawer.h"

#include "App/Classes/PageLayout/BackgroundShadingHelper.h"
#include "App/Classes/PageLayout/CharacterStyleHelper.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/DocumentBase/BorderInfoBase.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The style codes of the border kinds told apart here.
constexpr int32_t kDashDotStroked = 51;
constexpr int32_t kDashed = 52;
constexpr int32_t kDashSmallGap = 53;
constexpr int32_t kDotDash = 58;
constexpr int32_t kDotDotDash = 59;
constexpr int32_t kDotted = 60;
constexpr int32_t kDouble = 61;
constexpr int32_t kDoubleWave = 64;
// kNil and kNone both mean no border: FromLineInfo adds no lines for them, nor for a code outside
// 0 to kMaxStyle.
constexpr int32_t kNil = 108;
constexpr int32_t kNone = 109;
constexpr int32_t kThick = 156;
constexpr int32_t kThickThinLargeGap = 157;
constexpr int32_t kThickThinMediumGap = 158;
constexpr int32_t kThickThinSmallGap = 159;
constexpr int32_t kThinThickLargeGap = 160;
constexpr int32_t kThinThickMediumGap = 161;
constexpr int32_t kThinThickSmallGap = 162;
constexpr int32_t kThinThickThinLargeGap = 163;
constexpr int32_t kThinThickThinMediumGap = 164;
constexpr int32_t kThinThickThinSmallGap = 165;
constexpr int32_t kThreeDEmboss = 166;
constexpr int32_t kThreeDEngrave = 167;
constexpr int32_t kTriple = 177;
constexpr int32_t kWave = 181;
constexpr int32_t kMaxStyle = 192;
// Far past any page: a wave never makes more curves than this.
constexpr uint32_t kMaxWaveCurves = 10000;

// Brings a size into the range 0 to cap. NaN and the infinities become 0, not the cap, so a broken
// value drops the size instead of making it huge.
double Finite(double value, double cap)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, cap) : 0;
}

// The arrays hold lengths on and off in turn, not scaled by the line's thickness, and the last
// argument must equal the array's length. A code without an array clears the dash, which gives a
// solid line.
void SetDash(GraphicsContext& context, int32_t lineStyle)
{
    static const double k2[] = { 2, 2 };
    static const double k3[] = { 4, 1 };
    static const double k4[] = { 4, 2 };
    static const double k5[] = { 2, 2, 6, 2 };
    static const double k6[] = { 2, 2, 2, 2, 6, 2 };
    switch (lineStyle) {
    case 2:
        context.SetLineDash(0, k2, 2);
        break;
    case 3:
        context.SetLineDash(0, k3, 2);
        break;
    case 4:
        context.SetLineDash(0, k4, 2);
        break;
    case 5:
        context.SetLineDash(0, k5, 4);
        break;
    case 6:
        context.SetLineDash(0, k6, 6);
        break;
    default:
        context.SetLineDash(0, nullptr, 0);
        break;
    }
}

bool SameLine(const BorderLineInfo* a, const BorderLineInfo* b)
{
    if (!a || !b)
        return !a && !b;
    return a->Match(*b);
}

// The between border is not compared, so paragraphs that differ only there still join. An absent
// set differs from a present one even if that one has no sides.
bool SameSet(const BorderInfoBase* a, const BorderInfoBase* b)
{
    if (!a || !b)
        return !a && !b;
    return SameLine(a->GetLeftBorder(), b->GetLeftBorder()) && SameLine(a->GetTopBorder(), b->GetTopBorder())
        && SameLine(a->GetRightBorder(), b->GetRightBorder()) && SameLine(a->GetBottomBorder(), b->GetBottomBorder());
}

// A style's left and right border positions, inches.
void Positions(ParagraphStyleBase* style, double& left, double& right)
{
    left = right = 0;
    if (!style)
        return;
    double first = 0;
    style->GetFirstLineOffset(&first);
    const MarginInfo* margins = style->GetMarginInfo();
    const double margin = margins ? margins->GetLeftMargin() : 0;
    // A hanging first line pulls the left side out, but an indented one does not push it in:
    // margin 0.5 with offset -0.25 gives 0.25, with offset 0.25 it stays 0.5.
    left = std::min(margin + (std::isfinite(first) ? first : 0), margin);
    right = margins ? margins->GetRightMargin() : 0;
}

// Gives null at either end of the parent and when the neighbour is not a paragraph, so paragraphs
// with something else between them are not joined. The position is added in 64 bits and checked
// for below zero before the cast to unsigned.
Paragraph1* Sibling(Paragraph1& paragraph, int32_t step)
{
    BaseChildObject1* parent = paragraph.GetParent();
    const int32_t index = paragraph.GetIndexInParent();
    if (!parent || index < 0)
        return nullptr;
    const int64_t at = int64_t(index) + step;
    if (at < 0 || at >= parent->GetObjectCount())
        return nullptr;
    BaseChildObject1* object = parent->GetObjectEx(static_cast<uint32_t>(at));
    return object && object->IsParagraph() ? static_cast<Paragraph1*>(object) : nullptr;
}

double Margin(ParagraphStyleBase* style, Paragraph1& paragraph, bool top)
{
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    const double inches
        = margins ? (top ? margins->GetTopMarginEx(&paragraph) : margins->GetBottomMarginEx(&paragraph)) : 0;
    // Inches become points, at most 1584, which is 22 inches. A negative or non-finite margin
    // counts as 0, so it cannot pull the box in.
    return std::isfinite(inches) && inches > 0 ? std::min(inches * 72, 1584.0) : 0;
}

// One line of a style's pattern: its thickness and the gap on its text
// side, each a multiple of the border's thickness plus fixed points.
struct PatternLine {
    double variableThickness, fixedThickness, variableGap, fixedGap;
    int32_t lineStyle;
};

constexpr PatternLine V(int32_t lineStyle = 0, double variableGap = 0, double fixedGap = 0)
{
    return { 1, 0, variableGap, fixedGap, lineStyle };
}

constexpr PatternLine F(double fixedThickness, double fixedGap = 0)
{
    return { 0, fixedThickness, 0, fixedGap, 0 };
}

// The lines of a style, from the text out. Styles without a pattern of
// their own are one line of their thickness, so the art borders, "inset"
// and "outset" show as a visible border rather than none. "thick" is one
// line of twice its thickness, as a thick underline is twice a single one.
std::vector<PatternLine> PatternOf(int32_t style)
{
    // No pattern has more than three lines, and layoutWithinRect computes just three rectangles; a
    // fourth line would be drawn on the third one's rectangle. The thick-thin and thin-thick
    // patterns of one gap size hold the same lines in reverse order.
    switch (style) {
    case kThick:
        return { { 2, 0, 0, 0, 0 } };
    case kDashDotStroked:
        return { V(7) };
    case kDashed:
        return { V(4) };
    case kDashSmallGap:
        return { V(3) };
    case kDotDash:
        return { V(5) };
    case kDotDotDash:
        return { V(6) };
    case kDotted:
        return { V(2) };
    case kDouble:
        return { V(), V(0, 1) };
    case kDoubleWave:
        return { V(1), V(1) };
    case kThickThinLargeGap:
        return { F(1.5), F(0.75, 1) };
    case kThickThinMediumGap:
        return { V(), F(0.5, 0.5) };
    case kThickThinSmallGap:
        return { V(), F(0.75, 0.75) };
    case kThinThickLargeGap:
        return { F(0.75), F(1.5, 1) };
    case kThinThickMediumGap:
        return { F(0.5), V(0, 0, 0.5) };
    case kThinThickSmallGap:
        return { F(0.75), V(0, 0, 0.75) };
    case kThinThickThinLargeGap:
        return { F(0.75), F(1.5, 1), F(0.75, 1) };
    case kThinThickThinMediumGap:
        return { F(0.5), V(0, 0, 0.5), F(0.5, 0.5) };
    case kThinThickThinSmallGap:
        return { F(0.75), V(0, 0, 0.75), F(0.75, 0.75) };
    case kThreeDEmboss:
    case kThreeDEngrave:
        return { F(1.5), V(), F(1.5) };
    case kTriple:
        return { V(), V(0, 1), V(0, 1) };
    case kWave:
        return { V(1) };
    default:
        return { V() };
    }
}

} // namespace

// Reads the last line alone, since each offset already includes the lines and gaps before it. The
// lines must therefore stay in order from the text out.
double Border::totalLinesThickness() const
{
    if (lines.empty())
        return 0;
    return lines.back().offset + lines.back().thickness;
}

// Tells whether two sides can meet line by line at a corner. A complementary style counts as a
// match because the right and bottom sides are stored mirrored: a box of one uneven style has it
// as it is on the left and reversed at the bottom. Alpha, space and shadow play no part.
bool Border::styleEquivalentToBorder(const Border& other) const
{
    if (!hasBorder() || !other.hasBorder() || std::fabs(thickness - other.thickness) > 1e-6)
        return false;
    if (style != other.style && style != styleComplementaryTo(other.style))
        return false;
    return colour.red == other.colour.red && colour.green == other.colour.green && colour.blue == other.colour.blue;
}

int32_t Border::styleComplementaryTo(int32_t style)
{
    switch (style) {
    case kThinThickSmallGap:
        return kThickThinSmallGap;
    case kThickThinSmallGap:
        return kThinThickSmallGap;
    case kThinThickMediumGap:
        return kThickThinMediumGap;
    case kThickThinMediumGap:
        return kThinThickMediumGap;
    case kThinThickLargeGap:
        return kThickThinLargeGap;
    case kThickThinLargeGap:
        return kThinThickLargeGap;
    case kThreeDEngrave:
        return kThreeDEmboss;
    case kThreeDEmboss:
        return kThreeDEngrave;
    default:
        return style;
    }
}

GraphicsColor Border::lineColourAtIndex(size_t index) const
{
    const double luminance = index < lines.size() ? lines[index].luminance : 1;
    // Full luminance skips the trip through 8-bit channels, which would round the colour: 0.5
    // becomes 128 of 255.
    if (luminance == 1)
        return colour;
    auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
    const uint32_t rgba
        = byte(colour.red) << 24 | byte(colour.green) << 16 | byte(colour.blue) << 8 | byte(colour.alpha);
    return CharacterStyleHelper::ColorFromRGBA(ColorTransformHelper::ApplyLuminanceModulation(rgba, luminance));
}

Border Border::FromLineInfo(const BorderLineInfo* info, bool complementary)
{
    Border border;
    if (!info)
        return border;
    int32_t style = info->GetStyle();
    if (style < 0 || style > kMaxStyle || style == kNil || style == kNone)
        return border;
    const double t = Finite(info->GetThickness(), kMaxThickness);
    border.space = Finite(info->GetSpace(), kMaxSpace);
    border.shadow = info->GetShadow();
    // An automatic or absent colour leaves the Border's default. The low byte is alpha, so setting
    // it to 0xFF makes the colour opaque whatever it held.
    if (const KelmoColor* colour = info->GetColor(); colour && !colour->GetIsAuto())
        border.colour = CharacterStyleHelper::ColorFromRGBA(colour->GetColor_() | 0xFF);
    // The swap has to come before the pattern is chosen, or the lines would not be mirrored.
    if (complementary)
        style = Border::styleComplementaryTo(style);
    border.style = style;
    border.thickness = t;
    // Lines from the text out: each one's offset is the thickness of the
    // lines and gaps before it plus its own gap.
    double offset = 0;
    // With kThinThickMediumGap and a thickness of 2, the first line is 0.5 thick at offset 0;
    // after a gap of 0.5 the second is at offset 1 and 2 thick, 3 in all. Mirrored, the thick line
    // is at 0 and the thin one at 2.5, again 3 in all.
    for (const PatternLine& line : PatternOf(style)) {
        const double gap = line.variableGap * t + line.fixedGap;
        const double thickness = line.variableThickness * t + line.fixedThickness;
        border.lines.push_back({ thickness, offset + gap, line.lineStyle });
        offset += gap + thickness;
    }
    if (style == kThreeDEmboss || style == kThreeDEngrave) {
        // Its first two lines lighter.
        border.lines[0].luminance = 0.85;
        border.lines[1].luminance = 0.6;
    }
    return border;
}

// One curve takes five thicknesses and only whole curves count: a length of 103 at a thickness of
// 2 gives 10, a length of 9 gives none. The cap comes before the cast, since converting a double
// too large for uint32_t is undefined.
uint32_t BordersDrawer::waveCurveCount(double length, double thickness)
{
    const double p = 5 * thickness;
    // No period, no curve: a thickness of 0 would divide by zero.
    if (!(p > 0) || !std::isfinite(p) || !std::isfinite(length))
        return 0;
    return static_cast<uint32_t>(std::min(std::floor(std::fabs(length) / p), double(kMaxWaveCurves)));
}

void BordersDrawer::drawLineWithContext(GraphicsContext& context, GraphicsPoint from, GraphicsPoint to,
    double thickness, const GraphicsColor& colour, int32_t lineStyle)
{
    if (lineStyle == 7)
        return;
    // Width, colour, dash and antialiasing are changed between the save and the restore, so they
    // do not leak into the next drawing.
    context.SaveState();
    context.SetLineWidth(thickness);
    context.SetStrokeColor(colour);
    context.BeginPath();
    context.MoveTo(from.x, from.y);
    if (lineStyle == 1) {
        context.SetAntialias(true);
        const double p = 5 * thickness;
        const bool horizontal = from.y == to.y;
        const bool vertical = from.x == to.x;
        const uint32_t n = waveCurveCount(horizontal ? to.x - from.x : to.y - from.y, thickness);
        // With n at 0 the body does not run, so the division by n cannot be by zero. A line that
        // is neither horizontal nor vertical gets no curves.
        for (uint32_t i = 0; i < n && (horizontal || vertical); ++i) {
            if (horizontal) {
                const double g = from.x + (to.x - from.x) / n * i;
                context.CurveTo(g + 0.25 * p, from.y + p, g + 0.75 * p, from.y - p, g + p, to.y);
            } else {
                const double g = from.y + (to.y - from.y) / n * i;
                context.CurveTo(from.x - p, g + 0.25 * p, from.x - p, g + 0.75 * p, to.x, g + p);
            }
        }
    } else {
        SetDash(context, lineStyle);
        context.LineTo(to.x, to.y);
    }
    context.StrokePath();
    context.RestoreState();
}

// Must run after the four borders are set. It looks at the borders and not at the show flags, so a
// side line still reaches past the box by the thickness of a matching top or bottom that is
// hidden.
void BordersDrawer::setCorners()
{
    isLeftTopMerged = borderLeft.styleEquivalentToBorder(borderTop);
    isTopRightMerged = borderTop.styleEquivalentToBorder(borderRight);
    isRightBottomMerged = borderRight.styleEquivalentToBorder(borderBottom);
    isBottomLeftMerged = borderBottom.styleEquivalentToBorder(borderLeft);
}

// Grows the text rectangle into the box, with y running downwards. Each side moves out by its
// border's space, after the indents have brought left and right in: x 100 with an indent of 36 and
// a space of 4 puts the left side at 132.
void BordersDrawer::layoutWithinRect(const GraphicsRect& r)
{
    // Where the paragraph is joined to a neighbour, the box also takes in the paragraph's margin
    // on that side, so that the side lines run on through the gap between the two.
    const double top = r.y - (showTop ? borderTop.space : 0) - (topMarginBeforeBorder ? topMargin : 0);
    const double bottom = r.y + r.height
        + (showBottom               ? borderBottom.space
                : showBottomBetween ? borderBottomBetween.space
                                    : 0)
        + (bottomMarginBeforeBorder ? bottomMargin : 0);
    const double left = r.x + leftIndentation - borderLeft.space;
    const double right = r.x + r.width - rightIndentation + borderRight.space;
    borderingRect = { left, top, right - left, bottom - top };
    m_lineRects.clear();
    // Rectangle i follows the inner edges of line i: with double borders of thickness 1 on all
    // sides, rectangle 1 lies 2 outside the box. A hidden top or bottom adds no offset.
    for (size_t i = 0; i < 3; ++i) {
        const double l = borderLeft.lineOffsetAtIndex(i);
        const double rr = borderRight.lineOffsetAtIndex(i);
        const double t = showTop ? borderTop.lineOffsetAtIndex(i) : 0;
        const double b = showBottom ? borderBottom.lineOffsetAtIndex(i)
            : showBottomBetween     ? borderBottomBetween.lineOffsetAtIndex(i)
                                    : 0;
        m_lineRects.push_back({ left - l, top - t, right - left + l + rr, bottom - top + t + b });
    }
}

void BordersDrawer::drawBorderUsingContext(GraphicsContext& context) const
{
    const GraphicsRect& B = borderingRect;
    // The size minus 1 would wrap for an empty list, so the check below must come before the first
    // call.
    auto rect = [&](size_t n) { return m_lineRects[std::min<size_t>(n, m_lineRects.size() - 1)]; };
    if (m_lineRects.empty())
        return;
    for (size_t n = borderLeft.lines.size(); n-- > 0;) {
        const GraphicsRect R = rect(n);
        const double t = borderLeft.lines[n].thickness;
        // A stroke is centred on its path, so moving out by half the thickness puts its inner edge
        // on the rectangle.
        const double x = R.x - t / 2;
        // At a merged corner line n stops at the outer edge of the other side's line n, so the
        // lines turn the corner in pairs. Otherwise it ends at the box and the horizontal side, if
        // shown, covers the corner.
        const double bottom = isBottomLeftMerged ? R.MaxY() + borderBottom.lineThicknessAtIndex(n) : B.MaxY();
        const double top = isLeftTopMerged ? R.y - borderTop.lineThicknessAtIndex(n) : B.y;
        drawLineWithContext(
            context, { x, bottom }, { x, top }, t, borderLeft.lineColourAtIndex(n), borderLeft.lines[n].lineStyle);
    }
    auto horizontal = [&](const Border& side, bool atTop, bool mergedLeft, bool mergedRight) {
        for (size_t n = side.lines.size(); n-- > 0;) {
            const GraphicsRect R = rect(n);
            const double t = side.lines[n].thickness;
            const double y = atTop ? R.y - t / 2 : R.MaxY() + t / 2;
            // A merged end stops at the outer edge of the matching side line, an unmerged one
            // crosses the whole side border, and without a side border the line ends at the box.
            // With B.x at 100 and a left border 3 wide in all, the unmerged line starts at 97.
            const double left = mergedLeft ? R.x - borderLeft.lineThicknessAtIndex(n)
                : borderLeft.hasBorder()   ? B.x - borderLeft.totalLinesThickness()
                                           : B.x;
            const double right = mergedRight ? R.MaxX() + borderRight.lineThicknessAtIndex(n)
                : borderRight.hasBorder()    ? B.MaxX() + borderRight.totalLinesThickness()
                                             : B.MaxX();
            drawLineWithContext(
                context, { left, y }, { right, y }, t, side.lineColourAtIndex(n), side.lines[n].lineStyle);
        }
    };
    if (showTop)
        horizontal(borderTop, true, isLeftTopMerged, isTopRightMerged);
    for (size_t n = borderRight.lines.size(); n-- > 0;) {
        const GraphicsRect R = rect(n);
        const double t = borderRight.lines[n].thickness;
        const double x = R.MaxX() + t / 2;
        const double top = isTopRightMerged ? R.y - borderTop.lineThicknessAtIndex(n) : B.y;
        const double bottom = isRightBottomMerged ? R.MaxY() + borderBottom.lineThicknessAtIndex(n) : B.MaxY();
        drawLineWithContext(
            context, { x, top }, { x, bottom }, t, borderRight.lineColourAtIndex(n), borderRight.lines[n].lineStyle);
    }
    // A side's shadow is a solid black bar as thick as its lines, just
    // outside them: the right one from the box's top down past its bottom,
    // the bottom one from the box's left on under the right one's end.
    const GraphicsColor black { 0, 0, 0, 1 };
    // The bar is centred one and a half times its thickness outside the box. At a thickness of 2
    // that is 3 out, so it covers 2 to 4 while the lines fill 0 to 2.
    const auto grown = [&](double a) {
        const double g = a + a / 2;
        return GraphicsRect { B.x - g, B.y - g, B.width + 2 * g, B.height + 2 * g };
    };
    if (borderRight.shadow && borderRight.hasBorder()) {
        const double s = borderRight.totalLinesThickness();
        const GraphicsRect G = grown(s);
        drawLineWithContext(context, { G.MaxX(), G.MaxY() + (bottomMarginBeforeBorder ? bottomMargin : 0) },
            { G.MaxX(), B.y - (topMarginBeforeBorder ? topMargin : 0) }, s, black, 0);
    }
    if (showBottom) {
        horizontal(borderBottom, false, isBottomLeftMerged, isRightBottomMerged);
        if (borderBottom.shadow) {
            const double s = borderBottom.totalLinesThickness();
            const GraphicsRect G = grown(s);
            drawLineWithContext(context, { B.x, G.MaxY() }, { G.MaxX() + s / 2, G.MaxY() }, s, black, 0);
        }
    }
    // initWithParagraph does not turn on both this and the bottom side. The line belongs to the
    // upper paragraph of a joined pair and also crosses the first line's thickness of each side
    // border.
    if (showBottomBetween)
        for (size_t n = borderBottomBetween.lines.size(); n-- > 0;) {
            const double t = borderBottomBetween.lines[n].thickness;
            const double y = rect(n).MaxY() + t / 2;
            drawLineWithContext(context, { B.MaxX() + borderRight.lineThicknessAtIndex(0), y },
                { B.x - borderLeft.lineThicknessAtIndex(0), y }, t, borderBottomBetween.lineColourAtIndex(n),
                borderBottomBetween.lines[n].lineStyle);
        }
}

// Decides whether two paragraphs share one box: their border sets must match and their border
// positions agree within 0.01 inch. Two paragraphs without borders match too, but
// initWithParagraph returns before asking about those.
bool BordersDrawer::sameBorderAndMarginsBetween(Paragraph1& paragraph, Paragraph1& neighbour)
{
    ParagraphStyleBase* a = paragraph.GetParagraphStyle();
    ParagraphStyleBase* b = neighbour.GetParagraphStyle();
    if (!SameSet(a ? a->GetBorderInfo() : nullptr, b ? b->GetBorderInfo() : nullptr))
        return false;
    double leftA = 0, rightA = 0, leftB = 0, rightB = 0;
    Positions(a, leftA, rightA);
    Positions(b, leftB, rightB);
    return std::fabs(leftA - leftB) < 0.01 && std::fabs(rightA - rightB) < 0.01;
}

BordersDrawer BordersDrawer::initWithParagraph(Paragraph1& paragraph)
{
    BordersDrawer drawer;
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    BorderInfo* borders = style ? style->GetBorderInfo() : nullptr;
    // Shading without borders still keeps to the indents. The box's left
    // side stands by the text's leftmost edge: a hanging first line takes
    // it out with the line.
    double left = 0, first = 0;
    DocumentInfo::textIndentsOfStyle(style, left, first);
    drawer.leftIndentation = Finite(left, 1584);
    // The clamp ignores an indented first line and lets a hanging one go out no further than 0: 36
    // with -18 gives 18, with -50 gives 0, with 18 stays 36. Finite has made the indent
    // non-negative, which keeps the clamp's bounds in order.
    if (std::isfinite(first))
        drawer.leftIndentation += std::clamp(first, -drawer.leftIndentation, 0.0);
    if (MarginInfo* margins = style ? style->GetMarginInfo() : nullptr)
        drawer.rightIndentation = Finite(margins->GetRightMargin() * 72, 1584);
    if (!borders)
        return drawer;
    Paragraph1* previous = Sibling(paragraph, -1);
    Paragraph1* next = Sibling(paragraph, 1);
    const bool joinedPrevious = previous && sameBorderAndMarginsBetween(paragraph, *previous);
    const bool joinedNext = next && sameBorderAndMarginsBetween(paragraph, *next);
    drawer.borderTop = Border::FromLineInfo(borders->GetTopBorder());
    drawer.borderLeft = Border::FromLineInfo(borders->GetLeftBorder());
    // The right, bottom and between sides mirror their patterns, so that
    // the outer line stays outside.
    drawer.borderBottom = Border::FromLineInfo(borders->GetBottomBorder(), true);
    drawer.borderRight = Border::FromLineInfo(borders->GetRightBorder(), true);
    drawer.borderBottomBetween = joinedNext ? Border::FromLineInfo(borders->GetBetweenBorder(), true) : Border();
    // In a joined run the first paragraph draws the top and the last one the bottom; each but the
    // last draws the between line under itself, if one is set.
    drawer.showTop = drawer.borderTop.hasBorder() && !joinedPrevious;
    drawer.showBottom = drawer.borderBottom.hasBorder() && !joinedNext;
    drawer.showBottomBetween = drawer.borderBottomBetween.hasBorder();
    drawer.topMarginBeforeBorder = joinedPrevious;
    drawer.bottomMarginBeforeBorder = joinedNext;
    drawer.topMargin = Margin(style, paragraph, true);
    drawer.bottomMargin = Margin(style, paragraph, false);
    drawer.setCorners();
    return drawer;
}

void BordersDrawer::drawBordersAndShadingForParagraph(Paragraph1& paragraph, const GraphicsRect& frameRect,
    GraphicsContext& context, const TextUnitMetricsProtocol&, double textBottom)
{
    BordersDrawer drawer = initWithParagraph(paragraph);
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    const DocumentShading* shading = style ? style->GetBackgroundShading() : nullptr;
    const bool bordered = drawer.borderTop.hasBorder() || drawer.borderLeft.hasBorder()
        || drawer.borderBottom.hasBorder() || drawer.borderRight.hasBorder() || drawer.borderBottomBetween.hasBorder();
    if (!bordered && !shading)
        return;
    // A multiple line spacing puts its extra under each line's glyphs: a
    // box closing under the last line stands its bottom under the glyphs,
    // its extra below the box. Exact and at-least heights are the lines'
    // own and keep the whole rect.
    GraphicsRect rect = frameRect;
    const LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    // The text bottom counts only when it lies strictly inside the rectangle: y 100, height 30 and
    // a text bottom of 122 give a height of 22. A paragraph joined to the next keeps its full
    // height, or its side lines would stop short of the next one's.
    if (spacing && spacing->GetLineSpacingType() == LineSpacing::kMultiple && !drawer.bottomMarginBeforeBorder
        && std::isfinite(textBottom) && textBottom > rect.y && textBottom < rect.y + rect.height)
        rect.height = textBottom - rect.y;
    // Needed for shading without borders too, because the fill uses borderingRect.
    drawer.layoutWithinRect(rect);
    // The ground first, under the lines and the text.
    if (shading)
        BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(shading, drawer.borderingRect, context);
    if (bordered)
        drawer.drawBorderUsingContext(context);
}

namespace {

// The grid columns of the row's cell at index: its first and its last. The
// style rules ask by grid column, so a cell after a wide one is asked at its
// own column and a wide cell's right side meets the cell after it.
std::pair<uint32_t, uint32_t> GridColumnsOfCell(const Table1& table, uint32_t row, uint32_t index)
{
    const TableRow1* engineRow = table.GetRow(row);
    const TableCell1* cell = engineRow ? engineRow->GetCellAt(index) : nullptr;
    if (!cell)
        return { index, index };
    // A span of 0 counts as 1, and first column 2 with a span of 3 gives 2 and 4. The sum is made
    // in 64 bits so that a large span cannot wrap.
    const uint64_t last = uint64_t(cell->GetFirstCol()) + std::max<uint32_t>(1, cell->GetColSpan()) - 1;
    return { cell->GetFirstCol(), static_cast<uint32_t>(std::min<uint64_t>(last, UINT32_MAX)) };
}

} // namespace

TableCellBordersDrawer TableCellBordersDrawer::initWithTable(Table1& table, uint32_t row, uint32_t index)
{
    TableCellBordersDrawer drawer;
    const auto [column, lastColumn] = GridColumnsOfCell(table, row, index);
    drawer.borderLeft = Border::FromLineInfo(table.GetCellLeftBorder(row, column));
    drawer.borderTop = Border::FromLineInfo(table.GetCellTopBorder(row, column));
    drawer.borderRight = Border::FromLineInfo(table.GetCellRightBorder(row, lastColumn), true);
    drawer.borderBottom = Border::FromLineInfo(table.GetCellBottomBorder(row, column), true);
    // A shared edge is drawn once: if the cell above has a bottom border at this column, this cell
    // leaves out its top. The row test comes first because row - 1 would wrap at row 0.
    const bool aboveDrawsBottom
        = row > 0 && Border::FromLineInfo(table.GetCellBottomBorder(row - 1, column)).hasBorder();
    drawer.showTop = drawer.borderTop.hasBorder() && !aboveDrawsBottom;
    drawer.showBottom = drawer.borderBottom.hasBorder();
    // Cells merged down a column are one: no line between their parts.
    const TableRow1* engineRow = table.GetRow(row);
    const TableCell1* cell = engineRow ? engineRow->GetCellAt(index) : nullptr;
    const TableRow1* rowBelow = table.GetRow(row + 1);
    // GetCell is asked by grid column, since the part below may stand at a different index in its
    // own row.
    const TableCell1* below = cell && rowBelow ? rowBelow->GetCell(cell->GetFirstCol()) : nullptr;
    if (cell && cell->ContinuesCellAbove())
        drawer.showTop = false;
    // The middle part of a cell merged over three rows loses both its top and its bottom but keeps
    // its left and right sides.
    if (below && below->ContinuesCellAbove())
        drawer.showBottom = false;
    drawer.setCorners();
    return drawer;
}

// column is the cell's index in the row, not a grid column: initWithTable passes it to GetCellAt
// and looks up the grid columns itself.
void TableCellBordersDrawer::drawBordersForTable(Table1& table, uint32_t row, uint32_t column, const GraphicsRect& rect,
    GraphicsContext& context, const TextUnitMetricsProtocol&)
{
    TableCellBordersDrawer drawer = initWithTable(table, row, column);
    if (!drawer.borderTop.hasBorder() && !drawer.borderLeft.hasBorder() && !drawer.borderBottom.hasBorder()
        && !drawer.borderRight.hasBorder())
        return;
    drawer.layoutWithinRect(rect);
    drawer.drawBorderUsingContext(context);
}

// The borders are built here only for their spaces, which help set the size of the box; no line is
// stroked. The shading is looked up at the cell's first grid column.
void TableCellBordersDrawer::drawShadingForTable(Table1& table, uint32_t row, uint32_t column, const GraphicsRect& rect,
    GraphicsContext& context, const TextUnitMetricsProtocol&)
{
    TableCellBordersDrawer drawer = initWithTable(table, row, column);
    drawer.layoutWithinRect(rect);
    BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(
        table.GetCellBackgroundShading(row, GridColumnsOfCell(table, row, column).first), drawer.borderingRect,
        context);
}

} // namespace kelmo
