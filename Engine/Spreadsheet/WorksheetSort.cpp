// Sorting a block of a sheet: rows by key columns, or columns by key rows.
//
// Each key cell is reduced once, before the sort, to a value that orders
// totally (its type's rank, its number, or its text's collation key with
// the text itself to break collation ties), so the comparison is a strict
// weak order whatever the cells hold (NaN, texts the collator finds equal)
// and a formula is evaluated once per key rather than once per comparison.
// The setting of a sort lives in the call; nothing is process-wide, so a
// sort started while another runs (from a formula evaluated for a key)
// disturbs neither. The sort is stable: rows whose keys compare equal keep
// their order.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Base/Helpers/QuickSortRange.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/SheetSortLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace kelmo {

namespace {

// The ranks of the value types, ascending; empty always goes last.
enum SortRank : int32_t {
    kRankNumber = 0,
    kRankText = 1,
    kRankLogical = 2,
    kRankError = 3,
    // A type the comparison does not know (not worked out): after errors,
    // equal among themselves.
    kRankOther = 4,
    kRankEmpty = 5,
};

// One key cell reduced for comparing.
struct SortKeyValue {
    int32_t rank = kRankEmpty;
    // The number; 0 or 1 for a logical value; the code for an error.
    double number = 0;
    // Texts: the collation key and the text, for ties the collator leaves.
    std::string collation;
    std::u16string text;
};

SortKeyValue ReduceCell(Cell* cell, bool withCollationKey)
{
    SortKeyValue value;
    switch (WorkbookHelper::GetCellType(cell)) {
    case 0:
        value.rank = kRankEmpty;
        break;
    case 1: {
        value.rank = kRankText;
        RefPtr<String> text = cell->GetValueAsText(nullptr);
        if (text)
            value.text = text->View();
        if (withCollationKey && !value.text.empty())
            value.collation = Unicode::CollationKey(value.text);
        break;
    }
    case 2:
        value.rank = kRankNumber;
        value.number = cell->GetValueAsNumber(nullptr);
        break;
    case 6:
        value.rank = kRankLogical;
        value.number = cell->GetLogicalValue_(nullptr) ? 1 : 0;
        break;
    case 7:
        value.rank = kRankError;
        value.number = cell->GetErrorValue_();
        break;
    default:
        value.rank = kRankOther;
        break;
    }
    return value;
}

int32_t Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// NaN orders as the largest number, equal to itself.
int32_t CompareNumbers(double a, double b)
{
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The ascending order of two texts: an empty text after every other, then
// collation, then code units where the collator finds them equal.
int32_t CompareTexts(const SortKeyValue& a, const SortKeyValue& b, bool withCollationKey)
{
    if (a.text.empty() || b.text.empty())
        return a.text.empty() == b.text.empty() ? 0 : (a.text.empty() ? 1 : -1);
    if (!withCollationKey)
        return Unicode::CollateCompare(a.text, b.text);
    int c = a.collation.compare(b.collation);
    if (c != 0)
        return Sign(c);
    return Sign(a.text.compare(b.text));
}

// The sorting comparison of two reduced cells: ascending as it stands,
// negated when descending, except that empty cells go last either way.
int32_t CompareReduced(const SortKeyValue& a, const SortKeyValue& b, bool ascending, bool withCollationKey)
{
    if (a.rank == kRankEmpty || b.rank == kRankEmpty)
        return a.rank == b.rank ? 0 : (a.rank == kRankEmpty ? 1 : -1);
    int32_t c;
    if (a.rank != b.rank) {
        c = a.rank < b.rank ? -1 : 1;
    } else {
        switch (a.rank) {
        case kRankNumber:
        case kRankLogical:
            c = CompareNumbers(a.number, b.number);
            break;
        case kRankText:
            c = CompareTexts(a, b, withCollationKey);
            break;
        case kRankError:
            // The lower code counts as the greater.
            c = CompareNumbers(b.number, a.number);
            break;
        default:
            c = 0;
            break;
        }
    }
    return ascending ? c : -c;
}

// The block's rows (columns) in 64 bits, cut to the grid and to what the
// store holds: positions past the last stored row (column) are empty and
// would stay where they are.
struct SortSpan {
    int64_t first;
    int64_t last;
};

// The keys, dropped when the pointer is null or the count is not positive,
// and capped.
std::vector<int32_t> TakeKeys(const int32_t* keys, int32_t keyCount)
{
    std::vector<int32_t> taken;
    if (!keys || keyCount <= 0)
        return taken;
    taken.assign(keys, keys + std::min(keyCount, SheetSortLimits::kMaxSortKeys));
    return taken;
}

// Whether order holds each of first..first+count-1 exactly once.
bool IsPermutationOf(const std::vector<int32_t>& order, int64_t first, int64_t count)
{
    if (int64_t(order.size()) != count)
        return false;
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (int32_t entry : order) {
        int64_t k = int64_t(entry) - first;
        if (k < 0 || k >= count || seen[size_t(k)])
            return false;
        seen[size_t(k)] = true;
    }
    return true;
}

// The stable order of count lines (rows or columns) under their reduced
// keys, laid out line by line.
std::vector<int32_t> StableOrder(
    const std::vector<SortKeyValue>& reduced, size_t keyCount, int64_t first, int64_t count, bool ascending)
{
    std::vector<uint32_t> positions(static_cast<size_t>(count));
    std::iota(positions.begin(), positions.end(), 0u);
    if (keyCount > 0) {
        std::stable_sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
            const SortKeyValue* left = &reduced[size_t(a) * keyCount];
            const SortKeyValue* right = &reduced[size_t(b) * keyCount];
            for (size_t k = 0; k < keyCount; ++k) {
                int32_t c = CompareReduced(left[k], right[k], ascending, true);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = int32_t(first + positions[k]);
    return order;
}

// One sort as a workbook step: the block's lines moved back by the inverse
// of the order, or again by the order, references following as they did.
class SortUndo final : public UndoAction {
public:
    static Ref<SortUndo> Create(Workbook& book, Worksheet& sheet, std::vector<int32_t> order, bool rows, int32_t left,
        int32_t top, int32_t right, int32_t bottom)
    {
        return adoptRef(new SortUndo(book, sheet, std::move(order), rows, left, top, right, bottom));
    }
    bool ApplyUndo(UndoCookie*) override { return apply(m_inverse); }
    bool ApplyRedo(UndoCookie*) override { return apply(m_order); }

private:
    SortUndo(Workbook& book, Worksheet& sheet, std::vector<int32_t> order, bool rows, int32_t left, int32_t top,
        int32_t right, int32_t bottom)
        : UndoAction(String::Create(u"Sort").get()),
          m_book(&book),
          m_sheet(&sheet),
          m_order(std::move(order)),
          m_inverse(m_order.size()),
          m_rows(rows),
          m_left(left),
          m_top(top),
          m_right(right),
          m_bottom(bottom)
    {
        const int32_t first = rows ? top : left;
        for (size_t k = 0; k < m_order.size(); ++k)
            m_inverse[size_t(m_order[k] - first)] = int32_t(first + int64_t(k));
    }
    bool apply(const std::vector<int32_t>& order)
    {
        // The sheet is only compared until the workbook vouches for it.
        if (m_book->FindWorksheetIndex(m_sheet) < 0)
            return false;
        LowLevelWorksheet* lowLevel = m_sheet->GetLowLevelWorksheet();
        if (m_rows) {
            if (!m_sheet->RearrangeRows(order, m_left, m_top, m_right, m_bottom))
                return false;
            if (lowLevel)
                lowLevel->RearrangeRows(order, m_left, m_top, m_right, m_bottom);
        } else {
            if (!m_sheet->RearrangeCols(order, m_left, m_top, m_right, m_bottom))
                return false;
            if (lowLevel)
                lowLevel->RearrangeCols(order, m_left, m_top, m_right, m_bottom);
        }
        m_sheet->SetDirty();
        m_sheet->ClearCache();
        return true;
    }
    Workbook* m_book; // owns the undo stack that owns this step
    Worksheet* m_sheet;
    std::vector<int32_t> m_order, m_inverse;
    bool m_rows;
    int32_t m_left, m_top, m_right, m_bottom;
};

// Whether the order moves any line.
bool MovesLines(const std::vector<int32_t>& order, int64_t first)
{
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] != first + int64_t(k))
            return true;
    return false;
}

} // namespace

// ---- Comparing

int32_t Worksheet::CompareCells(Cell* a, Cell* b, bool ascending)
{
    // CompareCellsForSorting negates this when descending; the empty rule
    // is given pre-negated so that empties stay last after it.
    int32_t sorting = CompareReduced(ReduceCell(a, false), ReduceCell(b, false), ascending, false);
    return ascending ? sorting : -sorting;
}

int32_t Worksheet::CompareCellsForSorting(Cell* a, Cell* b, bool ascending)
{
    int32_t c = CompareCells(a, b, ascending);
    return ascending ? c : -c;
}

int32_t Worksheet::DoCompareRows(int32_t rowA, int32_t rowB, const int32_t* keyCols, int32_t keyCount, bool ascending)
{
    for (int32_t key : TakeKeys(keyCols, keyCount)) {
        int32_t c = CompareCellsForSorting(GetCell(key, rowA), GetCell(key, rowB), ascending);
        if (c != 0)
            return c;
    }
    return 0;
}

int32_t Worksheet::DoCompareCols(int32_t colA, int32_t colB, const int32_t* keyRows, int32_t keyCount, bool ascending)
{
    for (int32_t key : TakeKeys(keyRows, keyCount)) {
        int32_t c = CompareCellsForSorting(GetCell(colA, key), GetCell(colB, key), ascending);
        if (c != 0)
            return c;
    }
    return 0;
}

// ---- The sheet's own quicksort of an order array

void Worksheet::QuickSortRowsEx(
    int32_t* order, int32_t first, int32_t last, const int32_t* keyCols, int32_t keyCount, bool ascending)
{
    if (!order || first < 0 || first >= last)
        return;
    std::vector<int32_t> keys = TakeKeys(keyCols, keyCount);
    QuickSort::SortRange(order, size_t(first), size_t(last),
        [&](int32_t a, int32_t b) { return DoCompareRows(a, b, keys.data(), int32_t(keys.size()), ascending); });
}

void Worksheet::QuickSortColsEx(
    int32_t* order, int32_t first, int32_t last, const int32_t* keyRows, int32_t keyCount, bool ascending)
{
    if (!order || first < 0 || first >= last)
        return;
    std::vector<int32_t> keys = TakeKeys(keyRows, keyCount);
    QuickSort::SortRange(order, size_t(first), size_t(last),
        [&](int32_t a, int32_t b) { return DoCompareCols(a, b, keys.data(), int32_t(keys.size()), ascending); });
}

void Worksheet::QuickSortRows(int32_t* order, int32_t count, const int32_t* keyCols, int32_t keyCount, bool ascending)
{
    if (count > 0)
        QuickSortRowsEx(order, 0, count - 1, keyCols, keyCount, ascending);
}

void Worksheet::QuickSortCols(int32_t* order, int32_t count, const int32_t* keyRows, int32_t keyCount, bool ascending)
{
    if (count > 0)
        QuickSortColsEx(order, 0, count - 1, keyRows, keyCount, ascending);
}

// ---- Applying an order

bool Worksheet::RearrangeRows(const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    const int64_t count = int64_t(row2) - row1 + 1;
    if (count <= 0 || col2 < col1 || !IsPermutationOf(order, row1, count) || !IsInsideGrid(0, row1)
        || !IsInsideGrid(0, row2))
        return false;
    ShiftReferencesContext context;
    context.SetBeforeShift(false);
    context.SetShiftType(0);
    context.SetTopRow(row1);
    context.SetBottomRow(row2);
    context.SetLeftCol(col1);
    context.SetRightCol(col2);
    context.SetShiftX(0);
    context.SetSrcWorksheet(this);
    context.SetDstWorksheet(this);
    context.SetSourceSheetOnly(true);
    // Columns past those any row holds have no cells to move.
    const int64_t left = std::max<int64_t>(col1, 0);
    const int64_t right = std::min<int64_t>(col2, int64_t(GetColExtent()) - 1);
    std::vector<RefPtr<Cell>> taken(static_cast<size_t>(count));
    for (int64_t c = left; c <= right; ++c) {
        bool any = false;
        for (int64_t k = 0; k < count; ++k) {
            taken[size_t(k)] = GetCell(int32_t(c), order[size_t(k)]);
            any = any || taken[size_t(k)];
        }
        if (!any)
            continue;
        for (int64_t k = 0; k < count; ++k) {
            Cell* cell = taken[size_t(k)].get();
            if (!cell)
                continue;
            context.SetShiftY(int32_t(row1 + k - order[size_t(k)]));
            cell->ShiftReferences(&context);
        }
        for (int64_t k = 0; k < count; ++k) {
            // A missing cell stays missing: its slot is emptied, not made.
            if (taken[size_t(k)] || GetCell(int32_t(c), int32_t(row1 + k)))
                SetCell(int32_t(c), int32_t(row1 + k), taken[size_t(k)].get());
        }
    }
    return true;
}

bool Worksheet::RearrangeCols(const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    const int64_t count = int64_t(col2) - col1 + 1;
    if (count <= 0 || row2 < row1 || !IsPermutationOf(order, col1, count) || !IsInsideGrid(col1, 0)
        || !IsInsideGrid(col2, 0))
        return false;
    ShiftReferencesContext context;
    context.SetBeforeShift(false);
    context.SetShiftType(0);
    context.SetTopRow(row1);
    context.SetBottomRow(row2);
    context.SetLeftCol(col1);
    context.SetRightCol(col2);
    context.SetShiftY(0);
    context.SetSrcWorksheet(this);
    context.SetDstWorksheet(this);
    context.SetSourceSheetOnly(true);
    const int64_t top = std::max<int64_t>(row1, 0);
    const int64_t bottom = std::min<int64_t>(row2, int64_t(GetRowExtent()) - 1);
    std::vector<RefPtr<Cell>> taken(static_cast<size_t>(count));
    for (int64_t r = top; r <= bottom; ++r) {
        if (!GetRow_(int32_t(r)))
            continue;
        for (int64_t k = 0; k < count; ++k)
            taken[size_t(k)] = GetCell(order[size_t(k)], int32_t(r));
        for (int64_t k = 0; k < count; ++k) {
            Cell* cell = taken[size_t(k)].get();
            if (!cell)
                continue;
            context.SetShiftX(int32_t(col1 + k - order[size_t(k)]));
            cell->ShiftReferences(&context);
        }
        for (int64_t k = 0; k < count; ++k) {
            if (taken[size_t(k)] || GetCell(int32_t(col1 + k), int32_t(r)))
                SetCell(int32_t(col1 + k), int32_t(r), taken[size_t(k)].get());
        }
    }
    return true;
}

// ---- Sorting

bool Worksheet::SortRangeByCol(
    int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t keyOffset, bool ascending)
{
    InternalCallsScope<Worksheet> scope(*this);
    const int64_t key = int64_t(col1) + keyOffset;
    if (key < INT32_MIN || key > INT32_MAX)
        return false;
    const int32_t keys[] = { int32_t(key) };
    return SortRangeByCols(col1, row1, col2, row2, keys, 1, ascending);
}

bool Worksheet::SortRangeByRow(
    int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t keyOffset, bool ascending)
{
    InternalCallsScope<Worksheet> scope(*this);
    const int64_t key = int64_t(row1) + keyOffset;
    if (key < INT32_MIN || key > INT32_MAX)
        return false;
    const int32_t keys[] = { int32_t(key) };
    return SortRangeByRows(col1, row1, col2, row2, keys, 1, ascending);
}

bool Worksheet::SortRangeByCols(
    int32_t col1, int32_t row1, int32_t col2, int32_t row2, const int32_t* keyCols, int32_t keyCount, bool ascending)
{
    if (col2 < col1 || row2 < row1)
        return false;
    InternalCallsScope<Worksheet> scope(*this);
    // The block inside the grid; rows past the stored ones are empty and
    // stay where they are under a stable sort, so they are left out.
    const int64_t left = std::max<int64_t>(col1, 0);
    const int64_t right = std::min<int64_t>(col2, SpreadsheetLimits::kMaxSheetCols - 1);
    const int64_t top = std::max<int64_t>(row1, 0);
    const int64_t bottom = std::min<int64_t>(row2, int64_t(GetRowExtent()) - 1);
    if (left > right || top > SpreadsheetLimits::kMaxSheetRows - 1)
        return false;
    CreateSetCellsUndo(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom), nullptr);
    if (top <= bottom) {
        const std::vector<int32_t> keys = TakeKeys(keyCols, keyCount);
        const int64_t count = bottom - top + 1;
        std::vector<SortKeyValue> reduced(static_cast<size_t>(count) * keys.size());
        for (int64_t k = 0; k < count; ++k) {
            for (size_t j = 0; j < keys.size(); ++j)
                reduced[size_t(k) * keys.size() + j] = ReduceCell(GetCell(keys[j], int32_t(top + k)), true);
        }
        std::vector<int32_t> order = StableOrder(reduced, keys.size(), top, count, ascending);
        reduced.clear();
        const bool moved = MovesLines(order, top)
            && RearrangeRows(order, int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
        if (moved) {
            if (LowLevelWorksheet* lowLevel = GetLowLevelWorksheet())
                lowLevel->RearrangeRows(order, int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
            if (m_pWorkbook)
                m_pWorkbook->AddUndo(SortUndo::Create(*m_pWorkbook, *this, std::move(order), true, int32_t(left),
                    int32_t(top), int32_t(right), int32_t(bottom)));
        }
    }
    SetDirty();
    ClearCache();
    return true;
}

bool Worksheet::SortRangeByRows(
    int32_t col1, int32_t row1, int32_t col2, int32_t row2, const int32_t* keyRows, int32_t keyCount, bool ascending)
{
    if (col2 < col1 || row2 < row1)
        return false;
    const int64_t left = std::max<int64_t>(col1, 0);
    const int64_t right = std::min<int64_t>(col2, int64_t(GetColExtent()) - 1);
    const int64_t top = std::max<int64_t>(row1, 0);
    const int64_t bottom = std::min<int64_t>(row2, SpreadsheetLimits::kMaxSheetRows - 1);
    if (top > bottom || left > SpreadsheetLimits::kMaxSheetCols - 1)
        return false;
    CreateSetCellsUndo(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom), nullptr);
    if (left <= right) {
        const std::vector<int32_t> keys = TakeKeys(keyRows, keyCount);
        const int64_t count = right - left + 1;
        std::vector<SortKeyValue> reduced(static_cast<size_t>(count) * keys.size());
        for (int64_t k = 0; k < count; ++k) {
            for (size_t j = 0; j < keys.size(); ++j)
                reduced[size_t(k) * keys.size() + j] = ReduceCell(GetCell(int32_t(left + k), keys[j]), true);
        }
        std::vector<int32_t> order = StableOrder(reduced, keys.size(), left, count, ascending);
        reduced.clear();
        const bool moved = MovesLines(order, left)
            && RearrangeCols(order, int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
        if (moved) {
            if (LowLevelWorksheet* lowLevel = GetLowLevelWorksheet())
                lowLevel->RearrangeCols(order, int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
            if (m_pWorkbook)
                m_pWorkbook->AddUndo(SortUndo::Create(*m_pWorkbook, *this, std::move(order), false, int32_t(left),
                    int32_t(top), int32_t(right), int32_t(bottom)));
        }
    }
    SetDirty();
    ClearCache();
    return true;
}

} // namespace kelmo
