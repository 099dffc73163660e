/*
 * Pins down the runtime helpers by their exact results: the wording of assertion reports, interval
 * and rectangle mapping in float arithmetic, type checks that only report, and allocation that
 * does not answer null. Tests that expect a report run the call inside PrintedBy, which returns
 * the printed text for comparison.
 */
#include "App/Classes/Animations/Jub/PropertyRegistry.h"
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "AppTestSupport.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace kelmo;
using kelmo::apptest::PrintedBy;
using kelmo::apptest::ReportedConditions;

TEST(AppRuntime, AssertionReportIsExactAndEndsWithoutALineBreak)
{
    int32_t answer = 0;
    std::string printed = PrintedBy([&] { answer = BasicAssertFailed("index >= 0", "/src/App/Foo", 12, "f"); });
    EXPECT_EQ(printed, "Assert failed in Foo:12, 'index >= 0', f, /src/App/Foo");
    // The answer is the number of characters printed, as with printf.
    EXPECT_EQ(answer, static_cast<int32_t>(printed.size()));
    // A path without a folder is its own last component.
    EXPECT_EQ(
        PrintedBy([] { BasicAssertFailed("0", "Bar.cpp", -1, "g"); }), "Assert failed in Bar.cpp:-1, '0', g, Bar.cpp");
}

TEST(AppRuntime, ValueAndRectMappingInSinglePrecision)
{
    struct Case {
        float value, fromStart, fromEnd, toStart, toEnd, expected;
    } cases[] = {
        { 5, 0, 10, 100, 200, 150 }, { 15, 0, 10, 100, 200, 250 }, // not clamped
        { -5, 0, 10, 100, 200, 50 }, { 1, 0, 2, 10, 0, 5 }, // a falling target interval
    };
    // The mapping is linear and runs on past both ends: 15 in 0 to 10 becomes 100 + 1.5 * 100 =
    // 250.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(MapValue(c.value, c.fromStart, c.fromEnd, c.toStart, c.toEnd), c.expected);
    }
    EXPECT_EQ(MapRect(CGRectMake(0, 0, 10, 10), CGRectMake(0, 0, 100, 100), CGRectMake(0, 0, 200, 50)),
        CGRectMake(0, 0, 20, 5));
    // The source starts halfway and is half as large, so x is 10 + 0.5 * 200 = 110, y is 20 + 0.5
    // * 50 = 45, and the size is 100 by 25.
    EXPECT_EQ(MapRect(CGRectMake(50, 50, 50, 50), CGRectMake(0, 0, 100, 100), CGRectMake(10, 20, 200, 50)),
        CGRectMake(110, 45, 100, 25));
    // Each edge goes through a float: 0.1 does not survive as a double.
    CGRect narrowed = MapRect(CGRectMake(0.1, 0, 1, 1), CGRectMake(0, 0, 1, 1), CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(narrowed.origin.x, static_cast<double>(0.1f));
    EXPECT_FLOAT_EQ(SquareRoot(2.0f), std::sqrt(2.0f));
}

TEST(AppRuntime, CheckTypeReportsAndStillReturnsTheValue)
{
    Ref<String> text = String::Create(u"x");
    Object* returned = nullptr;
    // A String checked as an Array is reported yet handed back unchanged, so callers cannot take
    // the result as proof of the type. Null passes without a report.
    std::string printed = PrintedBy([&] { returned = CheckType<Array>(text.get(), "Array"); });
    EXPECT_EQ(returned, text.get());
    ASSERT_EQ(ReportedConditions(printed).size(), 1u);
    EXPECT_NE(printed.find("Array"), std::string::npos);
    EXPECT_NE(printed.find(", CheckType, "), std::string::npos);
    EXPECT_EQ(PrintedBy([&] { CheckType<String>(text.get(), "String"); }), "");
    EXPECT_EQ(PrintedBy([&] { CheckType<Array>(nullptr, "Array"); }), "");
}

TEST(AppRuntime, MallocAnswersABlockEvenForZeroAndNeverNull)
{
    void* empty = Malloc(0);
    ASSERT_NE(empty, nullptr);
    std::free(empty);
    auto* block = static_cast<unsigned char*>(Malloc(64));
    ASSERT_NE(block, nullptr);
    block[63] = 1; // the whole size is there
    std::free(block);
    // A size that cannot be met ends the process, so callers never see null. The death test runs
    // the call in a child process.
    EXPECT_DEATH(Malloc64(~0ull), "");
}
