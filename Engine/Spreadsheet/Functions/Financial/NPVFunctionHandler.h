#pragma once

// NPV (505) and XNPV (1075): the value today of cash flows discounted at a
// rate, period by period (NPV: the first flow one period away) or by date
// (XNPV: days from the first date over 365). NPV's first number is the
// rate, even when it is the first cell of a range; a range's empty, logical
// and text cells are skipped, while a value given directly counts (empty 0,
// TRUE 1, numeric text). An error argument or error cell is the result.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class NPVFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit NPVFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new NPVFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

private:
    void SetupNPV(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupXNPV(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
};

} // namespace kelmo
