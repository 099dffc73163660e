#pragma once

// MobileHelper's share: the null test and operations on numbers and strings,
// the text-measurement hook, the shared constant strings and the diagnostic
// messages.
//
// Conventions of this share:
// - A string argument is a borrowed `const String*`; null means "no string".
//   `Safe` operations accept null; operations ending in an underscore (other
//   than the box operations) need a non-null argument and take it by
//   reference. `Literal` operations take a constant string (KSTR).
// - `Do` operations edit a caller's MutableString in place. Box operations
//   (ending in an underscore, taking an ObjectRef) edit the mutable string
//   held in the box, creating it when the box is empty or holds Null.
// - Operations that build a string return it owned (Ref/RefPtr); a
//   `TakingOwnership` operation consumes its argument and returns either it
//   or a new string.
// - Numbers as text are written and read without the process locale; the
//   engine's decimal separator (get_cDecimalSeparator) replaces "." only in
//   the operations that localise.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class FontDescription;
class UIHelperProtocol;
class UnitTestHelper;

// Byte encodings understood by newStringWithBytes.
enum class StringEncoding : uint32_t {
    ASCII,
    UTF8,
    UTF16, // UTF-16 in host order
    UTF16LE,
    // The Symbol font's own set, through its published table (Greek letters,
    // mathematical operators...); a byte the table leaves unmapped becomes
    // U+F000 + byte, the private-use point symbol fonts map their glyphs at.
    Symbol,
};

// A Windows code page (1252, 932...) as an encoding of newStringWithBytes,
// decoded strictly through ICU.
constexpr StringEncoding WindowsCodePageEncoding(uint16_t codePage)
{
    return static_cast<StringEncoding>(0x10000u | codePage);
}

class MobileHelperStrings {
public:
    // ---- Null test and creation ----

    // True for a null pointer and for the shared Null placeholder.
    static bool IsNull(const Object* object) noexcept { return !object || IsNullPlaceholder(object); }

    // The one shared empty string, with a new reference for the caller.
    static Ref<String> GetEmptyString();
    // Drops the engine's own reference; the next GetEmptyString makes a new one.
    static void ReleaseEmptyString();
    static Ref<MutableString> CreateEmptyMutableString();
    // A new mutable copy; for null: a new empty one when createIfNull, else null.
    static RefPtr<MutableString> CopyAndMakeMutable(const String* string, bool createIfNull);
    static RefPtr<MutableString> CopyAndMakeMutableLiteral(const String* constant, bool createIfNull);
    // A new mutable copy (empty for null); the argument's reference is dropped.
    static Ref<MutableString> MakeMutableAndRelease(RefPtr<String>&& string);
    // Null gives the shared empty string when emptyIfNull, else null; an empty
    // string gives the shared empty string; otherwise a new immutable copy.
    static RefPtr<String> newStringWithString(const String* string, bool emptyIfNull, int32_t unused = 0);
    static RefPtr<String> newStringWithStringLiteral(const String* constant, bool emptyIfNull, int32_t unused = 0);
    // count bytes from bytes+offset in the given encoding; null when they are
    // not valid in it.
    static RefPtr<String> newStringWithBytes(
        const void* bytes, uint32_t offset, uint32_t count, StringEncoding encoding);
    static RefPtr<String> StringWithChars(const char* chars, uint32_t offset, uint32_t count);
    static RefPtr<String> StringWithTChars(const char16_t* chars, uint32_t offset, uint32_t count);
    static Ref<String> StringWithChar(char16_t unit);
    static Ref<MutableString> MutableStringWithChar(char16_t unit);
    // Units before the first zero; 0 for a null pointer.
    static uint32_t GetCharsLength(const char* chars);
    static uint32_t GetTCharsLength(const char16_t* chars);

    // ---- Length and character access ----

    static uint32_t GetLength_(const String& string) { return string.Length(); }
    static uint32_t GetLengthSafe(const String* string) { return string ? string->Length() : 0; }
    static bool IsEmpty_(const String& string) { return string.IsEmpty(); }
    static bool IsEmptySafe(const String* string) { return !string || string->IsEmpty(); }
    // True when some code unit is above 255.
    static bool IsUnicode(const String* string);
    // Raises kRangeError for an index outside the string.
    static char16_t GetAt_(const String& string, uint32_t index) { return string.CharAt(index); }
    static char16_t GetAtSafe(const String* string, uint32_t index);

    // ---- Setting, appending and prepending ----

    static void DoEmptyString(MutableString& target);
    static void EmptyString_(ObjectRef& box);
    // A null string empties the target.
    static void DoSetString(MutableString& target, const String* string);
    static void SetString(MutableString& target, const String* string) { DoSetString(target, string); }
    static void SetStringLiteral(MutableString& target, const String* constant);
    static void SetStringEx_(ObjectRef& box, const String* string);
    static void SetStringExLiteral_(ObjectRef& box, const String* constant);
    static void DoAppendString(MutableString& target, const String* string);
    static void DoAppendStringLiteral(MutableString& target, const String* constant);
    static void AppendString_(ObjectRef& box, const String* string);
    static void AppendStringLiteral_(ObjectRef& box, const String* constant);
    static void DoPrependString(MutableString& target, const String* string);
    static void PrependString_(ObjectRef& box, const String* string);
    static void PrependStringLiteral_(ObjectRef& box, const String* constant);
    static void DoAppendChar(MutableString& target, char16_t unit);
    static void DoPrependChar(MutableString& target, char16_t unit);
    static void AppendChar_(ObjectRef& box, char16_t unit);
    static void PrependChar_(ObjectRef& box, char16_t unit);

    // ---- Integers as text ----

    // The boxed string becomes the printf-style integer format applied to value.
    static void FormatIntString_(ObjectRef& box, const String* format, int32_t value);
    static void FormatIntStringLiteral_(ObjectRef& box, const String* constant, int32_t value);
    // kind 0 "%d", 1 "%01d", 2 "%02d"; any other kind leaves the box alone.
    static void IntToString_(ObjectRef& box, int32_t value, int32_t kind);
    static RefPtr<MutableString> IntString(const String* format, int32_t value);
    static RefPtr<MutableString> IntStringLiteral(const String* constant, int32_t value);
    // Null for a kind other than 0, 1 or 2.
    static RefPtr<MutableString> IntToString(int32_t value, int32_t kind);

    // ---- Doubles ----

    static double Round(double value, int32_t places);
    static double RoundDown(double value, int32_t places);
    static double RoundUp(double value, int32_t places);
    static double RoundToSignificantFigures(double value, int32_t figures);
    // -1, 0 or 1; 0 when either side is NaN.
    static int32_t CompareDoubles(double a, double b);
    // Compares the integer parts, then the fractions to the given places.
    static int32_t CompareDoublesWithDP(double a, double b, int32_t places);
    static bool EqualsWithTolerance(double a, double b, double tolerance);
    static bool DoubleIsZero(double value) { return CompareDoubles(value, 0) == 0; }
    static int32_t CompareBooleans(bool a, bool b);
    static bool EqualsNumeric(const String* a, const String* b);
    // The leading decimal number of the text, the engine's decimal separator
    // read as "."; 0 for null or no number.
    static double DoubleValue(const String* string);

    // Number text. The printf-style format takes one floating conversion.
    static void FormatDoubleStringEx_(MutableString& target, const String* format, double value, bool localise);
    static void FormatDoubleStringLiteralEx(MutableString& target, const String* constant, double value, bool localise);
    static void FormatDoubleString(MutableString& target, double value);
    static void FormatDoubleStringEx(MutableString& target, double value, bool localise);
    static void FormatDoubleStringEx2(MutableString& target, double value, double smallLimit, double largeLimit,
        int32_t maximumPlaces, bool localise);
    static void FormatDoubleStringWithDecimalPlaces(MutableString& target, double value, int32_t places);
    static void FormatDoubleStringWithDecimalPlacesEx(
        MutableString& target, double value, int32_t places, bool localise);
    static void FormatDoubleStringFullPrecisionEx(MutableString& target, double value, bool localise);
    // Appends the exponent form, e.g. "-1.23E+04".
    static void FormatDoubleAsEngineeringStringEx(MutableString& target, double value, int32_t places);
    // A new mutable string of the value with two places, localised.
    static Ref<MutableString> DoubleString(double value);
    // Drops trailing fraction zeros and leading exponent zeros.
    static void TidyUpDoubleString(MutableString& target, bool localise);

    // Decimal places a value needs (0 to 20), and its significant digits (0
    // for 0 and for values that are not finite).
    static int32_t DecimalPlaces(double value);
    static int32_t SignificantFigures(double value);
    // Raises kRangeError for a range outside the string.
    static void DeleteCharactersInRange(MutableString& target, uint32_t start, uint32_t count);

    // ---- Matching and comparing ----

    // Exact code-unit equality; null and empty strings match each other.
    static bool MatchString(const String* a, const String* b);
    static bool MatchStringNoCase(const String* a, const String* b);
    static bool MatchStringLiteral(const String* string, const String* constant);
    static bool MatchStringLiteralNoCase(const String* string, const String* constant);
    static bool MatchSubstringLiteralNoCase(
        const String* string, uint32_t start, uint32_t count, const String* constant);
    static bool MatchStringWithChar(const String* string, char16_t unit);
    // Collation order; null and empty strings sort after all others.
    static int32_t CompareStrings(const String* a, const String* b);
    static int32_t CompareStringsNoCase(const String* a, const String* b);

    // ---- Substrings, trimming, quotes, replacement ----

    static RefPtr<MutableString> SubStringFromIndex(const String* string, uint32_t index);
    static RefPtr<MutableString> SubStringToIndex(const String* string, uint32_t index);
    static void SubStringMutableFromIndex(MutableString& target, uint32_t index);
    static void SubStringMutableToIndex(MutableString& target, uint32_t index);
    static RefPtr<String> Mid(const String* string, uint32_t start, uint32_t count);
    static RefPtr<MutableString> MidMutable(const String* string, uint32_t start, uint32_t count);
    static void TrimMutableString(MutableString& target);
    static Ref<MutableString> TrimString(const String* string);
    static void StripQuotesEx(MutableString& target, char16_t quote);
    static void StripQuotes(MutableString& target) { StripQuotesEx(target, u'"'); }
    static void StripSingleQuotes(MutableString& target) { StripQuotesEx(target, u'\''); }
    static RefPtr<String> StripQuotesTakingOwnership(RefPtr<String>&& string);
    static Ref<MutableString> BaseStripQuotes3(const String* string, char16_t quote, bool unescape);
    static Ref<MutableString> BaseStripQuotes2(const String* string, char16_t quote)
    {
        return BaseStripQuotes3(string, quote, false);
    }
    static Ref<MutableString> BaseStripQuotes(const String* string);
    // Replaces every occurrence; a null replacement counts as "". Nothing for a
    // null target or a null or empty text.
    static void ReplaceInMutable(MutableString* target, const String* text, const String* replacement, bool ignoreCase);
    static void ReplaceInMutableLiteral1(
        MutableString* target, const String* text, const String* replacement, bool ignoreCase);
    static void ReplaceInMutableLiteral2(
        MutableString* target, const String* text, const String* replacement, bool ignoreCase);
    static RefPtr<MutableString> Replace(
        const String* string, const String* text, const String* replacement, bool ignoreCase);
    static RefPtr<MutableString> ReplaceLiteral(
        const String* string, const String* text, const String* replacement, bool ignoreCase);
    static RefPtr<String> ReplaceTakingOwnership(
        RefPtr<String>&& string, const String* text, const String* replacement, bool ignoreCase);

    // ---- Hexadecimal, UTF-8 and XML ----

    // Digits and letters (a-z count 10 to 35) up to the first other unit;
    // wraps at 32 bits.
    static uint32_t HexValue(const String* string);
    // The same reading over units that need not be a String.
    static uint32_t HexValueOfUnits(std::u16string_view units);
    static bool NeedsUTF8Encoding(const String* string);
    static bool NeedsUTF8Encoding(const char16_t* units, uint32_t start, uint32_t count);
    // The low byte of each unit, read as UTF-8; null when that is not UTF-8.
    static RefPtr<String> UTF8Decode(const String* string);
    static RefPtr<String> UTF8DecodeData(const uint8_t* bytes, uint32_t count);
    // Text as XML character data; null for a null or empty string. See the
    // .cpp for what happens to characters XML cannot carry.
    static RefPtr<MutableString> XMLEncode(const String* string, bool keepNonASCII);
    static bool NeedsXMLEncoding(const String* string, bool keepNonASCII);
    static RefPtr<String> XMLEncodeTakingOwnership(RefPtr<String>&& string, bool keepNonASCII);
    // The argument itself (with a new reference) or its encoded copy.
    static RefPtr<String> XMLEncodeWithAutoRelease(String* string, bool keepNonASCII);

    // ---- Text-measurement hook ----

    static UIHelperProtocol* get_pUIHelperProtocol();
    // Stores the object, releasing the one installed before.
    static void set_pUIHelperProtocol(RefPtr<UIHelperProtocol> protocol);
    static void SetUIHelperProtocol(RefPtr<UIHelperProtocol>&& protocol);
    static void ResetUIHelperProtocol();
    // Installs the built-in table measurer when no host object is installed.
    static bool GetDigitExtent(FontDescription* description, double* width, double* height);

    // ---- Shared constant strings ----

    // 0 "", 1 "0", 2 "1": the shared string, borrowed; null for other numbers.
    static String* GetStaticString(int32_t number);
    static void CleanUpStaticStrings();

    // ---- Diagnostic messages to standard output ----

    static void OutputMessage(const String* text);
    static void OutputMessageNoNL(const String* text);
    static void OutputMessageChar(char16_t unit);

    // ---- Built-in self-test entry points (empty) ----

    static void Test(UnitTestHelper*) { }
    static void TestFindUnquotedChar(UnitTestHelper*) { }
    static void TestReplace(UnitTestHelper*) { }
    static void TestTrimString(UnitTestHelper*) { }
    static void TestCompareDoublesWithDP(UnitTestHelper*) { }
    static void TestDecimalPlaces(UnitTestHelper*) { }
    static void TestSignificantFigures(UnitTestHelper*) { }
    static void TestRoundToDecimalPlaces(UnitTestHelper*) { }
    static void TestRoundToSignificantFigures(UnitTestHelper*) { }
    static void TestFindRangeOfSubString(UnitTestHelper*) { }

protected:
    // Defined in the .cpp, where UIHelperProtocol is complete.
    static RefPtr<String> s_psEmpty;
    static RefPtr<UIHelperProtocol> s_pUIHelperProtocol;
    static RefPtr<String> s_ps;
    static RefPtr<String> s_ps0;
    static RefPtr<String> s_ps1;
};

} // namespace kelmo
