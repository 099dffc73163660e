#pragma once

// MOD(n, d): the remainder with the sign of the divisor, n - d*floor(n/d).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class ModulusFunctionHandler final : public FunctionHandler {
public:
    ModulusFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new ModulusFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
