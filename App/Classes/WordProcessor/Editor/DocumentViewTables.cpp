// The view's glue to the table overlay: selecting a tapped table, showing
// and hiding the overlay over it, typing into its cells, and its row and
// column changes as one undo step each; the view answers the overlay's
// measures.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/UI/UIApplication.h"

#include <cmath>

namespace kelmo {

using namespace wp;

namespace {

// A cell's parent is its row and the row's parent the table, so this goes two steps up. Null comes
// back if a step is missing or the object reached is not a table.
Table* TableOfCell(DocumentObjectContainer* cell)
{
    BaseChildObject* row = cell ? cell->parent() : nullptr;
    return row ? DynamicCast<Table>(row->parent()) : nullptr;
}

} // namespace

// The overlay is known only by its tag, with no pointer kept here; clearing the tag is enough to
// make it disappear for every caller of this method.
TableSelectionOverlayView* DocumentView::tableOverlay()
{
    return dynamic_cast<TableSelectionOverlayView*>(viewWithTag(kTableOverlayTag));
}

bool DocumentView::insertionPointIsInTable()
{
    return livePoint(m_insertionPoint) && DynamicCast<TableCell>(containerOf(m_insertionPoint));
}

// Returns true when a table is now selected but not being edited. A tap in another table selects
// it, a tap in the table being edited goes on as a normal caret tap, and a tap outside tables
// clears both the selected object and the edited table.
bool DocumentView::handleObjectSelected()
{
    hideSelectionOverlayForTable(true);
    if (insertionPointIsInTable()) {
        Table* table = TableOfCell(containerOf(m_insertionPoint));
        if (table && (!tableBeingEdited() || tableBeingEdited() != table)) {
            selectTable(*table);
            // Returns before the caret is enabled, since the overlay now stands over the table.
            return selectedObject() && !tableBeingEdited();
        }
    } else {
        setSelectedObject(nullptr);
        setTableBeingEdited(nullptr);
    }
    // Without the focus the keyboard timer the touch started gives it.
    if (isFirstResponder())
        caretEnabled = true;
    return selectedObject() && !tableBeingEdited();
}

void DocumentView::selectTable(Table& table)
{
    setSelectedObject(&table);
    // The table being edited is only marked as selected; it keeps the keyboard and gets no
    // overlay.
    if (tableBeingEdited() != &table) {
        // The overlay takes the touches: no keyboard comes up under it.
        setKeyboardTimer(nullptr);
        // The view gives up the focus before the overlay is shown, because the overlay asks for it
        // as it appears.
        resignFirstResponder();
        showSelectionOverlayForTable(table);
        setTableBeingEdited(nullptr);
    }
}

GraphicsRect DocumentView::overlayFrameForTable(Table& table)
{
    // A parent that has a parent itself means the table is nested; a top-level table's container
    // has none.
    const bool inCell = table.parent() && table.parent()->parent();
    const double x = std::trunc(table.XOffsetFromTopLevel() - 3) - TableSelectionOverlayView::kMargin;
    // The sides get a margin each. A top-level table at y 100 and 200 high gives a frame from 100
    // that is 200 + kMargin high; a nested one starts kMargin higher and is 200 + 2 * kMargin
    // high.
    const double y = table.layoutY - (inCell ? TableSelectionOverlayView::kMargin : 0);
    const double height = table.height() + TableSelectionOverlayView::kMargin * (inCell ? 2 : 1);
    return { x, y, double(table.width) + 2 * TableSelectionOverlayView::kMargin, height };
}

void DocumentView::showSelectionOverlayForTable(Table& table)
{
    // The old overlay goes first, so that one view at most carries the tag tableOverlay looks for.
    if (TableSelectionOverlayView* old = tableOverlay())
        old->removeFromSuperview();
    Ref<TableSelectionOverlayView> overlay = TableSelectionOverlayView::initWithFrame(overlayFrameForTable(table));
    overlay->setTableFrame(MakePlainTextTableReading(table).get());
    overlay->setDelegate(this);
    overlay->setTag(kTableOverlayTag);
    // Starts invisible and fades in below.
    overlay->setAlpha(0);
    addSubview(*overlay);
    // The keys (Control+Z, Control+P) reach the editor through it while the
    // view itself gives the keyboard up.
    if (window())
        overlay->becomeFirstResponder();
    TableSelectionOverlayView* shown = overlay.get();
    UIView::animateWithDuration(kOverlayFadeSeconds, 0, [shown] { shown->setAlpha(1); });
    setNeedsDisplay();
}

// Detaches the overlay in steps: tag, focus, delegate, then the view itself, at once or after a
// fade. Calling it with no overlay shown does nothing, so callers need not check first.
void DocumentView::hideSelectionOverlayForTable(bool animated)
{
    TableSelectionOverlayView* overlay = tableOverlay();
    if (!overlay)
        return;
    // Gone from the view's tag at once, so no command sees it while it fades.
    overlay->setTag(0);
    // The keys it held come back to the view.
    if (overlay->isFirstResponder() && overlay->resignFirstResponder() && !readOnly)
        becomeFirstResponder();
    // Cleared before the fade, so touches on the fading overlay no longer reach the view.
    overlay->setDelegate(nullptr);
    if (!animated) {
        overlay->removeFromSuperview();
        setNeedsDisplay();
        return;
    }
    // The overlay is held by the closures until it has been removed from its parent.
    Ref<TableSelectionOverlayView> held(*overlay);
    // Kept until the fade ends: the view may be closed meanwhile.
    Ref<DocumentView> view(*this);
    UIView::animateWithDuration(
        kOverlayFadeSeconds, 0, [held] { held->setAlpha(0); },
        [held, view](bool finished) {
            held->removeFromSuperview();
            view->hideAnimationDidStop("hideOverlay", finished);
        });
}

void DocumentView::hideAnimationDidStop(const std::string&, bool)
{
    setNeedsDisplay();
}

void DocumentView::updateTableOverlayPosition()
{
    TableSelectionOverlayView* overlay = tableOverlay();
    auto* table = overlay ? DynamicCast<Table>(overlay->table()) : nullptr;
    if (!table)
        return;
    // The frame is worked out from the table's current place and size, so this has to run after
    // layout, as tableChanged does.
    overlay->UpdateFramePosition(overlayFrameForTable(*table));
}

// The overlay is hidden first: it may hold the focus, and it would otherwise lie over the cells
// being typed into.
void DocumentView::editTable(Table& table, bool animated)
{
    hideSelectionOverlayForTable(animated);
    becomeFirstResponder();
    setTableBeingEdited(&table);
}

// To be called after any change to the table's rows, columns or sizes. The order matters: the
// table's lines come first, then the document's layout, then the caret, the document size and the
// overlay, each relying on the ones before.
void DocumentView::tableChanged(Table& table)
{
    table.recalculateLines();
    if (m_document)
        m_document->layoutDocumentObjects();
    // A caret left in a row or column that went stands at the table's start.
    if (!livePoint(m_insertionPoint)) {
        table.moveInsertionPointToStart(m_insertionPoint);
        if (DocumentObjectContainer* c = containerOf(m_insertionPoint))
            c->updateInsertionPointPosition(m_insertionPoint);
        // The selection is collapsed onto the new caret, since its old ends may lie in the removed
        // cells too.
        m_selectedRange.fromInsertionPoint(m_insertionPoint);
        m_selectedRange.selected = false;
    }
    updateDocumentSize();
    updateTableOverlayPosition();
    setNeedsDisplay();
}

// Runs one row or column change as one undo step. Nothing happens in a read-only or view-only
// document, and a refused change leaves the layout and the dirty state alone.
void DocumentView::performSelector(TableOperation operation, Table& table)
{
    if (!m_document || readOnly || viewOnly)
        return;
    SelectionRange range;
    table.moveInsertionPointToStart(range.ipstart);
    table.moveInsertionPointToEnd(range.ipend);
    // Begun before the table is touched, so the step can take in the state to go back to.
    RefPtr<UndoTableChange> step = beginUndoTableChange(range);
    bool changed = false;
    switch (operation) {
    case TableOperation::kAddColumn:
        // The first row stands for the number of columns, and topLeftCell is asked first so that
        // there is a row to count. At kMaximumColumns the change is refused.
        changed = table.topLeftCell() && table.objectAtIndex(0)->objectCount() < Table::kMaximumColumns
            && table.NewColumnBasedOnTableProperties();
        break;
    case TableOperation::kAddRow:
        changed = table.objectCount() < Table::kMaximumRows && table.makeRowBasedOnTableProperties();
        break;
    case TableOperation::kDeleteColumn:
        changed = table.DeleteColumnBasedOnTableProperties();
        break;
    case TableOperation::kDeleteRow:
        changed = table.DeleteRowBasedOnTableProperties();
        break;
    }
    // The step is let go without being ended when nothing changed.
    if (!changed)
        return;
    // Both ends are taken again, because the first or last cell may be a different one after the
    // change.
    table.moveInsertionPointToStart(range.ipstart);
    table.moveInsertionPointToEnd(range.ipend);
    endUndoTableChange(step.get(), range);
    tableChanged(table);
    SetDirty(true);
}

// Gives the cells a command should act on: the overlay's chosen region, else the caret's cell,
// else none. Without an overlay the list is empty, even with the caret in a table.
std::vector<TableCell*> DocumentView::cellsForCommands()
{
    std::vector<TableCell*> cells;
    TableSelectionOverlayView* overlay = tableOverlay();
    if (!overlay)
        return cells;
    if (overlay->selectionVisible || overlay->wholeTableChosen) {
        for (Object* cell : overlay->selectedCells())
            if (auto* c = DynamicCast<TableCell>(cell))
                cells.push_back(c);
        // A shown region decides alone; the caret's cell is not added, even when the region yields
        // no cells.
        return cells;
    }
    // No region shown: the cell the caret stands in, when it is this table's.
    if (auto* cell = DynamicCast<TableCell>(containerOf(m_insertionPoint));
        cell && TableOfCell(cell) == DynamicCast<Table>(overlay->table()))
        cells.push_back(cell);
    return cells;
}

// ---- The overlay's delegate ----

void DocumentView::tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point)
{
    TableSelectionOverlayView* overlay = tableOverlay();
    auto* table = overlay ? DynamicCast<Table>(overlay->table()) : nullptr;
    if (!table)
        return;
    // Keeps the table alive through the overlay's removal and the changes of focus.
    Ref<Table> held(*table);
    // Read before the overlay goes, because the point is measured from its corner: a frame at 20,
    // 100 and a point at 5, 8 place the caret at 25, 108 in the view.
    const GraphicsRect frame = overlay->frame();
    hideSelectionOverlayForTable(true);
    setSelectedObject(held.get());
    // Marked before the focus is taken and the caret shown, so the table already counts as being
    // edited by then.
    setTableBeingEdited(held.get());
    selectionWillChange();
    m_selectedRange.selected = false;
    updateInsertionPointFromPoint({ frame.x + point.x, frame.y + point.y });
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    selectionDidChange();
    becomeFirstResponder();
    caretEnabled = true;
    setNeedsDisplay();
}

// Puts the caret at the start of the top left cell with nothing selected, then opens the table's
// menu after a short delay. A table without cells leaves the caret where it was.
void DocumentView::tableSelectorTapped(TableSelectionOverlayView& overlay)
{
    auto* table = DynamicCast<Table>(overlay.table());
    if (!table)
        return;
    m_selectedRange.selected = false;
    if (TableCell* cell = table->topLeftCell()) {
        cell->moveInsertionPointToStart(m_insertionPoint);
        cell->updateInsertionPointPosition(m_insertionPoint);
        m_selectedRange.fromInsertionPoint(m_insertionPoint);
    }
    if (!isFirstResponder())
        UIScrollView::becomeFirstResponder();
    Ref<Table> held(*table);
    DocumentView* view = this;
    // The timer holds the table, which may be removed from the document before it fires, but holds
    // the view only by a bare pointer. A second tap replaces the waiting timer, so one menu comes
    // up.
    replaceTimer(
        m_tableMenuTimer, UIApplication::runLoop().ScheduleTimer(kTableMenuDelaySeconds, false, [view, held](Timer&) {
            view->replaceTimer(view->m_tableMenuTimer, nullptr);
            view->showMenuForTable(*held);
        }));
}

// This and the next three callbacks differ just in the operation; performSelector checks whether
// it is allowed, records the undo step and lays out again.
void DocumentView::columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay)
{
    if (auto* table = DynamicCast<Table>(overlay.table()))
        performSelector(TableOperation::kAddColumn, *table);
}

void DocumentView::rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay)
{
    if (auto* table = DynamicCast<Table>(overlay.table()))
        performSelector(TableOperation::kAddRow, *table);
}

void DocumentView::lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay)
{
    if (auto* table = DynamicCast<Table>(overlay.table()))
        performSelector(TableOperation::kDeleteColumn, *table);
}

void DocumentView::lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay)
{
    if (auto* table = DynamicCast<Table>(overlay.table()))
        performSelector(TableOperation::kDeleteRow, *table);
}

// For changes the overlay has already made itself: it lays out and redraws, without opening an
// undo step here.
void DocumentView::tableChangedByOverlayView(TableSelectionOverlayView& overlay)
{
    if (auto* table = DynamicCast<Table>(overlay.table()))
        tableChanged(*table);
}

// Counts the cells of the first row; an object that is not a table, or a table without rows, gives
// 0.
size_t DocumentView::GetColumnCount(Object& table)
{
    auto* t = DynamicCast<Table>(&table);
    BaseChildObject* first = t && t->objectCount() ? t->objectAtIndex(0) : nullptr;
    return first ? first->objectCount() : 0;
}

// Measured at the first row's cell, which stands for the column. A column past its end gives 0:
// with 3 cells, 2 is the last valid index.
double DocumentView::GetColumnWidth(Object& table, size_t column)
{
    auto* t = DynamicCast<Table>(&table);
    BaseChildObject* first = t && t->objectCount() ? t->objectAtIndex(0) : nullptr;
    auto* cell
        = first && column < first->objectCount() ? DynamicCast<TableCell>(first->objectAtIndex(column)) : nullptr;
    return cell ? GetCellWidth(*cell) : 0;
}

double DocumentView::GetCellWidth(Object& cell)
{
    auto* c = DynamicCast<TableCell>(&cell);
    return c ? double(c->width) : 0;
}

// An object that is not a row gives 0 rather than failing, as the other measures do.
double DocumentView::GetRowHeight(Object& row)
{
    auto* r = DynamicCast<TableRow>(&row);
    return r ? r->rowHeight() : 0;
}

} // namespace kelmo
