#pragma once

// What the app adds to fonts: a font from a family's display name through
// the app's font list, so a family the list does not hold is the default
// family and each family's remapping scale applies.

#include "Platform/Foundation/String.h"
#include "Platform/Text/Font.h"

#include <cstdint>

namespace kelmo {

// The face of the family (the default family when it is not listed) for
// traits bit 0 italic and bit 1 bold, at size times the family's scale.
Ref<Font> fontWithName(const String* familyName, double size, uint32_t traits);

// The font of the layout font's PostScript name and size; none for no font
// or one without a PostScript name.
RefPtr<Font> fontWithCTFont(const Font* font);

} // namespace kelmo
