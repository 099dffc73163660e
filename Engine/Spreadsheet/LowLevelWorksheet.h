#pragma once

// The back-end of one worksheet: the model mirrors its edits into it and
// asks it what only the file knows. Every operation does nothing or answers
// a neutral value here; a file back-end overrides what it supports.
// Coordinates are 0-based, column before row; 2147483647 as a last row or
// column stands for the end of the sheet.

#include "Engine/SpreadsheetBase/SpreadsheetReference.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class Cell;
class FormulaInfo;
class OfficeProtocolInfo;
class SpreadsheetGraphicWrapper;
class SpreadsheetModifier;
class Worksheet;
class WorksheetSelection;

class LowLevelWorksheet : public Object {
public:
    virtual void Initialize() { }
    virtual void SetName(const String*) { }
    virtual void SetColor(uint32_t) { }
    virtual void SetSelected(bool) { }
    virtual void SetShowGridlines(bool) { }
    virtual void SetShowRowColHeaders(bool) { }
    virtual void InsertRows(int32_t, int32_t) { }
    virtual void InsertCols(int32_t, int32_t) { }
    virtual void DeleteRows(int32_t, int32_t) { }
    virtual void DeleteCols(int32_t, int32_t) { }
    virtual void SetColWidth(int32_t, int32_t, double, int32_t) { }
    virtual void SetRowHeight(int32_t, int32_t, double, int32_t) { }
    virtual void SetHideCol(int32_t, int32_t, bool) { }
    virtual void SetHideRow(int32_t, int32_t, bool) { }
    // The lines lose sizes of their own and take the sheet's default
    // again; a back end that cannot say so writes that default size.
    virtual void ClearRowColSizes(int32_t first, int32_t count, bool cols, double defaultSize)
    {
        if (cols)
            SetColWidth(first, count, defaultSize, 0);
        else
            SetRowHeight(first, count, defaultSize, 0);
    }
    // A cell's value was set, moved or emptied (cell none).
    virtual void SetCellValue(int32_t, int32_t, Cell*) { }
    virtual void ClearCellFormat(int32_t, int32_t) { }
    virtual void SetCellStyleId(int32_t, int32_t, uint32_t) { }
    virtual void SetColStyleId(int32_t, uint32_t) { }
    virtual void SetRowStyleId(int32_t, uint32_t) { }
    // The sheet's default format: every column shows it unless its own says
    // otherwise (those are set after).
    virtual void SetSheetStyleId(uint32_t) { }
    virtual void EmptiedCells(int32_t, int32_t, int32_t, int32_t) { }
    virtual void MovedCells(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { }
    virtual void UnfreezePane() { }
    virtual void FreezePane(int32_t, int32_t, int32_t, int32_t) { }
    virtual void MergeCells(int32_t, int32_t, int32_t, int32_t) { }
    virtual void UnMergeCell(int32_t, int32_t) { }
    virtual void SetProtection(bool, uint32_t) { }
    // The formula record of a cell, borrowed, or none.
    virtual FormulaInfo* GetCellFormulaInfo(int32_t, int32_t) { return nullptr; }
    virtual void SetCellFormulaInfo(int32_t, int32_t, FormulaInfo*) { }
    virtual void DeleteSharedFormula(int32_t, int32_t) { }
    virtual void SetActiveCell(int32_t, int32_t) { }
    // The sheet's selection changed (borrowed for the call).
    virtual void SetSelectedCells(WorksheetSelection*) { }
    // -256: no colour.
    virtual uint32_t GetRGBAColorFromSpreadsheetColor(Object*) { return 0xFFFFFF00u; }
    // 0 allowed, else the reason code (1 array formula, 2 data table, 3
    // pivot table).
    virtual int32_t CanEditCells(int32_t, int32_t, int32_t, int32_t) { return 0; }
    virtual int32_t CanDeleteCells(int32_t, int32_t, int32_t, int32_t) { return 0; }
    virtual int32_t CanInsertCols(int32_t, int32_t) { return 0; }
    virtual int32_t CanInsertRows(int32_t, int32_t) { return 0; }
    // ---- Conditional formats
    // Every range of every rule, rule by rule in priority order; a new list.
    virtual std::vector<Ref<SpreadsheetReference>> GetAllCFRuleReferences() { return {}; }
    // The first rule, in ascending priority from minPriority on, that covers
    // the cell, whose type is in typeMask and (kind not 0) whose format sets
    // the kind: its priority and update count (0 unchanged, 1 ranges moved,
    // 2 ranges resized or values changed).
    virtual bool GetCellCFRulePriority(int32_t /*col*/, int32_t /*row*/, int32_t /*typeMask*/, uint32_t /*kind*/,
        int64_t /*minPriority*/, int32_t* /*priority*/, uint32_t* /*updateCount*/)
    {
        return false;
    }
    // The rule of the priority: its ranges, its type and a new info record
    // (CellCFInfo.h), both handed over, and the pivot flag; false when there
    // is no such rule, it has no range or its record cannot be made.
    virtual bool GetCellCFRuleInfo(int32_t /*priority*/, std::vector<Ref<SpreadsheetReference>>* /*references*/,
        int32_t* /*type*/, RefPtr<Object>* /*info*/, bool* /*pivot*/)
    {
        return false;
    }
    virtual void ResetCFRuleUpdateCount(int32_t /*priority*/) { }
    // ---- Filters
    // The rows (first, last) of the sheet's own filter when it has
    // criteria: its hidden rows are rows the filter leaves out.
    virtual bool GetFilteringRows(int32_t* /*first*/, int32_t* /*last*/) { return false; }
    virtual void RearrangeRows(const std::vector<int32_t>&, int32_t, int32_t, int32_t, int32_t) { }
    virtual void RearrangeCols(const std::vector<int32_t>&, int32_t, int32_t, int32_t, int32_t) { }
    // ---- Floating objects
    // Object index (from 0, in the order of the sheet's drawings) takes its
    // top-left corner at the cell, offset into it by EMU; false when the
    // sheet has no such object or the place is off the sheet.
    virtual bool MoveFloatingObject(
        uint32_t /*index*/, int32_t /*col*/, int64_t /*colOffset*/, int32_t /*row*/, int64_t /*rowOffset*/)
    {
        return false;
    }
    // A new object the wrapper places on the sheet goes into the sheet's
    // drawings; false when the backing cannot store it (the model then
    // keeps nothing either).
    virtual bool AddFloatingObject(SpreadsheetGraphicWrapper& /*wrapper*/) { return false; }
    // An object added so leaves the drawings (undone); a later
    // AddFloatingObject of the same wrapper puts it back where it was.
    virtual bool RemoveFloatingObject(SpreadsheetGraphicWrapper& /*wrapper*/) { return false; }
    // The edit protocol of the sheet's drawing objects whose elements the
    // backing holds (fills and outlines written into their parts); none
    // where it writes no such edits.
    virtual OfficeProtocolInfo* GetFloatingObjectsProtocolInfo() { return nullptr; }

    // ---- Cells left in the file
    // What StreamStoredCells hands over, cell by cell in the file's order.
    class StoredCellSink {
    public:
        enum class Kind { Blank, Value, Formula };
        // Whether the cell at the place is wanted: its displayed text then
        // made and handed to UseCell. Both answer false to stop the walk.
        virtual bool WantsCell(int32_t col, int32_t row, Kind kind, bool* wanted) = 0;
        virtual bool UseCell(int32_t col, int32_t row, Kind kind, const String& shown) = 0;

    protected:
        ~StoredCellSink() = default;
    };
    enum class StreamedCells { Done, Stopped, Undecided };
    // The reader left the sheet's cells in its file (a workbook opened only
    // to be written as CSV): the model holds none of them.
    virtual bool LeavesCellsInFile() const { return false; }
    // Each cell the file holds, as the model would display it while it
    // shows stored results (a formula its stored result), made one at a time
    // and kept by none. Undecided where a cell shows what only the model could
    // decide (a formula without a stored result) or the file cannot be
    // walked again.
    virtual StreamedCells StreamStoredCells(StoredCellSink&) { return StreamedCells::Undecided; }

    SpreadsheetModifier* m_pSpreadsheetModifier;
    Worksheet* m_pWorksheet;

protected:
    LowLevelWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet)
        : m_pSpreadsheetModifier(modifier),
          m_pWorksheet(worksheet)
    {
    }
};

} // namespace kelmo
