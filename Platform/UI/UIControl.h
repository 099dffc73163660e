#pragma once

// A control: a view that tracks touches and reports by target/action.
//
// Rules, as the platform has them:
// - States (bits): normal 0, highlighted 1, disabled 2, selected 4; a
//   control is highlighted while a touch it tracks is inside.
// - A touch is inside while it is less than 70 points out of the bounds
//   (kTouchSlop); exactly 70 out is outside.
// - Events (bits): touch down 1, down repeat 2, drag inside 4, drag
//   outside 8, drag enter 16, drag exit 32, up inside 64, up outside 128,
//   cancel 256, value changed 4096, editing began, changed, ended and
//   ended on exit 1 << 16 ... 19. Touch-up-inside is sent only when the
//   touch lifts inside, whatever it did on the way (out and back again
//   counts).
// - Actions are called in the order they were added; one added twice is
//   called twice; one removed while actions run is not called afterwards;
//   a control freed by its own action is kept alive until its actions
//   return.
// - A disabled control sends nothing, tracks nothing and draws at alpha
//   0.35.
//
// Subclasses draw in drawControl (the base applies the disabled alpha)
// and track touches through begin/continue/end/cancelTracking.
//
// What the app uses: enabled, selected, highlighted, state;
// addTarget/removeTarget for touch down, touch up inside, value changed
// and the editing events; sendActionsForControlEvents.

#include "Platform/UI/UIView.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelmo {

enum UIControlState : unsigned {
    kUIControlStateNormal = 0,
    kUIControlStateHighlighted = 1 << 0,
    kUIControlStateDisabled = 1 << 1,
    kUIControlStateSelected = 1 << 2,
};

enum UIControlEvents : unsigned {
    kUIControlEventTouchDown = 1 << 0,
    kUIControlEventTouchDownRepeat = 1 << 1,
    kUIControlEventTouchDragInside = 1 << 2,
    kUIControlEventTouchDragOutside = 1 << 3,
    kUIControlEventTouchDragEnter = 1 << 4,
    kUIControlEventTouchDragExit = 1 << 5,
    kUIControlEventTouchUpInside = 1 << 6,
    kUIControlEventTouchUpOutside = 1 << 7,
    kUIControlEventTouchCancel = 1 << 8,
    kUIControlEventValueChanged = 1 << 12,
    kUIControlEventEditingDidBegin = 1 << 16,
    kUIControlEventEditingChanged = 1 << 17,
    kUIControlEventEditingDidEnd = 1 << 18,
    kUIControlEventEditingDidEndOnExit = 1 << 19,
    kUIControlEventAllTouchEvents = 0x00000FFF,
    kUIControlEventAllEditingEvents = 0x000F0000,
    kUIControlEventAllEvents = 0xFFFFFFFF,
};

class UIControl : public UIView {
public:
    static constexpr double kTouchSlop = 70;
    static constexpr double kDisabledAlpha = 0.35;

    // The sender and the event that caused the action (null when sent by
    // a call, not a touch).
    using Action = std::function<void(UIControl& sender, UIEvent* event)>;

    static Ref<UIControl> Create(GraphicsRect frame = {}) { return adoptRef(new UIControl(frame)); }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // The action for the events; target names who added it, for
    // removeTarget (null: nobody in particular).
    void addTarget(const void* target, Action action, unsigned events);
    void addTarget(Action action, unsigned events) { addTarget(nullptr, std::move(action), events); }
    // Removes the target's actions for the events (a null target: every
    // action for them); an action left with no events goes.
    void removeTarget(const void* target, unsigned events = kUIControlEventAllEvents);
    // The events some action is registered for.
    unsigned allControlEvents() const;
    void sendActionsForControlEvents(unsigned events, UIEvent* event = nullptr);

    // Whether a point (in the control's coordinates) counts as inside.
    bool isPointInsideForTracking(GraphicsPoint point) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    void drawRect(const GraphicsRect& dirty) final;

protected:
    explicit UIControl(GraphicsRect frame);
    // Tracking hooks: false from begin or continue stops tracking (the
    // touch then sends only its up or cancel event).
    virtual bool beginTrackingWithTouch(UITouch& touch, UIEvent* event);
    virtual bool continueTrackingWithTouch(UITouch& touch, UIEvent* event);
    virtual void endTrackingWithTouch(UITouch* touch, UIEvent* event);
    virtual void cancelTrackingWithEvent(UIEvent* event);
    // Draws the control's content into context in its own coordinates.
    virtual void drawControl(GraphicsContext& context, const GraphicsRect& bounds);

private:
    struct Target {
        const void* target;
        Action action;
        unsigned events;
    };
    std::vector<std::shared_ptr<Target>> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    bool m_trackingStopped = false;
    UITouch* m_touch = nullptr;
};

// Colours shared by the controls: the platform's tint, and greys.
namespace UIControlColors {
constexpr GraphicsColor kTint { 0, 122 / 255.0, 1, 1 };
constexpr GraphicsColor kTrack { 0.71, 0.71, 0.71, 1 };
constexpr GraphicsColor kLightGrey { 0.9, 0.9, 0.9, 1 };
constexpr GraphicsColor kPlaceholder { 0.7, 0.7, 0.73, 1 };
constexpr GraphicsColor kWhite { 1, 1, 1, 1 };
constexpr GraphicsColor kBlack { 0, 0, 0, 1 };
} // namespace UIControlColors

// Shapes the controls draw with.
namespace UIControlDrawing {
void FillRoundedRect(GraphicsContext& context, const GraphicsRect& rect, double radius, const GraphicsColor& color);
// The outline's centre line is inset by half the width, so it stays inside.
void StrokeRoundedRect(
    GraphicsContext& context, const GraphicsRect& rect, double radius, double width, const GraphicsColor& color);
} // namespace UIControlDrawing

} // namespace kelmo
