// A cell's display format and the details of its display text: the pad
// position and character and the character spaces its number format left,
// which the grid reads to fill and reserve widths.

#include "Engine/Spreadsheet/Cell.h"

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

CellDisplayFormat* Cell::GetDisplayFormat()
{
    RefPtr<CellDisplayFormat> made;
    CellDisplayFormat* format = DisplayFormatForText(made);
    if (made)
        GetRare().displayFormat = std::move(made);
    return format;
}

CellDisplayFormat* Cell::KeptDisplayFormat() const
{
    return m_pRare ? static_cast<CellDisplayFormat*>(m_pRare->displayFormat.get()) : nullptr;
}

CellDisplayFormat* Cell::DisplayFormatForText(RefPtr<CellDisplayFormat>& made)
{
    EnsureCacheCurrent();
    if (CellDisplayFormat* kept = KeptDisplayFormat(); kept || !m_pCellContext)
        return kept;
    CellFormat* format = GetFormat();
    if (!format)
        return nullptr;
    made = CellDisplayFormat::Create(
        m_pWorksheet, m_pCellContext->GetAbsCol(), m_pCellContext->GetAbsRow(), format, false);
    return made.get();
}

const CellFormatBase* Cell::FormatForText(RefPtr<CellDisplayFormat>& made)
{
    EnsureCacheCurrent();
    if (CellDisplayFormat* kept = KeptDisplayFormat(); kept || !m_pCellContext)
        return kept;
    // A display format differs from the stored one in its number format
    // only through conditional formats: without rules none is made.
    CFRuleManager* manager = m_pWorksheet ? m_pWorksheet->GetCFRuleManager() : nullptr;
    if (!manager || !manager->HasRules())
        return GetFormat();
    return DisplayFormatForText(made);
}

void Cell::SetWorksheet_(Worksheet* worksheet)
{
    if (worksheet != m_pWorksheet && m_pRare)
        m_pRare->displayFormat = nullptr;
    m_pWorksheet = worksheet;
}

void Cell::CacheFmtDets(FmtDets&& details)
{
    if (!details.ValuesAreDefaults())
        GetRare().fmtDets = std::make_unique<FmtDets>(std::move(details));
    else if (m_pRare)
        m_pRare->fmtDets = nullptr;
}

int32_t Cell::GetPaddingPos()
{
    GetValueString();
    return GetFmtDets() ? GetFmtDets()->GetpadPosition() : -1;
}

char16_t Cell::GetPaddingChar()
{
    GetValueString();
    return GetFmtDets() ? GetFmtDets()->GetpadCharacter() : 0;
}

uint32_t Cell::GetCharacterSpaceCount()
{
    GetValueString();
    return GetFmtDets() ? GetFmtDets()->GetcharacterSpaceCount() : 0;
}

uint32_t Cell::GetCharacterSpacePosition(int32_t index)
{
    GetValueString();
    if (!GetFmtDets() || index < 0 || uint32_t(index) >= GetFmtDets()->GetcharacterSpaceCount())
        return 0xFFFFFFFFu;
    return GetFmtDets()->GetcharacterSpacePositions()[size_t(index)];
}

char16_t Cell::GetCharacterSpaceCharacter(int32_t index)
{
    GetValueString();
    if (!GetFmtDets() || index < 0 || uint32_t(index) >= GetFmtDets()->GetcharacterSpaceCount())
        return 0;
    return GetFmtDets()->GetcharacterSpaceCharacters()[size_t(index)];
}

} // namespace kelmo
