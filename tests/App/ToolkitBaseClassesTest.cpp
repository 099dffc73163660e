// The app's base classes: the clean-up at destruction, the navigation
// controller a screen sees, the multitasking flag and the toolbar rule.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

class Effect final : public BaseObject {
public:
    static Ref<Effect> Create() { return adoptRef(new Effect()); }
    // Gives each Effect a reference to another object, to be released along with it.
    RefPtr<Object> held = Effect::Held();
    static Ref<Object> Held() { return String::Create(u"held"); }
};

TEST(AppBaseClasses, ObjectsAndViewsStopObservingWhenTheyGo)
{
    int heard = 0;
    const Ref<String> name = String::Create(u"BaseClassesTestNotification");
    {
        // The inner block sets the lifetimes: the test keeps no other reference to either object,
        // so both go at its closing brace. The name and the counter are declared outside because
        // the second post still needs them.
        Ref<Effect> effect = Effect::Create();
        Ref<BaseView> view = BaseView::Create();
        NotificationCenter::Default().AddObserver(
            effect.get(), name.get(), nullptr, [&](const Notification&) { ++heard; });
        NotificationCenter::Default().AddObserver(
            view.get(), name.get(), nullptr, [&](const Notification&) { ++heard; });
        NotificationCenter::Default().Post(*name);
        // One post reaches both observers, 0 + 2. Without this check the silence after the block
        // could also mean that nothing was ever registered.
        EXPECT_EQ(heard, 2);
    }
    // Neither object removed its observer by hand, so a count still at 2 shows that destruction
    // did it for the plain object and the view alike.
    NotificationCenter::Default().Post(*name);
    EXPECT_EQ(heard, 2);
}

TEST(AppBaseClasses, OnlyAScreenOnTheStackSeesItsNavigationController)
{
    UITestHarness harness;
    Ref<BaseViewController> parent = BaseViewController::Create();
    Ref<BaseViewController> child = BaseViewController::Create();
    // The child is contained in the parent and never pushed, so it is not on the navigation stack
    // itself.
    parent->addChildViewController(*child);
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*parent);
    EXPECT_EQ(parent->navigationController(), navigation.get());
    // The qualified call skips the override and runs the platform's lookup, which finds the
    // controller through the parent. The plain call on the next line gets null for the same child,
    // which is the difference the base class makes.
    EXPECT_EQ(child->UIViewController::navigationController(), navigation.get());
    EXPECT_EQ(child->navigationController(), nullptr);
    Ref<BaseViewController> alone = BaseViewController::Create();
    EXPECT_EQ(alone->navigationController(), nullptr);

    EXPECT_FALSE(alone->multitasking());
    // The check switches the flag on and is not a toggle: a second call leaves it on.
    alone->multitaskingSupportCheck();
    EXPECT_TRUE(alone->multitasking());
    alone->multitaskingSupportCheck();
    EXPECT_TRUE(alone->multitasking());
}

TEST(AppBaseClasses, TheToolbarShowsExactlyWhenTheScreenHasItems)
{
    struct Case {
        const char* what;
        size_t items;
        bool startsHidden;
        bool hidden;
    };
    // The last two cases differ only in the starting state and end alike, so the outcome follows
    // the items and not what the toolbar was before.
    const Case cases[] = {
        { "no items hide a shown toolbar", 0, false, true },
        { "one item shows a hidden toolbar", 1, true, false },
        { "one item keeps it shown", 1, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own harness, screen and navigation controller, so no toolbar state
        // carries over from the case before.
        UITestHarness harness;
        Ref<ToolbarViewController> screen = ToolbarViewController::Create();
        for (size_t i = 0; i < c.items; ++i)
            screen->toolbarItems.push_back(UIBarButtonItem::itemWithTitle("Item"));
        Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*screen);
        // The starting state is set after the controller exists and before viewWillAppear, which
        // is called by hand and has to correct it. In the first case the toolbar goes from shown
        // to hidden because toolbarItems is empty.
        navigation->setToolbarHidden(c.startsHidden);
        screen->viewWillAppear(false);
        EXPECT_EQ(navigation->isToolbarHidden(), c.hidden);
    }
}

// A navigation controller of the app that notes each push and pop before
// handing them to the base.
class LoggingNavigationController final : public BaseNavigationController {
public:
    static Ref<LoggingNavigationController> Create(UIViewController& root)
    {
        // The constructor takes no root. adoptRef takes over the reference that new made, and
        // withRoot then installs the root and returns the same derived type.
        return withRoot(adoptRef(new LoggingNavigationController()), root);
    }
    void pushViewController(UIViewController& controller, bool animated) override
    {
        log.push_back("push");
        BaseNavigationController::pushViewController(controller, animated);
    }
    // Passes on the base's result, so callers still receive the popped screen, or null when
    // nothing was popped.
    RefPtr<UIViewController> popViewControllerAnimated(bool animated) override
    {
        log.push_back("pop");
        return BaseNavigationController::popViewControllerAnimated(animated);
    }
    std::vector<std::string> log;

private:
    LoggingNavigationController() = default;
};

TEST(AppBaseClasses, NavigationControllersOfTheAppExtendPushAndPop)
{
    UITestHarness harness;
    Ref<BaseViewController> root = BaseViewController::Create();
    Ref<BaseViewController> next = BaseViewController::Create();
    Ref<LoggingNavigationController> navigation = LoggingNavigationController::Create(*root);
    harness.window().setRootViewController(navigation.get());
    // Push and pop are called through the platform's type, so they reach the log only by virtual
    // dispatch. A changed signature in the base would break this.
    UINavigationController& asPlatform = *navigation;
    asPlatform.pushViewController(*next, false);
    EXPECT_EQ(next->navigationController(), navigation.get());
    EXPECT_EQ(navigation->topViewController(), next.get());
    // popToRoot goes through the controller's own pop.
    asPlatform.popToRootViewControllerAnimated(false);
    // Exactly one push: installing the root in Create did not go through the override.
    EXPECT_EQ(navigation->log, (std::vector<std::string> { "push", "pop" }));
    EXPECT_EQ(navigation->topViewController(), root.get());
    EXPECT_EQ(next->navigationController(), nullptr);
    // With only the root left there is nothing to pop. This call also adds a "pop" to the log, so
    // it has to come after the log is compared.
    EXPECT_EQ(asPlatform.popViewControllerAnimated(false), nullptr);

    // The popped screen has left the first stack, so it can serve as the root of a second
    // controller and then reports that one.
    Ref<BaseNavigationController> plain = BaseNavigationController::controllerWithRootViewController(*next);
    EXPECT_EQ(plain->viewControllers().size(), 1u);
    EXPECT_EQ(next->navigationController(), plain.get());
}

// A scrolling view of the app that adds a swipe of its own, as the text
// views do, and counts what its pan and its recognisers see.
class SwipingScrollView final : public FixScrollView, public UIScrollViewDelegate {
public:
    static Ref<SwipingScrollView> Create(GraphicsRect frame) { return adoptRef(new SwipingScrollView(frame)); }
    void scrollViewWillBeginDragging(UIScrollView&) override { ++drags; }
    int drags = 0, swipes = 0, presses = 0;
    // Member initialisers run before the constructor's body, so both recognisers exist by the time
    // the body adds them. The handlers capture this and count into the view that owns them.
    Ref<UISwipeGestureRecognizer> swipe = UISwipeGestureRecognizer::Create([this](UIGestureRecognizer&) { ++swipes; });
    // A long press reports further states after it begins, so only kBegan is counted and one hold
    // adds 1 however long it lasts.
    Ref<UILongPressGestureRecognizer> press = UILongPressGestureRecognizer::Create(
        [this](UIGestureRecognizer& r) { presses += r.state() == UIGestureRecognizerState::kBegan; });

private:
    explicit SwipingScrollView(GraphicsRect frame) : FixScrollView(frame)
    {
        // The view is its own delegate, which is how the start of a pan gets counted in drags.
        setDelegate(this);
        // The content is far larger than the 300 by 300 frame, so there is room to scroll both
        // ways.
        setContentSize({ 2000, 2000 });
        addGestureRecognizer(swipe);
        addGestureRecognizer(press);
    }
};

TEST(AppBaseClasses, TheScrollViewsPanRecognisesBesideAnythingButASwipe)
{
    UITestHarness harness;
    Ref<SwipingScrollView> view = SwipingScrollView::Create({ 0, 0, 300, 300 });
    harness.window().addSubview(view);
    // The tap and the pinch are not added to a view. They serve only as arguments to the questions
    // in the loop.
    Ref<UITapGestureRecognizer> tap = UITapGestureRecognizer::Create();
    Ref<UIPinchGestureRecognizer> pinch = UIPinchGestureRecognizer::Create();
    struct Case {
        const char* what;
        UIGestureRecognizer* other;
        bool together;
    };
    const Case cases[] = {
        { "a swipe", view->swipe.get(), false },
        { "a tap", tap.get(), true },
        { "a long press", view->press.get(), true },
        { "another pinch", pinch.get(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule is asked from both sides: the view's pan about the other recogniser, then the
        // other recogniser about the view's pinch. The swipe must be refused in both directions,
        // the rest allowed in both.
        EXPECT_EQ(view->panGestureRecognizer().canRecognizeSimultaneouslyWith(*c.other), c.together);
        EXPECT_EQ(c.other->canRecognizeSimultaneouslyWith(view->pinchGestureRecognizer()), c.together);
    }

    // A fast drag right: the pan begins first and the swipe may not follow.
    harness.drag({ 100, 100 }, { 160, 100 }, 0.2, 4);
    EXPECT_EQ(view->drags, 1);
    EXPECT_EQ(view->swipes, 0);
    // A press held, then moved on: the press and the pan both begin.
    harness.touchDown(1, { 100, 200 });
    // The finger rests for 0.6 seconds first, so the press begins before any movement could turn
    // the touch into a pan.
    harness.advance(0.6);
    for (int step = 1; step <= 4; ++step) {
        // Moves up through y 190, 180, 170 and 160, and the touch is lifted at that last point.
        harness.touchMove(1, { 100, 200.0 - 10 * step });
        harness.advance(0.02);
    }
    harness.touchUp(1, { 100, 160 });
    EXPECT_EQ(view->presses, 1);
    // One drag from the fast swipe above and one from this touch.
    EXPECT_EQ(view->drags, 2);

    // The platform's scroll view, with no delegate on its recognisers, lets
    // the swipe recognise beside its pan.
    Ref<UIScrollView> plain = UIScrollView::Create({ 0, 300, 300, 300 });
    plain->setContentSize({ 2000, 2000 });
    harness.window().addSubview(plain);
    int plainSwipes = 0;
    Ref<UISwipeGestureRecognizer> plainSwipe
        = UISwipeGestureRecognizer::Create([&](UIGestureRecognizer&) { ++plainSwipes; });
    plain->addGestureRecognizer(plainSwipe);
    // The same distance and timing as the first drag, 300 points lower, where only the plain view
    // lies. The different result therefore comes from the view's class.
    harness.drag({ 100, 400 }, { 160, 400 }, 0.2, 4);
    EXPECT_EQ(plainSwipes, 1);
}

} // namespace
} // namespace kelmo
