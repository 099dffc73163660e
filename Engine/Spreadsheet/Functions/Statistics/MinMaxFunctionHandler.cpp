/*
 * Computes MIN, MAX, MINA and MAXA in one pass over the arguments, keeping a running extreme and
 * the error met. Each argument is brought to a range, an array, a reference or a plain value. The
 * first three feed their contents to takeCell, which skips what the function does not count, while
 * a plain value is converted to a number or refused. The pass ends after the first argument that
 * leaves an error, so the leftmost failing argument decides the answer.
 */
#include "Engine/Spreadsheet/Functions/Statistics/MinMaxFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

namespace kelmo {

// The name and description start null and are filled in by number; a number outside the four
// leaves them null.
MinMaxFunctionHandler::MinMaxFunctionHandler(int32_t function)
    : FunctionHandler(1, function, nullptr, 2, 0, 1, kUnlimitedArgs, nullptr),
      m_bAllowReferencesToNonNumbers(function == 444 || function == 445)
{
    switch (function) {
    case 1:
        m_psName = KSTR("MIN");
        m_psDescription = KSTR(
            "The MIN() function returns the smallest value in a set of values. Ignores logical values and text.");
        break;
    case 2:
        m_psName = KSTR("MAX");
        m_psDescription
            = KSTR("The MAX() function returns the largest value in a set of values. Ignores logical values and text.");
        break;
    case 445:
        m_psName = KSTR("MINA");
        m_psDescription = KSTR("The MINA() function returns the smallest value in the list of arguments. In addition "
                               "to numbers, text and logical values such as TRUE and FALSE are included in the "
                               "calculation.");
        break;
    case 444:
        m_psName = KSTR("MAXA");
        m_psDescription = KSTR("The MAXA() function returns the largest value in a list of arguments. In addition to "
                               "numbers, text and logical values such as TRUE and FALSE are included in the "
                               "calculation.");
        break;
    default:
        break;
    }
    // DoSetupCache tells ranges, arrays and references apart by type, so they have to reach it
    // unreduced.
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

// DoSetupCache goes through the arguments itself and does not use this iterator.
Ref<ArgumentIterator> MinMaxFunctionHandler::newArgumentIterator(
    CellContext*, const FunctionArguments& arguments, uint32_t)
{
    return adoptRef(new MinMaxArgumentIterator(this, &arguments));
}

void MinMaxFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    const bool smallest = m_eFunction == 1 || m_eFunction == 445;
    double result = 0;
    bool taken = false;
    // 0 stands for no error; the loops below test it to know when to stop.
    int32_t error = 0;
    // The first value is taken whatever it is; the starting 0 must not compete. For MAX(-3, -7),
    // -3 is stored first and -7 does not beat it, so the answer is -3 and not 0.
    auto take = [&](double x) {
        if (!taken || (smallest ? x < result : x > result))
            result = x;
        taken = true;
    };
    // One cell of a range or a reference: numbers, and for the A forms
    // logicals and texts (as 0); errors are remembered.
    auto takeCell = [&](CellContentBase* value) {
        switch (WorkbookHelper::GetCellContentType(value, context, stack)) {
        case 2:
            take(value->GetNumberValue(context, stack, nullptr));
            break;
        // Text in a cell counts as 0 for MINA and MAXA even when it reads as a number: the text
        // "7" in a cell gives 0, not 7.
        case 1:
            if (m_bAllowReferencesToNonNumbers)
                take(0);
            break;
        case 6:
            if (m_bAllowReferencesToNonNumbers)
                take(value->GetLogicalValue(context, stack, nullptr) ? 1 : 0);
            break;
        case 7:
            error = value->GetErrorValue(context, stack);
            break;
        default:
            break;
        }
    };
    for (const RefPtr<CellContentBase>& entry : arguments) {
        // An argument left out between commas counts as 0, so MAX(-5,) is 0.
        if (!entry) {
            take(0);
            continue;
        }
        CellContentBase* argument = WorkbookHelper::GetArgumentReference(entry.get(), context);
        // Holds the evaluated result alive while the raw pointer argument points into it.
        RefPtr<CellContentBase> keep;
        // Anything else is evaluated first, and the result may itself be a range or an array,
        // which is why the type tests come after this step.
        if (!DynamicCast<CellRange>(argument) && !DynamicCast<CellReference>(argument)
            && !DynamicCast<CellArray>(argument)) {
            keep = argument->EvaluateToValueArrayOrRange(context, stack);
            argument = keep.get();
        }
        if (auto* range = DynamicCast<CellRange>(argument)) {
            // Used only when the caller passed no stack; one is shared by all the cells of the
            // range.
            CellStack local;
            ForEachExistingCell(range->GetRefWorksheet(), range->GetTop(), range->GetLeft(), range->GetBottom(),
                range->GetRight(), [&](int32_t, int32_t, Cell* cell) {
                    // Returning false once an error is set asks the walk to stop, so a later error
                    // does not replace it.
                    takeCell(cell->GetEvaluatedValue(stack ? stack : &local));
                    return error == 0;
                });
        } else if (auto* array = DynamicCast<CellArray>(argument)) {
            // An array's elements count as a range's cells: the FALSE or the
            // text an array formula's IF leaves is not a 0 for MIN and MAX.
            const int32_t columns = array->GetColumnCount(context);
            for (const CellArray::Row& row : array->GetRows()) {
                // A row shorter than the column count gives null for its missing elements instead
                // of being read past its end. After an error the remaining rows do no work.
                for (int32_t c = 0; c < columns && !error; ++c)
                    takeCell(size_t(c) < row.size() ? row[size_t(c)].get() : nullptr);
            }
        } else if (auto* reference = DynamicCast<CellReference>(argument)) {
            // A reference that cannot be resolved reports through this object, and its error is
            // used in place of any value.
            Ref<WorksheetError> errors = WorksheetError::Create();
            CellContentBase* value = reference->GetReferencedValue(context, stack, errors.get());
            if (errors->HasError())
                error = errors->GetErrorType();
            else
                takeCell(value);
        } else if (argument) {
            // A value written as an argument is judged differently from a cell: logicals count for
            // all four functions, and text must read as a number. MAX("7", 2) is 7, while
            // MAX("abc", 2) is error 3.
            switch (WorkbookHelper::GetCellContentType(argument, context, stack)) {
            case 0:
                break;
            case 7:
                error = argument->GetErrorValue(context, stack);
                break;
            case 1:
                if (!WorkbookHelper::CanCellContentBeTreatedAsValue(argument, context, false, stack, nullptr)) {
                    error = 3;
                    break;
                }
                // Text that passed the test is converted like any other value.
                [[fallthrough]];
            default:
                take(WorkbookHelper::GetCellContentValueAsNumber(argument, context, stack, nullptr));
                break;
            }
        }
        if (error)
            return CacheError(error);
    }
    CacheNumber(result);
}

} // namespace kelmo
