// The printing protocol of the page scroll view: every page laid out as
// paper, scaled to the target's width and drawn through its page view.

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"

#include <cmath>

namespace kelmo {

void CoreTextScrollView::enterPrintLayout()
{
    if (m_viewDelegate)
        m_viewDelegate->SetDocumentWrapToScreenWidth(false, false);
    // Without an editor screen to ask, leave wrap-to-screen here.
    if (m_documentInfo && m_documentInfo->wrapToScreenWidth) {
        m_documentInfo->wrapToScreenWidth = false;
        InvalidateAllPages();
    }
}

void CoreTextScrollView::prepareForPrintRendering(GraphicsRect)
{
    if (!m_isPrinting) {
        m_previousPixelsPerLogicalUnit = m_pixelsPerLogicalUnit;
        m_previousScaleFactor = m_scaleFactor;
        m_previousWrap = m_documentInfo && m_documentInfo->wrapToScreenWidth;
    }
    m_isPrinting = true;
    enterPrintLayout();
    // Paper is drawn at its own size, whatever the screen's zoom factor
    // (a phone wrapping to its width shows pages magnified).
    if (m_scaleFactor != 1)
        SetScaleFactor(1);
}

int64_t CoreTextScrollView::numberOfPrintPages()
{
    // A renderer may ask before printing starts: count paper pages, as
    // they will be printed.
    enterPrintLayout();
    return CalculatePageCount();
}

GraphicsSize CoreTextScrollView::GetPageSize(int64_t index)
{
    CoreTextPageInfo* page
        = m_documentInfo && index >= 0 ? DocumentLayoutHelper::ensurePageSetup(index, *m_documentInfo) : nullptr;
    if (!page)
        return {};
    return { page->paperWidth(), page->paperHeight() };
}

void CoreTextScrollView::prepareForPrintPage(int64_t index, GraphicsRect rect)
{
    CoreTextPageInfo* page
        = m_documentInfo && index >= 0 ? DocumentLayoutHelper::ensurePageSetup(index, *m_documentInfo) : nullptr;
    // A page past the end is not printed.
    if (!page)
        return;
    const double pixels = rect.width / page->paperWidth();
    // A paper without width keeps the scale of the page before.
    if (std::isfinite(pixels) && pixels > 0)
        m_pixelsPerLogicalUnit = pixels;
    const double fixed
        = m_printPageHeight > 0 && m_pixelsPerLogicalUnit > 0 ? m_printPageHeight / m_pixelsPerLogicalUnit : 0;
    // A page laid out at the height it is printed at is not laid out again.
    const double laidOut = page->paperHeight();
    if (fixed > 0)
        page->setFixedPaperHeight(fixed);
    if (!page->isSetup || std::abs(page->paperHeight() - laidOut) >= 1e-9) {
        page->setNeedsLayout(false);
        page->invalidatePageContinuationInfo();
        DocumentLayoutHelper::ensurePageSetup(index, *m_documentInfo);
    }
    // A page-count field laid out before the count was known is given the
    // count's room before the page is drawn.
    DocumentLayoutHelper::ensurePageCountRoom(index, *m_documentInfo);
}

void CoreTextScrollView::drawPage(int64_t index, GraphicsRect, GraphicsContext& context)
{
    if (!m_documentInfo || index < 0 || index >= m_documentInfo->pageCount())
        return;
    // Sizing the content measures every page: once, when printing ends.
    setPage(index, false);
    CoreTextPageView* view = loadPage(index);
    if (!view || !view->pageInfo())
        return;
    view->drawPageInContext(context);
}

void CoreTextScrollView::finishPrintRendering()
{
    m_pixelsPerLogicalUnit = m_previousPixelsPerLogicalUnit;
    if (m_isPrinting) {
        if (m_scaleFactor != m_previousScaleFactor)
            SetScaleFactor(m_previousScaleFactor);
        // The screen wraps again as it did.
        if (m_documentInfo && m_previousWrap && !m_documentInfo->wrapToScreenWidth) {
            m_documentInfo->wrapToScreenWidth = true;
            InvalidateAllPages();
        }
    }
    if (m_documentInfo)
        for (const Ref<CoreTextPageInfo>& page : m_documentInfo->pageInfos()) {
            page->setFixedPaperHeight(0);
            // Laid out at the paper's height: the screen lays these out anew.
            if (page->layoutReleased())
                page->setNeedsLayout(false);
        }
    if (!m_printsOnly) {
        recalculateContentSize();
        layoutPages();
        relayoutVisiblePages();
    }
    m_isPrinting = false;
}

int32_t CoreTextScrollView::pageContentHeight() const
{
    const CoreTextPageView* shown = pageViewAt(displayedSlot());
    const double h = shown ? shown->frame().height : 0;
    return std::isfinite(h) && h > 0 && h < INT32_MAX ? static_cast<int32_t>(h) : 0;
}

} // namespace kelmo
