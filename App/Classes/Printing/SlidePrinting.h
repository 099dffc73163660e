#pragma once

// A presentation printed to PDF (one page per shown slide at the slide's
// size in points) or PNG (one slide at a resolution), each slide drawn by a
// slide view: as the slide show and printing draw it, or as the editor
// shows it (empty placeholders with their prompts).

#include "App/Classes/Printing/PrintOutput.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <string>

namespace kelmo {

class PresentationDocument;

enum class SlideOutputKind { PDF, PNG };

struct SlideOutputOptions {
    // From 1, in the deck's order, hidden slides counted; PNG only.
    int64_t slide = 1;
    double dpi = 96;
    // The editor's slide view, not the printout.
    bool screen = false;
};

// The deck's slide size in points (10 inches for a side not known, at
// most 56 inches).
GraphicsSize SlidePoints(const PresentationDocument& presentation);

// While it lives, text is laid out as on the presentation screen (the
// spaces between paragraphs added up); the policy it found comes back after.
class SlideLayoutPolicy final {
public:
    SlideLayoutPolicy();
    ~SlideLayoutPolicy();
    SlideLayoutPolicy(const SlideLayoutPolicy&) = delete;
    SlideLayoutPolicy& operator=(const SlideLayoutPolicy&) = delete;

private:
    bool m_merged;
};

// The slides to output; PrintFailure with one line on failure.
void PrintSlides(
    PresentationDocument& presentation, PrintOutput& output, SlideOutputKind kind, const SlideOutputOptions& options);

} // namespace kelmo
