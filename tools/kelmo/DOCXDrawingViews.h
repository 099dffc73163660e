#pragma once

// The drawings of a word-processing document: kelmo dump FILE shapes for a
// DOCX, and kelmo extract --pictures.

#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <string>
#include <vector>

namespace kelmo::tool {

struct DocumentDrawing {
    // An InlineItem or an ObjectAnchor.
    ParagraphObject* node;
    // "body", "header", "footer" or "textbox".
    const char* story;
};

// Every inline and floating item in reading order: the body (the text
// boxes of each drawing right after it), then each section's headers and
// footers (a container shared by inheritance once).
std::vector<DocumentDrawing> CollectDrawings(DocumentBase& document);

// One line per drawing: "drawing N STORY inline ext=CX,CY" or "drawing N
// STORY floating pos=X,Y align=H,V rel=H,V size=W,H sizeType=H,V
// sizeRel=H,V wrap=W below=0|1 z=Z" (lengths in EMU rounded; a percentage
// position or size as thousandths of a percent), then "descr=" of a
// picture's description; then its graphic as dump shapes shows objects,
// or "(no graphic)".
std::string DumpDocumentDrawings(DocumentBase& document);

// "dump charts" of the charts of every drawing, in drawing order; the host
// is the drawing's story ("body", "header", "footer").
std::string DumpDocumentCharts(DocumentBase& document);

// Writes the picture bytes of every drawing (group members and picture
// fills included) to DIR/picture-N.EXT, N from 1 in drawing order, EXT by
// the picture's kind ("bin" when unknown). Answers the files written.
std::vector<std::string> ExtractDocumentPictures(DocumentBase& document, const std::string& directory);
// The extension a picture of that image kind is written with ("png", "emf").
const char* PictureExtension(int32_t imageType);

} // namespace kelmo::tool
