// The keyboard's notifications on the virtual clock: their order, frames
// and duration for each screen profile, a hardware keyboard, input and
// accessory views, and focus moving between fields.

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// What one notification carried and when it arrived. The duration starts at -1, so a notification
// without a number under the duration key cannot be mistaken for one that reports 0 or 0.25.
struct Posted {
    std::string name;
    GraphicsRect begin, end;
    double duration = -1;
    double at = 0;
};

// Registers itself as the observer for four notifications and takes itself out again in the
// destructor. The callbacks capture this and read the harness's clock, so the log must be declared
// after the harness: it is then destroyed first and no callback can reach a dead log.
class KeyboardLog {
public:
    explicit KeyboardLog(UITestHarness& harness) : m_harness(harness)
    {
        const struct {
            const String* name;
            const char* what;
        } kNames[] = { { &UIKeyboard::kWillShowNotification(), "will show" },
            { &UIKeyboard::kDidShowNotification(), "did show" }, { &UIKeyboard::kWillHideNotification(), "will hide" },
            { &UIKeyboard::kDidHideNotification(), "did hide" } };
        for (const auto& each : kNames) {
            // The callback outlives this loop and the table, so it takes its label along by value.
            const std::string what = each.what;
            NotificationCenter::Default().AddObserver(this, each.name, nullptr, [this, what](const Notification& n) {
                Posted p;
                p.name = what;
                p.at = m_harness.now();
                UIRectValue::Get(n.UserInfo(), UIKeyboard::kFrameBeginUserInfoKey, p.begin);
                UIRectValue::Get(n.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, p.end);
                // A notification without user info, or with something other than a Number under
                // the key, leaves the -1 in place.
                if (auto* d = n.UserInfo()
                        ? dynamic_cast<Number*>(n.UserInfo()->Find(UIKeyboard::kAnimationDurationUserInfoKey))
                        : nullptr)
                    p.duration = d->DoubleValue();
                posted.push_back(p);
            });
        }
    }
    ~KeyboardLog() { NotificationCenter::Default().RemoveObserver(this); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Posted& p : posted)
            out.push_back(p.name);
        return out;
    }
    std::vector<Posted> posted;

private:
    UITestHarness& m_harness;
};

TEST(UIKeyboardNotifications, PhoneShowAndHideWithFramesAndTheDuration)
{
    UITestHarness harness;
    KeyboardLog log(harness);
    Ref<UITextField> field = UITextField::Create({ 20, 100, 300, 31 });
    harness.window().addSubview(field);
    const double start = harness.now();
    ASSERT_TRUE(field->becomeFirstResponder());
    // The first notification is posted inside becomeFirstResponder itself, before the clock has
    // moved.
    ASSERT_EQ(log.names(), (std::vector<std::string> { "will show" }));
    // The keyboard sits at the bottom of a 375 x 667 screen: 667 - 216 = 451. It slides in from y
    // = 667, just below the edge, with its size unchanged.
    EXPECT_EQ(log.posted[0].end, (GraphicsRect { 0, 451, 375, 216 }));
    EXPECT_EQ(log.posted[0].begin, (GraphicsRect { 0, 667, 375, 216 }));
    EXPECT_EQ(log.posted[0].duration, 0.25);
    // 0.2 is short of the 0.25 duration, so nothing new may be posted; the next 0.05 completes it.
    harness.advance(0.2);
    EXPECT_EQ(log.posted.size(), 1u);
    harness.advance(0.05);
    ASSERT_EQ(log.names(), (std::vector<std::string> { "will show", "did show" }));
    EXPECT_NEAR(log.posted[1].at - start, 0.25, 1e-9);
    EXPECT_EQ(log.posted[1].end, (GraphicsRect { 0, 451, 375, 216 }));
    EXPECT_TRUE(UIKeyboard::isVisible());

    // Focus moving to another field keeps it up.
    Ref<UITextField> other = UITextField::Create({ 20, 200, 300, 31 });
    harness.window().addSubview(other);
    harness.pressKey(UIKey::kTab);
    ASSERT_TRUE(other->isFirstResponder());
    // A whole second gives a stray hide and show pair time to appear, if moving the focus caused
    // one.
    harness.advance(1);
    EXPECT_EQ(log.posted.size(), 2u);

    other->resignFirstResponder();
    // A pass in which no time goes by is enough to bring out the hide.
    harness.advance(0);
    ASSERT_EQ(log.names(), (std::vector<std::string> { "will show", "did show", "will hide" }));
    EXPECT_EQ(log.posted[2].begin, (GraphicsRect { 0, 451, 375, 216 }));
    EXPECT_EQ(log.posted[2].end, (GraphicsRect { 0, 667, 375, 216 }));
    harness.advance(0.25);
    EXPECT_EQ(log.names().back(), "did hide");
    EXPECT_FALSE(UIKeyboard::isVisible());
}

TEST(UIKeyboardNotifications, ProfilesHardwareKeyboardAndInputViews)
{
    const struct {
        const char* what;
        UIScreenProfile profile;
        bool landscape;
        bool hardware;
        double inputHeight, accessoryHeight; // 0: none
        // Where the keyboard rests, measured in the turned screen. An accessory adds to the
        // height: 216 + 44 = 260, so y = 667 - 260 = 407. With a hardware keyboard only the
        // accessory's 44 remain, at 623. A 1 x 1 input view keeps its height and is widened to
        // 375.
        GraphicsRect end;
    } kCases[] = {
        { "phone landscape", UIScreenProfile::Phone(), true, false, 0, 0, { 0, 375 - 162, 667, 162 } },
        { "tablet portrait", UIScreenProfile::Tablet(), false, false, 0, 0, { 0, 1024 - 264, 768, 264 } },
        { "tablet landscape", UIScreenProfile::Tablet(), true, false, 0, 0, { 0, 768 - 352, 1024, 352 } },
        { "hardware keyboard", UIScreenProfile::Phone(), false, true, 0, 0, { 0, 667, 375, 0 } },
        { "a 1 x 1 input view", UIScreenProfile::Phone(), false, false, 1, 0, { 0, 666, 375, 1 } },
        { "an input view with a hardware keyboard", UIScreenProfile::Phone(), false, true, 1, 0, { 0, 666, 375, 1 } },
        { "an accessory adds its height", UIScreenProfile::Phone(), false, false, 0, 44, { 0, 407, 375, 260 } },
        { "an accessory over a hardware keyboard", UIScreenProfile::Phone(), false, true, 0, 44, { 0, 623, 375, 44 } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness(c.profile);
        if (c.landscape)
            UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        // The setting is static, so it is written in every case, false included, to overwrite what
        // the previous case left.
        UIKeyboard::setHardwareKeyboard(c.hardware);
        KeyboardLog log(harness);
        Ref<UITextField> field = UITextField::Create({ 20, 100, 300, 31 });
        if (c.inputHeight > 0)
            field->setInputView(UIView::Create({ 0, 0, 1, c.inputHeight }));
        if (c.accessoryHeight > 0)
            field->setInputAccessoryView(UIView::Create({ 0, 0, 320, c.accessoryHeight }));
        harness.window().addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        // The show must be complete before focus is given up, or the expected four names would not
        // come in this order.
        harness.advance(0.3);
        field->resignFirstResponder();
        harness.advance(0.5);
        ASSERT_EQ(log.names(), (std::vector<std::string> { "will show", "did show", "will hide", "did hide" }));
        EXPECT_EQ(log.posted[0].end, c.end);
        EXPECT_EQ(log.posted[1].end, c.end);
        // The hide starts from the frame the show ended at, and keeps that height to the end.
        EXPECT_EQ(log.posted[2].begin, c.end);
        EXPECT_EQ(log.posted[3].end.height, c.end.height);
    }
}

} // namespace
} // namespace kelmo
