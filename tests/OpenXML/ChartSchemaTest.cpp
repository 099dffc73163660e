/*
 * Feeds small chart parts, written as strings, through the chart parser and compares a text dump
 * of the resulting tree with the exact text expected. The first four tests are tables: a row's
 * body is wrapped in a root element by one helper, parsed and dumped by another, and checked in a
 * loop. Helpers that add the outer elements of an axis or a series are paired with constants
 * holding the dump lines those elements produce, so the two must change together. The later tests
 * cover namespaces, the lifetime of the tree, and very long or very deep input.
 */
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace charttest {

using xmltest::MustParse;

constexpr char kChart[] = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr char kMain[] = "http://schemas.openxmlformats.org/drawingml/2006/main";

// A chart part with the chart namespace on prefix (empty: the default).
std::string Part(const std::string& body, const std::string& prefix = "c", const std::string& uri = kChart)
{
    // Prefix "x" gives a root named x:chartSpace declared through xmlns:x, while an empty prefix
    // gives chartSpace declared through plain xmlns. The body goes in as it stands, so its element
    // names must already carry the matching prefix.
    const std::string p = prefix.empty() ? "" : prefix + ":";
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    return "<" + p + "chartSpace " + declaration + "=\"" + uri + "\" xmlns:a=\"" + kMain + "\">" + body + "</" + p
        + "chartSpace>";
}

// A null tree gives an empty string, which no expected text equals, so a refused part shows up as
// a failed comparison and not as a crash. The document is still held here while the tree is
// dumped; TreeOutlivesItsDocument covers the other situation.
std::string Dump(const std::string& part)
{
    // The view points into a temporary String that goes away at the end of this statement, so it
    // is good only for the MustParse call itself.
    Ref<XMLDocument> document = MustParse(String::CreateFromUTF8Lossy(part)->View());
    RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
    std::string out;
    if (tree)
        DumpChartElements(*tree, out, 0);
    return out;
}

// The expected text must match to the last byte: two spaces per level, a newline after the last
// line, and the dump's own order of elements. In a mark such as "kept=0/1" the number after the
// slash counts child elements that the tree holds on to without typing them.
struct ReadingCase {
    const char* name;
    std::string body;
    std::string expected;
};

// Children placed in the axis are dumped with eight spaces of indent, directly after the four
// lines of kChartLines.
std::string Axis(const std::string& inner)
{
    return "<c:chart><c:plotArea><c:valAx>" + inner + "</c:valAx></c:plotArea></c:chart>";
}

const std::string kChartLines = "chartSpace\n  chart\n    plotArea\n      valAx\n";

// Numbers are read up to the first character that does not fit, so "12abc" gives 12, "1e999" gives
// 1 and "nan" gives 0. Values beyond the signed 32-bit range are clamped to it even when the field
// is unsigned: " +99999999999" becomes 2147483647. "-1" lies inside that range and turns into
// 4294967295 once stored as unsigned.
TEST(ChartSchema, ReadsValuesByTheirRules)
{
    // A flag whose val is absent or empty counts as on. An unknown choice lands on a fixed
    // fallback, such as right for axPos, top right for legendPos and zero for dispBlanksAs, while
    // autoZero is held as both crosses flags being clear. The same text percentStacked sets two
    // flags in a bar chart's grouping but only one in a line chart's, so m_bStacked cannot be read
    // alike for both.
    const ReadingCase cases[] = {
        { "integer with trailing text", "<c:style val=\"12abc\"/>", "chartSpace\n  style m_uiStyle=12\n" },
        { "no number", "<c:style val=\"abc\"/>", "chartSpace\n  style m_uiStyle=0\n" },
        { "minus one unsigned", "<c:style val=\"-1\"/>", "chartSpace\n  style m_uiStyle=4294967295\n" },
        { "beyond 32 bits", "<c:style val=\" +99999999999\"/>", "chartSpace\n  style m_uiStyle=2147483647\n" },
        { "real text", "<c:style val=\"1e999\"/>", "chartSpace\n  style m_uiStyle=1\n" },
        { "nan and empty", "<c:style val=\"nan\"/><c:date1904 val=\"\"/>",
            "chartSpace\n  date1904 m_bDate1904=1\n  style m_uiStyle=0\n" },
        { "signed beyond 32 bits", Axis("<c:axId val=\"-99999999999\"/>"),
            kChartLines + "        axId m_iAxId=-2147483648\n" },
        { "flag without val is on", Axis("<c:delete/>"), kChartLines + "        delete m_bDelete=1\n" },
        { "flag Off", Axis("<c:delete val=\"Off\"/>"), kChartLines + "        delete m_bDelete=0\n" },
        { "axPos fallback", Axis("<c:axPos val=\"q\"/>"),
            kChartLines + "        axPos m_bBottom=0 m_bTop=0 m_bLeft=0 m_bRight=1\n" },
        { "crossBetween fallback", Axis("<c:crossBetween/>"),
            kChartLines + "        crossBetween m_bBetween=0 m_bMidCat=1\n" },
        { "crosses autoZero", Axis("<c:crosses val=\"autoZero\"/>"),
            kChartLines + "        crosses m_bMin=0 m_bMax=0\n" },
        { "legendPos fallback", "<c:chart><c:legend><c:legendPos val=\"x\"/></c:legend></c:chart>",
            "chartSpace\n  chart\n    legend\n      legendPos m_bBottom=0 m_bTop=0 m_bLeft=0 m_bRight=0 "
            "m_bTopRight=1\n" },
        { "dispBlanksAs fallback", "<c:chart><c:dispBlanksAs val=\"nothing\"/></c:chart>",
            "chartSpace\n  chart\n    dispBlanksAs m_bGap=0 m_bSpan=0 m_bZero=1\n" },
        { "shape fallback and bar percentStacked",
            "<c:chart><c:plotArea><c:bar3DChart><c:grouping val=\"percentStacked\"/><c:shape val=\"star\"/>"
            "</c:bar3DChart></c:plotArea></c:chart>",
            "chartSpace\n  chart\n    plotArea\n      bar3DChart\n        grouping m_bClustered=0 m_bStacked=1 "
            "m_bPercentStacked=1\n        shape m_eShape=5\n" },
        { "line percentStacked",
            "<c:chart><c:plotArea><c:lineChart><c:grouping val=\"percentStacked\"/></c:lineChart></c:plotArea>"
            "</c:chart>",
            "chartSpace\n  chart\n    plotArea\n      lineChart\n        grouping m_bStacked=0 m_bPercentStacked=1\n" },
        { "last single child kept", "<c:style val=\"3\"/><c:style val=\"7\"/>", "chartSpace\n  style m_uiStyle=7\n" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, told
    // apart by the streamed name.
    for (const ReadingCase& c : cases)
        EXPECT_EQ(Dump(Part(c.body)), c.expected) << c.name;
}

// Point lists are taken as found: a count of 5 over three points is neither padded nor corrected,
// and an idx of "-1" is stored as 4294967295. A point's text comes from its first child whatever
// that child is called, so c:x supplies "a", and of two c:v children the first wins. This is the
// reverse of c:style, where the last one wins.
TEST(ChartSchema, ReadsPointsCachesAndSeries)
{
    // Rich text becomes one string: runs and fields are joined directly and paragraphs are
    // separated by a carriage return, which the dump shows as an escape. So the runs One and "2"
    // followed by a paragraph F read as One"2", return, F. An empty c:chart yields a chart with no
    // plot area rather than a default one.
    const ReadingCase cases[] = {
        { "point whose child is not v; count over fewer points",
            "<c:chart><c:plotArea><c:pieChart><c:ser><c:cat><c:strRef><c:strCache><c:ptCount val=\"5\"/>"
            "<c:pt idx=\"0\"><c:x>a</c:x></c:pt><c:pt idx=\"2\"><c:v>b</c:v><c:v>c</c:v></c:pt><c:pt idx=\"-1\"/>"
            "</c:strCache></c:strRef></c:cat></c:ser></c:pieChart></c:plotArea></c:chart>",
            "chartSpace\n  chart\n    plotArea\n      pieChart\n        ser\n          cat\n            strRef\n"
            "              strCache\n                ptCount m_uiPointCount=5\n                pt idx=0 v=\"a\"\n"
            "                pt idx=2 v=\"b\"\n                pt idx=4294967295\n" },
        { "stock series are line series",
            "<c:chart><c:plotArea><c:stockChart><c:varyColors val=\"1\"/><c:ser><c:smooth val=\"1\"/>"
            "<c:tx><c:v>Name</c:v></c:tx></c:ser></c:stockChart></c:plotArea></c:chart>",
            "chartSpace\n  chart\n    plotArea\n      stockChart kept=0/1\n        ser\n          tx\n"
            "            v m_psV=\"Name\"\n          smooth m_bSmooth=1\n" },
        { "multi-level categories",
            "<c:chart><c:plotArea><c:barChart><c:ser><c:cat><c:multiLvlStrRef><c:f>S!A1:B2</c:f>"
            "<c:multiLvlStrCache><c:ptCount val=\"2\"/><c:lvl><c:pt idx=\"0\"><c:v>x</c:v></c:pt></c:lvl>"
            "<c:lvl><c:pt idx=\"0\"><c:v>top</c:v></c:pt></c:lvl></c:multiLvlStrCache></c:multiLvlStrRef>"
            "</c:cat></c:ser></c:barChart></c:plotArea></c:chart>",
            "chartSpace\n  chart\n    plotArea\n      barChart\n        ser\n          cat\n            "
            "multiLvlStrRef\n"
            "              f m_psCText=\"S!A1:B2\"\n              multiLvlStrCache\n"
            "                ptCount m_uiPointCount=2\n                lvl\n                  pt idx=0 v=\"x\"\n"
            "                lvl\n                  pt idx=0 v=\"top\"\n" },
        { "rich text paragraphs",
            "<c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>One</a:t></a:r><a:r><a:t>\"2\"</a:t></a:r>"
            "</a:p><a:p><a:fld id=\"x\"><a:t>F</a:t></a:fld></a:p><c:odd/></c:rich></c:tx></c:title></c:chart>",
            "chartSpace\n  chart\n    title\n      tx\n        rich text=\"One\\\"2\\\"\\rF\" kept=0/1\n" },
        { "shape properties and display units keep what they do not type",
            "<c:spPr><a:pattFill prst=\"pct5\"/><a:ln/></c:spPr><c:chart><c:plotArea><c:valAx><c:dispUnits>"
            "<c:custUnit val=\"3\"/></c:dispUnits></c:valAx></c:plotArea></c:chart>",
            "chartSpace\n  chart\n    plotArea\n      valAx\n        dispUnits kept=0/1\n  spPr kept=0/1\n    ln\n" },
        { "missing chart and plot area", "<c:chart/>", "chartSpace\n  chart\n" },
    };
    for (const ReadingCase& c : cases)
        EXPECT_EQ(Dump(Part(c.body)), c.expected) << c.name;
}

std::string LineSeries(const std::string& inner)
{
    return "<c:chart><c:plotArea><c:lineChart><c:ser>" + inner + "</c:ser></c:lineChart></c:plotArea></c:chart>";
}

// Ends at the ser line, so what a test puts inside the series continues at ten spaces.
const std::string kSeriesLines = "chartSpace\n  chart\n    plotArea\n      lineChart\n        ser\n";

// The symbols none, auto and a missing val are all stored as 0 and can no longer be told apart in
// the tree. The name marker has two meanings by parent: a group with size and symbol inside a
// series or data point, a plain flag directly inside lineChart.
TEST(ChartSchema, ReadsSeriesDecorations)
{
    // Repeats are handled by element: dPt entries pile up in order, but a second errBars replaces
    // the first as a whole. In the last row the plus amount A is therefore gone and is not merged
    // with the minus amount B.
    const ReadingCase cases[] = {
        { "marker symbol and size", LineSeries("<c:marker><c:symbol val=\"triangle\"/><c:size val=\"7\"/></c:marker>"),
            kSeriesLines + "          marker\n            size m_uiSize=7\n            symbol m_eMarkerStyle=9\n" },
        { "symbols none, auto and without val",
            LineSeries("<c:dPt><c:marker><c:symbol val=\"none\"/></c:marker></c:dPt><c:dPt><c:marker>"
                       "<c:symbol val=\"auto\"/></c:marker></c:dPt><c:dPt><c:marker><c:symbol/></c:marker></c:dPt>"),
            kSeriesLines + "          dPt\n            marker\n              symbol m_eMarkerStyle=0\n"
                + "          dPt\n            marker\n              symbol m_eMarkerStyle=0\n"
                + "          dPt\n            marker\n              symbol m_eMarkerStyle=0\n" },
        { "line chart marker flag",
            "<c:chart><c:plotArea><c:lineChart><c:marker val=\"1\"/></c:lineChart></c:plotArea></c:chart>",
            "chartSpace\n  chart\n    plotArea\n      lineChart\n        marker m_bMarker_Show=1\n" },
        { "data point keeps what it does not name",
            LineSeries("<c:dPt><c:idx val=\"2\"/><c:spPr><a:solidFill/></c:spPr><c:odd/></c:dPt>"),
            kSeriesLines + "          dPt kept=0/1\n            idx m_uiIndex=2\n            spPr\n"
                + "              solidFill\n" },
        { "error bars: type kept, amounts typed",
            LineSeries("<c:errBars><c:errBarType val=\"both\"/><c:plus><c:numRef><c:f>S!A1</c:f></c:numRef>"
                       "</c:plus><c:minus><c:numRef><c:f>S!B1</c:f></c:numRef></c:minus></c:errBars>"),
            kSeriesLines + "          errBars kept=0/1\n            plus\n              numRef\n"
                + "                f m_psCText=\"S!A1\"\n            minus\n              numRef\n"
                + "                f m_psCText=\"S!B1\"\n" },
        { "a second error bar element replaces the first",
            LineSeries("<c:errBars><c:plus><c:numRef><c:f>A</c:f></c:numRef></c:plus></c:errBars>"
                       "<c:errBars><c:minus><c:numRef><c:f>B</c:f></c:numRef></c:minus></c:errBars>"),
            kSeriesLines + "          errBars\n            minus\n              numRef\n"
                + "                f m_psCText=\"B\"\n" },
    };
    for (const ReadingCase& c : cases)
        EXPECT_EQ(Dump(Part(c.body)), c.expected) << c.name;
}

// Labels for single points stay in document order and are not sorted by index, hence 2 before 0.
// An index of 4294967295 is clamped to 2147483647, the same rule as for c:style. The position is
// kept as its raw text, and the separator keeps its trailing blank.
TEST(ChartSchema, ReadsDataLabels)
{
    const ReadingCase cases[] = {
        { "switches", LineSeries("<c:dLbls><c:showVal val=\"1\"/><c:showCatName val=\"0\"/></c:dLbls>"),
            kSeriesLines + "          dLbls\n            showCatName m_bShowCatName=0\n"
                + "            showVal m_bShowVal=1\n" },
        { "per-point labels in document order, each keeping its format and switches",
            LineSeries("<c:dLbls><c:dLbl><c:idx val=\"2\"/><c:numFmt formatCode=\"0.0%\" sourceLinked=\"0\"/>"
                       "<c:showVal val=\"1\"/></c:dLbl><c:dLbl><c:idx val=\"0\"/><c:delete val=\"1\"/></c:dLbl>"
                       "<c:dLbl><c:idx val=\"4294967295\"/></c:dLbl></c:dLbls>"),
            kSeriesLines + "          dLbls\n            dLbl\n              idx m_uiIndex=2\n"
                + "              numFmt m_psFormatCode=\"0.0%\" m_bSourceLinked=0\n"
                + "              showVal m_bShowVal=1\n            dLbl\n              idx m_uiIndex=0\n"
                + "              delete m_bDelete=1\n            dLbl\n              idx m_uiIndex=2147483647\n" },
        { "position text, separator text and a kept stranger",
            LineSeries("<c:dLbls><c:dLblPos val=\"outEnd\"/><c:separator>; </c:separator><c:odd/></c:dLbls>"),
            kSeriesLines + "          dLbls kept=0/1\n            dLblPos val=\"outEnd\"\n"
                + "            separator m_psSeparator=\"; \"\n" },
    };
    for (const ReadingCase& c : cases)
        EXPECT_EQ(Dump(Part(c.body)), c.expected) << c.name;
}

// Names are matched by namespace URI, so the prefix is free: "c", "x" and no prefix give the same
// tree. The root is the exception, as the last check shows: under a foreign URI it still yields a
// chartSpace, whose two children are then merely kept.
TEST(ChartSchema, MatchesNamesByNamespace)
{
    const std::string body = "<c:style val=\"4\"/><c:chart/>";
    const std::string expected = "chartSpace\n  chart\n  style m_uiStyle=4\n";
    EXPECT_EQ(Dump(Part(body)), expected);
    std::string plain = "<style val=\"4\"/><chart/>";
    EXPECT_EQ(Dump(Part(plain, "")), expected);
    std::string other = "<x:style val=\"4\"/><x:chart/>";
    EXPECT_EQ(Dump(Part(other, "x")), expected);
    // "c" bound elsewhere: nothing is a chart element.
    EXPECT_EQ(Dump(Part(body, "c", "urn:other")), "chartSpace kept=0/2\n");
}

TEST(ChartSchema, TreeOutlivesItsDocument)
{
    // Declared outside the block so that the tree survives the closing brace, where the test's own
    // reference to the document is dropped. Everything after it reads the tree alone.
    RefPtr<DML_21_2_chartSpace> tree;
    {
        Ref<XMLDocument> document = MustParse(String::CreateFromUTF8Lossy(
            Part("<c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>Kept</a:t></a:r></a:p></c:rich></c:tx></c:title>"
                 "<c:plotArea><c:barChart><c:ser><c:tx><c:strRef><c:f>S!B1</c:f></c:strRef></c:tx></c:ser>"
                 "<c:odd/></c:barChart></c:plotArea></c:chart>"))
                                                  ->View());
        tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
    }
    // ASSERT and not EXPECT, because the lines below follow these pointers.
    ASSERT_TRUE(tree && tree->m_pChart_ && tree->m_pChart_->m_pTitle);
    std::string out;
    DumpChartElements(*tree, out, 0);
    EXPECT_NE(out.find("rich text=\"Kept\""), std::string::npos) << out;
    EXPECT_EQ(tree->m_pChart_->m_pTitle->m_pTx_Chart->m_pRich->GetString()->UTF8(), "Kept");
    DML_21_2_chart_Base* bar = tree->m_pChart_->m_pPlotArea->m_pCharts.at(0).get();
    // Has to stop the test on a mismatch, since the next line takes element 0 of the kept list.
    ASSERT_EQ(bar->GetUnrecognisedSubTagCount(), 1u);
    // The kept element still answers with its qualified name, prefix included, after the block has
    // ended.
    EXPECT_EQ(String::Create(bar->GetUnrecognisedSubTags()[0]->NameView())->UTF8(), "c:odd");
}

// Values run from 0 to 99999 and only the last survives. The exact comparison also shows that
// replaced elements do not move to the kept list, as that would add a kept mark to the root line.
TEST(ChartSchema, RepeatedChildKeepsTheLastWithoutGrowing)
{
    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += "<c:style val=\"" + std::to_string(i) + "\"/>";
    EXPECT_EQ(Dump(Part(body)), "chartSpace\n  style m_uiStyle=99999\n");
}

// Any step that recursed once per level would need 100000 nested calls here, in parsing, dumping
// or tearing down. The outermost element counts as one kept child, however much lies beneath it.
TEST(ChartSchema, DeepUnknownSubtreeIsKeptWhole)
{
    std::string deep;
    // No prefix and no default namespace is declared in the part, so these elements belong to no
    // namespace and cannot match a chart name.
    for (int i = 0; i < 100000; ++i)
        deep += "<u>";
    for (int i = 0; i < 100000; ++i)
        deep += "</u>";
    EXPECT_EQ(Dump(Part("<c:chart>" + deep + "</c:chart>")), "chartSpace\n  chart kept=0/1\n");
}

} // namespace charttest
} // namespace kelmo
