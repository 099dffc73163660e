// Table edits: rows, columns, cells, split and merge, row-wide formatting,
// with their undo steps and what reaches the DOC and DOCX backings.

#include "Document/RecordingDOCDocument.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include "Document/TableTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;
using kelmo::tabletest::TableDocument;

namespace tableedits_test {

// Everything the table holds, as text: grid, then per row its height and
// per cell its span, width, merge flag, shading and text.
std::string Snapshot(Table1& table)
{
    // Two snapshots compare equal when everything printed here is equal, so a table property that
    // undo must restore has to be added to this string before the undo checks can notice it.
    std::string out = "grid";
    for (uint32_t c = 0; c < table.GetGridEntryCount(); ++c)
        out += " " + std::to_string(table.GetColumnWidthTWIPSEx(c, false));
    for (uint32_t r = 0; r < table.GetRowCount(); ++r) {
        TableRow1& row = *table.GetRow(r);
        out += "\nrow h=" + std::to_string(row.GetHeightSpecified()) + "/" + std::to_string(row.GetHeight()) + "/"
            + std::to_string(row.GetHeightExact());
        for (uint32_t i = 0; i < row.GetCellCount(); ++i) {
            TableCell1& cell = *row.GetCellAt(i);
            // Declared inside the loop because AppendText adds to the string it is given; a shared
            // one would carry earlier cells' text along.
            std::u16string text;
            cell.AppendText(text, true);
            // The specified and percentage flags are printed side by side as two digits, so a
            // fixed width of 2000 twips starts with "w=10:2000:". Shading is recorded as present
            // or absent, without its colours.
            out += " [span=" + std::to_string(cell.GetColSpan()) + " first=" + std::to_string(cell.GetFirstCol())
                + " w=" + std::to_string(cell.GetWidthSpecified()) + std::to_string(cell.GetWidthIsPercentage()) + ":"
                + std::to_string(cell.GetWidthTWIPS()) + ":" + std::to_string(cell.GetWidthPercentage())
                + " m=" + std::to_string(cell.GetMergedWithCellAbove())
                + " shd=" + (cell.GetBackgroundShading_() ? "yes" : "no") + " '" + String::Create(text)->UTF8() + "']";
        }
    }
    // The glyph length comes last so that a count left stale by an edit or its undo shows up even
    // when the cells' text matches.
    return out + "\nlength " + std::to_string(table.GetGlyphLength());
}

// Turns one recorded call into a line such as "deleteRow@5/1 row=1 index=0", where 5 is the offset
// and 1 the nesting level. DOCTable::Where builds the same "@offset/level" piece, so the two
// formats must change together.
std::string Describe(const DOCDocument::TableEdit& edit)
{
    // Indexed directly by edit.kind, so the order has to follow the enumerators. A new kind needs
    // its name at the matching position, or the lookup gives a wrong name or runs past the array.
    static const char* const kNames[] = { "insertRow", "deleteRow", "insertCell", "deleteCell", "setGridCol",
        "insertGridCol", "deleteGridCol", "cellWidth", "displayedWidth", "colSpan", "rowHeight", "cellShading" };
    std::string out = std::string(kNames[edit.kind]) + "@" + std::to_string(edit.cp) + "/" + std::to_string(edit.level)
        + " row=" + std::to_string(edit.row) + " index=" + std::to_string(edit.index);
    // Kinds that carry a payload append it. Row and cell inserts and deletes, and the grid column
    // delete, end after the index.
    switch (edit.kind) {
    case DOCDocument::TableEdit::kSetGridCol:
    case DOCDocument::TableEdit::kInsertGridCol:
    case DOCDocument::TableEdit::kSetCellDisplayedWidth:
    case DOCDocument::TableEdit::kSetColSpan:
        // The twips field does double duty: for a span it holds the number of columns, so
        // "colSpan@ row=0 index=0 3" means three columns and not a width.
        out += " " + std::to_string(edit.twips);
        break;
    case DOCDocument::TableEdit::kSetCellWidth:
        // Both the twips and the percentage value are printed whatever the flag says, so the
        // expected text also pins the one not in use. std::to_string writes doubles with six
        // decimals, hence the "0.000000" endings.
        out += std::string(" ") + (edit.specified ? "set" : "unset") + (edit.flag ? " pct " : " abs ")
            + std::to_string(edit.twips) + " " + std::to_string(edit.value);
        break;
    case DOCDocument::TableEdit::kSetRowHeight:
        // The same flag field that means percentage for a cell width means exact height here.
        out += std::string(" ") + (edit.specified ? "set " : "unset ") + std::to_string(edit.value)
            + (edit.flag ? " exact" : " min");
        break;
    case DOCDocument::TableEdit::kSetCellShading:
        // Tells whether shading was passed, not which colours; the colours are compared in the
        // DOCX test's strings.
        out += edit.shading ? " shading" : " none";
        break;
    default:
        break;
    }
    return out;
}

// A DOC-backed table document; the calls its backing got are read back.
struct DOCTable : TableDocument {
    Ref<recording::RecordingDOCDocument> doc = recording::RecordingDOCDocument::Create();
    // The base class builds the whole table before this body attaches the recorder, so the calls
    // list does not start with the table's construction.
    DOCTable(uint32_t rows, uint32_t cells) : TableDocument(rows, cells) { document->m_pDOCDocument = doc.get(); }
    std::string Where()
    {
        // The loop asks for this after the edit has run, so the expected strings match as long as
        // the edit leaves the table's own offset and level alone.
        return "@" + std::to_string(table->GetDOCOffset()) + "/" + std::to_string(table->GetTableLevel());
    }
    // The edits recorded from index from on, described.
    std::vector<std::string> Edits(size_t from = 0)
    {
        std::vector<std::string> out;
        for (size_t i = from; i < doc->tableCalls.size(); ++i)
            out.push_back(Describe(doc->tableCalls[i]));
        return out;
    }
};

// One row of the table-driven test. The calls are compared in full and in order, so an extra,
// missing or reordered backing call fails the case.
struct UndoCase {
    const char* what;
    uint32_t rows;
    uint32_t cells;
    // May be null when the plain table will do. It must use setters that record no undo step,
    // since the loop expects exactly one step once the edit has run.
    std::function<void(TableDocument&)> prepare;
    // Must always be set, must change something Snapshot prints, and must leave a single undo step
    // behind, even if it touches many cells.
    std::function<void(TableDocument&)> edit;
    // The DOC calls the edit makes, "@" standing for the table's address.
    std::vector<std::string> calls;
    const char* undoName;
};

// Fills in the address known only at run time: with "@5/1" as where, "deleteRow@ row=1 index=0"
// becomes "deleteRow@5/1 row=1 index=0".
std::vector<std::string> Expand(const std::vector<std::string>& calls, const std::string& where)
{
    std::vector<std::string> out;
    // Taken by value because the copy is edited in place while the case's own list stays const.
    for (std::string call : calls) {
        // Just the first "@" is replaced, which is enough as each described call has one. A string
        // without it passes through unchanged.
        size_t at = call.find('@');
        if (at != std::string::npos)
            call.replace(at, 1, where);
        out.push_back(call);
    }
    return out;
}

// Each case takes a table through edit, undo and redo, comparing snapshots at each stop. The
// backing calls are checked for the edit alone, before undo adds its own.
TEST(TableEdits, EachEditMirrorsItsCallsAndUndoesToTheTableAsItWas)
{
    // In the split case, cell 1 drops from 3000 to 1500 twips before the insert. The new cell goes
    // in at index 1, pushing the old one to index 2; it is written as unset with the rest of the
    // row, then given its own 1500.
    const UndoCase cases[] = {
        { "insert a row like the row above", 2, 2,
            [](TableDocument& t) {
                // Width goes on one cell and shading on the other, so the expected calls show that
                // the new row copies each property from the cell directly above and not from the
                // row as a whole.
                t.Cell(0, 0).SetWidth_(true, false, 2000, 0);
                t.Cell(0, 1).DoSetBackgroundShading(DocumentShading::Create(0xFF, 0x00FF00FF, false, false, 0).get());
            },
            [](TableDocument& t) { t.table->CreateRow(1); },
            { "insertRow@ row=1 index=2", "colSpan@ row=1 index=0 1", "cellWidth@ row=1 index=0 set abs 2000 0.000000",
                "cellShading@ row=1 index=1 shading", "colSpan@ row=1 index=1 1",
                "cellWidth@ row=1 index=1 unset abs 0 0.000000" },
            "Insert Row" },
        { "delete a row", 3, 2, nullptr, [](TableDocument& t) { t.table->DeleteRow(1); },
            { "deleteRow@ row=1 index=0" }, "Delete Row" },
        { "insert a column at 0 (column 0 is the reference)", 2, 2,
            [](TableDocument& t) {
                // Unequal widths reveal which column was the reference: the new one takes 2000
                // from column 0, and the grid goes from 2000, 3000 to 2000, 2000, 3000.
                t.SetGrid({ 2000, 3000 });
            },
            [](TableDocument& t) { t.table->CreateColumn(0); },
            // A DOC row takes all its cells' widths after each inserted cell; the
            // layout then bakes the grid in and writes the widths unsized cells show.
            { "insertCell@ row=0 index=0", "cellWidth@ row=0 index=0 unset abs 0 0.000000",
                "cellWidth@ row=0 index=1 unset abs 0 0.000000", "cellWidth@ row=0 index=2 unset abs 0 0.000000",
                "cellWidth@ row=0 index=0 unset abs 0 0.000000", "insertCell@ row=1 index=0",
                "cellWidth@ row=1 index=0 unset abs 0 0.000000", "cellWidth@ row=1 index=1 unset abs 0 0.000000",
                "cellWidth@ row=1 index=2 unset abs 0 0.000000", "cellWidth@ row=1 index=0 unset abs 0 0.000000",
                "insertGridCol@ row=0 index=0 2000", "setGridCol@ row=0 index=0 2000", "setGridCol@ row=0 index=1 2000",
                "setGridCol@ row=0 index=2 3000", "displayedWidth@ row=0 index=0 2000",
                "displayedWidth@ row=0 index=1 2000", "displayedWidth@ row=0 index=2 3000",
                "displayedWidth@ row=1 index=0 2000", "displayedWidth@ row=1 index=1 2000",
                "displayedWidth@ row=1 index=2 3000" },
            "Insert Column" },
        { "delete a column a cell spans: the cell goes whole", 2, 2,
            [](TableDocument& t) {
                // Three grid columns over rows made with two cells: row 0 fills them with spans 2
                // and 1, row 1 gets a third cell below. Deleting column 1 removes cell 0 of row 0,
                // which covers columns 0 and 1, but cell 1 of row 1. Row 0 is left with one cell,
                // row 1 with two.
                t.SetGrid({ 1000, 1000, 1000 });
                t.Cell(0, 0).DoSetColSpan(2);
                t.table->GetRow(1)->NewCell(kEnd);
            },
            [](TableDocument& t) { t.table->DeleteColumn(1); },
            { "deleteCell@ row=0 index=0", "cellWidth@ row=0 index=0 unset abs 0 0.000000", "deleteCell@ row=1 index=1",
                "cellWidth@ row=1 index=0 unset abs 0 0.000000", "cellWidth@ row=1 index=1 unset abs 0 0.000000",
                "deleteGridCol@ row=0 index=1", "setGridCol@ row=0 index=0 1000", "setGridCol@ row=0 index=1 1000",
                "displayedWidth@ row=0 index=0 1000", "displayedWidth@ row=1 index=0 1000",
                "displayedWidth@ row=1 index=1 1000" },
            "Delete Column" },
        { "insert a cell", 1, 2, nullptr, [](TableDocument& t) { t.table->GetRow(0)->CreateCell(1); },
            { "insertCell@ row=0 index=1", "cellWidth@ row=0 index=0 unset abs 0 0.000000",
                "cellWidth@ row=0 index=1 unset abs 0 0.000000", "cellWidth@ row=0 index=2 unset abs 0 0.000000" },
            "Insert Cell" },
        { "delete a cell", 2, 3, nullptr, [](TableDocument& t) { t.table->GetRow(1)->DeleteCell(2); },
            { "deleteCell@ row=1 index=2", "cellWidth@ row=1 index=0 unset abs 0 0.000000",
                "cellWidth@ row=1 index=1 unset abs 0 0.000000" },
            "Delete Cell" },
        { "split a cell", 1, 2, [](TableDocument& t) { t.Cell(0, 1).SetWidth_(true, false, 3000, 0); },
            [](TableDocument& t) { t.table->GetRow(0)->SplitCells(1, 2); },
            { "cellWidth@ row=0 index=1 set abs 1500 0.000000", "insertCell@ row=0 index=1",
                "cellWidth@ row=0 index=0 unset abs 0 0.000000", "cellWidth@ row=0 index=1 unset abs 0 0.000000",
                "cellWidth@ row=0 index=2 set abs 1500 0.000000", "cellWidth@ row=0 index=1 set abs 1500 0.000000" },
            "Split Cells" },
        { "merge cells: content and room go to the first", 1, 3,
            [](TableDocument& t) {
                // The merge takes in one neighbour at a time. Index 1 is deleted twice because the
                // third cell slides into that place after the first delete. The span of 3 and the
                // width 1000 + 2000 + 3000 = 6000 are written once, at the end.
                t.SetGrid({ 1000, 2000, 3000 });
                for (uint32_t i = 0; i < 3; ++i)
                    t.Cell(0, i).SetWidth_(true, false, 1000 * static_cast<int32_t>(i + 1), 0);
            },
            [](TableDocument& t) { t.table->GetRow(0)->MergeCells(0, 3); },
            { "deleteCell@ row=0 index=1", "cellWidth@ row=0 index=0 set abs 1000 0.000000",
                "cellWidth@ row=0 index=1 set abs 3000 0.000000", "deleteCell@ row=0 index=1",
                "cellWidth@ row=0 index=0 set abs 1000 0.000000", "colSpan@ row=0 index=0 3",
                "cellWidth@ row=0 index=0 set abs 6000 0.000000" },
            "Merge Cells" },
        { "row height", 2, 1, nullptr, [](TableDocument& t) { t.table->GetRow(1)->SetHeight(0.5, true); },
            { "rowHeight@ row=1 index=0 set 0.500000 exact" }, "Set Row Height" },
        { "row shading reaches every cell", 1, 2, nullptr,
            [](TableDocument& t) {
                t.table->GetRow(0)->SetBackgroundShading(*DocumentShading::Create(0xFF, 0xFFFF00FF, false, false, 0));
            },
            { "cellShading@ row=0 index=0 shading", "cellShading@ row=0 index=1 shading" },
            "Set Row Background Shading" },
        { "column width", 2, 2,
            [](TableDocument& t) {
                // 1440 twips make an inch, so asking for 2.0 inches gives 2880. The cells of
                // column 1 get that as a set width, which is why the displayed widths that follow
                // cover column 0 alone.
                t.SetGrid({ 1440, 1440 });
            },
            [](TableDocument& t) { t.table->SetColumnWidth(1, 2.0); },
            { "setGridCol@ row=0 index=1 2880", "cellWidth@ row=0 index=1 set abs 2880 0.000000",
                "cellWidth@ row=1 index=1 set abs 2880 0.000000", "setGridCol@ row=0 index=0 1440",
                "setGridCol@ row=0 index=1 2880", "displayedWidth@ row=0 index=0 1440",
                "displayedWidth@ row=1 index=0 1440" },
            "Set Column Width" },
    };
    for (const UndoCase& c : cases) {
        // Adds the case's label to a failure message, which otherwise would give just a line
        // shared by all the cases.
        SCOPED_TRACE(c.what);
        DOCTable t(c.rows, c.cells);
        // Calling an empty std::function throws, so cases without preparation skip it.
        if (c.prepare) {
            c.prepare(t);
            // Preparation changes cells and grid directly, so cached values are dropped before the
            // first snapshot and the edit read them.
            t.Content().ClearCache();
        }
        std::string before = Snapshot(*t.table);
        // Calls made during preparation lie before this mark and stay out of the comparison.
        size_t mark = t.doc->tableCalls.size();
        OfficeUndoManager& undo = *t.document->GetUndoManager();
        c.edit(t);
        std::string after = Snapshot(*t.table);
        // Without this, an edit that did nothing would pass the undo and redo comparisons below.
        EXPECT_NE(after, before);
        EXPECT_EQ(t.Edits(mark), Expand(c.calls, t.Where()));
        EXPECT_TRUE(t.document->IsDirty());
        // Has to be an ASSERT: the next statement indexes at length minus one, which would wrap
        // around on an empty list. A failure here leaves the test, so later cases do not run.
        ASSERT_EQ(undo.GetUndoActionCount(), 1u);
        EXPECT_EQ(undo.GetUndoActionAt(undo.GetUndoListLength() - 1)->GetDescription()->UTF8(), c.undoName);
        undo.Undo(nullptr);
        EXPECT_EQ(Snapshot(*t.table), before);
        EXPECT_EQ(t.table->GetGlyphLength(), t.Content().GetChildSlot(0)->GetObject(0)->GetGlyphLength());
        undo.Redo(nullptr);
        // Compared with the state taken straight after the edit, so redo must rebuild the same
        // spans, widths, text and length and not merely something close.
        EXPECT_EQ(Snapshot(*t.table), after);
        // Undo and redo record nothing of their own.
        EXPECT_EQ(undo.GetUndoActionCount(), 1u);
        EXPECT_EQ(undo.GetRedoActionCount(), 0u);
    }
}

// Covers the text side of a merge, then a run of calls that must leave both the table and the undo
// list untouched.
TEST(TableEdits, MergeMovesContentAndOutOfRangeEditsDoNothing)
{
    TableDocument t(2, 3);
    t.table->GetRow(0)->MergeCells(1, 2);
    // In this text a tab parts cells, "\r" parts paragraphs within a cell and "\r\n" parts rows.
    // So r0c2 now follows r0c1 as a second paragraph of the same cell.
    EXPECT_EQ(t.Text(), "r0c0\tr0c1\rr0c2\r\nr1c0\tr1c1\tr1c2");
    EXPECT_EQ(t.Cell(0, 1).GetColSpan(), 2u);
    // Row 0 now has two cells but still covers 1 + 2 = 3 columns, so it stays aligned with row 1.
    EXPECT_EQ(t.table->GetRow(0)->GetColumnCount(), 3u);
    OfficeUndoManager& undo = *t.document->GetUndoManager();
    size_t actions = undo.GetUndoListLength();
    // The arguments are a first cell and a count. Row 0 is down to two cells, so the same call
    // that worked above now reaches past its end.
    t.table->GetRow(0)->MergeCells(1, 2);
    // Cells 2 and 3 are asked for, but the last index is 2.
    t.table->GetRow(1)->MergeCells(2, 2);
    // A count of one leaves nothing to join, so it must not record a step either.
    t.table->GetRow(1)->MergeCells(0, 1);
    // In 32 bits 0xFFFFFFFF + 3 wraps to 2, which would pass a plain check of first plus count
    // against the three cells. The range test has to hold up against that overflow.
    t.table->GetRow(1)->MergeCells(0xFFFFFFFFu, 3);
    t.table->DeleteRow(7);
    t.table->GetRow(1)->DeleteCell(3);
    // The height and the width below were never specified, so clearing them changes nothing and
    // must add no undo step.
    t.table->GetRow(1)->UnspecifyHeight();
    t.Cell(1, 0).UnspecifyWidth();
    EXPECT_EQ(undo.GetUndoListLength(), actions);
    // The earlier step keeps its own name.
    EXPECT_EQ(undo.GetUndoActionAt(undo.GetUndoListLength() - 1)->GetDescription()->UTF8(), "Merge Cells");
    // Because the calls above recorded nothing, this undo reaches the merge itself and puts r0c2
    // back in its own cell.
    undo.Undo(nullptr);
    EXPECT_EQ(t.Text(), "r0c0\tr0c1\tr0c2\r\nr1c0\tr1c1\tr1c2");
    // Merging empty cells moves nothing: the first keeps one paragraph.
    TableDocument empty(1, 3, false);
    // The false above builds the cells without text. Carrying over each one's empty paragraph
    // would leave three in the merged cell instead of one.
    empty.table->GetRow(0)->MergeCells(0, 3);
    EXPECT_EQ(empty.Cell(0, 0).GetObjectCount(), 1u);
    EXPECT_EQ(empty.table->GetRow(0)->GetGlyphLength(), 2u);
}

// Formatting a row touches three cells but must give one undo step under the row's own name, so a
// single undo or redo covers them all.
TEST(TableEdits, RowTextFormattingIsOneGroupOfCellSteps)
{
    const struct {
        const char* what;
        std::function<void(TableRow1&)> edit;
        // Looks at the run's own character style, and tests it for null first, since a run may
        // have none before formatting or after undo.
        std::function<bool(TextRun&)> applied;
        const char* name;
    } cases[] = {
        { "bold", [](TableRow1& row) { row.SetTextBold(true); },
            [](TextRun& run) { return run.GetCharacterStyle() && run.GetCharacterStyle()->GetBold_(); },
            "Set Row Text Bold" },
        { "italic", [](TableRow1& row) { row.SetTextItalic(true); },
            [](TextRun& run) { return run.GetCharacterStyle() && run.GetCharacterStyle()->GetItalic_(); },
            "Set Row Text Italic" },
        { "font size", [](TableRow1& row) { row.SetTextFontSize(17); },
            [](TextRun& run) {
                // Asks whether a size is set on the run at all, so it holds after the edit and
                // fails after undo without depending on how 17 is stored.
                return run.GetCharacterStyle() && run.GetCharacterStyle()->HasBits(CharacterStyle::kFontSize);
            },
            "Set Row Text Font Size" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DOCTable t(2, 3);
        size_t edits = t.doc->textCalls.size();
        c.edit(*t.table->GetRow(1));
        OfficeUndoManager& undo = *t.document->GetUndoManager();
        ASSERT_EQ(undo.GetUndoActionCount(), 1u);
        EXPECT_EQ(undo.GetUndoActionAt(undo.GetUndoListLength() - 1)->GetDescription()->UTF8(), c.name);
        for (uint32_t r = 0; r < 2; ++r) {
            for (uint32_t i = 0; i < 3; ++i) {
                // First paragraph, then its first run. The cast is unchecked and relies on the
                // fixture having put text in each cell.
                auto& run = static_cast<TextRun&>(*t.Cell(r, i).GetObject(0)->GetObject(0));
                // Row 0 is checked as well, to show that the formatting stops at the row it was
                // called on.
                EXPECT_EQ(c.applied(run), r == 1) << r << "," << i;
            }
        }
        // One backing write per cell, over the cell's glyphs.
        ASSERT_EQ(t.doc->textCalls.size(), edits + 3);
        EXPECT_EQ(t.doc->textCalls[edits].kind, recording::TextCall::kModifyCharacterStyle);
        // Offset and length are read after the edit, which works because character formatting adds
        // and removes no glyphs.
        EXPECT_EQ(t.doc->textCalls[edits].cp, t.Cell(1, 0).GetDOCOffset());
        EXPECT_EQ(t.doc->textCalls[edits].length, t.Cell(1, 0).GetGlyphLength());
        undo.Undo(nullptr);
        for (uint32_t i = 0; i < 3; ++i) {
            auto& run = static_cast<TextRun&>(*t.Cell(1, i).GetObject(0)->GetObject(0));
            EXPECT_FALSE(c.applied(run));
        }
        undo.Redo(nullptr);
        // Looks at the row's last cell, so a redo that stopped after the first one would be
        // caught.
        EXPECT_TRUE(c.applied(static_cast<TextRun&>(*t.Cell(1, 2).GetObject(0)->GetObject(0))));
    }
}

// The DOCX package stands in through a recording package.
class RecordingTablesDOCX final : public DOCXDocument {
public:
    static Ref<RecordingTablesDOCX> Create() { return adoptRef(new RecordingTablesDOCX()); }
    std::vector<std::string> calls;
    // Holds the table of the latest call and nothing earlier. It is a bare pointer kept for
    // comparing addresses, so the element has to outlive the check.
    DOCXDocumentObject* lastTable = nullptr;
    // Made up front so a test can check by address that the new row kept this very element.
    // Repeated inserts on one package all get the same object; madeCell works alike.
    Ref<DOCXDocumentObject> madeRow = DOCXDocumentObject::Create(nullptr, nullptr);
    Ref<DOCXDocumentObject> madeCell = DOCXDocumentObject::Create(nullptr, nullptr);

    RefPtr<Object> InsertTableRow(DOCXDocumentObject* table, uint32_t row, uint32_t cells) override
    {
        Note(table, "insertRow " + std::to_string(row) + " " + std::to_string(cells));
        return madeRow.get();
    }
    bool DeleteTableRow(DOCXDocumentObject* table, uint32_t row) override
    {
        return Note(table, "deleteRow " + std::to_string(row));
    }
    RefPtr<Object> InsertTableCell(DOCXDocumentObject* table, uint32_t row, uint32_t cell) override
    {
        Note(table, "insertCell " + std::to_string(row) + " " + std::to_string(cell));
        return madeCell.get();
    }
    // The percentage amount is left unnamed and out of the string, so expectations can tell "pct"
    // from "abs" but not how many percent.
    bool SetTableCellWidth(DOCXDocumentObject* table, uint32_t row, uint32_t cell, bool specified, bool percentage,
        int32_t twips, double) override
    {
        return Note(table,
            "width " + std::to_string(row) + " " + std::to_string(cell) + (specified ? " set" : " unset")
                + (percentage ? " pct" : " abs") + " " + std::to_string(twips));
    }
    bool SetTableCellColSpan(DOCXDocumentObject* table, uint32_t row, uint32_t cell, uint32_t span) override
    {
        return Note(table, "span " + std::to_string(row) + " " + std::to_string(cell) + " " + std::to_string(span));
    }
    bool SetTableCellBackgroundShading(DOCXDocumentObject* table, uint32_t row, uint32_t cell, uint32_t foreground,
        uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type) override
    {
        char text[96];
        // The longest result is 63 characters, with two ten-digit indexes and an eleven-character
        // type, so 96 bytes hold it with its terminator. The bools promote to int and print as 0
        // or 1.
        std::snprintf(text, sizeof text, "shading %u %u %08X %08X %d %d %d", row, cell, foreground, background,
            foregroundAuto, backgroundAuto, type);
        return Note(table, text);
    }
    bool ClearTableCellBackgroundShading(DOCXDocumentObject* table, uint32_t row, uint32_t cell) override
    {
        return Note(table, "clearShading " + std::to_string(row) + " " + std::to_string(cell));
    }
    bool SetTableRowHeight(DOCXDocumentObject* table, uint32_t row, bool specified, double inches, bool exact) override
    {
        return Note(table,
            "height " + std::to_string(row) + (specified ? " set " : " unset ") + std::to_string(inches)
                + (exact ? " exact" : " min"));
    }

private:
    // Returns true so that the overrides reporting success can log and answer in one statement;
    // the two inserts ignore it and hand back an element.
    bool Note(DOCXDocumentObject* table, std::string call)
    {
        lastTable = table;
        calls.push_back(std::move(call));
        return true;
    }
};

TEST(TableEdits, EditsReachTheDOCXPackageThroughTheTableElement)
{
    TableDocument t(1, 2);
    Ref<RecordingTablesDOCX> package = RecordingTablesDOCX::Create();
    Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(nullptr, nullptr);
    // Element and modifier are both in place before the first edit. The element is what each call
    // should name as its table, which the lastTable check relies on.
    t.table->SetDOCXDocumentObject(element.get());
    t.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
    // A plain colour goes out as shading with an automatic foreground and type 0, seen as "1 0 0"
    // at the end of the first expected string. The next call names its foreground and type 5, so
    // it ends in "0 0 5".
    t.Cell(0, 0).SetBackgroundColor(0x11223344);
    t.Cell(0, 0).SetBackgroundShading(0x000000FF, 0xAABBCCFF, 5);
    // The new row copies row 0, so its first cell repeats the shading just set. The second cell
    // has none to copy and sends its span and width alone.
    TableRow1* added = t.table->CreateRow(1);
    // Inserting at the front moves the shaded cell to index 1, which matters for the checks at the
    // end. Unlike a DOC row, this sends no width calls for the neighbours.
    t.table->GetRow(0)->CreateCell(0);
    t.table->GetRow(1)->SetHeight(0.25, false);
    t.table->GetRow(1)->UnspecifyHeight();
    // Undo writes to the package like any edit: it takes back the cleared height, so "height 1 set
    // 0.250000 min" appears a second time.
    t.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(package->lastTable, element.get());
    const std::vector<std::string> expected = {
        "shading 0 0 000000FF 11223344 1 0 0",
        "shading 0 0 000000FF AABBCCFF 0 0 5",
        "insertRow 1 2",
        "shading 1 0 000000FF AABBCCFF 0 0 5",
        "span 1 0 1",
        "width 1 0 unset abs 0",
        "span 1 1 1",
        "width 1 1 unset abs 0",
        "insertCell 0 0",
        "height 1 set 0.250000 min",
        "height 1 unset 0.000000 min",
        "height 1 set 0.250000 min",
    };
    EXPECT_EQ(package->calls, expected);
    // The new row and cell keep the elements the package made for them.
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetDOCXTableRow(), package->madeRow.get());
    // Cell (0, 0) is the one made by CreateCell(0), not the cell the table started with.
    EXPECT_EQ(t.Cell(0, 0).GetLowLevelCookie().get(), package->madeCell.get());
    // Clearing a cell's shading tells the package so.
    t.Cell(0, 1).DoSetBackgroundShading(nullptr);
    // Index 1 is now the originally shaded first cell, so there is real shading to clear, and a
    // null shading must go out as a clear call and not as a set.
    EXPECT_EQ(package->calls.back(), "clearShading 0 1");
}

} // namespace tableedits_test
