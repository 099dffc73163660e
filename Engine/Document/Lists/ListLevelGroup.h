#pragma once

// The levels of one list definition, by level (empty slots allowed). The
// document's list definitions own their groups; paragraphs' list
// information shares one, or holds a private clone after its first change.
// A template (the default bulleted and numbered lists) is never changed in
// place: whoever writes to it works on a clone.

#include "Engine/Document/Lists/ListLevelStyle.h"

#include <vector>

namespace kelmo {

class ListLevelGroupBase : public Object {
public:
    virtual uint32_t CountLevels() const { return static_cast<uint32_t>(m_levels.size()); }
    // The slide and sheet text kind (NonDocumentListLevelGroup).
    virtual bool IsNonDocumentGroup() const { return false; }
    bool IsReadOnly() const { return m_isReadOnly; }
    bool IsTemplate() const { return m_isTemplate; }
    // The backing's list definition (shared), or none.
    Object* GetLowLevelDocumentList() const { return m_pLowLevelDocumentList.get(); }
    void SetLowLevelDocumentList(RefPtr<Object> list) { m_pLowLevelDocumentList = std::move(list); }

protected:
    ListLevelGroupBase(bool readOnly, bool isTemplate) : m_isReadOnly(readOnly), m_isTemplate(isTemplate) { }

    std::vector<RefPtr<ListLevelStyleBase>> m_levels;
    bool m_isReadOnly;
    bool m_isTemplate;
    RefPtr<Object> m_pLowLevelDocumentList;
};

class DocumentListLevelGroup final : public ListLevelGroupBase {
public:
    static Ref<DocumentListLevelGroup> Create(bool readOnly, bool isTemplate)
    {
        return adoptRef(new DocumentListLevelGroup(readOnly, isTemplate));
    }

    // The level's style, borrowed; none for an empty slot or a level at or
    // past the count.
    DocumentListLevelStyle* GetListLevelStyleAt(uint32_t level) const;
    // Grows with empty slots up to the level (0-8; higher levels are
    // ignored) and shares the style there.
    void SetListLevelStyleAt(uint32_t level, RefPtr<DocumentListLevelStyle> style);
    // Same read-only flag, not a template, no backing link; each level
    // cloned. The document argument is where the clone will live.
    Ref<DocumentListLevelGroup> Clone(Object* document) const;
    bool Match(const DocumentListLevelGroup& other) const;
    // Both have a backing link and it is the same.
    bool MatchIds(const DocumentListLevelGroup& other) const
    {
        return m_pLowLevelDocumentList && m_pLowLevelDocumentList.get() == other.m_pLowLevelDocumentList.get();
    }

    // An instance of a list that restarts some of its levels at its first
    // item and otherwise counts on with the list's other instances: the
    // group they count with (shared), and the restarted levels, a bit
    // each. A clone counts alone.
    void SetCountsWith_(RefPtr<DocumentListLevelGroup> group, uint32_t restartedLevels)
    {
        if (group.get() == this)
            return;
        if (group)
            group->m_countedWith = true;
        m_countsWith = std::move(group);
        m_restartedLevels = restartedLevels;
    }
    // The group whose counters this one's items share: the one it counts
    // with, else itself.
    const DocumentListLevelGroup& GetCounterGroup() const { return m_countsWith ? *m_countsWith : *this; }
    // Whether other groups' items share this group's counters, or it shares
    // another's.
    bool SharesCounters() const { return m_countedWith || m_countsWith; }
    bool RestartsLevel(uint32_t level) const { return m_countsWith && level < 32 && (m_restartedLevels >> level & 1); }

private:
    DocumentListLevelGroup(bool readOnly, bool isTemplate) : ListLevelGroupBase(readOnly, isTemplate) { }

    RefPtr<DocumentListLevelGroup> m_countsWith;
    uint32_t m_restartedLevels = 0;
    bool m_countedWith = false;
};

} // namespace kelmo

namespace kelmo {

// What a list record of the node form needs from its serialisation context:
// the writing document's index of a level group, and on reading the group
// at an index when the form comes from the same document. A context
// without it writes no index and reads only the list style.
class ListLevelGroupTable {
public:
    static constexpr uint32_t kNoIndex = 0xFFFFFFFF;
    virtual ~ListLevelGroupTable() = default;
    virtual uint32_t FindListLevelGroupIndex(const DocumentListLevelGroup* group) const = 0;
    virtual DocumentListLevelGroup* GetListLevelGroupAtIndex(uint32_t index) const = 0;
    virtual bool GetIsReadingFromSource() const = 0;
};

} // namespace kelmo
