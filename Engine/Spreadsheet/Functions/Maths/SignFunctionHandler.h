/*
 * Declares the handler of SIGN, which overrides the type query and both callbacks and keeps no
 * state of its own.
 */
#pragma once

// SIGN(x): -1, 0 or 1.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class SignFunctionHandler final : public FunctionHandler {
public:
    SignFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new SignFunctionHandler()); }
    // Returns 2 for a usable number and 7 for an error.
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    // Writes the sign, or reports a non-finite number in errors.
    void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    // Writes the code for arguments that DoGetType_ typed as 7.
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
