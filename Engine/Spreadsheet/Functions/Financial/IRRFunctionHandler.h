#pragma once

// IRR (506) and XIRR (1074): the rate at which the net present value of
// cash flows is zero, periodic (IRR) or dated (XIRR, days over 365 from the
// first date). The root search runs Brent's method over a bracket beside a
// Halley-type Newton step from the guess (0.1 by default) and gives up with
// #NUM! after 20 rounds (IRR) or 100 (XIRR), when neither method can go
// on, or when the flows have no sign change.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

#include <vector>

namespace kelmo {

class IRRFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit IRRFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new IRRFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // The rate found for the flows (dates empty for IRR, else one per
    // flow); 0 with the error code in *error when there is none.
    static double CalculateIRR(
        const std::vector<double>& values, const std::vector<double>& dates, double guess, int32_t* error);
    // The net present value at rate of the flows, each discounted by its
    // period (IRR: i + 1; XIRR: days from the first date over 365).
    static double CalculateNPV(const std::vector<double>& values, const std::vector<double>& dates, double rate);

private:
    void SetupIRR(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupXIRR(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    // Reads the guess argument (none keeps guess); false with the error set.
    static bool ReadGuess(
        CellContentBase* argument, CellContext* context, CellStack* stack, double* guess, int32_t* error);
    void FillCell(const std::vector<double>& values, const std::vector<double>& dates, double guess);
};

} // namespace kelmo
