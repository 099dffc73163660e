// Bars, their 3-D faces and their legend keys filled with the gradient of
// their series' shape properties, drawn on the recording canvas: the stops'
// colours and positions, the run down each bar, the pairing of horizontal
// bars, the light on 3-D faces, and the fills that take its place.

#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/UILogic/UIChartHelper.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace chartgradients {

using xmltest::MustParse;

const char* const kGradient = "<c:spPr><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"8599D3\"/></a:gs>"
                              "<a:gs pos=\"40000\"><a:srgbClr val=\"FFFFFF\"/></a:gs><a:gs pos=\"100000\">"
                              "<a:srgbClr val=\"5876AE\"/></a:gs></a:gsLst><a:lin ang=\"0\"/></a:gradFill></c:spPr>";

std::string Series(int idx, const std::vector<std::string>& values, const std::string& extra = "")
{
    std::string pts;
    for (size_t i = 0; i < values.size(); ++i)
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/>" + extra
        + "<c:val><c:numRef><c:numCache><c:ptCount val=\"" + std::to_string(values.size()) + "\"/>" + pts
        + "</c:numCache></c:numRef></c:val></c:ser>";
}

std::string Part(const std::string& series, const char* element = "barChart", const char* direction = "col")
{
    return std::string("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                       "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:")
        + element + "><c:barDir val=\"" + direction + "\"/>" + series
        + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:" + element
        + "><c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
          "<c:axPos val=\"l\"/></c:valAx></c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend></c:chart>"
          "</c:chartSpace>";
}

// The part read as the import leaves it: series colours, and the first
// series' gradient (and any point's solid fill) resolved by their tags.
struct Chart {
    Ref<XMLDocument> document;
    RefPtr<DML_21_2_chartSpace> tree;
    Ref<KelmoBarChart> chart = KelmoBarChart::Create(nullptr);

    explicit Chart(const std::string& part, bool threeD = false)
        : document(MustParse(String::CreateFromUTF8Lossy(part)->View()))
    {
        tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
        chart->SetChartSpace_(tree.get());
        chart->Set3D_(threeD);
        // The import gives a gradient-filled series its first stop.
        chart->GetOrCreateDataSeries(0)->SetColor_(0x8599D3FF);
        chart->GetOrCreateDataSeries(1)->SetColor_(0xED7D31FF);
        const DML_21_2_ser_Base* first = tree->m_pChart_->m_pPlotArea->m_pCharts[0]->m_pSers[0].get();
        if (first->m_pSpPr)
            chart->SetResolvedGradient_(
                first->m_pSpPr->GetElement(), { { 0x8599D3FF, 0xFFFFFFFF, 0x5876AEFF }, { 0, 0.4f, 1 } });
        for (const Ref<DML_21_2_dPt>& point : first->m_pDPts)
            if (point->m_spPr && point->m_spPr->m_pSolidFill)
                chart->SetResolvedFill_(point->m_spPr->GetElement(), 0x00FF00FF);
    }
};

// One fill of a path under a gradient: the stops and the run.
struct GradientFill {
    std::vector<std::string> colors;
    std::string locations;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The path's corners.
    std::vector<std::pair<double, double>> corners;
};

struct Drawing {
    std::string log;
    std::vector<GradientFill> fills;
    // fillRect colours, one per filled rectangle.
    std::vector<std::string> rects;
};

Drawing Draw(Chart& chart)
{
    UIChartHelper renderer;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    renderer.m_rectInner = { 0, 0, 600, 400 };
    renderer.drawOther(chart.chart.get(), *canvas, 1);
    Drawing out;
    out.log = canvas->GetLogText();
    std::map<std::string, std::string> colors;
    std::map<std::string, GradientFill> gradients;
    std::map<std::string, std::vector<std::pair<double, double>>> paths;
    std::string fill, current;
    std::istringstream in(out.log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "makeColorR") {
            std::string hex, arrow, name;
            words >> hex >> arrow >> name;
            colors[name] = hex;
        } else if (head == "makeGradient") {
            GradientFill made;
            std::string word;
            while (words >> word && word != "at")
                made.colors.push_back(colors[word]);
            while (words >> word && word != "->")
                made.locations += (made.locations.empty() ? "" : " ") + word;
            words >> word;
            gradients[word] = made;
        } else if (head == "setLinearGradient") {
            words >> current;
            GradientFill& run = gradients[current];
            words >> run.x0 >> run.y0 >> run.x1 >> run.y1;
        } else if (head == "resetGradient") {
            current.clear();
        } else if (head == "setFillColorR") {
            words >> fill;
        } else if (head == "fillRect") {
            out.rects.push_back(fill);
        } else if (head == "fillPath" && !current.empty()) {
            std::string path;
            words >> path;
            GradientFill done = gradients[current];
            done.corners = paths[path];
            out.fills.push_back(done);
        } else if (head.rfind("path", 0) == 0) {
            std::string verb;
            double x = 0, y = 0;
            if (words >> verb && (verb == "moveTo" || verb == "lineTo") && words >> x >> y)
                paths[head].push_back({ x, y });
        }
    }
    return out;
}

double Least(const std::vector<std::pair<double, double>>& corners, bool y)
{
    double least = 1e9;
    for (const auto& corner : corners)
        least = std::min(least, y ? corner.second : corner.first);
    return least;
}

double Most(const std::vector<std::pair<double, double>>& corners, bool y)
{
    double most = -1e9;
    for (const auto& corner : corners)
        most = std::max(most, y ? corner.second : corner.first);
    return most;
}

TEST(ChartGradients, FlatBarsAndTheirKeyRunTheStopsDownEachBar)
{
    // Series 0 is filled with the gradient, its point 1 with a solid green
    // of its own; series 1 stays solid. Columns and horizontal bars: each
    // gradient runs from the bar's top edge to its bottom one, and a lying
    // bar pairs the colours with the positions from the other end.
    const std::string point = "<c:dPt><c:idx val=\"1\"/><c:spPr><a:solidFill><a:srgbClr val=\"00FF00\"/>"
                              "</a:solidFill></c:spPr></c:dPt>";
    const std::string series = Series(0, { "3", "5", "2" }, kGradient + point) + Series(1, { "4", "1", "6" });
    for (const char* direction : { "col", "bar" }) {
        SCOPED_TRACE(direction);
        Chart chart(Part(series, "barChart", direction));
        const Drawing drawing = Draw(chart);
        // Bars 0 and 2 of series 0 and its legend key.
        ASSERT_EQ(drawing.fills.size(), 3u) << drawing.log;
        const std::string locations = std::string(direction) == "col" ? "0 0.4 1" : "1 0.4 0";
        for (const GradientFill& fill : drawing.fills) {
            EXPECT_EQ(fill.colors, (std::vector<std::string> { "8599D3FF", "FFFFFFFF", "5876AEFF" }));
            EXPECT_EQ(fill.locations, locations);
            ASSERT_EQ(fill.corners.size(), 4u);
            const double left = Least(fill.corners, false), right = Most(fill.corners, false);
            EXPECT_NEAR(fill.x0, (left + right) / 2, 0.01);
            EXPECT_NEAR(fill.x1, (left + right) / 2, 0.01);
            EXPECT_NEAR(fill.y0, Least(fill.corners, true), 0.01);
            EXPECT_NEAR(fill.y1, Most(fill.corners, true), 0.01);
        }
        // The green point, series 1's three bars and its key are solid.
        EXPECT_EQ(std::count(drawing.rects.begin(), drawing.rects.end(), "00FF00FF"), 1);
        EXPECT_EQ(std::count(drawing.rects.begin(), drawing.rects.end(), "ED7D31FF"), 4);
        EXPECT_EQ(std::count(drawing.rects.begin(), drawing.rects.end(), "8599D3FF"), 0);
    }
}

TEST(ChartGradients, SolidBarFacesShadeTheStopsAndTheirEndsKeepTheColour)
{
    Chart chart(Part(Series(0, { "3", "5" }, kGradient), "bar3DChart"), true);
    const Drawing drawing = Draw(chart);
    // Per box: its front and one side under the gradient (the top, an end,
    // solid); and the legend key.
    ASSERT_GE(drawing.fills.size(), 5u) << drawing.log;
    uint32_t faces = 0;
    for (const GradientFill& fill : drawing.fills) {
        ASSERT_EQ(fill.colors.size(), 3u);
        EXPECT_EQ(fill.locations, "0 0.4 1");
        // One light for the whole face: every stop scaled alike, alpha kept.
        unsigned r = 0, g = 0, b = 0, a = 0;
        std::sscanf(fill.colors[2].c_str(), "%2x%2x%2x%2x", &r, &g, &b, &a);
        EXPECT_EQ(a, 0xFFu);
        const double k = r / double(0x58);
        EXPECT_NEAR(g / double(0x76), k, 0.03);
        EXPECT_NEAR(b / double(0xAE), k, 0.03);
        if (fill.corners.size() == 4) {
            // The run goes down the screen.
            EXPECT_LT(fill.y0, fill.y1);
            ++faces;
        }
    }
    EXPECT_GE(faces, 4u);
    // The tops are filled in a shade of the series' colour.
    EXPECT_NE(drawing.log.find("setFillColorR "), std::string::npos);
}

TEST(ChartGradients, WithoutStopsTheBarKeepsItsColour)
{
    Chart chart(Part(Series(0, { "3" }, kGradient)));
    const DML_21_2_ser_Base* first = chart.tree->m_pChart_->m_pPlotArea->m_pCharts[0]->m_pSers[0].get();
    chart.chart->SetResolvedGradient_(first->m_pSpPr->GetElement(), {});
    const Drawing drawing = Draw(chart);
    EXPECT_TRUE(drawing.fills.empty()) << drawing.log;
    EXPECT_EQ(drawing.log.find("makeGradient"), std::string::npos);
    // The bar and its key.
    EXPECT_EQ(std::count(drawing.rects.begin(), drawing.rects.end(), "8599D3FF"), 2);
}

TEST(ChartGradients, PieSlicesAndAreasTakeTheirOwnGradients)
{
    // A pie's slice whose data point has a gradient runs it up the whole
    // pie, from its bottom, and its key down from its top; the other slice
    // and its key stay solid.
    const std::string point = std::string("<c:dPt><c:idx val=\"1\"/>") + kGradient + "</c:dPt>";
    const std::string pie = "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea>"
                            "<c:pieChart><c:varyColors val=\"1\"/>"
        + Series(0, { "3", "5" }, point) + "</c:pieChart></c:plotArea></c:chart></c:chartSpace>";
    Chart slices(pie);
    const DML_21_2_ser_Base* first = slices.tree->m_pChart_->m_pPlotArea->m_pCharts[0]->m_pSers[0].get();
    slices.chart->SetResolvedGradient_(
        first->m_pDPts[0]->m_spPr->GetElement(), { { 0x102030FF, 0x405060FF }, { 0, 1 } });
    slices.chart->GetOrCreateDataCategory(0)->SetColor_(0xAA0000FF);
    slices.chart->GetOrCreateDataCategory(1)->SetColor_(0x00AA00FF);
    Drawing drawn = Draw(slices);
    ASSERT_EQ(drawn.fills.size(), 2u) << drawn.log;
    for (const GradientFill& fill : drawn.fills) {
        EXPECT_EQ(fill.colors, (std::vector<std::string> { "102030FF", "405060FF" }));
        EXPECT_NEAR(fill.x0, fill.x1, 0.01);
    }
    EXPECT_GT(drawn.fills[0].y0, drawn.fills[0].y1);
    EXPECT_LT(drawn.fills[1].y0, drawn.fills[1].y1);
    EXPECT_EQ(drawn.log.find("setFillColorR 00AA00FF"), std::string::npos) << drawn.log;
    EXPECT_NE(drawn.log.find("setFillColorR AA0000FF"), std::string::npos) << drawn.log;

    // An area and its key, each down from its top.
    Chart area(Part(Series(0, { "3", "5", "2" }, kGradient), "areaChart", "col"));
    drawn = Draw(area);
    ASSERT_EQ(drawn.fills.size(), 2u) << drawn.log;
    for (const GradientFill& fill : drawn.fills) {
        EXPECT_EQ(fill.locations, "0 0.4 1");
        EXPECT_NEAR(fill.y0, Least(fill.corners, true), 0.01);
        EXPECT_NEAR(fill.y1, Most(fill.corners, true), 0.01);
    }
}

} // namespace chartgradients
} // namespace kelmo
