/*
 * Makes fonts by resolving a display name to a listed face, or from an existing font's PostScript
 * name and size.
 */
#include "App/Classes/Animations/Jub/FontAdditions.h"

#include "App/Classes/iPhone/SharedHelpers.h"

namespace kelmo {

Ref<Font> fontWithName(const String* familyName, double size, uint32_t traits)
{
    const int32_t index = FontIndexOfDisplayName(familyName);
    float scaled = float(size);
    // The size goes in by address and may come back rescaled, so this must precede Font::Create.
    RefPtr<String> face = iPhoneFontNameFromIndexAndStyle(
        index, (traits & FontTraitBold) != 0, (traits & FontTraitItalic) != 0, &scaled);
    return Font::Create(face.get(), scaled, 0);
}

RefPtr<Font> fontWithCTFont(const Font* font)
{
    if (!font || font->postScriptName().empty())
        return nullptr;
    return Font::CreateWithUTF8(font->postScriptName(), font->pointSize());
}

} // namespace kelmo
