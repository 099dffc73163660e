#pragma once

// RANK (453), RANK.EQ (465) and RANK.AVG (466): the position of a number in
// a list of numbers (a range or a single-cell reference), from the largest
// down (order 0 or absent, or a negative order) or from the smallest up.
// Ties take the first position (RANK, RANK.EQ) or the mean of their
// positions (RANK.AVG). The list is counted in one pass, not sorted; a
// range of values only is read from the workbook's sorted summary of it
// (CriteriaIndex), so a column of RANKs over one list costs n log n.

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"

#include <vector>

namespace kelmo {

class RankArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;

    // Amortised growth: one value at a time costs linear time overall.
    void AddValue(double value) { m_pValues.push_back(value); }

    double m_dMatch = 0;
    uint32_t m_uiOrder = 0;
    std::vector<double> m_pValues;
};

class RankFunctionHandler final : public FunctionHandler {
public:
    explicit RankFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new RankFunctionHandler(m_eFunction));
    }
    int32_t GetArgumentEvaluationStrategyType(CellContentBase* argument, uint32_t index) const override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // The rank of m_dMatch among the values; 0 when it is not among them.
    double CalculateRank(const RankArgumentIterator& iterator) const;
    // The rank from the counts of values below, equal to and above the
    // number; 0 when none is equal.
    double RankFromCounts(double below, double equal, double above, uint32_t order) const;
};

} // namespace kelmo
