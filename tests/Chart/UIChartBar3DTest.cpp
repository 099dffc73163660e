// 3-D bar charts drawn from hand-made chart parts on the recording canvas:
// the camera's view and fit, the solids of each bar shape, the cuts that
// order a tall bar against its neighbours, culling, the painting order of
// walls, bars and front, and file-given numbers that must not steer them.

#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/UILogic/UIChartHelper.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace chartbar3d {

using xmltest::MustParse;

std::string Series(int idx, const std::vector<std::string>& values, const std::string& extra = "")
{
    std::string pts;
    for (size_t i = 0; i < values.size(); ++i)
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/>" + extra
        + "<c:val><c:numRef><c:numCache><c:ptCount val=\"" + std::to_string(values.size()) + "\"/>" + pts
        + "</c:numCache></c:numRef></c:val></c:ser>";
}

// A plot area of one bar element (3-D or not) and its two axes.
std::string Part(const std::string& series, const std::string& view3D = "", const std::string& options = "",
    const char* element = "bar3DChart")
{
    return std::string("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                       "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>")
        + view3D + "<c:plotArea><c:" + element + "><c:barDir val=\"col\"/>" + options + series
        + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:" + element
        + "><c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
          "<c:axPos val=\"l\"/><c:majorGridlines/></c:valAx></c:plotArea></c:chart></c:chartSpace>";
}

struct Chart {
    Ref<XMLDocument> document;
    RefPtr<DML_21_2_chartSpace> tree;
    Ref<KelmoBarChart> chart = KelmoBarChart::Create(nullptr);

    explicit Chart(const std::string& part, bool threeD = true)
        : document(MustParse(String::CreateFromUTF8Lossy(part)->View()))
    {
        tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
        chart->SetChartSpace_(tree.get());
        chart->Set3D_(threeD);
        const uint32_t colors[] = { 0x4472C4FF, 0xED7D31FF, 0xA5A5A5FF };
        for (uint32_t i = 0; i < 3; ++i)
            chart->GetOrCreateDataSeries(i)->SetColor_(colors[i]);
    }
};

struct Path {
    std::vector<std::pair<double, double>> points;
    bool closed = false;
    std::string fill, stroke;
    bool filled = false;
};

struct Drawing {
    std::string log, layout;
    // Filled faces and stroked lines in painting order.
    std::vector<Path> painted;
    QuvRect plot;
};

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

Drawing Draw(Chart& chart, double width = 800, double height = 500)
{
    UIChartHelper renderer;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    renderer.m_rectInner = { 0, 0, width, height };
    renderer.drawOther(chart.chart.get(), *canvas, 1);
    Drawing out;
    out.log = canvas->GetLogText();
    out.layout = renderer.LayoutText();
    out.plot = renderer.m_plotAreaRect;
    std::map<std::string, Path> paths;
    std::string fill, stroke;
    std::istringstream in(out.log);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        const std::string head = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        const std::string name = rest.substr(0, rest.find(' '));
        if (head == "setFillColorR")
            fill = rest;
        else if (head == "setStrokeColorR")
            stroke = rest;
        else if (head == "fillPath") {
            Path path = paths[name];
            path.fill = fill;
            path.filled = true;
            out.painted.push_back(path);
        } else if (head == "strokePath" && paths[name].points.size() == 2) {
            Path path = paths[name];
            path.stroke = stroke;
            out.painted.push_back(path);
        } else if (head.rfind("path", 0) == 0 && (rest.rfind("moveTo ", 0) == 0 || rest.rfind("lineTo ", 0) == 0)) {
            const std::vector<double> xy = Numbers(rest.substr(7));
            paths[head].points.push_back({ xy[0], xy[1] });
        } else if (head.rfind("path", 0) == 0 && rest == "closeSubPath")
            paths[head].closed = true;
    }
    return out;
}

double Area(const Path& path)
{
    double twice = 0;
    for (size_t i = 0; i < path.points.size(); ++i) {
        const auto& [x0, y0] = path.points[i];
        const auto& [x1, y1] = path.points[(i + 1) % path.points.size()];
        twice += x0 * y1 - x1 * y0;
    }
    return std::fabs(twice) / 2;
}

// The faces of one solid point into it: the painter culls by them.
void ExpectInward(const std::vector<UIChartHelper::Polygon3D>& faces, const std::string& what)
{
    Vector3 middle;
    for (const auto& face : faces) {
        middle.x += face.centroid.x / float(faces.size());
        middle.y += face.centroid.y / float(faces.size());
        middle.z += face.centroid.z / float(faces.size());
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        const Vector3& n = faces[i].normal;
        const Vector3& c = faces[i].centroid;
        const float inward = n.x * (middle.x - c.x) + n.y * (middle.y - c.y) + n.z * (middle.z - c.z);
        EXPECT_GT(inward, 0) << what << " face " << i;
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-4) << what << " face " << i;
    }
}

TEST(ChartBars3D, EachShapesFacesAndTheirCuts)
{
    struct Case {
        int32_t shape;
        bool horizontal, frustum;
        std::vector<float> cuts;
        size_t faces;
    };
    // A box of k cuts has 4 faces a piece and its two ends; a cylinder 90, a
    // cone 60 and a pyramid 8 (30 or 4 sides and base wedges); the two
    // shapes without a geometry none.
    const Case cases[] = {
        { 0, false, false, {}, 6 },
        { 0, false, false, { 0.6f, 0.4f }, 14 },
        { 0, true, false, { 0.6f, 0.4f }, 14 },
        // Cuts outside the bar are not cuts.
        { 0, false, false, { 0.95f, 0.1f }, 6 },
        { 3, false, false, {}, 90 },
        { 3, true, false, {}, 90 },
        { 1, false, false, {}, 60 },
        { 4, false, false, {}, 8 },
        { 4, true, false, {}, 8 },
        { 1, false, true, {}, 60 },
        { 2, false, false, {}, 0 },
        { 5, false, false, {}, 0 },
    };
    for (const Case& c : cases) {
        UIChartHelper::BarSolid bar;
        bar.a0 = 0.2f;
        bar.a1 = 0.3f;
        bar.p = 0.9f;
        bar.q = 0.2f;
        bar.z0 = -0.05f;
        bar.z1 = 0.05f;
        bar.shape = c.shape;
        bar.horizontal = c.horizontal;
        bar.frustum = c.frustum;
        bar.baseRadius = 1;
        bar.endRadius = 0.5f;
        bar.cuts = c.cuts;
        std::vector<UIChartHelper::Polygon3D> faces;
        UIChartHelper::ConstructBar(faces, bar);
        const std::string what = "shape " + std::to_string(c.shape) + (c.horizontal ? " across" : "");
        ASSERT_EQ(faces.size(), c.faces) << what;
        if (!faces.empty())
            ExpectInward(faces, what);
        if (c.shape == 0 && c.cuts.size() == 2 && c.cuts[0] == 0.6f) {
            // Three pieces, each front from one cut to the next.
            std::vector<std::pair<float, float>> fronts;
            for (const auto& face : faces) {
                const bool front = face.p[0].z == bar.z0 && face.p[2].z == bar.z0;
                if (front)
                    fronts.push_back(c.horizontal ? std::pair { 1 - face.p[0].x, 1 - face.p[1].x }
                                                  : std::pair { face.p[0].y, face.p[1].y });
            }
            const std::vector<std::pair<float, float>> want = { { 0.9f, 0.6f }, { 0.6f, 0.4f }, { 0.4f, 0.2f } };
            ASSERT_EQ(fronts.size(), want.size()) << what;
            for (size_t k = 0; k < want.size(); ++k) {
                EXPECT_NEAR(fronts[k].first, want[k].first, 1e-6) << what << " piece " << k;
                EXPECT_NEAR(fronts[k].second, want[k].second, 1e-6) << what << " piece " << k;
            }
        }
        if (c.shape == 4 && !c.horizontal) {
            // A pyramid's base corners lie on the circle at 45, 135, 225 and
            // 315 degrees, about the bar's middle.
            for (size_t k = 0; k < faces.size(); k += 2) {
                const Vector3& corner = faces[k].p[0];
                EXPECT_NEAR(std::fabs(corner.x - 0.25f), 0.05f * std::sqrt(0.5f), 1e-6) << k;
                EXPECT_NEAR(std::fabs(corner.z), 0.05f * std::sqrt(0.5f), 1e-6) << k;
                EXPECT_FLOAT_EQ(corner.y, 0.9f);
                EXPECT_FLOAT_EQ(faces[k].p[1].y, 0.2f) << "apex";
            }
        }
        if (c.frustum) {
            // Narrowing from the whole radius at its base to half at its end.
            EXPECT_NEAR(std::hypot(faces[0].p[0].x - 0.25f, faces[0].p[0].z), 0.05, 1e-6);
            EXPECT_NEAR(std::hypot(faces[0].p[1].x - 0.25f, faces[0].p[1].z), 0.025, 1e-6);
        }
    }
}

TEST(ChartBars3D, ViewAnglesAndFit)
{
    // Rotations left unsaid are 20 round and 15 down; the schema's ranges
    // hold the rest.
    struct Case {
        std::string view;
        float h, v, perspective;
    };
    const Case cases[] = {
        { "", 20, 15, 0 },
        { "<c:view3D><c:rAngAx val=\"1\"/></c:view3D>", 20, 15, 0 },
        { "<c:view3D><c:rotX val=\"0\"/><c:rotY val=\"0\"/></c:view3D>", 0, 0, 0 },
        { "<c:view3D><c:rotX val=\"1000000000\"/><c:rotY val=\"-1000000000\"/><c:perspective val=\"4294967295\"/>"
          "</c:view3D>",
            0, 90, 1.2f },
        { "<c:view3D><c:rotX val=\"-30\"/><c:rotY val=\"300\"/><c:perspective val=\"30\"/></c:view3D>", 300, -30,
            0.15f },
    };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, { "1" }), c.view));
        const Vector3 view = UIChartHelper::BarView(chart.chart.get());
        EXPECT_NEAR(view.x, c.h * 3.14159265358979 / 180, 1e-6) << c.view;
        EXPECT_NEAR(view.y, c.v * 3.14159265358979 / 180, 1e-6) << c.view;
        EXPECT_FLOAT_EQ(view.z, c.perspective) << c.view;
    }
    // Seen square on from far away, the box's front fills the unit square
    // and its back stands a little inside it.
    const UIChartHelper::Camera front = UIChartHelper::GetModelView({ 0, 0, 0 }, 0, false, 0, 0);
    const QuvRect box = UIChartHelper::Get2DBoundingBox({ 0, 0, -0.1f }, { 1, 1, 0.2f }, front);
    auto fitted = [&](const Vector3& p) {
        const Vector2 at = UIChartHelper::p3Dto2D(p, front);
        return std::pair<double, double> { box.width * (box.x + at.x), box.height * (box.y + at.y) };
    };
    EXPECT_NEAR(fitted({ 0, 0, -0.1f }).first, 0, 1e-6);
    EXPECT_NEAR(fitted({ 0, 0, -0.1f }).second, 0, 1e-6);
    EXPECT_NEAR(fitted({ 1, 1, -0.1f }).first, 1, 1e-6);
    EXPECT_NEAR(fitted({ 1, 1, -0.1f }).second, 1, 1e-6);
    EXPECT_LT(fitted({ 1, 0, 0.1f }).first, 1 - 1e-4);
    EXPECT_LT(fitted({ 1, 1, 0.1f }).second, 1 - 1e-4);
    // Right-angle axes at 20 and 15: the front stays square to the screen,
    // the depth runs up and to the right.
    const UIChartHelper::Camera slant = UIChartHelper::GetModelView(
        { 0, 0, 0 }, 0, true, float(20 * 3.14159265358979 / 180), float(15 * 3.14159265358979 / 180));
    const Vector2 a = UIChartHelper::p3Dto2D({ 0, 0, -0.1f }, slant),
                  b = UIChartHelper::p3Dto2D({ 1, 0, -0.1f }, slant),
                  c = UIChartHelper::p3Dto2D({ 0, 1, -0.1f }, slant), d = UIChartHelper::p3Dto2D({ 0, 0, 0.1f }, slant);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.x, c.x, 1e-4);
    EXPECT_GT(d.x, a.x);
    EXPECT_LT(d.y, a.y);
}

TEST(ChartBars3D, SeenSquareOnTheFrontsAreTheFlatBarsCutWhereOthersEnd)
{
    // 1, 2 and 3 in one series: the bar of 3 in three pieces (0 to 1, 1 to
    // 2, 2 to 3), the bar of 1 in one; their fronts are where the flat
    // chart draws its bars.
    const std::string series = Series(0, { "1", "2", "3" });
    Chart solid(Part(series, "<c:view3D><c:rotX val=\"0\"/><c:rotY val=\"0\"/></c:view3D>"));
    Chart flat(Part(series, "", "<c:gapWidth val=\"150\"/>", "barChart"), false);
    const Drawing drawing = Draw(solid), plain = Draw(flat);
    ASSERT_NE(drawing.layout.find("\ncamera "), std::string::npos) << drawing.layout;
    ASSERT_NE(drawing.layout.find("\nbox "), std::string::npos);
    EXPECT_EQ(plain.layout.find("camera"), std::string::npos);
    std::vector<std::vector<double>> bars;
    // The flat bars: the rectangles filled between the grid and the first
    // text after it.
    std::istringstream in(plain.log.substr(plain.log.find("setLineCap 0")));
    for (std::string line; std::getline(in, line) && line.rfind("makeFont ", 0) != 0;)
        if (line.rfind("fillRect ", 0) == 0)
            bars.push_back(Numbers(line.substr(9)));
    ASSERT_EQ(bars.size(), 3u) << plain.log;
    std::vector<int> pieces(3, 0);
    for (const Path& path : drawing.painted) {
        if (!path.filled || path.fill != "4472C4FF" || Area(path) < 1)
            continue;
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const auto& [x, y] : path.points) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        bool matched = false;
        for (size_t k = 0; k < bars.size(); ++k) {
            const std::vector<double>& r = bars[k];
            if (std::fabs(minX - r[0]) < 0.5 && std::fabs(maxX - (r[0] + r[2])) < 0.5 && minY > r[1] - 0.5
                && maxY < r[1] + r[3] + 0.5) {
                ++pieces[k];
                matched = true;
            }
        }
        EXPECT_TRUE(matched) << minX << " " << minY << " " << maxX << " " << maxY;
    }
    EXPECT_EQ(pieces, (std::vector<int> { 1, 2, 3 }));
}

TEST(ChartBars3D, WallsBehindBarsFrontLast)
{
    // At the default view each box shows its front, its top and its right
    // side; gridlines on the walls come before every bar, the axis lines
    // and ticks after.
    Chart chart(Part(Series(0, { "5", "3" }) + Series(1, { "4", "6" })));
    const Drawing drawing = Draw(chart);
    std::map<std::string, int> faces;
    size_t firstFace = drawing.painted.size(), lastFace = 0, firstGrid = drawing.painted.size(), lastGrid = 0,
           firstAxis = drawing.painted.size();
    for (size_t i = 0; i < drawing.painted.size(); ++i) {
        const Path& path = drawing.painted[i];
        if (path.filled) {
            faces[path.fill]++;
            firstFace = std::min(firstFace, i);
            lastFace = i;
        } else if (path.stroke == "D9D9D9FF") {
            firstGrid = std::min(firstGrid, i);
            lastGrid = i;
        } else {
            firstAxis = std::min(firstAxis, i);
        }
    }
    size_t total = 0;
    for (const auto& [color, count] : faces)
        total += count;
    // Each of the four boxes is cut where the others end, so count its
    // fronts: at least three faces a box, none turned away.
    EXPECT_GE(total, 12u);
    EXPECT_LT(firstGrid, firstFace);
    EXPECT_LT(lastGrid, firstFace);
    EXPECT_GT(firstAxis, lastFace);
    // Shading: the tops lighter and the right sides darker than the
    // fronts, each a colour of its own.
    EXPECT_GE(faces.size(), 6u);
    // A new frame size alone reuses the bars' faces.
    UIChartHelper renderer;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    renderer.m_rectInner = { 0, 0, 800, 500 };
    renderer.drawOther(chart.chart.get(), *canvas, 1);
    renderer.m_rectInner = { 0, 0, 820, 500 };
    renderer.drawOther(chart.chart.get(), *canvas, 1);
    EXPECT_EQ(renderer.GetBarBuildCount(), 1u);
}

TEST(ChartBars3D, GridlinesOnTheWallsTakeTheirOwnDashes)
{
    // Each piece of a wall's gridline is stroked with the gridlines' dashes,
    // scaled by their width of 0.75, as the flat grid draws them; the axis
    // lines and ticks after them stay solid.
    struct Case {
        const char* dash;
        const char* expected;
    };
    const Case cases[] = {
        { "<a:prstDash val=\"dash\"/>", "setLineDash 0 2 3 2.25" },
        { "<a:prstDash val=\"sysDot\"/>", "setLineDash 0 2 0.75 0.75" },
        { "<a:custDash><a:ds d=\"400000\" sp=\"200000\"/></a:custDash>", "setLineDash 0 2 3 1.5" },
        { "<a:prstDash val=\"solid\"/>", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        std::string part = Part(Series(0, { "5", "3" }) + Series(1, { "4", "6" }));
        const std::string plain = "<c:majorGridlines/>";
        part.replace(part.find(plain), plain.size(),
            std::string("<c:majorGridlines><c:spPr><a:ln w=\"9525\">") + c.dash
                + "</a:ln></c:spPr></c:majorGridlines>");
        Chart chart(part);
        const Drawing drawing = Draw(chart);
        // The dash in force at each two-point stroke, by its colour.
        std::string dash, stroke;
        size_t grid = 0, solidAfter = 0;
        std::istringstream in(drawing.log);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("setLineDash ", 0) == 0)
                dash = line == "setLineDash 0 0" ? "" : line;
            else if (line.rfind("setStrokeColorR ", 0) == 0)
                stroke = line.substr(16);
            else if (line.rfind("strokePath ", 0) == 0 && stroke == "D9D9D9FF") {
                EXPECT_EQ(dash, c.expected) << c.dash;
                ++grid;
            } else if (line.rfind("strokePath ", 0) == 0 && grid > 0) {
                EXPECT_EQ(dash, "") << c.dash << ": " << stroke;
                ++solidAfter;
            }
        }
        // Each gridline runs in four pieces over each of the two walls.
        EXPECT_GE(grid, 8u) << c.dash;
        EXPECT_GT(solidAfter, 0u) << c.dash;
    }
}

TEST(ChartBars3D, ALoneBoxShowsItsFrontTopAndRightSide)
{
    // Seen from the right and above, one box shows three faces: the front
    // (the largest), the top above it, lit, and the right side beside it,
    // in shadow; the back, the bottom and the left side are turned away.
    Chart chart(Part(Series(0, { "5" })));
    const Drawing drawing = Draw(chart);
    std::vector<const Path*> faces;
    for (const Path& path : drawing.painted)
        if (path.filled && path.points.size() == 4)
            faces.push_back(&path);
    ASSERT_EQ(faces.size(), 3u) << drawing.log;
    auto middle = [](const Path& path) {
        double x = 0, y = 0;
        for (const auto& [px, py] : path.points) {
            x += px / double(path.points.size());
            y += py / double(path.points.size());
        }
        return std::pair { x, y };
    };
    const Path* front = *std::max_element(
        faces.begin(), faces.end(), [](const Path* a, const Path* b) { return Area(*a) < Area(*b); });
    double left = 1e9, right = -1e9, top = 1e9;
    for (const auto& [x, y] : front->points) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
    }
    auto channel = [](const std::string& color, int k) { return std::stoi(color.substr(2 * k, 2), nullptr, 16); };
    int above = 0, beside = 0;
    for (const Path* face : faces) {
        if (face == front)
            continue;
        const auto [x, y] = middle(*face);
        const int red = channel(face->fill, 0), blue = channel(face->fill, 2);
        if (x > left && x < right && y < top + 5) {
            ++above;
            EXPECT_GT(blue, 0xC4) << "the top is lit";
        } else if (x > right) {
            ++beside;
            EXPECT_LT(red, 0x44) << "the side is in shadow";
            EXPECT_LT(blue, 0xC4);
        }
    }
    EXPECT_EQ(above, 1);
    EXPECT_EQ(beside, 1);
}

TEST(ChartBars3D, ShapesSeenSquareOn)
{
    // One category (each bar 0.4 of the plot wide), seen square on: the
    // widths of each series' solid at its base and at its far end, as
    // fractions of the bar's width. Stacked cones of 1 and 1 narrow from
    // the whole width to half and from half to a point; a series' own
    // pyramid stands in a chart of cylinders, its square base seen across
    // a corner at 45 degrees.
    const std::string front = "<c:view3D><c:rotX val=\"0\"/><c:rotY val=\"0\"/></c:view3D>";
    struct Case {
        std::string series, options;
        // Per series: base width, far-end width.
        std::vector<std::pair<double, double>> widths;
    };
    const Case cases[] = {
        { Series(0, { "1" }) + Series(1, { "1" }),
            "<c:grouping val=\"stacked\"/><c:overlap val=\"100\"/><c:shape val=\"cone\"/>",
            { { 1, 0.5 }, { 0.5, 0 } } },
        { Series(0, { "1" }, "<c:shape val=\"pyramid\"/>"), "<c:shape val=\"cylinder\"/>", { { 0.7071, 0 } } },
        { Series(0, { "1" }), "<c:shape val=\"cylinder\"/>", { { 1, 1 } } },
        { Series(0, { "1" }), "<c:shape val=\"cone\"/>", { { 1, 0 } } },
    };
    for (const Case& c : cases) {
        Chart chart(Part(c.series, front, c.options));
        const Drawing drawing = Draw(chart);
        const double bar = 0.4 * drawing.plot.width;
        for (size_t k = 0; k < c.widths.size(); ++k) {
            // Series 0 is blue, series 1 orange, whatever the shading.
            std::vector<std::pair<double, double>> points;
            for (const Path& path : drawing.painted) {
                if (!path.filled || path.fill.size() < 6)
                    continue;
                const bool blue
                    = std::stoi(path.fill.substr(4, 2), nullptr, 16) > std::stoi(path.fill.substr(0, 2), nullptr, 16);
                if (blue == (k == 0) && Area(path) > 0.01)
                    points.insert(points.end(), path.points.begin(), path.points.end());
            }
            ASSERT_FALSE(points.empty()) << c.options << " series " << k;
            double low = -1e9, high = 1e9;
            for (const auto& [x, y] : points) {
                low = std::max(low, y);
                high = std::min(high, y);
            }
            // The rings are not quite level: the eye is a finite way off.
            const double band = 0.02 * (low - high);
            auto width = [&](double at) {
                double from = 1e9, to = -1e9;
                for (const auto& [x, y] : points) {
                    if (std::fabs(y - at) <= band) {
                        from = std::min(from, x);
                        to = std::max(to, x);
                    }
                }
                return (to - from) / bar;
            };
            EXPECT_NEAR(width(low), c.widths[k].first, 0.02) << c.options << " series " << k << " base";
            EXPECT_NEAR(width(high), c.widths[k].second, 0.02) << c.options << " series " << k << " far end";
        }
    }
}

TEST(ChartBars3D, ValueStepsWidenForTheAxisAsSeen)
{
    // The value labels need room along the value axis as the camera shows
    // it: looked at from high above, it is short and the steps grow.
    auto step = [](const std::string& view, bool threeD = true) {
        Chart chart(Part(Series(0, { "10", "20", "30", "40", "50", "60", "70", "80", "90" }), view, "",
                        threeD ? "bar3DChart" : "barChart"),
            threeD);
        const Drawing drawing = Draw(chart, 400, 300);
        const size_t at = drawing.layout.find(" ver ");
        return Numbers(drawing.layout.substr(at + 5, drawing.layout.find('\n', at) - at - 5)).at(2);
    };
    const double square = step("<c:view3D><c:rotX val=\"0\"/><c:rotY val=\"0\"/></c:view3D>");
    const double above = step("<c:view3D><c:rotX val=\"80\"/><c:rotY val=\"0\"/></c:view3D>");
    // Seen square on, the axis is the plot area's height, as in a flat
    // chart.
    EXPECT_EQ(square, step("", false));
    EXPECT_GT(above, square);
}

TEST(ChartBars3D, TheEyeStaysOutsideTheBox)
{
    // The strongest perspective looks at the box's corner from a tenth
    // beyond the plane: from every side the whole box stays in front of
    // the eye, so that no corner is seen mirrored.
    const Vector3 corner = { 0, 0, -0.1f }, size = { 1, 1, 0.2f };
    for (int rotX = -90; rotX <= 90; rotX += 15) {
        for (int rotY = 0; rotY <= 360; rotY += 20) {
            UIChartHelper::Camera camera = UIChartHelper::GetModelView(
                { 0, 0, 0 }, 1.2f, false, float(rotY * 3.14159265358979 / 180), float(rotX * 3.14159265358979 / 180));
            UIChartHelper::KeepEyeOutside(camera, corner, size);
            for (uint32_t i = 0; i < 8; ++i) {
                const Vector3 at = { i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, i & 4 ? 0.1f : -0.1f };
                const Vector3& n = camera.normal;
                const float ahead
                    = n.x * (camera.eye.x - at.x) + n.y * (camera.eye.y - at.y) + n.z * (camera.eye.z - at.z);
                EXPECT_GE(ahead, 0.0999f) << rotX << " " << rotY << " corner " << i;
                const Vector2 seen = UIChartHelper::p3Dto2D(at, camera);
                EXPECT_TRUE(std::isfinite(seen.x) && std::isfinite(seen.y)) << rotX << " " << rotY;
            }
            const QuvRect box = UIChartHelper::Get2DBoundingBox(corner, size, camera);
            EXPECT_GT(box.width, 0) << rotX << " " << rotY;
            EXPECT_GT(box.height, 0) << rotX << " " << rotY;
        }
    }
    // A far eye is left where it is.
    UIChartHelper::Camera far = UIChartHelper::GetModelView({ 0, 0, 0 }, 0, false, 0.3f, 0.2f);
    const Vector3 eye = far.eye;
    UIChartHelper::KeepEyeOutside(far, corner, size);
    EXPECT_EQ(far.eye.x, eye.x);
    EXPECT_EQ(far.eye.y, eye.y);
    EXPECT_EQ(far.eye.z, eye.z);
}

TEST(ChartBars3D, HostileNumbersStayBounded)
{
    // 5,000 distinct values in a clustered 3-D chart: no bar is cut into
    // thousands of pieces; views and perspectives past the schema's ranges
    // give finite drawings.
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(std::to_string(i + 1));
    Chart chart(Part(Series(0, many),
        "<c:view3D><c:rotX val=\"-1000000000\"/><c:rotY val=\"1000000000\"/><c:perspective val=\"240\"/></c:view3D>",
        "<c:shape val=\"box\"/>"));
    const Drawing drawing = Draw(chart, 600, 400);
    EXPECT_EQ(drawing.log.find("nan"), std::string::npos);
    EXPECT_EQ(drawing.log.find("inf"), std::string::npos);
    size_t faces = 0;
    for (const Path& path : drawing.painted)
        faces += path.filled ? 1 : 0;
    EXPECT_LT(faces, 5000u * 70);
    for (const char* view : { "<c:view3D><c:rotX val=\"90\"/><c:perspective val=\"4294967295\"/></c:view3D>",
             "<c:view3D><c:rotX val=\"-90\"/><c:rotY val=\"180\"/><c:rAngAx val=\"1\"/></c:view3D>" }) {
        Chart other(Part(Series(0, { "nan", "inf", "1e308", "-0", "-5" }), view, "<c:shape val=\"cylinder\"/>"));
        const Drawing out = Draw(other, 300, 200);
        EXPECT_EQ(out.log.find("nan"), std::string::npos) << view;
        EXPECT_EQ(out.log.find("inf "), std::string::npos) << view;
    }
}

} // namespace chartbar3d
} // namespace kelmo

namespace kelmo {
namespace chartbar3d {

TEST(ChartBars3D, DataPointsTakeTheirOwnFills)
{
    // Point 0 has no fill and shows nothing; point 1 is red, each of its
    // faces (two pieces, cut where point 0 ends, and the top) a shade of red.
    Chart chart(Part(Series(0, { "2", "3" },
        "<c:dPt><c:idx val=\"0\"/><c:spPr><a:noFill/></c:spPr></c:dPt>"
        "<c:dPt><c:idx val=\"1\"/><c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></c:spPr></c:dPt>")));
    auto* element = chart.tree->m_pChart_->m_pPlotArea->m_pCharts[0].get();
    chart.chart->SetResolvedFill_(element->m_pSers[0]->m_pDPts[1]->m_spPr->GetElement(), 0xFF0000FF);
    const Drawing drawing = Draw(chart);
    std::vector<const Path*> faces;
    for (const Path& path : drawing.painted)
        if (path.filled && path.points.size() == 4)
            faces.push_back(&path);
    ASSERT_EQ(faces.size(), 5u) << drawing.log;
    for (const Path* face : faces) {
        EXPECT_NE(face->fill.substr(0, 2), "00") << face->fill;
        EXPECT_EQ(face->fill.substr(2, 4), "0000") << face->fill;
    }
}

} // namespace chartbar3d
} // namespace kelmo
