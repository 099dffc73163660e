/*
 * Declares the handler of RAND, which takes no arguments and answers through its number callback
 * alone.
 */
#pragma once

// RAND(): the process-wide generator's next value scaled into [0, 1).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class RandFunctionHandler final : public FunctionHandler {
public:
    RandFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new RandFunctionHandler()); }
    // Draws from the generator only when result is non-null, so a call without a result does not
    // advance the sequence.
    void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
