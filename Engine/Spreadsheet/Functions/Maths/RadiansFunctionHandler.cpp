/*
 * Reads one scalar argument, scales it by kPi / 180 and caches either the finite result or an
 * error code, so RADIANS(90) caches about 1.5707963267949.
 */
#include "Engine/Spreadsheet/Functions/Maths/RadiansFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Maths/PiFunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

RadiansFunctionHandler::RadiansFunctionHandler()
    : FunctionHandler(
        3, 36, KSTR("RADIANS"), 2, 0, 1, 1, KSTR("The RADIANS() function converts an angle in degrees into radians."))
{
    m_bPassRangesAsIs = true;
}

void RadiansFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double x = 0;
    int32_t error = 0;
    if (!WorkbookHelper::GetScalarArgumentNumber(
            arguments.empty() ? nullptr : arguments[0].get(), context, stack, &x, &error))
        return CacheError(error);
    // The product is formed before the division, so an x beyond about 5.7e307 overflows to
    // infinity and ends as #NUM! below.
    const double radians = x * PiFunctionHandler::kPi / 180;
    if (!std::isfinite(radians))
        return CacheError(6);
    CacheNumber(radians);
}

} // namespace kelmo
