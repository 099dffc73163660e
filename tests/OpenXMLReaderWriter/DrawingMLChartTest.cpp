// Charts from chart parts: kinds and their settings, titles, series,
// categories and values by index, layouts, style colours, and hostile
// indexes that must not grow the chart past what the part holds.

#include "DrawingMLTestSupport.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/OfficeDocument/Drawing/KelmoRect.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Builds chart parts as text, turns them into chart objects and checks what the reader made of
// them. ChartSpace and Series write the markup, and ReadChart sets theme and workbook, parses the
// text and keeps the document beside the resulting chart. The tests on sheets add a small workbook
// whose cells the formulas name. Other tests call ChartFromChartSpace themselves to pass a theme
// override. Expected colours are packed as red, green, blue, alpha, and several tests look up
// resolved fills by the XML tag that holds them, so the tree must be set while they do.
std::u16string ChartSpace(const std::u16string& plotArea, const std::u16string& chartChildren = u"",
    const std::u16string& spaceChildren = u"")
{
    return std::u16string(u"<c:chartSpace ") + kNamespaces
        + u" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">" + spaceChildren + u"<c:chart>"
        + chartChildren + u"<c:plotArea>" + plotArea + u"</c:plotArea></c:chart></c:chartSpace>";
}

// Writes one c:ser element. The index becomes a single character counted up from '0', so only 0 to
// 9 give a valid number. An empty name leaves out c:tx altogether, and the values text is inserted
// as it stands, which lets callers pass shape properties or data points through it too.
std::u16string Series(int idx, const std::u16string& name, const std::u16string& values = u"")
{
    std::u16string xml = u"<c:ser><c:idx val=\"" + std::u16string(1, char16_t(u'0' + idx)) + u"\"/>";
    if (!name.empty())
        xml += u"<c:tx><c:strRef><c:strCache><c:pt idx=\"0\"><c:v>" + name
            + u"</c:v></c:pt></c:strCache></c:strRef></c:tx>";
    return xml + values + u"</c:ser>";
}

// Reads a chart in its constructor and holds everything the read used, so that tags reached
// through the chart stay valid for the length of a test.
struct ReadChart {
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<XMLDocument> document = XMLDocument::Create();
    // Stays null when the part gives no chart, as with a c:chart that has no plot area; tests
    // assert on it before use.
    RefPtr<KelmoChartBase> chart;

    explicit ReadChart(const std::u16string& xml, Workbook* workbook = nullptr)
    {
        // Theme and workbook have to be in place before the chart is read, since series colours
        // and cell references are resolved during the read. A null workbook stands for a chart
        // that is not on a worksheet.
        setup->SetTheme(ThemeXML());
        setup->SetChartWorkbook(workbook);
        document = ParseText(xml);
        chart = OpenXMLReaderWriter::ChartFromChartSpace(*setup, nullptr, *document);
    }
};

} // namespace

TEST(DrawingMLCharts, KindsTitlesAndSeries)
{
    // With two kinds in one plot area the first decides the chart's class, and only its own series
    // are counted: the line series "L" is not among the bar chart's.
    ReadChart combined(ChartSpace(u"<c:barChart><c:barDir val=\"bar\"/>" + Series(0, u"B")
        + u"</c:barChart><c:lineChart>" + Series(1, u"L") + u"</c:lineChart>"));
    auto* bar = DynamicCast<KelmoBarChart>(combined.chart.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetVertical());
    EXPECT_EQ(bar->GetDataSeriesCount(), 1u);
    // The bar chart gets no title from its series name "B", whereas the doughnut below takes
    // "First" from its series.
    EXPECT_EQ(bar->GetTitle(), nullptr);

    ReadChart column(ChartSpace(u"<c:barChart><c:barDir val=\"col\"/></c:barChart>"));
    ASSERT_TRUE(DynamicCast<KelmoBarChart>(column.chart.get()));
    EXPECT_TRUE(DynamicCast<KelmoBarChart>(column.chart.get())->GetVertical());

    ReadChart doughnut(
        ChartSpace(u"<c:doughnutChart>" + Series(0, u"First") + u"<c:holeSize val=\"50\"/></c:doughnutChart>"));
    auto* pie = DynamicCast<KelmoPieChart>(doughnut.chart.get());
    ASSERT_NE(pie, nullptr);
    // The hole size is a percentage in the part and a fraction in the chart: 50 becomes 0.5.
    EXPECT_DOUBLE_EQ(pie->GetDoughnutHole(), 0.5);
    ASSERT_NE(pie->GetTitle(), nullptr);
    EXPECT_EQ(pie->GetTitle()->UTF8(), "First");

    // A plot area without a chart kind gives a plain chart holding its tree
    // and title, so that its frame and title draw.
    ReadChart unknown(ChartSpace(u"<c:valAx/>",
        u"<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Only</a:t></a:r>"
        u"</a:p></c:rich></c:tx></c:title>"));
    ASSERT_TRUE(unknown.chart);
    EXPECT_EQ(unknown.chart->GetChartSpace() != nullptr, true);
    EXPECT_FALSE(DynamicCast<KelmoBarChart>(unknown.chart.get()));
    ASSERT_NE(unknown.chart->GetTitle(), nullptr);
    EXPECT_EQ(unknown.chart->GetTitle()->UTF8(), "Only");
    // Here the plot area itself is missing, not just a known kind within it, and no chart is made
    // at all.
    ReadChart none(u"<c:chartSpace " + std::u16string(kNamespaces) + u"><c:chart/></c:chartSpace>");
    EXPECT_FALSE(none.chart);

    ReadChart titled(ChartSpace(u"<c:pieChart>" + Series(0, u"First") + u"</c:pieChart>",
        u"<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Sales </a:t></a:r><a:r><a:t>2026</a:t></a:r></a:p>"
        u"</c:rich></c:tx></c:title><c:legend/>"));
    ASSERT_TRUE(titled.chart && titled.chart->GetTitle());
    // The text of both runs is joined, and an explicit title wins over the series name "First".
    EXPECT_EQ(titled.chart->GetTitle()->UTF8(), "Sales 2026");
    // An empty c:legend is enough to show the legend; the doughnut part has none and shows none.
    EXPECT_TRUE(titled.chart->GetShowLegend());
    EXPECT_FALSE(doughnut.chart->GetShowLegend());
}

TEST(DrawingMLCharts, IndexesMakeGaps)
{
    ReadChart read(ChartSpace(u"<c:lineChart>" + Series(0, u"A")
        + Series(2, u"C",
            u"<c:cat><c:strRef><c:strCache><c:pt idx=\"0\"><c:v>q1</c:v></c:pt><c:pt idx=\"3\"><c:v>q4</c:v></c:pt>"
            u"</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache><c:ptCount val=\"4\"/>"
            u"<c:pt idx=\"0\"><c:v>1.5</c:v></c:pt><c:pt idx=\"3\"><c:v>-2</c:v></c:pt><c:pt "
            u"idx=\"4\"><c:v>9</c:v></c:pt>"
            u"</c:numCache></c:numRef></c:val>")
        + u"</c:lineChart>"));
    ASSERT_TRUE(read.chart);
    KelmoChartBase& chart = *read.chart;
    // The count is the highest index plus one, here 2 + 1, and not the number of c:ser elements.
    ASSERT_EQ(chart.GetDataSeriesCount(), 3u);
    EXPECT_NE(chart.GetDataSeries(0), nullptr);
    // A skipped index is a null slot, so code that walks the series must test each one. Values
    // follow the same rule.
    EXPECT_EQ(chart.GetDataSeries(1), nullptr);
    KelmoDataSeries* series = chart.GetDataSeries(2);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetLabel()->UTF8(), "C");
    // Four values: idx 4 lies past the declared count of 4.
    ASSERT_EQ(series->GetDataValueCount(), 4u);
    EXPECT_DOUBLE_EQ(series->GetDataValue(0)->GetYValue(), 1.5);
    EXPECT_EQ(series->GetDataValue(1), nullptr);
    EXPECT_DOUBLE_EQ(series->GetDataValue(3)->GetYValue(), -2);
    // Value and category are joined by index: the value at 3 points to the very object the chart
    // lists as category 3, not to an equal one.
    EXPECT_EQ(series->GetDataValue(3)->GetCategory(), chart.GetDataCategory(3));
    EXPECT_EQ(chart.GetDataCategory(3)->GetLabel()->UTF8(), "q4");
}

TEST(DrawingMLCharts, StyleColours)
{
    // Expected shades and tints come from the engine's own helper, so these cases check which
    // accent and which transform a series gets, not the colour arithmetic.
    auto shade = [](uint32_t c) { return ColorTransformHelper::ApplyShade(c, 0.7); };
    auto tint = [](uint32_t c) { return ColorTransformHelper::ApplyTint(c, 0.7); };
    // These are the accents of the theme that ReadChart sets. A different ThemeXML would need
    // different values here.
    constexpr uint32_t kAccents[] = { 0x4F81BDFF, 0xC0504DFF, 0x9BBB59FF, 0x8064A2FF, 0x4BACC6FF, 0xF79646FF };
    struct Case {
        const char* what;
        std::u16string styleXML;
        uint32_t count;
        uint32_t style;
        // Must hold at least as many entries as count, because the check below indexes it by
        // series.
        std::vector<uint32_t> colors;
    };
    // In style 2 series i takes accent i modulo 6, and each round of six has its own transform:
    // series 6 and 7 are accents 1 and 2 again, now tinted. Style 3 stays on accent1 and spreads
    // from shade to tint. A lone series has nothing to be told apart from and gets the plain
    // accent. Style 102 maps to 102 - 100 = 2, and numbers outside 1 to 48 fall back to 2.
    const Case cases[] = {
        { "style 2 with 8 series: accents shaded, then tinted", u"<c:style val=\"2\"/>", 8, 2,
            { shade(kAccents[0]), shade(kAccents[1]), shade(kAccents[2]), shade(kAccents[3]), shade(kAccents[4]),
                shade(kAccents[5]), tint(kAccents[0]), tint(kAccents[1]) } },
        { "style 3 with 3 series: a ramp from shaded to tinted", u"<c:style val=\"3\"/>", 3, 3,
            { shade(kAccents[0]), kAccents[0], tint(kAccents[0]) } },
        { "style 3 with 1 series: plain accent1", u"<c:style val=\"3\"/>", 1, 3, { kAccents[0] } },
        { "102 in a fallback is 2",
            u"<mc:AlternateContent><mc:Choice Requires=\"c14\"/><mc:Fallback><c:style val=\"102\"/></mc:Fallback>"
            u"</mc:AlternateContent>",
            1, 2, { kAccents[0] } },
        { "style 0 reads as the default", u"<c:style val=\"0\"/>", 1, 2, { kAccents[0] } },
        { "style 49 reads as the default", u"<c:style val=\"49\"/>", 1, 2, { kAccents[0] } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string series;
        for (uint32_t i = 0; i < c.count; ++i)
            series += Series(static_cast<int>(i), u"");
        // The style goes in as a child of c:chartSpace, beside c:chart, which is where the format
        // keeps it.
        ReadChart read(ChartSpace(u"<c:barChart>" + series + u"</c:barChart>", u"", c.styleXML));
        ASSERT_TRUE(read.chart);
        EXPECT_EQ(read.chart->GetStyleId(), c.style);
        ASSERT_EQ(read.chart->GetDataSeriesCount(), c.count);
        for (uint32_t i = 0; i < c.count; ++i)
            EXPECT_EQ(read.chart->GetDataSeries(i)->GetColor_(), c.colors[i]) << "series " << i;
    }
}

TEST(DrawingMLCharts, Layouts)
{
    ReadChart read(ChartSpace(u"<c:layout><c:manualLayout><c:x val=\"0.1\"/></c:manualLayout></c:layout><c:pieChart/>",
        u"<c:legend><c:layout/></c:legend>"));
    ASSERT_TRUE(read.chart);
    KelmoChartLayout* plot = read.chart->GetPlotArea();
    ASSERT_NE(plot, nullptr);
    // All four edge flags are set although the layout names no mode.
    EXPECT_TRUE(plot->GetXModeEdge() && plot->GetYModeEdge() && plot->GetWModeEdge() && plot->GetHModeEdge());
    ASSERT_NE(plot->GetArea(), nullptr);
    // Only x is given. The missing y becomes 0, and the missing width and height become 1, the
    // whole frame.
    EXPECT_DOUBLE_EQ(plot->GetArea()->GetX(), 0.1);
    EXPECT_DOUBLE_EQ(plot->GetArea()->GetY(), 0);
    EXPECT_DOUBLE_EQ(plot->GetArea()->GetWidth(), 1);
    EXPECT_DOUBLE_EQ(plot->GetArea()->GetHeight(), 1);
    // Without a target the box is the outer one.
    EXPECT_FALSE(plot->GetInner());
    ReadChart inner(ChartSpace(
        u"<c:layout><c:manualLayout><c:layoutTarget val=\"inner\"/><c:x val=\"0.1\"/></c:manualLayout></c:layout>"
        u"<c:pieChart/>",
        u""));
    ASSERT_TRUE(inner.chart && inner.chart->GetPlotArea());
    EXPECT_TRUE(inner.chart->GetPlotArea()->GetInner());
    // An empty c:layout still produces a layout object, but one without edge flags or an area, so
    // callers must test the area separately.
    KelmoChartLayout* legend = read.chart->GetLegendArea();
    ASSERT_NE(legend, nullptr);
    EXPECT_FALSE(legend->GetXModeEdge());
    EXPECT_EQ(legend->GetArea(), nullptr);
    // A legend placed at a point only has no size (the plot area's box
    // without one fills the rest of the frame); with one side it keeps it.
    for (const bool sized : { false, true }) {
        ReadChart placed(ChartSpace(u"<c:pieChart/>",
            std::u16string(u"<c:legend><c:layout><c:manualLayout><c:x val=\"0.4\"/><c:y val=\"0.1\"/>")
                + (sized ? u"<c:w val=\"0.3\"/>" : u"") + u"</c:manualLayout></c:layout></c:legend>"));
        ASSERT_TRUE(placed.chart && placed.chart->GetLegendArea() && placed.chart->GetLegendArea()->GetArea());
        const KelmoRect* at = placed.chart->GetLegendArea()->GetArea();
        EXPECT_DOUBLE_EQ(at->GetX(), 0.4);
        EXPECT_DOUBLE_EQ(at->GetY(), 0.1);
        // Without sizes both are 0. Once a width of 0.3 is given, the missing height counts as 1,
        // so one side changes the default of the other.
        EXPECT_DOUBLE_EQ(at->GetWidth(), sized ? 0.3 : 0);
        EXPECT_DOUBLE_EQ(at->GetHeight(), sized ? 1 : 0);
    }
}

TEST(DrawingMLCharts, HostileIndexesStayWithinTheBudget)
{
    // idx 4,000,000,000 is refused; 100 series at idx 0-9 and one at 65,534
    // each with a point at 65,534: the gaps cost more than the part holds.
    std::u16string series = u"<c:ser><c:idx val=\"4000000000\"/></c:ser>";
    // All these series share index 65,534, and so do their points. Honouring just one would take
    // 65,535 series slots plus as many value slots, for a few dozen characters of markup.
    for (int i = 0; i < 100; ++i)
        series += u"<c:ser><c:idx val=\"65534\"/><c:val><c:numRef><c:numCache><c:pt idx=\"65534\"><c:v>1</c:v></c:pt>"
                  u"</c:numCache></c:numRef></c:val></c:ser>";
    ReadChart read(ChartSpace(u"<c:barChart>" + series + u"</c:barChart>"));
    ASSERT_TRUE(read.chart);
    // A count of 0 means the refused indexes left no empty slots behind, while the chart itself is
    // still made.
    EXPECT_EQ(read.chart->GetDataSeriesCount(), 0u);
    // A small part with points close together is read whole.
    std::u16string points;
    // The index is i modulo 10, so the fifty points fall on indexes 0 to 9, five times each.
    // Repeated indexes share a slot, which gives 10 values and not 50.
    for (int i = 0; i < 50; ++i)
        points += u"<c:pt idx=\"" + std::u16string(1, char16_t(u'0' + i % 10)) + u"\"><c:v>1</c:v></c:pt>";
    ReadChart near(ChartSpace(u"<c:barChart>"
        + Series(0, u"", u"<c:val><c:numRef><c:numCache>" + points + u"</c:numCache></c:numRef></c:val>")
        + u"</c:barChart>"));
    ASSERT_TRUE(near.chart);
    EXPECT_EQ(near.chart->GetDataSeries(0)->GetDataValueCount(), 10u);
}

namespace {

// Joins the category labels with "|" so that one string comparison covers count, order and gaps. A
// null category and one without a label both appear as "-": a single point at index 1 gives "-|7".
std::string Categories(const KelmoChartBase& chart)
{
    std::string text;
    for (uint32_t i = 0; i < chart.GetDataCategoryCount(); ++i) {
        KelmoDataCategory* category = chart.GetDataCategory(i);
        text += (i ? "|" : "") + (category && category->GetLabel() ? category->GetLabel()->UTF8() : std::string("-"));
    }
    return text;
}

std::u16string CategorySeries(const std::u16string& category, const std::u16string& tx = u"")
{
    return u"<c:barChart><c:ser><c:idx val=\"0\"/>" + tx + u"<c:cat>" + category + u"</c:cat></c:ser></c:barChart>";
}

// A workbook with one sheet whose name contains a space, so formulas have to quote it. The
// workbook is declared before the sheet pointer because members are initialised in that order and
// the sheet is created from it.
struct SheetFixture {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(KSTR("Data sheet"));

    SheetFixture()
    {
        // Column A: a title and three numbers, then a gap and a text.
        const char16_t* a[] = { u"Year", u"1234.5", u"2", u"-0.25" };
        // The arguments are column, then row, both counted from 0: the title lands in A1 and the
        // numbers in A2 to A4.
        for (int32_t row = 0; row < 4; ++row)
            sheet->SetCellValue(0, row, String::Create(a[row]).get(), nullptr);
        // Row 5 is A6, which leaves A5 without a cell for the range tests.
        sheet->SetCellValue(0, 5, KSTR("after a gap"), nullptr);
        // Column B starts at its second row, so B1 is empty and the texts stand in B2 and B3.
        sheet->SetCellValue(1, 1, KSTR("Q1"), nullptr);
        sheet->SetCellValue(1, 2, KSTR("Q2"), nullptr);
    }
};

} // namespace

TEST(DrawingMLChartsOnSheets, CategoriesComeFromTheCellsTheyName)
{
    SheetFixture f;
    struct Case {
        const char* what;
        std::u16string category;
        std::string categories;
    };
    // The two reference kinds differ in precedence: a number reference prefers the cells, so the
    // cached 9 is ignored, while a string reference prefers its cache and reads cells only without
    // one. Sheet names match without case. Missing cells take no slot: A5:B7 holds only A6 and
    // yields a single category. Ranges run down column A before column B, and whole columns or
    // sheets are cut to the used cells.
    const Case cases[] = {
        { "number reference: the cells' numbers, formatted",
            u"<c:numRef><c:f>'Data sheet'!$A$2:$A$4</c:f><c:numCache><c:pt idx=\"0\"><c:v>9</c:v></c:pt>"
            u"</c:numCache></c:numRef>",
            "1234.5|2|-0.25" },
        { "text cells of a number reference give their text", u"<c:numRef><c:f>'Data sheet'!B2:B3</c:f></c:numRef>",
            "Q1|Q2" },
        { "a string reference without its cache", u"<c:strRef><c:f>'data SHEET'!$B$2:$B$3</c:f></c:strRef>", "Q1|Q2" },
        { "a string reference keeps its cache",
            u"<c:strRef><c:f>'Data sheet'!$B$2:$B$3</c:f><c:strCache><c:pt idx=\"0\"><c:v>cached</c:v></c:pt>"
            u"</c:strCache></c:strRef>",
            "cached" },
        { "column by column, only existing cells", u"<c:numRef><c:f>'Data sheet'!A5:B7</c:f></c:numRef>",
            "after a gap" },
        { "a whole column clipped to the used rows", u"<c:strRef><c:f>'Data sheet'!B:B</c:f></c:strRef>", "Q1|Q2" },
        { "a whole sheet", u"<c:strRef><c:f>'Data sheet'!1:1048576</c:f></c:strRef>",
            "Year|1234.5|2|-0.25|after a gap|Q1|Q2" },
        { "an unknown sheet falls back to the cache",
            u"<c:numRef><c:f>Other!A1:A3</c:f><c:numCache><c:pt idx=\"1\"><c:v>7</c:v></c:pt></c:numCache>"
            u"</c:numRef>",
            "-|7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadChart read(ChartSpace(CategorySeries(c.category)), f.workbook.get());
        ASSERT_TRUE(read.chart);
        EXPECT_EQ(Categories(*read.chart), c.categories);
    }
    // Off a worksheet the cache is all there is.
    ReadChart off(ChartSpace(CategorySeries(cases[0].category)));
    ASSERT_TRUE(off.chart);
    EXPECT_EQ(Categories(*off.chart), "9");
}

TEST(DrawingMLChartsOnSheets, SeriesNameWithoutCacheAndSeriesWithoutIndex)
{
    SheetFixture f;
    ReadChart read(ChartSpace(u"<c:pieChart><c:ser><c:tx><c:strRef><c:f>'Data sheet'!A1</c:f></c:strRef></c:tx>"
                              u"</c:ser><c:ser><c:tx><c:v>literal</c:v></c:tx></c:ser></c:pieChart>"),
        f.workbook.get());
    ASSERT_TRUE(read.chart);
    // Neither series has a c:idx, so they take their places in document order, 0 and 1.
    ASSERT_EQ(read.chart->GetDataSeriesCount(), 2u);
    ASSERT_TRUE(read.chart->GetDataSeries(0)->GetLabel());
    // The name has a formula but no cache, so it is read from cell A1. The pie's title then comes
    // from that first series, although there are two.
    EXPECT_EQ(read.chart->GetDataSeries(0)->GetLabel()->UTF8(), "Year");
    ASSERT_TRUE(read.chart->GetTitle());
    EXPECT_EQ(read.chart->GetTitle()->UTF8(), "Year");
    ASSERT_NE(read.chart->GetDataSeries(1), nullptr);
    ASSERT_TRUE(read.chart->GetDataSeries(1)->GetLabel());
    EXPECT_EQ(read.chart->GetDataSeries(1)->GetLabel()->UTF8(), "literal");
}

TEST(DrawingMLCharts, ThemeOverrideColoursTheSeries)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    // A whole scheme, as override parts carry it: accent1 is its own.
    std::u16string scheme;
    for (const char16_t* name : { u"dk1", u"lt1", u"dk2", u"lt2", u"accent1", u"accent2", u"accent3", u"accent4",
             u"accent5", u"accent6", u"hlink", u"folHlink" }) {
        // Only accent1 is distinctive; the rest are one grey, so a series that picked another slot
        // would show 808080.
        std::u16string color = std::u16string(name) == u"accent1" ? u"112233" : u"808080";
        scheme += std::u16string(u"<a:") + name + u"><a:srgbClr val=\"" + color + u"\"/></a:" + name + u">";
    }
    Ref<XMLDocument> override = ParseText(std::u16string(u"<a:themeOverride ") + kNamespaces
        + u"><a:clrScheme name=\"x\">" + scheme + u"</a:clrScheme></a:themeOverride>");
    // Style 3 with a single series uses accent1 unchanged, so the override's colour can be
    // compared without a shade or tint.
    Ref<XMLDocument> space
        = ParseText(ChartSpace(u"<c:barChart>" + Series(0, u"A") + u"</c:barChart>", u"", u"<c:style val=\"3\"/>"));
    RefPtr<KelmoChartBase> chart = OpenXMLReaderWriter::ChartFromChartSpace(*setup, nullptr, *space, override.get());
    ASSERT_TRUE(chart && chart->GetDataSeries(0));
    // The chart keeps the override document itself, not a copy of it.
    EXPECT_EQ(chart->GetThemeOverrideXMLDocument(), override.get());
    EXPECT_EQ(chart->GetDataSeries(0)->GetColor(), 0x112233FFu);
    // Without one, the theme's accent1.
    Ref<XMLDocument> again
        = ParseText(ChartSpace(u"<c:barChart>" + Series(0, u"A") + u"</c:barChart>", u"", u"<c:style val=\"3\"/>"));
    // Leaving out the last argument reads the chart without an override.
    RefPtr<KelmoChartBase> plain = OpenXMLReaderWriter::ChartFromChartSpace(*setup, nullptr, *again);
    ASSERT_TRUE(plain && plain->GetDataSeries(0));
    EXPECT_EQ(plain->GetDataSeries(0)->GetColor(), 0x4F81BDFFu);
}

TEST(DrawingMLChartsOnSheets, ReferencesWithoutCachesGetCachesOfTheirCells)
{
    SheetFixture f;
    // The category range B1:B4 starts and ends on an empty cell, and the series name points to a
    // sheet that does not exist.
    ReadChart read(ChartSpace(u"<c:barChart><c:ser><c:cat><c:strRef><c:f>'Data sheet'!$B$1:$B$4</c:f></c:strRef>"
                              u"</c:cat><c:val><c:numRef><c:f>'Data sheet'!$A$2:$A$4</c:f></c:numRef></c:val>"
                              u"<c:tx><c:strRef><c:f>'No sheet'!A1</c:f></c:strRef></c:tx></c:ser></c:barChart>"),
        f.workbook.get());
    ASSERT_TRUE(read.chart && read.chart->GetChartSpace());
    std::string out;
    DumpChartElements(*read.chart->GetChartSpace(), out, 0);
    // Slots are counted whether or not a cell exists; a formula naming no
    // sheet gets no cache.
    EXPECT_EQ(out,
        "chartSpace\n  chart\n    plotArea\n      barChart\n        ser\n          cat\n            strRef\n"
        "              f m_psCText=\"'Data sheet'!$B$1:$B$4\"\n              strCache from=cells\n"
        "                ptCount m_uiPointCount=4\n                pt idx=1 v=\"Q1\"\n                pt idx=2 "
        "v=\"Q2\"\n"
        "          tx\n            strRef\n              f m_psCText=\"'No sheet'!A1\"\n          val\n"
        "            numRef\n              f m_psCText=\"'Data sheet'!$A$2:$A$4\"\n              numCache from=cells\n"
        "                ptCount m_uiPointCount=3\n                pt idx=0 v=\"1234.5\"\n                pt idx=1 "
        "v=\"2\"\n"
        "                pt idx=2 v=\"-0.25\"\n                formatCode m_psFormatCode=\"General\"\n");
}

TEST(DrawingMLCharts, ChartTreeAndThemeOutliveTheirDocuments)
{
    // Declared outside the block so that the chart is all that is left once setup, override and
    // chart part have gone out of scope.
    RefPtr<KelmoChartBase> chart;
    {
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        setup->SetTheme(ThemeXML());
        Ref<XMLDocument> override = ParseText(std::u16string(u"<a:themeOverride ") + kNamespaces + u"/>");
        Ref<XMLDocument> space = ParseText(ChartSpace(u"<c:barChart>" + Series(0, u"A") + u"<c:odd/></c:barChart>",
            u"<c:title><c:tx><c:rich><a:p><a:r><a:t>Held</a:t></a:r></a:p></c:rich></c:tx></c:title>"));
        chart = OpenXMLReaderWriter::ChartFromChartSpace(*setup, nullptr, *space, override.get());
    }
    ASSERT_TRUE(chart && chart->GetChartSpace() && chart->GetThemeOverrideXMLDocument());
    // A copy shares both.
    RefPtr<KelmoObjectBase> copy = chart->GetObjectCopy();
    // Copies from the chart into the object given, the same direction as the effects copy between
    // shapes.
    chart->Copy_(*copy);
    auto* copied = DynamicCast<KelmoChartBase>(copy.get());
    ASSERT_TRUE(copied);
    // The original is released before the copy is examined, so everything below must be held by
    // the copy alone.
    chart = nullptr;
    ASSERT_TRUE(copied->GetChartSpace() && copied->GetThemeOverrideXMLDocument());
    // Going through to the root tag shows that the document's content is still there, not just a
    // non-null pointer.
    EXPECT_NE(copied->GetThemeOverrideXMLDocument()->GetRootTag(), nullptr);
    std::string out;
    DumpChartElements(*copied->GetChartSpace(), out, 0);
    EXPECT_NE(out.find("rich text=\"Held\""), std::string::npos) << out;
    EXPECT_NE(out.find("barChart kept=0/1"), std::string::npos) << out;
    const DML_21_2_chart_* top = copied->GetChartSpace()->m_pChart_.get();
    ASSERT_TRUE(top && top->m_pTitle && top->m_pTitle->m_pTx_Chart && top->m_pTitle->m_pTx_Chart->m_pRich);
    EXPECT_EQ(top->m_pTitle->m_pTx_Chart->m_pRich->GetString()->UTF8(), "Held");
    // The chart kind inside the tree holds a reference to the same override document, so tree and
    // chart agree on the theme.
    EXPECT_EQ(
        top->m_pPlotArea->m_pCharts.at(0)->m_themeOverrideXMLDocument.get(), copied->GetThemeOverrideXMLDocument());
}

TEST(DrawingMLCharts, PieSlicesAndLineColours)
{
    // A pie without category names has a numbered slice per value, and a
    // data point's own fill colours its slice; a line series takes its
    // outline's colour, a bar series its fill's; a line or scatter series
    // with a fill and no outline keeps its style's colour.
    const std::u16string values = u"<c:val><c:numRef><c:numCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v>"
                                  u"</c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt><c:pt idx=\"2\"><c:v>3</c:v></c:pt>"
                                  u"</c:numCache></c:numRef></c:val>";
    // Index 1 names a real slice. Indexes -4 and 9 lie outside the three values and must neither
    // add categories nor disturb the others.
    const std::u16string point = u"<c:dPt><c:idx val=\"1\"/><c:spPr><a:solidFill><a:srgbClr val=\"112233\"/>"
                                 u"</a:solidFill></c:spPr></c:dPt><c:dPt><c:idx val=\"-4\"/></c:dPt>"
                                 u"<c:dPt><c:idx val=\"9\"/><c:spPr><a:solidFill><a:srgbClr val=\"445566\"/>"
                                 u"</a:solidFill></c:spPr></c:dPt>";
    ReadChart pie(ChartSpace(u"<c:pieChart>" + Series(0, u"", point + values) + u"</c:pieChart>"));
    ASSERT_TRUE(pie.chart);
    ASSERT_EQ(pie.chart->GetDataCategoryCount(), 3u);
    // Slices are numbered from 1, so the category at index 2 is labelled "3".
    EXPECT_EQ(String::Create(pie.chart->GetDataCategory(2)->GetLabel()->View())->UTF8(), "3");
    EXPECT_EQ(pie.chart->GetDataCategory(1)->GetColor_(), 0x112233FFu);
    EXPECT_NE(pie.chart->GetDataCategory(0)->GetColor_(), 0x112233FFu);

    // Fill and outline get different colours, so the result shows which of the two each chart kind
    // took.
    const std::u16string outline = u"<c:spPr><a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill><a:ln>"
                                   u"<a:solidFill><a:srgbClr val=\"00BB00\"/></a:solidFill></a:ln></c:spPr>";
    ReadChart line(ChartSpace(u"<c:lineChart>" + Series(0, u"", outline + values) + u"</c:lineChart>"));
    ReadChart bar(ChartSpace(u"<c:barChart>" + Series(0, u"", outline + values) + u"</c:barChart>"));
    ASSERT_TRUE(line.chart && bar.chart);
    EXPECT_EQ(line.chart->GetDataSeries(0)->GetColor_(), 0x00BB00FFu);
    EXPECT_EQ(bar.chart->GetDataSeries(0)->GetColor_(), 0xAA0000FFu);

    const std::u16string fillAlone = u"<c:spPr><a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill></c:spPr>";
    for (const char16_t* kind : { u"lineChart", u"scatterChart" }) {
        const std::u16string open = u"<c:" + std::u16string(kind) + u">", close = u"</c:" + std::u16string(kind) + u">";
        ReadChart filled(ChartSpace(open + Series(0, u"", fillAlone + values) + close));
        // The same chart without shape properties supplies the style's colour to compare with, so
        // no literal colour is needed.
        ReadChart plain(ChartSpace(open + Series(0, u"", values) + close));
        ASSERT_TRUE(filled.chart && plain.chart && filled.chart->GetDataSeries(0) && plain.chart->GetDataSeries(0));
        EXPECT_NE(filled.chart->GetDataSeries(0)->GetColor_(), 0xAA0000FFu) << String::Create(kind)->UTF8();
        EXPECT_EQ(filled.chart->GetDataSeries(0)->GetColor_(), plain.chart->GetDataSeries(0)->GetColor_())
            << String::Create(kind)->UTF8();
    }
}

TEST(DrawingMLCharts, TextAndPlotAreaFillsResolvedAgainstTheTheme)
{
    // The renderer has no host: the fills of the part's text and shape
    // properties are resolved when it is read, by the tags that hold them.
    const std::u16string text = u"<c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1200\"><a:solidFill>"
                                u"<a:schemeClr val=\"accent2\"/></a:solidFill></a:defRPr></a:pPr></a:p></c:txPr>";
    const std::u16string plotFill
        = u"<c:spPr><a:solidFill><a:srgbClr val=\"C0C0C0\"/></a:solidFill><a:ln><a:noFill/></a:ln></c:spPr>";
    // The text properties become a child of the chart space, and the fill follows the bar chart
    // inside the plot area, so it belongs to the plot area and not to the series.
    ReadChart read(ChartSpace(u"<c:barChart>" + Series(0, u"A") + u"</c:barChart>" + plotFill, u"", text));
    ASSERT_TRUE(read.chart);
    DML_21_2_chartSpace* tree = read.chart->GetChartSpace();
    ASSERT_TRUE(tree && tree->m_pTxPr && tree->m_pChart_ && tree->m_pChart_->m_pPlotArea);
    const XMLTag* body = tree->m_pTxPr->GetElement();
    ASSERT_TRUE(body);
    // Walks from the text properties to the paragraph, which is child 1 after a:bodyPr, then to
    // a:pPr and a:defRPr. The fill is filed under that last tag, the one directly holding
    // a:solidFill.
    const XMLTag* run = body->GetSubTag(1)->GetSubTag(0)->GetSubTag(0);
    uint32_t color = 0;
    ASSERT_TRUE(read.chart->GetResolvedFill(run, &color));
    EXPECT_EQ(color, 0xC0504DFFu);
    // The key here is the c:spPr tag. Its outline's a:noFill is a separate matter and does not
    // cancel the fill.
    ASSERT_TRUE(read.chart->GetResolvedFill(tree->m_pChart_->m_pPlotArea->m_pSpPr->GetElement(), &color));
    EXPECT_EQ(color, 0xC0C0C0FFu);
    // A line without a fill resolves nothing; a new tree forgets the old tags.
    EXPECT_FALSE(read.chart->GetResolvedFill(nullptr, &color));
    // The tree pointer is borrowed from the chart and is not used after this call.
    read.chart->SetChartSpace_(nullptr);
    EXPECT_FALSE(read.chart->GetResolvedFill(run, &color));
}

TEST(DrawingMLCharts, GradientStopsResolvedAgainstTheTheme)
{
    // Each stop in the list's order (not sorted), its colour through the
    // theme and its transforms, its position a fraction held to 0 to 1; a
    // solid fill beside the gradient is the fill, and no gradient is kept.
    const std::u16string gradient
        = u"<c:spPr><a:gradFill><a:gsLst><a:gs pos=\"100000\"><a:schemeClr val=\"accent2\"/></a:gs>"
          u"<a:gs pos=\"-5000\"><a:srgbClr val=\"102030\"><a:alpha val=\"50000\"/></a:srgbClr></a:gs>"
          u"<a:gs pos=\"900000000\"><a:srgbClr val=\"FFFFFF\"/></a:gs><a:gs pos=\"x\"><a:schemeClr val=\"nothing\"/>"
          u"</a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill></c:spPr>";
    const std::u16string both = u"<c:spPr><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill><a:gradFill><a:gsLst>"
                                u"<a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst></a:gradFill></c:spPr>";
    ReadChart read(ChartSpace(u"<c:barChart>" + Series(0, u"A", gradient) + Series(1, u"B", both) + u"</c:barChart>"));
    ASSERT_TRUE(read.chart);
    DML_21_2_chartSpace* tree = read.chart->GetChartSpace();
    ASSERT_TRUE(tree && tree->m_pChart_ && tree->m_pChart_->m_pPlotArea);
    // Refers to the vector inside the tree, so it is valid only as long as the tree is.
    const auto& series = tree->m_pChart_->m_pPlotArea->m_pCharts[0]->m_pSers;
    ASSERT_EQ(series.size(), 2u);
    std::shared_ptr<const KelmoChartGradient> stops = read.chart->GetResolvedGradient(series[0]->m_pSpPr->GetElement());
    ASSERT_TRUE(stops);
    ASSERT_EQ(stops->colors.size(), 4u);
    EXPECT_EQ(stops->colors[0], 0xC0504DFFu);
    // Shifting by 8 drops the alpha byte, which is checked on its own next. An alpha of 50000 is
    // 50 %, or 127.5 of 255, so the tolerance of 1 accepts either rounding.
    EXPECT_EQ(stops->colors[1] >> 8, 0x102030u);
    EXPECT_NEAR(double(stops->colors[1] & 0xFF), 127.5, 1);
    EXPECT_EQ(stops->colors[2], 0xFFFFFFFFu);
    // A stop whose colour cannot be found is kept with a marker value, so colours and locations
    // stay the same length and match by index.
    EXPECT_EQ(stops->colors[3], OpenXMLReaderWriter::kUnresolvedColor);
    // Positions are in 100000ths: 100000 gives 1, -5000 is raised to 0, 900000000 is lowered to 1,
    // and "x" reads as 0.
    EXPECT_EQ(stops->locations, (std::vector<float> { 1, 0, 1, 0 }));
    // The series' colour stays its first stop.
    EXPECT_EQ(read.chart->GetDataSeries(0)->GetColor_(), 0xC0504DFFu);
    uint32_t color = 0;
    EXPECT_FALSE(read.chart->GetResolvedGradient(series[1]->m_pSpPr->GetElement()));
    ASSERT_TRUE(read.chart->GetResolvedFill(series[1]->m_pSpPr->GetElement(), &color));
    EXPECT_EQ(color, 0x00FF00FFu);
    // A list of stops past reason is cut.
    std::u16string many = u"<c:spPr><a:gradFill><a:gsLst>";
    // Three hundred stops are more than the reader keeps; both lists are expected to end at 256.
    for (int i = 0; i < 300; ++i)
        many += u"<a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>";
    ReadChart crowded(
        ChartSpace(u"<c:barChart>" + Series(0, u"A", many + u"</a:gsLst></a:gradFill></c:spPr>") + u"</c:barChart>"));
    ASSERT_TRUE(crowded.chart);
    const auto& crowdedSeries = crowded.chart->GetChartSpace()->m_pChart_->m_pPlotArea->m_pCharts[0]->m_pSers;
    std::shared_ptr<const KelmoChartGradient> cut
        = crowded.chart->GetResolvedGradient(crowdedSeries[0]->m_pSpPr->GetElement());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->colors.size(), 256u);
    EXPECT_EQ(cut->locations.size(), 256u);
    // A new tree forgets the old tags.
    const void* first = series[0]->m_pSpPr->GetElement();
    // Holds a second reference to the tree, so that it and the series vector outlive the reset
    // below. The lookup then fails because the chart dropped its entries, not because the tag is
    // gone.
    RefPtr<DML_21_2_chartSpace> kept = tree;
    read.chart->SetChartSpace_(nullptr);
    EXPECT_FALSE(read.chart->GetResolvedGradient(first));
}
