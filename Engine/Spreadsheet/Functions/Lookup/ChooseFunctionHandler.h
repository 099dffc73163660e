#pragma once

// CHOOSE (63): the value argument picked by an index from 1 (floored). An
// array of indexes picks an array of values. A range standing for the index
// or for the chosen value reads the cell in the formula's row or column.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class ChooseFunctionHandler final : public FunctionHandler {
public:
    ChooseFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new ChooseFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // The index a value gives: a number or numeric text, floored; 0 for
    // anything else.
    static double GetIndexFromCellContent(CellContentBase* value, CellContext* context, CellStack* stack);
    // A copy of the chosen argument's value (none for an empty value), or an
    // error code.
    static RefPtr<CellContentBase> CellContentFromIndex(
        const FunctionArguments& arguments, double index, CellContext* context, CellStack* stack, int32_t* error);
};

} // namespace kelmo
