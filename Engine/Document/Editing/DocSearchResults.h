#pragma once

// The results of a search in a word-processing document. The document is
// searched as one flat text with one unit per glyph of the main text: a
// text run gives its text, every other glyph (an object, a paragraph, row
// or section mark) a space, and what has no glyph (deleted text, field
// instructions) nothing; so every match maps exactly onto glyphs. Each
// result keeps its glyph range; Replace moves the later ones.

#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Search/OfficeSearchResults.h"

namespace kelmo {

class DocSearchResults;

class DocSearchResult final : public OfficeSearchResult {
public:
    static Ref<DocSearchResult> Create(DocSearchResults* results, uint32_t index, Ref<DocumentRange> range);
    // Borrowed; the result owns it.
    DocumentRange* GetRange() const { return m_position.get(); }

private:
    DocSearchResult(DocSearchResults* results, uint32_t index, Ref<DocumentRange> range);
    Ref<DocumentRange> m_position;
};

class DocSearchResults final : public OfficeSearchResults {
public:
    static Ref<DocSearchResults> Create(RefPtr<OfficeSearchCriteria> criteria, DocumentBase* document);

    DocumentBase* GetDocument() const { return m_pDocument; }
    // Borrowed; none past the end.
    DocSearchResult* GetDocResultAt(uint32_t index) const { return static_cast<DocSearchResult*>(GetResultAt(index)); }

    RefPtr<OfficeSearchResult> CreateSearchResult(TextSelection* selection) override;
    // Replaces the result's text (one undo step "Replace Text"), then
    // brings the later results up to date from a new search; the replaced
    // result leaves the list. Answers none.
    RefPtr<OfficeSearchResult> Replace(OfficeSearchResult* result, String* replacement) override;
    // Replaces every result's text in order (one undo step each), moving
    // the later ones by the length each replacement changed instead of
    // searching again; what a replacement brings in is not replaced. The
    // list is empty afterwards. Answers how many were replaced.
    uint32_t ReplaceAll(String* replacement);

    // The flat text searched and the glyph offset of each paragraph in it
    // (equal to its place in the text), in document order.
    static Ref<String> BuildSearchText(DocumentBase& document, std::vector<uint32_t>* paragraphOffsets);

private:
    DocSearchResults(RefPtr<OfficeSearchCriteria> criteria, DocumentBase* document)
        : OfficeSearchResults(std::move(criteria)),
          m_pDocument(document)
    {
    }

    // Not owned.
    DocumentBase* m_pDocument;
};

} // namespace kelmo
