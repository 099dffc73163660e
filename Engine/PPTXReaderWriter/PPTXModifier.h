#pragma once

// Text edits written into a slide's XML. An edit rewrites only the runs of
// the paragraph it changes: the other paragraphs, and in the edited one
// its properties, fields, line breaks and end-of-paragraph properties,
// keep their XML. Notes text goes into the body placeholder of the slide's
// notes page, made under the deck's notes master when the slide has none.

#include "Engine/PPTX/PPTXDocument.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class EmbeddedDocument;
class NonDocumentListLevelGroup;
class PresentationDocument;
class XMLTag;

struct PPTXTextParagraph {
    PPTXSlideBase* part = nullptr;
    XMLTag* paragraph = nullptr;
    // A table cell's paragraph: its text is not written.
    bool inTable = false;
};

class PPTXModifier final {
public:
    PPTXModifier() = delete;

    // The slide's paragraphs in reading order: each shape's text body, a
    // group's members in place, a table's cells row by row; then, with
    // withNotes, those of its notes page's body placeholder. Walked without
    // native recursion.
    static std::vector<PPTXTextParagraph> GetSlideParagraphs(PPTXDocument& package, PPTXSlide& slide, bool withNotes);
    // The paragraph's text: runs and fields as written, a line break "\n".
    static std::u16string GetParagraphText(const XMLTag& paragraph);
    // The length characters from offset become text ("\n" a line break).
    // False (nothing changed) when the range leaves the paragraph or cuts
    // into a field.
    static bool ReplaceParagraphText(
        PPTXSlideBase& part, XMLTag& paragraph, size_t offset, size_t length, std::u16string_view text);

    // The list-level group new text in shape (an element of part's tree)
    // starts from: the shape's own list style over its placeholder
    // parents' and the closing text style, built as the reader builds a
    // read body's; a shape without a body is read as holding an empty one.
    // None when the part's tree or its parents cannot be read.
    static RefPtr<NonDocumentListLevelGroup> SetupShapeTextListLevelGroup(
        PPTXDocument& package, PPTXSlideBase& part, XMLTag& shape, PresentationDocument* presentation);

    // The shape's text body written from document (none: no text). Model
    // paragraphs equal to what the body's XML reads as keep that XML; one
    // whose characters alone changed is edited in place; the others are
    // written from the model. The body keeps its "a:bodyPr", "a:lstStyle"
    // and at least one paragraph. presentation resolves slide jumps (may be
    // null).
    static void SetShapeText(PPTXDocument& package, PPTXSlideBase& part, XMLTag& shape, EmbeddedDocument* document,
        PresentationDocument* presentation);

    // The slide's notes page: its own, else a new one under the deck's first
    // notes master; null when the deck has none.
    static PPTXNotesSlide* AddSlideNotes(PPTXDocument& package, PPTXSlide& slide);
    // The notes' body placeholder holds text, a paragraph per line (ended
    // by CR or LF), a line separator in one a line break. False with the
    // reason when there is no notes page to write into.
    static bool SetNotesText(PPTXDocument& package, PPTXSlide& slide, std::u16string_view text, std::string* reason);
};

} // namespace kelmo
