/*
 * Declares a handler that answers through the logical callback rather than by overriding
 * DoSetupCache, and that can create a fresh handler of its own kind.
 */
#pragma once

// FALSE(): the logical FALSE.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class FalseFunctionHandler final : public FunctionHandler {
public:
    FalseFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new FalseFunctionHandler()); }
    void LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
