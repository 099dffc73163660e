#pragma once

// YEARFRAC (1076) and DAYS360 (1086): the day-count bases of
// WorkbookHelper::Basis over two dates, counted in whole days in the
// worksheet's date system. YEARFRAC is a magnitude, whichever date comes
// first; DAYS360 counts down when the end is before the start. Ranges are
// #VALUE! (even of one cell), text dates #VALUE!, negative or
// out-of-calendar serials #NUM!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class YearFracFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit YearFracFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new YearFracFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo
