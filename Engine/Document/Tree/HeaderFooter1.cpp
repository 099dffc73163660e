/*
 * Resolves which header or footer story is shown, by following the inherit-from links, and where
 * that story starts in a DOC backing's text.
 */
#include "Engine/Document/Tree/HeaderFooter1.h"

#include "Engine/DocumentBase/DocumentDOCBacking.h"

#include <unordered_set>

namespace kelmo {

HeaderFooter1* HeaderFooter1::GetHeaderFooterToUse()
{
    std::unordered_set<const HeaderFooter1*> seen { this };
    HeaderFooter1* current = this;
    while (HeaderFooter1* next = current->m_pInheritFrom) {
        if (!seen.insert(next).second)
            break;
        current = next;
    }
    return current;
}

uint32_t HeaderFooter1::GetRootDOCOffset()
{
    // Summed in 64 bits, so a large sum saturates instead of wrapping.
    uint64_t cp = m_cpStartOffset;
    if (DocumentDOCBacking* doc = GetDOCBacking())
        cp += doc->GetHeaderDocumentOffset();
    return Saturate(cp);
}

} // namespace kelmo
