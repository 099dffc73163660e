#pragma once

// The functions that inspect a value rather than compute with it, one
// handler per function number: ISBLANK (600), ISERR (601), ISERROR (602),
// ISLOGICAL (603), ISNA (604), ISNONTEXT (605), ISNUMBER (606), ISREF
// (607), ISTEXT (608), N (53), TYPE (61), ERROR.TYPE (59) and NA (60).
// ISERR, ISERROR and ISNA also take a #CIRC! argument as an error to test;
// the other IS functions give #CIRC! itself. ISERROR tests the evaluated
// type, as ISERR and ISNA do, so a reference to a cell whose formula gives
// an error is TRUE.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class InformationFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit InformationFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new InformationFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

private:
    bool IsBlank(CellContentBase* argument, CellContext* context, CellStack* stack) const;
};

} // namespace kelmo
