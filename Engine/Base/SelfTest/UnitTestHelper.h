#pragma once

// The interface of the engine's built-in self-test runner. This runner
// registers and runs nothing: every registration answers false, so the test
// bodies behind it are skipped. Its real work is the locale switch, which
// sets the engine's default date and time formats and default currency, and
// the date and time strings under those formats.

#include "Engine/Base/SelfTest/UnitTest.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class ObjectRef;

class UnitTestHelper : public Object {
public:
    // Locale types of SwitchLocale.
    enum : int32_t {
        kLocaleUK = 1, // day/month/year, pound currency (47)
        kLocaleUS = 2, // month/day/year, dollar currency (26)
    };

    static Ref<UnitTestHelper> Create() { return adoptRef(new UnitTestHelper()); }

    // Registration: nothing is registered, the outputs are left as they are,
    // and the answer false tells the caller to skip the group or test.
    bool RegisterGroup(String* name, uint32_t* groupNumber);
    bool RegisterTest(String* name, ObjectRef* result);
    bool RegisterFailTest(String* name, ObjectRef* result);
    bool RegisterSlowTest(String* name, ObjectRef* result);
    bool RegisterCrashTest(String* name, ObjectRef* result);
    bool RegisterTestEx(String* name, ObjectRef* result, uint32_t flags);

    // Bookkeeping of a runner that runs nothing: no effect.
    void GroupComplete(uint32_t groupNumber);
    void CurrentTestComplete();
    void TestComplete(ObjectRef* result);
    void TestComplete(ObjectRef* result, bool success);
    void SetCurrentTestError(String* text);
    void CleanupSystemObjects();
    void OutputTestResults();
    void Reset();
    // Leaves its five outputs untouched.
    void GetStats(uint32_t* groups, uint32_t* tests, uint32_t* passed, uint32_t* failed, uint32_t* crashed) const;
    bool AllTestsComplete() const { return true; }
    bool AnyTestsFailed() const { return false; }
    // The last registered test (borrowed): none, as nothing registers.
    UnitTest* GetCurrentTest() const;

    // Whole seconds since 1 January 1970 (UTC).
    static uint32_t GetTimeNow();

    // Returns the locale type in force before the call. A type other than
    // the current one is stored and sets the default date and time formats
    // and the default currency code: kLocaleUK and kLocaleUS their formats
    // and currency, any other type no formats and currency -1.
    int32_t SwitchLocale(int32_t localeType);

    // day/month/year at midnight, or hour:minute:second on 1 January 1900,
    // in the default short or long date or time format. The string is the
    // helper's (borrowed): it stays valid until the same operation is called
    // again or the helper goes. Null when the format is missing or the date
    // cannot be made.
    String* GetShortDateString(int32_t day, int32_t month, int32_t year);
    String* GetLongDateString(int32_t day, int32_t month, int32_t year);
    String* GetShortTimeString(int32_t hour, int32_t minute, int32_t second);
    String* GetLongTimeString(int32_t hour, int32_t minute, int32_t second);

    int32_t get_locale() const { return m_locale; }
    // The registered tests, borrowed (always empty).
    MutableArray* get_paTests() const { return m_paTests.get(); }

private:
    UnitTestHelper() = default;

    int32_t m_locale = 0;
    Ref<MutableArray> m_paTests = MutableArray::Create();
    // The last result of each date and time string operation, kept so the
    // borrowed answer outlives the call.
    RefPtr<String> m_psShortDate;
    RefPtr<String> m_psLongDate;
    RefPtr<String> m_psShortTime;
    RefPtr<String> m_psLongTime;
};

} // namespace kelmo
