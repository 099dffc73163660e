/*
 * Reads one number from the argument, lets ComputeMember work on it and turns each way of failing
 * into an error code. DoGetType_ announces a number (2) or an error (7), and the two callbacks
 * deliver the value or the code, so all three read the argument through the same helper.
 */
#include "Engine/Spreadsheet/Functions/OneNumberFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

namespace kelmo {

int32_t OneNumberFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError*)
{
    CellContentBase* argument = arguments.empty() ? nullptr : arguments[0].get();
    double x = 0, result = 0;
    int32_t error = 0;
    // The whole calculation runs just to learn the type, since a domain failure or an overflow
    // shows only when the member is computed.
    if (!WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &x, &error) || !ComputeMember(x, &result))
        return 7;
    return 2;
}

void OneNumberFunctionHandler::NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result,
    uint32_t index, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    // Later arguments leave the result and the error sink untouched.
    if (index != 0)
        return;
    double x = 0, value = 0;
    int32_t error = 0;
    if (!WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &x, &error)) {
        if (errors)
            errors->SetErrorType(error);
        return;
    }
    if (!ComputeMember(x, &value)) {
        if (errors)
            errors->SetInvalidNumber();
        return;
    }
    if (result)
        *result = value;
}

void OneNumberFunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    double x = 0;
    int32_t error = 0;
    // A numeric-like value that reaches here failed the domain test.
    const bool numeric = WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &x, &error);
    // ASIN(2) reads as the number 2 and so gives 6 (#NUM!); an unreadable argument keeps the code
    // the reader gave.
    if (result)
        *result = numeric ? 6 : error;
}

} // namespace kelmo
