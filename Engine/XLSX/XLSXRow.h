#pragma once

// One "row" element of a worksheet part and its cells. A cell's column
// comes from its "r" when that names a column of the sheet, else it follows
// the cell before it; cells whose column falls off the sheet, and repeats
// of a column already held, stay in the part and out of the index.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/XLSX/XLSXCell.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XLSXSheet;

class XLSXRow final : public Object {
public:
    static Ref<XLSXRow> Create(XLSXSheet* sheet, XMLTag* tag, int32_t row)
    {
        return adoptRef(new XLSXRow(sheet, tag, row));
    }

    XLSXSheet* GetWorksheet() const noexcept { return m_pXLSXWorksheet; }
    XMLTag* GetXMLRowTag() const noexcept { return m_pXMLRowTag; }
    int32_t GetRowIndex() const noexcept { return m_row; }

    // The cells in column order (one per column), built on first use.
    const std::vector<XLSXCell*>& GetXLSXCells();
    // Borrowed; null when the row has no cell in the column.
    XLSXCell* GetXLSXCell(int32_t column);
    // A new "c" at its column's place; null for a column off the sheet.
    XLSXCell* CreateXLSXCell(int32_t column);
    XLSXCell* GetOrCreateXLSXCell(int32_t column);

    // "s" when "customFormat" is set, else -1.
    int32_t GetStyleIndex() const;
    // Below 1: "customFormat" "0" and no "s"; else "customFormat" "1" and "s".
    void SetStyleIndex(int32_t style);
    // "ht" in points, -1 when absent.
    double GetRowHeight() const;
    // "ht" (0 to 409 points); customHeight 0 removes "customHeight", 1 sets
    // it, anything else leaves it.
    void SetRowHeight(double points, int32_t customHeight);
    // -1 without "hidden", else 0 or 1.
    int32_t GetHidden() const;
    // -1 removes "hidden", 1 writes "1", anything else "0".
    void SetHidden(int32_t value);

    // Renumbers the row ("r" of the row and of its cells).
    void SetRowIndex(int32_t row);
    // Cells from column on move by delta; cells that would leave the sheet
    // or land before from + delta (a deletion's span) are taken out, their
    // elements handed to removed. The cells taken out are handed back.
    std::vector<Ref<XLSXCell>> ShiftCells(int32_t from, int32_t delta, std::vector<Ref<XMLTag>>& removed);
    // Takes the cell at column out of the row (element and record); null
    // when there is none.
    RefPtr<XLSXCell> TakeXLSXCell(int32_t column, RefPtr<XMLTag>* element);
    // Puts a taken cell back at column (its "r" rewritten).
    void PutXLSXCell(Ref<XLSXCell> cell, Ref<XMLTag> element, int32_t column);
    // Every cell record of the row, duplicates included (borrowed).
    const std::vector<Ref<XLSXCell>>& GetAllXLSXCells() { return Setup(), m_pXLSXCells; }

private:
    XLSXRow(XLSXSheet* sheet, XMLTag* tag, int32_t row) : m_pXLSXWorksheet(sheet), m_pXMLRowTag(tag), m_row(row) { }

    void Setup();

    XLSXSheet* m_pXLSXWorksheet;
    XMLTag* m_pXMLRowTag;
    int32_t m_row;
    bool m_bSetup = false;
    // Every cell made, in element order (owned); the index below borrows.
    std::vector<Ref<XLSXCell>> m_pXLSXCells;
    std::vector<XLSXCell*> m_byColumn;
};

} // namespace kelmo
