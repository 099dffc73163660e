#pragma once

// TRANSPOSE (57): an array with rows and columns swapped (a short row's
// missing elements stay empty); a one-cell reference gives its cell's value
// and any other value itself. A range of several cells that was not turned
// into an array is #VALUE!.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class TransposeFunctionHandler final : public FunctionHandler {
public:
    TransposeFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new TransposeFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
