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
    // Both directions go through the sheet, which checks the state itself: undo answers false when
    // the wrapper sits in no drawing of that sheet, redo when it already sits in one.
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
    // Kept as an index because redo looks the drawing up again. Undo takes out only the wrapper
    // and leaves the drawing in the sheet's list, so the index still finds it even when the
    // insertion made that drawing.
    uint32_t m_drawingIndex;
    // After an undo the drawing no longer lists the wrapper; this reference keeps it alive for a
    // redo.
    Ref<SpreadsheetGraphicWrapper> m_pWrapper;
};

// Undoes and redoes one move: the corner goes back and comes again.
class MoveFloatingObjectUndo final : public UndoAction {
public:
    static Ref<MoveFloatingObjectUndo> Create(
        Worksheet& sheet, SpreadsheetGraphicWrapper& wrapper, double fromX, double fromY, double toX, double toY)
    {
        return adoptRef(new MoveFloatingObjectUndo(sheet, wrapper, fromX, fromY, toX, toY));
    }
    bool ApplyUndo(UndoCookie*) override { return Place(m_fromX, m_fromY); }
    bool ApplyRedo(UndoCookie*) override { return Place(m_toX, m_toY); }

private:
    MoveFloatingObjectUndo(
        Worksheet& sheet, SpreadsheetGraphicWrapper& wrapper, double fromX, double fromY, double toX, double toY)
        : UndoAction(KSTR("Move Object")),
          m_pSheet(sheet),
          m_pWrapper(wrapper),
          m_fromX(fromX),
          m_fromY(fromY),
          m_toX(toX),
          m_toY(toY)
    {
    }
    // Shared by undo and redo. A wrapper that has been taken off its drawing is refused before its
    // position is touched, and the sheet is told of a change only after the anchor has accepted
    // the corner.
    bool Place(double x, double y)
    {
        if (!m_pWrapper->GetDrawing_() || !m_pWrapper->SetAnchorPosition(x, y))
            return false;
        m_pSheet->NoteFloatingObjectsChanged_();
        return true;
    }
    Ref<Worksheet> m_pSheet;
    Ref<SpreadsheetGraphicWrapper> m_pWrapper;
    double m_fromX, m_fromY, m_toX, m_toY;
};

// The place of an object on its sheet: the anchor's corner and size, and
// the object's own extent inside the wrapper.
struct FloatingPlace {
    double x = 0, y = 0, width = 0, height = 0;
    // These four stay 0 when the wrapper has no graphic.
    double left = 0, top = 0, right = 0, bottom = 0;

    static FloatingPlace Of(SpreadsheetGraphicWrapper& wrapper)
    {
        FloatingPlace place { wrapper.GetAbsoluteX(), wrapper.GetAbsoluteY(), wrapper.GetWidth(), wrapper.GetHeight() };
        if (KelmoObjectBase* object = wrapper.GetGraphic())
            object->GetExtent(&place.left, &place.top, &place.right, &place.bottom);
        return place;
    }
    bool Put(SpreadsheetGraphicWrapper& wrapper) const
    {
        // The anchor goes first because it is the step that can refuse: on false the object's
        // extent has not been touched yet.
        if (!wrapper.SetAnchorFrame(x, y, width, height))
            return false;
        if (KelmoObjectBase* object = wrapper.GetGraphic())
            object->SetExtent_(left, top, right, bottom);
        // The extent takes edges, not a size: x 10 and width 50 give a right edge of 60.
        wrapper.SetAnchorExtent(x, y, x + width, y + height);
        return true;
    }
};

// Undoes and redoes one resize: the place before and after.
class PlaceFloatingObjectUndo final : public UndoAction {
public:
    static Ref<PlaceFloatingObjectUndo> Create(
        Worksheet& sheet, SpreadsheetGraphicWrapper& wrapper, FloatingPlace before, FloatingPlace after)
    {
        return adoptRef(new PlaceFloatingObjectUndo(sheet, wrapper, before, after));
    }
    bool ApplyUndo(UndoCookie*) override { return Put(m_before); }
    bool ApplyRedo(UndoCookie*) override { return Put(m_after); }

private:
    PlaceFloatingObjectUndo(
        Worksheet& sheet, SpreadsheetGraphicWrapper& wrapper, FloatingPlace before, FloatingPlace after)
        : UndoAction(KSTR("Resize Object")),
          m_pSheet(sheet),
          m_pWrapper(wrapper),
          m_before(before),
          m_after(after)
    {
    }
    bool Put(const FloatingPlace& place)
    {
        if (!m_pWrapper->GetDrawing_() || !place.Put(m_pWrapper))
            return false;
        m_pSheet->NoteFloatingObjectsChanged_();
        return true;
    }
    Ref<Worksheet> m_pSheet;
    Ref<SpreadsheetGraphicWrapper> m_pWrapper;
    FloatingPlace m_before, m_after;
};

} // namespace

double Worksheet::GetColWidth(int32_t col) const
{
    WorksheetColInfo* info = GetColInfo_(col);
    // A stored width of 0 counts as not set, so it falls back to the default like a column without
    // a record. The hidden flag plays no part here; GetHideCol answers that.
    return info && info->GetWidth() != 0 ? info->GetWidth() : m_defaultColWidth;
}

double Worksheet::GetRowHeight(int32_t row) const
{
    WorksheetRow* rowObject = GetRow_(row);
    // Same rule as for columns: no row object, or a height of 0, gives the sheet's default height.
    return rowObject && rowObject->GetHeight() != 0 ? rowObject->GetHeight() : m_defaultRowHeight;
}

bool Worksheet::GetHideCol(int32_t col) const
{
    WorksheetColInfo* info = GetColInfo_(col);
    // A column without a record is visible.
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
    // Taken before the move, which empties the local reference; the list then owns the drawing and
    // the caller only borrows it.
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
    // Infinite or NaN edges are refused before anything is created or changed.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return nullptr;
    // The edges may come in either order: left 50 and right 20 give a width of 30 and, through
    // std::min below, a corner at 20.
    const double width = std::abs(right - left), height = std::abs(bottom - top);
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(this);
    if (!wrapper->InitOneCell(this, std::min(left, right), std::min(top, bottom), width, height))
        return nullptr;
    // Remembered so that the rollback removes the drawing only when this call made it.
    const bool newDrawing = m_pDrawings.empty();
    const uint32_t drawingIndex = 0;
    Drawing* drawing = newDrawing ? GetNewDrawing() : GetDrawing(drawingIndex);
    wrapper->SetGraphic_(&object);
    object.SetPosition_(0, 0);
    object.SetEnd_(width, height);
    // Read back from the wrapper, so the extent follows the corner the anchor reports rather than
    // the arguments.
    const double x = wrapper->GetAbsoluteX(), y = wrapper->GetAbsoluteY();
    wrapper->SetAnchorExtent(x, y, x + width, y + height);
    drawing->AddGraphicWrapper(wrapper);
    // The low-level sheet, when there is one, can refuse the object. The steps so far are then
    // taken back: the wrapper leaves the drawing, wrapper and object let go of each other, and a
    // drawing made here leaves the list.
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
    // Recorded last, so a failed insertion leaves no undo step; a sheet without a workbook records
    // none.
    if (m_pWorkbook)
        m_pWorkbook->AddUndo(InsertFloatingObjectUndo::Create(*this, drawingIndex, *wrapper));
    return wrapper.get();
}

bool Worksheet::MoveFloatingObject(SpreadsheetGraphicWrapper& wrapper, double x, double y)
{
    Drawing* drawing = wrapper.GetDrawing_();
    // Only a wrapper that sits in a drawing of this very sheet can be moved.
    if (!drawing || drawing->GetWorksheet() != this || !std::isfinite(x) || !std::isfinite(y))
        return false;
    // Read before SetAnchorPosition overwrites the corner, since undo returns here.
    const double fromX = wrapper.GetAbsoluteX(), fromY = wrapper.GetAbsoluteY();
    if (!wrapper.SetAnchorPosition(x, y))
        return false;
    NoteFloatingObjectsChanged_();
    // The new corner is read back rather than taken from x and y, so redo repeats the place the
    // anchor reports after the move.
    if (m_pWorkbook)
        m_pWorkbook->AddUndo(MoveFloatingObjectUndo::Create(
            *this, wrapper, fromX, fromY, wrapper.GetAbsoluteX(), wrapper.GetAbsoluteY()));
    return true;
}

bool Worksheet::PlaceFloatingObject(SpreadsheetGraphicWrapper& wrapper, double x, double y, double width, double height)
{
    Drawing* drawing = wrapper.GetDrawing_();
    // A negative size is refused, while a negative corner passes and is raised to 0 below.
    if (!drawing || drawing->GetWorksheet() != this || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width)
        || !std::isfinite(height) || width < 0 || height < 0)
        return false;
    // Before: the object filled the anchor's box (a handle drag has changed
    // its own extent already).
    FloatingPlace before = FloatingPlace::Of(wrapper);
    // An anchor 100 wide and 40 high gives the earlier extent 0, 0, 100, 40, whatever the drag has
    // left in the object.
    before.left = before.top = 0;
    before.right = before.width;
    before.bottom = before.height;
    FloatingPlace after = before;
    after.x = std::max(x, 0.0);
    after.y = std::max(y, 0.0);
    after.width = width;
    after.height = height;
    // The object fills its new frame from the wrapper's corner.
    after.left = after.top = 0;
    after.right = width;
    after.bottom = height;
    if (!after.Put(wrapper))
        return false;
    NoteFloatingObjectsChanged_();
    // The place after is measured again, so redo puts back what the wrapper and object report, not
    // what was asked for.
    if (m_pWorkbook)
        m_pWorkbook->AddUndo(PlaceFloatingObjectUndo::Create(*this, wrapper, before, FloatingPlace::Of(wrapper)));
    return true;
}

bool Worksheet::TakeFloatingObject_(SpreadsheetGraphicWrapper& wrapper)
{
    Drawing* drawing = wrapper.GetDrawing_();
    if (!drawing || drawing->GetWorksheet() != this)
        return false;
    // Holds the wrapper through the removal, in case the drawing's reference is the last one.
    Ref<SpreadsheetGraphicWrapper> kept(wrapper);
    // The low-level sheet goes first: if it refuses, the drawing still lists the wrapper and the
    // revision is unchanged.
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
    // The wrapper must be in no drawing, so a second restore cannot list it twice, and it must
    // belong to this sheet.
    if (!drawing || wrapper.GetDrawing_() || wrapper.GetWorksheet() != this)
        return false;
    // Again the low-level sheet goes first, so a refusal leaves the wrapper out of the drawing.
    if (m_pLowLevelWorksheet && !m_pLowLevelWorksheet->AddFloatingObject(wrapper))
        return false;
    drawing->AddGraphicWrapper(Ref<SpreadsheetGraphicWrapper>(wrapper));
    ++m_uiFloatingObjectsRevision;
    SetDirty();
    return true;
}

} // namespace kelmo
