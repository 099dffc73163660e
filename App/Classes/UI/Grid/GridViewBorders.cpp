// What the grid draws on a cell besides its text: borders with their
// styles, double lines and corner joins; conditional data bars and icons.

#include "App/Classes/UI/Grid/GridIconStrips.h"
#include "App/Classes/UI/Grid/GridView.h"

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Spreadsheet/ConditionalFormats/BarInfo.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include "App/Classes/iPhone/DrawingHelpers.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Drawn as two thin strokes, one text unit to either side of the border's centre. The width
// StrokeOfStyle gives for this style is that of one of the two.
constexpr int32_t kDouble = 6;
// Goes through strokeSlantedDash when there is a graphics context. Without one it falls to the
// default case of StrokeOfStyle, a solid line of width 0.
constexpr int32_t kSlantDashDot = 13;

// Unscaled measures; StrokeAtScale multiplies both by the zoom. The dash lengths alternate drawn
// and blank, and an empty list means a solid line.
struct BorderStroke {
    double width; // text units; 0 the thinnest line
    std::vector<double> dashes; // text units
};

// Styles 8, 10 and 12 are 3, 9 and 11 with the width and the dash lengths doubled: { 4, 2 } at
// width 1 becomes { 8, 4 } at width 2. Keep the pairs in step when changing one. An unknown style
// gives a solid line of width 0, not an error.
BorderStroke StrokeOfStyle(int32_t style)
{
    switch (style) {
    case 1:
        return { 1, {} };
    case 2:
        return { 2, {} };
    case 3:
        return { 1, { 4, 2 } };
    case 4:
        return { 1, { 2, 2 } };
    case 5:
        return { 3, {} };
    case 6:
        return { 1, {} };
    case 7:
        return { 1, { 1, 1 } };
    case 8:
        return { 2, { 8, 4 } };
    case 9:
        return { 1, { 2, 2, 6, 2 } };
    case 10:
        return { 2, { 4, 4, 12, 4 } };
    case 11:
        return { 1, { 2, 2, 2, 2, 6, 2 } };
    case 12:
        return { 2, { 4, 4, 4, 4, 12, 4 } };
    default:
        return { 0, {} };
    }
}

// A missing line counts as style 0, so a nonzero result also proves that the pointer is not null.
int32_t StyleOf(const CellBorderLineInfo* line)
{
    return line ? line->GetBorderStyle() : 0;
}

// The slanted-dash cell: two parallelograms of a 24 s x 2 s tile.
void DrawPatternCell(const BorderPatternInfo& info, GraphicsContext& context)
{
    const double s = info.scaleFactor;
    context.SetFillColor(GraphicsColorFromCOLORREF(info.lineColor));
    // Along the top edge, at a scale of 1, the dashes cover 4 to 16 and 20 to 24. The gap from 16
    // to 20 is as wide as the one from 24 to 4 of the next tile, so the rhythm carries on across
    // the seam. The bottom edge is the same shifted left by 4, which makes the slant.
    context.BeginPath();
    context.MoveTo(4 * s, 0);
    context.LineTo(16 * s, 0);
    context.LineTo(12 * s, 2 * s);
    context.LineTo(0, 2 * s);
    context.ClosePath();
    context.MoveTo(20 * s, 0);
    context.LineTo(24 * s, 0);
    context.LineTo(20 * s, 2 * s);
    context.LineTo(16 * s, 2 * s);
    context.ClosePath();
    context.FillPath();
}

} // namespace

// The sign trims or extends one line of a double border at a corner. Callers add the result to a
// start and subtract it from an end, so a positive value shortens the line and a negative one
// lengthens it. The first argument is the border on this line's own side of the corner and wins
// when both are double. With d = 2, both double gives 2, only b gives -2, neither gives 0.
double GridView::doubleLineAdjustment(const CellBorderLineInfo* a, const CellBorderLineInfo* b, double d)
{
    if (StyleOf(a) == kDouble)
        return d;
    if (StyleOf(b) == kDouble)
        return -d;
    return 0;
}

// Skips hidden rows, so a join looks at the row that is really shown next to this one. With rows 3
// and 4 hidden, row 5 gives 2. The result is -1 when no row above is visible, and a row past the
// sheet's end starts the search at the last row. With no worksheet, rows count as visible.
int32_t GridView::getVisibleRowAbove(Worksheet* worksheet, int32_t row)
{
    for (int32_t r = std::min(row, kMaxRows) - 1; r >= 0; --r) {
        if (!worksheet || !worksheet->GetHideRow(r))
            return r;
    }
    return -1;
}

// The column counterpart of getVisibleRowAbove, with the same limits and the same -1 for none.
int32_t GridView::getVisibleColBefore(Worksheet* worksheet, int32_t col)
{
    for (int32_t c = std::min(col, kMaxColumns) - 1; c >= 0; --c) {
        if (!worksheet || !worksheet->GetHideCol(c))
            return c;
    }
    return -1;
}

namespace {

// A style's stroke at the grid's scale, made once per style and scale: a
// frame of dashed borders makes no effect (nor a list of lengths) per cell.
struct ScaledStroke {
    int32_t style;
    double scale;
    double width;
    // Null for a solid line, which SetupContext tests before setting an effect.
    RefPtr<DashPathEffect> dash;
};

// The reference points into a list that the next call may empty or reallocate, so use it before
// asking for another stroke. The scale is compared exactly, so even a tiny change of zoom makes a
// new entry.
const ScaledStroke& StrokeAtScale(int32_t style, double u)
{
    // A few styles at a few zooms; emptied when full.
    constexpr size_t kMaxKept = 64;
    // One list per thread, so no lock is needed.
    thread_local std::vector<ScaledStroke> kept;
    for (const ScaledStroke& each : kept)
        if (each.style == style && each.scale == u)
            return each;
    // Emptying comes before the push, which keeps the list at 64 entries or fewer and leaves the
    // new entry in place for the return.
    if (kept.size() >= kMaxKept)
        kept.clear();
    const BorderStroke stroke = StrokeOfStyle(style);
    RefPtr<DashPathEffect> dash;
    if (!stroke.dashes.empty()) {
        // Scales a copy of the lengths: { 4, 2 } at u = 1.5 becomes { 6, 3 }.
        std::vector<double> lengths(stroke.dashes);
        for (double& length : lengths)
            length *= u;
        dash = DashPathEffect::initWithFloats(std::move(lengths), 0);
    }
    kept.push_back({ style, u, stroke.width * u, std::move(dash) });
    return kept.back();
}

} // namespace

// Hands out a shared paint that is good only until the next request for one. An effect is set here
// for dashed styles but not removed for solid ones, so whoever draws with the paint must clear it
// afterwards, as the stroke helper in drawCellBorders does.
Paint& GridView::SetupContext(GraphicsContext* context, int32_t style, uint32_t color)
{
    const ScaledStroke& stroke = StrokeAtScale(style, PixelsPerTextUnit());
    Paint& paint = Paint::reusable_PaintForStroke(color, context, stroke.width);
    if (stroke.dash)
        paint.setPathEffect(stroke.dash);
    paint.setAntiAlias(false);
    return paint;
}

// Draws only the top and left edges of the cell. The right and bottom borders are read just to
// shape the corners of double lines.
void GridView::drawCellBorders(Canvas& canvas, const CellDrawingInfo& info)
{
    Worksheet* sheet = worksheet();
    if (!info.displayFormat || !sheet)
        return;
    // t is the thickness of the grid line between cells, and d the distance of either line of a
    // double border from the centre.
    const double u = PixelsPerTextUnit(), t = gridLineThickness(), d = u;
    const GraphicsRect& cell = info.cellRect;
    const double left = cell.x, top = cell.y, right = cell.x + cell.width, bottom = cell.y + cell.height;
    const int32_t col = info.col, row = info.row;
    const CellBorderLineInfo* topLine = sheet->GetCellBorderDisplay(CellBorderFormat::kTop, col, row);
    const CellBorderLineInfo* leftLine = sheet->GetCellBorderDisplay(CellBorderFormat::kLeft, col, row);

    // The line must not be null, as its colour is read at once. The callers ensure this by testing
    // StyleOf for nonzero first.
    auto stroke = [&](const CellBorderLineInfo* line, double x1, double y1, double x2, double y2) {
        const int32_t style = StyleOf(line);
        if (style == kSlantDashDot && canvas.ctx()) {
            strokeSlantedDash(*canvas.ctx(), line->GetBorderColor_(), x1, y1, x2, y2);
            return;
        }
        Paint& paint = SetupContext(canvas.ctx(), style, line->GetBorderColor_());
        PaintPath& path = PaintPath::reusablePath();
        path.moveTo(x1, y1);
        path.lineTo(x2, y2);
        canvas.drawPath(path, paint);
        // The path is shared, so its segment must go before the next stroke adds one, and the dash
        // effect must not stay on the shared paint.
        path.rewind();
        paint.setPathEffect(nullptr);
    };

    if (StyleOf(topLine) != 0) {
        // The border is centred on the grid line just outside the cell: a top of 20 and a t of 1
        // give 19.5.
        const double y0 = top - t / 2;
        if (StyleOf(topLine) != kDouble) {
            // Starts a full t before the cell, so the line also covers the corner where the grid
            // lines cross.
            stroke(topLine, left - t, y0, right, y0);
        } else {
            double upperStart = left - t / 2, upperEnd = right - t / 2;
            double lowerStart = upperStart, lowerEnd = upperEnd;
            if (getVisibleRowAbove(sheet, row) >= 0) {
                const int32_t above = getVisibleRowAbove(sheet, row);
                const CellBorderLineInfo* aboveLeft = sheet->GetCellBorderDisplay(CellBorderFormat::kLeft, col, above);
                const CellBorderLineInfo* aboveRight
                    = sheet->GetCellBorderDisplay(CellBorderFormat::kRight, col, above);
                const CellBorderLineInfo* rightLine = sheet->GetCellBorderDisplay(CellBorderFormat::kRight, col, row);
                // The arguments swap places between the upper and the lower line, so the two move
                // apart at a corner. With left = 100, t = 1, d = 2 and only this cell's left
                // border double, the upper line starts at 97.5 and the lower at 101.5. Those are
                // the x positions of the two left lines, so outer meets outer and inner meets
                // inner.
                upperStart += doubleLineAdjustment(aboveLeft, leftLine, d);
                upperEnd -= doubleLineAdjustment(aboveRight, rightLine, d);
                lowerStart += doubleLineAdjustment(leftLine, aboveLeft, d);
                lowerEnd -= doubleLineAdjustment(rightLine, aboveRight, d);
            }
            stroke(topLine, upperStart, y0 - d, upperEnd, y0 - d);
            stroke(topLine, lowerStart, y0 + d, lowerEnd, y0 + d);
        }
    }
    if (StyleOf(leftLine) != 0 && info.showLeftBorder) {
        const double x0 = left - t / 2;
        if (StyleOf(leftLine) != kDouble) {
            stroke(leftLine, x0, top - t, x0, bottom);
        } else {
            // The same joins turned by a quarter: outer is the line nearer the previous column,
            // inner the one nearer this cell. With top = 20, t = 1, d = 2 and only this cell's top
            // border double, outer starts at 17.5 and inner at 21.5, level with the two top lines.
            double outerStart = top - t / 2, outerEnd = bottom - t / 2;
            double innerStart = outerStart, innerEnd = outerEnd;
            const int32_t before = getVisibleColBefore(sheet, col);
            if (before >= 0) {
                const CellBorderLineInfo* beforeTop = sheet->GetCellBorderDisplay(CellBorderFormat::kTop, before, row);
                const CellBorderLineInfo* beforeBottom
                    = sheet->GetCellBorderDisplay(CellBorderFormat::kBottom, before, row);
                const CellBorderLineInfo* bottomLine = sheet->GetCellBorderDisplay(CellBorderFormat::kBottom, col, row);
                outerStart += doubleLineAdjustment(beforeTop, topLine, d);
                outerEnd -= doubleLineAdjustment(beforeBottom, bottomLine, d);
                innerStart += doubleLineAdjustment(topLine, beforeTop, d);
                innerEnd -= doubleLineAdjustment(bottomLine, beforeBottom, d);
            }
            stroke(leftLine, x0 - d, outerStart, x0 - d, outerEnd);
            stroke(leftLine, x0 + d, innerStart, x0 + d, innerEnd);
        }
    }
}

void GridView::strokeSlantedDash(GraphicsContext& context, uint32_t color, double x1, double y1, double x2, double y2)
{
    const double s = getScaleFactor();
    // The callback holds a share of the info, so the scale and colour live as long as the pattern
    // can still ask for its tile.
    auto info = std::make_shared<BorderPatternInfo>(BorderPatternInfo { s, color });
    RefPtr<GraphicsPattern> pattern = GraphicsPattern::Create({ 0, 0, 24 * s, 2 * s }, GraphicsTransform::Identity(),
        24 * s, 2 * s, [info](GraphicsContext& cell) { DrawPatternCell(*info, cell); });
    if (!pattern)
        return;
    // The tile's two rows of slanted dashes show along a line as wide as
    // the tile is high.
    context.SaveState();
    context.SetStrokePattern(pattern);
    context.SetLineWidth(2 * s);
    context.BeginPath();
    context.MoveTo(x1, y1);
    context.LineTo(x2, y2);
    context.StrokePath();
    context.RestoreState();
}

// A bar runs from the axis to the value, both given as fractions of the box width. With left = 0,
// length = 100, an axis at 0.25 and a value at 0.75, it spans 25 to 75, less the gap at the axis.
void GridView::drawDataBars(Canvas& canvas, const CellDrawingInfo& info)
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    double fraction = 0;
    const BarInfo* bar = sheet->GetCellBarDisplay(info.col, info.row, &fraction);
    if (!bar)
        return;
    const double u = PixelsPerTextUnit();
    const GraphicsRect& cell = info.cellRect;
    // The box keeps one unit free at the left and top, and two at the right and bottom.
    const double left = cell.x + u, top = cell.y + u, bottom = cell.y + cell.height - 2 * u;
    const double length = cell.width - 3 * u;
    // Written as negated comparisons so that NaN sizes are turned away too.
    if (!(length > 0) || !(bottom > top))
        return;
    // Fractions outside 0 to 1, or none, stay inside the box.
    const double axisPosition
        = std::isfinite(bar->GetAxisPosition()) ? std::clamp(bar->GetAxisPosition(), 0.0, 1.0) : 0;
    // A value that is not finite falls on the axis, so no bar is drawn but the axis still is.
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : axisPosition;
    const float a = float(left + length * axisPosition);
    const float v = float(left + length * fraction);
    if (v != a) {
        const bool positive = v >= a;
        // The bar stands one unit off the axis. With u = 2 and a = 50, a value at 80 fills 52 to
        // 80 and one at 20 fills 20 to 48. A value at 51 would end before it starts, so the tests
        // below skip it.
        const double barLeft = positive ? a + u : v, barRight = positive ? v : a - u;
        const KelmoColor* fill = positive ? bar->GetPositiveFillColor() : bar->GetNegativeFillColor();
        const KelmoColor* border = positive ? bar->GetPositiveBorderColor() : bar->GetNegativeBorderColor();
        if (fill && barRight > barLeft) {
            Paint& paint = Paint::reusable_PaintForFill(fill->GetColor_(), canvas.ctx());
            // The gradient goes from the fill colour at the axis to white at the value's end, so
            // it also turns round for negative bars.
            if (bar->HasGradient())
                paint.setShader(LinearGradient::initWithLeft(a, 0, v, 0, fill->GetColor_(), 0xffffffff, 1));
            canvas.drawRect(barLeft, top, barRight, bottom, paint);
        }
        if (border && barRight > barLeft) {
            Paint& paint = Paint::reusable_PaintForStroke(border->GetColor_(), canvas.ctx(), u);
            canvas.drawRect(barLeft, top, barRight, bottom, paint);
        }
    }
    if (const KelmoColor* axis = bar->GetAxisColor()) {
        Paint& paint = Paint::reusable_PaintForStroke(axis->GetColor_(), canvas.ctx(), u);
        paint.setPathEffect(DashPathEffect::initWithFloats({ 3 * u, 3 * u }, 0));
        canvas.drawLine(a, cell.y, a, cell.y + cell.height, paint);
    }
}

// Four fifths of the font's height. The ascent is negative above the baseline: -15 with a descent
// of 5 gives 16. Clamping first keeps the conversion to an integer defined.
int32_t GridView::getIconSetIconHeight(const Paint& paint)
{
    const double height = 0.8 * (paint.descent() - paint.ascent());
    return std::isfinite(height) ? int32_t(std::clamp(height, 0.0, 1e6)) : 0;
}

// The grid's cache owns the strip and the caller only borrows it. A failed load is not cached, so
// the next call tries again.
GraphicsImage* GridView::getIconSetStrip(int32_t type)
{
    auto found = m_cachedIconsStrips.find(type);
    if (found != m_cachedIconsStrips.end())
        return found->second.get();
    RefPtr<GraphicsImage> strip = GridIconStrips::stripForType(type);
    if (!strip)
        return nullptr;
    // Taken before ownership moves into the map, because strip is empty afterwards.
    GraphicsImage* lent = strip.get();
    m_cachedIconsStrips.emplace(type, strip.releaseNonNull());
    return lent;
}

void GridView::drawIconSets(Canvas& canvas, CellDrawingInfo& info)
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    int32_t type = 0, index = 0;
    bool showText = true;
    if (!sheet->GetCellIconDisplay(info.col, info.row, &type, &index, &showText))
        return;
    GraphicsImage* strip = getIconSetStrip(type);
    if (!strip || strip->GetHeight() <= 0)
        return;
    // Icons are squares side by side, so the strip's height is also an icon's width: 60 by 20
    // holds three.
    const int32_t side = strip->GetHeight();
    const int32_t count = strip->GetWidth() / side;
    // Indexes past the strip draw nothing.
    if (index < 0 || index >= count)
        return;
    const Paint& paint = setupPaintForCellFormat(info.displayFormat, canvas.ctx());
    const int32_t marginH = getCellHorizontalMargins(paint), marginV = getCellVerticalMargins(paint);
    const int32_t k = getIconSetIconHeight(paint);
    const GraphicsRect& cell = info.cellRect;
    const CellAlignmentFormat* alignment = info.displayFormat ? info.displayFormat->GetAlignmentFormat() : nullptr;
    const int32_t vAlign = alignment ? alignment->GetVAlign() : 2;
    double y = vAlign == 0 ? cell.y + marginV
        : vAlign == 1      ? cell.y + (cell.height - k) / 2
                           : cell.y + cell.height - marginV - k;
    // The icon sits at the left unless the cell hides its text and the format asks for the icon to
    // be aligned.
    int32_t hAlign = 3;
    if (!info.displayFormat->GetShowText() && info.displayFormat->GetApplyIconsetAlignment())
        hAlign = alignment ? alignment->GetHAlign() : 3;
    double x;
    switch (hAlign) {
    case 1:
        x = cell.x + (cell.width - k) / 2;
        break;
    case 2:
        x = cell.x + cell.width - marginH - k;
        break;
    case 0:
        // General alignment follows the content: text puts the icon at the left, other values at
        // the right.
        x = info.dataType == 1 || sheet->GetCellDisplayType(info.col, info.row) == kDisplayTypeText
            ? cell.x + marginH
            : cell.x + cell.width - marginH - k;
        break;
    default:
        x = cell.x + marginH;
        break;
    }
    // Icons are counted from the right end of the strip. In a 60 by 20 strip, index 0 starts at 40
    // and index 2 at 0.
    const double sourceX = double(strip->GetWidth()) - double(index + 1) * side;
    canvas.drawBitmap(*strip, { sourceX, 0, double(side), double(side) },
        { std::trunc(x), std::trunc(y), double(k), double(k) }, &paint);
    // Records the room the icon takes, margin included. The early returns above leave this field
    // as it was.
    info.iconWidth = k + marginH;
}

} // namespace kelmo
