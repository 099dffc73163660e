// The plain shapes of the controls (a switch off and on, a slider's track
// and thumb, segment outlines, dividers and the selected fill, page dots,
// progress bars and a spinner's spokes) written as SVG from the controls'
// own geometry and rendered by rsvg-convert, against our render of the
// same tree, by the graphics layer's edge-pixel rule, at scales 1 and 2.

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace {

using namespace RasterCompare;

// Numbers go into the SVG with six significant digits. Anything closer to zero than 1e-12 is
// written as a plain 0, so a cosine that should vanish, such as 6e-17 for a quarter turn, leaves
// no exponent in an attribute, and negative zero loses its sign.
std::string N(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// Channels are expected in 0 to 1 and are rounded to the nearest of 255 steps: 0.6 * 255 = 153
// gives "99". Alpha goes into its own attribute, since the six-digit colour has no place for it.
std::string Paint(const GraphicsColor& c)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "fill='#%02x%02x%02x' fill-opacity='%s'", int(std::lround(c.red * 255)),
        int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)), N(c.alpha).c_str());
    return buf;
}

// The radius is cut to half the shorter side before it is used for both rx and ry. SVG limits the
// two separately, so an oversized radius on a long thin bar would otherwise give elliptical
// corners instead of round ones. The extra text lands inside the tag and has to start with a
// space.
std::string Rect(const GraphicsRect& r, double radius, const GraphicsColor& c, const std::string& extra = {})
{
    radius = std::min({ radius, r.width / 2, r.height / 2 });
    return "<rect x='" + N(r.x) + "' y='" + N(r.y) + "' width='" + N(r.width) + "' height='" + N(r.height) + "' rx='"
        + N(radius) + "' ry='" + N(radius) + "' " + Paint(c) + extra + "/>";
}

std::string Ellipse(const GraphicsRect& r, const GraphicsColor& c)
{
    return "<ellipse cx='" + N(r.x + r.width / 2) + "' cy='" + N(r.y + r.height / 2) + "' rx='" + N(r.width / 2)
        + "' ry='" + N(r.height / 2) + "' " + Paint(c) + "/>";
}

// The null target means window coordinates. The SVG's viewBox has the window's own size, so
// converted rectangles can be written out as they are.
GraphicsRect InWindow(UIView& view, const GraphicsRect& r)
{
    return view.convertRectToView(r, nullptr);
}

TEST(UIControlsSVG, PlainShapesMatchLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness;
    UIWindow& window = harness.window();
    Ref<UISwitch> off = UISwitch::Create({ 20, 20 });
    Ref<UISwitch> on = UISwitch::Create({ 90, 20 });
    on->setOn(true);
    Ref<UISlider> slider = UISlider::Create({ 20, 70, 250, 31 });
    slider->setValue(0.4);
    Ref<UISegmentedControl> segments = UISegmentedControl::CreateWithTitles({ u"", u"", u"" }, { 20, 120, 300, 29 });
    segments->setSelectedSegmentIndex(1);
    // Fixes the first segment at 70 points, which leaves the other two (300 - 70) / 2 = 115 each.
    // The dividers then fall at x = 90 and x = 205 in the window, at uneven distances.
    segments->setWidth(70, 0);
    Ref<UIPageControl> pages = UIPageControl::Create({ 0, 170, 375, 37 });
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
    pages->setPageIndicatorTintColor({ 0.6, 0.6, 0.6, 1 });
    pages->setCurrentPageIndicatorTintColor({ 0.1, 0.1, 0.1, 1 });
    Ref<UIProgressView> progress = UIProgressView::Create(UIProgressViewStyle::kDefault, { 20, 230, 250, 2 });
    progress->setProgress(0.3);
    // This style is 37 points wide, so a centre at 60.5 puts its left edge at 60.5 - 18.5 = 42.
    Ref<UIActivityIndicatorView> spinner = UIActivityIndicatorView::Create(UIActivityIndicatorViewStyle::kWhiteLarge);
    spinner->setColor({ 0.2, 0.3, 0.5, 1 });
    // A whole-pixel origin: a layer placed between pixels is resampled.
    spinner->setCenter({ 60.5, 290.5 });
    // The list's type is spelled out because the pointers have different classes and no common
    // type could be deduced from them.
    for (UIView* view : std::initializer_list<UIView*> {
             off.get(), on.get(), slider.get(), segments.get(), pages.get(), progress.get(), spinner.get() })
        window.addSubview(*view);
    // A stopped spinner is hidden by default, so without this our render would lack the spokes
    // that the SVG draws.
    spinner->startAnimating();

    // SVG paints in document order, so the white page comes first and each control's parts are
    // appended from back to front.
    std::string body = "<rect width='375' height='667' fill='#ffffff'/>";
    // Switches: the light track, the tint over it by the thumb's place, the
    // thumb's shade and disc.
    for (UISwitch* s : { off.get(), on.get() }) {
        const GraphicsRect b = InWindow(*s, s->bounds());
        body += Rect(b, UISwitch::kHeight / 2, UIControlColors::kLightGrey);
        if (s->thumbPosition() > 0) {
            GraphicsColor tint = s->onTintColor();
            tint.alpha *= s->thumbPosition();
            body += Rect(b, UISwitch::kHeight / 2, tint);
        }
        const double side = UISwitch::kHeight - 4;
        // The thumb sits 2 points inside the track and travels the track's width less its height.
        // For the switch that is on, with a 51 by 31 track at x = 90, that gives 90 + 2 + 20 =
        // 112.
        const GraphicsRect thumb { b.x + 2 + (UISwitch::kWidth - UISwitch::kHeight) * s->thumbPosition(), b.y + 2, side,
            side };
        // The shade is half a point larger than the disc on every side. The disc painted next
        // covers its middle and leaves a thin ring.
        body += Ellipse({ thumb.x - 0.5, thumb.y - 0.5, side + 1, side + 1 }, { 0, 0, 0, 0.15 });
        body += Ellipse(thumb, s->thumbTintColor());
    }
    // The slider: the tint left of the thumb's centre, grey right, the thumb.
    {
        const GraphicsRect track = InWindow(*slider, slider->trackRect());
        const GraphicsRect thumb = InWindow(*slider, slider->thumbRect());
        // Both track pieces have rounded ends and meet at this x. The thumb has to be painted
        // after them, because it hides the two inner ends.
        const double split = thumb.x + thumb.width / 2;
        body += Rect(
            { track.x, track.y, split - track.x, track.height }, track.height / 2, slider->minimumTrackTintColor());
        body += Rect({ split, track.y, track.MaxX() - split, track.height }, track.height / 2, UIControlColors::kTrack);
        body += Ellipse({ thumb.x - 0.5, thumb.y - 0.5, thumb.width + 1, thumb.height + 1 }, { 0, 0, 0, 0.15 });
        body += Ellipse(thumb, UIControlColors::kWhite);
    }
    // Segments: the selected one's fill clipped to it, the outline, dividers.
    {
        const GraphicsRect b = InWindow(*segments, segments->bounds());
        const GraphicsRect selected = InWindow(*segments, segments->rectForSegmentAtIndex(1));
        body += "<clipPath id='sel'><rect x='" + N(selected.x) + "' y='" + N(selected.y) + "' width='"
            + N(selected.width) + "' height='" + N(selected.height) + "'/></clipPath>";
        // The whole control's rounded shape is filled and then clipped to the selected segment.
        // This keeps the fill within the control's corners while its inner sides stay straight.
        body += Rect(b, 4, segments->tintColor(), " clip-path='url(#sel)'");
        const GraphicsColor tint = segments->tintColor();
        char stroke[64];
        std::snprintf(stroke, sizeof stroke, "#%02x%02x%02x", int(std::lround(tint.red * 255)),
            int(std::lround(tint.green * 255)), int(std::lround(tint.blue * 255)));
        // A stroke is centred on its path, so the path is inset by half a point to keep the line
        // within the bounds. The radius shrinks with it, from 4 to 3.5.
        body += "<rect x='" + N(b.x + 0.5) + "' y='" + N(b.y + 0.5) + "' width='" + N(b.width - 1) + "' height='"
            + N(b.height - 1) + "' rx='3.5' ry='3.5' fill='none' stroke='" + stroke + "' stroke-width='1'/>";
        // Written as i + 1 < count because the count is unsigned: subtracting 1 from zero segments
        // would wrap round to a huge number.
        for (size_t i = 0; i + 1 < segments->numberOfSegments(); ++i) {
            const GraphicsRect r = InWindow(*segments, segments->rectForSegmentAtIndex(i));
            // The boundary is rounded to a whole point and the divider straddles it: a boundary at
            // 90 is painted from 89.5 to 90.5.
            body += Rect({ std::round(r.MaxX()) - 0.5, b.y, 1, b.height }, 0, tint);
        }
    }
    // Page dots.
    for (long page = 0; page < pages->numberOfPages(); ++page)
        body += Ellipse(InWindow(*pages, pages->rectForPage(page)),
            page == pages->currentPage() ? pages->currentPageIndicatorTintColor() : pages->pageIndicatorTintColor());
    // The progress bar's track and fill.
    {
        const GraphicsRect b = InWindow(*progress, progress->bounds());
        body += Rect(b, 0, progress->trackTintColor());
        body += Rect({ b.x, b.y, b.width * progress->progress(), b.height }, 0, progress->progressTintColor());
    }
    // The spinner's spokes, each fainter than the one before.
    {
        const GraphicsRect b = InWindow(*spinner, spinner->bounds());
        const double side = std::min(b.width, b.height), cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        // For a side of 37 the spokes run from radius 9.25 to 18.5 and are about 3.08 wide. The
        // 1.5 floor matters for sides under 18.
        const double outer = side / 2, inner = side / 4, width = std::max(1.5, side / 12);
        for (int i = 0; i < UIActivityIndicatorView::kSpokes; ++i) {
            // Counts backwards from the leading spoke. Adding 12 keeps the remainder from going
            // negative: with spoke 0 leading, i = 1 gives 11.
            const int spoke = (spinner->leadingSpoke() - i + 12) % 12;
            // Spoke 0 points straight up. As y grows downwards, larger angles go clockwise.
            const double angle = -M_PI / 2 + 2 * M_PI * spoke / 12;
            GraphicsColor c = spinner->color();
            // Opacity falls evenly from the full colour at i = 0 to 0.3 of it at i = 11.
            c.alpha *= 1.0 - 0.7 * double(i) / 11;
            char paint[96];
            std::snprintf(paint, sizeof paint, "stroke='#%02x%02x%02x' stroke-opacity='%s'",
                int(std::lround(c.red * 255)), int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)),
                N(c.alpha).c_str());
            // A round cap reaches half the line's width past its end, so the outer end is pulled
            // in by that much and the cap stops exactly at the outer radius.
            body += "<line x1='" + N(cx + std::cos(angle) * inner) + "' y1='" + N(cy + std::sin(angle) * inner)
                + "' x2='" + N(cx + std::cos(angle) * (outer - width / 2)) + "' y2='"
                + N(cy + std::sin(angle) * (outer - width / 2)) + "' stroke-width='" + N(width)
                + "' stroke-linecap='round' " + paint + "/>";
        }
    }
    const std::string svg
        = "<svg xmlns='http://www.w3.org/2000/svg' width='375' height='667' viewBox='0 0 375 667'>" + body + "</svg>";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-controls";
    std::filesystem::create_directories(dir);
    const std::string svgPath = (dir / "controls-shapes.svg").string();
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before the converter reads it.
    std::ofstream(svgPath) << svg;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const std::string base = (dir / ("controls-shapes@" + std::to_string(scale) + "x")).string();
        // The zoom factor matches the scale of our own render, so both images have the same pixel
        // size: 750 by 1334 at scale 2. A failed conversion ends the test here, before an image
        // left by an earlier run could be compared.
        ASSERT_TRUE(
            RunQuietly("rsvg-convert -z " + std::to_string(scale) + " -o '" + base + "-rsvg.png' '" + svgPath + "'"));
        RefPtr<GraphicsContext> ours = harness.render(scale);
        ASSERT_TRUE(ours);
        ASSERT_TRUE(ours->WritePNG(base + ".png"));
        const Counts counts = Compare(FromContext(*ours), ReadPNG(base + "-rsvg.png"), base + "-diff.png");
        EXPECT_EQ(counts.strict, 0) << "see " << base << "-diff.png";
    }
}

} // namespace
} // namespace kelmo
