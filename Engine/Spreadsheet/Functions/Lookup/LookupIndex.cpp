/*
 * Answers look-ups along one row or column of cells from stored positions instead of comparing
 * cell by cell. Find and FindLastNotAbove first turn away lines they cannot serve, then ask
 * GetLine, which takes the line from m_indexes or has Build scan it; a hash probe or a binary
 * search gives the answer. Line pointers point into m_indexes, so they hold only until
 * CellsChanged or ClearLines erases the entry. m_uiPositions is the sum of the positions of the
 * stored lines, so code that drops lines must lower it too.
 */
#include "Engine/Spreadsheet/Functions/Lookup/LookupIndex.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Functions/Lookup/TableLookupFunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace kelmo {

namespace {

// Equal numbers share a key: -0 is 0. NaN has none (it compares equal to
// everything, and is kept apart).
uint64_t LookupNumberKey(double value)
{
    // The two zeros compare equal but differ in their bits, so both must become one before the
    // bits serve as a key.
    return std::bit_cast<uint64_t>(value == 0 ? 0.0 : value);
}

std::u16string LookupTextKey(CellContentBase* value, bool fold, CellContext* context, CellStack* stack)
{
    RefPtr<String> text = WorkbookHelper::GetCellContentValueAsText(value, context, 1, stack, nullptr);
    if (!text)
        return std::u16string();
    return fold ? Unicode::FoldCase(text->View()) : std::u16string(text->View());
}

// The first position of key, or -1.
template <typename Map, typename Key> int32_t LookupFirstAt(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

} // namespace

size_t LookupIndex::LineKeyHash::operator()(const LineKey& key) const
{
    // Mixes in the same fields that LineKey's operator== compares, so equal keys hash alike. Mode
    // and sought type share one number: kConverted (1) with a number (2) gives 18. Sought types
    // stay below 16, so no two pairs give the same number.
    size_t h = std::hash<const void*>()(key.sheet);
    for (int64_t part : { int64_t(key.col1), int64_t(key.row1), int64_t(key.col2), int64_t(key.row2),
             int64_t(key.mode) * 16 + key.soughtType })
        h = h * 1000003u ^ std::hash<int64_t>()(part);
    return h;
}

bool LookupIndex::Find(CellRange* range, bool vertical, int32_t length, Mode mode, int32_t soughtType,
    CellContentBase* sought, CellContext* context, CellStack* stack, int32_t* position)
{
    *position = -1;
    if (!m_bEnabled || !range || !range->GetValid() || range->IsRelative() || length < kMinLength)
        return false;
    Worksheet* sheet = range->GetRefWorksheet();
    if (!sheet->GetCachingEnabled())
        return false;
    if (soughtType != 1 && soughtType != 2 && soughtType != 6)
        return false;
    double soughtNumber = 0;
    if (soughtType == 2) {
        soughtNumber = WorkbookHelper::GetCellContentValueAsNumber(sought, context, stack, nullptr);
        // A NaN sought equals whatever it is compared with, which no single key can express, so
        // the walk has to answer.
        if (std::isnan(soughtNumber))
            return false;
    }
    const Line* indexed = GetLine(range, vertical, length, mode, soughtType, context, stack);
    if (!indexed)
        return false;
    const Line& line = *indexed;

    int32_t found = -1;
    switch (soughtType) {
    case 1:
        // The folding here must be the same as in Build for the mode, or equal texts would get
        // different keys.
        found = LookupFirstAt(line.texts, LookupTextKey(sought, mode == Mode::kSameKind, context, stack));
        if (found >= 0 && mode == Mode::kSameKind) {
            // Folded texts that are equal can still differ to the collator;
            // the walk decides then.
            CellContentBase* cell = range->GetCellValue(vertical ? 0 : found, vertical ? found : 0, stack, nullptr);
            if (TableLookupFunctionHandler::CompareLookupValues(1, sought, cell, true, context, stack) != 0)
                return false;
        }
        break;
    case 2:
        found = LookupFirstAt(line.numbers, LookupNumberKey(soughtNumber));
        // A NaN cell matches any number, so the earlier of the two positions wins: with the key
        // found at 9 and a NaN cell at 4, the walk would have stopped at 4.
        if (line.firstNaN >= 0 && (found < 0 || line.firstNaN < found))
            found = line.firstNaN;
        break;
    default:
        found = line.logicals[WorkbookHelper::GetCellContentValueAsLogical(sought, context, stack, nullptr) ? 1 : 0];
        break;
    }
    *position = found;
    // A miss counts as an answer too: true with -1 tells the caller that no cell matches and no
    // walk is needed.
    ++m_uiAnswers;
    return true;
}

const LookupIndex::Line* LookupIndex::GetLine(CellRange* range, bool vertical, int32_t length, Mode mode,
    int32_t soughtType, CellContext* context, CellStack* stack)
{
    Worksheet* sheet = range->GetRefWorksheet();
    const int32_t col1 = range->GetLeft(), row1 = range->GetTop();
    // The key holds the line's corners, not its direction. Both callers ask for at least
    // kMinLength cells, so a column and a row from the same cell end at different corners and
    // cannot be confused. A column of 100 cells from (0, 0) ends at column 0, row 99.
    const LineKey key { sheet, col1, row1, vertical ? col1 : col1 + length - 1, vertical ? row1 + length - 1 : row1,
        mode, soughtType };
    auto it = m_indexes.find(key);
    if (it == m_indexes.end()) {
        // Room is reckoned from the full length, before it is known how many cells will be stored.
        // Clearing has to come before the emplace, or the new entry would be wiped with the rest.
        if (m_uiPositions + size_t(length) > kMaxPositions)
            ClearLines();
        it = m_indexes.emplace(key, Line()).first;
        Build(it->second, range, vertical, length, mode, soughtType, context, stack);
        m_uiPositions += it->second.positions;
    }
    // An unusable line stays stored, so later look-ups fall back to the walk without scanning it
    // again until an edit meets it or the lines are cleared.
    return it->second.usable ? &it->second : nullptr;
}

bool LookupIndex::FindLastNotAbove(CellRange* range, bool vertical, int32_t length, double sought, CellContext* context,
    CellStack* stack, int32_t* position)
{
    *position = 0;
    if (!m_bEnabled || !range || !range->GetValid() || range->IsRelative() || length < kMinLength)
        return false;
    if (!range->GetRefWorksheet()->GetCachingEnabled())
        return false;
    const Line* line = GetLine(range, vertical, length, Mode::kAscending, 2, context, stack);
    if (!line)
        return false;
    // A NaN sought is above nothing: the walk runs to the end.
    const auto& running = line->runningMax;
    // upper_bound gives the index of the first running maximum above the number, and the entry
    // before it is the answer. Cells 1, empty, 5, 8 store positions 0, 2, 3; for 6 the index is 2,
    // and ascendingAt[1] + 1 gives 3.
    const size_t above = std::isnan(sought)
        ? running.size()
        : size_t(std::upper_bound(running.begin(), running.end(), sought) - running.begin());
    *position = above == 0 ? 0 : line->ascendingAt[above - 1] + 1;
    ++m_uiAnswers;
    return true;
}

void LookupIndex::Build(Line& line, CellRange* range, bool vertical, int32_t length, Mode mode, int32_t soughtType,
    CellContext* context, CellStack* stack)
{
    for (int32_t k = 0; k < length; ++k) {
        Cell* cell = range->GetCellInRangeRelative(vertical ? 0 : k, vertical ? k : 0, nullptr, nullptr);
        if (!cell)
            continue;
        // This test comes before the value is asked for, so no formula is evaluated here.
        // Assigning a fresh Line throws away what was gathered, which leaves positions at 0 and
        // the total unchanged.
        if (cell->IsFormula()) {
            line = Line();
            line.usable = false;
            return;
        }
        CellContentBase* value = cell->GetEvaluatedValue(stack);
        const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
        if (type == 0)
            continue;
        if (mode == Mode::kAscending) {
            // Cells past the first error are not looked at, so a formula beyond it does not make
            // the line unusable.
            if (type == 7)
                break;
            double number = type == 2 ? WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr) : 0;
            if (std::isnan(number))
                number = -std::numeric_limits<double>::infinity();
            // The maximum never falls, which the binary search relies on even when the cells are
            // unsorted. Cells 1, 5, 3 store 1, 5, 5; for 4 the search stops before the 5, as the
            // walk does. A NaN stored as it is would break that order.
            const double before = line.runningMax.empty() ? number : line.runningMax.back();
            line.runningMax.push_back(std::max(before, number));
            line.ascendingAt.push_back(k);
            ++line.positions;
            continue;
        }
        if (mode == Mode::kSameKind && type != soughtType)
            continue;
        if (mode == Mode::kConverted && type == 7)
            break;
        ++line.positions;
        switch (soughtType) {
        case 1:
            // emplace leaves an existing key alone, so with k rising the first position of a
            // repeated text is kept. The numbers below rely on the same.
            line.texts.emplace(LookupTextKey(value, mode == Mode::kSameKind, context, stack), k);
            break;
        case 2: {
            const double number
                = type == 2 ? WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr) : 0;
            if (std::isnan(number)) {
                if (line.firstNaN < 0)
                    line.firstNaN = k;
            } else {
                line.numbers.emplace(LookupNumberKey(number), k);
            }
            break;
        }
        default: {
            int32_t& first
                = line.logicals[WorkbookHelper::GetCellContentValueAsLogical(value, context, stack, nullptr) ? 1 : 0];
            if (first < 0)
                first = k;
            break;
        }
        }
    }
}

void LookupIndex::CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    m_criteria.CellsChanged(sheet, col1, row1, col2, row2);
    for (auto it = m_indexes.begin(); it != m_indexes.end();) {
        const LineKey& key = it->first;
        // Both rectangles include their last row and column, so touching at a single cell is
        // enough. Unusable lines are dropped as well, which gives a line whose formula was
        // replaced a new scan.
        if (key.sheet == sheet && key.col1 <= col2 && col1 <= key.col2 && key.row1 <= row2 && row1 <= key.row2) {
            // Read before the erase, which destroys the entry.
            m_uiPositions -= it->second.positions;
            it = m_indexes.erase(it);
        } else {
            ++it;
        }
    }
}

void LookupIndex::Clear()
{
    ClearLines();
    m_criteria.Clear();
}

void LookupIndex::ClearLines()
{
    m_indexes.clear();
    m_uiPositions = 0;
}

} // namespace kelmo
