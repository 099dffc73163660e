// The app's base classes: the clean-up at destruction, the navigation
// controller a screen sees, the multitasking flag and the toolbar rule.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

class Effect final : public BaseObject {
public:
    static Ref<Effect> Create() { return adoptRef(new Effect()); }
    RefPtr<Object> held = Effect::Held();
    static Ref<Object> Held() { return String::Create(u"held"); }
};

TEST(AppBaseClasses, ObjectsAndViewsStopObservingWhenTheyGo)
{
    int heard = 0;
    const Ref<String> name = String::Create(u"BaseClassesTestNotification");
    {
        Ref<Effect> effect = Effect::Create();
        Ref<BaseView> view = BaseView::Create();
        NotificationCenter::Default().AddObserver(
            effect.get(), name.get(), nullptr, [&](const Notification&) { ++heard; });
        NotificationCenter::Default().AddObserver(
            view.get(), name.get(), nullptr, [&](const Notification&) { ++heard; });
        NotificationCenter::Default().Post(*name);
        EXPECT_EQ(heard, 2);
    }
    NotificationCenter::Default().Post(*name);
    EXPECT_EQ(heard, 2);
}

TEST(AppBaseClasses, OnlyAScreenOnTheStackSeesItsNavigationController)
{
    UITestHarness harness;
    Ref<BaseViewController> parent = BaseViewController::Create();
    Ref<BaseViewController> child = BaseViewController::Create();
    parent->addChildViewController(*child);
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*parent);
    EXPECT_EQ(parent->navigationController(), navigation.get());
    EXPECT_EQ(child->UIViewController::navigationController(), navigation.get());
    EXPECT_EQ(child->navigationController(), nullptr);
    Ref<BaseViewController> alone = BaseViewController::Create();
    EXPECT_EQ(alone->navigationController(), nullptr);

    EXPECT_FALSE(alone->multitasking());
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
    const Case cases[] = {
        { "no items hide a shown toolbar", 0, false, true },
        { "one item shows a hidden toolbar", 1, true, false },
        { "one item keeps it shown", 1, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<ToolbarViewController> screen = ToolbarViewController::Create();
        for (size_t i = 0; i < c.items; ++i)
            screen->toolbarItems.push_back(UIBarButtonItem::itemWithTitle("Item"));
        Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*screen);
        navigation->setToolbarHidden(c.startsHidden);
        screen->viewWillAppear(false);
        EXPECT_EQ(navigation->isToolbarHidden(), c.hidden);
    }
}

} // namespace
} // namespace kelmo
