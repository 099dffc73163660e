// Shadows, blurs, clips and masks against the same scenes as SVG rendered
// by rsvg-convert (a Gaussian blur of standard deviation blur / 2, an
// offset, a clip path, a mask), compared by where the ink lies and how
// much there is; and tangent arcs against PostScript's arct run by
// Ghostscript, by the scene rule.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include "RasterCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::RasterCompare;

namespace {

// Ink is counted in darkness units, so one fully black pixel adds 255 to total. x and y hold
// weighted sums while Measure runs and become the centre, in device pixels, once it divides them.
struct InkSpread {
    double total = 0, x = 0, y = 0;
};

// Darkness over white, summed, and its weighted centre.
InkSpread Measure(const RGBImage& image)
{
    InkSpread ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto& p = image.At(x, y);
            // The plain mean of the three channels is used, so hue is lost: pure red (255, 0, 0)
            // counts 170, as much as pure blue. White adds nothing, which is why the scenes are
            // painted on a white ground.
            const double v = 255 - (p[0] + p[1] + p[2]) / 3.0;
            ink.total += v;
            ink.x += v * x;
            ink.y += v * y;
        }
    // A blank image has no ink to divide by, so its centre stays at (0, 0) instead of becoming
    // NaN.
    if (ink.total > 0)
        ink.x /= ink.total, ink.y /= ink.total;
    return ink;
}

// Packs three bytes into 24 bits and emits four 6-bit digits, filling a short last group with zero
// bits and '='. The single byte 0x4D gives n = 0x4D0000, digits 19 and 16, and so "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0)
            | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A 16 x 16 grey ramp, light on the left.
std::vector<uint8_t> Ramp()
{
    // Values fall from 255 at x = 0 to 15 at x = 15, so the darkest column still lets a little
    // paint through when used as a mask. All sixteen rows are equal.
    std::vector<uint8_t> grey;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            grey.push_back(uint8_t(255 - x * 16));
    return grey;
}

// One picture described twice. draw and svg must be changed together, since the test compares only
// their rendered results. The white ground is added by the test, not by either description.
struct SVGScene {
    const char* name;
    std::function<void(GraphicsContext&)> draw;
    std::string svg; // the body, in a 100 x 100 y-down space
};

std::vector<SVGScene> SVGScenes()
{
    // The PNG inside the SVG is built from the same ramp as the mask given to ClipToMask, widened
    // to opaque RGBA, so both renderers start from the same grey values.
    std::vector<uint8_t> rampRGBA;
    for (uint8_t g : Ramp())
        rampRGBA.insert(rampRGBA.end(), { g, g, g, 255 });
    const std::string rampPNG = Base64(ImageDecoder::EncodePNG(16, 16, rampRGBA));
    // The filter blurs and shifts the source's alpha, cuts the flood colour to that shape and lays
    // the source on top. Its region reaches one full bounding box beyond the shape on each side,
    // which leaves room for the blur's tail.
    const char* shadow = "<filter id='s' x='-1' y='-1' width='3' height='3'><feGaussianBlur in='SourceAlpha' "
                         "stdDeviation='%S'/><feOffset dx='%X' dy='%Y' result='o'/><feFlood flood-color='%C' "
                         "flood-opacity='%A'/><feComposite in2='o' operator='in'/><feMerge><feMergeNode/>"
                         "<feMergeNode in='SourceGraphic'/></feMerge></filter>";
    auto filter = [shadow](double deviation, double dx, double dy, const char* colour, double opacity) {
        std::string f = shadow;
        // Replaces the first occurrence only, so each mark may stand once in the template. A mark
        // that is absent makes find return npos, and replace then throws std::out_of_range.
        auto put
            = [&f](const std::string& mark, const std::string& value) { f.replace(f.find(mark), mark.size(), value); };
        put("%S", std::to_string(deviation));
        put("%X", std::to_string(dx));
        put("%Y", std::to_string(dy));
        put("%C", colour);
        put("%A", std::to_string(opacity));
        return "<defs>" + f + "</defs>";
    };
    std::vector<SVGScene> scenes;
    // The offset (0, 3) stays in default space under a flipped, turned CTM.
    scenes.push_back({ "shadow-flipped-rotated",
        [](GraphicsContext& c) {
            // The blur of 6 pairs with the deviation of 3 passed to filter below. In the SVG the
            // filter sits on the outer group and the transform on the rect inside it, so the
            // offset there is not flipped or turned either.
            c.SetShadow({ 0, 3 }, 6, { 0, 0, 0, 1 });
            c.TranslateCTM(50, 50);
            c.ScaleCTM(1, -1);
            // RotateCTM takes radians and SVG's rotate takes degrees: 0.5 rad is 28.6479 degrees.
            // The three transforms must keep the same order on both sides.
            c.RotateCTM(0.5);
            c.SetFillColor({ 0.2, 0.4, 1, 1 });
            c.FillRect({ -20, -12, 40, 24 });
        },
        filter(3, 0, 3, "black", 1)
            + "<g filter='url(#s)'><rect x='-20' y='-12' width='40' height='24' fill='#3366ff' "
              "transform='translate(50 50) scale(1 -1) rotate(28.6479)'/></g>" });
    scenes.push_back({ "shadow-translucent",
        [](GraphicsContext& c) {
            // The shadow's alpha travels as flood-opacity, apart from its colour: red 0.5 becomes
            // #80 and alpha 0.6 the last argument of filter. The negative y offset moves the
            // shadow up.
            c.SetShadow({ 6, -4 }, 10, { 0.5, 0, 0, 0.6 });
            c.SetFillColor({ 0, 0.6, 0, 1 });
            // The box at (25, 30) sized 40 x 30 is the SVG ellipse centred on (45, 45) with radii
            // 20 and 15.
            c.FillEllipse({ 25, 30, 40, 30 });
        },
        filter(5, 6, -4, "#800000", 0.6)
            + "<g filter='url(#s)'><ellipse cx='45' cy='45' rx='20' ry='15' fill='#009900'/></g>" });
    // (librsvg draws a deviation of 1 unblurred, so the stroke's is 2.)
    scenes.push_back({ "shadow-stroke",
        [](GraphicsContext& c) {
            c.SetShadow({ 3, 3 }, 4, { 0, 0, 0, 1 });
            c.SetLineWidth(4);
            c.SetStrokeColor({ 1, 0.8, 0, 1 });
            // No join or cap is set on either side, so the defaults are compared too. The apex has
            // a mitre ratio of about 1.99, below SVG's default limit of 4, so the SVG corner is
            // pointed.
            c.MoveTo(15, 80), c.LineTo(50, 20), c.LineTo(85, 80);
            c.StrokePath();
        },
        filter(2, 3, 3, "black", 1)
            + "<g filter='url(#s)'><path d='M15 80 L50 20 L85 80' fill='none' stroke='#ffcc00' "
              "stroke-width='4'/></g>" });
    scenes.push_back({ "clip-circle",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> circle = GraphicsPath::Create();
            circle->AddEllipse({ 20, 20, 50, 50 });
            c.AddPath(*circle);
            c.Clip();
            c.SetFillColor({ 0, 0, 0.8, 1 });
            // The rect starts at y = 35 while the circle starts at y = 20, so the circle's top is
            // cut by the rect and the rest of the outline comes from the clip.
            c.FillRect({ 10, 35, 80, 50 });
        },
        "<defs><clipPath id='c'><circle cx='45' cy='45' r='25'/></clipPath></defs>"
        "<rect x='10' y='35' width='80' height='50' fill='#0000cc' clip-path='url(#c)'/>" });
    scenes.push_back({ "mask-grey-ramp",
        [](GraphicsContext& c) {
            RefPtr<GraphicsImage> ramp
                = GraphicsImage::Create(16, 16, 8, 8, 16, GraphicsImage::kNoAlpha, Data::Create(Ramp()), 0, 256);
            // ASSERT_TRUE returns from this lambda alone, which compiles because draw returns
            // void. The test body then carries on with an unpainted context, and the ink
            // comparison fails as well.
            ASSERT_TRUE(ramp);
            c.ClipToMask({ 10, 10, 80, 80 }, *ramp);
            c.SetFillColor({ 0, 0, 0, 1 });
            c.FillRect({ 0, 0, 100, 100 });
        },
        // The mask's first row is drawn at the rect's greatest y; the ramp
        // runs across, so rows do not matter.
        "<defs><mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'><image x='10' y='10' "
        "width='80' height='80' preserveAspectRatio='none' href='data:image/png;base64,"
            + rampPNG + "'/></mask></defs><rect width='100' height='100' fill='black' mask='url(#m)'/>" });
    return scenes;
}

} // namespace

TEST(GraphicsShadows, MatchSVGRenderedByLibrsvg)
{
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "graphics-svg";
    std::filesystem::create_directories(dir);
    for (const SVGScene& scene : SVGScenes()) {
        // Scale 2 draws the same 100 x 100 coordinates onto 200 x 200 pixels, so the blur, clip
        // and mask must all follow the device scale.
        for (int scale : { 1, 2 }) {
            SCOPED_TRACE(std::string(scene.name) + " at scale " + std::to_string(scale));
            const std::string svgPath = (dir / (std::string(scene.name) + ".svg")).string();
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before rsvg-convert opens it.
            std::ofstream(svgPath) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                                      "viewBox='0 0 100 100'><rect width='100' height='100' fill='white'/>"
                                   << scene.svg << "</svg>";
            const std::string png = (dir / (std::string(scene.name) + "-s" + std::to_string(scale) + ".png")).string();
            ASSERT_TRUE(RunQuietly("rsvg-convert -z " + std::to_string(scale) + " -o '" + png + "' '" + svgPath + "'"));
            RefPtr<GraphicsContext> ours = GraphicsContext::CreateImageContext({ 100, 100 }, scale);
            ASSERT_TRUE(ours);
            ours->Clear({ 1, 1, 1, 1 });
            scene.draw(*ours);
            ours->WritePNG((dir / (std::string(scene.name) + "-s" + std::to_string(scale) + "-ours.png")).string());
            const InkSpread a = Measure(FromContext(*ours)), b = Measure(ReadPNG(png));
            std::printf("svg %-24s scale %d ink %.0f / %.0f (%.2f %%) centre (%.2f, %.2f) / (%.2f, %.2f)\n", scene.name,
                scale, a.total / 255, b.total / 255, 100 * (a.total - b.total) / b.total, a.x, a.y, b.x, b.y);
            // With a blank reference the tolerance below would be zero, and a blank picture of
            // ours would pass against it.
            ASSERT_GT(b.total, 0);
            EXPECT_NEAR(a.total, b.total, b.total * 0.05);
            // The tolerance is in device pixels, so at scale 2 it is a quarter of a user unit.
            EXPECT_NEAR(a.x, b.x, 0.5);
            EXPECT_NEAR(a.y, b.y, 0.5);
        }
    }
}

TEST(GraphicsShadows, TangentArcsMatchPostScriptArct)
{
    if (!HasProgram("gs"))
        GTEST_SKIP() << "gs is not installed (Debian package ghostscript)";
    // Start point, corner, end point and radius, in PostScript's y-up space.
    struct Arc {
        const char* name;
        double x0, y0, x1, y1, x2, y2, r;
    };
    // For arct-90 the arc leaves the first leg at (30, 20) and meets the second at (50, 40),
    // around (30, 40). In arct-30 the tangent points lie about 37.3 from the corner, still within
    // both legs. The collinear case has no corner to round.
    const Arc arcs[] = {
        { "arct-90", 10, 20, 50, 20, 50, 80, 20 },
        { "arct-30", 10, 20, 80, 20, 28.0384758, 50, 10 },
        { "arct-collinear", 10, 50, 50, 50, 90, 50, 20 },
        { "arct-obtuse", 10, 80, 50, 30, 95, 60, 25 },
    };
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "graphics-arct";
    std::filesystem::create_directories(dir);
    for (const Arc& arc : arcs) {
        for (int scale : { 1, 2 }) {
            SCOPED_TRACE(std::string(arc.name) + " at scale " + std::to_string(scale));
            const std::string ps = (dir / (std::string(arc.name) + ".ps")).string();
            // The page is 100 points square, so 72 dots per inch times the scale gives the same
            // pixel size as our context.
            std::ofstream(ps) << "<< /PageSize [100 100] >> setpagedevice 3 setlinewidth newpath " << arc.x0 << ' '
                              << arc.y0 << " moveto " << arc.x1 << ' ' << arc.y1 << ' ' << arc.x2 << ' ' << arc.y2
                              << ' ' << arc.r << " arct " << arc.x2 << ' ' << arc.y2 << " lineto stroke showpage\n";
            const std::string png = (dir / (std::string(arc.name) + "-s" + std::to_string(scale) + ".png")).string();
            ASSERT_TRUE(RunQuietly("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r" + std::to_string(72 * scale)
                + " -dGraphicsAlphaBits=4 -sOutputFile='" + png + "' '" + ps + "'"));
            RefPtr<GraphicsContext> ours = GraphicsContext::CreateImageContext({ 100, 100 }, scale);
            ASSERT_TRUE(ours);
            ours->Clear({ 1, 1, 1, 1 });
            // Together these map y to 100 - y, so PostScript's y = 20 lands on 80. Scaling before
            // translating would send the points to negative y, off the canvas.
            ours->TranslateCTM(0, 100);
            ours->ScaleCTM(1, -1);
            Ref<GraphicsPath> path = GraphicsPath::Create();
            path->MoveTo(arc.x0, arc.y0);
            path->AddArcToPoint(arc.x1, arc.y1, arc.x2, arc.y2, arc.r);
            // The arc ends at the second tangent point, so the rest of that leg needs its own
            // line, as the lineto does in the PostScript.
            path->LineTo(arc.x2, arc.y2);
            ours->SetLineWidth(3);
            ours->AddPath(*path);
            ours->StrokePath();
            const Counts counts = Compare(FromContext(*ours), ReadPNG(png),
                dir / (std::string(arc.name) + "-s" + std::to_string(scale) + "-diff.png"));
            const InkSpread a = Measure(FromContext(*ours)), b = Measure(ReadPNG(png));
            std::printf("arct %-16s scale %d failing pixels %d (edges as coverage %d) centre (%.2f, %.2f) / (%.2f, "
                        "%.2f)\n",
                arc.name, scale, counts.strict, counts.asCoverage, a.x, a.y, b.x, b.y);
            // Only the count that treats edges as coverage decides the result; the strict count is
            // just printed.
            EXPECT_EQ(counts.asCoverage, 0);
            EXPECT_NEAR(a.x, b.x, 0.5);
            EXPECT_NEAR(a.y, b.y, 0.5);
        }
    }
}

// Blurred shadow masks are kept between paints by their bytes: a shape
// painted again, after more other shapes than are kept, gets the same
// shadow, and a shape one unit wider never gets its neighbour's.
TEST(GraphicsShadows, AShadowPaintedAgainIsTheSameAndANeighbourDiffers)
{
    // Each call starts from a new context, so anything carried from one paint to the next lives
    // outside the context. Only the rect's width varies.
    auto paint = [](int width) {
        RefPtr<GraphicsContext> c = GraphicsContext::CreateImageContext({ 100, 100 }, 1);
        c->Clear({ 1, 1, 1, 1 });
        c->SetShadow({ 3, 3 }, 8, { 0, 0, 0, 1 });
        c->SetFillColor({ 0.2, 0.4, 1, 1 });
        c->FillRect({ 20, 20, double(width), 40 });
        return FromContext(*c).pixels;
    };
    std::vector<std::vector<std::array<uint8_t, 3>>> first;
    // The whole first round is painted before any repeat, so nine other widths come between the
    // two paints of each shape.
    for (int width = 30; width < 40; ++width)
        first.push_back(paint(width));
    for (int width = 30; width < 40; ++width) {
        SCOPED_TRACE(width);
        EXPECT_TRUE(paint(width) == first[size_t(width - 30)]);
        // Width 30 has no narrower neighbour, and width - 31 would be -1 there, a huge index once
        // cast to size_t.
        if (width > 30) {
            EXPECT_FALSE(first[size_t(width - 30)] == first[size_t(width - 31)]);
        }
    }
    // The same shape twice in a row (a kept mask) equals its first paint.
    EXPECT_TRUE(paint(39) == first.back());
}
