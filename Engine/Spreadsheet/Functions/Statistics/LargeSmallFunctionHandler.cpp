/*
 * Answers LARGE and SMALL by turning both into one question: which value stands at a given place
 * counted from the smallest. It reads k first, then the data. A plain range in a workbook is
 * answered from the cached sorted summary; other data is collected sample by sample and a
 * selection picks the value. Both paths apply the same limits on k and on the sample count, so a
 * change to one belongs in the other too.
 */
#include "Engine/Spreadsheet/Functions/Statistics/LargeSmallFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

// The function must be 416 or 417: the texts test for 416 while the position below tests for 417.
LargeSmallFunctionHandler::LargeSmallFunctionHandler(int32_t function)
    : StatsFunctionHandler(2, function, function == 416 ? KSTR("LARGE") : KSTR("SMALL"), 2, 0, 2, 2,
        function == 416 ? KSTR("The LARGE() function returns the nth largest number.")
                        : KSTR("The SMALL() function returns the nth smallest number."))
{
    m_eArgumentEvluationStrategyType = 2;
}

// k, at index 1, is wanted as one value; the data keeps the constructor's strategy.
int32_t LargeSmallFunctionHandler::GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t index) const
{
    return index == 1 ? 4 : 2;
}

void LargeSmallFunctionHandler::DoSetupCacheLargeSmall(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // k is settled before the data is looked at, so an error in k wins over one in the data.
    CellContentBase* kArgument = arguments.size() > 1 ? arguments[1].get() : nullptr;
    if (kArgument && WorkbookHelper::HasNoValueToUse(kArgument, context))
        return CacheError(3);
    RefPtr<CellContentBase> k = kArgument ? WorkbookHelper::GetValueToUse(kArgument, context) : nullptr;
    if (WorkbookHelper::GetCellContentType(k.get(), context, stack) == 7)
        return CacheError(k->GetErrorValue(context, stack));
    if (!k || !IsValidCellContent(k.get(), k.get(), context, stack, nullptr))
        return CacheError(DynamicCast<CellRange>(kArgument) ? 3 : 6);

    CellContentBase* data = arguments.empty() ? nullptr : arguments[0].get();
    if (!data)
        return CacheError(6);
    // A range of values only: its samples come sorted from the workbook's
    // summary of it, so a column of LARGEs over one list costs n log n.
    auto* range = DynamicCast<CellRange>(WorkbookHelper::GetArgumentReference(data, context));
    Worksheet* sheet = range && range->GetValid() ? range->GetRefWorksheet() : nullptr;
    if (Workbook* book = sheet ? sheet->GetWorkbook() : nullptr) {
        const CriteriaIndex::Area area { sheet, range->GetTop(), range->GetLeft(),
            range->GetBottom() - range->GetTop() + 1, range->GetRight() - range->GetLeft() + 1 };
        const CriteriaCellStats* stats = book->GetLookupIndex().GetCriteriaIndex().GetStats(area, context, stack);
        // NaN has no place in a sorted order, so such a range takes the slower path below.
        if (stats && !stats->samplesHaveNaN) {
            const std::vector<double>& sorted = stats->sortedSamples;
            const double rank = std::trunc(k->GetNumberValue(context, stack, nullptr));
            // Written as a negation so that a NaN rank is refused too. The check must precede the
            // casts, since converting an out-of-range double to an integer is undefined.
            if (sorted.empty() || sorted.size() > kMaxSamples || !(rank >= 1) || rank > double(sorted.size()))
                return CacheError(6);
            // Positions count from 1. With 5 samples and k = 2, SMALL takes position 2 and LARGE 5
            // - 2 + 1 = 4, which is index 3.
            const size_t position = m_eFunction == 417 ? size_t(rank) : sorted.size() - size_t(rank) + 1;
            return CacheNumber(sorted[position - 1]);
        }
    }

    SampleArgumentIterator samples(this, &arguments, 1);
    bool direct = false;
    if (const int32_t code = AddArgumentSamples(data, context, stack, samples, &direct))
        return CacheError(code);
    const uint32_t n = samples.GetCount();
    if (n == 0)
        return CacheError(6);
    if (n > kMaxSamples)
        return CacheError(6);
    // A text that reads as a number passes the test above but has no
    // number value: it is 0 here.
    const double rank = std::trunc(k->GetNumberValue(context, stack, nullptr));
    if (!(rank >= 1) || rank > double(n))
        return CacheError(6);
    const uint32_t position = m_eFunction == 417 ? uint32_t(rank) : n - uint32_t(rank) + 1;
    CacheNumber(MobileHelper::KthSmallest(samples.GetValues().data(), n, position));
}

} // namespace kelmo
