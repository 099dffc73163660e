#pragma once

// The selection handle's knob, a picture made at build time by
// App/Generators/SelectionHandleGenerator.cpp and compiled into the app.
// The generator and the caret share the colour from here, so the knob and
// the caret stay the same blue.

#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsTypes.h"

namespace kelmo {

inline constexpr GraphicsColor kCaretBlue { 0.07, 0.343, 0.695, 1.0 };
// The knob is a disc this many pixels across, drawn at one unit a pixel.
inline constexpr int kSelectionHandleImageSide = 12;
inline constexpr const char* kSelectionHandleImageName = "selectionhandle.png";

// The pictures made at build time (generated from the build tree's
// images folder). The list ends with a null name.
const EmbeddedResource* GeneratedAppImages();

// The knob decoded once; null when the program holds no such picture.
RefPtr<GraphicsImage> SelectionHandleImage();

} // namespace kelmo
