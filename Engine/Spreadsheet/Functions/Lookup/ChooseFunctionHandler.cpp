/*
 * Picks one of the value arguments by a number from 1 and caches a copy of its value. DoSetupCache
 * evaluates the index argument first, then sends each index through GetIndexFromCellContent and
 * CellContentFromIndex: once for a single index, or per element for an array. An index that cannot
 * be used becomes 0, which the range check then turns into error 3.
 */
#include "Engine/Spreadsheet/Functions/Lookup/ChooseFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

ChooseFunctionHandler::ChooseFunctionHandler()
    : FunctionHandler(11, 63, KSTR("CHOOSE"), 1, 0, 2, 255,
        KSTR("The CHOOSE() function chooses a value or action to perform from a list of values, based on an index "
             "number."))
{
    m_eArgumentEvluationStrategyType = 2;
    // Only the chosen value is read: an error among the others is no
    // concern of the result (the index's own error is judged below).
    m_AllowErrorArgs = true;
}

double ChooseFunctionHandler::GetIndexFromCellContent(CellContentBase* value, CellContext* context, CellStack* stack)
{
    const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
    if (type == 2
        || (type == 1 && WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, nullptr)))
        return std::floor(WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr));
    return 0;
}

RefPtr<CellContentBase> ChooseFunctionHandler::CellContentFromIndex(
    const FunctionArguments& arguments, double index, CellContext* context, CellStack* stack, int32_t* error)
{
    // Argument 0 is the index itself, so valid indexes run from 1 to size - 1: with three values
    // the size is 4, 3 is accepted and 4 refused. The negated comparison also catches NaN.
    if (!(index >= 1) || index > double(arguments.size() - 1)) {
        *error = 3;
        return nullptr;
    }
    CellContentBase* chosen = arguments[size_t(index)].get();
    // An empty argument is a typed 0.
    if (!chosen)
        return adoptRef(new CellNumberContent(nullptr, 0.0));
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(chosen, context);
    const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
    // The copy holds just the plain value, with no tie to the formula or cell it came from.
    switch (type) {
    case 1:
        return adoptRef(new CellStringContent(nullptr, value->GetTextValue(context, stack, nullptr).get()));
    case 2:
        return adoptRef(new CellNumberContent(nullptr, value->GetNumberValue(context, stack, nullptr)));
    case 6:
        return adoptRef(new CellLogicalContent(nullptr, value->GetLogicalValue(context, stack, nullptr)));
    case 7:
        // An error in the chosen value is a result like any other and leaves the error parameter
        // alone; that parameter reports a bad index.
        return adoptRef(new CellErrorContent(nullptr, value->GetErrorValue(context, stack)));
    default:
        // Null with no error set means the chosen value is empty, so callers must test the error
        // and not the pointer.
        return nullptr;
    }
}

void ChooseFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* indexArgument = arguments[0].get();
    RefPtr<CellContentBase> evaluated;
    // A computed index, such as a nested call, is evaluated here to find out whether it yields an
    // array. The result is held in evaluated because indexArgument is a raw pointer into it.
    if (indexArgument && !indexArgument->IsReference() && !DynamicCast<CellArray>(indexArgument)) {
        evaluated = indexArgument->EvaluateToValueArrayOrRange(context, stack);
        indexArgument = evaluated.get();
    }
    int32_t error = 0;
    if (auto* array = DynamicCast<CellArray>(indexArgument)) {
        std::vector<CellArray::Row> rows;
        // The result has the shape of the index array: indexes {2,1} over the values "a" and "b"
        // give {"b","a"}.
        for (const CellArray::Row& source : array->GetRows()) {
            CellArray::Row row;
            for (const RefPtr<CellContentBase>& element : source) {
                RefPtr<CellContentBase> value = CellContentFromIndex(
                    arguments, GetIndexFromCellContent(element.get(), context, stack), context, stack, &error);
                // One index out of range fails the whole call, not just its own element.
                if (error)
                    return CacheError(error);
                row.push_back(std::move(value));
            }
            rows.push_back(std::move(row));
        }
        return SetCachedValue(adoptRef(new CellArray(nullptr, std::move(rows))), context, stack);
    }
    RefPtr<CellContentBase> indexValue
        = indexArgument ? WorkbookHelper::GetValueToUse(indexArgument, context) : nullptr;
    // The index's own error must be passed on before the conversion below, which would turn it
    // into index 0 and so into error 3.
    if (WorkbookHelper::GetCellContentType(indexValue.get(), context, stack) == 7)
        return CacheError(indexValue->GetErrorValue(context, stack));
    RefPtr<CellContentBase> value = CellContentFromIndex(
        arguments, GetIndexFromCellContent(indexValue.get(), context, stack), context, stack, &error);
    if (error)
        return CacheError(error);
    // A chosen empty cell leaves nothing cached: the call reads as an
    // empty text.
    if (value)
        SetCachedValue(std::move(value), context, stack);
}

} // namespace kelmo
