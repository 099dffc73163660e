// The DOCX package's codecs, properties wrappers and part wrappers over
// small fragments, and the package's parts made on demand.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/DOCX/DOCXParagraphProperties.h"
#include "Engine/DOCX/DOCXStyles.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"

#include "DOCX/DOCXTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Parses a fragment and prints it when that fails. Called with the result dropped, it serves as a
// check that written output is well formed.
Ref<XMLDocument> Parse(const std::string& text)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
    EXPECT_TRUE(tree) << text;
    return tree.releaseNonNull();
}

std::string Serialise(XMLDocument& tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tree.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    // Copies the bytes while the stream that owns them is still alive, using the length it
    // reports.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The same fragment under "w:", "ns0:" and a default namespace (whose
// attributes keep a prefix bound to the same URI).
std::vector<std::string> Spellings(const std::string& body)
{
    std::string ns0 = body, bare = body;
    // Replaces the prefix on elements and attributes alike. Moving on by 4, the length of "ns0:",
    // resumes the search right behind the inserted prefix.
    for (size_t at = 0; (at = ns0.find("w:", at)) != std::string::npos; at += 4)
        ns0.replace(at, 2, "ns0:");
    // Elements unprefixed, attributes under "a:".
    std::string out;
    for (size_t i = 0; i < bare.size(); ++i) {
        // The element test has to come first, since the next one matches any "w:". So w:i with
        // w:val turns into i with a:val: a default namespace does not apply to attributes, which
        // would belong to no namespace if they lost their prefix.
        if (bare.compare(i, 2, "w:") == 0 && i > 0 && (bare[i - 1] == '<' || bare[i - 1] == '/')) {
            ++i;
            continue;
        }
        if (bare.compare(i, 2, "w:") == 0) {
            out += "a:";
            ++i;
            continue;
        }
        out += bare[i];
    }
    return { "<w:r xmlns:w=\"" + std::string(kW) + "\">" + body + "</w:r>",
        "<ns0:r xmlns:ns0=\"" + std::string(kW) + "\">" + ns0 + "</ns0:r>",
        "<r xmlns=\"" + std::string(kW) + "\" xmlns:a=\"" + std::string(kW) + "\">" + out + "</r>" };
}

} // namespace

TEST(DOCXCodecs, LengthsColoursAndNames)
{
    EXPECT_EQ(DOCXHelper::EMUToTwips(914400), 1440);
    EXPECT_EQ(DOCXHelper::EMUToTwips(635), 0);
    EXPECT_EQ(DOCXHelper::EMUToTwips(1270), 1);
    EXPECT_EQ(DOCXHelper::EMUToTwips(-1270), -1);
    // Beyond 16 bits the result is clamped, never undefined.
    EXPECT_EQ(DOCXHelper::EMUToTwips(INT32_MAX), INT16_MAX);
    EXPECT_EQ(DOCXHelper::EMUToTwips(INT32_MIN), INT16_MIN);
    EXPECT_EQ(DOCXHelper::TwipsToEMU(11), 6984);
    EXPECT_EQ(DOCXHelper::TwipsToEMU(1440), 914400);
    // The colour's upper three bytes become the hex digits and the low byte is left out of them.
    // When that low byte is 0, as in 0x12345600, no digits follow the "#".
    EXPECT_EQ(DOCXHelper::ShapeColorStringFromColor(0x00FF00FF)->UTF8(), "#00FF00");
    EXPECT_EQ(DOCXHelper::ShapeColorStringFromColor(0x12345600)->UTF8(), "#");

    struct Case {
        const char* text; // null: none
        int32_t underline, border, shading, vertical;
    };
    // Each codec has its own answer for a name it does not know: underline 0, border 143, shading
    // 0 and vertical 0. For borders that is the number of "single", for shading that of "clear".
    // An empty underline string counts as "single". Names are matched with their case, so "Single"
    // is an unknown underline and gives 0.
    const Case cases[] = {
        { "", 1, 143, 0, 0 },
        { "single", 1, 143, 0, 0 },
        { "none", 0, 109, 0, 0 },
        { "nil", 0, 108, 5, 0 },
        { "zigZagStitch", 0, 192, 0, 0 },
        { "pct5", 0, 143, 16, 0 },
        { "words", 17, 143, 0, 0 },
        { "superscript", 0, 143, 0, 1 },
        { "subscript", 0, 143, 0, 2 },
        { "Single", 0, 143, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<String> text = String::CreateFromLatin1(c.text);
        EXPECT_EQ(DOCXHelper::GetDOCXUnderlineStyleFromUnderlineString(text.get()), c.underline);
        EXPECT_EQ(DOCXHelper::GetDOCXBorderLineStyleFromBorderLineString(text.get()), c.border);
        EXPECT_EQ(DOCXHelper::GetShadingPatternTypeFromShadingTypeString(text.get()), c.shading);
        EXPECT_EQ(DOCXHelper::GetDOCXSuperSubscriptStyleFromSuperSubscriptString(text.get()), c.vertical);
    }
    // Style 0 is what "none" reads as, and it has no string on the way back.
    EXPECT_EQ(DOCXHelper::GetUnderlineStringFromDOCXUnderlineStyle(0), nullptr);
    // 192 is the last border number, since there are 193 values; 193 and negative numbers fall
    // outside the table and give -1. In the same way 38 is the first shading number past the end.
    EXPECT_EQ(DOCXHelper::DOCXBorderStyleToDocumentBorderStyle(192), 192);
    EXPECT_EQ(DOCXHelper::DOCXBorderStyleToDocumentBorderStyle(193), -1);
    EXPECT_EQ(DOCXHelper::DOCXBorderStyleToDocumentBorderStyle(-5), -1);
    EXPECT_EQ(DOCXHelper::GetShadingTypeStringFromShadingPatternType(38), nullptr);
    // The "&" is escaped even where it already starts an entity, so "&amp;" becomes "&amp;amp;"
    // and reads back as the text it was. The control character is dropped because XML 1.0 does not
    // allow it, while the tab is allowed and stays.
    EXPECT_EQ(
        DOCXHelper::ProcessTextForOutput(String::Create(u"a<b>&amp;\x01\tc").get())->UTF8(), "a&lt;b&gt;&amp;amp;\tc");
    // Text made only of dropped characters gives an empty string, not null.
    EXPECT_TRUE(DOCXHelper::ProcessTextForOutput(String::Create(u"\x01\x02").get())->IsEmpty());
}

// The border and shading values of the WordprocessingML schema, in the
// schema's own order; numbered by case-insensitive sorting.
TEST(DOCXCodecs, BorderAndShadingNumbersFollowTheSortedSchemaValues)
{
    std::vector<std::string> borders = { "nil", "none", "single", "thick", "double", "dotted", "dashed", "dotDash",
        "dotDotDash", "triple", "thinThickSmallGap", "thickThinSmallGap", "thinThickThinSmallGap", "thinThickMediumGap",
        "thickThinMediumGap", "thinThickThinMediumGap", "thinThickLargeGap", "thickThinLargeGap",
        "thinThickThinLargeGap", "wave", "doubleWave", "dashSmallGap", "dashDotStroked", "threeDEmboss",
        "threeDEngrave", "outset", "inset", "apples", "archedScallops", "babyPacifier", "babyRattle", "balloons3Colors",
        "balloonsHotAir", "basicBlackDashes", "basicBlackDots", "basicBlackSquares", "basicThinLines",
        "basicWhiteDashes", "basicWhiteDots", "basicWhiteSquares", "basicWideInline", "basicWideMidline",
        "basicWideOutline", "bats", "birds", "birdsFlight", "cabins", "cakeSlice", "candyCorn", "celticKnotwork",
        "certificateBanner", "chainLink", "champagneBottle", "checkedBarBlack", "checkedBarColor", "checkered",
        "christmasTree", "circlesLines", "circlesRectangles", "classicalWave", "clocks", "compass", "confetti",
        "confettiGrays", "confettiOutline", "confettiStreamers", "confettiWhite", "cornerTriangles",
        "couponCutoutDashes", "couponCutoutDots", "crazyMaze", "creaturesButterfly", "creaturesFish",
        "creaturesInsects", "creaturesLadyBug", "crossStitch", "cup", "decoArch", "decoArchColor", "decoBlocks",
        "diamondsGray", "doubleD", "doubleDiamonds", "earth1", "earth2", "earth3", "eclipsingSquares1",
        "eclipsingSquares2", "eggsBlack", "fans", "film", "firecrackers", "flowersBlockPrint", "flowersDaisies",
        "flowersModern1", "flowersModern2", "flowersPansy", "flowersRedRose", "flowersRoses", "flowersTeacup",
        "flowersTiny", "gems", "gingerbreadMan", "gradient", "handmade1", "handmade2", "heartBalloon", "heartGray",
        "hearts", "heebieJeebies", "holly", "houseFunky", "hypnotic", "iceCreamCones", "lightBulb", "lightning1",
        "lightning2", "mapPins", "mapleLeaf", "mapleMuffins", "marquee", "marqueeToothed", "moons", "mosaic",
        "musicNotes", "northwest", "ovals", "packages", "palmsBlack", "palmsColor", "paperClips", "papyrus",
        "partyFavor", "partyGlass", "pencils", "people", "peopleWaving", "peopleHats", "poinsettias", "postageStamp",
        "pumpkin1", "pushPinNote2", "pushPinNote1", "pyramids", "pyramidsAbove", "quadrants", "rings", "safari",
        "sawtooth", "sawtoothGray", "scaredCat", "seattle", "shadowedSquares", "sharksTeeth", "shorebirdTracks",
        "skyrocket", "snowflakeFancy", "snowflakes", "sombrero", "southwest", "stars", "starsTop", "stars3d",
        "starsBlack", "starsShadowed", "sun", "swirligig", "tornPaper", "tornPaperBlack", "trees", "triangleParty",
        "triangles", "triangle1", "triangle2", "triangleCircle1", "triangleCircle2", "shapes1", "shapes2",
        "twistedLines1", "twistedLines2", "vine", "waveline", "weavingAngles", "weavingBraid", "weavingRibbon",
        "weavingStrips", "whiteFlowers", "woodwork", "xIllusions", "zanyTriangles", "zigZag", "zigZagStitch",
        "custom" };
    std::vector<std::string> shadings = { "nil", "clear", "solid", "horzStripe", "vertStripe", "reverseDiagStripe",
        "diagStripe", "horzCross", "diagCross", "thinHorzStripe", "thinVertStripe", "thinReverseDiagStripe",
        "thinDiagStripe", "thinHorzCross", "thinDiagCross", "pct5", "pct10", "pct12", "pct15", "pct20", "pct25",
        "pct30", "pct35", "pct37", "pct40", "pct45", "pct50", "pct55", "pct60", "pct62", "pct65", "pct70", "pct75",
        "pct80", "pct85", "pct87", "pct90", "pct95" };
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    auto folded = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // Only the comparison is folded; the names keep their spelling, which the lookups below need.
    // Digits sort before letters and a shorter name before its extensions, so "pct5" comes after
    // "pct45" and just before "pct50", as number 16.
    auto byFolded = [&](const std::string& a, const std::string& b) { return folded(a) < folded(b); };
    std::sort(borders.begin(), borders.end(), byFolded);
    std::sort(shadings.begin(), shadings.end(), byFolded);
    // The counts are asserted before the loops, so a value missing from either side stops the test
    // here instead of showing up as a long run of shifted numbers.
    ASSERT_EQ(borders.size(), size_t(DOCXHelper::kBorderStyleCount));
    ASSERT_EQ(shadings.size(), size_t(DOCXHelper::kShadingPatternCount));
    for (size_t i = 0; i < borders.size(); ++i) {
        SCOPED_TRACE(borders[i]);
        Ref<String> name = String::CreateFromLatin1(borders[i]);
        // The position in the sorted list is the number itself, so adding or dropping one name
        // moves every number behind it. Borders are checked in both directions, shadings only from
        // name to number.
        EXPECT_EQ(DOCXHelper::GetDOCXBorderLineStyleFromBorderLineString(name.get()), int32_t(i));
        EXPECT_EQ(DOCXHelper::GetBorderLineStringFromDOCXBorderLineStyle(int32_t(i))->UTF8(), borders[i]);
    }
    for (size_t i = 0; i < shadings.size(); ++i) {
        SCOPED_TRACE(shadings[i]);
        Ref<String> name = String::CreateFromLatin1(shadings[i]);
        EXPECT_EQ(DOCXHelper::GetShadingPatternTypeFromShadingTypeString(name.get()), int32_t(i));
    }
}

TEST(DOCXRunProperties, ReadsTheSameUnderEveryPrefix)
{
    // Covers the ways a property can be written: an element without a value, an explicit "0", an
    // empty value, a theme font and an element with several attributes. caps is left out on
    // purpose of the present flag, which has to tell a property that is off from one that is
    // missing.
    const std::string body = "<w:rPr><w:b/><w:i w:val=\"0\"/><w:sz w:val=\"21\"/><w:noProof w:val=\"0\"/>"
                             "<w:strike/><w:dstrike/><w:u w:val=\"\"/><w:rFonts w:asciiTheme=\"minorHAnsi\"/>"
                             "<w:bdr w:val=\"nil\" w:sz=\"12\"/></w:rPr>";
    for (const std::string& text : Spellings(body)) {
        SCOPED_TRACE(text);
        Ref<XMLDocument> tree = Parse(text);
        Ref<DOCXPart> part = DOCXPart::Create(tree, nullptr, false);
        XMLTag* run = part->GetRootTag();
        Ref<DOCXRunProperties> properties = DOCXRunProperties::Create(part.get(), run, part->Find(run, u"rPr"));
        bool present = false;
        // The flag says whether the element is there and the result whether it is on. An element
        // without w:val is on, i with "0" is off but present, and caps is off and not present.
        EXPECT_TRUE(properties->GetBold(&present));
        EXPECT_TRUE(present);
        EXPECT_FALSE(properties->GetItalic(&present));
        EXPECT_TRUE(present);
        EXPECT_FALSE(properties->GetCaps(&present));
        EXPECT_FALSE(present);
        // sz counts half-points, so 21 is 10.5 points.
        EXPECT_DOUBLE_EQ(properties->GetFontSize(&present), 10.5);
        // noProof reads as on although its value is "0": here the element's presence decides,
        // unlike for i above.
        EXPECT_TRUE(properties->GetNoProof());
        // dstrike stands beside strike in this fragment, and the double line then reads as off
        // though still present.
        EXPECT_FALSE(properties->GetDoubleStrikethrough(&present));
        EXPECT_TRUE(present);
        // The empty value counts as a single underline, as in the codec test above.
        EXPECT_EQ(properties->GetUnderlineStyle(&present), 1);
        EXPECT_TRUE(properties->GetUseThemeBodyFont_());
        ASSERT_TRUE(properties->GetBorderLineProperty());
        EXPECT_EQ(properties->GetBorderLineProperty()->GetStyle(), 108);
        EXPECT_EQ(properties->GetBorderLineProperty()->GetThickness(), 12u);
        // Reading must not mark the part as changed.
        EXPECT_FALSE(part->IsChanged());
    }
}

TEST(DOCXRunProperties, SettersPatchInSchemaOrderUnderThePartsPrefix)
{
    struct Case {
        std::string root, prefix;
    };
    const Case cases[] = { { "<w:r xmlns:w=\"" + std::string(kW) + "\"><w:t>x</w:t></w:r>", "w:" },
        { "<ns0:r xmlns:ns0=\"" + std::string(kW) + "\"><ns0:t>x</ns0:t></ns0:r>", "ns0:" },
        { "<r xmlns=\"" + std::string(kW) + "\"><t>x</t></r>", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Ref<XMLDocument> tree = Parse(c.root);
        Ref<DOCXPart> part = DOCXPart::Create(tree, nullptr, false);
        // The run has no rPr yet, so null is passed and the first setter has to create the
        // element.
        Ref<DOCXRunProperties> properties = DOCXRunProperties::Create(part.get(), part->GetRootTag(), nullptr);
        DOCXCharacterStyleValues style;
        style.mask = 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x40;
        style.fontName = String::Create(u"Arial");
        // In half-points 10.75 is 21.5, and the value written is the whole number 21.
        style.fontSize = 10.75;
        style.textColor = 0xFF0000FF;
        style.underline = 1;
        style.bold = style.italic = true;
        properties->ModifyCharacterStyle(&style, true);
        EXPECT_TRUE(part->IsChanged());
        // The new rPr is looked for at index 0 because it must come before the run's text.
        XMLTag* rPr = part->GetRootTag()->GetSubTag(0);
        ASSERT_TRUE(part->Is(*rPr, u"rPr"));
        std::vector<std::string> names;
        for (uint32_t i = 0; i < rPr->GetSubTagCount(); ++i)
            names.push_back(String::Create(rPr->GetSubTag(i)->NameView())->UTF8());
        // The order is the schema's, not the order in which the values were set above. The size is
        // written twice, as sz and as szCs for complex scripts.
        const std::vector<std::string> expected = { c.prefix + "rFonts", c.prefix + "b", c.prefix + "i",
            c.prefix + "color", c.prefix + "sz", c.prefix + "szCs", c.prefix + "u" };
        EXPECT_EQ(names, expected);
        EXPECT_EQ(part->GetAttribute(part->Find(rPr, u"sz"), u"val")->UTF8(), "21");
        // Read back through a new wrapper.
        Ref<DOCXRunProperties> again = DOCXRunProperties::Create(part.get(), part->GetRootTag(), rPr);
        // A second wrapper reads from the tree, so these values show what was written and not what
        // the first wrapper may remember. The low byte of 0xFF0000FF is not part of the stored
        // colour.
        EXPECT_TRUE(again->GetBold());
        EXPECT_EQ(again->GetColor_()->UTF8(), "FF0000");
        EXPECT_EQ(again->GetFont_()->UTF8(), "Arial");
        // Clearing removes the children again.
        again->ModifyCharacterStyle(nullptr, true);
        // The rPr element itself stays in the run; only its children are gone, so the same pointer
        // can be used for the next check.
        EXPECT_EQ(rPr->GetSubTagCount(), 0u);
        // The underline colour needs an underline.
        again->SetUnderlineColor(KSTR("00FF00"));
        EXPECT_EQ(rPr->GetSubTagCount(), 0u);
        // The output is well formed and keeps the namespace.
        std::string written = Serialise(*tree);
        EXPECT_NE(written.find(kW), std::string::npos);
        Parse(written);
    }
}

TEST(DOCXParagraphProperties, GettersAndSetters)
{
    // The fragment mixes plain switches, a frame without most of its attributes, both kinds of
    // first-line indent at once and a left indent too large for 16 bits.
    Ref<XMLDocument> tree = Parse("<w:p xmlns:w=\"" + std::string(kW)
        + "\"><w:pPr><w:pStyle w:val=\"H1\"/><w:keepNext/><w:keepLines w:val=\"0\"/>"
          "<w:framePr w:anchorLock=\"true\"/><w:spacing w:before=\"120\" w:line=\"240\" w:lineRule=\"AtLeast\"/>"
          "<w:ind w:hanging=\"360\" w:firstLine=\"720\" w:left=\"70000\"/>"
          "</w:pPr><w:r/></w:p>");
    Ref<DOCXPart> part = DOCXPart::Create(tree, nullptr, false);
    XMLTag* p = part->GetRootTag();
    Ref<DOCXParagraphProperties> properties = DOCXParagraphProperties::Create(part.get(), p, part->Find(p, u"pPr"));
    bool present = false;
    EXPECT_TRUE(properties->GetKeepNext(&present));
    EXPECT_TRUE(present);
    EXPECT_FALSE(properties->GetKeepLines(&present));
    EXPECT_TRUE(present);
    EXPECT_FALSE(properties->GetWidowControl(&present));
    EXPECT_FALSE(present);
    // With hanging and firstLine both present the hanging indent wins, and it is returned as a
    // negative position: -360, not 720.
    EXPECT_EQ(properties->GetFirstLeftMargin(&present), -360);
    EXPECT_EQ(properties->GetSpacingLineRuleType(&present), 3);
    // 16-bit fields wrap a value beyond them, as the model holds them.
    EXPECT_EQ(properties->GetLeftMargin(&present), int16_t(70000 - 65536));
    ASSERT_TRUE(properties->GetTextFrameProperties());
    EXPECT_FALSE(properties->GetTextFrameProperties()->GetAnchorLock());
    // A frame without a lines attribute counts one line, and one without a width reports false
    // instead of giving a value.
    EXPECT_EQ(properties->GetTextFrameProperties()->GetLines(), 1);
    EXPECT_FALSE(properties->GetTextFrameProperties()->GetWidth(nullptr));

    // New children go to their schema places: numPr after framePr, jc after
    // ind; clearing the last attribute drops the element.
    properties->GetNumberProperties()->SetValues(2, KSTR("5"));
    properties->SetAlign(KSTR("center"));
    // Removes the line value and its rule. The element keeps its before attribute, so spacing is
    // still in the list of names below.
    properties->SetSpacingLine(nullptr, nullptr);
    XMLTag* pPr = part->Find(p, u"pPr");
    std::vector<std::string> names;
    for (uint32_t i = 0; i < pPr->GetSubTagCount(); ++i)
        names.push_back(String::Create(pPr->GetSubTag(i)->NameView())->UTF8());
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "w:pStyle", "w:keepNext", "w:keepLines", "w:framePr", "w:numPr", "w:spacing", "w:ind", "w:jc" }));
    XMLTag* numPr = part->Find(pPr, u"numPr");
    // ilvl has to stand before numId, whichever of the two is written first.
    EXPECT_TRUE(part->Is(*numPr->GetSubTag(0), u"ilvl"));
    EXPECT_TRUE(part->Is(*numPr->GetSubTag(1), u"numId"));
    EXPECT_TRUE(part->FindAttribute(part->Find(pPr, u"spacing"), u"before"));
    properties->SetSpacingBefore(nullptr);
    // before was the last attribute left on spacing, so the element went with it.
    EXPECT_FALSE(part->Find(pPr, u"spacing"));
    // Being in a list depends here on the paragraph's own numbering, as no second source is
    // passed. Once the numPr element is removed, the same question gives false.
    EXPECT_TRUE(DOCXHelper::IsInList(properties->GetNumberProperties(), nullptr));
    properties->GetNumberProperties()->RemoveXMLPropertiesTag();
    EXPECT_FALSE(part->Find(pPr, u"numPr"));
    EXPECT_FALSE(DOCXHelper::IsInList(properties->GetNumberProperties(), nullptr));

    // A paragraph without properties gets them first.
    Ref<XMLDocument> bare = Parse("<w:p xmlns:w=\"" + std::string(kW) + "\"><w:r/></w:p>");
    Ref<DOCXPart> barePart = DOCXPart::Create(bare, nullptr, false);
    Ref<DOCXParagraphProperties> made
        = DOCXParagraphProperties::Create(barePart.get(), barePart->GetRootTag(), nullptr);
    made->SetLeftIndent(KSTR("720"));
    // pPr must be the first child of a paragraph, so it is put in front of the run that is already
    // there.
    EXPECT_TRUE(barePart->Is(*barePart->GetRootTag()->GetSubTag(0), u"pPr"));
}

TEST(DOCXParts, StylesNumberingNotesAndTheme)
{
    const std::string w = std::string(kW);
    // Holds two paragraph styles marked as default, a character style whose default attribute says
    // "false" and a style without pPr beside one whose pPr is empty.
    Ref<XMLDocument> styles = Parse("<w:styles xmlns:w=\"" + w
        + "\"><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"A\"/>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"B\"><w:pPr/></w:style>"
          "<w:style w:type=\"character\" w:default=\"false\" w:styleId=\"C\"/>"
          "<w:style w:type=\"numbering\" w:styleId=\"N\"/></w:styles>");
    Ref<DOCXStyles> table = DOCXStyles::Create(nullptr);
    table->ReadFromPart(DOCXPart::Create(styles, nullptr, false));
    ASSERT_TRUE(table->GetDefaultParagraphStyle());
    // With two defaults of the same type the later one, B, wins. The character style's "false" is
    // read as a value, so its mere presence does not make C a default.
    EXPECT_EQ(table->GetDefaultParagraphStyle()->GetStyleId()->UTF8(), "B");
    EXPECT_FALSE(table->GetDefaultCharacterStyle());
    // The document default of 24 half-points is 12 points.
    EXPECT_DOUBLE_EQ(table->GetDocDefaults()->GetDOCXRunProperties()->GetFontSize(), 12);
    bool present = false;
    // A style with no pPr at all answers true, while one with an empty pPr answers false and not
    // present, so the two cases must not be merged.
    EXPECT_TRUE(table->FindDOCXStyle(KSTR("A"))->GetWidowControl(&present));
    EXPECT_FALSE(table->FindDOCXStyle(KSTR("B"))->GetWidowControl(&present));
    EXPECT_FALSE(present);
    EXPECT_EQ(table->FindDOCXStyle(KSTR("N"))->GetStyleType(), 3);

    Ref<XMLDocument> numbering = Parse("<w:numbering xmlns:w=\"" + w
        + "\"><w:abstractNum w:abstractNumId=\"0\"/><w:abstractNum w:abstractNumId=\"5\"><w:styleLink "
          "w:val=\"S\"/></w:abstractNum><w:abstractNum w:abstractNumId=\"2\"><w:numStyleLink w:val=\"S\"/>"
          "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"3\">"
          "<w:abstractNumId w:val=\"2\"/><w:lvlOverride/></w:num></w:numbering>");
    Ref<DOCXNumbering> lists = DOCXNumbering::Create(DOCXPart::Create(numbering, nullptr, false));
    // The next id is one above the highest in use, not one above the last in the file: the ids are
    // 0, 5 and 2, so it is 6.
    EXPECT_EQ(lists->GetAndUpdateNextAbstractListNumber(), 6u);
    EXPECT_EQ(lists->GetAndUpdateNextListNumber_(), 4u);
    // Each call uses up an id even when no list is added in between; the highest in use is still
    // 3, yet the second call gives 5.
    EXPECT_EQ(lists->GetAndUpdateNextListNumber_(), 5u);
    EXPECT_TRUE(lists->FindListNum(KSTR("3"))->HasOverride());
    // Definition 2 holds only a numStyleLink to the style S. Passing true follows it to the
    // definition whose styleLink names S, which is 5; passing false returns definition 2 itself.
    EXPECT_EQ(lists->FindListAbstractNum(KSTR("2"), true)->GetAbstractNumId()->UTF8(), "5");
    EXPECT_EQ(lists->FindListAbstractNum(KSTR("2"), false)->GetAbstractNumId()->UTF8(), "2");

    // Ids at the top of the range never wrap to ids in use.
    Ref<XMLDocument> top = Parse("<w:numbering xmlns:w=\"" + w
        + "\"><w:abstractNum w:abstractNumId=\"4294967295\"/><w:abstractNum w:abstractNumId=\"0\"/>"
          "<w:num w:numId=\"4294967294\"/><w:num w:numId=\"x\"/></w:numbering>");
    Ref<DOCXNumbering> saturated = DOCXNumbering::Create(DOCXPart::Create(top, nullptr, false));
    // One above 4294967295 would wrap to 0 in 32 bits, and 0 is taken, so the next id is 1.
    EXPECT_EQ(saturated->GetAndUpdateNextAbstractListNumber(), 1u);
    // The last 32-bit value can still be handed out. Once a list with that id is added, the next
    // one is 1 again. The id "x" is not a number and must not disturb the count.
    EXPECT_EQ(saturated->GetAndUpdateNextListNumber_(), 4294967295u);
    saturated->AddListNum(DOCXListNum::Create(saturated.get(), String::Create(u"4294967295"), nullptr, nullptr, false));
    EXPECT_EQ(saturated->GetAndUpdateNextListNumber_(), 1u);

    Ref<XMLDocument> notes = DOCXHelper::SetupFootnotes();
    Ref<DOCXFootEndnotes> footnotes = DOCXFootEndnotes::Create(DOCXPart::Create(notes, nullptr, true), true);
    // The new tree already holds the separator entries, which are not counted as notes.
    EXPECT_EQ(footnotes->GetCount(), 0u);
    DOCXFootEndnote* first = footnotes->CreateNextFootnoteEntry(KSTR("a & b"));
    EXPECT_EQ(first->GetId()->UTF8(), "1");
    footnotes->CreateNextFootnoteEntry(KSTR("two"));
    footnotes->CreateNextFootnoteEntry(KSTR("three"));
    footnotes->DeleteFootnoteEntry(KSTR("2"));
    // Notes 1, 2 and 3 were made and 2 was deleted; the next id is 4, so a freed id is not used
    // again.
    EXPECT_EQ(footnotes->CreateNextFootnoteEntry(nullptr)->GetId()->UTF8(), "4");
    // Notes 1, 3 and 4 plus the two separators make five children.
    EXPECT_EQ(notes->GetRootTag()->GetSubTagCount(), 5u); // separators stay
    Ref<DOCXFootEndnotes> reread
        = DOCXFootEndnotes::Create(DOCXPart::Create(Parse(Serialise(*notes)), nullptr, false), true);
    EXPECT_EQ(reread->GetCount(), 3u);
    // After reading back, the next id comes from the highest one in the file, 4. That the tree
    // parses at all shows that the "&" in the first note was escaped when written.
    EXPECT_EQ(reread->GetNextEntryId(), 5u);

    // A note id at the top of the range: the next ids are free ones.
    Ref<XMLDocument> topNotes = Parse("<w:endnotes xmlns:w=\"" + w
        + "\"><w:endnote w:id=\"1\"/><w:endnote w:id=\"4294967295\"/><w:endnote w:id=\"x\"/></w:endnotes>");
    Ref<DOCXFootEndnotes> endnotes = DOCXFootEndnotes::Create(DOCXPart::Create(topNotes, nullptr, false), false);
    // One above the highest id does not fit, so the ids are taken from the free ones at the
    // bottom: 1 is in use, which leaves 2 and then 3.
    EXPECT_EQ(endnotes->CreateNextEndnoteEntry(nullptr)->GetId()->UTF8(), "2");
    EXPECT_EQ(endnotes->CreateNextEndnoteEntry(nullptr)->GetId()->UTF8(), "3");

    Ref<XMLDocument> theme = Parse("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                                   "<a:themeElements><a:fontScheme><a:majorFont><a:latin typeface=\"Head\"/>"
                                   "</a:majorFont></a:fontScheme></a:themeElements></a:theme>");
    Ref<DOCXTheme> fonts = DOCXTheme::Create(theme);
    EXPECT_EQ(fonts->GetHeadingFontName()->UTF8(), "Head");
    // The theme has a majorFont for headings but no minorFont, so the body font is missing and
    // comes back as null, not as the heading font.
    EXPECT_FALSE(fonts->GetBodyFontName());

    Ref<XMLDocument> fontTable = Parse("<w:fonts xmlns:w=\"" + w
        + "\"><w:font w:name=\"Calibri\"><w:panose1 w:val=\"020F0502020204030204\"/><w:family w:val=\"swiss\"/>"
          "<w:sig w:usb0=\"E00002FF\" w:csb0=\"0000019F\"/></w:font></w:fonts>");
    Ref<DOCXFontTable> table2 = DOCXFontTable::Create(DOCXPart::Create(fontTable, nullptr, false));
    DOCXFont* calibri = table2->FindFont(KSTR("Calibri"));
    ASSERT_TRUE(calibri);
    // The values come from the font's child elements and are kept as strings, the signature in its
    // hex spelling.
    EXPECT_EQ(calibri->m_psFamily->UTF8(), "swiss");
    EXPECT_EQ(calibri->m_psSigUsb0->UTF8(), "E00002FF");
}

TEST(DOCXPackage, PartsMadeOnDemandAndSavedBytes)
{
    // Lists the entry names in archive order, so comparing the result checks the order of the
    // parts as well as their presence. If the zip cannot be read, the list is empty and the
    // comparison fails.
    auto entries = [](Data& bytes) {
        std::vector<std::string> names;
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(bytes), nullptr);
        for (uint32_t i = 0; zip && i < zip->GetCount(); ++i)
            names.push_back(zip->GetZippedFileAt(i)->GetFilePath()->UTF8());
        return names;
    };
    Ref<DOCXDocument> fresh = DOCXReaderWriter::NewDOCXDocument();
    RefPtr<Data> plain = fresh->SaveToData();
    ASSERT_TRUE(plain);
    EXPECT_EQ(entries(*plain),
        (std::vector<std::string> { "[Content_Types].xml", "_rels/.rels", "word/styles.xml", "word/document.xml",
            "word/_rels/document.xml.rels", "word/fontTable.xml" }));
    // Saving leaves no part marked as changed.
    EXPECT_FALSE(fresh->HasChangedParts());
    EXPECT_DOUBLE_EQ(fresh->GetDefaultTabStop(), 0.5);

    Ref<DOCXDocument> package = DOCXDocument::Create();
    // The edits are made on a package read back from the saved bytes, so parts made on demand are
    // added to an existing file.
    ASSERT_TRUE(package->ReadFromData(Ref<Data>(*plain)));
    package->GetNumbering();
    package->GetNumbering();
    package->GetFootnotes();
    XMLDocument* settings = package->GetOrCreateSettingsXMLDocument();
    // The new settings part starts with the same tab stop that the document without settings
    // reported.
    EXPECT_DOUBLE_EQ(package->GetDefaultTabStop(), 0.5);
    DOCXPart* settingsPart = package->GetSettingsPart();
    settingsPart->SetAttribute(settingsPart->Find(settings->GetRootTag(), u"defaultTabStop"), u"val", KSTR("360"));
    // The value is stored in twips and returned in inches: 360 / 1440 is 0.25.
    EXPECT_DOUBLE_EQ(package->GetDefaultTabStop(), 0.25);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    // Asking for the numbering twice adds one entry only. The new parts stand in the order they
    // were first asked for, ahead of the font table, which stays last.
    EXPECT_EQ(entries(*saved),
        (std::vector<std::string> { "[Content_Types].xml", "_rels/.rels", "word/styles.xml", "word/document.xml",
            "word/_rels/document.xml.rels", "word/numbering.xml", "word/footnotes.xml", "word/settings.xml",
            "word/fontTable.xml" }));

    Ref<DOCXDocument> reread = DOCXDocument::Create();
    ASSERT_TRUE(reread->ReadFromData(Ref<Data>(*saved)));
    ASSERT_TRUE(reread->GetNumberingIfAny());
    ASSERT_TRUE(reread->GetFootnotesIfAny());
    // The endnotes were never asked for, and the IfAny getter does not create them, unlike
    // GetNumbering and GetFootnotes.
    EXPECT_FALSE(reread->GetEndnotesIfAny());
    EXPECT_DOUBLE_EQ(reread->GetDefaultTabStop(), 0.25);
    // One Override and one relationship per part, with its fixed id.
    std::string types = Serialise(*reread->GetContentTypes()->GetXMLDocument());
    std::string rels = Serialise(*reread->GetMainPartRelationships()->GetXMLDocument());
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        // Moving on by the length of the match keeps the loop from finding the same place again.
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    };
    EXPECT_EQ(count(types, "/word/numbering.xml"), 1u);
    EXPECT_EQ(count(types, "/word/footnotes.xml"), 1u);
    EXPECT_EQ(count(rels, "Id=\"rIdNumbering\""), 1u);
    EXPECT_EQ(count(rels, "Id=\"rIdFootnotes\""), 1u);
    EXPECT_EQ(count(rels, "Id=\"rIdSettings\""), 1u);
    // A save without edits keeps every entry's bytes.
    RefPtr<Data> again = reread->SaveToData();
    RefPtr<ZipFile> a = ZipHelper::ReadZipFileFromData(Ref<Data>(*saved), nullptr);
    RefPtr<ZipFile> b = ZipHelper::ReadZipFileFromData(Ref<Data>(*again), nullptr);
    // Both archives are checked before use, and their counts before the loop, which goes by a's
    // count and reads b at the same index.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetCount(), b->GetCount());
    for (uint32_t i = 0; i < a->GetCount(); ++i) {
        SCOPED_TRACE(a->GetZippedFileAt(i)->GetFilePath()->UTF8());
        // The entries are compared after decompression, so the check concerns the parts' own bytes
        // and not how the zip packed them.
        RefPtr<Data> x = ZipHelper::Decompress(a->GetZippedFileAt(i));
        RefPtr<Data> y = ZipHelper::Decompress(b->GetZippedFileAt(i));
        ASSERT_TRUE(x && y);
        // This form of std::equal takes both ends, so a difference in length also counts as
        // unequal.
        EXPECT_TRUE(std::equal(x->Span().begin(), x->Span().end(), y->Span().begin(), y->Span().end()));
    }
    // Two calls in a row must give different strings, so that each shape gets its own type.
    EXPECT_NE(reread->GetNextShapeTypeAsString()->UTF8(), reread->GetNextShapeTypeAsString()->UTF8());

    // An edit made on the main tree reaches the file once the part is
    // marked changed (as the drawing edits do), and only then.
    DOCXPart* main = reread->GetMainDocumentPart();
    XMLTag* body = main->Find(main->GetRootTag(), u"body");
    ASSERT_TRUE(body);
    // Changes the element directly, without going through the part, so the part does not learn of
    // the edit.
    body->SetAttributeEx(KSTR("data-mark"), KSTR("1"), false, true);
    auto mainText = [](Data& bytes) {
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(bytes), nullptr);
        RefPtr<Data> part = ZipHelper::Decompress(zip->FindZippedFile(KSTR("word/document.xml")));
        return std::string(reinterpret_cast<const char*>(part->Bytes()), part->Length());
    };
    // The save returns the main document without the attribute, though the tree in memory already
    // has it. After MarkPartChanged the same tree is written out.
    EXPECT_EQ(mainText(*reread->SaveToData()).find("data-mark"), std::string::npos);
    reread->MarkPartChanged(reread->GetMainPartXMLDocument());
    EXPECT_NE(mainText(*reread->SaveToData()).find("data-mark"), std::string::npos);
}
