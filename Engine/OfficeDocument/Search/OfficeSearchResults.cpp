/*
 * Steps through a list of search results, edits it, and keeps each result's back link and index
 * usable. SearchNext and SearchPrev trust the index stored in the result they are given, so after
 * RemoveSearchResultAt or InsertSearchResultAt has shifted the list, RenumberSearchResults must
 * run before anyone steps through it. The back link tells a list its own results from those of
 * another.
 */
#include "Engine/OfficeDocument/Search/OfficeSearchResults.h"

namespace kelmo {

OfficeSearchResults::~OfficeSearchResults()
{
    // Results are reference counted and can outlive the list, so their raw back pointer is cleared
    // here. One that now points to another list keeps that link.
    for (const Ref<OfficeSearchResult>& result : m_results) {
        if (result->m_pSearchResults == this)
            result->m_pSearchResults = nullptr;
    }
}

RefPtr<OfficeSearchResult> OfficeSearchResults::SearchFirst() const
{
    return m_results.empty() ? nullptr : RefPtr<OfficeSearchResult>(m_results.front().get());
}

RefPtr<OfficeSearchResult> OfficeSearchResults::SearchLast() const
{
    return m_results.empty() ? nullptr : RefPtr<OfficeSearchResult>(m_results.back().get());
}

RefPtr<OfficeSearchResult> OfficeSearchResults::SearchNext(const OfficeSearchResult* result) const
{
    if (!result || result->m_pSearchResults != this)
        return nullptr;
    // Widened to 64 bits first, so the largest 32-bit index gives a place past the end instead of
    // wrapping to 0.
    const uint64_t next = uint64_t(result->m_uiIndex) + 1;
    return next < m_results.size() ? RefPtr<OfficeSearchResult>(m_results[next].get()) : nullptr;
}

RefPtr<OfficeSearchResult> OfficeSearchResults::SearchPrev(const OfficeSearchResult* result) const
{
    if (!result || result->m_pSearchResults != this || result->m_uiIndex == 0)
        return nullptr;
    const uint64_t previous = uint64_t(result->m_uiIndex) - 1;
    // The bound still matters going backwards, because a stored index can be stale after removals.
    return previous < m_results.size() ? RefPtr<OfficeSearchResult>(m_results[previous].get()) : nullptr;
}

void OfficeSearchResults::AddSearchResult(RefPtr<OfficeSearchResult> result)
{
    // Neither the link nor the index is set here; the result must already carry both for stepping
    // to work.
    if (result)
        m_results.push_back(result.releaseNonNull());
}

void OfficeSearchResults::RemoveSearchResultAt(uint32_t index)
{
    if (index >= m_results.size())
        return;
    // The link goes before the erase, which may drop the last reference to the result. Later
    // results keep their old index: after removing place 0 of three, the others still say 1 and 2.
    if (m_results[index]->m_pSearchResults == this)
        m_results[index]->m_pSearchResults = nullptr;
    m_results.erase(m_results.begin() + index);
}

void OfficeSearchResults::InsertSearchResultAt(uint32_t index, Ref<OfficeSearchResult> result)
{
    // Must come before the move below, which empties the reference.
    result->m_pSearchResults = this;
    m_results.insert(index < m_results.size() ? m_results.begin() + index : m_results.end(), std::move(result));
}

void OfficeSearchResults::RenumberSearchResults()
{
    for (size_t i = 0; i < m_results.size(); ++i)
        m_results[i]->m_uiIndex = static_cast<uint32_t>(i);
}

} // namespace kelmo
