/*
 * Runs one print at a time, from the options panel to the completion handler. Presenting stores
 * the handler and opens the panel; Cancel ends there, while Print turns the panel's choices into a
 * JobRun and starts a timer. Each tick of the timer settles a cancel or an ended job, draws one
 * page into the PDF stream, or closes the stream, and passes the new bytes to the job. Cancel
 * requests and drawing failures only set flags in the JobRun, which a later tick acts on. Once a
 * JobRun exists, its normal ends go through finishJob; reset drops everything silently.
 */
#include "Platform/UI/Print/UIPrintInteractionController.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

bool FiniteRect(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The paper turned for landscape: sides swapped, margins turned with it.
PrintPaper Oriented(PrintPaper paper, bool landscape)
{
    if (!landscape)
        return paper;
    // A quarter turn clockwise. Paper 600 by 800 with margins left 10, bottom 20, right 30, top 40
    // becomes 800 by 600 with left 20, bottom 30, right 40, top 10.
    std::swap(paper.size.width, paper.size.height);
    const double left = paper.left;
    paper.left = paper.bottom;
    paper.bottom = paper.right;
    paper.right = paper.top;
    paper.top = left;
    return paper;
}

} // namespace

// State of one job, alive from Print until finishJob or reset; its presence in m_run is what marks
// a job as running.
struct UIPrintInteractionController::JobRun {
    explicit JobRun(Ref<UIPrintPageRenderer> pages) : renderer(std::move(pages)) { }
    Ref<UIPrintPageRenderer> renderer;
    std::unique_ptr<PrintJob> job;
    std::unique_ptr<PrintPDFStream> stream;
    PrintPaper paper;
    GraphicsRect printable;
    // Pages still to draw, counted from 0, with end exclusive. total keeps the size of the whole
    // range for the status text.
    int64_t next = 0;
    int64_t end = 0;
    int64_t total = 0;
    // Set once the last PDF bytes are pushed and the job is closed; without it a job that reports
    // success is still treated as failed.
    bool closed = false;
    bool cancelRequested = false;
    // True only while the renderer's own code runs, so that dismissAnimated can tell a call made
    // from inside it.
    bool drawing = false;
    bool finished = false;
    // When not empty, a requested cancel becomes a failure with this message, and it takes
    // precedence over the job's own error.
    std::string failure;
    RefPtr<Timer> timer;
};

// Created on first use and never deleted, so the reference stays valid until the process ends.
UIPrintInteractionController& UIPrintInteractionController::sharedPrintController()
{
    static UIPrintInteractionController* shared = [] {
        UIPrintInteractionController* controller = new UIPrintInteractionController();
        return controller;
    }();
    return *shared;
}

bool UIPrintInteractionController::isPrintingAvailable()
{
    const UIPrintInteractionController& shared = sharedPrintController();
    return !shared.m_permission || shared.m_permission();
}

UIPrintPageRenderer* UIPrintInteractionController::renderer()
{
    if (printPageRenderer)
        return printPageRenderer.get();
    if (!printFormatter)
        return nullptr;
    // The wrapper is kept while its first formatter is still printFormatter, so the panel's count
    // and the job use the same renderer. Setting another formatter builds a new one.
    if (!m_formatterRenderer || m_formatterRenderer->printFormatters().empty()
        || m_formatterRenderer->printFormatters().front().get() != printFormatter.get()) {
        m_formatterRenderer = UIPrintPageRenderer::Create();
        m_formatterRenderer->addPrintFormatter(*printFormatter, 0);
    }
    return m_formatterRenderer.get();
}

std::vector<PrintDestination> UIPrintInteractionController::destinations()
{
    std::vector<PrintDestination> list = m_destinationSource ? m_destinationSource() : PrintServer::Destinations();
    // The list may come from the installed source, so its length is capped and, below, every entry
    // is made a printer whatever kind it claimed. Only this method adds spool and save entries.
    if (list.size() > PrintServer::kMaxDestinations)
        list.resize(PrintServer::kMaxDestinations);
    for (PrintDestination& d : list) {
        d.kind = PrintDestination::Kind::kPrinter;
        d.title = PrintJobNames::ForDisplay(d.title.empty() ? d.name : d.title);
    }
    // The default first, whoever made the list.
    std::stable_partition(list.begin(), list.end(), [](const PrintDestination& d) { return d.isDefault; });
    if (!m_spoolFolder.empty()) {
        PrintDestination spool;
        spool.kind = PrintDestination::Kind::kSpool;
        spool.name = spool.title = kSpoolTitle;
        spool.folder = m_spoolFolder;
        list.push_back(spool);
    }
    // Added last and without condition, so the list is never empty and index 0, which the panel is
    // given at the start, always exists.
    PrintDestination save;
    save.kind = PrintDestination::Kind::kSaveAsPDF;
    save.name = save.title = kSaveAsPDFTitle;
    save.folder = m_saveFolder;
    list.push_back(save);
    return list;
}

bool UIPrintInteractionController::presentAnimated(bool animated, CompletionHandler completion)
{
    return present(animated, std::move(completion), {});
}

bool UIPrintInteractionController::presentFromBarButtonItem(
    UIBarButtonItem& item, bool animated, CompletionHandler completion)
{
    // Stays empty when the item has no custom view in a window; the panel is presented all the
    // same.
    GraphicsRect anchor;
    if (item.customView && item.customView->window())
        anchor = item.customView->convertRectToView(item.customView->bounds(), nullptr);
    return present(animated, std::move(completion), anchor);
}

bool UIPrintInteractionController::presentFromRect(
    GraphicsRect rect, UIView& view, bool animated, CompletionHandler completion)
{
    // A rect with an infinite or NaN value is replaced by an empty anchor instead of being
    // converted.
    return present(
        animated, std::move(completion), FiniteRect(rect) ? view.convertRectToView(rect, nullptr) : GraphicsRect {});
}

bool UIPrintInteractionController::present(bool animated, CompletionHandler completion, GraphicsRect anchor)
{
    // A refused call returns false without calling the completion handler. Nothing is stored until
    // all the refusals are past, so the handler of a print already under way is not overwritten.
    if (m_panel || m_run || !isPrintingAvailable())
        return false;
    UIViewController* parent = delegate ? delegate->printInteractionControllerParentViewController(*this) : nullptr;
    if (!parent)
        parent = UIViewController::leafFromRoot();
    if (!parent)
        return false;
    // Goes up to the topmost presented controller, so the panel opens above whatever the parent
    // already shows.
    while (parent->presentedViewController())
        parent = parent->presentedViewController();
    if (!printInfo)
        printInfo = UIPrintInfo::printInfo();
    m_anchor = anchor;
    m_completion = std::move(completion);
    m_parent = parent;

    // The panel's page count for the paper it starts with.
    std::vector<PrintDestination> list = destinations();
    // May be null when neither a renderer nor a formatter is set. The panel still opens, its page
    // count is 0, and startJob reports that there is nothing to print.
    UIPrintPageRenderer* pages = renderer();
    const UIPrintPanelViewController::PaperSource papers
        = [](const PrintDestination& d, std::optional<PrintPaper>* chosen) {
              // Only real printers are asked for their papers; the spool and Save as PDF share the
              // fixed PDF list.
              return d.kind == PrintDestination::Kind::kPrinter ? PrintServer::Papers(d.name, chosen)
                                                                : PrintPapers::SaveAsPDFPapers();
          };
    const std::optional<GraphicsSize> preferred = pages ? pages->preferredPaperSize : std::nullopt;
    m_panel = UIPrintPanelViewController::Create(std::move(list), 0, printInfo->orientation, papers, preferred);
    // The count follows the paper and orientation chosen in the panel.
    // The panel holds the counter: a raw pointer back, no cycle.
    UIPrintPanelViewController* panel = m_panel.get();
    const auto count = [this, panel]() -> int64_t {
        UIPrintPageRenderer* pages = renderer();
        if (!pages)
            return 0;
        const PrintPaper paper = Oriented(panel->paper(), panel->isLandscape());
        // The paper is set before counting, because the number of pages depends on it. Each count
        // therefore leaves the renderer on the panel's current paper.
        pages->setPaperRect(paper.paperRect(), paper.printableRect());
        // Capped for the panel only; startJob counts again without the cap and refuses a document
        // that is too long.
        return std::clamp<int64_t>(pages->numberOfPages(), 0, PrintJob::kMaxPages);
    };
    m_panel->setPageCounter(count);
    m_panel->onCancel = [this] { cancelPanel(true); };
    m_panel->onPrint = [this] { startJob(); };
    if (delegate)
        delegate->printInteractionControllerWillPresentPrinterOptions(*this);
    // Held by the callback, so the controller outlives the presentation.
    Ref<UIPrintInteractionController> keep(*this);
    parent->presentViewController(*m_panel, animated, [this, keep] {
        if (delegate)
            delegate->printInteractionControllerDidPresentPrinterOptions(*this);
    });
    return true;
}

void UIPrintInteractionController::dismissAnimated(bool animated)
{
    if (m_run) {
        // Closing while the pages are drawn: the job stops and fails.
        if (m_run->drawing && m_run->failure.empty())
            m_run->failure = "the print was closed while its pages were drawn";
        // The job is not stopped here, since this may be called from inside the renderer's
        // drawing; the next step() does it.
        m_run->cancelRequested = true;
        return;
    }
    if (m_panel)
        cancelPanel(animated);
}

void UIPrintInteractionController::cancelPanel(bool animated)
{
    if (!m_panel || m_run)
        return;
    // Keeps the panel alive on its own, as the callback below clears m_panel.
    Ref<UIPrintPanelViewController> panel = *m_panel;
    if (delegate)
        delegate->printInteractionControllerWillDismissPrinterOptions(*this);
    Ref<UIPrintInteractionController> keep(*this);
    panel->dismissViewControllerAnimated(animated, [this, keep] {
        // Until this runs m_panel is still set, so a new presentation is refused while the old
        // panel is closing. It is cleared before complete(), which lets the handler present again.
        m_panel = nullptr;
        m_parent = nullptr;
        if (delegate)
            delegate->printInteractionControllerDidDismissPrinterOptions(*this);
        complete(false, {});
    });
}

void UIPrintInteractionController::startJob()
{
    if (!m_panel || m_run)
        return;
    // The choices are copied out now because the panel is dismissed and released before the job is
    // set up.
    Ref<UIPrintPanelViewController> panel = *m_panel;
    const PrintDestination destination = panel->selectedDestination();
    const PrintPaper paper = Oriented(panel->paper(), panel->isLandscape());
    const int64_t from = panel->firstPage();
    const int64_t to = panel->lastPage();
    const int copies = panel->copies();

    // The options are closed first, as the delegate hears it.
    if (delegate)
        delegate->printInteractionControllerWillDismissPrinterOptions(*this);
    panel->dismissViewControllerAnimated(false);
    m_panel = nullptr;
    if (delegate)
        delegate->printInteractionControllerDidDismissPrinterOptions(*this);

    // Made before the checks, since finishJob needs a run to end. The empty renderer is a
    // placeholder, so finishedPrinting has a receiver even when there is nothing to print.
    m_run = std::make_unique<JobRun>(UIPrintPageRenderer::Create());
    JobRun& run = *m_run;
    UIPrintPageRenderer* pages = renderer();
    if (!pages) {
        finishJob(false, "there is nothing to print");
        return;
    }
    run.renderer = *pages;
    const GraphicsRect printable = paper.printableRect();
    // Written as a negated comparison, so a size that does not compare, such as NaN, is refused
    // too.
    if (!FiniteRect(printable) || !(printable.height >= 1) || !(printable.width >= 1)) {
        finishJob(false, "the paper leaves no printable area");
        return;
    }
    // Must come before contentRect and numberOfPages, so both answer for the chosen paper.
    pages->setPaperRect(paper.paperRect(), printable);
    const GraphicsRect content = pages->contentRect();
    if (!FiniteRect(content) || !(content.height >= 1)) {
        finishJob(false, "the header and footer leave no room for the page's content");
        return;
    }
    const int64_t count = pages->numberOfPages();
    if (count > PrintJob::kMaxPages) {
        finishJob(false,
            std::to_string(count) + " pages are more than a print job holds (" + std::to_string(PrintJob::kMaxPages)
                + ")");
        return;
    }
    if (count < 1) {
        finishJob(false, "the document has no pages to print");
        return;
    }
    run.paper = paper;
    run.printable = printable;
    // The panel counts from 1 with the last page included. Of 10 pages, from 3 to 5 gives next 2,
    // end 5, total 3. A reversed range such as 8 to 2 gives next 7, end 8: one page.
    run.next = std::clamp<int64_t>(from - 1, 0, count - 1);
    run.end = std::clamp<int64_t>(to, run.next + 1, count);
    run.total = run.end - run.next;

    PrintJobOptions options;
    options.jobName = PrintJobNames::ForServer(printInfo ? printInfo->jobName : std::string());
    options.copies = copies;
    options.paper = paper;
    options.landscape = panel->isLandscape();
    options.sides = printInfo ? printInfo->sidesKeyword() : "one-sided";
    options.monochrome = printInfo && printInfo->outputType == UIPrintInfo::OutputType::kGrayscale;
    options.pages = run.total;
    std::unique_ptr<PrintJobSink> sink;
    switch (destination.kind) {
    case PrintDestination::Kind::kPrinter:
        sink = PrintServer::CreateJobSink(destination.name, options);
        break;
    case PrintDestination::Kind::kSpool:
        sink = std::make_unique<PrintFolderSink>(destination.folder, options.jobName, options, kSpoolLog);
        break;
    case PrintDestination::Kind::kSaveAsPDF:
        // The caller's writer goes before the folder, so no folder is needed when one is set.
        if (m_saveWriter) {
            sink = m_saveWriter(PrintJobNames::ForFile(options.jobName), options);
            break;
        }
        if (destination.folder.empty()) {
            finishJob(false, "there is no folder to save the PDF in");
            return;
        }
        sink = std::make_unique<PrintFolderSink>(destination.folder, options.jobName, options);
        break;
    }
    // Either the print server or the caller's writer may have answered null.
    if (!sink) {
        finishJob(false, "this build cannot reach a print server");
        return;
    }
    // The upright paper is the stream's default page; step() passes a box of its own for turned
    // pages.
    run.stream = std::make_unique<PrintPDFStream>(pages->paperRect());
    if (!run.stream->context()) {
        finishJob(false, "the PDF could not be started");
        return;
    }
    run.job = std::make_unique<PrintJob>(std::move(sink));

    m_progress = UIPrintProgressViewController::Create();
    // Only asks for the cancel. The sheet can outlast the run, hence the check of m_run.
    m_progress->onCancel = [this] {
        if (m_run)
            m_run->cancelRequested = true;
    };
    m_progress->setStatus("Preparing " + std::to_string(run.total) + (run.total == 1 ? " page" : " pages"));
    if (m_parent)
        m_parent->presentViewController(*m_progress, false);

    if (delegate)
        delegate->printInteractionControllerWillStartJob(*this);
    run.job->start();
    // prepareForDrawingPages is the renderer's code and may call dismissAnimated, which then
    // counts as a failure and not as a plain cancel.
    run.drawing = true;
    pages->prepareForDrawingPages({ run.next, run.total });
    run.drawing = false;
    Ref<UIPrintInteractionController> keep(*this);
    // The timer's callback holds a reference to the controller; finishJob and reset invalidate the
    // timer.
    run.timer = UIApplication::runLoop().ScheduleTimer(kStepSeconds, true, [this, keep](Timer&) { step(); });
}

void UIPrintInteractionController::step()
{
    if (!m_run)
        return;
    JobRun& run = *m_run;
    // Settled before anything is drawn, so a cancel made between ticks costs no further page. A
    // failure already noted is passed on as the job's error.
    if (run.cancelRequested && !run.job->isDone()) {
        if (run.failure.empty())
            run.job->cancel();
        else
            run.job->fail(run.failure);
    }
    if (run.job->isDone()) {
        // Success needs both: the destination took the job, and the whole PDF had been handed
        // over.
        const bool ok = run.job->succeeded() && run.closed;
        std::string error
            = run.job->succeeded() && !run.closed ? "the job ended before its last page" : run.job->error();
        // finishJob destroys the JobRun, so run must not be used after this call.
        finishJob(ok, run.failure.empty() ? error : run.failure);
        return;
    }
    // After closing, ticks only wait for the job to end. When the job has no room the page stays
    // undrawn and is tried again at the next tick.
    if (run.closed || run.cancelRequested || !run.job->hasRoom())
        return;
    if (run.next < run.end) {
        // A page the other way round from the paper goes on the paper
        // turned, its margins with it.
        const bool turned = run.renderer->isPageTurnedAtIndex(run.next);
        const PrintPaper sheet = Oriented(run.paper, turned);
        const GraphicsRect box = sheet.paperRect();
        // Null means the stream's default page. On failure the flags are set and the next tick
        // ends the job; the message counts pages from 1.
        if (!run.stream->beginPage(turned ? &box : nullptr)) {
            run.failure = "page " + std::to_string(run.next + 1) + " could not be begun";
            run.cancelRequested = true;
            return;
        }
        GraphicsContext& context = *run.stream->context();
        // The job context and the current context are set for this page only, and both are undone
        // below in reverse order.
        run.renderer->beginJobContext(&context);
        GraphicsContext::PushCurrent(context);
        run.drawing = true;
        if (turned)
            run.renderer->setPaperRect(box, sheet.printableRect());
        run.renderer->drawPageAtIndex(run.next, turned ? sheet.printableRect() : run.printable);
        // Puts the upright paper back, so the next page and its orientation check do not see the
        // turned one.
        if (turned)
            run.renderer->setPaperRect(run.paper.paperRect(), run.printable);
        run.drawing = false;
        GraphicsContext::PopCurrent();
        run.renderer->beginJobContext(nullptr);
        run.stream->endPage();
        // Hands over the bytes finished so far, so the job can send them while later pages are
        // still to be drawn.
        run.job->push(run.stream->take());
        ++run.next;
        // next has already moved on. With total 3 and end 5, after the first page next is 3 and
        // the text says page 3 - (5 - 3) = 1 of 3.
        if (m_progress)
            m_progress->setStatus("Printing page " + std::to_string(run.total - (run.end - run.next)) + " of "
                + std::to_string(run.total));
        return;
    }
    // Reached on a tick of its own after the last page. The closing bytes must be pushed before
    // the job is closed.
    if (!run.stream->close()) {
        run.failure = "the PDF could not be finished";
        run.cancelRequested = true;
        return;
    }
    run.job->push(run.stream->take());
    run.job->close();
    run.closed = true;
}

void UIPrintInteractionController::finishJob(bool completed, std::string error)
{
    // Moved out first, so isJobRunning() is already false when the renderer, delegate and
    // completion are called. Needs m_run to be set; timer and job are null when startJob gave up
    // early.
    std::unique_ptr<JobRun> run = std::move(m_run);
    if (run->timer)
        run->timer->Invalidate();
    if (run->job) {
        // Covers an end forced from this side; a job that is already done keeps its result.
        if (!run->job->isDone())
            run->job->cancel();
        run->job.reset();
    }
    // The renderer is told once, whatever ended the job.
    run->renderer->finishedPrinting();
    if (m_progress) {
        m_progress->dismissViewControllerAnimated(false);
        m_progress = nullptr;
    }
    m_parent = nullptr;
    if (delegate)
        delegate->printInteractionControllerDidFinishJob(*this);
    complete(completed, error);
}

void UIPrintInteractionController::complete(bool completed, const std::string& error)
{
    // Taken out before the call, so it runs at most once and the handler may itself start a new
    // print without its new handler being cleared.
    CompletionHandler completion = std::move(m_completion);
    m_completion = nullptr;
    if (!completion)
        return;
    Ref<UIPrintInteractionController> keep(*this);
    if (error.empty()) {
        completion(*this, completed, nullptr);
    } else {
        // A message always means not completed. The error lives on the stack, so the handler may
        // use the pointer only during the call.
        UIPrintError failure;
        failure.message = error;
        completion(*this, false, &failure);
    }
}

void UIPrintInteractionController::reset()
{
    // Unlike finishJob, this tells neither the renderer nor the delegate. The timer goes first, so
    // no step() follows for the dropped run.
    if (m_run) {
        if (m_run->timer)
            m_run->timer->Invalidate();
        if (m_run->job)
            m_run->job->cancel();
        m_run.reset();
    }
    m_completion = nullptr;
    m_panel = nullptr;
    m_progress = nullptr;
    m_parent = nullptr;
    m_formatterRenderer = nullptr;
    printInfo = nullptr;
    printPageRenderer = nullptr;
    printFormatter = nullptr;
    delegate = nullptr;
    m_permission = nullptr;
    m_saveFolder.clear();
    m_saveWriter = nullptr;
    m_spoolFolder.clear();
    m_destinationSource = nullptr;
    m_anchor = {};
}

// ---- UIPrintProgressViewController ----

void UIPrintProgressViewController::loadView()
{
    // With no key window the sheet falls back to 320 by 480, which puts the status at y 200 and
    // the button at y 240.
    const UIWindow* window = UIWindow::keyWindow();
    const GraphicsRect screen = window ? window->bounds() : GraphicsRect { 0, 0, 320, 480 };
    Ref<UIView> root = UIView::Create({ 0, 0, screen.width, screen.height });
    root->setBackgroundColor(GraphicsColor { 0.96, 0.96, 0.97, 1 });
    setView(root);
    m_status = UILabel::Create({ 16, screen.height / 2 - 40, screen.width - 32, 24 });
    m_status->setFont(Font::SystemFont(15));
    m_status->setTextAlignment(StringDrawing::Alignment::kCenter);
    m_status->setTag(UIPrintPanelViewController::kTagStatus);
    // Shows a status set before the view was loaded, as startJob does before presenting the sheet.
    m_status->setText(Unicode::DecodeUTF8Lossy(m_text));
    root->addSubview(*m_status);
    Ref<UIPrintPanelButton> cancel = UIPrintPanelButton::Create({ screen.width / 2 - 50, screen.height / 2, 100, 36 },
        "Cancel", UIPrintPanelViewController::kTagCancel, [this] {
            // Looked up at the tap, so a handler set or cleared after loading is respected.
            if (onCancel)
                onCancel();
        });
    root->addSubview(*cancel);
}

void UIPrintProgressViewController::setStatus(const std::string& text)
{
    // The text is kept even without a label, and status() answers from it whether or not the view
    // is loaded.
    m_text = text;
    if (m_status)
        m_status->setText(Unicode::DecodeUTF8Lossy(text));
}

std::string UIPrintProgressViewController::status() const
{
    return m_text;
}

} // namespace kelmo
