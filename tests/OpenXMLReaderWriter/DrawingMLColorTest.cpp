// Colour strings, transforms and scheme colours.

#include "DrawingMLTestSupport.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

using Ns = DrawingMLScope::Ns;

// The colour of the fragment's first element (a colour element), resolved
// with the set-up object's theme and colour map.
uint32_t Resolve(FragmentSetup& setup, const std::u16string& xml, const std::u16string& placeholder = u"")
{
    Ref<XMLDocument> document = setup.Parse(u"<a:solidFill>" + xml + u"</a:solidFill>" + placeholder);
    XMLTag* fill = document->GetRootTag()->GetSubTag(0);
    XMLTag* placeholderColor = placeholder.empty() ? nullptr : document->GetRootTag()->GetSubTag(1);
    uint32_t color = OpenXMLReaderWriter::kUnresolvedColor;
    OpenXMLReaderWriter::DoGetSolidFillColor(setup, fill, placeholderColor, setup.FindXMLClrMapTag(), &color);
    return color;
}

} // namespace

TEST(DrawingMLColor, ColorStrings)
{
    struct Case {
        const char16_t* text;
        uint32_t expected;
    };
    const uint32_t kDefault = 0x11223344;
    const Case cases[] = {
        { u"", kDefault }, { u"auto", kDefault }, { u"none", 0xFFFFFF00 }, { u"#F0A", 0xFF00AAFF },
        { u"#", 0x000000FF }, { u"FF00FF00", 0x00FF00FF }, // ARGB loses its first byte
        { u"4F81BD", 0x4F81BDFF }, { u"lightGray", 0xC4C4C4FF }, { u"fuchsia", 0xFF00FFFF },
        { u"fuschia", 0xFF00FFFF }, // the spelling older files carry
        { u"Black", kDefault }, // case counts; not hexadecimal either
        { u"zz00gg", kDefault }, // letters past f are not digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        Ref<String> text = String::Create(c.text);
        EXPECT_EQ(OpenXMLHelper::ColorFromColorString(text.get(), kDefault), c.expected);
    }
    EXPECT_EQ(OpenXMLHelper::ColorFromColorString(nullptr, kDefault), kDefault);
}

TEST(DrawingMLColor, WrittenColorStrings)
{
    struct Case {
        uint32_t color;
        int table;
        bool fallback, hash, alpha, nearest;
        const char16_t* expected; // null: none
    };
    const Case cases[] = {
        { 0xFF000000, 0, true, false, false, false, nullptr }, // alpha 0
        { 0x123456FF, 0, true, true, true, false, u"#FF123456" },
        { 0xC0C0C0FF, 2, false, false, false, true, u"lightGray" },
        { 0xC0C0C0FF, 1, true, false, false, true, u"C4C4C4" },
        { 0xFF00FFFF, 1, true, false, false, false, u"fuchsia" },
        { 0xFE0102FF, 2, false, false, false, true, u"red" },
        { 0x123456FF, 0, false, false, false, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        RefPtr<String> text
            = OpenXMLHelper::ColorStringFromColorEx(c.color, c.table, c.fallback, c.hash, c.alpha, c.nearest);
        if (!c.expected) {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_TRUE(text);
        EXPECT_EQ(text->View(), std::u16string_view(c.expected));
    }
}

TEST(DrawingMLColor, SchemeColorsThroughColorMapAndTheme)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"bg1\"/>"), 0xFFFFFFFF) << "default mapping: lt1";
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"tx2\"/>"), 0x1F497DFF);
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"accent9\"/>"), OpenXMLReaderWriter::kUnresolvedColor);
    setup->SetColorMap(u"bg1=\"dk1\" tx1=\"lt1\"");
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"bg1\"/>"), 0x000000FF) << "through the colour map";
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"accent1\"/>"), 0x4F81BDFF) << "not in the map: itself";

    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 0, nullptr), 0xFFFFFFFF) << "lt1";
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 1, nullptr), 0x000000FF) << "dk1";
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 4, nullptr), 0x4F81BDFF) << "accent1";
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 40, nullptr), 0x000000FFu);
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColorByName_(*setup, u"dk1", nullptr), 0x000000FF);
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColorByName_(*setup, u"folHlink", nullptr), 0x800080FF);
}

TEST(DrawingMLColor, TransformsApplyInDocumentOrder)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    using CTH = ColorTransformHelper;
    // alpha before tint: the tint keeps the alpha.
    uint32_t faded = Resolve(*setup,
        u"<a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/><a:tint val=\"40000\"/>"
        u"</a:srgbClr>");
    EXPECT_EQ(faded & 0xFF, 127u);
    EXPECT_EQ(faded, CTH::ApplyTint(0xFF00007F, 0.4));
    // lumMod then lumOff, not the other way round.
    uint32_t darker = Resolve(*setup,
        u"<a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/>"
        u"<a:lumOff val=\"10000\"/></a:schemeClr>");
    EXPECT_EQ(darker, CTH::ApplyLuminanceOffset(CTH::ApplyLuminanceModulation(0x4F81BDFF, 0.75), 0.1));
    EXPECT_NE(darker, CTH::ApplyLuminanceModulation(CTH::ApplyLuminanceOffset(0x4F81BDFF, 0.1), 0.75));
    EXPECT_EQ(Resolve(*setup, u"<a:srgbClr val=\"123456\"><a:inv/></a:srgbClr>"), 0x123456FFu) << "inv: unchanged";
}

TEST(DrawingMLColor, PlaceholderColorOfAThemeStyle)
{
    // The theme's first line style is phClr with a 95 % shade; the
    // placeholder (a style reference's colour) carries its own lumMod,
    // which applies first.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    using CTH = ColorTransformHelper;
    uint32_t shaded = Resolve(*setup, u"<a:schemeClr val=\"phClr\"><a:shade val=\"95000\"/></a:schemeClr>",
        u"<a:schemeClr val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr>");
    EXPECT_EQ(shaded, CTH::ApplyShade(CTH::ApplyLuminanceModulation(0x4F81BDFF, 0.5), 0.95));
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"PHCLR\"/>"), OpenXMLReaderWriter::kUnresolvedColor)
        << "no placeholder: unresolved";
}

TEST(DrawingMLColor, ASelfReferringSchemeEntryStaysUnresolved)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    std::u16string theme = ThemeXML();
    size_t at = theme.find(u"<a:srgbClr val=\"4F81BD\"/>");
    ASSERT_NE(at, std::u16string::npos);
    theme.replace(at, 25, u"<a:schemeClr val=\"accent1\"><a:lumMod val=\"90000\"/></a:schemeClr>");
    setup->SetTheme(theme);
    uint32_t color = Resolve(*setup, u"<a:schemeClr val=\"accent1\"/>");
    // The chain stops at the cap; each step's transform keeps the alpha of
    // the unresolved colour at 0.
    EXPECT_EQ(color & 0xFF, 0u);
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 4, nullptr) & 0xFF, 0u);
}
