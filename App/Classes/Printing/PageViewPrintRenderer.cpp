#include "App/Classes/Printing/PageViewPrintRenderer.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Printing/PrintPageDriver.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

class PageViewPrintRenderer final : public UIPrintPageRenderer {
public:
    explicit PageViewPrintRenderer(CoreTextScrollView& view) : m_view(view)
    {
        preferredPaperSize = PrintPageDriver::PaperPoints(view.GetPageSize(0));
    }
    int64_t numberOfPages() override
    {
        const double height = std::floor(contentRect().height);
        m_view->SetPageHeight(height);
        return m_view->numberOfPrintPages();
    }
    void prepareForDrawingPages(UIPageRange) override
    {
        m_view->prepareForPrintRendering(contentRect());
        m_printing = true;
    }
    void drawContentForPageAtIndex(int64_t index, const GraphicsRect& rect) override
    {
        GraphicsContext* context = currentContext();
        if (!context || !m_printing)
            return;
        // The page as the document lays it out, scaled to fit the content
        // rectangle and centred in it. The view lays a page out again when
        // its printed height differs from its paper's, while the count
        // stays the document's: the lines moved past the last page were
        // lost. Held to the page's own aspect, nothing moves.
        const GraphicsSize paper = PrintPageDriver::PaperPoints(m_view->GetPageSize(index));
        const double scale = std::min(rect.width / paper.width, rect.height / paper.height);
        if (!std::isfinite(scale) || !(scale > 0))
            return;
        const GraphicsSize target { paper.width * scale, paper.height * scale };
        m_view->SetPageHeight(target.height);
        m_view->prepareForPrintPage(index, { 0, 0, target.width, target.height });
        // The view draws from its page's top left.
        context->TranslateCTM(rect.x + (rect.width - target.width) / 2, rect.y + (rect.height - target.height) / 2);
        m_view->drawPage(index, { 0, 0, target.width, target.height }, *context);
    }
    void finishedPrinting() override
    {
        if (m_printing)
            m_view->finishPrintRendering();
        m_printing = false;
    }

private:
    Ref<CoreTextScrollView> m_view;
    bool m_printing = false;
};

} // namespace

Ref<UIPrintPageRenderer> CreatePageViewPrintRenderer(CoreTextScrollView& view)
{
    return adoptRef(new PageViewPrintRenderer(view));
}

} // namespace kelmo
