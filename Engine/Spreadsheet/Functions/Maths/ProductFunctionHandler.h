#pragma once

// PRODUCT(...): multiplies numbers; empty cells, text and logicals inside
// references are skipped, as SUM skips them.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class ProductFunctionHandler final : public FunctionHandler {
public:
    ProductFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new ProductFunctionHandler()); }
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;

private:
    bool m_bStarted = false;
};

} // namespace kelmo
