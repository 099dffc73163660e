#pragma once

// The entries of a worksheet's cell table: a cell (its value record, and
// for a formula the records that belong to it: ShrFmla, Array, Table,
// String and their continuations), a row (its Row record and its cells,
// sorted by column, one per column) and a column (a ColInfo over exactly
// one column).

#include "Engine/XLS/XLSDocumentRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelmo {

class ColInfo;
class Row;
class ShrFmla;
class String;
class XLSCellValue;

// Held by value in its row (a cell costs its record and two words): a
// pointer to one lasts until its row next changes.
class XLSCell final {
public:
    enum Type : int32_t { Empty = 0, BoolOrError = 1, Text = 2, NumberValue = 3, RKNumberValue = 4, FormulaValue = 5 };

    // record: a Blank, BoolErr, LabelSst, Number, RK or Formula.
    XLSCell(uint16_t recordNumber, Ref<XLSCellValue> record);
    // Out of line: the record's class is complete only in the source file.
    XLSCell(XLSCell&&) noexcept;
    XLSCell& operator=(XLSCell&&) noexcept;
    ~XLSCell();

    uint16_t GetRecordNumber() const { return m_usRecordNumber; }
    XLSCellValue* GetCellValue() const { return m_pRecord.get(); }
    uint16_t GetRow() const;
    uint16_t GetCol() const;
    uint16_t Getixfe() const;
    Type GetCellType() const;
    // ---- A formula cell's kept records ----
    enum FormulaType : int32_t { NormalFormula = 0, ArrayFormula = 1, TableFormula = 2, SharedFormula = 3 };
    // Shared when the Formula record says fShrFmla, else array or data
    // table by the record that belongs to the cell; -1 for other cells.
    int32_t GetFormulaType() const;
    // An array's or data table's range from its record; false (the
    // outputs untouched) for other formulas.
    bool GetFormulaBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const;
    // The ShrFmla read after this cell, when it was.
    ShrFmla* GetSharedFormula() const;
    // The text result of the String record (and its continuations) after
    // this cell; none when there is none or it does not read.
    // helper: the workbook's version and code page (BIFF8 for none).
    RefPtr<String> GetStringResult(const XLSRecordReadWriteHelper* helper = nullptr) const;
    // A record read right after this formula cell's record and belonging to it.
    void AddFollowingRecord(Ref<XLSDocumentRecord> record);
    // Takes the ShrFmla records out of this cell's kept records.
    std::vector<Ref<XLSDocumentRecord>> TakeSharedFormulaRecords();
    // Puts a ShrFmla first among the kept records, where it is written.
    void AddSharedFormulaRecord(Ref<XLSDocumentRecord> record);
    const std::vector<Ref<XLSDocumentRecord>>& GetFollowingRecords() const;
    // Replaces the String record (and its continuations) of the result by
    // the records given, which go last; none drops it.
    void ReplaceStringResult(std::vector<Ref<XLSDocumentRecord>> records);
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const;

private:
    Ref<XLSCellValue> m_pRecord;
    // Made with the first: only formula cells have any.
    std::unique_ptr<std::vector<Ref<XLSDocumentRecord>>> m_pFollowing;
    uint16_t m_usRecordNumber;
};

class XLSRow final : public Object {
public:
    // A row with a Row record read from the file.
    static Ref<XLSRow> Create(Ref<Row> record);
    // A row made for cells that came without a Row record: height 300.
    static Ref<XLSRow> CreateRow(uint16_t rw);

    Row* GetRowRecord() const { return m_pRow.get(); }
    // Takes a Row record read for this row (after its cells, or a second
    // one); the cells stay.
    void SetRowRecord(Ref<Row> record);
    bool HasRowRecordFromFile() const { return m_bFromFile; }
    uint16_t GetRowNumber() const;

    const std::vector<XLSCell>& GetCells() const { return m_pCells; }
    std::vector<XLSCell> TakeCells() { return std::move(m_pCells); }
    void ShrinkToFit() { m_pCells.shrink_to_fit(); }
    // Puts a cell in column order; a cell already in that column is
    // replaced. Cells read in column order are appended.
    void InsertCell(XLSCell&& cell);
    XLSCell* GetCell(uint16_t col);
    const XLSCell* GetCell(uint16_t col) const;
    std::optional<XLSCell> RemoveCell(uint16_t col);
    // The first and last column holding a cell; false without cells.
    bool GetMinMaxCols(uint16_t& first, uint16_t& last) const;
    // ---- Structural edits
    // The row and every cell of it take the row number.
    void SetRowNumber(uint16_t rw);
    // Cells from column col on move by delta; those carried off the
    // sheet's 256 columns are dropped (the dropped ones are handed back).
    std::vector<XLSCell> MoveColumnNumbers(uint16_t col, int32_t delta);
    // The cells of columns col..col+count-1, taken out.
    std::vector<XLSCell> DeleteColumns(uint16_t col, uint32_t count);
    // The Row record's colMic and colMac from the cells.
    void UpdateColumnBounds();

private:
    XLSRow(Ref<Row> record, bool fromFile);
    size_t LowerBound(uint16_t col) const;
    Ref<Row> m_pRow;
    std::vector<XLSCell> m_pCells;
    bool m_bFromFile;
};

class XLSCol final : public Object {
public:
    static Ref<XLSCol> Create(Ref<ColInfo> record);
    ColInfo* GetColInfo() const { return m_pColInfo.get(); }
    uint16_t GetCol() const;

private:
    explicit XLSCol(Ref<ColInfo> record);
    Ref<ColInfo> m_pColInfo;
};

} // namespace kelmo
