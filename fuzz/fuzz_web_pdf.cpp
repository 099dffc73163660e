// The web view's PDF reader on arbitrary bytes: loaded through poppler as a
// PDF load is, laid out at a phone's width, and the first page's top drawn
// into a small image. Checked beyond "no crash": a load either fails with a
// reason or gives pages, and the content height is finite and no larger
// than the pages' capped sizes allow.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Web/WebContent.h"
#include "Platform/UI/Web/WebLimits.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kelmo;
    // poppler parses in-process: big inputs only make each run slower.
    if (size > 256 * 1024)
        return 0;
    WebContentResult result
        = WebContentFactory::Create({ data, size }, "application/pdf", "utf-8", "/", WebResourceLoader());
    if (!result.content) {
        if (result.error.empty())
            std::abort();
        return 0;
    }
    if (result.content->kind() == WebContent::Kind::kPDF && result.content->pageCount() <= 0)
        std::abort();
    GraphicsSize laid = result.content->layout(320, true);
    const double pages = result.content->pageCount();
    if (!std::isfinite(laid.height) || laid.height < 0
        || laid.height > pages * (320 * WebLimits::kMaxPDFPageSide + WebLimits::kPDFPageGap))
        std::abort();
    if (RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(160, 120)) {
        image->ScaleCTM(0.5, 0.5);
        result.content->draw(*image, { 0, 0, 320, 240 });
    }
    return 0;
}
