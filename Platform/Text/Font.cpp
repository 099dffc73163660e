/*
 * Turns a requested font name, size and traits into a Font backed by a shared, immutable face. The
 * name is first cleaned, then FontFinder looks for an installed face with that PostScript name,
 * next for the best family match through fontconfig, then for the system family, and last takes
 * built-in metrics, so a lookup always ends with a face. FreeType supplies the metrics from the
 * chosen file. Lookups and loaded faces are cached process-wide under one mutex, while size,
 * encoding and slant belong to each Font.
 */
#include "Platform/Text/Font.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/FontConfiguration.h"
#include "Platform/Text/FontLimits.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace kelmo {

namespace {

// Serves as the family for an empty name and as the family name of the built-in face.
constexpr const char* kSystemFamily = "DejaVu Sans";

// PostScript names documents use for faces that are not installed: the
// family and the face's weight and slant, which the configuration's aliases
// then map onto an installed family. "HelveticaNeue-Regular" names no real
// face; documents use it all the same.
struct DocumentFaceName {
    const char* postScriptName;
    const char* family;
    int weight;
    int slant;
};

// Names are compared exactly, case included. A row carries only family, weight and slant, so
// "HelveticaNeue-CondensedBold" asks for an ordinary bold and its width is lost.
constexpr DocumentFaceName kDocumentFaceNames[] = {
    { "ArialMT", "Arial", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "Arial-BoldMT", "Arial", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Arial-ItalicMT", "Arial", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "Arial-BoldItalicMT", "Arial", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "TimesNewRomanPSMT", "Times New Roman", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "TimesNewRomanPS-BoldMT", "Times New Roman", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "TimesNewRomanPS-ItalicMT", "Times New Roman", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "TimesNewRomanPS-BoldItalicMT", "Times New Roman", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "CourierNewPSMT", "Courier New", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "CourierNewPS-BoldMT", "Courier New", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "CourierNewPS-ItalicMT", "Courier New", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "CourierNewPS-BoldItalicMT", "Courier New", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "Helvetica", "Helvetica", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "Helvetica-Bold", "Helvetica", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Helvetica-Oblique", "Helvetica", FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE },
    { "Helvetica-BoldOblique", "Helvetica", FC_WEIGHT_BOLD, FC_SLANT_OBLIQUE },
    { "Helvetica-Light", "Helvetica", FC_WEIGHT_LIGHT, FC_SLANT_ROMAN },
    { "HelveticaNeue", "Helvetica Neue", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "HelveticaNeue-Regular", "Helvetica Neue", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "HelveticaNeue-Bold", "Helvetica Neue", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "HelveticaNeue-Italic", "Helvetica Neue", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "HelveticaNeue-BoldItalic", "Helvetica Neue", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "HelveticaNeue-Light", "Helvetica Neue", FC_WEIGHT_LIGHT, FC_SLANT_ROMAN },
    { "HelveticaNeue-LightItalic", "Helvetica Neue", FC_WEIGHT_LIGHT, FC_SLANT_ITALIC },
    { "HelveticaNeue-Medium", "Helvetica Neue", FC_WEIGHT_MEDIUM, FC_SLANT_ROMAN },
    { "HelveticaNeue-MediumItalic", "Helvetica Neue", FC_WEIGHT_MEDIUM, FC_SLANT_ITALIC },
    { "HelveticaNeue-Thin", "Helvetica Neue", FC_WEIGHT_THIN, FC_SLANT_ROMAN },
    { "HelveticaNeue-UltraLight", "Helvetica Neue", FC_WEIGHT_EXTRALIGHT, FC_SLANT_ROMAN },
    { "HelveticaNeue-CondensedBold", "Helvetica Neue", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Times-Roman", "Times", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
    { "Times-Bold", "Times", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Times-Italic", "Times", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "Times-BoldItalic", "Times", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "Courier-Bold", "Courier", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Courier-Oblique", "Courier", FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE },
    { "Courier-BoldOblique", "Courier", FC_WEIGHT_BOLD, FC_SLANT_OBLIQUE },
    { "Calibri-Bold", "Calibri", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Calibri-Italic", "Calibri", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "Calibri-BoldItalic", "Calibri", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "Calibri-Light", "Calibri", FC_WEIGHT_LIGHT, FC_SLANT_ROMAN },
    { "Cambria-Bold", "Cambria", FC_WEIGHT_BOLD, FC_SLANT_ROMAN },
    { "Cambria-Italic", "Cambria", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC },
    { "Cambria-BoldItalic", "Cambria", FC_WEIGHT_BOLD, FC_SLANT_ITALIC },
    { "SymbolMT", "Symbol", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN },
};

// What Resolve works from. The family, weight and slant steer the match when no installed face
// bears the PostScript name, and can also ask for a bolder or slanted relative of one that does.
struct Request {
    std::string family;
    std::string postScriptName; // tried first, against the installed faces
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// Returns a copy because the string belongs to the pattern and dies with it. Only the first value
// is read, though a pattern may list several, such as a family name in more than one language.
std::string PatternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

int PatternInteger(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    // The result code can be ignored: on a missing or mistyped value fontconfig leaves the
    // variable alone, so the fallback stands.
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// The face's metrics read from its own tables; false when FreeType cannot
// open it as a scalable face.
bool ReadMetrics(FT_Library library, FontFace& face)
{
    FT_Face ft = nullptr;
    // FreeType returns nonzero on failure, and nothing has been opened then, so this early return
    // has no face to release.
    if (!library || face.filePath.empty() || FT_New_Face(library, face.filePath.c_str(), face.faceIndex, &ft))
        return false;
    // A bitmap-only face has no em square to express metrics in.
    bool ok = FT_IS_SCALABLE(ft) && ft->units_per_EM > 0;
    if (ok) {
        face.unitsPerEm = ft->units_per_EM;
        auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        constexpr FT_UShort kUseTypoMetrics = 1u << 7;
        // Line metrics have three sources, tried in order: the OS/2 typographic values if the
        // font's flag asks for them, then the hhea table, then FreeType's general fields. FreeType
        // marks an absent OS/2 table with version 0xFFFF.
        if (os2 && os2->version != 0xFFFF && (os2->fsSelection & kUseTypoMetrics)) {
            face.ascender = os2->sTypoAscender;
            face.descender = os2->sTypoDescender;
            face.lineGap = os2->sTypoLineGap;
        } else if (hhea) {
            face.ascender = hhea->Ascender;
            face.descender = hhea->Descender;
            face.lineGap = hhea->Line_Gap;
        } else {
            face.ascender = ft->ascender;
            face.descender = ft->descender;
            // FreeType's height is the baseline-to-baseline distance, so the gap is what ascent
            // and depth leave over: 2600 - (1900 + 500) = 200.
            face.lineGap = std::max(0, ft->height - (ft->ascender - ft->descender));
        }
        // Some faces store the depth as a positive number.
        face.descender = -std::abs(face.descender);
        face.lineGap = std::max(0.0, face.lineGap);
        // The x-height field exists from OS/2 version 2 on. Older or empty tables fall through to
        // measuring the letter itself.
        if (os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sxHeight > 0) {
            face.xHeight = os2->sxHeight;
        } else {
            FT_UInt glyph = FT_Get_Char_Index(ft, 'x');
            // Glyph 0 means the font has no "x". Loading without scaling keeps the measurement in
            // font units like the other metrics; if this fails too, xHeight keeps the value it
            // had.
            if (glyph && !FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
                face.xHeight = std::max<FT_Pos>(0, ft->glyph->metrics.horiBearingY);
        }
        // A name already supplied by fontconfig takes precedence over FreeType's.
        if (face.postScriptName.empty()) {
            const char* name = FT_Get_Postscript_Name(ft);
            face.postScriptName = name ? name : "";
        }
    }
    FT_Done_Face(ft);
    return ok;
}

// DejaVu Sans's own values, for a process in which no font loads at all.
std::shared_ptr<const FontFace> BuiltInFace()
{
    // Made once and shared. No file path is set, since there is no font file behind these numbers.
    static const std::shared_ptr<const FontFace> s_face = [] {
        auto face = std::make_shared<FontFace>();
        face->familyName = kSystemFamily;
        face->postScriptName = "DejaVuSans";
        face->styleName = "Book";
        face->unitsPerEm = 2048;
        face->ascender = 1901;
        face->descender = -483;
        face->lineGap = 0;
        face->xHeight = 1120;
        return face;
    }();
    return s_face;
}

// Resolves names to faces through two caches. One maps a name with its traits to a result, the
// other maps a file and face index to the loaded face, so different names that lead to one file
// share a single FontFace.
class FontFinder {
public:
    static FontFinder& Shared()
    {
        // Allocated and never deleted, so fonts can still be made while other static objects are
        // being destroyed at exit.
        static FontFinder* const s_finder = new FontFinder();
        return *s_finder;
    }

    std::shared_ptr<const FontFace> Find(const std::string& name, uint32_t traits)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the bits that influence the search go into the key, so other traits do not cause
        // repeated lookups.
        auto key = std::make_pair(name, traits & (FontTraitItalic | FontTraitBold));
        auto found = m_lookups.find(key);
        if (found != m_lookups.end())
            return found->second;
        // The retry under the empty name covers a request that matched nothing or matched a file
        // whose metrics could not be read. It is skipped for an empty name, which has just been
        // tried.
        std::shared_ptr<const FontFace> face = Resolve(RequestFor(name, traits));
        if (!face && !name.empty())
            face = Resolve(RequestFor(std::string(), traits));
        if (!face)
            face = BuiltInFace();
        // The whole table is dropped when full, which bounds memory against a stream of distinct
        // names. Faces survive in m_faces, so a forgotten name costs a new search but no second
        // reading of the file.
        if (m_lookups.size() >= FontLimits::kMaxRememberedLookups)
            m_lookups.clear();
        // Fallback results are remembered too, so an unknown name is searched for once and keeps
        // its substitute until the table is cleared.
        m_lookups.emplace(std::move(key), face);
        return face;
    }

private:
    FontFinder()
    {
        // With a null library ReadMetrics refuses every face, and Find then ends at the built-in
        // one.
        if (FT_Init_FreeType(&m_library))
            m_library = nullptr;
    }

    static Request RequestFor(const std::string& name, uint32_t traits)
    {
        Request request;
        request.family = name.empty() ? kSystemFamily : name;
        // The original name is kept beside the mapped family, so a document's real face is used
        // when it is installed and the table's family only when it is not.
        request.postScriptName = name;
        for (const DocumentFaceName& row : kDocumentFaceNames) {
            if (name == row.postScriptName) {
                request.family = row.family;
                request.weight = row.weight;
                request.slant = row.slant;
                break;
            }
        }
        // Bold raises a lighter weight but never lowers a heavier one: "HelveticaNeue-Light" with
        // the bold trait asks for bold. Italic replaces any slant, oblique included.
        if (traits & FontTraitBold)
            request.weight = std::max(request.weight, static_cast<int>(FC_WEIGHT_BOLD));
        if (traits & FontTraitItalic)
            request.slant = FC_SLANT_ITALIC;
        return request;
    }

    // An installed face by its PostScript name, as fontconfig lists it.
    FcPattern* InstalledFace(FcConfig* config, const std::string& postScriptName)
    {
        // An empty name has no face to list, so Resolve goes straight to the family match.
        if (postScriptName.empty())
            return nullptr;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(
            FC_FILE, FC_INDEX, FC_FAMILY, FC_POSTSCRIPT_NAME, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, nullptr);
        FcPattern* chosen = nullptr;
        if (pattern && objects
            && FcPatternAddString(
                pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.c_str()))) {
            if (FcFontSet* set = FcFontList(config, pattern, objects)) {
                // The same face may come as OpenType and as Type 1: prefer the
                // OpenType file.
                for (int i = 0; i < set->nfont; ++i) {
                    std::string format = PatternString(set->fonts[i], FC_FONTFORMAT);
                    // The first face listed is held as a fallback, and the first TrueType or CFF
                    // one replaces it and ends the search.
                    if (!chosen || format == "TrueType" || format == "CFF") {
                        if (chosen)
                            FcPatternDestroy(chosen);
                        // Destroying the set drops its hold on every pattern in it, so the chosen
                        // one needs a reference of its own. The caller releases it with
                        // FcPatternDestroy.
                        FcPatternReference(set->fonts[i]);
                        chosen = set->fonts[i];
                        if (format == "TrueType" || format == "CFF")
                            break;
                    }
                }
                FcFontSetDestroy(set);
            }
        }
        if (objects)
            FcObjectSetDestroy(objects);
        if (pattern)
            FcPatternDestroy(pattern);
        return chosen;
    }

    // Finds the nearest installed face, which may be of another family than the one asked for. The
    // caller owns the returned pattern.
    FcPattern* MatchFamily(FcConfig* config, const Request& request)
    {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return nullptr;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, request.weight);
        FcPatternAddInteger(pattern, FC_SLANT, request.slant);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // fontconfig expects both substitutions before a match: this one applies the
        // configuration's aliases, and the next fills in defaults for properties still unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        return match;
    }

    std::shared_ptr<const FontFace> Resolve(const Request& request)
    {
        FcConfig* config = FontConfiguration::Current();
        // Null here makes both of Find's attempts fail, which leaves the built-in face.
        if (!config)
            return nullptr;
        FcPattern* match = InstalledFace(config, request.postScriptName);
        if (match) {
            // A face asked for by name keeps its family; traits it lacks are
            // looked for among that family's faces.
            int weight = PatternInteger(match, FC_WEIGHT, FC_WEIGHT_REGULAR);
            int slant = PatternInteger(match, FC_SLANT, FC_SLANT_ROMAN);
            // Only missing traits trigger a second search. "DejaVuSans" with the bold trait asks
            // for 200 against the face's 80 and searches on; "DejaVuSans-Bold" without traits asks
            // for 80 against 200 and is kept as found.
            if (request.weight > weight || (request.slant != FC_SLANT_ROMAN && slant == FC_SLANT_ROMAN)) {
                Request within = request;
                within.family = PatternString(match, FC_FAMILY);
                // Taking the heavier weight and keeping an existing slant means a new trait adds
                // to the face: a bold face asked to be italic is sought as bold italic.
                within.weight = std::max(request.weight, weight);
                within.slant = request.slant != FC_SLANT_ROMAN ? request.slant : slant;
                // Released only after its family has been copied out, and before the variable is
                // reused for the new match.
                FcPatternDestroy(match);
                match = MatchFamily(config, within);
            }
        } else {
            match = MatchFamily(config, request);
        }
        if (!match)
            return nullptr;
        auto face = std::make_shared<FontFace>();
        face->filePath = PatternString(match, FC_FILE);
        face->faceIndex = PatternInteger(match, FC_INDEX, 0);
        face->familyName = PatternString(match, FC_FAMILY);
        face->postScriptName = PatternString(match, FC_POSTSCRIPT_NAME);
        face->styleName = PatternString(match, FC_STYLE);
        face->weight = PatternInteger(match, FC_WEIGHT, FC_WEIGHT_REGULAR);
        face->slant = PatternInteger(match, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternDestroy(match);
        // The index is part of the key because one collection file can hold several faces.
        auto key = std::make_pair(face->filePath, face->faceIndex);
        auto known = m_faces.find(key);
        // A face already loaded is returned before its file is opened again.
        if (known != m_faces.end())
            return known->second;
        // Null sends Find on to its next fallback. Nothing is stored in m_faces, so a later lookup
        // that reaches this file tries it again.
        if (!ReadMetrics(m_library, *face))
            return nullptr;
        std::shared_ptr<const FontFace> shared = std::move(face);
        m_faces.emplace(std::move(key), shared);
        return shared;
    }

    // Find holds this for the whole lookup. It guards both maps and also the FreeType library, in
    // which faces must not be opened or closed from two threads at once.
    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, uint32_t>, std::shared_ptr<const FontFace>> m_lookups;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> m_faces;
};

// The name as fontconfig is given it, or empty (the system font) for a name
// that cannot name an installed font: too long, or holding a NUL or another
// control character, which no family or face name holds.
std::string UsableName(std::u16string_view name)
{
    // The length is counted in UTF-16 units, before conversion, so the UTF-8 result may be longer
    // in bytes.
    if (name.size() > FontLimits::kMaxFontNameLength)
        return std::string();
    for (char16_t unit : name) {
        if (unit < 0x20 || unit == 0x7F)
            return std::string();
    }
    // A lone surrogate becomes U+FFFD, which no installed name holds either.
    return Unicode::EncodeUTF8(name);
}

} // namespace

double Font::ClampSize(double size)
{
    // NaN, infinities, zero and negative sizes all become the default, while a finite size that is
    // too large is capped. Tiny positive sizes pass unchanged.
    if (!std::isfinite(size) || size <= 0)
        return FontLimits::kDefaultFontSize;
    return std::min(size, FontLimits::kMaxFontSize);
}

Ref<Font> Font::Create(const String* name, double size, uint32_t traits)
{
    // A null name and a rejected name both become the empty string, which asks for the system
    // font.
    std::string usable = name ? UsableName(name->View()) : std::string();
    std::shared_ptr<const FontFace> face = FontFinder::Shared().Find(usable, traits);
    // Records that italic was requested but the face found is upright; a face that is already
    // italic is not marked.
    const bool slanted = (traits & FontTraitItalic) && !face->isItalic();
    // The encoding follows the requested name rather than the face, because the face may be a
    // substitute with a different name.
    return adoptRef(new Font(std::move(face), ClampSize(size), SymbolEncodingForName(usable), slanted));
}

Ref<Font> Font::CreateWithUTF8(std::string_view name, double size, uint32_t traits)
{
    Ref<String> text = String::CreateFromUTF8Lossy(name);
    return Create(text.get(), size, traits);
}

Ref<Font> Font::SystemFont(double size)
{
    return Create(nullptr, size, 0);
}

Ref<Font> Font::CopyWithSize(double size) const
{
    // The face is shared and no lookup takes place. The encoding and slant flag must be carried
    // over, since they came from the original request and cannot be recovered from the face.
    return adoptRef(new Font(m_face, ClampSize(size), m_symbolEncoding, m_slanted));
}

} // namespace kelmo
