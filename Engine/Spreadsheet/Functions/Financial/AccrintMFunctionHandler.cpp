/*
 * Turns up to five arguments into one accrued amount or an error code. Each value overwrites its
 * default and is checked in the same pass, so the first bad argument in order decides the error;
 * the product is formed only once all have passed.
 */
#include "Engine/Spreadsheet/Functions/Financial/AccrintMFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Financial/FinanceLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

AccrintMFunctionHandler::AccrintMFunctionHandler()
    : CatalogueFunctionHandler(554, 0,
        KSTR("The ACCRINTM() function returns the accrued interest for a security that pays interest at "
             "maturity."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

void AccrintMFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // issue, settlement, rate, par, basis; an omitted par is 1000 and an
    // omitted basis 0.
    double values[5] = { 0, 0, 0, 1000, 0 };
    for (size_t i = 0; i < arguments.size() && i < 5; ++i) {
        int32_t error = 0;
        if (arguments[i]
            && !WorkbookHelper::GetScalarArgumentNumber(arguments[i].get(), context, stack, &values[i], &error))
            return CacheError(error);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (i < 2 && !(values[i] >= 0 && values[i] < FinanceLimits::kDateSerialEnd))
            return CacheError(6);
        // Issue and settlement on the same day accrue nothing.
        if (i == 1 && std::floor(values[1]) < std::floor(values[0]))
            return CacheError(6);
        if ((i == 2 || i == 3) && !(values[i] > 0))
            return CacheError(6);
        // Truncation comes later, so a basis of 4.9 passes and counts as 4, while 5 is refused.
        if (i == 4 && !(values[4] >= 0 && values[4] < 5))
            return CacheError(6);
    }
    // Flooring drops the time of day. A rate of 0.1 on a par of 1000 over a fraction of 0.5 gives
    // 50.
    const double fraction = WorkbookHelper::Basis(std::floor(values[0]), std::floor(values[1]), int32_t(values[4]),
        false, WorkbookHelper::Use1904DateSystemOf(context));
    const double result = values[2] * values[3] * fraction;
    if (!std::isfinite(result))
        return CacheError(6);
    CacheNumber(result);
}

} // namespace kelmo
