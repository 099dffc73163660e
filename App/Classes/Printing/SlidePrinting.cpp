#include "App/Classes/Printing/SlidePrinting.h"

#include "App/Classes/Screens/DocumentScreens.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kelmo {

namespace {

// Slides are at most 56 inches a side; a file claiming more is cut there.
constexpr double kLargestSlideSide = 56;

} // namespace

GraphicsSize SlidePoints(const PresentationDocument& presentation)
{
    auto side = [](double inches) {
        return std::isfinite(inches) && inches > 0 ? std::min(inches, kLargestSlideSide) * 72 : 720.0;
    };
    return { side(presentation.GetSlideWidth()), side(presentation.GetSlideHeight()) };
}

namespace {

// A view of the slide, one view unit a point.
RefPtr<SingleSlideView> ViewOfSlide(Slide& slide, GraphicsSize size, bool screen)
{
    return DocumentScreens::slideView(&slide, { 0, 0, size.width, size.height }, size.width / 72, screen);
}

} // namespace

SlideLayoutPolicy::SlideLayoutPolicy() : m_merged(LayoutPolicy::sharedInstance().shouldMergeSpaceBeforeAndAfter)
{
    // Slide text adds a paragraph's space after to the next one's space
    // before, as the presentation screen lays it out.
    LayoutPolicy::sharedInstance().setShouldMergeSpaceBeforeAndAfter(false);
}

SlideLayoutPolicy::~SlideLayoutPolicy()
{
    LayoutPolicy::sharedInstance().setShouldMergeSpaceBeforeAndAfter(m_merged);
}

void PrintSlides(
    PresentationDocument& presentation, PrintOutput& output, SlideOutputKind kind, const SlideOutputOptions& options)
{
    const GraphicsSize size = SlidePoints(presentation);
    const uint32_t count = presentation.GetSlideCount();
    DrawingNoticeListener notices(output);
    const SlideLayoutPolicy policy;
    if (kind == SlideOutputKind::PDF) {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
        if (!pdf)
            throw PrintFailure { "the PDF could not be started" };
        for (uint32_t s = 0; s < count; ++s) {
            Slide* slide = presentation.FindSlideByIndex(s);
            // The show and the printout leave hidden slides out.
            if (!slide || slide->GetHidden())
                continue;
            notices.setPlace("slide " + std::to_string(s + 1));
            RefPtr<SingleSlideView> view = ViewOfSlide(*slide, size, options.screen);
            if (!view)
                throw PrintFailure { "slide " + std::to_string(s + 1) + " could not be shown" };
            const GraphicsRect box { 0, 0, size.width, size.height };
            if (!pdf->BeginPage(&box))
                throw PrintFailure { "slide " + std::to_string(s + 1) + " could not be begun" };
            pdf->SaveState();
            // PDF space is y up; slides draw y down.
            pdf->TranslateCTM(0, size.height);
            pdf->ScaleCTM(1, -1);
            view->drawSlideInContext(*pdf);
            pdf->RestoreState();
            pdf->EndPage();
            // No run loop lays out or draws the marks the view made: they
            // would hold every slide's view and decoded pictures to the end.
            view = nullptr;
            UIApplication::discardPending();
        }
        if (!pdf->ClosePDF())
            throw PrintFailure { "the PDF could not be finished" };
        output.WriteWhole(0, pdf->GetPDFBytes());
        return;
    }
    if (!(options.dpi > 0) || !std::isfinite(options.dpi))
        throw PrintFailure { "--dpi takes a resolution above 0" };
    if (options.slide < 1 || options.slide > int64_t(count))
        throw PrintFailure { "the presentation has " + std::to_string(count) + " slides, not "
            + std::to_string(options.slide) };
    Slide* slide = presentation.FindSlideByIndex(uint32_t(options.slide - 1));
    notices.setPlace("slide " + std::to_string(options.slide));
    RefPtr<SingleSlideView> view = slide ? ViewOfSlide(*slide, size, options.screen) : nullptr;
    if (!view)
        throw PrintFailure { "slide " + std::to_string(options.slide) + " could not be shown" };
    double scale = options.dpi / 72;
    // The largest image a context holds caps the resolution.
    const double sideCap = GraphicsLimits::kMaxImageSide / std::max(size.width, size.height);
    const double areaCap = std::sqrt(double(GraphicsLimits::kMaxImagePixels) / (size.width * size.height));
    const double cap = std::min(sideCap, areaCap) * 0.999;
    if (scale > cap) {
        output.Notice(PrintNoticeText(
            "%g dpi is more than a slide image holds; drawn at %g dpi", options.dpi, std::floor(cap * 72)));
        scale = std::floor(cap * 72) / 72;
    }
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext(size, scale);
    if (!image)
        throw PrintFailure { "the slide image could not be made" };
    image->Clear({ 1, 1, 1, 1 });
    view->drawSlideInContext(*image);
    RefPtr<GraphicsImage> snapshot = image->CreateSharedImage();
    const std::vector<uint8_t> png = snapshot ? ImageDecoder::EncodePNG(*snapshot) : std::vector<uint8_t>();
    if (png.empty())
        throw PrintFailure { "the slide image could not be encoded" };
    output.WriteWhole(0, png);
}

} // namespace kelmo
