#pragma once

// The app's chart step: a chart object drawn at its frame size, scale 1,
// through the app's canvas into an image or onto PDF pages.

#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

class UIChart {
public:
    // An image context of width x height points at dpi / 72 pixels a point,
    // white under the chart; none for a size the context cannot hold.
    static RefPtr<GraphicsContext> CGImageFromChart(KelmoChartBase* chart, double width, double height, double dpi);
    // One page of width x height points holding the chart; false when the
    // page could not be begun.
    static bool DrawChartOnPDFPage(GraphicsContext& pdf, KelmoChartBase* chart, double width, double height);
    // The chart laid out to fill rect, drawn into a context whose y runs
    // down (a page already turned so); false for a size it cannot draw.
    static bool DrawChartInRect(GraphicsContext& context, KelmoChartBase* chart, GraphicsRect rect);
};

} // namespace kelmo
