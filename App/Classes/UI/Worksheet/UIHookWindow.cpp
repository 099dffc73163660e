/*
 * Watches events after their normal delivery and reports a lone tap inside the observed view once
 * a delay has shown that no second tap follows. At most one report waits at a time, and m_pending
 * is true exactly while it does.
 */
#include "App/Classes/UI/Worksheet/UIHookWindow.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIScreen.h"

#include <cmath>

#include <cstdio>

namespace kelmo {

namespace {

const char kForwardPerform[] = "UIHookWindow.forwardTap";

// Six decimals, as "%f" gives: 12.5 becomes "12.500000".
std::string Formatted(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

Ref<UIHookWindow> UIHookWindow::initWithViewToObserver(UIView* view, UIHookWindowDelegate* delegate)
{
    return adoptRef(new UIHookWindow(view, delegate));
}

UIHookWindow::UIHookWindow(UIView* view, UIHookWindowDelegate* delegate)
    : UIWindow(UIScreen::mainScreen().bounds()),
      m_viewToObserve(view),
      m_controllerThatObserves(delegate)
{
}

// A report still waiting must not run against a destroyed window.
UIHookWindow::~UIHookWindow()
{
    cancelPendingTap();
}

void UIHookWindow::cancelPendingTap()
{
    if (!m_pending)
        return;
    m_pending = false;
    UIApplication::runLoop().CancelPerforms(*this);
}

void UIHookWindow::forwardTap(const std::vector<std::string>& point)
{
    if (m_controllerThatObserves)
        m_controllerThatObserves->userDidTapWebView(point);
}

void UIHookWindow::didSendEvent(UIEvent& event)
{
    if (!m_viewToObserve || !m_controllerThatObserves)
        return;
    const UITouchSet touches = event.allTouches();
    // The mark stays until a finger next goes down alone. When two fingers touch and lift one
    // after the other, the last lift arrives as a single touch, and the mark is what keeps it from
    // counting as a tap.
    if (touches.size() > 1) {
        m_severalFingers = true;
        return;
    }
    if (touches.size() != 1)
        return;
    UITouch& touch = *touches.front();
    if (touch.phase() == UITouchPhase::kBegan) {
        m_severalFingers = false;
        return;
    }
    if (touch.phase() != UITouchPhase::kEnded || m_severalFingers)
        return;
    UIView* view = touch.view();
    if (!view || !view->isDescendantOf(*m_viewToObserve))
        return;
    // A finger that travelled from where it went down made no tap: its
    // count is 0, whatever the platform counted at touch-down.
    const GraphicsPoint start = touch.startLocationInWindow(), end = touch.locationInView(nullptr);
    const int taps
        = std::hypot(end.x - start.x, end.y - start.y) > UILimits::kMultipleTapDistance ? 0 : touch.tapCount();
    // The first lift of a double tap has already queued a report; the second lift, with a count of
    // 2, withdraws it. A count of 0 leaves a waiting report alone.
    if (taps >= 2) {
        cancelPendingTap();
        return;
    }
    if (taps != 1)
        return;
    // The point is worked out now and captured as text, because it must describe the view as it
    // was when the finger lifted, not half a second later.
    const GraphicsPoint at = touch.locationInView(m_viewToObserve.get());
    std::vector<std::string> point { Formatted(at.x), Formatted(at.y) };
    // One report per tap: a newer single tap replaces one still waiting.
    cancelPendingTap();
    m_pending = true;
    UIApplication::runLoop().PerformAfterDelay(*this, kForwardPerform, kTapDelay, [point](Object& target) {
        auto& window = static_cast<UIHookWindow&>(target);
        window.m_pending = false;
        // The observed view left this window meanwhile: its point means
        // nothing any more.
        UIView* observed = window.viewToObserve();
        if (observed && observed->window() == &window)
            window.forwardTap(point);
    });
}

} // namespace kelmo
