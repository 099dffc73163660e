/*
 * Converts one scalar argument from radians to degrees and caches the result, or an error code
 * when the argument cannot be read or the result is not finite.
 */
#include "Engine/Spreadsheet/Functions/Maths/DegreesFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Maths/PiFunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

DegreesFunctionHandler::DegreesFunctionHandler()
    : FunctionHandler(
        3, 35, KSTR("DEGREES"), 2, 0, 1, 1, KSTR("The DEGREES() function converts an angle in radians into degrees."))
{
    m_bPassRangesAsIs = true;
}

void DegreesFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double x = 0;
    int32_t error = 0;
    if (!WorkbookHelper::GetScalarArgumentNumber(
            arguments.empty() ? nullptr : arguments[0].get(), context, stack, &x, &error))
        return CacheError(error);
    // Multiplying first keeps DEGREES(PI()) at 180 exactly.
    const double degrees = x * 180 / PiFunctionHandler::kPi;
    // The product x * 180 can overflow though x is finite: 1e306 becomes infinite and is reported
    // as 6.
    if (!std::isfinite(degrees))
        return CacheError(6);
    CacheNumber(degrees);
}

} // namespace kelmo
