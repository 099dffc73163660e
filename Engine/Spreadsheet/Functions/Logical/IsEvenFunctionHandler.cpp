/*
 * Tests the parity of one argument for ISEVEN, and through the same static methods for ISODD.
 * ParityType settles whether the call gives a logical (6) or an error (7), ParityOf works out the
 * logical and ParityError the error code. The two callbacks just pass their argument to these
 * methods and store the answer. The three methods must agree on which arguments are refused, since
 * each judges the argument afresh and no state is kept between them.
 */
#include "Engine/Spreadsheet/Functions/Logical/IsEvenFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

IsEvenFunctionHandler::IsEvenFunctionHandler()
    : FunctionHandler(
        0, 609, KSTR("ISEVEN"), 6, 0, 1, 1, KSTR("The ISEVEN() function returns true if the number argument is even."))
{
    m_bPassRangesAsIs = true;
}

int32_t IsEvenFunctionHandler::ParityType(CellContentBase* argument, CellContext* context, CellStack* stack)
{
    const int32_t type = WorkbookHelper::GetCellContentType(argument, context, stack);
    if (type == 6 || type == 7)
        return 7;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    if (!WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
        return 7;
    const double x = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    // A number that is infinite or NaN has no parity, so the type is already an error here,
    // matching the test in ParityOf.
    return std::isfinite(x) ? 6 : 7;
}

bool IsEvenFunctionHandler::ParityOf(
    CellContentBase* argument, CellContext* context, CellStack* stack, bool wantEven, WorksheetError* errors)
{
    if (!argument)
        return true;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    const double x = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    if (!std::isfinite(x)) {
        if (errors)
            errors->SetInvalidNumber();
        return false;
    }
    // Parity of the truncated double: a 32-bit integer would saturate and
    // call 3000000002 odd.
    const bool even = std::fmod(std::trunc(x), 2) == 0;
    // The remainder takes the sign of the number: -3.7 truncates to -3 and leaves -1. Comparing
    // with 0 rather than 1 therefore classes negative numbers correctly.
    return wantEven ? even : !even;
}

int32_t IsEvenFunctionHandler::ParityError(CellContentBase* argument, CellContext* context, CellStack* stack)
{
    // An argument that is itself an error passes its own code on.
    if (WorkbookHelper::GetCellContentType(argument, context, stack) == 7)
        return argument->GetErrorValue(context, stack);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // Once ParityType has refused an argument that is neither logical nor error yet reads as a
    // number, what remains is a number that is not finite: code 6. A logical, or text that is no
    // number, gets 3.
    if (WorkbookHelper::GetCellContentType(argument, context, stack) != 6
        && WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
        return 6;
    return 3;
}

int32_t IsEvenFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError*)
{
    return ParityType(arguments.empty() ? nullptr : arguments[0].get(), context, stack);
}

void IsEvenFunctionHandler::LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    // Worked out even without a result pointer, so that ParityOf can still record its error.
    const bool even = ParityOf(argument, context, stack, true, errors);
    if (result)
        *result = even;
}

void IsEvenFunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    if (result)
        *result = ParityError(argument, context, stack);
}

} // namespace kelmo
