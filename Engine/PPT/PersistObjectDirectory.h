#pragma once

// Persist ids to offsets in the "PowerPoint Document" stream, in the order
// the ids were first added. A map beside the list keeps add-or-replace and
// look-up constant-time, so building the directory of a large deck stays
// linear; the first entry of an id is the one that counts.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelmo {

struct PersistObjectEntry {
    uint32_t m_persistId = 0;
    uint32_t m_dwOffset = 0;
};

class PersistObjectDirectory final : public Object {
public:
    static Ref<PersistObjectDirectory> Create() { return adoptRef(new PersistObjectDirectory()); }

    // The id's entry gets the offset; a new id is appended.
    void AddOrReplacePersistObjectDirectoryPair(uint32_t persistId, uint32_t offset);
    // False, leaving offset alone, for an id the directory does not hold:
    // a missing id names no record (never the stream's first one).
    bool LookupEntryOffset(uint32_t persistId, uint32_t& offset) const;

    const std::vector<PersistObjectEntry>& GetEntries() const noexcept { return m_pEntries; }

private:
    PersistObjectDirectory() = default;

    // Ids below kDenseIds (nearly every deck's: they count up from 1) find
    // their entry through a table (entry index + 1, 0 for none), larger
    // ones through the map; the table's size stays bounded whatever ids a
    // file names.
    static constexpr uint32_t kDenseIds = 1u << 16;
    std::vector<PersistObjectEntry> m_pEntries;
    std::vector<uint32_t> m_dense;
    std::unordered_map<uint32_t, size_t> m_index;
};

} // namespace kelmo
