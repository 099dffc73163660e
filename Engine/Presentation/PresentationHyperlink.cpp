/*
 * Resolves a link's target slide through its GUID at the time of asking, so the link stores no
 * position that reordering slides could make stale.
 */
#include "Engine/Presentation/PresentationHyperlink.h"

#include "Engine/Presentation/PresentationDocument.h"

namespace kelmo {

int PresentationHyperlink::GetSlideIndex(const PresentationDocument& document) const
{
    return m_slideGUID ? document.FindSlideIndexByGUID(*m_slideGUID) : -1;
}

void PresentationHyperlink::SetSlideGUID(const UID_CLASS& guid)
{
    if (!m_slideGUID)
        m_slideGUID.emplace();
    guid.CopyTo(*m_slideGUID);
}

void PresentationHyperlink::SetSlidePPTXTargetId(const String* id)
{
    m_slidePPPTXTargetId = id ? id->Copy() : String::Create(u"");
}

Ref<PresentationHyperlink> PresentationHyperlink::Clone() const
{
    Ref<PresentationHyperlink> copy = Create(m_type);
    if (m_type == kTypeURL)
        copy->SetURL(m_url.get());
    if (m_slidePPPTXTargetId)
        copy->SetSlidePPTXTargetId(m_slidePPPTXTargetId.get());
    // SetType leaves a stored GUID in place, so a link changed from type 8 may still hold one; the
    // copy does not inherit it.
    if (m_type == kTypeSlide && m_slideGUID)
        copy->SetSlideGUID(*m_slideGUID);
    return copy;
}

} // namespace kelmo
