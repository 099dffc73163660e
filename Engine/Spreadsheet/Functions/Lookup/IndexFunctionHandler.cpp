/*
 * Selects a cell, row, column or the whole of a source by row and column numbers from 1, where 0
 * stands for all of that dimension. DoSetupCache resolves the source, checks the numbers against
 * its size and then splits the work. IndexReference answers a range or cell reference with a new
 * reference, while IndexArray copies values out of an array or single value. Both rely on the
 * numbers having been checked against the size, and they test the cases in the same order.
 */
#include "Engine/Spreadsheet/Functions/Lookup/IndexFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

IndexFunctionHandler::IndexFunctionHandler()
    : FunctionHandler(0, 66, KSTR("INDEX"), -1, 0, 2, 4,
        KSTR("The INDEX() function returns a value or reference of the cell at the intersection of the particular "
             "row and column in a given range."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

void IndexFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* source
        = arguments[0] ? WorkbookHelper::GetArgumentReference(arguments[0].get(), context) : nullptr;
    RefPtr<CellContentBase> keep;
    // Anything that is not yet a reference, range or array is evaluated. The result is owned by
    // keep, as source is a raw pointer and is used until the method ends.
    if (source && !DynamicCast<CellRange>(source) && !DynamicCast<CellReference>(source)
        && !DynamicCast<CellArray>(source)) {
        keep = source->EvaluateToValueArrayOrRange(context, stack);
        source = keep.get();
    }
    // An invalid range is refused before its size is asked for.
    if (auto* range = DynamicCast<CellRange>(source); range && !range->GetValid())
        return CacheError(4);
    // Without a source both sizes are 0, so a row or column of 1 or more fails the size check
    // below.
    const int32_t R = source ? source->GetRowCount(context) : 0;
    const int32_t C = source ? source->GetColumnCount(context) : 0;
    // A number argument, compared as a double first so 2^40 is simply too
    // far.
    auto number = [&](size_t index) {
        CellContentBase* argument = index < arguments.size() ? arguments[index].get() : nullptr;
        RefPtr<CellContentBase> value = argument ? WorkbookHelper::GetValueToUse(argument, context) : nullptr;
        return std::trunc(WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr));
    };
    const double row = number(1), col = number(2);
    // Written as negated comparisons so that NaN is refused as well as negative numbers. -0.5 has
    // been truncated to zero and passes.
    if (!(row >= 0) || !(col >= 0))
        return CacheError(3);
    if (row > R || col > C)
        return CacheError(4);
    // Both numbers now lie between 0 and the source's size, so they fit an int32_t.
    const int32_t r = int32_t(row), c = int32_t(col);
    if (DynamicCast<CellRange>(source) || DynamicCast<CellReference>(source)) {
        const bool rowEmpty = !arguments[1];
        const bool colEmpty = arguments.size() < 3 || !arguments[2];
        // For references an omitted number differs from a typed 0: over A1:C3, a row of 0 with
        // column 2 selects all of column B, while an omitted row gives error 4. Omission is
        // accepted where that dimension has a single line.
        if ((rowEmpty && R > 1) || (colEmpty && C > 1))
            return CacheError(4);
        return IndexReference(context, source, r, c, R, C, stack);
    }
    IndexArray(context, source, r, c, R, C, stack);
}

// Turns the numbers into sheet coordinates, which count from 0. Take B2:D5, where top and left are
// both 1: row 3 with column 2 is the cell C4, row 0 with column 2 is C2:C5, and row 3 with column
// 0 is B4:D4.
void IndexFunctionHandler::IndexReference(
    CellContext* context, CellContentBase* source, int32_t r, int32_t c, int32_t R, int32_t C, CellStack* stack)
{
    Worksheet* sheet = nullptr;
    int32_t top = 0, left = 0;
    if (auto* range = DynamicCast<CellRange>(source)) {
        sheet = range->GetRefWorksheet();
        top = range->GetTop();
        left = range->GetLeft();
    } else {
        auto* reference = DynamicCast<CellReference>(source);
        sheet = reference->GetRefWorksheet();
        top = reference->GetRow(context);
        left = reference->GetCol(context);
    }
    RefPtr<CellContentBase> result;
    if (c >= 1 && R >= 2 && r == 0) {
        result = adoptRef(new CellRange(nullptr, sheet, false, CellRange::kArea, left + c - 1, top, left + c - 1,
            top + R - 1, false, false, false, false, false));
    } else if (c >= 1) {
        // A row of 0 gets here just when the source has fewer than two rows, since the branch
        // above took the others; max then reads it as the first row.
        result = adoptRef(
            new CellReference(nullptr, sheet, false, left + c - 1, top + std::max(r, 1) - 1, false, false, false));
    } else if (R != 1 && r >= 1) {
        if (C == 1)
            result = adoptRef(new CellReference(nullptr, sheet, false, left, top + r - 1, false, false, false));
        else
            result = adoptRef(new CellRange(nullptr, sheet, false, CellRange::kArea, left, top + r - 1, left + C - 1,
                top + r - 1, false, false, false, false, false));
    } else {
        // Nothing narrows the source, either because both numbers are 0 or because the column is 0
        // in a one-row source, so all of it is the result.
        result = source;
    }
    if (auto* reference = DynamicCast<CellReference>(result.get())) {
        CellContentBase* value = reference->GetReferencedValue(context, stack, nullptr);
        // A single empty cell gives the number 0 instead of a reference. An area is not examined
        // and may contain empty cells.
        if (WorkbookHelper::GetCellContentType(value, context, stack) == 0)
            return CacheNumber(0);
    }
    // The reference itself is cached rather than the value behind it.
    SetCachedValue(std::move(result), context, stack);
}

// Follows the cases of IndexReference, but builds its result from cloned values. From
// {1,2,3;4,5,6}, row 2 with column 0 gives {4,5,6} and row 0 with column 2 gives {2;5}.
void IndexFunctionHandler::IndexArray(
    CellContext* context, CellContentBase* source, int32_t r, int32_t c, int32_t R, int32_t C, CellStack* stack)
{
    auto* array = DynamicCast<CellArray>(source);
    auto element = [&](int32_t row, int32_t col) -> RefPtr<CellContentBase> {
        // A source that is no array acts as a 1 by 1 array. GetCellContent takes the column before
        // the row, the reverse of this lambda.
        CellContentBase* value
            = array ? array->GetCellContent(col, row, context, nullptr) : (row == 0 && col == 0 ? source : nullptr);
        return value ? value->Clone_() : nullptr;
    };
    RefPtr<CellContentBase> result;
    if (c >= 1 && R >= 2 && r == 0) {
        std::vector<CellArray::Row> rows;
        for (int32_t k = 0; k < R; ++k) {
            RefPtr<CellContentBase> value = element(k, c - 1);
            // One missing element fails the whole column with error 3, so no null enters the new
            // array.
            if (!value)
                return CacheError(3);
            rows.push_back(CellArray::Row { std::move(value) });
        }
        result = adoptRef(new CellArray(nullptr, std::move(rows)));
    } else if (c >= 1) {
        result = element(std::max(r, 1) - 1, c - 1);
        if (!result)
            return CacheError(3);
    } else if (R != 1 && r >= 1) {
        // With a single column the row is one element, returned as a plain value instead of a 1 by
        // 1 array.
        if (C == 1) {
            result = element(r - 1, 0);
        } else {
            CellArray::Row row;
            for (int32_t k = 0; k < C; ++k) {
                RefPtr<CellContentBase> value = element(r - 1, k);
                if (!value)
                    return CacheError(3);
                row.push_back(std::move(value));
            }
            std::vector<CellArray::Row> rows;
            rows.push_back(std::move(row));
            result = adoptRef(new CellArray(nullptr, std::move(rows)));
        }
        if (!result)
            return CacheError(3);
    } else {
        const int32_t type = WorkbookHelper::GetCellContentType(source, context, stack);
        // With nothing to narrow, a single text or logical is refused, while a number or an array
        // is cloned whole.
        if (!array && (type == 1 || type == 6))
            return CacheError(3);
        result = source ? source->Clone_() : nullptr;
    }
    // A result of type 0 becomes the number 0, as in IndexReference; arrays are exempt and are
    // cached as they are.
    if (WorkbookHelper::GetCellContentType(result.get(), context, stack) == 0 && !DynamicCast<CellArray>(result.get()))
        return CacheNumber(0);
    SetCachedValue(std::move(result), context, stack);
}

} // namespace kelmo
