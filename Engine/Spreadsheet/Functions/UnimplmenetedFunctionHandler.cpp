/*
 * Evaluation here ignores its inputs: construction fixes the metadata and argument flags, and
 * DoSetupCache then stores one constant error.
 */
#include "Engine/Spreadsheet/Functions/UnimplmenetedFunctionHandler.h"

namespace kelmo {

UnimplmenetedFunctionHandler::UnimplmenetedFunctionHandler(int32_t function, String* name)
    : UnimplmenetedFunctionHandler(function, name, 9, 0, kUnlimitedArgs, -1)
{
}

UnimplmenetedFunctionHandler::UnimplmenetedFunctionHandler(
    int32_t function, String* name, int32_t group, uint32_t minArgs, uint32_t maxArgs, int32_t baseType)
    : FunctionHandler(group, function, name, baseType, 0, minArgs, maxArgs, KSTR("NOT IMPLEMENTED"))
{
    // Ranges, errors and circular references are all accepted as arguments, so that none of them
    // takes the place of #NAME?.
    m_bPassRangesAsIs = true;
    m_AllowErrorArgs = true;
    m_AllowReferencesToErrors = true;
    m_AllowCircularReferenceErrorArgs = true;
}

RefPtr<FunctionHandler> UnimplmenetedFunctionHandler::CreateFunctionHandler() const
{
    // The short constructor would reset a catalogue entry to group 9, unlimited arguments and type
    // -1.
    return adoptRef(new UnimplmenetedFunctionHandler(
        m_eFunction, m_psName.get(), m_eFunctionGroup, m_uiMinArgs, m_uiMaxArgs, m_eNormalBaseType));
}

void UnimplmenetedFunctionHandler::DoSetupCache(CellContext*, const FunctionArguments&, CellStack*)
{
    CacheError(5);
}

} // namespace kelmo
