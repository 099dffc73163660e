#pragma once

// kelmo dump FILE shapes: the drawing objects read from a presentation's
// slides (presentation order, then layouts and masters) or a workbook's
// worksheet drawings, each part under a "# part NAME" line (the format's
// printer reads them, Printers/FormatPrinter.h).

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <functional>
#include <string>

namespace kelmo {

class KelmoFillStyle;
class KelmoChartBase;
}

namespace kelmo::tool {

// One line per object, two spaces per group level: kind (shape, line,
// picture, group), preset name, box as offset and extent in EMU (rounded),
// rotation in degrees, flips, hidden flag, fill and outline. A group adds
// its child offset and extent; a placeholder its number ("ph=") and its
// parent's ("phParent="). Under a shape with text, one "para" line per
// paragraph (alignment, level, list type, start, bullet) and one "run" line
// per run (quoted text with \v for a line break, then bold, italic,
// underline, size, colour and font where the run's style sets them). A
// table lists its cells, a chart its plot and series, a diagram its shapes
// one level down.
std::string DumpShapes(const KelmoObjectGroup& container);
// A page's background as its shapes view shows it: "background fill=...",
// a gradient with its style, angle and stop colours; empty without one.
std::string BackgroundLine(const KelmoFillStyle* fill);
// One object (and its members, text, chart or table) as DumpShapes shows
// it, indented by depth levels.
std::string DumpShapeObject(KelmoObjectBase& object, int depth);

// kelmo dump FILE charts: every chart object of the object (a group's
// members in order), numbered on from number: "chart N PART host=HOST
// frame=W×H" (points), then the chart part's element lines.
void DumpChartsOf(KelmoObjectBase& object, const std::string& host, uint32_t& number, std::string& out);

// While one is set (by ChartVisitScope), DumpChartsOf hands it every chart
// with its number and frame in points, while the document still holds it.
using ChartVisitor = std::function<void(KelmoChartBase& chart, uint32_t number, double width, double height)>;
class ChartVisitScope {
public:
    explicit ChartVisitScope(const ChartVisitor& visitor);
    ~ChartVisitScope();
    ChartVisitScope(const ChartVisitScope&) = delete;
    ChartVisitScope& operator=(const ChartVisitScope&) = delete;

private:
    const ChartVisitor* m_previous;
};

} // namespace kelmo::tool
