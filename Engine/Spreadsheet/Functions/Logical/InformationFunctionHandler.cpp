/*
 * Answers a family of functions that inspect a value, with one class whose behaviour hangs on the
 * function number. The constructor sets the argument flags for that number, and DoSetupCache later
 * branches on the same number and caches one result. Functions that care about the form of the
 * argument, such as a reference or an array, are settled first; the rest share one step that
 * resolves the argument to a single value and reads its type and error code.
 */
#include "Engine/Spreadsheet/Functions/Logical/InformationFunctionHandler.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

namespace {

// Gives null for a number it does not list. The function numbers recur in the constructor and in
// DoSetupCache, so a new one has to be considered in all three places.
String* InformationDescription(int32_t function)
{
    switch (function) {
    case 600:
        return KSTR("The ISBLANK() function returns TRUE if the reference is to an empty cell and FALSE otherwise.");
    case 601:
        return KSTR("The ISERR() function returns TRUE if the argument is an error other than #N/A and FALSE "
                    "otherwise.");
    case 602:
        return KSTR("The ISERROR() function returns TRUE if the argument is an error and FALSE otherwise.");
    case 603:
        return KSTR("The ISLOGICAL() function returns TRUE if the argument is a logical value and FALSE otherwise.");
    case 604:
        return KSTR("The ISNA() function returns TRUE is the argument is the #N/A error and FALSE otherwise.");
    case 605:
        return KSTR("The ISNONTEXT() function returns TRUE if the argument is non-text (or a reference to non-text. "
                    "Blank cells are non-text.");
    case 606:
        return KSTR("The ISNUMBER() function returns TRUE if the argument is a number and FALSE otherwise.");
    case 607:
        return KSTR("The ISREF() function returns TRUE if the argument is a reference and FALSE otherwise.");
    case 608:
        return KSTR("The ISTEXT() function returns TRUE if the argument is text and false otherwise.");
    case 53:
        return KSTR("The N() function converts non-number values to a number, dates to a serial number, TRUE to 1, "
                    "anything else to zero.");
    case 61:
        return KSTR("The TYPE() function returns the type of the value. Number=1, text=2, logical=4, error=16, "
                    "array=64");
    case 59:
        return KSTR("The ERROR.TYPE() function returns a number representing the error argument.");
    case 60:
        return KSTR("The NA() function returns the #N/A error.");
    default:
        return nullptr;
    }
}

} // namespace

InformationFunctionHandler::InformationFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, InformationDescription(function))
{
    const bool isFunction = function >= 600 && function <= 608;
    // ISREF needs the reference itself and N needs the range to find its first cell; once resolved
    // to a value, neither could be recognised.
    m_bPassRangesAsIs = function != 59 && function != 60;
    if (isFunction)
        m_eArgumentEvluationStrategyType = function == 607 ? 2 : 4;
    else if (function == 53)
        m_eArgumentEvluationStrategyType = 2;
    // The functions that classify errors must receive them as arguments. N is left out, yet its
    // branch in DoSetupCache still passes on an error it finds in the resolved value.
    m_AllowErrorArgs = isFunction || function == 61 || function == 59;
    // Of the functions here, ISERR, ISERROR and ISNA alone also take in circular reference errors.
    m_AllowCircularReferenceErrorArgs = function == 601 || function == 602 || function == 604;
}

// Looks at the cell behind a reference, not just at its value, because a formula that yields an
// empty text has the same text as an empty cell but does not count as blank.
bool InformationFunctionHandler::IsBlank(CellContentBase* argument, CellContext* context, CellStack* stack) const
{
    if (!argument)
        return true;
    if (auto* reference = DynamicCast<CellReference>(argument)) {
        Cell* cell = reference->GetReferenceCell(context, nullptr);
        if (!cell)
            return true;
        // Must precede the text test: a cell holding ="" has empty text and would otherwise be
        // reported as blank.
        if (cell->IsFormula())
            return false;
        return WorkbookHelper::ArgumentValueText(argument, context, stack)->IsEmpty();
    }
    switch (WorkbookHelper::GetCellContentType(argument, context, stack)) {
    case 0:
        return true;
    case 1: {
        // An empty text is blank unless a formula made it.
        Cell* cell = argument->GetParentCell();
        if (!cell)
            return true;
        return !cell->IsFormula() && WorkbookHelper::ArgumentValueText(argument, context, stack)->IsEmpty();
    }
    default:
        return false;
    }
}

void InformationFunctionHandler::DoSetupCache(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (m_eFunction == 60)
        return CacheError(7);
    // Decided on the unresolved argument, as is ISBLANK below; the value obtained further down no
    // longer shows whether a reference was given.
    if (m_eFunction == 607)
        return CacheLogical(DynamicCast<CellReference>(argument) || DynamicCast<CellRange>(argument));
    if (m_eFunction == 600)
        return CacheLogical(IsBlank(argument, context, stack));
    if (m_eFunction == 61) {
        if (WorkbookHelper::IsMultiValueRange(argument, context))
            return CacheNumber(16);
        if (DynamicCast<CellArray>(argument))
            return CacheNumber(64);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        // Maps the engine's type numbers to those TYPE reports: text 1 becomes 2, logical 6
        // becomes 4, and an empty value counts as a number and gives 1.
        switch (WorkbookHelper::GetCellContentType(value.get(), context, stack)) {
        case 0:
        case 2:
            return CacheNumber(1);
        case 1:
            return CacheNumber(2);
        case 6:
            return CacheNumber(4);
        default:
            return CacheNumber(16);
        }
    }
    // N reads the reference it is given, as T does: a range stands for its
    // first cell wherever the formula is.
    auto* range = m_eFunction == 53 ? DynamicCast<CellRange>(argument) : nullptr;
    RefPtr<CellContentBase> value
        = range ? range->GetCellValue(0, 0, stack, nullptr) : WorkbookHelper::GetValueToUse(argument, context);
    const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
    // The type and the code are separate scales: type 7 means any error, code 7 means #N/A. The
    // code is read only for an error, so value is not dereferenced when it is null or holds
    // something else.
    const int32_t code = type == 7 ? value->GetErrorValue(context, stack) : 0;
    switch (m_eFunction) {
    case 53:
        if (type == 7)
            return CacheError(code);
        // Text is not converted, so N("7") gives 0, while N(TRUE) gives 1.
        return CacheNumber(type == 2 || type == 6
                ? WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr)
                : 0);
    case 59:
        // An argument that is not an error has no number to report and gives #N/A. For an error
        // the engine's code is the answer as it stands, so #VALUE! gives 3.
        if (type != 7)
            return CacheError(7);
        return CacheNumber(code);
    case 601:
        // For #N/A, with code 7, ISERR is FALSE while ISERROR and ISNA are TRUE; for #VALUE!, with
        // code 3, ISERR and ISERROR are TRUE and ISNA is FALSE.
        return CacheLogical(type == 7 && code != 7);
    case 602:
        return CacheLogical(type == 7);
    case 603:
        return CacheLogical(type == 6);
    case 604:
        return CacheLogical(type == 7 && code == 7);
    case 605:
        // Tests for "not text" and not for a list of types, so empty values and errors give TRUE
        // as well.
        return CacheLogical(type != 1);
    case 606:
        return CacheLogical(type == 2);
    case 608:
        return CacheLogical(type == 1);
    default:
        // A function number without a branch above ends as #VALUE!.
        return CacheError(3);
    }
}

} // namespace kelmo
