#pragma once

// Draws a word-processing document's pages through its page scroll view,
// in the order a PDF export asks: page height, printing begun, the page
// count, then per page its size, its preparation and its drawing, and
// printing finished. Or, for the screen's look, each page view as shown.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class PrintPageDriver final {
public:
    // The page's paper in points, held to what a context can take.
    static GraphicsSize PaperPoints(GraphicsSize inches);

    // begin(index, paper points) answers the context to draw the page in,
    // y down in points from the paper's top left, or none to stop; end is
    // told when that page is drawn. Answers the pages drawn.
    using BeginPage = std::function<GraphicsContext*(int64_t, GraphicsSize)>;
    using EndPage = std::function<void(int64_t)>;
    // first and count select pages (count < 0: to the end).
    static int64_t printPages(
        CoreTextScrollView& view, int64_t first, int64_t count, const BeginPage& begin, const EndPage& end);
    // The same pages as the page views show them on screen (not printing).
    static int64_t showPages(
        CoreTextScrollView& view, int64_t first, int64_t count, const BeginPage& begin, const EndPage& end);
};

} // namespace kelmo
