#pragma once

// SUMPRODUCT(list, ...) (31): multiplies equally shaped ranges or arrays
// element by element and adds the products. Inside an argument expression
// a range stands for the array of its values, so (A1:A3>1)*B1:B3 works
// element-wise. Texts, logicals and empty cells inside a list count 0.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class SumProductFunctionHandler final : public FunctionHandler {
public:
    // Elements visited per call; past it the call is #NUM! rather than a
    // walk of billions of empty places.
    static constexpr int64_t kMaxElements = int64_t(1) << 26;

    SumProductFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new SumProductFunctionHandler()); }
    // The argument expressions are evaluated here, with their ranges made
    // arrays.
    bool EvaluatesOwnArguments() const override { return true; }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
