/*
 * Resolves one worksheet, column and row to a cell and answers type, number, text, logical and
 * error queries from that cell's evaluated value. The queries meet in GetReferencedValue, which
 * checks validity before it touches the worksheet and hands the caller's CellStack on so that
 * cycles are caught. InvalidateReferenceToWorksheet cuts this path by dropping the worksheet
 * pointer.
 */
#include "Engine/Spreadsheet/CellReference.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellFormat.h"
#include "Engine/Spreadsheet/CellNumberFormat.h"
#include "Engine/Spreadsheet/CellValueContents.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

namespace kelmo {

CellReference::CellReference(Object* parent, Worksheet* worksheet, bool worksheetSpecified, int32_t col, int32_t row,
    bool colFixed, bool rowFixed, bool relative)
    : CellContentBase(parent),
      m_pWorksheet(worksheet),
      m_col(col),
      m_row(row),
      m_bWorksheetSpecified(worksheetSpecified),
      m_bColFixed(colFixed),
      m_bRowFixed(rowFixed),
      m_bRelative(relative)
{
}

// The valid flag is copied with the worksheet pointer, so a copy of an invalidated reference stays
// invalid.
CellReference::CellReference(Object* parent, const CellReference* source)
    : CellContentBase(parent, source),
      m_pWorksheet(source->m_pWorksheet),
      m_col(source->m_col),
      m_row(source->m_row),
      m_bWorksheetSpecified(source->m_bWorksheetSpecified),
      m_bColFixed(source->m_bColFixed),
      m_bRowFixed(source->m_bRowFixed),
      m_bRelative(source->m_bRelative),
      m_bValid(source->m_bValid)
{
}

Cell* CellReference::GetReferenceCell(CellContext*, WorksheetError* errors) const
{
    if (!GetValid()) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    return m_pWorksheet->GetCell(m_col, m_row);
}

// Null has two meanings: an invalid reference, recorded in errors when given, or no cell or value
// at that place, which records nothing here. A caller that passes null errors must test GetValid
// itself to tell them apart, as DoGetCellType does.
CellContentBase* CellReference::GetReferencedValue(CellStack* stack, WorksheetError* errors) const
{
    if (!GetValid()) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    Cell* cell = m_pWorksheet->GetCell(m_col, m_row);
    if (!cell)
        return nullptr;
    // Without a caller's stack a local one still catches a cycle.
    CellStack local;
    return cell->GetEvaluatedValue(stack ? stack : &local);
}

int32_t CellReference::DoGetCellType(CellContext* context, CellStack* stack)
{
    // A broken reference is itself an error value: type 7 here goes with code 4, #REF!, in
    // DoGetErrorValue. A missing cell has type 0 instead.
    if (!GetValid())
        return 7;
    CellContentBase* value = GetReferencedValue(stack, nullptr);
    return value ? value->GetCellType(context, stack) : 0;
}

double CellReference::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = GetReferencedValue(stack, errors);
    // A missing cell counts as 0 here, as null in DoGetTextValue and as false in
    // DoGetLogicalValue.
    return value ? value->GetNumberValue(context, stack, errors) : 0;
}

RefPtr<String> CellReference::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = GetReferencedValue(stack, errors);
    return value ? value->GetTextValue(context, stack, errors) : nullptr;
}

bool CellReference::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = GetReferencedValue(stack, errors);
    return value && value->GetLogicalValue(context, stack, errors);
}

int32_t CellReference::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    if (!GetValid())
        return 4;
    CellContentBase* value = GetReferencedValue(stack, nullptr);
    return value ? value->GetErrorValue(context, stack) : 0;
}

RefPtr<CellContentBase> CellReference::EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack)
{
    return DoEvaluateToValue(context, stack, nullptr);
}

RefPtr<CellContentBase> CellReference::DoEvaluateToValue(CellContext*, CellStack* stack, WorksheetError*)
{
    // The failure travels as an error value instead of through the errors argument, which is why
    // null is passed on below. A missing cell gives null, not an error.
    if (!GetValid())
        return adoptRef(new CellErrorContent(nullptr, 4));
    return GetReferencedValue(stack, nullptr);
}

RefPtr<CellNumberFormat> CellReference::PreferredNumberFormatAt(Worksheet* worksheet, int32_t col, int32_t row)
{
    Cell* cell = worksheet ? worksheet->GetCell(col, row) : nullptr;
    CellFormat* format = cell ? cell->GetFormat() : nullptr;
    CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
    // General counts as no preference, so it gives the same null as a missing sheet, cell, format
    // or component.
    if (!number || number->GetDisplayType() == 0)
        return nullptr;
    return number;
}

// Returns false only when a sheet is specified but absent, and then leaves the text untouched.
// With no sheet specified it writes nothing and returns true.
bool CellReference::AppendSheetName(MutableString& text, Worksheet* worksheet, bool specified)
{
    if (!specified)
        return true;
    if (!worksheet)
        return false;
    text.Append(*SpreadsheetBaseHelper::EncodeSheetName(worksheet->GetName_()));
    text.AppendChar(u'!');
    return true;
}

RefPtr<CellNumberFormat> CellReference::GetPreferredNumberFormat(CellContext*) const
{
    return GetValid() ? PreferredNumberFormatAt(m_pWorksheet, m_col, m_row) : nullptr;
}

RefPtr<String> CellReference::DoGetEditString(bool) const
{
    Ref<MutableString> text = MutableString::Create();
    // A lost sheet replaces the whole string with the invalid reference text, not just the sheet
    // part.
    if (!AppendSheetName(*text, m_pWorksheet, m_bWorksheetSpecified))
        return WorksheetError::GetInvalidReferenceString();
    // Row comes before column here, the reverse of GetCell.
    text->Append(*SpreadsheetBaseHelper::GetReferenceStringEx(m_row, m_col, m_bRowFixed, m_bColFixed));
    return text;
}

void CellReference::DoGetDependantCells(std::vector<RefPtr<Cell>>& cells, CellContext*, CellStack*, WorksheetError*)
{
    // Adds the referenced cell alone, not the cells it depends on in turn, and does not check
    // whether the list already has it.
    if (Cell* cell = GetValid() ? m_pWorksheet->GetCell(m_col, m_row) : nullptr)
        cells.emplace_back(cell);
}

void CellReference::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    // The null test keeps a null argument from matching a reference whose worksheet is already
    // null. Pointer and flag change together because the lookups dereference the worksheet once
    // GetValid passes.
    if (worksheet && worksheet == m_pWorksheet) {
        m_pWorksheet = nullptr;
        m_bValid = false;
    }
}

} // namespace kelmo
