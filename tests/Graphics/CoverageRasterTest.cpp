// The converter that very long paths take, against Cairo's own fill and
// stroke of the same path with the same settings: the same pixels within
// antialiasing, for both fill rules, holes, curves, every join and cap,
// dashes, translucent strokes over themselves, a transformed pen, a clip
// and no antialiasing; and hostile paths kept bounded.

#include "Platform/Graphics/CoverageRaster.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// These make 43,200 pixels, so the default share of 0.004 lets 172 pixels stray, as does the limit
// in the clip test.
constexpr int kWidth = 240, kHeight = 180;

// setUp runs twice, on a fresh context each time, so it must give the same path and settings both
// times and leave the path undrawn for Draw. The helpers in Scenes fill the first three fields by
// position, so their order matters; the tolerances keep their defaults unless a scene changes
// them.
struct Scene {
    std::string name;
    std::function<void(cairo_t*)> setUp; // path, source and settings
    bool stroke = false;
    // Largest difference of one pixel's channel, and how many pixels may
    // differ by more than a tenth.
    int most = 72;
    double share = 0.004;
    // Measured against Cairo's total alpha, with one opaque pixel added by the test: for a total
    // of 1,000,000 the two may differ by 5,255.
    double ink = 0.005; // share of the ink the two may differ by
};

struct Difference {
    int most = 0;
    int over = 0; // pixels differing by more than 25 in some channel
    double inkOurs = 0, inkCairo = 0;
};

// Returns the rows joined without the padding a stride may add, so two results can be compared
// index by index. Pixels that nothing touched stay zero in all four bytes.
std::vector<uint8_t> Draw(const Scene& scene, bool ours)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    scene.setUp(cr);
    bool drawn;
    if (scene.stroke) {
        // A threshold of 0 sends even these short paths through the converter; a higher one could
        // hand them back with false. Cairo's calls return nothing, so the comma operator supplies
        // the true.
        drawn = ours ? CoverageRaster::StrokePath(cr, 0) : (cairo_stroke(cr), true);
    } else {
        drawn = ours ? CoverageRaster::FillPath(cr, 0) : (cairo_fill_preserve(cr), true);
        cairo_new_path(cr);
    }
    EXPECT_TRUE(drawn) << scene.name;
    // Cairo keeps an error in the context and ignores later drawing, so this one check covers
    // setUp as well.
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << scene.name;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        pixels.insert(pixels.end(), data + y * stride, data + y * stride + kWidth * 4);
    cairo_surface_destroy(surface);
    return pixels;
}

// Both vectors must have the same length, a multiple of four, as Draw gives them. A pixel counts
// once, by its worst channel: differences of 30, 28, 0 and 12 give 30 and add one to over, not
// two.
Difference Compare(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& cairo)
{
    Difference d;
    for (size_t p = 0; p < ours.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(ours[p + c]) - int(cairo[p + c])));
        d.most = std::max(d.most, worst);
        d.over += worst > 25;
        d.inkOurs += ours[p + 3];
        d.inkCairo += cairo[p + 3];
    }
    return d;
}

// Joins every skip-th of the points set evenly round a circle, from the top: 7 and 3 visit corners
// 0, 3, 6, 2, 5, 1, 4. The two numbers must share no factor, or the line closes early and repeats
// itself. The outline winds round its centre skip times, which decides what even-odd fills there.
void Star(cairo_t* cr, double cx, double cy, double radius, int points, int skip)
{
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i * skip / points - std::numbers::pi / 2;
        const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
        if (i)
            cairo_line_to(cr, x, y);
        else
            cairo_move_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Half opacity betrays paint laid twice: one coat has alpha 128, two have 191. That gap of 63 is
// within the limit of 72 for one pixel, but above 25, so it is caught by the count and the ink.
void Translucent(cairo_t* cr)
{
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.8, 0.5);
}

std::vector<Scene> Scenes()
{
    std::vector<Scene> scenes;
    auto fill = [&](std::string name, std::function<void(cairo_t*)> setUp) {
        scenes.push_back({ std::move(name), std::move(setUp), false });
    };
    auto stroke = [&](std::string name, std::function<void(cairo_t*)> setUp) {
        scenes.push_back({ std::move(name), std::move(setUp), true });
    };
    fill("self-crossing star, non-zero", [](cairo_t* cr) {
        Star(cr, 120, 90, 80, 7, 3);
        Translucent(cr);
    });
    fill("self-crossing star, even-odd", [](cairo_t* cr) {
        Star(cr, 120, 90, 80, 7, 3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Translucent(cr);
    });
    // The lines wind round the centre 50 times and pass about 1.3 pixels from it, so filled and
    // empty slivers thinner than a pixel alternate there.
    fill("many-pointed star, even-odd", [](cairo_t* cr) {
        Star(cr, 120, 90, 85, 101, 50);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgb(cr, 0, 0, 0);
    });
    fill("hole turning the other way, non-zero", [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 200, 140);
        cairo_new_sub_path(cr);
        // The rectangle runs clockwise on the screen and this arc the other way, so inside the
        // circle +1 and -1 add up to 0.
        cairo_arc_negative(cr, 120, 90, 50, 0, -2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.8, 0, 0);
    });
    fill("hole turning the same way, non-zero keeps it filled", [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 200, 140);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 120, 90, 50, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.8, 0, 0);
    });
    fill("hole turning the same way, even-odd", [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 20, 200, 140);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 120, 90, 50, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgb(cr, 0.8, 0, 0);
    });
    fill("curves, open subpaths closed for the fill", [](cairo_t* cr) {
        cairo_move_to(cr, 10, 170);
        cairo_curve_to(cr, 60, -40, 180, 220, 230, 10);
        cairo_move_to(cr, 30, 30);
        cairo_curve_to(cr, 200, 40, 40, 160, 210, 150);
        Translucent(cr);
    });
    fill("without antialiasing", [](cairo_t* cr) {
        Star(cr, 120, 90, 80, 9, 4);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 0, 0, 0);
    });
    // Without antialiasing a pixel whose centre lies on an edge may go
    // either way: whole pixels differ, a few.
    scenes.back().most = 255;
    // The share keeps its default, so no more than 172 pixels may flip, however far each one
    // differs.
    scenes.back().ink = 0.02;
    // The clip is taken before the matrix changes, so it stays upright while the star turns, and
    // it uses up its rectangle, which is not filled.
    fill("inside a clip, rotated", [](cairo_t* cr) {
        cairo_rectangle(cr, 40, 30, 150, 100);
        cairo_clip(cr);
        cairo_translate(cr, 120, 90);
        cairo_rotate(cr, 0.4);
        Star(cr, 0, 0, 90, 5, 2);
        Translucent(cr);
    });
    // Odd steps go to y = 160, even ones to between 20 and 58, while x moves on by 37 within 20 to
    // 219: (20, 20), (57, 160), (94, 46). The first step lies on the start, a line of no length,
    // and the points repeat after 200 steps.
    auto zigzag = [](cairo_t* cr, int n) {
        // Long lines crossing one another, back over themselves.
        cairo_move_to(cr, 20, 20);
        for (int i = 0; i < n; ++i)
            cairo_line_to(cr, 20 + (i * 37 % 200), i % 2 ? 160 : 20 + (i * 13 % 40));
    };
    stroke("miter joins of a star, translucent over itself", [](cairo_t* cr) {
        Star(cr, 120, 90, 75, 7, 3);
        cairo_set_line_width(cr, 7);
        Translucent(cr);
    });
    // These tips are 20 degrees sharp, where a miter is about 5.8 line widths long: within Cairo's
    // default limit of 10, but past the 2 set here, so each tip is cut flat.
    stroke("miter limit turning sharp joins to bevels", [](cairo_t* cr) {
        Star(cr, 120, 90, 75, 9, 4);
        cairo_set_line_width(cr, 6);
        cairo_set_miter_limit(cr, 2);
        cairo_set_source_rgb(cr, 0, 0, 0);
    });
    stroke("round joins and caps, retracing itself", [&zigzag](cairo_t* cr) {
        zigzag(cr, 40);
        cairo_line_to(cr, 20, 20);
        cairo_line_to(cr, 20 + (39 * 37 % 200), 160);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Translucent(cr);
    });
    // The path turns by 180 degrees at (200, 40) and at (60, 150), where a join has no outer side
    // to tell from the inner one and the edges of a miter would never meet.
    for (cairo_line_join_t join : { CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_BEVEL })
        stroke("turning right back, join " + std::to_string(int(join)), [join](cairo_t* cr) {
            cairo_move_to(cr, 30, 40);
            cairo_line_to(cr, 200, 40);
            cairo_line_to(cr, 60, 40);
            cairo_line_to(cr, 60, 150);
            cairo_line_to(cr, 60, 90);
            cairo_set_line_width(cr, 12);
            cairo_set_line_join(cr, join);
            Translucent(cr);
        });
    stroke("bevel joins and square caps", [&zigzag](cairo_t* cr) {
        zigzag(cr, 15);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        Translucent(cr);
    });
    stroke("thin lines, dense", [&zigzag](cairo_t* cr) {
        zigzag(cr, 400);
        cairo_set_line_width(cr, 0.35);
        cairo_set_source_rgb(cr, 0, 0, 0);
    });
    // The pattern is 29 long and starts 5 into its first dash, of which 9 remain. Round caps add 2
    // at each end, so a gap of 6 shows as 2.
    stroke("dashed curve with round caps", [](cairo_t* cr) {
        cairo_move_to(cr, 10, 150);
        cairo_curve_to(cr, 60, -20, 180, 220, 230, 20);
        const double dashes[] = { 14, 6, 3, 6 };
        cairo_set_dash(cr, dashes, 4, 5);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Translucent(cr);
    });
    // The five sides measure about 713 together and the pattern repeats every 49, so the outline
    // ends 27 into a dash. The first dash starts at that same corner, so the two must meet in a
    // join, not in two caps.
    stroke("dashed closed star, the last dash joining the first", [](cairo_t* cr) {
        Star(cr, 120, 90, 75, 5, 2);
        const double dashes[] = { 40, 9 };
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 6);
        Translucent(cr);
    });
    // An odd count runs through the list twice: 9 on, 4 off, 2 on, 9 off, 4 on, 2 off, 30 in all.
    // An offset of -7 equals 23, so the line starts with the last unit of the gap of 9.
    stroke("odd dash count and a negative offset, square caps", [&zigzag](cairo_t* cr) {
        zigzag(cr, 9);
        const double dashes[] = { 9, 4, 2 };
        cairo_set_dash(cr, dashes, 3, -7);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_source_rgb(cr, 0, 0.4, 0);
    });
    // The matrix still holds when the stroke is made, so the pen is an ellipse of 12 by 3.2 pixels
    // and a line's thickness depends on its direction.
    stroke("a pen squeezed and turned by the matrix", [](cairo_t* cr) {
        cairo_translate(cr, 120, 90);
        cairo_rotate(cr, 0.5);
        cairo_scale(cr, 3, 0.8);
        Star(cr, 0, 0, 30, 7, 3);
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Translucent(cr);
    });
    stroke("without antialiasing", [](cairo_t* cr) {
        Star(cr, 120, 90, 75, 7, 2);
        cairo_set_line_width(cr, 3);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 0, 0, 0);
    });
    scenes.back().most = 255;
    scenes.back().ink = 0.02;
    // The figures at (60, 60) and (90, 140) have no length, one closed and one a line to its own
    // start. With round caps Cairo paints each as a dot 8 across, so they must not be skipped as
    // empty.
    stroke("inside a clip, dots of subpaths of no length", [](cairo_t* cr) {
        cairo_rectangle(cr, 30, 30, 180, 120);
        cairo_clip(cr);
        Star(cr, 120, 90, 90, 7, 3);
        cairo_move_to(cr, 60, 60);
        cairo_close_path(cr);
        cairo_move_to(cr, 90, 140);
        cairo_line_to(cr, 90, 140);
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Translucent(cr);
    });
    return scenes;
}

} // namespace

TEST(CoverageRaster, DrawsWhatCairoDrawsWithinAntialiasing)
{
    for (const Scene& scene : Scenes()) {
        const Difference d = Compare(Draw(scene, true), Draw(scene, false));
        EXPECT_LE(d.most, scene.most) << scene.name;
        EXPECT_LE(d.over, int(scene.share * kWidth * kHeight)) << scene.name << ": " << d.over << " pixels";
        // As much ink (darkening overlaps or a lost join would add or take
        // far more).
        EXPECT_NEAR(d.inkOurs, d.inkCairo, d.inkCairo * scene.ink + 255) << scene.name;
        // Two blank images would pass the checks above.
        EXPECT_GT(d.inkCairo, 0) << scene.name;
    }
}

TEST(CoverageRaster, PathsBelowTheThresholdAreLeftToCairo)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(surface);
    cairo_move_to(cr, 1, 1);
    for (int i = 0; i < 9; ++i)
        cairo_line_to(cr, 1 + i, i % 2 ? 15 - i : 2 + i);
    EXPECT_FALSE(CoverageRaster::FillPath(cr, 10));
    EXPECT_FALSE(CoverageRaster::StrokePath(cr, 10));
    // A refusal must not touch the path, which the caller still has to draw. Each of its ten
    // points takes two entries in the copy, a header and a coordinate pair.
    cairo_path_t* kept = cairo_copy_path(cr);
    EXPECT_EQ(kept->num_data, 20); // the path stays for Cairo
    cairo_path_destroy(kept);
    // The fill leaves the path in place, so the stroke after it still finds the same ten points.
    EXPECT_TRUE(CoverageRaster::FillPath(cr, 9));
    EXPECT_TRUE(CoverageRaster::StrokePath(cr, 9));
    kept = cairo_copy_path(cr);
    EXPECT_EQ(kept->num_data, 0); // a stroke takes its path
    cairo_path_destroy(kept);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // A PDF surface keeps Cairo's vectors.
    cairo_surface_t* pdf = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    // A limit of 0 sufficed for the scenes on an image surface, so here the kind of surface causes
    // the refusal, not the length of the path.
    cr = cairo_create(pdf);
    cairo_rectangle(cr, 1, 1, 5, 5);
    EXPECT_FALSE(CoverageRaster::FillPath(cr, 0));
    EXPECT_FALSE(CoverageRaster::StrokePath(cr, 0));
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
}

TEST(CoverageRaster, AMillionPointPathThroughTheContextStaysBoundedAndDrawn)
{
    // The shape of the slide that took minutes: a million long lines
    // crossing the whole figure, filled translucent and stroked thin.
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(120, 80);
    ASSERT_TRUE(context);
    context->Clear({ 1, 1, 1, 1 });
    context->SetFillColor({ 0.2, 0.4, 0.9, 0.5 });
    context->SetStrokeColor({ 0, 0, 0, 1 });
    context->SetLineWidth(0.25);
    context->BeginPath();
    context->MoveTo(0, 0);
    // The points stay below 100 across and 60 down. Odd steps are shifted by half the height, so
    // the lines are about 30 tall: (0, 0), (0.007, 30.008), (0.014, 0.016).
    for (int i = 0; i < 1000000; ++i)
        context->LineTo((i * 7 % 100000) * 0.001, ((i * 13 + (i % 2) * 50000) % 100000) * 0.0006);
    context->ClosePath();
    context->FillAndStrokePath();
    // The fill alone turns white to a red of 153 (half of 0.2 plus half of 1), so a value under
    // 128 at (50, 30) needs the black stroke as well.
    const std::vector<GraphicsPixel> pixels = context->GetPixels();
    // Inside the figure's box ink; outside it white.
    EXPECT_LT(int(pixels[size_t(30) * 120 + 50].red), 128);
    EXPECT_EQ(int(pixels[size_t(79) * 120 + 119].red), 255);
}

TEST(CoverageRaster, HostileEdgesAreBounded)
{
    const double huge = 1e300, inf = std::numeric_limits<double>::infinity();
    // Edges far left and right of the box wind the rows between them;
    // NaN, infinite and flat edges are dropped.
    CoverageRaster band(0, 0, 64, 48, true);
    // One edge runs down and the other up, so rows 10 to 39 are wound once across the whole box
    // though neither edge enters it. Discarding the left edge as out of sight would leave those
    // rows empty.
    band.AddEdge(-1e9, 10, -1e9, 40);
    band.AddEdge(1e9, 40, 1e9, 10);
    band.AddEdge(std::nan(""), 0, 5, 5);
    band.AddEdge(0, 0, inf, 10);
    band.AddEdge(1, 5, 60, 5);
    // The starting value 7 is neither of the expected ones, so a pixel that Render skips shows up.
    std::vector<uint8_t> coverage(64 * 48, 7);
    band.Render(false, coverage.data(), 64);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(coverage[size_t(y) * 64 + size_t(x)], y >= 10 && y < 40 ? 255 : 0) << x << "," << y;

    // Coordinates far past the box: each row's work stays within the box,
    // every pixel is written, nothing outside it.
    CoverageRaster wild(0, 0, 64, 48, true);
    wild.AddEdge(-huge, -huge, huge, huge);
    wild.AddEdge(huge, huge, -huge, -huge * 0.5);
    wild.AddEdge(10, -1e12, 10, 1e12);
    wild.AddEdge(-1e12, 1, 1e12, 2);
    // One row more than the box has: its 64 bytes must still be 7 afterwards, which shows that
    // writing stops at the last row.
    std::vector<uint8_t> guarded(64 * 49, 7);
    wild.Render(true, guarded.data(), 64);
    EXPECT_EQ(std::count(guarded.begin(), guarded.begin() + 64 * 48, uint8_t(7)), 0);
    EXPECT_EQ(std::count(guarded.begin() + 64 * 48, guarded.end(), uint8_t(7)), 64);

    // An empty box draws nothing and reads nothing.
    CoverageRaster empty(5, 5, 5, 9, true);
    empty.AddEdge(0, 0, 10, 10);
    uint8_t untouched = 9;
    empty.Render(true, &untouched, 1);
    EXPECT_EQ(untouched, 9);
}

TEST(CoverageRaster, ALongPathClipsAsCairoClips)
{
    // A wavy ring of 10,000 points, clipped even-odd, then painted over.
    auto ring = [](auto&& moveTo, auto&& lineTo) {
        // Both loops turn the same way, so it takes the even-odd rule to leave a hole. The radius
        // swings by 6, giving 74 to 86 outside and 29 to 41 inside, so the loops never touch.
        for (int loop = 0; loop < 2; ++loop) {
            const double radius = loop ? 35 : 80;
            for (int i = 0; i < 5000; ++i) {
                const double a = 2 * std::numbers::pi * i / 5000;
                const double r = radius + 6 * std::sin(a * 40);
                const double x = 120 + r * std::cos(a), y = 90 + r * std::sin(a);
                if (i)
                    lineTo(x, y);
                else
                    moveTo(x, y);
            }
        }
    };
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(kWidth, kHeight);
    ASSERT_TRUE(context);
    context->Clear({ 1, 1, 1, 1 });
    context->BeginPath();
    ring([&](double x, double y) { context->MoveTo(x, y); }, [&](double x, double y) { context->LineTo(x, y); });
    context->Clip(GraphicsContext::FillRule::kEvenOdd);
    context->SetFillColor({ 0.1, 0.3, 0.8, 0.5 });
    context->FillRect({ 0, 0, double(kWidth), double(kHeight) });
    const std::vector<GraphicsPixel> ours = context->GetPixels();

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // White goes on before the clip is set, so the whole image is opaque and Cairo's premultiplied
    // bytes equal the straight colours of GraphicsPixel.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    ring([&](double x, double y) { cairo_move_to(cr, x, y); }, [&](double x, double y) { cairo_line_to(cr, x, y); });
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.8, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int most = 0, over = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* c = data + y * stride + x * 4; // B, G, R, A
            const GraphicsPixel& p = ours[size_t(y) * kWidth + size_t(x)];
            const int d = std::max({ std::abs(p.red - c[2]), std::abs(p.green - c[1]), std::abs(p.blue - c[0]) });
            most = std::max(most, d);
            over += d > 25;
        }
    cairo_surface_destroy(surface);
    EXPECT_LE(most, 72);
    EXPECT_LE(over, kWidth * kHeight / 250);
    // The hole stays white, the ring painted.
    EXPECT_EQ(ours[size_t(90) * kWidth + 120].red, 255);
    // 58 right of the centre lies between the loops, past 41 and short of 74; one coat over white
    // gives a red of about 140.
    EXPECT_LT(ours[size_t(90) * kWidth + 120 + 58].red, 200);
}
