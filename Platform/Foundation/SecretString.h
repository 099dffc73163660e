#pragma once

// A password as the engine's text: a String whose code units are overwritten
// when the last reference to it goes, whoever held it last. The command line
// and the app's editors hold typed and read passwords in it.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kelmo {

class SecretString final : public String {
public:
    // Null when the bytes are not well-formed UTF-8. Decodes straight into
    // the string's own buffer, so no other UTF-16 copy is made.
    static RefPtr<String> CreateFromUTF8(std::span<const uint8_t> bytes);
    // A copy of UTF-16 code units (a text field's), made in one allocation.
    static Ref<String> CreateFromUTF16(std::u16string_view units);
    ~SecretString() override;

private:
    SecretString() = default;
};

// Overwrites the bytes, then empties the buffer.
void WipeBytes(std::span<uint8_t> bytes);

} // namespace kelmo
