// The display formats of a sheet's positions: a cell's own, or the
// factory's entry for a position without a cell, so drawing an empty
// viewport makes no cells.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"

namespace kelmo {

CellDisplayFormatFactory* Worksheet::GetCellDisplayFormatFactory()
{
    if (!m_pDisplayFormatFactory)
        m_pDisplayFormatFactory = CellDisplayFormatFactory::Create(this);
    return m_pDisplayFormatFactory.get();
}

CellDisplayFormat* Worksheet::GetCellDisplayFormat(int32_t col, int32_t row)
{
    if (!IsInsideGrid(col, row))
        return nullptr;
    if (Cell* cell = GetCell(col, row)) {
        if (CellDisplayFormat* own = cell->GetDisplayFormat())
            return own;
    }
    return GetCellDisplayFormatFactory()->GetCellDisplayFormat(col, row);
}

void Worksheet::TrimDisplayFormats(size_t keep)
{
    if (m_pDisplayFormatFactory && m_pDisplayFormatFactory->GetEntryCount() > keep)
        m_pDisplayFormatFactory->DropEntries();
}

void Worksheet::ResetRowDisplayFormats(int32_t row)
{
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->ResetRowFormats(row);
}

void Worksheet::ResetColDisplayFormats(int32_t col)
{
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->ResetColFormats(col);
}

} // namespace kelmo
