#pragma once

// The one-argument maths family, one handler per function number: SQRT
// (11), ABS (14), EVEN (16), ODD (17), LOG10 (19), EXP (20), FACT (21) and
// LN (28). A value outside the function's domain, a result that is not a
// finite number, and an infinite or NaN argument are #NUM!; a range of more
// than one cell and a value that is not numeric-like are #VALUE!.

#include "Engine/Spreadsheet/Functions/OneNumberFunctionHandler.h"

namespace kelmo {

class MathFunctionHandler final : public OneNumberFunctionHandler {
public:
    explicit MathFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new MathFunctionHandler(m_eFunction));
    }

    // The member's result for x; false when x is outside its domain or the
    // result is not a finite number.
    static bool Compute(int32_t function, double x, double* result);

protected:
    bool ComputeMember(double x, double* result) const override { return Compute(m_eFunction, x, result); }
};

} // namespace kelmo
