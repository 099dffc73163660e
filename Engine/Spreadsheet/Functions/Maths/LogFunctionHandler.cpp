/*
 * Reads a number and an optional base, checks both, and leaves the logarithm to
 * WorkbookHelper::BaseLog, whose recorded error becomes the cached one.
 */
#include "Engine/Spreadsheet/Functions/Maths/LogFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

LogFunctionHandler::LogFunctionHandler()
    : FunctionHandler(1, 18, KSTR("LOG"), 2, 0, 1, 2,
        KSTR("The LOG() function returns the logarithm of a number to the base you specify."))
{
    m_bPassRangesAsIs = true;
}

void LogFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* number = arguments.empty() ? nullptr : arguments[0].get();
    CellContentBase* base = arguments.size() > 1 ? arguments[1].get() : nullptr;
    // Both arguments are tested here first, so one without a value gives 3 even if the other holds
    // an error.
    if (WorkbookHelper::HasNoValueToUse(number, context) || WorkbookHelper::HasNoValueToUse(base, context))
        return CacheError(3);
    RefPtr<CellContentBase> numberValue = WorkbookHelper::GetValueToUse(number, context);
    RefPtr<CellContentBase> baseValue = WorkbookHelper::GetValueToUse(base, context);
    // The number comes before the base, so its error is the one reported when both are bad.
    for (CellContentBase* value : { numberValue.get(), baseValue.get() }) {
        if (WorkbookHelper::GetCellContentType(value, context, stack) == 7)
            return CacheError(value->GetErrorValue(context, stack));
        if (!WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, nullptr))
            return CacheError(3);
    }
    const double x = WorkbookHelper::GetCellContentValueAsNumber(numberValue.get(), context, stack, nullptr);
    // One argument: base 10. A second argument with no value: base 0.
    const double b = arguments.size() < 2
        ? 10
        : WorkbookHelper::GetCellContentValueAsNumber(baseValue.get(), context, stack, nullptr);
    if (!std::isfinite(x) || !std::isfinite(b))
        return CacheError(6);
    Ref<WorksheetError> errors = WorksheetError::Create();
    // Both operands are finite by now. BaseLog reports a failure through the sink, so the result
    // counts only if no error was recorded.
    const double result = WorkbookHelper::BaseLog(x, b, errors.get());
    if (errors->HasError())
        return CacheError(errors->GetErrorType());
    CacheNumber(result);
}

} // namespace kelmo
