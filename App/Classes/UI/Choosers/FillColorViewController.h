#pragma once

// A screen for a caller that only wants a colour (a cell's fill, a
// paragraph's shading, a border): its view is a fill chooser editing the
// fill of a private rectangle, made on first need and kept for the
// screen's life, so the last colour set stays with it.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"

namespace kelmo {

class DorvelRectangle;

class FillColorViewController final : public BaseViewController {
public:
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr double kPopoverHeight = 480;

    static Ref<FillColorViewController> Create();
    ~FillColorViewController() override;

    void loadView() override;
    PageableFillChooserView* chooserView();
    // The private rectangle's fill (made first when there is none).
    KelmoFillStyle* GetFillStyle();
    void SetFillStyle(KelmoFillStyle* fillStyle);
    // The fill given to the chooser and set to the colour (0xRRGGBBAA,
    // opacity from the low byte).
    void SetColor(uint32_t color);
    void SetPageableFillChooserViewDelegate(PageableFillChooserViewDelegate* delegate);

private:
    FillColorViewController();
    RefPtr<DorvelRectangle> _dummyShape;
};

} // namespace kelmo
