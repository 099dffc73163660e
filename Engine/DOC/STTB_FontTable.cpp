/*
 * Reads, writes and compares the font table, keeping bytes it does not interpret so that they can
 * be written back. Read checks the sizes in the data against what is left in the view and returns
 * false on a mismatch, while Write refuses entries that the length byte or the shared extra-data
 * size cannot describe. Names stay in one run of UTF-16 units, zeros included, and GetName and
 * GetAlternateName cut their part out on demand.
 */
#include "Engine/DOC/STTB_FontTable.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

Ref<FontTableEntry> FontTableEntry::Create(const std::u16string& name, const std::u16string& alternate)
{
    Ref<FontTableEntry> entry = Create();
    entry->m_xszFfn = name;
    entry->m_xszFfn.push_back(0);
    if (!alternate.empty()) {
        // The alternate starts right after the name's zero, counted in units: "Abc" takes 4 units,
        // so the index is 4. The cap at 0xFF only matters for names already too long for Write to
        // accept.
        entry->m_cbIxchSzAlt = static_cast<uint8_t>(std::min<size_t>(entry->m_xszFfn.size(), 0xFF));
        entry->m_xszFfn += alternate;
        entry->m_xszFfn.push_back(0);
    }
    return entry;
}

std::u16string FontTableEntry::GetName() const
{
    // Without a zero, find gives npos and min turns that into the full size.
    return m_xszFfn.substr(0, std::min(m_xszFfn.find(u'\0'), m_xszFfn.size()));
}

std::u16string FontTableEntry::GetAlternateName() const
{
    // Index 0 means no alternate name. An index read from a file may point past the data, and that
    // gives an empty name too.
    if (!m_cbIxchSzAlt || m_cbIxchSzAlt >= m_xszFfn.size())
        return {};
    const std::u16string rest = m_xszFfn.substr(m_cbIxchSzAlt);
    return rest.substr(0, std::min(rest.find(u'\0'), rest.size()));
}

uint32_t FontTableEntry::GetLength() const
{
    // "Abc" with the alternate "Xy" is 7 units with both zeros, so 39 + 14 = 53. The cap keeps the
    // doubling inside 32 bits and still leaves the result far above kMaxEntryLength, so Write
    // refuses such an entry.
    return kFixedLength + 2 * static_cast<uint32_t>(std::min<size_t>(m_xszFfn.size(), 0x10000))
        + static_cast<uint32_t>(m_pOddByte.size());
}

// Compares stored data, not the names it yields: two entries with equal names differ if their odd
// byte or extra data differs.
bool FontTableEntry::Match(const FontTableEntry& other) const
{
    return m_ucFlags == other.m_ucFlags && m_nWeight == other.m_nWeight && m_cbChs == other.m_cbChs
        && m_cbIxchSzAlt == other.m_cbIxchSzAlt
        && std::memcmp(m_pPanose.m_bytes, other.m_pPanose.m_bytes, Panose::kLength) == 0
        && std::memcmp(m_pFontSignature, other.m_pFontSignature, sizeof m_pFontSignature) == 0
        && m_xszFfn == other.m_xszFfn && m_pOddByte == other.m_pOddByte && m_pExtraData == other.m_pExtraData;
}

bool STTB_FontTable::Read(MemoryInputStream& view)
{
    // Both lists are emptied before any check, so after a false return the table holds just the
    // entries read up to then.
    m_pEntries.clear();
    m_pTrailing.clear();
    const uint16_t count = view.ReadUShort();
    // The extended form is not a font table's.
    if (count == 0xFFFF)
        return false;
    m_usExtraData = view.ReadUShort();
    // Every entry takes at least its length byte and its extra data.
    if (static_cast<uint64_t>(count) * (1u + m_usExtraData) > view.GetBytesRemaining())
        return false;
    m_pEntries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t cb = view.ReadByte();
        // The lower bound keeps the subtraction of kFixedLength below from wrapping; the upper one
        // covers all reads up to the extra data, which cb does not count.
        if (cb < FontTableEntry::kFixedLength || cb > view.GetBytesRemaining())
            return false;
        Ref<FontTableEntry> entry = FontTableEntry::Create();
        entry->m_ucFlags = view.ReadByte();
        entry->m_nWeight = view.ReadShort();
        entry->m_cbChs = view.ReadByte();
        entry->m_cbIxchSzAlt = view.ReadByte();
        view.ReadDataEx(entry->m_pPanose.m_bytes, 0, Panose::kLength, true);
        view.ReadDataEx(entry->m_pFontSignature, 0, sizeof entry->m_pFontSignature, true);
        // A cb of 46 leaves 7 bytes: three units and one odd byte.
        const uint32_t data = cb - FontTableEntry::kFixedLength;
        entry->m_xszFfn.reserve(data / 2);
        for (uint32_t u = 0; u < data / 2; ++u)
            entry->m_xszFfn.push_back(static_cast<char16_t>(view.ReadUShort()));
        if (data & 1)
            entry->m_pOddByte.push_back(view.ReadByte());
        if (m_usExtraData > view.GetBytesRemaining())
            return false;
        entry->m_pExtraData.resize(m_usExtraData);
        view.ReadDataEx(entry->m_pExtraData.data(), 0, m_usExtraData, true);
        m_pEntries.push_back(std::move(entry));
    }
    // Whatever is left goes to m_pTrailing, so a successful Read uses up the view.
    m_pTrailing.resize(view.GetBytesRemaining());
    view.ReadDataEx(m_pTrailing.data(), 0, static_cast<uint32_t>(m_pTrailing.size()), true);
    return true;
}

bool STTB_FontTable::Write(BaseBinaryOutputStream& stream) const
{
    // A count of 0xFFFF would be taken for the extended marker, which Read rejects.
    if (m_pEntries.size() >= 0xFFFF)
        return false;
    // Single writes are not checked; out.ok gives the result at the end. A refused entry returns
    // false after the header and earlier entries were handed to the stream, so the caller must
    // discard that output.
    DOCWriter out { stream };
    out.U16(static_cast<uint16_t>(m_pEntries.size()));
    out.U16(m_usExtraData);
    for (const Ref<FontTableEntry>& entry : m_pEntries) {
        // A name longer than the length byte can count is refused, not cut.
        if (entry->GetLength() > FontTableEntry::kMaxEntryLength || entry->m_pExtraData.size() != m_usExtraData)
            return false;
        out.U8(static_cast<uint8_t>(entry->GetLength()));
        out.U8(entry->m_ucFlags);
        out.U16(static_cast<uint16_t>(entry->m_nWeight));
        out.U8(entry->m_cbChs);
        out.U8(entry->m_cbIxchSzAlt);
        out.Bytes(entry->m_pPanose.m_bytes, Panose::kLength);
        out.Bytes(entry->m_pFontSignature, sizeof entry->m_pFontSignature);
        for (char16_t c : entry->m_xszFfn)
            out.U16(c);
        out.Bytes(entry->m_pOddByte);
        out.Bytes(entry->m_pExtraData);
    }
    out.Bytes(m_pTrailing);
    return out.ok;
}

bool STTB_FontTable::Match(const STTB_FontTable& other) const
{
    if (m_usExtraData != other.m_usExtraData || m_pEntries.size() != other.m_pEntries.size())
        return false;
    // Order counts, since fonts are named by index. The sizes were compared above, so the same
    // index exists in both lists.
    for (size_t i = 0; i < m_pEntries.size(); ++i) {
        if (!m_pEntries[i]->Match(*other.m_pEntries[i]))
            return false;
    }
    return m_pTrailing == other.m_pTrailing;
}

} // namespace kelmo
