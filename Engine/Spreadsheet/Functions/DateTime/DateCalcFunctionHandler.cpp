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
    const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
    if (type == 2) {
        *number = WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr);
        return true;
    }
    if (type != 1)
        return false;
    Ref<String> text = WorkbookHelper::ArgumentValueText(value, context, stack);
    return WorkbookHelper::NumberFromString(text.get(), number);
}

// Days in a month of the proleptic calendar, except that February 1900
// has the 29 days the 1900 system counts.
int64_t DateCalcLastDay(int64_t year, int64_t month)
{
    if (month != 2)
        return MobileHelper::GetLastDayOfMonth(int32_t(month), 2001);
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
    const int64_t total = fields.year * 12 + (fields.month - 1) + months;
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
        if (!value || !DateCalcNumericValue(value.get(), context, stack, &number)) {
            // A text that is no number is no date and no count of months.
            if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 1)
                return CacheError(3);
            continue;
        }
        (i == 0 ? start : months) = number;
        (i == 0 ? haveStart : haveMonths) = true;
    }
    if (haveStart && !(start >= 0))
        return CacheError(6);
    if (!haveMonths)
        return CacheNumber(start);
    double result = 0;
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
    if (startType != 2)
        return CacheError(startType == 7 ? startArgument->GetErrorValue(context, stack) : 3);
    const double start = WorkbookHelper::GetCellContentValueAsNumber(startArgument, context, stack, nullptr);
    if (monthsType != 2) {
        if (monthsType != 7)
            return CacheError(3);
        return CacheError(start < 0 ? 6 : monthsArgument->GetErrorValue(context, stack));
    }
    if (!(start >= 0))
        return CacheError(6);
    const double months = WorkbookHelper::GetCellContentValueAsNumber(monthsArgument, context, stack, nullptr);
    double result = 0;
    if (!AddMonths(start, WorkbookHelper::SaturatingInt32(months), true, WorkbookHelper::Use1904DateSystemOf(context),
            &result))
        return CacheError(6);
    CacheNumber(result);
}

double DateCalcFunctionHandler::GetDateDif(double start, double end, const String* unit, bool is1904, int32_t* error)
{
    *error = 0;
    MobileHelper::SerialFields from, to;
    if (!(end > start) || !MobileHelper::SplitSerial(start, is1904, &from)
        || !MobileHelper::SplitSerial(end, is1904, &to)) {
        *error = 6;
        return 0;
    }
    const std::u16string folded = Unicode::FoldCase(unit ? unit->View() : std::u16string_view());
    const bool before = to.month < from.month || (to.month == from.month && to.day < from.day);
    const int64_t months = (to.year - from.year) * 12 + to.month - from.month - (to.day < from.day ? 1 : 0);
    if (folded == u"y")
        return double(to.year - from.year - (before ? 1 : 0));
    if (folded == u"m")
        return double(months);
    if (folded == u"d")
        return end - start;
    if (folded == u"ym")
        return double(((months % 12) + 12) % 12);
    if (folded == u"yd") {
        double anniversary = 0;
        if (!MobileHelper::SerialFromCivil(from.year + (before ? 1 : 0), to.month, to.day, 0, is1904, &anniversary)) {
            *error = 6;
            return 0;
        }
        return anniversary - start;
    }
    if (folded == u"md") {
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

int32_t DateCalcFunctionHandler::WeekNumber(double serial, int32_t type, bool is1904)
{
    MobileHelper::SerialFields fields;
    if (!MobileHelper::SplitSerial(serial, is1904, &fields) || fields.year < 1900)
        return 0;
    const int64_t january1 = MobileHelper::DaysFromCivil(fields.year, 1, 1);
    // In the 1900 system the year 1900 counts its 29 February.
    const int64_t dayOfYear = (!is1904 && fields.year == 1900)
        ? int64_t(std::floor(serial)) - 1
        : MobileHelper::DaysFromCivil(fields.year, fields.month, fields.day) - january1;
    const int64_t weekdayOfJanuary1 = ((january1 + 4) % 7 + 7) % 7; // 0 Sunday
    const int64_t offset = type == 2 ? (weekdayOfJanuary1 + 6) % 7 : weekdayOfJanuary1;
    return int32_t((dayOfYear + offset) / 7 + 1);
}

void DateCalcFunctionHandler::SetupWeek(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* dateArgument = ArgumentAt(arguments, 0);
    if (DynamicCast<CellRange>(dateArgument))
        return CacheError(3);
    const int32_t dateType = WorkbookHelper::GetCellContentType(dateArgument, context, stack);
    if (dateType != 1 && dateType != 2)
        return CacheError(3);
    const double serial
        = dateType == 2 ? WorkbookHelper::GetCellContentValueAsNumber(dateArgument, context, stack, nullptr) : 0;
    if (!(serial >= 0))
        return CacheError(6);
    int32_t returnType = 1;
    if (arguments.size() >= 2) {
        CellContentBase* typeArgument = ArgumentAt(arguments, 1);
        if (DynamicCast<CellRange>(typeArgument)
            || WorkbookHelper::GetCellContentType(typeArgument, context, stack) != 2)
            return CacheError(3);
        const double value = WorkbookHelper::GetCellContentValueAsNumber(typeArgument, context, stack, nullptr);
        // A type the function does not know is #NUM!.
        if (!(value >= 1 && value < (m_eFunction == 211 ? 4 : 3)))
            return CacheError(6);
        returnType = WorkbookHelper::SaturatingInt32(value);
    }
    // A text date passes the type test and is refused here.
    if (dateType == 1)
        return CacheError(101);
    const bool is1904 = WorkbookHelper::Use1904DateSystemOf(context);
    if (m_eFunction == 210) {
        MobileHelper::SerialFields check;
        if (!MobileHelper::SplitSerial(serial, is1904, &check))
            return CacheError(6);
        return CacheNumber(WeekNumber(serial, returnType, is1904));
    }
    int32_t weekday = 7;
    if (serial != 0) {
        MobileHelper::SerialFields fields;
        if (!MobileHelper::SplitSerial(serial, is1904, &fields))
            return CacheError(6);
        weekday = fields.weekday;
    }
    if (returnType == 2)
        weekday = weekday == 1 ? 7 : weekday - 1;
    else if (returnType == 3)
        weekday = weekday == 1 ? 6 : weekday - 2;
    CacheNumber(weekday);
}

} // namespace kelmo
