/*
 * Builds and copies comments, and works out extent, description and initials on each call from the
 * start, the reference's place and the stored strings. Strings are stored and given out as new
 * String objects.
 */
#include "Engine/Document/Review/CommentX.h"

#include "Engine/Document/Tree/ParagraphObject.h"

namespace kelmo {

Ref<CommentX> CommentX::Create(Document1* document, uint32_t start)
{
    return adoptRef(new CommentX(document, start));
}

void CommentX::Setup(uint32_t authorIndex)
{
    m_uiAuthorIndex = authorIndex;
    Update();
}

void CommentX::Update()
{
    m_pdtTimestamp_ = Date::Now();
}

RefPtr<ReviewObjectBase> CommentX::Clone() const
{
    // Carries only the document and the start; Copy brings author, time, initials and text, and
    // neither carries the reference.
    return Create(m_pDocument, m_ulStart);
}

void CommentX::Copy(const ReviewObjectBase& other)
{
    auto* source = dynamic_cast<const CommentX*>(&other);
    if (!source)
        return;
    m_uiAuthorIndex = source->m_uiAuthorIndex;
    // The Date is shared, but Update replaces the pointer, so the source keeps its time.
    m_pdtTimestamp_ = source->m_pdtTimestamp_;
    SetStoredInitials(source->m_psInitials.get());
    SetText(source->m_psText.get());
}

uint32_t CommentX::GetGlyphLength() const
{
    // A reference outside the tree (a comment being read or deleted) has
    // no place: the comment has no extent then.
    if (!m_pCommentReference || !m_pCommentReference->GetParent())
        return 0;
    uint32_t end = m_pCommentReference->GetGlyphOffset();
    // Start 10 and a reference at 14 give 4; a reference at or before the start gives 0, where the
    // unsigned subtraction would wrap.
    return end > m_ulStart ? end - m_ulStart : 0;
}

RefPtr<String> CommentX::GetDescription(uint32_t maximum) const
{
    if (!m_psText)
        return nullptr;
    if (m_psText->Length() <= maximum)
        return String::Create(m_psText->View());
    return String::Create(m_psText->View().substr(0, maximum));
}

Ref<String> CommentX::GetAuthorInitials() const
{
    if (m_psInitials)
        return String::Create(m_psInitials->View());
    return ReviewObjectBase::GetAuthorInitials();
}

void CommentX::SetStoredInitials(const String* initials)
{
    m_psInitials = initials && !initials->View().empty() ? RefPtr<String>(String::Create(initials->View())) : nullptr;
}

void CommentX::SetText(const String* text)
{
    m_psText = text ? RefPtr<String>(String::Create(text->View())) : nullptr;
}

} // namespace kelmo
