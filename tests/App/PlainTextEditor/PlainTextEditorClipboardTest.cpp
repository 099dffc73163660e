// Copy, cut and paste on the plain-text screen through the keys a person
// presses: the pasteboard's two forms, text pastes split at line ends, one
// undo step per paste, and refusals on a read-only text.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pasteboard.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"

#include <fstream>
#include <random>
#include <sstream>

namespace kelmo::ptetest {
namespace clipboardtest {

using wp::Document;
using wp::Paragraph;

// Runs the text saver over the whole document and hands back its bytes, so the tests compare line
// ends as they would be saved. A document read with CR LF shows CR LF here, even between lines
// pasted with a bare LF.
std::string Saved(Document& document)
{
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, wp::TextSave::AsRead);
    return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
}

// Takes the length from the view instead of looking for a terminator, so zero bytes inside a
// std::string reach the pasteboard.
Ref<Data> Bytes(std::string_view text)
{
    return Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// One editor screen over the given bytes, with helpers that address the text by paragraph index
// and character offset, both from zero.
struct Clip {
    explicit Clip(const std::string& bytes, ScreenOptions options = {}) : screen(bytes, options)
    {
        // The general pasteboard is shared by all tests in the process. Emptying it here keeps a
        // copy made by one test from being pasted in the next.
        UIPasteboard::generalPasteboard().setItems({});
        // Key presses need the text to have the keyboard focus. A read-only or view-only text is
        // not given it, so the read-only test calls the view's actions directly.
        if (!options.readOnly && !options.viewOnly)
            view().becomeFirstResponder();
    }
    DocumentView& view() { return *screen.editor->documentView(); }
    Document& document() { return *view().document123(); }
    UITestHarness& harness() { return *screen.harness; }
    // Builds the insertion point and has the document fill in its position, because the menu and
    // tap tests read ip.pt. An index that holds no paragraph fails the test but still returns a
    // default insertion point.
    wp::InsertionPoint at(int64_t paragraph, uint32_t character)
    {
        auto* p = DynamicCast<Paragraph>(document().objectAtIndex(paragraph));
        EXPECT_NE(p, nullptr);
        wp::InsertionPoint ip;
        if (p) {
            p->updateInsertionPoint(ip, character);
            document().updateInsertionPointPosition(ip);
        }
        return ip;
    }
    // A range whose two ends are the same point sets a caret and clears any selection.
    void caretAt(int64_t paragraph, uint32_t character)
    {
        wp::InsertionPoint ip = at(paragraph, character);
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &view());
        view().setSelectedTextRange(range.get());
    }
    // The two ends must differ, or the assertion fails. ASSERT_TRUE leaves only this helper, so
    // the calling test still runs on.
    void select(int64_t p0, uint32_t c0, int64_t p1, uint32_t c1)
    {
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(at(p0, c0), at(p1, c1), &view());
        view().setSelectedTextRange(range.get());
        ASSERT_TRUE(view().selectedRange().selected);
    }
    void key(const char* name, int modifiers = kUIKeyModifierControl) { harness().pressKey(name, modifiers); }
    ScreenFixture screen;
};

TEST(PlainTextEditorClipboard, LinesOfPastedTextTakeEachLineEndAsOneBreak)
{
    // A CR next to an LF counts as one break in either order, while two equal characters are two
    // breaks. Pairs are taken from the left: a CR LF CR LF b gives two breaks, hence a, an empty
    // line and b. The result has one more line than there are breaks, so a lone LF yields two
    // empty lines.
    const struct {
        std::u16string_view text;
        std::vector<std::u16string> lines;
    } cases[] = {
        { u"one", { u"one" } },
        { u"one\ntwo\r\nthree", { u"one", u"two", u"three" } },
        { u"a\rb\n\rc", { u"a", u"b", u"c" } },
        { u"a\r\n\r\nb", { u"a", u"", u"b" } },
        { u"a\n\nb", { u"a", u"", u"b" } },
        { u"\n", { u"", u"" } },
        { u"a\u2028b\u2029c\u0085d", { u"a", u"b", u"c", u"d" } },
        { u"no\u00A0break", { u"no break" } },
        { u"end\r\n", { u"end", u"" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentView::linesOfPastedText(c.text), c.lines) << UTF8(c.text);
}

TEST(PlainTextEditorClipboard, TextPasteIsOneStepWithTheTextsLineEnds)
{
    Clip t("First\r\nABCD\r\nLast");
    // The caret stands between AB and CD, so the paste has to split a paragraph.
    t.caretAt(1, 2);
    UIPasteboard::generalPasteboard().setString("one\ntwo\r\nthree");
    t.key("v");
    // The first pasted line joins the text before the caret (ABone) and the last joins the text
    // after it (threeCD). Both the LF and the CR LF of the pasted text come out as the document's
    // CR LF.
    EXPECT_EQ(Saved(t.document()), "First\r\nABone\r\ntwo\r\nthreeCD\r\nLast");
    // The caret after the pasted text.
    EXPECT_EQ(t.document().indexOfObject(t.view().insertionPoint().paragraph), 3);
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "First\r\nABCD\r\nLast");
    // Control with Shift and Z is redo. Redoing and undoing again shows that the step can be
    // replayed in both directions.
    t.key("z", kUIKeyModifierControl | kUIKeyModifierShift);
    EXPECT_EQ(Saved(t.document()), "First\r\nABone\r\ntwo\r\nthreeCD\r\nLast");
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "First\r\nABCD\r\nLast");
    // Typed text before the paste is undone after it, on the right places.
    t.caretAt(0, 5);
    t.harness().typeText("X");
    t.caretAt(2, 4);
    UIPasteboard::generalPasteboard().setString("1\n2");
    t.key("v");
    EXPECT_EQ(Saved(t.document()), "FirstX\r\nABCD\r\nLast1\r\n2");
    // The first undo takes back the two-line paste at the end, the second the typed X in the first
    // paragraph.
    t.key("z");
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "First\r\nABCD\r\nLast");
}

TEST(PlainTextEditorClipboard, APasteIsUndoneAfterASave)
{
    int saves = 0;
    ScreenOptions options;
    // The callback counts its calls and reports success each time, since the count is above zero
    // after the increment.
    options.save = [&saves] { return ++saves > 0; };
    Clip t("First\r\nABCD\r\nLast", options);
    t.caretAt(1, 2);
    UIPasteboard::generalPasteboard().setString("one\ntwo\r\nthree");
    t.key("v");
    t.key("s");
    // The harness clock has to move on before the count is read, so that a save which does not run
    // at once is counted too.
    t.harness().advance(1);
    EXPECT_EQ(saves, 1);
    // The text keeps the keyboard focus through a save.
    EXPECT_TRUE(t.view().isFirstResponder());
    EXPECT_EQ(Saved(t.document()), "First\r\nABone\r\ntwo\r\nthreeCD\r\nLast");
    // Saving must not clear the undo history: one undo still takes back the whole three-line
    // paste.
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "First\r\nABCD\r\nLast");
}

TEST(PlainTextEditorClipboard, APasteReplacesTheSelectionInTheSameStep)
{
    // Text beginning with a line break replaces the selection too.
    for (const char* pasted : { "xy", "\nxy", "\r\n" }) {
        Clip t("alpha beta gamma\nsecond");
        // Characters 6 to 10 of the first paragraph are the word beta.
        t.select(0, 6, 0, 10);
        UIPasteboard::generalPasteboard().setString(pasted);
        t.key("v");
        // The first two characters tell the three cases apart. The document uses bare LF, so the
        // pasted CR LF is expected back as LF.
        const std::string expected
            = std::string("alpha ") + (pasted[0] == 'x' ? "xy" : (pasted[1] == 'x' ? "\nxy" : "\n")) + " gamma\nsecond";
        EXPECT_EQ(Saved(t.document()), expected) << pasted;
        EXPECT_FALSE(t.view().selectedRange().selected);
        t.key("z");
        EXPECT_EQ(Saved(t.document()), "alpha beta gamma\nsecond") << pasted;
        // Each round starts with a new Clip and an empty history. If deleting the selection and
        // inserting the text were two steps, one would still be left to undo here.
        EXPECT_FALSE(t.view().undoManager2().canUndo()) << pasted;
    }
}

TEST(PlainTextEditorClipboard, CopyPutsBothFormsInOneItemAndPastesThemBack)
{
    Clip t("one two\nthree\nfour five");
    t.select(0, 4, 2, 4);
    t.key("c");
    const UIPasteboard& board = UIPasteboard::generalPasteboard();
    ASSERT_EQ(board.numberOfItems(), 1u);
    // A copy that spans paragraphs ends its text form with a line feed after the last one too. The
    // cut of "one " further down, inside a single paragraph, has none.
    EXPECT_EQ(board.string(), std::optional<std::string>("two\nthree\nfour\n"));
    RefPtr<Data> own = board.dataForPasteboardType(std::string(wp::kDocumentPasteboardType));
    ASSERT_TRUE(own);
    // One object for each paragraph touched, including the partly selected first and last: two,
    // three and four.
    EXPECT_EQ(t.document().documentObjectsFromData(own->Span()).size(), 3u);
    // The own form wins over the text: the copied paragraphs come back.
    t.caretAt(2, 9);
    t.key("v");
    // This result tells the two forms apart. The text form ends in a line feed, so pasting it
    // would have left an empty paragraph after the last "four".
    EXPECT_EQ(Saved(t.document()), "one two\nthree\nfour fivetwo\nthree\nfour");
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "one two\nthree\nfour five");
    // Cut: copied, then deleted as one step.
    t.select(0, 0, 0, 4);
    t.key("x");
    EXPECT_EQ(Saved(t.document()), "two\nthree\nfour five");
    EXPECT_EQ(board.string(), std::optional<std::string>("one "));
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "one two\nthree\nfour five");
    // Select all and copy of the whole text.
    t.key("a");
    t.key("c");
    EXPECT_EQ(board.string(), std::optional<std::string>("one two\nthree\nfour five\n"));
}

TEST(PlainTextEditorClipboard, ReadOnlyTextsCopyButRefuseCutAndPaste)
{
    ScreenOptions options;
    options.readOnly = true;
    Clip t("keep this", options);
    DocumentView& view = t.view();
    // Selecting works without write access, and copying depends on it.
    t.select(0, 0, 0, 4);
    EXPECT_TRUE(view.canPerformAction("copy:", nullptr));
    // Select all is offered without a selection only.
    EXPECT_FALSE(view.canPerformAction("selectAll:", nullptr));
    EXPECT_FALSE(view.canPerformAction("cut:", nullptr));
    // With text on the pasteboard, the refusal below comes from the read-only state and not from
    // having nothing to paste.
    UIPasteboard::generalPasteboard().setString("other");
    EXPECT_FALSE(view.canPerformAction("paste:", nullptr));
    // Forced past the menu's question: still refused.
    EXPECT_FALSE(view.performAction("cut:", nullptr));
    EXPECT_FALSE(view.performAction("paste:", nullptr));
    EXPECT_EQ(Saved(t.document()), "keep this");
    EXPECT_TRUE(view.performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("keep"));
}

TEST(PlainTextEditorClipboard, HostileClipboardContentsPasteNothingOrTheirText)
{
    Clip t("AB");
    // Own-form bytes that do not read: nothing from them; the text beside
    // them is pasted instead.
    const std::string damaged[] = { std::string(), std::string("\x01\x00\x00", 3),
        std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8), std::string(64, '\xff') };
    for (const std::string& bytes : damaged) {
        UIPasteboard::generalPasteboard().setItems(
            { UIPasteboard::Item { { std::string(wp::kDocumentPasteboardType), Bytes(bytes) } } });
        t.caretAt(0, 1);
        // With only unreadable bytes on the pasteboard the action reports false and changes
        // nothing, so this part needs no undo.
        EXPECT_FALSE(t.view().performAction("paste:", nullptr));
        EXPECT_EQ(Saved(t.document()), "AB");
        UIPasteboard::generalPasteboard().setItems(
            { UIPasteboard::Item { { std::string(wp::kDocumentPasteboardType), Bytes(bytes) },
                { UIPasteboard::kTypeUTF8PlainText, Bytes("x") } } });
        EXPECT_TRUE(t.view().performAction("paste:", nullptr));
        EXPECT_EQ(Saved(t.document()), "AxB");
        // Puts the text back to AB for the next damaged sample.
        t.key("z");
    }
    // A picture alone pastes nothing (no picture insertion here).
    UIPasteboard::generalPasteboard().setData(Bytes("\x89PNG broken"), UIPasteboard::kTypePNG);
    EXPECT_FALSE(t.view().performAction("paste:", nullptr));
    // Bytes that are no UTF-8 (a lone surrogate's encoding), U+0000: the
    // text reads what it can, nothing crashes, one undo takes it away.
    UIPasteboard::generalPasteboard().setString(std::string("a\xed\xa0\x80z\0y\n", 8));
    t.caretAt(0, 1);
    EXPECT_TRUE(t.view().performAction("paste:", nullptr));
    // Only a change is required here. The characters that stand in for the unreadable bytes are
    // not pinned down.
    EXPECT_NE(Saved(t.document()), "AB");
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "AB");
    // Only line breaks, many of them.
    UIPasteboard::generalPasteboard().setString(std::string(20000, '\n'));
    t.caretAt(0, 1);
    EXPECT_TRUE(t.view().performAction("paste:", nullptr));
    // 20000 breaks between A and B make 20001 paragraphs, with A in the first and B in the last. A
    // single undo must join them all again.
    EXPECT_EQ(t.document().objectCount(), 20001u);
    t.key("z");
    EXPECT_EQ(Saved(t.document()), "AB");
}

TEST(PlainTextEditorClipboard, SelectAllOfAnEmptyTextAndCopyWithoutSelection)
{
    Clip t("");
    t.key("a");
    // An empty text has nothing to select, so select all leaves a caret.
    EXPECT_FALSE(t.view().selectedRange().selected);
    UIPasteboard::generalPasteboard().setString("before");
    // Without a selection the copy is refused, and it must not overwrite what the pasteboard
    // already holds.
    EXPECT_FALSE(t.view().performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("before"));
    t.key("v");
    EXPECT_EQ(Saved(t.document()), "before");
}

TEST(PlainTextEditorClipboard, TheMenuOffersItsActionsInTheTablesOrder)
{
    struct Case {
        const char* what;
        bool readOnly, selection, misspelling;
        std::vector<std::string> offered;
    };
    // The actions are asked for in this order and the offered ones collected as they come, so each
    // list in the cases below must keep it. No case offers bold:.
    const std::vector<std::string> all {
        "select:", "selectAll:", "copy:", "cut:", "paste:", "spellCorrectionChosen0:", "noReplacementsFound", "bold:"
    };
    // Clip has emptied the pasteboard, so paste: is expected here whatever it holds. It goes away
    // for a read-only text and while a misspelling is chosen.
    const Case cases[] = {
        { "caret", false, false, false, { "select:", "selectAll:", "paste:" } },
        { "selection", false, true, false, { "copy:", "cut:", "paste:" } },
        { "read-only caret", true, false, false, { "select:", "selectAll:" } },
        { "read-only selection", true, true, false, { "copy:" } },
        { "misspelling chosen", false, false, true,
            { "select:", "selectAll:", "spellCorrectionChosen0:", "noReplacementsFound" } },
    };
    for (const Case& c : cases) {
        ScreenOptions options;
        options.readOnly = c.readOnly;
        Clip t("alpha beta", options);
        if (c.selection)
            t.select(0, 0, 0, 5);
        // Sets the flag directly, so that no spelling check has to run to reach this state.
        t.view().spellErrorSelectionRange().selected = c.misspelling;
        std::vector<std::string> offered;
        for (const std::string& action : all)
            if (t.view().canPerformAction(action, nullptr))
                offered.push_back(action);
        EXPECT_EQ(offered, c.offered) << c.what;
    }
}

TEST(PlainTextEditorClipboard, TheMenuOpensBelowASelectionNearThePadsTopAndAboveItOtherwise)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "line " + std::to_string(i) + "\n";
    for (bool pad : { false, true }) {
        ScreenOptions options;
        options.pad = pad;
        Clip t(text, options);
        UIMenuController& menu = UIMenuController::sharedMenuController();
        // The menu controller is shared as well, so whatever an earlier round or test left in it
        // is cleared first.
        menu.reset();
        // A selection on the first line: within 39 points of the top.
        t.select(0, 0, 0, 4);
        t.view().showMenu();
        ASSERT_TRUE(menu.isMenuVisible());
        // This is a copy of the rectangle, while range below refers to the view's live selection
        // and changes with the next select.
        const GraphicsRect near = menu.targetRect();
        const wp::SelectionRange& range = t.view().selectedRange();
        EXPECT_EQ(near.x, range.ipstart.pt.x);
        EXPECT_EQ(near.y, range.ipstart.pt.y);
        // Both ends lie on one line, so the width is the plain distance between their x positions.
        EXPECT_EQ(near.width, range.ipend.pt.x - range.ipstart.pt.x);
        // The end's line height is added: the menu's target covers the line.
        EXPECT_GT(near.height, 10);
        // An arrow pointing up means the menu hangs below the selection. Only the pad does this
        // near the top; otherwise the arrow stays the default.
        EXPECT_EQ(menu.arrowDirection(),
            pad ? UIMenuControllerArrowDirection::kUp : UIMenuControllerArrowDirection::kDefault);
        t.view().hideMenu();
        EXPECT_FALSE(menu.isMenuVisible());
        // Further down: above it, the arrow the default.
        t.select(10, 0, 10, 4);
        t.view().showMenu();
        EXPECT_EQ(menu.arrowDirection(), UIMenuControllerArrowDirection::kDefault);
        EXPECT_EQ(menu.targetRect().y, t.view().selectedRange().ipstart.pt.y);
        // A selection from the top past the visible area: clipped to it.
        t.select(0, 0, 79, 2);
        t.view().showMenu();
        const double visible = t.view().frame().height;
        const double offset = t.view().contentOffset().y;
        // The target's bottom is cut at the end of the visible area on the pad and at its middle
        // otherwise. With 400 points visible, no scrolling and a start at y 0, that makes 400 and
        // 200.
        EXPECT_DOUBLE_EQ(menu.targetRect().height,
            (pad ? offset + visible : offset + visible / 2) - t.view().selectedRange().ipstart.pt.y);
        // The caret: 10 by 10 away from the top.
        t.caretAt(10, 2);
        t.view().showMenu();
        EXPECT_EQ(menu.targetRect().width, 10);
        EXPECT_EQ(menu.targetRect().height, 10);
        t.view().hideMenuIfShowing();
        EXPECT_FALSE(menu.isMenuVisible());
    }
}

TEST(PlainTextEditorClipboard, SelectShowsTheMenuFourTenthsOfASecondLater)
{
    Clip t("alpha beta gamma");
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.reset();
    // Offset 7 lies inside beta, between b and e, so the select action has a word to take.
    t.caretAt(0, 7);
    EXPECT_TRUE(t.view().performAction("select:", nullptr));
    EXPECT_TRUE(t.view().selectedRange().selected);
    EXPECT_EQ(t.screen.editor->documentView()->document123()->textFromSelection(t.view().selectedRange()), u"beta");
    // The two advances add up to 0.41 s and enclose the 0.4 s delay: still hidden at 0.39, visible
    // just after.
    t.harness().advance(0.39);
    EXPECT_FALSE(menu.isMenuVisible());
    t.harness().advance(0.02);
    EXPECT_TRUE(menu.isMenuVisible());
    // Tapping Copy in the menu copies and hides it.
    EXPECT_TRUE(menu.tapItemWithTitle("Copy"));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("beta"));
    EXPECT_FALSE(menu.isMenuVisible());
    // A scroll that ends shows it again over the selection.
    t.view().scrollViewDidEndDragging(t.view(), false);
    EXPECT_TRUE(menu.isMenuVisible());
    // Hides the menu again, so that the next check can only be met by the second callback.
    menu.reset();
    // For a scroll that ends as an animation the view shows the menu because of this flag, and
    // clears it so that it works only once.
    t.view().reshowMenuAfterScroll = true;
    t.view().scrollViewDidEndScrollingAnimation(t.view());
    EXPECT_TRUE(menu.isMenuVisible());
    EXPECT_FALSE(t.view().reshowMenuAfterScroll);
    menu.reset();
}

TEST(PlainTextEditorClipboard, TapsHoldsAndTheSecondaryButtonShowTheMenu)
{
    // The last line lies below where the menu of the first one is drawn.
    Clip t("alpha beta gamma\n\n\n\n\n\nsecond line of text");
    // Six line feeds make seven paragraphs, and index 6 is the last.
    const int64_t last = 6;
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.reset();
    // Turns a text position into a point in window coordinates, which the harness's touches take.
    // The small offset moves the point off the character's edge and down into its line.
    auto window = [&](int64_t paragraph, uint32_t character) {
        const wp::InsertionPoint ip = t.at(paragraph, character);
        const GraphicsPoint p = t.view().convertPointToView({ ip.pt.x, ip.pt.y }, nullptr);
        return GraphicsPoint { p.x + 2, p.y + 6 };
    };
    // A double tap on a word: the word, then the menu 0.2 s after the lift.
    t.harness().tap(window(0, 7), 2);
    EXPECT_EQ(t.document().textFromSelection(t.view().selectedRange()), u"beta");
    // 0.15 and then 0.1 enclose the 0.2 s delay after the lift.
    t.harness().advance(0.15);
    EXPECT_FALSE(menu.isMenuVisible());
    t.harness().advance(0.1);
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_NE(menu.calloutView(), nullptr) << "the menu is drawn";
    // The next touch takes it away; a plain tap (after the double tap's
    // interval) brings none.
    t.harness().advance(1.0);
    t.harness().tap(window(last, 3));
    t.harness().advance(0.5);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(menu.calloutView(), nullptr);
    // A hold and its release: the menu at the caret.
    t.harness().touchDown(1, window(last, 8));
    // Long enough to count as a hold and not as a tap.
    t.harness().advance(0.7);
    t.harness().touchUp(1, window(last, 8));
    t.harness().advance(0.25);
    ASSERT_TRUE(menu.isMenuVisible());
    // A width of 10 is the mark of a caret target, as opposed to a selection's.
    EXPECT_EQ(menu.targetRect().width, 10);
    // The secondary button over the selection: its menu, the selection kept.
    t.select(0, 6, 0, 16);
    menu.reset();
    // Character 11 is the g of gamma, inside the selected "beta gamma".
    EXPECT_TRUE(t.harness().secondaryClick(window(0, 11)));
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_TRUE(t.view().selectedRange().selected);
    EXPECT_EQ(menu.targetRect().x, t.view().selectedRange().ipstart.pt.x);
    EXPECT_GT(menu.targetRect().width, 20);
    // Elsewhere: the caret moves there and the menu opens at it.
    EXPECT_TRUE(t.harness().secondaryClick(window(last, 4)));
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_FALSE(t.view().selectedRange().selected);
    EXPECT_EQ(t.view().insertionPoint().paragraph, t.at(last, 4).paragraph);
    EXPECT_EQ(menu.targetRect().width, 10);
    ASSERT_NE(menu.calloutView(), nullptr);
    menu.reset();
}

// The caret's offset in the text of paragraphs joined by line feeds.
size_t OffsetOf(Document& document, const wp::InsertionPoint& ip)
{
    // Each paragraph before the caret counts its characters plus one for the line feed. In "one"
    // and "two", a caret after the t is at 3 + 1 + 1 = 5.
    size_t offset = 0;
    for (int64_t i = 0; i < document.indexOfObject(ip.paragraph); ++i)
        offset += DynamicCast<Paragraph>(document.objectAtIndex(i))->getCharacterCount() + 1;
    return offset + ip.paragraph->charIndexOfInsertionPoint(ip);
}

TEST(PlainTextEditorClipboard, SeededCutAndPasteSessionsMatchAStringModelAndUndoToTheOriginal)
{
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no Debian licence text";
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A short stretch of real text, with its words, indents and empty lines, keeps 200 sessions
    // quick.
    const std::string licence = buffer.str().substr(0, 1200);
    for (int seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Clip t(licence);
        DocumentView& view = t.view();
        // This generator gives the same numbers everywhere for one seed, so a failing seed can be
        // run again.
        std::mt19937 random(seed);
        // Returns 0 to n - 1, or 0 when n is 0. Callers pass the size plus one where the end of
        // the text is a valid place too.
        auto pick = [&](size_t n) { return n ? size_t(random() % uint32_t(n)) : 0; };
        const std::string original = Saved(t.document());
        // The model starts from the saved text and must hold one unit per line end, since the
        // offsets below count each break as one.
        std::u16string model(String::CreateFromUTF8Lossy(original)->View());
        // The caret at an offset of the model's text.
        auto caretAtOffset = [&](size_t offset) {
            size_t paragraph = 0;
            while (true) {
                auto* p = DynamicCast<Paragraph>(t.document().objectAtIndex(int64_t(paragraph)));
                ASSERT_NE(p, nullptr);
                // An offset equal to the count stays at this paragraph's end. In "one" and "two",
                // offset 3 is the end of the first; offset 5 loses 3 + 1 and becomes character 1
                // of the second.
                if (offset <= p->getCharacterCount()) {
                    t.caretAt(int64_t(paragraph), uint32_t(offset));
                    return;
                }
                offset -= p->getCharacterCount() + 1;
                ++paragraph;
            }
        };
        std::string log;
        for (int round = 0; round < 2; ++round) {
            // A selection: a word, a paragraph, a drag, or everything.
            caretAtOffset(pick(model.size() + 1));
            const size_t how = pick(4);
            if (how == 0)
                view.selectWordAtInsertionPoint();
            else if (how == 1)
                view.selectParagraphAtInsertionPoint();
            else if (how == 2) {
                const size_t a = pick(model.size() + 1), b = pick(model.size() + 1);
                caretAtOffset(std::min(a, b));
                // Copied before the caret moves on, because it serves as the start of the drag.
                // Taking the smaller offset first keeps start and end in order.
                const wp::InsertionPoint from = view.insertionPoint();
                caretAtOffset(std::max(a, b));
                RefPtr<UITextRange> range = UITextInputSelectionRange::Create(from, view.insertionPoint(), &view);
                view.setSelectedTextRange(range.get());
            } else
                view.selectDocument();
            // A drag with two equal offsets, for example, selects nothing. The round is then
            // skipped for both the view and the model.
            if (!view.selectedRange().selected)
                continue;
            // The extent is read back from the view, since the word and paragraph selections
            // choose their own ends.
            const size_t s = OffsetOf(t.document(), view.selectedRange().ipstart);
            const size_t e = OffsetOf(t.document(), view.selectedRange().ipend);
            log += "sel" + std::to_string(how) + ":" + std::to_string(s) + "-" + std::to_string(e) + " ";
            const std::u16string clip = model.substr(s, e - s);
            if (round == 0) {
                // Cut, then paste elsewhere.
                t.key("x");
                model.erase(s, e - s);
                // Picked after the erase, so the place is valid in the shortened text.
                const size_t at = pick(model.size() + 1);
                log += "cut,paste@" + std::to_string(at) + " ";
                caretAtOffset(at);
                t.key("v");
                model.insert(at, clip);
            } else {
                // Copy, then paste twice.
                t.key("c");
                for (int twice = 0; twice < 2; ++twice) {
                    // Picked anew for the grown text, so the second paste may land inside the
                    // first.
                    const size_t at = pick(model.size() + 1);
                    log += "paste@" + std::to_string(at) + " ";
                    caretAtOffset(at);
                    t.key("v");
                    model.insert(at, clip);
                }
            }
            // Checked after each round, so a failure is reported with the log of the steps that
            // led to it.
            ASSERT_EQ(Saved(t.document()), UTF8(model)) << log;
        }
        // Undoing until nothing is left must bring back the original text, however many steps the
        // session made.
        while (view.undoManager2().canUndo())
            view.performUndo();
        ASSERT_EQ(Saved(t.document()), original) << log;
    }
}

} // namespace clipboardtest
} // namespace kelmo::ptetest
