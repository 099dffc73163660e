#pragma once

// A function the registry knows by name and number but does not compute.
// Formulas using it parse and keep their text; its value is #NAME?, as in a
// program that lacks the function, whatever its arguments hold (errors in
// them included).
//
// Unsupported names carry group 9 (never listed), any number of arguments
// and no result type. Catalogue entries whose handler is not built yet keep
// their own group, argument counts and result type, and evaluate the same
// way.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class UnimplmenetedFunctionHandler final : public FunctionHandler {
public:
    // An unsupported name: group 9, 0 to kUnlimitedArgs arguments, type -1.
    UnimplmenetedFunctionHandler(int32_t function, String* name);
    UnimplmenetedFunctionHandler(
        int32_t function, String* name, int32_t group, uint32_t minArgs, uint32_t maxArgs, int32_t baseType);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override;
    // Caches #NAME? (a wrong argument count still gives #ARG! first).
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
    // The arguments are never looked at.
    int32_t GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t) const override { return 2; }
};

} // namespace kelmo
