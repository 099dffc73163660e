/*
 * Reads one scalar argument with its type, rejects logicals, negatives and non-finite numbers in
 * that order, then caches the root; SQRTPI(1) is about 1.77245.
 */
#include "Engine/Spreadsheet/Functions/Maths/SqrtPiFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Maths/PiFunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

SqrtPiFunctionHandler::SqrtPiFunctionHandler()
    : FunctionHandler(
        1, 34, KSTR("SQRTPI"), 2, 0, 1, 1, KSTR("The SQRTPI() function returns the square root of (number * PI)."))
{
    m_bPassRangesAsIs = true;
}

void SqrtPiFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double x = 0;
    int32_t error = 0, type = 0;
    if (!WorkbookHelper::GetScalarArgumentNumber(
            arguments.empty() ? nullptr : arguments[0].get(), context, stack, &x, &error, &type))
        return CacheError(error);
    // The helper has already read a logical as 1 or 0, so the type is needed to refuse it.
    if (type == 6)
        return CacheError(3);
    if (!std::isfinite(x) || x < 0)
        return CacheError(6);
    const double root = std::sqrt(x * PiFunctionHandler::kPi);
    // x * kPi can overflow although x is finite, as with 1e308.
    if (!std::isfinite(root))
        return CacheError(6);
    CacheNumber(root);
}

} // namespace kelmo
