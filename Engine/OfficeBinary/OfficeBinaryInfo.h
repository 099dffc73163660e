#pragma once

// The per-file object through which the OfficeArt shape builders of a
// binary document get new shape ids and the format's records of a new
// shape. It owns the file's read/write helper, which holds the shape-id
// counter: ids are handed out from 2048 upward and never reused while the
// file is open; a reader raises the counter past every id it reads.

#include "Engine/OfficeBinary/OfficeBinaryReadWriteHelper.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class OfficeArtSpContainer;
class OfficeArtSpgrContainerFileBlock;

class OfficeBinaryInfo : public Object {
public:
    // The file's helper (borrowed). A format's info class sets its own when
    // made; an info without one gets a plain helper the first time it is
    // asked, so that ids are never handed out from nowhere.
    OfficeBinaryReadWriteHelper* GetReadWriteHelper()
    {
        if (!m_pReadWriteHelper_)
            m_pReadWriteHelper_ = OfficeBinaryReadWriteHelper::Create();
        return m_pReadWriteHelper_.get();
    }
    void SetReadWriteHelper(RefPtr<OfficeBinaryReadWriteHelper> helper) { m_pReadWriteHelper_ = std::move(helper); }

    // The counter's value; the counter is then one higher.
    uint32_t GetNextContainerID()
    {
        OfficeBinaryReadWriteHelper* helper = GetReadWriteHelper();
        uint32_t id = helper->GetNextContainerID();
        helper->UpdateNextContainerID(id);
        return id;
    }
    // The last id handed out or seen: the counter less one.
    uint32_t GetHighestContainerID() { return GetReadWriteHelper()->GetNextContainerID() - 1; }
    // Raises the counter past an id already in use (0xFFFFFFFF is no id).
    void RaiseNextContainerIDPast(uint32_t spid) { GetReadWriteHelper()->UpdateNextContainerID(spid); }

    // Hooks through which a format gives a newly built shape container its
    // client records; nothing in the base.
    virtual void SetupClientAnchor(OfficeArtSpContainer*) { }
    virtual void SetupClientData(OfficeArtSpContainer*) { }
    virtual void SetupClientTextBox(OfficeArtSpContainer*) { }
    // A new group file block of the format (owned by the caller); none in
    // the base.
    virtual RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock();

protected:
    OfficeBinaryInfo() = default;

    RefPtr<OfficeBinaryReadWriteHelper> m_pReadWriteHelper_;
};

} // namespace kelmo
