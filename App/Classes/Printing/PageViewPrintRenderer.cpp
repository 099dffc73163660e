#include "App/Classes/Printing/PageViewPrintRenderer.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/Printing/PrintPageDriver.h"
#include "Engine/Document/Document1.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

class PageViewPrintRenderer final : public UIPrintPageRenderer {
public:
    explicit PageViewPrintRenderer(CoreTextScrollView& view) : m_shown(view)
    {
        preferredPaperSize = PrintPageDriver::PaperPoints(view.GetPageSize(0));
    }
    int64_t numberOfPages() override
    {
        CoreTextScrollView* view = printedView();
        if (!view)
            return 0;
        view->SetPageHeight(std::floor(contentRect().height));
        return view->numberOfPrintPages();
    }
    void prepareForDrawingPages(UIPageRange) override
    {
        CoreTextScrollView* view = printedView();
        if (!view)
            return;
        view->prepareForPrintRendering(contentRect());
        m_printing = true;
    }
    void drawContentForPageAtIndex(int64_t index, const GraphicsRect& rect) override
    {
        GraphicsContext* context = currentContext();
        if (!context || !m_printing || !m_printed)
            return;
        // The page as the document lays it out, scaled to fit the content
        // rectangle and centred in it. The view lays a page out again when
        // its printed height differs from its paper's, while the count
        // stays the document's: the lines moved past the last page were
        // lost. Held to the page's own aspect, nothing moves.
        const GraphicsSize paper = PrintPageDriver::PaperPoints(m_printed->GetPageSize(index));
        const double scale = std::min(rect.width / paper.width, rect.height / paper.height);
        if (!std::isfinite(scale) || !(scale > 0))
            return;
        const GraphicsSize target { paper.width * scale, paper.height * scale };
        m_printed->SetPageHeight(target.height);
        m_printed->prepareForPrintPage(index, { 0, 0, target.width, target.height });
        // The view draws from its page's top left.
        context->TranslateCTM(rect.x + (rect.width - target.width) / 2, rect.y + (rect.height - target.height) / 2);
        m_printed->drawPage(index, { 0, 0, target.width, target.height }, *context);
    }
    void finishedPrinting() override
    {
        if (m_printing && m_printed)
            m_printed->finishPrintRendering();
        m_printing = false;
        // The next print lays out the document as it is then.
        m_printed = nullptr;
    }

private:
    // A view of the shown view's document of its own, laid out as kelmo
    // convert prints it: the screen's view keeps the widths it measured at
    // the screen's pixels (a name in a table cell broke into four lines),
    // its scroll position and its review markup.
    CoreTextScrollView* printedView()
    {
        if (m_printed)
            return m_printed.get();
        DocumentInfo* info = m_shown->documentInfo();
        auto* document = info ? dynamic_cast<Document1*>(&info->document()) : nullptr;
        if (!document)
            return nullptr;
        m_printed = CreatePrintedPageView(*document);
        return m_printed.get();
    }

    Ref<CoreTextScrollView> m_shown;
    RefPtr<CoreTextScrollView> m_printed;
    bool m_printing = false;
};

} // namespace

Ref<UIPrintPageRenderer> CreatePageViewPrintRenderer(CoreTextScrollView& view)
{
    return adoptRef(new PageViewPrintRenderer(view));
}

} // namespace kelmo
