// The undo steps of styles and tables on the plain-text screen (a style
// change over a range, a table's rows changed, a table inserted), each
// undone and redone to the exact model (the whole document's object list
// bytes) and the saved text; and typing, Return and BackSpace in a table
// cell with their undo.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Editor/UndoSteps.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"

namespace kelmo::ptetest {
namespace styleundo {

using wp::Document;
using wp::Paragraph;

// The document's visible state: each paragraph's text with a mark where
// the runs' style changes (bold, italic, underline, size, colour), its line
// end, and a table's cells in order. Runs split or merged without a change
// of style read the same.
std::u16string Runs(wp::DocumentObjectContainer& container)
{
    // Works on any container and calls itself for each table cell, so a cell's paragraphs are
    // written just as the document's own are.
    std::u16string out;
    for (const Ref<wp::BaseChildObject>& child : container.objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get())) {
            // Starts empty in each paragraph, while a key has at least its braces, so the first
            // run with text always writes its style.
            std::u16string last;
            for (const Ref<wp::BaseChildObject>& node : paragraph->objects()) {
                auto* block = DynamicCast<wp::TextBlock>(node.get());
                // An empty block would add a style mark with no text behind it, and two states
                // that look alike would then compare as different.
                if (!block || block->view().empty())
                    continue;
                const wp::StyleObject* style = block->style();
                // A bold and italic run gives "{bi", then its size, "/", its colour and "}". A
                // block without a style gives "{}".
                std::u16string key = u"{";
                if (style) {
                    key += style->bold ? u"b" : u"";
                    key += style->italic ? u"i" : u"";
                    key += style->underline ? u"u" : u"";
                    const std::string values = std::to_string(style->fontSize) + "/" + std::to_string(style->color);
                    key += std::u16string(values.begin(), values.end());
                }
                key += u"}";
                // Two neighbouring bold runs "al" and "pha" write one mark and then "alpha", the
                // same as a single run would.
                if (key != last)
                    out += key;
                last = key;
                out += block->view();
            }
            // The line end is written as a digit, so a paragraph that came back with another kind
            // of line end makes the states differ.
            out += u"|" + std::u16string(1, char16_t(u'0' + int(paragraph->lineEnd))) + u"\n";
        } else if (auto* table = DynamicCast<wp::Table>(child.get())) {
            out += u"[table";
            for (const Ref<wp::BaseChildObject>& row : table->objects()) {
                out += u"[row";
                // The brackets keep the cells apart: without them, text moved from one cell to the
                // next could read the same.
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

// What the tests compare before and after each undo. It sees only what Runs writes; a change to
// something else, such as a cell's width, leaves two states equal.
std::u16string State(Document& document)
{
    return Runs(document);
}

// Checks the other side of State: the text as the writer gives it, where styles play no part but
// the bytes of the line ends do.
std::string Saved(Document& document)
{
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, wp::TextSave::AsRead);
    return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
}

// A screen for making a change to the model by hand, recording its undo step and then undoing it
// through the keyboard. The view becomes first responder at once, because undo() and redo() send
// keys.
struct Steps {
    explicit Steps(const std::string& bytes) : screen(bytes, ScreenOptions {}) { view().becomeFirstResponder(); }
    DocumentView& view() { return *screen.editor->documentView(); }
    Document& document() { return *view().document123(); }
    // Makes an insertion point in the document or in a table cell. The paragraph fills in its own
    // part from the character offset, then the container completes the position, so the container
    // passed must be the paragraph's direct parent. An index that holds no paragraph fails the
    // test and returns a blank point.
    wp::InsertionPoint at(wp::DocumentObjectContainer& container, int64_t paragraph, uint32_t character)
    {
        auto* p = DynamicCast<Paragraph>(container.objectAtIndex(paragraph));
        EXPECT_NE(p, nullptr);
        wp::InsertionPoint ip;
        if (p) {
            p->updateInsertionPoint(ip, character);
            container.updateInsertionPointPosition(ip);
        }
        return ip;
    }
    void caret(const wp::InsertionPoint& ip)
    {
        // A range whose start and end are the same point is a caret.
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &view());
        view().setSelectedTextRange(range.get());
    }
    BaseChildObjectRef ref(wp::DocumentObjectContainer& container)
    {
        return BaseChildObjectRef::fromContainer(document(), container);
    }
    // A table of rows by columns at index, each cell's paragraph naming it.
    wp::Table& table(int64_t index, int rows, int columns)
    {
        // Built straight in the model, so no undo step is recorded; a test that wants the
        // insertion to be undoable adds the step itself. The table has its parent and width before
        // it gets rows, and a row works out its cell widths once all its cells are there.
        Ref<wp::Table> made = wp::Table::Create();
        made->setParent(&document());
        made->takeWidthFrom(document());
        for (int r = 0; r < rows; ++r) {
            wp::TableRow& row = made->addRow();
            for (int c = 0; c < columns; ++c) {
                wp::TableCell& cell = row.addCell();
                // The cell in row 0, column 1 reads "c01".
                const std::string text = "c" + std::to_string(r) + std::to_string(c);
                cell.addDocumentObject(Paragraph::paragraphWithText(std::u16string(text.begin(), text.end())));
            }
            row.updateCellWidths();
        }
        // The reference outlives the local Ref because the document holds the table once it is
        // inserted.
        wp::Table& result = *made;
        document().insertDocumentObject(made, int32_t(index));
        // The table's lines are measured first and the document is laid out after that, as its
        // layout depends on the table's size.
        result.recalculateLines();
        document().layoutDocumentObjects();
        return result;
    }
    void undo() { screen.harness->pressKey("z", kUIKeyModifierControl); }
    void redo() { screen.harness->pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift); }
    ScreenFixture screen;
};

TEST(PlainTextStyleUndo, AStyleChangeIsUndoneAndRedoneToTheExactRuns)
{
    // Within one paragraph and across three.
    const struct {
        int64_t p0;
        uint32_t c0;
        int64_t p1;
        uint32_t c1;
    } ranges[] = { { 0, 6, 0, 10 }, { 0, 3, 2, 4 } };
    // The first range is "beta", characters 6 to 10 of the first line. The second runs from "ha
    // beta gamma" through the whole middle line to "thir". Each has a screen of its own, so no
    // undo steps carry over.
    for (const auto& r : ranges) {
        Steps t("alpha beta gamma\r\nsecond line\r\nthird one");
        Document& document = t.document();
        const std::u16string before = State(document);
        wp::SelectionRange range(t.at(document, r.p0, r.c0), t.at(document, r.p1, r.c1));
        range.selected = true;
        std::vector<Ref<wp::DocumentObject>> original, final;
        // The copy has to be taken before applyStyle, which changes the document's own runs; it is
        // what undo puts back.
        document.copySelection(range, original);
        std::vector<wp::LineEnd> lineEnds;
        // One line end for each paragraph the range touches, so one for the first range and three
        // for the second.
        for (int64_t i = r.p0; i <= r.p1; ++i)
            lineEnds.push_back(DynamicCast<Paragraph>(document.objectAtIndex(i))->lineEnd);
        Ref<wp::StyleChange> bold = wp::StyleChange::Create();
        bold->bold = true;
        // The mask says which fields of the change count. Size, colour and the rest stay as each
        // run has them.
        bold->setMask(wp::StyleChange::kBold);
        document.applyStyle(*bold, range);
        document.recalculateLines();
        const std::u16string after = State(document);
        ASSERT_NE(after, before);
        // The points are made anew, since the change may have split the runs that the old ones
        // refer to. The offsets still hold because the text is the same.
        wp::SelectionRange now(t.at(document, r.p0, r.c0), t.at(document, r.p1, r.c1));
        document.copySelection(now, final);
        // The style is already applied, so this only records the step. Both copies are moved into
        // it and are not used here again.
        t.view().addUndoObject(*UndoStyleChange::Create(document, t.ref(document), { r.p0, r.c0 }, { r.p1, r.c1 }, true,
                                   std::move(original), std::move(final), lineEnds),
            true);
        // Several rounds, because a step that gave away its stored content on the first undo would
        // pass once and fail on the next.
        for (int round = 0; round < 3; ++round) {
            t.undo();
            EXPECT_EQ(State(document), before) << r.p0 << ":" << r.c0;
            EXPECT_EQ(Saved(document), "alpha beta gamma\r\nsecond line\r\nthird one");
            // The range shows again, selected as it was.
            ASSERT_TRUE(t.view().selectedRange().selected);
            // The ranges are compared by their text, as their points may refer to different runs.
            EXPECT_EQ(document.textFromSelection(t.view().selectedRange()),
                document.textFromSelection(wp::SelectionRange(t.at(document, r.p0, r.c0), t.at(document, r.p1, r.c1))));
            t.redo();
            EXPECT_EQ(State(document), after);
        }
    }
}

TEST(PlainTextStyleUndo, ATablesRowChangeAndItsInsertionAreUndoneWhole)
{
    Steps t("before\nafter");
    Document& document = t.document();
    const std::u16string plain = State(document);
    // Inserted at index 1 between the two paragraphs.
    wp::Table& table = t.table(1, 2, 2);
    const std::u16string withTable = State(document);
    // Recorded after the insertion, with the table's index 1 and the table itself, from which redo
    // can put it back.
    t.view().addUndoObject(*UndoInsertTable::Create(document, t.ref(document), 1, 0, table), true);
    // A row added to it.
    Ref<wp::Table> before = Ref<wp::Table>(table);
    // A copy, because the row is added to the table in place and the step needs the table as it
    // was before.
    RefPtr<wp::BaseChildObject> copy = table.copyObject();
    table.addRowWithCells();
    table.recalculateLines();
    document.layoutDocumentObjects();
    const std::u16string withRow = State(document);
    ASSERT_NE(withRow, withTable);
    // The copy is the old state and the live table the new one.
    t.view().addUndoObject(
        *UndoTableChange::Create(document, t.ref(document), 1, *DynamicCast<wp::Table>(copy.get()), table), true);
    // The row's step lies on top: the first undo leaves the table with two rows and the second
    // removes it. Redo goes the other way.
    for (int round = 0; round < 3; ++round) {
        t.undo();
        EXPECT_EQ(State(document), withTable);
        t.undo();
        EXPECT_EQ(State(document), plain);
        EXPECT_EQ(Saved(document), "before\nafter");
        // The caret stands in the paragraph now at the table's index.
        EXPECT_EQ(document.indexOfObject(t.view().insertionPoint().paragraph), 1);
        t.redo();
        EXPECT_EQ(State(document), withTable);
        t.redo();
        EXPECT_EQ(State(document), withRow);
    }
    // A step whose index no longer holds a table does nothing.
    t.undo();
    t.undo();
    // Now the table stands without its third row, and the row's step is the next one to be redone.
    t.redo();
    // Taken out behind the undo manager's back, which moves the paragraph "after" to index 1,
    // where the step expects its table.
    document.removeObjectAtIndex(1);
    document.layoutDocumentObjects();
    const std::u16string gone = State(document);
    t.redo();
    EXPECT_EQ(State(document), gone);
}

TEST(PlainTextStyleUndo, TypingInATableCellIsUndoneStepByStep)
{
    Steps t("top\nbottom");
    Document& document = t.document();
    wp::Table& table = t.table(1, 1, 2);
    const std::u16string start = State(document);
    auto& cell = *DynamicCast<wp::TableCell>(table.objectAtIndex(0)->objectAtIndex(1));
    // Offset 3 is the end of the cell's text, "c01".
    t.caret(t.at(cell, 0, 3));
    t.screen.harness->typeText(" word");
    t.screen.harness->pressKey(UIKey::kReturn);
    t.screen.harness->typeText("next");
    // Return splits the paragraph inside the cell; it neither leaves the cell nor adds a row.
    EXPECT_EQ(cell.objectCount(), 2u);
    // The selected text ends with a line end too, because each paragraph is written with one.
    EXPECT_EQ(cell.textFromSelection(wp::SelectionRange(t.at(cell, 0, 0), t.at(cell, 1, 4))), u"c01 word\nnext\n");
    // BackSpace at the cell's start deletes nothing and records no step.
    t.caret(t.at(cell, 0, 0));
    const size_t steps = t.view().undoManager2().undoCount();
    t.screen.harness->pressKey(UIKey::kBackSpace);
    EXPECT_EQ(t.view().undoManager2().undoCount(), steps);
    EXPECT_EQ(cell.objectCount(), 2u);
    // Undo to the start: the cell as it was, the text around it untouched.
    while (t.view().undoManager2().canUndo())
        t.undo();
    // The start still has its table, as table() recorded no step that the loop could undo.
    EXPECT_EQ(State(document), start);
    // Only the first paragraph is compared, since the table's own text follows it.
    EXPECT_EQ(Saved(document).substr(0, 4), "top\n");
}

TEST(PlainTextStyleUndo, ACompositionInATableCellCommitsInTheCellAsOneStep)
{
    Steps t("top\nbottom");
    Document& document = t.document();
    wp::Table& table = t.table(1, 1, 2);
    const std::u16string start = State(document);
    auto& cell = *DynamicCast<wp::TableCell>(table.objectAtIndex(0)->objectAtIndex(1));
    // In the middle of the cell's text, then at its start.
    for (uint32_t at : { 1u, 0u }) {
        SCOPED_TRACE(at);
        t.caret(t.at(cell, 0, at));
        const size_t steps = t.view().undoManager2().undoCount();
        t.screen.harness->compose({ "k", "ka", "kan" }, "漢");
        std::u16string want = u"c01";
        // The text becomes "c漢01" in the first pass and "漢c01" in the second.
        want.insert(at, u"漢");
        // Offset 4 is the end: three characters and the one committed.
        EXPECT_EQ(cell.textFromSelection(wp::SelectionRange(t.at(cell, 0, 0), t.at(cell, 0, 4))), want);
        // The three marked stages on the way to the commit add no steps of their own.
        EXPECT_EQ(t.view().undoManager2().undoCount(), steps + 1);
        EXPECT_FALSE(t.view().markedTextRange());
        t.undo();
        EXPECT_EQ(State(document), start);
    }
}

} // namespace styleundo
} // namespace kelmo::ptetest
