#pragma once

// One sheet of a workbook: the cell store (rows by row number, each row's
// cells by column), column information beside the rows, the counts of what
// the sheet holds and the sheet's own properties.
//
// Every public edit follows one pattern: allow internal calls, check the
// arguments, call the undo hook (they record nothing), run the worker - the
// model step (HighLevel...), the back-end step (LowLevel...), the dirty mark
// and, for contents and structure, the workbook's cache clear - and restore
// the internal-calls flag. Readers call the model steps, or the workers with
// their skip flag, so nothing they read goes back to the back-end.
//
// The store holds positions inside the sheet's grid (SpreadsheetLimits):
// a position outside it (negative, or past the last column or row) is never
// created and reads as empty.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Spreadsheet/SheetPageSetup.h"
#include "Engine/Spreadsheet/SheetSizesEpoch.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyleManager.h"
#include "Engine/Spreadsheet/WorksheetColInfo.h"
#include "Engine/Spreadsheet/WorksheetRegion.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/Spreadsheet/WorksheetRowStore.h"
#include "Engine/SpreadsheetBase/WorksheetSelection.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class CellBorderFormatModifier;
class CellBorderLineInfo;
class CellDisplayFormat;
class CellDisplayFormatFactory;
class CellFormat;
class CellFormatBase;
class CellFormatModifier;
class Data;
class BarInfo;
class CFRuleManager;
class Drawing;
class KelmoObjectBase;
class SpreadsheetGraphicWrapper;
class LowLevelWorksheet;
class MutableCellFormat;
class ShiftReferencesContext;
class Workbook;
class WorksheetError;

class Worksheet final : public Object {
public:
    // A new sheet for the workbook (borrowed), with room for rowCount rows
    // and, when cellCapacity is not 0, each made with room for that many
    // cells.
    static Ref<Worksheet> worksheetWithName(
        Workbook* workbook, const String* name, uint32_t cellCapacity = 0, uint32_t rowCount = 0);
    static Ref<Worksheet> worksheet() { return worksheetWithName(nullptr, nullptr, 0, 0); }
    ~Worksheet() override;

    void InitializeColumnCapacities(uint32_t cellCapacity, uint32_t rowCount);
    Workbook* GetWorkbook() const { return m_pWorkbook; }
    void SetWorkbook_(Workbook* workbook) { m_pWorkbook = workbook; }
    LowLevelWorksheet* GetLowLevelWorksheet() const { return m_pLowLevelWorksheet.get(); }
    void SetLowLevelWorksheet(LowLevelWorksheet* lowLevel);
    // Detaches every cell from its back-end cell and drops the back-end.
    void DetachLowLevelWorksheet();

    // ---- Rows, column infos and cells
    WorksheetRow* GetRow_(int32_t row) const;
    RefPtr<WorksheetRow> GetRow(int32_t row) const { return GetRow_(row); }
    // The row, made when missing; null outside the grid.
    RefPtr<WorksheetRow> GetOrCreateRow(int32_t row);
    // For a row source: the sheet's columns reach col (as a cell made there
    // would make them).
    void NoteColumnInUse_(int32_t col) { RaiseColumns(col); }
    WorksheetColInfo* GetColInfo_(int32_t col) const;
    RefPtr<WorksheetColInfo> GetColInfo(int32_t col) const { return GetColInfo_(col); }
    RefPtr<WorksheetColInfo> GetOrCreateColInfo(int32_t col);
    // The cell, borrowed, or null.
    Cell* GetCell(int32_t col, int32_t row) const;
    // The cell, made (with its context) when missing; null outside the grid.
    RefPtr<Cell> GetOrCreateCell(int32_t col, int32_t row, bool* created = nullptr);
    RefPtr<Cell> DoGetOrCreateCell(WorksheetRow* rowObject, int32_t col, int32_t row, bool* created);
    // Puts the cell (null empties the slot) at the place; no back-end step.
    void SetCell(int32_t col, int32_t row, Cell* cell);
    bool IsInsideGrid(int64_t col, int64_t row) const
    {
        return col >= 0 && row >= 0 && col < SpreadsheetLimits::kMaxSheetCols && row < SpreadsheetLimits::kMaxSheetRows;
    }

    // ---- Reading a cell's presentation (new strings)
    // The cell whose value a reader sees at the place: while the workbook
    // shows stored results, a formula's stored result (a free cell) where
    // the back-end keeps one, else the cell itself; none for no cell.
    RefPtr<Cell> GetShownCell(int32_t col, int32_t row);
    // While one lives, GetShownCell answers each place with the cell it
    // first gave there: a stored result is a new cell, and a drawn row asks
    // for each formula's several times (its text, its type and padding, its
    // colour section). The cells must not change meanwhile.
    class ShownCellsScope {
    public:
        explicit ShownCellsScope(Worksheet& sheet);
        ~ShownCellsScope();
        ShownCellsScope(const ShownCellsScope&) = delete;
        ShownCellsScope& operator=(const ShownCellsScope&) = delete;

    private:
        Worksheet& m_sheet;
    };
    // The shown cell's display text; empty for no cell.
    Ref<String> GetCellValue(int32_t col, int32_t row);
    Ref<String> GetEditString(int32_t col, int32_t row) { return GetEditStringEx(col, row, true); }
    Ref<String> GetEditStringEx(int32_t col, int32_t row, bool);
    // While it lives, a reader walks a row; then the row's cells it found
    // unread go back to unread (Cell::ReleaseStoredValue_), and cells a row
    // source made for it go (WorksheetRow::LetMadeCellsGo), so one pass over
    // a large sheet holds its values a row at a time and leaves cells read
    // before as they were. The reader changes nothing in the row meanwhile.
    class RowReading {
    public:
        // Only a row whose source has not made its cells yet: the look
        // leaves every row it did not make as it was.
        struct UnmadeOnly { };
        RowReading(const Worksheet& sheet, int32_t row);
        RowReading(const Worksheet& sheet, int32_t row, UnmadeOnly);
        ~RowReading();
        RowReading(const RowReading&) = delete;
        RowReading& operator=(const RowReading&) = delete;

    private:
        std::vector<Cell*> m_unread;
        // A row whose cells its source made for this reading, to let go.
        WorksheetRow* m_pMade = nullptr;
    };

    // ---- Default formats (borrowed)
    CellFormat* GetDefaultCellFormat() const;
    CellFormat* GetRowDefaultFormat_(int32_t row) const;
    CellFormat* GetColDefaultFormat_(int32_t col) const;
    CellFormat* GetRowDefaultFormat(int32_t row) const;
    CellFormat* GetColDefaultFormat(int32_t col) const;
    CellFormat* GetDefaultFormat(int32_t col, int32_t row) const;
    // The cell's own format, else the position's default.
    CellFormat* GetCellFormat(int32_t col, int32_t row);
    CellFormat* DoGetCellFormat_(int32_t col, int32_t row) const;
    void LimitDefaultColumnFormats(uint32_t count);

    // ---- Counts and caches
    int32_t GetRowCount();
    int32_t GetColCount();
    int32_t GetRowExtent() const { return int32_t(m_pRows__.size()); }
    const WorksheetRowStore& GetRowStore() const { return m_pRows__; }
    int32_t GetColExtent();
    static int32_t GetMaxRows() { return 0x400; }
    static int32_t GetMaxCols() { return 0x4000; }
    void RecalculateColumns();
    void Shrink();
    // The fields of each line of the text (CSV) the sheet was read from,
    // kept while its rows and columns stay where they were read; empty for
    // any other sheet.
    const std::vector<uint32_t>& GetReadLineFields() const { return m_readLineFields; }
    void SetReadLineFields(std::vector<uint32_t>&& fields) { m_readLineFields = std::move(fields); }
    bool EnableCaching(bool enabled);
    bool GetCachingEnabled() const { return m_bCacheEnabled; }
    void ClearCache();
    void DoClearCache();
    // Values on some sheet changed while this sheet's cells kept theirs:
    // what is shown through conditional formats is judged again.
    void ConditionalValuesChanged();
    // recalc: the cells of the rectangle changed; clears what reads them
    // (Workbook::NoteCellsChanged), or everything on a sheet of no workbook.
    void NoteCellsChanged(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    // The generation of cached values (the workbook's, or the sheet's own).
    uint32_t GetCacheGeneration() const;
    // Clears every cell's caches now (generation wrap-around).
    void ClearAllCellCachesNow();

    // ---- Sheet properties
    Ref<String> GetName() const { return m_psName->Copy(); }
    String* GetName_() const { return m_psName.get(); }
    void SetName(const String* name);
    void DoSetName(const String* name);
    void HighLevelSetName(const String* name);
    uint32_t GetColor() const { return m_tabColor; }
    void SetColor(uint32_t color);
    bool GetShowGridlines() const { return m_bShowGridlines; }
    void SetShowGridlines(bool show);
    bool GetShowRowColHeaders() const { return m_bShowRowColHeaders; }
    void SetShowRowColHeaders(bool show);
    // How the sheet prints, as its file gives it.
    const SheetPageSetup& GetPageSetup() const { return m_pageSetup; }
    void SetPageSetup(SheetPageSetup setup) { m_pageSetup = std::move(setup); }
    // The picture tiled under the cells, as the file gives it (borrowed;
    // null when none). Saving keeps the file's own record or part.
    ImageAttributes1* GetBackgroundImageAttributes() const { return m_pBackgroundImage.get(); }
    void SetBackgroundImageAttributes(ImageAttributes1* image) { m_pBackgroundImage = image; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected);
    void HighLevelSetSelected(bool selected) { m_bSelected = selected; }
    bool IsActive() const;
    int32_t GetVisibleState() const { return m_eVisibleState; }
    void HighLevelSetVisibleState(int32_t state) { m_eVisibleState = state; }
    int32_t GetFrozenRows() const { return m_uiFrozenRows; }
    int32_t GetFrozenCols() const { return m_uiFrozenCols; }
    int32_t GetFrozenRowStart() const { return m_uiFrozenRowStart; }
    int32_t GetFrozenColStart() const { return m_uiFrozenColStart; }
    void SetFrozenState(int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart);
    void DoSetFrozenState(int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart, bool skipBackEnd);
    bool IsRTL() const { return m_isRTL; }
    void HighLevelSetIsRTL(bool rtl) { m_isRTL = rtl; }
    bool GetIsDialog() const { return m_bIsDialog; }
    void SetIsDialog_(bool dialog) { m_bIsDialog = dialog; }
    double GetDefaultRowHeight() const { return m_defaultRowHeight; }
    double GetDefaultColWidth() const { return m_defaultColWidth; }
    // ---- xlsxbook: the default sizes a file gives, model only.
    void SetDefaultRowHeight(double height)
    {
        m_defaultRowHeight = height;
        SheetSizesEpoch::NoteChange();
    }
    void SetDefaultColWidth(double width)
    {
        m_defaultColWidth = width;
        SheetSizesEpoch::NoteChange();
    }
    bool Use1904DateSystem() const;
    void SetDirty();
    bool InternalCallsAllowed() const;
    bool SetInternalCallsAllowed(bool allowed);
    // Every cell's references into the sheet that goes away become invalid.
    void InvalidateReferenceToWorksheet(Worksheet* worksheet);

    // ---- Back-end format steps
    void LowLevelSetCellFormatIndex(int32_t col, int32_t row, uint32_t index);
    void LowLevelSetRowFormatIndex(int32_t row, uint32_t index);
    void LowLevelSetColFormatIndex(int32_t col, uint32_t index);
    // Merge counts of the merged region anchored at the cell (sheetshape,
    // WorksheetMerges.cpp); 0 and 0 when none.
    bool GetCellMergeCounts(int32_t col, int32_t row, int32_t* cols, int32_t* rows) const;
    // New-list format indexes in use, and their re-indexing at save.
    void GetUsedNewCellFormatIndices(std::vector<uint32_t>& indices) const;
    void UpdateNewCellFormatIndices(const std::vector<uint32_t>& fileIndexOfNew);

    // ---- Cell values: set and empty
    // Refuses 2147483647 and every position outside the sheet's grid.
    bool CheckSetCellArguments(int32_t col, int32_t row) const;
    void SetCellValue(int32_t col, int32_t row, const String* text, WorksheetError* errors);
    void DoSetCellValue(int32_t col, int32_t row, const String* text, WorksheetError* errors, int32_t valueType,
        int32_t displayType, bool fromReader);
    void DoDoSetCellValue(int32_t col, int32_t row, const String* text, WorksheetError* errors, int32_t valueType,
        int32_t displayType, bool fromReader);
    RefPtr<Cell> HighLevelSetCellValue(
        int32_t col, int32_t row, const String* text, WorksheetError* errors, int32_t valueType, int32_t displayType);
    void LowLevelSetCellValue(int32_t col, int32_t row, Cell* cell);
    void AddOrReplaceCell(int32_t col, int32_t row, Cell* cell);
    void SetCellNumericValue(int32_t col, int32_t row, double number, int32_t valueType, int32_t displayType);
    void DoSetCellNumericValue(
        int32_t col, int32_t row, double number, int32_t valueType, int32_t displayType, bool skipBackEnd);
    void EmptyCell(int32_t col, int32_t row, int32_t clearType);
    void EmptyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t clearType);
    void EmptyRows(int32_t row, int32_t count, int32_t clearType);
    void EmptyCols(int32_t col, int32_t count, int32_t clearType);
    void DoEmptyCell(int32_t col, int32_t row, int32_t clearType, bool skipBackEnd);
    void DoEmptyCell_(int32_t col, int32_t row, int32_t clearType, bool skipBackEnd);
    // Bounds are taken in 64 bits and clamped to what the store holds, so a
    // count near INT_MAX neither overflows nor walks empty positions.
    void DoEmptyCells(int64_t col1, int64_t row1, int64_t col2, int64_t row2, int32_t clearType, bool skipBackEnd);
    void HighLevelEmptyCell(int32_t col, int32_t row, int32_t clearType);
    void LowLevelEmptyCell(int32_t col, int32_t row, int32_t clearType);
    void ClearCell(int32_t col, int32_t row, int32_t clearType);
    void ExplodeSharedFormula(int32_t col, int32_t row);

    // ---- sheetshape: structure (WorksheetStructure.cpp)
    // Inserting and deleting rows and columns; counts are capped by the
    // sheet's grid and what is pushed past its end is dropped.
    void InsertRows(int32_t row, int32_t count);
    void InsertCols(int32_t col, int32_t count);
    void DeleteRows(int32_t row, int32_t count);
    void DeleteCols(int32_t col, int32_t count);
    // Shifts the cells of the block's columns down (or of its rows right)
    // by the block's size and empties the block; the back-end gets each
    // moved and emptied cell.
    void InsertCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool shiftDown);
    bool CheckInsertRowsArguments(int32_t, int32_t count) const { return count > 0; }
    bool CheckInsertColsArguments(int32_t, int32_t count) const { return count > 0; }
    bool CheckDeleteRowsArguments(int32_t, int32_t count) const { return count > 0; }
    bool CheckDeleteColsArguments(int32_t, int32_t count) const { return count > 0; }
    void CreateInsertRowsColsUndo(bool, int32_t, int32_t) { }
    void CreateDeleteRowsColsUndo(bool, int32_t, int32_t) { }
    void DoInsertRows(int32_t row, int32_t count);
    void DoInsertCols(int32_t col, int32_t count);
    void DoDeleteRows(int32_t row, int32_t count);
    void DoDeleteCols(int32_t col, int32_t count);
    bool HighLevelInsertRows(int32_t row, int32_t count);
    bool HighLevelInsertCols(int32_t col, int32_t count);
    void HighLevelDeleteRows(int32_t row, int32_t count);
    void HighLevelDeleteCols(int32_t col, int32_t count);
    void LowLevelInsertRows(int32_t row, int32_t count);
    void LowLevelInsertCols(int32_t col, int32_t count);
    void LowLevelDeleteRows(int32_t row, int32_t count);
    void LowLevelDeleteCols(int32_t col, int32_t count);
    void RowsInserted(int32_t row, int32_t count);
    void RowsDeleted(int32_t row, int32_t count);
    void ColsInserted(int32_t col, int32_t count);
    void ColsDeleted(int32_t col, int32_t count);
    void DeleteColInfo(int32_t col, int32_t count);
    // A cell a structural step set in the model; mirrored into the back-end
    // once the back-end has made the same structural change.
    void QueueStructureCellMirror(int32_t col, int32_t row);

    // Copy and move; the sheet receiving the call is the destination, a
    // null source means this sheet.
    void CopyCells(int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount,
        bool copyFormat);
    void CopyCellsEx(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow,
        int32_t colCount, int32_t rowCount, bool copyFormat);
    void CopyCellToRange(
        int32_t srcCol, int32_t srcRow, int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool copyFormat);
    void CopyCellToRangeEx(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t col1, int32_t row1, int32_t col2,
        int32_t row2, bool copyFormat);
    void CopyRows(int32_t srcRow, int32_t dstRow, int32_t count, bool copyFormat);
    void CopyRowsEx(Worksheet* source, int32_t srcRow, int32_t dstRow, int32_t count, bool copyFormat);
    void CopyCols(int32_t srcCol, int32_t dstCol, int32_t count, bool copyFormat);
    void CopyColsEx(Worksheet* source, int32_t srcCol, int32_t dstCol, int32_t count, bool copyFormat);
    void MoveCells(int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount);
    void MoveCellsEx(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow,
        int32_t colCount, int32_t rowCount);
    void MoveRows(int32_t srcRow, int32_t dstRow, int32_t count);
    void MoveRowsEx(Worksheet* source, int32_t srcRow, int32_t dstRow, int32_t count);
    void MoveCols(int32_t srcCol, int32_t dstCol, int32_t count);
    void MoveColsEx(Worksheet* source, int32_t srcCol, int32_t dstCol, int32_t count);
    void DoCopyCells(int32_t shiftType, Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol,
        int32_t dstRow, int32_t colCount, int32_t rowCount, bool copyFormat);
    void DoMoveCells(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow,
        int32_t colCount, int32_t rowCount);

    // ---- sheetshape: merged regions (WorksheetMerges.cpp)
    void MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows);
    bool CheckMergeCellsArguments(int32_t, int32_t, int32_t cols, int32_t rows) const { return cols > 0 || rows > 0; }
    void DoMergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows);
    void HighLevelMergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows);
    void LowLevelMergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows);
    // Records the region only (file readers).
    void MergeCells_(int32_t col, int32_t row, int32_t cols, int32_t rows);
    void UnMergeCell(int32_t col, int32_t row);
    bool CheckUnMergeCellArguments(int32_t, int32_t) const { return true; }
    void DoUnMergeCell(int32_t col, int32_t row);
    void HighLevelUnMergeCell(int32_t col, int32_t row);
    void LowLevelUnMergeCell(int32_t col, int32_t row);
    void MergedCellsAdd(int32_t col, int32_t row, int32_t cols, int32_t rows);
    void MergedCellsRemove(int32_t col, int32_t row);
    void MergedCellsColsInserted(int32_t col, int32_t count);
    void MergedCellsRowsInserted(int32_t row, int32_t count);
    void MergedCellsColsDeleted(int32_t col, int32_t count);
    void MergedCellsRowsDeleted(int32_t row, int32_t count);
    void MergedCellsCopy(const ShiftReferencesContext& context);
    void MergedCellsClear(int64_t col1, int64_t row1, int64_t col2, int64_t row2);
    void MergedCellsUpdateCellFormats(int32_t col, int32_t row, int32_t cols, int32_t rows);
    bool IsCellMerged(int32_t col, int32_t row, bool excludeTopLeft);
    void GetCellMergeInfo(int32_t col, int32_t row, bool wantCovered, bool* covered, int32_t* cols, int32_t* rows,
        int32_t* topLeftCol, int32_t* topLeftRow);
    // The regions, borrowed; null before the first merge.
    const std::vector<CellHolder>* GetMergeInfo() const { return m_pMergedCells.get(); }

    // ---- sheetshape: tables (SpreadsheetTable*.cpp, WorksheetStructure.cpp)
    // The tables in loading order; the first wins where they overlap.
    const std::vector<RefPtr<SpreadsheetTable>>& GetTables() const { return m_pTables; }
    void AddTable(SpreadsheetTable* table);
    void RemoveTable(SpreadsheetTable* table);
    SpreadsheetTable* DoFindTable(const String* name) const;
    // The sheet's table-style manager (borrowed); the display format asks it
    // for the fill, font and border a table gives a position.
    SpreadsheetTableStyleManager* GetTableStyleManager();

    // ---- fmt2: display formats (WorksheetDisplayFormat.cpp)
    // The format a position is drawn with: the cell's own display format
    // when the cell exists, else the factory's entry for the position;
    // borrowed, none outside the grid.
    CellDisplayFormat* GetCellDisplayFormat(int32_t col, int32_t row);
    // The factory of positions without a cell, made on first request.
    CellDisplayFormatFactory* GetCellDisplayFormatFactory();
    // Forgets the formats made for positions without a cell when more than
    // keep are held (they are made again when asked for): drawing a large
    // area between rows keeps memory to a row's worth. No format borrowed
    // from GetCellDisplayFormat may be held across the call.
    void TrimDisplayFormats(size_t keep);
    // After a row's or column's default format changed.
    void ResetRowDisplayFormats(int32_t row);
    void ResetColDisplayFormats(int32_t col);
    // Merged regions' outer borders (WorksheetMerges.cpp): the line a side
    // (CellBorderFormat::Side) shows along a region's edge, none where the
    // edge's cells differ; and that line put on the edge's cells that exist
    // (none removes the side's line).
    RefPtr<CellBorderLineInfo> MergedRegionEdgeLine(
        int32_t side, int64_t col1, int64_t row1, int64_t col2, int64_t row2);
    void MergedRegionSetEdge(
        int32_t side, int64_t col1, int64_t row1, int64_t col2, int64_t row2, CellBorderLineInfo* line);
    // The model's own references after a structural edit
    // (WorksheetReferenceShift.cpp). Without a back-end to rewrite formula
    // texts (new and CSV workbooks), every cell of the workbook is handed
    // the band that moved: whole rows (or columns) from first + count on,
    // shifted down (right) by count when inserted, up (left) when deleted.
    // The formula engine's nodes do the shifting; contents without
    // references ignore it.
    void ShiftModelReferencesForStructure(bool rows, int32_t first, int32_t count, bool inserted);
    // Hands the context to every cell of the workbook and to the defined
    // names (those that name their sheet).
    void ShiftWorkbookReferences(ShiftReferencesContext& context);
    // The cells of the block moved by the distance on this sheet (inserted
    // cells, a moved block): references into it follow them.
    void ShiftModelReferencesForBlock(
        int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t shiftX, int32_t shiftY);

    // ---- sheetsort: sorting (WorksheetSort.cpp), search (WorksheetSearch.cpp),
    // row and column sizes and drawings (WorksheetDrawings.cpp)
    // A block is first column, first row, last column, last row. The sorts
    // answer false for an empty block (last before first); keys are columns
    // (absolute for SortRangeByCols, an offset from the first column for
    // SortRangeByCol) when rows are sorted, rows when columns are. Each sort
    // keeps its setting in the call, so sorts may nest. Rows whose keys
    // compare equal keep their order.
    bool SortRangeByCol(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t keyOffset, bool ascending);
    bool SortRangeByCols(int32_t col1, int32_t row1, int32_t col2, int32_t row2, const int32_t* keyCols,
        int32_t keyCount, bool ascending);
    bool SortRangeByRow(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t keyOffset, bool ascending);
    bool SortRangeByRows(int32_t col1, int32_t row1, int32_t col2, int32_t row2, const int32_t* keyRows,
        int32_t keyCount, bool ascending);
    // Two rows (columns) by their cells in the keys, in key order; 0 when
    // all agree or there is no key.
    int32_t DoCompareRows(int32_t rowA, int32_t rowB, const int32_t* keyCols, int32_t keyCount, bool ascending);
    int32_t DoCompareCols(int32_t colA, int32_t colB, const int32_t* keyRows, int32_t keyCount, bool ascending);
    // Numbers, texts, logical values, errors, then anything else; empty
    // cells (and missing ones) after all of them in both directions.
    static int32_t CompareCellsForSorting(Cell* a, Cell* b, bool ascending);
    static int32_t CompareCells(Cell* a, Cell* b, bool ascending);
    // Moves the block's cells into the order (entry k: the row, or column,
    // that goes to first + k), shifting their references as a copy does;
    // the model only. False (nothing moved) when the order is not a
    // permutation of the block's rows (columns).
    bool RearrangeRows(const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    bool RearrangeCols(const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    // Sorts an order array in place (positions first to last for the Ex
    // forms); the sort operations above do not use them.
    void QuickSortRows(int32_t* order, int32_t count, const int32_t* keyCols, int32_t keyCount, bool ascending);
    void QuickSortCols(int32_t* order, int32_t count, const int32_t* keyRows, int32_t keyCount, bool ascending);
    void QuickSortRowsEx(
        int32_t* order, int32_t first, int32_t last, const int32_t* keyCols, int32_t keyCount, bool ascending);
    void QuickSortColsEx(
        int32_t* order, int32_t first, int32_t last, const int32_t* keyRows, int32_t keyCount, bool ascending);
    void CreateSetCellsUndo(int32_t, int32_t, int32_t, int32_t, const String*) { }

    // The next (previous) cell of the used area whose displayed value
    // (look in 0), formula text (1) or either (2) matches: whole cell (match
    // kind 0), starts with (1), ends with (2) or contains (3). Any out
    // pointer may be null; false when none matches before the sheet's end
    // (start) or the used area is empty.
    bool Search(const String* text, int32_t startCol, int32_t startRow, bool includeStart, bool backwards,
        bool matchCase, int32_t matchKind, int32_t lookIn, int32_t* outCol, int32_t* outRow, bool* foundInValue);
    bool MatchCell(int32_t col, int32_t row, const String* text, bool matchCase, int32_t matchKind, int32_t lookIn,
        bool* foundInValue);
    static bool MatchValue(const String* text, const String* cellText, bool matchCase, int32_t matchKind);

    // Sizes in points: a record's own size when it has one (not 0), else
    // the sheet's default; hidden false without a record.
    double GetColWidth(int32_t col) const;
    double GetRowHeight(int32_t row) const;
    bool GetHideCol(int32_t col) const;
    bool GetHideRow(int32_t row) const;
    // Makes a Drawing for this sheet, appends it and lends it.
    Drawing* GetNewDrawing();
    uint32_t GetDrawingCount() const { return static_cast<uint32_t>(m_pDrawings.size()); }
    // Borrowed; none past the end.
    Drawing* GetDrawing(uint32_t index) const;
    // A new object placed with its extent (inches from the sheet's top-left
    // corner): held by a one-cell anchor where its top-left corner stands,
    // stored by the back-end, one undoable step. The object's extent
    // becomes (0, 0) to its size inside the wrapper. The wrapper, borrowed;
    // none, with nothing changed, when the extent is not finite or the
    // back-end cannot store the object (a sheet without one keeps it in the
    // model only).
    SpreadsheetGraphicWrapper* InsertFloatingObject(
        KelmoObjectBase& object, double left, double top, double right, double bottom);
    // Moves an object the sheet holds so its top-left corner lies at (x, y)
    // inches (SpreadsheetGraphicWrapper::SetAnchorPosition), one undoable
    // step; false, with nothing changed, for an anchor without cells or a
    // place that is not finite.
    bool MoveFloatingObject(SpreadsheetGraphicWrapper& wrapper, double x, double y);
    // The object's corner at (x, y) with a new size (a resized frame), as
    // its anchor holds a place (SetAnchorFrame), the object drawn at that
    // size; one step of the workbook's history. False, with nothing
    // changed, for an object of no drawing of this sheet or no such place.
    bool PlaceFloatingObject(SpreadsheetGraphicWrapper& wrapper, double x, double y, double width, double height);
    // Counts insertions, moves, undos and redos of floating objects: a view holds
    // its frames for one count.
    uint32_t GetFloatingObjectsRevision() const { return m_uiFloatingObjectsRevision; }
    void NoteFloatingObjectsChanged_() { ++m_uiFloatingObjectsRevision; }
    // The undo and redo steps of an insertion (a drawing's index, its
    // wrapper); false when it no longer applies.
    bool TakeFloatingObject_(SpreadsheetGraphicWrapper& wrapper);
    bool RestoreFloatingObject_(uint32_t drawingIndex, SpreadsheetGraphicWrapper& wrapper);

    // ---- sheetfmt: formatting (WorksheetFormat*.cpp, WorksheetProtection.cpp)
    // Every change copies the format in force, lets a one-attribute modifier
    // change the copy and gives the cell, row or column the index of the
    // matching format (added when none matches). Each attribute has five
    // forms: Cell (col, row), Range (col1, row1, col2, row2; ends inclusive),
    // Cols and Rows (first, count) and Region, and a worker. Negative
    // coordinates, 2147483647, inverted ranges and counts below 1 change
    // nothing; ends are taken in 64 bits and cut at the grid's edge. Whole
    // rows or columns covering the grid, and a region selecting both, format
    // the whole sheet: the sheet's default format and every existing row,
    // column and cell. Colours: the plain forms take a client colour, the
    // forms ending in "_" an engine colour.
    bool CheckSetRangeArgumentsEx(int32_t col1, int32_t row1, int32_t col2, int32_t row2) const;
    bool CheckSetRangeArguments(int32_t col, int32_t row, int32_t colCount, int32_t rowCount) const;
    bool CheckSetColsArguments(int32_t col, int32_t count) const;
    bool CheckSetRowsArguments(int32_t row, int32_t count) const;
#define KELMO_SHEET_FORMAT_FAMILY(Attribute, ...)                                                                      \
    void SetCell##Attribute(int32_t col, int32_t row, __VA_ARGS__);                                                    \
    void SetRange##Attribute(int32_t col1, int32_t row1, int32_t col2, int32_t row2, __VA_ARGS__);                     \
    void SetCols##Attribute(int32_t col, int32_t count, __VA_ARGS__);                                                  \
    void SetRows##Attribute(int32_t row, int32_t count, __VA_ARGS__);                                                  \
    void SetRegion##Attribute(const WorksheetRegion& region, __VA_ARGS__);                                             \
    void DoSetRegion##Attribute(const WorksheetRegion& region, __VA_ARGS__);
    KELMO_SHEET_FORMAT_FAMILY(DisplayType, int32_t type)
    KELMO_SHEET_FORMAT_FAMILY(DateFormatType, int32_t dateType)
    KELMO_SHEET_FORMAT_FAMILY(TimeFormatType, int32_t timeType)
    KELMO_SHEET_FORMAT_FAMILY(DateTimeFormatType, int32_t dateType, int32_t timeType)
    KELMO_SHEET_FORMAT_FAMILY(CustomFormatType, const String* code)
    KELMO_SHEET_FORMAT_FAMILY(BackgroundColor, uint32_t clientColor)
    KELMO_SHEET_FORMAT_FAMILY(BackgroundColor_, uint32_t color)
    KELMO_SHEET_FORMAT_FAMILY(TextColor, uint32_t clientColor)
    KELMO_SHEET_FORMAT_FAMILY(TextColor_, uint32_t color)
    KELMO_SHEET_FORMAT_FAMILY(TopBorderColor, uint32_t clientColor)
    KELMO_SHEET_FORMAT_FAMILY(TopBorderColor_, uint32_t color)
    KELMO_SHEET_FORMAT_FAMILY(BottomBorderColor, uint32_t clientColor)
    KELMO_SHEET_FORMAT_FAMILY(BottomBorderColor_, uint32_t color)
    KELMO_SHEET_FORMAT_FAMILY(LeftBorderColor, uint32_t clientColor)
    KELMO_SHEET_FORMAT_FAMILY(LeftBorderColor_, uint32_t color)
    KELMO_SHEET_FORMAT_FAMILY(RightBorderColor, uint32_t clientColor)
    KELMO_SHEET_FORMAT_FAMILY(RightBorderColor_, uint32_t color)
    KELMO_SHEET_FORMAT_FAMILY(TopBorderStyle, int32_t style)
    KELMO_SHEET_FORMAT_FAMILY(BottomBorderStyle, int32_t style)
    KELMO_SHEET_FORMAT_FAMILY(LeftBorderStyle, int32_t style)
    KELMO_SHEET_FORMAT_FAMILY(RightBorderStyle, int32_t style)
    KELMO_SHEET_FORMAT_FAMILY(VAlign, int32_t align)
    KELMO_SHEET_FORMAT_FAMILY(HAlign, int32_t align)
    KELMO_SHEET_FORMAT_FAMILY(FontName, const String* name)
    KELMO_SHEET_FORMAT_FAMILY(FontSize, double points)
    KELMO_SHEET_FORMAT_FAMILY(Bold, bool bold)
    KELMO_SHEET_FORMAT_FAMILY(Italic, bool italic)
    KELMO_SHEET_FORMAT_FAMILY(Strikethrough, bool strikethrough)
    KELMO_SHEET_FORMAT_FAMILY(Outline, bool outline)
    KELMO_SHEET_FORMAT_FAMILY(Shadow, bool shadow)
    KELMO_SHEET_FORMAT_FAMILY(Underline, bool underline)
    KELMO_SHEET_FORMAT_FAMILY(UnderlineType, int32_t type)
    KELMO_SHEET_FORMAT_FAMILY(FontVertAlign, int32_t align)
    KELMO_SHEET_FORMAT_FAMILY(DecimalPlaces, int32_t decimals)
    KELMO_SHEET_FORMAT_FAMILY(ThousandSeparator, bool thousands)
    KELMO_SHEET_FORMAT_FAMILY(NegativeStyle, int32_t style)
    KELMO_SHEET_FORMAT_FAMILY(CurrencyCode, int32_t currency)
    KELMO_SHEET_FORMAT_FAMILY(FractionType, int32_t type)
    KELMO_SHEET_FORMAT_FAMILY(Indent, uint32_t indent)
    KELMO_SHEET_FORMAT_FAMILY(Wrap, bool wrap)
    KELMO_SHEET_FORMAT_FAMILY(Locked, bool locked)
#undef KELMO_SHEET_FORMAT_FAMILY

    // Applying a modifier: to one cell (made when missing; it always ends
    // with a format index of its own), a rectangle, whole columns or rows
    // (their default formats, their cells, and cells where they cross a
    // formatted row or column), a region, or the whole sheet.
    void ModifyRegionCellFormat(const WorksheetRegion& region, CellFormatModifier* modifier);
    void ModifyCellCellFormat(int32_t col, int32_t row, CellFormatModifier* modifier);
    void ModifyRangeCellFormat(int64_t col1, int64_t row1, int64_t col2, int64_t row2, CellFormatModifier* modifier);
    void ModifyColsCellFormat(int64_t col, int64_t count, CellFormatModifier* modifier);
    void ModifyRowsCellFormat(int64_t row, int64_t count, CellFormatModifier* modifier);
    void ModifySheetCellFormat(CellFormatModifier* modifier);
    // A border side on the target, then the opposite side on the cells
    // across each of its edges (none past the grid's edge).
    void ModifyCellBorder(int32_t side, int32_t col, int32_t row, CellBorderFormatModifier* modifier);
    void ModifyRangeBorder(
        int32_t side, int64_t col1, int64_t row1, int64_t col2, int64_t row2, CellBorderFormatModifier* modifier);
    void ModifyColsBorder(int32_t side, int64_t col, int64_t count, CellBorderFormatModifier* modifier);
    void ModifyRowsBorder(int32_t side, int64_t row, int64_t count, CellBorderFormatModifier* modifier);
    void ModifyRegionBorder(int32_t side, const WorksheetRegion& region, CellBorderFormatModifier* modifier);
    // The sheet's own default format (whole-sheet formatting), borrowed; none
    // until the whole sheet is formatted.
    CellFormat* GetSheetDefaultFormat_() const;
    // Puts a whole-sheet default format back (an undo step's).
    void SetSheetDefaultFormat(MutableCellFormat& format);

    // ---- Format getters (WorksheetFormatGetters.cpp)
    // One cell answers its value; the other shapes answer true with the
    // common value in out (when given), or false, out untouched, when the
    // positions differ. Range corners may come in any order. Reads are
    // bounded by the used area: positions past it all answer alike.
#define KELMO_SHEET_FORMAT_GETTER(Attribute, Type)                                                                     \
    Type GetCell##Attribute(int32_t col, int32_t row);                                                                 \
    bool GetRange##Attribute(int32_t col1, int32_t row1, int32_t col2, int32_t row2, Type* out);                       \
    bool GetRows##Attribute(int32_t row, int32_t count, Type* out);                                                    \
    bool GetCols##Attribute(int32_t col, int32_t count, Type* out);                                                    \
    bool GetRegion##Attribute(const WorksheetRegion& region, Type* out);
    KELMO_SHEET_FORMAT_GETTER(DisplayType, int32_t)
    KELMO_SHEET_FORMAT_GETTER(DateFormatType, int32_t)
    KELMO_SHEET_FORMAT_GETTER(TimeFormatType, int32_t)
    KELMO_SHEET_FORMAT_GETTER(BackgroundColor_, uint32_t)
    KELMO_SHEET_FORMAT_GETTER(BackgroundColor, uint32_t)
    KELMO_SHEET_FORMAT_GETTER(TextColor_, uint32_t)
    KELMO_SHEET_FORMAT_GETTER(TextColor, uint32_t)
    KELMO_SHEET_FORMAT_GETTER(VAlign, int32_t)
    KELMO_SHEET_FORMAT_GETTER(HAlign, int32_t)
    KELMO_SHEET_FORMAT_GETTER(FontSize, double)
    KELMO_SHEET_FORMAT_GETTER(Bold, bool)
    KELMO_SHEET_FORMAT_GETTER(Italic, bool)
    KELMO_SHEET_FORMAT_GETTER(Underline, bool)
    KELMO_SHEET_FORMAT_GETTER(UnderlineType, int32_t)
    KELMO_SHEET_FORMAT_GETTER(Strikethrough, bool)
    KELMO_SHEET_FORMAT_GETTER(FontVertAlign, int32_t)
    KELMO_SHEET_FORMAT_GETTER(Outline, bool)
    KELMO_SHEET_FORMAT_GETTER(Shadow, bool)
    KELMO_SHEET_FORMAT_GETTER(DecimalPlaces, int32_t)
    KELMO_SHEET_FORMAT_GETTER(ThousandSeparator, bool)
    KELMO_SHEET_FORMAT_GETTER(NegativeStyle, int32_t)
    KELMO_SHEET_FORMAT_GETTER(CurrencyCode, int32_t)
    KELMO_SHEET_FORMAT_GETTER(FractionType, int32_t)
    KELMO_SHEET_FORMAT_GETTER(Indent, uint32_t)
    KELMO_SHEET_FORMAT_GETTER(Wrap, bool)
    // The font name: Cell answers a new reference; the others write into
    // the caller's text.
    KELMO_SHEET_FORMAT_GETTER(FontName, RefPtr<String>)
    // The side's line shown on the edge (the stronger of the cell's own and
    // the neighbour's across it), its style (0 none) and colour (255 none).
    KELMO_SHEET_FORMAT_GETTER(TopBorder, RefPtr<CellBorderLineInfo>)
    KELMO_SHEET_FORMAT_GETTER(BottomBorder, RefPtr<CellBorderLineInfo>)
    KELMO_SHEET_FORMAT_GETTER(LeftBorder, RefPtr<CellBorderLineInfo>)
    KELMO_SHEET_FORMAT_GETTER(RightBorder, RefPtr<CellBorderLineInfo>)
    KELMO_SHEET_FORMAT_GETTER(TopBorderStyle, int32_t)
    KELMO_SHEET_FORMAT_GETTER(BottomBorderStyle, int32_t)
    KELMO_SHEET_FORMAT_GETTER(LeftBorderStyle, int32_t)
    KELMO_SHEET_FORMAT_GETTER(RightBorderStyle, int32_t)
#undef KELMO_SHEET_FORMAT_GETTER
    // Cell text of the date-time pattern (borrowed, none).
    String* GetCellDateTimeFormat(int32_t col, int32_t row);
    // The line of a side in the position's own effective format (borrowed).
    CellBorderLineInfo* GetCellBorderInt(int32_t side, int32_t col, int32_t row);
    // The line shown on a side of the position (borrowed, none).
    const CellBorderLineInfo* GetCellBorderShown(int32_t side, int32_t col, int32_t row);
    uint32_t GetCellTopBorderColor_(int32_t col, int32_t row);
    uint32_t GetCellBottomBorderColor_(int32_t col, int32_t row);
    uint32_t GetCellLeftBorderColor_(int32_t col, int32_t row);
    uint32_t GetCellRightBorderColor_(int32_t col, int32_t row);
    // What the grid draws on a side: without conditional formats, the line
    // shown by the stored formats of the two cells; none outside the grid.
    const CellBorderLineInfo* GetCellBorderDisplay(int32_t side, int32_t col, int32_t row);
    // The display format's fill in client form; -256 for none.
    uint32_t GetCellBackgroundColorDisplay(int32_t col, int32_t row);
    // ---- cf: conditional formats (WorksheetConditionalFormats.cpp)
    // The sheet's rule manager (borrowed; made with the sheet).
    CFRuleManager* GetCFRuleManager() const
    {
        return m_pCFRuleManager.get();
    }
    // Structure edits: a new generation of results, re-made for the cells
    // inside rule ranges.
    void ResetCFRules();
    // The display format's icon; showText gets whether the value is drawn.
    bool GetCellIconDisplay(int32_t col, int32_t row, int32_t* iconsetType, int32_t* iconIndex, bool* showText);
    // The data bar the rules give the cell now (borrowed), or none.
    BarInfo* GetCellBarDisplay(int32_t col, int32_t row, double* value);
    // The effective format of a position, and the format common to a shape
    // on a component code (CellFormatBase::MatchFormat), or none.
    bool DoMatchCellFormat(int32_t col, int32_t row, int32_t code, const CellFormatBase* format) const;
    CellFormat* DoGetRangeCellFormat_(int64_t col1, int64_t row1, int64_t col2, int64_t row2, int32_t code);
    CellFormat* DoGetRowsCellFormat_(int64_t row, int64_t count, int32_t code);
    CellFormat* DoGetColsCellFormat_(int64_t col, int64_t count, int32_t code);
    CellFormat* DoGetRegionCellFormat_(const WorksheetRegion& region, int32_t code);
    // Value types (0 empty, 1 text, 2 number, 6 logical, 7 error): true when
    // every position has the type put in out; with skipEmpty, empty
    // positions do not count; an evaluation error gives -1.
    int32_t GetCellDataType(int32_t col, int32_t row);
    bool GetRangeDataType(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t* out, bool skipEmpty);
    bool GetRowsDataType(int32_t row, int32_t count, int32_t* out, bool skipEmpty);
    bool GetColsDataType(int32_t col, int32_t count, int32_t* out, bool skipEmpty);
    bool DoGetRangeDataType(int64_t col1, int64_t row1, int64_t col2, int64_t row2, int32_t* out, bool skipEmpty);

    // ---- Locked cells and protection (WorksheetProtection.cpp)
    // Locked flags of the effective formats. The Get forms answer false,
    // out untouched, when the positions differ; the IsCellIn forms answer
    // false only when every position is unlocked.
    bool GetCellLocked(int32_t col, int32_t row);
    bool IsCellLocked(int32_t col, int32_t row)
    {
        return GetCellLocked(col, row);
    }
    bool GetRangeLocked(int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool* out);
    bool IsCellInRangeLocked(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    bool GetRowsLocked(int32_t row, int32_t count, bool* out);
    bool IsCellInRowsLocked(int32_t row, int32_t count);
    bool GetColsLocked(int32_t col, int32_t count, bool* out);
    bool IsCellInColsLocked(int32_t col, int32_t count);
    bool IsProtected() const
    {
        return m_bIsProtected;
    }
    void HighLevelSetIsProtected(bool isProtected)
    {
        m_bIsProtected = isProtected;
    }
    // Bits of the actions protection forbids (0x1 selectLockedCells ...
    // 0x4000 objects); bits 15 to 31 are dropped.
    uint32_t GetProtectedFlag() const
    {
        return m_ProtectedFlag;
    }
    void HighLevelSetProtectedFlag(uint32_t flags)
    {
        m_ProtectedFlag = flags & 0x7FFFu;
    }
    // An edit: protection on or off with its flags, marking the workbook
    // dirty.
    void SetProtection(bool isProtected, uint32_t flags);

    // ---- sheetsvc: sizes (WorksheetSizes.cpp). A run is a first index
    // and a count; counts below 1, negative or 2147483647 first indexes and
    // sizes that are negative or not finite change nothing, and a run is
    // cut at the grid's edge. A size of 0 hides the run instead of storing
    // 0. The fit flag: -1 keeps best fit (custom height), 1 sets, 0 clears.
    bool GetColBestFit(int32_t col) const;
    bool GetRowCustomHeight(int32_t row) const;
    // Whether the run's sizes (hidden flags) agree with the first's, which
    // goes to out when given; sizes agree within a small tolerance.
    bool GetColWidths(int32_t col, int32_t count, double* width) const;
    bool GetRowHeights(int32_t row, int32_t count, double* height) const;
    bool GetHideCols(int32_t col, int32_t count, bool* hidden) const;
    bool GetHideRows(int32_t row, int32_t count, bool* hidden) const;
    void SetColWidths(int32_t col, int32_t count, double width, int32_t fit);
    void SetRowHeights(int32_t row, int32_t count, double height, int32_t fit);
    void SetHideCols(int32_t col, int32_t count, bool hidden);
    void SetHideRows(int32_t row, int32_t count, bool hidden);
    bool CheckSetRowColSizesArguments(int32_t first, int32_t count, bool cols, double size) const;
    bool CheckSetHideRowColsArguments(int32_t first, int32_t count, bool cols, bool hidden) const;
    void DoSetRowColSizes(int32_t first, int32_t count, bool cols, double size, bool modelOnly, int32_t fit);
    void HighLevelSetRowColSizes(int32_t first, int32_t count, bool cols, int32_t fit, double size);
    void DoSetRowColSize(int32_t index, bool cols, double size, int32_t fit);
    void LowLevelSetRowColSizes(int32_t first, int32_t count, bool cols, double size, int32_t fit);
    void DoSetHideRowCols(int32_t first, int32_t count, bool cols, bool hidden, bool modelOnly);
    void HighLevelSetHideRowCols(int32_t first, int32_t count, bool cols, bool hidden);
    void DoSetHideRowCol(int32_t index, bool cols, bool hidden);
    void LowLevelSetHideRowCols(int32_t first, int32_t count, bool cols, bool hidden);
    void CreateRowColSizesUndo(bool, int32_t, int32_t) { }
    // The default and every existing record; model only, no dirty mark.
    void SetAllColWidths(double width);
    void SetAllRowHeights(double height);
    // The lines lose sizes of their own (and best-fit and custom flags):
    // they show the sheet's default size again, and so does the file.
    void ClearRowColSizes(int32_t first, int32_t count, bool cols);

    // ---- sheetsvc: selection and active cell (WorksheetServices.cpp)
    // The selection, borrowed; never null.
    WorksheetSelection* GetSelectedCells() const
    {
        return m_pWorksheetSelection.get();
    }
    // Model only; null empties the current selection and keeps the object.
    void SetSelectedCells_(RefPtr<WorksheetSelection> selection);
    void SetSelectedCells(RefPtr<WorksheetSelection> selection);
    void GetActiveCell(int32_t* col, int32_t* row) const;
    // Model only; a cell outside every area is appended as a one-cell area.
    // Negative positions are ignored.
    void SetActiveCell_(int32_t col, int32_t row);
    void SetActiveCell(int32_t col, int32_t row);

    // ---- sheetsvc: other sheet services (WorksheetServices.cpp)
    // This sheet's table of that name, else another sheet's (the sheet goes
    // to outSheet when given); borrowed.
    SpreadsheetTable* FindTable(const String* name, Worksheet** outSheet) const;
    // Appends the function numbers the formulas use, each once.
    void GetFunctionsUsed(std::vector<int32_t>& functions) const;
    void CheckNoUsedNewCellFormats() const { }
    void Output_(int32_t) const { }
    static bool CheckCellValue(bool flag, const String*, int32_t, int32_t, WorksheetError*)
    {
        return flag;
    }
    static bool DoCheckCellValue(bool flag, const String*, int32_t, int32_t, WorksheetError*)
    {
        return flag;
    }

    // ---- sheetsvc: edit permissions (WorksheetPermissions.cpp). Each
    // answers 0 allowed, 1 array formula, 2 data table, 3 pivot table (the
    // back-end's answers) or 4 (the sheet's protection).
    int32_t CanEditCell(int32_t col, int32_t row);
    int32_t CanEditCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    int32_t CanEmptyCell(int32_t col, int32_t row);
    int32_t CanEmptyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    int32_t CanEmptyCols(int32_t col, int32_t count);
    int32_t CanEmptyRows(int32_t row, int32_t count);
    int32_t CanDeleteCell(int32_t col, int32_t row, bool shiftUp);
    int32_t CanDeleteCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool shiftUp);
    int32_t CanDeleteCols(int32_t col, int32_t count);
    int32_t CanDeleteRows(int32_t row, int32_t count);
    int32_t CanInsertCols(int32_t col, int32_t count);
    int32_t CanInsertRows(int32_t row, int32_t count);
    int32_t CanMoveCells(
        int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount);
    int32_t CanMoveCols(int32_t srcCol, int32_t dstCol, int32_t count);
    int32_t CanMoveRows(int32_t srcRow, int32_t dstRow, int32_t count);
    int32_t CanCopyCells(
        int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount);
    int32_t CanCopyCols(int32_t srcCol, int32_t dstCol, int32_t count);
    int32_t CanCopyRows(int32_t srcRow, int32_t dstRow, int32_t count);
    int32_t CanFormatCell(int32_t col, int32_t row);
    int32_t CanFormatCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    int32_t CanFormatCols(int32_t col, int32_t count);
    int32_t CanFormatRows(int32_t row, int32_t count);
    // True when none of the bits is set in the protection flags, whether
    // the sheet is protected or not.
    bool CanPerformAction(uint32_t actions) const
    {
        return (m_ProtectedFlag & actions) == 0;
    }
    int32_t CanSetClipboardData(const Data* data, int32_t col, int32_t row);
    int32_t CanSetClipboardDataEx(const Data* data, int32_t col, int32_t row, int32_t selCols, int32_t selRows);

    // ---- sheetsvc: the cell clipboard stream (WorksheetClipboard.cpp).
    // The copy writes the block cut to the used area; null when writing
    // failed (a table reference in a formula). The pastes answer false for
    // a stream they cannot read, keeping what was placed before the fault.
    RefPtr<Data> GetClipboardData(int32_t col, int32_t row, int32_t colCount, int32_t rowCount, WorksheetError* errors);
    bool WriteClipboardDataToStream(BaseBinaryOutputStream* stream, int32_t col, int32_t row, int32_t colCount,
        int32_t rowCount, WorksheetError* errors);
    // Fields 1 to 6: the requested block's size; false below version 17.
    static bool GetClipboardDataExtentFromStream(
        BaseBinaryInputStream* stream, int32_t* colCount, int32_t* rowCount, WorksheetError* errors);
    bool SetClipboardData(const Data* data, bool sameWorkbook, int32_t col, int32_t row, WorksheetError* errors);
    // Over a selection that is a whole multiple of the clip, the clip is
    // repeated; otherwise it is pasted once.
    bool SetClipboardDataEx(const Data* data, bool sameWorkbook, int32_t col, int32_t row, int32_t selCols,
        int32_t selRows, WorksheetError* errors);
    bool ReadClipboardDataFromStream(
        BaseBinaryInputStream* stream, bool sameWorkbook, int32_t col, int32_t row, WorksheetError* errors);

private:
    std::vector<uint32_t> m_readLineFields;
    Worksheet(Workbook* workbook, const String* name, uint32_t cellCapacity, uint32_t rowCount);

    void RaiseColumns(int32_t col);
    // Places a decoded clip (WorksheetClipboard.cpp) with its top-left at
    // the cell; false when the clip was cut short.
    bool PlaceSheetClip(const void* clip, int32_t col, int32_t row);

    Ref<String> m_psName;
    int32_t m_eVisibleState = 0;
    double m_defaultRowHeight = 15.0;
    double m_defaultColWidth = 65.0;
    WorksheetRowStore m_pRows__;
    std::vector<RefPtr<WorksheetColInfo>> m_pColInfo;
    int32_t m_uiFrozenRows = 0;
    int32_t m_uiFrozenCols = 0;
    int32_t m_uiFrozenRowStart = 0;
    int32_t m_uiFrozenColStart = 0;
    bool m_bIsDialog = false;
    // Engine RGBA; 0xFFFFFF00 (-256) means no colour.
    uint32_t m_tabColor = 0xFFFFFF00u;
    bool m_bShowGridlines = true;
    bool m_bShowRowColHeaders = true;
    SheetPageSetup m_pageSetup;
    RefPtr<ImageAttributes1> m_pBackgroundImage;
    bool m_bSelected = false;
    bool m_isRTL = false;
    Workbook* m_pWorkbook;
    int32_t m_uiRows = SpreadsheetLimits::kNoIndex;
    int32_t m_uiColumns = 0;
    // m_uiColumns is recounted on its next read.
    bool m_bColumnsStale = false;
    bool m_bCacheEnabled = true;
    uint32_t m_uiOwnCacheGeneration = 1;
    RefPtr<LowLevelWorksheet> m_pLowLevelWorksheet;
    // The shown cells kept while a ShownCellsScope lives, by place.
    int32_t m_shownCellsScopes = 0;
    std::unordered_map<int64_t, RefPtr<Cell>> m_shownCells;

    // ---- sheetshape
    std::unique_ptr<std::vector<CellHolder>> m_pMergedCells;
    std::vector<RefPtr<SpreadsheetTable>> m_pTables;
    RefPtr<SpreadsheetTableStyleManager> m_pTableStyleManager;
    std::vector<std::pair<int32_t, int32_t>> m_structureCellMirrors;

    // ---- fmt2
    RefPtr<CellDisplayFormatFactory> m_pDisplayFormatFactory;

    // ---- cf
    RefPtr<CFRuleManager> m_pCFRuleManager;

    // ---- sheetfmt: the sheet's own default format (file or new list
    // index; whole-sheet formatting) and the protection fields
    uint32_t m_sheetDefaultFormatIndex = 0xFFFFFFFF;
    uint32_t m_sheetDefaultNewFormatIndex = 0xFFFFFFFF;
    bool m_bIsProtected = false;
    uint32_t m_ProtectedFlag = 0;

    // ---- sheetsort: the drawings, each a Drawing (held as Object so this
    // header needs no Drawing definition)
    std::vector<Ref<Object>> m_pDrawings;
    uint32_t m_uiFloatingObjectsRevision = 0;

    // ---- sheetsvc
    Ref<WorksheetSelection> m_pWorksheetSelection = WorksheetSelection::Create();
    int32_t m_ActiveCol = 0;
    int32_t m_ActiveRow = 0;
};

} // namespace kelmo
