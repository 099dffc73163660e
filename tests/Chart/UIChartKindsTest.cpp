// Line, area, pie and scatter charts and their markers and error bars, drawn
// from hand-made chart parts on the recording canvas: where each point,
// slice and marker lands, and file-given numbers that must not steer it.

#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoChartLayout.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/UILogic/UIChartHelper.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace chartkinds {

using xmltest::MustParse;

// Angles here are radians measured from 3 o'clock and growing clockwise, since y grows down the
// canvas. Twelve o'clock, where a pie starts when its first angle is 0, is therefore 1.5 * kPi,
// and a first angle of 90 degrees lands on 0.
constexpr double kPi = 3.14159265358979323846;

// Builds a numeric data reference under any tag, such as val, xVal, yVal or bubbleSize. The values
// go in as plain text, so a test can hand over "x" or "3e38" and see how the reader copes; markup
// characters are not escaped and would break the part.
std::string Cache(const std::string& tag, const std::vector<std::string>& values)
{
    std::string pts;
    for (size_t i = 0; i < values.size(); ++i) {
        // A "-" writes no point but still counts in ptCount, and the points after it keep their
        // own indexes. { "2", "4", "-", "8" } gives a count of 4 with points 0, 1 and 3, which is
        // how the gap tests get a hole rather than a shorter series.
        if (values[i] != "-")
            pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    }
    return "<c:" + tag + "><c:numRef><c:numCache><c:ptCount val=\"" + std::to_string(values.size()) + "\"/>" + pts
        + "</c:numCache></c:numRef></c:" + tag + ">";
}

// The idx written here ties a series to the colour entries that Chart's constructor makes for 0 to
// 7. A series written with 9 finds no entry, even when it is the only one in the part; one test
// relies on that.
std::string Series(int idx, const std::string& inner)
{
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/>" + inner + "</c:ser>";
}

// A chart part of one chart-type element and two axes (the second a value
// axis); chart holds what goes after the plot area.
std::string Part(const std::string& kind, const std::string& body, const std::string& valAx = "",
    const std::string& catAx = "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx>",
    const std::string& chart = "")
{
    // The chart element refers to axes 1 and 2, and the value axis written here is axis 2, so text
    // passed as catAx must carry id 1. Settings that belong to the chart type, such as
    // firstSliceAng or holeSize, go at the end of body, because the axis ids follow it directly.
    // Both namespace prefixes are declared here, so fragments can use c: and a: freely.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:"
        + kind + ">" + body + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:" + kind + ">" + catAx
        + "<c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/>" + valAx + "</c:valAx></c:plotArea>" + chart
        + "</c:chart></c:chartSpace>";
}

// Pins the value axis to 0 to 10 in steps of 2 whatever the data, so the tests can work out places
// by hand: a value v stands at the fraction 1 - v / 10 down the plot area, 2 at 0.8 and 7 at 0.3.
// The labels on it are 0, 2, 4, 6, 8 and 10, which leaves odd numbers free to identify data
// labels.
const std::string kFixedTen = "<c:scaling><c:max val=\"10\"/><c:min val=\"0\"/></c:scaling><c:majorUnit val=\"2\"/>";

// Keeps together what a drawing needs: the parsed document, the typed tree read from it and the
// chart object that is given the tree. Members are destroyed in reverse order, so the chart goes
// before the tree and the tree before the document; keep this order when adding one. Kind only
// picks the chart class. What gets drawn follows the part's element, which is why several tests
// draw radar, area or stock parts with KelmoLineChart.
template <typename Kind> struct Chart {
    Ref<XMLDocument> document;
    RefPtr<DML_21_2_chartSpace> tree;
    Ref<Kind> chart = Kind::Create(nullptr);

    // preserve is passed on to the parser. The test whose label separator is nothing but a line
    // break sets it, because that separator has to reach the label code as it was written.
    explicit Chart(const std::string& part, bool preserve = false)
        : document(MustParse(String::CreateFromUTF8Lossy(part)->View(), preserve))
    {
        // The order matters: the tree is read from the document, and only then can the chart be
        // pointed at it. The entries made below belong to the chart object, not to the part, so
        // they exist even for a part with one series.
        tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
        chart->SetChartSpace_(tree.get());
        // Gives every series and category entry a colour of its own, so the log shows whose colour
        // was used. Series i gets 0x10203000 + i * 0x100 + 0xFF, so series 0 logs as 102030FF and
        // series 1 as 102031FF; category 2 logs as 405062FF. Entries stop at 7.
        for (uint32_t i = 0; i < 8; ++i) {
            chart->GetOrCreateDataSeries(i)->SetColor_(0x10203000 + i * 0x100 + 0xFF);
            chart->GetOrCreateDataCategory(i)->SetColor_(0x40506000 + i * 0x100 + 0xFF);
        }
    }
    // The first chart-type element of the plot area; in a part that holds bars and a line, that is
    // the one written first. The pointer is borrowed from the tree and is good only while this
    // Chart lives.
    DML_21_2_chart_Base* Element() const { return tree->m_pChart_->m_pPlotArea->m_pCharts[0].get(); }
};

// Draws the whole chart into a frame at the origin and returns the canvas log. The renderer comes
// from the caller because the drawing leaves its results there: the tests read the plot area and
// the scale from it afterwards. A fresh canvas each time keeps one drawing's calls out of
// another's log.
std::string Draw(UIChartHelper& renderer, KelmoChartBase& chart, double width = 1000, double height = 1000)
{
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    // The frame has to be set before drawing, since the layout is worked out from it. Tests that
    // call a drawing method directly skip this step and set the fields they need themselves.
    renderer.m_rectInner = { 0, 0, width, height };
    renderer.drawOther(&chart, *canvas, 1);
    return canvas->GetLogText();
}

// Splits the log into calls, one a line, without the line ends; an empty log gives an empty list.
// The tests then recognise a call by line.rfind(prefix, 0) == 0, which is true only when the line
// starts with the prefix, so the same word later in a line does not count.
std::vector<std::string> Lines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The path elements ("moveTo X Y", "lineTo X Y" ...) of the first path
// stroked in the colour.
std::vector<std::string> StrokedPath(const std::string& log, const std::string& color)
{
    const std::vector<std::string> lines = Lines(log);
    // The stroke colour is canvas state: it stays in force until the next setStrokeColorR. Walking
    // the log in order and keeping the last colour seen tells which one a strokePath used, even
    // when other calls stand between the two.
    std::string current;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("setStrokeColorR ", 0) == 0)
            current = lines[i].substr(16);
        if (lines[i].rfind("strokePath ", 0) != 0 || current != color)
            continue;
        // A strokePath line holds the path's name after 11 characters, up to the next space. The
        // name is the only link between the stroke and the moveTo, lineTo or cubicTo lines that
        // built the path.
        const std::string name = lines[i].substr(11, lines[i].find(' ', 11) - 11);
        std::vector<std::string> elements;
        // The path was built before it was stroked, so its elements are looked for in the whole
        // log from the top. The space added to the name keeps one name from matching a longer one
        // that begins with it.
        for (const std::string& line : lines) {
            if (line.rfind(name + " ", 0) == 0)
                elements.push_back(line.substr(name.size() + 1));
        }
        return elements;
    }
    // An empty result means that nothing was stroked in the colour. Callers check the size before
    // they index into the elements.
    return {};
}

// Picks the numbers out of a log line and drops every other word, so "moveTo 0.25 0.8" gives {
// 0.25, 0.8 }. The same helper reads expected paths written in that form. strtod also accepts
// "inf" and "nan", which lets the tests for finite output see such values instead of losing them.
std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // The whole word must be used up by the conversion. "405060FF" stops at the first F and is
        // left out, so colours do not slip in among the coordinates.
        if (end && *end == 0)
            out.push_back(v);
    }
    return out;
}

// The plot area by its top left corner and size. With y growing downwards, the axis minimum stands
// at y + h and the maximum at y.
struct Plot {
    double x, y, w, h;
};

// Reads what the last drawing left in the renderer, so it has a meaning only after Draw. Expected
// places are worked out from this rectangle, which keeps most tests independent of how much room
// titles and labels took.
Plot PlotOf(const UIChartHelper& renderer)
{
    const QuvRect& r = renderer.m_plotAreaRect;
    return { r.x, r.y, r.width, r.height };
}

// The places of the labels drawn with a text: {x, y} of the last drawing.
std::map<std::string, std::vector<double>> TextPlaces(const std::string& log)
{
    // Keyed by text, so the iteration order is that of strings ("10" before "2") and not the order
    // of drawing. Tests that need positions in order sort them or read the log themselves.
    std::map<std::string, std::vector<double>> at;
    for (const std::string& line : Lines(log)) {
        if (line.rfind("drawTextAtPoint \"", 0) != 0)
            continue;
        // The text starts at character 17, after the call's name, a space and the opening quote,
        // and runs to the next quote. The numbers are read only from behind it, so a label's own
        // digits are never taken for a coordinate.
        const size_t end = line.find('"', 17);
        const std::string text = line.substr(17, end - 17);
        // Assigning replaces an earlier place, so a text drawn twice, say as an axis label and as
        // a category name, keeps its later one. Tests that look up such a text depend on the order
        // in which the chart draws them.
        at[text] = Numbers(line.substr(end + 1));
    }
    return at;
}

// A slice's sweep is the size of its value over the sum of all sizes, times a full turn. 1, 1 and
// 2 add up to 4 and give a quarter, a quarter and a half; -1 and 3 give a quarter and three
// quarters.
TEST(ChartPies, SlicesSweepTheirSharesFromTheFirstAngle)
{
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::string options;
        double start;
        std::vector<double> sweeps;
    };
    // In the case with "x", reading stops at the value that is no number: the 2 behind it counts
    // neither as a slice nor in the total, so the 1 fills the circle. The oversized first angle is
    // held to 360 degrees, a full turn, and so starts at twelve o'clock like 0.
    const Case cases[] = {
        { "1, 1 and 2 from 0 degrees", { "1", "1", "2" }, "<c:firstSliceAng val=\"0\"/>", 1.5 * kPi,
            { kPi / 2, kPi / 2, kPi } },
        { "a first angle of 90 degrees starts at 3 o'clock", { "1", "3" }, "<c:firstSliceAng val=\"90\"/>", 0,
            { kPi / 2, 1.5 * kPi } },
        { "an angle past the schema's 360 is 360", { "1" }, "<c:firstSliceAng val=\"4294967295\"/>", 1.5 * kPi,
            { 2 * kPi } },
        { "zeros make no slice", { "0", "2", "0" }, "", 1.5 * kPi, { 2 * kPi } },
        { "all zeros draw nothing", { "0", "0" }, "", 0, {} },
        { "negative values count by size", { "-1", "3" }, "", 1.5 * kPi, { kPi / 2, 1.5 * kPi } },
        { "the first missing value ends the slices and their total", { "1", "x", "2" }, "", 1.5 * kPi, { 2 * kPi } },
    };
    for (const Case& c : cases) {
        Chart<KelmoPieChart> chart(Part("pieChart", Series(0, Cache("val", c.values)) + c.options));
        const std::vector<UIChartHelper::Slice> slices
            = UIChartHelper::PieSlices(chart.Element(), UIChartHelper::GetCategoriesCount(chart.Element()));
        // Stops here when the counts differ, since the loop below indexes the expected sweeps by
        // the slices returned. A zero value must give no entry at all, not one with a sweep of 0.
        ASSERT_EQ(slices.size(), c.sweeps.size()) << c.name;
        double sum = 0;
        for (size_t i = 0; i < slices.size(); ++i) {
            EXPECT_NEAR(slices[i].sweep, c.sweeps[i], 1e-9) << c.name << " slice " << i;
            sum += slices[i].sweep;
        }
        // Values that are all zero give no slices, so there is neither a start nor a sum to check.
        // For the others the sweeps must close the circle, even when some values were left out.
        if (!slices.empty()) {
            EXPECT_NEAR(slices[0].start, c.start, 1e-9) << c.name;
            EXPECT_NEAR(sum, 2 * kPi, 1e-9) << c.name;
        }
    }
}

TEST(ChartPies, DrawnSlicesAndExplosion)
{
    Chart<KelmoPieChart> chart(Part("pieChart",
        Series(0, "<c:explosion val=\"25\"/>" + Cache("val", { "1", "1", "2" })) + "<c:firstSliceAng val=\"0\"/>", "",
        ""));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 1000, 1000);
    const Plot p = PlotOf(renderer);
    // The pie is fitted to the shorter side. With a side of 800, half is 400 and the radius
    // becomes 400 / 1.25 = 320; an explosion of 25 percent moves a slice by 80, and 320 + 80 is
    // the half side again.
    const double side = std::min(p.w, p.h);
    // Pushed out a quarter of the radius, which shrinks to keep them inside.
    const double radius = side / 2 / 1.25;
    // Each arc is logged as centre x, centre y, radius, start and sweep, in that order; the checks
    // below index into it. The path's name comes before " arcTo " and is cut off with it.
    std::vector<std::vector<double>> arcs;
    for (const std::string& line : Lines(log)) {
        if (line.find(" arcTo ") != std::string::npos)
            arcs.push_back(Numbers(line.substr(line.find(" arcTo ") + 7)));
    }
    ASSERT_EQ(arcs.size(), 3u) << log;
    const double cx = p.x + p.w / 2, cy = p.y + p.h / 2;
    const double sweeps[] = { kPi / 2, kPi / 2, kPi };
    double start = 1.5 * kPi;
    for (size_t i = 0; i < 3; ++i) {
        // A slice is pushed out along the middle of its own sweep, so its arc's centre is the
        // pie's centre plus a quarter radius in that direction. The first slice runs from twelve
        // to three o'clock and moves up and to the right.
        const double middle = start + sweeps[i] / 2;
        EXPECT_NEAR(arcs[i][0], cx + 0.25 * radius * std::cos(middle), 0.01) << i;
        EXPECT_NEAR(arcs[i][1], cy + 0.25 * radius * std::sin(middle), 0.01) << i;
        EXPECT_NEAR(arcs[i][2], radius, 0.01) << i;
        EXPECT_NEAR(arcs[i][4], sweeps[i], 1e-4) << i;
        // Each slice starts where the last one ended. The start is followed here by hand, so a
        // wrong starting angle or order shows up as a wrong centre above.
        start += sweeps[i];
    }
    // Each slice in its category's colour.
    EXPECT_NE(log.find("setFillColorR 405060FF"), std::string::npos);
    EXPECT_NE(log.find("setFillColorR 405062FF"), std::string::npos);
}

TEST(ChartPies, LabelsAtTheOuterEndStayInTheFrame)
{
    // Labels outside the slices take room off the pie so that they stay in
    // the frame; labels on the slices take none.
    for (const char* position : { "outEnd", "ctr" }) {
        // Showing both the name and the value gives texts such as "1, 4", whose ", " tells these
        // labels from every other text in the drawing.
        const std::string labels = std::string("<c:dLbls><c:dLblPos val=\"") + position
            + "\"/><c:showVal val=\"1\"/><c:showCatName val=\"1\"/></c:dLbls>";
        Chart<KelmoPieChart> chart(Part("pieChart", Series(0, labels + Cache("val", { "4", "6", "3", "8" }))));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 450, 250);
        const Plot p = PlotOf(renderer);
        const double outside = std::string(position) == "outEnd";
        std::vector<double> radii;
        for (const std::string& line : Lines(log)) {
            const size_t at = line.find(" arcTo ");
            if (at != std::string::npos)
                radii.push_back(Numbers(line.substr(at + 7))[2]);
        }
        ASSERT_EQ(radii.size(), 4u) << position << "\n" << log;
        // Outside: 1.1 radii and a line of 12 below the centre within the
        // frame, between 0.8 and 0.9 of the whole radius.
        const double whole = std::min(p.w, p.h) / 2, cy = p.y + p.h / 2;
        // Solves for the radius at which a label still fits: its near edge is 1.1 radii from the
        // centre and it is 12 high, so 1.1 * r + 12 may not exceed the room on the tighter side.
        // With the centre at 125 in the frame of 250, that is (125 - 12) / 1.1, about 102.7.
        const double fits = (std::min(cy, 250 - cy) - 12) / 1.1;
        const double want = outside ? std::clamp(fits, 0.8 * whole, 0.9 * whole) : whole;
        // Makes sure the frame size chosen for this test is tight enough. If the upper limit of
        // 0.9 applied instead, the radii would come out right without the frame having had any
        // say.
        if (outside) {
            EXPECT_LT(want, 0.9 * whole) << "the frame binds";
        }
        for (double radius : radii)
            EXPECT_NEAR(radius, want, 1e-3) << position;
        // The labels ("1, 4" ...: names numbered from 1), each in the frame.
        size_t labelled = 0;
        // Only the texts with ", " are data labels. Counting them below keeps the test from
        // passing when no label was drawn and the loop checked nothing.
        for (const auto& [text, where] : TextPlaces(log)) {
            if (text.find(", ") == std::string::npos)
                continue;
            ++labelled;
            EXPECT_GE(where[1], 0) << position << " " << text;
            EXPECT_LE(where[1] + 12, 250) << position << " " << text;
        }
        EXPECT_EQ(labelled, 4u) << position << "\n" << log;
    }
}

TEST(ChartPies, BestFitLabelsThatDoNotFitTheirSliceStandOutside)
{
    // Whether a box centred 0.65 radii out lies on its slice.
    struct Fit {
        // The slice is given by its start and sweep in radians on a pie of radius 100. along is
        // how far out the box's centre lies in radii, on the middle of the sweep, and width and
        // height are the box's.
        double start, sweep, along, width, height;
        bool fits;
    };
    // In the case past the rim, the box's centre is 90 straight below the pie's and the box is 80
    // by 10. Its outer corner is 40 across and 95 down, about 103 from the centre, so it does not
    // fit. At a sweep of 0.01, the slice is less than 1 unit wide at 65 out. Sweeps or sizes that
    // are not finite count as not fitting.
    const Fit fits[] = {
        { 0, kPi, 0.65, 20, 10, true },
        { 0, 0.01, 0.65, 20, 10, false },
        { -kPi / 2, 2 * kPi, 0.65, 20, 10, true },
        { -kPi / 2, 2 * kPi, 0.9, 80, 10, false }, // past the rim
        { 1, kPi / 2, 0.5, 0, 0, true },
        { 0, NAN, 0.65, 20, 10, false },
        { 0, kPi, 0.65, INFINITY, 10, false },
    };
    for (const Fit& f : fits)
        EXPECT_EQ(UIChartHelper::PieLabelFits(f.start, f.sweep, 100, f.along, { f.width, f.height }), f.fits)
            << f.start << " " << f.sweep << " " << f.width;

    // Drawn: the wide slice's label stays on it, the sliver's goes out.
    for (const char* position : { "", "<c:dLblPos val=\"bestFit\"/>" }) {
        // Run once without a position and once with bestFit, with the same expectations, because a
        // pie's labels are placed by best fit when the file names no position.
        const std::string labels = std::string("<c:dLbls>") + position + "<c:showVal val=\"1\"/></c:dLbls>";
        // The value 1 in a total of 1000 makes a sliver of about 0.006 radians, far too narrow for
        // any text, while 999 fills nearly the whole circle.
        Chart<KelmoPieChart> chart(Part("pieChart", Series(0, labels + Cache("val", { "1", "999" }))));
        UIChartHelper renderer;
        const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart, 600, 600));
        const Plot p = PlotOf(renderer);
        double radius = 0;
        std::map<std::string, std::vector<double>> at, size;
        for (const std::string& line : lines) {
            const size_t arc = line.find(" arcTo ");
            if (arc != std::string::npos)
                radius = Numbers(line.substr(arc + 7))[2];
            // The texts are matched with both quotes, so "1" does not also match a longer text
            // that starts with 1. The measured size stands behind the "->" of a textSizeWithFont
            // line, width first.
            for (const char* text : { "\"1\"", "\"999\"" }) {
                if (line.rfind(std::string("drawTextAtPoint ") + text, 0) == 0)
                    at[text] = Numbers(line.substr(16 + std::string(text).size()));
                if (line.rfind(std::string("textSizeWithFont ") + text, 0) == 0)
                    size[text] = Numbers(line.substr(line.find("->") + 2));
            }
        }
        ASSERT_GT(radius, 0);
        ASSERT_EQ(at.size(), 2u) << position;
        ASSERT_EQ(size.size(), 2u) << position;
        // How far out a label's centre lies, in radii. The logged place is the text's top left
        // corner, so half the measured size is added before the distance from the pie's centre is
        // taken.
        auto out = [&](const char* text) {
            const double x = at[text][0] + size[text][0] / 2, y = at[text][1] + size[text][1] / 2;
            return std::hypot(x - (p.x + p.w / 2), y - (p.y + p.h / 2)) / radius;
        };
        EXPECT_NEAR(out("\"999\""), 0.65, 0.01) << position;
        EXPECT_GT(out("\"1\""), 1.0) << position;
    }
}

TEST(ChartPies, OutsideLabelsMoveClearOfEachOtherWithinTheFrame)
{
    // The nearest free place in fifths of the box's height: across near a
    // pie's top or bottom (away from the centre first), up or down at its
    // sides, never back into the pie; always within the frame.
    struct Move {
        // angle is the direction of the labelled slice from the pie's centre. It decides whether
        // the box may slide across, up or down, and which way it tries first.
        const char* what;
        QuvRect box;
        double angle;
        double dx, dy;
    };
    const QuvRect frame { 0, 0, 200, 100 };
    // Boxes stand a gap of 1 apart across; a step is 2.
    const std::vector<QuvRect> placed = { { 90, 40, 20, 10 } };
    // The placed box covers 90 to 110 across. The box at 72 ends at 92; one step of 2 to the left
    // ends it at 90, still short of the gap of 1, so it takes two steps, -4. The box at 106 needs
    // +6 to start at 112. From 85, clearing to the left takes 16, but moving up by 10 makes the
    // boxes touch at 40, which is enough in height.
    const Move moves[] = {
        { "free: stays", { 10, 70, 20, 10 }, -kPi / 2, 0, 0 },
        { "top, left of the centre: left", { 72, 40, 20, 10 }, -kPi / 2 - 0.2, -4, 0 },
        { "top, right of the centre: right", { 106, 40, 20, 10 }, -kPi / 2 + 0.2, 6, 0 },
        { "top, far across: up is nearer", { 85, 40, 20, 10 }, -kPi / 2 - 0.2, 0, -10 },
        { "right side, upper half: up", { 95, 36, 20, 10 }, -0.3, 0, -6 },
        { "right side, lower half: down", { 95, 44, 20, 10 }, 0.3, 0, 6 },
        { "past the frame's left: in", { -15, 70, 20, 10 }, kPi, 15, 0 },
        { "taller than the frame: left as it is down", { 150, -5, 20, 300 }, 0, 0, 0 },
    };
    for (const Move& m : moves) {
        // ClearOfLabels adds the box it has placed to the list, so that later labels keep clear of
        // it too. Each case works on its own copy, or it would also have to avoid the boxes of the
        // cases before it.
        std::vector<QuvRect> taken = placed;
        const QuvPoint shift = UIChartHelper::ClearOfLabels(taken, m.box, m.angle, frame, 1);
        EXPECT_NEAR(shift.x, m.dx, 1e-9) << m.what;
        EXPECT_NEAR(shift.y, m.dy, 1e-9) << m.what;
        // The box is added even when it did not move, and at its shifted place. The list must grow
        // by exactly one each time.
        ASSERT_EQ(taken.size(), 2u) << m.what;
        EXPECT_NEAR(taken[1].x, m.box.x + m.dx, 1e-9) << m.what;
    }

    // Past 128 labels there is no search: a covering box stays where it is
    // (with 2 boxes it would move).
    for (const size_t count : { size_t(2), size_t(200) }) {
        // Both crowds stand on one spot that the new box overlaps, so only their number differs.
        // With 2, the box at the right side moves down; with 200, it stays, but is still added to
        // the list.
        std::vector<QuvRect> crowd(count, QuvRect { 90, 40, 20, 10 });
        const QuvPoint kept = UIChartHelper::ClearOfLabels(crowd, { 95, 40, 20, 10 }, 0.3, frame, 1);
        EXPECT_EQ(kept.y != 0, count == 2) << count;
        EXPECT_EQ(crowd.size(), count + 1);
    }

    // Drawn: a large slice and four slivers at the top, labelled outside;
    // no two labels cover each other and each stands in the frame.
    const std::string labels = "<c:dLbls><c:dLblPos val=\"outEnd\"/><c:showVal val=\"1\"/></c:dLbls>";
    // The four slivers come to 6.75 of 207.25, about 12 degrees in all, and being last they end at
    // twelve o'clock, so their labels compete for the same place. The fractions keep the labels'
    // texts apart from category names, which are whole numbers.
    Chart<KelmoPieChart> chart(
        Part("pieChart", Series(0, labels + Cache("val", { "200.5", "1.25", "1.5", "1.75", "2.25" }))));
    // Without a legend the drawing holds the pie and its labels alone, and the frame of 300 by 160
    // is theirs to fill.
    chart.chart->SetShowLegend_(false);
    UIChartHelper renderer;
    const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart, 300, 160));
    std::map<std::string, std::vector<double>> at, size;
    for (const std::string& line : lines) {
        for (const char* text : { "\"200.5\"", "\"1.25\"", "\"1.5\"", "\"1.75\"", "\"2.25\"" }) {
            if (line.rfind(std::string("drawTextAtPoint ") + text, 0) == 0)
                at[text] = Numbers(line.substr(16 + std::string(text).size()));
            if (line.rfind(std::string("textSizeWithFont ") + text, 0) == 0)
                size[text] = Numbers(line.substr(line.find("->") + 2));
        }
    }
    ASSERT_EQ(at.size(), 5u);
    for (const auto& [text, a] : at) {
        const std::vector<double>& sa = size[text];
        EXPECT_GE(a[0], 0) << text;
        EXPECT_GE(a[1], 0) << text;
        EXPECT_LE(a[0] + sa[0], 300.001) << text;
        EXPECT_LE(a[1] + sa[1], 160.001) << text;
        for (const auto& [other, b] : at) {
            // Looks at each pair once and never at a label against itself, by comparing the texts
            // in the map's order.
            if (other <= text)
                continue;
            const std::vector<double>& sb = size[other];
            // Two boxes cover each other when they overlap both across and down. The comparisons
            // are strict, so boxes that only share an edge pass.
            const bool cover = a[0] < b[0] + sb[0] && b[0] < a[0] + sa[0] && a[1] < b[1] + sb[1] && b[1] < a[1] + sa[1];
            EXPECT_FALSE(cover) << text << " covers " << other;
        }
    }
}

TEST(ChartPies, DoughnutHoleAndHostileExplosions)
{
    // A ring's slice is bounded by two arcs, the outer and then the inner one back, so two slices
    // log four arcs. The first two radii belong to one slice, and a hole of 50 percent makes the
    // second half of the first.
    Chart<KelmoPieChart> ring(
        Part("doughnutChart", Series(0, Cache("val", { "1", "1" })) + "<c:holeSize val=\"50\"/>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *ring.chart);
    std::vector<double> radii;
    for (const std::string& line : Lines(log)) {
        if (line.find(" arcTo ") != std::string::npos)
            radii.push_back(Numbers(line.substr(line.find(" arcTo ") + 7))[2]);
    }
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_NEAR(radii[1], radii[0] / 2, 0.01);

    // 100,000 data points of huge explosions and indexes, one at the last
    // index a 32-bit number holds: the pie stays inside its plot area.
    std::string points;
    // Every third point carries the largest 32-bit index, the others their own number. Points 0
    // and 1 are among them, so both real slices do get a huge explosion; the rest match no slice.
    for (int i = 0; i < 100000; ++i)
        points += "<c:dPt><c:idx val=\"" + std::to_string(i % 3 == 2 ? 4294967295u : uint32_t(i))
            + "\"/><c:explosion val=\"999999\"/></c:dPt>";
    Chart<KelmoPieChart> hostile(Part("pieChart", Series(0, points + Cache("val", { "1", "2" }))));
    UIChartHelper other;
    const std::string drawn = Draw(other, *hostile.chart);
    const Plot p = PlotOf(other);
    for (const std::string& line : Lines(drawn)) {
        if (line.find(" arcTo ") == std::string::npos)
            continue;
        const std::vector<double> arc = Numbers(line.substr(line.find(" arcTo ") + 7));
        // The arc's centre minus and plus its radius are the furthest a slice can reach to either
        // side, whatever its direction. The radius must stay above 0 as well: a pie shrunk to
        // nothing would also be inside its plot area.
        EXPECT_GE(arc[0] - arc[2], p.x - 0.01);
        EXPECT_LE(arc[0] + arc[2], p.x + p.w + 0.01);
        EXPECT_GT(arc[2], 0);
    }
}

TEST(ChartLines, CategoryPositionsAndGaps)
{
    // path lists the expected elements with coordinates as fractions of the plot area, x from the
    // left and y from the top. They are turned into canvas units only in the comparison, so the
    // cases hold for any layout.
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::string valAx;
        std::string chart;
        std::vector<std::string> path;
    };
    // Plot fractions: x of category and y of value on a 0 to 10 axis.
    const Case cases[] = {
        { "points on the edges", { "0", "2", "4", "6", "8" }, kFixedTen, "",
            { "moveTo 0 1", "lineTo 0.25 0.8", "lineTo 0.5 0.6", "lineTo 0.75 0.4", "lineTo 1 0.2" } },
        { "points in the middle of cells", { "0", "2", "4", "6", "8" }, kFixedTen + "<c:crossBetween val=\"between\"/>",
            "", { "moveTo 0.1 1", "lineTo 0.3 0.8", "lineTo 0.5 0.6", "lineTo 0.7 0.4", "lineTo 0.9 0.2" } },
        { "a missing category breaks the line; the next point keeps its own value", { "2", "4", "-", "8" }, kFixedTen,
            "", { "moveTo 0 0.8", "lineTo 0.33333 0.6", "moveTo 1 0.2" } },
        { "spanned gap", { "2", "4", "-", "8" }, kFixedTen, "<c:dispBlanksAs val=\"span\"/>",
            { "moveTo 0 0.8", "lineTo 0.33333 0.6", "lineTo 1 0.2" } },
        { "gap as zero", { "2", "4", "-", "8" }, kFixedTen, "<c:dispBlanksAs val=\"zero\"/>",
            { "moveTo 0 0.8", "lineTo 0.33333 0.6", "lineTo 0.66667 1", "lineTo 1 0.2" } },
    };
    for (const Case& c : cases) {
        Chart<KelmoLineChart> chart(Part("lineChart", Series(0, Cache("val", c.values)), c.valAx,
            "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx>", c.chart));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const Plot p = PlotOf(renderer);
        const std::vector<std::string> path = StrokedPath(log, "102030FF");
        ASSERT_EQ(path.size(), c.path.size()) << c.name << "\n" << log;
        for (size_t i = 0; i < path.size(); ++i) {
            // The first six letters tell "moveTo" from "lineTo". A broken line is one path with a
            // second moveTo, so comparing the coordinates alone would miss a gap that was drawn
            // across.
            EXPECT_EQ(path[i].substr(0, 6), c.path[i].substr(0, 6)) << c.name << " " << i;
            const std::vector<double> got = Numbers(path[i]), want = Numbers(c.path[i]);
            EXPECT_NEAR(got[0], p.x + p.w * want[0], 0.05) << c.name << " " << i;
            EXPECT_NEAR(got[1], p.y + p.h * want[1], 0.05) << c.name << " " << i;
        }
    }
}

TEST(ChartAxes, ValueAxesOnTheRightAreLabelledThere)
{
    const std::string ns = "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea>";
    const std::string catAx = "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>";
    const std::string title = "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Hours</a:t></a:r></a:p></c:rich>"
                              "</c:tx></c:title>";
    struct Case {
        const char* name;
        std::string plot;
        bool leftToo;
    };
    const Case cases[] = {
        // Columns on 0 to 10 on the left, a line on a second axis of 0 to
        // 300 placed on the right.
        { "a second axis",
            "<c:barChart><c:barDir val=\"col\"/>" + Series(0, Cache("val", { "2", "4" }))
                + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:lineChart>"
                + Series(1, Cache("val", { "100", "200" })) + "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>"
                + catAx + "<c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/>" + kFixedTen
                + "<c:crossAx val=\"1\"/></c:valAx><c:catAx><c:axId val=\"3\"/><c:delete val=\"1\"/>"
                  "<c:axPos val=\"b\"/><c:crossAx val=\"4\"/></c:catAx><c:valAx><c:axId val=\"4\"/>"
                  "<c:scaling><c:max val=\"300\"/><c:min val=\"0\"/></c:scaling><c:axPos val=\"r\"/>"
                + title + "<c:majorUnit val=\"100\"/><c:crossAx val=\"3\"/><c:crosses val=\"max\"/></c:valAx>",
            true },
        // One line whose only value axis crosses at the categories' end.
        { "the only axis crossing at the end",
            "<c:lineChart>" + Series(0, Cache("val", { "100", "200" }))
                + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>" + catAx
                + "<c:valAx><c:axId val=\"2\"/><c:scaling><c:max val=\"300\"/><c:min val=\"0\"/></c:scaling>"
                  "<c:axPos val=\"l\"/>"
                + title + "<c:majorUnit val=\"100\"/><c:crossAx val=\"1\"/><c:crosses val=\"max\"/></c:valAx>",
            false },
    };
    for (const Case& c : cases) {
        // The part is put together by hand because Part writes only one chart element. The chart
        // class stays KelmoLineChart although the first case starts with bars.
        Chart<KelmoLineChart> chart(ns + c.plot + "</c:plotArea></c:chart></c:chartSpace>");
        chart.chart->SetShowLegend_(false);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 400, 300);
        const Plot p = PlotOf(renderer);
        const double right = p.x + p.w;
        // Both axes of the first case have a label "0". The map keeps the last one drawn, so the
        // check of "0" beside the right edge relies on the right axis being labelled after the
        // left one.
        std::map<std::string, std::vector<double>> at = TextPlaces(log);
        // 0 to 300 by 100 beside the right edge, each centred on its step.
        for (int i = 0; i <= 3; ++i) {
            // Step i stands i / 3 of the height above the bottom: 100 is a third of the way up.
            // Labels begin 8 units right of the plot area, and 6, half a line of 12, is added to
            // reach the middle of the text.
            const std::string label = std::to_string(i * 100);
            ASSERT_EQ(at.count(label), 1u) << c.name << " " << label << "\n" << log;
            EXPECT_NEAR(at[label][0], right + 8, 1e-3) << c.name << " " << label;
            EXPECT_NEAR(at[label][1] + 6, p.y + p.h * (1 - i / 3.0), 0.5) << c.name << " " << label;
        }
        // The right labels and the title fit inside the frame: the plot
        // area kept their room.
        EXPECT_LE(right + 8 + 18, 400) << c.name;
        EXPECT_LT(right, 400 - 18 - 11 - 12) << c.name;
        ASSERT_EQ(at.count("Hours"), 1u) << c.name << "\n" << log;
        // A turn of -pi / 2 sets the title upright beside the axis, reading upwards, since
        // positive angles run clockwise on this canvas.
        EXPECT_NE(log.find("rotateCTM -1.570796"), std::string::npos) << c.name;
        // The axis line stands on the right edge.
        bool axisLine = false;
        for (const std::string& line : Lines(log)) {
            // Other calls give an empty list, and the size test below comes first, so the
            // coordinates are read only from real lines.
            const std::vector<double> n
                = line.rfind("drawLine ", 0) == 0 ? Numbers(line.substr(9)) : std::vector<double>();
            axisLine |= n.size() >= 4 && std::fabs(n[0] - right) < 1e-3 && std::fabs(n[2] - right) < 1e-3
                && std::fabs(n[1] - p.y) < 1e-3 && std::fabs(n[3] - (p.y + p.h)) < 1e-3;
        }
        EXPECT_TRUE(axisLine) << c.name;
        // "10" occurs only on the left axis, since the right one goes up in hundreds, so it shows
        // that the first axis kept its place. The 12 added to its x is the width of two digits, as
        // 18 above is that of three.
        if (c.leftToo) {
            // The first axis keeps its labels on the left.
            ASSERT_EQ(at.count("10"), 1u) << c.name;
            EXPECT_LT(at["10"][0] + 12, p.x) << c.name;
        } else {
            // Nothing stands left of the plot area but its margin.
            EXPECT_LT(p.x, 4) << c.name;
        }
    }
}

TEST(ChartAxes, ARightValueAxisWidensItsStepForItsLabels)
{
    // A line on a second axis of its own, from 0 to about 1000, in a plot
    // area some 50 high: its labels stand at least 1.15 lines apart, while
    // the bars' axis, fixed in the file, keeps its steps.
    const std::string ns = "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea>";
    Chart<KelmoLineChart> chart(ns + "<c:barChart><c:barDir val=\"col\"/>" + Series(0, Cache("val", { "2", "4" }))
        + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:lineChart>"
        + Series(1, Cache("val", { "100", "950", "430" }))
        + "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart><c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/>"
          "<c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/>"
        + kFixedTen
        + "<c:crossAx val=\"1\"/></c:valAx><c:catAx><c:axId val=\"3\"/><c:delete val=\"1\"/><c:axPos val=\"b\"/>"
          "<c:crossAx val=\"4\"/></c:catAx><c:valAx><c:axId val=\"4\"/><c:axPos val=\"r\"/><c:crossAx val=\"3\"/>"
          "<c:crosses val=\"max\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>");
    // With no legend beside it, the plot area's right edge plus 8 is where the second axis's
    // labels must start, which is how they are picked out below.
    chart.chart->SetShowLegend_(false);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 400, 90);
    const Plot p = PlotOf(renderer);
    // Collects the heights of the texts that start 8 units right of the plot area, the second
    // axis's labels. They come out in the order of their texts, so they are sorted before
    // neighbours are compared.
    std::vector<double> downs;
    for (const auto& [text, where] : TextPlaces(log))
        if (std::fabs(where[0] - (p.x + p.w + 8)) < 1e-3)
            downs.push_back(where[1]);
    // At least two labels are needed for a distance between them. Lines of 12 must stand 1.15 * 12
    // = 13.8 apart, so a plot area of 50 has room for three steps and four labels at the most.
    ASSERT_GE(downs.size(), 2u) << log;
    std::sort(downs.begin(), downs.end());
    for (size_t i = 1; i < downs.size(); ++i)
        EXPECT_GE(downs[i] - downs[i - 1], 1.15 * 12 - 1e-3) << i << "\n" << log;
    // The bars' axis has its step of 2 from the file, so its 8 must still be there, however close
    // the labels stand. A step widened to 5 or 10 would skip it.
    EXPECT_NE(log.find("drawTextAtPoint \"8\""), std::string::npos);
}

TEST(ChartLines, DashesWidthsMarkersAndErrorBars)
{
    // Outline widths in the file are in EMU, 12700 to a point, so 25400 is the width of 2 that the
    // stroke shows below.
    const std::string dotted = "<c:spPr><a:ln w=\"25400\"><a:prstDash val=\"sysDot\"/></a:ln></c:spPr>";
    // The amounts above and below the point come from caches of their own with a single entry, so
    // only the first point has an error bar.
    const std::string errors = "<c:errBars><c:plus><c:numRef><c:numCache><c:ptCount val=\"1\"/><c:pt idx=\"0\">"
                               "<c:v>2</c:v></c:pt></c:numCache></c:numRef></c:plus><c:minus><c:numRef><c:numCache>"
                               "<c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numCache></c:numRef>"
                               "</c:minus></c:errBars>";
    Chart<KelmoLineChart> chart(Part(
        "lineChart", Series(0, dotted + errors + Cache("val", { "5", "5" })) + "<c:marker val=\"1\"/>", kFixedTen));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    const Plot p = PlotOf(renderer);
    EXPECT_NE(log.find("setLineDash 0 2 2 3"), std::string::npos) << log;
    EXPECT_NE(log.find(" | stroke 2\n"), std::string::npos) << log;
    // The error bar at the first point: 2 up and 1 down on an axis of 10.
    const double y = p.y + p.h * 0.5;
    // Takes the first line with both ends on the plot area's left edge, where the first category
    // stands when points lie on the edges. The bar runs from its lower end, 5 - 1 = 4, to its
    // upper end, 5 + 2 = 7, so the first y is the larger one.
    std::vector<double> first;
    for (const std::string& line : Lines(log)) {
        if (line.rfind("drawLine ", 0) == 0) {
            const std::vector<double> n = Numbers(line.substr(9));
            if (std::fabs(n[0] - p.x) < 0.01 && std::fabs(n[2] - p.x) < 0.01) {
                first = n;
                break;
            }
        }
    }
    ASSERT_EQ(first.size(), 4u) << log;
    EXPECT_NEAR(first[1], y + p.h * 0.1, 0.05);
    EXPECT_NEAR(first[3], y - p.h * 0.2, 0.05);
    // Diamonds (series 0) centred on the values, 7 points across.
    bool diamond = false;
    // A diamond's path starts at its left corner, half its width of 7 from the centre, so the one
    // on the last point starts 3.5 left of the plot area's right edge, at the height of the value
    // 5.
    for (const std::string& line : Lines(log)) {
        const size_t at = line.find(" moveTo ");
        if (at == std::string::npos)
            continue;
        const std::vector<double> n = Numbers(line.substr(at + 8));
        diamond |= std::fabs(n[0] - (p.x + p.w - 3.5)) < 0.01 && std::fabs(n[1] - y) < 0.01;
    }
    EXPECT_TRUE(diamond) << log;
}

TEST(ChartLines, ASeriesFillWithoutAnOutlineColoursTheMarkersOutlinesAlone)
{
    // The line is stroked in the series colour (the import's: its
    // outline's fill, else its style's), never in the series' fill; the
    // squares are filled in the marker's own fill, else the series colour,
    // and outlined in the series' outline fill, else the series' fill, else
    // their own fill.
    enum Outline { kNone, kGreen, kNoFill };
    // redFill, outline and markerFill say what the part sets, while lined, fill and stroke are
    // what the drawing must show: whether the series' line exists, and the marker's two colours.
    struct Case {
        const char* what;
        bool redFill;
        Outline outline;
        bool markerFill;
        bool lined;
        const char* fill;
        const char* stroke;
    };
    const Case cases[] = {
        { "a fill alone", true, kNone, false, true, "102030FF", "AA0000FF" },
        { "a fill and an outline", true, kGreen, false, true, "102030FF", "00BB00FF" },
        { "a fill and no outline", true, kNoFill, false, false, "102030FF", "102030FF" },
        { "nothing of its own", false, kNone, false, true, "102030FF", "102030FF" },
        { "the marker's own fill", true, kNone, true, true, "0000CCFF", "AA0000FF" },
    };
    for (const Case& c : cases) {
        // The fill is written before the outline in the shape's properties. The lookup of the
        // outline below counts on it: with a fill in front, the a:ln tag is child 1.
        std::string own = c.redFill ? "<a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill>" : "";
        if (c.outline == kGreen)
            own += "<a:ln><a:solidFill><a:srgbClr val=\"00BB00\"/></a:solidFill></a:ln>";
        if (c.outline == kNoFill)
            own += "<a:ln><a:noFill/></a:ln>";
        const std::string marker = std::string("<c:marker><c:symbol val=\"square\"/>")
            + (c.markerFill ? "<c:spPr><a:solidFill><a:srgbClr val=\"0000CC\"/></a:solidFill></c:spPr>" : "")
            + "</c:marker>";
        Chart<KelmoLineChart> chart(Part("lineChart",
            Series(0, (own.empty() ? "" : "<c:spPr>" + own + "</c:spPr>") + marker + Cache("val", { "2", "6" })),
            kFixedTen));
        chart.chart->SetShowLegend_(false);
        // The import leaves each fill resolved by the tag that holds it.
        const DML_21_2_ser_Base* series = chart.Element()->m_pSers[0].get();
        if (c.redFill)
            chart.chart->SetResolvedFill_(series->m_pSpPr->GetElement(), 0xAA0000FF);
        if (c.outline == kGreen)
            chart.chart->SetResolvedFill_(series->m_pSpPr->GetElement()->GetSubTag(1), 0x00BB00FF);
        if (c.markerFill)
            chart.chart->SetResolvedFill_(series->m_pMarker_->m_pSpPr->GetElement(), 0x0000CCFF);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        // The colours of the stroked paths that run through the points
        // (the squares are rectangles).
        std::set<std::string> lines;
        // A path with a lineTo is the series' line; the square markers are logged as addRect and
        // so never count. The line break in front of the name makes the match start at the
        // beginning of a log line.
        std::string stroke;
        for (const std::string& line : Lines(log)) {
            if (line.rfind("setStrokeColorR ", 0) == 0)
                stroke = line.substr(16);
            if (line.rfind("strokePath ", 0) != 0)
                continue;
            const std::string name = line.substr(11, line.find(' ', 11) - 11);
            if (log.find("\n" + name + " lineTo ") != std::string::npos)
                lines.insert(stroke);
        }
        // Comparing whole sets catches both errors: a line in another colour, and a line drawn
        // although its outline has no fill. In that case the set must be empty.
        EXPECT_EQ(lines, c.lined ? std::set<std::string> { "102030FF" } : std::set<std::string> {}) << c.what;
        // A marker sets its fill colour and right after it its stroke colour. Looking for the two
        // lines together ties the colours to one marker, so they cannot come from two different
        // shapes.
        const std::string square = std::string("setFillColorR ") + c.fill + "\nsetStrokeColorR " + c.stroke + "\n";
        EXPECT_NE(log.find(square), std::string::npos) << c.what << "\n" << log;
    }
}

TEST(ChartLines, ALegendKeyShowsTheFillOfASeriesWithoutAnOutline)
{
    // A line series' key takes the series' fill when it sets a fill and no
    // outline (none, or one without a fill); otherwise the series colour.
    struct Case {
        const char* what;
        const char* own;
        const char* key;
    };
    const Case cases[] = {
        { "a fill alone", "<a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill>", "AA0000FF" },
        { "a fill and no outline", "<a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill><a:ln><a:noFill/></a:ln>",
            "AA0000FF" },
        { "a fill and an outline",
            "<a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill>"
            "<a:ln><a:solidFill><a:srgbClr val=\"00BB00\"/></a:solidFill></a:ln>",
            "102030FF" },
        { "nothing of its own", "", "102030FF" },
    };
    for (const Case& c : cases) {
        // An empty own writes no properties at all, which differs from empty ones: the series then
        // has no shape tag to register a colour for, and the block below is skipped.
        const std::string own = *c.own ? std::string("<c:spPr>") + c.own + "</c:spPr>" : "";
        Chart<KelmoLineChart> chart(Part("lineChart",
            Series(0,
                "<c:tx><c:v>Key</c:v></c:tx>" + own + "<c:marker><c:symbol val=\"square\"/></c:marker>"
                    + Cache("val", { "2", "6" })),
            kFixedTen));
        const DML_21_2_ser_Base* series = chart.Element()->m_pSers[0].get();
        if (*c.own) {
            XMLTag* shape = series->m_pSpPr->GetElement();
            chart.chart->SetResolvedFill_(shape, 0xAA0000FF);
            if (std::string(c.own).find("00BB00") != std::string::npos)
                chart.chart->SetResolvedFill_(shape->GetSubTag(1), 0x00BB00FF);
        }
        UIChartHelper renderer;
        const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart));
        // The key's square is the last fill before its name; its run of line
        // the last line drawn before it.
        size_t name = 0;
        // Finds the key's name, drawn after its symbol. When the loop reaches the end, the name
        // was never drawn, and the assertion stops the test before the missing line is used.
        while (name < lines.size() && lines[name].rfind("drawTextAtPoint \"Key\"", 0) != 0)
            ++name;
        ASSERT_LT(name, lines.size()) << c.what;
        std::string fill, stroke, squareFill, lineStroke;
        bool squareSeen = false;
        // Replays the colours up to the name. Each fillPath and drawLine overwrites what the one
        // before it left, so at the end the two results belong to the last of each kind before the
        // name.
        for (size_t i = 0; i < name; ++i) {
            if (lines[i].rfind("setFillColorR ", 0) == 0)
                fill = lines[i].substr(14);
            if (lines[i].rfind("setStrokeColorR ", 0) == 0)
                stroke = lines[i].substr(16);
            if (lines[i].rfind("fillPath ", 0) == 0) {
                squareFill = fill;
                squareSeen = true;
            }
            if (lines[i].rfind("drawLine ", 0) == 0)
                lineStroke = stroke;
        }
        ASSERT_TRUE(squareSeen) << c.what;
        EXPECT_EQ(squareFill, c.key) << c.what;
        // A series whose outline has no fill is left out of the line check: its key need not hold
        // a run of line, and the last line before the name could then belong to another part of
        // the chart.
        if (std::string(c.own).find("noFill") == std::string::npos) {
            EXPECT_EQ(lineStroke, c.key) << c.what;
        }
    }
}

TEST(ChartLines, ASeriesTheChartHoldsNoEntryForShowsItsOwnColours)
{
    // A series past the chart object's entries (as one beside bars of
    // another kind) is drawn in its outline's colour, else its fill's,
    // else the default blue.
    struct Case {
        const char* what;
        const char* properties;
        bool outline;
        bool fill;
        const char* expected;
    };
    const Case cases[] = {
        { "an outline", "<c:spPr><a:ln><a:solidFill><a:srgbClr val=\"CC0000\"/></a:solidFill></a:ln></c:spPr>", true,
            false, "CC0000FF" },
        { "a fill", "<c:spPr><a:solidFill><a:srgbClr val=\"00CC00\"/></a:solidFill></c:spPr>", false, true,
            "00CC00FF" },
        { "nothing of its own", "", false, false, "4472C4FF" },
    };
    for (const Case& c : cases) {
        // Index 9 lies past the eight entries that the constructor makes, so no entry can supply a
        // colour, and the one seen must come from the series' own properties or the default.
        Chart<KelmoLineChart> chart(
            Part("lineChart", Series(9, std::string(c.properties) + Cache("val", { "2", "6" })), kFixedTen));
        chart.chart->SetShowLegend_(false);
        const DML_21_2_ser_Base* series = chart.Element()->m_pSers[0].get();
        // Here the outline is the only thing in the properties, so it is child 0. Where a fill is
        // written in front of it, as in the tests above, it is child 1.
        if (c.outline)
            chart.chart->SetResolvedFill_(series->m_pSpPr->GetElement()->GetSubTag(0), 0xCC0000FF);
        if (c.fill)
            chart.chart->SetResolvedFill_(series->m_pSpPr->GetElement(), 0x00CC00FF);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const std::vector<std::string> path = StrokedPath(log, c.expected);
        ASSERT_FALSE(path.empty()) << c.what << "\n" << log;
        EXPECT_EQ(path[0].rfind("moveTo ", 0), 0u) << c.what;
        EXPECT_EQ(path.size(), 2u) << c.what << ": the line of two points";
    }
}

TEST(ChartLines, ErrorBarCapsUnlessNoEndCapIsSet)
{
    // An absent element means caps. One without a val attribute counts as true and hides them, as
    // the explicit "1" and "true" do.
    const struct {
        std::string endCap;
        bool caps;
    } cases[] = {
        { "", true },
        { "<c:noEndCap val=\"0\"/>", true },
        { "<c:noEndCap val=\"false\"/>", true },
        { "<c:noEndCap val=\"1\"/>", false },
        { "<c:noEndCap val=\"true\"/>", false },
        { "<c:noEndCap/>", false },
    };
    for (const auto& c : cases) {
        // Only amounts above the point are given, although the type says both, so the bar runs
        // from 5 up to 7. Unlike the test above, the cache has two entries, because the bar looked
        // at is the second point's.
        const std::string errors = "<c:errBars><c:errBarType val=\"both\"/><c:errValType val=\"cust\"/>" + c.endCap
            + "<c:plus><c:numRef><c:numCache><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>2</c:v></c:pt>"
              "<c:pt idx=\"1\"><c:v>2</c:v></c:pt></c:numCache></c:numRef></c:plus></c:errBars>";
        Chart<KelmoLineChart> chart(Part("lineChart", Series(0, errors + Cache("val", { "5", "5" })), kFixedTen));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const Plot p = PlotOf(renderer);
        // At the last point (x at the plot's right edge): the bar from 5 up to
        // 7, and a cap across each end when caps are drawn.
        const double x = p.x + p.w, top = p.y + p.h * 0.3, bottom = p.y + p.h * 0.5;
        bool bar = false;
        int caps = 0;
        for (const std::string& line : Lines(log)) {
            if (line.rfind("drawLine ", 0) != 0)
                continue;
            const std::vector<double> n = Numbers(line.substr(9));
            if (n.size() != 4)
                continue;
            bar |= std::fabs(n[0] - x) < 0.01 && std::fabs(n[2] - x) < 0.01 && std::fabs(n[1] - bottom) < 0.05
                && std::fabs(n[3] - top) < 0.05;
            // A cap is level and has its middle on the bar. Needing an end on either side of x
            // keeps out an axis line or gridline, which stops at the plot area's edge.
            const bool across
                = std::fabs(n[1] - n[3]) < 0.01 && n[0] < x && n[2] > x && std::fabs((n[0] + n[2]) / 2 - x) < 0.01;
            // The condition adds 1 or 0, so caps ends as the number of caps at either end of the
            // bar. Two are expected, the one at the point's own value included.
            caps += across && (std::fabs(n[1] - top) < 0.05 || std::fabs(n[1] - bottom) < 0.05);
        }
        EXPECT_TRUE(bar) << c.endCap << "\n" << log;
        EXPECT_EQ(caps, c.caps ? 2 : 0) << c.endCap << "\n" << log;
    }
}

TEST(ChartLines, LinearTrendlineAtItsFittedValues)
{
    // Values 2, 4, 6: the fit runs from 2 at the first category to 6 at the
    // last, not from its value at x = 0; a single point has no trend.
    const std::string trend = "<c:trendline><c:trendlineType val=\"linear\"/></c:trendline>";
    // The fit through 2, 4 and 6 at positions 1, 2 and 3 is y = 2x. At 0 it would be 0, so a line
    // starting there would begin at the bottom of the plot area instead of 0.8 down, at the value
    // 2.
    for (const std::vector<std::string>& values : { std::vector<std::string> { "2", "4", "6" }, { "5" } }) {
        Chart<KelmoLineChart> chart(Part("lineChart", Series(0, trend + Cache("val", values)), kFixedTen));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const Plot p = PlotOf(renderer);
        std::vector<double> line;
        const std::vector<std::string> lines = Lines(log);
        // The trendline is known by its dashes: the drawLine comes three calls after the dash
        // pattern is set. The bound i + 3 keeps that look ahead inside the log.
        for (size_t i = 0; i + 3 < lines.size(); ++i) {
            if (lines[i] == "setLineDash 0 2 2 2" && lines[i + 3].rfind("drawLine ", 0) == 0)
                line = Numbers(lines[i + 3].substr(9));
        }
        // One value gives no slope, so no dashed line may appear. The list stays empty, and the
        // coordinates are not looked at.
        if (values.size() == 1) {
            EXPECT_TRUE(line.empty()) << log;
            continue;
        }
        ASSERT_EQ(line.size(), 4u) << log;
        EXPECT_NEAR(line[0], p.x, 0.05);
        EXPECT_NEAR(line[1], p.y + p.h * 0.8, 0.05);
        EXPECT_NEAR(line[2], p.x + p.w, 0.05);
        EXPECT_NEAR(line[3], p.y + p.h * 0.4, 0.05);
    }
}

TEST(ChartLines, TrendlinesFollowTheirElementsSeriesInTheLegend)
{
    // Keys: First, Sales, then the trendline of Sales as a dashed run in
    // its line's colour; a trendline of an unnamed series has no name in
    // its brackets, and a kind not drawn has no key.
    const std::string linear = "<c:trendline><c:trendlineType val=\"linear\"/></c:trendline>";
    const std::string moving = "<c:trendline><c:trendlineType val=\"movingAvg\"/></c:trendline>";
    // The first series has a name but a trendline of a kind that is not drawn, the second a name
    // and a linear one, the third a linear one but no name. That makes three series keys and two
    // trendline keys.
    Chart<KelmoLineChart> chart(Part("lineChart",
        Series(0, "<c:tx><c:v>First</c:v></c:tx>" + moving + Cache("val", { "1", "2" }))
            + Series(1, "<c:tx><c:v>Sales</c:v></c:tx>" + linear + Cache("val", { "2", "3" }))
            + Series(2, linear + Cache("val", { "3", "1" })),
        kFixedTen, "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx>",
        "<c:legend><c:legendPos val=\"r\"/></c:legend>"));
    UIChartHelper renderer;
    const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart));
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        if (line.rfind("drawTextAtPoint \"", 0) == 0)
            texts.push_back(line.substr(17, line.find('"', 17) - 17));
    // The legend is drawn last, so its five names are the last five texts of the log. The min
    // keeps the start inside the list when fewer texts were drawn; the comparison then fails
    // instead of reading before the beginning.
    const std::vector<std::string> keys(texts.end() - std::min<size_t>(texts.size(), 5), texts.end());
    EXPECT_EQ(keys, (std::vector<std::string> { "First", "Sales", "Series3", "Linear (Sales)", "Linear ()" }));
    // The key of Linear (Sales): dashed, in the second series' colour.
    size_t key = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("drawTextAtPoint \"Linear (Sales)\"", 0) == 0)
            key = i;
    // The key's calls are looked up by their distance before the name, so there must be that many
    // lines in front of it. 102031FF is the colour of series 1, the trendline's own series.
    ASSERT_GT(key, 5u);
    EXPECT_EQ(lines[key - 5], "setStrokeColorR 102031FF");
    EXPECT_EQ(lines[key - 4], "setLineDash 0 2 2 2");
    EXPECT_EQ(lines[key - 3].rfind("drawLine ", 0), 0u);
}

TEST(ChartMarkers, ShapesOfSeries)
{
    struct Case {
        const char* name;
        std::string marker;
        uint32_t position;
        int32_t shape;
    };
    // Shapes are single bits, and 1 stands for none. Automatic shapes go by position: 0, 1 and 2
    // give 8, 16 and 32, position 7 gives none, position 9 the thick dash of 4, and position 10
    // starts again at 8. A symbol in the file overrides the position; a marker that holds only a
    // size does not.
    const Case cases[] = {
        { "first automatic: diamond", "", 0, 8 },
        { "third automatic: triangle", "", 2, 32 },
        { "eighth automatic: none", "", 7, 1 },
        { "tenth automatic: the thick dash", "", 9, 4 },
        { "eleventh: diamond again", "", 10, 8 },
        { "a marker without a symbol is automatic", "<c:marker><c:size val=\"9\"/></c:marker>", 1, 16 },
        { "picture draws nothing", "<c:marker><c:symbol val=\"picture\"/></c:marker>", 0, 1 },
        { "none draws nothing", "<c:marker><c:symbol val=\"none\"/></c:marker>", 0, 1 },
        { "circle", "<c:marker><c:symbol val=\"circle\"/></c:marker>", 0, 256 },
        { "x", "<c:marker><c:symbol val=\"x\"/></c:marker>", 0, 64 },
    };
    for (const Case& c : cases) {
        Chart<KelmoLineChart> chart(Part("lineChart", Series(0, c.marker + Cache("val", { "1" }))));
        // The position is passed apart from the series, whose idx is 0 in every case here, so the
        // automatic shape must come from the position and not from the idx.
        EXPECT_EQ(UIChartHelper::GetMarkerIndex(chart.Element()->m_pSers[0].get(), c.position), c.shape) << c.name;
    }
}

TEST(ChartMarkers, DashAndSquareTogether)
{
    // drawMarker is called on its own, without Draw, so the scale that a full drawing would work
    // out is set by hand; at 1, the logged lengths are those of the marker itself.
    UIChartHelper renderer;
    renderer.m_fScaleFactor = 1;
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    // Two shape bits are given at once, 4 for the dash and 16 for the square, and each is drawn.
    // At size 7 the half is 3.5: the dash runs 5.25 to either side of 100, and the square of 5.25
    // starts 2.625 before it.
    renderer.drawMarker(*canvas, 100, 100, 0x112233FF, 0x445566FF, 4 | 16, 7);
    const std::string log = canvas->GetLogText();
    // The dash 3 x 3.5 across, then a square of 2 x 0.75 x 3.5.
    EXPECT_NE(log.find("drawLine 94.75 100 105.25 100"), std::string::npos) << log;
    EXPECT_NE(log.find("addRect 97.375 97.375 5.25 5.25"), std::string::npos) << log;
}

TEST(ChartMarkers, HostileSizesAndManySeries)
{
    // Sizes 0 and a million are held to the schema's 2 to 72 points; 40
    // series each get a shape without running past the shape bits.
    std::string series;
    // The first series has size 0 and the others a million, so both limits are met in one drawing.
    // Forty series go round the automatic shapes several times.
    for (int i = 0; i < 40; ++i) {
        const std::string size = i == 0 ? "0" : "1000000";
        series += Series(i, "<c:marker><c:size val=\"" + size + "\"/></c:marker>" + Cache("val", { "1", "2" }));
    }
    Chart<KelmoLineChart> chart(Part("lineChart", series));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    for (const std::string& line : Lines(log)) {
        if (line.find(" addRect ") == std::string::npos)
            continue;
        const std::vector<double> rect = Numbers(line.substr(line.find(" addRect ") + 9));
        EXPECT_LE(rect[2], 72.01) << line;
    }
    // Each position must give a shape within 1 to 2048. A shift by the plain position would leave
    // that range long before 39.
    for (uint32_t i = 0; i < 40; ++i) {
        const int32_t shape = UIChartHelper::GetMarkerIndex(chart.Element()->m_pSers[i].get(), i);
        EXPECT_TRUE(shape >= 1 && shape <= 2048) << i;
    }
}

TEST(ChartScatter, PointsAgainstBothScales)
{
    // Text x values are numbered 1, 2, 3; markers stand at (x - min) / length.
    const std::string text = "<c:xVal><c:strRef><c:strCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>a</c:v></c:pt>"
                             "</c:strCache></c:strRef></c:xVal>";
    // A scatter chart has two value axes, so this one takes the place of the category axis and
    // must carry its id, 1. Its minimum of 1 is chosen so that measuring from 0 gives other
    // places.
    const std::string xAxis = "<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:scaling><c:max val=\"5\"/>"
                              "<c:min val=\"1\"/></c:scaling><c:majorUnit val=\"1\"/></c:valAx>";
    Chart<KelmoScatterChart> chart(Part("scatterChart",
        "<c:scatterStyle val=\"lineMarker\"/>" + Series(0, text + Cache("yVal", { "2", "4", "6" })), kFixedTen, xAxis));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    const Plot p = PlotOf(renderer);
    const std::vector<std::string> path = StrokedPath(log, "102030FF");
    ASSERT_EQ(path.size(), 3u) << log;
    // On an x axis from 1 to 5: measured from its minimum, not from 0.
    const double xs[] = { 0, 0.25, 0.5 }, ys[] = { 0.8, 0.6, 0.4 };
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<double> n = Numbers(path[i]);
        EXPECT_NEAR(n[0], p.x + p.w * xs[i], 0.05) << i;
        EXPECT_NEAR(n[1], p.y + p.h * ys[i], 0.05) << i;
    }
    // Axis labels along x: 1 to 5.
    for (const char* word : { "drawTextAtPoint \"1\"", "drawTextAtPoint \"5\"" })
        EXPECT_NE(log.find(word), std::string::npos) << word;
}

TEST(ChartScatter, EndLabelsWiderThanTheirRoomStayInTheFrame)
{
    // Dates a label each end: the last, centred on the plot's right edge,
    // would cross the frame; it moves in, whole, as the first would at the
    // left.
    const std::string xAxis = "<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/>"
                              "<c:numFmt formatCode=\"m/d/yyyy\" sourceLinked=\"0\"/><c:scaling><c:max val=\"40470\"/>"
                              "<c:min val=\"40440\"/></c:scaling><c:majorUnit val=\"30\"/></c:valAx>";
    Chart<KelmoScatterChart> chart(Part("scatterChart",
        "<c:scatterStyle val=\"lineMarker\"/>"
            + Series(0, Cache("xVal", { "40450", "40460" }) + Cache("yVal", { "2", "4" })),
        kFixedTen, xAxis));
    chart.chart->SetShowLegend_(false);
    UIChartHelper renderer;
    const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart, 300, 200));
    const Plot p = PlotOf(renderer);
    std::map<std::string, std::vector<double>> at, size;
    for (const std::string& line : lines) {
        for (const char* date : { "9/19/2010", "10/19/2010" }) {
            const std::string quoted = std::string("\"") + date + "\"";
            if (line.rfind("drawTextAtPoint " + quoted, 0) == 0)
                at[date] = Numbers(line.substr(16 + quoted.size()));
            if (line.rfind("textSizeWithFont " + quoted, 0) == 0)
                size[date] = Numbers(line.substr(line.find("->") + 2));
        }
    }
    ASSERT_EQ(at.size(), 2u);
    ASSERT_EQ(size.size(), 2u);
    // The last label ends on the frame's right edge: its x is the frame's 300 less its own width.
    // Nothing is cut off, since the text keeps its full measured width.
    EXPECT_NEAR(at["10/19/2010"][0], 300 - size["10/19/2010"][0], 1e-3);
    // Centred, the label would start half its width left of the plot area's edge. Starting further
    // left than that shows that it was moved, and did not just happen to fit.
    EXPECT_LT(at["10/19/2010"][0], p.x + p.w - size["10/19/2010"][0] / 2);
    // The first label is held to the frame's left edge only when centring would take it past 0;
    // otherwise it stays centred, and the max covers both.
    EXPECT_NEAR(at["9/19/2010"][0], std::max(0.0, p.x - size["9/19/2010"][0] / 2), 1e-3);
}

TEST(ChartScatter, AnOuterBoxHoldsTheEndLabels)
{
    // Dates from 9/19/2010 to 10/19/2010 (54 and 60 wide), centred on the
    // plot area's ends, and no value labels: the box of 600 x 400 at
    // (0.1, 0.1) sized 0.8 x 0.8, 60 to 540 across, keeps half of each end
    // label inside it. Reversed, the ends change sides.
    for (const bool reversed : { false, true }) {
        const std::string xAxis = std::string("<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/>")
            + "<c:numFmt formatCode=\"m/d/yyyy\" sourceLinked=\"0\"/><c:scaling>"
            + (reversed ? "<c:orientation val=\"maxMin\"/>" : "")
            + "<c:max val=\"40470\"/><c:min val=\"40440\"/></c:scaling><c:majorUnit val=\"30\"/></c:valAx>";
        // The value axis has its labels switched off, so nothing but the end labels of the x axis
        // can take room at the sides of the box.
        Chart<KelmoScatterChart> chart(Part("scatterChart",
            "<c:scatterStyle val=\"lineMarker\"/>"
                + Series(0, Cache("xVal", { "40450", "40460" }) + Cache("yVal", { "2", "4" })),
            kFixedTen + "<c:tickLblPos val=\"none\"/>", xAxis));
        chart.chart->SetShowLegend_(false);
        KelmoChartLayout* area = chart.chart->GetOrCreatePlotArea();
        area->SetLayout_(0.1, 0.1, 0.8, 0.8);
        // A layout that is not an inner one measures the box around the axis labels as well, so
        // the plot area has to be smaller than the box by what the labels need.
        area->SetInner_(false);
        UIChartHelper renderer;
        Draw(renderer, *chart.chart, 600, 400);
        const Plot p = PlotOf(renderer);
        // The box runs from 60 to 540. The first label, 54 wide, takes 27 on the left and the
        // last, 60 wide, takes 30 on the right, which leaves 87 to 510. Reversed, the halves
        // change places: 60 + 30 = 90 and 540 - 27 = 513.
        EXPECT_NEAR(p.x, reversed ? 90 : 87, 1e-3) << reversed;
        EXPECT_NEAR(p.x + p.w, reversed ? 513 : 510, 1e-3) << reversed;
    }
}

TEST(ChartScatter, AxisLinesFollowTheirOwnOutlines)
{
    // The x axis line stands at the y scale's zero in its outline's colour,
    // none for an outline without a fill; the y axis line at the left edge
    // with a tick a step, also in its own colour.
    struct Case {
        const char* xLine;
        bool drawn;
    };
    const Case cases[] = {
        { "<a:ln><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>", true },
        { "<a:ln w=\"0\"><a:noFill/></a:ln>", false },
    };
    for (const Case& c : cases) {
        const std::string xAxis
            = std::string("<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:spPr>") + c.xLine + "</c:spPr></c:valAx>";
        const std::string yAxis = kFixedTen
            + "<c:spPr><a:ln><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
              "</a:ln></c:spPr>";
        Chart<KelmoScatterChart> chart(Part("scatterChart",
                                           "<c:scatterStyle val=\"lineMarker\"/>"
                                               + Series(0, Cache("xVal", { "1", "3" }) + Cache("yVal", { "2", "4" })),
                                           yAxis, xAxis),
            true);
        // Fills as the reader resolves them: each axis line's own colour.
        for (const Ref<DML_21_2_Base>& axis : chart.tree->m_pChart_->m_pPlotArea->m_pAxes) {
            // An axis that is not a value axis, or has no shape properties, gives a null shape,
            // which ends the inner loop before it starts.
            auto* value = DynamicCast<DML_21_2_valAx>(axis.get());
            XMLTag* shape = value && value->m_pSpPr ? value->m_pSpPr->GetElement() : nullptr;
            for (uint32_t i = 0; shape && i < shape->GetSubTagCount(); ++i) {
                XMLTag* line = shape->GetSubTag(i);
                // Only an outline that holds a solid fill gets a resolved colour. The one with
                // noFill is left without an entry, which is the state the second case needs. Axis
                // 1, the x axis, is red and the other green.
                if (line && line->GetName_()->View() == u"a:ln" && line->GetSubTagCount()
                    && line->GetSubTag(0)->GetName_()->View() == u"a:solidFill")
                    chart.chart->SetResolvedFill_(
                        line, value->m_pAxId && value->m_pAxId->m_iAxId == 1 ? 0xFF0000FF : 0x00FF00FF);
            }
        }
        UIChartHelper renderer;
        const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart, 600, 400));
        const Plot p = PlotOf(renderer);
        // Sorts the line segments by the stroke colour in force, since the colour is the only
        // thing in the log that says which axis a line belongs to. The text is cut at " |", so
        // what follows the coordinates does not get in among them.
        std::map<std::string, std::vector<std::vector<double>>> drawn;
        std::string color;
        for (const std::string& line : lines) {
            if (line.rfind("setStrokeColorR ", 0) == 0)
                color = line.substr(16);
            if (line.rfind("drawLine ", 0) == 0)
                drawn[color].push_back(Numbers(line.substr(9, line.find(" |") - 9)));
        }
        // Looking up a colour that was never used adds an empty list, so a missing axis line reads
        // as no segments. References into a map stay valid when the lookup of the green lines adds
        // an entry.
        const std::vector<std::vector<double>>& red = drawn["FF0000FF"];
        if (c.drawn) {
            ASSERT_EQ(red.size(), 1u) << c.xLine;
            EXPECT_NEAR(red[0][0], p.x, 1e-3);
            EXPECT_NEAR(red[0][2], p.x + p.w, 1e-3);
            EXPECT_NEAR(red[0][1], p.y + p.h, 1e-3) << "the zero of 0 to 10";
        } else {
            // Checking red alone would miss a line that fell back to some other colour. So no
            // colour may have a level line longer than half the plot area; the ticks are level
            // too, but short.
            EXPECT_TRUE(red.empty()) << c.xLine;
            for (const auto& [stroke, segments] : drawn)
                for (const std::vector<double>& segment : segments)
                    EXPECT_FALSE(segment[1] == segment[3] && segment[2] - segment[0] > p.w / 2)
                        << "a line across in " << stroke;
        }
        // The y axis: one line down the left edge and six ticks (0 to 10 by 2).
        const std::vector<std::vector<double>>& green = drawn["00FF00FF"];
        // One axis line and the ticks at 0, 2, 4, 6, 8 and 10 make seven, with the axis line drawn
        // first. Tick i belongs to step i - 1, which stands (i - 1) / 5 of the height above the
        // bottom, and ends on the axis line.
        ASSERT_EQ(green.size(), 7u) << c.xLine;
        EXPECT_NEAR(green[0][0], p.x, 1e-3);
        EXPECT_NEAR(green[0][1], p.y, 1e-3);
        EXPECT_NEAR(green[0][3], p.y + p.h, 1e-3);
        for (size_t i = 1; i < green.size(); ++i) {
            EXPECT_NEAR(green[i][2], p.x, 1e-3) << i;
            EXPECT_LT(green[i][0], p.x) << i;
            EXPECT_NEAR(green[i][1], p.y + p.h * (1 - double(i - 1) / 5), 1e-3) << i;
        }
    }
}

TEST(ChartScatter, SmoothedPointsAreCubicsAndEqualXsStayFinite)
{
    const std::string smooth = "<c:smooth val=\"1\"/>";
    // The second set has three equal x values: the points span no width, and a slope worked out
    // from their distances would divide by 0.
    for (const std::vector<std::string>& xs : { std::vector<std::string> { "1", "2", "3" }, { "2", "2", "2" } }) {
        Chart<KelmoScatterChart> chart(
            Part("scatterChart", Series(0, Cache("xVal", xs) + Cache("yVal", { "1", "3", "2" }) + smooth), "",
                "<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:valAx>"));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const std::vector<std::string> path = StrokedPath(log, "102030FF");
        // One moveTo and a cubic to each of the other two points. The equal points must give the
        // same three elements with finite coordinates, not a path with points left out.
        ASSERT_EQ(path.size(), 3u) << log;
        EXPECT_EQ(path[1].substr(0, 7), "cubicTo");
        EXPECT_EQ(path[2].substr(0, 7), "cubicTo");
        for (const std::string& element : path) {
            for (double v : Numbers(element))
                EXPECT_TRUE(std::isfinite(v)) << element;
        }
    }
}

TEST(ChartScatter, ValuesPastSinglePrecisionLogNothingUnbounded)
{
    // Points so far out that a tangent through them overflows are left out;
    // the rest of the drawing stays finite.
    const std::string parts[] = {
        Part("scatterChart",
            Series(0,
                Cache("xVal", { "2", "2", "2" }) + Cache("yVal", { "1", "1e38", "-1e38" }) + "<c:smooth val=\"1\"/>"),
            "", "<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:valAx>"),
        Part("lineChart", Series(0, Cache("val", { "3e38", "-3e38", "1" }))),
        Part("areaChart", Series(0, Cache("val", { "3e38", "-3e38", "1" }))),
    };
    for (const std::string& part : parts) {
        // One chart class serves all three parts, since the element in the part decides what is
        // drawn.
        Chart<KelmoScatterChart> chart(part);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        for (const std::string& line : Lines(log)) {
            // Texts are skipped because an axis label may rightly show a huge number. Every other
            // logged number is a place, a size or a setting and has to stay below 1e8.
            if (line.rfind("drawText", 0) == 0)
                continue;
            for (double v : Numbers(line))
                ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 1e8) << line;
        }
    }
}

TEST(ChartDataLabels, TextFromTheSwitchesThatAreSet)
{
    // total is the sum that a percentage is taken of; the line cases pass 0, as none of them shows
    // a percentage. The category is a zero-based point index, matched against the idx of the
    // point's own label settings.
    struct Case {
        const char* name;
        std::string kind;
        std::string labels;
        uint32_t category;
        double value, total;
        std::string expected;
    };
    // 35 and 3 share their lowest five bits, so if deleted points were noted as bits of a 32-bit
    // number, deleting 35 would also hide 3. The two cases that use it check both points.
    const std::string point35 = "<c:dLbl><c:idx val=\"35\"/><c:delete val=\"1\"/></c:dLbl>";
    // The cache's own format is 0%, so a value of 0.5 shows as 50% and 4 as 400% unless the labels
    // bring a format. A format linked to its source is passed over, also for a share: 1 of 3 then
    // shows as 33% and not 33.3%. With several switches on, the value comes before the percentage,
    // with the separator between them.
    const Case cases[] = {
        { "category names alone show no value", "lineChart", "<c:showCatName val=\"1\"/>", 1, 4, 0, "b" },
        { "the labels' format", "lineChart", "<c:numFmt formatCode=\"0.0\" sourceLinked=\"0\"/><c:showVal val=\"1\"/>",
            1, 4, 0, "4.0" },
        { "the cache's format without one", "lineChart", "<c:showVal val=\"1\"/>", 1, 0.5, 0, "50%" },
        { "a point's own format and switches", "lineChart",
            "<c:dLbl><c:idx val=\"1\"/><c:numFmt formatCode=\"0.00\" sourceLinked=\"0\"/><c:showCatName val=\"1\"/>"
            "</c:dLbl><c:showVal val=\"1\"/>",
            1, 4, 0, "b, 4.00" },
        { "a point's switch turns its value off", "lineChart",
            "<c:dLbl><c:idx val=\"1\"/><c:showVal val=\"0\"/></c:dLbl><c:showVal val=\"1\"/>", 1, 4, 0, "" },
        { "a delete at point 35 leaves point 3", "lineChart", point35 + "<c:showVal val=\"1\"/>", 3, 4, 0, "400%" },
        { "and hides point 35", "lineChart", point35 + "<c:showVal val=\"1\"/>", 35, 4, 0, "" },
        { "the largest index touches nobody", "lineChart",
            "<c:dLbl><c:idx val=\"4294967295\"/><c:delete val=\"1\"/></c:dLbl><c:showVal val=\"1\"/>", 1, 4, 0,
            "400%" },
        { "deleted settings", "lineChart", "<c:delete val=\"1\"/><c:showVal val=\"1\"/>", 1, 4, 0, "" },
        { "a pie's percentage and separator", "pieChart",
            "<c:separator>; </c:separator><c:showVal val=\"1\"/><c:showPercent val=\"1\"/>", 0, 1, 4, "100%; 25%" },
        { "a percentage under the labels' own percent code", "pieChart",
            "<c:numFmt formatCode=\"0.0%\" sourceLinked=\"0\"/><c:showPercent val=\"1\"/>", 0, 1, 3, "33.3%" },
        { "a format linked to the source is the cache's", "lineChart",
            "<c:numFmt formatCode=\"0.00\" sourceLinked=\"1\"/><c:showVal val=\"1\"/>", 1, 0.5, 0, "50%" },
        { "nor a percentage's own", "pieChart",
            "<c:numFmt formatCode=\"0.0%\" sourceLinked=\"1\"/><c:showPercent val=\"1\"/>", 0, 1, 3, "33%" },
        { "a rich-text label ending in a blank stands as it is", "lineChart",
            "<c:dLbl><c:idx val=\"1\"/><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Note </a:t></a:r></a:p></c:rich>"
            "</c:tx></c:dLbl><c:showVal val=\"1\"/>",
            1, 4, 0, "Note " },
    };
    for (const Case& c : cases) {
        const std::string cache = "<c:val><c:numRef><c:numCache><c:formatCode>0%</c:formatCode><c:ptCount val=\"2\"/>"
                                  "<c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numCache></c:numRef></c:val>";
        Chart<KelmoLineChart> chart(Part(c.kind, Series(0, "<c:dLbls>" + c.labels + "</c:dLbls>" + cache)));
        const Ref<String> name = String::Create(u"b");
        // The name is handed in and used as it is, so "b" appears for whichever category is asked
        // for. A label that is switched off gives an empty text, not a null one: the result is
        // used right away.
        const Ref<String> text = UIChartHelper::LabelText(
            chart.Element(), chart.Element()->m_pSers[0].get(), c.category, c.value, c.total, name.get());
        EXPECT_EQ(text->UTF8(), c.expected) << c.name;
    }
}

TEST(ChartDataLabels, WholePercentagesAddUpToOneHundred)
{
    struct Case {
        std::vector<double> values;
        std::vector<double> shares;
    };
    // For 1, 2, 2 and 2 the exact shares are 14.29 and three times 28.57. Rounded one by one, they
    // would add up to 14 + 29 + 29 + 29 = 101, so the last one is held at 28. For three equal
    // values, rounding gives 99, and the first one gets the extra hundredth.
    const Case cases[] = {
        { { 1, 1, 1 }, { 0.34, 0.33, 0.33 } },
        { { 1, 1, 2 }, { 0.25, 0.25, 0.5 } },
        { { 1, 2, 2, 2 }, { 0.14, 0.29, 0.29, 0.28 } },
        { { -1, 3 }, { 0.25, 0.75 } },
        { { 0, 0 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        const std::vector<double> got = UIChartHelper::WholeShares(c.values);
        ASSERT_EQ(got.size(), c.shares.size());
        double sum = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.shares[i], 1e-9) << i;
            sum += got[i];
        }
        // Values that are all 0 have no shares, and their sum stays 0, so the check for a whole is
        // left to the cases with something to divide.
        if (c.values[0] != 0 || c.values[1] != 0) {
            EXPECT_NEAR(sum, 1, 1e-9);
        }
    }
}

TEST(ChartDataLabels, PlacedAtTheirPoints)
{
    // A clustered bar's label stands above its end, a stacked one's in
    // its middle; only a pie's first series is labelled.
    const std::string labels = "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>";
    for (const bool stacked : { false, true }) {
        Chart<KelmoBarChart> chart(Part("barChart",
            std::string(stacked ? "<c:grouping val=\"stacked\"/><c:overlap val=\"100\"/>" : "")
                + Series(0, labels + Cache("val", { "5" })),
            kFixedTen));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const Plot p = PlotOf(renderer);
        double y = NAN;
        for (const std::string& line : Lines(log)) {
            // The value 5 is not a step of the fixed axis, so the label of the bar is the only "5"
            // among the values. The coordinates start at character 20, behind the quoted text and
            // a space.
            if (line.rfind("drawTextAtPoint \"5\"", 0) == 0 && line.find(" | ") != std::string::npos) {
                const std::vector<double> n = Numbers(line.substr(20));
                y = n.size() > 1 ? n[1] : NAN;
            }
        }
        ASSERT_TRUE(std::isfinite(y)) << log;
        // The bar for 5 reaches half the height. The logged y is the label's top edge, and a
        // smaller y is higher up, so "above" means less than this and "inside" means more.
        const double top = p.y + p.h * 0.5;
        if (stacked)
            EXPECT_GT(y, top) << "inside the stacked bar";
        else
            EXPECT_LT(y, top) << "above the clustered bar";
    }
    // The values of the two series are all different, so the log shows which series a label
    // belongs to: 3 must be there, and 9, from the second, must not.
    Chart<KelmoPieChart> pie(Part(
        "pieChart", Series(0, labels + Cache("val", { "1", "3" })) + Series(1, labels + Cache("val", { "7", "9" }))));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *pie.chart);
    EXPECT_NE(log.find("drawTextAtPoint \"3\""), std::string::npos) << log;
    EXPECT_EQ(log.find("drawTextAtPoint \"9\""), std::string::npos) << log;
}

TEST(ChartDataLabels, ALineLabelClearsOnlyAMarkerThatIsDrawn)
{
    // Above the point by 2 units, and by half the marker more when the
    // series draws one.
    const struct {
        std::string marker, flag;
        double gap;
    } cases[] = {
        { "<c:marker><c:symbol val=\"square\"/><c:size val=\"10\"/></c:marker>", "", 5 + 2 },
        { "", "", 3.5 + 2 },
        { "<c:marker><c:symbol val=\"none\"/></c:marker>", "", 2 },
        { "<c:marker><c:symbol val=\"square\"/></c:marker>", "<c:marker val=\"0\"/>", 2 },
    };
    for (const auto& c : cases) {
        const std::string labels = "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>";
        Chart<KelmoLineChart> chart(
            Part("lineChart", Series(0, c.marker + labels + Cache("val", { "5", "5" })) + c.flag, kFixedTen));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const Plot p = PlotOf(renderer);
        // Both start as NAN, so if either the measure or the drawing is not found, their sum is
        // not finite and the assertion stops the test with the log.
        double height = NAN, top = NAN;
        for (const std::string& line : Lines(log)) {
            if (line.rfind("textSizeWithFont \"5\" ", 0) == 0)
                height = Numbers(line.substr(line.find("->") + 2)).back();
            if (line.rfind("drawTextAtPoint \"5\"", 0) == 0 && line.find(" | ") != std::string::npos)
                top = Numbers(line.substr(20))[1];
        }
        ASSERT_TRUE(std::isfinite(height + top)) << c.marker << c.flag << "\n" << log;
        // The label's lower edge is its top plus the measured height. The distance from there down
        // to the point, which stands half way up for the value 5, is the gap.
        EXPECT_NEAR(p.y + p.h * 0.5 - (top + height), c.gap, 0.01) << c.marker << c.flag << "\n" << log;
    }
}

TEST(ChartDataLabels, ALabelMovedByHandStandsOffTheOuterEnd)
{
    // The moved label is the outer-end one shifted by its fractions of the
    // frame (1000 x 500 here); fractions past the frame are held to it.
    auto labelAt = [](const std::string& own) {
        Chart<KelmoPieChart> pie(Part("pieChart",
            Series(0,
                "<c:dLbls>" + own + "<c:dLblPos val=\"outEnd\"/><c:showVal val=\"1\"/></c:dLbls>"
                    + Cache("val", { "1", "3" }))));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *pie.chart, 1000, 500);
        for (const std::string& line : Lines(log)) {
            if (line.rfind("drawTextAtPoint \"1\" ", 0) == 0)
                return Numbers(line.substr(20));
        }
        return std::vector<double>();
    };
    const std::vector<double> still = labelAt("");
    // Fractions go by the frame's own sides, so 0.1 across is 100 of 1000, while -0.2 down is -100
    // of 500. Using one side for both would give a different number.
    const std::vector<double> moved
        = labelAt("<c:dLbl><c:idx val=\"0\"/><c:layout><c:manualLayout>"
                  "<c:x val=\"0.1\"/><c:y val=\"-0.2\"/></c:manualLayout></c:layout></c:dLbl>");
    // 1e300 is held to 1, a shift by the whole width of 1000. "nan" counts as no shift, so the
    // label keeps its height.
    const std::vector<double> far
        = labelAt("<c:dLbl><c:idx val=\"0\"/><c:layout><c:manualLayout>"
                  "<c:x val=\"1e300\"/><c:y val=\"nan\"/></c:manualLayout></c:layout></c:dLbl>");
    ASSERT_GE(still.size(), 2u);
    ASSERT_GE(moved.size(), 2u);
    ASSERT_GE(far.size(), 2u);
    EXPECT_NEAR(moved[0] - still[0], 100, 1e-3);
    EXPECT_NEAR(moved[1] - still[1], -100, 1e-3);
    EXPECT_NEAR(far[0] - still[0], 1000, 1e-3);
    EXPECT_NEAR(far[1], still[1], 1e-3);
    // Placed at the frame's fractions, across, down or both: its top left
    // corner stands there.
    const std::vector<double> edge
        = labelAt("<c:dLbl><c:idx val=\"0\"/><c:layout><c:manualLayout><c:xMode val=\"edge\"/>"
                  "<c:yMode val=\"edge\"/><c:x val=\"0.7\"/><c:y val=\"0.2\"/></c:manualLayout></c:layout></c:dLbl>");
    // The two directions have modes of their own. With only xMode set to edge, y is still a shift,
    // so -0.2 moves the label up by 100 from its outer-end place.
    const std::vector<double> across
        = labelAt("<c:dLbl><c:idx val=\"0\"/><c:layout><c:manualLayout><c:xMode val=\"edge\"/>"
                  "<c:x val=\"0.7\"/><c:y val=\"-0.2\"/></c:manualLayout></c:layout></c:dLbl>");
    ASSERT_GE(edge.size(), 2u);
    ASSERT_GE(across.size(), 2u);
    EXPECT_NEAR(edge[0], 700, 1e-3);
    EXPECT_NEAR(edge[1], 100, 1e-3);
    EXPECT_NEAR(across[0], 700, 1e-3);
    EXPECT_NEAR(across[1] - still[1], -100, 1e-3);
}

TEST(ChartDataLabels, ALineBreakingSeparatorGivesALineEach)
{
    // Name and share on two lines, each centred on the slice's anchor, the
    // name above; no text holds the break.
    Chart<KelmoPieChart> pie(
        Part("pieChart",
            Series(0,
                "<c:dLbls><c:showCatName val=\"1\"/><c:showPercent val=\"1\"/><c:separator>\n</c:separator></c:dLbls>"
                    + Cache("val", { "1", "3" }))),
        true);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *pie.chart);
    // The log would show a line break inside a text as a backslash and an n. Finding none means
    // that the label was split before it was drawn.
    EXPECT_EQ(log.find("\\n"), std::string::npos) << log;
    // Filled in the order of drawing: the name "2" of the second slice first, then its share, 3 of
    // 4 or 75%. The assertion of exactly two entries makes sure that each was drawn once.
    std::vector<std::vector<double>> at;
    for (const std::string& line : Lines(log)) {
        for (const char* text : { "drawTextAtPoint \"2\" ", "drawTextAtPoint \"75%\" " }) {
            if (line.rfind(text, 0) == 0)
                at.push_back(Numbers(line.substr(std::string(text).size())));
        }
    }
    ASSERT_EQ(at.size(), 2u) << log;
    ASSERT_GE(at[0].size(), 2u);
    ASSERT_GE(at[1].size(), 2u);
    EXPECT_GT(at[1][1], at[0][1]) << "the share below the name";
    EXPECT_LT(at[1][0], at[0][0]) << "the wider share starts further left, both centred";
}

TEST(ChartDataLabels, HundredThousandPointLabelsAreReadOnce)
{
    // Every one of the 100,000 labels has an index of its own, and the series has 2,000 points.
    // Going through the whole list for each point would take 200 million steps; reading it once
    // takes 100,000.
    std::string own;
    for (int i = 0; i < 100000; ++i)
        own += "<c:dLbl><c:idx val=\"" + std::to_string(i) + "\"/><c:showVal val=\"1\"/></c:dLbl>";
    std::vector<std::string> values(2000, "1");
    Chart<KelmoLineChart> chart(Part("lineChart", Series(0, "<c:dLbls>" + own + "</c:dLbls>" + Cache("val", values))));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    size_t drawn = 0;
    // Counts the matches by searching on from one character behind the last. There may be more
    // than 2,000, as the same text can also be drawn beside the axes, so the check below sets only
    // a lower limit.
    for (size_t at = log.find("drawTextAtPoint \"1\""); at != std::string::npos;
         at = log.find("drawTextAtPoint \"1\"", at + 1))
        ++drawn;
    EXPECT_GE(drawn, 2000u);
}

TEST(ChartRadar, TheWebKeepsNoRoomForLabelsBesideOrBelowIt)
{
    // The same series as a line keeps room left of its plot area for the
    // value labels and below it for the names; a radar draws both inside
    // its plot area, which keeps 3 units on each of those sides.
    const std::string series = Series(0, Cache("cat", { "1", "2", "3", "4" }) + Cache("val", { "10", "5", "0", "5" }));
    std::map<std::string, Plot> plots;
    for (const char* kind : { "radarChart", "lineChart" }) {
        Chart<KelmoLineChart> chart(Part(kind, series, kFixedTen));
        chart.chart->SetShowLegend_(false);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        // Both charts must really have drawn their axis labels. Otherwise the radar could keep no
        // room simply because it had nothing to label.
        ASSERT_NE(log.find("drawTextAtPoint \"10\""), std::string::npos) << kind;
        plots[kind] = PlotOf(renderer);
    }
    const Plot& radar = plots["radarChart"];
    const Plot& line = plots["lineChart"];
    EXPECT_NEAR(radar.x, 3, 1e-3);
    EXPECT_NEAR(radar.y + radar.h, 400 - 3, 1e-3);
    EXPECT_GT(line.x, radar.x + 10);
    EXPECT_LT(line.y + line.h, radar.y + radar.h - 10);
    EXPECT_NEAR(line.y, radar.y, 1e-3) << "the top keeps the same room";
}

TEST(ChartRadar, ValueLabelsStandAboveTheirPoints)
{
    const std::string labels = "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>";
    Chart<KelmoLineChart> chart(Part("radarChart",
        "<c:radarStyle val=\"marker\"/>" + Series(0, labels + Cache("val", { "9", "7", "3", "1" })), kFixedTen));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 600, 400);
    const std::vector<std::string> path = StrokedPath(log, "102030FF");
    // Four vertices, then the closing of the path.
    ASSERT_EQ(path.size(), 5u) << log;
    std::map<std::string, std::vector<double>> size;
    // The key is cut so that it keeps both quotes: it starts at the opening one, character 17, and
    // takes one character more than the distance to the closing one. The lookups below build the
    // same form.
    for (const std::string& line : Lines(log))
        if (line.rfind("textSizeWithFont \"", 0) == 0)
            size[line.substr(17, line.find('"', 18) - 16)] = Numbers(line.substr(line.find("->") + 2));
    // The four categories have no names and are numbered 1 to 4 round the rim, so "3" and "1" are
    // drawn twice. The last drawing is kept, which here has to be the point's label.
    const std::map<std::string, std::vector<double>> at = TextPlaces(log);
    const char* texts[] = { "9", "7", "3", "1" };
    for (size_t k = 0; k < 4; ++k) {
        const std::vector<double> vertex = Numbers(path[k]);
        const std::string quoted = std::string("\"") + texts[k] + "\"";
        ASSERT_TRUE(at.count(texts[k]) && size.count(quoted)) << texts[k] << "\n" << log;
        const std::vector<double>& place = at.at(texts[k]);
        EXPECT_NEAR(place[0] + size[quoted][0] / 2, vertex[0], 0.01) << texts[k];
        EXPECT_LT(place[1] + size[quoted][1], vertex[1]) << texts[k] << ": above its point";
        EXPECT_GT(place[1] + size[quoted][1], vertex[1] - 20) << texts[k] << ": near its point";
    }
}

TEST(ChartRadar, NamesStandOffTheRimWithinThePlotArea)
{
    // The first point at the axis maximum marks the rim; each name's near
    // edge stands 1.16 radii from the centre, and the top and bottom names
    // stay within the plot area.
    const std::string series = Series(0, Cache("cat", { "1", "2", "3", "4" }) + Cache("val", { "10", "5", "0", "5" }));
    Chart<KelmoLineChart> chart(Part("radarChart", "<c:radarStyle val=\"marker\"/>" + series, kFixedTen));
    chart.chart->SetShowLegend_(false);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 600, 400);
    const Plot p = PlotOf(renderer);
    const std::vector<std::string> path = StrokedPath(log, "102030FF");
    ASSERT_FALSE(path.empty()) << log;
    const double cx = p.x + p.w / 2, cy = p.y + p.h / 2;
    // The first value, 10, is the axis's maximum, and its spoke runs straight up, so the distance
    // from the centre to that point is the full radius.
    const double radius = cy - Numbers(path[0])[1];
    ASSERT_GT(radius, p.h / 4);
    // The names are drawn after the value labels up the spoke: the last
    // drawing and measure of each number is its name's.
    std::map<std::string, std::vector<double>> at, size;
    for (const std::string& line : Lines(log)) {
        for (const char* name : { "\"1\"", "\"2\"", "\"3\"", "\"4\"" }) {
            const std::string text = name;
            if (line.rfind("drawTextAtPoint " + text, 0) == 0)
                at[text] = Numbers(line.substr(16 + text.size()));
            if (line.rfind("textSizeWithFont " + text, 0) == 0)
                size[text] = Numbers(line.substr(line.find("->") + 2));
        }
    }
    ASSERT_EQ(at.size(), 4u) << log;
    const double out = 1.16 * radius;
    // The near edge is a different one for each name: the lower edge of the name on top, the left
    // edge of the one on the right, the upper edge of the one below and the right edge of the one
    // on the left. Hence the size is added for the first and the last only.
    EXPECT_NEAR(at["\"1\""][1] + size["\"1\""][1], cy - out, 0.01);
    EXPECT_NEAR(at["\"2\""][0], cx + out, 0.01);
    EXPECT_NEAR(at["\"3\""][1], cy + out, 0.01);
    EXPECT_NEAR(at["\"4\""][0] + size["\"4\""][0], cx - out, 0.01);
    EXPECT_GE(at["\"1\""][1], p.y - 0.01);
    EXPECT_LE(at["\"3\""][1] + size["\"3\""][1], p.y + p.h + 0.01);
}

TEST(ChartRadar, NamesBesideANarrowWebStayInTheFrame)
{
    // A portrait frame: the web's radius follows its width, so the names at
    // its sides would pass the frame's edges; they stand within it.
    const std::string names = "<c:cat><c:strRef><c:strCache><c:ptCount val=\"4\"/><c:pt idx=\"0\"><c:v>North</c:v>"
                              "</c:pt><c:pt idx=\"1\"><c:v>Eastern reach</c:v></c:pt><c:pt idx=\"2\"><c:v>South</c:v>"
                              "</c:pt><c:pt idx=\"3\"><c:v>Western reach</c:v></c:pt></c:strCache></c:strRef></c:cat>";
    Chart<KelmoLineChart> chart(Part("radarChart",
        "<c:radarStyle val=\"marker\"/>" + Series(0, names + Cache("val", { "10", "5", "0", "5" })), kFixedTen));
    chart.chart->SetShowLegend_(false);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 120, 400);
    std::map<std::string, std::vector<double>> at, size;
    for (const std::string& line : Lines(log)) {
        for (const char* name : { "\"North\"", "\"Eastern reach\"", "\"South\"", "\"Western reach\"" }) {
            const std::string text = name;
            if (line.rfind("drawTextAtPoint " + text, 0) == 0)
                at[text] = Numbers(line.substr(16 + text.size()));
            if (line.rfind("textSizeWithFont " + text, 0) == 0)
                size[text] = Numbers(line.substr(line.find("->") + 2));
        }
    }
    ASSERT_EQ(at.size(), 4u) << log;
    // Wider than the room beside the web: without the frame they would pass it.
    const Plot p = PlotOf(renderer);
    // A check of the test itself: the name is wider than all the room from the centre to the
    // frame's right edge, so it can stay inside only by being moved in over the web.
    ASSERT_GT(size["\"Eastern reach\""][0], 120 - (p.x + p.w / 2)) << log;
    for (const auto& [text, where] : at) {
        EXPECT_GE(where[0], -0.001) << text;
        EXPECT_LE(where[0] + size[text][0], 120.001) << text;
    }
    // The right name stands right of the centre, the left one left of it.
    EXPECT_GT(at["\"Eastern reach\""][0] + size["\"Eastern reach\""][0],
        at["\"Western reach\""][0] + size["\"Western reach\""][0]);
}

TEST(ChartRadar, LegendKeysShowTheLineUnlessFilled)
{
    // A radar series' key is a run of its line (the web strokes its
    // series as paths, so a drawn line of the series' width is the key's);
    // a filled radar's key is a box of its colour.
    for (const char* style : { "marker", "standard", "filled" }) {
        const bool filled = std::string(style) == "filled";
        Chart<KelmoLineChart> chart(Part("radarChart",
            std::string("<c:radarStyle val=\"") + style + "\"/>" + Series(0, Cache("val", { "10", "5", "0", "5" })),
            kFixedTen));
        // The name is set on the chart's series entry and not in the part, and the legend takes it
        // from there.
        chart.chart->GetDataSeries(0)->SetLabel(String::Create(u"Key").get());
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        const size_t name = log.find("drawTextAtPoint \"Key\"");
        ASSERT_NE(name, std::string::npos) << style << "\n" << log;
        // The colour, the width and the line have to follow each other directly, which ties the
        // line to this series. It must also come before the name, as a key does.
        const size_t line = log.find("setStrokeColorR 102030FF\nsetLineWidth 2.25\ndrawLine ");
        // One comparison serves both kinds: for a line radar the run has to be found before the
        // name, and for a filled one it must not be. When nothing is found, the left side is
        // false.
        EXPECT_EQ(line != std::string::npos && line < name, !filled) << style << "\n" << log;
        if (filled) {
            // The box: the last fill before the name is the series colour.
            const size_t fill = log.rfind("setFillColorR ", log.rfind("fill", name));
            EXPECT_EQ(log.substr(fill + 14, 8), "102030FF") << log;
        }
    }
}

TEST(ChartRadar, WebInTheValueGridlinesAndAxisColours)
{
    // The rings take the value gridlines' outline colour and the spokes the
    // value axis's, dark grey without one; an outline without a fill hides
    // them.
    struct Case {
        // axis only names the case and is turned into markup below. rings and spokes are the
        // expected colours, and null means that they are not drawn at all.
        const char* what;
        const char* axis;
        const char* rings;
        const char* spokes;
    };
    const char* grey = "<c:spPr><a:ln><a:solidFill><a:srgbClr val=\"808080\"/></a:solidFill></a:ln></c:spPr>";
    const char* none = "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>";
    const Case cases[] = {
        { "nothing given", "", "4C4C4CFF", "4C4C4CFF" },
        { "gridlines of their own", "grid grey", "808080FF", "4C4C4CFF" },
        { "an axis of its own", "axis grey", "4C4C4CFF", "808080FF" },
        { "both hidden", "both none", nullptr, nullptr },
    };
    for (const Case& c : cases) {
        const std::string what = c.axis;
        const std::string grid = "<c:majorGridlines>"
            + std::string(what == "grid grey" ? grey
                    : what == "both none"     ? none
                                              : "")
            + "</c:majorGridlines>";
        const std::string axis = what == "axis grey" ? grey : what == "both none" ? none : "";
        Chart<KelmoLineChart> chart(
            Part("radarChart", "<c:radarStyle val=\"marker\"/>" + Series(0, Cache("val", { "10", "5", "0", "5" })),
                kFixedTen + grid + axis));
        chart.chart->SetShowLegend_(false);
        // The category axis is written first, so the value axis is number 1 in the plot area. Its
        // gridlines are asserted here, because the lines below reach through them without another
        // check.
        auto* valAx = DynamicCast<DML_21_2_valAx>(chart.tree->m_pChart_->m_pPlotArea->m_pAxes[1].get());
        ASSERT_TRUE(valAx && valAx->m_pMajorGridlines) << c.what;
        if (what == "grid grey")
            chart.chart->SetResolvedFill_(valAx->m_pMajorGridlines->m_pSpPr->GetElement()->GetSubTag(0), 0x808080FF);
        if (what == "axis grey")
            chart.chart->SetResolvedFill_(valAx->m_pSpPr->GetElement()->GetSubTag(0), 0x808080FF);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        const Plot p = PlotOf(renderer);
        const std::vector<std::string> lines = Lines(log);
        // The colour in force at the first closed ring and at the spoke from
        // the centre.
        std::string stroke, ring, spoke;
        // The start of a spoke as the log writes it. It is compared as text, so the stream has to
        // format the numbers as the canvas does.
        std::ostringstream centre;
        centre << "drawLine " << p.x + p.w / 2 << " " << p.y + p.h / 2;
        for (const std::string& line : lines) {
            if (line.rfind("setStrokeColorR ", 0) == 0)
                stroke = line.substr(16);
            // Only the first of each is kept: the rings are stroked before the series, and without
            // the guard the series' own path would replace the ring's colour.
            if (ring.empty() && line.rfind("strokePath ", 0) == 0)
                ring = stroke;
            if (spoke.empty() && line.rfind(centre.str(), 0) == 0)
                spoke = stroke;
        }
        if (!c.rings) {
            // With the rings hidden, nothing is stroked before the series, so the first path has
            // the series' colour. The spoke stays empty, since no line starts at the centre.
            EXPECT_EQ(ring, "102030FF") << c.what << ": the series' line is the first stroked path";
            EXPECT_EQ(spoke, "") << c.what;
            continue;
        }
        EXPECT_EQ(ring, c.rings) << c.what;
        EXPECT_EQ(spoke, c.spokes) << c.what;
    }
}

TEST(ChartRadar, PointsOnTheirSpokesAndFilledWithoutMarkers)
{
    for (const std::string style : { "marker", "filled" }) {
        Chart<KelmoLineChart> chart(Part("radarChart",
            "<c:radarStyle val=\"" + style + "\"/>" + Series(0, Cache("val", { "10", "5", "0", "5" })), kFixedTen));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart);
        const Plot p = PlotOf(renderer);
        const std::vector<std::string> lines = Lines(log);
        // The series' path: its first point straight up from the centre at
        // the full radius, its second half as far to the right.
        std::vector<std::vector<double>> vertices;
        std::string name;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            // The series' path is found by its colour being set directly before it is stroked or,
            // on the filled radar, filled. The marker calls set a second colour in between, so
            // they do not match.
            if ((lines[i] == "setStrokeColorR 102030FF" && lines[i + 1].rfind("strokePath ", 0) == 0)
                || (lines[i] == "setFillColorR 102030FF" && lines[i + 1].rfind("fillPath ", 0) == 0)) {
                name = lines[i + 1].substr(lines[i + 1].find(' ') + 1);
                name = name.substr(0, name.find(' '));
                break;
            }
        }
        ASSERT_FALSE(name.empty()) << style << "\n" << log;
        for (const std::string& line : lines) {
            if (line.rfind(name + " moveTo", 0) == 0 || line.rfind(name + " lineTo", 0) == 0)
                vertices.push_back(Numbers(line.substr(name.size() + 8)));
        }
        // The closing of the path matches neither moveTo nor lineTo, so four values give four
        // points. The third value is 0 and puts its point right on the centre, which is also where
        // its spoke starts.
        ASSERT_EQ(vertices.size(), 4u) << style;
        const double cx = p.x + p.w / 2, cy = p.y + p.h / 2;
        const double radius = cy - vertices[0][1];
        EXPECT_NEAR(vertices[0][0], cx, 0.01) << style;
        EXPECT_NEAR(vertices[1][0] - cx, radius / 2, 0.01) << style;
        EXPECT_NEAR(vertices[2][0], cx, 0.01) << style;
        EXPECT_NEAR(vertices[2][1], cy, 0.01) << style;
        // Markers (diamonds of series 0) only on the radar that is not
        // filled: one a point and one on its legend key's line.
        size_t markers = 0;
        // A marker sets the fill and then the stroke, both in the series' colour, on two lines in
        // a row. Counting those pairs counts the markers, whatever shape they have.
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            markers += lines[i].rfind("setFillColorR 102030FF", 0) == 0 && lines[i + 1] == "setStrokeColorR 102030FF";
        EXPECT_EQ(markers, style == "filled" ? 0u : 4u + 1u) << style;
        // The value labels up the first spoke, each ending left of it at
        // its ring: 0 at the centre, 10 at the rim.
        for (const auto& [text, y] : { std::pair<std::string, double> { "0", cy }, { "10", cy - radius } }) {
            const std::string call = "drawTextAtPoint \"" + text + "\" ";
            std::vector<double> at;
            for (const std::string& line : lines) {
                if (line.rfind(call, 0) == 0)
                    at = Numbers(line.substr(call.size()));
            }
            ASSERT_GE(at.size(), 2u) << style << " " << text << "\n" << log;
            EXPECT_LT(at[0], cx) << text;
            EXPECT_NEAR(at[1], y, 12) << text;
        }
    }
}

TEST(ChartBubbles, RadiiFollowTheSquareRootsOfTheSizes)
{
    // Sizes 1, 4, -2 and 9: radii in the ratio 1 : 2 : 3, no bubble for the
    // negative size, the largest an eighth of the plot area's shorter side.
    const std::string xAxis = "<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:valAx>";
    // Sizes go by area: the square roots of 1, 4 and 9 are 1, 2 and 3. If the radius followed the
    // size directly, the first bubble would be a ninth of the largest and not a third.
    Chart<KelmoScatterChart> chart(Part("bubbleChart",
        Series(0,
            Cache("xVal", { "1", "2", "3", "4" }) + Cache("yVal", { "1", "2", "3", "4" })
                + Cache("bubbleSize", { "1", "4", "-2", "9" })),
        "", xAxis));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    const Plot p = PlotOf(renderer);
    std::vector<double> radii;
    for (const std::string& line : Lines(log)) {
        if (line.find(" arcTo ") == std::string::npos)
            continue;
        // Bubbles stand in the plot area; the legend's disc keys beside it.
        const std::vector<double> arc = Numbers(line.substr(line.find(" arcTo ") + 7));
        if (arc[0] >= p.x && arc[0] <= p.x + p.w)
            radii.push_back(arc[2]);
    }
    ASSERT_EQ(radii.size(), 3u) << log;
    EXPECT_NEAR(radii[2], std::min(p.w, p.h) / 8, 0.01);
    // The ratios are given a leeway of one percent of themselves, so they test the proportions
    // apart from the size of the largest bubble, which is checked on its own above.
    EXPECT_NEAR(radii[1] / radii[2], 2.0 / 3, 0.01 * 2 / 3);
    EXPECT_NEAR(radii[0] / radii[2], 1.0 / 3, 0.01 / 3);
}

TEST(ChartBubbles, LegendKeysAreDiscsOfTheSeriesColours)
{
    const std::string xAxis = "<c:valAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:valAx>";
    std::string series;
    for (int i = 0; i < 2; ++i)
        series += Series(i,
            "<c:tx><c:v>Set " + std::to_string(i + 1) + "</c:v></c:tx>" + Cache("xVal", { "1", "2" })
                + Cache("yVal", { "1", "2" }) + Cache("bubbleSize", { "1", "2" }));
    // The series are named "Set 1" and "Set 2" so that their keys can be found by texts that no
    // axis label can have.
    Chart<KelmoScatterChart> chart(
        Part("bubbleChart", series, "", xAxis, "<c:legend><c:legendPos val=\"r\"/></c:legend>"));
    UIChartHelper renderer;
    const std::vector<std::string> lines = Lines(Draw(renderer, *chart.chart));
    for (const char* name : { "Set 1", "Set 2" }) {
        SCOPED_TRACE(name);
        size_t key = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(std::string("drawTextAtPoint \"") + name + "\"", 0) == 0)
                key = i;
        // Eight calls before the name are taken as its key, so the name must stand far enough into
        // the log. The window has to stay short enough not to reach into the key before it.
        ASSERT_GT(key, 8u);
        // The key before its name: a filled circle, no square and no line.
        std::string drawn;
        for (size_t i = key - 8; i < key; ++i)
            drawn += lines[i] + "\n";
        EXPECT_NE(drawn.find(" arcTo "), std::string::npos) << drawn;
        EXPECT_NE(drawn.find("fillPath "), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("fillRect "), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("drawLine "), std::string::npos) << drawn;
    }
}

TEST(ChartStock, HighLowLinesAndUpDownBars)
{
    // Day 0 rises (open 2, close 6), day 1 falls, day 2 misses its low.
    const std::string hidden = "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>";
    const std::string series = Series(0, hidden + Cache("val", { "2", "6", "4" }))
        + Series(1, hidden + Cache("val", { "8", "7", "9" })) + Series(2, hidden + Cache("val", { "1", "3", "-" }))
        + Series(3, hidden + Cache("val", { "6", "4", "5" }));
    Chart<KelmoLineChart> chart(Part("stockChart",
        series
            + "<c:hiLowLines/><c:upDownBars><c:upBars/><c:downBars/>"
              "</c:upDownBars>",
        kFixedTen));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    const Plot p = PlotOf(renderer);
    const std::vector<std::string> lines = Lines(log);
    std::vector<std::vector<double>> highLow;
    std::vector<std::pair<std::string, std::vector<double>>> bars;
    std::string fill;
    for (const std::string& line : lines) {
        if (line.rfind("setFillColorR ", 0) == 0)
            fill = line.substr(14);
        // The bars are told from other rectangles by the two default colours, light grey for a day
        // that closes above its opening and darker grey for one that closes below. Both are kept
        // in the order of the days.
        if (line.rfind("fillRect ", 0) == 0 && (fill == "C4C4C4FF" || fill == "808080FF"))
            bars.push_back({ fill, Numbers(line.substr(9)) });
        if (line.rfind("drawLine ", 0) == 0) {
            const std::vector<double> n = Numbers(line.substr(9));
            // Inside the plot area: the category tick marks hang below it.
            if (n.size() >= 4 && n[0] == n[2] && n[0] > p.x + 1 && std::min(n[1], n[3]) < p.y + p.h - 0.5)
                highLow.push_back(n);
        }
    }
    // The third day has no low and so no high-low line, but it has an opening and a close, so it
    // still gets a bar: three bars, but only two lines.
    ASSERT_EQ(bars.size(), 3u) << log;
    EXPECT_EQ(bars[0].first, "C4C4C4FF");
    EXPECT_EQ(bars[1].first, "808080FF");
    // The first day goes from 2 to 6, so its bar starts 0.4 down the plot area and is 0.4 of it
    // high. Its line runs from 1 to 8, which is 0.9 to 0.2 down, in the middle of the first of
    // three cells, at 1 / 6.
    EXPECT_NEAR(bars[0].second[1], p.y + p.h * 0.4, 0.05);
    EXPECT_NEAR(bars[0].second[3], p.h * 0.4, 0.05);
    // Two high-low lines, the first from 1 up to 8 in the middle of its cell.
    ASSERT_EQ(highLow.size(), 2u) << log;
    EXPECT_NEAR(highLow[0][0], p.x + p.w / 6, 0.05);
    EXPECT_NEAR(highLow[0][1], p.y + p.h * 0.9, 0.05);
    EXPECT_NEAR(highLow[0][3], p.y + p.h * 0.2, 0.05);
}

TEST(ChartAreas, StackedSeriesStandOnThePrevious)
{
    Chart<KelmoLineChart> chart(Part("areaChart",
        "<c:grouping val=\"stacked\"/>" + Series(0, Cache("val", { "2", "2" })) + Series(1, Cache("val", { "3", "1" })),
        kFixedTen));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart);
    const Plot p = PlotOf(renderer);
    // The second area: its top at the sums 5 and 3, its bottom along the
    // first series' 2 and 2.
    std::vector<std::vector<double>> second;
    std::string name;
    const std::vector<std::string> lines = Lines(log);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The last match wins, and only a fillPath right after the second series' colour counts.
        if (lines[i] == "setFillColorR 102031FF" && i + 1 < lines.size() && lines[i + 1].rfind("fillPath ", 0) == 0)
            name = lines[i + 1].substr(9, lines[i + 1].find(' ', 9) - 9);
    }
    ASSERT_FALSE(name.empty()) << log;
    for (const std::string& line : lines) {
        if (line.rfind(name + " moveTo", 0) == 0 || line.rfind(name + " lineTo", 0) == 0)
            second.push_back(Numbers(line.substr(name.size() + 8)));
    }
    ASSERT_EQ(second.size(), 4u);
    // The outline runs along the top from left to right and back along the bottom. The tops are 2
    // + 3 = 5 and 2 + 1 = 3; the way back follows the first series at 2, not the axis, so it stays
    // at 0.8.
    const double want[4][2] = { { 0, 0.5 }, { 1, 0.7 }, { 1, 0.8 }, { 0, 0.8 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(second[i][0], p.x + p.w * want[i][0], 0.05) << i;
        EXPECT_NEAR(second[i][1], p.y + p.h * want[i][1], 0.05) << i;
    }
}

} // namespace chartkinds
} // namespace kelmo

namespace kelmo {
namespace chartkinds {

TEST(ChartRadar, ValueLabelsUpTheSpokeStayALineApart)
{
    // Values up to 8 on a web of about 80 units: steps of 1 would stand
    // the labels 9 units apart, under the height of their text; the step
    // widens until they clear each other.
    Chart<KelmoLineChart> chart(
        Part("radarChart", "<c:radarStyle val=\"marker\"/>" + Series(0, Cache("val", { "4", "8", "2", "5" }))));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 450, 250);
    // The value labels: numbers in the font of the first ("0"); the
    // category numbers round the rim have a font of their own.
    std::vector<double> ys;
    double height = 0;
    std::string font;
    for (const std::string& line : Lines(log)) {
        if (line.rfind("drawTextAtPoint \"", 0) == 0) {
            const std::string text = line.substr(17, line.find('"', 17) - 17);
            // The font's name stands between " font" and the " |" of the line. The search for it
            // goes from the end, so a label's own text cannot be mistaken for it.
            const std::string face = line.substr(line.rfind(" font") + 1, line.find(" |") - line.rfind(" font") - 1);
            if (font.empty() && text == "0")
                font = face;
            if (!text.empty() && face == font && std::all_of(text.begin(), text.end(), ::isdigit))
                ys.push_back(Numbers(line.substr(line.find('"', 17) + 1))[1]);
        } else if (line.rfind("textSizeWithFont \"0\" ", 0) == 0) {
            height = Numbers(line.substr(line.find("->") + 2))[1];
        }
    }
    ASSERT_GE(ys.size(), 3u) << log;
    ASSERT_GT(height, 0);
    // The labels are drawn from the centre outwards, so each one is higher and has a smaller y
    // than the one before. The distance must be at least the measured height of a text.
    for (size_t i = 1; i < ys.size(); ++i)
        EXPECT_GE(ys[i - 1] - ys[i], height) << i << "\n" << log;
    // Still reaching past the largest value.
    EXPECT_NE(log.find("drawTextAtPoint \"10\""), std::string::npos);
}

TEST(ChartRadar, ValueLabelsEndFifteenUnitsLeftOfTheSpoke)
{
    // Each value label is right-aligned 15 units left of the first spoke,
    // which runs straight up from the web's centre, at every frame size.
    Chart<KelmoLineChart> chart(Part(
        "radarChart", "<c:radarStyle val=\"marker\"/>" + Series(0, Cache("val", { "9", "7", "3", "1" })), kFixedTen));
    chart.chart->SetShowLegend_(false);
    // The same chart is drawn at three sizes, with a new renderer each time, so that no plot area
    // or scale is left over from the size before.
    for (const auto& [width, height] : { std::pair { 450.0, 250.0 }, { 300.0, 600.0 }, { 1000.0, 1000.0 } }) {
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, width, height);
        const double spoke = renderer.m_plotAreaRect.x + renderer.m_plotAreaRect.width / 2;
        // The distance of 15 units grows and shrinks with the drawing's scale. Comparing with a
        // plain 15 would hold only where the scale is 1.
        const double s = renderer.m_fScaleFactor;
        ASSERT_GT(s, 0);
        // The value labels are the numbers drawn in the font of the first
        // ("0"); each is measured just before it is drawn.
        std::string font;
        double measured = -1;
        std::vector<std::string> seen;
        for (const std::string& line : Lines(log)) {
            if (line.rfind("textSizeWithFont \"", 0) == 0) {
                // Keeps the width of the last text measured. When a label is drawn, that is its
                // own width, so x plus the width is the label's right edge, the side on which it
                // is aligned.
                measured = Numbers(line.substr(line.find("->") + 2))[0];
                continue;
            }
            if (line.rfind("drawTextAtPoint \"", 0) != 0)
                continue;
            const std::string text = line.substr(17, line.find('"', 17) - 17);
            const std::string face = line.substr(line.rfind(" font") + 1, line.find(" |") - line.rfind(" font") - 1);
            if (font.empty() && text == "0")
                font = face;
            if (text.empty() || face != font || !std::all_of(text.begin(), text.end(), ::isdigit))
                continue;
            const double x = Numbers(line.substr(line.find('"', 17) + 1))[0];
            EXPECT_NEAR(x + measured, spoke - 15 * s, 1e-3) << text << " in " << width << " x " << height;
            seen.push_back(text);
        }
        // Comparing the whole list makes sure that the distance was checked for every step, and in
        // order. A loop that matched no label would otherwise pass.
        EXPECT_EQ(seen, (std::vector<std::string> { "0", "2", "4", "6", "8", "10" })) << log;
    }
}

} // namespace chartkinds
} // namespace kelmo

namespace kelmo {
namespace chartkinds {

// The values add up to 100, so each is also its own percentage, and they fall from first to last.
// The last two make 12 and the last three 20.
const std::vector<std::string> kSpending = { "40", "25", "15", "8", "7", "5" };

// Whether the second plot is a bar is written into the part and also set on the chart object, as
// are the split's type and position on the object alone; the options follow the series in the part
// and are used for custom splits.
Chart<KelmoOfPieChart> OfPie(const std::string& options, int type, double position, bool bar = false)
{
    Chart<KelmoOfPieChart> chart(Part("ofPieChart",
        std::string("<c:ofPieType val=\"") + (bar ? "bar" : "pie") + "\"/>" + Series(0, Cache("val", kSpending))
            + options,
        "", ""));
    chart.chart->SetSplitType_(type);
    chart.chart->SetSplitPosition_(position);
    chart.chart->SetCalloutIsBar_(bar);
    return chart;
}

// Each filled path of the log: its arc (centre x, y, radius, start,
// sweep) or its corner points.
std::vector<std::vector<double>> FilledPaths(const std::string& log, const char* element)
{
    // Collects the numbers of all calls of one kind that built a filled path into one list, in the
    // order of filling. A bar with three lineTo calls gives six numbers, its moveTo not among
    // them. A filled path without such a call is left out, so asking for arcs finds pies and
    // asking for lines finds bars.
    const std::vector<std::string> lines = Lines(log);
    std::vector<std::vector<double>> out;
    for (const std::string& line : lines) {
        if (line.rfind("fillPath ", 0) != 0)
            continue;
        const std::string name = line.substr(9, line.find(' ', 9) - 9);
        std::vector<double> numbers;
        for (const std::string& other : lines) {
            if (other.rfind(name + " " + element + " ", 0) == 0) {
                const std::vector<double> more = Numbers(other.substr(name.size() + 1));
                numbers.insert(numbers.end(), more.begin(), more.end());
            }
        }
        if (!numbers.empty())
            out.push_back(numbers);
    }
    return out;
}

TEST(ChartOfPies, TheSplitSendsPointsToTheSecondPlotAsItsTypeSays)
{
    using Of = KelmoOfPieChart;
    struct Case {
        const char* name;
        int type;
        double position;
        std::string options;
        std::vector<bool> second;
    };
    const std::vector<bool> none(6, false);
    // The limits are exclusive: at 8 percent, the point of exactly 8 stays in the main pie, and
    // only 7 and 5 move. Custom indexes outside the six points are passed over. Without a
    // position, auto takes 6 / 3 = 2 points. The position of 2147483648 is one more than a signed
    // 32-bit integer holds and must still mean all points, not a negative number.
    const Case cases[] = {
        { "the last 3 by position", Of::kSplitPosition, 3, "", { false, false, false, true, true, true } },
        { "values below 10", Of::kSplitValue, 10, "", { false, false, false, true, true, true } },
        { "shares below 8 percent", Of::kSplitPercent, 8, "", { false, false, false, false, true, true } },
        { "the custom split's points", Of::kSplitCustom, 0,
            "<c:custSplit><c:secondPiePt val=\"0\"/><c:secondPiePt val=\"2\"/>"
            "<c:secondPiePt val=\"4294967295\"/><c:secondPiePt val=\"-1\"/></c:custSplit>",
            { true, false, true, false, false, false } },
        { "auto with a position takes it", Of::kSplitAuto, 2, "", { false, false, false, false, true, true } },
        { "auto without one takes the last third", Of::kSplitAuto, 0, "", { false, false, false, false, true, true } },
        { "a negative position sends none", Of::kSplitPosition, -1, "", none },
        { "a position past the points sends all", Of::kSplitPosition, 2147483648.0, "", std::vector<bool>(6, true) },
        { "a position that is not a number sends none", Of::kSplitPosition, NAN, "", none },
    };
    for (const Case& c : cases) {
        Chart<KelmoOfPieChart> chart = OfPie(c.options, c.type, c.position);
        const std::vector<UIChartHelper::OfPiePoint> points
            = UIChartHelper::OfPiePoints(chart.chart.get(), chart.Element(), 6);
        ASSERT_EQ(points.size(), 6u) << c.name;
        for (size_t k = 0; k < points.size(); ++k)
            EXPECT_EQ(points[k].second, c.second[k]) << c.name << " point " << k;
    }
}

TEST(ChartOfPies, RadiiFollowTheSecondPlotSize)
{
    struct Case {
        double size, main, second;
    };
    // The second radius is the given percentage of the main one: 43 * 0.75 = 32.25 and 37.25 * 1.5
    // = 55.875. A larger second plot leaves less room, so the main pie shrinks.
    for (const Case& c : { Case { 75, 43, 32.25 }, Case { 150, 37.25, 55.875 } }) {
        Chart<KelmoOfPieChart> chart = OfPie("", KelmoOfPieChart::kSplitPosition, 2);
        chart.chart->SetSecondPlotSize_(c.size);
        UIChartHelper renderer;
        // The drawing method is called directly, to control its rectangle, so the number of
        // categories that Draw would have found is set by hand.
        renderer.m_uiCategoriesCount = 6;
        Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
        renderer.drawOfPieChart(*canvas, { 0, 0, 400, 100 }, chart.chart.get(), chart.Element());
        const std::vector<std::vector<double>> arcs = FilledPaths(canvas->GetLogText(), "arcTo");
        // The combined slice, four main slices, two in the second pie.
        ASSERT_EQ(arcs.size(), 7u) << canvas->GetLogText();
        // The last two points, 7 and 5, go to the second pie, so the combined slice takes 12 of
        // 100 in the main one, and each of the two is a share of 12 in its own.
        const double total = 100, second = 12;
        EXPECT_NEAR(arcs[0][2], c.main, 1e-3) << c.size;
        EXPECT_NEAR(arcs[0][4], 2 * kPi * second / total, 1e-4);
        // Centred on the second plot's side.
        EXPECT_NEAR(std::remainder(arcs[0][3] + arcs[0][4] / 2, 2 * kPi), 0, 1e-4);
        for (size_t k = 1; k <= 4; ++k) {
            EXPECT_NEAR(arcs[k][2], c.main, 1e-3);
            // These slices run the other way round from the combined one, hence the negative
            // sweeps. The arcs are in the order of the points, so arc k belongs to value k - 1.
            EXPECT_NEAR(arcs[k][4], -2 * kPi * std::stod(kSpending[k - 1]) / total, 1e-4) << k;
        }
        for (size_t k = 5; k <= 6; ++k) {
            EXPECT_NEAR(arcs[k][2], c.second, 1e-3);
            EXPECT_NEAR(arcs[k][4], -2 * kPi * std::stod(kSpending[k - 1]) / second, 1e-4) << k;
            // Right of the main pie, the two apart by the gap.
            EXPECT_GT(arcs[k][0] - c.second, arcs[0][0] + c.main);
        }
    }
}

TEST(ChartOfPies, ABarOfPieStacksItsPointsLargestFirstAndLabelsBesideThem)
{
    // Its second plot holds 5, 8 and 7 in that order.
    Chart<KelmoOfPieChart> chart(Part("ofPieChart",
        "<c:ofPieType val=\"bar\"/>" + Series(0, Cache("val", { "40", "25", "15", "5", "8", "7" }))
            + "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>",
        "", ""));
    chart.chart->SetSplitType_(KelmoOfPieChart::kSplitPosition);
    chart.chart->SetSplitPosition_(3);
    chart.chart->SetCalloutIsBar_(true);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 600, 300);
    // Each bar gives x and y of three corners. Entry 0 is the right edge, entry 1 the top and
    // entry 3 the bottom.
    std::vector<std::vector<double>> bars = FilledPaths(log, "lineTo");
    ASSERT_EQ(bars.size(), 3u) << log;
    // Corners after the move: right top, right bottom, left bottom.
    std::vector<double> heights;
    // Each bar must start where the one above it ended, so the stack has neither gaps nor
    // overlaps. Its heights follow the values 8, 7 and 5, not the order in the file.
    double top = bars[0][1];
    for (const std::vector<double>& bar : bars) {
        EXPECT_NEAR(bar[1], top, 1e-3);
        heights.push_back(bar[3] - bar[1]);
        top = bar[3];
    }
    EXPECT_NEAR(heights[0] / heights[2], 8.0 / 5.0, 1e-3);
    EXPECT_NEAR(heights[1] / heights[2], 7.0 / 5.0, 1e-3);
    // The value labels of the bar's points start right of it, top down.
    std::vector<std::pair<std::string, double>> beside;
    for (const std::string& line : Lines(log)) {
        if (line.rfind("drawTextAtPoint \"", 0) != 0)
            continue;
        const std::string text = line.substr(17, line.find('"', 17) - 17);
        const std::vector<double> at = Numbers(line.substr(line.find('"', 17) + 1));
        // Keeps the labels that start right of the bars' right edge, which leaves out those on the
        // main pie. They are checked in the order of drawing, and the order from top to bottom
        // must be the same.
        if (at.size() >= 2 && at[0] > bars[0][0])
            beside.push_back({ text, at[1] });
    }
    ASSERT_EQ(beside.size(), 3u) << log;
    EXPECT_EQ(beside[0].first, "8");
    EXPECT_EQ(beside[1].first, "7");
    EXPECT_EQ(beside[2].first, "5");
    EXPECT_LT(beside[0].second, beside[1].second);
    EXPECT_LT(beside[1].second, beside[2].second);
}

TEST(ChartOfPies, HostileValuesDrawNothingUnbounded)
{
    // Three kinds of values: nothing to divide, negative numbers, and a single point, which a
    // position of 1 sends to the second plot so that none is left for the main pie.
    for (const std::vector<std::string>& values : { std::vector<std::string> { "0", "0", "0" },
             std::vector<std::string> { "-3", "-1", "2" }, std::vector<std::string> { "7" } }) {
        Chart<KelmoOfPieChart> chart(
            Part("ofPieChart", "<c:ofPieType val=\"pie\"/>" + Series(0, Cache("val", values)), "", ""));
        chart.chart->SetSplitType_(KelmoOfPieChart::kSplitPosition);
        chart.chart->SetSplitPosition_(1);
        // A size far beyond any drawing and a negative gap are set at the same time. Each pie must
        // still lie between the plot area's left and right edges, with a finite sweep.
        chart.chart->SetSecondPlotSize_(1e300);
        chart.chart->SetGapWidth_(-5);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 400, 200);
        const Plot p = PlotOf(renderer);
        for (const std::vector<double>& arc : FilledPaths(log, "arcTo")) {
            EXPECT_TRUE(std::isfinite(arc[4]));
            EXPECT_GE(arc[0] - arc[2], p.x - 0.01) << log;
            EXPECT_LE(arc[0] + arc[2], p.x + p.w + 0.01) << log;
        }
    }
}

} // namespace chartkinds
} // namespace kelmo
