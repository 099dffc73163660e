/*
 * Answers the test registration and reporting calls without recording anything, and does real work
 * for the clock, the locale and the date texts. SwitchLocale sets the default formats and currency
 * through MobileHelper, and the four string methods read those formats at each call, so the locale
 * must be switched before a text is asked for. Each string method keeps its latest result in a
 * slot of its own.
 */
#include "Engine/Base/SelfTest/UnitTestHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <chrono>

namespace kelmo {

namespace {

// Formats a date made from fields in UTC with format (borrowed, may be null)
// into slot; answers the slot's string.
String* FormatInto(RefPtr<String>& slot, const String* format, int32_t year, int32_t month, int32_t day, int32_t hour,
    int32_t minute, int32_t second)
{
    RefPtr<Date> date = MobileHelper::CreateDate(year, month, day, hour, minute, second);
    // The slot owns the string and the caller only borrows it: the next call for the same slot
    // drops this one, so keep a reference to hold it longer.
    slot = RefPtr<String>(MobileHelper::GetDateTimeString(date.get(), format, true, false));
    return slot.get();
}

} // namespace

bool UnitTestHelper::RegisterGroup(String*, uint32_t*)
{
    // The output is left unwritten, as in the other register methods, so callers must not read it
    // after false.
    return false;
}

bool UnitTestHelper::RegisterTest(String*, ObjectRef*)
{
    return false;
}

bool UnitTestHelper::RegisterFailTest(String*, ObjectRef*)
{
    return false;
}

bool UnitTestHelper::RegisterSlowTest(String*, ObjectRef*)
{
    return false;
}

bool UnitTestHelper::RegisterCrashTest(String*, ObjectRef*)
{
    return false;
}

bool UnitTestHelper::RegisterTestEx(String*, ObjectRef*, uint32_t)
{
    return false;
}

void UnitTestHelper::GroupComplete(uint32_t) { }

void UnitTestHelper::CurrentTestComplete() { }

void UnitTestHelper::TestComplete(ObjectRef*) { }

void UnitTestHelper::TestComplete(ObjectRef*, bool) { }

void UnitTestHelper::SetCurrentTestError(String*) { }

void UnitTestHelper::CleanupSystemObjects() { }

void UnitTestHelper::OutputTestResults() { }

void UnitTestHelper::Reset() { }

// Writes none of the five outputs, so callers must initialise them.
void UnitTestHelper::GetStats(uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*) const { }

UnitTest* UnitTestHelper::GetCurrentTest() const
{
    // The last test in the list counts as current; the empty check keeps Count() - 1 from
    // wrapping.
    return m_paTests->IsEmpty() ? nullptr : m_paTests->At<UnitTest>(m_paTests->Count() - 1);
}

uint32_t UnitTestHelper::GetTimeNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole seconds since 1970, which fit 32 unsigned bits until 2106. The system clock can be set
    // back, so a later call may give a smaller number.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

int32_t UnitTestHelper::SwitchLocale(int32_t localeType)
{
    const int32_t previous = m_locale;
    // Asking for the current type returns early, so formats changed elsewhere in the meantime are
    // not applied again.
    if (localeType == previous)
        return previous;
    m_locale = localeType;

    switch (localeType) {
    case kLocaleUK:
        // Day before month: 25 December starts 25/12 here and 12/25 under kLocaleUS.
        MobileHelper::SetDefaultDateTimeFormats(KSTR("{d}/{m}/{yyyy}"), KSTR("{dddd}, {dd} {mmmm}, {yyyy}"),
            KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
        MobileHelper::SetDefaultCurrencyCode(47);
        break;
    case kLocaleUS:
        MobileHelper::SetDefaultDateTimeFormats(KSTR("{m}/{d}/{yyyy}"), KSTR("{dddd}, {mmmm} {dd}, {yyyy}"),
            KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
        MobileHelper::SetDefaultCurrencyCode(26);
        break;
    // An unlisted type is not refused: it stays in m_locale and is what the next switch returns.
    default:
        MobileHelper::SetDefaultDateTimeFormats(nullptr, nullptr, nullptr, nullptr);
        MobileHelper::SetDefaultCurrencyCode(-1);
        break;
    }
    // Lets a caller restore the former locale by passing this value back.
    return previous;
}

String* UnitTestHelper::GetShortDateString(int32_t day, int32_t month, int32_t year)
{
    // The order changes from day, month, year to year, month, day; all are int32_t, so a mix-up
    // would still compile.
    return FormatInto(m_psShortDate, MobileHelper::GetDefaultShortDateFormat(), year, month, day, 0, 0, 0);
}

String* UnitTestHelper::GetLongDateString(int32_t day, int32_t month, int32_t year)
{
    return FormatInto(m_psLongDate, MobileHelper::GetDefaultLongDateFormat(), year, month, day, 0, 0, 0);
}

String* UnitTestHelper::GetShortTimeString(int32_t hour, int32_t minute, int32_t second)
{
    // The date 1 January 1900 only carries the time, and would show if the time format had date
    // fields.
    return FormatInto(m_psShortTime, MobileHelper::GetDefaultShortTimeFormat(), 1900, 1, 1, hour, minute, second);
}

String* UnitTestHelper::GetLongTimeString(int32_t hour, int32_t minute, int32_t second)
{
    return FormatInto(m_psLongTime, MobileHelper::GetDefaultLongTimeFormat(), 1900, 1, 1, hour, minute, second);
}

} // namespace kelmo
