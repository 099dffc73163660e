// The worksheet editor screen's keys: the trapper's arrows, shifted arrows
// and Return, the desktop's Page Down/Up and typing into a cell, and the
// on-screen keyboard's coming and going.

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "App/Classes/UI/Grid/CellMergeInfo.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIKeyboard.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// These are the last valid zero-based indexes. They are 64-bit, so a sum with an int32_t row or
// column is made in 64 bits and cannot overflow before it is compared with them.
constexpr int64_t kLastRow = GridView::kMaxRows - 1;
constexpr int64_t kLastCol = GridView::kMaxColumns - 1;

// A row's height as paging adds it: what is not a finite positive height
// adds nothing, so no file can make the total go down or become NaN.
double PagingHeight(const Worksheet* sheet, int32_t row)
{
    // With no sheet a row adds nothing, so the paging loops never reach the view's height and stop
    // at the sheet's last or first row instead.
    if (!sheet)
        return 0;
    const double height = sheet->GetRowHeight(row);
    return std::isfinite(height) && height > 0 ? height : 0;
}

// One edge of a selection axis moved by a shifted arrow; false when the
// move would leave the sheet (the selection stays).
bool ShiftAxis(int32_t& start, int32_t& extent, int32_t& pivot, bool forward, int64_t lastIndex)
{
    // The pivot is the edge that travels, and the opposite edge stays. Rows 3 to 5 with the pivot
    // on 3 moved forward become rows 4 to 5 with the pivot on 4. With the pivot on 5 they become
    // rows 3 to 6 with the pivot on 6.
    const int64_t first = start;
    const int64_t last = int64_t(start) + extent - 1;
    int64_t newStart = start, newExtent = extent;
    if (forward) {
        if (pivot < last) {
            newStart = first + 1;
            newExtent = int64_t(extent) - 1;
        } else {
            newExtent = int64_t(extent) + 1;
        }
        // Both refusals in this function come before anything is written to the reference
        // parameters, so a caller that gets false still holds its old start, extent and pivot.
        if (newStart + newExtent - 1 > lastIndex || int64_t(pivot) + 1 > lastIndex)
            return false;
        ++pivot;
    } else {
        // Backwards the cases mirror: rows 3 to 5 with the pivot on 5 shrink to 3 to 4, and with
        // the pivot on 3 they grow to 2 to 5. A single cell has its pivot on both edges and so
        // grows either way.
        if (first < pivot) {
            newExtent = int64_t(extent) - 1;
        } else {
            newStart = first - 1;
            newExtent = int64_t(extent) + 1;
        }
        if (newStart < 0)
            return false;
        --pivot;
    }
    start = int32_t(newStart);
    extent = int32_t(std::clamp<int64_t>(newExtent, 0, lastIndex + 1));
    return true;
}

} // namespace

void WorkSheetViewController::registerForKeyboardNotifications()
{
    // The flag pairs this with unRegisterForKeyboardNotifications. Without it a second call would
    // repeat all the AddObserver calls below for the same controller.
    if (m_observingKeys)
        return;
    m_observingKeys = true;
    NotificationCenter& center = NotificationCenter::Default();
    WorkSheetViewController* self = this;
    // The pointer type takes no arguments, so the table picks the parameterless cursorUp and its
    // like, not the overloads with an extend flag defined further down.
    const struct {
        const String* name;
        void (WorkSheetViewController::*action)();
    } keys[] = {
        { &CursorKeyTrapper::kCursorKeyUp(), &WorkSheetViewController::cursorUp },
        { &CursorKeyTrapper::kCursorKeyDown(), &WorkSheetViewController::cursorDown },
        { &CursorKeyTrapper::kCursorKeyLeft(), &WorkSheetViewController::cursorLeft },
        { &CursorKeyTrapper::kCursorKeyRight(), &WorkSheetViewController::cursorRight },
        { &CursorKeyTrapper::kCursorKeyShiftUp(), &WorkSheetViewController::cursorShiftUp },
        { &CursorKeyTrapper::kCursorKeyShiftDown(), &WorkSheetViewController::cursorShiftDown },
        { &CursorKeyTrapper::kCursorKeyShiftLeft(), &WorkSheetViewController::cursorShiftLeft },
        { &CursorKeyTrapper::kCursorKeyShiftRight(), &WorkSheetViewController::cursorShiftRight },
        { &CursorKeyTrapper::kReturnPressedKey(), &WorkSheetViewController::returnPressed },
        { &CursorKeyTrapper::kPageDownKey(), &WorkSheetViewController::pageDown },
        { &CursorKeyTrapper::kPageUpKey(), &WorkSheetViewController::pageUp },
        { &CursorKeyTrapper::kDeleteKey(), &WorkSheetViewController::clearCells },
    };
    for (const auto& key : keys) {
        // The member pointer is copied because the table is local and gone once this function
        // returns, while the observer runs later.
        auto action = key.action;
        center.AddObserver(this, key.name, nullptr, [self, action](const Notification&) {
            // The question is put at each key press, not at registration, so a controller that
            // stays registered can still turn keys down.
            if (!self->takesKeys())
                return;
            // The reference held here keeps the controller alive until the action returns, even if
            // the action lets go of the last other one.
            Ref<WorkSheetViewController> keep(*self);
            (self->*action)();
        });
    }
    center.AddObserver(this, &CursorKeyTrapper::kTypedTextKey(), nullptr, [self](const Notification& note) {
        if (!self->takesKeys())
            return;
        // The typed text travels as the notification's sender. A sender that is not a String is
        // ignored, and the text is copied before the controller works with it.
        if (const auto* text = dynamic_cast<const String*>(note.Sender())) {
            Ref<WorkSheetViewController> keep(*self);
            self->typedIntoCell(std::u16string(text->View()));
        }
    });
    center.AddObserver(this, &UIKeyboard::kDidShowNotification(), nullptr, [self](const Notification& note) {
        GraphicsRect end {};
        // Without an end frame there is no height to work with, so the notification is dropped.
        // Unlike the key observers, the two keyboard observers do not ask takesKeys.
        if (!UIRectValue::Get(note.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, end))
            return;
        Ref<WorkSheetViewController> keep(*self);
        self->keyboardWasShown(end.height);
    });
    center.AddObserver(this, &UIKeyboard::kWillHideNotification(), nullptr, [self](const Notification&) {
        Ref<WorkSheetViewController> keep(*self);
        self->keyboardWasHidden();
    });
}

void WorkSheetViewController::unRegisterForKeyboardNotifications()
{
    if (!m_observingKeys)
        return;
    m_observingKeys = false;
    // One call is enough because each observer above was added under this same pointer. The
    // lambdas hold a plain self, so they must be removed before the controller is destroyed.
    NotificationCenter::Default().RemoveObserver(this);
}

void WorkSheetViewController::tapped()
{
    // The next shifted arrow starts from the top left of the region selected now, since only the
    // pivot's row and column are read there.
    if (m_grid)
        m_pivotCell = m_grid->selectedRegion();
}

// ---- Arrow keys

namespace {

void FinishMove(GridView& grid, const Region& pivot)
{
    grid.redraw();
    // Scrolling goes to the pivot, not to the whole selection, so with a long selection the edge
    // being moved is the one brought into view.
    grid.scrollToRange(pivot);
    grid.hideMenu();
    grid.setBSelectionActive(false);
}

} // namespace

void WorkSheetViewController::cursorDown(bool extend)
{
    moveCursor(true, true, extend);
}

void WorkSheetViewController::cursorRight(bool extend)
{
    moveCursor(false, true, extend);
}

void WorkSheetViewController::cursorUp(bool extend)
{
    moveCursor(true, false, extend);
}

void WorkSheetViewController::cursorLeft(bool extend)
{
    moveCursor(false, false, extend);
}

// One step along an axis: with extend, the selection's edge away from the
// pivot moves; else a single cell, past a merged block whole when moving
// forward, never beyond the sheet.
void WorkSheetViewController::moveCursor(bool vertical, bool forward, bool extend)
{
    if (!m_grid)
        return;
    Region r = m_grid->selectedRegion();
    if (!forward && (vertical ? r.row : r.col) <= 0)
        return;
    const int64_t lastIndex = vertical ? kLastRow : kLastCol;
    if (extend) {
        int32_t& pivotAxis = vertical ? m_pivotCell.row : m_pivotCell.col;
        int32_t p = pivotAxis;
        // The region and p are local copies here, so a refused move returns with the grid's
        // selection and m_pivotCell as they were.
        if (!ShiftAxis(vertical ? r.row : r.col, vertical ? r.rowExtent : r.colExtent, p, forward, lastIndex))
            return;
        pivotAxis = p;
        r.colSelected = false;
        m_grid->selectRegion(r);
        FinishMove(*m_grid, m_pivotCell);
        return;
    }
    const int32_t row = std::clamp<int32_t>(r.row, 0, int32_t(kLastRow));
    const int32_t col = std::clamp<int32_t>(r.col, 0, int32_t(kLastCol));
    int64_t moved = 0;
    if (forward) {
        Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
        int32_t extraCols = 0, extraRows = 0;
        if (sheet && sheet->IsInsideGrid(r.col, r.row))
            sheet->GetCellMergeInfo(r.col, r.row, false, nullptr, &extraCols, &extraRows, nullptr, nullptr);
        const int32_t extra = vertical ? extraRows : extraCols;
        const int32_t extent = vertical ? r.rowExtent : r.colExtent;
        // A merged block is stepped over whole: from row 4 with two extra rows the step is 3, to
        // row 7. Otherwise the selection's own extent is stepped over, so five rows from row 4
        // lead to row 9. The max keeps an extent of 0 from stalling the move.
        const int64_t step = extra >= 1 ? int64_t(extra) + 1 : std::max<int64_t>(extent, 1);
        const int32_t from = vertical ? r.row : r.col;
        moved = std::min<int64_t>(int64_t(from) + step, lastIndex);
        // At the sheet's edge a single cell has nowhere to go. A larger selection goes on, and
        // collapses to one cell.
        if (moved == from && r.rowExtent <= 1 && r.colExtent <= 1)
            return;
    } else {
        // Backwards the step is one from the region's first row or column, whatever its extent.
        // The min pulls a start beyond the sheet back to the last index.
        moved = std::min<int64_t>(int64_t(vertical ? r.row : r.col) - 1, lastIndex);
    }
    // The new cell is also the new pivot, so a shifted arrow pressed next extends from it.
    m_pivotCell = vertical ? RegionMake(int32_t(moved), col, 1, 1, false, false)
                           : RegionMake(row, int32_t(moved), 1, 1, false, false);
    Region pivot = m_pivotCell;
    m_grid->selectRegion(pivot);
    FinishMove(*m_grid, m_pivotCell);
}

// ---- Return, typing, paging

void WorkSheetViewController::returnPressed()
{
    if (m_formulaBar && !m_viewOnly)
        m_formulaBar->setFocus();
}

void WorkSheetViewController::typedIntoCell(const std::u16string& text)
{
    if (!m_formulaBar || m_viewOnly || m_formulaBar->readOnly() || text.empty())
        return;
    // Focus comes before the clearing: if the bar refuses it, the cell's text has not been
    // touched.
    if (!m_formulaBar->setFocus())
        return;
    // The typed text replaces the cell's, as typed into the field.
    UITextField& field = m_formulaBar->formulaField();
    // Both the field and the bar's own formula are emptied first, and only then is the text
    // inserted. In the other order the typed text would be wiped.
    field.setText(std::u16string());
    m_formulaBar->setCurrentFormula(std::u16string());
    field.insertText(text);
}

void WorkSheetViewController::returnKeysToGrid()
{
    if (!m_grid || !m_hardwareKeyboard || m_viewOnly)
        return;
    if (m_formulaBar)
        m_formulaBar->hideKeyboard();
    m_grid->becomeFirstResponder();
}

void WorkSheetViewController::pageDown()
{
    if (!m_grid)
        return;
    const Region r = m_grid->selectedRegion();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    const double h = m_grid->frame().height;
    const int64_t r0 = std::clamp<int64_t>(r.row, 0, kLastRow);
    // An exact total, and the sheet's last row ends the count: rows under
    // a point or of no height cannot keep it going for ever.
    double total = 0;
    int64_t n = 0;
    // A row that only partly fits still counts. With a height of 100 and rows of 30, paging from
    // row 10 adds four rows, a total of 120, and selects row 14.
    while (total < h && r0 + n < kLastRow) {
        total += PagingHeight(sheet, int32_t(r0 + n));
        ++n;
    }
    Region target = RegionMake(
        int32_t(std::min(r0 + n, kLastRow)), std::clamp<int32_t>(r.col, 0, int32_t(kLastCol)), 1, 1, false, false);
    m_grid->selectRegion(target);
    m_grid->redraw();
    m_grid->scrollToSelection();
    m_grid->hideMenu();
    m_grid->setBSelectionActive(false);
}

void WorkSheetViewController::pageUp()
{
    if (!m_grid)
        return;
    const Region r = m_grid->selectedRegion();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    const double h = m_grid->frame().height;
    const int64_t r0 = std::clamp<int64_t>(r.row, 0, kLastRow);
    double total = 0;
    int64_t n = 0;
    // Row 0 may be counted too, which leaves n one larger than r0. From row 2 in a tall view n
    // ends at 3, and the max below turns -1 into 0.
    while (total < h && r0 - n >= 0) {
        total += PagingHeight(sheet, int32_t(r0 - n));
        ++n;
    }
    Region target = RegionMake(
        int32_t(std::max<int64_t>(r0 - n, 0)), std::clamp<int32_t>(r.col, 0, int32_t(kLastCol)), 1, 1, false, false);
    m_grid->selectRegion(target);
    m_grid->redraw();
    m_grid->scrollToSelection();
    m_grid->hideMenu();
    m_grid->setBSelectionActive(false);
}

// ---- The on-screen keyboard

void WorkSheetViewController::toggleKeyboard()
{
    // The flag is set by keyboardWasShown and keyboardWasHidden, and is only read here.
    if (m_keyboardVisible)
        hideKeyboard();
    else
        showKeyboard();
}

void WorkSheetViewController::keyboardWasShown(double endFrameHeight)
{
    if (!m_viewOnly) {
        m_showKeyboardButtonImage = "keyboard_pressed.png";
        keyboardButtonImageChanged();
    }
    const double limit = m_grid ? std::max(0.0, m_grid->frame().height) : 0;
    // The finite test comes first because clamping a NaN would give NaN back. With no grid the
    // limit is 0, so the keyboard then counts as not visible.
    const double h = std::isfinite(endFrameHeight) ? std::clamp(endFrameHeight, 0.0, limit) : 0;
    if (m_grid)
        m_grid->setKeyboardHeight(h);
    // A height of 5 or less is still passed to the grid but does not count as a visible keyboard,
    // and leaves the hardware keyboard flag alone.
    m_keyboardVisible = h > 5;
    if (m_hardwareKeyboard && h > 5) {
        m_hardwareKeyboard = false;
        if (m_grid)
            m_grid->notifyHardwareKeyboardNotInUse();
    }
    keyboardDidAppear();
    if (m_grid) {
        // The scroll comes after setKeyboardHeight, so the grid already has the new height when it
        // brings the selection into view.
        m_grid->scrollToSelection();
        m_grid->redraw();
    }
}

void WorkSheetViewController::keyboardWasHidden()
{
    m_showKeyboardButtonImage = "keyboard.png";
    m_keyboardVisible = false;
    keyboardButtonImageChanged();
    if (m_grid) {
        m_grid->setKeyboardHeight(0);
        m_grid->redraw();
    }
    keyboardDidDisappear();
}

} // namespace kelmo
