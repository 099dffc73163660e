/*
 * Orders search occurrences by one number, the paragraph's glyph offset plus the start inside it.
 * A start of 5 in a paragraph at 100 gives 105 and sorts before a start of 0 in one at 200.
 */
#include "Engine/OfficeDocument/Search/TextSelection.h"

namespace kelmo {

namespace {

uint64_t DocumentPositionOfSelection(const TextSelection& selection)
{
    return (selection.m_pParagraph ? selection.m_ulParagraphGlyphOffset : 0) + selection.m_uiStart;
}

} // namespace

int32_t TextSelectionsSortHelper::Compare(const TextSelection& a, const TextSelection& b)
{
    const uint64_t left = DocumentPositionOfSelection(a);
    const uint64_t right = DocumentPositionOfSelection(b);
    // Compared rather than subtracted, since an unsigned 64-bit difference does not fit the signed
    // 32-bit answer.
    return left < right ? -1 : (left > right ? 1 : 0);
}

int32_t TextSelectionsSortHelper::Compare(Object* a, Object* b)
{
    auto* left = DynamicCast<TextSelection>(a);
    auto* right = DynamicCast<TextSelection>(b);
    // Objects that are not selections sort before selections and equal to one another, which keeps
    // the order consistent in a mixed list.
    if (!left || !right)
        return left ? 1 : (right ? -1 : 0);
    return Compare(*left, *right);
}

} // namespace kelmo
