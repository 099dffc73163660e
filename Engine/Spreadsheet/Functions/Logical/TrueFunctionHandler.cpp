/*
 * Gives the constant TRUE for a call that takes no arguments.
 */
#include "Engine/Spreadsheet/Functions/Logical/TrueFunctionHandler.h"

namespace kelmo {

TrueFunctionHandler::TrueFunctionHandler()
    : FunctionHandler(5, 254, KSTR("TRUE"), 6, 0, 0, 0, KSTR("The TRUE() function returns the logical value TRUE."))
{
}

void TrueFunctionHandler::LogicalFunctionCallback(
    CellContext*, CellContentBase*, bool* result, uint32_t, uint32_t, ArgumentIterator*, CellStack*, WorksheetError*)
{
    // Context, argument and stack are ignored, so the answer cannot depend on the cell.
    if (result)
        *result = true;
}

} // namespace kelmo
