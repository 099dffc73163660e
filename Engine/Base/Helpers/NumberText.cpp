#include "Engine/Base/Helpers/NumberText.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>

namespace kelmo {

namespace {

// snprintf under the C locale for this thread only, whatever setlocale the
// host has called. newlocale's object is made once and never freed.
class CLocaleScope {
public:
    CLocaleScope()
    {
        static const locale_t s_cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        m_previous = s_cLocale ? uselocale(s_cLocale) : static_cast<locale_t>(nullptr);
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

template <typename... Args> std::string CFormat(const std::string& format, Args... args)
{
    CLocaleScope scope;
    char small[128];
    int needed = std::snprintf(small, sizeof small, format.c_str(), args...);
    if (needed < 0)
        return {};
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(static_cast<size_t>(needed));
    return out;
}

void ToUpperASCII(char* begin, char* end)
{
    for (char* p = begin; p != end; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
}

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

bool IsLeadingSpace(char16_t unit)
{
    if (unit == u' ' || (unit >= 0x09 && unit <= 0x0D))
        return true;
    return unit >= 0x80 && Unicode::IsWhiteSpace(unit);
}

// One conversion of a run-time format: "%[flags][width][.precision][length]c".
struct Conversion {
    std::string flags;
    int32_t width = -1;
    int32_t precision = -1;
    char length[3] = { 0, 0, 0 };
    char specifier = 0;
};

// Parses a conversion starting after '%' at i; false when the text ends or
// uses a form we do not write (such as '*' widths).
bool ParseConversion(std::u16string_view format, size_t& i, Conversion& conversion)
{
    const auto readNumber = [&](int32_t cap) {
        int64_t value = 0;
        while (i < format.size() && IsDigit(format[i])) {
            value = std::min<int64_t>(value * 10 + (format[i] - u'0'), cap);
            ++i;
        }
        return static_cast<int32_t>(value);
    };
    while (i < format.size()) {
        char16_t c = format[i];
        if (c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0') {
            if (conversion.flags.find(static_cast<char>(c)) == std::string::npos)
                conversion.flags.push_back(static_cast<char>(c));
            ++i;
        } else if (c == u'\'') {
            // Digit grouping: the C locale has none.
            ++i;
        } else {
            break;
        }
    }
    if (i < format.size() && IsDigit(format[i]))
        conversion.width = readNumber(NumberText::kMaxFieldWidth);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        conversion.precision = readNumber(NumberText::kMaxFormatPlaces);
    }
    size_t lengthCount = 0;
    while (i < format.size() && lengthCount < 2) {
        char16_t c = format[i];
        if (c == u'h' || c == u'l' || c == u'L' || c == u'q' || c == u'j' || c == u'z' || c == u't') {
            conversion.length[lengthCount++] = static_cast<char>(c);
            ++i;
        } else {
            break;
        }
    }
    if (i >= format.size())
        return false;
    char16_t specifier = format[i];
    if (specifier > 0x7F)
        return false;
    conversion.specifier = static_cast<char>(specifier);
    ++i;
    return true;
}

std::string CFormatOf(const Conversion& conversion, char specifier)
{
    std::string text = "%" + conversion.flags;
    if (conversion.width >= 0)
        text += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        text += "." + std::to_string(conversion.precision);
    text.push_back(specifier);
    return text;
}

std::string FormatIntegerConversion(const Conversion& conversion, int32_t value)
{
    const char s = conversion.specifier;
    const bool hh = conversion.length[0] == 'h' && conversion.length[1] == 'h';
    const bool h = conversion.length[0] == 'h' && !hh;
    if (s == 'd' || s == 'i') {
        int narrowed = hh ? static_cast<signed char>(value) : (h ? static_cast<short>(value) : value);
        // '#' has no meaning for signed conversions.
        Conversion plain = conversion;
        std::erase(plain.flags, '#');
        return CFormat(CFormatOf(plain, 'd'), narrowed);
    }
    unsigned int unsignedValue = static_cast<uint32_t>(value);
    if (hh)
        unsignedValue = static_cast<unsigned char>(value);
    else if (h)
        unsignedValue = static_cast<unsigned short>(value);
    return CFormat(CFormatOf(conversion, s), unsignedValue);
}

std::string FormatDoubleConversion(const Conversion& conversion, double value)
{
    const char s = conversion.specifier;
    // The plain forms "%.Nf", "%.NG"... go through to_chars, as the engine's
    // own fixed formats do.
    if (conversion.flags.empty() && conversion.width < 0 && s != 'a' && s != 'A') {
        int32_t precision = conversion.precision < 0 ? 6 : conversion.precision;
        if (s == 'f' || s == 'F') {
            std::string out = NumberText::FormatFixed(value, precision);
            if (s == 'F')
                ToUpperASCII(out.data(), out.data() + out.size());
            return out;
        }
        std::string out(static_cast<size_t>(precision) + 32, '\0');
        std::chars_format kind = (s == 'e' || s == 'E') ? std::chars_format::scientific : std::chars_format::general;
        auto result = std::to_chars(out.data(), out.data() + out.size(), value, kind, precision);
        out.resize(static_cast<size_t>(result.ptr - out.data()));
        if (s == 'E' || s == 'G')
            ToUpperASCII(out.data(), out.data() + out.size());
        return out;
    }
    return CFormat(CFormatOf(conversion, s), value);
}

} // namespace

double NumberText::PowerOfTen(int32_t n)
{
    return std::pow(10.0, n);
}

std::string NumberText::FormatFixed(double value, int32_t places)
{
    places = std::clamp(places, 0, kMaxFormatPlaces);
    // Sign, up to 309 whole digits, the point and the places.
    std::string out(static_cast<size_t>(places) + 320, '\0');
    auto result = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, places);
    out.resize(static_cast<size_t>(result.ptr - out.data()));
    return out;
}

size_t NumberText::FormatGeneral(char* buffer, double value, int32_t precision, bool upper)
{
    precision = std::clamp(precision, 1, 40);
    auto result = std::to_chars(buffer, buffer + kGeneralBufferSize, value, std::chars_format::general, precision);
    if (upper)
        ToUpperASCII(buffer, result.ptr);
    return static_cast<size_t>(result.ptr - buffer);
}

size_t NumberText::FormatInteger(char* buffer, int32_t value, int32_t minDigits)
{
    int64_t wide = value;
    size_t length = 0;
    if (wide < 0) {
        buffer[length++] = '-';
        wide = -wide;
    }
    char digits[12];
    auto result = std::to_chars(digits, digits + sizeof digits, wide);
    size_t count = static_cast<size_t>(result.ptr - digits);
    // As printf's "%0Nd": the width N counts the sign too.
    size_t width = static_cast<size_t>(std::clamp(minDigits, 0, 12));
    while (length + count < width)
        buffer[length++] = '0';
    std::memcpy(buffer + length, digits, count);
    return length + count;
}

std::u16string NumberText::FormatPrintf(std::u16string_view format, PrintfArgument argument, bool localise)
{
    std::u16string out;
    out.reserve(format.size() + 16);
    bool used = false;
    for (size_t i = 0; i < format.size();) {
        char16_t c = format[i];
        if (c != u'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        size_t start = i++;
        Conversion conversion;
        if (!ParseConversion(format, i, conversion)) {
            out.append(format.substr(start, i - start));
            continue;
        }
        const char s = conversion.specifier;
        const bool integerKind = s == 'd' || s == 'i' || s == 'u' || s == 'x' || s == 'X' || s == 'o';
        const bool doubleKind
            = s == 'f' || s == 'F' || s == 'e' || s == 'E' || s == 'g' || s == 'G' || s == 'a' || s == 'A';
        // One argument: the first conversion of its kind takes it; anything
        // else is kept as text rather than read from nowhere.
        if (used || !(argument.isDouble ? doubleKind : integerKind)) {
            out.append(format.substr(start, i - start));
            continue;
        }
        used = true;
        std::string text = argument.isDouble ? FormatDoubleConversion(conversion, argument.real)
                                             : FormatIntegerConversion(conversion, argument.integer);
        size_t from = out.size();
        for (char t : text)
            out.push_back(static_cast<unsigned char>(t));
        if (localise)
            Localise(out, from);
    }
    return out;
}

double NumberText::ParseDouble(std::u16string_view text, char16_t alternativePoint)
{
    size_t i = 0;
    while (i < text.size() && IsLeadingSpace(text[i]))
        ++i;
    // The accepted prefix is copied as ASCII for from_chars; short numbers
    // stay on the stack.
    char small[96];
    std::string large;
    char* buffer = small;
    size_t capacity = sizeof small;
    size_t length = 0;
    const auto put = [&](char c) {
        if (length == capacity) {
            if (buffer == small)
                large.assign(small, length);
            large.resize(capacity * 2);
            buffer = large.data();
            capacity = large.size();
        }
        buffer[length++] = c;
    };
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The decimal exponent of the leading significant digit, to tell
    // overflow from underflow when from_chars reports a value out of range.
    int64_t leadingExponent = 0;
    bool seenSignificant = false;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (seenSignificant || text[i] != u'0') {
            if (seenSignificant)
                leadingExponent = std::min<int64_t>(leadingExponent + 1, 1'000'000'000);
            seenSignificant = true;
        }
        put(static_cast<char>(text[i++]));
        ++digits;
    }
    if (i < text.size() && (text[i] == u'.' || text[i] == alternativePoint)) {
        size_t point = i++;
        size_t fractionDigits = 0;
        bool pointPut = false;
        while (i < text.size() && IsDigit(text[i])) {
            if (!pointPut) {
                if (digits == 0)
                    put('0');
                put('.');
                pointPut = true;
            }
            if (!seenSignificant) {
                leadingExponent = std::max<int64_t>(leadingExponent - 1, -1'000'000'000);
                if (text[i] != u'0')
                    seenSignificant = true;
            }
            put(static_cast<char>(text[i++]));
            ++fractionDigits;
        }
        digits += fractionDigits;
        if (fractionDigits == 0)
            i = point + 1;
    }
    if (digits == 0)
        return 0;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t e = i + 1;
        bool exponentNegative = false;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) {
            exponentNegative = text[e] == u'-';
            ++e;
        }
        if (e < text.size() && IsDigit(text[e])) {
            put('e');
            if (exponentNegative)
                put('-');
            while (e < text.size() && IsDigit(text[e])) {
                exponent = std::min<int64_t>(exponent * 10 + (text[e] - u'0'), 1'000'000'000);
                put(static_cast<char>(text[e++]));
            }
            if (exponentNegative)
                exponent = -exponent;
        }
    }
    double value = 0;
    auto result = std::from_chars(buffer, buffer + length, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod's answer is ±HUGE_VAL
        // for overflow and ±0 for underflow.
        value = seenSignificant && leadingExponent + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

void NumberText::Localise(std::u16string& text, size_t from)
{
    const char16_t separator = MobileHelper::get_cDecimalSeparator();
    if (separator == u'.')
        return;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == u'.')
            text[i] = separator;
    }
}

} // namespace kelmo
