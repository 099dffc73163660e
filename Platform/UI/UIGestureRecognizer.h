#pragma once

// Gesture recognisers on one state machine: possible, then began, changed
// and ended for continuous gestures (pan, pinch, rotation, long press) or
// straight to ended (recognised) for discrete ones (tap, swipe); failed or
// cancelled otherwise. Each state change past possible sends the action.
// A recogniser sees the touches of its view and the view's subviews before
// the views; when it begins or recognises and cancelsTouchesInView is set,
// the views get touchesCancelled for those touches and no more of them.
//
// Recognisers that share a touch recognise together unless a delegate of
// either is set: then they recognise together only when one delegate
// allows it. Otherwise the first to begin or recognise fails the other
// (still possible), and one cannot begin while the other is under way.
//
// What the app uses: tap, pan, pinch, long press, swipe; the scroll
// view's own pan and pinch.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIResponder.h"

#include <functional>
#include <vector>

namespace kelmo {

class UIView;
class UIGestureRecognizer;

// What a recogniser asks its delegate (which it does not own).
class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    // Asked before leaving possible for began or ended; false fails it.
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& /*recognizer*/) { return true; }
    // Whether the recogniser may recognise while other does.
    virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        UIGestureRecognizer& /*recognizer*/, UIGestureRecognizer& /*other*/)
    {
        return false;
    }
};

enum class UIGestureRecognizerState {
    kPossible = 0,
    kBegan = 1,
    kChanged = 2,
    kEnded = 3, // also "recognised" for discrete gestures
    kCancelled = 4,
    kFailed = 5,
};

class UIGestureRecognizer : public Object {
public:
    using Action = std::function<void(UIGestureRecognizer&)>;
    ~UIGestureRecognizer() override;

    UIGestureRecognizerState state() const { return m_state; }
    UIView* view() const { return m_view; }
    void setAction(Action action) { m_action = std::move(action); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouches; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouches = cancels; }
    // Asked before leaving possible for began or ended; false fails it.
    void setShouldBegin(std::function<bool(UIGestureRecognizer&)> shouldBegin)
    {
        m_shouldBegin = std::move(shouldBegin);
    }

    UIGestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIGestureRecognizerDelegate* delegate) { m_delegate = delegate; }
    // Whether this and other may recognise at the same time (see above).
    bool canRecognizeSimultaneouslyWith(UIGestureRecognizer& other);

    // The centroid of the touches it tracks, in the view's coordinates.
    GraphicsPoint locationInView(const UIView* view) const;
    size_t numberOfTouches() const { return m_touches.size(); }

    // Fed by the window.
    void handleTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent* event);

protected:
    UIGestureRecognizer() = default;
    virtual void touchesBegan(const UITouchSet& /*touches*/) { }
    virtual void touchesMoved(const UITouchSet& /*touches*/) { }
    virtual void touchesEnded(const UITouchSet& /*touches*/) { }
    virtual void touchesCancelled(const UITouchSet& /*touches*/);
    virtual void reset() { }
    void setState(UIGestureRecognizerState state);
    const std::vector<Ref<UITouch>>& touches() const { return m_touches; }
    bool isActive() const
    {
        return m_state == UIGestureRecognizerState::kBegan || m_state == UIGestureRecognizerState::kChanged;
    }

private:
    friend class UIView;
    friend class UIWindow;
    void setView(UIView* view) { m_view = view; }
    void finishIfDone();
    // Fails this recogniser when another under way excludes it; fails the
    // still-possible ones it excludes otherwise.
    bool winsOverOthers();

    UIGestureRecognizerDelegate* m_delegate = nullptr;
    UIGestureRecognizerState m_state = UIGestureRecognizerState::kPossible;
    UIView* m_view = nullptr;
    Action m_action;
    std::function<bool(UIGestureRecognizer&)> m_shouldBegin;
    bool m_enabled = true;
    bool m_cancelsTouches = true;
    std::vector<Ref<UITouch>> m_touches;
};

// Recognised when the taps required are made with the touches required,
// each tap lifting within 10 points of where it went down.
class UITapGestureRecognizer final : public UIGestureRecognizer {
public:
    static Ref<UITapGestureRecognizer> Create(Action action = nullptr);
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void reset() override;

private:
    UITapGestureRecognizer() = default;
    size_t m_maxTouches = 0;
};

// Begins once a touch has moved 10 points; the translation is in the
// view's superview's coordinates (the view's own when it has none).
class UIPanGestureRecognizer final : public UIGestureRecognizer {
public:
    static Ref<UIPanGestureRecognizer> Create(Action action = nullptr);
    GraphicsPoint translationInView(const UIView* view) const;
    void setTranslation(GraphicsPoint translation, const UIView* view);
    // Points a second over the last move.
    GraphicsPoint velocityInView(const UIView* view) const;
    size_t minimumNumberOfTouches = 1;
    size_t maximumNumberOfTouches = 10;

protected:
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void reset() override;

private:
    UIPanGestureRecognizer() = default;
    GraphicsPoint m_start, m_last, m_offset;
    GraphicsPoint m_velocity;
    double m_lastTime = 0;
};

// Two touches: the scale is their distance over the distance when the
// second went down; the rotation the turn of the line between them
// (radians, clockwise positive as y grows down).
class UIPinchGestureRecognizer final : public UIGestureRecognizer {
public:
    static Ref<UIPinchGestureRecognizer> Create(Action action = nullptr);
    double scale = 1;
    double rotation = 0;

protected:
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void reset() override;

private:
    UIPinchGestureRecognizer() = default;
    double m_startDistance = 0, m_startAngle = 0;
};

// Begins when a touch has stayed within 10 points for the minimum press
// duration (0.5 s by default).
class UILongPressGestureRecognizer final : public UIGestureRecognizer {
public:
    static Ref<UILongPressGestureRecognizer> Create(Action action = nullptr);
    double minimumPressDuration = 0.5;

protected:
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;
    void reset() override;

private:
    UILongPressGestureRecognizer() = default;
    RefPtr<Timer> m_timer;
    GraphicsPoint m_start;
};

// Recognised when a touch travels 50 points in the direction within 0.5 s,
// straying less than 30 points across it.
class UISwipeGestureRecognizer final : public UIGestureRecognizer {
public:
    enum Direction : unsigned { kRight = 1, kLeft = 2, kUp = 4, kDown = 8 };
    static Ref<UISwipeGestureRecognizer> Create(Action action = nullptr);
    unsigned direction = kRight;

protected:
    void touchesBegan(const UITouchSet& touches) override;
    void touchesMoved(const UITouchSet& touches) override;
    void touchesEnded(const UITouchSet& touches) override;

private:
    UISwipeGestureRecognizer() = default;
    bool matches(const UITouchSet& touches) const;
    GraphicsPoint m_start;
    double m_startTime = 0;
};

} // namespace kelmo
