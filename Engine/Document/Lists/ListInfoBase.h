#pragma once

// A paragraph style's list information: whether the paragraph is a list
// item, its list style when no level decides it, and an optional own level
// style overriding one level (mask bit 0x0004 says the information is
// specified). What it does not specify it asks of the list information of
// the owning style's first parent. Two kinds: DocumentListInfo (levels from
// a document-wide level group) and NonDocumentListInfo (slide and sheet
// text: each paragraph carries its own level). Levels are 0-8.

#include "Engine/Document/Styles/InfoBase.h"
#include "Engine/Document/Lists/ListLevelStyle.h"

namespace kelmo {

class ListInfoBase : public InfoBase {
public:
    enum : uint16_t { kListSpecified = 0x0004 };

    // A new empty information of the same kind for the owner; none here.
    virtual RefPtr<ListInfoBase> CreateObject(Object* owner) const
    {
        (void)owner;
        return nullptr;
    }
    RefPtr<InfoBase> CloneInfo() const override;
    // With mask 0x0004: the flag, list style, a clone of the own level
    // style and its level.
    void Copy(InfoBase& target) const override;

    // The list information of the owning style's first parent, borrowed.
    ListInfoBase* GetParentListInfo() const;

    // The own flag, and the flag in effect (own when specified, else the
    // parent's; false when nobody specifies it).
    virtual bool GetList_() const { return m_bList; }
    virtual bool GetList() const;
    // 0 when mask 0x0004 is clear; the stored style without an own level
    // style; else from the level's type.
    virtual int32_t GetListStyle(uint32_t level) const;
    virtual int32_t GetListStyle_(uint32_t level) const
    {
        (void)level;
        return 0;
    }
    // The level's number format type, own else the parent's; 0 for none.
    virtual int32_t GetListType(uint32_t level) const;
    // The level text, borrowed: own when specified, else the parent's.
    virtual String* GetFormat(uint32_t level) const;
    // The level's start number: own (non-zero) else the parent's; false
    // when none is given.
    virtual bool GetStartAt(uint32_t level, int32_t* out) const;
    // The number formatting over the text's style, owned by the caller.
    virtual RefPtr<CharacterStyle> GetBulletOrNumberCharacterStyle(
        uint32_t level, const CharacterStyle* textStyle) const;

    // Raw: answered only from an own level style that sets the field.
    virtual bool GetIndentAt_(uint32_t level, double* out) const;
    virtual bool GetAlignedAt_(uint32_t level, double* out) const;
    virtual bool GetNumberAlignment_(uint32_t level, int32_t* out) const;
    virtual bool GetNumberSuffix_(uint32_t level, int32_t* out) const;
    // Resolved: the raw form, else the parent's resolved form (the suffix
    // looks one parent up only).
    bool GetIndentAt(uint32_t level, double* out) const;
    bool GetAlignedAt(uint32_t level, double* out) const;
    bool GetNumberAlignment(uint32_t level, int32_t* out) const;
    bool GetNumberSuffix(uint32_t level, int32_t* out) const;

    // The own level style (any level asked), borrowed, or none.
    virtual ListLevelStyleBase* GetListLevelStyle_(uint32_t level) const
    {
        (void)level;
        return m_listLevelStyle.get();
    }
    uint32_t GetListLevelStyleIndent() const { return m_uiListLevelStyleIndent; }
    // Marks the information a list and makes the own level style when
    // missing (for that level, with the stored list style).
    ListLevelStyleBase* GetListLevelStyleForWriting_(uint32_t level);
    // The own level style becomes a clone of style, for level.
    void SetListLevelStyle_(uint32_t level, const ListLevelStyleBase* style);
    virtual void SetListIndent_(uint32_t level);
    void SetList_(bool flag);
    virtual void SetListStyle_(int32_t style);
    int32_t GetStoredListStyle_() const { return m_listStyle; }

    // A new level style of the kind; none here.
    virtual RefPtr<ListLevelStyleBase> CreateListLevelStyle() const { return nullptr; }

protected:
    explicit ListInfoBase(Object* owner) : InfoBase(owner) { }

    bool m_bList = false;
    int32_t m_listStyle = 0;
    RefPtr<ListLevelStyleBase> m_listLevelStyle;
    uint32_t m_uiListLevelStyleIndent = 0;
};

} // namespace kelmo
