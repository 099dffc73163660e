#pragma once

// SUBTOTAL(code, ref, ...) (39): one of eleven aggregations over the cells of
// its reference arguments; codes 101 to 111 leave hidden rows out. It
// collects and aggregates itself: numbers and numeric texts for every code,
// anything that is not empty for COUNTA (3).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

#include <vector>

namespace kelmo {

class SubtotalFunctionHandler final : public FunctionHandler {
public:
    SubtotalFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new SubtotalFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // Appends the content when the code collects it.
    static void AddToArrayIfRequired(std::vector<RefPtr<CellContentBase>>& items, int32_t code, CellContext* context,
        CellContentBase* content, CellStack* stack, WorksheetError* errors);
};

} // namespace kelmo
