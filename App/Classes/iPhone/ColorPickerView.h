#pragma once

// The grid of 80 colour cells (10 rows, 8 columns) of the further-colours
// chooser, paged through the colour wheel by its first column's hue, and a
// rounded swatch of one colour value. Colour values are 0xRRGGBBAA; the
// None colour 0xFFFFFF00 is no colour.

#include "App/Classes/iPhone/ColorUtilities.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <optional>

namespace kelmo {

class Font;
class GraphicsContext;

inline constexpr uint32_t kNoneColor = 0xFFFFFF00;

class ColorPickerView : public UIView {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 8;
    static constexpr int kDefaultHueStep = 5;
    static constexpr double kLabelFontSize = 11;
    static constexpr const char* kLabelFontName = "ArialMT";
    static constexpr double kMarkerWidth = 3;

    static Ref<ColorPickerView> initWithFrame(GraphicsRect frame);

    // Rounded toward zero to a multiple of the step (0 for a step of 0).
    void setHue(int hue);
    int getHue() const { return m_hue; }
    // The grid starts at the colour's own hue, not rounded to the step.
    void setSelectedColor(uint32_t color);
    uint32_t getSelectedColor() const { return m_selectedColor; }
    int hueStep() const { return m_iHueStep; }
    void setHueStep(int step) { m_iHueStep = step; }

    // The colour of a cell; rows outside 0-9 and columns outside 0-7 give
    // opaque black.
    static FRGBColor getColorFrom(int hue, int step, int row, int column);
    // The colour value a pick of the cell yields: each component x 255,
    // truncated.
    static uint32_t colorValueFrom(int hue, int step, int row, int column);
    // The cell's colour number (1 to 648 over the slider's range; none in
    // the grey row).
    static int64_t colorNumber(int hue, int step, int row, int column);
    // The hue of a column in degrees, wrapped into 0-359.
    static int columnHue(int hue, int step, int column);
    // The cell marked for the selected colour, when one is: {row, column}.
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };
    std::optional<Cell> markedCell() const;
    // The cell under a point of the view; none outside the view, for NaN
    // or for a grid without area. A point on the right or bottom edge is
    // the last column or row.
    std::optional<Cell> cellAtPoint(double x, double y) const;
    // Picks the cell under the point (nothing outside the grid).
    void selectColorFromX(double x, double y);

    void drawPalette(GraphicsContext& context, const GraphicsRect& rect);
    // The seed font's size lowered by a point while the text is wider than
    // the rect (1 point at the least).
    static double fontSizeForString(const String& text, const GraphicsRect& rect, const Font& seedFont);
    // The label of a cell: its colour number, or the grey row's names.
    static Ref<String> labelForCell(int hue, int step, int row, int column);

    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

protected:
    explicit ColorPickerView(GraphicsRect frame);

private:
    uint32_t m_selectedColor = 0x000000FF;
    int m_hue = 0;
    int m_iHueStep = kDefaultHueStep;
};

// A rounded swatch (radius 7) of one colour; the None colour shows white
// with the word "None" in the middle.
class ColorPreviewRect : public UIView {
public:
    static constexpr double kCornerRadius = 7;
    static Ref<ColorPreviewRect> initWithFrame(GraphicsRect frame);
    uint32_t selectedColor() const { return m_selectedColor; }
    void setSelectedColor(uint32_t color) { m_selectedColor = color; }
    void drawRect(const GraphicsRect& dirty) override;

protected:
    explicit ColorPreviewRect(GraphicsRect frame);

private:
    uint32_t m_selectedColor = 0x000000FF;
};

} // namespace kelmo
