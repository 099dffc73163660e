#pragma once

// Formula token arrays for the XLS formula benchmarks: a shared formula
// filled down and 50,000 distinct formulas.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kelmo::benchtokens {

using Bytes = std::vector<uint8_t>;

inline void U16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// SUM of the row's first three columns times a constant, as a shared
// formula (relative tokens).
inline Bytes SharedTokens()
{
    Bytes rgce { 0x2D };
    U16(rgce, 0);
    U16(rgce, 0);
    U16(rgce, 0xC0FD);
    U16(rgce, 0xC0FF);
    rgce.insert(rgce.end(), { 0x19, 0x10, 0, 0, 0x1F });
    const double factor = 1.25;
    const size_t at = rgce.size();
    rgce.resize(at + 8);
    std::memcpy(rgce.data() + at, &factor, 8);
    rgce.push_back(0x05);
    return rgce;
}

// Formula i: IF(A{i}>{i},VLOOKUP(B{i},$D$1:$F$500,2,FALSE),"x{i}")&TEXT(...)
inline Bytes DistinctTokens(uint32_t i)
{
    const uint16_t row = static_cast<uint16_t>(i % 65536);
    Bytes rgce { 0x44 };
    U16(rgce, row);
    U16(rgce, 0xC000);
    rgce.push_back(0x1E);
    U16(rgce, i % 65536);
    rgce.push_back(0x0D);
    rgce.insert(rgce.end(), { 0x19, 0x02, 0, 0 });
    rgce.push_back(0x44);
    U16(rgce, row);
    U16(rgce, 0xC001);
    rgce.push_back(0x25);
    U16(rgce, 0);
    U16(rgce, 499);
    U16(rgce, 3);
    U16(rgce, 5);
    rgce.push_back(0x1E);
    U16(rgce, 2);
    rgce.insert(rgce.end(), { 0x1D, 0x00, 0x42, 0x04 });
    U16(rgce, 102);
    rgce.insert(rgce.end(), { 0x19, 0x08, 0, 0 });
    const std::string text = "x" + std::to_string(i);
    rgce.insert(rgce.end(), { 0x17, static_cast<uint8_t>(text.size()), 0 });
    rgce.insert(rgce.end(), text.begin(), text.end());
    rgce.insert(rgce.end(), { 0x19, 0x08, 0, 0, 0x42, 0x03 });
    U16(rgce, 1);
    return rgce;
}

} // namespace kelmo::benchtokens
