#pragma once

// A switch: on or off, 51 x 31 points whatever frame it is given.
//
// Rules, as the platform has them:
// - A tap (touch up inside without a drag of the thumb) toggles it.
// - Dragging the thumb follows the touch; lifted, the switch is on when
//   the thumb's centre is past the half of its travel, else off.
// - Value changed is sent when a touch changes the value, never when it
//   ends where it began, and never for setOn.
// - setOn(animated) moves the thumb over 0.25 s on the run loop's clock.
//
// What the app uses: on, setOn(animated), onTintColor, value changed.

#include "Platform/UI/UIControl.h"

namespace kelmo {

class UISwitch final : public UIControl {
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;

    static Ref<UISwitch> Create(GraphicsPoint origin = {});

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    const GraphicsColor& onTintColor() const { return m_onTint; }
    void setOnTintColor(const GraphicsColor& color);
    const GraphicsColor& thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const GraphicsColor& color);

    // The thumb's place along its travel now, 0 (off) to 1 (on).
    double thumbPosition() const;
    GraphicsSize sizeThatFits(GraphicsSize) override { return { kWidth, kHeight }; }
    void setBounds(GraphicsRect bounds) override;

protected:
    bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void cancelTrackingWithEvent(UIEvent* event) override;
    void drawControl(GraphicsContext& context, const GraphicsRect& bounds) override;

private:
    explicit UISwitch(GraphicsPoint origin);
    bool m_on = false;
    // While a drag moves the thumb: its place (0 to 1); negative: none.
    double m_dragPosition = -1;
    double m_dragStartX = 0;
    bool m_dragged = false;
    // An animated change: from where, and when it began.
    double m_animationFrom = 0;
    double m_animationStart = -1;
    GraphicsColor m_onTint { 0.3, 0.85, 0.39, 1 };
    GraphicsColor m_thumbTint = UIControlColors::kWhite;
};

} // namespace kelmo
