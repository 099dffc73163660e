#pragma once

// The 8-byte header shared by the PPT records and the OfficeArt records:
// a little-endian word with recVer in bits 0-3 and recInstance in bits
// 4-15, then recType (16 bits) and recLen (32 bits, the body length, the
// header not counted). Fields are kept unpacked and wider than the file
// holds; only their low 4 and 12 bits are written.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryOutputStream;

class OfficeBinaryRecordHeaderBase {
public:
    static constexpr uint32_t kLength = 8;

    // No virtual members: every record holds one, and a table pointer would
    // double its size.
    // recVer, recInstance, recType and recLen.
    void Setup(const OfficeBinaryRecordHeaderBase& other)
    {
        Setup(other.recVer, other.recInstance, other.recType);
        recLen = other.recLen;
    }
    // recLen keeps its value.
    void Setup(uint8_t ver, uint16_t instance, uint16_t type)
    {
        recVer = ver;
        recInstance = instance;
        recType = type;
    }
    // Raises the stream's Read Error when fewer than 8 bytes are left.
    // Inline: every record reads one, the three fields in one read.
    bool Read(BaseBinaryInputStream* stream)
    {
        uint8_t bytes[kLength];
        stream->ReadFixedBytes(bytes, kLength);
        uint16_t word = LittleEndian::LoadU16(bytes);
        recVer = static_cast<uint8_t>(word & 0xF);
        recInstance = static_cast<uint16_t>(word >> 4);
        recType = LittleEndian::LoadU16(bytes + 2);
        recLen = LittleEndian::LoadU32(bytes + 4);
        return true;
    }
    // False at the first write that fails.
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength_() { return kLength; }
    bool Match(const OfficeBinaryRecordHeaderBase& other) const
    {
        return recVer == other.recVer && recInstance == other.recInstance && recType == other.recType
            && recLen == other.recLen;
    }
    // The first word as written.
    uint16_t GetVerInstanceWord() const { return static_cast<uint16_t>((recInstance << 4) | (recVer & 0xF)); }

    uint8_t recVer = 0; // 4 bits reach the file
    uint16_t recInstance = 0; // 12 bits reach the file
    uint16_t recType = 0;
    uint32_t recLen = 0;
};

// The header of an OfficeArt record.
class OfficeArtRecordHeader final : public OfficeBinaryRecordHeaderBase { };

// The header of a PPT record.
class RecordHeader final : public OfficeBinaryRecordHeaderBase { };

} // namespace kelmo
