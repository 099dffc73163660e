#pragma once

// A version of an encryption structure: vMajor then vMinor, 16 bits each.

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class Version {
public:
    Version() = default;
    Version(uint16_t major, uint16_t minor) : vMajor(major), vMinor(minor) { }

    uint32_t GetLength() const { return 4; }
    // Read Error when the stream ends first.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    bool Is(uint16_t major, uint16_t minor) const { return vMajor == major && vMinor == minor; }

    uint16_t vMajor = 0;
    uint16_t vMinor = 0;
};

} // namespace kelmo
