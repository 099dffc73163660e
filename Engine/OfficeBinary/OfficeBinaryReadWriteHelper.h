#pragma once

// The per-file state that a binary format's reader and writer pass along;
// here the file's shape-id counter, which starts at 2048 and never hands out
// an id twice while the file is open.

#include "Platform/Foundation/Object.h"

#include <algorithm>
#include <cstdint>

namespace kelmo {

class OfficeBinaryReadWriteHelper : public Object {
public:
    static constexpr uint32_t kFirstContainerID = 0x800;

    static Ref<OfficeBinaryReadWriteHelper> Create() { return adoptRef(new OfficeBinaryReadWriteHelper()); }

    uint32_t GetNextContainerID() const { return m_nextContainerID; }
    // The counter moves to id + 1 when id is not below it, else stays. An id
    // of 0xFFFFFFFF would wrap the counter to 0 and hand out the ids again,
    // so it is taken as not a shape id.
    void UpdateNextContainerID(uint32_t id)
    {
        if (id == UINT32_MAX)
            return;
        m_nextContainerID = std::max(m_nextContainerID - 1, id) + 1;
    }

protected:
    OfficeBinaryReadWriteHelper() = default;

private:
    uint32_t m_nextContainerID = kFirstContainerID;
};

// The DOC file's helper: nothing beyond the counter yet.
class DOCReadWriteHelper final : public OfficeBinaryReadWriteHelper {
public:
    static Ref<DOCReadWriteHelper> Create() { return adoptRef(new DOCReadWriteHelper()); }

private:
    DOCReadWriteHelper() = default;
};

} // namespace kelmo
