#pragma once

// One pending structural edit, as every record's move hook receives it: a
// block of cells (inclusive) that moves by a row and a column offset.
// Inserting n rows at r is the block r..0xFFFF over every column moving by
// +n; deleting n rows at r is the block r+n..0xFFFF moving by -n, the rows
// r..r+n-1 being the deleted band; columns likewise. A block that does not
// span every row (or column) is a move of cells. The block's bounds are
// kept in 32 bits: a deletion through the sheet's last row leaves a block
// that starts past the sheet, so nothing moves. The adjusting operations
// change only what lies in the block and never carry a value off the sheet
// (rows 0..0xFFFF, columns 0..0xFF): a range's corner is cut at the edge,
// a single cell carried off is deleted. A range over every row (column)
// stays whole when rows (columns) are inserted or deleted.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XLSMoveCellReferences : public Object {
public:
    static constexpr uint16_t kLastRow = 0xFFFF;
    static constexpr uint16_t kLastCol = 0xFF;
    enum Action : int32_t {
        kCellsMoved = 0,
        kSheetAdded = 1,
        kSheetDeleted = 2,
        kSheetMoved = 3,
        kSheetRenamed = 4,
    };

    // A bound of 0xFFFF (or more) reaches the end of the sheet.
    static Ref<XLSMoveCellReferences> Create(uint32_t colStart, uint32_t rowStart, uint32_t colEnd, uint32_t rowEnd,
        int32_t moveCols, int32_t moveRows, bool thisSheet = true);
    static Ref<XLSMoveCellReferences> InsertRows(uint16_t row, uint16_t count);
    static Ref<XLSMoveCellReferences> DeleteRows(uint16_t row, uint32_t count);
    static Ref<XLSMoveCellReferences> InsertCols(uint16_t col, uint16_t count);
    static Ref<XLSMoveCellReferences> DeleteCols(uint16_t col, uint32_t count);
    // The block of cols x rows cells at (srcCol, srcRow) moved to (dstCol,
    // dstRow); bounds past the sheet are cut at its edge.
    static Ref<XLSMoveCellReferences> MovedCells(
        int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows);

    int32_t Getaction() const { return m_action; }
    void Setaction(int32_t action) { m_action = action; }
    bool GetbThisSheet() const { return m_bThisSheet; }
    void SetbThisSheet(bool on) { m_bThisSheet = on; }
    bool GetbChangeMade() const { return m_bChangeMade; }
    void SetbChangeMade(bool on) { m_bChangeMade = on; }
    // Rearranging rows or columns: only the relative parts of a reference
    // follow the cell they are written in.
    bool GetbKeepFixed() const { return m_bKeepFixed; }
    void SetbKeepFixed(bool on) { m_bKeepFixed = on; }
    // A defined name's formula is being moved: its relative parts are
    // offsets from the cell it is used in, which no move changes.
    bool GetbNameFormula() const { return m_bNameFormula; }
    void SetbNameFormula(bool on) { m_bNameFormula = on; }
    int32_t GetiMoveCols() const { return m_iMoveCols; }
    int32_t GetiMoveRows() const { return m_iMoveRows; }
    void SetiMoveCols(int32_t value) { m_iMoveCols = value; }
    void SetiMoveRows(int32_t value) { m_iMoveRows = value; }
    uint32_t GetusColStart() const { return m_usColStart; }
    uint32_t GetusRowStart() const { return m_usRowStart; }
    uint32_t GetusColEnd() const { return m_usColEnd; }
    uint32_t GetusRowEnd() const { return m_usRowEnd; }
    // The worksheet whose records are being adjusted (not owned).
    Object* GetpRecordSubstream() const { return m_pRecordSubstream; }
    void SetpRecordSubstream(Object* substream) { m_pRecordSubstream = substream; }
    uint32_t GetulSheetIndex() const { return m_ulSheetIndex; }
    void SetulSheetIndex(uint32_t index) { m_ulSheetIndex = index; }
    uint16_t GetusXTIIndex() const { return m_usXTIIndex; }
    void SetusXTIIndex(uint16_t index) { m_usXTIIndex = index; }
    // Every XTI entry that names the moving sheet alone; a 3-D reference
    // through one of them moves.
    void SetSheetXTIs(std::vector<uint16_t> xtis);
    bool IsSheetXTI(uint16_t ixti) const;
    String* GetpsOldSheetName() const { return m_psOldSheetName.get(); }
    String* GetpsNewSheetName() const { return m_psNewSheetName.get(); }
    void SetSheetNames(RefPtr<String> oldName, RefPtr<String> newName);

    bool IsDeletingRows() const;
    bool IsDeletingCols() const;
    bool IsInsertingRows() const;
    bool IsInsertingCols() const;
    bool IsMovingCells() const;
    bool IsRowDeleted(uint32_t row) const;
    bool IsColDeleted(uint32_t col) const;
    bool IsRowMoved(uint32_t row) const;
    bool IsColMoved(uint32_t col) const;
    bool IsCellDeleted(uint32_t col, uint32_t row) const;
    bool IsCellMoved(uint32_t col, uint32_t row) const;
    bool IsRangeDeleted(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const;
    // The range lies wholly inside the block, and the move changes something.
    bool IsRangeMoved(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const;
    // The range overlaps the block, and the move changes something.
    bool IsCellInRangeMoved(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const;
    // Some cell of the range is deleted or carried off the sheet.
    bool IsCellInRangeDeleted(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const;

    bool AdjustRow(uint16_t& row);
    bool AdjustCol(uint16_t& col);
    bool AdjustCell(uint16_t& col, uint16_t& row);
    bool AdjustRange(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast);
    // The keep-fixed form: only the flagged parts (a relative column or
    // row of each corner) follow; corners are put back in order after.
    bool AdjustRangeEx(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast, bool colFirstMoves,
        bool rwFirstMoves, bool colLastMoves, bool rwLastMoves);

protected:
    XLSMoveCellReferences() = default;

private:
    bool SpansAllCols() const { return m_usColStart == 0 && m_usColEnd >= 0xFFFF; }
    bool SpansAllRows() const { return m_usRowStart == 0 && m_usRowEnd >= 0xFFFF; }
    bool InBlock(uint32_t col, uint32_t row) const;
    static uint16_t Shift(uint32_t value, int32_t delta, uint32_t last);

    uint32_t m_usColStart = 0;
    uint32_t m_usRowStart = 0;
    uint32_t m_usColEnd = 0;
    uint32_t m_usRowEnd = 0;
    int32_t m_iMoveCols = 0;
    int32_t m_iMoveRows = 0;
    int32_t m_action = kCellsMoved;
    uint32_t m_ulSheetIndex = 0;
    bool m_bThisSheet = true;
    bool m_bChangeMade = false;
    bool m_bKeepFixed = false;
    bool m_bNameFormula = false;
    Object* m_pRecordSubstream = nullptr;
    uint16_t m_usXTIIndex = 0;
    std::vector<uint16_t> m_sheetXTIs;
    RefPtr<String> m_psOldSheetName;
    RefPtr<String> m_psNewSheetName;
};

// A block of cells being emptied.
class XLSEmptyCells : public Object {
public:
    static Ref<XLSEmptyCells> Create(
        uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast, bool thisSheet = true);
    bool GetbThisSheet() const { return m_bThisSheet; }
    void SetbThisSheet(bool on) { m_bThisSheet = on; }
    uint16_t GetusColStart() const { return m_colFirst; }
    uint16_t GetusRowStart() const { return m_rwFirst; }
    uint16_t GetusColEnd() const { return m_colLast; }
    uint16_t GetusRowEnd() const { return m_rwLast; }
    bool IsCellEmptied(uint16_t col, uint16_t row) const;
    bool IsRangeEmptied(uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast) const;

private:
    XLSEmptyCells() = default;
    uint16_t m_colFirst = 0;
    uint16_t m_rwFirst = 0;
    uint16_t m_colLast = 0;
    uint16_t m_rwLast = 0;
    bool m_bThisSheet = true;
};

} // namespace kelmo
