#pragma once

// Turns text into a face's glyphs and positions with the shaping library's
// default features (kerning, ligatures, mark positioning, contextual forms)
// at the face's units per em, so widths scale linearly with size. The
// direction and script come from the text. Controls, default-ignorable
// characters (a soft hyphen), line and paragraph separators and U+FFFC give
// no glyph; a tab shapes as a space; a lone surrogate is U+FFFD. A symbol
// font's code (SymbolEncoding.h) the face lacks is drawn as its Unicode
// character, else as the code's low byte, where symbol-encoded faces keep
// it. Long text is shaped in pieces split after spaces.

#include "Platform/Text/Font.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <string_view>

namespace kelmo {

// The glyph of a character a face that could not be opened stands in for:
// it advances, but draws nothing.
inline constexpr uint32_t kNoGlyph = UINT32_MAX;

struct ShapedGlyph {
    uint32_t glyph; // kNoGlyph: advance only
    double advance; // font units
    double xOffset, yOffset; // from the pen, font units, y up
    size_t offset; // UTF-16 index of the first code point of its cluster
};

namespace GlyphShaper {

// Calls `each` for every glyph of `text`, in visual order. Holds the face's lock
// while it runs: `each` must not shape.
void Shape(const FontFace& face, SymbolEncoding encoding, std::u16string_view text,
    const std::function<void(const ShapedGlyph&)>& each);

// The summed advances of `text`, in font units.
double WidthInUnits(const FontFace& face, SymbolEncoding encoding, std::u16string_view text);

// widths[i] is WidthInUnits of text's first i units, for i from 0 to the
// length, from one shaping of the whole text: NaN where the prefix would
// shape otherwise (inside a cluster, before a glyph HarfBuzz marks unsafe to
// break at, past a piece boundary that is, or any right-to-left text), which
// only a shaping of that prefix answers. False with nothing made when the
// face cannot be read.
bool PrefixWidthsInUnits(
    const FontFace& face, SymbolEncoding encoding, std::u16string_view text, std::vector<double>& widths);

// A text's prefix widths with what an edit needs to redo them: where the
// whole shaping may be cut and joined again, and how it was shaped.
struct PrefixShaping {
    std::vector<double> widths; // as PrefixWidthsInUnits
    // joinable[i]: a glyph cluster starts at i whose glyphs neither side of i
    // changes (widths[i] known), so text on either side may change alone.
    std::vector<uint8_t> joinable;
    uint32_t script = 0, direction = 0;
    const void* language = nullptr;
    bool leftToRight = false;
    bool drawn = false;
};

// Makes `shaping` for `text`; false with nothing made when the face cannot be
// read.
bool MakePrefixShaping(const FontFace& face, SymbolEncoding encoding, std::u16string_view text, PrefixShaping& shaping);

// Turns `shaping`, made for `before`, into that of `after`, shaping again
// only from the last joinable cut before the change to the first one after
// it that both texts share: the same widths, to the bit, as
// MakePrefixShaping(after). `firstChanged` is the first index of widths
// that may differ. False with `shaping` untouched when the face cannot be
// read.
bool SplicePrefixShaping(const FontFace& face, SymbolEncoding encoding, std::u16string_view before,
    std::u16string_view after, PrefixShaping& shaping, size_t& firstChanged);

// Code points handed to the shaper so far, process-wide: what a caller
// spends on shaping, for tests that bound it.
uint64_t ShapedCodePoints() noexcept;

} // namespace GlyphShaper

} // namespace kelmo
