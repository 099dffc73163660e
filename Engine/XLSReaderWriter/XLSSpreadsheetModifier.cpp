/*
 * Keeps the model's worksheet numbering and the document's sheet numbering in step while sheets
 * are added, deleted, moved or shown. The list of back-ends is in model order, and each back-end
 * tells its own document index, so both mappings are worked out on demand. Sheet edits change the
 * document first and the list after it, so a refused edit leaves the list as it was. Formats and
 * formulas that cannot be stored are noted in flags for the save to consult.
 */
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"

#include <algorithm>

namespace kelmo {

// A macro sheet passes the first cast as well, so the second one is needed to leave it out.
bool XLSSpreadsheetModifier::IsModelWorksheet(const XLSDocument& document, uint32_t sheetIndex)
{
    auto* sheet = DynamicCast<XLSWorksheet>(document.GetSheet(sheetIndex));
    return sheet && !DynamicCast<XLSMacroSheet>(sheet);
}

// With a document of worksheet, chart sheet, worksheet, model index 1 gives document index 2, and
// model index 2 is past the end and gives -1.
int32_t XLSSpreadsheetModifier::DocumentIndexOf(uint32_t worksheetIndex) const
{
    return worksheetIndex < m_sheets.size() ? m_sheets[worksheetIndex]->GetDocumentIndex() : -1;
}

int32_t XLSSpreadsheetModifier::WorksheetIndexOf(uint32_t documentIndex) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i]->GetDocumentIndex() == int32_t(documentIndex))
            return int32_t(i);
    }
    return -1;
}

// Needs a document. The reference is good until FormulaNamesChanged drops the object; the next
// call then builds a new one.
const XLSFormulaNames& XLSSpreadsheetModifier::GetFormulaNames()
{
    if (!m_pFormulaNames)
        m_pFormulaNames = XLSFormulaNames::Create(*m_pXLSDocument);
    return *m_pFormulaNames;
}

bool XLSSpreadsheetModifier::Use1904DateSystem()
{
    XLSGlobalSubstream* globals = m_pXLSDocument ? m_pXLSDocument->GetGlobalSubstream() : nullptr;
    XLSDocumentRecord* record = globals ? globals->GetRecord(0x0022) : nullptr;
    // A body shorter than its flag says 1900.
    return record && record->GetRawData().size() >= 2 && (record->GetRawData()[0] & 1);
}

RefPtr<LowLevelWorksheet> XLSSpreadsheetModifier::CreateEmptyWorksheet(Worksheet* worksheet)
{
    if (!m_pXLSDocument || !worksheet)
        return nullptr;
    // The model appends: the substream goes after the model's last sheet
    // (a chart sheet behind it stays behind it).
    uint32_t at = m_pXLSDocument->GetNumSheets();
    if (!m_sheets.empty()) {
        const int32_t last = m_sheets.back()->GetDocumentIndex();
        // With two worksheets at 0 and 1 and a chart sheet at 2, the new sheet goes in at 2.
        // Without a model sheet it goes at the document's end.
        if (last >= 0)
            at = uint32_t(last) + 1;
    }
    Ref<String> name = worksheet->GetName();
    XLSWorksheet* sheet = m_pXLSDocument->NewWorksheet(name.get(), at);
    if (!sheet)
        return nullptr;
    Ref<LowLevelXLSWorksheet> lowLevel = LowLevelXLSWorksheet::Create(this, worksheet, sheet);
    m_sheets.push_back(lowLevel.get());
    return lowLevel;
}

bool XLSSpreadsheetModifier::DeleteWorksheet(uint32_t index)
{
    const int32_t at = DocumentIndexOf(index);
    if (at < 0 || !m_pXLSDocument->DeleteSheet(uint32_t(at)))
        return false;
    // Erased by the model's index, not by the document index used for the deletion above.
    m_sheets.erase(m_sheets.begin() + index);
    return true;
}

bool XLSSpreadsheetModifier::MoveWorksheet(uint32_t from, uint32_t to)
{
    if (from >= m_sheets.size())
        return false;
    // The model puts the sheet at position min(to, last); the document
    // takes it to the place of the sheet that stood there.
    const uint32_t landed = std::min<uint32_t>(to, uint32_t(m_sheets.size()) - 1);
    if (landed == from)
        return true;
    // Both document indexes are read before the move, which shifts them.
    const int32_t source = DocumentIndexOf(from);
    const int32_t target = DocumentIndexOf(landed);
    if (source < 0 || target < 0 || !m_pXLSDocument->MoveSheet(uint32_t(source), uint32_t(target)))
        return false;
    LowLevelXLSWorksheet* moved = m_sheets[from];
    m_sheets.erase(m_sheets.begin() + from);
    // The position counts in the list already shortened by the erase: moving A in A B C D to 2
    // leaves B C D, then gives B C A D, with A at 2.
    m_sheets.insert(m_sheets.begin() + landed, moved);
    return true;
}

bool XLSSpreadsheetModifier::SetActiveWorksheetIndex(uint32_t index)
{
    const int32_t at = DocumentIndexOf(index);
    return at >= 0 && m_pXLSDocument->DisplaySheet(uint32_t(at));
}

// ---- New cell formats

uint32_t XLSSpreadsheetModifier::AddStyle(CellFormat* format)
{
    if (!m_pXLSDocument || !format)
        return LowLevelXLSWorksheet::kDefaultCellXF;
    const uint32_t index = m_pXLSDocument->InsertXFStyle(*format);
    // 0xFFFF is the answer for a format that was not inserted. Of those failures, just the XF
    // limit sets the flag; any other falls back without it.
    if (index != 0xFFFF)
        return index;
    if (m_pXLSDocument->IsXFLimitReached())
        m_bFormatsOverLimit = true;
    // The format's own XF, else the default cell XF: never an index that
    // names no XF.
    const uint32_t original = format->GetOriginalFormatIndex_() & 0xFFFF;
    XLSGlobalSubstream* globals = m_pXLSDocument->GetGlobalSubstream();
    if (globals && original < globals->GetNumXFRecords())
        return original;
    return globals && LowLevelXLSWorksheet::kDefaultCellXF < globals->GetNumXFRecords()
        ? LowLevelXLSWorksheet::kDefaultCellXF
        : 0;
}

// ---- Formulas written as tokens, and their results ----

void XLSSpreadsheetModifier::RefuseEdit(std::string reason)
{
    m_bUnwrittenFormula = true;
    // The first reason is kept until it is taken; later ones are dropped, but the flag is set
    // either way.
    if (m_editRefusal.empty())
        m_editRefusal = std::move(reason);
}

// Hands the reason out once: a second call gives null until another edit is refused. The
// unwritten-formula flag stays set, so taking the text does not let the save go ahead.
RefPtr<String> XLSSpreadsheetModifier::TakeEditRefusal()
{
    if (m_editRefusal.empty())
        return nullptr;
    Ref<String> reason = String::CreateFromUTF8Lossy(m_editRefusal);
    m_editRefusal.clear();
    return reason;
}

// ---- Structural edits

void XLSSpreadsheetModifier::NoteStructureEdit()
{
    // The count grows and the cached formulas go together: the count tells the cells to update,
    // and the emptied caches make them read the moved tokens.
    ++m_uiStructureEdits;
    for (LowLevelXLSWorksheet* sheet : m_sheets)
        sheet->ForgetFormulas();
}

} // namespace kelmo
