#pragma once

// A font: one installed face at one size. Found by a family name or a face's
// PostScript name (installed, or one of the document names the layer maps to
// an installed family), with traits asking for bold and italic. A lookup never
// answers "no font": a name nothing matches gives the system font, DejaVu
// Sans under the project's font configuration.
//
// Metrics are in points, y up, as the platform gives them: ascent, descent
// (negative) and leading are the face's hhea ascender, descender and line
// gap (its OS/2 typographic values when the face sets USE_TYPO_METRICS),
// scaled by size / units per em.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"
#include "Platform/Text/SymbolEncoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelmo {

enum FontTrait : uint32_t {
    FontTraitItalic = 1u << 0,
    FontTraitBold = 1u << 1,
};

// One installed face as the layer read it; shared by every size of it.
struct FontFace {
    std::string filePath; // empty for the built-in stand-in when no font loads
    int faceIndex = 0;
    std::string familyName; // the face's first family name
    std::string postScriptName;
    std::string styleName;
    int weight = 80; // fontconfig's scale: 80 regular, 200 bold
    int slant = 0; // fontconfig's scale: 0 roman, 100 italic, 110 oblique
    double unitsPerEm = 2048;
    double ascender = 0; // font units, y up
    double descender = 0; // font units, negative below the baseline
    double lineGap = 0;
    double xHeight = 0;

    bool isBold() const { return weight >= 200; }
    bool isItalic() const { return slant > 0; }
};

class Font final : public Object {
public:
    // The face `name` names at `size` points; traits bit 0 asks for italic,
    // bit 1 for bold. A null name is an empty one: the system font.
    static Ref<Font> Create(const String* name, double size, uint32_t traits = 0);
    static Ref<Font> CreateWithUTF8(std::string_view name, double size, uint32_t traits = 0);
    // The system font: what an empty name asks for.
    static Ref<Font> SystemFont(double size);
    // The size a font is made at for a requested size (FontLimits.h).
    static double ClampSize(double size);

    // The same face at another size.
    Ref<Font> CopyWithSize(double size) const;

    double pointSize() const { return m_size; }
    double ascent() const { return m_face->ascender * scale(); }
    double descent() const { return m_face->descender * scale(); }
    double leading() const { return m_face->lineGap * scale(); }
    // Ascent, depth below the baseline and leading together.
    double lineHeight() const { return ascent() - descent() + leading(); }
    double xHeight() const { return m_face->xHeight * scale(); }
    double unitsPerEm() const { return m_face->unitsPerEm; }
    const std::string& postScriptName() const { return m_face->postScriptName; }
    const std::string& familyName() const { return m_face->familyName; }
    const FontFace& face() const { return *m_face; }
    // The symbol font the name asked for, whose codes U+F020-U+F0FF the
    // stand-in face draws as the symbols they stand for.
    SymbolEncoding symbolEncoding() const { return m_symbolEncoding; }
    // Italic was asked of a family with no italic face: its upright glyphs
    // are drawn slanted (shear kSyntheticSlant), so the text still reads as
    // italic.
    bool drawsSlanted() const { return m_slanted; }
    static constexpr double kSyntheticSlant = 0.2679491924; // tan 15 degrees

private:
    Font(std::shared_ptr<const FontFace> face, double size, SymbolEncoding encoding, bool slanted)
        : m_face(std::move(face)),
          m_size(size),
          m_symbolEncoding(encoding),
          m_slanted(slanted)
    {
    }
    double scale() const { return m_size / m_face->unitsPerEm; }

    std::shared_ptr<const FontFace> m_face;
    double m_size;
    SymbolEncoding m_symbolEncoding;
    bool m_slanted = false;
};

} // namespace kelmo
