#pragma once

// A paragraph's layout settings, immutable once made. Lengths are points;
// a setting left out keeps its default. Numbers that are not finite give the
// default, lengths are cut to TextLayoutLimits::kMaxLength.
//
// Line height: the line's ascent + descent + leading, times the multiple
// (a multiple of 0 or one not finite is 1), then raised to the minimum, then
// lowered to the maximum (a maximum of 0 is none), so a maximum below the
// minimum wins. The tail indent is measured from the trailing edge when it
// is 0 or negative and from the leading edge when positive. Tab stops come
// in any order; past the last explicit stop (and past the frame's last),
// stops repeat every default interval.

#include "Platform/Foundation/Object.h"
#include "Platform/Text/Font.h"

#include <vector>

namespace kelmo {

enum class TextAlignment { kLeft, kRight, kCenter, kJustified, kNatural };
enum class WritingDirection { kNatural, kLeftToRight, kRightToLeft };

struct TextTab {
    TextAlignment alignment = TextAlignment::kLeft; // left, right or centre
    double location = 0; // points from the frame's leading edge
    // When not 0, the stop aligns on this point: the text after the tab
    // stands with its first such point at the stop (text without one ends
    // there); the alignment is then left.
    char16_t decimalPoint = 0;
};

struct ParagraphStyleSettings {
    TextAlignment alignment = TextAlignment::kNatural;
    double lineHeightMultiple = 0;
    // The height a multiple adds goes below the text rather than above it,
    // and the face's line gap above the ascent.
    bool multipleAddsBelow = false;
    // The face's line gap goes over the text of a line of single spacing
    // or more (or of a minimum height) rather than under it, as the faces'
    // OS/2 ascent counts it; a line of a multiple below 1 or of a fixed
    // height keeps it under.
    // With either set, a line of single spacing or more whose object's
    // ascent stands over its text's ascent and gap is the object's ascent
    // times the multiple over the baseline, then the descent of its text
    // that is not blank (a mark beside a picture takes none), then the
    // multiple's extra on the text's own natural height.
    bool lineGapAbove = false;
    // With either set, blanks and a mark take no height beside text that
    // inks, and a line of blanks alone is measured in this face (the
    // paragraph's own) when one is given.
    RefPtr<Font> blankLineFont;
    // When above 0, a line's ascent, descent and gap are each rounded to
    // this step, their sum is its natural height and its multiplied height
    // is cut down to it, as document text measured in twentieths of a point
    // is.
    double lineHeightStep = 0;
    // When above 0, a line's natural height is this many times the largest
    // size of its text's faces rather than their own ascent, descent and
    // gap, the difference shared evenly over and under the text (slide
    // text is measured so).
    double emLineHeight = 0;
    // When above 0 with an em line height, the share of that height over
    // the baseline whatever the face (slide text outside tables stands
    // five sixths down its line); a multiple's extra is then taken over
    // the text.
    double emAscentShare = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    // When above 0 and the two bounds fix the line height, the share of
    // each line's height over its baseline, whatever its face (document
    // text of exact spacing sits four fifths down its line); otherwise the
    // line's descent and leading sit at its foot.
    double fixedHeightAscentShare = 0;
    // When above 0, a line not of a fixed height takes the whole number of
    // these pitches (one at least) its single height needs, times its
    // multiple, its text centred in them: a page's line grid.
    double lineGridPitch = 0;
    // Whether a justified line that ends at a line break (not the
    // paragraph's end) is stretched to its room like the lines before.
    bool justifiesLinesBeforeBreaks = true;
    // Whether a tab that would end past the line's room starts the next
    // line instead of running over the room's end (document text).
    bool tabsWrapPastRoom = false;
    // Whether a paragraph whose text holds no tab stands on its first stop
    // when that stop aligns on a point (a number in a table cell): the
    // first line's point, or its end when it has none, at the stop.
    bool alignsOnDecimalStop = false;
    double headIndent = 0;
    double firstLineHeadIndent = 0;
    double tailIndent = 0;
    std::vector<TextTab> tabStops;
    double defaultTabInterval = 36;
    double paragraphSpacing = 0; // after the paragraph's last line
    WritingDirection baseWritingDirection = WritingDirection::kNatural;
};

class ParagraphStyle final : public Object {
public:
    static Ref<ParagraphStyle> Create(ParagraphStyleSettings settings = {});

    const ParagraphStyleSettings& settings() const { return m_settings; }
    // The line height for a line of these natural metrics.
    double LineHeight(double ascent, double descent, double leading) const;
    // Whether every line is as high as the maximum, whatever its text.
    bool FixesLineHeight() const;
    // A line of this height raised to whole pitches of the line grid.
    double GridLineHeight(double height) const;
    // The tab stops in increasing location, explicit ones first, then
    // default stops after the last of them, up to `width`.
    std::vector<TextTab> TabStopsWithin(double width) const;

private:
    explicit ParagraphStyle(ParagraphStyleSettings settings) : m_settings(std::move(settings)) { }
    ParagraphStyleSettings m_settings;
};

} // namespace kelmo
