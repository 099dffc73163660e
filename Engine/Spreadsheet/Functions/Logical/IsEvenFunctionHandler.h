#pragma once

// ISEVEN(x): whether x truncated to an integer is even.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class IsEvenFunctionHandler final : public FunctionHandler {
public:
    IsEvenFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new IsEvenFunctionHandler()); }
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;

    // Shared with ISODD. The type: the argument itself (not its value to
    // use) must not be a logical or an error, and must be numeric-like.
    static int32_t ParityType(CellContentBase* argument, CellContext* context, CellStack* stack);
    // Whether the argument's number truncated to an integer is even (an
    // absent argument counts as even and odd); false with #NUM! recorded
    // for an infinite or NaN number.
    static bool ParityOf(
        CellContentBase* argument, CellContext* context, CellStack* stack, bool wantEven, WorksheetError* errors);
    static int32_t ParityError(CellContentBase* argument, CellContext* context, CellStack* stack);
};

} // namespace kelmo
