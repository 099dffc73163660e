// Key commands: names and modifiers, delivery along the responder chain,
// the window's default (edit actions, text-input keys, Shift extension),
// and held keys on the harness's clock.

#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Plain text in lines split at "\n"; up and down keep the column.
class LineText final : public UIView, public UITextInput {
public:
    // An offset in UTF-16 units from 0 to the text's size. It is not adjusted when the text
    // changes, so a position kept across an edit may point elsewhere.
    struct Position final : UITextPosition {
        explicit Position(long o) : offset(o) { }
        long offset;
    };
    // Owns both ends, because start() and end() hand out bare pointers that are good only while
    // the range lives. The first end must not lie after the second: their difference is used as a
    // length, and a negative one would turn into a huge size_t.
    struct Range final : UITextRange {
        Range(long a, long b) : from(adoptRef(new Position(a))), to(adoptRef(new Position(b))) { }
        UITextPosition* start() const override { return from.get(); }
        UITextPosition* end() const override { return to.get(); }
        bool isEmpty() const override { return from->offset == to->offset; }
        Ref<Position> from, to;
    };
    static Ref<LineText> Create(std::u16string text) { return adoptRef(new LineText(std::move(text))); }
    // The cast is unchecked, so the view must be given positions it made itself, and not null.
    static long At(UITextPosition* p) { return static_cast<Position*>(p)->offset; }

    bool canBecomeFirstResponder() override { return true; }
    // Offers the four edit actions whatever the selection, so which of them arrive depends only on
    // the keys and their handlers.
    bool canPerformAction(const std::string& action, Object*) override
    {
        return action == "copy:" || action == "cut:" || action == "paste:" || action == "selectAll:";
    }
    // Only logs: a cut or paste leaves the text as it was.
    bool performAction(const std::string& action, Object*) override
    {
        log.push_back(action);
        return true;
    }
    bool hasText() override { return !text.empty(); }
    // Replaces the selection, or inserts at the caret when start and end are equal, and leaves the
    // caret after the new text. With "ab", the caret at 2 and "c", the text becomes "abc" and the
    // caret 3.
    void insertText(const std::u16string& t) override
    {
        text.replace(size_t(start), size_t(end - start), t);
        start = end = start + long(t.size());
        log.push_back("insert " + Unicode(t));
    }
    // An empty selection is first widened by one unit to the left, so the same erase serves both
    // cases. At offset 0 nothing is erased, yet "delete" is still logged.
    void deleteBackward() override
    {
        if (start == end && start > 0)
            --start;
        text.erase(size_t(start), size_t(end - start));
        end = start;
        log.push_back("delete");
    }
    std::u16string textInRange(UITextRange* r) override
    {
        return text.substr(size_t(At(r->start())), size_t(At(r->end()) - At(r->start())));
    }
    void replaceRange(UITextRange* r, const std::u16string& t) override
    {
        text.replace(size_t(At(r->start())), size_t(At(r->end()) - At(r->start())), t);
        // The range holds plain offsets that the edit above did not move, so its start can still
        // be read here.
        start = end = At(r->start()) + long(t.size());
        log.push_back("replace");
    }
    // Makes a new range for each call, a snapshot that later edits and key presses do not move.
    RefPtr<UITextRange> selectedTextRange() override { return adoptRef(new Range(start, end)); }
    // Stores two ends and no direction, so the view cannot say which end is the anchor. Shift
    // extension has to remember that outside the view.
    void setSelectedTextRange(UITextRange* r) override
    {
        start = At(r->start());
        end = At(r->end());
    }
    // Marked text is reported as none and the two calls below do nothing, so no composition can
    // get in the way of the keys.
    RefPtr<UITextRange> markedTextRange() override { return nullptr; }
    void setMarkedText(const std::u16string&, size_t, size_t) override { }
    void unmarkText() override { }
    RefPtr<UITextPosition> beginningOfDocument() override { return adoptRef(new Position(0)); }
    RefPtr<UITextPosition> endOfDocument() override { return adoptRef(new Position(long(text.size()))); }
    RefPtr<UITextRange> textRangeFromPosition(UITextPosition* a, UITextPosition* b) override
    {
        return adoptRef(new Range(At(a), At(b)));
    }
    // Null means there is no such place, as one step left of offset 0. The text's size itself is
    // allowed: it is the caret after the last character.
    RefPtr<UITextPosition> positionFromPosition(UITextPosition* p, long offset) override
    {
        const long to = At(p) + offset;
        return to < 0 || to > long(text.size()) ? nullptr : RefPtr<UITextPosition>(adoptRef(new Position(to)));
    }
    // Left and right count units and give null past the ends of the text. Up and down go one line
    // per step and stop at offset 0 or at the end of the text instead of giving null.
    RefPtr<UITextPosition> positionFromPositionInDirection(UITextPosition* p, int direction, long offset) override
    {
        if (direction == kUITextLayoutDirectionLeft)
            return positionFromPosition(p, -offset);
        if (direction == kUITextLayoutDirectionRight)
            return positionFromPosition(p, offset);
        long at = At(p);
        // The search starts at o - 1, so a caret standing before a newline belongs to the line
        // that newline ends: in "12\n34\n56" offset 5 gives 3. Offset 0 is handled apart because o
        // - 1 would wrap round and search the whole text.
        auto lineBegin = [&](long o) {
            const size_t nl = o > 0 ? text.rfind(u'\n', size_t(o - 1)) : std::u16string::npos;
            return nl == std::u16string::npos ? 0L : long(nl) + 1;
        };
        // Gives the offset of the newline that ends the line, or the text's size on the last line.
        // A caret already at the line's end stays there: offset 5 gives 5.
        auto lineEnd = [&](long o) {
            const size_t nl = text.find(u'\n', size_t(o));
            return nl == std::u16string::npos ? long(text.size()) : long(nl);
        };
        // The column is measured afresh in each turn, so a step through a shorter line goes on
        // from that line's end.
        for (long i = 0; i < offset; ++i) {
            const long begin = lineBegin(at), column = at - begin;
            if (direction == kUITextLayoutDirectionUp) {
                if (begin == 0)
                    return adoptRef(new Position(0));
                const long previous = lineBegin(begin - 1);
                // begin - 1 is the newline that closes the line above, the farthest the caret may
                // go there. From offset 4 the line begins at 3 and the column is 1, so this gives
                // min(0 + 1, 2) = 1.
                at = std::min(previous + column, begin - 1);
            } else {
                const long end = lineEnd(at);
                if (end == long(text.size()))
                    return adoptRef(new Position(end));
                // end + 1 is where the next line begins. From offset 4 the line ends at 5, so this
                // gives min(6 + 1, 8) = 7.
                at = std::min(end + 1 + column, lineEnd(end + 1));
            }
        }
        return adoptRef(new Position(at));
    }
    UIComparisonResult comparePosition(UITextPosition* a, UITextPosition* b) override
    {
        return At(a) < At(b) ? UIComparisonResult::kAscending
                             : (At(a) == At(b) ? UIComparisonResult::kSame : UIComparisonResult::kDescending);
    }
    long offsetFromPosition(UITextPosition* a, UITextPosition* b) override { return At(b) - At(a); }
    GraphicsRect firstRectForRange(UITextRange*) override { return {}; }
    GraphicsRect caretRectForPosition(UITextPosition*) override { return {}; }
    RefPtr<UITextPosition> closestPositionToPoint(GraphicsPoint) override { return nullptr; }
    // Without a tokenizer the view offers no line boundaries, which is why Home and End are
    // expected to go to the ends of the whole text.
    UITextInputTokenizer* tokenizer() override { return nullptr; }

    // Narrows each unit to one char, which is right for ASCII only; that is all these tests
    // insert.
    static std::string Unicode(const std::u16string& t) { return std::string(t.begin(), t.end()); }

    std::u16string text;
    // The selection, with 0 <= start <= end <= text.size(); equal values make a caret. The tests
    // also set both directly.
    long start = 0, end = 0;
    std::vector<std::string> log;

private:
    explicit LineText(std::u16string t) : UIView({ 0, 0, 100, 100 }), text(std::move(t)) { }
};

// A view or controller that logs each key command and takes those named.
class KeyLog {
public:
    // Not owned, and it must be set before the first key, as note() writes through it unchecked.
    // Several responders can share one log, which then shows the order they were asked in.
    std::vector<std::string>* log = nullptr;
    std::string who;
    std::vector<std::pair<std::string, unsigned>> takes;
    // Logs before it decides, so a command that is passed on leaves a trace too. Name and
    // modifiers must both match: an entry for "z" with Control lets Control + Shift + Z go by.
    bool note(const UIKeyCommand& command)
    {
        log->push_back(who + " " + command.name + (command.repeat ? " repeat" : ""));
        for (const auto& [name, modifiers] : takes) {
            if (command.is(name, modifiers))
                return true;
        }
        return false;
    }
};

class KeyView final : public UIView, public KeyLog {
public:
    static Ref<KeyView> Create() { return adoptRef(new KeyView()); }
    // A command that is taken stops here; one that is not is left to the base class, so the
    // override does not cut short its handling.
    bool handleKeyCommand(const UIKeyCommand& command) override
    {
        return note(command) || UIView::handleKeyCommand(command);
    }

private:
    KeyView() : UIView({ 0, 0, 200, 200 }) { }
};

class KeyController final : public UIViewController, public KeyLog {
public:
    static Ref<KeyController> Create() { return adoptRef(new KeyController()); }
    bool handleKeyCommand(const UIKeyCommand& command) override
    {
        return note(command) || UIViewController::handleKeyCommand(command);
    }
};

// Different names may meet in one, as Prior and Page_Up do. A letter takes its case from Shift
// alone: "S" without Shift becomes "s". A name that is neither a known key nor a single character,
// such as F5, stays as it is and types nothing.
TEST(UIKeyCommandNames, NamedKeysModifiersAndTheServersOtherNames)
{
    const struct {
        const char* name;
        unsigned modifiers;
        const char* expectedName;
        bool named;
        // In UTF-16, so the four-byte name in the table becomes two units; one character does not
        // mean a length of 1.
        const char16_t* text;
    } kCases[] = {
        { "Tab", 0, "Tab", true, u"" },
        { "ISO_Left_Tab", kUIKeyModifierShift, "Tab", true, u"" },
        { "Prior", 0, "Page_Up", true, u"" },
        { "KP_Next", 0, "Page_Down", true, u"" },
        { "KP_Enter", 0, "Return", true, u"" },
        { "KP_Delete", 0, "Delete", true, u"" },
        { "s", kUIKeyModifierControl | kUIKeyModifierShift, "S", false, u"S" },
        { "S", 0, "s", false, u"s" },
        { "\xC3\xA9", 0, "\xC3\xA9", false, u"\u00e9" },
        { "\xF0\x9D\x84\x9E", 0, "\xF0\x9D\x84\x9E", false, u"\U0001D11E" },
        { "F5", 0, "F5", false, u"" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const UIKeyCommand command = UIKeyCommand::ForName(c.name, c.modifiers);
        EXPECT_EQ(command.name, c.expectedName);
        EXPECT_EQ(command.key().has_value(), c.named);
        EXPECT_EQ(command.text, c.text);
        EXPECT_EQ(command.modifierFlags(), c.modifiers);
    }
    const UIKeyCommand redo = UIKeyCommand::ForName("z", kUIKeyModifierControl | kUIKeyModifierShift);
    // The command's own name is "Z" because Shift is held. A handler may ask with either case, but
    // the modifiers have to match.
    EXPECT_TRUE(redo.is("z", kUIKeyModifierControl | kUIKeyModifierShift));
    EXPECT_TRUE(redo.is("Z", kUIKeyModifierControl | kUIKeyModifierShift));
    EXPECT_FALSE(redo.is("z", kUIKeyModifierControl)) << "Shift tells redo from undo";
    // Other names are understood on the asking side too: a command made as Tab answers to
    // ISO_Left_Tab.
    EXPECT_TRUE(UIKeyCommand::ForKey(UIKey::kTab, kUIKeyModifierShift).is("ISO_Left_Tab", kUIKeyModifierShift));
    // Compared with plain numbers, so a change to a constant shows here even if all other code
    // uses only its name.
    EXPECT_EQ(kUIKeyModifierShift, 1u << 17);
    EXPECT_EQ(kUIKeyModifierControl, 1u << 18);
    EXPECT_EQ(kUIKeyModifierAlternate, 1u << 19);
}

// The text sits in the holder and the holder in the controller's view, so a key at the text climbs
// through both, nearest first.
TEST(UIKeyCommandDelivery, FirstResponderThenTheChainThenTheRootController)
{
    UITestHarness harness;
    std::vector<std::string> log;
    Ref<KeyController> controller = KeyController::Create();
    controller->log = &log;
    controller->who = "controller";
    controller->takes = { { "s", kUIKeyModifierControl }, { "z", kUIKeyModifierControl } };
    harness.window().setRootViewController(controller.get());
    Ref<KeyView> holder = KeyView::Create();
    holder->log = &log;
    holder->who = "holder";
    holder->takes = { { "b", kUIKeyModifierControl } };
    controller->view()->addSubview(holder);
    Ref<LineText> text = LineText::Create(u"ab");
    holder->addSubview(text);

    // No first responder: the root controller hears keys first.
    harness.pressKey("s", kUIKeyModifierControl);
    EXPECT_EQ(log, (std::vector<std::string> { "controller s" }));
    log.clear();

    ASSERT_TRUE(text->becomeFirstResponder());
    harness.pressKey("b", kUIKeyModifierControl);
    harness.pressKey("z", kUIKeyModifierControl);
    harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
    EXPECT_EQ(log, (std::vector<std::string> { "holder b", "holder z", "controller z", "holder Z", "controller Z" }))
        << "the holder takes B; Z goes on to the controller, which takes only Control + Z";
    EXPECT_TRUE(text->log.empty()) << "Control keys type nothing";

    // Typing passes the chain too, then inserts.
    log.clear();
    text->start = text->end = 2;
    harness.typeText("c");
    EXPECT_EQ(log, (std::vector<std::string> { "holder c", "controller c" }));
    EXPECT_EQ(text->text, u"abc");
    // The log was declared after the harness and is destroyed before it. Taking the controller out
    // here means the window no longer leads to an object that writes to a dead log.
    harness.window().setRootViewController(nullptr);
}

TEST(UIKeyCommandDelivery, EditKeysBecomeActionsWhenNoHandlerTakesThem)
{
    UITestHarness harness;
    std::vector<std::string> log;
    Ref<KeyView> holder = KeyView::Create();
    holder->log = &log;
    holder->who = "holder";
    // The text offers cut: as well, so its absence from the text's log shows that a handler taking
    // the key keeps the default action from running.
    holder->takes = { { "x", kUIKeyModifierControl } };
    harness.window().addSubview(holder);
    Ref<LineText> text = LineText::Create(u"ab");
    holder->addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    harness.pressKey("c", kUIKeyModifierControl);
    harness.pressKey("x", kUIKeyModifierControl);
    // A capital without Shift counts as the small letter, so this is plain Control + V.
    harness.pressKey("V", kUIKeyModifierControl);
    harness.pressKey("a", kUIKeyModifierControl);
    harness.pressKey("a", kUIKeyModifierControl | kUIKeyModifierAlternate);
    harness.pressKey("c", kUIKeyModifierControl | kUIKeyModifierShift);
    EXPECT_EQ(text->log, (std::vector<std::string> { "copy:", "paste:", "selectAll:" }))
        << "the holder took cut; Alt or Shift make another command";
}

TEST(UIKeyCommandDelivery, ArrowsHomeEndAndShiftExtensionOnLines)
{
    // From offset 4 of "12\n34\n56" (the key trapper's table), then runs.
    const struct {
        const char* what;
        std::vector<std::pair<UIKey, unsigned>> keys;
        // The selection expected after the keys, as its lower end and its length. Shift+Up from 4
        // reaches 1, giving 1 and 3; Shift+End reaches 8, giving 4 and 4. After Shift+Right
        // selects 4 to 5, a plain Left goes to the lower end, 4, and not one further to 3.
        long start, length;
    } kCases[] = {
        { "Up", { { UIKey::kUp, 0 } }, 1, 0 },
        { "Down", { { UIKey::kDown, 0 } }, 7, 0 },
        { "Shift+Left", { { UIKey::kLeft, kUIKeyModifierShift } }, 3, 1 },
        { "Shift+Right", { { UIKey::kRight, kUIKeyModifierShift } }, 4, 1 },
        { "Shift+Left twice then Shift+Right keeps the anchor",
            { { UIKey::kLeft, kUIKeyModifierShift }, { UIKey::kLeft, kUIKeyModifierShift },
                { UIKey::kRight, kUIKeyModifierShift } },
            3, 1 },
        { "Shift+Left over the anchor to the right",
            { { UIKey::kLeft, kUIKeyModifierShift }, { UIKey::kRight, kUIKeyModifierShift },
                { UIKey::kRight, kUIKeyModifierShift } },
            4, 1 },
        { "Shift+Up", { { UIKey::kUp, kUIKeyModifierShift } }, 1, 3 },
        { "Left collapses a selection", { { UIKey::kRight, kUIKeyModifierShift }, { UIKey::kLeft, 0 } }, 4, 0 },
        { "Home and End without lines go to the ends", { { UIKey::kHome, 0 } }, 0, 0 },
        { "Shift+End", { { UIKey::kEnd, kUIKeyModifierShift } }, 4, 4 },
        { "Left at the start stays", { { UIKey::kHome, 0 }, { UIKey::kLeft, 0 } }, 0, 0 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new harness and view for each case, so an anchor left by one run of Shift keys cannot
        // reach the next.
        UITestHarness harness;
        Ref<LineText> text = LineText::Create(u"12\n34\n56");
        harness.window().addSubview(text);
        ASSERT_TRUE(text->becomeFirstResponder());
        // Between "3" and "4" on the middle line, column 1, so there is a line to go to both above
        // and below.
        text->start = text->end = 4;
        for (const auto& [key, modifiers] : c.keys)
            harness.pressKey(key, modifiers);
        EXPECT_EQ(text->start, c.start);
        EXPECT_EQ(text->end - text->start, c.length);
    }
}

TEST(UIKeyCommandDelivery, DeleteTabAndHeldKeys)
{
    UITestHarness harness;
    Ref<LineText> text = LineText::Create(u"abcdefghijklmnop");
    harness.window().addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    text->start = text->end = 1;
    // Deletes forward: the caret at 1 stays where it is and the "b" after it goes.
    harness.pressKey(UIKey::kDelete);
    EXPECT_EQ(text->text, u"acdefghijklmnop");
    // No handler takes Tab, so it is typed as a character at the caret, which the deletion left at
    // 1.
    harness.pressKey(UIKey::kTab);
    EXPECT_EQ(text->text, u"a\tcdefghijklmnop");
    text->start = text->end = long(text->text.size());
    harness.pressKey(UIKey::kDelete);
    EXPECT_EQ(text->text, u"a\tcdefghijklmnop") << "nothing after the caret";

    // Held for 1 s: the press, then repeats from 0.66 s every 0.04 s.
    std::vector<std::string> log;
    Ref<KeyView> holder = KeyView::Create();
    holder->log = &log;
    holder->who = "h";
    harness.window().addSubview(holder);
    // Puts the text under the holder, so its keys now pass a responder that logs them. First
    // responder is asked for again after the move.
    holder->addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    text->log.clear();
    const double before = harness.now();
    harness.holdKey(UIKey::kBackSpace, 1.0);
    EXPECT_NEAR(harness.now() - before, 1.0, 1e-9);
    // With the two times named above, 0.34 / 0.04 is 8.5, cut to 8. One press, the first repeat at
    // 0.66 s and 8 more up to 0.98 s make 10. The 1e-9 keeps a quotient that should be whole from
    // being rounded just below and cut by one.
    const size_t expected = 1 + size_t((1.0 - UILimits::kKeyRepeatDelay) / UILimits::kKeyRepeatInterval + 1e-9) + 1;
    EXPECT_EQ(text->log.size(), expected);
    // The text has 16 units and the caret is at its end, so each BackSpace takes the last one; 10
    // of them leave "a\tcdef".
    EXPECT_EQ(text->text, std::u16string(u"a\tcdefghijklmnop").substr(0, 16 - expected));
    ASSERT_EQ(log.size(), expected);
    EXPECT_EQ(log.front(), "h BackSpace");
    EXPECT_EQ(log.back(), "h BackSpace repeat") << "each repeat one key command";
    // A hold shorter than the delay is one press.
    log.clear();
    // The log would also show a BackSpace that went on repeating after the hold before this one.
    harness.holdKey("x", 0.5);
    EXPECT_EQ(log, (std::vector<std::string> { "h x" }));
}

} // namespace
} // namespace kelmo
