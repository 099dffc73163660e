#pragma once

// A chart on a page, slide or sheet: a shape frame that hands its chart to
// the engine's chart renderer at the frame's inner rectangle every time it
// is drawn. Binding, selection, handles and touches are the shape frame's.

#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/UILogic/UIChartHelper.h"

#include <memory>

namespace kelmo {

class ChartFrameView final : public ShapeFrameView {
public:
    static RefPtr<ChartFrameView> initWithFrame(GraphicsRect frame);

    // A chart frame never gets a text view.
    bool SupportsEmbeddedText() const override { return false; }
    // The shape frame's text scale, then the renderer's units per logical
    // unit (its fonts, lines and markers follow it).
    void SetPixelsPerLogicalUnit(double pixels) override;
    // The chart first, then the shape frame's passes over it.
    void drawRect(const GraphicsRect& dirty) override;

    UIChartHelper& chartHelper() { return *m_chartHelper; }

    // The zoom the renderer is given with the inner rectangle.
    double ChartZoom(KelmoChartBase& chart, const GraphicsRect& inner) const;

private:
    explicit ChartFrameView(GraphicsRect frame);
    // Paints the chart area's picture fill into inner; true when it did.
    bool paintAreaPicture(KelmoChartBase& chart, const GraphicsRect& inner);
    std::unique_ptr<UIChartHelper> m_chartHelper;
};

} // namespace kelmo
