/*
 * Checks how a family name and a pair of style flags end up as the name of one installed face. A
 * name goes through indexOfFontFamilyName to an index, and the index with bold and italic through
 * fontNameFromIndexAndStyle to a face, which is held against FontCollection's own lists or the
 * face a Font reports. What is installed differs between machines, so tests that need a certain
 * family look for it first and otherwise skip the test or the row. The refresh test also needs the
 * main run loop to be advanced before its completion arrives.
 */
#include "App/Classes/iPhone/FontManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/FontCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace kelmo;

namespace {

std::string FaceOrNone(const String* face)
{
    return face ? face->UTF8() : "<none>";
}

// Compares exact UTF-8 text, so case matters here even though the list itself is sorted ignoring
// case.
bool Listed(const std::string& family)
{
    for (const Ref<String>& name : FontManager::allFontFamilyNames()) {
        if (name->UTF8() == family)
            return true;
    }
    return false;
}

// Asks FontCollection, not FontManager: the manager's list also holds the document families of the
// remapping table, so a name found there need not have a font of its own.
bool Installed(const std::string& family)
{
    std::vector<std::string> families = FontCollection::FamilyNames();
    return std::find(families.begin(), families.end(), family) != families.end();
}

} // namespace

TEST(AppFonts, FacesArePickedByTheirNames)
{
    // In the first row X-Light fills no role beside X-Regular. X-HeavyItalic counts as italic
    // only, while X-HeavyOblique is the bold italic, and X-Black is not taken as bold.
    struct Case {
        std::vector<std::string> faces;
        const char *standard, *bold, *italic, *boldItalic;
    } cases[] = {
        { { "X-Regular", "X-Bold", "X-Light", "X-BoldOblique" }, "X-Regular", "X-Bold", "<none>", "X-BoldOblique" },
        { { "X-HeavyItalic", "X-Black" }, "<none>", "<none>", "X-HeavyItalic", "<none>" },
        { { "X-Heavy", "X-HeavyOblique", "X-Oblique" }, "<none>", "X-Heavy", "X-Oblique", "X-HeavyOblique" },
        { { "X-Book", "X-Roman" }, "X-Roman", "<none>", "<none>", "<none>" }, // the later regular wins
        { { "x-bolditalic", "X-ITALIC" }, "<none>", "<none>", "X-ITALIC", "x-bolditalic" }, // case ignored
        { {}, "<none>", "<none>", "<none>", "<none>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.empty() ? "empty" : c.faces[0]);
        FontStyleVariation v = FontStyleVariation::initWithFontVariationStrings(c.faces);
        EXPECT_EQ(FaceOrNone(v.standardFont()), c.standard);
        EXPECT_EQ(FaceOrNone(v.boldFont()), c.bold);
        EXPECT_EQ(FaceOrNone(v.italicFont()), c.italic);
        EXPECT_EQ(FaceOrNone(v.boldItalicFont()), c.boldItalic);
        // A variation built from face names alone has scale 1, with an empty list as well.
        EXPECT_EQ(v.scale(), 1);
    }
}

TEST(AppFonts, TheListHoldsInstalledTimesHelveticaAndDocumentFamilies)
{
    const auto& names = FontManager::allFontFamilyNames();
    for (const std::string& family : FontCollection::FamilyNames())
        EXPECT_TRUE(Listed(family)) << family;
    EXPECT_TRUE(Listed("Times"));
    EXPECT_TRUE(Listed("Helvetica"));
    for (const auto& row : FontManager::RemappingTable())
        EXPECT_TRUE(Listed(row.documentFamily)) << row.documentFamily;
    // Pins the number of rows, so a row added to or taken from the table needs this number changed
    // too.
    EXPECT_EQ(FontManager::RemappingTable().size(), 20u);
    // Sorted ignoring case, each name once.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(Unicode::CompareIgnoringCase(names[i - 1]->View(), names[i]->View()), 0);
    // The order check lets equal neighbours pass, since it accepts 0, so repeats are caught here.
    // The set compares exact text: two names that differ only in case count as two.
    std::set<std::u16string> unique;
    for (const Ref<String>& n : names)
        unique.insert(n->Str());
    EXPECT_EQ(unique.size(), names.size());
}

TEST(AppFonts, RemappedFamiliesResolveToInstalledFaces)
{
    if (!Installed("Carlito"))
        GTEST_SKIP() << "Carlito is not installed (fonts-crosextra-carlito)";
    // The size goes in as the wanted size and comes back multiplied by the scale of the remapped
    // family.
    float size = 11;
    int32_t calibri = FontManager::indexOfFontFamilyName(KSTR("Calibri"));
    RefPtr<String> face = FontManager::fontNameFromIndexAndStyle(calibri, false, false, &size);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->UTF8(), "Carlito");
    EXPECT_FLOAT_EQ(size, 11); // metric-compatible: scale 1
    // A null size pointer is allowed when only the face is wanted.
    EXPECT_EQ(FontManager::fontNameFromIndexAndStyle(calibri, true, true, nullptr)->UTF8(), "Carlito-BoldItalic");
    // A factor of a family that is not metric-compatible.
    float consolas = 10;
    // The returned face is dropped because only the size matters here: 10 becomes 9.2.
    FontManager::fontNameFromIndexAndStyle(
        FontManager::indexOfFontFamilyName(KSTR("Consolas")), false, false, &consolas);
    EXPECT_FLOAT_EQ(consolas, 10 * 0.92f);
    // Every row lands on a face of an installed family.
    for (const auto& row : FontManager::RemappingTable()) {
        SCOPED_TRACE(row.documentFamily);
        if (!Installed(row.installedFamily))
            continue;
        // Only membership is checked, as the name of the regular face differs from family to
        // family.
        std::vector<std::string> faces = FontCollection::FontNamesForFamilyName(row.installedFamily);
        RefPtr<String> f = FontManager::fontNameFromIndexAndStyle(
            FontManager::indexOfFontFamilyName(String::CreateFromLatin1(row.documentFamily).get()), false, false,
            nullptr);
        ASSERT_TRUE(f);
        EXPECT_NE(std::find(faces.begin(), faces.end(), f->UTF8()), faces.end());
    }
}

TEST(AppFonts, UnknownNamesAndIndexesGoToTheDefaultFamily)
{
    int32_t helvetica = FontManager::defaultFontIndex();
    ASSERT_GE(helvetica, 0);
    EXPECT_TRUE(FontManager::fontFamilyNameFromIndex(helvetica)->Equals(u"Helvetica"));
    // Asking a second time must give the same index.
    EXPECT_EQ(FontManager::defaultFontIndex(), helvetica);
    // 1 << 20 is 1048576 UTF-16 units, far longer than a real family name.
    std::u16string megabyte(1 << 20, u'F');
    std::u16string withNul = u"Carlito";
    // The NUL becomes part of the string's length. Where Carlito is installed, falling back to
    // Helvetica shows that the whole length is compared and not just the text before the NUL.
    withNul.push_back(u'\0');
    // The lower-case "calibri" falls back too, so the lookup heeds case although the sorting does
    // not.
    for (const std::u16string& name : { std::u16string(), megabyte, withNul, std::u16string(u"calibri") })
        EXPECT_EQ(FontManager::indexOfFontFamilyName(String::Create(name).get()), helvetica);
    EXPECT_EQ(FontManager::indexOfFontFamilyName(nullptr), helvetica);

    int32_t count = static_cast<int32_t>(FontManager::allFontFamilyNames().size());
    // -1 and count lie just outside the valid range of 0 to count - 1, the other two at the ends
    // of the type. The family lookup answers null for them, while the face lookup uses the default
    // family and still honours the bold flag.
    for (int32_t index : { -1, count, INT32_MAX, INT32_MIN }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(FontManager::fontFamilyNameFromIndex(index), nullptr);
        RefPtr<String> fallback = FontManager::fontNameFromIndexAndStyle(index, true, false, nullptr);
        RefPtr<String> helveticaBold = FontManager::fontNameFromIndexAndStyle(helvetica, true, false, nullptr);
        EXPECT_EQ(FaceOrNone(fallback.get()), FaceOrNone(helveticaBold.get()));
    }
    // Without a size reference nothing is scaled and the face is the same.
    int32_t arialBlack = FontManager::indexOfFontFamilyName(KSTR("Arial Black"));
    // Arial Black has a scale of 1.15, so 10 comes back as 11.5.
    float size = 10;
    RefPtr<String> scaled = FontManager::fontNameFromIndexAndStyle(arialBlack, false, false, &size);
    RefPtr<String> unscaled = FontManager::fontNameFromIndexAndStyle(arialBlack, false, false, nullptr);
    EXPECT_EQ(FaceOrNone(scaled.get()), FaceOrNone(unscaled.get()));
    EXPECT_FLOAT_EQ(size, 11.5f);
}

TEST(AppFonts, RefreshCompletesOnTheMainLoop)
{
    struct Outcome {
        int completions = 0;
        std::string error;
        // Starts at a value no finished refresh reports, so a progress callback that never ran
        // shows up.
        double progress = -1;
    };
    auto refresh = [](std::vector<Ref<String>> fonts) {
        // Both callbacks hold a share of the outcome, because they can run after the refresh call
        // has returned.
        auto outcome = std::make_shared<Outcome>();
        FontManager::refreshFontNamesWithFonts(
            fonts, [outcome](double p) { outcome->progress = p; },
            [outcome](const String* error) {
                ++outcome->completions;
                // Success arrives as a null error and is stored as empty text.
                outcome->error = error ? error->UTF8() : "";
            });
        EXPECT_EQ(outcome->completions, 0); // not inside the call
        RunLoop::Main().Advance(0);
        return *outcome;
    };
    Outcome none = refresh({});
    EXPECT_EQ(none.completions, 1);
    EXPECT_EQ(none.error, "");
    // With no fonts to look for, progress still reaches 1.
    EXPECT_EQ(none.progress, 1);
    Outcome present = refresh({ String::Create(u"Helvetica") });
    EXPECT_EQ(present.completions, 1);
    EXPECT_EQ(present.error, "");
    // One family is present and one is not: there is still a single completion, and its error
    // names the missing one.
    Outcome missing = refresh({ String::Create(u"Helvetica"), String::Create(u"NoSuchFamily-Regular") });
    EXPECT_EQ(missing.completions, 1);
    EXPECT_NE(missing.error.find("NoSuchFamily-Regular"), std::string::npos);
}

TEST(AppFonts, TheProjectsFamiliesHaveEveryStyle)
{
    // DejaVu Sans comes as the core package, which holds no oblique faces.
    struct Case {
        const char* family;
        const char *standard, *bold, *italic, *boldItalic;
    } cases[] = {
        { "Liberation Sans", "LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic",
            "LiberationSans-BoldItalic" },
        { "Liberation Serif", "LiberationSerif", "LiberationSerif-Bold", "LiberationSerif-Italic",
            "LiberationSerif-BoldItalic" },
        { "Liberation Mono", "LiberationMono", "LiberationMono-Bold", "LiberationMono-Italic",
            "LiberationMono-BoldItalic" },
        { "Carlito", "Carlito", "Carlito-Bold", "Carlito-Italic", "Carlito-BoldItalic" },
        { "Caladea", "Caladea-Regular", "Caladea-Bold", "Caladea-Italic", "Caladea-BoldItalic" },
        { "DejaVu Sans", "DejaVuSans", "DejaVuSans-Bold", "<none>", "<none>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // GTEST_SKIP returns from the test body, so the rows after a missing family are not run.
        if (!Installed(c.family))
            GTEST_SKIP() << c.family << " is not installed";
        // Feeds real face names straight to the name rule, without FontManager, so a plain
        // "Carlito" and a "Caladea-Regular" must both be read as the standard face.
        FontStyleVariation v
            = FontStyleVariation::initWithFontVariationStrings(FontCollection::FontNamesForFamilyName(c.family));
        EXPECT_EQ(FaceOrNone(v.standardFont()), c.standard);
        EXPECT_EQ(FaceOrNone(v.boldFont()), c.bold);
        EXPECT_EQ(FaceOrNone(v.italicFont()), c.italic);
        EXPECT_EQ(FaceOrNone(v.boldItalicFont()), c.boldItalic);
    }
}

TEST(AppFonts, TheListNamesTheFaceTextIsDrawnIn)
{
    // Names the name rule misreads ("BdIta", "Demi", "-Light" as the plainest
    // face) and roles a family lacks: the list names fontconfig's face for the
    // weight and slant, which is the face the text layer draws.
    struct Case {
        // Where a family has no slanted face the weight is kept and the slant dropped: DejaVu Sans
        // bold italic gives DejaVuSans-Bold, where the name rule alone finds no face.
        const char* family;
        bool bold, italic;
        const char* face;
    } cases[] = {
        { "C059", true, true, "C059-BdIta" },
        { "C059", false, false, "C059-Roman" },
        { "URW Bookman", false, false, "URWBookman-Light" },
        { "URW Bookman", true, true, "URWBookman-DemiItalic" },
        { "URW Gothic", true, false, "URWGothic-Demi" },
        { "DejaVu Sans", true, true, "DejaVuSans-Bold" },
        { "DejaVu Sans", false, true, "DejaVuSans" },
        { "Liberation Sans", true, true, "LiberationSans-BoldItalic" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        if (!Installed(c.family))
            continue;
        int32_t index = FontManager::indexOfFontFamilyName(String::CreateFromLatin1(c.family).get());
        RefPtr<String> face = FontManager::fontNameFromIndexAndStyle(index, c.bold, c.italic, nullptr);
        EXPECT_EQ(FaceOrNone(face.get()), c.face);
        uint32_t traits = (c.bold ? FontTraitBold : 0u) | (c.italic ? FontTraitItalic : 0u);
        // The text layer is asked for the same family and style, so the listed name and the drawn
        // face cannot drift apart.
        EXPECT_EQ(Font::CreateWithUTF8(c.family, 12, traits)->postScriptName(), c.face);
    }
    // The default family names the faces its alias draws.
    int32_t helvetica = FontManager::defaultFontIndex();
    // 0 to 3 covers each mix of bold and italic as long as those two flags are the lowest two
    // bits.
    for (uint32_t traits = 0; traits < 4; ++traits) {
        SCOPED_TRACE(traits);
        RefPtr<String> face = FontManager::fontNameFromIndexAndStyle(
            helvetica, traits & FontTraitBold, traits & FontTraitItalic, nullptr);
        EXPECT_EQ(FaceOrNone(face.get()), Font::CreateWithUTF8("Helvetica", 12, traits)->postScriptName());
    }
}
