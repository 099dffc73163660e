#pragma once

// Fills a rectangle with a paragraph's or a cell's shading: the pattern's
// share of the foreground over the background (clear shows the
// background, solid the foreground; the striped and crossed patterns show
// the background). An automatic background fills nothing.

#include "Platform/Graphics/GraphicsContext.h"

#include <optional>

namespace kelmo {

class DocumentShading;

class BackgroundShadingHelper final {
public:
    // The colour the shading shows, none when it shows nothing.
    static std::optional<GraphicsColor> colorOfShading(const DocumentShading* shading);
    static void fillBackgroundShadingRectUsingContext(
        const DocumentShading* shading, const GraphicsRect& rect, GraphicsContext& context);
};

} // namespace kelmo
