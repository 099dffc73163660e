/*
 * Adds and looks up persist ids by two routes that share one entry list: ids below kDenseIds index
 * a growing table, the rest go through a hash map. Both hold positions in the list, so entries can
 * be overwritten or appended, but removing or reordering them would break look-ups.
 */
#include "Engine/PPT/PersistObjectDirectory.h"

#include <algorithm>

namespace kelmo {

void PersistObjectDirectory::AddOrReplacePersistObjectDirectoryPair(uint32_t persistId, uint32_t offset)
{
    if (persistId < kDenseIds) {
        // Doubling keeps growth cheap for rising ids: id 5 first makes 6 slots, then id 6 makes
        // 12. New slots are 0, meaning no entry.
        if (persistId >= m_dense.size())
            m_dense.resize(std::min<size_t>(kDenseIds, std::max<size_t>(persistId + 1, 2 * m_dense.size())));
        uint32_t& at = m_dense[persistId];
        if (at) {
            m_pEntries[at - 1].m_dwOffset = offset;
            return;
        }
        m_pEntries.push_back({ persistId, offset });
        // The size after the append is the new entry's index + 1.
        at = static_cast<uint32_t>(m_pEntries.size());
        return;
    }
    auto [at, added] = m_index.try_emplace(persistId, m_pEntries.size());
    if (added)
        m_pEntries.push_back({ persistId, offset });
    else
        m_pEntries[at->second].m_dwOffset = offset;
}

bool PersistObjectDirectory::LookupEntryOffset(uint32_t persistId, uint32_t& offset) const
{
    if (persistId < kDenseIds) {
        if (persistId >= m_dense.size() || !m_dense[persistId])
            return false;
        offset = m_pEntries[m_dense[persistId] - 1].m_dwOffset;
        return true;
    }
    auto at = m_index.find(persistId);
    if (at == m_index.end())
        return false;
    offset = m_pEntries[at->second].m_dwOffset;
    return true;
}

} // namespace kelmo
