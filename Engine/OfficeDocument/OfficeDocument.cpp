/*
 * Keeps a document's change state, its link to a modifier and its theme font names. The document
 * holds the modifier, which points back at it, so both ends are updated together when the modifier
 * is replaced or the document dies.
 */
#include "Engine/OfficeDocument/OfficeDocument.h"

#include "Engine/OfficeDocument/OfficeDefaults.h"

namespace kelmo {

OfficeDocument::OfficeDocument()
{
    m_UID.Generate();
}

OfficeDocument::~OfficeDocument()
{
    // A modifier still held elsewhere must not reach a destroyed document.
    if (m_pOfficeDocumentModifier && m_pOfficeDocumentModifier->GetOfficeDocument() == this)
        m_pOfficeDocumentModifier->SetOfficeDocument_(nullptr);
}

void OfficeDocument::SetDirty()
{
    m_bDirty_ = true;
    double now = Date::Now()->SecondsSince1970();
    // The change time does not run backwards: with a last change at 1000 and a clock set back to
    // 990, it stays 1000.
    if (m_pdtLastChange_ && m_pdtLastChange_->SecondsSince1970() > now)
        now = m_pdtLastChange_->SecondsSince1970();
    m_pdtLastChange_ = Date::Create(now);
}

void OfficeDocument::SetClean(bool clearLastChange)
{
    m_bDirty_ = false;
    m_bContentEdited_ = false;
    if (clearLastChange)
        m_pdtLastChange_ = nullptr;
}

// Returns the earlier value so that a caller can put it back afterwards.
bool OfficeDocument::SetInternalCallsAllowed(bool allowed)
{
    bool previous = m_bInternalCallsAllowed_;
    m_bInternalCallsAllowed_ = allowed;
    return previous;
}

int32_t OfficeDocument::GetFormatType() const
{
    return m_pOfficeDocumentModifier ? m_pOfficeDocumentModifier->GetFormatType() : -1;
}

void OfficeDocument::SetOfficeDocumentModifier(RefPtr<OfficeDocumentModifier> modifier)
{
    if (modifier.get() == m_pOfficeDocumentModifier.get())
        return;
    // The old modifier is unlinked only if it still points here; one since given to another
    // document keeps that link.
    if (m_pOfficeDocumentModifier && m_pOfficeDocumentModifier->GetOfficeDocument() == this)
        m_pOfficeDocumentModifier->SetOfficeDocument_(nullptr);
    m_pOfficeDocumentModifier = std::move(modifier);
    if (m_pOfficeDocumentModifier)
        m_pOfficeDocumentModifier->SetOfficeDocument_(this);
}

// Borrowed. The fallback is looked up on each call, so a change of the default font shows at once;
// it is null if the defaults have no font name.
String* OfficeDocument::GetThemeBodyFontName_() const
{
    return m_themeBodyFontName ? m_themeBodyFontName.get() : OfficeDefaults::GetOfficeDefaults()->GetFontName_();
}

String* OfficeDocument::GetThemeHeadingFontName_() const
{
    return m_themeHeadingFontName ? m_themeHeadingFontName.get() : OfficeDefaults::GetOfficeDefaults()->GetFontName_();
}

void OfficeDocument::SetThemeBodyFontName_(RefPtr<String> name)
{
    if (name.get() != m_themeBodyFontName.get())
        m_themeBodyFontName = std::move(name);
}

void OfficeDocument::SetThemeHeadingFontName_(RefPtr<String> name)
{
    if (name.get() != m_themeHeadingFontName.get())
        m_themeHeadingFontName = std::move(name);
}

// Just the theme fonts are passed on, sharing the strings. A name unset here also clears the
// target's, which then falls back to the default font.
void OfficeDocument::Copy(OfficeDocument& target) const
{
    target.SetThemeBodyFontName_(m_themeBodyFontName);
    target.SetThemeHeadingFontName_(m_themeHeadingFontName);
}

} // namespace kelmo
