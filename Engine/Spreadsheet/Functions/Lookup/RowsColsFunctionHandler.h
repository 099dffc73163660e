#pragma once

// ROWS (75) and COLUMNS (76): the row or column count of a range, array or
// reference (a whole column counts the sheet's rows).

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class RowsColsFunctionHandler final : public FunctionHandler {
public:
    explicit RowsColsFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new RowsColsFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
