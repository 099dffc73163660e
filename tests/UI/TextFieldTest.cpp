// Text fields driven by harness touches and keys: the delegate's order
// and vetoes, editing events and notifications, Return, Tab and Escape,
// secure entry, the pasteboard, the clear button, the caret's blink and
// view, and hostile text.

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Makes readable ASCII for the log rather than real UTF-8: each UTF-16 unit from 0x80 up becomes
// one question mark, so a surrogate pair shows as two.
std::string U8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// Logs every delegate call and control event; answers as told.
class FieldLog final : public UITextFieldDelegate {
public:
    std::vector<std::string> calls;
    // The answers to the delegate's questions. All start as yes, so a test switches off only the
    // one it is about.
    bool begin = true, end = true, change = true, clear = true, returns = true;
    // Runs inside the should-change call, after it is logged and before it is answered, so a test
    // can alter the field in the middle of an edit.
    std::function<void(UITextField&)> insideChange;

    // A name is put before every entry, as in "c should end", to tell several logs apart; without
    // one the entries are bare.
    explicit FieldLog(std::string name = {}) : m_name(std::move(name)) { }
    // Connects both channels, the delegate and the control events, to one list, so their order
    // relative to each other can be checked. It also registers an ended-on-exit action, and that
    // alone makes Return end editing.
    void watch(UITextField& field)
    {
        field.setDelegate(this);
        const struct {
            unsigned bit;
            const char* name;
        } kEvents[]
            = { { kUIControlEventEditingDidBegin, "event begin" }, { kUIControlEventEditingChanged, "event changed" },
                  { kUIControlEventEditingDidEnd, "event end" }, { kUIControlEventEditingDidEndOnExit, "event exit" } };
        for (const auto& each : kEvents) {
            // The action outlives this loop, so it captures its own copy of the name.
            const std::string name = each.name;
            // The log itself is the target, which lets a test take one action away again with
            // removeTarget and the same event bit.
            field.addTarget(
                this, [this, name](UIControl&, UIEvent*) { note(name); }, each.bit);
        }
    }
    // The comma logs first and then yields the answer, so a refused call still appears in the
    // list.
    bool textFieldShouldBeginEditing(UITextField&) override { return note("should begin"), begin; }
    void textFieldDidBeginEditing(UITextField&) override { note("did begin"); }
    bool textFieldShouldEndEditing(UITextField&) override { return note("should end"), end; }
    void textFieldDidEndEditing(UITextField&) override { note("did end"); }
    bool shouldChangeCharactersInRange(
        UITextField& field, size_t at, size_t length, const std::u16string& with) override
    {
        // Typing "b" after "a" logs "should change 1,0 b": position, length replaced, then the new
        // text.
        note("should change " + std::to_string(at) + "," + std::to_string(length) + " " + U8(with));
        if (insideChange)
            insideChange(field);
        return change;
    }
    bool textFieldShouldClear(UITextField&) override { return note("should clear"), clear; }
    bool textFieldShouldReturn(UITextField&) override { return note("should return"), returns; }

private:
    void note(const std::string& what) { calls.push_back(m_name.empty() ? what : m_name + " " + what); }
    std::string m_name;
};

Ref<UITextField> AddField(UITestHarness& harness, GraphicsRect frame)
{
    Ref<UITextField> field = UITextField::Create(frame);
    field->setBorderStyle(UITextBorderStyle::kRoundedRect);
    harness.window().addSubview(field);
    return field;
}

// Gives the view's centre in window coordinates, which is what the harness's touches take.
GraphicsPoint Middle(UIView& view)
{
    return view.convertPointToView({ view.bounds().width / 2, view.bounds().height / 2 }, nullptr);
}

TEST(UITextFieldEditing, TapTypeReturnAndTheOrderOfCalls)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    FieldLog log;
    log.watch(field);
    int notified = 0;
    // The address of the counter serves as the observer's identity for the later removal, and
    // passing the field limits the count to its own notifications.
    NotificationCenter::Default().AddObserver(
        &notified, &UITextField::kTextDidChangeNotification(), field.get(), [&](const Notification&) { ++notified; });
    harness.tap(Middle(field));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    harness.typeText("ab");
    EXPECT_EQ(field->text(), u"ab");
    // One notification for each character typed.
    EXPECT_EQ(notified, 2);
    harness.pressKey(UIKey::kReturn);
    // Delegate calls come before the matching control event, and the exit event comes before
    // should-end: the action runs first and editing ends after it.
    EXPECT_EQ(log.calls,
        (std::vector<std::string> { "should begin", "did begin", "event begin", "should change 0,0 a", "event changed",
            "should change 1,0 b", "event changed", "should return", "event exit", "should end", "did end",
            "event end" }))
        << "Return ends editing because an action is registered for ended-on-exit";
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), u"ab") << "Return types nothing in a field";

    // Without an ended-on-exit action Return keeps the field editing.
    field->removeTarget(&log, kUIControlEventEditingDidEndOnExit);
    // Starts the list afresh, so the last entry checked below can only come from the second round.
    log.calls.clear();
    ASSERT_TRUE(field->becomeFirstResponder());
    harness.pressKey(UIKey::kReturn);
    EXPECT_TRUE(field->isFirstResponder());
    // With should-return as the last entry, no should-end followed it, so editing was never asked
    // to stop.
    EXPECT_EQ(log.calls.back(), "should return");
    // Escape ends it.
    harness.pressKey(UIKey::kEscape);
    EXPECT_FALSE(field->isFirstResponder());
    // The block writes to a local counter, so it is removed before that counter goes out of scope.
    NotificationCenter::Default().RemoveObserver(&notified);
}

TEST(UITextFieldEditing, VetoesKeepTextCaretAndFocus)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    FieldLog log;
    log.watch(field);
    log.begin = false;
    harness.tap(Middle(field));
    EXPECT_FALSE(field->isFirstResponder()) << "should-begin said no";
    log.begin = true;
    field->setText(u"hello");
    ASSERT_TRUE(field->becomeFirstResponder());
    // Between "he" and "llo", so BackSpace and Delete both have a character to remove and only the
    // veto can stop them.
    field->setSelection(2, 0);
    log.change = false;
    harness.typeText("X");
    harness.pressKey(UIKey::kBackSpace);
    harness.pressKey(UIKey::kDelete);
    EXPECT_EQ(field->text(), u"hello");
    // A refused edit must leave the caret where it was as well as the text.
    EXPECT_EQ(field->selectionStart(), 2u);
    EXPECT_EQ(field->selectionLength(), 0u);
    log.change = true;
    log.end = false;
    // The refusal reaches the caller as false, and the field stays in editing.
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());

    // Should-clear answering no keeps the text.
    log.end = true;
    // In this mode the button needs both editing and some text, and the field has both at this
    // point.
    field->setClearButtonMode(UITextFieldViewMode::kWhileEditing);
    ASSERT_TRUE(field->showsClearButton());
    log.clear = false;
    // The rect is in the field's own coordinates, so each tap converts it to the window's. The
    // refused tap leaves the button in place, which is why the same rect serves twice.
    const GraphicsRect clear = field->clearButtonRect();
    harness.tap(field->convertPointToView({ clear.x + clear.width / 2, clear.y + clear.height / 2 }, nullptr));
    EXPECT_EQ(field->text(), u"hello");
    EXPECT_EQ(log.calls.back(), "should clear");
    log.clear = true;
    // The same tap with the answer yes empties the field, which shows that the veto alone had kept
    // the text.
    harness.tap(field->convertPointToView({ clear.x + clear.width / 2, clear.y + clear.height / 2 }, nullptr));
    EXPECT_EQ(field->text(), u"");
    EXPECT_FALSE(field->showsClearButton()) << "nothing to clear";
}

// The delegate answers yes in every case but changes the field before answering. The typed "c"
// must then be dropped: the field keeps the delegate's "mine", or the old "ab" when it lost focus.
TEST(UITextFieldEditing, DelegatesThatEditResignOrRemoveInsideShouldChange)
{
    const struct {
        const char* what;
        std::function<void(UITextField&)> inside;
        std::u16string text;
    } kCases[] = {
        { "sets the text", [](UITextField& f) { f.setText(u"mine"); }, u"mine" },
        { "resigns the field", [](UITextField& f) { f.resignFirstResponder(); }, u"ab" },
        { "removes the field", [](UITextField& f) { f.removeFromSuperview(); }, u"ab" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, since one of them takes the field out of its window.
        UITestHarness harness;
        Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
        FieldLog log;
        log.watch(field);
        field->setText(u"ab");
        ASSERT_TRUE(field->becomeFirstResponder());
        // Set only after the text and focus are in place, so it runs for the typed key alone.
        log.insideChange = c.inside;
        harness.typeText("c");
        EXPECT_EQ(field->text(), c.text);
        // Keys after the field left go nowhere.
        log.insideChange = nullptr;
        harness.typeText("d");
        // A case that leaves the field focused may accept the "d", so the text is checked again
        // only if focus was lost.
        if (!field->isFirstResponder()) {
            EXPECT_EQ(field->text(), c.text);
        }
    }
}

TEST(UITextFieldEditing, TabMovesInReadingOrderAndAVetoStopsIt)
{
    UITestHarness harness;
    // Added out of order: reading order is by place.
    Ref<UITextField> third = AddField(harness, { 20, 200, 300, 31 });
    // These two share a row, so x decides between them: 20 comes before 180. The field at y = 200
    // comes after both although it was added first.
    Ref<UITextField> first = AddField(harness, { 20, 100, 140, 31 });
    Ref<UITextField> second = AddField(harness, { 180, 100, 140, 31 });
    FieldLog a("a"), b("b"), c("c");
    a.watch(first);
    b.watch(second);
    c.watch(third);
    ASSERT_TRUE(first->becomeFirstResponder());
    harness.pressKey(UIKey::kTab);
    EXPECT_TRUE(second->isFirstResponder());
    harness.pressKey(UIKey::kTab);
    EXPECT_TRUE(third->isFirstResponder());
    harness.pressKey(UIKey::kTab);
    EXPECT_TRUE(first->isFirstResponder()) << "round again";
    // Shift reverses the order, and going back from the first field wraps round to the last.
    harness.pressKey(UIKey::kTab, kUIKeyModifierShift);
    EXPECT_TRUE(third->isFirstResponder());
    c.end = false;
    harness.pressKey(UIKey::kTab);
    EXPECT_TRUE(third->isFirstResponder()) << "should-end said no";
    // The refusal is the last thing logged for this field, so it got no did-end and no end event.
    EXPECT_EQ(c.calls.back(), "c should end");
    EXPECT_EQ(b.calls.back(), "b event end") << "the second was not asked to begin";
}

TEST(UITextFieldEditing, SecureEntryRefusesCopyAndThePasteboardRoundTrips)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    field->setText(u"line one");
    ASSERT_TRUE(field->becomeFirstResponder());
    // A known string beforehand, so the check after copying proves that it was replaced.
    UIPasteboard::generalPasteboard().setString("before");
    harness.pressKey("a", kUIKeyModifierControl);
    EXPECT_EQ(field->selectionLength(), 8u);
    harness.pressKey("c", kUIKeyModifierControl);
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "line one");
    // Drops the selection and puts the caret at the end, so the paste appends instead of replacing
    // everything.
    harness.pressKey(UIKey::kEnd);
    // Pasted line ends become spaces; invalid UTF-8 becomes U+FFFD.
    UIPasteboard::generalPasteboard().setString(" a\r\nb\nc\xff");
    harness.pressKey("v", kUIKeyModifierControl);
    // The pair \r\n counts as one line end and gives one space, so " a\r\nb\nc" arrives as " a b
    // c".
    EXPECT_EQ(field->text(), u"line one a b c\uFFFD");

    field->setSecureTextEntry(true);
    // A new marker on the pasteboard: a copy or cut that got through would overwrite it.
    UIPasteboard::generalPasteboard().setString("kept");
    harness.pressKey("a", kUIKeyModifierControl);
    harness.pressKey("c", kUIKeyModifierControl);
    harness.pressKey("x", kUIKeyModifierControl);
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "kept") << "no copy or cut of a secret";
    EXPECT_EQ(field->text(), u"line one a b c\uFFFD");
    EXPECT_FALSE(field->canPerformAction("copy:", nullptr));
    // Secure entry blocks text from leaving the field but still lets it come in.
    EXPECT_TRUE(field->canPerformAction("paste:", nullptr));
    harness.render(1);
}

TEST(UITextFieldEditing, ShiftArrowsHomeEndAndSurrogatePairs)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    ASSERT_TRUE(field->becomeFirstResponder());
    // The keys arrive as UTF-8 and are stored as UTF-16. The text is 9 units long, since the clef
    // takes two, and offsets below count units.
    harness.typeText("h\xC3\xA9llo \xF0\x9D\x84\x9E!");
    EXPECT_EQ(field->text(), u"h\u00e9llo \U0001D11E!");
    harness.pressKey(UIKey::kLeft);
    // The first Left moves from 9 to 8, before the exclamation mark. This one steps over both
    // halves of the pair, to 6; stopping at 7 would split the character.
    harness.pressKey(UIKey::kLeft, kUIKeyModifierShift);
    EXPECT_EQ(field->selectionStart(), 6u) << "the pair is one character";
    EXPECT_EQ(field->selectionLength(), 2u);
    harness.pressKey(UIKey::kBackSpace);
    EXPECT_EQ(field->text(), u"h\u00e9llo !");
    harness.pressKey(UIKey::kHome, kUIKeyModifierShift);
    // Deleting the pair left the caret at 6, so Shift-Home selects the 6 units before it.
    EXPECT_EQ(field->selectionStart(), 0u);
    EXPECT_EQ(field->selectionLength(), 6u);
    harness.pressKey(UIKey::kEnd);
    EXPECT_EQ(field->selectionStart(), 7u);
    harness.pressKey(UIKey::kUp);
    EXPECT_EQ(field->selectionStart(), 0u) << "up goes to the start of one line";
    // Held BackSpace from the end: one press and the repeats.
    harness.pressKey(UIKey::kEnd);
    harness.holdKey(UIKey::kBackSpace, 0.8);
    // Five deletions take the 7 units down to 2.
    EXPECT_EQ(field->text(), u"h\u00e9") << "a press and four repeats by 0.8 s";
    // Lone surrogates from an input method become U+FFFD.
    harness.window().commitMarkedText(std::u16string(1, char16_t(0xD800)) + u"x" + std::u16string(1, char16_t(0xDC00)));
    // The committed text goes in at the caret after the first two units. Each half of a pair
    // standing alone is replaced by itself, and the x between them stays.
    EXPECT_EQ(field->text().substr(2), u"\uFFFDx\uFFFD");
}

TEST(UITextFieldEditing, CaretBlinksAndEditMenuOnALongPress)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    field->setText(u"word");
    harness.tap(Middle(field));
    ASSERT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isCaretVisible());
    // The caret changes state every half second, starting visible when editing begins.
    harness.advance(0.5);
    EXPECT_FALSE(field->isCaretVisible());
    harness.advance(0.5);
    EXPECT_TRUE(field->isCaretVisible());
    harness.advance(0.4);
    harness.typeText("s");
    // 0.8 s have passed since the caret last appeared, but only 0.4 s since the key. Without the
    // restart it would be hidden by now; 0.2 s more passes the half second after the key.
    harness.advance(0.4);
    EXPECT_TRUE(field->isCaretVisible()) << "typing restarts the blink";
    harness.advance(0.2);
    EXPECT_FALSE(field->isCaretVisible());

    // An empty selection keeps copy out of the menu, and the string put on the pasteboard next
    // gives paste something to offer.
    field->setSelection(0, 0);
    UIPasteboard::generalPasteboard().setString("clip");
    harness.longPress(Middle(field), 0.8);
    UIMenuController& menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> titles;
    // Collects the action names, such as "paste:", rather than the titles shown to the user.
    for (const UIMenuItem& item : menu.visibleItems())
        titles.push_back(item.action);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "paste:"), 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "copy:"), 0) << "nothing selected";
    EXPECT_TRUE(harness.tapMenuItem("Select All"));
    // "word" and the typed "s" make five units.
    EXPECT_EQ(field->selectionLength(), 5u);
    // The window losing the keyboard focus hides the caret; it comes back
    // with the focus.
    harness.window().setHasKeyboardFocus(false);
    // Two checks half a second apart cover both phases of the blink, so a caret that was still
    // blinking would be caught by one of them.
    harness.advance(0.5);
    EXPECT_FALSE(field->isCaretVisible());
    harness.advance(0.5);
    EXPECT_FALSE(field->isCaretVisible());
    harness.window().setHasKeyboardFocus(true);
    // Typing restarts the blink, so the caret must be visible at once whatever phase it was in.
    harness.typeText("t");
    EXPECT_TRUE(field->isCaretVisible());
    field->resignFirstResponder();
    EXPECT_FALSE(field->isCaretVisible());
}

TEST(UITextFieldHostile, AHugePasteIsRefusedWholeAndAMegabyteLineDrawsItsVisiblePart)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    field->setText(u"keep");
    ASSERT_TRUE(field->becomeFirstResponder());
    // One character over the limit. The letter is a single byte in UTF-8 and a single unit in
    // UTF-16, so the size is the same either way.
    std::string huge(UILimits::kMaxInsertedText + 1, 'a');
    UIPasteboard::generalPasteboard().setString(huge);
    harness.pressKey("v", kUIKeyModifierControl);
    EXPECT_EQ(field->text(), u"keep") << "refused whole";

    // A megabyte that fits the limit: the run loop keeps turning, and only
    // the visible part is laid out.
    std::string megabyte(UILimits::kMaxInsertedText - 8, 'w');
    UIPasteboard::generalPasteboard().setString(megabyte);
    // Counts turns of a 0.01 s timer. About five fit into the 0.05 s after the paste, and at least
    // four must arrive, so the paste may not hold up the run loop.
    int turns = 0;
    Ref<Timer> ticker = harness.runLoop().ScheduleTimer(0.01, true, [&](Timer&) { ++turns; });
    harness.pressKey("v", kUIKeyModifierControl);
    harness.advance(0.05);
    EXPECT_GE(turns, 4);
    // The block refers to the local counter, so the timer is stopped as soon as the count has been
    // read.
    ticker->Invalidate();
    // The paste is added to the 4 units of "keep", and nothing is cut off.
    EXPECT_EQ(field->text().size(), 4 + megabyte.size());
    // The first unit on screen lies within the last 1024 of about a million, so the field scrolled
    // along with the caret.
    EXPECT_GT(field->firstVisibleUnit(), field->text().size() - 1024) << "scrolled to the caret at the end";
    const GraphicsRect caret = field->caretRectForOffset(field->text().size());
    // The caret may stand at most 2 points past the right edge of the text area.
    EXPECT_LE(caret.MaxX(), field->textRect().MaxX() + 2);
    harness.render(1);
    // Typing at the end stays cheap and in view.
    harness.typeText("xyz");
    EXPECT_EQ(field->text().substr(field->text().size() - 3), u"xyz");
    // Hit testing has to allow for the scroll as well: a point at the right edge maps to the end
    // of the whole text.
    EXPECT_EQ(field->offsetAtPoint({ field->textRect().MaxX(), 15 }), field->text().size());
}

TEST(UITextFieldDrawing, PlaceholderIsNeverTheTextAndClearsOnBegin)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    field->setPlaceholder(u"Name");
    // The placeholder is kept apart from the text, so an empty field still reports no text while
    // one is set.
    EXPECT_EQ(field->text(), u"");
    EXPECT_FALSE(field->hasText());
    field->setText(u"old");
    // Takes effect when editing begins: the text set before is gone as soon as the field becomes
    // first responder.
    field->setClearsOnBeginEditing(true);
    FieldLog log;
    log.watch(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), u"");
    Ref<UIView> left = UIView::Create({ 0, 0, 30, 20 });
    field->setLeftView(left);
    field->setLeftViewMode(UITextFieldViewMode::kUnlessEditing);
    // The left view is hidden and the text area moved during layout, so layout is forced before
    // either is read.
    field->layoutIfNeeded();
    EXPECT_TRUE(left->isHidden());
    // While the left view is hidden, the text starts at the field's own inset of 7 points.
    EXPECT_EQ(field->textRect().x, 7);
    field->resignFirstResponder();
    field->layoutIfNeeded();
    EXPECT_FALSE(left->isHidden());
    // Once shown, the 30-point view decides where the text starts, in place of the 7-point inset.
    EXPECT_EQ(field->textRect().x, 30);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(UITextFieldHostile, TenThousandQueuedRepeatsAndAHugeStretchedImage)
{
    UITestHarness harness;
    Ref<UITextField> field = AddField(harness, { 20, 100, 300, 31 });
    // More characters than repeats, so the text never runs out and every repeat has one to delete.
    field->setText(std::u16string(12000, u'a'));
    ASSERT_TRUE(field->becomeFirstResponder());
    // 10,000 repeats queued at once, as a window drains a flood, then one
    // pass of the run loop.
    UIKeyCommand repeat = UIKeyCommand::ForKey(UIKey::kBackSpace);
    // Marks the command as coming from a held key rather than a new press.
    repeat.repeat = true;
    // Sent straight to the window with no run loop pass between them, so all of them are waiting
    // together.
    for (int i = 0; i < 10000; ++i)
        harness.window().sendKeyCommand(repeat);
    harness.advance(0);
    // Exactly one character goes for each repeat, none lost or merged, which leaves 2000.
    EXPECT_EQ(field->text().size(), 12000u - 10000u);
    // After shrinking this far the field must have scrolled back, so that the caret is in the text
    // area.
    EXPECT_LE(field->caretRectForOffset(field->text().size()).MaxX(), field->textRect().MaxX() + 2);

    // A 1 x 1 picture stretched over a control 10^5 points wide: the
    // graphics layer's caps bound what is drawn.
    RefPtr<GraphicsContext> pixel = GraphicsContext::CreateImageContext({ 1, 1 }, 1);
    ASSERT_TRUE(pixel);
    // One solid colour, so any pixel of the stretched picture has a known value.
    pixel->Clear({ 0.2, 0.4, 0.6, 1 });
    RefPtr<GraphicsImage> image = pixel->CreateImageSnapshot();
    ASSERT_TRUE(image);
    // A left cap of 5 does not fit a picture 1 point wide, so it is cut down to 0 and the single
    // column is left to stretch.
    Ref<UIImage> stretched = UIImage::Create(image.releaseNonNull())->stretchableImageWithLeftCapWidth(5, 0);
    EXPECT_EQ(stretched->leftCapWidth(), 0) << "a cap leaves a point to stretch";
    // The field itself is made just as wide, so the render below has both an oversized text field
    // and an oversized picture.
    field->setFrame({ 0, 200, 1e5, 31 });
    field->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIImageView> wide = UIImageView::Create({ 0, 300, 1e5, 40 }, stretched);
    harness.window().addSubview(wide);
    RefPtr<GraphicsContext> render = harness.render(1);
    ASSERT_TRUE(render);
    // Draws the same picture into a context of 375 by 60, so most of the huge rect falls outside
    // it.
    RefPtr<GraphicsContext> direct = GraphicsContext::CreateImageContext({ 375, 60 }, 1);
    stretched->drawInRect(*direct, { 0, 0, 1e5, 60 });
    // Blue was 0.6, and 0.6 * 255 = 153, so the stretched picture really covers this point.
    EXPECT_EQ(direct->GetPixel(200, 30).blue, 153);
}

} // namespace
} // namespace kelmo
