// The colour grid, its conversions, the swatch, the quick palette and the
// further-colours screen: conversions and cell colours against Python's
// colorsys, the grid's marker and picking, the palette's geometry, and
// their pictures against golden PNGs. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests

#include "App/Classes/UI/Choosers/QuickColorView.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Classes/iPhone/ColorUtilities.h"

#include "Graphics/RasterCompare.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// NaN answers false to every ordering comparison, so a clamp written as "if below 0, if above 1"
// would let it through. The clamping test feeds it in for that reason.
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

// Holds the rendered pictures, the diffs, the SVG files and the generated Python script. The
// document tests write to a folder inside this one.
std::filesystem::path OutDir()
{
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-choosers";
    std::filesystem::create_directories(out);
    return out;
}

// Renders at one pixel per point and writes the picture to the output folder before anything is
// compared, so it can be looked at after a failure. An ASSERT in here ends only this function; the
// calling test goes on.
void ExpectGoldenPicture(UITestHarness& harness, const std::string& stem)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
    const std::filesystem::path out = OutDir();
    // Only the presence of the variable counts, so setting it to 0 also rewrites the goldens.
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    const std::string name = stem + "@1x.png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    // In this mode the new picture becomes the golden and nothing is compared, so such a run
    // proves nothing about the drawing.
    if (update) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    // A golden that could not be read shows as a width of 0, and the message says how to make one.
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "@1x-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
}

// The lines a Python script prints, or nothing when Python is missing.
std::vector<std::string> RunPython(const std::string& script)
{
    // An empty result is the sign for the caller to skip. GTEST_SKIP returns without a value, so
    // it cannot be used in a function that returns lines.
    if (!std::filesystem::exists("/usr/bin/python3"))
        return {};
    // Each call overwrites the same script file, which is fine because a call reads its script's
    // output to the end before it returns.
    const std::filesystem::path file = OutDir() / "oracle.py";
    // The temporary stream closes with this statement, so Python sees the whole script.
    std::ofstream(file) << script;
    std::vector<std::string> lines;
    FILE* pipe = ::popen(("/usr/bin/python3 " + file.string()).c_str(), "r");
    if (!pipe)
        return {};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        // The newline is removed so that callers can compare a line directly with their own
        // string.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    ::pclose(pipe);
    return lines;
}

TEST(ColorUtilities, AgreeWithColorsysOverAGridOfRGBAndOfHSB)
{
    // Each triple is used twice, once read as red, green, blue and once as hue, saturation,
    // brightness, so a line holds six numbers. colorsys keeps hue as a fraction of a turn from 0
    // to 1, the same scale that ColorUtilities is held to here.
    const std::vector<std::string> lines = RunPython("import colorsys\n"
                                                     "for i in range(33):\n"
                                                     " for j in range(33):\n"
                                                     "  for k in range(33):\n"
                                                     "   a, b, c = i / 32, j / 32, k / 32\n"
                                                     "   print('%.9f %.9f %.9f' % colorsys.rgb_to_hsv(a, b, c),\n"
                                                     "         '%.9f %.9f %.9f' % colorsys.hsv_to_rgb(a, b, c))\n");
    if (lines.empty())
        GTEST_SKIP() << "no /usr/bin/python3";
    // 35937 lines, printed in the order of the three loops below. The running index relies on that
    // order.
    ASSERT_EQ(lines.size(), 33u * 33 * 33);
    size_t index = 0;
    for (int i = 0; i < 33; ++i) {
        for (int j = 0; j < 33; ++j) {
            for (int k = 0; k < 33; ++k, ++index) {
                double expected[6];
                std::istringstream in(lines[index]);
                for (double& value : expected)
                    in >> value;
                // Thirty-seconds are exact in binary, in float as well as in Python's double, so
                // both sides start from the very same inputs and the tolerance only has to cover
                // the conversion.
                const float a = static_cast<float>(i) / 32, b = static_cast<float>(j) / 32,
                            c = static_cast<float>(k) / 32;
                // The alphas 0.25 and 0.75 are exact too and must pass through untouched, so they
                // are compared for equality further down.
                const FHSBColor hsb = ColorUtilities::HSBFromRGB({ a, b, c, 0.25f });
                const FRGBColor rgb = ColorUtilities::RGBFromHSB({ a, b, c, 0.75f });
                SCOPED_TRACE(lines[index]);
                EXPECT_NEAR(hsb.hue, expected[0], 1e-6);
                EXPECT_NEAR(hsb.saturation, expected[1], 1e-6);
                EXPECT_NEAR(hsb.brightness, expected[2], 1e-6);
                EXPECT_NEAR(rgb.red, expected[3], 1e-6);
                EXPECT_NEAR(rgb.green, expected[4], 1e-6);
                EXPECT_NEAR(rgb.blue, expected[5], 1e-6);
                EXPECT_EQ(hsb.alpha, 0.25f);
                EXPECT_EQ(rgb.alpha, 0.75f);
                // Stops at the first triple that fails; a broken conversion would otherwise report
                // tens of thousands of errors.
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

TEST(ColorUtilities, HueOneIsHueZeroGreysHaveNoHueAndBadComponentsAreClamped)
{
    // Hue 1 is a full turn and must give the very colour of hue 0. In the usual conversion by six
    // sectors it would land on sector 6, one past the last. Negative zero must not differ either,
    // so all three are compared exactly.
    const FRGBColor zero = ColorUtilities::RGBFromHSB({ 0, 0.7f, 0.9f, 1 });
    const FRGBColor one = ColorUtilities::RGBFromHSB({ 1, 0.7f, 0.9f, 1 });
    const FRGBColor negativeZero = ColorUtilities::RGBFromHSB({ -0.0f, 0.7f, 0.9f, 1 });
    for (const FRGBColor& c : { one, negativeZero }) {
        EXPECT_EQ(c.red, zero.red);
        EXPECT_EQ(c.green, zero.green);
        EXPECT_EQ(c.blue, zero.blue);
    }
    // With equal components the spread between largest and smallest is 0, and at level 0 the
    // largest is 0 as well. Both are divisors in the usual formulas, so hue and saturation have to
    // be set to 0 instead of becoming NaN.
    for (float level : { 0.0f, 0.3f, 1.0f }) {
        const FHSBColor grey = ColorUtilities::HSBFromRGB({ level, level, level, 1 });
        EXPECT_EQ(grey.hue, 0);
        EXPECT_EQ(grey.saturation, 0);
        EXPECT_EQ(grey.brightness, level);
    }
    const float bad[] = { kNaNf, -1, 2, std::numeric_limits<float>::infinity(), -0.0f };
    for (float x : bad) {
        // The bad value is tried in all four components, then as the hue alone, then as the
        // saturation alone, since each is used differently in the conversion.
        for (const FRGBColor& c : { ColorUtilities::RGBFromHSB({ x, x, x, x }),
                 ColorUtilities::RGBFromHSB({ x, 1, 1, 1 }), ColorUtilities::RGBFromHSB({ 0.5f, x, 0.5f, 1 }) }) {
            // A NaN fails this test too, because both comparisons are false for it.
            for (float v : { c.red, c.green, c.blue, c.alpha })
                EXPECT_TRUE(v >= 0 && v <= 1) << x;
        }
        const FHSBColor h = ColorUtilities::HSBFromRGB({ x, 0.5f, 0.25f, x });
        for (float v : { h.hue, h.saturation, h.brightness, h.alpha })
            EXPECT_TRUE(v >= 0 && v <= 1) << x;
    }
    // Every alpha byte survives the round trip through the value.
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        // Only the low byte varies and only that byte is compared, so this covers alpha and not
        // the three colour bytes.
        const uint32_t value = 0x12345600 | alpha;
        EXPECT_EQ(ColorUtilities::COLORREFFromFRGBColor(ColorUtilities::FRGBColorFromCOLORREF(value)) & 0xFF, alpha);
    }
}

// Twenty cells across rows, hues and the slider's range, and every cell of
// three pages, against colorsys with the row table and truncation.
TEST(ColorPickerView, CellColoursAreTheRowTableThroughColorsys)
{
    // The hue of column c is the page's hue plus 5 times c, taken round the wheel. 350 is included
    // because its third column passes 360 and becomes 0.
    const int hues[] = { 0, 35, 180, 320, 350 };
    // Rows 1 to 5 raise the saturation from 0.2 to 1 at full brightness, and rows 6 to 9 lower the
    // brightness from 0.8 to 0.2 at full saturation. Row 0 has no entry as it holds the greys. Hue
    // 0 in row 1 gives 1, 0.8, 0.8 and so FFCCCCFF; int() cuts fractions off and does not round.
    std::string script
        = "import colorsys\n"
          "tones = [None, (1, .2), (1, .4), (1, .6), (1, .8), (1, 1), (.8, 1), (.6, 1), (.4, 1), (.2, 1)]\n"
          "for hue in [0, 35, 180, 320, 350]:\n"
          " for r in range(1, 10):\n"
          "  for c in range(8):\n"
          "   h = ((hue + c * 5) % 360) / 360\n"
          "   s, v = tones[r]\n"
          "   rgb = colorsys.hsv_to_rgb(h, s, v)\n"
          "   print('%02X%02X%02XFF' % tuple(int(255 * x) for x in rgb))\n";
    const std::vector<std::string> lines = RunPython(script);
    if (lines.empty())
        GTEST_SKIP() << "no /usr/bin/python3";
    // Five hues, nine rows and eight columns make 360 lines, in the order of the loops that
    // follow.
    ASSERT_EQ(lines.size(), 5u * 9 * 8);
    size_t index = 0;
    for (int hue : hues) {
        for (int r = 1; r < 10; ++r) {
            for (int c = 0; c < 8; ++c, ++index) {
                char ours[16];
                std::snprintf(ours, sizeof ours, "%08X", ColorPickerView::colorValueFrom(hue, 5, r, c));
                EXPECT_EQ(ours, lines[index]) << "hue " << hue << " row " << r << " column " << c;
            }
        }
    }
    // The grey row: None, black, the five greys, white.
    const uint32_t greys[]
        = { 0xFFFFFF00, 0x000000FF, 0x2A2A2AFF, 0x555555FF, 0x7F7F7FFF, 0xAAAAAAFF, 0xD4D4D4FF, 0xFFFFFFFF };
    // From column 1 to 7 the grey level is (column - 1) / 6, cut to a whole byte: column 2 is 42.5
    // and gives 2A, column 4 is 127.5 and gives 7F. The page's hue plays no part in this row, so a
    // single hue is enough.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(ColorPickerView::colorValueFrom(90, 5, 0, c), greys[c]) << c;
}

TEST(ColorPickerView, LabelsCountNineACellAcrossTheWheel)
{
    struct Case {
        int hue, row, column;
        int64_t number;
    };
    // The number is (hue / step + column) * 9 + row. Hue 35 at step 5 is seven columns along, so
    // its row 1, column 0 is 7 * 9 + 1 = 64, the same as column 7 of the page at hue 0. The last
    // cell of all is (64 + 7) * 9 + 9 = 648.
    const Case cases[]
        = { { 0, 1, 0, 1 }, { 0, 9, 0, 9 }, { 0, 1, 7, 64 }, { 0, 9, 7, 72 }, { 35, 1, 0, 64 }, { 320, 9, 7, 648 } };
    for (const Case& c : cases)
        EXPECT_EQ(ColorPickerView::colorNumber(c.hue, 5, c.row, c.column), c.number);
    EXPECT_EQ(ColorPickerView::colorNumber(35, 0, 1, 0), 1) << "a step of 0 divides nothing";
    // The greys carry no number and their label is empty; only the None cell in column 0 has text.
    EXPECT_EQ(ColorPickerView::labelForCell(0, 5, 0, 3)->Str(), u"");
    EXPECT_FALSE(ColorPickerView::labelForCell(0, 5, 0, 0)->IsEmpty());
}

TEST(ColorPickerView, EdgeCasesOfHueSelectionAndMarker)
{
    // At 320 by 320 a cell is 40 wide and 32 high; the points used below are worked out from that.
    Ref<ColorPickerView> grid = ColorPickerView::initWithFrame({ 0, 0, 320, 320 });
    // None: picked from row 0 column 0, marked there again.
    grid->selectColorFromX(10, 10);
    EXPECT_EQ(grid->getSelectedColor(), kNoneColor);
    grid->setSelectedColor(kNoneColor);
    EXPECT_EQ(grid->markedCell(), (ColorPickerView::Cell { 0, 0 }));
    struct Marked {
        uint32_t color;
        std::optional<ColorPickerView::Cell> cell;
    };
    // 0x808080 is not a colour of the grid, yet it marks column 4, whose grey is 7F7F7F: the
    // marker goes to the nearest grey and does not ask for an exact match. Pure red is row 5, the
    // row of full saturation and brightness.
    const Marked marks[]
        = { { 0x000000FF, ColorPickerView::Cell { 0, 1 } }, { 0xFFFFFFFF, ColorPickerView::Cell { 0, 7 } },
              { 0x808080FF, ColorPickerView::Cell { 0, 4 } }, { 0xFF0000FF, ColorPickerView::Cell { 5, 0 } } };
    for (const Marked& m : marks) {
        grid->setSelectedColor(m.color);
        EXPECT_EQ(grid->markedCell(), m.cell) << std::hex << m.color;
    }
    // The hue rounds toward zero to the step; a selected colour's does not.
    grid->setHue(37);
    EXPECT_EQ(grid->getHue(), 35);
    // setSelectedColor moves the grid to the colour's own hue. 37.4 degrees is cut to 37 and not
    // taken down to the step, so getHue can return a value that setHue would never leave.
    const FRGBColor hue374 = ColorUtilities::RGBFromHSB({ 37.4f / 360, 1, 1, 1 });
    grid->setSelectedColor(ColorUtilities::COLORREFFromFRGBColor(hue374));
    EXPECT_EQ(grid->getHue(), 37);

    // At 350 degrees the third column is hue 0; its red is marked there,
    // the hues being compared round the wheel.
    grid->setHue(350);
    EXPECT_EQ(ColorPickerView::columnHue(350, 5, 2), 0);
    // The point (100, 176) is the middle of column 2, row 5.
    grid->selectColorFromX(2.5 * 40, 5.5 * 32);
    EXPECT_EQ(grid->getSelectedColor(), 0xFF0000FFu);
    grid->setSelectedColor(0xFF0000FF);
    // Selecting red has just moved the grid to hue 0, so the page at 350 must be set again before
    // the marker is asked for. In the other order red would be marked in column 0.
    grid->setHue(350);
    EXPECT_EQ(grid->markedCell(), (ColorPickerView::Cell { 5, 2 }));
}

TEST(ColorPickerView, TouchesAtEdgesOutsideAndOnNothingStayInTheGrid)
{
    Ref<ColorPickerView> grid = ColorPickerView::initWithFrame({ 0, 0, 320, 320 });
    struct Touch {
        double x, y;
        std::optional<ColorPickerView::Cell> cell;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A point exactly on the far edge belongs to the last cell, although 320 / 32 is 10 and 320 /
    // 40 is 8. One point further is no cell. 1e300 and NaN have no int value, so they must be
    // turned away before a conversion to a row or column.
    const Touch touches[] = { { 320, 320, ColorPickerView::Cell { 9, 7 } }, { 0, 0, ColorPickerView::Cell { 0, 0 } },
        { 319.9, 0, ColorPickerView::Cell { 0, 7 } }, { 321, 10, std::nullopt }, { -1, 10, std::nullopt },
        { 10, 1e300, std::nullopt }, { nan, 10, std::nullopt }, { 10, nan, std::nullopt } };
    for (const Touch& t : touches)
        EXPECT_EQ(grid->cellAtPoint(t.x, t.y), t.cell) << t.x << "," << t.y;
    grid->setSelectedColor(0x123456FF);
    // A touch that hits no cell must leave the selected colour as it was, and not fall back to
    // black or to None.
    grid->selectColorFromX(nan, nan);
    grid->selectColorFromX(-5, 400);
    EXPECT_EQ(grid->getSelectedColor(), 0x123456FFu);
    // Cells of an empty grid have no size to divide by, so even its own corner is no cell. The
    // colour stays at the one a new grid starts with, opaque black.
    Ref<ColorPickerView> empty = ColorPickerView::initWithFrame({ 0, 0, 0, 0 });
    EXPECT_EQ(empty->cellAtPoint(0, 0), std::nullopt);
    empty->selectColorFromX(0, 0);
    EXPECT_EQ(empty->getSelectedColor(), 0x000000FFu);

    // Hues and steps of every sign and size.
    for (int step : { 5, 0, -5, -1, 1, std::numeric_limits<int>::max() }) {
        grid->setHueStep(step);
        for (int hue : { 0, -37, 720, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() }) {
            grid->setHue(hue);
            for (int c = 0; c < 8; ++c) {
                const int h = ColorPickerView::columnHue(grid->getHue(), step, c);
                EXPECT_TRUE(h >= 0 && h < 360);
                (void)ColorPickerView::colorNumber(grid->getHue(), step, 5, c);
            }
        }
    }
    // Row 10 and column 8 are one past the end in both directions; the answer is black and not a
    // read beyond the table.
    EXPECT_EQ(ColorPickerView::colorValueFrom(0, 5, 10, 8), 0x000000FFu);
}

TEST(ColorPickerView, ALabelWiderThanItsCellShrinksAPointAtATime)
{
    Ref<Font> seed = Font::CreateWithUTF8("ArialMT", 11);
    Ref<String> text = String::Create(u"648");
    // A box with room to spare leaves the seed's size of 11 alone, so the label is only ever made
    // smaller.
    const double wide = ColorPickerView::fontSizeForString(*text, { 0, 0, 200, 30 }, *seed);
    EXPECT_EQ(wide, 11);
    const double narrow = ColorPickerView::fontSizeForString(*text, { 0, 0, 12, 30 }, *seed);
    EXPECT_LT(narrow, 11);
    // The shrinking goes down from 11 in whole points, so the result has no fraction.
    EXPECT_EQ(narrow, std::floor(narrow));
    // Nothing fits a box without width, so the search has to stop by itself, at 1 point.
    EXPECT_EQ(ColorPickerView::fontSizeForString(*text, { 0, 0, 0, 0 }, *seed), 1);
}

TEST(ColorPickerView, PicturesOfThreePagesEachCellCentreItsColour)
{
    for (int hue : { 0, 180, 350 }) {
        UITestHarness harness;
        Ref<ColorPickerView> grid = ColorPickerView::initWithFrame({ 0, 0, 320, 320 });
        harness.window().addSubview(grid);
        // The colour comes first and the page's hue after it, because selecting a colour moves the
        // hue: this cell lies 15 degrees beyond the page's first column.
        grid->setSelectedColor(ColorPickerView::colorValueFrom(hue, 5, 7, 3));
        grid->setHue(hue);
        // The colour was cut to whole bytes when the cell was computed, so the hue worked back
        // from it is not exact. The marker has to find a cell all the same.
        EXPECT_TRUE(grid->markedCell());
        RefPtr<GraphicsContext> image = harness.render(1);
        ASSERT_TRUE(image);
        const RasterCompare::RGBImage picture = RasterCompare::FromContext(*image);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 8; ++c) {
                const uint32_t value = ColorPickerView::colorValueFrom(hue, 5, r, c);
                // The centre's left edge: inside the fill, clear of the label.
                const int x = c * 40 + 3, y = r * 32 + 16;
                const std::array<uint8_t, 3>& pixel = picture.At(x, y);
                // The shift binds tighter than the mask, so this takes the top byte, red. Alpha is
                // not compared: the None cell, FFFFFF00, is expected as plain white.
                EXPECT_EQ(pixel[0], value >> 24 & 0xFF) << r << "," << c;
                EXPECT_EQ(pixel[1], value >> 16 & 0xFF) << r << "," << c;
                EXPECT_EQ(pixel[2], value >> 8 & 0xFF) << r << "," << c;
            }
        }
        ExpectGoldenPicture(harness, "colour-grid-" + std::to_string(hue));
    }
}

TEST(ColorPreviewRect, SwatchesOfAColourAndOfNone)
{
    UITestHarness harness;
    Ref<UIView> page = UIView::Create({ 0, 0, 320, 100 });
    // A light grey page stands behind the swatches, so the white of the None swatch can be told
    // from the background.
    page->setBackgroundColor(GraphicsColor { 0.9, 0.9, 0.9, 1 });
    harness.window().addSubview(page);
    Ref<ColorPreviewRect> colour = ColorPreviewRect::initWithFrame({ 20, 20, 100, 40 });
    colour->setSelectedColor(0x3366CCFF);
    Ref<ColorPreviewRect> none = ColorPreviewRect::initWithFrame({ 160, 20, 100, 40 });
    none->setSelectedColor(kNoneColor);
    page->addSubview(colour);
    page->addSubview(none);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    const RasterCompare::RGBImage picture = RasterCompare::FromContext(*image);
    // (30, 40) is inside the first swatch, which covers 20 to 120 across and 20 to 60 down.
    EXPECT_EQ(picture.At(30, 40), (std::array<uint8_t, 3> { 0x33, 0x66, 0xCC }));
    // A point near the top left corner of the None swatch, which starts at (160, 20).
    EXPECT_EQ(picture.At(170, 24), (std::array<uint8_t, 3> { 0xFF, 0xFF, 0xFF }));
    ExpectGoldenPicture(harness, "colour-swatches");
}

// Keeps what the palette reported last and counts the calls, so a test can tell one action for a
// tap from two or none.
struct PaletteTarget : Object {
    int actions = 0;
    uint32_t last = 0;
    bool more = false;
    static void picked(Object* target, QuickColorView& sender)
    {
        auto* self = static_cast<PaletteTarget*>(target);
        ++self->actions;
        self->last = sender.color();
        self->more = sender.moreColors();
    }
};

struct PaletteDelegate : QuickColorViewDelegate {
    int cancelled = 0;
    void colorSelectionCancelled() override { ++cancelled; }
};

TEST(QuickColorView, EachOfTheSixteenCellsAndTheMarginsAndButtons)
{
    UITestHarness harness;
    Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 0, 0, 240, 280 });
    harness.window().addSubview(palette);
    Ref<PaletteTarget> target = adoptRef(new PaletteTarget());
    PaletteDelegate delegate;
    palette->setTarget(target.get());
    palette->setColorSelectedAction(&PaletteTarget::picked);
    palette->setViewController(&delegate);
    for (int index = 0; index < 16; ++index) {
        // The palette sits at the window's origin here, so its cell rectangles can be tapped
        // without an offset.
        const GraphicsRect cell = palette->rectFromRow(index / 4, index % 4);
        harness.tap({ cell.x + cell.width / 2, cell.y + cell.height / 2 });
        EXPECT_EQ(target->last, QuickColorView::kColors[index]) << index;
        EXPECT_FALSE(target->more);
    }
    // Each tap must have sent exactly one action.
    EXPECT_EQ(target->actions, 16);
    EXPECT_EQ(QuickColorView::kColors[4], 0x7F7F7FFFu);
    // The right margin maps to column 0 of the touched row.
    const GraphicsRect row1 = palette->rectFromRow(1, 0);
    // The last column ends at 217.5, so 236 is in the margin to its right. The touch still picks a
    // colour: the row is kept and the column falls back to 0, which gives cell 4.
    harness.tap({ 236, row1.y + 5 });
    EXPECT_EQ(target->last, 0x7F7F7FFFu);
    EXPECT_EQ(palette->colFromX(236), 0);
    EXPECT_EQ(palette->rowFromY(2), 0);
    // More colors keeps the colour; the next colour clears the flag.
    harness.tap({ 40, 280 - 18 - 17 });
    // The button sends the same action as a cell with moreColors set, while color() still holds
    // the earlier pick. A target therefore has to look at the flag before it uses the colour.
    EXPECT_TRUE(target->more);
    EXPECT_EQ(target->last, 0x7F7F7FFFu);
    const GraphicsRect red = palette->rectFromRow(1, 1);
    harness.tap({ red.x + 5, red.y + 5 });
    EXPECT_FALSE(target->more);
    EXPECT_EQ(target->last, 0xFF0000FFu);
    // (200, 245) is in the cancel button, which spans 156 to 222 across. It reports to the
    // delegate and not through the colour action.
    harness.tap({ 200, 280 - 18 - 17 });
    EXPECT_EQ(delegate.cancelled, 1);
    // One row past the end and one before the start give null, so a caller has to check the
    // pointer before reading the colour.
    EXPECT_EQ(QuickColorView::colorFromRow(4, 0), nullptr);
    EXPECT_EQ(QuickColorView::colorFromRow(-1, 0), nullptr);
    ExpectGoldenPicture(harness, "quick-palette");
}

TEST(QuickColorView, TinyFramesStillPickOneOfTheSixteen)
{
    // The margins of 18 on both sides already take 36 points, so at 0 and 30 nothing is left for
    // the cells and their computed size is not positive.
    for (double side : { 0.0, 30.0 }) {
        UITestHarness harness;
        Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 0, 0, side, side });
        harness.window().addSubview(palette);
        Ref<PaletteTarget> target = adoptRef(new PaletteTarget());
        palette->setTarget(target.get());
        palette->setColorSelectedAction(&PaletteTarget::picked);
        // The picture is dropped; what matters is that drawing a palette without room for its
        // cells gets through.
        harness.render(1);
        // The same values serve for rows and columns. Whatever the coordinate, the result must be
        // an index from 0 to 3, as the colour table is read with it.
        for (double y : { -10.0, 0.0, 15.0, 29.0, 1e9 }) {
            EXPECT_GE(palette->rowFromY(y), 0);
            EXPECT_LT(palette->rowFromY(y), 4);
            EXPECT_GE(palette->colFromX(y), 0);
            EXPECT_LT(palette->colFromX(y), 4);
        }
        EXPECT_EQ(palette->rowFromY(std::numeric_limits<double>::quiet_NaN()), 0);
        harness.tap({ 5, 5 });
        // A palette this small may not receive the tap at all. Only if it does act must the colour
        // be one of the sixteen.
        if (target->actions) {
            EXPECT_NE(std::find(std::begin(QuickColorView::kColors), std::end(QuickColorView::kColors), target->last),
                std::end(QuickColorView::kColors));
        }
    }
}

TEST(QuickColorViewController, ItsViewIsThePaletteOf240By280)
{
    Ref<QuickColorViewController> controller = QuickColorViewController::Create();
    EXPECT_EQ(controller->contentSizeForViewInPopoverView(), (GraphicsSize { 240, 280 }));
    EXPECT_EQ(controller->contentSizeForViewInPopover(), (GraphicsSize { 240, 280 }));
    ASSERT_TRUE(controller->quickColorView());
    EXPECT_EQ(controller->view()->frame(), (GraphicsRect { 0, 0, 240, 280 }));
    // The buttons sit in the strip under the cells, inside the margin.
    EXPECT_EQ(controller->quickColorView()->moreColorsButton().frame(), (GraphicsRect { 18, 227, 120, 35 }));
    // The margin of 18 also separates the buttons: 18 + 120 + 18 = 156, and 156 + 66 = 222, which
    // is 240 - 18. Downwards 227 + 35 = 262, which is 280 - 18.
    EXPECT_EQ(controller->quickColorView()->cancelButton().frame(), (GraphicsRect { 156, 227, 66, 35 }));
    // Columns lie (240 - 36) / 4 = 51 apart and rows (227 - 18) / 4 = 52.25 apart, with 4.5 of
    // each left as a gap. Column 3 starts at 18 + 3 * 51 = 171 and row 3 at 18 + 3 * 52.25 =
    // 174.75.
    EXPECT_EQ(controller->quickColorView()->rectFromRow(3, 3), (GraphicsRect { 171, 174.75, 46.5, 47.75 }));
}

// Records the colour at each exit and can hold a reference to the chooser, which it gives up
// inside the action.
struct ChooserTarget : Object {
    std::vector<uint32_t> exits;
    RefPtr<ColorChooserViewController> freeOnExit;
    static void exited(Object* target, ColorChooserViewController& sender)
    {
        auto* self = static_cast<ChooserTarget*>(target);
        self->exits.push_back(sender.color());
        // This may be the last reference, so the sender may be gone after this line. Its colour is
        // read before.
        self->freeOnExit = nullptr;
    }
};

TEST(ColorChooserViewController, HueSliderGridAndTheExitOnEveryDisappearance)
{
    Ref<ChooserTarget> target = adoptRef(new ChooserTarget());
    UITestHarness harness;
    Ref<BaseViewController> root = BaseViewController::Create();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*root);
    harness.window().setRootViewController(navigation.get());
    RefPtr<ColorChooserViewController> chooser = ColorChooserViewController::object();
    chooser->setColor(0xFF0000FF);
    chooser->setExitPageTarget(target.get());
    chooser->setExitPageAction(&ChooserTarget::exited);
    static_cast<UINavigationController&>(*navigation).pushViewController(*chooser, false);
    // Time is moved on after the push, and the screen's grid and slider are looked at only then.
    harness.advance(1);
    ColorPickerView* grid = chooser->colorChooserView();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->getHue(), 0);
    EXPECT_EQ(grid->markedCell(), (ColorPickerView::Cell { 5, 0 }));
    EXPECT_EQ(grid->frame().x, 5);
    EXPECT_EQ(grid->frame().y, 42);
    EXPECT_EQ(grid->frame().height, 320);
    UISlider* slider = chooser->alphaSlider();
    ASSERT_TRUE(slider);
    // 320 and not 359, because the eight columns add up to 35 degrees more: the slider's end shows
    // the hues from 320 to 355, and the wheel is covered once.
    EXPECT_EQ(slider->maximumValue(), 320);
    ASSERT_TRUE(slider->thumbImageForState(kUIControlStateNormal));
    EXPECT_TRUE(slider->thumbImageForState(kUIControlStateHighlighted));
    EXPECT_TRUE(slider->minimumTrackImageForState(kUIControlStateNormal));
    EXPECT_TRUE(slider->maximumTrackImageForState(kUIControlStateNormal));
    slider->setValue(37);
    chooser->alphaChanged();
    EXPECT_EQ(grid->getHue(), 35);
    // A value far beyond the end stops at the maximum, so the grid never gets a hue above 320 from
    // the slider.
    slider->setValue(1e9);
    chooser->alphaChanged();
    EXPECT_EQ(grid->getHue(), 320);
    // With the view loaded a new colour has to reach the grid at once, and not only the next time
    // the screen is opened.
    chooser->setColor(0x00FF00FF);
    EXPECT_EQ(grid->getSelectedColor(), 0x00FF00FFu);
    // The slider is put at the hue of the new colour by hand, so the picture shows slider and grid
    // in agreement.
    slider->setValue(grid->getHue());
    harness.advance(1);
    ExpectGoldenPicture(harness, "colour-chooser");
    EXPECT_EQ(chooser->contentSizeForViewInPopoverView(), (GraphicsSize { 320, 380 }));

    // Leaving without a pick reports the colour given; the target may free
    // the chooser in its action.
    target->freeOnExit = chooser;
    UIViewController* raw = chooser.get();
    // From here on the navigation stack and the target hold the chooser. The pop releases the one
    // and the exit action the other, so the chooser may be destroyed while its own
    // viewWillDisappear is still running.
    chooser = nullptr;
    static_cast<UINavigationController&>(*navigation).popViewControllerAnimated(false);
    harness.advance(1);
    // Leaving the screen must report once, not once for each step of the disappearance.
    ASSERT_EQ(target->exits.size(), 1u);
    EXPECT_EQ(target->exits[0], 0x00FF00FFu);
    (void)raw;
}

TEST(ColorChooserViewController, AColourSetBeforeTheViewIsReportedUntilAPick)
{
    Ref<ColorChooserViewController> chooser = ColorChooserViewController::object();
    // No view exists yet, so the colour has to be kept by the controller itself and handed to the
    // grid when the view is made.
    chooser->setColor(0x996633FF);
    EXPECT_EQ(chooser->color(), 0x996633FFu);
    ASSERT_TRUE(chooser->view());
    EXPECT_EQ(chooser->color(), 0x996633FFu);
    chooser->colorChooserView()->selectColorFromX(5, 5);
    // The touch is in the None cell. None counts as a pick in its own right, so the colour given
    // at the start must no longer be reported.
    EXPECT_EQ(chooser->color(), kNoneColor);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Both pictures with the boxes copied from ours into theirs, so the label
// ink inside them is not compared.
void MaskBoxes(
    const RasterCompare::RGBImage& ours, RasterCompare::RGBImage& theirs, const std::vector<GraphicsRect>& boxes)
{
    // The boxes are cut to whole pixels, with the right and bottom edge excluded, and are clipped
    // to the size of ours. Both pictures must therefore be of one size, and the boxes must not
    // start at negative coordinates.
    for (const GraphicsRect& box : boxes)
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height) && y < ours.height; ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width) && x < ours.width; ++x)
                theirs.pixels[static_cast<size_t>(y) * static_cast<size_t>(theirs.width) + static_cast<size_t>(x)]
                    = ours.At(x, y);
}

// Checks a control against a second drawing of it: the script writes an SVG from the arguments,
// rsvg-convert turns it into a PNG, and the harness's picture is compared with that. No golden is
// involved, so a wrong formula cannot be accepted by regenerating one.
void ExpectLikeSVG(UITestHarness& harness, const std::string& stem, const std::string& arguments,
    const std::vector<GraphicsRect>& masks)
{
    const std::filesystem::path out = OutDir();
    const std::filesystem::path svg = out / (stem + ".svg");
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_chooser_svg.py";
    // The paths are quoted so that spaces in them do no harm. The arguments are left bare because
    // they are several words to the script.
    ASSERT_TRUE(RasterCompare::RunQuietly(
        "/usr/bin/python3 '" + script.string() + "' " + arguments + " '" + svg.string() + "'"));
    const std::string rendered = (out / (stem + "-rsvg.png")).string();
    ASSERT_TRUE(RasterCompare::RunQuietly("rsvg-convert -o '" + rendered + "' '" + svg.string() + "'"));
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    const RasterCompare::RGBImage ours = RasterCompare::FromContext(*image);
    RasterCompare::RGBImage theirs = RasterCompare::ReadPNG(rendered);
    ASSERT_GT(theirs.width, 0);
    // The window is larger than the control: compare the control's area.
    RasterCompare::RGBImage cropped;
    // The SVG's size decides the area compared, so the window must be at least that large. Pixels
    // are appended row by row, the order in which MaskBoxes finds them again.
    cropped.width = theirs.width;
    cropped.height = theirs.height;
    for (int y = 0; y < theirs.height; ++y)
        for (int x = 0; x < theirs.width; ++x)
            cropped.pixels.push_back(ours.At(x, y));
    // This comes after the cropping, when both pictures have the same size and the boxes mean the
    // same place in each.
    MaskBoxes(cropped, theirs, masks);
    const RasterCompare::Counts counts = RasterCompare::Compare(cropped, theirs, out / (stem + "-svg-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / (stem + "-svg-diff.png"));
}

TEST(ChoosersSVG, GridAndPaletteMatchTheirFormulasDrawnByLibrsvg)
{
    if (!RasterCompare::HasProgram("rsvg-convert") || !std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or /usr/bin/python3 is not installed";
    {
        UITestHarness harness;
        Ref<UIView> page = UIView::Create(harness.window().bounds());
        // An opaque white page lies under each control, so whatever it leaves unpainted is white
        // in our picture.
        page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        harness.window().addSubview(page);
        Ref<ColorPickerView> grid = ColorPickerView::initWithFrame({ 0, 0, 320, 320 });
        page->addSubview(grid);
        grid->setSelectedColor(ColorPickerView::colorValueFrom(180, 5, 6, 2));
        grid->setHue(180);
        // The marker's place is asked of the grid and passed to the script, so the SVG can show it
        // in the same cell. The colour of row 6, column 2 has hue 190, two steps on from the
        // page's 180.
        const std::optional<ColorPickerView::Cell> marked = grid->markedCell();
        ASSERT_TRUE(marked);
        std::vector<GraphicsRect> labels;
        // Each label's line at the inset cell's top left.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 8; ++c)
                labels.push_back({ c * 40.0 + 1, r * 32.0 + 1, 38, 15 });
        ExpectLikeSVG(harness, "grid-180",
            "grid 180 " + std::to_string(marked->row) + " " + std::to_string(marked->column), labels);
    }
    {
        UITestHarness harness;
        Ref<UIView> page = UIView::Create(harness.window().bounds());
        page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        harness.window().addSubview(page);
        Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 0, 0, 240, 280 });
        page->addSubview(palette);
        // The two buttons' titles.
        ExpectLikeSVG(
            harness, "palette", "palette", { palette->moreColorsButton().frame(), palette->cancelButton().frame() });
    }
    // The stepper at its upper and its lower bound: the spent arrow light.
    for (const double number : { 72.0, 1.0 }) {
        UITestHarness harness;
        Ref<UIView> page = UIView::Create(harness.window().bounds());
        page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        harness.window().addSubview(page);
        Ref<NumberUpDownView> stepper = NumberUpDownView::initAtPoint({ 0, 0 });
        stepper->setMin(1);
        stepper->setMax(72);
        stepper->setNumber(number);
        page->addSubview(stepper);
        // The number's line, left of the arrows.
        ExpectLikeSVG(harness, number > 1 ? "stepper-top" : "stepper-bottom",
            std::string("stepper ") + (stepper->canIncrease() ? "1 " : "0 ") + (stepper->canDecrease() ? "1" : "0"),
            { { 8, 12, 52, 46 } });
    }
}

} // namespace
} // namespace kelmo
