/*
 * Evaluates the one-argument maths functions, chosen by function number. The constructor hands the
 * name and description from a table to OneNumberFunctionHandler, and ComputeMember forwards to the
 * static Compute for the value. Compute answers false for anything without a finite result, and
 * writes to *result only when it answers true.
 */
#include "Engine/Spreadsheet/Functions/Maths/MathFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

namespace {

// The texts are held as functions, so KSTR runs when a handler is constructed rather than when the
// table is built.
struct MathMember {
    int32_t function;
    String* (*name)();
    String* (*description)();
};

const MathMember* FindMathMember(int32_t function)
{
    static const MathMember kMembers[] = {
        { 11, [] { return KSTR("SQRT"); },
            [] { return KSTR("The SQRT() function returns the square root of a number."); } },
        { 14, [] { return KSTR("ABS"); },
            [] { return KSTR("The ABS() function returns the absolute value of a number."); } },
        { 16, [] { return KSTR("EVEN"); },
            [] { return KSTR("The EVEN() function rounds a number to the nearest even integer."); } },
        { 17, [] { return KSTR("ODD"); },
            [] { return KSTR("The ODD() function rounds a number to the nearest odd integer."); } },
        { 19, [] { return KSTR("LOG10"); },
            [] { return KSTR("The LOG10() function returns the base-10 logarithm of a number."); } },
        { 20, [] { return KSTR("EXP"); },
            [] { return KSTR("The EXP() function returns e raised to the power of a given function."); } },
        { 21, [] { return KSTR("FACT"); },
            [] { return KSTR("The FACT() function returns the factorial of a number."); } },
        { 28, [] { return KSTR("LN"); },
            [] { return KSTR("The LN() function returns the natural logarithm of a number."); } },
    };
    for (const MathMember& member : kMembers) {
        if (member.function == function)
            return &member;
    }
    return nullptr;
}

} // namespace

// The base takes the name in its constructor, so the lookup happens in the initialiser list and is
// tested for null there; an unknown number gives null texts.
MathFunctionHandler::MathFunctionHandler(int32_t function)
    : OneNumberFunctionHandler(1, function, FindMathMember(function) ? FindMathMember(function)->name() : nullptr, 2, 0,
        1, 1, FindMathMember(function) ? FindMathMember(function)->description() : nullptr)
{
    m_bPassRangesAsIs = true;
}

bool MathFunctionHandler::Compute(int32_t function, double x, double* result)
{
    if (!std::isfinite(x))
        return false;
    double value = 0;
    switch (function) {
    case 11:
        // 0 is accepted here but not by the logarithms, which go to minus infinity there.
        if (x < 0)
            return false;
        value = std::sqrt(x);
        break;
    case 14:
        value = MobileHelper::Abs(x);
        break;
    case 16:
        value = MobileHelper::Even(x);
        break;
    case 17:
        value = MobileHelper::Odd(x);
        break;
    case 19:
        if (x <= 0)
            return false;
        value = std::log10(x);
        break;
    case 20:
        // Above about 709.78 this is infinite and fails the final test; far below 0 it underflows
        // to 0, a valid result.
        value = std::exp(x);
        break;
    case 21: {
        Ref<WorksheetError> errors = WorksheetError::Create();
        // The factorial works on a 32-bit whole number and reports failure through a local sink,
        // which becomes a plain false.
        value = WorkbookHelper::Factorial(WorkbookHelper::SaturatingInt32(x), errors.get());
        if (errors->HasError())
            return false;
        break;
    }
    case 28:
        if (x <= 0)
            return false;
        value = std::log(x);
        break;
    default:
        return false;
    }
    if (!std::isfinite(value))
        return false;
    *result = value;
    return true;
}

} // namespace kelmo
