#pragma once

// The back-end of one worksheet read from XLS records: it holds the sheet's
// substream and writes every model edit into its records as it happens.

#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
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

    // The XF a new cell at the place takes: the row's when its record says
    // so (fGhostDirty), else the column's, else the default cell XF.
    uint16_t NewCellXF(uint16_t col, uint16_t row) const;
    // The document index of this sheet's substream; -1 when it left.
    int32_t GetDocumentIndex() const;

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
    ColInfo& ColInfoFor(uint16_t col);
    Row& RowRecordFor(uint16_t row);
    bool IsKnownXF(uint32_t style) const;
    // The cell XF that stands for the model's format index; -1 for none.
    int32_t CellXFFor(uint32_t style) const;

    RefPtr<XLSWorksheet> m_pXLSWorksheet;
    // By row << 16 | column; a null entry is a formula read without text.
    std::unordered_map<uint32_t, RefPtr<FormulaInfo>> m_formulas;
};

} // namespace kelmo
