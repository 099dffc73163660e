#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <iterator>

namespace kelmo {

// ---- DML_21_2_chartSpace

DML_21_2_chartSpace::~DML_21_2_chartSpace() = default;

Ref<OpenXMLBase> DML_21_2_chartSpace::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_chartSpace(element));
}

Ref<DML_21_2_chartSpace> DML_21_2_chartSpace::ParseChartSpace(XMLTag* element, Object* context)
{
    Ref<DML_21_2_chartSpace> object = adoptRef(new DML_21_2_chartSpace(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

RefPtr<DML_21_2_chartSpace> DML_21_2_chartSpace::ParseChartSpace(XMLDocument* document, Object* context)
{
    if (!document)
        return nullptr;
    Ref<DML_21_2_chartSpace> object = adoptRef(new DML_21_2_chartSpace(document->GetRootTag()));
    object->m_pXMLDocument = document;
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_chartSpaceChildren[] = {
    { u"chart", false, &DML_21_2_chart_::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pChart_ = adoptRef(static_cast<DML_21_2_chart_*>(v.leakRef()));
        } },
    { u"clrMapOvr", false, &DML_21_2_clrMapOvr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pClrMapOvr = adoptRef(static_cast<DML_21_2_clrMapOvr*>(v.leakRef()));
        } },
    { u"date1904", false, &DML_21_2_date1904::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pDate1904 = adoptRef(static_cast<DML_21_2_date1904*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"externalData", false, &DML_21_2_externalData::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pExternalData
                = adoptRef(static_cast<DML_21_2_externalData*>(v.leakRef()));
        } },
    { u"lang", false, &DML_21_2_lang::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pLang = adoptRef(static_cast<DML_21_2_lang*>(v.leakRef()));
        } },
    { u"pivotSource", false, &DML_21_2_pivotSource::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pPivotSource
                = adoptRef(static_cast<DML_21_2_pivotSource*>(v.leakRef()));
        } },
    { u"printSettings", false, &DML_21_2_printSettings::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pPrintSettings
                = adoptRef(static_cast<DML_21_2_printSettings*>(v.leakRef()));
        } },
    { u"protection", false, &DML_21_2_protection::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pProtection
                = adoptRef(static_cast<DML_21_2_protection*>(v.leakRef()));
        } },
    { u"roundedCorners", false, &DML_21_2_roundedCorners::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pRoundedCorners
                = adoptRef(static_cast<DML_21_2_roundedCorners*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"style", false, &DML_21_2_style::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pStyle = adoptRef(static_cast<DML_21_2_style*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
    { u"userShapes", false, &DML_21_2_userShapes_Ref::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chartSpace&>(o).m_pUserShapes_Ref
                = adoptRef(static_cast<DML_21_2_userShapes_Ref*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_chartSpace(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_chartSpace&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pChart_.get());
    line.Child(o.m_pClrMapOvr.get());
    line.Child(o.m_pDate1904.get());
    line.Child(o.m_pExternalData.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLang.get());
    line.Child(o.m_pPivotSource.get());
    line.Child(o.m_pPrintSettings.get());
    line.Child(o.m_pProtection.get());
    line.Child(o.m_pRoundedCorners.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pStyle.get());
    line.Child(o.m_pTxPr.get());
    line.Child(o.m_pUserShapes_Ref.get());
}

const DML_21_2_Class& DML_21_2_chartSpace::ChartClassOf()
{
    static const DML_21_2_Class kClass { "chartSpace", DML_21_2_Pattern::kWalk, kDML_21_2_chartSpaceChildren,
        std::size(kDML_21_2_chartSpaceChildren), nullptr, &DumpDML_21_2_chartSpace };
    return kClass;
}

const DML_21_2_Class& DML_21_2_chartSpace::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_chart_

DML_21_2_chart_::~DML_21_2_chart_() = default;

Ref<OpenXMLBase> DML_21_2_chart_::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_chart_(element));
}

Ref<DML_21_2_chart_> DML_21_2_chart_::ParseChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_chart_> object = adoptRef(new DML_21_2_chart_(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_chart_Children[] = {
    { u"autoTitleDeleted", false, &DML_21_2_autoTitleDeleted::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pAutoTitleDeleted
                = adoptRef(static_cast<DML_21_2_autoTitleDeleted*>(v.leakRef()));
        } },
    { u"backWall", false, &DML_21_2_backWall::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pBackWall = adoptRef(static_cast<DML_21_2_backWall*>(v.leakRef()));
        } },
    { u"dispBlanksAs", false, &DML_21_2_dispBlanksAs::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pDispBlanksAs
                = adoptRef(static_cast<DML_21_2_dispBlanksAs*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"floor", false, &DML_21_2_floor::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pFloor = adoptRef(static_cast<DML_21_2_floor*>(v.leakRef()));
        } },
    { u"legend", false, &DML_21_2_legend::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pLegend = adoptRef(static_cast<DML_21_2_legend*>(v.leakRef()));
        } },
    { u"pivotFmts", false, &DML_21_2_pivotFmts::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pPivotFmts = adoptRef(static_cast<DML_21_2_pivotFmts*>(v.leakRef()));
        } },
    { u"plotArea", false, &DML_21_2_plotArea::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pPlotArea = adoptRef(static_cast<DML_21_2_plotArea*>(v.leakRef()));
        } },
    { u"plotVisOnly", false, &DML_21_2_plotVisOnly::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pPlotVisOnly = adoptRef(static_cast<DML_21_2_plotVisOnly*>(v.leakRef()));
        } },
    { u"showDLblsOverMax", false, &DML_21_2_showDLblsOverMax::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pShowDLblsOverMax
                = adoptRef(static_cast<DML_21_2_showDLblsOverMax*>(v.leakRef()));
        } },
    { u"sideWall", false, &DML_21_2_sideWall::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pSideWall = adoptRef(static_cast<DML_21_2_sideWall*>(v.leakRef()));
        } },
    { u"title", false, &DML_21_2_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pTitle = adoptRef(static_cast<DML_21_2_title*>(v.leakRef()));
        } },
    { u"view3D", false, &DML_21_2_view3D::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_chart_&>(o).m_pView3D = adoptRef(static_cast<DML_21_2_view3D*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_chart_(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_chart_&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pAutoTitleDeleted.get());
    line.Child(o.m_pBackWall.get());
    line.Child(o.m_pDispBlanksAs.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pFloor.get());
    line.Child(o.m_pLegend.get());
    line.Child(o.m_pPivotFmts.get());
    line.Child(o.m_pPlotArea.get());
    line.Child(o.m_pPlotVisOnly.get());
    line.Child(o.m_pShowDLblsOverMax.get());
    line.Child(o.m_pSideWall.get());
    line.Child(o.m_pTitle.get());
    line.Child(o.m_pView3D.get());
}

const DML_21_2_Class& DML_21_2_chart_::ChartClassOf()
{
    static const DML_21_2_Class kClass { "chart", DML_21_2_Pattern::kWalk, kDML_21_2_chart_Children,
        std::size(kDML_21_2_chart_Children), nullptr, &DumpDML_21_2_chart_ };
    return kClass;
}

const DML_21_2_Class& DML_21_2_chart_::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_plotArea

DML_21_2_plotArea::~DML_21_2_plotArea() = default;

Ref<OpenXMLBase> DML_21_2_plotArea::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_plotArea(element));
}

Ref<DML_21_2_plotArea> DML_21_2_plotArea::ParsePlotArea(XMLTag* element, Object* context)
{
    Ref<DML_21_2_plotArea> object = adoptRef(new DML_21_2_plotArea(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_plotAreaChildren[] = {
    { u"area3DChart", false, &DML_21_2_area3DChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_area3DChart*>(v.leakRef()))));
        } },
    { u"areaChart", false, &DML_21_2_areaChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_areaChart*>(v.leakRef()))));
        } },
    { u"bar3DChart", false, &DML_21_2_bar3DChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_bar3DChart*>(v.leakRef()))));
        } },
    { u"barChart", false, &DML_21_2_barChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_barChart*>(v.leakRef()))));
        } },
    { u"bubbleChart", false, &DML_21_2_bubbleChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_bubbleChart*>(v.leakRef()))));
        } },
    { u"catAx", false, &DML_21_2_catAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pAxes.push_back(
                adoptRef(static_cast<DML_21_2_Base*>(static_cast<DML_21_2_catAx*>(v.leakRef()))));
        } },
    { u"dTable", false, &DML_21_2_dTable::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pDTable = adoptRef(static_cast<DML_21_2_dTable*>(v.leakRef()));
        } },
    { u"dateAx", false, &DML_21_2_dateAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pAxes.push_back(
                adoptRef(static_cast<DML_21_2_Base*>(static_cast<DML_21_2_dateAx*>(v.leakRef()))));
        } },
    { u"doughnutChart", false, &DML_21_2_doughnutChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_doughnutChart*>(v.leakRef()))));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"layout", false, &DML_21_2_layout::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pLayout = adoptRef(static_cast<DML_21_2_layout*>(v.leakRef()));
        } },
    { u"line3DChart", false, &DML_21_2_line3DChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_line3DChart*>(v.leakRef()))));
        } },
    { u"lineChart", false, &DML_21_2_lineChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_lineChart*>(v.leakRef()))));
        } },
    { u"ofPieChart", false, &DML_21_2_ofPieChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_ofPieChart*>(v.leakRef()))));
        } },
    { u"pie3DChart", false, &DML_21_2_pie3DChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_pie3DChart*>(v.leakRef()))));
        } },
    { u"pieChart", false, &DML_21_2_pieChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_pieChart*>(v.leakRef()))));
        } },
    { u"radarChart", false, &DML_21_2_radarChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_radarChart*>(v.leakRef()))));
        } },
    { u"scatterChart", false, &DML_21_2_scatterChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_scatterChart*>(v.leakRef()))));
        } },
    { u"serAx", false, &DML_21_2_serAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pAxes.push_back(
                adoptRef(static_cast<DML_21_2_Base*>(static_cast<DML_21_2_serAx*>(v.leakRef()))));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"stockChart", false, &DML_21_2_stockChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_stockChart*>(v.leakRef()))));
        } },
    { u"surface3DChart", false, &DML_21_2_surface3DChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_surface3DChart*>(v.leakRef()))));
        } },
    { u"surfaceChart", false, &DML_21_2_surfaceChart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pCharts.push_back(
                adoptRef(static_cast<DML_21_2_chart_Base*>(static_cast<DML_21_2_surfaceChart*>(v.leakRef()))));
        } },
    { u"valAx", false, &DML_21_2_valAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plotArea&>(o).m_pAxes.push_back(
                adoptRef(static_cast<DML_21_2_Base*>(static_cast<DML_21_2_valAx*>(v.leakRef()))));
        } },
};

static void DumpDML_21_2_plotArea(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_plotArea&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pCharts)
        line.Child(item.get());
    line.Child(o.m_pDTable.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLayout.get());
    line.Child(o.m_pSpPr.get());
    for (const auto& item : o.m_pAxes)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_plotArea::ChartClassOf()
{
    static const DML_21_2_Class kClass { "plotArea", DML_21_2_Pattern::kWalk, kDML_21_2_plotAreaChildren,
        std::size(kDML_21_2_plotAreaChildren), nullptr, &DumpDML_21_2_plotArea };
    return kClass;
}

const DML_21_2_Class& DML_21_2_plotArea::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_chart_Base

DML_21_2_chart_Base::~DML_21_2_chart_Base() = default;

// ---- DML_21_2_area_chart_Base

DML_21_2_area_chart_Base::~DML_21_2_area_chart_Base() = default;

// ---- DML_21_2_bar_chart_Base

DML_21_2_bar_chart_Base::~DML_21_2_bar_chart_Base() = default;

// ---- DML_21_2_line_chart_Base

DML_21_2_line_chart_Base::~DML_21_2_line_chart_Base() = default;

// ---- DML_21_2_surface_chart_Base

DML_21_2_surface_chart_Base::~DML_21_2_surface_chart_Base() = default;

// ---- DML_21_2_pie_chart_Base

DML_21_2_pie_chart_Base::~DML_21_2_pie_chart_Base() = default;

// ---- DML_21_2_scatter_chart_Base

DML_21_2_scatter_chart_Base::~DML_21_2_scatter_chart_Base() = default;

// ---- DML_21_2_bubble_chart_Base

DML_21_2_bubble_chart_Base::~DML_21_2_bubble_chart_Base() = default;

// ---- DML_21_2_areaChart

DML_21_2_areaChart::~DML_21_2_areaChart() = default;

Ref<OpenXMLBase> DML_21_2_areaChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_areaChart(element));
}

Ref<DML_21_2_areaChart> DML_21_2_areaChart::ParseAreaChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_areaChart> object = adoptRef(new DML_21_2_areaChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_areaChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dropLines", false, &DML_21_2_dropLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pDropLines__
                = adoptRef(static_cast<DML_21_2_dropLines*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"grouping", false, &DML_21_2_grouping_::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pGrouping__ = adoptRef(static_cast<DML_21_2_grouping_*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Area::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Area*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_areaChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_areaChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_areaChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pGrouping__.get());
}

const DML_21_2_Class& DML_21_2_areaChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "areaChart", DML_21_2_Pattern::kWalk, kDML_21_2_areaChartChildren,
        std::size(kDML_21_2_areaChartChildren), nullptr, &DumpDML_21_2_areaChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_areaChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_area3DChart

DML_21_2_area3DChart::~DML_21_2_area3DChart() = default;

Ref<OpenXMLBase> DML_21_2_area3DChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_area3DChart(element));
}

Ref<DML_21_2_area3DChart> DML_21_2_area3DChart::ParseArea3DChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_area3DChart> object = adoptRef(new DML_21_2_area3DChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_area3DChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dropLines", false, &DML_21_2_dropLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pDropLines__
                = adoptRef(static_cast<DML_21_2_dropLines*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"gapDepth", false, &DML_21_2_gapDepth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pGapDepth = adoptRef(static_cast<DML_21_2_gapDepth*>(v.leakRef()));
        } },
    { u"grouping", false, &DML_21_2_grouping_::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pGrouping__
                = adoptRef(static_cast<DML_21_2_grouping_*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Area::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Area*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_area3DChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_area3DChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_area3DChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pGrouping__.get());
    line.Child(o.m_pGapDepth.get());
}

const DML_21_2_Class& DML_21_2_area3DChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "area3DChart", DML_21_2_Pattern::kWalk, kDML_21_2_area3DChartChildren,
        std::size(kDML_21_2_area3DChartChildren), nullptr, &DumpDML_21_2_area3DChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_area3DChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_lineChart

DML_21_2_lineChart::~DML_21_2_lineChart() = default;

Ref<OpenXMLBase> DML_21_2_lineChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_lineChart(element));
}

Ref<DML_21_2_lineChart> DML_21_2_lineChart::ParseLineChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_lineChart> object = adoptRef(new DML_21_2_lineChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_lineChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dropLines", false, &DML_21_2_dropLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pDropLines__
                = adoptRef(static_cast<DML_21_2_dropLines*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"grouping", false, &DML_21_2_grouping_::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pGrouping_ = adoptRef(static_cast<DML_21_2_grouping_*>(v.leakRef()));
        } },
    { u"hiLowLines", false, &DML_21_2_hiLowLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pHiLowLines
                = adoptRef(static_cast<DML_21_2_hiLowLines*>(v.leakRef()));
        } },
    { u"marker", false, &DML_21_2_marker_Show::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pMarker_Show
                = adoptRef(static_cast<DML_21_2_marker_Show*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Line::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Line*>(v.leakRef()))));
        } },
    { u"smooth", false, &DML_21_2_smooth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pSmooth = adoptRef(static_cast<DML_21_2_smooth*>(v.leakRef()));
        } },
    { u"upDownBars", false, &DML_21_2_upDownBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pUpDownBars
                = adoptRef(static_cast<DML_21_2_upDownBars*>(v.leakRef()));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lineChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_lineChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_lineChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pGrouping_.get());
    line.Child(o.m_pHiLowLines.get());
    line.Child(o.m_pMarker_Show.get());
    line.Child(o.m_pSmooth.get());
    line.Child(o.m_pUpDownBars.get());
}

const DML_21_2_Class& DML_21_2_lineChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "lineChart", DML_21_2_Pattern::kWalk, kDML_21_2_lineChartChildren,
        std::size(kDML_21_2_lineChartChildren), nullptr, &DumpDML_21_2_lineChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_lineChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_line3DChart

DML_21_2_line3DChart::~DML_21_2_line3DChart() = default;

Ref<OpenXMLBase> DML_21_2_line3DChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_line3DChart(element));
}

Ref<DML_21_2_line3DChart> DML_21_2_line3DChart::ParseLine3DChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_line3DChart> object = adoptRef(new DML_21_2_line3DChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_line3DChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dropLines", false, &DML_21_2_dropLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pDropLines__
                = adoptRef(static_cast<DML_21_2_dropLines*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"gapDepth", false, &DML_21_2_gapDepth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pGapDepth_ = adoptRef(static_cast<DML_21_2_gapDepth*>(v.leakRef()));
        } },
    { u"grouping", false, &DML_21_2_grouping_::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pGrouping_
                = adoptRef(static_cast<DML_21_2_grouping_*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Line::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Line*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_line3DChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_line3DChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_line3DChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pGrouping_.get());
    line.Child(o.m_pGapDepth_.get());
}

const DML_21_2_Class& DML_21_2_line3DChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "line3DChart", DML_21_2_Pattern::kWalk, kDML_21_2_line3DChartChildren,
        std::size(kDML_21_2_line3DChartChildren), nullptr, &DumpDML_21_2_line3DChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_line3DChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_stockChart

DML_21_2_stockChart::~DML_21_2_stockChart() = default;

Ref<OpenXMLBase> DML_21_2_stockChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_stockChart(element));
}

Ref<DML_21_2_stockChart> DML_21_2_stockChart::ParseStockChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_stockChart> object = adoptRef(new DML_21_2_stockChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_stockChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dropLines", false, &DML_21_2_dropLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pDropLines__
                = adoptRef(static_cast<DML_21_2_dropLines*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"hiLowLines", false, &DML_21_2_hiLowLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pHiLowLines
                = adoptRef(static_cast<DML_21_2_hiLowLines*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Line::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Line*>(v.leakRef()))));
        } },
    { u"upDownBars", false, &DML_21_2_upDownBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_stockChart&>(o).m_pUpDownBars
                = adoptRef(static_cast<DML_21_2_upDownBars*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_stockChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_stockChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pHiLowLines.get());
    line.Child(o.m_pUpDownBars.get());
}

const DML_21_2_Class& DML_21_2_stockChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "stockChart", DML_21_2_Pattern::kWalk, kDML_21_2_stockChartChildren,
        std::size(kDML_21_2_stockChartChildren), nullptr, &DumpDML_21_2_stockChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_stockChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_radarChart

DML_21_2_radarChart::~DML_21_2_radarChart() = default;

Ref<OpenXMLBase> DML_21_2_radarChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_radarChart(element));
}

Ref<DML_21_2_radarChart> DML_21_2_radarChart::ParseRadarChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_radarChart> object = adoptRef(new DML_21_2_radarChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_radarChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_radarChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_radarChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_radarChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"radarStyle", false, &DML_21_2_radarStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_radarChart&>(o).m_pRadarStyle
                = adoptRef(static_cast<DML_21_2_radarStyle*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Radar::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_radarChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Radar*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_radarChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_radarChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_radarChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pRadarStyle.get());
}

const DML_21_2_Class& DML_21_2_radarChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "radarChart", DML_21_2_Pattern::kWalk, kDML_21_2_radarChartChildren,
        std::size(kDML_21_2_radarChartChildren), nullptr, &DumpDML_21_2_radarChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_radarChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_scatterChart

DML_21_2_scatterChart::~DML_21_2_scatterChart() = default;

Ref<OpenXMLBase> DML_21_2_scatterChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_scatterChart(element));
}

Ref<DML_21_2_scatterChart> DML_21_2_scatterChart::ParseScatterChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_scatterChart> object = adoptRef(new DML_21_2_scatterChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_scatterChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scatterChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scatterChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scatterChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"scatterStyle", false, &DML_21_2_scatterStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scatterChart&>(o).m_pScatterStyle
                = adoptRef(static_cast<DML_21_2_scatterStyle*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Scatter::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scatterChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Scatter*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scatterChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_scatterChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_scatterChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pScatterStyle.get());
}

const DML_21_2_Class& DML_21_2_scatterChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "scatterChart", DML_21_2_Pattern::kWalk, kDML_21_2_scatterChartChildren,
        std::size(kDML_21_2_scatterChartChildren), nullptr, &DumpDML_21_2_scatterChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_scatterChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pieChart

DML_21_2_pieChart::~DML_21_2_pieChart() = default;

Ref<OpenXMLBase> DML_21_2_pieChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pieChart(element));
}

Ref<DML_21_2_pieChart> DML_21_2_pieChart::ParsePieChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pieChart> object = adoptRef(new DML_21_2_pieChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_pieChartChildren[] = {
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pieChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pieChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"firstSliceAng", false, &DML_21_2_firstSliceAng::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pieChart&>(o).m_pFirstSliceAng
                = adoptRef(static_cast<DML_21_2_firstSliceAng*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Pie::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pieChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Pie*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pieChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_pieChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pieChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pFirstSliceAng.get());
}

const DML_21_2_Class& DML_21_2_pieChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pieChart", DML_21_2_Pattern::kWalk, kDML_21_2_pieChartChildren,
        std::size(kDML_21_2_pieChartChildren), nullptr, &DumpDML_21_2_pieChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pieChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pie3DChart

DML_21_2_pie3DChart::~DML_21_2_pie3DChart() = default;

Ref<OpenXMLBase> DML_21_2_pie3DChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pie3DChart(element));
}

Ref<DML_21_2_pie3DChart> DML_21_2_pie3DChart::ParsePie3DChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pie3DChart> object = adoptRef(new DML_21_2_pie3DChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_pie3DChartChildren[] = {
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pie3DChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pie3DChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Pie::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pie3DChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Pie*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pie3DChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_pie3DChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pie3DChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_pie3DChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pie3DChart", DML_21_2_Pattern::kWalk, kDML_21_2_pie3DChartChildren,
        std::size(kDML_21_2_pie3DChartChildren), nullptr, &DumpDML_21_2_pie3DChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pie3DChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_doughnutChart

DML_21_2_doughnutChart::~DML_21_2_doughnutChart() = default;

Ref<OpenXMLBase> DML_21_2_doughnutChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_doughnutChart(element));
}

Ref<DML_21_2_doughnutChart> DML_21_2_doughnutChart::ParseDoughnutChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_doughnutChart> object = adoptRef(new DML_21_2_doughnutChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_doughnutChartChildren[] = {
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_doughnutChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_doughnutChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"firstSliceAng", false, &DML_21_2_firstSliceAng::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_doughnutChart&>(o).m_pFirstSliceAng
                = adoptRef(static_cast<DML_21_2_firstSliceAng*>(v.leakRef()));
        } },
    { u"holeSize", false, &DML_21_2_holeSize::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_doughnutChart&>(o).m_pHoleSize
                = adoptRef(static_cast<DML_21_2_holeSize*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Pie::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_doughnutChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Pie*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_doughnutChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_doughnutChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_doughnutChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pHoleSize.get());
    line.Child(o.m_pFirstSliceAng.get());
}

const DML_21_2_Class& DML_21_2_doughnutChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "doughnutChart", DML_21_2_Pattern::kWalk, kDML_21_2_doughnutChartChildren,
        std::size(kDML_21_2_doughnutChartChildren), nullptr, &DumpDML_21_2_doughnutChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_doughnutChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_barChart

DML_21_2_barChart::~DML_21_2_barChart() = default;

Ref<OpenXMLBase> DML_21_2_barChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_barChart(element));
}

Ref<DML_21_2_barChart> DML_21_2_barChart::ParseBarChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_barChart> object = adoptRef(new DML_21_2_barChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_barChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"barDir", false, &DML_21_2_barDir::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pBarDir_ = adoptRef(static_cast<DML_21_2_barDir*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"gapWidth", false, &DML_21_2_gapWidth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pGapWidth_ = adoptRef(static_cast<DML_21_2_gapWidth*>(v.leakRef()));
        } },
    { u"grouping", false, &DML_21_2_grouping_Bar::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pGrouping_Bar_
                = adoptRef(static_cast<DML_21_2_grouping_Bar*>(v.leakRef()));
        } },
    { u"overlap", false, &DML_21_2_overlap::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pOverlap = adoptRef(static_cast<DML_21_2_overlap*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Bar::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Bar*>(v.leakRef()))));
        } },
    { u"serLines", false, &DML_21_2_serLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pSerLines_.push_back(
                adoptRef(static_cast<DML_21_2_serLines*>(static_cast<DML_21_2_serLines*>(v.leakRef()))));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_barChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_barChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_barChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pBarDir_.get());
    line.Child(o.m_pGapWidth_.get());
    line.Child(o.m_pGrouping_Bar_.get());
    line.Child(o.m_pOverlap.get());
    for (const auto& item : o.m_pSerLines_)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_barChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "barChart", DML_21_2_Pattern::kWalk, kDML_21_2_barChartChildren,
        std::size(kDML_21_2_barChartChildren), nullptr, &DumpDML_21_2_barChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_barChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bar3DChart

DML_21_2_bar3DChart::~DML_21_2_bar3DChart() = default;

Ref<OpenXMLBase> DML_21_2_bar3DChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bar3DChart(element));
}

Ref<DML_21_2_bar3DChart> DML_21_2_bar3DChart::ParseBar3DChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bar3DChart> object = adoptRef(new DML_21_2_bar3DChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_bar3DChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"barDir", false, &DML_21_2_barDir::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pBarDir_ = adoptRef(static_cast<DML_21_2_barDir*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"gapDepth", false, &DML_21_2_gapDepth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pGapDepth = adoptRef(static_cast<DML_21_2_gapDepth*>(v.leakRef()));
        } },
    { u"gapWidth", false, &DML_21_2_gapWidth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pGapWidth_ = adoptRef(static_cast<DML_21_2_gapWidth*>(v.leakRef()));
        } },
    { u"grouping", false, &DML_21_2_grouping_Bar::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pGrouping_Bar_
                = adoptRef(static_cast<DML_21_2_grouping_Bar*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Bar::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Bar*>(v.leakRef()))));
        } },
    { u"shape", false, &DML_21_2_shape::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pShape = adoptRef(static_cast<DML_21_2_shape*>(v.leakRef()));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bar3DChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_bar3DChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bar3DChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pBarDir_.get());
    line.Child(o.m_pGapWidth_.get());
    line.Child(o.m_pGrouping_Bar_.get());
    line.Child(o.m_pGapDepth.get());
    line.Child(o.m_pShape.get());
}

const DML_21_2_Class& DML_21_2_bar3DChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bar3DChart", DML_21_2_Pattern::kWalk, kDML_21_2_bar3DChartChildren,
        std::size(kDML_21_2_bar3DChartChildren), nullptr, &DumpDML_21_2_bar3DChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bar3DChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ofPieChart

DML_21_2_ofPieChart::~DML_21_2_ofPieChart() = default;

Ref<OpenXMLBase> DML_21_2_ofPieChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ofPieChart(element));
}

Ref<DML_21_2_ofPieChart> DML_21_2_ofPieChart::ParseOfPieChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ofPieChart> object = adoptRef(new DML_21_2_ofPieChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ofPieChartChildren[] = {
    { u"custSplit", false, &DML_21_2_custSplit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pCustSplit = adoptRef(static_cast<DML_21_2_custSplit*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"gapWidth", false, &DML_21_2_gapWidth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pGapWidth = adoptRef(static_cast<DML_21_2_gapWidth*>(v.leakRef()));
        } },
    { u"ofPieType", false, &DML_21_2_ofPieType::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pOfPieType = adoptRef(static_cast<DML_21_2_ofPieType*>(v.leakRef()));
        } },
    { u"secondPieSize", false, &DML_21_2_secondPieSize::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pSecondPieSize
                = adoptRef(static_cast<DML_21_2_secondPieSize*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Pie::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Pie*>(v.leakRef()))));
        } },
    { u"serLines", false, &DML_21_2_serLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pSerLines_.push_back(
                adoptRef(static_cast<DML_21_2_serLines*>(static_cast<DML_21_2_serLines*>(v.leakRef()))));
        } },
    { u"splitPos", false, &DML_21_2_splitPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pSplitPos = adoptRef(static_cast<DML_21_2_splitPos*>(v.leakRef()));
        } },
    { u"splitType", false, &DML_21_2_splitType::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pSplitType = adoptRef(static_cast<DML_21_2_splitType*>(v.leakRef()));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ofPieChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ofPieChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ofPieChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pCustSplit.get());
    line.Child(o.m_pGapWidth.get());
    line.Child(o.m_pOfPieType.get());
    line.Child(o.m_pSecondPieSize.get());
    for (const auto& item : o.m_pSerLines_)
        line.Child(item.get());
    line.Child(o.m_pSplitPos.get());
    line.Child(o.m_pSplitType.get());
}

const DML_21_2_Class& DML_21_2_ofPieChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ofPieChart", DML_21_2_Pattern::kWalk, kDML_21_2_ofPieChartChildren,
        std::size(kDML_21_2_ofPieChartChildren), nullptr, &DumpDML_21_2_ofPieChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ofPieChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_surfaceChart

DML_21_2_surfaceChart::~DML_21_2_surfaceChart() = default;

Ref<OpenXMLBase> DML_21_2_surfaceChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_surfaceChart(element));
}

Ref<DML_21_2_surfaceChart> DML_21_2_surfaceChart::ParseSurfaceChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_surfaceChart> object = adoptRef(new DML_21_2_surfaceChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_surfaceChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surfaceChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"bandFmts", false, &DML_21_2_bandFmts::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surfaceChart&>(o).m_pBandFmts = adoptRef(static_cast<DML_21_2_bandFmts*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surfaceChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Surface::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surfaceChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Surface*>(v.leakRef()))));
        } },
    { u"wireframe", false, &DML_21_2_wireframe::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surfaceChart&>(o).m_pWireframe
                = adoptRef(static_cast<DML_21_2_wireframe*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_surfaceChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_surfaceChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pBandFmts.get());
    line.Child(o.m_pWireframe.get());
}

const DML_21_2_Class& DML_21_2_surfaceChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "surfaceChart", DML_21_2_Pattern::kWalk, kDML_21_2_surfaceChartChildren,
        std::size(kDML_21_2_surfaceChartChildren), nullptr, &DumpDML_21_2_surfaceChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_surfaceChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_surface3DChart

DML_21_2_surface3DChart::~DML_21_2_surface3DChart() = default;

Ref<OpenXMLBase> DML_21_2_surface3DChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_surface3DChart(element));
}

Ref<DML_21_2_surface3DChart> DML_21_2_surface3DChart::ParseSurface3DChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_surface3DChart> object = adoptRef(new DML_21_2_surface3DChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_surface3DChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surface3DChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"bandFmts", false, &DML_21_2_bandFmts::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surface3DChart&>(o).m_pBandFmts
                = adoptRef(static_cast<DML_21_2_bandFmts*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surface3DChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Surface::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surface3DChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Surface*>(v.leakRef()))));
        } },
    { u"wireframe", false, &DML_21_2_wireframe::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_surface3DChart&>(o).m_pWireframe
                = adoptRef(static_cast<DML_21_2_wireframe*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_surface3DChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_surface3DChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pBandFmts.get());
    line.Child(o.m_pWireframe.get());
}

const DML_21_2_Class& DML_21_2_surface3DChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "surface3DChart", DML_21_2_Pattern::kWalk, kDML_21_2_surface3DChartChildren,
        std::size(kDML_21_2_surface3DChartChildren), nullptr, &DumpDML_21_2_surface3DChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_surface3DChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bubbleChart

DML_21_2_bubbleChart::~DML_21_2_bubbleChart() = default;

Ref<OpenXMLBase> DML_21_2_bubbleChart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bubbleChart(element));
}

Ref<DML_21_2_bubbleChart> DML_21_2_bubbleChart::ParseBubbleChart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bubbleChart> object = adoptRef(new DML_21_2_bubbleChart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_bubbleChartChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pAxIds.push_back(
                adoptRef(static_cast<DML_21_2_axId*>(static_cast<DML_21_2_axId*>(v.leakRef()))));
        } },
    { u"bubble3D", false, &DML_21_2_bubble3D::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pBubble3D = adoptRef(static_cast<DML_21_2_bubble3D*>(v.leakRef()));
        } },
    { u"bubbleScale", false, &DML_21_2_bubbleScale::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pBubbleScale
                = adoptRef(static_cast<DML_21_2_bubbleScale*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pDLbls_ = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"ser", false, &DML_21_2_ser_Bubble::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pSers.push_back(
                adoptRef(static_cast<DML_21_2_ser_Base*>(static_cast<DML_21_2_ser_Bubble*>(v.leakRef()))));
        } },
    { u"showNegBubbles", false, &DML_21_2_showNegBubbles::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pShowNegBubbles
                = adoptRef(static_cast<DML_21_2_showNegBubbles*>(v.leakRef()));
        } },
    { u"sizeRepresents", false, &DML_21_2_sizeRepresents::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pSizeRepresents
                = adoptRef(static_cast<DML_21_2_sizeRepresents*>(v.leakRef()));
        } },
    { u"varyColors", false, &DML_21_2_varyColors::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleChart&>(o).m_pVaryColors_
                = adoptRef(static_cast<DML_21_2_varyColors*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_bubbleChart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bubbleChart&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pAxIds)
        line.Child(item.get());
    line.Child(o.m_pDLbls_.get());
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pVaryColors_.get());
    line.Child(o.m_pDropLines__.get());
    for (const auto& item : o.m_pSers)
        line.Child(item.get());
    line.Child(o.m_pBubble3D.get());
    line.Child(o.m_pBubbleScale.get());
    line.Child(o.m_pShowNegBubbles.get());
    line.Child(o.m_pSizeRepresents.get());
}

const DML_21_2_Class& DML_21_2_bubbleChart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bubbleChart", DML_21_2_Pattern::kWalk, kDML_21_2_bubbleChartChildren,
        std::size(kDML_21_2_bubbleChartChildren), nullptr, &DumpDML_21_2_bubbleChart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bubbleChart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Base

DML_21_2_ser_Base::~DML_21_2_ser_Base() = default;

// ---- DML_21_2_ser_Area

DML_21_2_ser_Area::~DML_21_2_ser_Area() = default;

Ref<OpenXMLBase> DML_21_2_ser_Area::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Area(element));
}

Ref<DML_21_2_ser_Area> DML_21_2_ser_Area::ParseSer_Area(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Area> object = adoptRef(new DML_21_2_ser_Area(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_AreaChildren[] = {
    { u"cat", false, &DML_21_2_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pCat = adoptRef(static_cast<DML_21_2_cat*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"errBars", false, &DML_21_2_errBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pErrBars = adoptRef(static_cast<DML_21_2_errBars*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"pictureOptions", false, &DML_21_2_pictureOptions::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pPictureOptions
                = adoptRef(static_cast<DML_21_2_pictureOptions*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"trendline", false, &DML_21_2_trendline::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pTrendline = adoptRef(static_cast<DML_21_2_trendline*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pTx_Series = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"val", false, &DML_21_2_val_Values::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Area&>(o).m_pVal_Values = adoptRef(static_cast<DML_21_2_val_Values*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Area(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Area&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
    line.Child(o.m_pPictureOptions.get());
}

const DML_21_2_Class& DML_21_2_ser_Area::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_AreaChildren,
        std::size(kDML_21_2_ser_AreaChildren), nullptr, &DumpDML_21_2_ser_Area };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Area::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Bar

DML_21_2_ser_Bar::~DML_21_2_ser_Bar() = default;

Ref<OpenXMLBase> DML_21_2_ser_Bar::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Bar(element));
}

Ref<DML_21_2_ser_Bar> DML_21_2_ser_Bar::ParseSer_Bar(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Bar> object = adoptRef(new DML_21_2_ser_Bar(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_BarChildren[] = {
    { u"cat", false, &DML_21_2_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pCat = adoptRef(static_cast<DML_21_2_cat*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"errBars", false, &DML_21_2_errBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pErrBars = adoptRef(static_cast<DML_21_2_errBars*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"invertIfNegative", false, &DML_21_2_invertIfNegative::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pInvertIfNegative
                = adoptRef(static_cast<DML_21_2_invertIfNegative*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"pictureOptions", false, &DML_21_2_pictureOptions::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pPictureOptions
                = adoptRef(static_cast<DML_21_2_pictureOptions*>(v.leakRef()));
        } },
    { u"shape", false, &DML_21_2_shape::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pShape = adoptRef(static_cast<DML_21_2_shape*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"trendline", false, &DML_21_2_trendline::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pTrendline = adoptRef(static_cast<DML_21_2_trendline*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pTx_Series = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"val", false, &DML_21_2_val_Values::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bar&>(o).m_pVal_Values = adoptRef(static_cast<DML_21_2_val_Values*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Bar(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Bar&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
    line.Child(o.m_pInvertIfNegative.get());
    line.Child(o.m_pPictureOptions.get());
    line.Child(o.m_pShape.get());
}

const DML_21_2_Class& DML_21_2_ser_Bar::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_BarChildren,
        std::size(kDML_21_2_ser_BarChildren), nullptr, &DumpDML_21_2_ser_Bar };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Bar::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Bubble

DML_21_2_ser_Bubble::~DML_21_2_ser_Bubble() = default;

Ref<OpenXMLBase> DML_21_2_ser_Bubble::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Bubble(element));
}

Ref<DML_21_2_ser_Bubble> DML_21_2_ser_Bubble::ParseSer_Bubble(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Bubble> object = adoptRef(new DML_21_2_ser_Bubble(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_BubbleChildren[] = {
    { u"bubble3D", false, &DML_21_2_bubble3D::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pBubble3D = adoptRef(static_cast<DML_21_2_bubble3D*>(v.leakRef()));
        } },
    { u"bubbleSize", false, &DML_21_2_bubbleSize::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pBubbleSize
                = adoptRef(static_cast<DML_21_2_bubbleSize*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"errBars", false, &DML_21_2_errBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pErrBars = adoptRef(static_cast<DML_21_2_errBars*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"invertIfNegative", false, &DML_21_2_invertIfNegative::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pInvertIfNegative
                = adoptRef(static_cast<DML_21_2_invertIfNegative*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"trendline", false, &DML_21_2_trendline::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pTrendline = adoptRef(static_cast<DML_21_2_trendline*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pTx_Series = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"xVal", false, &DML_21_2_xVal::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pXVal = adoptRef(static_cast<DML_21_2_xVal*>(v.leakRef()));
        } },
    { u"yVal", false, &DML_21_2_yVal::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Bubble&>(o).m_pYVal = adoptRef(static_cast<DML_21_2_yVal*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Bubble(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Bubble&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
    line.Child(o.m_pBubble3D.get());
    line.Child(o.m_pBubbleSize.get());
    line.Child(o.m_pInvertIfNegative.get());
    line.Child(o.m_pXVal.get());
    line.Child(o.m_pYVal.get());
}

const DML_21_2_Class& DML_21_2_ser_Bubble::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_BubbleChildren,
        std::size(kDML_21_2_ser_BubbleChildren), nullptr, &DumpDML_21_2_ser_Bubble };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Bubble::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Line

DML_21_2_ser_Line::~DML_21_2_ser_Line() = default;

Ref<OpenXMLBase> DML_21_2_ser_Line::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Line(element));
}

Ref<DML_21_2_ser_Line> DML_21_2_ser_Line::ParseSer_Line(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Line> object = adoptRef(new DML_21_2_ser_Line(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_LineChildren[] = {
    { u"cat", false, &DML_21_2_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pCat = adoptRef(static_cast<DML_21_2_cat*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"errBars", false, &DML_21_2_errBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pErrBars = adoptRef(static_cast<DML_21_2_errBars*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"marker", false, &DML_21_2_marker::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pMarker_ = adoptRef(static_cast<DML_21_2_marker*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"smooth", false, &DML_21_2_smooth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pSmooth = adoptRef(static_cast<DML_21_2_smooth*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"trendline", false, &DML_21_2_trendline::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pTrendline = adoptRef(static_cast<DML_21_2_trendline*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pTx_Series = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"val", false, &DML_21_2_val_Values::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Line&>(o).m_pVal_Values = adoptRef(static_cast<DML_21_2_val_Values*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Line(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Line&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
    line.Child(o.m_pSmooth.get());
}

const DML_21_2_Class& DML_21_2_ser_Line::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_LineChildren,
        std::size(kDML_21_2_ser_LineChildren), nullptr, &DumpDML_21_2_ser_Line };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Line::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Pie

DML_21_2_ser_Pie::~DML_21_2_ser_Pie() = default;

Ref<OpenXMLBase> DML_21_2_ser_Pie::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Pie(element));
}

Ref<DML_21_2_ser_Pie> DML_21_2_ser_Pie::ParseSer_Pie(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Pie> object = adoptRef(new DML_21_2_ser_Pie(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_PieChildren[] = {
    { u"cat", false, &DML_21_2_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pCat = adoptRef(static_cast<DML_21_2_cat*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"explosion", false, &DML_21_2_explosion::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pExplosion = adoptRef(static_cast<DML_21_2_explosion*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pTx_Series = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"val", false, &DML_21_2_val_Values::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Pie&>(o).m_pVal_Values = adoptRef(static_cast<DML_21_2_val_Values*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Pie(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Pie&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
    line.Child(o.m_pExplosion.get());
}

const DML_21_2_Class& DML_21_2_ser_Pie::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_PieChildren,
        std::size(kDML_21_2_ser_PieChildren), nullptr, &DumpDML_21_2_ser_Pie };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Pie::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Radar

DML_21_2_ser_Radar::~DML_21_2_ser_Radar() = default;

Ref<OpenXMLBase> DML_21_2_ser_Radar::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Radar(element));
}

Ref<DML_21_2_ser_Radar> DML_21_2_ser_Radar::ParseSer_Radar(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Radar> object = adoptRef(new DML_21_2_ser_Radar(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_RadarChildren[] = {
    { u"cat", false, &DML_21_2_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pCat = adoptRef(static_cast<DML_21_2_cat*>(v.leakRef()));
        } },
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"marker", false, &DML_21_2_marker::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pMarker_ = adoptRef(static_cast<DML_21_2_marker*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pTx_Series = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"val", false, &DML_21_2_val_Values::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Radar&>(o).m_pVal_Values
                = adoptRef(static_cast<DML_21_2_val_Values*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Radar(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Radar&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
}

const DML_21_2_Class& DML_21_2_ser_Radar::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_RadarChildren,
        std::size(kDML_21_2_ser_RadarChildren), nullptr, &DumpDML_21_2_ser_Radar };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Radar::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Scatter

DML_21_2_ser_Scatter::~DML_21_2_ser_Scatter() = default;

Ref<OpenXMLBase> DML_21_2_ser_Scatter::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Scatter(element));
}

Ref<DML_21_2_ser_Scatter> DML_21_2_ser_Scatter::ParseSer_Scatter(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Scatter> object = adoptRef(new DML_21_2_ser_Scatter(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_ScatterChildren[] = {
    { u"dLbls", false, &DML_21_2_dLbls::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pDLbls = adoptRef(static_cast<DML_21_2_dLbls*>(v.leakRef()));
        } },
    { u"dPt", false, &DML_21_2_dPt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pDPts.push_back(
                adoptRef(static_cast<DML_21_2_dPt*>(static_cast<DML_21_2_dPt*>(v.leakRef()))));
        } },
    { u"errBars", false, &DML_21_2_errBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pErrBars = adoptRef(static_cast<DML_21_2_errBars*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"marker", false, &DML_21_2_marker::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pMarker_ = adoptRef(static_cast<DML_21_2_marker*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"smooth", false, &DML_21_2_smooth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pSmooth = adoptRef(static_cast<DML_21_2_smooth*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"trendline", false, &DML_21_2_trendline::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pTrendline
                = adoptRef(static_cast<DML_21_2_trendline*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pTx_Series
                = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"xVal", false, &DML_21_2_xVal::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pXVal = adoptRef(static_cast<DML_21_2_xVal*>(v.leakRef()));
        } },
    { u"yVal", false, &DML_21_2_yVal::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Scatter&>(o).m_pYVal = adoptRef(static_cast<DML_21_2_yVal*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Scatter(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Scatter&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
    line.Child(o.m_pSmooth.get());
    line.Child(o.m_pXVal.get());
    line.Child(o.m_pYVal.get());
}

const DML_21_2_Class& DML_21_2_ser_Scatter::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_ScatterChildren,
        std::size(kDML_21_2_ser_ScatterChildren), nullptr, &DumpDML_21_2_ser_Scatter };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Scatter::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ser_Surface

DML_21_2_ser_Surface::~DML_21_2_ser_Surface() = default;

Ref<OpenXMLBase> DML_21_2_ser_Surface::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ser_Surface(element));
}

Ref<DML_21_2_ser_Surface> DML_21_2_ser_Surface::ParseSer_Surface(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ser_Surface> object = adoptRef(new DML_21_2_ser_Surface(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_ser_SurfaceChildren[] = {
    { u"cat", false, &DML_21_2_cat::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pCat = adoptRef(static_cast<DML_21_2_cat*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pIdx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"order", false, &DML_21_2_order::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pOrder = adoptRef(static_cast<DML_21_2_order*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Series::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pTx_Series
                = adoptRef(static_cast<DML_21_2_tx_Series*>(v.leakRef()));
        } },
    { u"val", false, &DML_21_2_val_Values::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_ser_Surface&>(o).m_pVal_Values
                = adoptRef(static_cast<DML_21_2_val_Values*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_ser_Surface(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ser_Surface&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pCat.get());
    line.Child(o.m_pDLbls.get());
    for (const auto& item : o.m_pDPts)
        line.Child(item.get());
    line.Child(o.m_pErrBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pIdx.get());
    line.Child(o.m_pOrder.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTrendline.get());
    line.Child(o.m_pTx_Series.get());
    line.Child(o.m_pVal_Values.get());
    line.Child(o.m_pMarker_.get());
}

const DML_21_2_Class& DML_21_2_ser_Surface::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ser", DML_21_2_Pattern::kWalk, kDML_21_2_ser_SurfaceChildren,
        std::size(kDML_21_2_ser_SurfaceChildren), nullptr, &DumpDML_21_2_ser_Surface };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ser_Surface::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_idx

DML_21_2_idx::~DML_21_2_idx() = default;

Ref<OpenXMLBase> DML_21_2_idx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_idx(element));
}

Ref<DML_21_2_idx> DML_21_2_idx::ParseIdx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_idx> object = adoptRef(new DML_21_2_idx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_idx(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_idx&>(base);
    (void)context;
    o.m_uiIndex = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_idx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_idx&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiIndex", o.m_uiIndex);
}

const DML_21_2_Class& DML_21_2_idx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "idx", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_idx,
        &DumpDML_21_2_idx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_idx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_order

DML_21_2_order::~DML_21_2_order() = default;

Ref<OpenXMLBase> DML_21_2_order::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_order(element));
}

Ref<DML_21_2_order> DML_21_2_order::ParseOrder(XMLTag* element, Object* context)
{
    Ref<DML_21_2_order> object = adoptRef(new DML_21_2_order(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_order(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_order&>(base);
    (void)context;
    o.m_uiOrder = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_order(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_order&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiOrder", o.m_uiOrder);
}

const DML_21_2_Class& DML_21_2_order::ChartClassOf()
{
    static const DML_21_2_Class kClass { "order", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_order,
        &DumpDML_21_2_order };
    return kClass;
}

const DML_21_2_Class& DML_21_2_order::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_tx_Series

DML_21_2_tx_Series::~DML_21_2_tx_Series() = default;

Ref<OpenXMLBase> DML_21_2_tx_Series::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_tx_Series(element));
}

Ref<DML_21_2_tx_Series> DML_21_2_tx_Series::ParseTx_Series(XMLTag* element, Object* context)
{
    Ref<DML_21_2_tx_Series> object = adoptRef(new DML_21_2_tx_Series(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_tx_SeriesChildren[] = {
    { u"", false, &DML_21_2_v_Numeric::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_tx_Series&>(o).m_pV_Numeric = adoptRef(static_cast<DML_21_2_v_Numeric*>(v.leakRef()));
        } },
    { u"strRef", false, &DML_21_2_strRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_tx_Series&>(o).m_pStrRef = adoptRef(static_cast<DML_21_2_strRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_tx_Series(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_tx_Series&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pStrRef.get());
    line.Child(o.m_pV_Numeric.get());
}

const DML_21_2_Class& DML_21_2_tx_Series::ChartClassOf()
{
    static const DML_21_2_Class kClass { "tx", DML_21_2_Pattern::kFirstChild, kDML_21_2_tx_SeriesChildren,
        std::size(kDML_21_2_tx_SeriesChildren), nullptr, &DumpDML_21_2_tx_Series };
    return kClass;
}

const DML_21_2_Class& DML_21_2_tx_Series::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_cat

DML_21_2_cat::~DML_21_2_cat() = default;

Ref<OpenXMLBase> DML_21_2_cat::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_cat(element));
}

Ref<DML_21_2_cat> DML_21_2_cat::ParseCat(XMLTag* element, Object* context)
{
    Ref<DML_21_2_cat> object = adoptRef(new DML_21_2_cat(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_catChildren[] = {
    { u"multiLvlStrRef", false, &DML_21_2_multiLvlStrRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_cat&>(o).m_pMultiLvlStrRef
                = adoptRef(static_cast<DML_21_2_multiLvlStrRef*>(v.leakRef()));
        } },
    { u"numLit", false, &DML_21_2_numLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_cat&>(o).m_pNumLit = adoptRef(static_cast<DML_21_2_numLit*>(v.leakRef()));
        } },
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_cat&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
    { u"strLit", false, &DML_21_2_strLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_cat&>(o).m_pStrLit = adoptRef(static_cast<DML_21_2_strLit*>(v.leakRef()));
        } },
    { u"strRef", false, &DML_21_2_strRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_cat&>(o).m_pStrRef = adoptRef(static_cast<DML_21_2_strRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_cat(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_cat&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pMultiLvlStrRef.get());
    line.Child(o.m_pNumLit.get());
    line.Child(o.m_pNumRef.get());
    line.Child(o.m_pStrLit.get());
    line.Child(o.m_pStrRef.get());
}

const DML_21_2_Class& DML_21_2_cat::ChartClassOf()
{
    static const DML_21_2_Class kClass { "cat", DML_21_2_Pattern::kWalk, kDML_21_2_catChildren,
        std::size(kDML_21_2_catChildren), nullptr, &DumpDML_21_2_cat };
    return kClass;
}

const DML_21_2_Class& DML_21_2_cat::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_xVal

DML_21_2_xVal::~DML_21_2_xVal() = default;

Ref<OpenXMLBase> DML_21_2_xVal::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_xVal(element));
}

Ref<DML_21_2_xVal> DML_21_2_xVal::ParseXVal(XMLTag* element, Object* context)
{
    Ref<DML_21_2_xVal> object = adoptRef(new DML_21_2_xVal(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_xValChildren[] = {
    { u"multiLvlStrRef", false, &DML_21_2_multiLvlStrRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_xVal&>(o).m_pMultiLvlStrRef
                = adoptRef(static_cast<DML_21_2_multiLvlStrRef*>(v.leakRef()));
        } },
    { u"numLit", false, &DML_21_2_numLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_xVal&>(o).m_pNumLit = adoptRef(static_cast<DML_21_2_numLit*>(v.leakRef()));
        } },
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_xVal&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
    { u"strLit", false, &DML_21_2_strLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_xVal&>(o).m_pStrLit = adoptRef(static_cast<DML_21_2_strLit*>(v.leakRef()));
        } },
    { u"strRef", false, &DML_21_2_strRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_xVal&>(o).m_pStrRef = adoptRef(static_cast<DML_21_2_strRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_xVal(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_xVal&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pMultiLvlStrRef.get());
    line.Child(o.m_pNumLit.get());
    line.Child(o.m_pNumRef.get());
    line.Child(o.m_pStrLit.get());
    line.Child(o.m_pStrRef.get());
}

const DML_21_2_Class& DML_21_2_xVal::ChartClassOf()
{
    static const DML_21_2_Class kClass { "xVal", DML_21_2_Pattern::kWalk, kDML_21_2_xValChildren,
        std::size(kDML_21_2_xValChildren), nullptr, &DumpDML_21_2_xVal };
    return kClass;
}

const DML_21_2_Class& DML_21_2_xVal::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_val_Values

DML_21_2_val_Values::~DML_21_2_val_Values() = default;

Ref<OpenXMLBase> DML_21_2_val_Values::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_val_Values(element));
}

Ref<DML_21_2_val_Values> DML_21_2_val_Values::ParseVal_Values(XMLTag* element, Object* context)
{
    Ref<DML_21_2_val_Values> object = adoptRef(new DML_21_2_val_Values(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_val_ValuesChildren[] = {
    { u"numLit", false, &DML_21_2_numLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_val_Values&>(o).m_pNumLit = adoptRef(static_cast<DML_21_2_numLit*>(v.leakRef()));
        } },
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_val_Values&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_val_Values(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_val_Values&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pNumLit.get());
    line.Child(o.m_pNumRef.get());
}

const DML_21_2_Class& DML_21_2_val_Values::ChartClassOf()
{
    static const DML_21_2_Class kClass { "val", DML_21_2_Pattern::kWalk, kDML_21_2_val_ValuesChildren,
        std::size(kDML_21_2_val_ValuesChildren), nullptr, &DumpDML_21_2_val_Values };
    return kClass;
}

const DML_21_2_Class& DML_21_2_val_Values::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_yVal

DML_21_2_yVal::~DML_21_2_yVal() = default;

Ref<OpenXMLBase> DML_21_2_yVal::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_yVal(element));
}

Ref<DML_21_2_yVal> DML_21_2_yVal::ParseYVal(XMLTag* element, Object* context)
{
    Ref<DML_21_2_yVal> object = adoptRef(new DML_21_2_yVal(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_yValChildren[] = {
    { u"numLit", false, &DML_21_2_numLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_yVal&>(o).m_pNumLit = adoptRef(static_cast<DML_21_2_numLit*>(v.leakRef()));
        } },
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_yVal&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_yVal(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_yVal&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pNumLit.get());
    line.Child(o.m_pNumRef.get());
}

const DML_21_2_Class& DML_21_2_yVal::ChartClassOf()
{
    static const DML_21_2_Class kClass { "yVal", DML_21_2_Pattern::kWalk, kDML_21_2_yValChildren,
        std::size(kDML_21_2_yValChildren), nullptr, &DumpDML_21_2_yVal };
    return kClass;
}

const DML_21_2_Class& DML_21_2_yVal::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bubbleSize

DML_21_2_bubbleSize::~DML_21_2_bubbleSize() = default;

Ref<OpenXMLBase> DML_21_2_bubbleSize::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bubbleSize(element));
}

Ref<DML_21_2_bubbleSize> DML_21_2_bubbleSize::ParseBubbleSize(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bubbleSize> object = adoptRef(new DML_21_2_bubbleSize(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_bubbleSizeChildren[] = {
    { u"numLit", false, &DML_21_2_numLit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleSize&>(o).m_pNumLit = adoptRef(static_cast<DML_21_2_numLit*>(v.leakRef()));
        } },
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bubbleSize&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_bubbleSize(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bubbleSize&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pNumLit.get());
    line.Child(o.m_pNumRef.get());
}

const DML_21_2_Class& DML_21_2_bubbleSize::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bubbleSize", DML_21_2_Pattern::kWalk, kDML_21_2_bubbleSizeChildren,
        std::size(kDML_21_2_bubbleSizeChildren), nullptr, &DumpDML_21_2_bubbleSize };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bubbleSize::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_numRef

DML_21_2_numRef::~DML_21_2_numRef() = default;

Ref<OpenXMLBase> DML_21_2_numRef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_numRef(element));
}

Ref<DML_21_2_numRef> DML_21_2_numRef::ParseNumRef(XMLTag* element, Object* context)
{
    Ref<DML_21_2_numRef> object = adoptRef(new DML_21_2_numRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_numRefChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numRef&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"f", false, &DML_21_2_f::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numRef&>(o).m_pF = adoptRef(static_cast<DML_21_2_f*>(v.leakRef()));
        } },
    { u"numCache", false, &DML_21_2_numCache::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numRef&>(o).m_pNumCache = adoptRef(static_cast<DML_21_2_numCache*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_numRef(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_numRef&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pF.get());
    line.Child(o.m_pNumCache.get());
}

const DML_21_2_Class& DML_21_2_numRef::ChartClassOf()
{
    static const DML_21_2_Class kClass { "numRef", DML_21_2_Pattern::kWalk, kDML_21_2_numRefChildren,
        std::size(kDML_21_2_numRefChildren), nullptr, &DumpDML_21_2_numRef };
    return kClass;
}

const DML_21_2_Class& DML_21_2_numRef::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_strRef

DML_21_2_strRef::~DML_21_2_strRef() = default;

Ref<OpenXMLBase> DML_21_2_strRef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_strRef(element));
}

Ref<DML_21_2_strRef> DML_21_2_strRef::ParseStrRef(XMLTag* element, Object* context)
{
    Ref<DML_21_2_strRef> object = adoptRef(new DML_21_2_strRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_strRefChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strRef&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"f", false, &DML_21_2_f::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strRef&>(o).m_pF = adoptRef(static_cast<DML_21_2_f*>(v.leakRef()));
        } },
    { u"strCache", false, &DML_21_2_strCache::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strRef&>(o).m_pStrCache = adoptRef(static_cast<DML_21_2_strCache*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_strRef(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_strRef&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pF.get());
    line.Child(o.m_pStrCache.get());
}

const DML_21_2_Class& DML_21_2_strRef::ChartClassOf()
{
    static const DML_21_2_Class kClass { "strRef", DML_21_2_Pattern::kBaseWalk, kDML_21_2_strRefChildren,
        std::size(kDML_21_2_strRefChildren), nullptr, &DumpDML_21_2_strRef };
    return kClass;
}

const DML_21_2_Class& DML_21_2_strRef::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_multiLvlStrRef

DML_21_2_multiLvlStrRef::~DML_21_2_multiLvlStrRef() = default;

Ref<OpenXMLBase> DML_21_2_multiLvlStrRef::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_multiLvlStrRef(element));
}

Ref<DML_21_2_multiLvlStrRef> DML_21_2_multiLvlStrRef::ParseMultiLvlStrRef(XMLTag* element, Object* context)
{
    Ref<DML_21_2_multiLvlStrRef> object = adoptRef(new DML_21_2_multiLvlStrRef(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_multiLvlStrRefChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_multiLvlStrRef&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"f", false, &DML_21_2_f::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_multiLvlStrRef&>(o).m_pF = adoptRef(static_cast<DML_21_2_f*>(v.leakRef()));
        } },
    { u"multiLvlStrCache", false, &DML_21_2_multiLvlStrCache::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_multiLvlStrRef&>(o).m_pMultiLvlStrCache
                = adoptRef(static_cast<DML_21_2_multiLvlStrCache*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_multiLvlStrRef(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_multiLvlStrRef&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pF.get());
    line.Child(o.m_pMultiLvlStrCache.get());
}

const DML_21_2_Class& DML_21_2_multiLvlStrRef::ChartClassOf()
{
    static const DML_21_2_Class kClass { "multiLvlStrRef", DML_21_2_Pattern::kWalk, kDML_21_2_multiLvlStrRefChildren,
        std::size(kDML_21_2_multiLvlStrRefChildren), nullptr, &DumpDML_21_2_multiLvlStrRef };
    return kClass;
}

const DML_21_2_Class& DML_21_2_multiLvlStrRef::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_multiLvlStrCache

DML_21_2_multiLvlStrCache::~DML_21_2_multiLvlStrCache() = default;

Ref<OpenXMLBase> DML_21_2_multiLvlStrCache::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_multiLvlStrCache(element));
}

Ref<DML_21_2_multiLvlStrCache> DML_21_2_multiLvlStrCache::ParseMultiLvlStrCache(XMLTag* element, Object* context)
{
    Ref<DML_21_2_multiLvlStrCache> object = adoptRef(new DML_21_2_multiLvlStrCache(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_multiLvlStrCacheChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_multiLvlStrCache&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"lvl", false, &DML_21_2_lvl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_multiLvlStrCache&>(o).m_pLvls.push_back(
                adoptRef(static_cast<DML_21_2_lvl*>(static_cast<DML_21_2_lvl*>(v.leakRef()))));
        } },
    { u"ptCount", false, &DML_21_2_ptCount::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_multiLvlStrCache&>(o).m_pPtCount
                = adoptRef(static_cast<DML_21_2_ptCount*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_multiLvlStrCache(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_multiLvlStrCache&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pPtCount.get());
    for (const auto& item : o.m_pLvls)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_multiLvlStrCache::ChartClassOf()
{
    static const DML_21_2_Class kClass { "multiLvlStrCache", DML_21_2_Pattern::kWalk,
        kDML_21_2_multiLvlStrCacheChildren, std::size(kDML_21_2_multiLvlStrCacheChildren), nullptr,
        &DumpDML_21_2_multiLvlStrCache };
    return kClass;
}

const DML_21_2_Class& DML_21_2_multiLvlStrCache::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_lvl

DML_21_2_lvl::~DML_21_2_lvl() = default;

Ref<OpenXMLBase> DML_21_2_lvl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_lvl(element));
}

Ref<DML_21_2_lvl> DML_21_2_lvl::ParseLvl(XMLTag* element, Object* context)
{
    Ref<DML_21_2_lvl> object = adoptRef(new DML_21_2_lvl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_lvlChildren[] = {
    { u"pt", false, &DML_21_2_pt_String::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_lvl&>(o).m_pPts.push_back(
                adoptRef(static_cast<DML_21_2_pt_String*>(static_cast<DML_21_2_pt_String*>(v.leakRef()))));
        } },
};

static void DumpDML_21_2_lvl(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_lvl&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pPts)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_lvl::ChartClassOf()
{
    static const DML_21_2_Class kClass { "lvl", DML_21_2_Pattern::kWalk, kDML_21_2_lvlChildren,
        std::size(kDML_21_2_lvlChildren), nullptr, &DumpDML_21_2_lvl };
    return kClass;
}

const DML_21_2_Class& DML_21_2_lvl::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_numLit

DML_21_2_numLit::~DML_21_2_numLit() = default;

Ref<OpenXMLBase> DML_21_2_numLit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_numLit(element));
}

Ref<DML_21_2_numLit> DML_21_2_numLit::ParseNumLit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_numLit> object = adoptRef(new DML_21_2_numLit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_numLitChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numLit&>(o).m_extLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"formatCode", false, &DML_21_2_formatCode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numLit&>(o).m_formatCode = adoptRef(static_cast<DML_21_2_formatCode*>(v.leakRef()));
        } },
    { u"pt", false, &DML_21_2_pt_Numeric::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numLit&>(o).m_pPts.push_back(
                adoptRef(static_cast<DML_21_2_pt_Numeric*>(static_cast<DML_21_2_pt_Numeric*>(v.leakRef()))));
        } },
    { u"ptCount", false, &DML_21_2_ptCount::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numLit&>(o).m_ptCount = adoptRef(static_cast<DML_21_2_ptCount*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_numLit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_numLit&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_extLst.get());
    line.Child(o.m_formatCode.get());
    for (const auto& item : o.m_pPts)
        line.Child(item.get());
    line.Child(o.m_ptCount.get());
}

const DML_21_2_Class& DML_21_2_numLit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "numLit", DML_21_2_Pattern::kBaseWalk, kDML_21_2_numLitChildren,
        std::size(kDML_21_2_numLitChildren), nullptr, &DumpDML_21_2_numLit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_numLit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_strLit

DML_21_2_strLit::~DML_21_2_strLit() = default;

Ref<OpenXMLBase> DML_21_2_strLit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_strLit(element));
}

Ref<DML_21_2_strLit> DML_21_2_strLit::ParseStrLit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_strLit> object = adoptRef(new DML_21_2_strLit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_strLitChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strLit&>(o).m_extLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"pt", false, &DML_21_2_pt_String::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strLit&>(o).m_pPts.push_back(
                adoptRef(static_cast<DML_21_2_pt_String*>(static_cast<DML_21_2_pt_String*>(v.leakRef()))));
        } },
    { u"ptCount", false, &DML_21_2_ptCount::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strLit&>(o).m_ptCount = adoptRef(static_cast<DML_21_2_ptCount*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_strLit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_strLit&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_extLst.get());
    for (const auto& item : o.m_pPts)
        line.Child(item.get());
    line.Child(o.m_ptCount.get());
}

const DML_21_2_Class& DML_21_2_strLit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "strLit", DML_21_2_Pattern::kBaseWalk, kDML_21_2_strLitChildren,
        std::size(kDML_21_2_strLitChildren), nullptr, &DumpDML_21_2_strLit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_strLit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_cache_Base

DML_21_2_cache_Base::~DML_21_2_cache_Base() = default;

// ---- DML_21_2_numCache

DML_21_2_numCache::~DML_21_2_numCache() = default;

Ref<OpenXMLBase> DML_21_2_numCache::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_numCache(element));
}

Ref<DML_21_2_numCache> DML_21_2_numCache::ParseNumCache(XMLTag* element, Object* context)
{
    Ref<DML_21_2_numCache> object = adoptRef(new DML_21_2_numCache(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_numCacheChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numCache&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"formatCode", false, &DML_21_2_formatCode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numCache&>(o).m_pFormatCode = adoptRef(static_cast<DML_21_2_formatCode*>(v.leakRef()));
        } },
    { u"pt", false, &DML_21_2_pt_Numeric::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numCache&>(o).m_pPts_.push_back(
                adoptRef(static_cast<DML_21_2_Base*>(static_cast<DML_21_2_pt_Numeric*>(v.leakRef()))));
        } },
    { u"ptCount", false, &DML_21_2_ptCount::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_numCache&>(o).m_pPtCount_ = adoptRef(static_cast<DML_21_2_ptCount*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_numCache(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_numCache&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pPtCount_.get());
    for (const auto& item : o.m_pPts_)
        line.Child(item.get());
    line.Child(o.m_pFormatCode.get());
}

const DML_21_2_Class& DML_21_2_numCache::ChartClassOf()
{
    static const DML_21_2_Class kClass { "numCache", DML_21_2_Pattern::kWalk, kDML_21_2_numCacheChildren,
        std::size(kDML_21_2_numCacheChildren), nullptr, &DumpDML_21_2_numCache };
    return kClass;
}

const DML_21_2_Class& DML_21_2_numCache::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_strCache

DML_21_2_strCache::~DML_21_2_strCache() = default;

Ref<OpenXMLBase> DML_21_2_strCache::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_strCache(element));
}

Ref<DML_21_2_strCache> DML_21_2_strCache::ParseStrCache(XMLTag* element, Object* context)
{
    Ref<DML_21_2_strCache> object = adoptRef(new DML_21_2_strCache(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_strCacheChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strCache&>(o).m_pExtLst_ = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"pt", false, &DML_21_2_pt_String::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strCache&>(o).m_pPts_.push_back(
                adoptRef(static_cast<DML_21_2_Base*>(static_cast<DML_21_2_pt_String*>(v.leakRef()))));
        } },
    { u"ptCount", false, &DML_21_2_ptCount::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_strCache&>(o).m_pPtCount_ = adoptRef(static_cast<DML_21_2_ptCount*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_strCache(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_strCache&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst_.get());
    line.Child(o.m_pPtCount_.get());
    for (const auto& item : o.m_pPts_)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_strCache::ChartClassOf()
{
    static const DML_21_2_Class kClass { "strCache", DML_21_2_Pattern::kWalk, kDML_21_2_strCacheChildren,
        std::size(kDML_21_2_strCacheChildren), nullptr, &DumpDML_21_2_strCache };
    return kClass;
}

const DML_21_2_Class& DML_21_2_strCache::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pt_Numeric

DML_21_2_pt_Numeric::~DML_21_2_pt_Numeric() = default;

Ref<OpenXMLBase> DML_21_2_pt_Numeric::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pt_Numeric(element));
}

Ref<DML_21_2_pt_Numeric> DML_21_2_pt_Numeric::ParsePt_Numeric(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pt_Numeric> object = adoptRef(new DML_21_2_pt_Numeric(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_pt_NumericChildren[] = {
    { u"", false, &DML_21_2_v_Numeric::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pt_Numeric&>(o).m_pV_Numeric = adoptRef(static_cast<DML_21_2_v_Numeric*>(v.leakRef()));
        } },
};

static void ReadDML_21_2_pt_Numeric(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_pt_Numeric&>(base);
    (void)context;
    o.m_psFormatCode = DML_21_2_Values::Attribute(tag, u"formatCode");
    o.m_uiIdx = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"idx").get()));
}

static void DumpDML_21_2_pt_Numeric(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pt_Numeric&>(base);
    (void)o;
    (void)line;
    line.Text("m_psFormatCode", o.m_psFormatCode.get());
    line.Unsigned("m_uiIdx", o.m_uiIdx);
    line.Child(o.m_pV_Numeric.get());
}

const DML_21_2_Class& DML_21_2_pt_Numeric::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pt", DML_21_2_Pattern::kFirstChild, kDML_21_2_pt_NumericChildren,
        std::size(kDML_21_2_pt_NumericChildren), ReadDML_21_2_pt_Numeric, &DumpDML_21_2_pt_Numeric };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pt_Numeric::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pt_String

DML_21_2_pt_String::~DML_21_2_pt_String() = default;

Ref<OpenXMLBase> DML_21_2_pt_String::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pt_String(element));
}

Ref<DML_21_2_pt_String> DML_21_2_pt_String::ParsePt_String(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pt_String> object = adoptRef(new DML_21_2_pt_String(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_pt_StringChildren[] = {
    { u"", false, &DML_21_2_v_Text::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_pt_String&>(o).m_pV_Text = adoptRef(static_cast<DML_21_2_v_Text*>(v.leakRef()));
        } },
};

static void ReadDML_21_2_pt_String(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_pt_String&>(base);
    (void)context;
    o.m_uiIdx = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"idx").get()));
}

static void DumpDML_21_2_pt_String(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pt_String&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiIdx", o.m_uiIdx);
    line.Child(o.m_pV_Text.get());
}

const DML_21_2_Class& DML_21_2_pt_String::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pt", DML_21_2_Pattern::kFirstChild, kDML_21_2_pt_StringChildren,
        std::size(kDML_21_2_pt_StringChildren), ReadDML_21_2_pt_String, &DumpDML_21_2_pt_String };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pt_String::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ptCount

DML_21_2_ptCount::~DML_21_2_ptCount() = default;

Ref<OpenXMLBase> DML_21_2_ptCount::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ptCount(element));
}

Ref<DML_21_2_ptCount> DML_21_2_ptCount::ParsePtCount(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ptCount> object = adoptRef(new DML_21_2_ptCount(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_ptCount(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_ptCount&>(base);
    (void)context;
    o.m_uiPointCount = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_ptCount(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ptCount&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiPointCount", o.m_uiPointCount);
}

const DML_21_2_Class& DML_21_2_ptCount::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ptCount", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_ptCount,
        &DumpDML_21_2_ptCount };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ptCount::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_formatCode

DML_21_2_formatCode::~DML_21_2_formatCode() = default;

Ref<OpenXMLBase> DML_21_2_formatCode::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_formatCode(element));
}

Ref<DML_21_2_formatCode> DML_21_2_formatCode::ParseFormatCode(XMLTag* element, Object* context)
{
    Ref<DML_21_2_formatCode> object = adoptRef(new DML_21_2_formatCode(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_formatCode(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_formatCode&>(base);
    (void)context;
    o.m_psFormatCode = DML_21_2_Values::Text(tag);
}

static void DumpDML_21_2_formatCode(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_formatCode&>(base);
    (void)o;
    (void)line;
    line.Text("m_psFormatCode", o.m_psFormatCode.get());
}

const DML_21_2_Class& DML_21_2_formatCode::ChartClassOf()
{
    static const DML_21_2_Class kClass { "formatCode", DML_21_2_Pattern::kText, nullptr, 0, ReadDML_21_2_formatCode,
        &DumpDML_21_2_formatCode };
    return kClass;
}

const DML_21_2_Class& DML_21_2_formatCode::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_f

DML_21_2_f::~DML_21_2_f() = default;

Ref<OpenXMLBase> DML_21_2_f::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_f(element));
}

Ref<DML_21_2_f> DML_21_2_f::ParseF(XMLTag* element, Object* context)
{
    Ref<DML_21_2_f> object = adoptRef(new DML_21_2_f(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_f(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_f&>(base);
    (void)context;
    o.m_psCText = DML_21_2_Values::Text(tag);
}

static void DumpDML_21_2_f(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_f&>(base);
    (void)o;
    (void)line;
    line.Text("m_psCText", o.m_psCText.get());
}

const DML_21_2_Class& DML_21_2_f::ChartClassOf()
{
    static const DML_21_2_Class kClass { "f", DML_21_2_Pattern::kText, nullptr, 0, ReadDML_21_2_f, &DumpDML_21_2_f };
    return kClass;
}

const DML_21_2_Class& DML_21_2_f::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_v_Numeric

DML_21_2_v_Numeric::~DML_21_2_v_Numeric() = default;

Ref<OpenXMLBase> DML_21_2_v_Numeric::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_v_Numeric(element));
}

Ref<DML_21_2_v_Numeric> DML_21_2_v_Numeric::ParseV_Numeric(XMLTag* element, Object* context)
{
    Ref<DML_21_2_v_Numeric> object = adoptRef(new DML_21_2_v_Numeric(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_v_Numeric(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_v_Numeric&>(base);
    (void)context;
    o.m_psV = DML_21_2_Values::Text(tag);
}

static void DumpDML_21_2_v_Numeric(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_v_Numeric&>(base);
    (void)o;
    (void)line;
    line.Text("m_psV", o.m_psV.get());
}

const DML_21_2_Class& DML_21_2_v_Numeric::ChartClassOf()
{
    static const DML_21_2_Class kClass { "v", DML_21_2_Pattern::kText, nullptr, 0, ReadDML_21_2_v_Numeric,
        &DumpDML_21_2_v_Numeric };
    return kClass;
}

const DML_21_2_Class& DML_21_2_v_Numeric::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_v_Text

DML_21_2_v_Text::~DML_21_2_v_Text() = default;

Ref<OpenXMLBase> DML_21_2_v_Text::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_v_Text(element));
}

Ref<DML_21_2_v_Text> DML_21_2_v_Text::ParseV_Text(XMLTag* element, Object* context)
{
    Ref<DML_21_2_v_Text> object = adoptRef(new DML_21_2_v_Text(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_v_Text(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_v_Text&>(base);
    (void)context;
    o.m_psV = DML_21_2_Values::Text(tag);
}

static void DumpDML_21_2_v_Text(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_v_Text&>(base);
    (void)o;
    (void)line;
    line.Text("m_psV", o.m_psV.get());
}

const DML_21_2_Class& DML_21_2_v_Text::ChartClassOf()
{
    static const DML_21_2_Class kClass { "v", DML_21_2_Pattern::kText, nullptr, 0, ReadDML_21_2_v_Text,
        &DumpDML_21_2_v_Text };
    return kClass;
}

const DML_21_2_Class& DML_21_2_v_Text::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_catAx

DML_21_2_catAx::~DML_21_2_catAx() = default;

Ref<OpenXMLBase> DML_21_2_catAx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_catAx(element));
}

Ref<DML_21_2_catAx> DML_21_2_catAx::ParseCatAx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_catAx> object = adoptRef(new DML_21_2_catAx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_catAxChildren[] = {
    { u"auto", false, &DML_21_2_auto::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pAuto = adoptRef(static_cast<DML_21_2_auto*>(v.leakRef()));
        } },
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pAxId = adoptRef(static_cast<DML_21_2_axId*>(v.leakRef()));
        } },
    { u"axPos", false, &DML_21_2_axPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pAxPos = adoptRef(static_cast<DML_21_2_axPos*>(v.leakRef()));
        } },
    { u"crossAx", false, &DML_21_2_crossAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pCrossAx = adoptRef(static_cast<DML_21_2_crossAx*>(v.leakRef()));
        } },
    { u"crosses", false, &DML_21_2_crosses::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pCrosses = adoptRef(static_cast<DML_21_2_crosses*>(v.leakRef()));
        } },
    { u"crossesAt", false, &DML_21_2_crossesAt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pCrossesAt = adoptRef(static_cast<DML_21_2_crossesAt*>(v.leakRef()));
        } },
    { u"delete", false, &DML_21_2_delete::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pDelete = adoptRef(static_cast<DML_21_2_delete*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"lblAlgn", false, &DML_21_2_lblAlgn::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pLblAlgn = adoptRef(static_cast<DML_21_2_lblAlgn*>(v.leakRef()));
        } },
    { u"lblOffset", false, &DML_21_2_lblOffset::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pLblOffset = adoptRef(static_cast<DML_21_2_lblOffset*>(v.leakRef()));
        } },
    { u"majorGridlines", false, &DML_21_2_majorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pMajorGridlines
                = adoptRef(static_cast<DML_21_2_majorGridlines*>(v.leakRef()));
        } },
    { u"majorTickMark", false, &DML_21_2_majorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pMajorTickMark
                = adoptRef(static_cast<DML_21_2_majorTickMark*>(v.leakRef()));
        } },
    { u"minorGridlines", false, &DML_21_2_minorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pMinorGridlines
                = adoptRef(static_cast<DML_21_2_minorGridlines*>(v.leakRef()));
        } },
    { u"minorTickMark", false, &DML_21_2_minorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pMinorTickMark
                = adoptRef(static_cast<DML_21_2_minorTickMark*>(v.leakRef()));
        } },
    { u"noMultiLvlLbl", false, &DML_21_2_noMultiLvlLbl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pNoMultiLvlLbl
                = adoptRef(static_cast<DML_21_2_noMultiLvlLbl*>(v.leakRef()));
        } },
    { u"numFmt", false, &DML_21_2_numFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pNumFmt = adoptRef(static_cast<DML_21_2_numFmt*>(v.leakRef()));
        } },
    { u"scaling", false, &DML_21_2_scaling::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pScaling = adoptRef(static_cast<DML_21_2_scaling*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tickLblPos", false, &DML_21_2_tickLblPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pTickLblPos = adoptRef(static_cast<DML_21_2_tickLblPos*>(v.leakRef()));
        } },
    { u"tickLblSkip", false, &DML_21_2_tickLblSkip::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pTickLblSkip = adoptRef(static_cast<DML_21_2_tickLblSkip*>(v.leakRef()));
        } },
    { u"tickMarkSkip", false, &DML_21_2_tickMarkSkip::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pTickMarkSkip
                = adoptRef(static_cast<DML_21_2_tickMarkSkip*>(v.leakRef()));
        } },
    { u"title", false, &DML_21_2_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pTitle = adoptRef(static_cast<DML_21_2_title*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_catAx&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_catAx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_catAx&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pAuto.get());
    line.Child(o.m_pAxId.get());
    line.Child(o.m_pAxPos.get());
    line.Child(o.m_pCrossAx.get());
    line.Child(o.m_pCrosses.get());
    line.Child(o.m_pCrossesAt.get());
    line.Child(o.m_pDelete.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLblAlgn.get());
    line.Child(o.m_pLblOffset.get());
    line.Child(o.m_pMajorGridlines.get());
    line.Child(o.m_pMajorTickMark.get());
    line.Child(o.m_pMinorGridlines.get());
    line.Child(o.m_pMinorTickMark.get());
    line.Child(o.m_pNoMultiLvlLbl.get());
    line.Child(o.m_pNumFmt.get());
    line.Child(o.m_pScaling.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTickLblPos.get());
    line.Child(o.m_pTickLblSkip.get());
    line.Child(o.m_pTickMarkSkip.get());
    line.Child(o.m_pTitle.get());
    line.Child(o.m_pTxPr.get());
}

const DML_21_2_Class& DML_21_2_catAx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "catAx", DML_21_2_Pattern::kWalk, kDML_21_2_catAxChildren,
        std::size(kDML_21_2_catAxChildren), nullptr, &DumpDML_21_2_catAx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_catAx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dateAx

DML_21_2_dateAx::~DML_21_2_dateAx() = default;

Ref<OpenXMLBase> DML_21_2_dateAx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dateAx(element));
}

Ref<DML_21_2_dateAx> DML_21_2_dateAx::ParseDateAx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dateAx> object = adoptRef(new DML_21_2_dateAx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_dateAxChildren[] = {
    { u"auto", false, &DML_21_2_auto::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pAuto = adoptRef(static_cast<DML_21_2_auto*>(v.leakRef()));
        } },
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pAxId = adoptRef(static_cast<DML_21_2_axId*>(v.leakRef()));
        } },
    { u"axPos", false, &DML_21_2_axPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pAxPos = adoptRef(static_cast<DML_21_2_axPos*>(v.leakRef()));
        } },
    { u"baseTimeUnit", false, &DML_21_2_baseTimeUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pBaseTimeUnit
                = adoptRef(static_cast<DML_21_2_baseTimeUnit*>(v.leakRef()));
        } },
    { u"crossAx", false, &DML_21_2_crossAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pCrossAx = adoptRef(static_cast<DML_21_2_crossAx*>(v.leakRef()));
        } },
    { u"crosses", false, &DML_21_2_crosses::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pCrosses = adoptRef(static_cast<DML_21_2_crosses*>(v.leakRef()));
        } },
    { u"crossesAt", false, &DML_21_2_crossesAt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pCrossesAt = adoptRef(static_cast<DML_21_2_crossesAt*>(v.leakRef()));
        } },
    { u"delete", false, &DML_21_2_delete::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pDelete = adoptRef(static_cast<DML_21_2_delete*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"lblOffset", false, &DML_21_2_lblOffset::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pLblOffset = adoptRef(static_cast<DML_21_2_lblOffset*>(v.leakRef()));
        } },
    { u"majorGridlines", false, &DML_21_2_majorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMajorGridlines
                = adoptRef(static_cast<DML_21_2_majorGridlines*>(v.leakRef()));
        } },
    { u"majorTickMark", false, &DML_21_2_majorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMajorTickMark
                = adoptRef(static_cast<DML_21_2_majorTickMark*>(v.leakRef()));
        } },
    { u"majorTimeUnit", false, &DML_21_2_majorTimeUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMajorTimeUnit
                = adoptRef(static_cast<DML_21_2_majorTimeUnit*>(v.leakRef()));
        } },
    { u"majorUnit", false, &DML_21_2_majorUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMajorUnit = adoptRef(static_cast<DML_21_2_majorUnit*>(v.leakRef()));
        } },
    { u"minorGridlines", false, &DML_21_2_minorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMinorGridlines
                = adoptRef(static_cast<DML_21_2_minorGridlines*>(v.leakRef()));
        } },
    { u"minorTickMark", false, &DML_21_2_minorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMinorTickMark
                = adoptRef(static_cast<DML_21_2_minorTickMark*>(v.leakRef()));
        } },
    { u"minorTimeUnit", false, &DML_21_2_minorTimeUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMinorTimeUnit
                = adoptRef(static_cast<DML_21_2_minorTimeUnit*>(v.leakRef()));
        } },
    { u"minorUnit", false, &DML_21_2_minorUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pMinorUnit = adoptRef(static_cast<DML_21_2_minorUnit*>(v.leakRef()));
        } },
    { u"numFmt", false, &DML_21_2_numFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pNumFmt = adoptRef(static_cast<DML_21_2_numFmt*>(v.leakRef()));
        } },
    { u"scaling", false, &DML_21_2_scaling::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pScaling = adoptRef(static_cast<DML_21_2_scaling*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tickLblPos", false, &DML_21_2_tickLblPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pTickLblPos = adoptRef(static_cast<DML_21_2_tickLblPos*>(v.leakRef()));
        } },
    { u"title", false, &DML_21_2_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pTitle = adoptRef(static_cast<DML_21_2_title*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dateAx&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_dateAx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dateAx&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pAuto.get());
    line.Child(o.m_pAxId.get());
    line.Child(o.m_pAxPos.get());
    line.Child(o.m_pBaseTimeUnit.get());
    line.Child(o.m_pCrossAx.get());
    line.Child(o.m_pCrosses.get());
    line.Child(o.m_pCrossesAt.get());
    line.Child(o.m_pDelete.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLblOffset.get());
    line.Child(o.m_pMajorGridlines.get());
    line.Child(o.m_pMajorTickMark.get());
    line.Child(o.m_pMajorTimeUnit.get());
    line.Child(o.m_pMajorUnit.get());
    line.Child(o.m_pMinorGridlines.get());
    line.Child(o.m_pMinorTickMark.get());
    line.Child(o.m_pMinorTimeUnit.get());
    line.Child(o.m_pMinorUnit.get());
    line.Child(o.m_pNumFmt.get());
    line.Child(o.m_pScaling.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTickLblPos.get());
    line.Child(o.m_pTitle.get());
    line.Child(o.m_pTxPr.get());
}

const DML_21_2_Class& DML_21_2_dateAx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dateAx", DML_21_2_Pattern::kWalk, kDML_21_2_dateAxChildren,
        std::size(kDML_21_2_dateAxChildren), nullptr, &DumpDML_21_2_dateAx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dateAx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_serAx

DML_21_2_serAx::~DML_21_2_serAx() = default;

Ref<OpenXMLBase> DML_21_2_serAx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_serAx(element));
}

Ref<DML_21_2_serAx> DML_21_2_serAx::ParseSerAx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_serAx> object = adoptRef(new DML_21_2_serAx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_serAxChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pAxId = adoptRef(static_cast<DML_21_2_axId*>(v.leakRef()));
        } },
    { u"axPos", false, &DML_21_2_axPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pAxPos = adoptRef(static_cast<DML_21_2_axPos*>(v.leakRef()));
        } },
    { u"crossAx", false, &DML_21_2_crossAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pCrossAx = adoptRef(static_cast<DML_21_2_crossAx*>(v.leakRef()));
        } },
    { u"crosses", false, &DML_21_2_crosses::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pCrosses = adoptRef(static_cast<DML_21_2_crosses*>(v.leakRef()));
        } },
    { u"crossesAt", false, &DML_21_2_crossesAt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pCrossesAt = adoptRef(static_cast<DML_21_2_crossesAt*>(v.leakRef()));
        } },
    { u"delete", false, &DML_21_2_delete::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pDelete = adoptRef(static_cast<DML_21_2_delete*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"majorGridlines", false, &DML_21_2_majorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pMajorGridlines
                = adoptRef(static_cast<DML_21_2_majorGridlines*>(v.leakRef()));
        } },
    { u"majorTickMark", false, &DML_21_2_majorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pMajorTickMark
                = adoptRef(static_cast<DML_21_2_majorTickMark*>(v.leakRef()));
        } },
    { u"minorGridlines", false, &DML_21_2_minorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pMinorGridlines
                = adoptRef(static_cast<DML_21_2_minorGridlines*>(v.leakRef()));
        } },
    { u"minorTickMark", false, &DML_21_2_minorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pMinorTickMark
                = adoptRef(static_cast<DML_21_2_minorTickMark*>(v.leakRef()));
        } },
    { u"numFmt", false, &DML_21_2_numFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pNumFmt = adoptRef(static_cast<DML_21_2_numFmt*>(v.leakRef()));
        } },
    { u"scaling", false, &DML_21_2_scaling::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pScaling = adoptRef(static_cast<DML_21_2_scaling*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tickLblPos", false, &DML_21_2_tickLblPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pTickLblPos = adoptRef(static_cast<DML_21_2_tickLblPos*>(v.leakRef()));
        } },
    { u"tickLblSkip", false, &DML_21_2_tickLblSkip::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pTickLblSkip = adoptRef(static_cast<DML_21_2_tickLblSkip*>(v.leakRef()));
        } },
    { u"tickMarkSkip", false, &DML_21_2_tickMarkSkip::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pTickMarkSkip
                = adoptRef(static_cast<DML_21_2_tickMarkSkip*>(v.leakRef()));
        } },
    { u"title", false, &DML_21_2_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pTitle = adoptRef(static_cast<DML_21_2_title*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serAx&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_serAx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_serAx&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pAxId.get());
    line.Child(o.m_pAxPos.get());
    line.Child(o.m_pCrossAx.get());
    line.Child(o.m_pCrosses.get());
    line.Child(o.m_pCrossesAt.get());
    line.Child(o.m_pDelete.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pMajorGridlines.get());
    line.Child(o.m_pMajorTickMark.get());
    line.Child(o.m_pMinorGridlines.get());
    line.Child(o.m_pMinorTickMark.get());
    line.Child(o.m_pNumFmt.get());
    line.Child(o.m_pScaling.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTickLblPos.get());
    line.Child(o.m_pTickLblSkip.get());
    line.Child(o.m_pTickMarkSkip.get());
    line.Child(o.m_pTitle.get());
    line.Child(o.m_pTxPr.get());
}

const DML_21_2_Class& DML_21_2_serAx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "serAx", DML_21_2_Pattern::kWalk, kDML_21_2_serAxChildren,
        std::size(kDML_21_2_serAxChildren), nullptr, &DumpDML_21_2_serAx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_serAx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_valAx

DML_21_2_valAx::~DML_21_2_valAx() = default;

Ref<OpenXMLBase> DML_21_2_valAx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_valAx(element));
}

Ref<DML_21_2_valAx> DML_21_2_valAx::ParseValAx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_valAx> object = adoptRef(new DML_21_2_valAx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_valAxChildren[] = {
    { u"axId", false, &DML_21_2_axId::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pAxId = adoptRef(static_cast<DML_21_2_axId*>(v.leakRef()));
        } },
    { u"axPos", false, &DML_21_2_axPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pAxPos = adoptRef(static_cast<DML_21_2_axPos*>(v.leakRef()));
        } },
    { u"crossAx", false, &DML_21_2_crossAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pCrossAx = adoptRef(static_cast<DML_21_2_crossAx*>(v.leakRef()));
        } },
    { u"crossBetween", false, &DML_21_2_crossBetween::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pCrossBetween
                = adoptRef(static_cast<DML_21_2_crossBetween*>(v.leakRef()));
        } },
    { u"crosses", false, &DML_21_2_crosses::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pCrosses = adoptRef(static_cast<DML_21_2_crosses*>(v.leakRef()));
        } },
    { u"crossesAt", false, &DML_21_2_crossesAt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pCrossesAt = adoptRef(static_cast<DML_21_2_crossesAt*>(v.leakRef()));
        } },
    { u"delete", false, &DML_21_2_delete::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pDelete = adoptRef(static_cast<DML_21_2_delete*>(v.leakRef()));
        } },
    { u"dispUnits", false, &DML_21_2_dispUnits::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pDispUnits = adoptRef(static_cast<DML_21_2_dispUnits*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"majorGridlines", false, &DML_21_2_majorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pMajorGridlines
                = adoptRef(static_cast<DML_21_2_majorGridlines*>(v.leakRef()));
        } },
    { u"majorTickMark", false, &DML_21_2_majorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pMajorTickMark
                = adoptRef(static_cast<DML_21_2_majorTickMark*>(v.leakRef()));
        } },
    { u"majorUnit", false, &DML_21_2_majorUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pMajorUnit = adoptRef(static_cast<DML_21_2_majorUnit*>(v.leakRef()));
        } },
    { u"minorGridlines", false, &DML_21_2_minorGridlines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pMinorGridlines
                = adoptRef(static_cast<DML_21_2_minorGridlines*>(v.leakRef()));
        } },
    { u"minorTickMark", false, &DML_21_2_minorTickMark::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pMinorTickMark
                = adoptRef(static_cast<DML_21_2_minorTickMark*>(v.leakRef()));
        } },
    { u"minorUnit", false, &DML_21_2_minorUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pMinorUnit = adoptRef(static_cast<DML_21_2_minorUnit*>(v.leakRef()));
        } },
    { u"numFmt", false, &DML_21_2_numFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pNumFmt = adoptRef(static_cast<DML_21_2_numFmt*>(v.leakRef()));
        } },
    { u"scaling", false, &DML_21_2_scaling::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pScaling = adoptRef(static_cast<DML_21_2_scaling*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tickLblPos", false, &DML_21_2_tickLblPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pTickLblPos = adoptRef(static_cast<DML_21_2_tickLblPos*>(v.leakRef()));
        } },
    { u"title", false, &DML_21_2_title::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pTitle = adoptRef(static_cast<DML_21_2_title*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_valAx&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_valAx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_valAx&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pAxId.get());
    line.Child(o.m_pAxPos.get());
    line.Child(o.m_pCrossAx.get());
    line.Child(o.m_pCrossBetween.get());
    line.Child(o.m_pCrosses.get());
    line.Child(o.m_pCrossesAt.get());
    line.Child(o.m_pDelete.get());
    line.Child(o.m_pDispUnits.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pMajorGridlines.get());
    line.Child(o.m_pMajorTickMark.get());
    line.Child(o.m_pMajorUnit.get());
    line.Child(o.m_pMinorGridlines.get());
    line.Child(o.m_pMinorTickMark.get());
    line.Child(o.m_pMinorUnit.get());
    line.Child(o.m_pNumFmt.get());
    line.Child(o.m_pScaling.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTickLblPos.get());
    line.Child(o.m_pTitle.get());
    line.Child(o.m_pTxPr.get());
}

const DML_21_2_Class& DML_21_2_valAx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "valAx", DML_21_2_Pattern::kWalk, kDML_21_2_valAxChildren,
        std::size(kDML_21_2_valAxChildren), nullptr, &DumpDML_21_2_valAx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_valAx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_scaling

DML_21_2_scaling::~DML_21_2_scaling() = default;

Ref<OpenXMLBase> DML_21_2_scaling::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_scaling(element));
}

Ref<DML_21_2_scaling> DML_21_2_scaling::ParseScaling(XMLTag* element, Object* context)
{
    Ref<DML_21_2_scaling> object = adoptRef(new DML_21_2_scaling(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_scalingChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scaling&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"logBase", false, &DML_21_2_logBase::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scaling&>(o).m_pLogBase = adoptRef(static_cast<DML_21_2_logBase*>(v.leakRef()));
        } },
    { u"max", false, &DML_21_2_max::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scaling&>(o).m_pMax = adoptRef(static_cast<DML_21_2_max*>(v.leakRef()));
        } },
    { u"min", false, &DML_21_2_min::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scaling&>(o).m_pMin = adoptRef(static_cast<DML_21_2_min*>(v.leakRef()));
        } },
    { u"orientation", false, &DML_21_2_orientation::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_scaling&>(o).m_pOrientation
                = adoptRef(static_cast<DML_21_2_orientation*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_scaling(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_scaling&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLogBase.get());
    line.Child(o.m_pMax.get());
    line.Child(o.m_pMin.get());
    line.Child(o.m_pOrientation.get());
}

const DML_21_2_Class& DML_21_2_scaling::ChartClassOf()
{
    static const DML_21_2_Class kClass { "scaling", DML_21_2_Pattern::kWalk, kDML_21_2_scalingChildren,
        std::size(kDML_21_2_scalingChildren), nullptr, &DumpDML_21_2_scaling };
    return kClass;
}

const DML_21_2_Class& DML_21_2_scaling::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_majorGridlines

DML_21_2_majorGridlines::~DML_21_2_majorGridlines() = default;

Ref<OpenXMLBase> DML_21_2_majorGridlines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_majorGridlines(element));
}

Ref<DML_21_2_majorGridlines> DML_21_2_majorGridlines::ParseMajorGridlines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_majorGridlines> object = adoptRef(new DML_21_2_majorGridlines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_majorGridlinesChildren[] = {
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_majorGridlines&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_majorGridlines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_majorGridlines&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSpPr.get());
}

const DML_21_2_Class& DML_21_2_majorGridlines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "majorGridlines", DML_21_2_Pattern::kWalk, kDML_21_2_majorGridlinesChildren,
        std::size(kDML_21_2_majorGridlinesChildren), nullptr, &DumpDML_21_2_majorGridlines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_majorGridlines::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_minorGridlines

DML_21_2_minorGridlines::~DML_21_2_minorGridlines() = default;

Ref<OpenXMLBase> DML_21_2_minorGridlines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_minorGridlines(element));
}

Ref<DML_21_2_minorGridlines> DML_21_2_minorGridlines::ParseMinorGridlines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_minorGridlines> object = adoptRef(new DML_21_2_minorGridlines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_minorGridlinesChildren[] = {
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_minorGridlines&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_minorGridlines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_minorGridlines&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSpPr.get());
}

const DML_21_2_Class& DML_21_2_minorGridlines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "minorGridlines", DML_21_2_Pattern::kWalk, kDML_21_2_minorGridlinesChildren,
        std::size(kDML_21_2_minorGridlinesChildren), nullptr, &DumpDML_21_2_minorGridlines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_minorGridlines::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dispUnits

DML_21_2_dispUnits::~DML_21_2_dispUnits() = default;

Ref<OpenXMLBase> DML_21_2_dispUnits::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dispUnits(element));
}

Ref<DML_21_2_dispUnits> DML_21_2_dispUnits::ParseDispUnits(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dispUnits> object = adoptRef(new DML_21_2_dispUnits(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_dispUnitsChildren[] = {
    { u"builtInUnit", false, &DML_21_2_builtInUnit::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dispUnits&>(o).m_pBuiltInUnit
                = adoptRef(static_cast<DML_21_2_builtInUnit*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_dispUnits(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dispUnits&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pBuiltInUnit.get());
}

const DML_21_2_Class& DML_21_2_dispUnits::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dispUnits", DML_21_2_Pattern::kWalk, kDML_21_2_dispUnitsChildren,
        std::size(kDML_21_2_dispUnitsChildren), nullptr, &DumpDML_21_2_dispUnits };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dispUnits::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_axId

DML_21_2_axId::~DML_21_2_axId() = default;

Ref<OpenXMLBase> DML_21_2_axId::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_axId(element));
}

Ref<DML_21_2_axId> DML_21_2_axId::ParseAxId(XMLTag* element, Object* context)
{
    Ref<DML_21_2_axId> object = adoptRef(new DML_21_2_axId(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_axId(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_axId&>(base);
    (void)context;
    o.m_iAxId = DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_axId(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_axId&>(base);
    (void)o;
    (void)line;
    line.Signed("m_iAxId", o.m_iAxId);
}

const DML_21_2_Class& DML_21_2_axId::ChartClassOf()
{
    static const DML_21_2_Class kClass { "axId", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_axId,
        &DumpDML_21_2_axId };
    return kClass;
}

const DML_21_2_Class& DML_21_2_axId::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_crossAx

DML_21_2_crossAx::~DML_21_2_crossAx() = default;

Ref<OpenXMLBase> DML_21_2_crossAx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_crossAx(element));
}

Ref<DML_21_2_crossAx> DML_21_2_crossAx::ParseCrossAx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_crossAx> object = adoptRef(new DML_21_2_crossAx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_crossAx(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_crossAx&>(base);
    (void)context;
    o.m_uiCrossAx = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_crossAx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_crossAx&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiCrossAx", o.m_uiCrossAx);
}

const DML_21_2_Class& DML_21_2_crossAx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "crossAx", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_crossAx,
        &DumpDML_21_2_crossAx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_crossAx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_lblOffset

DML_21_2_lblOffset::~DML_21_2_lblOffset() = default;

Ref<OpenXMLBase> DML_21_2_lblOffset::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_lblOffset(element));
}

Ref<DML_21_2_lblOffset> DML_21_2_lblOffset::ParseLblOffset(XMLTag* element, Object* context)
{
    Ref<DML_21_2_lblOffset> object = adoptRef(new DML_21_2_lblOffset(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_lblOffset(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_lblOffset&>(base);
    (void)context;
    o.m_uiLblOffset = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_lblOffset(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_lblOffset&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiLblOffset", o.m_uiLblOffset);
}

const DML_21_2_Class& DML_21_2_lblOffset::ChartClassOf()
{
    static const DML_21_2_Class kClass { "lblOffset", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_lblOffset,
        &DumpDML_21_2_lblOffset };
    return kClass;
}

const DML_21_2_Class& DML_21_2_lblOffset::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_auto

DML_21_2_auto::~DML_21_2_auto() = default;

Ref<OpenXMLBase> DML_21_2_auto::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_auto(element));
}

Ref<DML_21_2_auto> DML_21_2_auto::ParseAuto(XMLTag* element, Object* context)
{
    Ref<DML_21_2_auto> object = adoptRef(new DML_21_2_auto(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_auto(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_auto&>(base);
    (void)context;
    o.m_bAuto = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_auto(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_auto&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bAuto", o.m_bAuto);
}

const DML_21_2_Class& DML_21_2_auto::ChartClassOf()
{
    static const DML_21_2_Class kClass { "auto", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_auto,
        &DumpDML_21_2_auto };
    return kClass;
}

const DML_21_2_Class& DML_21_2_auto::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_delete

DML_21_2_delete::~DML_21_2_delete() = default;

Ref<OpenXMLBase> DML_21_2_delete::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_delete(element));
}

Ref<DML_21_2_delete> DML_21_2_delete::ParseDelete(XMLTag* element, Object* context)
{
    Ref<DML_21_2_delete> object = adoptRef(new DML_21_2_delete(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_delete(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_delete&>(base);
    (void)context;
    o.m_bDelete = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_delete(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_delete&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bDelete", o.m_bDelete);
}

const DML_21_2_Class& DML_21_2_delete::ChartClassOf()
{
    static const DML_21_2_Class kClass { "delete", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_delete,
        &DumpDML_21_2_delete };
    return kClass;
}

const DML_21_2_Class& DML_21_2_delete::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_noMultiLvlLbl

DML_21_2_noMultiLvlLbl::~DML_21_2_noMultiLvlLbl() = default;

Ref<OpenXMLBase> DML_21_2_noMultiLvlLbl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_noMultiLvlLbl(element));
}

Ref<DML_21_2_noMultiLvlLbl> DML_21_2_noMultiLvlLbl::ParseNoMultiLvlLbl(XMLTag* element, Object* context)
{
    Ref<DML_21_2_noMultiLvlLbl> object = adoptRef(new DML_21_2_noMultiLvlLbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_noMultiLvlLbl(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_noMultiLvlLbl&>(base);
    (void)context;
    o.m_bNoMultiLvlLbl = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_noMultiLvlLbl(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_noMultiLvlLbl&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bNoMultiLvlLbl", o.m_bNoMultiLvlLbl);
}

const DML_21_2_Class& DML_21_2_noMultiLvlLbl::ChartClassOf()
{
    static const DML_21_2_Class kClass { "noMultiLvlLbl", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_noMultiLvlLbl, &DumpDML_21_2_noMultiLvlLbl };
    return kClass;
}

const DML_21_2_Class& DML_21_2_noMultiLvlLbl::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_axPos

DML_21_2_axPos::~DML_21_2_axPos() = default;

Ref<OpenXMLBase> DML_21_2_axPos::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_axPos(element));
}

Ref<DML_21_2_axPos> DML_21_2_axPos::ParseAxPos(XMLTag* element, Object* context)
{
    Ref<DML_21_2_axPos> object = adoptRef(new DML_21_2_axPos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_axPos(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_axPos&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"b")
            o.m_bBottom = any = true;
        if (v && v->View() == u"t")
            o.m_bTop = any = true;
        if (v && v->View() == u"l")
            o.m_bLeft = any = true;
        if (!any)
            o.m_bRight = true;
    }
}

static void DumpDML_21_2_axPos(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_axPos&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bBottom", o.m_bBottom);
    line.Flag("m_bTop", o.m_bTop);
    line.Flag("m_bLeft", o.m_bLeft);
    line.Flag("m_bRight", o.m_bRight);
}

const DML_21_2_Class& DML_21_2_axPos::ChartClassOf()
{
    static const DML_21_2_Class kClass { "axPos", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_axPos,
        &DumpDML_21_2_axPos };
    return kClass;
}

const DML_21_2_Class& DML_21_2_axPos::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_crosses

DML_21_2_crosses::~DML_21_2_crosses() = default;

Ref<OpenXMLBase> DML_21_2_crosses::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_crosses(element));
}

Ref<DML_21_2_crosses> DML_21_2_crosses::ParseCrosses(XMLTag* element, Object* context)
{
    Ref<DML_21_2_crosses> object = adoptRef(new DML_21_2_crosses(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_crosses(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_crosses&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"min")
            o.m_bMin = any = true;
        if (v && v->View() == u"max")
            o.m_bMax = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_crosses(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_crosses&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bMin", o.m_bMin);
    line.Flag("m_bMax", o.m_bMax);
}

const DML_21_2_Class& DML_21_2_crosses::ChartClassOf()
{
    static const DML_21_2_Class kClass { "crosses", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_crosses,
        &DumpDML_21_2_crosses };
    return kClass;
}

const DML_21_2_Class& DML_21_2_crosses::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_crossBetween

DML_21_2_crossBetween::~DML_21_2_crossBetween() = default;

Ref<OpenXMLBase> DML_21_2_crossBetween::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_crossBetween(element));
}

Ref<DML_21_2_crossBetween> DML_21_2_crossBetween::ParseCrossBetween(XMLTag* element, Object* context)
{
    Ref<DML_21_2_crossBetween> object = adoptRef(new DML_21_2_crossBetween(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_crossBetween(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_crossBetween&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"between")
            o.m_bBetween = any = true;
        if (!any)
            o.m_bMidCat = true;
    }
}

static void DumpDML_21_2_crossBetween(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_crossBetween&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bBetween", o.m_bBetween);
    line.Flag("m_bMidCat", o.m_bMidCat);
}

const DML_21_2_Class& DML_21_2_crossBetween::ChartClassOf()
{
    static const DML_21_2_Class kClass { "crossBetween", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_crossBetween, &DumpDML_21_2_crossBetween };
    return kClass;
}

const DML_21_2_Class& DML_21_2_crossBetween::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_lblAlgn

DML_21_2_lblAlgn::~DML_21_2_lblAlgn() = default;

Ref<OpenXMLBase> DML_21_2_lblAlgn::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_lblAlgn(element));
}

Ref<DML_21_2_lblAlgn> DML_21_2_lblAlgn::ParseLblAlgn(XMLTag* element, Object* context)
{
    Ref<DML_21_2_lblAlgn> object = adoptRef(new DML_21_2_lblAlgn(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_lblAlgn(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_lblAlgn&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"l")
            o.m_bL = any = true;
        if (v && v->View() == u"r")
            o.m_bR = any = true;
        if (!any)
            o.m_bCtr = true;
    }
}

static void DumpDML_21_2_lblAlgn(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_lblAlgn&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bL", o.m_bL);
    line.Flag("m_bR", o.m_bR);
    line.Flag("m_bCtr", o.m_bCtr);
}

const DML_21_2_Class& DML_21_2_lblAlgn::ChartClassOf()
{
    static const DML_21_2_Class kClass { "lblAlgn", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_lblAlgn,
        &DumpDML_21_2_lblAlgn };
    return kClass;
}

const DML_21_2_Class& DML_21_2_lblAlgn::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_tickLblPos

DML_21_2_tickLblPos::~DML_21_2_tickLblPos() = default;

Ref<OpenXMLBase> DML_21_2_tickLblPos::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_tickLblPos(element));
}

Ref<DML_21_2_tickLblPos> DML_21_2_tickLblPos::ParseTickLblPos(XMLTag* element, Object* context)
{
    Ref<DML_21_2_tickLblPos> object = adoptRef(new DML_21_2_tickLblPos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_tickLblPos(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_tickLblPos&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"high")
            o.m_bHigh = any = true;
        if (v && v->View() == u"low")
            o.m_bLow = any = true;
        if (v && v->View() == u"nextTo")
            o.m_bNextTo = any = true;
        if (v && v->View() == u"none")
            o.m_bNone = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_tickLblPos(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_tickLblPos&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bHigh", o.m_bHigh);
    line.Flag("m_bLow", o.m_bLow);
    line.Flag("m_bNextTo", o.m_bNextTo);
    line.Flag("m_bNone", o.m_bNone);
}

const DML_21_2_Class& DML_21_2_tickLblPos::ChartClassOf()
{
    static const DML_21_2_Class kClass { "tickLblPos", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_tickLblPos,
        &DumpDML_21_2_tickLblPos };
    return kClass;
}

const DML_21_2_Class& DML_21_2_tickLblPos::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_majorTickMark

DML_21_2_majorTickMark::~DML_21_2_majorTickMark() = default;

Ref<OpenXMLBase> DML_21_2_majorTickMark::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_majorTickMark(element));
}

Ref<DML_21_2_majorTickMark> DML_21_2_majorTickMark::ParseMajorTickMark(XMLTag* element, Object* context)
{
    Ref<DML_21_2_majorTickMark> object = adoptRef(new DML_21_2_majorTickMark(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_majorTickMark(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_majorTickMark&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"cross")
            o.m_bCross = any = true;
        if (v && v->View() == u"in")
            o.m_bIn = any = true;
        if (v && v->View() == u"out")
            o.m_bOut = any = true;
        if (!any)
            o.m_bNone = true;
    }
}

static void DumpDML_21_2_majorTickMark(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_majorTickMark&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bCross", o.m_bCross);
    line.Flag("m_bIn", o.m_bIn);
    line.Flag("m_bOut", o.m_bOut);
    line.Flag("m_bNone", o.m_bNone);
}

const DML_21_2_Class& DML_21_2_majorTickMark::ChartClassOf()
{
    static const DML_21_2_Class kClass { "majorTickMark", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_majorTickMark, &DumpDML_21_2_majorTickMark };
    return kClass;
}

const DML_21_2_Class& DML_21_2_majorTickMark::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_minorTickMark

DML_21_2_minorTickMark::~DML_21_2_minorTickMark() = default;

Ref<OpenXMLBase> DML_21_2_minorTickMark::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_minorTickMark(element));
}

Ref<DML_21_2_minorTickMark> DML_21_2_minorTickMark::ParseMinorTickMark(XMLTag* element, Object* context)
{
    Ref<DML_21_2_minorTickMark> object = adoptRef(new DML_21_2_minorTickMark(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_minorTickMark(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_minorTickMark&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"cross")
            o.m_bCross = any = true;
        if (v && v->View() == u"in")
            o.m_bIn = any = true;
        if (v && v->View() == u"out")
            o.m_bOut = any = true;
        if (!any)
            o.m_bNone = true;
    }
}

static void DumpDML_21_2_minorTickMark(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_minorTickMark&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bCross", o.m_bCross);
    line.Flag("m_bIn", o.m_bIn);
    line.Flag("m_bOut", o.m_bOut);
    line.Flag("m_bNone", o.m_bNone);
}

const DML_21_2_Class& DML_21_2_minorTickMark::ChartClassOf()
{
    static const DML_21_2_Class kClass { "minorTickMark", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_minorTickMark, &DumpDML_21_2_minorTickMark };
    return kClass;
}

const DML_21_2_Class& DML_21_2_minorTickMark::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_orientation

DML_21_2_orientation::~DML_21_2_orientation() = default;

Ref<OpenXMLBase> DML_21_2_orientation::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_orientation(element));
}

Ref<DML_21_2_orientation> DML_21_2_orientation::ParseOrientation(XMLTag* element, Object* context)
{
    Ref<DML_21_2_orientation> object = adoptRef(new DML_21_2_orientation(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_orientation(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_orientation&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"maxMin")
            o.m_bMaxMin = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_orientation(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_orientation&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bMaxMin", o.m_bMaxMin);
}

const DML_21_2_Class& DML_21_2_orientation::ChartClassOf()
{
    static const DML_21_2_Class kClass { "orientation", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_orientation,
        &DumpDML_21_2_orientation };
    return kClass;
}

const DML_21_2_Class& DML_21_2_orientation::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_baseTimeUnit

DML_21_2_baseTimeUnit::~DML_21_2_baseTimeUnit() = default;

Ref<OpenXMLBase> DML_21_2_baseTimeUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_baseTimeUnit(element));
}

Ref<DML_21_2_baseTimeUnit> DML_21_2_baseTimeUnit::ParseBaseTimeUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_baseTimeUnit> object = adoptRef(new DML_21_2_baseTimeUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_baseTimeUnit(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_baseTimeUnit&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"days")
            o.m_bDays = any = true;
        if (v && v->View() == u"months")
            o.m_bMonths = any = true;
        if (!any)
            o.m_bYears = true;
    }
}

static void DumpDML_21_2_baseTimeUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_baseTimeUnit&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bDays", o.m_bDays);
    line.Flag("m_bMonths", o.m_bMonths);
    line.Flag("m_bYears", o.m_bYears);
}

const DML_21_2_Class& DML_21_2_baseTimeUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "baseTimeUnit", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_baseTimeUnit, &DumpDML_21_2_baseTimeUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_baseTimeUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_numFmt

DML_21_2_numFmt::~DML_21_2_numFmt() = default;

Ref<OpenXMLBase> DML_21_2_numFmt::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_numFmt(element));
}

Ref<DML_21_2_numFmt> DML_21_2_numFmt::ParseNumFmt(XMLTag* element, Object* context)
{
    Ref<DML_21_2_numFmt> object = adoptRef(new DML_21_2_numFmt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_numFmt(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_numFmt&>(base);
    (void)context;
    o.m_psFormatCode = DML_21_2_Values::Attribute(tag, u"formatCode");
    o.m_bSourceLinked = OpenXMLHelper::BoolFromString(DML_21_2_Values::Attribute(tag, u"sourceLinked").get());
}

static void DumpDML_21_2_numFmt(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_numFmt&>(base);
    (void)o;
    (void)line;
    line.Text("m_psFormatCode", o.m_psFormatCode.get());
    line.Flag("m_bSourceLinked", o.m_bSourceLinked);
}

const DML_21_2_Class& DML_21_2_numFmt::ChartClassOf()
{
    static const DML_21_2_Class kClass { "numFmt", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_numFmt,
        &DumpDML_21_2_numFmt };
    return kClass;
}

const DML_21_2_Class& DML_21_2_numFmt::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_crossesAt

DML_21_2_crossesAt::~DML_21_2_crossesAt() = default;

Ref<OpenXMLBase> DML_21_2_crossesAt::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_crossesAt(element));
}

Ref<DML_21_2_crossesAt> DML_21_2_crossesAt::ParseCrossesAt(XMLTag* element, Object* context)
{
    Ref<DML_21_2_crossesAt> object = adoptRef(new DML_21_2_crossesAt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_crossesAt(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_crossesAt&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_crossesAt::ChartClassOf()
{
    static const DML_21_2_Class kClass { "crossesAt", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_crossesAt };
    return kClass;
}

const DML_21_2_Class& DML_21_2_crossesAt::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_logBase

DML_21_2_logBase::~DML_21_2_logBase() = default;

Ref<OpenXMLBase> DML_21_2_logBase::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_logBase(element));
}

Ref<DML_21_2_logBase> DML_21_2_logBase::ParseLogBase(XMLTag* element, Object* context)
{
    Ref<DML_21_2_logBase> object = adoptRef(new DML_21_2_logBase(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_logBase(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_logBase&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_logBase::ChartClassOf()
{
    static const DML_21_2_Class kClass { "logBase", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_logBase };
    return kClass;
}

const DML_21_2_Class& DML_21_2_logBase::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_max

DML_21_2_max::~DML_21_2_max() = default;

Ref<OpenXMLBase> DML_21_2_max::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_max(element));
}

Ref<DML_21_2_max> DML_21_2_max::ParseMax(XMLTag* element, Object* context)
{
    Ref<DML_21_2_max> object = adoptRef(new DML_21_2_max(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_max(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_max&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_max::ChartClassOf()
{
    static const DML_21_2_Class kClass { "max", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_max };
    return kClass;
}

const DML_21_2_Class& DML_21_2_max::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_min

DML_21_2_min::~DML_21_2_min() = default;

Ref<OpenXMLBase> DML_21_2_min::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_min(element));
}

Ref<DML_21_2_min> DML_21_2_min::ParseMin(XMLTag* element, Object* context)
{
    Ref<DML_21_2_min> object = adoptRef(new DML_21_2_min(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_min(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_min&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_min::ChartClassOf()
{
    static const DML_21_2_Class kClass { "min", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_min };
    return kClass;
}

const DML_21_2_Class& DML_21_2_min::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_majorUnit

DML_21_2_majorUnit::~DML_21_2_majorUnit() = default;

Ref<OpenXMLBase> DML_21_2_majorUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_majorUnit(element));
}

Ref<DML_21_2_majorUnit> DML_21_2_majorUnit::ParseMajorUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_majorUnit> object = adoptRef(new DML_21_2_majorUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_majorUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_majorUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_majorUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "majorUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_majorUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_majorUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_minorUnit

DML_21_2_minorUnit::~DML_21_2_minorUnit() = default;

Ref<OpenXMLBase> DML_21_2_minorUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_minorUnit(element));
}

Ref<DML_21_2_minorUnit> DML_21_2_minorUnit::ParseMinorUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_minorUnit> object = adoptRef(new DML_21_2_minorUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_minorUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_minorUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_minorUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "minorUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_minorUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_minorUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_majorTimeUnit

DML_21_2_majorTimeUnit::~DML_21_2_majorTimeUnit() = default;

Ref<OpenXMLBase> DML_21_2_majorTimeUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_majorTimeUnit(element));
}

Ref<DML_21_2_majorTimeUnit> DML_21_2_majorTimeUnit::ParseMajorTimeUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_majorTimeUnit> object = adoptRef(new DML_21_2_majorTimeUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_majorTimeUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_majorTimeUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_majorTimeUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "majorTimeUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_majorTimeUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_majorTimeUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_minorTimeUnit

DML_21_2_minorTimeUnit::~DML_21_2_minorTimeUnit() = default;

Ref<OpenXMLBase> DML_21_2_minorTimeUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_minorTimeUnit(element));
}

Ref<DML_21_2_minorTimeUnit> DML_21_2_minorTimeUnit::ParseMinorTimeUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_minorTimeUnit> object = adoptRef(new DML_21_2_minorTimeUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_minorTimeUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_minorTimeUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_minorTimeUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "minorTimeUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_minorTimeUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_minorTimeUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_tickLblSkip

DML_21_2_tickLblSkip::~DML_21_2_tickLblSkip() = default;

Ref<OpenXMLBase> DML_21_2_tickLblSkip::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_tickLblSkip(element));
}

Ref<DML_21_2_tickLblSkip> DML_21_2_tickLblSkip::ParseTickLblSkip(XMLTag* element, Object* context)
{
    Ref<DML_21_2_tickLblSkip> object = adoptRef(new DML_21_2_tickLblSkip(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_tickLblSkip(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_tickLblSkip&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_tickLblSkip::ChartClassOf()
{
    static const DML_21_2_Class kClass { "tickLblSkip", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_tickLblSkip };
    return kClass;
}

const DML_21_2_Class& DML_21_2_tickLblSkip::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_tickMarkSkip

DML_21_2_tickMarkSkip::~DML_21_2_tickMarkSkip() = default;

Ref<OpenXMLBase> DML_21_2_tickMarkSkip::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_tickMarkSkip(element));
}

Ref<DML_21_2_tickMarkSkip> DML_21_2_tickMarkSkip::ParseTickMarkSkip(XMLTag* element, Object* context)
{
    Ref<DML_21_2_tickMarkSkip> object = adoptRef(new DML_21_2_tickMarkSkip(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_tickMarkSkip(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_tickMarkSkip&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_tickMarkSkip::ChartClassOf()
{
    static const DML_21_2_Class kClass { "tickMarkSkip", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_tickMarkSkip };
    return kClass;
}

const DML_21_2_Class& DML_21_2_tickMarkSkip::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_builtInUnit

DML_21_2_builtInUnit::~DML_21_2_builtInUnit() = default;

Ref<OpenXMLBase> DML_21_2_builtInUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_builtInUnit(element));
}

Ref<DML_21_2_builtInUnit> DML_21_2_builtInUnit::ParseBuiltInUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_builtInUnit> object = adoptRef(new DML_21_2_builtInUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_builtInUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_builtInUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_builtInUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "builtInUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_builtInUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_builtInUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_custUnit

DML_21_2_custUnit::~DML_21_2_custUnit() = default;

Ref<OpenXMLBase> DML_21_2_custUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_custUnit(element));
}

Ref<DML_21_2_custUnit> DML_21_2_custUnit::ParseCustUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_custUnit> object = adoptRef(new DML_21_2_custUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_custUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_custUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_custUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "custUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_custUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_custUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dispUnitsLbl

DML_21_2_dispUnitsLbl::~DML_21_2_dispUnitsLbl() = default;

Ref<OpenXMLBase> DML_21_2_dispUnitsLbl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dispUnitsLbl(element));
}

Ref<DML_21_2_dispUnitsLbl> DML_21_2_dispUnitsLbl::ParseDispUnitsLbl(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dispUnitsLbl> object = adoptRef(new DML_21_2_dispUnitsLbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_dispUnitsLbl(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dispUnitsLbl&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_dispUnitsLbl::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dispUnitsLbl", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_dispUnitsLbl };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dispUnitsLbl::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_legend

DML_21_2_legend::~DML_21_2_legend() = default;

Ref<OpenXMLBase> DML_21_2_legend::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_legend(element));
}

Ref<DML_21_2_legend> DML_21_2_legend::ParseLegend(XMLTag* element, Object* context)
{
    Ref<DML_21_2_legend> object = adoptRef(new DML_21_2_legend(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_legendChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"layout", false, &DML_21_2_layout::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pLayout = adoptRef(static_cast<DML_21_2_layout*>(v.leakRef()));
        } },
    { u"legendEntry", false, &DML_21_2_legendEntry::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pLegendEntry = adoptRef(static_cast<DML_21_2_legendEntry*>(v.leakRef()));
        } },
    { u"legendPos", false, &DML_21_2_legendPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pLegendPos = adoptRef(static_cast<DML_21_2_legendPos*>(v.leakRef()));
        } },
    { u"overlay", false, &DML_21_2_overlay::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pOverlay = adoptRef(static_cast<DML_21_2_overlay*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_legend&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_legend(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_legend&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLayout.get());
    line.Child(o.m_pLegendEntry.get());
    line.Child(o.m_pLegendPos.get());
    line.Child(o.m_pOverlay.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTxPr.get());
}

const DML_21_2_Class& DML_21_2_legend::ChartClassOf()
{
    static const DML_21_2_Class kClass { "legend", DML_21_2_Pattern::kWalk, kDML_21_2_legendChildren,
        std::size(kDML_21_2_legendChildren), nullptr, &DumpDML_21_2_legend };
    return kClass;
}

const DML_21_2_Class& DML_21_2_legend::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_title

DML_21_2_title::~DML_21_2_title() = default;

Ref<OpenXMLBase> DML_21_2_title::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_title(element));
}

Ref<DML_21_2_title> DML_21_2_title::ParseTitle(XMLTag* element, Object* context)
{
    Ref<DML_21_2_title> object = adoptRef(new DML_21_2_title(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_titleChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_title&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"layout", false, &DML_21_2_layout::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_title&>(o).m_pLayout = adoptRef(static_cast<DML_21_2_layout*>(v.leakRef()));
        } },
    { u"overlay", false, &DML_21_2_overlay::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_title&>(o).m_pOverlay = adoptRef(static_cast<DML_21_2_overlay*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_title&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Chart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_title&>(o).m_pTx_Chart = adoptRef(static_cast<DML_21_2_tx_Chart*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_title&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_title(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_title&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pLayout.get());
    line.Child(o.m_pOverlay.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTx_Chart.get());
    line.Child(o.m_pTxPr.get());
}

const DML_21_2_Class& DML_21_2_title::ChartClassOf()
{
    static const DML_21_2_Class kClass { "title", DML_21_2_Pattern::kWalk, kDML_21_2_titleChildren,
        std::size(kDML_21_2_titleChildren), nullptr, &DumpDML_21_2_title };
    return kClass;
}

const DML_21_2_Class& DML_21_2_title::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_tx_Chart

DML_21_2_tx_Chart::~DML_21_2_tx_Chart() = default;

Ref<OpenXMLBase> DML_21_2_tx_Chart::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_tx_Chart(element));
}

Ref<DML_21_2_tx_Chart> DML_21_2_tx_Chart::ParseTx_Chart(XMLTag* element, Object* context)
{
    Ref<DML_21_2_tx_Chart> object = adoptRef(new DML_21_2_tx_Chart(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_tx_ChartChildren[] = {
    { u"rich", false, &DML_21_2_rich::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_tx_Chart&>(o).m_pRich = adoptRef(static_cast<DML_21_2_rich*>(v.leakRef()));
        } },
    { u"strRef", false, &DML_21_2_strRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_tx_Chart&>(o).m_pStrRef = adoptRef(static_cast<DML_21_2_strRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_tx_Chart(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_tx_Chart&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pRich.get());
    line.Child(o.m_pStrRef.get());
}

const DML_21_2_Class& DML_21_2_tx_Chart::ChartClassOf()
{
    static const DML_21_2_Class kClass { "tx", DML_21_2_Pattern::kBaseWalk, kDML_21_2_tx_ChartChildren,
        std::size(kDML_21_2_tx_ChartChildren), nullptr, &DumpDML_21_2_tx_Chart };
    return kClass;
}

const DML_21_2_Class& DML_21_2_tx_Chart::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_rich

DML_21_2_rich::~DML_21_2_rich() = default;

DML_21_2_rich::DML_21_2_rich(XMLTag* element) : DML_21_2_Base(element), m_pCT_TextBody(A4_1_CT_TextBody::Create()) { }

Ref<OpenXMLBase> DML_21_2_rich::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_rich(element));
}

Ref<DML_21_2_rich> DML_21_2_rich::ParseRich(XMLTag* element, Object* context)
{
    Ref<DML_21_2_rich> object = adoptRef(new DML_21_2_rich(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_rich(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_rich&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_rich::ChartClassOf()
{
    static const DML_21_2_Class kClass { "rich", DML_21_2_Pattern::kRich, nullptr, 0, nullptr, &DumpDML_21_2_rich };
    return kClass;
}

const DML_21_2_Class& DML_21_2_rich::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_txPr

DML_21_2_txPr::~DML_21_2_txPr() = default;

Ref<OpenXMLBase> DML_21_2_txPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_txPr(element));
}

Ref<DML_21_2_txPr> DML_21_2_txPr::ParseTxPr(XMLTag* element, Object* context)
{
    Ref<DML_21_2_txPr> object = adoptRef(new DML_21_2_txPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_txPrChildren[] = {
    { u"bodyPr", true, &DML_21_1_2_1_bodyPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_txPr&>(o).m_pBodyPr = adoptRef(static_cast<DML_21_1_2_1_bodyPr*>(v.leakRef()));
        } },
    { u"lstStyle", true, &DML_21_1_2_4_lstStyle::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_txPr&>(o).m_pLstStyle = adoptRef(static_cast<DML_21_1_2_4_lstStyle*>(v.leakRef()));
        } },
    { u"p", true, &DML_21_1_2_2_p::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_txPr&>(o).m_pP = adoptRef(static_cast<DML_21_1_2_2_p*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_txPr(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_txPr&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pBodyPr.get());
    line.Child(o.m_pLstStyle.get());
    line.Child(o.m_pP.get());
}

const DML_21_2_Class& DML_21_2_txPr::ChartClassOf()
{
    static const DML_21_2_Class kClass { "txPr", DML_21_2_Pattern::kWalk, kDML_21_2_txPrChildren,
        std::size(kDML_21_2_txPrChildren), nullptr, &DumpDML_21_2_txPr };
    return kClass;
}

const DML_21_2_Class& DML_21_2_txPr::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_spPr

DML_21_2_spPr::~DML_21_2_spPr() = default;

Ref<OpenXMLBase> DML_21_2_spPr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_spPr(element));
}

Ref<DML_21_2_spPr> DML_21_2_spPr::ParseSpPr(XMLTag* element, Object* context)
{
    Ref<DML_21_2_spPr> object = adoptRef(new DML_21_2_spPr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_spPrChildren[] = {
    { u"gradFill", true, &DML_20_1_8_gradFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_spPr&>(o).m_pGradFill = adoptRef(static_cast<DML_20_1_8_gradFill*>(v.leakRef()));
        } },
    { u"ln", true, &DML_20_1_2_2_ln::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_spPr&>(o).m_pLn = adoptRef(static_cast<DML_20_1_2_2_ln*>(v.leakRef()));
        } },
    { u"noFill", true, &DML_20_1_8_noFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_spPr&>(o).m_pNoFill = adoptRef(static_cast<DML_20_1_8_noFill*>(v.leakRef()));
        } },
    { u"solidFill", true, &DML_20_1_8_solidFill::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_spPr&>(o).m_pSolidFill = adoptRef(static_cast<DML_20_1_8_solidFill*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_spPr(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_spPr&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSolidFill.get());
    line.Child(o.m_pGradFill.get());
    line.Child(o.m_pLn.get());
    line.Child(o.m_pNoFill.get());
}

const DML_21_2_Class& DML_21_2_spPr::ChartClassOf()
{
    static const DML_21_2_Class kClass { "spPr", DML_21_2_Pattern::kWalk, kDML_21_2_spPrChildren,
        std::size(kDML_21_2_spPrChildren), nullptr, &DumpDML_21_2_spPr };
    return kClass;
}

const DML_21_2_Class& DML_21_2_spPr::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_legendPos

DML_21_2_legendPos::~DML_21_2_legendPos() = default;

Ref<OpenXMLBase> DML_21_2_legendPos::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_legendPos(element));
}

Ref<DML_21_2_legendPos> DML_21_2_legendPos::ParseLegendPos(XMLTag* element, Object* context)
{
    Ref<DML_21_2_legendPos> object = adoptRef(new DML_21_2_legendPos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_legendPos(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_legendPos&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"b")
            o.m_bBottom = any = true;
        if (v && v->View() == u"t")
            o.m_bTop = any = true;
        if (v && v->View() == u"l")
            o.m_bLeft = any = true;
        if (v && v->View() == u"r")
            o.m_bRight = any = true;
        if (!any)
            o.m_bTopRight = true;
    }
}

static void DumpDML_21_2_legendPos(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_legendPos&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bBottom", o.m_bBottom);
    line.Flag("m_bTop", o.m_bTop);
    line.Flag("m_bLeft", o.m_bLeft);
    line.Flag("m_bRight", o.m_bRight);
    line.Flag("m_bTopRight", o.m_bTopRight);
}

const DML_21_2_Class& DML_21_2_legendPos::ChartClassOf()
{
    static const DML_21_2_Class kClass { "legendPos", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_legendPos,
        &DumpDML_21_2_legendPos };
    return kClass;
}

const DML_21_2_Class& DML_21_2_legendPos::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_overlay

DML_21_2_overlay::~DML_21_2_overlay() = default;

Ref<OpenXMLBase> DML_21_2_overlay::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_overlay(element));
}

Ref<DML_21_2_overlay> DML_21_2_overlay::ParseOverlay(XMLTag* element, Object* context)
{
    Ref<DML_21_2_overlay> object = adoptRef(new DML_21_2_overlay(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_overlay(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_overlay&>(base);
    (void)context;
    o.m_bOverlay = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_overlay(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_overlay&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bOverlay", o.m_bOverlay);
}

const DML_21_2_Class& DML_21_2_overlay::ChartClassOf()
{
    static const DML_21_2_Class kClass { "overlay", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_overlay,
        &DumpDML_21_2_overlay };
    return kClass;
}

const DML_21_2_Class& DML_21_2_overlay::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_legendEntry

DML_21_2_legendEntry::~DML_21_2_legendEntry() = default;

Ref<OpenXMLBase> DML_21_2_legendEntry::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_legendEntry(element));
}

Ref<DML_21_2_legendEntry> DML_21_2_legendEntry::ParseLegendEntry(XMLTag* element, Object* context)
{
    Ref<DML_21_2_legendEntry> object = adoptRef(new DML_21_2_legendEntry(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_legendEntry(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_legendEntry&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_legendEntry::ChartClassOf()
{
    static const DML_21_2_Class kClass { "legendEntry", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_legendEntry };
    return kClass;
}

const DML_21_2_Class& DML_21_2_legendEntry::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_layout

DML_21_2_layout::~DML_21_2_layout() = default;

Ref<OpenXMLBase> DML_21_2_layout::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_layout(element));
}

Ref<DML_21_2_layout> DML_21_2_layout::ParseLayout(XMLTag* element, Object* context)
{
    Ref<DML_21_2_layout> object = adoptRef(new DML_21_2_layout(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_layoutChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_layout&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"manualLayout", false, &DML_21_2_manualLayout::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_layout&>(o).m_pManualLayout
                = adoptRef(static_cast<DML_21_2_manualLayout*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_layout(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_layout&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pManualLayout.get());
}

const DML_21_2_Class& DML_21_2_layout::ChartClassOf()
{
    static const DML_21_2_Class kClass { "layout", DML_21_2_Pattern::kWalk, kDML_21_2_layoutChildren,
        std::size(kDML_21_2_layoutChildren), nullptr, &DumpDML_21_2_layout };
    return kClass;
}

const DML_21_2_Class& DML_21_2_layout::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_manualLayout

DML_21_2_manualLayout::~DML_21_2_manualLayout() = default;

Ref<OpenXMLBase> DML_21_2_manualLayout::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_manualLayout(element));
}

Ref<DML_21_2_manualLayout> DML_21_2_manualLayout::ParseManualLayout(XMLTag* element, Object* context)
{
    Ref<DML_21_2_manualLayout> object = adoptRef(new DML_21_2_manualLayout(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_manualLayoutChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_extLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"h", false, &DML_21_2_h::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_h = adoptRef(static_cast<DML_21_2_h*>(v.leakRef()));
        } },
    { u"hMode", false, &DML_21_2_hMode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_hMode = adoptRef(static_cast<DML_21_2_hMode*>(v.leakRef()));
        } },
    { u"layoutTarget", false, &DML_21_2_layoutTarget::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_layoutTarget
                = adoptRef(static_cast<DML_21_2_layoutTarget*>(v.leakRef()));
        } },
    { u"w", false, &DML_21_2_w::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_w = adoptRef(static_cast<DML_21_2_w*>(v.leakRef()));
        } },
    { u"wMode", false, &DML_21_2_wMode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_wMode = adoptRef(static_cast<DML_21_2_wMode*>(v.leakRef()));
        } },
    { u"x", false, &DML_21_2_x::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_x = adoptRef(static_cast<DML_21_2_x*>(v.leakRef()));
        } },
    { u"xMode", false, &DML_21_2_xMode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_xMode = adoptRef(static_cast<DML_21_2_xMode*>(v.leakRef()));
        } },
    { u"y", false, &DML_21_2_y::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_y = adoptRef(static_cast<DML_21_2_y*>(v.leakRef()));
        } },
    { u"yMode", false, &DML_21_2_yMode::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_manualLayout&>(o).m_yMode = adoptRef(static_cast<DML_21_2_yMode*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_manualLayout(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_manualLayout&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_extLst.get());
    line.Child(o.m_h.get());
    line.Child(o.m_hMode.get());
    line.Child(o.m_layoutTarget.get());
    line.Child(o.m_w.get());
    line.Child(o.m_wMode.get());
    line.Child(o.m_x.get());
    line.Child(o.m_xMode.get());
    line.Child(o.m_y.get());
    line.Child(o.m_yMode.get());
}

const DML_21_2_Class& DML_21_2_manualLayout::ChartClassOf()
{
    static const DML_21_2_Class kClass { "manualLayout", DML_21_2_Pattern::kBaseWalk, kDML_21_2_manualLayoutChildren,
        std::size(kDML_21_2_manualLayoutChildren), nullptr, &DumpDML_21_2_manualLayout };
    return kClass;
}

const DML_21_2_Class& DML_21_2_manualLayout::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_h

DML_21_2_h::~DML_21_2_h() = default;

Ref<OpenXMLBase> DML_21_2_h::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_h(element));
}

Ref<DML_21_2_h> DML_21_2_h::ParseH(XMLTag* element, Object* context)
{
    Ref<DML_21_2_h> object = adoptRef(new DML_21_2_h(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_h(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_h&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_h::ChartClassOf()
{
    static const DML_21_2_Class kClass { "h", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_h };
    return kClass;
}

const DML_21_2_Class& DML_21_2_h::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_hMode

DML_21_2_hMode::~DML_21_2_hMode() = default;

Ref<OpenXMLBase> DML_21_2_hMode::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_hMode(element));
}

Ref<DML_21_2_hMode> DML_21_2_hMode::ParseHMode(XMLTag* element, Object* context)
{
    Ref<DML_21_2_hMode> object = adoptRef(new DML_21_2_hMode(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_hMode(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_hMode&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_hMode::ChartClassOf()
{
    static const DML_21_2_Class kClass { "hMode", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_hMode };
    return kClass;
}

const DML_21_2_Class& DML_21_2_hMode::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_layoutTarget

DML_21_2_layoutTarget::~DML_21_2_layoutTarget() = default;

Ref<OpenXMLBase> DML_21_2_layoutTarget::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_layoutTarget(element));
}

Ref<DML_21_2_layoutTarget> DML_21_2_layoutTarget::ParseLayoutTarget(XMLTag* element, Object* context)
{
    Ref<DML_21_2_layoutTarget> object = adoptRef(new DML_21_2_layoutTarget(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_layoutTarget(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_layoutTarget&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_layoutTarget::ChartClassOf()
{
    static const DML_21_2_Class kClass { "layoutTarget", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_layoutTarget };
    return kClass;
}

const DML_21_2_Class& DML_21_2_layoutTarget::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_w

DML_21_2_w::~DML_21_2_w() = default;

Ref<OpenXMLBase> DML_21_2_w::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_w(element));
}

Ref<DML_21_2_w> DML_21_2_w::ParseW(XMLTag* element, Object* context)
{
    Ref<DML_21_2_w> object = adoptRef(new DML_21_2_w(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_w(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_w&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_w::ChartClassOf()
{
    static const DML_21_2_Class kClass { "w", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_w };
    return kClass;
}

const DML_21_2_Class& DML_21_2_w::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_wMode

DML_21_2_wMode::~DML_21_2_wMode() = default;

Ref<OpenXMLBase> DML_21_2_wMode::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_wMode(element));
}

Ref<DML_21_2_wMode> DML_21_2_wMode::ParseWMode(XMLTag* element, Object* context)
{
    Ref<DML_21_2_wMode> object = adoptRef(new DML_21_2_wMode(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_wMode(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_wMode&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_wMode::ChartClassOf()
{
    static const DML_21_2_Class kClass { "wMode", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_wMode };
    return kClass;
}

const DML_21_2_Class& DML_21_2_wMode::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_x

DML_21_2_x::~DML_21_2_x() = default;

Ref<OpenXMLBase> DML_21_2_x::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_x(element));
}

Ref<DML_21_2_x> DML_21_2_x::ParseX(XMLTag* element, Object* context)
{
    Ref<DML_21_2_x> object = adoptRef(new DML_21_2_x(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_x(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_x&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_x::ChartClassOf()
{
    static const DML_21_2_Class kClass { "x", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_x };
    return kClass;
}

const DML_21_2_Class& DML_21_2_x::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_xMode

DML_21_2_xMode::~DML_21_2_xMode() = default;

Ref<OpenXMLBase> DML_21_2_xMode::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_xMode(element));
}

Ref<DML_21_2_xMode> DML_21_2_xMode::ParseXMode(XMLTag* element, Object* context)
{
    Ref<DML_21_2_xMode> object = adoptRef(new DML_21_2_xMode(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_xMode(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_xMode&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_xMode::ChartClassOf()
{
    static const DML_21_2_Class kClass { "xMode", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_xMode };
    return kClass;
}

const DML_21_2_Class& DML_21_2_xMode::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_y

DML_21_2_y::~DML_21_2_y() = default;

Ref<OpenXMLBase> DML_21_2_y::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_y(element));
}

Ref<DML_21_2_y> DML_21_2_y::ParseY(XMLTag* element, Object* context)
{
    Ref<DML_21_2_y> object = adoptRef(new DML_21_2_y(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_y(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_y&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_y::ChartClassOf()
{
    static const DML_21_2_Class kClass { "y", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_y };
    return kClass;
}

const DML_21_2_Class& DML_21_2_y::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_yMode

DML_21_2_yMode::~DML_21_2_yMode() = default;

Ref<OpenXMLBase> DML_21_2_yMode::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_yMode(element));
}

Ref<DML_21_2_yMode> DML_21_2_yMode::ParseYMode(XMLTag* element, Object* context)
{
    Ref<DML_21_2_yMode> object = adoptRef(new DML_21_2_yMode(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_yMode(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_yMode&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_yMode::ChartClassOf()
{
    static const DML_21_2_Class kClass { "yMode", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr, &DumpDML_21_2_yMode };
    return kClass;
}

const DML_21_2_Class& DML_21_2_yMode::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_view3D

DML_21_2_view3D::~DML_21_2_view3D() = default;

Ref<OpenXMLBase> DML_21_2_view3D::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_view3D(element));
}

Ref<DML_21_2_view3D> DML_21_2_view3D::ParseView3D(XMLTag* element, Object* context)
{
    Ref<DML_21_2_view3D> object = adoptRef(new DML_21_2_view3D(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_view3DChildren[] = {
    { u"depthPercent", false, &DML_21_2_depthPercent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pDepthPercent
                = adoptRef(static_cast<DML_21_2_depthPercent*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"hPercent", false, &DML_21_2_hPercent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pHPercent = adoptRef(static_cast<DML_21_2_hPercent*>(v.leakRef()));
        } },
    { u"perspective", false, &DML_21_2_perspective::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pPerspective = adoptRef(static_cast<DML_21_2_perspective*>(v.leakRef()));
        } },
    { u"rAngAx", false, &DML_21_2_rAngAx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pRAngAx = adoptRef(static_cast<DML_21_2_rAngAx*>(v.leakRef()));
        } },
    { u"rotX", false, &DML_21_2_rotX::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pRotX = adoptRef(static_cast<DML_21_2_rotX*>(v.leakRef()));
        } },
    { u"rotY", false, &DML_21_2_rotY::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_view3D&>(o).m_pRotY = adoptRef(static_cast<DML_21_2_rotY*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_view3D(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_view3D&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pDepthPercent.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pHPercent.get());
    line.Child(o.m_pPerspective.get());
    line.Child(o.m_pRAngAx.get());
    line.Child(o.m_pRotX.get());
    line.Child(o.m_pRotY.get());
}

const DML_21_2_Class& DML_21_2_view3D::ChartClassOf()
{
    static const DML_21_2_Class kClass { "view3D", DML_21_2_Pattern::kWalk, kDML_21_2_view3DChildren,
        std::size(kDML_21_2_view3DChildren), nullptr, &DumpDML_21_2_view3D };
    return kClass;
}

const DML_21_2_Class& DML_21_2_view3D::ChartClass() const
{
    return ChartClassOf();
}

// ---- DrawingMLWallBase

DrawingMLWallBase::~DrawingMLWallBase() = default;

// ---- DML_21_2_sideWall

DML_21_2_sideWall::~DML_21_2_sideWall() = default;

Ref<OpenXMLBase> DML_21_2_sideWall::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_sideWall(element));
}

Ref<DML_21_2_sideWall> DML_21_2_sideWall::ParseSideWall(XMLTag* element, Object* context)
{
    Ref<DML_21_2_sideWall> object = adoptRef(new DML_21_2_sideWall(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_sideWallChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_sideWall&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"pictureOptions", false, &DML_21_2_pictureOptions::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_sideWall&>(o).m_pPictureOptions
                = adoptRef(static_cast<DML_21_2_pictureOptions*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_sideWall&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"thickness", false, &DML_21_2_thickness::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_sideWall&>(o).m_pThickness = adoptRef(static_cast<DML_21_2_thickness*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_sideWall(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_sideWall&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pPictureOptions.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pThickness.get());
}

const DML_21_2_Class& DML_21_2_sideWall::ChartClassOf()
{
    static const DML_21_2_Class kClass { "sideWall", DML_21_2_Pattern::kWalk, kDML_21_2_sideWallChildren,
        std::size(kDML_21_2_sideWallChildren), nullptr, &DumpDML_21_2_sideWall };
    return kClass;
}

const DML_21_2_Class& DML_21_2_sideWall::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_backWall

DML_21_2_backWall::~DML_21_2_backWall() = default;

Ref<OpenXMLBase> DML_21_2_backWall::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_backWall(element));
}

Ref<DML_21_2_backWall> DML_21_2_backWall::ParseBackWall(XMLTag* element, Object* context)
{
    Ref<DML_21_2_backWall> object = adoptRef(new DML_21_2_backWall(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_backWallChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_backWall&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"pictureOptions", false, &DML_21_2_pictureOptions::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_backWall&>(o).m_pPictureOptions
                = adoptRef(static_cast<DML_21_2_pictureOptions*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_backWall&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"thickness", false, &DML_21_2_thickness::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_backWall&>(o).m_pThickness = adoptRef(static_cast<DML_21_2_thickness*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_backWall(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_backWall&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pPictureOptions.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pThickness.get());
}

const DML_21_2_Class& DML_21_2_backWall::ChartClassOf()
{
    static const DML_21_2_Class kClass { "backWall", DML_21_2_Pattern::kWalk, kDML_21_2_backWallChildren,
        std::size(kDML_21_2_backWallChildren), nullptr, &DumpDML_21_2_backWall };
    return kClass;
}

const DML_21_2_Class& DML_21_2_backWall::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_floor

DML_21_2_floor::~DML_21_2_floor() = default;

Ref<OpenXMLBase> DML_21_2_floor::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_floor(element));
}

Ref<DML_21_2_floor> DML_21_2_floor::ParseFloor(XMLTag* element, Object* context)
{
    Ref<DML_21_2_floor> object = adoptRef(new DML_21_2_floor(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_floorChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_floor&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"pictureOptions", false, &DML_21_2_pictureOptions::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_floor&>(o).m_pPictureOptions
                = adoptRef(static_cast<DML_21_2_pictureOptions*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_floor&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"thickness", false, &DML_21_2_thickness::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_floor&>(o).m_pThickness = adoptRef(static_cast<DML_21_2_thickness*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_floor(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_floor&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pPictureOptions.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pThickness.get());
}

const DML_21_2_Class& DML_21_2_floor::ChartClassOf()
{
    static const DML_21_2_Class kClass { "floor", DML_21_2_Pattern::kWalk, kDML_21_2_floorChildren,
        std::size(kDML_21_2_floorChildren), nullptr, &DumpDML_21_2_floor };
    return kClass;
}

const DML_21_2_Class& DML_21_2_floor::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_rotX

DML_21_2_rotX::~DML_21_2_rotX() = default;

Ref<OpenXMLBase> DML_21_2_rotX::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_rotX(element));
}

Ref<DML_21_2_rotX> DML_21_2_rotX::ParseRotX(XMLTag* element, Object* context)
{
    Ref<DML_21_2_rotX> object = adoptRef(new DML_21_2_rotX(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_rotX(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_rotX&>(base);
    (void)context;
    o.m_iRotX = DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_rotX(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_rotX&>(base);
    (void)o;
    (void)line;
    line.Signed("m_iRotX", o.m_iRotX);
}

const DML_21_2_Class& DML_21_2_rotX::ChartClassOf()
{
    static const DML_21_2_Class kClass { "rotX", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_rotX,
        &DumpDML_21_2_rotX };
    return kClass;
}

const DML_21_2_Class& DML_21_2_rotX::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_rotY

DML_21_2_rotY::~DML_21_2_rotY() = default;

Ref<OpenXMLBase> DML_21_2_rotY::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_rotY(element));
}

Ref<DML_21_2_rotY> DML_21_2_rotY::ParseRotY(XMLTag* element, Object* context)
{
    Ref<DML_21_2_rotY> object = adoptRef(new DML_21_2_rotY(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_rotY(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_rotY&>(base);
    (void)context;
    o.m_iRotY = DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_rotY(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_rotY&>(base);
    (void)o;
    (void)line;
    line.Signed("m_iRotY", o.m_iRotY);
}

const DML_21_2_Class& DML_21_2_rotY::ChartClassOf()
{
    static const DML_21_2_Class kClass { "rotY", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_rotY,
        &DumpDML_21_2_rotY };
    return kClass;
}

const DML_21_2_Class& DML_21_2_rotY::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_perspective

DML_21_2_perspective::~DML_21_2_perspective() = default;

Ref<OpenXMLBase> DML_21_2_perspective::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_perspective(element));
}

Ref<DML_21_2_perspective> DML_21_2_perspective::ParsePerspective(XMLTag* element, Object* context)
{
    Ref<DML_21_2_perspective> object = adoptRef(new DML_21_2_perspective(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_perspective(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_perspective&>(base);
    (void)context;
    o.m_uiPerspective = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_perspective(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_perspective&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiPerspective", o.m_uiPerspective);
}

const DML_21_2_Class& DML_21_2_perspective::ChartClassOf()
{
    static const DML_21_2_Class kClass { "perspective", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_perspective,
        &DumpDML_21_2_perspective };
    return kClass;
}

const DML_21_2_Class& DML_21_2_perspective::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_thickness

DML_21_2_thickness::~DML_21_2_thickness() = default;

Ref<OpenXMLBase> DML_21_2_thickness::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_thickness(element));
}

Ref<DML_21_2_thickness> DML_21_2_thickness::ParseThickness(XMLTag* element, Object* context)
{
    Ref<DML_21_2_thickness> object = adoptRef(new DML_21_2_thickness(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_thickness(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_thickness&>(base);
    (void)context;
    o.m_uiThickness = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_thickness(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_thickness&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiThickness", o.m_uiThickness);
}

const DML_21_2_Class& DML_21_2_thickness::ChartClassOf()
{
    static const DML_21_2_Class kClass { "thickness", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_thickness,
        &DumpDML_21_2_thickness };
    return kClass;
}

const DML_21_2_Class& DML_21_2_thickness::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_rAngAx

DML_21_2_rAngAx::~DML_21_2_rAngAx() = default;

Ref<OpenXMLBase> DML_21_2_rAngAx::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_rAngAx(element));
}

Ref<DML_21_2_rAngAx> DML_21_2_rAngAx::ParseRAngAx(XMLTag* element, Object* context)
{
    Ref<DML_21_2_rAngAx> object = adoptRef(new DML_21_2_rAngAx(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_rAngAx(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_rAngAx&>(base);
    (void)context;
    o.m_bRAngAx = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_rAngAx(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_rAngAx&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bRAngAx", o.m_bRAngAx);
}

const DML_21_2_Class& DML_21_2_rAngAx::ChartClassOf()
{
    static const DML_21_2_Class kClass { "rAngAx", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_rAngAx,
        &DumpDML_21_2_rAngAx };
    return kClass;
}

const DML_21_2_Class& DML_21_2_rAngAx::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_depthPercent

DML_21_2_depthPercent::~DML_21_2_depthPercent() = default;

Ref<OpenXMLBase> DML_21_2_depthPercent::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_depthPercent(element));
}

Ref<DML_21_2_depthPercent> DML_21_2_depthPercent::ParseDepthPercent(XMLTag* element, Object* context)
{
    Ref<DML_21_2_depthPercent> object = adoptRef(new DML_21_2_depthPercent(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_depthPercent(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_depthPercent&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_depthPercent::ChartClassOf()
{
    static const DML_21_2_Class kClass { "depthPercent", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_depthPercent };
    return kClass;
}

const DML_21_2_Class& DML_21_2_depthPercent::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_hPercent

DML_21_2_hPercent::~DML_21_2_hPercent() = default;

Ref<OpenXMLBase> DML_21_2_hPercent::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_hPercent(element));
}

Ref<DML_21_2_hPercent> DML_21_2_hPercent::ParseHPercent(XMLTag* element, Object* context)
{
    Ref<DML_21_2_hPercent> object = adoptRef(new DML_21_2_hPercent(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_hPercent(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_hPercent&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_hPercent::ChartClassOf()
{
    static const DML_21_2_Class kClass { "hPercent", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_hPercent };
    return kClass;
}

const DML_21_2_Class& DML_21_2_hPercent::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pictureOptions

DML_21_2_pictureOptions::~DML_21_2_pictureOptions() = default;

Ref<OpenXMLBase> DML_21_2_pictureOptions::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pictureOptions(element));
}

Ref<DML_21_2_pictureOptions> DML_21_2_pictureOptions::ParsePictureOptions(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pictureOptions> object = adoptRef(new DML_21_2_pictureOptions(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_pictureOptions(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pictureOptions&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_pictureOptions::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pictureOptions", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_pictureOptions };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pictureOptions::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pictureFormat

DML_21_2_pictureFormat::~DML_21_2_pictureFormat() = default;

Ref<OpenXMLBase> DML_21_2_pictureFormat::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pictureFormat(element));
}

Ref<DML_21_2_pictureFormat> DML_21_2_pictureFormat::ParsePictureFormat(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pictureFormat> object = adoptRef(new DML_21_2_pictureFormat(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_pictureFormat(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pictureFormat&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_pictureFormat::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pictureFormat", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_pictureFormat };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pictureFormat::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pictureStackUnit

DML_21_2_pictureStackUnit::~DML_21_2_pictureStackUnit() = default;

Ref<OpenXMLBase> DML_21_2_pictureStackUnit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pictureStackUnit(element));
}

Ref<DML_21_2_pictureStackUnit> DML_21_2_pictureStackUnit::ParsePictureStackUnit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pictureStackUnit> object = adoptRef(new DML_21_2_pictureStackUnit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_pictureStackUnit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pictureStackUnit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_pictureStackUnit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pictureStackUnit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_pictureStackUnit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pictureStackUnit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_applyToFront

DML_21_2_applyToFront::~DML_21_2_applyToFront() = default;

Ref<OpenXMLBase> DML_21_2_applyToFront::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_applyToFront(element));
}

Ref<DML_21_2_applyToFront> DML_21_2_applyToFront::ParseApplyToFront(XMLTag* element, Object* context)
{
    Ref<DML_21_2_applyToFront> object = adoptRef(new DML_21_2_applyToFront(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_applyToFront(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_applyToFront&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_applyToFront::ChartClassOf()
{
    static const DML_21_2_Class kClass { "applyToFront", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_applyToFront };
    return kClass;
}

const DML_21_2_Class& DML_21_2_applyToFront::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_applyToSides

DML_21_2_applyToSides::~DML_21_2_applyToSides() = default;

Ref<OpenXMLBase> DML_21_2_applyToSides::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_applyToSides(element));
}

Ref<DML_21_2_applyToSides> DML_21_2_applyToSides::ParseApplyToSides(XMLTag* element, Object* context)
{
    Ref<DML_21_2_applyToSides> object = adoptRef(new DML_21_2_applyToSides(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_applyToSides(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_applyToSides&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_applyToSides::ChartClassOf()
{
    static const DML_21_2_Class kClass { "applyToSides", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_applyToSides };
    return kClass;
}

const DML_21_2_Class& DML_21_2_applyToSides::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_applyToEnd

DML_21_2_applyToEnd::~DML_21_2_applyToEnd() = default;

Ref<OpenXMLBase> DML_21_2_applyToEnd::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_applyToEnd(element));
}

Ref<DML_21_2_applyToEnd> DML_21_2_applyToEnd::ParseApplyToEnd(XMLTag* element, Object* context)
{
    Ref<DML_21_2_applyToEnd> object = adoptRef(new DML_21_2_applyToEnd(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_applyToEnd(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_applyToEnd&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_applyToEnd::ChartClassOf()
{
    static const DML_21_2_Class kClass { "applyToEnd", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_applyToEnd };
    return kClass;
}

const DML_21_2_Class& DML_21_2_applyToEnd::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_barDir

DML_21_2_barDir::~DML_21_2_barDir() = default;

Ref<OpenXMLBase> DML_21_2_barDir::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_barDir(element));
}

Ref<DML_21_2_barDir> DML_21_2_barDir::ParseBarDir(XMLTag* element, Object* context)
{
    Ref<DML_21_2_barDir> object = adoptRef(new DML_21_2_barDir(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_barDir(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_barDir&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"bar")
            o.m_bBar = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_barDir(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_barDir&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bBar", o.m_bBar);
}

const DML_21_2_Class& DML_21_2_barDir::ChartClassOf()
{
    static const DML_21_2_Class kClass { "barDir", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_barDir,
        &DumpDML_21_2_barDir };
    return kClass;
}

const DML_21_2_Class& DML_21_2_barDir::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_grouping_Bar

DML_21_2_grouping_Bar::~DML_21_2_grouping_Bar() = default;

Ref<OpenXMLBase> DML_21_2_grouping_Bar::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_grouping_Bar(element));
}

Ref<DML_21_2_grouping_Bar> DML_21_2_grouping_Bar::ParseGrouping_Bar(XMLTag* element, Object* context)
{
    Ref<DML_21_2_grouping_Bar> object = adoptRef(new DML_21_2_grouping_Bar(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_grouping_Bar(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_grouping_Bar&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"clustered")
            o.m_bClustered = any = true;
        if (v && v->View() == u"stacked")
            o.m_bStacked = any = true;
        if (v && v->View() == u"percentStacked")
            o.m_bStacked = any = true;
        if (v && v->View() == u"percentStacked")
            o.m_bPercentStacked = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_grouping_Bar(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_grouping_Bar&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bClustered", o.m_bClustered);
    line.Flag("m_bStacked", o.m_bStacked);
    line.Flag("m_bPercentStacked", o.m_bPercentStacked);
}

const DML_21_2_Class& DML_21_2_grouping_Bar::ChartClassOf()
{
    static const DML_21_2_Class kClass { "grouping", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_grouping_Bar,
        &DumpDML_21_2_grouping_Bar };
    return kClass;
}

const DML_21_2_Class& DML_21_2_grouping_Bar::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_grouping_

DML_21_2_grouping_::~DML_21_2_grouping_() = default;

Ref<OpenXMLBase> DML_21_2_grouping_::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_grouping_(element));
}

Ref<DML_21_2_grouping_> DML_21_2_grouping_::ParseGrouping_(XMLTag* element, Object* context)
{
    Ref<DML_21_2_grouping_> object = adoptRef(new DML_21_2_grouping_(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_grouping_(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_grouping_&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"stacked")
            o.m_bStacked = any = true;
        if (v && v->View() == u"percentStacked")
            o.m_bPercentStacked = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_grouping_(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_grouping_&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bStacked", o.m_bStacked);
    line.Flag("m_bPercentStacked", o.m_bPercentStacked);
}

const DML_21_2_Class& DML_21_2_grouping_::ChartClassOf()
{
    static const DML_21_2_Class kClass { "grouping", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_grouping_,
        &DumpDML_21_2_grouping_ };
    return kClass;
}

const DML_21_2_Class& DML_21_2_grouping_::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_gapWidth

DML_21_2_gapWidth::~DML_21_2_gapWidth() = default;

Ref<OpenXMLBase> DML_21_2_gapWidth::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_gapWidth(element));
}

Ref<DML_21_2_gapWidth> DML_21_2_gapWidth::ParseGapWidth(XMLTag* element, Object* context)
{
    Ref<DML_21_2_gapWidth> object = adoptRef(new DML_21_2_gapWidth(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_gapWidth(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_gapWidth&>(base);
    (void)context;
    o.m_uiGapWidth = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_gapWidth(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_gapWidth&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiGapWidth", o.m_uiGapWidth);
}

const DML_21_2_Class& DML_21_2_gapWidth::ChartClassOf()
{
    static const DML_21_2_Class kClass { "gapWidth", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_gapWidth,
        &DumpDML_21_2_gapWidth };
    return kClass;
}

const DML_21_2_Class& DML_21_2_gapWidth::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_overlap

DML_21_2_overlap::~DML_21_2_overlap() = default;

Ref<OpenXMLBase> DML_21_2_overlap::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_overlap(element));
}

Ref<DML_21_2_overlap> DML_21_2_overlap::ParseOverlap(XMLTag* element, Object* context)
{
    Ref<DML_21_2_overlap> object = adoptRef(new DML_21_2_overlap(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_overlap(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_overlap&>(base);
    (void)context;
    o.m_iOverlap = DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_overlap(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_overlap&>(base);
    (void)o;
    (void)line;
    line.Signed("m_iOverlap", o.m_iOverlap);
}

const DML_21_2_Class& DML_21_2_overlap::ChartClassOf()
{
    static const DML_21_2_Class kClass { "overlap", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_overlap,
        &DumpDML_21_2_overlap };
    return kClass;
}

const DML_21_2_Class& DML_21_2_overlap::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_varyColors

DML_21_2_varyColors::~DML_21_2_varyColors() = default;

Ref<OpenXMLBase> DML_21_2_varyColors::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_varyColors(element));
}

Ref<DML_21_2_varyColors> DML_21_2_varyColors::ParseVaryColors(XMLTag* element, Object* context)
{
    Ref<DML_21_2_varyColors> object = adoptRef(new DML_21_2_varyColors(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_varyColors(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_varyColors&>(base);
    (void)context;
    o.m_bVaryColors = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_varyColors(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_varyColors&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bVaryColors", o.m_bVaryColors);
}

const DML_21_2_Class& DML_21_2_varyColors::ChartClassOf()
{
    static const DML_21_2_Class kClass { "varyColors", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_varyColors,
        &DumpDML_21_2_varyColors };
    return kClass;
}

const DML_21_2_Class& DML_21_2_varyColors::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_holeSize

DML_21_2_holeSize::~DML_21_2_holeSize() = default;

Ref<OpenXMLBase> DML_21_2_holeSize::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_holeSize(element));
}

Ref<DML_21_2_holeSize> DML_21_2_holeSize::ParseHoleSize(XMLTag* element, Object* context)
{
    Ref<DML_21_2_holeSize> object = adoptRef(new DML_21_2_holeSize(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_holeSize(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_holeSize&>(base);
    (void)context;
    o.m_uiHoleSize = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_holeSize(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_holeSize&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiHoleSize", o.m_uiHoleSize);
}

const DML_21_2_Class& DML_21_2_holeSize::ChartClassOf()
{
    static const DML_21_2_Class kClass { "holeSize", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_holeSize,
        &DumpDML_21_2_holeSize };
    return kClass;
}

const DML_21_2_Class& DML_21_2_holeSize::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_firstSliceAng

DML_21_2_firstSliceAng::~DML_21_2_firstSliceAng() = default;

Ref<OpenXMLBase> DML_21_2_firstSliceAng::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_firstSliceAng(element));
}

Ref<DML_21_2_firstSliceAng> DML_21_2_firstSliceAng::ParseFirstSliceAng(XMLTag* element, Object* context)
{
    Ref<DML_21_2_firstSliceAng> object = adoptRef(new DML_21_2_firstSliceAng(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_firstSliceAng(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_firstSliceAng&>(base);
    (void)context;
    o.m_uiFirstSliceAng
        = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_firstSliceAng(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_firstSliceAng&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiFirstSliceAng", o.m_uiFirstSliceAng);
}

const DML_21_2_Class& DML_21_2_firstSliceAng::ChartClassOf()
{
    static const DML_21_2_Class kClass { "firstSliceAng", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_firstSliceAng, &DumpDML_21_2_firstSliceAng };
    return kClass;
}

const DML_21_2_Class& DML_21_2_firstSliceAng::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_explosion

DML_21_2_explosion::~DML_21_2_explosion() = default;

Ref<OpenXMLBase> DML_21_2_explosion::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_explosion(element));
}

Ref<DML_21_2_explosion> DML_21_2_explosion::ParseExplosion(XMLTag* element, Object* context)
{
    Ref<DML_21_2_explosion> object = adoptRef(new DML_21_2_explosion(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_explosion(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_explosion&>(base);
    (void)context;
    o.m_uiExplosion = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_explosion(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_explosion&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiExplosion", o.m_uiExplosion);
}

const DML_21_2_Class& DML_21_2_explosion::ChartClassOf()
{
    static const DML_21_2_Class kClass { "explosion", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_explosion,
        &DumpDML_21_2_explosion };
    return kClass;
}

const DML_21_2_Class& DML_21_2_explosion::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_secondPieSize

DML_21_2_secondPieSize::~DML_21_2_secondPieSize() = default;

Ref<OpenXMLBase> DML_21_2_secondPieSize::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_secondPieSize(element));
}

Ref<DML_21_2_secondPieSize> DML_21_2_secondPieSize::ParseSecondPieSize(XMLTag* element, Object* context)
{
    Ref<DML_21_2_secondPieSize> object = adoptRef(new DML_21_2_secondPieSize(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_secondPieSize(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_secondPieSize&>(base);
    (void)context;
    o.m_uiSecondPieSize
        = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_secondPieSize(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_secondPieSize&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiSecondPieSize", o.m_uiSecondPieSize);
}

const DML_21_2_Class& DML_21_2_secondPieSize::ChartClassOf()
{
    static const DML_21_2_Class kClass { "secondPieSize", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_secondPieSize, &DumpDML_21_2_secondPieSize };
    return kClass;
}

const DML_21_2_Class& DML_21_2_secondPieSize::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bubble3D

DML_21_2_bubble3D::~DML_21_2_bubble3D() = default;

Ref<OpenXMLBase> DML_21_2_bubble3D::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bubble3D(element));
}

Ref<DML_21_2_bubble3D> DML_21_2_bubble3D::ParseBubble3D(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bubble3D> object = adoptRef(new DML_21_2_bubble3D(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_bubble3D(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_bubble3D&>(base);
    (void)context;
    o.m_bBubble3D = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_bubble3D(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bubble3D&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bBubble3D", o.m_bBubble3D);
}

const DML_21_2_Class& DML_21_2_bubble3D::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bubble3D", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_bubble3D,
        &DumpDML_21_2_bubble3D };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bubble3D::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bubbleScale

DML_21_2_bubbleScale::~DML_21_2_bubbleScale() = default;

Ref<OpenXMLBase> DML_21_2_bubbleScale::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bubbleScale(element));
}

Ref<DML_21_2_bubbleScale> DML_21_2_bubbleScale::ParseBubbleScale(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bubbleScale> object = adoptRef(new DML_21_2_bubbleScale(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_bubbleScale(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_bubbleScale&>(base);
    (void)context;
    o.m_uiBubbleScale = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_bubbleScale(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bubbleScale&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiBubbleScale", o.m_uiBubbleScale);
}

const DML_21_2_Class& DML_21_2_bubbleScale::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bubbleScale", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_bubbleScale,
        &DumpDML_21_2_bubbleScale };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bubbleScale::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_wireframe

DML_21_2_wireframe::~DML_21_2_wireframe() = default;

Ref<OpenXMLBase> DML_21_2_wireframe::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_wireframe(element));
}

Ref<DML_21_2_wireframe> DML_21_2_wireframe::ParseWireframe(XMLTag* element, Object* context)
{
    Ref<DML_21_2_wireframe> object = adoptRef(new DML_21_2_wireframe(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_wireframe(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_wireframe&>(base);
    (void)context;
    o.m_bWireframe = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_wireframe(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_wireframe&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bWireframe", o.m_bWireframe);
}

const DML_21_2_Class& DML_21_2_wireframe::ChartClassOf()
{
    static const DML_21_2_Class kClass { "wireframe", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_wireframe,
        &DumpDML_21_2_wireframe };
    return kClass;
}

const DML_21_2_Class& DML_21_2_wireframe::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_smooth

DML_21_2_smooth::~DML_21_2_smooth() = default;

Ref<OpenXMLBase> DML_21_2_smooth::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_smooth(element));
}

Ref<DML_21_2_smooth> DML_21_2_smooth::ParseSmooth(XMLTag* element, Object* context)
{
    Ref<DML_21_2_smooth> object = adoptRef(new DML_21_2_smooth(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_smooth(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_smooth&>(base);
    (void)context;
    o.m_bSmooth = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_smooth(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_smooth&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bSmooth", o.m_bSmooth);
}

const DML_21_2_Class& DML_21_2_smooth::ChartClassOf()
{
    static const DML_21_2_Class kClass { "smooth", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_smooth,
        &DumpDML_21_2_smooth };
    return kClass;
}

const DML_21_2_Class& DML_21_2_smooth::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_invertIfNegative

DML_21_2_invertIfNegative::~DML_21_2_invertIfNegative() = default;

Ref<OpenXMLBase> DML_21_2_invertIfNegative::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_invertIfNegative(element));
}

Ref<DML_21_2_invertIfNegative> DML_21_2_invertIfNegative::ParseInvertIfNegative(XMLTag* element, Object* context)
{
    Ref<DML_21_2_invertIfNegative> object = adoptRef(new DML_21_2_invertIfNegative(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_invertIfNegative(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_invertIfNegative&>(base);
    (void)context;
    o.m_bInvertIfNegative = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_invertIfNegative(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_invertIfNegative&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bInvertIfNegative", o.m_bInvertIfNegative);
}

const DML_21_2_Class& DML_21_2_invertIfNegative::ChartClassOf()
{
    static const DML_21_2_Class kClass { "invertIfNegative", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_invertIfNegative, &DumpDML_21_2_invertIfNegative };
    return kClass;
}

const DML_21_2_Class& DML_21_2_invertIfNegative::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_ofPieType

DML_21_2_ofPieType::~DML_21_2_ofPieType() = default;

Ref<OpenXMLBase> DML_21_2_ofPieType::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_ofPieType(element));
}

Ref<DML_21_2_ofPieType> DML_21_2_ofPieType::ParseOfPieType(XMLTag* element, Object* context)
{
    Ref<DML_21_2_ofPieType> object = adoptRef(new DML_21_2_ofPieType(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_ofPieType(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_ofPieType&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"bar")
            o.m_bBar = any = true;
        (void)any;
    }
}

static void DumpDML_21_2_ofPieType(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_ofPieType&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bBar", o.m_bBar);
}

const DML_21_2_Class& DML_21_2_ofPieType::ChartClassOf()
{
    static const DML_21_2_Class kClass { "ofPieType", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_ofPieType,
        &DumpDML_21_2_ofPieType };
    return kClass;
}

const DML_21_2_Class& DML_21_2_ofPieType::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_radarStyle

DML_21_2_radarStyle::~DML_21_2_radarStyle() = default;

Ref<OpenXMLBase> DML_21_2_radarStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_radarStyle(element));
}

Ref<DML_21_2_radarStyle> DML_21_2_radarStyle::ParseRadarStyle(XMLTag* element, Object* context)
{
    Ref<DML_21_2_radarStyle> object = adoptRef(new DML_21_2_radarStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_radarStyle(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_radarStyle&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        o.m_eRadarStyle = 0;
        if (v && v->View() == u"filled")
            o.m_eRadarStyle = 1;
        if (v && v->View() == u"marker")
            o.m_eRadarStyle = 2;
    }
}

static void DumpDML_21_2_radarStyle(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_radarStyle&>(base);
    (void)o;
    (void)line;
    line.Signed("m_eRadarStyle", o.m_eRadarStyle);
}

const DML_21_2_Class& DML_21_2_radarStyle::ChartClassOf()
{
    static const DML_21_2_Class kClass { "radarStyle", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_radarStyle,
        &DumpDML_21_2_radarStyle };
    return kClass;
}

const DML_21_2_Class& DML_21_2_radarStyle::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_scatterStyle

DML_21_2_scatterStyle::~DML_21_2_scatterStyle() = default;

Ref<OpenXMLBase> DML_21_2_scatterStyle::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_scatterStyle(element));
}

Ref<DML_21_2_scatterStyle> DML_21_2_scatterStyle::ParseScatterStyle(XMLTag* element, Object* context)
{
    Ref<DML_21_2_scatterStyle> object = adoptRef(new DML_21_2_scatterStyle(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_scatterStyle(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_scatterStyle&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        o.m_eScatterStyle = 0;
        if (v && v->View() == u"line")
            o.m_eScatterStyle = 1;
        if (v && v->View() == u"lineMarker")
            o.m_eScatterStyle = 2;
        if (v && v->View() == u"marker")
            o.m_eScatterStyle = 3;
        if (v && v->View() == u"smooth")
            o.m_eScatterStyle = 4;
        if (v && v->View() == u"smoothMarker")
            o.m_eScatterStyle = 5;
    }
}

static void DumpDML_21_2_scatterStyle(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_scatterStyle&>(base);
    (void)o;
    (void)line;
    line.Signed("m_eScatterStyle", o.m_eScatterStyle);
}

const DML_21_2_Class& DML_21_2_scatterStyle::ChartClassOf()
{
    static const DML_21_2_Class kClass { "scatterStyle", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_scatterStyle, &DumpDML_21_2_scatterStyle };
    return kClass;
}

const DML_21_2_Class& DML_21_2_scatterStyle::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_shape

DML_21_2_shape::~DML_21_2_shape() = default;

Ref<OpenXMLBase> DML_21_2_shape::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_shape(element));
}

Ref<DML_21_2_shape> DML_21_2_shape::ParseShape(XMLTag* element, Object* context)
{
    Ref<DML_21_2_shape> object = adoptRef(new DML_21_2_shape(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_shape(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_shape&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        o.m_eShape = 5;
        if (v && v->View() == u"box")
            o.m_eShape = 0;
        if (v && v->View() == u"cone")
            o.m_eShape = 1;
        if (v && v->View() == u"coneToMax")
            o.m_eShape = 2;
        if (v && v->View() == u"cylinder")
            o.m_eShape = 3;
        if (v && v->View() == u"pyramid")
            o.m_eShape = 4;
    }
}

static void DumpDML_21_2_shape(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_shape&>(base);
    (void)o;
    (void)line;
    line.Signed("m_eShape", o.m_eShape);
}

const DML_21_2_Class& DML_21_2_shape::ChartClassOf()
{
    static const DML_21_2_Class kClass { "shape", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_shape,
        &DumpDML_21_2_shape };
    return kClass;
}

const DML_21_2_Class& DML_21_2_shape::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_serLines

DML_21_2_serLines::~DML_21_2_serLines() = default;

Ref<OpenXMLBase> DML_21_2_serLines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_serLines(element));
}

Ref<DML_21_2_serLines> DML_21_2_serLines::ParseSerLines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_serLines> object = adoptRef(new DML_21_2_serLines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_serLinesChildren[] = {
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_serLines&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_serLines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_serLines&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSpPr.get());
}

const DML_21_2_Class& DML_21_2_serLines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "serLines", DML_21_2_Pattern::kWalk, kDML_21_2_serLinesChildren,
        std::size(kDML_21_2_serLinesChildren), nullptr, &DumpDML_21_2_serLines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_serLines::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bandFmts

DML_21_2_bandFmts::~DML_21_2_bandFmts() = default;

Ref<OpenXMLBase> DML_21_2_bandFmts::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bandFmts(element));
}

Ref<DML_21_2_bandFmts> DML_21_2_bandFmts::ParseBandFmts(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bandFmts> object = adoptRef(new DML_21_2_bandFmts(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_bandFmtsChildren[] = {
    { u"bandFmt", false, &DML_21_2_bandFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_bandFmts&>(o).m_pBandFmts.push_back(
                adoptRef(static_cast<DML_21_2_bandFmt*>(static_cast<DML_21_2_bandFmt*>(v.leakRef()))));
        } },
};

static void DumpDML_21_2_bandFmts(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bandFmts&>(base);
    (void)o;
    (void)line;
    for (const auto& item : o.m_pBandFmts)
        line.Child(item.get());
}

const DML_21_2_Class& DML_21_2_bandFmts::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bandFmts", DML_21_2_Pattern::kWalk, kDML_21_2_bandFmtsChildren,
        std::size(kDML_21_2_bandFmtsChildren), nullptr, &DumpDML_21_2_bandFmts };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bandFmts::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_gapDepth

DML_21_2_gapDepth::~DML_21_2_gapDepth() = default;

Ref<OpenXMLBase> DML_21_2_gapDepth::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_gapDepth(element));
}

Ref<DML_21_2_gapDepth> DML_21_2_gapDepth::ParseGapDepth(XMLTag* element, Object* context)
{
    Ref<DML_21_2_gapDepth> object = adoptRef(new DML_21_2_gapDepth(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_gapDepth(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_gapDepth&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_gapDepth::ChartClassOf()
{
    static const DML_21_2_Class kClass { "gapDepth", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_gapDepth };
    return kClass;
}

const DML_21_2_Class& DML_21_2_gapDepth::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_splitType

DML_21_2_splitType::~DML_21_2_splitType() = default;

Ref<OpenXMLBase> DML_21_2_splitType::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_splitType(element));
}

Ref<DML_21_2_splitType> DML_21_2_splitType::ParseSplitType(XMLTag* element, Object* context)
{
    Ref<DML_21_2_splitType> object = adoptRef(new DML_21_2_splitType(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_splitType(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_splitType&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_splitType::ChartClassOf()
{
    static const DML_21_2_Class kClass { "splitType", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_splitType };
    return kClass;
}

const DML_21_2_Class& DML_21_2_splitType::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_splitPos

DML_21_2_splitPos::~DML_21_2_splitPos() = default;

Ref<OpenXMLBase> DML_21_2_splitPos::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_splitPos(element));
}

Ref<DML_21_2_splitPos> DML_21_2_splitPos::ParseSplitPos(XMLTag* element, Object* context)
{
    Ref<DML_21_2_splitPos> object = adoptRef(new DML_21_2_splitPos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_splitPos(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_splitPos&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_splitPos::ChartClassOf()
{
    static const DML_21_2_Class kClass { "splitPos", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_splitPos };
    return kClass;
}

const DML_21_2_Class& DML_21_2_splitPos::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_custSplit

DML_21_2_custSplit::~DML_21_2_custSplit() = default;

Ref<OpenXMLBase> DML_21_2_custSplit::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_custSplit(element));
}

Ref<DML_21_2_custSplit> DML_21_2_custSplit::ParseCustSplit(XMLTag* element, Object* context)
{
    Ref<DML_21_2_custSplit> object = adoptRef(new DML_21_2_custSplit(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_custSplit(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_custSplit&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_custSplit::ChartClassOf()
{
    static const DML_21_2_Class kClass { "custSplit", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_custSplit };
    return kClass;
}

const DML_21_2_Class& DML_21_2_custSplit::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_secondPiePt

DML_21_2_secondPiePt::~DML_21_2_secondPiePt() = default;

Ref<OpenXMLBase> DML_21_2_secondPiePt::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_secondPiePt(element));
}

Ref<DML_21_2_secondPiePt> DML_21_2_secondPiePt::ParseSecondPiePt(XMLTag* element, Object* context)
{
    Ref<DML_21_2_secondPiePt> object = adoptRef(new DML_21_2_secondPiePt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_secondPiePt(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_secondPiePt&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_secondPiePt::ChartClassOf()
{
    static const DML_21_2_Class kClass { "secondPiePt", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_secondPiePt };
    return kClass;
}

const DML_21_2_Class& DML_21_2_secondPiePt::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showNegBubbles

DML_21_2_showNegBubbles::~DML_21_2_showNegBubbles() = default;

Ref<OpenXMLBase> DML_21_2_showNegBubbles::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showNegBubbles(element));
}

Ref<DML_21_2_showNegBubbles> DML_21_2_showNegBubbles::ParseShowNegBubbles(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showNegBubbles> object = adoptRef(new DML_21_2_showNegBubbles(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_showNegBubbles(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showNegBubbles&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_showNegBubbles::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showNegBubbles", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_showNegBubbles };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showNegBubbles::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_sizeRepresents

DML_21_2_sizeRepresents::~DML_21_2_sizeRepresents() = default;

Ref<OpenXMLBase> DML_21_2_sizeRepresents::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_sizeRepresents(element));
}

Ref<DML_21_2_sizeRepresents> DML_21_2_sizeRepresents::ParseSizeRepresents(XMLTag* element, Object* context)
{
    Ref<DML_21_2_sizeRepresents> object = adoptRef(new DML_21_2_sizeRepresents(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_sizeRepresents(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_sizeRepresents&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_sizeRepresents::ChartClassOf()
{
    static const DML_21_2_Class kClass { "sizeRepresents", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_sizeRepresents };
    return kClass;
}

const DML_21_2_Class& DML_21_2_sizeRepresents::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_bandFmt

DML_21_2_bandFmt::~DML_21_2_bandFmt() = default;

Ref<OpenXMLBase> DML_21_2_bandFmt::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_bandFmt(element));
}

Ref<DML_21_2_bandFmt> DML_21_2_bandFmt::ParseBandFmt(XMLTag* element, Object* context)
{
    Ref<DML_21_2_bandFmt> object = adoptRef(new DML_21_2_bandFmt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_bandFmt(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_bandFmt&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_bandFmt::ChartClassOf()
{
    static const DML_21_2_Class kClass { "bandFmt", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_bandFmt };
    return kClass;
}

const DML_21_2_Class& DML_21_2_bandFmt::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_date1904

DML_21_2_date1904::~DML_21_2_date1904() = default;

Ref<OpenXMLBase> DML_21_2_date1904::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_date1904(element));
}

Ref<DML_21_2_date1904> DML_21_2_date1904::ParseDate1904(XMLTag* element, Object* context)
{
    Ref<DML_21_2_date1904> object = adoptRef(new DML_21_2_date1904(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_date1904(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_date1904&>(base);
    (void)context;
    o.m_bDate1904 = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_date1904(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_date1904&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bDate1904", o.m_bDate1904);
}

const DML_21_2_Class& DML_21_2_date1904::ChartClassOf()
{
    static const DML_21_2_Class kClass { "date1904", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_date1904,
        &DumpDML_21_2_date1904 };
    return kClass;
}

const DML_21_2_Class& DML_21_2_date1904::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_lang

DML_21_2_lang::~DML_21_2_lang() = default;

Ref<OpenXMLBase> DML_21_2_lang::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_lang(element));
}

Ref<DML_21_2_lang> DML_21_2_lang::ParseLang(XMLTag* element, Object* context)
{
    Ref<DML_21_2_lang> object = adoptRef(new DML_21_2_lang(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_lang(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_lang&>(base);
    (void)context;
    o.m_psLang = DML_21_2_Values::Attribute(tag, u"val");
}

static void DumpDML_21_2_lang(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_lang&>(base);
    (void)o;
    (void)line;
    line.Text("m_psLang", o.m_psLang.get());
}

const DML_21_2_Class& DML_21_2_lang::ChartClassOf()
{
    static const DML_21_2_Class kClass { "lang", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_lang,
        &DumpDML_21_2_lang };
    return kClass;
}

const DML_21_2_Class& DML_21_2_lang::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_roundedCorners

DML_21_2_roundedCorners::~DML_21_2_roundedCorners() = default;

Ref<OpenXMLBase> DML_21_2_roundedCorners::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_roundedCorners(element));
}

Ref<DML_21_2_roundedCorners> DML_21_2_roundedCorners::ParseRoundedCorners(XMLTag* element, Object* context)
{
    Ref<DML_21_2_roundedCorners> object = adoptRef(new DML_21_2_roundedCorners(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_roundedCorners(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_roundedCorners&>(base);
    (void)context;
    o.m_bRoundedCorners = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_roundedCorners(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_roundedCorners&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bRoundedCorners", o.m_bRoundedCorners);
}

const DML_21_2_Class& DML_21_2_roundedCorners::ChartClassOf()
{
    static const DML_21_2_Class kClass { "roundedCorners", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_roundedCorners, &DumpDML_21_2_roundedCorners };
    return kClass;
}

const DML_21_2_Class& DML_21_2_roundedCorners::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_style

DML_21_2_style::~DML_21_2_style() = default;

Ref<OpenXMLBase> DML_21_2_style::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_style(element));
}

Ref<DML_21_2_style> DML_21_2_style::ParseStyle(XMLTag* element, Object* context)
{
    Ref<DML_21_2_style> object = adoptRef(new DML_21_2_style(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_style(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_style&>(base);
    (void)context;
    o.m_uiStyle = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_style(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_style&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiStyle", o.m_uiStyle);
}

const DML_21_2_Class& DML_21_2_style::ChartClassOf()
{
    static const DML_21_2_Class kClass { "style", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_style,
        &DumpDML_21_2_style };
    return kClass;
}

const DML_21_2_Class& DML_21_2_style::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_externalData

DML_21_2_externalData::~DML_21_2_externalData() = default;

Ref<OpenXMLBase> DML_21_2_externalData::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_externalData(element));
}

Ref<DML_21_2_externalData> DML_21_2_externalData::ParseExternalData(XMLTag* element, Object* context)
{
    Ref<DML_21_2_externalData> object = adoptRef(new DML_21_2_externalData(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_externalDataChildren[] = {
    { u"autoUpdate", false, &DML_21_2_autoUpdate::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_externalData&>(o).m_pAutoUpdate
                = adoptRef(static_cast<DML_21_2_autoUpdate*>(v.leakRef()));
        } },
};

static void ReadDML_21_2_externalData(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_externalData&>(base);
    (void)context;
    o.m_psId = DML_21_2_Values::RelationshipAttribute(tag, u"id", context);
}

static void DumpDML_21_2_externalData(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_externalData&>(base);
    (void)o;
    (void)line;
    line.Text("m_psId", o.m_psId.get());
    line.Child(o.m_pAutoUpdate.get());
}

const DML_21_2_Class& DML_21_2_externalData::ChartClassOf()
{
    static const DML_21_2_Class kClass { "externalData", DML_21_2_Pattern::kWalk, kDML_21_2_externalDataChildren,
        std::size(kDML_21_2_externalDataChildren), ReadDML_21_2_externalData, &DumpDML_21_2_externalData };
    return kClass;
}

const DML_21_2_Class& DML_21_2_externalData::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_autoUpdate

DML_21_2_autoUpdate::~DML_21_2_autoUpdate() = default;

Ref<OpenXMLBase> DML_21_2_autoUpdate::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_autoUpdate(element));
}

Ref<DML_21_2_autoUpdate> DML_21_2_autoUpdate::ParseAutoUpdate(XMLTag* element, Object* context)
{
    Ref<DML_21_2_autoUpdate> object = adoptRef(new DML_21_2_autoUpdate(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_autoUpdate(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_autoUpdate&>(base);
    (void)context;
    o.m_bAutoUpdate = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_autoUpdate(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_autoUpdate&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bAutoUpdate", o.m_bAutoUpdate);
}

const DML_21_2_Class& DML_21_2_autoUpdate::ChartClassOf()
{
    static const DML_21_2_Class kClass { "autoUpdate", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_autoUpdate,
        &DumpDML_21_2_autoUpdate };
    return kClass;
}

const DML_21_2_Class& DML_21_2_autoUpdate::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dispBlanksAs

DML_21_2_dispBlanksAs::~DML_21_2_dispBlanksAs() = default;

Ref<OpenXMLBase> DML_21_2_dispBlanksAs::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dispBlanksAs(element));
}

Ref<DML_21_2_dispBlanksAs> DML_21_2_dispBlanksAs::ParseDispBlanksAs(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dispBlanksAs> object = adoptRef(new DML_21_2_dispBlanksAs(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_dispBlanksAs(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_dispBlanksAs&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        bool any = false;
        if (v && v->View() == u"gap")
            o.m_bGap = any = true;
        if (v && v->View() == u"span")
            o.m_bSpan = any = true;
        if (!any)
            o.m_bZero = true;
    }
}

static void DumpDML_21_2_dispBlanksAs(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dispBlanksAs&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bGap", o.m_bGap);
    line.Flag("m_bSpan", o.m_bSpan);
    line.Flag("m_bZero", o.m_bZero);
}

const DML_21_2_Class& DML_21_2_dispBlanksAs::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dispBlanksAs", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_dispBlanksAs, &DumpDML_21_2_dispBlanksAs };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dispBlanksAs::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_plotVisOnly

DML_21_2_plotVisOnly::~DML_21_2_plotVisOnly() = default;

Ref<OpenXMLBase> DML_21_2_plotVisOnly::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_plotVisOnly(element));
}

Ref<DML_21_2_plotVisOnly> DML_21_2_plotVisOnly::ParsePlotVisOnly(XMLTag* element, Object* context)
{
    Ref<DML_21_2_plotVisOnly> object = adoptRef(new DML_21_2_plotVisOnly(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_plotVisOnly(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_plotVisOnly&>(base);
    (void)context;
    o.m_bPlotVisOnly = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_plotVisOnly(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_plotVisOnly&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bPlotVisOnly", o.m_bPlotVisOnly);
}

const DML_21_2_Class& DML_21_2_plotVisOnly::ChartClassOf()
{
    static const DML_21_2_Class kClass { "plotVisOnly", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_plotVisOnly,
        &DumpDML_21_2_plotVisOnly };
    return kClass;
}

const DML_21_2_Class& DML_21_2_plotVisOnly::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showDLblsOverMax

DML_21_2_showDLblsOverMax::~DML_21_2_showDLblsOverMax() = default;

Ref<OpenXMLBase> DML_21_2_showDLblsOverMax::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showDLblsOverMax(element));
}

Ref<DML_21_2_showDLblsOverMax> DML_21_2_showDLblsOverMax::ParseShowDLblsOverMax(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showDLblsOverMax> object = adoptRef(new DML_21_2_showDLblsOverMax(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showDLblsOverMax(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showDLblsOverMax&>(base);
    (void)context;
    o.m_bShowDLblsOverMax = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showDLblsOverMax(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showDLblsOverMax&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowDLblsOverMax", o.m_bShowDLblsOverMax);
}

const DML_21_2_Class& DML_21_2_showDLblsOverMax::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showDLblsOverMax", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_showDLblsOverMax, &DumpDML_21_2_showDLblsOverMax };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showDLblsOverMax::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_autoTitleDeleted

DML_21_2_autoTitleDeleted::~DML_21_2_autoTitleDeleted() = default;

Ref<OpenXMLBase> DML_21_2_autoTitleDeleted::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_autoTitleDeleted(element));
}

Ref<DML_21_2_autoTitleDeleted> DML_21_2_autoTitleDeleted::ParseAutoTitleDeleted(XMLTag* element, Object* context)
{
    Ref<DML_21_2_autoTitleDeleted> object = adoptRef(new DML_21_2_autoTitleDeleted(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_autoTitleDeleted(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_autoTitleDeleted&>(base);
    (void)context;
    o.m_bAutoTitleDeleted = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_autoTitleDeleted(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_autoTitleDeleted&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bAutoTitleDeleted", o.m_bAutoTitleDeleted);
}

const DML_21_2_Class& DML_21_2_autoTitleDeleted::ChartClassOf()
{
    static const DML_21_2_Class kClass { "autoTitleDeleted", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_autoTitleDeleted, &DumpDML_21_2_autoTitleDeleted };
    return kClass;
}

const DML_21_2_Class& DML_21_2_autoTitleDeleted::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_clrMapOvr

DML_21_2_clrMapOvr::~DML_21_2_clrMapOvr() = default;

Ref<OpenXMLBase> DML_21_2_clrMapOvr::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_clrMapOvr(element));
}

Ref<DML_21_2_clrMapOvr> DML_21_2_clrMapOvr::ParseClrMapOvr(XMLTag* element, Object* context)
{
    Ref<DML_21_2_clrMapOvr> object = adoptRef(new DML_21_2_clrMapOvr(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_clrMapOvr(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_clrMapOvr&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_clrMapOvr::ChartClassOf()
{
    static const DML_21_2_Class kClass { "clrMapOvr", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_clrMapOvr };
    return kClass;
}

const DML_21_2_Class& DML_21_2_clrMapOvr::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pivotSource

DML_21_2_pivotSource::~DML_21_2_pivotSource() = default;

Ref<OpenXMLBase> DML_21_2_pivotSource::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pivotSource(element));
}

Ref<DML_21_2_pivotSource> DML_21_2_pivotSource::ParsePivotSource(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pivotSource> object = adoptRef(new DML_21_2_pivotSource(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_pivotSource(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pivotSource&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_pivotSource::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pivotSource", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_pivotSource };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pivotSource::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_protection

DML_21_2_protection::~DML_21_2_protection() = default;

Ref<OpenXMLBase> DML_21_2_protection::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_protection(element));
}

Ref<DML_21_2_protection> DML_21_2_protection::ParseProtection(XMLTag* element, Object* context)
{
    Ref<DML_21_2_protection> object = adoptRef(new DML_21_2_protection(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_protection(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_protection&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_protection::ChartClassOf()
{
    static const DML_21_2_Class kClass { "protection", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_protection };
    return kClass;
}

const DML_21_2_Class& DML_21_2_protection::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_printSettings

DML_21_2_printSettings::~DML_21_2_printSettings() = default;

Ref<OpenXMLBase> DML_21_2_printSettings::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_printSettings(element));
}

Ref<DML_21_2_printSettings> DML_21_2_printSettings::ParsePrintSettings(XMLTag* element, Object* context)
{
    Ref<DML_21_2_printSettings> object = adoptRef(new DML_21_2_printSettings(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_printSettings(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_printSettings&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_printSettings::ChartClassOf()
{
    static const DML_21_2_Class kClass { "printSettings", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_printSettings };
    return kClass;
}

const DML_21_2_Class& DML_21_2_printSettings::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_pivotFmts

DML_21_2_pivotFmts::~DML_21_2_pivotFmts() = default;

Ref<OpenXMLBase> DML_21_2_pivotFmts::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_pivotFmts(element));
}

Ref<DML_21_2_pivotFmts> DML_21_2_pivotFmts::ParsePivotFmts(XMLTag* element, Object* context)
{
    Ref<DML_21_2_pivotFmts> object = adoptRef(new DML_21_2_pivotFmts(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_pivotFmts(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_pivotFmts&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_pivotFmts::ChartClassOf()
{
    static const DML_21_2_Class kClass { "pivotFmts", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_pivotFmts };
    return kClass;
}

const DML_21_2_Class& DML_21_2_pivotFmts::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dTable

DML_21_2_dTable::~DML_21_2_dTable() = default;

Ref<OpenXMLBase> DML_21_2_dTable::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dTable(element));
}

Ref<DML_21_2_dTable> DML_21_2_dTable::ParseDTable(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dTable> object = adoptRef(new DML_21_2_dTable(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_dTable(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dTable&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_dTable::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dTable", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_dTable };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dTable::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_extLst

DML_21_2_extLst::~DML_21_2_extLst() = default;

Ref<OpenXMLBase> DML_21_2_extLst::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_extLst(element));
}

Ref<DML_21_2_extLst> DML_21_2_extLst::ParseExtLst(XMLTag* element, Object* context)
{
    Ref<DML_21_2_extLst> object = adoptRef(new DML_21_2_extLst(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_extLst(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_extLst&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_extLst::ChartClassOf()
{
    static const DML_21_2_Class kClass { "extLst", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_extLst };
    return kClass;
}

const DML_21_2_Class& DML_21_2_extLst::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_userShapes_Ref

DML_21_2_userShapes_Ref::~DML_21_2_userShapes_Ref() = default;

Ref<OpenXMLBase> DML_21_2_userShapes_Ref::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_userShapes_Ref(element));
}

Ref<DML_21_2_userShapes_Ref> DML_21_2_userShapes_Ref::ParseUserShapes_Ref(XMLTag* element, Object* context)
{
    Ref<DML_21_2_userShapes_Ref> object = adoptRef(new DML_21_2_userShapes_Ref(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_userShapes_Ref(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_userShapes_Ref&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_userShapes_Ref::ChartClassOf()
{
    static const DML_21_2_Class kClass { "userShapes", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_userShapes_Ref };
    return kClass;
}

const DML_21_2_Class& DML_21_2_userShapes_Ref::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_trendline

DML_21_2_trendline::~DML_21_2_trendline() = default;

Ref<OpenXMLBase> DML_21_2_trendline::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_trendline(element));
}

Ref<DML_21_2_trendline> DML_21_2_trendline::ParseTrendline(XMLTag* element, Object* context)
{
    Ref<DML_21_2_trendline> object = adoptRef(new DML_21_2_trendline(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_trendline(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_trendline&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_trendline::ChartClassOf()
{
    static const DML_21_2_Class kClass { "trendline", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_trendline };
    return kClass;
}

const DML_21_2_Class& DML_21_2_trendline::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dropLines

DML_21_2_dropLines::~DML_21_2_dropLines() = default;

Ref<OpenXMLBase> DML_21_2_dropLines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dropLines(element));
}

Ref<DML_21_2_dropLines> DML_21_2_dropLines::ParseDropLines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dropLines> object = adoptRef(new DML_21_2_dropLines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_dropLines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dropLines&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_dropLines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dropLines", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_dropLines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dropLines::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dLbls

DML_21_2_dLbls::~DML_21_2_dLbls() = default;

Ref<OpenXMLBase> DML_21_2_dLbls::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dLbls(element));
}

Ref<DML_21_2_dLbls> DML_21_2_dLbls::ParseDLbls(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dLbls> object = adoptRef(new DML_21_2_dLbls(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_dLblsChildren[] = {
    { u"dLbl", false, &DML_21_2_dLbl::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pDLbls.push_back(
                adoptRef(static_cast<DML_21_2_dLbl*>(static_cast<DML_21_2_dLbl*>(v.leakRef()))));
        } },
    { u"dLblPos", false, &DML_21_2_dLblPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pDLblPos = adoptRef(static_cast<DML_21_2_dLblPos*>(v.leakRef()));
        } },
    { u"delete", false, &DML_21_2_delete::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pDelete = adoptRef(static_cast<DML_21_2_delete*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"leaderLines", false, &DML_21_2_leaderLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pLeaderLines = adoptRef(static_cast<DML_21_2_leaderLines*>(v.leakRef()));
        } },
    { u"numFmt", false, &DML_21_2_numFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pNumFmt = adoptRef(static_cast<DML_21_2_numFmt*>(v.leakRef()));
        } },
    { u"separator", false, &DML_21_2_separator::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pSeparator = adoptRef(static_cast<DML_21_2_separator*>(v.leakRef()));
        } },
    { u"showBubbleSize", false, &DML_21_2_showBubbleSize::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowBubbleSize
                = adoptRef(static_cast<DML_21_2_showBubbleSize*>(v.leakRef()));
        } },
    { u"showCatName", false, &DML_21_2_showCatName::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowCatName = adoptRef(static_cast<DML_21_2_showCatName*>(v.leakRef()));
        } },
    { u"showLeaderLines", false, &DML_21_2_showLeaderLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowLeaderLines
                = adoptRef(static_cast<DML_21_2_showLeaderLines*>(v.leakRef()));
        } },
    { u"showLegendKey", false, &DML_21_2_showLegendKey::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowLegendKey
                = adoptRef(static_cast<DML_21_2_showLegendKey*>(v.leakRef()));
        } },
    { u"showPercent", false, &DML_21_2_showPercent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowPercent = adoptRef(static_cast<DML_21_2_showPercent*>(v.leakRef()));
        } },
    { u"showSerName", false, &DML_21_2_showSerName::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowSerName = adoptRef(static_cast<DML_21_2_showSerName*>(v.leakRef()));
        } },
    { u"showVal", false, &DML_21_2_showVal::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pShowVal = adoptRef(static_cast<DML_21_2_showVal*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbls&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_dLbls(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dLbls&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pDelete.get());
    line.Child(o.m_pDLblPos.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pNumFmt.get());
    line.Child(o.m_pSeparator.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTxPr.get());
    line.Child(o.m_pShowBubbleSize.get());
    line.Child(o.m_pShowCatName.get());
    line.Child(o.m_pShowLeaderLines.get());
    line.Child(o.m_pShowLegendKey.get());
    line.Child(o.m_pShowPercent.get());
    line.Child(o.m_pShowSerName.get());
    line.Child(o.m_pShowVal.get());
    for (const auto& item : o.m_pDLbls)
        line.Child(item.get());
    line.Child(o.m_pLeaderLines.get());
}

const DML_21_2_Class& DML_21_2_dLbls::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dLbls", DML_21_2_Pattern::kWalk, kDML_21_2_dLblsChildren,
        std::size(kDML_21_2_dLblsChildren), nullptr, &DumpDML_21_2_dLbls };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dLbls::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dLbl

DML_21_2_dLbl::~DML_21_2_dLbl() = default;

Ref<OpenXMLBase> DML_21_2_dLbl::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dLbl(element));
}

Ref<DML_21_2_dLbl> DML_21_2_dLbl::ParseDLbl(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dLbl> object = adoptRef(new DML_21_2_dLbl(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_dLblChildren[] = {
    { u"dLblPos", false, &DML_21_2_dLblPos::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pDLblPos = adoptRef(static_cast<DML_21_2_dLblPos*>(v.leakRef()));
        } },
    { u"delete", false, &DML_21_2_delete::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pDelete = adoptRef(static_cast<DML_21_2_delete*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_idx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"layout", false, &DML_21_2_layout::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pLayout = adoptRef(static_cast<DML_21_2_layout*>(v.leakRef()));
        } },
    { u"numFmt", false, &DML_21_2_numFmt::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pNumFmt = adoptRef(static_cast<DML_21_2_numFmt*>(v.leakRef()));
        } },
    { u"separator", false, &DML_21_2_separator::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pSeparator = adoptRef(static_cast<DML_21_2_separator*>(v.leakRef()));
        } },
    { u"showBubbleSize", false, &DML_21_2_showBubbleSize::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowBubbleSize
                = adoptRef(static_cast<DML_21_2_showBubbleSize*>(v.leakRef()));
        } },
    { u"showCatName", false, &DML_21_2_showCatName::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowCatName = adoptRef(static_cast<DML_21_2_showCatName*>(v.leakRef()));
        } },
    { u"showLeaderLines", false, &DML_21_2_showLeaderLines::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowLeaderLines
                = adoptRef(static_cast<DML_21_2_showLeaderLines*>(v.leakRef()));
        } },
    { u"showLegendKey", false, &DML_21_2_showLegendKey::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowLegendKey
                = adoptRef(static_cast<DML_21_2_showLegendKey*>(v.leakRef()));
        } },
    { u"showPercent", false, &DML_21_2_showPercent::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowPercent = adoptRef(static_cast<DML_21_2_showPercent*>(v.leakRef()));
        } },
    { u"showSerName", false, &DML_21_2_showSerName::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowSerName = adoptRef(static_cast<DML_21_2_showSerName*>(v.leakRef()));
        } },
    { u"showVal", false, &DML_21_2_showVal::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pShowVal = adoptRef(static_cast<DML_21_2_showVal*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"tx", false, &DML_21_2_tx_Chart::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pTx_Chart = adoptRef(static_cast<DML_21_2_tx_Chart*>(v.leakRef()));
        } },
    { u"txPr", false, &DML_21_2_txPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dLbl&>(o).m_pTxPr = adoptRef(static_cast<DML_21_2_txPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_dLbl(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dLbl&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_idx.get());
    line.Child(o.m_pLayout.get());
    line.Child(o.m_pTx_Chart.get());
    line.Child(o.m_pDelete.get());
    line.Child(o.m_pDLblPos.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pNumFmt.get());
    line.Child(o.m_pSeparator.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pTxPr.get());
    line.Child(o.m_pShowBubbleSize.get());
    line.Child(o.m_pShowCatName.get());
    line.Child(o.m_pShowLeaderLines.get());
    line.Child(o.m_pShowLegendKey.get());
    line.Child(o.m_pShowPercent.get());
    line.Child(o.m_pShowSerName.get());
    line.Child(o.m_pShowVal.get());
}

const DML_21_2_Class& DML_21_2_dLbl::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dLbl", DML_21_2_Pattern::kWalk, kDML_21_2_dLblChildren,
        std::size(kDML_21_2_dLblChildren), nullptr, &DumpDML_21_2_dLbl };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dLbl::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showBubbleSize

DML_21_2_showBubbleSize::~DML_21_2_showBubbleSize() = default;

Ref<OpenXMLBase> DML_21_2_showBubbleSize::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showBubbleSize(element));
}

Ref<DML_21_2_showBubbleSize> DML_21_2_showBubbleSize::ParseShowBubbleSize(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showBubbleSize> object = adoptRef(new DML_21_2_showBubbleSize(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showBubbleSize(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showBubbleSize&>(base);
    (void)context;
    o.m_bShowBubbleSize = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showBubbleSize(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showBubbleSize&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowBubbleSize", o.m_bShowBubbleSize);
}

const DML_21_2_Class& DML_21_2_showBubbleSize::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showBubbleSize", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_showBubbleSize, &DumpDML_21_2_showBubbleSize };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showBubbleSize::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showCatName

DML_21_2_showCatName::~DML_21_2_showCatName() = default;

Ref<OpenXMLBase> DML_21_2_showCatName::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showCatName(element));
}

Ref<DML_21_2_showCatName> DML_21_2_showCatName::ParseShowCatName(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showCatName> object = adoptRef(new DML_21_2_showCatName(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showCatName(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showCatName&>(base);
    (void)context;
    o.m_bShowCatName = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showCatName(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showCatName&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowCatName", o.m_bShowCatName);
}

const DML_21_2_Class& DML_21_2_showCatName::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showCatName", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_showCatName,
        &DumpDML_21_2_showCatName };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showCatName::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showLeaderLines

DML_21_2_showLeaderLines::~DML_21_2_showLeaderLines() = default;

Ref<OpenXMLBase> DML_21_2_showLeaderLines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showLeaderLines(element));
}

Ref<DML_21_2_showLeaderLines> DML_21_2_showLeaderLines::ParseShowLeaderLines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showLeaderLines> object = adoptRef(new DML_21_2_showLeaderLines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showLeaderLines(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showLeaderLines&>(base);
    (void)context;
    o.m_bShowLeaderLines = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showLeaderLines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showLeaderLines&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowLeaderLines", o.m_bShowLeaderLines);
}

const DML_21_2_Class& DML_21_2_showLeaderLines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showLeaderLines", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_showLeaderLines, &DumpDML_21_2_showLeaderLines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showLeaderLines::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showLegendKey

DML_21_2_showLegendKey::~DML_21_2_showLegendKey() = default;

Ref<OpenXMLBase> DML_21_2_showLegendKey::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showLegendKey(element));
}

Ref<DML_21_2_showLegendKey> DML_21_2_showLegendKey::ParseShowLegendKey(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showLegendKey> object = adoptRef(new DML_21_2_showLegendKey(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showLegendKey(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showLegendKey&>(base);
    (void)context;
    o.m_bShowLegendKey = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showLegendKey(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showLegendKey&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowLegendKey", o.m_bShowLegendKey);
}

const DML_21_2_Class& DML_21_2_showLegendKey::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showLegendKey", DML_21_2_Pattern::kValue, nullptr, 0,
        ReadDML_21_2_showLegendKey, &DumpDML_21_2_showLegendKey };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showLegendKey::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showPercent

DML_21_2_showPercent::~DML_21_2_showPercent() = default;

Ref<OpenXMLBase> DML_21_2_showPercent::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showPercent(element));
}

Ref<DML_21_2_showPercent> DML_21_2_showPercent::ParseShowPercent(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showPercent> object = adoptRef(new DML_21_2_showPercent(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showPercent(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showPercent&>(base);
    (void)context;
    o.m_bShowPercent = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showPercent(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showPercent&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowPercent", o.m_bShowPercent);
}

const DML_21_2_Class& DML_21_2_showPercent::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showPercent", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_showPercent,
        &DumpDML_21_2_showPercent };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showPercent::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showSerName

DML_21_2_showSerName::~DML_21_2_showSerName() = default;

Ref<OpenXMLBase> DML_21_2_showSerName::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showSerName(element));
}

Ref<DML_21_2_showSerName> DML_21_2_showSerName::ParseShowSerName(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showSerName> object = adoptRef(new DML_21_2_showSerName(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showSerName(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showSerName&>(base);
    (void)context;
    o.m_bShowSerName = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showSerName(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showSerName&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowSerName", o.m_bShowSerName);
}

const DML_21_2_Class& DML_21_2_showSerName::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showSerName", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_showSerName,
        &DumpDML_21_2_showSerName };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showSerName::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_showVal

DML_21_2_showVal::~DML_21_2_showVal() = default;

Ref<OpenXMLBase> DML_21_2_showVal::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_showVal(element));
}

Ref<DML_21_2_showVal> DML_21_2_showVal::ParseShowVal(XMLTag* element, Object* context)
{
    Ref<DML_21_2_showVal> object = adoptRef(new DML_21_2_showVal(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_showVal(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_showVal&>(base);
    (void)context;
    o.m_bShowVal = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_showVal(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_showVal&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bShowVal", o.m_bShowVal);
}

const DML_21_2_Class& DML_21_2_showVal::ChartClassOf()
{
    static const DML_21_2_Class kClass { "showVal", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_showVal,
        &DumpDML_21_2_showVal };
    return kClass;
}

const DML_21_2_Class& DML_21_2_showVal::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dLblPos

DML_21_2_dLblPos::~DML_21_2_dLblPos() = default;

Ref<OpenXMLBase> DML_21_2_dLblPos::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dLblPos(element));
}

Ref<DML_21_2_dLblPos> DML_21_2_dLblPos::ParseDLblPos(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dLblPos> object = adoptRef(new DML_21_2_dLblPos(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_dLblPos(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dLblPos&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_dLblPos::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dLblPos", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_dLblPos };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dLblPos::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_separator

DML_21_2_separator::~DML_21_2_separator() = default;

Ref<OpenXMLBase> DML_21_2_separator::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_separator(element));
}

Ref<DML_21_2_separator> DML_21_2_separator::ParseSeparator(XMLTag* element, Object* context)
{
    Ref<DML_21_2_separator> object = adoptRef(new DML_21_2_separator(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_separator(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_separator&>(base);
    (void)context;
    o.m_psSeparator = DML_21_2_Values::Text(tag);
}

static void DumpDML_21_2_separator(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_separator&>(base);
    (void)o;
    (void)line;
    line.Text("m_psSeparator", o.m_psSeparator.get());
}

const DML_21_2_Class& DML_21_2_separator::ChartClassOf()
{
    static const DML_21_2_Class kClass { "separator", DML_21_2_Pattern::kText, nullptr, 0, ReadDML_21_2_separator,
        &DumpDML_21_2_separator };
    return kClass;
}

const DML_21_2_Class& DML_21_2_separator::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_leaderLines

DML_21_2_leaderLines::~DML_21_2_leaderLines() = default;

Ref<OpenXMLBase> DML_21_2_leaderLines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_leaderLines(element));
}

Ref<DML_21_2_leaderLines> DML_21_2_leaderLines::ParseLeaderLines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_leaderLines> object = adoptRef(new DML_21_2_leaderLines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void DumpDML_21_2_leaderLines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_leaderLines&>(base);
    (void)o;
    (void)line;
}

const DML_21_2_Class& DML_21_2_leaderLines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "leaderLines", DML_21_2_Pattern::kOpaque, nullptr, 0, nullptr,
        &DumpDML_21_2_leaderLines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_leaderLines::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_marker

DML_21_2_marker::~DML_21_2_marker() = default;

Ref<OpenXMLBase> DML_21_2_marker::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_marker(element));
}

Ref<DML_21_2_marker> DML_21_2_marker::ParseMarker(XMLTag* element, Object* context)
{
    Ref<DML_21_2_marker> object = adoptRef(new DML_21_2_marker(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_markerChildren[] = {
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_marker&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"size", false, &DML_21_2_size::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_marker&>(o).m_pSize = adoptRef(static_cast<DML_21_2_size*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_marker&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
    { u"symbol", false, &DML_21_2_symbol::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_marker&>(o).m_pSymbol = adoptRef(static_cast<DML_21_2_symbol*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_marker(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_marker&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pSize.get());
    line.Child(o.m_pSpPr.get());
    line.Child(o.m_pSymbol.get());
}

const DML_21_2_Class& DML_21_2_marker::ChartClassOf()
{
    static const DML_21_2_Class kClass { "marker", DML_21_2_Pattern::kWalk, kDML_21_2_markerChildren,
        std::size(kDML_21_2_markerChildren), nullptr, &DumpDML_21_2_marker };
    return kClass;
}

const DML_21_2_Class& DML_21_2_marker::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_symbol

DML_21_2_symbol::~DML_21_2_symbol() = default;

Ref<OpenXMLBase> DML_21_2_symbol::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_symbol(element));
}

Ref<DML_21_2_symbol> DML_21_2_symbol::ParseSymbol(XMLTag* element, Object* context)
{
    Ref<DML_21_2_symbol> object = adoptRef(new DML_21_2_symbol(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_symbol(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_symbol&>(base);
    (void)context;
    {
        RefPtr<String> v = DML_21_2_Values::Attribute(tag, u"val");
        o.m_eMarkerStyle = 0;
        if (v && v->View() == u"circle")
            o.m_eMarkerStyle = 1;
        if (v && v->View() == u"dash")
            o.m_eMarkerStyle = 2;
        if (v && v->View() == u"diamond")
            o.m_eMarkerStyle = 3;
        if (v && v->View() == u"dot")
            o.m_eMarkerStyle = 4;
        if (v && v->View() == u"picture")
            o.m_eMarkerStyle = 5;
        if (v && v->View() == u"plus")
            o.m_eMarkerStyle = 6;
        if (v && v->View() == u"square")
            o.m_eMarkerStyle = 7;
        if (v && v->View() == u"star")
            o.m_eMarkerStyle = 8;
        if (v && v->View() == u"triangle")
            o.m_eMarkerStyle = 9;
        if (v && v->View() == u"x")
            o.m_eMarkerStyle = 10;
    }
}

static void DumpDML_21_2_symbol(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_symbol&>(base);
    (void)o;
    (void)line;
    line.Signed("m_eMarkerStyle", o.m_eMarkerStyle);
}

const DML_21_2_Class& DML_21_2_symbol::ChartClassOf()
{
    static const DML_21_2_Class kClass { "symbol", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_symbol,
        &DumpDML_21_2_symbol };
    return kClass;
}

const DML_21_2_Class& DML_21_2_symbol::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_size

DML_21_2_size::~DML_21_2_size() = default;

Ref<OpenXMLBase> DML_21_2_size::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_size(element));
}

Ref<DML_21_2_size> DML_21_2_size::ParseSize(XMLTag* element, Object* context)
{
    Ref<DML_21_2_size> object = adoptRef(new DML_21_2_size(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_size(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_size&>(base);
    (void)context;
    o.m_uiSize = static_cast<uint32_t>(DML_21_2_Values::Integer(DML_21_2_Values::Attribute(tag, u"val").get()));
}

static void DumpDML_21_2_size(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_size&>(base);
    (void)o;
    (void)line;
    line.Unsigned("m_uiSize", o.m_uiSize);
}

const DML_21_2_Class& DML_21_2_size::ChartClassOf()
{
    static const DML_21_2_Class kClass { "size", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_size,
        &DumpDML_21_2_size };
    return kClass;
}

const DML_21_2_Class& DML_21_2_size::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_marker_Show

DML_21_2_marker_Show::~DML_21_2_marker_Show() = default;

Ref<OpenXMLBase> DML_21_2_marker_Show::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_marker_Show(element));
}

Ref<DML_21_2_marker_Show> DML_21_2_marker_Show::ParseMarker_Show(XMLTag* element, Object* context)
{
    Ref<DML_21_2_marker_Show> object = adoptRef(new DML_21_2_marker_Show(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static void ReadDML_21_2_marker_Show(OpenXMLBase& base, const XMLTag* tag, OpenXMLParseContext* context)
{
    auto& o = static_cast<DML_21_2_marker_Show&>(base);
    (void)context;
    o.m_bMarker_Show = DML_21_2_Values::Boolean(tag, DML_21_2_Values::Attribute(tag, u"val").get());
}

static void DumpDML_21_2_marker_Show(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_marker_Show&>(base);
    (void)o;
    (void)line;
    line.Flag("m_bMarker_Show", o.m_bMarker_Show);
}

const DML_21_2_Class& DML_21_2_marker_Show::ChartClassOf()
{
    static const DML_21_2_Class kClass { "marker", DML_21_2_Pattern::kValue, nullptr, 0, ReadDML_21_2_marker_Show,
        &DumpDML_21_2_marker_Show };
    return kClass;
}

const DML_21_2_Class& DML_21_2_marker_Show::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_dPt

DML_21_2_dPt::~DML_21_2_dPt() = default;

Ref<OpenXMLBase> DML_21_2_dPt::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_dPt(element));
}

Ref<DML_21_2_dPt> DML_21_2_dPt::ParseDPt(XMLTag* element, Object* context)
{
    Ref<DML_21_2_dPt> object = adoptRef(new DML_21_2_dPt(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_dPtChildren[] = {
    { u"bubble3D", false, &DML_21_2_bubble3D::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_bubble3D = adoptRef(static_cast<DML_21_2_bubble3D*>(v.leakRef()));
        } },
    { u"explosion", false, &DML_21_2_explosion::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_explosion = adoptRef(static_cast<DML_21_2_explosion*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_extLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"idx", false, &DML_21_2_idx::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_idx = adoptRef(static_cast<DML_21_2_idx*>(v.leakRef()));
        } },
    { u"invertIfNegative", false, &DML_21_2_invertIfNegative::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_invertIfNegative
                = adoptRef(static_cast<DML_21_2_invertIfNegative*>(v.leakRef()));
        } },
    { u"marker", false, &DML_21_2_marker::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_marker = adoptRef(static_cast<DML_21_2_marker*>(v.leakRef()));
        } },
    { u"pictureOptions", false, &DML_21_2_pictureOptions::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_pictureOptions
                = adoptRef(static_cast<DML_21_2_pictureOptions*>(v.leakRef()));
        } },
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_dPt&>(o).m_spPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_dPt(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_dPt&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_bubble3D.get());
    line.Child(o.m_explosion.get());
    line.Child(o.m_extLst.get());
    line.Child(o.m_idx.get());
    line.Child(o.m_invertIfNegative.get());
    line.Child(o.m_marker.get());
    line.Child(o.m_pictureOptions.get());
    line.Child(o.m_spPr.get());
}

const DML_21_2_Class& DML_21_2_dPt::ChartClassOf()
{
    static const DML_21_2_Class kClass { "dPt", DML_21_2_Pattern::kBaseWalk, kDML_21_2_dPtChildren,
        std::size(kDML_21_2_dPtChildren), nullptr, &DumpDML_21_2_dPt };
    return kClass;
}

const DML_21_2_Class& DML_21_2_dPt::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_errBars

DML_21_2_errBars::~DML_21_2_errBars() = default;

Ref<OpenXMLBase> DML_21_2_errBars::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_errBars(element));
}

Ref<DML_21_2_errBars> DML_21_2_errBars::ParseErrBars(XMLTag* element, Object* context)
{
    Ref<DML_21_2_errBars> object = adoptRef(new DML_21_2_errBars(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_errBarsChildren[] = {
    { u"minus", false, &DML_21_2_minus::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_errBars&>(o).m_pMinus = adoptRef(static_cast<DML_21_2_minus*>(v.leakRef()));
        } },
    { u"plus", false, &DML_21_2_plus::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_errBars&>(o).m_pPlus = adoptRef(static_cast<DML_21_2_plus*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_errBars(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_errBars&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pPlus.get());
    line.Child(o.m_pMinus.get());
}

const DML_21_2_Class& DML_21_2_errBars::ChartClassOf()
{
    static const DML_21_2_Class kClass { "errBars", DML_21_2_Pattern::kWalk, kDML_21_2_errBarsChildren,
        std::size(kDML_21_2_errBarsChildren), nullptr, &DumpDML_21_2_errBars };
    return kClass;
}

const DML_21_2_Class& DML_21_2_errBars::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_plus

DML_21_2_plus::~DML_21_2_plus() = default;

Ref<OpenXMLBase> DML_21_2_plus::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_plus(element));
}

Ref<DML_21_2_plus> DML_21_2_plus::ParsePlus(XMLTag* element, Object* context)
{
    Ref<DML_21_2_plus> object = adoptRef(new DML_21_2_plus(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_plusChildren[] = {
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_plus&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_plus(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_plus&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pNumRef.get());
}

const DML_21_2_Class& DML_21_2_plus::ChartClassOf()
{
    static const DML_21_2_Class kClass { "plus", DML_21_2_Pattern::kWalk, kDML_21_2_plusChildren,
        std::size(kDML_21_2_plusChildren), nullptr, &DumpDML_21_2_plus };
    return kClass;
}

const DML_21_2_Class& DML_21_2_plus::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_minus

DML_21_2_minus::~DML_21_2_minus() = default;

Ref<OpenXMLBase> DML_21_2_minus::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_minus(element));
}

Ref<DML_21_2_minus> DML_21_2_minus::ParseMinus(XMLTag* element, Object* context)
{
    Ref<DML_21_2_minus> object = adoptRef(new DML_21_2_minus(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_minusChildren[] = {
    { u"numRef", false, &DML_21_2_numRef::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_minus&>(o).m_pNumRef = adoptRef(static_cast<DML_21_2_numRef*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_minus(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_minus&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pNumRef.get());
}

const DML_21_2_Class& DML_21_2_minus::ChartClassOf()
{
    static const DML_21_2_Class kClass { "minus", DML_21_2_Pattern::kWalk, kDML_21_2_minusChildren,
        std::size(kDML_21_2_minusChildren), nullptr, &DumpDML_21_2_minus };
    return kClass;
}

const DML_21_2_Class& DML_21_2_minus::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_upDownBars

DML_21_2_upDownBars::~DML_21_2_upDownBars() = default;

Ref<OpenXMLBase> DML_21_2_upDownBars::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_upDownBars(element));
}

Ref<DML_21_2_upDownBars> DML_21_2_upDownBars::ParseUpDownBars(XMLTag* element, Object* context)
{
    Ref<DML_21_2_upDownBars> object = adoptRef(new DML_21_2_upDownBars(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_upDownBarsChildren[] = {
    { u"downBars", false, &DML_21_2_downBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_upDownBars&>(o).m_pDownBars = adoptRef(static_cast<DML_21_2_downBars*>(v.leakRef()));
        } },
    { u"extLst", false, &DML_21_2_extLst::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_upDownBars&>(o).m_pExtLst = adoptRef(static_cast<DML_21_2_extLst*>(v.leakRef()));
        } },
    { u"gapWidth", false, &DML_21_2_gapWidth::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_upDownBars&>(o).m_pGapWidth = adoptRef(static_cast<DML_21_2_gapWidth*>(v.leakRef()));
        } },
    { u"upBars", false, &DML_21_2_upBars::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_upDownBars&>(o).m_pUpBars = adoptRef(static_cast<DML_21_2_upBars*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_upDownBars(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_upDownBars&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pDownBars.get());
    line.Child(o.m_pExtLst.get());
    line.Child(o.m_pGapWidth.get());
    line.Child(o.m_pUpBars.get());
}

const DML_21_2_Class& DML_21_2_upDownBars::ChartClassOf()
{
    static const DML_21_2_Class kClass { "upDownBars", DML_21_2_Pattern::kWalk, kDML_21_2_upDownBarsChildren,
        std::size(kDML_21_2_upDownBarsChildren), nullptr, &DumpDML_21_2_upDownBars };
    return kClass;
}

const DML_21_2_Class& DML_21_2_upDownBars::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_upBars

DML_21_2_upBars::~DML_21_2_upBars() = default;

Ref<OpenXMLBase> DML_21_2_upBars::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_upBars(element));
}

Ref<DML_21_2_upBars> DML_21_2_upBars::ParseUpBars(XMLTag* element, Object* context)
{
    Ref<DML_21_2_upBars> object = adoptRef(new DML_21_2_upBars(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_upBarsChildren[] = {
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_upBars&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_upBars(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_upBars&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSpPr.get());
}

const DML_21_2_Class& DML_21_2_upBars::ChartClassOf()
{
    static const DML_21_2_Class kClass { "upBars", DML_21_2_Pattern::kWalk, kDML_21_2_upBarsChildren,
        std::size(kDML_21_2_upBarsChildren), nullptr, &DumpDML_21_2_upBars };
    return kClass;
}

const DML_21_2_Class& DML_21_2_upBars::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_downBars

DML_21_2_downBars::~DML_21_2_downBars() = default;

Ref<OpenXMLBase> DML_21_2_downBars::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_downBars(element));
}

Ref<DML_21_2_downBars> DML_21_2_downBars::ParseDownBars(XMLTag* element, Object* context)
{
    Ref<DML_21_2_downBars> object = adoptRef(new DML_21_2_downBars(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_downBarsChildren[] = {
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_downBars&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_downBars(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_downBars&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSpPr.get());
}

const DML_21_2_Class& DML_21_2_downBars::ChartClassOf()
{
    static const DML_21_2_Class kClass { "downBars", DML_21_2_Pattern::kWalk, kDML_21_2_downBarsChildren,
        std::size(kDML_21_2_downBarsChildren), nullptr, &DumpDML_21_2_downBars };
    return kClass;
}

const DML_21_2_Class& DML_21_2_downBars::ChartClass() const
{
    return ChartClassOf();
}

// ---- DML_21_2_hiLowLines

DML_21_2_hiLowLines::~DML_21_2_hiLowLines() = default;

Ref<OpenXMLBase> DML_21_2_hiLowLines::Make(XMLTag* element)
{
    return adoptRef(new DML_21_2_hiLowLines(element));
}

Ref<DML_21_2_hiLowLines> DML_21_2_hiLowLines::ParseHiLowLines(XMLTag* element, Object* context)
{
    Ref<DML_21_2_hiLowLines> object = adoptRef(new DML_21_2_hiLowLines(element));
    DrawingMLBase::ParseElement(*object, context);
    return object;
}

static const DML_21_2_ChildField kDML_21_2_hiLowLinesChildren[] = {
    { u"spPr", false, &DML_21_2_spPr::Make,
        [](OpenXMLBase& o, Ref<OpenXMLBase>&& v) {
            static_cast<DML_21_2_hiLowLines&>(o).m_pSpPr = adoptRef(static_cast<DML_21_2_spPr*>(v.leakRef()));
        } },
};

static void DumpDML_21_2_hiLowLines(const OpenXMLBase& base, DML_21_2_DumpLine& line)
{
    const auto& o = static_cast<const DML_21_2_hiLowLines&>(base);
    (void)o;
    (void)line;
    line.Child(o.m_pSpPr.get());
}

const DML_21_2_Class& DML_21_2_hiLowLines::ChartClassOf()
{
    static const DML_21_2_Class kClass { "hiLowLines", DML_21_2_Pattern::kWalk, kDML_21_2_hiLowLinesChildren,
        std::size(kDML_21_2_hiLowLinesChildren), nullptr, &DumpDML_21_2_hiLowLines };
    return kClass;
}

const DML_21_2_Class& DML_21_2_hiLowLines::ChartClass() const
{
    return ChartClassOf();
}

} // namespace kelmo
