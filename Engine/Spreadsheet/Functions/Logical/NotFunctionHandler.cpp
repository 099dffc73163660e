/*
 * Negates one argument that can be read as a logical. DoGetType_ decides between a logical (6) and
 * an error (7); LogicalFunctionCallback gives the negated value and ErrorFunctionCallback the
 * code. All three work on the argument's value to use, not on the argument itself, and must keep
 * doing so to agree with each other.
 */
#include "Engine/Spreadsheet/Functions/Logical/NotFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

NotFunctionHandler::NotFunctionHandler()
    : FunctionHandler(
        5, 253, KSTR("NOT"), 6, 0, 1, 1, KSTR("The NOT() function changes FALSE to TRUE or TRUE to FALSE."))
{
    m_bPassRangesAsIs = true;
}

int32_t NotFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* argument = arguments.empty() ? nullptr : arguments[0].get();
    // An argument without a value is refused first, so nothing below has to judge it.
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return 7;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // The error test comes before the logical one, so an error value is refused whatever the
    // conversion check would say of it.
    if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7
        || !WorkbookHelper::CanCellContentBeTreatedAsLogical(value.get(), context, stack, errors))
        return 7;
    return 6;
}

void NotFunctionHandler::LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    if (result)
        *result = !WorkbookHelper::GetCellContentValueAsLogical(value.get(), context, stack, errors);
}

void NotFunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result,
    uint32_t, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    if (!result)
        return;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // The value is asked for its error code just when it exists and is an error. Other refused
    // arguments, such as a missing value or text that does not read as a logical, give 3.
    if (WorkbookHelper::HasNoValueToUse(argument, context)
        || WorkbookHelper::GetCellContentType(value.get(), context, stack) != 7)
        *result = 3;
    else
        *result = value->GetErrorValue(context, stack);
}

} // namespace kelmo
