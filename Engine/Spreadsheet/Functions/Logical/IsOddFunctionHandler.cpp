/*
 * Answers ISODD by handing each step to the static methods of IsEvenFunctionHandler, so both
 * functions accept and refuse the same arguments; a change to those methods changes both.
 */
#include "Engine/Spreadsheet/Functions/Logical/IsOddFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Logical/IsEvenFunctionHandler.h"

namespace kelmo {

IsOddFunctionHandler::IsOddFunctionHandler()
    : FunctionHandler(
        0, 610, KSTR("ISODD"), 6, 0, 1, 1, KSTR("The ISODD() function returns true if the number argument is odd."))
{
    m_bPassRangesAsIs = true;
}

int32_t IsOddFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError*)
{
    // An empty argument list is passed on as a null argument, as ISEVEN does.
    return IsEvenFunctionHandler::ParityType(arguments.empty() ? nullptr : arguments[0].get(), context, stack);
}

void IsOddFunctionHandler::LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    // The false asks for odd. ParityOf returns before it looks at this flag when the argument is
    // absent, so that case is true here too.
    const bool odd = IsEvenFunctionHandler::ParityOf(argument, context, stack, false, errors);
    if (result)
        *result = odd;
}

void IsOddFunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    if (result)
        *result = IsEvenFunctionHandler::ParityError(argument, context, stack);
}

} // namespace kelmo
