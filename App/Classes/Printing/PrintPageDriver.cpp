/*
 * Walks a view's pages in order and draws each into a context supplied by the caller. Both walks
 * stop at the requested count, at the first page that does not exist or when begin returns null,
 * and return how many pages were drawn. printPages puts the view through its print layout, while
 * showPages draws the page views used on screen.
 */
#include "App/Classes/Printing/PrintPageDriver.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Inches to points: 8.5 becomes 612, and 300 is held to 14400, which is 200 inches. A side that is
// not finite becomes 1, so the result can be divided by.
GraphicsSize PrintPageDriver::PaperPoints(GraphicsSize inches)
{
    auto side = [](double v) {
        const double points = std::isfinite(v) ? v * 72 : 0;
        return std::clamp(points, 1.0, 14400.0);
    };
    return { side(inches.width), side(inches.height) };
}

int64_t PrintPageDriver::printPages(
    CoreTextScrollView& view, int64_t first, int64_t count, const BeginPage& begin, const EndPage& end)
{
    GraphicsSize firstSize = view.GetPageSize(std::max<int64_t>(first, 0));
    view.SetPageHeight(PaperPoints(firstSize).height);
    view.prepareForPrintRendering({});
    DocumentInfo* info = view.documentInfo();
    int64_t drawn = 0;
    // Each page is laid out as it is reached, drawn, and released two pages
    // on: one layout a page, and none past the last page asked for.
    for (int64_t index = std::max<int64_t>(first, 0); count < 0 || index < first + count; ++index) {
        if (!info || !info->pageInfoForPage(index))
            break;
        const GraphicsSize paper = PaperPoints(view.GetPageSize(index));
        // Each page is printed at its own paper's height.
        view.SetPageHeight(paper.height);
        const GraphicsRect target { 0, 0, paper.width, paper.height };
        // Layout comes before begin and needs the height set just above.
        view.prepareForPrintPage(index, target);
        GraphicsContext* context = begin(index, paper);
        if (!context)
            break;
        context->SaveState();
        view.drawPage(index, target, *context);
        context->RestoreState();
        end(index);
        ++drawn;
    }
    // Every way out of the loop leads here, so a stopped run also ends the print rendering begun
    // above.
    view.finishPrintRendering();
    return drawn;
}

int64_t PrintPageDriver::showPages(
    CoreTextScrollView& view, int64_t first, int64_t count, const BeginPage& begin, const EndPage& end)
{
    DocumentInfo* info = view.documentInfo();
    if (!info)
        return 0;
    int64_t drawn = 0;
    for (int64_t index = std::max<int64_t>(first, 0); count < 0 || index < first + count; ++index) {
        CoreTextPageInfo* page = info->pageInfoForPage(index);
        if (!page)
            break;
        // The view is moved to the page before its page view is loaded.
        view.setPage(index);
        CoreTextPageView* shown = view.loadPage(index);
        if (!shown || !shown->pageInfo())
            break;
        const GraphicsSize paper = PaperPoints({ page->paperWidth(), page->paperHeight() });
        GraphicsContext* context = begin(index, paper);
        if (!context)
            break;
        context->SaveState();
        // The view's units are points at 72 a logical unit.
        shown->drawPageInContext(*context);
        context->RestoreState();
        end(index);
        ++drawn;
    }
    return drawn;
}

} // namespace kelmo
