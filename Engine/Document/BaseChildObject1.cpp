/*
 * Keeps the tree's parent links in step with ownership and finds the paragraph at a text offset.
 * Nodes own their children by reference but point back to the parent with a bare pointer, so
 * adding sets that pointer and destruction clears it. The search needs siblings in ascending
 * offset order.
 */
#include "Engine/Document/BaseChildObject1.h"

#include "Engine/Document/DocumentObject1.h"

#include <algorithm>

namespace kelmo {

BaseChildObject1::~BaseChildObject1()
{
    for (const Ref<BaseChildObject1>& child : m_children) {
        // A child since added under another parent keeps that newer link.
        if (child->m_pParent == this)
            child->m_pParent = nullptr;
    }
}

void BaseChildObject1::AppendChild_(Ref<BaseChildObject1>&& child)
{
    child->m_pParent = this;
    m_children.push_back(std::move(child));
}

DocumentObject1* BaseChildObject1::GetParagraphAtOffset(uint32_t offset) const
{
    // One step down per level: the last child starting at or before offset
    // is the only one that can hold it.
    const BaseChildObject1* node = this;
    while (node) {
        if (const auto* paragraph = DynamicCast<DocumentObject1>(node))
            return paragraph->Holds(offset) ? const_cast<DocumentObject1*>(paragraph) : nullptr;
        const auto& children = node->m_children;
        // With children starting at 0 and 10, offset 12 finds no later start, so the child at 10
        // is tried.
        auto after = std::upper_bound(children.begin(), children.end(), offset,
            [](uint32_t value, const Ref<BaseChildObject1>& child) { return value < child->m_uiGlyphOffset; });
        if (after == children.begin())
            return nullptr;
        const BaseChildObject1* candidate = std::prev(after)->get();
        if (!candidate->Holds(offset))
            return nullptr;
        node = candidate;
    }
    return nullptr;
}

} // namespace kelmo
