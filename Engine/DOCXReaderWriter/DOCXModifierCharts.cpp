// New charts of a DOCX document: a chart space built in code from the chart
// object's series and written as a new chart part, and the inline drawing
// that shows it.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXModifier.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelmo {

namespace docxcharts {

// The axis ids the new chart's axes cross each other by.
constexpr int32_t kCategoryAxisId = 123551104;
// The two ids must differ. Each axis carries its own id and names the other's as its crossing
// axis, and the bar chart lists both, so a changed id has to come from these constants everywhere.
constexpr int32_t kValueAxisId = 123663872;

// "A", "B", ... "Z", "AA", ... for column index (from 0).
std::u16string ColumnName(uint32_t column)
{
    // Column letters have no zero digit, so each step works on n - 1. Column 27 starts as n = 28:
    // 27 % 26 = 1 puts "B", n becomes 27 / 26 = 1, which puts "A" in front, giving "AB". The
    // 64-bit counter keeps the + 1 from wrapping at the largest column.
    std::u16string name;
    for (uint64_t n = uint64_t { column } + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char16_t>(u'A' + (n - 1) % 26));
    return name;
}

Ref<String> Latin(const std::string& text)
{
    return String::CreateFromLatin1(text);
}

// The shortest text that reads back as the same number.
Ref<String> NumberText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the result's error code needs no test.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Latin(std::string(buffer, result.ptr));
}

Ref<DML_21_2_f> Formula(std::u16string text)
{
    Ref<DML_21_2_f> formula = DML_21_2_f::Create();
    formula->m_psCText = String::Create(std::move(text));
    return formula;
}

Ref<DML_21_2_ptCount> PointCount(uint32_t count)
{
    Ref<DML_21_2_ptCount> element = DML_21_2_ptCount::Create();
    element->m_uiPointCount = count;
    return element;
}

Ref<DML_21_2_pt_String> StringPoint(uint32_t index, const String* text)
{
    Ref<DML_21_2_pt_String> point = DML_21_2_pt_String::Create();
    point->m_uiIdx = index;
    point->m_pV_Text = DML_21_2_v_Text::Create();
    // A missing text still makes a point, with an empty string, so every cell of the range keeps
    // its index in the cache.
    point->m_pV_Text->m_psV = String::Create(text ? text->View() : std::u16string_view());
    return point;
}

// A string reference to the cells with a cache of their texts.
Ref<DML_21_2_strRef> StringReference(std::u16string formula, const std::vector<const String*>& texts)
{
    Ref<DML_21_2_strRef> reference = DML_21_2_strRef::Create();
    reference->m_pF = Formula(std::move(formula));
    reference->m_pStrCache = DML_21_2_strCache::Create();
    // The declared count is the size of the range, and the points below use the same indices from
    // 0.
    reference->m_pStrCache->m_pPtCount_ = PointCount(static_cast<uint32_t>(texts.size()));
    for (uint32_t i = 0; i < texts.size(); ++i)
        reference->m_pStrCache->m_pPts_.push_back(StringPoint(i, texts[i]));
    return reference;
}

// Builds an absolute reference on Sheet1, with rows counted from 1 and columns from 0. Range(1, 1,
// 1) gives "Sheet1!$B$1" and Range(0, 2, 4) gives "Sheet1!$A$2:$A$4"; equal rows name a single
// cell without a colon.
std::u16string Range(uint32_t column, uint32_t firstRow, uint32_t lastRow)
{
    std::u16string name = u"Sheet1!$" + ColumnName(column) + u"$" + std::u16string(NumberText(firstRow)->View());
    if (lastRow != firstRow)
        name += u":$" + ColumnName(column) + u"$" + std::u16string(NumberText(lastRow)->View());
    return name;
}

// Ties one series to its workbook column. Column A holds the categories, so series 0 uses column
// 1, which is B. With three categories its name is in B1, its categories in A2 to A4 and its
// values in B2 to B4. The number of categories sets the length, so values beyond it are not
// written.
Ref<DML_21_2_ser_Bar> BarSeries(
    uint32_t index, const KelmoDataSeries& data, const std::vector<const String*>& categories)
{
    const uint32_t count = static_cast<uint32_t>(categories.size());
    const uint32_t column = index + 1;
    Ref<DML_21_2_ser_Bar> series = DML_21_2_ser_Bar::Create();
    series->m_pIdx = DML_21_2_idx::Create();
    series->m_pIdx->m_uiIndex = index;
    series->m_pOrder = DML_21_2_order::Create();
    series->m_pOrder->m_uiOrder = index;
    series->m_pTx_Series = DML_21_2_tx_Series::Create();
    series->m_pTx_Series->m_pStrRef = StringReference(Range(column, 1, 1), { data.GetLabel() });
    // Row 1 holds the names, so the last row is count + 1. Without categories the reference still
    // needs a cell: it names row 2 alone, while the caches declare zero points.
    const uint32_t lastRow = count ? count + 1 : 2;
    series->m_pCat = DML_21_2_cat::Create();
    series->m_pCat->m_pStrRef = StringReference(Range(0, 2, lastRow), categories);
    Ref<DML_21_2_numRef> values = DML_21_2_numRef::Create();
    values->m_pF = Formula(Range(column, 2, lastRow));
    values->m_pNumCache = DML_21_2_numCache::Create();
    values->m_pNumCache->m_pFormatCode = DML_21_2_formatCode::Create();
    values->m_pNumCache->m_pFormatCode->m_psFormatCode = String::Create(u"General");
    // Counts the blank cells too. The loop below skips their points but keeps i as the index, so
    // with the second of three values blank the cache declares 3 points and holds indices 0 and 2.
    values->m_pNumCache->m_pPtCount_ = PointCount(count);
    for (uint32_t i = 0; i < count; ++i) {
        KelmoDataValue* value = data.GetDataValue(i);
        // A blank cell has no point.
        if (!value || !std::isfinite(value->GetYValue()))
            continue;
        Ref<DML_21_2_pt_Numeric> point = DML_21_2_pt_Numeric::Create();
        point->m_uiIdx = i;
        point->m_pV_Numeric = DML_21_2_v_Numeric::Create();
        point->m_pV_Numeric->m_psV = NumberText(value->GetYValue());
        values->m_pNumCache->m_pPts_.push_back(std::move(point));
    }
    series->m_pVal_Values = DML_21_2_val_Values::Create();
    series->m_pVal_Values->m_pNumRef = std::move(values);
    return series;
}

Ref<DML_21_2_scaling> Scaling()
{
    Ref<DML_21_2_scaling> scaling = DML_21_2_scaling::Create();
    scaling->m_pOrientation = DML_21_2_orientation::Create();
    return scaling;
}

Ref<DML_21_2_axPos> Position(bool bottom)
{
    Ref<DML_21_2_axPos> position = DML_21_2_axPos::Create();
    (bottom ? position->m_bBottom : position->m_bLeft) = true;
    return position;
}

Ref<DML_21_2_tickLblPos> NextToAxis()
{
    Ref<DML_21_2_tickLblPos> labels = DML_21_2_tickLblPos::Create();
    labels->m_bNextTo = true;
    return labels;
}

Ref<DML_21_2_axId> AxisId(int32_t id)
{
    Ref<DML_21_2_axId> element = DML_21_2_axId::Create();
    element->m_iAxId = id;
    return element;
}

Ref<DML_21_2_crossAx> CrossAxis(int32_t id)
{
    Ref<DML_21_2_crossAx> element = DML_21_2_crossAx::Create();
    // The crossing id is stored unsigned while an axis's own id is signed. Both constants are
    // positive, so the cast keeps the number and the two still match.
    element->m_uiCrossAx = static_cast<uint32_t>(id);
    return element;
}

// Categories along the bottom of columns, up the left of bars.
Ref<DML_21_2_catAx> CategoryAxis(bool columns)
{
    Ref<DML_21_2_catAx> axis = DML_21_2_catAx::Create();
    axis->m_pAxId = AxisId(kCategoryAxisId);
    axis->m_pScaling = Scaling();
    axis->m_pAxPos = Position(columns);
    axis->m_pTickLblPos = NextToAxis();
    // Names the other axis, just as ValueAxis names this one; the pair must stay mutual.
    axis->m_pCrossAx = CrossAxis(kValueAxisId);
    axis->m_pCrosses = DML_21_2_crosses::Create();
    axis->m_pAuto = DML_21_2_auto::Create();
    axis->m_pAuto->m_bAuto = true;
    axis->m_pLblAlgn = DML_21_2_lblAlgn::Create();
    axis->m_pLblAlgn->m_bCtr = true;
    axis->m_pLblOffset = DML_21_2_lblOffset::Create();
    axis->m_pLblOffset->m_uiLblOffset = 100;
    return axis;
}

Ref<DML_21_2_valAx> ValueAxis(bool columns)
{
    Ref<DML_21_2_valAx> axis = DML_21_2_valAx::Create();
    axis->m_pAxId = AxisId(kValueAxisId);
    axis->m_pScaling = Scaling();
    // The opposite side to the category axis: left for columns, bottom for bars.
    axis->m_pAxPos = Position(!columns);
    axis->m_pMajorGridlines = DML_21_2_majorGridlines::Create();
    axis->m_pNumFmt = DML_21_2_numFmt::Create();
    axis->m_pNumFmt->m_psFormatCode = String::Create(u"General");
    axis->m_pNumFmt->m_bSourceLinked = true;
    axis->m_pTickLblPos = NextToAxis();
    axis->m_pCrossAx = CrossAxis(kCategoryAxisId);
    axis->m_pCrosses = DML_21_2_crosses::Create();
    axis->m_pCrossBetween = DML_21_2_crossBetween::Create();
    axis->m_pCrossBetween->m_bBetween = true;
    return axis;
}

Ref<DML_21_2_barChart> BarChart(KelmoChartBase& chart)
{
    auto* bars = DynamicCast<KelmoBarChart>(&chart);
    Ref<DML_21_2_barChart> made = DML_21_2_barChart::Create();
    made->m_pBarDir_ = DML_21_2_barDir::Create();
    // Horizontal bars need a KelmoBarChart that is not vertical; any other chart object is written
    // as columns. AddChartXMLDocument makes the same choice for the axis positions, so the two
    // tests must change together.
    made->m_pBarDir_->m_bBar = bars && !bars->GetVertical();
    made->m_pGrouping_Bar_ = DML_21_2_grouping_Bar::Create();
    if (chart.Get100Percent())
        made->m_pGrouping_Bar_->m_bStacked = made->m_pGrouping_Bar_->m_bPercentStacked = true;
    else if (chart.GetStacked())
        made->m_pGrouping_Bar_->m_bStacked = true;
    else
        made->m_pGrouping_Bar_->m_bClustered = true;
    // A missing category stays in the list as null, because the position in the list decides the
    // cell row. The pointers are borrowed from the chart and used only while the series are built.
    std::vector<const String*> categories;
    for (uint32_t i = 0; i < chart.GetDataCategoryCount(); ++i) {
        KelmoDataCategory* category = chart.GetDataCategory(i);
        categories.push_back(category ? category->GetLabel() : nullptr);
    }
    // A missing series is skipped but its number is not reused: with series 1 missing, series 2
    // still refers to column D, in line with the workbook's layout.
    for (uint32_t i = 0; i < chart.GetDataSeriesCount(); ++i) {
        if (KelmoDataSeries* series = chart.GetDataSeries(i))
            made->m_pSers.push_back(BarSeries(i, *series, categories));
    }
    // These ids bind the bars to the two axes that AddChartXMLDocument adds to the plot area.
    made->m_pAxIds.push_back(AxisId(kCategoryAxisId));
    made->m_pAxIds.push_back(AxisId(kValueAxisId));
    return made;
}

} // namespace docxcharts

using namespace docxcharts;

Ref<XMLDocument> DOCXModifier::AddChartXMLDocument(KelmoChartBase& chart, const String* relationshipId)
{
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::Create();
    space->m_pDate1904 = DML_21_2_date1904::Create();
    space->m_pDate1904->m_bDate1904 = true;
    space->m_pLang = DML_21_2_lang::Create();
    space->m_pLang->m_psLang = String::Create(u"en-GB");
    space->m_pStyle = DML_21_2_style::Create();
    space->m_pStyle->m_uiStyle = 18;
    // Without a workbook there is no relationship to name, so the element is left out and the
    // chart shows its caches alone.
    if (relationshipId) {
        space->m_pExternalData = DML_21_2_externalData::Create();
        space->m_pExternalData->m_psId = String::Create(relationshipId->View());
    }
    Ref<DML_21_2_chart_> body = DML_21_2_chart_::Create();
    Ref<DML_21_2_plotArea> plotArea = DML_21_2_plotArea::Create();
    plotArea->m_pLayout = DML_21_2_layout::Create();
    auto* bars = DynamicCast<KelmoBarChart>(&chart);
    const bool columns = !bars || bars->GetVertical();
    // A chart without series gets no bar chart, but the axes below are still written.
    if (chart.GetDataSeriesCount())
        plotArea->m_pCharts.push_back(BarChart(chart));
    plotArea->m_pAxes.push_back(CategoryAxis(columns));
    plotArea->m_pAxes.push_back(ValueAxis(columns));
    body->m_pPlotArea = std::move(plotArea);
    body->m_pLegend = DML_21_2_legend::Create();
    body->m_pLegend->m_pLegendPos = DML_21_2_legendPos::Create();
    body->m_pLegend->m_pLegendPos->m_bRight = true;
    body->m_pPlotVisOnly = DML_21_2_plotVisOnly::Create();
    body->m_pPlotVisOnly->m_bPlotVisOnly = true;
    body->m_pDispBlanksAs = DML_21_2_dispBlanksAs::Create();
    // Matches BarSeries, which writes no point for a blank value: the place stays empty and is not
    // drawn as zero.
    body->m_pDispBlanksAs->m_bGap = true;
    space->m_pChart_ = std::move(body);
    // The XML is built from the tree, so every part has to be attached before this call.
    Ref<XMLDocument> written = space->CreateXMLDocument();
    chart.SetChartSpace_(space.get());
    return written;
}

bool DOCXModifier::InsertChart(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, KelmoChartBase& chart,
    double width, double height)
{
    if (!docx)
        return false;
    Data* workbook = chart.GetEmbeddedWorkbook();
    // The id goes into the chart part only when there is a workbook. The package receives the same
    // workbook below, and its relationship in the chart part has to carry this id for the
    // reference to resolve.
    Ref<XMLDocument> part = AddChartXMLDocument(chart, workbook ? KSTR("rId1") : nullptr);
    return docx->InsertChart(element, offset, std::move(part), workbook, width, height);
}

} // namespace kelmo
