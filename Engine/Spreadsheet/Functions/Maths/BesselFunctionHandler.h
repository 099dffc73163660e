#pragma once

// BESSELI (1098), BESSELJ (1099), BESSELK (1100) and BESSELY (1101) of
// integer order n at x, arguments x first. The ordinary functions come from
// the maths library; the modified ones from polynomial approximations and
// recurrences. The order is truncated toward zero; a negative order, an
// order above kMaxOrder, x = 0 for K and Y, a negative x for K and Y, and a
// result that is not a finite number are #NUM!.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class BesselFunctionHandler final : public FunctionHandler {
public:
    // Far beyond any order with a representable, non-zero result near
    // useful x, and small enough that BESSELI's recurrence stays quick.
    static constexpr uint32_t kMaxOrder = 100000;

    explicit BesselFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new BesselFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    static double CalculateBessel(int32_t function, uint32_t order, WorksheetError* errors, double x);
    static double BesselI0(double x);
    static double BesselI1(double x);
    static double BesselK0(double x);
    static double BesselK1(double x);
    static double BesselIN(uint32_t order, double x);
    static double BesselKN(uint32_t order, double x, WorksheetError* errors);
};

} // namespace kelmo
