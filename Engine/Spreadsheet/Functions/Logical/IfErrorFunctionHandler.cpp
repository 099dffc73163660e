/*
 * Evaluates the first argument itself and turns to the second only when the first gives an error,
 * then reduces the choice to a plain value and caches it. The constructor flags let errors reach
 * DoSetupCache, which has to see them to replace them.
 */
#include "Engine/Spreadsheet/Functions/Logical/IfErrorFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

IfErrorFunctionHandler::IfErrorFunctionHandler()
    : FunctionHandler(5, 256, KSTR("IFERROR"), -1, 0, 2, 2,
        KSTR("The IFERROR() function returns the first argument if it is not an error and the second argument "
             "otherwise."))
{
    m_bPassRangesAsIs = true;
    m_AllowErrorArgs = true;
    m_AllowCircularReferenceErrorArgs = true;
}

Ref<ArgumentIterator> IfErrorFunctionHandler::newArgumentIterator(
    CellContext*, const FunctionArguments& arguments, uint32_t)
{
    return adoptRef(new IfErrorArgumentIterator(this, &arguments));
}

void IfErrorFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* first = arguments.empty() ? nullptr : arguments[0].get();
    CellContentBase* fallback = arguments.size() > 1 ? arguments[1].get() : nullptr;
    RefPtr<CellContentBase> result = first ? EvaluateArgument(context, first, 0, stack) : nullptr;
    // Type 7 is an error. The fallback is not tested in turn, so an error in it becomes the
    // result.
    if (first && WorkbookHelper::GetCellContentType(result.get(), context, stack) == 7)
        result = fallback ? EvaluateArgument(context, fallback, 1, stack) : nullptr;
    // Runs after the choice, so that whichever argument won is cached as a value and not as a
    // reference.
    if (result)
        result = result->EvaluateToValue(context, stack, nullptr);
    // An omitted argument, or an empty cell, gives 0.
    if (!result)
        result = adoptRef(new CellNumberContent(nullptr, 0, false));
    SetCachedValue(std::move(result), context, stack);
}

} // namespace kelmo
