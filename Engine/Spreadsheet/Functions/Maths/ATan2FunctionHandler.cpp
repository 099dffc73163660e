#include "Engine/Spreadsheet/Functions/Maths/ATan2FunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

ATan2FunctionHandler::ATan2FunctionHandler()
    : FunctionHandler(3, 43, KSTR("ATAN2"), 2, 0, 2, 2,
        KSTR("The ATAN2() function returns the arctangent for the angle create by the x and y arguments."))
{
    m_bPassRangesAsIs = true;
}

void ATan2FunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double coordinates[2] = { 0, 0 };
    for (size_t i = 0; i < 2; ++i) {
        int32_t error = 0;
        CellContentBase* argument = i < arguments.size() ? arguments[i].get() : nullptr;
        if (!WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &coordinates[i], &error))
            return CacheError(error);
    }
    const double x = coordinates[0], y = coordinates[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return CacheError(6);
    if (x == 0 && y == 0)
        return CacheError(2);
    // The arguments come x first; the quadrant follows both signs, so
    // ATAN2(-1,-1) points down and left rather than up and right.
    CacheNumber(std::atan2(y, x));
}

} // namespace kelmo
