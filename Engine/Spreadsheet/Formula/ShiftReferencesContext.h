#pragma once

// Describes a move of cells to the formula nodes that shift their
// references: the destination block, the distance and the two sheets. The
// source block is the destination less the shift unless the bounds were set
// before the shift.
//
// Kinds 0 to 2 move formulas (copy, paste, sort, shared formulas): the
// references without "$" follow the formula. Kinds 3 to 9 move the cells
// under the formulas (structural edits): every reference into the source
// block follows the cells, "$" or not; kinds 8 and 9 remove the rows
// (columns) from the top row (left column) up to the distance.

#include <cstdint>

namespace kelmo {

class Worksheet;

class ShiftReferencesContext final {
public:
    ShiftReferencesContext() { init(); }
    void init()
    {
        m_bBeforeShift = false;
        m_eShiftType = -1;
        m_bNamedSheetsOnly = false;
        m_bSourceSheetOnly = false;
        m_bChanged = false;
        m_iTopRow = m_iBottomRow = m_iLeftCol = m_iRightCol = -1;
        m_iShiftX = m_iShiftY = 0;
        m_pSrcWorksheet = m_pDstWorksheet = nullptr;
    }

    bool GetBeforeShift() const { return m_bBeforeShift; }
    void SetBeforeShift(bool before) { m_bBeforeShift = before; }
    enum : int32_t {
        kCells = 0,
        kRows = 1,
        kCols = 2,
        kMoveCells = 3,
        kLastMove = 7,
        kRowsRemoved = 8,
        kColsRemoved = 9
    };
    bool IsStructural() const { return m_eShiftType >= kMoveCells && m_eShiftType <= kColsRemoved; }
    // 0 cells, 1 whole rows, 2 whole columns; 3 to 9 above.
    int32_t GetShiftType() const { return m_eShiftType; }
    void SetShiftType(int32_t type) { m_eShiftType = type; }
    int32_t GetTopRow() const { return m_iTopRow; }
    void SetTopRow(int32_t row) { m_iTopRow = row; }
    int32_t GetBottomRow() const { return m_iBottomRow; }
    void SetBottomRow(int32_t row) { m_iBottomRow = row; }
    int32_t GetLeftCol() const { return m_iLeftCol; }
    void SetLeftCol(int32_t col) { m_iLeftCol = col; }
    int32_t GetRightCol() const { return m_iRightCol; }
    void SetRightCol(int32_t col) { m_iRightCol = col; }
    int32_t GetShiftX() const { return m_iShiftX; }
    void SetShiftX(int32_t shift) { m_iShiftX = shift; }
    int32_t GetShiftY() const { return m_iShiftY; }
    void SetShiftY(int32_t shift) { m_iShiftY = shift; }
    // Borrowed.
    Worksheet* GetSrcWorksheet() const { return m_pSrcWorksheet; }
    void SetSrcWorksheet(Worksheet* sheet) { m_pSrcWorksheet = sheet; }
    Worksheet* GetDstWorksheet() const { return m_pDstWorksheet; }
    void SetDstWorksheet(Worksheet* sheet) { m_pDstWorksheet = sheet; }

    // Structural kinds only: a reference whose sheet the formula does not
    // name is left alone (a defined name's, which means the using sheet).
    bool GetNamedSheetsOnly() const { return m_bNamedSheetsOnly; }
    void SetNamedSheetsOnly(bool only) { m_bNamedSheetsOnly = only; }
    // Cell kinds only: references into other sheets than the source stay
    // (a sort moves cells within their sheet; other sheets did not move).
    bool GetSourceSheetOnly() const { return m_bSourceSheetOnly; }
    void SetSourceSheetOnly(bool only) { m_bSourceSheetOnly = only; }
    // Set by a node whose reference moved, was re-pointed or invalidated.
    bool GetChanged() const { return m_bChanged; }
    void SetChanged() { m_bChanged = true; }

    // The source block, taken in 64 bits so a shift near the 32-bit range
    // cannot wrap.
    int64_t SrcTopRow() const { return m_bBeforeShift ? m_iTopRow : int64_t(m_iTopRow) - m_iShiftY; }
    int64_t SrcBottomRow() const { return m_bBeforeShift ? m_iBottomRow : int64_t(m_iBottomRow) - m_iShiftY; }
    int64_t SrcLeftCol() const { return m_bBeforeShift ? m_iLeftCol : int64_t(m_iLeftCol) - m_iShiftX; }
    int64_t SrcRightCol() const { return m_bBeforeShift ? m_iRightCol : int64_t(m_iRightCol) - m_iShiftX; }

private:
    bool m_bBeforeShift;
    bool m_bNamedSheetsOnly;
    bool m_bSourceSheetOnly;
    bool m_bChanged;
    int32_t m_eShiftType;
    int32_t m_iTopRow, m_iBottomRow, m_iLeftCol, m_iRightCol;
    int32_t m_iShiftX, m_iShiftY;
    Worksheet* m_pSrcWorksheet;
    Worksheet* m_pDstWorksheet;
};

} // namespace kelmo
