#pragma once

// The white space the string helpers trim and word stepping skips: the C0
// spaces tab to carriage return, space, en space and em space.

namespace kelmo {

inline bool IsTrimSpace(char16_t unit)
{
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x2002 || unit == 0x2003;
}

} // namespace kelmo
