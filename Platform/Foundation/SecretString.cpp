#include "Platform/Foundation/SecretString.h"

#include "Platform/Foundation/Unicode.h"

#include <string_view>

namespace kelmo {

RefPtr<String> SecretString::CreateFromUTF8(std::span<const uint8_t> bytes)
{
    Ref<SecretString> text = adoptRef(new SecretString());
    // A well-formed text never needs more units than bytes; the buffer is
    // sized once, so no growth leaves a copy behind.
    text->m_chars.resize(bytes.size());
    size_t errorOffset = 0;
    int64_t units = Unicode::DecodeUTF8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), text->m_chars.data(), errorOffset);
    if (units < 0)
        return nullptr;
    text->m_chars.resize(static_cast<size_t>(units));
    return text;
}

Ref<String> SecretString::CreateFromUTF16(std::u16string_view units)
{
    Ref<SecretString> text = adoptRef(new SecretString());
    text->m_chars.assign(units.begin(), units.end());
    return text;
}

SecretString::~SecretString()
{
    volatile char16_t* units = m_chars.data();
    for (size_t i = 0; i < m_chars.size(); ++i)
        units[i] = 0;
    m_chars.clear();
}

void WipeBytes(std::span<uint8_t> bytes)
{
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

} // namespace kelmo
