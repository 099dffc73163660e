#pragma once

// kelmo convert of a word-processing document to PDF (every page at its
// paper size, text as text) or PNG (one page at a resolution), through the
// page layout and the page views, through the printing protocol.

#include "CommandFiles.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <cstdint>
#include <string>

namespace kelmo {
class Document1;
}

namespace kelmo::tool {

enum class PageOutputKind { PDF, PNG };

struct PageOutputOptions {
    // From 1.
    int64_t page = 1;
    double dpi = 96;
    // The page views as the screen shows them, not printed.
    bool screen = false;
    // With screen: break lines shown.
    bool markers = false;
    // The original view of tracked changes.
    bool original = false;
    // With screen: words the spelling checker does not know marked.
    bool spelling = false;
    // PNG: every page, each to out with its "%d" replaced by the page's
    // number (from 1), instead of page alone.
    bool everyPage = false;
};

// A PDF context whose pages go to file as they are ended, so a document
// of many pictures is never held whole; CommandError when it cannot start.
Ref<GraphicsContext> StartStreamedPDF(StreamedOutputFile& file, GraphicsRect paper = { 0, 0, 612, 792 });
// Ends the document and commits file; CommandError (the write's own reason
// when a write failed) when either fails, file then discarded.
void FinishStreamedPDF(GraphicsContext& pdf, StreamedOutputFile& file);

// The bytes written to out; CommandError with one line on failure.
void RenderDocumentPages(
    Document1& document, const std::string& out, PageOutputKind kind, const PageOutputOptions& options);

} // namespace kelmo::tool
