#pragma once

// A window that watches the taps ending inside one observed view and tells
// its delegate of a single tap 0.5 s after the finger lifts, unless a
// second tap of the same sequence follows. Events are delivered as usual
// first.

#include "Platform/UI/UIWindow.h"

#include <string>
#include <vector>

namespace kelmo {

class UIHookWindowDelegate {
public:
    virtual ~UIHookWindowDelegate() = default;
    // point: the x and then the y of the tap in the observed view, "%f".
    virtual void userDidTapWebView(const std::vector<std::string>& point) = 0;
};

class UIHookWindow final : public UIWindow {
public:
    static constexpr double kTapDelay = 0.5;

    static Ref<UIHookWindow> initWithViewToObserver(UIView* view, UIHookWindowDelegate* delegate);
    ~UIHookWindow() override;

    UIView* viewToObserve() const { return m_viewToObserve.get(); }
    void setViewToObserve(UIView* view) { m_viewToObserve = view; }
    UIHookWindowDelegate* controllerThatObserves() const { return m_controllerThatObserves; }
    void setControllerThatObserves(UIHookWindowDelegate* delegate) { m_controllerThatObserves = delegate; }

    void forwardTap(const std::vector<std::string>& point);
    bool isTapPending() const { return m_pending; }

protected:
    void didSendEvent(UIEvent& event) override;

private:
    UIHookWindow(UIView* view, UIHookWindowDelegate* delegate);
    void cancelPendingTap();

    RefPtr<UIView> m_viewToObserve;
    UIHookWindowDelegate* m_controllerThatObserves = nullptr;
    bool m_pending = false;
    // A finger went down beside another in this sequence: its lift is no
    // single tap, even when it is the last finger up.
    bool m_severalFingers = false;
};

} // namespace kelmo
