/*
 * Keeps the per-level character and paragraph styles of embedded text in a vector indexed by list
 * level, with null slots for levels not yet set. Reads go through MemberAt, which falls back to
 * the last slot, while writes touch just the exact level. SetStylesAt is the one method that grows
 * the vector, and Clone builds its copy through it. ForParagraph finds the group for a tree node
 * by way of the node's embedded document.
 */
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"

#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/StyleLimits.h"

namespace kelmo {

NonDocumentListLevelGroupMember* NonDocumentListLevelGroup::MemberAt(uint32_t level) const
{
    // Must come before the index below: with no members, size() - 1 would wrap to the largest
    // size_t.
    if (m_members.empty())
        return nullptr;
    // With three members, level 5 reads index min(5, 2) = 2.
    return m_members[std::min<size_t>(level, m_members.size() - 1)].get();
}

CharacterStyle* NonDocumentListLevelGroup::GetCharacterStyleAt(uint32_t level) const
{
    NonDocumentListLevelGroupMember* member = MemberAt(level);
    return member ? member->GetCharacterStyle() : nullptr;
}

NonDocumentParagraphStyle* NonDocumentListLevelGroup::GetParagraphStyleAt(uint32_t level) const
{
    NonDocumentListLevelGroupMember* member = MemberAt(level);
    return member ? member->GetParagraphStyle() : nullptr;
}

void NonDocumentListLevelGroup::SetCharacterStyleAt(uint32_t level, RefPtr<CharacterStyle> style)
{
    // No clamping here, unlike the getters: setting level 5 of a three-level group must not
    // overwrite level 2.
    if (level < m_members.size() && m_members[level])
        m_members[level]->SetCharacterStyle(std::move(style));
}

void NonDocumentListLevelGroup::SetParagraphStyleAt(uint32_t level, RefPtr<NonDocumentParagraphStyle> style)
{
    if (level < m_members.size() && m_members[level])
        m_members[level]->SetParagraphStyle(std::move(style));
}

void NonDocumentListLevelGroup::SetStylesAt(
    uint32_t level, RefPtr<CharacterStyle> characterStyle, RefPtr<NonDocumentParagraphStyle> paragraphStyle)
{
    if (level > StyleLimits::kMaxListLevel)
        return;
    // Level 4 on an empty group makes five slots, 0 to 3 null; setting a lower level later fills
    // its slot without shrinking the vector.
    if (m_members.size() <= level)
        m_members.resize(level + 1);
    m_members[level] = NonDocumentListLevelGroupMember::Create(std::move(characterStyle), std::move(paragraphStyle));
}

Ref<NonDocumentListLevelGroup> NonDocumentListLevelGroup::Clone(Object* newOwner) const
{
    Ref<NonDocumentListLevelGroup> clone = Create(m_isReadOnly, false);
    for (uint32_t level = 0; level < m_members.size(); ++level) {
        NonDocumentListLevelGroupMember* member = m_members[level].get();
        // The null slot comes back in the clone when a later level grows it; the last slot is
        // filled by SetStylesAt, so the counts agree.
        if (!member)
            continue;
        RefPtr<CharacterStyle> character;
        if (CharacterStyle* style = member->GetCharacterStyle()) {
            character = style->Clone();
            character->SetOwner(newOwner);
        }
        RefPtr<NonDocumentParagraphStyle> paragraph;
        if (NonDocumentParagraphStyle* style = member->GetParagraphStyle()) {
            Ref<ParagraphStyleBase> made = style->Clone();
            made->SetOwner(newOwner);
            paragraph = static_cast<NonDocumentParagraphStyle*>(made.get());
        }
        clone->SetStylesAt(level, std::move(character), std::move(paragraph));
    }
    return clone;
}

bool NonDocumentListLevelGroup::Match(const NonDocumentListLevelGroup& other) const
{
    if (m_members.size() != other.m_members.size())
        return false;
    for (size_t level = 0; level < m_members.size(); ++level) {
        NonDocumentListLevelGroupMember* a = m_members[level].get();
        NonDocumentListLevelGroupMember* b = other.m_members[level].get();
        if (!a || !b) {
            // Two null slots match; a null slot against a member does not.
            if (a != b)
                return false;
            continue;
        }
        CharacterStyle* ca = a->GetCharacterStyle();
        CharacterStyle* cb = b->GetCharacterStyle();
        // Unequal nullness fails first, so cb is known to be set when ca->Match runs.
        if ((ca == nullptr) != (cb == nullptr) || (ca && !ca->Match(*cb)))
            return false;
        NonDocumentParagraphStyle* pa = a->GetParagraphStyle();
        NonDocumentParagraphStyle* pb = b->GetParagraphStyle();
        if ((pa == nullptr) != (pb == nullptr) || (pa && !pa->MatchListStyle(*pb)))
            return false;
    }
    return true;
}

NonDocumentListLevelGroup* NonDocumentListLevelGroup::ForParagraph(const BaseChildObject1* node)
{
    if (!node || !node->IsParagraph())
        return nullptr;
    auto* embedded = dynamic_cast<EmbeddedDocument*>(node->GetDocument());
    ListLevelGroupBase* group = embedded ? embedded->GetListGroup() : nullptr;
    // The kind is tested before the static_cast, which makes no check of its own.
    return group && group->IsNonDocumentGroup() ? static_cast<NonDocumentListLevelGroup*>(group) : nullptr;
}

} // namespace kelmo
