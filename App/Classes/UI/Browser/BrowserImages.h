#pragma once

// The browser's pictures by resource name ("folder.png", "image_docx.png",
// "nofiles.png", "NotSelected.png" ...): those drawn at build time by
// App/Generators/BrowserIconGenerator.cpp, then the app's resources.

#include "Platform/UI/UIImage.h"

#include <string>

namespace kelmo {

// Decoded once per name and kept; null when the program holds none.
RefPtr<UIImage> BrowserImage(const std::string& name);
// A picture drawn at build time (two pixels a point), decoded anew and
// not kept: for large pictures shown seldom. Null when there is none.
RefPtr<UIImage> GeneratedImage(const std::string& name);

} // namespace kelmo
