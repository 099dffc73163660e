#pragma once

// The pieces that tie a search's flattened text back to the document: a
// TextBoundary says where a paragraph starts in the flattened text, a
// TextSelection is one occurrence inside a paragraph, and
// TextSelectionsSortHelper puts occurrences in document order.
//
// Boundaries and selections borrow their documents and paragraphs and are
// valid only while the document is unchanged. The paragraph is a
// word-processing node, which this level sees as an Object; the walk that
// makes a boundary also records the paragraph's glyph offset, which is what
// orders the selections.

#include "Engine/Base/Helpers/SortHelper.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class TextBoundary final : public Object {
public:
    // start: offset of the paragraph's first character in the flattened
    // text; document and paragraph are borrowed (either may be null);
    // paragraphGlyphOffset: the paragraph's glyph offset in its document.
    static Ref<TextBoundary> Create(
        uint32_t start, OfficeDocument* document, Object* paragraph, uint64_t paragraphGlyphOffset = 0)
    {
        return adoptRef(new TextBoundary(start, document, paragraph, paragraphGlyphOffset));
    }

    uint32_t m_uiStart;
    OfficeDocument* m_pDocument;
    Object* m_pParagraph;
    uint64_t m_ulParagraphGlyphOffset;

private:
    TextBoundary(uint32_t start, OfficeDocument* document, Object* paragraph, uint64_t paragraphGlyphOffset)
        : m_uiStart(start),
          m_pDocument(document),
          m_pParagraph(paragraph),
          m_ulParagraphGlyphOffset(paragraphGlyphOffset)
    {
    }
};

class TextSelection final : public Object {
public:
    static Ref<TextSelection> Create(
        OfficeDocument* document, Object* paragraph, uint32_t start, uint32_t length, uint64_t paragraphGlyphOffset = 0)
    {
        return adoptRef(new TextSelection(document, paragraph, start, length, paragraphGlyphOffset));
    }

    // The document and paragraph, borrowed; both null for an occurrence
    // before the first boundary.
    OfficeDocument* m_pDocument;
    Object* m_pParagraph;
    // Offset of the occurrence in the paragraph (in the flattened text when
    // there is no paragraph), and its length, in UTF-16 code units.
    uint32_t m_uiStart;
    uint32_t m_uiLength;
    // The paragraph's glyph offset, as its boundary recorded it (0 without
    // a paragraph).
    uint64_t m_ulParagraphGlyphOffset;

private:
    TextSelection(
        OfficeDocument* document, Object* paragraph, uint32_t start, uint32_t length, uint64_t paragraphGlyphOffset)
        : m_pDocument(document),
          m_pParagraph(paragraph),
          m_uiStart(start),
          m_uiLength(length),
          m_ulParagraphGlyphOffset(paragraphGlyphOffset)
    {
    }
};

// Orders two selections by their paragraph's glyph offset plus their start.
class TextSelectionsSortHelper final : public SortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
    static int32_t Compare(const TextSelection& a, const TextSelection& b);
};

} // namespace kelmo
