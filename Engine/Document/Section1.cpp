#include "Engine/Document/Section1.h"

#include "Engine/Document/Paragraph1.h"
#include "Engine/Document/Placeholders.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

namespace kelmo {

bool Section1::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    if (!HasEndMarker())
        return false;
    uint32_t after = GetGlyphOffsetAfterObject();
    if (after == 0 || offset != after - 1)
        return false;
    *unit = 13;
    return true;
}

RefPtr<BaseChildObject1> Section1::newPlaceholderImpl()
{
    return Section1Placeholder::Create();
}

void Section1::LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* modifier)
{
    if (doc) {
        doc->SetSectionRTL(GetDOCOffset(), GetDOCLength(), value);
        return;
    }
    if (!modifier)
        return;
    // The section's properties sit on its last paragraph (or the body's
    // end); the backing searches forward from the section's first
    // paragraph, which may lie in a table that opens the section.
    Paragraph1* first = GetNextParagraph(nullptr);
    if (first && first->GetTopLevelContainer() == this)
        modifier->SetSectionRTL(first->m_pDOCXDocumentObject_.get(), value);
}

} // namespace kelmo
