#pragma once

// The small reads and writes the text-formatting structures share: mask
// bits, optional 16-bit fields (an unsigned index as u16, a signed value or
// an enumeration as s16, widened with its sign) and the "name=value" words
// of the record dump.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/LittleEndian.h"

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

// Fixed fields gathered on the stack and written in one go: a deck's text
// exceptions write tens of thousands of two-byte fields, each a call.
// Holds up to kCapacity bytes between flushes (the callers' fixed runs
// are at most 40).
class FieldRun {
public:
    static constexpr uint32_t kCapacity = 48;

    void Word(uint16_t value) noexcept
    {
        LittleEndian::StoreU16(m_bytes + m_count, value);
        m_count += 2;
    }
    void DWord(uint32_t value) noexcept
    {
        LittleEndian::StoreU32(m_bytes + m_count, value);
        m_count += 4;
    }
    // A fixed structure as its own write stores it (Store, GetLength).
    template <typename T> void Struct(const T& value) noexcept
    {
        value.Store(m_bytes + m_count);
        m_count += T::GetLength();
    }
    // As WriteIf writes it.
    template <typename T> void WordIf(const std::optional<T>& field) noexcept
    {
        if (!field)
            return;
        if constexpr (std::is_same_v<T, uint16_t>)
            Word(*field);
        else
            Word(static_cast<uint16_t>(static_cast<int16_t>(*field)));
    }
    // Writes what was gathered; false when the write failed.
    bool Flush(BaseBinaryOutputStream* stream)
    {
        uint32_t count = m_count;
        m_count = 0;
        return count == 0 || stream->PassInline(m_bytes, count) || MobileHelper::WriteData(stream, m_bytes, 0, count);
    }

private:
    uint8_t m_bytes[kCapacity];
    uint32_t m_count = 0;
};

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
