// The styles part's entries: reading, writing, matching and finding, the
// value maps, format information, and model formats written as xfs.

#include "XLSXTestSupport.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace kelmo {
namespace {

using xlsxtest::S;

// Root tag with SpreadsheetML as the default namespace. Both the Styles helper and the package
// built by WithStyles start from it, so their bodies can use unprefixed element names.
constexpr const char* kHead = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";

// Builds a part from the inner XML of a styles part. The head and tail can be replaced to test
// other roots. The local document reference ends with this function, while callers go on reading
// and editing the tree through the returned part.
Ref<XLSXStyles> Styles(
    const std::string& body, const std::string& head = kHead, const std::string& tail = "</styleSheet>")
{
    Ref<XLSXStyles> styles = XLSXStyles::Create(nullptr);
    std::string text = head + body + tail;
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), options);
    // EXPECT is used because a fatal ASSERT returns without a value, which does not compile in a
    // function that returns a Ref.
    EXPECT_TRUE(document);
    styles->Attach(document.get());
    return styles;
}

// Serialises one element so that tests can compare exact text. A null tag and a failed write each
// give a marker string, so a comparison fails with a readable message instead of dereferencing
// null.
std::string Write(XMLTag* tag)
{
    if (!tag)
        return "<none>";
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    if (!tag->WriteToStream(stream, -1))
        return "<write failed>";
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    // The string is built from pointer and length, so the bytes need no terminator, and it holds
    // its own copy after the stream is released.
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

std::string WriteRoot(XLSXStyles& styles)
{
    return Write(styles.GetXMLDocument() ? styles.GetXMLDocument()->GetRootTag() : nullptr);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// --- cell format records ---

TEST(XLSXStylesXf, ReadsAttributesAndChildren)
{
    // In applyFont, locked and hidden, -1 means that the attribute is absent, which differs from a
    // stated 0. The presence mask records what the XML stated: 0x4 for fontId, 0x8 for numFmtId,
    // 0x60 for locked with hidden, 0x4000 for horizontal and 0x8000 for vertical.
    struct Case {
        const char* what;
        const char* xf;
        int32_t fontId, numFmtId, applyFont, horizontal, vertical, locked, hidden;
        uint32_t presence;
    };
    // Vertical alignment defaults to 2, bottom, so stating bottom changes the mask and not the
    // value. An id that does not fit a signed 32-bit integer, such as 2^40 or 2^31, reads as -1
    // but still sets its presence bit. -4 does fit and is kept. An unknown alignment word also
    // sets its bit while the value stays at the default.
    const Case cases[] = {
        { "bare xf", "<xf/>", 0, 0, -1, 0, 2, -1, -1, 0 },
        { "vertical bottom stated", R"(<xf><alignment vertical="bottom"/></xf>)", 0, 0, -1, 0, 2, -1, -1, 0x8000 },
        { "vertical missing", R"(<xf><alignment horizontal="center"/></xf>)", 0, 0, -1, 2, 2, -1, -1, 0x4000 },
        { "ids and apply", R"(<xf fontId="3" numFmtId="164" applyFont="1"/>)", 3, 164, 1, 0, 2, -1, -1, 0xC },
        { "protection", R"(<xf><protection locked="0" hidden="1"/></xf>)", 0, 0, -1, 0, 2, 0, 1, 0x60 },
        { "negative id", R"(<xf fontId="-4"/>)", -4, 0, -1, 0, 2, -1, -1, 0x4 },
        { "id of 2^40", R"(<xf fontId="1099511627776" numFmtId="2147483648"/>)", -1, -1, -1, 0, 2, -1, -1, 0xC },
        { "unknown alignment keeps defaults", R"(<xf><alignment horizontal="sideways" vertical="x"/></xf>)", 0, 0, -1,
            0, 2, -1, -1, 0xC000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The part holds a cellXfs list and no fonts, so the font lookup at the end of the loop
        // must give null for id 0 as well as for 3, -4 and -1.
        Ref<XLSXStyles> styles = Styles(std::string("<cellXfs count=\"1\">") + c.xf + "</cellXfs>");
        XLSXXfStyle* xf = styles->GetXLSXCellXf(0);
        ASSERT_TRUE(xf);
        EXPECT_EQ(xf->GetFontId(), c.fontId);
        EXPECT_EQ(xf->GetNumberFormatId(), c.numFmtId);
        EXPECT_EQ(xf->GetApplyFont(), c.applyFont);
        EXPECT_EQ(xf->GetApplyBorder(), -1);
        EXPECT_EQ(xf->GetHorizontalAlignment(), c.horizontal);
        EXPECT_EQ(xf->GetVerticalAlignment(), c.vertical);
        EXPECT_EQ(xf->GetLocked(), c.locked);
        EXPECT_EQ(xf->GetHidden(), c.hidden);
        EXPECT_EQ(xf->GetPresenceMask(), c.presence);
        // Ids that index nothing find nothing.
        EXPECT_EQ(styles->GetXLSXFontStyle(xf->GetFontId()) != nullptr, false);
    }
}

TEST(XLSXStylesXf, SettersWriteAttributesAndChildren)
{
    // The first xf starts bare, so what is written on it comes from the setters. The second
    // already has a protection child, which is needed to test where a new sibling is inserted.
    Ref<XLSXStyles> styles
        = Styles(R"(<cellXfs count="2"><xf/><xf fontId="0"><protection hidden="0"/></xf></cellXfs>)");
    XLSXXfStyle* xf = styles->GetXLSXCellXf(0);
    // A non-zero font id also writes applyFont="1". Going back to font 0 keeps fontId="0" but
    // removes applyFont, so the getter returns to -1, absent, and not to 0.
    xf->SetFontId(3);
    EXPECT_EQ(Write(xf->GetXMLStyleTag()), R"(<xf fontId="3" applyFont="1"/>)");
    xf->SetFontId(0);
    EXPECT_EQ(Write(xf->GetXMLStyleTag()), R"(<xf fontId="0"/>)");
    EXPECT_EQ(xf->GetApplyFont(), -1);

    // Locked is the default state, so setting 1 writes no attribute, yet the protection element
    // has already been created. The empty element stays until the sync call.
    xf->SetLocked(1);
    EXPECT_EQ(Write(xf->GetXMLStyleTag()), R"(<xf fontId="0"><protection/></xf>)");
    // The sync call settles the element and the apply flag together: with no attribute left, it
    // removes the empty protection and leaves applyProtection absent.
    xf->SyncProtectionTagAndApply();
    EXPECT_EQ(Write(xf->GetXMLStyleTag()), R"(<xf fontId="0"/>)");
    EXPECT_EQ(xf->GetApplyProtection(), -1);
    // Unlocked differs from the default, so locked="0" is written, and the sync then keeps the
    // element and sets applyProtection="1".
    xf->SetLocked(0);
    xf->SyncProtectionTagAndApply();
    EXPECT_EQ(Write(xf->GetXMLStyleTag()), R"(<xf fontId="0" applyProtection="1"><protection locked="0"/></xf>)");
    // No sync follows this setter. applyProtection still reads 1 because the earlier sync wrote
    // it.
    xf->SetHidden(1);
    EXPECT_TRUE(Has(Write(xf->GetXMLStyleTag()), R"(hidden="1")"));
    EXPECT_EQ(xf->GetApplyProtection(), 1);

    // A new "alignment" goes before an existing "protection".
    XLSXXfStyle* second = styles->GetXLSXCellXf(1);
    // Code 2 is "center". The setter adds the alignment child without writing applyAlignment,
    // since that flag is left to the sync call.
    second->SetHorizontalAlignment(2);
    EXPECT_EQ(Write(second->GetXMLStyleTag()),
        R"(<xf fontId="0"><alignment horizontal="center"/><protection hidden="0"/></xf>)");
    // Code 0 removes the horizontal attribute, and the sync then drops the empty alignment
    // element. The protection child, which was not touched, keeps its text.
    second->SetHorizontalAlignment(0);
    second->SyncAlignmentTagAndApply();
    EXPECT_EQ(Write(second->GetXMLStyleTag()), R"(<xf fontId="0"><protection hidden="0"/></xf>)");
    EXPECT_EQ(second->GetApplyAlignment(), -1);
    // Matching against null compares with an xf that states nothing. Horizontal is back at its
    // default and matches. hidden="0" reads as 0 where an absent value reads as -1, so it does
    // not.
    EXPECT_TRUE(second->Match(nullptr, XLSXXfStyle::kHorizontal));
    EXPECT_FALSE(second->Match(nullptr, XLSXXfStyle::kHidden));
}

// --- fonts and colours ---

TEST(XLSXStylesFont, ReadsChildren)
{
    // Expected values that a row does not set are the defaults: size 12, family 2, scheme 2 and no
    // underline. Presence is tracked apart from the value, with 0x1 for b, 0x4 for u and 0x10 for
    // sz; family, scheme and color share 0x20, 0x40 and 0x80.
    struct Case {
        const char* what;
        const char* font;
        bool bold;
        int32_t underline;
        double size;
        uint32_t family;
        int32_t scheme;
        uint32_t presence;
        bool hasColor;
    };
    // Underline codes do not follow the order of the words: single is 3 and double is 1. A u
    // element without val means single, while an unknown val leaves 0, none. A size that is not a
    // number reads as 0 and not as the default 12, and its presence bit is still set.
    const Case cases[] = {
        { "only b", "<b/>", true, 0, 12, 2, 2, 0x1, false },
        { "b val 0", R"(<b val="0"/>)", false, 0, 12, 2, 2, 0x1, false },
        { "u without val is single", "<u/>", false, 3, 12, 2, 2, 0x4, false },
        { "u double", R"(<u val="double"/>)", false, 1, 12, 2, 2, 0x4, false },
        { "unknown u keeps none", R"(<u val="wavy"/>)", false, 0, 12, 2, 2, 0x4, false },
        { "size, family, scheme, colour",
            R"(<sz val="11.5"/><family val="1"/><scheme val="major"/><color rgb="FF00FF00"/>)", false, 0, 11.5, 1, 1,
            0x10 | 0x80 | 0x40 | 0x20, true },
        { "size not a number", R"(<sz val="NaN"/>)", false, 0, 0, 2, 2, 0x10, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each snippet is wrapped in its own one-font part, so no state passes from one row to the
        // next.
        Ref<XLSXStyles> styles = Styles(std::string("<fonts count=\"1\"><font>") + c.font + "</font></fonts>");
        XLSXFontStyle* font = styles->GetXLSXFontStyle(0);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->GetBold(), c.bold);
        EXPECT_EQ(font->GetUnderline(), c.underline);
        EXPECT_EQ(font->GetFontSize(), c.size);
        EXPECT_EQ(font->GetFamily(), c.family);
        EXPECT_EQ(font->GetScheme(), c.scheme);
        EXPECT_EQ(font->GetPresenceMask(), c.presence);
        EXPECT_EQ(font->GetColorSettings() != nullptr, c.hasColor);
    }
}

TEST(XLSXStylesFont, SettersWriteValues)
{
    // The font starts with a u, a family and a scheme, so the test can tell a value that is
    // rewritten in place from an element that is removed.
    Ref<XLSXStyles> styles = Styles(
        R"(<fonts count="1"><font><u/><family val="2"/><scheme val="minor"/><name val="Calibri"/></font></fonts>)");
    XLSXFontStyle* font = styles->GetXLSXFontStyle(0);
    // Clearing the underline keeps the existing u element and states "none" in it. A bare <u/>
    // would read as single.
    font->SetUnderline(0);
    EXPECT_TRUE(Has(Write(font->GetXMLStyleTag()), R"(<u val="none"/>)"));
    // A new name also removes family and scheme, which described the former font. The ampersand is
    // escaped when the element is written.
    font->SetFontName(S("Fish & Chips").get());
    std::string written = Write(font->GetXMLStyleTag());
    EXPECT_EQ(written, R"(<font><u val="none"/><name val="Fish &amp; Chips"/></font>)");
    // With their elements gone, both getters fall back to the default 2, so the presence check
    // further down is what shows that the values are no longer stated.
    EXPECT_EQ(font->GetFamily(), 2u);
    EXPECT_EQ(font->GetScheme(), 2);
    EXPECT_FALSE(font->IsPresent(XLSXFontStyle::kFamily | XLSXFontStyle::kScheme));
    // Read back from the written element.
    Ref<XLSXStyles> again = Styles(std::string("<fonts>") + written + "</fonts>");
    EXPECT_EQ(xlsxtest::Text(again->GetXLSXFontStyle(0)->GetFontName()), "Fish & Chips");
    // The setter takes the colour as RRGGBBAA while the attribute is written as AARRGGBB, so
    // 0x112233FF becomes "FF112233".
    font->SetRGBAColor(0x112233FF);
    EXPECT_TRUE(Has(Write(font->GetXMLStyleTag()), R"(<color rgb="FF112233"/>)"));
}

TEST(XLSXStylesColor, ReadsRGBThemeIndexedAndTint)
{
    // Presence bits are 0x4 for indexed, 0x8 for rgb, 0x10 for theme and 0x20 for tint. Values
    // that are not stated read as theme 1, indexed 64, tint 0 and rgba 0.
    struct Case {
        const char* what;
        const char* attributes;
        uint32_t presence;
        uint32_t rgba, theme, indexed;
        double tint;
    };
    // An rgb value needs six or eight hexadecimal digits; three, nine or "GG" leave it unset. A
    // tint of 1e308 is clamped to 1 and counts as present, while a NaN tint is dropped without its
    // bit. Theme is unsigned 32-bit, so 2^31 is kept, but 2^32 does not fit and leaves the default
    // 1.
    const Case cases[] = {
        { "opaque rgb", R"(rgb="FF112233")", 0x8, 0x112233FF, 1, 64, 0 },
        // Writers put 00 before the colour; readers show it opaque.
        { "alpha byte 00", R"(rgb="00FF0000")", 0x8, 0xFF0000FF, 1, 64, 0 },
        { "six digits", R"(rgb="a0b0c0")", 0x8, 0xA0B0C0FF, 1, 64, 0 },
        { "not hexadecimal", R"(rgb="GG112233")", 0, 0, 1, 64, 0 },
        { "short", R"(rgb="FFF")", 0, 0, 1, 64, 0 },
        { "nine digits", R"(rgb="FF1122334")", 0, 0, 1, 64, 0 },
        { "theme and tint", R"(theme="4" tint="-0.25")", 0x30, 0, 4, 64, -0.25 },
        { "tint huge", R"(theme="4" tint="1e308")", 0x30, 0, 4, 64, 1 },
        { "tint NaN", R"(theme="4" tint="NaN")", 0x10, 0, 4, 64, 0 },
        { "theme 2^31", R"(theme="2147483648")", 0x10, 0, 2147483648u, 64, 0 },
        { "theme past 32 bits", R"(theme="4294967296")", 0, 0, 1, 64, 0 },
        { "indexed 1000", R"(indexed="1000")", 0x4, 0, 1, 1000, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXStyles> styles = Styles(std::string("<fonts><font><color ") + c.attributes + "/></font></fonts>");
        XLSXColorSettings* color = styles->GetXLSXFontStyle(0)->GetColorSettings();
        // The settings object exists whenever the color element does, even when its one attribute
        // was rejected, as in the "GG112233" row.
        ASSERT_TRUE(color);
        EXPECT_EQ(color->GetPresenceMask(), c.presence);
        EXPECT_EQ(color->GetRGBA(), c.rgba);
        EXPECT_EQ(color->GetTheme(), c.theme);
        EXPECT_EQ(color->GetIndexed(), c.indexed);
        // Exact comparison of doubles works here because -0.25, 0 and 1 have exact binary forms.
        EXPECT_EQ(color->GetTint(), c.tint);
    }
}

TEST(XLSXStylesColor, WritesMatchesAndCopies)
{
    // Fonts 1 and 2 have equal colours, font 3 has the same theme without the tint, and font 4 is
    // automatic. The checks below address them by these positions.
    Ref<XLSXStyles> styles
        = Styles(R"(<fonts><font><color rgb="FF112233"/></font><font><color theme="3" tint="0.4"/></font>)"
                 R"(<font><color theme="3" tint="0.4"/></font><font><color theme="3"/></font>)"
                 R"(<font><color auto="1"/></font></fonts>)");
    XLSXColorSettings* rgb = styles->GetXLSXFontStyle(0)->GetColorSettings();
    // The element is fetched once and written again after Copy, which shows that Copy edits this
    // same element in place and does not put another one in the tree.
    XMLTag* element = rgb->GetXMLStyleTag();
    // Unedited, the attribute keeps its text; set again it writes the same.
    rgb->SetRGBA(rgb->GetRGBA());
    // Reading turns "FF112233" into 0x112233FF and setting turns it back, so the round trip must
    // not alter the text.
    EXPECT_EQ(Write(element), R"(<color rgb="FF112233"/>)");
    XLSXColorSettings* tinted = styles->GetXLSXFontStyle(1)->GetColorSettings();
    EXPECT_TRUE(tinted->Match(styles->GetXLSXFontStyle(2)->GetColorSettings()));
    // Theme 3 with tint 0.4 and theme 3 alone are different colours, so an equal theme index is
    // not enough for a match.
    EXPECT_FALSE(tinted->Match(styles->GetXLSXFontStyle(3)->GetColorSettings()));
    // Copy replaces the whole colour: the rgb attribute has to disappear as well as auto being
    // added, because a leftover rgb would still be read.
    rgb->Copy(styles->GetXLSXFontStyle(4)->GetColorSettings());
    EXPECT_EQ(Write(element), R"(<color auto="1"/>)");
}

TEST(XLSXStylesFont, MatchComparesEveryValue)
{
    // The three fonts differ in one respect each: font 1 in size by half a point, and font 2 by a
    // colour that states the default theme 1.
    Ref<XLSXStyles> styles = Styles(R"(<fonts><font><sz val="11"/><name val="Arial"/></font>)"
                                    R"(<font><sz val="11.5"/><name val="Arial"/></font>)"
                                    R"(<font><sz val="11"/><name val="Arial"/><color theme="1"/></font></fonts>)");
    // The sizes 11 and 11.5 would look equal if they were compared as integers.
    EXPECT_FALSE(styles->GetXLSXFontStyle(0)->Match(styles->GetXLSXFontStyle(1)));
    // A default colour equals no colour.
    EXPECT_TRUE(styles->GetXLSXFontStyle(0)->Match(styles->GetXLSXFontStyle(2)));
    // The model has no font name, is bold, has underline type 1 and is coloured opaque black.
    // These are the inputs behind the checks on the detached font below.
    Ref<CellFontFormat> model
        = CellFontFormat::Create(nullptr, false, false, 11, 0, 0, true, false, false, false, false, 1, 0, 0x000000FF);
    // Converting fills in what the model lacks and translates its codes: the null name becomes
    // "Calibri" and underline type 1 becomes code 3, single. The black 0x000000FF leaves no colour
    // on the font.
    Ref<XLSXFontStyle> detached = XLSXFontStyle::Create(*model);
    EXPECT_EQ(xlsxtest::Text(detached->GetFontName()), "Calibri");
    EXPECT_TRUE(detached->GetBold());
    EXPECT_EQ(detached->GetUnderline(), 3);
    EXPECT_FALSE(detached->IsPresent(XLSXFontStyle::kColor));
}

// --- fills and borders ---

TEST(XLSXStylesFill, ReadsPatternsAndGradients)
{
    // stops and degree are 0 for pattern fills, which have no gradient object. A presence of 0x8
    // marks a gradient, 0x1 a pattern type, and 0x2 with 0x4 the two pattern colours.
    struct Case {
        const char* what;
        const char* fill;
        int32_t pattern;
        uint32_t presence;
        size_t stops;
        double degree;
    };
    // patternType="none" reads the same as no patternType, with code 0 and no presence bit. In the
    // last row the NaN degree becomes 0, while the stop at position 7 still counts as a stop.
    const Case cases[] = {
        { "none", R"(<patternFill patternType="none"/>)", 0, 0, 0, 0 },
        { "no patternType", R"(<patternFill/>)", 0, 0, 0, 0 },
        { "gray125", R"(<patternFill patternType="gray125"/>)", 17, 0x1, 0, 0 },
        { "solid with colours",
            R"(<patternFill patternType="solid"><fgColor rgb="FFFF0000"/><bgColor indexed="64"/></patternFill>)", 1,
            0x7, 0, 0 },
        { "gradient",
            R"(<gradientFill degree="90"><stop position="0"><color theme="0"/></stop><stop position="1"><color theme="4"/></stop></gradientFill>)",
            0, 0x8, 2, 90 },
        { "gradient NaN degree, stop outside 0-1", R"(<gradientFill degree="nan"><stop position="7"/></gradientFill>)",
            0, 0x8, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXStyles> styles = Styles(std::string("<fills><fill>") + c.fill + "</fill></fills>");
        XLSXFillStyle* fill = styles->GetXLSXFillStyle(0);
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->GetPatternType(), c.pattern);
        EXPECT_EQ(fill->GetPresenceMask(), c.presence);
        // A pattern fill returns null here, so the two checks below use 0 in its place and one
        // table serves both kinds of fill.
        XLSXGradientFill* gradient = fill->GetGradientFill();
        EXPECT_EQ(gradient ? gradient->GetStops().size() : 0, c.stops);
        EXPECT_EQ(gradient ? gradient->GetDegree() : 0, c.degree);
    }
}

TEST(XLSXStylesFill, GradientStopsAreCapped)
{
    // Builds far more stops than the limit allows, all at the same position, so the reader has to
    // cut the list off while it reads.
    std::string stops;
    for (int i = 0; i < 100000; ++i)
        stops += R"(<stop position="0.5"/>)";
    Ref<XLSXStyles> styles = Styles("<fills><fill><gradientFill>" + stops + "</gradientFill></fill></fills>");
    XLSXGradientFill* gradient = styles->GetXLSXFillStyle(0)->GetGradientFill();
    ASSERT_TRUE(gradient);
    // Stops past the limit are dropped and the fill stays usable; the self-match then shows that
    // comparing the capped list still works.
    EXPECT_EQ(gradient->GetStops().size(), XLSXLimits::kMaxGradientStops);
    EXPECT_TRUE(styles->GetXLSXFillStyle(0)->Match(styles->GetXLSXFillStyle(0)));
}

TEST(XLSXStylesFill, WritesAndMatches)
{
    Ref<XLSXStyles> styles = Styles(
        R"(<fills><fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/></patternFill></fill>)"
        R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/></patternFill></fill>)"
        R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/><bgColor rgb="FF00FF00"/></patternFill></fill>)"
        R"(<fill><gradientFill><stop position="0"><color theme="0"/></stop><stop position="1"><color theme="4"/></stop></gradientFill></fill>)"
        R"(<fill><gradientFill><stop position="1"><color theme="4"/></stop><stop position="0"><color theme="0"/></stop></gradientFill></fill>)"
        R"(<fill><patternFill/></fill></fills>)");
    // Fills 0 and 1 are equal, and fill 2 adds a background colour. Fills 3 and 4 hold the same
    // stops in reverse order, which must not matter to a match.
    EXPECT_TRUE(styles->GetXLSXFillStyle(0)->Match(styles->GetXLSXFillStyle(1)));
    EXPECT_FALSE(styles->GetXLSXFillStyle(0)->Match(styles->GetXLSXFillStyle(2)));
    EXPECT_TRUE(styles->GetXLSXFillStyle(3)->Match(styles->GetXLSXFillStyle(4)));
    // A gradient and an empty pattern are compared both ways round, since a check that looked at
    // one side's gradient alone could give different answers.
    EXPECT_FALSE(styles->GetXLSXFillStyle(3)->Match(styles->GetXLSXFillStyle(5)));
    EXPECT_FALSE(styles->GetXLSXFillStyle(5)->Match(styles->GetXLSXFillStyle(3)));
    // The index finds the reversed gradient as the lower equal fill.
    EXPECT_EQ(styles->FindXLSXFillStyle(styles->GetXLSXFillStyle(4)), 3);

    // This fill has a patternFill element without a type, so the setter has to add the attribute
    // to an existing element.
    XLSXFillStyle* empty = styles->GetXLSXFillStyle(5);
    empty->SetPatternType(17);
    EXPECT_EQ(Write(empty->GetXMLStyleTag()), R"(<fill><patternFill patternType="gray125"/></fill>)");
    empty->SetPatternType(0);
    EXPECT_EQ(Write(empty->GetXMLStyleTag()), R"(<fill><patternFill patternType="none"/></fill>)");
    // Setting 0 writes "none" and marks the pattern as present. That differs from reading "none"
    // out of a file, which sets no presence bit.
    EXPECT_TRUE(empty->IsPresent(XLSXFillStyle::kPattern));
}

TEST(XLSXStylesBorder, SidesReadMatchAndCopy)
{
    // Border 0 has a left side that states nothing, and borders 1 and 2 share the same left side
    // but differ in diagonalUp.
    Ref<XLSXStyles> styles
        = Styles(R"(<borders><border><left/></border>)"
                 R"(<border diagonalUp="1"><left style="thin"><color rgb="FF000000"/></left></border>)"
                 R"(<border><left style="thin"><color rgb="FF000000"/></left></border></borders>)");
    XLSXBorderStyle* bare = styles->GetXLSXBorderStyle(0);
    // The argument says whether a side element that states nothing counts. For <left/>, false
    // gives null and true gives an object with style 0 and an automatic colour. It does not create
    // sides: top has no element here and stays null even with true.
    EXPECT_EQ(bare->GetLeftBorderSettings(false), nullptr);
    XLSXBorderSettings* left = bare->GetLeftBorderSettings(true);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->GetStyle(), 0);
    ASSERT_TRUE(left->GetColorSettings());
    EXPECT_TRUE(left->GetColorSettings()->GetAuto());
    EXPECT_EQ(bare->GetTopBorderSettings(true), nullptr);
    // The two borders differ in diagonalUp alone and still match, so Match does not take that flag
    // into account.
    EXPECT_TRUE(styles->GetXLSXBorderStyle(1)->Match(styles->GetXLSXBorderStyle(2)));
    EXPECT_EQ(styles->GetXLSXBorderStyle(1)->GetDiagonalUp(), 1);

    // Model line style 1 with the automatic flag set. The converted side must show style code 13,
    // thin, because the two numberings differ.
    Ref<CellBorderLineInfo> thin = CellBorderLineInfo::Create(1, true, 0);
    Ref<XLSXBorderSettings> detached = XLSXBorderSettings::Create(*thin);
    EXPECT_EQ(detached->GetStyle(), 13);
    EXPECT_TRUE(detached->GetColorSettings()->GetAuto());
    // The arguments come in groups of three: line style, automatic flag and colour. The first
    // group is the top side and the second the left, so this border has a thin automatic left side
    // and nothing else.
    Ref<CellBorderFormat> model = CellBorderFormat::Create(0, false, 0, 1, true, 0, 0, false, 0, 0, false, 0);
    Ref<XLSXBorderStyle> border = XLSXBorderStyle::Create(*model);
    // Copying a detached border appends an entry to the part's list and returns it. All five side
    // elements are written in order, and the four without a line stay empty.
    XLSXBorderStyle* copy = styles->CopyXLSXBorderStyle(border.get());
    EXPECT_EQ(Write(copy->GetXMLStyleTag()),
        R"(<border><left style="thin"><color auto="1"/></left><right/><top/><bottom/><diagonal/></border>)");
    // The list had three borders, so the copy is number 3. Borders 1 and 2 also have a thin left
    // side, but theirs is rgb black and not automatic, so the search passes over them.
    EXPECT_EQ(styles->FindXLSXBorderStyle(border.get()), 3);
}

// --- the lists ---

TEST(XLSXStylesPart, ListsCreateAndCount)
{
    // The stated count of 1000000 is wrong on purpose. The size has to come from the font elements
    // that exist, which are three.
    Ref<XLSXStyles> styles = Styles(R"(<fonts count="1000000"><font><b/></font><font><b/></font><font/></fonts>)"
                                    R"(<cellXfs count="1"><xf/></cellXfs>)");
    EXPECT_EQ(styles->GetXLSXFontStyles().size(), 3u);
    EXPECT_EQ(styles->GetXLSXFontStyle(3), nullptr);
    EXPECT_EQ(styles->GetXLSXFontStyle(-1), nullptr);
    // The index is passed as 64 bits. Cut down to 32 bits, 2^40 would become 0 and wrongly return
    // the first font.
    EXPECT_EQ(styles->GetXLSXFontStyle(int64_t(1) << 40), nullptr);
    // Fonts 0 and 1 are equal, and the search returns the lowest equal index, so looking for font
    // 1 gives 0.
    EXPECT_EQ(styles->FindXLSXFontStyle(styles->GetXLSXFontStyle(1)), 0);
    // The new font goes to the end of the list, and the entry found at index 3 is the same object
    // that was returned. The count attribute is then corrected to 4.
    XLSXFontStyle* created = styles->CreateXLSXFontStyle(false);
    EXPECT_EQ(styles->GetXLSXFontStyle(3), created);
    std::string root = WriteRoot(*styles);
    EXPECT_TRUE(Has(root, R"(<fonts count="4">)"));
    // "fills" takes its place before "cellXfs"; numFmts goes first.
    styles->CreateXLSXFillStyle();
    // 164 is the first id given to a custom number format. The second call finds the equal code
    // and returns the same id, which is why numFmts still has a count of 1 below.
    EXPECT_EQ(styles->GetOrCreateXLSXNumFmtStyle(S("0.000").get()), 164);
    EXPECT_EQ(styles->GetOrCreateXLSXNumFmtStyle(S("0.000").get()), 164);
    root = WriteRoot(*styles);
    size_t numFmts = root.find("<numFmts count=\"1\">"), fonts = root.find("<fonts"), fills = root.find("<fills"),
           xfs = root.find("<cellXfs");
    ASSERT_NE(numFmts, std::string::npos);
    EXPECT_LT(numFmts, fonts);
    EXPECT_LT(fonts, fills);
    EXPECT_LT(fills, xfs);
    // A created fill starts with an explicit "none" pattern, not as an empty fill element.
    EXPECT_TRUE(Has(root, R"(<fill><patternFill patternType="none"/></fill>)"));
}

TEST(XLSXStylesPart, NewListElementsTakeTheirPlace)
{
    // after names the list that the new fills element must come before. Null means that it has to
    // be the last child of the root.
    struct Case {
        const char* what;
        const char* lists;
        const char* after;
    };
    // The place is found by looking for the first list that has to follow fills. In the odd-order
    // row that is cellXfs, so fills goes before it even though fonts comes later in the file.
    const Case cases[] = {
        { "before borders", "<fonts/><borders/><cellXfs/>", "<borders" },
        { "before cellStyleXfs", "<cellStyleXfs/><cellXfs/>", "<cellStyleXfs" },
        { "before cellXfs", "<cellXfs/><dxfs/>", "<cellXfs" },
        { "lists in odd order", "<cellXfs/><fonts/><borders/>", "<cellXfs" },
        { "last", "<numFmts/>", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXStyles> styles = Styles(c.lists);
        styles->CreateXLSXFillStyle();
        std::string root = WriteRoot(*styles);
        size_t fills = root.find("<fills count=\"1\">");
        ASSERT_NE(fills, std::string::npos);
        // For the row without a follower, the closing root tag must start right behind "</fills>",
        // which is 8 characters long.
        if (c.after)
            EXPECT_LT(fills, root.find(c.after));
        else
            EXPECT_EQ(root.find("</styleSheet>"), root.find("</fills>") + 8);
    }
}

TEST(XLSXStylesPart, NumberFormatIds)
{
    // id is what a request for the code "0.0%" must return against each starting list.
    struct Case {
        const char* what;
        const char* numFmts;
        int32_t id;
    };
    // A new id is one above the highest in use but at least 164: 170 gives 171, and a lone 5 gives
    // 164. After 2^31 - 1 no higher signed 32-bit id exists, so the answer is -1. An equal code
    // returns its own id, here 200, and adds nothing.
    const Case cases[] = {
        { "none yet", "", 164 },
        { "after 164 and 170",
            R"(<numFmts><numFmt numFmtId="164" formatCode="a"/><numFmt numFmtId="170" formatCode="b"/></numFmts>)",
            171 },
        { "after a lone 5", R"(<numFmts><numFmt numFmtId="5" formatCode="a"/></numFmts>)", 164 },
        { "after 2^31 - 1", R"(<numFmts><numFmt numFmtId="2147483647" formatCode="a"/></numFmts>)", -1 },
        { "equal code found", R"(<numFmts><numFmt numFmtId="200" formatCode="0.0%"/></numFmts>)", 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXStyles> styles = Styles(c.numFmts);
        EXPECT_EQ(styles->GetOrCreateXLSXNumFmtStyle(S("0.0%").get()), c.id);
    }
    // A part's own code for a built-in id wins over the table.
    Ref<XLSXStyles> styles = Styles(
        R"(<numFmts><numFmt numFmtId="5" formatCode="&quot;x&quot; &amp; 0"/><numFmt numFmtId="5" formatCode="y"/></numFmts>)");
    // Two entries share id 5 and the first one wins. The code comes back with its XML entities
    // decoded.
    EXPECT_EQ(xlsxtest::Text(styles->ResolveNumFmtCode(5).get()), "\"x\" & 0");
    // The part has no entry 9, so this comes from the built-in table. A negative id has neither an
    // entry nor a built-in code and gives null.
    EXPECT_EQ(xlsxtest::Text(styles->ResolveNumFmtCode(9).get()), "0%");
    EXPECT_EQ(styles->ResolveNumFmtCode(-3), nullptr);
    XLSXNumFmtStyle* first = styles->GetXLSXNumFmtStyle(5);
    // Setting the decoded code again must escape the quotes and the ampersand, giving the same
    // text as before.
    first->SetFormatCode(styles->ResolveNumFmtCode(5).get());
    EXPECT_EQ(Write(first->GetXMLStyleTag()), R"(<numFmt numFmtId="5" formatCode="&quot;x&quot; &amp; 0"/>)");
}

TEST(XLSXStylesPart, SetNumFmtIdReusesOrCopies)
{
    // Xfs 0 and 2 differ in numFmtId alone, so one can stand in for the other. Xf 1 uses font 2
    // and has no such partner.
    Ref<XLSXStyles> styles = Styles(R"(<cellXfs count="3"><xf fontId="1" numFmtId="0"/><xf fontId="2"/>)"
                                    R"(<xf fontId="1" numFmtId="9"/></cellXfs>)");
    // Xf 0 already has number format 0, so there is nothing to do and the third argument, 77,
    // comes back unchanged.
    EXPECT_EQ(styles->SetNumFmtId(0, 0, 77), 77);
    // Xf 0 with format 9 would equal xf 2, so that index is returned and the list stays at three
    // entries.
    EXPECT_EQ(styles->SetNumFmtId(0, 9, 77), 2);
    EXPECT_EQ(styles->GetXLSXCellXfs().size(), 3u);
    // No entry has font 2 with format 14, so xf 1 is copied to index 3. The copy keeps the font,
    // takes the new id and sets applyNumberFormat, while other users of xf 1 are not affected.
    EXPECT_EQ(styles->SetNumFmtId(1, 14, 77), 3);
    XLSXXfStyle* copy = styles->GetXLSXCellXf(3);
    EXPECT_EQ(copy->GetFontId(), 2);
    EXPECT_EQ(copy->GetNumberFormatId(), 14);
    EXPECT_EQ(copy->GetApplyNumberFormat(), 1);
    EXPECT_TRUE(Has(WriteRoot(*styles), R"(<cellXfs count="4">)"));
}

TEST(XLSXStylesPart, CopyFontWithoutSource)
{
    // With no source and no fonts in the part, the copy is a complete default font: 11 points,
    // theme colour 1, Calibri, family 2 and the minor scheme.
    Ref<XLSXStyles> empty = Styles("");
    XLSXFontStyle* font = empty->CopyXLSXFontStyle(nullptr);
    EXPECT_EQ(Write(font->GetXMLStyleTag()),
        R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/>)"
        R"(<family val="2"/><scheme val="minor"/></font>)");
    Ref<XLSXStyles> styles
        = Styles(R"(<fonts count="1"><font><b/><sz val="10"/><color rgb="FFFF0000"/></font></fonts>)");
    // When the part does have fonts, a null source means font 0, so the bold, the size and the red
    // are copied instead of the defaults.
    XLSXFontStyle* copy = styles->CopyXLSXFontStyle(nullptr);
    EXPECT_TRUE(copy->Match(styles->GetXLSXFontStyle(0)));
    EXPECT_EQ(copy->GetFontSize(), 10);
    EXPECT_EQ(copy->GetRGBAColor(), 0xFF0000FFu);
}

TEST(XLSXStylesPart, RootsAndPrefixes)
{
    // No root, another root, and a prefixed SpreadsheetML root.
    Ref<XLSXStyles> none = XLSXStyles::Create(nullptr);
    // A part attached to no document has to behave as an empty one, and its list getters return
    // empty lists.
    none->Attach(nullptr);
    EXPECT_TRUE(none->GetXLSXCellXfs().empty());
    EXPECT_TRUE(none->GetXLSXDxfStyles().empty());
    // The name is written with a small s and has no namespace, so the root is not recognised and
    // its cellXfs is not read.
    Ref<XLSXStyles> other = Styles("<cellXfs><xf/></cellXfs>", "<stylesheet>", "</stylesheet>");
    EXPECT_TRUE(other->GetXLSXCellXfs().empty());
    Ref<XLSXStyles> prefixed
        = Styles(R"(<x:fonts count="1"><x:font><x:b/></x:font></x:fonts><x:cellXfs><x:xf fontId="0"/></x:cellXfs>)",
            R"(<x:styleSheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)", "</x:styleSheet>");
    // The elements are recognised by namespace and local name, so the x: prefix must not hide
    // them. ASSERT stops the test here if they were not found, before the font is dereferenced.
    ASSERT_EQ(prefixed->GetXLSXCellXfs().size(), 1u);
    EXPECT_TRUE(prefixed->GetXLSXFontStyle(0)->GetBold());
    prefixed->CopyXLSXFontStyle(prefixed->GetXLSXFontStyle(0));
    // The copied font must carry the x: prefix too, since this root declares no default namespace
    // and an unprefixed element would not belong to SpreadsheetML. The copy also states the bold
    // value as val="1".
    EXPECT_TRUE(Has(WriteRoot(*prefixed), R"(<x:font><x:b val="1"/></x:font></x:fonts>)"));
    // The first creation in a part without a tree starts "styleSheet".
    none->CreateXLSXCellXf();
    // A created xf states all five ids as 0, and the list around it gets its count.
    EXPECT_TRUE(Has(WriteRoot(*none),
        R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"));
}

// --- differential formats, alignment, cell styles ---

TEST(XLSXStylesDxf, ComponentsPresenceAndMatch)
{
    // The first two dxfs share a bold font and differ in the fill's background colour. The third
    // has an alignment and nothing else.
    Ref<XLSXStyles> styles = Styles(
        R"(<dxfs><dxf><font><b/></font><fill><patternFill><bgColor rgb="FFFF0000"/></patternFill></fill></dxf>)"
        R"(<dxf><font><b/></font><fill><patternFill><bgColor rgb="FF00FF00"/></patternFill></fill></dxf>)"
        R"(<dxf><alignment relativeIndent="2"/></dxf></dxfs>)");
    XLSXDxfStyle* dxf = styles->GetXLSXDxfStyle(0);
    // The counter is read after the dxf was fetched but before it is asked anything, so the check
    // below measures what the first question parses.
    uint64_t before = styles->GetParsedEntryCount();
    EXPECT_EQ(dxf->GetNumFmtStyle(), nullptr);
    EXPECT_TRUE(dxf->IsPresent(0xC));
    // The dxf parsed, its font not yet.
    EXPECT_EQ(styles->GetParsedEntryCount(), before + 1);
    // The mask picks the components to compare: 0x8 is the font, which is equal in both, and 0x4
    // is the fill, whose colour differs.
    EXPECT_TRUE(dxf->Match(styles->GetXLSXDxfStyle(1), 0x8));
    EXPECT_FALSE(dxf->Match(styles->GetXLSXDxfStyle(1), 0x4));
    EXPECT_FALSE(dxf->Match(styles->GetXLSXDxfStyle(1), 0x2));
    EXPECT_TRUE(dxf->Match(styles->GetXLSXDxfStyle(1), 0x20));
    XLSXAlignment* alignment = styles->GetXLSXDxfStyle(2)->GetAlignment();
    ASSERT_TRUE(alignment);
    // Attributes that are not stated keep their defaults, so the rotation reads 0 and the presence
    // mask holds the relative indent's bit alone.
    EXPECT_EQ(alignment->GetRelativeIndent(), 2);
    EXPECT_EQ(alignment->GetTextRotation(), 0u);
    EXPECT_EQ(alignment->GetPresenceMask(), 0x10u);

    // The conversion to model information carries over what the dxf states: bold as the one font
    // property and the red background. It states no border, so that part stays null.
    Ref<FormatInfo> info = XLSXHelper::GetFormatInfo(dxf);
    ASSERT_TRUE(info->GetFontInfo_());
    EXPECT_EQ(info->GetFontInfo_()->GetPresenceMask(), 0x1u);
    ASSERT_TRUE(info->GetBackgroundInfo_());
    ASSERT_TRUE(info->GetBackgroundInfo_()->GetBgColor());
    EXPECT_EQ(info->GetBackgroundInfo_()->GetBgColor()->GetRGBColor(), 0xFF0000FFu);
    EXPECT_EQ(info->GetBordersInfo_(), nullptr);
}

TEST(XLSXStylesDxf, AlignmentsCompareByPresence)
{
    // Vertical "bottom" is the default value, so dxfs 0 and 1 have equal alignment values and
    // differ in what they state.
    Ref<XLSXStyles> styles = Styles(R"(<dxfs><dxf><alignment horizontal="center"/></dxf>)"
                                    R"(<dxf><alignment horizontal="center" vertical="bottom"/></dxf>)"
                                    R"(<dxf><alignment horizontal="center"/></dxf></dxfs>)");
    // Mask 0x1 is the alignment. A dxf describes changes, so stating the default counts as a
    // difference here, unlike in fonts, where a default colour equals no colour.
    EXPECT_FALSE(styles->GetXLSXDxfStyle(0)->Match(styles->GetXLSXDxfStyle(1), 0x1));
    EXPECT_TRUE(styles->GetXLSXDxfStyle(0)->Match(styles->GetXLSXDxfStyle(2), 0x1));
    // "Normal" states no xfId and must read as 0. Styles are looked up by name, and an unknown
    // name gives null.
    Ref<XLSXStyles> cellStyles = Styles(
        R"(<cellStyles><cellStyle name="Normal" builtinId="0"/><cellStyle name="Good" xfId="3"/></cellStyles>)");
    EXPECT_EQ(cellStyles->GetXLSXCellStyle(S("Normal").get())->GetXfId(), 0u);
    EXPECT_EQ(cellStyles->GetXLSXCellStyle(S("Good").get())->GetXfId(), 3u);
    EXPECT_EQ(cellStyles->GetXLSXCellStyle(S("Bad").get()), nullptr);
}

TEST(XLSXStylesFormatInfo, Colours)
{
    // type tells which source the colour has: 1 for rgb, 2 for theme, 3 for indexed and 0 for
    // automatic or nothing stated.
    struct Case {
        const char* what;
        const char* color;
        int32_t type;
        uint32_t theme, index, rgb;
        double tint;
        bool automatic;
    };
    // Fields that do not belong to the chosen source are neutral: theme and index are 0 and rgb is
    // 0xFFFFFF00, not the settings' own defaults of 1 and 64. When rgb and theme are both stated,
    // rgb wins and the theme is reported as 0.
    const Case cases[] = {
        { "theme with tint", R"(theme="4" tint="-0.25")", 2, 4, 0, 0xFFFFFF00, -0.25, false },
        { "indexed", R"(indexed="64")", 3, 0, 64, 0xFFFFFF00, 0, false },
        { "rgb before theme", R"(rgb="FF010203" theme="2")", 1, 0, 0, 0x010203FF, 0, false },
        { "auto", R"(auto="1")", 0, 0, 0, 0xFFFFFF00, 0, true },
        { "empty", "", 0, 0, 0, 0xFFFFFF00, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXStyles> styles = Styles(std::string("<fonts><font><color ") + c.color + "/></font></fonts>");
        RefPtr<FormatFontInfo> font = XLSXHelper::GetFormatFontInfo(styles->GetXLSXFontStyle(0));
        ASSERT_TRUE(font);
        // 16 is the text colour's bit. It is set for the empty color element too, because the
        // element is there.
        EXPECT_EQ(font->GetPresenceMask(), 16u);
        SpreadsheetColor* color = font->GetTextColor();
        ASSERT_TRUE(color);
        EXPECT_EQ(color->GetColorType(), c.type);
        EXPECT_EQ(color->GetTheme(), c.theme);
        EXPECT_EQ(color->GetIndex(), c.index);
        EXPECT_EQ(color->GetRGBColor(), c.rgb);
        EXPECT_EQ(color->GetTint(), c.tint);
        EXPECT_EQ(color->GetAuto(), c.automatic);
    }
}

// --- value maps ---

TEST(XLSXStylesMaps, BorderUnderlineAndVerticalAlignmentAgree)
{
    // Model line style, styles-part code, "style" text.
    struct Border {
        int32_t model, code;
        const char16_t* text;
    };
    // The model and the styles part number the line styles differently, for example thin is 1 in
    // the model and 13 in the part. Each row is checked in both directions for the number and for
    // the text.
    const Border borders[] = { { 0, 0, u"none" }, { 1, 13, u"thin" }, { 2, 7, u"medium" }, { 3, 3, u"dashed" },
        { 4, 4, u"dotted" }, { 5, 12, u"thick" }, { 6, 5, u"double" }, { 7, 6, u"hair" }, { 8, 10, u"mediumDashed" },
        { 9, 1, u"dashDot" }, { 10, 8, u"mediumDashDot" }, { 11, 2, u"dashDotDot" }, { 12, 9, u"mediumDashDotDot" },
        { 13, 11, u"slantDashDot" } };
    for (const Border& b : borders) {
        SCOPED_TRACE(b.model);
        EXPECT_EQ(XLSXHelper::BorderTypeToXLSXBorderStyleType(b.model), b.code);
        EXPECT_EQ(XLSXHelper::XLSXBorderStyleTypeToBorderType(b.code), b.model);
        // Wrapping the literal in a string view compares characters; a bare pointer would be an
        // address.
        EXPECT_EQ(XLSXHelper::ValueOf(XLSXHelper::BorderStyles(), b.code), std::u16string_view(b.text));
        EXPECT_EQ(XLSXHelper::CodeOf(XLSXHelper::BorderStyles(), b.text), b.code);
    }
    // Codes outside the table read as 0, no line. In the other direction, an unknown model style
    // becomes 13, thin, so the two fallbacks are not mirror images.
    EXPECT_EQ(XLSXHelper::XLSXBorderStyleTypeToBorderType(14), 0);
    EXPECT_EQ(XLSXHelper::XLSXBorderStyleTypeToBorderType(-1), 0);
    EXPECT_EQ(XLSXHelper::BorderTypeToXLSXBorderStyleType(14), 13);
    struct Underline {
        int32_t model, code;
        const char16_t* text;
    };
    // The numbering differs here as well: single is 1 in the model and 3 in the part, and double
    // is 2 against 1.
    const Underline underlines[] = { { 0, 0, u"none" }, { 1, 3, u"single" }, { 2, 1, u"double" },
        { 3, 4, u"singleAccounting" }, { 4, 2, u"doubleAccounting" } };
    for (const Underline& u : underlines) {
        SCOPED_TRACE(u.model);
        EXPECT_EQ(XLSXHelper::UnderlineTypeToXLSXUnderline(u.model), u.code);
        EXPECT_EQ(XLSXHelper::XLSXUnderlineToUnderlineType(u.code), u.model);
        EXPECT_EQ(XLSXHelper::ValueOf(XLSXHelper::Underlines(), u.code), std::u16string_view(u.text));
    }
    EXPECT_EQ(XLSXHelper::XLSXUnderlineToUnderlineType(5), 0);
    // Vertical alignment uses the same numbers on both sides, so the array index serves as model
    // value and as code. A value past the last, 3, falls back to 0, baseline.
    const char16_t* vertAligns[] = { u"baseline", u"subscript", u"superscript" };
    for (int32_t code = 0; code < 3; ++code) {
        EXPECT_EQ(XLSXHelper::VertAlignTypeToXLSXVertAlign(code), code);
        EXPECT_EQ(XLSXHelper::XLSXVertAlignToVertAlignType(code), code);
        EXPECT_EQ(XLSXHelper::CodeOf(XLSXHelper::VertAligns(), vertAligns[code]), code);
    }
    EXPECT_EQ(XLSXHelper::VertAlignTypeToXLSXVertAlign(3), 0);
}

// --- model formats as xfs ---

xlsxtest::Entries WithStyles(xlsxtest::Entries entries, const std::string& body)
{
    // The entries were passed by value, so the caller's package is not changed. Both insertions
    // need their closing tag to be present, because inserting at npos throws.
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
        // A reader reaches the styles part through this relationship. Its id must differ from
        // those already in the workbook's list.
        if (name == "xl/_rels/workbook.xml.rels")
            text.insert(text.find("</Relationships>"),
                std::string("<Relationship Id=\"rId200\" Type=\"") + xlsxtest::kRel
                    + "/styles\" Target=\"styles.xml\"/>");
    }
    // With an empty body the part is declared but its entry is left out.
    if (!body.empty())
        entries.push_back({ "xl/styles.xml", std::string(kHead) + body + "</styleSheet>" });
    return entries;
}

// One font, two fills, one border and one xf, so the first additions must get font 1, fill 2,
// border 1 and xf 1. With no numFmts list, the first custom number format gets 164.
constexpr const char* kSmallStyles
    = R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
      R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
      R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
      R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
      R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellXfs>)";

Ref<CellFontFormat> BoldFont()
{
    // Each call makes a separate object with equal values, so two formats can share a font entry
    // only if it is found by value, not by pointer.
    return CellFontFormat::Create(
        S("Arial").get(), false, false, 10, 0, 0, true, false, false, false, false, 0, 0, 0x000000FF);
}

TEST(XLSXStylesCellXf, ModelFormatsLandInSharedParts)
{
    Ref<Data> zip
        = xlsxtest::MakeZip(WithStyles(xlsxtest::MakeWorkbookEntries({ { "Sheet1", "<sheetData/>" } }), kSmallStyles));
    Ref<XLSXDocument> package = xlsxtest::ReadPackage(*zip);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    ASSERT_TRUE(workbook);
    Ref<CellFormat> first = CellFormat::Create(0xFFFFFFFF, nullptr, nullptr, BoldFont(), nullptr, nullptr, nullptr, 0);
    Ref<CellFormat> second = CellFormat::Create(0xFFFFFFFF, nullptr, nullptr, BoldFont(), nullptr, nullptr, nullptr, 0);
    // Each added format gets an xf of its own, even though these two are equal. What they share is
    // the font entry, as the two font ids and the list size below show.
    EXPECT_EQ(workbook->AddXLSXCellXf(first.get()), 1);
    EXPECT_EQ(workbook->AddXLSXCellXf(second.get()), 2);
    XLSXStyles* styles = workbook->GetXLSXStyles();
    EXPECT_EQ(styles->GetXLSXCellXf(1)->GetFontId(), 1);
    EXPECT_EQ(styles->GetXLSXCellXf(2)->GetFontId(), 1);
    EXPECT_EQ(styles->GetXLSXFontStyles().size(), 2u);

    // Two colours in RRGGBBAA, red then blue. They must appear as stops at positions 0 and 1 in
    // the written fill.
    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(1, 0x0000FFFF);
    // Every component is set, so that one call has to fill numFmts, fonts, fills and borders and
    // write both child elements. The bold font equals the one added above and must be found again.
    Ref<CellFormat> full = CellFormat::Create(0, CellNumberFormat::CreateCustomFormat(S("0.000").get()),
        CellAlignmentFormat::Create(1, 0, 2, true), BoldFont(),
        CellBorderFormat::Create(2, false, 0x00FF00FF, 0, false, 0, 0, false, 0, 0, false, 0),
        CellFillFormat::Create(0x00FF00FF, nullptr), CellProtectionFormat::Create(false, true), 0);
    Ref<CellFormat> gradientFormat = CellFormat::Create(
        0, nullptr, nullptr, nullptr, nullptr, CellFillFormat::Create(0, gradient.get()), nullptr, 0);
    int32_t index = workbook->AddXLSXCellXf(full.get());
    int32_t gradientIndex = workbook->AddXLSXCellXf(gradientFormat.get());
    XLSXXfStyle* xf = styles->GetXLSXCellXf(index);
    ASSERT_TRUE(xf);
    // These ids follow from the small starting part: 164 for the first custom format, the shared
    // bold font 1, fill 2 behind the two existing fills, and border 1 behind the one existing
    // border.
    EXPECT_EQ(xf->GetNumberFormatId(), 164);
    EXPECT_EQ(xf->GetFontId(), 1);
    EXPECT_EQ(xf->GetFillId(), 2);
    EXPECT_EQ(xf->GetBorderId(), 1);
    EXPECT_EQ(xf->GetHorizontalAlignment(), 2);
    EXPECT_EQ(xf->GetVerticalAlignment(), 0);
    EXPECT_EQ(xf->GetLocked(), 0);
    EXPECT_EQ(xf->GetHidden(), 1);
    // Written after both formats were added, so the counts include them: four fills are the two at
    // the start plus solid and gradient, and five xfs are one plus four.
    std::string root = WriteRoot(*styles);
    for (const char* part :
        { R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)", R"(<fonts count="2">)",
            R"(<fills count="4">)", R"(<borders count="2">)", R"(<cellXfs count="5">)",
            R"(<patternFill patternType="solid"><fgColor rgb="FF00FF00"/><bgColor indexed="64"/></patternFill>)",
            R"(<gradientFill><stop position="0"><color rgb="FFFF0000"/></stop><stop position="1"><color rgb="FF0000FF"/></stop></gradientFill>)",
            R"(<top style="medium"><color rgb="FF00FF00"/></top>)",
            R"(<alignment horizontal="center" vertical="top" indent="2" wrapText="1"/><protection locked="0" hidden="1"/>)" }) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(Has(root, part)) << root;
    }
    EXPECT_EQ(styles->GetXLSXCellXf(gradientIndex)->GetFillId(), 3);

    // A cached id is taken as it is: no font is searched for or added.
    Ref<CellFontFormat> cached = BoldFont();
    // The cached id names font 0, Calibri, although the model is bold Arial, which is font 1. A
    // result of 0 therefore shows that the id was used without a search.
    cached->SetXLSXFormatId_(0);
    Ref<CellFormat> withCached = CellFormat::Create(0xFFFFFFFF, nullptr, nullptr, cached, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(styles->GetXLSXCellXf(workbook->AddXLSXCellXf(withCached.get()))->GetFontId(), 0);
    EXPECT_EQ(styles->GetXLSXFontStyles().size(), 2u);

    // Saved and read again, the part holds what was written.
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    Ref<XLSXDocument> again = xlsxtest::ReadPackage(*saved);
    XLSXStyles* read = again->GetXLSXWorkbook()->GetXLSXStyles();
    // Five xfs from before and the one with the cached font.
    EXPECT_EQ(read->GetXLSXCellXfs().size(), 6u);
    EXPECT_TRUE(read->GetXLSXFontStyle(1)->GetBold());
    EXPECT_EQ(read->GetXLSXFillStyle(3)->GetGradientFill()->GetStops().size(), 2u);
}

TEST(XLSXStylesCellXf, PackageWithoutStylesGetsAPart)
{
    Ref<Data> zip = xlsxtest::MakeZip(xlsxtest::MakeWorkbookEntries({ { "Sheet1", "<sheetData/>" } }));
    Ref<XLSXDocument> package = xlsxtest::ReadPackage(*zip);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    // The workbook hands out a styles object even when the package has no such part, and its lists
    // are empty.
    EXPECT_TRUE(workbook->GetXLSXStyles()->GetXLSXCellXfs().empty());
    Ref<CellFormat> format = CellFormat::Create(0xFFFFFFFF, nullptr, nullptr, BoldFont(), nullptr, nullptr, nullptr, 0);
    // No default xf is put in first, so the added format is index 0.
    EXPECT_EQ(workbook->AddXLSXCellXf(format.get()), 0);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    auto entries = xlsxtest::EntriesOf(*saved);
    // The entry must exist, and it must also be named in the content types and in the workbook's
    // relationships, or a reader would not find it.
    ASSERT_TRUE(entries.count("xl/styles.xml"));
    EXPECT_TRUE(Has(entries["[Content_Types].xml"], "/xl/styles.xml"));
    EXPECT_TRUE(Has(entries["xl/_rels/workbook.xml.rels"], "styles.xml"));
    Ref<XLSXDocument> again = xlsxtest::ReadPackage(*saved);
    XLSXStyles* read = again->GetXLSXWorkbook()->GetXLSXStyles();
    ASSERT_EQ(read->GetXLSXCellXfs().size(), 1u);
    // Goes from xf to font by the stored id, so it checks the link between the lists after saving,
    // not just that a bold font exists.
    EXPECT_TRUE(read->GetXLSXFontStyle(read->GetXLSXCellXf(0)->GetFontId())->GetBold());
}

// A bloated part: reading the formats of 1,000 cells parses only what they
// use.
TEST(XLSXStylesPart, ReadsOnlyTheEntriesUsed)
{
    // Every font gets its own name and every fill its own colour, so no two entries are equal and
    // shortcuts through equal entries are not possible.
    std::ostringstream body;
    body << "<fonts count=\"10000\">";
    for (int i = 0; i < 10000; ++i)
        body << "<font><sz val=\"" << 8 + i % 20 << "\"/><name val=\"F" << i << "\"/></font>";
    body << "</fonts><fills count=\"5000\">";
    // Starting from 0x100000 keeps each value at six hexadecimal digits, from 100000 to 101387.
    // The stream goes back to decimal afterwards, since the ids written into the xfs below must be
    // decimal.
    for (int i = 0; i < 5000; ++i)
        body << "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF" << std::hex << 0x100000 + i << std::dec
             << "\"/></patternFill></fill>";
    body << "</fills><cellXfs count=\"60000\">";
    for (int i = 0; i < 60000; ++i)
        body << "<xf fontId=\"" << i % 10000 << "\" fillId=\"" << i % 5000 << "\"/>";
    body << "</cellXfs>";
    Ref<XLSXStyles> styles = Styles(body.str());
    // Steps of 7 reach xf 6993. These 1000 xfs use 1000 different fonts and, since 5000 is not a
    // multiple of 7, 1000 different fills.
    for (int cell = 0; cell < 1000; ++cell) {
        XLSXXfStyle* xf = styles->GetXLSXCellXf(cell * 7);
        ASSERT_TRUE(xf);
        ASSERT_TRUE(styles->GetXLSXFontStyle(xf->GetFontId()));
        ASSERT_TRUE(styles->GetXLSXFillStyle(xf->GetFillId()));
    }
    // The full list is requested before the counter is checked, so listing 60000 xfs must not
    // parse them.
    EXPECT_EQ(styles->GetXLSXCellXfs().size(), 60000u);
    // 1000 xfs, 1000 fonts and 1000 fills make 3000 at most. The lower bound shows that the
    // counter does count.
    EXPECT_LE(styles->GetParsedEntryCount(), 3000u);
    EXPECT_GE(styles->GetParsedEntryCount(), 1000u);
}

// Every corpus workbook's styles part reads through every list.
TEST(XLSXStylesCorpus, EveryWorkbookReads)
{
    // The corpus is optional, and the test is skipped when its manifest cannot be opened.
    std::ifstream manifest(xlsxtest::SharedDir() + "/corpus/MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "no corpus";
    std::string line;
    int read = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // The manifest is separated by tabs. Lines with fewer than four fields are passed over
        // before the second and fourth are read, as are files of another type or with a fourth
        // field other than "no".
        if (fields.size() < 4 || fields[1] != "xlsx" || fields[3] != "no")
            continue;
        SCOPED_TRACE(fields[0]);
        RefPtr<Data> data = xlsxtest::ReadCorpusFile(fields[0]);
        // A listed file that cannot be loaded ends the test, whereas a package that does not open
        // is skipped below and does not count as read.
        ASSERT_TRUE(data);
        Ref<XLSXDocument> package = XLSXDocument::Create();
        if (!package->ReadFromData(Ref<Data>(*data)) || !package->GetXLSXWorkbook())
            continue;
        XLSXStyles* styles = package->GetXLSXWorkbook()->GetXLSXStyles();
        // Ids taken from real files may index nothing, so the results are not checked. The point
        // is that each lookup returns whatever the id is.
        for (const Ref<XLSXXfStyle>& xf : styles->GetXLSXCellXfs()) {
            styles->ResolveNumFmtCode(xf->GetNumberFormatId());
            styles->GetXLSXFontStyle(xf->GetFontId());
            styles->GetXLSXFillStyle(xf->GetFillId());
            styles->GetXLSXBorderStyle(xf->GetBorderId());
        }
        for (const Ref<XLSXDxfStyle>& dxf : styles->GetXLSXDxfStyles())
            XLSXHelper::GetFormatInfo(dxf.get());
        for (const Ref<XLSXCellStyle>& style : styles->GetXLSXCellStyles())
            style->GetName();
        // The leading slash makes the whole file name match, so a longer name with the same ending
        // is not taken for this one.
        if (fields[0].ends_with("/59021.xlsx")) {
            EXPECT_TRUE(styles->GetXLSXCellXfs().empty());
            EXPECT_TRUE(styles->GetXLSXFontStyles().empty());
        }
        if (fields[0].ends_with("/style-alternate-content.xlsx")) {
            EXPECT_FALSE(styles->GetXLSXCellXfs().empty());
        }
        if (fields[0].ends_with("/bug62181.xlsx")) {
            // Its colours carry "00" before the colour and read opaque.
            bool anyRGB = false;
            for (const Ref<XLSXFontStyle>& font : styles->GetXLSXFontStyles()) {
                XLSXColorSettings* color = font->GetColorSettings();
                if (color && color->IsPresent(XLSXColorSettings::kRGB)) {
                    // Without this flag the loop would pass without checking anything if no font
                    // had an rgb colour.
                    anyRGB = true;
                    // Alpha is the lowest byte of the RRGGBBAA value.
                    EXPECT_EQ(color->GetRGBA() & 0xFF, 0xFFu);
                }
            }
            EXPECT_TRUE(anyRGB);
        }
        ++read;
    }
    // Guards against a run that passes because nearly every file was skipped.
    EXPECT_GT(read, 100);
}

} // namespace
} // namespace kelmo
