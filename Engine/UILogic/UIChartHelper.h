#pragma once

// Draws one chart object (its element tree and its series colours) onto a
// canvas: background, title, legend, plot-area layout, value scales,
// gridlines, axes with number-formatted labels, and the bars of every bar
// and column element. The bars of a 3-D bar chart are solids seen through
// the chart's camera.
//
// File-given numbers steer loops and array sizes here, so every one is
// checked: the category count is the largest index present plus one (at
// most kMaxCategories), steps that are not positive and finite are refused
// and a scale has at most kMaxDivisions divisions, gap width and overlap
// are held to their schema ranges, and label walks step by at least one.

#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"
#include "Engine/UILogic/UIChartValues.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

class KelmoChartBase;
struct KelmoChartGradient;
class DML_21_2_spPr;
class DML_21_2_Base;
class DML_21_2_chart_Base;
class DML_21_2_ser_Base;
class DML_21_2_dLbl;
class XMLTag;

class UIChartHelper final {
public:
    // A value that cannot be read.
    static constexpr double kMissingValue = 2147483647.0;
    static constexpr uint32_t kMaxCategories = 0xFFFF;
    static constexpr float kMaxDivisions = 1000;

    // ---- Scales ----
    // The smallest 1, 2 or 5 times a power of ten not below a tenth of the
    // range; 1 for a range that is empty or not finite.
    static double adjustStepForMinMax(double minimum, double maximum);
    // The candidate chosen by the fractional part of the range.
    static double adjustStep(double minimum, double maximum);
    // Whether the element's bars stack, as shares or not.
    static bool GetStackedGrouping(const DML_21_2_chart_Base* element);
    static bool GetPercentStackedGrouping(const DML_21_2_chart_Base* element);
    static bool GetHorizontal(const DML_21_2_chart_Base* element);
    float adjustMin(const DML_21_2_chart_Base* element, float minimum, float maximum) const;
    // x: the step, y: the maximum.
    Vector2 adjustMax(const KelmoChartBase* chart, float minimum, float maximum, float step) const;
    float getStep(const KelmoChartBase* chart, float minimum, float maximum, float step) const;
    // x: minimum, y: maximum, z: step; sets m_bStaticGridScale.
    Vector3 GetGridValuesForChart(const KelmoChartBase* chart, const DML_21_2_chart_Base* element, float lo, float hi,
        bool categoryDirection, const DML_21_2_Base* axis);
    // The data extremes of the element's values (stacked: the running
    // sums; shares: 0 and 1).
    float GetExtremeValueInChart(const DML_21_2_chart_Base* element, bool maximum) const;
    // The widening loop of the value labels: the step grows until each
    // division has room for one label, or the scale has one division.
    void updateGridScale(float available, float need);

    // ---- Series ----
    // The value at walk position k (the k-th cached point), or
    // kMissingValue; a text that is not a finite number is missing.
    static double GetDataValueFromSeries(const DML_21_2_ser_Base* series, uint32_t k);
    // The category index of the k-th point, or k when there is none.
    static uint32_t GetDataIndexFromSeries(const DML_21_2_ser_Base* series, uint32_t k);
    // The largest category index any series' caches hold, plus one; an
    // index at or past kMaxCategories counts as absent.
    static uint32_t GetCategoriesCount(const DML_21_2_chart_Base* element);
    // Per category: the sum of the absolute values over the series.
    std::vector<float> GetIndividualAcumulativeMax(const DML_21_2_chart_Base* element) const;
    // Per series and category: the far end of its segment in the stack.
    std::vector<std::vector<float>> GetCoordsFromStackedValues(const DML_21_2_chart_Base* element) const;
    // x: start, y: width along the category axis, as fractions.
    Vector2 GetBarHorizontalCoords(const DML_21_2_chart_Base* element, int32_t slot, int32_t category) const;
    // x >= y: the two ends along the value axis, as fractions from the top
    // (vertical bars) or the left (horizontal bars) of the plot area. Shares
    // are the value over total, the category's sum of absolute values.
    Vector2 GetBarVerticalCoords(float start, float end, float total) const;

    // ---- Fills ----
    // The gradient fill of the shape properties, unless a solid fill comes
    // first; reversed pairs each stop's colour with the position of the
    // stop as far from the other end (horizontal bars).
    static std::shared_ptr<const KelmoChartGradient> GetOwnGradient(
        const KelmoChartBase* chart, const DML_21_2_spPr* properties, bool reversed);
    // The canvas gradient of the stops, each colour's red, green and blue
    // multiplied by light; null for no stops.
    static RefPtr<QuvGradient> MakeCanvasGradient(QuvCanvas& canvas, const KelmoChartGradient& gradient, float light);
    // The gradient of the first series' data point of the category (a pie
    // slice's), if its shape properties have one.
    static std::shared_ptr<const KelmoChartGradient> PointGradient(
        const KelmoChartBase* chart, const DML_21_2_chart_Base* element, uint32_t category);
    // The path filled with the gradient from start to end, in a saved state.
    static void FillWithGradient(QuvCanvas& canvas, const QuvPath* path, const KelmoChartGradient& gradient,
        float light, const QuvPoint& start, const QuvPoint& end);

    // ---- Entries ----
    // Draws the whole chart into m_rectInner.
    void drawOther(KelmoChartBase* chart, QuvCanvas& canvas, float scale);
    // Draws a chart once, at scale 1, into the rectangle.
    static void drawChart(KelmoChartBase* chart, QuvCanvas& canvas, const QuvRect& rect);
    // The plot-area elements of the chart object; none when a link is
    // missing.
    static const std::vector<Ref<DML_21_2_chart_Base>>* GetChartsFromPlotArea(const KelmoChartBase* chart);
    // "plot X Y W H" and one "scale I hor MIN MAX STEP ver MIN MAX STEP" line
    // per element, of the last drawing.
    std::string LayoutText() const;
    // The title the chart shows: its text; a title element without one
    // names the only series, else "Chart Title"; without a title element a
    // chart of one series shows its name while the automatic title stays.
    static RefPtr<String> GetTitleString(const KelmoChartBase* chart);
    // How far a label's box must move to stand clear of the boxes taken
    // (near a pie's top or bottom across, else up or down, away from the
    // centre along the angle) and within the frame; the box is then taken.
    // The text broken at spaces into lines no wider than width (a word
    // wider than it keeps a line of its own); its own line breaks stay.
    static Ref<String> WrapLabel(QuvCanvas& canvas, const String* text, const QuvFont* font, double width);
    static QuvPoint ClearOfLabels(
        std::vector<QuvRect>& taken, const QuvRect& box, double angle, const QuvRect& frame, float scale);
    // How many times the bar rectangles were built (a drawing of a new size
    // alone reuses them).
    uint32_t GetBarBuildCount() const { return m_uiBarBuilds; }

    // ---- State ----
    QuvRect m_rectInner;
    QuvRect m_plotAreaRect;
    float m_fScaleFactor = 0;
    float m_fUnit = 72;
    // The holder painted the chart area's picture fill under the chart (the
    // renderer decodes no pictures); without it a picture area is white.
    bool m_bAreaPicturePainted = false;
    float m_fGridHorMinValue = 0, m_fGridHorMaxValue = 0, m_fGridHorStep = 0, m_fGridHorLength = 0,
          m_fGridHorDivisions = 0;
    float m_fGridVerMinValue = 0, m_fGridVerMaxValue = 0, m_fGridVerStep = 0, m_fGridVerLength = 0,
          m_fGridVerDivisions = 0;
    bool m_bStaticGridScale = false;
    bool m_bStacked = false, m_bPercentStacked = false, m_bHorizontal = false;
    bool m_bInvertedHorizontalAxis = false, m_bInvertedVerticalAxis = false;
    uint32_t m_uiSeriesCount = 0;
    uint32_t m_uiCategoriesCount = 0;
    // Elements in the plot area (adjustMin keeps a positive minimum only
    // for a lone element of one series).
    uint32_t m_uiChartCount = 1;
    const DML_21_2_Base* m_pValAx = nullptr;
    const DML_21_2_Base* m_pCatAx = nullptr;

private:
    struct Bar {
        uint32_t element = 0;
        uint32_t series = 0;
        uint32_t color = 0;
        // Its outline (0 for none), and whether it is filled at all.
        uint32_t outline = 0;
        bool filled = true;
        // Its own gradient fill, painted down the bar in place of the colour.
        std::shared_ptr<const KelmoChartGradient> gradient = nullptr;
        // Fractions of the plot area: x, y, width, height.
        QuvRect unit;
        // Its series within the element, category, walk position and value.
        uint32_t index = 0;
        uint32_t category = 0;
        uint32_t position = 0;
        float value = 0;
    };
    struct ElementScale {
        ChartScale category;
        ChartScale value;
        bool horizontal = false;
        // The file fixes the value axis's step or both its ends.
        bool fixed = false;
    };

    void SetChartAttributes(const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    void LoadScale(const ElementScale& scale);
    void BuildBars(const KelmoChartBase* chart, const std::vector<Ref<DML_21_2_chart_Base>>& elements);
    void DrawBackground(QuvCanvas& canvas, const KelmoChartBase* chart);
    void DrawBorder(QuvCanvas& canvas, KelmoChartBase* chart);
    // How far the plot area (px, width pw) moves in for its turned category
    // names to start at left or right of it.
    float TurnedLabelsOverhang(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element,
        float px, float pw, float left);
    QuvRect LayOut(
        QuvCanvas& canvas, const KelmoChartBase* chart, const std::vector<Ref<DML_21_2_chart_Base>>* elements);
    void DrawGrid(QuvCanvas& canvas, const DML_21_2_chart_Base* element);
    void DrawBars(QuvCanvas& canvas);
    void DrawAxes(QuvCanvas& canvas, const DML_21_2_chart_Base* element);
    void DrawLegend(QuvCanvas& canvas, const KelmoChartBase* chart);
    // The side of a legend's box key: 7 units, growing with the legend's
    // text past the size that suits (six tenths of its points).
    float LegendKeySize() const;
    void DrawTitle(QuvCanvas& canvas, const KelmoChartBase* chart);
    std::vector<Ref<String>> ValueLabels(bool percentShares) const;
    std::vector<Ref<String>> CategoryLabels(const DML_21_2_chart_Base* element) const;
    // The outer levels of category names: per level, each group's first
    // category and name.
    std::vector<std::vector<std::pair<uint32_t, Ref<String>>>> OuterCategoryLevels(
        const DML_21_2_chart_Base* element) const;
    RefPtr<QuvFont> Font(QuvCanvas& canvas, float points, bool bold, const String* face = nullptr) const;
    struct AxisTitleText {
        RefPtr<String> text;
        RefPtr<QuvFont> font;
    };
    // An axis's title and its font; no text without a title.
    AxisTitleText AxisTitleFor(QuvCanvas& canvas, const DML_21_2_Base* axis) const;
    void DrawAxisTitles(QuvCanvas& canvas);
    // The line of the vertical axis on the plot area's left edge, and the
    // tick marks of both axes, 3 units long.
    void DrawAxisLineAndTicks(QuvCanvas& canvas);
    // The loaded element's value axis standing right of the plot area: its
    // line, ticks, labels and title.
    void DrawRightValueAxis(QuvCanvas& canvas);
    RefPtr<QuvFont> ValueAxisFont(QuvCanvas& canvas) const;
    bool AxisLineColor(const DML_21_2_Base* axis, uint32_t* color) const;
    // The colour of a text body's runs, resolved when the chart was read.
    uint32_t TextColor(const XMLTag* body) const;
    // The chart being drawn, borrowed for the drawing.
    const KelmoChartBase* m_pDrawn = nullptr;
    static bool TurnCategoryLabels(
        QuvCanvas& canvas, const std::vector<Ref<String>>& labels, const QuvFont* font, double cell, double* extent);

    // ---- Lines, areas, pies, scatter and markers ----
    struct SeriesPoint {
        uint32_t category = 0;
        float value = 0;
        // Its walk position in the cache.
        uint32_t position = 0;
    };
    // The series' cached points in walk order up to the first missing value,
    // those of a category past the count left out.
    std::vector<SeriesPoint> SeriesPoints(const DML_21_2_ser_Base* series) const;
    // Across the plot area as a fraction: category cells when the value
    // axis crosses between them, else the edges.
    float CategoryPosition(uint32_t category) const;
    // Down the plot area as a fraction, for a value of the element's scale.
    float ValuePosition(float value) const;
    // Per series, the plotted value of each category (running sums when the
    // element stacks, shares of the category's total of absolute values
    // when it stacks to 100 %); NaN where the series has no value.
    std::vector<std::vector<float>> PlottedValues(const DML_21_2_chart_Base* element) const;
    uint32_t SeriesColor(const KelmoChartBase* chart, const DML_21_2_ser_Base* series, uint32_t position) const;
    void DrawLines(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    void DrawAreas(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    void DrawScatter(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    void DrawPie(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    void DrawBubbles(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    // A stock chart: each day's high-low line and, with four series, its
    // up-down bar from open to close; then its series' own lines.
    void DrawStock(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    void DrawScatterAxes(QuvCanvas& canvas, const DML_21_2_chart_Base* element);
    // The labels of a scatter chart's x axis, from its minimum up.
    std::vector<Ref<String>> ScatterXLabels() const;
    // A radar: rings at the value steps, a spoke and a name per category,
    // and each series round them, filled or stroked with its markers.
    void DrawRadar(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    // The web's radius in the plot area, its names' room kept round it.
    double RadarRadius() const;
    // Where a radar's value at a category stands, on its spoke.
    QuvPoint RadarPoint(uint32_t category, double value) const;
    // A series' error bars at its point, from the cached plus and minus
    // amounts at walk position k.
    void DrawErrorBar(QuvCanvas& canvas, const DML_21_2_ser_Base* series, uint32_t k, float x, float y);
    struct LegendEntry {
        String* label = nullptr;
        uint32_t color = 0;
        // A line with a marker rather than a filled square.
        bool line = false;
        int32_t shape = 1;
        // A line key's own marker colours (0 for the entry's colour), and
        // whether its line shows.
        uint32_t markerFill = 0, markerLine = 0;
        // A name made here ("Series2") for a series without one.
        RefPtr<String> made = nullptr;
        bool stroked = true;
        // A trendline's key: a dashed run of its line.
        bool dashed = false;
        // A bar series' key: the outline of its bars (0 for none), and the
        // gradient they are filled with.
        uint32_t outline = 0;
        std::shared_ptr<const KelmoChartGradient> gradient = nullptr;
    };
    // An axis's major gridlines as drawn: false without them or when their
    // outline has no fill; else their colour (light grey without one of
    // their own) and their outline element, for its dashes.
    bool GridlineLook(const DML_21_2_Base* axis, uint32_t* color, const XMLTag** line) const;
    // A series' marker fill and outline: the marker's own, else the colour.
    std::pair<uint32_t, uint32_t> MarkerColors(const DML_21_2_ser_Base* series, uint32_t color) const;
    // One entry per series, or per category of a pie.
    std::vector<LegendEntry> LegendEntries(const KelmoChartBase* chart) const;
    // The label of each point whose settings ask for one: its text from the
    // switches that are set, under its format, at its position.
    void DrawDataLabels(
        QuvCanvas& canvas, const KelmoChartBase* chart, const std::vector<Ref<DML_21_2_chart_Base>>& elements);

public:
    // The text of a point's label: the parts whose switches are set (value
    // under the point's format, else the labels', else the cache's;
    // category name; series name; percentage of the total), joined by the
    // separator; empty when none is set or the point's label is deleted.
    static Ref<String> LabelText(const DML_21_2_chart_Base* element, const DML_21_2_ser_Base* series, uint32_t category,
        double value, double total, const String* categoryName);
    // The same with the point's own label already found (or none).
    // share, when given, stands for the value's part of the total (a pie's
    // whole percentages are made to add up to 100).
    static Ref<String> LabelText(const DML_21_2_chart_Base* element, const DML_21_2_ser_Base* series,
        const DML_21_2_dLbl* point, double value, double total, const String* categoryName, double share = NAN);
    // Whole percentages of the values that add up to 100: each rounded down,
    // the rest given to the largest remainders.
    static std::vector<double> WholeShares(const std::vector<double>& values);
    // Whether a label of the size, centred the given share of the radius
    // out along a slice's middle, lies wholly on the slice (a best-fit
    // label that does not stands outside it).
    static bool PieLabelFits(double start, double sweep, double radius, double along, const QuvSize& size);

private:
    // Whether the value axis crosses between categories (bars always do).
    bool m_bBetween = true;
    bool m_bScatter = false;
    // Flat horizontal bars whose value axis stands on the top side: their
    // value labels stand above the plot area.
    bool m_bValuesOnTop = false;
    // The value axis of a column, line or scatter element stands on the
    // right: placed there, or crossing its other axis at that one's maximum.
    bool m_bValuesOnRight = false;
    // The radius of the last pie drawn, for its labels.
    float m_fPieRadius = 0;

public:
    // The marker shape bits of a series at position i: its symbol's, else
    // the automatic one of its position; 1 (nothing) past the shapes.
    static int32_t GetMarkerIndex(const DML_21_2_ser_Base* series, uint32_t i);
    // One marker of the shape bits, d canvas units across, centred at the
    // point, filled with the colour and outlined in the outline colour.
    void drawMarker(QuvCanvas& canvas, float x, float y, uint32_t fill, uint32_t outline, int32_t shape, float d);
    // Sweep angles of the pie's slices, in radians, from the first-slice
    // angle clockwise: the start and sweep of each slice, by category.
    struct Slice {
        uint32_t category = 0;
        double value = 0;
        double start = 0;
        double sweep = 0;
    };
    static std::vector<Slice> PieSlices(const DML_21_2_chart_Base* element, uint32_t categories);

    // ---- Of-pie charts ----
    // The first series' values of an of-pie chart, in walk order up to the
    // first missing value: each point's category, |value| and whether the
    // split sends it to the second plot. The split follows its type: the
    // last n points ("pos", and "auto", which without a position takes the
    // last third), values below the position ("val"), shares below that
    // percent ("percent"), or the points the custom split lists ("cust").
    struct OfPiePoint {
        uint32_t category = 0;
        double value = 0;
        bool second = false;
    };
    static std::vector<OfPiePoint> OfPiePoints(
        const KelmoChartBase* chart, const DML_21_2_chart_Base* element, uint32_t categories);
    // The main pie with the combined slice of the second plot, the
    // connector lines, and the second pie or bar, flat in the rectangle;
    // each category's label anchor kept for the labels.
    void drawOfPieChart(
        QuvCanvas& canvas, const QuvRect& rect, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    // One flat slice of value over total from angle start, about (x, y),
    // clockwise when positive; the end angle. Nothing for a value that is
    // not above 0.
    double drawPie(QuvCanvas& canvas, uint32_t category, double value, double total, double start, double x, double y,
        double radius, const KelmoChartBase* chart, bool positive);
    // The second plot of a bar of pie: its points stacked from the top of
    // the bar, largest first, each as tall as its share of their sum.
    void drawBarChartOfChart(
        QuvCanvas& canvas, const QuvRect& bar, std::vector<OfPiePoint> points, const KelmoChartBase* chart);
    // Where a category's label stands in the last of-pie chart drawn:
    // centred on a slice of the main pie, or beside (starting at) a point
    // of the second plot.
    struct OfPieAnchor {
        QuvPoint at;
        bool beside = false;
    };
    std::vector<std::pair<uint32_t, OfPieAnchor>> m_ofPieDataLabelsCoords;

    // ---- 3-D pies ----
    // A 3-D view: the projection plane's point and its normal towards the
    // eye, the plane's screen origin and screen axes, and the eye.
    struct Camera {
        Vector3 plane, normal, origin, x, y, eye;
    };
    // The camera looking at the target from the view angles (radians);
    // perspective is the view's over 200 (0, or right-angle axes, look from
    // far away). The eye stays outside the unit cube whatever the value.
    static Camera GetModelView(const Vector3& target, float perspective, bool rightAngle, float angleH, float angleV);
    // A point's place on the screen plane, in the camera's units; NaN for a
    // point the eye cannot see projected (in the eye's own plane).
    static Vector2 p3Dto2D(const Vector3& point, const Camera& camera);
    // The view angles of a 3-D pie in radians (x horizontal, y vertical) and
    // its perspective over 200, from the chart's 3-D view: an X rotation left
    // unsaid tilts the pie 15 degrees (at 0 it is seen edge on).
    static Vector3 PieView(const KelmoChartBase* chart);

private:
    // One flat face of a 3-D pie in unit-cube coordinates: a slice's top or
    // bottom (a cap) or a band of its rim or one of its two sides.
    struct Face {
        std::vector<Vector3> corners;
        Vector3 centroid, normal;
        uint32_t color = 0;
        bool cap = false;
    };
    // A 3-D pie: its slices' faces seen through the chart's camera, the
    // whole fitted into the plot area, the farthest painted first and the
    // caps, which nothing stands above, last.
    void DrawPie3D(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    // A unit-cube point on the canvas under the last 3-D pie's camera and fit.
    QuvPoint Pie3DPoint(const Vector3& point) const;
    // Each slice's push out of the centre, as a fraction of the radius: its
    // data point's, else the series', else an exploded pie's quarter.
    std::vector<double> SliceExplosions(
        const KelmoChartBase* chart, const DML_21_2_chart_Base* element, const std::vector<Slice>& slices) const;
    // Set while a 3-D pie is drawn and for its labels.
    bool m_bPie3D = false;
    Camera m_camera;
    // Canvas point = m_fitOrigin + m_fFitScale x camera point.
    float m_fFitScale = 0;
    QuvPoint m_fitOrigin;
    std::vector<double> m_pieExplosions;

    std::vector<ElementScale> m_scales;
    std::vector<Bar> m_bars;
    bool m_bBarsBuilt = false;
    const KelmoChartBase* m_pBuiltFor = nullptr;
    const void* m_pBuiltTree = nullptr;
    uint32_t m_uiBarBuilds = 0;
    float m_fLastGridVerDivisions = -1;
    QuvRect m_titleRect;
    // The title stands where its manual layout puts it across.
    bool m_bTitlePlaced = false;
    QuvRect m_legendRect;
    int32_t m_iLegendPosition = 0;
    bool m_bRotateHorizontalAxisLabels = false;
    // The turn the category axis's text asks for, radians; 0 leaves it to
    // the labels' widths (an eighth of a turn when they do not fit).
    float m_fCategoryTurn = 0;
    // The legend lists its entries across rather than down.
    bool m_bLegendRow = false, m_bLegendManual = false;
    // The height the innermost category labels take under the plot area.
    float m_fInnerLabelsExtent = 0;
    // The faces the chart's texts name; none for the default.
    RefPtr<String> m_psBaseFace, m_psTitleFace, m_psLegendFace, m_psValueFace, m_psCategoryFace;
    RefPtr<String> m_psTitle;
    bool m_bTitleBold = false, m_bLegendBold = false, m_bValueBold = false, m_bCategoryBold = false;
    // Room the layout keeps for the tick labels left of and under the plot
    // area, margins included; the axis titles stand beyond it.
    float m_fAxisLabelsLeft = 0, m_fAxisLabelsBottom = 0, m_fAxisLabelsRight = 0, m_fBasePoints = 10;
    float m_fTitlePoints = 14, m_fLegendPoints = 10, m_fValuePoints = 10, m_fCategoryPoints = 10;

public:
    // ---- 3-D bars ----
    // One face or line of a 3-D bar chart in unit-cube coordinates: x
    // across and y down the plot area, z away from the front.
    struct Polygon3D {
        Vector3 p[4];
        Vector3 normal, centroid;
        uint32_t color = 0;
        // A bar's end: its outline closed and stroked in its colour.
        bool edged = false;
        bool line = false;
        // A line's dashes (a gridline's own), none when solid.
        std::shared_ptr<const std::vector<float>> dashes;
        // A face of a gradient-filled bar: the gradient, shaded by the
        // light, runs from one point to the other; without a range of its
        // own, down the face from its highest to its lowest corner.
        std::shared_ptr<const KelmoChartGradient> gradient = nullptr;
        bool ranged = false;
        Vector3 from, to;
    };
    // A face from four corners (a triangle repeats one); its normal from
    // the first corners, as the painter culls by it.
    static Polygon3D MakeFace(
        const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint32_t color, bool edged = false);
    static Polygon3D MakeLine(const Vector3& a, const Vector3& b, uint32_t color);
    // The view angles of a 3-D bar chart in radians (x horizontal, y
    // vertical) and its perspective over 200. Rotations left unsaid are 20
    // degrees round and 15 down (at 0 the box is seen square on).
    static Vector3 BarView(const KelmoChartBase* chart);
    // Offset and scale per screen axis (x, y, width, height) that bring the
    // projected box into the unit square at one scale, centred.
    static QuvRect Get2DBoundingBox(const Vector3& corner, const Vector3& size, const Camera& camera);
    // The eye moved back along the view normal, where it must be, so that
    // the whole box lies at least a tenth in front of it: a strong
    // perspective looking at the box's corner would put it inside.
    static void KeepEyeOutside(Camera& camera, const Vector3& corner, const Vector3& size);
    // What one bar is: its extent across the category (a0 < a1) and along
    // the value axis (p: its base side on screen, q: the other), its depth,
    // and its shape (0 box, 1 cone, 3 cylinder, 4 pyramid; others none).
    struct BarSolid {
        float a0 = 0, a1 = 0, p = 0, q = 0, z0 = 0, z1 = 0;
        int32_t shape = 0;
        bool horizontal = false;
        // A stacked cone or pyramid: the radius at its base and far end as
        // fractions of the whole (1 to 0 over the stack).
        bool frustum = false;
        float baseRadius = 1, endRadius = 0;
        // Value coordinates strictly between p and q, from p onwards, where
        // a box is cut so that each piece is sorted against its neighbours.
        std::vector<float> cuts;
        uint32_t color = 0;
        // The gradient its faces of the bar's own fill take; its ends and
        // caps keep the colour.
        std::shared_ptr<const KelmoChartGradient> gradient = nullptr;
    };
    static void ConstructBar(std::vector<Polygon3D>& out, const BarSolid& bar);
    // The painting order of the lists, each list on its own after the ones
    // before it: farthest from the eye first, equally far ones in the order
    // they were made; faces turned away from the eye left out when culling.
    static std::vector<std::pair<float, const Polygon3D*>> DepthOrder(
        const std::vector<const std::vector<Polygon3D>*>& lists, const Vector3& eye, bool cull);

    // ---- Surfaces ----
    // A surface's five band colours, the lowest fifth of the value axis
    // first; fixed, whatever the series or the theme say.
    static constexpr uint32_t kSurfaceBands[5] = { 0x568CC6FF, 0xD36663FF, 0xA8C66DFF, 0x8E70ADFF, 0xF49949FF };
    // A surface of more cells than this is not built: a cell adds up to 20
    // faces (50 lines in a wireframe), and a hostile one all of them.
    static constexpr uint64_t kMaxSurfaceCells = 128 * 128;
    // A value's height in the unit cube (down from the axis's top); on an
    // axis of no length, its start for the value there and below, else its
    // end.
    static float SurfaceHeight(float value, float minimum, float length);
    // A surface from heights[series][category] (NaN where there is no
    // value): categories across x, series along z, each cell of four values
    // two triangles, each triangle cut into the bands' slices, filled or as
    // their outlines without the cell's diagonal.
    static void ConstructSurface(
        std::vector<Polygon3D>& out, const std::vector<std::vector<float>>& heights, bool wireframe);
    // The part of one triangle between the heights a (the band's lower edge,
    // the larger y) and b; d0 and d1 are the ends of its cell's diagonal. A
    // triangle level at one height is added whole by the band holding it,
    // the lower band's top edge belonging to the band above.
    static void AddSurfaceBand(std::vector<Polygon3D>& out, const Vector3 (&corners)[3], uint32_t band, bool wireframe,
        const Vector3& d0, const Vector3& d1);

private:
    // A unit-cube point on the canvas under the 3-D bars' camera and fit.
    QuvPoint GetProjectedPoint(const Vector3& point) const;
    // A point of the plot area (canvas units) seen at depth z through the
    // 3-D bars' camera; itself without one.
    QuvPoint ThroughCamera(double x, double y, float z) const;
    // The bar faces, kept with the bars, and this drawing's walls'
    // gridlines, axis lines and ticks: the farthest painted first, faces
    // turned away left out, each shaded by one light.
    void DrawBars3D(QuvCanvas& canvas);
    void AddBar3D(const DML_21_2_chart_Base* element, uint32_t index, const Bar& bar, const Vector2& along,
        const Vector2& across, float start, float end, float total, const std::vector<float>& values);
    bool m_bBars3D = false, m_bBuilt3D = false;
    // A surface chart, seen through the same camera in its box of depth 1;
    // its faces are lit but none is culled. A flat one is seen from above.
    bool m_bSurface = false, m_bFlatSurface = false;
    void BuildSurface(const KelmoChartBase* chart, const DML_21_2_chart_Base* element);
    Camera m_barCamera;
    QuvRect m_box;
    float m_fDepth = 0.2f;
    std::vector<Polygon3D> m_polygons;
};

} // namespace kelmo
