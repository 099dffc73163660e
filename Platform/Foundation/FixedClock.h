#pragma once

// A fixed "now" for reproducible output (tests, SOURCE_DATE_EPOCH): while
// set, Date::Now answers it instead of the system clock.

namespace kelmo {

class FixedClock final {
public:
    static void Set(double secondsSince1970);
    static void Clear();
};

} // namespace kelmo
