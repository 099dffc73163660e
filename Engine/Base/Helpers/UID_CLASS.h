#pragma once

// A 16-byte GUID: class ids of compound-file headers and directory entries,
// document and slide identities, property-set and picture ids. A plain
// value; a fresh one is the null GUID.
//
// Binary form (16 bytes): Data1 (u32 LE), Data2 (u16 LE), Data3 (u16 LE),
// Data4 (8 bytes in order).

#include <cstdint>
#include <span>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class UID_CLASS {
public:
    static constexpr uint32_t kLength = 16;

    uint32_t m_ulData1 = 0;
    uint16_t m_usData2 = 0;
    uint16_t m_usData3 = 0;
    uint8_t m_cbData4[8] = {};

    void Setup(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t data4[8]);
    // A new random (version 4) UUID from the platform's secure random source.
    // false, leaving the value as it was, when the source gives nothing.
    bool Generate();

    // Bounded byte-array forms: false (offset unchanged) when fewer than 16
    // bytes lie between the offset and the end; otherwise the offset moves
    // past the value.
    bool Read(std::span<const uint8_t> bytes, uint32_t& offset);
    bool Write(std::span<uint8_t> bytes, uint32_t& offset) const;
    // Stores the 16 bytes at the start; false when the array is shorter.
    bool CopyToData(std::span<uint8_t> bytes) const;

    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    static uint32_t GetLength() { return kLength; }
    bool IsNull() const;
    bool Match(const UID_CLASS& other) const;
    bool Match(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t data4[8]) const;
    void CopyTo(UID_CLASS& other) const { other = *this; }
    void Output() const { }

    // The binary form, and the value from it.
    void ToBytes(uint8_t out[16]) const;
    void FromBytes(const uint8_t in[16]);
};

} // namespace kelmo
