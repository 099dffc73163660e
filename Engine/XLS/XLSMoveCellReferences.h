#pragma once

// One pending structural edit, as every record's move hook receives it: a
// block of cells (inclusive) that moves by a row and a column offset.
// Inserting n rows at r is the block r..0xFFFF over every column moving by
// +n; deleting n rows at r is the block r+n..0xFFFF moving by -n, the rows
// r..r+n-1 being the deleted band; columns likewise. A block that does not
// span every row (or column) is a move of cells. The adjusting operations
// change only what lies in the block and never carry a value off the sheet
// (rows 0..0xFFFF, columns 0..0xFF): such a value is cut at the edge.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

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

    static Ref<XLSMoveCellReferences> Create(uint16_t colStart, uint16_t rowStart, uint16_t colEnd, uint16_t rowEnd,
        int32_t moveCols, int32_t moveRows, bool thisSheet = true);
    static Ref<XLSMoveCellReferences> InsertRows(uint16_t row, uint16_t count);
    static Ref<XLSMoveCellReferences> DeleteRows(uint16_t row, uint16_t count);
    static Ref<XLSMoveCellReferences> InsertCols(uint16_t col, uint16_t count);
    static Ref<XLSMoveCellReferences> DeleteCols(uint16_t col, uint16_t count);

    int32_t Getaction() const { return m_action; }
    void Setaction(int32_t action) { m_action = action; }
    bool GetbThisSheet() const { return m_bThisSheet; }
    void SetbThisSheet(bool on) { m_bThisSheet = on; }
    bool GetbChangeMade() const { return m_bChangeMade; }
    void SetbChangeMade(bool on) { m_bChangeMade = on; }
    int32_t GetiMoveCols() const { return m_iMoveCols; }
    int32_t GetiMoveRows() const { return m_iMoveRows; }
    uint16_t GetusColStart() const { return m_usColStart; }
    uint16_t GetusRowStart() const { return m_usRowStart; }
    uint16_t GetusColEnd() const { return m_usColEnd; }
    uint16_t GetusRowEnd() const { return m_usRowEnd; }
    // The worksheet whose records are being adjusted (not owned).
    Object* GetpRecordSubstream() const { return m_pRecordSubstream; }
    void SetpRecordSubstream(Object* substream) { m_pRecordSubstream = substream; }
    uint16_t GetusXTIIndex() const { return m_usXTIIndex; }
    void SetusXTIIndex(uint16_t index) { m_usXTIIndex = index; }
    String* GetpsOldSheetName() const { return m_psOldSheetName.get(); }
    String* GetpsNewSheetName() const { return m_psNewSheetName.get(); }
    void SetSheetNames(RefPtr<String> oldName, RefPtr<String> newName);

    bool IsDeletingRows() const;
    bool IsDeletingCols() const;
    bool IsMovingCells() const;
    bool IsRowDeleted(uint32_t row) const;
    bool IsColDeleted(uint32_t col) const;
    bool IsCellDeleted(uint32_t col, uint32_t row) const;
    bool IsRangeDeleted(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const;

    bool AdjustRow(uint16_t& row);
    bool AdjustCol(uint16_t& col);
    bool AdjustCell(uint16_t& col, uint16_t& row);
    bool AdjustRange(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast);

protected:
    XLSMoveCellReferences() = default;

private:
    bool SpansAllCols() const { return m_usColStart == 0 && m_usColEnd == 0xFFFF; }
    bool SpansAllRows() const { return m_usRowStart == 0 && m_usRowEnd == 0xFFFF; }
    bool InBlock(uint32_t col, uint32_t row) const;
    bool InDeletedRowBand(uint32_t row) const;
    bool InDeletedColBand(uint32_t col) const;
    static uint16_t Shift(uint32_t value, int32_t delta, uint32_t last);

    uint16_t m_usColStart = 0;
    uint16_t m_usRowStart = 0;
    uint16_t m_usColEnd = 0;
    uint16_t m_usRowEnd = 0;
    int32_t m_iMoveCols = 0;
    int32_t m_iMoveRows = 0;
    int32_t m_action = kCellsMoved;
    bool m_bThisSheet = true;
    bool m_bChangeMade = false;
    Object* m_pRecordSubstream = nullptr;
    uint16_t m_usXTIIndex = 0;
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
