#pragma once

// VLOOKUP (55) and HLOOKUP (56): the value in the n-th column (row) of a
// table, in the row (column) where the table's first column (row) holds the
// sought value. Text compares without regard to case; a value is compared
// only with cells of its own kind (the number 2 never finds the text "2");
// no wildcards. Sorted mode (the default) stops at the first cell beyond the
// sought value and takes the last smaller one; exact mode needs an equal
// cell. An empty or error found cell is #VALUE!.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class TableLookupFunctionHandler final : public FunctionHandler {
public:
    explicit TableLookupFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new TableLookupFunctionHandler(m_eFunction));
    }
    int32_t GetArgumentEvaluationStrategyType(CellContentBase* argument, uint32_t index) const override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // -1 less, 0 equal, 1 greater: sought against a cell of the same kind
    // (1 text, 2 number, 6 logical).
    static int32_t CompareLookupValues(int32_t type, CellContentBase* sought, CellContentBase* cell, bool ignoreCase,
        CellContext* context, CellStack* stack);
};

} // namespace kelmo
