// The colour builds: their arithmetic (its documented cases; the whole grid
// is checked against Python's colorsys by color_builds_colorsys.py, which
// runs ColorArithmetic.WritesTheGrid with KELMO_COLOR_GRID set), the colour
// each presents in the fill of a rendered rectangle at its quarters, and
// frames with no colours to animate.

#include "App/Classes/Animations/Builds/ColorAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Frames/FrameTestSupport.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelmo {
namespace color_builds_test {

using frametest::TestContainer;

// The arithmetic is the effect's own; any of the six gives it.
RefPtr<ViewAnimation> Arithmetic()
{
    // No views are passed, so the object serves for its colour methods alone. It comes back as the
    // base type, and callers cast it statically to ShapeColorAnimation, which holds only while
    // this name yields that class or one derived from it.
    return BuiltinAnimation::animationWithClassName(
        "DarkenAnimation", {}, std::nullopt, nullptr, 0, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
}

TEST(ColorArithmetic, PartCases)
{
    RefPtr<ViewAnimation> made = Arithmetic();
    ASSERT_TRUE(made);
    auto& a = static_cast<ShapeColorAnimation&>(*made);
    // Hue is a fraction of a turn, not degrees. For pure red the largest channel is 1 and the
    // smallest 0, giving lightness (1 + 0) / 2 = 0.5, full saturation and hue 0.
    Vector<float, 3u> red = a.rgbToHsl(1, 0, 0);
    EXPECT_FLOAT_EQ(red.x(), 0);
    EXPECT_FLOAT_EQ(red.y(), 1);
    EXPECT_FLOAT_EQ(red.z(), 0.5f);
    // The shift, unlike the hue, is in degrees: 0 + 180 / 360 = 0.5 of a turn, which is cyan.
    const GraphicsColor cyan = a.colorWithHueFromColor({ 1, 0, 0, 1 }, 180);
    EXPECT_NEAR(cyan.red, 0, 1e-6);
    EXPECT_NEAR(cyan.green, 1, 1e-6);
    EXPECT_NEAR(cyan.blue, 1, 1e-6);
    // The turned colour is converted back to HSL, so this covers both directions of the
    // conversion; 125 degrees is about 0.347 of a turn.
    EXPECT_NEAR(
        a.rgbToHsl(a.colorWithHueFromColor({ 1, 0, 0, 1 }, 125).red, a.colorWithHueFromColor({ 1, 0, 0, 1 }, 125).green,
             a.colorWithHueFromColor({ 1, 0, 0, 1 }, 125).blue)
            .x(),
        125.0 / 360, 1e-6);
    // Red largest, green below blue: a negative hue, turned without a wrap.
    EXPECT_NEAR(a.rgbToHsl(1, 0, 0.5f).x(), -1.0 / 12, 1e-6);
    // The hue starts at -1/12, or -30 degrees, so a turn of 125 ends at 95 degrees, about 0.264.
    // Wrapping the negative hue wrongly before the turn would show up here.
    const GraphicsColor turned = a.colorWithHueFromColor({ 1, 0, 0.5, 1 }, 125);
    EXPECT_NEAR(
        a.rgbToHsl(float(turned.red), float(turned.green), float(turned.blue)).x(), 125.0 / 360 - 1.0 / 12, 1e-6);
    // Greys keep their lightness.
    for (double g : { 0.0, 0.3, 1.0 }) {
        for (float shift : { 125.0f, 180.0f, 245.0f, 360.0f }) {
            // The source is half transparent so that the alpha check below can tell a forced 1
            // from a copied alpha.
            const GraphicsColor c = a.colorWithHueFromColor({ g, g, g, 0.5 }, shift);
            EXPECT_NEAR(c.red, g, 1e-6);
            EXPECT_NEAR(c.green, g, 1e-6);
            EXPECT_NEAR(c.blue, g, 1e-6);
            EXPECT_EQ(c.alpha, 1) << "the target is opaque";
        }
    }
    // A turn landing on a whole circle gives the colour back, not grey.
    const GraphicsColor back = a.colorWithHueFromColor({ 0.2, 0.6, 0.4, 1 }, 360);
    EXPECT_NEAR(back.red, 0.2, 1e-6);
    EXPECT_NEAR(back.green, 0.6, 1e-6);
    EXPECT_NEAR(back.blue, 0.4, 1e-6);
    const GraphicsColor half = a.darkenedColorFromColor({ 1, 1, 1, 1 });
    EXPECT_NEAR(half.red, 0.5, 1e-7);
    EXPECT_NEAR(a.lightenedColorFromColor({ 0, 0, 0, 1 }).green, 0.75, 1e-7);
    // The grey is the plain mean of the channels, (0.9 + 0.3 + 0.0) / 3 = 0.4. HSL lightness would
    // give (0.9 + 0.0) / 2 = 0.45, so these numbers tell the two apart.
    const GraphicsColor grey = a.saturatedColorFromColor({ 0.9, 0.3, 0.0, 1 });
    EXPECT_NEAR(grey.red, 0.4, 1e-6);
    EXPECT_NEAR(grey.green, 0.4, 1e-6);
    EXPECT_NEAR(grey.blue, 0.4, 1e-6);
    // Channels that are not numbers or lie outside [0, 1] count as clamped.
    const GraphicsColor wild = a.colorWithHueFromColor({ NAN, 7, -3, INFINITY }, 125);
    for (double v : { wild.red, wild.green, wild.blue })
        EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 1);
}

// For the independent check: every colour of the 17 × 17 × 17 grid, its
// HSL and its six targets, one line each.
TEST(ColorArithmetic, WritesTheGrid)
{
    const char* out = std::getenv("KELMO_COLOR_GRID");
    // An unset variable and an empty one both skip, so an ordinary run writes no file.
    if (!out || !*out)
        GTEST_SKIP() << "KELMO_COLOR_GRID names no file";
    RefPtr<ViewAnimation> made = Arithmetic();
    ASSERT_TRUE(made);
    auto& a = static_cast<ShapeColorAnimation&>(*made);
    FILE* f = std::fopen(out, "w");
    ASSERT_TRUE(f);
    for (int i = 0; i < 17 * 17 * 17; ++i) {
        // The index is read as three digits in base 17, with 289 = 17 × 17. For i = 300 they are
        // 1, 0 and 11, giving (1/16, 0, 11/16). Dividing by 16 makes the steps reach both 0 and 1,
        // and each is exact in a float.
        const float r = float(i / 289) / 16, g = float(i / 17 % 17) / 16, b = float(i % 17) / 16;
        Vector<float, 3u> hsl = a.rgbToHsl(r, g, b);
        Vector<float, 3u> back = a.hslToRgb(hsl.x(), hsl.y(), hsl.z());
        // Nine significant digits are enough to bring a float back from text unchanged. A line
        // holds 27 numbers: the colour, its HSL, the colour converted back, then six targets of
        // three channels. A reader of the file depends on that order.
        std::fprintf(f, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g", r, g, b, hsl.x(), hsl.y(), hsl.z(), back.x(),
            back.y(), back.z());
        for (float degrees : { 125.0f, 180.0f, 245.0f }) {
            const GraphicsColor c = a.colorWithHueFromColor({ r, g, b, 1 }, degrees);
            std::fprintf(f, " %.9g %.9g %.9g", c.red, c.green, c.blue);
        }
        // After the three hue turns come the grey, the lighter and the darker target, in that
        // order.
        for (const GraphicsColor& c : { a.saturatedColorFromColor({ r, g, b, 1 }),
                 a.lightenedColorFromColor({ r, g, b, 1 }), a.darkenedColorFromColor({ r, g, b, 1 }) })
            std::fprintf(f, " %.9g %.9g %.9g", c.red, c.green, c.blue);
        std::fprintf(f, "\n");
    }
    // Buffered output may not reach the disk until the close, so a late write error appears in
    // this result.
    EXPECT_EQ(std::fclose(f), 0);
}

// Puts one filled and outlined rectangle into a window and gives the tests a way to run a build on
// it and read back a pixel. Members are destroyed in reverse order, so the harness, declared
// first, outlives the container, shape and frame.
class ColorBuildsTest : public ::testing::Test {
protected:
    UITestHarness harness;
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    RefPtr<ShapeFrameView> frame;
    // The same colour as the fill set in SetUp, 0x2080C0FF, split into channels. Expected values
    // are computed from this one, so the two must change together.
    const GraphicsColor own { 0x20 / 255.0, 0x80 / 255.0, 0xC0 / 255.0, 1 };

    void SetUp() override
    {
        harness.window().addSubview(*container);
        shape->SetExtent_(20, 20, 220, 120);
        shape->SetFillType_(1);
        shape->SetFillColor_(0x2080C0FF);
        // The line colour differs from the fill in every colour channel, so a build that animates
        // the wrong one of the two cannot go unnoticed. TheFilesColourIsReachedAndKept repeats
        // these bytes as its starting colour for lines.
        shape->GetLineStyle()->SetColor_(0x102030FF);
        shape->GetLineStyle()->SetThickness_(8);
        const GraphicsRect r = container->GetObjectBaseRect(shape.get());
        const double m = BaseOfficeDocumentFrameView::kFrameMargin;
        // The frame is the shape's rectangle grown by the margin on all four sides: the origin
        // moves back by m and each dimension gains 2 * m, which keeps the shape centred.
        frame = ShapeFrameView::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
        ASSERT_TRUE(frame);
        frame->setFrameType(2);
        container->addFrame(*frame);
        frame->SetDorvelObjectBase(shape.get());
        frame->setScaleFactor(container->getScaleFactor());
        frame->setDelegate(container.get());
    }
    // A pixel well inside the fill.
    GraphicsPixel probe()
    {
        frame->setNeedsDisplay();
        RefPtr<GraphicsContext> c
            = GraphicsContext::CreateImageContext({ frame->bounds().width, frame->bounds().height }, 1);
        frame->renderInContext(*c);
        return c->GetPixel(118, 68);
    }
    // Every build made here lasts 2 seconds per repetition. The tests' advances rely on it: 1 is
    // halfway and 2.05 is just past the end of a single run.
    RefPtr<ViewAnimation> effect(const char* name, float repeat, Ref<UIView> view)
    {
        return BuiltinAnimation::animationWithClassName(
            name, { view }, std::nullopt, nullptr, 0, 0, 2, repeat, kOnTapStartType, NAN, nullptr, false, 0, 0);
    }
};

// Keeps one element per stop report, so the size of the list shows both a missing report and a
// doubled one.
class ColorReports final : public ViewAnimationDelegate {
public:
    void viewAnimationStopped(ViewAnimation&, bool finished) override { stops.push_back(finished); }
    std::vector<bool> stops;
};

TEST_F(ColorBuildsTest, FillsShowTheFormulasColourAtEachQuarter)
{
    // The expected targets come from the same methods the builds offer, so this test covers what
    // is presented over time; whether the formulas are right is left to the ColorArithmetic tests.
    RefPtr<ViewAnimation> arithmetic = Arithmetic();
    auto& a = static_cast<ShapeColorAnimation&>(*arithmetic);
    struct Case {
        const char* name;
        GraphicsColor target;
        bool pulse;
    } cases[] = {
        { "ComplementaryColorAnimation", a.colorWithHueFromColor(own, 125), false },
        { "ComplementaryColor2Animation", a.colorWithHueFromColor(own, 245), false },
        { "ContrastingColorAnimation", a.colorWithHueFromColor(own, 180), false },
        { "DarkenAnimation", a.darkenedColorFromColor(own), false },
        { "DesaturateAnimation", a.saturatedColorFromColor(own), false },
        { "LightenAnimation", a.lightenedColorFromColor(own), false },
        { "FillColorAnimation", kColorBuildTarget, false },
        { "ObjectColorAnimation", kColorBuildTarget, false },
        { "ColorPulseAnimation", { 1, 1, 1, 1 }, true },
    };
    for (const Case& c : cases) {
        // With two repetitions the samples still fall in the first one. The second serves to show
        // that repeating delays the single stop report and does not multiply it.
        for (float repeat : { 1.0f, 2.0f }) {
            SCOPED_TRACE(std::string(c.name) + " repeat " + std::to_string(repeat));
            RefPtr<ViewAnimation> build = effect(c.name, repeat, *frame);
            ASSERT_TRUE(build);
            ColorReports reports;
            build->setDelegate(&reports);
            build->start();
            EXPECT_TRUE(frame->animationsEnabled());
            const double d = 2;
            double at = 0;
            for (double f : { 0.0, 0.25, 0.5, 0.75 }) {
                // The harness moves on by a step, not to a given time, so the time already reached
                // is subtracted. The steps are 0, 0.5, 0.5 and 0.5 seconds.
                harness.advance(f * d - at);
                at = f * d;
                // The pulse goes there in half the duration and back.
                const double u = c.pulse ? (f < 0.5 ? 2 * f : 2 - 2 * f) : f;
                const GraphicsPixel p = probe();
                // A straight blend from the shape's colour to the target. For the pulse at a
                // quarter u is 0.5, so red should be 32 + (255 - 32) * 0.5 = 143.5. Pixels hold
                // whole levels, hence a tolerance of about one.
                EXPECT_NEAR(p.red, 255 * (own.red + (c.target.red - own.red) * u), 1.01) << f;
                EXPECT_NEAR(p.green, 255 * (own.green + (c.target.green - own.green) * u), 1.01) << f;
                EXPECT_NEAR(p.blue, 255 * (own.blue + (c.target.blue - own.blue) * u), 1.01) << f;
            }
            // Runs out whatever is left of all repetitions: with two of them, 4 - 1.5 + 0.05 =
            // 2.55 seconds. The extra 0.05 keeps the check off the exact end.
            harness.advance(d * repeat - at + 0.05);
            EXPECT_EQ(reports.stops.size(), 1u);
            build->stop();
            // The shape's own colour again.
            const GraphicsPixel p = probe();
            EXPECT_NEAR(p.red, 0x20, 1.01);
            EXPECT_NEAR(p.green, 0x80, 1.01);
            EXPECT_NEAR(p.blue, 0xC0, 1.01);
        }
    }
}

TEST_F(ColorBuildsTest, LineColourLeavesTheFillAndFillLeavesTheLine)
{
    RefPtr<ViewAnimation> line = effect("LineColorAnimation", 1, *frame);
    line->start();
    harness.advance(1);
    const GraphicsPixel inside = probe();
    EXPECT_NEAR(inside.blue, 0xC0, 1.01) << "the fill stays";
    // The stroke is read from the layer because the probed pixel lies inside the fill and cannot
    // show the line's colour.
    auto* layer = frame->animatedLayer();
    ASSERT_TRUE(layer);
    const std::optional<GraphicsColor> stroke = layer->presentationColorForKey(AnimatableFrameViewLayer::kStrokeKey);
    ASSERT_TRUE(stroke);
    // Halfway between the line's own red, 0x10, and the 0.8 it is heading for: about 0.431.
    EXPECT_NEAR(stroke->red, (0x10 / 255.0 + 0.8) / 2, 1e-6);
    // An empty result means that no colour is presented for the key. The fill must have none while
    // the line animates, and after the stop the stroke must have none either.
    EXPECT_FALSE(layer->presentationColorForKey(AnimatableFrameViewLayer::kFillKey));
    line->stop();
    EXPECT_FALSE(layer->presentationColorForKey(AnimatableFrameViewLayer::kStrokeKey));
}

// A colour the file names: the fill (or line) goes to it and keeps it once
// the run is stopped; without one the fixed colour, and the own colour after.
TEST_F(ColorBuildsTest, TheFilesColourIsReachedAndKept)
{
    // Differs from both the fill's and the line's own colour in every channel, so a colour that
    // was kept cannot be mistaken for one that was restored.
    const GraphicsColor blue { 0, 0x40 / 255.0, 1, 1 };
    struct Case {
        const char* name;
        std::optional<GraphicsColor> file;
        const char* key;
    } cases[] = {
        { "FillColorAnimation", blue, AnimatableFrameViewLayer::kFillKey },
        { "ObjectColorAnimation", blue, AnimatableFrameViewLayer::kFillKey },
        { "LineColorAnimation", blue, AnimatableFrameViewLayer::kStrokeKey },
        { "FillColorAnimation", std::nullopt, AnimatableFrameViewLayer::kFillKey },
        { "LineColorAnimation", std::nullopt, AnimatableFrameViewLayer::kStrokeKey },
    };
    // All cases share one frame, and a colour from the file outlasts its run. That is why each
    // case ends by clearing its key: the next would otherwise start from the kept colour and miss
    // its halfway values.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.file ? " with the file's colour" : " fixed"));
        RefPtr<ViewAnimation> build = effect(c.name, 1, *frame);
        ASSERT_TRUE(build);
        // Set before the start, also when empty. An empty value stands for a file that names no
        // colour, and the run is then expected to head for kColorBuildTarget.
        build->setColorParam(c.file);
        build->start();
        const GraphicsColor to = c.file.value_or(kColorBuildTarget);
        auto* layer = frame->animatedLayer();
        ASSERT_TRUE(layer);
        harness.advance(1);
        std::optional<GraphicsColor> half = layer->presentationColorForKey(c.key);
        ASSERT_TRUE(half);
        // The key is compared as a string, by its characters; comparing two character pointers
        // would compare addresses.
        const GraphicsColor from = std::string(c.key) == AnimatableFrameViewLayer::kFillKey
            ? own
            : GraphicsColor { 0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 1 };
        // For the fill going to the file's colour, green is halfway between 0x80 and 0x40, that is
        // 96 / 255 or about 0.376. Layer colours are not rounded to pixel levels, so the tolerance
        // can be far tighter than for a probe.
        EXPECT_NEAR(half->green, (from.green + to.green) / 2, 1e-6);
        EXPECT_NEAR(half->blue, (from.blue + to.blue) / 2, 1e-6);
        harness.advance(1.05);
        // After the run and before the stop, then after the stop.
        for (bool stopped : { false, true }) {
            // The first pass looks at the state once the time has run out, the second after an
            // explicit stop. Both must show the same, so neither the end of the run nor the stop
            // may drop a colour from the file.
            if (stopped)
                build->stop();
            SCOPED_TRACE(stopped ? "stopped" : "run out");
            const GraphicsPixel p = probe();
            if (c.file) {
                std::optional<GraphicsColor> kept = layer->presentationColorForKey(c.key);
                ASSERT_TRUE(kept);
                EXPECT_NEAR(kept->blue, 1, 1e-6);
                EXPECT_NEAR(kept->green, 0x40 / 255.0, 1e-6);
                // Only a fill can be confirmed by the probe, whose pixel is inside the shape; for
                // a line the layer's colour above is the evidence.
                if (std::string(c.key) == AnimatableFrameViewLayer::kFillKey) {
                    EXPECT_NEAR(p.red, 0, 1.01);
                    EXPECT_NEAR(p.green, 0x40, 1.01);
                    EXPECT_NEAR(p.blue, 0xFF, 1.01);
                }
            } else {
                // With the fixed colour the key is already empty when the time runs out, before
                // any stop. The probe finds the fill's own blue in the line case as well, where
                // the fill never changed.
                EXPECT_FALSE(layer->presentationColorForKey(c.key));
                EXPECT_NEAR(p.blue, 0xC0, 1.01);
            }
        }
        // The next case starts from the shape's own colours.
        layer->setColorForKey(c.key, std::nullopt);
    }
}

// Views with no colours: nothing animates, the end still comes after the
// duration, once.
TEST_F(ColorBuildsTest, FramesWithoutColoursReportAfterTheirDuration)
{
    // Two kinds of view are tried: a bare UIView, which is no frame at all, and a test frame that
    // has no colours to animate.
    Ref<UIView> plain = UIView::Create({ 0, 0, 50, 50 });
    harness.window().addSubview(*plain);
    RefPtr<frametest::TestFrame> other = frametest::TestFrame::make({ 60, 0, 50, 50 });
    harness.window().addSubview(*other);
    for (const char* name : { "ComplementaryColorAnimation", "DarkenAnimation", "FillColorAnimation",
             "LineColorAnimation", "ColorPulseAnimation", "BlinkAnimation" }) {
        for (UIView* view : { plain.get(), static_cast<UIView*>(other.get()) }) {
            SCOPED_TRACE(name);
            RefPtr<ViewAnimation> build = effect(name, 1, Ref<UIView>(*view));
            ColorReports reports;
            build->setDelegate(&reports);
            build->start();
            // The checks sit on either side of the 2 second duration: no report at 1.9, one at
            // 2.1. A build that gave up at once for want of colours would fail the first of them.
            harness.advance(1.9);
            EXPECT_TRUE(reports.stops.empty());
            harness.advance(0.2);
            EXPECT_EQ(reports.stops.size(), 1u);
            // Stopping a build that has already reported its end must not report again, so the
            // count stays at 1.
            build->stop();
            EXPECT_EQ(reports.stops.size(), 1u);
        }
    }
}

// A shape with no fill keeps showing none while its fill colour animates.
TEST_F(ColorBuildsTest, NoFillStaysUnfilled)
{
    // SetUp turned the fill on and gave it a colour. Only the type is changed here, so the shape
    // still has a fill colour that the build could wrongly bring into view.
    shape->SetFillType_(0);
    // Taken after the fill is switched off and before the build starts, as the reference for the
    // same pixel at half time. Painting the animated colour there would change it.
    const GraphicsPixel before = probe();
    RefPtr<ViewAnimation> build = effect("FillColorAnimation", 1, *frame);
    build->start();
    harness.advance(1);
    const GraphicsPixel during = probe();
    EXPECT_EQ(during.alpha, before.alpha);
    EXPECT_EQ(during.red, before.red);
    build->stop();
}

} // namespace color_builds_test
} // namespace kelmo
