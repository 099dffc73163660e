#include "Engine/Spreadsheet/Functions/Maths/SumProductFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// One argument as a list: a range stays a range (a one-cell range with
// content gives its value), a reference gives its cell's value, and any
// other expression is evaluated with its ranges made arrays.
RefPtr<CellContentBase> SumProductOperand(CellContentBase* argument, CellContext* context, CellStack* stack)
{
    if (!argument)
        return nullptr;
    if (DynamicCast<CellRange>(argument) || DynamicCast<CellReference>(argument) || DynamicCast<CellArray>(argument))
        return argument->EvaluateToValueArrayOrRange(context, stack);
    RefPtr<CellContentBase> clone = argument->CloneWithSameParent();
    if (!clone)
        return argument->EvaluateToValue(context, stack, nullptr);
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellContentBase* converted = clone->ConvertRangesToArrays(context, stack, errors.get());
    if (errors->HasError())
        return adoptRef(new CellErrorContent(nullptr, errors->GetErrorType()));
    if (!converted)
        return nullptr;
    RefPtr<CellContentBase> keep = converted;
    return converted->EvaluateToValue(context, stack, nullptr);
}

bool IsList(CellContentBase* value)
{
    return DynamicCast<CellRange>(value) || DynamicCast<CellReference>(value) || DynamicCast<CellArray>(value);
}

} // namespace

SumProductFunctionHandler::SumProductFunctionHandler()
    : FunctionHandler(1, 31, KSTR("SUMPRODUCT"), -1, 0, 1, kUnlimitedArgs,
        KSTR("The SUMPRODUCT() function returns the sum of the products of corresponding values."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    // The common pre-scan would read an expression such as A1:A3*2 as one
    // value and fail it; the errors it looks for are found here instead.
    SetAllowErrorArgs(true);
}

void SumProductFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // An error written as an argument, in a referenced cell or in a cell of
    // a range ends the call, the first in argument order.
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        if (auto* error = DynamicCast<CellErrorContent>(argument))
            return CacheError(error->GetValue());
        if (auto* range = DynamicCast<CellRange>(argument)) {
            if (const int32_t error = FirstErrorInRange(*range, context, stack))
                return CacheError(error);
        } else if (DynamicCast<CellReference>(argument)) {
            RefPtr<CellContentBase> value = argument->EvaluateToValueArrayOrRange(context, stack);
            if (value && value->GetCellType(context, stack) == 7)
                return CacheError(value->GetErrorValue(context, stack));
        }
    }
    std::vector<RefPtr<CellContentBase>> operands;
    operands.reserve(arguments.size());
    int32_t rows = 0, columns = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        RefPtr<CellContentBase> value = SumProductOperand(arguments[i].get(), context, stack);
        if (!value)
            return CacheError(3);
        int32_t valueRows = 1, valueColumns = 1;
        if (IsList(value.get())) {
            valueRows = value->GetRowCount(context);
            valueColumns = value->GetColumnCount(context);
            if (valueRows == 1 && valueColumns == 1) {
                const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
                if (type == 0 || type == 7)
                    return CacheError(3);
            }
        } else {
            const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
            if (type == 7)
                return CacheError(value->GetErrorValue(context, stack));
            if (type != 2)
                return CacheError(3);
        }
        if (i == 0) {
            rows = valueRows;
            columns = valueColumns;
        } else if (valueRows != rows || valueColumns != columns) {
            return CacheError(3);
        }
        operands.push_back(std::move(value));
    }
    // A place past a range's used part is empty there, so its product is 0:
    // only the part every range has can add anything.
    int32_t usedRows = rows, usedColumns = columns;
    for (const RefPtr<CellContentBase>& operand : operands) {
        if (auto* range = DynamicCast<CellRange>(operand.get())) {
            usedRows = std::min(usedRows, range->GetUsedRowCount());
            usedColumns = std::min(usedColumns, range->GetUsedColumnCount());
        }
    }
    if (usedRows <= 0 || usedColumns <= 0)
        return CacheNumber(0);
    if (int64_t(usedRows) * usedColumns > kMaxElements)
        return CacheError(6);

    double total = 0;
    for (int32_t row = 0; row < usedRows; ++row) {
        for (int32_t col = 0; col < usedColumns; ++col) {
            double product = 1;
            for (const RefPtr<CellContentBase>& operand : operands) {
                CellContentBase* element
                    = IsList(operand.get()) ? operand->GetCellContent(col, row, context, nullptr) : operand.get();
                if (WorkbookHelper::GetCellContentType(element, context, stack) != 2) {
                    product = 0;
                    break;
                }
                product *= element->GetNumberValue(context, stack, nullptr);
            }
            total += product;
        }
    }
    if (!std::isfinite(total))
        return CacheError(6);
    CacheNumber(total);
}

} // namespace kelmo
