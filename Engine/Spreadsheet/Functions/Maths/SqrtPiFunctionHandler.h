#pragma once

// SQRTPI (34): the square root of x times the 15-digit pi of PI(). A
// logical is #VALUE!, a negative number #NUM!; an empty cell counts 0.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class SqrtPiFunctionHandler final : public FunctionHandler {
public:
    SqrtPiFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new SqrtPiFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
