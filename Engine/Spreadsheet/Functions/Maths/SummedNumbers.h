#pragma once

// The numbers SUM takes, in order: a range's or an array's numbers only
// (their texts, logicals and empty places skipped), a direct argument's
// number, logical or numeric text. PRODUCT takes the same.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

// Gives the error that ends the walk, or 0.
template <typename Take>
int32_t ForEachSummedNumber(CellContext* context, const FunctionArguments& arguments, CellStack* stack, Take&& take)
{
    int32_t error = 0;
    // Numbers of a range or an array count; its errors are noted (the last
    // one wins); everything else in it is skipped.
    auto takeReferenced = [&](CellContentBase* value) {
        switch (WorkbookHelper::GetCellContentType(value, context, stack)) {
        case 2:
            take(value->GetNumberValue(context, stack, nullptr));
            break;
        case 7:
            error = value->GetErrorValue(context, stack);
            break;
        default:
            break;
        }
    };
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        if (!argument)
            continue;
        const bool writtenAsReference = DynamicCast<CellReference>(argument) != nullptr;
        RefPtr<CellContentBase> reduced = argument->EvaluateToValueArrayOrRange(context, stack);
        if (auto* range = DynamicCast<CellRange>(reduced.get())) {
            range->ForEachExistingValue(stack, takeReferenced);
        } else if (auto* array = DynamicCast<CellArray>(reduced.get())) {
            for (const CellArray::Row& row : array->GetRows()) {
                for (const RefPtr<CellContentBase>& element : row)
                    takeReferenced(element.get());
            }
        } else if (writtenAsReference) {
            takeReferenced(reduced.get());
        } else {
            CellContentBase* value = reduced.get();
            switch (WorkbookHelper::GetCellContentType(value, context, stack)) {
            case 2:
                take(value->GetNumberValue(context, stack, nullptr));
                break;
            case 6:
                take(value->GetLogicalValue(context, stack, nullptr) ? 1 : 0);
                break;
            case 1: {
                RefPtr<String> text = value->GetTextValue(context, stack, nullptr);
                double number = 0;
                if (MobileHelper::IsEmptySafe(text.get()))
                    break;
                if (!WorkbookHelper::NumberFromTextOperand(
                        text.get(), WorkbookHelper::Use1904DateSystemOf(context), &number))
                    error = 3;
                else
                    take(number);
                break;
            }
            case 7:
                error = value->GetErrorValue(context, stack);
                break;
            default:
                break;
            }
        }
        if (error != 0)
            break;
    }
    return error;
}

} // namespace kelmo
