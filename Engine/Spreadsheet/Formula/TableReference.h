#pragma once

// A reference to a worksheet table or part of it by name (Sales[Qty],
// Sales[], Sales[#Totals], Sales[[#This Row],[Qty]], Sales[[Qty]:[Price]]).
// The node keeps the names as written and finds the table and its columns
// at each use, so it follows the table's current extent, and a table or
// column removed or renamed since the parse reads as #REF! rather than
// pointing at what is gone. At use it stands for the range of cells the
// part covers now.

#include "Engine/Spreadsheet/Formula/CellIndirectContent.h"

#include <cstdint>

namespace kelmo {

class SpreadsheetTable;

class TableReference final : public CellIndirectContent {
public:
    // The row parts.
    // #All (the whole table, headers and totals included) is read as files
    // write it.
    enum : int32_t { kData = 0, kThisRow = -1, kHeaders = -2, kTotals = -3, kAll = -4 };

    // Columns none: the whole width; a first column alone: that column.
    TableReference(Object* parent, const String* table, const String* column1, const String* column2, int32_t row);
    TableReference(Object* parent, const TableReference* source);

    int32_t GetCellBaseType() const override { return 10; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new TableReference(nullptr, this)); }
    String* GetTableName() const { return m_psTable.get(); }
    String* GetColumnName1() const { return m_psColumn1.get(); }
    String* GetColumnName2() const { return m_psColumn2.get(); }
    int32_t GetRowPart() const { return m_iRow; }

    // The table of the name that the sheet sees: the sheet's own, else the
    // first of the workbook's sheets, names compared ignoring case; the
    // sheet that holds it in holder. Borrowed; none when there is none.
    static SpreadsheetTable* FindTable(Worksheet* sheet, const String* name, Worksheet** holder);
    // The covered rectangle in context; false when the table or a column
    // is not found or the part has no row (#Headers of a table without a
    // header row). A part without data rows answers true with bottom above
    // top.
    bool GetBounds(
        CellContext* context, Worksheet** sheet, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;

    RefPtr<String> DoGetEditString(bool localised) const override;
    // Appends the name with "'" before each "'", "[" and "]".
    static void AppendEncodeRowColumnName(MutableString& text, const String* name);

protected:
    RefPtr<CellContentBase> Resolve(CellContext* context, int32_t* error) const override;

private:
    RefPtr<String> m_psTable;
    RefPtr<String> m_psColumn1;
    RefPtr<String> m_psColumn2;
    int32_t m_iRow;
};

} // namespace kelmo
