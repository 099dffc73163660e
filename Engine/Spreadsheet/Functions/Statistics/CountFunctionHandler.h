#pragma once

// COUNT (50), COUNTA (77) and COUNTBLANK (703). Error values among the
// arguments are counted like other values, never the answer. COUNT counts
// what reads as a number (numbers, logicals, empty and numeric text); COUNTA
// every value that is not empty; COUNTBLANK the empty places of one range (an
// empty text is empty to COUNT and COUNTBLANK),
// worked out from the cells that exist, so A:XFD costs the used part only.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class CountFunctionHandler final : public FunctionHandler {
public:
    explicit CountFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new CountFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

private:
    // Whether one value counts; inside: read from a range, an array or a
    // reference rather than typed as an argument.
    bool Counts(CellContentBase* value, CellContext* context, CellStack* stack, bool inside) const;
    double CountBlank(CellContentBase* argument, CellContext* context, CellStack* stack);
    static bool IsBlank(CellContentBase* value, CellContext* context, CellStack* stack);
};

} // namespace kelmo
