#pragma once

// The base of the one-argument numeric families (maths, trigonometry): the
// argument must give one numeric-like value, and the member's Compute
// decides the result. A range of more than one cell and a value that is not
// numeric-like are #VALUE!, an error value is itself, and a value Compute
// refuses is #NUM!.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class OneNumberFunctionHandler : public FunctionHandler {
public:
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;

protected:
    using FunctionHandler::FunctionHandler;

    // The member's result for x; false outside its domain or when the
    // result is not a finite number.
    virtual bool ComputeMember(double x, double* result) const = 0;
};

} // namespace kelmo
