#pragma once

// The picture of an engine object as an app image: JPEG and PNG bytes
// through their decoders, other raster kinds through the general decoder,
// metafiles (EMF, WMF) played at their own size in points times the scale.

#include "Platform/UI/UIImage.h"

#include <cstdint>
#include <span>

namespace kelmo {

class ImageAttributes1;

// Null for missing or undecodable bytes, and for a metafile without a
// header or a size.
RefPtr<UIImage> imageWithImageAttributes(const ImageAttributes1* attributes, double scale);

// Raster picture bytes of an engine picture type: JPEG and PNG through
// their decoders, any other type through the general decoder; null when
// they do not decode. The image is the picture cache's, shared by every
// use of the same bytes: callers derive new images, never draw into it.
RefPtr<GraphicsImage> DecodeRasterPicture(std::span<const uint8_t> bytes, int32_t type);
// The same decode, uncached.
RefPtr<GraphicsImage> DecodeRasterPictureOnce(std::span<const uint8_t> bytes, int32_t type);

} // namespace kelmo
