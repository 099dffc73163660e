/*
 * Evaluates SUBTOTAL in two stages. DoSetupCache first reads the function code, then walks the
 * remaining arguments and collects the cells that count, leaving out hidden or filtered rows and
 * cells whose formulas hold a SUBTOTAL. After that it folds the collected items in one loop and
 * finishes the result by code. Errors found while collecting are held until all arguments are
 * walked; from then on the first failure is cached and ends the evaluation.
 */
#include "Engine/Spreadsheet/Functions/Maths/SubtotalFunctionHandler.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// The sheet whose rows a reference argument walks.
Worksheet* ArgumentSheet(CellContentBase* argument, CellContext* context)
{
    if (auto* range = DynamicCast<CellRange>(argument))
        return range->GetRefWorksheet();
    if (auto* reference = DynamicCast<CellReference>(argument))
        return reference->GetRefWorksheet();
    // Content that is neither range nor reference is tied to the sheet being evaluated, or to none
    // without a context.
    return context ? context->GetWorksheet() : nullptr;
}

int32_t ArgumentTopRow(CellContentBase* argument)
{
    if (auto* range = DynamicCast<CellRange>(argument))
        return range->GetTop();
    if (auto* reference = DynamicCast<CellReference>(argument))
        return reference->GetRow();
    // -1 means the content has no row on a sheet; callers then leave nothing out for hidden rows.
    return -1;
}

// Whether the cell's formula calls SUBTOTAL anywhere: such a cell, in a
// range or referenced alone, is left out, so that a subtotal of subtotals
// counts each value once.
bool HoldsSubtotal(Cell* cell)
{
    if (!cell || !cell->IsFormula())
        return false;
    // Walks the formula tree with an explicit list instead of recursion, so deep nesting does not
    // use up the call stack. A call below the root is found too, as in 1+SUBTOTAL(9,A1:A3).
    std::vector<CellContentBase*> pending;
    if (CellContentBase* root = cell->GetCellContent_())
        pending.push_back(root);
    while (!pending.empty()) {
        CellContentBase* node = pending.back();
        pending.pop_back();
        // 39 is the function number this handler registers in its constructor.
        if (auto* call = DynamicCast<CellFunctionContent>(node); call && call->GetFunction() == 39)
            return true;
        node->GetChildContents(pending);
    }
    return false;
}

// The rows (first, last) of the sheet's tables and of its own filter, where
// the filter has criteria: a hidden row among them is one a filter leaves
// out.
std::vector<std::pair<int64_t, int64_t>> FilteringRows(Worksheet* sheet)
{
    std::vector<std::pair<int64_t, int64_t>> rows;
    if (!sheet)
        return rows;
    for (const RefPtr<SpreadsheetTable>& table : sheet->GetTables()) {
        // A table without data rows has its first row after its last and adds no span.
        if (table && table->GetFiltering() && table->GetFirstDataRow() <= table->GetLastDataRow())
            rows.emplace_back(table->GetFirstDataRow(), table->GetLastDataRow());
    }
    int32_t first = 0, last = 0;
    if (LowLevelWorksheet* file = sheet->GetLowLevelWorksheet(); file && file->GetFilteringRows(&first, &last))
        rows.emplace_back(first, last);
    return rows;
}

// Whether the row is left out: hidden, and either every hidden row goes
// (codes 101 to 111) or a filter hides it (any code).
bool LeftOutRow(
    Worksheet* sheet, int32_t row, bool skipHidden, const std::vector<std::pair<int64_t, int64_t>>& filtering)
{
    // The hidden flag is looked up last, and not at all when neither hidden rows nor filters
    // matter.
    if (!sheet || row < 0 || (!skipHidden && filtering.empty()) || !sheet->GetHideRow(row))
        return false;
    if (skipHidden)
        return true;
    // Both ends of a span belong to it: with the span 2 to 9, hidden row 9 is left out and hidden
    // row 12, perhaps hidden by hand, still counts.
    return std::any_of(filtering.begin(), filtering.end(),
        [row](const std::pair<int64_t, int64_t>& span) { return row >= span.first && row <= span.second; });
}

} // namespace

SubtotalFunctionHandler::SubtotalFunctionHandler()
    : FunctionHandler(
        1, 39, KSTR("SUBTOTAL"), 2, 0, 2, 255, KSTR("The SUBTOTAL() returns a subtotal in a list or database."))
{
    // DoSetupCache needs the ranges themselves, to walk their rows and test each cell.
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

// Code 3 takes whatever is not empty, texts included; the other codes take numbers and texts that
// read as numbers. Null content has type 0 and is never collected.
void SubtotalFunctionHandler::AddToArrayIfRequired(std::vector<RefPtr<CellContentBase>>& items, int32_t code,
    CellContext* context, CellContentBase* content, CellStack* stack, WorksheetError*)
{
    const int32_t type = content ? WorkbookHelper::GetCellContentType(content, context, stack) : 0;
    const bool collected = code == 3 ? type != 0
                                     : type == 2
            || (type == 1 && WorkbookHelper::CanCellContentBeTreatedAsValue(content, context, true, stack, nullptr));
    if (collected)
        items.push_back(content);
}

void SubtotalFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* first = arguments.empty() ? nullptr : arguments[0].get();
    if (!first || DynamicCast<CellRange>(first))
        return CacheError(3);
    const int32_t type = WorkbookHelper::GetCellContentType(first, context, stack);
    // Stays 0 when the code argument is no number, which the range test below then refuses.
    double number = 0;
    if (type == 2
        || (type == 1 && WorkbookHelper::CanCellContentBeTreatedAsValue(first, context, true, stack, nullptr)))
        number = std::floor(WorkbookHelper::GetCellContentValueAsNumber(first, context, stack, nullptr));
    // The code is already floored, so 9.7 counts as 9 and 11.5 as 11, while 12 to 100 are refused.
    if (!((number >= 1 && number <= 11) || (number >= 101 && number <= 111)))
        return CacheError(3);
    const bool skipHidden = number > 100;
    // 109 becomes code 9 with skipHidden set, so everything further down deals with 1 to 11 only.
    const int32_t code = int32_t(skipHidden ? number - 100 : number);

    Ref<WorksheetError> errors = WorksheetError::Create();
    std::vector<RefPtr<CellContentBase>> items;
    for (size_t i = 1; i < arguments.size(); ++i) {
        CellContentBase* argument = arguments[i].get();
        Worksheet* sheet = ArgumentSheet(argument, context);
        // Worked out once per argument, since each may lie on a different sheet.
        const std::vector<std::pair<int64_t, int64_t>> filtering = FilteringRows(sheet);
        if (argument && WorkbookHelper::IsMultiValueRange(argument, context)) {
            auto* range = DynamicCast<CellRange>(argument);
            // Past the sheet's extent there are no cells, so nothing to
            // collect: walk only the part the sheet has.
            const int32_t rows = range ? range->GetUsedRowCount() : argument->GetRowCount(context);
            const int32_t columns = range ? range->GetUsedColumnCount() : argument->GetColumnCount(context);
            const int32_t top = ArgumentTopRow(argument);
            for (int32_t row = 0; row < rows; ++row) {
                // The row index is relative to the argument, so top is added to get the sheet row.
                // Arrays have no top row and skip the test.
                if (top >= 0 && LeftOutRow(sheet, top + row, skipHidden, filtering))
                    continue;
                for (int32_t col = 0; col < columns; ++col) {
                    if (range && HoldsSubtotal(range->GetCellInRangeRelative(col, row, context, nullptr)))
                        continue;
                    CellContentBase* content = argument->GetCellContent(col, row, context, nullptr);
                    AddToArrayIfRequired(items, code, context, content, stack, errors.get());
                }
            }
            continue;
        }
        // A single value must be a reference: SUBTOTAL(9,5) is an error. The loop goes on, and the
        // error is cached after it.
        if (!argument || !argument->IsReference()) {
            errors->SetInvalidValue();
            continue;
        }
        // A reference to one cell gets the same two exclusions as the cells of a range: its row
        // first, then a nested SUBTOTAL.
        if (LeftOutRow(sheet, ArgumentTopRow(argument), skipHidden, filtering))
            continue;
        if (auto* reference = DynamicCast<CellReference>(argument);
            reference && HoldsSubtotal(reference->GetReferenceCell(context, nullptr)))
            continue;
        AddToArrayIfRequired(items, code, context, argument, stack, errors.get());
    }
    if (errors->HasError())
        return CacheError(errors->GetErrorType());

    // The product starts at 1, as a start of 0 would keep it at 0.
    double running = code == 6 ? 1 : 0, sum = 0;
    size_t count = 0;
    std::vector<double> values;
    for (const RefPtr<CellContentBase>& item : items) {
        double x = 0;
        // Codes 2 and 3 count items without reading them; a text collected under code 3 need not
        // be a number.
        if (code != 2 && code != 3) {
            Ref<WorksheetError> readErrors = WorksheetError::Create();
            x = WorkbookHelper::GetCellContentValueAsNumber(item.get(), context, stack, readErrors.get());
            if (readErrors->HasError())
                return CacheError(readErrors->GetErrorType());
        }
        switch (code) {
        case 2:
        case 3:
            running += 1;
            break;
        case 4:
            // The first item seeds the maximum, and likewise the minimum below; compared with the
            // initial 0, the largest of -5 and -2 would come out as 0.
            running = count == 0 || x > running ? x : running;
            break;
        case 5:
            running = count == 0 || x < running ? x : running;
            break;
        case 6:
            running *= x;
            break;
        // Codes 1 and 7 to 11 need the sum, and the variance codes need the single values again
        // once the mean is known.
        default:
            sum += x;
            values.push_back(x);
            break;
        }
        ++count;
    }
    double result = running;
    const double n = double(values.size());
    // Sum of squared distances from the mean; it divides by n, so the cases below test for enough
    // values before calling it.
    auto squares = [&] {
        const double mean = sum / n;
        double total = 0;
        for (double x : values)
            total += (x - mean) * (x - mean);
        return total;
    };
    switch (code) {
    case 1:
        if (values.empty())
            return CacheError(2);
        result = sum / n;
        break;
    case 7:
    case 10:
        // Sample forms divide by n - 1 and need two values. For 2, 4 and 6 the mean is 4 and the
        // squares add to 8, so code 10 gives 4 and code 7 gives 2.
        if (values.size() <= 1)
            return CacheError(2);
        result = squares() / (n - 1);
        if (code == 7)
            result = std::sqrt(result);
        break;
    case 8:
    case 11:
        // Population forms divide by n, so one value is enough and gives 0. For 2, 4 and 6 code 11
        // gives 8 / 3, about 2.67, and code 8 its root, about 1.63.
        if (values.empty())
            return CacheError(2);
        result = squares() / n;
        if (code == 8)
            result = std::sqrt(result);
        break;
    case 9:
        result = sum;
        break;
    // Codes 2 to 6 are already complete in running.
    default:
        break;
    }
    // Catches sums, products and squares that overflowed.
    if (!std::isfinite(result))
        return CacheError(6);
    CacheNumber(result);
}

} // namespace kelmo
