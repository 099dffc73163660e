/*
 * Evaluates POWER once per setup and caches either a finite number or an error code.
 */
#pragma once

// POWER(base, exponent).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class PowerFunctionHandler final : public FunctionHandler {
public:
    PowerFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new PowerFunctionHandler()); }
    // 0 to the power 0 caches error 6 and 0 to a negative power error 2, both before std::pow
    // runs.
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
