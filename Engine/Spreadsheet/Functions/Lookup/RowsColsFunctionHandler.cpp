/*
 * Answers both functions from one handler, with m_eFunction choosing between the row count and the
 * column count. The argument is first resolved to a range, array or reference, being evaluated
 * when it is something else, and the count taken from that shape is cached.
 */
#include "Engine/Spreadsheet/Functions/Lookup/RowsColsFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

RowsColsFunctionHandler::RowsColsFunctionHandler(int32_t function)
    : FunctionHandler(0, function, function == 75 ? KSTR("ROWS") : KSTR("COLUMNS"), 2, 0, 1, 1,
        function == 75 ? KSTR("The ROWS() function returns the number of rows in an array.")
                       : KSTR("The COLUMNS() function returns the number of columns in an array."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    SetAllowReferencesToErrors(true);
}

void RowsColsFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument
        = arguments[0] ? WorkbookHelper::GetArgumentReference(arguments[0].get(), context) : nullptr;
    RefPtr<CellContentBase> keep;
    // An expression has no shape until it is evaluated. The result is held in keep because
    // argument is only a raw pointer to it.
    if (argument && !argument->IsReference() && !DynamicCast<CellArray>(argument)) {
        keep = argument->EvaluateToValueArrayOrRange(context, stack);
        argument = keep.get();
    }
    if (DynamicCast<CellReference>(argument))
        return CacheNumber(1);
    // A plain number or text has no rows or columns to count.
    if (!DynamicCast<CellRange>(argument) && !DynamicCast<CellArray>(argument))
        return CacheError(3);
    CacheNumber(m_eFunction == 75 ? argument->GetRowCount(context) : argument->GetColumnCount(context));
}

} // namespace kelmo
