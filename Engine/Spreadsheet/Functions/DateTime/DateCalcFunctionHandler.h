#pragma once

// Date arithmetic, one handler per function number: EDATE (1018), EOMONTH
// (1020), DATEDIF (226), WEEKDAY (211) and WEEKNUM (210). All count serials
// in the date system of the formula's worksheet and split them by
// civil-date arithmetic; a serial that is negative or beyond the calendar
// is #NUM!. WEEKNUM(d, 2) counts weeks from Monday. A text date given to
// WEEKDAY or WEEKNUM is #ARG!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class String;

class DateCalcFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit DateCalcFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new DateCalcFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // The serial months after (before, when negative) the serial, its day
    // clamped to the new month's last day; the time of day is kept unless
    // endOfMonth asks for the month's last day at midnight. False when the
    // result falls before serial 0 or beyond the calendar.
    static bool AddMonths(double serial, int64_t months, bool endOfMonth, bool is1904, double* result);
    // DATEDIF's count between two serials in the unit ("Y", "M", "D",
    // "MD", "YM", "YD", any letter case); 0 with #NUM! in *error for an
    // unknown unit or an end not after the start.
    static double GetDateDif(double start, double end, const String* unit, bool is1904, int32_t* error);
    // The week of the year of a return type WEEKNUM knows: weeks from
    // Sunday (1, 17), Monday (2, 11), Tuesday (12) ... Saturday (16), week 1
    // holding 1 January; or the ISO week (21), Monday to Sunday, week 1
    // holding the year's first Thursday. 0 before 1900; -1 for another type.
    static int32_t WeekNumber(double serial, int32_t type, bool is1904);
    // WEEKDAY's number of a weekday (1 Sunday ... 7 Saturday) in a return
    // type it knows (1 to 3, 11 to 17); -1 for another type.
    static int32_t WeekdayInType(int32_t weekday, int32_t type);

private:
    void SetupEDate(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupEOMonth(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupDateDif(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupWeek(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
};

} // namespace kelmo
