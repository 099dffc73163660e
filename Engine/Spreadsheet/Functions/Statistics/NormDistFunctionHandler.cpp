/*
 * Evaluates the normal distribution from four single values. The three numbers are read in order,
 * then checked for range, and only then is the cumulative flag read, so the first failing step
 * decides the error. Arguments that cannot be converted give 3; numbers outside the domain, or a
 * result that is not finite, give 6.
 */
#include "Engine/Spreadsheet/Functions/Statistics/NormDistFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

NormDistFunctionHandler::NormDistFunctionHandler()
    : FunctionHandler(2, 404, KSTR("NORMDIST"), 2, 0, 4, 4,
        KSTR("The NORMDIST() function returns the normal distribution for the specified mean and standard "
             "deviation."))
{
    m_eArgumentEvluationStrategyType = 4;
}

void NormDistFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // An argument beyond the end of the list reads as null.
    auto argument = [&](size_t i) { return i < arguments.size() ? arguments[i].get() : nullptr; };
    double numbers[3] = { 0, 0, 0 };
    for (size_t i = 0; i < 3; ++i) {
        if (!WorkbookHelper::CanCellContentBeTreatedAsValue(argument(i), context, true, stack, nullptr))
            return CacheError(3);
        // A fresh object for each argument, so an error found belongs to this conversion. Whatever
        // error it records, the answer is 3.
        Ref<WorksheetError> errors = WorksheetError::Create();
        numbers[i] = WorkbookHelper::GetCellContentValueAsNumber(argument(i), context, stack, errors.get());
        if (errors->HasError())
            return CacheError(3);
    }
    const double x = numbers[0], mean = numbers[1], deviation = numbers[2];
    // The negated test refuses zero, negative and NaN deviations together.
    if (!(deviation > 0) || !std::isfinite(x) || !std::isfinite(mean) || !std::isfinite(deviation))
        return CacheError(6);
    // Since the range check came first, NORMDIST(1, 0, 0, "abc") is error 6 and not 3.
    if (!WorkbookHelper::CanCellContentBeTreatedAsValue(argument(3), context, true, stack, nullptr))
        return CacheError(3);
    Ref<WorksheetError> errors = WorksheetError::Create();
    const bool cumulative = WorkbookHelper::GetCellContentValueAsLogical(argument(3), context, stack, errors.get());
    if (errors->HasError())
        return CacheError(3);
    const double result = MobileHelper::NormalDistribution(x, mean, deviation, cumulative);
    // Finite inputs can still overflow: the density at the mean grows as the deviation shrinks
    // towards zero.
    if (!std::isfinite(result))
        return CacheError(6);
    CacheNumber(result);
}

} // namespace kelmo
