/*
 * Lays out a page as header band, content and footer band, and maps the job's page indexes onto
 * the print formatters' own pages. Counting and drawing both rest on contentRect, so setPaperRect
 * and the band heights must be settled before either. Drawing goes to the context given to
 * beginJobContext, and the formatters are shared references that point back at the renderer.
 */
#include "Platform/UI/Print/UIPrintPageRenderer.h"

#include "Platform/UI/Print/PrintJob.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UIPrintPageRenderer::~UIPrintPageRenderer()
{
    // Formatters are reference counted and may outlive the renderer, so their back pointers are
    // cleared here.
    for (const Ref<UIPrintFormatter>& formatter : m_formatters)
        formatter->m_renderer = nullptr;
}

void UIPrintPageRenderer::setPaperRect(const GraphicsRect& paper, const GraphicsRect& printable)
{
    m_paperRect = paper;
    m_printableRect = printable;
}

GraphicsRect UIPrintPageRenderer::contentRect() const
{
    const double header = std::isfinite(headerHeight) && headerHeight > 0 ? headerHeight : 0;
    const double footer = std::isfinite(footerHeight) && footerHeight > 0 ? footerHeight : 0;
    const GraphicsRect& p = m_printableRect;
    return { p.x, p.y + header, p.width, std::max(0.0, p.height - header - footer) };
}

int64_t UIPrintPageRenderer::formatterPageCount(UIPrintFormatter& formatter)
{
    const int64_t count = formatter.pageCountForRect(contentRect());
    // One past the limit is kept, so a count that is too long still differs from exactly
    // kMaxPages.
    return std::clamp<int64_t>(count, 0, PrintJob::kMaxPages + 1);
}

int64_t UIPrintPageRenderer::numberOfPages()
{
    int64_t pages = 0;
    for (const Ref<UIPrintFormatter>& formatter : m_formatters) {
        const int64_t count = formatterPageCount(*formatter);
        // A formatter without pages must not count through its start page alone; one starting at 2
        // with 3 pages gives 5.
        if (count > 0)
            pages = std::max(pages, formatter->startPage() + count);
    }
    return pages;
}

void UIPrintPageRenderer::addPrintFormatter(UIPrintFormatter& formatter, int64_t startingAtPageAtIndex)
{
    formatter.removeFromPrintPageRenderer();
    formatter.m_startPage = std::clamp<int64_t>(startingAtPageAtIndex, 0, PrintJob::kMaxPages);
    formatter.m_renderer = this;
    m_formatters.push_back(formatter);
}

std::vector<Ref<UIPrintFormatter>> UIPrintPageRenderer::printFormattersForPageAtIndex(int64_t index)
{
    std::vector<Ref<UIPrintFormatter>> on;
    for (const Ref<UIPrintFormatter>& formatter : m_formatters) {
        const int64_t page = index - formatter->startPage();
        if (page >= 0 && page < formatterPageCount(*formatter))
            on.push_back(formatter);
    }
    return on;
}

void UIPrintPageRenderer::drawPrintFormatter(UIPrintFormatter& formatter, int64_t index)
{
    if (m_context)
        formatter.drawPage(*m_context, index - formatter.startPage(), contentRect());
}

void UIPrintPageRenderer::drawPageAtIndex(int64_t index, const GraphicsRect& printableRect)
{
    GraphicsContext* context = m_context;
    const auto inState = [context](auto&& draw) {
        if (context)
            context->SaveState();
        draw();
        if (context)
            context->RestoreState();
    };
    const GraphicsRect content = contentRect();
    const double header = content.y - printableRect.y;
    // The bands follow from what contentRect left: with a printable height of 50, a header of 40
    // and a footer of 30, the content gets 0 and the footer shrinks to 10.
    const double footer = std::max(0.0, printableRect.height - header - content.height);
    if (header > 0)
        inState([&] {
            drawHeaderForPageAtIndex(index, { printableRect.x, printableRect.y, printableRect.width, header });
        });
    inState([&] { drawContentForPageAtIndex(index, content); });
    if (footer > 0)
        inState([&] {
            drawFooterForPageAtIndex(index,
                { printableRect.x, printableRect.y + printableRect.height - footer, printableRect.width, footer });
        });
    // The loop runs over a returned copy, so drawing may change m_formatters without upsetting it.
    for (const Ref<UIPrintFormatter>& formatter : printFormattersForPageAtIndex(index))
        inState([&] { drawPrintFormatter(*formatter, index); });
}

} // namespace kelmo
