/*
 * Finds the position of a value in a single cell, a one-row or one-column range, or an array.
 * DoSetupCache checks the arguments, settles the sought value's type and the match type, and hands
 * the list to one of three search methods according to its class. The range search tries the
 * workbook's LookupIndex before it walks; both walks leave the verdict on each compared element to
 * MatchDecide. Positions count from 1 and 0 stands for nothing found, which DoSetupCache turns
 * into an error.
 */
#include "Engine/Spreadsheet/Functions/Lookup/MatchFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/Lookup/LookupIndex.h"
#include "Engine/Spreadsheet/Functions/Lookup/TableLookupFunctionHandler.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

namespace {

// One element's verdict under the match type: whether the search goes on,
// and the position is taken when it qualifies.
bool MatchDecide(int32_t order, double matchType, int32_t position, int32_t* result)
{
    // An equal element ends an exact or descending search at its first occurrence, but an
    // ascending one goes on, so the last of several equals wins. Seeking 3 in 1, 3, 3, 5 with type
    // 1 takes 1, 2 and 3 in turn, then stops at the 5 and leaves 3.
    if (order == 0) {
        *result = position;
        return matchType > 0;
    }
    if (order < 0) {
        // The sought value is smaller than the element.
        if (matchType > 0)
            return false;
        if (matchType < 0)
            *result = position;
        return true;
    }
    // The sought value is greater than the element. Ascending, the element is the best so far;
    // descending, it ends the search. Seeking 5 in 9, 7, 4 with type -1 takes 1, then 2, and stops
    // at the 4 with 2.
    if (matchType > 0) {
        *result = position;
        return true;
    }
    return matchType == 0;
}

} // namespace

MatchFunctionHandler::MatchFunctionHandler()
    : FunctionHandler(0, 71, KSTR("MATCH"), 2, 0, 2, 3,
        KSTR("The MATCH() function returns the relative position of an item in an array that matches a specified "
             "value in a specified order."))
{
    m_bPassRangesAsIs = true;
    // DoSetupCache looks for error values itself and passes on the one found in the sought value
    // or the match type.
    SetAllowErrorArgs(true);
}

int32_t MatchFunctionHandler::GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t index) const
{
    return index == 1 ? 2 : 4;
}

int32_t MatchFunctionHandler::FindMatchReference(CellContext* context, CellContentBase* sought, int32_t soughtType,
    CellContentBase* reference, double matchType, CellStack* stack)
{
    // The cast is not checked, so the caller must pass a CellReference. DoSetupCache has also
    // compared the types by then, so the value is of the sought kind.
    CellContentBase* value = DynamicCast<CellReference>(reference)->GetReferencedValue(context, stack, nullptr);
    const int32_t order
        = TableLookupFunctionHandler::CompareLookupValues(soughtType, sought, value, false, context, stack);
    // The same verdict MatchDecide would reach for a lone element: equal always qualifies, smaller
    // only for a positive type, greater only for a negative one.
    return order == 0 || (order < 0 && matchType < 0) || (order > 0 && matchType > 0) ? 1 : 0;
}

int32_t MatchFunctionHandler::FindMatchRange(CellContext* context, CellContentBase* sought, int32_t soughtType,
    CellContentBase* node, double matchType, bool vertical, CellStack* stack)
{
    auto* range = DynamicCast<CellRange>(node);
    // Only the used part of the range is searched, although DoSetupCache checks the shape on the
    // full row and column counts.
    const int32_t length = vertical ? range->GetUsedRowCount() : range->GetUsedColumnCount();
    int32_t result = 0;
    if (matchType == 0) {
        Workbook* book = range->GetRefWorksheet() ? range->GetRefWorksheet()->GetWorkbook() : nullptr;
        int32_t found = -1;
        // The index counts from 0, so a hit at 4 becomes 5 and a miss of -1 becomes 0, this
        // method's own sign for nothing found.
        if (book
            && book->GetLookupIndex().Find(
                range, vertical, length, LookupIndex::Mode::kConverted, soughtType, sought, context, stack, &found))
            return found + 1;
    }
    // The ascending index holds numbers only, so a text or logical sought with a positive type is
    // walked, as is any search with a negative type.
    if (matchType > 0 && soughtType == 2) {
        Workbook* book = range->GetRefWorksheet() ? range->GetRefWorksheet()->GetWorkbook() : nullptr;
        const double number = WorkbookHelper::GetCellContentValueAsNumber(sought, context, stack, nullptr);
        int32_t found = 0;
        // This position already counts from 1 and is returned unchanged; adding 1 as above would
        // point one cell too far.
        if (book && book->GetLookupIndex().FindLastNotAbove(range, vertical, length, number, context, stack, &found))
            return found;
    }
    for (int32_t k = 0; k < length; ++k) {
        CellContentBase* value
            = vertical ? range->GetCellValue(0, k, stack, nullptr) : range->GetCellValue(k, 0, stack, nullptr);
        const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
        // An empty cell is skipped but still counts as a place: with the match in the third cell
        // after an empty second one, the answer is 3.
        if (type == 0)
            continue;
        // An error ends the search without failing it: a position already taken stands. Build
        // stops at the same place for these modes, so index and walk agree.
        if (type == 7)
            break;
        // The cell read as the sought kind: a text's number is 0.
        RefPtr<CellContentBase> converted;
        // With type 0, seeking the number 0 therefore matches a text cell if that comes before a
        // real 0.
        if (soughtType == 2)
            converted = adoptRef(
                new CellNumberContent(nullptr, type == 2 ? value->GetNumberValue(context, stack, nullptr) : 0));
        else if (soughtType == 6)
            converted = adoptRef(new CellLogicalContent(
                nullptr, WorkbookHelper::GetCellContentValueAsLogical(value, context, stack, nullptr)));
        else
            converted = value;
        const int32_t order = TableLookupFunctionHandler::CompareLookupValues(
            soughtType, sought, converted.get(), false, context, stack);
        if (!MatchDecide(order, matchType, k + 1, &result))
            break;
    }
    return result;
}

int32_t MatchFunctionHandler::FindMatchArray(CellContext* context, CellContentBase* sought, int32_t soughtType,
    CellContentBase* array, double matchType, bool vertical, CellStack* stack)
{
    const int32_t length = vertical ? array->GetRowCount(context) : array->GetColumnCount(context);
    int32_t result = 0;
    for (int32_t k = 0; k < length; ++k) {
        CellContentBase* element
            = vertical ? array->GetCellContent(0, k, context, nullptr) : array->GetCellContent(k, 0, context, nullptr);
        const int32_t type = WorkbookHelper::GetCellContentType(element, context, stack);
        // Empty elements and errors are passed over here, while in a range an error ends the
        // search.
        if (type != 1 && type != 2 && type != 6)
            continue;
        int32_t order = 0;
        if (type == soughtType) {
            order = TableLookupFunctionHandler::CompareLookupValues(soughtType, sought, element, false, context, stack);
        } else {
            // Another kind: a number before a text never matches; otherwise
            // the element counts as greater.
            if (matchType > 0 || (soughtType == 1 && type == 2) || (soughtType == 6 && matchType == -1))
                break;
            // An exact search skips an element of another kind, except a number met while seeking
            // a text, which has already ended the loop above: seeking "b" in 1, "b" finds nothing.
            if (matchType == 0)
                continue;
            // Only negative match types get here, and for them a greater element is taken. Seeking
            // 5 in "a", 7, 3 with type -1 takes 1 for the text, 2 for the 7, and stops at the 3.
            order = -1;
        }
        if (!MatchDecide(order, matchType, k + 1, &result))
            break;
    }
    return result;
}

void MatchFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellStack local;
    // The searches are always given a stack, even when the caller brought none.
    stack = stack ? stack : &local;
    CellContentBase* soughtArgument = arguments[0].get();
    CellContentBase* listArgument = arguments[1].get();
    if (!soughtArgument || !listArgument)
        return CacheError(7);
    if (WorkbookHelper::HasNoValueToUse(soughtArgument, context))
        return CacheError(3);
    RefPtr<CellContentBase> sought = WorkbookHelper::GetValueToUse(soughtArgument, context);
    const int32_t soughtType = WorkbookHelper::GetCellContentType(sought.get(), context, stack);
    if (soughtType == 7)
        return CacheError(sought->GetErrorValue(context, stack));
    // Only text (1), numbers (2) and logicals (6) can be sought, so an empty sought value ends
    // here.
    if (soughtType != 1 && soughtType != 2 && soughtType != 6)
        return CacheError(7);
    double matchType = 1;
    if (arguments.size() > 2) {
        CellContentBase* typeArgument = arguments[2].get();
        if (typeArgument && WorkbookHelper::HasNoValueToUse(typeArgument, context))
            return CacheError(4);
        RefPtr<CellContentBase> value = typeArgument ? WorkbookHelper::GetValueToUse(typeArgument, context) : nullptr;
        if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7)
            return CacheError(value->GetErrorValue(context, stack));
        if (!WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
            return CacheError(3);
        // Truncation goes towards zero, so 0.9 and -0.5 both ask for an exact match and 1.7 acts
        // as 1.
        matchType = std::trunc(WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr));
    }
    CellContentBase* list = WorkbookHelper::GetArgumentReference(listArgument, context);
    // Owns the evaluated list while the plain pointer list is in use; without it the value could
    // be freed before the search.
    RefPtr<CellContentBase> keep;
    if (!DynamicCast<CellRange>(list) && !DynamicCast<CellReference>(list) && !DynamicCast<CellArray>(list)) {
        keep = list->EvaluateToValueArrayOrRange(context, stack);
        list = keep.get();
    }
    int32_t position = 0;
    if (auto* reference = DynamicCast<CellReference>(list)) {
        Ref<WorksheetError> errors = WorksheetError::Create();
        CellContentBase* value = reference->GetReferencedValue(context, stack, errors.get());
        // A single cell must already be of the sought kind; it is not converted as the cells of a
        // range are.
        if (WorkbookHelper::GetCellContentType(value, context, stack) != soughtType)
            return CacheError(7);
        position = FindMatchReference(context, sought.get(), soughtType, reference, matchType, stack);
    } else if (auto* range = DynamicCast<CellRange>(list)) {
        if (!range->GetValid())
            return CacheError(4);
        const int32_t rows = range->GetRowCount(context), columns = range->GetColumnCount(context);
        // One of the two counts must be 1. A list of one cell passes and is searched as a column,
        // since columns == 1 decides the direction.
        if (rows != 1 && columns != 1)
            return CacheError(7);
        position = FindMatchRange(context, sought.get(), soughtType, range, matchType, columns == 1, stack);
    } else if (auto* array = DynamicCast<CellArray>(list)) {
        const int32_t rows = array->GetRowCount(context), columns = array->GetColumnCount(context);
        if (rows != 1 && columns != 1)
            return CacheError(7);
        position = FindMatchArray(context, sought.get(), soughtType, array, matchType, columns == 1, stack);
    }
    // Also reached with 0 when the evaluated list is none of the three classes.
    if (position <= 0)
        return CacheError(7);
    CacheNumber(position);
}

} // namespace kelmo
