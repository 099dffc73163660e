#pragma once

// The body text of a plain word-processing package from its main part's
// tree alone, its model never built: what "text" shows of a large
// document without the model's paragraphs and runs beside the tree. Only
// a body of paragraphs of plain runs (text and tabs) and of tables without
// nested tables is read here; anything the model alone places or shows
// differently (fields, revisions and property changes, notes, comments,
// links, content controls, drawings, breaks and symbols, sections with
// their own page set-up or headers) makes Read answer false, and the
// caller reads the model instead. The parts the model reads besides the
// body (styles, settings, numbering, comments) are read too, so that a
// part the model would fail on fails here.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/DocumentBodyText.h"

namespace kelmo {

class DOCXBodyTextReader final {
public:
    DOCXBodyTextReader() = delete;

    // False (out unspecified) for a package this reader leaves to the model.
    static bool Read(DOCXDocument& package, DocumentBodyText& out);
};

} // namespace kelmo
