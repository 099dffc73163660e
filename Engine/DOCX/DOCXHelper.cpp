/*
 * Converts between the strings found in WordprocessingML and VML markup and the numbers, colors
 * and fixed XML parts the document model works with. The name conversions are table driven: a name
 * becomes its position in a constant table, and the reverse call turns the position back into a
 * string that is made once and kept. Missing and unknown names get a default chosen per method
 * rather than an error. The Setup methods build new parts from literal markup through one strict
 * parse. The attribute and run helpers resolve prefixes through a namespace scope, so the caller
 * must pass the scope that matches the element's place in the tree.
 */
#include "Engine/DOCX/DOCXHelper.h"

#include <algorithm>

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXParagraphProperties.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Platform/Foundation/Exception.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace kelmo {

namespace {

// Styles made from this table are the position plus one, which leaves 0 for a name that is not
// listed. Inserting or reordering entries renumbers the styles in both directions, so the order
// here is part of the contract.
constexpr std::u16string_view kUnderlines[] = { u"single", u"dash", u"dashDotDotHeavy", u"dashDotHeavy", u"dashedHeavy",
    u"dashLong", u"dashLongHeavy", u"dotDash", u"dotDotDash", u"dotted", u"dottedHeavy", u"double", u"thick", u"wave",
    u"wavyDouble", u"wavyHeavy", u"words" };

// Indexed by the character style's underline kind.
constexpr std::u16string_view kDocumentUnderlines[] = { u"none", u"single", u"double", u"thick", u"dotted", u"dash",
    u"dotDash", u"dotDotDash", u"wave", u"dashDotDotHeavy", u"dashDotHeavy", u"dashedHeavy", u"dashLong",
    u"dashLongHeavy", u"dottedHeavy", u"wavyDouble", u"wavyHeavy", u"words" };

// The position of a name is its border style number, counted from 0, so "apples" is 0. Names may
// not move without changing what stored numbers mean.
constexpr std::u16string_view kBorders[DOCXHelper::kBorderStyleCount] = { u"apples", u"archedScallops", u"babyPacifier",
    u"babyRattle", u"balloons3Colors", u"balloonsHotAir", u"basicBlackDashes", u"basicBlackDots", u"basicBlackSquares",
    u"basicThinLines", u"basicWhiteDashes", u"basicWhiteDots", u"basicWhiteSquares", u"basicWideInline",
    u"basicWideMidline", u"basicWideOutline", u"bats", u"birds", u"birdsFlight", u"cabins", u"cakeSlice", u"candyCorn",
    u"celticKnotwork", u"certificateBanner", u"chainLink", u"champagneBottle", u"checkedBarBlack", u"checkedBarColor",
    u"checkered", u"christmasTree", u"circlesLines", u"circlesRectangles", u"classicalWave", u"clocks", u"compass",
    u"confetti", u"confettiGrays", u"confettiOutline", u"confettiStreamers", u"confettiWhite", u"cornerTriangles",
    u"couponCutoutDashes", u"couponCutoutDots", u"crazyMaze", u"creaturesButterfly", u"creaturesFish",
    u"creaturesInsects", u"creaturesLadyBug", u"crossStitch", u"cup", u"custom", u"dashDotStroked", u"dashed",
    u"dashSmallGap", u"decoArch", u"decoArchColor", u"decoBlocks", u"diamondsGray", u"dotDash", u"dotDotDash",
    u"dotted", u"double", u"doubleD", u"doubleDiamonds", u"doubleWave", u"earth1", u"earth2", u"earth3",
    u"eclipsingSquares1", u"eclipsingSquares2", u"eggsBlack", u"fans", u"film", u"firecrackers", u"flowersBlockPrint",
    u"flowersDaisies", u"flowersModern1", u"flowersModern2", u"flowersPansy", u"flowersRedRose", u"flowersRoses",
    u"flowersTeacup", u"flowersTiny", u"gems", u"gingerbreadMan", u"gradient", u"handmade1", u"handmade2",
    u"heartBalloon", u"heartGray", u"hearts", u"heebieJeebies", u"holly", u"houseFunky", u"hypnotic", u"iceCreamCones",
    u"inset", u"lightBulb", u"lightning1", u"lightning2", u"mapleLeaf", u"mapleMuffins", u"mapPins", u"marquee",
    u"marqueeToothed", u"moons", u"mosaic", u"musicNotes", u"nil", u"none", u"northwest", u"outset", u"ovals",
    u"packages", u"palmsBlack", u"palmsColor", u"paperClips", u"papyrus", u"partyFavor", u"partyGlass", u"pencils",
    u"people", u"peopleHats", u"peopleWaving", u"poinsettias", u"postageStamp", u"pumpkin1", u"pushPinNote1",
    u"pushPinNote2", u"pyramids", u"pyramidsAbove", u"quadrants", u"rings", u"safari", u"sawtooth", u"sawtoothGray",
    u"scaredCat", u"seattle", u"shadowedSquares", u"shapes1", u"shapes2", u"sharksTeeth", u"shorebirdTracks", u"single",
    u"skyrocket", u"snowflakeFancy", u"snowflakes", u"sombrero", u"southwest", u"stars", u"stars3d", u"starsBlack",
    u"starsShadowed", u"starsTop", u"sun", u"swirligig", u"thick", u"thickThinLargeGap", u"thickThinMediumGap",
    u"thickThinSmallGap", u"thinThickLargeGap", u"thinThickMediumGap", u"thinThickSmallGap", u"thinThickThinLargeGap",
    u"thinThickThinMediumGap", u"thinThickThinSmallGap", u"threeDEmboss", u"threeDEngrave", u"tornPaper",
    u"tornPaperBlack", u"trees", u"triangle1", u"triangle2", u"triangleCircle1", u"triangleCircle2", u"triangleParty",
    u"triangles", u"triple", u"twistedLines1", u"twistedLines2", u"vine", u"wave", u"waveline", u"weavingAngles",
    u"weavingBraid", u"weavingRibbon", u"weavingStrips", u"whiteFlowers", u"woodwork", u"xIllusions", u"zanyTriangles",
    u"zigZag", u"zigZagStitch" };

// The pattern type is the position in this table. "clear" has to stay first because 0 is also what
// missing and unknown names turn into.
constexpr std::u16string_view kShadings[DOCXHelper::kShadingPatternCount] = { u"clear", u"diagCross", u"diagStripe",
    u"horzCross", u"horzStripe", u"nil", u"pct10", u"pct12", u"pct15", u"pct20", u"pct25", u"pct30", u"pct35", u"pct37",
    u"pct40", u"pct45", u"pct5", u"pct50", u"pct55", u"pct60", u"pct62", u"pct65", u"pct70", u"pct75", u"pct80",
    u"pct85", u"pct87", u"pct90", u"pct95", u"reverseDiagStripe", u"solid", u"thinDiagCross", u"thinDiagStripe",
    u"thinHorzCross", u"thinHorzStripe", u"thinReverseDiagStripe", u"thinVertStripe", u"vertStripe" };

// Runs parallel to kHighlightColors: entry i of one names entry i of the other, so both must be
// changed together. The order also settles ties in the nearest color search.
constexpr std::u16string_view kHighlightNames[]
    = { u"black", u"blue", u"cyan", u"green", u"magenta", u"red", u"yellow", u"white", u"darkBlue", u"darkCyan",
          u"darkGreen", u"darkMagenta", u"darkRed", u"darkYellow", u"darkGray", u"lightGray" };
// Plain 0xRRGGBB without alpha, unlike the colors passed to the methods, which carry alpha in the
// low byte.
constexpr uint32_t kHighlightColors[] = { 0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00,
    0xFFFFFF, 0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0 };

// The preset of each VML shape type number ("o:spt") that has one.
struct VMLShapePreset {
    // Used directly as an array index when the lookup is built, so it must stay within 0 to 202.
    int32_t type;
    std::u16string_view name;
};
// Kept in ascending order of type, with gaps where a number has no preset. Several numbers share a
// name (1, 75, 136 and 202 are all "rect"), so a preset name cannot be turned back into one type
// number.
constexpr VMLShapePreset kVMLShapePresets[] = {
    { 1, u"rect" },
    { 2, u"roundRect" },
    { 3, u"ellipse" },
    { 4, u"diamond" },
    { 5, u"triangle" },
    { 6, u"rtTriangle" },
    { 7, u"parallelogram" },
    { 8, u"trapezoid" },
    { 9, u"hexagon" },
    { 10, u"octagon" },
    { 11, u"plus" },
    { 12, u"star5" },
    { 13, u"rightArrow" },
    { 14, u"thickArrow" },
    { 15, u"homePlate" },
    { 16, u"cube" },
    { 17, u"balloon" },
    { 18, u"seal" },
    { 19, u"arc" },
    { 20, u"line" },
    { 21, u"plaque" },
    { 22, u"can" },
    { 23, u"donut" },
    { 32, u"straightConnector1" },
    { 33, u"bentConnector2" },
    { 34, u"bentConnector3" },
    { 35, u"bentConnector4" },
    { 36, u"bentConnector5" },
    { 37, u"curvedConnector2" },
    { 38, u"curvedConnector3" },
    { 39, u"curvedConnector4" },
    { 40, u"curvedConnector5" },
    { 41, u"callout1" },
    { 42, u"callout2" },
    { 43, u"callout3" },
    { 44, u"accentCallout1" },
    { 45, u"accentCallout2" },
    { 46, u"accentCallout3" },
    { 47, u"borderCallout1" },
    { 48, u"borderCallout2" },
    { 49, u"borderCallout3" },
    { 50, u"accentBorderCallout1" },
    { 51, u"accentBorderCallout2" },
    { 52, u"accentBorderCallout3" },
    { 53, u"ribbon" },
    { 54, u"ribbon2" },
    { 55, u"chevron" },
    { 56, u"pentagon" },
    { 57, u"noSmoking" },
    { 58, u"star8" },
    { 59, u"star16" },
    { 60, u"star32" },
    { 61, u"wedgeRectCallout" },
    { 62, u"wedgeRoundRectCallout" },
    { 63, u"wedgeEllipseCallout" },
    { 64, u"wave" },
    { 65, u"foldedCorner" },
    { 66, u"leftArrow" },
    { 67, u"downArrow" },
    { 68, u"upArrow" },
    { 69, u"leftRightArrow" },
    { 70, u"upDownArrow" },
    { 71, u"irregularSeal1" },
    { 72, u"irregularSeal2" },
    { 73, u"lightningBolt" },
    { 74, u"heart" },
    { 75, u"rect" },
    { 76, u"quadArrow" },
    { 77, u"leftArrowCallout" },
    { 78, u"rightArrowCallout" },
    { 79, u"upArrowCallout" },
    { 80, u"downArrowCallout" },
    { 81, u"leftRightArrowCallout" },
    { 82, u"upDownArrowCallout" },
    { 83, u"quadArrowCallout" },
    { 84, u"bevel" },
    { 85, u"leftBracket" },
    { 86, u"rightBracket" },
    { 87, u"leftBrace" },
    { 88, u"rightBrace" },
    { 89, u"leftUpArrow" },
    { 90, u"bentUpArrow" },
    { 91, u"bentArrow" },
    { 92, u"star24" },
    { 93, u"stripedRightArrow" },
    { 94, u"notchedRightArrow" },
    { 95, u"blockArc" },
    { 96, u"smileyFace" },
    { 97, u"verticalScroll" },
    { 98, u"horizontalScroll" },
    { 99, u"circularArrow" },
    { 101, u"uturnArrow" },
    { 102, u"curvedRightArrow" },
    { 103, u"curvedLeftArrow" },
    { 104, u"curvedUpArrow" },
    { 105, u"curvedDownArrow" },
    { 106, u"cloudCallout" },
    { 107, u"ellipseRibbon" },
    { 108, u"ellipseRibbon2" },
    { 109, u"flowChartProcess" },
    { 110, u"flowChartDecision" },
    { 111, u"flowChartInputOutput" },
    { 112, u"flowChartPredefinedProcess" },
    { 113, u"flowChartInternalStorage" },
    { 114, u"flowChartDocument" },
    { 115, u"flowChartMultidocument" },
    { 116, u"flowChartTerminator" },
    { 117, u"flowChartPreparation" },
    { 118, u"flowChartManualInput" },
    { 119, u"flowChartManualOperation" },
    { 120, u"flowChartConnector" },
    { 121, u"flowChartPunchedCard" },
    { 122, u"flowChartPunchedTape" },
    { 123, u"flowChartSummingJunction" },
    { 124, u"flowChartOr" },
    { 125, u"flowChartCollate" },
    { 126, u"flowChartSort" },
    { 127, u"flowChartExtract" },
    { 128, u"flowChartMerge" },
    { 129, u"flowChartOfflineStorage" },
    { 130, u"flowChartOnlineStorage" },
    { 131, u"flowChartMagneticTape" },
    { 132, u"flowChartMagneticDisk" },
    { 133, u"flowChartMagneticDrum" },
    { 134, u"flowChartDisplay" },
    { 135, u"flowChartDelay" },
    { 136, u"rect" },
    { 140, u"chevron" },
    { 176, u"flowChartAlternateProcess" },
    { 177, u"flowChartOffpageConnector" },
    { 182, u"leftRightUpArrow" },
    { 183, u"sun" },
    { 184, u"moon" },
    { 185, u"bracketPair" },
    { 186, u"bracePair" },
    { 187, u"star4" },
    { 188, u"doubleWave" },
    { 189, u"actionButtonBlank" },
    { 190, u"actionButtonHome" },
    { 191, u"actionButtonHelp" },
    { 192, u"actionButtonInformation" },
    { 193, u"actionButtonForwardNext" },
    { 194, u"actionButtonBackPrevious" },
    { 195, u"actionButtonEnd" },
    { 196, u"actionButtonBeginning" },
    { 197, u"actionButtonReturn" },
    { 198, u"actionButtonDocument" },
    { 199, u"actionButtonSound" },
    { 200, u"actionButtonMovie" },
    { 201, u"hostControl" },
    { 202, u"rect" },
};
// Numbers 0 to 202.
constexpr int32_t kVMLShapeTypeCount = 203;
// Only the last entry is compared, which bounds the whole table just because it is sorted by type.
// Adding a higher number means raising kVMLShapeTypeCount as well, or the array filled from this
// table would be indexed past its end.
static_assert(
    std::size(kVMLShapePresets) && kVMLShapePresets[std::size(kVMLShapePresets) - 1].type == kVMLShapeTypeCount - 1);

// The immortal string of a table entry, made once per entry.
template <size_t N> String* ConstantOf(const std::u16string_view (&table)[N], size_t index)
{
    // The cache belongs to the array length N and not to the particular table, as N is the only
    // template parameter. Tables passed here must therefore differ in length (17 and 18 entries
    // for the two underline tables); two of equal length would return each other's strings.
    static String* s_constants[N] = {};
    if (!s_constants[index])
        s_constants[index] = String::CreateConstant(table[index]);
    // The pointer is never released by this file, so callers get it as a plain borrowed pointer.
    return s_constants[index];
}

// Lets a null string, such as an attribute that is absent, take the same path as an empty one.
// Callers run it before IndexOf, which dereferences its text unchecked.
bool IsEmpty(const String* text)
{
    return !text || text->IsEmpty();
}

// Index of the text in the table, or -1.
template <size_t N> int32_t IndexOf(const std::u16string_view (&table)[N], const String* text)
{
    // A linear, case-sensitive comparison: "Single" does not match "single".
    for (size_t i = 0; i < N; ++i)
        if (table[i] == text->View())
            return static_cast<int32_t>(i);
    return -1;
}

// Converts a finite double to the destination's range, clamping beyond it.
template <typename T> T Clamp(double value)
{
    // Only NaN differs from itself. It has to be caught first, since it would fail both range
    // tests below and converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    // Comparing in double before the cast matters because casting an out-of-range double is
    // undefined behavior. With int16_t, 40000.0 gives 32767.
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (value <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // Drops the fraction toward zero instead of rounding: 12.9 becomes 12 and -12.9 becomes -12.
    return static_cast<T>(std::trunc(value));
}

// Starts with a space so that it can be appended straight after an element name. The parts that
// use it share this one set of prefixes, and content added to them later can rely on those
// bindings.
constexpr std::string_view kNineDeclarations
    = " xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
      " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
      " xmlns:v=\"urn:schemas-microsoft-com:vml\""
      " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
      " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
      " xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"";

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

} // namespace

int16_t DOCXHelper::EMUToTwips(int32_t emu)
{
    // Goes through centimeters (360000 EMU each) and inches to twips: 914400 EMU is 2.54 cm, 1
    // inch, 1440 twips. One twip is 635 EMU, so anything above about 20.8 million EMU saturates at
    // 32767.
    return Clamp<int16_t>(static_cast<double>(emu) / 360000.0 / 2.54 * 1440.0);
}

int32_t DOCXHelper::TwipsToEMU(int16_t twips)
{
    // The inverse path: 1440 twips is 1 inch, 2.54 cm, 914400 EMU. The largest int16_t input gives
    // about 20.8 million, well inside int32_t, so the clamp serves here only to drop the fraction.
    return Clamp<int32_t>(static_cast<double>(twips) / 1440.0 * 2.54 * 360000.0);
}

// Reads the digits at the start and ignores what follows, so "12pt" gives 12. Null, an empty
// string and text that starts with a sign or a space all give 0, which cannot be told from a
// written "0".
uint32_t DOCXHelper::LeadingUnsigned(const String* text)
{
    if (!text)
        return 0;
    uint64_t value = 0;
    for (char16_t unit : text->View()) {
        if (unit < u'0' || unit > u'9')
            break;
        // The value is capped after each digit, so the next multiplication starts from at most
        // UINT32_MAX and cannot overflow 64 bits. A longer number ends up as UINT32_MAX instead of
        // wrapping.
        value = std::min<uint64_t>(value * 10 + (unit - u'0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(value);
}

RefPtr<String> DOCXHelper::ColorStringFromColor(uint32_t color)
{
    // Colors are 0xRRGGBBAA. Zero alpha means no color at all and is reported as null; other alpha
    // values are dropped from the text.
    if ((color & 0xFF) == 0)
        return nullptr;
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    // Takes the six nibbles above the alpha byte, highest first: 0xFF8000FF gives "FF8000".
    for (int shift = 28; shift >= 8; shift -= 4)
        text.push_back(kDigits[(color >> shift) & 0xF]);
    return String::Create(std::move(text));
}

Ref<MutableString> DOCXHelper::ShapeColorStringFromColor(uint32_t color)
{
    Ref<MutableString> text = MutableString::Create(u"#");
    // A color with zero alpha has no digits, so the result is then "#" alone and never null.
    if (RefPtr<String> digits = ColorStringFromColor(color))
        text->Append(*digits);
    return text;
}

String* DOCXHelper::HighlightNameFromColor(uint32_t color)
{
    // Zero alpha means no highlight, which callers see as null rather than as the nearest name.
    if ((color & 0xFF) == 0)
        return nullptr;
    // Without the alpha byte the value lines up with the 0xRRGGBB entries of the table.
    const uint32_t rgb = color >> 8;
    size_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < std::size(kHighlightColors); ++i) {
        int64_t distance = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            // Signed 64-bit arithmetic, because a channel can be smaller than the table's. The
            // squared channel differences add up to the squared distance in RGB space.
            int64_t delta = static_cast<int64_t>((rgb >> shift) & 0xFF) - ((kHighlightColors[i] >> shift) & 0xFF);
            distance += delta * delta;
        }
        // The strict comparison keeps the earlier entry on a tie. 0x404040 is 12288 away from
        // black, darkBlue and darkGray alike, and comes out as "black".
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return ConstantOf(kHighlightNames, best);
}

bool DOCXHelper::ColorFromHighlightName(const String* name, uint32_t* color)
{
    // The empty test comes first so that IndexOf never sees null. On a false result the output
    // color is left as the caller had it; on success it gets full alpha, so "yellow" yields
    // 0xFFFF00FF.
    const int32_t index = IsEmpty(name) ? -1 : IndexOf(kHighlightNames, name);
    if (index < 0)
        return false;
    *color = kHighlightColors[index] << 8 | 0xFF;
    return true;
}

int32_t DOCXHelper::GetDOCXUnderlineStyleFromUnderlineString(const String* text)
{
    // Missing text counts as "single", which is style 1 in this numbering.
    if (IsEmpty(text))
        return 1;
    // An unknown name gives -1 and so becomes 0, while "dash" at position 1 becomes 2. "none" is
    // not in this table and also gives 0.
    return IndexOf(kUnderlines, text) + 1;
}

int32_t DOCXHelper::DocumentUnderlineStyleFromUnderlineString(const String* text)
{
    // Here the style is the position itself: 0 is "none" and 1 is "single". These numbers are not
    // interchangeable with those of GetDOCXUnderlineStyleFromUnderlineString, where "dash" is 2
    // and not 5.
    if (IsEmpty(text))
        return 1;
    const int32_t kind = IndexOf(kDocumentUnderlines, text);
    // Unlike the other underline numbering, an unknown name is still an underline and falls back
    // to "single".
    return kind < 0 ? 1 : kind;
}

String* DOCXHelper::UnderlineStringFromDocumentUnderlineStyle(int32_t style)
{
    // A style outside the table has no name; null leaves it to the caller to decide what to write.
    if (style < 0 || style >= static_cast<int32_t>(std::size(kDocumentUnderlines)))
        return nullptr;
    return ConstantOf(kDocumentUnderlines, static_cast<size_t>(style));
}

String* DOCXHelper::GetUnderlineStringFromDOCXUnderlineStyle(int32_t style)
{
    // Styles count from 1 here, so 0, the result for an unknown name, has no string and gives
    // null.
    if (style < 1 || style > static_cast<int32_t>(std::size(kUnderlines)))
        return nullptr;
    return ConstantOf(kUnderlines, static_cast<size_t>(style - 1));
}

int32_t DOCXHelper::GetDOCXSuperSubscriptStyleFromSuperSubscriptString(const String* text)
{
    // The result is 1 for superscript, 2 for subscript and 0 for anything else, "baseline"
    // included.
    if (IsEmpty(text))
        return 0;
    if (text->View() == u"subscript")
        return 2;
    if (text->View() == u"superscript")
        return 1;
    return 0;
}

int32_t DOCXHelper::GetDOCXBorderLineStyleFromBorderLineString(const String* text)
{
    if (IsEmpty(text))
        return kBorderSingle;
    int32_t index = IndexOf(kBorders, text);
    // Missing and unknown names both end as kBorderSingle, so a caller cannot tell a real "single"
    // from a fallback.
    return index < 0 ? kBorderSingle : index;
}

String* DOCXHelper::GetBorderLineStringFromDOCXBorderLineStyle(int32_t style)
{
    if (style < 0 || style >= kBorderStyleCount)
        return nullptr;
    return ConstantOf(kBorders, static_cast<size_t>(style));
}

int32_t DOCXHelper::DOCXBorderStyleToDocumentBorderStyle(int32_t style)
{
    // The two numberings are the same, so only the range is checked. The failure value is -1
    // because 0 is a real style.
    return style >= 0 && style < kBorderStyleCount ? style : -1;
}

// Gives 1 for "autofit" and 2 for "fixed"; 0 stands for a layout that is missing or not
// recognized.
int32_t DOCXHelper::GetLayoutStyleFromLayoutString(const String* text)
{
    if (IsEmpty(text))
        return 0;
    if (text->View() == u"autofit")
        return 1;
    if (text->View() == u"fixed")
        return 2;
    return 0;
}

int32_t DOCXHelper::GetShadingPatternTypeFromShadingTypeString(const String* text)
{
    if (IsEmpty(text))
        return 0;
    int32_t index = IndexOf(kShadings, text);
    // An unknown pattern is treated like a missing one and becomes 0, "clear".
    return index < 0 ? 0 : index;
}

String* DOCXHelper::GetShadingTypeStringFromShadingPatternType(int32_t type)
{
    if (type < 0 || type >= kShadingPatternCount)
        return nullptr;
    return ConstantOf(kShadings, static_cast<size_t>(type));
}

// Null stays null, while empty text gives an empty string. The escaping must be applied just once:
// text that already holds "&lt;" would come out as "&amp;lt;". Quotes pass through unchanged, so
// the result suits element text rather than quoted attribute values.
RefPtr<MutableString> DOCXHelper::ProcessTextForOutput(const String* text)
{
    if (!text)
        return nullptr;
    Ref<MutableString> out = MutableString::Create();
    // The input length is only a starting size, since each escaped character takes four or five
    // units.
    out->Reserve(text->Length());
    for (char16_t unit : text->View()) {
        // XML 1.0 allows no control characters below 0x20 except tab, line feed and carriage
        // return, not even as references, so the others are dropped to keep the part parseable.
        if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r')
            continue;
        if (unit == u'&')
            out->Append(u"&amp;");
        else if (unit == u'<')
            out->Append(u"&lt;");
        else if (unit == u'>')
            out->Append(u"&gt;");
        else
            out->AppendChar(unit);
    }
    return out;
}

bool DOCXHelper::IsInList(DOCXNumberProperties* properties, DOCXDocument*)
{
    // Null properties and a missing or empty number id all mean the paragraph is not in a list.
    return properties && !IsEmpty(properties->GetNumId());
}

// Parses markup that is assembled in this file, so a failure points to a malformed literal or name
// and not to a user's document.
Ref<XMLDocument> DOCXHelper::ParseFixedPart(std::string_view utf8)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), *options);
    // The release below needs a non-null tree, so this call must not return.
    if (!tree)
        EngineException::RaiseReadError();
    return tree.releaseNonNull();
}

Ref<XMLDocument> DOCXHelper::SetupNumbering()
{
    // The part starts as a bare root element with its namespace declarations; definitions are
    // added to the tree later.
    return ParseFixedPart(std::string(kHeader) + "<w:numbering" + std::string(kNineDeclarations) + "/>");
}

// Footnotes and endnotes differ only in their element names, which must carry the "w:" prefix
// because that is what the root's declarations bind.
Ref<XMLDocument> DOCXHelper::DoSetupFootEndnotes(std::u16string_view root, std::u16string_view entry)
{
    // The markup is put together as UTF-8 bytes for the parser, so the UTF-16 names are converted
    // first.
    const std::string rootName = String::Create(root)->UTF8();
    const std::string entryName = String::Create(entry)->UTF8();
    // Builds one special note: a single paragraph without spacing after it, whose only run holds
    // the mark element.
    auto note = [&](const char* type, const char* id, const char* mark) {
        return "<" + entryName + " w:type=\"" + type + "\" w:id=\"" + id
            + "\"><w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r><w:" + mark
            + "/></w:r></w:p></" + entryName + ">";
    };
    // The separator takes id -1 and the continuation separator id 0, so notes added afterwards
    // need other ids.
    return ParseFixedPart(std::string(kHeader) + "<" + rootName + std::string(kNineDeclarations) + ">"
        + note("separator", "-1", "separator") + note("continuationSeparator", "0", "continuationSeparator") + "</"
        + rootName + ">");
}

Ref<XMLDocument> DOCXHelper::SetupFootnotes()
{
    return DoSetupFootEndnotes(u"w:footnotes", u"w:footnote");
}

Ref<XMLDocument> DOCXHelper::SetupEndnotes()
{
    return DoSetupFootEndnotes(u"w:endnotes", u"w:endnote");
}

Ref<XMLDocument> DOCXHelper::SetupSettingsXMLDocument()
{
    // This root declares its own prefixes instead of using kNineDeclarations. The body uses w, m,
    // v and o, so those declarations must stay as long as it does. The default tab stop of 720 is
    // in twips, half an inch.
    static constexpr std::string_view kSettings
        = "<w:settings xmlns:o=\"urn:schemas-microsoft-com:office:office\""
          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
          " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
          " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
          " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
          "<w:zoom w:percent=\"120\"/><w:proofState w:spelling=\"clean\" w:grammar=\"clean\"/>"
          "<w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl w:val=\"doNotCompress\"/>"
          "<w:compat><w:useFELayout/>"
          "<w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
          "w:val=\"14\"/>"
          "<w:compatSetting w:name=\"overrideTableStyleFontSizeAndJustification\" "
          "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"1\"/>"
          "<w:compatSetting w:name=\"enableOpenTypeFeatures\" w:uri=\"http://schemas.microsoft.com/office/word\" "
          "w:val=\"1\"/>"
          "<w:compatSetting w:name=\"doNotFlipMirrorIndents\" w:uri=\"http://schemas.microsoft.com/office/word\" "
          "w:val=\"1\"/></w:compat>"
          "<w:rsids><w:rsidRoot w:val=\"007E2376\"/><w:rsid w:val=\"00026B5E\"/><w:rsid w:val=\"007E2376\"/>"
          "</w:rsids>"
          "<w:mathPr><m:mathFont m:val=\"Cambria Math\"/><m:brkBin m:val=\"before\"/>"
          "<m:brkBinSub m:val=\"--\"/><m:smallFrac m:val=\"off\"/><m:dispDef/><m:lMargin m:val=\"0\"/>"
          "<m:rMargin m:val=\"0\"/><m:defJc m:val=\"centerGroup\"/><m:wrapIndent m:val=\"1440\"/>"
          "<m:intLim m:val=\"subSup\"/><m:naryLim m:val=\"undOvr\"/></w:mathPr>"
          "<w:themeFontLang w:val=\"en-GB\"/>"
          "<w:clrSchemeMapping w:bg1=\"light1\" w:t1=\"dark1\" w:bg2=\"light2\" w:t2=\"dark2\" "
          "w:accent1=\"accent1\" w:accent2=\"accent2\" w:accent3=\"accent3\" w:accent4=\"accent4\" "
          "w:accent5=\"accent5\" w:accent6=\"accent6\" w:hyperlink=\"hyperlink\" "
          "w:followedHyperlink=\"followedHyperlink\"/>"
          "<w:shapeDefaults><o:shapedefaults v:ext=\"edit\" spidmax=\"2050\"/>"
          "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"1\"/></o:shapelayout></w:shapeDefaults>"
          "<w:decimalSymbol w:val=\".\"/><w:listSeparator w:val=\",\"/></w:settings>";
    return ParseFixedPart(std::string(kHeader) + std::string(kSettings));
}

Ref<XMLDocument> DOCXHelper::SetupWebSettingsXMLDocument()
{
    // The Ignorable attribute lists w14, so the w14 declaration has to stay although no element
    // here uses it: a prefix named there must be bound.
    return ParseFixedPart(std::string(kHeader)
        + "<w:webSettings xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
          " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
          " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\">"
          "<w:allowPNG/><w:doNotSaveAsSingleFile/></w:webSettings>");
}

Ref<XMLDocument> DOCXHelper::SetupCommentsXMLDocument()
{
    return ParseFixedPart(std::string(kHeader) + "<w:comments" + std::string(kNineDeclarations) + "/>");
}

// Looks up one property in a CSS-like list such as "position:absolute; width : 20pt", where
// "width" gives "20pt". Names are compared exactly, case included, and the first match wins. A
// property with nothing after its colon gives an empty string, which differs from the nullopt of
// an absent one.
std::optional<std::u16string> DOCXHelper::GetStyleValue(std::u16string_view name, std::u16string_view style)
{
    auto trim = [](std::u16string_view text) {
        while (!text.empty() && XMLHelper::IsWhiteSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && XMLHelper::IsWhiteSpace(text.back()))
            text.remove_suffix(1);
        return text;
    };
    size_t start = 0;
    // With "<=" an empty style still gets one pass over an empty declaration, which matches
    // nothing. After the last declaration start is size + 1, which ends the loop.
    while (start <= style.size()) {
        // A ";" inside double quotes (a quoted font name) is not a separator.
        size_t end = start;
        bool quoted = false;
        // An unclosed quote keeps the scan going to the end of the style, so all that follows it
        // belongs to that one declaration.
        while (end < style.size() && (quoted || style[end] != u';')) {
            if (style[end] == u'"')
                quoted = !quoted;
            ++end;
        }
        std::u16string_view declaration = style.substr(start, end - start);
        size_t colon = declaration.find(u':');
        // Splitting at the first colon leaves later ones in the value. Text without a colon is
        // skipped, and trimming both sides allows spaces around the name and the value.
        if (colon != std::u16string_view::npos && trim(declaration.substr(0, colon)) == name)
            return std::u16string(trim(declaration.substr(colon + 1)));
        start = end + 1;
    }
    return std::nullopt;
}

// Passes the three outcomes on as a string object: null for a null style or an absent property, an
// empty string for a property without a value.
RefPtr<String> DOCXHelper::GetStyleValue(std::u16string_view name, const String* style)
{
    if (!style)
        return nullptr;
    std::optional<std::u16string> value = GetStyleValue(name, style->View());
    return value ? RefPtr<String>(String::Create(*value)) : nullptr;
}

String* DOCXHelper::PrstFromShapeType(int32_t type)
{
    // Type 100 is told apart from the other numbers without a preset: it gives null, while they
    // give "notPrimitive".
    if (type == 100)
        return nullptr;
    // Made once, before any caller sees them: documents open on several
    // threads at a time.
    static const std::array<String*, kVMLShapeTypeCount> s_presets = [] {
        // Value-initialized, so numbers missing from the table stay null and can be recognized
        // below.
        std::array<String*, kVMLShapeTypeCount> presets {};
        for (const VMLShapePreset& preset : kVMLShapePresets)
            presets[size_t(preset.type)] = String::CreateConstant(preset.name);
        return presets;
    }();
    // The range tests must come before the array access, as the type may be any number. Type 24 is
    // in range but has no entry, so it gives "notPrimitive" just as 500 or -1 does.
    if (type < 0 || type >= kVMLShapeTypeCount || !s_presets[size_t(type)])
        return KSTR("notPrimitive");
    return s_presets[size_t(type)];
}

// Reduces an anchor to its vertical part: 0 top, 1 middle, 2 bottom. The centered forms count as
// their plain ones, and unknown values count as top.
int32_t DOCXHelper::TVATFromVTextAnchor(std::u16string_view value)
{
    if (value == u"middle" || value == u"middle-center")
        return 1;
    if (value == u"bottom" || value == u"bottom-center" || value == u"bottom-baseline"
        || value == u"bottom-center-baseline")
        return 2;
    return 0;
}

// Keeps the horizontal centering that TVATFromVTextAnchor drops: 0 to 2 are top, middle and
// bottom, and 3 to 5 the same three centered. "bottom-center" is 5 here and 2 there.
int32_t DOCXHelper::ETATFromVTextAnchor(std::u16string_view value)
{
    if (value == u"middle")
        return 1;
    if (value == u"bottom" || value == u"bottom-baseline")
        return 2;
    if (value == u"top-center" || value == u"top-center-baseline")
        return 3;
    if (value == u"middle-center")
        return 4;
    if (value == u"bottom-center" || value == u"bottom-center-baseline")
        return 5;
    return 0;
}

// Maps a VML arrowhead name to the model's style number. "none" and unknown names both give 0, no
// arrowhead.
int32_t DOCXHelper::GetArrowheadStyleFromArrow(std::u16string_view name)
{
    if (name == u"block")
        return 6;
    if (name == u"classic")
        return 2;
    if (name == u"diamond")
        return 3;
    if (name == u"oval")
        return 4;
    if (name == u"open")
        return 1;
    return 0;
}

double DOCXHelper::GetArrowLengthFromString(std::u16string_view name)
{
    // Any name other than "short" and "long", an empty one included, gets the medium length of
    // 0.5.
    return name == u"short" ? 0.15 : name == u"long" ? 0.75 : 0.5;
}

double DOCXHelper::GetArrowWidthFromString(std::u16string_view name)
{
    // Uses the same three steps as the length, so "narrow" pairs with "short" and "wide" with
    // "long".
    return name == u"narrow" ? 0.15 : name == u"wide" ? 0.75 : 0.5;
}

// Finds an attribute by its local name in the WordprocessingML namespace, whatever prefix the part
// uses. The first match in attribute order is returned, and null means there is none.
RefPtr<String> DOCXHelper::WordAttribute(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local)
{
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        if (!attribute || XMLNamespaceScope::LocalName(attribute->NameView()) != local)
            continue;
        std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute->NameView());
        std::u16string_view uri;
        // The scope passed in need not include the tag's own declarations, so those are looked at
        // first; they also override an outer binding of the same prefix.
        if (!prefix.empty() && !XMLNamespaceScope::OwnBinding(tag, prefix, uri))
            uri = scope.URIForPrefix(prefix);
        // An attribute without a prefix is accepted as well, although by the XML namespace rules
        // it belongs to no namespace.
        if (prefix.empty() || OpenXMLNamespaces::IsNamespace(uri, OpenXMLNamespaces::kWordprocessingML))
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

// ---- Table conditional formatting ----

namespace {

// The element's own prefix with another local name.
Ref<String> RenamedKeepingPrefix(const XMLTag& tag, std::u16string_view local)
{
    // Keeping the prefix keeps the element in its namespace: "w:t" becomes "w:delText", and under
    // a default namespace "t" becomes "delText".
    std::u16string_view prefix = XMLNamespaceScope::Prefix(tag.NameView());
    std::u16string name;
    if (!prefix.empty()) {
        name.assign(prefix);
        name += u':';
    }
    name += local;
    return String::Create(name);
}

bool RenameRunContent(const XMLNamespaceScope& scope, XMLTag& content, bool deleted)
{
    // The first column holds the names in live runs, the second those in deleted runs. The flag
    // only chooses the direction, so both conversions share this table.
    static constexpr std::u16string_view kPairs[][2] = { { u"t", u"delText" }, { u"instrText", u"delInstrText" } };
    for (const auto& pair : kPairs) {
        std::u16string_view from = deleted ? pair[0] : pair[1];
        std::u16string_view to = deleted ? pair[1] : pair[0];
        // Compares namespace and local name, so an element that merely looks alike under another
        // prefix binding is left alone. One already in the wanted form does not match either,
        // which makes a repeated conversion harmless.
        if (DOCXNameIsW(scope, content, from)) {
            content.SetName(RenamedKeepingPrefix(content, to).get());
            return true;
        }
    }
    // False means nothing was renamed, as for a tab or a break, which have no deleted form here.
    return false;
}

void RenameRunContents(const XMLNamespaceScope& scope, XMLTag& run, bool deleted)
{
    // Works on a copy of the scope with the run entered, so prefixes declared on the run itself
    // resolve for its children and the caller's scope is unchanged. The scope passed in is
    // therefore that of the run's parent.
    XMLNamespaceScope inRun = scope;
    inRun.Enter(run);
    // Only direct children are renamed; text nested deeper keeps its names.
    for (uint32_t i = 0; i < run.GetSubTagCount(); ++i)
        RenameRunContent(inRun, *run.GetSubTag(i), deleted);
}

} // namespace

uint32_t DOCXHelper::DoGetCnfValue(const String* value)
{
    return value ? DoGetCnfValue(value->View()) : 0;
}

// Reads a string of 0 and 1 digits with the leftmost as bit 0, the reverse of ordinary binary
// notation: "100000100000" sets bits 0 and 6, giving 65. A short string leaves the remaining bits
// clear, and digits past kCnfBitCount are ignored.
uint32_t DOCXHelper::DoGetCnfValue(std::u16string_view value)
{
    uint32_t bits = 0;
    for (uint32_t i = 0; i < kCnfBitCount && i < value.size(); ++i) {
        if (value[i] == u'1')
            bits |= 1u << i;
    }
    return bits;
}

// Accepts both ways of writing the flags, one digit string or one attribute per flag, and gives
// the same bits for either.
uint32_t DOCXHelper::GetCnfValue(const XMLNamespaceScope& scope, const XMLTag* cnfStyle)
{
    if (!cnfStyle)
        return 0;
    // When "val" is present it decides alone, and the single attributes are not read even if it
    // holds no 1.
    if (RefPtr<String> value = DOCXHelper::WordAttribute(scope, *cnfStyle, u"val"))
        return DoGetCnfValue(value.get());
    // The order must follow the digits of "val", since the position is the bit number: firstRow is
    // bit 0 and oddHBand bit 6.
    static constexpr std::u16string_view kNames[kCnfBitCount] = { u"firstRow", u"lastRow", u"firstColumn",
        u"lastColumn", u"oddVBand", u"evenVBand", u"oddHBand", u"evenHBand", u"firstRowFirstColumn",
        u"firstRowLastColumn", u"lastRowFirstColumn", u"lastRowLastColumn" };
    uint32_t bits = 0;
    for (uint32_t i = 0; i < kCnfBitCount; ++i) {
        RefPtr<String> flag = DOCXHelper::WordAttribute(scope, *cnfStyle, kNames[i]);
        // The three spellings of a true on/off value are accepted; any other text counts as off,
        // like a missing attribute.
        if (flag && (flag->View() == u"1" || flag->View() == u"true" || flag->View() == u"on"))
            bits |= 1u << i;
    }
    return bits;
}

// ---- Deleted text ----

void DOCXHelper::ConvertDOCXRunToDeleted(const XMLNamespaceScope& scope, XMLTag& run)
{
    // Expects the scope of the run's parent, as the run's own declarations are entered on the way.
    RenameRunContents(scope, run, true);
}

void DOCXHelper::ConvertDOCXRunToUndeleted(const XMLNamespaceScope& scope, XMLTag& run)
{
    // The exact reverse of the conversion to deleted text, so applying one after the other
    // restores the element names.
    RenameRunContents(scope, run, false);
}

bool DOCXHelper::ConvertDOCXRunContentToDeleted(const XMLNamespaceScope& scope, XMLTag& content)
{
    // Takes a single child of a run, and unlike the whole-run form uses the scope as given. The
    // caller must already have entered the run, or prefixes declared on it will not resolve.
    return RenameRunContent(scope, content, true);
}

bool DOCXHelper::ConvertDOCXRunContentToUndeleted(const XMLNamespaceScope& scope, XMLTag& content)
{
    // The same scope rule holds here. The result tells whether the element was deleted text or a
    // deleted field instruction and has been renamed.
    return RenameRunContent(scope, content, false);
}

} // namespace kelmo
