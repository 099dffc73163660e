// The sheet's row and column sizes as the drawings read them, and its
// drawing parts.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Drawings/Drawing.h"

namespace kelmo {

double Worksheet::GetColWidth(int32_t col) const
{
    WorksheetColInfo* info = GetColInfo_(col);
    return info && info->GetWidth() != 0 ? info->GetWidth() : m_defaultColWidth;
}

double Worksheet::GetRowHeight(int32_t row) const
{
    WorksheetRow* rowObject = GetRow_(row);
    return rowObject && rowObject->GetHeight() != 0 ? rowObject->GetHeight() : m_defaultRowHeight;
}

bool Worksheet::GetHideCol(int32_t col) const
{
    WorksheetColInfo* info = GetColInfo_(col);
    return info && info->GetHidden();
}

bool Worksheet::GetHideRow(int32_t row) const
{
    WorksheetRow* rowObject = GetRow_(row);
    return rowObject && rowObject->GetHidden();
}

Drawing* Worksheet::GetNewDrawing()
{
    Ref<Drawing> drawing = Drawing::Create(this);
    Drawing* lent = drawing.get();
    m_pDrawings.push_back(std::move(drawing));
    return lent;
}

Drawing* Worksheet::GetDrawing(uint32_t index) const
{
    return index < m_pDrawings.size() ? static_cast<Drawing*>(m_pDrawings[index].get()) : nullptr;
}

} // namespace kelmo
