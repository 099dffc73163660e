/*
 * Holds an on/off state and derives the thumb's place from it, from a drag in progress or from a
 * timed move. thumbPosition is the single source for drawing: a drag place of 0 or more wins, then
 * a running animation, then the resting end. Negative values of the drag place and the animation
 * start mean that neither is active. Touches change the state only at the end of tracking, which
 * is also where value changed is sent.
 */
#include "Platform/UI/UISwitch.h"

#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kSwitchAnimationSeconds = 0.25;
constexpr double kThumbInset = 2;
// A touch that moves less than this is a tap.
constexpr double kSwitchDragDistance = 4;

} // namespace

UISwitch::UISwitch(GraphicsPoint origin) : UIControl({ origin.x, origin.y, kWidth, kHeight }) { }

Ref<UISwitch> UISwitch::Create(GraphicsPoint origin)
{
    return adoptRef(new UISwitch(origin));
}

void UISwitch::setBounds(GraphicsRect bounds)
{
    // The switch keeps its size.
    UIControl::setBounds({ bounds.x, bounds.y, kWidth, kHeight });
}

void UISwitch::setOn(bool on, bool animated)
{
    if (on == m_on)
        return;
    // Read before m_on changes, since thumbPosition depends on it. A switch turned back halfway
    // through a move thus starts from where the thumb is seen, not from an end.
    m_animationFrom = thumbPosition();
    m_on = on;
    m_animationStart = -1;
    if (animated) {
        m_animationStart = UIApplication::now();
        // Each timer's closure holds a reference, so the switch lives at least until the timers
        // have let go of it.
        Ref<UISwitch> self(*this);
        // Frames of the move, then the end.
        for (int i = 1; i <= 5; ++i) {
            // Redraws come at 0.05, 0.10, 0.15, 0.20 and 0.25 seconds. They carry no position;
            // thumbPosition works it out from the clock.
            UIApplication::runLoop().ScheduleTimer(
                kSwitchAnimationSeconds * i / 5, false, [self](Timer&) { self->setNeedsDisplay(); });
        }
    }
    setNeedsDisplay();
}

void UISwitch::setOnTintColor(const GraphicsColor& color)
{
    m_onTint = color;
    setNeedsDisplay();
}

void UISwitch::setThumbTintColor(const GraphicsColor& color)
{
    m_thumbTint = color;
    setNeedsDisplay();
}

double UISwitch::thumbPosition() const
{
    if (m_dragPosition >= 0)
        return m_dragPosition;
    const double target = m_on ? 1 : 0;
    if (m_animationStart >= 0) {
        const double t = (UIApplication::now() - m_animationStart) / kSwitchAnimationSeconds;
        // The clamp keeps the thumb at its starting place should the clock read earlier than the
        // start.
        if (t < 1)
            return m_animationFrom + (target - m_animationFrom) * std::clamp(t, 0.0, 1.0);
    }
    return target;
}

bool UISwitch::beginTrackingWithTouch(UITouch& touch, UIEvent*)
{
    m_dragStartX = touch.locationInView(this).x;
    m_dragged = false;
    m_dragPosition = -1;
    return true;
}

bool UISwitch::continueTrackingWithTouch(UITouch& touch, UIEvent*)
{
    const double x = touch.locationInView(this).x;
    // Once the touch has passed the distance it stays a drag, even if it comes back to where it
    // began.
    if (!m_dragged && std::fabs(x - m_dragStartX) < kSwitchDragDistance)
        return true;
    m_dragged = true;
    const double travel = kWidth - kHeight;
    const double start = m_on ? 1 : 0;
    // The travel is 51 - 31 = 20 points. From on, a move of 12 to the left gives 1 - 12 / 20 =
    // 0.4, which lifts as off.
    m_dragPosition = std::clamp(start + (x - m_dragStartX) / travel, 0.0, 1.0);
    setNeedsDisplay();
    return true;
}

void UISwitch::endTrackingWithTouch(UITouch* touch, UIEvent* event)
{
    const bool was = m_on;
    bool on = m_on;
    // Exactly half counts as off. Without a drag, a missing touch or one lifted outside leaves the
    // state alone.
    if (m_dragged)
        on = m_dragPosition > 0.5;
    else if (touch && isPointInsideForTracking(touch->locationInView(this)))
        on = !m_on;
    m_dragPosition = -1;
    m_dragged = false;
    m_on = on;
    // Any timed move ends here, so the thumb goes to its final place at once.
    m_animationStart = -1;
    setNeedsDisplay();
    if (on != was)
        sendActionsForControlEvents(kUIControlEventValueChanged, event);
}

// m_on was never touched during the drag, so dropping the drag place is enough to bring the thumb
// back.
void UISwitch::cancelTrackingWithEvent(UIEvent*)
{
    m_dragPosition = -1;
    m_dragged = false;
    setNeedsDisplay();
}

void UISwitch::drawControl(GraphicsContext& context, const GraphicsRect& b)
{
    const double position = thumbPosition();
    const GraphicsRect track { b.x, b.y, kWidth, kHeight };
    // The track blends from the light outline (off) to the on tint.
    UIControlDrawing::FillRoundedRect(context, track, kHeight / 2, UIControlColors::kLightGrey);
    if (position > 0) {
        GraphicsColor tint = m_onTint;
        // The tint's own alpha is scaled, so a translucent tint stays translucent when fully on.
        tint.alpha *= position;
        UIControlDrawing::FillRoundedRect(context, track, kHeight / 2, tint);
    }
    const double side = kHeight - 2 * kThumbInset;
    // The thumb is 27 wide and its left edge runs from 2 to 22, so its right edge stops at 49,
    // leaving the same inset of 2 on both sides.
    const double x = b.x + kThumbInset + (kWidth - kHeight) * position;
    const GraphicsRect thumb { x, b.y + kThumbInset, side, side };
    context.SetFillColor({ 0, 0, 0, 0.15 });
    context.FillEllipse({ thumb.x - 0.5, thumb.y - 0.5, thumb.width + 1, thumb.height + 1 });
    context.SetFillColor(m_thumbTint);
    context.FillEllipse(thumb);
}

} // namespace kelmo
