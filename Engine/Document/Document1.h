#pragma once

// A word-processing document: a content root of sections. (So far what the
// tree asks of it; the editing work completes it.)

#include "Engine/Document/ListLevelGroup.h"
#include "Engine/Document/NamedStyle.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <functional>
#include <vector>

namespace kelmo {

class Document1 : public DocumentBase {
public:
    // A document whose content holds one section (which holds one empty
    // paragraph once asked).
    static Ref<Document1> Create();
    // A document with an empty content root, for readers that fill it.
    static Ref<Document1> CreateEmpty();

    // The style sheet, in the order added; the document owns the styles.
    const std::vector<Ref<NamedStyle>>& GetNamedStyles() const { return m_namedStyles; }
    // A new named style of this document, added to the sheet; borrowed.
    NamedStyle* AddNamedStyle(const String& name, int32_t type);
    // The first style of that name (exact match), borrowed, or none.
    NamedStyle* FindStyleByName(const String* name) override;

    // The document's list definitions, in the order added; the document
    // owns them. Adding asks the backing for its list (MakeLowLevelList).
    const std::vector<Ref<DocumentListLevelGroup>>& GetListLevelGroups() const { return m_listLevelGroups; }
    void AddListLevelGroup(Ref<DocumentListLevelGroup> group);
    // What binds a new group to a list of the backing (none: unbound); the
    // writer of a format without one binds it when it saves.
    std::function<RefPtr<Object>(DocumentListLevelGroup&)> MakeLowLevelList;

    // Whether lines in table cells may snap to the document grid.
    bool GetAdjustLineHeightInTable() const { return m_bAdjustLineHeightInTable; }
    void SetAdjustLineHeightInTable(bool value) { m_bAdjustLineHeightInTable = value; }

    // ---- Revisions ----
    // Whether edits are recorded as tracked changes.
    bool TrackChangesEnabled() const { return m_bTrackChanges; }
    void SetTrackChangesEnabled(bool value) { m_bTrackChanges = value; }
    // The change number the next revision record takes (1 in a new
    // document); Allocate hands it out and advances it.
    uint32_t GetNextTrackChangeNumber() const { return m_uiNextTrackChangeNumber; }
    void SetNextTrackChangeNumber(uint32_t number) { m_uiNextTrackChangeNumber = number; }
    uint32_t AllocateNextTrackChangeNumber();
    // The author list, and the index of the author whose edits are made
    // now (0xFFFFFFFF: none yet).
    uint32_t GetAuthorIndex() const { return m_uiAuthorIndex; }
    void SetAuthorIndex(uint32_t index) { m_uiAuthorIndex = index; }
    // The index of the author of that name ignoring case, added when
    // missing.
    uint32_t GetOrAddAuthor(const String& name);
    // Borrowed; null out of range.
    String* GetAuthor(uint32_t index) const { return index < m_authors.size() ? m_authors[index].get() : nullptr; }

protected:
    Document1();

private:
    std::vector<Ref<NamedStyle>> m_namedStyles;
    std::vector<Ref<DocumentListLevelGroup>> m_listLevelGroups;
    bool m_bAdjustLineHeightInTable = false;
    bool m_bTrackChanges = false;
    uint32_t m_uiNextTrackChangeNumber = 1;
    uint32_t m_uiAuthorIndex = 0xFFFFFFFF;
    std::vector<Ref<String>> m_authors;
};

} // namespace kelmo
