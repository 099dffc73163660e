/*
 * Converts between bytes and hex text so that expected values can be written as strings; ToHex
 * produces lower-case digits, which text compared with it must match.
 */
#pragma once

// Hex text and byte helpers for the crypto tests.

#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::test {

// Any character that is not a hex digit is skipped, even between the two digits of a byte, and an
// unpaired last digit is dropped: "ab c" gives the single byte 0xab.
inline std::vector<uint8_t> FromHex(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : hex) {
        int v = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'   ? c - 'a' + 10
            : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                     : -1;
        if (v < 0)
            continue; // spaces group the digits
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

inline std::string ToHex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// Null gives a text that no bytes can produce, which keeps it distinct from empty data, "".
inline std::string ToHex(const Data* data)
{
    return data ? ToHex(data->Bytes(), data->Length()) : std::string("<null>");
}

inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace kelmo::test
