/*
 * Stores level styles by level number for one list, and copies and compares them slot by slot,
 * with empty slots kept as they are.
 */
#include "Engine/Document/Lists/ListLevelGroup.h"

#include "Engine/Document/Lists/ListLimits.h"

namespace kelmo {

DocumentListLevelStyle* DocumentListLevelGroup::GetListLevelStyleAt(uint32_t level) const
{
    if (level >= m_levels.size())
        return nullptr;
    // The cast holds because slots are filled only by SetListLevelStyleAt or by cloning such
    // slots.
    return static_cast<DocumentListLevelStyle*>(m_levels[level].get());
}

void DocumentListLevelGroup::SetListLevelStyleAt(uint32_t level, RefPtr<DocumentListLevelStyle> style)
{
    if (level >= ListLimits::kLevelCount)
        return;
    // Setting level 3 in an empty group gives four slots, with 0 to 2 empty.
    if (m_levels.size() <= level)
        m_levels.resize(level + 1);
    m_levels[level] = std::move(style);
}

Ref<DocumentListLevelGroup> DocumentListLevelGroup::Clone(Object*) const
{
    Ref<DocumentListLevelGroup> made = Create(m_isReadOnly, false);
    made->m_levels.resize(m_levels.size());
    for (size_t i = 0; i < m_levels.size(); ++i) {
        // Empty slots are skipped but keep their place, so levels do not shift.
        if (m_levels[i])
            made->m_levels[i] = m_levels[i]->Clone();
    }
    return made;
}

bool DocumentListLevelGroup::Match(const DocumentListLevelGroup& other) const
{
    // Trailing empty slots count: three levels never match the same three plus an empty one.
    if (m_levels.size() != other.m_levels.size())
        return false;
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const ListLevelStyleBase* a = m_levels[i].get();
        const ListLevelStyleBase* b = other.m_levels[i].get();
        if (!a || !b) {
            if (a != b)
                return false;
        } else if (!a->Match(*b)) {
            return false;
        }
    }
    return true;
}

} // namespace kelmo
