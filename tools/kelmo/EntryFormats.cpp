#include "EntryFormats.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace kelmo::tool {

namespace {

enum class DateOrder { kDayFirst, kMonthFirst, kYearFirst };

void SetEntryFormats(DateOrder order)
{
    if (MobileHelper::GetDefaultShortDateFormat())
        return;
    switch (order) {
    case DateOrder::kMonthFirst:
        MobileHelper::SetDefaultDateTimeFormats(
            KSTR("{m}/{d}/{yyyy}"), KSTR("{mmmm} {d}, {yyyy}"), KSTR("{HH}:{MM}"), KSTR("{HH}:{MM}:{ss}"));
        break;
    case DateOrder::kYearFirst:
        MobileHelper::SetDefaultDateTimeFormats(
            KSTR("{yyyy}-{mm}-{dd}"), KSTR("{yyyy} {mmmm} {d}"), KSTR("{HH}:{MM}"), KSTR("{HH}:{MM}:{ss}"));
        break;
    case DateOrder::kDayFirst:
        MobileHelper::SetDefaultDateTimeFormats(
            KSTR("{d}/{m}/{yyyy}"), KSTR("{d} {mmmm} {yyyy}"), KSTR("{HH}:{MM}"), KSTR("{HH}:{MM}:{ss}"));
        break;
    }
    // The order is cached apart from the formats: read it again from them.
    MobileHelper::set_eDefaultDateOrderType(0);
}

// The first of day, month and year in a strftime date format ("%m/%d/%y").
DateOrder OrderOfStrftimeFormat(std::string_view format)
{
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        switch (format[++i]) {
        case 'd':
        case 'e':
            return DateOrder::kDayFirst;
        case 'm':
        case 'b':
        case 'B':
            return DateOrder::kMonthFirst;
        case 'y':
        case 'Y':
            return DateOrder::kYearFirst;
        case 'F':
            return DateOrder::kYearFirst;
        case 'D':
            return DateOrder::kMonthFirst;
        default:
            break;
        }
    }
    return DateOrder::kDayFirst;
}

} // namespace

void UseDayFirstEntryFormats()
{
    SetEntryFormats(DateOrder::kDayFirst);
}

void UseLocaleEntryFormats()
{
    // Read through a locale object of its own, so the process's locale (and
    // with it every number written as text) stays "C".
    DateOrder order = DateOrder::kDayFirst;
    if (locale_t locale = newlocale(LC_TIME_MASK, "", locale_t(0))) {
        if (const char* format = nl_langinfo_l(D_FMT, locale))
            order = OrderOfStrftimeFormat(format);
        freelocale(locale);
    }
    SetEntryFormats(order);
}

} // namespace kelmo::tool
