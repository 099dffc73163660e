#pragma once

// Text edits of a presentation by paragraph, for any front end. Paragraphs
// are counted in reading order: per slide in show order its shapes (groups
// entered in place, a table's cells one paragraph each, charts and diagrams
// left out), then the body placeholder of its notes page.
//
// An edit goes through the model (the shape's text document changes and
// its page mirrors the text into the backing) while the backing's slides
// are the model's one for one; once a slide change was made in the backing
// alone, the backing's mirror writes the edit itself
// (PresentationPPTXMirror::ModelFollowsPackage). Either way the same
// paragraphs are counted and the same edits refused, with the reason.

#include "Engine/Presentation/PresentationDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class EmbeddedDocument;
class KelmoGraphicObjectBase;
class SlideBase;

// Where the model holds a paragraph: the page (a slide or its notes page),
// the shape, its text and the paragraph's index in that text; a table cell
// (one entry per cell) has inTable, no shape and no text.
struct PresentationParagraphPlace {
    SlideBase* page = nullptr;
    KelmoGraphicObjectBase* shape = nullptr;
    EmbeddedDocument* document = nullptr;
    uint32_t index = 0;
    bool inTable = false;
};

class PresentationTextEdits final {
public:
    PresentationTextEdits() = delete;

    static std::vector<PresentationParagraphPlace> GetParagraphPlaces(PresentationDocument& presentation);
    // The notes page's first body placeholder, top level or one group deep;
    // borrowed, none without one.
    static KelmoGraphicObjectBase* GetNotesBody(SlideBase& notesPage);
    // The paragraph's text in the model: its runs, a line break U+2028.
    static std::u16string GetParagraphText(const PresentationParagraphPlace& place);

    // The length characters from offset of the paragraph become text ("\n"
    // and "\r" a line break). False, nothing changed, with the reason.
    static bool ReplaceParagraphText(PresentationDocument& presentation, uint32_t paragraph, uint32_t offset,
        uint32_t length, std::u16string_view text, std::string* reason);
    // Every occurrence of from becomes to; all are found before any
    // changes, and one that cannot be written refuses the whole edit.
    static bool ReplaceText(
        PresentationDocument& presentation, std::u16string_view from, std::u16string_view to, std::string* reason);
    // The notes of the slide (from 0 in the backing's slide order) hold the
    // text, a paragraph per line; the notes page is made when the slide has
    // none.
    static bool SetNotesText(
        PresentationDocument& presentation, uint32_t slide, std::u16string_view text, std::string* reason);
};

} // namespace kelmo
