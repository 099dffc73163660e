#pragma once

// Measuring and drawing strings in one font: on one line, or word-wrapped
// within a width (a word longer than the width broken between characters),
// at a point or in a rect. Text is UTF-16; widths are the glyphs' advances
// (GlyphShaper.h) scaled by size / units per em, heights whole lines of the
// font's line height.
//
// Drawing is in user space with y growing downwards, as on an image context;
// a context whose y grows upwards (PDF, bitmap) is flipped by the caller
// first. Glyphs paint with the context's fill (a pattern included), alpha,
// clip and shadow, and reach PDF as text in the font's own face. The
// context's text matrix and text position are not used and not changed.
//
// Widths that are not positive (zero, negative) leave no room: nothing is
// laid out and the size is zero. A NaN or infinite width or height is no
// limit.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/Text/Font.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelmo::StringDrawing {

enum class Alignment { kLeft, kCenter, kRight };

// One line of wrapped text: its UTF-16 range (line break characters
// included) and its width without the white space that ends it.
struct Line {
    size_t start = 0;
    size_t length = 0;
    double width = 0;
};

// The width of `text` on one line and the font's line height.
GraphicsSize SizeOnOneLine(const Font& font, std::u16string_view text);

// The width of text's part [start, end) on one line (clamped to the text).
// A long text is measured by pieces, each ending after a space near its end
// where one falls: the whole text is shaped once and its pieces' widths
// remembered, so that the widths of many parts of one long text (a clip's
// search, a text shown in many cells) cost a piece each, not the text.
double WidthOfPart(const Font& font, std::u16string_view text, size_t start, size_t end);

// The lines of `text` wrapped within `width`, breaking where the Unicode
// line-breaking rules allow and always after a hard line break; at most
// `maxLines`.
std::vector<Line> WrapLines(const Font& font, std::u16string_view text, double width, size_t maxLines = SIZE_MAX);

// The size `text` takes wrapped within maximum.width, keeping the lines that
// fit wholly within maximum.height (the first line always): the widest
// line's width and the lines' height.
GraphicsSize SizeWithin(const Font& font, std::u16string_view text, GraphicsSize maximum);

// Draws `text` on one line with the top-left corner of its line box at
// `point` (the baseline at point.y + ascent); the size drawn.
GraphicsSize DrawAtPoint(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint point);

// Draws `text` on one line starting at `origin` on its baseline.
void DrawAtBaseline(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint origin);
// The glyphs' outlines of the same line added to the context's path, for
// the caller to stroke (outlined text) or fill.
void AddOutlineAtBaseline(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint origin);

// Draws `text` wrapped within rect's width, each line aligned, clipped to
// the rect; the size drawn, as SizeWithin gives it.
GraphicsSize DrawInRect(GraphicsContext& context, const Font& font, std::u16string_view text, const GraphicsRect& rect,
    Alignment alignment = Alignment::kLeft);

} // namespace kelmo::StringDrawing
