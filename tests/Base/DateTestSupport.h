#pragma once

// Shared helpers of the date and locale tests: a fixture that gives every
// test the process-wide regional settings of a fresh start, and readers of a
// date's fields.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <optional>
#include <string>

namespace kelmo::datetest {

struct DateFields {
    int32_t year, month, day, hour, minute, second;
    bool operator==(const DateFields&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DateFields& f)
{
    return out << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
}

inline DateFields FieldsOf(const Date* date, bool utc = true)
{
    DateFields f {};
    MobileHelper::GetDateTimeInfo(date, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, utc);
    return f;
}

inline std::u16string Text(const String* s)
{
    return s ? std::u16string(s->View()) : std::u16string(u"<null>");
}

// Restores the settings a fresh process starts with, before and after each
// test, so tests can change them freely.
class RegionalSettingsTest : public ::testing::Test {
protected:
    static void Reset()
    {
        MobileHelper::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        MobileHelper::SetDefaultCurrencyCode(26);
        MobileHelper::set_eDefaultDateOrderType(0);
        MobileHelper::CleanupDefaultDateTimeFormats();
        Locale::SetCurrentName("");
    }
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
};

// Sets the TZ variable for one scope (the calendar reads the device's zone
// through the C library).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

} // namespace kelmo::datetest
