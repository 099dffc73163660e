#pragma once

// ATAN2(x, y) (43): the angle of the point (x, y) from the positive x axis,
// in (-PI, PI], with the quadrant taken from both signs. The origin is
// #DIV/0!; a range of more than one cell and a value that is not
// numeric-like are #VALUE!.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class ATan2FunctionHandler final : public FunctionHandler {
public:
    ATan2FunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new ATan2FunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
