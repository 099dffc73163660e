#pragma once

// SUM(...): adds numbers. Ranges, arrays and references add their numbers
// only; direct arguments add numbers, logicals and numeric text. The result
// prefers the first argument's non-General number format.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class SumFunctionHandler final : public FunctionHandler {
public:
    SumFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new SumFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(
        const FunctionArguments& arguments, CellContext* context) const override;
};

} // namespace kelmo
