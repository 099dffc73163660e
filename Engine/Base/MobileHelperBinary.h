#pragma once

// MobileHelper's share: the engine's little-endian binary form of values on
// the byte streams.

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class MobileHelperBinary {
public:
    // The write loop: waits for space, writes until count bytes from
    // bytes+offset are out; false when the stream reports an error.
    static bool WriteData(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t offset, uint32_t count);
    static bool WriteByte(BaseBinaryOutputStream* stream, uint8_t value);
};

} // namespace kelmo
