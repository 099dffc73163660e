/*
 * Ranks a number by counting how many list values lie below, equal to and above it; the rank
 * follows from those three counts alone. For a valid range the counts come from two binary
 * searches in the workbook's sorted numbers. Without that summary, the list's numbers are gathered
 * in the iterator and CalculateRank counts them. Both ways end in RankFromCounts, so ties and
 * order are treated alike. The number is read first, then the list, then the order, and the first
 * failure is the answer.
 */
#include "Engine/Spreadsheet/Functions/Statistics/RankFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// The texts are filled in by function number below; an unknown number leaves them null.
RankFunctionHandler::RankFunctionHandler(int32_t function) : FunctionHandler(2, function, nullptr, 2, 0, 1, 3, nullptr)
{
    switch (function) {
    case 453:
        m_psName = KSTR("RANK");
        m_psDescription = KSTR("The RANK() function returns the rank of a number in a list of numbers. The rank of a "
                               "number is its size relative to other values in a list. (If you were to sort the "
                               "list, the rank of the number would be its position.)");
        break;
    case 465:
        m_psName = KSTR("RANK.EQ");
        m_psDescription = KSTR("The RANK.EQ() function returns the rank of a number in a list of numbers. Its size is "
                               "relative to other values in the list; if more than one value has the same rank, the "
                               "top rank of that set of values is returned. (If you were to sort the list, the rank "
                               "of the number would be its position.)");
        break;
    case 466:
        m_psName = KSTR("RANK.AVG");
        m_psDescription = KSTR("The RANK.AVG() function returns the rank of a number in a list of numbers. Its size "
                               "is relative to other values in the list; if more than one value has the same rank, "
                               "the average rank is returned.");
        break;
    default:
        break;
    }
    m_bPassRangesAsIs = true;
}

// Only the list, at index 1, may stay a range; the number and the order are wanted as single
// values.
int32_t RankFunctionHandler::GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t index) const
{
    return index == 1 ? 2 : 4;
}

// A NaN value fails all three comparisons and is counted nowhere.
double RankFunctionHandler::CalculateRank(const RankArgumentIterator& iterator) const
{
    double below = 0, equal = 0, above = 0;
    for (double value : iterator.m_pValues) {
        if (value < iterator.m_dMatch)
            below += 1;
        else if (value > iterator.m_dMatch)
            above += 1;
        else if (value == iterator.m_dMatch)
            equal += 1;
    }
    return RankFromCounts(below, equal, above, iterator.m_uiOrder);
}

// For 20 in the list 10, 20, 20, 30 with order 0, above is 1 and equal is 2: RANK and RANK.EQ give
// 1 + 1 = 2, and RANK.AVG gives 1 + 3 / 2 = 2.5, the mean of positions 2 and 3.
double RankFunctionHandler::RankFromCounts(double below, double equal, double above, uint32_t order) const
{
    // A real rank is at least 1, so 0 is free to mean not found.
    if (equal == 0)
        return 0;
    const double before = order ? below : above;
    return m_eFunction == 466 ? before + (equal + 1) / 2 : before + 1;
}

void RankFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    Ref<RankArgumentIterator> iterator = adoptRef(new RankArgumentIterator(this, &arguments));
    // A number argument: an error value is #N/A, anything else not a number
    // #VALUE!.
    auto readNumber = [&](CellContentBase* argument, double* number) {
        if (argument && WorkbookHelper::HasNoValueToUse(argument, context))
            return 3;
        RefPtr<CellContentBase> value = argument ? WorkbookHelper::GetValueToUse(argument, context) : nullptr;
        const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
        if (type != 2)
            return type == 7 ? 7 : 3;
        *number = value->GetNumberValue(context, stack, nullptr);
        return 0;
    };
    // The number must be known before the list is handled, because the searches below look for it.
    if (const int32_t code = readNumber(arguments.empty() ? nullptr : arguments[0].get(), &iterator->m_dMatch))
        return CacheError(code);
    if (arguments.size() < 2 || !arguments[1])
        return CacheError(7);
    CellContentBase* list = WorkbookHelper::GetArgumentReference(arguments[1].get(), context);
    // The list's numbers sorted, from the workbook's summary of the range:
    // the counts below, equal to and above the number are two searches.
    // NaN numbers equal nothing, and the summary keeps them apart.
    bool summarised = false;
    double below = 0, equal = 0, above = 0;
    // For a NaN each comparison in the searches is false: low would be the start and high the end,
    // making the whole list count as equal. It goes to the walk instead, finds no equal value and
    // ends as #N/A.
    if (auto* range = DynamicCast<CellRange>(list); range && range->GetValid() && !std::isnan(iterator->m_dMatch)) {
        Worksheet* sheet = range->GetRefWorksheet();
        Workbook* book = sheet ? sheet->GetWorkbook() : nullptr;
        const CriteriaIndex::Area area { sheet, range->GetTop(), range->GetLeft(),
            range->GetBottom() - range->GetTop() + 1, range->GetRight() - range->GetLeft() + 1 };
        if (const CriteriaCellStats* stats
            = book ? book->GetLookupIndex().GetCriteriaIndex().GetStats(area, context, stack) : nullptr) {
            const std::vector<double>& sorted = stats->sortedNumbers;
            // For 5 in 1, 5, 5, 9, 12, low is index 1 and high index 3, which gives 1 below, 2
            // equal and 2 above. The second search can start at low because the equal values begin
            // there.
            const auto low = std::lower_bound(sorted.begin(), sorted.end(), iterator->m_dMatch);
            const auto high = std::upper_bound(low, sorted.end(), iterator->m_dMatch);
            below = double(low - sorted.begin());
            equal = double(high - low);
            above = double(sorted.end() - high);
            summarised = true;
        }
    }
    if (summarised) {
        // Counted above.
    } else if (auto* range = DynamicCast<CellRange>(list)) {
        CellStack local;
        ForEachExistingCell(range->GetRefWorksheet(), range->GetTop(), range->GetLeft(), range->GetBottom(),
            range->GetRight(), [&](int32_t, int32_t, Cell* cell) {
                CellContentBase* value = cell->GetEvaluatedValue(stack ? stack : &local);
                // Texts, logicals and errors in a range are passed over, so an error cell in the
                // list does not fail the ranking.
                if (WorkbookHelper::GetCellContentType(value, context, stack) == 2)
                    iterator->AddValue(value->GetNumberValue(context, stack, nullptr));
                return true;
            });
    } else if (auto* reference = DynamicCast<CellReference>(list)) {
        double value = 0;
        // Unlike a cell within a range, a single referenced cell that holds no number is an error.
        if (const int32_t code = readNumber(reference, &value))
            return CacheError(code);
        iterator->AddValue(value);
    } else {
        return CacheError(3);
    }
    // Read last, so a bad list is reported ahead of a bad order. When absent, the iterator's
    // initial 0 stays.
    if (arguments.size() > 2 && arguments[2]) {
        double order = 0;
        if (const int32_t code = readNumber(arguments[2].get(), &order))
            return CacheError(code);
        // A negative order truncates to 0: descending.
        iterator->m_uiOrder = order >= 1 ? 1 : 0;
    }
    const double rank
        = summarised ? RankFromCounts(below, equal, above, iterator->m_uiOrder) : CalculateRank(*iterator);
    // The number was not found in the list: #N/A.
    if (!(rank > 0))
        return CacheError(7);
    CacheNumber(rank);
}

} // namespace kelmo
