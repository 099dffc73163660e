// The pop-up's outline (rounded body, the band and the tab hanging from it,
// each stroked white and filled black) written as SVG from the pop-up's own
// geometry, rendered by rsvg-convert, against our render of the pop-up by
// the graphics layer's edge-pixel rule, at scales 1 and 2, for a tab at the
// left end (straight upper-left corner), in the middle and at the right end.

#include "App/Classes/UI/Choosers/MenuToolbar.h"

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
namespace popupsvg {

using namespace RasterCompare;

// Formats a number for SVG with six significant digits. Magnitudes below 1e-12, negative zero
// included, are written as plain 0 so that rounding noise does not reach the path.
std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// An SVG path through the corners, each rounded by a tangent arc of its
// radius (0: a sharp corner), starting at start and closed.
std::string Rounded(GraphicsPoint start, const std::vector<std::pair<GraphicsPoint, double>>& corners,
    const std::vector<GraphicsPoint>& lineTo)
{
    std::string d = "M" + Num(start.x) + " " + Num(start.y);
    GraphicsPoint previous = start;
    for (size_t i = 0; i < corners.size(); ++i) {
        const GraphicsPoint c = corners[i].first;
        const double r = corners[i].second;
        // The point the outline heads for after corner i. corners and lineTo are read with the
        // same index and must have equal lengths.
        const GraphicsPoint next = lineTo[i];
        // Divides by the length, so the two points must differ; coinciding points would put NaN
        // into a rounded corner.
        auto unit = [](double x, double y) {
            const double l = std::hypot(x, y);
            return GraphicsPoint { x / l, y / l };
        };
        const GraphicsPoint d1 = unit(c.x - previous.x, c.y - previous.y);
        const GraphicsPoint d2 = unit(next.x - c.x, next.y - c.y);
        if (r <= 0) {
            d += " L" + Num(c.x) + " " + Num(c.y);
        } else {
            // With y pointing down, a positive cross product is a clockwise turn and needs sweep
            // flag 1. Right then down, (1, 0) and (0, 1), gives 1; left then down, where the band
            // meets the tab, gives -1 and flag 0.
            const double cross = d1.x * d2.y - d1.y * d2.x;
            // The line stops r before the corner and the arc ends r beyond it. Those are the
            // tangent points of a right-angled turn, the kind this outline has.
            d += " L" + Num(c.x - d1.x * r) + " " + Num(c.y - d1.y * r) + " A" + Num(r) + " " + Num(r) + " 0 0 "
                + (cross > 0 ? "1 " : "0 ") + Num(c.x + d2.x * r) + " " + Num(c.y + d2.y * r);
        }
        // The corner itself, not the arc's end, is kept: both lie on the same outgoing line, so
        // the next direction is unchanged.
        previous = c;
    }
    return d + " Z";
}

TEST(MenuPopupSVG, OutlineBandAndTabMatchLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness;
    Ref<MenuToolbar> bar = MenuToolbar::initWithFrame({ 0, 400, 320, 44 });
    harness.window().addSubview(bar);
    bar->setViewRect({ 0, 0, 320, 400 });
    std::vector<Ref<MenuItem>> parents;
    bar->startMenuDefinition();
    for (int i = 0; i < 5; ++i) {
        Ref<MenuItem> parent = MenuItem::init();
        // The first parent gets one sub-item with no letters, so its pop-up is narrow and the tab
        // comes close to the left edge. The others get three rows of six letters.
        for (int k = 0; k < (i == 0 ? 1 : 3); ++k) {
            Ref<MenuItem> sub = MenuItem::init();
            sub->setLabel(std::u16string(size_t(i == 0 ? 0 : 6), u'M'));
            parent->addSubItem(*sub);
        }
        bar->addMenuItem(*parent);
        parents.push_back(parent);
    }
    bar->endMenuDefinition();
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(dir);
    for (size_t which : { size_t(0), size_t(2), size_t(4) }) {
        SCOPED_TRACE(which);
        bar->showSubMenuForItem(*parents[which]);
        // Lets the opening animation finish, so the pop-up has its full size when it is rendered.
        harness.advance(0.2);
        PopupMenuView* popup = bar->openPopup();
        ASSERT_TRUE(popup);
        popup->menuItem = nullptr; // the outline alone
        const double W = popup->bounds().width, Rh = popup->bounds().height;
        // The body's height without the part that reaches down over the bar. For three rows Rh is
        // 184 and the offset 54, so H is 130, yTop 121, yMid 139 and bottom 183.
        const double H = Rh - popup->subMenuBaseYOffset;
        const double tabL = popup->tabLeft(), tabR = tabL + 40;
        // The outline runs 1 inside the bounds, which leaves room for the outer half of the 2-wide
        // stroke.
        const double left = 1, right = std::trunc(W - 1), yTop = std::trunc(H - 9), yMid = std::trunc(H + 9),
                     bottom = std::trunc(Rh - 1);
        if (which == 0) {
            EXPECT_LE(tabL - 1, 9);
        }
        // Clockwise from the band's upper left: its right side, down round the tab, and back to
        // the left. The last radius shrinks to the room between left edge and tab; a tabL of 4
        // would give 3.
        std::vector<std::pair<GraphicsPoint, double>> corners
            = { { { right, yTop }, 9 }, { { right, yMid }, 9 }, { { tabR, yMid }, 9 }, { { tabR, bottom }, 9 },
                  { { tabL, bottom }, 9 }, { { tabL, yMid }, std::max(0.0, std::min(9.0, tabL - 1)) } };
        std::vector<GraphicsPoint> towards
            = { { right, yMid }, { tabR, yMid }, { tabR, bottom }, { tabL, bottom }, { tabL, yMid }, { left, yMid } };
        // Within 9 of the edge, the arc beside the tab takes up all the room, so the band's lower
        // left corner becomes sharp.
        if (tabL - 1 > 9) {
            corners.push_back({ { left, yMid }, 9 });
            towards.push_back({ left, yTop });
        } else {
            corners.push_back({ { left, yMid }, 0 });
            towards.push_back({ left, yTop });
        }
        const std::string tab = Rounded({ left, yTop }, corners, towards);
        const double r = std::min({ 9.0, (W - 2) / 2, (H - 2) / 2 });
        const std::string body = "x='1' y='1' width='" + Num(W - 2) + "' height='" + Num(H - 2) + "' rx='" + Num(r)
            + "' ry='" + Num(r) + "'";
        // Order matters: each fill covers the inner half of its stroke, the tab's fill hides the
        // body's lower edge, and the last rectangle hides the white line along the band's top.
        // With yTop 121 that line spans 120 to 122 and the rectangle 120 to 129.
        const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + Num(W) + "' height='" + Num(Rh)
            + "' viewBox='0 0 " + Num(W) + " " + Num(Rh) + "'><rect width='100%' height='100%' fill='#808080'/>"
            + "<rect " + body + " fill='none' stroke='#ffffff' stroke-width='2'/><rect " + body + " fill='#000000'/>"
            + "<path d='" + tab + "' fill='none' stroke='#ffffff' stroke-width='2'/><path d='" + tab
            + "' fill='#000000'/><rect x='1' y='" + Num(yTop - 1) + "' width='" + Num(right - 1)
            + "' height='9' fill='#000000'/></svg>";
        const std::string stem = "menu-popup-" + std::to_string(which);
        const std::string svgPath = (dir / (stem + ".svg")).string();
        std::ofstream(svgPath) << svg;
        for (int scale : { 1, 2 }) {
            SCOPED_TRACE(scale);
            const std::string base = (dir / (stem + "@" + std::to_string(scale) + "x")).string();
            ASSERT_TRUE(RunQuietly(
                "rsvg-convert -z " + std::to_string(scale) + " -o '" + base + "-rsvg.png' '" + svgPath + "'"));
            RefPtr<GraphicsContext> ours = GraphicsContext::CreateImageContext({ W, Rh }, scale);
            ASSERT_TRUE(ours);
            // The same grey as the SVG's #808080 background, so differences can come from the
            // pop-up alone.
            ours->Clear({ 128 / 255.0, 128 / 255.0, 128 / 255.0, 1 });
            popup->renderInContext(*ours);
            ASSERT_TRUE(ours->WritePNG(base + ".png"));
            const Counts counts = Compare(FromContext(*ours), ReadPNG(base + "-rsvg.png"), base + "-diff.png");
            EXPECT_EQ(counts.strict, 0) << "see " << base << "-diff.png";
        }
        // The pop-up must be gone before the next round, since asking for a menu while one shows
        // would just close it.
        bar->hideSubMenu();
        harness.advance(0.3);
    }
}

} // namespace popupsvg
} // namespace kelmo
