#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"

#include "App/Classes/UI/EditorBase/EditorBaseLimits.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelmo {

namespace {

// Made before main runs, on the thread that runs main.
const std::thread::id kMainThread = std::this_thread::get_id();

bool g_allowPrintProcessing = false;

// Runs action on the main thread and waits for it.
void RunOnMain(const std::function<void()>& action)
{
    if (QuvPrintManager::isMainThread()) {
        action();
        return;
    }
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    UIApplication::runLoop().PostFromAnyThread([&] {
        action();
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
        done.notify_one();
    });
    std::unique_lock<std::mutex> wait(lock);
    done.wait(wait, [&] { return finished; });
}

int32_t WholeTowardZero(double value)
{
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return value >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(std::trunc(value));
}

} // namespace

// ---- The print manager ----

bool QuvPrintManager::isMainThread()
{
    return std::this_thread::get_id() == kMainThread;
}

void QuvPrintManager::setShouldAllowPrintProcessing(bool allow)
{
    RunOnMain([allow] { g_allowPrintProcessing = allow; });
}

bool QuvPrintManager::shouldAllowPrintProcessing()
{
    bool allowed = false;
    RunOnMain([&allowed] { allowed = g_allowPrintProcessing; });
    return allowed;
}

void QuvPrintManager::printCompleted(UIPrintInteractionController&, bool completed, const UIPrintError*)
{
    if (!completed)
        setShouldAllowPrintProcessing(false);
}

bool QuvPrintManager::iPhonePresentPrintController(UIPrintInteractionController* controller)
{
    bool shown = false;
    if (!controller) {
        BasicAssertFailed("controller", __FILE_NAME__, __LINE__, __func__);
    } else {
        // The panel counts the pages as it is put up: the renderer must
        // already be let to ask the view, or it answers one page.
        setShouldAllowPrintProcessing(true);
        shown = controller->presentAnimated(true, &printCompleted);
    }
    setShouldAllowPrintProcessing(true);
    return shown;
}

bool QuvPrintManager::iPadPresentPrintController(UIPrintInteractionController& controller, UIBarButtonItem& item)
{
    setShouldAllowPrintProcessing(true);
    const bool shown = controller.presentFromBarButtonItem(item, true, &printCompleted);
    setShouldAllowPrintProcessing(true);
    return shown;
}

// ---- The page renderer ----

Ref<OfficeDocumentPrintPageRenderer> OfficeDocumentPrintPageRenderer::initWithView(UIView* view)
{
    Ref<OfficeDocumentPrintPageRenderer> renderer = adoptRef(new OfficeDocumentPrintPageRenderer());
    renderer->m_view = view;
    return renderer;
}

OfficeDocumentPrintPageRenderer::~OfficeDocumentPrintPageRenderer() = default;

void OfficeDocumentPrintPageRenderer::setPrintView(UIView* view)
{
    m_view = view;
}

OfficeDocumentPrintingProtocol* OfficeDocumentPrintPageRenderer::printable() const
{
    return dynamic_cast<OfficeDocumentPrintingProtocol*>(m_view.get());
}

int32_t OfficeDocumentPrintPageRenderer::pageHeight() const
{
    const GraphicsRect printable = printableRect();
    const double bands
        = (std::isfinite(footerHeight) ? footerHeight : 0) + (std::isfinite(headerHeight) ? headerHeight : 0);
    return WholeTowardZero(printable.height - bands);
}

int64_t OfficeDocumentPrintPageRenderer::numberOfPages()
{
    const int32_t height = pageHeight();
    const bool allowed = QuvPrintManager::shouldAllowPrintProcessing();
    OfficeDocumentPrintingProtocol* view = printable();
    if (allowed && view && height > 0)
        view->SetPageHeight(height);
    int64_t count = UIPrintPageRenderer::numberOfPages();
    // Pages of no height cannot be drawn: paper smaller than its bands
    // prints nothing. A view that runs on from page to page counts the
    // pages it draws, laid out for this paper: asked before the drawing,
    // it is laid out for the paper, counted and put back.
    if (allowed && view && height > 0 && !view->newPageBeginsScrolledToTop() && !view->isPrinting()) {
        view->prepareForPrintRendering(printableRect());
        count = view->numberOfPrintPages();
        view->finishPrintRendering();
    } else if (allowed && view)
        count = height > 0 ? view->numberOfPrintPages() : 0;
    return std::clamp<int64_t>(count, 0, kMaxPrintPages);
}

void OfficeDocumentPrintPageRenderer::prepareForDrawingPages(UIPageRange)
{
    if (OfficeDocumentPrintingProtocol* view = printable(); view && QuvPrintManager::shouldAllowPrintProcessing())
        view->prepareForPrintRendering(printableRect());
}

bool OfficeDocumentPrintPageRenderer::isPageTurnedAtIndex(int64_t index)
{
    OfficeDocumentPrintingProtocol* view = printable();
    if (!view || !QuvPrintManager::shouldAllowPrintProcessing())
        return false;
    const GraphicsSize page = view->GetPageSize(index);
    const GraphicsRect paper = paperRect();
    if (!std::isfinite(page.width) || !std::isfinite(page.height) || !(page.width > 0) || !(page.height > 0)
        || page.width == page.height || !(paper.width > 0) || !(paper.height > 0) || paper.width == paper.height)
        return false;
    return (page.width > page.height) != (paper.width > paper.height);
}

void OfficeDocumentPrintPageRenderer::drawContentForPageAtIndex(int64_t index, const GraphicsRect& contentRect)
{
    OfficeDocumentPrintingProtocol* view = printable();
    GraphicsContext* context = currentContext();
    if (!view || !context || !QuvPrintManager::shouldAllowPrintProcessing() || index < 0 || index >= numberOfPages())
        return;
    view->prepareForPrintPage(index, contentRect);
    view->drawPage(index, contentRect, *context);
}

void OfficeDocumentPrintPageRenderer::finishedPrinting()
{
    if (OfficeDocumentPrintingProtocol* view = printable())
        view->finishPrintRendering();
}

// ---- The PDF of a printable view ----

std::vector<uint8_t> DrawPrintableAsPDF(OfficeDocumentPrintingProtocol* view, std::string* notice)
{
    if (view && view->printsNothingWithoutPages() && view->numberOfPrintPages() <= 0) {
        if (notice)
            *notice = "there are no pages to print";
        return {};
    }
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    if (!pdf)
        return {};
    GraphicsContext::PushCurrent(*pdf);
    double offset = 0;
    double height = 0;
    int64_t count = 1;
    bool prepared = false;
    for (int64_t i = 0; i < count; ++i) {
        std::optional<GraphicsRect> box;
        if (view) {
            const GraphicsSize inches = view->GetPageSize(i);
            const double width = inches.width * 72;
            const double height = inches.height * 72;
            // A size that is not a size (none, NaN, negative) takes the
            // default page; an enormous one is held to what a page holds.
            if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1)
                box = GraphicsRect { 0, 0, std::min(width, kMaxPrintPagePoints),
                    std::min(height, kMaxPrintPagePoints) };
        }
        if (!pdf->BeginPage(box ? &*box : nullptr))
            break;
        const GraphicsRect clip = box ? *box : GraphicsRect { 0, 0, 612, 792 };
        const double clipHeight = std::trunc(clip.height);
        pdf->SaveState();
        // PDF space is y up; the page draws y down from its top, its slice
        // of a long surface starting at offset.
        pdf->TranslateCTM(0, std::trunc(clip.height + offset));
        pdf->ScaleCTM(1, -1);
        const GraphicsRect page { 0, offset, clip.width, clipHeight };
        if (view && i == 0) {
            view->SetPageHeight(page.height);
            view->prepareForPrintRendering(page);
            prepared = true;
            const int64_t pages = view->numberOfPrintPages();
            count = std::clamp<int64_t>(pages, 1, kMaxPrintPages);
            if (pages > kMaxPrintPages && notice)
                *notice = "the document has " + std::to_string(pages) + " pages; the first "
                    + std::to_string(kMaxPrintPages) + " are drawn";
        }
        if (view && i > 0 && view->newPageBeginsScrolledToTop() && page.height != height) {
            // A page of other paper (a landscape section) is laid out at
            // its own height, not the first page's.
            view->SetPageHeight(page.height);
        }
        height = page.height;
        if (view) {
            view->prepareForPrintPage(i, page);
            view->drawPage(i, page, *pdf);
            if (!view->newPageBeginsScrolledToTop())
                offset += clipHeight;
        }
        pdf->RestoreState();
        pdf->EndPage();
    }
    if (view && prepared)
        view->finishPrintRendering();
    const bool closed = pdf->ClosePDF();
    GraphicsContext::PopCurrent();
    if (!closed)
        return {};
    return pdf->GetPDFBytes();
}

} // namespace kelmo
