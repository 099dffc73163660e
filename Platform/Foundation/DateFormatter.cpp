/*
 * Formats instants as localised text with an ICU formatter that is fixed to UTC, and looks up the
 * pattern a locale uses for a pair of styles. Create does the fallible ICU setup and hands the
 * open formatter to the object, which closes it on destruction. For local time, the instant is
 * shifted before ICU sees it.
 */
#include "DateFormatter.h"

#include "Calendar.h"
#include "Locale.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <cmath>
#include <vector>

namespace kelmo {

namespace {

UDateFormatStyle IcuStyle(DateFormatterStyle style)
{
    switch (style) {
    case DateFormatterStyle::None:
        return UDAT_NONE;
    case DateFormatterStyle::Short:
        return UDAT_SHORT;
    case DateFormatterStyle::Medium:
        return UDAT_MEDIUM;
    case DateFormatterStyle::Long:
        return UDAT_LONG;
    case DateFormatterStyle::Full:
        return UDAT_FULL;
    }
    // Reached only by a value outside the enumerators, which is treated as no style.
    return UDAT_NONE;
}

} // namespace

RefPtr<DateFormatter> DateFormatter::Create(bool utc, const std::string& localeName, DateFormatterStyle timeStyle)
{
    std::string locale = localeName.empty() ? Locale::CurrentName() : localeName;
    UErrorCode status = U_ZERO_ERROR;
    static const UChar kUTC[] = u"UTC";
    // Always UTC inside: the device's zone is applied by shifting the
    // instant with the C library's offset, so the day shown is the day
    // Calendar reads in that zone.
    UDateFormat* format = udat_open(IcuStyle(timeStyle), UDAT_SHORT, locale.c_str(), kUTC, 3, nullptr, -1, &status);
    if (U_FAILURE(status) || !format)
        return nullptr;
    // Gregorian rules before 1582 too, as Calendar counts.
    if (const UCalendar* calendar = udat_getCalendar(format)) {
        // A separate status keeps this step optional: if the calendar cannot be cloned or changed,
        // the formatter is still returned with the calendar ICU gave it.
        UErrorCode calendarStatus = U_ZERO_ERROR;
        // The formatter exposes its calendar only as const, so a clone is changed and set back.
        // udat_setCalendar copies it, which is why the clone is closed on either outcome.
        UCalendar* copy = ucal_clone(calendar, &calendarStatus);
        if (U_SUCCESS(calendarStatus) && copy) {
            ucal_setGregorianChange(copy, U_DATE_MIN, &calendarStatus);
            if (U_SUCCESS(calendarStatus))
                udat_setCalendar(format, copy);
            ucal_close(copy);
        }
    }
    return adoptRef(new DateFormatter(format, utc, std::move(locale)));
}

std::u16string DateFormatter::PatternForStyles(
    DateFormatterStyle dateStyle, DateFormatterStyle timeStyle, const std::string& localeName)
{
    // With both styles None there is nothing to show, so the pattern is empty and ICU is not
    // asked.
    if (dateStyle == DateFormatterStyle::None && timeStyle == DateFormatterStyle::None)
        return {};
    const std::string locale = localeName.empty() ? Locale::CurrentName() : localeName;
    UErrorCode status = U_ZERO_ERROR;
    static const UChar kUTC[] = u"UTC";
    UDateFormat* format
        = udat_open(IcuStyle(timeStyle), IcuStyle(dateStyle), locale.c_str(), kUTC, 3, nullptr, -1, &status);
    if (U_FAILURE(status) || !format)
        return {};
    std::u16string pattern(64, u'\0');
    status = U_ZERO_ERROR;
    int32_t length = udat_toPattern(format, false, pattern.data(), int32_t(pattern.size()), &status);
    // On overflow ICU returns the length it needs, so a second call with exactly that much room
    // suffices. The status must be reset first, since ICU functions do nothing when handed a
    // failure.
    if (status == U_BUFFER_OVERFLOW_ERROR && length > 0 && length < (1 << 16)) {
        pattern.assign(size_t(length), u'\0');
        status = U_ZERO_ERROR;
        length = udat_toPattern(format, false, pattern.data(), length, &status);
    }
    // Closed before the result is checked, so both returns below release it.
    udat_close(format);
    if (U_FAILURE(status) || length < 0)
        return {};
    pattern.resize(size_t(length));
    return pattern;
}

DateFormatter::DateFormatter(void* format, bool utc, std::string localeName)
    : m_format(format),
      m_utc(utc),
      m_localeName(std::move(localeName))
{
}

DateFormatter::~DateFormatter()
{
    udat_close(static_cast<UDateFormat*>(m_format));
}

Ref<String> DateFormatter::StringFromDate(const Date& date) const
{
    double seconds = date.SecondsSince1970();
    if (!std::isfinite(seconds))
        return String::Create();
    // In a zone two hours ahead, 23:30 UTC is moved on by 7200 seconds and the UTC formatter
    // prints 01:30 of the next day.
    if (!m_utc)
        seconds += static_cast<double>(Calendar::LocalOffsetSeconds(seconds));
    // ICU dates count milliseconds since 1970, not seconds.
    const double millis = seconds * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    UChar buffer[64];
    int32_t length = udat_format(static_cast<UDateFormat*>(m_format), millis, buffer, 64, nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
        std::vector<UChar> large(static_cast<size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = udat_format(static_cast<UDateFormat*>(m_format), millis, large.data(), length + 1, nullptr, &status);
        if (U_FAILURE(status) || length < 0)
            return String::Create();
        return String::Create(std::u16string_view(large.data(), static_cast<size_t>(length)));
    }
    if (U_FAILURE(status) || length < 0)
        return String::Create();
    // The length is passed because a result of exactly 64 units fills the buffer and has no
    // terminator.
    return String::Create(std::u16string_view(buffer, static_cast<size_t>(length)));
}

} // namespace kelmo
