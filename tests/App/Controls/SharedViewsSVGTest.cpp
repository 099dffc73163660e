// The busy overlay's dimming and the divider's gradient written as SVG from
// the views' own geometry and colours, rendered by rsvg-convert, against
// our render of the same tree by the graphics layer's edge-pixel rule, at
// scales 1 and 2.

#include "App/Classes/UI/Choosers/SmallSharedViews.h"

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace {

using namespace RasterCompare;

// Six significant digits are enough for these coordinates. Anything smaller than 1e-12 in
// magnitude is written as plain 0, so rounding residue such as -3e-17 and negative zero do not
// reach the SVG as an exponent or "-0".
std::string N(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// Percentages keep the fractions of the colour instead of rounding to 8-bit steps first: a channel
// of 0.43 becomes 43%. Alpha is left out, so a translucent colour needs its own opacity attribute.
std::string Percent(const GraphicsColor& c)
{
    return "rgb(" + N(c.red * 100) + "%," + N(c.green * 100) + "%," + N(c.blue * 100) + "%)";
}

std::string Box(const GraphicsRect& r)
{
    return "x='" + N(r.x) + "' y='" + N(r.y) + "' width='" + N(r.width) + "' height='" + N(r.height) + "'";
}

TEST(SharedViewsSVG, OverlayDimmingAndDividerGradientMatchLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness;
    const GraphicsRect window = harness.window().bounds();
    Ref<UIView> page = UIView::Create(window);
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    harness.window().addSubview(page);
    Ref<DividerBar> divider = DividerBar::initWithFrame({ 10, 60, window.width - 20, 12 });
    page->addSubview(divider);
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame({ 30, 200, 240, 160 });
    page->addSubview(busy);
    // The overlay starts hidden, so without this our render would lack the dimming that the SVG
    // paints.
    busy->setHidden(false);
    // The spinner's spokes are the controls' own; only the dimming here.
    ASSERT_TRUE(busy->indicator());
    busy->indicator()->setHidden(true);

    // With a null target the rectangles come out in the window's coordinates, which are also those
    // of the SVG's viewBox.
    const GraphicsRect bar = divider->convertRectToView(divider->bounds(), nullptr);
    const GraphicsRect dim = busy->convertRectToView(busy->bounds(), nullptr);
    // The rectangles paint in document order: white page, divider, dimming. The gradient's 0 to 1
    // runs over the box of the bar itself, SVG's default units. The overlay's alpha becomes the
    // black's opacity, so 0.7 over white leaves about 0.3 of 255, or 77.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + N(window.width) + "' height='"
        + N(window.height) + "' viewBox='0 0 " + N(window.width) + " " + N(window.height) + "'>"
        + "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='"
        + Percent(DividerBar::kStart) + "'/><stop offset='1' stop-color='" + Percent(DividerBar::kEnd)
        + "'/></linearGradient></defs>" + "<rect " + Box(window) + " fill='#ffffff'/>" + "<rect " + Box(bar)
        + " fill='url(#g)'/>" + "<rect " + Box(dim) + " fill='#000000' fill-opacity='" + N(busy->alpha()) + "'/>"
        + "</svg>";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(dir);
    const std::string svgPath = (dir / "shared-views.svg").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // rsvg-convert opens it.
    std::ofstream(svgPath) << svg;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const std::string base = (dir / ("shared-views@" + std::to_string(scale) + "x")).string();
        ASSERT_TRUE(
            RunQuietly("rsvg-convert -z " + std::to_string(scale) + " -o '" + base + "-rsvg.png' '" + svgPath + "'"));
        RefPtr<GraphicsContext> ours = harness.render(scale);
        ASSERT_TRUE(ours);
        ASSERT_TRUE(ours->WritePNG(base + ".png"));
        // The diff picture goes beside the two renders, so a failure can be looked at per scale.
        const Counts counts = Compare(FromContext(*ours), ReadPNG(base + "-rsvg.png"), base + "-diff.png");
        EXPECT_EQ(counts.strict, 0) << "see " << base << "-diff.png";
    }
}

} // namespace
} // namespace kelmo
