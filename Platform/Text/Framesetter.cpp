#include "Platform/Text/Framesetter.h"

#include "Platform/Text/ParagraphStyle.h"
#include "Platform/Text/PathBands.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLayoutDetail.h"
#include "Platform/Text/TextLayoutLimits.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelmo {

using TextLayoutDetail::LaidText;

namespace {

// Whether an object stands taller than the line's text: such a line keeps
// a multiple's extra height above it, where an object sized for the
// multiple expects the room.
bool ObjectSetsAscent(const TextLine& line)
{
    double text = 0, object = 0;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const double ascent = run->typographicBounds().ascent;
        if (run->delegate())
            object = std::max(object, ascent);
        else
            text = std::max(text, ascent);
    }
    return object > text;
}

// A line of document text whose object's ascent stands over its text's
// ascent and line gap: the object's height over the baseline, the text's
// descent under it (none when only blanks and the mark stand beside the
// object) and, for a multiple above 1, the multiple's extra on the text's
// own line height under that. An object's ascent counts times the
// multiple, as it was sized for a multiplied line; a smaller object (a
// note's mark) leaves the text's line as it is.
struct ObjectLine {
    bool sets = false;
    double above = 0; // top to baseline
    double below = 0; // baseline to foot
};

// Blanks, zero-width spaces (a paragraph's mark) and line ends.
bool IsBlankOrLineEnd(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x200B || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85
        || c == 0x0B || c == 0x0C;
}

// Pango lets only the last of a line's trailing blanks overrun the line:
// a word followed by two spaces or more moves to the next line even where
// the word itself fits, while blanks at a line's end take no room. Where
// the line [start, end) ends in a space and the word after it is followed
// by two spaces or more and then more text of the paragraph, the end of
// those spaces, at which the line may end instead; else 0. Lines with a
// tab are left as they are laid (their stops depend on the line's room).
uint32_t EndOfWordBeforeBlanks(std::u16string_view units, uint32_t start, uint32_t end, uint32_t paragraphEnd)
{
    if (end <= start || end >= paragraphEnd || paragraphEnd > units.size() || units[end - 1] != u' ')
        return 0;
    uint32_t word = end;
    while (word < paragraphEnd && !IsBlankOrLineEnd(units[word]))
        ++word;
    uint32_t blanks = word;
    while (blanks < paragraphEnd && units[blanks] == u' ')
        ++blanks;
    if (word == end || blanks - word < 2 || blanks >= paragraphEnd || IsBlankOrLineEnd(units[blanks]))
        return 0;
    if (units.substr(start, blanks - start).find(u'\t') != std::u16string_view::npos)
        return 0;
    return blanks;
}

// Where what follows the line [start, end) in its paragraph is at most one
// word (after a blank that ends the line) and then only spaces and tabs up
// to the mark: the paragraph's end, at which the line may end instead, the
// blanks hanging past it as a line's last blanks do; else 0. A line of
// blanks alone, or with a tab before its last word's end, is left as laid
// (its stops depend on the line's room).
uint32_t EndOfParagraphAfterLastWord(std::u16string_view units, uint32_t start, uint32_t end, uint32_t paragraphEnd)
{
    if (end <= start || end >= paragraphEnd || paragraphEnd > units.size())
        return 0;
    const auto spaceOrTab = [](char16_t c) { return c == u' ' || c == u'\t'; };
    uint32_t word = end;
    if (spaceOrTab(units[end - 1]))
        while (word < paragraphEnd && !IsBlankOrLineEnd(units[word]))
            ++word;
    for (uint32_t i = word; i + 1 < paragraphEnd; ++i)
        if (!spaceOrTab(units[i]))
            return 0;
    if (word >= paragraphEnd || !IsBlankOrLineEnd(units[paragraphEnd - 1]))
        return 0;
    uint32_t inked = word;
    while (inked > start && spaceOrTab(units[inked - 1]))
        --inked;
    if (inked == start || units.substr(start, inked - start).find(u'\t') != std::u16string_view::npos)
        return 0;
    return paragraphEnd;
}

ObjectLine MeasureObjectLine(
    const TextLine& line, std::u16string_view units, const Font& fallback, const ParagraphStyleSettings& settings)
{
    const double multiple = settings.lineHeightMultiple > 0 ? settings.lineHeightMultiple : 1;
    double object = 0, objectDescent = 0, ascent = 0, descent = 0, leading = 0, inked = 0;
    bool text = false;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TypographicBounds b = run->typographicBounds();
        if (run->delegate()) {
            object = std::max(object, b.ascent);
            objectDescent = std::max(objectDescent, b.descent);
            continue;
        }
        text = true;
        ascent = std::max(ascent, b.ascent);
        descent = std::max(descent, b.descent);
        leading = std::max(leading, b.leading);
        const TextRange r = run->stringRange();
        for (uint32_t i = r.location; i < r.end() && i < units.size(); ++i) {
            if (!IsBlankOrLineEnd(units[i])) {
                inked = std::max(inked, b.descent);
                break;
            }
        }
    }
    if (!text) {
        ascent = fallback.ascent();
        descent = -fallback.descent();
        leading = fallback.leading();
    }
    ObjectLine result;
    if (!(object > ascent + leading))
        return result;
    result.sets = true;
    result.above = object * multiple;
    double extra = std::max(0.0, (multiple - 1) * (ascent + descent + leading));
    if (settings.lineHeightStep > 0)
        extra = std::floor(extra / settings.lineHeightStep + 1e-6) * settings.lineHeightStep;
    result.below = std::max(inked, objectDescent) + extra;
    return result;
}

// The metrics document text measures a line by: its objects and the runs
// that ink; blanks (spaces, tabs and the mark) take no height beside text
// that inks. A line of blanks alone takes the paragraph's blank-line face
// when it has one, a line of the mark alone (an empty paragraph) the
// mark's; a line of objects and blanks keeps every run's.
TypographicBounds InkedBounds(const TextLine& line, std::u16string_view units, const ParagraphStyleSettings& settings)
{
    TypographicBounds whole = line.typographicBounds();
    TypographicBounds b;
    b.width = whole.width;
    bool inked = false, blanks = false, objects = false;
    double object = 0, text = 0, anyText = 0;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TypographicBounds r = run->typographicBounds();
        bool ink = false;
        if (run->delegate()) {
            objects = true;
            object = std::max(object, r.ascent);
            b.descent = std::max(b.descent, r.descent);
            continue;
        }
        anyText = std::max(anyText, r.ascent);
        const TextRange range = run->stringRange();
        for (uint32_t i = range.location; !ink && i < range.end() && i < units.size(); ++i) {
            ink = !IsBlankOrLineEnd(units[i]);
            blanks |= units[i] == u' ' || units[i] == u'\t';
        }
        if (!ink)
            continue;
        inked = true;
        text = std::max(text, r.ascent);
        b.descent = std::max(b.descent, r.descent);
        b.leading = std::max(b.leading, r.leading);
    }
    // The face's line gap is part of the text's ascent: an object standing
    // within it leaves the line as the text makes it.
    if (inked) {
        b.ascent = std::max(text, object - b.leading);
        return b;
    }
    if (blanks && !objects && settings.blankLineFont) {
        b.ascent = settings.blankLineFont->ascent();
        b.descent = -settings.blankLineFont->descent();
        b.leading = settings.blankLineFont->leading();
        return b;
    }
    if (objects)
        whole.ascent = std::max(anyText, object - whole.leading);
    return whole;
}

// Room a line may overrun its interval by before it counts as too wide:
// Pango's own rounding of widths to 1/1024 pt.
constexpr double kWidthSlack = 1.0 / 512;

// Whether a tab past the line's room opens the next line: document text set
// from its leading edge.
bool TabsWrap(const ParagraphStyleSettings& settings)
{
    return settings.tabsWrapPastRoom && settings.baseWritingDirection != WritingDirection::kRightToLeft
        && (settings.alignment == TextAlignment::kLeft || settings.alignment == TextAlignment::kJustified
            || settings.alignment == TextAlignment::kNatural);
}

// The first tab of the line after its first unit that starts at the room's
// end or past it (it opens the next line with what follows it); else 0.
uint32_t TabPastRoom(const TextLine& line, std::u16string_view units, double width)
{
    const TextRange range = line.stringRange();
    for (uint32_t i = range.location + 1; i < range.end() && i < units.size(); ++i)
        if (units[i] == u'\t' && line.offsetForStringIndex(i) >= width - kWidthSlack)
            return i;
    return 0;
}

// A line's bounds with its natural height `em` times the largest size of
// its text's faces (`fallbackSize` when it shows none), the difference
// shared evenly over and under the text. A line an object sets keeps its
// own bounds.
TypographicBounds EmBounds(
    TypographicBounds b, const TextLine& line, double em, double ascentShare, double fallbackSize)
{
    if (ObjectSetsAscent(line))
        return b;
    double size = 0;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        if (!run->delegate())
            size = std::max(size, run->font().pointSize());
    }
    if (!(size > 0) || !std::isfinite(size))
        size = fallbackSize;
    if (ascentShare > 0) {
        // The share whatever the face's own split.
        const double height = em * size;
        if (!std::isfinite(height))
            return b;
        b.ascent = height * ascentShare;
        b.descent = height - b.ascent;
        b.leading = 0;
        return b;
    }
    const double extra = em * size - (b.ascent + b.descent + b.leading);
    if (!std::isfinite(extra))
        return b;
    b.ascent += extra / 2;
    b.descent += extra / 2;
    if (b.descent < 0) {
        b.ascent += b.descent;
        b.descent = 0;
    }
    b.ascent = std::max(b.ascent, 0.0);
    return b;
}

const ParagraphStyle& StyleAt(const MutableAttributedString& text, uint32_t index, const ParagraphStyle& fallback)
{
    if (auto* style = dynamic_cast<ParagraphStyle*>(text.AttributeAt(index, kParagraphStyleAttributeName)))
        return *style;
    return fallback;
}

bool Finite(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Lines taken from one layout while the fragments keep its geometry, so a
// rectangle frame lays each paragraph out in few layouts; a layout's last
// line is laid again when the layout stopped short of the paragraph's end.
class LineSource {
public:
    explicit LineSource(const Ref<MutableAttributedString>& text) : m_text(text) { }

    struct Taken {
        RefPtr<TextLine> line;
        double offsetX = 0; // the alignment's shift inside the fragment
    };

    Taken Take(
        uint32_t pos, uint32_t paragraphEnd, double left, double width, double tabOffset, const ParagraphStyle& style)
    {
        if (m_laid && m_left == left && m_width == width && m_paragraphEnd == paragraphEnd && m_style == &style) {
            PangoLayoutLine* line = pango_layout_get_line_readonly(m_laid->layout, m_next);
            bool hasAfter = pango_layout_get_line_readonly(m_laid->layout, m_next + 1) != nullptr;
            if (line && m_laid->UnitOf(line->start_index) == pos && (hasAfter || m_laid->end == paragraphEnd))
                return TakeLine();
            if (line && m_laid->UnitOf(line->start_index) == pos)
                m_linesWorth = std::min<size_t>(m_linesWorth * 2, 64);
        } else {
            m_linesWorth = 2;
        }
        Ref<Font> font = TextLayoutDetail::FontAt(*m_text, pos);
        // A line of average text holds about width / (0.45 em) units.
        double perLine = std::max(8.0, std::min(1e6, width / std::max(0.1, 0.45 * font->pointSize())));
        size_t window = std::clamp<size_t>(
            static_cast<size_t>(perLine * m_linesWorth), TextLayoutLimits::kFirstWindow, TextLayoutLimits::kMaxWindow);
        // A run without spaces that filled the last window most likely
        // fills this one too.
        if (m_capped)
            window = TextLayoutLimits::kMaxWindow;
        m_capped = false;
        std::u16string_view units = m_text->Text();
        for (;;) {
            uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(paragraphEnd, uint64_t(pos) + window));
            // Never between the halves of a surrogate pair.
            if (end < paragraphEnd && end > pos && units[end] >= 0xDC00 && units[end] < 0xE000
                && units[end - 1] >= 0xD800 && units[end - 1] < 0xDC00)
                ++end;
            TextLayoutDetail::LayRequest request;
            request.width = width;
            request.tabOffset = tabOffset;
            request.style = &style;
            m_laid = TextLayoutDetail::Lay(m_text, pos, end, request);
            m_left = left;
            m_width = width;
            m_paragraphEnd = paragraphEnd;
            m_style = &style;
            m_next = 0;
            // The first line must end before what was laid out, else the
            // cut may have made its break.
            // A run of tabs hangs past the room on one line however long it
            // is: where the line is cut at a tab, what was laid holds it.
            if (end < paragraphEnd && !pango_layout_get_line_readonly(m_laid->layout, 1)
                && !(TabsWrap(style.settings())
                    && TabPastRoom(*TextLine::CreateFromLaid(m_laid, 0), m_text->Text(), width))) {
                // Past the cap only text with room to break grows on.
                std::u16string_view laid = units.substr(pos, end - pos);
                if (window < TextLayoutLimits::kMaxWindow || laid.find_first_of(u" \t\u3000") != laid.npos) {
                    window *= 2;
                    continue;
                }
                m_capped = true;
            }
            return TakeLine();
        }
    }

    void Forget() { m_laid.reset(); }

private:
    // The first line of [pos, end) laid as asked, nothing kept after it.
    Taken TakeFirstOf(uint32_t pos, uint32_t end, const TextLayoutDetail::LayRequest& request)
    {
        m_laid = TextLayoutDetail::Lay(m_text, pos, end, request);
        m_style = nullptr;
        m_next = 0;
        Taken taken = TakeLine();
        m_laid.reset();
        return taken;
    }

public:
    // [pos, end) as one line at its natural width, not broken; the next
    // line is laid afresh.
    Taken TakeWhole(uint32_t pos, uint32_t end, const ParagraphStyle& style)
    {
        TextLayoutDetail::LayRequest request;
        request.style = &style;
        return TakeFirstOf(pos, end, request);
    }

    // [pos, end) laid in the room as Take lays it, its first line taken;
    // the next line is laid afresh.
    Taken TakeTo(uint32_t pos, uint32_t end, double width, double tabOffset, const ParagraphStyle& style)
    {
        TextLayoutDetail::LayRequest request;
        request.width = width;
        request.tabOffset = tabOffset;
        request.style = &style;
        return TakeFirstOf(pos, end, request);
    }

    // The advance of the code point at `pos`: an interval narrower than
    // that holds nothing, and is passed over unlaid. White space needs no
    // room.
    double FirstAdvance(uint32_t pos, const ParagraphStyle& style)
    {
        if (pos == m_advanceAt && &style == m_advanceStyle)
            return m_advance;
        std::u16string_view units = m_text->Text();
        uint32_t end = pos + 1;
        if (end < units.size() && units[pos] >= 0xD800 && units[pos] < 0xDC00 && units[end] >= 0xDC00
            && units[end] < 0xE000)
            ++end;
        m_advance = 0;
        char16_t c = units[pos];
        if (c > u' ' && c != 0xA0 && c != 0x3000 && c != 0xFFFC) {
            TextLayoutDetail::LayRequest request;
            request.style = &style;
            auto laid = TextLayoutDetail::Lay(m_text, pos, std::min<uint32_t>(end, m_text->Length()), request);
            PangoRectangle logical;
            pango_layout_get_extents(laid->layout, nullptr, &logical);
            m_advance = static_cast<double>(logical.width) / PANGO_SCALE;
        }
        m_advanceAt = pos;
        m_advanceStyle = &style;
        return m_advance;
    }

private:
    Taken TakeLine()
    {
        Taken taken;
        taken.line = TextLine::CreateFromLaid(m_laid, m_next);
        PangoLayoutIter* iter = pango_layout_get_iter(m_laid->layout);
        for (int i = 0; i < m_next && pango_layout_iter_next_line(iter); ++i) { }
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        pango_layout_iter_free(iter);
        taken.offsetX = static_cast<double>(logical.x) / PANGO_SCALE;
        // A line wider than its room (a picture wider than its column)
        // starts where the room does, whatever its alignment.
        PangoLayoutLine* laid = pango_layout_get_line_readonly(m_laid->layout, m_next);
        if (taken.offsetX < 0 && laid && laid->resolved_dir != PANGO_DIRECTION_RTL)
            taken.offsetX = 0;
        ++m_next;
        return taken;
    }

    Ref<MutableAttributedString> m_text;
    std::shared_ptr<LaidText> m_laid;
    double m_left = 0, m_width = 0;
    uint32_t m_paragraphEnd = 0;
    const ParagraphStyle* m_style = nullptr;
    int m_next = 0;
    size_t m_linesWorth = 2;
    bool m_capped = false;
    uint32_t m_advanceAt = UINT32_MAX;
    const ParagraphStyle* m_advanceStyle = nullptr;
    double m_advance = 0;
};

} // namespace

Ref<Framesetter> Framesetter::Create(const MutableAttributedString& text)
{
    return adoptRef(new Framesetter(text.Copy()));
}

Framesetter::Framesetter(Ref<MutableAttributedString> text) : m_text(std::move(text))
{
    std::u16string_view units = m_text->Text();
    for (uint32_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        if (c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')
            continue;
        if (c == u'\n' || c == u'\r' || c == 0x2029)
            m_paragraphEnds.push_back(i + 1);
    }
    if (m_paragraphEnds.empty() || m_paragraphEnds.back() != units.size())
        m_paragraphEnds.push_back(static_cast<uint32_t>(units.size()));
}

Ref<TextFrame> Framesetter::createFrame(TextRange range, const GraphicsPath& path, bool evenOdd) const
{
    Ref<TextFrame> frame = adoptRef(new TextFrame());
    frame->m_path = path.Copy();
    uint32_t length = m_text->Length();
    uint32_t start = std::min(range.location, length);
    uint32_t end
        = range.length ? static_cast<uint32_t>(std::min<uint64_t>(length, uint64_t(start) + range.length)) : length;
    frame->m_range = { start, end - start };
    frame->m_bounds = path.GetBoundingBox();
    frame->m_evenOdd = evenOdd;
    fill(*frame);
    return frame;
}

GraphicsSize Framesetter::suggestFrameSize(TextRange range, GraphicsSize constraints, TextRange* fitRange) const
{
    auto limit = [](double v) {
        return std::isfinite(v) && v > 0 ? std::min(v, TextLayoutLimits::kMaxLength) : TextLayoutLimits::kMaxLength;
    };
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect({ 0, 0, limit(constraints.width), limit(constraints.height) });
    Ref<TextFrame> frame = adoptRef(new TextFrame());
    frame->m_path = path;
    uint32_t length = m_text->Length();
    uint32_t start = std::min(range.location, length);
    uint32_t end
        = range.length ? static_cast<uint32_t>(std::min<uint64_t>(length, uint64_t(start) + range.length)) : length;
    frame->m_range = { start, end - start };
    frame->m_bounds = path->GetBoundingBox();
    fill(*frame);
    double widest = 0;
    for (const Ref<TextLine>& line : frame->m_lines)
        widest = std::max(widest, line->typographicBounds().width - line->trailingWhitespaceWidth());
    if (fitRange)
        *fitRange = frame->m_visible;
    return { widest, frame->m_usedHeight };
}

void Framesetter::fill(TextFrame& frame) const
{
    const GraphicsRect bbox = frame.m_bounds;
    frame.m_visible = { frame.m_range.location, 0 };
    if (!Finite(bbox) || !(bbox.width > 0) || !(bbox.height > 0) || !frame.m_range.length)
        return;
    const PathBands bands(*frame.m_path, frame.m_evenOdd);
    static const ParagraphStyle* const s_default = ParagraphStyle::Create().leakRef();
    LineSource source(m_text);
    const uint32_t end = frame.m_range.end();
    uint32_t pos = frame.m_range.location;
    double top = bbox.MaxY();
    const double bottom = bbox.MinY();
    const double tiny = 1e-9 * std::max(1.0, std::abs(bottom) + bbox.height);
    while (pos < end) {
        auto after = std::upper_bound(m_paragraphEnds.begin(), m_paragraphEnds.end(), pos);
        uint32_t paragraphStart = after == m_paragraphEnds.begin() ? 0 : *(after - 1);
        uint32_t paragraphEnd = std::min(after == m_paragraphEnds.end() ? end : *after, end);
        const ParagraphStyle& style = StyleAt(*m_text, paragraphStart, *s_default);
        const ParagraphStyleSettings& settings = style.settings();
        bool firstLine = pos == paragraphStart || pos == frame.m_range.location;
        Ref<Font> font = TextLayoutDetail::FontAt(*m_text, pos);
        const double em = settings.emLineHeight;
        double height = style.GridLineHeight(std::max(1e-3,
            em > 0 ? style.LineHeight(em * font->pointSize(), 0, 0)
                   : style.LineHeight(font->ascent(), -font->descent(), font->leading())));
        // The blank a multiple adds under a line's text may hang past the
        // frame's foot when asked: a page is filled down to its margin.
        const bool addsBelow = settings.multipleAddsBelow && settings.lineHeightMultiple > 1;
        const bool hangs = m_blankMayHang && addsBelow;
        const double multiple = settings.lineHeightMultiple;
        const bool gapAbove = !style.FixesLineHeight()
            && (multiple >= 1 ? settings.multipleAddsBelow || settings.lineGapAbove
                              : multiple == 0 && settings.lineGapAbove);
        // The blank under the text of a line of the given and natural height.
        auto below = [&](double lineHeight, double natural) {
            return addsBelow ? std::clamp(lineHeight - natural, 0.0, natural * (settings.lineHeightMultiple - 1)) : 0.0;
        };
        const double fontNatural = font->ascent() - font->descent() + font->leading();
        // Document text of single spacing or more, not of a fixed height.
        const bool documentText = (settings.multipleAddsBelow || settings.lineGapAbove) && !style.FixesLineHeight()
            && (multiple == 0 || multiple >= 1);
        // Where the line starts at the room's leading edge, blanks after
        // its last word hang past its end (see EndOfWordBeforeBlanks).
        const bool hangsBlanks = settings.baseWritingDirection != WritingDirection::kRightToLeft
            && (settings.alignment == TextAlignment::kLeft || settings.alignment == TextAlignment::kJustified
                || settings.alignment == TextAlignment::kNatural);
        bool placed = false;
        bool finished = false;
        int retries = 0;
        while (!placed && !finished) {
            if (top - (height - (hangs ? below(height, fontNatural) : 0)) < bottom - tiny) {
                finished = true;
                break;
            }
            // The indents cut every interval to the frame's text column.
            double head = bbox.MinX() + (firstLine ? settings.firstLineHeadIndent : settings.headIndent);
            double tail
                = settings.tailIndent > 0 ? bbox.MinX() + settings.tailIndent : bbox.MaxX() + settings.tailIndent;
            std::vector<PathBands::Interval> intervals;
            // A hanging blank takes no room: the band stops at the foot.
            const double bandBottom = hangs ? std::max(top - height, std::min(top, bottom)) : top - height;
            for (PathBands::Interval interval : bands.FreeIntervals(bandBottom, top)) {
                interval.left = std::max(interval.left, head);
                // A negative right indent runs the text past the frame's edge.
                if (tail > bbox.MaxX() && interval.right >= bbox.MaxX() - tiny)
                    interval.right = tail;
                interval.right = std::min(interval.right, tail);
                if (interval.right > interval.left)
                    intervals.push_back(interval);
            }
            double baseline = 0;
            bool taller = false;
            // The paragraph's own column, its indents taken off: a line too
            // wide for it (a picture, a word, a tab past the last stop) has
            // no better place below and is kept there, running over.
            const double columnLeft = std::max(bbox.MinX(), head), columnRight = tail;
            for (const PathBands::Interval& interval : intervals) {
                const double width = interval.right - interval.left;
                const bool wholeWidth = interval.left <= columnLeft + tiny && interval.right >= columnRight - tiny;
                if (!wholeWidth && width + kWidthSlack < source.FirstAdvance(pos, style))
                    continue;
                LineSource::Taken taken
                    = source.Take(pos, paragraphEnd, interval.left, width, interval.left - bbox.MinX(), style);
                if (hangsBlanks) {
                    const uint32_t lineEnd = taken.line->stringRange().end();
                    uint32_t whole = EndOfWordBeforeBlanks(m_text->Text(), pos, lineEnd, paragraphEnd);
                    if (!whole)
                        whole = EndOfParagraphAfterLastWord(m_text->Text(), pos, lineEnd, paragraphEnd);
                    if (whole) {
                        LineSource::Taken longer = source.TakeWhole(pos, whole, style);
                        const TextLine& candidate = *longer.line;
                        if (candidate.stringRange().end() == whole
                            && candidate.typographicBounds().width - candidate.trailingWhitespaceWidth()
                                <= width + kWidthSlack)
                            taken = longer;
                    }
                }
                // A tab that starts at the room's end or past it goes to the
                // next line with what follows it (one that opens the line
                // stays; one that starts inside the room ends the line).
                if (TabsWrap(settings))
                    if (const uint32_t cut = TabPastRoom(*taken.line, m_text->Text(), width))
                        taken = source.TakeTo(pos, cut, width, interval.left - bbox.MinX(), style);
                TextLine& line = *taken.line;
                TypographicBounds b
                    = documentText ? InkedBounds(line, m_text->Text(), settings) : line.typographicBounds();
                if (em > 0)
                    b = EmBounds(b, line, em, settings.emAscentShare, font->pointSize());
                if (b.width - line.trailingWhitespaceWidth() > width + kWidthSlack && !wholeWidth) {
                    source.Forget();
                    continue;
                }
                double lineHeight = style.LineHeight(b.ascent, b.descent, b.leading);
                const ObjectLine object
                    = documentText ? MeasureObjectLine(line, m_text->Text(), *font, settings) : ObjectLine {};
                if (object.sets)
                    lineHeight = std::max(object.above + object.below, settings.minimumLineHeight);
                // The grid's extra height is shared over and under the text.
                const double onGrid = style.GridLineHeight(lineHeight);
                const double gridShift = (onGrid - lineHeight) / 2;
                lineHeight = onGrid;
                if (!placed) {
                    // Blanks that set the first guess may take no height.
                    const bool shorter = documentText && lineHeight < height - tiny;
                    if ((lineHeight > height + tiny || shorter) && retries < 4) {
                        // Lay the band again at the height the line needs.
                        height = lineHeight;
                        ++retries;
                        taller = true;
                        source.Forget();
                        break;
                    }
                    baseline = top - (height - b.descent - b.leading);
                    if (settings.fixedHeightAscentShare > 0 && style.FixesLineHeight())
                        baseline = top - height * settings.fixedHeightAscentShare;
                    const bool objectSets = documentText ? object.sets : ObjectSetsAscent(line);
                    const double under = objectSets ? 0 : below(height, b.ascent + b.descent + b.leading);
                    if (top - (height - (hangs ? under : 0)) < bottom - tiny) {
                        // The line's own text does not fit above the foot.
                        source.Forget();
                        finished = true;
                        break;
                    }
                    if (under > 0 || (gapAbove && !objectSets)) {
                        // The multiple's extra goes under the text and the
                        // face's line gap over it, as the faces' OS/2
                        // ascent counts it.
                        baseline = top - (height - b.descent - under);
                    }
                    if (object.sets)
                        baseline = top - (height - object.below);
                    baseline += gridShift;
                }
                placed = true;
                frame.m_lines.push_back(*taken.line);
                frame.m_origins.push_back({ interval.left - bbox.MinX() + taken.offsetX, baseline - bbox.MinY() });
                pos = line.stringRange().end();
                firstLine = false;
                if (pos >= paragraphEnd || !line.stringRange().length)
                    break;
            }
            if (taller)
                continue;
            if (!placed && !finished) {
                source.Forget();
                double next = bands.NextChangeBelow(top, height);
                if (!(next < top) || !std::isfinite(next))
                    finished = true;
                else
                    top = next;
            }
        }
        if (finished || !placed)
            break;
        top -= height;
        frame.m_usedHeight = bbox.MaxY() - top;
        if (pos >= paragraphEnd && pos > paragraphStart)
            top -= StyleAt(*m_text, pos - 1, *s_default).settings().paragraphSpacing;
        if (frame.m_lines.back()->stringRange().length == 0)
            break;
    }
    frame.m_visible = { frame.m_range.location, pos - frame.m_range.location };
}

void TextFrame::draw(GraphicsContext& context) const
{
    GraphicsPoint saved = context.GetTextPosition();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        context.SetTextPosition(m_bounds.x + m_origins[i].x, m_bounds.y + m_origins[i].y);
        m_lines[i]->draw(context);
    }
    context.SetTextPosition(saved.x, saved.y);
}

} // namespace kelmo
