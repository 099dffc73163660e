#include "Engine/DOC/GenericTableStructures.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"

namespace kelmo {

bool GenericPositionTable::Read(MemoryInputStream& view)
{
    if (!ReadPositionTableCPs(view, m_uiElementLength, m_pCPs))
        return false;
    m_pElementData.resize((m_pCPs.size() - 1) * size_t(m_uiElementLength));
    view.ReadDataEx(m_pElementData.data(), 0, static_cast<uint32_t>(m_pElementData.size()), true);
    return true;
}

bool GenericPositionTable::Write(BaseBinaryOutputStream& stream) const
{
    if (m_pCPs.empty() || m_pElementData.size() != (m_pCPs.size() - 1) * size_t(m_uiElementLength))
        return false;
    DOCWriter out { stream };
    for (uint32_t cp : m_pCPs)
        out.U32(cp);
    out.Bytes(m_pElementData);
    return out.ok;
}

namespace {

// A 16-bit index from two bytes of extra data, and back.
uint16_t IndexOf(const std::vector<uint8_t>& extra)
{
    return static_cast<uint16_t>(extra[0] | extra[1] << 8);
}

std::vector<uint8_t> BytesOf(uint16_t index)
{
    return { static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8) };
}

// Moves a table's extra data into typed entries when each has cbExtra
// bytes of the entry's size.
template <class T, class Decode>
bool TakeEntries(DOCStringTable& table, uint16_t size, std::vector<T>& entries, Decode decode)
{
    entries.clear();
    if (table.m_cbExtra != size)
        return false;
    for (DOCStringTable::Entry& entry : table.m_entries) {
        entries.push_back(decode(entry.extra));
        entry.extra.clear();
    }
    return true;
}

// The table with each entry's extra data made again from its typed entry.
template <class T, class Encode>
RefPtr<DOCStringTable> WithEntries(const DOCStringTable& table, const std::vector<T>& entries, Encode encode)
{
    if (entries.size() != table.m_entries.size())
        return nullptr;
    Ref<DOCStringTable> copy = DOCStringTable::Create(table.GetClassName(), table.m_b4ByteCount);
    copy->m_bExtended = table.m_bExtended;
    copy->m_bToEnd = table.m_bToEnd;
    copy->m_cbExtra = table.m_cbExtra;
    copy->m_entries = table.m_entries;
    copy->m_pTrailing = table.m_pTrailing;
    for (size_t i = 0; i < entries.size(); ++i)
        copy->m_entries[i].extra = encode(entries[i]);
    return copy;
}

} // namespace

bool RmdThreading::Read(MemoryInputStream& view)
{
    m_pTables.clear();
    m_pTrailing.clear();
    m_pMessages.clear();
    m_pAuthorIndexes.clear();
    m_pMessageIndexes.clear();
    for (uint32_t i = 0; i < kTables && view.GetBytesRemaining(); ++i) {
        Ref<DOCStringTable> table = DOCStringTable::Create("STTB");
        table->m_bToEnd = false;
        if (!table->Read(view))
            return false;
        m_pTables.push_back(std::move(table));
    }
    m_pTrailing.resize(view.GetBytesRemaining());
    view.ReadDataEx(m_pTrailing.data(), 0, static_cast<uint32_t>(m_pTrailing.size()), true);
    const auto has = [&](Table table) { return m_pTables.size() > table; };
    m_bTypedMessages = has(kMessage)
        && TakeEntries(*m_pTables[kMessage], MDP::kLength, m_pMessages, [](const std::vector<uint8_t>& extra) {
               MDP mdp;
               mdp.FromBytes(extra);
               return mdp;
           });
    m_bTypedAuthorAttribs = has(kAuthorAttrib)
        && TakeEntries(*m_pTables[kAuthorAttrib], 2, m_pAuthorIndexes,
            [](const std::vector<uint8_t>& extra) { return static_cast<int16_t>(IndexOf(extra)); });
    m_bTypedMessageAttribs
        = has(kMessageAttrib) && TakeEntries(*m_pTables[kMessageAttrib], 2, m_pMessageIndexes, IndexOf);
    return true;
}

bool RmdThreading::Write(BaseBinaryOutputStream& stream) const
{
    for (uint32_t i = 0; i < m_pTables.size(); ++i) {
        RefPtr<DOCStringTable> table = m_pTables[i];
        if (i == kMessage && m_bTypedMessages)
            table = WithEntries(*table, m_pMessages, [](const MDP& mdp) { return mdp.ToBytes(); });
        else if (i == kAuthorAttrib && m_bTypedAuthorAttribs)
            table = WithEntries(
                *table, m_pAuthorIndexes, [](int16_t index) { return BytesOf(static_cast<uint16_t>(index)); });
        else if (i == kMessageAttrib && m_bTypedMessageAttribs)
            table = WithEntries(*table, m_pMessageIndexes, BytesOf);
        if (!table || !table->Write(stream))
            return false;
    }
    DOCWriter out { stream };
    out.Bytes(m_pTrailing);
    return out.ok;
}

bool DOCByteBlock::Read(MemoryInputStream& view)
{
    if (m_bVersionByte)
        m_ucVersion = view.ReadByte();
    m_pData.resize(view.GetBytesRemaining());
    view.ReadDataEx(m_pData.data(), 0, static_cast<uint32_t>(m_pData.size()), true);
    return true;
}

bool DOCByteBlock::Write(BaseBinaryOutputStream& stream) const
{
    DOCWriter out { stream };
    if (m_bVersionByte)
        out.U8(m_ucVersion);
    out.Bytes(m_pData);
    return out.ok;
}

} // namespace kelmo
