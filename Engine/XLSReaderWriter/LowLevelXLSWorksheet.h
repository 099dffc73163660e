#pragma once

// The back-end of one worksheet read from XLS records: it holds the sheet's
// substream and writes every model edit into its records as it happens.

#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSWorksheet.h"

#include <unordered_map>

namespace kelmo {

class XLSSpreadsheetModifier;

class LowLevelXLSWorksheet final : public LowLevelWorksheet {
public:
    // The XF every new cell, row and column takes: the format's default cell XF.
    static constexpr uint16_t kDefaultCellXF = 15;

    static Ref<LowLevelXLSWorksheet> Create(XLSSpreadsheetModifier* modifier, Worksheet* worksheet, XLSWorksheet* sheet)
    {
        return adoptRef(new LowLevelXLSWorksheet(modifier, worksheet, sheet));
    }

    XLSWorksheet* GetXLSWorksheet() const { return m_pXLSWorksheet.get(); }

    bool LeavesCellsInFile() const override;
    StreamedCells StreamStoredCells(StoredCellSink& sink) override;

    void SetName(const String* name) override;
    void SetSelected(bool selected) override;
    void SetShowGridlines(bool show) override;
    void SetShowRowColHeaders(bool show) override;
    // Sizes in points; ColInfo takes 1/256 of the normal font's digit
    // width (at most 255 characters), Row twips (at most 409 points).
    void SetColWidth(int32_t col, int32_t count, double size, int32_t bestFit) override;
    void SetRowHeight(int32_t row, int32_t count, double size, int32_t customHeight) override;
    void SetHideCol(int32_t col, int32_t count, bool hidden) override;
    void SetHideRow(int32_t row, int32_t count, bool hidden) override;
    void SetCellValue(int32_t col, int32_t row, Cell* cell) override;
    // The formula of a Formula record as the model takes it, read from its
    // tokens on first ask and kept while the record stays (borrowed); none
    // for another record or a formula without a text form.
    FormulaInfo* GetCellFormulaInfo(int32_t col, int32_t row) override;
    // A member keeps its own record: the shared formula it points at stays
    // in the sheet when its master's record goes (XLSWorksheet).
    void SetCellFormulaInfo(int32_t, int32_t, FormulaInfo*) override { }

    // ---- Cell formats: XF indexes the workbook's AddStyle answered ----
    // An index past the XF records is never written (it would name no XF).
    void ClearCellFormat(int32_t col, int32_t row) override;
    void SetCellStyleId(int32_t col, int32_t row, uint32_t style) override;
    void SetColStyleId(int32_t col, uint32_t style) override;
    void SetRowStyleId(int32_t row, uint32_t style) override;
    // ---- Structural edits: the records follow the model's change, every
    // reference of the workbook moves, and each model cell bound to a
    // record takes its new place and reads its formula again.
    void InsertRows(int32_t row, int32_t count) override;
    void InsertCols(int32_t col, int32_t count) override;
    void DeleteRows(int32_t row, int32_t count) override;
    void DeleteCols(int32_t col, int32_t count) override;
    void MovedCells(
        int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows) override;
    void EmptiedCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    void RearrangeRows(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    void RearrangeCols(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    int32_t CanEditCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    int32_t CanDeleteCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override;
    int32_t CanInsertCols(int32_t col, int32_t count) override;
    int32_t CanInsertRows(int32_t row, int32_t count) override;
    // ---- View state: merged ranges, frozen panes, the selection and the
    // tab colour, in the sheet's view records.
    void MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows) override;
    void UnMergeCell(int32_t col, int32_t row) override;
    void FreezePane(int32_t cols, int32_t rows, int32_t colStart, int32_t rowStart) override;
    void UnfreezePane() override;
    void SetSelectedCells(WorksheetSelection* selection) override;
    void SetActiveCell(int32_t col, int32_t row) override;
    void SetColor(uint32_t rgba) override;
    // The rows of the sheet's filter database, where a column of its filter
    // has criteria (an AutoFilter record).
    bool GetFilteringRows(int32_t* first, int32_t* last) override;
    // The formulas read from tokens are read again after a move.
    void ForgetFormulas() { m_formulas.clear(); }
    // A formula its cell has taken (not an array formula) is read again
    // from the record if asked once more: kept, the texts of a sheet's
    // formulas stay beside their trees for as long as the sheet is open.
    void ForgetTakenFormula(int32_t col, int32_t row);
    // How many formulas' reading the sheet holds.
    size_t GetKeptFormulaCount() const { return m_formulas.size(); }
    // Each model cell bound to a record of this sheet takes the record at
    // the cell's own place, after the model moved its cells.
    void RebindModelCells();

    // The XF a new cell at the place takes: the row's when its record says
    // so (fGhostDirty), else the column's, else the default cell XF.
    // The cell XF shows what the model's Normal style shows.
    bool LooksLikeNormal(uint32_t xf) const;
    uint16_t NewCellXF(uint16_t col, uint16_t row) const;
    // The document index of this sheet's substream; -1 when it left.
    int32_t GetDocumentIndex() const;
    // The runs of shared string isst (XLSReaderWriter::
    // CreateTextRunsOfSSTEntry), made once per entry the sheet shows: the
    // table's entries never change, new texts are appended.
    RefPtr<CellTextRuns> GetTextRunsOfSSTEntry(uint32_t isst);

    // ---- Formulas written as tokens ----
    // The model cell's current result into its Formula record (and a
    // String record for text); false when the cell has no Formula record.
    static bool WriteFormulaResult(XLSCell& record, Cell& cell);

private:
    LowLevelXLSWorksheet(XLSSpreadsheetModifier* modifier, Worksheet* worksheet, XLSWorksheet* sheet);
    // A formula typed into the cell, stored as tokens; false (and the
    // modifier told why, nothing changed in the records) when it has no
    // token form.
    bool SetFormulaCell(uint16_t col, uint16_t row, uint16_t ixfe, Cell& cell);
    XLSSpreadsheetModifier* Modifier() const;
    class Window2* GetWindow2() const;
    // The first of the sheet's own records (not an embedded substream's)
    // with one of the numbers; null when there is none.
    XLSDocumentRecord* FindSheetLevelRecord(std::initializer_list<uint16_t> numbers) const;
    ColInfo& ColInfoFor(uint16_t col);
    Row& RowRecordFor(uint16_t row);
    bool IsKnownXF(uint32_t style) const;
    // The cell XF that stands for the model's format index; -1 for none.
    int32_t CellXFFor(uint32_t style) const;

    // A move empties its source cells before it sets the target cells: the
    // records emptied wait here to be placed at their target.
    void KeepMovedRecord(uint16_t col, uint16_t row);
    // The cells a sort moved, noted as edited (rows: order lists rows).
    void NoteRearrangedCells(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool rows);
    bool PlaceMovedRecord(uint16_t col, uint16_t row, Cell& cell);

    RefPtr<XLSWorksheet> m_pXLSWorksheet;
    // By row << 16 | column; a null entry is a formula read without text.
    std::unordered_map<uint32_t, RefPtr<FormulaInfo>> m_formulas;
    // By source row << 16 | column, until the move's end.
    std::unordered_map<uint32_t, XLSCell> m_movedFormulas;
    // By entry; null for an entry without runs.
    std::unordered_map<uint32_t, RefPtr<CellTextRuns>> m_textRuns;
    // The cell XF that looks like the Normal style, when the default cell
    // XF does not: not looked for yet, or -1 for none.
    static constexpr int32_t kNotLookedFor = -2;
    mutable int32_t m_normalCellXF = kNotLookedFor;
};

} // namespace kelmo
