#pragma once

// The app's WMF picture step: a metafile played into a new image context of
// the requested size through the app's canvas.

#include "Engine/OfficeBinary/WMFObject.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

class UIWMF {
public:
    // The image context with the picture drawn (one unit a pixel, y down,
    // transparent where nothing was drawn); none without an object, its
    // header, or a size the context cannot hold.
    static RefPtr<GraphicsContext> CGImageFromWMFObject(const WMFObject* wmf, double width, double height);
};

} // namespace kelmo
