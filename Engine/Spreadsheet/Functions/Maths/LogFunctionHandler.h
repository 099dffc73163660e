#pragma once

// LOG(x, base): the logarithm to the base, 10 by default.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class LogFunctionHandler final : public FunctionHandler {
public:
    LogFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new LogFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
