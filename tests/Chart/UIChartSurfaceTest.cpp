// Surface charts: the bands each triangle is cut into, a level triangle in
// the band holding it, wireframes without the cells' diagonals, missing
// values and surfaces too large to build; then whole surfaces drawn on the
// recording canvas, flat from above and in 3-D, none of their faces culled.

#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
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
namespace chartsurface {

using xmltest::MustParse;
using Polygons = std::vector<UIChartHelper::Polygon3D>;

constexpr uint32_t kBand[5] = { 0x568CC6FF, 0xD36663FF, 0xA8C66DFF, 0x8E70ADFF, 0xF49949FF };

// Faces (or lines) per band colour.
std::map<uint32_t, size_t> PerColor(const Polygons& polygons)
{
    std::map<uint32_t, size_t> out;
    for (const auto& p : polygons)
        ++out[p.color];
    return out;
}

TEST(ChartSurface, BandsOfEachTriangle)
{
    const float n = NAN;
    struct Case {
        const char* what;
        std::vector<std::vector<float>> heights;
        std::map<uint32_t, size_t> faces;
    };
    // Heights run down from the axis's top (0) to its start (1).
    const Case cases[] = {
        // Values 0, 0, 0 and 10 on an axis from 0 to 10: one cell cut from
        // series 0 category 0 to series 1 category 1; each triangle reaches
        // from the bottom to the top, so each band takes a part of both.
        { "rising corner", { { 1, 1 }, { 1, 0 } },
            { { kBand[0], 2 }, { kBand[1], 2 }, { kBand[2], 2 }, { kBand[3], 2 }, { kBand[4], 2 } } },
        // Wholly inside band 2: each triangle once, by that band only.
        { "inside band 2", { { 0.45f, 0.5f }, { 0.5f, 0.55f } }, { { kBand[2], 2 } } },
        // Level triangles: in the band holding their height; a band's top
        // edge belongs to the band above, the axis's top to the last band.
        { "level in band 0", { { 0.9f, 0.9f }, { 0.9f, 0.9f } }, { { kBand[0], 2 } } },
        { "level in band 3", { { 0.3f, 0.3f }, { 0.3f, 0.3f } }, { { kBand[3], 2 } } },
        { "level on the edge of bands 1 and 2", { { 0.6f, 0.6f }, { 0.6f, 0.6f } }, { { kBand[2], 2 } } },
        { "level at the axis's start", { { 1, 1 }, { 1, 1 } }, { { kBand[0], 2 } } },
        { "level at the axis's top", { { 0, 0 }, { 0, 0 } }, { { kBand[4], 2 } } },
        // Outside the axis's range: cut away.
        { "level above the axis", { { -0.5f, -0.5f }, { -0.5f, -0.5f } }, {} },
        { "level below the axis", { { 1.5f, 1.5f }, { 1.5f, 1.5f } }, {} },
        // From band 1 into band 3: each triangle once in each.
        { "across three bands", { { 0.7f, 0.7f }, { 0.7f, 0.3f } },
            { { kBand[1], 2 }, { kBand[2], 2 }, { kBand[3], 2 } } },
        // A triangle's middle corner inside a band makes a slice of five
        // corners there, two faces: band 1 of the first triangle (0.9, 0.7,
        // 0.1) and band 2 of the second (0.9, 0.1, 0.5).
        { "five-cornered slices", { { 0.9f, 0.5f }, { 0.7f, 0.1f } },
            { { kBand[0], 2 }, { kBand[1], 3 }, { kBand[2], 3 }, { kBand[3], 2 }, { kBand[4], 2 } } },
        // A cell missing one value is left out, its neighbour kept.
        { "missing corner", { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, n } }, { { kBand[2], 2 } } },
        { "short series", { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f } }, { { kBand[2], 2 } } },
        // One series, or one category, is no surface.
        { "one series", { { 0.5f, 0.5f, 0.5f } }, {} },
        { "one category", { { 0.5f }, { 0.5f } }, {} },
    };
    for (const Case& c : cases) {
        Polygons faces;
        UIChartHelper::ConstructSurface(faces, c.heights, false);
        EXPECT_EQ(PerColor(faces), c.faces) << c.what;
        for (const auto& face : faces) {
            EXPECT_FALSE(face.line) << c.what;
            for (const Vector3& p : face.p)
                EXPECT_TRUE(p.y >= 0 && p.y <= 1 && p.x >= 0 && p.x <= 1 && p.z >= 0 && p.z <= 1) << c.what;
        }
    }
}

TEST(ChartSurface, ATriangleInsideOneBandIsAddedWhole)
{
    Polygons faces;
    UIChartHelper::ConstructSurface(faces, { { 0.45f, 0.5f }, { 0.5f, 0.55f } }, false);
    ASSERT_EQ(faces.size(), 2u);
    // Each face is its whole triangle: three of the cell's corners (the
    // fourth repeats the first).
    for (const auto& face : faces) {
        EXPECT_EQ(face.color, 0xA8C66DFFu);
        for (const Vector3& p : face.p) {
            EXPECT_TRUE(p.x == 0 || p.x == 1);
            EXPECT_TRUE(p.z == 0 || p.z == 1);
        }
        EXPECT_TRUE(face.p[3].x == face.p[0].x && face.p[3].y == face.p[0].y && face.p[3].z == face.p[0].z);
    }
}

TEST(ChartSurface, FacesOfTheSlicesTurnOneWay)
{
    // Every face is wound the same way seen from above, so one light shades
    // equal slopes alike.
    Polygons faces;
    UIChartHelper::ConstructSurface(faces, { { 1, 0.2f, 0.7f }, { 0.4f, 0, 0.9f }, { 0.1f, 0.8f, 0.5f } }, false);
    ASSERT_FALSE(faces.empty());
    for (const auto& face : faces)
        EXPECT_GT(face.normal.y, 0) << face.centroid.x << " " << face.centroid.z;
}

TEST(ChartSurface, WireframesLeaveOutTheCellDiagonals)
{
    struct Case {
        const char* what;
        std::vector<std::vector<float>> heights;
        size_t lines;
    };
    const Case cases[] = {
        // Each band's slice of each triangle: its outline but the diagonal.
        // A slice of a triangle's corner has three sides, one across the
        // triangle four; one side of each lies on the diagonal only in the
        // slices touching it.
        { "rising corner", { { 1, 1 }, { 1, 0 } }, 0 },
        // Level triangles: their two sides that are the cell's edges.
        { "level", { { 0.5f, 0.5f }, { 0.5f, 0.5f } }, 4 },
        { "inside band 2", { { 0.45f, 0.5f }, { 0.5f, 0.55f } }, 4 },
    };
    for (const Case& c : cases) {
        Polygons lines;
        UIChartHelper::ConstructSurface(lines, c.heights, true);
        ASSERT_FALSE(lines.empty()) << c.what;
        if (c.lines) {
            EXPECT_EQ(lines.size(), c.lines) << c.what;
        }
        for (const auto& line : lines) {
            EXPECT_TRUE(line.line) << c.what;
            const Vector3 &a = line.p[0], &b = line.p[3];
            // The cell's diagonal runs from (0, 0) to (1, 1) in x and z when
            // the corner of series 1 category 1 stands highest (or all are
            // level), from (0, 1) to (1, 0) otherwise.
            const bool main = std::fabs(a.x - a.z) < 1e-6f && std::fabs(b.x - b.z) < 1e-6f;
            const bool other = std::fabs(a.x + a.z - 1) < 1e-6f && std::fabs(b.x + b.z - 1) < 1e-6f;
            EXPECT_FALSE(main || other) << c.what << ": " << a.x << " " << a.z << " to " << b.x << " " << b.z;
        }
    }
    // Band borders across a triangle stay: the rising corner shows the four
    // heights between its bands on both triangles.
    Polygons lines;
    UIChartHelper::ConstructSurface(lines, { { 1, 1 }, { 1, 0 } }, true);
    std::map<float, size_t> across;
    for (const auto& line : lines)
        if (line.p[0].y == line.p[3].y && line.p[0].y > 0 && line.p[0].y < 1)
            ++across[line.p[0].y];
    EXPECT_EQ(across.size(), 4u);
    for (const auto& [y, count] : across)
        EXPECT_EQ(count, 4u) << y; // each border: both bands' sides of both triangles
}

TEST(ChartSurface, HeightsOfAnAxisWithoutLength)
{
    EXPECT_FLOAT_EQ(UIChartHelper::SurfaceHeight(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(UIChartHelper::SurfaceHeight(10, 0, 10), 0);
    // All values equal on an axis of no length: level, at the axis's start
    // for the value there, at its end above it; never NaN.
    EXPECT_EQ(UIChartHelper::SurfaceHeight(5, 5, 0), 1);
    EXPECT_EQ(UIChartHelper::SurfaceHeight(6, 5, 0), 0);
    EXPECT_EQ(UIChartHelper::SurfaceHeight(4, 5, 0), 1);
    EXPECT_EQ(UIChartHelper::SurfaceHeight(5, 5, NAN), 1);
}

TEST(ChartSurface, TooManyCellsBuildNothing)
{
    Polygons faces;
    const size_t wide = size_t(UIChartHelper::kMaxSurfaceCells) + 2;
    UIChartHelper::ConstructSurface(faces, { std::vector<float>(wide, 0.5f), std::vector<float>(wide, 0.5f) }, false);
    EXPECT_TRUE(faces.empty());
}

// ---- Drawn ----

std::string Series(int idx, const std::vector<std::string>& values)
{
    std::string pts, cats;
    for (size_t i = 0; i < values.size(); ++i) {
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
        cats += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>C" + std::to_string(i) + "</c:v></c:pt>";
    }
    const std::string count = "<c:ptCount val=\"" + std::to_string(values.size()) + "\"/>";
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/><c:order val=\"" + std::to_string(idx)
        + "\"/><c:cat><c:strRef><c:strCache>" + count + cats + "</c:strCache></c:strRef></c:cat>"
        + "<c:val><c:numRef><c:numCache>" + count + pts + "</c:numCache></c:numRef></c:val></c:ser>";
}

std::string Part(const std::string& series, bool threeD, bool wireframe, int rotX = 15)
{
    const std::string kind = threeD ? "surface3DChart" : "surfaceChart";
    return std::string("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                       "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>")
        + (threeD ? "<c:view3D><c:rotX val=\"" + std::to_string(rotX) + "\"/><c:rotY val=\"20\"/></c:view3D>" : "")
        + "<c:plotArea><c:" + kind + "><c:wireframe val=\"" + (wireframe ? "1" : "0") + "\"/>" + series
        + "<c:axId val=\"1\"/><c:axId val=\"2\"/><c:axId val=\"3\"/></c:" + kind
        + "><c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
          "<c:axPos val=\"l\"/><c:majorGridlines/><c:crossBetween val=\"between\"/></c:valAx>"
          "<c:serAx><c:axId val=\"3\"/><c:axPos val=\"b\"/></c:serAx></c:plotArea></c:chart></c:chartSpace>";
}

struct Drawn {
    std::string log, layout;
    size_t fills = 0, lines = 0;
    bool finite = true;
};

Drawn Draw(const std::string& part, bool threeD, bool wireframe)
{
    Ref<XMLDocument> document = MustParse(String::CreateFromUTF8Lossy(part)->View());
    RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
    Ref<KelmoSurfaceChart> chart = KelmoSurfaceChart::Create(nullptr);
    chart->SetChartSpace_(tree.get());
    chart->Set3D_(threeD);
    chart->SetWireframe_(wireframe);
    UIChartHelper renderer;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    renderer.m_rectInner = { 0, 0, 600, 400 };
    renderer.drawOther(chart.get(), *canvas, 1);
    Drawn out;
    out.log = canvas->GetLogText();
    out.layout = renderer.LayoutText();
    std::istringstream in(out.log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("fillPath", 0) == 0)
            ++out.fills;
        if (line.rfind("strokePath", 0) == 0)
            ++out.lines;
        if (line.find("nan") != std::string::npos || line.find("inf") != std::string::npos)
            out.finite = false;
    }
    return out;
}

TEST(ChartSurface, DrawnFlatFromAboveAndIn3DWithoutCulling)
{
    const std::string series
        = Series(0, { "1", "4", "9", "4" }) + Series(1, { "3", "7", "10", "6" }) + Series(2, { "2", "5", "8", "3" });
    // The faces built for these values on the scale the chart takes (0 to
    // 12 by 2): every one is painted, seen from above or not.
    std::vector<std::vector<float>> heights;
    for (const std::vector<float>& row :
        std::vector<std::vector<float>> { { 1, 4, 9, 4 }, { 3, 7, 10, 6 }, { 2, 5, 8, 3 } }) {
        heights.emplace_back();
        for (float v : row)
            heights.back().push_back(UIChartHelper::SurfaceHeight(v, 0, 12));
    }
    Polygons faces, lines;
    UIChartHelper::ConstructSurface(faces, heights, false);
    UIChartHelper::ConstructSurface(lines, heights, true);
    ASSERT_FALSE(faces.empty());

    const Drawn flat = Draw(Part(series, false, false), false, false);
    EXPECT_TRUE(flat.finite);
    EXPECT_NE(flat.layout.find("ver 0 12 2"), std::string::npos) << flat.layout;
    // Besides the faces only the three legend keys and the frame are filled.
    EXPECT_GE(flat.fills, faces.size());
    EXPECT_LE(flat.fills, faces.size() + 5);
    // From above the values have no axis: no value labels, and the plot
    // area keeps no room for them.
    for (const char* label : { "\"0\"", "\"2\"", "\"8\"", "\"10\"" })
        EXPECT_EQ(flat.log.find("drawTextAtPoint " + std::string(label)), std::string::npos) << label;
    EXPECT_EQ(flat.layout.rfind("plot 3 ", 0), 0u) << flat.layout;

    const Drawn solid = Draw(Part(series, true, false), true, false);
    EXPECT_TRUE(solid.finite);
    EXPECT_GE(solid.fills, faces.size());
    EXPECT_LE(solid.fills, faces.size() + 5);
    EXPECT_NE(solid.log.find("drawTextAtPoint \"10\""), std::string::npos);

    // Seen from below, every face still shows.
    const Drawn under = Draw(Part(series, true, false, -30), true, false);
    EXPECT_TRUE(under.finite);
    EXPECT_GE(under.fills, faces.size());

    const Drawn wire = Draw(Part(series, true, true), true, true);
    EXPECT_TRUE(wire.finite);
    EXPECT_LE(wire.fills, 5u);
    EXPECT_GE(wire.lines, lines.size());
}

TEST(ChartSurface, AllValuesEqualDrawOneLevelBand)
{
    const std::string series = Series(0, { "5", "5", "5" }) + Series(1, { "5", "5", "5" });
    for (bool threeD : { false, true }) {
        const Drawn drawn = Draw(Part(series, threeD, false), threeD, false);
        EXPECT_TRUE(drawn.finite) << threeD;
        // Four level triangles, one band's colour (shaded alike).
        std::map<std::string, size_t> colors;
        std::istringstream in(drawn.log);
        std::string fill;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("setFillColorR", 0) == 0)
                fill = line;
            if (line.rfind("fillPath", 0) == 0)
                ++colors[fill];
        }
        size_t most = 0;
        for (const auto& [color, count] : colors)
            most = std::max(most, count);
        EXPECT_EQ(most, 4u) << threeD << "\n" << drawn.log;
    }
}

} // namespace chartsurface
} // namespace kelmo
