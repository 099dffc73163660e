/*
 * Fills and copies the record of who made a change and when, taking change numbers from the
 * document's counter and keeping that counter ahead of numbers set from outside.
 */
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"

#include "Engine/Document/Document1.h"

namespace kelmo {

void Quv_TrackChangeInfo::Setup(Document1& document)
{
    m_uiTrackChangeNumber = document.AllocateNextTrackChangeNumber();
    m_uiAuthorIndex = document.GetAuthorIndex();
    m_pdtTimestamp_ = Date::Now();
}

void Quv_TrackChangeInfo::SetTrackChangeNumber(Document1& document, uint32_t number)
{
    m_uiTrackChangeNumber = number;
    // With the next number at 5, storing 9 moves it to 10 and storing 3 leaves it; UINT32_MAX
    // stays put, since adding 1 would wrap to 0.
    if (number >= document.GetNextTrackChangeNumber())
        document.SetNextTrackChangeNumber(number == UINT32_MAX ? UINT32_MAX : number + 1);
}

Ref<Quv_TrackChangeInfo> Quv_TrackChangeInfo::Clone() const
{
    Ref<Quv_TrackChangeInfo> copy = Create();
    copy->m_uiTrackChangeNumber = m_uiTrackChangeNumber;
    copy->m_uiAuthorIndex = m_uiAuthorIndex;
    copy->m_pdtTimestamp_ = m_pdtTimestamp_;
    return copy;
}

} // namespace kelmo
