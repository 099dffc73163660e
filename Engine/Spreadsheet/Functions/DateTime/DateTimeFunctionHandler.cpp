/*
 * Builds date and time serials from parts, from text or from the clock, and takes them apart
 * again. DoSetupCache sends the function number to one of five Setup methods, each of which caches
 * one number or one error. DATE and TIME pass their checked parts to static normalising methods
 * that know nothing of cells. Whole days depend on the worksheet's date system, which is looked up
 * for each calculation; a time alone is a fraction of a day and needs none.
 */
#include "Engine/Spreadsheet/Functions/DateTime/DateTimeFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>
#include <ctime>

namespace kelmo {

namespace {

String* DateTimeDescription(int32_t function)
{
    switch (function) {
    case 200:
        return KSTR("The DATE() function converts a year, month and day to a serial number, formatted as a date.");
    case 201:
        return KSTR("The TIME() function converts hours, minutes and seconds to a serial number, formatted as a "
                    "time.");
    case 202:
        return KSTR("The NOW() function returns the current date and time formatted as a date and time.");
    case 203:
        return KSTR("The TODAY() function returns the current date formatted as a date.");
    case 204:
        return KSTR("The YEAR() function returns the year of the date argument.");
    case 205:
        return KSTR("The MONTH() function returns the month of the date argument.");
    case 206:
        return KSTR("The DAY() function returns the day of the date argument.");
    case 207:
        return KSTR("The HOUR() function returns the hour of the date argument.");
    case 208:
        return KSTR("The MINUTE() function returns the minute of the date argument.");
    case 209:
        return KSTR("The SECOND() function returns the second of the date argument.");
    case 224:
        return KSTR("The DATEVALUE() function converts a date string to a date serial number.");
    case 225:
        return KSTR("The TIMEVALUE() function converts a time string to a time serial number.");
    default:
        return nullptr;
    }
}

// Kind 4 goes to the two functions that give whole days, 5 to the two that carry a time of day,
// and 0 to the rest, DATEVALUE and TIMEVALUE included.
int32_t DateTimeFormatKind(int32_t function)
{
    switch (function) {
    case 200:
    case 203:
        return 4;
    case 201:
    case 202:
        return 5;
    default:
        return 0;
    }
}

} // namespace

DateTimeFunctionHandler::DateTimeFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, DateTimeFormatKind(function), DateTimeDescription(function))
{
    m_bPassRangesAsIs = function == 201 || (function >= 204 && function <= 209);
}

RefPtr<CellNumberFormat> DateTimeFunctionHandler::GetPreferredNumberFormat(
    const FunctionArguments& arguments, CellContext* context) const
{
    // TIME alone replaces the format that its kind would give.
    if (m_eFunction != 201)
        return CatalogueFunctionHandler::GetPreferredNumberFormat(arguments, context);
    return CellNumberFormat::CreateCustomFormat(KSTR("h:mm AM/PM"));
}

void DateTimeFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    switch (m_eFunction) {
    case 200:
        return SetupDate(context, arguments, stack);
    case 201:
        return SetupTime(context, arguments, stack);
    case 202:
    case 203:
        return SetupNow(context);
    case 224:
    case 225:
        return SetupParse(context, arguments, stack);
    // The default serves YEAR to SECOND, 204 to 209, which SetupPart tells apart at its end.
    default:
        return SetupPart(context, arguments, stack);
    }
}

bool DateTimeFunctionHandler::NormalisedDateValue(int32_t year, int32_t month, int32_t day, bool is1904, double* serial)
{
    int64_t fullYear = year;
    // Years below 1900 count from 1900 in both date systems: 24 is 1924, and 1899 is 3799.
    if (fullYear < 1900)
        fullYear += 1900;
    double value = 0;
    // The month and day go on as given, without a range check here. A date before the system's
    // serial 0 is refused, and *serial is then left as it was.
    if (!MobileHelper::SerialFromCivil(fullYear, month, day, 0, is1904, &value) || value < 0)
        return false;
    *serial = value;
    return true;
}

double DateTimeFunctionHandler::NormalisedTimeValue(int32_t hour, int32_t minute, int32_t second)
{
    int64_t h = hour, m = minute, s = second;
    // Seconds carry before minutes, and minutes before hours, so that each carry is seen by the
    // next step: 1 hour and 90 minutes become 2:30, or 9000 / 86400.
    if (s >= 60)
        m += s / 60, s %= 60;
    if (m >= 60)
        h += m / 60, m %= 60;
    if (h >= 24)
        h %= 24;
    // A borrow takes one unit more than it needs and hands back 60.
    if (s < 0)
        m += s / 60 - 1, s = s % 60 + 60;
    if (m < 0)
        h += m / 60 - 1, m = m % 60 + 60;
    // A valid result lies from 0 up to but not including 1, so -1 can stand for failure; SetupTime
    // tests for a negative.
    if (h < 0 || m < 0 || s < 0)
        return -1;
    const int64_t seconds = (h * 3600 + m * 60 + s) % 86400;
    return double(seconds) / 86400;
}

void DateTimeFunctionHandler::SetupDate(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    int32_t parts[3] = { 0, 0, 0 };
    for (size_t i = 0; i < 3; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (DynamicCast<CellRange>(argument))
            return CacheError(3);
        // Text, even numeric text, logicals and empty cells are refused.
        if (WorkbookHelper::GetCellContentType(argument, context, stack) != 2)
            return CacheError(3);
        // Saturating keeps a huge number from wrapping round into a believable year, month or day.
        parts[i] = WorkbookHelper::SaturatingInt32(
            WorkbookHelper::GetCellContentValueAsNumber(argument, context, stack, nullptr));
    }
    double serial = 0;
    if (!NormalisedDateValue(parts[0], parts[1], parts[2], WorkbookHelper::Use1904DateSystemOf(context), &serial))
        return CacheError(6);
    CacheNumber(serial);
}

void DateTimeFunctionHandler::SetupTime(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    int32_t parts[3] = { 0, 0, 0 };
    for (size_t i = 0; i < 3; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (DynamicCast<CellRange>(argument))
            return CacheError(3);
        double value = 0;
        // Looser than DATE, which takes nothing but real numbers: whatever ArgumentAsNumber can
        // read is accepted.
        if (!WorkbookHelper::ArgumentAsNumber(argument, context, stack, &value))
            return CacheError(3);
        parts[i] = WorkbookHelper::SaturatingInt32(value);
        // The limit holds for each part by itself and only upwards; negative parts go on to be
        // borrowed from the larger units. 32767 seconds still pass and give 9:06:07.
        if (parts[i] >= 32768)
            return CacheError(6);
    }
    const double fraction = NormalisedTimeValue(parts[0], parts[1], parts[2]);
    if (fraction < 0)
        return CacheError(6);
    CacheNumber(fraction);
}

void DateTimeFunctionHandler::SetupNow(CellContext* context)
{
    // The clock is read once, so the date and the time of day belong to the same moment even
    // around midnight.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local))
        return CacheError(6);
    // TODAY is the local date at midnight; NOW adds the local wall-clock
    // time, so NOW - TODAY is always the time of day.
    const double seconds = m_eFunction == 202 ? local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec : 0;
    double serial = 0;
    // The C library counts years from 1900 and months from 0, hence the two additions: March 2024
    // arrives as 124 and 2.
    if (!MobileHelper::SerialFromCivil(int64_t(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday, seconds,
            WorkbookHelper::Use1904DateSystemOf(context), &serial))
        return CacheError(6);
    CacheNumber(serial);
}

void DateTimeFunctionHandler::SetupParse(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // TIMEVALUE takes text only; DATEVALUE reads any value as its text.
    if (m_eFunction == 225 && WorkbookHelper::GetCellContentType(value.get(), context, stack) != 1)
        return CacheError(3);
    Ref<String> text = WorkbookHelper::ArgumentValueText(value.get(), context, stack);
    // An empty text is refused before any parser sees it.
    if (text->IsEmpty())
        return CacheError(3);
    RefPtr<Date> date;
    if (m_eFunction == 224) {
        date = WorkbookHelper::DateFromString(text.get(), false, nullptr);
        if (!date) {
            // A date followed by a time keeps the time as the fraction.
            int32_t kind = -1;
            // The kind starts at -1 so that it equals 4 only when the parser sets it. Any other
            // kind drops the parsed date, and the text goes on to the month-name reading below.
            date = WorkbookHelper::DateTimeFromString(text.get(), &kind, nullptr);
            if (kind != 4)
                date = nullptr;
        }
    } else {
        ObjectRef format;
        date = WorkbookHelper::TimeFromString(text.get(), false, &format);
    }
    if (!date) {
        double named = 0;
        // The last resort for DATEVALUE. This helper yields a serial already in the right date
        // system, so it is cached directly instead of passing through a Date.
        if (m_eFunction == 224
            && WorkbookHelper::SerialFromMonthNameDate(
                text.get(), WorkbookHelper::Use1904DateSystemOf(context), &named))
            return CacheNumber(named);
        return CacheError(3);
    }
    const double serial = MobileHelper::DateAsNumber(date.get(), WorkbookHelper::Use1904DateSystemOf(context));
    // A text whose date lies before serial 0 is error 3, as unreadable text is, whereas DATE
    // answers error 6 for such a date.
    if (!(serial >= 0))
        return CacheError(3);
    CacheNumber(serial);
}

void DateTimeFunctionHandler::SetupPart(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    // A serial is read as any one number: an empty cell is serial 0, a
    // logical 1 or 0, a text that reads as a number that number.
    double serial = 0;
    int32_t error = 0;
    // The helper chooses the error, so an argument that is an error or an unreadable text is
    // reported with the code it sets.
    if (!WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &serial, &error))
        return CacheError(error);
    const bool is1904 = WorkbookHelper::Use1904DateSystemOf(context);
    MobileHelper::SerialFields fields;
    // Fails for a serial that has no place in the calendar. Nothing below may use the fields
    // unless the split succeeded.
    if (!MobileHelper::SplitSerial(serial, is1904, &fields))
        return CacheError(6);
    // A serial below 1 is a time on the date system's day 0: 0 January 1900
    // (YEAR 1900, MONTH 1, DAY 0), or 1 January 1904; a time that rounds up
    // to midnight is on the day after.
    if (serial < 1) {
        const bool rounded = fields.year != 1899;
        fields.year = is1904 ? 1904 : 1900;
        fields.month = 1;
        fields.day = (is1904 ? 1 : 0) + (rounded ? 1 : 0);
    }
    // Hour, minute and second come straight from the split; the adjustment for serials below 1
    // changes only the date fields. Serial 0.5 gives hour 12.
    switch (m_eFunction) {
    case 204:
        return CacheNumber(double(fields.year));
    case 205:
        return CacheNumber(fields.month);
    case 206:
        return CacheNumber(fields.day);
    case 207:
        return CacheNumber(fields.hour);
    case 208:
        return CacheNumber(fields.minute);
    default:
        return CacheNumber(fields.second);
    }
}

} // namespace kelmo
