/*
 * Draws a document's pages into one streamed PDF or into PNG images. PrintDocumentPages builds a
 * separate page view, then has PrintPageDriver walk the pages with two callbacks: the first
 * supplies the context for a page, or null to stop, and the second finishes the page. A failure
 * the callbacks detect is kept in a string and thrown only after the driver has returned, so the
 * driver can still end its print rendering. The callbacks and the code after them share that
 * string and, for PNG, the current image.
 */
#include "App/Classes/Printing/PagePrinting.h"

#include "App/Classes/Screens/DocumentScreens.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/Printing/PrintPageDriver.h"
#include "Engine/Document/Document1.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

// The format may use at most two conversions, both for doubles. Text past 159 characters is cut
// off.
std::string PrintNoticeText(const char* format, double first, double second)
{
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

Ref<GraphicsContext> StartStreamedPDF(PrintOutput& output, GraphicsRect paper)
{
    // The writer keeps a reference to output, which must therefore outlive the returned context.
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFStream(
        [&output](std::span<const uint8_t> bytes) { return output.WriteStream(bytes); }, paper);
    if (!pdf)
        throw PrintFailure { "the PDF could not be started" };
    return pdf.releaseNonNull();
}

void FinishStreamedPDF(GraphicsContext& pdf, PrintOutput& output)
{
    if (!pdf.ClosePDF()) {
        // CommitStream raises the reason of a failed write, which tells more than the general
        // message below. That message is for a close that failed with its writes intact.
        if (output.StreamFailed())
            output.CommitStream();
        throw PrintFailure { "the PDF could not be finished" };
    }
    // Only a PDF that closed properly is handed over.
    output.CommitStream();
}

Ref<CoreTextScrollView> CreatePrintedPageView(Document1& document, bool original, bool screen)
{
    // As the editor (and kelmo dump layout) lays a document out.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    // Nothing is edited here: the final view is laid out with deleted
    // paragraph marks joined, as the changes accepted would show it.
    RefPtr<Document1> joined = original ? nullptr : document.GetJoinedFinalDocument();
    PageScreenOptions options;
    options.frame = { 0, 0, 612, 792 };
    Ref<CoreTextScrollView> view = DocumentScreens::pageView(joined ? *joined : document, options);
    view->setPrintsOnly(true);
    // The screen shows review markup with its leaders and the changes in
    // their authors' colours, never the printout.
    view->setShowTrackChangesMarkup(screen);
    // The flag changes after the view has been built, so its pages are invalidated to be laid out
    // without the markup.
    if (!screen) {
        view->documentInfo()->shouldShowTrackChanges = false;
        view->InvalidateAllPages();
    }
    return view;
}

void PrintDocumentPages(Document1& document, PrintOutput& output, PageOutputKind kind, const PageOutputOptions& options)
{
    // Created before the view, so it also hears what is reported during layout. Until the first
    // setPlace such a notice carries no page number.
    DrawingNoticeListener notices(output);
    Ref<CoreTextScrollView> view = CreatePrintedPageView(document, options.original, options.screen);
    if (options.spelling) {
        view->documentInfo()->spellCheckEnabled = true;
        view->InvalidateAllPages();
    }
    view->setDrawParagraphMarkers(options.markers);
    if (options.original)
        view->documentInfo()->setShowFinalDocument(false);
    // Printing or, with --screen, the page views as the screen shows them.
    auto draw = [&](int64_t first, int64_t count, const PrintPageDriver::BeginPage& begin,
                    const PrintPageDriver::EndPage& end) {
        return options.screen ? PrintPageDriver::showPages(*view, first, count, begin, end)
                              : PrintPageDriver::printPages(*view, first, count, begin, end);
    };
    // Paper larger than a PDF page is laid out and drawn at the largest.
    bool paperNoted = false;
    // Looks pages up until one with cut paper is found, then stops asking: one notice serves the
    // whole document.
    const auto notePaper = [&](int64_t index) {
        CoreTextPageInfo* page = paperNoted ? nullptr : view->documentInfo()->pageInfoForPage(index);
        if (page && page->paperCut()) {
            paperNoted = true;
            output.Notice("page " + std::to_string(index + 1)
                + ": the paper is larger than a PDF page holds; laid out and drawn at 200 inches a side");
        }
    };
    // A PDF takes the whole document, from page 0 with a count of -1 for no limit; page, dpi and
    // everyPage play no part.
    if (kind == PageOutputKind::PDF) {
        Ref<GraphicsContext> pdf = StartStreamedPDF(output);
        std::string failure;
        draw(
            0, -1,
            [&](int64_t index, GraphicsSize paper) -> GraphicsContext* {
                notices.setPlace("page " + std::to_string(index + 1));
                notePaper(index);
                notePaper(index);
                const GraphicsRect box { 0, 0, paper.width, paper.height };
                if (!pdf->BeginPage(&box)) {
                    failure = "page " + std::to_string(index + 1) + " could not be begun";
                    return nullptr;
                }
                // Restored in the end callback. The driver's own save and restore nest inside this
                // pair, so the flip holds for the whole page.
                pdf->SaveState();
                // PDF space is y up; pages draw y down.
                pdf->TranslateCTM(0, paper.height);
                pdf->ScaleCTM(1, -1);
                return pdf.get();
            },
            [&](int64_t) {
                pdf->RestoreState();
                pdf->EndPage();
            });
        // Thrown before FinishStreamedPDF, so a PDF that stopped at a bad page is never committed.
        if (!failure.empty())
            throw PrintFailure { failure };
        FinishStreamedPDF(pdf, output);
        return;
    }
    // Written as a negated comparison so that NaN is refused too; infinity needs the second test.
    if (!(options.dpi > 0) || !std::isfinite(options.dpi))
        throw PrintFailure { "--dpi takes a resolution above 0" };
    if (options.page < 1)
        throw PrintFailure { "--page takes a page number from 1" };
    const int64_t first = options.everyPage ? 0 : options.page - 1;
    // Page 3 is index 2. Looking it up before drawing lets the message give the document's page
    // count.
    if (!options.everyPage) {
        CoreTextPageInfo* page = view->documentInfo()->pageInfoForPage(first);
        if (!page)
            throw PrintFailure { "the document has " + std::to_string(view->documentInfo()->pageCount())
                + " pages, not " + std::to_string(options.page) };
    }
    RefPtr<GraphicsContext> image;
    std::string failure;
    bool capNoted = false;
    int64_t written = 0;
    draw(
        first, options.everyPage ? -1 : 1,
        [&](int64_t index, GraphicsSize paper) -> GraphicsContext* {
            // The end callback cannot stop the driver, so a page that failed to encode ends the
            // run here, when the next one is begun.
            if (!failure.empty())
                return nullptr;
            notices.setPlace("page " + std::to_string(index + 1));
            // Paper is measured in points, 72 to the inch: 144 dpi gives scale 2, and 612 by 792
            // points become 1224 by 1584 pixels.
            double scale = options.dpi / 72;
            // The largest image a context holds caps the resolution.
            const double sideCap = GraphicsLimits::kMaxImageSide / std::max(paper.width, paper.height);
            // Pixels grow with the square of the scale, hence the root. PaperPoints returns at
            // least 1 a side, so neither division is by zero.
            const double areaCap = std::sqrt(double(GraphicsLimits::kMaxImagePixels) / (paper.width * paper.height));
            const double cap = std::min(sideCap, areaCap) * 0.999;
            if (scale > cap) {
                if (!capNoted)
                    output.Notice(PrintNoticeText(
                        "%g dpi is more than a page image holds; drawn at %g dpi", options.dpi, std::floor(cap * 72)));
                capNoted = true;
                // Rounded down to whole dpi so that the drawing matches the notice: a cap of 2.51
                // is 180.72 dpi, drawn at 180, scale 2.5.
                scale = std::floor(cap * 72) / 72;
            }
            image = GraphicsContext::CreateImageContext(paper, scale);
            if (!image) {
                failure = "the page image could not be made";
                return nullptr;
            }
            // Opaque white stands for the paper, since a page need not paint its whole area.
            image->Clear({ 1, 1, 1, 1 });
            return image.get();
        },
        [&](int64_t index) {
            // A single page stays in image and is encoded after the driver returns.
            if (!options.everyPage || !failure.empty())
                return;
            // Each page is written as soon as it is drawn: one image at a time.
            RefPtr<GraphicsImage> snapshot = image ? image->CreateSharedImage() : nullptr;
            const std::vector<uint8_t> png = snapshot ? ImageDecoder::EncodePNG(*snapshot) : std::vector<uint8_t>();
            if (png.empty()) {
                failure = "page " + std::to_string(index + 1) + "'s image could not be encoded";
                return;
            }
            output.WriteWhole(index + 1, png);
            // Released now because the next begin would create its image before the assignment let
            // go of this one.
            image = nullptr;
            ++written;
        });
    if (options.everyPage) {
        if (!failure.empty())
            throw PrintFailure { failure };
        // Reached without a failure when the driver found no page to begin.
        if (!written)
            throw PrintFailure { "the document has no page to draw" };
        return;
    }
    // No failure but no image means the driver stopped before asking for a context.
    if (!failure.empty() || !image)
        throw PrintFailure { failure.empty() ? "the page could not be drawn" : failure };
    RefPtr<GraphicsImage> snapshot = image->CreateSharedImage();
    const std::vector<uint8_t> png = snapshot ? ImageDecoder::EncodePNG(*snapshot) : std::vector<uint8_t>();
    if (png.empty())
        throw PrintFailure { "the page image could not be encoded" };
    output.WriteWhole(0, png);
}

} // namespace kelmo
