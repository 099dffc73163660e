/*
 * Handles the text of runs by UTF-16 unit: inserting into it, answering single characters by glyph
 * offset, and passing a run's right-to-left setting to the DOCX modifier.
 */
#include "Engine/Document/TextRun.h"

#include "Engine/Document/Paragraph1.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>

namespace kelmo {

void TextRunBase::InsertText_(uint32_t at, std::u16string_view text)
{
    if (text.empty())
        return;
    std::u16string value(m_psText->View());
    at = std::min<uint32_t>(at, static_cast<uint32_t>(value.size()));
    value.insert(at, text);
    uint32_t offset = GetGlyphOffset();
    m_psText = String::Create(std::move(value));
    // In a run starting at glyph 20, 3 units inserted at 5 are reported as a growth of 3 at 25.
    ContentLengthChanged(Saturate(static_cast<uint64_t>(offset) + at), static_cast<int64_t>(text.size()), false, false);
}

bool TextRun::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    uint32_t start = GetGlyphOffset();
    *unit = 0;
    // An offset outside the run still answers true, with unit 0.
    if (offset >= start && offset - start < GetTextLength())
        *unit = m_psText->View()[offset - start];
    return true;
}

void TextRun::LowLevelSetRTLOne(bool value, DocumentDOCBacking*, DocumentModifier* modifier)
{
    // DOC: the paragraph's properties carry the runs' setting.
    auto* paragraph = GetParent() && GetParent()->IsParagraph() ? static_cast<Paragraph1*>(GetParent()) : nullptr;
    if (!modifier || !paragraph)
        return;
    // The modifier gets positions counted from the paragraph's start.
    uint32_t start = GetGlyphOffset() - paragraph->GetGlyphOffset();
    modifier->SetParagraphTextRTL(paragraph->m_pDOCXDocumentObject_.get(), start, start + GetGlyphLength(), value);
}

} // namespace kelmo
