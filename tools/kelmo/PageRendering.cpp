/*
 * Lays a word-processing document out in pages and draws either all of them into one PDF or a
 * single one into a PNG. Both routes size the page through PaperOf and draw it with
 * CoreTextPagePainter. The bytes reach WriteWholeFile only once the context or the encoder has
 * succeeded, so a failed drawing raises CommandError before out is written.
 */
#include "PageRendering.h"

#include "Command.h"
#include "CommandFiles.h"

#include "App/Classes/CoreTextPagePainter.h"
#include "App/Classes/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cmath>
#include <cstdio>

namespace kelmo::tool {

namespace {

// Paper of a page in points, held to what a context can take.
GraphicsSize PaperOf(const CoreTextPageInfo& page)
{
    // At 72 points to the inch 8.5 gives 612. A size that is not finite counts as 0 and ends at
    // the floor of 1 point; 250 inches end at 14400.
    auto side = [](double inches) {
        const double points = std::isfinite(inches) ? inches * 72 : 0;
        return std::clamp(points, 1.0, 14400.0);
    };
    return { side(page.paperWidth()), side(page.paperHeight()) };
}

} // namespace

void RenderDocumentPages(
    Document1& document, const std::string& out, PageOutputKind kind, const PageOutputOptions& options)
{
    // As the editor (and kelmo dump layout) lays a document out.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document, 72);
    if (kind == PageOutputKind::PDF) {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
        if (!pdf)
            throw CommandError { "the PDF could not be started" };
        // The first index without a page ends the loop, so no count is asked for.
        for (int64_t index = 0; CoreTextPageInfo* page = info->pageInfoForPage(index); ++index) {
            const GraphicsSize paper = PaperOf(*page);
            const GraphicsRect box { 0, 0, paper.width, paper.height };
            if (!pdf->BeginPage(&box))
                throw CommandError { "page " + std::to_string(index + 1) + " could not be begun" };
            pdf->SaveState();
            // PDF space is y up; the painter draws y down.
            pdf->TranslateCTM(0, paper.height);
            // With the move above, the painter's y of 0 lands at 792 on a 792 point page, and its
            // 792 at 0.
            pdf->ScaleCTM(1, -1);
            CoreTextPagePainter(*page, 1).drawPage(*pdf);
            pdf->RestoreState();
            pdf->EndPage();
        }
        if (!pdf->ClosePDF())
            throw CommandError { "the PDF could not be finished" };
        WriteWholeFile(out, pdf->GetPDFBytes());
        return;
    }
    // The negated test refuses NaN as well, which no comparison would catch.
    if (!(options.dpi > 0) || !std::isfinite(options.dpi))
        throw CommandError { "--dpi takes a resolution above 0" };
    if (options.page < 1)
        throw CommandError { "--page takes a page number from 1" };
    CoreTextPageInfo* page = info->pageInfoForPage(options.page - 1);
    if (!page)
        throw CommandError { "the document has " + std::to_string(info->pageCount()) + " pages, not "
            + std::to_string(options.page) };
    const GraphicsSize paper = PaperOf(*page);
    double scale = options.dpi / 72;
    // The largest image a context holds caps the resolution.
    const double sideCap = GraphicsLimits::kMaxImageSide / std::max(paper.width, paper.height);
    // Width and height both grow with the scale, so the pixel limit bounds its square.
    const double areaCap = std::sqrt(double(GraphicsLimits::kMaxImagePixels) / (paper.width * paper.height));
    const double cap = std::min(sideCap, areaCap) * 0.999;
    if (scale > cap) {
        std::fprintf(stderr, "kelmo convert: %g dpi is more than a page image holds; drawn at %g dpi\n", options.dpi,
            std::floor(cap * 72));
        // Whole dpi, rounded down, so the resolution told is the one drawn: a cap of 2.51 is
        // 180.72 dpi and becomes 180, a scale of 2.5.
        scale = std::floor(cap * 72) / 72;
    }
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext(paper, scale);
    if (!image)
        throw CommandError { "the page image could not be made" };
    image->Clear({ 1, 1, 1, 1 });
    CoreTextPagePainter(*page, 1).drawPage(*image);
    RefPtr<GraphicsImage> snapshot = image->CreateImageSnapshot();
    // A missing snapshot and a failed encoding both leave png empty, so one test covers them.
    const std::vector<uint8_t> png = snapshot ? ImageDecoder::EncodePNG(*snapshot) : std::vector<uint8_t>();
    if (png.empty())
        throw CommandError { "the page image could not be encoded" };
    WriteWholeFile(out, png);
}

} // namespace kelmo::tool
