/*
 * Serves PI() from one 15-digit constant, held here as a bit pattern and in the header as a
 * decimal, reading no argument and raising no error.
 */
#include "Engine/Spreadsheet/Functions/Maths/PiFunctionHandler.h"

#include <bit>
#include <cstdint>

namespace kelmo {

namespace {

// 3.14159265358979: seven units in the last place below the double nearest
// to pi, so PI()*2 is exactly 6.28318530717958.
constexpr double kFifteenDigitPi = std::bit_cast<double>(uint64_t(0x400921FB54442D11));
// Stops the build if the bit pattern and the header's decimal ever differ, which would make PI()
// disagree with the functions that use kPi.
static_assert(kFifteenDigitPi == PiFunctionHandler::kPi);

} // namespace

PiFunctionHandler::PiFunctionHandler()
    : FunctionHandler(1, 27, KSTR("PI"), 2, 0, 0, 0,
        KSTR("The PI() function returns the value of PI (3.14159265358979) accurate to 15 digits."))
{
}

// The type never depends on the arguments or the stack.
int32_t PiFunctionHandler::DoGetType_(CellContext*, const FunctionArguments&, CellStack*, WorksheetError*)
{
    return m_eBaseType;
}

void PiFunctionHandler::NumberFunctionCallback(
    CellContext*, CellContentBase*, double* result, uint32_t, uint32_t, ArgumentIterator*, CellStack*, WorksheetError*)
{
    if (result)
        *result = kFifteenDigitPi;
}

void PiFunctionHandler::ErrorFunctionCallback(
    CellContext*, CellContentBase*, int32_t*, uint32_t, uint32_t, ArgumentIterator*, CellStack*, WorksheetError*)
{
}

} // namespace kelmo
