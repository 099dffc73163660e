#pragma once

// The printable strings of PPT records: 8-bit or UTF-16 characters with no
// terminator, their count known to the record that holds them. A read
// raises Read Error, allocating nothing, when the stream holds fewer bytes.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class PrintableAnsiString {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t count);
    uint32_t GetLength() const { return static_cast<uint32_t>(m_pBytes.size()); }
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // Each code unit's low 8 bits; null or empty gives no characters.
    void SetString(const String* text);
    // The characters as U+0000-U+00FF.
    std::u16string GetText() const { return std::u16string(m_pBytes.begin(), m_pBytes.end()); }
    uint32_t GetCharCount() const { return GetLength(); }
    bool Match(const PrintableAnsiString& other) const { return m_pBytes == other.m_pBytes; }

private:
    std::vector<uint8_t> m_pBytes;
};

class PrintableUnicodeString {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t count);
    uint32_t GetLength() const { return 2 * GetCharCount(); }
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    void SetString(const String* text);
    const std::u16string& GetText() const noexcept { return m_text; }
    uint32_t GetCharCount() const { return static_cast<uint32_t>(m_text.size()); }
    bool Match(const PrintableUnicodeString& other) const { return m_text == other.m_text; }

private:
    std::u16string m_text;
};

} // namespace kelmo
