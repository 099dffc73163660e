#pragma once

// A 16.16 fixed-point number: Integral (int16) in the high half of the
// 32-bit word, Fractional (uint16, units of 1/65536) in the low half.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

struct FixedPoint_ {
    int16_t Integral = 0;
    uint16_t Fractional = 0;

    // Integral = the largest integer not above x, Fractional = the rest in
    // 65536ths, truncated. Numbers outside the int16 range are held at its
    // ends, and a number that is not finite gives 0, so no conversion
    // overflows.
    void SetNumber(double x)
    {
        if (!std::isfinite(x))
            x = 0;
        double whole = std::floor(x);
        if (whole < -32768) {
            Integral = -32768, Fractional = 0;
            return;
        }
        if (whole > 32767) {
            Integral = 32767, Fractional = 0xFFFF;
            return;
        }
        Integral = static_cast<int16_t>(whole);
        Fractional = static_cast<uint16_t>(std::min((x - whole) * 65536.0, 65535.0));
    }
    double GetNumber() const { return Integral + Fractional / 65536.0; }
    uint32_t ToDWORD() const { return (static_cast<uint32_t>(static_cast<uint16_t>(Integral)) << 16) | Fractional; }
    void init() { Integral = 0, Fractional = 0; }
    // Integral (int16), then Fractional (uint16); Read Error when the stream
    // ends first.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }
    void FromDWORD(uint32_t value)
    {
        Integral = static_cast<int16_t>(static_cast<uint16_t>(value >> 16));
        Fractional = static_cast<uint16_t>(value & 0xFFFF);
    }
};

} // namespace kelmo
