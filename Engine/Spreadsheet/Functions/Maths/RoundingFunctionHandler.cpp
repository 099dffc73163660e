/*
 * Evaluates seven rounding functions with one class, told apart by the function number given to
 * the constructor. DoSetupCache picks one of four setup methods by that number; each reads its
 * arguments in order, caches the first error it meets and returns, or else computes a number. The
 * arithmetic on decimal places sits in two static methods, RoundToDigits and TruncateToDigits,
 * which touch no cache. Computed results pass through CacheFinite, so an infinity or NaN is never
 * cached as a number.
 */
#include "Engine/Spreadsheet/Functions/Maths/RoundingFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

namespace {

// The cases must match those of DoSetupCache; a number missing here gets a null description.
String* RoundingDescription(int32_t function)
{
    switch (function) {
    case 15:
        return KSTR("The ROUND() function rounds a number to a specified number of digits.");
    case 13:
        return KSTR("The FLOOR() function function rounds a number down, towards zero, to the nearest multiple of "
                    "significance.");
    case 12:
        return KSTR("The CEILING() function rounds a number up to the nearest integer or the nearest multiple of "
                    "significance.");
    case 38:
        return KSTR("The ROUNDUP() function rounds a number up, away from zero.");
    case 37:
        return KSTR("The ROUNDDOWN() function rounds a number down, towards zero.");
    case 1052:
        return KSTR("The MROUND() function returns a number rounded to the desired multiple.");
    case 33:
        return KSTR("The TRUNC() function converts a number to an integer by removing the decimal (fractional) "
                    "part.");
    default:
        return nullptr;
    }
}

} // namespace

RoundingFunctionHandler::RoundingFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, RoundingDescription(function))
{
    // FLOOR and MROUND judge error arguments in order themselves.
    if (function == 13 || function == 1052)
        m_AllowErrorArgs = true;
    // SetupMRound has to see a CellRange as such in order to refuse it, while SetupTrunc resolves
    // its arguments through GetValueToUse.
    m_bPassRangesAsIs = function == 1052 || function == 33;
}

double RoundingFunctionHandler::RoundToDigits(double x, int32_t digits, int32_t mode)
{
    // Beyond every double's magnitude the result is 0.
    if (digits < -308)
        return 0;
    return MobileHelper::RoundDecimal(x, digits, mode);
}

double RoundingFunctionHandler::TruncateToDigits(double x, int32_t digits)
{
    // From -309 down the scale would shrink towards 0 and the division by it could not give a
    // usable number.
    if (digits < -308)
        return 0;
    // Shifts the wanted digits left of the point, cuts the rest as an integer and shifts back: for
    // 0.29 and 2 digits, 0.29 * 100 is 28.999999999999996, cut to 28, giving 0.28. With -2 digits
    // 1234.5 becomes 12.345, then 12, then 1200. A very large digit count makes the scale
    // infinite, and the test below then returns x unchanged.
    const double scale = std::pow(10.0, digits);
    const double scaled = x * scale;
    // At 2^53 and beyond a double has no fraction left to cut at this
    // scale (and a 64-bit integer could not hold it).
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0)
        return x;
    const double result = double(WorkbookHelper::SaturatingInt64(scaled)) / scale;
    return result == 0 ? 0.0 : result;
}

// Last step of the setup methods: overflow in the arithmetic surfaces here as #NUM!.
void RoundingFunctionHandler::CacheFinite(double value)
{
    if (!std::isfinite(value))
        return CacheError(6);
    CacheNumber(value);
}

void RoundingFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    switch (m_eFunction) {
    case 15:
    case 13:
    case 12:
        return SetupSignificance(context, arguments, stack);
    case 38:
    case 37:
        return SetupRoundUpDown(context, arguments, stack);
    case 1052:
        return SetupMRound(context, arguments, stack);
    case 33:
        return SetupTrunc(context, arguments, stack);
    default:
        return CacheError(3);
    }
}

// Serves ROUND, FLOOR and CEILING, which share the reading of two arguments and differ in the last
// step. The first argument is judged completely before the second, so its error wins when both are
// bad.
void RoundingFunctionHandler::SetupSignificance(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double values[2] = { 0, 0 };
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        // FLOOR meets error arguments here, in argument order.
        if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7)
            return CacheError(value->GetErrorValue(context, stack));
        if (!WorkbookHelper::ArgumentAsNumber(value.get(), context, stack, &values[i]))
            return CacheError(3);
    }
    const double number = values[0];
    if (!std::isfinite(number) || !std::isfinite(values[1]))
        return CacheError(6);
    // Floor and Ceiling report a refused pair of operands through this object, so it must be
    // checked before result is used. ROUND leaves it untouched.
    Ref<WorksheetError> errors = WorksheetError::Create();
    double result = 0;
    if (m_eFunction == 15)
        result = RoundToDigits(number, WorkbookHelper::SaturatingInt32(values[1]), 0);
    else if (m_eFunction == 13)
        result = WorkbookHelper::Floor(number, values[1], errors.get());
    else
        result = WorkbookHelper::Ceiling(number, values[1], errors.get());
    if (errors->HasError())
        return CacheError(errors->GetErrorType());
    CacheFinite(result);
}

// ROUNDUP and ROUNDDOWN differ only in the mode passed on: ROUNDUP(-2.1,0) is -3 and
// ROUNDDOWN(-2.9,0) is -2.
void RoundingFunctionHandler::SetupRoundUpDown(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // An empty value is 0 and a logical 1 or 0; a text must read as a
    // number.
    double values[2] = { 0, 0 };
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7)
            return CacheError(value->GetErrorValue(context, stack));
        if (!WorkbookHelper::ArgumentAsNumber(value.get(), context, stack, &values[i]))
            return CacheError(3);
    }
    // Only the number is tested, as the digit count goes through SaturatingInt32 before use.
    if (!std::isfinite(values[0]))
        return CacheError(6);
    CacheFinite(RoundToDigits(values[0], WorkbookHelper::SaturatingInt32(values[1]), m_eFunction == 38 ? 1 : 2));
}

void RoundingFunctionHandler::SetupMRound(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double values[2] = { 0, 0 };
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        // Tested on the raw argument, before GetValueToUse could turn the range into a single
        // value.
        if (DynamicCast<CellRange>(argument))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
        if (type == 7)
            return CacheError(value->GetErrorValue(context, stack));
        // Text, even numeric text, logicals and empty cells are refused.
        if (type != 2)
            return CacheError(3);
        values[i] = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    }
    const double number = values[0], multiple = values[1];
    // Must come before the division below. It also precedes the sign test, so MROUND(-5,0) is 0.
    if (multiple == 0)
        return CacheNumber(0);
    // Past this test the quotient is not negative, so adding 0.5 and taking the floor rounds
    // halves away from zero for both signs.
    if ((number < 0 && multiple > 0) || (number > 0 && multiple < 0))
        return CacheError(6);
    // MROUND(7,3): 7 / 3 + 0.5 is about 2.83, the floor is 2 and the result 6. MROUND(-7,-3) has
    // the same quotient and gives -6.
    const double result = multiple * std::floor(number / multiple + 0.5);
    // A zero number with a negative multiple yields -0.0, which is replaced by plain 0.
    CacheFinite(result == 0 ? 0.0 : result);
}

void RoundingFunctionHandler::SetupTrunc(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double values[2] = { 0, 0 };
    // The bound on arguments.size() makes the digit count optional: when it is left out, values[1]
    // stays 0 and TRUNC(8.9) is 8.
    for (size_t i = 0; i < 2 && i < arguments.size(); ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        if (!WorkbookHelper::ArgumentAsNumber(value.get(), context, stack, &values[i]))
            return CacheError(3);
    }
    if (!std::isfinite(values[0]))
        return CacheError(6);
    CacheFinite(TruncateToDigits(values[0], WorkbookHelper::SaturatingInt32(values[1])));
}

} // namespace kelmo
