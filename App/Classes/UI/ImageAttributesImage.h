#pragma once

// The picture of an engine object as an app image: JPEG and PNG bytes
// through their decoders, other raster kinds through the general decoder.
// Metafiles (EMF, WMF) answer none until their converters are wired in.

#include "Platform/UI/UIImage.h"

namespace kelmo {

class ImageAttributes1;

// Null for missing or undecodable bytes and for metafiles.
RefPtr<UIImage> imageWithImageAttributes(const ImageAttributes1* attributes, double scale);

} // namespace kelmo
