/*
 * Serves twelve one-argument functions from a single class, told apart by function number. The
 * constructor takes its texts from a static table, while Compute first asks IsValueInRange about
 * the domain and then switches to the matching maths helper. A new member therefore needs a table
 * entry and a case in Compute, and a case in IsValueInRange too when its domain is limited.
 */
#include "Engine/Spreadsheet/Functions/Maths/TrignometryFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

namespace {

// The texts are held as functions, so KSTR runs when the constructor asks for a text and not when
// the table is built.
struct TrigMember {
    int32_t function;
    String* (*name)();
    String* (*description)();
};

// Gives null for a number outside the table. The constructor then passes null texts on, and
// IsValueInRange uses the same lookup to refuse unknown functions.
const TrigMember* FindTrigMember(int32_t function)
{
    static const TrigMember kMembers[] = {
        { 4, [] { return KSTR("SIN"); }, [] { return KSTR("The SIN() function returns the sine of an angle."); } },
        { 5, [] { return KSTR("COS"); }, [] { return KSTR("The COS() function returns the cosine of an angle."); } },
        { 6, [] { return KSTR("TAN"); }, [] { return KSTR("The TAN() function returns the tangent of an angle."); } },
        { 7, [] { return KSTR("ASIN"); },
            [] {
                return KSTR("The ASIN() function returns the arcsine of a number in radians in the range -PI/2 to "
                            "PI/2.");
            } },
        { 8, [] { return KSTR("ACOS"); },
            [] {
                return KSTR("The ACOS() function returns the arccosine of a number in radians in the range 0 to PI.");
            } },
        { 9, [] { return KSTR("ATAN"); },
            [] {
                return KSTR("The ATAN() function returns the arctangent of a number in radians in the range -PI/2 to "
                            "PI/2.");
            } },
        { 24, [] { return KSTR("SINH"); },
            [] { return KSTR("The SINH() function returns the hyperbolic sine of a number."); } },
        { 25, [] { return KSTR("COSH"); },
            [] { return KSTR("The COSH() function returns the hyperbolic cosine of a number."); } },
        { 26, [] { return KSTR("TANH"); },
            [] { return KSTR("The TANH() function returns the hyperbolic tangent of a number."); } },
        { 704, [] { return KSTR("ASINH"); },
            [] { return KSTR("The ASINH() function returns the hyperbolic arcsine of a number."); } },
        { 705, [] { return KSTR("ACOSH"); },
            [] { return KSTR("The ACOSH() function returns the hyperbolic arccosine of a number."); } },
        { 706, [] { return KSTR("ATANH"); },
            [] { return KSTR("The ATANH() function returns the hyperbolic arctangent of a number."); } },
    };
    for (const TrigMember& member : kMembers) {
        if (member.function == function)
            return &member;
    }
    return nullptr;
}

} // namespace

TrignometryFunctionHandler::TrignometryFunctionHandler(int32_t function)
    : OneNumberFunctionHandler(3, function, FindTrigMember(function) ? FindTrigMember(function)->name() : nullptr, 2, 0,
        1, 1, FindTrigMember(function) ? FindTrigMember(function)->description() : nullptr)
{
    m_bPassRangesAsIs = true;
}

bool TrignometryFunctionHandler::IsValueInRange(int32_t function, double x, WorksheetError* errors)
{
    if (errors && errors->HasError())
        return true;
    // NaN and the infinities are refused here for every function, so the cases below compare
    // finite values only.
    if (!std::isfinite(x))
        return false;
    switch (function) {
    // The ends belong to the domain here: ASIN(1) is PI/2 and ACOS(-1) is PI.
    case 7:
    case 8:
        return x >= -1 && x <= 1;
    case 705:
        return x >= 1;
    // The ends are left out, unlike for ASIN, because the hyperbolic arctangent grows without
    // limit towards -1 and 1.
    case 706:
        return x > -1 && x < 1;
    default:
        // The remaining members take any finite number, so being in the table is enough.
        return FindTrigMember(function) != nullptr;
    }
}

// Writes the result on success only; after false the caller's variable keeps its old value. No
// error sink is passed to IsValueInRange, so the domain is really tested here.
bool TrignometryFunctionHandler::Compute(int32_t function, double x, double* result)
{
    if (!IsValueInRange(function, x))
        return false;
    double value = 0;
    switch (function) {
    case 4:
        value = MobileHelper::Sin(x);
        break;
    case 5:
        value = MobileHelper::Cos(x);
        break;
    case 6:
        value = MobileHelper::Tan(x);
        break;
    case 7:
        value = MobileHelper::ASin(x);
        break;
    case 8:
        value = MobileHelper::ACos(x);
        break;
    case 9:
        value = MobileHelper::ATan(x);
        break;
    case 24:
        value = MobileHelper::Sinh(x);
        break;
    case 25:
        value = MobileHelper::Cosh(x);
        break;
    case 26:
        value = MobileHelper::Tanh(x);
        break;
    case 704:
        value = WorkbookHelper::ASinh(x);
        break;
    case 705:
    case 706: {
        // These two helpers report failure through an error sink, so a local one is made and its
        // state turned into the plain false that callers expect.
        Ref<WorksheetError> errors = WorksheetError::Create();
        value = function == 705 ? WorkbookHelper::ACosh(x, errors.get()) : WorkbookHelper::ATanh(x, errors.get());
        if (errors->HasError())
            return false;
        break;
    }
    default:
        return false;
    }
    // An overflow (SINH or COSH far out) is no number a cell can show.
    if (!std::isfinite(value))
        return false;
    *result = value;
    return true;
}

} // namespace kelmo
