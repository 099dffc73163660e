#pragma once

// An instant, held as seconds since 1970-01-01 00:00:00 UTC. Calendar fields
// come from Calendar (Calendar.h); the engine reads and builds them in UTC.

#include "Object.h"

namespace kelmo {

class Date final : public Object {
public:
    static Ref<Date> Create(double secondsSince1970) { return adoptRef(new Date(secondsSince1970)); }
    // The current moment from the system clock, or the moment a test fixed.
    static Ref<Date> Now();
    // Fixes what Now answers (tests); a value that is not finite frees it.
    static void SetFixedNowForTesting(double secondsSince1970) noexcept;

    double SecondsSince1970() const noexcept { return m_seconds; }
    bool Equals(const Date& other) const noexcept { return m_seconds == other.m_seconds; }
    int Compare(const Date& other) const noexcept
    {
        return m_seconds < other.m_seconds ? -1 : (m_seconds > other.m_seconds ? 1 : 0);
    }

private:
    explicit Date(double seconds) : m_seconds(seconds) { }
    double m_seconds;
};

} // namespace kelmo
