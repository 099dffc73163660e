#pragma once

// Turns text into a face's glyphs and advances: each code point through the
// face's character map (the face's missing glyph where it has none), with
// the advance of its horizontal metrics in font units. Nonspacing and
// enclosing marks advance by nothing; controls, default-ignorable
// characters (a soft hyphen), line and paragraph separators and U+FFFC give
// no glyph; a tab advances as a space; a lone surrogate is U+FFFD. A symbol
// font's code (SymbolEncoding.h) the face lacks is drawn as its Unicode
// character, else as the code's low byte, where symbol-encoded faces keep
// it.
//
// This is simple shaping: no kerning, ligatures, mark positioning or
// reordering; the face's own metrics, so widths scale linearly with size.

#include "Platform/Text/Font.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kelmo {

// The glyph of a character a face that could not be opened stands in for:
// it advances, but draws nothing.
inline constexpr uint32_t kNoGlyph = UINT32_MAX;

struct ShapedGlyph {
    uint32_t glyph; // kNoGlyph: advance only
    double advance; // font units
    size_t offset; // UTF-16 index of the code point that gave it
};

namespace GlyphShaper {

// Calls `each` for every glyph of `text`, in order. Holds the face's lock
// while it runs: `each` must not shape.
void Shape(const FontFace& face, SymbolEncoding encoding, std::u16string_view text,
    const std::function<void(const ShapedGlyph&)>& each);

// The summed advances of `text`, in font units.
double WidthInUnits(const FontFace& face, SymbolEncoding encoding, std::u16string_view text);

} // namespace GlyphShaper

} // namespace kelmo
