#include "Engine/Spreadsheet/Functions/Maths/SumFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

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
    int32_t error = 0;
    // Numbers of a range or an array add; its errors are noted (the last one
    // wins); everything else in it is skipped.
    auto takeReferenced = [&](CellContentBase* value) {
        switch (WorkbookHelper::GetCellContentType(value, context, stack)) {
        case 2:
            total += value->GetNumberValue(context, stack, nullptr);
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
                total += value->GetNumberValue(context, stack, nullptr);
                break;
            case 6:
                total += value->GetLogicalValue(context, stack, nullptr) ? 1 : 0;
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
                    total += number;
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
    if (error != 0)
        CacheError(error);
    else
        CacheNumber(total);
}

} // namespace kelmo
