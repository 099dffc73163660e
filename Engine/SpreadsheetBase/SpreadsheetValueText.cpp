/*
 * Turns plain numbers and dates into the text a cell or a file shows, and reads XML date-times
 * back into serial numbers. A number leaves as "#NUM!", in exponent form, or through a formatter
 * that rounds decimal digits rather than the binary value, so the result does not depend on
 * further floating-point steps. Dates pass through MobileHelper's Date objects in both directions,
 * and the serial form is the date form applied to a converted serial. The reader moves one cursor
 * through small matching helpers and gives up at the first character that does not fit. Nothing is
 * kept between calls.
 */
#include "Engine/SpreadsheetBase/SpreadsheetValueText.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

// Only the last two digits are written, so 7 gives "07" while 123 would give "23"; callers pass
// date fields of at most two digits.
void AppendTwoDigits(std::u16string& out, int32_t value)
{
    out.push_back(static_cast<char16_t>(u'0' + (value / 10) % 10));
    out.push_back(static_cast<char16_t>(u'0' + value % 10));
}

// Digits at text[*at] (exactly count of them) as a number.
bool ReadDigits(std::u16string_view text, size_t* at, size_t count, int32_t* value)
{
    // The cursor never passes the end of the text, so this unsigned subtraction cannot wrap. When
    // a digit fails, neither the cursor nor the value has been changed.
    if (text.size() - *at < count)
        return false;
    int32_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = text[*at + i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *at += count;
    *value = v;
    return true;
}

bool Expect(std::u16string_view text, size_t* at, char16_t c)
{
    if (*at >= text.size() || text[*at] != c)
        return false;
    ++*at;
    return true;
}

// The plain General text of a value of magnitude from 1e-9 below 1e11: the
// value rounded to 15 significant figures (correctly, from its exact binary
// value), then to at most 9 decimals half away from zero, without trailing
// zeros.
void PlainGeneralText(double value, char16_t separator, std::u16string& out)
{
    // d.dddddddddddddde±XX: the 15 figures and the exponent.
    char buffer[40];
    // Fourteen decimals after the leading digit make 15 significant figures. The sign is left out
    // here and written at the end, so the rounding below works on magnitudes.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string digits;
    const char* p = buffer;
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits.push_back(*p);
    }
    int exponent = 0;
    // from_chars does not accept a plus sign, so the one in "e+05" is stepped over; a minus sign
    // is read as part of the number.
    std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
    // Digits before the decimal point: exponent + 1 (at least 1 as the
    // magnitude is at least 1e-9, exponent at least -9).
    int kept = exponent + 1 + 9;
    // Digits kept are those before the point plus nine decimals. One third has digits
    // 333333333333333 and exponent -1, so nine are kept and the text becomes 0.333333333.
    if (kept < static_cast<int>(digits.size())) {
        const bool up = kept >= 0 && digits[static_cast<size_t>(kept)] >= '5';
        digits.resize(static_cast<size_t>(std::max(kept, 0)));
        if (up) {
            int i = static_cast<int>(digits.size()) - 1;
            for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i)
                digits[static_cast<size_t>(i)] = '0';
            // A carry that runs through all the digits needs a new leading one. For 0.9999999996
            // the nine kept nines turn to zeros, "1" goes in front and the exponent rises from -1
            // to 0, giving "1".
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    out.clear();
    if (value < 0)
        out.push_back(u'-');
    const int integerDigits = exponent + 1;
    std::u16string fraction;
    // Below one, the zeros after the point come from the exponent: 0.00123 has exponent -3, so two
    // zeros precede the digits 123.
    if (integerDigits <= 0) {
        out.push_back(u'0');
        fraction.assign(static_cast<size_t>(-integerDigits), u'0');
        fraction.append(digits.begin(), digits.end());
    } else {
        for (int i = 0; i < integerDigits; ++i)
            out.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : u'0');
        if (integerDigits < static_cast<int>(digits.size()))
            fraction.assign(digits.begin() + integerDigits, digits.end());
    }
    while (!fraction.empty() && fraction.back() == u'0')
        fraction.pop_back();
    if (!fraction.empty()) {
        out.push_back(separator);
        out.append(fraction);
    }
    // A value rounded to 0 at 9 decimals has no sign.
    if (out == u"-0")
        out = u"0";
}

} // namespace

Ref<MutableString> SpreadsheetValueText::GetGeneralNumberString(double value, bool localised)
{
    Ref<MutableString> text = MutableString::Create();
    if (!std::isfinite(value)) {
        text->Storage() = u"#NUM!";
        return text;
    }
    if (value == 0)
        value = 0; // -0 shows as 0
    const double magnitude = std::fabs(value);
    // Zero is kept out of the exponent branch, as its magnitude is also below 1e-9.
    if (value != 0 && (magnitude >= 1e11 || magnitude < 1e-9)) {
        MobileHelper::FormatDoubleAsEngineeringStringEx(text, value, -5);
        if (localised) {
            const char16_t separator = MobileHelper::get_cDecimalSeparator();
            for (char16_t& c : text->Storage()) {
                if (c == u'.')
                    c = separator;
            }
        }
        return text;
    }
    PlainGeneralText(value, localised ? MobileHelper::get_cDecimalSeparator() : u'.', text->Storage());
    return text;
}

Ref<MutableString> SpreadsheetValueText::GetXMLDateTime(const Date* date)
{
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    MobileHelper::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    if (year == 1899 && month == 12 && day == 31)
        year = 1900, month = 1, day = 1;
    std::u16string out;
    const std::string yearText = std::to_string(year);
    out.append(yearText.begin(), yearText.end());
    out.push_back(u'-');
    AppendTwoDigits(out, month);
    out.push_back(u'-');
    AppendTwoDigits(out, day);
    out.push_back(u'T');
    AppendTwoDigits(out, hour);
    out.push_back(u':');
    AppendTwoDigits(out, minute);
    out.push_back(u':');
    AppendTwoDigits(out, second);
    out.append(u".000");
    return MutableString::Create(out);
}

RefPtr<MutableString> SpreadsheetValueText::GetSerialDateTime(double serial, bool date1904)
{
    RefPtr<Date> date = MobileHelper::NumberAsDate(serial, date1904);
    if (!date)
        return nullptr;
    return GetXMLDateTime(date.get());
}

bool SpreadsheetValueText::SerialFromXMLDateTime(const String* text, bool date1904, double* serial)
{
    if (!text)
        return false;
    std::u16string_view view = text->View();
    size_t at = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Each test moves the cursor only on success, and the chain stops at the first mismatch, so
    // the order of the tests is the format itself.
    if (!ReadDigits(view, &at, 4, &year) || !Expect(view, &at, u'-') || !ReadDigits(view, &at, 2, &month)
        || !Expect(view, &at, u'-') || !ReadDigits(view, &at, 2, &day) || !Expect(view, &at, u'T')
        || !ReadDigits(view, &at, 2, &hour) || !Expect(view, &at, u':') || !ReadDigits(view, &at, 2, &minute)
        || !Expect(view, &at, u':') || !ReadDigits(view, &at, 2, &second))
        return false;
    if (at < view.size()) {
        // A point must be followed by at least one digit. A zone suffix such as "Z" fails here,
        // since only a fraction may follow the seconds.
        if (!Expect(view, &at, u'.') || at == view.size())
            return false;
        for (; at < view.size(); ++at) {
            if (view[at] < u'0' || view[at] > u'9')
                return false;
        }
    }
    // The month is checked before the day, so GetLastDayOfMonth is asked only about months 1 to
    // 12. A leap second, 60, is refused.
    if (month < 1 || month > 12 || day < 1 || day > MobileHelper::GetLastDayOfMonth(month, year) || hour > 23
        || minute > 59 || second > 59)
        return false;
    RefPtr<Date> date = MobileHelper::CreateDate(year, month, day, hour, minute, second);
    if (!date)
        return false;
    // Before the first day of the system there is no serial (the 1900
    // system's day 0, 31 December 1899, holds times alone).
    if (year < (date1904 ? 1904 : 1900))
        return false;
    *serial = MobileHelper::DateAsNumber(date.get(), date1904);
    return true;
}

} // namespace kelmo
