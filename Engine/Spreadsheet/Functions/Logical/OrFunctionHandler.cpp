/*
 * Computes OR by caching one combined result for the whole argument list, using the combining code
 * it shares with AND.
 */
#include "Engine/Spreadsheet/Functions/Logical/OrFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/Logical/AndFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"

namespace kelmo {

OrFunctionHandler::OrFunctionHandler()
    : FunctionHandler(5, 252, KSTR("OR"), 6, 0, 1, kUnlimitedArgs,
        KSTR("The OR() function performs a logical OR operation on all arguments."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

Ref<ArgumentIterator> OrFunctionHandler::newArgumentIterator(CellContext*, const FunctionArguments& arguments, uint32_t)
{
    // The iterator is given the address of the caller's argument list, not a copy of it.
    return adoptRef(new LogicalArgumentIterator(this, &arguments));
}

void OrFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // The final false selects OR; the walk over the values lives in AndFunctionHandler, so a
    // change there reaches this function too.
    SetCachedValue(AndFunctionHandler::CombineLogicalValues(context, arguments, stack, false), context, stack);
}

} // namespace kelmo
