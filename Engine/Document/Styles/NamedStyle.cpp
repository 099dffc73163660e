/*
 * Creates the parts a style's type calls for, ties them to the style, guards the based-on chain
 * and copies styles. SetStyleType discards the existing character, paragraph and table parts, so
 * it has to run before they are filled, and Copy follows that order. The part setters here make
 * this style both owner and named style of the part.
 */
#include "Engine/Document/Styles/NamedStyle.h"

#include "Engine/Document/Styles/StyleLimits.h"

namespace kelmo {

void NamedStyle::SetStyleType(int32_t type)
{
    m_type = type;
    m_CharacterStyle = nullptr;
    m_ParagraphStyle = nullptr;
    m_TableProperties = nullptr;
    // A table style gets all three parts, a paragraph style the character and paragraph parts, a
    // character style only the first; other types get none.
    if (type == kParagraph || type == kCharacter || type == kTable)
        SetCharacterStyle(CharacterStyle::Create(this));
    if (type == kParagraph || type == kTable)
        SetParagraphStyle(DocumentParagraphStyle::Create(this));
    if (type == kTable)
        SetTableProperties(DocumentTableProperties::Create(this));
}

void NamedStyle::SetTableProperties(RefPtr<DocumentTableProperties> properties)
{
    // Linked like the other parts, so the properties' based-on walk finds
    // this style.
    m_TableProperties = std::move(properties);
    if (m_TableProperties) {
        m_TableProperties->SetOwner(this);
        m_TableProperties->SetNamedStyle(this);
    }
}

bool NamedStyle::SetBasedOnStyle(NamedStyle* style)
{
    // This style's chain becomes style's chain plus one: walk style's chain
    // (bounded by the cap) and refuse when it meets this style or ends too
    // far away.
    uint32_t length = 1;
    for (NamedStyle* link = style; link; link = link->m_BasedOnStyle) {
        if (link == this || ++length > StyleLimits::kMaxBasedOnChainLength)
            return false;
    }
    m_BasedOnStyle = style;
    return true;
}

void NamedStyle::SetCharacterStyle(RefPtr<CharacterStyle> style)
{
    m_CharacterStyle = std::move(style);
    if (m_CharacterStyle) {
        m_CharacterStyle->SetOwner(this);
        m_CharacterStyle->SetNamedStyle(this);
    }
}

void NamedStyle::SetParagraphStyle(RefPtr<DocumentParagraphStyle> style)
{
    m_ParagraphStyle = std::move(style);
    if (m_ParagraphStyle) {
        m_ParagraphStyle->SetOwner(this);
        m_ParagraphStyle->SetNamedStyle(this);
    }
}

Ref<NamedStyle> NamedStyle::Clone() const
{
    Ref<NamedStyle> clone = Create(m_Document);
    Copy(*clone);
    return clone;
}

void NamedStyle::Copy(NamedStyle& target) const
{
    target.SetName(m_psName.get());
    target.SetStyleType(m_type);
    // Both sides are checked because a part can have been released from the source, or be absent
    // for the type.
    if (m_CharacterStyle && target.m_CharacterStyle) {
        m_CharacterStyle->Copy(*target.m_CharacterStyle);
        // Linked again after the copy, so the part points at the target whatever its Copy wrote.
        target.m_CharacterStyle->SetOwner(&target);
        target.m_CharacterStyle->SetNamedStyle(&target);
    }
    if (m_ParagraphStyle && target.m_ParagraphStyle) {
        m_ParagraphStyle->Copy(*target.m_ParagraphStyle);
        target.m_ParagraphStyle->SetOwner(&target);
        target.m_ParagraphStyle->SetNamedStyle(&target);
    }
    target.m_STD = m_STD;
    target.m_DOCXStyle = m_DOCXStyle;
}

} // namespace kelmo
