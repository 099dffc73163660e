#pragma once

// The one-argument trigonometric family, one handler per function number:
// SIN (4), COS (5), TAN (6), ASIN (7), ACOS (8), ATAN (9), SINH (24), COSH
// (25), TANH (26), ASINH (704), ACOSH (705) and ATANH (706). Angles are in
// radians. A range of more than one cell and a value that is not
// numeric-like are #VALUE!; a value outside the function's domain, and a
// result that is not a finite number (SINH and COSH overflow), are #NUM!.

#include "Engine/Spreadsheet/Functions/OneNumberFunctionHandler.h"

namespace kelmo {

class TrignometryFunctionHandler final : public OneNumberFunctionHandler {
public:
    explicit TrignometryFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new TrignometryFunctionHandler(m_eFunction));
    }

    // Whether x lies in the member's domain; accepts without testing when
    // the sink already holds an error.
    static bool IsValueInRange(int32_t function, double x, WorksheetError* errors = nullptr);
    // The member's result for x; false outside the domain or when the
    // result is not a finite number.
    static bool Compute(int32_t function, double x, double* result);

protected:
    bool ComputeMember(double x, double* result) const override { return Compute(m_eFunction, x, result); }
};

} // namespace kelmo
