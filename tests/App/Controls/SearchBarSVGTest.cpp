// The search bar's body (a dark grey rounded rect, a white one inset by a
// point, and the vertical two-stop gradient inset by one more) written as
// SVG from the bar's geometry and colours, rendered by rsvg-convert,
// against our render of the bar alone by the edge-pixel rule, on both
// idioms at scales 1 and 2.

#include "App/Classes/UI/Choosers/SearchBarView.h"

#include "App/Classes/iPhone/SharedHelpers.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace searchsvg {

using namespace RasterCompare;

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

std::string RoundedBox(double x, double y, double w, double h, double r)
{
    return "x='" + Num(x) + "' y='" + Num(y) + "' width='" + Num(w) + "' height='" + Num(h) + "' rx='" + Num(r)
        + "' ry='" + Num(r) + "'";
}

TEST(SearchBarSVG, RoundedGradientBodyMatchesLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(dir);
    // The idiom the tests after this one run with is put back at the end.
    const DeviceInfo::InterfaceIdiom before = DeviceInfo::Idiom();
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        UITestHarness harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone());
        Ref<SearchBarView> bar = SearchBarView::initWithFrame(harness.window().bounds());
        harness.window().addSubview(bar);
        harness.advance(0.05);
        // The body alone: no controls, no shadow.
        for (UIView* child : bar->subviews())
            child->setHidden(true);
        bar->setShadowOpacity(0);
        const double W = bar->bounds().width, H = bar->bounds().height;
        const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + Num(W) + "' height='" + Num(H)
            + "' viewBox='0 0 " + Num(W) + " " + Num(H) + "'><defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'>"
            + "<stop offset='0' stop-color='rgb(80%,80%,83%)' stop-opacity='0.4'/>"
            + "<stop offset='1' stop-color='rgb(40%,40%,43%)' stop-opacity='0.6'/></linearGradient></defs>"
            + "<rect width='100%' height='100%' fill='#ffffff'/>" + "<rect " + RoundedBox(0, 0, W, H, 6)
            + " fill='rgb(33%,33%,33%)'/>" + "<rect " + RoundedBox(1, 1, W - 2, H - 2, 5) + " fill='#ffffff'/>"
            + "<rect " + RoundedBox(2, 2, W - 4, H - 4, 5) + " fill='url(#g)'/></svg>";
        const std::string stem = std::string("search-body-") + (pad ? "pad" : "phone");
        const std::string svgPath = (dir / (stem + ".svg")).string();
        std::ofstream(svgPath) << svg;
        for (int scale : { 1, 2 }) {
            SCOPED_TRACE(scale);
            const std::string base = (dir / (stem + "@" + std::to_string(scale) + "x")).string();
            ASSERT_TRUE(RunQuietly(
                "rsvg-convert -z " + std::to_string(scale) + " -o '" + base + "-rsvg.png' '" + svgPath + "'"));
            RefPtr<GraphicsContext> ours = GraphicsContext::CreateImageContext({ W, H }, scale);
            ASSERT_TRUE(ours);
            ours->Clear({ 1, 1, 1, 1 });
            bar->renderInContext(*ours);
            ASSERT_TRUE(ours->WritePNG(base + ".png"));
            const Counts counts = Compare(FromContext(*ours), ReadPNG(base + "-rsvg.png"), base + "-diff.png");
            // At 2x the two pixels where the top corners' arcs meet the
            // top edge differ by a shade: ours has the exact circle's
            // coverage there (0.9 of the pixel), the SVG renderer a little
            // less. Everything else matches by the rule.
            EXPECT_LE(counts.asCoverage, scale == 1 ? 0 : 2) << "see " << base << "-diff.png";
        }
    }
    DeviceInfo::SetIdiom(before);
    ResetCachedSystemChecks();
}

} // namespace searchsvg
} // namespace kelmo
