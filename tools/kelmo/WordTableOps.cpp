/*
 * Runs the table, cell and clipboard verbs of the edit command on a word-processing document.
 * ApplyWordTableOperation matches the verb, checks the word count, turns the index words into a
 * table, row or cell through WordTableAt and the two helpers below it, and then calls the engine
 * object that makes the change. A refusal raises CommandError and ends the operation. The state
 * kept between operations is the clipboard that copy fills and a paste without a file reads, so
 * that copy has to come earlier in the same run.
 */
#include "WordTableOps.h"

#include "CommandFiles.h"
#include "WordEditOps.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kelmo::tool {

namespace {

// What "copy" without a file kept for "paste" without one, for this run.
RefPtr<DocData>& WordTableClipboard()
{
    // Empty until the first copy succeeds. A later copy replaces the data and a paste leaves it in
    // place, so one copy can be pasted several times.
    static RefPtr<DocData> kept;
    return kept;
}

// Both bounds are inclusive and count the verb itself: copy allows 3 to 4 words, so "copy 0:5 10"
// passes with three.
void TableOpNeed(const EditOperation& operation, size_t low, size_t high, const char* form)
{
    if (operation.words.size() < low || operation.words.size() > high)
        RefuseEditOperation(operation, std::string("the form is ") + form);
}

// Tables in document order, nested ones depth first, up to table wanted:
// a run of cell edits names one table each time, and walking every cell of
// a table's rows for each of them made a whole-table pass quadratic.
void TablesInOrder(BaseChildObject1& node, std::vector<Table1*>& out, size_t wanted)
{
    // Depth first by hand: nesting comes from the file.
    std::vector<std::pair<BaseChildObject1*, uint32_t>> stack = { { &node, 0 } };
    // Stops once wanted + 1 tables are found: for table 2 the walk ends at the third. A shorter
    // result therefore means that the whole tree was walked.
    while (!stack.empty() && out.size() <= wanted) {
        // These are references into the stack's top entry. The push_back at the end of the loop
        // may move the entries, so neither name may be used after it.
        auto& [at, next] = stack.back();
        if (next >= at->GetChildSlotCount()) {
            stack.pop_back();
            continue;
        }
        // The slot counter moves on before the child is entered, so the parent resumes at its next
        // slot when the child is popped.
        BaseChildObject1* child = at->GetChildSlot(next++);
        // A slot can be empty; it counts towards the slot count but holds nothing to visit.
        if (!child)
            continue;
        // A table is recorded before its content is walked and is still pushed below, so tables
        // inside its cells are found too. A table with one nested table gives 0 for the outer, 1
        // for the nested and 2 for the next table after them.
        if (child->IsTable())
            out.push_back(static_cast<Table1*>(child));
        stack.push_back({ child, 0 });
    }
}

// The row is looked up afresh for each operation, so an index refers to the table as earlier
// operations left it: after row-delete 0 1, the former row 2 is row 1.
TableRow1& RowAt(Table1& table, const EditOperation& operation, const std::string& word)
{
    uint32_t index = ReadOperationCount(operation, word, "R");
    TableRow1* row = table.GetRow(index);
    if (!row)
        RefuseEditOperation(
            operation, "there is no row " + word + " (" + std::to_string(table.GetRowCount()) + " rows)");
    return *row;
}

// C is the cell's place within this row, unlike the column verbs, where C is a grid column of the
// table.
TableCell1& CellAt(TableRow1& row, const EditOperation& operation, const std::string& word)
{
    uint32_t index = ReadOperationCount(operation, word, "C");
    TableCell1* cell = row.GetCellAt(index);
    if (!cell)
        RefuseEditOperation(
            operation, "there is no cell " + word + " (" + std::to_string(row.GetCellCount()) + " cells)");
    return *cell;
}

bool IsTextFormFile(const std::string& path)
{
    // The match is on the exact lower-case ending, so "clip.txt" is the text form and "clip.TXT"
    // is read as the document form.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
}

} // namespace

Table1& WordTableAt(DocumentBase& document, const EditOperation& operation, const std::string& word)
{
    uint32_t index = ReadOperationCount(operation, word, "T");
    std::vector<Table1*> tables;
    TablesInOrder(*document.GetDocumentContent(), tables, index);
    // The count in the message is the true total, because the list falls short of the index only
    // when the walk reached the end of the document.
    if (index >= tables.size())
        RefuseEditOperation(operation, "there is no table " + word + " (" + std::to_string(tables.size()) + " tables)");
    // The vector holds plain pointers into the document's tree, so the reference outlives it, but
    // not the removal of the table from the document.
    return *tables[index];
}

// Expects at least one word. False means only that the verb is not handled here; a known verb
// either finishes with true or raises.
bool ApplyWordTableOperation(DocumentBase& document, const EditOperation& operation)
{
    const std::vector<std::string>& words = operation.words;
    const std::string& verb = words[0];
    if (verb == "table") {
        TableOpNeed(operation, 4, 4, "table P:OFF COLUMNS ROWS");
        Ref<DocumentPosition> at = ParseWordPlace(document, operation, words[1]);
        uint32_t columns = ReadOperationCount(operation, words[2], "COLUMNS");
        uint32_t rows = ReadOperationCount(operation, words[3], "ROWS");
        // The limits on columns and rows are not tested here: CreateTable answers false and the
        // message names the ranges.
        if (!document.CreateTable(*at, columns, rows))
            RefuseEditOperation(operation, "the table was refused (1 to 63 columns, 1 to 32767 rows)");
    } else if (verb == "row-insert") {
        TableOpNeed(operation, 4, 4, "row-insert T R above|below");
        Table1& table = WordTableAt(document, operation, words[1]);
        uint32_t row = RowAt(table, operation, words[2]).GetRowIndex();
        if (words[3] != "above" && words[3] != "below")
            RefuseEditOperation(operation, "the form is row-insert T R above|below");
        // CreateRow takes the index the new row will have: above row 2 gives 2, below it gives 3.
        // Below the last row of three, it is 3, the row count.
        table.CreateRow(words[3] == "above" ? row : row + 1);
    } else if (verb == "row-delete") {
        TableOpNeed(operation, 3, 3, "row-delete T R");
        Table1& table = WordTableAt(document, operation, words[1]);
        table.DeleteRow(RowAt(table, operation, words[2]).GetRowIndex());
    } else if (verb == "column-insert" || verb == "column-delete") {
        bool insert = verb == "column-insert";
        TableOpNeed(
            operation, insert ? 4 : 3, insert ? 4 : 3, insert ? "column-insert T C left|right" : "column-delete T C");
        Table1& table = WordTableAt(document, operation, words[1]);
        uint32_t col = ReadOperationCount(operation, words[2], "C");
        // The existing column must be below the column count, also for an insertion. In a table of
        // 4 columns, C 3 with right is how a column is added at the end, as CreateColumn(4).
        if (col >= table.GetColumnCount())
            RefuseEditOperation(operation,
                "there is no grid column " + words[2] + " (" + std::to_string(table.GetColumnCount()) + " columns)");
        if (!insert) {
            table.DeleteColumn(col);
        } else {
            if (words[3] != "left" && words[3] != "right")
                RefuseEditOperation(operation, "the form is column-insert T C left|right");
            table.CreateColumn(words[3] == "left" ? col : col + 1);
        }
    } else if (verb == "cell-delete") {
        TableOpNeed(operation, 4, 4, "cell-delete T R C");
        Table1& table = WordTableAt(document, operation, words[1]);
        TableRow1& row = RowAt(table, operation, words[2]);
        row.DeleteCell(CellAt(row, operation, words[3]).GetCellIndex());
    } else if (verb == "row-height") {
        TableOpNeed(operation, 4, 5, "row-height T R INCHES [exact]");
        Table1& table = WordTableAt(document, operation, words[1]);
        TableRow1& row = RowAt(table, operation, words[2]);
        if (words.size() == 5 && words[4] != "exact")
            RefuseEditOperation(operation, "the form is row-height T R INCHES [exact]");
        // The word auto is tested before the number is read, since ReadOperationNumber would be
        // handed a word that is no number.
        if (words[3] == "auto") {
            row.UnspecifyHeight();
        } else {
            double inches = ReadOperationNumber(operation, words[3], "INCHES");
            if (inches <= 0 || inches > 22)
                RefuseEditOperation(operation, "a row height is above 0 and at most 22 inches (or auto)");
            // The fifth word can only be exact by now, so its presence alone chooses an exact
            // height over a minimum one.
            row.SetHeight(inches, words.size() == 5);
        }
    } else if (verb == "cell-width") {
        TableOpNeed(operation, 5, 5, "cell-width T R C INCHES|PERCENT%|auto");
        Table1& table = WordTableAt(document, operation, words[1]);
        TableRow1& row = RowAt(table, operation, words[2]);
        TableCell1& cell = CellAt(row, operation, words[3]);
        const std::string& value = words[4];
        if (value == "auto") {
            cell.UnspecifyWidth();
        } else if (!value.empty() && value.back() == '%') {
            // The percent sign is cut off before the number is read, and the cell takes a
            // fraction: "50%" is read as 50 and set as 0.5. The value is tested for being
            // non-empty first, because back() needs a character.
            double percent = ReadOperationNumber(operation, value.substr(0, value.size() - 1), "PERCENT");
            if (percent <= 0 || percent > 100)
                RefuseEditOperation(operation, "a percentage is above 0 and at most 100");
            cell.SetPercentageWidth(percent / 100.0);
        } else {
            double inches = ReadOperationNumber(operation, value, "INCHES");
            if (inches <= 0 || inches > 22)
                RefuseEditOperation(operation, "a cell width is above 0 and at most 22 inches");
            // The engine takes the width in twips, 1440 to the inch, so 1.5 inches is 2160.
            cell.SetAbsoluteWidthTWIPS(TableTwipsFromInches(inches));
        }
    } else if (verb == "shade") {
        TableOpNeed(operation, 5, 5, "shade T R C RRGGBB");
        Table1& table = WordTableAt(document, operation, words[1]);
        TableRow1& row = RowAt(table, operation, words[2]);
        TableCell1& cell = CellAt(row, operation, words[3]);
        // RRGGBB is read as an RGBA value, which has to be converted to the engine's own colour
        // order before it reaches the cell.
        cell.SetBackgroundColor(
            ColorTransformHelper::RGBAToClientColor(ReadOperationColor(operation, "the colour", words[4])));
    } else if (verb == "table-rtl") {
        TableOpNeed(operation, 3, 3, "table-rtl T 1|0");
        Table1& table = WordTableAt(document, operation, words[1]);
        if (words[2] != "1" && words[2] != "0")
            RefuseEditOperation(operation, "table-rtl takes 1 (right to left) or 0");
        table.SetRTL(words[2] == "1");
    } else if (verb == "copy") {
        TableOpNeed(operation, 3, 4, "copy P:OFF LEN [FILE]");
        Ref<DocumentPosition> start = ParseWordPlace(document, operation, words[1]);
        uint32_t length = ReadOperationCount(operation, words[2], "LEN");
        // The end is a clone, so moving it leaves start where it is.
        Ref<DocumentPosition> end = start->Clone();
        // The sum is made in 64 bits and capped, because LEN can be as large as a uint32_t: start
        // 10 with LEN 4294967295 would wrap in 32 bits, and here becomes INT32_MAX.
        end->SetOffsetFromStart(
            static_cast<int32_t>(std::min<int64_t>(start->GetGlyphOffset() + int64_t(length), INT32_MAX)));
        // The end must lie before the document's glyph length, not on it: in a document of 15
        // glyphs, start 10 accepts LEN 4 and refuses LEN 5.
        if (static_cast<uint64_t>(end->GetGlyphOffset()) >= document.GetGlyphLength())
            RefuseEditOperation(operation, "the range runs past the document's last paragraph");
        RefPtr<DocData> data = document.CopyData(*start, *end);
        if (!data)
            RefuseEditOperation(operation, "the copy was refused (an empty range?)");
        if (words.size() == 4) {
            // With a file, two are written: FILE in the document form and FILE.txt in the text
            // form. Pasting from either one picks the matching form by its name.
            RefPtr<Data> form = data->ConvertToDocumentNSData();
            if (!form)
                RefuseEditOperation(operation, "the copied content has no document form");
            WriteWholeFile(words[3], form->Span());
            WriteWholeFile(words[3] + ".txt", data->ConvertToTextNSData()->Span());
        }
        // The clipboard is replaced last, so a copy that was refused above leaves the earlier
        // content for the next paste.
        WordTableClipboard() = data;
    } else if (verb == "paste") {
        TableOpNeed(operation, 2, 3, "paste P:OFF [FILE]");
        Ref<DocumentPosition> at = ParseWordPlace(document, operation, words[1]);
        RefPtr<DocData> data;
        if (words.size() == 3) {
            Ref<Data> bytes = ReadWholeFile(words[2]);
            bool textForm = IsTextFormFile(words[2]);
            // The last argument tells whether the bytes are the document form. A file's content
            // goes straight into this paste and does not replace the run's clipboard.
            data = DocData::ConvertFromNSData(&document, bytes->Span(), !textForm);
            if (!data)
                RefuseEditOperation(operation, "the clipboard data in " + words[2] + " is malformed; nothing pasted");
        } else {
            data = WordTableClipboard();
            if (!data)
                RefuseEditOperation(operation, "nothing was copied");
        }
        document.PasteData(*at, *data);
    } else {
        return false;
    }
    return true;
}

// These lines repeat the verbs and forms that the branches above check, so a change to one needs
// the same change in the other.
std::string WordTableEditHelp()
{
    return "  table P:OFF COLUMNS ROWS a table there (before the paragraph at its start,\n"
           "                           else splitting it, or after it at its end)\n"
           "  row-insert T R above|below, row-delete T R\n"
           "                           T a table in document order, R a row (from 0)\n"
           "  column-insert T C left|right, column-delete T C\n"
           "                           C a grid column\n"
           "  cell-delete T R C        cell C of row R\n"
           "  row-height T R INCHES|auto [exact]\n"
           "                           at least (or exactly) that high, or unspecified\n"
           "  cell-width T R C INCHES|PERCENT%|auto\n"
           "  shade T R C RRGGBB       the cell's background colour\n"
           "  table-rtl T 1|0          table T's cells laid out right to left, or not\n"
           "  copy P:OFF LEN [FILE]    the range onto this run's clipboard; FILE gets\n"
           "                           the document form, FILE.txt the text form\n"
           "  paste P:OFF [FILE]       the clipboard, or FILE's bytes as another app's\n"
           "                           (the text form when FILE ends in .txt)\n";
}

} // namespace kelmo::tool
