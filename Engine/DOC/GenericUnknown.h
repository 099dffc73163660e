#pragma once

// A table-stream structure kept as the bytes it was read with and written
// back unchanged at its new offset.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class GenericUnknown final : public Object {
public:
    static Ref<GenericUnknown> init() { return adoptRef(new GenericUnknown()); }
    uint32_t GetLength() const { return m_ulDataLength; }
    // n bytes at the stream's position; Read Error when fewer are left, so
    // nothing is allocated beyond the bytes present.
    bool Read(BaseBinaryInputStream& stream, uint32_t n);
    bool Write(BaseBinaryOutputStream& stream) const;
    bool Match(const GenericUnknown& other) const { return m_pData == other.m_pData; }

    std::vector<uint8_t> m_pData;
    uint32_t m_ulDataLength = 0;

private:
    GenericUnknown() = default;
};

} // namespace kelmo
