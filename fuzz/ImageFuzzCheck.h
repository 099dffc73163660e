// What every picture decoder promises over arbitrary bytes: a refusal has a
// reason and no pixels; a picture stays within the caps, holds exactly
// width x height pixels, becomes an image and draws.

#pragma once

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kelmo {

inline int CheckDecodedImage(ImageDecoder::Result result)
{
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

} // namespace kelmo
