#pragma once

// Building OfficeArt records as bytes, and reading and writing them through
// the record classes, for the record tests.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OfficeArtBase.h"
#include "Platform/Foundation/Exception.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kelmo::oatest {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, static_cast<uint16_t>(value));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

inline Bytes U32s(std::initializer_list<uint32_t> values)
{
    Bytes out;
    for (uint32_t value : values)
        PutU32(out, value);
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A record: header (recLen the body's length unless given) and body.
inline Bytes Rec(uint8_t ver, uint16_t instance, uint16_t type, const Bytes& body, int64_t recLen = -1)
{
    Bytes out;
    PutU16(out, static_cast<uint16_t>((instance << 4) | (ver & 0xF)));
    PutU16(out, type);
    PutU32(out, recLen < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(recLen));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Reads bytes into record with Read; false on a failed read or a Read
// Error. consumed receives the stream's final offset.
inline bool ReadInto(OfficeArtBase& record, const Bytes& bytes, uint32_t* consumed = nullptr)
{
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool read = false;
    try {
        read = record.Read(stream.get());
    } catch (const EngineException&) {
        read = false;
    }
    if (consumed)
        *consumed = stream->GetOffset();
    return read;
}

inline Bytes Written(OfficeArtBase& record)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    if (!record.Write(stream.get()))
        return {};
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return bytes ? Bytes(bytes, bytes + count) : Bytes();
}

} // namespace kelmo::oatest
