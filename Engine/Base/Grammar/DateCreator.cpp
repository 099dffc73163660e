#include "Engine/Base/Grammar/DateCreator.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"

#include <string>

namespace kelmo {

namespace {

// Date format codes reported for what was typed.
constexpr int32_t kNoFormat = 0;
constexpr int32_t kDefaultShortDate = 1000;
constexpr int32_t kDefaultDayMonth = 1003;
constexpr int32_t kMonthYear = 18; // "{mmm}-{yy}"

struct YearAndMonth {
    int32_t year;
    int32_t month;
};

// Year and month of the current moment (in UTC), read so that the two agree
// even when the month turns between the two reads.
YearAndMonth CurrentYearAndMonth()
{
    YearAndMonth today {};
    int32_t month = MobileHelper::GetCurrentMonth();
    do {
        today.month = month;
        today.year = MobileHelper::GetCurrentYear();
        month = MobileHelper::GetCurrentMonth();
    } while (month != today.month);
    return today;
}

// Day first (1) or month first (2) as the current locale writes its short
// dates, for entries read with no order known. A locale that writes the
// year first, or none found, gives month first: a field of one or two digits
// leading a date is never read as its year.
int32_t LocaleDayMonthOrder()
{
    // Kept for the locale it was read for: a pattern lookup per entry would
    // cost a long import dearly.
    thread_local std::string cachedFor;
    thread_local int32_t cached = 0;
    const std::string name = Locale::CurrentName();
    if (cached && name == cachedFor)
        return cached;
    const std::u16string pattern = DateFormatter::PatternForStyles(DateFormatterStyle::Short, DateFormatterStyle::None);
    int32_t order = 2;
    bool quoted = false;
    for (char16_t c : pattern) {
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && (c == u'd' || c == u'M')) {
            order = c == u'd' ? 1 : 2;
            break;
        }
    }
    cachedFor = name;
    cached = order;
    return order;
}

bool IsValidDay(int32_t year, int32_t month, int32_t day)
{
    return month >= 1 && month <= 12 && day <= MobileHelper::GetLastDayOfMonth(month, year);
}

struct Reading {
    bool valid = false;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

} // namespace

RefPtr<Object> DateCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    DateCreatorCookie* dateCookie = DynamicCast<DateCreatorCookie>(cookie);
    BNFResult* shape = result ? result->GetLastSubResult() : nullptr;
    if (!shape || !shape->m_pNode)
        return nullptr;
    const BNFBase& node = *shape->m_pNode;

    // An empty format, like none, asks for the default order.
    const String* format = dateCookie ? dateCookie->GetDateFormat() : nullptr;
    if (format && format->IsEmpty())
        format = nullptr;
    const int32_t order = MobileHelper::DateOrderTypeFromDateTimeFormatString(format);
    const bool dayBeforeMonth = order == 1 || order == 3;
    const bool monthBeforeDay = order == 2 || order == 4;

    const int32_t a = BNFBaseHelper::GetResultIntValue(text, shape->GetSubResult(0));
    const int32_t b = BNFBaseHelper::GetResultIntValue(text, shape->GetSubResult(2));
    const int32_t c = BNFBaseHelper::GetResultIntValue(text, shape->GetSubResult(4));

    Reading reading;
    // Tried when the reading is missing or impossible.
    Reading fallback { true, a, b, c };
    int32_t formatCode = kNoFormat;

    if (node.NameIs(u"DATE_DMY_1_CONST") || node.NameIs(u"DATE_DMY_2_CONST")) {
        formatCode = kDefaultShortDate;
        switch (order) {
        case 1:
            reading = { true, c, b, a };
            break;
        case 2:
            reading = { true, c, a, b };
            break;
        case 3:
            reading = { true, a, c, b };
            break;
        case 4:
            reading = { true, a, b, c };
            break;
        default:
            // No order known (no cell format, no default date): the locale's
            // order only, never the year first; an entry the locale cannot
            // read as a date (15/03/2024 where the month comes first) stays
            // its text rather than being guessed in the other order.
            if (order == 0) {
                const bool dayFirst = LocaleDayMonthOrder() == 1;
                reading = dayFirst ? Reading { true, c, b, a } : Reading { true, c, a, b };
                fallback = Reading {};
            }
            break;
        }
    } else if (node.NameIs(u"DATE_YDM_1_CONST") || node.NameIs(u"DATE_YDM_2_CONST")) {
        formatCode = kDefaultShortDate;
        if (dayBeforeMonth)
            reading = { true, a, c, b };
        else if (monthBeforeDay)
            reading = { true, a, b, c };
    } else if (node.NameIs(u"DATE_DM_1_CONST") || node.NameIs(u"DATE_DM_2_CONST")) {
        formatCode = kDefaultDayMonth;
        const int32_t year = MobileHelper::GetCurrentYear();
        if (dayBeforeMonth)
            reading = { true, year, b, a };
        else if (monthBeforeDay)
            reading = { true, year, a, b };
        // The third number is the current year, which is never a day.
        fallback.day = year;
    } else if (node.NameIs(u"DATE_Y_CONST") || node.NameIs(u"DATE_D_CONST")) {
        // Told apart by value: above 31 a year, otherwise a day of this month.
        if (a > 31) {
            reading = { true, a, 1, 1 };
        } else {
            const YearAndMonth today = CurrentYearAndMonth();
            reading = { true, today.year, today.month, a };
            formatCode = kMonthYear;
        }
    } else {
        return nullptr;
    }

    RefPtr<Date> date;
    if (reading.valid && IsValidDay(reading.year, reading.month, reading.day))
        date = MobileHelper::CreateDate(reading.year, reading.month, reading.day, 0, 0, 0, true);
    else if (IsValidDay(fallback.year, fallback.month, fallback.day))
        date = MobileHelper::CreateDate(fallback.year, fallback.month, fallback.day, 0, 0, 0, true);

    // The format is reported even when the numbers make no date.
    if (formatCode != kNoFormat && dateCookie)
        dateCookie->SetDateFormat(MobileHelper::GetDateFormatString(formatCode));
    return date;
}

} // namespace kelmo
