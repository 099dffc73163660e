#pragma once

// Responders, touches and events.
//
// A touch is one finger from touch-down to lift (or cancellation): its
// phase, its location in the window (read in any view), the view it began
// in, and the tap count. Every event carries all touches on the screen;
// the touch handlers get the ones whose phase changed.
//
// A responder's handlers pass what they do not handle on to the next
// responder (a view's controller when it is the controller's view, else
// its superview; a controller's next is its view's superview). Actions
// (edit-menu commands) go to the first responder along the chain that
// answers canPerformAction.
//
// What the app uses: touch phases, tap counts,
// cancellation, first responder; canPerformAction;
// shake; key commands.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <string>
#include <vector>

namespace kelmo {

class UIView;
class UIWindow;
class UIGestureRecognizer;
struct UIKeyCommand;

enum class UITouchPhase { kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCancelled = 4 };

class UITouch final : public Object {
public:
    UITouchPhase phase() const { return m_phase; }
    // The location in the view's coordinates (the window's for null).
    GraphicsPoint locationInView(const UIView* view) const;
    GraphicsPoint previousLocationInView(const UIView* view) const;
    // The view the touch began in; null once that view has left the window.
    UIView* view() const { return m_view.get(); }
    UIWindow* window() const { return m_window; }
    int tapCount() const { return m_tapCount; }
    double timestamp() const { return m_timestamp; }
    int identifier() const { return m_identifier; }
    // Where the touch went down, in the window.
    GraphicsPoint startLocationInWindow() const { return m_start; }

private:
    friend class UIWindow;
    friend class UIGestureRecognizer;
    UITouch() = default;
    UITouchPhase m_phase = UITouchPhase::kBegan;
    GraphicsPoint m_location, m_previous, m_start;
    RefPtr<UIView> m_view;
    UIWindow* m_window = nullptr;
    int m_tapCount = 1;
    double m_timestamp = 0;
    int m_identifier = 0;
    // Set when a recogniser claimed the touch: the view gets no more of it.
    bool m_claimed = false;
    bool m_movedFar = false;
    std::vector<RefPtr<UIGestureRecognizer>> m_recognizers;
};

using UITouchSet = std::vector<UITouch*>;

enum class UIEventType { kTouches = 0, kMotion = 1 };
enum class UIEventSubtype { kNone = 0, kMotionShake = 1 };

class UIEvent final : public Object {
public:
    UIEventType type() const { return m_type; }
    UIEventSubtype subtype() const { return m_subtype; }
    double timestamp() const { return m_timestamp; }
    // Every touch on the screen, in the order they began.
    UITouchSet allTouches() const;
    // The touches that began in the view.
    UITouchSet touchesForView(const UIView* view) const;

private:
    friend class UIWindow;
    UIEvent() = default;
    UIEventType m_type = UIEventType::kTouches;
    UIEventSubtype m_subtype = UIEventSubtype::kNone;
    double m_timestamp = 0;
    std::vector<Ref<UITouch>> m_touches;
};

class UIResponder {
public:
    virtual ~UIResponder();

    virtual UIResponder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() { return false; }
    // Makes this the first responder when it can be and the present one
    // lets go; true when it is afterwards.
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);

    // What replaces the keyboard while this is first responder, and what
    // rides above it (see UIKeyboard.h); borrowed, null for none.
    virtual UIView* inputView() const { return nullptr; }
    virtual UIView* inputAccessoryView() const { return nullptr; }

    // A key command (see UIKeyCommand.h): true when taken; the base hands
    // it to the next responder.
    virtual bool handleKeyCommand(const UIKeyCommand& command);

    virtual void motionBegan(UIEventSubtype motion, UIEvent* event);
    virtual void motionEnded(UIEventSubtype motion, UIEvent* event);
    virtual void motionCancelled(UIEventSubtype motion, UIEvent* event);

    // Actions are named as the platform names its selectors ("copy:").
    // canPerformAction answers whether this responder does the action now;
    // performAction does it (false when it does not know the action).
    virtual bool canPerformAction(const std::string& action, Object* sender);
    virtual bool performAction(const std::string& action, Object* sender);
    // The first responder from this one along the chain that can perform
    // the action; null when none.
    UIResponder* targetForAction(const std::string& action, Object* sender);

protected:
    // Whether the responder can take part in first-responder changes now
    // (a view must be in a window).
    virtual bool isInResponderTree() const { return true; }
};

} // namespace kelmo
