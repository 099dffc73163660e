#pragma once

// INDEX (66): the cell, row or column of a range (as a reference, so it
// serves where a range is wanted), or the element, row or column of an
// array, at a row and column number counted from 1; 0 picks the whole column
// or row. An empty picked cell reads as 0.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class IndexFunctionHandler final : public FunctionHandler {
public:
    IndexFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new IndexFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

private:
    void IndexReference(
        CellContext* context, CellContentBase* source, int32_t r, int32_t c, int32_t R, int32_t C, CellStack* stack);
    void IndexArray(
        CellContext* context, CellContentBase* source, int32_t r, int32_t c, int32_t R, int32_t C, CellStack* stack);
};

} // namespace kelmo
