#pragma once

// IFERROR(value, fallback): value unless it is an error, else fallback;
// only the chosen argument is evaluated.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class IfErrorFunctionHandler final : public FunctionHandler {
public:
    IfErrorFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new IfErrorFunctionHandler()); }
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
    bool EvaluatesOwnArguments() const override { return true; }
};

} // namespace kelmo
