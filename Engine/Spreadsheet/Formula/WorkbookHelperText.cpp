/*
 * Small conversions of cell values to text and numbers, and of doubles to 64-bit integers, with a
 * defined result for missing or out-of-range input.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Spreadsheet/Formula/CellContext.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <cmath>
#include <limits>

namespace kelmo {

bool WorkbookHelper::Use1904DateSystemOf(CellContext* context)
{
    Worksheet* sheet = context ? context->GetWorksheet() : nullptr;
    return sheet && sheet->Use1904DateSystem();
}

Ref<String> WorkbookHelper::ArgumentValueText(CellContentBase* value, CellContext* context, CellStack* stack)
{
    RefPtr<String> text = GetCellContentValueAsText(value, context, -1, stack, nullptr);
    // A null text becomes an empty string, so the returned Ref always has an object behind it.
    return text ? Ref<String>(*text) : String::Create();
}

Ref<String> WorkbookHelper::ArgumentDisplayText(CellContentBase* value, CellContext* context, CellStack* stack)
{
    Ref<MutableString> text = MutableString::Create();
    DisplayStringFromCellBase(value, context, *text, stack, nullptr);
    return text;
}

bool WorkbookHelper::ArgumentAsNumber(CellContentBase* value, CellContext* context, CellStack* stack, double* number)
{
    if (GetCellContentType(value, context, stack) == 7)
        return false;
    if (!CanCellContentBeTreatedAsValue(value, context, true, stack, nullptr))
        return false;
    *number = GetCellContentValueAsNumber(value, context, stack, nullptr);
    return true;
}

int64_t WorkbookHelper::SaturatingInt64(double x)
{
    if (std::isnan(x))
        return 0;
    // As a double this literal rounds up to 2^63, one past the largest int64_t, so equality must
    // saturate too. The next lower double, 2^63 - 1024, still fits the cast below.
    if (x >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    // Drops the fraction toward zero: -2.7 gives -2.
    return static_cast<int64_t>(x);
}

} // namespace kelmo
