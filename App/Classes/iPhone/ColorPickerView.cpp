/*
 * Computes, draws and picks from a grid of colour cells, and paints a rounded swatch of a single
 * colour. The grid's state is the selected colour, the hue of its first column and the hue step
 * between columns. Drawing and picking both go through colorValueFrom with that state, so a tap
 * yields the value the cell was painted from. markedCell works the other way, from the selected
 * colour back to a cell, and allows some tolerance because colour values are truncated to bytes.
 */
#include "App/Classes/iPhone/ColorPickerView.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

Ref<String> PickerText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

int64_t PickerWrapDegrees(int64_t degrees)
{
    // The remainder of a negative number is negative in C++, so a turn is added and the remainder
    // taken again: -5 stays -5, becomes 355 and remains 355, while 725 gives 5, then 365, then 5.
    return ((degrees % 360) + 360) % 360;
}

} // namespace

ColorPickerView::ColorPickerView(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
}

Ref<ColorPickerView> ColorPickerView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new ColorPickerView(frame));
}

void ColorPickerView::setHue(int hue)
{
    // A step of 0 would divide by zero below. Otherwise the integer division drops the remainder:
    // 123 with a step of 5 is 24 * 5 = 120, and -7 is -5.
    if (m_iHueStep == 0) {
        m_hue = 0;
        return;
    }
    // In 64 bits, so that the lowest int over a step of -1 cannot overflow.
    const int64_t rounded = static_cast<int64_t>(hue) / m_iHueStep * m_iHueStep;
    m_hue = static_cast<int>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

void ColorPickerView::setSelectedColor(uint32_t color)
{
    m_selectedColor = color;
    const FHSBColor hsb = ColorUtilities::HSBFromRGB(ColorUtilities::FRGBColorFromCOLORREF(color));
    // Pages the grid so that its first column has the colour's hue, cut to whole degrees:
    // 0x00FF00FF starts it at 120. A grey has hue 0 and so returns the grid to the reds.
    m_hue = static_cast<int>(hsb.hue * 360);
    setNeedsDisplay();
}

int ColorPickerView::columnHue(int hue, int step, int column)
{
    return static_cast<int>(PickerWrapDegrees(static_cast<int64_t>(hue) + static_cast<int64_t>(column) * step));
}

namespace {

struct PickerRGB {
    double red, green, blue, alpha;
};

// In double precision, so that a tone of 40 % is 0x66 and not one less
// through a single-precision 0.4 just below it.
PickerRGB PickerCellRGB(int hue, int step, int row, int column)
{
    // Also keeps the table lookups below within their ten entries.
    if (row < 0 || row >= ColorPickerView::kRows || column < 0 || column >= ColorPickerView::kColumns)
        return { 0, 0, 0, 1 };
    // Column 0 is white with alpha 0, which becomes exactly kNoneColor. Columns 1 to 7 climb from
    // black to white in sixths: column 4 is 3 / 6 = 0.5, or 0x7F7F7FFF as a value.
    if (row == 0) {
        const double level = column == 0 ? 1.0 : (column - 1) / 6.0;
        return { level, level, level, column == 0 ? 0.0 : 1.0 };
    }
    // Indexed by row; entry 0 is not reached, as the grey row has returned. Rows 1 to 5 brighten
    // at full saturation, then rows 6 to 9 fade towards white at full brightness. markedCell
    // repeats these levels as formulas, so the two must change together.
    static constexpr double kSaturation[] = { 0, 1, 1, 1, 1, 1, 0.8, 0.6, 0.4, 0.2 };
    static constexpr double kBrightness[] = { 1, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1, 1 };
    const double s = kSaturation[row];
    const double v = kBrightness[row];
    // The wheel has six sectors, i being the sector and f the position within it. Hue 120, step 5,
    // column 1 is 125 degrees, so h is 2.083, i is 2 and f is 0.083; in row 5 that gives red 0,
    // green 1, blue 0.083, or 0x00FF15FF. columnHue stays below 360, so i is at most 5 and the
    // default case is sector 0.
    const double h = ColorPickerView::columnHue(hue, step, column) / 360.0 * 6;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (i) {
    case 1:
        return { q, v, p, 1 };
    case 2:
        return { p, v, t, 1 };
    case 3:
        return { p, q, v, 1 };
    case 4:
        return { t, p, v, 1 };
    case 5:
        return { v, p, q, 1 };
    default:
        return { v, t, p, 1 };
    }
}

} // namespace

FRGBColor ColorPickerView::getColorFrom(int hue, int step, int row, int column)
{
    const PickerRGB rgb = PickerCellRGB(hue, step, row, column);
    return { static_cast<float>(rgb.red), static_cast<float>(rgb.green), static_cast<float>(rgb.blue),
        static_cast<float>(rgb.alpha) };
}

uint32_t ColorPickerView::colorValueFrom(int hue, int step, int row, int column)
{
    // Works from the double components and not from getColorFrom, whose floats could fall just
    // below a whole byte and lose one in the truncation.
    const PickerRGB rgb = PickerCellRGB(hue, step, row, column);
    auto byte = [](double component) { return static_cast<uint32_t>(static_cast<int>(255 * component)); };
    return byte(rgb.red) << 24 | byte(rgb.green) << 16 | byte(rgb.blue) << 8 | byte(rgb.alpha);
}

int64_t ColorPickerView::colorNumber(int hue, int step, int row, int column)
{
    // Numbers run down a column and on into the next, nine to a column. Counting the steps before
    // the first column lets a colour keep its number as the grid is paged: row 1 of column 1 at
    // hue 0 and row 1 of column 0 at hue 5 are both 10. At hue 320, the last cell is 9 * (7 + 64)
    // + 9 = 648.
    const int64_t pages = step == 0 ? 0 : static_cast<int64_t>(hue) / step;
    return 9 * (column + pages) + row;
}

Ref<String> ColorPickerView::labelForCell(int hue, int step, int row, int column)
{
    if (row == 0) {
        if (column == 0)
            return PickerText(u"None");
        if (column == 1)
            return PickerText(u"Black");
        if (column == kColumns - 1)
            return PickerText(u"White");
        // The greys between black and white have no name; drawPalette skips an empty label.
        return String::Create();
    }
    // The number consists of ASCII characters, so each char widens directly to one UTF-16 unit.
    const std::string number = std::to_string(colorNumber(hue, step, row, column));
    return String::Create(std::u16string(number.begin(), number.end()));
}

std::optional<ColorPickerView::Cell> ColorPickerView::markedCell() const
{
    const FHSBColor hsb = ColorUtilities::HSBFromRGB(ColorUtilities::FRGBColorFromCOLORREF(m_selectedColor));
    // Greys have no hue to compare and are placed by brightness alone. The factor 7 finds each
    // grey cell again despite truncation: column 4 stores 127, 127 / 255 * 7 is 3.49, and 1 + 3 is
    // column 4. White reaches 7 and is held at 6, the last column.
    if (!(hsb.saturation > 0)) {
        if ((m_selectedColor & 0xFF) == 0)
            return Cell { 0, 0 };
        return Cell { 0, 1 + std::min(static_cast<int>(hsb.brightness * 7), 6) };
    }
    int markedRow = -1;
    // Rows 0 to 4 are matched by brightness, r / 5, and rows 5 to 9 by saturation, 1 down to 0.2;
    // the first within 0.1 wins. A pick from row 7 has brightness 1 and saturation 0.6, so it
    // fails the first seven tests and matches 1 - 2 / 5. A saturation of 0.05 at full brightness
    // matches no row, and nothing is marked.
    for (int r = 0; r < kRows && markedRow < 0; ++r) {
        const float level = r <= 4 ? static_cast<float>(r) / 5 - hsb.brightness
                                   : (1 - static_cast<float>(r - 5) / 5) - hsb.saturation;
        if (std::fabs(level) < 0.1f)
            markedRow = r;
    }
    if (markedRow < 0)
        return std::nullopt;
    // Hues compared round the wheel, so a grid at 350 degrees still marks a
    // red of hue 0 in its third column.
    const double h360 = static_cast<double>(hsb.hue) * 360;
    const int half = m_iHueStep / 2;
    for (int c = 0; c < kColumns; ++c) {
        const double columnDegrees = markedRow == 0 ? 0 : columnHue(m_hue, m_iHueStep, c);
        // Brings the difference into -180 to 180, so neighbours across the 0 mark stay close: a
        // column at 0 against a hue of 359 gives -359, then 1. With a step of 5, half is 2 and
        // that column is marked.
        double delta = std::fmod(columnDegrees - h360, 360.0);
        if (delta >= 180)
            delta -= 360;
        else if (delta < -180)
            delta += 360;
        if (-half <= delta && delta < half)
            return Cell { markedRow, c };
    }
    return std::nullopt;
}

std::optional<ColorPickerView::Cell> ColorPickerView::cellAtPoint(double x, double y) const
{
    const GraphicsRect frame = this->frame();
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    // The comparisons are negated so that a NaN size is rejected too, before it is divided by.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    if (!(x >= 0 && x <= width && y >= 0 && y <= height))
        return std::nullopt;
    // Scales the point to cells: in a grid 315 wide, x = 100 gives 2.54, column 2. A point exactly
    // on the far edge would give 8, hence the limit; the row is found in the same way.
    const int column = std::min(static_cast<int>(8 * static_cast<float>(x) / width), kColumns - 1);
    const int row = std::min(static_cast<int>(10 * static_cast<float>(y) / height), kRows - 1);
    return Cell { row, column };
}

void ColorPickerView::selectColorFromX(double x, double y)
{
    const std::optional<Cell> cell = cellAtPoint(x, y);
    if (!cell)
        return;
    // Leaves m_hue alone, so the grid does not shift under the finger as it would through
    // setSelectedColor. The caller asks for the repaint.
    m_selectedColor = colorValueFrom(m_hue, m_iHueStep, cell->row, cell->column);
}

double ColorPickerView::fontSizeForString(const String& text, const GraphicsRect& rect, const Font& seedFont)
{
    double size = seedFont.pointSize();
    // Catches a NaN size as well as one below a point.
    if (!(size >= 1))
        return 1;
    Ref<Font> font = seedFont.CopyWithSize(size);
    // From a seed of 11 this tries 11, 10, 9 and so on. It stops at 1 even if the text is still
    // too wide, so the loop ends for a rect of any width.
    while (size > 1 && StringDrawing::SizeOnOneLine(*font, text.View()).width > rect.width) {
        size -= 1;
        font = seedFont.CopyWithSize(size);
    }
    return size;
}

void ColorPickerView::drawPalette(GraphicsContext& context, const GraphicsRect& rect)
{
    // Cells are whole points in size: 315 by 320 gives cells of 39 by 32 and leaves 3 points bare
    // on the right, where cellAtPoint still reports the last column. A rect too small for
    // one-point cells draws nothing.
    const double cellWidth = std::trunc(rect.width / kColumns);
    const double cellHeight = std::trunc(rect.height / kRows);
    if (!(cellWidth > 0) || !(cellHeight > 0))
        return;
    const std::optional<Cell> marked = markedCell();
    Ref<Font> seed = Font::CreateWithUTF8(kLabelFontName, kLabelFontSize);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // One point is left free on each side, so neighbouring cells stand two points apart.
            const GraphicsRect cell { c * cellWidth + 1, r * cellHeight + 1, cellWidth - 2, cellHeight - 2 };
            // The value a pick yields, so the cell shows exactly that.
            context.SetFillColor(GraphicsColorFromCOLORREF(colorValueFrom(m_hue, m_iHueStep, r, c) | 0xFF));
            // The alpha byte was forced to 0xFF for painting only; the None cell has alpha 0 and
            // would otherwise not show as white.
            context.FillRect(cell);
            // White text suits the dark rows 1 to 4 and most of the grey row, but None and White
            // are white cells and need black.
            bool whiteText = r <= 4;
            if (r == 0)
                whiteText = c != 0 && c != kColumns - 1;
            context.SetFillColor(whiteText ? GraphicsColor { 1, 1, 1, 1 } : GraphicsColor { 0, 0, 0, 1 });
            Ref<String> label = labelForCell(m_hue, m_iHueStep, r, c);
            if (!label->IsEmpty()) {
                Ref<Font> font = seed->CopyWithSize(fontSizeForString(*label, cell, *seed));
                StringDrawing::DrawInRect(context, *font, label->View(), cell);
            }
            // The stroke is centred on the cell's edge and reaches 1.5 points outwards, half a
            // point into the neighbour's space. The neighbour's own fill starts one point in, so
            // cells drawn later do not cover the marker.
            if (marked && *marked == Cell { r, c }) {
                context.SetStrokeColor(GraphicsColor { 1, 1, 0, 1 });
                context.SetLineWidth(kMarkerWidth);
                context.StrokeRect(cell);
            }
        }
    }
}

void ColorPickerView::drawRect(const GraphicsRect&)
{
    // Lays the grid out from the full bounds and not from the dirty rect, which may be only part
    // of the view and would give smaller cells.
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawPalette(*context, bounds());
}

void ColorPickerView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // Only a single tap with one finger picks a colour. The base class receives the touches in
    // every case.
    if (touches.size() == 1 && touches.front() && touches.front()->tapCount() == 1) {
        const GraphicsPoint at = touches.front()->locationInView(this);
        selectColorFromX(at.x, at.y);
        setNeedsDisplay();
    }
    UIView::touchesEnded(touches, event);
}

ColorPreviewRect::ColorPreviewRect(GraphicsRect frame) : UIView(frame)
{
    // The view is clear and not opaque so that what lies behind it shows outside the rounded
    // corners.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

Ref<ColorPreviewRect> ColorPreviewRect::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new ColorPreviewRect(frame));
}

void ColorPreviewRect::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const bool none = m_selectedColor == kNoneColor;
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, CGRectMake(dirty.x, dirty.y, dirty.width, dirty.height), kCornerRadius);
    // The None colour has alpha 0 and would paint nothing, so white is given explicitly.
    context->SetFillColor(none ? GraphicsColor { 1, 1, 1, 1 } : GraphicsColorFromCOLORREF(m_selectedColor));
    context->BeginPath();
    path->AddToContext(*context);
    context->FillPath();
    context->SetAntialias(true);
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    // Filling uses up the context's current path, so the outline has to add it again before
    // stroking.
    context->BeginPath();
    path->AddToContext(*context);
    context->StrokePath();
    context->SetAntialias(false);
    if (none) {
        Ref<String> text = PickerText(u"None");
        Ref<Font> font = Font::CreateWithUTF8("Arial", 11);
        const GraphicsSize size = StringDrawing::SizeWithin(*font, text->View(), { dirty.width, dirty.height });
        // Centres the text vertically: 13 points of text in a height of 30 gives an inset of 8.5
        // above and below.
        const double inset = (dirty.height - size.height) / 2;
        context->SetFillColor(GraphicsColor { 0, 0, 0, 1 });
        StringDrawing::DrawInRect(*context, *font, text->View(),
            { dirty.x, dirty.y + inset, dirty.width, dirty.height - 2 * inset }, StringDrawing::Alignment::kCenter);
    }
}

} // namespace kelmo
