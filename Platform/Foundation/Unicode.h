#pragma once

// Unicode services over ICU. Case-insensitive operations use locale-independent
// default case folding, so no locale can change how "RECT" or "min" match.
// Collation (the user's locale) is used only to order strings.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelmo::Unicode {

// The value of an ASCII hexadecimal digit (either case), or -1.
constexpr int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}

// Strict UTF-8 to UTF-16: false (and out untouched) on any ill-formed byte,
// overlong form or encoded surrogate.
bool DecodeUTF8(std::string_view bytes, std::u16string& out);
// The same strict decode into out, which has room for bytes.size() units: the
// number of units written, or -1 with the offset of the first ill-formed
// sequence's first byte in errorOffset.
int64_t DecodeUTF8(std::string_view bytes, char16_t* out, size_t& errorOffset);
// Lenient decode: each ill-formed sequence becomes U+FFFD.
std::u16string DecodeUTF8Lossy(std::string_view bytes);
// The code point of the well-formed UTF-8 sequence at bytes[at], with
// advance its length; -1 for an ill-formed one (no overlong forms, no
// surrogates, nothing past U+10FFFF), advance then covering its bad prefix.
int32_t DecodeUTF8CodePoint(std::string_view bytes, size_t at, size_t& advance);
// The 256 characters of a single-byte character set named as ICU names it
// ("windows-1252"), for decoding bytes one at a time; a byte the set leaves
// undefined maps to what ICU substitutes. False when ICU does not know the
// set or it is not single-byte.
bool SingleByteCharsetTable(const char* charset, char16_t (&table)[256]);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string EncodeUTF8(std::u16string_view text);
void AppendUTF8(std::string& out, char32_t codePoint);

// Default case folding, per code point.
std::u16string FoldCase(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
char32_t FoldCase(char32_t codePoint);
char32_t ToUpper(char32_t codePoint);
char32_t ToLower(char32_t codePoint);
char32_t ToTitle(char32_t codePoint);
bool IsLetter(char32_t codePoint);
bool IsDigit(char32_t codePoint);
bool IsWhiteSpace(char32_t codePoint);
// A combining mark (general category Mn, Mc or Me): it belongs to the
// character before it.
bool IsMark(char32_t codePoint);

// Equality and order of the case-folded texts (code-point order).
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);

// The first occurrence of needle at or after from that accept takes (it is
// offered each occurrence's index in turn); npos when none. Linear in the
// haystack and the needle whatever they hold: a long needle that almost
// matches everywhere costs no more than one that matches nowhere.
size_t FindUnits(std::u16string_view haystack, std::u16string_view needle, size_t from,
    const std::function<bool(size_t)>& accept = nullptr);

// Index (in the haystack's UTF-16 units) of the first occurrence of needle at
// or after from, comparing the default full case folding; -1 when absent. A
// match covers whole characters of the haystack: it starts and ends where one
// character's folding starts and another's ends, so "s" is not found in
// U+00DF (folded "ss") while "ss" is. With matchLength, the match's length in
// the haystack's units is stored there (it can differ from the needle's).
int32_t FindIgnoringCase(
    std::u16string_view haystack, std::u16string_view needle, size_t from = 0, size_t* matchLength = nullptr);

// Locale-aware order (-1, 0, 1) under the collation locale. Strings the
// collator finds equal but that differ in code units are ordered by code
// units, so only equal strings compare 0. With ignoreCase, strings that
// differ only in case compare 0.
int CollateCompare(std::u16string_view a, std::u16string_view b, bool ignoreCase = false);
// The locale used for collation; empty means the process default (from the
// environment). Intended for the app's locale switch and for tests.
void SetCollationLocale(const std::string& localeName);
// The collation key of a text under the collation locale (case-sensitive):
// comparing two keys byte-wise orders the texts as CollateCompare does,
// except that texts the collator finds equal get equal keys (callers break
// such ties by code units). Made once per text, it spares a sort of many
// rows a collator call per comparison.
std::string CollationKey(std::u16string_view text);
std::string CollationLocale();

// Code point at index (a lone surrogate is returned as itself) and its length.
char32_t CodePointAt(std::u16string_view text, size_t index, size_t* unitCount = nullptr);
void AppendCodePoint(std::u16string& out, char32_t codePoint);

} // namespace kelmo::Unicode
