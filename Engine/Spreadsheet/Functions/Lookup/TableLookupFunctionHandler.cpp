/*
 * Finds a value along the first column or row of a table and caches the value at the requested
 * index from the hit. DoSetupCache checks the mode flag, the sought value, the table and the index
 * in turn, and this order decides which error wins when several arguments are bad. TableLookupView
 * lets one search run over ranges, single references and arrays. An exact search on a range tries
 * the workbook's lookup index first; otherwise the cells are scanned one by one with
 * CompareLookupValues.
 */
#include "Engine/Spreadsheet/Functions/Lookup/TableLookupFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/Lookup/LookupIndex.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

namespace {

// A lookup table: a range, a reference as one cell, or an array.
struct TableLookupView {
    // Not owned: whoever builds the view must keep the node alive while it is in use.
    CellContentBase* node = nullptr;
    // The full size, which limits the index argument. The search and At stop at the used part
    // instead.
    int32_t rows = 0;
    int32_t columns = 0;
    // The part that can hold values (a range's used part).
    int32_t usedRows = 0;
    int32_t usedColumns = 0;

    // Row and column are zero-based within the table. A position past the used part gives null
    // without asking the node, so callers must be ready for null. The getters below take the
    // column before the row.
    CellContentBase* At(int32_t row, int32_t col, CellContext* context, CellStack* stack) const
    {
        if (row >= usedRows || col >= usedColumns)
            return nullptr;
        if (auto* range = DynamicCast<CellRange>(node))
            return range->GetCellValue(col, row, stack, nullptr);
        if (auto* reference = DynamicCast<CellReference>(node))
            return reference->GetReferencedValue(context, stack, nullptr);
        return node->GetCellContent(col, row, context, nullptr);
    }
};

// Returns false for an invalid range and for a node that is none of the three kinds. The node is
// stored even then, so the view may be used only after true.
bool MakeTableLookupView(CellContentBase* node, CellContext* context, TableLookupView& view)
{
    view.node = node;
    if (auto* range = DynamicCast<CellRange>(node)) {
        if (!range->GetValid())
            return false;
        view.rows = range->GetRowCount(context);
        view.columns = range->GetColumnCount(context);
        // With 1000 rows declared and 20 in use, the search ends after 20 steps, while the index
        // is still checked against the declared size.
        view.usedRows = range->GetUsedRowCount();
        view.usedColumns = range->GetUsedColumnCount();
        return true;
    }
    if (DynamicCast<CellReference>(node)) {
        view.rows = view.columns = view.usedRows = view.usedColumns = 1;
        return true;
    }
    if (auto* array = DynamicCast<CellArray>(node)) {
        view.rows = view.usedRows = array->GetRowCount(context);
        view.columns = view.usedColumns = array->GetColumnCount(context);
        return true;
    }
    return false;
}

} // namespace

TableLookupFunctionHandler::TableLookupFunctionHandler(int32_t function)
    : FunctionHandler(0, function, function == 55 ? KSTR("VLOOKUP") : KSTR("HLOOKUP"), -1, 0, 3, 4,
        function == 55 ? KSTR("The VLOOKUP() function looks for a value in the leftmost column of a table and returns "
                              "a value in the same row from a column you specify. By default, the table must be "
                              "sorted in ascending order.")
                       : KSTR("The HLOOKUP() function looks for a value in the top row of a table and returns a value "
                              "in the same column from a row you specify."))
{
    m_bPassRangesAsIs = true;
    SetAllowReferencesToErrors(true);
}

int32_t TableLookupFunctionHandler::GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t index) const
{
    return index == 1 ? 2 : 4;
}

// Both sides are read as the given type, so the caller must have matched their kinds first. Any
// type other than 1 and 6 is compared as a number.
int32_t TableLookupFunctionHandler::CompareLookupValues(int32_t type, CellContentBase* sought, CellContentBase* cell,
    bool ignoreCase, CellContext* context, CellStack* stack)
{
    switch (type) {
    case 1: {
        RefPtr<String> a = WorkbookHelper::GetCellContentValueAsText(sought, context, 1, stack, nullptr);
        RefPtr<String> b = WorkbookHelper::GetCellContentValueAsText(cell, context, 1, stack, nullptr);
        const int32_t order = ignoreCase ? MobileHelper::CompareStringsNoCase(a.get(), b.get())
                                         : MobileHelper::CompareStrings(a.get(), b.get());
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    case 6: {
        const bool a = WorkbookHelper::GetCellContentValueAsLogical(sought, context, stack, nullptr);
        const bool b = WorkbookHelper::GetCellContentValueAsLogical(cell, context, stack, nullptr);
        // False sorts before true.
        return a == b ? 0 : a ? 1 : -1;
    }
    default: {
        const double a = WorkbookHelper::GetCellContentValueAsNumber(sought, context, stack, nullptr);
        const double b = WorkbookHelper::GetCellContentValueAsNumber(cell, context, stack, nullptr);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    }
}

void TableLookupFunctionHandler::DoSetupCache(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // Callers may pass no stack; the calls below then share this local one.
    CellStack local;
    stack = stack ? stack : &local;
    const bool vertical = m_eFunction == 55;
    bool sorted = true;
    if (arguments.size() > 3) {
        CellContentBase* flag = arguments[3].get();
        // A fourth argument that is there but null is an error, whereas leaving it out keeps
        // sorted mode on.
        if (!flag || DynamicCast<CellRange>(flag))
            return CacheError(101);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(flag, context);
        switch (WorkbookHelper::GetCellContentType(value.get(), context, stack)) {
        case 0:
            // A flag that refers to an empty cell means exact mode, not the default.
            sorted = false;
            break;
        case 2:
            sorted = value->GetNumberValue(context, stack, nullptr) != 0;
            break;
        case 6:
            sorted = value->GetLogicalValue(context, stack, nullptr);
            break;
        default:
            return CacheError(3);
        }
    }
    CellContentBase* soughtArgument = arguments[0].get();
    if (soughtArgument && WorkbookHelper::HasNoValueToUse(soughtArgument, context))
        return CacheError(3);
    RefPtr<CellContentBase> sought = soughtArgument ? WorkbookHelper::GetValueToUse(soughtArgument, context) : nullptr;
    const int32_t soughtType = WorkbookHelper::GetCellContentType(sought.get(), context, stack);

    CellContentBase* tableArgument
        = arguments[1] ? WorkbookHelper::GetArgumentReference(arguments[1].get(), context) : nullptr;
    RefPtr<CellContentBase> keep;
    if (tableArgument && !DynamicCast<CellRange>(tableArgument) && !DynamicCast<CellReference>(tableArgument)
        && !DynamicCast<CellArray>(tableArgument)) {
        // The view keeps only a raw pointer, so keep has to live until the result has been read.
        keep = tableArgument->EvaluateToValueArrayOrRange(context, stack);
        tableArgument = keep.get();
    }
    TableLookupView table;
    if (!tableArgument || !MakeTableLookupView(tableArgument, context, table)) {
        // A range that arrives here was refused as invalid. For everything else the error depends
        // on whether the argument is a text.
        if (DynamicCast<CellRange>(tableArgument))
            return CacheError(4);
        return CacheError(WorkbookHelper::GetCellContentType(tableArgument, context, stack) == 1 ? 3 : 7);
    }

    RefPtr<CellContentBase> index = arguments[2] ? WorkbookHelper::GetValueToUse(arguments[2].get(), context) : nullptr;
    if (WorkbookHelper::GetCellContentType(index.get(), context, stack) == 7
        || !WorkbookHelper::CanCellContentBeTreatedAsValue(index.get(), context, true, stack, nullptr))
        return CacheError(3);
    // Fractions are cut off, so 2.9 selects the second column and 0.9 becomes 0 and is refused.
    const double n = std::trunc(WorkbookHelper::GetCellContentValueAsNumber(index.get(), context, stack, nullptr));
    // Written as a negation so that NaN is refused as well.
    if (!(n >= 1))
        return CacheError(3);
    // Compared as doubles, so an index too large for int32_t is turned away before the cast
    // further down.
    if (n > double(vertical ? table.columns : table.rows))
        return CacheError(4);
    // Tested after the table and the index, so their errors win over a sought value of an
    // unsuitable kind.
    if (soughtType != 1 && soughtType != 2 && soughtType != 6)
        return CacheError(7);

    // The search along the first column (row).
    const int32_t length = vertical ? table.usedRows : table.usedColumns;
    int32_t found = -1;
    bool indexed = false;
    // Only exact mode can use the index. When Find returns true the scan is skipped altogether,
    // and a found still below zero then means no match.
    if (auto* range = DynamicCast<CellRange>(table.node); range && !sorted) {
        if (Workbook* book = range->GetRefWorksheet() ? range->GetRefWorksheet()->GetWorkbook() : nullptr)
            indexed = book->GetLookupIndex().Find(range, vertical, length, LookupIndex::Mode::kSameKind, soughtType,
                sought.get(), context, stack, &found);
    }
    for (int32_t k = 0; !indexed && k < length; ++k) {
        CellContentBase* cell = vertical ? table.At(k, 0, context, stack) : table.At(0, k, context, stack);
        // A cell of another kind is passed over and does not end a sorted search, so a text
        // heading above a column of numbers does no harm.
        if (WorkbookHelper::GetCellContentType(cell, context, stack) != soughtType)
            continue;
        const int32_t order = CompareLookupValues(soughtType, sought.get(), cell, true, context, stack);
        if (order == 0) {
            // Stopping here makes the first of several equal cells the hit, in both modes.
            found = k;
            break;
        }
        if (!sorted)
            continue;
        // Sought 25 in 10, 20, 30: found becomes 0, then 1, and 30 ends the loop, so the row of 20
        // is used. Sought 5 stops at the first cell with found still -1, which gives error 7.
        if (order > 0)
            found = k;
        else
            break;
    }
    if (found < 0)
        return CacheError(7);
    // The index argument counts from 1, At from 0.
    const int32_t at = int32_t(n) - 1;
    CellContentBase* result = vertical ? table.At(found, at, context, stack) : table.At(at, found, context, stack);
    // The value is rebuilt from its kind, so the cache gets a plain text, number or logical and
    // not the table's own cell node.
    switch (WorkbookHelper::GetCellContentType(result, context, stack)) {
    case 1:
        return SetCachedValue(
            adoptRef(new CellStringContent(nullptr, result->GetTextValue(context, stack, nullptr).get())), context,
            stack);
    case 2:
        return CacheNumber(result->GetNumberValue(context, stack, nullptr));
    case 6:
        return CacheLogical(result->GetLogicalValue(context, stack, nullptr));
    default:
        return CacheError(3);
    }
}

} // namespace kelmo
