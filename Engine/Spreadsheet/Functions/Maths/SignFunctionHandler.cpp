/*
 * Evaluates SIGN through callbacks rather than a cached result. DoGetType_ decides whether the
 * argument yields a number (2) or an error (7), NumberFunctionCallback computes the sign, and
 * ErrorFunctionCallback names the error. The three resolve the argument separately through
 * GetValueToUse, so a change to what counts as an error must be made in both DoGetType_ and
 * ErrorFunctionCallback.
 */
#include "Engine/Spreadsheet/Functions/Maths/SignFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

SignFunctionHandler::SignFunctionHandler()
    : FunctionHandler(1, 44, KSTR("SIGN"), 2, 0, 1, 1, KSTR("The SIGN() function returns the sign of a number."))
{
    m_bPassRangesAsIs = true;
}

int32_t SignFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError*)
{
    CellContentBase* argument = arguments.empty() ? nullptr : arguments[0].get();
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return 7;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
    if (type == 7)
        return 7;
    // Type 1 is text: it passes when it reads as a number and is an error otherwise.
    if (type == 1 && !WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
        return 7;
    return 2;
}

void SignFunctionHandler::NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    const double x = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    // Tested first because NaN fails both comparisons below and would come out as 0. On this path
    // result stays unwritten and the error goes into errors.
    if (!std::isfinite(x)) {
        if (errors)
            errors->SetInvalidNumber();
        return;
    }
    if (result)
        *result = x < 0 ? -1 : x > 0 ? 1 : 0;
}

void SignFunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    if (!result)
        return;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // An argument that is itself an error keeps its own code; one that merely cannot be used, such
    // as the text "abc", gives 3.
    if (WorkbookHelper::HasNoValueToUse(argument, context) || !value
        || WorkbookHelper::GetCellContentType(value.get(), context, stack) != 7)
        *result = 3;
    else
        *result = value->GetErrorValue(context, stack);
}

} // namespace kelmo
