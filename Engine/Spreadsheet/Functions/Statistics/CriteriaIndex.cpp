/*
 * Builds, keeps and drops the summaries that let criteria functions answer without walking their
 * ranges again. GetStats and CountAndSum both form a byte key from the rectangles, look it up in
 * m_entries and build the entry on a miss. An entry that can't be used stays in the map marked
 * unusable, so later calls are turned away without another build. CellsChanged must be told of
 * edits, since nothing here compares a summary with its cells again. Pointers handed out are into
 * the map and end with their entry, at an edit that meets it or at Clear.
 */
#include "Engine/Spreadsheet/Functions/Statistics/CriteriaIndex.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Functions/Statistics/CellCriteria.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelmo {

namespace {

void AppendCriteriaIndexBytes(std::string& key, const void* bytes, size_t size)
{
    // The key holds raw bytes, zeros included, so it is appended by size and can't be treated as a
    // C string.
    key.append(static_cast<const char*>(bytes), size);
}

void AppendCriteriaIndexArea(std::string& key, const CriteriaIndex::Area& area)
{
    AppendCriteriaIndexBytes(key, &area.sheet, sizeof area.sheet);
    const int32_t parts[] = { area.top, area.left, area.rows, area.columns };
    AppendCriteriaIndexBytes(key, parts, sizeof parts);
}

// Each existing cell of the area, row by row; false (and the walk stopped)
// at the first formula.
template <typename Visit> bool ForEachPlainCell(const CriteriaIndex::Area& area, Visit&& visit)
{
    bool plain = true;
    ForEachExistingCell(area.sheet, area.top, area.left, area.top + area.rows - 1, area.left + area.columns - 1,
        [&](int32_t r, int32_t c, Cell* cell) {
            // Assigns and returns false in one step: the false result stops the walk, and plain
            // tells the caller why. The cells before the formula have been visited by then, so
            // callers must discard what they gathered.
            if (cell->IsFormula())
                return plain = false;
            visit(r, c, cell);
            return true;
        });
    return plain;
}

} // namespace

// The size is compared in double, since rows times columns can overflow int32_t. An area of 8 by 8
// has 64 places and is just large enough; one of 63 by 1 is not.
bool CriteriaIndex::Usable(const Area& area) const
{
    return m_bEnabled && area.sheet && area.sheet->GetCachingEnabled() && area.rows > 0 && area.columns > 0
        && double(area.rows) * double(area.columns) >= kMinPlaces;
}

CriteriaIndex::Entry* CriteriaIndex::Insert(std::string key, std::vector<Area> areas)
{
    Entry entry;
    entry.areas = std::move(areas);
    // The map doesn't move its elements when it grows, so the returned pointer holds until that
    // entry is erased.
    return &m_entries.emplace(std::move(key), std::move(entry)).first->second;
}

const CriteriaCellStats* CriteriaIndex::GetStats(const Area& area, CellContext* context, CellStack* stack)
{
    if (!Usable(area))
        return nullptr;
    // The leading letter keeps these keys apart from the "G" keys of CountAndSum in the same map.
    std::string key = "S";
    AppendCriteriaIndexArea(key, area);
    auto it = m_entries.find(key);
    Entry* entry = it == m_entries.end() ? nullptr : &it->second;
    if (!entry) {
        // Checked before the new entry goes in, because Clear would destroy it too. The total can
        // pass kMaxCells by the size of the last build.
        if (m_uiCells > kMaxCells)
            Clear();
        entry = Insert(std::move(key), { area });
        CellStack local;
        BuildStats(*entry, area, context, stack ? stack : &local);
        m_uiCells += entry->cells;
    }
    if (!entry->usable)
        return nullptr;
    ++m_uiAnswers;
    return &entry->stats;
}

// Lets a caller profit from a summary that is there without paying for one. It doesn't raise the
// answer count.
const CriteriaCellStats* CriteriaIndex::FindStats(const Area& area) const
{
    if (!Usable(area) || m_entries.empty())
        return nullptr;
    std::string key = "S";
    AppendCriteriaIndexArea(key, area);
    auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.usable ? &it->second.stats : nullptr;
}

// Sorts each cell into one kind by its content type and, apart from that, into one text form, so a
// criterion can be answered from either. Sorting the number lists is left until the walk is over.
void CriteriaIndex::BuildStats(Entry& entry, const Area& area, CellContext* context, CellStack* stack)
{
    CriteriaCellStats& stats = entry.stats;
    const bool plain = ForEachPlainCell(area, [&](int32_t, int32_t, Cell* cell) {
        CellContentBase* value = cell->GetEvaluatedValue(stack);
        stats.cells += 1;
        const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
        if (type != 0 && type != 6
            && WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, nullptr)) {
            const double sample
                = type == 7 ? 0 : WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr);
            // A NaN has no place in an ordering, and std::sort needs one. The flag leads to the
            // list being cleared below, and NaN number cells are counted apart for the same
            // reason.
            stats.samplesHaveNaN = stats.samplesHaveNaN || std::isnan(sample);
            stats.sortedSamples.push_back(sample);
        }
        switch (type) {
        case 0:
            stats.emptyCells += 1;
            break;
        case 1: {
            RefPtr<String> text = value->GetTextValue(context, stack, nullptr);
            (text && !text->View().empty() ? stats.texts : stats.emptyTexts) += 1;
            break;
        }
        case 2: {
            const double number = value->GetNumberValue(context, stack, nullptr);
            if (std::isnan(number))
                stats.nanNumbers += 1;
            else
                stats.sortedNumbers.push_back(number);
            break;
        }
        case 6:
            stats.logicals[value->GetLogicalValue(context, stack, nullptr) ? 1 : 0] += 1;
            break;
        case 7:
            // Must be tested before errorCells is raised, or the first code would never be stored.
            if (stats.errorCells == 0)
                stats.firstError = value->GetErrorValue(context, stack);
            stats.errors[value->GetErrorValue(context, stack)] += 1;
            stats.errorCells += 1;
            break;
        default:
            break;
        }
        RefPtr<String> form = WorkbookHelper::GetCellContentValueAsText(value, context, 1, stack, nullptr);
        // The return leaves this cell alone, not the walk. Each cell lands in emptyForms or in
        // forms, so the two together add up to cells.
        if (!form || form->View().empty()) {
            stats.emptyForms += 1;
            return;
        }
        std::u16string folded(form->View());
        for (char16_t& unit : folded)
            unit = WildcardPattern::UpperUnit(unit);
        stats.forms[std::move(folded)] += 1;
    });
    if (!plain) {
        // A formula was met, so the partial figures are thrown away. entry.cells stays 0 and the
        // entry adds nothing to m_uiCells.
        entry.stats = CriteriaCellStats();
        entry.usable = false;
        return;
    }
    std::sort(stats.sortedNumbers.begin(), stats.sortedNumbers.end());
    if (stats.samplesHaveNaN)
        stats.sortedSamples.clear();
    std::sort(stats.sortedSamples.begin(), stats.sortedSamples.end());
    entry.cells = size_t(stats.cells);
}

// Finds the group for the sought values in a table of all the value combinations in the ranges.
// The outputs are zero whenever it returns false.
bool CriteriaIndex::CountAndSum(const std::vector<Area>& tested, const std::vector<CellCriteria*>& criteria,
    const Area* summed, bool numericText, CellContext* context, CellStack* stack, double* count, double* sum)
{
    *count = *sum = 0;
    if (tested.empty() || tested.size() != criteria.size() || !Usable(tested[0]))
        return false;
    std::u16string families, sought;
    for (size_t i = 0; i < tested.size(); ++i) {
        const char16_t family = criteria[i] ? criteria[i]->GetGroupFamily() : 0;
        // A family of 0 means the criterion has no class to look up. Unequal sizes are refused
        // because the cells are paired by offset.
        if (!family || !Usable(tested[i]) || tested[i].rows != tested[0].rows || tested[i].columns != tested[0].columns)
            return false;
        families.push_back(family);
        // The sought values are kept out of the entry's key, where just the families go. Formulas
        // that look for 5 and for 6 in the same ranges thus share one table, built once.
        criteria[i]->AppendGroupKey(sought);
    }
    if (summed && !Usable(*summed))
        return false;
    std::string key = "G";
    key.push_back(numericText ? '1' : '0');
    AppendCriteriaIndexBytes(key, families.data(), families.size() * sizeof(char16_t));
    std::vector<Area> areas = tested;
    for (const Area& area : tested)
        AppendCriteriaIndexArea(key, area);
    if (summed) {
        key.push_back('+');
        AppendCriteriaIndexArea(key, *summed);
        // The summed range joins the entry's areas so that an edit there drops the totals as well.
        areas.push_back(*summed);
    }
    auto it = m_entries.find(key);
    Entry* entry = it == m_entries.end() ? nullptr : &it->second;
    if (!entry) {
        if (m_uiCells > kMaxCells)
            Clear();
        entry = Insert(std::move(key), std::move(areas));
        CellStack local;
        BuildGroups(*entry, tested, families, summed, numericText, context, stack ? stack : &local);
        m_uiCells += entry->cells;
    }
    if (!entry->usable)
        return false;
    // A combination not in the table matches no place, so the zeros set at the start are the
    // answer and the call still succeeds.
    auto found = entry->groups.find(sought);
    if (found != entry->groups.end()) {
        *count = found->second.count;
        *sum = found->second.sum;
    }
    ++m_uiAnswers;
    return true;
}

// Reads the ranges twice: first to make sure that they hold no formula and aren't too large, then
// to add each place to the group of its values. The key parts must be appended in the order of
// tested, as CountAndSum does for sought.
void CriteriaIndex::BuildGroups(Entry& entry, const std::vector<Area>& tested, const std::u16string& families,
    const Area* summed, bool numericText, CellContext* context, CellStack* stack)
{
    auto refuse = [&]() {
        entry.groups.clear();
        entry.usable = false;
    };
    // Every range read must hold values only; the cells counted bound the
    // walk's own list of places, which must stay within its limit.
    double cells = 0;
    // entry.areas includes the summed range, which tested does not. A range given twice is counted
    // twice.
    for (const Area& area : entry.areas) {
        if (!ForEachPlainCell(area, [&](int32_t, int32_t, Cell*) { cells += 1; }))
            return refuse();
    }
    if (cells > double(kMaxCells))
        return refuse();
    // A place can match only where the first tested cell exists; the others
    // are read at the same offset. Places are visited in the walk's order,
    // so each class's sum adds the same numbers in the same order.
    std::u16string key;
    bool nan = false;
    ForEachExistingCell(tested[0].sheet, tested[0].top, tested[0].left, tested[0].top + tested[0].rows - 1,
        tested[0].left + tested[0].columns - 1, [&](int32_t r, int32_t c, Cell* first) {
            key.clear();
            for (size_t i = 0; i < tested.size(); ++i) {
                Cell* cell = i == 0 ? first : tested[i].sheet->GetCell(tested[i].left + c, tested[i].top + r);
                CellContentBase* value = cell ? cell->GetEvaluatedValue(stack) : nullptr;
                // One cell without a class in its family rules out the whole place. The half-built
                // key is cleared at the next place.
                if (!value || !CellCriteria::AppendCellGroupKey(families[i], value, context, stack, key))
                    return true;
                if (families[i] == u'N' && std::isnan(value->GetNumberValue(context, stack, nullptr))) {
                    nan = true;
                    // Stops the walk; the groups filled so far are dropped by refuse below.
                    return false;
                }
            }
            Totals& totals = entry.groups[key];
            totals.count += 1;
            // Without a summed range the first tested cell is added itself, as in a SUMIF of two
            // arguments.
            Cell* addedCell = summed ? summed->sheet->GetCell(summed->left + c, summed->top + r) : first;
            CellContentBase* added = addedCell ? addedCell->GetEvaluatedValue(stack) : nullptr;
            const int32_t type = WorkbookHelper::GetCellContentType(added, context, stack);
            if (type == 2)
                totals.sum += added->GetNumberValue(context, stack, nullptr);
            else if (numericText && type == 1
                && WorkbookHelper::CanCellContentBeTreatedAsValue(added, context, true, stack, nullptr))
                totals.sum += WorkbookHelper::GetCellContentValueAsNumber(added, context, stack, nullptr);
            return true;
        });
    // A NaN number equals every number: such ranges are walked.
    if (nan)
        return refuse();
    entry.cells = size_t(cells);
}

void CriteriaIndex::CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool met = std::any_of(it->second.areas.begin(), it->second.areas.end(), [&](const Area& area) {
            // Both rectangles include their edges: an area with left 2 and 3 columns covers 2 to
            // 4, so an edit from column 4 meets it and one from 5 does not. The far edge is worked
            // out in 64 bits so that it can't overflow.
            return area.sheet == sheet && area.left <= col2 && col1 <= int64_t(area.left) + area.columns - 1
                && area.top <= row2 && row1 <= int64_t(area.top) + area.rows - 1;
        });
        if (met) {
            // Must come before the erase, which destroys the entry. Unusable entries are dropped
            // as well, so a range whose formula was replaced by a value gets a new build at the
            // next call.
            m_uiCells -= it->second.cells;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void CriteriaIndex::Clear()
{
    m_entries.clear();
    // Reset along with the entries, or the next builds would see a full index and clear it again.
    // The answer count is kept.
    m_uiCells = 0;
}

} // namespace kelmo
