#include "Engine/Base/Helpers/MobileHelperLocale.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"

#include <string>
#include <string_view>

namespace kelmo {

namespace {

// The token that starts with "{" followed by letter (either case) in format,
// up to and including the next "}" (or to the end); empty when absent.
std::u16string_view FindToken(const String* format, char16_t letter)
{
    if (!format)
        return {};
    std::u16string_view text = format->View();
    const char16_t upper = letter - u'a' + u'A';
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'{' && (text[i + 1] == letter || text[i + 1] == upper)) {
            size_t close = text.find(u'}', i + 2);
            return text.substr(i, close == std::u16string_view::npos ? std::u16string_view::npos : close - i + 1);
        }
    }
    return {};
}

// "." when the default short date is written with dots, "-" otherwise.
char16_t DayMonthSeparator()
{
    const String* shortDate = MobileHelperLocale::GetDefaultShortDateFormat();
    return shortDate && shortDate->View().find(u'.') != std::u16string_view::npos ? u'.' : u'-';
}

} // namespace

void MobileHelperLocale::SetLocaleSettings(char16_t dateSeparator1, char16_t dateSeparator2, char16_t decimalSeparator,
    char16_t thousandSeparator, char16_t listSeparator)
{
    s_cDateSeparator1 = dateSeparator1;
    s_cDateSeparator2 = dateSeparator2;
    s_cDecimalSeparator = decimalSeparator;
    s_cThousandSeparator = thousandSeparator;
    s_cListSeparator = listSeparator;
    MobileHelper::ResetCalendars();
    MobileHelper::ResetDateFormatters();
}

void MobileHelperLocale::GetDefaultLocalSettings(char16_t* dateSeparator1, char16_t* dateSeparator2,
    char16_t* decimalSeparator, char16_t* thousandSeparator, char16_t* listSeparator)
{
    // The date separator is whatever first follows the digits when the
    // locale writes 10 October 2004 in its short style.
    char16_t date1 = u'/';
    RefPtr<DateFormatter> formatter = DateFormatter::Create(true);
    RefPtr<Date> sample = MobileHelper::CreateDate(2004, 10, 10);
    if (formatter && sample) {
        Ref<String> text = formatter->StringFromDate(*sample);
        for (char16_t c : text->View()) {
            if (c < u'0' || c > u'9') {
                date1 = c;
                break;
            }
        }
    }
    const char16_t date2 = date1 == u'-' ? u'/' : u'-';

    // A locale without a decimal or grouping separator gets the usual pair.
    const std::u16string decimalText = Locale::DecimalSeparator();
    const std::u16string groupingText = Locale::GroupingSeparator();
    const char16_t decimal = decimalText.empty() ? u'.' : decimalText[0];
    const char16_t grouping = !groupingText.empty() ? groupingText[0] : (decimal == u',' ? u'.' : u',');
    const char16_t list = decimal == u',' ? u';' : u',';

    if (dateSeparator1)
        *dateSeparator1 = date1;
    if (dateSeparator2)
        *dateSeparator2 = date2;
    if (decimalSeparator)
        *decimalSeparator = decimal;
    if (thousandSeparator)
        *thousandSeparator = grouping;
    if (listSeparator)
        *listSeparator = list;
}

void MobileHelperLocale::SetDefaultDateTimeFormats(
    String* shortDate, String* longDate, String* shortTime, String* longTime)
{
    // Take the new references first: an argument may be owned only by a
    // field this call drops (a derived format passed back in).
    RefPtr<String> newShortDate = shortDate;
    RefPtr<String> newLongDate = longDate;
    RefPtr<String> newShortTime = shortTime;
    RefPtr<String> newLongTime = longTime;
    if (shortDate != s_psDefaultShortDateFormat.get()) {
        s_psDefaultShortDateFormat = std::move(newShortDate);
        s_psDefaultDayMonthDateFormat = nullptr;
        s_psDefaultDayMonthYearDateFormat = nullptr;
    }
    if (longDate != s_psDefaultLongDateFormat.get())
        s_psDefaultLongDateFormat = std::move(newLongDate);
    if (shortTime != s_psDefaultShortTimeFormat.get())
        s_psDefaultShortTimeFormat = std::move(newShortTime);
    if (longTime != s_psDefaultLongTimeFormat.get()) {
        s_psDefaultLongTimeFormat = std::move(newLongTime);
        s_psDefaultHourMinuteTimeFormat = nullptr;
        s_psDefaultHourMinuteSecondTimeFormat = nullptr;
    }
    // The cached date order stays until set_eDefaultDateOrderType changes it.
}

String* MobileHelperLocale::GetDefaultDayMonthDateFormat()
{
    if (!s_psDefaultDayMonthDateFormat) {
        std::u16string_view day = FindToken(s_psDefaultShortDateFormat.get(), u'd');
        std::u16string format(day.empty() ? std::u16string_view(u"{d}") : day);
        format.push_back(DayMonthSeparator());
        format.append(u"{mmm}");
        s_psDefaultDayMonthDateFormat = String::Create(std::move(format));
    }
    return s_psDefaultDayMonthDateFormat.get();
}

String* MobileHelperLocale::GetDefaultDayMonthYearDateFormat()
{
    if (!s_psDefaultDayMonthYearDateFormat) {
        std::u16string format(GetDefaultDayMonthDateFormat()->View());
        format.push_back(DayMonthSeparator());
        format.append(u"{yy}");
        s_psDefaultDayMonthYearDateFormat = String::Create(std::move(format));
    }
    return s_psDefaultDayMonthYearDateFormat.get();
}

String* MobileHelperLocale::GetDefaultHourMinuteTimeFormat()
{
    if (!s_psDefaultHourMinuteTimeFormat) {
        // "{h" in either case, so "{HH}" and "{HHHH}" carry over as they are.
        std::u16string_view hour = FindToken(s_psDefaultLongTimeFormat.get(), u'h');
        std::u16string format(hour.empty() ? std::u16string_view(u"{h}") : hour);
        format.append(u":{MM}");
        s_psDefaultHourMinuteTimeFormat = String::Create(std::move(format));
    }
    return s_psDefaultHourMinuteTimeFormat.get();
}

String* MobileHelperLocale::GetDefaultHourMinuteSecondTimeFormat()
{
    if (!s_psDefaultHourMinuteSecondTimeFormat) {
        std::u16string format(GetDefaultHourMinuteTimeFormat()->View());
        format.append(u":{ss}");
        s_psDefaultHourMinuteSecondTimeFormat = String::Create(std::move(format));
    }
    return s_psDefaultHourMinuteSecondTimeFormat.get();
}

void MobileHelperLocale::CleanupDefaultDateTimeFormats()
{
    s_psDefaultShortDateFormat = nullptr;
    s_psDefaultLongDateFormat = nullptr;
    s_psDefaultShortTimeFormat = nullptr;
    s_psDefaultLongTimeFormat = nullptr;
    CleanupDefaultYMdHmsDateTimeFormats();
}

void MobileHelperLocale::CleanupDefaultYMdHmsDateTimeFormats()
{
    s_psDefaultDayMonthDateFormat = nullptr;
    s_psDefaultDayMonthYearDateFormat = nullptr;
    s_psDefaultHourMinuteTimeFormat = nullptr;
    s_psDefaultHourMinuteSecondTimeFormat = nullptr;
}

} // namespace kelmo
