/*
 * Builds chart trees in memory, writes them out as XML and compares the text byte for byte. Single
 * elements are written under a throwaway parent and the text between its tags is cut out; whole
 * parts go through CreateXMLDocument, declaration and root included. Fields are set on purpose in
 * an order unlike the written one, so the expected strings prove that the writers impose the
 * schema's order. Several rows set a field that leaves no trace in the expected text, which pins
 * down what the writers leave out. The final step parses a written part and writes it again.
 */
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kelmo {
namespace chartwritetest {

using xmltest::MustParse;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// Stops before the closing bracket of the start tag, so a test can append either a self-closing
// end for an empty part or a bracket followed by children.
const std::string kRoot = "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A failed write is reported by EXPECT_TRUE but does not stop the helper, which still returns
// whatever bytes the stream holds.
std::string Text(XMLDocument& document)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(document.WriteToStream(*stream, 2));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    // Copies the bytes with their explicit length, so the result neither needs a terminating zero
    // nor depends on the stream, which is released on return.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// What one element writes under an empty parent.
std::string Written(DML_21_2_Base& element)
{
    // A fresh parent for each call, so nothing from an earlier element can leak into the text. It
    // declares no namespaces, which is why the expected strings of single elements carry bare c:
    // prefixes without declarations.
    Ref<XMLDocument> document = MustParse(u"<p/>");
    element.CreateXMLTag(*document->GetRootTag());
    std::string all = Text(*document);
    // If the element wrote nothing, the parent stays empty and is written self-closed, so this
    // search finds no start tag and the result is an empty string. The rows for left-out elements
    // rely on that. Searching, and not assuming position 0, also skips whatever precedes the
    // parent. The cut starts 3 characters on, past the start tag: with the tags at 0 and 8, the 5
    // characters from 3 are returned.
    size_t open = all.find("<p>");
    size_t close = all.rfind("</p>");
    return open == std::string::npos || close == std::string::npos ? std::string()
                                                                   : all.substr(open + 3, close - open - 3);
}

Ref<String> S(const char16_t* text)
{
    return String::Create(text);
}

// Builds a reference together with a cache that agrees with it: the count equals the number of
// texts and the indices run from 0 without gaps. The single text "x&y" gives a count of 1 and one
// point with idx 0. The numeric cache further down is built by hand because it needs a gap.
Ref<DML_21_2_strRef> Reference(const char16_t* formula, std::initializer_list<const char16_t*> texts)
{
    Ref<DML_21_2_strRef> reference = DML_21_2_strRef::Create();
    reference->m_pF = DML_21_2_f::Create();
    reference->m_pF->m_psCText = S(formula);
    reference->m_pStrCache = DML_21_2_strCache::Create();
    reference->m_pStrCache->m_pPtCount_ = DML_21_2_ptCount::Create();
    reference->m_pStrCache->m_pPtCount_->m_uiPointCount = static_cast<uint32_t>(texts.size());
    uint32_t index = 0;
    for (const char16_t* text : texts) {
        Ref<DML_21_2_pt_String> point = DML_21_2_pt_String::Create();
        // Post-increment: the first point gets 0, and the counter ends equal to the count stored
        // above.
        point->m_uiIdx = index++;
        point->m_pV_Text = DML_21_2_v_Text::Create();
        point->m_pV_Text->m_psV = S(text);
        reference->m_pStrCache->m_pPts_.push_back(point);
    }
    return reference;
}

// No direction is set on the orientation, so the rows using this also show that its defaults are
// written as minMax.
Ref<DML_21_2_scaling> MinMax()
{
    Ref<DML_21_2_scaling> scaling = DML_21_2_scaling::Create();
    scaling->m_pOrientation = DML_21_2_orientation::Create();
    return scaling;
}

// One row of the element table. The name is shown when the row fails.
struct WriterCase {
    const char* name;
    // Runs in the checking loop and not while the table is set up. Each lambda returns its own
    // element type, which std::function converts to a reference to the common base.
    std::function<Ref<DML_21_2_Base>()> build;
    std::string expected;
};

// The writers have to place children in the schema's order by themselves, since the tree does not
// record the order in which fields were set. The rows therefore assign fields mostly back to
// front.
TEST(ChartWriter, WritesEachElementInTheSchemasOrder)
{
    const WriterCase cases[] = {
        { "category axis",
            [] {
                Ref<DML_21_2_catAx> axis = DML_21_2_catAx::Create();
                // Set in an order other than the written one.
                axis->m_pLblOffset = DML_21_2_lblOffset::Create();
                axis->m_pLblOffset->m_uiLblOffset = 100;
                axis->m_pLblAlgn = DML_21_2_lblAlgn::Create();
                axis->m_pLblAlgn->m_bCtr = true;
                axis->m_pAuto = DML_21_2_auto::Create();
                axis->m_pAuto->m_bAuto = true;
                // Left with both flags clear, which is written as autoZero, the same meaning the
                // parser gives to that state.
                axis->m_pCrosses = DML_21_2_crosses::Create();
                axis->m_pCrossAx = DML_21_2_crossAx::Create();
                // The two axis rows name each other: this is the axId of the value axis below,
                // whose crossAx in turn holds 123551104.
                axis->m_pCrossAx->m_uiCrossAx = 123663872;
                axis->m_pTickLblPos = DML_21_2_tickLblPos::Create();
                axis->m_pTickLblPos->m_bNextTo = true;
                axis->m_pMajorGridlines = DML_21_2_majorGridlines::Create();
                axis->m_pNumFmt = DML_21_2_numFmt::Create();
                // The quotes inside the format code have to come out as entities, or they would
                // end the attribute early. The linked flag is not set, and is still written, as 0.
                axis->m_pNumFmt->m_psFormatCode = S(u"0.0 \"kg\"");
                axis->m_pAxPos = DML_21_2_axPos::Create();
                axis->m_pAxPos->m_bBottom = true;
                axis->m_pScaling = MinMax();
                axis->m_pAxId = DML_21_2_axId::Create();
                axis->m_pAxId->m_iAxId = 123551104;
                // Set with its defaults, yet the expected text has no delete element between
                // scaling and axPos.
                axis->m_pDelete = DML_21_2_delete::Create();
                return axis;
            },
            "<c:catAx><c:axId val=\"123551104\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
            "<c:axPos val=\"b\"/><c:majorGridlines/><c:numFmt formatCode=\"0.0 &quot;kg&quot;\" sourceLinked=\"0\"/>"
            "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"123663872\"/><c:crosses val=\"autoZero\"/>"
            "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/></c:catAx>" },
        { "value axis",
            [] {
                Ref<DML_21_2_valAx> axis = DML_21_2_valAx::Create();
                // Set first but written last, after crosses.
                axis->m_pCrossBetween = DML_21_2_crossBetween::Create();
                axis->m_pCrossBetween->m_bBetween = true;
                axis->m_pCrosses = DML_21_2_crosses::Create();
                axis->m_pCrossAx = DML_21_2_crossAx::Create();
                axis->m_pCrossAx->m_uiCrossAx = 123551104;
                axis->m_pTickLblPos = DML_21_2_tickLblPos::Create();
                axis->m_pTickLblPos->m_bNextTo = true;
                axis->m_pNumFmt = DML_21_2_numFmt::Create();
                axis->m_pNumFmt->m_psFormatCode = S(u"General");
                // Gives sourceLinked a value of 1, against the 0 written in the category axis row.
                axis->m_pNumFmt->m_bSourceLinked = true;
                axis->m_pMajorGridlines = DML_21_2_majorGridlines::Create();
                axis->m_pAxPos = DML_21_2_axPos::Create();
                axis->m_pAxPos->m_bLeft = true;
                axis->m_pScaling = MinMax();
                axis->m_pAxId = DML_21_2_axId::Create();
                axis->m_pAxId->m_iAxId = 123663872;
                return axis;
            },
            "<c:valAx><c:axId val=\"123663872\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
            "<c:axPos val=\"l\"/><c:majorGridlines/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>"
            "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"123551104\"/><c:crosses val=\"autoZero\"/>"
            "<c:crossBetween val=\"between\"/></c:valAx>" },
        { "bar series with idx and order 3",
            [] {
                Ref<DML_21_2_ser_Bar> series = DML_21_2_ser_Bar::Create();
                // The values are set before categories, name, order and index, yet they close the
                // written series.
                series->m_pVal_Values = DML_21_2_val_Values::Create();
                series->m_pVal_Values->m_pNumRef = DML_21_2_numRef::Create();
                series->m_pVal_Values->m_pNumRef->m_pF = DML_21_2_f::Create();
                series->m_pVal_Values->m_pNumRef->m_pF->m_psCText = S(u"Sheet1!$B$2");
                Ref<DML_21_2_numCache> cache = DML_21_2_numCache::Create();
                cache->m_pPtCount_ = DML_21_2_ptCount::Create();
                // The count covers blanks too. Two points are added below but only one is written,
                // and the count still says 2, so a reader can tell that a value is absent.
                cache->m_pPtCount_->m_uiPointCount = 2;
                // Set after the count but written in front of it.
                cache->m_pFormatCode = DML_21_2_formatCode::Create();
                cache->m_pFormatCode->m_psFormatCode = S(u"General");
                Ref<DML_21_2_pt_Numeric> point = DML_21_2_pt_Numeric::Create();
                // The index is written as given and not renumbered, so the remaining point keeps
                // idx 1 although it is the only one in the text.
                point->m_uiIdx = 1;
                point->m_pV_Numeric = DML_21_2_v_Numeric::Create();
                point->m_pV_Numeric->m_psV = S(u"2.5");
                cache->m_pPts_.push_back(point);
                // A point without its value is a blank, left out.
                cache->m_pPts_.push_back(DML_21_2_pt_Numeric::Create());
                series->m_pVal_Values->m_pNumRef->m_pNumCache = cache;
                series->m_pCat = DML_21_2_cat::Create();
                // Exercises escaping in element text: the ampersand here and the less-than sign in
                // the series name come out as entities, while the formulas with dollar signs pass
                // unchanged.
                series->m_pCat->m_pStrRef = Reference(u"Sheet1!$A$2", { u"x&y" });
                series->m_pTx_Series = DML_21_2_tx_Series::Create();
                series->m_pTx_Series->m_pStrRef = Reference(u"Sheet1!$B$1", { u"A<B" });
                series->m_pOrder = DML_21_2_order::Create();
                series->m_pOrder->m_uiOrder = 3;
                series->m_pIdx = DML_21_2_idx::Create();
                series->m_pIdx->m_uiIndex = 3;
                // Present with its defaults but absent from the expected series.
                series->m_pInvertIfNegative = DML_21_2_invertIfNegative::Create();
                return series;
            },
            "<c:ser><c:idx val=\"3\"/><c:order val=\"3\"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache>"
            "<c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>A&lt;B</c:v></c:pt></c:strCache></c:strRef></c:tx>"
            "<c:cat><c:strRef><c:f>Sheet1!$A$2</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\">"
            "<c:v>x&amp;y</c:v></c:pt></c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Sheet1!$B$2</c:f>"
            "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"2\"/><c:pt idx=\"1\"><c:v>2.5</c:v>"
            "</c:pt></c:numCache></c:numRef></c:val></c:ser>" },
        { "a name held as text is written as c:v",
            [] {
                Ref<DML_21_2_tx_Series> tx = DML_21_2_tx_Series::Create();
                tx->m_pV_Numeric = DML_21_2_v_Numeric::Create();
                // Quotes are escaped in element text as well as in attributes, so both the
                // ampersand and the two quotes appear as entities.
                tx->m_pV_Numeric->m_psV = S(u"Sales & \"Costs\"");
                return tx;
            },
            "<c:tx><c:v>Sales &amp; &quot;Costs&quot;</c:v></c:tx>" },
        { "a name with neither form is left out", [] { return DML_21_2_tx_Series::Create(); }, "" },
        { "a series of another kind writes nothing",
            [] {
                // The index is set so that the series has something to write; the empty result
                // then comes from its kind and not from its being empty. A bar series with nothing
                // set, by contrast, is written as an empty c:ser in the whole-part test.
                Ref<DML_21_2_ser_Line> series = DML_21_2_ser_Line::Create();
                series->m_pIdx = DML_21_2_idx::Create();
                return series;
            },
            "" },
    };
    for (const WriterCase& c : cases) {
        // Keeps the element referenced while Written works through it by plain reference.
        Ref<DML_21_2_Base> element = c.build();
        EXPECT_EQ(Written(*element), c.expected) << c.name;
    }
}

// Checks how flags and values turn into the val attribute, including the text written when no flag
// is set. The rows have no names, so a failure is recognised by its expected text.
TEST(ChartWriter, WritesValueElementsByTheirRules)
{
    struct ValueCase {
        std::function<Ref<DML_21_2_Base>()> build;
        std::string expected;
    };
    auto barDir = [](bool bar) {
        Ref<DML_21_2_barDir> e = DML_21_2_barDir::Create();
        e->m_bBar = bar;
        return Ref<DML_21_2_Base>(e);
    };
    // The flags are ranked: stacked and percent together give percentStacked, the same pair the
    // parser sets for that text in a bar chart. With no flag set the result is standard.
    auto grouping = [](bool clustered, bool stacked, bool percent) {
        Ref<DML_21_2_grouping_Bar> e = DML_21_2_grouping_Bar::Create();
        e->m_bClustered = clustered;
        e->m_bStacked = stacked;
        e->m_bPercentStacked = percent;
        return Ref<DML_21_2_Base>(e);
    };
    // Only the right flag is ever set here; with no flag set the writer gives tr, so an unset
    // position is still written.
    auto legendPos = [](bool right) {
        Ref<DML_21_2_legendPos> e = DML_21_2_legendPos::Create();
        e->m_bRight = right;
        return Ref<DML_21_2_Base>(e);
    };
    auto date1904 = [](bool on) {
        Ref<DML_21_2_date1904> e = DML_21_2_date1904::Create();
        e->m_bDate1904 = on;
        return Ref<DML_21_2_Base>(e);
    };
    // A null text leaves m_psLang unset, which makes the whole element disappear.
    auto lang = [](const char16_t* text) {
        Ref<DML_21_2_lang> e = DML_21_2_lang::Create();
        if (text)
            e->m_psLang = S(text);
        return Ref<DML_21_2_Base>(e);
    };
    // The unsigned value is written as a signed number, so 4294967295 comes out as -1. The parser
    // turns "-1" back into 4294967295, so the value survives a round trip.
    auto style = [](uint32_t value) {
        Ref<DML_21_2_style> e = DML_21_2_style::Create();
        e->m_uiStyle = value;
        return Ref<DML_21_2_Base>(e);
    };
    // Neither flag gives zero, which matches the parser's fallback for an unknown text.
    auto blanks = [](bool gap, bool span) {
        Ref<DML_21_2_dispBlanksAs> e = DML_21_2_dispBlanksAs::Create();
        e->m_bGap = gap;
        e->m_bSpan = span;
        return Ref<DML_21_2_Base>(e);
    };
    // The autoUpdate child is set in each of these rows and appears in none of the expected texts.
    // Without an id it does not keep the element alive either: the result is empty.
    auto external = [](const char16_t* id) {
        Ref<DML_21_2_externalData> e = DML_21_2_externalData::Create();
        if (id)
            e->m_psId = S(id);
        e->m_pAutoUpdate = DML_21_2_autoUpdate::Create();
        return Ref<DML_21_2_Base>(e);
    };
    // The lambdas capture the builders above by reference, so the table must not be used beyond
    // this function's scope.
    const ValueCase cases[] = {
        { [&] { return barDir(false); }, "<c:barDir val=\"col\"/>" },
        { [&] { return barDir(true); }, "<c:barDir val=\"bar\"/>" },
        { [&] { return grouping(true, false, false); }, "<c:grouping val=\"clustered\"/>" },
        { [&] { return grouping(false, true, false); }, "<c:grouping val=\"stacked\"/>" },
        { [&] { return grouping(false, true, true); }, "<c:grouping val=\"percentStacked\"/>" },
        { [&] { return grouping(false, false, false); }, "<c:grouping val=\"standard\"/>" },
        { [&] { return legendPos(true); }, "<c:legendPos val=\"r\"/>" },
        { [&] { return legendPos(false); }, "<c:legendPos val=\"tr\"/>" },
        { [&] { return date1904(true); }, "<c:date1904 val=\"1\"/>" },
        { [&] { return date1904(false); }, "<c:date1904 val=\"0\"/>" },
        { [&] { return lang(u"en-GB"); }, "<c:lang val=\"en-GB\"/>" },
        { [&] { return lang(u"en-US"); }, "<c:lang val=\"en-US\"/>" },
        // No language: left out rather than an empty value.
        { [&] { return lang(nullptr); }, "" },
        { [&] { return style(18); }, "<c:style val=\"18\"/>" },
        { [&] { return style(4294967295u); }, "<c:style val=\"-1\"/>" },
        { [&] { return blanks(true, false); }, "<c:dispBlanksAs val=\"gap\"/>" },
        { [&] { return blanks(false, true); }, "<c:dispBlanksAs val=\"span\"/>" },
        { [&] { return blanks(false, false); }, "<c:dispBlanksAs val=\"zero\"/>" },
        { [&] { return external(u"rId2"); }, "<c:externalData r:id=\"rId2\"/>" },
        { [&] { return external(u"a&\"b"); }, "<c:externalData r:id=\"a&amp;&quot;b\"/>" },
        // No relationship: left out.
        { [&] { return external(nullptr); }, "" },
    };
    for (const ValueCase& c : cases) {
        Ref<DML_21_2_Base> element = c.build();
        EXPECT_EQ(Written(*element), c.expected);
    }
}

TEST(ChartWriter, CreatesWholeChartParts)
{
    // Empty: the declaration and the root with its three namespaces.
    Ref<DML_21_2_chartSpace> empty = DML_21_2_chartSpace::Create();
    // The temporary document lives until the end of the full expression, long enough for Text to
    // write it.
    EXPECT_EQ(Text(*empty->CreateXMLDocument()), kDeclaration + kRoot + "/>");

    // Title, 3-D view and shape properties have no writers; the rest goes
    // out in the schema's order however the fields were set.
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::Create();
    // Set first, written last in the root, after the chart.
    space->m_pExternalData = DML_21_2_externalData::Create();
    space->m_pExternalData->m_psId = S(u"rId1");
    space->m_pSpPr = DML_21_2_spPr::Create();
    // Like the fields named above, this one leaves nothing in the expected text.
    space->m_pRoundedCorners = DML_21_2_roundedCorners::Create();
    space->m_pChart_ = DML_21_2_chart_::Create();
    space->m_pChart_->m_pTitle = DML_21_2_title::Create();
    space->m_pChart_->m_pView3D = DML_21_2_view3D::Create();
    space->m_pChart_->m_pDispBlanksAs = DML_21_2_dispBlanksAs::Create();
    space->m_pChart_->m_pDispBlanksAs->m_bGap = true;
    space->m_pChart_->m_pPlotVisOnly = DML_21_2_plotVisOnly::Create();
    space->m_pChart_->m_pPlotVisOnly->m_bPlotVisOnly = true;
    space->m_pChart_->m_pLegend = DML_21_2_legend::Create();
    // Set before the position but written after it.
    space->m_pChart_->m_pLegend->m_pLayout = DML_21_2_layout::Create();
    space->m_pChart_->m_pLegend->m_pLegendPos = DML_21_2_legendPos::Create();
    space->m_pChart_->m_pLegend->m_pLegendPos->m_bRight = true;
    Ref<DML_21_2_plotArea> plotArea = DML_21_2_plotArea::Create();
    plotArea->m_pSpPr = DML_21_2_spPr::Create();
    Ref<DML_21_2_barChart> bars = DML_21_2_barChart::Create();
    Ref<DML_21_2_axId> id = DML_21_2_axId::Create();
    id->m_iAxId = 7;
    bars->m_pAxIds.push_back(id);
    // Neither the overlap nor the gap width set below shows up between the series and the axis id.
    bars->m_pOverlap = DML_21_2_overlap::Create();
    bars->m_pGapWidth_ = DML_21_2_gapWidth::Create();
    // A series with nothing set still gives an empty c:ser.
    bars->m_pSers.push_back(DML_21_2_ser_Bar::Create());
    // With no flag set, the grouping is written as standard and the direction below as col.
    bars->m_pGrouping_Bar_ = DML_21_2_grouping_Bar::Create();
    bars->m_pBarDir_ = DML_21_2_barDir::Create();
    // A date axis, and the line chart added below, sit in the plot area's lists but are passed
    // over in writing; only the layout and the bar chart come out.
    plotArea->m_pAxes.push_back(DML_21_2_dateAx::Create());
    plotArea->m_pCharts.push_back(bars);
    plotArea->m_pCharts.push_back(DML_21_2_lineChart::Create());
    plotArea->m_pLayout = DML_21_2_layout::Create();
    space->m_pChart_->m_pPlotArea = plotArea;
    space->m_pStyle = DML_21_2_style::Create();
    space->m_pStyle->m_uiStyle = 2;
    space->m_pLang = DML_21_2_lang::Create();
    space->m_pLang->m_psLang = S(u"en-US");
    space->m_pDate1904 = DML_21_2_date1904::Create();
    const std::string expected = kDeclaration + kRoot
        + "><c:date1904 val=\"0\"/><c:lang val=\"en-US\"/><c:style val=\"2\"/><c:chart><c:plotArea><c:layout/>"
          "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"standard\"/><c:ser/><c:axId val=\"7\"/>"
          "</c:barChart></c:plotArea><c:legend><c:legendPos val=\"r\"/><c:layout/></c:legend>"
          "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart><c:externalData r:id=\"rId1\"/>"
          "</c:chartSpace>";
    Ref<XMLDocument> first = space->CreateXMLDocument();
    EXPECT_EQ(Text(*first), expected);
    // After a writing, the tree's tag is the root of the document just made. This is checked
    // before the second writing takes place.
    EXPECT_EQ(space->GetXMLTag(), first->GetRootTag());
    // A second writing is a document of its own; the first is unchanged.
    Ref<XMLDocument> second = space->CreateXMLDocument();
    // The first document is still referenced here, so differing pointers really mean two live
    // documents.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(Text(*second), expected);
    // Serialises the first document again after the second was built, to show that the later
    // writing took nothing from it and added nothing to it.
    EXPECT_EQ(Text(*first), expected);

    // What was written reads back as the same tree.
    Ref<XMLDocument> reread = MustParse(String::CreateFromUTF8Lossy(Text(*first))->View());
    RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(reread.get(), nullptr);
    ASSERT_TRUE(tree);
    // Compares text with text, so fields dropped by the first writing, such as the title, play no
    // part. It shows that what is written can be read and written again without change.
    EXPECT_EQ(Text(*tree->CreateXMLDocument()), expected);
}

} // namespace chartwritetest
} // namespace kelmo
