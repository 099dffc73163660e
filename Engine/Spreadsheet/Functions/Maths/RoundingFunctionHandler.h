#pragma once

// The functions that round to decimal places or to a multiple, one handler
// per function number: ROUND (15), FLOOR (13), CEILING (12), ROUNDUP (38),
// ROUNDDOWN (37), MROUND (1052) and TRUNC (33). ROUND, ROUNDUP and
// ROUNDDOWN round the number's decimal form of 15 significant digits
// (MobileHelper::RoundDecimal), so 2.675 rounds to 2.68 and large numbers
// keep their decimals; negative digits round to tens, hundreds and on, so
// ROUND(1234.5,-2) is 1200. A result that is not a finite number is #NUM!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class RoundingFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit RoundingFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new RoundingFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // x rounded to digits places by the mode (0 nearest, half away from
    // zero; 1 up, away from zero; 2 down, toward zero); digits below 1
    // round to tens, hundreds and on.
    static double RoundToDigits(double x, int32_t digits, int32_t mode);
    // x truncated to digits places with no tolerance (TRUNC(0.29,2) is 0.28).
    static double TruncateToDigits(double x, int32_t digits);

private:
    void SetupSignificance(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupRoundUpDown(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupMRound(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupTrunc(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void CacheFinite(double value);
};

} // namespace kelmo
