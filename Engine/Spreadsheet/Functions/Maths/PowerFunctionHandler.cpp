#include "Engine/Spreadsheet/Functions/Maths/PowerFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

PowerFunctionHandler::PowerFunctionHandler()
    : FunctionHandler(1, 10, KSTR("POWER"), 2, 0, 2, 2,
        KSTR("The POWER() function returns the result of a number raised to a power."))
{
}

void PowerFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double operands[2] = { 0, 0 };
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = i < arguments.size() ? arguments[i].get() : nullptr;
        // As the "^" operator reads its operands: an empty cell is 0, a
        // logical 1 or 0, a text that reads as a number that number.
        int32_t error = 0;
        if (!WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &operands[i], &error))
            return CacheError(error);
    }
    const double base = operands[0];
    const double exponent = operands[1];
    if (!std::isfinite(base) || !std::isfinite(exponent))
        return CacheError(6);
    if (base == 0 && exponent == 0)
        return CacheError(6);
    if (base == 0 && exponent < 0)
        return CacheError(2);
    const double result = std::pow(base, exponent);
    // Like the "^" operator, a result that is not a finite number is #NUM!.
    if (!std::isfinite(result))
        return CacheError(6);
    CacheNumber(result);
}

} // namespace kelmo
