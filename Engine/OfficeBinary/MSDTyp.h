#pragma once

// The time structures of MS-DTYP that property sets and presentation records
// hold.

#include <cstdint>
#include <span>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// FILETIME: 100-nanosecond intervals since 1601-01-01 UTC, low word first.
struct FILE_TIME_ {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;

    // Read Error when the stream ends first.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }
    // 8 bytes at offset, which advances by 8; false (offset unchanged) when
    // fewer are left.
    bool ReadFromByteArray(std::span<const uint8_t> bytes, uint32_t& offset);

    uint64_t GetTicks() const { return (uint64_t(dwHighDateTime) << 32) | dwLowDateTime; }
    void SetTicks(uint64_t ticks)
    {
        dwLowDateTime = static_cast<uint32_t>(ticks);
        dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
    }
    bool operator==(const FILE_TIME_&) const = default;
};

// SYSTEMTIME: eight 16-bit calendar fields.
struct SYSTEMTIME_ {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 16; }
};

} // namespace kelmo
