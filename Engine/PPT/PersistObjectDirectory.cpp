#include "Engine/PPT/PersistObjectDirectory.h"

namespace kelmo {

void PersistObjectDirectory::AddOrReplacePersistObjectDirectoryPair(uint32_t persistId, uint32_t offset)
{
    auto [at, added] = m_index.try_emplace(persistId, m_pEntries.size());
    if (added)
        m_pEntries.push_back({ persistId, offset });
    else
        m_pEntries[at->second].m_dwOffset = offset;
}

bool PersistObjectDirectory::LookupEntryOffset(uint32_t persistId, uint32_t& offset) const
{
    auto at = m_index.find(persistId);
    if (at == m_index.end())
        return false;
    offset = m_pEntries[at->second].m_dwOffset;
    return true;
}

} // namespace kelmo
