// The handler base: argument counts, the error pre-scan, the four argument
// evaluation strategies, copies, and the shared maths routines.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace kelmo::sheettest {
namespace {

// A handler with a chosen strategy and nothing of its own.
class StrategyHandler final : public FunctionHandler {
public:
    // The limits passed here rule out both no arguments and three, which the argument count test
    // relies on.
    explicit StrategyHandler(int32_t strategy) : FunctionHandler(0, 90100, KSTR("STRATEGY"), 2, 0, 1, 2, nullptr)
    {
        // Both members belong to the base class, so they are set in the body and not in the
        // initializer list. Strategies other than 4 leave error arguments disallowed.
        m_eArgumentEvluationStrategyType = strategy;
        m_AllowErrorArgs = strategy == 4;
    }
    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        // A copy must carry the strategy over, or it would evaluate its arguments differently from
        // its source.
        return adoptRef(new StrategyHandler(m_eArgumentEvluationStrategyType));
    }
};

// Builds an area node directly, without parsing a formula. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value.
Ref<CellRange> Range(Worksheet* sheet, const char16_t* text)
{
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    Ref<String> place = S(text);
    EXPECT_TRUE(SpreadsheetBaseHelper::GetRangeIndexes(place.get(), &c1, &r1, &c2, &r2));
    return adoptRef(
        new CellRange(nullptr, sheet, false, CellRange::kArea, c1, r1, c2, r2, false, false, false, false, false));
}

class FunctionHandlerBase : public ::testing::Test {
protected:
    // Cells not listed stay empty, among them all of rows 2 and 4; the B2:B2 case below needs
    // that.
    void SetUp() override
    {
        // Each cell holds its own name, so a value tells where it came from.
        for (const char16_t* name : { u"A1", u"B1", u"C1", u"D1", u"A3", u"B3", u"C3", u"D3", u"A5", u"D5" })
            sheet.Set(name, std::u16string(u"'") + name);
    }
    // Evaluates the range as argument 0 of a formula standing at the given place. The place
    // reaches the handler only through the context, and strategies 3 and 4 choose their cell by
    // it.
    std::string Evaluated(int32_t strategy, const char16_t* range, const char16_t* at)
    {
        int32_t col = 0, row = 0;
        Ref<String> place = S(at);
        EXPECT_TRUE(SpreadsheetBaseHelper::GetColRowIndexes(place.get(), &col, &row));
        Ref<CellContext> context = CellContext::Create(sheet.GetSheet(), col, row);
        StrategyHandler handler(strategy);
        Ref<CellRange> node = Range(sheet.GetSheet(), range);
        CellStack stack;
        RefPtr<CellContentBase> value = handler.EvaluateArgument(context.get(), node.get(), 0, &stack);
        return ShowValue(value.get());
    }
    // Members are built in this order and destroyed in reverse, so the locale scope is there
    // before the sheet and outlasts it.
    LocaleScope locale;
    FunctionSheet sheet;
};

TEST_F(FunctionHandlerBase, StrategiesTurnRangesIntoValues)
{
    struct Case {
        int32_t strategy;
        const char16_t* range;
        const char16_t* at;
        const char* expected;
    };
    // Strategy 1 takes a single cell only. Strategy 3 tries the formula's column first: C3 lies
    // within columns A to D, so A1:D5 gives C1 from the top row. Column C is outside A1:B5 but row
    // 3 is inside, so the first column gives A3. E7 misses A1:B4 both ways and is an error.
    // Strategy 4 picks in the same manner but wants one row or one column, so A1:D5 fails while
    // A1:D1 gives C1 and A1:A5 gives A3.
    const Case cases[] = {
        { 1, u"A1:B2", u"C3", "#VALUE!" },
        { 1, u"B1:B1", u"C3", "\"B1\"" },
        { 1, u"B2:B2", u"C3", "" },
        { 3, u"A1:D5", u"C3", "\"C1\"" },
        { 3, u"A1:B5", u"C3", "\"A3\"" },
        { 3, u"A1:B4", u"E7", "#VALUE!" },
        { 4, u"A1:D5", u"C3", "#VALUE!" },
        { 4, u"A1:D1", u"C3", "\"C1\"" },
        { 4, u"A1:A5", u"C3", "\"A3\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strategy) + " " + U8(S(c.range).get()) + " at " + U8(S(c.at).get()));
        EXPECT_EQ(Evaluated(c.strategy, c.range, c.at), c.expected);
    }
    // Strategy 2 keeps the node.
    StrategyHandler keep(2);
    Ref<CellRange> node = Range(sheet.GetSheet(), u"A1:D5");
    // Comparing pointers shows that the very same node comes back, not an equal copy. The null
    // context and stack show that this strategy needs neither.
    EXPECT_EQ(keep.EvaluateArgument(nullptr, node.get(), 0, nullptr).get(), node.get());
}

TEST_F(FunctionHandlerBase, ArgumentCountsOutsideTheLimitsGiveArg)
{
    StrategyHandler handler(1);
    FunctionArguments none;
    FunctionArguments three { adoptRef(new CellNumberContent(nullptr, 1, false)),
        adoptRef(new CellNumberContent(nullptr, 2, false)), adoptRef(new CellNumberContent(nullptr, 3, false)) };
    for (const FunctionArguments* arguments : { &none, &three }) {
        // Both rounds expect the same error, so a value left in the cache by the first would hide
        // a failure in the second.
        handler.ClearCache();
        CellContentBase* cached = handler.GetCachedValue(nullptr, *arguments, nullptr);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->GetErrorValue(nullptr, nullptr), 101);
        EXPECT_EQ(handler.GetType_(nullptr, *arguments, nullptr, nullptr), 7);
    }
}

TEST_F(FunctionHandlerBase, PreScanFindsTheFirstErrorInRowOrder)
{
    // The two errors are placed so that the scan order shows: by rows C1 comes before A2, while by
    // columns A2 would be met first and #DIV/0! would win.
    sheet.Set(u"C1", u"#N/A");
    sheet.Set(u"A2", u"#DIV/0!");
    // Strategy 2 keeps the range whole, and the handler does not allow error arguments, so the
    // error must come from the scan itself.
    StrategyHandler handler(2);
    FunctionArguments arguments { Range(sheet.GetSheet(), u"A1:C3") };
    CellStack stack;
    CellContentBase* cached = handler.GetCachedValue(nullptr, arguments, &stack);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->GetErrorValue(nullptr, nullptr), 7);
    // The same range through a real function must name the same error, which also ties the number
    // 7 above to #N/A.
    EXPECT_EQ(sheet.Show(u"=SUM(A1:C3)"), "#N/A");
}

TEST_F(FunctionHandlerBase, CopyKeepsTheTargetsPoliciesAndCopiesTheFormat)
{
    RefPtr<FunctionHandler> prototype = FunctionHandler::FindFunctionHandler__(250);
    ASSERT_TRUE(prototype);
    RefPtr<FunctionHandler> copy = FunctionHandler::GetFunctionHandler(250);
    ASSERT_TRUE(copy);
    // A handler holds a cached value, so calls sharing one object would share that cache; the copy
    // has to be an object of its own.
    EXPECT_NE(copy.get(), prototype.get());
    EXPECT_EQ(copy->GetName(), prototype->GetName());
    EXPECT_EQ(copy->GetArgumentEvaluationStrategy(), 3);
    EXPECT_TRUE(copy->GetAllowErrorArgs());
    EXPECT_EQ(copy->GetMinArgs(), 2u);
    EXPECT_EQ(copy->GetMaxArgs(), 3u);
    // An unknown number gives null, so callers have to test the result.
    EXPECT_FALSE(FunctionHandler::GetFunctionHandler(9999));
}

TEST(FunctionMaths, SharedRoutines)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing and therefore convert to this plain function pointer; the
        // error sink is passed in by the loop.
        double (*run)(WorksheetError*);
        double value;
        // 0 means that no error was set. In the cases that do set one, the routine returns 0 as
        // its value.
        int32_t error;
    };
    // Ceiling and Floor round the quotient and multiply back: -2.5 by -1 is 2.5, so Ceiling gives
    // 3 * -1 = -3 and Floor 2 * -1 = -2. In doubles 0.3 / 0.1 falls just below 3, and a plain
    // floor would end at 0.2. A zero significance is 0 for Ceiling but an error for Floor.
    // Factorial stops before 171 because 170! is the last that fits a double.
    const Case cases[] = {
        { "BaseLog(8,2)", [](WorksheetError* e) { return WorkbookHelper::BaseLog(8, 2, e); }, 3, 0 },
        { "BaseLog(8,1)", [](WorksheetError* e) { return WorkbookHelper::BaseLog(8, 1, e); }, 0, 2 },
        { "BaseLog(8,0)", [](WorksheetError* e) { return WorkbookHelper::BaseLog(8, 0, e); }, 0, 6 },
        { "BaseLog(0,2)", [](WorksheetError* e) { return WorkbookHelper::BaseLog(0, 2, e); }, 0, 6 },
        { "Factorial(0)", [](WorksheetError* e) { return WorkbookHelper::Factorial(0, e); }, 1, 0 },
        { "Factorial(1)", [](WorksheetError* e) { return WorkbookHelper::Factorial(1, e); }, 1, 0 },
        { "Factorial(5)", [](WorksheetError* e) { return WorkbookHelper::Factorial(5, e); }, 120, 0 },
        { "Factorial(-1)", [](WorksheetError* e) { return WorkbookHelper::Factorial(-1, e); }, 0, 6 },
        { "Factorial(171)", [](WorksheetError* e) { return WorkbookHelper::Factorial(171, e); }, 0, 6 },
        { "Factorial(INT_MAX)", [](WorksheetError* e) { return WorkbookHelper::Factorial(INT_MAX, e); }, 0, 6 },
        { "ACosh(1)", [](WorksheetError* e) { return WorkbookHelper::ACosh(1, e); }, 0, 0 },
        { "ACosh(0.5)", [](WorksheetError* e) { return WorkbookHelper::ACosh(0.5, e); }, 0, 6 },
        { "ATanh(1)", [](WorksheetError* e) { return WorkbookHelper::ATanh(1, e); }, 0, 6 },
        { "ATanh(-1)", [](WorksheetError* e) { return WorkbookHelper::ATanh(-1, e); }, 0, 6 },
        { "NaturalLog(0)", [](WorksheetError* e) { return WorkbookHelper::NaturalLog(0, e); }, 0, 6 },
        { "Log10(100)", [](WorksheetError* e) { return WorkbookHelper::Log10(100, e); }, 2, 0 },
        { "Ceiling(-2.5,-1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(-2.5, -1, e); }, -3, 0 },
        { "Ceiling(-0.5,-1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(-0.5, -1, e); }, -1, 0 },
        { "Ceiling(1.5,1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(1.5, 1, e); }, 2, 0 },
        { "Ceiling(5,0)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(5, 0, e); }, 0, 0 },
        { "Ceiling(2,-1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(2, -1, e); }, 0, 6 },
        { "Ceiling(-2.5,1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(-2.5, 1, e); }, 0, 6 },
        { "Floor(-2.5,-1)", [](WorksheetError* e) { return WorkbookHelper::Floor(-2.5, -1, e); }, -2, 0 },
        { "Floor(-0.5,-1)", [](WorksheetError* e) { return WorkbookHelper::Floor(-0.5, -1, e); }, 0, 0 },
        { "Floor(2.5,1)", [](WorksheetError* e) { return WorkbookHelper::Floor(2.5, 1, e); }, 2, 0 },
        // A positive significance rounds toward minus infinity.
        { "Floor(-2.5,1)", [](WorksheetError* e) { return WorkbookHelper::Floor(-2.5, 1, e); }, -3, 0 },
        // Quotients beyond 32 bits stay exact, and one a hair off a whole
        // number is that number.
        { "Ceiling(1e10+0.5,1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(10000000000.5, 1, e); },
            10000000001, 0 },
        { "Floor(-1e10-0.5,1)", [](WorksheetError* e) { return WorkbookHelper::Floor(-10000000000.5, 1, e); },
            -10000000001, 0 },
        { "Floor(0.3,0.1)", [](WorksheetError* e) { return WorkbookHelper::Floor(0.3, 0.1, e); }, 0.3, 0 },
        { "Ceiling(0.7,0.1)", [](WorksheetError* e) { return WorkbookHelper::Ceiling(0.7, 0.1, e); }, 0.7, 0 },
        { "Floor(3,0)", [](WorksheetError* e) { return WorkbookHelper::Floor(3, 0, e); }, 0, 2 },
        { "Floor(3,-1)", [](WorksheetError* e) { return WorkbookHelper::Floor(3, -1, e); }, 0, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new sink, so an error set by one cannot show up in the next.
        Ref<WorksheetError> errors = WorksheetError::Create();
        EXPECT_DOUBLE_EQ(c.run(errors.get()), c.value);
        EXPECT_EQ(errors->GetErrorType(), c.error);
    }
    Ref<WorksheetError> errors = WorksheetError::Create();
    EXPECT_NEAR(WorkbookHelper::ATanh(0.5, errors.get()), 0.5493, 5e-5);
    EXPECT_FALSE(errors->HasError());
    // A routine given no sink still answers 0 for a domain error.
    EXPECT_EQ(WorkbookHelper::NaturalLog(-1, nullptr), 0);
}

TEST(FunctionMaths, SaturatingConversion)
{
    // The fraction is cut off toward zero, values beyond either end stop at that end, and NaN
    // gives 0. Both limits themselves are exact as doubles and must pass unchanged. A plain cast
    // of 3e9 or NaN to a 32-bit integer is undefined in C++.
    const std::pair<double, int32_t> cases[] = {
        { 0, 0 },
        { 2.9, 2 },
        { -2.9, -2 },
        { 2147483647.0, INT32_MAX },
        { 3e9, INT32_MAX },
        { -3e9, INT32_MIN },
        { 1e300, INT32_MAX },
        { -INFINITY, INT32_MIN },
        { INFINITY, INT32_MAX },
        { std::nan(""), 0 },
        { -2147483648.0, INT32_MIN },
    };
    for (auto [x, expected] : cases) {
        SCOPED_TRACE(ShowNumber(x));
        EXPECT_EQ(WorkbookHelper::SaturatingInt32(x), expected);
    }
}

} // namespace
} // namespace kelmo::sheettest
