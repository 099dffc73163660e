/*
 * Reads, writes and fills the two string kinds, one byte or two bytes a character. Neither puts a
 * count on the stream, so the caller passes it to the read and must store it itself when writing.
 */
#include "Engine/PPT/PrintableString.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool PrintableAnsiString::ReadFromStream(BaseBinaryInputStream* stream, uint32_t count)
{
    if (count > stream->GetBytesRemaining())
        EngineException::RaiseReadError();
    m_pBytes.assign(count, 0);
    // An empty vector may have no data pointer, so a count of zero leaves the stream alone.
    if (count)
        stream->ReadDataEx(m_pBytes.data(), 0, count, true);
    return true;
}

bool PrintableAnsiString::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return m_pBytes.empty() || MobileHelper::WriteData(stream, m_pBytes.data(), 0, GetLength());
}

void PrintableAnsiString::SetString(const String* text)
{
    m_pBytes.clear();
    if (!text)
        return;
    for (char16_t unit : text->View())
        m_pBytes.push_back(static_cast<uint8_t>(unit & 0xFF));
}

bool PrintableUnicodeString::ReadFromStream(BaseBinaryInputStream* stream, uint32_t count)
{
    // Halving the bytes left, instead of doubling count, keeps the check from wrapping: 0x80000000
    // doubled in 32 bits would be 0 and pass.
    if (count > stream->GetBytesRemaining() / 2)
        EngineException::RaiseReadError();
    m_text.assign(count, u'\0');
    for (uint32_t i = 0; i < count; ++i)
        m_text[i] = static_cast<char16_t>(MobileHelper::ReadUShortX(stream));
    return true;
}

bool PrintableUnicodeString::WriteToStream(BaseBinaryOutputStream* stream) const
{
    for (char16_t unit : m_text) {
        if (!MobileHelper::WriteUShort(stream, unit))
            return false;
    }
    return true;
}

void PrintableUnicodeString::SetString(const String* text)
{
    m_text = text ? std::u16string(text->View()) : std::u16string();
}

} // namespace kelmo
