#pragma once

// PI(): 3.14159265358979, the double nearest that 15-digit decimal (the same
// constant serves the trigonometric functions).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class PiFunctionHandler final : public FunctionHandler {
public:
    // The 15-digit constant, shared by DEGREES, RADIANS and SQRTPI.
    static constexpr double kPi = 3.14159265358979;

    PiFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new PiFunctionHandler()); }
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
