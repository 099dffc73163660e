#pragma once

// The further-colours screen: the 80-cell grid under a hue slider. It tells
// its exit target (not retained) each time it leaves the screen; the target
// reads color() then.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISlider.h"

namespace kelmo {

class ColorChooserViewController : public BaseViewController {
public:
    using Action = void (*)(Object* target, ColorChooserViewController& sender);
    static constexpr double kSliderMaximum = 320;
    static constexpr double kPortraitGridHeight = 320;
    static constexpr double kLandscapeGridHeight = 180;
    static constexpr double kPopoverHeight = 380;

    static Ref<ColorChooserViewController> object() { return adoptRef(new ColorChooserViewController()); }

    void setColor(uint32_t color);
    // The grid's selected colour once the view exists, else the colour set.
    uint32_t color() const;
    Action exitPageAction() const { return m_exitPageAction; }
    void setExitPageAction(Action action) { m_exitPageAction = action; }
    Object* exitPageTarget() const { return m_exitPageTarget; }
    void setExitPageTarget(Object* target) { m_exitPageTarget = target; }

    GraphicsSize contentSizeForViewInPopoverView();
    void redraw();
    void alphaChanged();
    void colorSelectionChanged() { }
    void colorSelectionChangedInAlphaView() { }
    // Landscape lays the grid out 180 high; set before the view loads.
    void setLandscape(bool landscape) { m_landscape = landscape; }

    ColorPickerView* colorChooserView() const { return m_colorChooserView.get(); }
    UISlider* alphaSlider() const { return m_alphaSlider.get(); }

    void loadView() override;
    void viewWillDisappear(bool animated) override;

protected:
    ColorChooserViewController() = default;

private:
    uint32_t m_color = 0x000000FF;
    Action m_exitPageAction = nullptr;
    Object* m_exitPageTarget = nullptr;
    RefPtr<ColorPickerView> m_colorChooserView;
    RefPtr<UISlider> m_alphaSlider;
    bool m_landscape = false;
};

} // namespace kelmo
