// Paragraph lists in the numbering part: a model list becomes one
// "w:abstractNum" and one "w:num" the first time a paragraph joins it.

#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/DOCX/DOCXParagraph.h"

namespace kelmo {

void DOCXDocument::WriteParagraphList(DOCXParagraph&, const ParagraphFieldWrite&) { }

} // namespace kelmo
