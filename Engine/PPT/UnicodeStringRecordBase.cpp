/*
 * Reads and writes record bodies that are bare UTF-16 strings: recLen gives the unit count on
 * reading, and the held string decides what is written.
 */
#include "Engine/PPT/UnicodeStringRecordBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool UnicodeStringRecordBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // Rounds down, so recLen 7 gives 3 units and leaves the last byte unread here.
    uint32_t count = rh_.recLen / 2;
    // Checked before the string is sized, so an oversized recLen raises an error rather than
    // allocating.
    if (count > stream->GetBytesRemaining() / 2)
        EngineException::RaiseReadError();
    m_str.assign(count, u'\0');
    for (char16_t& unit : m_str)
        unit = static_cast<char16_t>(MobileHelper::ReadUShortX(stream));
    return true;
}

bool UnicodeStringRecordBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    for (char16_t unit : m_str) {
        if (!MobileHelper::WriteUShort(stream, unit))
            return false;
    }
    return true;
}

bool UnicodeStringRecordBase::Match(const PPTRecordBase* other) const
{
    auto* string = dynamic_cast<const UnicodeStringRecordBase*>(other);
    // The cast accepts any subclass; the base comparison and the text then decide.
    return string && PPTRecordBase::Match(other) && string->m_str == m_str;
}

bool PrintableUnicodeStringRecordBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // All recLen / 2 units: a 16-bit count would wrap past 65535.
    return m_str.ReadFromStream(stream, rh_.recLen / 2);
}

bool PrintableUnicodeStringRecordBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return m_str.WriteToStream(stream);
}

} // namespace kelmo
