// The chart renderer on hand-made chart parts, drawn on the recording
// canvas: value scales, bar slots and extents, label widening, the kept
// bar list, and file-given numbers that must not steer it.

#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/UILogic/UIChartHelper.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using xmltest::MustParse;

// Builds one c:val element with a number cache whose point indexes are the positions in the list,
// 0 upwards. The strings go into the XML as they are, so a test can hand over "nan", "inf", "-0"
// or "1e308" and have the parser and the renderer meet that very text. Series with gaps or far
// indexes can't be made here, so the tests that need them write the cache out by hand.
std::string Values(const std::vector<std::string>& values, const std::string& count = "")
{
    std::string pts;
    for (size_t i = 0; i < values.size(); ++i)
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    // The declared point count follows the list unless the caller gives one, so a cache can claim
    // a count that differs from the points it holds.
    return "<c:val><c:numRef><c:numCache><c:ptCount val=\"" + (count.empty() ? std::to_string(values.size()) : count)
        + "\"/>" + pts + "</c:numCache></c:numRef></c:val>";
}

// Wraps the values in a c:ser. The extra XML stands between the index and the values, which is
// where the tests put names, categories, data points, shape properties and data labels. The index
// given is the series' own c:idx and need not match its place in the part: the legend tests pass
// 2, 0, 1 on purpose.
std::string Series(int idx, const std::string& values, const std::string& extra = "")
{
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/>" + extra + values + "</c:ser>";
}

// A plot area of one bar element and its two axes.
std::string Part(const std::string& series, const std::string& options = "", const std::string& valAx = "",
    const std::string& catAx = "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/></c:catAx>")
{
    // The options come before the series inside the bar element, and valAx goes inside the value
    // axis after its plain majorGridlines. Many tests splice more XML in by searching for literals
    // of this text, such as the opening plotArea tag, the opening catAx tag or the value axis'
    // axPos of "l". If one of these is respelled here, find returns npos and std::string::replace
    // throws std::out_of_range in those tests.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:barChart>"
        + options + series + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>" + catAx
        + "<c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/><c:majorGridlines/>" + valAx
        + "</c:valAx></c:plotArea></c:chart></c:chartSpace>";
}

// A parsed part together with the chart object that draws it. The tests change either one after
// construction: tags found through the tree are keys for SetResolvedFill_, while labels, legend
// and layout are set on the chart. All of that has to happen before the drawing it is meant to
// affect.
struct Chart {
    // Declared before the tree, so it is built first and destroyed last: the tree is parsed from
    // this document, and the tests take XMLTag pointers out of the tree's elements.
    Ref<XMLDocument> document;
    RefPtr<DML_21_2_chartSpace> tree;
    // A bar chart object serves for the parts with line elements too; what is drawn comes from the
    // chart space set on it in the constructor.
    Ref<KelmoBarChart> chart = KelmoBarChart::Create(nullptr);

    explicit Chart(const std::string& part) : document(MustParse(String::CreateFromUTF8Lossy(part)->View()))
    {
        // Parsing comes first, because the chart is then given the finished tree as its chart
        // space.
        tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
        chart->SetChartSpace_(tree.get());
        // Colours are RGBA with alpha in the lowest byte, and the log shows them as the same eight
        // hex digits, so 0x4472C4FF is found as "4472C4FF". Three series entries are made whatever
        // the part holds. Tests can therefore label series 0 to 2 without a null check, but a part
        // with fewer series still has the extra entries, which show up as further legend keys.
        const uint32_t colors[] = { 0x4472C4FF, 0xED7D31FF, 0xA5A5A5FF };
        for (uint32_t i = 0; i < 3; ++i)
            chart->GetOrCreateDataSeries(i)->SetColor_(colors[i]);
    }
    // The first chart element of the plot area, which the slot and category functions take
    // directly. A part with several elements reaches the others through m_pCharts.
    DML_21_2_chart_Base* Element() const { return tree->m_pChart_->m_pPlotArea->m_pCharts[0].get(); }
};

// The log of one drawing into a frame of the size, the layout first.
std::string Draw(UIChartHelper& renderer, KelmoChartBase& chart, double width = 2000, double height = 2000)
{
    // The canvas is new for each call, so a log holds one drawing only, while the renderer belongs
    // to the caller and carries what it kept from earlier drawings. Passing the same renderer
    // twice is how the tests see whether bars are reused; a new renderer gives an independent
    // drawing.
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    // The frame has to be set before drawOther, since the layout is worked out from it. It starts
    // at 0, 0, so coordinates in the log can be compared directly with fractions of the width and
    // height.
    renderer.m_rectInner = { 0, 0, width, height };
    renderer.drawOther(&chart, *canvas, 1);
    // The layout text is read after the drawing that produced it, then put in front. Searches for
    // "plot " and "scale 0 " from the start of the log thus meet the layout's lines before any
    // canvas call.
    return renderer.LayoutText() + canvas->GetLogText();
}

// "MIN MAX STEP" of the value scale of element 0.
std::string ValueScale(const std::string& log)
{
    // For a layout line such as "scale 0 hor 0 2.5 0.5 ver 0 2 1" this returns "0 2 1", the part
    // after " ver ". That is the value scale only while the columns stand upright; with horizontal
    // bars the values are under "hor" and this function would give the categories. A log without
    // the line gives "none", which makes a text comparison fail and leaves a number reader at its
    // zeros.
    const size_t at = log.find("scale 0 ");
    if (at == std::string::npos)
        return "none";
    const std::string line = log.substr(at, log.find('\n', at) - at);
    return line.substr(line.find(" ver ") + 5);
}

// A rectangle in the log's order of numbers. Y grows downwards, so y is the top edge and y + h the
// bottom one: a taller column has a smaller y.
struct Rect {
    double x, y, w, h;
};

// The bars painted with the colour, in order: the fillRect calls between
// the gridlines and the first text.
std::vector<Rect> FilledWith(const std::string& log, const std::string& color)
{
    // Walks the log line by line, remembering the last fill colour set and collecting the
    // rectangles filled while it equals the wanted one. The match is on the whole colour text
    // including alpha. Zero-height bars count as well, as long as the renderer issues a fillRect
    // for them.
    std::vector<Rect> rects;
    // The first "setLineCap 0" marks the end of the frame's and plot area's own fills. Without it
    // no bars can be told apart, and the result is empty.
    const size_t start = log.find("setLineCap 0");
    if (start == std::string::npos)
        return rects;
    std::istringstream lines(log.substr(start));
    std::string line, current;
    while (std::getline(lines, line)) {
        // Stopping at the first font keeps the legend keys out, which are filled in the same
        // series colours. With series 1 plain and a legend shown, the outline test below still
        // gets exactly its three bars. The rfind call with position 0 can match only at the start
        // of the line, so it serves as a "starts with" test throughout this code.
        if (line.rfind("makeFont ", 0) == 0)
            break;
        if (line.rfind("setFillColorR ", 0) == 0)
            current = line.substr(14);
        else if (line.rfind("fillRect ", 0) == 0 && current == color) {
            Rect r {};
            std::istringstream(line.substr(9)) >> r.x >> r.y >> r.w >> r.h;
            rects.push_back(r);
        }
    }
    return rects;
}

Rect Plot(const std::string& log)
{
    // Reads the plot area from the first "plot " in the log, which is the layout's line because
    // Draw puts the layout first. The tests map values and categories to coordinates through this
    // rectangle instead of fixed numbers, so they hold when fonts or margins change the layout.
    Rect r {};
    std::istringstream(log.substr(log.find("plot ") + 5)) >> r.x >> r.y >> r.w >> r.h;
    return r;
}

// Compares the scale as text, so both the numbers and the way they are written count. Worked from
// the expectations: 5 to 9 in one series steps by 0.5 and goes one step beyond each end, 4.5 to
// 9.5. With a second series the scale starts at 0, and a peak that lies on a step gets another
// step above it: sums of 6, 9 and 12 end at 14, 100 ends at 120, while 9 between steps of 2 ends
// at 10.
TEST(ChartScales, AutomaticAndFixedValues)
{
    // The options go into the bar element and valAx into the value axis; an empty string leaves
    // that part out, so the automatic choice applies.
    struct Case {
        const char* name;
        std::string series;
        std::string options;
        std::string valAx;
        const char* expected;
    };
    // Used by most cases, so that the same data 5, 7, 9 shows what the grouping, a second series
    // or a fixed limit changes. With a fixed maximum of 1, below all the data, the scale still has
    // to run upwards, from 0 to 1.
    const std::string single = Series(0, Values({ "5", "7", "9" }));
    const Case cases[] = {
        { "one series keeps its positive minimum ten steps down", single, "", "", "4.5 9.5 0.5" },
        { "two series start at zero", single + Series(1, Values({ "1", "2", "3" })), "", "", "0 10 2" },
        { "zero to a hundred", Series(0, Values({ "0", "50" })) + Series(1, Values({ "100", "20" })), "", "",
            "0 120 20" },
        { "a fixed maximum of one with a unit", single, "",
            "<c:majorUnit val=\"0.2\"/><c:scaling><c:max val=\"1\"/></c:scaling>", "0 1 0.2" },
        { "shares run from zero to one", single + Series(1, Values({ "1", "2", "3" })),
            "<c:grouping val=\"percentStacked\"/>", "", "0 1 0.1" },
        { "stacked sums", single + Series(1, Values({ "1", "2", "3" })), "<c:grouping val=\"stacked\"/>", "",
            "0 14 2" },
        { "fixed range and unit", single, "",
            "<c:majorUnit val=\"3\"/><c:scaling><c:max val=\"12\"/><c:min val=\"0\"/></c:scaling>", "0 12 3" },
    };
    for (const Case& c : cases) {
        Chart chart(Part(c.series, c.options, c.valAx));
        UIChartHelper renderer;
        EXPECT_EQ(ValueScale(Draw(renderer, *chart.chart)), c.expected) << c.name;
    }
}

// The two step functions agree on the ranges in the loop but differ at 4.7: one gives 0.5, which
// is over nine divisions, the other 1, which is under five. A change that merges them would alter
// one group of charts, and this is the case that shows it.
TEST(ChartScales, StepsOfOneTwoOrFive)
{
    EXPECT_DOUBLE_EQ(UIChartHelper::adjustStepForMinMax(0, 4.7), 0.5);
    EXPECT_DOUBLE_EQ(UIChartHelper::adjustStep(0, 4.7), 1);
    for (double range : { 1.0, 3.0, 7.0, 10.0, 42.0, 250.0 })
        EXPECT_DOUBLE_EQ(UIChartHelper::adjustStep(0, range), UIChartHelper::adjustStepForMinMax(0, range)) << range;
    // No range: a step that still divides.
    EXPECT_DOUBLE_EQ(UIChartHelper::adjustStepForMinMax(3, 3), 1);
    // A range that isn't a number falls back to 1 as an empty range does. Callers divide by the
    // step, so 0 or NaN here would spread into every coordinate worked out from it.
    EXPECT_DOUBLE_EQ(UIChartHelper::adjustStepForMinMax(0, NAN), 1);
}

// File-given limits that would loop for ages or divide by zero: a unit of 0, a negative one, one
// of 1e-30 that asks for 1e31 divisions over a range of 10, values that aren't finite, a maximum
// below the minimum, and a lone minimum far above the data. The test doesn't fix which scale
// replaces them, only that it is finite, runs upwards and has a bounded number of steps.
TEST(ChartScales, HostileUnitsAndRangesStayBounded)
{
    const std::string single = Series(0, Values({ "5", "7", "9" }));
    const char* axes[] = {
        "<c:majorUnit val=\"0\"/><c:scaling><c:max val=\"10\"/><c:min val=\"0\"/></c:scaling>",
        "<c:majorUnit val=\"-1\"/><c:scaling><c:max val=\"10\"/><c:min val=\"0\"/></c:scaling>",
        "<c:majorUnit val=\"1e-30\"/><c:scaling><c:max val=\"10\"/><c:min val=\"0\"/></c:scaling>",
        "<c:majorUnit val=\"nan\"/><c:scaling><c:max val=\"inf\"/><c:min val=\"-inf\"/></c:scaling>",
        "<c:scaling><c:max val=\"1\"/><c:min val=\"50\"/></c:scaling>",
        "<c:scaling><c:min val=\"1e30\"/></c:scaling>",
    };
    for (const char* axis : axes) {
        Chart chart(Part(single, "", axis));
        UIChartHelper renderer;
        std::istringstream scale(ValueScale(Draw(renderer, *chart.chart)));
        // The zeros matter: if the scale is missing or holds a word that can't be read as a
        // number, extraction stops and the step stays 0, so the checks below fail instead of
        // passing on leftovers.
        double minimum = 0, maximum = 0, step = 0;
        scale >> minimum >> maximum >> step;
        EXPECT_TRUE(std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum) << axis;
        EXPECT_GT(step, 0) << axis;
        // The renderer's own limit is used rather than a number written here, so gridlines, ticks
        // and labels, which all go step by step, stay bounded together.
        EXPECT_LE((maximum - minimum) / step, UIChartHelper::kMaxDivisions) << axis;
    }
}

TEST(ChartScales, LabelsThatDoNotFitWidenTheStep)
{
    struct Case {
        float need;
        bool date;
        float step;
    };
    // 100 units of height; each label needs the given room.
    const Case cases[] = { { 0.5f, false, 1 }, { 1.5f, false, 2 }, { 4, false, 5 }, { 9, false, 10 }, { 1.5f, true, 2 },
        { 4, true, 7 } };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "1" })), "", "",
            c.date ? "<c:dateAx><c:axId val=\"1\"/></c:dateAx>" : "<c:catAx><c:axId val=\"1\"/></c:catAx>"));
        UIChartHelper renderer;
        // Only the kind of axis differs between the cases; the first axis of the part is the
        // dateAx or the catAx written above.
        renderer.m_pCatAx = chart.tree->m_pChart_->m_pPlotArea->m_pAxes[0].get();
        // No drawing happens here, so the vertical grid fields that a drawing would fill are set
        // by hand. They have to agree with each other: 0 to 100 by 1 is 100 divisions over a
        // length of 100.
        renderer.m_fGridVerMinValue = 0;
        renderer.m_fGridVerMaxValue = 100;
        renderer.m_fGridVerStep = 1;
        renderer.m_fGridVerLength = 100;
        renderer.m_fGridVerDivisions = 100;
        renderer.updateGridScale(100, c.need);
        EXPECT_FLOAT_EQ(renderer.m_fGridVerStep, c.step) << c.need << (c.date ? " date" : "");
    }
}

// The slot comes back as x for the start and y for the width, both as fractions of the whole
// category axis. With four categories, three series and a gap of 150 %, a category of 1/4 holds 3
// + 1.5 bar widths, so a bar is 1/4 / 4.5 = 1/18 wide. Half the gap stands before the first bar:
// 0.75 / 18 = 1/24. Without overlap the next bar starts one width further on.
TEST(ChartBars, SlotsAcrossTheCategory)
{
    Chart chart(Part(Series(0, Values({ "1" })), "<c:gapWidth val=\"150\"/><c:overlap val=\"0\"/>"));
    UIChartHelper renderer;
    // The counts are normally worked out while drawing; the slot function reads them from the
    // renderer, so a direct call needs them set first.
    renderer.m_uiSeriesCount = 3;
    renderer.m_uiCategoriesCount = 4;
    const Vector2 first = renderer.GetBarHorizontalCoords(chart.Element(), 0, 0);
    EXPECT_FLOAT_EQ(first.y, 1.0f / 18);
    EXPECT_FLOAT_EQ(first.x, 1.0f / 24);
    const Vector2 next = renderer.GetBarHorizontalCoords(chart.Element(), 1, 0);
    EXPECT_FLOAT_EQ(next.x - first.x, 1.0f / 18);
    // Stacked bars share one slot.
    renderer.m_bStacked = true;
    // In a stacked chart series 2 starts where series 0 does, in category 1 as in any other, since
    // the bars share the width and differ only in their extent.
    EXPECT_FLOAT_EQ(renderer.GetBarHorizontalCoords(chart.Element(), 2, 1).x,
        renderer.GetBarHorizontalCoords(chart.Element(), 0, 1).x);
}

// A gap or overlap from the file may be far out of range, such as 4294967276, which is 2^32 - 20,
// or an overlap of 10000 either way. Unheld, these give widths that are zero, negative or many
// times the category, so each slot has to be positive and inside its own category.
TEST(ChartBars, GapAndOverlapHeldToTheirRanges)
{
    struct Case {
        const char* options;
    };
    const char* options[] = { "<c:gapWidth val=\"4294967276\"/>", "<c:gapWidth val=\"-1\"/>",
        "<c:overlap val=\"10000\"/>", "<c:overlap val=\"-10000\"/>" };
    for (const char* option : options) {
        Chart chart(Part(Series(0, Values({ "1", "2" })) + Series(1, Values({ "3", "4" })), option));
        UIChartHelper renderer;
        renderer.m_uiSeriesCount = 2;
        renderer.m_uiCategoriesCount = 2;
        for (int t = 0; t < 2; ++t) {
            // Category 1 of two spans 0.5 to 1 of the axis. The slot must start no earlier and end
            // no later than that; the 1e-6 allows for single-precision rounding.
            const Vector2 slot = renderer.GetBarHorizontalCoords(chart.Element(), t, 1);
            EXPECT_TRUE(std::isfinite(slot.x) && std::isfinite(slot.y)) << option;
            EXPECT_GT(slot.y, 0) << option;
            EXPECT_GE(slot.x, 0.5f - 1e-6f) << option;
            EXPECT_LE(slot.x + slot.y, 1 + 1e-6f) << option;
        }
    }
}

// Each bar's extent, mapped back through the scale and the plot area,
// gives its cached value; stacked bars their running sums, shares their
// part of the total.
TEST(ChartBars, ExtentsGiveTheCachedValues)
{
    // The ends are the values at which each bar's top should stand, in order of category. With 3,
    // 8, 2 and 6, 1, 4 the second series ends at the running sums 9, 9, 6 when stacked, and at 1
    // throughout as shares, while the first ends at its shares 3/9, 8/9 and 2/6.
    struct Case {
        const char* grouping;
        std::vector<double> ends0, ends1;
    };
    const Case cases[] = {
        { "clustered", { 3, 8, 2 }, { 6, 1, 4 } },
        { "stacked", { 3, 8, 2 }, { 9, 9, 6 } },
        { "percentStacked", { 1.0 / 3, 8.0 / 9, 1.0 / 3 }, { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "3", "8", "2" })) + Series(1, Values({ "6", "1", "4" })),
            std::string("<c:grouping val=\"") + c.grouping + "\"/>"));
        UIChartHelper renderer;
        // A frame with unequal sides shows mix-ups of width and height that a square one would
        // hide.
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        const Rect plot = Plot(log);
        std::istringstream scale(ValueScale(log));
        double minimum = 0, maximum = 0;
        scale >> minimum >> maximum;
        // Bars come in painting order, which within a series is the order of the categories, so
        // index i below is category i. The sizes are asserted first because the loop reads three
        // of each.
        const std::vector<Rect> bars0 = FilledWith(log, "4472C4FF"), bars1 = FilledWith(log, "ED7D31FF");
        ASSERT_EQ(bars0.size(), 3u) << c.grouping;
        ASSERT_EQ(bars1.size(), 3u) << c.grouping;
        for (size_t i = 0; i < 3; ++i) {
            for (auto [bar, end] : { std::pair { bars0[i], c.ends0[i] }, std::pair { bars1[i], c.ends1[i] } }) {
                // The renderer's mapping from value to height, written out again: an end at the
                // scale's maximum gives the plot area's top, one at the minimum its bottom. The
                // scale is taken from the log, so the check holds whatever range the renderer
                // chose.
                const double top = plot.y + plot.h * (1 - (end - minimum) / (maximum - minimum));
                EXPECT_NEAR(bar.y, top, 0.5) << c.grouping << " category " << i;
                // Each bar lies within its category.
                EXPECT_GE(bar.x, plot.x + plot.w * i / 3 - 0.5) << c.grouping;
                // Three categories share the plot's width equally, so category i ends at (i + 1) /
                // 3 of it. Half a unit is allowed for rounding.
                EXPECT_LE(bar.x + bar.w, plot.x + plot.w * (i + 1) / 3 + 0.5) << c.grouping;
            }
        }
    }
}

// Columns grow from zero unless the axis leaves zero out. With a minimum of 10 the foot is held at
// the bottom of the plot area instead of running below it, and with a minimum of 0 the column for
// -5 lies wholly outside the scale and gives no rectangle, leaving only the one for 3.
TEST(ChartBars, AxisMinimumAndNegativeColumns)
{
    // A column starting at zero starts at an axis minimum above zero.
    Chart raised(Part(Series(0, Values({ "15", "20" })), "", "<c:scaling><c:min val=\"10\"/></c:scaling>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *raised.chart, 800, 600);
    const Rect plot = Plot(log);
    for (const Rect& bar : FilledWith(log, "4472C4FF"))
        EXPECT_NEAR(bar.y + bar.h, plot.y + plot.h, 0.5);
    // A negative column on an axis from zero is not drawn.
    Chart negative(Part(Series(0, Values({ "-5", "3" })), "", "<c:scaling><c:min val=\"0\"/></c:scaling>"));
    UIChartHelper other;
    EXPECT_EQ(FilledWith(Draw(other, *negative.chart, 800, 600), "4472C4FF").size(), 1u);
}

// The number of categories comes from the highest usable point index plus one, not from the
// declared count, and is separate from the number of bars. Indexes 0, 1 and 3 give four categories
// and three bars even when the cache claims 4294967295 points, which would otherwise decide the
// size of loops and arrays.
TEST(ChartBars, CategoriesAreTheIndexesPresent)
{
    struct Case {
        const char* name;
        std::string series;
        // What the static count gives for the element, before any drawing.
        uint32_t categories;
        // The bars of both series together, counted in the log. It can be lower than the
        // categories: "1", "nan", "2" has three categories but one bar, since the series ends at
        // the value that isn't a number. In the case with "inf" first, series 0 gives no bar and
        // series 1 only its 2, as 1e308 is too large.
        size_t bars;
    };
    // Index 2 is absent on purpose, so that the count has to follow the indexes and not the number
    // of points.
    const std::string gappy = "<c:val><c:numRef><c:numCache><c:ptCount val=\"4294967295\"/>"
                              "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt>"
                              "<c:pt idx=\"3\"><c:v>3</c:v></c:pt></c:numCache></c:numRef></c:val>";
    // Index 4000000000 fits 32 unsigned bits but is past the cap on categories. The point is
    // dropped, which leaves one category and one bar, rather than pulled in to the cap.
    const std::string far = "<c:val><c:numRef><c:numCache><c:ptCount val=\"2\"/>"
                            "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"4000000000\"><c:v>2</c:v></c:pt>"
                            "</c:numCache></c:numRef></c:val>";
    const Case cases[] = {
        { "a huge point count over three points", Series(0, gappy), 4, 3 },
        { "an index past the cap is absent", Series(0, far), 1, 1 },
        { "values that are not numbers end the series", Series(0, Values({ "1", "nan", "2" })), 3, 1 },
        { "infinite and too large values", Series(0, Values({ "inf", "1" })) + Series(1, Values({ "2", "1e308" })), 2,
            1 },
        { "negative zero is a value", Series(0, Values({ "-0", "1" })), 2, 2 },
    };
    for (const Case& c : cases) {
        Chart chart(Part(c.series));
        // Counted on the parsed element directly, so a wrong count can be told from a wrong
        // drawing.
        EXPECT_EQ(UIChartHelper::GetCategoriesCount(chart.Element()), c.categories) << c.name;
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        EXPECT_EQ(FilledWith(log, "4472C4FF").size() + FilledWith(log, "ED7D31FF").size(), c.bars) << c.name;
        // The whole log is searched, so a value that isn't finite is caught in any coordinate,
        // size or label and not just in the bars.
        EXPECT_EQ(log.find("nan"), std::string::npos) << c.name;
        EXPECT_EQ(log.find("inf"), std::string::npos) << c.name;
    }
}

// Both series are 0 in the first category, so its shares are 0 / 0, which is NaN unless the zero
// total is treated apart. Series 0 still gets two rectangles: an empty one there, and half of the
// total, 1 of 2, in the second category.
TEST(ChartBars, SharesOfAZeroTotalDrawNothingUndefined)
{
    Chart chart(Part(
        Series(0, Values({ "0", "1" })) + Series(1, Values({ "0", "1" })), "<c:grouping val=\"percentStacked\"/>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    EXPECT_EQ(log.find("nan"), std::string::npos);
    EXPECT_EQ(FilledWith(log, "4472C4FF").size(), 2u);
}

// The skip is the stride through the category labels. With 0, a fraction cut down to 0 or a
// negative number the stride would not reach the last category, so values below one have to count
// as one.
TEST(ChartBars, LabelSkipsBelowOneStillMoveOn)
{
    // Unnamed categories are numbered from 1, so "3" is the last of the three. Value labels are
    // written with drawTextAtPoint, which is why the search for drawTextInRect can't be satisfied
    // by a 3 on the value axis.
    for (const char* skip : { "0", "0.5", "-3" }) {
        Chart chart(Part(Series(0, Values({ "1", "2", "3" })), "", "",
            std::string("<c:catAx><c:axId val=\"1\"/><c:tickLblSkip val=\"") + skip + "\"/></c:catAx>"));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        // Every category is labelled.
        EXPECT_NE(log.find("drawTextInRect \"3\""), std::string::npos) << skip;
    }
}

// Building the bar list reads the chart's data; a new frame size needs only new coordinates. Two
// sizes with one renderer therefore count one build, and a different chart object makes it two. If
// bars were kept in frame units, the second size would still draw the first one's coordinates.
TEST(ChartRenderer, BarsAreKeptForANewFrameSizeAndRebuiltForANewChart)
{
    Chart chart(Part(Series(0, Values({ "3", "8", "2" }))));
    UIChartHelper renderer;
    const std::string first = Draw(renderer, *chart.chart, 800, 600);
    Draw(renderer, *chart.chart, 900, 700);
    // Read after two drawings at different sizes: a renderer that rebuilt on a change of frame
    // would say 2 here.
    EXPECT_EQ(renderer.GetBarBuildCount(), 1u);
    // The kept bars follow the new plot area.
    const std::string again = Draw(renderer, *chart.chart, 800, 600);
    // The whole log, layout included, has to equal the first one at the same size, so nothing from
    // the drawing at 900 x 700 may linger in the renderer.
    EXPECT_EQ(again, first);
    // The first chart is still alive here, so the two are distinct objects. The new one has four
    // points against three, which makes bars left over from the old list visible in the count
    // below.
    Chart other(Part(Series(0, Values({ "1", "1", "1", "1" }))));
    const std::string replaced = Draw(renderer, *other.chart, 800, 600);
    EXPECT_EQ(renderer.GetBarBuildCount(), 2u);
    EXPECT_EQ(FilledWith(replaced, "4472C4FF").size(), 4u);
}

// With horizontal bars the axes change places: the values run under "hor", the categories under
// "ver". The largest value, 2, lies on a step of 0.5, so the scale goes one step on to 2.5.
// Categories count upwards from the bottom, so the bar of category 0 has the larger y.
TEST(ChartRenderer, ReversedCategoriesAndHorizontalBars)
{
    Chart chart(Part(Series(0, Values({ "1", "2" })) + Series(1, Values({ "0.5", "1" })), "<c:barDir val=\"bar\"/>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    const std::vector<Rect> bars = FilledWith(log, "4472C4FF");
    ASSERT_EQ(bars.size(), 2u);
    // Category 0 at the bottom, bars growing to the right.
    EXPECT_GT(bars[0].y, bars[1].y);
    EXPECT_LT(bars[0].w, bars[1].w);
    // Both halves of the scale line are checked in one text, since ValueScale reads the "ver" half
    // and would return the categories here.
    EXPECT_NE(log.find("scale 0 hor 0 2.5 0.5 ver 0 2 1"), std::string::npos) << log.substr(0, 200);
}

// Two stages of absence: a chart object that was given no chart space at all, and a parsed part
// whose bar element has no series and no axes. The first must still paint its frame, the second
// must not work out a coordinate from empty data.
TEST(ChartRenderer, MissingLinksDrawOnlyTheFrame)
{
    Ref<KelmoChartBase> bare = KelmoChartBase::Create(nullptr);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *bare, 300, 200);
    EXPECT_NE(log.find("fillRect 0 0 300 200"), std::string::npos);
    // Built through the same fixture, so the chart does hold three series entries although the
    // part has no series behind them.
    Chart empty("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>"
                "<c:plotArea><c:barChart/></c:plotArea></c:chart></c:chartSpace>");
    UIChartHelper other;
    EXPECT_EQ(Draw(other, *empty.chart, 300, 200).find("nan"), std::string::npos);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The texts drawn, in order.
std::vector<std::string> Texts(const std::string& log)
{
    // Takes both drawTextInRect and drawTextAtPoint lines, since their common start is all that is
    // compared, and returns what stands between the first two quotes. Positions are lost, so tests
    // that need them search the log itself. A label containing a quote would be cut short there.
    std::vector<std::string> texts;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("drawText", 0) != 0)
            continue;
        const size_t open = line.find('"'), close = line.find('"', open + 1);
        texts.push_back(line.substr(open + 1, close - open - 1));
    }
    return texts;
}

// Compares whole texts, so looking for "1" isn't satisfied by "1.25" or "10", as a search of the
// log would be.
bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Shows that the axis' number format is applied to the scale's values and not to the bar's: the
// only bar is 1.5, while the labels are the steps. The scale's 1.25 reads "1.25" under General and
// "125%" under "0%", and 5000 gets its separator from "#,##0".
TEST(ChartLabels, ValuesUnderTheAxisFormat)
{
    // The labels listed must be among the texts drawn; others may be there as well, as 175% is
    // left out of the percent case.
    struct Case {
        const char* name;
        std::string valAx;
        std::vector<std::string> shown;
    };
    // A range of 1 to 2 by 0.25 gives steps that need two decimals next to whole ones, so padded
    // or cut digits would show.
    const std::string range = "<c:majorUnit val=\"0.25\"/><c:scaling><c:max val=\"2\"/><c:min val=\"1\"/></c:scaling>";
    const Case cases[] = {
        { "General keeps its digits", range, { "1", "1.25", "1.5", "1.75", "2" } },
        { "percent", range + "<c:numFmt formatCode=\"0%\" sourceLinked=\"0\"/>", { "100%", "125%", "150%", "200%" } },
        { "thousands",
            "<c:majorUnit val=\"5000\"/><c:scaling><c:max val=\"25000\"/><c:min val=\"0\"/></c:scaling>"
            "<c:numFmt formatCode=\"#,##0\" sourceLinked=\"0\"/>",
            { "0", "5,000", "25,000" } },
    };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "1.5" })), "", c.valAx));
        UIChartHelper renderer;
        const std::vector<std::string> texts = Texts(Draw(renderer, *chart.chart, 800, 600));
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Has(texts, text)) << c.name << ": " << text;
    }
}

// Positions in the cache and category indexes are different things when a point is missing. The
// value at index 2 is the second point of the series, and a renderer that went by position would
// put its bar under B.
TEST(ChartLabels, CategoryLabelsStandAtTheirOwnIndexes)
{
    // The first series has no point at category 1; names come from the
    // categories of both series, each at its index.
    const std::string cats = "<c:cat><c:strRef><c:strCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>A</c:v></c:pt>"
                             "<c:pt idx=\"1\"><c:v>B</c:v></c:pt><c:pt idx=\"2\"><c:v>C</c:v></c:pt>"
                             "</c:strCache></c:strRef></c:cat>";
    // Declares three points but holds only indexes 0 and 2.
    const std::string gappy = "<c:val><c:numRef><c:numCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt>"
                              "<c:pt idx=\"2\"><c:v>3</c:v></c:pt></c:numCache></c:numRef></c:val>";
    Chart chart(Part("<c:ser><c:idx val=\"0\"/>" + cats + gappy + "</c:ser>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    // Keeps the names alone, in drawing order; the value axis' labels are numbers and drop out.
    std::vector<std::string> categories;
    for (const std::string& text : Texts(log)) {
        if (text == "A" || text == "B" || text == "C")
            categories.push_back(text);
    }
    EXPECT_EQ(categories, (std::vector<std::string> { "A", "B", "C" }));
    // The bar of category 2 stands in the last third.
    const Rect plot = Plot(log);
    const std::vector<Rect> bars = FilledWith(log, "4472C4FF");
    ASSERT_EQ(bars.size(), 2u);
    // The second bar drawn belongs to category 2, so it has to start beyond two thirds of the
    // plot's width.
    EXPECT_GT(bars[1].x, plot.x + plot.w * 2 / 3);
}

// Numbers stand in only if the category data names nothing at all. One name missing among others
// leaves a blank, because a 2 between A and C would look like a name from the file.
TEST(ChartLabels, OnlyCategoriesWithoutAnyNamesAreNumbered)
{
    // Values 10 to 30 keep the value labels (0, 5 ... 35) apart from the
    // category numbers 1 to 3.
    const std::string values = Values({ "10", "20", "30" });
    // Names at 0 and 2, nothing at 1, in a cache that declares three.
    const std::string gappy = "<c:cat><c:strRef><c:strCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>A</c:v>"
                              "</c:pt><c:pt idx=\"2\"><c:v>C</c:v></c:pt></c:strCache></c:strRef></c:cat>";
    // Category data that is present but has no points, as distinct from no category element at
    // all; both are numbered.
    const std::string noPoints = "<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$4</c:f><c:strCache><c:ptCount val=\"3\"/>"
                                 "</c:strCache></c:strRef></c:cat>";
    struct Case {
        std::string categories;
        std::vector<std::string> shown, absent;
    };
    const Case cases[] = {
        // A text name missing from its cache leaves its category unnamed.
        { gappy, { "A", "C" }, { "1", "2", "3" } },
        // Names given by none of the points, or no category data at all:
        // numbered from 1.
        { noPoints, { "1", "2", "3" }, {} },
        { "", { "1", "2", "3" }, {} },
    };
    for (const Case& c : cases) {
        Chart chart(Part("<c:ser><c:idx val=\"0\"/>" + c.categories + values + "</c:ser>"));
        UIChartHelper renderer;
        const std::vector<std::string> texts = Texts(Draw(renderer, *chart.chart, 800, 600));
        // Proves that the value labels reach 35, with the peak of 30 on a step and one step above
        // it. Were the scale a different one, a 1, 2 or 3 among the texts could come from the
        // value axis and the checks for absence would mean nothing.
        ASSERT_TRUE(Has(texts, "35")) << c.categories;
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Has(texts, text)) << text << " in " << c.categories;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(Has(texts, text)) << text << " in " << c.categories;
    }
}
// A point at index 35000 makes 35001 categories in a frame of 800 x 600. Labelling each would draw
// tens of thousands of overlapping texts, so the labels are thinned until they stand a line apart.
// The third case guards the other side: twenty long names that can all be kept must not be
// thinned.
TEST(ChartLabels, CrowdedCategoryLabelsKeepALineApart)
{
    // Categories from a lone far index, turned under columns or stacked
    // beside bars; and long names with room for each, all kept.
    const std::string far = "<c:val><c:numRef><c:numCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt>"
                            "<c:pt idx=\"35000\"><c:v>4</c:v></c:pt></c:numCache></c:numRef></c:val>";
    std::string names = "<c:cat><c:strRef><c:strCache><c:ptCount val=\"20\"/>";
    for (int i = 0; i < 20; ++i)
        names += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>Category number " + std::to_string(i) + "</c:v></c:pt>";
    names += "</c:strCache></c:strRef></c:cat>";
    // One value for each of the twenty names, so that names and bars cover the same categories.
    std::vector<std::string> twenty(20, "1");
    // The bounds are on category labels alone; the upper one is widened by twelve where it is
    // checked, because the count takes in the value labels too.
    struct Case {
        const char* name;
        std::string part;
        size_t least, most;
    };
    const Case cases[] = {
        { "turned under columns", Part(Series(0, far)), 10, 100 },
        { "stacked beside bars", Part(Series(0, far), "<c:barDir val=\"bar\"/>"), 10, 100 },
        { "long names with room", Part(Series(0, Values(twenty), names)), 20, 20 },
    };
    for (const Case& c : cases) {
        Chart chart(c.part);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        // Counts texts that start with a digit or with the C of "Category", which covers numbered
        // and named categories alike. The cast is needed because std::isdigit is undefined for a
        // negative char.
        size_t labels = 0;
        for (const std::string& text : Texts(log))
            labels += !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == 'C');
        // Value labels are digits too: a dozen at most.
        EXPECT_GE(labels, c.least) << c.name;
        EXPECT_LE(labels, c.most + 12) << c.name;
        // Thinning starts from the first category, so its label has to survive: "1" where
        // categories are numbered, "Category number 0" where they are named.
        EXPECT_TRUE(Has(Texts(log), c.part.find("Category") != std::string::npos ? "Category number 0" : "1"))
            << c.name;
    }
}

// Font sizes are in hundredths of a point, and m_fUnit says how many frame units make an inch of
// 72 points. A size of 1000 is 10 points: 10 units at 72, 10 * 96 / 72 = 13.3 at 96, which the log
// shows as 13, and 20 at 144.
TEST(ChartLabels, TextSizesFollowTheFrameUnit)
{
    struct Case {
        float unit;
        const char* size;
    };
    const Case cases[] = { { 72, "makeFont \"Calibri\" 10 0" }, { 96, "makeFont \"Calibri\" 13 0" },
        { 144, "makeFont \"Calibri\" 20 0" } };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "1" })), "",
            "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1000\"/></a:pPr></a:p></c:txPr>"));
        UIChartHelper renderer;
        // Set before drawing, since the text sizes also decide the room the layout keeps for
        // labels.
        renderer.m_fUnit = c.unit;
        EXPECT_NE(Draw(renderer, *chart.chart, 800, 600).find(c.size), std::string::npos) << c.unit;
    }
    // Sizes no page holds read as the default.
    for (const char* size : { "0", "2147483648", "-5" }) {
        // Zero, a negative size and 2147483648, which is one more than a signed 32-bit number
        // holds, give the same 10 points as no size would. Otherwise the label room would be
        // worked out from a size that is empty, negative or wrapped.
        Chart chart(Part(Series(0, Values({ "1" })), "",
            std::string("<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"") + size + "\"/></a:pPr></a:p></c:txPr>"));
        UIChartHelper renderer;
        EXPECT_NE(Draw(renderer, *chart.chart, 800, 600).find("makeFont \"Calibri\" 10 0"), std::string::npos) << size;
    }
}

// On a scale from -5 to 10 zero lies 5 / 15 up from the bottom, which is 2/3 of the height down
// from the top. The category axis line has to be there and not on the plot area's lower edge.
TEST(ChartAxes, TheCategoryAxisCrossesAtZero)
{
    Chart chart(Part(Series(0, Values({ "-5", "10" })), "",
        "<c:majorUnit val=\"5\"/><c:scaling><c:max val=\"10\"/><c:min val=\"-5\"/></c:scaling>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    const Rect plot = Plot(log);
    // The axis line is the first line after its own stroke colour, BFBFBFFF. The gridlines use
    // D9D9D9FF and are drawn earlier, which the cut between the two positions further down depends
    // on.
    const size_t at = log.find("setStrokeColorR BFBFBFFF");
    ASSERT_NE(at, std::string::npos);
    std::istringstream line(log.substr(log.find("drawLine ", at) + 9));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    line >> x0 >> y0 >> x1 >> y1;
    EXPECT_NEAR(y0, plot.y + plot.h * 2 / 3, 0.5);
    EXPECT_NEAR(y1, y0, 1e-6);
    // Three divisions: four gridlines across the plot, one at each tick.
    const size_t grid = log.find("setStrokeColorR D9D9D9FF");
    // From the gridlines' colour up to the axis' colour, so that only gridlines are counted. Steps
    // of 5 over 15 units make three divisions and four lines.
    const std::string lines = log.substr(grid, at - grid);
    size_t count = 0;
    for (size_t p = lines.find("drawLine "); p != std::string::npos; p = lines.find("drawLine ", p + 1))
        ++count;
    EXPECT_EQ(count, 4u);
}

// The order of the keys is made to match what the eye meets in the plot: a column stack is read
// from the top, so its side legend is reversed; a legend at the bottom runs in series order. For
// horizontal bars it is the side-by-side ones that are reversed, since the later series stand
// higher.
TEST(ChartLegend, StackedRightLegendListsTheLastSeriesFirst)
{
    // The order lists the labels as drawn. A label names the series index, not the place, so "S2"
    // first with the indexes 2, 0, 1 means the part's own order was kept.
    struct Case {
        const char* grouping;
        const char* position;
        std::vector<std::string> order;
        std::vector<int> indexes = { 0, 1, 2 };
        bool horizontal = false;
    };
    const Case cases[] = {
        { "stacked", "r", { "S2", "S1", "S0" } },
        { "clustered", "r", { "S0", "S1", "S2" } },
        { "stacked", "b", { "S0", "S1", "S2" } },
        // The keys follow the part's series, not their indexes.
        { "clustered", "r", { "S2", "S0", "S1" }, { 2, 0, 1 } },
        { "stacked", "r", { "S1", "S0", "S2" }, { 2, 0, 1 } },
        // Horizontal bars: side by side ones list the top bar (the last
        // series) first; a horizontal stack runs across, in series order.
        { "clustered", "r", { "S2", "S1", "S0" }, { 0, 1, 2 }, true },
        { "stacked", "r", { "S0", "S1", "S2" }, { 0, 1, 2 }, true },
        { "clustered", "b", { "S0", "S1", "S2" }, { 0, 1, 2 }, true },
    };
    for (const Case& c : cases) {
        std::string series;
        // The series are written in the order of the case, each with its own index and the same
        // values.
        for (int i : c.indexes)
            series += Series(i, Values({ "1", "2" }));
        std::string part = Part(series,
            std::string(c.horizontal ? "<c:barDir val=\"bar\"/>" : "") + "<c:grouping val=\"" + c.grouping + "\"/>");
        // The legend goes in front of the plot area. Zero characters are replaced, so this is an
        // insertion.
        part.replace(part.find("<c:plotArea>"), 0,
            std::string("<c:legend><c:legendPos val=\"") + c.position + "\"/></c:legend>");
        Chart chart(part);
        chart.chart->SetShowLegend_(true);
        // Labels are attached by series index for the three entries the fixture made, whatever
        // order the part has.
        for (int i = 0; i < 3; ++i)
            chart.chart->GetDataSeries(uint32_t(i))
                ->SetLabel(String::CreateFromUTF8Lossy("S" + std::to_string(i)).get());
        UIChartHelper renderer;
        std::vector<std::string> order;
        for (const std::string& text : Texts(Draw(renderer, *chart.chart, 800, 600))) {
            // Two characters starting with S can't be a value or category label here, as those are
            // numbers.
            if (text.size() == 2 && text[0] == 'S')
                order.push_back(text);
        }
        EXPECT_EQ(order, c.order) << c.grouping << " " << c.position << (c.horizontal ? " horizontal" : "");
    }
}

TEST(ChartLegend, ALegendWithAnOutlineDrawsItsBox)
{
    // The legend's outline, when it has a fill, is stroked round the box its
    // keys stand in; no outline, one without a fill or a transparent one
    // draw none.
    struct Case {
        // The XML inside the legend's shape properties; empty stands for no shape properties at
        // all, as distinct from a line without a fill.
        const char* properties;
        // The colour the reader would have found for the outline, RGBA. In 0xAA000000 the alpha
        // byte is 0: an outline that is present but can't be seen, for which no box may be drawn.
        uint32_t resolved;
        const char* stroke; // empty: no box
    };
    const Case cases[] = {
        { "<a:noFill/><a:ln w=\"0\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>", 0x000000FF,
            "000000FF" },
        { "<a:ln><a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill></a:ln>", 0xAA0000FF, "AA0000FF" },
        { "<a:ln><a:noFill/></a:ln>", 0, "" },
        { "<a:ln><a:solidFill><a:srgbClr val=\"AA0000\"><a:alpha val=\"0\"/></a:srgbClr></a:solidFill></a:ln>",
            0xAA000000, "" },
        { "", 0, "" },
    };
    for (const Case& c : cases) {
        std::string part = Part(Series(0, Values({ "1", "2" })) + Series(1, Values({ "2", "1" })));
        part.replace(part.find("<c:plotArea>"), 0,
            std::string("<c:legend><c:legendPos val=\"r\"/>") + (*c.properties ? "<c:spPr>" : "") + c.properties
                + (*c.properties ? "</c:spPr>" : "") + "</c:legend>");
        Chart chart(part);
        chart.chart->SetShowLegend_(true);
        DML_21_2_legend* legend = chart.tree->m_pChart_->m_pLegend.get();
        ASSERT_TRUE(legend);
        if (c.resolved || *c.stroke == 0) {
            // Resolved fills are looked up by tag, and the outline is one child among several. The
            // colour is therefore set on each child of the shape properties, so that it reaches
            // the line element wherever it stands; without shape properties the loop doesn't run.
            const XMLTag* shape = legend->m_pSpPr ? legend->m_pSpPr->GetElement() : nullptr;
            for (uint32_t i = 0; shape && i < shape->GetSubTagCount(); ++i)
                chart.chart->SetResolvedFill_(shape->GetSubTag(i), c.resolved);
        }
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        // The legend's box is the one stroked rectangle larger than a key.
        std::istringstream in(log);
        // The stroke colour in force, and the one that was in force when the box was drawn. The
        // second stays empty if no box is found, which is what the cases without a box expect.
        std::string stroke, boxStroke;
        int boxes = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("setStrokeColorR ", 0) == 0)
                stroke = line.substr(16);
            double x = 0, y = 0, w = 0, h = 0;
            // Told by size: the keys are only a few units wide and the frame is 800, so a stroked
            // rectangle over 20 both ways and under 400 wide is the legend's.
            if (line.rfind("strokeRect ", 0) == 0 && std::istringstream(line.substr(11)) >> x >> y >> w >> h && w > 20
                && h > 20 && w < 400) {
                boxStroke = stroke;
                ++boxes;
                // It holds the keys' names.
                for (const char* name : { "drawTextAtPoint \"Series1\" ", "drawTextAtPoint \"Series2\" " }) {
                    const size_t at = log.find(name);
                    ASSERT_NE(at, std::string::npos) << log;
                    double nx = 0, ny = 0;
                    // The point is where the name starts. Its being inside shows that the box was
                    // measured from the same layout as the keys.
                    std::istringstream(log.substr(at + std::string(name).size())) >> nx >> ny;
                    EXPECT_GT(nx, x);
                    EXPECT_LT(nx, x + w);
                    EXPECT_GT(ny, y);
                    EXPECT_LT(ny, y + h);
                }
            }
        }
        EXPECT_EQ(boxes, *c.stroke ? 1 : 0) << c.properties;
        EXPECT_EQ(boxStroke, c.stroke) << c.properties;
    }
}

// The gap is measured backwards from the first name: the key starts 7 + 4 = 11 units before it,
// and the plot area ends 3 or 23 units before the key. Line keys and a layout element each ask for
// the wider gap, but together they still give 23 and not 43.
TEST(ChartLegend, ASideLegendKeepsItsGapWithALayoutOfItsOwn)
{
    // The plot area's right edge against the right legend's first key (its
    // name stands 7 + 4 after the key): 3 units of label room, and 20 more
    // when the legend has a layout element or draws line keys.
    struct Case {
        const char* kind;
        bool layout;
        double gap;
    };
    const Case cases[] = {
        { "barChart", false, 3 },
        { "barChart", true, 23 },
        { "lineChart", false, 23 },
        { "lineChart", true, 23 },
    };
    for (const Case& c : cases) {
        std::string part = Part(Series(0, Values({ "1", "2" })) + Series(1, Values({ "3", "4" })));
        // Renames the opening and the closing tag. The search goes on from at + 1, because for the
        // kind "barChart" the replaced text matches again and the loop would otherwise stay where
        // it is.
        for (size_t at = part.find("barChart"); at != std::string::npos; at = part.find("barChart", at + 1))
            part.replace(at, 8, c.kind);
        part.replace(part.find("</c:chart>"), 0, "<c:legend><c:legendPos val=\"r\"/></c:legend>");
        Chart chart(part);
        chart.chart->SetShowLegend_(true);
        for (uint32_t i = 0; i < 2; ++i)
            chart.chart->GetDataSeries(i)->SetLabel(String::CreateFromUTF8Lossy("S" + std::to_string(i)).get());
        // Creates the layout element and gives it no position or size; its mere presence is what
        // widens the gap.
        if (c.layout)
            chart.chart->GetOrCreateLegendArea();
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        const size_t name = log.find("drawTextAtPoint \"S0\"");
        ASSERT_NE(name, std::string::npos) << c.kind;
        double nameX = 0;
        // Skips the 20 characters of the call's name and the quoted "S0", then reads the x of the
        // text.
        std::istringstream(log.substr(name + 20)) >> nameX;
        const Rect plot = Plot(log);
        EXPECT_NEAR((nameX - 11) - (plot.x + plot.w), c.gap, 0.01) << c.kind << " " << c.layout;
    }
}

// Three states that must stay apart: no outline given, an outline with a colour, and an outline
// that says no fill. The case's gridlines follow the plain ones that Part writes, and the test
// relies on the later element being the one the axis keeps.
TEST(ChartAxes, GridlinesTakeTheirOwnOutline)
{
    // Light grey without an outline, the outline's resolved colour with
    // one, none at all for an outline without a fill.
    struct Case {
        // The expected colour is null for the case where no gridline may be drawn in the default
        // grey.
        const char* gridlines;
        bool resolve;
        const char* expected;
    };
    const Case cases[] = {
        { "<c:majorGridlines/>", false, "D9D9D9FF" },
        { "<c:majorGridlines><c:spPr><a:ln><a:solidFill><a:srgbClr val=\"808080\"/></a:solidFill></a:ln></c:spPr>"
          "</c:majorGridlines>",
            true, "808080FF" },
        { "<c:majorGridlines><c:spPr><a:ln><a:noFill/></a:ln></c:spPr></c:majorGridlines>", false, nullptr },
    };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "1", "2" })), "", c.gridlines));
        // The second axis of the part, because Part writes the category axis first.
        auto* axis = DynamicCast<DML_21_2_valAx>(chart.tree->m_pChart_->m_pPlotArea->m_pAxes[1].get());
        ASSERT_TRUE(axis && axis->m_pMajorGridlines);
        if (c.resolve) {
            // The line element is the first child of the gridlines' shape properties, and the
            // resolved colour has to be set on that very tag.
            const XMLTag* line = axis->m_pMajorGridlines->m_pSpPr->GetElement()->GetSubTag(0);
            chart.chart->SetResolvedFill_(line, 0x808080FF);
        }
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        // The bottom gridline, drawn after its colour is set.
        const Rect r = Plot(log);
        // Rebuilds the start of the bottom gridline's call from the plot area's numbers. They were
        // read from the log and are printed back, so the text matches the log's own.
        std::ostringstream bottom;
        bottom << "drawLine " << r.x << " " << r.y + r.h;
        const size_t at = log.find(bottom.str());
        if (!c.expected) {
            // The bottom edge may still carry the axis line, so the absence is checked through the
            // default gridline colour and not through the line's position.
            EXPECT_EQ(log.find("D9D9D9FF"), std::string::npos) << c.gridlines;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << log;
        // The last stroke colour set before the line is the one it was drawn in; 16 skips the
        // call's name and its space, and 8 is the length of an RGBA colour.
        EXPECT_EQ(log.substr(log.rfind("setStrokeColorR ", at) + 16, 8), c.expected) << c.gridlines;
    }
}

// In the log the second number is the count of lengths that follow, so "0 0" is a solid line. At a
// width of 0.75 the preset "dash" gives 4 and 3 widths, 3 and 2.25. A custom 400000 is 400 %,
// again 3, and "50%" gives 0.375. Bad lengths are held: -5 becomes 0, and 1e30 becomes 750, a
// thousand widths.
TEST(ChartAxes, GridlinesTakeTheirOwnDashes)
{
    // Dashes and spaces scale with the gridline's width of 0.75: a preset
    // gives multiples of it, a custom dash thousandths of a percent (or
    // percentages) of it. Solid, an unknown preset and a dash of nothing
    // draw solid; a hostile custom length stays bounded.
    struct Case {
        const char* dash;
        const char* expected;
    };
    const Case cases[] = {
        { "<a:prstDash val=\"dash\"/>", "setLineDash 0 2 3 2.25" },
        { "<a:prstDash val=\"sysDashDot\"/>", "setLineDash 0 4 2.25 0.75 0.75 0.75" },
        { "<a:custDash><a:ds d=\"400000\" sp=\"200000\"/><a:ds d=\"100000\" sp=\"200000\"/></a:custDash>",
            "setLineDash 0 4 3 1.5 0.75 1.5" },
        { "<a:custDash><a:ds d=\"50%\" sp=\"150%\"/></a:custDash>", "setLineDash 0 2 0.375 1.125" },
        { "<a:prstDash val=\"solid\"/>", "setLineDash 0 0" },
        { "<a:prstDash val=\"wavy\"/>", "setLineDash 0 0" },
        { "<a:custDash><a:ds d=\"0\" sp=\"0\"/></a:custDash>", "setLineDash 0 0" },
        { "<a:custDash><a:ds d=\"-5\" sp=\"1e30\"/></a:custDash>", "setLineDash 0 2 0 750" },
    };
    for (const Case& c : cases) {
        // The outline has a width of 0, yet the expected lengths go with 0.75: a line this thin is
        // drawn at that width, and its dashes are scaled by the drawn width.
        const std::string gridlines = std::string("<c:majorGridlines><c:spPr><a:ln w=\"0\"><a:solidFill>")
            + "<a:srgbClr val=\"000000\"/></a:solidFill>" + c.dash + "</a:ln></c:spPr></c:majorGridlines>";
        Chart chart(Part(Series(0, Values({ "1", "2" })), "", gridlines));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        const Rect r = Plot(log);
        std::ostringstream bottom;
        bottom << "drawLine " << r.x << " " << r.y + r.h;
        const size_t at = log.find(bottom.str());
        ASSERT_NE(at, std::string::npos) << log;
        // Searched backwards from the bottom gridline, so this is the dash in force for it and not
        // the one set for a later line.
        const size_t dash = log.rfind("setLineDash ", at);
        ASSERT_NE(dash, std::string::npos) << c.dash;
        EXPECT_EQ(log.substr(dash, log.find('\n', dash) - dash), c.expected) << c.dash;
        // The dashes end with the gridlines: the axis line after them is solid.
        EXPECT_EQ(log.substr(log.rfind("setLineDash ")).rfind("setLineDash 0 0", 0), 0u) << c.dash;
    }
}

// The box comes to 12, 20 and 540 x 320 in frame units. The two kinds use it differently: as an
// outer box it contains the labels, so the plot area is smaller on each side that has them; as an
// inner box it is the plot area, which keeps its width of 540 and its top and only moves right to
// let the labels fit.
TEST(ChartAxes, APlacedPlotAreaKeepsItsLabelsInTheFrame)
{
    // 600 x 400, the box at (0.02, 0.05) sized 0.9 x 0.8: an outer box holds
    // the labels, so the plot stands inside it; an inner box is the plot
    // itself, pushed in where its value labels would leave the frame.
    for (const bool inner : { false, true }) {
        Chart chart(Part(Series(0, Values({ "100", "200" }))));
        KelmoChartLayout* area = chart.chart->GetOrCreatePlotArea();
        // Fractions of the frame: left, top, width, height.
        area->SetLayout_(0.02, 0.05, 0.9, 0.8);
        area->SetInner_(inner);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        const Rect r = Plot(log);
        // The widest value label ("250" or so) and the gap before the plot.
        double labelsLeft = 1e9;
        // Finds the leftmost text that starts above the plot area's bottom edge. Category labels
        // lie below that edge and are left out, so what remains are the value labels.
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("drawTextAtPoint \"", 0) != 0)
                continue;
            double x = 0, y = 0;
            // Searching from character 17, just inside the opening quote, finds the closing quote,
            // so the numbers are read from behind the text whatever its length.
            std::istringstream(line.substr(line.find("\" ", 17) + 2)) >> x >> y;
            if (y < r.y + r.h)
                labelsLeft = std::min(labelsLeft, x);
        }
        ASSERT_LT(labelsLeft, 1e9) << log;
        EXPECT_GE(labelsLeft, 0) << "value labels inside the frame, inner " << inner;
        if (inner) {
            EXPECT_GT(r.x, 12) << "pushed in past 0.02 of the width";
            EXPECT_NEAR(r.y, 20, 0.5);
            // The plot area is moved and not shrunk: it starts further right than 12 but is still
            // 540 wide.
            EXPECT_NEAR(r.w, 540, 0.5);
        } else {
            EXPECT_GE(labelsLeft, 12 - 0.5) << "the labels stand in the outer box";
            EXPECT_LT(r.x + r.w, 12 + 540 + 0.5);
            EXPECT_GT(r.y, 20);
            EXPECT_LT(r.y + r.h, 20 + 320 - 5) << "room for the category labels inside the box";
        }
    }
}

// A title beside an outer box uses the free space between the box and the frame's edge first. Only
// when there is none does the plot area give way. This is tried at each side with a box that
// leaves 60 units and with one that touches the edge.
TEST(ChartAxes, AxisTitlesStandOutsideAnOuterBoxWithinTheFrame)
{
    // 600 x 400; an outer box from 0.1 (60 units) leaves room for the value
    // title before it: the plot stands where it stands untitled, the title
    // between the frame's edge and the box. A box from 0 keeps the title in
    // the frame and moves the plot in by its room.
    const std::string title = "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Units</a:t></a:r></a:p></c:rich>"
                              "</c:tx></c:title>";
    // The title's x stays -1 if the title isn't found, which the assertions on it being at least 0
    // turn into a failure.
    struct Drawn {
        Rect plot;
        double titleX = -1;
    };
    // Draws the chart with the box's left edge, the title and the axis side as given; the box is
    // 0.8 wide in each call, so its right edge is at 0.9 for a left edge of 0.1 and at 1 for 0.2.
    // The 18 characters replaced are the value axis' position element, the only one in the part
    // that says "l".
    auto draw = [&](double boxX, bool titled, const char* side = "l") {
        std::string part = Part(Series(0, Values({ "100", "200" })), "", titled ? title : "");
        part.replace(part.find("<c:axPos val=\"l\"/>"), 18, std::string("<c:axPos val=\"") + side + "\"/>");
        Chart chart(part);
        chart.chart->GetOrCreatePlotArea()->SetLayout_(boxX, 0.05, 0.8, 0.8);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 600, 400);
        Drawn drawn { Plot(log) };
        const size_t at = log.find("drawTextAtPoint \"Units\"");
        // A vertical title is drawn at the origin of a moved and turned coordinate system, so its
        // place in the frame is in the translateCTM call before the text. If the title is missing,
        // npos is passed on; searching back from npos would find some other label's move.
        const size_t turn = at == std::string::npos ? at : log.rfind("translateCTM ", at);
        if (turn != std::string::npos)
            std::istringstream(log.substr(turn + 13)) >> drawn.titleX;
        return drawn;
    };
    const Drawn bare = draw(0.1, false), titled = draw(0.1, true);
    ASSERT_GE(titled.titleX, 0);
    // With 60 units free before the box, the titled plot area must be where the untitled one is.
    EXPECT_NEAR(titled.plot.x, bare.plot.x, 0.01);
    EXPECT_NEAR(titled.plot.w, bare.plot.w, 0.01);
    EXPECT_LT(titled.titleX, 60);
    const Drawn edge = draw(0, true), edgeBare = draw(0, false);
    EXPECT_GE(edge.titleX, 0);
    // Here the box starts at the frame's edge, so the plot area has to move in by the title's
    // room, more than 5 units in any case.
    EXPECT_GT(edge.plot.x, edgeBare.plot.x + 5);

    // The same on the right: a box ending at 540 leaves its value title the
    // room after it; one ending at the frame's edge narrows the plot.
    auto right = [&](double boxX, bool titled) { return draw(boxX, titled, "r"); };
    const Drawn rightBare = right(0.1, false), rightTitled = right(0.1, true);
    ASSERT_GE(rightTitled.titleX, 0);
    EXPECT_NEAR(rightTitled.plot.x + rightTitled.plot.w, rightBare.plot.x + rightBare.plot.w, 0.01);
    EXPECT_GT(rightTitled.titleX, 540);
    EXPECT_LT(rightTitled.titleX, 600);
    const Drawn flush = right(0.2, true), flushBare = right(0.2, false);
    // The turned title is a line of text, 12 units across, and the whole of it has to be inside
    // the frame's 600.
    EXPECT_LE(flush.titleX + 12, 600);
    EXPECT_LT(flush.plot.x + flush.plot.w, flushBare.plot.x + flushBare.plot.w - 5);
}

// The expected numbers add up from the parts. On the left 12 + 12 for "10" + 1.5 + 6.5 for the
// ticks is 32, or 25.5 without ticks. At the bottom 340 - 12 - 1.5 - 4.5 is 322, which is 24.44 +
// 297.56, or 326.5 without ticks. The right edge stays at 552, since nothing stands out there.
TEST(ChartAxes, AnOuterBoxHoldsTheLabelsAndTheTickMarksThatStandOut)
{
    // The box of 600 x 400 at (0.02, 0.05) sized 0.9 x 0.8 spans 12 to 552
    // across and 20 to 340 down. Value labels 0 to 10 ("10" 12 wide, labels
    // 12 high): the top label's upper part over the plot's top edge; the
    // names' line, a gap of 1.5 and tick marks of 4.5 below; the widest
    // value label, its gap and ticks of 6.5 on the left; nothing right.
    struct Case {
        // Ticks are given to both axes in each case. Ticks inside take no room, so that case has
        // the same rectangle as no ticks at all, and the default is the same as outside.
        const char* name;
        std::string ticks;
        Rect plot;
    };
    const Case cases[] = {
        { "ticks by default (crossing)", "", { 32, 24.44, 520, 297.56 } },
        { "ticks outside", "<c:majorTickMark val=\"out\"/>", { 32, 24.44, 520, 297.56 } },
        { "no ticks", "<c:majorTickMark val=\"none\"/>", { 25.5, 24.44, 526.5, 302.06 } },
        { "ticks inside", "<c:majorTickMark val=\"in\"/>", { 25.5, 24.44, 526.5, 302.06 } },
    };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "4", "8" })), "",
            "<c:scaling><c:max val=\"10\"/><c:min val=\"0\"/></c:scaling><c:majorUnit val=\"2\"/>" + c.ticks,
            "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/>" + c.ticks + "</c:catAx>"));
        KelmoChartLayout* area = chart.chart->GetOrCreatePlotArea();
        area->SetLayout_(0.02, 0.05, 0.9, 0.8);
        area->SetInner_(false);
        UIChartHelper renderer;
        // Only the layout matters here, so the drawing's log is used for its plot area alone.
        const Rect r = Plot(Draw(renderer, *chart.chart, 600, 400));
        EXPECT_NEAR(r.x, c.plot.x, 0.01) << c.name;
        EXPECT_NEAR(r.y, c.plot.y, 0.01) << c.name;
        EXPECT_NEAR(r.w, c.plot.w, 0.01) << c.name;
        EXPECT_NEAR(r.h, c.plot.h, 0.01) << c.name;
    }
}

// Labels switched off on both axes may neither be drawn nor leave their room empty. A plot area
// that kept its old size would mean the layout still measures labels that the drawing leaves out.
TEST(ChartAxes, LabelsPositionedNoneAreNotDrawn)
{
    Chart chart(Part(Series(0, Values({ "1", "2" })), "", "<c:tickLblPos val=\"none\"/>",
        "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:tickLblPos val=\"none\"/></c:catAx>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 600, 400);
    // Only the legend's key text is drawn (the keys of series the part
    // lacks draw none).
    for (const std::string& text : Texts(log)) {
        if (text.rfind("drawText", 0) != 0) {
            EXPECT_EQ(text, "Series1") << log;
        }
    }
    // Their room goes to the plot area.
    Chart shown(Part(Series(0, Values({ "1", "2" }))));
    UIChartHelper plain;
    const Rect with = Plot(Draw(plain, *shown.chart, 600, 400));
    // Both plot areas come from the same data and frame. Without labels the left edge moves out
    // and the bottom edge moves down.
    const Rect without = Plot(log);
    EXPECT_LT(without.x, with.x);
    EXPECT_GT(without.y + without.h, with.y + with.h);
}

// Unnamed series are numbered by their place among all the part's series:
// a bar element's two and a line element's one beside them are Series1 to
// Series3, not each element counting from 1 again.
TEST(ChartLegend, SeriesWithoutNamesAreNumberedByTheirPlace)
{
    // Run with the bar element alone and with a line element beside it on the same axes. The
    // fixture holds three series entries in both runs, so the first also shows that an entry the
    // part has no series for gets no name of its own.
    for (bool combined : { false, true }) {
        std::string part = Part(Series(0, Values({ "1", "2" })) + Series(1, Values({ "3", "4" })));
        part.replace(part.find("<c:plotArea>"), 0, "<c:legend><c:legendPos val=\"r\"/></c:legend>");
        if (combined)
            part.replace(part.find("<c:catAx>"), 0,
                "<c:lineChart>" + Series(2, Values({ "5", "6" }))
                    + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>");
        Chart chart(part);
        chart.chart->SetShowLegend_(true);
        UIChartHelper renderer;
        std::vector<std::string> keys;
        for (const std::string& text : Texts(Draw(renderer, *chart.chart, 800, 600))) {
            if (text.rfind("Series", 0) == 0)
                keys.push_back(text);
        }
        // The line's series is the first of its element but the third of the part, hence "Series3"
        // and not a second "Series1".
        const std::vector<std::string> expected = combined
            ? std::vector<std::string> { "Series1", "Series2", "Series3" }
            : std::vector<std::string> { "Series1", "Series2" };
        EXPECT_EQ(keys, expected);
    }
}

// An axis title element without text shows "Axis Title" (as a chart title
// without text shows "Chart Title"); one of a cell's text its cached text;
// an axis without a title element none.
TEST(ChartAxes, TitlesWithoutTextTakeTheFixedText)
{
    // A null text means that no title may be drawn. An empty title element and a missing one thus
    // have different results, although neither holds any text.
    struct Case {
        const char* title;
        const char* shown;
    };
    for (const Case& c : { Case { "<c:title/>", "Axis Title" },
             Case { "<c:title><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt "
                    "idx=\"0\"><c:v>Revenue</c:v></c:pt></c:strCache></c:strRef></c:tx></c:title>",
                 "Revenue" },
             Case { "", nullptr } }) {
        SCOPED_TRACE(c.title);
        Chart chart(Part(Series(0, Values({ "1", "2" })), "", c.title));
        UIChartHelper renderer;
        const std::vector<std::string> texts = Texts(Draw(renderer, *chart.chart, 800, 600));
        // Looked up before the branch, because the case without a title element is judged by the
        // absence of the fixed text.
        const bool fixed = std::find(texts.begin(), texts.end(), "Axis Title") != texts.end();
        if (!c.shown) {
            EXPECT_FALSE(fixed);
        } else {
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end());
        }
    }
}

// Asks for the title's text without drawing. An empty title element borrows the name of the series
// if there is exactly one and it has a name, and otherwise gives the fixed text. Without the
// element the series' name is used only if the automatic title is expressly kept; a missing flag
// counts as deleted.
TEST(ChartTitle, Fallbacks)
{
    // One series named "Sales" through the cached text of its cell reference.
    const std::string series = Series(0, Values({ "1" }),
        "<c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount "
        "val=\"1\"/><c:pt idx=\"0\"><c:v>Sales</c:v></c:pt></c:strCache>"
        "</c:strRef></c:tx>");
    struct Case {
        const char* name;
        std::string chartChildren;
        std::string series;
        const char* title;
    };
    const Case cases[] = {
        { "no title element, automatic title kept", "<c:autoTitleDeleted val=\"0\"/>", series, "Sales" },
        { "no title element, automatic title deleted", "<c:autoTitleDeleted val=\"1\"/>", series, "" },
        { "no title element and no automatic flag", "", series, "" },
        { "an empty title names the only series", "<c:title/>", series, "Sales" },
        { "an empty title over two series", "<c:title/>", series + Series(1, Values({ "2" })), "Chart Title" },
        { "an empty title over an unnamed series", "<c:title/>", Series(0, Values({ "1" })), "Chart Title" },
    };
    for (const Case& c : cases) {
        std::string part = Part(c.series);
        part.replace(part.find("<c:plotArea>"), 0, c.chartChildren);
        Chart chart(part);
        RefPtr<String> title = UIChartHelper::GetTitleString(chart.chart.get());
        // No title comes back as a null string or an empty one; the comparison treats the two
        // alike.
        EXPECT_EQ(title ? title->UTF8() : std::string(), c.title) << c.name;
    }
}

// Three bar elements on two value axes: the first two share axis 2, the third has axis 3. The
// shared scale has to cover 1 to 90 from both, giving 0 to 100 by 20. If each element were scaled
// by itself, the bars for 1 and 2 would stand as high as those for 50 and 90 beside the same
// labels.
TEST(ChartScales, ElementsSharingAValueAxisShareItsScale)
{
    const std::string part
        = "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>"
          "<c:plotArea><c:barChart>"
        + Series(0, Values({ "1", "2" })) + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:barChart>"
        + Series(1, Values({ "50", "90" })) + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:barChart>"
        + Series(2, Values({ "3", "4" }))
        + "<c:axId val=\"1\"/><c:axId val=\"3\"/></c:barChart>"
          "<c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx><c:valAx><c:axId val=\"3\"/>"
          "<c:axPos val=\"r\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>";
    Chart chart(part);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    // The text from " ver " to the end of the line for element i. It is compared as text, since
    // equal scales are written alike.
    auto scaleOf = [&log](int i) {
        const size_t at = log.find("scale " + std::to_string(i) + " ");
        return log.substr(log.find(" ver ", at), log.find('\n', at) - log.find(" ver ", at));
    };
    EXPECT_EQ(scaleOf(0), scaleOf(1));
    EXPECT_NE(scaleOf(0), scaleOf(2));
    EXPECT_EQ(scaleOf(0), " ver 0 100 20");
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The first level in the file is the innermost: its names stand directly under the plot area, one
// for each category. An outer name reaches from its own index up to the next one on its level, and
// as 2005 stands at 0 with none after it, it spans both categories and the full width.
TEST(ChartLabels, SeveralLevelsOfNamesEachOnALine)
{
    const std::string cats = "<c:cat><c:multiLvlStrRef><c:multiLvlStrCache><c:ptCount val=\"2\"/>"
                             "<c:lvl><c:pt idx=\"0\"><c:v>Q1</c:v></c:pt><c:pt idx=\"1\"><c:v>Q2</c:v></c:pt></c:lvl>"
                             "<c:lvl><c:pt idx=\"0\"><c:v>2005</c:v></c:pt></c:lvl>"
                             "</c:multiLvlStrCache></c:multiLvlStrRef></c:cat>";
    Chart chart(Part("<c:ser><c:idx val=\"0\"/>" + cats + Values({ "1", "2" }) + "</c:ser>"));
    // The names are counted by the categories they belong to and not added up over the levels.
    EXPECT_EQ(UIChartHelper::GetCategoriesCount(chart.Element()), 2u);
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    EXPECT_NE(log.find("drawTextInRect \"Q1\""), std::string::npos);
    EXPECT_NE(log.find("drawTextInRect \"Q2\""), std::string::npos);
    // The outer name spans both categories, a line below the inner ones.
    const size_t inner = log.find("drawTextInRect \"Q1\" "), outer = log.find("drawTextInRect \"2005\" ");
    ASSERT_NE(outer, std::string::npos);
    Rect q {}, y {};
    // The offsets 20 and, for the longer name, 22 skip the call's name and the quoted text up to
    // the rectangle's numbers.
    std::istringstream(log.substr(inner + 20)) >> q.x >> q.y >> q.w >> q.h;
    std::istringstream(log.substr(outer + 22)) >> y.x >> y.y >> y.w >> y.h;
    const Rect plot = Plot(log);
    EXPECT_NEAR(y.x, plot.x, 0.5);
    EXPECT_NEAR(y.w, plot.w, 0.5);
    // The outer line starts more than 10 units below the inner one and still has to end inside the
    // frame, so the layout must have kept room for two lines.
    EXPECT_GT(y.y, q.y + 10);
    EXPECT_LT(y.y + y.h, 600);

    // Levels without names show nothing and keep no room: the plot area
    // stands as with the two named levels alone.
    std::string empty = cats;
    // Adds two empty levels at the outer end and one between the named levels, so that neither a
    // trailing nor an inner gap may count as a line.
    empty.replace(empty.find("</c:multiLvlStrCache>"), 0, "<c:lvl></c:lvl><c:lvl></c:lvl>");
    empty.replace(empty.find("<c:lvl><c:pt idx=\"0\"><c:v>2005"), 0, "<c:lvl></c:lvl>");
    Chart blanks(Part("<c:ser><c:idx val=\"0\"/>" + empty + Values({ "1", "2" }) + "</c:ser>"));
    UIChartHelper again;
    const std::string kept = Draw(again, *blanks.chart, 800, 600);
    EXPECT_NE(kept.find("drawTextInRect \"2005\""), std::string::npos);
    EXPECT_DOUBLE_EQ(Plot(kept).h, plot.h);
}

// The same cache is read in two ways. Filled from the sheet's cells, its text "Q1" is the
// category's name; as the file's own number cache a text there is no number, and the category is
// numbered 1. The 7 is a name in both, and the empty third point gives way to the number 3 in
// both.
TEST(ChartLabels, TextInANumberCacheNamesItsCategoryOnlyWhenReadFromTheSheet)
{
    // A number reference over cells of text: the reader's cache holds the
    // cells' texts, which are the names the sheet shows.
    const std::string cats = "<c:cat><c:numRef><c:numCache><c:ptCount val=\"3\"/>"
                             "<c:pt idx=\"0\"><c:v>Q1</c:v></c:pt><c:pt idx=\"1\"><c:v>7</c:v></c:pt>"
                             "<c:pt idx=\"2\"><c:v></c:v></c:pt></c:numCache></c:numRef></c:cat>";
    struct Case {
        bool fromCells;
        const char* first;
        const char* third;
    };
    for (const Case& c : { Case { true, "Q1", "3" }, Case { false, "1", "3" } }) {
        SCOPED_TRACE(c.fromCells);
        Chart chart(Part("<c:ser><c:idx val=\"0\"/>" + cats + Values({ "10", "20", "30" }) + "</c:ser>"));
        // The reader sets this flag on the cache; here it is set by hand between parsing and
        // drawing.
        chart.Element()->m_pSers[0]->m_pCat->m_pNumRef->m_pNumCache->m_bFromCells = c.fromCells;
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        EXPECT_NE(log.find(std::string("drawTextInRect \"") + c.first + "\""), std::string::npos);
        EXPECT_NE(log.find("drawTextInRect \"7\""), std::string::npos);
        // An empty cell names nothing: its category keeps its number.
        EXPECT_NE(log.find(std::string("drawTextInRect \"") + c.third + "\""), std::string::npos);
        // The text from the cache may appear in the one case only, so a fallback drawn beside the
        // name would be noticed as well.
        EXPECT_EQ(log.find("drawTextInRect \"Q1\"") != std::string::npos, c.fromCells);
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Without a style the frame is white and has no outline. The line break in the searched text ties
// the colour to the rectangle right after it, so a fill in that colour elsewhere doesn't count.
TEST(ChartRenderer, TheChartAreaTakesItsOwnFillAndOutline)
{
    Chart chart(Part(Series(0, Values({ "1" }))));
    UIChartHelper plain;
    const std::string white = Draw(plain, *chart.chart, 300, 200);
    EXPECT_NE(white.find("setFillColorR FFFFFFFF\nfillRect 0 0 300 200"), std::string::npos);
    EXPECT_EQ(white.find("strokeRect"), std::string::npos);
    // The fill type and the colour are separate settings, as are having a line, its colour and its
    // thickness; the styled drawing sets them all.
    chart.chart->SetFillType_(KelmoFillStyle::kFillSolid);
    chart.chart->SetFillColor_(0xF2F2F2FF);
    chart.chart->GetLineStyle()->SetHasLine_(true);
    chart.chart->GetLineStyle()->SetColor_(0x2F5597FF);
    chart.chart->GetLineStyle()->SetThickness_(2);
    UIChartHelper styled;
    const std::string log = Draw(styled, *chart.chart, 300, 200);
    EXPECT_NE(log.find("setFillColorR F2F2F2FF\nfillRect 0 0 300 200"), std::string::npos);
    EXPECT_NE(log.find("setStrokeColorR 2F5597FF\nsetLineWidth 2\nstrokeRect 1 1 298 198"), std::string::npos);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Compares slots with and without the element, so the two must agree whatever the formula is. The
// fixed number at the end ties them to the 150 % result: with three series in four categories the
// first bar starts at 1/24.
TEST(ChartBars, NoGapWidthIsTheDefaultGap)
{
    // Bars without a gap width stand as with 150 %, not touching.
    Chart given(Part(Series(0, Values({ "1" })), "<c:gapWidth val=\"150\"/>"));
    Chart absent(Part(Series(0, Values({ "1" }))));
    UIChartHelper renderer;
    renderer.m_uiSeriesCount = 3;
    renderer.m_uiCategoriesCount = 4;
    for (int t = 0; t < 3; ++t) {
        const Vector2 a = renderer.GetBarHorizontalCoords(given.Element(), t, 2);
        const Vector2 b = renderer.GetBarHorizontalCoords(absent.Element(), t, 2);
        EXPECT_FLOAT_EQ(a.x, b.x) << t;
        EXPECT_FLOAT_EQ(a.y, b.y) << t;
    }
    EXPECT_FLOAT_EQ(renderer.GetBarHorizontalCoords(absent.Element(), 0, 0).x, 1.0f / 24);
}

// The labels pass through single precision, where tenths can't be held exactly. Printed with full
// digits they would show the error, so they are shown to the digits the file's numbers have. Both
// sources are covered: steps of 0.1 on the axis and the data labels 0.6 and 0.2.
TEST(ChartLabels, NumbersShowNoSinglePrecisionDust)
{
    // Tenths summed in single precision reach 0.90000004; a data label's
    // 0.6 is 0.600000024 as a float. Both read as the file's numbers.
    Chart chart(Part(Series(0, Values({ "0.6", "0.2" }), "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>"), "",
        "<c:majorUnit val=\"0.1\"/><c:scaling><c:max val=\"1\"/><c:min val=\"0\"/></c:scaling>"));
    UIChartHelper renderer;
    const std::vector<std::string> texts = Texts(Draw(renderer, *chart.chart, 800, 900));
    for (const char* shown : { "0.1", "0.3", "0.6", "0.7", "0.9", "1", "0.2" })
        EXPECT_TRUE(Has(texts, shown)) << shown;
    // A run of four zeros inside a label is what such an error looks like, as in 0.90000004, and
    // none of the proper labels contains one.
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("0000"), std::string::npos) << text;
}

// The title's paragraphs are given twice: in the part, where the sizes are found, and as the
// chart's title, where a line break parts them. Each paragraph becomes a text of its own, in
// order, and the size comes from the first run even though the paragraph's default properties are
// empty.
TEST(ChartTitle, ParagraphsOnTheirOwnLinesAtTheirRunsSize)
{
    std::string part = Part(Series(0, Values({ "1" })));
    part.replace(part.find("<c:plotArea>"), 0,
        "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:rPr sz=\"1400\"/>"
        "<a:t>Scores at two</a:t></a:r></a:p><a:p><a:r><a:rPr sz=\"1200\" b=\"1\"/><a:t>(relative)</a:t></a:r>"
        "</a:p></c:rich></c:tx></c:title>");
    Chart chart(part);
    chart.chart->SetTitle_(String::Create(u"Scores at two\n(relative)").get());
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    // The default runs give no size: the first run's 14 points, not 21
    // (bold, as a title is where its text says nothing).
    EXPECT_NE(log.find("makeFont \"Calibri\" 14 2"), std::string::npos);
    EXPECT_EQ(log.find("makeFont \"Calibri\" 21"), std::string::npos);
    const size_t first = log.find("drawTextInRect \"Scores at two\"");
    const size_t second = log.find("drawTextInRect \"(relative)\"");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // No text may still hold the line break, which would mean the two lines were drawn in one
    // call.
    EXPECT_EQ(log.find("two\n("), std::string::npos);
}

// A chart's title is bold unless its own text, else the chart's text
// properties, say otherwise.
TEST(ChartTitle, BoldUnlessTheTextSaysOtherwise)
{
    // Chart-wide text of 18 points that says nothing about weight; the string after it differs
    // only in b="0". Both bring the title to 22 in the log, against 21 without chart text
    // properties, so the size shows whether the chart's text was read and the last number whether
    // its weight was.
    const std::string space = "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1800\"/></a:pPr></a:p></c:txPr>";
    const std::string plain = "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1800\" b=\"0\"/></a:pPr></a:p></c:txPr>";
    // In order of strength: the title's own text properties, then the chart's, then bold. The last
    // case has the two disagree, and the title's own wins.
    const struct {
        const char* name;
        std::string title;
        std::string chartSpace;
        // The log's font: face, whole points, traits (2 bold).
        const char* font;
    } cases[] = {
        { "nothing said", "<c:title/>", space, "makeFont \"Calibri\" 22 2" },
        { "nothing said, no chart text properties", "<c:title/>", "", "makeFont \"Calibri\" 21 2" },
        { "the title's own default runs say not bold",
            "<c:title><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr b=\"0\"/></a:pPr></a:p></c:txPr></c:title>", space,
            "makeFont \"Calibri\" 22 0" },
        { "the chart's text properties say not bold", "<c:title/>", plain, "makeFont \"Calibri\" 22 0" },
        { "the title's own says bold over the chart's",
            "<c:title><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr b=\"1\"/>"
            "</a:pPr></a:p></c:txPr></c:title>",
            plain, "makeFont \"Calibri\" 22 2" },
    };
    for (const auto& c : cases) {
        std::string part = Part(Series(0, Values({ "1" })));
        part.replace(part.find("<c:plotArea>"), 0, c.title);
        // The chart's text properties go at the end of the chart space, outside the chart element;
        // an empty string leaves the part unchanged.
        part.replace(part.find("</c:chartSpace>"), 0, c.chartSpace);
        Chart chart(part);
        chart.chart->SetTitle_(String::Create(u"Sales").get());
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        const size_t title = log.find("drawTextInRect \"Sales\"");
        ASSERT_NE(title, std::string::npos) << c.name;
        // The font made last before the title's text is the one it is drawn in.
        const size_t font = log.rfind("makeFont ", title);
        ASSERT_NE(font, std::string::npos) << c.name;
        // Cut before " ->", where the log names the resulting font, since only the face, size and
        // traits are compared.
        EXPECT_EQ(log.substr(font, log.find(" ->", font) - font), c.font) << c.name;
    }
}

// A legend's box keys keep 7 units up to the legend's text of about 12
// points and grow with it past that, six tenths of its size, the text
// moving over by as much.
TEST(ChartLegend, BoxKeysGrowWithTheLegendText)
{
    // Six tenths of the text size, but at least 7: 10 points would give 6 and keep 7, 18 give
    // 10.8, 30 give 18. The size is written in hundredths of a point.
    for (const auto& [hundredths, key] : { std::pair { 1000, 7.0 }, { 1800, 10.8 }, { 3000, 18.0 } }) {
        std::string part = Part(Series(0, Values({ "1", "2" })));
        part.replace(part.find("<c:plotArea>"), 0, "<c:legend><c:legendPos val=\"r\"/></c:legend>");
        part.replace(part.find("</c:chartSpace>"), 0,
            "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"" + std::to_string(hundredths)
                + "\"/></a:pPr></a:p></c:txPr>");
        Chart chart(part);
        chart.chart->SetShowLegend_(true);
        chart.chart->GetDataSeries(0)->SetLabel(String::Create(u"S0").get());
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        const size_t text = log.find("drawTextAtPoint \"S0\"");
        ASSERT_NE(text, std::string::npos) << hundredths;
        // The key is painted just before its name, so the last filled rectangle ahead of the text
        // is the key.
        const size_t fill = log.rfind("fillRect ", text);
        ASSERT_NE(fill, std::string::npos) << hundredths;
        Rect r {};
        std::istringstream(log.substr(fill + 9)) >> r.x >> r.y >> r.w >> r.h;
        EXPECT_NEAR(r.w, key, 0.01) << hundredths;
        EXPECT_NEAR(r.h, key, 0.01) << hundredths;
        double tx = 0;
        std::istringstream(log.substr(text + std::string("drawTextAtPoint \"S0\" ").size())) >> tx;
        // The gap of 4 after the key doesn't grow; the name moves only by the key's own width.
        EXPECT_NEAR(tx, r.x + key + 4, 0.01) << hundredths;
    }
}

// Each coordinate is taken by itself: a layout with only y leaves the title centred across, one
// with only x leaves it at its usual top. Fractions are multiplied by the frame, 0.25 of 800 being
// 200, and then held to it, so -3 gives 0 and 1e30 gives the full height of 600.
TEST(ChartTitle, ATitlePlacedByHandStandsAtItsFractions)
{
    // 800 x 600: a manual layout puts the title's top left corner at its
    // fractions of the frame, each coordinate it gives; without one it is
    // centred across. Fractions outside the frame are held to it.
    struct Case {
        // The children of the manual layout. Empty means no layout element at all, and that is the
        // case that supplies the usual top for the others.
        const char* layout;
        double left; // NAN: centred across the frame
        double top; // NAN: the unplaced top
    };
    const Case cases[] = {
        { "", NAN, NAN },
        { "<c:x val=\"0.5\"/><c:y val=\"0.1\"/>", 400, 60 },
        { "<c:y val=\"0.2\"/>", NAN, 120 },
        { "<c:x val=\"0.25\"/>", 200, NAN },
        { "<c:x val=\"-3\"/><c:y val=\"1e30\"/>", 0, 600 },
    };
    // Filled by the first case and read by the later ones with no top of their own, so the case
    // without a layout has to stay first; NAN makes a comparison fail if it doesn't.
    double unplacedTop = NAN;
    for (const Case& c : cases) {
        std::string part = Part(Series(0, Values({ "1" })));
        const std::string layout = *c.layout
            ? std::string("<c:layout><c:manualLayout><c:xMode val=\"edge\"/><c:yMode val=\"edge\"/>") + c.layout
                + "</c:manualLayout></c:layout>"
            : "";
        part.replace(part.find("<c:plotArea>"), 0,
            "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:rPr sz=\"1400\"/><a:t>Placed</a:t></a:r></a:p>"
            "</c:rich></c:tx>"
                + layout + "</c:title>");
        Chart chart(part);
        chart.chart->SetTitle_(String::Create(u"Placed").get());
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        const size_t at = log.find("drawTextInRect \"Placed\" ");
        ASSERT_NE(at, std::string::npos) << c.layout << "\n" << log;
        // Reads the rest of one log line and keeps the words that are numbers from start to end.
        // Names of fonts or colours between or after the numbers are passed over.
        auto numbers = [&log](size_t from) {
            std::vector<double> out;
            std::istringstream in(log.substr(from, log.find('\n', from) - from));
            for (std::string word; in >> word;) {
                char* end = nullptr;
                const double v = std::strtod(word.c_str(), &end);
                // strtod stops at the first character it can't use, so only a word used up
                // completely counts.
                if (end && *end == 0)
                    out.push_back(v);
            }
            return out;
        };
        const std::vector<double> box = numbers(at + 24);
        ASSERT_GE(box.size(), 4u) << c.layout;
        // The width the layout measured the title at.
        const size_t measured = log.find("textSizeWithFont \"Placed\" ");
        ASSERT_NE(measured, std::string::npos);
        // The measured size stands behind the arrow, width first.
        const std::vector<double> size = numbers(log.find("->", measured) + 2);
        ASSERT_FALSE(size.empty());
        const double width = size[0];
        ASSERT_GT(width, 0);
        // The box is wider than the text, so its left edge isn't the title's. The middle is
        // compared instead: the frame's middle, 400, or the placed left edge plus half of the
        // measured width.
        if (std::isnan(c.left)) {
            EXPECT_NEAR(box[0] + box[2] / 2, 400, 1e-3) << c.layout;
        } else {
            // Centred on its own measured width, a unit of slack each side.
            EXPECT_NEAR(box[0] + box[2] / 2, c.left + width / 2, 1e-3) << c.layout;
            EXPECT_GE(box[2], width) << c.layout;
        }
        if (!*c.layout)
            unplacedTop = box[1];
        EXPECT_NEAR(box[1], std::isnan(c.top) ? unplacedTop : c.top, 1e-3) << c.layout;
    }
}

// Rotations are in 60000ths of a degree, so 5400000 is 90 degrees. A quarter turn is the only one
// that value labels follow: -45 degrees leaves them level. A turned label swaps its measures, with
// its height going across and its width up or down, and both the gap to the plot area and the
// centring have to use them that way.
TEST(ChartAxes, ValueLabelsTurnedAQuarterByTheirTextBody)
{
    // Values 0 to 6 by 2 up the left side. A rotation of -90 degrees turns
    // each label to read upwards, +90 downwards: its foot stands 8 units
    // left of the plot area, its middle on its step. Other rotations and
    // none leave the labels level.
    struct Case {
        // The sign of the turn: -1 reads upwards, 1 downwards, 0 is level. An empty rotation
        // leaves the attribute out.
        const char* rot;
        int turn;
    };
    const Case cases[] = { { "-5400000", -1 }, { "5400000", 1 }, { "-2700000", 0 }, { "", 0 } };
    for (const Case& c : cases) {
        const std::string body = *c.rot ? std::string("<a:bodyPr rot=\"") + c.rot + "\"/>" : "<a:bodyPr/>";
        Chart chart(Part(Series(0, Values({ "5", "6" })), "",
            "<c:scaling><c:max val=\"6\"/><c:min val=\"0\"/></c:scaling><c:majorUnit val=\"2\"/><c:txPr>" + body
                + "<a:p><a:pPr><a:defRPr/></a:pPr></a:p></c:txPr>"));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        const Rect r = Plot(log);
        std::istringstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Counts the labels found. The checks are inside the loop and would pass unnoticed if no
        // label matched; four are expected, for 0, 2, 4 and 6.
        int seen = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            for (int v = 0; v <= 6; v += 2) {
                const std::string head = "drawTextAtPoint \"" + std::to_string(v) + "\" ";
                if (lines[i].rfind(head, 0) != 0)
                    continue;
                // The label's size as measured just before.
                double w = 0, h = 0;
                // Goes back from the label to the nearest measurement of the same text. The index
                // is unsigned, so it is compared before it is lowered and the loop ends at 0
                // without wrapping.
                for (size_t k = i; k-- > 0;)
                    if (lines[k].rfind("textSizeWithFont \"" + std::to_string(v) + "\" ", 0) == 0) {
                        std::istringstream(lines[k].substr(lines[k].find("->") + 2)) >> w >> h;
                        break;
                    }
                ASSERT_GT(w, 0);
                // The height of the label's value on the 0 to 6 scale: 6 at the top edge of the
                // plot area, 0 at the bottom, 3 halfway.
                const double step = r.y + r.h * (1 - v / 6.0);
                double x = 0, y = 0;
                std::istringstream(lines[i].substr(head.size())) >> x >> y;
                if (c.turn == 0) {
                    // A level label ends 8 units left of the plot area, so longer and shorter ones
                    // line up on the right.
                    EXPECT_NEAR(x + w, r.x - 8, 1e-3) << c.rot << " " << v;
                    EXPECT_NEAR(y + h / 2, step, 1e-3) << c.rot << " " << v;
                    EXPECT_EQ(lines[i - 1].rfind("rotateCTM", 0), std::string::npos) << c.rot;
                } else {
                    ASSERT_GE(i, 2u);
                    // A turned label is three calls in a row: move, turn, text. The angle is half
                    // of pi as a single-precision number, compared as text.
                    EXPECT_EQ(lines[i - 1], c.turn < 0 ? "rotateCTM -1.5707964" : "rotateCTM 1.5707964") << c.rot;
                    ASSERT_EQ(lines[i - 2].rfind("translateCTM ", 0), 0u) << lines[i - 2];
                    double ax = 0, ay = 0;
                    std::istringstream(lines[i - 2].substr(13)) >> ax >> ay;
                    // All of the offset along the text is in the move, so the text itself starts
                    // at 0 of the turned system.
                    EXPECT_NEAR(x, 0, 1e-9);
                    // The turned box: h across, w down.
                    const double right = c.turn < 0 ? ax + h : ax, middle = c.turn < 0 ? ay - w / 2 : ay + w / 2;
                    EXPECT_NEAR(right, r.x - 8, 1e-3) << c.rot << " " << v;
                    EXPECT_NEAR(middle, step, 1e-3) << c.rot << " " << v;
                }
                ++seen;
            }
        }
        EXPECT_EQ(seen, 4) << c.rot << "\n" << log;
    }
}

// Compares the same chart with and without axis titles. The value title costs width on the left
// and the category title height at the bottom; each stands beyond its axis' labels.
TEST(ChartAxes, TitlesBesideTheirLabels)
{
    auto title = [](const char* text) {
        return std::string("<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>") + text
            + "</a:t></a:r></a:p></c:rich></c:tx></c:title>";
    };
    Chart plain(Part(Series(0, Values({ "10", "30" }))));
    Chart titled(Part(Series(0, Values({ "10", "30" })), "", title("Units"),
        "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/>" + title("Quarter") + "</c:catAx>"));
    UIChartHelper a, b;
    const std::string without = Draw(a, *plain.chart, 600, 400);
    const std::string with = Draw(b, *titled.chart, 600, 400);
    const Rect p0 = Plot(without), p1 = Plot(with);
    // Room of a line and a margin on the left and below.
    EXPECT_GT(p1.x, p0.x + 10);
    EXPECT_LT(p1.y + p1.h, p0.y + p0.h - 10);
    const size_t across = with.find("drawTextAtPoint \"Quarter\"");
    ASSERT_NE(across, std::string::npos);
    double x = 0, y = 0;
    // From the closing quote to the next space and past it, so that the title's position is read
    // and not a word of its text.
    std::istringstream(with.substr(with.find(' ', with.find('"', across + 17)) + 1)) >> x >> y;
    EXPECT_GT(y, p1.y + p1.h);
    // "Quarter" is 42 units wide, so x + 21 is its middle, which has to be near the plot area's
    // middle.
    EXPECT_NEAR(x + 42.0 / 2, p1.x + p1.w / 2, 30);
    // The vertical title reads upwards, left of the plot area.
    const size_t down = with.find("drawTextAtPoint \"Units\"");
    ASSERT_NE(down, std::string::npos);
    const std::string before = with.substr(0, down);
    // The value title is turned a quarter to the left before it is drawn, while the category title
    // stays level.
    EXPECT_NE(before.rfind("rotateCTM -1.5707"), std::string::npos);
    EXPECT_EQ(without.find("\"Units\""), std::string::npos);
}

// Colours that depend on the theme reach the renderer as resolved fills, stored by the tag they
// belong to. The same chart is drawn before and after they are set: first black labels and no
// plot-area fill, then both in the resolved colours.
TEST(ChartRenderer, TextAndPlotAreaTakeTheirResolvedFills)
{
    std::string part = Part(Series(0, Values({ "1", "2" })), "",
        "<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1000\"/></a:pPr></a:p></c:txPr>");
    // Gives the plot area empty shape properties, so that there is a tag to hang the fill on while
    // the XML itself says nothing about a colour.
    part.replace(part.find("</c:plotArea>"), 0, "<c:spPr/>");
    Chart chart(part);
    DML_21_2_plotArea* plot = chart.tree->m_pChart_->m_pPlotArea.get();
    UIChartHelper plain;
    const std::string black = Draw(plain, *chart.chart, 600, 400);
    // Without a colour of their own, labels are black; no plot-area fill.
    const size_t label = black.find("drawTextAtPoint \"1\"");
    ASSERT_NE(label, std::string::npos);
    // The last fill colour set before the label, 14 characters of call and 8 of colour.
    EXPECT_EQ(black.substr(black.rfind("setFillColorR ", label), 22), "setFillColorR 000000FF");
    EXPECT_EQ(black.find("C0C0C0FF"), std::string::npos);

    ASSERT_TRUE(plot->m_pSpPr && plot->m_pSpPr->GetElement());
    chart.chart->SetResolvedFill_(plot->m_pSpPr->GetElement(), 0xC0C0C0FF);
    auto* axis = DynamicCast<DML_21_2_valAx>(plot->m_pAxes[1].get());
    ASSERT_TRUE(axis && axis->m_pTxPr);
    // Follows the text properties down by position: child 1 is the paragraph, after bodyPr, then
    // its pPr, then defRPr, the tag that text colours are stored by. Another element put in front
    // in the XML above would shift the way.
    const XMLTag* run = axis->m_pTxPr->GetElement()->GetSubTag(1)->GetSubTag(0)->GetSubTag(0);
    chart.chart->SetResolvedFill_(run, 0x1F3864FF);
    UIChartHelper styled;
    const std::string log = Draw(styled, *chart.chart, 600, 400);
    const Rect r = Plot(log);
    std::ostringstream fill;
    // The fill has to cover exactly the plot area of the layout and follow directly on its colour.
    fill << "setFillColorR C0C0C0FF\nfillRect " << r.x << " " << r.y << " " << r.w << " " << r.h;
    EXPECT_NE(log.find(fill.str()), std::string::npos) << fill.str();
    const size_t coloured = log.find("drawTextAtPoint \"1\"");
    ASSERT_NE(coloured, std::string::npos);
    EXPECT_EQ(log.substr(log.rfind("setFillColorR ", coloured), 22), "setFillColorR 1F3864FF");
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// An angle up to a quarter turn is applied as the file gives it: -90 degrees is -1.5707 and -45 is
// -0.7853 in the log. One beyond that, 99999999 being over 1600 degrees, is ignored and the labels
// stay level.
TEST(ChartLabels, CategoryLabelsTurnByTheAxisRotation)
{
    const std::string cats = "<c:cat><c:strRef><c:strCache><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>Australia</c:v>"
                             "</c:pt><c:pt idx=\"1\"><c:v>Iceland</c:v></c:pt></c:strCache></c:strRef></c:cat>";
    auto axis = [](const char* rot) {
        return std::string("<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:txPr><a:bodyPr rot=\"") + rot
            + "\"/><a:p><a:pPr><a:defRPr/></a:pPr></a:p></c:txPr></c:catAx>";
    };
    struct Case {
        const char* rot;
        const char* turn;
    };
    // A quarter turn up; a rotation past a quarter turn is the file's mistake.
    const Case cases[]
        = { { "-5400000", "rotateCTM -1.5707" }, { "-2700000", "rotateCTM -0.7853" }, { "99999999", "" } };
    for (const Case& c : cases) {
        Chart chart(Part("<c:ser><c:idx val=\"0\"/>" + cats + Values({ "1", "2" }) + "</c:ser>", "", "", axis(c.rot)));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        // Turned labels are written at a point, level ones in a rectangle, so the label is looked
        // for in both forms.
        size_t label = log.find("drawTextAtPoint \"Australia\" ");
        if (label == std::string::npos)
            label = log.find("drawTextInRect \"Australia\" ");
        ASSERT_NE(label, std::string::npos) << c.rot;
        const std::string before = log.substr(0, label);
        const size_t turn = before.rfind("rotateCTM");
        if (*c.turn) {
            // Only the first 17 characters are compared, the call and four decimals, which leaves
            // the last digits of the angle open.
            ASSERT_NE(turn, std::string::npos) << c.rot;
            EXPECT_EQ(before.substr(turn, 17), c.turn) << c.rot;
        } else
            EXPECT_EQ(log.find("rotateCTM"), std::string::npos) << c.rot;
    }
}

// For horizontal bars the value axis is the one across, and its position decides on which side of
// the plot area its labels and their room are. The two drawings differ in that one letter.
TEST(ChartLabels, HorizontalBarsWithTheValueAxisOnTopLabelItAbove)
{
    // The value labels (0, 5, 10 ...) stand above the plot area when the
    // axis says "t", which then starts lower by their room; below otherwise.
    struct Sides {
        Rect plot;
        double zero;
    };
    // Replaces the value axis' "l" with the side asked for; the category axis says "b" and isn't
    // touched by the search.
    auto draw = [](const char* side) {
        std::string part = Part(Series(0, Values({ "10", "20" })), "<c:barDir val=\"bar\"/>");
        part.replace(part.find("<c:axPos val=\"l\"/>"), 18, std::string("<c:axPos val=\"") + side + "\"/>");
        Chart chart(part);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 400, 300);
        // "0" is a value label for sure, since the categories are numbered from 1. Its y stays -1
        // if it isn't found.
        const size_t at = log.find("drawTextAtPoint \"0\" ");
        double x = 0, y = -1;
        if (at != std::string::npos)
            std::istringstream(log.substr(at + 20)) >> x >> y;
        return Sides { Plot(log), y };
    };
    const Sides top = draw("t"), bottom = draw("b");
    ASSERT_GE(top.zero, 0);
    ASSERT_GE(bottom.zero, 0);
    EXPECT_LT(top.zero, top.plot.y);
    EXPECT_GT(bottom.zero, bottom.plot.y + bottom.plot.h);
    // The labels' room has moved from the bottom to the top: the plot area starts over 10 units
    // lower, and must still end inside the frame.
    EXPECT_GT(top.plot.y, bottom.plot.y + 10);
    EXPECT_LE(top.plot.y + top.plot.h, 300);
}

// Names that are too wide for their cell are broken at the spaces if each word fits, and turned if
// one doesn't. The long word here has 16 letters, which at 6 units each is 96 against a cell of
// about 40, so no line break could help it.
TEST(ChartLabels, NamesOfShortWordsWrapIntoLinesAndALongWordTurnsThem)
{
    // Eight categories across 400 units: cells of about 40, words of
    // 12; the first name is over two cells wide.
    auto part = [](const std::string& first) {
        // Only the first name varies; the other seven are a single letter and fit in any case, so
        // the choice for the whole axis hangs on one name.
        std::string pts = "<c:pt idx=\"0\"><c:v>" + first + "</c:v></c:pt>";
        for (int i = 1; i < 8; ++i)
            pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>x</c:v></c:pt>";
        return Part("<c:ser><c:idx val=\"0\"/><c:cat><c:strRef><c:strCache><c:ptCount val=\"8\"/>" + pts
            + "</c:strCache></c:strRef></c:cat>" + Values({ "1", "2", "3", "4", "5", "6", "7", "8" }) + "</c:ser>");
    };
    const std::string name = "aa bb cc dd ee ff gg hh";
    Chart wrapped(part(name));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *wrapped.chart, 400, 300);
    EXPECT_EQ(log.find("rotateCTM"), std::string::npos);
    const size_t at = log.find("drawTextInRect \"" + name + "\" ");
    ASSERT_NE(at, std::string::npos);
    Rect box {};
    // Adds 18 to the name's length: 16 characters up to the opening quote and 2 for the closing
    // quote and the space.
    std::istringstream(log.substr(at + name.size() + 18)) >> box.x >> box.y >> box.w >> box.h;
    const Rect plot = Plot(log);
    // Three lines of 12 units, all kept below the plot area.
    EXPECT_LT(box.w, 50);
    // Three lines at 12 units each. The box's height shows that the layout counted the lines, and
    // the checks after it that the plot area made room for them.
    EXPECT_GE(box.h, 36);
    EXPECT_LE(box.y + box.h, 300);
    EXPECT_GE(box.y, plot.y + plot.h);

    Chart turned(part("aa abcdefghijklmnop"));
    UIChartHelper again;
    const std::string other = Draw(again, *turned.chart, 400, 300);
    EXPECT_NE(other.find("rotateCTM -0.7853"), std::string::npos);
}

// At 6 units a character the 26 letters are 156 long, which turned by 45 degrees reaches about 110
// units to the left of the first category. Labels like that decide the plot area's left edge, in
// place of the value labels.
TEST(ChartLabels, TurnedNamesStartInsideTheFrameOrTheOuterBox)
{
    // A long first name turned an eighth of a turn reaches far left of its
    // category; the plot area moves in until it starts 3 units inside the
    // frame, or inside an outer box placed by hand (from 0.1 of 400).
    std::string pts;
    for (int i = 0; i < 8; ++i)
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + (i == 0 ? "abcdefghijklmnopqrstuvwxyz" : "x")
            + "</c:v></c:pt>";
    const std::string part = Part("<c:ser><c:idx val=\"0\"/><c:cat><c:strRef><c:strCache><c:ptCount val=\"8\"/>" + pts
        + "</c:strCache></c:strRef></c:cat>" + Values({ "1", "2", "3", "4", "5", "6", "7", "8" }) + "</c:ser>");
    for (const bool placed : { false, true }) {
        Chart chart(part);
        if (placed)
            chart.chart->GetOrCreatePlotArea()->SetLayout_(0.1, 0.05, 0.85, 0.8);
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 400, 300);
        // 0.1 of 400 for the box placed by hand, which has no margin of its own, and 3 for the
        // frame.
        const double bound = placed ? 40 : 3;
        // Each turned name: the turn's centre, then the text ending there.
        std::istringstream lines(log);
        // Holds the last move seen and whether a turn followed it, so that a text is measured only
        // as the third call of move, turn, text. The value labels are written without a turn and
        // are passed over.
        double ax = 0, ay = 0, leftmost = 1e9;
        bool turnedNext = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("translateCTM ", 0) == 0)
                std::istringstream(line.substr(13)) >> ax >> ay;
            else if (line.rfind("rotateCTM -0.785", 0) == 0)
                turnedNext = true;
            else if (turnedNext && line.rfind("drawTextAtPoint \"", 0) == 0) {
                double dx = 0;
                std::istringstream(line.substr(line.find("\" ", 17) + 2)) >> dx;
                // The text ends at the turn's centre, so its start is negative along the turned
                // line. Its share across the frame is that times the cosine of 45 degrees, 0.7071.
                leftmost = std::min(leftmost, ax + dx * 0.70710678);
                turnedNext = false;
            }
        }
        ASSERT_LT(leftmost, 1e9) << "names turned, placed " << placed;
        EXPECT_NEAR(leftmost, bound, 0.5) << "placed " << placed;
        // Moving the left edge in must not push the right one out: the placed box ends at 0.95 of
        // 400, which is 380.
        EXPECT_LE(Plot(log).x + Plot(log).w, placed ? 380.5 : 400);
    }
}

// One chart drawn with five legend placements: measured at the side, a row in a wide box, a column
// in a tall box, and a bare point twice. Each drawing has its own renderer, so nothing kept from
// the last placement takes part.
TEST(ChartLegend, LineBesideBarsAndAManualRow)
{
    // The chart holds entries for series 0 to 2; a line series of index 5
    // beside the bars still gets its key, with its marker's own colours.
    const std::string line = "<c:lineChart><c:ser><c:idx val=\"5\"/><c:tx><c:v>1995</c:v></c:tx><c:spPr><a:ln>"
                             "<a:noFill/></a:ln></c:spPr><c:marker><c:symbol val=\"circle\"/><c:spPr>"
                             "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></c:spPr></c:marker>"
        + Values({ "2", "3" }) + "</c:ser><c:marker val=\"1\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>";
    std::string part = Part(Series(0, Values({ "1", "4" }), "<c:tx><c:v>2005</c:v></c:tx>"));
    // The line element goes in front of the axes and refers to the same two, so it is the second
    // chart element, m_pCharts[1].
    part.replace(part.find("<c:catAx>"), 0, line);
    part.replace(part.find("</c:chart>"), 0, "<c:legend><c:legendPos val=\"r\"/></c:legend>");
    Chart chart(part);
    auto* element = chart.tree->m_pChart_->m_pPlotArea->m_pCharts[1].get();
    ASSERT_TRUE(element->m_pSers[0]->m_pMarker_ && element->m_pSers[0]->m_pMarker_->m_pSpPr);
    const XMLTag* marker = element->m_pSers[0]->m_pMarker_->m_pSpPr->GetElement();
    // The line's own outline has no fill, so the marker's fill is the only colour its key can
    // show.
    chart.chart->SetResolvedFill_(marker, 0xFF0000FF);
    UIChartHelper side;
    const std::string log = Draw(side, *chart.chart, 600, 400);
    const size_t key = log.find("drawTextAtPoint \"1995\"");
    ASSERT_NE(key, std::string::npos);
    const std::string before = log.substr(0, key);
    EXPECT_NE(before.rfind("setFillColorR FF0000FF"), std::string::npos);
    double x5 = 0, y5 = 0, x9 = 0, y9 = 0;
    // 23 characters cover the call and a quoted name of four digits, up to the position.
    std::istringstream(log.substr(log.find("drawTextAtPoint \"2005\"") + 23)) >> x5 >> y5;
    std::istringstream(log.substr(key + 23)) >> x9 >> y9;
    // Side by side in a column: the same x, with the line's key below the bars'.
    EXPECT_DOUBLE_EQ(x5, x9);
    EXPECT_GT(y9, y5);

    // Placed by hand across the top: one row spread over its width.
    chart.chart->GetOrCreateLegendArea()->SetLayout_(0.25, 0.02, 0.5, 0.1);
    // The box is 150 to 450 across and 8 to 48 down. As it is wide, the keys stand in one row,
    // spread over it.
    UIChartHelper manual;
    const std::string row = Draw(manual, *chart.chart, 600, 400);
    std::istringstream(row.substr(row.find("drawTextAtPoint \"2005\"") + 23)) >> x5 >> y5;
    std::istringstream(row.substr(row.find("drawTextAtPoint \"1995\"") + 23)) >> x9 >> y9;
    EXPECT_DOUBLE_EQ(y5, y9);
    EXPECT_GT(x5, 150);
    EXPECT_GT(x9, x5 + 60);
    EXPECT_LT(x9, 450);
    // In the middle of its box's height (8 to 48), as a column placed by
    // hand is (40 to 360).
    double rowHeight = 0;
    const std::string measured = row.substr(row.find("textSizeWithFont \"2005\""));
    // "-> W H": the width read over, then the height.
    std::istringstream(measured.substr(measured.find("->") + 2)) >> rowHeight >> rowHeight;
    // (8 + 48) / 2 is 28, where the middle of the text line has to be.
    EXPECT_NEAR(y5 + rowHeight / 2, 28, 0.01);
    chart.chart->GetOrCreateLegendArea()->SetLayout_(0.85, 0.1, 0.1, 0.8);
    UIChartHelper column;
    const std::string stacked = Draw(column, *chart.chart, 600, 400);
    std::istringstream(stacked.substr(stacked.find("drawTextAtPoint \"2005\"") + 23)) >> x5 >> y5;
    std::istringstream(stacked.substr(stacked.find("drawTextAtPoint \"1995\"") + 23)) >> x9 >> y9;
    EXPECT_DOUBLE_EQ(x5, x9);
    // The first and the last key are equally far from the box's middle, (40 + 360) / 2 = 200.
    EXPECT_NEAR((y5 + y9 + rowHeight) / 2, 200, 0.01) << stacked;
    // Spread over the box: four keys (the chart's two series without names
    // between them), each in the middle of its quarter (40 to 120 ... 280
    // to 360).
    EXPECT_NEAR(y5 + rowHeight / 2, 80, 0.01) << stacked;
    // Four keys share the 320 units at 80 each, so the first is centred at 40 + 40 = 80 and the
    // last at 280 + 40 = 320.
    EXPECT_NEAR(y9 + rowHeight / 2, 320, 0.01) << stacked;

    // Placed at a point only (no size): the measured side legend stands
    // there, back inside the frame near its edge, and the plot area keeps
    // the width it would have without a legend.
    const Rect beside = Plot(log);
    // 0.4 of 600 is 240, with plenty of room to the right. 0.99 is 594, where the legend wouldn't
    // fit and has to be moved back to the left.
    for (const double at : { 0.4, 0.99 }) {
        chart.chart->GetOrCreateLegendArea()->SetLayout_(at, 0.1, 0, 0);
        UIChartHelper point;
        const std::string placed = Draw(point, *chart.chart, 600, 400);
        std::istringstream(placed.substr(placed.find("drawTextAtPoint \"2005\"") + 23)) >> x5 >> y5;
        std::istringstream(placed.substr(placed.find("drawTextAtPoint \"1995\"") + 23)) >> x9 >> y9;
        EXPECT_DOUBLE_EQ(x5, x9) << at;
        EXPECT_GT(y9, y5) << at;
        if (at < 0.5) {
            EXPECT_GT(x5, 240) << placed;
            EXPECT_LT(x5, 270) << placed;
            EXPECT_NEAR(y5, 40, 6) << placed;
        } else {
            EXPECT_LT(x5, 600 - 20) << "moved back inside the frame";
        }
        const Rect plot = Plot(placed);
        // A legend placed by hand stands over the chart and takes no width from the plot area,
        // which is therefore wider than beside the measured legend.
        EXPECT_GT(plot.w, beside.w + 20) << "no room kept for the legend";
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The face comes from the element's own text properties, then from the chart space's, then from
// the default. A name such as "+mn-lt" refers to the theme and an empty one names nothing, so both
// give the default face, but the size of 9 points beside them still counts.
TEST(ChartLabels, FacesFromTheTextProperties)
{
    auto body = [](const char* face) {
        return std::string("<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"900\"><a:latin typeface=\"") + face
            + "\"/></a:defRPr></a:pPr></a:p></c:txPr>";
    };
    struct Case {
        const char* face;
        const char* font;
    };
    // A theme's face name needs the host: the default stands for it.
    const Case cases[] = { { "Arial", "makeFont \"Arial\" 9 0" }, { "+mn-lt", "makeFont \"Calibri\" 9 0" },
        { "", "makeFont \"Calibri\" 9 0" } };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "1" })), "", body(c.face)));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        EXPECT_NE(log.find(c.font), std::string::npos) << c.face;
    }
    // The chart space's face serves every text without its own.
    std::string part = Part(Series(0, Values({ "1" })));
    // The same properties at the chart space's level, where no axis has any of its own.
    part.replace(part.find("</c:chartSpace>"), 0, body("Gill Sans MT"));
    Chart chart(part);
    UIChartHelper renderer;
    EXPECT_NE(Draw(renderer, *chart.chart, 800, 600).find("makeFont \"Gill Sans MT\" 9 0"), std::string::npos);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Marks and axis line are told apart by their geometry. Steps of 2 from 0 to 10 give six marks,
// one at each end included, and four categories with the values between the marks give five. The
// marks and the line follow different settings: the second case loses marks and keeps the line,
// while the third loses the value axis' line and its marks but not those below.
TEST(ChartAxes, AxisLineAndTickMarks)
{
    // Four categories between ticks, five value steps: six marks left of
    // the plot area on the value axis, five under it; none when the value
    // axis asks for none, and no line for an outline without a fill.
    const std::string range
        = "<c:crossBetween val=\"between\"/><c:majorUnit val=\"2\"/><c:scaling><c:max val=\"10\"/><c:min val=\"0\"/>"
          "</c:scaling>";
    // The counts are of marks left of the plot area and below it; the flag is for the value axis'
    // own line.
    struct Case {
        const char* name;
        std::string valAx;
        size_t left, below;
        bool line;
    };
    const Case cases[] = {
        { "marks", range, 6, 5, true },
        { "no marks", range + "<c:majorTickMark val=\"none\"/>", 0, 0, true },
        { "no line", range + "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>", 0, 5, false },
    };
    for (const Case& c : cases) {
        Chart chart(Part(Series(0, Values({ "1", "2", "3", "4" })), "", c.valAx));
        UIChartHelper renderer;
        const std::string log = Draw(renderer, *chart.chart, 800, 600);
        const Rect p = Plot(log);
        size_t left = 0, below = 0;
        bool line = false;
        std::istringstream lines(log);
        std::string text;
        while (std::getline(lines, text)) {
            if (text.rfind("drawLine ", 0) != 0)
                continue;
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::istringstream(text.substr(9)) >> x0 >> y0 >> x1 >> y1;
            // A value mark is level and goes from 3 units left of the plot area up to its edge.
            // The mirrored test below it finds the category marks, and the last one an upright
            // line along the whole left edge.
            if (std::fabs(x0 - (p.x - 3)) < 0.01 && std::fabs(x1 - p.x) < 0.01 && y0 == y1)
                ++left;
            else if (x0 == x1 && std::fabs(y0 - (p.y + p.h)) < 0.01 && std::fabs(y1 - (p.y + p.h + 3)) < 0.01)
                ++below;
            else if (x0 == p.x && x1 == p.x && std::fabs(y1 - y0 - p.h) < 0.01)
                line = true;
        }
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(below, c.below) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(ChartBars, ValuesPastAFixedMaximumStopAtThePlotArea)
{
    Chart chart(Part(Series(0, Values({ "0.5", "1.004", "3" })), "",
        "<c:majorUnit val=\"0.2\"/><c:scaling><c:max val=\"1\"/><c:min val=\"0\"/></c:scaling>"));
    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    const Rect p = Plot(log);
    const std::vector<Rect> bars = FilledWith(log, "4472C4FF");
    ASSERT_EQ(bars.size(), 3u);
    // 0.5 on a scale from 0 to 1 ends halfway, which shows that a value inside the range isn't
    // touched by the limit.
    EXPECT_NEAR(bars[0].y, p.y + p.h / 2, 0.01);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(bars[i].y, p.y, 0.01) << i;
        EXPECT_NEAR(bars[i].y + bars[i].h, p.y + p.h, 0.01) << i;
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Each fillRect and strokeRect of the log in order, with the colour it
// was painted in: "fill 4472C4FF" or "stroke 000000FF" and the rectangle.
std::vector<std::pair<std::string, Rect>> Rects(const std::string& log)
{
    // Unlike FilledWith this takes in the entire log, with the frame, the plot area and the legend
    // keys, and keeps fills and strokes in one sequence. That sequence is what shows which outline
    // belongs to which bar.
    std::vector<std::pair<std::string, Rect>> out;
    std::istringstream lines(log);
    std::string line, fill, stroke;
    while (std::getline(lines, line)) {
        if (line.rfind("setFillColorR ", 0) == 0)
            fill = line.substr(14);
        else if (line.rfind("setStrokeColorR ", 0) == 0)
            stroke = line.substr(16);
        else if (line.rfind("fillRect ", 0) == 0 || line.rfind("strokeRect ", 0) == 0) {
            // Fill and stroke colours are tracked separately, because setting one leaves the other
            // in force.
            const bool filled = line[0] == 'f';
            Rect r {};
            std::istringstream(line.substr(filled ? 9 : 11)) >> r.x >> r.y >> r.w >> r.h;
            out.push_back({ (filled ? "fill " : "stroke ") + (filled ? fill : stroke), r });
        }
    }
    return out;
}

// Finds the first direct child whose name ends in the given letters, so "ln" matches "a:ln"
// whatever the prefix. Any longer name with the same ending would match too, which is worth
// knowing before it is used for another element. A null tag gives null, so calls can be nested
// without a check between them.
const XMLTag* Child(const XMLTag* tag, std::u16string_view local)
{
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i) {
        // The string is held in a variable for as long as the view onto it is used; a view of a
        // temporary would dangle.
        const Ref<String> full = tag->GetSubTag(i)->GetName_();
        const std::u16string_view name = full->View();
        if (name.size() >= local.size() && name.substr(name.size() - local.size()) == local)
            return tag->GetSubTag(i);
    }
    return nullptr;
}

// Shape properties of a data point replace those of its series as a whole. The second point has
// only a red fill and so loses the series' black outline; the third has no fill and a green
// outline. Series 1 says expressly that it has no line.
TEST(ChartBars, OutlinesAndDataPointFillsFromTheirShapeProperties)
{
    const std::string line = "<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>";
    // Data points at index 1 and 2; index 0 has none and therefore shows the series' own look.
    const std::string points
        = "<c:dPt><c:idx val=\"1\"/><c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></c:spPr></c:dPt>"
          "<c:dPt><c:idx val=\"2\"/><c:spPr><a:noFill/><a:ln><a:solidFill><a:srgbClr val=\"00FF00\"/>"
          "</a:solidFill></a:ln></c:spPr></c:dPt>";
    Chart chart("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:barChart>"
        + Series(0, Values({ "1", "2", "3" }), "<c:spPr>" + line + "</c:spPr>" + points)
        + Series(1, Values({ "1", "2", "3" }), "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>")
        + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/>"
          "</c:catAx><c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/></c:valAx></c:plotArea>"
          "<c:legend><c:legendPos val=\"r\"/></c:legend></c:chart></c:chartSpace>");
    chart.chart->SetShowLegend_(true);
    // The fills the reader resolves against the theme, by their tags.
    const DML_21_2_ser_Base* first = chart.Element()->m_pSers[0].get();
    // The outline's colour is stored by the line element's tag and the fill's by the tag of the
    // shape properties, so the two can be resolved separately.
    const XMLTag* outline = Child(first->m_pSpPr->GetElement(), u"ln");
    ASSERT_TRUE(outline);
    chart.chart->SetResolvedFill_(outline, 0x000000FF);
    ASSERT_EQ(first->m_pDPts.size(), 2u);
    chart.chart->SetResolvedFill_(first->m_pDPts[0]->m_spPr->GetElement(), 0xFF0000FF);
    chart.chart->SetResolvedFill_(Child(first->m_pDPts[1]->m_spPr->GetElement(), u"ln"), 0x00FF00FF);

    UIChartHelper renderer;
    const std::string log = Draw(renderer, *chart.chart, 800, 600);
    const auto rects = Rects(log);
    // Bars: series 0 outlined in black, its second point red without an
    // outline, its third unfilled in a green outline; series 1 plain.
    std::vector<std::string> bars;
    // Leaves out the white background and anything as wide as the frame; what remains are the bars
    // and the legend keys.
    for (const auto& [what, r] : rects)
        if (what != "fill FFFFFFFF" && r.w < 700)
            bars.push_back(what);
    // The order is that of painting: series by series, each fill directly followed by its outline,
    // then the keys. The third bar of series 0 appears as a stroke alone, as it has no fill.
    const std::vector<std::string> want = { "fill 4472C4FF", "stroke 000000FF", "fill FF0000FF", "stroke 00FF00FF",
        "fill ED7D31FF", "fill ED7D31FF", "fill ED7D31FF",
        // The legend keys: series 0's outlined, series 1's not, and the
        // fixture's third series the part does not hold.
        "fill 4472C4FF", "stroke 000000FF", "fill ED7D31FF", "fill A5A5A5FF" };
    EXPECT_EQ(bars, want);
    // Each outline is its bar's own rectangle, one unit wide.
    for (size_t i = 1; i < rects.size(); ++i) {
        // A black stroke right after a series fill is a bar or key with its outline, and the two
        // rectangles have to be identical.
        if (rects[i].first == "stroke 000000FF" && rects[i - 1].first == "fill 4472C4FF") {
            EXPECT_DOUBLE_EQ(rects[i].second.x, rects[i - 1].second.x);
            EXPECT_DOUBLE_EQ(rects[i].second.y, rects[i - 1].second.y);
            EXPECT_DOUBLE_EQ(rects[i].second.w, rects[i - 1].second.w);
            EXPECT_DOUBLE_EQ(rects[i].second.h, rects[i - 1].second.h);
        }
    }
    // The width and colour are set after the state is saved, so an outline doesn't change how
    // later lines are drawn.
    EXPECT_NE(log.find("saveState\nsetLineWidth 1\nsetStrokeColorR 000000FF\nstrokeRect "), std::string::npos);
    const Rect green
        = std::find_if(rects.begin(), rects.end(), [](const auto& r) { return r.first == "stroke 00FF00FF"; })->second;
    // Series 1 has the same values, so its third bar gives the height and the foot that the
    // unfilled bar's outline must have.
    const std::vector<Rect> plain = FilledWith(log, "ED7D31FF");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_NEAR(green.y + green.h, plain[2].y + plain[2].h, 0.01);
    EXPECT_NEAR(green.h, plain[2].h, 0.01);

    // An outline without colour, or none at all, draws nothing.
    chart.chart->SetResolvedFill_(outline, 0x00000000);
    chart.chart->SetResolvedFill_(Child(first->m_pDPts[1]->m_spPr->GetElement(), u"ln"), 0x00FF0000);
    // Both outlines now have an alpha of 0; the second still has a green part in its colour, so it
    // is the alpha and not the colour that has to decide.
    UIChartHelper unseen;
    EXPECT_EQ(Draw(unseen, *chart.chart, 800, 600).find("strokeRect"), std::string::npos);
}

} // namespace
} // namespace kelmo
