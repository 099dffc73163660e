#pragma once

// The list levels of slide and sheet text: per level a character and a
// paragraph style (the defaults of that level's bullet or number and text),
// held by the embedded text's document. They enter the parent chains of
// the text's paragraph and character styles at the paragraph's list level.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"

#include <vector>

namespace kelmo {

class BaseChildObject1;

class NonDocumentListLevelGroupMember final : public Object {
public:
    static Ref<NonDocumentListLevelGroupMember> Create(
        RefPtr<CharacterStyle> characterStyle, RefPtr<NonDocumentParagraphStyle> paragraphStyle)
    {
        return adoptRef(new NonDocumentListLevelGroupMember(std::move(characterStyle), std::move(paragraphStyle)));
    }
    CharacterStyle* GetCharacterStyle() const { return m_characterStyle.get(); }
    NonDocumentParagraphStyle* GetParagraphStyle() const { return m_paragraphStyle.get(); }
    void SetCharacterStyle(RefPtr<CharacterStyle> style) { m_characterStyle = std::move(style); }
    void SetParagraphStyle(RefPtr<NonDocumentParagraphStyle> style) { m_paragraphStyle = std::move(style); }

private:
    NonDocumentListLevelGroupMember(
        RefPtr<CharacterStyle> characterStyle, RefPtr<NonDocumentParagraphStyle> paragraphStyle)
        : m_characterStyle(std::move(characterStyle)),
          m_paragraphStyle(std::move(paragraphStyle))
    {
    }

    RefPtr<CharacterStyle> m_characterStyle;
    RefPtr<NonDocumentParagraphStyle> m_paragraphStyle;
};

class NonDocumentListLevelGroup final : public ListLevelGroupBase {
public:
    static Ref<NonDocumentListLevelGroup> Create(bool readOnly, bool isTemplate)
    {
        return adoptRef(new NonDocumentListLevelGroup(readOnly, isTemplate));
    }
    bool IsNonDocumentGroup() const override { return true; }
    uint32_t CountLevels() const override { return static_cast<uint32_t>(m_members.size()); }

    // The level's styles, borrowed; a level at or past the count answers
    // the last level's; none for an empty group or an empty slot.
    CharacterStyle* GetCharacterStyleAt(uint32_t level) const;
    NonDocumentParagraphStyle* GetParagraphStyleAt(uint32_t level) const;
    // Replace one style of an existing member (nothing for a level past the
    // count or an empty slot).
    void SetCharacterStyleAt(uint32_t level, RefPtr<CharacterStyle> style);
    void SetParagraphStyleAt(uint32_t level, RefPtr<NonDocumentParagraphStyle> style);
    // A new member holding both, at the level (0-8; higher levels are
    // ignored), growing the group with empty slots.
    void SetStylesAt(
        uint32_t level, RefPtr<CharacterStyle> characterStyle, RefPtr<NonDocumentParagraphStyle> paragraphStyle);
    // Same read-only flag, not a template; clones of both styles of every
    // member, owned by newOwner.
    Ref<NonDocumentListLevelGroup> Clone(Object* newOwner) const;
    // Equal counts and, level by level, matching character styles and list
    // styles of the paragraph styles.
    bool Match(const NonDocumentListLevelGroup& other) const;

    // The group a tree node's styles take their list stage from: the node
    // is a paragraph in an embedded text whose list group is one of these;
    // none otherwise.
    static NonDocumentListLevelGroup* ForParagraph(const BaseChildObject1* node);

private:
    NonDocumentListLevelGroup(bool readOnly, bool isTemplate) : ListLevelGroupBase(readOnly, isTemplate) { }
    NonDocumentListLevelGroupMember* MemberAt(uint32_t level) const;

    std::vector<RefPtr<NonDocumentListLevelGroupMember>> m_members;
};

} // namespace kelmo
