#include "Engine/OfficeBinary/WMFObject.h"

namespace kelmo {

const META_PLACEABLERecord* WMFObject::GetPlaceable() const
{
    return dynamic_cast<const META_PLACEABLERecord*>(m_pHeaderRecord.get());
}

const META_HEADERRecord* WMFObject::GetHeader() const
{
    if (const auto* header = dynamic_cast<const META_HEADERRecord*>(m_pHeaderRecord.get()))
        return header;
    if (!m_pRecords.empty())
        return dynamic_cast<const META_HEADERRecord*>(m_pRecords.front().get());
    return nullptr;
}

} // namespace kelmo
