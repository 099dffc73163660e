// The app's tints and tinted controllers, the alert wrapper on both of its
// paths, and the shared toast.

#include "App/Classes/Animations/Jub/AlertView.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/App/AppTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Compares channel by channel with a tolerance of 1e-9, so rounding in a derived colour does not
// fail a test. A NaN channel makes the result false, because no comparison with NaN holds.
bool Same(const GraphicsColor& a, const GraphicsColor& b)
{
    return std::abs(a.red - b.red) < 1e-9 && std::abs(a.green - b.green) < 1e-9 && std::abs(a.blue - b.blue) < 1e-9
        && std::abs(a.alpha - b.alpha) < 1e-9;
}

TEST(Tints, BarsDeriveTheirTintAndLegacySettersDoNothing)
{
    EXPECT_EQ(AppBarStyle(), 1);
    EXPECT_TRUE(Same(darkTintColor(), { 0.2, 0.2, 0.2, 1 }));
    EXPECT_TRUE(Same(lightTintColor(), { 0.9, 0.9, 0.9, 1 }));
    EXPECT_TRUE(Same(defaultTintColor(), UIView::Create()->tintColor()));
    Ref<UIToolbar> bar = UIToolbar::Create({ 0, 0, 320, 44 });
    // A new toolbar derives the dark tint. This has to be read before the style changes below,
    // because style 1 moves the same bar to the light tint.
    EXPECT_TRUE(Same(derivedTintColor(*bar), darkTintColor()));
    setModernBarStyle(*bar, 1);
    EXPECT_EQ(modernBarStyle(*bar), 1);
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_TRUE(Same(derivedTintColor(*bar), lightTintColor()));
    // The bar holds style 1 from the modern setter, so a legacy setter that worked would leave 0
    // here.
    setLegacyBarStyle(*bar, 0);
    EXPECT_EQ(legacyBarStyle(*bar), 1);
    bar->setTintColor(GraphicsColor { 1, 0, 0, 1 });
    // Red is set on the bar itself and green through the legacy setter. Reading red back shows
    // that the legacy getter is live while its setter changes nothing.
    setLegacyTintColor(*bar, { 0, 1, 0, 1 });
    EXPECT_TRUE(Same(*legacyTintColor(*bar), { 1, 0, 0, 1 }));
    Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithTitle("A");
    setLegacyTintColor(*item, { 0, 1, 0, 1 });
    // The item was given no tint of its own, so the getter stays empty after the legacy call.
    EXPECT_FALSE(legacyTintColor(*item));
    // A view's tint is its own, else its parent's.
    Ref<UIView> parent = UIView::Create();
    Ref<UIView> child = UIView::Create();
    parent->addSubview(child);
    setModernTintColor(*parent, lightTintColor());
    EXPECT_TRUE(Same(modernTintColor(*child), lightTintColor()));
}

TEST(Tints, TintedControllersTintThemselves)
{
    UITestHarness harness;
    Ref<LightTintedViewController> light = LightTintedViewController::Create();
    EXPECT_TRUE(Same(light->view()->tintColor(), lightTintColor()));
    EXPECT_EQ(light->contentSizeForViewInPopover(), (GraphicsSize { 320, 1100 }));
    EXPECT_TRUE(Same(DarkTintedViewController::Create()->view()->tintColor(), darkTintColor()));
    // The light table controller is expected to carry the dark tint, unlike the light view
    // controller above, so the tint cannot be inferred from the class name.
    EXPECT_TRUE(Same(LightTintedTableViewController::Create()->view()->tintColor(), darkTintColor()));
    EXPECT_TRUE(Same(DarkTintedTableViewController::Create()->view()->tintColor(), darkTintColor()));

    // Shown first: black bars, tinted light, and the bar drawn dark.
    Ref<UIViewController> content = UIViewController::Create();
    Ref<LightTintedNavigationController> navigation
        = LightTintedNavigationController::controllerWithRootViewController(*content);
    harness.window().setRootViewController(navigation.get());
    harness.advance(1);
    EXPECT_EQ(navigation->navigationBar().barStyle(), 1);
    EXPECT_EQ(navigation->toolbar().barStyle(), 1);
    EXPECT_TRUE(Same(navigation->view()->tintColor(), lightTintColor()));
    // Asserted and not just expected, since the next line dereferences the optional tint.
    ASSERT_TRUE(navigation->navigationBar().tintColor());
    EXPECT_TRUE(Same(*navigation->navigationBar().tintColor(), lightTintColor()));
    RefPtr<GraphicsContext> shot = harness.render(1);
    ASSERT_TRUE(shot);
    const GraphicsRect bar = navigation->navigationBar().frame();
    // Frame coordinates serve directly as pixel indexes, which works because the picture is
    // rendered at scale 1. The point lies 5 in from the left edge at half the bar's height.
    const GraphicsPixel pixel = shot->GetPixel(int(bar.x + 5), int(bar.y + bar.height / 2));
    // The three channels together must stay under 300, an average of 100 each. A bar filled with
    // the 0.9 light tint would come to about 690 and fail.
    EXPECT_LT(int(pixel.red) + pixel.green + pixel.blue, 3 * 100) << "a black bar is drawn dark";

    // The print panel's flag is forgotten when the controller disappears.
    navigation->setPrintInteractionControllerShown(true);
    // Removing the root makes the controller disappear, while the local reference keeps it alive
    // so that its flag can still be read.
    harness.window().setRootViewController(nullptr);
    EXPECT_FALSE(navigation->printInteractionControllerShown());
}

TEST(Toast, LaidOutUnderTheRectCentredAcrossOneSharedLabel)
{
    UITestHarness harness;
    Ref<UIView> view = UIView::Create({ 0, 0, 320, 480 });
    harness.window().addSubview(view);
    ToastLabel& label = ToastLabel::labelWithTitle(u"Auto saving...", *view, { 0, 40, 320, 400 });
    const GraphicsSize text = label.textSize();
    // The label adds 12 to the text's width and 8 to its height. For a text of 100 by 16 the frame
    // is 112 by 24, with x = (320 - 112) / 2 = 104 and y = 40 + 24 / 2 = 52. The rectangle's
    // height of 400 plays no part.
    EXPECT_EQ(label.frame(),
        (GraphicsRect { (320 - (text.width + 12)) / 2, 40 + (text.height + 8) / 2, text.width + 12, text.height + 8 }));
    EXPECT_TRUE(label.isHidden());
    EXPECT_EQ(label.superview(), view.get());
    // Laid out again over another view: the same label moves there.
    Ref<UIView> other = UIView::Create({ 0, 0, 320, 480 });
    ToastLabel& again = ToastLabel::labelWithTitle(u"x", *other, { 0, 0, 320, 480 });
    EXPECT_EQ(&again, &label);
    EXPECT_EQ(label.superview(), other.get());
    EXPECT_EQ(view->subviews().size(), 0u) << "one toast at a time";
    // Shown with no sustain: until hidden.
    label.show();
    harness.advance(30);
    EXPECT_FALSE(label.isHidden());
    label.hide();
    EXPECT_FALSE(label.superview());
    // With a sustain: hidden at its end.
    ToastLabel::labelWithTitle(u"x", *other, { 0, 0, 320, 480 });
    // The earlier hide() took the label out of its view, so it is laid out again before this
    // second showing.
    label.sustainDuration = 2;
    label.show();
    // The two steps bracket the sustain of 2: still visible at 1.9, gone at 2.1.
    harness.advance(1.9);
    EXPECT_FALSE(label.isHidden());
    harness.advance(0.2);
    EXPECT_TRUE(label.isHidden());
    EXPECT_FALSE(label.superview());
}

TEST(Alerts, BothPathsRunTheChosenHandlerOnce)
{
    UITestHarness harness;
    // True takes the UIAlertController path and false the UIAlertView path. The counters and the
    // token are made anew in each round, so neither path can hide a result of the other.
    for (bool controllers : { true, false }) {
        AlertView::setAlertControllerAvailableForTesting(controllers);
        int first = 0, second = 0;
        // Held by the handlers: alive while the AlertView is.
        auto token = std::make_shared<int>(0);
        RefPtr<AlertView> alert = AlertView::alertViewWithTitle("T", "M");
        alert->addActionWithTitle("One", [&, token](UIAlertAction*) { ++first; });
        alert->addActionWithTitle("Two", [&, token](UIAlertAction*) { ++second; });
        // A null handler is refused, reported.
        const std::string printed = apptest::PrintedBy([&] { alert->addActionWithTitle("Three", nullptr); });
        // Exactly one condition is reported, and the action lists checked below hold two entries,
        // so the refused action leaves no button behind.
        EXPECT_EQ(apptest::ReportedConditions(printed).size(), 1u);
        alert->showInViewController(nullptr);
        if (controllers) {
            ASSERT_EQ(UIAlertController::presented().size(), 1u);
            ASSERT_EQ(UIAlertController::presented()[0]->actions().size(), 2u);
            EXPECT_EQ(UIAlertController::presented()[0]->actions()[1]->title(), "Two");
            ASSERT_TRUE(harness.tapAlertAction("Two"));
        } else {
            ASSERT_EQ(harness.alerts().size(), 1u);
            EXPECT_EQ(harness.alerts()[0]->buttonTitles(), (std::vector<std::string> { "One", "Two" }));
            EXPECT_TRUE(alert->isKeptAlive());
            alert = nullptr; // only the keep-alive holds it now
            EXPECT_GT(token.use_count(), 1);
            // Buttons are counted from zero, so index 1 is "Two". A count of 1 afterwards means
            // that both handlers, each with its own copy of the token, are gone.
            ASSERT_TRUE(harness.tapAlertButton(1));
            EXPECT_EQ(token.use_count(), 1) << "the AlertView is released after the press";
        }
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
    }
    // The switch is static and outlives this test, so it is left on the controller path for
    // whatever runs next.
    AlertView::setAlertControllerAvailableForTesting(true);
}

} // namespace
} // namespace kelmo
