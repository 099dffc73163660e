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
    // A row kept as its slice of the sheet's text (XLSXSheetData), its
    // element made when first asked for.
    static Ref<XLSXRow> CreateFromText(XLSXSheet* sheet, uint32_t offset, uint32_t length, int32_t row)
    {
        Ref<XLSXRow> made = adoptRef(new XLSXRow(sheet, nullptr, row));
        made->m_uiTextOffset = offset;
        made->m_uiTextLength = length;
        return made;
    }

    XLSXSheet* GetWorksheet() const noexcept { return m_pXLSXWorksheet; }
    // The element, made from the sheet's text for a row read from it.
    XMLTag* GetXMLRowTag();
    // The row read from the text is given its element (and its cells
    // theirs, in part order).
    void BindXMLRowTag(XMLTag* tag);
    // The offset of the row's element in the sheet's kept text.
    uint32_t GetTextOffset() const noexcept { return m_uiTextOffset; }
    // An attribute's value as written, whether or not the element is made.
    XLSXTextView GetRawAttribute(std::u16string_view name, bool* present = nullptr) const;
    int32_t GetRowIndex() const noexcept { return m_row; }

    // The cells in column order (one per column), built on first use. Read
    // it again after a change to the row's cells: it may be another list.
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
    // The sheet's default height again: no height of its own.
    void ClearRowHeight();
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
    const std::vector<XLSXCell*>& GetAllXLSXCells() { return Setup(), m_cells; }

    ~XLSXRow() override;

private:
    XLSXRow(XLSXSheet* sheet, XMLTag* tag, int32_t row) : m_pXLSXWorksheet(sheet), m_pXMLRowTag(tag), m_row(row) { }

    void Setup();
    const std::vector<XLSXCell*>& ByColumn() const noexcept { return m_bCellsByColumn ? m_cells : m_byColumn; }
    // The index on its own, for a change to it.
    std::vector<XLSXCell*>& OwnIndex();
    // The column of a cell element from its "r", else the one after
    // previous; the same rule for an element and for its text.
    static int32_t ColumnOf(XLSXTextView r, int32_t previous);
    XMLTag* Tag() { return GetXMLRowTag(); }

    XLSXSheet* m_pXLSXWorksheet;
    XMLTag* m_pXMLRowTag;
    int32_t m_row;
    bool m_bSetup = false;
    // Set while m_cells is in column order, one cell a column (nearly every
    // row): the list is then its own index and m_byColumn stays empty.
    bool m_bCellsByColumn = false;
    // The row's slice of the sheet's text while it has no element.
    uint32_t m_uiTextOffset = 0;
    uint32_t m_uiTextLength = 0;
    // Every cell made, in element order, each holding one reference; the
    // index borrows them.
    std::vector<XLSXCell*> m_cells;
    std::vector<XLSXCell*> m_byColumn;
};

} // namespace kelmo
