/*
 * Reads one argument as a number and caches its floor, or an error code if a check on the way
 * fails.
 */
#include "Engine/Spreadsheet/Functions/Maths/IntFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

IntFunctionHandler::IntFunctionHandler()
    : FunctionHandler(
        1, 32, KSTR("INT"), 2, 0, 1, 1, KSTR("The INT() function rounds a number down to the nearest integer."))
{
    m_bPassRangesAsIs = true;
}

void IntFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = arguments.empty() ? nullptr : arguments[0].get();
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // Tested before the numeric check so that an error in the argument keeps its own code instead
    // of becoming 3.
    if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7)
        return CacheError(value->GetErrorValue(context, stack));
    if (!WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
        return CacheError(3);
    const double x = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    if (!std::isfinite(x))
        return CacheError(6);
    // Floor and truncation part below zero: -2.5 gives -3, not -2.
    CacheNumber(std::floor(x));
}

} // namespace kelmo
