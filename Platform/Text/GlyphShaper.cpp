#include "Platform/Text/GlyphShaper.h"

#include "Platform/Foundation/Unicode.h"

#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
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
bool ShapeRange(
    hb_font_t* font, SymbolEncoding encoding, std::u16string_view text, size_t start, size_t end, hb_buffer_t* buffer)
{
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (size_t i = start; i < end;) {
        size_t offset = i;
        char32_t drawn = DrawnAs(CodePointAt(text, i));
        if (drawn)
            hb_buffer_add(buffer, SymbolTarget(font, encoding, drawn), static_cast<unsigned>(offset));
    }
    if (hb_buffer_get_length(buffer) == 0)
        return false;
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    return true;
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

bool GlyphShaper::PrefixWidthsInUnits(
    const FontFace& face, SymbolEncoding encoding, std::u16string_view text, std::vector<double>& widths)
{
    Faces& faces = Faces::Shared();
    std::lock_guard<std::mutex> lock(faces.mutex);
    hb_font_t* font = faces.Open(face);
    if (!font)
        return false;
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    widths.assign(text.size() + 1, unknown);
    widths[0] = 0;
    hb_buffer_t* buffer = hb_buffer_create();
    const bool drawn = ShapeRange(font, encoding, text, 0, text.size(), buffer);
    if (!drawn) {
        // Nothing draws: every prefix is as wide as nothing.
        std::fill(widths.begin(), widths.end(), 0.0);
        hb_buffer_destroy(buffer);
        return true;
    }
    if (hb_buffer_get_direction(buffer) != HB_DIRECTION_LTR) {
        hb_buffer_destroy(buffer);
        return true;
    }
    // A prefix is shaped in the pieces Shape cuts it into, whose ends are
    // ends of the whole text's pieces: the prefixes past an end that is not
    // safe to break at are left to their own shaping.
    std::vector<size_t> pieceEnds;
    for (size_t start = 0; start < text.size();) {
        start = PieceEnd(text, start);
        if (start < text.size())
            pieceEnds.push_back(start);
    }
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
            const bool safe = !(hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK);
            while (nextEnd < pieceEnds.size() && pieceEnds[nextEnd] < cluster)
                ++nextEnd;
            if (piecesSafe)
                widths[cluster] = safe ? sum : unknown;
            // A piece end at this cluster binds every longer prefix.
            if (nextEnd < pieceEnds.size() && pieceEnds[nextEnd] == cluster && !safe)
                piecesSafe = false;
        }
        sum += positions[g].x_advance;
    }
    // A piece end inside a cluster (no glyph starts there) leaves the longer
    // prefixes to their own shaping too.
    for (size_t end : pieceEnds) {
        if (std::isnan(widths[end])) {
            std::fill(widths.begin() + static_cast<std::ptrdiff_t>(end), widths.end(), unknown);
            break;
        }
    }
    if (piecesSafe)
        widths[text.size()] = sum;
    hb_buffer_destroy(buffer);
    return true;
}

double GlyphShaper::WidthInUnits(const FontFace& face, SymbolEncoding encoding, std::u16string_view text)
{
    double width = 0;
    Shape(face, encoding, text, [&](const ShapedGlyph& glyph) { width += glyph.advance; });
    return width;
}

} // namespace kelmo
