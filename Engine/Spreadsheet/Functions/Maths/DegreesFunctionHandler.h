#pragma once

// DEGREES (35): radians to degrees over the 15-digit pi of PI(), so
// DEGREES(PI()) is exactly 180.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class DegreesFunctionHandler final : public FunctionHandler {
public:
    DegreesFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new DegreesFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
