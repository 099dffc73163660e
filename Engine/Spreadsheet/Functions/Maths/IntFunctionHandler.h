#pragma once

// INT(x): x rounded down (toward minus infinity).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class IntFunctionHandler final : public FunctionHandler {
public:
    IntFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new IntFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
