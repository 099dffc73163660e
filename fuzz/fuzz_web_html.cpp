// The web view's HTML reader on arbitrary bytes: decoded as a page's text
// is, laid out through litehtml at a phone's width with no files to read,
// drawn where the first screen shows, and its text read back. Checked
// beyond "no crash": a page is always shown (its content or the "cannot
// preview" page) and its height is finite and within the cap.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Web/WebContent.h"
#include "Platform/UI/Web/WebLimits.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kelmo;
    if (size > 64 * 1024)
        return 0;
    WebContentResult result = WebContentFactory::Create({ data, size }, "text/html", "", "/", WebResourceLoader());
    if (!result.content)
        return result.error.empty() ? (std::abort(), 0) : 0;
    GraphicsSize laid = result.content->layout(320, true);
    if (!std::isfinite(laid.height) || laid.height < 0 || laid.height > WebLimits::kMaxContentHeight)
        std::abort();
    if (RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(160, 240)) {
        image->ScaleCTM(0.5, 0.5);
        result.content->draw(*image, { 0, 0, 320, 480 });
    }
    (void)result.content->plainText();
    (void)result.content->linkAt({ 20, 20 });
    return 0;
}
