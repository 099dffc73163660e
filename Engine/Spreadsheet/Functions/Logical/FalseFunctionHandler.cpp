/*
 * Supplies a constant FALSE through the out parameter of the logical callback; the constructor
 * sets both argument limits to 0, so no argument matters.
 */
#include "Engine/Spreadsheet/Functions/Logical/FalseFunctionHandler.h"

namespace kelmo {

FalseFunctionHandler::FalseFunctionHandler()
    : FunctionHandler(5, 255, KSTR("FALSE"), 6, 0, 0, 0, KSTR("The FALSE() function returns the logical value FALSE."))
{
}

void FalseFunctionHandler::LogicalFunctionCallback(
    CellContext*, CellContentBase*, bool* result, uint32_t, uint32_t, ArgumentIterator*, CellStack*, WorksheetError*)
{
    if (result)
        *result = false;
}

} // namespace kelmo
