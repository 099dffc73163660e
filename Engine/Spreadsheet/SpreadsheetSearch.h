#pragma once

// The list-making search of a sheet: every occurrence of a text in the
// displayed values, cell by cell in row order, as results of the document
// model's common search types. The match is case-sensitive and exact;
// occurrences do not overlap, and their offsets and lengths count the
// displayed value's UTF-16 units.

#include "Engine/OfficeDocument/Search/OfficeSearchCriteria.h"
#include "Engine/OfficeDocument/Search/OfficeSearchResults.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Worksheet;

class SpreadsheetSearchResult final : public OfficeSearchResult {
public:
    // results is borrowed (the list the result goes into).
    static Ref<SpreadsheetSearchResult> Create(
        OfficeSearchResults* results, uint32_t index, int32_t row, int32_t col, uint32_t offset, uint32_t length)
    {
        return adoptRef(new SpreadsheetSearchResult(results, index, row, col, offset, length));
    }

    int32_t m_uiRow;
    int32_t m_uiCol;
    // Where the occurrence starts in the displayed value, and its length.
    uint32_t m_uiOffset;
    uint32_t m_uiLength;

private:
    SpreadsheetSearchResult(
        OfficeSearchResults* results, uint32_t index, int32_t row, int32_t col, uint32_t offset, uint32_t length)
        : OfficeSearchResult(results, index),
          m_uiRow(row),
          m_uiCol(col),
          m_uiOffset(offset),
          m_uiLength(length)
    {
    }
};

class SpreadsheetSearchCriteria final : public OfficeSearchCriteria {
public:
    // Shares the text (may be null).
    static Ref<SpreadsheetSearchCriteria> Create(const String* text)
    {
        return adoptRef(new SpreadsheetSearchCriteria(text));
    }
    // Borrowed; may be null.
    String* GetSearchText() const { return m_psSearch.get(); }

private:
    explicit SpreadsheetSearchCriteria(const String* text) : m_psSearch(const_cast<String*>(text)) { }
    RefPtr<String> m_psSearch;
};

class SpreadsheetSearchResults final : public OfficeSearchResults {
public:
    // Takes over the criteria.
    static Ref<SpreadsheetSearchResults> Create(RefPtr<OfficeSearchCriteria> criteria)
    {
        return adoptRef(new SpreadsheetSearchResults(std::move(criteria)));
    }
    // Borrowed; none past the end.
    SpreadsheetSearchResult* GetSpreadsheetResultAt(uint32_t index) const
    {
        return static_cast<SpreadsheetSearchResult*>(GetResultAt(index));
    }

private:
    explicit SpreadsheetSearchResults(RefPtr<OfficeSearchCriteria> criteria) : OfficeSearchResults(std::move(criteria))
    {
    }
};

class SpreadsheetSearch final {
public:
    SpreadsheetSearch() = delete;

    // Every occurrence of text in the sheet's displayed values, owned by
    // the caller; an empty list (with empty criteria) for a null sheet or a
    // null or empty text.
    static Ref<SpreadsheetSearchResults> Search(Worksheet* worksheet, const String* text);
};

} // namespace kelmo
