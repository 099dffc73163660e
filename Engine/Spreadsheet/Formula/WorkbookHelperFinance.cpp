/*
 * Counts days and year fractions between two date serials under five day-count conventions, and
 * reads single values out of list arguments. Basis picks the convention: 0 and 4 split both
 * serials into civil fields, adjust the days and share one formula of 30-day months, 1 divides the
 * actual days by a year length chosen from the dates, and 2 and 3 divide by a constant. The list
 * helpers resolve the argument with GetArgumentReference first, then branch on range, array or
 * single value. GetListExtent bounds a walk whose positions GetNthListValue reads.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelmo {

namespace {

// The defaults, 31 December 1899, are what FinanceSplitDay hands back when a serial cannot be
// split, so its callers get a date and no error.
struct FinanceDayFields {
    int64_t year = 1899;
    int64_t month = 12;
    int64_t day = 31;
};

FinanceDayFields FinanceSplitDay(double serial, bool is1904)
{
    // The floor drops the time of day: 45000.2 and 45000.9 give the same fields.
    MobileHelper::SerialFields fields;
    FinanceDayFields out;
    if (MobileHelper::SplitSerial(std::floor(serial), is1904, &fields)) {
        out.year = fields.year;
        out.month = fields.month;
        out.day = fields.day;
    }
    return out;
}

bool FinanceIsLastOfFebruary(const FinanceDayFields& date)
{
    // The last day depends on the year: 28 February qualifies in 2023 but not in 2024.
    return date.month == 2 && date.day == MobileHelper::GetLastDayOfMonth(2, int32_t(date.year));
}

double FinanceDays360(const FinanceDayFields& from, const FinanceDayFields& to, int64_t d1, int64_t d2, bool days)
{
    // The caller's adjusted d1 and d2 replace the days held in from and to. 15 January 2023 to 20
    // March 2024 gives 360 + 60 + 5 = 425 days; reversed dates give a negative count.
    const double count = double((to.year - from.year) * 360 + (to.month - from.month) * 30 + (d2 - d1));
    return days ? count : count / 360;
}

// The serial of 1 January of the year in the 1900 system, which counts
// 29 February 1900 as the engine's leap rule does.
double FinanceNewYear(int64_t year)
{
    // Basis1 uses just the difference of two of these serials, so the 1900 system serves 1904
    // dates too.
    double serial = 0;
    MobileHelper::SerialFromCivil(year, 1, 1, 0, false, &serial);
    return serial;
}

} // namespace

double WorkbookHelper::Basis(double start, double end, int32_t basis, bool days, bool is1904)
{
    // For 1, 2 and 3 a day count is the plain difference, time of day included, while 0 and 4 work
    // on whole dates. An unknown basis answers 0 without an error.
    switch (basis) {
    case 0:
        return Basis0(start, end, days, is1904);
    case 1:
        return days ? end - start : Basis1(start, end, is1904);
    case 2:
        return days ? end - start : (end - start) / 360;
    case 3:
        return days ? end - start : (end - start) / 365;
    case 4:
        return Basis4(start, end, days, is1904);
    default:
        return 0;
    }
}

double WorkbookHelper::Basis0(double start, double end, bool days, bool is1904)
{
    const FinanceDayFields from = FinanceSplitDay(start, is1904);
    const FinanceDayFields to = FinanceSplitDay(end, is1904);
    int64_t d1 = from.day, d2 = to.day;
    // The end's 31st becomes 30 only after a start on the 30th or 31st: 29 January to 31 March is
    // 62 days, 30 January to 31 March is 60.
    if (d1 == 31) {
        d1 = 30;
        if (d2 == 31)
            d2 = 30;
    } else if (d1 == 30 && d2 == 31) {
        d2 = 30;
    } else if (FinanceIsLastOfFebruary(from) && FinanceIsLastOfFebruary(to)) {
        d1 = 30;
        d2 = 30;
    } else if (FinanceIsLastOfFebruary(from)) {
        // The end keeps its 31st: 28 February to 31 March is 31 days.
        d1 = 30;
    }
    return FinanceDays360(from, to, d1, d2, days);
}

double WorkbookHelper::Basis4(double start, double end, bool days, bool is1904)
{
    const FinanceDayFields from = FinanceSplitDay(start, is1904);
    const FinanceDayFields to = FinanceSplitDay(end, is1904);
    // Each 31st becomes 30 independently of the other date, with no February rule: 28 February to
    // 31 March is 32 days here and 31 in Basis0.
    return FinanceDays360(from, to, from.day == 31 ? 30 : from.day, to.day == 31 ? 30 : to.day, days);
}

double WorkbookHelper::Basis1(double start, double end, bool is1904)
{
    // The year tests below read the earlier date as the start.
    if (end < start)
        std::swap(start, end);
    const FinanceDayFields from = FinanceSplitDay(start, is1904);
    const FinanceDayFields to = FinanceSplitDay(end, is1904);
    const double count = std::trunc(std::floor(end) - std::floor(start));
    if (from.year == to.year)
        return count / (MobileHelper::LeapYear(int32_t(from.year)) ? 366 : 365);
    // The anniversary itself still counts as within a year: 1 March 2023 to 1 March 2024 does, 2
    // March 2024 does not.
    const bool withinAYear
        = to.year == from.year + 1 && (to.month < from.month || (to.month == from.month && to.day <= from.day));
    if (withinAYear) {
        // A leap year counts when its 29 February falls after the start or, for the end year, no
        // later than the end. 1 March 2023 to 1 March 2024 is 366 / 366 = 1.
        const bool startLeap
            = MobileHelper::LeapYear(int32_t(from.year)) && (from.month == 1 || (from.month == 2 && from.day != 29));
        const bool endLeap
            = MobileHelper::LeapYear(int32_t(to.year)) && (to.month > 2 || (to.month == 2 && to.day == 29));
        return count / (startLeap || endLeap ? 366 : 365);
    }
    // Over the average length of the years the span touches.
    const double total = FinanceNewYear(to.year + 1) - FinanceNewYear(from.year);
    // 1 January 2020 to 1 January 2023 touches four years of 1461 days, so 1096 days are divided
    // by 365.25.
    const double years = double(to.year + 1 - from.year);
    if (total == 0)
        return 1;
    return count / (total / years);
}

bool WorkbookHelper::IsRangeOrArray(CellContentBase* content, CellContext* context)
{
    CellContentBase* target = GetArgumentReference(content, context);
    return DynamicCast<CellRange>(target) || DynamicCast<CellArray>(target);
}

CellContentBase* WorkbookHelper::GetNthListValue(
    CellContentBase* list, int64_t index, CellContext* context, CellStack* stack)
{
    CellContentBase* target = GetArgumentReference(list, context);
    if (index < 0 || !target)
        return nullptr;
    const int64_t columns = target->GetColumnCount(context);
    // The column test also keeps the remainder and division below from dividing by zero.
    if (columns <= 0 || index >= target->GetValueCount(context))
        return nullptr;
    // Values are numbered row by row from 0: with 3 columns, index 4 is column 1 of row 1.
    const auto col = int32_t(index % columns), row = int32_t(index / columns);
    if (auto* range = DynamicCast<CellRange>(target))
        return range->GetCellValue(col, row, stack, nullptr);
    if (auto* array = DynamicCast<CellArray>(target))
        return array->GetCellContent(col, row, context, nullptr);
    // A single value is a list of one, and the argument comes back as it was passed, not as
    // resolved.
    return index == 0 ? list : nullptr;
}

int64_t WorkbookHelper::GetListExtent(CellContentBase* list, CellContext* context)
{
    CellContentBase* target = GetArgumentReference(list, context);
    if (auto* range = DynamicCast<CellRange>(target)) {
        // Rows past the used ones are left out, so a range of a million rows and 2 columns with 10
        // used rows has an extent of 20.
        const int64_t rows = std::min<int64_t>(range->GetRowCount(context), range->GetUsedRowCount());
        return std::max<int64_t>(rows, 0) * range->GetColumnCount(context);
    }
    if (DynamicCast<CellArray>(target))
        return target->GetValueCount(context);
    return 1;
}

bool WorkbookHelper::NumericValueOf(CellContentBase* value, CellContext* context, CellStack* stack, double* number)
{
    // Type 2 is read as a number and type 1 as text that must parse as one; any other type answers
    // false and leaves *number alone.
    const int32_t type = GetCellContentType(value, context, stack);
    if (type == 2) {
        *number = GetCellContentValueAsNumber(value, context, stack, nullptr);
        return true;
    }
    if (type != 1)
        return false;
    RefPtr<String> text = GetCellContentValueAsText(value, context, 1, stack, nullptr);
    return text && NumberFromString(text.get(), number);
}

} // namespace kelmo
