#pragma once

// ROW (51) and COLUMN (52): the row or column number (from 1) of the
// formula's cell, of a reference, or of each row (column) of a range as an
// array.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class GeneralFunctionHandler final : public FunctionHandler {
public:
    explicit GeneralFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new GeneralFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
    bool ConvertRangeArgumentToArray(CellContentBase* argument, uint32_t index) const override;
};

} // namespace kelmo
