// The plain-text view's formatting commands on the screen: character
// traits over a selection or at the caret, paragraph alignment, indents,
// lists and spacing, tables and pictures inserted at the caret; each undone
// to the exact runs and the saved text, and values from outside bounded
// before the model sees them. The DOCX the model converts to is read back
// by python-docx.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Editor/UndoSteps.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/UI/UIPasteboard.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace kelmo::ptetest {
namespace formatting {

using wp::Document;
using wp::Paragraph;

// Each paragraph's text with a mark where the runs' style changes, a
// table's cells in order: what a reader sees of the formatting.
std::u16string Runs(wp::DocumentObjectContainer& container)
{
    std::u16string out;
    // A child that is neither a paragraph nor a table adds nothing to the result, so a change to
    // such a child would go unseen by the tests that compare these strings.
    for (const Ref<wp::BaseChildObject>& child : container.objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get())) {
            std::u16string last;
            // The paragraph's own attributes lead its line, so an undo that restores the text but
            // leaves an alignment, margin, spacing or list mark behind still makes two states
            // differ.
            const std::string attributes = "<" + std::to_string(paragraph->alignment) + ","
                + std::to_string(paragraph->leftMargin) + "," + std::to_string(paragraph->topMargin) + ","
                + std::to_string(paragraph->bottomMargin) + "," + std::to_string(paragraph->lineSpacing) + ","
                + std::to_string(paragraph->isBulleted()) + std::to_string(paragraph->bulletNumber) + ">";
            out += std::u16string(attributes.begin(), attributes.end());
            for (const Ref<wp::BaseChildObject>& node : paragraph->objects()) {
                auto* block = DynamicCast<wp::Block>(node.get());
                const wp::StyleObject* style = block ? block->style() : nullptr;
                auto* text = DynamicCast<wp::TextBlock>(node.get());
                // An empty text block is skipped before its style is looked at, so one that a
                // split or an undo leaves behind does not make otherwise equal states differ.
                if (text && text->view().empty())
                    continue;
                std::string key = "{";
                if (style)
                    key += std::string(style->bold ? "b" : "") + (style->italic ? "i" : "")
                        + (style->underline ? "u" : "") + std::to_string(int(style->fontSize)) + "/"
                        + std::to_string(style->fontNameIndex) + "/" + std::to_string(style->color) + "/"
                        + std::to_string(style->backColor);
                key += "}";
                const std::u16string k(key.begin(), key.end());
                // The style is written where it differs from the run before. Two neighbouring runs
                // "al" and "pha" of one style therefore read the same as a single run "alpha", and
                // how the model cuts its runs does not matter.
                if (k != last)
                    out += k;
                last = k;
                // A block that is not text is written as a picture, so its presence and place are
                // compared but not its size or pixels.
                out += text ? std::u16string(text->view()) : u"[picture]";
            }
            out += u"\n";
        } else if (auto* table = DynamicCast<wp::Table>(child.get())) {
            out += u"[table";
            for (const Ref<wp::BaseChildObject>& row : table->objects()) {
                out += u"[row";
                // Each cell is written by this same function, which is how a table nested in a
                // cell is covered too.
                for (const Ref<wp::BaseChildObject>& cell : row->objects())
                    if (auto* c = DynamicCast<wp::DocumentObjectContainer>(cell.get()))
                        out += u"[" + Runs(*c) + u"]";
                out += u"]";
            }
            out += u"]\n";
        }
    }
    return out;
}

std::string Saved(Document& document)
{
    // The saved bytes are the second measure beside Runs: they must stay the same when formatting
    // alone has changed.
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, wp::TextSave::AsRead);
    return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
}

// Drives one editor screen for a test. The constructor makes the view first responder, so key
// presses and typing reach it. Positions are given as a paragraph index and a character offset
// within that paragraph, and are made anew for each use because edits can replace the blocks an
// old position refers to.
struct Screen {
    explicit Screen(const std::string& bytes) : screen(bytes, ScreenOptions {}) { view().becomeFirstResponder(); }
    DocumentView& view() { return *screen.editor->documentView(); }
    Document& document() { return *view().document123(); }
    // The index counts all children of the document, tables included, and must name a paragraph:
    // after a table is inserted at 1, the text that followed it is at 2.
    Paragraph& paragraph(int64_t index) { return *DynamicCast<Paragraph>(document().objectAtIndex(index)); }
    wp::InsertionPoint at(wp::DocumentObjectContainer& container, int64_t paragraph, uint32_t character)
    {
        auto* p = DynamicCast<Paragraph>(container.objectAtIndex(paragraph));
        EXPECT_NE(p, nullptr);
        wp::InsertionPoint ip;
        if (p) {
            // The paragraph first turns the character offset into a place in its runs; the
            // container then updates the position of that same insertion point. A selection or a
            // caret is made from the result of both.
            p->updateInsertionPoint(ip, character);
            container.updateInsertionPointPosition(ip);
        }
        return ip;
    }
    wp::InsertionPoint at(int64_t paragraph, uint32_t character) { return at(document(), paragraph, character); }
    void select(const wp::InsertionPoint& from, const wp::InsertionPoint& to)
    {
        // A caret is the same call with equal ends. The range goes in through the text input
        // interface of the view, not by writing to its selection.
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(from, to, &view());
        view().setSelectedTextRange(range.get());
    }
    void caret(const wp::InsertionPoint& ip) { select(ip, ip); }
    // Undo and redo go through the keyboard shortcuts, so the tests cover the key handling along
    // with the history.
    void undo() { screen.harness->pressKey("z", kUIKeyModifierControl); }
    void redo() { screen.harness->pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift); }
    std::u16string state() { return Runs(document()); }
    ScreenFixture screen;
};

// The style of the run that holds the character.
const wp::StyleObject& StyleAt(Paragraph& paragraph, uint32_t character)
{
    // Running offset of the current run's first character. With runs "alpha " and "beta",
    // character 7 is not below 6, so the offset moves to 6, and 7 < 6 + 4 picks the second run. A
    // block that is not text counts as one character.
    uint64_t at = 0;
    for (const Ref<wp::BaseChildObject>& node : paragraph.objects()) {
        auto* block = DynamicCast<wp::Block>(node.get());
        auto* text = DynamicCast<wp::TextBlock>(node.get());
        const uint64_t length = text ? text->view().size() : 1;
        if (block && character < at + length && block->style())
            return *block->style();
        at += length;
    }
    ADD_FAILURE() << "no run holds character " << character;
    // The failure is already recorded; the static object keeps the returned reference valid, so
    // the test can go on to its other checks.
    static Ref<wp::StyleObject> none = wp::StyleObject::Create();
    return *none;
}

TEST(PlainTextFormatting, TheTraitKeysToggleByTheStyleAtTheStartAndUndoInOrder)
{
    // In the first paragraph "beta" starts at 6, "gamma" at 11, and the last character is 15. The
    // offsets below rest on this text.
    Screen t("alpha beta gamma\nsecond line\nthird one");
    const std::u16string plain = t.state();
    const std::string saved = Saved(t.document());
    // Control+B over "beta gamma\nsec" (the start plain): all bold.
    t.select(t.at(0, 6), t.at(1, 3));
    t.screen.harness->pressKey("b", kUIKeyModifierControl);
    EXPECT_TRUE(StyleAt(t.paragraph(0), 6).bold);
    EXPECT_TRUE(StyleAt(t.paragraph(0), 15).bold);
    EXPECT_TRUE(StyleAt(t.paragraph(1), 2).bold);
    // The end of a selection is exclusive: character 5 lies before the start, and character 3 of
    // the second paragraph is the first one after the end.
    EXPECT_FALSE(StyleAt(t.paragraph(0), 5).bold);
    EXPECT_FALSE(StyleAt(t.paragraph(1), 3).bold);
    const std::u16string bold = t.state();
    // A selection that starts bold and ends plain turns all plain.
    t.select(t.at(0, 11), t.at(2, 2));
    t.screen.harness->pressKey("b", kUIKeyModifierControl);
    // The selection began at "gamma", which was bold, so the key removed bold everywhere in it,
    // the plain third paragraph included. "beta" lies before the selection and keeps its bold.
    for (uint32_t c : { 11u, 15u })
        EXPECT_FALSE(StyleAt(t.paragraph(0), c).bold) << c;
    EXPECT_FALSE(StyleAt(t.paragraph(1), 0).bold);
    EXPECT_TRUE(StyleAt(t.paragraph(0), 6).bold);
    const std::u16string unbold = t.state();
    // Italic across three paragraphs, underline on a word.
    t.select(t.at(0, 3), t.at(2, 4));
    t.screen.harness->pressKey("i", kUIKeyModifierControl);
    EXPECT_TRUE(StyleAt(t.paragraph(0), 3).italic);
    EXPECT_TRUE(StyleAt(t.paragraph(1), 0).italic);
    EXPECT_TRUE(StyleAt(t.paragraph(2), 3).italic);
    EXPECT_FALSE(StyleAt(t.paragraph(2), 4).italic);
    const std::u16string italic = t.state();
    // Characters 6 to 9 of "third one" are the word "one".
    t.select(t.at(2, 6), t.at(2, 9));
    t.screen.harness->pressKey("u", kUIKeyModifierControl);
    EXPECT_TRUE(StyleAt(t.paragraph(2), 6).underline);
    const std::u16string underlined = t.state();
    // Plain text keeps none of it.
    EXPECT_EQ(Saved(t.document()), saved);
    EXPECT_TRUE(t.view().IsDirty());
    // One step each, undone and redone in order.
    const std::u16string states[] = { plain, bold, unbold, italic, underlined };
    // states[k] is the document after k commands. The second round shows that redoing leaves a
    // history that can be undone again just as exactly.
    for (int round = 0; round < 2; ++round) {
        for (int k = 4; k > 0; --k) {
            t.undo();
            EXPECT_EQ(t.state(), states[k - 1]) << round << " undo to " << k - 1;
        }
        // Four undos empty the history, so opening the text has left no step of its own beneath
        // the first command.
        EXPECT_FALSE(t.view().undoManager2().canUndo());
        for (int k = 1; k <= 4; ++k) {
            t.redo();
            EXPECT_EQ(t.state(), states[k]) << round << " redo to " << k;
        }
    }
}

TEST(PlainTextFormatting, ACaretChangeStylesTheNextTypingAndLeavesTheTextAlone)
{
    Screen t("alpha beta");
    t.select(t.at(0, 0), t.at(0, 10));
    t.view().performBold();
    // Closes the group of the first bold. Without it the caret change and the typing below could
    // join that group, and one undo would take everything.
    t.view().setUndoBoundary();
    const std::u16string bold = t.state();
    // At the caret inside the bold run: the next character is not bold.
    t.caret(t.at(0, 5));
    t.view().performBold();
    // With no selection the command has no characters to change; it is kept for the next typing,
    // so the runs still compare equal.
    EXPECT_EQ(t.state(), bold);
    t.screen.harness->typeText("X");
    // The X lands at 5, between the last letter of "alpha" at 4 and the space now at 6. Both
    // neighbours stay bold, so the bold run has been split around it.
    EXPECT_FALSE(StyleAt(t.paragraph(0), 5).bold);
    EXPECT_TRUE(StyleAt(t.paragraph(0), 4).bold);
    EXPECT_TRUE(StyleAt(t.paragraph(0), 6).bold);
    // The typing joins the caret change's open group: one undo takes both.
    t.undo();
    EXPECT_EQ(Saved(t.document()), "alpha beta");
    EXPECT_EQ(t.state(), bold);
    // The second undo takes the bold of the whole line, which the boundary kept as a step of its
    // own.
    t.undo();
    EXPECT_FALSE(StyleAt(t.paragraph(0), 0).bold);
}

TEST(PlainTextFormatting, SizeFontAndColoursReachTheRunsAndTheGetters)
{
    Screen t("one two three");
    const std::u16string plain = t.state();
    // Characters 4 to 7 are the word "two"; character 0 stays outside and shows the original style
    // further down.
    t.select(t.at(0, 4), t.at(0, 7));
    t.view().setFontSize(20);
    // The top byte is red: the DOCX test sets this same value and reads FF0000 back.
    t.view().setTextColor(0xFF0000FF);
    t.view().setTextBackgroundColor(0xFFFF00FF);
    // The index set next must exist in the font list, since an unknown index is refused and the
    // checks below would then fail for the wrong reason.
    ASSERT_NE(wp::FontDisplayNameFromIndex(1), nullptr) << "the app's font list has a second family";
    t.view().setFontIndex(1);
    const wp::StyleObject& style = StyleAt(t.paragraph(0), 5);
    EXPECT_EQ(style.fontSize, 20);
    EXPECT_EQ(style.color, 0xFF0000FFu);
    EXPECT_EQ(style.backColor, 0xFFFF00FFu);
    EXPECT_EQ(style.fontNameIndex, 1);
    EXPECT_EQ(t.view().fontSizeFromInsertionPoint(), 20);
    EXPECT_EQ(t.view().textColorFromInsertionPoint(), 0xFF0000FFu);
    EXPECT_EQ(t.view().hightlightColorFromInsertionPoint(), 0xFFFF00FFu);
    EXPECT_EQ(t.view().fontIndexFromInsertionPoint(), 1);
    // The getter answers -1 here, where the run is not bold. It is not a plain true or false.
    EXPECT_EQ(t.view().boldFromInsertionPoint(), -1);
    EXPECT_EQ(t.view().columnCountAtInsertionPoint(), 0);
    // The face by its display name joins the open group: one undo takes it
    // and the index change together.
    const int32_t family = StyleAt(t.paragraph(0), 0).fontNameIndex;
    // The result is 2 or 3, so it differs from the original family and from the index 1 set
    // before; the change by name is therefore visible against both.
    const int32_t other = family == 2 ? 3 : 2;
    ASSERT_NE(wp::FontDisplayNameFromIndex(other), nullptr);
    t.view().setFontFace(wp::FontDisplayNameFromIndex(other));
    EXPECT_EQ(StyleAt(t.paragraph(0), 5).fontNameIndex, other);
    t.view().setUndoBoundary();
    t.undo();
    // The undo goes back to the original family and not to index 1, which shows that both font
    // changes were one step.
    EXPECT_EQ(StyleAt(t.paragraph(0), 5).fontNameIndex, family);
    // Three steps remain: the background colour, the text colour and the size.
    for (int k = 0; k < 3; ++k)
        t.undo();
    EXPECT_EQ(t.state(), plain);
}

TEST(PlainTextFormatting, ValuesFromOutsideAreBoundedOrRefused)
{
    Screen t("some words here\nnext");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sizes below 1 become 1, sizes above 1638 become 1638, and a fraction is cut off, so 14.7
    // gives 14. A NaN has no nearest bound and is refused.
    const struct {
        double size;
        double want; // 0: refused
    } sizes[] = { { 0, 1 }, { -1, 1 }, { 1e6, 1638 }, { nan, 0 }, { 14.7, 14 } };
    for (const auto& each : sizes) {
        SCOPED_TRACE(each.size);
        t.select(t.at(0, 0), t.at(0, 4));
        // A known size is set first, so a refused value shows as 12 still standing, and not as
        // whatever the case before it left.
        t.view().setFontSize(12);
        t.view().setFontSize(each.size);
        EXPECT_EQ(StyleAt(t.paragraph(0), 1).fontSize, each.want ? each.want : 12);
    }
    const std::u16string before = t.state();
    // Taken before the run of refused calls. Neither the runs nor the number of undo steps may
    // differ afterwards, so a refusal must not leave an empty step behind either.
    const size_t steps = t.view().undoManager2().undoCount();
    t.view().setFontIndex(-1);
    t.view().setFontIndex(1 << 20);
    // Alignments run from 0 to 3; the values tried are the first one above, one below and the
    // largest the type can hold.
    for (int32_t alignment : { 4, -1, INT32_MAX })
        t.view().setAlignment(alignment);
    t.view().setLineSpacingMultiplier(nan);
    t.view().setParagraphTopMargin(nan);
    // A table needs at least one row and one column, and both counts have an upper bound: a
    // million rows and 64 columns are each refused. The null result is how the caller learns of
    // it.
    EXPECT_EQ(t.view().tableWithRows(0, 2), nullptr);
    EXPECT_EQ(t.view().tableWithRows(1000000, 2), nullptr);
    EXPECT_EQ(t.view().tableWithRows(2, 0), nullptr);
    EXPECT_EQ(t.view().tableWithRows(2, 64), nullptr);
    EXPECT_EQ(t.view().insertImage(nullptr), nullptr);
    EXPECT_FALSE(t.view().insertImageData({}));
    // A PNG signature and a header chunk that announces 13 bytes but holds one, so the bytes are
    // recognisable as a PNG and still cannot be decoded.
    const uint8_t damaged[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1 };
    EXPECT_FALSE(t.view().insertImageData(damaged));
    // Ends any open undo group before the count is compared.
    t.view().setUndoBoundary();
    EXPECT_EQ(t.state(), before);
    EXPECT_EQ(t.view().undoManager2().undoCount(), steps);
    // Spacing within its ranges; each one undo step.
    const struct {
        int which;
        double value;
        double want;
    } spacing[] = { { 0, -1, 0.25 }, { 0, 0, 0.25 }, { 0, 1e6, 10 }, { 1, -1, 0 }, { 1, 1e6, 1584 }, { 2, 1e6, 1584 },
        { 2, 7.9, 7 } };
    t.caret(t.at(1, 2));
    for (const auto& each : spacing) {
        SCOPED_TRACE(each.value);
        const std::u16string was = t.state();
        if (each.which == 0) {
            t.view().setLineSpacingMultiplier(each.value);
            EXPECT_DOUBLE_EQ(t.view().lineSpacingMultiplierFromInsertionPoint(), each.want);
        } else if (each.which == 1) {
            t.view().setParagraphTopMargin(each.value);
            EXPECT_EQ(t.view().paragraphTopMarginFromInsertionPoint(), each.want);
        } else {
            t.view().setParagraphBottomMargin(each.value);
            EXPECT_EQ(t.view().paragraphBottomMarginFromInsertionPoint(), each.want);
        }
        // The layout still ends: the document has a finite height.
        EXPECT_TRUE(std::isfinite(t.document().height()));
        t.undo();
        EXPECT_EQ(t.state(), was);
        // Redoing and undoing once more shows the step survives a round trip, and leaves the
        // paragraph as it was for the next value.
        t.redo();
        t.undo();
    }
}

TEST(PlainTextFormatting, ParagraphCommandsAreOneStepEachAndSpacingIsUndoneToo)
{
    Screen t("first paragraph\nsecond paragraph\nthird paragraph");
    const std::u16string plain = t.state();
    // The selection touches the first two paragraphs in part. Paragraph commands change the whole
    // of both, while the third is there to show that nothing beyond the selection changes.
    t.select(t.at(0, 3), t.at(1, 3));
    // One row of the sequence: the name shown on failure, the command, and a check of the document
    // right after it.
    struct Command {
        const char* what;
        std::function<void(DocumentView&)> run;
        std::function<bool(Screen&)> done;
    };
    // The order matters, since each command starts from what the one before it left. Outdent takes
    // back the 30 that indent added, and clear removes the bullets so that numbering starts on
    // plain paragraphs.
    const Command commands[] = {
        { "centre", [](DocumentView& v) { v.centerAlign(); },
            [](Screen& s) { return s.paragraph(0).alignment == 1 && s.paragraph(1).alignment == 1; } },
        { "justify", [](DocumentView& v) { v.justifyAlign(); },
            [](Screen& s) { return s.paragraph(1).alignment == 3 && s.paragraph(2).alignment == 0; } },
        { "right", [](DocumentView& v) { v.rightAlign(); }, [](Screen& s) { return s.paragraph(0).alignment == 2; } },
        { "indent", [](DocumentView& v) { v.indentRight(); },
            [](Screen& s) { return s.paragraph(0).leftMargin == 30 && s.paragraph(1).leftMargin == 30; } },
        { "outdent", [](DocumentView& v) { v.indentLeft(); },
            [](Screen& s) { return s.paragraph(0).leftMargin == 0; } },
        { "bullet", [](DocumentView& v) { v.bullet(); }, [](Screen& s) { return s.paragraph(0).isBulleted(); } },
        { "clear", [](DocumentView& v) { v.clearBulleting(); },
            [](Screen& s) { return !s.paragraph(0).isBulleted(); } },
        { "numbering", [](DocumentView& v) { v.numbering(); },
            [](Screen& s) { return s.paragraph(1).bulletNumber > 0; } },
        { "lines", [](DocumentView& v) { v.setLineSpacingMultiplier(2); },
            [](Screen& s) { return s.paragraph(1).GetLineSpacingMultiplier() == 2; } },
        { "above", [](DocumentView& v) { v.setParagraphTopMargin(12); },
            [](Screen& s) { return s.paragraph(0).topMargin == 12 && s.paragraph(1).topMargin == 12; } },
        { "below", [](DocumentView& v) { v.setParagraphBottomMargin(9); },
            [](Screen& s) { return s.paragraph(1).bottomMargin == 9 && s.paragraph(2).bottomMargin == 0; } },
    };
    // states[0] is the untouched document and states[k] the one after commands[k - 1], so eleven
    // commands give twelve states.
    std::vector<std::u16string> states { plain };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.what);
        command.run(t.view());
        EXPECT_TRUE(command.done(t));
        states.push_back(t.state());
        // The selection stays for the next command.
        ASSERT_TRUE(t.view().selectedRange().selected);
    }
    EXPECT_EQ(Saved(t.document()), "first paragraph\nsecond paragraph\nthird paragraph");
    // Walks back from the last state to the first: undoing "below" must give the state that
    // "above" left, and so on. A command that made two steps, or none, would put all later
    // comparisons out of line.
    for (size_t k = states.size() - 1; k > 0; --k) {
        t.undo();
        EXPECT_EQ(t.state(), states[k - 1]) << commands[k - 1].what;
    }
    EXPECT_FALSE(t.view().undoManager2().canUndo());
    // Left at 0 stays at 0; right never past the width less 5.
    t.caret(t.at(2, 0));
    t.view().indentLeft();
    EXPECT_EQ(t.paragraph(2).leftMargin, 0);
    // 200 steps of 30 would come to 6000 if none were held back, so the limit is surely met.
    for (int k = 0; k < 200; ++k)
        t.view().indentRight();
    EXPECT_LE(t.paragraph(2).leftMargin, int32_t(t.document().width) - 5);
}

TEST(PlainTextFormatting, ASelectionAcrossTwoCellsChangesTheWholeTableAsOneStep)
{
    Screen t("before\nafter");
    // At the start of "after", so the table goes in before that paragraph and no text is split.
    t.caret(t.at(1, 0));
    wp::Table* table = t.view().tableWithRows(2, 2);
    ASSERT_NE(table, nullptr);
    // Typing into the cells, the overlay gone.
    t.view().editTable(*table, false);
    EXPECT_FALSE(t.view().TableSelectionOverlayVisible());
    // Inserting the table has put the caret in its top-left cell, so this text lands there without
    // a new caret.
    t.screen.harness->typeText("c00");
    // Rows are children of the table and cells children of a row; both indexes count from 0.
    auto cell = [&](int r, int c) -> wp::TableCell& {
        return *DynamicCast<wp::TableCell>(table->objectAtIndex(r)->objectAtIndex(c));
    };
    t.caret(t.at(cell(1, 1), 0, 0));
    t.screen.harness->typeText("c11");
    // Ends the typing's group, so the italic below is a step of its own and the first undo stops
    // at the typed text.
    t.view().setUndoBoundary();
    const std::u16string typed = t.state();
    t.select(t.at(cell(0, 0), 0, 1), t.at(cell(1, 1), 0, 2));
    t.view().performItalic();
    t.view().setUndoBoundary();
    // The selection ran from character 1 of the first cell to character 2 of the last. Character 0
    // in the one and character 2 in the other lie outside it, so their being italic shows that
    // whole cells were changed, not the characters selected.
    EXPECT_TRUE(StyleAt(*DynamicCast<Paragraph>(cell(0, 0).objectAtIndex(0)), 0).italic);
    EXPECT_TRUE(StyleAt(*DynamicCast<Paragraph>(cell(1, 1).objectAtIndex(0)), 2).italic);
    const std::u16string italic = t.state();
    t.undo();
    EXPECT_EQ(t.state(), typed);
    t.redo();
    EXPECT_EQ(t.state(), italic);
}

TEST(PlainTextFormatting, ATableInsertedMidParagraphSplitsItAndUndoJoinsIt)
{
    Screen t("alpha beta\nlast");
    // Written straight into the model, so it is no undo step. It gives the first paragraph an
    // attribute that the split can keep or lose.
    t.paragraph(0).alignment = 1;
    const std::u16string plain = t.state();
    // Character 6 is the "b" of "beta", so the split leaves the space at the end of the first
    // half.
    t.caret(t.at(0, 6));
    wp::Table* table = t.view().tableWithRows(2, 3);
    ASSERT_NE(table, nullptr);
    // The two paragraphs have become four children: "alpha ", the table, "beta" and "last".
    ASSERT_EQ(t.document().objectCount(), 4u);
    EXPECT_EQ(t.document().objectAtIndex(1), table);
    EXPECT_EQ(table->objectCount(), 2u);
    EXPECT_EQ(table->objectAtIndex(0)->objectCount(), 3u);
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"alpha ");
    EXPECT_EQ(t.paragraph(2).textFromDocumentObject(), u"beta");
    // The text after the caret: a new paragraph with reset attributes.
    EXPECT_EQ(t.paragraph(0).alignment, 1);
    EXPECT_EQ(t.paragraph(2).alignment, 0);
    // The caret in the top-left cell, the table selected; 50 narrower than
    // the root.
    EXPECT_EQ(t.view().insertionPoint().paragraph->parent(), table->topLeftCell());
    EXPECT_EQ(t.view().selectedObject(), table);
    EXPECT_TRUE(t.view().TableSelectionOverlayVisible());
    EXPECT_EQ(int64_t(table->width), int64_t(t.document().width) - 50);
    t.undo();
    // The state includes paragraph attributes, so the undo must join the halves and also keep the
    // first paragraph's centring.
    EXPECT_EQ(t.state(), plain);
    EXPECT_EQ(Saved(t.document()), "alpha beta\nlast");
    t.redo();
    EXPECT_EQ(t.document().objectCount(), 4u);
    // At a paragraph's start: before it, nothing split.
    t.undo();
    t.caret(t.at(1, 0));
    ASSERT_NE(t.view().tableWithRows(1, 1), nullptr);
    // The two paragraphs and the table. A split at offset 0 would have left an empty paragraph as
    // a fourth child.
    EXPECT_EQ(t.document().objectCount(), 3u);
    EXPECT_EQ(t.paragraph(2).textFromDocumentObject(), u"last");
    // Inside a cell: as wide as the cell.
    wp::Table& outer = *DynamicCast<wp::Table>(t.document().objectAtIndex(1));
    // The caret is still in the top-left cell of the table just made, so this second one is nested
    // inside it.
    wp::Table* inner = t.view().tableWithRows(1, 2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parent(), outer.topLeftCell());
    EXPECT_EQ(inner->width, outer.topLeftCell()->width);
    // Each table was a step of its own: the inner one goes first, then the outer.
    t.undo();
    t.undo();
    EXPECT_EQ(Saved(t.document()), "alpha beta\nlast");
}

// A picture of a given size in points, drawn by nobody.
class SizedPicture final : public wp::Picture {
public:
    // The new object's first reference is taken over by the returned one, so no further release is
    // needed.
    static Ref<SizedPicture> Create(double w, double h) { return adoptRef(new SizedPicture(w, h)); }
    double widthInPoints() const override { return m_w; }
    double heightInPoints() const override { return m_h; }

private:
    SizedPicture(double w, double h) : m_w(w), m_h(h) { }
    double m_w, m_h;
};

TEST(PlainTextFormatting, APictureIsAtMostHalfTheTextWidthWideAtAnyZoom)
{
    Screen t("text with a picture");
    DocumentView& view = t.view();
    Document& document = t.document();
    // The cases change the document's width directly, outside the history, so it must be put back
    // by hand.
    const int32_t savedWidth = document.width;
    // Available 200 at 1.5: 100 points keep their width (666), 600 are
    // shown 200 wide (222); a document narrower than its margins makes the
    // available width negative, which compares as huge.
    const struct {
        // The width the text has between the margins, not the document's full width; the margins
        // are added when it is applied. Half of 400 gives the 200 available to the picture.
        int32_t width;
        double pictureWidth;
        double scale;
        // Thousandths of the picture's own size before zoom, fraction cut off. 1000 / 1.5 gives
        // 666; 600 points shown 200 wide give 1000 * 200 / 600 / 1.5 = 222, and 111 at zoom 3. A
        // width of 0 keeps 666, and a huge picture ends at 1, not 0.
        uint16_t ratio;
    } cases[] = { { 400, 100, 1.5, 666 }, { 400, 600, 1.5, 222 }, { 400, 600, 3.0, 111 }, { 400, 0, 1.5, 666 },
        { -100, 600, 1.5, 666 }, { 400, 1e9, 1.5, 1 } };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.pictureWidth);
        document.width = each.width + document.leftMargin + document.rightMargin;
        view.setScaleFactor(each.scale);
        t.caret(t.at(0, 5));
        Ref<SizedPicture> picture = SizedPicture::Create(each.pictureWidth, 50);
        wp::ImageBlock* block = view.insertImage(picture.get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->imageAttributes().m_usXRatio, each.ratio);
        // Both directions share one ratio, so a picture made narrower keeps its proportions.
        EXPECT_EQ(block->imageAttributes().m_usYRatio, each.ratio);
        // The caret after the picture.
        EXPECT_EQ(view.insertionPoint().paragraph->charIndexOfInsertionPoint(view.insertionPoint()), 6u);
        // Zoom and width go back before the undo, so the removal runs under a different layout
        // from the insertion and must not depend on it. The next case also starts from the usual
        // values.
        view.setScaleFactor(1.5);
        document.width = savedWidth;
        t.undo();
        EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"text with a picture");
    }
    // Over a selection: two undos bring the text back.
    t.select(t.at(0, 5), t.at(0, 9));
    Ref<SizedPicture> picture = SizedPicture::Create(10, 10);
    ASSERT_NE(view.insertImage(picture.get()), nullptr);
    // A picture reads as one space in the paragraph's text: the space before "with", the picture
    // and the space after make three.
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"text   a picture");
    t.undo();
    // The first undo takes the picture and leaves the gap with its two spaces; the deletion of
    // "with" is a step of its own beneath it.
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"text  a picture");
    t.undo();
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"text with a picture");
}

TEST(PlainTextFormatting, APastedPictureIsInsertedAndDamagedBytesPasteTheText)
{
    Screen t("one two");
    // A 2 by 1 PNG.
    const std::vector<uint8_t> png = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
        0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B, 0x40,
        0xE8, 0xDD, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x44,
        0x00, 0x08, 0xFE, 0x01, 0xFF, 0xC6, 0x9E, 0x79, 0xF7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
        0x42, 0x60, 0x82 };
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    // The board holds a picture and no text, so the paste has nothing else it could insert.
    board.setData(Data::Create(std::vector<uint8_t>(png)), UIPasteboard::kTypePNG);
    t.caret(t.at(0, 3));
    ASSERT_TRUE(t.view().paste());
    // The picture reads as a space beside the one already there, which gives two.
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"one  two");
    t.undo();
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"one two");
    // Damaged bytes with a text beside them: the text is pasted.
    std::vector<uint8_t> damaged(png.begin(), png.begin() + 30);
    // One item with two forms of the same content. The PNG cannot be decoded, so the paste must
    // fall back to the text within the same item.
    UIPasteboard::Item item;
    item.emplace(UIPasteboard::kTypePNG, Data::Create(std::move(damaged)));
    item.emplace("public.utf8-plain-text", Data::Create(std::vector<uint8_t> { 'X' }));
    board.setItems({ item });
    t.caret(t.at(0, 3));
    ASSERT_TRUE(t.view().paste());
    EXPECT_EQ(t.paragraph(0).textFromDocumentObject(), u"oneX two");
    // The general pasteboard is shared by the whole process, so it is emptied for the tests that
    // follow.
    board.setItems({});
}

// ---- The DOCX the model converts to, read by python-docx ----

std::string Quoted(const std::string& text)
{
    // Wraps a text as one shell word. Within single quotes the shell leaves everything alone but
    // the quote itself, so each quote closes the word, adds an escaped quote and opens it again:
    // it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Prints one line per paragraph and per run, with fields split by tabs. A paragraph gives P,
// alignment and whether it is numbered; a run gives R, text, bold, italic, underline, size, font
// name and colour, at indexes 0 to 7. A value the document does not set is printed empty. The
// checks below use these indexes, so the two must change together.
const char* const kReadRunsScript = R"(
import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    al = p.paragraph_format.alignment
    numbered = p._p.pPr is not None and p._p.pPr.numPr is not None
    print('P', '' if al is None else int(al), int(numbered), sep='\t')
    for r in p.runs:
        f = r.font
        c = f.color.rgb if f.color is not None and f.color.type is not None else ''
        print('R', r.text, int(bool(f.bold)), int(bool(f.italic)), int(bool(f.underline)),
              '' if f.size is None else f.size.pt, f.name or '', c, sep='\t')
)";

TEST(PlainTextFormatting, TheConvertedDOCXCarriesEveryCommandAsPythonDocxReadsIt)
{
    // The test is skipped, not failed, on a machine without python-docx, since that says nothing
    // about the writer.
    if (std::system("/usr/bin/python3 -c 'import docx' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-docx is not installed";
    std::string gpl;
    {
        std::ifstream in("/usr/share/common-licenses/GPL-3");
        if (!in)
            GTEST_SKIP() << "/usr/share/common-licenses/GPL-3 is not there";
        std::string line;
        // At most six lines are taken. getline drops the line end, so it is added again.
        for (int k = 0; k < 6 && std::getline(in, line); ++k)
            gpl += line + "\n";
    }
    Screen t(gpl);
    // The Debian text's first lines: "GNU GENERAL PUBLIC LICENSE", its
    // version line, an empty one, the copyright line.
    ASSERT_GE(t.document().objectCount(), 4u);
    const std::u16string first = t.paragraph(0).textFromDocumentObject();
    // The heading's offset is searched for because spaces may come before it in the file.
    const size_t gnu = first.find(u"GNU GENERAL");
    ASSERT_NE(gnu, std::u16string::npos);
    // From here "GNU" is 0 to 3, "GENERAL" 4 to 11 and "PUBLIC" 12 to 18. Formatting adds no
    // characters, so the offsets hold through all the commands.
    const uint32_t g = uint32_t(gnu);
    t.select(t.at(0, g), t.at(0, g + 3));
    t.view().performBold();
    t.select(t.at(0, g + 4), t.at(0, g + 11));
    t.view().performItalic();
    t.view().performUnderline();
    t.view().setFontSize(20);
    t.view().setTextColor(0xFF000000 | 0xFF);
    // Another family on "PUBLIC".
    const int32_t family = StyleAt(t.paragraph(0), g).fontNameIndex == 2 ? 3 : 2;
    // The DOCX is read back by font name, not by the app's index, so the name is kept for the
    // comparison.
    const String* familyName = wp::FontDisplayNameFromIndex(family);
    ASSERT_NE(familyName, nullptr);
    t.select(t.at(0, g + 12), t.at(0, g + 18));
    t.view().setFontIndex(family);
    // A caret is enough for a paragraph command; the paragraph that holds it is changed as a
    // whole.
    t.caret(t.at(0, 0));
    t.view().centerAlign();
    t.caret(t.at(1, 2));
    t.view().rightAlign();
    t.caret(t.at(3, 0));
    t.view().numbering();
    // The service writes the document the editor was opened on, so the file can show the
    // formatting only if the view's edits have reached that document.
    DocumentSaveResult written = DocumentService::Write(*t.screen.document, DocumentWriteFormat::FreshDOCX);
    ASSERT_TRUE(written.bytes) << written.reason;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ptfmt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "formatted.docx";
    {
        // The inner scope closes the stream, so all bytes are in the file before the script opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
    }
    FILE* pipe = ::popen(("/usr/bin/python3 -c " + Quoted(kReadRunsScript) + " " + Quoted(file.string())).c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char chunk[4096];
    // Reads until the pipe is at its end. The output is taken in full before the process is waited
    // for, as a full pipe would otherwise hold the script up.
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        out.append(chunk, n);
    // Not 0 if the script raised an error, for example because python-docx could not open the
    // file.
    EXPECT_EQ(::pclose(pipe), 0);
    // Kept for the LibreOffice check (tests/interop/plaintext_format_libreoffice.sh).
    if (const char* keep = std::getenv("KELMO_PTFMT_DOCX_DIR"))
        std::filesystem::copy_file(
            file, std::filesystem::path(keep) / "formatted.docx", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(dir);
    // Paragraph 0 centred, its runs: "GNU" bold, "GENERAL" italic,
    // underlined, 20 points, red; the rest plain.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        // getline gives no last field when a line ends in a tab, so a run without a colour has
        // seven fields and not eight. This is why the colour is read below only after the size is
        // checked.
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    ASSERT_FALSE(rows.empty()) << out;
    ASSERT_EQ(rows[0][0], "P");
    // python-docx numbers centred as 1 and right as 2, which are also the values the app's model
    // uses.
    EXPECT_EQ(rows[0][1], "1") << out;
    std::map<std::string, std::vector<std::string>> runs;
    // Stops at the next paragraph's line, so the map holds the runs of paragraph 0 alone. It is
    // keyed by text: of two runs with the same text the later one is kept.
    for (size_t k = 1; k < rows.size() && rows[k][0] == "R"; ++k)
        runs[rows[k][1]] = rows[k];
    ASSERT_TRUE(runs.count("GNU")) << out;
    // Bold but not italic here, and the other way round for "GENERAL", so formatting that spread
    // to the neighbouring word would be caught.
    EXPECT_EQ(runs["GNU"][2], "1");
    EXPECT_EQ(runs["GNU"][3], "0");
    ASSERT_TRUE(runs.count("GENERAL")) << out;
    EXPECT_EQ(runs["GENERAL"][2], "0");
    EXPECT_EQ(runs["GENERAL"][3], "1");
    EXPECT_EQ(runs["GENERAL"][4], "1");
    EXPECT_EQ(runs["GENERAL"][5], "20.0");
    EXPECT_EQ(runs["GENERAL"].size() > 7 ? runs["GENERAL"][7] : "", "FF0000");
    ASSERT_TRUE(runs.count("PUBLIC")) << out;
    EXPECT_EQ(runs["PUBLIC"][6], familyName->UTF8()) << out;
    // Guards the check before it: the name must belong to "PUBLIC" and not to the whole line.
    EXPECT_NE(runs["GNU"][6], familyName->UTF8());
    // The other paragraphs: right-aligned, then numbered.
    std::vector<std::vector<std::string>> paragraphs;
    for (const auto& row : rows)
        if (row[0] == "P")
            paragraphs.push_back(row);
    // The last check reads index 3, so four paragraphs are needed.
    ASSERT_GE(paragraphs.size(), 4u) << out;
    EXPECT_EQ(paragraphs[1][1], "2") << out;
    EXPECT_EQ(paragraphs[3][2], "1") << out;
}

} // namespace formatting
} // namespace kelmo::ptetest

#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/SegmentsNavigationController.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"

namespace kelmo::ptetest {
namespace formatting {

// The control bench's one host over the plain-text screen: each report one
// undo step of the view, refusals with a reason and nothing changed.
TEST(PlainTextFormatting, TheBenchsHostTakesReportsAsOneStepEach)
{
    Screen t("first words here\nsecond line\n");
    // The bench's callback holds a reference to this list, so it is declared before the bench and
    // outlives it.
    std::vector<std::string> said;
    ControlBench::Setup setup;
    setup.panel = "highlight";
    setup.window = &t.screen.harness->window();
    setup.text = &t.view();
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    std::string error;
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
    ASSERT_TRUE(bench) << error;
    // The reference belongs to the bench and must not be used once the bench is reset further
    // down.
    PanelHost& host = bench->host();
    const std::u16string plain = t.state();
    t.select(t.at(0, 6), t.at(0, 11));
    ASSERT_TRUE(host.apply(PanelReport::HighlightColor(0xFFFF00FF))) << host.lastRefusal();
    EXPECT_EQ(StyleAt(t.paragraph(0), 7).backColor, 0xFFFF00FFu);
    ASSERT_TRUE(host.apply(PanelReport::TextColor(0xFF0000FF)));
    EXPECT_EQ(StyleAt(t.paragraph(0), 7).color, 0xFF0000FFu);
    const String* family = wp::FontDisplayNameFromIndex(2);
    ASSERT_NE(family, nullptr);
    // Name and size arrive in one report and have to make one undo step together, which the count
    // of five undos below relies on.
    ASSERT_TRUE(host.apply(PanelReport::Font(family->UTF8(), 18))) << host.lastRefusal();
    EXPECT_EQ(StyleAt(t.paragraph(0), 7).fontSize, 18);
    EXPECT_EQ(StyleAt(t.paragraph(0), 7).fontNameIndex, 2);
    ASSERT_TRUE(host.apply(PanelReport::Alignment(1)));
    // List kind 2 is numbering, as the positive number on the paragraph shows; kind 3 is refused
    // below.
    ASSERT_TRUE(host.apply(PanelReport::List(2)));
    EXPECT_EQ(t.paragraph(0).alignment, 1);
    EXPECT_GT(t.paragraph(0).bulletNumber, 0);
    const std::u16string done = t.state();
    // Refused, nothing changed.
    const PanelReport refused[]
        = { PanelReport::Title("x"), PanelReport::ObjectFill(0xFF), PanelReport::ParagraphShading(0),
              PanelReport::FontSize(0), PanelReport::FontSize(1e6), PanelReport::Font("No Such Family", 12),
              PanelReport::Alignment(4), PanelReport::Alignment(-1), PanelReport::List(3) };
    // Two sorts of refusal: reports that have no meaning for a plain text, such as a title or an
    // object's fill, and values out of range. A font size that the view itself would bound is
    // refused here instead of being changed.
    for (const PanelReport& report : refused) {
        EXPECT_FALSE(host.apply(report));
        EXPECT_FALSE(host.lastRefusal().empty());
    }
    EXPECT_EQ(t.state(), done);
    EXPECT_FALSE(host.bindObject(0));
    // Five steps back, one each.
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(host.undo());
    // Five reports were accepted: highlight, text colour, font, alignment and list. The nine
    // refused ones must have added no step, or five undos would not reach the start.
    EXPECT_EQ(t.state(), plain);
    // Redo takes the earliest of the undone steps first, which is the highlight.
    EXPECT_TRUE(host.redo());
    EXPECT_EQ(StyleAt(t.paragraph(0), 7).backColor, 0xFFFF00FFu);
    // Closes the first bench before another is opened on the same window and view.
    bench.reset();
    // A read-only screen refuses every report.
    ControlBench::Setup readOnly;
    readOnly.panel = "colours";
    readOnly.window = &t.screen.harness->window();
    readOnly.text = &t.view();
    // The refusal comes from this flag on the bench; the editor screen itself was not opened
    // read-only.
    readOnly.readOnly = true;
    std::unique_ptr<ControlBench> shown = ControlBench::open(std::move(readOnly), &error);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->host().apply(PanelReport::TextColor(0x00FF00FF)));
}

// On the pad the colour pane stays beside the text while a double tap
// selects a word under it; its two segments are the text colour and
// highlight grids, each reporting when it leaves (a switch of segments, the
// dismissal), and a grid left without a new colour makes no step.
TEST(PlainTextFormatting, TheBenchsColourPaneLeavesTheTextItsTouchesAndHoldsBothGrids)
{
    ScreenOptions options;
    options.pad = true;
    // The second word lies lines below the first, clear of the edit menu
    // shown by the first one's selection.
    ScreenFixture screen("first words here\n\n\n\n\nsecond line\n", options);
    UITestHarness& harness = *screen.harness;
    DocumentView& view = *screen.editor->documentView();
    view.becomeFirstResponder();
    Document& document = *view.document123();
    auto paragraph
        = [&](int64_t index) -> Paragraph& { return *DynamicCast<Paragraph>(document.objectAtIndex(index)); };
    const std::u16string plain = Runs(document);
    std::vector<std::string> said;
    ControlBench::Setup setup;
    setup.panel = "colours";
    setup.idiom = ControlBench::Idiom::kPad;
    setup.window = &harness.window();
    setup.text = &view;
    // Names the view that goes on receiving touches while the pane is open. Without it the double
    // taps below could not select words.
    setup.passThrough = &view;
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    std::string error;
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
    ASSERT_TRUE(bench) << error;
    bench->begin();
    harness.advance(0.5);
    ASSERT_TRUE(bench->popover() && bench->segments());
    UISegmentedControl& segments = bench->segments()->segmentedControl();
    // Looked up anew each time, because a switch of segments changes the controller on top. It
    // answers null when the top one is not a colour grid.
    auto grid = [&]() {
        auto* chooser = dynamic_cast<ColorChooserViewController*>(bench->segments()->topViewController());
        return chooser ? chooser->colorChooserView() : nullptr;
    };
    auto doubleTapOn = [&](int64_t index, uint32_t character) {
        wp::InsertionPoint ip;
        // The place to tap is worked out from the caret's rectangle, so it follows the layout and
        // needs no fixed coordinates.
        paragraph(index).updateInsertionPoint(ip, character);
        document.updateInsertionPointPosition(ip);
        const GraphicsRect caret = view.caretRectForInsertionPoint(ip);
        // The pause keeps this double tap apart from the touches made before it.
        harness.advance(1);
        // Half the caret's height down is the middle of the line; its top edge could fall to the
        // line above.
        harness.doubleTap(harness.pointInView(view, { caret.x, caret.y + caret.height / 2 }));
        harness.advance(0.5);
    };
    auto pick = [&](int column) {
        ColorPickerView* cells = grid();
        EXPECT_TRUE(cells);
        if (!cells)
            return 0u;
        const GraphicsRect frame = cells->bounds();
        // Aims at the middle of a cell in row 5: column 3 is tapped at 3.5 column widths. The row
        // here and the 5 passed to colorValueFrom below must stay the same.
        harness.tap(harness.pointInView(*cells,
            { (column + 0.5) * frame.width / ColorPickerView::kColumns, 5.5 * frame.height / ColorPickerView::kRows }));
        harness.advance(0.2);
        // Returns the colour the tapped cell should stand for, worked out with the grid's current
        // hue. Comparing the text with it shows that tap and report agree.
        return ColorPickerView::colorValueFrom(cells->getHue(), cells->hueStep(), 5, column);
    };
    auto segment = [&](int index) {
        const GraphicsRect b = segments.bounds();
        // The control has two equal halves: index 0 is tapped at a quarter of the width, index 1
        // at three quarters.
        harness.tap(harness.pointInView(segments, { b.width * (index + 0.5) / 2, b.height / 2 }));
        harness.advance(0.5);
    };
    // "words" selected under the pane, which stays.
    doubleTapOn(0, 8);
    EXPECT_TRUE(bench->popover()->isPopoverVisible());
    const uint32_t red = pick(0);
    EXPECT_EQ(red, 0xFF0000FFu);
    // A pick alone reports nothing and leaves the text to the moment the grid leaves, which the
    // switch to the other segment brings about.
    EXPECT_TRUE(said.empty());
    segment(1);
    ASSERT_EQ(said, std::vector<std::string> { "colour FF0000FF" });
    // Character 7 is in "words" and character 2 in "first", so the two checks tell a change of the
    // selection from a change of the line.
    EXPECT_EQ(StyleAt(paragraph(0), 7).color, red);
    EXPECT_NE(StyleAt(paragraph(0), 2).color, red) << "only the word";
    // Back and forth without a pick: no step.
    const std::u16string coloured = Runs(document);
    segment(0);
    segment(1);
    // Both grids have been left once more, but without a new colour, so neither may report or add
    // an undo step.
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(Runs(document), coloured);
    // "second" highlighted from the other grid; the pane dismissed by a tap
    // outside it and the text (the bar) reports.
    doubleTapOn(5, 2);
    const uint32_t highlight = pick(3);
    // The view's frame in window coordinates. Its top edge gives the height of the bar above it,
    // and half of that is a point outside both the text and the pane.
    const GraphicsRect bar = harness.window().convertRectFromView(view.bounds(), &view);
    harness.tap({ 20, bar.y / 2 });
    harness.advance(0.5);
    EXPECT_FALSE(bench->popover()->isPopoverVisible());
    char hex[16];
    // Eight upper-case digits, padded with zeros, as the bench writes a colour in its report.
    std::snprintf(hex, sizeof hex, "%08X", highlight);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], std::string("highlight ") + hex);
    EXPECT_EQ(StyleAt(paragraph(5), 2).backColor, highlight);
    // The highlight belongs to the second selection, so the word coloured first must still have
    // the same background as its neighbour.
    EXPECT_EQ(StyleAt(paragraph(0), 7).backColor, StyleAt(paragraph(0), 2).backColor);
    // Two steps, undone in order.
    EXPECT_TRUE(bench->host().undo());
    // The later step, the highlight, goes first and leaves the coloured word.
    EXPECT_EQ(Runs(document), coloured);
    EXPECT_TRUE(bench->host().undo());
    EXPECT_EQ(Runs(document), plain);
}

} // namespace formatting
} // namespace kelmo::ptetest

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"

namespace kelmo::ptetest {
namespace formatting {

// Golden renders of what the commands make: bold, italic, underlined,
// coloured and highlighted runs, a centred line, a numbered list; and a
// picture inserted at the 1.5 zoom, shown again at 3.0 (its point width
// the same, its pixels twice as many).
TEST(PlainTextFormatting, GoldenRendersOfTheCommandsAndAPictureAtTwoZooms)
{
    wp::RegisterAppFontList();
    Screen t("Bold italic underlined red highlighted words.\nA centred line\nFirst item\nSecond item\nPicture: \n");
    DocumentView& view = t.view();
    // Each span is one word of the first line, from 0 to 4 for "Bold" up to 27 to 38 for
    // "highlighted". Formatting does not move characters, so all offsets can be fixed beforehand.
    const struct {
        uint32_t from, to;
        std::function<void(DocumentView&)> command;
    } spans[] = {
        { 0, 4, [](DocumentView& v) { v.performBold(); } },
        { 5, 11, [](DocumentView& v) { v.performItalic(); } },
        { 12, 22, [](DocumentView& v) { v.performUnderline(); } },
        { 23, 26, [](DocumentView& v) { v.setTextColor(0xCC0000FF); } },
        { 27, 38, [](DocumentView& v) { v.setTextBackgroundColor(0xFFFF00FF); } },
    };
    for (const auto& span : spans) {
        t.select(t.at(0, span.from), t.at(0, span.to));
        span.command(view);
    }
    t.caret(t.at(1, 2));
    view.centerAlign();
    // The selection runs from the third line into the fourth, so both become items of one numbered
    // list.
    t.select(t.at(2, 0), t.at(3, 3));
    view.numbering();
    // The picture is drawn here and not loaded, so the golden image depends on no other file.
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ 60, 40 }, 1);
    canvas->Clear({ 0.2, 0.5, 0.8, 1 });
    canvas->SetFillColor({ 1, 0.8, 0.1, 1 });
    canvas->FillEllipse({ 15, 5, 30, 30 });
    Ref<wp::GraphicsPicture> picture = wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot());
    // "Picture: " has nine characters, so the caret is at the end of the line.
    t.caret(t.at(4, 9));
    wp::ImageBlock* block = view.insertImage(picture.get());
    ASSERT_NE(block, nullptr);
    // At 60 points the picture is narrow enough to keep its width, so the ratio is 1000 / 1.5 with
    // the fraction cut off.
    EXPECT_EQ(block->imageAttributes().m_usXRatio, 666);
    // Takes the focus away before rendering, so that a blinking caret cannot make the image differ
    // from run to run.
    view.resignFirstResponder();
    t.screen.harness->advance(1);
    RefPtr<GraphicsContext> image = t.screen.harness->render(1);
    ASSERT_TRUE(image);
    ExpectGolden(*image, "formatted_runs");
    view.zoomByFactor(2.0, { 10, 10 });
    t.screen.harness->advance(1);
    // Twice the zoom of 1.5 is 3. The scale is checked before the image, so a wrong zoom is
    // reported as such and not just as differing pixels.
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 3.0);
    RefPtr<GraphicsContext> zoomed = t.screen.harness->render(1);
    ASSERT_TRUE(zoomed);
    ExpectGolden(*zoomed, "formatted_runs_zoom3");
}

} // namespace formatting
} // namespace kelmo::ptetest

#include <zlib.h>

namespace kelmo::ptetest {
namespace formatting {

// A PNG of the size given whose pixel data is one deflated row of zeros
// (short for any size but 1 by 1).
std::vector<uint8_t> PNGOfSize(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    // Appends one chunk: the length, the type, the data and a checksum. The length counts the data
    // alone, while the checksum covers type and data, so the two are taken from different byte
    // ranges.
    auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
        const uint32_t length = uint32_t(data.size());
        // PNG stores numbers with the highest byte first: a length of 13 is written as 0, 0, 0,
        // 13.
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(uint8_t(length >> s));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(uint8_t(crc >> s));
    };
    std::vector<uint8_t> header;
    for (uint32_t v : { width, height })
        for (int s = 24; s >= 0; s -= 8)
            header.push_back(uint8_t(v >> s));
    // Eight bits a channel, RGB, the standard compression and filter methods, not interlaced.
    header.insert(header.end(), { 8, 2, 0, 0, 0 });
    chunk("IHDR", header);
    // One filter byte and three channel bytes, which is the whole pixel data of a 1 by 1 RGB
    // image.
    const uint8_t row[4] = { 0, 0, 0, 0 };
    // Goes in as the room available and comes out as the number of bytes written. The buffer is
    // cut to that afterwards, so the chunk has no unused bytes at its end.
    uLongf size = compressBound(sizeof row);
    std::vector<uint8_t> deflated(size);
    compress(deflated.data(), &size, row, sizeof row);
    deflated.resize(size);
    chunk("IDAT", deflated);
    chunk("IEND", {});
    return png;
}

TEST(PlainTextFormatting, PicturesOfNoSizeHugeSizesOrDamagedBytesAreRefusedWithNothingChanged)
{
    Screen t("a picture here\n");
    t.caret(t.at(0, 2));
    const std::u16string before = t.state();
    const size_t steps = t.view().undoManager2().undoCount();
    // A JPEG start whose first segment announces 16 bytes but ends after 10.
    const std::vector<uint8_t> jpegHead = { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0 };
    // The three PNGs have correct chunk checksums, so a damaged checksum cannot be what gets them
    // refused. The cases go from no pixels, through one very long side, to a huge area; the last
    // two are not PNGs at all.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "0 x 0", PNGOfSize(0, 0) },
        { "1 x 65535", PNGOfSize(1, 65535) },
        { "20000 x 20000", PNGOfSize(20000, 20000) },
        { "a damaged JPEG", jpegHead },
        { "no picture", { 'h', 'e', 'l', 'l', 'o' } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // All cases run on the same screen without a reset, so the comparison after the loop
        // covers them together.
        EXPECT_FALSE(t.view().insertImageData(each.bytes));
    }
    EXPECT_EQ(t.state(), before);
    EXPECT_EQ(t.view().undoManager2().undoCount(), steps);
    // A 1 by 1 one goes in, at its own point width.
    ASSERT_TRUE(t.view().insertImageData(PNGOfSize(1, 1)));
    // Shows that the refusals above are not due to the way these PNGs are built: the same function
    // with a size of 1 by 1 is accepted.
    EXPECT_NE(t.state(), before);
}

} // namespace formatting
} // namespace kelmo::ptetest

#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Controls/ParagraphPanelTaps.h"

namespace kelmo::ptetest {
namespace formatting {

// The bench's size and list panes over the plain-text screen: the stepper
// and the List page's rows and indent buttons, touched, each one step of
// the view's history that Control+Z takes back in order; a step the host
// refuses leaves the stepper at the text's size.
TEST(PlainTextFormatting, TheBenchsSizeAndListPanesMakeOneStepEachTouch)
{
    Screen t("first words here\nsecond line\nthird\n");
    UITestHarness& harness = *t.screen.harness;
    const std::string savedPlain = Saved(t.document());
    // The state before each touch, in order, over both panes. It is what the undo loop at the end
    // compares with.
    std::vector<std::u16string> before;
    std::vector<std::string> said;
    auto open = [&](const char* panel, bool readOnly) {
        ControlBench::Setup setup;
        setup.panel = panel;
        setup.idiom = ControlBench::Idiom::kPhone;
        setup.window = &harness.window();
        setup.text = &t.view();
        setup.readOnly = readOnly;
        setup.said = [&said](const std::string& line) { said.push_back(line); };
        std::string error;
        std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
        EXPECT_TRUE(bench) << error;
        // If the bench did not open, the null pointer is still returned and the caller's assertion
        // ends the test.
        if (bench)
            bench->begin();
        harness.advance(0.5);
        return bench;
    };
    // "words" stepped up twice and down once.
    t.select(t.at(0, 6), t.at(0, 11));
    const double start = StyleAt(t.paragraph(0), 7).fontSize;
    {
        std::unique_ptr<ControlBench> bench = open("size", false);
        ASSERT_TRUE(bench && bench->sizeStepper());
        NumberUpDownView& stepper = *bench->sizeStepper();
        EXPECT_EQ(stepper.number(), start);
        // Up, up and down end one above the start. Each touch must still be a step of its own,
        // although the last one returns to a size already seen.
        for (bool up : { true, true, false }) {
            before.push_back(t.state());
            paragraph_taps::Step(harness, stepper, up, 0.2);
        }
        EXPECT_EQ(StyleAt(t.paragraph(0), 7).fontSize, start + 1);
        EXPECT_EQ(StyleAt(t.paragraph(0), 2).fontSize, start) << "only the selection";
        // "first" selected with the pane up: its step goes from its own
        // size, not the number last shown.
        t.select(t.at(0, 0), t.at(0, 5));
        before.push_back(t.state());
        // The stepper showed start + 1 from the word before. Going on from that number would give
        // start + 2; starting from the size of "first" gives start + 1.
        paragraph_taps::Step(harness, stepper, true, 0.2);
        EXPECT_EQ(StyleAt(t.paragraph(0), 2).fontSize, start + 1);
        EXPECT_EQ(stepper.number(), start + 1);
        const std::string up1 = "size " + std::to_string(int(start) + 1);
        const std::string up2 = "size " + std::to_string(int(start) + 2);
        // With a start of 12 the reports are 13, 14, 13 for "words" and then 13 for "first".
        EXPECT_EQ(said, (std::vector<std::string> { up1, up2, up1, up1 }));
    }
    // The list pane's reports are compared as a whole, so the size reports must be gone first.
    said.clear();
    // Paragraphs 0 and 1: bullets, numbering, one step in, out, none.
    t.select(t.at(0, 2), t.at(1, 3));
    {
        std::unique_ptr<ControlBench> bench = open("list", false);
        ASSERT_TRUE(bench && bench->listPage());
        ParagraphListView& page = *bench->listPage();
        EXPECT_EQ(page.bulletStyle(), 0);
        before.push_back(t.state());
        // Row 0 stands for no list, row 1 for bullets and row 2 for numbering, as the reports at
        // the end of this block spell out.
        paragraph_taps::TapRow(harness, page, { 0, 1 }, 0.4);
        EXPECT_TRUE(t.paragraph(0).isBulleted() && t.paragraph(1).isBulleted());
        // A numbered paragraph also counts as bulleted, so numbering is checked separately to tell
        // the two kinds apart.
        EXPECT_FALSE(t.paragraph(0).numbering());
        EXPECT_FALSE(t.paragraph(2).isBulleted());
        before.push_back(t.state());
        paragraph_taps::TapRow(harness, page, { 0, 2 }, 0.4);
        EXPECT_TRUE(t.paragraph(0).numbering() && t.paragraph(1).numbering());
        ASSERT_TRUE(page.indentButtons());
        // Taken after numbering is on, as making a list may move the margin itself. The indent and
        // its reverse are judged against this value and not against 0.
        const auto margin = t.paragraph(0).leftMargin;
        before.push_back(t.state());
        // Segment 1 moves the paragraph in, segment 0 moves it out again.
        paragraph_taps::TapSegment(harness, *page.indentButtons(), 1, 0.4);
        EXPECT_GT(t.paragraph(0).leftMargin, margin);
        before.push_back(t.state());
        paragraph_taps::TapSegment(harness, *page.indentButtons(), 0, 0.4);
        EXPECT_EQ(t.paragraph(0).leftMargin, margin);
        before.push_back(t.state());
        paragraph_taps::TapRow(harness, page, { 0, 0 }, 0.4);
        EXPECT_FALSE(t.paragraph(0).isBulleted() || t.paragraph(1).isBulleted());
        EXPECT_EQ(said, (std::vector<std::string> { "bullets", "numbering", "indent more", "indent less", "no list" }));
    }
    // Every touch one step: each Control+Z brings back the state before it.
    for (size_t k = before.size(); k-- > 0;) {
        t.undo();
        EXPECT_EQ(t.state(), before[k]) << "undo of step " << k;
    }
    // Lists and indents are gone again, so the saved text must hold no trace of them.
    EXPECT_EQ(Saved(t.document()), savedPlain);
    // A refused step (a read-only screen) leaves the stepper at the text's
    // size and the text as it was.
    said.clear();
    std::unique_ptr<ControlBench> shown = open("size", true);
    ASSERT_TRUE(shown && shown->sizeStepper());
    const std::u16string plain = t.state();
    paragraph_taps::Step(harness, *shown->sizeStepper(), true, 0.2);
    // The touch asks for one more than the text has. After the refusal the stepper must show the
    // text's size again, not the number that was asked for.
    EXPECT_EQ(shown->sizeStepper()->number(), start);
    EXPECT_EQ(t.state(), plain);
    ASSERT_EQ(said.size(), 1u);
    // rfind from position 0 gives 0 when the line starts with this prefix. The reason behind it is
    // left open, and shows on failure.
    EXPECT_EQ(said[0].rfind("refused: ", 0), 0u) << said[0];
}

} // namespace formatting
} // namespace kelmo::ptetest

#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"

namespace kelmo::ptetest {
namespace formatting {

// The bench's paragraph panel over the plain-text screen: a size step on
// the Style page, bullets on the List page and centring on the Layout page
// change the selection, each one step of the view's history.
TEST(PlainTextFormatting, TheBenchsParagraphPanelFormatsThePlainTextOneStepEach)
{
    Screen t("first words here\nsecond line\n");
    UITestHarness& harness = *t.screen.harness;
    std::vector<std::string> said;
    ControlBench::Setup setup;
    setup.panel = "paragraph";
    setup.idiom = ControlBench::Idiom::kPhone;
    setup.window = &harness.window();
    setup.text = &t.view();
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    // Selected before the panel opens, so the panel starts out showing this word's size. The
    // selection stays within paragraph 0, which is why the list and alignment steps may change
    // that one alone.
    t.select(t.at(0, 6), t.at(0, 11));
    std::string error;
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
    ASSERT_TRUE(bench) << error;
    bench->begin();
    harness.advance(0.5);
    // The panel belongs to the bench, so this pointer is good only while the bench lives.
    ParagraphStyleViewController* panel = bench->paragraphPanel();
    ASSERT_TRUE(panel && panel->styleView());
    // Changes both the marked page and the view shown, then lets the clock run. Page 1 is the list
    // and page 2 the layout; their views are asked for only after the switch.
    auto page = [&](long index) {
        panel->setSelectedPageIndex(index);
        panel->switchToViewAtIndex(index);
        harness.advance(0.3);
    };
    std::vector<std::u16string> before;
    const double size = StyleAt(t.paragraph(0), 7).fontSize;
    NumberUpDownView* stepper = panel->styleView()->fontSizeSelectorView();
    ASSERT_TRUE(stepper);
    // Without this the step below could start from some other number and still end on a plausible
    // size.
    EXPECT_EQ(stepper->number(), size);
    before.push_back(t.state());
    paragraph_taps::Step(harness, *stepper, true, 0.2);
    EXPECT_EQ(StyleAt(t.paragraph(0), 7).fontSize, size + 1);
    page(1);
    ASSERT_TRUE(panel->listView());
    before.push_back(t.state());
    paragraph_taps::TapRow(harness, *panel->listView(), { 0, 1 }, 0.4);
    EXPECT_TRUE(t.paragraph(0).isBulleted());
    // A bullet on the second paragraph would mean the list page works on the whole document and
    // not on the selection.
    EXPECT_FALSE(t.paragraph(1).isBulleted());
    page(2);
    ASSERT_TRUE(panel->layoutView() && panel->layoutView()->alignmentControl());
    before.push_back(t.state());
    // Segment 1 is centre, the same number the model stores as the paragraph's alignment.
    paragraph_taps::TapSegment(harness, *panel->layoutView()->alignmentControl(), 1, 0.3);
    EXPECT_EQ(t.paragraph(0).alignment, 1);
    // The panel's reports carry its name in front, and the three pages report in the order they
    // were touched. Switching pages adds no line.
    EXPECT_EQ(said,
        (std::vector<std::string> {
            "paragraph: size " + std::to_string(int(size) + 1), "paragraph: bullets", "paragraph: align centre" }));
    // Three undos for three touches. A page switch that had made a step of its own would put these
    // comparisons out of line.
    for (size_t k = before.size(); k-- > 0;) {
        t.undo();
        EXPECT_EQ(t.state(), before[k]) << "undo of step " << k;
    }
}

} // namespace formatting
} // namespace kelmo::ptetest
