#include "Platform/Text/GlyphShaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <unicode/uchar.h>

#include <map>
#include <mutex>
#include <unordered_map>

namespace kelmo {

namespace {

// Glyphs remembered per face; a face with more distinct characters than
// this in use looks the rest up each time.
constexpr size_t kMaxRememberedGlyphs = 1 << 16;

struct Glyph {
    uint32_t glyph;
    double advance;
};

struct OpenFace {
    FT_Face face = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs;
};

class Faces {
public:
    static Faces& Shared()
    {
        static Faces* const s_faces = new Faces();
        return *s_faces;
    }

    std::mutex mutex;

    // The open face for `face`, or null when it cannot be opened (the
    // built-in stand-in, or a file that went away).
    OpenFace* Open(const FontFace& face)
    {
        auto key = std::make_pair(face.filePath, face.faceIndex);
        auto found = m_open.find(key);
        if (found != m_open.end())
            return found->second.face ? &found->second : nullptr;
        OpenFace& open = m_open[key];
        if (m_library && !face.filePath.empty()
            && FT_New_Face(m_library, face.filePath.c_str(), face.faceIndex, &open.face))
            open.face = nullptr;
        return open.face ? &open : nullptr;
    }

private:
    Faces()
    {
        if (FT_Init_FreeType(&m_library))
            m_library = nullptr;
    }

    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int>, OpenFace> m_open;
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

// The character a symbol font's code is drawn as in this face.
char32_t SymbolTarget(OpenFace& open, SymbolEncoding encoding, char32_t cp)
{
    if (encoding == SymbolEncoding::kNone || cp < 0xF020 || cp > 0xF0FF || FT_Get_Char_Index(open.face, cp))
        return cp;
    char32_t unicode = SymbolCodeToUnicode(encoding, cp);
    if (unicode && FT_Get_Char_Index(open.face, unicode))
        return unicode;
    return cp - 0xF000;
}

Glyph Lookup(OpenFace& open, SymbolEncoding encoding, char32_t cp)
{
    cp = SymbolTarget(open, encoding, cp);
    auto found = open.glyphs.find(cp);
    if (found != open.glyphs.end())
        return found->second;
    Glyph glyph { FT_Get_Char_Index(open.face, cp), 0 };
    FT_Fixed advance = 0;
    if (!FT_Get_Advance(open.face, glyph.glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance))
        glyph.advance = static_cast<double>(advance);
    if (AdvancesByNothing(cp))
        glyph.advance = 0;
    if (open.glyphs.size() < kMaxRememberedGlyphs)
        open.glyphs.emplace(cp, glyph);
    return glyph;
}

// Without a face to read, every drawn character advances by half an em.
Glyph StandIn(const FontFace& face, char32_t cp)
{
    return { kNoGlyph, AdvancesByNothing(cp) ? 0 : face.unitsPerEm / 2 };
}

} // namespace

void GlyphShaper::Shape(const FontFace& face, SymbolEncoding encoding, std::u16string_view text,
    const std::function<void(const ShapedGlyph&)>& each)
{
    Faces& faces = Faces::Shared();
    std::lock_guard<std::mutex> lock(faces.mutex);
    OpenFace* open = faces.Open(face);
    for (size_t i = 0; i < text.size();) {
        size_t offset = i;
        char32_t cp = text[i++];
        if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
        char32_t drawn = DrawnAs(cp);
        if (!drawn)
            continue;
        Glyph glyph = open ? Lookup(*open, encoding, drawn) : StandIn(face, drawn);
        each({ glyph.glyph, glyph.advance, offset });
    }
}

double GlyphShaper::WidthInUnits(const FontFace& face, SymbolEncoding encoding, std::u16string_view text)
{
    Faces& faces = Faces::Shared();
    std::lock_guard<std::mutex> lock(faces.mutex);
    OpenFace* open = faces.Open(face);
    double width = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = text[i++];
        if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
        char32_t drawn = DrawnAs(cp);
        if (drawn)
            width += open ? Lookup(*open, encoding, drawn).advance : StandIn(face, drawn).advance;
    }
    return width;
}

} // namespace kelmo
