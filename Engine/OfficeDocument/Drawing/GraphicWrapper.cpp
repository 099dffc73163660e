/*
 * Manages the links between a host, this wrapper and the graphic it holds, cutting parent pointers
 * whenever one of them leaves.
 */
#include "Engine/OfficeDocument/Drawing/GraphicWrapper.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

namespace kelmo {

GraphicWrapper::~GraphicWrapper()
{
    if (m_pGraphic && m_pGraphic->GetParent() == this)
        m_pGraphic->SetParent_(nullptr);
}

void GraphicWrapper::SetGraphic(KelmoObjectBase* object)
{
    if (object == m_pGraphic.get())
        return;
    // The local reference keeps the old graphic alive through both release calls, which are needed
    // because its parent may be the host or this wrapper.
    RefPtr<KelmoObjectBase> old = std::move(m_pGraphic);
    m_pGraphic = object;
    if (old) {
        if (m_pParent)
            old->ReleaseFromParent(m_pParent);
        old->ReleaseFromParent(this);
    }
}

bool GraphicWrapper::IsGroup() const
{
    return DynamicCast<KelmoObjectGroup>(m_pGraphic.get());
}

void GraphicWrapper::ReleaseFromParent(Object* parent)
{
    if (parent == m_pParent)
        m_pParent = nullptr;
    if (m_pGraphic)
        m_pGraphic->ReleaseFromParent(parent);
}

} // namespace kelmo
