#pragma once

// The app's one list of font families: every installed family, "Times",
// "Helvetica" and the common document family names, each remapped to an
// installed family (README.md, Fonts, has the table). A font index is a
// position in the list, sorted ignoring case. The list is built once, on
// first use, and only read afterwards.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

// The four faces of one family and its point-size factor.
class FontStyleVariation {
public:
    FontStyleVariation() = default;
    // Scale 1; each name, in the order given, takes the first role whose
    // text it contains, ignoring case: "BoldItalic", "BoldOblique" or
    // "HeavyOblique" bold italic; "Italic" or "Oblique" italic; "Bold" or
    // "Heavy" bold; "-Light" and "-Black" none; any other standard. A later
    // name in the same role replaces the earlier.
    static FontStyleVariation initWithFontVariationStrings(const std::vector<std::string>& faceNames);

    const String* standardFont() const noexcept { return m_standard.get(); }
    const String* boldFont() const noexcept { return m_bold.get(); }
    const String* italicFont() const noexcept { return m_italic.get(); }
    const String* boldItalicFont() const noexcept { return m_boldItalic.get(); }
    double scale() const noexcept { return m_scale; }
    void setStandardFont(const String* name) { m_standard = Copied(name); }
    void setBoldFont(const String* name) { m_bold = Copied(name); }
    void setItalicFont(const String* name) { m_italic = Copied(name); }
    void setBoldItalicFont(const String* name) { m_boldItalic = Copied(name); }
    void setScale(double scale) { m_scale = scale; }
    bool HasFaces() const noexcept { return m_standard || m_bold || m_italic || m_boldItalic; }

private:
    static RefPtr<String> Copied(const String* name) { return name ? RefPtr<String>(name->Copy()) : nullptr; }
    RefPtr<String> m_standard, m_bold, m_italic, m_boldItalic;
    double m_scale = 1;
};

class FontManager {
public:
    FontManager() = delete;

    struct RemappedFamily {
        const char* documentFamily;
        const char* installedFamily;
        float scale;
    };
    // The document families and the installed families they become.
    static const std::vector<RemappedFamily>& RemappingTable();

    // Builds the list on first use (later calls do nothing).
    static void initialize();
    static const std::vector<Ref<String>>& allFontFamilyNames();
    // The index of "Helvetica", which is always listed.
    static int32_t defaultFontIndex();
    // The exact (case-sensitive) position of name; defaultFontIndex for none
    // or a name not listed.
    static int32_t indexOfFontFamilyName(const String* name);
    // Null for an index outside the list.
    static const String* fontFamilyNameFromIndex(int32_t index);
    // The face for the style; a missing face falls back to the first present
    // of standard, bold, italic, bold italic, and a family with no face at
    // all (or an index outside the list) to the default family. When
    // fontSize is given it is multiplied by the family's scale.
    static RefPtr<String> fontNameFromIndexAndStyle(int32_t index, bool bold, bool italic, float* fontSize);
    static const FontStyleVariation* variationForIndex(int32_t index);

    // Fetching fonts that are not installed: no source of fonts exists
    // here, so a refresh completes at once, on the main run loop; with an
    // error naming the first missing font, or with none when nothing is
    // missing. progress gets a fraction from 0 to 1.
    using Progress = std::function<void(double)>;
    using Completion = std::function<void(const String* error)>;
    static void refreshFontNamesWithFonts(
        const std::vector<Ref<String>>& fonts, Progress progress, Completion completion);
    // Whether a name is an installed face or family (or a listed one).
    static bool IsFontAvailable(const String& name);
};

} // namespace kelmo
