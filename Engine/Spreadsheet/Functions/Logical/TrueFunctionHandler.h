/*
 * Declares the handler for TRUE, which overrides just the logical step.
 */
#pragma once

// TRUE(): the logical TRUE.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

// There is no type or error override here, as the function has neither arguments to judge nor an
// error to report.
class TrueFunctionHandler final : public FunctionHandler {
public:
    TrueFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new TrueFunctionHandler()); }
    void LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
