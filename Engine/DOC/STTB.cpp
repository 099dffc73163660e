/*
 * Loads, saves and edits counted string tables, and does the same for the single counted string
 * Xst. STTB::Read and STTB::Write own the layout and call virtual hooks for the element, its
 * length and its extra data, so a subclass replaces one step and keeps the loop. Read takes
 * m_bExtended from the data, and Write and GetElementLength then rely on it for the width of the
 * length field and the terminator. Entries handle their own extra bytes through the same kind of
 * virtual pair.
 */
#include "Engine/DOC/STTB.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// Folds only a to z, so other letters, accented ones included, must match exactly in the searches
// below.
char16_t UpperASCII(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
}

// Writes bare units with neither count nor terminator; the callers add those.
bool WriteUnits(BaseBinaryOutputStream& stream, const std::u16string& text)
{
    for (char16_t c : text) {
        if (!MobileHelper::WriteUShort(&stream, c))
            return false;
    }
    return true;
}

} // namespace

Ref<StringTableEntry> StringTableEntry::Create(std::u16string text)
{
    Ref<StringTableEntry> entry = Create();
    entry->m_bHasString = true;
    entry->m_psString = std::move(text);
    return entry;
}

void StringTableEntry::ReadExtraData(BaseBinaryInputStream& stream, uint32_t length)
{
    // Kept so that WriteExtraData can pad with the same number of bytes.
    m_ulExtraDataLength = length;
    if (length > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    stream.Skip(length);
}

bool StringTableEntry::WriteExtraData(BaseBinaryOutputStream& stream) const
{
    return stream.Pad(m_ulExtraDataLength);
}

void GenericSTTBEntry::ReadExtraData(BaseBinaryInputStream& stream, uint32_t length)
{
    m_ulExtraDataLength = length;
    m_pData.resize(length);
    stream.ReadDataEx(m_pData.data(), 0, length, true);
}

bool GenericSTTBEntry::WriteExtraData(BaseBinaryOutputStream& stream) const
{
    // The size of m_pData, not m_ulExtraDataLength, decides what is written. It has to equal the
    // table's m_nExtraData, because Read applies that one size to every entry.
    return m_pData.empty()
        || MobileHelper::WriteData(&stream, m_pData.data(), 0, static_cast<uint32_t>(m_pData.size()));
}

// The base consumes nothing here, which leaves the whole counted length to be read as the string.
// An override may read part of it first.
Ref<StringTableEntry> STTB::ReadElement(BaseBinaryInputStream&, uint32_t)
{
    return StringTableEntry::Create();
}

uint32_t STTB::GetElementLength(const StringTableEntry&, uint32_t length) const
{
    // Five characters give 5 in the extended form, and 12 in the other: ten bytes of text and two
    // for the terminator.
    return m_bExtended ? length : 2 * length + 2;
}

bool STTB::WriteElement(BaseBinaryOutputStream&, const StringTableEntry&) const
{
    return true;
}

void STTB::ReadExtraData(BaseBinaryInputStream& stream, StringTableEntry& entry)
{
    entry.ReadExtraData(stream, m_nExtraData);
}

bool STTB::WriteExtraData(BaseBinaryOutputStream& stream, const StringTableEntry& entry) const
{
    return entry.WriteExtraData(stream);
}

bool STTB::Read(BaseBinaryInputStream& stream)
{
    // Old entries go first, so an error raised later leaves the table partly filled, not as it
    // was.
    m_pEntries.clear();
    m_bExtended = false;
    uint32_t cData = MobileHelper::ReadUShortX(&stream);
    // 0xFFFF in the first field is a marker, not a count; the real count follows it.
    if (cData == 0xFFFF) {
        m_bExtended = true;
        cData = m_b4ByteCDataSize ? MobileHelper::ReadUIntX(&stream) : MobileHelper::ReadUShortX(&stream);
    }
    m_nExtraData = MobileHelper::ReadUShortX(&stream);
    // A count that is negative as a signed value names no entry.
    const bool none
        = m_bExtended && m_b4ByteCDataSize ? static_cast<int32_t>(cData) < 1 : static_cast<int16_t>(cData) < 1;
    // The extra-data size has been read by now, so the stream stands just past the header even for
    // an empty table. A 16-bit count of 0x8000 is negative and also ends here.
    if (none)
        return true;
    // Every entry takes at least its length field.
    if (cData > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    m_pEntries.reserve(cData);
    for (uint32_t i = 0; i < cData; ++i) {
        const uint32_t start = stream.GetOffset();
        const uint32_t lengthField = m_bExtended ? 2 : 1;
        const uint32_t cchData = m_bExtended ? MobileHelper::ReadUShortX(&stream) : MobileHelper::ReadByteX(&stream);
        Ref<StringTableEntry> entry = ReadElement(stream, cchData);
        // Measured from the stream offset, so an overriding ReadElement need not report how much
        // it took.
        const uint32_t consumed = stream.GetOffset() - start - lengthField;
        if (consumed < cchData) {
            const uint16_t rest = static_cast<uint16_t>(cchData - consumed);
            const uint32_t units = m_bExtended ? rest : rest / 2u;
            // An extended rest of 5 means 5 units in 10 bytes; a rest of 12 in the other form
            // means 12 bytes, 6 units with the terminator.
            const uint32_t bytes = m_bExtended ? 2u * units : rest;
            if (bytes > stream.GetBytesRemaining())
                EngineException::RaiseReadError();
            std::vector<uint8_t> raw(bytes);
            stream.ReadDataEx(raw.data(), 0, bytes, true);
            std::u16string text;
            text.reserve(units);
            for (uint32_t u = 0; u < units; ++u) {
                const char16_t c = static_cast<char16_t>(raw[2 * u] | raw[2 * u + 1] << 8);
                // The string ends at its first zero, but all its bytes were already taken, so the
                // stream is at the extra data.
                if (c == 0)
                    break;
                text.push_back(c);
            }
            entry->m_bHasString = true;
            entry->m_psString = std::move(text);
        }
        ReadExtraData(stream, *entry);
        m_pEntries.push_back(std::move(entry));
    }
    return true;
}

bool STTB::Write(BaseBinaryOutputStream& stream) const
{
    if (m_bExtended && !MobileHelper::WriteUShort(&stream, 0xFFFF))
        return false;
    const uint32_t count = GetEntryCount();
    bool ok = m_b4ByteCDataSize ? MobileHelper::WriteUInt(&stream, count)
                                : MobileHelper::WriteUShort(&stream, static_cast<uint16_t>(count));
    ok = ok && MobileHelper::WriteUShort(&stream, m_nExtraData);
    for (const Ref<StringTableEntry>& entry : m_pEntries) {
        if (!ok)
            return false;
        const uint32_t length = static_cast<uint32_t>(entry->m_psString.size());
        const uint32_t field = GetElementLength(*entry, length);
        ok = m_bExtended ? MobileHelper::WriteUShort(&stream, static_cast<uint16_t>(field))
                         : MobileHelper::WriteByte(&stream, static_cast<uint8_t>(field));
        // The element part precedes the string, the order in which Read takes them.
        ok = ok && WriteElement(stream, *entry) && WriteUnits(stream, entry->m_psString);
        // These are the two bytes that GetElementLength adds in the short form.
        if (ok && !m_bExtended)
            ok = MobileHelper::WriteUShort(&stream, 0);
        ok = ok && WriteExtraData(stream, *entry);
    }
    return ok;
}

// Gives the first match, or -1. An empty text matches the first entry whose string is empty.
int32_t STTB::FindStringEntryNoCase(const std::u16string& text) const
{
    for (size_t i = 0; i < m_pEntries.size(); ++i) {
        const std::u16string& own = m_pEntries[i]->m_psString;
        if (own.size() != text.size())
            continue;
        bool same = true;
        for (size_t c = 0; c < own.size() && same; ++c)
            same = UpperASCII(own[c]) == UpperASCII(text[c]);
        if (same)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void STTB::AddEntry(Ref<StringTableEntry> entry, uint32_t index)
{
    // An index at or past the end appends: index 7 in a table of three puts the entry at 3.
    if (index >= m_pEntries.size())
        m_pEntries.push_back(std::move(entry));
    else
        m_pEntries.insert(m_pEntries.begin() + index, std::move(entry));
}

uint32_t STTB::DeleteEntry(uint32_t index)
{
    // An index out of range changes nothing. Otherwise later entries move down by one, so indices
    // held elsewhere must be adjusted.
    if (index < m_pEntries.size())
        m_pEntries.erase(m_pEntries.begin() + index);
    return GetEntryCount();
}

Ref<StringTableEntry> GenericSTTB::ReadElement(BaseBinaryInputStream&, uint32_t)
{
    // This entry type is what makes the inherited ReadExtraData keep the bytes instead of skipping
    // them.
    return GenericSTTBEntry::Create();
}

Ref<Xst> Xst::init(const std::u16string& text)
{
    Ref<Xst> xst = init();
    // Cutting before cch is set keeps the cast below from losing bits.
    xst->rgtchar = text.substr(0, 0xFFFF);
    xst->cch = static_cast<uint16_t>(xst->rgtchar.size());
    return xst;
}

bool Xst::Read(BaseBinaryInputStream& stream)
{
    cch = MobileHelper::ReadUShortX(&stream);
    rgtchar.clear();
    if (cch == 0)
        return true;
    // Checked in bytes before reserving: a cch of 3 needs 6.
    if (2u * cch > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    rgtchar.reserve(cch);
    for (uint32_t i = 0; i < cch; ++i)
        rgtchar.push_back(static_cast<char16_t>(MobileHelper::ReadUShortX(&stream)));
    return true;
}

bool Xst::Write(BaseBinaryOutputStream& stream) const
{
    // cch is written as it stands, so code that changes rgtchar must update cch too.
    return MobileHelper::WriteUShort(&stream, cch) && (cch == 0 || WriteUnits(stream, rgtchar));
}

bool Xst::Match(const std::u16string& text, bool ignoreCase) const
{
    if (text.size() != rgtchar.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t a = ignoreCase ? UpperASCII(rgtchar[i]) : rgtchar[i];
        const char16_t b = ignoreCase ? UpperASCII(text[i]) : text[i];
        if (a != b)
            return false;
    }
    return true;
}

} // namespace kelmo
