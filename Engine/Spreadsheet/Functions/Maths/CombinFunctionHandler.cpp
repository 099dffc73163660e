/*
 * Computes COMBIN, and PERMUT through IsOrdered, one argument per callback. The iterator made by
 * newArgumentIterator carries the first count to the second callback, so argument 0 must be
 * handled before argument 1. DoGetType_ runs the whole calculation just to tell a number from an
 * error, while NumberFunctionCallback yields the value and ErrorFunctionCallback the error code.
 * All three read arguments through ReadCount, so they agree on what is usable.
 */
#include "Engine/Spreadsheet/Functions/Maths/CombinFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

CombinFunctionHandler::CombinFunctionHandler()
    : CombinFunctionHandler(47, KSTR("COMBIN"),
        KSTR("The COMBIN() function returns the number of combinations of choosing the second argument from a "
             "population the size of the first argument."))
{
}

CombinFunctionHandler::CombinFunctionHandler(int32_t function, String* name, String* description)
    : FunctionHandler(3, function, name, 2, 0, 2, 2, description)
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

Ref<ArgumentIterator> CombinFunctionHandler::newArgumentIterator(
    CellContext*, const FunctionArguments& arguments, uint32_t)
{
    return adoptRef(new CombinArgumentIterator(this, &arguments));
}

bool CombinFunctionHandler::ReadCount(
    CellContentBase* argument, CellContext* context, CellStack* stack, int32_t* value, int32_t* error)
{
    // A range gives its top-left cell whatever the formula's row.
    RefPtr<CellContentBase> single = WorkbookHelper::GetValueToUse(argument, context);
    const int32_t type = WorkbookHelper::GetCellContentType(single.get(), context, stack);
    // An error value keeps its own code, so it is tested before the check that answers 3.
    if (type == 7) {
        *error = single->GetErrorValue(context, stack);
        return false;
    }
    if (!WorkbookHelper::CanCellContentBeTreatedAsValue(single.get(), context, true, stack, nullptr)) {
        *error = 3;
        return false;
    }
    // The bounds apply to the number with its fraction: 2147483647.9 is accepted, as it truncates
    // to 2147483647, while 2147483648 is not.
    const double number = WorkbookHelper::GetCellContentValueAsNumber(single.get(), context, stack, nullptr);
    // A count past 32 bits would be read as another count.
    if (!std::isfinite(number) || number >= 2147483648.0 || number <= -2147483649.0) {
        *error = 6;
        return false;
    }
    *value = WorkbookHelper::SaturatingInt32(number);
    return true;
}

bool CombinFunctionHandler::Count(int32_t n, int32_t k, bool ordered, double* result)
{
    // With these ruled out n - k cannot overflow, and k = 0 skips either loop and gives 1.
    if (n < 0 || k < 0 || n < k)
        return false;
    // k factors, multiplied before dividing so that the running value stays
    // a whole number while it is exact; the loop ends once it overflows,
    // which happens within about a thousand factors for any large k.
    double value = 1;
    if (ordered) {
        for (int32_t i = 0; i < k && std::isfinite(value); ++i)
            value *= double(n - i);
    } else {
        // C(n, k) equals C(n, n - k), so the shorter product is used. For n = 5, k = 2 the value
        // goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10; the ordered loop gives 5 * 4 = 20.
        const int32_t smaller = std::min(k, n - k);
        for (int32_t i = 1; i <= smaller && std::isfinite(value); ++i)
            value = value * double(n - smaller + i) / double(i);
        // Rounding clears any residue of the divisions; from 2^53 up a double holds no fraction,
        // so there is nothing to round.
        if (value < 9007199254740992.0)
            value = std::round(value);
    }
    if (!std::isfinite(value))
        return false;
    *result = value;
    return true;
}

int32_t CombinFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError*)
{
    int32_t values[2] = { 0, 0 }, error = 0;
    for (size_t i = 0; i < 2; ++i) {
        if (!ReadCount(i < arguments.size() ? arguments[i].get() : nullptr, context, stack, &values[i], &error))
            return 7;
    }
    double result = 0;
    return Count(values[0], values[1], IsOrdered(), &result) ? m_eBaseType : 7;
}

void CombinFunctionHandler::NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result,
    uint32_t index, uint32_t, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors)
{
    auto* counts = dynamic_cast<CombinArgumentIterator*>(iterator);
    int32_t value = 0, error = 0;
    if (index > 1) {
        if (errors)
            errors->SetInvalidArgs();
        return;
    }
    if (!ReadCount(argument, context, stack, &value, &error)) {
        if (errors)
            errors->SetErrorType(error);
        return;
    }
    if (index == 0) {
        if (counts)
            counts->m_iNumber = value;
        return;
    }
    double count = 0;
    // Without the expected iterator there is no n to use, so that case ends as #NUM! too.
    if (!counts || !Count(counts->m_iNumber, value, IsOrdered(), &count)) {
        if (errors)
            errors->SetInvalidNumber();
        return;
    }
    if (result)
        *result = count;
}

void CombinFunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result,
    uint32_t index, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    // The first error found stands: a code set for n is not replaced by one for k.
    if (!result || *result)
        return;
    // Count is not called here: with both arguments readable the code becomes 6 at once, so the
    // answer has meaning only for a formula already known to give no number.
    int32_t value = 0, error = 0;
    if (!ReadCount(argument, context, stack, &value, &error))
        *result = error;
    else if (index == 1)
        *result = 6;
}

} // namespace kelmo
