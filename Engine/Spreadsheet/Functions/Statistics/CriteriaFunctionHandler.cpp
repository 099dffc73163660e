/*
 * Evaluates COUNTIF, SUMIF, COUNTIFS and SUMIFS and stores the result through CacheNumber or
 * CacheError. DoSetupCache picks a method by function number; that method turns its range
 * arguments into CriteriaArea rectangles and its criterion arguments into CellCriteria. It then
 * asks the workbook's CriteriaIndex for a ready answer, and walks the existing cells itself when
 * the index declines. Both routes must agree, so a change to what matches or what is added here
 * has to be made in CriteriaIndex too. Cells are paired across ranges by their offset from each
 * range's top-left corner, not by sheet position.
 */
#include "Engine/Spreadsheet/Functions/Statistics/CriteriaFunctionHandler.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kelmo {

namespace {

// A tested or summed rectangle: a range, or a reference as one cell.
struct CriteriaArea {
    Worksheet* sheet = nullptr;
    int32_t top = 0;
    int32_t left = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    // True for a reference and false for a range, even a range of one cell. DoIfs tells the two
    // apart by this.
    bool single = false;

    // The product is taken in double because it can pass int32_t: 1048576 rows by 16384 columns is
    // 17179869184 places.
    double Places() const { return double(rows) * double(columns); }

    // Takes an offset from the corner, row first, while GetCell wants the column first. A null
    // result stands for an empty place, and the callers pass it on to the criterion as such.
    CellContentBase* ValueAt(int32_t row, int32_t col, CellStack* stack) const
    {
        if (row >= rows || col >= columns)
            return nullptr;
        Cell* cell = sheet->GetCell(left + col, top + row);
        return cell ? cell->GetEvaluatedValue(stack) : nullptr;
    }

    // Adds the places (row << 32 | column, from the corner) of the cells
    // that exist in the area.
    void AddExistingPlaces(std::vector<uint64_t>& places) const
    {
        // Packing the row above the column makes plain integer order the row-by-row order: row 2,
        // column 3 becomes 2 * 4294967296 + 3 = 8589934595, after every place of row 1. Equal
        // offsets in different ranges give equal numbers, which lets SortPlaces merge them.
        ForEachExistingCell(sheet, top, left, top + rows - 1, left + columns - 1, [&](int32_t r, int32_t c, Cell*) {
            places.push_back(uint64_t(r) << 32 | uint32_t(c));
            return true;
        });
    }
};

// 0 when the argument is a range or a reference, #REF! when it is an
// invalid one, -1 when it is neither.
int32_t MakeCriteriaArea(CellContentBase* argument, CellContext* context, CriteriaArea& area)
{
    // On any result but 0 the area keeps its defaults, with a null sheet, so callers must look at
    // the result before they use it.
    CellContentBase* node = argument ? WorkbookHelper::GetArgumentReference(argument, context) : nullptr;
    if (auto* range = DynamicCast<CellRange>(node)) {
        if (!range->GetValid())
            return 4;
        area.sheet = range->GetRefWorksheet();
        area.top = range->GetTop();
        area.left = range->GetLeft();
        area.rows = range->GetRowCount(context);
        area.columns = range->GetColumnCount(context);
        return 0;
    }
    if (auto* reference = DynamicCast<CellReference>(node)) {
        if (!reference->GetValid())
            return 4;
        area.sheet = reference->GetRefWorksheet();
        area.top = reference->GetRow(context);
        area.left = reference->GetCol(context);
        area.rows = area.columns = 1;
        area.single = true;
        return 0;
    }
    return -1;
}

CriteriaIndex::Area CriteriaIndexArea(const CriteriaArea& area)
{
    return { area.sheet, area.top, area.left, area.rows, area.columns };
}

// The summaries of the workbook holding every area; none when the areas
// lie in more than one (an edit in the other would not reach them).
CriteriaIndex* CriteriaIndexOf(std::initializer_list<const CriteriaArea*> first, const std::vector<CriteriaArea>& more)
{
    // The first area fixes the workbook and the rest are compared with it. An area without a sheet
    // fails the test at once, so the caller falls back to its walk.
    Workbook* book = nullptr;
    auto same = [&](const CriteriaArea& area) {
        Workbook* own = area.sheet ? area.sheet->GetWorkbook() : nullptr;
        if (!book)
            book = own;
        return own && own == book;
    };
    for (const CriteriaArea* area : first) {
        if (!same(*area))
            return nullptr;
    }
    for (const CriteriaArea& area : more) {
        if (!same(area))
            return nullptr;
    }
    return book ? &book->GetLookupIndex().GetCriteriaIndex() : nullptr;
}

// Sorted row by row, each place once.
void SortPlaces(std::vector<uint64_t>& places)
{
    // unique drops only neighbouring duplicates, so the sort has to come first. A duplicate left
    // in would be counted or summed twice.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
}

} // namespace

CriteriaArgumentIterator::CriteriaArgumentIterator(
    CellContext* context, FunctionHandler* handler, const FunctionArguments* arguments, CellStack* stack)
    : FunctionHandlerArgumentIterator(handler, arguments)
{
    // With fewer than two arguments the criterion is null and is still handed to SetupCritera,
    // which reports through m_eError. Callers check GetError before GetCriteria.
    CellContentBase* criterion = arguments->size() > 1 ? (*arguments)[1].get() : nullptr;
    m_pCriteria = CellCriteria::SetupCritera(context, criterion, stack, &m_eError);
}

// The largest counts follow from the pairs of range and criterion: 127 pairs make 254 arguments
// for COUNTIFS, and the sum range in front makes 255 for SUMIFS.
CriteriaFunctionHandler::CriteriaFunctionHandler(int32_t function)
    : FunctionHandler(function == 40 || function == 700 ? 1 : 2, function, nullptr, 2, 0, function == 700 ? 3 : 2,
        function == 41        ? 2
            : function == 40  ? 3
            : function == 700 ? 255
                              : 254,
        nullptr)
{
    switch (function) {
    case 40:
        m_psName = KSTR("SUMIF");
        m_psDescription = KSTR("The SUMIF() function sums the values that match a given criteria.");
        break;
    case 41:
        m_psName = KSTR("COUNTIF");
        m_psDescription = KSTR("The COUNTIF() function counts the number of values that match a given criteria.");
        break;
    case 700:
        m_psName = KSTR("SUMIFS");
        m_psDescription = KSTR("The SUMIFS() function adds the cells specified by a given set of conditions or "
                               "criteria.");
        break;
    case 701:
        m_psName = KSTR("COUNTIFS");
        m_psDescription = KSTR("The COUNTIFS() counts the number of cells specified by a given set of conditions or "
                               "criteria.");
        break;
    default:
        break;
    }
    // MakeCriteriaArea needs the range itself, its corner and size, and not the values in it.
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    SetAllowErrorArgs(true);
}

int32_t CriteriaFunctionHandler::GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t) const
{
    // The criterion too reaches the handler as written: a range there is
    // reduced to one cell by the criterion's own rule, #VALUE! where it
    // meets neither the formula's row nor its column.
    return 2;
}

Ref<ArgumentIterator> CriteriaFunctionHandler::newArgumentIterator(
    CellContext* context, const FunctionArguments& arguments, uint32_t)
{
    return adoptRef(new CriteriaArgumentIterator(context, this, &arguments, nullptr));
}

void CriteriaFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // Evaluation needs a stack to work on, so a local one serves when the caller gives none. It
    // lives until the chosen method has stored its result.
    CellStack local;
    CellStack* walk = stack ? stack : &local;
    switch (m_eFunction) {
    case 41:
        return DoCountIf(context, arguments, walk);
    case 40:
        return DoSumIf(context, arguments, walk);
    default:
        return DoIfs(context, arguments, walk, m_eFunction == 700);
    }
}

// Counts the existing cells from the summary or by a walk, then adds the places without a cell in
// one step. Errors in the range argument are reported before those of the criterion.
void CriteriaFunctionHandler::DoCountIf(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CriteriaArea area;
    const int32_t shape = MakeCriteriaArea(arguments[0].get(), context, area);
    if (shape < 0)
        return CacheError(101);
    if (shape > 0)
        return CacheError(shape);
    CriteriaArgumentIterator iterator(context, this, &arguments, stack);
    if (iterator.GetError())
        return CacheError(iterator.GetError());
    CellCriteria* criteria = iterator.GetCriteria();
    if (!criteria)
        return CacheNumber(0);
    double count = 0, existing = 0;
    bool summarised = false;
    if (CriteriaIndex* index = CriteriaIndexOf({ &area }, {})) {
        if (const CriteriaCellStats* stats = index->GetStats(CriteriaIndexArea(area), context, stack)) {
            // CountFromStats returns false for a criterion the summary can't answer. The walk
            // below then starts again from zero, because existing has already been set from the
            // summary.
            summarised = criteria->CountFromStats(*stats, &count);
            existing = stats->cells;
        }
    }
    if (!summarised) {
        count = existing = 0;
        ForEachExistingCell(area.sheet, area.top, area.left, area.top + area.rows - 1, area.left + area.columns - 1,
            [&](int32_t, int32_t, Cell* cell) {
                // Cells that exist but hold no value are counted here too. They are tested one by
                // one, so they must not be part of the rest below.
                existing += 1;
                count += criteria->MatchCellContent(context, cell->GetEvaluatedValue(stack), stack) ? 1 : 0;
                return true;
            });
    }
    // The places without a cell are empty: one test answers for them all.
    const double rest = area.Places() - existing;
    // With 30 existing cells in a range of 100 places, rest is 70. A criterion that an empty cell
    // satisfies adds 70; another adds nothing.
    if (rest > 0 && criteria->MatchCellContent(context, nullptr, stack))
        count += rest;
    CacheNumber(count);
}

// Without a third argument the tested cells are summed themselves. A bad shape in either range
// ends the call before the criterion is read, and the tested range's error goes before the sum
// range's.
void CriteriaFunctionHandler::DoSumIf(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CriteriaArea tested, summed;
    const int32_t shape = MakeCriteriaArea(arguments[0].get(), context, tested);
    const bool withSum = arguments.size() > 2 && arguments[2];
    const int32_t sumShape = withSum ? MakeCriteriaArea(arguments[2].get(), context, summed) : 0;
    if (shape < 0 || sumShape < 0)
        return CacheError(101);
    if (shape > 0 || sumShape > 0)
        return CacheError(shape > 0 ? shape : sumShape);
    CriteriaArgumentIterator iterator(context, this, &arguments, stack);
    if (iterator.GetError())
        return CacheError(iterator.GetError());
    CellCriteria* criteria = iterator.GetCriteria();
    if (!criteria)
        return CacheNumber(0);
    // Only the sum range's top-left corner counts: the added block has the
    // tested range's shape. A place adds only where a tested or a summed
    // cell exists (an empty tested cell may match).
    if (withSum) {
        // SUMIF(A1:A10, 5, C3) therefore adds from C3:C12, and a larger sum range is cut down the
        // same way. This must precede the index call, which reads the size from summed.
        summed.rows = tested.rows;
        summed.columns = tested.columns;
    }
    if (CriteriaIndex* index = withSum ? CriteriaIndexOf({ &tested, &summed }, {}) : CriteriaIndexOf({ &tested }, {})) {
        const CriteriaIndex::Area summedArea = CriteriaIndexArea(summed);
        double count = 0, total = 0;
        // The false asks for number cells only, as the walk below does by its test for type 2.
        // Numeric text is left out of SUMIF but taken by SUMIFS.
        if (index->CountAndSum({ CriteriaIndexArea(tested) }, { criteria }, withSum ? &summedArea : nullptr, false,
                context, stack, &count, &total))
            return CacheNumber(total);
    }
    std::vector<uint64_t> places;
    tested.AddExistingPlaces(places);
    // Needed for a criterion that matches empty cells: a summed cell may stand beside a tested
    // place that has no cell, and its number must still be added.
    if (withSum)
        summed.AddExistingPlaces(places);
    SortPlaces(places);
    double total = 0;
    for (uint64_t place : places) {
        const int32_t r = int32_t(place >> 32), c = int32_t(place & 0xFFFFFFFFu);
        CellContentBase* value = tested.ValueAt(r, c, stack);
        // The value is null where just the summed cell exists, and the criterion is then tested
        // against an empty cell.
        if (!criteria->MatchCellContent(context, value, stack))
            continue;
        CellContentBase* added = withSum ? summed.ValueAt(r, c, stack) : value;
        if (WorkbookHelper::GetCellContentType(added, context, stack) == 2)
            total += added->GetNumberValue(context, stack, nullptr);
    }
    CacheNumber(total);
}

// Handles any number of range and criterion pairs; a place counts when it satisfies all of them.
// SUMIFS has the sum range in front, so its pairs start at argument 1, and those of COUNTIFS at 0.
void CriteriaFunctionHandler::DoIfs(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, bool summing)
{
    const size_t count = arguments.size();
    // SUMIFS needs an odd count of at least 3, such as 5 for a sum range and two pairs. COUNTIFS
    // needs an even one.
    if (summing ? (count < 3 || count % 2 == 0) : count % 2 == 1)
        return CacheError(3);
    // The sum range of SUMIFS, or the first tested range of COUNTIFS. Its size is the one the
    // other ranges must have.
    CriteriaArea first;
    const int32_t shape = MakeCriteriaArea(arguments[0].get(), context, first);
    if (shape > 0)
        return CacheError(shape);
    // A one-cell sum range must be written as a reference.
    if (shape < 0 || (summing && !first.single && first.rows == 1 && first.columns == 1))
        return CacheError(3);
    std::vector<CriteriaArea> areas;
    std::vector<RefPtr<CellCriteria>> criteria;
    for (size_t i = summing ? 1 : 0; i + 1 < count; i += 2) {
        CriteriaArea area;
        const int32_t areaShape = MakeCriteriaArea(arguments[i].get(), context, area);
        if (areaShape > 0)
            return CacheError(areaShape);
        // Rows and columns are compared one by one, so 10 by 1 doesn't fit 1 by 10 although both
        // have ten places. SUMIFS also refuses to mix a reference with a one-cell range.
        const bool fits = areaShape == 0 && area.rows == first.rows && area.columns == first.columns
            && (area.single == first.single || !summing);
        CellContentBase* criterion = arguments[i + 1].get();
        if (!fits || !criterion)
            return CacheError(3);
        int32_t error = 0;
        // A null criterion without an error is kept. It makes CountAndSum decline, and in the walk
        // it matches nothing. The push keeps criteria[k] beside areas[k], which the loops below
        // rely on.
        criteria.push_back(CellCriteria::SetupCritera(context, criterion, stack, &error));
        if (error)
            return CacheError(error);
        areas.push_back(area);
    }
    if (CriteriaIndex* index = CriteriaIndexOf({ &first }, areas)) {
        std::vector<CriteriaIndex::Area> tested;
        std::vector<CellCriteria*> tests;
        for (size_t k = 0; k < areas.size(); ++k) {
            tested.push_back(CriteriaIndexArea(areas[k]));
            // Borrowed pointers: the criteria vector keeps the objects alive during the call.
            tests.push_back(criteria[k].get());
        }
        const CriteriaIndex::Area summedArea = CriteriaIndexArea(first);
        double matched = 0, total = 0;
        // The true asks for numeric text to be summed as well, to agree with the last loop of the
        // walk.
        if (index->CountAndSum(tested, tests, summing ? &summedArea : nullptr, true, context, stack, &matched, &total))
            return CacheNumber(summing ? total : matched);
    }
    // The places where some range has a cell; every other place is empty in
    // all of them, so it counts when an empty cell satisfies every criterion
    // (and adds nothing to a sum).
    std::vector<uint64_t> places;
    // A place where the sum range alone has a cell can still match if every criterion accepts an
    // empty cell. COUNTIFS needs no such step, since its first range is also in areas.
    if (summing)
        first.AddExistingPlaces(places);
    for (const CriteriaArea& area : areas) {
        area.AddExistingPlaces(places);
        if (int64_t(places.size()) > kMaxFlags)
            return CacheError(6);
    }
    SortPlaces(places);
    bool restMatches = true;
    for (const RefPtr<CellCriteria>& criterion : criteria)
        restMatches = restMatches && criterion && criterion->MatchCellContent(context, nullptr, stack);
    // Each place starts as a match and each criterion can only clear it. A cleared place is
    // skipped from then on, so later ranges evaluate fewer cells.
    std::vector<unsigned char> flags(places.size(), 1);
    for (size_t k = 0; k < areas.size(); ++k) {
        CellCriteria* criterion = criteria[k].get();
        for (size_t p = 0; p < places.size(); ++p) {
            if (!flags[p])
                continue;
            const int32_t r = int32_t(places[p] >> 32), c = int32_t(places[p] & 0xFFFFFFFFu);
            if (!(criterion && criterion->MatchCellContent(context, areas[k].ValueAt(r, c, stack), stack)))
                flags[p] = 0;
        }
    }
    double result = 0;
    for (size_t p = 0; p < places.size(); ++p) {
        if (!flags[p])
            continue;
        if (!summing) {
            result += 1;
            continue;
        }
        const int32_t r = int32_t(places[p] >> 32), c = int32_t(places[p] & 0xFFFFFFFFu);
        CellContentBase* value = first.ValueAt(r, c, stack);
        const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
        // Adds numbers, and text that can be read as a number; logicals, errors and empty cells
        // add nothing.
        if (type == 2
            || (type == 1 && WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, nullptr)))
            result += WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr);
    }
    // places must hold no duplicates here. Two ranges of 100 rows with cells in rows 1 to 30 and
    // 21 to 50 give 50 distinct places, so 50 empty ones are added.
    if (!summing && restMatches)
        result += first.Places() - double(places.size());
    CacheNumber(result);
}

} // namespace kelmo
