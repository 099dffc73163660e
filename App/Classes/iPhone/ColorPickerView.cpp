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

// Saturation and brightness of the colour rows 1 to 9.
struct PickerRowTone {
    float saturation;
    float brightness;
};
constexpr PickerRowTone kPickerRowTones[ColorPickerView::kRows] = { { 0, 1 }, { 1, 0.2f }, { 1, 0.4f }, { 1, 0.6f },
    { 1, 0.8f }, { 1, 1 }, { 0.8f, 1 }, { 0.6f, 1 }, { 0.4f, 1 }, { 0.2f, 1 } };

Ref<String> PickerText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

int64_t PickerWrapDegrees(int64_t degrees)
{
    return ((degrees % 360) + 360) % 360;
}

GraphicsColor PickerGraphicsColor(const FRGBColor& color)
{
    return { color.red, color.green, color.blue, color.alpha };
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
    m_hue = static_cast<int>(hsb.hue * 360);
    setNeedsDisplay();
}

int ColorPickerView::columnHue(int hue, int step, int column)
{
    return static_cast<int>(PickerWrapDegrees(static_cast<int64_t>(hue) + static_cast<int64_t>(column) * step));
}

FRGBColor ColorPickerView::getColorFrom(int hue, int step, int row, int column)
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return { 0, 0, 0, 1 };
    if (row == 0) {
        const float brightness = column == 0 ? 1.0f : static_cast<float>(column - 1) / 6.0f;
        return ColorUtilities::RGBFromHSB({ 0, 0, brightness, column == 0 ? 0.0f : 1.0f });
    }
    const float h = static_cast<float>(columnHue(hue, step, column)) / 360.0f;
    return ColorUtilities::RGBFromHSB({ h, kPickerRowTones[row].saturation, kPickerRowTones[row].brightness, 1 });
}

int64_t ColorPickerView::colorNumber(int hue, int step, int row, int column)
{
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
        return String::Create();
    }
    const std::string number = std::to_string(colorNumber(hue, step, row, column));
    return String::Create(std::u16string(number.begin(), number.end()));
}

std::optional<ColorPickerView::Cell> ColorPickerView::markedCell() const
{
    const FHSBColor hsb = ColorUtilities::HSBFromRGB(ColorUtilities::FRGBColorFromCOLORREF(m_selectedColor));
    if (!(hsb.saturation > 0)) {
        if ((m_selectedColor & 0xFF) == 0)
            return Cell { 0, 0 };
        return Cell { 0, 1 + std::min(static_cast<int>(hsb.brightness * 7), 6) };
    }
    int markedRow = -1;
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
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    if (!(x >= 0 && x <= width && y >= 0 && y <= height))
        return std::nullopt;
    const int column = std::min(static_cast<int>(8 * static_cast<float>(x) / width), kColumns - 1);
    const int row = std::min(static_cast<int>(10 * static_cast<float>(y) / height), kRows - 1);
    return Cell { row, column };
}

void ColorPickerView::selectColorFromX(double x, double y)
{
    const std::optional<Cell> cell = cellAtPoint(x, y);
    if (!cell)
        return;
    m_selectedColor = ColorUtilities::COLORREFFromFRGBColor(getColorFrom(m_hue, m_iHueStep, cell->row, cell->column));
}

double ColorPickerView::fontSizeForString(const String& text, const GraphicsRect& rect, const Font& seedFont)
{
    double size = seedFont.pointSize();
    if (!(size >= 1))
        return 1;
    Ref<Font> font = seedFont.CopyWithSize(size);
    while (size > 1 && StringDrawing::SizeOnOneLine(*font, text.View()).width > rect.width) {
        size -= 1;
        font = seedFont.CopyWithSize(size);
    }
    return size;
}

void ColorPickerView::drawPalette(GraphicsContext& context, const GraphicsRect& rect)
{
    const double cellWidth = std::trunc(rect.width / kColumns);
    const double cellHeight = std::trunc(rect.height / kRows);
    if (!(cellWidth > 0) || !(cellHeight > 0))
        return;
    const std::optional<Cell> marked = markedCell();
    Ref<Font> seed = Font::CreateWithUTF8(kLabelFontName, kLabelFontSize);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const GraphicsRect cell { c * cellWidth + 1, r * cellHeight + 1, cellWidth - 2, cellHeight - 2 };
            FRGBColor fill = getColorFrom(m_hue, m_iHueStep, r, c);
            fill.alpha = 1;
            context.SetFillColor(PickerGraphicsColor(fill));
            context.FillRect(cell);
            bool whiteText = r <= 4;
            if (r == 0)
                whiteText = c != 0 && c != kColumns - 1;
            context.SetFillColor(whiteText ? GraphicsColor { 1, 1, 1, 1 } : GraphicsColor { 0, 0, 0, 1 });
            Ref<String> label = labelForCell(m_hue, m_iHueStep, r, c);
            if (!label->IsEmpty()) {
                Ref<Font> font = seed->CopyWithSize(fontSizeForString(*label, cell, *seed));
                StringDrawing::DrawInRect(context, *font, label->View(), cell);
            }
            if (marked && *marked == Cell { r, c }) {
                context.SetStrokeColor(GraphicsColor { 1, 1, 0, 1 });
                context.SetLineWidth(kMarkerWidth);
                context.StrokeRect(cell);
            }
        }
    }
}

void ColorPickerView::drawRect(const GraphicsRect& dirty)
{
    UIView::drawRect(dirty);
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawPalette(*context, bounds());
}

void ColorPickerView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (touches.size() == 1 && touches.front() && touches.front()->tapCount() == 1) {
        const GraphicsPoint at = touches.front()->locationInView(this);
        selectColorFromX(at.x, at.y);
        setNeedsDisplay();
    }
    UIView::touchesEnded(touches, event);
}

ColorPreviewRect::ColorPreviewRect(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

Ref<ColorPreviewRect> ColorPreviewRect::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new ColorPreviewRect(frame));
}

void ColorPreviewRect::drawRect(const GraphicsRect& dirty)
{
    UIView::drawRect(dirty);
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const bool none = m_selectedColor == kNoneColor;
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, CGRectMake(dirty.x, dirty.y, dirty.width, dirty.height), kCornerRadius);
    context->SetFillColor(none ? GraphicsColor { 1, 1, 1, 1 } : GraphicsColorFromCOLORREF(m_selectedColor));
    context->BeginPath();
    path->AddToContext(*context);
    context->FillPath();
    context->SetAntialias(true);
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context->BeginPath();
    path->AddToContext(*context);
    context->StrokePath();
    context->SetAntialias(false);
    if (none) {
        Ref<String> text = PickerText(u"None");
        Ref<Font> font = Font::CreateWithUTF8("Arial", 11);
        const GraphicsSize size = StringDrawing::SizeWithin(*font, text->View(), { dirty.width, dirty.height });
        const double inset = (dirty.height - size.height) / 2;
        context->SetFillColor(GraphicsColor { 0, 0, 0, 1 });
        StringDrawing::DrawInRect(*context, *font, text->View(),
            { dirty.x, dirty.y + inset, dirty.width, dirty.height - 2 * inset }, StringDrawing::Alignment::kCenter);
    }
}

} // namespace kelmo
