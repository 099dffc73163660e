#pragma once

// Numbers as text without the process locale, for MobileHelper's number
// operations.
//
// Fixed formats ("%.2f", "%.10G", "%02d") go through std::to_chars, which
// writes what printf writes in the C locale and never consults a locale.
// printf-style formats given at run time go through FormatPrintf: it accepts
// one conversion of the argument's kind (others are copied as text, so a
// stray "%s" cannot read a missing argument), caps widths and precisions, and
// runs snprintf under a thread-local C locale (uselocale), so a host that
// calls setlocale cannot turn "." into ",". Text is read by ParseDouble, a
// strict decimal grammar handed to std::from_chars.

#include "Engine/Base/Helpers/EngineLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

class NumberText {
public:
    // Caps on counts of places and on widths in run-time formats.
    static constexpr int32_t kMaxFormatPlaces = EngineLimits::kMaxFormatPlaces;
    static constexpr int32_t kMaxFieldWidth = EngineLimits::kMaxFieldWidth;
    // Enough for FormatGeneral with a precision up to 40.
    static constexpr size_t kGeneralBufferSize = 64;

    // 10^n; exact for 0 <= n <= 22.
    static double Pow10(int32_t n)
    {
        static constexpr double kPowers[] = {
            1e0,
            1e1,
            1e2,
            1e3,
            1e4,
            1e5,
            1e6,
            1e7,
            1e8,
            1e9,
            1e10,
            1e11,
            1e12,
            1e13,
            1e14,
            1e15,
            1e16,
            1e17,
            1e18,
            1e19,
            1e20,
            1e21,
            1e22,
            1e23,
        };
        if (n >= 0 && n < 24)
            return kPowers[n];
        return PowerOfTen(n);
    }

    // printf "%.{places}f" (places 0 to kMaxFormatPlaces).
    static std::string FormatFixed(double value, int32_t places);
    // printf "%.{precision}G" (upper) or "%.{precision}g", precision 1 to 40;
    // answers the length written.
    static size_t FormatGeneral(char* buffer, double value, int32_t precision, bool upper);
    // printf "%0{minDigits}d"; buffer of at least 16 bytes; answers the length.
    static size_t FormatInteger(char* buffer, int32_t value, int32_t minDigits);

    struct PrintfArgument {
        bool isDouble;
        int32_t integer;
        double real;
        static PrintfArgument Integer(int32_t value) { return { false, value, 0 }; }
        static PrintfArgument Double(double value) { return { true, 0, value }; }
    };
    // The format applied to the one argument. With localise, the decimal
    // point of the number written becomes the engine's decimal separator.
    static std::u16string FormatPrintf(std::u16string_view format, PrintfArgument argument, bool localise = false);

    // The leading decimal number of the text after white space (sign, digits,
    // optional fraction, optional exponent), with "." and alternativePoint
    // both read as the decimal point; 0 when there is none. Out-of-range
    // values give ±infinity or ±0.
    static double ParseDouble(std::u16string_view text, char16_t alternativePoint);

private:
    static double PowerOfTen(int32_t n);

public:
    // Puts the engine's decimal separator in place of each "." from index on.
    static void Localise(std::u16string& text, size_t from);
};

} // namespace kelmo
