// Printing and PDF export of the plain-text view: the document laid out at
// scale 1 within the print margins, counted and drawn page by page by one
// walk, then put back as it was on screen.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

int32_t DocumentView::documentHeight()
{
    if (!m_document)
        return 0;
    const double height = std::trunc(m_document->height());
    return std::isfinite(height) ? int32_t(std::clamp(height, 0.0, double(INT32_MAX))) : 0;
}

int32_t DocumentView::pageContentHeight() const
{
    if (!m_document)
        return 0;
    const int64_t height
        = int64_t(m_document->pageHeight) - m_document->pageLayout.topMargin - m_document->pageLayout.bottomMargin;
    return int32_t(std::clamp<int64_t>(height, 0, INT32_MAX));
}

void DocumentView::SetPageHeight(double height)
{
    if (!m_document)
        return;
    m_document->pageHeight
        = std::isfinite(height) ? int32_t(std::clamp(std::trunc(height), 0.0, double(INT32_MAX))) : 0;
}

void DocumentView::prepareForPrintRendering(GraphicsRect rect)
{
    if (!m_document)
        return;
    if (!m_printing) {
        m_offsetBeforePrinting = contentOffset();
        previousScaleFactor = m_scaleFactor;
    }
    m_printing = true;
    setContentOffset({ 0, 0 });
    m_scaleFactor = 1;
    PageLayoutObject& layout = m_document->pageLayout;
    layout.leftMargin = layout.rightMargin = kPrintSideMargin;
    layout.topMargin = layout.bottomMargin = kPrintTopMargin;
    // The screen's own margins are the page layout's while printing.
    m_document->leftMargin = m_document->rightMargin = m_document->topMargin = 0;
    const double width = std::isfinite(rect.width) ? std::trunc(rect.width) - 2 * kPrintSideMargin : 0;
    m_document->setWidth(int32_t(std::clamp(width, 1.0, 1.0e6)));
    m_document->recalculateLines();
    m_document->layoutDocumentObjects();

    // The pages as the drawing walk cuts them.
    m_printPageOffsets.assign(1, 0.0);
    const int32_t content = pageContentHeight();
    if (content <= 0)
        return;
    const double total = m_document->height();
    const GraphicsRect page { 0, 0, std::isfinite(rect.width) ? rect.width : 0, double(content) };
    m_measuringPages = true;
    m_printPageOffsets.clear();
    double y = 0;
    for (;;) {
        setContentOffset({ 0, y });
        double used = 0;
        drawDocumentLineByLine(*m_document, int64_t(m_printPageOffsets.size()), page, &used);
        // Nothing left at y: the pages end (the walk uses something of every
        // page that has anything on it, so the count always ends).
        if (!(used > 0))
            break;
        m_printPageOffsets.push_back(y);
        y += used;
        if (!(y < total))
            break;
    }
    if (m_printPageOffsets.empty())
        m_printPageOffsets.push_back(0);
    m_measuringPages = false;
    setContentOffset({ 0, 0 });
}

int64_t DocumentView::numberOfPrintPages()
{
    if (pageContentHeight() <= 0)
        return 1;
    return std::max<int64_t>(1, int64_t(m_printPageOffsets.size()));
}

GraphicsSize DocumentView::GetPageSize(int64_t)
{
    // The print service's paper.
    return {};
}

void DocumentView::prepareForPrintPage(int64_t index, GraphicsRect)
{
    // Each page from where the count cut it, whatever order pages come in.
    if (index >= 0 && size_t(index) < m_printPageOffsets.size())
        setContentOffset({ 0, m_printPageOffsets[size_t(index)] });
}

void DocumentView::drawPage(int64_t index, GraphicsRect rect, GraphicsContext& context)
{
    if (!m_document || index < 0 || index >= numberOfPrintPages())
        return;
    GraphicsContext::PushCurrent(context);
    double used = 0;
    drawDocumentLineByLine(*m_document, index, { rect.x, rect.y, rect.width, double(pageContentHeight()) }, &used);
    GraphicsContext::PopCurrent();
    setContentOffset({ 0, contentOffset().y + used });
}

void DocumentView::finishPrintRendering()
{
    if (!m_printing)
        return;
    m_printing = false;
    m_measuringPages = false;
    m_scaleFactor = previousScaleFactor > 0 ? previousScaleFactor : kInitialScaleFactor;
    SetupDocumentDimensions();
    if (m_document) {
        m_document->recalculateLines();
        m_document->layoutDocumentObjects();
        if (DocumentObjectContainer* c = containerOf(m_insertionPoint))
            c->updateInsertionPointPosition(m_insertionPoint);
    }
    updateDocumentSize();
    setContentOffset(m_offsetBeforePrinting);
    setNeedsDisplay();
}

} // namespace kelmo
