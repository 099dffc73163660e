// The sheet's row and column sizes as the drawings read them, and its
// drawing parts.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Undoes and redoes one insertion; holds the sheet so a step outliving a
// deleted sheet still reaches valid memory.
class InsertFloatingObjectUndo final : public UndoAction {
public:
    static Ref<InsertFloatingObjectUndo> Create(
        Worksheet& sheet, uint32_t drawingIndex, SpreadsheetGraphicWrapper& wrapper)
    {
        return adoptRef(new InsertFloatingObjectUndo(sheet, drawingIndex, wrapper));
    }
    bool ApplyUndo(UndoCookie*) override { return m_pSheet->TakeFloatingObject_(m_pWrapper); }
    bool ApplyRedo(UndoCookie*) override { return m_pSheet->RestoreFloatingObject_(m_drawingIndex, m_pWrapper); }

private:
    InsertFloatingObjectUndo(Worksheet& sheet, uint32_t drawingIndex, SpreadsheetGraphicWrapper& wrapper)
        : UndoAction(KSTR("Insert Object")),
          m_pSheet(sheet),
          m_drawingIndex(drawingIndex),
          m_pWrapper(wrapper)
    {
    }
    Ref<Worksheet> m_pSheet;
    uint32_t m_drawingIndex;
    Ref<SpreadsheetGraphicWrapper> m_pWrapper;
};

} // namespace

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

namespace kelmo {

SpreadsheetGraphicWrapper* Worksheet::InsertFloatingObject(
    KelmoObjectBase& object, double left, double top, double right, double bottom)
{
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return nullptr;
    const double width = std::abs(right - left), height = std::abs(bottom - top);
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(this);
    if (!wrapper->InitOneCell(this, std::min(left, right), std::min(top, bottom), width, height))
        return nullptr;
    const bool newDrawing = m_pDrawings.empty();
    const uint32_t drawingIndex = 0;
    Drawing* drawing = newDrawing ? GetNewDrawing() : GetDrawing(drawingIndex);
    wrapper->SetGraphic_(&object);
    object.SetPosition_(0, 0);
    object.SetEnd_(width, height);
    const double x = wrapper->GetAbsoluteX(), y = wrapper->GetAbsoluteY();
    wrapper->SetAnchorExtent(x, y, x + width, y + height);
    drawing->AddGraphicWrapper(wrapper);
    if (m_pLowLevelWorksheet && !m_pLowLevelWorksheet->AddFloatingObject(*wrapper)) {
        drawing->RemoveGraphicWrapper(wrapper.get());
        wrapper->SetGraphic(nullptr);
        object.SetParent_(nullptr);
        if (newDrawing)
            m_pDrawings.pop_back();
        return nullptr;
    }
    ++m_uiFloatingObjectsRevision;
    SetDirty();
    if (m_pWorkbook)
        m_pWorkbook->AddUndo(InsertFloatingObjectUndo::Create(*this, drawingIndex, *wrapper));
    return wrapper.get();
}

bool Worksheet::TakeFloatingObject_(SpreadsheetGraphicWrapper& wrapper)
{
    Drawing* drawing = wrapper.GetDrawing_();
    if (!drawing || drawing->GetWorksheet() != this)
        return false;
    Ref<SpreadsheetGraphicWrapper> kept(wrapper);
    if (m_pLowLevelWorksheet && !m_pLowLevelWorksheet->RemoveFloatingObject(wrapper))
        return false;
    drawing->RemoveGraphicWrapper(&wrapper);
    ++m_uiFloatingObjectsRevision;
    SetDirty();
    return true;
}

bool Worksheet::RestoreFloatingObject_(uint32_t drawingIndex, SpreadsheetGraphicWrapper& wrapper)
{
    Drawing* drawing = GetDrawing(drawingIndex);
    if (!drawing || wrapper.GetDrawing_() || wrapper.GetWorksheet() != this)
        return false;
    if (m_pLowLevelWorksheet && !m_pLowLevelWorksheet->AddFloatingObject(wrapper))
        return false;
    drawing->AddGraphicWrapper(Ref<SpreadsheetGraphicWrapper>(wrapper));
    ++m_uiFloatingObjectsRevision;
    SetDirty();
    return true;
}

} // namespace kelmo
