#pragma once

// The two kinds of list information. A word-processing paragraph's levels
// come from a document-wide level group, shared until the first change
// (copy on write), with an optional own override of one level. Slide and
// sheet text carries its own level style per paragraph.
//
// Binary forms (little-endian). Document: marker 1, mask (u16), is-list
// byte, and for a list item the list style of level 0 (u32) and the group's
// index in the writing document's list definitions (u32, 0xFFFFFFFF for
// none). Non-document: marker 0, mask. Each kind reads the other's record
// and skips what it cannot use.

#include "Engine/Document/Lists/ListInfoBase.h"
#include "Engine/Document/Lists/ListLevelGroup.h"

namespace kelmo {

class DocumentListInfo final : public ListInfoBase {
public:
    static Ref<DocumentListInfo> Create(Object* owner = nullptr) { return adoptRef(new DocumentListInfo(owner)); }

    RefPtr<ListInfoBase> CreateObject(Object* owner) const override { return Create(owner); }
    void Copy(InfoBase& target) const override;
    RefPtr<ListLevelStyleBase> CreateListLevelStyle() const override { return DocumentListLevelStyle::Create(); }

    int32_t GetListStyle(uint32_t level) const override;
    int32_t GetListStyle_(uint32_t level) const override;
    // Own override, else the group's level, else none.
    ListLevelStyleBase* GetListLevelStyle_(uint32_t level) const override;
    uint32_t CountLevels_() const;

    DocumentListLevelGroup* GetListLevelGroup_() const { return m_listLevelGroup.get(); }
    bool GetSharesListLevelGroup() const { return m_sharesListLevelGroup; }
    void SetListLevelGroup_(RefPtr<DocumentListLevelGroup> group, bool shares)
    {
        m_sharesListLevelGroup = shares;
        m_listLevelGroup = std::move(group);
    }
    // The group to change: made when missing; a shared group or a template
    // is first replaced by a private clone.
    DocumentListLevelGroup* GetListLevelGroupForWriting();
    // A list without a group takes the shared default group of its style
    // (2: numbered, else bulleted), shared and never changed in place;
    // nothing for no list or one that has a group.
    void GiveSharedListLevelGroup();
    // Puts the own level style into the writable group at its level.
    void ApplyListLevelStyleToGroup_();

    static constexpr uint8_t kMarker = 1;
    uint32_t GetLength(Object* context) const override;
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;
    // Passes over the rest of a document record after its marker and mask.
    static bool SkipReadWriteInfo(BaseBinaryInputStream& stream);

private:
    explicit DocumentListInfo(Object* owner) : ListInfoBase(owner) { }

    bool m_sharesListLevelGroup = false;
    RefPtr<DocumentListLevelGroup> m_listLevelGroup;
};

class NonDocumentListInfo final : public ListInfoBase {
public:
    static Ref<NonDocumentListInfo> Create(Object* owner = nullptr) { return adoptRef(new NonDocumentListInfo(owner)); }

    RefPtr<ListInfoBase> CreateObject(Object* owner) const override { return Create(owner); }
    RefPtr<ListLevelStyleBase> CreateListLevelStyle() const override { return NonDocumentListLevelStyle::Create(); }
    int32_t GetListStyle_(uint32_t level) const override
    {
        return ListLevelStyleBase::ListStyleFromType(GetListType(level));
    }
    // A list item gets its own level style on first use.
    ListLevelStyleBase* GetListLevelStyle_(uint32_t level) const override;

    static constexpr uint8_t kMarker = 0;
    uint32_t GetLength(Object*) const override { return 3; }
    bool Read(BaseBinaryInputStream& stream, Object* context) override;
    bool Write(BaseBinaryOutputStream& stream, Object* context) const override;

private:
    explicit NonDocumentListInfo(Object* owner) : ListInfoBase(owner) { }
};

} // namespace kelmo
