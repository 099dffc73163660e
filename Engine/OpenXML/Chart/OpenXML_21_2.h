#pragma once

// Written by tools/dev/gen-dml-classes.py from its tables; do not edit.
// The chart-part element classes: one class per element of a chart part,
// read by the chart walk (Engine/OpenXML/Chart/ChartElementWalk.h) from
// each class's descriptor. Children are matched on namespace URI and local
// name; a repeated single child leaves the last; what a class does not
// name is kept.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/A4_1_CT_TextBody.h"
#include "Engine/OpenXML/Chart/ChartElementWalk.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_1.h"

#include <vector>

namespace kelmo {

class DML_21_2_chartSpace;
class DML_21_2_chart_;
class DML_21_2_plotArea;
class DML_21_2_chart_Base;
class DML_21_2_area_chart_Base;
class DML_21_2_bar_chart_Base;
class DML_21_2_line_chart_Base;
class DML_21_2_surface_chart_Base;
class DML_21_2_pie_chart_Base;
class DML_21_2_scatter_chart_Base;
class DML_21_2_bubble_chart_Base;
class DML_21_2_areaChart;
class DML_21_2_area3DChart;
class DML_21_2_lineChart;
class DML_21_2_line3DChart;
class DML_21_2_stockChart;
class DML_21_2_radarChart;
class DML_21_2_scatterChart;
class DML_21_2_pieChart;
class DML_21_2_pie3DChart;
class DML_21_2_doughnutChart;
class DML_21_2_barChart;
class DML_21_2_bar3DChart;
class DML_21_2_ofPieChart;
class DML_21_2_surfaceChart;
class DML_21_2_surface3DChart;
class DML_21_2_bubbleChart;
class DML_21_2_ser_Base;
class DML_21_2_ser_Area;
class DML_21_2_ser_Bar;
class DML_21_2_ser_Bubble;
class DML_21_2_ser_Line;
class DML_21_2_ser_Pie;
class DML_21_2_ser_Radar;
class DML_21_2_ser_Scatter;
class DML_21_2_ser_Surface;
class DML_21_2_idx;
class DML_21_2_order;
class DML_21_2_tx_Series;
class DML_21_2_cat;
class DML_21_2_xVal;
class DML_21_2_val_Values;
class DML_21_2_yVal;
class DML_21_2_bubbleSize;
class DML_21_2_numRef;
class DML_21_2_strRef;
class DML_21_2_multiLvlStrRef;
class DML_21_2_multiLvlStrCache;
class DML_21_2_lvl;
class DML_21_2_numLit;
class DML_21_2_strLit;
class DML_21_2_cache_Base;
class DML_21_2_numCache;
class DML_21_2_strCache;
class DML_21_2_pt_Numeric;
class DML_21_2_pt_String;
class DML_21_2_ptCount;
class DML_21_2_formatCode;
class DML_21_2_f;
class DML_21_2_v_Numeric;
class DML_21_2_v_Text;
class DML_21_2_catAx;
class DML_21_2_dateAx;
class DML_21_2_serAx;
class DML_21_2_valAx;
class DML_21_2_scaling;
class DML_21_2_majorGridlines;
class DML_21_2_minorGridlines;
class DML_21_2_dispUnits;
class DML_21_2_axId;
class DML_21_2_crossAx;
class DML_21_2_lblOffset;
class DML_21_2_auto;
class DML_21_2_delete;
class DML_21_2_noMultiLvlLbl;
class DML_21_2_axPos;
class DML_21_2_crosses;
class DML_21_2_crossBetween;
class DML_21_2_lblAlgn;
class DML_21_2_tickLblPos;
class DML_21_2_majorTickMark;
class DML_21_2_minorTickMark;
class DML_21_2_orientation;
class DML_21_2_baseTimeUnit;
class DML_21_2_numFmt;
class DML_21_2_crossesAt;
class DML_21_2_logBase;
class DML_21_2_max;
class DML_21_2_min;
class DML_21_2_majorUnit;
class DML_21_2_minorUnit;
class DML_21_2_majorTimeUnit;
class DML_21_2_minorTimeUnit;
class DML_21_2_tickLblSkip;
class DML_21_2_tickMarkSkip;
class DML_21_2_builtInUnit;
class DML_21_2_custUnit;
class DML_21_2_dispUnitsLbl;
class DML_21_2_legend;
class DML_21_2_title;
class DML_21_2_tx_Chart;
class DML_21_2_rich;
class DML_21_2_txPr;
class DML_21_2_spPr;
class DML_21_2_legendPos;
class DML_21_2_overlay;
class DML_21_2_legendEntry;
class DML_21_2_layout;
class DML_21_2_manualLayout;
class DML_21_2_h;
class DML_21_2_hMode;
class DML_21_2_layoutTarget;
class DML_21_2_w;
class DML_21_2_wMode;
class DML_21_2_x;
class DML_21_2_xMode;
class DML_21_2_y;
class DML_21_2_yMode;
class DML_21_2_view3D;
class DrawingMLWallBase;
class DML_21_2_sideWall;
class DML_21_2_backWall;
class DML_21_2_floor;
class DML_21_2_rotX;
class DML_21_2_rotY;
class DML_21_2_perspective;
class DML_21_2_thickness;
class DML_21_2_rAngAx;
class DML_21_2_depthPercent;
class DML_21_2_hPercent;
class DML_21_2_pictureOptions;
class DML_21_2_pictureFormat;
class DML_21_2_pictureStackUnit;
class DML_21_2_applyToFront;
class DML_21_2_applyToSides;
class DML_21_2_applyToEnd;
class DML_21_2_barDir;
class DML_21_2_grouping_Bar;
class DML_21_2_grouping_;
class DML_21_2_gapWidth;
class DML_21_2_overlap;
class DML_21_2_varyColors;
class DML_21_2_holeSize;
class DML_21_2_firstSliceAng;
class DML_21_2_explosion;
class DML_21_2_secondPieSize;
class DML_21_2_bubble3D;
class DML_21_2_bubbleScale;
class DML_21_2_wireframe;
class DML_21_2_smooth;
class DML_21_2_invertIfNegative;
class DML_21_2_ofPieType;
class DML_21_2_radarStyle;
class DML_21_2_scatterStyle;
class DML_21_2_shape;
class DML_21_2_serLines;
class DML_21_2_bandFmts;
class DML_21_2_gapDepth;
class DML_21_2_splitType;
class DML_21_2_splitPos;
class DML_21_2_custSplit;
class DML_21_2_secondPiePt;
class DML_21_2_showNegBubbles;
class DML_21_2_sizeRepresents;
class DML_21_2_bandFmt;
class DML_21_2_date1904;
class DML_21_2_lang;
class DML_21_2_roundedCorners;
class DML_21_2_style;
class DML_21_2_externalData;
class DML_21_2_autoUpdate;
class DML_21_2_dispBlanksAs;
class DML_21_2_plotVisOnly;
class DML_21_2_showDLblsOverMax;
class DML_21_2_autoTitleDeleted;
class DML_21_2_clrMapOvr;
class DML_21_2_pivotSource;
class DML_21_2_protection;
class DML_21_2_printSettings;
class DML_21_2_pivotFmts;
class DML_21_2_dTable;
class DML_21_2_extLst;
class DML_21_2_userShapes_Ref;
class DML_21_2_trendline;
class DML_21_2_dropLines;
class DML_21_2_dLbls;
class DML_21_2_dLbl;
class DML_21_2_showBubbleSize;
class DML_21_2_showCatName;
class DML_21_2_showLeaderLines;
class DML_21_2_showLegendKey;
class DML_21_2_showPercent;
class DML_21_2_showSerName;
class DML_21_2_showVal;
class DML_21_2_dLblPos;
class DML_21_2_separator;
class DML_21_2_leaderLines;
class DML_21_2_marker;
class DML_21_2_symbol;
class DML_21_2_size;
class DML_21_2_marker_Show;
class DML_21_2_dPt;
class DML_21_2_errBars;
class DML_21_2_plus;
class DML_21_2_minus;
class DML_21_2_upDownBars;
class DML_21_2_upBars;
class DML_21_2_downBars;
class DML_21_2_hiLowLines;

class DML_21_2_chartSpace : public DML_21_2_Base {
public:
    static Ref<DML_21_2_chartSpace> ParseChartSpace(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_chartSpace> Create() { return adoptRef(new DML_21_2_chartSpace(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    // Made over the document's root element and parsed; the chart space
    // holds the document, so its kept tags outlive every other holder. A
    // null document gives null.
    static RefPtr<DML_21_2_chartSpace> ParseChartSpace(XMLDocument* document, Object* context);
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    RefPtr<XMLDocument> m_pXMLDocument;
    // A new chart part written from the tree (ChartElementWriters.cpp):
    // the declaration, the root with its namespaces and the children
    // that have writers. Each call gives a document of its own.
    Ref<XMLDocument> CreateXMLDocument();
    ~DML_21_2_chartSpace() override;
    RefPtr<DML_21_2_chart_> m_pChart_;
    RefPtr<DML_21_2_clrMapOvr> m_pClrMapOvr;
    RefPtr<DML_21_2_date1904> m_pDate1904;
    RefPtr<DML_21_2_externalData> m_pExternalData;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_lang> m_pLang;
    RefPtr<DML_21_2_pivotSource> m_pPivotSource;
    RefPtr<DML_21_2_printSettings> m_pPrintSettings;
    RefPtr<DML_21_2_protection> m_pProtection;
    RefPtr<DML_21_2_roundedCorners> m_pRoundedCorners;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_style> m_pStyle;
    RefPtr<DML_21_2_txPr> m_pTxPr;
    RefPtr<DML_21_2_userShapes_Ref> m_pUserShapes_Ref;

protected:
    explicit DML_21_2_chartSpace(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_chart_ : public DML_21_2_Base {
public:
    static Ref<DML_21_2_chart_> ParseChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_chart_> Create() { return adoptRef(new DML_21_2_chart_(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_chart_() override;
    RefPtr<DML_21_2_autoTitleDeleted> m_pAutoTitleDeleted;
    RefPtr<DML_21_2_backWall> m_pBackWall;
    RefPtr<DML_21_2_dispBlanksAs> m_pDispBlanksAs;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_floor> m_pFloor;
    RefPtr<DML_21_2_legend> m_pLegend;
    RefPtr<DML_21_2_pivotFmts> m_pPivotFmts;
    RefPtr<DML_21_2_plotArea> m_pPlotArea;
    RefPtr<DML_21_2_plotVisOnly> m_pPlotVisOnly;
    RefPtr<DML_21_2_showDLblsOverMax> m_pShowDLblsOverMax;
    RefPtr<DML_21_2_sideWall> m_pSideWall;
    RefPtr<DML_21_2_title> m_pTitle;
    RefPtr<DML_21_2_view3D> m_pView3D;

protected:
    explicit DML_21_2_chart_(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_plotArea : public DML_21_2_Base {
public:
    static Ref<DML_21_2_plotArea> ParsePlotArea(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_plotArea> Create() { return adoptRef(new DML_21_2_plotArea(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_plotArea() override;
    std::vector<Ref<DML_21_2_chart_Base>> m_pCharts;
    RefPtr<DML_21_2_dTable> m_pDTable;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_layout> m_pLayout;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    std::vector<Ref<DML_21_2_Base>> m_pAxes;

protected:
    explicit DML_21_2_plotArea(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_chart_Base : public DML_21_2_Base {
public:
    ~DML_21_2_chart_Base() override;
    std::vector<Ref<DML_21_2_axId>> m_pAxIds;
    RefPtr<DML_21_2_dLbls> m_pDLbls_;
    RefPtr<DML_21_2_extLst> m_pExtLst_;
    RefPtr<DML_21_2_varyColors> m_pVaryColors_;
    RefPtr<DML_21_2_dropLines> m_pDropLines__;
    std::vector<Ref<DML_21_2_ser_Base>> m_pSers;
    // The theme over the document's for this chart; held, so a copied chart keeps it.
    RefPtr<XMLDocument> m_themeOverrideXMLDocument;

protected:
    explicit DML_21_2_chart_Base(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_area_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_area_chart_Base() override;
    RefPtr<DML_21_2_grouping_> m_pGrouping__;

protected:
    explicit DML_21_2_area_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_bar_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_bar_chart_Base() override;
    RefPtr<DML_21_2_barDir> m_pBarDir_;
    RefPtr<DML_21_2_gapWidth> m_pGapWidth_;
    RefPtr<DML_21_2_grouping_Bar> m_pGrouping_Bar_;

protected:
    explicit DML_21_2_bar_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_line_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_line_chart_Base() override;
    RefPtr<DML_21_2_grouping_> m_pGrouping_;

protected:
    explicit DML_21_2_line_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_surface_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_surface_chart_Base() override;
    RefPtr<DML_21_2_bandFmts> m_pBandFmts;
    RefPtr<DML_21_2_wireframe> m_pWireframe;

protected:
    explicit DML_21_2_surface_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_pie_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_pie_chart_Base() override;

protected:
    explicit DML_21_2_pie_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_scatter_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_scatter_chart_Base() override;

protected:
    explicit DML_21_2_scatter_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_bubble_chart_Base : public DML_21_2_chart_Base {
public:
    ~DML_21_2_bubble_chart_Base() override;

protected:
    explicit DML_21_2_bubble_chart_Base(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_areaChart : public DML_21_2_area_chart_Base {
public:
    static Ref<DML_21_2_areaChart> ParseAreaChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_areaChart> Create() { return adoptRef(new DML_21_2_areaChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_areaChart() override;

protected:
    explicit DML_21_2_areaChart(XMLTag* element) : DML_21_2_area_chart_Base(element) { }
};

class DML_21_2_area3DChart : public DML_21_2_area_chart_Base {
public:
    static Ref<DML_21_2_area3DChart> ParseArea3DChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_area3DChart> Create() { return adoptRef(new DML_21_2_area3DChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_area3DChart() override;
    RefPtr<DML_21_2_gapDepth> m_pGapDepth;

protected:
    explicit DML_21_2_area3DChart(XMLTag* element) : DML_21_2_area_chart_Base(element) { }
};

class DML_21_2_lineChart : public DML_21_2_line_chart_Base {
public:
    static Ref<DML_21_2_lineChart> ParseLineChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_lineChart> Create() { return adoptRef(new DML_21_2_lineChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_lineChart() override;
    RefPtr<DML_21_2_hiLowLines> m_pHiLowLines;
    RefPtr<DML_21_2_marker_Show> m_pMarker_Show;
    RefPtr<DML_21_2_smooth> m_pSmooth;
    RefPtr<DML_21_2_upDownBars> m_pUpDownBars;

protected:
    explicit DML_21_2_lineChart(XMLTag* element) : DML_21_2_line_chart_Base(element) { }
};

class DML_21_2_line3DChart : public DML_21_2_line_chart_Base {
public:
    static Ref<DML_21_2_line3DChart> ParseLine3DChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_line3DChart> Create() { return adoptRef(new DML_21_2_line3DChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_line3DChart() override;
    RefPtr<DML_21_2_gapDepth> m_pGapDepth_;

protected:
    explicit DML_21_2_line3DChart(XMLTag* element) : DML_21_2_line_chart_Base(element) { }
};

class DML_21_2_stockChart : public DML_21_2_chart_Base {
public:
    static Ref<DML_21_2_stockChart> ParseStockChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_stockChart> Create() { return adoptRef(new DML_21_2_stockChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_stockChart() override;
    RefPtr<DML_21_2_hiLowLines> m_pHiLowLines;
    RefPtr<DML_21_2_upDownBars> m_pUpDownBars;

protected:
    explicit DML_21_2_stockChart(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_radarChart : public DML_21_2_chart_Base {
public:
    static Ref<DML_21_2_radarChart> ParseRadarChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_radarChart> Create() { return adoptRef(new DML_21_2_radarChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_radarChart() override;
    RefPtr<DML_21_2_radarStyle> m_pRadarStyle;

protected:
    explicit DML_21_2_radarChart(XMLTag* element) : DML_21_2_chart_Base(element) { }
};

class DML_21_2_scatterChart : public DML_21_2_scatter_chart_Base {
public:
    static Ref<DML_21_2_scatterChart> ParseScatterChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_scatterChart> Create() { return adoptRef(new DML_21_2_scatterChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_scatterChart() override;
    RefPtr<DML_21_2_scatterStyle> m_pScatterStyle;

protected:
    explicit DML_21_2_scatterChart(XMLTag* element) : DML_21_2_scatter_chart_Base(element) { }
};

class DML_21_2_pieChart : public DML_21_2_pie_chart_Base {
public:
    static Ref<DML_21_2_pieChart> ParsePieChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pieChart> Create() { return adoptRef(new DML_21_2_pieChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pieChart() override;
    RefPtr<DML_21_2_firstSliceAng> m_pFirstSliceAng;

protected:
    explicit DML_21_2_pieChart(XMLTag* element) : DML_21_2_pie_chart_Base(element) { }
};

class DML_21_2_pie3DChart : public DML_21_2_pie_chart_Base {
public:
    static Ref<DML_21_2_pie3DChart> ParsePie3DChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pie3DChart> Create() { return adoptRef(new DML_21_2_pie3DChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pie3DChart() override;

protected:
    explicit DML_21_2_pie3DChart(XMLTag* element) : DML_21_2_pie_chart_Base(element) { }
};

class DML_21_2_doughnutChart : public DML_21_2_pie_chart_Base {
public:
    static Ref<DML_21_2_doughnutChart> ParseDoughnutChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_doughnutChart> Create() { return adoptRef(new DML_21_2_doughnutChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_doughnutChart() override;
    RefPtr<DML_21_2_holeSize> m_pHoleSize;
    RefPtr<DML_21_2_firstSliceAng> m_pFirstSliceAng;

protected:
    explicit DML_21_2_doughnutChart(XMLTag* element) : DML_21_2_pie_chart_Base(element) { }
};

class DML_21_2_barChart : public DML_21_2_bar_chart_Base {
public:
    static Ref<DML_21_2_barChart> ParseBarChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_barChart> Create() { return adoptRef(new DML_21_2_barChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_barChart() override;
    RefPtr<DML_21_2_overlap> m_pOverlap;
    std::vector<Ref<DML_21_2_serLines>> m_pSerLines_;

protected:
    explicit DML_21_2_barChart(XMLTag* element) : DML_21_2_bar_chart_Base(element) { }
};

class DML_21_2_bar3DChart : public DML_21_2_bar_chart_Base {
public:
    static Ref<DML_21_2_bar3DChart> ParseBar3DChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bar3DChart> Create() { return adoptRef(new DML_21_2_bar3DChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bar3DChart() override;
    RefPtr<DML_21_2_gapDepth> m_pGapDepth;
    RefPtr<DML_21_2_shape> m_pShape;

protected:
    explicit DML_21_2_bar3DChart(XMLTag* element) : DML_21_2_bar_chart_Base(element) { }
};

class DML_21_2_ofPieChart : public DML_21_2_pie_chart_Base {
public:
    static Ref<DML_21_2_ofPieChart> ParseOfPieChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ofPieChart> Create() { return adoptRef(new DML_21_2_ofPieChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ofPieChart() override;
    RefPtr<DML_21_2_custSplit> m_pCustSplit;
    RefPtr<DML_21_2_gapWidth> m_pGapWidth;
    RefPtr<DML_21_2_ofPieType> m_pOfPieType;
    RefPtr<DML_21_2_secondPieSize> m_pSecondPieSize;
    std::vector<Ref<DML_21_2_serLines>> m_pSerLines_;
    RefPtr<DML_21_2_splitPos> m_pSplitPos;
    RefPtr<DML_21_2_splitType> m_pSplitType;

protected:
    explicit DML_21_2_ofPieChart(XMLTag* element) : DML_21_2_pie_chart_Base(element) { }
};

class DML_21_2_surfaceChart : public DML_21_2_surface_chart_Base {
public:
    static Ref<DML_21_2_surfaceChart> ParseSurfaceChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_surfaceChart> Create() { return adoptRef(new DML_21_2_surfaceChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_surfaceChart() override;

protected:
    explicit DML_21_2_surfaceChart(XMLTag* element) : DML_21_2_surface_chart_Base(element) { }
};

class DML_21_2_surface3DChart : public DML_21_2_surface_chart_Base {
public:
    static Ref<DML_21_2_surface3DChart> ParseSurface3DChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_surface3DChart> Create() { return adoptRef(new DML_21_2_surface3DChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_surface3DChart() override;

protected:
    explicit DML_21_2_surface3DChart(XMLTag* element) : DML_21_2_surface_chart_Base(element) { }
};

class DML_21_2_bubbleChart : public DML_21_2_bubble_chart_Base {
public:
    static Ref<DML_21_2_bubbleChart> ParseBubbleChart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bubbleChart> Create() { return adoptRef(new DML_21_2_bubbleChart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bubbleChart() override;
    RefPtr<DML_21_2_bubble3D> m_pBubble3D;
    RefPtr<DML_21_2_bubbleScale> m_pBubbleScale;
    RefPtr<DML_21_2_showNegBubbles> m_pShowNegBubbles;
    RefPtr<DML_21_2_sizeRepresents> m_pSizeRepresents;

protected:
    explicit DML_21_2_bubbleChart(XMLTag* element) : DML_21_2_bubble_chart_Base(element) { }
};

class DML_21_2_ser_Base : public DML_21_2_Base {
public:
    ~DML_21_2_ser_Base() override;
    RefPtr<DML_21_2_cat> m_pCat;
    RefPtr<DML_21_2_dLbls> m_pDLbls;
    std::vector<Ref<DML_21_2_dPt>> m_pDPts;
    RefPtr<DML_21_2_errBars> m_pErrBars;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_idx> m_pIdx;
    RefPtr<DML_21_2_order> m_pOrder;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_trendline> m_pTrendline;
    RefPtr<DML_21_2_tx_Series> m_pTx_Series;
    RefPtr<DML_21_2_val_Values> m_pVal_Values;
    RefPtr<DML_21_2_marker> m_pMarker_;

protected:
    explicit DML_21_2_ser_Base(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_ser_Area : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Area> ParseSer_Area(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Area> Create() { return adoptRef(new DML_21_2_ser_Area(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Area() override;
    RefPtr<DML_21_2_pictureOptions> m_pPictureOptions;

protected:
    explicit DML_21_2_ser_Area(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Bar : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Bar> ParseSer_Bar(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Bar> Create() { return adoptRef(new DML_21_2_ser_Bar(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Bar() override;
    RefPtr<DML_21_2_invertIfNegative> m_pInvertIfNegative;
    RefPtr<DML_21_2_pictureOptions> m_pPictureOptions;
    RefPtr<DML_21_2_shape> m_pShape;

protected:
    explicit DML_21_2_ser_Bar(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Bubble : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Bubble> ParseSer_Bubble(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Bubble> Create() { return adoptRef(new DML_21_2_ser_Bubble(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Bubble() override;
    RefPtr<DML_21_2_bubble3D> m_pBubble3D;
    RefPtr<DML_21_2_bubbleSize> m_pBubbleSize;
    RefPtr<DML_21_2_invertIfNegative> m_pInvertIfNegative;
    RefPtr<DML_21_2_xVal> m_pXVal;
    RefPtr<DML_21_2_yVal> m_pYVal;

protected:
    explicit DML_21_2_ser_Bubble(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Line : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Line> ParseSer_Line(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Line> Create() { return adoptRef(new DML_21_2_ser_Line(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Line() override;
    RefPtr<DML_21_2_smooth> m_pSmooth;

protected:
    explicit DML_21_2_ser_Line(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Pie : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Pie> ParseSer_Pie(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Pie> Create() { return adoptRef(new DML_21_2_ser_Pie(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Pie() override;
    RefPtr<DML_21_2_explosion> m_pExplosion;

protected:
    explicit DML_21_2_ser_Pie(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Radar : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Radar> ParseSer_Radar(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Radar> Create() { return adoptRef(new DML_21_2_ser_Radar(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Radar() override;

protected:
    explicit DML_21_2_ser_Radar(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Scatter : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Scatter> ParseSer_Scatter(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Scatter> Create() { return adoptRef(new DML_21_2_ser_Scatter(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Scatter() override;
    RefPtr<DML_21_2_smooth> m_pSmooth;
    RefPtr<DML_21_2_xVal> m_pXVal;
    RefPtr<DML_21_2_yVal> m_pYVal;

protected:
    explicit DML_21_2_ser_Scatter(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_ser_Surface : public DML_21_2_ser_Base {
public:
    static Ref<DML_21_2_ser_Surface> ParseSer_Surface(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ser_Surface> Create() { return adoptRef(new DML_21_2_ser_Surface(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ser_Surface() override;

protected:
    explicit DML_21_2_ser_Surface(XMLTag* element) : DML_21_2_ser_Base(element) { }
};

class DML_21_2_idx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_idx> ParseIdx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_idx> Create() { return adoptRef(new DML_21_2_idx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_idx() override;
    uint32_t m_uiIndex = 0;

protected:
    explicit DML_21_2_idx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_order : public DML_21_2_Base {
public:
    static Ref<DML_21_2_order> ParseOrder(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_order> Create() { return adoptRef(new DML_21_2_order(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_order() override;
    uint32_t m_uiOrder = 0;

protected:
    explicit DML_21_2_order(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_tx_Series : public DML_21_2_Base {
public:
    static Ref<DML_21_2_tx_Series> ParseTx_Series(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_tx_Series> Create() { return adoptRef(new DML_21_2_tx_Series(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_tx_Series() override;
    RefPtr<DML_21_2_strRef> m_pStrRef;
    RefPtr<DML_21_2_v_Numeric> m_pV_Numeric;

protected:
    explicit DML_21_2_tx_Series(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_cat : public DML_21_2_Base {
public:
    static Ref<DML_21_2_cat> ParseCat(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_cat> Create() { return adoptRef(new DML_21_2_cat(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_cat() override;
    RefPtr<DML_21_2_multiLvlStrRef> m_pMultiLvlStrRef;
    RefPtr<DML_21_2_numLit> m_pNumLit;
    RefPtr<DML_21_2_numRef> m_pNumRef;
    RefPtr<DML_21_2_strLit> m_pStrLit;
    RefPtr<DML_21_2_strRef> m_pStrRef;

protected:
    explicit DML_21_2_cat(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_xVal : public DML_21_2_Base {
public:
    static Ref<DML_21_2_xVal> ParseXVal(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_xVal> Create() { return adoptRef(new DML_21_2_xVal(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_xVal() override;
    RefPtr<DML_21_2_multiLvlStrRef> m_pMultiLvlStrRef;
    RefPtr<DML_21_2_numLit> m_pNumLit;
    RefPtr<DML_21_2_numRef> m_pNumRef;
    RefPtr<DML_21_2_strLit> m_pStrLit;
    RefPtr<DML_21_2_strRef> m_pStrRef;

protected:
    explicit DML_21_2_xVal(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_val_Values : public DML_21_2_Base {
public:
    static Ref<DML_21_2_val_Values> ParseVal_Values(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_val_Values> Create() { return adoptRef(new DML_21_2_val_Values(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_val_Values() override;
    RefPtr<DML_21_2_numLit> m_pNumLit;
    RefPtr<DML_21_2_numRef> m_pNumRef;

protected:
    explicit DML_21_2_val_Values(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_yVal : public DML_21_2_Base {
public:
    static Ref<DML_21_2_yVal> ParseYVal(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_yVal> Create() { return adoptRef(new DML_21_2_yVal(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_yVal() override;
    RefPtr<DML_21_2_numLit> m_pNumLit;
    RefPtr<DML_21_2_numRef> m_pNumRef;

protected:
    explicit DML_21_2_yVal(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_bubbleSize : public DML_21_2_Base {
public:
    static Ref<DML_21_2_bubbleSize> ParseBubbleSize(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bubbleSize> Create() { return adoptRef(new DML_21_2_bubbleSize(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bubbleSize() override;
    RefPtr<DML_21_2_numLit> m_pNumLit;
    RefPtr<DML_21_2_numRef> m_pNumRef;

protected:
    explicit DML_21_2_bubbleSize(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_numRef : public DML_21_2_Base {
public:
    static Ref<DML_21_2_numRef> ParseNumRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_numRef> Create() { return adoptRef(new DML_21_2_numRef(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_numRef() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_f> m_pF;
    RefPtr<DML_21_2_numCache> m_pNumCache;

protected:
    explicit DML_21_2_numRef(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_strRef : public DML_21_2_Base {
public:
    static Ref<DML_21_2_strRef> ParseStrRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_strRef> Create() { return adoptRef(new DML_21_2_strRef(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_strRef() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_f> m_pF;
    RefPtr<DML_21_2_strCache> m_pStrCache;

protected:
    explicit DML_21_2_strRef(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_multiLvlStrRef : public DML_21_2_Base {
public:
    static Ref<DML_21_2_multiLvlStrRef> ParseMultiLvlStrRef(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_multiLvlStrRef> Create() { return adoptRef(new DML_21_2_multiLvlStrRef(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_multiLvlStrRef() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_f> m_pF;
    RefPtr<DML_21_2_multiLvlStrCache> m_pMultiLvlStrCache;

protected:
    explicit DML_21_2_multiLvlStrRef(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_multiLvlStrCache : public DML_21_2_Base {
public:
    static Ref<DML_21_2_multiLvlStrCache> ParseMultiLvlStrCache(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_multiLvlStrCache> Create() { return adoptRef(new DML_21_2_multiLvlStrCache(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_multiLvlStrCache() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_ptCount> m_pPtCount;
    std::vector<Ref<DML_21_2_lvl>> m_pLvls;

protected:
    explicit DML_21_2_multiLvlStrCache(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_lvl : public DML_21_2_Base {
public:
    static Ref<DML_21_2_lvl> ParseLvl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_lvl> Create() { return adoptRef(new DML_21_2_lvl(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_lvl() override;
    std::vector<Ref<DML_21_2_pt_String>> m_pPts;

protected:
    explicit DML_21_2_lvl(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_numLit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_numLit> ParseNumLit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_numLit> Create() { return adoptRef(new DML_21_2_numLit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_numLit() override;
    RefPtr<DML_21_2_extLst> m_extLst;
    RefPtr<DML_21_2_formatCode> m_formatCode;
    std::vector<Ref<DML_21_2_pt_Numeric>> m_pPts;
    RefPtr<DML_21_2_ptCount> m_ptCount;

protected:
    explicit DML_21_2_numLit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_strLit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_strLit> ParseStrLit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_strLit> Create() { return adoptRef(new DML_21_2_strLit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_strLit() override;
    RefPtr<DML_21_2_extLst> m_extLst;
    std::vector<Ref<DML_21_2_pt_String>> m_pPts;
    RefPtr<DML_21_2_ptCount> m_ptCount;

protected:
    explicit DML_21_2_strLit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_cache_Base : public DML_21_2_Base {
public:
    ~DML_21_2_cache_Base() override;
    RefPtr<DML_21_2_extLst> m_pExtLst_;
    RefPtr<DML_21_2_ptCount> m_pPtCount_;
    std::vector<Ref<DML_21_2_Base>> m_pPts_;
    // Made from the cells its formula names, never written.
    bool m_bFromCells = false;

protected:
    explicit DML_21_2_cache_Base(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_numCache : public DML_21_2_cache_Base {
public:
    static Ref<DML_21_2_numCache> ParseNumCache(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_numCache> Create() { return adoptRef(new DML_21_2_numCache(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_numCache() override;
    RefPtr<DML_21_2_formatCode> m_pFormatCode;

protected:
    explicit DML_21_2_numCache(XMLTag* element) : DML_21_2_cache_Base(element) { }
};

class DML_21_2_strCache : public DML_21_2_cache_Base {
public:
    static Ref<DML_21_2_strCache> ParseStrCache(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_strCache> Create() { return adoptRef(new DML_21_2_strCache(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_strCache() override;

protected:
    explicit DML_21_2_strCache(XMLTag* element) : DML_21_2_cache_Base(element) { }
};

class DML_21_2_pt_Numeric : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pt_Numeric> ParsePt_Numeric(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pt_Numeric> Create() { return adoptRef(new DML_21_2_pt_Numeric(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pt_Numeric() override;
    RefPtr<String> m_psFormatCode;
    uint32_t m_uiIdx = 0;
    RefPtr<DML_21_2_v_Numeric> m_pV_Numeric;

protected:
    explicit DML_21_2_pt_Numeric(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_pt_String : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pt_String> ParsePt_String(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pt_String> Create() { return adoptRef(new DML_21_2_pt_String(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pt_String() override;
    uint32_t m_uiIdx = 0;
    RefPtr<DML_21_2_v_Text> m_pV_Text;

protected:
    explicit DML_21_2_pt_String(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_ptCount : public DML_21_2_Base {
public:
    static Ref<DML_21_2_ptCount> ParsePtCount(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ptCount> Create() { return adoptRef(new DML_21_2_ptCount(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ptCount() override;
    uint32_t m_uiPointCount = 0;

protected:
    explicit DML_21_2_ptCount(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_formatCode : public DML_21_2_Base {
public:
    static Ref<DML_21_2_formatCode> ParseFormatCode(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_formatCode> Create() { return adoptRef(new DML_21_2_formatCode(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_formatCode() override;
    RefPtr<String> m_psFormatCode;

protected:
    explicit DML_21_2_formatCode(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_f : public DML_21_2_Base {
public:
    static Ref<DML_21_2_f> ParseF(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_f> Create() { return adoptRef(new DML_21_2_f(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_f() override;
    RefPtr<String> m_psCText;

protected:
    explicit DML_21_2_f(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_v_Numeric : public DML_21_2_Base {
public:
    static Ref<DML_21_2_v_Numeric> ParseV_Numeric(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_v_Numeric> Create() { return adoptRef(new DML_21_2_v_Numeric(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_v_Numeric() override;
    RefPtr<String> m_psV;

protected:
    explicit DML_21_2_v_Numeric(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_v_Text : public DML_21_2_Base {
public:
    static Ref<DML_21_2_v_Text> ParseV_Text(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_v_Text> Create() { return adoptRef(new DML_21_2_v_Text(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_v_Text() override;
    RefPtr<String> m_psV;

protected:
    explicit DML_21_2_v_Text(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_catAx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_catAx> ParseCatAx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_catAx> Create() { return adoptRef(new DML_21_2_catAx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_catAx() override;
    RefPtr<DML_21_2_auto> m_pAuto;
    RefPtr<DML_21_2_axId> m_pAxId;
    RefPtr<DML_21_2_axPos> m_pAxPos;
    RefPtr<DML_21_2_crossAx> m_pCrossAx;
    RefPtr<DML_21_2_crosses> m_pCrosses;
    RefPtr<DML_21_2_crossesAt> m_pCrossesAt;
    RefPtr<DML_21_2_delete> m_pDelete;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_lblAlgn> m_pLblAlgn;
    RefPtr<DML_21_2_lblOffset> m_pLblOffset;
    RefPtr<DML_21_2_majorGridlines> m_pMajorGridlines;
    RefPtr<DML_21_2_majorTickMark> m_pMajorTickMark;
    RefPtr<DML_21_2_minorGridlines> m_pMinorGridlines;
    RefPtr<DML_21_2_minorTickMark> m_pMinorTickMark;
    RefPtr<DML_21_2_noMultiLvlLbl> m_pNoMultiLvlLbl;
    RefPtr<DML_21_2_numFmt> m_pNumFmt;
    RefPtr<DML_21_2_scaling> m_pScaling;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_tickLblPos> m_pTickLblPos;
    RefPtr<DML_21_2_tickLblSkip> m_pTickLblSkip;
    RefPtr<DML_21_2_tickMarkSkip> m_pTickMarkSkip;
    RefPtr<DML_21_2_title> m_pTitle;
    RefPtr<DML_21_2_txPr> m_pTxPr;

protected:
    explicit DML_21_2_catAx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dateAx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dateAx> ParseDateAx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dateAx> Create() { return adoptRef(new DML_21_2_dateAx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dateAx() override;
    RefPtr<DML_21_2_auto> m_pAuto;
    RefPtr<DML_21_2_axId> m_pAxId;
    RefPtr<DML_21_2_axPos> m_pAxPos;
    RefPtr<DML_21_2_baseTimeUnit> m_pBaseTimeUnit;
    RefPtr<DML_21_2_crossAx> m_pCrossAx;
    RefPtr<DML_21_2_crosses> m_pCrosses;
    RefPtr<DML_21_2_crossesAt> m_pCrossesAt;
    RefPtr<DML_21_2_delete> m_pDelete;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_lblOffset> m_pLblOffset;
    RefPtr<DML_21_2_majorGridlines> m_pMajorGridlines;
    RefPtr<DML_21_2_majorTickMark> m_pMajorTickMark;
    RefPtr<DML_21_2_majorTimeUnit> m_pMajorTimeUnit;
    RefPtr<DML_21_2_majorUnit> m_pMajorUnit;
    RefPtr<DML_21_2_minorGridlines> m_pMinorGridlines;
    RefPtr<DML_21_2_minorTickMark> m_pMinorTickMark;
    RefPtr<DML_21_2_minorTimeUnit> m_pMinorTimeUnit;
    RefPtr<DML_21_2_minorUnit> m_pMinorUnit;
    RefPtr<DML_21_2_numFmt> m_pNumFmt;
    RefPtr<DML_21_2_scaling> m_pScaling;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_tickLblPos> m_pTickLblPos;
    RefPtr<DML_21_2_title> m_pTitle;
    RefPtr<DML_21_2_txPr> m_pTxPr;

protected:
    explicit DML_21_2_dateAx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_serAx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_serAx> ParseSerAx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_serAx> Create() { return adoptRef(new DML_21_2_serAx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_serAx() override;
    RefPtr<DML_21_2_axId> m_pAxId;
    RefPtr<DML_21_2_axPos> m_pAxPos;
    RefPtr<DML_21_2_crossAx> m_pCrossAx;
    RefPtr<DML_21_2_crosses> m_pCrosses;
    RefPtr<DML_21_2_crossesAt> m_pCrossesAt;
    RefPtr<DML_21_2_delete> m_pDelete;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_majorGridlines> m_pMajorGridlines;
    RefPtr<DML_21_2_majorTickMark> m_pMajorTickMark;
    RefPtr<DML_21_2_minorGridlines> m_pMinorGridlines;
    RefPtr<DML_21_2_minorTickMark> m_pMinorTickMark;
    RefPtr<DML_21_2_numFmt> m_pNumFmt;
    RefPtr<DML_21_2_scaling> m_pScaling;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_tickLblPos> m_pTickLblPos;
    RefPtr<DML_21_2_tickLblSkip> m_pTickLblSkip;
    RefPtr<DML_21_2_tickMarkSkip> m_pTickMarkSkip;
    RefPtr<DML_21_2_title> m_pTitle;
    RefPtr<DML_21_2_txPr> m_pTxPr;

protected:
    explicit DML_21_2_serAx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_valAx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_valAx> ParseValAx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_valAx> Create() { return adoptRef(new DML_21_2_valAx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_valAx() override;
    RefPtr<DML_21_2_axId> m_pAxId;
    RefPtr<DML_21_2_axPos> m_pAxPos;
    RefPtr<DML_21_2_crossAx> m_pCrossAx;
    RefPtr<DML_21_2_crossBetween> m_pCrossBetween;
    RefPtr<DML_21_2_crosses> m_pCrosses;
    RefPtr<DML_21_2_crossesAt> m_pCrossesAt;
    RefPtr<DML_21_2_delete> m_pDelete;
    RefPtr<DML_21_2_dispUnits> m_pDispUnits;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_majorGridlines> m_pMajorGridlines;
    RefPtr<DML_21_2_majorTickMark> m_pMajorTickMark;
    RefPtr<DML_21_2_majorUnit> m_pMajorUnit;
    RefPtr<DML_21_2_minorGridlines> m_pMinorGridlines;
    RefPtr<DML_21_2_minorTickMark> m_pMinorTickMark;
    RefPtr<DML_21_2_minorUnit> m_pMinorUnit;
    RefPtr<DML_21_2_numFmt> m_pNumFmt;
    RefPtr<DML_21_2_scaling> m_pScaling;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_tickLblPos> m_pTickLblPos;
    RefPtr<DML_21_2_title> m_pTitle;
    RefPtr<DML_21_2_txPr> m_pTxPr;

protected:
    explicit DML_21_2_valAx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_scaling : public DML_21_2_Base {
public:
    static Ref<DML_21_2_scaling> ParseScaling(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_scaling> Create() { return adoptRef(new DML_21_2_scaling(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_scaling() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_logBase> m_pLogBase;
    RefPtr<DML_21_2_max> m_pMax;
    RefPtr<DML_21_2_min> m_pMin;
    RefPtr<DML_21_2_orientation> m_pOrientation;

protected:
    explicit DML_21_2_scaling(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_majorGridlines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_majorGridlines> ParseMajorGridlines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_majorGridlines> Create() { return adoptRef(new DML_21_2_majorGridlines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_majorGridlines() override;
    RefPtr<DML_21_2_spPr> m_pSpPr;

protected:
    explicit DML_21_2_majorGridlines(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_minorGridlines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_minorGridlines> ParseMinorGridlines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_minorGridlines> Create() { return adoptRef(new DML_21_2_minorGridlines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_minorGridlines() override;
    RefPtr<DML_21_2_spPr> m_pSpPr;

protected:
    explicit DML_21_2_minorGridlines(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dispUnits : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dispUnits> ParseDispUnits(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dispUnits> Create() { return adoptRef(new DML_21_2_dispUnits(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dispUnits() override;
    RefPtr<DML_21_2_builtInUnit> m_pBuiltInUnit;

protected:
    explicit DML_21_2_dispUnits(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_axId : public DML_21_2_Base {
public:
    static Ref<DML_21_2_axId> ParseAxId(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_axId> Create() { return adoptRef(new DML_21_2_axId(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_axId() override;
    int32_t m_iAxId = 0;

protected:
    explicit DML_21_2_axId(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_crossAx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_crossAx> ParseCrossAx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_crossAx> Create() { return adoptRef(new DML_21_2_crossAx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_crossAx() override;
    uint32_t m_uiCrossAx = 0;

protected:
    explicit DML_21_2_crossAx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_lblOffset : public DML_21_2_Base {
public:
    static Ref<DML_21_2_lblOffset> ParseLblOffset(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_lblOffset> Create() { return adoptRef(new DML_21_2_lblOffset(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_lblOffset() override;
    uint32_t m_uiLblOffset = 0;

protected:
    explicit DML_21_2_lblOffset(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_auto : public DML_21_2_Base {
public:
    static Ref<DML_21_2_auto> ParseAuto(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_auto> Create() { return adoptRef(new DML_21_2_auto(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_auto() override;
    bool m_bAuto = false;

protected:
    explicit DML_21_2_auto(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_delete : public DML_21_2_Base {
public:
    static Ref<DML_21_2_delete> ParseDelete(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_delete> Create() { return adoptRef(new DML_21_2_delete(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_delete() override;
    bool m_bDelete = false;

protected:
    explicit DML_21_2_delete(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_noMultiLvlLbl : public DML_21_2_Base {
public:
    static Ref<DML_21_2_noMultiLvlLbl> ParseNoMultiLvlLbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_noMultiLvlLbl> Create() { return adoptRef(new DML_21_2_noMultiLvlLbl(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_noMultiLvlLbl() override;
    bool m_bNoMultiLvlLbl = false;

protected:
    explicit DML_21_2_noMultiLvlLbl(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_axPos : public DML_21_2_Base {
public:
    static Ref<DML_21_2_axPos> ParseAxPos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_axPos> Create() { return adoptRef(new DML_21_2_axPos(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_axPos() override;
    bool m_bBottom = false;
    bool m_bTop = false;
    bool m_bLeft = false;
    bool m_bRight = false;

protected:
    explicit DML_21_2_axPos(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_crosses : public DML_21_2_Base {
public:
    static Ref<DML_21_2_crosses> ParseCrosses(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_crosses> Create() { return adoptRef(new DML_21_2_crosses(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_crosses() override;
    bool m_bMin = false;
    bool m_bMax = false;

protected:
    explicit DML_21_2_crosses(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_crossBetween : public DML_21_2_Base {
public:
    static Ref<DML_21_2_crossBetween> ParseCrossBetween(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_crossBetween> Create() { return adoptRef(new DML_21_2_crossBetween(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_crossBetween() override;
    bool m_bBetween = false;
    bool m_bMidCat = false;

protected:
    explicit DML_21_2_crossBetween(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_lblAlgn : public DML_21_2_Base {
public:
    static Ref<DML_21_2_lblAlgn> ParseLblAlgn(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_lblAlgn> Create() { return adoptRef(new DML_21_2_lblAlgn(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_lblAlgn() override;
    bool m_bL = false;
    bool m_bR = false;
    bool m_bCtr = false;

protected:
    explicit DML_21_2_lblAlgn(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_tickLblPos : public DML_21_2_Base {
public:
    static Ref<DML_21_2_tickLblPos> ParseTickLblPos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_tickLblPos> Create() { return adoptRef(new DML_21_2_tickLblPos(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_tickLblPos() override;
    bool m_bHigh = false;
    bool m_bLow = false;
    bool m_bNextTo = false;
    bool m_bNone = false;

protected:
    explicit DML_21_2_tickLblPos(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_majorTickMark : public DML_21_2_Base {
public:
    static Ref<DML_21_2_majorTickMark> ParseMajorTickMark(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_majorTickMark> Create() { return adoptRef(new DML_21_2_majorTickMark(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_majorTickMark() override;
    bool m_bCross = false;
    bool m_bIn = false;
    bool m_bOut = false;
    bool m_bNone = false;

protected:
    explicit DML_21_2_majorTickMark(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_minorTickMark : public DML_21_2_Base {
public:
    static Ref<DML_21_2_minorTickMark> ParseMinorTickMark(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_minorTickMark> Create() { return adoptRef(new DML_21_2_minorTickMark(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_minorTickMark() override;
    bool m_bCross = false;
    bool m_bIn = false;
    bool m_bOut = false;
    bool m_bNone = false;

protected:
    explicit DML_21_2_minorTickMark(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_orientation : public DML_21_2_Base {
public:
    static Ref<DML_21_2_orientation> ParseOrientation(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_orientation> Create() { return adoptRef(new DML_21_2_orientation(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_orientation() override;
    bool m_bMaxMin = false;

protected:
    explicit DML_21_2_orientation(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_baseTimeUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_baseTimeUnit> ParseBaseTimeUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_baseTimeUnit> Create() { return adoptRef(new DML_21_2_baseTimeUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_baseTimeUnit() override;
    bool m_bDays = false;
    bool m_bMonths = false;
    bool m_bYears = false;

protected:
    explicit DML_21_2_baseTimeUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_numFmt : public DML_21_2_Base {
public:
    static Ref<DML_21_2_numFmt> ParseNumFmt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_numFmt> Create() { return adoptRef(new DML_21_2_numFmt(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_numFmt() override;
    RefPtr<String> m_psFormatCode;
    bool m_bSourceLinked = false;

protected:
    explicit DML_21_2_numFmt(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_crossesAt : public DML_21_2_Base {
public:
    static Ref<DML_21_2_crossesAt> ParseCrossesAt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_crossesAt> Create() { return adoptRef(new DML_21_2_crossesAt(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_crossesAt() override;

protected:
    explicit DML_21_2_crossesAt(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_logBase : public DML_21_2_Base {
public:
    static Ref<DML_21_2_logBase> ParseLogBase(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_logBase> Create() { return adoptRef(new DML_21_2_logBase(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_logBase() override;

protected:
    explicit DML_21_2_logBase(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_max : public DML_21_2_Base {
public:
    static Ref<DML_21_2_max> ParseMax(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_max> Create() { return adoptRef(new DML_21_2_max(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_max() override;

protected:
    explicit DML_21_2_max(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_min : public DML_21_2_Base {
public:
    static Ref<DML_21_2_min> ParseMin(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_min> Create() { return adoptRef(new DML_21_2_min(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_min() override;

protected:
    explicit DML_21_2_min(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_majorUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_majorUnit> ParseMajorUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_majorUnit> Create() { return adoptRef(new DML_21_2_majorUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_majorUnit() override;

protected:
    explicit DML_21_2_majorUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_minorUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_minorUnit> ParseMinorUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_minorUnit> Create() { return adoptRef(new DML_21_2_minorUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_minorUnit() override;

protected:
    explicit DML_21_2_minorUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_majorTimeUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_majorTimeUnit> ParseMajorTimeUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_majorTimeUnit> Create() { return adoptRef(new DML_21_2_majorTimeUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_majorTimeUnit() override;

protected:
    explicit DML_21_2_majorTimeUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_minorTimeUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_minorTimeUnit> ParseMinorTimeUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_minorTimeUnit> Create() { return adoptRef(new DML_21_2_minorTimeUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_minorTimeUnit() override;

protected:
    explicit DML_21_2_minorTimeUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_tickLblSkip : public DML_21_2_Base {
public:
    static Ref<DML_21_2_tickLblSkip> ParseTickLblSkip(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_tickLblSkip> Create() { return adoptRef(new DML_21_2_tickLblSkip(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_tickLblSkip() override;

protected:
    explicit DML_21_2_tickLblSkip(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_tickMarkSkip : public DML_21_2_Base {
public:
    static Ref<DML_21_2_tickMarkSkip> ParseTickMarkSkip(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_tickMarkSkip> Create() { return adoptRef(new DML_21_2_tickMarkSkip(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_tickMarkSkip() override;

protected:
    explicit DML_21_2_tickMarkSkip(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_builtInUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_builtInUnit> ParseBuiltInUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_builtInUnit> Create() { return adoptRef(new DML_21_2_builtInUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_builtInUnit() override;

protected:
    explicit DML_21_2_builtInUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_custUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_custUnit> ParseCustUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_custUnit> Create() { return adoptRef(new DML_21_2_custUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_custUnit() override;

protected:
    explicit DML_21_2_custUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dispUnitsLbl : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dispUnitsLbl> ParseDispUnitsLbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dispUnitsLbl> Create() { return adoptRef(new DML_21_2_dispUnitsLbl(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dispUnitsLbl() override;

protected:
    explicit DML_21_2_dispUnitsLbl(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_legend : public DML_21_2_Base {
public:
    static Ref<DML_21_2_legend> ParseLegend(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_legend> Create() { return adoptRef(new DML_21_2_legend(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_legend() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_layout> m_pLayout;
    RefPtr<DML_21_2_legendEntry> m_pLegendEntry;
    RefPtr<DML_21_2_legendPos> m_pLegendPos;
    RefPtr<DML_21_2_overlay> m_pOverlay;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_txPr> m_pTxPr;

protected:
    explicit DML_21_2_legend(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_title : public DML_21_2_Base {
public:
    static Ref<DML_21_2_title> ParseTitle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_title> Create() { return adoptRef(new DML_21_2_title(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_title() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_layout> m_pLayout;
    RefPtr<DML_21_2_overlay> m_pOverlay;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_tx_Chart> m_pTx_Chart;
    RefPtr<DML_21_2_txPr> m_pTxPr;

protected:
    explicit DML_21_2_title(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_tx_Chart : public DML_21_2_Base {
public:
    static Ref<DML_21_2_tx_Chart> ParseTx_Chart(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_tx_Chart> Create() { return adoptRef(new DML_21_2_tx_Chart(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_tx_Chart() override;
    RefPtr<DML_21_2_rich> m_pRich;
    RefPtr<DML_21_2_strRef> m_pStrRef;

protected:
    explicit DML_21_2_tx_Chart(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_rich : public DML_21_2_Base {
public:
    static Ref<DML_21_2_rich> ParseRich(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_rich> Create() { return adoptRef(new DML_21_2_rich(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_rich() override;
    // The text of every run and field, paragraphs joined by U+000D.
    Ref<String> GetString() const;
    Ref<A4_1_CT_TextBody> m_pCT_TextBody;

protected:
    explicit DML_21_2_rich(XMLTag* element);
};

class DML_21_2_txPr : public DML_21_2_Base {
public:
    static Ref<DML_21_2_txPr> ParseTxPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_txPr> Create() { return adoptRef(new DML_21_2_txPr(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_txPr() override;
    RefPtr<DML_21_1_2_1_bodyPr> m_pBodyPr;
    RefPtr<DML_21_1_2_4_lstStyle> m_pLstStyle;
    RefPtr<DML_21_1_2_2_p> m_pP;

protected:
    explicit DML_21_2_txPr(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_spPr : public DML_21_2_Base {
public:
    static Ref<DML_21_2_spPr> ParseSpPr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_spPr> Create() { return adoptRef(new DML_21_2_spPr(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_spPr() override;
    RefPtr<DML_20_1_8_solidFill> m_pSolidFill;
    RefPtr<DML_20_1_8_gradFill> m_pGradFill;
    RefPtr<DML_20_1_2_2_ln> m_pLn;
    RefPtr<DML_20_1_8_noFill> m_pNoFill;

protected:
    explicit DML_21_2_spPr(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_legendPos : public DML_21_2_Base {
public:
    static Ref<DML_21_2_legendPos> ParseLegendPos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_legendPos> Create() { return adoptRef(new DML_21_2_legendPos(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_legendPos() override;
    bool m_bBottom = false;
    bool m_bTop = false;
    bool m_bLeft = false;
    bool m_bRight = false;
    bool m_bTopRight = false;

protected:
    explicit DML_21_2_legendPos(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_overlay : public DML_21_2_Base {
public:
    static Ref<DML_21_2_overlay> ParseOverlay(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_overlay> Create() { return adoptRef(new DML_21_2_overlay(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_overlay() override;
    bool m_bOverlay = false;

protected:
    explicit DML_21_2_overlay(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_legendEntry : public DML_21_2_Base {
public:
    static Ref<DML_21_2_legendEntry> ParseLegendEntry(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_legendEntry> Create() { return adoptRef(new DML_21_2_legendEntry(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_legendEntry() override;

protected:
    explicit DML_21_2_legendEntry(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_layout : public DML_21_2_Base {
public:
    static Ref<DML_21_2_layout> ParseLayout(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_layout> Create() { return adoptRef(new DML_21_2_layout(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_layout() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_manualLayout> m_pManualLayout;

protected:
    explicit DML_21_2_layout(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_manualLayout : public DML_21_2_Base {
public:
    static Ref<DML_21_2_manualLayout> ParseManualLayout(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_manualLayout> Create() { return adoptRef(new DML_21_2_manualLayout(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_manualLayout() override;
    RefPtr<DML_21_2_extLst> m_extLst;
    RefPtr<DML_21_2_h> m_h;
    RefPtr<DML_21_2_hMode> m_hMode;
    RefPtr<DML_21_2_layoutTarget> m_layoutTarget;
    RefPtr<DML_21_2_w> m_w;
    RefPtr<DML_21_2_wMode> m_wMode;
    RefPtr<DML_21_2_x> m_x;
    RefPtr<DML_21_2_xMode> m_xMode;
    RefPtr<DML_21_2_y> m_y;
    RefPtr<DML_21_2_yMode> m_yMode;

protected:
    explicit DML_21_2_manualLayout(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_h : public DML_21_2_Base {
public:
    static Ref<DML_21_2_h> ParseH(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_h> Create() { return adoptRef(new DML_21_2_h(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_h() override;

protected:
    explicit DML_21_2_h(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_hMode : public DML_21_2_Base {
public:
    static Ref<DML_21_2_hMode> ParseHMode(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_hMode> Create() { return adoptRef(new DML_21_2_hMode(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_hMode() override;

protected:
    explicit DML_21_2_hMode(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_layoutTarget : public DML_21_2_Base {
public:
    static Ref<DML_21_2_layoutTarget> ParseLayoutTarget(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_layoutTarget> Create() { return adoptRef(new DML_21_2_layoutTarget(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_layoutTarget() override;

protected:
    explicit DML_21_2_layoutTarget(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_w : public DML_21_2_Base {
public:
    static Ref<DML_21_2_w> ParseW(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_w> Create() { return adoptRef(new DML_21_2_w(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_w() override;

protected:
    explicit DML_21_2_w(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_wMode : public DML_21_2_Base {
public:
    static Ref<DML_21_2_wMode> ParseWMode(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_wMode> Create() { return adoptRef(new DML_21_2_wMode(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_wMode() override;

protected:
    explicit DML_21_2_wMode(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_x : public DML_21_2_Base {
public:
    static Ref<DML_21_2_x> ParseX(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_x> Create() { return adoptRef(new DML_21_2_x(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_x() override;

protected:
    explicit DML_21_2_x(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_xMode : public DML_21_2_Base {
public:
    static Ref<DML_21_2_xMode> ParseXMode(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_xMode> Create() { return adoptRef(new DML_21_2_xMode(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_xMode() override;

protected:
    explicit DML_21_2_xMode(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_y : public DML_21_2_Base {
public:
    static Ref<DML_21_2_y> ParseY(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_y> Create() { return adoptRef(new DML_21_2_y(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_y() override;

protected:
    explicit DML_21_2_y(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_yMode : public DML_21_2_Base {
public:
    static Ref<DML_21_2_yMode> ParseYMode(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_yMode> Create() { return adoptRef(new DML_21_2_yMode(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_yMode() override;

protected:
    explicit DML_21_2_yMode(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_view3D : public DML_21_2_Base {
public:
    static Ref<DML_21_2_view3D> ParseView3D(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_view3D> Create() { return adoptRef(new DML_21_2_view3D(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_view3D() override;
    RefPtr<DML_21_2_depthPercent> m_pDepthPercent;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_hPercent> m_pHPercent;
    RefPtr<DML_21_2_perspective> m_pPerspective;
    RefPtr<DML_21_2_rAngAx> m_pRAngAx;
    RefPtr<DML_21_2_rotX> m_pRotX;
    RefPtr<DML_21_2_rotY> m_pRotY;

protected:
    explicit DML_21_2_view3D(XMLTag* element) : DML_21_2_Base(element) { }
};

class DrawingMLWallBase : public DML_21_2_Base {
public:
    ~DrawingMLWallBase() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_pictureOptions> m_pPictureOptions;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_thickness> m_pThickness;

protected:
    explicit DrawingMLWallBase(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_sideWall : public DrawingMLWallBase {
public:
    static Ref<DML_21_2_sideWall> ParseSideWall(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_sideWall> Create() { return adoptRef(new DML_21_2_sideWall(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_sideWall() override;

protected:
    explicit DML_21_2_sideWall(XMLTag* element) : DrawingMLWallBase(element) { }
};

class DML_21_2_backWall : public DrawingMLWallBase {
public:
    static Ref<DML_21_2_backWall> ParseBackWall(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_backWall> Create() { return adoptRef(new DML_21_2_backWall(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_backWall() override;

protected:
    explicit DML_21_2_backWall(XMLTag* element) : DrawingMLWallBase(element) { }
};

class DML_21_2_floor : public DML_21_2_Base {
public:
    static Ref<DML_21_2_floor> ParseFloor(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_floor> Create() { return adoptRef(new DML_21_2_floor(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_floor() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_pictureOptions> m_pPictureOptions;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_thickness> m_pThickness;

protected:
    explicit DML_21_2_floor(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_rotX : public DML_21_2_Base {
public:
    static Ref<DML_21_2_rotX> ParseRotX(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_rotX> Create() { return adoptRef(new DML_21_2_rotX(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_rotX() override;
    int32_t m_iRotX = 0;

protected:
    explicit DML_21_2_rotX(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_rotY : public DML_21_2_Base {
public:
    static Ref<DML_21_2_rotY> ParseRotY(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_rotY> Create() { return adoptRef(new DML_21_2_rotY(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_rotY() override;
    int32_t m_iRotY = 0;

protected:
    explicit DML_21_2_rotY(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_perspective : public DML_21_2_Base {
public:
    static Ref<DML_21_2_perspective> ParsePerspective(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_perspective> Create() { return adoptRef(new DML_21_2_perspective(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_perspective() override;
    uint32_t m_uiPerspective = 0;

protected:
    explicit DML_21_2_perspective(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_thickness : public DML_21_2_Base {
public:
    static Ref<DML_21_2_thickness> ParseThickness(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_thickness> Create() { return adoptRef(new DML_21_2_thickness(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_thickness() override;
    uint32_t m_uiThickness = 0;

protected:
    explicit DML_21_2_thickness(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_rAngAx : public DML_21_2_Base {
public:
    static Ref<DML_21_2_rAngAx> ParseRAngAx(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_rAngAx> Create() { return adoptRef(new DML_21_2_rAngAx(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_rAngAx() override;
    bool m_bRAngAx = false;

protected:
    explicit DML_21_2_rAngAx(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_depthPercent : public DML_21_2_Base {
public:
    static Ref<DML_21_2_depthPercent> ParseDepthPercent(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_depthPercent> Create() { return adoptRef(new DML_21_2_depthPercent(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_depthPercent() override;

protected:
    explicit DML_21_2_depthPercent(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_hPercent : public DML_21_2_Base {
public:
    static Ref<DML_21_2_hPercent> ParseHPercent(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_hPercent> Create() { return adoptRef(new DML_21_2_hPercent(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_hPercent() override;

protected:
    explicit DML_21_2_hPercent(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_pictureOptions : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pictureOptions> ParsePictureOptions(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pictureOptions> Create() { return adoptRef(new DML_21_2_pictureOptions(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pictureOptions() override;

protected:
    explicit DML_21_2_pictureOptions(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_pictureFormat : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pictureFormat> ParsePictureFormat(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pictureFormat> Create() { return adoptRef(new DML_21_2_pictureFormat(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pictureFormat() override;

protected:
    explicit DML_21_2_pictureFormat(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_pictureStackUnit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pictureStackUnit> ParsePictureStackUnit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pictureStackUnit> Create() { return adoptRef(new DML_21_2_pictureStackUnit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pictureStackUnit() override;

protected:
    explicit DML_21_2_pictureStackUnit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_applyToFront : public DML_21_2_Base {
public:
    static Ref<DML_21_2_applyToFront> ParseApplyToFront(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_applyToFront> Create() { return adoptRef(new DML_21_2_applyToFront(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_applyToFront() override;

protected:
    explicit DML_21_2_applyToFront(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_applyToSides : public DML_21_2_Base {
public:
    static Ref<DML_21_2_applyToSides> ParseApplyToSides(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_applyToSides> Create() { return adoptRef(new DML_21_2_applyToSides(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_applyToSides() override;

protected:
    explicit DML_21_2_applyToSides(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_applyToEnd : public DML_21_2_Base {
public:
    static Ref<DML_21_2_applyToEnd> ParseApplyToEnd(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_applyToEnd> Create() { return adoptRef(new DML_21_2_applyToEnd(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_applyToEnd() override;

protected:
    explicit DML_21_2_applyToEnd(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_barDir : public DML_21_2_Base {
public:
    static Ref<DML_21_2_barDir> ParseBarDir(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_barDir> Create() { return adoptRef(new DML_21_2_barDir(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_barDir() override;
    bool m_bBar = false;

protected:
    explicit DML_21_2_barDir(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_grouping_Bar : public DML_21_2_Base {
public:
    static Ref<DML_21_2_grouping_Bar> ParseGrouping_Bar(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_grouping_Bar> Create() { return adoptRef(new DML_21_2_grouping_Bar(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_grouping_Bar() override;
    bool m_bClustered = false;
    bool m_bStacked = false;
    bool m_bPercentStacked = false;

protected:
    explicit DML_21_2_grouping_Bar(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_grouping_ : public DML_21_2_Base {
public:
    static Ref<DML_21_2_grouping_> ParseGrouping_(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_grouping_> Create() { return adoptRef(new DML_21_2_grouping_(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_grouping_() override;
    bool m_bStacked = false;
    bool m_bPercentStacked = false;

protected:
    explicit DML_21_2_grouping_(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_gapWidth : public DML_21_2_Base {
public:
    static Ref<DML_21_2_gapWidth> ParseGapWidth(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_gapWidth> Create() { return adoptRef(new DML_21_2_gapWidth(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_gapWidth() override;
    uint32_t m_uiGapWidth = 0;

protected:
    explicit DML_21_2_gapWidth(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_overlap : public DML_21_2_Base {
public:
    static Ref<DML_21_2_overlap> ParseOverlap(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_overlap> Create() { return adoptRef(new DML_21_2_overlap(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_overlap() override;
    int32_t m_iOverlap = 0;

protected:
    explicit DML_21_2_overlap(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_varyColors : public DML_21_2_Base {
public:
    static Ref<DML_21_2_varyColors> ParseVaryColors(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_varyColors> Create() { return adoptRef(new DML_21_2_varyColors(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_varyColors() override;
    bool m_bVaryColors = false;

protected:
    explicit DML_21_2_varyColors(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_holeSize : public DML_21_2_Base {
public:
    static Ref<DML_21_2_holeSize> ParseHoleSize(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_holeSize> Create() { return adoptRef(new DML_21_2_holeSize(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_holeSize() override;
    uint32_t m_uiHoleSize = 0;

protected:
    explicit DML_21_2_holeSize(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_firstSliceAng : public DML_21_2_Base {
public:
    static Ref<DML_21_2_firstSliceAng> ParseFirstSliceAng(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_firstSliceAng> Create() { return adoptRef(new DML_21_2_firstSliceAng(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_firstSliceAng() override;
    uint32_t m_uiFirstSliceAng = 0;

protected:
    explicit DML_21_2_firstSliceAng(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_explosion : public DML_21_2_Base {
public:
    static Ref<DML_21_2_explosion> ParseExplosion(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_explosion> Create() { return adoptRef(new DML_21_2_explosion(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_explosion() override;
    uint32_t m_uiExplosion = 0;

protected:
    explicit DML_21_2_explosion(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_secondPieSize : public DML_21_2_Base {
public:
    static Ref<DML_21_2_secondPieSize> ParseSecondPieSize(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_secondPieSize> Create() { return adoptRef(new DML_21_2_secondPieSize(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_secondPieSize() override;
    uint32_t m_uiSecondPieSize = 0;

protected:
    explicit DML_21_2_secondPieSize(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_bubble3D : public DML_21_2_Base {
public:
    static Ref<DML_21_2_bubble3D> ParseBubble3D(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bubble3D> Create() { return adoptRef(new DML_21_2_bubble3D(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bubble3D() override;
    bool m_bBubble3D = false;

protected:
    explicit DML_21_2_bubble3D(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_bubbleScale : public DML_21_2_Base {
public:
    static Ref<DML_21_2_bubbleScale> ParseBubbleScale(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bubbleScale> Create() { return adoptRef(new DML_21_2_bubbleScale(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bubbleScale() override;
    uint32_t m_uiBubbleScale = 0;

protected:
    explicit DML_21_2_bubbleScale(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_wireframe : public DML_21_2_Base {
public:
    static Ref<DML_21_2_wireframe> ParseWireframe(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_wireframe> Create() { return adoptRef(new DML_21_2_wireframe(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_wireframe() override;
    bool m_bWireframe = false;

protected:
    explicit DML_21_2_wireframe(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_smooth : public DML_21_2_Base {
public:
    static Ref<DML_21_2_smooth> ParseSmooth(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_smooth> Create() { return adoptRef(new DML_21_2_smooth(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_smooth() override;
    bool m_bSmooth = false;

protected:
    explicit DML_21_2_smooth(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_invertIfNegative : public DML_21_2_Base {
public:
    static Ref<DML_21_2_invertIfNegative> ParseInvertIfNegative(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_invertIfNegative> Create() { return adoptRef(new DML_21_2_invertIfNegative(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_invertIfNegative() override;
    bool m_bInvertIfNegative = false;

protected:
    explicit DML_21_2_invertIfNegative(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_ofPieType : public DML_21_2_Base {
public:
    static Ref<DML_21_2_ofPieType> ParseOfPieType(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_ofPieType> Create() { return adoptRef(new DML_21_2_ofPieType(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_ofPieType() override;
    bool m_bBar = false;

protected:
    explicit DML_21_2_ofPieType(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_radarStyle : public DML_21_2_Base {
public:
    static Ref<DML_21_2_radarStyle> ParseRadarStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_radarStyle> Create() { return adoptRef(new DML_21_2_radarStyle(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_radarStyle() override;
    int32_t m_eRadarStyle = 0;

protected:
    explicit DML_21_2_radarStyle(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_scatterStyle : public DML_21_2_Base {
public:
    static Ref<DML_21_2_scatterStyle> ParseScatterStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_scatterStyle> Create() { return adoptRef(new DML_21_2_scatterStyle(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_scatterStyle() override;
    int32_t m_eScatterStyle = 0;

protected:
    explicit DML_21_2_scatterStyle(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_shape : public DML_21_2_Base {
public:
    static Ref<DML_21_2_shape> ParseShape(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_shape> Create() { return adoptRef(new DML_21_2_shape(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_shape() override;
    int32_t m_eShape = 0;

protected:
    explicit DML_21_2_shape(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_serLines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_serLines> ParseSerLines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_serLines> Create() { return adoptRef(new DML_21_2_serLines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_serLines() override;
    RefPtr<DML_21_2_spPr> m_pSpPr;

protected:
    explicit DML_21_2_serLines(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_bandFmts : public DML_21_2_Base {
public:
    static Ref<DML_21_2_bandFmts> ParseBandFmts(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bandFmts> Create() { return adoptRef(new DML_21_2_bandFmts(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bandFmts() override;
    std::vector<Ref<DML_21_2_bandFmt>> m_pBandFmts;

protected:
    explicit DML_21_2_bandFmts(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_gapDepth : public DML_21_2_Base {
public:
    static Ref<DML_21_2_gapDepth> ParseGapDepth(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_gapDepth> Create() { return adoptRef(new DML_21_2_gapDepth(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_gapDepth() override;

protected:
    explicit DML_21_2_gapDepth(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_splitType : public DML_21_2_Base {
public:
    static Ref<DML_21_2_splitType> ParseSplitType(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_splitType> Create() { return adoptRef(new DML_21_2_splitType(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_splitType() override;

protected:
    explicit DML_21_2_splitType(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_splitPos : public DML_21_2_Base {
public:
    static Ref<DML_21_2_splitPos> ParseSplitPos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_splitPos> Create() { return adoptRef(new DML_21_2_splitPos(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_splitPos() override;

protected:
    explicit DML_21_2_splitPos(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_custSplit : public DML_21_2_Base {
public:
    static Ref<DML_21_2_custSplit> ParseCustSplit(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_custSplit> Create() { return adoptRef(new DML_21_2_custSplit(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_custSplit() override;

protected:
    explicit DML_21_2_custSplit(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_secondPiePt : public DML_21_2_Base {
public:
    static Ref<DML_21_2_secondPiePt> ParseSecondPiePt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_secondPiePt> Create() { return adoptRef(new DML_21_2_secondPiePt(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_secondPiePt() override;

protected:
    explicit DML_21_2_secondPiePt(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showNegBubbles : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showNegBubbles> ParseShowNegBubbles(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showNegBubbles> Create() { return adoptRef(new DML_21_2_showNegBubbles(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showNegBubbles() override;

protected:
    explicit DML_21_2_showNegBubbles(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_sizeRepresents : public DML_21_2_Base {
public:
    static Ref<DML_21_2_sizeRepresents> ParseSizeRepresents(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_sizeRepresents> Create() { return adoptRef(new DML_21_2_sizeRepresents(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_sizeRepresents() override;

protected:
    explicit DML_21_2_sizeRepresents(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_bandFmt : public DML_21_2_Base {
public:
    static Ref<DML_21_2_bandFmt> ParseBandFmt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_bandFmt> Create() { return adoptRef(new DML_21_2_bandFmt(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_bandFmt() override;

protected:
    explicit DML_21_2_bandFmt(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_date1904 : public DML_21_2_Base {
public:
    static Ref<DML_21_2_date1904> ParseDate1904(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_date1904> Create() { return adoptRef(new DML_21_2_date1904(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_date1904() override;
    bool m_bDate1904 = false;

protected:
    explicit DML_21_2_date1904(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_lang : public DML_21_2_Base {
public:
    static Ref<DML_21_2_lang> ParseLang(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_lang> Create() { return adoptRef(new DML_21_2_lang(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_lang() override;
    RefPtr<String> m_psLang;

protected:
    explicit DML_21_2_lang(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_roundedCorners : public DML_21_2_Base {
public:
    static Ref<DML_21_2_roundedCorners> ParseRoundedCorners(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_roundedCorners> Create() { return adoptRef(new DML_21_2_roundedCorners(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_roundedCorners() override;
    bool m_bRoundedCorners = false;

protected:
    explicit DML_21_2_roundedCorners(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_style : public DML_21_2_Base {
public:
    static Ref<DML_21_2_style> ParseStyle(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_style> Create() { return adoptRef(new DML_21_2_style(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_style() override;
    uint32_t m_uiStyle = 0;

protected:
    explicit DML_21_2_style(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_externalData : public DML_21_2_Base {
public:
    static Ref<DML_21_2_externalData> ParseExternalData(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_externalData> Create() { return adoptRef(new DML_21_2_externalData(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_externalData() override;
    RefPtr<String> m_psId;
    RefPtr<DML_21_2_autoUpdate> m_pAutoUpdate;

protected:
    explicit DML_21_2_externalData(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_autoUpdate : public DML_21_2_Base {
public:
    static Ref<DML_21_2_autoUpdate> ParseAutoUpdate(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_autoUpdate> Create() { return adoptRef(new DML_21_2_autoUpdate(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_autoUpdate() override;
    bool m_bAutoUpdate = false;

protected:
    explicit DML_21_2_autoUpdate(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dispBlanksAs : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dispBlanksAs> ParseDispBlanksAs(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dispBlanksAs> Create() { return adoptRef(new DML_21_2_dispBlanksAs(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dispBlanksAs() override;
    bool m_bGap = false;
    bool m_bSpan = false;
    bool m_bZero = false;

protected:
    explicit DML_21_2_dispBlanksAs(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_plotVisOnly : public DML_21_2_Base {
public:
    static Ref<DML_21_2_plotVisOnly> ParsePlotVisOnly(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_plotVisOnly> Create() { return adoptRef(new DML_21_2_plotVisOnly(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_plotVisOnly() override;
    bool m_bPlotVisOnly = false;

protected:
    explicit DML_21_2_plotVisOnly(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showDLblsOverMax : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showDLblsOverMax> ParseShowDLblsOverMax(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showDLblsOverMax> Create() { return adoptRef(new DML_21_2_showDLblsOverMax(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showDLblsOverMax() override;
    bool m_bShowDLblsOverMax = false;

protected:
    explicit DML_21_2_showDLblsOverMax(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_autoTitleDeleted : public DML_21_2_Base {
public:
    static Ref<DML_21_2_autoTitleDeleted> ParseAutoTitleDeleted(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_autoTitleDeleted> Create() { return adoptRef(new DML_21_2_autoTitleDeleted(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_autoTitleDeleted() override;
    bool m_bAutoTitleDeleted = false;

protected:
    explicit DML_21_2_autoTitleDeleted(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_clrMapOvr : public DML_21_2_Base {
public:
    static Ref<DML_21_2_clrMapOvr> ParseClrMapOvr(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_clrMapOvr> Create() { return adoptRef(new DML_21_2_clrMapOvr(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_clrMapOvr() override;

protected:
    explicit DML_21_2_clrMapOvr(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_pivotSource : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pivotSource> ParsePivotSource(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pivotSource> Create() { return adoptRef(new DML_21_2_pivotSource(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pivotSource() override;

protected:
    explicit DML_21_2_pivotSource(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_protection : public DML_21_2_Base {
public:
    static Ref<DML_21_2_protection> ParseProtection(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_protection> Create() { return adoptRef(new DML_21_2_protection(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_protection() override;

protected:
    explicit DML_21_2_protection(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_printSettings : public DML_21_2_Base {
public:
    static Ref<DML_21_2_printSettings> ParsePrintSettings(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_printSettings> Create() { return adoptRef(new DML_21_2_printSettings(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_printSettings() override;

protected:
    explicit DML_21_2_printSettings(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_pivotFmts : public DML_21_2_Base {
public:
    static Ref<DML_21_2_pivotFmts> ParsePivotFmts(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_pivotFmts> Create() { return adoptRef(new DML_21_2_pivotFmts(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_pivotFmts() override;

protected:
    explicit DML_21_2_pivotFmts(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dTable : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dTable> ParseDTable(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dTable> Create() { return adoptRef(new DML_21_2_dTable(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dTable() override;

protected:
    explicit DML_21_2_dTable(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_extLst : public DML_21_2_Base {
public:
    static Ref<DML_21_2_extLst> ParseExtLst(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_extLst> Create() { return adoptRef(new DML_21_2_extLst(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_extLst() override;

protected:
    explicit DML_21_2_extLst(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_userShapes_Ref : public DML_21_2_Base {
public:
    static Ref<DML_21_2_userShapes_Ref> ParseUserShapes_Ref(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_userShapes_Ref> Create() { return adoptRef(new DML_21_2_userShapes_Ref(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_userShapes_Ref() override;

protected:
    explicit DML_21_2_userShapes_Ref(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_trendline : public DML_21_2_Base {
public:
    static Ref<DML_21_2_trendline> ParseTrendline(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_trendline> Create() { return adoptRef(new DML_21_2_trendline(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_trendline() override;

protected:
    explicit DML_21_2_trendline(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dropLines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dropLines> ParseDropLines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dropLines> Create() { return adoptRef(new DML_21_2_dropLines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dropLines() override;

protected:
    explicit DML_21_2_dropLines(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dLbls : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dLbls> ParseDLbls(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dLbls> Create() { return adoptRef(new DML_21_2_dLbls(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dLbls() override;
    RefPtr<DML_21_2_delete> m_pDelete;
    RefPtr<DML_21_2_dLblPos> m_pDLblPos;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_numFmt> m_pNumFmt;
    RefPtr<DML_21_2_separator> m_pSeparator;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_txPr> m_pTxPr;
    RefPtr<DML_21_2_showBubbleSize> m_pShowBubbleSize;
    RefPtr<DML_21_2_showCatName> m_pShowCatName;
    RefPtr<DML_21_2_showLeaderLines> m_pShowLeaderLines;
    RefPtr<DML_21_2_showLegendKey> m_pShowLegendKey;
    RefPtr<DML_21_2_showPercent> m_pShowPercent;
    RefPtr<DML_21_2_showSerName> m_pShowSerName;
    RefPtr<DML_21_2_showVal> m_pShowVal;
    std::vector<Ref<DML_21_2_dLbl>> m_pDLbls;
    RefPtr<DML_21_2_leaderLines> m_pLeaderLines;

protected:
    explicit DML_21_2_dLbls(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dLbl : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dLbl> ParseDLbl(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dLbl> Create() { return adoptRef(new DML_21_2_dLbl(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dLbl() override;
    RefPtr<DML_21_2_idx> m_idx;
    RefPtr<DML_21_2_layout> m_pLayout;
    RefPtr<DML_21_2_tx_Chart> m_pTx_Chart;
    RefPtr<DML_21_2_delete> m_pDelete;
    RefPtr<DML_21_2_dLblPos> m_pDLblPos;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_numFmt> m_pNumFmt;
    RefPtr<DML_21_2_separator> m_pSeparator;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_txPr> m_pTxPr;
    RefPtr<DML_21_2_showBubbleSize> m_pShowBubbleSize;
    RefPtr<DML_21_2_showCatName> m_pShowCatName;
    RefPtr<DML_21_2_showLeaderLines> m_pShowLeaderLines;
    RefPtr<DML_21_2_showLegendKey> m_pShowLegendKey;
    RefPtr<DML_21_2_showPercent> m_pShowPercent;
    RefPtr<DML_21_2_showSerName> m_pShowSerName;
    RefPtr<DML_21_2_showVal> m_pShowVal;

protected:
    explicit DML_21_2_dLbl(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showBubbleSize : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showBubbleSize> ParseShowBubbleSize(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showBubbleSize> Create() { return adoptRef(new DML_21_2_showBubbleSize(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showBubbleSize() override;
    bool m_bShowBubbleSize = false;

protected:
    explicit DML_21_2_showBubbleSize(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showCatName : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showCatName> ParseShowCatName(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showCatName> Create() { return adoptRef(new DML_21_2_showCatName(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showCatName() override;
    bool m_bShowCatName = false;

protected:
    explicit DML_21_2_showCatName(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showLeaderLines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showLeaderLines> ParseShowLeaderLines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showLeaderLines> Create() { return adoptRef(new DML_21_2_showLeaderLines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showLeaderLines() override;
    bool m_bShowLeaderLines = false;

protected:
    explicit DML_21_2_showLeaderLines(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showLegendKey : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showLegendKey> ParseShowLegendKey(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showLegendKey> Create() { return adoptRef(new DML_21_2_showLegendKey(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showLegendKey() override;
    bool m_bShowLegendKey = false;

protected:
    explicit DML_21_2_showLegendKey(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showPercent : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showPercent> ParseShowPercent(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showPercent> Create() { return adoptRef(new DML_21_2_showPercent(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showPercent() override;
    bool m_bShowPercent = false;

protected:
    explicit DML_21_2_showPercent(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showSerName : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showSerName> ParseShowSerName(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showSerName> Create() { return adoptRef(new DML_21_2_showSerName(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showSerName() override;
    bool m_bShowSerName = false;

protected:
    explicit DML_21_2_showSerName(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_showVal : public DML_21_2_Base {
public:
    static Ref<DML_21_2_showVal> ParseShowVal(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_showVal> Create() { return adoptRef(new DML_21_2_showVal(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_showVal() override;
    bool m_bShowVal = false;

protected:
    explicit DML_21_2_showVal(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dLblPos : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dLblPos> ParseDLblPos(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dLblPos> Create() { return adoptRef(new DML_21_2_dLblPos(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dLblPos() override;

protected:
    explicit DML_21_2_dLblPos(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_separator : public DML_21_2_Base {
public:
    static Ref<DML_21_2_separator> ParseSeparator(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_separator> Create() { return adoptRef(new DML_21_2_separator(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_separator() override;
    RefPtr<String> m_psSeparator;

protected:
    explicit DML_21_2_separator(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_leaderLines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_leaderLines> ParseLeaderLines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_leaderLines> Create() { return adoptRef(new DML_21_2_leaderLines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_leaderLines() override;

protected:
    explicit DML_21_2_leaderLines(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_marker : public DML_21_2_Base {
public:
    static Ref<DML_21_2_marker> ParseMarker(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_marker> Create() { return adoptRef(new DML_21_2_marker(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_marker() override;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_size> m_pSize;
    RefPtr<DML_21_2_spPr> m_pSpPr;
    RefPtr<DML_21_2_symbol> m_pSymbol;

protected:
    explicit DML_21_2_marker(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_symbol : public DML_21_2_Base {
public:
    static Ref<DML_21_2_symbol> ParseSymbol(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_symbol> Create() { return adoptRef(new DML_21_2_symbol(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_symbol() override;
    int32_t m_eMarkerStyle = 0;

protected:
    explicit DML_21_2_symbol(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_size : public DML_21_2_Base {
public:
    static Ref<DML_21_2_size> ParseSize(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_size> Create() { return adoptRef(new DML_21_2_size(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_size() override;
    uint32_t m_uiSize = 0;

protected:
    explicit DML_21_2_size(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_marker_Show : public DML_21_2_Base {
public:
    static Ref<DML_21_2_marker_Show> ParseMarker_Show(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_marker_Show> Create() { return adoptRef(new DML_21_2_marker_Show(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_marker_Show() override;
    bool m_bMarker_Show = false;

protected:
    explicit DML_21_2_marker_Show(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_dPt : public DML_21_2_Base {
public:
    static Ref<DML_21_2_dPt> ParseDPt(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_dPt> Create() { return adoptRef(new DML_21_2_dPt(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_dPt() override;
    RefPtr<DML_21_2_bubble3D> m_bubble3D;
    RefPtr<DML_21_2_explosion> m_explosion;
    RefPtr<DML_21_2_extLst> m_extLst;
    RefPtr<DML_21_2_idx> m_idx;
    RefPtr<DML_21_2_invertIfNegative> m_invertIfNegative;
    RefPtr<DML_21_2_marker> m_marker;
    RefPtr<DML_21_2_pictureOptions> m_pictureOptions;
    RefPtr<DML_21_2_spPr> m_spPr;

protected:
    explicit DML_21_2_dPt(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_errBars : public DML_21_2_Base {
public:
    static Ref<DML_21_2_errBars> ParseErrBars(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_errBars> Create() { return adoptRef(new DML_21_2_errBars(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_errBars() override;
    RefPtr<DML_21_2_plus> m_pPlus;
    RefPtr<DML_21_2_minus> m_pMinus;

protected:
    explicit DML_21_2_errBars(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_plus : public DML_21_2_Base {
public:
    static Ref<DML_21_2_plus> ParsePlus(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_plus> Create() { return adoptRef(new DML_21_2_plus(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_plus() override;
    RefPtr<DML_21_2_numRef> m_pNumRef;

protected:
    explicit DML_21_2_plus(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_minus : public DML_21_2_Base {
public:
    static Ref<DML_21_2_minus> ParseMinus(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_minus> Create() { return adoptRef(new DML_21_2_minus(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_minus() override;
    RefPtr<DML_21_2_numRef> m_pNumRef;

protected:
    explicit DML_21_2_minus(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_upDownBars : public DML_21_2_Base {
public:
    static Ref<DML_21_2_upDownBars> ParseUpDownBars(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_upDownBars> Create() { return adoptRef(new DML_21_2_upDownBars(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_upDownBars() override;
    RefPtr<DML_21_2_downBars> m_pDownBars;
    RefPtr<DML_21_2_extLst> m_pExtLst;
    RefPtr<DML_21_2_gapWidth> m_pGapWidth;
    RefPtr<DML_21_2_upBars> m_pUpBars;

protected:
    explicit DML_21_2_upDownBars(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_upBars : public DML_21_2_Base {
public:
    static Ref<DML_21_2_upBars> ParseUpBars(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_upBars> Create() { return adoptRef(new DML_21_2_upBars(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_upBars() override;
    RefPtr<DML_21_2_spPr> m_pSpPr;

protected:
    explicit DML_21_2_upBars(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_downBars : public DML_21_2_Base {
public:
    static Ref<DML_21_2_downBars> ParseDownBars(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_downBars> Create() { return adoptRef(new DML_21_2_downBars(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_downBars() override;
    RefPtr<DML_21_2_spPr> m_pSpPr;

protected:
    explicit DML_21_2_downBars(XMLTag* element) : DML_21_2_Base(element) { }
};

class DML_21_2_hiLowLines : public DML_21_2_Base {
public:
    static Ref<DML_21_2_hiLowLines> ParseHiLowLines(XMLTag* element, Object* context);
    static Ref<OpenXMLBase> Make(XMLTag* element);
    // Built in code: every field at its default.
    static Ref<DML_21_2_hiLowLines> Create() { return adoptRef(new DML_21_2_hiLowLines(nullptr)); }
    const DML_21_2_Class& ChartClass() const override;
    static const DML_21_2_Class& ChartClassOf();
    ~DML_21_2_hiLowLines() override;
    RefPtr<DML_21_2_spPr> m_pSpPr;

protected:
    explicit DML_21_2_hiLowLines(XMLTag* element) : DML_21_2_Base(element) { }
};

} // namespace kelmo
