#pragma once

// The app's EMF picture step: a metafile played into a new image context of
// the requested size through the app's canvas.

#include "Engine/OfficeBinary/EMFObject.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

class UIEMF {
public:
    // The image context with the picture drawn (one unit a pixel, y down,
    // transparent where nothing was drawn); none without an object, its
    // header, or a size the context cannot hold.
    static RefPtr<GraphicsContext> CGImageFromEMFObject(const EMFObject* emf, double width, double height);
};

} // namespace kelmo
