#pragma once

// A WordprocessingML paragraph ("w:p") of a DOCX package as the text edits
// of the document model reach it. Its offsets are glyph offsets counted
// through DOCXParagraphWalker, the engine's one counter of paragraph
// content. The edits are virtual so that tests can record what reaches the
// package.

#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class DOCXParagraph : public DOCXDocumentObject {
public:
    // element is borrowed from document (see DOCXDocumentObject).
    static Ref<DOCXParagraph> Create(RefPtr<XMLDocument> document, XMLTag* element)
    {
        return adoptRef(new DOCXParagraph(std::move(document), element));
    }

    // The paragraph's content in glyph units; 0 without an element.
    uint32_t GetGlyphLength() const;

    // Inserts text at the glyph offset: into the text element that holds
    // the offset (the one that ends there first), else a new run of its own
    // with the part's own prefix before the counted element that starts
    // there, else at the paragraph's end. A new run takes the run
    // properties of the run it stands next to. Answers the text element
    // that holds the text (shared), or none when nothing was written (no
    // element, an offset past the end). The author is for the revision
    // mark-up, which a tracked insertion adds afterwards.
    virtual RefPtr<Object> InsertText_(std::u16string_view text, uint32_t offset, const String* author);
    // Splits the paragraph at the glyph offset: a new paragraph after this
    // one takes a copy of its properties and the content from the offset
    // on. Answers the new paragraph, or none (no element, an offset past
    // the end, no parent).
    virtual RefPtr<DOCXParagraph> Split(uint32_t offset);

protected:
    DOCXParagraph(RefPtr<XMLDocument> document, XMLTag* element) : DOCXDocumentObject(std::move(document), element) { }
};

} // namespace kelmo
