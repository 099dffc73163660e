#pragma once

// PRODUCT(...): multiplies numbers; empty cells, texts and logicals inside
// ranges, references and arrays are skipped, as SUM skips them. With no
// number the product is 0.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class ProductFunctionHandler final : public FunctionHandler {
public:
    ProductFunctionHandler();
    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new ProductFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
