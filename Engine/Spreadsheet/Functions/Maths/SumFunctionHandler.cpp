/*
 * Adds up the numbers that ForEachSummedNumber hands over and caches either the total or the error
 * code that ended the walk.
 */
#include "Engine/Spreadsheet/Functions/Maths/SumFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Maths/SummedNumbers.h"

#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"

namespace kelmo {

SumFunctionHandler::SumFunctionHandler()
    : FunctionHandler(1, 0, KSTR("SUM"), -1, 0, 1, kUnlimitedArgs,
        KSTR("The SUM() function adds all the numbers in a range of cells."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

RefPtr<CellNumberFormat> SumFunctionHandler::GetPreferredNumberFormat(
    const FunctionArguments& arguments, CellContext* context) const
{
    // With A1 in display type 0 and B1 in a currency format, SUM(A1,B1) takes B1's format; null
    // arguments are passed over.
    for (const RefPtr<CellContentBase>& argument : arguments) {
        if (!argument)
            continue;
        RefPtr<CellNumberFormat> format = argument->GetPreferredNumberFormat(context);
        if (format && format->GetDisplayType() != 0)
            return format;
    }
    return nullptr;
}

void SumFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double total = 0;
    // Some numbers may already be in the total when an error turns up; that partial sum is
    // dropped, because a non-zero code is cached instead.
    const int32_t error = ForEachSummedNumber(context, arguments, stack, [&](double x) { total += x; });
    if (error != 0)
        CacheError(error);
    else
        CacheNumber(total);
}

} // namespace kelmo
