#pragma once

// The coupon schedule functions, one handler per function number:
// COUPDAYBS (1103), COUPDAYS (1104), COUPDAYSNC (1105), COUPNCD (1106),
// COUPNUM (1107) and COUPPCD (1108), over settlement, maturity, frequency
// (1, 2 or 4 after truncation) and basis (0 to 4). Coupon dates fall back
// from maturity a period at a time on the maturity's day (cut to the
// month's last day where the month is shorter), with the maturity's time of
// day; the schedule is placed by counting months, not by walking it.
// Day counts use whole days; COUPNCD and COUPPCD give serials of the
// worksheet's date system.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class CouponFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit CouponFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new CouponFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // The coupon dates around a settlement before maturity: the last on or
    // before the settlement's day, the first after it, and how many fall
    // after the settlement up to and including maturity. False when a date
    // leaves the calendar.
    struct Schedule {
        double previous = 0;
        double next = 0;
        double count = 0;
    };
    static bool GetSchedule(double settlement, double maturity, int32_t frequency, bool is1904, Schedule* schedule);
};

} // namespace kelmo
