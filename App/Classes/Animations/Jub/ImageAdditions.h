#pragma once

// What the app adds to images: cutting out a part, writing PNG, the
// silhouette in one colour, and drawing into a given context.

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/Jub/Geometry.h"
#include "Platform/UI/UIImage.h"

#include <string>

namespace kelmo {

class GraphicsContext;

// The part of the image inside rect (points; times the scale, in single
// precision, gives pixels, widened to whole pixels), with the image's scale
// and orientation; null when the rect misses the image.
RefPtr<UIImage> imageInRect(const UIImage& image, CGRect rect);
// The image's bitmap as PNG at path; false when it could not be encoded or
// written (an existing file is then left as it was).
bool writeAsPNGToFile(const UIImage& image, const std::string& path);
// Same size and scale, every pixel in the colour with the image's alpha.
Ref<UIImage> imageWithOverlayColor(const UIImage& image, const CGColor& color);
// The image scaled into rect and shown upright, with the context current
// for the call (the previous current context afterwards).
void drawInRect(const UIImage& image, CGRect rect, GraphicsContext& context);

} // namespace kelmo
