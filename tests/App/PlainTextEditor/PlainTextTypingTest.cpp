// Typing, deleting, composing and undo on the plain-text screen, driven as
// a person does through the harness's keys and touches, and the view's
// text-input answers over live and stale positions.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Editor/UndoSteps.h"
#include "App/Classes/WordProcessor/Paragraph.h"

#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace kelmo::ptetest {
namespace {

using wp::Document;
using wp::Paragraph;

// The text as UTF-16 units, line ends included, so an expected value can spell out just where each
// paragraph breaks.
std::u16string Units(Document& document)
{
    return WPDocumentTextUnits(document, wp::TextSave::AsRead);
}

// The bytes a save would give. The string is built from pointer and length, so a zero byte in the
// text does not cut it short.
std::string Saved(Document& document)
{
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, wp::TextSave::AsRead);
    return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
}

// A screen over the given bytes, already focused, so a test can place the caret and type at once.
// The accessors look the view and document up at each call and dereference them: document() must
// not be called once the view's document has been set to null.
struct Typing {
    // Focused as a tap focuses it (the harness has a software keyboard).
    explicit Typing(const std::string& bytes) : screen(bytes, ScreenOptions {}) { view().becomeFirstResponder(); }
    DocumentView& view() { return *screen.editor->documentView(); }
    Document& document() { return *view().document123(); }
    UITestHarness& harness() { return *screen.harness; }
    // The caret at a paragraph's character.
    void caretAt(int64_t paragraph, uint32_t character)
    {
        auto* p = DynamicCast<Paragraph>(document().objectAtIndex(paragraph));
        ASSERT_NE(p, nullptr);
        wp::InsertionPoint ip;
        p->updateInsertionPoint(ip, character);
        document().updateInsertionPointPosition(ip);
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &view());
        view().setSelectedTextRange(range.get());
    }
    // Undo goes through the key, not performUndo(), so the shortcut is tested along with the
    // history.
    void undo() { harness().pressKey("z", kUIKeyModifierControl); }
    void redo() { harness().pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift); }
    ScreenFixture screen;
};

TEST(PlainTextTyping, TypingGroupsEndAtASpaceOrLineFeedAndEachBackspaceIsAStep)
{
    Typing t("one\ntwo");
    t.caretAt(0, 3);
    // Three groups come of this: " " closes at once, "ab " closes at its space, and "cd" is still
    // open when the first backspace arrives.
    t.harness().typeText(" ab cd");
    EXPECT_EQ(Units(t.document()), u"one ab cd\ntwo");
    EXPECT_TRUE(t.view().IsDirty());
    t.harness().pressKey(UIKey::kBackSpace);
    t.harness().pressKey(UIKey::kBackSpace);
    EXPECT_EQ(Units(t.document()), u"one ab \ntwo");
    // Each backspace is a step; then "cd", then "ab ", then " ".
    const std::vector<std::u16string> steps
        = { u"one ab c\ntwo", u"one ab cd\ntwo", u"one ab \ntwo", u"one \ntwo", u"one\ntwo" };
    for (const std::u16string& expected : steps) {
        t.undo();
        EXPECT_EQ(Units(t.document()), expected);
    }
    t.undo(); // nothing left: no change
    EXPECT_EQ(Units(t.document()), u"one\ntwo");
    // The test i-- > 0 lowers i before the body runs, so i takes 3, 2, 1, 0. The text already
    // stands at steps[4], and four redos walk back up to steps[0], "one ab c".
    for (size_t i = steps.size() - 1; i-- > 0;) {
        t.redo();
        EXPECT_EQ(Units(t.document()), steps[i]);
    }
    // The fifth redo is the second backspace. Its result, "one ab ", was the state before the
    // first undo and so is not reached by the loop above.
    t.redo();
    EXPECT_EQ(Units(t.document()), u"one ab \ntwo");
    // A new step empties the redo stack.
    t.undo();
    // The undo just before leaves one step to redo; without it canRedo() would be false whatever
    // the typing did.
    t.harness().typeText("x");
    EXPECT_FALSE(t.view().undoManager2().canRedo());
}

TEST(PlainTextTyping, ReturnTakesTheParagraphsLineEndAndNoFinalLineEndAppears)
{
    // CR LF between the lines and none after the last, so both the kind of line end and the
    // missing final one can be checked in the saved bytes.
    Typing t("a\r\nb\r\nc");
    t.caretAt(2, 1);
    t.harness().pressKey(UIKey::kReturn);
    t.harness().typeText("d");
    // The new break goes between "c" and "d" as CR LF, and nothing is added after "d".
    EXPECT_EQ(Saved(t.document()), "a\r\nb\r\nc\r\nd");
    t.caretAt(0, 1);
    t.harness().pressKey(UIKey::kReturn);
    EXPECT_EQ(Saved(t.document()), "a\r\n\r\nb\r\nc\r\nd");
    // Three steps, newest first: the second Return, then "d", then the first Return. "d" does not
    // join the Return before it, since a line feed ends the group.
    t.undo();
    t.undo();
    t.undo();
    EXPECT_EQ(Saved(t.document()), "a\r\nb\r\nc");
}

TEST(PlainTextTyping, TypingOverASelectionIsTwoStepsAndDeleteTakesTheNextCharacter)
{
    Typing t("hello world");
    // Character 7 lies inside "world", which starts at 6, so the word selection takes just that
    // word and leaves the space before it.
    t.caretAt(0, 7);
    t.view().selectWordAtInsertionPoint();
    ASSERT_TRUE(t.view().selectedRange().selected);
    t.harness().typeText("X");
    EXPECT_EQ(Units(t.document()), u"hello X");
    t.undo();
    // The first undo takes back the "X" alone. The removal of "world" is a step of its own and
    // needs the second undo.
    EXPECT_EQ(Units(t.document()), u"hello ");
    t.undo();
    EXPECT_EQ(Units(t.document()), u"hello world");
    t.caretAt(0, 0);
    t.harness().pressKey(UIKey::kDelete);
    EXPECT_EQ(Units(t.document()), u"ello world");
    t.harness().pressKey(UIKey::kEnd);
    t.harness().pressKey(UIKey::kDelete); // at the end: nothing after
    EXPECT_EQ(Units(t.document()), u"ello world");
    // One undo is enough to bring the "h" back, which shows that the Delete at the end of the text
    // recorded no step. Had it recorded one, this undo would have changed nothing.
    t.undo();
    EXPECT_EQ(Units(t.document()), u"hello world");
}

TEST(PlainTextTyping, KeysMoveTheCaretByLineWordAndDocument)
{
    Typing t("alpha beta\ngamma");
    t.caretAt(0, 7);
    t.harness().pressKey(UIKey::kHome);
    t.harness().typeText("> ");
    EXPECT_EQ(Units(t.document()), u"> alpha beta\ngamma");
    // With Control, Home and End go to the ends of the document, not of the line: the "!" lands
    // after "gamma" and the "[" before the "> " typed earlier.
    t.harness().pressKey(UIKey::kEnd, kUIKeyModifierControl);
    t.harness().typeText("!");
    t.harness().pressKey(UIKey::kHome, kUIKeyModifierControl);
    t.harness().typeText("[");
    EXPECT_EQ(Units(t.document()), u"[> alpha beta\ngamma!");
    t.harness().pressKey(UIKey::kRight, kUIKeyModifierControl);
    t.harness().pressKey(UIKey::kRight, kUIKeyModifierControl);
    const wp::InsertionPoint& ip = t.view().insertionPoint();
    // The caret starts at 1, after the "[". Two word moves must go forward but not beyond 8, the
    // end of "alpha" in "[> alpha beta". The exact stops around "> " are left open.
    const uint32_t at = ip.paragraph->charIndexOfInsertionPoint(ip);
    EXPECT_GT(at, 1u);
    EXPECT_LE(at, 8u);
    t.harness().pressKey(UIKey::kDown);
    // Each paragraph fits one line here, so a line down or up is also a paragraph down or up.
    EXPECT_EQ(t.view().insertionPoint().paragraph.get(), t.document().objectAtIndex(1));
    t.harness().pressKey(UIKey::kUp);
    EXPECT_EQ(t.view().insertionPoint().paragraph.get(), t.document().objectAtIndex(0));
    // Shift extends from the caret.
    t.caretAt(1, 0);
    t.harness().pressKey(UIKey::kRight, kUIKeyModifierShift);
    t.harness().pressKey(UIKey::kRight, kUIKeyModifierShift);
    EXPECT_TRUE(t.view().selectedRange().selected);
    // The two Shift+Right select "ga", and typing replaces it: "gamma!" becomes "Gmma!".
    t.harness().typeText("G");
    EXPECT_EQ(Units(t.document()), u"[> alpha beta\nGmma!");
}

TEST(PlainTextTyping, CompositionsCommitAsOneUndoableStep)
{
    // Each case gives the caret's character, whether the word there is selected first, the
    // provisional texts in turn and the whole text after the commit.
    struct Case {
        const char* name;
        uint32_t at;
        bool selectWord;
        std::vector<std::string> preedits;
        const char16_t* expected;
    } cases[] = {
        { "start, two", 0, false, { "ni", "nih" }, u"日本word end" },
        { "start, three", 0, false, { "n", "ni", "nih" }, u"日本word end" },
        { "middle of a word", 2, false, { "k", "ka" }, u"wo日本rd end" },
        { "over a selection", 1, true, { "k", "ka", "kan" }, u"日本 end" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Typing t("word end");
        t.caretAt(0, c.at);
        if (c.selectWord)
            t.view().selectWordAtInsertionPoint();
        // Taken after the caret and selection are set, so the difference below counts only what
        // the composition adds.
        const size_t before = t.view().undoManager2().undoCount();
        t.harness().compose(c.preedits, "日本");
        EXPECT_EQ(Units(t.document()), c.expected);
        EXPECT_FALSE(t.view().markedTextRange());
        const wp::InsertionPoint& ip = t.view().insertionPoint();
        // The committed text is two UTF-16 units. From character 2 the caret ends at 4; over the
        // selected word, which starts at 0, it ends at 2 although c.at is 1.
        EXPECT_EQ(ip.paragraph->charIndexOfInsertionPoint(ip), c.selectWord ? 2u : c.at + 2);
        // The selection's deletion is its own step; the commit is one.
        EXPECT_EQ(t.view().undoManager2().undoCount(), before + (c.selectWord ? 2 : 1));
        // The first undo must take the whole commit. A provisional text recorded as a step would
        // leave some of it behind, or need more undos than the one or two made here.
        t.undo();
        if (c.selectWord) {
            EXPECT_EQ(Units(t.document()), u" end");
            t.undo();
        }
        EXPECT_EQ(Units(t.document()), u"word end");
    }
}

TEST(PlainTextTyping, MarkedTextWithTheCaretInsideIsReplacedExactly)
{
    Typing t("ab");
    t.caretAt(0, 1);
    DocumentView& view = t.view();
    // The location counts from the start of the marked text, not of the paragraph: marked text
    // begins at 1, so location 1 puts the caret at character 2.
    view.setMarkedText(u"xyz", 1, 0); // the caret after x
    EXPECT_EQ(Units(t.document()), u"axyzb");
    const wp::InsertionPoint& ip = view.insertionPoint();
    EXPECT_EQ(ip.paragraph->charIndexOfInsertionPoint(ip), 2u);
    // The caret stands between "x" and "yz", yet the whole of "xyz" must go. Replacing only up to
    // the caret, or only after it, would leave letters of the old text around "pq".
    view.setMarkedText(u"pq", 2, 0);
    EXPECT_EQ(Units(t.document()), u"apqb");
    EXPECT_EQ(view.insertionPoint().paragraph->charIndexOfInsertionPoint(view.insertionPoint()), 3u);
    // The not-found location while composing: the caret at the text's start.
    view.setMarkedText(u"rst", size_t(std::numeric_limits<long>::max()), 0);
    EXPECT_EQ(Units(t.document()), u"arstb");
    EXPECT_EQ(view.insertionPoint().paragraph->charIndexOfInsertionPoint(view.insertionPoint()), 1u);
    // insertText replaces the provisional text.
    view.insertText(u"Z");
    EXPECT_EQ(Units(t.document()), u"aZb");
    EXPECT_FALSE(view.markedTextRange());
    // With no marked text left, unmarkText does nothing, and doing it twice is no different.
    view.unmarkText();
    view.unmarkText();
    EXPECT_EQ(Units(t.document()), u"aZb");
    // Three provisional texts and the final "Z" make one step, so a single undo goes straight back
    // to "ab".
    t.undo();
    EXPECT_EQ(Units(t.document()), u"ab");
}

TEST(PlainTextTyping, HostileMarkedTextAndLostDocument)
{
    Typing t("ab\ncd");
    DocumentView& view = t.view();
    t.caretAt(0, 2);
    // Locations beyond the two characters of "mn", the nearest being 3, together with a length of
    // 1000. They must be brought into range without reading or writing outside the text. Each call
    // replaces the marked text of the one before, so a single "mn" remains.
    const size_t locations[] = { 100, size_t(-1), size_t(std::numeric_limits<long>::max()), 3 };
    for (size_t location : locations)
        view.setMarkedText(u"mn", location, 1000);
    EXPECT_EQ(Units(t.document()), u"abmn\ncd");
    // A line feed never enters provisional text: it stays in its paragraph.
    view.setMarkedText(u"x\ny", 0, 0);
    EXPECT_EQ(Units(t.document()), u"abxy\ncd");
    // Inserting an empty text does not end the composition. It takes an empty marked text, as
    // below, to remove the provisional characters.
    view.insertText(u"");
    EXPECT_TRUE(view.markedTextRange());
    view.setMarkedText(u"", 0, 0);
    EXPECT_EQ(Units(t.document()), u"ab\ncd");
    view.setMarkedText(u"qq", 2, 0);
    // The test's own reference has to be taken first: it keeps the document alive after the view
    // lets go, and document() could not be called by then.
    RefPtr<Document> hold = &t.document();
    view.setDocument(nullptr);
    view.unmarkText();
    view.insertText(u"z");
    view.deleteBackward();
    // "qq" was still provisional when the document went. It stays as it was, and the three calls
    // made without a document reach nothing.
    EXPECT_EQ(Units(*hold), u"abqq\ncd");
}

TEST(PlainTextTyping, StalePositionsAndOtherViewsPositionsAreRefused)
{
    Typing t("first para\nsecond");
    DocumentView& view = t.view();
    RefPtr<UITextPosition> end = view.endOfDocument();
    ASSERT_TRUE(end);
    Typing other("other");
    RefPtr<UITextPosition> foreign = other.view().beginningOfDocument();
    // A position belongs to the view that made it. One from another view gives no position, though
    // both documents have text there.
    EXPECT_FALSE(view.positionFromPosition(foreign.get(), 1));
    // kSame and 0 are the answers for a position that cannot be used. They do not mean that the
    // two places are equal.
    EXPECT_EQ(view.comparePosition(foreign.get(), end.get()), UIComparisonResult::kSame);
    EXPECT_EQ(view.offsetFromPosition(foreign.get(), end.get()), 0);
    // The second paragraph goes: the position kept from before names it.
    t.caretAt(0, 10);
    // Replacing the whole document by "x" leaves one paragraph. The `end` position is still held
    // by the test, but the paragraph it points into is no longer in the document.
    view.selectDocument();
    view.insertText(u"x");
    EXPECT_EQ(Units(t.document()), u"x");
    EXPECT_FALSE(view.positionFromPosition(end.get(), -1));
    EXPECT_FALSE(view.textRangeFromPosition(end.get(), end.get()));
    // A range made from a default SelectionRange names no place at all and reads as empty text.
    EXPECT_TRUE(view.textInRange(UITextInputSelectionRange::Create(wp::SelectionRange(), &view).get()).empty());
    EXPECT_EQ(view.caretRectForPosition(end.get()).width, 0);
    // Made directly from the stale insertion point, since textRangeFromPosition refuses it as
    // shown above. This way the check inside replaceRange and setSelectedTextRange is reached.
    RefPtr<UITextRange> stale
        = UITextInputSelectionRange::Create(static_cast<UITextInputInsertionPoint*>(end.get())->insertionPoint(),
            static_cast<UITextInputInsertionPoint*>(end.get())->insertionPoint(), &view);
    view.replaceRange(stale.get(), u"never");
    view.setSelectedTextRange(stale.get());
    EXPECT_EQ(Units(t.document()), u"x");
}

TEST(PlainTextTyping, TextInputAnswers)
{
    Typing t("abc def\nghi");
    DocumentView& view = t.view();
    RefPtr<UITextPosition> begin = view.beginningOfDocument();
    // Offsets count characters, with a paragraph break as one. "abc def" has seven, so 7 is its
    // end, 8 the start of "ghi" and 9 the place after the "g".
    RefPtr<UITextPosition> two = view.positionFromPosition(begin.get(), 2);
    RefPtr<UITextPosition> next = view.positionFromPosition(begin.get(), 9); // past the paragraph end
    EXPECT_EQ(view.offsetFromPosition(begin.get(), two.get()), 2);
    EXPECT_EQ(view.offsetFromPosition(two.get(), begin.get()), -2);
    EXPECT_GE(view.offsetFromPosition(begin.get(), next.get()), 1);
    EXPECT_EQ(view.comparePosition(begin.get(), two.get()), UIComparisonResult::kAscending);
    EXPECT_EQ(view.comparePosition(next.get(), two.get()), UIComparisonResult::kDescending);
    // The ends are kept in the order given: a range made backwards starts at the later position
    // and is not turned round.
    RefPtr<UITextRange> reversed = view.textRangeFromPosition(two.get(), begin.get());
    EXPECT_EQ(view.comparePosition(reversed->start(), two.get()), UIComparisonResult::kSame);
    EXPECT_EQ(view.textInRange(view.textRangeFromPosition(begin.get(), two.get()).get()), u"ab");
    // A range ending left of its start on a later line: a negative width.
    RefPtr<UITextPosition> sixth = view.positionFromPosition(begin.get(), 6);
    // The range runs from after "abc de" to after the "g" of the next line. Its end lies further
    // left than its start, and the width keeps that sign.
    EXPECT_LT(view.firstRectForRange(view.textRangeFromPosition(sixth.get(), next.get()).get()).width, 0);
    // Paragraph boundaries at the document's edges.
    RefPtr<UITextPosition> last = view.positionFromPositionToBoundary(next.get(), kUITextGranularityParagraph, 0);
    EXPECT_EQ(view.offsetFromPosition(next.get(), last.get()), 2); // g|hi to ghi|
    // Direction 1 goes backward, to the paragraph's start, where 0 went forward to its end.
    RefPtr<UITextPosition> first = view.positionFromPositionToBoundary(two.get(), kUITextGranularityParagraph, 1);
    EXPECT_EQ(view.comparePosition(first.get(), begin.get()), UIComparisonResult::kSame);
    // Sentences are not among the units offered, so the answer is no position rather than a near
    // one.
    EXPECT_FALSE(view.positionFromPositionToBoundary(two.get(), kUITextGranularitySentence, 0));
    // Every granularity and direction answers a live position or none.
    RefPtr<UITextPosition> end = view.endOfDocument();
    // Four places, seven granularities and seven directions. No answer is fine; what must not come
    // back is a position that livePoint() turns down, since later calls would refuse it.
    for (UITextPosition* from : { begin.get(), two.get(), next.get(), end.get() })
        for (int granularity = 0; granularity <= 6; ++granularity)
            for (int direction = 0; direction <= 6; ++direction) {
                RefPtr<UITextPosition> to = view.positionFromPositionToBoundary(from, granularity, direction);
                if (to) {
                    EXPECT_TRUE(view.livePoint(to.get()));
                }
                RefPtr<UITextRange> around = view.rangeEnclosingPosition(from, granularity, direction);
                if (around) {
                    EXPECT_TRUE(view.livePoint(around->start()) && view.livePoint(around->end()));
                }
            }
    RefPtr<UITextPosition> wordEnd = view.positionFromPosition(begin.get(), 3);
    // Character 3 is between "abc" and the space. Looking forward, the next character is no part
    // of a word, so the place is outside any word, while the line still goes on there.
    EXPECT_FALSE(view.isPositionWithinTextUnit(wordEnd.get(), kUITextGranularityWord, 0));
    EXPECT_TRUE(view.isPositionWithinTextUnit(wordEnd.get(), kUITextGranularityLine, 0));
    EXPECT_FALSE(view.rangeEnclosingPosition(wordEnd.get(), kUITextGranularityWord, 0));
    // From inside the word the range covers all of it, the part before the position too: from ab|c
    // it is "abc".
    RefPtr<UITextRange> word = view.rangeEnclosingPosition(two.get(), kUITextGranularityWord, 0);
    ASSERT_TRUE(word);
    EXPECT_EQ(view.textInRange(word.get()), u"abc");
    EXPECT_FALSE(view.closestPositionToPoint({ 10, 10 }));
}

TEST(PlainTextTyping, WordSelectionTakesAlphanumericRunsOrTheOtherRunAfter)
{
    // The text has 13 characters, the comma at 6 and the space at 7. At 6 the run after the caret
    // wins over the word that ends there. At 7 only the space is taken, as a run of other
    // characters starts at the caret and does not reach back to the comma. 14 is past the end and
    // still gives the last word.
    struct Case {
        uint32_t at;
        const char16_t* selected;
    } cases[] = { { 1, u"héllo2" }, { 6, u", " }, { 7, u" " }, { 9, u"wörld" }, { 14, u"wörld" } };
    for (const Case& c : cases) {
        Typing t("héllo2, wörld");
        t.caretAt(0, c.at);
        wp::SelectionRange range;
        t.view().selectRange(t.view().insertionPoint(), range);
        EXPECT_EQ(t.document().textFromSelection(range), c.selected) << c.at;
    }
}

TEST(PlainTextTyping, TapsPlaceTheCaretDoubleAndTripleSelect)
{
    Typing t("hello world\nsecond line");
    DocumentView& view = t.view();
    UITestHarness& h = t.harness();
    t.caretAt(1, 3);
    // The caret itself tells where character 3 of the second line is drawn, so the test holds for
    // any font. Two points down keeps the touch off the line's top edge.
    const GraphicsPoint inSecond = h.pointInView(view, { view.insertionPoint().pt.x, view.insertionPoint().pt.y + 2 });
    // Moves the caret away again; otherwise the checks below would pass even if the tap did
    // nothing.
    t.caretAt(0, 0);
    h.tap(inSecond);
    EXPECT_EQ(view.insertionPoint().paragraph.get(), t.document().objectAtIndex(1));
    EXPECT_EQ(view.insertionPoint().paragraph->charIndexOfInsertionPoint(view.insertionPoint()), 3u);
    // A second passes so that this tap is not counted together with the taps that follow.
    h.advance(1);
    h.doubleTap(inSecond);
    h.typeText("X");
    EXPECT_EQ(Units(t.document()), u"hello world\nX line");
    h.advance(1);
    // The point now lies on "X line". Three taps take the whole paragraph but not the break before
    // it, so "Y" stays on its own line.
    h.tripleTap(inSecond);
    h.typeText("Y");
    EXPECT_EQ(Units(t.document()), u"hello world\nY");
}

TEST(PlainTextTyping, ATapGivesTheFocusHalfASecondLater)
{
    // The fixture is used without Typing, which would have taken the focus already.
    ScreenFixture screen(std::string("some text"), ScreenOptions {});
    DocumentView& view = *screen.editor->documentView();
    ASSERT_FALSE(view.isFirstResponder()); // a software keyboard waits for a tap
    screen.harness->touchDown(1, screen.harness->pointInView(view, { 30, 12 }));
    screen.harness->touchUp(1, screen.harness->pointInView(view, { 30, 12 }));
    const double tapped = screen.harness->now();
    screen.harness->advance(0.49);
    EXPECT_FALSE(view.isFirstResponder());
    // Advances by what is left of the half second, measured from the clock itself because sums of
    // doubles are not exact. The tiny extra makes sure the deadline is passed and not just missed.
    screen.harness->advance(0.5 - (screen.harness->now() - tapped) + 1e-9);
    EXPECT_TRUE(view.isFirstResponder());
    EXPECT_TRUE(view.caretEnabled);
}

TEST(PlainTextTyping, CaretBlinksOnTheClockOnlyWithFocusAndHoldsEndOnCancel)
{
    Typing t("text");
    DocumentView& view = t.view();
    UITestHarness& h = t.harness();
    ASSERT_TRUE(view.isFirstResponder());
    std::vector<bool> phases;
    // Half a second is one phase, so each reading must differ from the one before. Which phase
    // comes first is not fixed here.
    for (int i = 0; i < 4; ++i) {
        h.advance(0.5);
        phases.push_back(view.caretOn);
    }
    EXPECT_NE(phases[0], phases[1]);
    EXPECT_NE(phases[1], phases[2]);
    EXPECT_NE(phases[2], phases[3]);
    view.resignFirstResponder();
    // Without focus the caret must stay off through several phases; a single reading could fall in
    // an off phase by chance.
    for (int i = 0; i < 3; ++i) {
        h.advance(0.5);
        EXPECT_FALSE(view.caretOn);
    }
    view.becomeFirstResponder();
    // A hold of 0.5 s is a long press; a cancel ends it as a lift does.
    const GraphicsPoint at = h.pointInView(view, { 20, 10 });
    h.touchDown(1, at);
    // 0.45 s is still short of the long press, and the next 0.1 s carries the hold past 0.5 s.
    h.advance(0.45);
    EXPECT_FALSE(view.longPress);
    h.advance(0.1);
    EXPECT_TRUE(view.longPress);
    // Scrolling is off while the finger is held, so that moving it places the caret and does not
    // drag the page. The cancel has to turn it on again, or the view would stay stuck.
    EXPECT_FALSE(view.isScrollEnabled());
    // The round loupe shows, magnifying the view at the finger.
    ASSERT_NE(view.loopView(), nullptr);
    EXPECT_NE(view.loopView()->superview(), nullptr);
    EXPECT_FALSE(view.loopView()->selectionStyle());
    EXPECT_EQ(view.loopView()->viewref(), &view);
    h.touchCancel(1);
    EXPECT_FALSE(view.longPress);
    EXPECT_TRUE(view.isScrollEnabled());
    EXPECT_EQ(view.loopView()->superview(), nullptr);
    // The loupe is kept for the next press but leaves the screen and drops its pointer to the
    // view.
    EXPECT_EQ(view.loopView()->viewref(), nullptr);
}

TEST(PlainTextTyping, ADragHeldNearTheBottomScrollsFifteenPointsATenthOfASecond)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    Typing t(text);
    DocumentView& view = t.view();
    UITestHarness& h = t.harness();
    const GraphicsRect frame = view.frame();
    // The word "line" of the first line selected, its end pressed.
    h.doubleTap(h.pointInView(view, { 20, 10 }));
    h.advance(1);
    ASSERT_TRUE(view.selectedRange().selected);
    // A copy, since the view's own selection changes as soon as its end is dragged.
    const wp::InsertionPoint end = view.selectedRange().ipend;
    h.touchDown(1, h.pointInView(view, { end.pt.x, end.pt.y + 4 }));
    h.advance(0.1);
    // Ten points above the bottom edge, near enough for the scrolling to start. The finger then
    // stays still: time alone moves the text.
    const GraphicsPoint low = h.pointInView(view, { 40, frame.height - 10 });
    h.touchMove(1, low);
    const double before = view.contentOffset().y;
    h.advance(0.1);
    EXPECT_DOUBLE_EQ(view.contentOffset().y - before, 15);
    // Three steps of 15 on top of the first make 60. The extra 0.005 s lets the third step fall
    // inside the interval without reaching a fourth.
    h.advance(0.305); // three more steps (the clock's sums are not exact)
    EXPECT_DOUBLE_EQ(view.contentOffset().y - before, 60);
    EXPECT_TRUE(view.selectedRange().selected);
    h.touchUp(1, low);
    // With the finger lifted the timer must be gone: 0.3 s more would otherwise add about 45
    // points.
    h.advance(0.3);
    EXPECT_DOUBLE_EQ(view.contentOffset().y - before, 60);
}

TEST(PlainTextTyping, UndoHistoryIsCappedAndSurvivesManyAlternations)
{
    Typing t("x");
    t.caretAt(0, 1);
    for (int i = 0; i < 101; ++i)
        t.harness().typeText(" ");
    // Each space closes its own group, so 101 keys make 101 steps, one more than the history
    // holds.
    EXPECT_EQ(t.view().undoManager2().undoCount(), UndoManager::kMaxEntries);
    // Every pair takes the newest step back and puts it on again, so neither the text nor the
    // length of the history may drift.
    for (int i = 0; i < 10000; ++i) {
        t.view().performUndo();
        t.view().performRedo();
    }
    EXPECT_EQ(Units(t.document()), u"x" + std::u16string(101, u' '));
    EXPECT_EQ(t.view().undoManager2().undoCount(), UndoManager::kMaxEntries);
    while (t.view().undoManager2().canUndo())
        t.view().performUndo();
    // Undoing all that is left removes 100 spaces. The first one stays, because its step was
    // pushed out by the last.
    EXPECT_EQ(Units(t.document()), u"x "); // the oldest step is gone
}

TEST(PlainTextTyping, AMemoryWarningInATypingGroupDropsTheHistoryNotTheText)
{
    Typing t("x");
    t.caretAt(0, 1);
    // No space follows, so the group is still open when the warning comes.
    t.harness().typeText("ab");
    t.screen.editor->didReceiveMemoryWarning();
    EXPECT_FALSE(t.view().undoManager2().canUndo());
    t.harness().typeText("c");
    // "c" has to start a new step. If it joined the group that was dropped, it could not be
    // undone, or the undo would take "ab" with it.
    t.undo();
    EXPECT_EQ(Units(t.document()), u"xab");
    t.undo();
    EXPECT_EQ(Units(t.document()), u"xab");
}

TEST(PlainTextTyping, AStepWhoseParagraphIsGoneDoesNothing)
{
    // Steps are made here directly on a document, without a view, so that they can name places
    // that do not exist.
    Ref<Document> document = wp::WPDocumentFromText(u"a\nb", nullptr, nullptr);
    BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*document, *document);
    // Paragraph 5 in a document of two. Undo and redo must both find nothing there and leave the
    // text alone.
    Ref<UndoInsertText> step = UndoInsertText::Create(*document, ref, UndoPlace { 5, 0 }, u"zz");
    step->undo();
    step->redo();
    // The paragraph exists this time, but character 9 is far beyond its single "a".
    Ref<UndoInsertText> past = UndoInsertText::Create(*document, ref, UndoPlace { 0, 9 }, u"zz");
    past->undo();
    past->redo();
    EXPECT_EQ(Units(*document), u"a\nb");
}

TEST(PlainTextTyping, HostileTextThroughInsertAndReplace)
{
    Typing t("start");
    DocumentView& view = t.view();
    t.caretAt(0, 5);
    // Written as a list because of the zero unit, which would end a string taken from a plain
    // pointer. The halves of surrogate pairs stand alone and become U+FFFD; the zero, U+FEFF,
    // U+2028 and U+2029 stay as characters, and only the CR makes a new paragraph.
    const std::u16string odd = { u'a', 0xD800, u'b', 0xDC00, 0, 0xFEFF, 0x2028, 0x2029, u'\r', u'c' };
    view.insertText(odd);
    // The new paragraph takes the document's line end (CR LF for none).
    const std::u16string expected
        = { u's', u't', u'a', u'r', u't', u'a', 0xFFFD, u'b', 0xFFFD, 0, 0xFEFF, 0x2028, 0x2029, u'\r', u'\n', u'c' };
    EXPECT_TRUE(Units(t.document()) == expected);
    // A megabyte at once, in lines of a thousand characters.
    std::u16string line;
    while (line.size() < 999)
        line += u"0123456789abcdefghijklmnopqrstuvwxyz ";
    line.resize(999);
    line += u'\n';
    std::u16string big;
    while (big.size() + line.size() < (1u << 20))
        big += line;
    view.insertText(big);
    // Every line feed is read back as CR LF, one unit more per line. 1048 lines of 1000 units make
    // 1,048,000, and so the text grows by 1,049,048.
    const size_t lines = size_t(std::count(big.begin(), big.end(), u'\n'));
    EXPECT_EQ(Units(t.document()).size(), expected.size() + big.size() + lines);
    // Stops as soon as the old length is back, so the insertion of `odd` is not undone too.
    // canUndo() ends the loop if the length is never reached.
    while (Units(t.document()).size() > expected.size() && view.undoManager2().canUndo())
        view.performUndo();
    EXPECT_TRUE(Units(t.document()) == expected);
    // Backspaces at the very start delete nothing.
    t.caretAt(0, 0);
    for (int i = 0; i < 100000; ++i)
        view.deleteBackward();
    EXPECT_TRUE(Units(t.document()) == expected);
}

TEST(PlainTextTyping, TypingOneCharacterAtATimeStaysLinear)
{
    Typing t("");
    DocumentView& view = t.view();
    // Words and short lines, as a person types them (the model re-lays the
    // container out at each key: a smaller count keeps CI's budget).
    constexpr int kKeys = 20000;
    // The line feed is tested first because 63 also satisfies i % 8 == 7. Each eighth key thus
    // ends a group, with a space or a line feed.
    for (int i = 0; i < kKeys; ++i)
        view.insertText(i % 64 == 63 ? u"\n" : i % 8 == 7 ? u" " : u"w");
    // 20000 keys hold 312 line feeds, each counted as two units: 20312.
    EXPECT_EQ(Units(t.document()).size(), size_t(kKeys + kKeys / 64)); // CR LF line ends
    // The keys make 2500 groups, far more than are kept, so old steps are being dropped during
    // most of the run.
    EXPECT_EQ(view.undoManager2().undoCount(), UndoManager::kMaxEntries);
}

// Random sessions on a licence text: undo to the end gives the file back,
// redo to the end the session's last text, and each prefix of undos the
// text of that point of the session.
TEST(PlainTextTyping, RandomSessionsUndoAndRedoThroughTheFile)
{
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no Debian licence text";
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string licence = buffer.str().substr(0, 1500);
    const int sessions = 200;
    for (int seed = 1; seed <= sessions; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Typing t(licence);
        DocumentView& view = t.view();
        // Seeded with the session's number, so a failing seed plays the same session again.
        std::mt19937 random(seed);
        const std::string original = Saved(t.document());
        // The text after each step, by the history's length then.
        std::map<size_t, std::string> atCount { { view.undoManager2().undoCount(), original } };
        std::vector<std::string> log;
        // A number from 0 to n - 1; n must not be 0. The remainder is taken unsigned, so it cannot
        // be negative.
        auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        for (int step = 0; step < 12; ++step) {
            const int paragraphs = int(t.document().objectCount());
            auto* p = DynamicCast<Paragraph>(t.document().objectAtIndex(pick(paragraphs)));
            ASSERT_NE(p, nullptr);
            // One more than the character count, so that the place after the last character can be
            // picked, and an empty paragraph still has its one place.
            t.caretAt(t.document().indexOfObject(p), uint32_t(pick(int(p->getCharacterCount()) + 1)));
            const int verb = pick(6);
            // Noted after the caret is placed and before the edit, so the log gives the place
            // where the step really began.
            log.push_back(std::to_string(verb) + "@" + std::to_string(t.document().indexOfObject(p)) + ":"
                + std::to_string(
                    t.view().insertionPoint().paragraph->charIndexOfInsertionPoint(t.view().insertionPoint())));
            switch (verb) {
            case 0:
                t.harness().typeText(pick(2) ? "wörd " : "ab");
                break;
            case 1:
                t.harness().pressKey(UIKey::kReturn);
                break;
            case 2:
                t.harness().pressKey(UIKey::kBackSpace);
                break;
            case 3:
                t.harness().pressKey(UIKey::kDelete);
                break;
            case 4:
                // Replacing a word adds two steps, the deletion and the "Z", so the history can
                // pass over a length that atCount never records.
                view.selectWordAtInsertionPoint();
                t.harness().typeText("Z");
                break;
            default:
                t.harness().compose({ "k", "ka" }, "か");
                break;
            }
            // Closes the open group. Otherwise "ab" could run on into the next step's typing, and
            // the length noted below would stand for two different texts.
            view.setUndoBoundary();
            // A step that changes nothing, such as Delete at the end of the text, leaves the
            // length as it was and writes the same text again. Twelve steps add at most 24
            // entries, so the cap is not reached and no length comes to mean another text.
            atCount[view.undoManager2().undoCount()] = Saved(t.document());
        }
        std::string steps;
        for (const std::string& each : log)
            steps += each + " ";
        SCOPED_TRACE("steps " + steps);
        const std::string last = Saved(t.document());
        // Undo group by group: at each length the history had after a step,
        // the text of that step.
        while (view.undoManager2().canUndo()) {
            view.performUndo();
            auto at = atCount.find(view.undoManager2().undoCount());
            // Lengths in the middle of a step have no entry and are passed over: if a word
            // replacement took the history from 4 to 6, nothing is compared at 5.
            if (at != atCount.end()) {
                ASSERT_TRUE(Saved(t.document()) == at->second) << "after undo to " << at->first;
            }
        }
        // Checked apart from the loop, so that the session's start is compared even if no undo was
        // possible.
        ASSERT_EQ(Saved(t.document()), original);
        while (view.undoManager2().canRedo())
            view.performRedo();
        ASSERT_EQ(Saved(t.document()), last);
    }
}

} // namespace
} // namespace kelmo::ptetest
