/*
 * Builds chart objects from chart element names, copies their state and streams their data. The
 * factory picks a class and sets the flags its element name implies; categories, series and
 * layouts are then made on first request. Length, write and read walk the same sequence of drawing
 * data, categories, series and three layouts, so a change to one must be made in all three. Each
 * kind's copy override runs its parent's first, then adds its own options if the target is of that
 * kind.
 */
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Charts/KelmoChartEntries.h"

#include <string_view>

namespace kelmo {

namespace {

// Takes the holder by reference so that a new layout stays in the caller's member. The returned
// pointer is borrowed from it.
KelmoChartLayout* GetOrCreateLayout(RefPtr<KelmoChartLayout>& layout)
{
    if (!layout)
        layout = KelmoChartLayout::Create();
    return layout.get();
}

bool WriteLayout(BaseBinaryOutputStream* stream, const KelmoChartLayout* layout, Object* context)
{
    // An absent layout is just the false flag, which the reader needs in order to know that no
    // layout data follows.
    if (!MobileHelper::WriteBool(stream, layout != nullptr))
        return false;
    return !layout || layout->Write(stream, context);
}

bool ReadLayout(BaseBinaryInputStream* stream, RefPtr<KelmoChartLayout>& layout, Object* context)
{
    bool present = false;
    if (!MobileHelper::ReadBool(stream, &present))
        return false;
    // Absence leaves the holder as it was, so a layout the chart already had survives the read.
    if (!present)
        return true;
    // Reading into a fresh object and moving it over only on success keeps a half-read layout out
    // of the chart.
    Ref<KelmoChartLayout> read = KelmoChartLayout::Create();
    if (!read->Read(stream, context))
        return false;
    layout = std::move(read);
    return true;
}

// Contents go into the target's own layout object, reusing one it already has, so the two charts
// don't share layouts. A null source drops the target's layout.
void CopyLayout(const RefPtr<KelmoChartLayout>& source, RefPtr<KelmoChartLayout>& target)
{
    if (source)
        source->Copy_(*GetOrCreateLayout(target));
    else
        target = nullptr;
}

// Null text matches no name, so the parsers below treat it like an unknown word.
bool Is(const String* text, std::u16string_view name)
{
    return text && text->Equals(name);
}

} // namespace

RefPtr<KelmoChartBase> KelmoChartBase::CreateForChartElement(const String* name, Object* parent)
{
    if (!name)
        return nullptr;
    std::u16string_view view = name->View();
    RefPtr<KelmoChartBase> chart;
    if (view == u"barChart" || view == u"bar3DChart")
        chart = KelmoBarChart::Create(parent);
    else if (view == u"pieChart" || view == u"pie3DChart" || view == u"doughnutChart") {
        // Held by its own type until the flag is set, because the base class has no doughnut
        // setter.
        Ref<KelmoPieChart> pie = KelmoPieChart::Create(parent);
        pie->SetDoughnut_(view == u"doughnutChart");
        chart = std::move(pie);
    } else if (view == u"ofPieChart")
        chart = KelmoOfPieChart::Create(parent);
    else if (view == u"lineChart" || view == u"line3DChart" || view == u"areaChart" || view == u"area3DChart") {
        Ref<KelmoLineChart> line = KelmoLineChart::Create(parent);
        // True for "areaChart" and "area3DChart", false for the two line names that share this
        // class.
        line->SetArea_(view.starts_with(u"area"));
        chart = std::move(line);
    } else if (view == u"scatterChart")
        chart = KelmoScatterChart::Create(parent);
    else if (view == u"surfaceChart" || view == u"surface3DChart")
        chart = KelmoSurfaceChart::Create(parent);
    else if (view == u"stockChart")
        chart = KelmoStockChart::Create(parent);
    else if (view == u"bubbleChart")
        chart = KelmoBubbleChart::Create(parent);
    else if (view == u"radarChart")
        chart = KelmoRadarChart::Create(parent);
    // Names outside the list leave the chart null. Otherwise the name itself decides: "bar3DChart"
    // gives true, "barChart" false.
    if (chart)
        chart->Set3D_(view.find(u"3D") != std::u16string_view::npos);
    return chart;
}

// Asking for index 5 of an empty list grows it to six slots and fills only the last; slots 0 to 4
// stay null but count as entries.
KelmoDataSeries* KelmoChartBase::GetOrCreateDataSeries(uint32_t index)
{
    return ChartEntries::GetOrCreateEntry(m_pSeries, index);
}

KelmoDataCategory* KelmoChartBase::GetOrCreateDataCategory(uint32_t index)
{
    return ChartEntries::GetOrCreateEntry(m_pCategories, index);
}

KelmoChartLayout* KelmoChartBase::GetOrCreateTitleArea()
{
    return GetOrCreateLayout(m_pTitleArea);
}
KelmoChartLayout* KelmoChartBase::GetOrCreatePlotArea()
{
    return GetOrCreateLayout(m_pPlotArea);
}
KelmoChartLayout* KelmoChartBase::GetOrCreateLegendArea()
{
    return GetOrCreateLayout(m_pLegendArea);
}

// Chart state such as title, flags and layouts is not carried here, unlike in Copy_. The pie kinds
// extend this with their options.
void KelmoChartBase::Copy(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy(dst);
}

KelmoChartBase::KelmoChartBase(Object* parent) : KelmoGraphicObjectBase(parent) { }

// Defined here because releasing the chart tree and theme document needs their full types, which
// the header only declares.
KelmoChartBase::~KelmoChartBase() = default;

DML_21_2_chartSpace* KelmoChartBase::GetChartSpace() const
{
    return m_pChartSpace.get();
}

// Resolved fills and gradients are keyed by tag address, which means nothing in another tree. Set
// the tree before storing them, since a different tree empties both maps; setting the same one
// keeps them.
void KelmoChartBase::SetChartSpace_(DML_21_2_chartSpace* chartSpace)
{
    // The fills were resolved for the tags of the tree they came with.
    if (chartSpace != m_pChartSpace.get()) {
        m_resolvedFills.clear();
        m_resolvedGradients.clear();
    }
    m_pChartSpace = chartSpace;
}

XMLDocument* KelmoChartBase::GetThemeOverrideXMLDocument() const
{
    return m_themeOverrideXMLDocument.get();
}

void KelmoChartBase::SetThemeOverrideXMLDocument_(XMLDocument* document)
{
    m_themeOverrideXMLDocument = document;
}

void KelmoChartBase::Copy_(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy_(dst);
    // A target that is not a chart, or is this chart itself, gets no further than the drawing
    // object's copy.
    auto* target = DynamicCast<KelmoChartBase>(&dst);
    if (!target || target == this)
        return;
    // The title is duplicated, while the tree and theme document are shared. Sharing the tree
    // keeps the tag addresses in the copied maps valid. Categories, series, part name and embedded
    // workbook are not touched here.
    target->m_psTitle = m_psTitle ? RefPtr<String>(m_psTitle->Copy()) : nullptr;
    target->m_b3D = m_b3D;
    target->m_bStacked = m_bStacked;
    target->m_b100Percent = m_b100Percent;
    target->m_bShowLegend = m_bShowLegend;
    target->m_uiStyle = m_uiStyle;
    target->m_pChartSpace = m_pChartSpace;
    target->m_themeOverrideXMLDocument = m_themeOverrideXMLDocument;
    target->m_resolvedFills = m_resolvedFills;
    target->m_resolvedGradients = m_resolvedGradients;
    CopyLayout(m_pTitleArea, target->m_pTitleArea);
    CopyLayout(m_pPlotArea, target->m_pPlotArea);
    CopyLayout(m_pLegendArea, target->m_pLegendArea);
}

// Must equal what Write produces. With no entries and no layouts it adds 7 bytes to the drawing
// object's length: two 2-byte counts and three presence bytes.
uint32_t KelmoChartBase::GetLength() const
{
    uint32_t length = KelmoGraphicObjectBase::GetLength() + ChartEntries::EntriesLength(m_pCategories)
        + ChartEntries::EntriesLength(m_pSeries);
    for (const KelmoChartLayout* layout : { m_pTitleArea.get(), m_pPlotArea.get(), m_pLegendArea.get() })
        length += 1 + (layout ? layout->GetLength() : 0);
    return length;
}

// Stops at the first failure, leaving the bytes already written in the stream.
bool KelmoChartBase::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    return KelmoGraphicObjectBase::Write(stream, context) && ChartEntries::WriteEntries(stream, m_pCategories)
        && ChartEntries::WriteEntries(stream, m_pSeries) && WriteLayout(stream, m_pTitleArea.get(), context)
        && WriteLayout(stream, m_pPlotArea.get(), context) && WriteLayout(stream, m_pLegendArea.get(), context);
}

// Entries are appended to the lists, so data already in the chart stays ahead of what is read. A
// failure part way keeps the parts read before it.
bool KelmoChartBase::Read(BaseBinaryInputStream* stream, Object* context)
{
    return KelmoGraphicObjectBase::Read(stream, context) && ChartEntries::ReadEntries(stream, m_pCategories)
        && ChartEntries::ReadEntries(stream, m_pSeries) && ReadLayout(stream, m_pTitleArea, context)
        && ReadLayout(stream, m_pPlotArea, context) && ReadLayout(stream, m_pLegendArea, context);
}

int KelmoBarChart::BarTypeFromString(const String* text)
{
    if (Is(text, u"box"))
        return kBarBox;
    if (Is(text, u"cylinder"))
        return kBarCylinder;
    if (Is(text, u"cone") || Is(text, u"coneToMax"))
        return kBarCone;
    // Null text also ends here and gives 3, although a new bar chart starts as box, 0.
    return kBarPyramid;
}

void KelmoBarChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoBarChart>(&dst)) {
        target->m_bVertical = m_bVertical;
        target->m_bClustered = m_bClustered;
        target->m_bGroupBySeries = m_bGroupBySeries;
        target->m_eBarType = m_eBarType;
    }
}

// Shared by both copy methods, so pie options travel with either one.
void KelmoPieChart::CopyPie(KelmoPieChart& target) const
{
    target.m_bExploded = m_bExploded;
    target.m_bDoughnut = m_bDoughnut;
    target.m_doughnutHole = m_doughnutHole;
}

void KelmoPieChart::Copy(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy(dst);
    if (auto* target = DynamicCast<KelmoPieChart>(&dst))
        CopyPie(*target);
}

void KelmoPieChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoPieChart>(&dst))
        CopyPie(*target);
}

int KelmoOfPieChart::SplitTypeFromString(const String* text)
{
    // The order must match the split enum, as the position found is the result: "percent" is at 2,
    // which is kSplitPercent.
    static constexpr std::u16string_view kNames[] = { u"auto", u"cust", u"percent", u"pos", u"val" };
    for (int i = 0; i < int(std::size(kNames)); ++i) {
        if (Is(text, kNames[i]))
            return i;
    }
    return -1;
}

void KelmoOfPieChart::CopyOfPie(KelmoOfPieChart& target) const
{
    target.m_bCalloutIsBar = m_bCalloutIsBar;
    target.SetExploded_(GetExploded());
    target.m_eSplitType = m_eSplitType;
    target.m_dSplitPosition = m_dSplitPosition;
    target.m_dSecondPlotSize = m_dSecondPlotSize;
    target.m_dGapWidth = m_dGapWidth;
}

void KelmoOfPieChart::Copy(KelmoObjectBase& dst) const
{
    KelmoPieChart::Copy(dst);
    if (auto* target = DynamicCast<KelmoOfPieChart>(&dst))
        CopyOfPie(*target);
}

// A plain pie target still receives the pie options from the parent call, but none of the split
// settings.
void KelmoOfPieChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoPieChart::Copy_(dst);
    if (auto* target = DynamicCast<KelmoOfPieChart>(&dst))
        CopyOfPie(*target);
}

void KelmoLineChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoLineChart>(&dst)) {
        target->m_bMarked = m_bMarked;
        target->m_bArea = m_bArea;
        target->m_bSmoothLine = m_bSmoothLine;
    }
}

// Each flag is assigned afresh, so nothing remains from an earlier style. "smoothMarker" sets all
// three, "lineMarker" sets line and marked, and "marker" sets marked alone.
void KelmoScatterChart::SetScatterStyleFromString_(const String* text)
{
    m_bLine = Is(text, u"line") || Is(text, u"lineMarker") || Is(text, u"smooth") || Is(text, u"smoothMarker");
    m_bMarked = Is(text, u"lineMarker") || Is(text, u"marker") || Is(text, u"smoothMarker");
    m_bSmoothLine = Is(text, u"smooth") || Is(text, u"smoothMarker");
}

void KelmoScatterChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoScatterChart>(&dst)) {
        target->m_bMarked = m_bMarked;
        target->m_bLine = m_bLine;
        target->m_bSmoothLine = m_bSmoothLine;
    }
}

void KelmoSurfaceChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoSurfaceChart>(&dst))
        target->m_bWireframe = m_bWireframe;
}

// At most one flag ends up true, as one text cannot equal both words.
void KelmoRadarChart::SetRadarStyleFromString_(const String* text)
{
    m_bFilled = Is(text, u"filled");
    m_bMarked = Is(text, u"marker");
}

// A target of another chart kind keeps its own options and takes only the common chart state.
void KelmoRadarChart::Copy_(KelmoObjectBase& dst) const
{
    KelmoChartBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoRadarChart>(&dst)) {
        target->m_bFilled = m_bFilled;
        target->m_bMarked = m_bMarked;
    }
}

} // namespace kelmo
