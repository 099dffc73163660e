#pragma once

// Draws one laid-out page on a graphics context in points, y down from the
// page's top edge: header and footer columns, the body columns (paragraph
// frames with their decorations, borders and text; tables with their cell
// shading, borders and content), the inline pictures, then footnotes under
// their separator and endnotes. The page's floating items are drawn by
// their frames: those below the text before it, the others after it, and
// header and footer items with the header and footer. The operations are the page view's, so
// that the view takes them over as they are.

#include "App/Classes/CoreTextPageInfo.h"
#include "App/Classes/TextUnitMetricsProtocol.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

class CharacterDecorationStrategy;
class PageFloatingItemsView;
class FootEndNote;
class TextLine;

// Mirrors rect about its horizontal centre line, so that text laid out y up
// draws upright inside it.
void TransformCGText(GraphicsContext& context, const GraphicsRect& rect);

class CoreTextPagePainter final : public TextUnitMetricsProtocol {
public:
    // pixelsPerTextUnit: device pixels a point (1 for PDF).
    CoreTextPagePainter(CoreTextPageInfo& page, double pixelsPerTextUnit);
    ~CoreTextPagePainter() override;
    double pixelsPerTextUnit() const override { return m_pixelsPerTextUnit; }

    // The whole page, in the page view's drawing order.
    void drawPage(GraphicsContext& context);
    void drawHeaderFooter(GraphicsContext& context);
    void drawPageContents(GraphicsContext& context);
    void drawColumnInfo(ColumnInfo& column, bool drawMarkers, GraphicsContext& context);
    void drawParagraphFrame(ParagraphFrame& frame, bool drawMarkers, GraphicsContext& context);
    void drawFrame(ParagraphFrame& frame, GraphicsContext& context);
    // One line at its baseline origin on the page (y down).
    void drawLine(const TextLine& line, GraphicsPoint origin, GraphicsContext& context);
    void drawTable(TableFrame& table, GraphicsContext& context);
    // The pictures of the inline items of every body paragraph frame.
    void drawInlineItems(GraphicsContext& context);
    void drawFootnotes(GraphicsContext& context);
    void drawEndnotes(GraphicsContext& context);

private:
    void drawInlineItemsOfColumn(ColumnInfo& column, GraphicsContext& context, uint32_t depth);
    void drawInlineItemsOfFrame(ParagraphFrame& frame, GraphicsContext& context);
    void drawNote(FootnoteInfo& note, GraphicsContext& context);
    // The frames of the page's drawing objects, made on first need.
    PageFloatingItemsView* frames();
    // The note's reference mark where its glyph stands in the frame.
    // The page's number drawn on each page-number field's first glyph.
    void drawPageNumbersOfFrame(ParagraphFrame& frame, GraphicsContext& context);
    void drawNoteReference(FootEndNote& note, ParagraphFrame& frame, uint32_t at, GraphicsContext& context);
    CoreTextPageInfo& m_page;
    double m_pixelsPerTextUnit;
    std::unique_ptr<CharacterDecorationStrategy> m_decorationHelper;
    RefPtr<PageFloatingItemsView> m_frames;
    bool m_framesMade = false;
};

} // namespace kelmo
