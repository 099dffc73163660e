#pragma once

// The style panel of a selected chart: one "Arrange" page, whose stacking
// and wrap changes go to the delegate with the chart's frame.

#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"

namespace kelmo {

class ChartFrameView;

class DorvelChartStyleViewController final : public DorvelStylePanelBase {
public:
    static Ref<DorvelChartStyleViewController> initWithDorvelChartFrameView(BaseOfficeDocumentFrameView& frame);
    void loadView() override;
    // Wrap and inline options on the Arrange page.
    void SetShowWrapOption(bool show);

private:
    DorvelChartStyleViewController() = default;
};

} // namespace kelmo
