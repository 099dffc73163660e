/*
 * Shows a paged document through three page-view slots (previous, displayed, next) that slide
 * along as the displayed page changes, while the page records stay in m_documentInfo. loadPage
 * binds a record to the slot given by its distance from m_displayedPage, and positionPage places
 * the view below the summed heights of the pages before it. A slot may be null or hold a stub, a
 * view with no page record, so both cases are checked throughout. m_pageCount is this view's own
 * count and can lag behind or exceed the document's until updateVisiblePages reconciles them. The
 * content height derives from it, so recalculateContentSize must follow a change.
 */
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Clear and non-opaque, so that what lies behind shows between the pages. The flexible mask makes
// it follow its parent's size.
UIContentView::UIContentView(GraphicsRect frame) : UIView(frame)
{
    setOpaque(false);
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
}

Ref<CoreTextScrollView> CoreTextScrollView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new CoreTextScrollView(frame));
}

CoreTextScrollView::CoreTextScrollView(GraphicsRect frame, bool withContentWrapper) : FixScrollView(frame)
{
    // Leaves the slots null for now; reset() below fills them with stubs once the wrapper exists
    // to be sized with the content.
    clearPageViewsReplacingWithStubEntries(false);
    if (withContentWrapper) {
        m_contentWrapper = UIContentView::Create({});
        m_contentWrapper->scaleFactor = m_scaleFactor;
        addSubview(*m_contentWrapper);
    }
    reset();
    SetDisplayedPage(0);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

CoreTextScrollView::~CoreTextScrollView()
{
    removeTableOverlay();
    // Page views were made with a raw pointer to this view, so they are told to stop drawing
    // before the members go.
    clearChildToParentReferences();
    stopTouchTimers();
    if (m_loop) {
        // The loop's reference to this view is dropped before it is detached, since others may
        // still hold the loop afterwards.
        m_loop->setViewref(nullptr);
        m_loop->removeFromSuperview();
    }
    if (m_contentWrapper && m_contentWrapper->superview())
        m_contentWrapper->removeFromSuperview();
}

void CoreTextScrollView::reset()
{
    recalculateContentSize();
    clearPageViewsReplacingWithStubEntries(true);
}

// A stub has no page record until loadPage gives it one. The scale is handed over here because
// SetScaleFactor reaches only the views already in slots.
Ref<CoreTextPageView> CoreTextScrollView::makeStub()
{
    ++m_pageViewsMade;
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(this);
    view->setScaleFactor(m_scaleFactor);
    return view;
}

// Drops the slotted and the orphaned views alike. With stubs false the slots end up null; with it
// true only the first GetNumberOfCoreTextViews() slots are refilled. With a single view that
// leaves one stub, and loadPage looks for the lone view under PREVIOUS_PAGE.
void CoreTextScrollView::clearPageViewsReplacingWithStubEntries(bool stubs)
{
    clearChildToParentReferences();
    const size_t used = GetNumberOfCoreTextViews();
    for (size_t i = 0; i < m_pageViews.size(); ++i) {
        RefPtr<CoreTextPageView>& slot = m_pageViews[i];
        if (slot && slot->superview())
            slot->removeFromSuperview();
        slot = stubs && i < used ? RefPtr<CoreTextPageView>(makeStub()) : nullptr;
    }
    m_orphanPageViews.clear();
}

// Covers the orphans too: they have left their slots but stay alive in m_orphanPageViews. Run it
// before the views are released, as it needs both lists still filled.
void CoreTextScrollView::clearChildToParentReferences()
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            slot->prepareForDeallocByStoppingDrawing();
    for (const Ref<CoreTextPageView>& view : m_orphanPageViews)
        view->prepareForDeallocByStoppingDrawing();
}

void CoreTextScrollView::SetDocument(DocumentBase& document)
{
    // The old views go before the records they point to are replaced.
    removeAllPages();
    m_documentInfo = DocumentLayoutHelper::documentInfoFromDocument(document, 72);
    m_documentInfo->containingPageInfo = containingPageInfo;
    m_documentInfo->xMarginWhenScreenWrapping = kScreenWrapMargin;
    m_documentInfo->yMarginWhenScreenWrapping = kScreenWrapMargin;
    clearPageViewsReplacingWithStubEntries(true);
    // No page is loaded here and the count is zero. As the displayed page is already 0, setPage(0)
    // straight afterwards returns at once; the first pages come through loadPage or
    // updateVisiblePages.
    m_displayedPage = 0;
}

// ---- Units ----

void CoreTextScrollView::setPixelsPerLogicalUnit(double pixels)
{
    m_pixelsPerLogicalUnit = pixels;
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            slot->markContentNeedsRedrawing();
}

// While a zoom is under way or bouncing back, the live zoom multiplies the settled scale: a
// zoomScale of 1.5 over a factor of 2 gives 3. Each conversion and page position goes through
// this, so results change during the gesture.
double CoreTextScrollView::GetScaleFactor() const
{
    return isZooming() || isZoomBouncing() ? zoomScale() * m_scaleFactor : m_scaleFactor;
}

// Passes the scale on to the wrapper and the slots without computing positions or content size
// again; layoutPages and recalculateContentSize do that.
void CoreTextScrollView::SetScaleFactor(double scale)
{
    m_scaleFactor = scale;
    if (m_contentWrapper)
        m_contentWrapper->scaleFactor = scale;
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            slot->setScaleFactor(scale);
}

// Divides by view units per logical unit: with 2 pixels per unit at scale 1.5, 300 becomes 100.
// Returns 0 while the pixel ratio is unset or the scale is 0, avoiding a division by zero.
double CoreTextScrollView::UnitToLogicalUnit(double x) const
{
    const double d = m_pixelsPerLogicalUnit * GetScaleFactor();
    return m_pixelsPerLogicalUnit > 0 && d != 0 ? x / d : 0;
}

GraphicsRect CoreTextScrollView::LogicalRectToRect(const GraphicsRect& r) const
{
    const double k = m_pixelsPerLogicalUnit * GetScaleFactor();
    return { r.x * k, r.y * k, r.width * k, r.height * k };
}

GraphicsPoint CoreTextScrollView::LogicalPointToPoint(GraphicsPoint p) const
{
    const double k = m_pixelsPerLogicalUnit * GetScaleFactor();
    return { p.x * k, p.y * k };
}

GraphicsRect CoreTextScrollView::RectToLogicalRect(const GraphicsRect& r) const
{
    return { UnitToLogicalUnit(r.x), UnitToLogicalUnit(r.y), UnitToLogicalUnit(r.width), UnitToLogicalUnit(r.height) };
}

GraphicsPoint CoreTextScrollView::PointToLogicalPoint(GraphicsPoint p) const
{
    return { UnitToLogicalUnit(p.x), UnitToLogicalUnit(p.y) };
}

GraphicsPoint CoreTextScrollView::TextPointToPixelPoint(GraphicsPoint p) const
{
    return { TextUnitsToPixels(p.x), TextUnitsToPixels(p.y) };
}

GraphicsRect CoreTextScrollView::textRectToPixelRect(const GraphicsRect& r) const
{
    return { TextUnitsToPixels(r.x), TextUnitsToPixels(r.y), TextUnitsToPixels(r.width), TextUnitsToPixels(r.height) };
}

GraphicsPoint CoreTextScrollView::PixelPointToTextPoint(GraphicsPoint p) const
{
    return { PixelsToTextUnits(p.x), PixelsToTextUnits(p.y) };
}

GraphicsRect CoreTextScrollView::PixelRectToTextRect(const GraphicsRect& r) const
{
    return { PixelsToTextUnits(r.x), PixelsToTextUnits(r.y), PixelsToTextUnits(r.width), PixelsToTextUnits(r.height) };
}

// ---- Geometry ----

CoreTextPageInfo* CoreTextScrollView::pageAt(int64_t index)
{
    return m_documentInfo ? m_documentInfo->pageInfoForPage(index) : nullptr;
}

// The gap grows with the zoom, as page heights do: at scale 1.5 it is 15. Wrapped to the screen it
// stays 1. yFromPage and pageFromY must both add it, or they stop agreeing.
double CoreTextScrollView::getPageSeparation() const
{
    return m_documentInfo && m_documentInfo->wrapToScreenWidth ? 1 : 10 * GetScaleFactor();
}

double CoreTextScrollView::GetPageWidth(const CoreTextPageView& view) const
{
    return view.pageInfo() ? LogicalUnitToUnit(view.pageInfo()->paperWidth()) : 0;
}

double CoreTextScrollView::GetPageHeight(const CoreTextPageView& view) const
{
    return view.pageInfo() ? LogicalUnitToUnit(view.pageInfo()->paperHeight()) : 0;
}

// Top of a page: the heights and gaps of those before it. With pages 800 high and gaps of 10, page
// 2 starts at 1620. Passing the page count gives the full content height, including the gap after
// the last page.
double CoreTextScrollView::yFromPage(int64_t index)
{
    double y = 0;
    if (!m_documentInfo)
        return 0;
    const std::vector<Ref<CoreTextPageInfo>>& pages = m_documentInfo->pageInfos();
    for (int64_t i = 0; i < index; ++i) {
        CoreTextPageInfo* page = i < static_cast<int64_t>(pages.size()) ? pages[i].get() : nullptr;
        // A record whose height is already known is used as it is; only the others are fetched
        // through pageAt.
        if (!page || !page->isPaperHeightSetup())
            page = pageAt(i);
        // Past the last page the sum stops, so a larger index gives the bottom of the document.
        if (!page)
            break;
        y += LogicalUnitToUnit(page->paperHeight()) + getPageSeparation();
    }
    return y;
}

// Inverse of yFromPage over the records already present. A gap belongs to the page above it: with
// pages 800 high and gaps of 10, y 805 is page 0 and y 810 is page 1. A negative y gives the first
// page and one past the end gives the last; kNotFound means there is no document or no page.
int64_t CoreTextScrollView::pageFromY(double y)
{
    if (!m_documentInfo)
        return kNotFound;
    const int64_t count = DocumentLayoutHelper::pageCountForInfo(*m_documentInfo);
    if (count <= 0)
        return kNotFound;
    double bottom = 0;
    for (int64_t i = 0; i < count; ++i) {
        CoreTextPageInfo* page = m_documentInfo->pageInfos()[i].get();
        bottom += LogicalUnitToUnit(page->paperHeight()) + getPageSeparation();
        if (bottom > y)
            return i;
    }
    return count - 1;
}

// With pages 800 high and gaps of 10, y 1000 lies on page 1, which starts at 810, and becomes 190.
// The point comes back unchanged when there is no page.
GraphicsPoint CoreTextScrollView::GetPointRelativeToTopOfContainingPage(GraphicsPoint point)
{
    const int64_t page = pageFromY(point.y);
    if (page == kNotFound)
        return point;
    return { point.x, point.y - yFromPage(page) };
}

void CoreTextScrollView::positionPage(CoreTextPageView& view)
{
    // A stub has no page index to place it by and keeps its frame.
    if (!view.pageInfo())
        return;
    const double y = yFromPage(view.pageInfo()->pageIndex);
    const bool wrapped = m_documentInfo && m_documentInfo->wrapToScreenWidth;
    if (wrapped) {
        view.setFrame({ 0, y, frame().width, GetPageHeight(view) });
    } else {
        const double width = GetPageWidth(view);
        // With markup the page and its comments panel are centred together
        // in the content, which is at least that wide: the page alone
        // centred put the panel past the content's (and the window's)
        // right edge.
        const bool panel = m_showCommentsPanel && !m_isPrinting;
        // The page takes up the fraction minimumZoomForShowingCommentsPane() of the block. If that
        // were 0.75, a page 600 wide would make a block of 800, and in an outer width of 1000 it
        // would start at x 100.
        const double block = panel ? width / minimumZoomForShowingCommentsPane() : width;
        const double outer = panel ? std::max(frame().width, GetMaxPageWidth()) : frame().width;
        // On a whole view unit, so the page's text is drawn as it is printed.
        const double x = std::floor((outer - block) / 2);
        // With the panel, x is held at 0 or more. Without it, a page wider than the frame keeps a
        // negative x and overhangs both sides equally: 1200 in a frame of 1000 starts at -100.
        view.setFrame({ panel ? std::max(0.0, x) : x, y, width, GetPageHeight(view) });
    }
    const bool panel = m_showCommentsPanel && !wrapped && !m_isPrinting;
    // Switched only when the state differs, so an existing panel is kept. It is repositioned
    // either way, because the frame above may have moved.
    if (panel != (view.commentsPanel() != nullptr))
        view.SetShowCommentsPanel(panel);
    view.repositionCommentsPanel();
}

// The widest is found in logical units and converted once. Comments are allowed for with the same
// division as in positionPage; the two must match for the page and panel to fit the content.
// Without records the result is 0.
double CoreTextScrollView::GetMaxPageWidth()
{
    if (!m_documentInfo || m_documentInfo->wrapToScreenWidth)
        return frame().width;
    double widest = 0;
    for (size_t i = 0; i < m_documentInfo->pageInfos().size(); ++i) {
        CoreTextPageInfo* page = m_documentInfo->pageInfos()[i].get();
        double w = page->paperWidth();
        if (m_showCommentsPanel)
            w /= minimumZoomForShowingCommentsPane();
        widest = std::max(widest, w);
    }
    return LogicalUnitToUnit(widest);
}

void CoreTextScrollView::recalculateContentSize()
{
    // Uses this view's count, not the document's, so the scrollable height grows as pages are
    // loaded.
    const double width = GetMaxPageWidth(), height = yFromPage(m_pageCount);
    if (m_contentWrapper)
        m_contentWrapper->setFrame({ 0, 0, width, height });
    setContentSize({ width, height });
}

// ---- Page management ----

CoreTextPageView* CoreTextScrollView::loadPage(int64_t index)
{
    // 3 stands for no slot. Such a page is still fetched and can still raise the page count, but
    // no view is bound to it.
    size_t slot = 3;
    const int64_t d = m_displayedPage;
    if (GetNumberOfCoreTextViews() == 1)
        slot = index == d ? PREVIOUS_PAGE : 3;
    else if (index == d)
        slot = DISPLAYED_PAGE;
    else if (index + 1 == d)
        slot = PREVIOUS_PAGE;
    else if (index == d + 1)
        slot = NEXT_PAGE;
    CoreTextPageView* view = slot < 3 ? m_pageViews[slot].get() : nullptr;
    CoreTextPageInfo* page = index >= 0 ? pageAt(index) : nullptr;
    // There is no such page: the slot's view, if any, is returned untouched, so a non-null result
    // doesn't prove that the page exists.
    if (!page)
        return view;
    if (view) {
        // The record is set first, since positionPage reads its index and paper size.
        view->setPageInfo(page);
        view->setDocumentDelegate(m_documentDelegate);
        view->UpdateFloatingObjectsFromAnchor();
        view->updateSubViewsFromObjectPositions();
        // Printing needs neither a place on screen nor a larger page count, so it stops here.
        if (m_isPrinting)
            return view;
        view->markContentNeedsRedrawing();
        view->removeFromSuperview();
        positionPage(*view);
        AddPageToWrapperView(*view);
    }
    // The count rises by one, and only when the page just after the last counted one is loaded:
    // with a count of 4, loadPage(4) makes it 5, while loadPage(6) leaves it at 4.
    if (index == m_pageCount) {
        if (index >= m_documentInfo->pageCount())
            return nullptr;
        addPageToScrollView();
    }
    return view;
}

void CoreTextScrollView::AddPageToWrapperView(CoreTextPageView& view)
{
    GetContentWrapperView().addSubview(view);
}

// Returns the stored parent only while it is still an ancestor of this view, and null otherwise.
// The stored pointer is compared, not followed.
UIView* CoreTextScrollView::loopParentView() const
{
    for (const UIView* at = superview(); at; at = at->superview())
        if (at == m_loopParentView)
            return m_loopParentView;
    return nullptr;
}

void CoreTextScrollView::addPageToScrollView()
{
    ++m_pageCount;
    recalculateContentSize();
}

// Leaves the slot null; callers put another view or a stub there next.
void CoreTextScrollView::retireSlot(size_t slot)
{
    if (RefPtr<CoreTextPageView> view = m_pageViews[slot]) {
        view->prepareForDeallocByStoppingDrawing();
        view->removeFromSuperview();
        // A page printed is not printed again: its layout goes, where it
        // ends stays for the pages after it.
        if (CoreTextPageInfo* page = view->pageInfo())
            m_isPrinting ? page->releaseLayout() : page->setNeedsLayout(false);
    }
    m_pageViews[slot] = nullptr;
}

void CoreTextScrollView::emptySlot(size_t slot)
{
    if (m_pageViews[slot] && m_pageViews[slot]->superview())
        m_pageViews[slot]->removeFromSuperview();
    m_pageViews[slot] = makeStub();
}

// A step of one page reuses two of the three views; any other jump rebuilds all three.
// m_displayedPage has to be updated before loadPage, which chooses the slot from it.
void CoreTextScrollView::setPage(int64_t index, bool resizeContent)
{
    if (index == m_displayedPage)
        return;
    m_canBecomeFirstResponder = false;
    const int64_t d = m_displayedPage;
    // From page 4 to 5: the view of page 3 is retired, 4 moves to previous, 5 to displayed, and 6
    // is loaded into the fresh stub.
    if (index == d + 1) {
        m_displayedPage = index;
        retireSlot(PREVIOUS_PAGE);
        m_pageViews[PREVIOUS_PAGE] = m_pageViews[DISPLAYED_PAGE];
        m_pageViews[DISPLAYED_PAGE] = m_pageViews[NEXT_PAGE];
        m_pageViews[NEXT_PAGE] = makeStub();
        // Null means that there is no further page to count, so the view just bound is replaced
        // with an empty one.
        if (!loadPage(index + 1))
            emptySlot(NEXT_PAGE);
    } else if (index + 1 == d && index > 0) {
        retireSlot(NEXT_PAGE);
        m_pageViews[NEXT_PAGE] = m_pageViews[DISPLAYED_PAGE];
        m_pageViews[DISPLAYED_PAGE] = m_pageViews[PREVIOUS_PAGE];
        m_pageViews[PREVIOUS_PAGE] = makeStub();
        m_displayedPage = index;
        loadPage(index - 1);
    } else {
        // Stepping back from page 1 to 0 also ends up here, because there is no page before 0 to
        // load.
        for (size_t slot = 0; slot < 3; ++slot) {
            retireSlot(slot);
            m_pageViews[slot] = makeStub();
        }
        m_displayedPage = index;
        if (index > 0)
            loadPage(index - 1);
        loadPage(index);
        loadPage(index + 1);
    }
    if (resizeContent)
        recalculateContentSize();
    m_canBecomeFirstResponder = true;
}

void CoreTextScrollView::updateVisiblePages(bool updateFloatingObjects)
{
    if (!m_documentInfo)
        return;
    willRelayout();
    // The page under the middle of the visible area, not the one at its top.
    const int64_t p = pageFromY(contentOffset().y + frame().height / 2);
    if (p != kNotFound) {
        for (int64_t i : { p, p + 1 })
            if (CoreTextPageInfo* page = pageAt(i); page && page->endNotesPageOnly) {
                loadPage(i);
                recalculateContentSize();
            }
        // At most one missing page is added here in each call, so a long document catches up over
        // repeated calls. A count that is too high is corrected in one go.
        if (m_pageCount < m_documentInfo->pageCount()) {
            loadPage(m_pageCount);
            recalculateContentSize();
        } else if (m_documentInfo->pageCount() < m_pageCount) {
            removeOrphanedPages();
        }
        for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
            if (slot)
                slot->markContentNeedsRedrawing();
        if (updateFloatingObjects)
            for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
                if (slot)
                    slot->UpdateFloatingObjectsFromAnchor();
    }
    didRelayout();
}

// Marks the slotted pages as changed, lets updateVisiblePages settle the counts, then binds the
// surviving pages again. Its willRelayout and didRelayout calls enclose the pair made by
// updateVisiblePages.
void CoreTextScrollView::relayoutVisiblePages(bool updateFloatingObjects)
{
    willRelayout();
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot && slot->pageInfo()) {
            slot->pageInfo()->setNeedsLayout(updateFloatingObjects);
            slot->pageInfo()->invalidatePageContinuationInfo();
        }
    updateVisiblePages(updateFloatingObjects);
    // The records are laid out again when fetched: fetch the shown ones.
    for (size_t slot = 0; slot < 3; ++slot)
        if (m_pageViews[slot] && m_pageViews[slot]->pageInfo())
            loadPage(m_pageViews[slot]->pageInfo()->pageIndex);
    didRelayout();
}

void CoreTextScrollView::removeOrphanedPages()
{
    if (!m_documentInfo)
        return;
    const std::vector<Ref<CoreTextPageInfo>>& pages = m_documentInfo->pageInfos();
    // Next goes before displayed so that floating items can pass down twice: from next to
    // displayed and, if that page is gone too, on to previous. Both slots have a neighbour at slot
    // - 1.
    for (size_t slot : { NEXT_PAGE, DISPLAYED_PAGE }) {
        CoreTextPageView* view = m_pageViews[slot].get();
        CoreTextPageInfo* page = view ? view->pageInfo() : nullptr;
        if (!page || std::any_of(pages.begin(), pages.end(), [page](const Ref<CoreTextPageInfo>& p) {
                return p.get() == page;
            }))
            continue;
        view->transferFloatingItems(m_pageViews[slot - 1].get());
        cleanPageAtIndex(slot, true);
    }
    // Set after the loop, once views without a record have left their slots.
    m_pageCount = m_documentInfo->pageCount();
    recalculateContentSize();
}

// Replaces a slot's view with a stub. If it showed the displayed page, the previous page takes
// over: losing page 5 from the displayed slot makes page 4 the displayed one and leaves stubs on
// either side. With deferDealloc the view is kept in m_orphanPageViews until the slots are next
// cleared.
void CoreTextScrollView::cleanPageAtIndex(size_t slot, bool deferDealloc)
{
    // Reported, and nothing touched: there is no such slot.
    if (slot > NEXT_PAGE) {
        KELMO_BASIC_ASSERT(!"index >= PREVIOUS_PAGE && index <= NEXT_PAGE");
        return;
    }
    RefPtr<CoreTextPageView> view = m_pageViews[slot];
    bool shift = false;
    if (view && view->pageInfo() && view->pageInfo()->pageIndex == m_displayedPage) {
        m_displayedPage = std::max<int64_t>(0, m_displayedPage - 1);
        shift = true;
    }
    if (view) {
        view->removeFromSuperview();
        view->prepareForDeallocByStoppingDrawing();
        if (deferDealloc)
            m_orphanPageViews.push_back(*view);
    }
    m_pageViews[slot] = makeStub();
    if (shift) {
        m_pageViews[NEXT_PAGE] = m_pageViews[DISPLAYED_PAGE];
        m_pageViews[DISPLAYED_PAGE] = m_pageViews[PREVIOUS_PAGE];
        m_pageViews[PREVIOUS_PAGE] = makeStub();
    }
}

void CoreTextScrollView::removeAllPages()
{
    clearChildToParentReferences();
    for (RefPtr<CoreTextPageView>& slot : m_pageViews) {
        if (slot)
            slot->removeFromSuperview();
        slot = nullptr;
    }
    m_pageCount = 0;
}

void CoreTextScrollView::loadAllPages()
{
    if (!m_documentInfo)
        return;
    // Fetching is what creates the records, so the empty loop runs until pageAt finds no further
    // page. On a long document this lays out everything.
    for (int64_t i = 0; pageAt(i); ++i) { }
    m_pageCount = m_documentInfo->pageCount();
    recalculateContentSize();
}

int64_t CoreTextScrollView::CalculatePageCount()
{
    loadAllPages();
    return m_documentInfo ? m_documentInfo->pageCount() : 0;
}

// Also drops what each page knows about continuing from its neighbours. invalidateAllPages, which
// differs only in the case of its first letter, marks the layout alone.
void CoreTextScrollView::InvalidateAllPages()
{
    if (!m_documentInfo)
        return;
    for (const Ref<CoreTextPageInfo>& page : m_documentInfo->pageInfos()) {
        page->setNeedsLayout(true);
        page->invalidatePageContinuationInfo();
    }
}

void CoreTextScrollView::invalidateAllPages()
{
    if (!m_documentInfo)
        return;
    for (const Ref<CoreTextPageInfo>& page : m_documentInfo->pageInfos())
        page->setNeedsLayout(true);
}

// Frames are set first, then floating objects are updated from their anchors, and the subviews
// follow the resulting object positions.
void CoreTextScrollView::layoutPages()
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot) {
            positionPage(*slot);
            slot->markContentNeedsRedrawing();
            slot->UpdateFloatingObjectsFromAnchor();
            slot->updateSubViewsFromObjectPositions();
        }
}

// ---- Look-ups and fan-outs ----

CoreTextPageView* CoreTextScrollView::GetPageViewFromPageInfo(const CoreTextPageInfo* page) const
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot && page && slot->pageInfo() == page)
            return slot.get();
    return nullptr;
}

// Tries the page with selected objects, then, as first responder, the page holding the start of
// the text selection, then the page in view. Returns null if the page found has no view in a slot.
CoreTextPageView* CoreTextScrollView::activePageView()
{
    CoreTextPageView* selected = nullptr;
    // There is no early exit, so the last slot with a selection wins.
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot && !slot->selectedObjects().empty())
            selected = slot.get();
    if (selected)
        return selected;
    if (!m_documentInfo)
        return nullptr;
    if (isFirstResponder()) {
        const DocumentPosition* start = m_documentInfo->GetSelectionRange().GetStart();
        if (CoreTextPageView* view = start ? GetPageViewFromPageInfo(
                                         m_documentInfo->pageContainingDocumentPosition(start->GetGlyphOffset(), false))
                                           : nullptr)
            return view;
    }
    const double top = contentOffset().y;
    int64_t page = pageFromY(top);
    if (page == kNotFound)
        return nullptr;
    // Mostly scrolled past: the next page is the one in view.
    const CoreTextPageInfo* record = m_documentInfo->pageInfoForPage(page);
    // With a page 800 high starting at 0, an offset of 500 is past 400 and picks the next page,
    // provided there is one.
    if (record && top - yFromPage(page) > LogicalUnitToUnit(record->paperHeight()) / 2
        && m_documentInfo->pageInfoForPage(page + 1))
        ++page;
    return GetPageViewFromPageInfo(m_documentInfo->pageInfoForPage(page));
}

// The first match in slot order wins, whereas frameViewsFromKelmoObjectBase gathers the frames
// from every slot.
BaseOfficeDocumentFrameView* CoreTextScrollView::frameViewFromKelmoObjectBase(const KelmoObjectBase* object) const
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            if (BaseOfficeDocumentFrameView* frame = slot->documentFrameViewFromKelmoObject(object))
                return frame;
    return nullptr;
}

BaseOfficeDocumentFrameView::FrameList CoreTextScrollView::frameViewsFromKelmoObjectBase(
    const KelmoObjectBase* object) const
{
    BaseOfficeDocumentFrameView::FrameList frames;
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews) {
        if (!slot)
            continue;
        BaseOfficeDocumentFrameView::FrameList found = slot->documentFrameViewsFromKelmoObject(object);
        frames.insert(frames.end(), found.begin(), found.end());
    }
    return frames;
}

void CoreTextScrollView::redrawPages()
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            slot->markContentNeedsRedrawing();
}

void CoreTextScrollView::redrawObjectsOnVisiblePages()
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            slot->redrawObjects();
}

void CoreTextScrollView::setPageShadow(bool on)
{
    for (const RefPtr<CoreTextPageView>& slot : m_pageViews)
        if (slot)
            slot->setPageShadow(on);
}

// The flag comes first, as the relayout reaches positionPage through loadPage, and that is where
// panels are added or removed.
void CoreTextScrollView::SetShowCommentsPanel(bool show)
{
    m_showCommentsPanel = show;
    relayoutVisiblePages();
}

void CoreTextScrollView::setShowTrackChangesMarkup(bool show)
{
    m_showingCommentsPanel = show;
    SetShowCommentsPanel(show);
}

} // namespace kelmo
