#pragma once

// The length-prefixed strings of the encryption structures.
//
// UNICODE_LP_P4: Length (u32, bytes of text), Length/2 UTF-16LE units, then
// Length AND 2 zero bytes so the whole is a multiple of 4.
// UTF_8_LP_P4: Length (u32, bytes), the UTF-8 bytes, then zero bytes to a
// multiple of 4.
// Reads raise Read Error when the stream ends first; no buffer is sized
// beyond the bytes the stream holds.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class UNICODE_LP_P4 final : public Object {
public:
    static Ref<UNICODE_LP_P4> Create() { return adoptRef(new UNICODE_LP_P4()); }
    // Length is set from the text.
    static Ref<UNICODE_LP_P4> Create(std::u16string_view text);

    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;
    // A new string of the code units, owned by the caller.
    Ref<String> GetString() const { return String::Create(m_units); }

    uint32_t Length = 0;
    std::u16string m_units;

private:
    UNICODE_LP_P4() = default;
};

class UTF_8_LP_P4 {
public:
    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    uint32_t Length = 0;
    // Empty for a length of 0.
    std::vector<uint8_t> m_bytes;
};

} // namespace kelmo
