#pragma once

// Private helpers of the compound-file code: little-endian loads and stores
// on byte buffers, exact reads that answer false instead of raising, and
// writes through MobileHelper's write loop.

#include "Engine/Base/BaseBinaryInputStream.h"
#include "Engine/Base/BaseBinaryOutputStream.h"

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

} // namespace kelmo::CompoundFileStreamIO
