// The writers of the chart element classes: a tree built in code written
// out as a new chart part. Each writer appends its element, then asks its
// present children to write themselves in the schema's order; a child whose
// class has no writer adds nothing. A chart part that was read is never
// written from its tree: the package keeps the part's bytes.
//
// An element that would be invalid without its value (a language, a
// relationship id, a number format's code) is left out rather than written
// empty, and a choice (a series name, a data source) writes the one form
// that has a writer, or nothing.

#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <string>
#include <unordered_map>

namespace kelmo {

namespace chartwrite {

// An absent child is simply left out. A present one may still add nothing, if its class has no
// writer or its writer finds a required value missing.
template <typename T> void Write(const RefPtr<T>& child, XMLTag& parent)
{
    if (child)
        child->CreateXMLTag(parent);
}

// The vector holds Ref rather than RefPtr, so there is no null test; tags come out in vector
// order.
template <typename T> void WriteAll(const std::vector<Ref<T>>& children, XMLTag& parent)
{
    for (const Ref<T>& child : children)
        child->CreateXMLTag(parent);
}

// The 64-bit parameter takes both signed and unsigned 32-bit fields without a wrap: 4294967295
// prints as itself and -1 as "-1".
Ref<String> Decimal(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// "val" as the text; the value makers escape it.
void WriteVal(DML_21_2_Base& element, const String* name, const char* value, XMLTag& parent)
{
    // The local reference keeps the string alive until CreateValXMLTag has returned.
    Ref<String> text = String::CreateFromLatin1(value);
    element.CreateValXMLTag(name, text.get(), parent);
}

void WriteUnsigned(DML_21_2_Base& element, const String* name, uint32_t value, XMLTag& parent)
{
    element.CreateValXMLTag(name, Decimal(value).get(), parent);
}

// An element's text content; the XML writer escapes it.
void WriteText(DML_21_2_Base& element, const String* name, const String* text, XMLTag& parent)
{
    // The tag is made before the text is looked at, so null or empty text still leaves an empty
    // element. Callers that want no element at all test for null themselves.
    XMLTag* tag = element.CreateChartTag(parent, name);
    if (text && !text->IsEmpty())
        tag->SetCText(String::Create(text->View()).get());
}

using Writer = void (*)(DML_21_2_Base& element, XMLTag& parent);

// Gives every writer the one signature the table needs. The cast is unchecked and holds only
// because the table pairs each descriptor with the writer of that same class.
template <typename T, void (*Body)(T&, XMLTag&)> void Thunk(DML_21_2_Base& element, XMLTag& parent)
{
    Body(static_cast<T&>(element), parent);
}

// ---- chart, plot area, chart types ----

void WriteChart(DML_21_2_chart_& chart, XMLTag& parent)
{
    // The parent tag is made first and the children are appended to it, so the order of these
    // calls is the order in the part. The schema fixes that order, and a consumer may reject a
    // chart whose children are shuffled.
    XMLTag* tag = chart.CreateChartTag(parent, KSTR("c:chart"));
    Write(chart.m_pPlotArea, *tag);
    Write(chart.m_pLegend, *tag);
    Write(chart.m_pPlotVisOnly, *tag);
    Write(chart.m_pDispBlanksAs, *tag);
}

void WritePlotArea(DML_21_2_plotArea& plotArea, XMLTag& parent)
{
    XMLTag* tag = plotArea.CreateChartTag(parent, KSTR("c:plotArea"));
    // Layout, then all charts, then all axes, as the schema demands; charts and axes are tied by
    // their ids, not by their position.
    Write(plotArea.m_pLayout, *tag);
    WriteAll(plotArea.m_pCharts, *tag);
    WriteAll(plotArea.m_pAxes, *tag);
}

void WriteLayout(DML_21_2_layout& layout, XMLTag& parent)
{
    // Only the empty element goes out; nothing the layout object holds is written.
    layout.CreateChartTag(parent, KSTR("c:layout"));
}

// barDir, grouping, the series, then the axis ids (the schema puts the
// options with writers of their own between them; none has one).
void WriteBarChart(DML_21_2_barChart& chart, XMLTag& parent)
{
    XMLTag* tag = chart.CreateChartTag(parent, KSTR("c:barChart"));
    Write(chart.m_pBarDir_, *tag);
    Write(chart.m_pGrouping_Bar_, *tag);
    WriteAll(chart.m_pSers, *tag);
    WriteAll(chart.m_pAxIds, *tag);
}

void WriteBarDir(DML_21_2_barDir& element, XMLTag& parent)
{
    // One flag decides both forms: anything not marked as horizontal bars is written as "col".
    WriteVal(element, KSTR("c:barDir"), element.m_bBar ? "bar" : "col", parent);
}

void WriteGroupingBar(DML_21_2_grouping_Bar& element, XMLTag& parent)
{
    // The first flag set wins, so an element with both m_bClustered and m_bStacked goes out as
    // "clustered"; with none set it is "standard".
    const char* value = element.m_bClustered ? "clustered"
        : element.m_bPercentStacked          ? "percentStacked"
        : element.m_bStacked                 ? "stacked"
                                             : "standard";
    WriteVal(element, KSTR("c:grouping"), value, parent);
}

// ---- series ----

// idx, order, tx, then categories and values (the schema's places of the
// shape properties, points, labels, trendlines and error bars lie between
// them; none of those writes).
void WriteBarSeries(DML_21_2_ser_Bar& series, XMLTag& parent)
{
    XMLTag* tag = series.CreateChartTag(parent, KSTR("c:ser"));
    Write(series.m_pIdx, *tag);
    Write(series.m_pOrder, *tag);
    Write(series.m_pTx_Series, *tag);
    Write(series.m_pCat, *tag);
    Write(series.m_pVal_Values, *tag);
}

void WriteIdx(DML_21_2_idx& element, XMLTag& parent)
{
    WriteUnsigned(element, KSTR("c:idx"), element.m_uiIndex, parent);
}

void WriteOrder(DML_21_2_order& element, XMLTag& parent)
{
    WriteUnsigned(element, KSTR("c:order"), element.m_uiOrder, parent);
}

// A name by reference, or as text; neither leaves the name out.
void WriteSeriesText(DML_21_2_tx_Series& tx, XMLTag& parent)
{
    // This test must cover exactly the branches below: past it, a null m_pStrRef means that
    // m_pV_Numeric and its text are both there. Returning before the tag is made avoids an empty
    // c:tx.
    if (!tx.m_pStrRef && !(tx.m_pV_Numeric && tx.m_pV_Numeric->m_psV))
        return;
    XMLTag* tag = tx.CreateChartTag(parent, KSTR("c:tx"));
    if (tx.m_pStrRef)
        tx.m_pStrRef->CreateXMLTag(*tag);
    else
        tx.m_pV_Numeric->CreateXMLTag(*tag);
}

// ---- data sources, references, caches, points ----

void WriteCat(DML_21_2_cat& cat, XMLTag& parent)
{
    // Tested before the tag is made, so no empty c:cat can result. When both references are
    // present, the string one is written and the numeric one is dropped.
    if (!cat.m_pStrRef && !cat.m_pNumRef)
        return;
    XMLTag* tag = cat.CreateChartTag(parent, KSTR("c:cat"));
    if (cat.m_pStrRef)
        cat.m_pStrRef->CreateXMLTag(*tag);
    else
        cat.m_pNumRef->CreateXMLTag(*tag);
}

void WriteValues(DML_21_2_val_Values& val, XMLTag& parent)
{
    // Values have a single written form, the numeric reference; without it the whole c:val is left
    // out.
    if (!val.m_pNumRef)
        return;
    XMLTag* tag = val.CreateChartTag(parent, KSTR("c:val"));
    val.m_pNumRef->CreateXMLTag(*tag);
}

void WriteStrRef(DML_21_2_strRef& reference, XMLTag& parent)
{
    // The formula comes before its cache, in the schema's order; the numeric reference follows the
    // same pattern.
    XMLTag* tag = reference.CreateChartTag(parent, KSTR("c:strRef"));
    Write(reference.m_pF, *tag);
    Write(reference.m_pStrCache, *tag);
}

void WriteNumRef(DML_21_2_numRef& reference, XMLTag& parent)
{
    XMLTag* tag = reference.CreateChartTag(parent, KSTR("c:numRef"));
    Write(reference.m_pF, *tag);
    Write(reference.m_pNumCache, *tag);
}

void WriteF(DML_21_2_f& formula, XMLTag& parent)
{
    // Unlike the value and format code writers, this one has no null test, so a formula without
    // text still gives an empty c:f.
    WriteText(formula, KSTR("c:f"), formula.m_psCText.get(), parent);
}

void WriteStrCache(DML_21_2_strCache& cache, XMLTag& parent)
{
    XMLTag* tag = cache.CreateChartTag(parent, KSTR("c:strCache"));
    // The count precedes the points, and the points go out in vector order, each carrying its own
    // index.
    Write(cache.m_pPtCount_, *tag);
    WriteAll(cache.m_pPts_, *tag);
}

void WriteNumCache(DML_21_2_numCache& cache, XMLTag& parent)
{
    XMLTag* tag = cache.CreateChartTag(parent, KSTR("c:numCache"));
    // The cache's format code comes first; a point may override it with a formatCode attribute of
    // its own.
    Write(cache.m_pFormatCode, *tag);
    Write(cache.m_pPtCount_, *tag);
    WriteAll(cache.m_pPts_, *tag);
}

void WriteFormatCode(DML_21_2_formatCode& element, XMLTag& parent)
{
    // Null leaves the element out, but an empty code passes the test and gives an empty element.
    if (element.m_psFormatCode)
        WriteText(element, KSTR("c:formatCode"), element.m_psFormatCode.get(), parent);
}

void WritePtCount(DML_21_2_ptCount& element, XMLTag& parent)
{
    // The stored count is written, not the number of points. With a count of 5 and two blank
    // points, ptCount says 5 while three c:pt follow, so whoever builds a cache must set the count
    // to include the blanks.
    WriteUnsigned(element, KSTR("c:ptCount"), element.m_uiPointCount, parent);
}

// A point without its value is a blank: left out, as the point count
// still counts it.
void WriteStringPoint(DML_21_2_pt_String& point, XMLTag& parent)
{
    if (!point.m_pV_Text || !point.m_pV_Text->m_psV)
        return;
    XMLTag* tag = point.CreateChartTag(parent, KSTR("c:pt"));
    // The index comes from the point, not from its place in the list: if point 1 of 0, 1, 2 is
    // blank, the written ones are still idx 0 and idx 2.
    OpenXMLHelper::SetAttributeValue(tag, KSTR("idx"), Decimal(point.m_uiIdx).get());
    point.m_pV_Text->CreateXMLTag(*tag);
}

void WriteNumericPoint(DML_21_2_pt_Numeric& point, XMLTag& parent)
{
    // The same blank rule as for string points; a number is held as text and goes out as it
    // stands.
    if (!point.m_pV_Numeric || !point.m_pV_Numeric->m_psV)
        return;
    XMLTag* tag = point.CreateChartTag(parent, KSTR("c:pt"));
    OpenXMLHelper::SetAttributeValue(tag, KSTR("idx"), Decimal(point.m_uiIdx).get());
    // Written only for a point with a format of its own.
    if (point.m_psFormatCode)
        OpenXMLHelper::SetAttributeValue(tag, KSTR("formatCode"), point.m_psFormatCode.get());
    point.m_pV_Numeric->CreateXMLTag(*tag);
}

void WriteTextValue(DML_21_2_v_Text& value, XMLTag& parent)
{
    // A null value writes nothing, while an empty string still gives an empty c:v.
    if (value.m_psV)
        WriteText(value, KSTR("c:v"), value.m_psV.get(), parent);
}

void WriteNumericValue(DML_21_2_v_Numeric& value, XMLTag& parent)
{
    if (value.m_psV)
        WriteText(value, KSTR("c:v"), value.m_psV.get(), parent);
}

// ---- axes ----

// The children every axis kind starts with, in the schema's order.
template <typename Axis> XMLTag* WriteSharedAxis(Axis& axis, XMLTag& parent, const String* name)
{
    // The tag is returned so that each axis kind can append its own children after the shared
    // ones. Anything added here appears in both axis kinds and has to fit the schema's order for
    // each.
    XMLTag* tag = axis.CreateChartTag(parent, name);
    Write(axis.m_pAxId, *tag);
    Write(axis.m_pScaling, *tag);
    Write(axis.m_pAxPos, *tag);
    Write(axis.m_pMajorGridlines, *tag);
    Write(axis.m_pMinorGridlines, *tag);
    Write(axis.m_pNumFmt, *tag);
    Write(axis.m_pTickLblPos, *tag);
    Write(axis.m_pCrossAx, *tag);
    Write(axis.m_pCrosses, *tag);
    return tag;
}

void WriteCatAx(DML_21_2_catAx& axis, XMLTag& parent)
{
    XMLTag* tag = WriteSharedAxis(axis, parent, KSTR("c:catAx"));
    // These belong to category axes alone and must follow the shared children, so they come after
    // the call above.
    Write(axis.m_pAuto, *tag);
    Write(axis.m_pLblAlgn, *tag);
    Write(axis.m_pLblOffset, *tag);
}

void WriteValAx(DML_21_2_valAx& axis, XMLTag& parent)
{
    XMLTag* tag = WriteSharedAxis(axis, parent, KSTR("c:valAx"));
    // Only the value axis says whether it crosses between categories or on them.
    Write(axis.m_pCrossBetween, *tag);
}

void WriteScaling(DML_21_2_scaling& scaling, XMLTag& parent)
{
    XMLTag* tag = scaling.CreateChartTag(parent, KSTR("c:scaling"));
    // Orientation is the one part of the scaling written; other settings the object may hold do
    // not reach the part.
    Write(scaling.m_pOrientation, *tag);
}

void WriteMajorGridlines(DML_21_2_majorGridlines& element, XMLTag& parent)
{
    // The presence of the element is what turns the gridlines on, so an empty tag is enough and an
    // axis without them must leave the pointer null.
    element.CreateChartTag(parent, KSTR("c:majorGridlines"));
}

void WriteMinorGridlines(DML_21_2_minorGridlines& element, XMLTag& parent)
{
    element.CreateChartTag(parent, KSTR("c:minorGridlines"));
}

void WriteAxId(DML_21_2_axId& element, XMLTag& parent)
{
    // The id is held signed and printed signed, which agrees with the signed pattern the crossing
    // axis id is written in; the two texts must match for the axes to find each other.
    element.CreateValXMLTag(KSTR("c:axId"), Decimal(element.m_iAxId).get(), parent);
}

// The unsigned fields of the axis crossing and label offset go out as the
// signed pattern they were read from.
void WriteCrossAx(DML_21_2_crossAx& element, XMLTag& parent)
{
    // For example, a field holding 3000000000 goes out as -1294967296.
    element.CreateNumberValXMLTag(KSTR("c:crossAx"), static_cast<int32_t>(element.m_uiCrossAx), parent);
}

void WriteLblOffset(DML_21_2_lblOffset& element, XMLTag& parent)
{
    element.CreateNumberValXMLTag(KSTR("c:lblOffset"), static_cast<int32_t>(element.m_uiLblOffset), parent);
}

void WriteAuto(DML_21_2_auto& element, XMLTag& parent)
{
    // The value is written out even when false, because an element without "val" counts as true
    // when read.
    element.CreateBooleanValXMLTag(KSTR("c:auto"), element.m_bAuto, parent);
}

void WriteAxPos(DML_21_2_axPos& element, XMLTag& parent)
{
    // Tested in the order bottom, top, left; with none of them set the axis is written as right.
    const char* value = element.m_bBottom ? "b" : element.m_bTop ? "t" : element.m_bLeft ? "l" : "r";
    WriteVal(element, KSTR("c:axPos"), value, parent);
}

void WriteCrosses(DML_21_2_crosses& element, XMLTag& parent)
{
    // max is tested before min, and neither flag means autoZero.
    WriteVal(element, KSTR("c:crosses"), element.m_bMax ? "max" : element.m_bMin ? "min" : "autoZero", parent);
}

void WriteCrossBetween(DML_21_2_crossBetween& element, XMLTag& parent)
{
    WriteVal(element, KSTR("c:crossBetween"), element.m_bBetween ? "between" : "midCat", parent);
}

void WriteLblAlgn(DML_21_2_lblAlgn& element, XMLTag& parent)
{
    // Centre is what remains when neither side flag is set.
    WriteVal(element, KSTR("c:lblAlgn"), element.m_bL ? "l" : element.m_bR ? "r" : "ctr", parent);
}

void WriteTickLblPos(DML_21_2_tickLblPos& element, XMLTag& parent)
{
    // With no flag set the labels are written as "none", so a new element that should show labels
    // needs one of the three flags.
    const char* value = element.m_bHigh ? "high" : element.m_bLow ? "low" : element.m_bNextTo ? "nextTo" : "none";
    WriteVal(element, KSTR("c:tickLblPos"), value, parent);
}

void WriteOrientation(DML_21_2_orientation& element, XMLTag& parent)
{
    // Without the flag the axis runs from minimum to maximum.
    WriteVal(element, KSTR("c:orientation"), element.m_bMaxMin ? "maxMin" : "minMax", parent);
}

// The format code is required: a format without one is left out.
void WriteNumFmt(DML_21_2_numFmt& element, XMLTag& parent)
{
    if (!element.m_psFormatCode)
        return;
    XMLTag* tag = element.CreateChartTag(parent, KSTR("c:numFmt"));
    OpenXMLHelper::SetAttributeValue(tag, KSTR("formatCode"), element.m_psFormatCode.get());
    // Written in both cases, so a reader need not rely on a default.
    OpenXMLHelper::SetAttributeValue(tag, KSTR("sourceLinked"), element.m_bSourceLinked ? KSTR("1") : KSTR("0"));
}

// ---- legend ----

void WriteLegend(DML_21_2_legend& legend, XMLTag& parent)
{
    XMLTag* tag = legend.CreateChartTag(parent, KSTR("c:legend"));
    // The position comes before the layout in the schema's order.
    Write(legend.m_pLegendPos, *tag);
    Write(legend.m_pLayout, *tag);
}

void WriteLegendPos(DML_21_2_legendPos& element, XMLTag& parent)
{
    // Every side has its own test here, unlike the axis position, since the fallback is the top
    // right corner rather than the right side.
    const char* value = element.m_bBottom ? "b"
        : element.m_bTop                  ? "t"
        : element.m_bLeft                 ? "l"
        : element.m_bRight                ? "r"
                                          : "tr";
    WriteVal(element, KSTR("c:legendPos"), value, parent);
}

// ---- chart-space settings ----

void WriteDate1904(DML_21_2_date1904& element, XMLTag& parent)
{
    element.CreateBooleanValXMLTag(KSTR("c:date1904"), element.m_bDate1904, parent);
}

void WriteLang(DML_21_2_lang& element, XMLTag& parent)
{
    if (element.m_psLang)
        element.CreateValXMLTag(KSTR("c:lang"), element.m_psLang.get(), parent);
}

void WriteStyle(DML_21_2_style& element, XMLTag& parent)
{
    // The cast only suits the signed number maker; small style numbers pass unchanged.
    element.CreateNumberValXMLTag(KSTR("c:style"), static_cast<int32_t>(element.m_uiStyle), parent);
}

// The relationship is required: without an id the element is left out;
// the auto-update flag has no writer.
void WriteExternalData(DML_21_2_externalData& element, XMLTag& parent)
{
    if (!element.m_psId)
        return;
    // Only the id is written; the relationship it names has to exist in the package under the same
    // id. The r: prefix is the one CreateXMLDocument declares on the root.
    XMLTag* tag = element.CreateChartTag(parent, KSTR("c:externalData"));
    OpenXMLHelper::SetAttributeValue(tag, KSTR("r:id"), element.m_psId.get());
}

void WriteDispBlanksAs(DML_21_2_dispBlanksAs& element, XMLTag& parent)
{
    // With neither flag set, blank cells are written to be plotted as zero.
    WriteVal(element, KSTR("c:dispBlanksAs"), element.m_bGap ? "gap" : element.m_bSpan ? "span" : "zero", parent);
}

void WritePlotVisOnly(DML_21_2_plotVisOnly& element, XMLTag& parent)
{
    element.CreateBooleanValXMLTag(KSTR("c:plotVisOnly"), element.m_bPlotVisOnly, parent);
}

// Naming T once gives both the key and the cast inside Thunk, so an entry cannot pair a writer
// with another class's descriptor.
template <typename T, void (*Body)(T&, XMLTag&)> std::pair<const DML_21_2_Class*, Writer> Entry()
{
    return { &T::ChartClassOf(), &Thunk<T, Body> };
}

// The classes that write, by their descriptors.
const std::unordered_map<const DML_21_2_Class*, Writer>& Writers()
{
    // Built on the first call and then shared. The keys are descriptor addresses, so ChartClassOf
    // has to return the same object that ChartClass gives for an instance. A new writer needs an
    // entry here; without one its elements are left out with no error.
    static const std::unordered_map<const DML_21_2_Class*, Writer> s_writers = {
        Entry<DML_21_2_chart_, WriteChart>(),
        Entry<DML_21_2_plotArea, WritePlotArea>(),
        Entry<DML_21_2_layout, WriteLayout>(),
        Entry<DML_21_2_barChart, WriteBarChart>(),
        Entry<DML_21_2_barDir, WriteBarDir>(),
        Entry<DML_21_2_grouping_Bar, WriteGroupingBar>(),
        Entry<DML_21_2_ser_Bar, WriteBarSeries>(),
        Entry<DML_21_2_idx, WriteIdx>(),
        Entry<DML_21_2_order, WriteOrder>(),
        Entry<DML_21_2_tx_Series, WriteSeriesText>(),
        Entry<DML_21_2_cat, WriteCat>(),
        Entry<DML_21_2_val_Values, WriteValues>(),
        Entry<DML_21_2_strRef, WriteStrRef>(),
        Entry<DML_21_2_numRef, WriteNumRef>(),
        Entry<DML_21_2_f, WriteF>(),
        Entry<DML_21_2_strCache, WriteStrCache>(),
        Entry<DML_21_2_numCache, WriteNumCache>(),
        Entry<DML_21_2_formatCode, WriteFormatCode>(),
        Entry<DML_21_2_ptCount, WritePtCount>(),
        Entry<DML_21_2_pt_String, WriteStringPoint>(),
        Entry<DML_21_2_pt_Numeric, WriteNumericPoint>(),
        Entry<DML_21_2_v_Text, WriteTextValue>(),
        Entry<DML_21_2_v_Numeric, WriteNumericValue>(),
        Entry<DML_21_2_catAx, WriteCatAx>(),
        Entry<DML_21_2_valAx, WriteValAx>(),
        Entry<DML_21_2_scaling, WriteScaling>(),
        Entry<DML_21_2_majorGridlines, WriteMajorGridlines>(),
        Entry<DML_21_2_minorGridlines, WriteMinorGridlines>(),
        Entry<DML_21_2_axId, WriteAxId>(),
        Entry<DML_21_2_crossAx, WriteCrossAx>(),
        Entry<DML_21_2_lblOffset, WriteLblOffset>(),
        Entry<DML_21_2_auto, WriteAuto>(),
        Entry<DML_21_2_axPos, WriteAxPos>(),
        Entry<DML_21_2_crosses, WriteCrosses>(),
        Entry<DML_21_2_crossBetween, WriteCrossBetween>(),
        Entry<DML_21_2_lblAlgn, WriteLblAlgn>(),
        Entry<DML_21_2_tickLblPos, WriteTickLblPos>(),
        Entry<DML_21_2_orientation, WriteOrientation>(),
        Entry<DML_21_2_numFmt, WriteNumFmt>(),
        Entry<DML_21_2_legend, WriteLegend>(),
        Entry<DML_21_2_legendPos, WriteLegendPos>(),
        Entry<DML_21_2_date1904, WriteDate1904>(),
        Entry<DML_21_2_lang, WriteLang>(),
        Entry<DML_21_2_style, WriteStyle>(),
        Entry<DML_21_2_externalData, WriteExternalData>(),
        Entry<DML_21_2_dispBlanksAs, WriteDispBlanksAs>(),
        Entry<DML_21_2_plotVisOnly, WritePlotVisOnly>(),
    };
    return s_writers;
}

} // namespace chartwrite

XMLTag* DML_21_2_Base::CreateChartTag(XMLTag& parent, const String* name)
{
    // The element now points at its newly written tag in place of any tag it had before, so
    // writing it a second time leaves it on the later one.
    m_pXMLTag = parent.CreateSubTagLiteral(name, false);
    return m_pXMLTag;
}

void DML_21_2_Base::CreateXMLTag(XMLTag& parent)
{
    const auto& writers = chartwrite::Writers();
    // The object's own descriptor selects the writer, so a list of mixed chart or axis kinds
    // resolves each one correctly. No entry means nothing is written, which is not an error.
    auto found = writers.find(&ChartClass());
    if (found != writers.end())
        found->second(*this, parent);
}

Ref<XMLDocument> DML_21_2_chartSpace::CreateXMLDocument()
{
    Ref<XMLDocument> document = XMLDocument::Create();
    // The document already has a root tag; it is named here rather than created, which is why the
    // chart space does not go through the writer table.
    XMLTag* root = document->GetRootTag();
    m_pXMLTag = root;
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    root->SetName(KSTR("c:chartSpace"));
    // The writers use fixed prefixes in their literal names, so the root must declare them: c: for
    // every element, r: for the external data's id. They do not check for a declaration
    // themselves.
    OpenXMLHelper::SetAttributeValue(root, KSTR("xmlns:c"), String::Create(OpenXMLNamespaces::kChart).get());
    OpenXMLHelper::SetAttributeValue(root, KSTR("xmlns:a"), String::Create(OpenXMLNamespaces::kDrawingML).get());
    OpenXMLHelper::SetAttributeValue(root, KSTR("xmlns:r"), String::Create(OpenXMLNamespaces::kRelationships).get());
    // The schema's order again, with absent settings left out; external data has to come after the
    // chart.
    chartwrite::Write(m_pDate1904, *root);
    chartwrite::Write(m_pLang, *root);
    chartwrite::Write(m_pStyle, *root);
    chartwrite::Write(m_pChart_, *root);
    chartwrite::Write(m_pExternalData, *root);
    return document;
}

} // namespace kelmo
