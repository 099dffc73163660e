#pragma once

// The table services of one worksheet: which table covers a position, how
// tables follow inserted and deleted rows and columns, and which element of
// a table's style formats a cell and each of its edges. It holds nothing but
// its worksheet; every answer is worked out afresh from the tables and their
// styles (the display format caches what it asks).

#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class CellBorderFormat;
class CellFillFormat;
class CellFontFormat;
class Worksheet;

// The rectangle an applying style element paints: a stripe, a column, the
// header or totals row, or the whole table. Corners inclusive.
struct SpreadsheetTableBand {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

// What a table style does to a cell's font: the attributes it switches on
// (it never switches one off) and the text colour it sets, if any.
struct SpreadsheetTableFontChanges {
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    int32_t underlineType = 0; // 0: leaves the underline alone
    SpreadsheetColor* textColor = nullptr; // borrowed from the style
};

// One line of a cell border as the display format holds it.
struct SpreadsheetTableBorderLine {
    int32_t style = 0; // 0 none
    uint32_t color = 255;
};

class SpreadsheetTableStyleManager final : public Object {
public:
    static Ref<SpreadsheetTableStyleManager> Create(Worksheet* worksheet)
    {
        return adoptRef(new SpreadsheetTableStyleManager(worksheet));
    }

    // ---- Tables
    // The first table of the sheet's list that covers the position, or none.
    SpreadsheetTable* GetSpreadsheetTable(int32_t col, int32_t row) const;
    // Called after the sheet inserted rows or columns. Cells a table gives
    // the new rows or columns are set in the model only and queued for the
    // back-end, which receives them after its own insertion.
    void InsertRows(int32_t row, int32_t count);
    void InsertCols(int32_t col, int32_t count);
    // Called before the sheet deletes rows (-1, -1, first, end) or columns
    // (first, end, -1, -1); end is the first index after the band. A table
    // keeps what survives; one left without a header or data row (or without
    // a column) is removed.
    void CleanupTableStyles(int64_t firstCol, int64_t endCol, int64_t firstRow, int64_t endRow);

    // ---- Elements
    bool TableStyleElementApplies(
        SpreadsheetTable* table, SpreadsheetTableStyleElement* element, int32_t col, int32_t row) const;
    // The same test; when the element applies, band receives what it paints.
    bool TableStyleElementRangeIfApplies(SpreadsheetTable* table, SpreadsheetTableStyleElement* element, int32_t col,
        int32_t row, SpreadsheetTableBand* band) const;
    // The element whose background fills the cell (band: the range a
    // gradient spans), and the element whose font the cell takes; none
    // outside tables. The fill and font components are built from them.
    SpreadsheetTableStyleElement* GetFillElement(int32_t col, int32_t row, SpreadsheetTableBand* band) const;
    SpreadsheetTableStyleElement* GetFontElement(int32_t col, int32_t row) const;

    // The font and border parts of the display format's query: the
    // component builders (GetFontFormat, GetBorderFormat) apply these to a
    // copy of the cell's font and border. flags are the display format's
    // explicitness bits: 0x4 text colour, 0x8 top, 0x10 bottom, 0x20 left,
    // 0x40 right, 0x80 bold, 0x100 italic, 0x200 underline, 0x400
    // strikethrough; a set bit keeps the table style off that part.
    // False when the table style sets nothing on the cell's font.
    bool GetFontChanges(
        int32_t col, int32_t row, bool baseUnderlined, uint32_t flags, SpreadsheetTableFontChanges* changes) const;
    // Sides in the order left, right, top, bottom. base: the cell's own
    // lines (none for a cell without a border); defaultBorder: the
    // workbook default format's lines. Each side the style may change gets
    // its calculated record (null where the style gives none); false when
    // no side gets one.
    bool GetBorderRecords(int32_t col, int32_t row, const SpreadsheetTableBorderLine base[4],
        const SpreadsheetTableBorderLine defaultBorder[4], uint32_t flags, FormatBorderInfo* records[4]) const;

    // ---- Components (SpreadsheetTableStyleManagerFormats.cpp): what the
    // display format lays over a cell's stored components. Each answer is a
    // new component owned by the caller, or none where the table style sets
    // nothing on the cell. Colours of the style's records are resolved to
    // engine colours (explicit RGB at once, others through the back-end).
    // The fill of the first element with a background at the position; its
    // extended range is the element's band.
    RefPtr<CellFillFormat> GetFillFormat(int32_t col, int32_t row) const;
    // A copy of base (a default font without one) with the attributes the
    // style switches on; flags as for GetFontChanges.
    RefPtr<CellFontFormat> GetFontFormat(int32_t col, int32_t row, const CellFontFormat* base, uint32_t flags) const;
    // A copy of base (an empty border without one) with the calculated
    // edge lines on the sides the style may change; flags as for
    // GetBorderRecords.
    RefPtr<CellBorderFormat> GetBorderFormat(
        int32_t col, int32_t row, const CellBorderFormat* base, uint32_t flags) const;
    // An engine colour for a style colour: 0xFFFFFF00 for none.
    uint32_t ResolveColor(const SpreadsheetColor* color) const;

    // ---- Borders (records borrowed from the style's elements)
    FormatBorderInfo* GetLeftFormatBorderInfo(int32_t col, int32_t row, SpreadsheetTable* table) const;
    FormatBorderInfo* GetRightFormatBorderInfo(int32_t col, int32_t row, SpreadsheetTable* table) const;
    FormatBorderInfo* GetTopFormatBorderInfo(int32_t col, int32_t row, SpreadsheetTable* table) const;
    FormatBorderInfo* GetBottomFormatBorderInfo(int32_t col, int32_t row, SpreadsheetTable* table) const;
    SpreadsheetTableStyleElement* GetTableStyleEleWithLeftBorder(
        int32_t col, int32_t row, SpreadsheetTable* table) const;
    SpreadsheetTableStyleElement* GetTableStyleEleWithRightBorder(
        int32_t col, int32_t row, SpreadsheetTable* table) const;
    SpreadsheetTableStyleElement* GetTableStyleEleWithTopBorder(
        int32_t col, int32_t row, SpreadsheetTable* table) const;
    SpreadsheetTableStyleElement* GetTableStyleEleWithBottomBorder(
        int32_t col, int32_t row, SpreadsheetTable* table) const;
    // The line of one edge of the cell, the neighbouring cell and its table
    // taken into account.
    FormatBorderInfo* GetCalculatedLeftFormatBorderInfo(int32_t col, int32_t row) const;
    FormatBorderInfo* GetCalculatedRightFormatBorderInfo(int32_t col, int32_t row) const;
    FormatBorderInfo* GetCalculatedTopFormatBorderInfo(int32_t col, int32_t row) const;
    FormatBorderInfo* GetCalculatedBottomFormatBorderInfo(int32_t col, int32_t row) const;

private:
    explicit SpreadsheetTableStyleManager(Worksheet* worksheet) : m_pWorksheet(worksheet) { }

    enum class Side { Left, Right, Top, Bottom };
    // The element (and its line) giving a side of the cell in the table.
    SpreadsheetTableStyleElement* SideElement(
        int32_t col, int32_t row, SpreadsheetTable* table, Side side, FormatBorderInfo** line) const;
    // Two tables meet at an edge: mine is the cell's table's element for
    // its side, theirs the neighbour's for the facing side. firstIsMine:
    // the cell's table lies left of or above the neighbour.
    FormatBorderInfo* MeetingLine(SpreadsheetTable* mine, SpreadsheetTableStyleElement* mineElement,
        FormatBorderInfo* mineLine, SpreadsheetTable* theirs, SpreadsheetTableStyleElement* theirElement,
        FormatBorderInfo* theirLine, bool mineFirst) const;
    FormatBorderInfo* InnerHorizontalEdge(int32_t col, int32_t row, int32_t otherRow, SpreadsheetTable* table) const;
    void SetTableCellText(int64_t col, int64_t row, const String* text);

    Worksheet* m_pWorksheet;
};

} // namespace kelmo
