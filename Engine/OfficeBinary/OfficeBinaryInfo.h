#pragma once

// The per-file object through which the OfficeArt shape builders of a
// binary document get new shape ids. Ids are handed out from 2048 upward and
// never reused while the file is open; a reader raises the counter past
// every id it reads.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class OfficeBinaryInfo : public Object {
public:
    // The counter's value; the counter is then one higher.
    uint32_t GetNextContainerID() { return m_nextContainerID++; }
    // Raises the counter past an id already in use.
    void RaiseNextContainerIDPast(uint32_t spid)
    {
        if (spid != UINT32_MAX && spid >= m_nextContainerID)
            m_nextContainerID = spid + 1;
    }

protected:
    OfficeBinaryInfo() = default;

private:
    uint32_t m_nextContainerID = 2048;
};

} // namespace kelmo
