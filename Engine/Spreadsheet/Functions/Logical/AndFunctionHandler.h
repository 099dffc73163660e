#pragma once

// AND(...): TRUE when every number or logical among the values is TRUE;
// text and empty cells in references are skipped.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class AndFunctionHandler final : public FunctionHandler {
public:
    AndFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new AndFunctionHandler()); }
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // The AND (all) or OR (any) of the values, as a new logical, or #VALUE!
    // when a direct text does not read as a logical or no value counts.
    static Ref<CellContentBase> CombineLogicalValues(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, bool all);
};

} // namespace kelmo
