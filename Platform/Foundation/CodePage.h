#pragma once

// Text in a Windows code page (the numbers the binary formats store: 1252,
// 932, 65001...), through ICU's converters. A code page number is taken as
// unsigned 16-bit, so 65001 stored as -535 is UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelmo::CodePage {

constexpr uint16_t kWindowsLatin1 = 1252;
constexpr uint16_t kUTF16LE = 1200;
constexpr uint16_t kUTF8 = 65001;

// True when ICU can convert in the code page.
bool IsKnown(uint16_t codePage);
// The bytes decoded in the code page; an ill-formed or unmapped byte becomes
// U+FFFD. A code page ICU does not know (0 included) decodes as 1252, the
// code page the binary formats fall back on. Never fails.
std::u16string Decode(uint16_t codePage, std::span<const uint8_t> bytes);
// The bytes decoded in the code page, strictly: false (out empty) when the
// code page is unknown or some byte is ill-formed or unmapped in it.
bool DecodeStrict(uint16_t codePage, std::span<const uint8_t> bytes, std::u16string& out);
// The text encoded in the code page into out (replacing it). False, with out
// empty, when the code page is unknown or holds some character of the text
// not exactly (no best-fit substitutes).
bool Encode(uint16_t codePage, std::u16string_view text, std::string& out);

} // namespace kelmo::CodePage
