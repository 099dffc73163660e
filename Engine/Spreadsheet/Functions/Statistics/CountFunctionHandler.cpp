/*
 * Counts numbers, values or blank places among the arguments, visiting only the existing cells of
 * a range. DoSetupCache sends function 703 to CountBlank, which subtracts the filled cells from
 * the size of the range. The other functions add up what Counts accepts, and for COUNT that
 * depends on whether a value was read from a cell or typed as an argument. Arguments are added up
 * independently, so a cell covered by two of them counts twice.
 */
#include "Engine/Spreadsheet/Functions/Statistics/CountFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

CountFunctionHandler::CountFunctionHandler(int32_t function)
    : FunctionHandler(0, function, nullptr, 2, 0, 1, function == 703 ? 1 : kUnlimitedArgs, nullptr)
{
    switch (function) {
    case 50:
        m_psName = KSTR("COUNT");
        m_psDescription
            = KSTR("The COUNT() function counts the number of values and cells referred to by the arguments.");
        break;
    case 77:
        m_psName = KSTR("COUNTA");
        m_psDescription = KSTR("The COUNTA() function returns the nummber of non-empty arguments.");
        break;
    case 703:
        m_psName = KSTR("COUNTBLANK");
        m_psDescription = KSTR("The COUNTBLANK() function returns the number of empty cells in a range.");
        break;
    default:
        break;
    }
    // Ranges are walked here over the cells that exist rather than spread
    // into one reference per place.
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    // COUNTA counts an error as a value, so an error argument has to get as far as Counts instead
    // of ending the call.
    SetAllowErrorArgs(true);
}

bool CountFunctionHandler::Counts(CellContentBase* value, CellContext* context, CellStack* stack, bool inside) const
{
    const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
    if (type == 0)
        return false;
    // Whatever is not type 0 counts for COUNTA, including an error and a formula's empty text.
    if (m_eFunction == 77)
        return true;
    // A cell or an array element counts only as a number; a typed argument
    // also as a logical or a text that reads as a number.
    if (inside)
        return type == 2;
    // The empty text is ruled out before the conversion test, so a typed "" adds 0 whatever that
    // test would say of it.
    return !IsBlank(value, context, stack)
        && WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, nullptr);
}

bool CountFunctionHandler::IsBlank(CellContentBase* value, CellContext* context, CellStack* stack)
{
    // An empty text (a formula's "") is as blank as no value.
    switch (WorkbookHelper::GetCellContentType(value, context, stack)) {
    case 0:
        return true;
    case 1: {
        RefPtr<String> text = value->GetTextValue(context, stack, nullptr);
        return !text || text->View().empty();
    }
    default:
        return false;
    }
}

// A negative result is a failure, which no real count can be mistaken for: -1 for an argument that
// is not a range, -4 for a range that is not valid. DoSetupCache turns them into errors 101 and 4.
double CountFunctionHandler::CountBlank(CellContentBase* argument, CellContext* context, CellStack* stack)
{
    auto* range = DynamicCast<CellRange>(argument);
    if (!range)
        return -1;
    if (!range->GetValid())
        return -4;
    // Multiplied as doubles, because the 1048576 by 16384 places of a whole sheet do not fit in 32
    // bits.
    const double places = double(range->GetColumnCount(context)) * double(range->GetRowCount(context));
    double filled = 0;
    CellStack local;
    ForEachExistingCell(range->GetRefWorksheet(), range->GetTop(), range->GetLeft(), range->GetBottom(),
        range->GetRight(), [&](int32_t, int32_t, Cell* cell) {
            CellContentBase* value = cell->GetEvaluatedValue(stack ? stack : &local);
            if (!IsBlank(value, context, stack))
                filled += 1;
            return true;
        });
    // In a range of ten places with three numbers and one empty text, filled is 3 and the result
    // is 7; the six places without a cell are blank without being visited.
    return places - filled;
}

void CountFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    if (m_eFunction == 703) {
        CellContentBase* argument = arguments.empty() || !arguments[0]
            ? nullptr
            : WorkbookHelper::GetArgumentReference(arguments[0].get(), context);
        const double blank = CountBlank(argument, context, stack);
        if (blank < 0)
            return CacheError(blank == -4 ? 4 : 101);
        return CacheNumber(blank);
    }
    double count = 0;
    for (const RefPtr<CellContentBase>& entry : arguments) {
        // An empty argument is a typed 0, which both count.
        if (!entry) {
            count += 1;
            continue;
        }
        CellContentBase* argument = WorkbookHelper::GetArgumentReference(entry.get(), context);
        RefPtr<CellContentBase> keep;
        // Anything else is evaluated first and its result goes through the branches below, so a
        // formula that yields an array is counted element by element. The result is owned by keep,
        // since argument is a bare pointer.
        if (!DynamicCast<CellRange>(argument) && !DynamicCast<CellReference>(argument)
            && !DynamicCast<CellArray>(argument)) {
            keep = argument->EvaluateToValueArrayOrRange(context, stack);
            argument = keep.get();
        }
        if (auto* range = DynamicCast<CellRange>(argument)) {
            CellStack local;
            ForEachExistingCell(range->GetRefWorksheet(), range->GetTop(), range->GetLeft(), range->GetBottom(),
                range->GetRight(), [&](int32_t, int32_t, Cell* cell) {
                    count += Counts(cell->GetEvaluatedValue(stack ? stack : &local), context, stack, true) ? 1 : 0;
                    return true;
                });
        } else if (auto* array = DynamicCast<CellArray>(argument)) {
            for (const CellArray::Row& row : array->GetRows()) {
                for (const RefPtr<CellContentBase>& element : row)
                    count += Counts(element.get(), context, stack, true) ? 1 : 0;
            }
        } else if (auto* reference = DynamicCast<CellReference>(argument)) {
            // A referenced value follows the rule for cells: a reference to a cell holding the
            // text 5 adds nothing to COUNT, while "5" typed as the argument adds 1.
            count += Counts(reference->GetReferencedValue(context, stack, nullptr), context, stack, true) ? 1 : 0;
        } else if (argument) {
            count += Counts(argument, context, stack, false) ? 1 : 0;
        }
    }
    CacheNumber(count);
}

} // namespace kelmo
