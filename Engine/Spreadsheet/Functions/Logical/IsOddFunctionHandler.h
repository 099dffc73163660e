/*
 * Declares the handler for ISODD, which overrides the type, logical and error steps and adds no
 * data of its own.
 */
#pragma once

// ISODD(x): whether x truncated to an integer is odd.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

// Independent of the ISEVEN class by inheritance: the two share static methods, not a base of
// their own.
class IsOddFunctionHandler final : public FunctionHandler {
public:
    IsOddFunctionHandler();

    // A new handler needs nothing copied from this one, as the constructor fixes all the settings.
    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new IsOddFunctionHandler()); }
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
