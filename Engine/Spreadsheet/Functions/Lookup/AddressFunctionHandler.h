#pragma once

// ADDRESS (81): the text of a cell address from a row and column number, in
// A1 or R1C1 style, with "$" marks (or bracketed offsets) by the absolute
// type (1 both absolute, 2 row only, 3 column only, 4 neither) and an
// optional sheet name in front.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class AddressFunctionHandler final : public FunctionHandler {
public:
    AddressFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new AddressFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // Writes the address; false for a row or column below 1 or absolute
    // type 0 (#ARG!).
    static bool MakeReferenceString(
        MutableString& output, int32_t row, int32_t col, int32_t absoluteType, bool a1, const String* sheet);
};

} // namespace kelmo
