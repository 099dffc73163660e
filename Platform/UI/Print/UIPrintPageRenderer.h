#pragma once

// Draws a print job's pages. The print service sets the paper and the
// printable rectangle (the paper less what the printer cannot reach) before
// it asks for anything, then calls prepareForDrawingPages once with the
// chosen pages and drawPageAtIndex for each of them, and finishedPrinting
// once at the end (also after a cancel or a failure).
//
// drawPageAtIndex draws the header band (headerHeight from the printable
// rectangle's top), the content (between the bands), the footer band
// (footerHeight from its bottom) and the print formatters, in that order,
// each in its own saved graphics state. The context is y down from the
// paper's top left, in points; rectangles are in the same space.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Print/UIPrintFormatter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmo {

struct UIPageRange {
    int64_t location = 0;
    int64_t length = 0;
};

class UIPrintPageRenderer : public Object {
public:
    static Ref<UIPrintPageRenderer> Create() { return adoptRef(new UIPrintPageRenderer()); }
    ~UIPrintPageRenderer() override;

    double headerHeight = 0;
    double footerHeight = 0;
    // The document's own paper, chosen first where the destination has it.
    std::optional<GraphicsSize> preferredPaperSize;
    GraphicsRect paperRect() const { return m_paperRect; }
    GraphicsRect printableRect() const { return m_printableRect; }
    // The service's: the chosen paper and printer's.
    void setPaperRect(const GraphicsRect& paper, const GraphicsRect& printable);

    // By default the print formatters' pages: the furthest page any of
    // them reaches from its start page.
    virtual int64_t numberOfPages();
    virtual void prepareForDrawingPages(UIPageRange range) { (void)range; }
    // Whether the page is the other way round from the paper (a landscape
    // page on upright paper): the service then gives it the paper turned,
    // sides and margins swapped, as paperRect and printableRect while it
    // is drawn.
    virtual bool isPageTurnedAtIndex(int64_t index)
    {
        (void)index;
        return false;
    }
    virtual void drawPageAtIndex(int64_t index, const GraphicsRect& printableRect);
    virtual void drawHeaderForPageAtIndex(int64_t, const GraphicsRect&) { }
    virtual void drawContentForPageAtIndex(int64_t, const GraphicsRect&) { }
    virtual void drawFooterForPageAtIndex(int64_t, const GraphicsRect&) { }
    // Draws the formatter's page that falls on the renderer's page index.
    virtual void drawPrintFormatter(UIPrintFormatter& formatter, int64_t index);
    // Once after the last page or a cancel.
    virtual void finishedPrinting() { }

    void addPrintFormatter(UIPrintFormatter& formatter, int64_t startingAtPageAtIndex);
    const std::vector<Ref<UIPrintFormatter>>& printFormatters() const { return m_formatters; }
    std::vector<Ref<UIPrintFormatter>> printFormattersForPageAtIndex(int64_t index);

    // The context of the page being drawn (null outside drawPageAtIndex's
    // calls from the service).
    GraphicsContext* currentContext() const { return m_context; }
    // The rectangle between the header and footer bands.
    GraphicsRect contentRect() const;

    // The service's side of a job.
    void beginJobContext(GraphicsContext* context) { m_context = context; }

protected:
    UIPrintPageRenderer() = default;

private:
    friend class UIPrintFormatter;
    int64_t formatterPageCount(UIPrintFormatter& formatter);
    GraphicsRect m_paperRect;
    GraphicsRect m_printableRect;
    GraphicsContext* m_context = nullptr;
    std::vector<Ref<UIPrintFormatter>> m_formatters;
};

} // namespace kelmo
