/*
 * Adds search terms to alternative lists under one limit shared by all lists.
 */
#include "Engine/OfficeDocument/Search/OfficeSearchCriteria.h"

#include "Engine/OfficeDocument/Search/SearchLimits.h"

namespace kelmo {

bool OfficeSearchCriteria::AddTerm(uint32_t list, Ref<OfficeSearchTerm>&& term)
{
    // A refusal changes neither the lists nor the count.
    if (list >= m_pAlternateTermLists.size() || m_uiTermCount >= SearchLimits::kMaxSearchTerms)
        return false;
    m_pAlternateTermLists[list].push_back(std::move(term));
    ++m_uiTermCount;
    return true;
}

} // namespace kelmo
