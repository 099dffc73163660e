/*
 * Counts the time between two dates, as a fraction of a year or as days of a 360-day year, by
 * checking the arguments and passing whole days to WorkbookHelper::Basis. The constructor lets
 * ranges and error values through to DoSetupCache, which refuses the ranges itself and decides
 * which argument's error becomes the result. The checks run from argument kind to value type to
 * numeric range, so the conversions to numbers only see types already accepted.
 */
#include "Engine/Spreadsheet/Functions/Financial/YearFracFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Functions/Financial/FinanceLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

namespace {

String* YearFracDescription(int32_t function)
{
    if (function == 1086)
        return KSTR("The DAYS360() function calculates the number of days from one date to another date based on a "
                    "360-day year (twelve 30-day months), which is used in some accounting calculations. Use this "
                    "function to help compute payments if your accounting system is based on twelve 30-day months.");
    return KSTR("The YEARFRAC() function calculates the fraction of a year represented by the number of whole days "
                "from start_date to end_date. Use the YEARFRAC function to identify the proportion of a whole "
                "year's benefits or obligations to assign to a specific term.");
}

} // namespace

YearFracFunctionHandler::YearFracFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, YearFracDescription(function))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    // Without this, FindArgumentError would return the first error in argument order before
    // DoSetupCache ran, and the precedence chosen there would have no effect. A circular reference
    // error (100) can still be stopped earlier.
    SetAllowErrorArgs(true);
}

void YearFracFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    const bool days360 = m_eFunction == 1086;
    CellContentBase* argument[3] = { ArgumentAt(arguments, 0), ArgumentAt(arguments, 1), ArgumentAt(arguments, 2) };
    // This has to come before the types are read, since strategy 2 leaves a range unevaluated and
    // a range is refused whatever its cells hold.
    for (CellContentBase* each : argument) {
        if (DynamicCast<CellRange>(WorkbookHelper::GetArgumentReference(each, context)))
            return CacheError(3);
    }
    int32_t types[3];
    for (size_t i = 0; i < 3; ++i)
        types[i] = WorkbookHelper::GetCellContentType(argument[i], context, stack);
    // An omitted basis or method, or an empty cell given for it, is 0.
    if (!argument[2] || types[2] == 0)
        types[2] = 2;
    // A logical third argument is accepted as the DAYS360 method but not as a YEARFRAC basis,
    // where TRUE gives error 3.
    const bool thirdAccepted = types[2] == 2 || (days360 && types[2] == 6);
    if (types[0] != 2 || types[1] != 2 || !thirdAccepted) {
        // An error value reports its own code and any other wrong type reports 3. The start date
        // goes before the end date, but a third argument that is not a number overrides both: a
        // start holding error 6 gives 6 with a basis of 1, and 3 with a basis of text.
        auto errorOf = [&](size_t i) { return types[i] == 7 ? argument[i]->GetErrorValue(context, stack) : 3; };
        int32_t error = types[0] != 2 ? errorOf(0) : types[1] != 2 ? errorOf(1) : 3;
        if (types[2] != 2)
            error = errorOf(2);
        return CacheError(error);
    }
    const double start = WorkbookHelper::GetCellContentValueAsNumber(argument[0], context, stack, nullptr);
    const double end = WorkbookHelper::GetCellContentValueAsNumber(argument[1], context, stack, nullptr);
    const int32_t third = argument[2] ? WorkbookHelper::SaturatingInt32(
                              WorkbookHelper::GetCellContentValueAsNumber(argument[2], context, stack, nullptr))
                                      : 0;
    // Serials past the calendar (and NaN) have no day to count.
    if (!(start >= 0) || !(end >= 0) || start >= FinanceLimits::kDateSerialEnd || end >= FinanceLimits::kDateSerialEnd)
        return CacheError(6);
    // Only YEARFRAC limits the number to 0 to 4; DAYS360 just asks whether it is zero.
    if (!days360 && (third < 0 || third > 4))
        return CacheError(6);
    const bool is1904 = WorkbookHelper::Use1904DateSystemOf(context);
    // Only whole days count, so 1.9 to 2.1 is one day, from 1 to 2.
    const double from = std::floor(start), to = std::floor(end);
    // Any nonzero method selects basis 4 and zero selects basis 0. The sign is kept here, while
    // the YEARFRAC result below goes through fabs.
    if (days360)
        return CacheNumber(WorkbookHelper::Basis(from, to, third != 0 ? 4 : 0, true, is1904));
    CacheNumber(std::fabs(WorkbookHelper::Basis(from, to, third, false, is1904)));
}

} // namespace kelmo
