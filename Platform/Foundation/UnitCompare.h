#pragma once

// Where two UTF-16 texts part: comparisons of long texts in wide chunks, so
// that an edit of a long text is found without a loop per unit.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kelmo {

// The code units two texts share from their starts.
inline size_t CommonPrefixLength(std::u16string_view a, std::u16string_view b) noexcept
{
    const size_t shorter = std::min(a.size(), b.size());
    size_t at = 0;
    for (const size_t chunk : { size_t(4096), size_t(256), size_t(16) }) {
        while (at + chunk <= shorter && std::memcmp(a.data() + at, b.data() + at, chunk * sizeof(char16_t)) == 0)
            at += chunk;
    }
    while (at < shorter && a[at] == b[at])
        ++at;
    return at;
}

// The same from their ends.
inline size_t CommonSuffixLength(std::u16string_view a, std::u16string_view b) noexcept
{
    const size_t shorter = std::min(a.size(), b.size());
    const char16_t* aEnd = a.data() + a.size();
    const char16_t* bEnd = b.data() + b.size();
    size_t tail = 0;
    for (const size_t chunk : { size_t(4096), size_t(256), size_t(16) }) {
        while (tail + chunk <= shorter
            && std::memcmp(aEnd - tail - chunk, bEnd - tail - chunk, chunk * sizeof(char16_t)) == 0)
            tail += chunk;
    }
    while (
        tail < shorter && aEnd[-1 - static_cast<std::ptrdiff_t>(tail)] == bEnd[-1 - static_cast<std::ptrdiff_t>(tail)])
        ++tail;
    return tail;
}

inline bool SameUnits(std::u16string_view a, std::u16string_view b) noexcept
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

} // namespace kelmo
