#pragma once

// A headless view of a plain-text document over the text layer's fonts:
// the style's font index, bold and italic name a face through the app's
// font list, made at the style's size times the zoom; strings are measured
// by the layer's shaping on one line.

#include "App/Classes/WordProcessor/ViewFont.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Text/Font.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace kelmo::wp {

// Makes the app's font list (FontManager) the model's: its families, its
// default, its faces. Call before any document is made.
void RegisterAppFontList() noexcept;

class PlatformDocumentView final : public RegisteredDocumentView {
public:
    explicit PlatformDocumentView(double scale) : m_scale(scale) { }

    double getScaleFactor() const override { return m_scale; }
    // A new zoom: the styles are resolved again at it (the fonts of each
    // size stay made).
    void setScaleFactor(double scale);
    // One font object per family, size and traits, so that its word cache
    // is shared.
    RefPtr<ViewFont> FontFromStyle(const StyleObject& style) override;
    // The file of the face the style's font is made from.
    std::string FontFileOfStyle(const StyleObject& style);

    // The text layer's font a view font of this kind was made from (borrowed
    // from the view font); null for another kind of font.
    static const Font* PlatformFontOf(const ViewFont* font);

private:
    double m_scale;
    std::map<std::tuple<std::u16string, double, uint32_t>, Ref<ViewFont>> m_fonts;
    // The font each style's values gave, so that a style is resolved once.
    std::map<std::tuple<int32_t, bool, bool, double>, Ref<ViewFont>> m_fontsOfStyles;
};

} // namespace kelmo::wp
