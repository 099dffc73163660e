#pragma once

// A rectangle of cells in a formula: an area (A1:C3), whole rows (1:3) or
// whole columns (A:C), on the formula's sheet or a named one. Where one
// value is wanted the range stands for the cell where it meets the
// formula's row or column; function handlers walk its cells.
//
// Walks cover the part of the rectangle the sheet has rows and columns
// for: cells beyond the sheet's extent do not exist, so SUM(A:A) costs the
// sheet's rows, not a million.
//
// The corners are kept ordered for every walk and count, and the order they
// were written in only for the edit text: B3:A1 covers A1:B3 and writes
// back as B3:A1. A relative range (in a defined name's formula) stores
// offsets, as a relative CellReference does, and is made absolute for the
// cell that evaluates it before any walk.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <cstdint>
#include <functional>

namespace kelmo {
class CellArray;
}

namespace kelmo {

class CellRange final : public CellContentBase {
public:
    enum : int32_t { kArea = 1, kRows = 2, kColumns = 3 };

    // The corners are taken as written and ordered here. The sheet is
    // borrowed (see CellReference).
    CellRange(Object* parent, Worksheet* worksheet, bool worksheetSpecified, int32_t type, int32_t col1, int32_t row1,
        int32_t col2, int32_t row2, bool col1Fixed, bool row1Fixed, bool col2Fixed, bool row2Fixed, bool relative);
    CellRange(Object* parent, const CellRange* source);

    int32_t GetCellBaseType() const override { return 2; }
    bool IsReference() const override { return true; }
    RefPtr<CellContentBase> Clone_() const override { return adoptRef(new CellRange(nullptr, this)); }

    Worksheet* GetRefWorksheet() const { return m_pWorksheet; }
    void SetRefWorksheet(Worksheet* worksheet, bool specified)
    {
        m_pWorksheet = worksheet;
        m_bWorksheetSpecified = specified;
    }
    bool GetValid() const { return m_bValid && m_pWorksheet; }
    // The flag alone, whatever the sheet.
    bool GetValid_() const { return m_bValid; }
    void SetValid_(bool valid) { m_bValid = valid; }
    bool IsWorksheetSpecified() const { return m_bWorksheetSpecified; }
    bool IsRelative() const { return m_bRelative; }
    // Turns a relative range into the absolute one it covers in context.
    void MakeAbsolute(CellContext* context);
    int32_t GetRangeType() const { return m_type; }
    int32_t GetLeft() const { return m_col1; }
    int32_t GetTop() const { return m_row1; }
    int32_t GetRight() const { return m_col2; }
    int32_t GetBottom() const { return m_row2; }
    // The "$" flags of the two corners as stored.
    bool GetColFixed() const { return m_bCol1Fixed; }
    bool GetRowFixed() const { return m_bRow1Fixed; }
    bool GetColFixed2() const { return m_bCol2Fixed; }
    bool GetRowFixed2() const { return m_bRow2Fixed; }
    // The corners were written right to left (bottom to top): B3:A1.
    bool GetColsReversed() const { return m_bColsReversed; }
    bool GetRowsReversed() const { return m_bRowsReversed; }

    // The rectangle's size as written.
    int32_t GetColumnCount(CellContext*) const override { return m_col2 - m_col1 + 1; }
    int32_t GetRowCount(CellContext*) const override { return m_row2 - m_row1 + 1; }
    // The size of the part the walks cover (within the sheet's extent).
    int32_t GetUsedColumnCount() const;
    int32_t GetUsedRowCount() const;
    int64_t GetUsedCellCount() const { return int64_t(GetUsedColumnCount()) * GetUsedRowCount(); }

    // The cell at an absolute place inside the rectangle, borrowed; none for
    // an empty place. An invalid range, or a place outside, gives none with
    // #REF! recorded.
    Cell* GetCellInRangeAbsolute(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) const;
    Cell* GetCellInRangeRelative(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) const;
    // By row-major index over the whole rectangle (index 5 of A1:C3 is C2).
    Cell* GetCellInRangeByIndex(int64_t index, CellContext* context, WorksheetError* errors) const;
    // Appends a new single-cell reference per place of the covered part,
    // row by row; false with #REF! recorded for an invalid range.
    bool GetCellsInRange(std::vector<RefPtr<CellContentBase>>& out, CellContext* context, WorksheetError* errors) const;
    // The evaluated value of the cell at (col, row) from the top left,
    // borrowed; none for an empty cell.
    CellContentBase* GetCellValue(int32_t col, int32_t row, CellStack* stack, WorksheetError* errors) const;
    // The evaluated value of each cell that exists in the range, row by row
    // and left to right: an empty place gives nothing, so a whole-sheet
    // range costs the sheet's cells, not its places.
    void ForEachExistingValue(CellStack* stack, const std::function<void(CellContentBase*)>& visit) const;
    // The cell where the range meets the context's row or column: the only
    // cell of a one-cell range, the cell in the formula's column of a
    // one-row range, the cell in its row of a one-column range (with strict
    // false, also of a larger range when the formula's column or row lies
    // inside it); false with #VALUE! recorded when there is none.
    bool GetIntersectionCell(CellContext* context, bool strict, Cell** cell, WorksheetError* errors) const;

    CellContentBase* GetCellContent(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) override;
    RefPtr<CellContentBase> GetEvaluatedCellContent(
        int32_t col, int32_t row, CellContext* context, CellStack* stack, WorksheetError* errors) override;

    int32_t DoGetCellType(CellContext* context, CellStack* stack) override;
    double DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    RefPtr<String> DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    bool DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    int32_t DoGetErrorValue(CellContext* context, CellStack* stack) override;
    // A one-cell range with content gives the cell's value; any other range
    // gives itself.
    RefPtr<CellContentBase> EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack) override;
    // The value of the intersection cell, or #VALUE!.
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError* errors) override;
    // The number format of the top-left cell, when it is not General.
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(CellContext* context) const override;
    RefPtr<String> DoGetEditString(bool localised) const override;
    void DoGetDependantCells(
        std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors) override;
    // While one lives, ranges give only their formula cells as dependants:
    // the walk before an evaluation looks for cycles, which plain values
    // cannot close.
    class FormulaCellsOnlyScope {
    public:
        FormulaCellsOnlyScope() : m_bPrevious(s_bFormulaCellsOnly) { s_bFormulaCellsOnly = true; }
        ~FormulaCellsOnlyScope() { s_bFormulaCellsOnly = m_bPrevious; }
        FormulaCellsOnlyScope(const FormulaCellsOnlyScope&) = delete;
        FormulaCellsOnlyScope& operator=(const FormulaCellsOnlyScope&) = delete;

    private:
        bool m_bPrevious;
    };
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    // As a single-cell reference, corner by corner; a whole-column range
    // ignores vertical moves and a whole-row range horizontal ones.
    void ShiftReferences(ShiftReferencesContext* context) override;
    // Moves one written pair of coordinates by distance: a fixed end stays;
    // when only the end is fixed and the moved start passes it, the two
    // trade places and flags. Values are 64-bit so no move can wrap.
    static void ShiftRangeValues(int64_t* start, int64_t* end, bool* startFixed, bool* endFixed, int64_t distance);
    // The values of the covered part as rows of an array, empty places left
    // empty; none with #VALUE! recorded when the part holds more than
    // SpreadsheetLimits::kMaxRangeArrayCells cells.
    RefPtr<CellArray> DoConvertToArray(CellStack* stack, WorksheetError* errors);
    // The array above, kept by the range until the caller takes it in the
    // range's place.
    CellContentBase* ConvertRangesToArrays(CellContext* context, CellStack* stack, WorksheetError* errors) override;

private:
    // Orders the corners, noting which pair was written reversed.
    void Order();
    // The context of the cell that holds the range, for reads without one.
    CellContext* ParentContext() const;
    // The value where the range meets the context (the scalar path).
    CellContentBase* IntersectionValue(CellContext* context, CellStack* stack, WorksheetError* errors);

    Worksheet* m_pWorksheet;
    int32_t m_type;
    int32_t m_col1;
    int32_t m_row1;
    int32_t m_col2;
    int32_t m_row2;
    bool m_bWorksheetSpecified : 1;
    bool m_bCol1Fixed : 1;
    bool m_bRow1Fixed : 1;
    bool m_bCol2Fixed : 1;
    bool m_bRow2Fixed : 1;
    bool m_bRelative : 1;
    bool m_bValid : 1 = true;
    // The corners were written right to left or bottom to top.
    bool m_bColsReversed : 1 = false;
    bool m_bRowsReversed : 1 = false;
    RefPtr<CellContentBase> m_pConverted;
    static thread_local bool s_bFormulaCellsOnly;
    // Ranges of at most this many places list their formula cells afresh
    // instead of through the workbook's kept lists.
    static constexpr int64_t kWalkedAreaCells = 64;
};

} // namespace kelmo
