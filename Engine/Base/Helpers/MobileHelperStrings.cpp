/*
 * Creates, edits, compares and formats UTF-16 strings for callers that may pass null, and turns
 * doubles and integers into text and back. Methods whose names end in an underscore work on an
 * ObjectRef box: BoxedString turns its content into a mutable string in the box, and the edit is
 * then made on that string. Double formatting runs in stages: tolerance-based rounding, fixed or
 * exponent text, localising of the separator, then removal of surplus zeros. The "TakingOwnership"
 * methods consume the caller's reference and hand the same object back when nothing has to change.
 * Static members hold a shared empty string, three constant strings and the text measurer, created
 * on demand and kept until the matching release method runs.
 */
#include "Engine/Base/Helpers/MobileHelperStrings.h"

#include "Platform/Foundation/CodePage.h"

#include "Engine/Base/Drawing/FontDescription.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/NumberText.h"
#include "Engine/Base/Helpers/UIHelperProtocol.h"
#include "Engine/Base/Helpers/TrimSpace.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace kelmo {

// Filled by GetEmptyString and dropped by ReleaseEmptyString. It is separate from s_ps, which also
// holds an empty text but belongs to GetStaticString and CleanUpStaticStrings.
RefPtr<String> MobileHelperStrings::s_psEmpty;
RefPtr<UIHelperProtocol> MobileHelperStrings::s_pUIHelperProtocol;
RefPtr<String> MobileHelperStrings::s_ps;
RefPtr<String> MobileHelperStrings::s_ps0;
RefPtr<String> MobileHelperStrings::s_ps1;

namespace {

// Lets null pass as an empty text. The view borrows the string's units, so the string must stay
// alive and unedited while the view is in use.
std::u16string_view StringsViewOf(const String* string)
{
    return string ? string->View() : std::u16string_view();
}

bool NullOrEmpty(const String* string)
{
    return !string || string->IsEmpty();
}

// The mutable string held in the box, created when the box is empty or holds
// Null. A box holding an immutable string gets a mutable copy of it, so the
// edit keeps the text instead of failing on an unchangeable string.
MutableString& BoxedString(ObjectRef& box, char16_t* firstUnit = nullptr)
{
    if (MutableString* held = box.MutableStr())
        return *held;
    Ref<MutableString> created = MutableString::Create(10);
    // Existing text wins over firstUnit: the unit is used just when the box has no string at all.
    if (String* immutable = box.Str())
        created->SetString(immutable->View());
    else if (firstUnit)
        created->AppendChar(*firstUnit);
    // The reference is taken before the move empties created. From then on the box owns the
    // string, so the reference holds good only while the box keeps it.
    MutableString& result = *created;
    box.ReplaceRef(std::move(created));
    return result;
}

// Units XML 1.0 cannot carry in any form: C0 controls other than tab, line
// feed and carriage return, and the two noncharacters U+FFFE and U+FFFF.
bool IsXMLForbiddenControl(char16_t unit)
{
    // Tests the control range alone. XMLEncode and NeedsXMLEncoding check U+FFFE and U+FFFF
    // themselves, because those are replaced while the controls are dropped.
    return unit < 0x20 && unit != 0x09 && unit != 0x0A && unit != 0x0D;
}

bool IsLeadSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsTrailSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Works in one pass from left to right and builds the result apart from the source, so replacement
// text is not searched again. Replacing "aa" by "b" in "aaa" gives "ba".
void ReplaceAll(std::u16string& text, std::u16string_view find, std::u16string_view replacement, bool ignoreCase)
{
    // An empty search text would match at the same position without moving on, so it is turned
    // away before the loop.
    if (find.empty() || text.empty())
        return;
    std::u16string out;
    size_t from = 0;
    bool any = false;
    for (;;) {
        size_t start;
        size_t length;
        if (ignoreCase) {
            // Case folding can change lengths (U+00DF against "ss"), so the
            // match reports its own length.
            int32_t at = Unicode::FindIgnoringCase(text, find, from, &length);
            if (at < 0)
                break;
            start = static_cast<size_t>(at);
        } else {
            start = text.find(find, from);
            if (start == std::u16string::npos)
                break;
            length = find.size();
        }
        any = true;
        out.append(text, from, start - from);
        out.append(replacement);
        // Searching resumes behind the whole match, using the length the match had in the source
        // rather than the length of the search text.
        from = start + length;
    }
    // Without a match the source keeps its own buffer and nothing is copied.
    if (!any)
        return;
    out.append(text, from, std::u16string::npos);
    text = std::move(out);
}

// Uses the same search as ReplaceAll, so ReplaceTakingOwnership can ask beforehand whether a
// replacement would find something. An empty search text counts as not contained.
bool Contains(std::u16string_view text, std::u16string_view find, bool ignoreCase)
{
    if (find.empty())
        return false;
    if (!ignoreCase)
        return text.find(find) != std::u16string_view::npos;
    return Unicode::FindIgnoringCase(text, find) >= 0;
}

void AppendASCII(std::u16string& out, std::string_view ascii)
{
    out.reserve(out.size() + ascii.size());
    // The cast to unsigned char stops sign extension where char is signed; a byte of 0x80 would
    // otherwise widen to 0xFF80.
    for (char c : ascii)
        out.push_back(static_cast<unsigned char>(c));
}

// Sets the target to number text, with the engine's decimal separator in
// place of "." when localising.
void SetNumberText(MutableString& target, std::string_view ascii, bool localise)
{
    std::u16string& s = target.Storage();
    s.clear();
    AppendASCII(s, ascii);
    if (localise)
        NumberText::Localise(s, 0);
}

// Rounding with the tolerance of one 1e-11 of the last kept place.
enum class RoundMode { Nearest, Down, Up };

// Down goes towards zero and Up away from it, for both signs. The tolerance absorbs binary noise:
// 2.9999999999999 rounds down to 3, not 2, and 2.000000000001 rounds up to 2, not 3. The result
// can be -0.0, which the callers turn into 0.
inline double RoundStep(double f, RoundMode mode)
{
    constexpr double kTolerance = 1e-11;
    if (mode == RoundMode::Down)
        return f > 0 ? std::floor(f + kTolerance) : std::ceil(f - kTolerance);
    return f > 0 ? std::ceil(f - kTolerance) : std::floor(f + kTolerance);
}

// RoundDown(x, 0) of a finite x: the whole-number step alone.
inline double RoundDownWhole(double x)
{
    double r = RoundStep(x, RoundMode::Down);
    // The comparison also holds for -0.0, which -0.4 would give, so a minus sign on zero does not
    // travel further.
    return r == 0 ? 0.0 : r;
}

// The fixed text of a number whose shortest round-trip form has at most
// 15 figures and at most maximumPlaces places: those figures, from one
// conversion. False (nothing written) for any other number.
bool ShortestFixedText(double value, int32_t maximumPlaces, std::string& text)
{
    if (value == 0 || !std::isfinite(value) || maximumPlaces < 0)
        return false;
    // The shortest scientific form of a double needs at most 24 characters, as in
    // -1.7976931348623157e+308, so the buffer is large enough.
    char buffer[40];
    const std::to_chars_result done
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (done.ec != std::errc())
        return false;
    const std::string_view form(buffer, size_t(done.ptr - buffer));
    const size_t e = form.find('e');
    if (e == std::string_view::npos || e + 2 > form.size())
        return false;
    int exponent = 0;
    // to_chars writes a sign before the exponent, but from_chars accepts just a minus. A plus
    // therefore has to be stepped over first.
    const char* from = form.data() + e + 1 + (form[e + 1] == '+' ? 1 : 0);
    if (std::from_chars(from, form.data() + form.size(), exponent).ec != std::errc())
        return false;
    const bool negative = form[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (form[i] != '.')
            digits.push_back(form[i]);
    // Figures behind the point once the exponent is applied. 12.34 is 1.234e+01: four figures,
    // exponent 1, so two places. 1500 is 1.5e+03, which gives -2 and is raised to 0.
    const int64_t places = std::max<int64_t>(0, int64_t(digits.size()) - 1 - exponent);
    if (digits.empty() || digits.size() > 15 || places > maximumPlaces || exponent > 308)
        return false;
    text.clear();
    if (negative)
        text.push_back('-');
    // The three layouts depend on where the point falls. 1.23e-03 gets "0.", two zeros and "123";
    // 1.5e+03 gets "15" and two zeros; 1.234e+01 is split after two figures into "12.34".
    if (exponent < 0) {
        text += "0.";
        text.append(size_t(-exponent - 1), '0');
        text += digits;
    } else if (digits.size() <= size_t(exponent) + 1) {
        text += digits;
        text.append(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        text.append(digits, 0, size_t(exponent) + 1);
        text.push_back('.');
        text.append(digits, size_t(exponent) + 1);
    }
    return true;
}

// Common core of Round, RoundDown and RoundUp. With places of 1 or more it rounds the fraction and
// leaves the whole part out of the scaling, so a large whole part costs the scaled fraction no
// precision. With places of 0 or less it rounds to a whole number.
double RoundPlaces(double x, int32_t places, RoundMode mode)
{
    // Infinity and NaN stay as they are: splitting them into whole and
    // fraction would turn an infinity into NaN.
    if (!MobileHelper::IsValidDouble(x))
        return x;
    double p = 1;
    double w = 0;
    double f = x;
    if (places >= 1) {
        // More than 20 places are treated as 20, which bounds the scale factor.
        p = NumberText::Pow10(std::min(places, 20));
        w = std::trunc(x);
        f = (x - w) * p;
    }
    double r;
    // The value is first cut to one decimal with the tolerance, and the half is judged on that.
    // 1.005 at two places leaves about 0.49999999999999 as the scaled fraction; the cut makes it
    // 0.5, which rounds to 1, and the result is 1.01. The inner call uses Down, so the recursion
    // ends after one level.
    if (mode == RoundMode::Nearest)
        r = std::round(RoundPlaces(f, 1, RoundMode::Down));
    else
        r = RoundStep(f, mode);
    // A fraction that rounds up to p carries into the whole part here: 1.999 at two places gives 1
    // + 100/100 = 2.
    double result = places >= 1 ? w + r / p : r;
    return result == 0 ? 0.0 : result;
}

} // namespace

// ---- Null test and creation ----

Ref<String> MobileHelperStrings::GetEmptyString()
{
    // Created on the first call and shared by later ones. After ReleaseEmptyString the next call
    // makes a new object, so callers must not rely on the identity of the empty string across a
    // release.
    if (!s_psEmpty)
        s_psEmpty = String::Create();
    return Ref<String>(*s_psEmpty);
}

// Gives up the static reference alone; references handed out earlier keep their object alive.
void MobileHelperStrings::ReleaseEmptyString()
{
    s_psEmpty = nullptr;
}

Ref<MutableString> MobileHelperStrings::CreateEmptyMutableString()
{
    return MutableString::Create(10);
}

// A non-null source yields a new object, so edits to the result do not reach the source. A null
// source yields null unless createIfNull asks for an empty string.
RefPtr<MutableString> MobileHelperStrings::CopyAndMakeMutable(const String* string, bool createIfNull)
{
    if (!string)
        return createIfNull ? RefPtr<MutableString>(CreateEmptyMutableString()) : nullptr;
    return MutableString::Create(string->View());
}

RefPtr<MutableString> MobileHelperStrings::CopyAndMakeMutableLiteral(const String* constant, bool createIfNull)
{
    return CopyAndMakeMutable(constant, createIfNull);
}

// Takes over the caller's reference and lets go of it on return. The text goes into a new string
// even if the one passed in was mutable already, and null gives an empty string.
Ref<MutableString> MobileHelperStrings::MakeMutableAndRelease(RefPtr<String>&& string)
{
    RefPtr<String> released = std::move(string);
    return MutableString::Create(StringsViewOf(released.get()));
}

// Null stays null unless emptyIfNull is set. Empty input returns the shared empty string instead
// of a new object. The last parameter has no effect.
RefPtr<String> MobileHelperStrings::newStringWithString(const String* string, bool emptyIfNull, int32_t)
{
    if (!string)
        return emptyIfNull ? RefPtr<String>(GetEmptyString()) : nullptr;
    if (string->IsEmpty())
        return GetEmptyString();
    return String::Create(string->View());
}

RefPtr<String> MobileHelperStrings::newStringWithStringLiteral(const String* constant, bool emptyIfNull, int32_t unused)
{
    return newStringWithString(constant, emptyIfNull, unused);
}

// Offset and count are in bytes for the byte encodings and for UTF-16 alike. Null is the answer to
// bytes that cannot be decoded and to an unknown encoding, so callers have to test the result.
RefPtr<String> MobileHelperStrings::newStringWithBytes(
    const void* bytes, uint32_t offset, uint32_t count, StringEncoding encoding)
{
    // Tested before the pointer, so a null pointer with a count of 0 gives an empty string rather
    // than null.
    if (count == 0)
        return String::Create();
    if (!bytes)
        return nullptr;
    const char* start = static_cast<const char*>(bytes) + offset;
    switch (encoding) {
    case StringEncoding::UTF16:
    case StringEncoding::UTF16LE: {
        // Two bytes make one unit and an odd last byte is left out: a count of 5 gives two units,
        // a count of 1 gives none and ends in the shared empty string below.
        std::u16string units(count / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i) {
            unsigned char lo = static_cast<unsigned char>(start[2 * i]);
            unsigned char hi = static_cast<unsigned char>(start[2 * i + 1]);
            // Host order is little-endian on every platform we build for.
            units[i] = static_cast<char16_t>(lo | (hi << 8));
        }
        if (units.empty())
            return GetEmptyString();
        return String::Create(std::move(units));
    }
    case StringEncoding::ASCII: {
        std::string_view text(start, count);
        // One byte of 0x80 or more rejects the whole text instead of being replaced. What passes
        // is the same in ASCII and Latin-1, so the Latin-1 constructor fits.
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return nullptr;
        }
        return String::CreateFromLatin1(text);
    }
    case StringEncoding::UTF8:
        return String::CreateFromUTF8(std::string_view(start, count));
    case StringEncoding::Symbol: {
        static constexpr char16_t kSymbolUnits[256] = {
#include "Engine/Base/Helpers/SymbolEncoding.inc"
        };
        std::u16string units(count, u'\0');
        // The cast keeps the index within 0 to 255, the bounds of the table, also where char is
        // signed.
        for (uint32_t i = 0; i < count; ++i)
            units[i] = kSymbolUnits[static_cast<unsigned char>(start[i])];
        return String::Create(std::move(units));
    }
    }
    // Values other than the named encodings may carry a code page: the upper half must be 1 and
    // the lower 16 bits are its number. 0x104E4 thus selects code page 1252.
    const uint32_t value = static_cast<uint32_t>(encoding);
    if (value >> 16 == 1) {
        std::u16string units;
        // Decoding is all or nothing; a failure gives null and the units gathered so far are
        // discarded.
        if (!CodePage::DecodeStrict(static_cast<uint16_t>(value & 0xFFFF),
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(start), count), units))
            return nullptr;
        return String::Create(std::move(units));
    }
    return nullptr;
}

// Accepts plain ASCII; a single byte of 0x80 or above makes the result null.
RefPtr<String> MobileHelperStrings::StringWithChars(const char* chars, uint32_t offset, uint32_t count)
{
    return newStringWithBytes(chars, offset, count, StringEncoding::ASCII);
}

// Offset and count are in UTF-16 units, not bytes, and the caller must make sure that the range
// exists. As in newStringWithBytes, a count of 0 is settled before the null test.
RefPtr<String> MobileHelperStrings::StringWithTChars(const char16_t* chars, uint32_t offset, uint32_t count)
{
    if (count == 0)
        return String::Create();
    if (!chars)
        return nullptr;
    return String::Create(std::u16string_view(chars + offset, count));
}

Ref<String> MobileHelperStrings::StringWithChar(char16_t unit)
{
    return String::Create(std::u16string_view(&unit, 1));
}

Ref<MutableString> MobileHelperStrings::MutableStringWithChar(char16_t unit)
{
    return MutableString::Create(std::u16string_view(&unit, 1));
}

// The length is found by scanning for the terminating zero, which must be there unless the pointer
// is null.
uint32_t MobileHelperStrings::GetCharsLength(const char* chars)
{
    return chars ? static_cast<uint32_t>(std::strlen(chars)) : 0;
}

uint32_t MobileHelperStrings::GetTCharsLength(const char16_t* chars)
{
    return chars ? static_cast<uint32_t>(std::char_traits<char16_t>::length(chars)) : 0;
}

// ---- Length and character access ----

bool MobileHelperStrings::IsUnicode(const String* string)
{
    // The limit is Latin-1, not ASCII: U+00E9 does not make a string Unicode here, U+20AC does.
    // NeedsUTF8Encoding draws its line at 127 instead.
    for (char16_t unit : StringsViewOf(string)) {
        if (unit > 255)
            return true;
    }
    return false;
}

char16_t MobileHelperStrings::GetAtSafe(const String* string, uint32_t index)
{
    // The string is dereferenced just when the index test has passed. An index past the end gives
    // 0, which looks the same as a real zero unit in the text.
    return index < GetLengthSafe(string) ? string->View()[index] : 0;
}

// ---- Setting, appending and prepending ----

void MobileHelperStrings::DoEmptyString(MutableString& target)
{
    target.Storage().clear();
}

// Leaves the box with an empty mutable string rather than Null. A mutable string already in the
// box is emptied in place, so other holders of that object see the change.
void MobileHelperStrings::EmptyString_(ObjectRef& box)
{
    DoEmptyString(BoxedString(box));
}

// Null empties the target, whereas DoAppendString and DoPrependString leave it as it is.
void MobileHelperStrings::DoSetString(MutableString& target, const String* string)
{
    target.SetString(StringsViewOf(string));
}

void MobileHelperStrings::SetStringLiteral(MutableString& target, const String* constant)
{
    DoSetString(target, constant);
}

void MobileHelperStrings::SetStringEx_(ObjectRef& box, const String* string)
{
    if (!string) {
        EmptyString_(box);
        return;
    }
    // Copy first: the string may be the one the box holds.
    std::u16string text(string->View());
    BoxedString(box).SetString(text);
}

void MobileHelperStrings::SetStringExLiteral_(ObjectRef& box, const String* constant)
{
    SetStringEx_(box, constant);
}

void MobileHelperStrings::DoAppendString(MutableString& target, const String* string)
{
    if (!string)
        return;
    // Appending a string to itself would read from the buffer that the append may reallocate, so
    // the units are copied first.
    if (string == &target) {
        std::u16string copy(string->View());
        target.Append(copy);
        return;
    }
    target.Append(*string);
}

void MobileHelperStrings::DoAppendStringLiteral(MutableString& target, const String* constant)
{
    DoAppendString(target, constant);
}

// BoxedString runs even when the string is null, so a Null box comes out holding an empty mutable
// string.
void MobileHelperStrings::AppendString_(ObjectRef& box, const String* string)
{
    DoAppendString(BoxedString(box), string);
}

void MobileHelperStrings::AppendStringLiteral_(ObjectRef& box, const String* constant)
{
    DoAppendString(BoxedString(box), constant);
}

void MobileHelperStrings::DoPrependString(MutableString& target, const String* string)
{
    if (!string)
        return;
    // The copy keeps the source intact when it is the target itself, since inserting at the front
    // shifts the units and may move the buffer.
    std::u16string copy(string->View());
    target.Storage().insert(0, copy);
}

void MobileHelperStrings::PrependString_(ObjectRef& box, const String* string)
{
    DoPrependString(BoxedString(box), string);
}

void MobileHelperStrings::PrependStringLiteral_(ObjectRef& box, const String* constant)
{
    DoPrependString(BoxedString(box), constant);
}

void MobileHelperStrings::DoAppendChar(MutableString& target, char16_t unit)
{
    target.AppendChar(unit);
}

void MobileHelperStrings::DoPrependChar(MutableString& target, char16_t unit)
{
    target.Storage().insert(target.Storage().begin(), unit);
}

void MobileHelperStrings::AppendChar_(ObjectRef& box, char16_t unit)
{
    // A Null box gets a string that already contains the unit. Returning at once keeps the unit
    // from being added a second time; PrependChar_ works the same way.
    if (box.RefIsNull()) {
        BoxedString(box, &unit);
        return;
    }
    DoAppendChar(BoxedString(box), unit);
}

void MobileHelperStrings::PrependChar_(ObjectRef& box, char16_t unit)
{
    if (box.RefIsNull()) {
        BoxedString(box, &unit);
        return;
    }
    DoPrependChar(BoxedString(box), unit);
}

// ---- Integers as text ----

void MobileHelperStrings::FormatIntString_(ObjectRef& box, const String* format, int32_t value)
{
    // A null format empties the box instead of leaving the old text in place.
    if (!format) {
        SetStringEx_(box, nullptr);
        return;
    }
    // The text is complete before the box is touched, so the format may be the very string the box
    // holds.
    std::u16string text = NumberText::FormatPrintf(format->View(), NumberText::PrintfArgument::Integer(value));
    BoxedString(box).SetString(text);
}

void MobileHelperStrings::FormatIntStringLiteral_(ObjectRef& box, const String* constant, int32_t value)
{
    FormatIntString_(box, constant, value);
}

// A kind outside 0 to 2 leaves the box as it was. Kind sets the least number of digits: 7 with
// kind 2 gives "07".
void MobileHelperStrings::IntToString_(ObjectRef& box, int32_t value, int32_t kind)
{
    if (kind < 0 || kind > 2)
        return;
    // The longest 32-bit value, -2147483648, takes 11 characters.
    char buffer[16];
    // "%d", "%01d" and "%02d": at least kind digits (one for kind 0).
    size_t length = NumberText::FormatInteger(buffer, value, kind);
    std::u16string text;
    AppendASCII(text, std::string_view(buffer, length));
    BoxedString(box).SetString(text);
}

RefPtr<MutableString> MobileHelperStrings::IntString(const String* format, int32_t value)
{
    // A temporary box lets the value-returning form share the box method's rules; the finished
    // string is then moved out of it.
    ObjectRef box;
    FormatIntString_(box, format, value);
    return box.TakeMutableStr();
}

RefPtr<MutableString> MobileHelperStrings::IntStringLiteral(const String* constant, int32_t value)
{
    return IntString(constant, value);
}

RefPtr<MutableString> MobileHelperStrings::IntToString(int32_t value, int32_t kind)
{
    ObjectRef box;
    // With a kind outside 0 to 2 nothing is written, and the box is still empty when it is taken
    // from.
    IntToString_(box, value, kind);
    return box.TakeMutableStr();
}

// ---- Doubles ----

double MobileHelperStrings::Round(double value, int32_t places)
{
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return RoundPlaces(value, places, RoundMode::Nearest);
}

// Rounds towards zero: -1.29 at one place gives -1.2.
double MobileHelperStrings::RoundDown(double value, int32_t places)
{
    return RoundPlaces(value, places, RoundMode::Down);
}

// Rounds away from zero: -1.21 at one place gives -1.3.
double MobileHelperStrings::RoundUp(double value, int32_t places)
{
    return RoundPlaces(value, places, RoundMode::Up);
}

double MobileHelperStrings::RoundToSignificantFigures(double value, int32_t figures)
{
    // Infinity and NaN have no digits to round (and would never leave the
    // scaling loop below).
    if (value == 0 || !MobileHelper::IsValidDouble(value) || SignificantFigures(value) <= figures)
        return value;
    // The work is done on the magnitude and the sign is put back at the end. A value below
    // 10^figures is scaled up until it has one whole digit more than wanted, and that digit is
    // rounded off. 12.345 to three figures becomes 1234.5 after two steps, then 1230, then 12.3.
    double m = std::fabs(value);
    double limit = NumberText::Pow10(figures);
    int32_t j = 0;
    while (m < limit) {
        m *= 10;
        ++j;
    }
    double c = std::round(m / 10) * 10;
    for (int32_t i = 0; i < j; ++i)
        c /= 10;
    return value < 0 ? -c : c;
}

// NaN fails both comparisons and so counts as equal to everything. DecimalPlaces relies on this.
int32_t MobileHelperStrings::CompareDoubles(double a, double b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return 0;
}

int32_t MobileHelperStrings::CompareDoublesWithDP(double a, double b, int32_t places)
{
    // Infinities order by value; NaN compares equal to everything, as in
    // CompareDoubles. Neither can be split into whole and fraction.
    if (!MobileHelper::IsValidDouble(a) || !MobileHelper::IsValidDouble(b))
        return CompareDoubles(a, b);
    // Whole parts as doubles: every finite double has one, where a 32-bit
    // integer holds only |x| < 2^31.
    double ia = std::trunc(a);
    double ib = std::trunc(b);
    // A 0 and a 1 as whole parts are the one pair whose order is not settled by the whole parts
    // alone. Other pairs are, so 1.9999 counts as less than 2 at any number of places.
    const bool carryPair = (ia == 0 && ib == 1) || (ia == 1 && ib == 0);
    if (!carryPair) {
        if (ia < ib)
            return -1;
        if (ia > ib)
            return 1;
    }
    if (places < 1)
        return 0;
    // Across the 0/1 boundary the side whose whole part is 1 takes part with
    // its whole value, so 0.9999 and 1.0004 match at three places while 0.9999
    // and 1.7 do not.
    double fa = carryPair && ia == 1 ? a : a - ia;
    double fb = carryPair && ib == 1 ? b : b - ib;
    // Decimals are compared in groups of up to nine so that a scaled group fits an int64. Twelve
    // places are done as nine and then three.
    int32_t n = std::min(places, 9);
    int64_t remaining = static_cast<int64_t>(places) - 9;
    for (;;) {
        double scale = NumberText::Pow10(n);
        fa *= scale;
        fb *= scale;
        // |fa|, |fb| < 2 * 10^9 here, inside int64.
        int64_t ra = static_cast<int64_t>(Round(fa, 0));
        int64_t rb = static_cast<int64_t>(Round(fb, 0));
        // The first group that differs decides. At three places 0.9999 and 1.0004 both round to
        // 1000 and go on as equal; 1.7 gives 1700 against 1000.
        if (ra != rb)
            return ra < rb ? -1 : 1;
        // What is left after the group, which may be negative since the group was rounded to
        // nearest, is scaled up for the next one.
        fa -= static_cast<double>(ra);
        fb -= static_cast<double>(rb);
        // Each round moves the lowest set bit of both fractions up by at least
        // n bits, so they reach 0 within about 120 rounds; after that every
        // further round compares equal.
        if (remaining <= 0 || (fa == 0 && fb == 0))
            break;
        n = static_cast<int32_t>(std::min<int64_t>(remaining, 9));
        remaining -= 9;
    }
    return 0;
}

bool MobileHelperStrings::EqualsWithTolerance(double a, double b, double tolerance)
{
    // The bound is inclusive, so a difference of exactly the tolerance still counts as equal. A
    // NaN on either side gives false.
    return std::fabs(a - b) <= tolerance;
}

// False sorts before true.
int32_t MobileHelperStrings::CompareBooleans(bool a, bool b)
{
    if (a == b)
        return 0;
    return a ? 1 : -1;
}

// Equal text is enough; otherwise both are read as numbers with a point as separator, whatever the
// engine's setting. "1.50" and "1.5" match.
bool MobileHelperStrings::EqualsNumeric(const String* a, const String* b)
{
    if (MatchString(a, b))
        return true;
    if (!a || !b)
        return false;
    double da = NumberText::ParseDouble(a->View(), u'.');
    // A parsed 0 does not count as a numeric match, so two texts that both read as 0 are equal
    // only if the text itself matches.
    return da != 0 && da == NumberText::ParseDouble(b->View(), u'.');
}

// Reads with the engine's decimal separator, unlike EqualsNumeric. Null gives 0.
double MobileHelperStrings::DoubleValue(const String* string)
{
    if (!string)
        return 0;
    return NumberText::ParseDouble(string->View(), MobileHelper::get_cDecimalSeparator());
}

void MobileHelperStrings::FormatDoubleStringEx_(
    MutableString& target, const String* format, double value, bool localise)
{
    // The text is formatted before the target is set, so the format may be the target itself. A
    // null format is treated as an empty one.
    std::u16string text
        = NumberText::FormatPrintf(StringsViewOf(format), NumberText::PrintfArgument::Double(value), localise);
    target.SetString(text);
}

void MobileHelperStrings::FormatDoubleStringLiteralEx(
    MutableString& target, const String* constant, double value, bool localise)
{
    FormatDoubleStringEx_(target, constant, value, localise);
}

void MobileHelperStrings::FormatDoubleString(MutableString& target, double value)
{
    FormatDoubleStringEx(target, value, true);
}

void MobileHelperStrings::FormatDoubleStringEx(MutableString& target, double value, bool localise)
{
    // The defaults: exponent form for magnitudes below 1e-19 other than zero and from 1e21
    // upwards, and at most nine decimal places in between.
    FormatDoubleStringEx2(target, value, 1e-19, 1e21, 9, localise);
}

void MobileHelperStrings::FormatDoubleStringEx2(
    MutableString& target, double value, double smallLimit, double largeLimit, int32_t maximumPlaces, bool localise)
{
    // Infinity and NaN take the exponent path ("INF", "NAN") whatever the
    // limits: the place counting below has nothing to count for them.
    if (!MobileHelper::IsValidDouble(value) || value >= largeLimit || value <= -largeLimit
        || (value != 0 && -smallLimit < value && value < smallLimit)) {
        char buffer[NumberText::kGeneralBufferSize];
        size_t length = NumberText::FormatGeneral(buffer, value, 10, true);
        SetNumberText(target, std::string_view(buffer, length), localise);
        TidyUpDoubleString(target, localise);
        return;
    }
    // A number of at most 15 figures shows them (the place counting below
    // would show the binary value's further digits of some).
    if (std::string text; ShortestFixedText(value, maximumPlaces, text)) {
        SetNumberText(target, text, localise);
        TidyUpDoubleString(target, localise);
        return;
    }
    // Reached by zero, by numbers with more than 15 figures and by those needing more places than
    // allowed. Cutting to 15 figures first removes binary noise, which DecimalPlaces would
    // otherwise count as real places.
    double d = RoundToSignificantFigures(value, 15);
    int32_t places = std::min(DecimalPlaces(d), maximumPlaces);
    FormatDoubleStringWithDecimalPlacesEx(target, d, places, localise);
    TidyUpDoubleString(target, localise);
}

void MobileHelperStrings::FormatDoubleStringWithDecimalPlaces(MutableString& target, double value, int32_t places)
{
    FormatDoubleStringWithDecimalPlacesEx(target, value, places, true);
}

void MobileHelperStrings::FormatDoubleStringWithDecimalPlacesEx(
    MutableString& target, double value, int32_t places, bool localise)
{
    // A negative count has no fixed format; it writes whole numbers. Counts
    // are capped where every further digit of any double is a zero.
    places = std::clamp(places, 0, NumberText::kMaxFormatPlaces);
    // Rounding here applies the tolerance of Round before the text is made. 1.005 is stored
    // slightly below its decimal value; at two places it becomes 1.01 here, while its unrounded
    // value would lie closer to 1.00.
    double v = Round(value, places);
    std::string text = NumberText::FormatFixed(v, places);
    SetNumberText(target, text, localise);
}

void MobileHelperStrings::FormatDoubleStringFullPrecisionEx(MutableString& target, double value, bool localise)
{
    // The last range includes zero, so zero takes the general form as well. The bounds themselves,
    // 1e13 and 1e-9, stay on the fixed path.
    if (!MobileHelper::IsValidDouble(value) || value > 1e13 || value < -1e13 || (-1e-9 < value && value < 1e-9)) {
        char buffer[NumberText::kGeneralBufferSize];
        size_t length = NumberText::FormatGeneral(buffer, value, 15, true);
        SetNumberText(target, std::string_view(buffer, length), localise);
        TidyUpDoubleString(target, localise);
        return;
    }
    int32_t places = 0;
    if (value - RoundDown(value, 0) != 0) {
        double b = Round(value, 15);
        // 1e-9 <= |b| <= 1e13, so e lies in [-9, 14] and limit in [1, 24].
        int32_t e = static_cast<int32_t>(RoundUp(std::log10(std::fabs(b)), 0));
        // A budget of 15 figures less the whole digits. For 123.456 the logarithm 2.09 rounds up
        // to 3, which leaves 12 places as the upper limit.
        int32_t limit = 15 - e;
        places = std::max(limit, 1);
        // The smallest count that reproduces the number wins. For 123.456 the candidates are
        // 123.4, 123.45 and 123.456, so places becomes 3. If none fits, the limit set above stays,
        // but at least 1.
        for (int32_t k = 1; k < limit; ++k) {
            double scale = NumberText::Pow10(k);
            double candidate = RoundDown(b * scale, 0) / scale;
            if (b - 1e-11 <= candidate && candidate <= b + 1e-11) {
                places = k;
                break;
            }
        }
    }
    FormatDoubleStringWithDecimalPlacesEx(target, value, places, localise);
    TidyUpDoubleString(target, localise);
}

// Appends to the target instead of replacing its text, unlike the other double formatters. The
// mantissa is brought to one whole digit and the exponent counts the steps: 0.0012 at one place
// gives "1.2E-03".
void MobileHelperStrings::FormatDoubleAsEngineeringStringEx(MutableString& target, double value, int32_t places)
{
    std::u16string& out = target.Storage();
    // Infinity would never leave the scaling loop, NaN has no exponent.
    if (!MobileHelper::IsValidDouble(value)) {
        AppendASCII(out, std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"));
        return;
    }
    double v = std::fabs(value);
    int32_t exponent = 0;
    char sign = '+';
    // Zero takes neither branch, so it keeps exponent 0 and a plus sign; multiplying it would
    // never reach 1.
    if (v > 0 && v < 1) {
        sign = '-';
        while (v < 1) {
            v *= 10;
            ++exponent;
        }
    } else if (v >= 1) {
        while (v >= 10) {
            v /= 10;
            ++exponent;
        }
    }
    // A negative count means "at most that many": the mantissa is rounded to that limit and shown
    // with the places it really needs. With -3, a mantissa of 1.5 gets one place.
    if (places < 0) {
        // The smallest int32_t has no positive counterpart, so negating it would overflow; the
        // largest value stands in for it.
        int32_t most = places == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -places;
        places = std::min(DecimalPlaces(Round(v, most)), most);
    }
    Ref<MutableString> mantissa = MutableString::Create();
    // Not localised, so the mantissa has a point whatever the engine's separator is.
    FormatDoubleStringWithDecimalPlacesEx(mantissa, v, places, false);
    char digits[16];
    size_t digitCount = NumberText::FormatInteger(digits, exponent, 2);
    if (value < 0)
        out.push_back(u'-');
    out.append(mantissa->View());
    out.push_back(u'E');
    out.push_back(static_cast<char16_t>(sign));
    AppendASCII(out, std::string_view(digits, digitCount));
}

Ref<MutableString> MobileHelperStrings::DoubleString(double value)
{
    Ref<MutableString> result = MutableString::Create();
    // Fixed at two places and localised. The value goes straight to FormatFixed, without the
    // tolerance that Round applies in the other formatters.
    SetNumberText(result, NumberText::FormatFixed(value, 2), true);
    return result;
}

// Drops surplus zeros behind the separator and in front of the exponent's digits: "1.500E+005"
// becomes "1.5E+5". The localise flag must match the one the text was written with, or the
// separator is not found and the zeros stay.
void MobileHelperStrings::TidyUpDoubleString(MutableString& target, bool localise)
{
    std::u16string& s = target.Storage();
    size_t mantissaEnd = s.find_first_of(u"Ee");
    if (mantissaEnd == std::u16string::npos)
        mantissaEnd = s.size();
    const char16_t separator = localise ? MobileHelper::get_cDecimalSeparator() : u'.';
    // The search stops at the exponent. Without a separator nothing is cut, so the zeros of "100"
    // survive.
    size_t separatorAt = std::u16string_view(s).substr(0, mantissaEnd).find(separator);
    if (separatorAt != std::u16string::npos) {
        size_t end = mantissaEnd;
        while (end > separatorAt + 1 && s[end - 1] == u'0')
            --end;
        // With no decimals left the separator goes too: "2.000" becomes "2".
        if (end == separatorAt + 1)
            end = separatorAt;
        s.erase(end, mantissaEnd - end);
        mantissaEnd = end;
    }
    if (mantissaEnd < s.size()) {
        size_t digits = mantissaEnd + 1;
        if (digits < s.size() && (s[digits] == u'+' || s[digits] == u'-'))
            ++digits;
        size_t firstKept = digits;
        // A zero is skipped only when another digit follows, so "E+00" keeps one digit and becomes
        // "E+0".
        while (firstKept + 1 < s.size() && s[firstKept] == u'0' && s[firstKept + 1] >= u'0' && s[firstKept + 1] <= u'9')
            ++firstKept;
        s.erase(digits, firstKept - digits);
    }
}

int32_t MobileHelperStrings::DecimalPlaces(double value)
{
    // NaN and infinity land here too (their difference is NaN, which
    // compares equal to 0): they have no places.
    if (CompareDoubles(value - RoundDown(value, 0), 0) == 0)
        return 0;
    double b = Round(value, 20);
    // Looks for the fewest places that give the value back. For 0.25, one place yields 0.2 and
    // fails, two yield 0.25 and end the search. A result of 20 means that none of 1 to 19 fitted.
    for (int32_t i = 1; i <= 19; ++i) {
        double m = NumberText::Pow10(i);
        double candidate = RoundDownWhole(b * m) / m;
        if (b - 1e-21 <= candidate && candidate <= b + 1e-21)
            return i;
    }
    return 20;
}

int32_t MobileHelperStrings::SignificantFigures(double value)
{
    // Infinity and NaN have no digits; counting them would never end.
    if (value == 0 || !MobileHelper::IsValidDouble(value))
        return 0;
    // The number is scaled to a whole one, its trailing zeros are divided away and the remaining
    // digits are counted. 0.25 becomes 25 and has two figures; 1500 becomes 15 and has two as
    // well.
    double a = std::fabs(value);
    int32_t places = DecimalPlaces(a);
    if (places > 0)
        a *= NumberText::Pow10(places);
    while (DecimalPlaces(a / 10) == 0 && a >= 1)
        a /= 10;
    int32_t digits = 0;
    while (a >= 1) {
        a /= 10;
        ++digits;
    }
    return digits;
}

void MobileHelperStrings::DeleteCharactersInRange(MutableString& target, uint32_t start, uint32_t count)
{
    target.DeleteRange(start, count);
}

// ---- Matching and comparing ----

bool MobileHelperStrings::MatchString(const String* a, const String* b)
{
    // Null and empty are the same value for matching, so two of them match in either mix and
    // neither matches other text.
    const bool aEmpty = NullOrEmpty(a);
    const bool bEmpty = NullOrEmpty(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return a->Equals(*b);
}

bool MobileHelperStrings::MatchStringNoCase(const String* a, const String* b)
{
    const bool aEmpty = NullOrEmpty(a);
    const bool bEmpty = NullOrEmpty(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return Unicode::EqualsIgnoringCase(a->View(), b->View());
}

bool MobileHelperStrings::MatchStringLiteral(const String* string, const String* constant)
{
    return MatchString(string, constant);
}

bool MobileHelperStrings::MatchStringLiteralNoCase(const String* string, const String* constant)
{
    return MatchStringNoCase(string, constant);
}

bool MobileHelperStrings::MatchSubstringLiteralNoCase(
    const String* string, uint32_t start, uint32_t count, const String* constant)
{
    // The sum is formed in 64 bits because in 32 bits a large start plus count could wrap to a
    // small number and pass. The whole range must lie inside the string, otherwise there is no
    // match.
    if (static_cast<uint64_t>(GetLengthSafe(string)) < static_cast<uint64_t>(start) + count)
        return false;
    return Unicode::EqualsIgnoringCase(StringsViewOf(string).substr(start, count), StringsViewOf(constant));
}

bool MobileHelperStrings::MatchStringWithChar(const String* string, char16_t unit)
{
    return GetLengthSafe(string) == 1 && string->View()[0] == unit;
}

int32_t MobileHelperStrings::CompareStrings(const String* a, const String* b)
{
    // Null and empty are equal to each other and sort after other text, hence the 1 when just the
    // first is empty. Collation sees non-empty strings only.
    if (NullOrEmpty(a))
        return NullOrEmpty(b) ? 0 : 1;
    if (NullOrEmpty(b))
        return -1;
    return Unicode::CollateCompare(a->View(), b->View());
}

int32_t MobileHelperStrings::CompareStringsNoCase(const String* a, const String* b)
{
    if (NullOrEmpty(a))
        return NullOrEmpty(b) ? 0 : 1;
    if (NullOrEmpty(b))
        return -1;
    return Unicode::CollateCompare(a->View(), b->View(), true);
}

// ---- Substrings, trimming, quotes, replacement ----

RefPtr<MutableString> MobileHelperStrings::SubStringFromIndex(const String* string, uint32_t index)
{
    if (!string)
        return nullptr;
    // An index past the end gives an empty string, not null. The clamp is needed because substr
    // throws when the start lies beyond the length.
    return MutableString::Create(string->View().substr(std::min(index, string->Length())));
}

RefPtr<MutableString> MobileHelperStrings::SubStringToIndex(const String* string, uint32_t index)
{
    if (!string)
        return nullptr;
    return MutableString::Create(string->View().substr(0, std::min(index, string->Length())));
}

void MobileHelperStrings::SubStringMutableFromIndex(MutableString& target, uint32_t index)
{
    std::u16string& s = target.Storage();
    s.erase(0, std::min<size_t>(index, s.size()));
}

void MobileHelperStrings::SubStringMutableToIndex(MutableString& target, uint32_t index)
{
    target.Truncate(index);
}

// A start at or past the end gives null, where SubStringFromIndex gives an empty string. A count
// that runs past the end is cut to what is there.
RefPtr<String> MobileHelperStrings::Mid(const String* string, uint32_t start, uint32_t count)
{
    if (!string || start >= string->Length())
        return nullptr;
    return String::Create(string->View().substr(start, count));
}

RefPtr<MutableString> MobileHelperStrings::MidMutable(const String* string, uint32_t start, uint32_t count)
{
    if (!string || start >= string->Length())
        return nullptr;
    return MutableString::Create(string->View().substr(start, count));
}

void MobileHelperStrings::TrimMutableString(MutableString& target)
{
    std::u16string& s = target.Storage();
    size_t begin = 0;
    while (begin < s.size() && IsTrimSpace(s[begin]))
        ++begin;
    // Cutting the front first means that a text of nothing but spaces is already empty when the
    // end is examined.
    s.erase(0, begin);
    size_t end = s.size();
    while (end > 0 && IsTrimSpace(s[end - 1]))
        --end;
    s.erase(end);
}

Ref<MutableString> MobileHelperStrings::TrimString(const String* string)
{
    Ref<MutableString> result = MutableString::Create(StringsViewOf(string));
    TrimMutableString(result);
    return result;
}

// Takes at most one quote from either end, and the ends are independent: a text with just an
// opening quote loses it. A lone quote gives an empty text.
void MobileHelperStrings::StripQuotesEx(MutableString& target, char16_t quote)
{
    std::u16string& s = target.Storage();
    if (!s.empty() && s.front() == quote) {
        s.erase(0, 1);
        if (s.empty())
            return;
    }
    if (!s.empty() && s.back() == quote)
        s.pop_back();
}

RefPtr<String> MobileHelperStrings::StripQuotesTakingOwnership(RefPtr<String>&& string)
{
    RefPtr<String> owned = std::move(string);
    std::u16string_view view = StringsViewOf(owned.get());
    // Stricter than StripQuotesEx: both ends must carry a quote, or the same object goes back
    // uncopied. The length test keeps a single quote from counting as opening and closing at once.
    if (view.size() < 2 || view.front() != u'"' || view.back() != u'"')
        return owned;
    Ref<MutableString> stripped = MutableString::Create(view);
    StripQuotes(stripped);
    return stripped;
}

Ref<MutableString> MobileHelperStrings::BaseStripQuotes3(const String* string, char16_t quote, bool unescape)
{
    Ref<MutableString> result = MutableString::Create(StringsViewOf(string));
    std::u16string& s = result->Storage();
    if (s.empty())
        return result;
    if (s.front() == quote) {
        s.erase(0, 1);
        // Escapes are looked at only if an opening quote was removed; text that does not start
        // with the quote keeps its backslashes.
        if (unescape) {
            ReplaceAll(s, u"\\\\", u"\\", false);
            const char16_t escaped[2] = { u'\\', quote };
            ReplaceAll(s, std::u16string_view(escaped, 2), std::u16string_view(&quote, 1), false);
        }
    }
    if (!s.empty() && s.back() == quote)
        s.pop_back();
    return result;
}

Ref<MutableString> MobileHelperStrings::BaseStripQuotes(const String* string)
{
    // The outer layer of double quotes is handled before single ones, so single quotes nested in
    // double quotes are reached by the second pass.
    Ref<MutableString> once = BaseStripQuotes2(string, u'"');
    return BaseStripQuotes2(once.get(), u'\'');
}

void MobileHelperStrings::ReplaceInMutable(
    MutableString* target, const String* text, const String* replacement, bool ignoreCase)
{
    // An empty text occurs everywhere and nowhere: nothing to replace.
    if (!target || NullOrEmpty(text))
        return;
    // Copy what is found and what replaces it: either may be the target.
    std::u16string find(text->View());
    // A null replacement counts as empty, so the matches are deleted.
    std::u16string with(StringsViewOf(replacement));
    ReplaceAll(target->Storage(), find, with, ignoreCase);
}

void MobileHelperStrings::ReplaceInMutableLiteral1(
    MutableString* target, const String* text, const String* replacement, bool ignoreCase)
{
    if (!target || target->IsEmpty())
        return;
    ReplaceInMutable(target, text, replacement, ignoreCase);
}

void MobileHelperStrings::ReplaceInMutableLiteral2(
    MutableString* target, const String* text, const String* replacement, bool ignoreCase)
{
    ReplaceInMutableLiteral1(target, text, replacement, ignoreCase);
}

// A non-null source gives a new string even when nothing matches, and a null source gives null.
// ReplaceLiteral differs there: it returns an empty string for null.
RefPtr<MutableString> MobileHelperStrings::Replace(
    const String* string, const String* text, const String* replacement, bool ignoreCase)
{
    if (!string)
        return nullptr;
    Ref<MutableString> result = MutableString::Create(string->View());
    ReplaceInMutable(result.get(), text, replacement, ignoreCase);
    return result;
}

RefPtr<MutableString> MobileHelperStrings::ReplaceLiteral(
    const String* string, const String* text, const String* replacement, bool ignoreCase)
{
    Ref<MutableString> result = MutableString::Create(StringsViewOf(string));
    ReplaceInMutableLiteral2(result.get(), text, replacement, ignoreCase);
    return result;
}

RefPtr<String> MobileHelperStrings::ReplaceTakingOwnership(
    RefPtr<String>&& string, const String* text, const String* replacement, bool ignoreCase)
{
    RefPtr<String> owned = std::move(string);
    // Searching first avoids a copy: if there is nothing to replace, the caller gets its own
    // object back.
    if (!owned || NullOrEmpty(text) || !Contains(owned->View(), text->View(), ignoreCase))
        return owned;
    return Replace(owned.get(), text, replacement, ignoreCase);
}

// ---- Hexadecimal, UTF-8 and XML ----

uint32_t MobileHelperStrings::HexValue(const String* string)
{
    return HexValueOfUnits(StringsViewOf(string));
}

// Reading stops at the first unit outside the accepted ranges, and no digits at all give 0. The
// subtracted constants map '0' to 0 and both 'A' and 'a' to 10, so "1F" gives 1 * 16 + 15 = 31.
// Longer input wraps modulo 2^32, which keeps the last eight hexadecimal digits.
uint32_t MobileHelperStrings::HexValueOfUnits(std::u16string_view units)
{
    uint32_t value = 0;
    for (char16_t unit : units) {
        uint32_t digit;
        if (unit >= u'0' && unit <= u'9')
            digit = unit - 48u;
        else if (unit >= u'A' && unit <= u'Z')
            digit = unit - 55u;
        else if (unit >= u'a' && unit <= u'z')
            digit = unit - 87u;
        else
            break;
        value = value * 16u + digit;
    }
    return value;
}

bool MobileHelperStrings::NeedsUTF8Encoding(const String* string)
{
    for (char16_t unit : StringsViewOf(string)) {
        if (unit > 127)
            return true;
    }
    return false;
}

bool MobileHelperStrings::NeedsUTF8Encoding(const char16_t* units, uint32_t start, uint32_t count)
{
    // Null counts as having nothing to encode. Otherwise the caller must supply a range that
    // exists, as it is read without a length to check against.
    if (!units)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (units[start + i] > 127)
            return true;
    }
    return false;
}

RefPtr<String> MobileHelperStrings::UTF8Decode(const String* string)
{
    if (!string)
        return nullptr;
    std::string bytes;
    bytes.reserve(string->Length());
    // The units are taken as bytes of UTF-8 text, one byte in the low half of a unit, and a zero
    // byte ends the text. U+00C3 followed by U+00A9 becomes the bytes C3 A9, which decode to
    // U+00E9.
    for (char16_t unit : string->View()) {
        char byte = static_cast<char>(unit & 0xFF);
        if (byte == 0)
            break;
        bytes.push_back(byte);
    }
    return String::CreateFromUTF8(bytes);
}

RefPtr<String> MobileHelperStrings::UTF8DecodeData(const uint8_t* bytes, uint32_t count)
{
    // A null pointer is accepted for a count of 0 and gives an empty string; with a larger count
    // the result is null.
    if (!bytes)
        return count ? nullptr : RefPtr<String>(String::Create());
    return String::CreateFromUTF8(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

// XML 1.0 text must consist of characters XML allows. What cannot be written
// is mended rather than written ill-formed: C0 controls other than tab, line
// feed and carriage return are dropped; a lone surrogate and the
// noncharacters U+FFFE and U+FFFF become U+FFFD. A character reference names
// a whole code point, so a surrogate pair gives one reference.
RefPtr<MutableString> MobileHelperStrings::XMLEncode(const String* string, bool keepNonASCII)
{
    // Null and empty input both give null. The two wrappers below do not run into this, since
    // NeedsXMLEncoding is false for such input and they return it as it is.
    if (NullOrEmpty(string))
        return nullptr;
    std::u16string_view in = string->View();
    std::u16string out;
    out.reserve(in.size() + in.size() / 8);
    char digits[16];
    // The header has no step because a turn uses up one unit, or two for a surrogate pair.
    for (size_t i = 0; i < in.size();) {
        char16_t c = in[i];
        if (c < 0x80) {
            ++i;
            switch (c) {
            case u'>':
                out.append(u"&gt;");
                break;
            case u'<':
                out.append(u"&lt;");
                break;
            case u'&':
                out.append(u"&amp;");
                break;
            case u'"':
                out.append(u"&quot;");
                break;
            default:
                if (!IsXMLForbiddenControl(c))
                    out.push_back(c);
                break;
            }
            continue;
        }
        char32_t cp = c;
        size_t units = 1;
        if (IsLeadSurrogate(c) && i + 1 < in.size() && IsTrailSurrogate(in[i + 1])) {
            // Joins the ten payload bits of both halves. D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600, written as &#128512; when non-ASCII text is not kept.
            cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            units = 2;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            // A surrogate arrives here only if the pair test above failed, so it stands alone.
            cp = 0xFFFD;
        }
        i += units;
        if (keepNonASCII) {
            Unicode::AppendCodePoint(out, cp);
            continue;
        }
        out.append(u"&#");
        size_t length = NumberText::FormatInteger(digits, static_cast<int32_t>(cp), 0);
        AppendASCII(out, std::string_view(digits, length));
        out.push_back(u';');
    }
    return MutableString::Create(out);
}

bool MobileHelperStrings::NeedsXMLEncoding(const String* string, bool keepNonASCII)
{
    // Must agree with XMLEncode: true exactly where that method would alter the text. A rule
    // changed in one has to be changed in the other, or the wrappers would return text that still
    // needs encoding.
    std::u16string_view in = StringsViewOf(string);
    for (size_t i = 0; i < in.size(); ++i) {
        char16_t c = in[i];
        if (c == u'"' || c == u'&' || c == u'<' || c == u'>' || IsXMLForbiddenControl(c))
            return true;
        if (c < 0x80)
            continue;
        if (!keepNonASCII || c == 0xFFFE || c == 0xFFFF)
            return true;
        if (IsLeadSurrogate(c) && i + 1 < in.size() && IsTrailSurrogate(in[i + 1])) {
            // Steps over the trail half; otherwise the next turn would take it for a lone
            // surrogate and report true.
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

RefPtr<String> MobileHelperStrings::XMLEncodeTakingOwnership(RefPtr<String>&& string, bool keepNonASCII)
{
    RefPtr<String> owned = std::move(string);
    // When nothing needs encoding the caller's own object is returned, which also covers null and
    // empty strings.
    if (!NeedsXMLEncoding(owned.get(), keepNonASCII))
        return owned;
    return XMLEncode(owned.get(), keepNonASCII);
}

RefPtr<String> MobileHelperStrings::XMLEncodeWithAutoRelease(String* string, bool keepNonASCII)
{
    if (!NeedsXMLEncoding(string, keepNonASCII))
        return string;
    return XMLEncode(string, keepNonASCII);
}

// ---- Text-measurement hook ----

UIHelperProtocol* MobileHelperStrings::get_pUIHelperProtocol()
{
    // The pointer is borrowed from the static member, so it can go stale once the measurer is
    // replaced or reset.
    return s_pUIHelperProtocol.get();
}

void MobileHelperStrings::set_pUIHelperProtocol(RefPtr<UIHelperProtocol> protocol)
{
    s_pUIHelperProtocol = std::move(protocol);
}

// Lets go of the current measurer before the new one is stored.
void MobileHelperStrings::SetUIHelperProtocol(RefPtr<UIHelperProtocol>&& protocol)
{
    ResetUIHelperProtocol();
    s_pUIHelperProtocol = std::move(protocol);
}

void MobileHelperStrings::ResetUIHelperProtocol()
{
    s_pUIHelperProtocol = nullptr;
}

bool MobileHelperStrings::GetDigitExtent(FontDescription* description, double* width, double* height)
{
    // Without an installed measurer a TestUIHelperProtocol is put in place and stays there for
    // later calls, until it is set or reset.
    if (!s_pUIHelperProtocol)
        SetUIHelperProtocol(TestUIHelperProtocol::Create());
    // Keep the measurer alive should it replace itself while answering.
    RefPtr<UIHelperProtocol> protocol = s_pUIHelperProtocol;
    return protocol->GetDigitExtent(description, width, height);
}

// ---- Shared constant strings ----

String* MobileHelperStrings::GetStaticString(int32_t number)
{
    // The number is an index, not the text: 0 selects the empty string, 1 selects "0" and 2
    // selects "1". Other numbers give null. The returned pointer is borrowed and rests on the
    // static reference, so a caller that keeps it past CleanUpStaticStrings needs a reference of
    // its own.
    RefPtr<String>* slot;
    std::u16string_view text;
    switch (number) {
    case 0:
        slot = &s_ps;
        text = u"";
        break;
    case 1:
        slot = &s_ps0;
        text = u"0";
        break;
    case 2:
        slot = &s_ps1;
        text = u"1";
        break;
    default:
        return nullptr;
    }
    if (!*slot)
        *slot = String::Create(text);
    return slot->get();
}

// Drops the three constants; a later GetStaticString creates them again as new objects.
void MobileHelperStrings::CleanUpStaticStrings()
{
    s_ps = nullptr;
    s_ps0 = nullptr;
    s_ps1 = nullptr;
}

// ---- Diagnostic messages ----

void MobileHelperStrings::OutputMessage(const String* text)
{
    // For null text this writes nothing, but the newline still goes out.
    OutputMessageNoNL(text);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void MobileHelperStrings::OutputMessageNoNL(const String* text)
{
    if (!text)
        return;
    std::string bytes = text->UTF8();
    // Written by length rather than as a C string, so a zero unit inside the text does not cut the
    // message short. The flush makes it appear at once.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

void MobileHelperStrings::OutputMessageChar(char16_t unit)
{
    // Writes the low byte of the unit as it is, with no UTF-8 conversion, so units above 127 come
    // out differently than through OutputMessageNoNL.
    std::fputc(static_cast<unsigned char>(unit & 0xFF), stdout);
    std::fflush(stdout);
}

} // namespace kelmo
