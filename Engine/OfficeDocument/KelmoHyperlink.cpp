/*
 * Copies a link's type, and its URL for web links; otherwise the target's URL stays.
 */
#include "Engine/OfficeDocument/KelmoHyperlink.h"

namespace kelmo {

void KelmoHyperlink::CopyKelmoHyperlinkMembers(KelmoHyperlink& other) const
{
    other.m_type = m_type;
    if (m_type == kTypeURL)
        other.m_url = CopyOrNone(m_url.get());
}

} // namespace kelmo
