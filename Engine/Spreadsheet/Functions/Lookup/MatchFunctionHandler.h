#pragma once

// MATCH (71): the position (from 1) of a value in a one-row or one-column
// range or array. Match type 0 takes the first equal element; a positive
// type the last element not above the value (data ascending), a negative
// type the last element not below it (data descending). Text compares with
// case. A range's cells are read as the sought kind (a text reads as the
// number 0); an array's elements of another kind are skipped or end the
// search.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class MatchFunctionHandler final : public FunctionHandler {
public:
    MatchFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new MatchFunctionHandler()); }
    int32_t GetArgumentEvaluationStrategyType(CellContentBase* argument, uint32_t index) const override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // Each answers the position from 1, or 0.
    int32_t FindMatchReference(CellContext* context, CellContentBase* sought, int32_t soughtType,
        CellContentBase* reference, double matchType, CellStack* stack);
    int32_t FindMatchRange(CellContext* context, CellContentBase* sought, int32_t soughtType, CellContentBase* range,
        double matchType, bool vertical, CellStack* stack);
    int32_t FindMatchArray(CellContext* context, CellContentBase* sought, int32_t soughtType, CellContentBase* array,
        double matchType, bool vertical, CellStack* stack);
};

} // namespace kelmo
