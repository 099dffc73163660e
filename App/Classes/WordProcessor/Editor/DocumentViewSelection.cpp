// The document view's selection, touches, focus and caret scrolling.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

namespace {

constexpr double kLongPressSeconds = 0.5;
constexpr double kKeyboardSeconds = 0.5;
constexpr double kSelectionLoupeSeconds = 0.2;
// With the step below, a drag held at an edge scrolls 15 units ten times a second, about 150 units
// a second.
constexpr double kAutoScrollSeconds = 0.1;
constexpr double kAutoScrollStep = 15;
// How near the view's bottom a dragged end scrolls the view down (above
// its top scrolls it up).
constexpr double kAutoScrollMargin = 30;
// How near an end of the selection a press grabs it.
constexpr double kEndGrabDistance = 20;

} // namespace

// ---- Focus ----

bool DocumentView::becomeFirstResponder()
{
    // Read before the base call, which changes the answer. The hook then runs only on a real gain
    // of focus, and a repeated call does not restart the caret's blink.
    const bool was = isFirstResponder();
    if (!UIScrollView::becomeFirstResponder())
        return false;
    if (!was)
        didBecomeFirstResponder();
    return true;
}

bool DocumentView::resignFirstResponder()
{
    // Taken before the base call for the same reason: resigning without having had focus must not
    // commit a composition or redraw.
    const bool was = isFirstResponder();
    if (!UIScrollView::resignFirstResponder())
        return false;
    if (was)
        didResignFirstResponder();
    return true;
}

void DocumentView::didBecomeFirstResponder()
{
    caretEnabled = true;
    caretOn = true;
    // The blink starts again from a shown caret.
    startCaretTimer();
    setNeedsDisplay();
}

void DocumentView::didResignFirstResponder()
{
    // A composition in progress is committed, not lost.
    unmarkText();
    caretEnabled = false;
    caretOn = false;
    setNeedsDisplay();
}

// ---- Selection ----

void DocumentView::selectRange(const InsertionPoint& at, SelectionRange& range)
{
    // The range is first collapsed at the point, so the early return below leaves an empty,
    // unselected range instead of an old one.
    range.ipstart = at;
    range.ipend = at;
    range.selected = false;
    Paragraph* paragraph = at.paragraph;
    if (!paragraph || !livePoint(at))
        return;
    // The search runs on character indexes of the whole paragraph, not of one block, so a word
    // split over several blocks is still found whole.
    const uint32_t count = paragraph->getCharacterCount();
    const uint32_t index = paragraph->charIndexOfInsertionPoint(at);
    auto unitAt = [&](uint32_t i) {
        InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, i);
        return paragraph->getCharacterAtInsertionPoint(ip);
    };
    uint32_t from = index, to = index;
    const bool word = index < count && Paragraph::isWordCharacter(unitAt(index));
    const bool wordBefore = index > 0 && Paragraph::isWordCharacter(unitAt(index - 1));
    // With letters as word characters, index 5 in "cat dog" selects 4 to 7. Index 3, on the space,
    // takes the other branch and selects 3 to 4. At the paragraph's end there is no character to
    // test, so the word before decides: index 3 in "cat" selects 0 to 3. An end with no word
    // before it stays empty.
    if (word || (index == count && wordBefore) || (wordBefore && !word && index == count)) {
        // The run of word characters around the point.
        while (from > 0 && Paragraph::isWordCharacter(unitAt(from - 1)))
            --from;
        while (to < count && Paragraph::isWordCharacter(unitAt(to)))
            ++to;
    } else if (index < count) {
        // From the character through the run of other characters after it.
        to = index + 1;
        while (to < count && !Paragraph::isWordCharacter(unitAt(to)))
            ++to;
    }
    paragraph->updateInsertionPoint(range.ipstart, from);
    paragraph->updateInsertionPoint(range.ipend, to);
    // Setting an end by index does not place it on screen; the container works out the coordinates
    // that drawing and end grabbing use.
    if (DocumentObjectContainer* c = containerOf(at)) {
        c->updateInsertionPointPosition(range.ipstart);
        c->updateInsertionPointPosition(range.ipend);
    }
    // An empty range never counts as selected, so a flag that is set means there is something
    // between the ends.
    range.selected = !range.isEmpty();
    if (m_documentViewDelegate
        && m_documentViewDelegate->respondsToDocumentViewOperation(
            DocumentViewProtocol::Operation::kInsertionPointChanged))
        m_documentViewDelegate->insertionPointChanged();
    setNeedsDisplay();
}

void DocumentView::selectWordAtInsertionPoint()
{
    // Tested before selectionWillChange(), so an early return cannot leave that call without its
    // selectionDidChange().
    if (!livePoint(m_insertionPoint))
        return;
    selectionWillChange();
    selectRange(m_insertionPoint, m_selectedRange);
    // The caret goes to the end of the selection, where the next edit or caret scroll takes its
    // position from.
    m_insertionPoint = m_selectedRange.ipend;
    selectionDidChange();
}

void DocumentView::selectParagraphAtInsertionPoint()
{
    if (!livePoint(m_insertionPoint))
        return;
    selectionWillChange();
    Paragraph& paragraph = *m_insertionPoint.paragraph;
    // Both ends begin as copies of the caret, which gives them its paragraph, and are then moved
    // apart to the paragraph's start and end. An empty paragraph leaves them equal and nothing
    // selected.
    m_selectedRange.ipstart = m_insertionPoint;
    m_selectedRange.ipend = m_insertionPoint;
    paragraph.moveInsertionPointToStart(m_selectedRange.ipstart);
    paragraph.moveInsertionPointToEnd(m_selectedRange.ipend);
    if (DocumentObjectContainer* c = containerOf(m_insertionPoint)) {
        c->updateInsertionPointPosition(m_selectedRange.ipstart);
        c->updateInsertionPointPosition(m_selectedRange.ipend);
    }
    m_selectedRange.selected = !m_selectedRange.isEmpty();
    m_insertionPoint = m_selectedRange.ipend;
    selectionDidChange();
    setNeedsDisplay();
}

void DocumentView::selectDocument()
{
    if (!m_document || !m_document->firstDocumentObject())
        return;
    selectionWillChange();
    m_document->moveInsertionPointToStart(m_selectedRange.ipstart);
    m_document->moveInsertionPointToEnd(m_selectedRange.ipend);
    // Each end asks for its own container, since the first and last positions of the document need
    // not lie in the same one.
    for (InsertionPoint* end : { &m_selectedRange.ipstart, &m_selectedRange.ipend })
        if (DocumentObjectContainer* c = containerOf(*end))
            c->updateInsertionPointPosition(*end);
    m_selectedRange.selected = !m_selectedRange.isEmpty();
    m_insertionPoint = m_selectedRange.ipend;
    selectionDidChange();
    setNeedsDisplay();
}

// Drops the selection and leaves a caret where it began.
void DocumentView::setInsertionPointToSelectionStart()
{
    m_insertionPoint = m_selectedRange.ipstart;
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    setNeedsDisplay();
}

void DocumentView::updateInsertionPointFromPoint(GraphicsPoint point)
{
    if (!m_document || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    selectionWillChange();
    // A point below the text is pulled onto the document: at height 500, y is held to 0 to 499.
    // The inner max keeps the upper bound from going under the lower one when the document is less
    // than 1 high.
    const double y = std::clamp(point.y, 0.0, std::max(0.0, m_document->height() - 1));
    m_document->updateInsertionPoint(m_insertionPoint, LayoutPoint { std::max(point.x, 0.0), y });
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    // Stores the place the caret snapped to, not the finger's. touchesBegan() puts the finger's
    // point back afterwards.
    lastPointTouched = { m_insertionPoint.pt.x, m_insertionPoint.pt.y };
    // A moved caret shows at once instead of waiting for the next blink, but only while the view
    // has focus.
    caretOn = caretEnabled;
    selectionDidChange();
    setNeedsDisplay();
}

void DocumentView::updateSelectionFromUpdatedPoint(GraphicsPoint point)
{
    // The anchor is the end that stays put, set by touchesBegan(). If it is no longer live, the
    // drag changes nothing.
    if (!m_document || !livePoint(m_dragAnchor) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    InsertionPoint moved = m_dragAnchor;
    const double y = std::clamp(point.y, 0.0, std::max(0.0, m_document->height() - 1));
    m_document->updateInsertionPoint(moved, LayoutPoint { std::max(point.x, 0.0), y });
    if (!livePoint(moved))
        return;
    // Wrapped as text positions so that comparePosition() decides their order in the document;
    // their coordinates alone would not.
    RefPtr<UITextPosition> a = UITextInputInsertionPoint::Create(m_dragAnchor, this);
    RefPtr<UITextPosition> b = UITextInputInsertionPoint::Create(moved, this);
    // The ends swap when the free end passes the fixed one.
    m_dragEndIsStart = comparePosition(b.get(), a.get()) == UIComparisonResult::kAscending;
    // With the anchor at character 10, a finger at 4 gives 4 to 10 with the dragged end as the
    // start; moving on to 15 gives 10 to 15 with the dragged end as the end.
    m_selectedRange.ipstart = m_dragEndIsStart ? moved : m_dragAnchor;
    m_selectedRange.ipend = m_dragEndIsStart ? m_dragAnchor : moved;
    m_selectedRange.selected = !m_selectedRange.isEmpty();
    // The caret follows the finger, so during a drag it can be at the start of the selection,
    // unlike after a word or paragraph selection.
    m_insertionPoint = moved;
    setNeedsDisplay();
}

// Force overrides scrollingDisabled but not an edit run in progress, which holds scrolling back
// either way.
void DocumentView::scrollCaretIntoViewForce(bool force)
{
    if (!m_document || !m_insertionPoint.paragraph || (scrollingDisabled && !force) || m_editRun)
        return;
    const GraphicsRect caret = caretRectForInsertionPoint(m_insertionPoint);
    const GraphicsPoint offset = contentOffset();
    // The keyboard covers the bottom of the view, so that part does not count as visible.
    const double visible = frame().height - (keyboardVisible ? keyboardHeight : 0);
    double y = offset.y;
    // Scrolls by the least that shows the caret. With 350 visible and an offset of 100, a caret at
    // y 480, 20 high, ends at 500, beyond 450, so the offset becomes 500 - 350 = 150. A caret
    // already in sight moves nothing.
    if (caret.y < offset.y)
        y = caret.y;
    else if (caret.y + caret.height > offset.y + visible)
        y = caret.y + caret.height - visible;
    if (y != offset.y)
        setContentOffset(clampedOffset({ offset.x, y }));
}

// ---- The loupe ----

void DocumentView::willShowLoupe()
{
    if (m_loopView)
        m_loopView->setViewref(this);
}

void DocumentView::didHideLoupe()
{
    // The loupe stays in m_loopView for reuse, so its reference to this view is dropped while it
    // is off screen.
    if (m_loopView)
        m_loopView->setViewref(nullptr);
}

namespace {

// The loupe parameter is the view's own m_loopView, passed by reference: the one made on first use
// is found by willShowLoupe() below and is reused later. Without a parent view to hold it, nothing
// is shown.
void ShowLoupe(DocumentView& view, RefPtr<NewMagnifierView>& loupe, bool selection)
{
    UIView* parent = view.loopParentView() ? view.loopParentView() : view.superview();
    if (!parent)
        return;
    if (!loupe)
        loupe = NewMagnifierView::viewWithFrame({ 0, 0, NewMagnifierView::kCircleSize, NewMagnifierView::kCircleSize });
    loupe->clearCache();
    loupe->setSelectionStyle(selection);
    view.willShowLoupe();
    if (loupe->superview() != parent)
        parent->addSubview(*loupe);
    // Must follow addSubview(), since the update does nothing while the loupe has no superview.
    view.updateLoopWithLastTouchPoint(view.lastPointTouched);
}

} // namespace

void DocumentView::showRoundLoop()
{
    ShowLoupe(*this, m_loopView, false);
}

void DocumentView::showSelectionLoop(bool on)
{
    if (on) {
        ShowLoupe(*this, m_loopView, true);
        return;
    }
    // Takes down either style of loupe and does nothing when none is showing, so touchesEnded()
    // can call it after every touch.
    if (m_loopView && m_loopView->superview()) {
        m_loopView->removeFromSuperview();
        didHideLoupe();
    }
}

void DocumentView::updateLoopWithLastTouchPoint(GraphicsPoint point)
{
    if (!m_loopView || !m_loopView->superview() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    m_loopView->setTouchPoint(point);
    m_loopView->setLineHeight(0);
    // While a selection end is dragged, the loupe follows the finger sideways but keeps to the
    // line of the moving end. Its line height stays 0 if that line cannot be found.
    if (m_loopView->selectionStyle()) {
        const InsertionPoint& end = m_dragEndIsStart ? m_selectedRange.ipstart : m_selectedRange.ipend;
        m_loopView->setTouchPoint({ point.x, end.pt.y });
        if (end.paragraph && end.block)
            if (const Line* line = end.paragraph->getLineFromBlock(end.block, end.uiBlockIndex))
                m_loopView->setLineHeight(line->height);
    }
    const GraphicsPoint offset = GetLoupeOffset();
    m_loopView->setXOffset(offset.x);
    m_loopView->setYOffset(offset.y);
    m_loopView->setNeedsDisplay();
}

// ---- Touches ----

void DocumentView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // After focus, composition and undo are dealt with, the touch goes to the first that claims
    // it: a handle of the selected picture, an end of the selection, then the tap count. The first
    // two return early, so they neither move the caret nor start the hold timer.
    if (touches.empty() || !m_document)
        return;
    UITouch& touch = *touches.front();
    const GraphicsPoint point = touch.locationInView(this);
    movedSinceLastTouchStart = false;
    // A new touch takes the menu away (and one still to come).
    replaceTimer(m_menuTimer, nullptr);
    if (isFirstResponder())
        hideMenuIfShowing();
    if (!viewOnly && !isFirstResponder()) {
        if (UIKeyboard::hardwareKeyboard()) {
            becomeFirstResponder();
        } else {
            // The keyboard comes up after the tap settles, unless a second
            // tap (a word selection) stops it.
            DocumentView* view = this;
            // The callback lets go of its timer first, then checks focus again, which may have
            // arrived another way during the half second.
            setKeyboardTimer(UIApplication::runLoop().ScheduleTimer(kKeyboardSeconds, false, [view](Timer&) {
                view->setKeyboardTimer(nullptr);
                if (!view->isFirstResponder())
                    view->becomeFirstResponder();
            }));
        }
    }
    // The composition ends here, before the touch can move the caret away from the marked text.
    if (m_rangeOfMarkedText)
        unmarkText();
    setUndoBoundary();
    const int taps = touch.tapCount();
    selectionDragging = false;
    // A handle of the selected picture grabbed: a resize until the release.
    if (selectedImageBlock()) {
        // Three outcomes: a handle that resizes takes the touch, a miss deselects the picture, and
        // a handle that cannot start a resize lets the touch go on as an ordinary one.
        const int32_t handle = imageHandleAtPoint(point);
        if (handle && beginImageResize(handle)) {
            lastPointTouched = point;
            return;
        }
        if (!handle)
            setSelectedImageBlock(nullptr);
    }
    if (taps == 1 && m_selectedRange.selected) {
        // A press on an end of the selection drags that end; the view does
        // not pan meanwhile.
        auto near = [&](const InsertionPoint& end) {
            const GraphicsRect caret = caretRectForInsertionPoint(end);
            return std::abs(point.x - caret.x) <= kEndGrabDistance && point.y >= caret.y - kEndGrabDistance
                && point.y <= caret.y + caret.height + kEndGrabDistance;
        };
        // The end is tried before the start, so in a selection short enough for both to be in
        // reach the end is dragged. The anchor is the opposite one.
        const bool onEnd = near(m_selectedRange.ipend);
        if (onEnd || near(m_selectedRange.ipstart)) {
            m_dragAnchor = onEnd ? m_selectedRange.ipstart : m_selectedRange.ipend;
            selectionDragging = true;
            setScrollEnabled(false);
            lastPointTouched = point;
            DocumentView* view = this;
            // The loupe waits 0.2 seconds, and the flag is checked again because the drag may be
            // over by then.
            setSelectionTimer(UIApplication::runLoop().ScheduleTimer(kSelectionLoupeSeconds, false, [view](Timer&) {
                if (view->selectionDragging)
                    view->showSelectionLoop(true);
            }));
            return;
        }
    }
    if (taps == 2) {
        selectWordAtInsertionPoint();
    } else if (taps >= 3) {
        selectParagraphAtInsertionPoint();
    } else {
        // Places the caret first, because selectImageAtInsertionPoint() looks for a picture where
        // the caret is.
        updateInsertionPointFromPoint(point);
        // A tap before a picture selects it (its handles show).
        selectImageAtInsertionPoint();
        // A hold shows the loupe.
        DocumentView* view = this;
        // Once this fires, longPress makes touchesMoved() carry the caret along with the finger;
        // scrolling is turned off so the same movement does not pan the view. A release before
        // then stops the timer.
        setRangeTimer(UIApplication::runLoop().ScheduleTimer(kLongPressSeconds, false, [view](Timer&) {
            view->longPress = true;
            view->setScrollEnabled(false);
            view->showRoundLoop();
            view->setNeedsDisplay();
        }));
    }
    lastPointTouched = point;
}

void DocumentView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !m_document)
        return;
    // A resize takes every move until release, so neither the caret nor the selection changes
    // under it.
    if (imageResizeHandle) {
        resizeSelectedImageToPoint(touches.front()->locationInView(this));
        return;
    }
    // A move before a hold or an end drag has begun is left alone here, and the hold timer keeps
    // running.
    if (!selectionDragging && !longPress)
        return;
    const GraphicsPoint point = touches.front()->locationInView(this);
    movedSinceLastTouchStart = true;
    lastPointTouched = point;
    // A hold moves the caret only; extending a selection needs a grabbed end.
    if (longPress) {
        updateInsertionPointFromPoint(point);
        updateLoopWithLastTouchPoint(point);
        return;
    }
    stopRangeTimer();
    // The selection is updated before the loupe, which reads the moved end for its height and
    // line.
    updateSelectionFromUpdatedPoint(point);
    updateLoopWithLastTouchPoint(point);
    // Near the top or bottom the view scrolls while the pointer stays.
    const GraphicsPoint offset = contentOffset();
    // The point is in content coordinates, so the offset is added to the frame's height. At offset
    // 200 and height 400 the bottom is 600: y 575 is past 570 and starts scrolling down, y 190 is
    // above 200 and starts scrolling up. A timer already running is kept, since replacing it on
    // every move would keep putting off its next step.
    const double bottom = offset.y + frame().height;
    const bool nearEdge = point.y > bottom - kAutoScrollMargin || point.y < offset.y;
    if (nearEdge && !scrollTimer()) {
        DocumentView* view = this;
        setScrollTimer(UIApplication::runLoop().ScheduleTimer(kAutoScrollSeconds, true, [view](Timer&) {
            const GraphicsPoint at = view->contentOffset();
            // Which half of the view the finger is in gives the direction, so one timer serves
            // both edges.
            const double down = view->lastPointTouched.y > at.y + view->frame().height / 2 ? 1 : -1;
            const GraphicsPoint to = view->clampedOffset({ at.x, at.y + down * kAutoScrollStep });
            // At either limit of the document the clamped offset does not change, and the tick
            // does nothing.
            if (to == at)
                return;
            view->setContentOffset(to);
            // The finger is still on screen while the content moves beneath it, so its content
            // position shifts by the distance scrolled. Without this the selection would stop
            // growing as the view scrolls.
            view->lastPointTouched.y += to.y - at.y;
            view->updateSelectionFromUpdatedPoint(view->lastPointTouched);
            view->updateLoopWithLastTouchPoint(view->lastPointTouched);
        }));
    } else if (!nearEdge) {
        setScrollTimer(nullptr);
    }
}

void DocumentView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    // Comes first, while the handle still marks the touch as a resize; the shared clean-up below
    // runs afterwards as well.
    if (imageResizeHandle)
        endImageResize();
    stopRangeTimer();
    setScrollTimer(nullptr);
    // Noted now because both flags are cleared below, before scrolling is restored.
    const bool held = longPress || selectionDragging;
    // An empty set counts as 0 taps, which rules out both the menu for a multiple tap and the
    // table and spelling check. In that check handleObjectSelected() is called ahead of
    // spellCheckEnabled, so a tap on a table still acts with spelling off.
    const int taps = touches.empty() ? 0 : touches.front()->tapCount();
    // The menu follows a hold, an end that was really dragged, or a multiple tap that selected
    // something. Pressing an end without moving it brings up no menu by itself.
    const bool chosen
        = longPress || (selectionDragging && movedSinceLastTouchStart) || (taps >= 2 && m_selectedRange.selected);
    if (chosen && m_document)
        showMenuLater(kMenuAfterTouchSeconds);
    // A tap into a table selects it whole; one that placed the caret on a
    // misspelled word offers its guesses.
    if (taps == 1 && !held && !m_selectedRange.selected && touches.size() == 1 && m_document && !handleObjectSelected()
        && spellCheckEnabled)
        handlePossibleSpellErrorTouched();
    showSelectionLoop(false);
    stopSelectionTimer();
    selectionDragging = false;
    longPress = false;
    // Only a hold or an end drag turned scrolling off on this path; endImageResize() has already
    // restored it for a resize.
    if (held && !scrollingDisabled)
        setScrollEnabled(true);
    setNeedsDisplay();
}

void DocumentView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    // A hold the system cancelled ends as a lifted finger does: the caret
    // is drawn again and the view scrolls again.
    touchesEnded(touches, event);
}

// ---- Actions ----

bool DocumentView::canPerformAction(const std::string& action, Object* sender)
{
    // The order of the tests matters: undo, redo, selecting and copying are answered before the
    // read-only test, so they stay available in a view that cannot be edited.
    if (action == "undo:")
        return m_undoManager2->canUndo();
    if (action == "redo:")
        return m_undoManager2->canRedo();
    // The edit menu's items, in this order.
    if (action == "select:" || action == "selectAll:")
        return m_document != nullptr && !m_selectedRange.selected;
    if (action == "copy:")
        return m_selectedRange.selected;
    if (readOnly || viewOnly)
        return false;
    // While a misspelling is chosen only its suggestions are offered.
    if (m_spellErrorSelectionRange.selected)
        return action == "noReplacementsFound" || action.rfind("spellCorrectionChosen", 0) == 0;
    // Reached only when no misspelling is chosen, so paste and cut are not offered beside its
    // suggestions.
    if (action == "paste:")
        return m_document != nullptr;
    if (action == "cut:")
        return m_selectedRange.selected;
    return UIScrollView::canPerformAction(action, sender);
}

// Does not repeat the tests of canPerformAction(), so callers should ask that first. Copy, cut and
// paste return their own result; the other actions handled here return true once called.
bool DocumentView::performAction(const std::string& action, Object* sender)
{
    if (action == "undo:") {
        // Ends any composition before undoing, so the undo does not run with marked text still
        // open.
        unmarkText();
        performUndo();
        return true;
    }
    if (action == "redo:") {
        performRedo();
        return true;
    }
    if (action == "selectAll:") {
        selectAll();
        return true;
    }
    if (action == "select:") {
        select();
        return true;
    }
    if (action == "copy:")
        return performCopy();
    if (action == "noReplacementsFound") {
        noReplacementsFound();
        return true;
    }
    // The name must be the prefix plus exactly one digit: "spellCorrectionChosen2" picks the
    // suggestion at index 2. A missing digit, a second one, or one not below
    // kMaxSpellingSuggestions goes on to the base class.
    if (constexpr std::string_view chosen = "spellCorrectionChosen"; action.size() == chosen.size() + 1
        && action.rfind(chosen, 0) == 0 && action.back() >= '0'
        && action.back() < char('0' + kMaxSpellingSuggestions)) {
        spellCorrectionChosenAt(size_t(action.back() - '0'));
        return true;
    }
    if (action == "cut:")
        return cut();
    if (action == "paste:")
        return paste();
    return UIScrollView::performAction(action, sender);
}

} // namespace kelmo
