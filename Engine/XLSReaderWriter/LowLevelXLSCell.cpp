/*
 * Turns the value record behind one model cell into that cell's content. The cell's column and row
 * are the only link to the record, which is fetched from the sheet's cell table at each use. Setup
 * puts a constant straight into the model cell and sends a formula through its text or its decoded
 * tokens; when neither gives a formula, the result stored in the file is used. Text queries build
 * a scratch cell instead, so they leave the model cell as it was.
 */
#include "Engine/XLSReaderWriter/LowLevelXLSCell.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSInfo.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

namespace kelmo {

namespace {

// The cast is unchecked: a non-null worksheet must be an XLS one. A null worksheet, or one without
// its XLS sheet, gives null.
XLSDocument* DocumentOf(const LowLevelWorksheet* worksheet)
{
    auto* sheet = static_cast<const LowLevelXLSWorksheet*>(worksheet);
    return sheet && sheet->GetXLSWorksheet() ? sheet->GetXLSWorksheet()->GetDocument() : nullptr;
}

CellNumberFormat* NumberFormatOf(const Cell& cell)
{
    CellFormat* format = cell.GetFormat();
    return format ? format->GetNumberFormat() : nullptr;
}

} // namespace

RefPtr<CellTextRuns> LowLevelXLSCell::GetTextRuns() const
{
    const XLSCell* record = GetXLSCell();
    // Formatting runs belong to shared strings, so a text cell held in another kind of record has
    // none here.
    if (!record || record->GetCellType() != XLSCell::Text || record->GetRecordNumber() != LabelSst::kRecordNumber)
        return nullptr;
    auto* label = DynamicCast<LabelSst>(record->GetCellValue());
    auto* sheet = static_cast<LowLevelXLSWorksheet*>(m_pLowLevelWorksheet);
    return label && sheet ? sheet->GetTextRunsOfSSTEntry(label->Getisst()) : nullptr;
}

FormulaInfo* LowLevelXLSCell::GetFormulaInfo() const
{
    auto* sheet = static_cast<LowLevelXLSWorksheet*>(m_pLowLevelWorksheet);
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (document && document->IsBiff5())
        return nullptr;
    return sheet ? sheet->GetCellFormulaInfo(m_col, m_row) : nullptr;
}

const XLSCell* LowLevelXLSCell::GetXLSCell() const
{
    auto* sheet = static_cast<const LowLevelXLSWorksheet*>(m_pLowLevelWorksheet);
    return sheet && sheet->GetXLSWorksheet() ? sheet->GetXLSWorksheet()->GetCell(m_col, m_row) : nullptr;
}

RefPtr<LowLevelCell> LowLevelXLSCell::Clone(Cell* cell) const
{
    // The copy names the same place in the same sheet, so both read one record. A null cell binds
    // the copy to this object's own model cell.
    return Create(m_pLowLevelWorksheet, cell ? cell : m_pCell, m_col, m_row);
}

bool LowLevelXLSCell::IsFormula() const
{
    const XLSCell* record = GetXLSCell();
    return record && record->GetCellType() == XLSCell::FormulaValue;
}

RefPtr<String> LowLevelXLSCell::GetTextValue() const
{
    // This is null for a constant as well as for a formula whose result cannot be put into a cell,
    // so both go on to the scratch cell below.
    RefPtr<Cell> value = CreateStoredResultCell();
    if (!value) {
        const XLSCell* record = GetXLSCell();
        XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
        if (!record || !document || !m_pCell)
            return nullptr;
        Ref<Cell> constant = Cell::Create(m_pCell->GetWorksheet());
        if (!XLSReaderWriter::PutXLSCellValueIntoCell(*constant, *record, *document))
            return nullptr;
        value = std::move(constant);
    }
    return value->GetValueString();
}

void LowLevelXLSCell::SetupCellFromLowLevelCell()
{
    const XLSCell* record = GetXLSCell();
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (!record || !document || !m_pCell)
        return;
    // Formulas must branch off here: the call below would store a formula's last result as a
    // constant and lose the formula.
    if (record->GetCellType() == XLSCell::FormulaValue)
        return SetupCellFromLowLevelFormula();
    XLSReaderWriter::PutXLSCellValueIntoCell(*m_pCell, *record, *document);
}

void LowLevelXLSCell::SetupCellFromLowLevelFormula()
{
    const XLSCell* record = GetXLSCell();
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (!record || !document || !m_pCell)
        return;
    // A BIFF5 formula's tokens have older forms the decoders do not read:
    // the cell shows the result the file stores.
    FormulaInfo* info = document->IsBiff5() ? nullptr : GetFormulaInfo();
    Worksheet* sheet = m_pCell->GetWorksheet();
    if (info && sheet && TakeFormula(*info, *sheet)) {
        // The model cell now owns the formula, so the sheet's cached info can go. This may free
        // the object info points to; it must not be used after this call.
        static_cast<LowLevelXLSWorksheet*>(m_pLowLevelWorksheet)->ForgetTakenFormula(m_col, m_row);
        return;
    }
    // A formula without a text form the model's grammar reads, and a data
    // table (the model computes none), keep the result the file stores.
    XLSReaderWriter::PutXLSCellValueIntoCell(*m_pCell, *record, *document);
}

bool LowLevelXLSCell::TakeFormula(FormulaInfo& info, Worksheet& sheet)
{
    if (info.Gettype() == 2)
        return false;
    // The forced token road serves types 0 and 3 only; an array formula (type 1) still goes
    // through its master or its text below.
    if (XLSReaderWriter::IsDirectFormulaRoadForced() && (info.Gettype() == 0 || info.Gettype() == 3))
        return TakeDecodedFormula(sheet);
    // A cell an array formula covers takes the master's formula unmoved.
    if (info.Gettype() == 1 && !info.GetisMasterFormula()) {
        Cell* master = sheet.GetCell(info.GetmasterCol(), info.GetmasterRow());
        // The master must already hold a formula. A cell that is its own master is refused, as it
        // would be copied onto itself.
        if (!master || master == m_pCell || !master->GetCellContent_() || !master->IsFormula())
            return false;
        Ref<Cell> copy = Cell::Create(&sheet, *master, false);
        m_pCell->SetValueFromCell(copy.get());
        // State 1 marks the cell as part of an array formula; SetFormulaCell in the worksheet
        // refuses to store such a cell as an ordinary formula.
        m_pCell->SetFormulaState_(1);
        return true;
    }
    String* text = info.GetformulaText();
    if (!text || text->IsEmpty())
        return false;
    // The info's text has no leading equals sign, but the grammar needs one to see a formula:
    // SUM(A1:A3) is parsed as =SUM(A1:A3).
    std::u16string formula = u"=";
    formula.append(text->View());
    Ref<String> source = String::Create(std::move(formula));
    Ref<Cell> parsed = BNFHelper::CellFromText(&sheet, source.get(), NumberFormatOf(*m_pCell), false);
    // Text the grammar does not read comes back as something other than a formula. Returning false
    // leaves the model cell untouched, and the caller puts in the stored result.
    if (!parsed->IsFormula())
        return false;
    m_pCell->SetValueFromCell(parsed.get());
    if (info.Gettype() == 1)
        m_pCell->SetFormulaState_(1);
    return true;
}

bool LowLevelXLSCell::TakeDecodedFormula(Worksheet& sheet)
{
    const XLSCell* record = GetXLSCell();
    auto* lowLevel = static_cast<LowLevelXLSWorksheet*>(m_pLowLevelWorksheet);
    Workbook* workbook = sheet.GetWorkbook();
    auto* modifier = workbook ? dynamic_cast<XLSSpreadsheetModifier*>(workbook->GetSpreadsheetModifier()) : nullptr;
    // Decoding needs the record, the XLS sheet and the workbook's XLS modifier, which supplies the
    // names that tokens refer to.
    if (!record || !lowLevel || !lowLevel->GetXLSWorksheet() || !modifier)
        return false;
    Ref<XLSInfo> info = XLSInfo::Create(workbook, modifier->GetFormulaNames(), modifier);
    info->SetCurrentWorksheet(&sheet);
    info->SetDocument(lowLevel->GetXLSWorksheet()->GetDocument());
    RefPtr<CellContentBase> tree
        = XLSReaderWriter::ExpressionFromXLSCell(*info, sheet, *lowLevel->GetXLSWorksheet(), *record);
    if (!tree)
        return false;
    // The tree is set on a scratch cell first and then taken over as a value, the same last step
    // as on the text road.
    Ref<Cell> decoded = Cell::Create(&sheet);
    decoded->SetContent(tree.get(), true);
    m_pCell->SetValueFromCell(decoded.get());
    return true;
}

RefPtr<Cell> LowLevelXLSCell::CreateStoredResultCell() const
{
    const XLSCell* record = GetXLSCell();
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (!record || !document || !m_pCell || record->GetCellType() != XLSCell::FormulaValue)
        return nullptr;
    Worksheet* sheet = m_pCell->GetWorksheet();
    Ref<Cell> result = Cell::Create(sheet);
    // The context gives the scratch cell the sheet and position of the real one, though it is not
    // placed in the sheet.
    result->SetContext(CellContext::Create(sheet, m_pCell->GetCol(), m_pCell->GetRow()));
    // Formats as its cell does (a cell holds one of the two indexes).
    result->CopyFormatFromCell(m_pCell, false);
    if (!XLSReaderWriter::PutXLSCellValueIntoCell(*result, *record, *document))
        return nullptr;
    return result;
}

uint32_t LowLevelXLSCell::GetFormulaUpdateCount() const
{
    auto* sheet = static_cast<const LowLevelXLSWorksheet*>(m_pLowLevelWorksheet);
    auto* modifier = sheet ? static_cast<XLSSpreadsheetModifier*>(sheet->m_pSpreadsheetModifier) : nullptr;
    // No structural edit yet: 0 for every cell, without looking up its record.
    const uint32_t edits = modifier ? modifier->GetStructureEditCount() : 0;
    // The edit count is tested first, so the record lookup in IsFormula is skipped in an unedited
    // workbook. After three edits a formula cell gives 3 and a constant 0.
    return edits && IsFormula() ? edits : 0;
}

} // namespace kelmo
