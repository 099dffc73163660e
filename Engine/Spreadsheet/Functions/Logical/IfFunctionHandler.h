#pragma once

// IF(condition, then, else): the chosen argument's value with its own type.
// Only the chosen argument is evaluated; an array condition chooses per
// element and gives an array.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class IfFunctionHandler final : public FunctionHandler {
public:
    IfFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new IfFunctionHandler()); }
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
    bool EvaluatesOwnArguments() const override { return true; }
};

} // namespace kelmo
