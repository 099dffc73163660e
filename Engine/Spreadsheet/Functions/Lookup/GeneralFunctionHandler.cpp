/*
 * Gives row or column numbers, counted from 1, for ROW and COLUMN. One class serves both, and the
 * function number chosen at construction decides which coordinate is read. DoSetupCache caches a
 * single number for the formula's own cell or a single reference, and an array for a range.
 */
#include "Engine/Spreadsheet/Functions/Lookup/GeneralFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

// 51 means ROW; any other number makes a COLUMN handler.
GeneralFunctionHandler::GeneralFunctionHandler(int32_t function)
    : FunctionHandler(0, function, function == 51 ? KSTR("ROW") : KSTR("COLUMN"), 2, 0, 0, 1,
        function == 51 ? KSTR("The ROW() function returns the row number of a reference.")
                       : KSTR("The COLUMN() function returns the column number of a reference."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    SetAllowErrorArgs(true);
}

bool GeneralFunctionHandler::ConvertRangeArgumentToArray(CellContentBase* argument, uint32_t) const
{
    // A range has to stay a range, since DoSetupCache needs its bounds and not the values in its
    // cells.
    return !DynamicCast<CellRange>(argument);
}

void GeneralFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    const bool row = m_eFunction == 51;
    if (arguments.empty()) {
        if (!context)
            return CacheError(3);
        // Coordinates are stored from 0, so the fifth row is 4 and gives 5.
        return CacheNumber(double(row ? context->GetAbsRow() : context->GetAbsCol()) + 1);
    }
    CellContentBase* argument
        = arguments[0] ? WorkbookHelper::GetArgumentReference(arguments[0].get(), context) : nullptr;
    if (auto* reference = DynamicCast<CellReference>(argument))
        return CacheNumber(double(row ? reference->GetRow(context) : reference->GetCol(context)) + 1);
    auto* range = DynamicCast<CellRange>(argument);
    // An empty argument, or one that is no reference, ends here.
    if (!range)
        return CacheError(101);
    // Tested before the bounds are read below.
    if (!range->GetValid())
        return CacheError(4);
    std::vector<CellArray::Row> rows;
    // ROW makes one row per sheet row and ignores the width: B3:D5 gives the upright array
    // {3;4;5}.
    if (row) {
        for (int32_t r = range->GetTop(); r <= range->GetBottom(); ++r)
            rows.push_back(CellArray::Row { adoptRef(new CellNumberContent(nullptr, double(r) + 1)) });
    } else {
        // COLUMN makes a single row and ignores the height: B3:D5 gives {2,3,4}.
        CellArray::Row numbers;
        for (int32_t c = range->GetLeft(); c <= range->GetRight(); ++c)
            numbers.push_back(adoptRef(new CellNumberContent(nullptr, double(c) + 1)));
        rows.push_back(std::move(numbers));
    }
    SetCachedValue(adoptRef(new CellArray(nullptr, std::move(rows))), context, stack);
}

} // namespace kelmo
