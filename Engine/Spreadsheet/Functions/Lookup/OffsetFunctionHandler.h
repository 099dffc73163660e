#pragma once

// OFFSET (78): the values of the area a number of rows and columns away
// from a reference, of the reference's size or a given height and width, as
// one row of copies (column by column, empty cells left out). An area that
// leaves the sheet is #REF!, one that holds the formula's own cell #CIRC!;
// only the cells that exist are visited, so the area's size costs nothing.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class OffsetFunctionHandler final : public FunctionHandler {
public:
    OffsetFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new OffsetFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
