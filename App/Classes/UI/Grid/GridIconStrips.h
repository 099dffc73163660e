#pragma once

// The grid's conditional-format icon strips, drawn by our own generator:
// one strip per icon-set type 1 to 20, a row of square icons whose side is
// the image height, index 0 the rightmost (the lowest value of the set).

#include "Platform/Graphics/GraphicsImage.h"

#include <cstdint>
#include <string>

namespace kelmo {

class GridIconStrips {
public:
    // The icon side in pixels of every strip.
    static constexpr int kIconSide = 32;

    // The strip's resource name ("dir_arrow_color_3" for type 1); empty for
    // a type outside 1 to 20.
    static std::string nameForType(int32_t type);
    // How many icons the type's strip holds; 0 outside 1 to 20.
    static int32_t iconCountForType(int32_t type);
    // The strip of a type; none outside 1 to 20.
    static RefPtr<GraphicsImage> stripForType(int32_t type);
};

} // namespace kelmo
