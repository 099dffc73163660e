#include "App/Classes/Printing/PageViewPrintRenderer.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Printing/PrintPageDriver.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"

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
        m_view->prepareForPrintPage(index, rect);
        // The view draws from its page's top left.
        context->TranslateCTM(rect.x, rect.y);
        m_view->drawPage(index, { 0, 0, rect.width, rect.height }, *context);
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
