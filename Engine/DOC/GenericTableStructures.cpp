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

bool RmdThreading::Read(MemoryInputStream& view)
{
    m_pTables.clear();
    m_pTrailing.clear();
    for (uint32_t i = 0; i < kTables && view.GetBytesRemaining(); ++i) {
        Ref<DOCStringTable> table = DOCStringTable::Create("STTB");
        table->m_bToEnd = false;
        if (!table->Read(view))
            return false;
        m_pTables.push_back(std::move(table));
    }
    m_pTrailing.resize(view.GetBytesRemaining());
    view.ReadDataEx(m_pTrailing.data(), 0, static_cast<uint32_t>(m_pTrailing.size()), true);
    return true;
}

bool RmdThreading::Write(BaseBinaryOutputStream& stream) const
{
    for (const Ref<DOCStringTable>& table : m_pTables) {
        if (!table->Write(stream))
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
