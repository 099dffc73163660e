#pragma once

// Frames of laid-out text: a framesetter over an attributed string fills a
// path with lines. Paths are in their own coordinates, y up; a frame's line
// origins are from the bottom-left of the path's bounding box. The path is
// filled by the even-odd or the non-zero rule, so a rectangle inside a
// rectangle is a hole under even-odd.
//
// The filler, top down, one band at a time:
// - a band is as tall as the line it will hold: ascent + descent + leading,
//   times the paragraph's multiple, raised to its minimum and lowered to its
//   maximum (ParagraphStyle::LineHeight); it is first guessed from the font
//   at the text's position and laid again when the line came out taller;
// - the band's free intervals are the x ranges inside the fill over its
//   whole height, cut by the indents (head, or first-line head on a
//   paragraph's first line, from the bounding box's left edge; the tail
//   from its right edge when 0 or less, from its left when positive);
// - in each interval, left to right, the rest of the paragraph is laid out
//   by Pango at the interval's width and its first line placed, so lines
//   either side of a hole share the band's baseline; Pango chooses the
//   breaks (by word, a word longer than the width by character);
// - the first baseline is the band's top minus the line's ascent (the band
//   height less descent and leading); a band with no room moves down to
//   where the path's outline next changes;
// - a line is placed only when the band's whole height is inside the path;
//   when none fits, the frame ends there: a first line that does not fit
//   leaves the frame empty, its visible range of length 0;
// - a paragraph's spacing after follows its last line; a paragraph always
//   starts a new band.
// Only a frame's bounding-box width lets a line run wider than its interval
// (a frame narrower than one glyph takes a glyph per line); narrower
// intervals that cannot hold a glyph are passed over. Every line takes at
// least one unit, so a frame always ends.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/TextLine.h"

#include <vector>

namespace kelmo {

class TextFrame final : public Object {
public:
    const GraphicsPath& path() const { return *m_path; }
    TextRange stringRange() const { return m_range; }
    // The units the lines hold, from the frame's start.
    TextRange visibleStringRange() const { return m_visible; }
    const std::vector<Ref<TextLine>>& lines() const { return m_lines; }
    // Each line's origin, from the bottom-left of the path's bounding box.
    const std::vector<GraphicsPoint>& lineOrigins() const { return m_origins; }
    // The height of the lines from the path's top: the top less the bottom
    // of the last line (its baseline less descent and leading).
    double usedHeight() const { return m_usedHeight; }
    // Draws the lines at their origins, y up.
    void draw(GraphicsContext& context) const;

private:
    friend class Framesetter;
    TextFrame() = default;

    Ref<GraphicsPath> m_path = GraphicsPath::Create();
    TextRange m_range;
    TextRange m_visible;
    std::vector<Ref<TextLine>> m_lines;
    std::vector<GraphicsPoint> m_origins;
    GraphicsRect m_bounds;
    bool m_evenOdd = false;
    double m_usedHeight = 0;
};

class Framesetter final : public Object {
public:
    // Over a copy of `text`.
    static Ref<Framesetter> Create(const MutableAttributedString& text);

    const MutableAttributedString& string() const { return *m_text; }
    // A frame over `range` (a length of 0: to the string's end; a range
    // past the end is cut to it) filling `path`.
    Ref<TextFrame> createFrame(TextRange range, const GraphicsPath& path, bool evenOdd = false) const;
    // The size `range` needs within `constraints` (a width or height that
    // is not positive and finite is no limit): the widest line without its
    // trailing white space, and the used height. `fitRange` gets the units
    // that fit.
    GraphicsSize suggestFrameSize(TextRange range, GraphicsSize constraints, TextRange* fitRange = nullptr) const;
    // Whether the blank a multiple adds under a line's text may hang past
    // the frame's foot (the foot of a page's body, where nothing follows),
    // so a line whose text fits is taken. Off by default.
    void setBlankMayHangPastFoot(bool value) { m_blankMayHang = value; }

private:
    explicit Framesetter(Ref<MutableAttributedString> text);
    void fill(TextFrame& frame) const;

    Ref<MutableAttributedString> m_text;
    // The end of each paragraph, its separator included, ascending.
    std::vector<uint32_t> m_paragraphEnds;
    bool m_blankMayHang = false;
};

} // namespace kelmo
