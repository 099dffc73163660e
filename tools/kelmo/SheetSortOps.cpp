// The `kelmo edit` sort operation: a block's rows by key columns (sort
// A1:C10 B desc), or its columns by key rows (sort A1:F3 2 1). The first key
// decides first; ties keep their order.

#include "Command.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRegion.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

void ApplySort(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    std::vector<std::string> words = args.words;
    bool ascending = true;
    if (words.size() >= 3 && (words.back() == "asc" || words.back() == "desc")) {
        ascending = words.back() == "asc";
        words.pop_back();
    }
    if (words.size() < 3)
        throw CommandError { "'" + operation + "': sort RANGE KEY... [asc|desc]" };
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    Worksheet& sheet = ParseTarget(workbook, words[1], operation, &col1, &row1, &col2, &row2);
    // Keys are all columns (sort rows) or all rows (sort columns).
    std::vector<int32_t> keys;
    bool columns = false;
    bool rows = false;
    for (size_t i = 2; i < words.size(); ++i) {
        Ref<String> text = StringOf(words[i]);
        int32_t index = 0;
        bool fixed = false;
        if (SpreadsheetBaseHelper::GetColIndexEx(text.get(), &index, &fixed)) {
            columns = true;
        } else if (SpreadsheetBaseHelper::GetRowIndexEx(text.get(), &index, &fixed)) {
            rows = true;
        } else {
            throw CommandError { "'" + operation + "': '" + words[i] + "' is neither a column nor a row" };
        }
        keys.push_back(index);
    }
    if (columns && rows)
        throw CommandError { "'" + operation + "': keys are all columns (to sort rows) or all rows" };
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    for (int32_t key : keys) {
        if (columns ? (key < col1 || key > col2) : (key < row1 || key > row2))
            throw CommandError { "'" + operation + "': the keys lie inside RANGE" };
    }
    // A merged region in the block would cover other cells once the rows
    // (columns) under it moved: such a sort is refused, as peers refuse it.
    if (const std::vector<CellHolder>* merges = sheet.GetMergeInfo()) {
        for (const CellHolder& merge : *merges) {
            if (merge.m_uiCol <= col2 && int64_t(merge.m_uiCol) + merge.m_uiColsMerged >= col1 && merge.m_uiRow <= row2
                && int64_t(merge.m_uiRow) + merge.m_uiRowsMerged >= row1)
                throw CommandError { "'" + operation + "': refused: the block holds merged cells" };
        }
    }
    const bool sorted = columns
        ? sheet.SortRangeByCols(col1, row1, col2, row2, keys.data(), int32_t(keys.size()), ascending)
        : sheet.SortRangeByRows(col1, row1, col2, row2, keys.data(), int32_t(keys.size()), ascending);
    if (!sorted)
        throw CommandError { "'" + operation + "': nothing to sort" };
}

SheetEditRegistration s_sort({ "sort",
    "sort RANGE KEY... [asc|desc]  sort RANGE's rows by key columns (sort A1:C10 B desc),\n"
    "                           or its columns by key rows (sort A1:F3 2); numbers, texts,\n"
    "                           logical values, errors, then empty cells",
    ApplySort });

} // namespace

} // namespace kelmo::tool
