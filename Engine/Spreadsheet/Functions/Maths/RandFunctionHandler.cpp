#include "Engine/Spreadsheet/Functions/Maths/RandFunctionHandler.h"

#include <cstdlib>

namespace kelmo {

RandFunctionHandler::RandFunctionHandler()
    : FunctionHandler(
        1, 70, KSTR("RAND"), 2, 0, 0, 0, KSTR("The RAND() function returns a random number between 0 and 1."))
{
}

void RandFunctionHandler::NumberFunctionCallback(
    CellContext*, CellContentBase*, double* result, uint32_t, uint32_t, ArgumentIterator*, CellStack*, WorksheetError*)
{
    // rand() lies in [0, 2^31 - 1] here (RAND_MAX), so the scaled value
    // stays below 1.
    static_assert(RAND_MAX <= 2147483647);
    if (result)
        *result = double(std::rand()) * 0x1p-31;
}

} // namespace kelmo
