#pragma once

// Reads the main part of a DOCX package into the word-processing model:
// sections with their page set-up and their header and footer containers
// (a slot a section leaves empty repeats the previous section's), paragraphs
// with their runs, breaks, fields, hyperlinks, notes and tracked changes,
// tables with spans and vertical merges, and bookmarks. Every paragraph and
// table node is linked to its element (a DOCXDocumentObject), and every node
// made for a counted element is as long as DOCXParagraphWalker counts that
// element, so model offsets and package offsets stay equal.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/Document1.h"

namespace kelmo {

class DOCXContentReader final {
public:
    DOCXContentReader() = delete;

    // Fills the document (whose content root is empty) from the package.
    // False when the main part has no body.
    static bool ReadDocument(DOCXDocument& package, Document1& document);
    // Whether the main part is a document with a body ("w:document" holding
    // "w:body"): what ReadDocument needs.
    static bool HasBody(DOCXDocument& package);
    // The id a new comment takes: one past the largest "w:id" among the
    // comments part's children (0 without a comments part). When the
    // largest is the last 32-bit id, the smallest id not in use instead:
    // one past it would wrap to 0, which may be taken.
    static uint32_t NextCommentID(DOCXDocument& package);
};

} // namespace kelmo
