#include "Engine/Spreadsheet/Functions/Maths/ProductFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

ProductFunctionHandler::ProductFunctionHandler()
    : FunctionHandler(1, 30, KSTR("PRODUCT"), 2, 0, 1, kUnlimitedArgs,
        KSTR("The PRODUCT() function multiplies all the numbers given as arguments."))
{
    m_eArgumentEvluationStrategyType = 2;
}

int32_t ProductFunctionHandler::DoGetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors)
{
    return DoGetTypeMathsMultiArgs(context, arguments, stack, errors);
}

void ProductFunctionHandler::NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result,
    uint32_t index, uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    if (index == 0)
        m_bStarted = false;
    // The cells of a range come as references: only their numbers count,
    // so an empty cell or a text among them does not zero the product.
    if (DynamicCast<CellReference>(argument) && WorkbookHelper::GetCellContentType(argument, context, stack) != 2)
        return;
    const double x = WorkbookHelper::GetCellContentValueAsNumber(argument, context, stack, errors);
    if (!result)
        return;
    *result = m_bStarted ? *result * x : x;
    m_bStarted = true;
}

void ProductFunctionHandler::ErrorFunctionCallback(
    CellContext*, CellContentBase*, int32_t* result, uint32_t, uint32_t, ArgumentIterator*, CellStack*, WorksheetError*)
{
    if (result)
        *result = 3;
}

} // namespace kelmo
