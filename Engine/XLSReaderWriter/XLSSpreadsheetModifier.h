#pragma once

// The workbook-level back-end of a workbook read from XLS records: it keeps
// the document for the workbook's life and carries sheet edits into the
// globals. Worksheet indexes are the model's; the document's sheet list
// also holds chart, macro and dialog sheets, and is mapped here.

#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"

#include <string>
#include <vector>

namespace kelmo {

class LowLevelXLSWorksheet;
class Worksheet;
class XLSWorksheet;

class XLSSpreadsheetModifier final : public SpreadsheetModifier {
public:
    static Ref<XLSSpreadsheetModifier> Create(Workbook* workbook, XLSDocument* document)
    {
        return adoptRef(new XLSSpreadsheetModifier(workbook, document));
    }

    XLSDocument* GetXLSDocument() const { return m_pXLSDocument.get(); }

    bool Use1904DateSystem() override;
    RefPtr<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* worksheet) override;
    bool DeleteWorksheet(uint32_t index) override;
    bool MoveWorksheet(uint32_t from, uint32_t to) override;
    bool SetActiveWorksheetIndex(uint32_t index) override;

    // Whether the document's sheet becomes a model worksheet: a worksheet
    // or dialog substream (chart and macro sheets stay records only).
    static bool IsModelWorksheet(const XLSDocument& document, uint32_t sheetIndex);
    // The document's index of the model's worksheet index, from the sheet's
    // own substream (the model's index alone would count the sheets the
    // model leaves out); -1 when none.
    int32_t DocumentIndexOf(uint32_t worksheetIndex) const;
    // The model's worksheet index of the document's sheet; -1 when the
    // model has none for it.
    int32_t WorksheetIndexOf(uint32_t documentIndex) const;
    // The back-ends in model order (borrowed: each worksheet owns its own);
    // the read adds each sheet's, the sheet edits keep the order.
    void AddLowLevelWorksheet(LowLevelXLSWorksheet* sheet) { m_sheets.push_back(sheet); }
    // An edit set a formula the records cannot hold (RefuseEdit): the save
    // fails rather than write the file without it.
    bool HasUnwrittenFormula() const { return m_bUnwrittenFormula; }
    // ---- Structural edits
    // A structural edit changed the records: every sheet's formulas read
    // from tokens are read again, and the formula cells' update count
    // grows so that the model takes their moved formulas.
    void NoteStructureEdit();
    uint32_t GetStructureEditCount() const { return m_uiStructureEdits; }
    // What the formula tokens of every sheet name outside their cell, read
    // from the globals on first use.
    const XLSFormulaNames& GetFormulaNames();
    // The RC4 salt of the stream as read or last saved, null when plain;
    // and the password it was opened or last saved with (shared, never
    // copied: a secret string is wiped when its last holder lets go).
    MutableData* GetEncryptionSalt() const { return m_pEncryptionSalt.get(); }
    String* GetPasswordInUse() const { return m_pPasswordInUse.get(); }
    void SetEncryption(RefPtr<MutableData> salt, RefPtr<String> password)
    {
        m_pEncryptionSalt = std::move(salt);
        m_pPasswordInUse = std::move(password);
    }

    // ---- New cell formats ----
    // The XF for a format the model made (XLSDocument::InsertXFStyle). Past
    // the XF limit the format's base XF is answered and the save refuses.
    uint32_t AddStyle(CellFormat* format) override;
    bool HasFormatsOverLimit() const { return m_bFormatsOverLimit; }

    // ---- Formulas written as tokens, and their results ----
    // An edit could not be stored (a formula without a token form): the
    // edit run reports it and the save refuses to write without it.
    void RefuseEdit(std::string reason);
    RefPtr<String> TakeEditRefusal() override;
    // The sheet names and XTIs the tokens render with are read again.
    void FormulaNamesChanged() { m_pFormulaNames = nullptr; }
    // Cells edited since the last save: their formulas, and those reading
    // them, get fresh results when the workbook is saved.
    struct EditedCell {
        Worksheet* worksheet;
        int32_t col;
        int32_t row;
    };
    void NoteEditedCell(Worksheet* worksheet, int32_t col, int32_t row)
    {
        m_editedCells.push_back({ worksheet, col, row });
    }
    const std::vector<EditedCell>& GetEditedCells() const { return m_editedCells; }
    void ClearEditedCells() { m_editedCells.clear(); }

private:
    bool m_bFormatsOverLimit = false;
    std::string m_editRefusal;
    std::vector<EditedCell> m_editedCells;

    XLSSpreadsheetModifier(Workbook* workbook, XLSDocument* document)
        : SpreadsheetModifier(workbook),
          m_pXLSDocument(document)
    {
    }

    RefPtr<XLSDocument> m_pXLSDocument;
    std::vector<LowLevelXLSWorksheet*> m_sheets;
    RefPtr<XLSFormulaNames> m_pFormulaNames;
    bool m_bUnwrittenFormula = false;
    uint32_t m_uiStructureEdits = 0;
    RefPtr<MutableData> m_pEncryptionSalt;
    RefPtr<String> m_pPasswordInUse;
};

} // namespace kelmo
