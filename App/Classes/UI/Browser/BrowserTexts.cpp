/*
 * Builds the texts of a file row from plain numbers. Times go through a cached formatter for the
 * locale after being shifted to local time, and progress is cut to a whole percentage put after a
 * localized word. Input that cannot be formatted gives an empty time or 0%, not an error.
 */
#include "BrowserTexts.h"

#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Locale.h"

#include <unicode/udat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace kelmo {

namespace {

struct FormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};

// One formatter per locale, made on first use: a row is drawn for every
// cell the table asks for.
UDateFormat* FormatterFor(const std::string& locale)
{
    static std::map<std::string, std::unique_ptr<UDateFormat, FormatCloser>> s_formats;
    auto it = s_formats.find(locale);
    if (it != s_formats.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    static const UChar kUTC[] = u"UTC";
    // UTC inside: the device's zone is applied by shifting the instant with
    // the C library's offset, so the text shows the day the groups count.
    UDateFormat* format = udat_open(UDAT_SHORT, UDAT_SHORT, locale.c_str(), kUTC, 3, nullptr, -1, &status);
    if (U_FAILURE(status))
        format = nullptr;
    // A failed open is stored as null, so it is not tried again; the map owns the formatter and
    // callers must not close it.
    return s_formats.emplace(locale, std::unique_ptr<UDateFormat, FormatCloser>(format)).first->second.get();
}

} // namespace

Ref<String> ShortDateTimeText(double secondsSince1970, const std::string& localeName)
{
    if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > Calendar::kMaxSeconds)
        return String::Create();
    UDateFormat* format = FormatterFor(localeName.empty() ? Locale::CurrentName() : localeName);
    if (!format)
        return String::Create();
    // With an offset of 3600 seconds, instant 0 becomes 3600, which the UTC formatter shows as
    // 1:00 on 1 January 1970. ICU takes milliseconds, hence the factor below.
    const double shifted = secondsSince1970 + double(Calendar::LocalOffsetSeconds(secondsSince1970));
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = udat_format(format, shifted * 1000.0, buffer, 128, nullptr, &status);
    // A text of exactly 128 units fits without a terminator, so the string is built from the
    // length.
    if (U_FAILURE(status) || length < 0 || length > 128)
        return String::Create();
    return String::Create(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), size_t(length)));
}

Ref<String> CopyingSubtitle(double progress)
{
    // Cut, not rounded: 0.379 gives 37 and 1.2 is held at 100. NaN and infinity become 0 before
    // the cast to int, which could not hold them.
    double percent = std::isfinite(progress) ? std::trunc(progress * 100.0) : 0;
    percent = std::clamp(percent, 0.0, 100.0);
    std::u16string text(Bundle::LocalizedString(u"COPYING_DDD", u"Quv_Localizable")->View());
    const std::string number = std::to_string(int(percent));
    text += u" (";
    text.append(number.begin(), number.end());
    text += u"%)";
    return String::Create(std::move(text));
}

Ref<String> sizeInBytesFromULongLong(uint64_t bytes)
{
    return SizeInBytesFromDecimal(bytes);
}

} // namespace kelmo
