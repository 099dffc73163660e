// CoreTextScrollView: the caret and the handles placed from the layout
// state's selection, scrolling the caret into view, programmatic zoom,
// rotation and first responder; the view-level edits and selection
// commands the text input and the touches use.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Extra distance handed to scrollCaretIntoView by callers that want the caret clear of the edge
// instead of touching it.
constexpr double kCaretMargin = 20;
// At this scale a frame 1000 wide shows 400 of content, see zoomRectForScrollView.
constexpr double kZoomToCaretScale = 2.5;
constexpr double kZoomSeconds = 0.4;

// Hides without animation. Callers that want the menu back later must note its visibility first,
// since it reads as hidden afterwards.
void HideMenuIfShowing()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, false);
}

bool FiniteRect(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

} // namespace

// Creates the caret controller on first use, so asking for it has a side effect. Code that only
// wants to know whether the caret shows goes through caretShown instead.
CursorController& CoreTextScrollView::cursorController()
{
    if (!m_cursorController) {
        m_cursorController = CursorController::initWithParent(this);
        addSubview(m_cursorController->GetCursorView());
    }
    // Set again on each call, not just at creation, so the controller follows when the view's
    // document info has been replaced.
    m_cursorController->setDocumentInfo(m_documentInfo.get());
    return *m_cursorController;
}

SelectionRangeController& CoreTextScrollView::selectionRangeController()
{
    if (!m_selectionRangeController) {
        m_selectionRangeController = SelectionRangeController::initWithParent(this);
        SelectionRangeController& c = *m_selectionRangeController;
        // The four handles become subviews once, at creation. Adding them outside this branch
        // would repeat it on each access.
        for (SelectionHandleView* view : { &c.selectionStartHandle(), &c.selectionEndHandle(),
                 &c.paragraphSelectionStartHandle(), &c.paragraphSelectionEndHandle() })
            addSubview(*view);
    }
    m_selectionRangeController->setDocumentInfo(m_documentInfo.get());
    return *m_selectionRangeController;
}

// The flag changes in either case. The loupe is switched to the opposite of the flag and the pages
// are redrawn just when updateLoupe is set.
void CoreTextScrollView::SetParagraphBasedSelection(bool on, bool updateLoupe)
{
    m_paragraphBasedSelection = on;
    if (updateLoupe) {
        showSelectionLoop(!on);
        redrawPages();
    }
}

// Horizontal place of the displayed page view, which setCursorPosition hands to the caret and the
// handles. It is 0 while the displayed slot has no view.
double CoreTextScrollView::pageViewsOffset() const
{
    const CoreTextPageView* view = pageViewAt(displayedSlot());
    return view ? view->frame().x : 0;
}

GraphicsPoint CoreTextScrollView::pointFromDocumentPosition(const DocumentPosition& position)
{
    return pointFromDocumentPosition(position, m_documentInfo ? m_documentInfo->favourStartOfLine : true);
}

// Finds the page holding the position, asks the layout for a point on that page in text units,
// then converts it to pixels in the content. Without a document or page the result is a default
// point, which a caller can't tell from a real one at the origin.
GraphicsPoint CoreTextScrollView::pointFromDocumentPosition(const DocumentPosition& position, bool favourStartOfLine)
{
    if (!m_documentInfo)
        return {};
    DocumentInfo& info = *m_documentInfo;
    // An offset on a page boundary can belong to two pages; this picks which one answers.
    const bool earlier = info.GetFavourEarlierPage();
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), earlier);
    if (!page)
        return {};
    const GraphicsPoint p = DocumentLayoutHelper::pointFromDocumentPosition(position, *page, favourStartOfLine);
    // Only y gets the page's origin added. x stays relative to the page, which is why caret
    // placement passes pageViewsOffset along separately.
    return { TextUnitsToPixels(p.x), TextUnitsToPixels(p.y) + yFromPage(page->pageIndex) };
}

// Places the caret or the handles for a range but does not store it as the document's selection;
// callers do that themselves. Despite the const range, the table levels of its two positions are
// updated here.
void CoreTextScrollView::setCursorPosition(const DocumentRange& range, bool show, bool tellDelegate)
{
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    if (range.GetStart()->IsAtStartOfDocument())
        info.setFavoursStartOfLine(true);
    const double o = pageViewsOffset();
    SelectionRangeController& handles = selectionRangeController();
    CursorController& caret = cursorController();
    // Read before the handles change: the redraw test below needs to know whether a selection was
    // on show until now.
    const bool handlesWereVisible = handles.GetVisible();
    if (range.IsEmpty()) {
        handles.SetVisible(false);
        // A collapsed selection shows its caret too, so typing over a
        // selection leaves one.
        if (show && !caret.GetVisible())
            caret.SetVisible(true);
        // The caret moves even when show is false, so a hidden caret is already in place when
        // something turns it on.
        caret.setCursorPosition(*range.GetStart(), o);
    } else {
        caret.SetVisible(false);
        if (show)
            handles.SetVisible(true);
        // With show false the handles still get the new range but keep their present visibility.
        handles.SetSelectionRange(range, o);
    }
    // A selection from a table's first glyph to past its end counts as
    // outside the table.
    DocumentPosition& start = *range.GetStart();
    // The levels are refreshed first, since the table test below reads the start's level to find
    // its table.
    DocumentLayoutHelper::updateDocumentPositionTableLevel(start);
    DocumentLayoutHelper::updateDocumentPositionTableLevel(*range.GetEnd());
    if (start.GetTableLevel() > 0) {
        if (Table1* table = start.GetTable_(static_cast<uint32_t>(start.GetTableLevel()))) {
            // With a table at glyph 40 of length 10, after is 50. A selection 40 to 50 gets its
            // start level set to 0, while 41 to 50 or 40 to 49 keeps the level inside the table.
            const int64_t first = table->GetGlyphOffset();
            const int64_t after = first + table->GetGlyphLength();
            if (start.GetGlyphOffset() == first && range.GetEnd()->GetGlyphOffset() >= after)
                start.SetTableLevel(0);
        }
    }
    // Moving a plain caret redraws no pages. A range needs the redraw, and so does the collapse of
    // one, which handlesWereVisible catches. While an automatic zoom runs the redraw is left out.
    if (!m_autoZooming && (!range.IsEmpty() || handlesWereVisible))
        redrawPages();
    // Told last, so the delegate finds the caret, handles and table levels already updated.
    if (tellDelegate && m_viewDelegate)
        m_viewDelegate->selectionChanged();
}

void CoreTextScrollView::updateCursorPosition(bool show)
{
    if (m_documentInfo)
        setCursorPosition(m_documentInfo->GetSelectionRange(), show, true);
}

// For refreshes where nothing was selected anew: it shows the caret or handles at the stored
// selection and sends no selectionChanged.
void CoreTextScrollView::updateCursorPositionWithoutInformingDelegate()
{
    if (m_documentInfo)
        setCursorPosition(m_documentInfo->GetSelectionRange(), true, false);
}

// Stores the range as the document's selection, moves the insertion point to one of its ends, then
// places the caret or handles. It does not notify the text input delegate, so callers that need
// that bracket the call themselves.
void CoreTextScrollView::doSetSelectedTextRange(const CoreTextRange& selected, bool scroll)
{
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    // Cloned before SetSelectionRange, because the getter returns a reference to the document
    // info's own range and the old ends are compared below.
    Ref<DocumentRange> old = info.GetSelectionRange().Clone();
    Ref<DocumentRange> range = selected.GetDocumentRange();
    info.SetSelectionRange(*range);
    // The insertion point goes to the end only when a range grows out of a caret. From a caret at
    // 5, selecting 5 to 9 puts it at 9; changing 5 to 9 into 3 to 9 then puts it at 3.
    if (range->IsEmpty() || !old->IsEmpty())
        info.insertionPoint().Copy(*range->GetStart());
    else
        info.insertionPoint().Copy(*range->GetEnd());
    updateCursorPosition(false);
    if (scroll) {
        // Chooses which end the scroll follows. Going from 5 to 9 to 5 to 12 leaves the start
        // alone, so the end at 12 is followed; going to 3 to 9 follows the start.
        const bool startChanged = range->IsEmpty() || range->GetStart()->Compare(*old->GetStart()) != 0;
        scrollCaretIntoView(true, false, startChanged, kCaretMargin);
    }
}

// The document info collapses its selection first; the result is then run through
// doSetSelectedTextRange so the insertion point and the caret follow it.
void CoreTextScrollView::CollapseSelectionRange()
{
    if (!m_documentInfo)
        return;
    m_documentInfo->CollapseSelectionRange();
    doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(m_documentInfo->GetSelectionRange()), false);
}

// The point is relative to the page and in text units. The text input delegate is told before and
// after the document changes, so the update must stay between the two calls.
void CoreTextScrollView::setInsertionPointFromPoint(GraphicsPoint point, CoreTextPageInfo& page, bool show)
{
    if (!m_documentInfo)
        return;
    selectionWillChange();
    m_documentInfo->UpdateInsertionPointFromPoint(point, page);
    selectionDidChange();
    // Kept in text units measured down the whole document, so the page's pixel origin is converted
    // before it is added.
    m_lastTouchedPoint = { point.x, point.y + PixelsToTextUnits(yFromPage(page.pageIndex)) };
    SetParagraphBasedSelection(false, false);
    setCursorPosition(m_documentInfo->GetSelectionRange(), show, true);
}

void CoreTextScrollView::selectionWillChange()
{
    if (UITextInputDelegate* delegate = inputDelegate())
        delegate->selectionWillChange(this);
}

void CoreTextScrollView::selectionDidChange()
{
    if (UITextInputDelegate* delegate = inputDelegate())
        delegate->selectionDidChange(this);
}

// Moves the caret to a position and scrolls there. A null position is ignored.
void CoreTextScrollView::setCursorAndScrollToPosition(const DocumentPosition* position)
{
    if (!position || !m_documentInfo)
        return;
    setCursorPosition(*DocumentRange::Create(*position, *position), true, true);
    // Must come before the scroll, which looks up its page from the insertion point.
    m_documentInfo->setInsertionPoint(*position);
    scrollToCaretNeedVisiblePagesUpdate(false, true, true, true, kCaretMargin);
    setCaretOn(true);
}

void CoreTextScrollView::showCaretIfSelectionEmpty()
{
    if (m_documentInfo && m_documentInfo->GetSelectionRange().IsEmpty())
        setCaretOn(true);
}

// Reads the member directly, so asking does not create the controller.
bool CoreTextScrollView::caretShown() const
{
    return m_cursorController && m_cursorController->GetVisible();
}

void CoreTextScrollView::setCaretOn(bool on)
{
    cursorController().SetVisible(on);
}

// Overwrites the last touched point with the caret's place, so after typing or deleting it no
// longer refers to the spot touched before the edit.
void CoreTextScrollView::rememberInsertionPointAsLastTouched(bool favourEarlierPage)
{
    if (!m_documentInfo)
        return;
    m_lastTouchedPoint
        = m_documentInfo->pointFromDocumentPosition(m_documentInfo->insertionPoint(), favourEarlierPage, false);
}

// ---- Scrolling ----

bool CoreTextScrollView::isPageVisible(int64_t index) const
{
    // A page counts as visible when one of the page views holds it, even if it is scrolled outside
    // the frame. Slots may be empty or have no page yet.
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot && slot->pageInfo() && slot->pageInfo()->pageIndex == index)
            return true;
    return false;
}

void CoreTextScrollView::scrollToCaretNeedVisiblePagesUpdate(
    bool update, bool evenIfSelected, bool animated, bool rangeStartChanged, double additionalVerticalScroll)
{
    if (!m_documentInfo)
        return;
    if (update)
        updateVisiblePages();
    DocumentInfo& info = *m_documentInfo;
    // A caret on a page without a page view first needs that page brought in; scrollCaretIntoView
    // then does the fine adjustment.
    if (CoreTextPageInfo* page
        = info.pageContainingDocumentPosition(info.insertionPoint().GetGlyphOffset(), info.GetFavourEarlierPage());
        page && !isPageVisible(page->pageIndex))
        setPage(page->pageIndex);
    scrollCaretIntoView(evenIfSelected, animated, rangeStartChanged, additionalVerticalScroll);
}

// Scrolls just far enough to show one end of the selection. A range is left alone unless
// evenIfSelected is set, and nothing scrolls during an automatic zoom, which moves the content
// itself.
void CoreTextScrollView::scrollCaretIntoView(bool evenIfSelected, bool animated, bool rangeStartChanged, double m)
{
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    DocumentRange& selection = info.GetSelectionRange();
    if ((!selection.IsEmpty() && !evenIfSelected) || m_autoZooming)
        return;
    const DocumentPosition& tracked = rangeStartChanged ? *selection.GetStart() : *selection.GetEnd();
    const GraphicsPoint p = pointFromDocumentPosition(tracked);
    // The height comes from the insertion point's line, while the place comes from the tracked
    // end.
    const double h = TextUnitsToPixels(info.lineHeightAtDocumentPosition(info.insertionPoint(), false));
    const GraphicsRect f = frame();
    const GraphicsPoint offset = contentOffset();
    const double t = contentInset().top;
    bool moved = false;
    // A point or height that is not finite would otherwise end up in the content offset.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(h))
        return;
    // With offset 0, frame height 600, p.y 590, h 20 and m 20, the bottom at 610 is past 600. The
    // new offset is 590 - 600 + 20 + 20 = 30, leaving the line's bottom 20 above the edge.
    if (p.y + h > offset.y + f.height) {
        setContentOffset({ contentOffset().x, std::max(0.0, p.y - f.height + h + m) }, animated);
        moved = true;
    } else if (p.y < offset.y + t) {
        // The line lands just below the top inset, with no margin added. For an inset of 64, a
        // frame at y 0 and p.y 300 the offset becomes 236. The lower bound is -t, not 0, because
        // the content rests there under an inset.
        setContentOffset({ contentOffset().x, std::max(-t, p.y - f.y - t) }, animated);
        moved = true;
    }
    // Sideways scrolling is done on phones alone.
    if (UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPhone) {
        if (p.x > offset.x + f.width) {
            // contentOffset is read again here, as the saved offset would undo an immediate
            // vertical move made just above.
            setContentOffset({ std::max(0.0, p.x - f.width + m), contentOffset().y }, animated);
            moved = true;
        } else if (p.x < offset.x) {
            setContentOffset({ std::max(0.0, p.x - f.x - m), contentOffset().y }, animated);
            moved = true;
        }
    }
    if (moved) {
        // A menu shown or about to show comes back once the scroll ends.
        if (m_willShowMenu || UIMenuController::sharedMenuController().isMenuVisible())
            m_reshowMenuAfterScroll = true;
        // Comes after the reshow flag is set, since hiding the menu makes isMenuVisible false.
        HideMenuIfShowing();
    }
}

// ---- Zoom ----

GraphicsRect CoreTextScrollView::zoomRectForScrollView(const UIScrollView& view, float scale, GraphicsPoint c) const
{
    // The frame's size supplies the zoomed rectangle's proportions, and the current offset with
    // this size is the fallback for unusable input.
    const GraphicsRect f = view.frame();
    // A scale that is not a positive finite number keeps what is shown.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(c.x) || !std::isfinite(c.y))
        return { contentOffset().x, contentOffset().y, f.width, f.height };
    const double w = f.width / scale, h = f.height / scale;
    // A 1000 by 800 frame at scale 2.5 gives 400 by 320. Around the centre 500, 100 that starts at
    // x 300 and y -60, which becomes 0, so near the top or left edge the centre is not kept.
    GraphicsRect r { std::max(0.0, c.x - w / 2), std::max(0.0, c.y - h / 2), w, h };
    return FiniteRect(r) ? r : GraphicsRect { contentOffset().x, contentOffset().y, f.width, f.height };
}

void CoreTextScrollView::zoomToCGRect(const GraphicsRect& rect)
{
    const GraphicsPoint c { rect.x + rect.width / 2, rect.y + rect.height / 2 };
    const GraphicsRect z = zoomRectForScrollView(*this, float(kZoomToCaretScale), c);
    // Set before the animation so that caret updates during it neither redraw the pages nor
    // scroll. zoomToCaretFinished clears it.
    m_autoZooming = true;
    // The completion holds this reference, which keeps the view alive until the animation has
    // ended.
    Ref<CoreTextScrollView> self(*this);
    UIView::animateWithDuration(
        kZoomSeconds, 0, [this, z] { zoomToRect(z, false); }, [self](bool) { self->zoomToCaretFinished(); });
}

void CoreTextScrollView::zoomToCaret()
{
    if (m_documentInfo)
        zoomToCGRect(cursorController().GetCursorRect(m_documentInfo->insertionPoint()));
}

// Zooms without animation, so the finishing step is called directly instead of from a completion.
void CoreTextScrollView::zoomCaretToTopLeftOfView()
{
    if (!m_documentInfo)
        return;
    const GraphicsRect r = cursorController().GetCursorRect(m_documentInfo->insertionPoint());
    zoomToRect(
        zoomRectForScrollView(*this, float(kZoomToCaretScale), { r.x + r.width / 2, r.y + r.height / 2 }), false);
    zoomToCaretFinished();
    // The rectangle is asked for again because the zoom has changed where the caret is. It then
    // sits 10 from the left and top of the view.
    const GraphicsRect after = cursorController().GetCursorRect(m_documentInfo->insertionPoint());
    setContentOffset({ after.x - 10, after.y - 10 });
}

void CoreTextScrollView::zoomRightOut()
{
    m_autoZooming = true;
    Ref<CoreTextScrollView> self(*this);
    UIView::beginAnimations();
    UIView::setAnimationDuration(kZoomSeconds);
    // A zoom still running is taken over from where it stands instead of jumping first.
    UIView::setAnimationBeginsFromCurrentState(true);
    UIView::setAnimationDidStop([self](const std::string&, bool) { self->zoomToCaretFinished(); });
    // Not animated by itself, since the surrounding animation block supplies the duration and the
    // stop callback.
    setZoomScale(minimumZoomScale(), false);
    UIView::commitAnimations();
}

void CoreTextScrollView::zoomToCaretFinished()
{
    if (!m_documentInfo)
        return;
    // Runs while m_autoZooming is still set, so putting the caret or handles back does not redraw
    // the pages. Clearing the flag first would change that.
    didFinishZooming();
    m_autoZooming = false;
    if (m_viewDelegate)
        m_viewDelegate->scrollViewDidEndZooming(*this, m_contentWrapper.get(), zoomScale());
}

// The caret and handles are hidden while the scale changes, and didFinishZooming puts them back at
// their new places.
void CoreTextScrollView::didZoom()
{
    cursorController().SetVisible(false);
    selectionRangeController().SetVisible(false);
}

void CoreTextScrollView::didFinishZooming()
{
    if (!m_documentInfo)
        return;
    if (!m_documentInfo->GetSelectionRange().IsEmpty()) {
        // A range gets its handles back even without the keyboard focus; a caret returns only to
        // the first responder.
        updateCursorPosition();
    } else if (isFirstResponder()) {
        setCaretOn(true);
        updateCursorPosition();
    }
}

// Must run before the layout changes, because the page is worked out from the current offset.
void CoreTextScrollView::willRotate()
{
    m_pageBeforeRotation = pageFromY(contentOffset().y);
}

void CoreTextScrollView::didRotate()
{
    // Size and pages come first, since the caret's place and the page's y below depend on the new
    // layout.
    recalculateContentSize();
    layoutPages();
    if (!m_documentInfo)
        return;
    if (!m_documentInfo->GetSelectionRange().IsEmpty())
        updateCursorPosition();
    else if (isFirstResponder())
        setCaretOn(true);
    // Returns to the top of the page noted by willRotate, not to the exact spot within it.
    if (m_pageBeforeRotation != kNotFound)
        setContentOffset({ 0, yFromPage(m_pageBeforeRotation) });
}

// ---- First responder ----

bool CoreTextScrollView::becomeFirstResponder()
{
    const bool became = FixScrollView::becomeFirstResponder();
    // Only a view that took the keys tells the screen so.
    if (became) {
        if (m_viewDelegate)
            m_viewDelegate->coreTextScrollViewDidBecomeFirstResponder();
        m_hideSelectionOnNextResignation = true;
        didBecomeFirstResponder();
    }
    return became;
}

void CoreTextScrollView::didBecomeFirstResponder()
{
    if (isFirstResponder())
        showCaretIfSelectionEmpty();
}

// ---- View-level edits ----

void CoreTextScrollView::SetUndoBoundary()
{
    if (!m_documentInfo)
        return;
    DocumentBase& document = m_documentInfo->document();
    // Ending one tether and starting another keeps the edits that follow apart from the earlier
    // ones for undo.
    document.StopUndoTethering(nullptr);
    document.StartUndoTethering();
}

void CoreTextScrollView::insertTextAtCurrentInsertionPoint(std::u16string_view text)
{
    if (!m_documentInfo || readOnly)
        return;
    HideMenuIfShowing();
    willRelayout();
    // The result tells whether the insertion changed more than its own paragraph's display: true
    // refreshes the pages and the edited table, false redraws one paragraph frame.
    const bool full = m_documentInfo->insertTextAtCurrentInsertionPoint(text);
    selectionDidChange();
    if (full) {
        updateVisiblePages(true);
        UpdateTableBeingEdited();
        didRelayout();
    } else {
        redrawParagraphFrameAtInsertionPoint();
    }
    updateCursorPosition();
    rememberInsertionPointAsLastTouched(m_documentInfo->GetFavourEarlierPage());
    // After a small insertion only a phone scrolls to follow the caret.
    if (full || UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPhone)
        scrollCaretIntoView();
    if (m_viewDelegate) {
        // Compared with the whole inserted text, so a single space counts but inserting "a b" does
        // not. contentAdded follows in either case.
        if (text == u" ")
            m_viewDelegate->spaceInserted();
        if (text == u"\n")
            m_viewDelegate->returnInserted();
        m_viewDelegate->contentAdded();
    }
}

void CoreTextScrollView::deleteBackwardFromInsertionPoint()
{
    if (!m_documentInfo || readOnly)
        return;
    HideMenuIfShowing();
    DocumentInfo& info = *m_documentInfo;
    if (m_viewDelegate)
        m_viewDelegate->contentWillDelete();
    RefPtr<DocumentPosition> q;
    if (!info.GetSelectionRange().IsEmpty()) {
        // Cloned so that Move does not shift the selection itself. For a selection 10 to 15, q
        // stands at 11; for a caret it stays null and the pending style is left alone.
        q = info.GetSelectionRange().GetStart()->Clone();
        q->Move(1);
    }
    willRelayout();
    if (info.deleteBackwardFromInsertionPoint()) {
        updateVisiblePages(true);
        didRelayout();
    } else {
        redrawParagraphFrameAtInsertionPoint();
    }
    updateCursorPosition();
    rememberInsertionPointAsLastTouched(info.GetFavourEarlierPage());
    scrollCaretIntoView();
    if (m_viewDelegate)
        m_viewDelegate->contentDeleted();
    // Typing over a deleted selection goes on in its style.
    if (q)
        info.SetNextCharacterStyle(q->GetCharacterStyle());
}

void CoreTextScrollView::deleteContentInRange(const DocumentRange& range)
{
    if (!m_documentInfo || readOnly)
        return;
    HideMenuIfShowing();
    // Sent before the document changes, and matched by contentDeleted once the pages and caret are
    // up to date.
    if (m_viewDelegate)
        m_viewDelegate->contentWillDelete();
    m_documentInfo->deleteContentInRange(range);
    updateVisiblePages();
    updateCursorPosition();
    rememberInsertionPointAsLastTouched(true);
    scrollCaretIntoView();
    if (m_viewDelegate)
        m_viewDelegate->contentDeleted();
}

// Document first, then pages, then caret, then scroll: each step reads what the one before it has
// updated.
void CoreTextScrollView::ReplaceTextInRange(const DocumentRange& range, std::u16string_view text)
{
    if (!m_documentInfo || readOnly)
        return;
    HideMenuIfShowing();
    willRelayout();
    m_documentInfo->replaceTextInRange(range, text);
    updateVisiblePages();
    updateCursorPosition();
    rememberInsertionPointAsLastTouched(false);
    scrollCaretIntoView();
    showCaretIfSelectionEmpty();
}

// Cheap path for edits that stay within a paragraph. If the frame or its page view can't be found,
// the visible pages are updated instead.
void CoreTextScrollView::redrawParagraphFrameAtInsertionPoint()
{
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    const DocumentPosition& at = info.insertionPoint();
    CoreTextPageInfo* page = info.pageContainingDocumentPosition(at.GetGlyphOffset(), info.GetFavourEarlierPage());
    ParagraphFrame* frame
        = page ? DocumentLayoutHelper::paragraphFrameFromDocumentPosition(at, *page, info.favourStartOfLine) : nullptr;
    CoreTextPageView* view = page ? GetPageViewFromPageInfo(page) : nullptr;
    if (!frame || !view) {
        updateVisiblePages(false);
        return;
    }
    const GraphicsRect r = textRectToPixelRect(frame->rect);
    // The strip spans the view's whole width, so places where text has gone are repainted too. A
    // frame at y 120 and 40 high marks 120 to 162.
    view->markContentNeedsRedrawingInRect({ 0, r.y, view->frame().width, r.height + 2 });
}

void CoreTextScrollView::UpdateTableBeingEdited()
{
    // Cleared first, so a missing document or page leaves no table from an earlier edit behind.
    m_tableBeingEdited = nullptr;
    if (!m_documentInfo)
        return;
    DocumentInfo& info = *m_documentInfo;
    const DocumentPosition& at = info.insertionPoint();
    if (CoreTextPageInfo* page = info.pageContainingDocumentPosition(at.GetGlyphOffset(), info.GetFavourEarlierPage()))
        m_tableBeingEdited = page->tableFrameFromDocumentPosition(at, true);
}

// ---- Selection commands ----

void CoreTextScrollView::selectWordAtInsertionPoint()
{
    if (!m_documentInfo)
        return;
    DocumentPosition& at = m_documentInfo->insertionPoint();
    RefPtr<DocumentRange> word = at.GetWordRange(true, false);
    // Where there is no word the selection becomes an empty range at the insertion point.
    Ref<DocumentRange> range = word ? Ref<DocumentRange>(*word) : DocumentRange::Create(at, at);
    selectionWillChange();
    doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(*range), false);
    selectionDidChange();
}

void CoreTextScrollView::selectParagraphAtInsertionPoint()
{
    if (!m_documentInfo)
        return;
    DocumentPosition& at = m_documentInfo->insertionPoint();
    Ref<DocumentRange> range = DocumentRange::Create(at, at);
    // Both ends start at the insertion point and move apart, the flag choosing the direction.
    range->GetStart()->MoveToParagraphEnd(true);
    range->GetEnd()->MoveToParagraphEnd(false);
    setSelectedTextRange(CoreTextRange::initWithDocumentRange(*range).get());
}

void CoreTextScrollView::selectRange(const DocumentRange& range)
{
    doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(range), false);
}

void CoreTextScrollView::SelectDocument()
{
    if (!m_documentInfo)
        return;
    DocumentBase& document = m_documentInfo->document();
    RefPtr<DocumentPosition> start = document.GetStartPosition();
    if (!start)
        return;
    Ref<DocumentRange> range = DocumentRange::Create(*start, *start);
    range->GetEnd()->MoveToEnd();
    // Set directly and before the selection, without the loupe switch and redraw that
    // SetParagraphBasedSelection can add.
    m_paragraphBasedSelection = true;
    setSelectedTextRange(CoreTextRange::initWithDocumentRange(*range).get());
    updateCursorPosition(false);
}

} // namespace kelmo
