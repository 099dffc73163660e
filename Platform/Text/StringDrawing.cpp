/*
 * Measures, wraps and draws strings in a single font. Widths are remembered in font units and
 * scaled to points only when returned, in two shared caches: one for short strings, and one that
 * cuts a long text into pieces measured through the first. Wrapping gives ranges into the caller's
 * text, and drawing shapes each range again and places its glyphs in device space. The caches and
 * the map of cairo faces last as long as the process and know a face by its address, so a face
 * must stay alive and unchanged there.
 */
#include "Platform/Text/StringDrawing.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/GlyphShaper.h"
#include "Platform/Text/TextGlyphs.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kelmo::StringDrawing {

namespace {

// One-line widths remembered by (face, string), in font units so that every
// size of a face shares them. Long strings are measured each time: they
// are rarely measured twice, and would crowd out the short ones.
constexpr size_t kMaxRememberedWidths = 4096;
// Also the length of the pieces LongTextWidths cuts, so that each piece is short enough to be
// remembered.
constexpr size_t kMaxRememberedLength = 256;
// The text layout's unit of glyph positions.
constexpr double kUnitsPerPoint = 1024;
// The most glyphs one outlined line builds outlines for.
constexpr size_t kMaxOutlinedGlyphs = 65536;

// A least-recently-used cache: the list holds the order of use, and the map finds an entry
// together with its list node. Each key is in both, and both change under one lock, so they must
// be updated as a pair.
class WidthCache {
public:
    static WidthCache& Shared()
    {
        static WidthCache* const s_cache = new WidthCache();
        return *s_cache;
    }

    double WidthInUnits(const FontFace& face, SymbolEncoding encoding, std::u16string_view text)
    {
        if (text.size() > kMaxRememberedLength)
            return GlyphShaper::WidthInUnits(face, encoding, text);
        Key key { &face, encoding, std::u16string(text) };
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_entries.find(key);
            if (found != m_entries.end()) {
                // splice relinks the node without copying it, so the iterator stored in the entry
                // stays valid.
                m_order.splice(m_order.begin(), m_order, found->second.position);
                return found->second.width;
            }
        }
        // Shaping is the slow part and runs without the lock, so other threads can go on reading
        // the cache meanwhile.
        double width = GlyphShaper::WidthInUnits(face, encoding, text);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another thread may have added the key while this one was measuring. Adding it again
        // would leave a second list node that no map entry points to.
        if (m_entries.count(key))
            return width;
        if (m_entries.size() >= kMaxRememberedWidths) {
            // The map entry goes first, because the key used to find it lives in the list node
            // that is removed next.
            m_entries.erase(m_order.back());
            m_order.pop_back();
        }
        // The list takes its copy before the key is moved into the map; the entry then records the
        // new front node as its position.
        m_order.push_front(key);
        m_entries.emplace(std::move(key), Entry { width, m_order.begin() });
        return width;
    }

private:
    struct Key {
        const FontFace* face;
        SymbolEncoding encoding;
        std::u16string text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<std::u16string>()(key.text) ^ (std::hash<const void*>()(key.face) << 1)
                ^ static_cast<size_t>(key.encoding);
        }
    };
    struct Entry {
        double width;
        std::list<Key>::iterator position;
    };

    std::mutex m_mutex;
    std::list<Key> m_order; // most recently used first
    std::unordered_map<Key, Entry, KeyHash> m_entries;
};

// Long texts whose piece widths are remembered, most recent first.
constexpr size_t kRememberedLongTexts = 8;

// Answers many queries about parts of one long text from running sums over its pieces. Shaping is
// then needed only for the ragged ends of a part, or for a part that holds no piece boundary.
class LongTextWidths {
public:
    static LongTextWidths& Shared()
    {
        static LongTextWidths* const s_widths = new LongTextWidths();
        return *s_widths;
    }

    // The width of [start, end) in font units.
    double WidthInUnits(
        const FontFace& face, SymbolEncoding encoding, std::u16string_view text, size_t start, size_t end)
    {
        // The shared pointer keeps the sums alive for this call even if another thread drops the
        // entry in the meantime.
        const std::shared_ptr<const Measured> measured = Pieces(face, encoding, text);
        const std::vector<size_t>& bounds = measured->bounds;
        const std::vector<double>& sums = measured->sums;
        // The first piece boundary at or after start, the last at or before end.
        const size_t first = size_t(std::lower_bound(bounds.begin(), bounds.end(), start) - bounds.begin());
        // With bounds {0, 200, 400, 500} and the part [150, 450), first is 1 and last becomes 2
        // after the decrement. The width is sums[2] - sums[1] plus the measured ends [150, 200)
        // and [400, 450).
        size_t last = size_t(std::upper_bound(bounds.begin(), bounds.end(), end) - bounds.begin());
        // No boundary lies within the part, as for [210, 390) with the bounds above, so it is
        // measured directly.
        if (last == 0 || first >= last)
            return WidthCache::Shared().WidthInUnits(face, encoding, text.substr(start, end - start));
        --last;
        double width = sums[last] - sums[first];
        if (bounds[first] > start)
            width += WidthCache::Shared().WidthInUnits(face, encoding, text.substr(start, bounds[first] - start));
        if (end > bounds[last])
            width += WidthCache::Shared().WidthInUnits(face, encoding, text.substr(bounds[last], end - bounds[last]));
        return width;
    }

private:
    struct Measured {
        std::vector<size_t> bounds; // piece starts, then the text's length
        std::vector<double> sums; // the width before each bound
    };
    struct Entry {
        const FontFace* face;
        SymbolEncoding encoding;
        std::u16string text;
        std::shared_ptr<const Measured> measured;
    };

    std::shared_ptr<const Measured> Pieces(const FontFace& face, SymbolEncoding encoding, std::u16string_view text)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                // The contents are compared, not the pointer, since a caller's buffer may hold
                // other text by now. The cheap comparisons come first, so memcmp runs only on
                // texts of equal length.
                if (it->face == &face && it->encoding == encoding && it->text.size() == text.size()
                    && std::memcmp(it->text.data(), text.data(), text.size() * sizeof(char16_t)) == 0) {
                    m_entries.splice(m_entries.begin(), m_entries, it);
                    return it->measured;
                }
            }
        }
        auto made = std::make_shared<Measured>();
        std::vector<size_t>& bounds = made->bounds;
        std::vector<double>& sums = made->sums;
        bounds.assign(1, 0);
        sums.assign(1, 0);
        size_t at = 0;
        while (at < text.size()) {
            size_t next = std::min(text.size(), at + kMaxRememberedLength);
            if (next < text.size()) {
                // After a space in the piece's second half, where shaping
                // does not join across.
                size_t space = next;
                // For a piece starting at 0 the search runs from 256 down to 128. A space at 199
                // puts the cut at 200, after the space. The lower end keeps pieces from becoming
                // tiny where spaces are few.
                while (space > at + kMaxRememberedLength / 2 && text[space - 1] != u' ')
                    --space;
                if (text[space - 1] == u' ')
                    next = space;
                else if ((text[next] & 0xFC00) == 0xDC00)
                    --next; // a surrogate pair stays whole
            }
            // Each sum is the width of all the text before its bound, so bounds and sums always
            // have the same number of elements and the first sum is 0.
            sums.push_back(sums.back() + WidthCache::Shared().WidthInUnits(face, encoding, text.substr(at, next - at)));
            bounds.push_back(next);
            at = next;
        }
        // The pieces were measured without this lock, which WidthCache does not share. If two
        // threads add the same text, both entries hold the same cuts, and a later lookup takes the
        // newer one.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= kRememberedLongTexts)
            m_entries.pop_back();
        m_entries.push_front(Entry { &face, encoding, std::u16string(text), made });
        return made;
    }

    std::mutex m_mutex;
    std::list<Entry> m_entries;
};

double Scale(const Font& font)
{
    // Points for one font unit: at 12 points and 1000 units per em it is 0.012, so 500 units are 6
    // points.
    return font.pointSize() / font.unitsPerEm();
}

double Width(const Font& font, std::u16string_view text)
{
    return WidthCache::Shared().WidthInUnits(font.face(), font.symbolEncoding(), text) * Scale(font);
}

bool IsLineBreak(char16_t unit)
{
    return unit == u'\n' || unit == u'\r' || unit == 0x0B || unit == 0x0C || unit == 0x85 || unit == 0x2028
        || unit == 0x2029;
}

bool IsSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == 0x3000 || unit == 0x00A0 || IsLineBreak(unit);
}

// The end of `text` without the white space and line breaks that end it.
size_t TrimmedEnd(std::u16string_view text, size_t start, size_t end)
{
    while (end > start && IsSpace(text[end - 1]))
        --end;
    return end;
}

bool NoLimit(double value)
{
    // NaN counts as no limit too, not only infinity.
    return !std::isfinite(value);
}

// Fills lines greedily. The open line starts at m_start; Place adds one segment to it, and Close
// stores it and starts the next at its end, so the lines follow one another without gaps. White
// space at a line's end never causes a wrap and is left out of the line's width. A builder is good
// for one Build, which moves the lines out.
class LineBuilder {
public:
    LineBuilder(const Font& font, std::u16string_view text, double width, size_t maxLines)
        : m_font(font),
          m_text(text),
          m_width(width),
          m_maxLines(maxLines)
    {
    }

    std::vector<Line> Build()
    {
        if (m_text.empty() || !(m_width > 0 || NoLimit(m_width)) || m_maxLines == 0)
            return {};
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* breaks
            = ubrk_open(UBRK_LINE, "en", m_text.data(), static_cast<int32_t>(m_text.size()), &status);
        if (U_FAILURE(status) || !breaks) {
            // Without break rules the text is one line per hard break.
            Close(m_text.size());
            return std::move(m_lines);
        }
        int32_t from = 0;
        for (int32_t to = ubrk_following(breaks, 0); to != UBRK_DONE && !Full(); to = ubrk_next(breaks)) {
            // The character before the boundary is checked as well as ICU's status, so a boundary
            // that follows no line break, such as the end of "abc", does not count as hard.
            bool hard = ubrk_getRuleStatus(breaks) >= UBRK_LINE_HARD && to > 0 && IsLineBreak(m_text[to - 1]);
            Place(static_cast<size_t>(from), static_cast<size_t>(to));
            // Closes even a line that holds nothing but its break: "a\n\nb" gives {0, 2}, {2, 1}
            // and {3, 1}.
            if (hard && !Full())
                Close(static_cast<size_t>(to));
            from = to;
        }
        ubrk_close(breaks);
        // Stores the line still open at the end. A text that ends with a line break has none, so
        // "a\n" is one line and not two.
        if (!Full() && m_start < m_text.size())
            Close(m_text.size());
        return std::move(m_lines);
    }

private:
    bool Full() const { return m_lines.size() >= m_maxLines; }

    bool Fits(double width) const { return NoLimit(m_width) || width <= m_width; }

    // Adds the segment [from, to) (a word and the white space after it).
    void Place(size_t from, size_t to)
    {
        // Only the word is tested against the width, so the space after it may hang over the edge.
        size_t wordEnd = TrimmedEnd(m_text, from, to);
        double word = Width(m_font, m_text.substr(from, wordEnd - from));
        // m_lineWidth already includes the space before this word. With a width of 50, a line of
        // 30 and a space of 3, a word of 20 makes 53 and goes to a new line.
        if (m_start < from && !Fits(m_lineWidth + word)) {
            Close(from);
            if (Full())
                return;
        }
        // True for a word at the start of a line, including one just moved there by the Close
        // above. A word is broken only when a whole line cannot hold it.
        if (m_start == from && !Fits(word)) {
            BreakWord(from, wordEnd);
            if (Full())
                return;
            m_inkWidth = m_lineWidth;
        } else {
            m_inkWidth = m_lineWidth + word;
        }
        m_lineWidth = m_inkWidth + Width(m_font, m_text.substr(wordEnd, to - wordEnd));
    }

    // A word wider than the line: lines of as many characters as fit, at
    // least one each; marks stay with the character they follow.
    void BreakWord(size_t from, size_t end)
    {
        double width = 0;
        size_t i = from;
        while (i < end && !Full()) {
            size_t next = i + 1;
            // Both halves of a surrogate pair are taken together, so a line never starts in the
            // middle of a character.
            if (next < end && m_text[i] >= 0xD800 && m_text[i] <= 0xDBFF && m_text[next] >= 0xDC00
                && m_text[next] <= 0xDFFF)
                ++next;
            while (next < end && IsMarkAt(next))
                next += (m_text[next] >= 0xD800 && m_text[next] <= 0xDBFF && next + 1 < end) ? 2 : 1;
            double piece = Width(m_font, m_text.substr(i, next - i));
            // The piece is measured again on the new line, since i has not moved. The test against
            // m_start lets the first piece of a line through even when it is too wide; without it
            // the loop would never advance. Pieces of 10 in a width of 25 break "abcde" into "ab",
            // "cd" and "e".
            if (i > m_start && !Fits(width + piece)) {
                Close(i);
                width = 0;
                continue;
            }
            width += piece;
            i = next;
        }
        // The last part stays open with its width, so the next word can follow it on the same
        // line.
        m_lineWidth = m_inkWidth = width;
    }

    bool IsMarkAt(size_t index) const
    {
        char32_t cp = m_text[index];
        // Joins the pair into one code point before asking: 0xD834 and 0xDD65 give 0x10000 +
        // 0xD000 + 0x165, which is U+1D165, a combining mark.
        if (cp >= 0xD800 && cp <= 0xDBFF && index + 1 < m_text.size())
            cp = 0x10000 + ((cp - 0xD800) << 10) + (m_text[index + 1] - 0xDC00);
        return Unicode::IsMark(cp);
    }

    void Close(size_t end)
    {
        // The stored length keeps the trailing white space while the width leaves it out. The line
        // is measured again as a whole, so kerning between its words counts, and the result can
        // differ slightly from the sum that decided the wrap.
        size_t trimmed = TrimmedEnd(m_text, m_start, end);
        m_lines.push_back({ m_start, end - m_start, Width(m_font, m_text.substr(m_start, trimmed - m_start)) });
        m_start = end;
        m_lineWidth = m_inkWidth = 0;
    }

    const Font& m_font;
    std::u16string_view m_text;
    double m_width;
    size_t m_maxLines;
    std::vector<Line> m_lines;
    size_t m_start = 0;
    double m_lineWidth = 0; // with the white space after its last word
    double m_inkWidth = 0; // without it
};

// Cairo's face for one of ours, made once and kept.
cairo_font_face_t* CairoFace(const FontFace& face)
{
    static std::mutex s_mutex;
    static std::map<const FontFace*, cairo_font_face_t*>* const s_faces
        = new std::map<const FontFace*, cairo_font_face_t*>();
    std::lock_guard<std::mutex> lock(s_mutex);
    auto found = s_faces->find(&face);
    if (found != s_faces->end())
        return found->second;
    // A null face is stored as well, so a font without a file, or one cairo refuses, is not tried
    // at every draw. The map keeps the reference to each face; callers must not destroy what they
    // get.
    cairo_font_face_t* made = nullptr;
    if (!face.filePath.empty()) {
        if (FcPattern* pattern = FcPatternCreate()) {
            FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face.filePath.c_str()));
            FcPatternAddInteger(pattern, FC_INDEX, face.faceIndex);
            FcPatternAddBool(pattern, FC_HINTING, FcFalse);
            made = cairo_ft_font_face_create_for_pattern(pattern);
            FcPatternDestroy(pattern);
            // On failure cairo returns an error object instead of null, so the status has to be
            // checked.
            if (made && cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(made);
                made = nullptr;
            }
        }
    }
    s_faces->emplace(&face, made);
    return made;
}

// Each shaped glyph of the line with its place in device space. Glyphs are
// placed in the text layout's units, 1/1024 pt, each advance rounded to
// them as a frame's glyphs are, so a string drawn here lands on the pixels
// the same string laid in a frame does.
template <typename Each>
void PlaceGlyphs(
    const GraphicsTransform& ctm, const Font& font, std::u16string_view text, GraphicsPoint origin, Each&& each)
{
    const double scale = Scale(font);
    // Rounds to the nearest unit: an advance of 333 at 12 points and 1000 units per em is 3.996
    // points, or 4091.904 units, and becomes 4092. Each advance is rounded on its own, so rounding
    // the total instead would give other positions.
    auto units = [scale](double fontUnits) { return std::floor(fontUnits * scale * kUnitsPerPoint + 0.5); };
    double pen = 0;
    GlyphShaper::Shape(font.face(), font.symbolEncoding(), text, [&](const ShapedGlyph& glyph) {
        // The glyph's vertical offset points up while y grows downwards here, hence the minus. The
        // position is worked out before the pen moves on by this glyph's advance.
        const GraphicsPoint at = ctm.Apply({ origin.x + (pen + units(glyph.xOffset)) / kUnitsPerPoint,
            origin.y - units(glyph.yOffset) / kUnitsPerPoint });
        pen += units(glyph.advance);
        each(glyph, at);
    });
}

void SetCairoFont(cairo_t* cr, cairo_font_face_t* face, const GraphicsTransform& ctm, const Font& font)
{
    const double size = font.pointSize();
    cairo_set_font_face(cr, face);
    cairo_matrix_t matrix;
    // Takes the transform's scale and rotation times the font size, so 12 points under a scale of
    // 2 gives 24. The translation is left at 0 because the glyph positions from PlaceGlyphs
    // already include it.
    cairo_matrix_init(&matrix, ctm.a * size, ctm.b * size, ctm.c * size, ctm.d * size, 0, 0);
    if (font.drawsSlanted())
        LeanGlyphs(matrix);
    cairo_set_font_matrix(cr, &matrix);
}

void DrawLine(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint origin)
{
    GraphicsTransform ctm = context.GetCTM();
    cairo_font_face_t* face = CairoFace(font.face());
    // Nothing is drawn and nothing reported in these cases; DrawAtPoint still returns the text's
    // size.
    if (text.empty() || !face || !ctm.IsInvertible() || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    const double size = font.pointSize();
    context.DrawWithFill([&](cairo_t* cr) {
        SetCairoFont(cr, face, ctm, font);
        // Glyphs far outside the clip are not handed over: a line of
        // millions of characters draws the few that show.
        double left, top, right, bottom;
        cairo_clip_extents(cr, &left, &top, &right, &bottom);
        // The clip test sees only a glyph's origin, but its ink can reach well past that. Two font
        // sizes of slack in device space, 48 for 12 points at a scale of 2, keep glyphs that
        // straddle the edge.
        const double margin = 2 * size * std::max(ctm.HorizontalScale(), ctm.VerticalScale());
        TextGlyphs shown(cr);
        // Where each cluster starts, in text order: a cluster's text runs to
        // the next start.
        std::vector<size_t> starts;
        if (shown.KeepsText()) {
            // A separate shaping pass, since a cluster's end is the start of the next one in the
            // text and glyphs may come in another order, as in right-to-left text. Duplicates go
            // because several glyphs can share a cluster.
            GlyphShaper::Shape(font.face(), font.symbolEncoding(), text,
                [&](const ShapedGlyph& glyph) { starts.push_back(glyph.offset); });
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        }
        PlaceGlyphs(ctm, font, text, origin, [&](const ShapedGlyph& glyph, GraphicsPoint at) {
            if (glyph.glyph == kNoGlyph || at.x < left - margin || at.x > right + margin || at.y < top - margin
                || at.y > bottom + margin)
                return;
            if (!shown.KeepsText()) {
                shown.Add({ glyph.glyph, at.x, at.y }, 0, {});
                return;
            }
            // With starts {0, 1, 3} and a text of 5 units, a glyph at offset 1 stands for [1, 3)
            // and one at offset 3 for [3, 5).
            auto next = std::upper_bound(starts.begin(), starts.end(), glyph.offset);
            size_t end = next == starts.end() ? text.size() : *next;
            size_t from = std::min(glyph.offset, text.size());
            shown.Add({ glyph.glyph, at.x, at.y }, from, Unicode::EncodeUTF8(text.substr(from, end - from)));
        });
    });
}

} // namespace

double WidthOfPart(const Font& font, std::u16string_view text, size_t start, size_t end)
{
    // An end past the text is cut to it, and a part that is empty or reversed after that has width
    // 0.
    end = std::min(end, text.size());
    if (start >= end)
        return 0;
    // The length of the whole text decides, not that of the part. In a short text the part is
    // shaped by itself and remembered under its own characters.
    if (text.size() <= kMaxRememberedLength)
        return Width(font, text.substr(start, end - start));
    return LongTextWidths::Shared().WidthInUnits(font.face(), font.symbolEncoding(), text, start, end) * Scale(font);
}

GraphicsSize SizeOnOneLine(const Font& font, std::u16string_view text)
{
    // Line breaks in the text are not acted on: the height is one line whatever the text holds.
    return { Width(font, text), font.lineHeight() };
}

std::vector<Line> WrapLines(const Font& font, std::u16string_view text, double width, size_t maxLines)
{
    return LineBuilder(font, text, width, maxLines).Build();
}

namespace {

size_t LinesWithin(const Font& font, double height)
{
    if (NoLimit(height))
        return SIZE_MAX;
    double fit = std::floor(height / font.lineHeight());
    // At least one line is allowed even where the height is too small for it; 45 points with lines
    // of 20 give 2. Counts above 1e9 become no limit, as converting a double too large for size_t
    // is undefined.
    return fit < 1 ? 1 : (fit > 1e9 ? SIZE_MAX : static_cast<size_t>(fit));
}

GraphicsSize SizeOf(const Font& font, const std::vector<Line>& lines)
{
    // The height counts every line in full, the width is that of the widest one, and no lines give
    // a size of zero.
    GraphicsSize size { 0, font.lineHeight() * static_cast<double>(lines.size()) };
    for (const Line& line : lines)
        size.width = std::max(size.width, line.width);
    return size;
}

} // namespace

GraphicsSize SizeWithin(const Font& font, std::u16string_view text, GraphicsSize maximum)
{
    return SizeOf(font, WrapLines(font, text, maximum.width, LinesWithin(font, maximum.height)));
}

GraphicsSize DrawAtPoint(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint point)
{
    // The point is the top left corner of the line, so the baseline lies one ascent below it.
    DrawLine(context, font, text, { point.x, point.y + font.ascent() });
    return SizeOnOneLine(font, text);
}

void DrawAtBaseline(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint origin)
{
    DrawLine(context, font, text, origin);
}

void AddOutlineAtBaseline(GraphicsContext& context, const Font& font, std::u16string_view text, GraphicsPoint origin)
{
    GraphicsTransform ctm = context.GetCTM();
    cairo_font_face_t* face = CairoFace(font.face());
    if (text.empty() || !face || !ctm.IsInvertible() || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    // Outlines of a line longer than any page are not built glyph by glyph.
    std::vector<cairo_glyph_t> glyphs;
    PlaceGlyphs(ctm, font, text, origin, [&](const ShapedGlyph& glyph, GraphicsPoint at) {
        // Glyphs past the limit are dropped while shaping runs on to the end. The limit also keeps
        // the count within the int that cairo_glyph_path takes.
        if (glyph.glyph != kNoGlyph && glyphs.size() < kMaxOutlinedGlyphs)
            glyphs.push_back({ glyph.glyph, at.x, at.y });
    });
    if (glyphs.empty())
        return;
    context.AddNativePath([&](cairo_t* cr) {
        SetCairoFont(cr, face, ctm, font);
        // Adds the outlines to the current path and paints nothing.
        cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    });
}

GraphicsSize DrawInRect(
    GraphicsContext& context, const Font& font, std::u16string_view text, const GraphicsRect& rect, Alignment alignment)
{
    GraphicsRect box { rect.MinX(), rect.MinY(), std::abs(rect.width), std::abs(rect.height) };
    std::vector<Line> lines = WrapLines(font, text, rect.width, LinesWithin(font, rect.height));
    // Saved so that the clip ends with this call. The clip matters even for a single line, because
    // LinesWithin allows one that is taller than the box.
    context.SaveState();
    context.ClipToRect(box);
    double top = box.y;
    for (const Line& line : lines) {
        // In a box 100 wide a line of 60 moves right by 20 when centred and by 40 when aligned
        // right. Trailing spaces are not in line.width, so they do not shift the text.
        double x = box.x;
        if (alignment == Alignment::kCenter)
            x += (box.width - line.width) / 2;
        else if (alignment == Alignment::kRight)
            x += box.width - line.width;
        DrawLine(context, font, text.substr(line.start, line.length), { x, top + font.ascent() });
        top += font.lineHeight();
    }
    context.RestoreState();
    // The size of the lines laid out, which can be smaller than the rectangle or, for a single
    // tall line, higher than it.
    return SizeOf(font, lines);
}

} // namespace kelmo::StringDrawing
