/*
 * Works out the month, difference and week functions on dates by splitting serials into civil
 * fields and joining them again. DoSetupCache picks a Setup method by function number; that method
 * reads and checks the arguments, passes plain numbers to a static calculator and caches one
 * number or one error. The calculators touch no handler state: the date system comes in as a
 * parameter, and failure goes back as false, -1 or an error code for the Setup method to cache.
 * The order of the checks decides which error shows when several arguments are bad.
 */
#include "Engine/Spreadsheet/Functions/DateTime/DateCalcFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

String* DateCalcDescription(int32_t function)
{
    switch (function) {
    case 226:
        return KSTR("The DATEDIF() function calculates the time period or difference between two dates.");
    case 210:
        return KSTR("The WEEKNUM() function returns the week number of the year of a date.");
    case 211:
        return KSTR("The WEEKDAY() function returns a number from 1 to 7 identifying the day of the week of a date.");
    case 1018:
        return KSTR("The EDATE() returns the serial number of the date that is the indicated number of months before "
                    "or after the start date.");
    case 1020:
        return KSTR("The EOMONTH() function returns the serial number for the last day of the month that is a "
                    "specified number of months before or after start_date. Use EOMONTH to calculate maturity dates "
                    "or due dates that fall on the last day of the month.");
    default:
        return nullptr;
    }
}

// The number of a value that is a number or a text that reads as one.
bool DateCalcNumericValue(CellContentBase* value, CellContext* context, CellStack* stack, double* number)
{
    // Type 2 is a number and type 1 a text. Anything else, such as a logical, an empty cell or an
    // error (7), returns false with *number untouched, so the caller decides what it means.
    const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
    if (type == 2) {
        *number = WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr);
        return true;
    }
    if (type != 1)
        return false;
    Ref<String> text = WorkbookHelper::ArgumentValueText(value, context, stack);
    return WorkbookHelper::NumberFromTextOperand(text.get(), WorkbookHelper::Use1904DateSystemOf(context), number);
}

// Days in a month of the proleptic calendar, except that February 1900
// has the 29 days the 1900 system counts.
int64_t DateCalcLastDay(int64_t year, int64_t month)
{
    // Only February depends on the year, so any fixed year serves for the other months.
    if (month != 2)
        return MobileHelper::GetLastDayOfMonth(int32_t(month), 2001);
    // The double remainder keeps the cycle in 0 to 399 for negative years too. 2000 gives 0 and is
    // leap, 2100 gives 100 and is not; 1900 gives 300 and is leap only through the last test.
    const int64_t cycle = ((year % 400) + 400) % 400;
    const bool leap = (cycle % 4 == 0 && cycle % 100 != 0) || cycle == 0 || year == 1900;
    return leap ? 29 : 28;
}

} // namespace

DateCalcFunctionHandler::DateCalcFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, DateCalcDescription(function))
{
    m_bPassRangesAsIs = function != 1018;
    if (function == 226)
        m_eArgumentEvluationStrategyType = 4;
    // SetupDateDif and SetupEOMonth meet error values (type 7) themselves, because the position of
    // the argument decides which error is reported.
    m_AllowErrorArgs = function == 226 || function == 1020;
}

void DateCalcFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    switch (m_eFunction) {
    case 1018:
        return SetupEDate(context, arguments, stack);
    case 1020:
        return SetupEOMonth(context, arguments, stack);
    case 226:
        return SetupDateDif(context, arguments, stack);
    default:
        return SetupWeek(context, arguments, stack);
    }
}

bool DateCalcFunctionHandler::AddMonths(double serial, int64_t months, bool endOfMonth, bool is1904, double* result)
{
    MobileHelper::SerialFields fields;
    if (!MobileHelper::SplitSerial(serial, is1904, &fields))
        return false;
    // Months are counted from year 0 with January as 0, so crossing a year needs no special case.
    // 31 January 2024 plus 1 month gives 24289, which is year 2024, month 2; the day is then cut
    // from 31 to 29.
    const int64_t total = fields.year * 12 + (fields.month - 1) + months;
    // Division rounds down, not towards zero, so that the month stays in 1 to 12: a total of -1
    // gives year -1, month 12.
    const int64_t year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int64_t month = total - year * 12 + 1;
    const int64_t last = DateCalcLastDay(year, month);
    const int64_t day = endOfMonth ? last : std::min<int64_t>(fields.day, last);
    const double seconds = endOfMonth ? 0 : fields.hour * 3600.0 + fields.minute * 60.0 + fields.second;
    double value = 0;
    if (!MobileHelper::SerialFromCivil(year, month, day, seconds, is1904, &value) || value < 0)
        return false;
    *result = value;
    return true;
}

void DateCalcFunctionHandler::SetupEDate(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    const bool is1904 = WorkbookHelper::Use1904DateSystemOf(context);
    // A start that is a logical or an empty cell reads as the placeholder
    // 31 December 1899; such months move nothing.
    double start = 0, months = 0;
    bool haveStart = false, haveMonths = false;
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        double number = 0;
        // A value that is neither number nor text leaves its 0 and its flag unset. With a start
        // left at 0 in the 1900 system, 1 month leads to 31 January 1900, serial 31.
        if (!value || !DateCalcNumericValue(value.get(), context, stack, &number)) {
            // A text that is no number is no date and no count of months.
            if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 1)
                return CacheError(3);
            continue;
        }
        (i == 0 ? start : months) = number;
        (i == 0 ? haveStart : haveMonths) = true;
    }
    // Written as a negated comparison so that a NaN is refused along with negative serials.
    if (haveStart && !(start >= 0))
        return CacheError(6);
    if (!haveMonths)
        return CacheNumber(start);
    double result = 0;
    // Holding the months to 32 bits keeps the month total in AddMonths far from 64-bit overflow.
    if (!AddMonths(start, WorkbookHelper::SaturatingInt32(months), false, is1904, &result))
        return CacheError(6);
    CacheNumber(result);
}

void DateCalcFunctionHandler::SetupEOMonth(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* startArgument = ArgumentAt(arguments, 0);
    CellContentBase* monthsArgument = ArgumentAt(arguments, 1);
    if (DynamicCast<CellRange>(startArgument) || DynamicCast<CellRange>(monthsArgument))
        return CacheError(3);
    const int32_t startType = WorkbookHelper::GetCellContentType(startArgument, context, stack);
    const int32_t monthsType = WorkbookHelper::GetCellContentType(monthsArgument, context, stack);
    // A number, or a text that reads as a number or a date.
    double start = 0, months = 0;
    if (startType == 7)
        return CacheError(startArgument->GetErrorValue(context, stack));
    if (!DateCalcNumericValue(startArgument, context, stack, &start))
        return CacheError(3);
    // The order matters here. With a start of -1, an error in the months gives error 6, but a
    // months text that reads as no number gives error 3, since the start's sign is tested for good
    // only after both values are read.
    if (monthsType == 7)
        return CacheError(start < 0 ? 6 : monthsArgument->GetErrorValue(context, stack));
    if (!DateCalcNumericValue(monthsArgument, context, stack, &months))
        return CacheError(3);
    if (!(start >= 0))
        return CacheError(6);
    double result = 0;
    // Every start within one month gives the same answer: any day of January 2024 with 1 month
    // gives 29 February 2024 at midnight, and 0 months gives 31 January.
    if (!AddMonths(start, WorkbookHelper::SaturatingInt32(months), true, WorkbookHelper::Use1904DateSystemOf(context),
            &result))
        return CacheError(6);
    CacheNumber(result);
}

double DateCalcFunctionHandler::GetDateDif(double start, double end, const String* unit, bool is1904, int32_t* error)
{
    *error = 0;
    MobileHelper::SerialFields from, to;
    // Equal serials are refused as well as reversed ones, so the counts below can rely on a later
    // end.
    if (!(end > start) || !MobileHelper::SplitSerial(start, is1904, &from)
        || !MobileHelper::SplitSerial(end, is1904, &to)) {
        *error = 6;
        return 0;
    }
    const std::u16string folded = Unicode::FoldCase(unit ? unit->View() : std::u16string_view());
    // True when the end has not yet reached the start's month and day within its own year. From 15
    // November 2022 to 10 February 2024 it is true, so "y" gives 2 - 1 = 1, and the months are 24
    // + 2 - 11 - 1 = 14.
    const bool before = to.month < from.month || (to.month == from.month && to.day < from.day);
    const int64_t months = (to.year - from.year) * 12 + to.month - from.month - (to.day < from.day ? 1 : 0);
    if (folded == u"y")
        return double(to.year - from.year - (before ? 1 : 0));
    if (folded == u"m")
        return double(months);
    // The only unit that keeps a fraction of a day from both serials: 1.25 to 3 gives 1.75.
    if (folded == u"d")
        return end - start;
    // Whole years drop out of the month count: 14 months leave 2.
    if (folded == u"ym")
        return double(((months % 12) + 12) % 12);
    if (folded == u"yd") {
        double anniversary = 0;
        // The end's month and day are moved to the first such date not before the start's day. For
        // 15 November 2022 to 10 February 2024 that is 10 February 2023, 87 days after the start.
        if (!MobileHelper::SerialFromCivil(from.year + (before ? 1 : 0), to.month, to.day, 0, is1904, &anniversary)) {
            *error = 6;
            return 0;
        }
        return anniversary - start;
    }
    if (folded == u"md") {
        // When the end's day is the smaller, the length of the start's month is borrowed: from the
        // 15th of November to a 10th gives 30 + 10 - 15 = 25.
        if (to.day >= from.day)
            return to.day - from.day;
        // February always counts 28 days here.
        return double(MobileHelper::GetLastDayOfMonth(from.month, 2011) + to.day - from.day);
    }
    *error = 6;
    return 0;
}

void DateCalcFunctionHandler::SetupDateDif(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    RefPtr<CellContentBase> values[3];
    int32_t types[3] = { 0, 0, 0 };
    for (size_t i = 0; i < 3; ++i) {
        values[i] = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, i), context);
        types[i] = WorkbookHelper::GetCellContentType(values[i].get(), context, stack);
    }
    // An argument that is itself an error passes that error on; any other wrong type is error 3.
    // The tests run in argument order, so the first bad argument decides. A text that reads as a
    // date is refused here, unlike in EDATE and EOMONTH.
    auto refuse = [&](size_t i) { return CacheError(types[i] == 7 ? values[i]->GetErrorValue(context, stack) : 3); };
    if (types[0] != 2)
        return refuse(0);
    if (types[1] != 2)
        return refuse(1);
    if (types[2] != 1)
        return refuse(2);
    const double start = WorkbookHelper::GetCellContentValueAsNumber(values[0].get(), context, stack, nullptr);
    const double end = WorkbookHelper::GetCellContentValueAsNumber(values[1].get(), context, stack, nullptr);
    Ref<String> unit = WorkbookHelper::ArgumentValueText(values[2].get(), context, stack);
    int32_t error = 0;
    const double result = GetDateDif(start, end, unit.get(), WorkbookHelper::Use1904DateSystemOf(context), &error);
    if (error)
        return CacheError(error);
    CacheNumber(result);
}

namespace {

// The first weekday (0 Sunday ... 6 Saturday) of a WEEKNUM return type
// that counts from 1 January; -1 for any other.
int32_t WeekStartOfType(int32_t type)
{
    // Type 21 also falls through to -1, so WeekNumber has to let it pass by itself. Type 12 gives
    // 2, Tuesday.
    if (type == 1 || type == 17)
        return 0;
    if (type == 2 || type == 11)
        return 1;
    if (type >= 12 && type <= 16)
        return type - 10;
    return -1;
}

int64_t IsoWeeksInYear(int64_t year)
{
    // Adding 4 makes day 0 of the day count a Thursday, and the second remainder keeps days before
    // it in 0 to 6.
    const int64_t january1 = ((MobileHelper::DaysFromCivil(year, 1, 1) + 4) % 7 + 7) % 7; // 0 Sunday
    const int64_t cycle = ((year % 400) + 400) % 400;
    const bool leap = (cycle % 4 == 0 && cycle % 100 != 0) || cycle == 0;
    // A year has 53 ISO weeks when it holds 53 Thursdays: it starts on one, as 2015 does, or is a
    // leap year starting on a Wednesday, as 2020 is.
    return january1 == 4 || (leap && january1 == 3) ? 53 : 52;
}

} // namespace

int32_t DateCalcFunctionHandler::WeekNumber(double serial, int32_t type, bool is1904)
{
    const int32_t start = WeekStartOfType(type);
    // The type is judged before the date, so an unknown type gives -1 even for a serial that would
    // give 0.
    if (start < 0 && type != 21)
        return -1;
    MobileHelper::SerialFields fields;
    if (!MobileHelper::SplitSerial(serial, is1904, &fields) || fields.year < 1900)
        return 0;
    const int64_t january1 = MobileHelper::DaysFromCivil(fields.year, 1, 1);
    // In the 1900 system the year 1900 counts its 29 February.
    const int64_t dayOfYear = (!is1904 && fields.year == 1900)
        ? int64_t(std::floor(serial)) - 1
        : MobileHelper::DaysFromCivil(fields.year, fields.month, fields.day) - january1;
    // The 1900 system's 1 January 1900 (serial 1) is a Sunday.
    const int64_t weekdayOfJanuary1 = (!is1904 && fields.year == 1900) ? 0 : ((january1 + 4) % 7 + 7) % 7; // 0 Sunday
    // The bracket is the number of days of week 1 that fall before 1 January. 2024 starts on a
    // Monday, so type 1 adds 1: 6 January gives (5 + 1) / 7 + 1 = 1 and Sunday 7 January gives 2.
    if (type != 21)
        return int32_t((dayOfYear + (weekdayOfJanuary1 - start + 7) % 7) / 7 + 1);
    const int64_t isoWeekday = (weekdayOfJanuary1 + dayOfYear + 6) % 7 + 1; // 1 Monday ... 7 Sunday
    // The numerator is at least 1 - 7 + 10 = 4, so the division never meets a negative. Sunday 1
    // January 2023 gives 4 / 7 = 0 and takes the last week of 2022, 52; 31 December 2024 gives 374
    // / 7 = 53, beyond that year's 52, and becomes week 1.
    const int64_t week = (dayOfYear + 1 - isoWeekday + 10) / 7;
    if (week < 1)
        return int32_t(IsoWeeksInYear(fields.year - 1));
    if (week > IsoWeeksInYear(fields.year))
        return 1;
    return int32_t(week);
}

int32_t DateCalcFunctionHandler::WeekdayInType(int32_t weekday, int32_t type)
{
    // Days after the type's first day: Sunday first for 1 and 17, Monday
    // for 2, 3 and 11, Tuesday for 12 ... Saturday for 16.
    int32_t first = -1;
    if (type == 1 || type == 17)
        first = 0;
    else if (type == 2 || type == 3 || type == 11)
        first = 1;
    else if (type >= 12 && type <= 16)
        first = type - 10;
    if (first < 0)
        return -1;
    // Adding 7 keeps the remainder from going negative. Sunday (1) in type 2 gives (0 - 1 + 7) % 7
    // = 6, hence 7, while type 3 counts from 0 and gives 6.
    const int32_t after = ((weekday - 1) - first + 7) % 7;
    return type == 3 ? after : after + 1;
}

void DateCalcFunctionHandler::SetupWeek(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // Both arguments are single numbers as any number argument reads them:
    // an empty cell 0, a logical 1 or 0, a text its number or date (a text
    // that reads as neither is #VALUE!), an error itself.
    CellContentBase* dateArgument = ArgumentAt(arguments, 0);
    if (DynamicCast<CellRange>(dateArgument))
        return CacheError(3);
    double serial = 0;
    int32_t error = 0;
    // An omitted date skips the read and counts as serial 0.
    if (dateArgument && !WorkbookHelper::GetScalarArgumentNumber(dateArgument, context, stack, &serial, &error))
        return CacheError(error);
    int32_t returnType = 1;
    if (CellContentBase* typeArgument = ArgumentAt(arguments, 1)) {
        if (DynamicCast<CellRange>(typeArgument))
            return CacheError(3);
        double value = 0;
        if (!WorkbookHelper::GetScalarArgumentNumber(typeArgument, context, stack, &value, &error))
            return CacheError(error);
        // The range test comes before the conversion because a huge value or a NaN does not fit an
        // int32_t. Fractions are cut, so 2.9 is type 2; out-of-range values become 0, which
        // neither calculator knows, and end as error 6.
        returnType = value >= 1 && value < 100 ? int32_t(value) : 0;
    }
    if (!(serial >= 0))
        return CacheError(6);
    const bool is1904 = WorkbookHelper::Use1904DateSystemOf(context);
    if (m_eFunction == 210) {
        MobileHelper::SerialFields check;
        // WeekNumber answers 0 for a serial it cannot split, which would pass for a week, so the
        // split is tried here first.
        if (!MobileHelper::SplitSerial(serial, is1904, &check))
            return CacheError(6);
        const int32_t week = WeekNumber(serial, returnType, is1904);
        // A type the function does not know is #NUM!.
        return week < 0 ? CacheError(6) : CacheNumber(week);
    }
    int32_t weekday = 7;
    if (serial != 0) {
        MobileHelper::SerialFields fields;
        if (!MobileHelper::SplitSerial(serial, is1904, &fields))
            return CacheError(6);
        // The two counts meet without a gap: serial 60 gives 59 % 7 + 1 = 4, Wednesday, and serial
        // 61, 1 March 1900, is a Thursday.
        weekday = fields.weekday;
        // The 1900 system counts serial 1 a Sunday and keeps a 29 February
        // 1900, so its weekdays before March 1900 follow the serial.
        if (!is1904 && serial < 61)
            weekday = int32_t((int64_t(std::floor(serial)) - 1) % 7) + 1;
    }
    // A serial such as 0.5 in the 1900 system arrives as weekday 0, which WeekdayInType treats
    // like 7: for type 1, (0 - 1 - 0 + 7) % 7 + 1 = 7.
    const int32_t number = WeekdayInType(weekday, returnType);
    if (number < 0)
        return CacheError(6);
    CacheNumber(number);
}

} // namespace kelmo
