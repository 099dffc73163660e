// The drawing of the plain-text model: only what meets the clip is
// touched (objects above it are passed over through their container's band
// record, lines by their heights, the first one below it ends the loop), runs are measured in the fonts they
// were broken in and drawn in the same, and printed pages are drawn line by
// line from the content offset on.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Line.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo {

using namespace wp;

namespace {

// Truncated toward zero into 32 bits; what is not a number counts as 0.
int32_t Trunc32(double value)
{
    // Infinities saturate to the nearest 32-bit limit. A value that is not a number fails both
    // comparisons and so comes out as 0.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<int32_t>::max() : value < 0 ? std::numeric_limits<int32_t>::min() : 0;
    // The clamp comes before the cast because converting a double outside the range of int32_t is
    // undefined in C++. So -2.7 gives -2 and 3e9 gives 2147483647.
    return int32_t(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// The walks ask the context for the clip when they start instead of being handed one, so a clip
// narrowed by a caller, such as a page cutting a table, also limits the objects drawn inside it.
GraphicsRect ClipBox(GraphicsContext& context)
{
    return context.GetClipBoundingBox();
}

// Gives null when the parent is not a container; AlignmentOffset then leaves the line where it is.
DocumentObjectContainer* ContainerOfParagraph(Paragraph& paragraph)
{
    return DynamicCast<DocumentObjectContainer>(paragraph.parent());
}

// The x the alignment adds to a line of the paragraph.
int32_t AlignmentOffset(Paragraph& paragraph, const Line& line)
{
    // adjustX gets this by reference and changes it, so the 0 set here is what a paragraph without
    // a container keeps.
    int32_t x = 0;
    if (DocumentObjectContainer* container = ContainerOfParagraph(paragraph))
        container->adjustX(x, line, paragraph.alignment);
    return x;
}

// A block's own style wins over the paragraph's default. The default can be null as well, which is
// why the callers test the result before they use it.
StyleObject* StyleOfBlock(const Block& block, Paragraph& paragraph)
{
    if (StyleChange* style = block.style())
        return style;
    return paragraph.defaultParagraphStyle();
}

} // namespace

// ---- The drawing pass ----

void DocumentView::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // Saved before the rectangle is checked, so the early return below and the normal end each
    // need one matching RestoreState.
    context->SaveState();
    // An empty, inverted or endless rectangle draws nothing.
    const GraphicsRect clip = dirty.Standardized();
    // Standardized turns negative sizes positive, so an inverted rectangle can be seen only in the
    // raw dirty sizes. The clip is tested for finite and non-empty values, dirty for its sign.
    if (!std::isfinite(clip.x) || !std::isfinite(clip.y) || !std::isfinite(clip.width) || !std::isfinite(clip.height)
        || clip.width <= 0 || clip.height <= 0 || dirty.width < 0 || dirty.height < 0) {
        context->RestoreState();
        return;
    }
    // This clip does the culling too: drawDocument and drawLinesForParagraph read it back through
    // ClipBox to decide which objects and lines to pass over.
    context->ClipToRect(clip);
    const GraphicsPoint offset = contentOffset();
    // Given in content coordinates. drawDocument subtracts the content offset again, so the two
    // cancel and the document's origin falls at the view's, while the context's own coordinates
    // supply the scrolling.
    const GraphicsRect visible { offset.x, offset.y, frame().width, frame().height };
    if (m_document) {
        // Painted before the document, so the text lies on top of these selections. The caret, the
        // selection, the spelling selection and the marked text outline come after it and lie over
        // the text.
        drawTextSelections();
        drawDocument(*m_document, visible);
        if ((caretOn && !m_selectedRange.selected && !m_spellErrorSelectionRange.selected) || longPress)
            drawCaret();
        // When the selection is not to be hidden on lost focus, the first test settles it.
        // Otherwise the view must be first responder, be in a selection drag, or still be waiting
        // for the keyboard with the selection shown.
        if (m_selectedRange.selected
            && (!hideSelectionWhenLostFocus() || isFirstResponder() || selectionDragging
                || showSelectionUntilKeyboardAppears))
            drawSelection();
        if (spellCheckEnabled)
            drawSpellSelection();
        drawMarkedTextOutline();
    }
    context->RestoreState();
}

void DocumentView::drawCaret()
{
    if (longPress)
        return;
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawCaretInContext(*context);
}

// Draws the caret into whichever context it is given. An insertion point without a paragraph or a
// block has no place to measure, so nothing is drawn for it.
void DocumentView::drawCaretInContext(GraphicsContext& context)
{
    Paragraph* paragraph = m_insertionPoint.paragraph;
    if (!paragraph || !m_insertionPoint.block)
        return;
    context.SaveState();
    context.SetAntialias(false);
    context.SetFillColor(GraphicsColor { 0.1, 0.1, 0.1, 1 });
    context.FillRect(caretRectForInsertionPoint(m_insertionPoint));
    context.RestoreState();
}

// Collects the text of the lines that meet the visible part of the view, with one line feed after
// each line. Objects that are not paragraphs, tables among them, add nothing. The walk mirrors the
// drawing pass but works in content coordinates, so the content offset is not subtracted.
std::u16string DocumentView::shownText() const
{
    constexpr size_t kMostShown = 4000;
    std::u16string out;
    if (!m_document)
        return out;
    Document& document = *m_document;
    const double s = m_scaleFactor;
    const double top = contentOffset().y, bottom = top + frame().height;
    const double origin = document.topMargin * s;
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return out;
    // The band record counts from the top of the document's content, so the scaled top margin is
    // taken off before the lookup and put back through origin when y is worked out.
    for (size_t i = document.firstChildReaching(top - origin); i < document.objectCount(); ++i) {
        auto* object = DynamicCast<DocumentObject>(document.objectAtIndex(int64_t(i)));
        if (!object)
            continue;
        // Worked out afresh from the band record for each object, so an object skipped by the
        // continue below needs no height added here.
        double y = origin + document.bandTop(i) + object->topMargin * s;
        // The length is tested between objects, not within one, so the result can pass kMostShown
        // by the visible lines of one paragraph.
        if (y >= bottom || out.size() > kMostShown)
            break;
        auto* paragraph = DynamicCast<Paragraph>(object);
        if (!paragraph)
            continue;
        for (const Ref<Line>& line : paragraph->lines()) {
            const double lineTop = y;
            y += line->height;
            // y is already at the line's bottom here, so a line that ends exactly at the top edge
            // is left out.
            if (y <= top)
                continue;
            if (lineTop >= bottom)
                break;
            // Both block indices are inclusive, while the end index within the last block is
            // exclusive. A line from block 2, index 5, to block 4, index 3, takes block 2 from
            // unit 5 on, the whole of block 3, and units 0 to 2 of block 4.
            for (uint64_t b = line->indexOfStartBlock; b <= line->indexOfEndBlock; ++b) {
                auto* text = DynamicCast<TextBlock>(paragraph->objectAtIndex(int64_t(b)));
                if (!text)
                    continue;
                const std::u16string_view all = text->view();
                const size_t from = b == line->indexOfStartBlock ? line->uiStartIndexWithinBlock : 0;
                const size_t to = b == line->indexOfEndBlock ? line->uiEndIndexWithinBlock : all.size();
                // The upper bound is held to the block's length, so a line index beyond the text
                // reads nothing past its end. Break characters are dropped because the loop over
                // lines adds its own line feed.
                for (size_t c = from; c < std::min(to, all.size()); ++c)
                    if (all[c] != u'\n' && all[c] != u'\r' && all[c] != 0x2028 && all[c] != 0x2029)
                        out += all[c];
            }
            out += u'\n';
        }
    }
    return out;
}

// ---- Containers and objects ----

void DocumentView::drawDocument(DocumentObjectContainer& container, const GraphicsRect& rect)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const double s = m_scaleFactor;
    const GraphicsPoint offset = contentOffset();
    // leftMarginScaled already includes the scale, whereas topMargin is unscaled and is multiplied
    // by it on the next line.
    const double x = rect.x - offset.x + container.leftMarginScaled();
    double y = rect.y - offset.y + container.topMargin * s;
    const GraphicsRect box = ClipBox(*context);
    const double top = box.y, bottom = box.y + box.height;
    // The children above the clip are passed over by the container's band
    // record, not one by one; the walk starts a child early so that its own
    // test decides at the boundary.
    size_t first = container.firstChildReaching(top - y);
    // The step back is stopped at 0, since first is unsigned and would wrap to a huge index.
    first = first > 0 ? first - 1 : 0;
    const std::vector<Ref<BaseChildObject>>& objects = container.objects();
    if (first >= objects.size())
        return;
    // Moves y to the top of the child the walk starts at; from here on y is carried forward by
    // heights and margins.
    y += container.bandTop(first);
    for (size_t i = first; i < objects.size(); ++i) {
        auto* object = DynamicCast<DocumentObject>(objects[i].get());
        if (!object)
            continue;
        const double h = object->height();
        // height() is already in view units and only the margins take the scale. With a height of
        // 40, margins of 5 and 5 and a scale of 2, a child passed over moves y by 60.
        if (y + h < top) {
            y += h + (object->topMargin + object->bottomMargin) * s;
            continue;
        }
        // Children are stacked downward, so once one starts below the clip none of the later ones
        // can meet it.
        if (y > bottom)
            break;
        y += object->topMargin * s;
        // The truncation applies to the position handed on, while y keeps its fraction, so
        // rounding does not pile up. With no margins, a child of height 20.6 at 10.6 is drawn at
        // 10 and the next at 31, not 30.
        drawDocumentObject(*object, Trunc32(x), Trunc32(y));
        y += h + object->bottomMargin * s;
    }
}

// Objects that are neither paragraphs nor tables draw nothing, yet drawDocument still moves past
// their height.
void DocumentView::drawDocumentObject(DocumentObject& object, int32_t x, int32_t y)
{
    if (auto* paragraph = DynamicCast<Paragraph>(&object))
        drawParagraph(*paragraph, x, y);
    else if (auto* table = DynamicCast<Table>(&object))
        drawTable(*table, x, y);
}

void DocumentView::drawParagraph(Paragraph& paragraph, int32_t x, int32_t y)
{
    // The text's left edge is held to at least the default margin. The bullet gets this same edge
    // and is set to the left of it, so both must be computed from one value.
    const int32_t left
        = Trunc32(std::max(GetDefaultScreenwrapLeftMargin(), double(x) + double(paragraph.leftMarginScaled())));
    if (paragraph.isBulleted())
        drawBulletForParagraph(paragraph, y, left);
    drawLinesForParagraph(paragraph, y, left, paragraph.width);
    drawSpellErrorsForParagraph(paragraph);
}

void DocumentView::drawLinesForParagraph(Paragraph& paragraph, double top, double left, double width)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect box = ClipBox(*context);
    double y = top;
    for (const Ref<Line>& line : paragraph.lines()) {
        // Lines above the clip are passed over by height alone, without measuring their text. The
        // first line that starts below the clip ends the loop.
        if (y + line->height >= box.y) {
            if (y > box.y + box.height)
                break;
            drawLine(*line, paragraph, { left, y, width, line->height });
        }
        y += line->height;
    }
}

// ---- Lines ----

void DocumentView::drawLine(Line& line, Paragraph& paragraph, const GraphicsRect& rect)
{
    // A line without a start or end block has no run to draw. The text is laid out again here from
    // the block indices held by the line, so these must match the paragraph's current blocks.
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || !line.startBlock || !line.endBlock)
        return;
    // Alignment 3 is the justified one. The paragraph's last line keeps its natural widths, as is
    // usual for justified text.
    const bool justified = paragraph.alignment == 3 && &line != paragraph.lastLine();
    const int32_t alignment = AlignmentOffset(paragraph, line);
    const double lineTop = rect.y, lineHeight = line.height;
    // All baselines of the line at one height.
    const double baseline = lineTop + lineHeight - line.maxdescender;

    // A piece of a run at x, k characters into the line; width limits the
    // drawing (below 0: the piece's own widened width).
    auto drawPiece = [&](TextBlock& block, std::u16string_view piece, double x, int64_t k, double width) -> double {
        StyleObject* style = StyleOfBlock(block, paragraph);
        // A result of 0 leaves the running position of a line with several blocks where it was, so
        // a run that cannot be drawn leaves no gap.
        if (!style || piece.empty())
            return 0;
        RefPtr<ViewFont> measure = FontFromStyle(*style);
        const Font* font = PlatformDocumentView::PlatformFontOf(measure.get());
        if (!measure || !font)
            return 0;
        // plain is the natural width of the piece. On a justified line updateSize can widen size
        // for the units from k on, and that widened width is what the caller advances by.
        const double plain = measure->sizeWithString(piece).width;
        LayoutSize size { plain, 0 };
        if (justified)
            line.updateSize(size, k, k + int64_t(piece.size()));
        // The background goes down before the text and covers the full line height, so runs of
        // different sizes on one line show a band of even height.
        if (style->backColor != kNoColour) {
            context->SaveState();
            SetFillColorWithCOLORREF(*context, style->backColor);
            context->FillRect({ x, lineTop, size.width, lineHeight });
            context->RestoreState();
        }
        context->SaveState();
        SetFillColorWithCOLORREF(*context, style->color);
        // drawText expects the top of the text and adds the ascent back, so subtracting it here
        // lands the glyphs on the shared baseline.
        drawText(piece, line, k, { x, baseline - font->ascent() }, width < 0 ? size.width : width, *font, justified);
        context->RestoreState();
        if (style->underline)
            drawUnderlineFrom({ x, lineTop + lineHeight - 1 }, { x + plain, lineTop + lineHeight - 1 }, style->color);
        return size.width;
    };

    if (line.startBlock == line.endBlock) {
        const double x = double(Trunc32(rect.x)) + alignment;
        if (auto* text = DynamicCast<TextBlock>(line.startBlock)) {
            const std::u16string_view all = text->view();
            // The start is held to the text's length and the end to between start and that length,
            // so substr cannot be given a start past the end or a negative length. For 5 units,
            // indices 7 and 9 both become 5 and the piece is empty.
            const size_t start = std::min<size_t>(line.uiStartIndexWithinBlock, all.size());
            const size_t end = std::clamp<size_t>(line.uiEndIndexWithinBlock, start, all.size());
            drawPiece(*text, all.substr(start, end - start), x, 0, rect.width);
        } else if (auto* picture = DynamicCast<ImageBlock>(line.startBlock)) {
            // A picture block without an image gets a width of 0, and drawImageBlock then paints
            // no picture but can still show its selection handles.
            const double w = picture->image() ? picture->GetDisplayWidth() : 0;
            const GraphicsRect box { x, lineTop, w, lineHeight };
            drawImageBlock(*picture, box, rect);
        }
        return;
    }

    // running keeps its fraction and is truncated afresh for each block. k counts UTF-16 units
    // over the whole line, a picture counting as one, because it is the index into the line's
    // extra widths.
    double running = rect.x;
    int64_t k = 0;
    const auto& blocks = paragraph.objects();
    // In a paragraph without blocks the subtraction wraps round to the largest value; the second
    // test in the loop is what stops it then.
    const uint64_t first = line.indexOfStartBlock, last = std::min<uint64_t>(line.indexOfEndBlock, blocks.size() - 1);
    for (uint64_t i = first; i <= last && i < blocks.size(); ++i) {
        Block* block = DynamicCast<Block>(blocks[i].get());
        if (!block)
            continue;
        const double x = double(Trunc32(running)) + alignment;
        if (auto* text = DynamicCast<TextBlock>(block)) {
            const std::u16string_view all = text->view();
            size_t start = 0, end = all.size();
            if (i == first)
                start = std::min<size_t>(line.uiStartIndexWithinBlock, all.size());
            if (i == last)
                end = std::clamp<size_t>(line.uiEndIndexWithinBlock, start, all.size());
            const std::u16string_view piece = all.substr(start, end - start);
            // The width of -1 makes each run use its own measured width as its limit, since the
            // line's full width would be wrong for a run that starts partway along.
            const double w = drawPiece(*text, piece, x, k, -1);
            running += w;
            k += int64_t(piece.size());
        } else if (auto* picture = DynamicCast<ImageBlock>(block)) {
            // A start index other than 0 means the line begins behind this picture, so it takes
            // neither room nor a place in k here.
            if (i == first && line.uiStartIndexWithinBlock != 0)
                continue;
            // The extra width at index k belongs in front of the picture: it shifts the picture
            // right and is then included in the advance.
            double extra = 0;
            if (justified && line.hasExtraWidths() && k >= 0 && size_t(k) < line.extraWidths.size())
                extra = line.extraWidths[size_t(k)];
            const double px = x + extra;
            const double w = picture->image() ? picture->GetDisplayWidth() : 0;
            const double h = picture->GetDisplayHeight();
            // The picture stands on the bottom of the line: with a line top of 100, a line height
            // of 30 and a picture height of 20 its top is at 110.
            const GraphicsRect box { px, lineTop + lineHeight - h, w, h };
            // The clip ends at the paragraph's right edge. With the line at 20, a paragraph width
            // of 300 and the picture at 200, it is 120 wide and ends at 320.
            const GraphicsRect clip { px, lineTop, double(paragraph.width) - px + rect.x, lineHeight };
            drawImageBlock(*picture, box, clip);
            k += 1;
            // The display width is added even when there is no image to draw, so the text after it
            // keeps its place.
            running += picture->GetDisplayWidth() + extra;
        }
    }
}

void DocumentView::drawText(std::u16string_view text, const Line& line, int64_t startIndex, GraphicsPoint point,
    double width, const Font& font, bool justified)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    if (!text.empty() && text.front() == u'\u2028')
        text.remove_prefix(1);
    if (text.empty())
        return;
    const double baseline = point.y + font.ascent();
    if (!justified) {
        // The clip is three line heights tall and starts one above the text, so in practice it
        // cuts at the sides and spares glyph parts that reach above or below the line.
        context->SaveState();
        // Clipped at the width, one line.
        if (std::isfinite(width) && width >= 0)
            context->ClipToRect({ point.x, point.y - font.lineHeight(), width, font.lineHeight() * 3 });
        StringDrawing::DrawAtBaseline(*context, font, text, { point.x, baseline });
        context->RestoreState();
        return;
    }
    // Character by character, each after the prefix's width and the extra
    // widths given so far.
    double x = point.x;
    // Sums the extra widths passed so far, apart from the measured text, because x is rebuilt from
    // the prefix after each character.
    double extras = 0;
    for (size_t step = 0; step < text.size(); ++step) {
        // A surrogate pair is one character drawn.
        size_t length = 1;
        if (step + 1 < text.size() && text[step] >= 0xD800 && text[step] <= 0xDBFF && text[step + 1] >= 0xDC00
            && text[step + 1] <= 0xDFFF)
            length = 2;
        StringDrawing::DrawAtBaseline(*context, font, text.substr(step, length), { x, baseline });
        for (size_t unit = 0; unit < length; ++unit) {
            // The 1 added picks the width that belongs before the next unit. With a start index of
            // 0, the text "a b" and extra widths 0, 0, 6, the space adds the 6 and "b" moves right
            // by it.
            const int64_t index = startIndex + int64_t(step + unit) + 1;
            if (line.hasExtraWidths() && index >= 0 && size_t(index) < line.extraWidths.size())
                extras += line.extraWidths[size_t(index)];
        }
        // The loop adds one itself, so this skips just the second half of a surrogate pair, whose
        // extra width has been counted above.
        step += length - 1;
        // The whole prefix is measured again instead of adding up single characters, so spacing
        // between pairs of letters is kept as the font sets it.
        x = point.x + StringDrawing::WidthOfPart(font, text, 0, step + 1) + extras;
    }
}

void DocumentView::drawUnderlineFrom(GraphicsPoint from, GraphicsPoint to, uint32_t colour)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SaveState();
    context->SetAntialias(false);
    SetStrokeColorWithCOLORREF(*context, colour);
    // The thickness follows the zoom, so an underline keeps its proportion to the text.
    context->SetLineWidth(1 * m_scaleFactor);
    context->BeginPath();
    context->MoveTo(from.x, from.y);
    context->LineTo(to.x, to.y);
    context->StrokePath();
    context->RestoreState();
}

// ---- Pictures ----

void DocumentView::drawImageBlock(ImageBlock& block, const GraphicsRect& rect, const GraphicsRect& clip)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // A missing image or another kind of picture gives null here; the block is then not painted,
    // but its handles are still drawn if it is selected.
    auto* picture = dynamic_cast<GraphicsPicture*>(block.image());
    context->SaveState();
    context->ClipToRect(clip);
    if (picture && rect.width > 0 && rect.height > 0 && std::isfinite(rect.width) && std::isfinite(rect.height))
        UIImage::Create(Ref<GraphicsImage>(picture->image()))->drawInRect(*context, rect);
    // The clip is lifted before the handles are drawn, as they stand out beyond the picture's
    // edges and would be cut by it.
    context->RestoreState();
    if (&block != m_selectedImageBlock.get())
        return;
    const double midX = rect.x + rect.width / 2, midY = rect.y + rect.height / 2;
    // The four corners and the middles of the four sides, in the same coordinates as the picture's
    // box.
    const GraphicsPoint handles[] = { { rect.x, rect.y }, { midX, rect.y }, { rect.MaxX(), rect.y }, { rect.x, midY },
        { rect.MaxX(), midY }, { rect.x, rect.MaxY() }, { midX, rect.MaxY() }, { rect.MaxX(), rect.MaxY() } };
    context->SaveState();
    context->SetAntialias(false);
    context->SetFillColor(GraphicsColor { 0.8, 0.8, 1.0, 1 });
    for (const GraphicsPoint& at : handles)
        context->FillRect({ at.x - kHandleOffset, at.y - kHandleOffset, kHandleSide, kHandleSide });
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context->SetLineWidth(1);
    for (const GraphicsPoint& at : handles)
        context->StrokeRect({ at.x - kHandleOffset, at.y - kHandleOffset, kHandleSide, kHandleSide });
    context->RestoreState();
}

// ---- Bullets and list labels ----

std::u16string DocumentView::numberStringFromBulletNumber(int64_t number, int64_t level)
{
    // In C++ the remainder keeps the sign of the level, so 3 is added and the remainder taken
    // again to land in 0 to 2. Level 5 gives 2, a letter label; level -1 also gives 2; levels 3
    // and 6 give 0, a Roman numeral.
    const int64_t kind = ((level % 3) + 3) % 3;
    if (kind == 1) {
        const std::string text = std::to_string(number) + ".";
        // Digits, sign and full stop are ASCII, so widening byte by byte gives correct UTF-16.
        return std::u16string(text.begin(), text.end());
    }
    // The toolkit's labels carry their own "." and parentheses.
    if (kind == 2)
        return std::u16string(alphaNumeralFromNumber(number)->View());
    return std::u16string(romanNumeralFromNumber(number)->View());
}

void DocumentView::drawBulletForParagraph(Paragraph& paragraph, double top, double left)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || paragraph.GetLevel() < 1)
        return;
    // The label takes its style from the first child, or from the last if the first is not a
    // block. With neither, the paragraph's default style is used.
    Block* block = DynamicCast<Block>(paragraph.objectAtIndex(0));
    if (!block)
        block = DynamicCast<Block>(paragraph.objectAtIndex(int64_t(paragraph.objectCount()) - 1));
    StyleObject* style = block ? StyleOfBlock(*block, paragraph) : paragraph.defaultParagraphStyle();
    const Line* first = paragraph.firstLine();
    if (!style || !first)
        return;
    const double s = m_scaleFactor;
    // The first line's alignment shift is included, so the bullet follows centred or right-aligned
    // text.
    const double x = left + AlignmentOffset(paragraph, *first);
    const double h = first->height;
    // A number below 1 marks a plain dot; from 1 on the paragraph has a numbered label.
    if (paragraph.GetBulletNumber() < 1) {
        // On an empty first line the dot is shown only while the view is first responder, and in
        // its own colour instead of the text's.
        const bool blank = first->isBlankLine();
        if (blank && !isFirstResponder())
            return;
        const double indent = kBulletIndent * (paragraph.scaleLeftAndRightMargins ? s : 1);
        // A third of the font size but at least 5, then scaled. Size 12 gives 5 and size 24 gives
        // 8, which is 16 at a scale of 2.
        const double d = std::max(style->fontSize / 3, 5.0) * s;
        context->SaveState();
        SetFillColorWithCOLORREF(*context, blank ? kBlankBulletColour : style->color);
        context->FillEllipse({ x - indent, top + h / 2, d, d });
        context->RestoreState();
        return;
    }
    const Font* font = DrawingFontFromStyle(*style);
    if (!font)
        return;
    const std::u16string label = numberStringFromBulletNumber(paragraph.GetBulletNumber(), paragraph.GetLevel());
    // The label is right-aligned in a box that ends kListNumberGap before the text, so "9." and
    // "10." finish at the same x.
    const double w = kListNumberWidth * (paragraph.scaleLeftAndRightMargins ? s : 1);
    const double th = font->lineHeight();
    context->SaveState();
    SetFillColorWithCOLORREF(*context, style->color);
    StringDrawing::DrawInRect(
        *context, *font, label, { x - w - kListNumberGap, top + h - th + 2, w, th }, StringDrawing::Alignment::kRight);
    context->RestoreState();
}

// ---- Tables ----

void DocumentView::drawTable(Table& table, int32_t x, int32_t y)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SaveState();
    // A container without a parent is the top of the tree, so only a table placed directly in it
    // is inset; a table inside a cell is not.
    const BaseChildObject* container = table.parent();
    const double inset = container && !container->parent() ? Table::kTopLevelInset : 0;
    const double x0 = x + inset;
    // The inset moves the frame down and is taken off its height, so the bottom edge stays at y
    // plus the truncated table height.
    const GraphicsRect frameRect { x0 - 3, y + inset, double(table.width), std::trunc(table.height()) - inset };
    const double dash[] = { 1, 1 };
    context->SetLineWidth(1);
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context->SetLineDash(0, dash, 2);
    double rowY = frameRect.y;
    for (const Ref<BaseChildObject>& node : table.objects()) {
        auto* row = DynamicCast<TableRow>(node.get());
        if (!row)
            continue;
        const double rh = row->rowHeight();
        double cellX = std::trunc(frameRect.x);
        const size_t cells = row->objectCount();
        for (size_t c = 0; c < cells; ++c) {
            auto* cell = DynamicCast<TableCell>(row->objects()[c].get());
            if (!cell)
                continue;
            context->SetAntialias(false);
            if (cell->m_colBackground != kNoColour) {
                // The last cell's background runs to the table's right edge to take up what the
                // cell widths leave over. With the frame at 10, a table width of 100 and three
                // cells of 33, the last one starts at 76 and is filled 34 wide.
                const double w = c + 1 == cells ? frameRect.x + table.width - cellX : double(cell->width);
                context->SaveState();
                SetFillColorWithCOLORREF(*context, cell->m_colBackground);
                context->FillRect({ cellX, rowY, w, rh });
                context->RestoreState();
            }
            // Rules are drawn at the left of later cells and at the top of rows; the outer frame,
            // stroked after the last row, closes the remaining sides.
            if (c > 0) {
                context->BeginPath();
                context->MoveTo(cellX, rowY);
                context->LineTo(cellX, rowY + rh);
                context->StrokePath();
            }
            cellX += cell->width;
        }
        context->SetAntialias(false);
        context->BeginPath();
        context->MoveTo(frameRect.x, rowY);
        context->LineTo(frameRect.x + frameRect.width, rowY);
        context->StrokePath();
        // The row's content follows its backgrounds and rules, since a background painted later
        // would cover the text.
        drawTableRow(*row, Trunc32(x0), Trunc32(rowY));
        rowY += rh;
    }
    context->SetAntialias(false);
    context->StrokeRect(frameRect);
    context->SetLineDash(0, nullptr, 0);
    context->RestoreState();
}

// Cells are containers themselves, so their content goes back through drawDocument, and a table
// within a cell arrives here again one level deeper.
void DocumentView::drawTableRow(TableRow& row, int32_t x, int32_t y)
{
    const size_t cells = row.objectCount();
    // Must come before the division below, which uses the cell count as its divisor.
    if (cells == 0)
        return;
    const int64_t each = int64_t(row.width) / int64_t(cells);
    const double rh = row.rowHeight();
    const GraphicsPoint offset = contentOffset();
    for (size_t i = 0; i < cells; ++i) {
        auto* cell = DynamicCast<TableCell>(row.objects()[i].get());
        if (!cell)
            continue;
        // drawDocument takes the content offset out again.
        drawDocument(*cell, { x + double(i) * double(each) + offset.x, y + offset.y, double(each), rh });
    }
}

// ---- One printed page ----

void DocumentView::drawDocumentLineByLine(Document& document, int64_t, const GraphicsRect& page, double* height)
{
    // While pages are being measured the context is left null and the same walk runs without
    // drawing, so measured and printed pages break at the same places. The result is then the
    // height alone.
    GraphicsContext* context = m_measuringPages ? nullptr : GraphicsContext::GetCurrent();
    if (height)
        *height = 0;
    if (!context && !m_measuringPages)
        return;
    const double s = m_scaleFactor;
    const PageLayoutObject& layout = document.pageLayout;
    const GraphicsPoint offset = contentOffset();
    const double T = layout.topMargin * s;
    const double left = page.x - offset.x + layout.leftMargin * s;
    // Two positions run side by side from here: docY is the place in the whole document, pageY the
    // place on this page. Content from earlier pages moves docY alone.
    double docY = T;
    const double pageY0 = page.y + T;
    double pageY = pageY0;
    // The content offset says where in the document this page begins, so the caller must set it
    // before each page.
    const double startY = T + offset.y;
    const double endY = startY + page.height;
    bool more = true;
    bool started = false;
    // The children wholly above the page are passed over by their bands, so
    // a page deep in a long document costs what the page holds.
    const std::vector<Ref<BaseChildObject>>& children = document.objects();
    // The index is held to the number of children, then stepped back by one if possible, so the
    // tests inside the loop decide about the child at the boundary.
    size_t first = std::min(document.firstChildReaching(startY - T), children.size());
    first = first > 0 ? first - 1 : 0;
    docY = T + document.bandTop(first);
    for (size_t index = first; index < children.size(); ++index) {
        if (!more)
            break;
        auto* object = DynamicCast<DocumentObject>(children[index].get());
        if (!object)
            continue;
        const double h = object->height();
        if (auto* paragraph = DynamicCast<Paragraph>(object)) {
            const double topMargin = paragraph->topMargin * s, bottomMargin = paragraph->bottomMargin * s;
            docY += topMargin;
            // Margins count on the page only after something has been printed, so a paragraph at
            // the head of a page starts at its top edge instead of a margin lower.
            if (started)
                pageY += topMargin;
            bool bulletDrawn = false;
            for (const Ref<Line>& line : paragraph->lines()) {
                const double lh = line->height;
                // A line belongs to the page on which its top lies; one that starts above this
                // page is counted in docY and not drawn again.
                if (docY < startY) {
                    docY += lh;
                    continue;
                }
                // The bottom margin has to fit along with the line. With a page height of 100, 80
                // used, a line of 15 and a margin of 10 the sum is 105, so the line goes to the
                // next page.
                if (pageY - pageY0 + lh + bottomMargin > page.height) {
                    // A line taller than an empty page gets a page of its
                    // own, clipped, so the pages move on past it.
                    if (!started) {
                        if (context) {
                            context->SaveState();
                            context->ClipToRect(page);
                            drawLine(*line, *paragraph,
                                { double(Trunc32(left + paragraph->leftMarginScaled())), pageY,
                                    double(paragraph->width), lh });
                            context->RestoreState();
                        }
                        started = true;
                        pageY += lh;
                        docY += lh;
                    } else {
                        pageY -= topMargin;
                    }
                    // Ends the loop over lines here and, through the test after it, the loop over
                    // objects, so nothing further down is put on this page.
                    more = false;
                    break;
                }
                started = true;
                if (context)
                    drawLine(*line, *paragraph,
                        { double(Trunc32(left + paragraph->leftMarginScaled())), pageY, double(paragraph->width), lh });
                if (context && paragraph->isBulleted() && !bulletDrawn) {
                    drawBulletForParagraph(*paragraph, pageY, left + paragraph->leftMarginScaled());
                    bulletDrawn = true;
                }
                docY += lh;
                pageY += lh;
            }
            if (!more)
                break;
            docY += bottomMargin;
            if (started)
                pageY += bottomMargin;
            continue;
        }
        const double topMargin = object->topMargin * s, bottomMargin = object->bottomMargin * s;
        if (docY + h < startY) {
            docY += h + topMargin + bottomMargin;
            continue;
        }
        if (docY > endY)
            break;
        const double room = std::trunc(page.height - (pageY - pageY0));
        docY += topMargin;
        pageY += topMargin;
        // The height of the object that lies above this page. If the page starts at 500 and the
        // object at 380, then 120 is hidden, and of an object 300 high 180 remains; with room for
        // 150 it is clipped.
        const double hidden = std::max(0.0, startY - docY);
        const bool clipped = h - hidden > room;
        // A table cut by the page ends it at the last row that fits whole,
        // so no row is printed on two pages; one taller than the page is
        // cut at the page's edge.
        double shown = room;
        if (auto* table = DynamicCast<Table>(object); table && clipped) {
            // Looks for the last row edge that fits. With no inset, rows of 50, 120 hidden and
            // room for 150, the edges up to 250 pass and 300 does not, so 130 is shown.
            double boundary = table->inset();
            for (const Ref<BaseChildObject>& node : table->objects()) {
                auto* row = DynamicCast<TableRow>(node.get());
                if (!row)
                    continue;
                const double next = boundary + row->rowHeight();
                if (next - hidden > room)
                    break;
                boundary = next;
            }
            // If no row edge falls within this page, shown stays at the full room and the row is
            // cut at the page's edge, which keeps the pages moving on.
            if (boundary - hidden > 0)
                shown = boundary - hidden;
        }
        if (context) {
            context->SaveState();
            // What was printed on earlier pages stays above the page's body.
            if (clipped || hidden > 0)
                context->ClipToRect({ page.x, pageY, page.width, clipped ? shown : std::max(0.0, room) });
            // Drawn from its true top, hidden units above pageY; the clip set just before cuts off
            // that upper part.
            drawDocumentObject(*object, Trunc32(left), Trunc32(pageY - hidden));
            context->RestoreState();
        }
        started = true;
        if (clipped) {
            // Adds the part shown instead of the full height, so the reported page height ends at
            // the chosen row edge.
            pageY += shown;
            more = false;
            break;
        }
        docY += h + bottomMargin;
        // The page takes just the part not hidden, while docY above takes the whole height, since
        // docY started from the object's real top.
        pageY += h - hidden + bottomMargin;
    }
    // Counted from pageY0, so the layout's top margin is not part of the result, and the fraction
    // is dropped.
    if (height)
        *height = std::trunc(pageY - pageY0);
}

} // namespace kelmo
