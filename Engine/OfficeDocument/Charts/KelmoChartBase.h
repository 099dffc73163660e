#pragma once

// A chart drawing object and its nine kinds. The chart holds what the rest
// of the system needs without parsing the chart part: kind and options,
// title, flags, style, the data (categories and series by index), the manual
// layouts, and the chart part's element tree with its theme override.
//
// Binary form, after the drawing object's: category count (u16) and each
// category; series count (u16) and each series; then for the title, plot
// and legend layouts a presence byte and the layout's form. Empty entries
// (left by asking for an index past the end) are written as new entries so
// indexes stay put. Title, flags, style, kind options and the chart part
// are not part of it.

#include "Engine/OfficeDocument/Charts/KelmoChartLayout.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace kelmo {

// Named only: the chart tree's header is large and this one is included
// widely.
class DML_21_2_chartSpace;
class XMLDocument;

// A gradient fill: its stops' colours and their positions (fractions of
// the run) in the list's order.
struct KelmoChartGradient {
    std::vector<uint32_t> colors;
    std::vector<float> locations;
};

class KelmoChartBase : public KelmoGraphicObjectBase {
public:
    static Ref<KelmoChartBase> Create(Object* parent) { return adoptRef(new KelmoChartBase(parent)); }

    // A new chart of the kind a plot-area chart element names ("barChart",
    // "pie3DChart", "doughnutChart", "areaChart" ...), with the 3-D,
    // doughnut or area flag the name implies; none for other names.
    static RefPtr<KelmoChartBase> CreateForChartElement(const String* name, Object* parent);

    // Borrowed.
    String* GetTitle() const { return m_psTitle.get(); }
    void SetTitle_(String* title) { m_psTitle = title; }
    bool Get3D() const { return m_b3D; }
    void Set3D_(bool value) { m_b3D = value; }
    bool GetStacked() const { return m_bStacked; }
    void SetStacked_(bool value) { m_bStacked = value; }
    bool Get100Percent() const { return m_b100Percent; }
    void Set100Percent_(bool value) { m_b100Percent = value; }
    bool GetShowLegend() const { return m_bShowLegend; }
    void SetShowLegend_(bool value) { m_bShowLegend = value; }
    uint32_t GetStyleId() const { return m_uiStyle; }
    void SetStyleId_(uint32_t value) { m_uiStyle = value; }

    // Entry counts, empty entries included; entries borrowed, null when
    // empty or past the end.
    uint32_t GetDataCategoryCount() const { return static_cast<uint32_t>(m_pCategories.size()); }
    uint32_t GetDataSeriesCount() const { return static_cast<uint32_t>(m_pSeries.size()); }
    KelmoDataCategory* GetDataCategory(uint32_t index) const
    {
        return index < m_pCategories.size() ? m_pCategories[index].get() : nullptr;
    }
    KelmoDataSeries* GetDataSeries(uint32_t index) const
    {
        return index < m_pSeries.size() ? m_pSeries[index].get() : nullptr;
    }
    // The entry at the index, made (with empty entries before it) when
    // missing; borrowed. Null for an index at or beyond
    // DrawingLimits::kMaxChartDataCount.
    KelmoDataSeries* GetOrCreateDataSeries(uint32_t index);
    KelmoDataCategory* GetOrCreateDataCategory(uint32_t index);

    // Borrowed; null until made.
    KelmoChartLayout* GetTitleArea() const { return m_pTitleArea.get(); }
    KelmoChartLayout* GetPlotArea() const { return m_pPlotArea.get(); }
    KelmoChartLayout* GetLegendArea() const { return m_pLegendArea.get(); }
    KelmoChartLayout* GetOrCreateTitleArea();
    KelmoChartLayout* GetOrCreatePlotArea();
    KelmoChartLayout* GetOrCreateLegendArea();

    // The chart part's element tree and its theme override, both held (and
    // shared by a copy): the tree holds its source document.
    DML_21_2_chartSpace* GetChartSpace() const;
    void SetChartSpace_(DML_21_2_chartSpace* chartSpace);
    XMLDocument* GetThemeOverrideXMLDocument() const;
    // The chart part's name in its package; null for a chart made in code.
    String* GetChartPartName() const { return m_psChartPartName.get(); }
    void SetChartPartName_(String* part) { m_psChartPartName = part; }
    void SetThemeOverrideXMLDocument_(XMLDocument* document);
    // Solid fills of the chart part resolved against the host's theme when
    // it was read, by the part's tag that holds them (shape, line or run
    // properties); shared by a copy, not kept in the binary form.
    bool GetResolvedFill(const void* tag, uint32_t* color) const
    {
        auto found = tag ? m_resolvedFills.find(tag) : m_resolvedFills.end();
        if (found == m_resolvedFills.end())
            return false;
        *color = found->second;
        return true;
    }
    void SetResolvedFill_(const void* tag, uint32_t color) { m_resolvedFills[tag] = color; }
    // A gradient fill of the part's shape properties, resolved in the same
    // way; shared: the renderer keeps it with the bars it built.
    std::shared_ptr<const KelmoChartGradient> GetResolvedGradient(const void* tag) const
    {
        auto found = tag ? m_resolvedGradients.find(tag) : m_resolvedGradients.end();
        return found == m_resolvedGradients.end() ? nullptr : found->second;
    }
    void SetResolvedGradient_(const void* tag, KelmoChartGradient gradient)
    {
        m_resolvedGradients[tag] = std::make_shared<const KelmoChartGradient>(std::move(gradient));
    }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    // The drawing object's copy only.
    void Copy(KelmoObjectBase& dst) const override;
    // The drawing object's, then title, flags, style and layouts.
    void Copy_(KelmoObjectBase& dst) const override;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    ~KelmoChartBase() override;

protected:
    explicit KelmoChartBase(Object* parent);

private:
    RefPtr<String> m_psTitle;
    bool m_b3D = false;
    bool m_bStacked = false;
    bool m_b100Percent = false;
    bool m_bShowLegend = true;
    std::vector<RefPtr<KelmoDataCategory>> m_pCategories;
    std::vector<RefPtr<KelmoDataSeries>> m_pSeries;
    RefPtr<KelmoChartLayout> m_pTitleArea;
    RefPtr<KelmoChartLayout> m_pPlotArea;
    RefPtr<KelmoChartLayout> m_pLegendArea;
    uint32_t m_uiStyle = 0;
    RefPtr<DML_21_2_chartSpace> m_pChartSpace;
    RefPtr<XMLDocument> m_themeOverrideXMLDocument;
    std::unordered_map<const void*, uint32_t> m_resolvedFills;
    std::unordered_map<const void*, std::shared_ptr<const KelmoChartGradient>> m_resolvedGradients;
    RefPtr<String> m_psChartPartName;

    // ---- A chart built in code ----
public:
    // The workbook its new chart part embeds, whose cells the series'
    // references name; null for a chart read from a file.
    Data* GetEmbeddedWorkbook() const { return m_pEmbeddedWorkbook.get(); }
    void SetEmbeddedWorkbook_(Data* workbook) { m_pEmbeddedWorkbook = workbook; }

private:
    RefPtr<Data> m_pEmbeddedWorkbook;
};

class KelmoBarChart : public KelmoChartBase {
public:
    enum : int { kBarBox = 0, kBarCylinder = 1, kBarCone = 2, kBarPyramid = 3 };
    static Ref<KelmoBarChart> Create(Object* parent) { return adoptRef(new KelmoBarChart(parent)); }
    // "box", "cylinder", "cone" and "coneToMax"; pyramid for anything else.
    static int BarTypeFromString(const String* text);

    bool GetVertical() const { return m_bVertical; }
    void SetVertical_(bool value) { m_bVertical = value; }
    bool GetClustered() const { return m_bClustered; }
    void SetClustered_(bool value) { m_bClustered = value; }
    bool GetGroupBySeries() const { return m_bGroupBySeries; }
    void SetGroupBySeries_(bool value) { m_bGroupBySeries = value; }
    int GetBarType() const { return m_eBarType; }
    void SetBarType_(int value) { m_eBarType = value; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy_(KelmoObjectBase& dst) const override;

protected:
    using KelmoChartBase::KelmoChartBase;

private:
    bool m_bVertical = true;
    bool m_bClustered = true;
    bool m_bGroupBySeries = false;
    int m_eBarType = 0;
};

class KelmoPieChart : public KelmoChartBase {
public:
    static Ref<KelmoPieChart> Create(Object* parent) { return adoptRef(new KelmoPieChart(parent)); }

    bool GetExploded() const { return m_bExploded; }
    void SetExploded_(bool value) { m_bExploded = value; }
    bool GetDoughnut() const { return m_bDoughnut; }
    void SetDoughnut_(bool value) { m_bDoughnut = value; }
    // A fraction.
    double GetDoughnutHole() const { return m_doughnutHole; }
    void SetDoughnutHole_(double value) { m_doughnutHole = value; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

protected:
    using KelmoChartBase::KelmoChartBase;
    void CopyPie(KelmoPieChart& target) const;

private:
    bool m_bExploded = false;
    bool m_bDoughnut = false;
    double m_doughnutHole = 0;
};

class KelmoOfPieChart final : public KelmoPieChart {
public:
    enum : int { kSplitAuto = 0, kSplitCustom = 1, kSplitPercent = 2, kSplitPosition = 3, kSplitValue = 4 };
    static Ref<KelmoOfPieChart> Create(Object* parent) { return adoptRef(new KelmoOfPieChart(parent)); }
    // "auto", "cust", "percent", "pos", "val"; -1 for anything else.
    static int SplitTypeFromString(const String* text);

    bool GetCalloutIsBar() const { return m_bCalloutIsBar; }
    void SetCalloutIsBar_(bool value) { m_bCalloutIsBar = value; }
    int GetSplitType() const { return m_eSplitType; }
    void SetSplitType_(int value) { m_eSplitType = value; }
    double GetSplitPosition() const { return m_dSplitPosition; }
    void SetSplitPosition_(double value) { m_dSplitPosition = value; }
    double GetSecondPlotSize() const { return m_dSecondPlotSize; }
    void SetSecondPlotSize_(double value) { m_dSecondPlotSize = value; }
    double GetGapWidth() const { return m_dGapWidth; }
    void SetGapWidth_(double value) { m_dGapWidth = value; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

private:
    using KelmoPieChart::KelmoPieChart;
    void CopyOfPie(KelmoOfPieChart& target) const;

    bool m_bCalloutIsBar = false;
    int m_eSplitType = 0;
    double m_dSplitPosition = 0;
    double m_dSecondPlotSize = 75;
    double m_dGapWidth = 150;
};

class KelmoLineChart final : public KelmoChartBase {
public:
    static Ref<KelmoLineChart> Create(Object* parent) { return adoptRef(new KelmoLineChart(parent)); }

    bool GetMarked() const { return m_bMarked; }
    void SetMarked_(bool value) { m_bMarked = value; }
    bool GetArea() const { return m_bArea; }
    void SetArea_(bool value) { m_bArea = value; }
    bool GetSmoothLine() const { return m_bSmoothLine; }
    void SetSmoothLine_(bool value) { m_bSmoothLine = value; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy_(KelmoObjectBase& dst) const override;

private:
    using KelmoChartBase::KelmoChartBase;

    bool m_bMarked = false;
    bool m_bArea = false;
    bool m_bSmoothLine = false;
};

class KelmoScatterChart final : public KelmoChartBase {
public:
    static Ref<KelmoScatterChart> Create(Object* parent) { return adoptRef(new KelmoScatterChart(parent)); }

    bool GetMarked() const { return m_bMarked; }
    void SetMarked_(bool value) { m_bMarked = value; }
    bool GetLine() const { return m_bLine; }
    void SetLine_(bool value) { m_bLine = value; }
    bool GetSmoothLine() const { return m_bSmoothLine; }
    void SetSmoothLine_(bool value) { m_bSmoothLine = value; }
    // "line", "lineMarker", "marker", "smooth", "smoothMarker"; any other
    // text (or none) clears all three.
    void SetScatterStyleFromString_(const String* text);

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy_(KelmoObjectBase& dst) const override;

private:
    using KelmoChartBase::KelmoChartBase;

    bool m_bMarked = false;
    bool m_bLine = false;
    bool m_bSmoothLine = false;
};

class KelmoSurfaceChart final : public KelmoChartBase {
public:
    static Ref<KelmoSurfaceChart> Create(Object* parent) { return adoptRef(new KelmoSurfaceChart(parent)); }

    bool GetWireframe() const { return m_bWireframe; }
    void SetWireframe_(bool value) { m_bWireframe = value; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy_(KelmoObjectBase& dst) const override;

private:
    using KelmoChartBase::KelmoChartBase;

    bool m_bWireframe = false;
};

class KelmoStockChart final : public KelmoChartBase {
public:
    static Ref<KelmoStockChart> Create(Object* parent) { return adoptRef(new KelmoStockChart(parent)); }
    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }

private:
    using KelmoChartBase::KelmoChartBase;
};

class KelmoBubbleChart final : public KelmoChartBase {
public:
    static Ref<KelmoBubbleChart> Create(Object* parent) { return adoptRef(new KelmoBubbleChart(parent)); }
    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }

private:
    using KelmoChartBase::KelmoChartBase;
};

class KelmoRadarChart final : public KelmoChartBase {
public:
    static Ref<KelmoRadarChart> Create(Object* parent) { return adoptRef(new KelmoRadarChart(parent)); }

    bool GetFilled() const { return m_bFilled; }
    void SetFilled_(bool value) { m_bFilled = value; }
    bool GetMarked() const { return m_bMarked; }
    void SetMarked_(bool value) { m_bMarked = value; }
    // "filled" fills, "marker" marks; any other text (or none) neither.
    void SetRadarStyleFromString_(const String* text);

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    void Copy_(KelmoObjectBase& dst) const override;

private:
    using KelmoChartBase::KelmoChartBase;

    bool m_bFilled = false;
    bool m_bMarked = false;
};

} // namespace kelmo
