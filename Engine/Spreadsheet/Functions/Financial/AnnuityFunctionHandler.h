#pragma once

// The annuity functions, one handler per function number: PMT (500), PV
// (501), FV (502), RATE (503) and NPER (504), over a constant rate and
// constant payments. Every argument gives one number: a range of more than
// one cell and text that does not read as a number are #VALUE!, an error
// argument is the result, empty cells and FALSE are 0. The type counts
// payments at the start of each period only when it is exactly 1. A result
// that is not a finite number is #NUM!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class AnnuityFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit AnnuityFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new AnnuityFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // NPER's closed form; 0 with the error code (2 or 6) in *error when
    // there is no number of periods.
    static double NumberOfPeriods(
        double rate, double payment, double presentValue, double futureValue, bool type, int32_t* error);
};

} // namespace kelmo
