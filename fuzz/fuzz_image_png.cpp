// The picture decoder for PNG files through libpng, over arbitrary bytes: it
// decodes within the caps, with exactly width x height pixels, or refuses
// with a reason; a decoded picture becomes an image and draws.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    ImageDecoder::Result result = ImageDecoder::DecodePNG(bytes);
    if (!result.Ok()) {
        if (result.error.empty() || !result.rgba.empty())
            std::abort();
        return 0;
    }
    if (result.width > GraphicsLimits::kMaxImageSide || result.height > GraphicsLimits::kMaxImageSide
        || int64_t(result.width) * result.height > GraphicsLimits::kMaxImagePixels
        || result.rgba.size() != size_t(result.width) * size_t(result.height) * 4)
        std::abort();
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(result.width, result.height, std::move(result.rgba));
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(16, 16);
    if (!image || !context)
        std::abort();
    context->DrawImage({ 0, 0, 16, 16 }, *image);
    return 0;
}
