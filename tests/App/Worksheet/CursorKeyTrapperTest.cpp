// The cursor-key trapper driven by the harness's keys through the text
// view's own caret moves: the name each key posts and the selection it
// left, the return to rest, and what must post nothing (letters, pastes,
// input methods, the reset itself, keys while not first responder).

#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Drives a trapper with keys, typed text and direct selection changes, and records what it posts
// to the notification centre. At rest its caret stands at location 4 of a fixed text; a key moves
// the caret or selection from there, and the range it lands on decides the name posted. A reset
// then brings back the rest state, on the next run-loop turn after a caret move and at once after
// a text change. Tests that look at the pending reset use sendKey and then advance the harness
// themselves.
const char* const kNames[] = { "kCursorKeyUp", "kCursorKeyDown", "kCursorKeyLeft", "kCursorKeyRight",
    "kCursorKeyShiftUp", "kCursorKeyShiftDown", "kCursorKeyShiftLeft", "kCursorKeyShiftRight", "kReturnPressedKey" };

// Every posted name, with the trapper's selection at the moment of posting.
class Listener final {
public:
    // The selection is copied while the name is being posted, because the reset later moves the
    // caret back to 4 and the range the key left is gone.
    struct Heard {
        std::string name;
        size_t location, length;
    };
    // The centre is shared by the whole program, so names posted by other trappers are heard too.
    // The recorded selection is still that of the trapper given here, which must outlive the
    // listener.
    explicit Listener(CursorKeyTrapper& trapper) : m_trapper(trapper)
    {
        for (const char* name : kNames) {
            Ref<String> key = String::CreateFromUTF8Lossy(name);
            NotificationCenter::Default().AddObserver(this, key.get(), nullptr, [this](const Notification& n) {
                heard.push_back({ n.Name().UTF8(), m_trapper.selectedLocation(), m_trapper.selectedLength() });
                // No sender and no user information: the name is the whole message.
                EXPECT_EQ(n.Sender(), nullptr);
                EXPECT_EQ(n.UserInfo(), nullptr);
            });
        }
    }
    // The callbacks hold this listener's address, and the centre outlives it. One call is enough
    // for all nine names, since each was added with this as the observer.
    ~Listener() { NotificationCenter::Default().RemoveObserver(this); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            out.push_back(h.name);
        return out;
    }
    std::vector<Heard> heard;

private:
    CursorKeyTrapper& m_trapper;
};

// A trapper that is in a window and has the keys. The input view is hidden before it becomes first
// responder, so no on-screen keyboard comes up.
struct TrapperFixture {
    UITestHarness harness;
    Ref<CursorKeyTrapper> trapper = CursorKeyTrapper::Create();
    TrapperFixture()
    {
        harness.window().addSubview(trapper);
        trapper->hideInputView(true);
        EXPECT_TRUE(trapper->becomeFirstResponder());
    }
};

// The caret's place matters as much as the text: keys are told apart by where they land from 4. Up
// from 4 lands on 1, but from another location it would land elsewhere and give another name or
// none.
void ExpectAtRest(const CursorKeyTrapper& trapper)
{
    EXPECT_EQ(trapper.text(), std::u16string(CursorKeyTrapper::kRestText));
    EXPECT_EQ(trapper.selectedLocation(), 4u);
    EXPECT_EQ(trapper.selectedLength(), 0u);
}

TEST(CursorKeyTrapper, MadeAtRestOffScreenWithTheHiddenInputView)
{
    Ref<CursorKeyTrapper> trapper = CursorKeyTrapper::Create();
    ExpectAtRest(*trapper);
    // 100 points wide from -1000, the view ends at -900, well left of the screen.
    EXPECT_EQ(trapper->frame().x, -1000);
    EXPECT_EQ(trapper->frame().y, -1000);
    EXPECT_EQ(trapper->frame().width, 100);
    EXPECT_EQ(trapper->frame().height, 100);
    EXPECT_TRUE(trapper->isEditable());
    EXPECT_EQ(trapper->delegate(), &trapper->savedDelegate());
    ASSERT_NE(trapper->keyboardHiddenView(), nullptr);
    EXPECT_EQ(trapper->keyboardHiddenView()->frame().x, -1100);
    EXPECT_EQ(trapper->keyboardHiddenView()->frame().width, 1);
    EXPECT_EQ(trapper->inputView(), nullptr);
    trapper->hideInputView(true);
    // The same hidden view is handed out or withheld; the switch makes no new one.
    EXPECT_EQ(trapper->inputView(), trapper->keyboardHiddenView());
    trapper->hideInputView(false);
    EXPECT_EQ(trapper->inputView(), nullptr);
    for (const char* action : { "copy:", "paste:", "cut:", "select:", "selectAll:", "undo:" })
        EXPECT_FALSE(trapper->canPerformAction(action, nullptr)) << action;
}

TEST(CursorKeyTrapper, TheHiddenInputViewKeepsTheOnScreenKeyboardAway)
{
    {
        // The inner scope ends this fixture before the second harness is made, as the keyboard's
        // state is read through static calls.
        TrapperFixture f;
        f.harness.advance(1);
        // The 1 x 1 input view stands in: a 1-point frame, never a keyboard's.
        EXPECT_LE(UIKeyboard::frame().height, 1);
        for (UIKey key : { UIKey::kDown, UIKey::kUp, UIKey::kReturn })
            f.harness.pressKey(key);
        f.harness.advance(1);
        EXPECT_LE(UIKeyboard::frame().height, 1);
    }
    // Without it the trapper would bring the keyboard up.
    UITestHarness harness;
    // The counter-check: with the input view left alone the keyboard does appear, so the small
    // frame above is the hidden view's doing.
    Ref<CursorKeyTrapper> trapper = CursorKeyTrapper::Create();
    harness.window().addSubview(trapper);
    ASSERT_TRUE(trapper->becomeFirstResponder());
    harness.advance(1);
    EXPECT_TRUE(UIKeyboard::isVisible());
    EXPECT_GT(UIKeyboard::frame().height, 100);
    // Without this, resignFirstResponder would return true and the trapper would still keep the
    // keys.
    trapper->setDontOverride(true);
    trapper->resignFirstResponder();
}

TEST(CursorKeyTrapper, EachKeyPostsItsNameWithTheSelectionItLeftThenRests)
{
    // Location and length as seen while the name is posted. Plain Up puts the caret at 1; Shift+Up
    // keeps 4 as the fixed end and selects 1 to 4, so location 1, length 3. Shift+Down selects 4
    // to 7, so location 4, length 3.
    const struct {
        const char* what;
        UIKey key;
        unsigned modifiers;
        size_t location, length;
        const char* name;
    } kCases[] = {
        { "Up", UIKey::kUp, 0, 1, 0, "kCursorKeyUp" },
        { "Left", UIKey::kLeft, 0, 3, 0, "kCursorKeyLeft" },
        { "Right", UIKey::kRight, 0, 5, 0, "kCursorKeyRight" },
        { "Down", UIKey::kDown, 0, 7, 0, "kCursorKeyDown" },
        { "Shift+Left", UIKey::kLeft, kUIKeyModifierShift, 3, 1, "kCursorKeyShiftLeft" },
        { "Shift+Right", UIKey::kRight, kUIKeyModifierShift, 4, 1, "kCursorKeyShiftRight" },
        { "Shift+Up", UIKey::kUp, kUIKeyModifierShift, 1, 3, "kCursorKeyShiftUp" },
        { "Shift+Down", UIKey::kDown, kUIKeyModifierShift, 4, 3, "kCursorKeyShiftDown" },
        { "Return", UIKey::kReturn, 0, 4, 0, "kReturnPressedKey" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        TrapperFixture f;
        Listener listener(*f.trapper);
        f.trapper->window()->sendKey(c.key, c.modifiers);
        // An assertion that stops the test, because heard[0] is read below.
        ASSERT_EQ(listener.heard.size(), 1u);
        EXPECT_EQ(listener.heard[0].name, c.name);
        if (c.key != UIKey::kReturn) {
            EXPECT_EQ(listener.heard[0].location, c.location);
            EXPECT_EQ(listener.heard[0].length, c.length);
            // A caret move rests on the next run-loop turn, not before.
            EXPECT_TRUE(f.trapper->isResetPending());
        } else {
            // Return's text change rests at once.
            ExpectAtRest(*f.trapper);
        }
        // Runs the waiting turn without moving time on. The reset changes the selection too, so
        // the count is checked again afterwards.
        f.harness.advance(0);
        ExpectAtRest(*f.trapper);
        EXPECT_EQ(listener.heard.size(), 1u) << "the reset posted";
        EXPECT_TRUE(f.trapper->isFirstResponder());
    }
}

TEST(CursorKeyTrapper, SelectionsTheTableLacksPostNothing)
{
    // Shift+Up and Shift+Down are accepted with more than one length: 2 or 3 from offset 1, and 2
    // or 4 from offset 4 besides the 3 seen above. The rest position itself, 4 with length 0, has
    // no name.
    const struct {
        size_t offset, length;
        const char* name; // null: none
    } kCases[] = {
        { 1, 0, "kCursorKeyUp" },
        { 3, 0, "kCursorKeyLeft" },
        { 5, 0, "kCursorKeyRight" },
        { 7, 0, "kCursorKeyDown" },
        { 3, 1, "kCursorKeyShiftLeft" },
        { 4, 1, "kCursorKeyShiftRight" },
        { 1, 2, "kCursorKeyShiftUp" },
        { 1, 3, "kCursorKeyShiftUp" },
        { 4, 2, "kCursorKeyShiftDown" },
        { 4, 4, "kCursorKeyShiftDown" },
        { 1, 1, nullptr },
        { 0, 0, nullptr },
        { 4, 0, nullptr },
        { 8, 0, nullptr },
        { 2, 3, nullptr },
        { size_t(-1), 0, nullptr },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.offset) + "," + std::to_string(c.length));
        // The lookup prints a line for a caret it has no name for, so standard output is captured
        // around this one call and released before anything is checked.
        testing::internal::CaptureStdout();
        const String* name = CursorKeyTrapperDelegate::notificationNameForSelectionRange(c.offset, c.length);
        const std::string printed = testing::internal::GetCapturedStdout();
        if (c.name) {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->UTF8(), c.name);
        } else {
            EXPECT_EQ(name, nullptr);
        }
        // Only an empty selection without a name is printed: offset 8 gives "other location:8",
        // while 2 with length 3 prints nothing. The largest size_t is printed as -1.
        const bool other = c.length == 0 && !c.name;
        EXPECT_EQ(printed, other ? "other location:" + std::to_string(int(c.offset)) + "\n" : "");
    }
    // Through the view: length 1 at offset 1 posts nothing and still rests.
    TrapperFixture f;
    Listener listener(*f.trapper);
    f.trapper->setSelectedRange(1, 1);
    EXPECT_TRUE(listener.heard.empty());
    f.harness.advance(0);
    ExpectAtRest(*f.trapper);
    // The reset itself posts nothing, though it moves the caret.
    f.trapper->setSelectedRange(7, 0);
    // A range set from code posts just as a key does: a caret at 7 is Down, whoever put it there.
    ASSERT_EQ(listener.names(), std::vector<std::string> { "kCursorKeyDown" });
    // Called by hand, the reset also clears the one that was waiting, so no second reset follows
    // on the next turn.
    f.trapper->reset();
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_FALSE(f.trapper->isResetPending());
}

TEST(CursorKeyTrapper, LettersPastesAndInputMethodsRestAndPostNothing)
{
    TrapperFixture f;
    Listener listener(*f.trapper);
    f.harness.typeText("a");
    ExpectAtRest(*f.trapper);
    f.harness.typeText("Zq\t");
    ExpectAtRest(*f.trapper);
    // The edit menu's paste is refused, and pasted text changes nothing.
    UIPasteboard::generalPasteboard().setString("12\n3\n4\n56 and more");
    f.harness.pressKey("v", kUIKeyModifierControl);
    ExpectAtRest(*f.trapper);
    // The inserted text contains a line break, yet it must not be taken for the Return key.
    f.trapper->insertText(u"pasted words\nover lines");
    ExpectAtRest(*f.trapper);
    // An input method composing into the trapper.
    f.harness.compose({ "k", "ka", "kan" }, "\u304b\u3093");
    // Text being composed gets a run-loop turn before the rest state is checked, unlike the typed
    // and pasted text above.
    f.harness.advance(0);
    ExpectAtRest(*f.trapper);
    EXPECT_EQ(listener.names(), std::vector<std::string> {});
}

TEST(CursorKeyTrapper, ResignKeepsTheKeysUnlessDontOverride)
{
    TrapperFixture f;
    // The call reports success although the trapper stays first responder; callers cannot tell
    // from the result whether it let go. With dontOverride set it really does.
    EXPECT_TRUE(f.trapper->resignFirstResponder());
    EXPECT_TRUE(f.trapper->isFirstResponder());
    f.trapper->setDontOverride(true);
    EXPECT_TRUE(f.trapper->resignFirstResponder());
    EXPECT_FALSE(f.trapper->isFirstResponder());
    // Clearing the flag does not take the keys back, so the presses below find no trapper.
    f.trapper->setDontOverride(false);

    // Keys while not first responder reach no trapper.
    Listener listener(*f.trapper);
    f.harness.pressKey(UIKey::kDown);
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_TRUE(listener.heard.empty());
    ExpectAtRest(*f.trapper);
}

TEST(CursorKeyTrapper, RemovedWhileAResetIsPendingTheResetDoesNothing)
{
    TrapperFixture f;
    Listener listener(*f.trapper);
    f.harness.window().sendKey(UIKey::kDown);
    ASSERT_TRUE(f.trapper->isResetPending());
    // Removed by an owner that forgot dontOverride: it lets go of the keys.
    f.trapper->removeFromSuperview();
    EXPECT_FALSE(f.trapper->isResetPending());
    EXPECT_FALSE(f.trapper->isFirstResponder());
    // Down had moved the caret away from 4. If the cancelled reset still ran, it would put the
    // caret back there and this location would change.
    const size_t location = f.trapper->selectedLocation();
    f.harness.advance(1);
    EXPECT_EQ(f.trapper->selectedLocation(), location);
    // Dropped altogether with its reset pending: nothing runs on a freed view.
    TrapperFixture g;
    g.harness.window().sendKey(UIKey::kUp);
    ASSERT_TRUE(g.trapper->isResetPending());
    g.trapper->removeFromSuperview();
    // The window let go of the old trapper on removal, and this assignment drops the fixture's
    // reference, so the turn below runs after it is gone.
    g.trapper = CursorKeyTrapper::Create();
    g.harness.advance(1);
    // The centre is the program's: f's listener heard g's key too, once.
    EXPECT_EQ(listener.names(), (std::vector<std::string> { "kCursorKeyDown", "kCursorKeyUp" }));
}

TEST(CursorKeyTrapper, TenThousandKeysInOneTurnAreEachReadFromRest)
{
    TrapperFixture f;
    Listener listener(*f.trapper);
    // The order makes a stale caret show. Shift+Up follows Down: read from 7 instead of 4 it would
    // select 4 to 7, which is Shift+Down's range, and the wrong name would be posted.
    const struct {
        UIKey key;
        unsigned modifiers;
        const char* name;
    } kKeys[] = {
        { UIKey::kDown, 0, "kCursorKeyDown" },
        { UIKey::kDown, 0, "kCursorKeyDown" },
        { UIKey::kUp, kUIKeyModifierShift, "kCursorKeyShiftUp" },
        { UIKey::kUp, 0, "kCursorKeyUp" },
        { UIKey::kUp, 0, "kCursorKeyUp" },
        { UIKey::kRight, kUIKeyModifierShift, "kCursorKeyShiftRight" },
        { UIKey::kDown, kUIKeyModifierShift, "kCursorKeyShiftDown" },
        { UIKey::kLeft, 0, "kCursorKeyLeft" },
    };
    std::vector<std::string> expected;
    // No advance between keys, so no waiting reset gets its turn; the trapper has to be back at
    // rest before each key by other means. The eight keys go round 1250 times.
    for (int i = 0; i < 10000; ++i) {
        const auto& k = kKeys[i % std::size(kKeys)];
        f.harness.window().sendKey(k.key, k.modifiers);
        expected.push_back(k.name);
    }
    // Comparing the whole list catches a name that is lost, doubled or out of order, not just a
    // wrong total.
    EXPECT_EQ(listener.names(), expected);
    f.harness.advance(0);
    ExpectAtRest(*f.trapper);
}

} // namespace
} // namespace kelmo
