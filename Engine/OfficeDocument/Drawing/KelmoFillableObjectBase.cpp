/*
 * Gives a drawing object an optional fill that can be shared but points to one parent only.
 * Objects without a fill are drawn with one found further up the parent chain.
 */
#include "Engine/OfficeDocument/Drawing/KelmoFillableObjectBase.h"

namespace kelmo {

KelmoFillableObjectBase::~KelmoFillableObjectBase()
{
    // A shared fill may have another parent by now; only a pointer to this object is cleared.
    if (m_pFillStyle && m_pFillStyle->GetParent() == this)
        m_pFillStyle->SetParent(nullptr);
}

KelmoFillStyle* KelmoFillableObjectBase::GetOrCreateFillStyle()
{
    if (!m_pFillStyle)
        m_pFillStyle = KelmoFillStyle::Create(this);
    return m_pFillStyle.get();
}

void KelmoFillableObjectBase::SetFillStyle_(KelmoFillStyle* fill)
{
    if (fill == m_pFillStyle.get())
        return;
    if (m_pFillStyle && m_pFillStyle->GetParent() == this)
        m_pFillStyle->SetParent(nullptr);
    m_pFillStyle = fill;
    if (fill)
        fill->SetParent(this);
}

void KelmoFillableObjectBase::Copy(KelmoObjectBase& dst) const
{
    KelmoObjectBase::Copy(dst);
    auto* target = DynamicCast<KelmoFillableObjectBase>(&dst);
    // A source without a fill leaves the destination's as it was.
    if (target && m_pFillStyle)
        m_pFillStyle->Copy(*target->GetOrCreateFillStyle());
}

void KelmoFillableObjectBase::Copy_(KelmoObjectBase& dst) const
{
    KelmoObjectBase::Copy_(dst);
    auto* target = DynamicCast<KelmoFillableObjectBase>(&dst);
    if (target && m_pFillStyle)
        m_pFillStyle->Copy_(*target->GetOrCreateFillStyle());
}

KelmoFillStyle* KelmoFillableObjectBase::GetDisplayFillStyle() const
{
    const Object* at = this;
    // Looks at this object and up to 64 parents, so even a looped parent chain ends. Nothing is
    // created on the way.
    for (int step = 0; at && step <= kMaxFillParents; ++step) {
        if (const auto* fillable = DynamicCast<KelmoFillableObjectBase>(at); fillable && fillable->GetFillStyle())
            return fillable->GetFillStyle();
        const auto* object = DynamicCast<KelmoObjectBase>(at);
        at = object ? object->GetParent() : nullptr;
    }
    return nullptr;
}

} // namespace kelmo
