#pragma once

// The text of a date in the short date style of the current locale (for
// example "10/10/04" or "10.10.04"), in UTC or in the device's time zone.
// Proleptic Gregorian throughout, like Calendar.

#include "Date.h"
#include "Object.h"
#include "String.h"

#include <string>

namespace kelmo {

enum class DateFormatterStyle { None, Short, Medium, Long, Full };

class DateFormatter final : public Object {
public:
    // The pattern (TR35 letters) the locale (empty: the current one) gives
    // for a date style and a time style; empty when it cannot be loaded.
    static std::u16string PatternForStyles(
        DateFormatterStyle dateStyle, DateFormatterStyle timeStyle, const std::string& localeName = {});

    // A formatter for the locale named (empty: the current locale of
    // Locale.h), with the time of day in timeStyle after the short date.
    // Null when the locale's date formats cannot be loaded.
    static RefPtr<DateFormatter> Create(
        bool utc, const std::string& localeName = {}, DateFormatterStyle timeStyle = DateFormatterStyle::None);
    ~DateFormatter() override;

    bool IsUTC() const noexcept { return m_utc; }
    const std::string& LocaleName() const noexcept { return m_localeName; }
    // New string; empty for an instant the formatter cannot express.
    Ref<String> StringFromDate(const Date& date) const;

private:
    DateFormatter(void* format, bool utc, std::string localeName);
    void* m_format; // UDateFormat*
    bool m_utc;
    std::string m_localeName;
};

} // namespace kelmo
