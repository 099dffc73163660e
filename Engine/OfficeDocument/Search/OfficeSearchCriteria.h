#pragma once

// What a search looks for: alternative lists of terms. A text matches
// through any one list, and within a list every term must occur somewhere
// in it. OfficeDocumentHelper::CreateSearchCriteria makes them from what the
// user typed.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class OfficeSearchTerm final : public Object {
public:
    // Shares the string (null is kept as an empty term, which never occurs).
    static Ref<OfficeSearchTerm> Create(RefPtr<String> term) { return adoptRef(new OfficeSearchTerm(std::move(term))); }

    // Borrowed; may be null.
    String* GetTerm() const { return m_psTerm.get(); }

private:
    explicit OfficeSearchTerm(RefPtr<String> term) : m_psTerm(std::move(term)) { }
    RefPtr<String> m_psTerm;
};

class OfficeSearchCriteria : public Object {
public:
    using TermList = std::vector<Ref<OfficeSearchTerm>>;

    // No list yet.
    static Ref<OfficeSearchCriteria> Create() { return adoptRef(new OfficeSearchCriteria()); }

    uint32_t GetTermListCount() const { return static_cast<uint32_t>(m_pAlternateTermLists.size()); }
    // Borrowed; the index must be below GetTermListCount.
    const TermList& GetTermList(uint32_t index) const { return m_pAlternateTermLists[index]; }
    // Appends an empty list and answers its index.
    uint32_t AddTermList()
    {
        m_pAlternateTermLists.emplace_back();
        return static_cast<uint32_t>(m_pAlternateTermLists.size() - 1);
    }
    // Appends the term to the list at the index; false (nothing added) for
    // an index past the lists or once SearchLimits::kMaxSearchTerms terms
    // are held.
    bool AddTerm(uint32_t list, Ref<OfficeSearchTerm>&& term);
    // Terms in all lists.
    uint32_t GetTermCount() const { return m_uiTermCount; }

protected:
    OfficeSearchCriteria() = default;

private:
    std::vector<TermList> m_pAlternateTermLists;
    uint32_t m_uiTermCount = 0;
};

} // namespace kelmo
