// The edit menu of the document view: where it is placed over the caret or
// the selection on each idiom, when the scroll callbacks show it again, and
// the select actions that show it 0.4 s later.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"

#include <cmath>

namespace kelmo {

using namespace wp;

namespace {

// The height of the line holding the point (its paragraph's line at its y,
// from the paragraph's top); none without lines.
std::optional<double> LineHeightAt(const InsertionPoint& ip)
{
    // A point outside a paragraph, or in one without lines, has no height. The pad's caret target
    // then keeps its height of 10, and a selection's target gets 0 added.
    if (!ip.paragraph || ip.paragraph->lines().empty())
        return std::nullopt;
    // The point's y counts from the top of the document and the lines' from the paragraph's: y 250
    // in a paragraph laid out at 200 asks for the line at 50.
    if (const Line* line = ip.paragraph->lineFromY(ip.pt.y - ip.paragraph->layoutY))
        return line->height;
    // When no line lies at that y, the block and the index in it still find one.
    if (ip.block)
        if (const Line* line = ip.paragraph->getLineFromBlock(ip.block, ip.uiBlockIndex))
            return line->height;
    return std::nullopt;
}

} // namespace

void DocumentView::showMenu()
{
    if (!m_document)
        return;
    // The base operation alone: the caret's blink is not started.
    if (!keyboardVisible && !isFirstResponder())
        UIScrollView::becomeFirstResponder();
    if (m_selectedRange.selected)
        showMenuAtSelectedRange();
    else
        showMenuAtInsertionPoint();
}

void DocumentView::showMenuAtInsertionPoint()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    const InsertionPoint& ip = m_insertionPoint;
    // The target stays in content coordinates. The scroll offset serves only the test for room
    // above the caret.
    GraphicsRect target { ip.pt.x, ip.pt.y, 10, 10 };
    if (IsPad()) {
        // Truncated, so a caret 39.9 below the visible top counts as 39 and still takes the upward
        // arrow.
        const double top = std::trunc(ip.pt.y - contentOffset().y);
        if (top <= 39) {
            // With the arrow up the menu hangs below the target, so the target takes the line's
            // full height to keep the menu off the text.
            if (std::optional<double> h = LineHeightAt(ip))
                target.height = *h;
            menu.setArrowDirection(UIMenuControllerArrowDirection::kUp);
        } else {
            // The controller is shared, so an upward arrow from an earlier showing must be reset.
            menu.setArrowDirection(UIMenuControllerArrowDirection::kDefault);
        }
    }
    menu.setTargetRect(target, this);
    menu.setMenuVisible(true, true);
    menu.showCallout();
}

void DocumentView::showMenuAtSelectedRange()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    const InsertionPoint& start = m_selectedRange.ipstart;
    const InsertionPoint& end = m_selectedRange.ipend;
    // Width and height are signed differences: from (300, 100) to (50, 160) gives -250 by 60. A
    // selection on one line has height 0 until the line's height is added.
    GraphicsRect target { start.pt.x, start.pt.y, end.pt.x - start.pt.x, end.pt.y - start.pt.y };
    const double offset = contentOffset().y, height = frame().height;
    const double top = start.pt.y - offset;
    const bool endBelow = end.pt.y - offset > height;
    const double endLine = LineHeightAt(end).value_or(0);
    if (IsPad()) {
        if (std::trunc(top) <= 39) {
            target.height += endLine;
            // An end below the visible area cuts the target at the view's bottom edge: offset 500,
            // height 800 and start 520 give 780.
            if (endBelow)
                target.height = offset + height - start.pt.y;
            menu.setArrowDirection(UIMenuControllerArrowDirection::kUp);
        } else {
            menu.setArrowDirection(UIMenuControllerArrowDirection::kDefault);
        }
    } else {
        target.height += endLine;
        // The selection fills the view, leaving no room above or below it. The target then ends
        // halfway down: offset 500, height 400 and start 450 give 250, so its bottom is at 700.
        if (top < 40 && endBelow)
            target.height = offset + height / 2 - start.pt.y;
    }
    menu.setTargetRect(target, this);
    menu.setMenuVisible(true, true);
    menu.showCallout();
}

void DocumentView::showMenuForTable(Table& table)
{
    if (!m_document)
        return;
    table.moveInsertionPointToStart(m_selectedRange.ipstart);
    table.moveInsertionPointToEnd(m_selectedRange.ipend);
    table.moveInsertionPointToStart(m_insertionPoint);
    // The positions must be fresh before the menu is placed, since its target is read from the
    // caret's point.
    for (InsertionPoint* end : { &m_selectedRange.ipstart, &m_selectedRange.ipend, &m_insertionPoint })
        if (DocumentObjectContainer* c = containerOf(*end))
            c->updateInsertionPointPosition(*end);
    m_selectedRange.selected = true;
    // Called directly, because showMenu would now see a selection and place the menu over its
    // whole span instead of at the table's start.
    showMenuAtInsertionPoint();
    setNeedsDisplay();
}

void DocumentView::hideMenu(bool animated)
{
    UIMenuController::sharedMenuController().setMenuVisible(false, animated);
}

void DocumentView::hideMenuIfShowing()
{
    if (UIMenuController::sharedMenuController().isMenuVisible())
        hideMenu(false);
}

void DocumentView::showMenuLater(double seconds)
{
    // The callback holds a plain pointer, so the timer must not outlive the view.
    DocumentView* view = this;
    replaceTimer(m_menuTimer, UIApplication::runLoop().ScheduleTimer(seconds, false, [view](Timer&) {
        view->replaceTimer(view->m_menuTimer, nullptr);
        view->showMenu();
    }));
}

bool DocumentView::secondaryClick(GraphicsPoint point)
{
    if (!m_document)
        return false;
    // A delayed showing still pending would bring the menu up a second time.
    replaceTimer(m_menuTimer, nullptr);
    bool inside = false;
    if (m_selectedRange.selected) {
        const GraphicsRect a = caretRectForInsertionPoint(m_selectedRange.ipstart),
                           b = caretRectForInsertionPoint(m_selectedRange.ipend);
        // Between the start's top and the end's bottom, and on a one-line
        // selection between its ends.
        inside = point.y >= a.y && point.y <= b.MaxY()
            && (a.y != b.y || (point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x)));
    }
    // A click inside keeps the selection for the menu to act on. One outside drops it and moves
    // the caret to the click first, so that the menu opens there.
    if (!inside) {
        selectionWillChange();
        updateInsertionPointFromPoint(point);
        m_selectedRange.selected = false;
        selectionDidChange();
        setNeedsDisplay();
    }
    showMenu();
    return true;
}

void DocumentView::select()
{
    selectWordAtInsertionPoint();
    setNeedsDisplay();
    showMenuLater();
}

void DocumentView::selectAll()
{
    selectDocument();
    showMenuLater();
}

void DocumentView::scrollViewDidEndDragging(UIScrollView&, bool willDecelerate)
{
    // While the view will still coast, the menu waits for scrollViewDidEndDecelerating. The two
    // timers stop in either case.
    if (m_selectedRange.selected && !willDecelerate && isFirstResponder())
        showMenu();
    stopRangeTimer();
    stopSelectionTimer();
}

void DocumentView::scrollViewDidEndDecelerating(UIScrollView&)
{
    if (m_selectedRange.selected && isFirstResponder())
        showMenu();
}

void DocumentView::scrollViewDidEndScrollingAnimation(UIScrollView&)
{
    // The flag asks for one showing and is cleared first, so later scroll animations don't repeat
    // it. There is no test for a selection here: the caret's menu comes back too.
    if (reshowMenuAfterScroll) {
        reshowMenuAfterScroll = false;
        showMenu();
    }
}

} // namespace kelmo
