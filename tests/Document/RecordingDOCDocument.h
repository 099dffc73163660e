/*
 * Logs the calls a document makes on its DOC backing into two public vectors, one for text and one
 * for tables, without changing what the backing does. Each override adds its entry first and then
 * passes its own arguments on to DOCDocument unchanged. The vectors are separate, so the order of
 * a text call against a table call can't be read from them. Nothing here empties them, so their
 * entries run from the creation of the object. Table entries share one layout, and slots that a
 * call has no value for hold zero, false or null.
 */
#pragma once

// A DOC record model that also notes, in order, the text and table calls
// the word-processing model makes of it, for tests of what the model asks
// its backing; each call then goes on to the record model as usual.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/Document/Styles/DocumentShading.h"

#include <string>
#include <vector>

namespace kelmo::recording {

struct TextCall {
    enum Kind { kInsertText, kInsertParagraphBreak, kDeleteContent, kModifyCharacterStyle } kind;
    uint32_t cp;
    // The text's length; for a paragraph break the table level
    // (0xFFFFFFFF for none).
    uint32_t length;
    // The inserted text, or a carriage return for a paragraph break. It is empty for deletions and
    // character style calls, which note the range but not the style.
    std::u16string text;
};

class RecordingDOCDocument final : public DOCDocument {
public:
    static Ref<RecordingDOCDocument> Create() { return adoptRef(new RecordingDOCDocument()); }

    std::vector<TextCall> textCalls;
    std::vector<TableEdit> tableCalls;

    void InsertText(uint32_t cp, std::u16string_view text) override
    {
        // Empty text is passed on but not logged, so an entry of this kind has a length of at
        // least 1.
        if (!text.empty())
            textCalls.push_back(
                { TextCall::kInsertText, cp, static_cast<uint32_t>(text.size()), std::u16string(text) });
        DOCDocument::InsertText(cp, text);
    }
    void InsertParagraphBreak(uint32_t cp, int32_t tableLevel) override
    {
        // The cast keeps the bits, so a level of -1 is stored as 0xFFFFFFFF.
        textCalls.push_back({ TextCall::kInsertParagraphBreak, cp, static_cast<uint32_t>(tableLevel), u"\r" });
        DOCDocument::InsertParagraphBreak(cp, tableLevel);
    }
    void DeleteContent(uint32_t cp, uint32_t length) override
    {
        textCalls.push_back({ TextCall::kDeleteContent, cp, length, {} });
        DOCDocument::DeleteContent(cp, length);
    }

    void ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool writeAll) override
    {
        textCalls.push_back({ TextCall::kModifyCharacterStyle, cp, length, {} });
        DOCDocument::ModifyCharacterStyle(cp, length, style, writeAll);
    }

    void InsertTable(uint32_t cp, uint32_t level, uint32_t columns, uint32_t rows) override
    {
        // The arguments swap here: InsertTable takes columns before rows, while the entry has the
        // row slot first. A table of 3 columns and 2 rows is logged with row 2 and index 3.
        Note(TableEdit::kInsertTable, cp, level, rows, columns);
        DOCDocument::InsertTable(cp, level, columns, rows);
    }
    void DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount) override
    {
        Note(TableEdit::kDeleteTable, cp, level, rowCount, 0);
        DOCDocument::DeleteTable(cp, level, rowCount);
    }
    void InsertTableRow(uint32_t cp, uint32_t level, uint32_t row, uint32_t cellCount) override
    {
        Note(TableEdit::kInsertRow, cp, level, row, cellCount);
        DOCDocument::InsertTableRow(cp, level, row, cellCount);
    }
    void DeleteTableRow(uint32_t cp, uint32_t level, uint32_t row) override
    {
        Note(TableEdit::kDeleteRow, cp, level, row, 0);
        DOCDocument::DeleteTableRow(cp, level, row);
    }
    void InsertTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell) override
    {
        Note(TableEdit::kInsertCell, cp, level, row, cell);
        DOCDocument::InsertTableCell(cp, level, row, cell);
    }
    void DeleteTableCell(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell) override
    {
        Note(TableEdit::kDeleteCell, cp, level, row, cell);
        DOCDocument::DeleteTableCell(cp, level, row, cell);
    }
    void SetTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips) override
    {
        // Grid columns belong to the table as a whole, so the row slot is 0 and the column goes
        // where other edits put the cell.
        Note(TableEdit::kSetGridCol, cp, level, 0, col, twips);
        DOCDocument::SetTableGridCol(cp, level, col, twips);
    }
    void InsertTableGridCol(uint32_t cp, uint32_t level, uint32_t col, int32_t twips) override
    {
        Note(TableEdit::kInsertGridCol, cp, level, 0, col, twips);
        DOCDocument::InsertTableGridCol(cp, level, col, twips);
    }
    void DeleteTableGridCol(uint32_t cp, uint32_t level, uint32_t col) override
    {
        Note(TableEdit::kDeleteGridCol, cp, level, 0, col);
        DOCDocument::DeleteTableGridCol(cp, level, col);
    }
    void SetTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified, bool isPercentage,
        int32_t twips, double fraction) override
    {
        tableCalls.push_back(
            { TableEdit::kSetCellWidth, cp, level, row, cell, twips, fraction, specified, isPercentage, nullptr });
        DOCDocument::SetTableCellWidth(cp, level, row, cell, specified, isPercentage, twips, fraction);
    }
    void SetTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips) override
    {
        Note(TableEdit::kSetCellDisplayedWidth, cp, level, row, cell, twips);
        DOCDocument::SetTableCellDisplayedWidth(cp, level, row, cell, twips);
    }
    void SetTableCellColSpan(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint32_t span) override
    {
        // The slot is a signed 32-bit number, so a larger span is capped in the log: 0xFFFFFFFF is
        // stored as 2147483647. The base still gets the span as it came.
        Note(TableEdit::kSetColSpan, cp, level, row, cell, span > INT32_MAX ? INT32_MAX : static_cast<int32_t>(span));
        DOCDocument::SetTableCellColSpan(cp, level, row, cell, span);
    }
    void SetTableRowHeight(
        uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact) override
    {
        // The height in inches sits where a cell width has its fraction, and exact where it has
        // isPercentage.
        tableCalls.push_back({ TableEdit::kSetRowHeight, cp, level, row, 0, 0, inches, specified, exact, nullptr });
        DOCDocument::SetTableRowHeight(cp, level, row, specified, inches, exact);
    }
    void SetTableCellBackgroundShading(
        uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading) override
    {
        // The entry holds a clone, so a caller that changes its shading afterwards doesn't change
        // the log. A null shading is logged as null.
        RefPtr<Object> kept = shading ? RefPtr<Object>(shading->Clone()) : nullptr;
        tableCalls.push_back({ TableEdit::kSetCellShading, cp, level, row, cell, 0, 0, false, false, kept });
        DOCDocument::SetTableCellBackgroundShading(cp, level, row, cell, shading);
    }

private:
    // Serves the edits that need positions and at most one signed number; those with a fraction,
    // flags or shading build their entry themselves.
    void Note(TableEdit::Kind kind, uint32_t cp, uint32_t level, uint32_t row, uint32_t index, int32_t twips = 0)
    {
        tableCalls.push_back({ kind, cp, level, row, index, twips, 0, false, false, nullptr });
    }
};

} // namespace kelmo::recording
