// Text views driven by the harness: the key trapper's table of arrows and
// Shift + arrows by visual line, the delegate's order and veto, Return and
// Tab typing themselves, the caret kept in view while the view scrolls,
// and the render of lines in view.

#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UITextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Sends touches and keys to text fields and text views in a simulated window, then checks the
// text, selection, menu, undo steps and scroll offset that result. A control has to be in the
// harness's window and be first responder before keys reach it, so the tests set that up first.
// The table-driven tests build a new harness and control for each row, so no focus or selection
// carries over, while the pasteboard and the menu controller are shared singletons that do.
// ViewLog turns delegate calls into strings in the order they arrive, so one comparison checks
// both which calls came and their sequence. The undo history is also tested by itself, without a
// window.
class ViewLog final : public UITextViewDelegate {
public:
    std::vector<std::string> calls;
    // The answer given to each proposed edit. Setting it to false vetoes later edits, but the
    // question is still logged.
    bool change = true;
    // The comma operator logs the call and then yields true, so the question is recorded and
    // allowed in one expression.
    bool textViewShouldBeginEditing(UITextView&) override { return calls.push_back("should begin"), true; }
    void textViewDidBeginEditing(UITextView&) override { calls.push_back("did begin"); }
    bool textViewShouldEndEditing(UITextView&) override { return calls.push_back("should end"), true; }
    void textViewDidEndEditing(UITextView&) override { calls.push_back("did end"); }
    bool shouldChangeTextInRange(UITextView&, size_t at, size_t length, const std::u16string& with) override
    {
        // Each UTF-16 unit is narrowed to one char, which is exact only for ASCII replacements. A
        // deletion has empty replacement text, so its entry ends in a space, as in "should change
        // 2,1 ".
        calls.push_back("should change " + std::to_string(at) + "," + std::to_string(length) + " "
            + std::string(with.begin(), with.end()));
        return change;
    }
    void textViewDidChange(UITextView&) override { calls.push_back("did change"); }
    void textViewDidChangeSelection(UITextView&) override { calls.push_back("did change selection"); }
};

// In "12\n34\n56" the breaks are at offsets 2 and 5, so the caret at 4 stands between 3 and 4, one
// column into the second line. Up and Down keep that column and give 1 and 7. Shift+Down selects
// from 4 to 7: the 4, the break and the 5, three units.
TEST(UITextViewKeys, TheKeyTrappersTableByVisualLine)
{
    const struct {
        const char* what;
        UIKey key;
        unsigned modifiers;
        size_t location, length;
    } kCases[] = {
        { "Up", UIKey::kUp, 0, 1, 0 },
        { "Down", UIKey::kDown, 0, 7, 0 },
        { "Shift+Left", UIKey::kLeft, kUIKeyModifierShift, 3, 1 },
        { "Shift+Right", UIKey::kRight, kUIKeyModifierShift, 4, 1 },
        { "Shift+Down", UIKey::kDown, kUIKeyModifierShift, 4, 3 },
        { "Home goes to the line's start", UIKey::kHome, 0, 3, 0 },
        { "End to its end, before the break", UIKey::kEnd, 0, 5, 0 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
        harness.window().addSubview(view);
        view->setText(u"12\n34\n56");
        ASSERT_TRUE(view->becomeFirstResponder());
        view->setSelectedRange(4, 0);
        harness.pressKey(c.key, c.modifiers);
        EXPECT_EQ(view->selectedLocation(), c.location);
        EXPECT_EQ(view->selectedLength(), c.length);
    }
}

TEST(UITextViewEditing, DelegateOrderVetoAndKeysThatTypeThemselves)
{
    UITestHarness harness;
    Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
    harness.window().addSubview(view);
    ViewLog log;
    view->setDelegate(&log);
    // The point lies inside the view's frame, so editing begins through a touch and the delegate
    // is asked first.
    harness.tap({ 100, 100 });
    ASSERT_TRUE(view->isFirstResponder());
    harness.typeText("a");
    harness.pressKey(UIKey::kReturn);
    harness.pressKey(UIKey::kTab);
    EXPECT_EQ(view->text(), u"a\n\t");
    EXPECT_EQ(view->lines().size(), 2u);
    // From here the delegate refuses. BackSpace still asks about range 2,1, but the text and the
    // caret at 3 stay, and neither "did change selection" nor "did change" follows in the log.
    log.change = false;
    harness.pressKey(UIKey::kBackSpace);
    EXPECT_EQ(view->text(), u"a\n\t");
    EXPECT_EQ(view->selectedLocation(), 3u);
    harness.pressKey(UIKey::kEscape);
    EXPECT_FALSE(view->isFirstResponder());
    // For an accepted edit the order is the question, then the selection change, then the text
    // change. The tap that began editing logs no selection change, as the caret in the empty text
    // was already at 0.
    EXPECT_EQ(log.calls,
        (std::vector<std::string> { "should begin", "did begin", "should change 0,0 a", "did change selection",
            "did change", "should change 1,0 \n", "did change selection", "did change", "should change 2,0 \t",
            "did change selection", "did change", "should change 2,1 ", "should end", "did end" }));
    // Not editable: no editing.
    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
}

// The middle of a caret rectangle is a point halfway up its line, so a touch there falls on the
// intended line and offset.
GraphicsPoint Centre(const GraphicsRect& rect)
{
    return { rect.x + rect.width / 2, rect.y + rect.height / 2 };
}

// Copies the action names out of the shared controller as they are at the moment of the call. Call
// it again after the selection changes, because the list it returned earlier does not follow the
// menu.
std::vector<std::string> MenuActions()
{
    std::vector<std::string> actions;
    for (const UIMenuItem& item : UIMenuController::sharedMenuController().visibleItems())
        actions.push_back(item.action);
    return actions;
}

// In "alpha beta\ngamma" beta covers offsets 6 to 9, the break is at 10 and gamma covers 11 to 15.
// A press at 8 followed by Select therefore gives 6 and 4, and a press at 13 gives 11 and 5.
TEST(UITextViewEditing, ALongPressPutsTheCaretUnderItAndShowsTheEditMenu)
{
    UITestHarness harness;
    Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
    harness.window().addSubview(view);
    view->setText(u"alpha beta\ngamma");
    // Put on the pasteboard before the menu is shown, so that there is something to paste when the
    // offered actions are checked.
    UIPasteboard::generalPasteboard().setString("clip");
    UIMenuController& menu = UIMenuController::sharedMenuController();

    // A drag scrolls or does nothing: no menu, no editing.
    const GraphicsPoint inBeta = harness.pointInView(*view, Centre(view->caretRectForOffset(8)));
    // The drag is given the same 0.8 as the long press below, so the 60 points of movement are
    // what sets the two apart.
    harness.drag(inBeta, { inBeta.x, inBeta.y + 60 }, 0.8);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(view->isFirstResponder());

    // Held in place: editing begins with the caret under the finger, and
    // the menu offers what can be done now.
    harness.longPress(inBeta, 0.8);
    ASSERT_TRUE(view->isFirstResponder());
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(menu.targetView(), view.get());
    EXPECT_EQ(view->selectedLocation(), 8u);
    EXPECT_EQ(view->selectedLength(), 0u) << "the lift did not move the caret again";
    std::vector<std::string> actions = MenuActions();
    // Counting instead of searching also fails the test if an action is listed twice.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "paste:"), 1);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "copy:"), 0) << "nothing selected";
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "select:"), 1);

    // Select takes the word, not past the line break; copy then offers it.
    EXPECT_TRUE(harness.tapMenuItem("Select"));
    EXPECT_EQ(view->selectedLocation(), 6u);
    EXPECT_EQ(view->selectedLength(), 4u);
    harness.longPress(harness.pointInView(*view, Centre(view->caretRectForOffset(13))), 0.8);
    EXPECT_TRUE(harness.tapMenuItem("Select"));
    EXPECT_EQ(view->selectedLocation(), 11u) << "the word after the break";
    EXPECT_EQ(view->selectedLength(), 5u);
    // Performed on the view directly, not through the menu. It replaces "clip" on the pasteboard,
    // which shows that the copy took the selected word.
    EXPECT_TRUE(view->performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("gamma"));

    // Resigning takes the menu away.
    harness.longPress(inBeta, 0.8);
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_FALSE(menu.isMenuVisible());

    // A view that is not editable shows no menu and keeps no perform.
    view->setEditable(false);
    harness.longPress(inBeta, 0.8);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(view->isFirstResponder());
}

// The field's words start at 0, 6 and 12, with the comma at 10. Moving left stops at a word's
// start and moving right at a word's end, so Control+Left twice from 17 gives 12 then 6, and
// Control+Right from 7 gives 10. The view's breaks are at 7 and 18: Control+Up from 14 gives 8
// then 0, and Control+Down from 0 gives 7 then 18.
TEST(UITextControlKeys, ControlMovesAndDeletesByWordParagraphAndDocument)
{
    constexpr unsigned kC = kUIKeyModifierControl, kCS = kUIKeyModifierControl | kUIKeyModifierShift;
    const struct {
        const char* what;
        // Chooses the control for the row: true for the text view, false for the field.
        bool view;
        size_t from;
        // Pressed in order on the same control, so each key starts from the selection the one
        // before left. Control+Shift+Right from 0 selects 0 to 5, and a plain Control+Right then
        // goes on from 5 to 10.
        std::vector<std::pair<UIKey, unsigned>> keys;
        size_t location, length;
        // Null means the row does not check the text, not that the text should be empty.
        const char16_t* text;
    } kCases[] = {
        // In a field: "alpha beta, gamma" (the caret at 17 is the end).
        { "Control+Left to the word's start", false, 17, { { UIKey::kLeft, kC } }, 12, 0, nullptr },
        { "twice, over the comma", false, 17, { { UIKey::kLeft, kC }, { UIKey::kLeft, kC } }, 6, 0, nullptr },
        { "Control+Right to the word's end", false, 0, { { UIKey::kRight, kC } }, 5, 0, nullptr },
        { "from a word's middle", false, 7, { { UIKey::kRight, kC } }, 10, 0, nullptr },
        { "Control+Shift+Left selects the word", false, 17, { { UIKey::kLeft, kCS } }, 12, 5, nullptr },
        { "and on to the one before", false, 17, { { UIKey::kLeft, kCS }, { UIKey::kLeft, kCS } }, 6, 11, nullptr },
        { "a selection moves from its end", false, 0, { { UIKey::kRight, kCS }, { UIKey::kRight, kC } }, 10, 0,
            nullptr },
        { "Control+Home, Control+End", false, 7, { { UIKey::kHome, kC } }, 0, 0, nullptr },
        { "Control+Shift+End", false, 7, { { UIKey::kEnd, kCS } }, 7, 10, nullptr },
        { "Control+BackSpace deletes back to the word's start", false, 17, { { UIKey::kBackSpace, kC } }, 12, 0,
            u"alpha beta, " },
        { "Control+Delete on to its end", false, 0, { { UIKey::kDelete, kC } }, 0, 0, u" beta, gamma" },
        { "Control+BackSpace at the start keeps all", false, 0, { { UIKey::kBackSpace, kC } }, 0, 0,
            u"alpha beta, gamma" },
        // In a text view: "one two\nthree four\nfive".
        { "Control+Up to the paragraph's start", true, 14, { { UIKey::kUp, kC } }, 8, 0, nullptr },
        { "then the one before", true, 14, { { UIKey::kUp, kC }, { UIKey::kUp, kC } }, 0, 0, nullptr },
        { "Control+Down to the paragraph's end", true, 0, { { UIKey::kDown, kC } }, 7, 0, nullptr },
        { "then the next one's", true, 0, { { UIKey::kDown, kC }, { UIKey::kDown, kC } }, 18, 0, nullptr },
        { "Control+Right passes the line break", true, 7, { { UIKey::kRight, kC } }, 13, 0, nullptr },
        { "Control+Shift+End", true, 14, { { UIKey::kEnd, kCS } }, 14, 9, nullptr },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        // Both controls are created for each row, but only the one the row names is put in the
        // window and given text.
        Ref<UITextField> field = UITextField::Create({ 10, 20, 300, 31 });
        Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
        if (c.view) {
            harness.window().addSubview(view);
            view->setText(u"one two\nthree four\nfive");
            ASSERT_TRUE(view->becomeFirstResponder());
            view->setSelectedRange(c.from, 0);
        } else {
            harness.window().addSubview(field);
            field->setText(u"alpha beta, gamma");
            ASSERT_TRUE(field->becomeFirstResponder());
            field->setSelection(c.from, 0);
        }
        for (const auto& [key, modifiers] : c.keys)
            harness.pressKey(key, modifiers);
        const size_t location = c.view ? view->selectedLocation() : field->selectionStart();
        const size_t length = c.view ? view->selectedLength() : field->selectionLength();
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(length, c.length);
        if (c.text) {
            EXPECT_EQ(c.view ? view->text() : field->text(), std::u16string(c.text));
        }
    }
}

// A double tap takes the word around the touched offset: 8 in the field lies in beta, giving 6 and
// 4. Three taps take the whole field, or one paragraph in a view: 10 lies in "three four", giving
// 8 and 10, with the break at 18 left out. A secure field selects all 17 units on a double tap, so
// the selection does not reveal where words end.
TEST(UITextControlTaps, DoubleTapsSelectAWordAndTripleTapsMore)
{
    const struct {
        const char* what;
        bool view, secure;
        size_t inside;
        int taps;
        size_t location, length;
    } kCases[] = {
        { "a field's word", false, false, 8, 2, 6, 4 },
        { "a field's first word", false, false, 1, 2, 0, 5 },
        { "a field's text, three taps", false, false, 8, 3, 0, 17 },
        { "a secure field shows no words", false, true, 8, 2, 0, 17 },
        { "one tap places the caret", false, false, 8, 1, 8, 0 },
        { "a view's word", true, false, 10, 2, 8, 5 },
        { "a view's paragraph, three taps", true, false, 10, 3, 8, 10 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<UITextField> field = UITextField::Create({ 10, 20, 300, 31 });
        Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
        GraphicsPoint at;
        if (c.view) {
            harness.window().addSubview(view);
            view->setText(u"one two\nthree four\nfive");
            at = harness.pointInView(*view, Centre(view->caretRectForOffset(c.inside)));
        } else {
            harness.window().addSubview(field);
            field->setText(u"alpha beta, gamma");
            field->setSecureTextEntry(c.secure);
            // Runs the pending layout pass, so the caret rectangle read next matches the text and
            // the secure setting just given.
            harness.advance(0);
            at = harness.pointInView(*field, Centre(field->caretRectForOffset(c.inside)));
        }
        harness.tap(at, c.taps);
        const size_t location = c.view ? view->selectedLocation() : field->selectionStart();
        const size_t length = c.view ? view->selectedLength() : field->selectionLength();
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(length, c.length);
    }
}

// Answers for each proposed edit by its flag alone, whatever the range or replacement. It starts
// out allowing, so the first typing goes through, and is switched during the test to check that
// undo asks the delegate too.
class VetoAll final : public UITextFieldDelegate {
public:
    bool veto = false;
    bool shouldChangeCharactersInRange(UITextField&, size_t, size_t, const std::u16string&) override { return !veto; }
};

TEST(UITextControlUndo, ControlZUndoesRunsControlShiftZRedoesAndANewEditForgetsTheRedo)
{
    constexpr unsigned kC = kUIKeyModifierControl, kCS = kUIKeyModifierControl | kUIKeyModifierShift;
    UITestHarness harness;
    Ref<UITextField> field = UITextField::Create({ 10, 20, 300, 31 });
    harness.window().addSubview(field);
    VetoAll delegate;
    field->setDelegate(&delegate);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The last character lies outside the Basic Multilingual Plane and takes two UTF-16 units. The
    // first BackSpace has to remove both and the second the c, or "ab" would not be what Z is
    // typed after.
    harness.typeText("abc\U0001D11E");
    harness.pressKey(UIKey::kBackSpace);
    harness.pressKey(UIKey::kBackSpace);
    harness.typeText("Z");
    EXPECT_EQ(field->text(), u"abZ");
    // Each run is one step: the typing of Z, the two BackSpaces, the
    // first typing (its pair whole).
    const std::u16string steps[] = { u"ab", u"abc\U0001D11E", u"" };
    for (const std::u16string& want : steps) {
        harness.pressKey("z", kC);
        EXPECT_EQ(field->text(), want);
    }
    harness.pressKey("z", kC);
    EXPECT_EQ(field->text(), u"") << "nothing more to undo";
    // Redo replays the undone steps from the earliest on: first the typing comes back, then the
    // two BackSpaces as one step, which leaves "ab" again.
    harness.pressKey("Z", kCS);
    EXPECT_EQ(field->text(), u"abc\U0001D11E");
    harness.pressKey("Z", kCS);
    EXPECT_EQ(field->text(), u"ab");
    // A veto keeps text and history: the same step undoes once allowed.
    delegate.veto = true;
    // The text is "ab" and the next step to undo is the pair of BackSpaces. The refused press must
    // leave that step in place, since the allowed press below relies on it to bring back the c and
    // the pair.
    harness.pressKey("z", kC);
    EXPECT_EQ(field->text(), u"ab");
    delegate.veto = false;
    harness.pressKey("z", kC);
    EXPECT_EQ(field->text(), u"abc\U0001D11E");
    // A new edit forgets what was undone.
    harness.typeText("!");
    // With the redo list emptied by the typed "!", this press changes nothing. If the undone Z had
    // been kept, the redo would alter the text.
    harness.pressKey("Z", kCS);
    EXPECT_EQ(field->text(), u"abc\U0001D11E!");
    // The clear button's clearing undoes too; setting the text by a call
    // forgets the history.
    field->setClearButtonMode(UITextFieldViewMode::kWhileEditing);
    // The button appears only while editing and is placed by layout, so a pass runs before its
    // rectangle is read.
    harness.advance(0);
    const GraphicsRect clear = field->clearButtonRect();
    // A null target view converts to window coordinates, which the tap expects.
    harness.tap(field->convertPointToView({ clear.x + clear.width / 2, clear.y + clear.height / 2 }, nullptr));
    EXPECT_EQ(field->text(), u"");
    harness.pressKey("z", kC);
    EXPECT_EQ(field->text(), u"abc\U0001D11E!");
    field->setText(u"set");
    EXPECT_FALSE(field->canPerformAction("undo:", nullptr));

    // A text view: Return ends a typing run; Delete runs merge.
    Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
    harness.window().addSubview(view);
    // First responder status moves from the field to the view, so the undo keys below act on the
    // view's own history.
    ASSERT_TRUE(view->becomeFirstResponder());
    harness.typeText("one");
    harness.pressKey(UIKey::kReturn);
    harness.typeText("two");
    // Moves the caret to the start, so the two Deletes remove the o and the n ahead of it and
    // leave "e\ntwo".
    view->setSelectedRange(0, 0);
    harness.pressKey(UIKey::kDelete);
    harness.pressKey(UIKey::kDelete);
    EXPECT_EQ(view->text(), u"e\ntwo");
    // Four steps for eight edits, newest first: both Deletes together, then "two", then the Return
    // by itself, then "one".
    const std::u16string viewSteps[] = { u"one\ntwo", u"one\n", u"one", u"" };
    for (const std::u16string& want : viewSteps) {
        harness.pressKey("z", kC);
        EXPECT_EQ(view->text(), want);
    }
}

TEST(UITextControlUndo, TheHistoryIsBoundedOldestFirst)
{
    UITextUndoHistory history;
    // Each insertion begins where the one before ended, so its position tells which it was: entry
    // i sits at i * 3. The checks expect the entries to stay separate, not to merge like typed
    // runs.
    for (size_t i = 0; i < UITextUndoHistory::kMaxEdits + 50; ++i)
        history.record(i * 3, u"", u"abc");
    size_t undone = 0;
    // nextUndo only looks at the newest step and didUndo moves past it, so without that call the
    // loop would not end.
    while (const UITextUndoHistory::Edit* edit = history.nextUndo()) {
        // The first step seen is entry kMaxEdits + 49 and the last is entry 50, at position 150.
        // Entries 0 to 49 were dropped to keep within the limit.
        EXPECT_EQ(edit->at, (UITextUndoHistory::kMaxEdits + 49 - undone) * 3) << "newest first";
        history.didUndo();
        ++undone;
    }
    EXPECT_EQ(undone, UITextUndoHistory::kMaxEdits);
    // A megabyte edit and more: the older ones give way, the newest stays.
    UITextUndoHistory big;
    big.record(0, u"", u"abc");
    // This one edit is larger than the whole unit limit. It is kept all the same, so the latest
    // change can be undone, and the small edit before it is dropped.
    big.record(3, u"", std::u16string(UITextUndoHistory::kMaxUnits + 1, u'x'));
    ASSERT_TRUE(big.nextUndo());
    EXPECT_EQ(big.nextUndo()->at, 3u);
    big.didUndo();
    EXPECT_FALSE(big.canUndo());
}

// CR LF, a lone CR and a lone LF each become one LF. The LF followed by CR LF is two breaks, which
// leaves an empty line, so the lines are a, b, c, an empty one and d.
TEST(UITextViewEditing, PastedLineEndsOfOtherSystemsBecomeOneBreakEach)
{
    UITestHarness harness;
    Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
    harness.window().addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    UIPasteboard::generalPasteboard().setString("a\r\nb\rc\n\r\nd");
    harness.pressKey("v", kUIKeyModifierControl);
    EXPECT_EQ(view->text(), u"a\nb\nc\n\nd");
    EXPECT_EQ(view->lines().size(), 5u);
    // Right from after "a" is one step onto "b"'s line.
    view->setSelectedRange(1, 0);
    harness.pressKey(UIKey::kRight);
    EXPECT_EQ(view->selectedLocation(), 2u);
}

TEST(UITextControlTaps, ADragInAFieldSelectsFromWhereItBegan)
{
    const struct {
        const char* what;
        size_t from, to;
        // Points added to the right of the target caret. With 80 the drag ends beyond the text and
        // the selection stops at 17, giving 11 units from 6. With 4 the movement is too small to
        // count as a drag.
        double past;
        size_t location, length;
    } kCases[] = {
        { "rightwards", 2, 8, 0, 2, 6 },
        { "leftwards", 8, 2, 0, 2, 6 },
        { "out past the right edge", 6, 17, 80, 6, 11 },
        { "a short move is a tap", 6, 6, 4, 6, 0 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<UITextField> field = UITextField::Create({ 10, 20, 300, 31 });
        harness.window().addSubview(field);
        field->setText(u"alpha beta, gamma");
        harness.advance(0);
        const GraphicsPoint from = harness.pointInView(*field, Centre(field->caretRectForOffset(c.from)));
        GraphicsPoint to = harness.pointInView(*field, Centre(field->caretRectForOffset(c.to)));
        to.x += c.past;
        harness.drag(from, to);
        EXPECT_TRUE(field->isFirstResponder());
        // The selection is reported from its lower end whichever way the finger went, so 2 to 8
        // and 8 to 2 both give start 2 and length 6.
        EXPECT_EQ(field->selectionStart(), c.location);
        EXPECT_EQ(field->selectionLength(), c.length);
        // A tap afterwards places the caret again.
        harness.advance(1);
        harness.tap(from);
        EXPECT_EQ(field->selectionStart(), c.from);
        EXPECT_EQ(field->selectionLength(), 0u);
    }
}

TEST(UITextInputCaret, TheWindowFindsTheFirstRespondersCaretForAnInputMethod)
{
    UITestHarness harness;
    EXPECT_FALSE(harness.window().textCaretRect()) << "no first responder";
    Ref<UITextField> field = UITextField::Create({ 20, 100, 300, 31 });
    harness.window().addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const std::optional<GraphicsRect> empty = harness.window().textCaretRect();
    ASSERT_TRUE(empty);
    // The field's frame starts at 20, 100 and ends at 131 down. A rectangle in the field's own
    // coordinates would start near zero and fail here, so this checks that the window's
    // coordinates are used.
    EXPECT_GE(empty->x, 20);
    EXPECT_GT(empty->y, 100);
    EXPECT_LT(empty->MaxY(), 131);
    harness.typeText("caret");
    const std::optional<GraphicsRect> typed = harness.window().textCaretRect();
    ASSERT_TRUE(typed);
    EXPECT_GT(typed->x, empty->x + 20) << "the caret moved on with the text";
    EXPECT_EQ(typed->y, empty->y);

    // A scrolled text view: the caret of its last line, less the scroll.
    Ref<UITextView> view = UITextView::Create({ 10, 200, 300, 100 });
    harness.window().addSubview(view);
    std::u16string lines;
    for (int i = 0; i < 30; ++i)
        lines += u"line\n";
    view->setText(lines);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedRange(lines.size(), 0);
    // Brings the end into view, so the offset is above zero. The position check below would prove
    // nothing about scrolling in an unscrolled view.
    view->scrollRangeToVisible(lines.size(), 0);
    ASSERT_GT(view->contentOffset().y, 0);
    const GraphicsRect inContent = view->caretRectForOffset(lines.size());
    const std::optional<GraphicsRect> shown = harness.window().textCaretRect();
    ASSERT_TRUE(shown);
    // From content to window: add the view's top of 200 and subtract the scroll offset. The view's
    // bottom is at 300, which bounds the caret's lower edge.
    EXPECT_DOUBLE_EQ(shown->y, 200 + inContent.y - view->contentOffset().y);
    EXPECT_DOUBLE_EQ(shown->x, 10 + inContent.x);
    EXPECT_LE(shown->MaxY(), 300) << "kept in view";

    // Not a text responder any more: none.
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_FALSE(harness.window().textCaretRect());
}

TEST(UITextViewScrolling, TheCaretStaysInViewAndOnlyLinesInViewDraw)
{
    UITestHarness harness;
    Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 120 });
    harness.window().addSubview(view);
    std::u16string text;
    for (int i = 1; i <= 40; ++i)
        text += u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + u"\n";
    view->setText(text);
    // Forty lines that each end in a break leave an empty line after the last one, so the content
    // is taller than forty line heights.
    EXPECT_GT(view->contentSize().height, 40 * view->font().lineHeight());
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedRange(view->text().size(), 0);
    // No scroll call comes before this, so setting the selection must itself have brought the
    // caret into view. The small tolerance absorbs floating-point rounding at the bottom edge.
    const GraphicsRect caret = view->caretRectForOffset(view->text().size());
    EXPECT_GE(caret.y, view->contentOffset().y);
    EXPECT_LE(caret.MaxY(), view->contentOffset().y + 120 + 1e-9);
    view->scrollRangeToVisible(0, 0);
    EXPECT_EQ(view->contentOffset().y, 0);
    // Each line is seven units with its break, so half of the 280 units is offset 140, the start
    // of the twenty-first line, well below the 120 points first in view.
    view->scrollRangeToVisible(view->text().size() / 2, 0);
    EXPECT_GT(view->contentOffset().y, 0);
    // Typing at the end brings it back.
    harness.pressKey(UIKey::kEnd);
    harness.typeText("end");
    // The furthest offset is the content height less the view's 120. Landing within two line
    // heights of it shows that typing scrolled back to the end.
    EXPECT_GT(view->contentOffset().y, view->contentSize().height - 120 - view->font().lineHeight() * 2);
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-controls";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(harness.writePNG((dir / "text_view@2x.png").string(), 2));
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Hello ends at 5, big covers 7 to 9, world starts at 11 and Next at 18. Word moves stop at word
// ends going forward and at word starts going backward, so 5 gives 10 and 11 gives 7. The sentence
// move from 3 gives 18, past the full stop and the space after it.
TEST(UITextInputTokenizer, WordsSentencesAndVisualLines)
{
    UITestHarness harness;
    Ref<UITextView> view = UITextView::Create({ 10, 80, 300, 200 });
    harness.window().addSubview(view);
    view->setText(u"Hello, big world. Next one");
    UITextInputTokenizer* tokenizer = view->tokenizer();
    ASSERT_TRUE(tokenizer);
    RefPtr<UITextPosition> begin = view->beginningOfDocument();
    auto at = [&](long offset) { return view->positionFromPosition(begin.get(), offset); };
    // A null position maps to -1, which is no valid offset, so a move that finds no boundary fails
    // its row instead of dereferencing null.
    auto offsetOf
        = [&](const RefPtr<UITextPosition>& p) { return p ? view->offsetFromPosition(begin.get(), p.get()) : -1; };
    const struct {
        long from;
        int granularity, direction;
        long to;
    } kMoves[] = {
        { 0, kUITextGranularityWord, kUITextStorageDirectionForward, 5 },
        { 5, kUITextGranularityWord, kUITextStorageDirectionForward, 10 },
        { 12, kUITextGranularityWord, kUITextStorageDirectionBackward, 11 },
        { 11, kUITextGranularityWord, kUITextStorageDirectionBackward, 7 },
        { 3, kUITextGranularitySentence, kUITextStorageDirectionForward, 18 },
        { 20, kUITextGranularityDocument, kUITextStorageDirectionForward, 26 },
        { 20, kUITextGranularityCharacter, kUITextStorageDirectionBackward, 19 },
    };
    for (const auto& m : kMoves) {
        SCOPED_TRACE(m.from);
        // The temporary position made by at() lives until the end of the full expression, so the
        // raw pointer stays valid during the call.
        EXPECT_EQ(
            offsetOf(tokenizer->positionFromPositionToBoundary(at(m.from).get(), m.granularity, m.direction)), m.to);
    }
    RefPtr<UITextRange> word
        = tokenizer->rangeEnclosingPosition(at(8).get(), kUITextGranularityWord, kUITextStorageDirectionForward);
    ASSERT_TRUE(word);
    EXPECT_EQ(view->textInRange(word.get()), u"big");
    EXPECT_FALSE(tokenizer->rangeEnclosingPosition(at(5).get(), kUITextGranularityWord, kUITextStorageDirectionForward))
        << "a comma is in no word";
    EXPECT_TRUE(tokenizer->isPositionAtBoundary(at(7).get(), kUITextGranularityWord, kUITextStorageDirectionBackward))
        << "a word starts here";
    EXPECT_TRUE(tokenizer->isPositionAtBoundary(at(10).get(), kUITextGranularityWord, kUITextStorageDirectionForward))
        << "a word ends here";
    EXPECT_FALSE(tokenizer->isPositionAtBoundary(at(8).get(), kUITextGranularityWord, kUITextStorageDirectionBackward));

    // Home and End go to the visual line's ends in a narrow view.
    view->setFrame({ 10, 80, 90, 200 });
    ASSERT_GT(view->lines().size(), 2u);
    ASSERT_TRUE(view->becomeFirstResponder());
    const StringDrawing::Line second = view->lines()[1];
    // One unit into the second line, so that Home has somewhere to go and cannot pass by leaving
    // the caret still.
    view->setSelectedRange(second.start + 1, 0);
    harness.pressKey(UIKey::kHome);
    EXPECT_EQ(view->selectedLocation(), second.start);
    harness.pressKey(UIKey::kEnd);
    EXPECT_GT(view->selectedLocation(), second.start);
    // End must stay below start + length, inside the wrapped line's own range, so the caret does
    // not slip onto the line after it.
    EXPECT_LT(view->selectedLocation(), second.start + second.length);
}

} // namespace
} // namespace kelmo
