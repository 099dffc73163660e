#pragma once

// The small reads and writes the text-formatting structures share: mask
// bits, optional 16-bit fields (an unsigned index as u16, a signed value or
// an enumeration as s16, widened with its sign) and the "name=value" words
// of the record dump.

#include "Engine/Base/Helpers/MobileHelper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace kelmo::PPTTextFields {

inline bool Bit(uint32_t word, int bit)
{
    return (word >> bit) & 1;
}
inline uint32_t Put(bool flag, int bit)
{
    return static_cast<uint32_t>(flag) << bit;
}

template <typename T> void ReadIf(bool flag, std::optional<T>& field, BaseBinaryInputStream* stream)
{
    if (!flag)
        return;
    if constexpr (std::is_same_v<T, uint16_t>)
        field = MobileHelper::ReadUShortX(stream);
    else
        field = MobileHelper::ReadShortX(stream);
}

template <typename T> bool WriteIf(const std::optional<T>& field, BaseBinaryOutputStream* stream)
{
    if (!field)
        return true;
    if constexpr (std::is_same_v<T, uint16_t>)
        return MobileHelper::WriteUShort(stream, *field);
    else
        return MobileHelper::WriteShort(stream, static_cast<int16_t>(*field));
}

// Both absent, or both present and matching.
template <typename T> bool Same(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || a->Match(*b));
}

inline void Word(std::string& out, const char* name, long value)
{
    out += ' ';
    out += name;
    out += '=';
    out += std::to_string(value);
}

} // namespace kelmo::PPTTextFields
