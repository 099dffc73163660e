/*
 * Folds the arguments of AND into one logical and caches it. DoSetupCache hands the arguments to
 * CombineLogicalValues, which is static and takes a flag choosing AND or OR, so it needs no
 * handler state. Values reached through a reference, range or array are filtered differently from
 * values given directly in the call: text among the former is skipped, while direct text that does
 * not read as a logical makes the whole result #VALUE!.
 */
#include "Engine/Spreadsheet/Functions/Logical/AndFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

AndFunctionHandler::AndFunctionHandler()
    : FunctionHandler(5, 251, KSTR("AND"), 6, 0, 1, kUnlimitedArgs,
        KSTR("The AND() function performs a logical AND operation on all arguments."))
{
    // Ranges must arrive unresolved, since CombineLogicalValues tells ranges, references, arrays
    // and plain values apart by their class.
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

Ref<ArgumentIterator> AndFunctionHandler::newArgumentIterator(
    CellContext*, const FunctionArguments& arguments, uint32_t)
{
    return adoptRef(new LogicalArgumentIterator(this, &arguments));
}

Ref<CellContentBase> AndFunctionHandler::CombineLogicalValues(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, bool all)
{
    // The start value is neutral for the operation: TRUE for AND, FALSE for OR. AND over 1 and 0
    // goes TRUE, TRUE, FALSE.
    bool combined = all;
    // Tells "nothing counted" from a real result: without it, AND over a range holding just text
    // would give the start value TRUE instead of #VALUE!.
    bool found = false;
    auto combine = [&](bool value) {
        combined = all ? (combined && value) : (combined || value);
        found = true;
    };
    // A value read through a reference, a range or an array counts only as
    // a number or a logical.
    auto takeReferenced = [&](CellContentBase* value) {
        const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
        if (type == 2 || type == 6)
            combine(WorkbookHelper::GetCellContentValueAsLogical(value, context, stack, nullptr));
    };
    // The loop does not stop once the result is settled, because a later direct text can still
    // turn it into #VALUE!, even after a FALSE in an AND.
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        // An empty argument is a typed FALSE, unlike an empty cell.
        if (!argument) {
            combine(false);
            continue;
        }
        if (auto* range = DynamicCast<CellRange>(argument)) {
            range->ForEachExistingValue(stack, takeReferenced);
        } else if (auto* reference = DynamicCast<CellReference>(argument)) {
            takeReferenced(reference->GetReferencedValue(stack, nullptr));
        } else if (auto* array = DynamicCast<CellArray>(argument)) {
            for (const CellArray::Row& row : array->GetRows()) {
                for (const RefPtr<CellContentBase>& element : row)
                    takeReferenced(element.get());
            }
        } else {
            const int32_t type = WorkbookHelper::GetCellContentType(argument, context, stack);
            if (type == 2 || type == 6) {
                combine(WorkbookHelper::GetCellContentValueAsLogical(argument, context, stack, nullptr));
            } else if (type == 1) {
                if (!WorkbookHelper::CanCellContentBeTreatedAsLogical(argument, context, stack, nullptr))
                    return adoptRef(new CellErrorContent(nullptr, 3));
                combine(WorkbookHelper::GetCellContentValueAsLogical(argument, context, stack, nullptr));
            }
        }
    }
    if (!found)
        return adoptRef(new CellErrorContent(nullptr, 3));
    return adoptRef(new CellLogicalContent(nullptr, combined));
}

void AndFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    SetCachedValue(CombineLogicalValues(context, arguments, stack, true), context, stack);
}

} // namespace kelmo
