#pragma once

// What the app adds to texts, mutable texts and byte buffers: constructors
// from bytes, comparisons that treat null as their callers expect, percent
// decoding, query strings, and hexadecimal text of bytes.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

enum class TextEncoding { UTF8, UTF16LittleEndian, Latin1 };

// Null when the bytes are not well formed in the encoding.
RefPtr<String> stringWithData(const Data* data, TextEncoding encoding);
RefPtr<String> stringWithBytes(const uint8_t* bytes, size_t length, TextEncoding encoding);
// A text of one UTF-16 code unit.
Ref<String> stringWithTCHAR(uint16_t unit);
// The text's UTF-8 bytes.
Ref<Data> data(const String& text);
// The bytes decoded as UTF-8; null when they are not UTF-8.
RefPtr<String> string(const Data& bytes);

// True only when other is not null and the comparison finds them equal.
bool localizedEqualToString(const String& text, const String* other);
bool localizedCaseInsensitiveEqualToString(const String& text, const String* other);
bool caseInsensitiveEqualToString(const String& text, const String* other);
// Exact comparison with a null text taken as the empty text.
bool StringsEqual(const String* a, const String* b);
// The text's signed 64-bit integer value (leading blanks and a sign allowed,
// digits up to the first other character, saturating), returned unsigned.
uint64_t unsignedLongLong(const String& text);

// Every percent escape decoded as UTF-8; a "%" not followed by two
// hexadecimal digits stands as it is. Null when the decoded bytes are not
// UTF-8. "+" is not a space.
RefPtr<String> URLDecodedString(const String& text);
// Splits at "&", then each piece at "=": key and value percent-decoded,
// parts after the second ignored, a piece without "=" or whose key or value
// does not decode skipped; a later key replaces an earlier one.
Ref<Dictionary> dictionaryFromQueryString(const String& text);

void safeAppendString(MutableString& text, const String* other);
void prependString(MutableString& text, const String& other);
void appendCharacter(MutableString& text, char16_t unit);
void prependCharacter(MutableString& text, char16_t unit);
// Appends count code units from units (none when units is null).
void appendCharacters(MutableString& text, const char16_t* units, size_t count);

// The longest text hexString makes: a longer one could not be measured by
// the text type's 32-bit length.
inline constexpr uint64_t kMaxHexStringUnits = 0x7fffffff;
// The number of code units the hexadecimal text of byteCount bytes needs;
// false when that overflows or passes kMaxHexStringUnits.
bool HexStringLength(uint64_t byteCount, uint64_t& units);
// Two lower-case hexadecimal digits per byte, high nibble first; the empty
// text for no bytes; null when the text would be too long.
RefPtr<String> hexString(const Data& bytes);

// The user's current locale name.
std::string safeCurrentLocale();

} // namespace kelmo
