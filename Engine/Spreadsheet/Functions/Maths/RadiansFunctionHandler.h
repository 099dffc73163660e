#pragma once

// RADIANS (36): degrees to radians over the 15-digit pi of PI(), so
// RADIANS(180) equals PI().

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class RadiansFunctionHandler final : public FunctionHandler {
public:
    RadiansFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new RadiansFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
