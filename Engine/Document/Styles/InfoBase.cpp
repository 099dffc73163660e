/*
 * Keeps a formatting value's owner link and answers from it which document, parent or root the
 * value belongs to. SetOwner classifies the owner once, and GetDocument switches on that kind,
 * walking the chain only when the owner is another value. The internal-calls functions act on the
 * root document found this way. Only the mask is serialised, so a value read from a stream keeps
 * the owner it already had.
 */
#include "Engine/Document/Styles/InfoBase.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/StyleLimits.h"

namespace kelmo {

void InfoBase::SetOwner(Object* owner)
{
    m_pOwner_ = owner;
    // The node pointer and the kind must change together with the raw owner, since GetDocument
    // dereferences and casts by kind without testing again.
    m_pOwnerNode = dynamic_cast<BaseChildObject1*>(owner);
    if (!owner)
        m_ownerKind = OwnerKind::None;
    else if (m_pOwnerNode)
        m_ownerKind = OwnerKind::Node;
    else if (dynamic_cast<DocumentBase*>(owner))
        m_ownerKind = OwnerKind::Document;
    else if (dynamic_cast<InfoBase*>(owner))
        m_ownerKind = OwnerKind::Info;
    else if (dynamic_cast<NamedStyle*>(owner))
        m_ownerKind = OwnerKind::NamedStyle;
    else
        m_ownerKind = OwnerKind::Other;
}

Object* InfoBase::GetOwningObject() const
{
    // Values own values only a few levels deep; the cap keeps a crafted
    // owner loop finite.
    Object* owner = m_pOwner_;
    for (uint32_t step = 0; step < StyleLimits::kMaxResolutionDepth; ++step) {
        auto* info = dynamic_cast<InfoBase*>(owner);
        // A null owner also ends the walk here, as the cast of null gives null, and the result is
        // then null.
        if (!info)
            return owner;
        owner = info->m_pOwner_;
    }
    return nullptr;
}

Object* InfoBase::GetOwnersParent() const
{
    return m_pOwnerNode ? m_pOwnerNode->GetParent() : nullptr;
}

DocumentBase* InfoBase::GetDocument() const
{
    switch (m_ownerKind) {
    case OwnerKind::None:
    case OwnerKind::Other:
        return nullptr;
    case OwnerKind::Node:
        return m_pOwnerNode->GetDocument();
    case OwnerKind::NamedStyle:
        // The static cast relies on the kind SetOwner found with a dynamic cast.
        return static_cast<NamedStyle*>(m_pOwner_)->GetDocument();
    case OwnerKind::Document:
        return static_cast<DocumentBase*>(m_pOwner_);
    case OwnerKind::Info:
        break;
    }
    // Each step either answers or moves to the next owner. For a value owned by a value owned by a
    // node, the first step moves on and the second asks the node.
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
    // Reached with null for an unowned chain, or with the owner where the depth cap stopped the
    // walk; GetOwningObject returns null in that second case.
    return owner;
}

bool InfoBase::InternalCallsAllowed() const
{
    DocumentBase* root = GetRootDocument();
    return root ? root->InternalCallsAllowed() : true;
}

bool InfoBase::SetInternalCallsAllowed(bool allowed)
{
    DocumentBase* root = GetRootDocument();
    // InfoInternalCalls keeps this result and passes it back when its scope ends. Without a root
    // document nothing is stored, so the bracket has no effect.
    return root ? root->SetInternalCallsAllowed(allowed) : true;
}

void InfoBase::Copy(InfoBase& target) const
{
    target.SetMask(m_wMask_);
    // Going through SetOwner refreshes the target's kind and node pointer too. A caller that wants
    // the copy under another owner must set it after copying.
    target.SetOwner(m_pOwner_);
}

uint32_t InfoBase::GetLength(Object*) const
{
    return 2;
}

bool InfoBase::Read(BaseBinaryInputStream& stream, Object*)
{
    // Read into a local so that a short stream leaves the old mask in place.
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
