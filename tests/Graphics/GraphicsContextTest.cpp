/*
 * Drives GraphicsContext through its public calls, paints small figures into images in memory and
 * checks the result by reading pixels back. Many tests start from a white image with antialiasing
 * off, so a pixel is either painted or not and an area can be checked by counting black pixels
 * against plain geometry. Settings such as colour and line width are made first, then a path is
 * built point by point, and a fill or stroke paints it. Other tests cover thin and aligned
 * strokes, refused image sizes, NaN and overflowing input, and PNG files.
 */
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>

using namespace kelmo;

namespace {

constexpr GraphicsColor kWhite { 1, 1, 1, 1 };
constexpr GraphicsColor kBlack { 0, 0, 0, 1 };
constexpr GraphicsPixel kWhitePixel { 255, 255, 255, 255 };
constexpr GraphicsPixel kBlackPixel { 0, 0, 0, 255 };

// Turning antialiasing off is what makes CountBlack meaningful: with it on, edge pixels could come
// out grey and be left out of the count.
Ref<GraphicsContext> WhiteImage(int width, int height)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(width, height);
    EXPECT_TRUE(context);
    context->Clear(kWhite);
    context->SetAntialias(false);
    context->SetFillColor(kBlack);
    context->SetStrokeColor(kBlack);
    return Ref<GraphicsContext>(*context);
}

// Counts exact matches with opaque black, so a pixel that is off by one in any channel does not
// count.
int CountBlack(const GraphicsContext& context)
{
    const std::vector<GraphicsPixel> pixels = context.GetPixels();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(context.GetWidth() * context.GetHeight()));
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), kBlackPixel));
}

// The files stay in the build folder and a later run writes over them, so a name meant to be
// absent must not be used for writing elsewhere.
std::string TempPath(const char* name)
{
    return (std::filesystem::path(KELMO_BINARY_DIR) / name).string();
}

} // namespace

// A pen under a pixel thick, antialiasing off, between two rows of pixel
// centres: it still paints one row on pixels, and at its own width on PDF.
TEST(GraphicsContext, AThinPenWithoutAntialiasingPaintsARowOfPixels)
{
    // The expected rows follow from pixel centres. Width 0.6 at y = 10 covers 9.7 to 10.3, between
    // the centres 9.5 and 10.5, so unwidened it would paint nothing. At scale 96 / 72, y = 132
    // lands on 176 with the same effect. Width 1 at 10.2 covers 9.7 to 10.7 and holds one centre;
    // width 2 at 10 holds two.
    struct Case {
        double scale, width, y;
        int rows;
    };
    for (const Case& c : { Case { 1, 0.6, 10, 1 }, Case { 96.0 / 72, 0.5, 132, 1 }, Case { 1, 0.3, 20.25, 1 },
             Case { 1, 1, 10.2, 1 }, Case { 1, 2, 10, 2 } }) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.width << " " << c.y);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 200, 200 }, c.scale);
        ASSERT_TRUE(image);
        image->Clear(kWhite);
        image->SetAntialias(false);
        image->SetStrokeColor(kBlack);
        image->SetLineWidth(c.width);
        image->BeginPath();
        image->MoveTo(10, c.y);
        image->LineTo(60, c.y);
        image->StrokePath();
        int rows = 0;
        for (int y = 0; y < image->GetHeight(); ++y)
            rows += image->GetPixel(30, y) == kBlackPixel;
        EXPECT_EQ(rows, c.rows);
    }
}

// With strokes aligned to pixels, a straight antialiased rule along an axis
// paints the whole rows (or columns) its edges round to, at least one,
// wherever it falls; off, or for a slanted or dashed one, coverage is
// shared between rows as before (a PDF is never changed).
TEST(GraphicsContext, AlignedStrokesPaintWholeRows)
{
    struct Case {
        const char* name;
        double scale, width, at;
        bool vertical, aligned, dashed, slanted;
        // Pixels along the cross line darker than mid grey, and any grey.
        int dark, grey;
    };
    // Half a point at 30 covers 39.67 to 40.33 in pixels: unaligned, two rows get a third each and
    // come out grey; aligned, both edges round to 40 and the minimum of one row applies. A point
    // and a half at 30.2 covers 39.27 to 41.27, rounded to 39 and 41, two rows. Width 1.1 at 80
    // covers 79.45 to 80.55, rounded to 79 and 81, also two.
    const Case cases[] = {
        // 0.5 pt at 96 dpi, between two rows and inside one.
        { "half point across rows", 96.0 / 72, 0.5, 30, false, true, false, false, 1, 0 },
        { "half point in a row", 96.0 / 72, 0.5, 30.3, false, true, false, false, 1, 0 },
        { "half point not aligned", 96.0 / 72, 0.5, 30, false, false, false, false, 0, 2 },
        { "vertical", 96.0 / 72, 0.5, 30, true, true, false, false, 1, 0 },
        // 1.5 pt: 2 pixels exactly, edges rounded.
        { "point and a half", 96.0 / 72, 1.5, 30.2, false, true, false, false, 2, 0 },
        { "1.1 on whole pixels", 1, 1.1, 80, false, true, false, false, 2, 0 },
        { "dashed keeps coverage", 96.0 / 72, 0.5, 30, false, true, true, false, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 200, 200 }, c.scale);
        ASSERT_TRUE(image);
        image->Clear(kWhite);
        image->SetStrokeColor(kBlack);
        image->SetLineWidth(c.width);
        image->SetAlignsStrokesToPixels(c.aligned);
        // The line is sampled 10 units from its start, well inside the first dash of 40, so the
        // grey rows come from coverage and not from a gap.
        if (c.dashed) {
            const double dash[] = { 40, 2 };
            image->SetLineDash(0, dash, 2);
        }
        image->BeginPath();
        image->MoveTo(c.vertical ? c.at : 10, c.vertical ? 10 : c.at);
        image->LineTo(c.vertical ? c.at : 100, c.vertical ? 100 : c.at);
        image->StrokePath();
        int dark = 0, grey = 0;
        // Scaled like the line itself, which runs from 10 to 100 units, so the cross line meets it
        // away from its ends: at 96 / 72 this is pixel 26.
        const int along = static_cast<int>(20 * c.scale);
        for (int i = 0; i < 100; ++i) {
            const GraphicsPixel p = c.vertical ? image->GetPixel(i, along) : image->GetPixel(along, i);
            dark += p.red < 128;
            grey += p.red >= 128 && p.red < 250;
        }
        EXPECT_EQ(dark, c.dark);
        EXPECT_EQ(grey, c.grey);
    }
}

TEST(GraphicsContext, ImageSizesItCannotHoldGiveNull)
{
    // Zero and negative sides are tried in both directions, then one past the limit and the
    // largest int.
    const int cases[][2] = { { 0, 10 }, { 10, 0 }, { -1, 10 }, { 10, -5 }, { GraphicsLimits::kMaxImageSide + 1, 1 },
        { 1, std::numeric_limits<int>::max() } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + " x " + std::to_string(c[1]));
        EXPECT_FALSE(GraphicsContext::CreateImage(c[0], c[1]));
    }
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(3, 2);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->GetWidth(), 3);
    EXPECT_EQ(context->GetHeight(), 2);
    // A new image is transparent; reads outside it are transparent black.
    EXPECT_EQ(context->GetPixel(0, 0), GraphicsPixel {});
    context->Clear(kWhite);
    EXPECT_EQ(context->GetPixel(2, 1), kWhitePixel);
    // One step past each of the four sides of the 3 by 2 image.
    for (auto [x, y] : { std::pair { -1, 0 }, { 0, -1 }, { 3, 0 }, { 0, 2 } })
        EXPECT_EQ(context->GetPixel(x, y), GraphicsPixel {});
}

TEST(GraphicsContext, FillCoversExactlyTheFigureAndColoursReadBack)
{
    Ref<GraphicsContext> context = WhiteImage(40, 30);
    context->SetFillColor({ 1, 0, 0, 1 });
    context->MoveTo(5, 4);
    context->LineTo(25, 4);
    context->LineTo(25, 14);
    context->LineTo(5, 14);
    context->ClosePath();
    context->FillPath();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The corners lie on pixel borders, so pixel 5 is the first one inside and pixel 25
            // the first one outside.
            const bool inside = x >= 5 && x < 25 && y >= 4 && y < 14;
            ASSERT_EQ(context->GetPixel(x, y), (inside ? GraphicsPixel { 255, 0, 0, 255 } : kWhitePixel))
                << x << "," << y;
        }
    }
    // The bulk read agrees with the single one, row by row.
    EXPECT_EQ(context->GetPixels()[4 * 40 + 5], context->GetPixel(5, 4));
    EXPECT_EQ(context->GetPixels()[14 * 40 + 25], context->GetPixel(25, 14));
    // Half-transparent colour over white reads back unpremultiplied.
    context->SetFillColor({ 0, 0, 1, 0.5 });
    context->MoveTo(30, 20);
    context->LineTo(35, 20);
    context->LineTo(35, 25);
    context->LineTo(30, 25);
    context->FillPath();
    // Half of 255 is 127.5, so red may round either way; blue is full in both the paint and the
    // white below it.
    const GraphicsPixel mixed = context->GetPixel(32, 22);
    EXPECT_EQ(mixed.alpha, 255);
    EXPECT_NEAR(mixed.red, 128, 1);
    EXPECT_NEAR(mixed.blue, 255, 1);
}

TEST(GraphicsContext, FillRulesAndReversedFigures)
{
    // Two nested squares drawn the same way round: the hole shows only with
    // the even-odd rule; drawn the other way round it shows with both.
    struct Case {
        const char* what;
        GraphicsContext::FillRule rule;
        bool reverseInner;
        // The outer square has 20 * 20 = 400 pixels and the inner one 100. Drawn the same way
        // round, the inner area is wound twice: filled for winding, empty for even-odd. Reversed,
        // it is wound 0 times and empty for both.
        int expected;
    } cases[] = {
        { "winding, same direction", GraphicsContext::FillRule::kWinding, false, 400 },
        { "even-odd, same direction", GraphicsContext::FillRule::kEvenOdd, false, 400 - 100 },
        { "winding, reversed", GraphicsContext::FillRule::kWinding, true, 400 - 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<GraphicsContext> context = WhiteImage(30, 30);
        context->SetFillRule(c.rule);
        context->MoveTo(0, 0);
        context->LineTo(20, 0);
        context->LineTo(20, 20);
        context->LineTo(0, 20);
        context->ClosePath();
        if (c.reverseInner) {
            context->MoveTo(5, 5);
            context->LineTo(5, 15);
            context->LineTo(15, 15);
            context->LineTo(15, 5);
        } else {
            context->MoveTo(5, 5);
            context->LineTo(15, 5);
            context->LineTo(15, 15);
            context->LineTo(5, 15);
        }
        context->ClosePath();
        context->FillPath();
        EXPECT_EQ(CountBlack(*context), c.expected);
    }
}

TEST(GraphicsContext, EllipticalArcsAndCurvesFollowTheirEllipse)
{
    constexpr double kPi = std::numbers::pi;
    struct Case {
        const char* what;
        // Angles are in radians and grow clockwise on the screen, as y points down: from pi, a
        // sweep of pi passes over the top and gives the upper half.
        double start, sweep, expectedArea;
        bool fromCentre = false;
    } cases[] = {
        { "full turn", 0, 2 * kPi, kPi * 80 * 40 },
        { "full turn backwards", kPi / 3, -2 * kPi, kPi * 80 * 40 },
        // Half an ellipse closed by its diameter.
        { "upper half", kPi, kPi, kPi * 80 * 40 / 2 },
        { "lower half, backwards", 0, -kPi, kPi * 80 * 40 / 2 },
        // A sector: the figure starts at the centre and lines join the arc.
        { "quarter sector", 0, kPi / 2, kPi * 80 * 40 / 4, true },
        { "three-quarter sector backwards", kPi / 2, -1.5 * kPi, kPi * 80 * 40 * 3 / 4, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<GraphicsContext> context = WhiteImage(200, 100);
        // With a current point, the arc is joined to it by a line and closing returns there, which
        // makes a sector. Without one, the figure starts on the arc and closing draws the chord.
        if (c.fromCentre)
            context->MoveTo(100, 50);
        context->AddEllipticalArc(100, 50, 80, 40, c.start, c.sweep);
        context->ClosePath();
        context->FillPath();
        EXPECT_NEAR(CountBlack(*context), c.expectedArea, c.expectedArea * 0.01);
    }
    // A quadratic curve from (0, 0) through control (20, 40) to (40, 0)
    // encloses two thirds of its triangle with the chord.
    Ref<GraphicsContext> context = WhiteImage(60, 60);
    context->MoveTo(0, 0);
    // The curve reaches only half the control point's height, y = 20, and encloses about 533
    // pixels.
    context->QuadCurveTo(20, 40, 40, 0);
    context->ClosePath();
    context->FillPath();
    EXPECT_NEAR(CountBlack(*context), 2.0 / 3 * 40 * 40 / 2, 20);
}

TEST(GraphicsContext, HostileValuesLeaveTheContextWorking)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Ref<GraphicsContext> context = WhiteImage(20, 20);
    // Nothing is expected of these calls except that they return. A Cairo context that once enters
    // an error state ignores all later drawing, so one bad value passed on would spoil the square
    // painted afterwards.
    context->SetLineWidth(kNaN);
    context->SetLineWidth(1e308);
    context->SetFillColor({ kNaN, kInf, -3, 7 });
    context->MoveTo(kNaN, 0);
    context->LineTo(1e300, -1e300);
    context->LineTo(kInf, 5);
    context->CurveTo(1e308, 1e308, -1e308, 0, 1, kNaN);
    context->QuadCurveTo(kNaN, 1, 2, 3);
    context->AddEllipticalArc(10, 10, 1e300, 1e-300, 0, 1e300);
    context->AddEllipticalArc(10, 10, 0, 0, kNaN, 1);
    context->AddEllipticalArc(10, 10, 5, 0, 0, 2 * std::numbers::pi);
    context->FillAndStrokePath();
    // The surface must not be left in an error state: a plain square still paints.
    context->Clear(kWhite);
    context->SetFillColor(kBlack);
    context->SetLineWidth(1);
    context->MoveTo(2, 2);
    context->LineTo(12, 2);
    context->LineTo(12, 12);
    context->LineTo(2, 12);
    // Filled without ClosePath, as a fill closes an open figure itself. Exactly 100 black pixels
    // also show that nothing of the earlier path was left to be painted again.
    context->FillPath();
    EXPECT_EQ(CountBlack(*context), 100);
}

TEST(GraphicsContext, StrokeDrawsOnlyTheOutline)
{
    Ref<GraphicsContext> context = WhiteImage(30, 30);
    // The pen reaches one pixel to either side of the line, so the outline lies between a square
    // of 22 (4 to 26) and one of 18 (6 to 24): 484 - 324 = 160 pixels. The corners must be square
    // to reach that.
    context->SetLineWidth(2);
    context->MoveTo(5, 5);
    context->LineTo(25, 5);
    context->LineTo(25, 25);
    context->LineTo(5, 25);
    context->ClosePath();
    context->StrokePath();
    EXPECT_EQ(context->GetPixel(15, 15), kWhitePixel);
    EXPECT_EQ(context->GetPixel(15, 5), kBlackPixel);
    EXPECT_EQ(context->GetPixel(5, 15), kBlackPixel);
    // The outline is 2 pixels wide around a 20-pixel square.
    EXPECT_EQ(CountBlack(*context), 22 * 22 - 18 * 18);
}

TEST(GraphicsContext, PNGRoundTripKeepsEveryPixel)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(37, 23);
    ASSERT_TRUE(context);
    // An opaque background keeps alpha at 255, so no rounding from premultiplied colour stands in
    // the way of comparing pixels exactly.
    context->Clear({ 0.2, 0.4, 0.6, 1 });
    context->SetFillColor({ 1, 0.5, 0, 1 });
    context->AddEllipticalArc(18, 11, 15, 9, 0, 2 * std::numbers::pi);
    context->FillPath();
    const std::string path = TempPath("graphics-roundtrip.png");
    ASSERT_TRUE(context->WritePNG(path));
    RefPtr<GraphicsContext> decoded = GraphicsContext::CreateFromPNGFile(path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->GetWidth(), 37);
    ASSERT_EQ(decoded->GetHeight(), 23);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(decoded->GetPixel(x, y), context->GetPixel(x, y)) << x << "," << y;
    }
    // Not a PNG, or no file: null.
    const std::string bogus = TempPath("graphics-not-a-png.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream(bogus) << "GIF89a and then some";
    EXPECT_FALSE(GraphicsContext::CreateFromPNGFile(bogus));
    EXPECT_FALSE(GraphicsContext::CreateFromPNGFile(TempPath("graphics-absent.png")));
    // A missing folder must make the write fail, not be created.
    EXPECT_FALSE(context->WritePNG(TempPath("no-such-folder/out.png")));
}
