/*
 * Finds the coupon dates on either side of a settlement and answers six functions from that one
 * schedule. DoSetupCache reads and checks the arguments, GetSchedule counts months back from
 * maturity, and a switch on the function number then picks a date, the coupon count or a day
 * count. The schedule is built whole for every function, so a settlement whose previous coupon
 * cannot be expressed as a serial is refused even where only the count is wanted.
 */
#include "Engine/Spreadsheet/Functions/Financial/CouponFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Functions/Financial/FinanceLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

String* CouponDescription(int32_t function)
{
    switch (function) {
    case 1103:
        return KSTR("The COUPDAYBS() function returns the number of days from the beginning of the coupon period to "
                    "the settlement date.");
    case 1104:
        return KSTR("The COUPDAYS() function returns the number of days in the coupon period that contains the "
                    "settlement date.");
    case 1105:
        return KSTR("The COUPDAYSNC() function returns the number of days from the settlement date to the next "
                    "coupon date.");
    case 1106:
        return KSTR("The COUPNCD() function returns a number that represents the next coupon date after the "
                    "settlement date.");
    case 1107:
        return KSTR("The COUPNUM() function returns the number of coupons payable between the settlement date and "
                    "maturity date, rounded up to the nearest whole coupon.");
    default:
        return KSTR("The COUPPCD() function returns a number that represents the previous coupon date before the "
                    "settlement date.");
    }
}

} // namespace

CouponFunctionHandler::CouponFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, CouponDescription(function))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

// Expects the settlement to be before maturity, as DoSetupCache ensures; the month arithmetic
// alone does not catch a later day within the same month. The schedule is written in part before a
// failure, so it is usable only when the result is true.
bool CouponFunctionHandler::GetSchedule(
    double settlement, double maturity, int32_t frequency, bool is1904, Schedule* schedule)
{
    MobileHelper::SerialFields from, to;
    // The frequency test also covers a frequency argument left out, which arrives as 0 and would
    // otherwise divide by zero below. Maturity keeps its time of day, while the settlement is cut
    // to its day.
    if (frequency <= 0 || !MobileHelper::SplitSerial(std::floor(settlement), is1904, &from)
        || !MobileHelper::SplitSerial(maturity, is1904, &to))
        return false;
    // Months counted from year 0; each period steps back 12 / frequency.
    const int64_t step = 12 / frequency;
    // With settlement 15 March 2024, maturity 15 November 2025 and frequency 2, these are 24310
    // and 24290. The gap of 20 months over a step of 6 rounds up to 4 periods, which puts the
    // previous coupon in November 2023 and the next in May 2024.
    const int64_t last = to.year * 12 + (to.month - 1);
    const int64_t settled = from.year * 12 + (from.month - 1);
    if (last < settled)
        return false;
    // The fewest periods back from maturity to a month not after the
    // settlement's, one more when that coupon falls on a later day of the
    // settlement's own month. The coupon's day is cut to that month's
    // length first: with maturity on a 31st, a settlement on 30 April is
    // April's coupon date, not a day before it.
    int64_t count = (last - settled + step - 1) / step;
    // With maturity on 20 November 2025 and settlement on 15 May 2024, three half-year steps land
    // in May itself, but its coupon on the 20th is still to come. The count becomes 4 and the
    // previous coupon moves to November 2023.
    if (last - count * step == settled
        && std::min<int64_t>(to.day, MobileHelper::GetLastDayOfMonth(from.month, int32_t(from.year))) > from.day)
        ++count;
    const double seconds = to.hour * 3600.0 + to.minute * 60.0 + to.second;
    // Turns a month count back into a serial, clipping the day afresh from maturity's day each
    // time. A 31st therefore becomes 30 in April and is 31 again in October.
    auto couponDate = [&](int64_t month, double* serial) {
        const int64_t year = month / 12;
        const int32_t monthOfYear = int32_t(month % 12) + 1;
        const int64_t day = std::min<int64_t>(to.day, MobileHelper::GetLastDayOfMonth(monthOfYear, int32_t(year)));
        return MobileHelper::SerialFromCivil(year, monthOfYear, day, seconds, is1904, serial) && *serial >= 0;
    };
    const int64_t previous = last - count * step;
    // The next coupon is one step after the previous, so the two always enclose a single period. A
    // previous date before the date system's serial 0 fails here.
    if (!couponDate(previous, &schedule->previous) || !couponDate(previous + step, &schedule->next))
        return false;
    schedule->count = double(count);
    return true;
}

void CouponFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // settlement, maturity, frequency, basis; an omitted basis is 0.
    double values[4] = { 0, 0, 0, 0 };
    for (size_t i = 0; i < arguments.size() && i < 4; ++i) {
        int32_t error = 0;
        if (arguments[i]
            && !WorkbookHelper::GetScalarArgumentNumber(arguments[i].get(), context, stack, &values[i], &error))
            return CacheError(error);
        // Each argument is checked as it is read, so the first refusal in
        // argument order decides.
        if (i < 2 && !(values[i] >= 0 && values[i] < FinanceLimits::kDateSerialEnd))
            return CacheError(6);
        // Whole days are compared, so a maturity later on the settlement's own day is refused as
        // well.
        if (i == 1 && std::floor(values[0]) >= std::floor(values[1]))
            return CacheError(6);
        // The fraction is cut off later, so 2.9 counts as 2. The values let through make 12 /
        // frequency exactly 12, 6 or 3 months.
        if (i == 2 && !((values[2] >= 1 && values[2] < 3) || (values[2] >= 4 && values[2] < 5)))
            return CacheError(6);
        if (i == 3 && !(values[3] >= 0 && values[3] < 5))
            return CacheError(6);
    }
    const auto frequency = int32_t(values[2]);
    const auto basis = int32_t(values[3]);
    const bool is1904 = WorkbookHelper::Use1904DateSystemOf(context);
    Schedule schedule;
    if (!GetSchedule(values[0], values[1], frequency, is1904, &schedule))
        return CacheError(6);
    const double settlement = std::floor(values[0]);
    // The coupon dates carry maturity's time of day, which is removed here so that it cannot
    // disturb the day counts. The date results further down return the unfloored serials.
    const double previous = std::floor(schedule.previous), next = std::floor(schedule.next);
    switch (m_eFunction) {
    case 1103: // COUPDAYBS
        return CacheNumber(WorkbookHelper::Basis(previous, settlement, basis, true, is1904));
    case 1104: // COUPDAYS
        // Only basis 1 measures the actual period between the two coupons; the others use a
        // nominal year split evenly.
        if (basis == 1)
            return CacheNumber(WorkbookHelper::Basis(previous, next, 1, true, is1904));
        // The division is in floating point, so basis 3 with frequency 2 gives 182.5 days, not
        // 182.
        return CacheNumber((basis == 3 ? 365.0 : 360.0) / frequency);
    case 1105: // COUPDAYSNC
        return CacheNumber(WorkbookHelper::Basis(settlement, next, basis, true, is1904));
    case 1106: // COUPNCD
        return CacheNumber(schedule.next);
    case 1107: // COUPNUM
        return CacheNumber(schedule.count);
    default: // COUPPCD
        return CacheNumber(schedule.previous);
    }
}

} // namespace kelmo
