#pragma once

// NORMDIST(x, mean, standard deviation, cumulative) (404): the normal
// density, or with cumulative TRUE the distribution through the engine's
// erfc fit. A range stands for the cell in the formula's row or column.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class NormDistFunctionHandler final : public FunctionHandler {
public:
    NormDistFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new NormDistFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
