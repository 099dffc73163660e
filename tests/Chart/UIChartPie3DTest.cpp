// 3-D pies drawn from hand-made chart parts on the recording canvas: the
// camera, each slice's top taken back onto the disc through it, the fit
// into the plot area, the painting order, the shading, and file-given
// numbers that must not steer them.

#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/UILogic/UIChartHelper.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace chartpie3d {

using xmltest::MustParse;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

// A 3-D pie of the values (idx in order; "-" leaves a point out).
std::string PiePart(const std::vector<std::string>& values, const std::string& view3D = "",
    const std::string& series = "", const std::string& labels = "")
{
    // The idx is the position in the list, so a skipped "-" leaves a hole in the numbering while
    // ptCount still counts it: { "1", "-", "2" } writes idx 0 and 2 under a ptCount of 3.
    std::string pts;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] != "-")
            pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    }
    // All four arguments are pasted in as raw XML, with no escaping. That lets a test put "x" or
    // "nan" where a number belongs, but a value holding "<" or "&" would break the markup.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>"
        + view3D + "<c:plotArea><c:pie3DChart><c:varyColors val=\"1\"/><c:ser><c:idx val=\"0\"/>" + series + labels
        + "<c:val><c:numRef><c:numCache><c:ptCount val=\"" + std::to_string(values.size()) + "\"/>" + pts
        + "</c:numCache></c:numRef></c:val></c:ser></c:pie3DChart></c:plotArea></c:chart></c:chartSpace>";
}

// Members are destroyed in reverse order, so the chart goes first, then the tree it was handed as
// a raw pointer, then the document the tree was parsed from. Keep them declared in this order.
struct Pie {
    Ref<XMLDocument> document;
    RefPtr<DML_21_2_chartSpace> tree;
    Ref<KelmoPieChart> chart = KelmoPieChart::Create(nullptr);

    explicit Pie(const std::string& part) : document(MustParse(String::CreateFromUTF8Lossy(part)->View(), false))
    {
        tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
        chart->SetChartSpace_(tree.get());
        chart->Set3D_(true);
        // Gives each category a known colour, so that fills can be told apart in the log. Category
        // 0 gets 0x405060FF, category 1 gets 0x405061FF and category 63 gets 0x40509FFF; from 64
        // on the colours repeat. The count must stay above the largest pie here, which has 1000
        // slices.
        for (uint32_t i = 0; i < 2000; ++i)
            chart->GetOrCreateDataCategory(i)->SetColor_(0x40506000 + (i % 64) * 0x100 + 0xFF);
    }
};

// One painted path of the log.
struct Path {
    std::vector<std::pair<double, double>> points;
    // Set when the log shows a closeSubPath. The tests tell the flat faces of slices (closed) from
    // rims and cut sides (open) by this flag alone.
    bool closed = false;
    std::string fill;
};

struct Drawing {
    std::string log;
    // The renderer's own layout text; Back reads from it the scale and offsets that were used to
    // fit the pie.
    std::string layout;
    std::vector<Path> painted;
    QuvRect plot;
};

// Splits on white space and keeps just the words that strtod consumes to the end; other words are
// dropped without an error. "3 abc 4.5" gives { 3, 4.5 }, and "4," is dropped because of its
// comma. Callers index the result directly, so the log must print its numbers separated by spaces.
std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end && *end == 0)
            out.push_back(v);
    }
    return out;
}

// Renders the chart once and then rebuilds the painted shapes from the text log, so the tests
// check what reached the canvas rather than the renderer's inner state. The frame starts at 0, 0
// and is set before drawing; the layout and plot area are read afterwards.
Drawing Draw(Pie& pie, double width = 600, double height = 400)
{
    UIChartHelper renderer;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    renderer.m_rectInner = { 0, 0, width, height };
    renderer.drawOther(pie.chart.get(), *canvas, 1);
    Drawing out;
    out.log = canvas->GetLogText();
    out.layout = renderer.LayoutText();
    out.plot = renderer.m_plotAreaRect;
    std::map<std::string, Path> paths;
    // The fill colour is canvas state: one setFillColorR line holds for all later fillPath lines
    // until the next one, so it is carried from line to line.
    std::string fill;
    std::istringstream in(out.log);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        const std::string head = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (head == "setFillColorR")
            fill = rest;
        else if (head == "fillPath") {
            // The path is copied as it stands at the moment of the fill, so points the log adds to
            // that name later do not change the entry already painted. The name runs up to the
            // first space and has to equal the first word of the path's own moveTo and lineTo
            // lines.
            Path path = paths[rest.substr(0, rest.find(' '))];
            path.fill = fill;
            out.painted.push_back(path);
        } else if (head.rfind("path", 0) == 0 && rest.rfind("moveTo ", 0) == 0) {
            // 7 is the length of "moveTo " (and of "lineTo " below), so what is left holds just
            // the coordinates.
            const std::vector<double> xy = Numbers(rest.substr(7));
            paths[head].points.push_back({ xy[0], xy[1] });
        } else if (head.rfind("path", 0) == 0 && rest.rfind("lineTo ", 0) == 0) {
            const std::vector<double> xy = Numbers(rest.substr(7));
            paths[head].points.push_back({ xy[0], xy[1] });
        } else if (head.rfind("path", 0) == 0 && rest == "closeSubPath")
            paths[head].closed = true;
    }
    return out;
}

// A canvas point taken back onto the disc's face at the height, through the
// camera of the chart's view and the fit the layout prints: (x, z).
struct Back {
    UIChartHelper::Camera camera;
    double scale = 0, ox = 0, oy = 0;

    Back(const Pie& pie, const Drawing& drawing, bool rightAngle = false)
    {
        // PieView packs three numbers into a vector: x is the horizontal angle, y the vertical
        // angle and z the perspective. GetModelView takes the perspective first and the angles
        // last. Right-angle axes are not part of the view, so a caller whose chart has them must
        // say so.
        const Vector3 view = UIChartHelper::PieView(pie.chart.get());
        camera = UIChartHelper::GetModelView({ 0.5f, 0.5f, 0.5f }, view.z, rightAngle, view.x, view.y);
        const size_t at = drawing.layout.find("fit ");
        // An EXPECT does not stop the constructor, hence the return below before fit is indexed.
        // The scale then stays 0, and operator() divides by it, so the positions taken back do not
        // match the expected ones either.
        EXPECT_NE(at, std::string::npos) << drawing.layout;
        if (at == std::string::npos)
            return;
        const std::vector<double> fit = Numbers(drawing.layout.substr(at + 4));
        scale = fit[0];
        ox = fit[1];
        oy = fit[2];
    }
    std::pair<double, double> operator()(std::pair<double, double> p, double height) const
    {
        // Undoes the fit first: canvas = offset + scale * screen, so screen = (canvas - offset) /
        // scale. What remains is the camera's own projection.
        const double u = (p.first - ox) / scale, v = (p.second - oy) / scale;
        const Vector3& o = camera.origin;
        const Vector3& x = camera.x;
        const Vector3& y = camera.y;
        const Vector3& n = camera.normal;
        const Vector3& e = camera.eye;
        // The screen point in the plane: u along x, the rest along the
        // plane's direction square to x (the y axis may slant).
        const double z[3] = { n.y * x.z - n.z * x.y, n.z * x.x - n.x * x.z, n.x * x.y - n.y * x.x };
        // z is the cross product of the normal and x, so it lies in the screen plane. xy and zy
        // say how much of the y axis runs along x and along z; with square axes xy is 0.
        const double xy = x.x * y.x + x.y * y.y + x.z * y.z, zy = z[0] * y.x + z[1] * y.y + z[2] * y.z;
        // A point u * x + b * z of the plane has the y coordinate u * xy + b * zy. Setting that
        // equal to v and solving for b gives this line, which holds for slanted axes too.
        const double b = (v - u * xy) / zy;
        const double on[3] = { o.x + u * x.x + b * z[0], o.y + u * x.y + b * z[1], o.z + u * x.z + b * z[2] };
        // Follows the ray from the eye through the screen point to the level plane at the height.
        // With the eye at y = 2, the screen point at 0.5 and a height of 0.575, t is -1.425 / -1.5
        // = 0.95. A ray that runs level has no such crossing, so this needs a tilted view.
        const double t = (height - e.y) / (on[1] - e.y);
        return { e.x + t * (on[0] - e.x), e.z + t * (on[2] - e.z) };
    }
};

// Keeps the painting order, which follows the eye and need not be the order of the slices.
std::vector<Path> Caps(const Drawing& drawing)
{
    std::vector<Path> caps;
    for (const Path& path : drawing.painted)
        if (path.closed)
            caps.push_back(path);
    return caps;
}

double Wrapped(double a)
{
    // fmod keeps the sign of its first argument, so the inner call can give anything between minus
    // and plus one turn. Adding a turn and taking fmod again brings it to 0 up to, but not
    // including, 2 pi: -pi / 2 becomes 1.5 pi.
    return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi);
}

TEST(ChartPies3D, CameraLooksAtItsTargetFromTheViewAngles)
{
    struct Case {
        const char* name;
        float perspective;
        bool rightAngle;
        float h, v;
        // The expected length from the camera's plane point to the eye. The right-angle case
        // passes a perspective of 0.3 and still expects 100, and 1.2 and 1e9 both expect 0.1, so
        // the distance stops shrinking there and the eye never reaches the target.
        double distance;
    };
    const Case cases[] = {
        { "no perspective looks from far away", 0, false, float(2 * kDegree), float(195 * kDegree), 100 },
        { "a view perspective of 30 is 3.1 away", 0.15f, false, float(2 * kDegree), float(210 * kDegree), 3.1 },
        { "right-angle axes look from far away", 0.3f, true, float(20 * kDegree), float(15 * kDegree), 100 },
        { "the strongest perspective keeps the eye outside the box", 1.2f, false, 0, float(200 * kDegree), 0.1 },
        { "a perspective past any schema", 1e9f, false, 1, 2, 0.1 },
        { "a negative perspective", -5, false, 1, 2, 9.1 },
    };
    for (const Case& c : cases) {
        const UIChartHelper::Camera camera
            = UIChartHelper::GetModelView({ 0.5f, 0.5f, 0.5f }, c.perspective, c.rightAngle, c.h, c.v);
        auto dot = [](const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        EXPECT_NEAR(dot(camera.x, camera.x), 1, 1e-5) << c.name;
        EXPECT_NEAR(dot(camera.y, camera.y), 1, 1e-5) << c.name;
        EXPECT_NEAR(dot(camera.normal, camera.x), 0, 1e-5) << c.name;
        const Vector3 out
            = { camera.eye.x - camera.plane.x, camera.eye.y - camera.plane.y, camera.eye.z - camera.plane.z };
        EXPECT_NEAR(std::sqrt(dot(out, out)), c.distance, 1e-3) << c.name;
        // Square screen axes (right-angle axes slant the vertical one to
        // keep upright lines upright), the target in the middle; every
        // corner of the box somewhere on the screen.
        if (!c.rightAngle) {
            EXPECT_NEAR(dot(camera.x, camera.y), 0, 1e-5) << c.name;
            // Screen coordinates are not centred on zero: the target (0.5, 0.5, 0.5) lands at
            // (0.5, 0.5).
            const Vector2 middle = UIChartHelper::p3Dto2D({ 0.5f, 0.5f, 0.5f }, camera);
            EXPECT_NEAR(middle.x, 0.5, 1e-5) << c.name;
            EXPECT_NEAR(middle.y, 0.5, 1e-5) << c.name;
        }
        // The three low bits of the counter are the corner's x, y and z, so corner 5 is (1, 0, 1).
        for (int corner = 0; corner < 8; ++corner) {
            const Vector2 p = UIChartHelper::p3Dto2D(
                { float(corner & 1), float((corner >> 1) & 1), float((corner >> 2) & 1) }, camera);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name << " corner " << corner;
        }
    }
    // The eye itself has no place on the screen.
    const UIChartHelper::Camera camera = UIChartHelper::GetModelView({ 0.5f, 0.5f, 0.5f }, 0.15f, false, 0, 0);
    EXPECT_TRUE(std::isnan(UIChartHelper::p3Dto2D(camera.eye, camera).x));
}

TEST(ChartPies3D, ViewAnglesFromTheThreeDView)
{
    struct Case {
        const char* name;
        std::string view3D;
        // h and v are in degrees. The expected values follow h = 2 - rotY, v = 180 + rotX and
        // perspective / 200: rotX 30, rotY 20 and perspective 60 give -18, 210 and 0.3.
        // Out-of-range input is clamped first, rotX to -90..90, rotY to 0..360 and perspective to
        // at most 240, which gives 270, -358 and 1.2. Without a rotX, 15 is used.
        double h, v, perspective;
    };
    const Case cases[] = {
        { "no view: tilted 15 degrees", "", 2, 195, 0 },
        { "a view without an X rotation", "<c:view3D><c:perspective val=\"0\"/></c:view3D>", 2, 195, 0 },
        { "rotations and perspective",
            "<c:view3D><c:rotX val=\"30\"/><c:rotY val=\"20\"/><c:perspective val=\"60\"/></c:view3D>", -18, 210, 0.3 },
        { "an edge-on view asked for", "<c:view3D><c:rotX val=\"0\"/></c:view3D>", 2, 180, 0 },
        { "past the schema's ranges",
            "<c:view3D><c:rotX val=\"1000000000\"/><c:rotY val=\"1000000000\"/>"
            "<c:perspective val=\"4294967295\"/></c:view3D>",
            -358, 270, 1.2 },
        { "below the schema's ranges", "<c:view3D><c:rotX val=\"-1000000000\"/><c:rotY val=\"-5\"/></c:view3D>", 2, 90,
            0 },
    };
    for (const Case& c : cases) {
        Pie pie(PiePart({ "1" }, c.view3D));
        const Vector3 view = UIChartHelper::PieView(pie.chart.get());
        EXPECT_NEAR(view.x, c.h * kDegree, 1e-6) << c.name;
        EXPECT_NEAR(view.y, c.v * kDegree, 1e-6) << c.name;
        EXPECT_NEAR(view.z, c.perspective, 1e-6) << c.name;
    }
}

TEST(ChartPies3D, SliceTopsSweepTheirSharesFromTheTop)
{
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::string view3D, series;
        // Expected angles in radians, in slice order, for the slices that get a top. The case with
        // "x" expects just two half turns: neither the 0, the "x" nor the 4 after it takes a share
        // of the circle.
        std::vector<double> sweeps;
        // How far a slice's centre leaves the disc's centre, in box units. The radius is 0.5, so
        // an explosion of 25 percent gives 0.125.
        double push;
        bool rightAngle = false;
    };
    const std::string tilted = "<c:view3D><c:rotX val=\"30\"/><c:perspective val=\"30\"/></c:view3D>";
    const Case cases[] = {
        { "1, 1 and 2", { "1", "1", "2" }, tilted, "", { kPi / 2, kPi / 2, kPi }, 0 },
        { "flat on, far away", { "3", "1" }, "<c:view3D><c:rotX val=\"60\"/></c:view3D>", "", { 1.5 * kPi, kPi / 2 },
            0 },
        { "a 3-degree slice keeps its top", { "1", "119" }, tilted, "", { 3 * kDegree, 357 * kDegree }, 0 },
        { "a whole disc", { "5" }, tilted, "", { 2 * kPi }, 0 },
        { "zeros and a missing value", { "0", "1", "1", "x", "4" }, tilted, "", { kPi, kPi }, 0 },
        { "pushed out a quarter of the radius", { "1", "1", "2" }, tilted, "<c:explosion val=\"25\"/>",
            { kPi / 2, kPi / 2, kPi }, 0.125 },
        { "right-angle axes", { "1", "2" }, "<c:view3D><c:rotX val=\"20\"/><c:rAngAx val=\"1\"/></c:view3D>", "",
            { 2 * kPi / 3, 4 * kPi / 3 }, 0, true },
    };
    for (const Case& c : cases) {
        Pie pie(PiePart(c.values, c.view3D, c.series));
        const Drawing drawing = Draw(pie);
        const Back back(pie, drawing, c.rightAngle);
        const std::vector<Path> caps = Caps(drawing);
        // Fatal, because the matching below picks one found top for each expected sweep and would
        // index an empty list if nothing had been painted.
        ASSERT_EQ(caps.size(), c.sweeps.size()) << c.name << "\n" << drawing.log;
        // Painted as the eye sees them: matched to the slices by where each
        // starts, the first at 12 o'clock.
        std::vector<std::pair<double, double>> found;
        for (const Path& cap : caps) {
            ASSERT_GE(cap.points.size(), 3u) << c.name;
            // A top's first point is the centre of its slice and the rest run along the arc. 0.575
            // is the height of the disc's upper face; taken back at another height, the points
            // would miss the radius of 0.5.
            const auto centre = back(cap.points[0], 0.575);
            std::vector<double> angles;
            for (size_t k = 1; k < cap.points.size(); ++k) {
                const auto p = back(cap.points[k], 0.575);
                EXPECT_NEAR(std::hypot(p.first - centre.first, p.second - centre.second), 0.5, 1e-4) << c.name;
                angles.push_back(std::atan2(p.second - centre.second, p.first - centre.first));
            }
            // Adding up the wrapped steps gets past the jump of atan2 from pi to -pi, and it gives
            // a whole disc 2 pi where last minus first would give 0. A step backwards would count
            // as nearly a full turn and fail the check.
            double sweep = 0;
            for (size_t k = 1; k < angles.size(); ++k)
                sweep += Wrapped(angles[k] - angles[k - 1]);
            found.push_back({ Wrapped(angles[0]), sweep });
            // The centre of a pushed-out slice moves along its middle.
            const double middle = angles[0] + sweep / 2;
            EXPECT_NEAR(centre.first, 0.5 + c.push * std::cos(middle), 1e-4) << c.name;
            EXPECT_NEAR(centre.second, 0.5 + c.push * std::sin(middle), 1e-4) << c.name;
        }
        // 12 o'clock is 1.5 pi because the sine is -1 there, the smallest z on the disc. Growing
        // angles lead towards larger x, which is clockwise.
        double start = 1.5 * kPi;
        for (size_t n = 0; n < c.sweeps.size(); ++n) {
            size_t best = 0;
            // remainder gives the signed distance to the nearest whole turn, so a start found just
            // below 2 pi still matches one expected at 0. For the same reason start may grow past
            // 2 pi without being wrapped.
            for (size_t k = 1; k < found.size(); ++k)
                if (std::fabs(std::remainder(found[k].first - start, 2 * kPi))
                    < std::fabs(std::remainder(found[best].first - start, 2 * kPi)))
                    best = k;
            EXPECT_NEAR(std::remainder(found[best].first - start, 2 * kPi), 0, 1e-4) << c.name << " slice " << n;
            EXPECT_NEAR(found[best].second, c.sweeps[n], 1e-4) << c.name << " slice " << n;
            start += c.sweeps[n];
        }
    }
}

TEST(ChartPies3D, FittedIntoThePlotAreaTopsPaintedLastAndShaded)
{
    Pie pie(PiePart({ "1", "1", "2" }, "<c:view3D><c:rotX val=\"30\"/><c:perspective val=\"30\"/></c:view3D>"));
    const Drawing drawing = Draw(pie, 600, 400);
    const QuvRect& r = drawing.plot;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    bool capsBegun = false;
    std::map<std::string, int> capColors;
    std::map<std::string, int> otherColors;
    for (const Path& path : drawing.painted) {
        for (const auto& [x, y] : path.points) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        // Nothing of the disc stands above its top.
        if (path.closed)
            capsBegun = true;
        EXPECT_TRUE(path.closed || !capsBegun) << "a side painted after a top";
        (path.closed ? capColors : otherColors)[path.fill]++;
    }
    EXPECT_GE(minX, r.x - 1e-3);
    EXPECT_LE(maxX, r.x + r.width + 1e-3);
    EXPECT_GE(minY, r.y - 1e-3);
    EXPECT_LE(maxY, r.y + r.height + 1e-3);
    // One scale across and down: the wider extent fills its side, centred.
    const bool across = (maxX - minX) / r.width > (maxY - minY) / r.height;
    EXPECT_NEAR(across ? maxX - minX : maxY - minY, across ? r.width : r.height, 1e-2);
    EXPECT_NEAR((minX + maxX) / 2, r.x + r.width / 2, 1e-2);
    EXPECT_NEAR((minY + maxY) / 2, r.y + r.height / 2, 1e-2);
    // Three tops in three colours of one shade; the rims and sides turned
    // to the eye are shaded face by face, none as the tops.
    EXPECT_EQ(capColors.size(), 3u);
    // The slices have three base colours, so more than three fills among the open faces shows that
    // the shade changes from face to face and not just from slice to slice.
    EXPECT_GT(otherColors.size(), 3u);
    for (const auto& [color, count] : capColors)
        EXPECT_EQ(otherColors.count(color), 0u) << color;
    // Faces turned away are not painted: no bottom, and of the rim only the
    // front half (the 130 bands a turn, less one a slice).
    size_t rims = 0;
    // Counts all open faces, the cut sides of slices as well as the rim bands. Half of the 130
    // bands is about 65, so the limits of 50 and 100 leave room for those sides and for the view's
    // perspective.
    for (const Path& path : drawing.painted)
        rims += path.closed ? 0 : 1;
    EXPECT_LT(rims, 100u);
    EXPECT_GT(rims, 50u);
}

TEST(ChartPies3D, SeenFromBelowTheBottomsAreTheFaces)
{
    Pie pie(PiePart({ "1", "3" }, "<c:view3D><c:rotX val=\"-40\"/></c:view3D>"));
    const Drawing drawing = Draw(pie);
    const Back back(pie, drawing);
    const std::vector<Path> caps = Caps(drawing);
    ASSERT_EQ(caps.size(), 2u) << drawing.log;
    for (const Path& cap : caps) {
        // 0.425 is the height of the lower face, 0.15 below the top at 0.575. Had the tops been
        // painted instead, taking them back at this height would move their centres away from 0.5.
        const auto centre = back(cap.points[0], 0.425);
        EXPECT_NEAR(centre.first, 0.5, 1e-4);
        EXPECT_NEAR(centre.second, 0.5, 1e-4);
        const auto rim = back(cap.points[1], 0.425);
        EXPECT_NEAR(std::hypot(rim.first - 0.5, rim.second - 0.5), 0.5, 1e-4);
    }
}

TEST(ChartPies3D, LabelsStandOnTheirSlicesTops)
{
    const std::string labels = "<c:dLbls><c:dLblPos val=\"ctr\"/><c:showVal val=\"1\"/></c:dLbls>";
    Pie pie(PiePart({ "1", "3" }, "<c:view3D><c:rotX val=\"30\"/></c:view3D>", "", labels));
    const Drawing drawing = Draw(pie);
    const Back back(pie, drawing);
    // Each label's box centred on the point half way out along its slice's
    // middle: 1 at 45 degrees past 12 o'clock, 3 opposite.
    std::map<std::string, std::pair<double, double>> size;
    std::istringstream in(drawing.log);
    int seen = 0;
    for (std::string line; std::getline(in, line);) {
        // 18 is the length of the matched prefix with its opening quote, and 17 that of the
        // drawTextAtPoint prefix below. The text ends at the next quote, so a label that itself
        // holds a quote would be cut short. Width and height follow the "->".
        if (line.rfind("textSizeWithFont \"", 0) == 0) {
            const size_t close = line.find('"', 18);
            const std::vector<double> wh = Numbers(line.substr(line.find("->") + 2));
            size[line.substr(18, close - 18)] = { wh[0], wh[1] };
        }
        if (line.rfind("drawTextAtPoint \"", 0) != 0)
            continue;
        const size_t close = line.find('"', 17);
        const std::string text = line.substr(17, close - 17);
        const std::vector<double> xy = Numbers(line.substr(close + 1));
        ASSERT_TRUE(size.count(text)) << text;
        // The logged point is the box's corner, so half the measured size is added to reach its
        // middle before it is taken back to the disc. The size must have been logged before the
        // text is drawn.
        const auto at = back({ xy[0] + size[text].first / 2, xy[1] + size[text].second / 2 }, 0.575);
        // Of 4 in all, the 1 covers 90 degrees and has its middle 45 degrees past 12 o'clock. The
        // 3 covers the other 270, with its middle at 90 + 135 = 225 degrees.
        const double middle = text == "1" ? 1.5 * kPi + kPi / 4 : 1.5 * kPi + kPi / 2 + 0.75 * kPi;
        EXPECT_NEAR(at.first, 0.5 + 0.25 * std::cos(middle), 1e-3) << text;
        EXPECT_NEAR(at.second, 0.5 + 0.25 * std::sin(middle), 1e-3) << text;
        ++seen;
    }
    // Without this count the test would pass when no label is drawn at all, since the checks run
    // inside the loop.
    EXPECT_EQ(seen, 2) << drawing.log;
}

// The box of every line of text drawn, from the sizes the log measured.
std::vector<std::pair<std::string, QuvRect>> TextBoxes(const std::string& log)
{
    std::map<std::string, std::pair<double, double>> size;
    std::vector<std::pair<std::string, QuvRect>> boxes;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("textSizeWithFont \"", 0) == 0) {
            const size_t close = line.find('"', 18);
            const std::vector<double> wh = Numbers(line.substr(line.find("->") + 2));
            size[line.substr(18, close - 18)] = { wh[0], wh[1] };
        }
        if (line.rfind("drawTextAtPoint \"", 0) != 0)
            continue;
        const size_t close = line.find('"', 17);
        const std::string text = line.substr(17, close - 17);
        const std::vector<double> xy = Numbers(line.substr(close + 1));
        // A text that was never measured gets a box of zero size here, because the map adds an
        // empty entry for it. Sizes are kept by text, so equal lines share the latest measurement.
        boxes.push_back({ text, { xy[0], xy[1], size[text].first, size[text].second } });
    }
    return boxes;
}

// Labels too wide for their slices stand outside the drawn pie, wrapped to
// a fifth of the frame, each whole inside the frame; a label the file
// places at the frame's edge is moved back inside it.
TEST(ChartPies3D, LabelsOutsideStayOffThePieAndInsideTheFrame)
{
    std::string names;
    const char* words[] = { "Finance - Investment Banking", "Consulting", "Finance - Investment Management/ Research",
        "Marketing", "Finance - Company Finance (Analysis/ Treasury)" };
    for (int i = 0; i < 5; ++i)
        names += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + words[i] + "</c:v></c:pt>";
    const std::string categories
        = "<c:cat><c:strRef><c:strCache><c:ptCount val=\"5\"/>" + names + "</c:strCache></c:strRef></c:cat>";
    struct Case {
        const char* name;
        std::string labels;
        bool offThePie;
    };
    // Aims the first label at x = 970 and y = 396 of the 1000 by 400 frame, where its text cannot
    // fit, so it has to be moved. It names idx 0 alone; the other four labels keep the default
    // placing.
    const std::string manual = "<c:dLbl><c:idx val=\"0\"/><c:layout><c:manualLayout><c:xMode val=\"edge\"/>"
                               "<c:yMode val=\"edge\"/><c:x val=\"0.97\"/><c:y val=\"0.99\"/></c:manualLayout>"
                               "</c:layout><c:showCatName val=\"1\"/></c:dLbl>";
    for (const Case& c : { Case { "outside", "<c:dLblPos val=\"outEnd\"/>", true }, Case { "best fit", "", false },
             Case { "placed by hand", manual, false } }) {
        SCOPED_TRACE(c.name);
        const std::string labels = "<c:dLbls>" + c.labels + "<c:showCatName val=\"1\"/></c:dLbls>";
        // The category names travel in the series argument, which puts them ahead of the labels
        // and the values in the part.
        Pie pie(
            PiePart({ "22", "16", "12", "10", "9" }, "<c:view3D><c:rotX val=\"30\"/></c:view3D>", categories, labels));
        // A frame wider than the pie, with room beside it.
        const Drawing drawing = Draw(pie, 1000, 400);
        // The drawn pie's box, and the ellipse within it.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const Path& path : drawing.painted) {
            for (const auto& [x, y] : path.points) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        // Fails at once when nothing was painted. It also keeps rx, a divisor below, from being 0.
        ASSERT_LT(x0, x1);
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
        const auto boxes = TextBoxes(drawing.log);
        size_t lines = 0;
        for (const auto& [text, box] : boxes) {
            if (text.empty())
                continue;
            ++lines;
            EXPECT_GE(box.x, -0.01) << text;
            EXPECT_GE(box.y, -0.01) << text;
            EXPECT_LE(box.x + box.width, 1000.01) << text;
            EXPECT_LE(box.y + box.height, 400.01) << text;
            // No wider than a fifth of the frame unless one word is.
            if (text.find(' ') != std::string::npos) {
                // A fifth of the 1000 wide frame is 200. A line without a space is a single word
                // that cannot be wrapped, so it may be wider.
                EXPECT_LE(box.width, 200.01) << text;
            }
            if (!c.offThePie)
                continue;
            // Tests nine points of each box: its corners, the middles of its edges and its centre.
            // A point lies outside the ellipse when its offsets, divided by the half axes, have
            // squares that add up to more than 1.
            for (double u : { 0.0, 0.5, 1.0 }) {
                for (double v : { 0.0, 0.5, 1.0 }) {
                    const double dx = (box.x + u * box.width - cx) / rx, dy = (box.y + v * box.height - cy) / ry;
                    EXPECT_GT(dx * dx + dy * dy, 1) << text << " at " << box.x << "," << box.y;
                }
            }
        }
        // Every name drawn, over more lines than the five labels.
        EXPECT_GT(lines, 5u) << drawing.log;
    }
}

TEST(ChartPies3D, ManySlicesAndHostileNumbersStayBounded)
{
    // A thousand slices: each keeps a top; the faces stay few.
    std::vector<std::string> many(1000, "1");
    Pie crowd(PiePart(many));
    const Drawing drawn = Draw(crowd);
    // Each slice is 0.36 degrees wide here, so this shows that narrow slices are not dropped. The
    // limit below allows fewer than six painted faces a slice on average.
    EXPECT_EQ(Caps(drawn).size(), 1000u);
    EXPECT_LT(drawn.painted.size(), 6000u);
    // Values past single precision, a huge explosion and perspective: every
    // painted point is a number inside the plot area.
    Pie hostile(PiePart({ "1e308", "1", "-0", "nan", "inf" },
        "<c:view3D><c:rotX val=\"-1000000000\"/><c:perspective val=\"240\"/></c:view3D>",
        "<c:explosion val=\"4294967295\"/>"));
    const Drawing drawing = Draw(hostile);
    for (const Path& path : drawing.painted)
        for (const auto& [x, y] : path.points) {
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
            EXPECT_GE(x, drawing.plot.x - 1e-3);
            EXPECT_LE(x, drawing.plot.x + drawing.plot.width + 1e-3);
        }
    // Edge on, nothing has an extent down the screen to fit: the disc is
    // a band, drawn or not, but never a number past the frame.
    Pie edge(PiePart({ "1", "2" }, "<c:view3D><c:rotX val=\"0\"/></c:view3D>"));
    // The loop reads a member of the temporary Drawing, which keeps the whole temporary alive
    // until the loop ends. A function returning a reference into it would not. An empty list
    // passes as well.
    for (const Path& path : Draw(edge).painted)
        for (const auto& [x, y] : path.points)
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::fabs(y) < 1e6);
}

} // namespace chartpie3d
} // namespace kelmo
