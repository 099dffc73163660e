#pragma once

// The functions that build date and time serials from their parts, read
// them from text, give the current date and time, and take a serial apart,
// one handler per function number: DATE (200), TIME (201), NOW (202),
// TODAY (203), YEAR (204), MONTH (205), DAY (206), HOUR (207), MINUTE
// (208), SECOND (209), DATEVALUE (224) and TIMEVALUE (225). Every one
// counts serials in the date system of the formula's worksheet, splits them
// by civil-date arithmetic (MobileHelper::SplitSerial; serial 60 of the
// 1900 system is 29 February 1900), and gives #NUM! for a serial that is
// negative, not a number, or beyond the calendar. NOW and TODAY read the
// device's local wall clock.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class DateTimeFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit DateTimeFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new DateTimeFunctionHandler(m_eFunction));
    }
    // TIME prefers "h:mm AM/PM", a new format per call.
    RefPtr<CellNumberFormat> GetPreferredNumberFormat(
        const FunctionArguments& arguments, CellContext* context) const override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // DATE's serial for the truncated parts (years below 1900 add 1900;
    // months and days outside their ranges carry); false for a date before
    // the system's serial 0 or beyond the calendar.
    static bool NormalisedDateValue(int32_t year, int32_t month, int32_t day, bool is1904, double* serial);
    // TIME's fraction of a day for the truncated parts, -1 when the time
    // stays negative after borrowing (hours are reduced modulo 24 first, so
    // TIME(2,-60,0) is 01:00 while TIME(1,-60,0) is -1).
    static double NormalisedTimeValue(int32_t hour, int32_t minute, int32_t second);

private:
    void SetupDate(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupTime(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupNow(CellContext* context);
    void SetupParse(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupPart(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
};

} // namespace kelmo
