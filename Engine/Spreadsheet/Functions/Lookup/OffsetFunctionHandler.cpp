/*
 * Works out a rectangle moved and resized from a source range or cell, and caches the values found
 * in it. The rectangle is reckoned in doubles and checked against the sheet before it becomes
 * integer bounds, and the formula's own cell is ruled out before any cell of the area is
 * evaluated. The result is a CellArray of a single row that holds clones of the non-empty values,
 * column after column, so it does not keep the area's shape.
 */
#include "Engine/Spreadsheet/Functions/Lookup/OffsetFunctionHandler.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

OffsetFunctionHandler::OffsetFunctionHandler()
    : FunctionHandler(11, 78, KSTR("OFFSET"), 1, 0, 3, 5,
        KSTR("The OFFSET() returns a reference to a range that is a given number of rows and columns from a given "
             "reference."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    SetAllowErrorArgs(true);
}

void OffsetFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellStack local;
    stack = stack ? stack : &local;
    CellContentBase* source
        = arguments[0] ? WorkbookHelper::GetArgumentReference(arguments[0].get(), context) : nullptr;
    Worksheet* sheet = nullptr;
    // A single cell changes only top and left, so its height and width stay 1.
    double top = 0, left = 0, height = 1, width = 1;
    if (auto* range = DynamicCast<CellRange>(source)) {
        if (!range->GetValid())
            return CacheError(4);
        sheet = range->GetRefWorksheet();
        top = range->GetTop();
        left = range->GetLeft();
        height = range->GetRowCount(context);
        width = range->GetColumnCount(context);
    } else if (auto* reference = DynamicCast<CellReference>(source)) {
        if (!reference->GetValid())
            return CacheError(4);
        sheet = reference->GetRefWorksheet();
        top = reference->GetRow(context);
        left = reference->GetCol(context);
    } else {
        return CacheError(3);
    }
    // Row shift, column shift, height and width, in argument order. A missing argument keeps its
    // default: no shift, and the source's own size.
    double numbers[4] = { 0, 0, height, width };
    for (size_t i = 1; i < 5 && i < arguments.size(); ++i) {
        CellContentBase* argument = arguments[i].get();
        if (!argument)
            continue;
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
        if (type == 7)
            return CacheError(value->GetErrorValue(context, stack));
        // A logical or a text that is no number is refused too.
        if (type == 6 || !WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
            return CacheError(3);
        // Rounds downwards, so a shift of -1.5 moves by 2 and a height of 0.5 becomes 0, which is
        // refused below.
        numbers[i - 1] = std::floor(WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr));
    }
    top += numbers[0];
    left += numbers[1];
    height = numbers[2];
    width = numbers[3];
    // NaN has to be caught here, because it makes every comparison below false and would pass them
    // all.
    for (double x : { top, left, height, width }) {
        if (!std::isfinite(x))
            return CacheError(4);
    }
    if (height < 1 || width < 1)
        return CacheError(7);
    // The area must lie on the sheet.
    if (top < 0 || left < 0 || top + height > CellReference::GetSheetRows(sheet)
        || left + width > CellReference::GetSheetCols(sheet))
        return CacheError(4);
    // Converted only now that the checks have bounded the values by the sheet's size; a huge shift
    // would not fit an int32_t.
    const int32_t top32 = int32_t(top), left32 = int32_t(left);
    // Both ends are inclusive: top 2 with height 3 gives bottom 4.
    const int32_t bottom = int32_t(top + height) - 1, right = int32_t(left + width) - 1;
    // Evaluating the area would otherwise lead back to the formula being worked out. On another
    // sheet the same row and column are a different cell.
    if (context && context->GetWorksheet() == sheet) {
        const int32_t row = context->GetAbsRow(), col = context->GetAbsCol();
        if (row >= top32 && row <= bottom && col >= left32 && col <= right)
            return CacheError(100);
    }
    // Only the part the sheet has cells for.
    const int32_t lastRow = std::min(bottom, sheet->GetRowExtent() - 1);
    // An area wholly beyond the used cells gets a last row or column before its first, so the
    // loops do nothing and the empty result becomes an error.
    const int32_t lastCol = std::min(right, sheet->GetColExtent() - 1);
    // The first two tests keep a negative span from turning into a huge unsigned count. The limit
    // applies to all cells of the clipped area, empty ones included.
    if (lastRow >= top32 && lastCol >= left32
        && uint64_t(lastRow - top32 + 1) * uint64_t(lastCol - left32 + 1) > SpreadsheetLimits::kMaxRangeArrayCells)
        return CacheError(6);
    CellArray::Row values;
    // Columns form the outer loop: an area with a, b above c, d gives a, c, b, d.
    for (int32_t c = left32; c <= lastCol; ++c) {
        for (int32_t r = top32; r <= lastRow; ++r) {
            Cell* cell = sheet->GetCell(c, r);
            CellContentBase* value = cell ? cell->GetEvaluatedValue(stack) : nullptr;
            if (WorkbookHelper::GetCellContentType(value, context, stack) != 0)
                values.push_back(value->Clone_());
        }
    }
    if (values.empty())
        return CacheError(7);
    // Everything goes into one row, so a full area of 2 rows and 3 columns becomes 1 row of 6
    // values.
    std::vector<CellArray::Row> rows;
    rows.push_back(std::move(values));
    SetCachedValue(adoptRef(new CellArray(nullptr, std::move(rows))), context, stack);
}

} // namespace kelmo
