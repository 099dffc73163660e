#pragma once

// Private helpers of the compound-file code: the little-endian loads and
// stores, exact reads that answer false instead of raising, and
// writes through MobileHelper's write loop.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"

#include <cstdint>

namespace kelmo::CompoundFileStreamIO {

using LittleEndian::LoadU16;
using LittleEndian::LoadU32;
using LittleEndian::StoreU16;
using LittleEndian::StoreU32;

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
