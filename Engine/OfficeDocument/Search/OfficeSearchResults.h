#pragma once

// The results of one search, in document order. The results own their
// criteria and their result objects; each result knows its index and refers
// back to the results without owning them. Each document kind makes its own
// results (CreateSearchResult) from the occurrences the search finds.

#include "Engine/OfficeDocument/Search/OfficeSearchCriteria.h"
#include "Engine/OfficeDocument/Search/TextSelection.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class OfficeSearchResults;

class OfficeSearchResult : public Object {
public:
    static Ref<OfficeSearchResult> Create(OfficeSearchResults* results, uint32_t index)
    {
        return adoptRef(new OfficeSearchResult(results, index));
    }

    // The results that hold it, borrowed; none once they are gone.
    OfficeSearchResults* m_pSearchResults;
    uint32_t m_uiIndex;

protected:
    OfficeSearchResult(OfficeSearchResults* results, uint32_t index) : m_pSearchResults(results), m_uiIndex(index) { }
};

class OfficeSearchResults : public Object {
public:
    // Takes over the criteria; no result yet.
    static Ref<OfficeSearchResults> Create(RefPtr<OfficeSearchCriteria> criteria)
    {
        return adoptRef(new OfficeSearchResults(std::move(criteria)));
    }
    // Results still held elsewhere forget these results.
    ~OfficeSearchResults() override;

    // Borrowed; may be null.
    OfficeSearchCriteria* GetSearchCriteria() const { return m_pSearchCriteria.get(); }
    uint32_t GetResultCount() const { return static_cast<uint32_t>(m_results.size()); }
    // Borrowed; none past the end.
    OfficeSearchResult* GetResultAt(uint32_t index) const
    {
        return index < m_results.size() ? m_results[index].get() : nullptr;
    }

    // The first and last results with a reference for the caller; none when
    // there is none.
    RefPtr<OfficeSearchResult> SearchFirst() const;
    RefPtr<OfficeSearchResult> SearchLast() const;
    // The result after (before) the given one; none for a null result or a
    // result of other results, past the end or before the start.
    RefPtr<OfficeSearchResult> SearchNext(const OfficeSearchResult* result) const;
    RefPtr<OfficeSearchResult> SearchPrev(const OfficeSearchResult* result) const;

    // Appends the result (the list keeps its own reference); null adds nothing.
    void AddSearchResult(RefPtr<OfficeSearchResult> result);

    // A result for one occurrence, owned by the caller; the base makes none.
    virtual RefPtr<OfficeSearchResult> CreateSearchResult(TextSelection* /*selection*/) { return nullptr; }
    // Replaces the result's text; the base does nothing and answers null.
    virtual RefPtr<OfficeSearchResult> Replace(OfficeSearchResult* /*result*/, String* /*replacement*/)
    {
        return nullptr;
    }

protected:
    // For a kind's own replace: the result at the index taken out (its
    // link to these results cleared), a result put in at an index (past
    // the end: appended), and every result's index set to its place.
    void RemoveSearchResultAt(uint32_t index);
    void InsertSearchResultAt(uint32_t index, Ref<OfficeSearchResult> result);
    void RenumberSearchResults();

    explicit OfficeSearchResults(RefPtr<OfficeSearchCriteria> criteria) : m_pSearchCriteria(std::move(criteria)) { }

private:
    RefPtr<OfficeSearchCriteria> m_pSearchCriteria;
    std::vector<Ref<OfficeSearchResult>> m_results;
};

} // namespace kelmo
