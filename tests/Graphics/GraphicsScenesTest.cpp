// Scenes drawn twice: through the graphics layer into image contexts at
// scales 1 and 2, and as hand-written PDF content streams rasterised by two
// independent programs (pdftoppm and Ghostscript). Each render must match
// the layer's by the rule in RasterCompare.h.

#include "Platform/Graphics/GraphicsContext.h"

#include "RasterCompare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::RasterCompare;

namespace {

// Builds a table of scenes that pairs a drawing function with PDF operators for the same picture,
// then judges the layer's renders against those of the two peers. Scenes() supplies the table,
// WritePDF() turns a set of scenes into one PDF with a page per scene in the same order, and
// PageFile() finds the image a peer wrote for a page. The test applies two checks: the coverage
// count must be zero unless kPeerDifferences waives the pair, and the strict count is weighed
// against how far the peers differ from each other. Scene names tie it together, since output
// files and both tables of exceptions are keyed by them.
constexpr double kSide = 100;

// One PDF stream object that a scene needs besides its page content, such as an image or a tiling
// cell. Marks are resolved in dict only, so binary data holding an '@' byte passes through
// WritePDF() unchanged.
struct PDFStream {
    std::string dict; // entries, without /Length
    std::string data;
};

// Scenes() fills this by position, so the order of the fields matters. The draw function and the
// content are two separate descriptions of one picture, and a change to either must be made in the
// other by hand.
struct Scene {
    const char* name;
    std::function<void(GraphicsContext&)> draw;
    // The page's content; "@N" in resources names streams[N].
    std::string content;
    // Entries for the inside of the page's /Resources dictionary, without the enclosing brackets,
    // which WritePDF() adds.
    std::string resources = "";
    // A stream's dictionary may name only streams before it in this list, because references are
    // collected as the objects are written.
    std::vector<PDFStream> streams = {};
    // Scenes draw in y-up page space unless they test the y-down context.
    bool flip = true;
    // Chooses which of the two PDFs the scene goes into, and so how the peers rasterise it. It
    // does not touch the layer's context: a scene with false here must also call
    // SetAntialias(false) in its draw function.
    bool antialias = true;
};

// The PDF of the scenes, one page each, kSide x kSide points.
std::string WritePDF(const std::vector<const Scene*>& scenes)
{
    std::vector<std::string> objects; // objects[i] is object i + 1
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    // The slot is reserved now because the catalog and every page already refer to the page tree
    // as object 2, while its list of kids is known only after the loop.
    objects.push_back(""); // pages, filled in below
    std::string kids;
    // /Length counts the data alone. The newline before endstream is not part of it, so adding to
    // the data after the size is taken would make the length wrong.
    auto streamObject = [](const std::string& dict, const std::string& data) {
        return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Objects 1 and 2 are taken, so a first scene without streams has its content in object 3 and
    // its page in object 4. Each stream of a scene moves these up by one.
    for (const Scene* scene : scenes) {
        std::string resources = scene->resources;
        std::vector<std::string> refs;
        // A mark names an earlier stream of the scene: resources, or a
        // stream's dictionary (an image's soft mask).
        auto resolve = [&refs](std::string text) {
            // Marks are replaced in order of index, and "@1" is also the start of "@10", so a
            // scene's marks must keep to one digit.
            for (size_t i = 0; i < refs.size(); ++i) {
                const std::string mark = "@" + std::to_string(i);
                // Each search starts again from the beginning of the text. It ends because the
                // inserted reference, such as "7 0 R", holds no '@'.
                for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                    text.replace(at, mark.size(), refs[i]);
            }
            return text;
        };
        for (const PDFStream& stream : scene->streams) {
            // The dictionary is resolved before this stream's own reference is added, so refs
            // holds just the earlier streams here.
            objects.push_back(streamObject(resolve(stream.dict), stream.data));
            // Taken after the push, size() is the number of the object just added, since numbers
            // start at 1 and indices at 0.
            refs.push_back(std::to_string(objects.size()) + " 0 R");
        }
        resources = resolve(resources);
        objects.push_back(streamObject("", scene->content));
        const size_t content = objects.size();
        // The media box is written as text and must agree with kSide. If the two differ, the
        // peers' pages and the layer's images no longer have the same size in pixels.
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents " + std::to_string(content)
            + " 0 R /Resources << " + resources + " >> >>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(scenes.size()) + " >>";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    // The position is noted before the object is appended, so each offset points at the first
    // digit of "N 0 obj", as the cross-reference table requires.
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Object 0 is the head of the free list and has an entry too, hence the count of objects plus
    // one here and in /Size.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[48];
        // A cross-reference entry must be exactly 20 bytes: ten digits, a space, five digits, a
        // space, the letter, a space and the newline. Readers may seek by that size, so the space
        // before the newline has to stay.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// A PDF path of the ellipse in the rect: four quarter arcs.
std::string PDFEllipse(double x, double y, double w, double h)
{
    // The distance of the control points for a quarter circle of radius 1, about 0.5523. For the
    // ellipse in 10 10 80 80 the radius is 40, so the first control point lies 22.0914 above the
    // centre line.
    const double k = 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    std::ostringstream s;
    // Starts at the rightmost point and runs through the top, the left and the bottom in y-up
    // space. The text ends with a space so that a caller can append the painting operator
    // directly.
    s << cx + rx << ' ' << cy << " m ";
    s << cx + rx << ' ' << cy + k * ry << ' ' << cx + k * rx << ' ' << cy + ry << ' ' << cx << ' ' << cy + ry << " c ";
    s << cx - k * rx << ' ' << cy + ry << ' ' << cx - rx << ' ' << cy + k * ry << ' ' << cx - rx << ' ' << cy << " c ";
    s << cx - rx << ' ' << cy - k * ry << ' ' << cx - k * rx << ' ' << cy - ry << ' ' << cx << ' ' << cy - ry << " c ";
    s << cx + k * rx << ' ' << cy - ry << ' ' << cx + rx << ' ' << cy - k * ry << ' ' << cx + rx << ' ' << cy
      << " c h ";
    return s.str();
}

// The content strings spell these colours out as numbers, for example "0 0.6 0 rg" for kGreen, so
// a new value here needs the same change there.
const GraphicsColor kRed { 1, 0, 0, 1 }, kBlue { 0, 0, 1, 1 }, kGreen { 0, 0.6, 0, 1 };

// Leaves the star as the current path without painting it, so that the caller chooses the rule.
// The outline crosses itself and winds twice round the middle, which the nonzero rule fills and
// the even-odd rule leaves open.
void Star(GraphicsContext& c)
{
    c.MoveTo(50, 90);
    c.LineTo(20, 10);
    c.LineTo(90, 60);
    c.LineTo(10, 60);
    c.LineTo(80, 10);
    c.ClosePath();
}
// The points of Star() in the same order. The trailing space lets a scene append "f", "f*", "S",
// "B" or "B*".
const char* kStarPDF = "50 90 m 20 10 l 90 60 l 10 60 l 80 10 l h ";

// The cap is passed on as the same number the page gives to the J operator. The line runs from x
// 20 to 80 with width 10, so a butt cap ends at 80 while a square cap reaches 85.
std::function<void(GraphicsContext&)> StrokeLine(int cap)
{
    return [cap](GraphicsContext& c) {
        c.SetStrokeColor(kBlue);
        c.SetLineWidth(10);
        c.SetLineCap(cap);
        c.MoveTo(20, 50);
        c.LineTo(80, 50);
        c.StrokePath();
    };
}

// The join is the number the page gives to the j operator. At the apex the miter length is about
// 2.24 times the line width, well under PDF's default limit of 10, so join 0 keeps its point on
// the page.
std::function<void(GraphicsContext&)> StrokeJoin(int join)
{
    return [join](GraphicsContext& c) {
        c.SetStrokeColor(kBlue);
        c.SetLineWidth(10);
        c.SetLineJoin(join);
        c.MoveTo(20, 20);
        c.LineTo(50, 80);
        c.LineTo(80, 20);
        c.StrokePath();
    };
}

// Strokes a level and a slanted line in one path. In PDF the dash pattern starts afresh for each
// subpath, so the second line begins at the phase again and does not carry on from where the first
// one ended.
std::function<void(GraphicsContext&)> Dashed(double phase, std::vector<double> lengths)
{
    // The lengths are captured by copy because the scene is drawn long after this function
    // returns, and SetLineDash() is given a pointer into them.
    return [phase, lengths](GraphicsContext& c) {
        c.SetStrokeColor({ 0, 0, 0, 1 });
        c.SetLineWidth(4);
        c.SetLineDash(phase, lengths.data(), lengths.size());
        c.MoveTo(10, 50);
        c.LineTo(90, 50);
        c.MoveTo(20, 20);
        c.LineTo(80, 80);
        c.StrokePath();
    };
}

// Sets fill and stroke colours for every mode, although some modes use just one of them, so a mode
// that painted too much would show in the other colour.
std::function<void(GraphicsContext&)> Mode(int mode)
{
    return [mode](GraphicsContext& c) {
        c.SetFillColor(kRed);
        c.SetStrokeColor(kBlue);
        c.SetLineWidth(3);
        Star(c);
        c.DrawPath(mode);
    };
}

Ref<GraphicsGradient> RedToBlue()
{
    return GraphicsGradient::Create({ kRed, kBlue }, { 0, 1 });
}

// An exponential function with exponent 1 is a straight blend from C0 to C1, which makes it the
// counterpart of the two stops in RedToBlue().
const char* kRedToBlueFunction = "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

// The axis from (35, 40) to (65, 60) ends well inside the clip, so there is area beyond both ends
// where each extend flag shows its effect.
std::function<void(GraphicsContext&)> Linear(GraphicsGradientExtend extend)
{
    return [extend](GraphicsContext& c) {
        c.ClipToRect({ 10, 10, 80, 80 });
        c.DrawLinearGradient(*RedToBlue(), { 35, 40 }, { 65, 60 }, extend);
    };
}

// The coordinates repeat the axis used in Linear(). The argument is the text of two booleans, for
// before the start and after the end, in that order.
std::string LinearResources(const char* extend)
{
    return std::string("/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [35 40 65 60] ")
        + kRedToBlueFunction + " /Extend [" + extend + "] >> >>";
}

// Both circles share a centre, with radii 8 and 30. Extending before the start fills the inner
// disc, and extending after the end fills from radius 30 out to the clip.
std::function<void(GraphicsContext&)> Radial(GraphicsGradientExtend extend)
{
    return [extend](GraphicsContext& c) {
        c.ClipToRect({ 5, 5, 90, 90 });
        c.DrawRadialGradient(*RedToBlue(), { 50, 50 }, 8, { 50, 50 }, 30, extend);
    };
}

// Coords lists x, y and radius of the start circle and then of the end circle, and must follow
// Radial().
std::string RadialResources(const char* extend)
{
    return std::string("/Shading << /Sh0 << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 8 50 50 30] ")
        + kRedToBlueFunction + " /Extend [" + extend + "] >> >>";
}

// A cell of 8 default-space units holding a 4 x 4 square and a dot.
RefPtr<GraphicsPattern> Cells()
{
    // Pattern space is the page's y-up space; the layer's default space is
    // the image context's y-down one.
    return GraphicsPattern::Create({ 0, 0, 8, 8 }, { 1, 0, 0, -1, 0, kSide }, 8, 8, [](GraphicsContext& cell) {
        cell.SetFillColor(kGreen);
        cell.FillRect({ 0, 0, 4, 4 });
        cell.SetFillColor(kBlue);
        cell.FillRect({ 5, 5, 2, 2 });
    });
}

// The page's version of Cells(): the same two squares, box and steps. Its matrix is the identity
// because PDF's default space is already y-up, where Cells() needs a flip.
const PDFStream kCellsPDF { "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 "
                            "/YStep 8 /Resources << >> /Matrix [1 0 0 1 0 0]",
    "0 0.6 0 rg 0 0 4 4 re f 0 0 1 rg 5 5 2 2 re f" };

// Tests that the cells stay fixed to default space while the shape follows the CTM. With a
// translation by (13, 7) the rect's corner (3, 3) lands on (16, 10), so its left edge falls on a
// cell boundary (16 is 2 times 8). Cells that moved along would start 3 units into a cell instead.
std::function<void(GraphicsContext&)> PatternFill(std::function<void(GraphicsContext&)> transform)
{
    return [transform](GraphicsContext& c) {
        // The pattern is set before the transform, as scn comes before cm on the page.
        c.SetFillPattern(Cells());
        transform(c);
        c.FillRect({ 3, 3, 25, 25 });
    };
}

// A 4 x 3 image no flip or turn leaves unchanged: every pixel differs.
std::vector<uint8_t> Asymmetric()
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            rgb.insert(rgb.end(), { uint8_t(x * 80), uint8_t(y * 120), uint8_t(x == 0 && y == 0 ? 255 : 40) });
    return rgb;
}

// Copies by length, so zero bytes in image data survive; a conversion through a C string would
// stop at the first one.
std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// Draws into a rect of 80 x 60, so each of the 4 x 3 pixels becomes a square of 20 units.
std::function<void(GraphicsContext&)> DrawAsymmetric()
{
    return [](GraphicsContext& c) {
        // A row is 12 bytes, 4 pixels of 3 bytes, and 36 is three such rows. These numbers must
        // change together with Asymmetric().
        RefPtr<GraphicsImage> image
            = GraphicsImage::Create(4, 3, 8, 24, 12, GraphicsImage::kNoAlpha, Data::Create(Asymmetric()), 0, 36);
        // A failed assertion returns from this lambda only. The failure is recorded, but the test
        // goes on and compares whatever the scene had drawn so far.
        ASSERT_TRUE(image);
        // The page's image dictionary does not ask for interpolation either, so the blocks are
        // meant to keep hard edges.
        c.SetInterpolationQuality(GraphicsContext::kInterpolationNone);
        c.DrawImage({ 10, 20, 80, 60 }, *image);
    };
}

// Takes its samples from Asymmetric(), so the layer and the peers start from the same 36 bytes.
// Without a filter entry, the bytes are raw.
const PDFStream kAsymmetricPDF { "/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceRGB "
                                 "/BitsPerComponent 8",
    Bytes(Asymmetric()) };

// An 8 x 8 one-bit checker of 2 x 2 squares with a solid first row.
std::vector<uint8_t> Checker()
{
    // The solid row breaks the symmetry of the checker. Its zero bits are painted under /Decode [0
    // 1] and left out under [1 0], so both a flipped image and a wrong mask sense become visible.
    std::vector<uint8_t> rows = { 0x00 };
    // With one byte per row, 0x33 and 0xCC are complements made of pairs of bits. Row 1 gives
    // 0x33, rows 2 and 3 give 0xCC, rows 4 and 5 give 0x33 again.
    for (int y = 1; y < 8; ++y)
        rows.push_back((y / 2) % 2 ? 0xCC : 0x33);
    return rows;
}

// The mask carries no colour of its own and is painted in the current fill colour. The page for
// true uses /Decode [1 0], so the flag must swap which samples paint.
std::function<void(GraphicsContext&)> MaskScene(bool inverted)
{
    return [inverted](GraphicsContext& c) {
        RefPtr<GraphicsImage> mask = GraphicsImage::CreateMask(8, 8, 1, 1, Data::Create(Checker()), inverted);
        ASSERT_TRUE(mask);
        c.SetFillColor(kRed);
        c.SetInterpolationQuality(GraphicsContext::kInterpolationNone);
        c.DrawImage({ 10, 10, 80, 80 }, *mask);
    };
}

// Alpha comes first in each pixel and rises by column: 60, 120, 180, 240. The colours are not
// multiplied by it, as red 255 beside alpha 60 shows, and this fits a PDF soft mask without a
// /Matte entry.
std::vector<uint8_t> TranslucentARGB()
{
    std::vector<uint8_t> argb;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            argb.insert(argb.end(), { uint8_t(60 + x * 60), uint8_t(255 - x * 60), uint8_t(y * 100), 200 });
    return argb;
}

// Splits the pixels the way PDF stores them, since an image there keeps its alpha in a separate
// gray image. Part 0 gives the 12 alpha bytes, and any other part gives the 36 colour bytes.
std::string TranslucentPart(int part)
{
    std::string out;
    const std::vector<uint8_t> argb = TranslucentARGB();
    for (size_t i = 0; i < argb.size(); i += 4) {
        if (part == 0)
            out.push_back(char(argb[i]));
        else
            out.append(reinterpret_cast<const char*>(&argb[i + 1]), 3);
    }
    return out;
}

// Builds the table anew on each call. A name must be unique, because it goes into the names of the
// PNG files, and renaming a scene also means renaming its entries in kPeerDifferences and
// kOutliers.
std::vector<Scene> Scenes()
{
    std::vector<Scene> s;
    s.push_back({ "fill-rect",
        [](GraphicsContext& c) {
            c.SetFillColor(kRed);
            c.FillRect({ 10, 10, 50, 30 });
        },
        "1 0 0 rg 10 10 50 30 re f" });
    s.push_back({ "star-nonzero",
        [](GraphicsContext& c) {
            c.SetFillColor(kRed);
            Star(c);
            c.FillPath(GraphicsContext::FillRule::kWinding);
        },
        std::string("1 0 0 rg ") + kStarPDF + "f" });
    s.push_back({ "star-evenodd",
        [](GraphicsContext& c) {
            c.SetFillColor(kRed);
            Star(c);
            c.FillPath(GraphicsContext::FillRule::kEvenOdd);
        },
        std::string("1 0 0 rg ") + kStarPDF + "f*" });
    // The three rects run in the same direction, so the nonzero rule would fill the holes. Under
    // even-odd a point in an inner rect is enclosed twice and stays open.
    s.push_back({ "evenodd-holes",
        [](GraphicsContext& c) {
            c.SetFillColor(kBlue);
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->AddRect({ 10, 10, 80, 80 });
            p->AddRect({ 25, 25, 20, 50 });
            p->AddRect({ 55, 25, 20, 50 });
            c.AddPath(*p);
            c.FillPath(GraphicsContext::FillRule::kEvenOdd);
        },
        "0 0 1 rg 10 10 80 80 re 25 25 20 50 re 55 25 20 50 re f*" });
    // The outer square runs counterclockwise and the inner one clockwise, so the winding inside
    // the inner square is 1 - 1 = 0. Reversing either one would close the hole.
    s.push_back({ "nonzero-reversed-hole",
        [](GraphicsContext& c) {
            c.SetFillColor(kBlue);
            c.MoveTo(10, 10), c.LineTo(90, 10), c.LineTo(90, 90), c.LineTo(10, 90), c.ClosePath();
            c.MoveTo(30, 30), c.LineTo(30, 70), c.LineTo(70, 70), c.LineTo(70, 30), c.ClosePath();
            c.FillPath(GraphicsContext::FillRule::kWinding);
        },
        "0 0 1 rg 10 10 m 90 10 l 90 90 l 10 90 l h 30 30 m 30 70 l 70 70 l 70 30 l h f" });
    s.push_back({ "cap-butt", StrokeLine(0), "0 0 1 RG 10 w 0 J 20 50 m 80 50 l S" });
    s.push_back({ "cap-round", StrokeLine(1), "0 0 1 RG 10 w 1 J 20 50 m 80 50 l S" });
    s.push_back({ "cap-square", StrokeLine(2), "0 0 1 RG 10 w 2 J 20 50 m 80 50 l S" });
    s.push_back({ "join-miter", StrokeJoin(0), "0 0 1 RG 10 w 0 j 20 20 m 50 80 l 80 20 l S" });
    s.push_back({ "join-round", StrokeJoin(1), "0 0 1 RG 10 w 1 j 20 20 m 50 80 l 80 20 l S" });
    s.push_back({ "join-bevel", StrokeJoin(2), "0 0 1 RG 10 w 2 j 20 20 m 50 80 l 80 20 l S" });
    // The two corners fall on different sides of the limit of 2. At (70, 40) the miter ratio is
    // about 3.16, so the corner is bevelled; at (60, 90) it is about 1.20 and the point is kept.
    s.push_back({ "miter-limit",
        [](GraphicsContext& c) {
            c.SetStrokeColor(kBlue);
            c.SetLineWidth(6);
            c.SetMiterLimit(2);
            c.MoveTo(10, 20), c.LineTo(70, 40), c.LineTo(10, 60);
            c.MoveTo(30, 70), c.LineTo(60, 90), c.LineTo(90, 70);
            c.StrokePath();
        },
        "0 0 1 RG 6 w 2 M 10 20 m 70 40 l 10 60 l 30 70 m 60 90 l 90 70 l S" });
    s.push_back({ "dash", Dashed(0, { 6, 3 }), "4 w [6 3] 0 d 10 50 m 90 50 l 20 20 m 80 80 l S" });
    // Phase 4 starts inside the first dash of 6, so each line opens with 2 units on, followed by 3
    // off and then full dashes of 6.
    s.push_back({ "dash-phase", Dashed(4, { 6, 3 }), "4 w [6 3] 4 d 10 50 m 90 50 l 20 20 m 80 80 l S" });
    // A single length serves for both dashes and gaps. With phase 2 the line begins with 3 units
    // on, then 5 off and 5 on.
    s.push_back({ "dash-odd-count", Dashed(2, { 5 }), "4 w [5] 2 d 10 50 m 90 50 l 20 20 m 80 80 l S" });
    // An odd count makes dashes and gaps swap roles on each pass: 8 on, 2 off, 3 on, then 8 off, 2
    // on, 3 off. The pattern repeats only after 26 units.
    s.push_back({ "dash-three-lengths", Dashed(0, { 8, 2, 3 }), "4 w [8 2 3] 0 d 10 50 m 90 50 l 20 20 m 80 80 l S" });
    // The half-unit positions fall on pixel centres at scale 1 but on pixel boundaries at scale 2,
    // where 20.5 becomes 41. That is why the table of outliers lists this scene for scale 2 only.
    s.push_back({ "hairline",
        [](GraphicsContext& c) {
            c.SetStrokeColor({ 0, 0, 0, 1 });
            c.SetLineWidth(0);
            c.MoveTo(10.5, 20.5), c.LineTo(90.5, 20.5);
            c.MoveTo(20.5, 10.5), c.LineTo(20.5, 90.5);
            c.StrokePath();
        },
        "0 w 10.5 20.5 m 90.5 20.5 l 20.5 10.5 m 20.5 90.5 l S" });
    // Each step acts on the coordinates before the steps already made, as cm does. The corner (20,
    // 20) is scaled to (30, 10), turned by 30 degrees to about (20.98, 23.66) and moved to (70.98,
    // 73.66).
    s.push_back({ "ctm-steps",
        [](GraphicsContext& c) {
            c.SetFillColor(kGreen);
            c.TranslateCTM(50, 50);
            c.RotateCTM(std::numbers::pi / 6);
            c.ScaleCTM(1.5, 0.5);
            c.FillRect({ -20, -20, 40, 40 });
        },
        "0 0.6 0 rg 1 0 0 1 50 50 cm 0.8660254 0.5 -0.5 0.8660254 0 0 cm 1.5 0 0 0.5 0 0 cm -20 -20 40 40 re f" });
    // The six numbers stand in the order of the cm operator. The corner (10, 10) goes to x = 8 - 2
    // + 15 = 21 and y = 3 + 11 + 5 = 19.
    s.push_back({ "ctm-concat",
        [](GraphicsContext& c) {
            c.SetFillColor(kGreen);
            c.ConcatCTM({ 0.8, 0.3, -0.2, 1.1, 15, 5 });
            c.FillRect({ 10, 10, 50, 40 });
        },
        "0 0.6 0 rg 0.8 0.3 -0.2 1.1 15 5 cm 10 10 50 40 re f" });
    s.push_back({ "clip-rect",
        [](GraphicsContext& c) {
            c.ClipToRect({ 20, 20, 40, 50 });
            c.SetFillColor(kRed);
            c.FillEllipse({ 10, 10, 80, 80 });
        },
        "20 20 40 50 re W n 1 0 0 rg " + PDFEllipse(10, 10, 80, 80) + "f" });
    s.push_back({ "clip-evenodd",
        [](GraphicsContext& c) {
            c.AddRect({ 10, 10, 80, 80 });
            c.AddRect({ 30, 30, 40, 40 });
            c.Clip(GraphicsContext::FillRule::kEvenOdd);
            c.SetFillColor(kBlue);
            c.FillEllipse({ 5, 5, 90, 90 });
        },
        "10 10 80 80 re 30 30 40 40 re W* n 0 0 1 rg " + PDFEllipse(5, 5, 90, 90) + "f" });
    // The blue square lies wholly outside the first clip, so it appears only if RestoreState()
    // brings back the wider clip.
    s.push_back({ "clip-restored",
        [](GraphicsContext& c) {
            c.SaveState();
            c.ClipToRect({ 10, 10, 20, 20 });
            c.SetFillColor(kRed);
            c.FillRect({ 0, 0, 100, 100 });
            c.RestoreState();
            c.SetFillColor(kBlue);
            c.FillRect({ 50, 50, 30, 30 });
        },
        "q 10 10 20 20 re W n 1 0 0 rg 0 0 100 100 re f Q 0 0 1 rg 50 50 30 30 re f" });
    s.push_back({ "mode-0-fill", Mode(0), std::string("1 0 0 rg 0 0 1 RG 3 w ") + kStarPDF + "f" });
    s.push_back({ "mode-1-eofill", Mode(1), std::string("1 0 0 rg 0 0 1 RG 3 w ") + kStarPDF + "f*" });
    s.push_back({ "mode-2-stroke", Mode(2), std::string("1 0 0 rg 0 0 1 RG 3 w ") + kStarPDF + "S" });
    s.push_back({ "mode-3-fill-stroke", Mode(3), std::string("1 0 0 rg 0 0 1 RG 3 w ") + kStarPDF + "B" });
    s.push_back({ "mode-4-eofill-stroke", Mode(4), std::string("1 0 0 rg 0 0 1 RG 3 w ") + kStarPDF + "B*" });
    // The page fills by the nonzero rule, so a mode outside 0 to 4 is expected to behave like mode
    // 0.
    s.push_back({ "mode-out-of-range", Mode(9), std::string("1 0 0 rg 0 0 1 RG 3 w ") + kStarPDF + "f" });
    s.push_back({ "linear-extend-both", Linear({ true, true }), "q 10 10 80 80 re W n /Sh0 sh Q",
        LinearResources("true true") });
    s.push_back({ "linear-extend-before", Linear({ true, false }), "q 10 10 80 80 re W n /Sh0 sh Q",
        LinearResources("true false") });
    s.push_back({ "linear-extend-after", Linear({ false, true }), "q 10 10 80 80 re W n /Sh0 sh Q",
        LinearResources("false true") });
    s.push_back({ "linear-extend-none", Linear({ false, false }), "q 10 10 80 80 re W n /Sh0 sh Q",
        LinearResources("false false") });
    // The page joins two blends at the bound 0.3, which is the offset of the middle stop. On this
    // axis that is x = 10 + 0.3 * 80 = 34, where the colour must be pure yellow.
    s.push_back({ "linear-three-stops",
        [](GraphicsContext& c) {
            Ref<GraphicsGradient> g = GraphicsGradient::Create({ kRed, { 1, 1, 0, 1 }, kBlue }, { 0, 0.3, 1 });
            c.ClipToRect({ 10, 10, 80, 80 });
            c.DrawLinearGradient(*g, { 10, 10 }, { 90, 10 }, { true, true });
        },
        "q 10 10 80 80 re W n /Sh0 sh Q",
        "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 10 90 10] /Extend [true true] "
        "/Function << /FunctionType 3 /Domain [0 1] /Bounds [0.3] /Encode [0 1 0 1] /Functions [ << /FunctionType 2 "
        "/Domain [0 1] /C0 [1 0 0] /C1 [1 1 0] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 1] /N 1 "
        ">> ] >> >> >>" });
    s.push_back(
        { "radial-extend-both", Radial({ true, true }), "q 5 5 90 90 re W n /Sh0 sh Q", RadialResources("true true") });
    s.push_back({ "radial-extend-before", Radial({ true, false }), "q 5 5 90 90 re W n /Sh0 sh Q",
        RadialResources("true false") });
    s.push_back({ "radial-extend-after", Radial({ false, true }), "q 5 5 90 90 re W n /Sh0 sh Q",
        RadialResources("false true") });
    s.push_back({ "radial-extend-none", Radial({ false, false }), "q 5 5 90 90 re W n /Sh0 sh Q",
        RadialResources("false false") });
    s.push_back({ "pattern-translate", PatternFill([](GraphicsContext& c) { c.TranslateCTM(13, 7); }),
        "/Pattern cs /P0 scn 1 0 0 1 13 7 cm 3 3 25 25 re f", "/Pattern << /P0 @0 >>", { kCellsPDF } });
    s.push_back({ "pattern-scale-3", PatternFill([](GraphicsContext& c) { c.ScaleCTM(3, 3); }),
        "/Pattern cs /P0 scn 3 0 0 3 0 0 cm 3 3 25 25 re f", "/Pattern << /P0 @0 >>", { kCellsPDF } });
    // The numbers in the page's second cm are the cosine and sine of 36 degrees, and must be
    // worked out again if the angle changes.
    s.push_back({ "pattern-rotate", PatternFill([](GraphicsContext& c) {
                     c.TranslateCTM(50, 10);
                     c.RotateCTM(std::numbers::pi / 5);
                     c.ScaleCTM(2.2, 2.2);
                 }),
        "/Pattern cs /P0 scn 1 0 0 1 50 10 cm 0.809017 0.5877853 -0.5877853 0.809017 0 0 cm 2.2 0 0 2.2 0 0 cm 3 3 "
        "25 25 re f",
        "/Pattern << /P0 @0 >>", { kCellsPDF } });
    s.push_back({ "pattern-stroke",
        [](GraphicsContext& c) {
            c.SetStrokePattern(Cells());
            c.SetLineWidth(12);
            c.MoveTo(10, 20), c.LineTo(90, 80);
            c.StrokePath();
        },
        "/Pattern CS /P0 SCN 12 w 10 20 m 90 80 l S", "/Pattern << /P0 @0 >>", { kCellsPDF } });
    // On the page an image's first row lies along the top of its unit square, so row 0 is expected
    // at y 60 to 80 here.
    s.push_back({ "image-4x3-y-up", DrawAsymmetric(), "q 80 0 0 60 10 20 cm /Im0 Do Q", "/XObject << /Im0 @0 >>",
        { kAsymmetricPDF } });
    // The last argument turns the flip off, and the page's leading cm maps y to 100 - y to match.
    // The rect covers y 20 to 80 either way, so only the order of the image's rows tells this
    // scene from the one before.
    s.push_back({ "image-4x3-y-down", DrawAsymmetric(), "1 0 0 -1 0 100 cm q 80 0 0 60 10 20 cm /Im0 Do Q",
        "/XObject << /Im0 @0 >>", { kAsymmetricPDF }, false });
    s.push_back(
        { "image-mask-sense", MaskScene(false), "1 0 0 rg q 80 0 0 80 10 10 cm /Im0 Do Q", "/XObject << /Im0 @0 >>",
            { { "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1 /Decode [0 1]",
                Bytes(Checker()) } } });
    s.push_back({ "image-mask-decode-inverted", MaskScene(true), "1 0 0 rg q 80 0 0 80 10 10 cm /Im0 Do Q",
        "/XObject << /Im0 @0 >>",
        { { "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1 /Decode [1 0]",
            Bytes(Checker()) } } });
    // The blue band goes in first and crosses the image's middle row, so the blend is tested over
    // a colour as well as over white. The mask has to be the first stream, because the image's
    // dictionary names it as @0.
    s.push_back({ "image-soft-mask",
        [](GraphicsContext& c) {
            c.SetFillColor(kBlue);
            c.FillRect({ 0, 45, 100, 10 });
            RefPtr<GraphicsImage> image = GraphicsImage::Create(
                4, 3, 8, 32, 16, GraphicsImage::kFirstBig, Data::Create(TranslucentARGB()), 0, 48);
            ASSERT_TRUE(image);
            c.SetInterpolationQuality(GraphicsContext::kInterpolationNone);
            c.DrawImage({ 10, 20, 80, 60 }, *image);
        },
        "0 0 1 rg 0 45 100 10 re f q 80 0 0 60 10 20 cm /Im0 Do Q", "/XObject << /Im0 @1 >>",
        { { "/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8",
              TranslucentPart(0) },
            { "/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
              "/SMask @0",
                TranslucentPart(1) } } });
    // The corner at (50, 20) is cut off 20 units along each leg, so the arc joins (30, 20) to (50,
    // 40). The straight line up to the first point is part of what AddArcToPoint() must add.
    s.push_back({ "tangent-arc-90",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->MoveTo(10, 20);
            p->AddArcToPoint(50, 20, 50, 80, 20);
            p->LineTo(50, 80);
            c.SetLineWidth(3);
            c.AddPath(*p);
            c.StrokePath();
        },
        "3 w 10 20 m 30 20 l 41.0457 20 50 28.9543 50 40 c 50 80 l S" });
    // The legs meet at 30 degrees, so the tangent points lie 10 / tan(15 degrees), about 37.32,
    // from the corner; hence 80 - 37.32 = 42.68. The arc turns through 150 degrees, and the page
    // splits it into two cubics.
    s.push_back({ "tangent-arc-30",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->MoveTo(10, 20);
            p->AddArcToPoint(80, 20, 28.0384758, 50, 10);
            p->LineTo(28.0384758, 50);
            c.SetLineWidth(3);
            c.AddPath(*p);
            c.StrokePath();
        },
        "3 w 10 20 m 42.6795 20 l 47.2055 20 51.1673 23.0400 52.3388 27.4118 c 53.5102 31.7836 51.5992 36.3972 "
        "47.6795 38.6603 c 28.0384758 50 l S" });
    // No circle touches both legs when the three points are in line, so a plain line to the corner
    // is expected. The second subpath doubles back and must stop at (60, 20), not at the last
    // point passed, (30, 20).
    s.push_back({ "tangent-arc-collinear",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->MoveTo(10, 50);
            p->AddArcToPoint(50, 50, 90, 50, 20);
            p->LineTo(90, 50);
            p->MoveTo(10, 20);
            p->AddArcToPoint(60, 20, 30, 20, 15);
            c.SetLineWidth(3);
            c.AddPath(*p);
            c.StrokePath();
        },
        "3 w 10 50 m 50 50 l 90 50 l 10 20 m 60 20 l S" });
    s.push_back({ "rounded-rect",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->AddRoundedRect({ 10, 20, 80, 60 }, 15, 15);
            c.SetFillColor(kGreen);
            c.AddPath(*p);
            c.FillPath();
        },
        "0 0.6 0 rg 10 50 m 10 35 l 10 26.7157 16.7157 20 25 20 c 75 20 l 83.2843 20 90 26.7157 90 35 c 90 65 l 90 "
        "73.2843 83.2843 80 75 80 c 25 80 l 16.7157 80 10 73.2843 10 65 c h f" });
    s.push_back({ "ellipse",
        [](GraphicsContext& c) {
            c.SetFillColor(kBlue);
            c.FillEllipse({ 10, 25, 80, 50 });
        },
        "0 0 1 rg " + PDFEllipse(10, 25, 80, 50) + "f" });
    // A gradient fill of a path with its outline widened by a 1.1 band: the
    // path twice, replaced by its stroke, the path again, clipped, painted.
    s.push_back({ "stroked-outline-fill",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->MoveTo(20, 20), p->LineTo(80, 30), p->LineTo(50, 85), p->Close();
            c.AddPath(*p);
            c.AddPath(*p);
            c.SetLineWidth(1.1);
            // The path added above has to outlive SaveState(), since it is the path that gets
            // stroked next. The saved state also limits the clip made below to this one gradient.
            c.SaveState();
            // Uses the line width set above, so the outline reaches 0.55 units to each side of the
            // triangle's edges. Adding the path again covers the interior, and the clip becomes
            // the triangle grown by 0.55.
            c.ReplacePathWithStrokedPath();
            c.AddPath(*p);
            c.Clip();
            c.DrawLinearGradient(*RedToBlue(), { 20, 20 }, { 80, 80 }, { true, true });
            c.RestoreState();
        },
        "q 20 20 m 80 30 l 50 85 l h W n /Sh0 sh Q /Pattern CS /P0 SCN 1.1 w 20 20 m 80 30 l 50 85 l h S",
        std::string("/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 20 80 80] ")
            + kRedToBlueFunction + " /Extend [true true] >> >> /Pattern << /P0 << /PatternType 2 /Shading << "
            + "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 20 80 80] " + kRedToBlueFunction
            + " /Extend [true true] >> >> >>" });
    // Alpha applies to each fill separately. In the overlap from 40 to 60, half red over white
    // gives (1, 0.5, 0.5), and half blue over that gives (0.5, 0.25, 0.75).
    s.push_back({ "alpha",
        [](GraphicsContext& c) {
            c.SetAlpha(0.5);
            c.SetFillColor(kRed);
            c.FillRect({ 10, 10, 50, 50 });
            c.SetFillColor(kBlue);
            c.FillRect({ 40, 40, 50, 50 });
        },
        "/GS0 gs 1 0 0 rg 10 10 50 50 re f 0 0 1 rg 40 40 50 50 re f", "/ExtGState << /GS0 << /ca 0.5 /CA 0.5 >> >>" });
    s.push_back({ "quadratic",
        [](GraphicsContext& c) {
            Ref<GraphicsPath> p = GraphicsPath::Create();
            p->MoveTo(10, 10);
            // The control points on the page follow from this: 10 + 2/3 * 40 = 36.6667 and 10 +
            // 2/3 * 100 = 76.6667.
            p->QuadTo(50, 110, 90, 10);
            p->Close();
            c.SetFillColor(kRed);
            c.AddPath(*p);
            c.FillPath();
        },
        // The same curve as the cubic with control points 2/3 of the way.
        "1 0 0 rg 10 10 m 36.6667 76.6667 63.3333 76.6667 90 10 c h f" });
    // The empty resources and streams are written out only to reach the last two fields, flip and
    // antialias.
    s.push_back({ "antialias-off-fill",
        [](GraphicsContext& c) {
            c.SetAntialias(false);
            c.SetFillColor({ 0, 0, 0, 1 });
            c.FillEllipse({ 10, 10, 80, 60 });
            c.MoveTo(10, 95), c.LineTo(90, 75), c.LineTo(60, 95), c.ClosePath();
            c.FillPath();
        },
        "0 g " + PDFEllipse(10, 10, 80, 60) + "f 10 95 m 90 75 l 60 95 l h f", "", {}, true, false });
    s.push_back({ "antialias-off-stroke",
        [](GraphicsContext& c) {
            c.SetAntialias(false);
            c.SetLineWidth(5);
            c.MoveTo(10, 10), c.LineTo(90, 60), c.LineTo(30, 90);
            c.StrokePath();
        },
        "5 w 10 10 m 90 60 l 30 90 l S", "", {}, true, false });
    return s;
}

// The name goes into file names and is matched against kPeerDifferences and inside PageFile(), so
// it is more than a label. The program is what is looked for before the test starts.
struct Peer {
    const char* name;
    const char* program;
    // The command rasterising pdf to pages named prefix-NN.png.
    std::function<std::string(const std::string& pdf, const std::string& prefix, int dpi, bool antialias)> command;
};

// pdftoppm pads page numbers to the digits of the page count; the
// Ghostscript command above always to two.
// Where a peer is known to draw a scene its own way: the pair is compared
// and printed, not required to match.
struct PeerDifference {
    const char* scene;
    const char* peer;
    const char* reason;
};
// An entry covers both scales and lifts the coverage check alone. The pair's strict count still
// enters the comparison with the peers' own disagreement.
const PeerDifference kPeerDifferences[] = {
    { "hairline", "pdftoppm", "draws a zero-width line as one whole pixel snapped to the pixel grid" },
    { "hairline", "ghostscript", "draws a zero-width line at reduced intensity" },
    { "pattern-rotate", "pdftoppm", "places tiling cells a device pixel off under a rotated CTM" },
    { "pattern-rotate", "ghostscript", "samples the cells' colours at the shape's antialiased edge" },
    { "pattern-stroke", "pdftoppm", "samples the cells' colours at the stroke's antialiased edge" },
    { "pattern-stroke", "ghostscript", "samples the cells' colours at the stroke's antialiased edge" },
    { "radial-extend-both", "pdftoppm", "bands radial shadings at 72 dpi and drops the clip's last column" },
    { "radial-extend-before", "pdftoppm", "bands radial shadings at 72 dpi and drops the clip's last column" },
    { "radial-extend-after", "pdftoppm", "bands radial shadings at 72 dpi and drops the clip's last column" },
    { "radial-extend-none", "pdftoppm", "paints the start circle's edge row outside the cone at 72 dpi" },
    { "image-soft-mask", "pdftoppm", "rounds the image's placement to whole device pixels" },
    { "stroked-outline-fill", "ghostscript", "widens the thin band by its fill adjustment" },
    { "mode-3-fill-stroke", "ghostscript", "widens strokes by its fill adjustment" },
    { "mode-4-eofill-stroke", "ghostscript", "widens strokes by its fill adjustment" },
    { "dash-three-lengths", "ghostscript", "widens strokes by its fill adjustment" },
    { "antialias-off-fill", "pdftoppm", "breaks ties differently for pixel centres on an edge" },
    { "antialias-off-fill", "ghostscript", "breaks ties differently for pixel centres on an edge" },
    { "antialias-off-stroke", "pdftoppm", "breaks ties differently for pixel centres on an edge" },
    { "antialias-off-stroke", "ghostscript", "breaks ties differently for pixel centres on an edge" },
};

// Returns the reason for a waived pair, or null when the pair must match. Names are compared as
// strings, because equal literals need not share an address.
const char* KnownDifference(const char* scene, const char* peer)
{
    for (const PeerDifference& d : kPeerDifferences)
        if (std::string(d.scene) == scene && std::string(d.peer) == peer)
            return d.reason;
    return nullptr;
}

// Where our render is the one of the three that differs from the other two
// by the strict rule more than they differ from each other.
struct Outlier {
    const char* scene;
    int scale;
    const char* reason;
};
// Unlike the waivers above, an entry holds for one scale only, so a scene that stands out at both
// scales needs two entries.
const Outlier kOutliers[] = {
    { "antialias-off-fill", 1, "pixel centres on an edge: each rasteriser breaks the tie its own way (1 to 3 pixels)" },
    { "antialias-off-fill", 2, "pixel centres on an edge: each rasteriser breaks the tie its own way (1 to 3 pixels)" },
    { "antialias-off-stroke", 2, "pixel centres on an edge: each rasteriser breaks the tie its own way (1 pixel)" },
    { "ellipse", 2, "both peers' 16-level edges lean outward (ink +0.25 % and +0.5 %); ours keeps the exact area" },
    { "tangent-arc-30", 1, "both peers' 16-level edges lean outward on the thin stroke; ours keeps the exact area" },
    { "hairline", 2,
        "the path lies on a device pixel boundary: the peers draw a zero-width line on one whole pixel row, ours is "
        "one device pixel wide centred on the path" },
};

const char* OutlierReason(const char* scene, int scale)
{
    for (const Outlier& o : kOutliers)
        if (std::string(o.scene) == scene && o.scale == scale)
            return o.reason;
    return nullptr;
}

// Pages count from 1, and pages is the page count of the PDF the image came from. With two pages,
// page 1 is "-1.png" from pdftoppm and "-01.png" from Ghostscript. The padding stops at two
// digits, so a PDF must stay below 100 pages.
std::string PageFile(const Peer& peer, const std::string& prefix, size_t page, size_t pages)
{
    std::string number = std::to_string(page);
    if (number.size() < 2 && (pages >= 10 || std::string(peer.name) == "ghostscript"))
        number = "0" + number;
    return prefix + "-" + number + ".png";
}

} // namespace

TEST(GraphicsScenes, MatchIndependentRasterisers)
{
    // The order matters later: peerImages and ourCounts are indexed by position in this list, and
    // the final comparison expects exactly two peers.
    const std::vector<Peer> peers = {
        { "pdftoppm", "pdftoppm",
            [](const std::string& pdf, const std::string& prefix, int dpi, bool aa) {
                // The paths are put between single quotes for the shell, so they may hold spaces
                // but no single quote.
                return "pdftoppm -png -r " + std::to_string(dpi) + (aa ? "" : " -aa no -aaVector no") + " '" + pdf
                    + "' '" + prefix + "'";
            } },
        { "ghostscript", "gs",
            [](const std::string& pdf, const std::string& prefix, int dpi, bool aa) {
                // Four bits give edges of 16 levels, and one bit turns antialiasing off.
                const std::string bits = aa ? "4" : "1";
                return "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r" + std::to_string(dpi)
                    + " -dGraphicsAlphaBits=" + bits + " -dTextAlphaBits=" + bits + " -sOutputFile='" + prefix
                    + "-%02d.png' '" + pdf + "'";
            } },
    };
    for (const Peer& peer : peers) {
        if (!HasProgram(peer.program))
            GTEST_SKIP() << peer.program << " is not installed (Debian packages poppler-utils, ghostscript)";
    }
    const std::vector<Scene> scenes = Scenes();
    // With an empty table the loops below would pass without comparing anything, so a minimum is
    // required.
    ASSERT_GE(scenes.size(), 40u);
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "graphics-scenes";
    int strictPasses = 0, coveragePasses = 0, comparisons = 0;
    // The two peers against each other under the same rule: how far the
    // strict rule can be met by rasterisers that agree on the geometry.
    int peerStrictPasses = 0, peerComparisons = 0;
    // Comparisons within the peers' disagreement; scenes where ours is the
    // odd one out.
    int withinPeers = 0, outliers = 0;
    // Pages left by an earlier run are removed first. Otherwise a peer that wrote no page could
    // pass with an old one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Scenes drawn without antialiasing are rasterised by the peers without
    // it too, in a document of their own.
    for (bool antialias : { true, false }) {
        // Holds pointers into scenes, which is const and outlives the loop. The order of this set
        // is the order of the pages, so index i means the same scene in the PDF, ours and the
        // peers' images.
        std::vector<const Scene*> set;
        for (const Scene& scene : scenes)
            if (scene.antialias == antialias)
                set.push_back(&scene);
        const std::string pdfPath = (dir / (antialias ? "scenes.pdf" : "scenes-aliased.pdf")).string();
        const std::string pdf = WritePDF(set);
        // The stream is a temporary that is destroyed at the end of this statement. That flushes
        // and closes the file before a peer opens it.
        std::ofstream(pdfPath, std::ios::binary).write(pdf.data(), std::streamsize(pdf.size()));
        for (int scale : { 1, 2 }) {
            std::vector<RGBImage> ours;
            for (const Scene* scene : set) {
                RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ kSide, kSide }, scale);
                ASSERT_TRUE(context);
                // The peers paint on white paper, so the context has to start out opaque white for
                // the background to match.
                context->Clear({ 1, 1, 1, 1 });
                if (scene->flip) {
                    // The translation must come before the scaling. In this order y becomes 100 -
                    // y, whereas the reverse would give -(y + 100) and move the scene out of the
                    // image.
                    context->TranslateCTM(0, kSide);
                    context->ScaleCTM(1, -1);
                }
                scene->draw(*context);
                context->WritePNG(
                    (dir / (std::string(scene->name) + "-s" + std::to_string(scale) + "-ours.png")).string());
                ours.push_back(FromContext(*context));
            }
            std::vector<std::vector<RGBImage>> peerImages;
            std::vector<int> ourCounts[2];
            for (const Peer& peer : peers) {
                peerImages.emplace_back();
                const std::string prefix
                    = (dir / (std::string(peer.name) + (antialias ? "" : "-aliased") + "-s" + std::to_string(scale)))
                          .string();
                // A PDF point is 1/72 inch, so 72 dpi times the scale gives 100 x 100 or 200 x 200
                // pixels, like the image context. If the command fails there are no pages to read,
                // so the test stops here.
                ASSERT_TRUE(RunQuietly(peer.command(pdfPath, prefix, 72 * scale, antialias))) << peer.name;
                for (size_t i = 0; i < set.size(); ++i) {
                    const Scene& scene = *set[i];
                    const std::string tag = std::string(scene.name) + "-" + peer.name + "-s" + std::to_string(scale);
                    const RGBImage theirs = ReadPNG(PageFile(peer, prefix, i + 1, set.size()));
                    peerImages.back().push_back(theirs);
                    const Counts counts = Compare(ours[i], theirs, dir / (tag + "-diff.png"));
                    std::printf("scene %-28s peer %-12s scale %d failing pixels %d (edges as coverage %d)\n",
                        scene.name, peer.name, scale, counts.strict, counts.asCoverage);
                    // A strict mismatch is only counted at this point and fails nothing by itself.
                    // Strict counts are judged after both peers have been read.
                    strictPasses += counts.strict == 0;
                    coveragePasses += counts.asCoverage == 0;
                    ++comparisons;
                    // Has to happen before the continue below, so that each peer's list keeps one
                    // entry per scene and index i stays aligned.
                    ourCounts[peerImages.size() - 1].push_back(counts.strict);
                    if (const char* reason = KnownDifference(scene.name, peer.name)) {
                        if (counts.asCoverage != 0)
                            std::printf("  not required: %s %s\n", peer.name, reason);
                        continue;
                    }
                    EXPECT_EQ(counts.asCoverage, 0) << scene.name << " against " << peer.name << " at scale " << scale;
                }
            }
            // The strict rule against the two peers' own disagreement: each
            // peer may differ from us by no more pixels than from the other
            // peer, unless that peer is the odd one out (further from both
            // us and the other peer than we are from the other peer).
            for (size_t i = 0; i < set.size(); ++i) {
                // No path for a difference image is given here, unlike in the comparisons with our
                // renders.
                const Counts counts = Compare(peerImages[0][i], peerImages[1][i]);
                const int between = counts.strict;
                std::printf("scene %-28s %s against %s scale %d failing pixels %d (edges as coverage %d)\n",
                    set[i]->name, peers[0].name, peers[1].name, scale, between, counts.asCoverage);
                peerStrictPasses += between == 0;
                ++peerComparisons;
                const int toFirst = ourCounts[0][i], toSecond = ourCounts[1][i];
                // Both peers are further from us than from each other, for example 3 and 2 against
                // 1. This is accepted only with a reason in kOutliers, and the check of each peer
                // is skipped because neither could pass it.
                if (toFirst > between && toSecond > between) {
                    const char* reason = OutlierReason(set[i]->name, scale);
                    EXPECT_TRUE(reason) << set[i]->name << " at scale " << scale
                                        << ": both peers differ from us more than from each other (" << toFirst << ", "
                                        << toSecond << " against " << between << ")";
                    if (reason)
                        std::printf("  ours is the odd one out: %s\n", reason);
                    ++outliers;
                    continue;
                }
                for (size_t k = 0; k < 2; ++k) {
                    // Here ours is a number of pixels and hides the list of images of the same
                    // name.
                    const int ours = ourCounts[k][i], other = ourCounts[1 - k][i];
                    // With 9 and 2 pixels to us and 5 between the peers, the first peer is the odd
                    // one out, as 9 > 5 > 2, and the second passes with 2 <= 5. With 9 and 5
                    // against 5 the first fails, because the other count must be strictly below
                    // the peers' own.
                    const bool oddOneOut = ours > between && between > other;
                    withinPeers += ours <= between;
                    if (oddOneOut)
                        std::printf("  %s is the odd one out\n", peers[k].name);
                    EXPECT_TRUE(ours <= between || oddOneOut)
                        << set[i]->name << " against " << peers[k].name << " at scale " << scale << ": " << ours
                        << " against " << between << " between the peers";
                }
            }
        }
    }
    std::printf(
        "the peers against each other: %d of %d comparisons pass the strict rule\n", peerStrictPasses, peerComparisons);
    // The figures have different units: withinPeers counts single comparisons with a peer, while
    // outliers counts a scene at one scale, which stands for two comparisons.
    std::printf("scenes %zu, comparisons %d, passing the strict rule %d, with edges as coverage %d, within the peers' "
                "own disagreement %d; ours the odd one out %d times\n",
        scenes.size(), comparisons, strictPasses, coveragePasses, withinPeers, outliers);
}
