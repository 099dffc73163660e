#include "Platform/Text/GlyphShaper.h"

#include "Platform/Foundation/UnitCompare.h"
#include "Platform/Foundation/Unicode.h"

#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace kelmo {

namespace {

// Text is shaped in pieces of at most this many UTF-16 units, split after a
// space where there is one: a line of megabytes neither needs a buffer of
// its size nor takes the shaper's time all at once.
constexpr size_t kMaxPieceLength = 4096;

std::atomic<uint64_t> g_shapedCodePoints { 0 };

class Faces {
public:
    static Faces& Shared()
    {
        static Faces* const s_faces = new Faces();
        return *s_faces;
    }

    std::mutex mutex;

    // The shaping font for `face` at its units per em, or null when it
    // cannot be opened (the built-in stand-in, a file that went away or one
    // with no glyphs).
    hb_font_t* Open(const FontFace& face)
    {
        auto key = std::make_pair(face.filePath, face.faceIndex);
        auto found = m_open.find(key);
        if (found != m_open.end())
            return found->second;
        hb_font_t*& font = m_open[key];
        if (face.filePath.empty() || face.faceIndex < 0)
            return font;
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.filePath.c_str());
        if (!blob)
            return font;
        hb_face_t* opened = hb_face_create(blob, static_cast<unsigned>(face.faceIndex));
        hb_blob_destroy(blob);
        if (hb_face_get_glyph_count(opened) > 0) {
            font = hb_font_create(opened);
            hb_font_make_immutable(font);
        }
        hb_face_destroy(opened);
        return font;
    }

private:
    std::map<std::pair<std::string, int>, hb_font_t*> m_open;
};

// What a code point draws as: no glyph at all, or the code point to map.
char32_t DrawnAs(char32_t cp)
{
    if (cp == u'\t')
        return u' ';
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0xFFFD;
    // Default-ignorable characters (soft hyphen, joiners, variation
    // selectors, bidi controls) show nothing, as in every shaper.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFC
        || u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return 0;
    return cp;
}

bool AdvancesByNothing(char32_t cp)
{
    int8_t type = u_charType(static_cast<UChar32>(cp));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool HasGlyph(hb_font_t* font, char32_t cp)
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font, cp, &glyph) && glyph != 0;
}

// The character a symbol font's code is drawn as in this face.
char32_t SymbolTarget(hb_font_t* font, SymbolEncoding encoding, char32_t cp)
{
    if (encoding == SymbolEncoding::kNone || cp < 0xF020 || cp > 0xF0FF || HasGlyph(font, cp))
        return cp;
    char32_t unicode = SymbolCodeToUnicode(encoding, cp);
    if (unicode && HasGlyph(font, unicode))
        return unicode;
    // Shapes the stand-in face lacks take the nearest one it has: lozenges
    // and small diamonds (list bullets) a diamond, a white square the square.
    constexpr std::pair<char32_t, char32_t> kNearest[]
        = { { 0x2B25, 0x2666 }, { 0x2B27, 0x2666 }, { 0x29EB, 0x2666 }, { 0x25C6, 0x2666 }, { 0x25FB, 0x25A1 } };
    for (const auto& [missing, nearest] : kNearest)
        if (unicode == missing && HasGlyph(font, nearest))
            return nearest;
    return cp - 0xF000;
}

char32_t CodePointAt(std::u16string_view text, size_t& i)
{
    char32_t cp = text[i++];
    if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
    return cp;
}

// The end of the piece of `text` that starts at `start`.
size_t PieceEnd(std::u16string_view text, size_t start)
{
    if (text.size() - start <= kMaxPieceLength)
        return text.size();
    size_t end = start + kMaxPieceLength;
    for (size_t i = end; i > start + kMaxPieceLength / 2; --i) {
        if (text[i - 1] == u' ')
            return i;
    }
    // No space: never between the halves of a surrogate pair.
    if (text[end] >= 0xDC00 && text[end] <= 0xDFFF && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
        --end;
    return end;
}

// Shapes text[start, end) into the buffer, each glyph's cluster its UTF-16
// index; false when nothing in it draws.
bool ShapeRange(hb_font_t* font, SymbolEncoding encoding, std::u16string_view text, size_t start, size_t end,
    hb_buffer_t* buffer, hb_buffer_flags_t flags = HB_BUFFER_FLAG_DEFAULT)
{
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_flags(buffer, flags);
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (size_t i = start; i < end;) {
        size_t offset = i;
        char32_t drawn = DrawnAs(CodePointAt(text, i));
        if (drawn)
            hb_buffer_add(buffer, SymbolTarget(font, encoding, drawn), static_cast<unsigned>(offset));
    }
    if (hb_buffer_get_length(buffer) == 0)
        return false;
    g_shapedCodePoints.fetch_add(hb_buffer_get_length(buffer), std::memory_order_relaxed);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    return true;
}

// How many code points either side of a window its shaping sees as context
// (the joining of the letters at its edges).
constexpr size_t kContextCodePoints = 5;

// Shapes text[start, end) with the script, direction and language of the
// whole text's shaping and the code points about it as context, as they are
// seen when the whole text is shaped; each glyph's cluster its UTF-16 index.
// False when nothing in it draws.
bool ShapeWindow(hb_font_t* font, SymbolEncoding encoding, std::u16string_view text, size_t start, size_t end,
    const GlyphShaper::PrefixShaping& whole, hb_buffer_t* buffer)
{
    std::vector<uint32_t> points;
    std::vector<uint32_t> offsets;
    // The context before: up to kContextCodePoints drawn code points.
    size_t before = start;
    for (size_t seen = 0; before > 0 && seen < kContextCodePoints;) {
        --before;
        if (text[before] >= 0xDC00 && text[before] <= 0xDFFF && before > 0 && text[before - 1] >= 0xD800
            && text[before - 1] <= 0xDBFF)
            --before;
        size_t at = before;
        if (DrawnAs(CodePointAt(text, at)))
            ++seen;
    }
    size_t itemStart = 0, itemLength = 0;
    for (size_t i = before, seenAfter = 0; i < text.size() && (i < end || seenAfter < kContextCodePoints);) {
        if (i == start)
            itemStart = points.size();
        const size_t offset = i;
        const bool inside = i >= start && i < end;
        char32_t drawn = DrawnAs(CodePointAt(text, i));
        if (!drawn)
            continue;
        points.push_back(SymbolTarget(font, encoding, drawn));
        offsets.push_back(static_cast<uint32_t>(offset));
        if (inside)
            ++itemLength;
        else if (offset >= end)
            ++seenAfter;
    }
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
    if (itemLength == 0)
        return false;
    hb_buffer_add_codepoints(buffer, points.data(), static_cast<int>(points.size()), static_cast<unsigned>(itemStart),
        static_cast<int>(itemLength));
    unsigned count = 0;
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned g = 0; g < count; ++g)
        infos[g].cluster = offsets[itemStart + g];
    g_shapedCodePoints.fetch_add(count, std::memory_order_relaxed);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(whole.script));
    hb_buffer_set_direction(buffer, static_cast<hb_direction_t>(whole.direction));
    hb_buffer_set_language(buffer, static_cast<hb_language_t>(whole.language));
    hb_shape(font, buffer, nullptr, 0);
    return true;
}

// The script the shaper guesses for `text`: that of its first drawn code
// point of a script of its own, HB_SCRIPT_INVALID for none.
hb_script_t GuessedScript(hb_font_t* font, SymbolEncoding encoding, std::u16string_view text)
{
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < text.size();) {
        char32_t drawn = DrawnAs(CodePointAt(text, i));
        if (!drawn)
            continue;
        hb_script_t script = hb_unicode_script(unicode, SymbolTarget(font, encoding, drawn));
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
            return script;
    }
    return HB_SCRIPT_INVALID;
}

std::vector<size_t> PieceEnds(std::u16string_view text)
{
    std::vector<size_t> ends;
    for (size_t start = 0; start < text.size();) {
        start = PieceEnd(text, start);
        if (start < text.size())
            ends.push_back(start);
    }
    return ends;
}

void ShapePiece(hb_font_t* font, SymbolEncoding encoding, std::u16string_view text, size_t start, size_t end,
    hb_buffer_t* buffer, const std::function<void(const ShapedGlyph&)>& each)
{
    if (!ShapeRange(font, encoding, text, start, end, buffer))
        return;
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned g = 0; g < count; ++g) {
        each({ infos[g].codepoint, static_cast<double>(positions[g].x_advance),
            static_cast<double>(positions[g].x_offset), static_cast<double>(positions[g].y_offset), infos[g].cluster });
    }
}

} // namespace

void GlyphShaper::Shape(const FontFace& face, SymbolEncoding encoding, std::u16string_view text,
    const std::function<void(const ShapedGlyph&)>& each)
{
    Faces& faces = Faces::Shared();
    std::lock_guard<std::mutex> lock(faces.mutex);
    hb_font_t* font = faces.Open(face);
    if (!font) {
        // Without a face to read, every drawn character advances by half an em.
        for (size_t i = 0; i < text.size();) {
            size_t offset = i;
            char32_t drawn = DrawnAs(CodePointAt(text, i));
            if (drawn)
                each({ kNoGlyph, AdvancesByNothing(drawn) ? 0 : face.unitsPerEm / 2, 0, 0, offset });
        }
        return;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (size_t start = 0; start < text.size();) {
        size_t end = PieceEnd(text, start);
        ShapePiece(font, encoding, text, start, end, buffer, each);
        start = end;
    }
    hb_buffer_destroy(buffer);
}

namespace {

using Shaping = GlyphShaper::PrefixShaping;

// Fills in `shaping` for text from one shaping of it whole.
void MakeShaping(hb_font_t* font, SymbolEncoding encoding, std::u16string_view text, Shaping& shaping)
{
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    shaping.widths.assign(text.size() + 1, unknown);
    shaping.widths[0] = 0;
    shaping.joinable.assign(text.size() + 1, 0);
    shaping.drawn = shaping.leftToRight = false;
    std::vector<double>& widths = shaping.widths;
    hb_buffer_t* buffer = hb_buffer_create();
    if (!ShapeRange(font, encoding, text, 0, text.size(), buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT)) {
        // Nothing draws: every prefix is as wide as nothing.
        std::fill(widths.begin(), widths.end(), 0.0);
        hb_buffer_destroy(buffer);
        return;
    }
    shaping.drawn = true;
    shaping.script = hb_buffer_get_script(buffer);
    shaping.direction = hb_buffer_get_direction(buffer);
    shaping.language = hb_buffer_get_language(buffer);
    if (hb_buffer_get_direction(buffer) != HB_DIRECTION_LTR) {
        hb_buffer_destroy(buffer);
        return;
    }
    shaping.leftToRight = true;
    // A prefix is shaped in the pieces Shape cuts it into, whose ends are
    // ends of the whole text's pieces: the prefixes past an end that is not
    // safe to break at are left to their own shaping.
    const std::vector<size_t> pieceEnds = PieceEnds(text);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    double sum = 0;
    size_t nextEnd = 0;
    bool piecesSafe = true;
    for (unsigned g = 0; g < count; ++g) {
        const size_t cluster = infos[g].cluster;
        const bool starts = g == 0 || infos[g - 1].cluster != infos[g].cluster;
        if (starts && cluster > 0 && cluster < text.size()) {
            const hb_glyph_flags_t flags = hb_glyph_info_get_glyph_flags(&infos[g]);
            const bool safe = !(flags & HB_GLYPH_FLAG_UNSAFE_TO_BREAK);
            while (nextEnd < pieceEnds.size() && pieceEnds[nextEnd] < cluster)
                ++nextEnd;
            if (piecesSafe) {
                widths[cluster] = safe ? sum : unknown;
                shaping.joinable[cluster] = safe && !(flags & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT);
            }
            // A piece end at this cluster binds every longer prefix.
            if (nextEnd < pieceEnds.size() && pieceEnds[nextEnd] == cluster && !safe)
                piecesSafe = false;
        }
        sum += positions[g].x_advance;
    }
    // A piece end inside a cluster (no glyph starts there) leaves the longer
    // prefixes, the whole text's too, to their own shaping.
    for (size_t end : pieceEnds) {
        if (std::isnan(widths[end])) {
            std::fill(widths.begin() + static_cast<std::ptrdiff_t>(end), widths.end(), unknown);
            std::fill(shaping.joinable.begin() + static_cast<std::ptrdiff_t>(end), shaping.joinable.end(), 0);
            piecesSafe = false;
            break;
        }
    }
    if (piecesSafe)
        widths[text.size()] = sum;
    hb_buffer_destroy(buffer);
}

// The last joinable cut at or before `from`, 0 for none.
size_t JoinableAtOrBefore(const Shaping& shaping, size_t from)
{
    for (size_t cut = std::min(from, shaping.joinable.size() - 1); cut > 0; --cut) {
        if (shaping.joinable[cut])
            return cut;
    }
    return 0;
}

// The splice of SplicePrefixShaping; false where only a new shaping of the
// whole text answers.
bool SpliceShaping(hb_font_t* font, SymbolEncoding encoding, std::u16string_view before, std::u16string_view after,
    Shaping& shaping, size_t& firstChanged)
{
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    const size_t m = before.size(), n = after.size();
    if (shaping.widths.size() != m + 1 || shaping.joinable.size() != m + 1 || !shaping.drawn)
        return false;
    const size_t common = CommonPrefixLength(before, after);
    if (common == m && common == n) {
        firstChanged = n + 1;
        return true;
    }
    const size_t tail = CommonSuffixLength(before.substr(common, m - common), after.substr(common, n - common));
    // The shaper guesses the script, and so the direction, from the text's
    // first letters: the new text must be guessed as the old.
    if (GuessedScript(font, encoding, after) != static_cast<hb_script_t>(shaping.script))
        return false;
    if (!shaping.leftToRight) {
        // Right-to-left text leaves every prefix to its own shaping.
        shaping.widths.assign(n + 1, unknown);
        shaping.widths[0] = 0;
        shaping.joinable.assign(n + 1, 0);
        firstChanged = 1;
        return true;
    }
    // A text whose whole width is unknown had a piece end that is not safe:
    // its longer prefixes were never measured.
    if (std::isnan(shaping.widths[m]))
        return false;
    const size_t newEnd = n - tail;
    const auto delta = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(m);

    hb_buffer_t* buffer = hb_buffer_create();
    // Only before the change: a cut at it may join letters the edit brought.
    size_t left = common > 0 ? JoinableAtOrBefore(shaping, common - 1) : 0;
    size_t margin = 16;
    size_t right = n;
    // Past the text's length in windows, shaping it whole costs less.
    size_t spent = 0;
    for (;;) {
        const size_t windowEnd = std::min(n, newEnd + margin);
        spent += windowEnd - left;
        if (spent > n + kMaxPieceLength / 8) {
            hb_buffer_destroy(buffer);
            return false;
        }
        if (!ShapeWindow(font, encoding, after, left, windowEnd, shaping, buffer)) {
            // Nothing in the window draws: a cut further back brings letters.
            if (left == 0) {
                hb_buffer_destroy(buffer);
                return false;
            }
            left = JoinableAtOrBefore(shaping, left - 1);
            continue;
        }
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        // The window must start at its cut, and be joinable there as well.
        if (left > 0
            && (infos[0].cluster != left
                || (hb_glyph_info_get_glyph_flags(&infos[0]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT))) {
            left = JoinableAtOrBefore(shaping, left - 1);
            continue;
        }
        // The first cut past the change where the window may be joined to
        // the old text's rest: joinable in both, and not the window's last
        // cluster, whose flags do not see the text after the window.
        right = n;
        const size_t lastCluster = infos[count - 1].cluster;
        bool found = false;
        for (unsigned g = 1; g < count && !found; ++g) {
            const size_t cluster = infos[g].cluster;
            if (cluster == infos[g - 1].cluster || cluster < newEnd || cluster <= left || cluster >= lastCluster)
                continue;
            const auto old = static_cast<size_t>(static_cast<std::ptrdiff_t>(cluster) - delta);
            if (old > 0 && old < m && shaping.joinable[old]
                && !(hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT)) {
                right = cluster;
                found = true;
            }
        }
        if (found || windowEnd == n)
            break;
        // A window past half the text is shaped to its end at once: no cut
        // found so far, the retries would cost more than the text.
        margin *= 4;
        if (newEnd + margin - left > n / 2)
            margin = n;
    }

    std::vector<double>& widths = shaping.widths;
    std::vector<uint8_t>& joinable = shaping.joinable;
    const double leftWidth = widths[left];
    // The old text's rest moves to its new place; what lies between the cuts
    // is made anew from the window.
    const auto at = static_cast<std::ptrdiff_t>(left) + 1;
    if (delta > 0) {
        widths.insert(widths.begin() + at, static_cast<size_t>(delta), unknown);
        joinable.insert(joinable.begin() + at, static_cast<size_t>(delta), 0);
    } else if (delta < 0) {
        widths.erase(widths.begin() + at, widths.begin() + at - delta);
        joinable.erase(joinable.begin() + at, joinable.begin() + at - delta);
    }
    std::fill(widths.begin() + at, widths.begin() + static_cast<std::ptrdiff_t>(right), unknown);
    std::fill(joinable.begin() + at, joinable.begin() + static_cast<std::ptrdiff_t>(right), 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    double sum = leftWidth;
    for (unsigned g = 0; g < count; ++g) {
        const size_t cluster = infos[g].cluster;
        if (cluster >= right)
            break;
        const bool starts = g == 0 || infos[g - 1].cluster != cluster;
        if (starts && cluster > left) {
            const hb_glyph_flags_t flags = hb_glyph_info_get_glyph_flags(&infos[g]);
            const bool safe = !(flags & HB_GLYPH_FLAG_UNSAFE_TO_BREAK);
            widths[cluster] = safe ? sum : unknown;
            joinable[cluster] = safe && !(flags & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT);
        }
        sum += positions[g].x_advance;
    }
    hb_buffer_destroy(buffer);
    if (right == n) {
        widths[n] = sum;
        joinable[n] = 0;
    } else {
        // Widths are sums of whole units: the shift is exact.
        const double shift = sum - widths[right];
        if (shift != 0) {
            for (size_t i = right; i <= n; ++i)
                widths[i] += shift;
        }
    }
    firstChanged = left + 1;
    // A piece end of the new text that is not safe to break at leaves the
    // longer prefixes to their own shaping: made afresh, as they are rare.
    for (size_t end : PieceEnds(after)) {
        if (std::isnan(widths[end]))
            return false;
    }
    return true;
}

} // namespace

bool GlyphShaper::MakePrefixShaping(
    const FontFace& face, SymbolEncoding encoding, std::u16string_view text, PrefixShaping& shaping)
{
    Faces& faces = Faces::Shared();
    std::lock_guard<std::mutex> lock(faces.mutex);
    hb_font_t* font = faces.Open(face);
    if (!font)
        return false;
    MakeShaping(font, encoding, text, shaping);
    return true;
}

bool GlyphShaper::SplicePrefixShaping(const FontFace& face, SymbolEncoding encoding, std::u16string_view before,
    std::u16string_view after, PrefixShaping& shaping, size_t& firstChanged)
{
    Faces& faces = Faces::Shared();
    std::lock_guard<std::mutex> lock(faces.mutex);
    hb_font_t* font = faces.Open(face);
    if (!font)
        return false;
    if (!SpliceShaping(font, encoding, before, after, shaping, firstChanged)) {
        MakeShaping(font, encoding, after, shaping);
        firstChanged = 1;
    }
    return true;
}

bool GlyphShaper::PrefixWidthsInUnits(
    const FontFace& face, SymbolEncoding encoding, std::u16string_view text, std::vector<double>& widths)
{
    PrefixShaping shaping;
    if (!MakePrefixShaping(face, encoding, text, shaping))
        return false;
    widths = std::move(shaping.widths);
    return true;
}

uint64_t GlyphShaper::ShapedCodePoints() noexcept
{
    return g_shapedCodePoints.load(std::memory_order_relaxed);
}

double GlyphShaper::WidthInUnits(const FontFace& face, SymbolEncoding encoding, std::u16string_view text)
{
    double width = 0;
    Shape(face, encoding, text, [&](const ShapedGlyph& glyph) { width += glyph.advance; });
    return width;
}

} // namespace kelmo
