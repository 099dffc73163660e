#pragma once

// kelmo convert's PDF and PNG outputs: the app's printing of pages, sheets
// and slides, written to OUT (or, for every page's picture, to OUT with its
// "%d" replaced by the page's number) through the tool's atomic files.

#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/Printing/SlidePrinting.h"

#include <string>

namespace kelmo {
class Document1;
class PresentationDocument;
class ServiceDocument;
class Workbook;
} // namespace kelmo

namespace kelmo::tool {

struct SheetOutputOptions {
    // Empty: the workbook's active sheet.
    std::string sheet;
    // Empty: the sheet's used range (PNG) or every sheet (PDF).
    std::string range;
    double dpi = 96;
    // The file's name, for a page header's &F.
    std::string fileName;
    // Read from this document, when given: its chart sheets print on pages
    // of their own (PDF of every sheet).
    ServiceDocument* document = nullptr;
};

// The bytes written to out; CommandError (UsageError for a bad --sheet or
// --range) with one line on failure.
void RenderDocumentPages(
    Document1& document, const std::string& out, PageOutputKind kind, const PageOutputOptions& options);
void RenderSheet(Workbook& workbook, const std::string& out, PageOutputKind kind, const SheetOutputOptions& options);
void RenderSlides(PresentationDocument& presentation, const std::string& out, SlideOutputKind kind,
    const SlideOutputOptions& options);
// The printout the editor's Print and PDF export make: two slides a page,
// every slide of the deck (a deck of none writes nothing, status 1).
void RenderSlideHandout(PresentationDocument& presentation, const std::string& out);

} // namespace kelmo::tool
