#pragma once

// The pages kelmo print sends, drawn by the document's own renderers: a
// word-processing document's page scroll view through its printing
// protocol, page by page; a workbook and a presentation as kelmo convert
// draws them to PDF. The only place kelmo print calls those renderers.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kelmo {
class CoreTextScrollView;
class ServiceDocument;
class UIPrintPageRenderer;
}

namespace kelmo::tool {

struct PrintPagesRequest {
    // From 0; count < 0: to the end.
    int64_t first = 0;
    int64_t count = -1;
    // Every page drawn scaled into this paper (points) instead of its own.
    std::optional<GraphicsSize> paper;
    // Told the first page's paper (points) before any of its bytes are
    // written.
    std::function<void(GraphicsSize)> firstPaper;
};

struct PrintPagesResult {
    int64_t pages = 0;
    // The first page's paper in points.
    GraphicsSize firstPaper;
    // The pages the document has (-1 when the renderer does not say).
    int64_t documentPages = -1;
};

// PDF bytes as they are made; write answers false to stop (the job
// failed). CommandError on failure, UsageError for a request the kind
// cannot take (a page range of a workbook).
using PrintBytesSink = std::function<bool(std::span<const uint8_t>)>;
PrintPagesResult DrawPrintPages(
    ServiceDocument& document, const std::string& path, const PrintPagesRequest& request, const PrintBytesSink& write);

} // namespace kelmo::tool
