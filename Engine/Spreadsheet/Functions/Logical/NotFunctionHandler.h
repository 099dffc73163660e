/*
 * Declares the handler for NOT, with one override each for the result's type, its logical value
 * and its error code.
 */
#pragma once

// NOT(x): the negation of a value that reads as a logical.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

// Keeps no data between calls: each override derives its answer again from the argument it is
// given.
class NotFunctionHandler final : public FunctionHandler {
public:
    NotFunctionHandler();

    // The copy is built from scratch, since the constructor sets everything that tells this
    // handler apart.
    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new NotFunctionHandler()); }
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void LogicalFunctionCallback(CellContext* context, CellContentBase* argument, bool* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
};

} // namespace kelmo
