// Colour strings, transforms and scheme colours.

#include "DrawingMLTestSupport.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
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
    // Fill and placeholder become siblings under the root that Parse supplies, so the fill is
    // child 0 and the placeholder child 1. An empty placeholder string adds no second child, which
    // is why child 1 is asked for only when there is one.
    Ref<XMLDocument> document = setup.Parse(u"<a:solidFill>" + xml + u"</a:solidFill>" + placeholder);
    XMLTag* fill = document->GetRootTag()->GetSubTag(0);
    XMLTag* placeholderColor = placeholder.empty() ? nullptr : document->GetRootTag()->GetSubTag(1);
    // Starting from the unresolved value means a colour that is not found and one that is found
    // but unresolved look the same here, as the result of the call below is dropped.
    // ParsedColorChoices is the test that tells the two apart.
    uint32_t color = OpenXMLReaderWriter::kUnresolvedColor;
    // The colour map is looked up again on each call, so a SetColorMap between two calls of
    // Resolve takes effect on the second.
    OpenXMLReaderWriter::DoGetSolidFillColor(setup, fill, placeholderColor, setup.FindXMLClrMapTag(), &color);
    return color;
}

} // namespace

// Parsed colours are packed as RGBA with alpha in the low byte: six digits such as 4F81BD become
// 0x4F81BDFF, opaque. Three digits are doubled one by one, so #F0A is FF, 00, AA.
TEST(DrawingMLColor, ColorStrings)
{
    struct Case {
        const char16_t* text;
        uint32_t expected;
    };
    // Four different bytes, unlike any colour expected below, so falling back to the default
    // cannot pass for a parsed colour.
    const uint32_t kDefault = 0x11223344;
    // Three inputs that look empty differ: an empty string and "auto" give the caller's default,
    // "none" gives white with alpha 0, and a lone "#" gives opaque black.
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
    // A null string counts as an empty one and must not be dereferenced.
    EXPECT_EQ(OpenXMLHelper::ColorFromColorString(nullptr, kDefault), kDefault);
}

TEST(DrawingMLColor, WrittenColorStrings)
{
    // The flags follow the parameter order of ColorStringFromColorEx, so swapping two of these
    // fields would still compile and test something else.
    struct Case {
        uint32_t color;
        int table;
        bool fallback, hash, alpha, nearest;
        const char16_t* expected; // null: none
    };
    // With hash and alpha both set, the alpha moves to the front: RGBA 0x123456FF is written as
    // #FF123456. ColorFromColorString drops the first byte of eight digits, so reading that text
    // back keeps the colour but not a partial alpha. The nearest flag moves C0C0C0 to C4C4C4, the
    // value of lightGray, which table 2 writes as the name and table 1 as digits. Without a table
    // or the fallback there is no string at all.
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
        // A null result is an expected outcome here, and the loop moves on before the text is
        // dereferenced.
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
    // No colour map has been set yet, so bg1 takes the built-in route to lt1, which is white in
    // this theme.
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"bg1\"/>"), 0xFFFFFFFF) << "default mapping: lt1";
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"tx2\"/>"), 0x1F497DFF);
    // A name that neither the map nor the theme knows is reported as unresolved instead of turning
    // into some default colour.
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"accent9\"/>"), OpenXMLReaderWriter::kUnresolvedColor);
    // From here on bg1 leads to dk1, so the same element that gave white above gives black. The
    // map leaves accent1 out, and such a name is looked up in the theme as it stands.
    setup->SetColorMap(u"bg1=\"dk1\" tx1=\"lt1\"");
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"bg1\"/>"), 0x000000FF) << "through the colour map";
    EXPECT_EQ(Resolve(*setup, u"<a:schemeClr val=\"accent1\"/>"), 0x4F81BDFF) << "not in the map: itself";

    // These calls name a theme entry directly, by number or by name. Numbering puts lt1 before
    // dk1, so 0 is the light colour and 1 the dark one.
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 0, nullptr), 0xFFFFFFFF) << "lt1";
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 1, nullptr), 0x000000FF) << "dk1";
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 4, nullptr), 0x4F81BDFF) << "accent1";
    // An index without an entry gives opaque black, unlike an unknown scheme name, which gives the
    // unresolved colour with alpha 0.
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
    // Percentages are written in thousandths, so 50000 is 0.5. Half of 255 is 127.5, and the alpha
    // is cut to 127, not rounded to 128.
    EXPECT_EQ(faded & 0xFF, 127u);
    EXPECT_EQ(faded, CTH::ApplyTint(0xFF00007F, 0.4));
    // lumMod then lumOff, not the other way round.
    uint32_t darker = Resolve(*setup,
        u"<a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/>"
        u"<a:lumOff val=\"10000\"/></a:schemeClr>");
    EXPECT_EQ(darker, CTH::ApplyLuminanceOffset(CTH::ApplyLuminanceModulation(0x4F81BDFF, 0.75), 0.1));
    // Shows that the two orders really differ for accent1; if they gave one colour, the check
    // above would prove nothing about order.
    EXPECT_NE(darker, CTH::ApplyLuminanceModulation(CTH::ApplyLuminanceOffset(0x4F81BDFF, 0.1), 0.75));
    EXPECT_EQ(Resolve(*setup, u"<a:srgbClr val=\"123456\"><a:inv/></a:srgbClr>"), 0x123456FFu) << "inv: unchanged";
}

// Inside the bracket the factor acts on the stored bytes: black with a 50 % tint becomes 0x80 in
// each channel, while an alpha of 50 % set before the bracket stays 0x7F.
TEST(DrawingMLColor, AShadeBetweenGammaAndInverseGammaWorksOnTheStoredChannels)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    using CTH = ColorTransformHelper;
    // A gradient stop as files converted from the binary format write it:
    // 0066CC shaded to 46.275 % is 002F5E, not the far lighter linear-light
    // shade.
    const uint32_t bracketed
        = Resolve(*setup, u"<a:srgbClr val=\"0066CC\"><a:gamma/><a:shade val=\"46275\"/><a:invGamma/></a:srgbClr>");
    // Worked on the stored bytes, 0x66 is 102, times 0.46275 is 47.2, giving 0x2F; 0xCC is 204,
    // giving 94.4 and 0x5E.
    EXPECT_EQ(bracketed, 0x002F5EFFu);
    EXPECT_NE(bracketed, CTH::ApplyShade(0x0066CCFF, 0.46275));
    // Unbracketed, and after the bracket closes, shades stay in linear light.
    EXPECT_EQ(Resolve(*setup, u"<a:srgbClr val=\"0066CC\"><a:shade val=\"46275\"/></a:srgbClr>"),
        CTH::ApplyShade(0x0066CCFF, 0.46275));
    // An empty bracket must leave no trace: if the closing element did not end the mode, the shade
    // after it would work on the stored bytes too.
    EXPECT_EQ(Resolve(*setup, u"<a:srgbClr val=\"0066CC\"><a:gamma/><a:invGamma/><a:shade val=\"46275\"/></a:srgbClr>"),
        CTH::ApplyShade(0x0066CCFF, 0.46275));
    // A tint inside the bracket, with the alpha kept; a value that is not
    // a number reads as the unbracketed shade reads it.
    EXPECT_EQ(Resolve(*setup,
                  u"<a:srgbClr val=\"000000\"><a:alpha val=\"50000\"/><a:gamma/><a:tint val=\"50000\"/>"
                  u"<a:invGamma/></a:srgbClr>"),
        0x8080807Fu);
    // Compares two results instead of naming a colour, so the test fixes that both paths treat the
    // bad number alike, not what they make of it.
    EXPECT_EQ(Resolve(*setup, u"<a:srgbClr val=\"0066CC\"><a:gamma/><a:shade val=\"x\"/><a:invGamma/></a:srgbClr>"),
        Resolve(*setup, u"<a:srgbClr val=\"0066CC\"><a:shade val=\"x\"/></a:srgbClr>"));
}

TEST(DrawingMLColor, PlaceholderColorOfAThemeStyle)
{
    // The theme's first line style is phClr with a 95 % shade; the
    // placeholder (a style reference's colour) carries its own lumMod,
    // which applies first.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    using CTH = ColorTransformHelper;
    // The fragment spells out the shaded phClr itself, so the theme is needed here just to supply
    // accent1. The third argument becomes the second child that Resolve passes on as the
    // placeholder.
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
    // Stops the test if ThemeXML no longer spells accent1 this way; replace would throw on npos.
    ASSERT_NE(at, std::u16string::npos);
    // 25 is the length of the element searched for above, so the two must change together.
    // Afterwards the accent1 entry refers to accent1, and each lookup leads back to itself.
    theme.replace(at, 25, u"<a:schemeClr val=\"accent1\"><a:lumMod val=\"90000\"/></a:schemeClr>");
    setup->SetTheme(theme);
    uint32_t color = Resolve(*setup, u"<a:schemeClr val=\"accent1\"/>");
    // The chain stops at the cap; each step's transform keeps the alpha of
    // the unresolved colour at 0.
    EXPECT_EQ(color & 0xFF, 0u);
    // Index 4 is accent1 as well, so the lookup by number has to end on the same loop.
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 4, nullptr) & 0xFF, 0u);
}

TEST(DrawingMLColor, SchemeColorsOfAnOverrideDocument)
{
    // A chart's colour override: "a:clrScheme" directly under the root,
    // looked up instead of the theme's.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    // This document is parsed outside the set-up object, so its root has to declare the namespaces
    // itself.
    Ref<XMLDocument> overrides = ParseText(std::u16string(u"<c:clrMapOvr ") + kNamespaces
        + u"><a:clrScheme name=\"O\"><a:dk1><a:srgbClr val=\"111111\"/></a:dk1>"
          u"<a:lt1><a:srgbClr val=\"EEEEEE\"/></a:lt1><a:accent1><a:srgbClr val=\"123456\"/></a:accent1>"
          u"</a:clrScheme></c:clrMapOvr>");
    // Held in a local because placeholderColor is a plain pointer into this document's tree.
    Ref<XMLDocument> placeholder = setup->Parse(u"<a:srgbClr val=\"ABCDEF\"/>");
    XMLTag* placeholderColor = placeholder->GetRootTag()->GetSubTag(0);
    struct Case {
        const char16_t* name;
        bool withDocument;
        uint32_t expected;
    };
    // The theme is set and has its own accent2, C0504D, so a silent fall back to it would show up
    // in the third row. In the same way the fourth row would give 4F81BD if a missing document
    // meant the theme.
    const Case cases[] = {
        { u"accent1", true, 0x123456FF }, { u"bg1", true, 0xEEEEEEFF }, // default mapping to lt1
        { u"accent2", true, OpenXMLReaderWriter::kUnresolvedColor }, // not in the override
        { u"accent1", false, OpenXMLReaderWriter::kUnresolvedColor }, // no document: not the theme's
        { u"phClr", false, 0xABCDEFFF }, // the placeholder needs no document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.name)->UTF8());
        EXPECT_EQ(OpenXMLReaderWriter::GetSchemeColorOverride(
                      *setup, c.withDocument ? overrides.get() : nullptr, c.name, placeholderColor, nullptr),
            c.expected);
    }
    // With a document given, the lookup by number reads that document too: dk1 is 111111 here and
    // 000000 in the theme.
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(*setup, 1, overrides.get()), 0x111111FFu) << "index 1: dk1";
}

TEST(DrawingMLColor, ParsedColorChoices)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    setup->SetColorMap(u"bg1=\"dk1\"");
    using CTH = ColorTransformHelper;
    // Matches no expected colour that is written, so finding it afterwards proves that the output
    // was left alone.
    const uint32_t kUntouched = 0x01020304;
    struct Case {
        const char* what;
        std::u16string children;
        bool found;
        uint32_t expected;
    };
    // Found and resolved are separate answers: a system colour without a last colour returns true
    // with the unresolved colour, while a preset colour returns false and writes nothing. An alpha
    // of 40000 is 0.4 of 255, which is 102 or 0x66.
    const Case cases[] = {
        { "scheme colour through the map, then its transform",
            u"<a:schemeClr val=\"bg1\"><a:lumMod val=\"50000\"/></a:schemeClr>", true,
            CTH::ApplyLuminanceModulation(0x000000FF, 0.5) },
        { "scheme colour first whatever the order", u"<a:srgbClr val=\"FF0000\"/><a:schemeClr val=\"accent2\"/>", true,
            0xC0504DFF },
        { "rgb with alpha", u"<a:srgbClr val=\"FF0000\"><a:alpha val=\"40000\"/></a:srgbClr>", true, 0xFF000066 },
        { "system colour: its last colour",
            u"<a:sysClr val=\"window\" lastClr=\"00FF00\"><a:shade val=\"50000\"/></a:sysClr>", true,
            CTH::ApplyShade(0x00FF00FF, 0.5) },
        { "system colour without a last colour", u"<a:sysClr val=\"windowText\"/>", true,
            OpenXMLReaderWriter::kUnresolvedColor },
        { "preset and hsl colours are not read", u"<a:prstClr val=\"red\"/><a:hslClr hue=\"0\"/>", false, kUntouched },
        { "another namespace is not a colour", u"<x:srgbClr xmlns:x=\"urn:other\" val=\"FF0000\"/>", false,
            kUntouched },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> document = setup->Parse(u"<a:solidFill>" + c.children + u"</a:solidFill>");
        // Unlike Resolve, which hands over the tag, this path first builds a typed object from it,
        // and GetOpenXMLColor then chooses among that object's children.
        Ref<DML_20_1_8_solidFill> choice = DML_20_1_8_solidFill::ParseSolidFill(
            document->GetRootTag()->GetSubTag(0), OpenXMLParseContext::CreateForScope(setup->GetScope()).get());
        uint32_t color = kUntouched;
        EXPECT_EQ(
            OpenXMLReaderWriter::GetOpenXMLColor(*setup, choice.get(), nullptr, setup->FindXMLClrMapTag(), &color),
            c.found);
        EXPECT_EQ(color, c.expected);
    }
    uint32_t color = kUntouched;
    // A null choice is allowed: it counts as no colour and leaves the output as it was.
    EXPECT_FALSE(OpenXMLReaderWriter::GetOpenXMLColor(*setup, nullptr, nullptr, nullptr, &color));
    EXPECT_EQ(color, kUntouched);
}

TEST(DrawingMLColor, EffectColorsAlphaAndKelmoColor)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    // A colour map that would turn bg1 dark: an effect colour ignores it.
    setup->SetColorMap(u"bg1=\"dk1\"");
    struct Case {
        const char* what;
        std::u16string element;
        bool made;
        uint32_t color;
        double transparency;
    };
    // Transparency is one minus alpha, so 40000 gives 0.6. A colour without an alpha child gives
    // -1, meaning not stated, rather than 0. The alpha in the last row sits directly under the
    // effect, not in a colour, and is therefore not read.
    const Case cases[] = {
        { "rgb with alpha",
            u"<a:outerShdw><a:srgbClr val=\"FF0000\"><a:alpha val=\"40000\"/></a:srgbClr></a:outerShdw>", true,
            0xFF000066, 0.6 },
        { "scheme colour, default mapping", u"<a:glow><a:schemeClr val=\"bg1\"/></a:glow>", true, 0xFFFFFFFF, -1 },
        { "system colour", u"<a:glow><a:sysClr val=\"window\" lastClr=\"0000FF\"/></a:glow>", true, 0x0000FFFF, -1 },
        { "no colour child", u"<a:glow><a:alpha val=\"10000\"/></a:glow>", false, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> document = setup->Parse(c.element);
        XMLTag* element = document->GetRootTag()->GetSubTag(0);
        RefPtr<KelmoColor> color = OpenXMLReaderWriter::GetKelmoColor(*setup, element);
        EXPECT_EQ(static_cast<bool>(color), c.made);
        // No object is made for an element without a colour child, and the colour in that row is
        // then not compared.
        if (color) {
            EXPECT_EQ(color->GetColor_(), c.color);
        }
        // Takes the element and not the colour object, so it is checked even when no object was
        // made.
        EXPECT_NEAR(OpenXMLReaderWriter::GetAlphaPercentage(setup->GetScope(), element), c.transparency, 1e-12);
    }
}
