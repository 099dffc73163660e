/*
 * Checks how font names and sizes turn into usable faces: which family and face a name gets, how
 * metrics follow the size, and what odd input falls back to. Fonts are made through Font, by UTF-8
 * name, by String or by resizing another, and their family and face names are then compared with
 * fixed expectations or with the lists FontCollection gives. The exact name table holds only under
 * the project's font configuration, so that test first asks whether it is in force and is skipped
 * otherwise. The other tests compare fonts with each other or with the system font.
 */
#include "Platform/Text/Font.h"
#include "Platform/Text/FontCollection.h"
#include "Platform/Text/FontConfiguration.h"
#include "Platform/Text/FontLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace kelmo;

namespace {

// The tests measure under the project's configuration, whichever way the
// process was given it.
bool ProjectFonts()
{
    if (FontConfiguration::UsesProjectConfiguration())
        return true;
    // Second way in: the process may have been started with the variable already pointing to the
    // project's file. Only the end of the path is compared, so the folder it lies in does not
    // matter; an unset variable gives false.
    const char* file = std::getenv("FONTCONFIG_FILE");
    return file && std::string(file).ends_with("resources/fonts/fonts.conf");
}

} // namespace

TEST(TextFonts, NamesResolveToTheProjectsFaces)
{
    if (!ProjectFonts())
        GTEST_SKIP() << "another font configuration is in force";
    // Traits are added to whatever the name already says: "LiberationSerif-Bold" with the italic
    // trait must give the bold italic face. Names nobody knows, and the empty name, go to DejaVu
    // Sans but keep their traits, so "NoSuchFont" in bold gives DejaVuSans-Bold.
    struct Case {
        const char* name;
        double size;
        uint32_t traits;
        const char* family;
        const char* postScriptName;
    } cases[] = {
        { "Calibri", 11, 0, "Carlito", "Carlito" },
        { "Cambria", 12, FontTraitBold, "Caladea", "Caladea-Bold" },
        { "ArialMT", 12, 0, "Liberation Sans", "LiberationSans" },
        { "Arial-BoldMT", 12, 0, "Liberation Sans", "LiberationSans-Bold" },
        { "HelveticaNeue-Regular", 12, 0, "Liberation Sans", "LiberationSans" },
        { "HelveticaNeue-Bold", 12, 0, "Liberation Sans", "LiberationSans-Bold" },
        { "Helvetica Neue", 12, FontTraitItalic | FontTraitBold, "Liberation Sans", "LiberationSans-BoldItalic" },
        { "Times New Roman", 12, FontTraitItalic, "Liberation Serif", "LiberationSerif-Italic" },
        { "TimesNewRomanPSMT", 12, 0, "Liberation Serif", "LiberationSerif" },
        { "Courier", 12, 0, "Liberation Mono", "LiberationMono" },
        { "Courier New", 12, FontTraitBold, "Liberation Mono", "LiberationMono-Bold" },
        // The Cyrillic-script names, in either spelling.
        { "Arial CYR", 12, 0, "Liberation Sans", "LiberationSans" },
        { "Arial Cyr", 12, FontTraitBold, "Liberation Sans", "LiberationSans-Bold" },
        { "Times New Roman Cyr", 12, 0, "Liberation Serif", "LiberationSerif" },
        { "Courier New CYR", 12, 0, "Liberation Mono", "LiberationMono" },
        { "", 12, 0, "DejaVu Sans", "DejaVuSans" },
        { "NoSuchFont", 12, 0, "DejaVu Sans", "DejaVuSans" },
        { "Segoe UI", 12, 0, "DejaVu Sans", "DejaVuSans" },
        { "NoSuchFont", 12, FontTraitBold, "DejaVu Sans", "DejaVuSans-Bold" },
        { "Carlito", 12, FontTraitBold, "Carlito", "Carlito-Bold" },
        { "Symbol", 12, 0, "Standard Symbols PS", "StandardSymbolsPS" },
        { "Wingdings", 12, 0, "OpenSymbol", "OpenSymbol" },
        { "Webdings", 12, 0, "OpenSymbol", "OpenSymbol" },
        // Installed faces by their own PostScript names, traits added within
        // the family.
        { "LiberationSerif-Bold", 12, 0, "Liberation Serif", "LiberationSerif-Bold" },
        { "LiberationSerif-Bold", 12, FontTraitItalic, "Liberation Serif", "LiberationSerif-BoldItalic" },
        { "Caladea-Italic", 12, FontTraitBold, "Caladea", "Caladea-BoldItalic" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " traits " + std::to_string(c.traits));
        Ref<Font> font = Font::CreateWithUTF8(c.name, c.size, c.traits);
        EXPECT_EQ(font->familyName(), c.family);
        EXPECT_EQ(font->postScriptName(), c.postScriptName);
        EXPECT_EQ(font->pointSize(), c.size);
        // A resolved face must name the file it is loaded from, also when it was reached by
        // fallback.
        EXPECT_FALSE(font->face().filePath.empty());
    }
    // A null name is accepted and treated like the empty one.
    EXPECT_EQ(Font::Create(nullptr, 10)->postScriptName(), "DejaVuSans");
    EXPECT_EQ(Font::SystemFont(10)->familyName(), "DejaVu Sans");
}

TEST(TextFonts, MetricsScaleWithSizeAndAddUpToTheLineHeight)
{
    for (const char* name : { "Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea",
             "DejaVu Sans", "Standard Symbols PS", "OpenSymbol" }) {
        SCOPED_TRACE(name);
        Ref<Font> small = Font::CreateWithUTF8(name, 12);
        Ref<Font> large = small->CopyWithSize(24);
        EXPECT_EQ(large->postScriptName(), small->postScriptName());
        EXPECT_GT(small->ascent(), 0);
        // Descent is negative, below the baseline, which is why the line height subtracts it: an
        // ascent of 11, a descent of -3 and a leading of 1 would make 15.
        EXPECT_LT(small->descent(), 0);
        EXPECT_GE(small->leading(), 0);
        EXPECT_GT(small->xHeight(), 0);
        EXPECT_LT(small->xHeight(), small->ascent());
        EXPECT_DOUBLE_EQ(small->lineHeight(), small->ascent() - small->descent() + small->leading());
        // Doubling the size from 12 to 24 must double the metrics, so they may not be rounded to
        // whole units at either size.
        EXPECT_DOUBLE_EQ(large->ascent(), 2 * small->ascent());
        EXPECT_DOUBLE_EQ(large->descent(), 2 * small->descent());
        EXPECT_DOUBLE_EQ(large->leading(), 2 * small->leading());
        // An em is between the depth and height of a line of ordinary text.
        EXPECT_GT(small->lineHeight(), 0.8 * 12);
        // Together with the check before it this bounds a 12 point line between 9.6 and 24, which
        // would catch metrics left in the font's own units.
        EXPECT_LT(small->lineHeight(), 2.0 * 12);
    }
}

TEST(TextFonts, HostileNamesAndSizesGiveAFont)
{
    // Over a million characters, against a cap that the last long name exceeds by just one.
    std::u16string huge(1 << 20, u'A');
    std::u16string withNul = u"Liberation Sans";
    // The NUL lands after "Lib". The name must neither be cut there nor have the NUL dropped,
    // since dropping it would give Liberation Sans instead of the system font.
    withNul.insert(withNul.begin() + 3, u'\0');
    std::u16string loneLead = u"Carlito";
    // A lead surrogate with no trail makes the name malformed, so it must not be repaired into
    // plain "Carlito".
    loneLead.push_back(char16_t(0xD800));
    std::u16string loneTrail = u"\xDC00";
    std::u16string atCap(FontLimits::kMaxFontNameLength + 1, u'x');
    for (const std::u16string& name : { huge, withNul, loneLead, loneTrail, atCap, std::u16string(u"\n") }) {
        SCOPED_TRACE(name.size());
        Ref<Font> font = Font::Create(String::Create(name).get(), 12);
        EXPECT_EQ(font->familyName(), Font::SystemFont(12)->familyName());
        EXPECT_GT(font->lineHeight(), 0);
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, NaN and infinite sizes become the default, while a finite size that is too
    // large is cut to the maximum. A small positive size such as 0.5 is kept, so there is no
    // rounding up to a whole point.
    struct Size {
        double asked, made;
    } sizes[] = {
        { 0, FontLimits::kDefaultFontSize },
        { -4, FontLimits::kDefaultFontSize },
        { std::numeric_limits<double>::quiet_NaN(), FontLimits::kDefaultFontSize },
        { inf, FontLimits::kDefaultFontSize },
        { -inf, FontLimits::kDefaultFontSize },
        { 1e9, FontLimits::kMaxFontSize },
        { 0.5, 0.5 },
        { 11, 11 },
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.asked);
        Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", s.asked);
        EXPECT_EQ(font->pointSize(), s.made);
        EXPECT_TRUE(std::isfinite(font->ascent()));
        // Resizing has to apply the same rules as creating, or a bad size could get in by the
        // second route.
        EXPECT_EQ(font->CopyWithSize(s.asked)->pointSize(), s.made);
    }
}

TEST(TextFonts, InventedNamesDoNotGrowTheLookupsWithoutEnd)
{
    // More distinct names than are remembered: each still resolves.
    for (size_t i = 0; i < FontLimits::kMaxRememberedLookups + 10; ++i) {
        Ref<Font> font = Font::CreateWithUTF8("Invented " + std::to_string(i), 10);
        ASSERT_FALSE(font->postScriptName().empty());
    }
    // An early name, asked for again after the limit was passed, must give the same fallback
    // whether or not its lookup is still remembered.
    EXPECT_EQ(Font::CreateWithUTF8("Invented 3", 10)->familyName(), Font::SystemFont(10)->familyName());
}

TEST(TextFonts, TheFamilyListHoldsEveryFamilyALookupReaches)
{
    // Fetched once, before the lookups, so substitutes such as the one for "Calibri" must already
    // be listed under their real family name, and the face found must be listed within that
    // family.
    std::vector<std::string> families = FontCollection::FamilyNames();
    for (const char* name : { "Calibri", "Cambria", "Arial", "Times New Roman", "Courier", "Symbol", "Wingdings", "",
             "NoSuchFont", "Liberation Sans" }) {
        SCOPED_TRACE(name);
        Ref<Font> font = Font::CreateWithUTF8(name, 10);
        EXPECT_NE(std::find(families.begin(), families.end(), font->familyName()), families.end());
        std::vector<std::string> faces = FontCollection::FontNamesForFamilyName(font->familyName());
        EXPECT_NE(std::find(faces.begin(), faces.end(), font->postScriptName()), faces.end());
    }
}
