#include "Engine/Spreadsheet/Functions/Maths/ProductFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Maths/SummedNumbers.h"

namespace kelmo {

ProductFunctionHandler::ProductFunctionHandler()
    : FunctionHandler(1, 30, KSTR("PRODUCT"), 2, 0, 1, kUnlimitedArgs,
        KSTR("The PRODUCT() function multiplies all the numbers given as arguments."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

void ProductFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // The numbers SUM would add: a FALSE or a text that an array formula's
    // IF left among the numbers does not zero the product.
    double product = 0;
    bool started = false;
    const int32_t error = ForEachSummedNumber(context, arguments, stack, [&](double x) {
        product = started ? product * x : x;
        started = true;
    });
    if (error != 0)
        CacheError(error);
    else
        CacheNumber(product);
}

} // namespace kelmo
