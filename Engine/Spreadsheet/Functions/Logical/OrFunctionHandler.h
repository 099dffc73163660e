#pragma once

// OR(...): TRUE when some number or logical among the values is TRUE; text
// and empty cells in references are skipped.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class OrFunctionHandler final : public FunctionHandler {
public:
    OrFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new OrFunctionHandler()); }
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
