#pragma once

// The step both metafile pictures share: a new image context of the
// requested size, made current, with the app's canvas over it for the
// playback to draw on.

#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <functional>

namespace kelmo {

// The context play drew into (one unit a pixel, y down, transparent where
// nothing was drawn); none for a size the context cannot hold. States the
// playback leaves open end with the context.
RefPtr<GraphicsContext> PlayMetafileIntoImage(
    double width, double height, const std::function<void(QuviOSCanvas&)>& play);

} // namespace kelmo
