/*
 * Answers a value's questions about its surroundings by climbing the chain of owners, and copies
 * and streams its 16-bit mask. Values may be owned by other values, so the climbs pass through
 * each InfoBase until they meet another kind of object, within a fixed number of steps. The
 * internal-calls flag is not held here: it is reached through GetDocument and then that document's
 * root.
 */
#include "Engine/Document/InfoBase.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/BaseChildObject1.h"
#include "Engine/Document/NamedStyle.h"
#include "Engine/Document/StyleLimits.h"

namespace kelmo {

Object* InfoBase::GetOwningObject() const
{
    // Values own values only a few levels deep; the cap keeps a crafted
    // owner loop finite.
    Object* owner = m_pOwner_;
    for (uint32_t step = 0; step < StyleLimits::kMaxResolutionDepth; ++step) {
        auto* info = dynamic_cast<InfoBase*>(owner);
        if (!info)
            return owner;
        owner = info->m_pOwner_;
    }
    return nullptr;
}

// Looks at the direct owner only: a value nested in another value gets null, even if a node lies
// further up.
Object* InfoBase::GetOwnersParent() const
{
    if (auto* node = dynamic_cast<BaseChildObject1*>(m_pOwner_))
        return node->GetParent();
    return nullptr;
}

// For a value owned by a value owned by a node, step 0 moves up to the outer value and step 1
// returns the node's document. An owner of any other kind ends the search with null.
DocumentBase* InfoBase::GetDocument() const
{
    Object* owner = m_pOwner_;
    for (uint32_t step = 0; owner && step < StyleLimits::kMaxResolutionDepth; ++step) {
        if (auto* document = dynamic_cast<DocumentBase*>(owner))
            return document;
        if (auto* node = dynamic_cast<BaseChildObject1*>(owner))
            return node->GetDocument();
        if (auto* style = dynamic_cast<NamedStyle*>(owner))
            return style->GetDocument();
        auto* info = dynamic_cast<InfoBase*>(owner);
        if (!info)
            return nullptr;
        owner = info->m_pOwner_;
    }
    return nullptr;
}

DocumentBase* InfoBase::GetRootDocument() const
{
    DocumentBase* document = GetDocument();
    return document ? document->GetRootDocument() : nullptr;
}

Object* InfoBase::GetRootParent() const
{
    Object* owner = m_pOwner_;
    for (uint32_t step = 0; owner && step < StyleLimits::kMaxResolutionDepth; ++step) {
        if (auto* node = dynamic_cast<BaseChildObject1*>(owner))
            return node->GetTopLevelParent_();
        auto* info = dynamic_cast<InfoBase*>(owner);
        if (!info)
            return owner;
        owner = info->m_pOwner_;
    }
    return owner;
}

bool InfoBase::InternalCallsAllowed() const
{
    DocumentBase* root = GetRootDocument();
    return root ? root->InternalCallsAllowed() : true;
}

bool InfoBase::SetInternalCallsAllowed(bool allowed)
{
    // Without a root document nothing is stored, yet the result is true.
    DocumentBase* root = GetRootDocument();
    return root ? root->SetInternalCallsAllowed(allowed) : true;
}

void InfoBase::Copy(InfoBase& target) const
{
    target.SetMask(m_wMask_);
    // The target gets this value's owner, not this value, so both then resolve to the same
    // document.
    target.SetOwner(m_pOwner_);
}

uint32_t InfoBase::GetLength(Object*) const
{
    // The two bytes of the mask, as Write emits them; the owner is not streamed.
    return 2;
}

bool InfoBase::Read(BaseBinaryInputStream& stream, Object*)
{
    uint16_t mask = 0;
    if (!MobileHelperBinary::ReadUShort(&stream, &mask, false))
        return false;
    m_wMask_ = mask;
    return true;
}

bool InfoBase::Write(BaseBinaryOutputStream& stream, Object*) const
{
    return MobileHelperBinary::WriteUShort(&stream, m_wMask_);
}

} // namespace kelmo
