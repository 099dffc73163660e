#pragma once

// Documents write the characters of symbol fonts (Symbol, Wingdings) as
// U+F020-U+F0FF: the font's own codes 0x20-0xFF moved into the private use
// area. The faces the project installs for them are not those fonts: this
// maps each code onto the Unicode character it draws, so the stand-in face
// draws the same symbol (a list bullet stays a bullet).

#include <string_view>

namespace kelmo {

enum class SymbolEncoding { kNone, kSymbol, kWingdings, kWebdings };

// The encoding of the font a document names; kNone for a text font.
SymbolEncoding SymbolEncodingForName(std::string_view fontName);

// The Unicode character for a symbol code (0xF020-0xF0FF, or 0x20-0xFF), or
// 0 when the code draws nothing we know of.
char32_t SymbolCodeToUnicode(SymbolEncoding encoding, char32_t code);

} // namespace kelmo
