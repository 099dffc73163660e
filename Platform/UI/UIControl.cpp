/*
 * Turns a stream of touches into highlighting, tracking hooks and registered actions. touchesBegan
 * picks one touch and holds it in m_touch; the other touch handlers return early unless that touch
 * is in the set they are given. Lifting or cancelling clears m_touch before any hook or action
 * runs. Hooks and actions may disable the control or drop the last outside reference to it, so the
 * touch handlers hold a Ref while they run. Drawing enters at drawRect, which prepares the context
 * and hands over to drawControl.
 */
#include "Platform/UI/UIControl.h"

#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>

namespace kelmo {

UIControl::UIControl(GraphicsRect frame) : UIView(frame)
{
    setOpaque(false);
}

void UIControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Disabling in mid-touch forgets the touch, so its later moves and its lift fail the m_touch
    // tests and send nothing, not even a cancel event. The fields are written directly, which
    // leaves one redraw request for the whole change.
    if (!enabled) {
        m_highlighted = false;
        m_tracking = false;
        m_touch = nullptr;
    }
    setNeedsDisplay();
}

void UIControl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

void UIControl::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

unsigned UIControl::state() const
{
    // The bits combine: a control both disabled and selected gives 2 | 4 = 6. Normal is only the
    // absence of the others.
    return (m_highlighted ? kUIControlStateHighlighted : 0u) | (m_enabled ? 0u : kUIControlStateDisabled)
        | (m_selected ? kUIControlStateSelected : 0u);
}

void UIControl::addTarget(const void* target, Action action, unsigned events)
{
    if (!action || events == 0)
        return;
    // Records are shared so that a send in progress, which walks its own copy of the list, still
    // sees events cleared by removeTarget.
    m_targets.push_back(std::make_shared<Target>(Target { target, std::move(action), events }));
}

void UIControl::removeTarget(const void* target, unsigned events)
{
    // Bits are cleared on the shared record before anything is erased. An action registered for 1
    // | 64 = 65 and removed for 64 keeps 1 and stays in the list; removed for both, it reaches 0
    // and goes.
    for (const std::shared_ptr<Target>& each : m_targets) {
        if (!target || each->target == target)
            each->events &= ~events;
    }
    std::erase_if(m_targets, [](const std::shared_ptr<Target>& each) { return each->events == 0; });
}

unsigned UIControl::allControlEvents() const
{
    unsigned events = 0;
    for (const std::shared_ptr<Target>& each : m_targets)
        events |= each->events;
    return events;
}

void UIControl::sendActionsForControlEvents(unsigned events, UIEvent* event)
{
    Ref<UIControl> keep(*this);
    // A copy: actions may add or remove actions; a removed one has its
    // events cleared and is skipped.
    const std::vector<std::shared_ptr<Target>> targets = m_targets;
    for (const std::shared_ptr<Target>& each : targets) {
        // A record runs once however many bits match: a second tap sends 1 | 2 = 3, and an action
        // registered for both is called one time. Records added by an action are not in the copy
        // and wait for the next send.
        if (each->events & events) {
            Action action = each->action;
            action(*this, event);
        }
    }
}

bool UIControl::isPointInsideForTracking(GraphicsPoint point) const
{
    // With bounds from 0 to 100, x = -69 and x = 169 count as inside, while -70 and 170 do not,
    // because the comparisons are strict.
    const GraphicsRect b = bounds().Standardized();
    return point.x > b.MinX() - kTouchSlop && point.x < b.MaxX() + kTouchSlop && point.y > b.MinY() - kTouchSlop
        && point.y < b.MaxY() + kTouchSlop;
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    // While one touch is held, further fingers are ignored until it lifts, is cancelled or the
    // control is disabled.
    if (!m_enabled || m_touch || touches.empty())
        return;
    Ref<UIControl> keep(*this);
    UITouch& touch = *touches.front();
    m_touch = &touch;
    m_touchInside = true;
    m_tracking = true;
    m_trackingStopped = false;
    setHighlighted(true);
    sendActionsForControlEvents(
        kUIControlEventTouchDown | (touch.tapCount() > 1 ? kUIControlEventTouchDownRepeat : 0u), event);
    // The touch-down actions have already run and may have disabled the control, which clears
    // m_touch; the hook must not start tracking then.
    if (m_touch == &touch && m_enabled && !beginTrackingWithTouch(touch, event)) {
        m_tracking = false;
        m_trackingStopped = true;
    }
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (!m_enabled || !m_touch || std::find(touches.begin(), touches.end(), m_touch) == touches.end())
        return;
    Ref<UIControl> keep(*this);
    UITouch& touch = *m_touch;
    const bool inside = isPointInsideForTracking(touch.locationInView(this));
    const bool was = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    // Crossing the edge adds a bit to the same send: moving out gives 8 | 32 = 40, so an action
    // registered for both drag outside and drag exit runs once for that move.
    unsigned events = inside ? kUIControlEventTouchDragInside : kUIControlEventTouchDragOutside;
    if (inside != was)
        events |= inside ? kUIControlEventTouchDragEnter : kUIControlEventTouchDragExit;
    sendActionsForControlEvents(events, event);
    // An action may have ended the touch, so it is compared again before the hook gets it.
    if (m_tracking && m_touch == &touch && !continueTrackingWithTouch(touch, event)) {
        m_tracking = false;
        m_trackingStopped = true;
    }
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (!m_touch || std::find(touches.begin(), touches.end(), m_touch) == touches.end())
        return;
    Ref<UIControl> keep(*this);
    UITouch* touch = m_touch;
    const bool inside = isPointInsideForTracking(touch->locationInView(this));
    // State is cleared before the hook and the actions, so code they call finds no touch held; the
    // local copies carry what the rest of this method needs.
    m_touch = nullptr;
    m_touchInside = inside;
    const bool tracking = m_tracking;
    m_tracking = false;
    setHighlighted(false);
    if (!m_enabled)
        return;
    if (tracking)
        endTrackingWithTouch(touch, event);
    // Asked again because endTrackingWithTouch may have disabled the control.
    if (m_enabled)
        sendActionsForControlEvents(inside ? kUIControlEventTouchUpInside : kUIControlEventTouchUpOutside, event);
}

void UIControl::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    if (!m_touch || std::find(touches.begin(), touches.end(), m_touch) == touches.end())
        return;
    Ref<UIControl> keep(*this);
    m_touch = nullptr;
    const bool tracking = m_tracking;
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    if (!m_enabled)
        return;
    // The hook runs only if tracking was still on; the cancel event does not depend on that.
    if (tracking)
        cancelTrackingWithEvent(event);
    sendActionsForControlEvents(kUIControlEventTouchCancel, event);
}

bool UIControl::beginTrackingWithTouch(UITouch&, UIEvent*)
{
    return true;
}

bool UIControl::continueTrackingWithTouch(UITouch&, UIEvent*)
{
    return true;
}

void UIControl::endTrackingWithTouch(UITouch*, UIEvent*) { }

void UIControl::cancelTrackingWithEvent(UIEvent*) { }

void UIControl::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // The saved state keeps the disabled alpha from reaching whatever is drawn next in the same
    // context.
    context->SaveState();
    if (!m_enabled)
        context->SetAlpha(kDisabledAlpha);
    drawControl(*context, bounds().Standardized());
    context->RestoreState();
}

void UIControl::drawControl(GraphicsContext&, const GraphicsRect&) { }

namespace UIControlDrawing {

void FillRoundedRect(GraphicsContext& context, const GraphicsRect& rect, double radius, const GraphicsColor& color)
{
    if (rect.IsEmpty())
        return;
    // Half the shorter side is the largest radius that fits: a 40 by 20 rectangle asked for 15
    // gets 10, which makes its short ends half circles.
    const double r = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRoundedRect(rect, r, r);
    context.SetFillColor(color);
    context.BeginPath();
    context.AddPath(path);
    context.FillPath();
}

void StrokeRoundedRect(
    GraphicsContext& context, const GraphicsRect& rect, double radius, double width, const GraphicsColor& color)
{
    // A stroke covers half its width on each side of the path. For a 100 by 40 rectangle at the
    // origin and width 2, the path is 98 by 38 at (1, 1), and a radius of 8 becomes 7 so the outer
    // corner keeps 8.
    const GraphicsRect inner { rect.x + width / 2, rect.y + width / 2, rect.width - width, rect.height - width };
    // A line wider than the rectangle makes a side negative; returning here also keeps the upper
    // bound of the clamp below from falling under 0.
    if (inner.IsEmpty() || inner.width < 0 || inner.height < 0)
        return;
    const double r = std::clamp(radius - width / 2, 0.0, std::min(inner.width, inner.height) / 2);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRoundedRect(inner, r, r);
    context.SetStrokeColor(color);
    context.SetLineWidth(width);
    context.BeginPath();
    context.AddPath(path);
    context.StrokePath();
}

} // namespace UIControlDrawing

} // namespace kelmo
