// CoreTextScrollView's touches: a tap places the caret, a double tap
// selects the word under it (and a triple tap the paragraph); a touch on a
// selection handle drags that end with the loupe, a long press drags the
// caret with the round loupe, a finger near the top or bottom edge
// scrolls line by line, and a drag past two paragraphs selects whole
// paragraphs.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <cmath>

namespace kelmo {

namespace {

// A touch that moves further than this is no tap (view units).
constexpr double kTapSlop = 10;
// How long a double tap must be held before selectionTimerFired brings up the loupe for the end
// picked in touchesBegan.
constexpr double kSelectionSeconds = 0.3;
constexpr double kKeyboardSeconds = 0.25;
constexpr double kScrollSeconds = 0.1;
constexpr double kLongPressSeconds = 0.3;
// In view units, measured from the visible top or bottom edge; checkForAutoScroll compares the
// truncated distance, so 29.9 counts as inside and 30 as outside.
constexpr double kAutoScrollZone = 30;
// A press held in this strip at the view's right edge places no caret: with a frame 320 wide,
// longPressTimerFired ignores anything beyond x = 280 on screen.
constexpr double kLongPressRightStrip = 40;
constexpr double kLoupeGrowthSeconds = 0.1;
constexpr double kLoupeSmallScale = 0.1;

UITouch* FirstTouch(const UITouchSet& touches)
{
    return touches.empty() ? nullptr : touches.front();
}

// Takes the field by reference so that it is nulled as well as invalidated. A null timer is
// accepted, so callers stop timers without asking whether they run.
void Stop(RefPtr<Timer>& timer)
{
    if (timer)
        timer->Invalidate();
    timer = nullptr;
}

void HideMenu()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, true);
}

double Distance(GraphicsPoint a, GraphicsPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// ---- Timers ----

#define KELMO_TOUCH_TIMER(Name, field, seconds, repeats, fired)                                                        \
    void CoreTextScrollView::start##Name()                                                                             \
    {                                                                                                                  \
        Stop(field);                                                                                                   \
        field = UIApplication::runLoop().ScheduleTimer(seconds, repeats, [this](Timer&) { fired(); });                 \
    }                                                                                                                  \
    void CoreTextScrollView::stop##Name()                                                                              \
    {                                                                                                                  \
        Stop(field);                                                                                                   \
    }
// Each start cancels the field's earlier timer first, so starting again restarts the delay and
// leaves one timer per field. Only the scroll timer repeats. The callbacks capture a bare this, so
// a running timer must not outlive the view; stopTouchTimers ends all four.
KELMO_TOUCH_TIMER(SelectionTimer, m_selectionTimer, kSelectionSeconds, false, selectionTimerFired)
KELMO_TOUCH_TIMER(KeyboardTimer, m_keyboardTimer, kKeyboardSeconds, false, keyboardTimerFired)
KELMO_TOUCH_TIMER(ScrollTimer, m_scrollTimer, kScrollSeconds, true, scrollTimerFired)
KELMO_TOUCH_TIMER(LongPressTimer, m_longPressTimer, kLongPressSeconds, false, longPressTimerFired)
#undef KELMO_TOUCH_TIMER

void CoreTextScrollView::stopTouchTimers()
{
    Stop(m_selectionTimer);
    Stop(m_keyboardTimer);
    Stop(m_scrollTimer);
    Stop(m_longPressTimer);
}

// Reached when a double tap is held: touchesBegan has already selected the word and set
// m_draggedEnd to the nearer end, so further movement drags that end.
void CoreTextScrollView::selectionTimerFired()
{
    m_selectionTimer = nullptr;
    // The style has to be set before the loupe is shown, because showing it calls
    // updateLoopWithLastTouchPoint, which reads the style to decide whether to pin the loupe to a
    // text line.
    loop().setSelectionStyle(true);
    showSelectionLoop(true);
    updateLoopWithLastTouchPoint(TextPointToPixelPoint(m_lastTouchedPoint));
    becomeFirstResponder();
}

// Started by the lift of a tap while the view is not first responder. The delay leaves room for a
// second tap, whose touchesBegan cancels this timer when it selects a word.
void CoreTextScrollView::keyboardTimerFired()
{
    m_keyboardTimer = nullptr;
    becomeFirstResponder();
}

// Turns a resting finger into a caret drag. touchesMoved stops the timer once the finger leaves
// the tap slop, so this runs only for a finger that stayed close to where it came down.
void CoreTextScrollView::longPressTimerFired()
{
    m_longPressTimer = nullptr;
    if (!m_documentInfo)
        return;
    // The point is in content coordinates; the scroll offset is taken off below to find where the
    // finger is across the visible view.
    const GraphicsPoint p = TextPointToPixelPoint(m_lastTouchedPoint);
    if (p.x - contentOffset().x > frame().width - kLongPressRightStrip)
        return;
    loop().setSelectionStyle(false);
    // With no end held, touchesMoved sends the following moves to
    // updateDraggedInsertionPointFromPoint instead of stretching a selection.
    m_draggedEnd = DraggedEnd::kNone;
    showSelectionLoop(true);
    CollapseSelectionRange();
    // Otherwise the same movement would also pan the text. touchesEnded and touchesCancelled turn
    // scrolling on again.
    setScrollEnabled(false);
    GraphicsPoint onPage;
    if (CoreTextPageInfo* page = pagePointOf(p, &onPage)) {
        setInsertionPointFromPoint(onPage, *page, true);
        // setInsertionPointFromPoint leaves a page-relative point in this field, while the loupe
        // and automatic scrolling need the finger's content point, so it is written back.
        m_lastTouchedPoint = PixelPointToTextPoint(p);
    }
    updateLoopWithLastTouchPoint(p);
    becomeFirstResponder();
}

// ---- The loupe ----

NewMagnifierView& CoreTextScrollView::loop()
{
    if (!m_loop)
        m_loop = NewMagnifierView::viewWithFrame(UIScreen::mainScreen().bounds());
    return *m_loop;
}

// Hiding is harmless when the loupe is absent or already shrinking, which lets touchesCancelled
// call it unconditionally. Showing while it shrinks clears m_loupeShrinking, so the old
// animation's completion no longer removes it. With no parent view to hold it, nothing is shown
// and willShowLoupe is not called.
void CoreTextScrollView::showSelectionLoop(bool show)
{
    NewMagnifierView& loupe = loop();
    if (!show) {
        if (loupe.superview() && !m_loupeShrinking)
            AnimateLoupeGrowth(false);
        return;
    }
    // Shown in the screen's view; without one, over this view's superview.
    UIView* parent = loopParentView();
    if (!parent)
        parent = superview();
    if (!parent)
        return;
    loupe.clearCache();
    // Paired with didHideLoupe, which follows only when the shrinking has finished, not when
    // hiding is requested.
    willShowLoupe();
    m_loupeShrinking = false;
    parent->addSubview(loupe);
    updateLoopWithLastTouchPoint(TextPointToPixelPoint(m_lastTouchedPoint));
    AnimateLoupeGrowth(true);
}

namespace {

// A view's drawing at its frame in context, whether it shows now or not.
void DrawViewAtItsFrame(UIView& view, GraphicsContext& context)
{
    const GraphicsRect frame = view.frame();
    // Written as negations so that a NaN size is rejected too, along with zero and negative ones.
    if (!(frame.width > 0) || !(frame.height > 0))
        return;
    context.SaveState();
    // drawRect draws in the view's own coordinates, so the origin is moved to the frame first. The
    // context is also made current for the call, and both changes are undone in reverse order.
    context.TranslateCTM(frame.x, frame.y);
    GraphicsContext::PushCurrent(context);
    view.drawRect(view.bounds());
    GraphicsContext::PopCurrent();
    context.RestoreState();
}

} // namespace

void CoreTextScrollView::drawCaretInContext(GraphicsContext& context)
{
    // The caret is drawn only for an empty selection in an editable view; drawSelection covers the
    // opposite case, a selection that is not empty.
    if (!m_documentInfo || !m_documentInfo->GetSelectionRange().IsEmpty() || readOnly)
        return;
    // The rectangle is relative to the page horizontally. The frame set below adds the page's
    // offset and takes off half the caret's width to centre it: with offset 20, x 100 and a width
    // of 2, the caret starts at 119.
    const GraphicsRect r = cursorController().GetCursorRect(m_documentInfo->insertionPoint());
    if (r.width == 0 && r.height == 0)
        return;
    UIView& caret = cursorController().GetCursorView();
    // Where the caret stands now, even when its view was last placed
    // elsewhere or hidden.
    caret.setFrame({ pageViewsOffset() + r.x - CursorController::kWidth / 2, r.y, r.width, r.height });
    DrawViewAtItsFrame(caret, context);
}

// Draws into whichever context is current and does nothing without one. Unlike the caret, the
// handles are drawn at the frames they already have, so those must be up to date. The mode decides
// which pair is drawn.
void CoreTextScrollView::drawSelection()
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || !m_documentInfo || m_documentInfo->GetSelectionRange().IsEmpty())
        return;
    SelectionRangeController& handles = selectionRangeController();
    const bool paragraphs = m_paragraphBasedSelection;
    DrawViewAtItsFrame(paragraphs ? handles.paragraphSelectionStartHandle() : handles.selectionStartHandle(), *context);
    DrawViewAtItsFrame(paragraphs ? handles.paragraphSelectionEndHandle() : handles.selectionEndHandle(), *context);
}

// Growing runs from a tenth of full size up to full size, shrinking the other way. Only a finished
// shrink has follow-up work, so the completion ignores growth.
void CoreTextScrollView::AnimateLoupeGrowth(bool grow)
{
    NewMagnifierView& loupe = loop();
    const double from = grow ? kLoupeSmallScale : 1, to = grow ? 1 : kLoupeSmallScale;
    loupe.setAffineTransform(GraphicsTransform::Scaling(from, from));
    m_loupeShrinking = !grow;
    // The completion calls back into this view, so the reference keeps it alive until the
    // animation is over.
    Ref<CoreTextScrollView> self(*this);
    UIView::animateWithDuration(
        kLoupeGrowthSeconds, 0, [&loupe, to] { loupe.setAffineTransform(GraphicsTransform::Scaling(to, to)); },
        [self, grow](bool) {
            if (!grow)
                self->LoupeDidFinishShrinking();
        });
}

void CoreTextScrollView::LoupeDidFinishShrinking()
{
    // Shown again while it shrank: it stays.
    if (!m_loupeShrinking)
        return;
    // The flag is cleared before the loupe is taken out, and the transform goes back to identity
    // so that the small scale does not stay on a loupe that is kept for reuse.
    m_loupeShrinking = false;
    if (m_loop) {
        m_loop->removeFromSuperview();
        m_loop->setAffineTransform(GraphicsTransform::Identity());
    }
    didHideLoupe();
}

void CoreTextScrollView::updateLoopWithLastTouchPoint(GraphicsPoint point)
{
    NewMagnifierView& loupe = loop();
    const GraphicsPoint offset = GetLoupeOffset();
    loupe.setXOffset(offset.x);
    loupe.setYOffset(offset.y);
    // Zero means no pinned line. It is reset on every update so that a height left from dragging a
    // selection end does not carry over into a caret drag.
    loupe.setLineHeight(0);
    GraphicsPoint shown = point;
    DocumentPosition* dragged = draggedSelectionStartOrEnd();
    const int64_t index = pageFromY(point.y);
    CoreTextPageInfo* page = index == kNotFound || !m_documentInfo ? nullptr : m_documentInfo->pageInfoForPage(index);
    if (loupe.selectionStyle() && page && dragged) {
        // The dragged line stays still while the finger moves within it.
        const GraphicsPoint top = DocumentLayoutHelper::pointFromDocumentPosition(*dragged, *page, true);
        // A negative y gives no usable line on this page, so the loupe then keeps following the
        // finger's own height.
        if (top.y >= 0) {
            // Only the vertical position is pinned. If the page starts at 1000 and the line's top
            // is 240 pixels down it, the loupe is aimed at 1240 even with the finger at 1250,
            // while x still follows the finger.
            shown.y = TextUnitsToPixels(top.y) + yFromPage(page->pageIndex);
            loupe.setLineHeight(
                TextUnitsToPixels(DocumentLayoutHelper::lineHeightAtDocumentPosition(*dragged, *page, true)));
        }
    }
    loupe.setTouchPoint(shown);
    loupe.setNeedsDisplay();
}

// ---- Touch points ----

CoreTextPageInfo* CoreTextScrollView::pagePointOf(GraphicsPoint content, GraphicsPoint* onPage)
{
    // On every failure null is returned and onPage is left unwritten, so callers must check the
    // page before using the point.
    if (!m_documentInfo || !std::isfinite(content.x) || !std::isfinite(content.y))
        return nullptr;
    const int64_t index = pageFromY(content.y);
    CoreTextPageInfo* page = index == kNotFound ? nullptr : m_documentInfo->pageInfoForPage(index);
    if (!page)
        return nullptr;
    // Two steps lead from content to page: the page's top is taken off y and the page column's
    // offset off x. The result is then converted from pixels to text units, which the layout
    // helpers work in.
    GraphicsPoint relative = GetPointRelativeToTopOfContainingPage(content);
    relative.x -= pageViewsOffset();
    *onPage = PixelPointToTextPoint(relative);
    return page;
}

// Points into the document's current selection rather than a copy, so ask again after the
// selection changes instead of keeping the pointer. Null means that no end is held.
DocumentPosition* CoreTextScrollView::draggedSelectionStartOrEnd() const
{
    if (!m_documentInfo || m_draggedEnd == DraggedEnd::kNone)
        return nullptr;
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    return m_draggedEnd == DraggedEnd::kStart ? selection.GetStart() : selection.GetEnd();
}

// Works in two ways. Without nearest it tests the handles, returns whether one was hit, and leaves
// m_draggedEnd alone on a miss. With nearest it picks the closer end whatever the distance and
// still returns false, so the result is then in m_draggedEnd and not in the return value.
bool CoreTextScrollView::HandlePointWithinSelectionStartOrEnd(GraphicsPoint point, bool nearest)
{
    if (!m_documentInfo || m_documentInfo->GetSelectionRange().IsEmpty())
        return false;
    DocumentInfo& info = *m_documentInfo;
    if (!nearest) {
        SelectionRangeController& handles = selectionRangeController();
        if (handles.PointOverSelectionStart(point))
            m_draggedEnd = DraggedEnd::kStart;
        else if (handles.PointOverSelectionEnd(point))
            m_draggedEnd = DraggedEnd::kEnd;
        else
            return false;
        return true;
    }
    GraphicsPoint onPage;
    // A point outside the pages still has to choose an end, so it is compared by its plain
    // converted position.
    if (!pagePointOf(point, &onPage))
        onPage = PixelPointToTextPoint(point);
    DocumentRange& selection = info.GetSelectionRange();
    const GraphicsPoint start = info.pointFromDocumentPosition(*selection.GetStart(), true, false);
    const GraphicsPoint end = info.pointFromDocumentPosition(*selection.GetEnd(), true, false);
    // On equal distances the end wins, since the start must be strictly closer.
    m_draggedEnd = Distance(onPage, start) < Distance(onPage, end) ? DraggedEnd::kStart : DraggedEnd::kEnd;
    return false;
}

// Moves the held end to the text under the finger and then lets ModifyRangeForDragging widen or
// limit the range. A point that is on no page leaves the selection as it was.
void CoreTextScrollView::UpdateSelectionRangeFromDraggedSelectionStartOrEnd(GraphicsPoint point)
{
    if (!m_documentInfo || m_draggedEnd == DraggedEnd::kNone)
        return;
    GraphicsPoint onPage;
    CoreTextPageInfo* page = pagePointOf(point, &onPage);
    if (!page)
        return;
    // The ends are moved on a clone. Outside the field case in ModifyRangeForDragging, the
    // document receives the finished range through doSetSelectedTextRange, between the two change
    // notifications.
    Ref<DocumentRange> range = m_documentInfo->GetSelectionRange().Clone();
    DocumentPosition& dragged = m_draggedEnd == DraggedEnd::kStart ? *range->GetStart() : *range->GetEnd();
    DocumentLayoutHelper::updateDocumentPosition(dragged, onPage, *page, nullptr);
    // Dragged past the other end: the finger keeps the end it holds.
    if (range->GetEnd()->Compare(*range->GetStart()) > 0) {
        // With a selection from 10 to 20, dragging the start to 25 gives 25 to 20; the ends are
        // exchanged to 20 to 25 and the finger now holds the end.
        range = DocumentRange::Create(*range->GetEnd(), *range->GetStart());
        m_draggedEnd = m_draggedEnd == DraggedEnd::kStart ? DraggedEnd::kEnd : DraggedEnd::kStart;
    }
    // Must come after the exchange above, because the table case needs to know which end the
    // finger holds now.
    ModifyRangeForDragging(*range, m_draggedEnd == DraggedEnd::kEnd);
    selectionWillChange();
    doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(*range), false);
    selectionDidChange();
    // Handles or knobs as the mode now is; a field shows none.
    if (!m_fieldSelected)
        updateCursorPosition();
}

// Adjusts the range in place, and the first matching case wins: an end in a field, two cells of
// one table, ends in different containers, then many paragraphs in one container. It does nothing
// if either end has no paragraph.
void CoreTextScrollView::ModifyRangeForDragging(DocumentRange& range, bool draggingEnd)
{
    DocumentPosition& S = *range.GetStart();
    DocumentPosition& E = *range.GetEnd();
    Paragraph1* startParagraph = S.GetParagraph();
    Paragraph1* endParagraph = E.GetParagraph();
    if (!startParagraph || !endParagraph)
        return;
    // The table levels are brought up to date before GetTableLevel and GetTable_ read them below;
    // level 0 means that the end is in no table.
    DocumentLayoutHelper::updateDocumentPositionTableLevel(S);
    DocumentLayoutHelper::updateDocumentPositionTableLevel(E);
    BaseChildObject1* startContainer = startParagraph->GetParent();
    BaseChildObject1* endContainer = endParagraph->GetParent();
    Table1* startTable = S.GetTableLevel() > 0 ? S.GetTable_(1) : nullptr;
    Table1* endTable = E.GetTableLevel() > 0 ? E.GetTable_(1) : nullptr;
    Quv_Field* startField = S.GetFieldAtDocumentPosition();
    Quv_Field* endField = E.GetFieldAtDocumentPosition();
    // Worked out afresh on each move, so dragging out of a field ends the field selection.
    m_fieldSelected = startField || endField;
    // For two ends in the same parent, paragraphs 4 and 6 are still an ordinary selection, while 4
    // and 7 switch to whole paragraphs.
    bool wide = endParagraph->GetIndexInParent() - startParagraph->GetIndexInParent() > 2;
    if (startField || endField) {
        // A field is selected whole or not at all: one at offset 50 with length 8 pushes the start
        // back to 50 and the end on to 58.
        if (startField)
            S.MoveTo(startField->GetGlyphOffset());
        if (endField)
            E.MoveTo(endField->GetGlyphOffset() + endField->GetGlyphLength());
        if (m_documentInfo)
            m_documentInfo->SetSelectionRange(range);
        // The caller sees m_fieldSelected and skips updateCursorPosition, so the handles stay
        // hidden.
        selectionRangeController().ShowHandles(false);
    } else if (startTable && startTable == endTable && startContainer != endContainer) {
        // One table, two cells: the drag stays in the cell it started in.
        if (draggingEnd && startContainer && startContainer->GetKind() == NodeKind::TableCell) {
            // The held end stops inside the cell where the other end lies: a cell at offset 100
            // with length 20 holds it at 119.
            E.MoveTo(startContainer->GetGlyphOffset() + startContainer->GetGlyphLength() - 1);
        } else if (!draggingEnd && endContainer && endContainer->GetKind() == NodeKind::TableCell) {
            S.MoveTo(endContainer->GetGlyphOffset());
        }
        // A selection kept to one cell is never paragraph based, however many paragraphs the cell
        // has.
        wide = false;
    } else if (startContainer != endContainer) {
        // An end inside a table takes in the whole table on its side, wide or not. An end outside
        // one is moved to its paragraph's edge only when the range is wide.
        if (endTable)
            E.MoveTo(endTable->GetGlyphOffset() + endTable->GetGlyphLength() + 1);
        else if (wide)
            E.MoveToParagraphEnd(false);
        if (startTable)
            S.MoveTo(startTable->GetGlyphOffset());
        else if (wide)
            S.MoveToParagraphEnd(true);
    } else if (wide) {
        S.MoveToParagraphEnd(true);
        E.MoveToParagraphEnd(false);
    }
    // Called only on a change of mode, so successive moves within one mode do not switch it again.
    if (wide != m_paragraphBasedSelection)
        SetParagraphBasedSelection(wide, true);
}

// Moves the caret with the finger. A caret that lands in a field selects the whole field instead,
// and the next move out of it clears m_fieldSelected.
void CoreTextScrollView::updateDraggedInsertionPointFromPoint(GraphicsPoint point)
{
    GraphicsPoint onPage;
    CoreTextPageInfo* page = pagePointOf(point, &onPage);
    if (!page)
        return;
    setInsertionPointFromPoint(onPage, *page, true);
    // The caret keeps a page point there; the finger's is what follows.
    m_lastTouchedPoint = PixelPointToTextPoint(point);
    // Known to be set here, because pagePointOf returns a page only when there is a document.
    DocumentInfo& info = *m_documentInfo;
    if (Quv_Field* field = info.insertionPoint().GetFieldAtDocumentPosition()) {
        Ref<DocumentRange> whole = DocumentRange::Create(info.insertionPoint(), info.insertionPoint());
        whole->GetStart()->MoveTo(field->GetGlyphOffset());
        whole->GetEnd()->MoveTo(field->GetGlyphOffset() + field->GetGlyphLength());
        doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(*whole), false);
        selectionRangeController().ShowHandles(false);
        m_fieldSelected = true;
    } else {
        m_fieldSelected = false;
    }
}

// Places the caret and nothing more: unlike the dragging version it does not select a field and
// does not put the finger's point back into m_lastTouchedPoint.
void CoreTextScrollView::updateInsertionPointFromPoint(GraphicsPoint point)
{
    GraphicsPoint onPage;
    if (CoreTextPageInfo* page = pagePointOf(point, &onPage))
        setInsertionPointFromPoint(onPage, *page, true);
}

void CoreTextScrollView::touched()
{
    if (m_documentInfo)
        m_documentInfo->SetNextCharacterStyle(nullptr);
}

// ---- Automatic scrolling ----

void CoreTextScrollView::checkForAutoScroll()
{
    // Mixes two units: lh and m_lastTouchedPoint are in text units, while the offsets, ty and lhv
    // are in pixels. It does not check that a drag is under way; with no end held, scrolling moves
    // the caret.
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    const double top = contentOffset().y;
    const double H = frame().height;
    const double ty = TextUnitsToPixels(m_lastTouchedPoint.y);
    const double lh = info.lineHeightAtDocumentPosition(info.insertionPoint(), false);
    const double lhv = TextUnitsToPixels(lh);
    if (!std::isfinite(top) || !std::isfinite(ty) || !(lhv > 0))
        return;
    // What lies under the finger once the content has moved follows it,
    // so the finger held still keeps the scrolling going.
    auto follow = [&] {
        // Converted once and kept in q, because moving the caret overwrites m_lastTouchedPoint.
        const GraphicsPoint q = TextPointToPixelPoint(m_lastTouchedPoint);
        GraphicsPoint onPage;
        if (!pagePointOf(q, &onPage))
            return;
        if (m_draggedEnd != DraggedEnd::kNone)
            UpdateSelectionRangeFromDraggedSelectionStartOrEnd(q);
        else
            updateDraggedInsertionPointFromPoint(q);
        m_lastTouchedPoint = PixelPointToTextPoint(q);
        updateLoopWithLastTouchPoint(q);
    };
    // With the view's top at 1000, a height of 500 and the finger at 1480, 20 is left, so the text
    // moves one line. The touch point moves by the same line, which keeps it under the finger on
    // screen.
    if (std::trunc(top + H - ty) < kAutoScrollZone && top < contentSize().height) {
        setContentOffset({ contentOffset().x, top + lhv });
        m_lastTouchedPoint.y += lh;
        follow();
    }
    // The distance still left to scroll up, counting the top inset. With an inset of 64 and the
    // offset at -60 it is 4, so the step is cut from a full line to 4 and ends at -64.
    const double t = top + contentInset().top;
    if (std::trunc(ty - t) < kAutoScrollZone && t > 0) {
        setContentOffset({ contentOffset().x, top - std::min(t, lhv) });
        m_lastTouchedPoint.y -= std::min(PixelsToTextUnits(top), lh);
        follow();
    }
}

// ---- Touches ----

void CoreTextScrollView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UITouch* touch = FirstTouch(touches);
    if (!touch || !m_documentInfo) {
        FixScrollView::touchesBegan(touches, event);
        return;
    }
    if (isFirstResponder())
        HideMenu();
    // Fingers that come down together start no caret or selection gesture, and the state below is
    // left as it was.
    if (touches.size() > 1)
        return;
    const GraphicsPoint p = touch->locationInView(this);
    m_touchDownPoint = p;
    m_touchMoved = false;
    m_selectionDragging = false;
    m_draggedEnd = DraggedEnd::kNone;
    m_lastTouchedPoint = PixelPointToTextPoint(p);
    const bool allowed = shouldAllowSelectionEvents();
    DocumentInfo& info = *m_documentInfo;
    bool handled = false;
    if (touch->tapCount() == 2) {
        if (!m_fieldSelected && allowed) {
            // The first tap's lift put the insertion point in the word.
            selectWordAtInsertionPoint();
            updateCursorPosition();
            // Has to follow the word selection, since it gives up on an empty one. Its return
            // value says nothing in this mode and is ignored.
            HandlePointWithinSelectionStartOrEnd(p, true);
            startSelectionTimer();
            handled = true;
            stopKeyboardTimer();
        }
    } else if (touch->tapCount() == 1) {
        SelectionRangeController& handles = selectionRangeController();
        // Handles that are not visible cannot be grabbed. If a selection exists and the touch
        // misses both handles, nothing changes until the lift.
        if (allowed && handles.GetVisible() && HandlePointWithinSelectionStartOrEnd(p, false)) {
            handled = true;
            loop().setSelectionStyle(true);
            // In paragraph mode this call hides the loupe, so paragraph handles are dragged
            // without it.
            showSelectionLoop(!m_paragraphBasedSelection);
        } else if (allowed && info.GetSelectionRange().IsEmpty()) {
            GraphicsPoint onPage;
            if (CoreTextPageInfo* page = pagePointOf(p, &onPage)) {
                setInsertionPointFromPoint(onPage, *page, false);
                m_lastTouchedPoint = PixelPointToTextPoint(p);
                // A caret at a page break stays on this page.
                DocumentPosition* ending = page->endingDocumentPositionForInfo();
                info.SetFavourEarlierPage(ending && info.insertionPoint().Compare(*ending) == 0);
            }
            // No long press begins inside a field.
            if (!info.insertionPoint().GetFieldAtDocumentPosition())
                startLongPressTimer();
        }
    }
    startScrollTimer();
    // A grabbed handle or a double tap takes the finger over from scrolling; other touches can
    // still pan.
    setScrollEnabled(!handled);
    if (handled && allowed) {
        m_selectionDragging = true;
        updateVisiblePages(false);
    }
}

void CoreTextScrollView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    UITouch* touch = FirstTouch(touches);
    if (!touch || !m_documentInfo) {
        FixScrollView::touchesMoved(touches, event);
        return;
    }
    const GraphicsPoint p = touch->locationInView(this);
    // Tested on each axis separately: from (100, 100), a move to (109, 109) is still a tap, one to
    // (111, 100) is not. The flag stays set for the rest of the touch, even if the finger comes
    // back.
    if (std::abs(p.x - m_touchDownPoint.x) > kTapSlop || std::abs(p.y - m_touchDownPoint.y) > kTapSlop) {
        m_touchMoved = true;
        // A finger that moved before the press was long is no press.
        stopLongPressTimer();
    }
    // An ordinary pan stops here, so it moves neither the caret nor the stored touch point.
    if (!IsLoupeVisible() && !m_paragraphBasedSelection && !m_selectionDragging)
        return;
    m_lastTouchedPoint = PixelPointToTextPoint(p);
    if (m_draggedEnd != DraggedEnd::kNone)
        UpdateSelectionRangeFromDraggedSelectionStartOrEnd(p);
    else
        updateDraggedInsertionPointFromPoint(p);
    updateLoopWithLastTouchPoint(p);
}

void CoreTextScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UITouch* touch = FirstTouch(touches);
    if (!touch || !m_documentInfo) {
        FixScrollView::touchesEnded(touches, event);
        return;
    }
    const GraphicsPoint p = touch->locationInView(this);
    m_lastEventPosition = p;
    m_hasValidLastEventPosition = true;
    // Read before the cleanup at the end resets the flag and hides the loupe. A caret drag counts
    // as dragged with no end held, so its lift still places the caret even though the finger
    // moved.
    const bool dragged = m_selectionDragging || IsLoupeVisible();
    // A lift after dragging a handle keeps the selection it made; a pan
    // places nothing.
    if (touch->tapCount() == 1 && !(dragged && m_draggedEnd != DraggedEnd::kNone) && (!m_touchMoved || dragged)) {
        GraphicsPoint onPage;
        // Taken before the caret is placed, so that the spelling and tracked change handlers learn
        // what was selected when the finger lifted.
        const bool hadSelection = !m_documentInfo->GetSelectionRange().IsEmpty();
        if (CoreTextPageInfo* page = pagePointOf(p, &onPage)) {
            setInsertionPointFromPoint(onPage, *page, false);
            // An object, a misspelling or a tracked change under the finger
            // takes the tap; otherwise the caret shows where it landed.
            const bool main = !containingPageInfo;
            if (shouldAllowSelectionEvents() && !handleObjectSelected(*page)
                && !(m_documentInfo->spellCheckEnabled && SpellErrorTouchHandled(*page, hadSelection))
                && !(main && TrackChangeTouchHandled(*page, hadSelection))) {
                // Reached when none of the handlers took the tap, so an earlier selected change or
                // misspelling is let go.
                if (main && m_selectedTrackChange)
                    SetSelectedTrackChange(nullptr, page);
                if (m_spellErrorSelectionRange)
                    SetSelectedSpellError(nullptr, page);
                // A view already being edited shows its caret at once; otherwise focus waits for
                // the keyboard timer in case a second tap follows.
                if (isFirstResponder())
                    showCaretIfSelectionEmpty();
                else if (canBecomeFirstResponder())
                    startKeyboardTimer();
            }
        }
    } else if (touch->tapCount() >= 3 && !m_touchMoved && shouldAllowSelectionEvents()) {
        // The lift of a double tap reaches neither branch, so the word chosen in touchesBegan
        // stays selected.
        selectParagraphAtInsertionPoint();
        updateCursorPosition();
    }
    stopScrollTimer();
    stopSelectionTimer();
    stopLongPressTimer();
    if (IsLoupeVisible())
        showSelectionLoop(false);
    setScrollEnabled(true);
    if (m_selectionDragging) {
        m_selectionDragging = false;
        updateVisiblePages(false);
    }
    // Cleared only now, because the test for placing the caret above depends on which end was
    // held.
    m_draggedEnd = DraggedEnd::kNone;
    SetUndoBoundary();
    touched();
    if (m_viewDelegate)
        m_viewDelegate->touched();
}

void CoreTextScrollView::motionEnded(UIEventSubtype motion, UIEvent* event)
{
    if (motion != UIEventSubtype::kMotionShake) {
        FixScrollView::motionEnded(motion, event);
        return;
    }
    UIWindow* shown = window();
    // A shake with a finger still down is ignored. Without a window no touches can be counted, and
    // the shake is passed on.
    if (shown && shown->activeTouchCount() > 0)
        return;
    if (m_viewDelegate)
        m_viewDelegate->shakeGestureReceived();
}

void CoreTextScrollView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    // Interrupted: the gesture ends as a lift would for scrolling,
    // dragging and the loupe, without moving the caret.
    stopScrollTimer();
    stopLongPressTimer();
    stopSelectionTimer();
    showSelectionLoop(false);
    // A long press turns scrolling off without setting m_selectionDragging, so the scroll state
    // itself is checked as well.
    if (m_selectionDragging || !isScrollEnabled())
        setScrollEnabled(true);
    m_selectionDragging = false;
    m_draggedEnd = DraggedEnd::kNone;
    m_touchMoved = false;
    FixScrollView::touchesCancelled(touches, event);
}

// ---- First responder ----

bool CoreTextScrollView::resignFirstResponder()
{
    // The base class decides first; if it refuses, the delegate, selection and menu are left
    // alone.
    const bool resigned = FixScrollView::resignFirstResponder();
    if (resigned && m_documentInfo) {
        if (m_viewDelegate)
            m_viewDelegate->coreTextScrollViewDidResignFirstResponder();
        // The delegate has been told by now, so it is called before the selection is collapsed and
        // the handles and caret are hidden.
        if (m_hideSelectionOnNextResignation) {
            CollapseSelectionRange();
            selectionRangeController().SetVisible(false);
            cursorController().SetVisible(false);
        }
        HideMenu();
    }
    return resigned;
}

} // namespace kelmo
