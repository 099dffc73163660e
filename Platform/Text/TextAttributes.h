#pragma once

// The attribute names the text layout reads from a MutableAttributedString,
// and the value types they carry:
// - kFontAttributeName: a Font (units without one lay out in the system font
//   at 12 pt);
// - kForegroundColorAttributeName: a TextColor, a colour or a pattern;
// - kForegroundColorFromContextAttributeName: a Number, true to draw with
//   the context's own fill (a gradient painted by the caller);
// - kLigatureAttributeName: a Number, 0 turns ligatures off;
// - kKernAttributeName: a Number, 0 turns the font's pair kerning off;
// - kBaselineOffsetAttributeName: a Number of points, up;
// - kParagraphStyleAttributeName: a ParagraphStyle, read at a paragraph's
//   first unit (its spacing after at its last);
// - kRunDelegateAttributeName: a RunDelegate, on a U+FFFC.
// The app's own keys carry values the layout does not read; runs split at
// their boundaries and hand them back.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsPattern.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <string_view>

namespace kelmo {

inline constexpr std::u16string_view kFontAttributeName = u"Font";
inline constexpr std::u16string_view kForegroundColorAttributeName = u"ForegroundColor";
inline constexpr std::u16string_view kForegroundColorFromContextAttributeName = u"ForegroundColorFromContext";
inline constexpr std::u16string_view kLigatureAttributeName = u"Ligature";
inline constexpr std::u16string_view kKernAttributeName = u"Kern";
inline constexpr std::u16string_view kBaselineOffsetAttributeName = u"BaselineOffset";
inline constexpr std::u16string_view kParagraphStyleAttributeName = u"ParagraphStyle";
inline constexpr std::u16string_view kRunDelegateAttributeName = u"RunDelegate";

// The program's own keys.
inline constexpr std::u16string_view JubTextGradientAttributeName = u"JubTextGradientAttributeName";
inline constexpr std::u16string_view JubTextShadowAttributeName = u"Jub_Shadow";
inline constexpr std::u16string_view JubPageNumberAttributeName = u"JubPageNumberAttributeName";
inline constexpr std::u16string_view kKelmoSmallCapsIsUpper = u"Quv_SmallCapsIsUpper";

// The object-replacement character a run delegate stands on.
inline constexpr char16_t kObjectReplacementCharacter = 0xFFFC;

// A foreground colour: a plain colour, or a pattern that fills the glyphs.
class TextColor final : public Object {
public:
    static Ref<TextColor> Create(const GraphicsColor& color) { return adoptRef(new TextColor(color, nullptr)); }
    static Ref<TextColor> CreateWithPattern(Ref<GraphicsPattern> pattern)
    {
        return adoptRef(new TextColor({}, std::move(pattern)));
    }
    const GraphicsColor& color() const { return m_color; }
    // Borrowed; null for a plain colour.
    GraphicsPattern* pattern() const { return m_pattern.get(); }

private:
    TextColor(const GraphicsColor& color, RefPtr<GraphicsPattern> pattern)
        : m_color(color),
          m_pattern(std::move(pattern))
    {
    }
    GraphicsColor m_color;
    RefPtr<GraphicsPattern> m_pattern;
};

} // namespace kelmo
