/*
 * Draws an opened document as PDF and hands the bytes to the caller's sink as they become ready. A
 * workbook or a presentation is rendered whole into a temporary file that is read back in chunks,
 * and takes neither a page range nor a paper. A word-processing document goes through a page view,
 * page by page, into a streamed PDF whose bytes gather in a buffer and leave after each page. The
 * first page's paper is reported before that page is begun, so the caller can start its job with
 * it. A sink that answers false ends the work with a CommandError.
 */
#include "PrintDocumentPages.h"

#if KELMO_HAVE_APP

#include "Command.h"
#include "DocumentFiles.h"
#include "PrintFiles.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/Printing/PrintPageDriver.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kelmo::tool {

namespace {

// A temporary PDF of kelmo convert's, read back in chunks.
PrintPagesResult SendRenderedFile(const std::function<void(const std::string&)>& render, const PrintBytesSink& write)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelmo-print-XXXXXX.pdf";
    // The 4 is the length of ".pdf", which has to stay behind the six letters that are replaced.
    // The call writes the final name into pattern.
    const int fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        throw CommandError { "a temporary file for the pages could not be made" };
    // Only the name is needed from here on, as the renderers write by path.
    close(fd);
    // Made before rendering, so the file is removed on every way out, a throw from render()
    // included.
    struct Remove {
        std::string path;
        ~Remove() { unlink(path.c_str()); }
    } remove { pattern };
    render(pattern);
    // Opened again by name after the rendering, so that what is read is the file that stands at
    // the path now.
    const int in = open(pattern.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw CommandError { "the pages could not be read back" };
    std::vector<uint8_t> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        // Leaves the loop instead of throwing at once, so that the descriptor is closed first.
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (!write(std::span(buffer.data(), static_cast<size_t>(got)))) {
            close(in);
            throw CommandError { "the job stopped taking pages" };
        }
    }
    close(in);
    if (!ok)
        throw CommandError { "the pages could not be read back" };
    // The default result keeps documentPages at -1, which tells the caller that the page count is
    // unknown and not zero.
    return {};
}

} // namespace

PrintPagesResult DrawPrintPages(
    ServiceDocument& opened, const std::string& path, const PrintPagesRequest& request, const PrintBytesSink& write)
{
    // Any first page, count or paper makes this false, and the two kinds that are rendered whole
    // then refuse the request.
    const bool whole = request.first == 0 && request.count < 0 && !request.paper;
    if (Workbook* workbook = opened.GetWorkbook()) {
        if (!whole)
            throw UsageError { "--pages and --paper go with a word-processing FILE" };
        return SendRenderedFile(
            [&](const std::string& out) {
                SheetOutputOptions options;
                options.document = &opened;
                RenderSheet(*workbook, out, PageOutputKind::PDF, options);
            },
            write);
    }
    if (PresentationDocument* presentation = opened.GetPresentation()) {
        if (!whole)
            throw UsageError { "--pages and --paper go with a word-processing FILE" };
        DocumentService::KeepForDrawingOnly(opened);
        return SendRenderedFile(
            [&](const std::string& out) {
                RenderSlides(*presentation, out, SlideOutputKind::PDF, SlideOutputOptions());
            },
            write);
    }
    Document1& document = RequireWordDocument(opened, path);
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    // May come back null; the document itself is then shown.
    RefPtr<Document1> joined = document.GetJoinedFinalDocument();
    PageScreenOptions screen;
    screen.frame = { 0, 0, 612, 792 };
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(joined ? *joined : document, screen);
    view->setShowTrackChangesMarkup(false);
    view->documentInfo()->shouldShowTrackChanges = false;
    view->InvalidateAllPages();

    PrintPagesResult result;
    std::vector<uint8_t> pending;
    bool failed = false;
    // The writer only gathers bytes and always accepts them. Whether the job still takes them is
    // found out in flush, between pages.
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFStream(
        [&](std::span<const uint8_t> bytes) {
            pending.insert(pending.end(), bytes.begin(), bytes.end());
            return true;
        },
        { 0, 0, 612, 792 });
    if (!pdf)
        throw CommandError { "the PDF could not be started" };
    std::string failure;
    const auto flush = [&] {
        if (!pending.empty() && !write(pending))
            failed = true;
        pending.clear();
    };
    result.pages = PrintPageDriver::printPages(
        *view, request.first, request.count,
        [&](int64_t index, GraphicsSize own) -> GraphicsContext* {
            // Once the sink has refused bytes, no further page gets a context.
            if (failed)
                return nullptr;
            const GraphicsSize paper = request.paper.value_or(own);
            // True for the first page asked for: with first = 2 it is index 2, and a negative
            // first counts as 0. The callback runs before BeginPage, while nothing of the page is
            // written.
            if (index == std::max<int64_t>(request.first, 0)) {
                result.firstPaper = paper;
                if (request.firstPaper)
                    request.firstPaper(paper);
            }
            const GraphicsRect box { 0, 0, paper.width, paper.height };
            if (!pdf->BeginPage(&box)) {
                failure = "page " + std::to_string(index + 1) + " could not be begun";
                return nullptr;
            }
            pdf->SaveState();
            // PDF counts y upwards from the bottom edge, the view downwards from the top. On paper
            // 792 high, y = 0 lands on 792 and y = 792 on 0.
            pdf->TranslateCTM(0, paper.height);
            pdf->ScaleCTM(1, -1);
            if (request.paper) {
                // The page's own paper fitted into the one asked for.
                const double scale = std::min(paper.width / own.width, paper.height / own.height);
                // The smaller ratio keeps the whole page inside: A4 (595 x 842) on Letter (612 x
                // 792) has 1.03 and 0.94, so 0.94 is used. The page stays at the top left corner.
                pdf->ScaleCTM(scale, scale);
            }
            return pdf.get();
        },
        [&](int64_t) {
            // Undoes the flip and scale of this page, so that the next one starts from a plain
            // state.
            pdf->RestoreState();
            pdf->EndPage();
            flush();
        });
    result.documentPages = view->documentInfo()->pageCount();
    // Looked at before failed, so a page that could not be begun is named.
    if (!failure.empty())
        throw CommandError { failure };
    if (failed)
        throw CommandError { "the job stopped taking pages" };
    // Closing makes the last bytes of the PDF, which land in pending; hence one more flush and one
    // more look at failed.
    if (!pdf->ClosePDF())
        throw CommandError { "the PDF could not be finished" };
    flush();
    if (failed)
        throw CommandError { "the job stopped taking pages" };
    return result;
}

} // namespace kelmo::tool

#endif
