#pragma once

// A word-processing document printed to PDF (every page at its paper
// size, text as text) or PNG (one page at a resolution), through the page
// layout and the page views, through the printing protocol.

#include "App/Classes/Printing/PrintOutput.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <cstdint>
#include <string>

namespace kelmo {
class CoreTextScrollView;
class Document1;
}

namespace kelmo {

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

// A PDF context whose pages go to output's stream as they are ended, so a
// document of many pictures is never held whole; PrintFailure when it
// cannot start.
Ref<GraphicsContext> StartStreamedPDF(PrintOutput& output, GraphicsRect paper = { 0, 0, 612, 792 });
// Ends the document and commits the stream; PrintFailure (or the stream's
// own reason when a write failed) when either fails.
void FinishStreamedPDF(GraphicsContext& pdf, PrintOutput& output);

// A page view of document of its own, laid out for printing as kelmo
// convert prints it:
// the final view of its tracked changes without their markup (unless
// original), or with screen the markup the screen shows.
Ref<CoreTextScrollView> CreatePrintedPageView(Document1& document, bool original = false, bool screen = false);

// The pages to output; PrintFailure with one line on failure.
void PrintDocumentPages(
    Document1& document, PrintOutput& output, PageOutputKind kind, const PageOutputOptions& options);

} // namespace kelmo
