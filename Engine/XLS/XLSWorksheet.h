#pragma once

// A worksheet substream with its cell table. Reading takes the Row, cell
// and ColInfo records of the sheet itself (never those of an embedded
// chart) out of the record list: cells into their rows (MulRk and
// MulBlank split per column), ColInfo split per column up to column 255 (a
// later record for a column replaces the earlier), Uncalced and DBCell
// dropped. Writing puts the ColInfo records after DefColWidth (before
// Dimensions when the sheet has none) and the cell table after Dimensions
// (a Dimensions record is made at its place when the sheet has none), in
// row blocks of 32 rows each closed by a DBCell, and patches the Index.

#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSSheet.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace kelmo {

class DefaultRowHeight;
class ShrFmla;

class XLSWorksheet : public XLSSheet {
public:
    static constexpr uint16_t kUncalced = 0x005E;
    static constexpr uint16_t kDBCell = 0x00D7;
    static constexpr uint16_t kSIIndex = 0x1065;
    static constexpr uint16_t kString = 0x0207;
    static constexpr uint16_t kWsBool = 0x0081;
    static constexpr uint16_t kMaxCol = 255;
    // The cell format a workbook's plain cells take.
    static constexpr uint16_t kDefaultXF = 15;

    static Ref<XLSWorksheet> Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    // The records of a new, empty worksheet (the 26-record template), its
    // default column width from the normal font's digit width in points.
    static Ref<XLSWorksheet> CreateNew(
        XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper, double normalFontWidth);

    // ---- Size units: twips, and ColInfo widths in 1/256 of a digit ----
    // 1300 (65 points) for a column without ColInfo.
    int16_t GetColWidth(uint16_t col, double normalFontWidth) const;
    // The Row record's height, else the DefaultRowHeight read, else 300.
    int16_t GetRowHeight(uint16_t row) const;
    // The sheet's DefaultRowHeight record object; none when it has none or
    // holds it as raw bytes.
    DefaultRowHeight* GetDefaultRowHeight() const;
    // A DefColWidth body of (widthInPoints - 5) / digit width characters
    // (8 without a measured digit).
    static std::vector<uint8_t> DefaultColWidthBody(double widthInPoints, double normalFontWidth);
    // A DefaultRowHeight body: fUnsynced unless 15 points, fDyZero at 0,
    // then the height in twips.
    static std::vector<uint8_t> DefaultRowHeightBody(double heightInPoints);

    const char* GetKindName() const override { return "worksheet"; }
    // The first WsBool of the sheet says it is a dialog sheet.
    bool IsDialogSheet() const;
    // Takes over other's records and cell table.
    void TakeContents(XLSWorksheet& other);

    bool ReadRecordFromStream(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream) override;
    bool PrepareForWritingToStream() override;
    bool WriteRecordToStream(XLSDocumentRecord& record, BaseBinaryOutputStream& stream) override;
    bool WriteOffsetsToStream(BaseBinaryOutputStream& stream) override;

    // ---- The cell table ----
    const std::vector<RefPtr<XLSRow>>& GetRows() const { return m_pRows; }
    const std::vector<Ref<XLSCol>>& GetColInfos() const { return m_pColInfos_; }
    XLSRow* GetRow(uint16_t row) const { return row < m_pRows.size() ? m_pRows[row].get() : nullptr; }
    XLSRow& GetOrCreateRow(uint16_t row);
    // A row read after cells of its row takes their place keeping them.
    void InsertRow(Ref<XLSRow> row);
    XLSCell* GetCell(uint16_t col, uint16_t row) const;
    void InsertCell(XLSCell&& cell);
    int32_t GetCellType(uint16_t col, uint16_t row) const;
    // A text cell through the workbook's shared strings. It keeps the format
    // of the cell it replaces, else takes that of the cell on its left.
    bool SetCellTextValue(uint16_t col, uint16_t row, std::u16string_view text);
    XLSCol* GetCol(uint16_t col) const;
    // Keeps the list sorted; a column already there takes the new record.
    void InsertCol(Ref<XLSCol> col);
    // The used range; false without rows.
    bool GetDimensions(uint32_t& firstRow, uint32_t& lastRow, uint16_t& firstCol, uint16_t& lastCol) const;
    // The ShrFmla whose range holds the cell, kept with the first cell of
    // the range read; none when there is none.
    ShrFmla* FindSharedFormulaForCell(uint16_t col, uint16_t row) const;
    // The ShrFmla a member pointing at (originCol, originRow) shows: the one
    // whose range starts there and holds the cell, wherever it is kept now
    // (ranges may overlap, and a record passes on when its cell goes),
    // else the first that holds the cell.
    ShrFmla* FindSharedFormulaFrom(uint16_t originCol, uint16_t originRow, uint16_t col, uint16_t row) const;
    // Before the cell's record is replaced or removed: a shared formula it
    // holds passes to the next formula cell of its range (its members
    // still point at it), or goes with the cell when none is left.
    void ReleaseSharedFormulas(uint16_t col, uint16_t row);
    // Gives back the room the read's appends left in the rows.
    void CompactCellTable();
    // The DBCell stream positions of the last write, one per block.
    const std::vector<uint32_t>& GetDBCellPositions() const { return m_dbCellPositions; }

    // ---- Structural edits (XLSWorksheetEdits.cpp) ----
    // Each changes the cell table and then moves every reference of the
    // workbook into the sheet. Rows and cells pushed off the sheet are
    // dropped in the same step; nothing moves past the sheet's end.
    bool InsertRows(uint16_t row, uint16_t count);
    bool DeleteRows(uint16_t row, uint32_t count);
    bool InsertColumns(uint16_t col, uint16_t count);
    bool DeleteColumns(uint16_t col, uint32_t count);
    // A block of cols x rows cells moved from (srcCol, srcRow) to (dstCol,
    // dstRow): the references into it follow (the cells are the model's
    // to set).
    void MovedCells(int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows);
    // Tells every record of the workbook that the block was emptied.
    void EmptiedCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast);
    // The cells of the block in a new order: order[k] is the source row
    // (column) of the block's k-th row (column). A formula moved keeps its
    // absolute parts; references elsewhere do not change.
    void RearrangeRows(
        const std::vector<int32_t>& order, uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast);
    void RearrangeCols(
        const std::vector<int32_t>& order, uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast);
    // The workbook's move of a block of this sheet: every substream's
    // records and every formula of each sheet's cell table.
    void MoveReferences(
        uint32_t colStart, uint32_t rowStart, uint32_t colEnd, uint32_t rowEnd, int32_t moveCols, int32_t moveRows);
    void MoveReferences_(XLSMoveCellReferences& move, int32_t sheetIndex) override;
    // The edit checks: 0 allowed, 1 an array formula in the way, 2 a data
    // table, 5 a formula whose tokens do not read reads this sheet (its
    // references could not follow).
    int32_t CanEditCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const;
    int32_t CanDeleteCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const;
    int32_t CanInsertCols(uint16_t col, uint16_t count) const;
    int32_t CanInsertRows(uint16_t row, uint16_t count) const;
    static constexpr int32_t kUnreadFormula = 5;
    // Every member of a shared formula takes the formula as its own
    // tokens, with positions where the shared tokens hold offsets, so that
    // each cell's references follow a move on their own.
    void UnshareFormulas();
    // The same for one member, whose shared formula stays for the others.
    void UnshareFormula(uint16_t col, uint16_t row);
    // The first formula cell of the sheet whose tokens do not read; false
    // when every one reads.
    bool FindUnreadFormula(uint16_t& col, uint16_t& row) const;

    // ---- View state (XLSWorksheetView.cpp): the sheet's own records only,
    // never those of a chart embedded in it ----
    // The split column and row (the first not frozen) and the first column
    // and row shown top left; false when the panes are not frozen.
    bool GetFreezePaneInfo(uint16_t* col, uint16_t* row, uint16_t* leftCol, uint16_t* topRow) const;
    void FreezePane(uint16_t col, uint16_t row, uint16_t leftCol, uint16_t topRow);
    // Drops the Pane record and the selections of every pane but the
    // top-left one.
    void UnfreezePane();
    // The frozen panes follow a move of whole rows or columns.
    void MoveFreezePaneCellReferences(const XLSMoveCellReferences& move);
    // Where a new Pane record goes: after Window2, before the first
    // Selection or the records that follow them.
    uint32_t GetPaneInsertIndex() const;
    // A merged range, in the last MergeCells record, or a new one when it
    // holds as many as one record may.
    void MergeCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast);
    // The merged ranges whose first cell it is go; a record left empty too.
    void UnmergeCell(uint16_t col, uint16_t row);
    uint32_t GetMergeCellsInsertIndex() const;
    // The selection of the top-left pane: ranges of (colFirst, rowFirst,
    // colLast, rowLast), and the active cell.
    struct SelectionRange {
        uint16_t colFirst, rowFirst, colLast, rowLast;
    };
    void SetSelectedCells(const std::vector<SelectionRange>& ranges);
    void SetActiveCell(uint16_t col, uint16_t row);
    // The tab colour (RGBA); 0xFFFFFF00 for none.
    void SetColor(uint32_t rgba);

    // ---- Cells left in the stream (XLSDocument::SetCellsLeftInStream)
    // Gets each cell as the read would have put it in the table (a formula
    // with the records that belong to it); false stops the walk.
    using CellUse = std::function<bool(XLSCell&)>;
    // Walks the sheet's records again in the bytes it was read from (the
    // Workbook stream) and hands each cell record to use in the stream's
    // order, a MulRk or MulBlank as one cell per column; nothing is kept.
    // False when use stopped the walk, the bytes are not the ones read, or
    // a record raised a read error.
    bool StreamCells(std::span<const uint8_t> workbookStream, const CellUse& use);

protected:
    using XLSSheet::XLSSheet;

private:
    // No cell goes into the table: left in the stream, or streamed.
    bool PassesCells() const;
    // A cell read: into the table, or (passing cells) to the walk's use,
    // a formula held until the records after it that belong to it are read.
    void TakeReadCell(XLSCell&& cell);
    void HandOverPendingFormula();
    // A record that is not a cell's: kept, except while streaming.
    bool KeepRecord(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream);
    bool ReadCell(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream);
    bool ReadColInfo(uint32_t length, uint32_t offset, MemoryInputStream& stream);
    bool ReadRow(uint32_t length, uint32_t offset, MemoryInputStream& stream);
    bool ReadMulCells(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream);
    bool WriteColInfoToStream(BaseBinaryOutputStream& stream);
    bool WriteCellTableToStream(BaseBinaryOutputStream& stream);
    XLSDocumentRecord* FindOwnRecord(uint16_t number) const;
    // The structural edits' own steps.
    void MoveRowNumbers(uint16_t row, int32_t delta);
    void MoveColumnNumbers(uint16_t col, int32_t delta);
    void DropCell(XLSCell& cell);
    void MoveCellFormulas(XLSMoveCellReferences& move);
    template <typename Objects> int32_t CheckFormulaRanges(Objects objects) const;
    // The index of the sheet's own first record of the number, -1 for none.
    int32_t OwnRecordIndex(uint16_t number) const;
    // The first index of the sheet's own records at which one of the numbers
    // (or, with afterWindow, a Selection after Window2) stands.
    uint32_t OwnInsertIndex(std::initializer_list<uint16_t> numbers, bool afterWindow) const;
    class Selection* GetSelection() const;
    class Selection* EnsureSelection();

    std::vector<RefPtr<XLSRow>> m_pRows;
    // The shared formulas read, each held by the cell it followed.
    std::vector<ShrFmla*> m_pSharedFormula;
    std::vector<Ref<XLSCol>> m_pColInfos_;
    // The formula cell just read, which the records after it belong to.
    int32_t m_lastFormulaRow = -1;
    uint16_t m_lastFormulaCol = 0;
    bool m_readingChartData = false;
    // While streaming (StreamCells): the walk's use, and the formula cell
    // read last, which the records after it may belong to.
    const CellUse* m_pCellUse = nullptr;
    std::optional<XLSCell> m_pendingFormula;
    bool m_bUseStopped = false;
    bool m_bWrittenCellTable = false;
    bool m_bWrittenColInfo = false;
    // Where the write puts the columns and the cells.
    XLSDocumentRecord* m_pDefColWidth = nullptr;
    XLSDocumentRecord* m_pDimensions = nullptr;
    XLSDocumentRecord* m_pIndex = nullptr;
    std::vector<uint32_t> m_dbCellPositions;
    bool m_bCellTableWritten = false;
};

// A worksheet whose WsBool says dialog sheet: the same records and cell
// table, written back the same way.
class XLSDialogSheet final : public XLSWorksheet {
public:
    static Ref<XLSDialogSheet> Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    const char* GetKindName() const override { return "dialog"; }

private:
    using XLSWorksheet::XLSWorksheet;
};

// A macro sheet: cells, rows and columns laid out as a worksheet's.
class XLSMacroSheet final : public XLSWorksheet {
public:
    static Ref<XLSMacroSheet> Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    const char* GetKindName() const override { return "macro"; }

private:
    using XLSWorksheet::XLSWorksheet;
};

} // namespace kelmo
