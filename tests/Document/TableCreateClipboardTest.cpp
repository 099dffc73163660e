// Tables made whole (with their undo step and what reaches the DOC and
// DOCX backings), the values the DOC record model gets for heights and
// widths, copy and paste, and the clipboard forms read from outside bytes.

#include "Document/RecordingDOCDocument.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableColumnSelection.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include "WordEditOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace tableclipboard_test {

// Fixture the tests share: a word document edited through the text operations of the tool, and on
// request a recorder in place of the DOC backing. doc keeps its own reference so that a test can
// read the recorded calls after each edit. It is null until BackWithDOC runs.
struct WordDoc {
    Ref<DocumentBase> document = tool::NewWordDocument();
    RefPtr<recording::RecordingDOCDocument> doc;

    explicit WordDoc(const char* text = nullptr)
    {
        // A null text leaves the new document as it is. Other text goes between the quotes
        // unescaped, so a break is written "\\r" in the test source and reaches the operation as a
        // backslash and an r.
        if (text)
            Op(std::string("insert 0:0 \"") + text + "\"");
    }
    void Op(const std::string& op) { tool::ApplyWordOperation(*document, op); }
    // Call it after the constructor has put in the starting text. That insertion then stays out of
    // textCalls and tableCalls, and a test can count the calls of its own edit from zero.
    void BackWithDOC()
    {
        doc = recording::RecordingDOCDocument::Create();
        document->m_pDOCDocument = doc.get();
    }
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    // The cast is unchecked: it relies on the first child of the content being a section, and
    // looks at no later one.
    Section1& Section() { return *static_cast<Section1*>(Content().GetChildSlot(0)); }
    Ref<DocumentPosition> At(uint32_t offset) { return *document->GetOffsetPosition(offset); }
    // The section's children: P(text) per paragraph, T<rows>x<cells of the
    // first row> per table.
    std::string Shape()
    {
        std::string out;
        for (uint32_t i = 0; i < Section().GetChildSlotCount(); ++i) {
            BaseChildObject1* child = Section().GetChildSlot(i);
            if (!out.empty())
                out += " ";
            if (child->IsTable()) {
                auto* table = static_cast<Table1*>(child);
                // A table without rows has no row 0 to ask, so it prints x0. Only the first row is
                // counted: a table whose rows differ in length still shows the cell count of row
                // 0.
                out += "T" + std::to_string(table->GetRowCount()) + "x"
                    + std::to_string(table->GetRow(0) ? table->GetRow(0)->GetCellCount() : 0);
            } else {
                std::string text = child->GetText()->UTF8();
                // The text of a paragraph can end in its own mark. Stripping it makes "abc\r"
                // print as P(abc) and a paragraph holding just a mark as P().
                while (!text.empty() && text.back() == '\r')
                    text.pop_back();
                out += "P(" + text + ")";
            }
        }
        return out;
    }
    // index counts tables only. In "T2x3 P(ab) T1x2", TableAt(1) meets the first table with index
    // 1, lowers it to 0, passes the paragraph without touching it and returns the second table.
    // Null when there are too few tables.
    Table1* TableAt(uint32_t index)
    {
        for (uint32_t i = 0; i < Section().GetChildSlotCount(); ++i) {
            BaseChildObject1* child = Section().GetChildSlot(i);
            // The order of the two tests matters: index-- runs only when the child is a table, so
            // paragraphs do not use up the count.
            if (child->IsTable() && index-- == 0)
                return static_cast<Table1*>(child);
        }
        return nullptr;
    }
    OfficeUndoManager& Undo() { return *document->GetUndoManager(); }
};

// Reads the last entry of the undo list, which is the newest step. An empty list, a null action
// and an action without a description all give "", so a caller can compare without checking first.
std::string LastUndoName(OfficeUndoManager& manager)
{
    uint32_t n = manager.GetUndoListLength();
    UndoAction* action = n ? manager.GetUndoActionAt(n - 1) : nullptr;
    return action && action->GetDescription() ? action->GetDescription()->UTF8() : "";
}

// ---- Creating tables ----

TEST(TableCreate, AtStartMiddleAndEndWithUndoRedoAndTheDOCMirror)
{
    struct Case {
        uint32_t offset;
        const char* shape;
        // The DOC text insertion before the table ("" for none) and the cp
        // the table is made at.
        const char* docText;
        // One past the offset when a mark goes in first: at offset 3 the "\r" takes cp 3 and the
        // table starts at 4. At offset 0 nothing has to be split off, so the table is made at 0.
        uint32_t tableCp;
    } cases[] = {
        { 0, "T2x3 P(abcdef)", "", 0 },
        { 3, "P(abc) T2x3 P(def)", "\r", 4 },
        { 6, "P(abcdef) T2x3 P()", "\r", 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        WordDoc w("abcdef");
        w.BackWithDOC();
        // The position is both input and output: CreateTable reads the insertion point from it and
        // then moves it past the new table.
        Ref<DocumentPosition> at = w.At(c.offset);
        // Columns come first, then rows: 3, 2 makes two rows of three cells.
        Table1* table = w.document->CreateTable(*at, 3, 2);
        ASSERT_TRUE(table);
        EXPECT_EQ(w.Shape(), c.shape);
        // The position ends after the table.
        EXPECT_EQ(at->GetGlyphOffset(), table->GetGlyphOffset() + table->GetGlyphLength());
        // 3 x 2: two rows of three cells, three 2,310-twip grid columns.
        EXPECT_EQ(table->GetRowCount(), 2u);
        EXPECT_EQ(table->GetRow(1)->GetCellCount(), 3u);
        ASSERT_EQ(table->GetGridEntryCount(), 3u);
        for (uint32_t col = 0; col < 3; ++col)
            EXPECT_EQ(table->GetColumnWidthTWIPSEx(col, false), 2310);
        EXPECT_EQ(LastUndoName(w.Undo()), "Create Table");
        const auto& texts = w.doc->textCalls;
        // A case with no text before the table must make no text call at all. The others must make
        // exactly one, the mark that ends the paragraph in front of the table.
        if (*c.docText) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, u"\r");
            EXPECT_EQ(texts[0].cp, c.offset);
        } else {
            EXPECT_TRUE(texts.empty());
        }
        ASSERT_FALSE(w.doc->tableCalls.empty());
        // A reference into the recorded calls, so it is read in full before the Undo below adds
        // more of them: growth may move the elements.
        const DOCDocument::TableEdit& made = w.doc->tableCalls.back();
        EXPECT_EQ(made.kind, DOCDocument::TableEdit::kInsertTable);
        EXPECT_EQ(made.cp, c.tableCp);
        EXPECT_EQ(made.level, 1u);
        // For an inserted table the record uses index for the number of columns and row for the
        // number of rows, here 3 and 2, not for a place in a table.
        EXPECT_EQ(made.index, 3u);
        EXPECT_EQ(made.row, 2u);
        // Undo takes the table (and a mark made before it) out again.
        w.Undo().Undo(nullptr);
        // One undo is enough even at offsets 3 and 6, where a mark and a table went in. Had they
        // been two steps, the paragraph would still be split here.
        EXPECT_EQ(w.Shape(), "P(abcdef)");
        EXPECT_EQ(w.doc->tableCalls.back().kind, DOCDocument::TableEdit::kDeleteTable);
        w.Undo().Redo(nullptr);
        EXPECT_EQ(w.Shape(), c.shape);
        // A second undo shows that the redo left a step that can be taken back again, with the
        // mark and the table still together.
        w.Undo().Undo(nullptr);
        EXPECT_EQ(w.Shape(), "P(abcdef)");
    }
}

TEST(TableCreate, TheFirstLayoutDerivesTheGridAndMirrorsItIntoDOC)
{
    WordDoc w("ab");
    w.BackWithDOC();
    Ref<DocumentPosition> at = w.At(0);
    Table1* table = w.document->CreateTable(*at, 3, 2);
    ASSERT_TRUE(table);
    // Creating the table has already recorded calls. Remembering the count here keeps them apart
    // from those the layout makes.
    size_t before = w.doc->tableCalls.size();
    // 6.5 inches are 6.5 x 1440 = 9360 twips, and shared by three columns that gives 3120 each, in
    // place of the 2310 the table was made with.
    table->LayoutTable(6.5);
    // Each grid column reaches the record model with its derived width.
    std::vector<int32_t> last(3, 0);
    // A later call for the same column overwrites an earlier one, so last holds the final width
    // sent. A column that gets no call keeps its 0 and fails the comparison.
    for (size_t i = before; i < w.doc->tableCalls.size(); ++i) {
        const DOCDocument::TableEdit& edit = w.doc->tableCalls[i];
        if (edit.kind == DOCDocument::TableEdit::kSetGridCol && edit.index < 3)
            last[edit.index] = edit.twips;
    }
    EXPECT_EQ(last, std::vector<int32_t>({ 3120, 3120, 3120 }));
    for (uint32_t col = 0; col < 3; ++col)
        EXPECT_EQ(table->GetColumnWidthTWIPSEx(col, false), 3120);
    EXPECT_DOUBLE_EQ(table->GetDisplayColumnScaling(), 1.0);
}

TEST(TableCreate, RefusesCountsOutOfRangeWithoutTouchingTheBacking)
{
    // Pairs of columns and rows: a zero on either side, 64 columns, 32768 rows, and both at the
    // 32-bit maximum. The product of that last pair wraps to 1 in 32 bits, so a check on the
    // product alone would let it through.
    const uint32_t counts[][2] = { { 0, 1 }, { 1, 0 }, { 64, 1 }, { 1, 32768 }, { 0xFFFFFFFF, 0xFFFFFFFF } };
    for (const auto& count : counts) {
        WordDoc w("ab");
        w.BackWithDOC();
        // Offset 1 lies inside the paragraph, where a table needs a mark before it. Unchanged text
        // and an empty textCalls therefore show that the counts are refused before the paragraph
        // is split.
        Ref<DocumentPosition> at = w.At(1);
        EXPECT_FALSE(w.document->CreateTable(*at, count[0], count[1]));
        EXPECT_EQ(w.Shape(), "P(ab)");
        EXPECT_TRUE(w.doc->tableCalls.empty());
        EXPECT_TRUE(w.doc->textCalls.empty());
    }
}

TEST(TableCreate, AnOlderShadingStepActsOnTheTableARedoPutsBack)
{
    WordDoc w("ab");
    Ref<DocumentPosition> at = w.At(2);
    Table1* table = w.document->CreateTable(*at, 2, 1);
    ASSERT_TRUE(table);
    TableCell1* cell = table->GetRow(0)->GetCellAt(1);
    cell->SetBackgroundColor(0x11223344);
    // The first undo takes back the shading, the second the table. The two redos below run in the
    // opposite order: the table first, then the shading on it.
    w.Undo().Undo(nullptr);
    w.Undo().Undo(nullptr);
    EXPECT_EQ(w.Shape(), "P(ab)");
    w.Undo().Redo(nullptr);
    w.Undo().Redo(nullptr);
    // Looked up in the section again instead of reusing table, so that the checks look at the
    // table that now stands in the document.
    Table1* again = w.TableAt(0);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->GetRow(0)->GetCellAt(1)->GetBackgroundShading_());
    // Only the shading step is undone here. It must reach the cell of the table now in the tree:
    // if it acted on a cell outside it, the shading would still be there.
    w.Undo().Undo(nullptr);
    EXPECT_FALSE(again->GetRow(0)->GetCellAt(1)->GetBackgroundShading_());
}

// ---- What the DOC record model receives ----

TEST(TableDOCValues, RowHeightsAndCellWidths)
{
    WordDoc w("ab");
    w.BackWithDOC();
    Ref<DocumentPosition> at = w.At(0);
    Table1* table = w.document->CreateTable(*at, 3, 2);
    ASSERT_TRUE(table);
    // Heights go out in twips with the rule in the sign: 0.5 inch is 720, sent as -720 when exact
    // and as 720 when not. Automatic height is 0. The cases run on one row in turn, so the last
    // one clears a height already set.
    struct HeightCase {
        const char* op;
        int16_t value;
    } heights[] = {
        { "row-height 0 0 0.5 exact", -720 },
        { "row-height 0 0 0.5", 720 },
        { "row-height 0 0 auto", 0 },
    };
    for (const HeightCase& c : heights) {
        w.Op(c.op);
        const DOCDocument::TableEdit& edit = w.doc->tableCalls.back();
        ASSERT_EQ(edit.kind, DOCDocument::TableEdit::kSetRowHeight) << c.op;
        EXPECT_EQ(edit.GetRowHeightValue(), c.value) << c.op;
    }
    // Type 2 counts fiftieths of a percent, so 50% is 50 x 50 = 2500 and 57% is 2850. Type 3 is
    // twips, 1 inch being 1440, and type 1 is automatic with value 0. A fraction such as 0.57 has
    // no exact binary form and can lie just under its value, so cutting could give 2849.
    struct WidthCase {
        const char* op;
        uint8_t type;
        uint16_t value;
    } widths[] = {
        { "cell-width 0 0 0 50%", 2, 2500 },
        // Rounded to the nearest fiftieth of a percent, not cut.
        { "cell-width 0 0 0 57%", 2, 2850 },
        { "cell-width 0 0 0 1", 3, 1440 },
        { "cell-width 0 0 0 auto", 1, 0 },
    };
    for (const WidthCase& c : widths) {
        // A width operation may record other kinds of table edits as well. The search therefore
        // starts at this count and picks the last width call, instead of trusting the last call of
        // all.
        size_t before = w.doc->tableCalls.size();
        w.Op(c.op);
        const DOCDocument::TableEdit* width = nullptr;
        for (size_t i = before; i < w.doc->tableCalls.size(); ++i) {
            if (w.doc->tableCalls[i].kind == DOCDocument::TableEdit::kSetCellWidth)
                width = &w.doc->tableCalls[i];
        }
        ASSERT_TRUE(width) << c.op;
        EXPECT_EQ(width->GetCellWidthType(), c.type) << c.op;
        EXPECT_EQ(width->GetCellWidthValue(), c.value) << c.op;
    }
}

TEST(TableUndo, CellRowAndColumnStepsGiveBackWhatTheyTook)
{
    WordDoc w("ab");
    Ref<DocumentPosition> at = w.At(0);
    Table1* table = w.document->CreateTable(*at, 3, 1);
    ASSERT_TRUE(table);
    TableCell1* cell = table->GetRow(0)->GetCellAt(1);
    // Width, shading and span are set before the deletion, so that the undo has three separate
    // properties to bring back along with the cell.
    cell->SetAbsoluteWidthTWIPS(2000);
    cell->SetBackgroundColor(0x11223344);
    cell->DoSetColSpan(2);
    table->GetRow(0)->DeleteCell(1);
    EXPECT_EQ(table->GetRow(0)->GetCellCount(), 2u);
    // Takes back the newest step only, the deletion. The steps that set width, shading and span
    // stay done, which is why their values are expected on the returned cell.
    w.Undo().Undo(nullptr);
    // Fetched again by index: cell was taken from the row before the deletion and is not used
    // after it.
    TableCell1* back = table->GetRow(0)->GetCellAt(1);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->GetWidthSpecified());
    EXPECT_EQ(back->GetWidthTWIPS(), 2000);
    EXPECT_TRUE(back->GetBackgroundShading_());
    EXPECT_EQ(back->GetColSpan(), 2u);
    // A height set on a row without one is unspecified again after undo.
    TableRow1* row = table->GetRow(0);
    row->SetHeight(0.5, true);
    w.Undo().Undo(nullptr);
    EXPECT_FALSE(row->GetHeightSpecified());
    w.Undo().Redo(nullptr);
    EXPECT_TRUE(row->GetHeightSpecified());
    EXPECT_TRUE(row->GetHeightExact());
}

TEST(TableUndo, RedoingALastRowOrColumnDeletionSelectsWhatIsLeft)
{
    WordDoc w("ab");
    Ref<DocumentPosition> at = w.At(0);
    Table1* table = w.document->CreateTable(*at, 3, 2);
    ASSERT_TRUE(table);
    // Row 1 is the last of two. The undo puts it back so that the redo, run with a cookie, has a
    // deletion to repeat.
    table->DeleteRow(1);
    w.Undo().Undo(nullptr);
    // The cookie carries the selection out of the redo. Where a test passes nullptr instead, it
    // does not ask for one.
    Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
    w.Undo().Redo(cookie.get());
    // No row is left at index 1: the caret at the table's end.
    ASSERT_TRUE(cookie->GetSelection());
    // Measured after the redo, so it is the end of the table that has lost its row. Start and end
    // both equal to it mean a caret, not a range.
    uint32_t end = table->GetGlyphOffset() + table->GetGlyphLength();
    EXPECT_EQ(cookie->GetSelection()->GetStart()->GetGlyphOffset(), end);
    EXPECT_EQ(cookie->GetSelection()->GetEnd()->GetGlyphOffset(), end);

    // Column 2 is the last of three. With it gone columns 0 and 1 are left, so the selection after
    // the redo falls back to column 1, as both first and last column.
    table->DeleteColumn(2);
    w.Undo().Undo(nullptr);
    Ref<DocumentUndoCookie> columns = DocumentUndoCookie::Create();
    w.Undo().Redo(columns.get());
    // dynamic_cast gives null both for a missing selection and for one of another class, so the
    // next check covers the two cases.
    auto* selection = dynamic_cast<TableColumnSelection*>(columns->GetTableColumnSelection());
    ASSERT_TRUE(selection);
    EXPECT_EQ(&selection->GetTable(), table);
    EXPECT_EQ(selection->GetFirstColumn(), 1u);
    EXPECT_EQ(selection->GetLastColumn(), 1u);
}

TEST(TableEditsSpan, DeletingAColumnASpanningCellCoversTakesTheCellAndOneGridColumn)
{
    WordDoc w("ab");
    Ref<DocumentPosition> at = w.At(0);
    Table1* table = w.document->CreateTable(*at, 3, 2);
    ASSERT_TRUE(table);
    // Row 0: a cell spanning grid columns 0 and 1, then one cell.
    table->GetRow(0)->DeleteCell(1);
    table->GetRow(0)->GetCellAt(0)->DoSetColSpan(2);
    // Row 0 holds two cells over three grid columns, and grid column 1 belongs to the spanning
    // one. That whole cell goes, leaving one; row 1 loses just its middle cell, leaving two. The
    // grid shrinks by one, from 3 to 2, not by the span.
    table->DeleteColumn(1);
    EXPECT_EQ(table->GetRow(0)->GetCellCount(), 1u);
    EXPECT_EQ(table->GetRow(1)->GetCellCount(), 2u);
    EXPECT_EQ(table->GetGridEntryCount(), 2u);
}

// ---- Copy and paste ----

TEST(Clipboard, RangesCopyAndPasteAsTheirParagraphsAndMarks)
{
    struct Case {
        const char* what;
        // Offsets count the marks: a b c are 0 to 2, the mark 3, d e f 4 to 6, the mark 7, g h i 8
        // to 10. The end is exclusive, so 1 to 6 is "bc", a mark and "de".
        uint32_t from, to; // copied glyph range of "abc\rdef\rghi"
        size_t objects;
        bool terminator;
        uint32_t pasteAt;
        const char* shape;
    } cases[] = {
        // Mid-paragraph to mid-paragraph: two paragraphs, one mark between.
        { "middle to middle", 1, 6, 2, false, 9, "P(abc) P(def) P(gbc) P(dehi)" },
        // To the next paragraph's start: the flag, and a mark after.
        { "to the next start", 1, 4, 1, true, 9, "P(abc) P(def) P(gbc) P(hi)" },
        { "inside one paragraph", 4, 6, 1, false, 0, "P(deabc) P(def) P(ghi)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordDoc w("abc\\rdef\\rghi");
        Ref<DocumentPosition> a = w.At(c.from);
        Ref<DocumentPosition> b = w.At(c.to);
        RefPtr<DocData> data = w.document->CopyData(*a, *b);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->GetData().size(), c.objects);
        EXPECT_EQ(data->GetAddParagraphTerminator(), c.terminator);
        Ref<DocumentPosition> at = w.At(c.pasteAt);
        // Pasting at 9, between g and h, makes "g" join the first copied paragraph and "hi" the
        // last. The count includes marks: 5 for the first case (bc, mark, de), 3 for the second
        // and 2 for the third.
        uint32_t count = w.document->PasteData(*at, *data);
        EXPECT_EQ(w.Shape(), c.shape);
        // The count is what went in, and the position stands after it.
        EXPECT_EQ(count, at->GetGlyphOffset() - c.pasteAt);
        EXPECT_EQ(LastUndoName(w.Undo()), "Paste");
        // One step covers the whole paste, so text and paragraph marks go out together.
        w.Undo().Undo(nullptr);
        EXPECT_EQ(w.Shape(), "P(abc) P(def) P(ghi)");
    }
}

TEST(Clipboard, PastedRunsKeepTheLookTheyInheritedAndTheFirstParagraphItsStyle)
{
    WordDoc source("abc\\rdef");
    // Bold, size and colour of the copied text.
    source.Op("format 0:0 3 bold=1 size=20 color=FF0000");
    source.Op("paragraph 0:0 3 align=center");
    // The range 1 to 6 is "bc", the mark and "de". It starts inside the formatted text, so the
    // copy has to bring the look along with part of a run.
    Ref<DocumentPosition> a = source.At(1);
    Ref<DocumentPosition> b = source.At(6);
    RefPtr<DocData> data = source.document->CopyData(*a, *b);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetData().size(), 2u);
    // The first copied paragraph carries its paragraph style, the last not.
    EXPECT_TRUE(data->GetData()[0]->GetParagraphStyle());
    // The last copied paragraph was taken without its mark. On pasting, "de" joins the "y" already
    // in the target.
    EXPECT_FALSE(data->GetData()[1]->GetParagraphStyle());

    WordDoc target("xy");
    Ref<DocumentPosition> at = target.At(1);
    target.document->PasteData(*at, *data);
    EXPECT_EQ(target.Shape(), "P(xbc) P(dey)");
    auto* first = static_cast<Paragraph1*>(target.Section().GetChildSlot(0));
    TextRun* pasted = nullptr;
    // The paragraph now also holds the "x" that was there before, so the pasted run is found by
    // its text. The kind is tested before the cast because a paragraph can have children that are
    // not text runs.
    for (uint32_t i = 0; i < first->GetChildSlotCount(); ++i) {
        auto* child = first->GetChildSlot(i);
        if (child->IsKind(NodeKind::TextRun) && static_cast<TextRun*>(child)->GetText_()->UTF8() == "bc")
            pasted = static_cast<TextRun*>(child);
    }
    ASSERT_TRUE(pasted);
    CharacterStyle* style = pasted->GetCharacterStyleEx(true);
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->GetBold());
    EXPECT_DOUBLE_EQ(style->GetFontSize(), 20.0);
    // FF0000 comes back as red with full alpha.
    EXPECT_EQ(style->GetTextColorInternal(), 0xFF0000FFu);
}

TEST(Clipboard, RowsPasteAsRowsAtARowStartAndAsATableElsewhere)
{
    WordDoc w("ab");
    Ref<DocumentPosition> at = w.At(0);
    Table1* table = w.document->CreateTable(*at, 2, 2);
    ASSERT_TRUE(table);
    // The table stands at the start of the document, so offset 0 is its first cell. Text, shading
    // and a percentage width then give the copied row three things to carry.
    w.Op("insert 0:0 \"x\"");
    w.Op("shade 0 0 1 FF0000");
    w.Op("cell-width 0 0 0 25%");
    RefPtr<DocData> row = w.document->CopyRow(*table->GetRow(0));
    ASSERT_TRUE(row);
    // At the start of row 1: a new row 1.
    Ref<DocumentPosition> rowStart = w.At(table->GetRow(1)->GetGlyphOffset());
    // The position is exactly the start of row 1, which makes the data go in as a row of this
    // table. In the table text cells are parted by a tab and rows by CR LF: x and an empty cell
    // twice, then the old empty row.
    w.document->PasteData(*rowStart, *row);
    EXPECT_EQ(table->GetRowCount(), 3u);
    EXPECT_EQ(table->GetTableText()->UTF8(), "x\t\r\nx\t\r\n\t");
    TableCell1* shaded = table->GetRow(1)->GetCellAt(1);
    ASSERT_TRUE(shaded->GetBackgroundShading_());
    // A clone: the two cells do not share one shading object.
    EXPECT_NE(shaded->GetBackgroundShading_(), table->GetRow(0)->GetCellAt(1)->GetBackgroundShading_());
    EXPECT_TRUE(table->GetRow(1)->GetCellAt(0)->GetWidthIsPercentage());
    // In the paragraph after the table: a one-row table.
    Ref<DocumentPosition> end = w.At(table->GetGlyphOffset() + table->GetGlyphLength() + 2);
    // The same data is pasted a second time, so the first paste must not have used it up. The
    // position is two glyphs past the table, after "ab", where no row starts: the row gets a table
    // of its own and an empty paragraph after it.
    w.document->PasteData(*end, *row);
    EXPECT_EQ(w.Shape(), "T3x2 P(ab) T1x2 P()");
    w.Undo().Undo(nullptr);
    EXPECT_EQ(w.Shape(), "T3x2 P(ab)");
}

TEST(Clipboard, ARowWithAStrayNodeInACellSlotPastesItsCells)
{
    // A row read from outside: a paragraph stands in the middle slot.
    WordDoc w("ab");
    Table1* table = w.document->CreateTable(*w.At(0), 3, 2);
    ASSERT_TRUE(table);
    Ref<DocData> data = DocData::Create(w.document.get(), DocData::kTableRow);
    Ref<TableRow1> row = TableRow1::Create();
    // The slots become cell, paragraph, cell. Code that takes each child of a row for a cell would
    // cast the paragraph to the wrong type.
    row->NewCell(BaseChildObject1::kAppend);
    row->AddObject_(Paragraph1::Create(), BaseChildObject1::kAppend);
    row->NewCell(BaseChildObject1::kAppend);
    data->AddDataObject(row);
    Ref<DocumentPosition> rowStart = w.At(table->GetRow(1)->GetGlyphOffset());
    w.document->PasteData(*rowStart, *data);
    EXPECT_EQ(table->GetRowCount(), 3u);
    // The x3 is the cell count of row 0, which was there before. The pasted row went in as row 1
    // and shows in the row count.
    EXPECT_EQ(w.Shape(), "T3x3 P(ab)");
    w.Undo().Undo(nullptr);
    EXPECT_EQ(w.Shape(), "T2x3 P(ab)");
}

TEST(Clipboard, ATableWithoutRowsOrCellsPastesNothing)
{
    WordDoc w("ab");
    // Two empty shapes in one set of data: a table with no row at all, and one whose only row has
    // no cell. Neither has a place for text, so the paste must report 0 and leave the paragraph
    // unsplit.
    Ref<DocData> data = DocData::Create(w.document.get(), DocData::kRange);
    data->AddDataObject(Table1::Create());
    Ref<Table1> cellless = Table1::Create();
    cellless->NewRow(BaseChildObject1::kAppend);
    data->AddDataObject(cellless);
    Ref<DocumentPosition> at = w.At(1);
    EXPECT_EQ(w.document->PasteData(*at, *data), 0u);
    EXPECT_EQ(w.Shape(), "P(ab)");
}

// ---- The clipboard forms ----

TEST(ClipboardForm, CopyingABGivesTheDocumentAndTextForms)
{
    WordDoc w("xaby");
    Ref<DocumentPosition> a = w.At(1);
    Ref<DocumentPosition> b = w.At(3);
    RefPtr<DocData> data = w.document->CopyData(*a, *b);
    ASSERT_TRUE(data);
    // true asks for the document form, which keeps structure and styles; false, further down, for
    // the plain text form.
    RefPtr<Data> form = data->ConvertToNSData(true);
    ASSERT_TRUE(form);
    std::vector<uint8_t> bytes = form->Vector();
    // The head takes 25 bytes and the closing flag one, so more than 26 means at least one byte of
    // node between them. The iterator ranges below depend on that.
    ASSERT_GT(bytes.size(), 26u);
    uint8_t uid[16];
    w.document->GetUID().ToBytes(uid);
    // The head byte by byte: 01 00 at 0, the sixteen id bytes of the document at 2, the type at
    // 18, the object count at 20 as four bytes with the lowest first (01 00 00 00 is one), and the
    // kind of the first object at 24.
    std::vector<uint8_t> head = { 0x01, 0x00 };
    head.insert(head.end(), uid, uid + 16);
    for (uint8_t byte : { 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00 })
        head.push_back(byte);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 25), head);
    // The last byte is the paragraph terminator flag: 0 here, since the copied range ends inside
    // the paragraph.
    EXPECT_EQ(bytes.back(), 0x00);
    // The paragraph's own form in between.
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(w.document.get(), false);
    std::vector<uint8_t> node;
    // The expected bytes come from the node writer itself. This pins down how the form frames a
    // node, not how the node is written.
    ASSERT_TRUE(DocSerializeHelper::WriteNode(*data->GetData()[0], *context, node));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 25, bytes.end() - 1), node);
    // a, b, CR, LF, CR, LF in UTF-16LE.
    std::vector<uint8_t> text = { 'a', 0, 'b', 0, 13, 0, 10, 0, 13, 0, 10, 0 };
    EXPECT_EQ(data->ConvertToNSData(false)->Vector(), text);

    // Read back: from its source only for its source.
    RefPtr<DocData> same = DocData::ConvertFromNSData(w.document.get(), bytes, true);
    ASSERT_TRUE(same);
    // The form carries the id of the document it was copied from. Read into w it matches; read
    // into other, further down, it does not, and the flag stays false.
    EXPECT_TRUE(same->GetIsReadingFromSource());
    ASSERT_EQ(same->GetData().size(), 1u);
    EXPECT_EQ(same->GetData()[0]->GetText()->UTF8().substr(0, 2), "ab");
    WordDoc other;
    RefPtr<DocData> foreign = DocData::ConvertFromNSData(other.document.get(), bytes, true);
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(foreign->GetIsReadingFromSource());
    // Its text form read back: "ab" and an empty paragraph; pasted without
    // the flag, ab and one mark.
    Ref<DocData> lines = DocData::ConvertFromTextNSData(other.document.get(), text);
    // "ab", CR LF, CR LF: the first break ends "ab" and the second ends an empty paragraph,
    // without opening a third.
    ASSERT_EQ(lines->GetData().size(), 2u);
    Ref<DocumentPosition> at = other.At(0);
    other.document->PasteData(*at, *lines);
    EXPECT_EQ(other.Shape(), "P(ab) P()");
}

TEST(ClipboardForm, TextBreaksMakeParagraphs)
{
    // CR, LF and the pair CR LF each count as one break, while CR CR is two and leaves an empty
    // paragraph between. A break at the very end closes its paragraph and opens none, and empty
    // text still gives one empty paragraph.
    struct Case {
        std::u16string text;
        std::vector<std::string> paragraphs;
    } cases[] = {
        { u"a\rb", { "a", "b" } },
        { u"a\nb", { "a", "b" } },
        { u"a\r\nb", { "a", "b" } },
        { u"a\r\rb", { "a", "", "b" } },
        { u"a\r", { "a" } },
        { u"", { "" } },
        { u"abc", { "abc" } },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        // Writes each unit as UTF-16 with the low byte first: 'a' becomes 61 00.
        for (char16_t unit : c.text) {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        // An odd last byte is left.
        bytes.push_back('z');
        // Works with no document given; the paragraphs are only read here, not pasted.
        Ref<DocData> data = DocData::ConvertFromTextNSData(nullptr, bytes);
        std::vector<std::string> got;
        for (const Ref<BaseChildObject1>& node : data->GetData()) {
            std::string text = node->GetText()->UTF8();
            while (!text.empty() && text.back() == '\r')
                text.pop_back();
            got.push_back(text);
        }
        EXPECT_EQ(got, c.paragraphs) << String::Create(c.text)->UTF8();
    }
}

TEST(ClipboardForm, HostileDocumentFormsAreRefusedWhole)
{
    WordDoc w("abc\\rdef");
    Ref<DocumentPosition> a = w.At(0);
    // Offset 7 is the end of "abc", mark, "def". With a table there the copied form holds
    // paragraphs, rows and cells, so the truncations below cut through several kinds of node.
    Table1* table = w.document->CreateTable(*w.At(7), 2, 2);
    ASSERT_TRUE(table);
    RefPtr<DocData> data = w.document->CopyData(*a, *w.At(w.document->GetGlyphLength() - 1));
    ASSERT_TRUE(data);
    std::vector<uint8_t> good = data->ConvertToNSData(true)->Vector();
    // The untouched form has to be accepted first. Otherwise the refusals below could have some
    // other cause than the changed bytes.
    ASSERT_TRUE(DocData::ConvertFromDocumentNSData(w.document.get(), good));
    // Every truncation fails.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DocData::ConvertFromDocumentNSData(w.document.get(), std::span(good.data(), n))) << n;
    // A stray byte after the flag fails.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(DocData::ConvertFromDocumentNSData(w.document.get(), longer));
    // Huge counts and kinds other than 0 to 3.
    for (uint32_t count : { 0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<uint32_t>(good.size()) }) {
        // The counts are -1 and the largest positive value if read as signed, and one that looks
        // plausible. That last one, the size of the form, still cannot fit: each object needs a
        // kind byte at least, and the head has used some of the bytes.
        std::vector<uint8_t> bad = good;
        // Puts the count in bytes 20 to 23, lowest first: 0x7FFFFFFF becomes FF FF FF 7F.
        for (int i = 0; i < 4; ++i)
            bad[20 + i] = static_cast<uint8_t>(count >> (8 * i));
        EXPECT_FALSE(DocData::ConvertFromDocumentNSData(w.document.get(), bad)) << count;
    }
    for (uint8_t kind : { 4, 9, 0x80, 0xFF }) {
        std::vector<uint8_t> bad = good;
        // Byte 24 is the kind of the first object, straight after the count.
        bad[24] = kind;
        EXPECT_FALSE(DocData::ConvertFromDocumentNSData(w.document.get(), bad)) << int(kind);
    }
    // A type past the cell type.
    std::vector<uint8_t> badType = good;
    badType[18] = 3;
    EXPECT_FALSE(DocData::ConvertFromDocumentNSData(w.document.get(), badType));
}

TEST(ClipboardForm, DeepNestingIsCappedNotRecursedThrough)
{
    // A table in a cell in a table... deeper than the node form allows.
    Ref<Table1> outer = Table1::Create();
    // outer owns the whole chain, while table is a plain pointer that moves one level inwards on
    // each pass. After 200 passes outer has 200 tables nested below it.
    Table1* table = outer.get();
    for (int depth = 0; depth < 200; ++depth) {
        TableCell1* cell = table->NewRow(BaseChildObject1::kAppend)->NewCell(BaseChildObject1::kAppend);
        table = cell->NewTable(0);
    }
    WordDoc w;
    Ref<DocData> data = DocData::Create(w.document.get(), DocData::kRange);
    data->AddDataObject(outer);
    // Writing it refuses (the depth cap), so no form of it exists.
    EXPECT_FALSE(data->ConvertToDocumentNSData());
    // Hand-made nesting: kind byte 1 (table) whose form opens child after
    // child; any such form is refused, not walked without bound.
    std::vector<uint8_t> bytes = { 0x01, 0x00 };
    // Room for the sixteen id bytes, so that the type that follows starts at offset 18 as in a
    // real form.
    bytes.resize(18, 0);
    for (uint8_t byte : { 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01 })
        bytes.push_back(byte);
    // With the head and the closing flag this makes 100026 bytes. A reader that went one call
    // deeper for each of them could run out of stack, so the depth has to be limited while
    // reading.
    for (int i = 0; i < 100000; ++i)
        bytes.push_back(0x03);
    bytes.push_back(0);
    EXPECT_FALSE(DocData::ConvertFromDocumentNSData(w.document.get(), bytes));
}

} // namespace tableclipboard_test
