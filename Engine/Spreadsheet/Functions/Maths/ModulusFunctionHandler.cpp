/*
 * Reads dividend and divisor under the same checks, then caches an fmod remainder moved to the
 * divisor's sign, or an error code.
 */
#include "Engine/Spreadsheet/Functions/Maths/ModulusFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

ModulusFunctionHandler::ModulusFunctionHandler()
    : FunctionHandler(1, 29, KSTR("MOD"), 2, 0, 2, 2,
        KSTR("The MOD() function returns the remainder after a number is divided by the divisor."))
{
    m_bPassRangesAsIs = true;
}

void ModulusFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double operands[2] = { 0, 0 };
    // The dividend is fully checked first, so its error wins over one in the divisor.
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = i < arguments.size() ? arguments[i].get() : nullptr;
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7)
            return CacheError(value->GetErrorValue(context, stack));
        if (!WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
            return CacheError(3);
        operands[i] = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    }
    const double n = operands[0];
    const double d = operands[1];
    if (!std::isfinite(n) || !std::isfinite(d))
        return CacheError(6);
    // Caught before fmod, which would answer NaN for a zero divisor.
    if (d == 0)
        return CacheError(2);
    // n - d*floor(n/d): the remainder takes the divisor's sign. fmod is exact,
    // and moving its result by one divisor keeps it so.
    double remainder = std::fmod(n, d);
    // MOD(-7, 3) goes from -1 to 2 and MOD(7, -3) from 1 to -2. A zero remainder must stay out, or
    // MOD(6, -3) would become -3.
    if (remainder != 0 && ((remainder < 0) != (d < 0)))
        remainder += d;
    // fmod(-6, 3) is -0.0, which is stored as plain 0.
    CacheNumber(remainder == 0 ? 0 : remainder);
}

} // namespace kelmo
