// The financial functions beyond the fixture's single values: the
// day-count bases on their own, the root search fed flows no cell can
// hold, lists of 100,000 flows, whole-column ranges, coupon schedules that
// span the calendar, and the scalar path of a call inside an operator.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Functions/Financial/CouponFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"
#include "Engine/Spreadsheet/Functions/Financial/IRRFunctionHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Widens each byte to one UTF-16 unit, so it suits the plain ASCII formulas used here; a
// multi-byte UTF-8 character would come out as several wrong units.
std::u16string FinanceText(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// 1900-system serials.
constexpr double k1Jan2019 = 43466, k28Feb2019 = 43524, k31Mar2019 = 43555, k1Jan2020 = 43831, k29Feb2020 = 43890,
                 k1Jul2020 = 44013, k2Jul2020 = 44014, k1Jul2019 = 43647, k28Feb2021 = 44255;

// Bases 0 and 4 count months of 30 days and differ in how they treat month ends. From 28 February
// to 31 March 2019, basis 0 moves the start to day 30 and leaves the end at 31, giving 30 + 1 =
// 31; basis 4 leaves the 28th and cuts the end to 30, giving 30 + 2 = 32. Basis 1 divides by a
// year length taken from the dates: one day past a full year, the lengths of both calendar years
// are averaged, (365 + 366) / 2 = 365.5.
TEST(FinancialFunctions, DayCountBases)
{
    struct Case {
        const char* what;
        double start, end;
        int32_t basis;
        bool days;
        double want;
    } const cases[] = {
        { "US from the last of February keeps the end's 31st", k28Feb2019, k31Mar2019, 0, true, 31 },
        { "European cuts both 31sts", k28Feb2019, k31Mar2019, 4, true, 32 },
        { "US with both ends the last of February", k29Feb2020, k28Feb2021, 0, true, 360 },
        { "US counts down when the end comes first", k31Mar2019, k28Feb2019, 0, true, -32 },
        { "actual days are signed", k1Jul2020, k1Jan2020, 1, true, -182 },
        { "actual/actual inside a leap year", k1Jan2020, k1Jul2020, 1, false, 182.0 / 366 },
        { "actual/actual to a leap year's July", k1Jul2019, k1Jul2020, 1, false, 1 },
        { "actual/actual over two years averages them", k1Jul2019, k2Jul2020, 1, false, 367 / 365.5 },
        { "actual/actual ignores the order", k2Jul2020, k1Jul2019, 1, false, 367 / 365.5 },
        { "actual/actual of the later year first, a year apart", k1Jan2020, k1Jan2019, 1, false, 365.0 / 365 },
        { "actual/360", k1Jan2020, k1Jul2020, 2, false, 182.0 / 360 },
        { "actual/365", k1Jan2020, k1Jul2020, 3, false, 182.0 / 365 },
        { "an unknown basis counts nothing", k1Jan2020, k1Jul2020, 5, false, 0 },
        { "a basis of 2^31 - 1 counts nothing", k1Jan2020, k1Jul2020, 2147483647, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The days flag picks the result: true asks for a signed day count, false for a fraction
        // of a year. The last argument says whether the serials belong to the 1904 system.
        EXPECT_NEAR(WorkbookHelper::Basis(c.start, c.end, c.basis, c.days, false), c.want, 1e-12);
    }
    // The same dates as serials of the 1904 system count the same.
    EXPECT_EQ(WorkbookHelper::Basis(k28Feb2019 - 1462, k31Mar2019 - 1462, 0, true, true), 31);
    // The two systems lie 1,462 days apart: 1 January 2020 is serial 43831 in one and 42369 in the
    // other. The flag has to travel with the serial, because 42369 read in the 1900 system is 31
    // December 2015.
    EXPECT_NEAR(WorkbookHelper::Basis1(k1Jan2020 - 1462, k1Jul2020 - 1462, true), 182.0 / 366, 1e-12);
}

// An empty date list means flows one period apart; with dates, the distance from the first date
// sets the discounting. A guess of exactly -1 has its own code, 3, since 1 + rate is then zero;
// the other refusals give 6. The two flows dated on one day sum to 10 at every rate, so no rate
// can bring them to zero.
TEST(FinancialFunctions, RootSearchRefusesFlowsWithoutAnAnswer)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> values, dates;
        double guess;
        int32_t error;
    } const cases[] = {
        { "no negative flow", { 100, 200 }, {}, 0.1, 6 },
        { "no flow at all", {}, {}, 0.1, 6 },
        { "a guess of -1", { -100, 110 }, {}, -1, 3 },
        { "a guess that is not a number", { -100, 110 }, {}, nan, 6 },
        { "an infinite guess", { -100, 110 }, {}, inf, 6 },
        { "a guess of 1e300", { -100, 110 }, {}, 1e300, 6 },
        { "a guess below -1 that Newton cannot bring back", { -100, 110 }, {}, -3, 6 },
        { "flows of 1e300 overflow every sum", { -1e300, 1e300, 1e300 }, {}, 0.1, 6 },
        { "an infinite flow", { -100, inf }, {}, 0.1, 6 },
        { "a flow that is not a number", { -100, nan, 110 }, {}, 0.1, 6 },
        { "a root far beyond 20 rounds", { -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e30 }, {}, 0.1, 6 },
        { "a dated flow before the first", { -100, 110 }, { 43831, 43830 }, 0.1, 6 },
        { "dated flows on one day have no rate", { -100, 110 }, { 43831, 43831 }, 0.1, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 0 for each case, so a refusal that reports nothing fails here instead of
        // passing on the code left by the case before.
        int32_t error = 0;
        IRRFunctionHandler::CalculateIRR(c.values, c.dates, c.guess, &error);
        EXPECT_EQ(error, c.error);
    }
    // Huge flows that have a root still find it, from a guess on either
    // side.
    struct Found {
        const char* what;
        std::vector<double> values, dates;
        double guess, want;
    } const found[] = {
        { "dated flows of 1e300", { -1e300, 1e300 }, { 43831, 44196 }, 0.1, 0 },
        { "a guess above the root", { -100, 110 }, {}, 0.5, 0.1 },
    };
    // In the dated case 44196 - 43831 is 365 days, exactly one year, and equal flows a year apart
    // balance at rate 0. In the other, -100 + 110 / 1.1 = 0, so the root is 0.1 although the
    // search starts at 0.5.
    for (const Found& f : found) {
        SCOPED_TRACE(f.what);
        int32_t error = 0;
        const double rate = IRRFunctionHandler::CalculateIRR(f.values, f.dates, f.guess, &error);
        EXPECT_EQ(error, 0);
        EXPECT_NEAR(rate, f.want, 1e-9);
    }
}

TEST(FinancialFunctions, HundredThousandDatedFlows)
{
    // One outlay, then a return a day for 99,999 days: XIRR's root must
    // zero XNPV, and XNPV must agree with a sum made here.
    FunctionSheet sheet;
    constexpr int kFlows = 100000;
    // Plain copies of what columns A and B hold, so the formulas' results can be checked without
    // reading the sheet back.
    std::vector<double> values, dates;
    // Cells made with their number contents: parsing 200,000 texts would
    // cost more than the functions under test.
    auto place = [&](int32_t col, int32_t row, double number) {
        Ref<Cell> cell = Cell::Create(sheet.GetSheet());
        cell->SetContent(adoptRef(new CellNumberContent(nullptr, number, false)).get(), false);
        sheet.GetSheet()->AddOrReplaceCell(col, row, cell.get());
    };
    for (int i = 0; i < kFlows; ++i) {
        // The returns cycle through 1 to 7 and average about 4, so together they come to roughly
        // 400,000 against an outlay of 100,000, which puts the root above zero.
        const double value = i == 0 ? -1e5 : 1 + (i % 7);
        const double date = 100 + i;
        values.push_back(value);
        dates.push_back(date);
        // Columns and rows count from 0 here, so flow 0 lands in A1 and its date in B1.
        place(0, i, value);
        place(1, i, date);
    }
    // The clock starts once the cells are in place, so the time limit below covers the evaluations
    // and the checks, not the filling.
    const auto begin = std::chrono::steady_clock::now();
    CellContentBase* found = sheet.Eval(u"=XIRR(A1:A100000,B1:B100000)", u"D1");
    // Type 2 is a number. The assertion ends the test on any other result, so the rate read next
    // is never taken from an error value.
    ASSERT_EQ(WorkbookHelper::GetCellContentType(found, nullptr, nullptr), 2) << ShowValue(found);
    const double rate = found->GetNumberValue(nullptr, nullptr, nullptr);
    const double left = IRRFunctionHandler::CalculateNPV(values, dates, rate);
    // The remainder is measured against an outlay of 100,000, so 1e-3 allows one part in 10^8.
    EXPECT_LT(std::fabs(left), 1e-3) << rate;
    CellContentBase* xnpv = sheet.Eval(u"=XNPV(0.01,A1:A100000,B1:B100000)", u"D2");
    ASSERT_EQ(WorkbookHelper::GetCellContentType(xnpv, nullptr, nullptr), 2) << ShowValue(xnpv);
    double sum = 0;
    for (int i = 0; i < kFlows; ++i)
        sum += values[i] / std::pow(1.01, (dates[i] - dates[0]) / 365);
    // The allowance grows with the sum, because adding 100,000 rounded terms in another order may
    // change the last digits; the fixed 1e-6 covers a sum near zero.
    EXPECT_NEAR(xnpv->GetNumberValue(nullptr, nullptr, nullptr), sum, 1e-9 * std::fabs(sum) + 1e-6);
    // Bounded work: a capped search over the rows, not a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));

    // A null want marks a formula that must give a number, which is then checked by putting it
    // back into the net present value.
    struct Case {
        const char* formula;
        const char* want;
    } const cases[] = {
        { "=XIRR(A1:A100000,B1:B99999)", "#NUM!" },
        { "=XNPV(0.1,A1:A100000,B1:B99999)", "#NUM!" },
        // Unsorted after the first, and a date repeated: both are flows.
        { "=XIRR(A1:A3,C1:C3)", nullptr },
    };
    // With A1:A3 holding -100000, 2 and 3, these dates place the later return in the middle. So
    // little comes back that the rate lies just above -1.
    ASSERT_TRUE(sheet.Set(u"C1", u"100"));
    ASSERT_TRUE(sheet.Set(u"C2", u"500"));
    ASSERT_TRUE(sheet.Set(u"C3", u"300"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CellContentBase* value = sheet.Eval(FinanceText(c.formula), u"E1");
        if (c.want) {
            EXPECT_EQ(ShowValue(value), c.want);
            continue;
        }
        ASSERT_EQ(WorkbookHelper::GetCellContentType(value, nullptr, nullptr), 2) << ShowValue(value);
        EXPECT_NEAR(IRRFunctionHandler::CalculateNPV({ values[0], values[1], values[2] }, { 100, 500, 300 },
                        value->GetNumberValue(nullptr, nullptr, nullptr)),
            0, 1e-3);
    }
}

// The empty cells below row 3 must add no flows and cause no error. NPV discounts even the first
// flow by one period, hence -100 / 1.1, while XNPV at rate 0 is the plain sum, -100 + 50 + 60 =
// 10.
TEST(FinancialFunctions, WholeColumnsReadOnlyTheirUsedRows)
{
    FunctionSheet sheet;
    ASSERT_TRUE(sheet.Set(u"A1", u"-100"));
    ASSERT_TRUE(sheet.Set(u"A2", u"50"));
    ASSERT_TRUE(sheet.Set(u"A3", u"60"));
    ASSERT_TRUE(sheet.Set(u"B1", u"43831"));
    ASSERT_TRUE(sheet.Set(u"B2", u"44197"));
    ASSERT_TRUE(sheet.Set(u"B3", u"44562"));
    struct Case {
        const char* formula;
        double want;
    } const cases[] = {
        { "=IRR(A:A)", 0.06394102980498531 },
        { "=NPV(0.1,A:A)", -100 / 1.1 + 50 / 1.21 + 60 / 1.331 },
        { "=XNPV(0,A:A,B:B)", 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CellContentBase* value = sheet.Eval(FinanceText(c.formula), u"D1");
        ASSERT_EQ(WorkbookHelper::GetCellContentType(value, nullptr, nullptr), 2) << ShowValue(value);
        EXPECT_NEAR(value->GetNumberValue(nullptr, nullptr, nullptr), c.want, 1e-9);
    }
}

// Coupon dates are counted back from maturity in steps of 12 / frequency months. Serial 183 is 1
// July 1900, and six months earlier is serial 1, which is still usable; from serial 184 the step
// before settlement falls in July 1899 and the schedule is refused. Serial 0 is accepted as a
// previous coupon.
TEST(FinancialFunctions, CouponSchedulesAcrossTheCalendar)
{
    struct Case {
        const char* what;
        double settlement, maturity;
        int32_t frequency;
        bool ok;
        double previous, next, count;
    } const cases[] = {
        // Counted, not walked: 8,100 and 32,400 periods in one step.
        { "yearly from 1 January 1900 to 31 December 9999", 1, 2958465, 1, true, 0, 366, 8100 },
        { "quarterly over the whole calendar", 1, 2958465, 4, true, 0, 91, 32400 },
        { "a coupon on serial 1", 1, 183, 2, true, 1, 183, 1 },
        { "a schedule reaching before 1900", 1, 184, 2, false, 0, 0, 0 },
        { "the day before maturity", 44391, 44392, 2, true, 44211, 44392, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CouponFunctionHandler::Schedule schedule;
        ASSERT_EQ(CouponFunctionHandler::GetSchedule(c.settlement, c.maturity, c.frequency, false, &schedule), c.ok);
        // A refused schedule has no fields worth comparing; the return value was the whole check.
        if (!c.ok)
            continue;
        EXPECT_EQ(schedule.previous, c.previous);
        EXPECT_EQ(schedule.next, c.next);
        EXPECT_EQ(schedule.count, c.count);
    }
}

// Each call sits inside an operator or another function, so its result is used as an operand. In
// the NPER case the payment of 100 only covers the interest, 0.1 * 1000, so the debt never shrinks
// and the error must pass through the addition. COUPNUM counts July 2020, January 2021 and July
// 2021 but not the coupon on the settlement day itself, giving 3.
TEST(FinancialFunctions, ScalarPathAndRegistry)
{
    FunctionSheet sheet;
    struct Case {
        const char* formula;
        const char* want;
    } const cases[] = {
        { "=PMT(0,10,1000)*2", "-200" },
        { "=NPER(0.1,-100,1000)+1", "#DIV/0!" },
        { "=RATE(10,100,800)+1", "#NUM!" },
        { "=IF(COUPNUM(43845,44392,2)=3,\"three\",\"other\")", "\"three\"" },
        { "=-DAYS360(43891,43861)", "30" },
        { "=ACCRINTM(43831,44013,0.1,1000)&\"\"", "\"50\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(sheet.Show(FinanceText(c.formula)), c.want);
    }
    // Asks only that a handler is registered under each number; the trace names the one that is
    // absent.
    for (int32_t function :
        { 500, 501, 502, 503, 504, 505, 506, 554, 1074, 1075, 1076, 1086, 1103, 1104, 1105, 1106, 1107, 1108 }) {
        SCOPED_TRACE(function);
        EXPECT_TRUE(FunctionRegistry::HasHandler(function));
    }
}

} // namespace
} // namespace kelmo::sheettest
