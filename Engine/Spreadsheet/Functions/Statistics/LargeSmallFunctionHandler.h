#pragma once

// LARGE (416) and SMALL (417): the k-th largest or smallest number of the
// data argument. k is truncated; below 1 or above the count of numbers it is
// #NUM!. The k-th value is selected in linear time, not by sorting.

#include "Engine/Spreadsheet/Functions/StatsFunctionHandler.h"

namespace kelmo {

class LargeSmallFunctionHandler final : public StatsFunctionHandler {
public:
    explicit LargeSmallFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new LargeSmallFunctionHandler(m_eFunction));
    }
    int32_t GetArgumentEvaluationStrategyType(CellContentBase* argument, uint32_t index) const override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override
    {
        DoSetupCacheLargeSmall(context, arguments, stack);
    }
    void DoSetupCacheLargeSmall(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    SampleRule GetSampleRule() const override { return SampleRule::Numbers; }
    int32_t NonNumericReferenceError() const override { return 6; }
    int32_t NonNumericCellError() const override { return 3; }
    int32_t EmptyReferenceError() const override { return 6; }
};

} // namespace kelmo
