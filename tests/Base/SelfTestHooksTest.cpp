#include "DateTestSupport.h"

#include "Engine/Base/SelfTest/DebugHelper.h"
#include "Engine/Base/SelfTest/QuvEngineTestHelper.h"
#include "Engine/Base/SelfTest/UnitTestHelper.h"

#include <chrono>
#include <climits>

using namespace kelmo;
using namespace kelmo::datetest;

namespace {

class SelfTestHooks : public RegionalSettingsTest { };

// Declared first: gtest runs a file's tests in order, and nothing else
// touches the debug state.
TEST(DebugHelperState, FreshProcess)
{
    EXPECT_TRUE(DebugHelper::get_bBreakMajor_());
    EXPECT_FALSE(DebugHelper::get_bBreakMinor_());
    EXPECT_FALSE(DebugHelper::get_bRegisterCoverage_());
    EXPECT_FALSE(DebugHelper::get_bRegisterAssertions_());
    EXPECT_EQ(DebugHelper::get_uiAssertions(), 0u);
    EXPECT_EQ(DebugHelper::get_uiUncodeds(), 0u);
    EXPECT_EQ(DebugHelper::get_uiUntesteds(), 0u);
    EXPECT_EQ(DebugHelper::get_uiUnreachables(), 0u);
    EXPECT_EQ(DebugHelper::get_pCurrentUnitTest(), nullptr);
    EXPECT_TRUE(DebugHelper::get_bDebug());
}

TEST_F(SelfTestHooks, SwitchLocale)
{
    Ref<UnitTestHelper> helper = UnitTestHelper::Create();
    EXPECT_EQ(helper->get_locale(), 0);

    // The type in force: nothing changes.
    EXPECT_EQ(helper->SwitchLocale(0), 0);
    EXPECT_EQ(MobileHelper::GetDefaultCurrencyCode(), 26);
    EXPECT_EQ(MobileHelper::GetDefaultShortDateFormat(), nullptr);

    const struct {
        int32_t type;
        int32_t previous;
        const char16_t* shortDate; // null: no formats
        const char16_t* longDate;
        int32_t currency;
        const char16_t* symbolOfCodeOne;
    } steps[] = {
        { 1, 0, u"{d}/{m}/{yyyy}", u"{dddd}, {dd} {mmmm}, {yyyy}", 47, u"£" },
        { 2, 1, u"{m}/{d}/{yyyy}", u"{dddd}, {mmmm} {dd}, {yyyy}", 26, u"$" },
        { 1, 2, u"{d}/{m}/{yyyy}", u"{dddd}, {dd} {mmmm}, {yyyy}", 47, u"£" },
        { 3, 1, nullptr, nullptr, -1, nullptr },
        { 0, 3, nullptr, nullptr, -1, nullptr },
        { 2, 0, u"{m}/{d}/{yyyy}", u"{dddd}, {mmmm} {dd}, {yyyy}", 26, u"$" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "to " << step.type);
        EXPECT_EQ(helper->SwitchLocale(step.type), step.previous);
        EXPECT_EQ(helper->get_locale(), step.type);
        EXPECT_EQ(MobileHelper::GetDefaultCurrencyCode(), step.currency);
        EXPECT_EQ(Text(MobileHelper::GetCurrencySymbol(1)), step.symbolOfCodeOne ? step.symbolOfCodeOne : u"<null>");
        if (!step.shortDate) {
            EXPECT_EQ(MobileHelper::GetDefaultShortDateFormat(), nullptr);
            EXPECT_EQ(MobileHelper::GetDefaultLongDateFormat(), nullptr);
            EXPECT_EQ(MobileHelper::GetDefaultShortTimeFormat(), nullptr);
            EXPECT_EQ(MobileHelper::GetDefaultLongTimeFormat(), nullptr);
            continue;
        }
        EXPECT_EQ(Text(MobileHelper::GetDefaultShortDateFormat()), step.shortDate);
        EXPECT_EQ(Text(MobileHelper::GetDefaultLongDateFormat()), step.longDate);
        EXPECT_EQ(Text(MobileHelper::GetDefaultShortTimeFormat()), u"{h}:{MM} {tt}");
        EXPECT_EQ(Text(MobileHelper::GetDefaultLongTimeFormat()), u"{h}:{MM}:{ss} {tt}");
    }

    // Switching to the type in force leaves settings made since alone.
    MobileHelper::SetDefaultCurrencyCode(68);
    MobileHelper::SetDefaultDateTimeFormats(KSTR("{yyyy}"), nullptr, nullptr, nullptr);
    EXPECT_EQ(helper->SwitchLocale(2), 2);
    EXPECT_EQ(MobileHelper::GetDefaultCurrencyCode(), 68);
    EXPECT_EQ(Text(MobileHelper::GetDefaultShortDateFormat()), u"{yyyy}");

    // Each helper keeps its own type.
    Ref<UnitTestHelper> other = UnitTestHelper::Create();
    EXPECT_EQ(other->SwitchLocale(2), 0);
    EXPECT_EQ(Text(MobileHelper::GetDefaultShortDateFormat()), u"{m}/{d}/{yyyy}");
}

TEST_F(SelfTestHooks, DateAndTimeStrings)
{
    Ref<UnitTestHelper> helper = UnitTestHelper::Create();
    // No formats yet: none.
    EXPECT_EQ(helper->GetShortDateString(9, 3, 2014), nullptr);
    EXPECT_EQ(helper->GetLongTimeString(13, 5, 7), nullptr);

    const struct {
        int32_t type;
        const char16_t* shortDate;
        const char16_t* longDate;
    } cases[] = {
        { 1, u"9/3/2014", u"Sunday, 09 March, 2014" },
        { 2, u"3/9/2014", u"Sunday, March 09, 2014" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        helper->SwitchLocale(c.type);
        String* shortDate = helper->GetShortDateString(9, 3, 2014);
        String* longDate = helper->GetLongDateString(9, 3, 2014);
        String* shortTime = helper->GetShortTimeString(13, 5, 7);
        String* longTime = helper->GetLongTimeString(0, 0, 59);
        // Each answer stays valid while the others are made.
        EXPECT_EQ(Text(shortDate), c.shortDate);
        EXPECT_EQ(Text(longDate), c.longDate);
        EXPECT_EQ(Text(shortTime), u"1:05 PM");
        EXPECT_EQ(Text(longTime), u"12:00:59 AM");
    }

    // Fields out of range carry over as dates do: 31 April is 1 May (month
    // first, type 2 being in force).
    EXPECT_EQ(Text(helper->GetShortDateString(31, 4, 2014)), u"5/1/2014");
    EXPECT_EQ(Text(helper->GetShortTimeString(25, 0, 0)), u"1:00 AM");

    helper->SwitchLocale(5);
    EXPECT_EQ(helper->GetShortDateString(9, 3, 2014), nullptr);
    EXPECT_EQ(helper->GetShortTimeString(1, 2, 3), nullptr);
}

TEST_F(SelfTestHooks, RunnerRegistersAndRunsNothing)
{
    Ref<UnitTestHelper> helper = UnitTestHelper::Create();
    Ref<String> name = String::Create(u"Tests");
    uint32_t group = 12345;
    ObjectRef* result = nullptr; // the box is never filled
    EXPECT_FALSE(helper->RegisterGroup(name.get(), &group));
    EXPECT_FALSE(helper->RegisterTest(name.get(), result));
    EXPECT_FALSE(helper->RegisterFailTest(name.get(), result));
    EXPECT_FALSE(helper->RegisterSlowTest(name.get(), result));
    EXPECT_FALSE(helper->RegisterCrashTest(name.get(), result));
    EXPECT_FALSE(helper->RegisterTestEx(name.get(), result, 0xFFFFFFFFu));
    EXPECT_FALSE(helper->RegisterTest(nullptr, nullptr));
    EXPECT_EQ(group, 12345u);
    EXPECT_TRUE(helper->get_paTests()->IsEmpty());
    EXPECT_EQ(helper->GetCurrentTest(), nullptr);
    EXPECT_EQ(name->RefCount(), 1u);

    helper->GroupComplete(group);
    helper->CurrentTestComplete();
    helper->TestComplete(result);
    helper->TestComplete(result, true);
    helper->SetCurrentTestError(name.get());
    helper->CleanupSystemObjects();
    helper->OutputTestResults();
    helper->Reset();
    uint32_t stats[5] = { 1, 2, 3, 4, 5 };
    helper->GetStats(&stats[0], &stats[1], &stats[2], &stats[3], &stats[4]);
    EXPECT_EQ(stats[0] + stats[1] * 10 + stats[2] * 100 + stats[3] * 1000 + stats[4] * 10000, 54321u);
    EXPECT_TRUE(helper->AllTestsComplete());
    EXPECT_FALSE(helper->AnyTestsFailed());
    EXPECT_EQ(name->RefCount(), 1u);

    // The engine-wide entry points switch nothing.
    QuvEngineTestHelper::Test();
    QuvEngineTestHelper::SetTestLocale(1);
    EXPECT_EQ(MobileHelper::GetDefaultCurrencyCode(), 26);
    EXPECT_EQ(MobileHelper::GetDefaultShortDateFormat(), nullptr);
}

TEST(SelfTestHooksClock, GetTimeNow)
{
    // The system clock the helper reads: time() reads a coarser clock that
    // may still show the last second when the helper already shows the next.
    auto seconds = [] {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    const uint32_t before = seconds();
    const uint32_t now = UnitTestHelper::GetTimeNow();
    const uint32_t after = seconds();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_GT(now, 1'600'000'000u); // after September 2020
}

TEST(SelfTestHooksUnitTest, FieldsErrorAndAssertions)
{
    Ref<String> name = String::Create(u"Grammar");
    Ref<kelmo::UnitTest> test = kelmo::UnitTest::Create(name.get(), 42);
    EXPECT_EQ(test->get_psName(), name.get());
    EXPECT_EQ(test->get_uiID(), 42u);
    EXPECT_FALSE(test->get_bCrash() || test->get_bComplete() || test->get_bSuccess() || test->get_bLeaked());
    EXPECT_EQ(test->get_psError(), nullptr);
    EXPECT_FALSE(test->AnyAssertions());
    EXPECT_EQ(name->RefCount(), 2u);

    // The error is shared; the same text again changes nothing.
    Ref<String> error = String::Create(u"failed");
    test->SetError_(error.get());
    EXPECT_EQ(test->get_psError(), error.get());
    EXPECT_EQ(error->RefCount(), 2u);
    test->SetError_(error.get());
    EXPECT_EQ(error->RefCount(), 2u);
    Ref<String> second = String::Create(u"failed");
    test->SetError_(second.get());
    EXPECT_EQ(error->RefCount(), 1u);
    EXPECT_EQ(second->RefCount(), 2u);
    test->SetError_(nullptr);
    EXPECT_EQ(second->RefCount(), 1u);

    // Assertions: the list takes its own reference; a null item is kept as
    // the placeholder.
    Ref<String> item = String::Create(u"x == y");
    test->AddAssertion(item.get());
    test->AddAssertion(nullptr);
    EXPECT_TRUE(test->AnyAssertions());
    ASSERT_EQ(test->GetAssertions()->Count(), 2u);
    EXPECT_EQ(test->GetAssertions()->ObjectAt(0), item.get());
    EXPECT_TRUE(MobileHelper::IsNull(test->GetAssertions()->ObjectAt(1)));
    EXPECT_EQ(item->RefCount(), 2u);

    // init makes it fresh again and drops what it held.
    test->set_bComplete(true);
    test->SetError_(error.get());
    test->init(nullptr, 7);
    EXPECT_EQ(test->get_psName(), nullptr);
    EXPECT_EQ(test->get_uiID(), 7u);
    EXPECT_FALSE(test->get_bComplete());
    EXPECT_EQ(test->get_psError(), nullptr);
    EXPECT_FALSE(test->AnyAssertions());
    EXPECT_EQ(name->RefCount(), 1u);
    EXPECT_EQ(error->RefCount(), 1u);
    EXPECT_EQ(item->RefCount(), 1u);

    Ref<UnitTestWarning> warning = UnitTestWarning::Create(name.get());
    EXPECT_EQ(warning->get_psText(), name.get());
    EXPECT_EQ(name->RefCount(), 2u);
}

TEST(DebugHelperState, CountersAndSwitches)
{
    const uint32_t assertions = DebugHelper::get_uiAssertions();
    const uint32_t uncodeds = DebugHelper::get_uiUncodeds();
    const uint32_t untesteds = DebugHelper::get_uiUntesteds();
    const uint32_t unreachables = DebugHelper::get_uiUnreachables();

    DebugHelper::Uncoded("ReadChart", __LINE__);
    DebugHelper::UncodedFreq("ReadChart", __LINE__);
    DebugHelper::Untested("ReadChart", __LINE__);
    DebugHelper::UntestedFreq("ReadChart", __LINE__);
    DebugHelper::Untested(nullptr, 0);
    DebugHelper::Unreachable("ReadChart", __LINE__);
    DebugHelper::Tested("ReadChart", __LINE__);
    DebugHelper::PartiallyUntested("ReadChart", __LINE__);
    Ref<String> object = String::Create();
    DebugHelper::AssertValid(object.get());
    DebugHelper::AssertValid(nullptr);
    DebugHelper::AssertValid(Null::Get()); // a placeholder is an object
    DebugHelper::AssertFalse("never", __LINE__);
    EXPECT_TRUE(DebugHelper::Assert(true));
    EXPECT_FALSE(DebugHelper::Assert(false));

    EXPECT_EQ(DebugHelper::get_uiUncodeds(), uncodeds + 2);
    EXPECT_EQ(DebugHelper::get_uiUntesteds(), untesteds + 3);
    EXPECT_EQ(DebugHelper::get_uiUnreachables(), unreachables + 1);
    EXPECT_EQ(DebugHelper::get_uiAssertions(), assertions + 2);

    // Counters wrap as unsigned 32-bit values.
    DebugHelper::set_uiUnreachables(UINT32_MAX);
    DebugHelper::Unreachable("x", 1);
    EXPECT_EQ(DebugHelper::get_uiUnreachables(), 0u);
    DebugHelper::set_uiUnreachables(unreachables);

    DebugHelper::set_bBreakMajor_(false);
    DebugHelper::set_bRegisterCoverage_(true);
    EXPECT_FALSE(DebugHelper::get_bBreakMajor_());
    EXPECT_TRUE(DebugHelper::get_bRegisterCoverage_());
    DebugHelper::set_bBreakMajor_(true);
    DebugHelper::set_bRegisterCoverage_(false);

    // The current test is held, not borrowed.
    {
        Ref<kelmo::UnitTest> test = kelmo::UnitTest::Create(KSTR("Tests"), 1);
        DebugHelper::set_pCurrentUnitTest(test.get());
    }
    ASSERT_NE(DebugHelper::get_pCurrentUnitTest(), nullptr);
    EXPECT_EQ(DebugHelper::get_pCurrentUnitTest()->get_uiID(), 1u);
    EXPECT_EQ(DebugHelper::get_pCurrentUnitTest()->RefCount(), 1u);
    DebugHelper::set_pCurrentUnitTest(nullptr);
    EXPECT_EQ(DebugHelper::get_pCurrentUnitTest(), nullptr);
}

} // namespace
