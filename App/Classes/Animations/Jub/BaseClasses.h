#pragma once

// The app's base classes of non-visual objects, views and screens. Members
// release themselves (ownership through Ref and RefPtr), so the clean-up at
// destruction is what ownership cannot do: a BaseObject or BaseView stops
// observing every notification of the default centre before it goes.
// Screens release what they hold themselves; the base controller adds the
// multitasking flag and answers a navigation controller only to a screen
// on that controller's own stack. The base navigation controller and the
// base scroll view are what the app's navigation controllers and scrolling
// text views derive from; the scroll view lets its pan and pinch recognise
// beside any recogniser but a swipe.

#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIViewController.h"

namespace kelmo {

// Stops the object observing every notification of the default centre.
void unsubscribeFromNotifications(const void* observer);

class BaseObject : public Object {
public:
    ~BaseObject() override { baseCleanup(); }
    void baseCleanup() { unsubscribeFromNotifications(this); }

protected:
    BaseObject() = default;
};

class BaseView : public UIView {
public:
    static Ref<BaseView> Create(GraphicsRect frame = {}) { return adoptRef(new BaseView(frame)); }
    ~BaseView() override { baseCleanup(); }
    void baseCleanup() { unsubscribeFromNotifications(this); }

protected:
    explicit BaseView(GraphicsRect frame) : UIView(frame) { }
};

class BaseViewController : public UIViewController {
public:
    static Ref<BaseViewController> Create() { return adoptRef(new BaseViewController()); }

    // The navigation controller whose stack holds this very screen; none
    // for a screen embedded in one that is on a stack.
    UINavigationController* navigationController() const;
    bool multitasking() const { return m_multitasking; }
    void setMultitasking(bool on) { m_multitasking = on; }
    void multitaskingSupportCheck()
    {
        if (!m_multitasking)
            m_multitasking = true;
    }

protected:
    BaseViewController() = default;

private:
    bool m_multitasking = false;
};

// A screen whose navigation toolbar shows exactly when it has items.
class ToolbarViewController : public BaseViewController {
public:
    static Ref<ToolbarViewController> Create() { return adoptRef(new ToolbarViewController()); }
    void viewWillAppear(bool animated) override;

protected:
    ToolbarViewController() = default;
};

class BaseNavigationController : public UINavigationController {
public:
    static Ref<BaseNavigationController> controllerWithRootViewController(UIViewController& root)
    {
        return withRoot(adoptRef(new BaseNavigationController()), root);
    }

protected:
    BaseNavigationController() = default;
    // What a subclass's constructor function ends with.
    template <typename Controller> static Ref<Controller> withRoot(Ref<Controller> navigation, UIViewController& root)
    {
        navigation->addChildViewController(root);
        return navigation;
    }
};

class FixScrollView : public UIScrollView, public UIGestureRecognizerDelegate {
public:
    static Ref<FixScrollView> Create(GraphicsRect frame = {}) { return adoptRef(new FixScrollView(frame)); }
    ~FixScrollView() override;

    // Yes unless the other is a swipe.
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        UIGestureRecognizer& recognizer, UIGestureRecognizer& other) override;

protected:
    explicit FixScrollView(GraphicsRect frame);
};

} // namespace kelmo
