#pragma once

// The workbook-level back-end of a workbook read from (or made as) an XLSX
// package: it keeps the package for the workbook's life and carries sheet
// edits into the workbook part. Worksheet indexes are the model's; the
// package's "sheet" indexes also count chart sheets, and are mapped here.

#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/XLSX/XLSXDocument.h"

#include <compare>
#include <set>

namespace kelmo {

class XLSXSpreadsheetModifier final : public SpreadsheetModifier {
public:
    static Ref<XLSXSpreadsheetModifier> Create(Workbook* workbook)
    {
        return adoptRef(new XLSXSpreadsheetModifier(workbook));
    }

    // 7: the XLSX back-end.
    int32_t GetFormatType() const { return 7; }
    XLSXDocument* GetXLSXDocument() const { return m_pXLSXDocument_.get(); }
    void SetXLSXDocument(XLSXDocument* package) { m_pXLSXDocument_ = package; }

    bool Use1904DateSystem() override;
    RefPtr<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* worksheet) override;
    bool DeleteWorksheet(uint32_t index) override;
    bool MoveWorksheet(uint32_t from, uint32_t to) override;
    bool SetActiveWorksheetIndex(uint32_t index) override;
    uint32_t AddStyle(CellFormat* format) override;
    // The package's drawings: each sheet's back-end moves their objects.
    bool KeepsFloatingObjects() const override { return m_pXLSXDocument_ != nullptr; }

    // Cells whose value an edit set since the workbook was read; formulas
    // reading them get fresh stored results at the save.
    void NoteCellEdited(Worksheet* worksheet, int32_t col, int32_t row)
    {
        m_editedCells.insert({ worksheet, col, row });
    }
    struct EditedCell {
        Worksheet* worksheet;
        int32_t col;
        int32_t row;
        auto operator<=>(const EditedCell&) const = default;
    };
    const std::set<EditedCell>& GetEditedCells() const { return m_editedCells; }
    void ClearEditedCells() { m_editedCells.clear(); }

private:
    explicit XLSXSpreadsheetModifier(Workbook* workbook) : SpreadsheetModifier(workbook) { }

    int32_t SheetIndexOf(uint32_t worksheetIndex) const;

    RefPtr<XLSXDocument> m_pXLSXDocument_;
    int32_t m_b3Date1904 = -1;
    std::set<EditedCell> m_editedCells;
};

} // namespace kelmo
