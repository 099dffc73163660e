#pragma once

// kelmo convert of a presentation to PDF (one page per shown slide at the
// slide's size in points) or PNG (one slide at a resolution), each slide
// drawn by a slide view: as the slide show and printing draw it, or with
// --screen as the editor shows it (empty placeholders with their prompts).

#include <cstdint>
#include <string>

namespace kelmo {
class PresentationDocument;
}

namespace kelmo::tool {

enum class SlideOutputKind { PDF, PNG };

struct SlideOutputOptions {
    // From 1, in the deck's order, hidden slides counted; PNG only.
    int64_t slide = 1;
    double dpi = 96;
    // The editor's slide view, not the printout.
    bool screen = false;
};

// The bytes written to out; CommandError with one line on failure.
void RenderSlides(PresentationDocument& presentation, const std::string& out, SlideOutputKind kind,
    const SlideOutputOptions& options);

} // namespace kelmo::tool
