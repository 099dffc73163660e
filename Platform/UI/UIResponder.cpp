/*
 * Passes input along a chain of responders and manages the single first responder, which
 * UIApplication stores. The default touch, motion and key handlers only forward to nextResponder,
 * so a call climbs until an override keeps it or the chain ends. Taking first-responder status
 * goes through the present holder's resignFirstResponder, which may refuse. The touch and event
 * queries convert or filter the stored touches without changing them.
 */
#include "Platform/UI/UIResponder.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

GraphicsPoint UITouch::locationInView(const UIView* view) const
{
    // The stored point is in window coordinates, which the null source view stands for.
    return view ? view->convertPointFromView(m_location, nullptr) : m_location;
}

GraphicsPoint UITouch::previousLocationInView(const UIView* view) const
{
    return view ? view->convertPointFromView(m_previous, nullptr) : m_previous;
}

// The pointers returned are borrowed: the event's own references keep the touches alive, so the
// set should not be kept beyond the event.
UITouchSet UIEvent::allTouches() const
{
    UITouchSet touches;
    for (const Ref<UITouch>& touch : m_touches)
        touches.push_back(touch.get());
    return touches;
}

UITouchSet UIEvent::touchesForView(const UIView* view) const
{
    UITouchSet touches;
    for (const Ref<UITouch>& touch : m_touches) {
        // A null view matches the touches whose view has since left the window.
        if (touch->view() == view)
            touches.push_back(touch.get());
    }
    return touches;
}

UIResponder::~UIResponder()
{
    // Otherwise the application would go on naming a destroyed object as first responder.
    if (UIApplication::firstResponder() == this)
        UIApplication::setFirstResponder(nullptr);
}

bool UIResponder::isFirstResponder() const
{
    return UIApplication::firstResponder() == this;
}

bool UIResponder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    // Checked before the present holder is asked to resign, so a request that cannot succeed takes
    // nothing from it.
    if (!canBecomeFirstResponder() || !isInResponderTree())
        return false;
    if (UIResponder* current = UIApplication::firstResponder()) {
        // A refusal leaves the holder in place and this responder without the status.
        if (!current->resignFirstResponder())
            return false;
    }
    UIApplication::setFirstResponder(this);
    return true;
}

bool UIResponder::resignFirstResponder()
{
    if (!canResignFirstResponder())
        return false;
    // Only the holder clears the shared slot; for any other responder the call changes nothing and
    // still returns true.
    if (isFirstResponder())
        UIApplication::setFirstResponder(nullptr);
    return true;
}

void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesCancelled(touches, event);
}

bool UIResponder::handleKeyCommand(const UIKeyCommand& command)
{
    UIResponder* next = nextResponder();
    // False at the end of the chain tells the caller that nobody took the command.
    return next && next->handleKeyCommand(command);
}

void UIResponder::motionBegan(UIEventSubtype motion, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->motionBegan(motion, event);
}

void UIResponder::motionEnded(UIEventSubtype motion, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->motionEnded(motion, event);
}

void UIResponder::motionCancelled(UIEventSubtype motion, UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->motionCancelled(motion, event);
}

bool UIResponder::canPerformAction(const std::string&, Object*)
{
    // With this default, targetForAction passes over a responder unless it overrides the query.
    return false;
}

bool UIResponder::performAction(const std::string&, Object*)
{
    return false;
}

UIResponder* UIResponder::targetForAction(const std::string& action, Object* sender)
{
    // The search starts with this responder itself and only asks; the caller still has to call
    // performAction on the result.
    for (UIResponder* responder = this; responder; responder = responder->nextResponder()) {
        if (responder->canPerformAction(action, sender))
            return responder;
    }
    return nullptr;
}

} // namespace kelmo
