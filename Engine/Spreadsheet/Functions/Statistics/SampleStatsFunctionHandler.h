#pragma once

// The thirteen statistics over a sample set, chosen by function number:
// AVERAGE (3), AVERAGEA (46), AVEDEV (418), MEDIAN (22), MODE (23), STDEV
// (400), STDEVA (401), STDEVP (402), STDEVPA (403), VAR (408), VARP (413),
// VARA (414) and VARPA (415). The samples come from StatsFunctionHandler's
// collection under the function's rule; the result is computed once, in
// DoSetupCache.

#include "Engine/Spreadsheet/Functions/StatsFunctionHandler.h"

namespace kelmo {

class SampleStatsFunctionHandler final : public StatsFunctionHandler {
public:
    explicit SampleStatsFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new SampleStatsFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override
    {
        DoSetupCacheStats(context, arguments, stack);
    }
    SampleRule GetSampleRule() const override;
    int32_t NonNumericReferenceError() const override;
    int32_t NonNumericCellError() const override { return 3; }
    int32_t EmptyReferenceError() const override { return NonNumericReferenceError(); }
    int32_t SetCachedNumber(const std::vector<double>& samples) override;
};

} // namespace kelmo
