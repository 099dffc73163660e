#pragma once

// Private helpers of the compound-file code: little-endian loads and stores
// on byte buffers, exact reads that answer false instead of raising, and the
// write loop over an output stream.

#include "Engine/Base/BaseBinaryInputStream.h"
#include "Engine/Base/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo::CompoundFileStreamIO {

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
        | static_cast<uint32_t>(p[3]) << 24;
}
inline void StoreU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Exactly count bytes, or false (a Read Error raised below is caught).
bool ReadBytes(BaseBinaryInputStream& stream, uint8_t* buffer, uint32_t count);

// The write loop: waits for space, writes until every byte is out; false at
// the first failed write.
bool WriteBytes(BaseBinaryOutputStream& stream, const uint8_t* bytes, uint32_t count);
bool WriteU16(BaseBinaryOutputStream& stream, uint16_t value);
bool WriteU32(BaseBinaryOutputStream& stream, uint32_t value);
// count zero bytes.
bool WriteZeros(BaseBinaryOutputStream& stream, uint32_t count);

// The whole file at path (UTF-8 at the edge), or null when it cannot be read
// or holds 4 GiB or more (streams count in 32 bits).
RefPtr<Data> ReadFileData(const String* path);
// Replaces the file at path with count bytes in one write; false on failure.
bool WriteFileData(const String* path, const uint8_t* bytes, size_t count);

} // namespace kelmo::CompoundFileStreamIO
