/*
 * Swaps the rows and columns of an array argument and passes a single value through. The argument
 * is resolved, or evaluated when it is neither a reference nor an array, and then tested as array,
 * range, reference and plain value in that order.
 */
#include "Engine/Spreadsheet/Functions/Lookup/TransposeFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

TransposeFunctionHandler::TransposeFunctionHandler()
    : FunctionHandler(11, 57, KSTR("TRANSPOSE"), 1, 0, 1, 1,
        KSTR("The TRANSPOSE() converts a vertical range of cells to a horizontal range or vice versa."))
{
    m_bPassRangesAsIs = true;
    SetAllowErrorArgs(true);
}

void TransposeFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument
        = arguments[0] ? WorkbookHelper::GetArgumentReference(arguments[0].get(), context) : nullptr;
    RefPtr<CellContentBase> keep;
    if (argument && !argument->IsReference() && !DynamicCast<CellArray>(argument)) {
        keep = argument->EvaluateToValueArrayOrRange(context, stack);
        argument = keep.get();
    }
    if (auto* array = DynamicCast<CellArray>(argument)) {
        const int32_t rows = array->GetRowCount(context), columns = array->GetColumnCount(context);
        // One output row for each source column. A 2 by 3 array gives three rows of two, and the
        // element at row 0, column 2 moves to row 2, column 0.
        std::vector<CellArray::Row> out(static_cast<size_t>(columns), CellArray::Row(static_cast<size_t>(rows)));
        for (int32_t r = 0; r < rows; ++r) {
            const CellArray::Row* source = array->GetRow(r);
            // A source row may be missing or shorter than the column count, so its own size is
            // checked before each read.
            for (int32_t c = 0; source && c < columns && size_t(c) < source->size(); ++c) {
                // Cloned, so that the result does not share elements with the source array.
                if (CellContentBase* element = (*source)[size_t(c)].get())
                    out[size_t(c)][size_t(r)] = element->Clone_();
            }
        }
        return SetCachedValue(adoptRef(new CellArray(nullptr, std::move(out))), context, stack);
    }
    if (auto* range = DynamicCast<CellRange>(argument)) {
        if (WorkbookHelper::IsMultiValueRange(range, context))
            return CacheError(3);
    }
    if (argument && argument->IsReference()) {
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        CellContentBase* evaluated = value.get();
        RefPtr<CellContentBase> read;
        // The value to use can itself be a reference and is then evaluated once more; read keeps
        // that result alive.
        if (evaluated && evaluated->IsReference()) {
            read = evaluated->EvaluateToValue(context, stack, nullptr);
            evaluated = read.get();
        }
        // For an empty cell nothing is cached.
        if (WorkbookHelper::GetCellContentType(evaluated, context, stack) == 0)
            return;
        return SetCachedValue(evaluated->Clone_(), context, stack);
    }
    if (!argument)
        return;
    RefPtr<CellContentBase> copy = argument->Clone_();
    // When cloning yields nothing, the argument itself is cached.
    SetCachedValue(copy ? std::move(copy) : RefPtr<CellContentBase>(argument), context, stack);
}

} // namespace kelmo
