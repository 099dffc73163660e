#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"

#include <algorithm>

namespace kelmo {

std::vector<OfficeArtFOPTE>::iterator OfficeArtPropertyBase::LowerBound(uint16_t id)
{
    return std::lower_bound(m_fopt.begin(), m_fopt.end(), id,
        [](const OfficeArtFOPTE& entry, uint16_t value) { return entry.opid.opid < value; });
}

OfficeArtFOPTE* OfficeArtPropertyBase::GetProperty(uint16_t id)
{
    id &= kPropertyIdMask;
    auto at = LowerBound(id);
    return at != m_fopt.end() && at->opid.opid == id ? &*at : nullptr;
}

const OfficeArtFOPTE* OfficeArtPropertyBase::GetProperty(uint16_t id) const
{
    return const_cast<OfficeArtPropertyBase*>(this)->GetProperty(id);
}

OfficeArtFOPTE* OfficeArtPropertyBase::GetOrCreateProperty(uint16_t id, uint32_t value)
{
    id &= kPropertyIdMask;
    auto at = LowerBound(id);
    if (at != m_fopt.end() && at->opid.opid == id)
        return &*at;
    OfficeArtFOPTE entry;
    entry.opid.opid = id;
    entry.op = value;
    return &*m_fopt.insert(at, entry);
}

bool OfficeArtPropertyBase::DeleteProperty(uint16_t id)
{
    id &= kPropertyIdMask;
    auto at = LowerBound(id);
    if (at == m_fopt.end() || at->opid.opid != id)
        return false;
    m_fopt.erase(at);
    return true;
}

} // namespace kelmo
