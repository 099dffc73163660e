/*
 * Draws one laid-out page into a graphics context, from back to front: header and footer, floating
 * items below the text, the body, inline items, floating items above the text, then the notes.
 * Columns are walked recursively, since a table's cells hold columns of their own, and text is
 * drawn in one walk and inline pictures and note marks in a later one. Placement comes from the
 * layout: each text line is paired by index with a placed line giving its x and baseline in
 * points, y down. Text and images are drawn y up, so they are flipped locally inside a saved
 * state.
 */
#include "App/Classes/CoreTextPagePainter.h"

#include "App/Classes/Borders/BordersDrawer.h"
#include "App/Classes/CharacterDecorationStrategy.h"
#include "App/Classes/PageFloatingItemsView.h"
#include "App/Classes/UI/ImageAttributesImage.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "App/Classes/DocumentInfo.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>

#include <cmath>

namespace kelmo {

namespace {

// Tables nest in cells; deeper ones than the layout lays out are not drawn.
constexpr uint32_t kMaxDrawDepth = 40;

// The short rule above the footnotes: a third of the column, half a point.
constexpr double kSeparatorShare = 1.0 / 3;
constexpr double kSeparatorWidth = 0.5;
// Points between the rule and the top of the highest footnote.
constexpr double kSeparatorGap = 4;

} // namespace

// Mirrors the y axis about the rect's middle: a point at y lands at 2 * rect.y + rect.height - y,
// so the rect maps onto itself while what is drawn in it is turned upright. The scale has to come
// before the translation, whose distance is counted in the flipped axis.
void TransformCGText(GraphicsContext& context, const GraphicsRect& rect)
{
    context.ScaleCTM(1, -1);
    context.TranslateCTM(0, -(rect.height + 2 * rect.y));
}

// A scale that is zero, negative or not finite becomes 1, so the later uses as metrics and image
// scale get a positive number.
CoreTextPagePainter::CoreTextPagePainter(CoreTextPageInfo& page, double pixelsPerTextUnit)
    : m_page(page),
      m_pixelsPerTextUnit(std::isfinite(pixelsPerTextUnit) && pixelsPerTextUnit > 0 ? pixelsPerTextUnit : 1),
      m_decorationHelper(CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(*this))
{
}

CoreTextPagePainter::~CoreTextPagePainter() = default;

PageFloatingItemsView* CoreTextPagePainter::frames()
{
    // The flag, not the pointer, records the attempt, so if no view comes back it is not tried
    // again on each call. Callers must check for null.
    if (!m_framesMade) {
        m_framesMade = true;
        m_frames = PageFloatingItemsView::initWithPage(m_page);
    }
    return m_frames.get();
}

void CoreTextPagePainter::drawPage(GraphicsContext& context)
{
    using Layer = PageFloatingItemsView::Layer;
    // A page without floating objects does not build the view here; an inline graphic that needs
    // it can still have it made later through frames().
    PageFloatingItemsView* items = m_page.floatingObjects().empty() ? nullptr : frames();
    auto drawItems = [&](Layer layer) {
        if (items)
            items->drawLayer(layer, context);
    };
    // The order is the stacking order, as later drawing covers earlier. Header and footer, with
    // both of their layers, lie under everything that belongs to the body.
    drawItems(Layer::kHeaderFooterBelow);
    drawHeaderFooter(context);
    drawItems(Layer::kHeaderFooterAbove);
    drawItems(Layer::kBelowText);
    drawPageContents(context);
    drawInlineItems(context);
    drawItems(Layer::kAboveText);
    if (!m_page.footnotes().empty())
        drawFootnotes(context);
    drawEndnotes(context);
}

void CoreTextPagePainter::drawHeaderFooter(GraphicsContext& context)
{
    if (HeaderFooterInfo* header = m_page.headerInfo()) {
        drawColumnInfo(*header, false, context);
        drawInlineItemsOfColumn(*header, context, 0);
    }
    if (HeaderFooterInfo* footer = m_page.footerInfo()) {
        drawColumnInfo(*footer, false, context);
        drawInlineItemsOfColumn(*footer, context, 0);
    }
}

void CoreTextPagePainter::drawPageContents(GraphicsContext& context)
{
    context.SaveState();
    context.SetTextMatrix({});
    for (const Ref<ColumnInfo>& column : m_page.columnInfos())
        drawColumnInfo(*column, false, context);
    context.RestoreState();
}

// Draws the column's text and tables. For a table it goes through drawTable, which calls back here
// for the column in each cell. A paragraph frame without a text frame has not been laid out and is
// skipped whole, borders and decorations included.
void CoreTextPagePainter::drawColumnInfo(ColumnInfo& column, bool drawMarkers, GraphicsContext& context)
{
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            auto& paragraph = static_cast<ParagraphFrame&>(*frame);
            if (paragraph.textFrame())
                drawParagraphFrame(paragraph, drawMarkers, context);
        } else if (frame->kind() == ColumnFrame::Kind::Table) {
            drawTable(static_cast<TableFrame&>(*frame), context);
        }
    }
}

void CoreTextPagePainter::drawParagraphFrame(ParagraphFrame& frame, bool, GraphicsContext& context)
{
    m_decorationHelper->drawCharacterStyleDecorationsForParagraph(frame, 0, context);
    context.SaveState();
    // The paragraph is reached through the frame's start position; without one there are no
    // borders or shading, but the text is still drawn. Shading has to come before the text or it
    // would cover it.
    if (Paragraph1* paragraph = frame.startPosition() ? frame.startPosition()->GetParagraph() : nullptr)
        BordersDrawer::drawBordersAndShadingForParagraph(*paragraph, frame.rect, context, *this);
    drawFrame(frame, context);
    context.RestoreState();
    // The second decoration pass comes after the text, so its marks lie over the glyphs.
    m_decorationHelper->drawCharacterStyleDecorationsForParagraph(frame, 1, context);
}

// Text lines and placed lines are parallel lists, and the loop ends with the shorter one, so a
// line without a place is not drawn. Body paragraphs and notes both come through here.
void CoreTextPagePainter::drawFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    if (!text)
        return;
    // The layout placed every line on the page already (baselines, y down).
    for (size_t i = 0; i < text->lines().size() && i < frame.lines.size(); ++i)
        drawLine(*text->lines()[i], { frame.lines[i].x, frame.lines[i].baseline }, context);
}

void CoreTextPagePainter::drawLine(const TextLine& line, GraphicsPoint origin, GraphicsContext& context)
{
    // A NaN or infinite origin would spoil the transform for the whole line, so such a line is
    // left out.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    // With a rect of no height at the baseline the flip turns about the baseline itself: for a
    // baseline at 100, y 100 stays at 200 - 100 = 100 and a glyph top at 110 lands at 90, which is
    // higher on a y-down page. The saved state ends the flip with this line.
    context.SaveState();
    // The line's own space is y up from its baseline.
    TransformCGText(context, { 0, origin.y, 0, 0 });
    context.SetTextPosition(origin.x, origin.y);
    line.draw(context);
    context.RestoreState();
}

// Works in two walks over the same cells. Shading first for the whole table keeps one cell's fill
// from covering a border its neighbour has already drawn. The index passed to the drawer is the
// cell's place in its row. Without a model there is no shading or border, but the cells' content
// is still drawn.
void CoreTextPagePainter::drawTable(TableFrame& table, GraphicsContext& context)
{
    Table1* model = table.table();
    // Shading of every cell, then each cell's borders and content.
    if (model)
        for (const Ref<TableRowFrame>& row : table.rows())
            for (size_t c = 0; c < row->cells().size(); ++c)
                TableCellBordersDrawer::drawShadingForTable(*model, row->rowIndex, static_cast<uint32_t>(c),
                    row->cells()[c]->containerFrameRect, context, *this);
    for (const Ref<TableRowFrame>& row : table.rows())
        for (size_t c = 0; c < row->cells().size(); ++c) {
            TableCellFrame& cell = *row->cells()[c];
            if (model)
                TableCellBordersDrawer::drawBordersForTable(
                    *model, row->rowIndex, static_cast<uint32_t>(c), cell.containerFrameRect, context, *this);
            drawColumnInfo(*cell.columnInfo(), false, context);
        }
}

void CoreTextPagePainter::drawInlineItems(GraphicsContext& context)
{
    for (const Ref<ColumnInfo>& column : m_page.columnInfos())
        drawInlineItemsOfColumn(*column, context, 0);
    // Headers and footers: their page numbers.
    for (ColumnInfo* margin :
        { static_cast<ColumnInfo*>(m_page.headerInfo()), static_cast<ColumnInfo*>(m_page.footerInfo()) })
        for (const Ref<ColumnFrame>& frame : margin ? margin->columnFrames() : std::vector<Ref<ColumnFrame>> {})
            if (frame->kind() == ColumnFrame::Kind::Paragraph)
                drawPageNumbersOfFrame(static_cast<ParagraphFrame&>(*frame), context);
}

// Follows the same frames as drawColumnInfo, but after the text. Depth is 0 for a column of the
// page and grows by one for each table entered; past the limit the walk stops.
void CoreTextPagePainter::drawInlineItemsOfColumn(ColumnInfo& column, GraphicsContext& context, uint32_t depth)
{
    if (depth > kMaxDrawDepth)
        return;
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            drawInlineItemsOfFrame(static_cast<ParagraphFrame&>(*frame), context);
            continue;
        }
        // Whatever is not a paragraph is taken for a table here, so a new kind of frame would need
        // its own branch ahead of this cast.
        for (const Ref<TableRowFrame>& row : static_cast<TableFrame&>(*frame).rows())
            for (const Ref<TableCellFrame>& cell : row->cells())
                drawInlineItemsOfColumn(*cell->columnInfo(), context, depth + 1);
    }
}

void CoreTextPagePainter::drawInlineItemsOfFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    Paragraph1* paragraph = frame.startPosition() ? frame.startPosition()->GetParagraph() : nullptr;
    if (!text || !paragraph)
        return;
    drawPageNumbersOfFrame(frame, context);
    // A paragraph split over columns or pages has several frames, and each draws just the objects
    // in its own part. In a frame starting at 100, an object at 120 has index 20; one at 80 gives
    // -20 and belongs to an earlier frame.
    const int64_t frameStart = frame.startPosition()->GetGlyphOffset();
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        BaseChildObject1* object = paragraph->GetObjectEx(i);
        if (!object || (object->GetKind() != NodeKind::InlineItem && object->GetKind() != NodeKind::FootEndNote))
            continue;
        const int64_t at = static_cast<int64_t>(object->GetGlyphOffset()) - frameStart;
        if (at < 0)
            continue;
        if (object->GetKind() == NodeKind::FootEndNote) {
            drawNoteReference(static_cast<FootEndNote&>(*object), frame, static_cast<uint32_t>(at), context);
            continue;
        }
        // Finds the line that holds the object. An object beyond this frame's last line matches
        // none, and nothing is drawn for it here.
        for (size_t l = 0; l < text->lines().size() && l < frame.lines.size(); ++l) {
            const TextLine& line = *text->lines()[l];
            const TextRange range = line.stringRange();
            // The end is exclusive: an index equal to it belongs to the next line, so no object is
            // drawn on two lines.
            if (at < range.location || at >= range.end())
                continue;
            // The picture stands on the baseline at its run's place, as
            // large as its run.
            for (const Ref<GlyphRun>& run : line.glyphRuns()) {
                // The layout kept room for the object with a delegate run, which has to start
                // exactly at the object's index; ordinary text runs have no delegate.
                if (!run->delegate() || run->stringRange().location != static_cast<uint32_t>(at))
                    continue;
                const TypographicBounds bounds = run->typographicBounds();
                // The baseline lies inside the rect, with the ascent above it and the descent
                // below: baseline 200, ascent 30 and descent 5 give y 170 and height 35.
                const GraphicsRect rect { frame.lines[l].x + line.offsetForStringIndex(static_cast<uint32_t>(at)),
                    frame.lines[l].baseline - bounds.ascent, bounds.width, bounds.ascent + bounds.descent };
                auto& item = static_cast<InlineItem&>(*object);
                KelmoObjectBase* graphic = item.GetGraphic();
                // A graphic of another kind gives null here, and so no picture, which sends it to
                // the frame view below.
                auto* image = dynamic_cast<KelmoImage*>(graphic);
                RefPtr<UIImage> picture
                    = image ? imageWithImageAttributes(image->GetImageAttributes(), m_pixelsPerTextUnit) : nullptr;
                if (!graphic || rect.IsEmpty())
                    break;
                // Other drawings, and pictures that cannot be decoded (their
                // frame shows the placeholder), are drawn by their frames.
                if (!picture) {
                    if (PageFloatingItemsView* view = frames())
                        view->drawInlineGraphic(*graphic, item, rect, frame.drawRect, context);
                    break;
                }
                // Saved so that the clip and the flip end with this picture.
                context.SaveState();
                // Clipped to the frame's column.
                context.ClipToRect(frame.drawRect);
                // Images draw their first row at the rect's greatest y.
                context.TranslateCTM(rect.x, rect.y + rect.height);
                // After the move to the rect's bottom and this flip, local y 0 is the bottom edge
                // and local y equal to the height is the top, so the first row comes out at the
                // top of the page rect.
                context.ScaleCTM(1, -1);
                context.DrawImage({ 0, 0, rect.width, rect.height }, picture->GetCGImage());
                context.RestoreState();
                break;
            }
            // One line holds the index, so the search ends here whether or not a run was drawn.
            break;
        }
    }
}

// The laid-out text has just a delegate run where a page number goes; the number's own text is
// drawn here over that room. A frame without a text frame is handled by the loop's condition.
void CoreTextPagePainter::drawPageNumbersOfFrame(ParagraphFrame& frame, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    for (size_t l = 0; text && l < text->lines().size() && l < frame.lines.size(); ++l) {
        const TextLine& line = *text->lines()[l];
        for (const Ref<GlyphRun>& run : line.glyphRuns()) {
            auto* number = dynamic_cast<PageNumberReference*>(run->attribute(JubPageNumberAttributeName));
            // Written as not greater than zero so that a NaN width is passed over too, along with
            // a number that was given no room.
            if (!number || !run->delegate() || !(run->delegate()->width() > 0))
                continue;
            const MutableAttributedString& shown = *number->shown;
            // The attributes at the first character stand for the whole number. Without a font
            // nothing can be drawn; without a colour it is black.
            auto* font = dynamic_cast<Font*>(shown.AttributeAt(0, kFontAttributeName));
            auto* colour = dynamic_cast<TextColor*>(shown.AttributeAt(0, kForegroundColorAttributeName));
            if (!font)
                continue;
            context.SaveState();
            context.SetFillColor(colour ? colour->color() : GraphicsColor { 0, 0, 0, 1 });
            StringDrawing::DrawAtBaseline(context, *font, shown.Text(),
                { frame.lines[l].x + line.offsetForStringIndex(run->stringRange().location), frame.lines[l].baseline });
            context.RestoreState();
        }
    }
}

// Draws the mark at the note's index within the frame, on the one line that holds it. The caller
// has already made sure that the frame has a text frame, which is used unchecked here.
void CoreTextPagePainter::drawNoteReference(
    FootEndNote& note, ParagraphFrame& frame, uint32_t at, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    for (size_t l = 0; l < text->lines().size() && l < frame.lines.size(); ++l) {
        const TextLine& line = *text->lines()[l];
        const TextRange range = line.stringRange();
        if (at < range.location || at >= range.end())
            continue;
        // The note's number as a superscript of the text it follows, at the
        // size its room was measured at, raised a third.
        const GlyphRun* near = nullptr;
        // Settles on the last text run that starts at or before the mark, or the line's first text
        // run when none does. With text runs at 0 and 30 and a mark at 12, the one at 0 is used.
        for (const Ref<GlyphRun>& run : line.glyphRuns())
            if (!run->delegate() && (!near || run->stringRange().location <= at))
                near = run.get();
        // A line without any text run has no size to follow, so 12 points are assumed.
        const double size = near ? near->font().pointSize() : 12;
        Ref<Font> font = Font::CreateWithUTF8("ArialMT", size * kNoteReferenceScale);
        const std::u16string mark = NoteLabel(note);
        context.SaveState();
        context.SetFillColor({ 0, 0, 0, 1 });
        // Subtracting raises the mark, as y runs down: with 12 point text and a baseline at 200 it
        // stands at 200 - 12 / 3 = 196.
        StringDrawing::DrawAtBaseline(context, *font, mark,
            { frame.lines[l].x + line.offsetForStringIndex(at), frame.lines[l].baseline - size / 3 });
        context.RestoreState();
        return;
    }
}

void CoreTextPagePainter::drawNote(FootnoteInfo& note, GraphicsContext& context)
{
    // A note that has not been laid out yet has no frame, or a frame without text, and is passed
    // over.
    if (!note.frame || !note.frame->textFrame())
        return;
    drawFrame(*note.frame, context);
}

void CoreTextPagePainter::drawFootnotes(GraphicsContext& context)
{
    const std::vector<Ref<FootnoteInfo>>& notes = m_page.footnotes();
    // The first note is read below, so an empty list has to leave before that.
    if (notes.empty())
        return;
    // The rule goes above the highest note, wherever that is in the list, while its x and width
    // follow the first note: a rect 300 wide gets a rule of 100.
    double top = notes.front()->drawRect.y;
    for (const Ref<FootnoteInfo>& note : notes)
        top = std::min(top, note->drawRect.y);
    const double x = notes.front()->drawRect.x;
    const double width = notes.front()->drawRect.width * kSeparatorShare;
    context.SaveState();
    context.SetStrokeColor({ 0, 0, 0, 1 });
    context.SetLineWidth(kSeparatorWidth);
    double y = top - kSeparatorGap;
    // A hairline across two pixel rows fades to grey in both: centre it
    // on one row when the page is drawn unrotated.
    const GraphicsTransform ctm = context.GetCTM();
    // Needs an unrotated transform, a scale that can be divided by, and a finite result. With a
    // scale of 2 and no offset, y 100.3 is pixel 200.6; row 200 has its centre at 200.5, which
    // goes back to 100.25.
    if (ctm.b == 0 && ctm.c == 0 && ctm.d != 0 && std::isfinite(ctm.d * y + ctm.ty))
        y = (std::floor(ctm.d * y + ctm.ty) + 0.5 - ctm.ty) / ctm.d;
    context.BeginPath();
    context.MoveTo(x, y);
    context.LineTo(x + width, y);
    context.StrokePath();
    context.RestoreState();
    for (const Ref<FootnoteInfo>& note : notes)
        drawNote(*note, context);
}

// Endnotes are drawn where the layout put them, without a rule above.
void CoreTextPagePainter::drawEndnotes(GraphicsContext& context)
{
    for (const Ref<FootnoteInfo>& note : m_page.endnotes())
        drawNote(*note, context);
}

} // namespace kelmo
