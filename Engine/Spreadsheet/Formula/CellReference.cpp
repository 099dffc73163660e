/*
 * Reads one cell on behalf of a formula: the value getters go through GetReferencedValue to
 * GetReferenceCell, which checks validity and has ResolveIndex turn the stored indexes into a
 * position. The answer then comes from the evaluated content of the cell found there, so a
 * reference has no value of its own. Its state is a borrowed sheet pointer, two indexes and a byte
 * of flags. Whoever changes the sheet, the indexes or the relative flag has to think of the base's
 * cache as well, as MakeAbsolute and InvalidateReferenceToWorksheet do.
 */
#include "Engine/Spreadsheet/Formula/CellReference.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

namespace kelmo {

CellReference::CellReference(Object* parent, Worksheet* worksheet, bool worksheetSpecified, int32_t col, int32_t row,
    bool colFixed, bool rowFixed, bool relative)
    : CellContentBase(parent),
      m_pWorksheet(worksheet),
      m_col(col),
      m_row(row)
{
    SetFlag(kWorksheetSpecified, worksheetSpecified);
    SetFlag(kColFixed, colFixed);
    SetFlag(kRowFixed, rowFixed);
    SetFlag(kRelative, relative);
    // Set even when the sheet is null: GetValid tests the pointer too, so such a reference still
    // counts as invalid until SetRefWorksheet gives it a sheet.
    SetFlag(kValid, true);
}

CellReference::CellReference(Object* parent, const CellReference* source)
    : CellContentBase(parent, source),
      m_pWorksheet(source->m_pWorksheet),
      m_col(source->m_col),
      m_row(source->m_row)
{
    // One byte carries all five flags, so a copy of an invalidated reference is invalid too.
    SetSubclassByte(source->GetSubclassByte());
}

int32_t CellReference::GetSheetRows(const Worksheet* worksheet)
{
    // Without a sheet or a workbook the larger limits apply.
    const Workbook* workbook = worksheet ? worksheet->GetWorkbook() : nullptr;
    return workbook && workbook->GetFormatType() == 6 ? 65536 : SpreadsheetLimits::kMaxSheetRows;
}

int32_t CellReference::GetSheetCols(const Worksheet* worksheet)
{
    const Workbook* workbook = worksheet ? worksheet->GetWorkbook() : nullptr;
    return workbook && workbook->GetFormatType() == 6 ? 256 : SpreadsheetLimits::kMaxSheetCols;
}

int32_t CellReference::ResolveIndex(int32_t stored, bool fixed, bool relative, CellContext* context, bool row)
{
    // The "$" test is made per part: in a relative reference with only the row fixed, the column
    // is still an offset while the row is a position.
    if (fixed || !relative || !context)
        return stored;
    Worksheet* worksheet = context->GetWorksheet();
    if (!worksheet || !worksheet->GetWorkbook())
        return stored;
    // The size comes from the sheet being evaluated, not from the sheet the reference points to.
    const int64_t size = row ? GetSheetRows(worksheet) : GetSheetCols(worksheet);
    // Added in 64 bits, since two large 32-bit values could overflow. With a stored row of 1048575
    // and a context row of 5 the sum is 1048580, which modulo 1048576 gives row 4, one row up.
    const int64_t sum = int64_t(stored) + (row ? context->GetAbsRow() : context->GetAbsCol());
    // Truncating remainder: a sum equal to the size wraps to 0; a negative
    // origin from a hostile context stays negative and finds no cell.
    return int32_t(sum % size);
}

void CellReference::MakeAbsolute(CellContext* context)
{
    if (!Flag(kRelative))
        return;
    // Both parts must be resolved while kRelative is still set; with the flag cleared first,
    // GetCol and GetRow would hand back the bare offsets. A null context also leaves the offsets
    // unchanged, and they then count as positions.
    m_col = GetCol(context);
    m_row = GetRow(context);
    SetFlag(kRelative, false);
    ClearCache();
}

Cell* CellReference::GetReferenceCell(CellContext* context, WorksheetError* errors) const
{
    // This test also guards the sheet pointer, which is dereferenced below.
    if (!GetValid()) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    return m_pWorksheet->GetCell(GetCol(context), GetRow(context));
}

CellContentBase* CellReference::GetReferencedValue(CellContext* context, CellStack* stack, WorksheetError* errors) const
{
    Cell* cell = GetReferenceCell(context, errors);
    if (!cell)
        return nullptr;
    // Without a caller's stack a local one still catches a cycle.
    CellStack local;
    return cell->GetEvaluatedValue(stack ? stack : &local);
}

CellContentBase* CellReference::GetCellContent(int32_t col, int32_t row, CellContext* context, WorksheetError* errors)
{
    if (col != 0 || row != 0) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    // Gives the content as stored, so a cell with a formula yields the formula and not its result;
    // GetEvaluatedCellContent is the counterpart that yields the result.
    Cell* cell = GetReferenceCell(context, errors);
    return cell ? cell->GetCellContent_() : nullptr;
}

RefPtr<CellContentBase> CellReference::GetEvaluatedCellContent(
    int32_t col, int32_t row, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (col != 0 || row != 0) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    return GetReferencedValue(context, stack, errors);
}

int32_t CellReference::DoGetCellType(CellContext* context, CellStack* stack)
{
    // Has to come before the lookup: a null value below stands for an empty cell and answers 0, so
    // an invalid reference would otherwise look empty.
    if (!GetValid())
        return 7;
    CellContentBase* value = GetReferencedValue(context, stack, nullptr);
    return value ? value->GetCellType(context, stack) : 0;
}

double CellReference::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    // An empty cell and an invalid reference both give 0 here; only the error recorded in errors
    // tells them apart.
    CellContentBase* value = GetReferencedValue(context, stack, errors);
    return value ? value->GetNumberValue(context, stack, errors) : 0;
}

RefPtr<String> CellReference::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = GetReferencedValue(context, stack, errors);
    return value ? value->GetTextValue(context, stack, errors) : nullptr;
}

bool CellReference::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = GetReferencedValue(context, stack, errors);
    return value && value->GetLogicalValue(context, stack, errors);
}

int32_t CellReference::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    // The same code that DoEvaluateToValue puts in its error content, so both ways of asking
    // agree.
    if (!GetValid())
        return 4;
    CellContentBase* value = GetReferencedValue(context, stack, nullptr);
    return value ? value->GetErrorValue(context, stack) : 0;
}

RefPtr<CellContentBase> CellReference::EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack)
{
    return DoEvaluateToValue(context, stack, nullptr);
}

// The errors argument is ignored: an invalid reference comes back as an error content, while null
// means the cell is empty.
RefPtr<CellContentBase> CellReference::DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError*)
{
    if (!GetValid())
        return adoptRef(new CellErrorContent(nullptr, 4));
    return GetReferencedValue(context, stack, nullptr);
}

RefPtr<CellNumberFormat> CellReference::PreferredNumberFormatAt(Worksheet* worksheet, int32_t col, int32_t row)
{
    if (!worksheet)
        return nullptr;
    // A formula parsed while a read-only sheet is walked looks at the cell
    // it names for its format: a row made for that look alone goes again.
    const Worksheet::RowReading reading(*worksheet, row, Worksheet::RowReading::UnmadeOnly {});
    Cell* cell = worksheet->GetCell(col, row);
    CellFormat* format = cell ? cell->GetFormat() : nullptr;
    CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
    if (!number || number->GetDisplayType() == 0)
        return nullptr;
    // The returned RefPtr takes its reference before the row guard is destroyed, so the format
    // stays alive even if the row goes.
    return number;
}

bool CellReference::AppendSheetName(MutableString& text, Worksheet* worksheet, bool specified)
{
    if (!specified)
        return true;
    // Fails before anything is appended, so the caller's text is unchanged.
    if (!worksheet)
        return false;
    text.Append(*SpreadsheetBaseHelper::EncodeSheetName(worksheet->GetName_()));
    text.AppendChar(u'!');
    return true;
}

RefPtr<CellNumberFormat> CellReference::GetPreferredNumberFormat(CellContext* context) const
{
    return GetValid() ? PreferredNumberFormatAt(m_pWorksheet, GetCol(context), GetRow(context)) : nullptr;
}

RefPtr<String> CellReference::DoGetEditString(bool) const
{
    Ref<MutableString> text = MutableString::Create();
    if (!AppendSheetName(*text, m_pWorksheet, Flag(kWorksheetSpecified)))
        return WorksheetError::GetInvalidReferenceString();
    // An invalid reference into a named sheet reads Name!#REF!.
    if (!Flag(kValid)) {
        text->Append(*WorksheetError::GetInvalidReferenceString());
        return text;
    }
    // Written from the stored indexes, as there is no context here: a relative reference one row
    // down in the same column reads A2. Note that this helper takes the row before the column.
    text->Append(*SpreadsheetBaseHelper::GetReferenceStringEx(m_row, m_col, Flag(kRowFixed), Flag(kColFixed)));
    return text;
}

void CellReference::DoGetDependantCells(
    std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack*, WorksheetError* errors)
{
    // An empty place adds nothing, and a cell already in the list is added again. The list holds
    // its own reference to each cell.
    if (Cell* cell = GetReferenceCell(context, errors))
        cells.emplace_back(cell);
}

bool CellReference::IsSameWorksheet(const Worksheet* mine, const Worksheet* gone)
{
    if (!mine || !gone)
        return false;
    return mine == gone || MobileHelper::MatchString(mine->GetName_(), gone->GetName_());
}

void CellReference::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    if (IsSameWorksheet(m_pWorksheet, worksheet)) {
        // Clearing the pointer keeps the reference from touching a sheet that is gone. Clearing
        // kValid makes the state last: SetRefWorksheet alone does not revive the reference,
        // SetValid_ is needed too.
        m_pWorksheet = nullptr;
        SetFlag(kWorksheetSpecified, false);
        SetFlag(kValid, false);
        ClearCache();
    }
}

} // namespace kelmo
