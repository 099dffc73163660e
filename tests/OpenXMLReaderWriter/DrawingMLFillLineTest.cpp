// Fills, picture fills, outlines, arrowheads and theme style references.

#include "DrawingMLTestSupport.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// spPr is placed after the transform and inside the shape's properties, style after them, and nvPr
// is where a placeholder mark goes. The shape is one inch square, which the picture size checks
// rely on.
std::u16string Sp(const std::u16string& spPr, const std::u16string& style = u"", const std::u16string& nvPr = u"")
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr>" + nvPr + u"</p:nvPr></p:nvSpPr>"
        + u"<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>" + spPr + u"</p:spPr>"
        + style + u"</p:sp>";
}

// The blips below refer to rId2. Its target is relative, and the last part of the path is what the
// picture gives as its description.
const std::u16string kRelationships
    = u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      u"<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      u"Target=\"../media/image1.png\"/></Relationships>";

// The first object read (the set-up object keeps its container).
KelmoGraphicObjectBase* ReadOne(FragmentSetup& setup, const std::u16string& xml)
{
    return DynamicCast<KelmoGraphicObjectBase>(setup.Read(xml)->GetObjectAtIndex(0));
}

Ref<FragmentSetup> ThemedSetup()
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    setup->SetTheme(ThemeXML());
    setup->SetRelationships(kRelationships);
    // Four bytes, just the start of the PNG signature and no image header, so a size in pixels
    // cannot come from the data. The length matters too: the budget test counts these 4 bytes for
    // each picture.
    const uint8_t png[] = { 0x89, 'P', 'N', 'G' };
    setup->SetPicture(Data::Create(std::span<const uint8_t>(png, sizeof png)));
    return setup;
}

} // namespace

TEST(DrawingMLFill, SolidGradientPatternAndNone)
{
    Ref<FragmentSetup> setup = ThemedSetup();
    // The outline has a solid fill of its own in green; a search that went below the direct
    // children could pick it up as the shape's fill.
    KelmoGraphicObjectBase* solid = ReadOne(*setup,
        Sp(u"<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha "
           u"val=\"40000\"/></a:srgbClr></a:solidFill><a:ln><a:solidFill><a:srgbClr "
           u"val=\"00FF00\"/></a:solidFill></a:ln>"));
    ASSERT_TRUE(solid && solid->GetFillStyle());
    EXPECT_EQ(solid->GetFillStyle()->GetFillType(), 1);
    // The shift drops the alpha byte, so colour and opacity are checked apart. An alpha of 40000
    // becomes 102 of 255, which is the opacity on the next line.
    EXPECT_EQ(solid->GetFillStyle()->GetColor_() >> 8, 0xFF0000u) << "the fill is not the outline's";
    EXPECT_DOUBLE_EQ(solid->GetFillStyle()->GetOpacity(), 102 / 255.0);

    // Stops are given out of order, at 100, 0, 50, 50 and 50 %. Sorting must keep the file's order
    // among equal positions: of 111111, 333333 and 222222 the middle one is dropped.
    KelmoGraphicObjectBase* gradient = ReadOne(*setup,
        Sp(u"<a:prstGeom prst=\"rect\"/><a:gradFill rotWithShape=\"0\"><a:gsLst>"
           u"<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
           u"<a:gs pos=\"50000\"><a:srgbClr val=\"111111\"/></a:gs><a:gs pos=\"50000\"><a:srgbClr val=\"333333\"/>"
           u"</a:gs><a:gs pos=\"50000\"><a:srgbClr val=\"222222\"/>"
           u"</a:gs></a:gsLst><a:path path=\"shape\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/>"
           u"</a:path></a:gradFill>"));
    ASSERT_TRUE(gradient && gradient->GetFillStyle());
    KelmoGradient* g = gradient->GetFillStyle()->GetGradient();
    ASSERT_TRUE(g);
    EXPECT_EQ(gradient->GetFillStyle()->GetFillType(), 3);
    EXPECT_EQ(g->GetGradientStyle(), 3);
    EXPECT_EQ(g->GetDirection(), 2);
    EXPECT_FALSE(g->GetRotateWithShape());
    // Stops at one position make a hard edge: the first and the last of them
    // are kept, in the file's order; one between them says nothing.
    ASSERT_EQ(g->GetGraduationColors()->Count(), 4u);
    // Positions are whole percent here and are divided by 100 below, since a stop stores a
    // fraction from 0 to 1.
    const uint32_t expected[][2] = { { 0, 0xFF0000FF }, { 50, 0x111111FF }, { 50, 0x222222FF }, { 100, 0x0000FFFF } };
    for (uint32_t i = 0; i < 4; ++i) {
        auto* stop = DynamicCast<KelmoGraduationColor>(g->GetGraduationColors()->Elements()[i].get());
        ASSERT_TRUE(stop);
        EXPECT_DOUBLE_EQ(stop->GetPercentage(), expected[i][0] / 100.0) << "sorted by position";
        // Setting the low byte leaves the alpha out of the comparison.
        EXPECT_EQ(stop->GetColor_() | 0xFF, expected[i][1]) << "stop " << i;
    }

    KelmoGraphicObjectBase* pattern = ReadOne(*setup,
        Sp(u"<a:prstGeom prst=\"rect\"/><a:pattFill prst=\"pct5\"><a:fgClr><a:srgbClr val=\"010203\"/></a:fgClr>"
           u"</a:pattFill>"));
    ASSERT_TRUE(pattern && pattern->GetFillStyle() && pattern->GetFillStyle()->GetPattern());
    // 32 is the number that the pattern name table gives for pct5, as DashPatternAndLengthTables
    // checks.
    EXPECT_EQ(pattern->GetFillStyle()->GetPattern()->GetPatternType(), 32);
    EXPECT_EQ(pattern->GetFillStyle()->GetPattern()->GetForegroundColor_(), 0x010203FFu);
    // The pattern names no background; that stays visible as the unresolved colour and is not
    // replaced by white or black.
    EXPECT_EQ(pattern->GetFillStyle()->GetPattern()->GetBackgroundColor_(), OpenXMLReaderWriter::kUnresolvedColor);

    KelmoGraphicObjectBase* none = ReadOne(*setup,
        Sp(u"<a:prstGeom prst=\"rect\"/><a:noFill/>",
            u"<p:style><a:lnRef idx=\"1\"><a:schemeClr val=\"accent1\"/>"
            u"</a:lnRef><a:fillRef idx=\"3\"><a:schemeClr val=\"accent2\"/>"
            u"</a:fillRef></p:style>"));
    ASSERT_TRUE(none && none->GetFillStyle());
    // No fill is a fill style of type 0, not a missing one, so it can stand against the style's
    // fillRef. Compare the group fill below, where the style itself is null.
    EXPECT_EQ(none->GetFillStyle()->GetFillType(), 0) << "own no fill over the style's";
}

TEST(DrawingMLFill, GroupFillLeavesTheShapeWithoutItsOwn)
{
    Ref<FragmentSetup> setup = ThemedSetup();
    // Three sources compete: the group fill, a solid fill after it and the style's fillRef. The
    // group fill has to silence both others, or the shape would cover the fill it is to take from
    // its group.
    KelmoGraphicObjectBase* shape = ReadOne(*setup,
        Sp(u"<a:prstGeom prst=\"rect\"/><a:grpFill/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>",
            u"<p:style><a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:fillRef></p:style>"));
    ASSERT_TRUE(shape);
    // Null and not type 0: the shape says nothing about its fill, whereas type 0 would state that
    // it has none.
    EXPECT_EQ(shape->GetFillStyle(), nullptr);
}

TEST(DrawingMLFill, OwnFillWinsOverThePlaceholderParentsKindByKind)
{
    // The layout placeholder has a gradient; the slide shape its own solid
    // fill. A user sees the slide's own colour.
    Ref<FragmentSetup> setup = ThemedSetup();
    Ref<XMLDocument> layout = setup->Parse(
        Sp(u"<a:prstGeom prst=\"ellipse\"/><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"00FF00\"/></a:gs>"
           u"</a:gsLst></a:gradFill>",
            u"", u"<p:ph type=\"body\" idx=\"1\"/>"));
    // The layout document stays in a local for the whole test, because the tag passed here is a
    // pointer into it and both reads below use it.
    setup->SetPlaceholderParent(layout->GetRootTag()->GetSubTag(0));
    // This shape has neither a transform nor a geometry, just its own fill, so everything else has
    // to come from the placeholder parent.
    KelmoGraphicObjectBase* own = ReadOne(*setup,
        u"<p:sp><p:nvSpPr><p:cNvPr id=\"9\" name=\"B\"/><p:cNvSpPr/><p:nvPr><p:ph idx=\"1\"/></p:nvPr></p:nvSpPr>"
        u"<p:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></p:spPr></p:sp>");
    ASSERT_TRUE(own && own->GetFillStyle());
    EXPECT_EQ(own->GetFillStyle()->GetFillType(), 1);
    EXPECT_EQ(own->GetFillStyle()->GetColor_() >> 8, 0xFF0000u);
    // Inheritance goes property by property: taking the slide's fill must not cut off the
    // geometry, which the layout alone provides.
    auto* preset = DynamicCast<KelmoComplexShape>(own);
    ASSERT_TRUE(preset && preset->GetPresetShapeType());
    EXPECT_EQ(preset->GetPresetShapeType()->View(), u"ellipse") << "geometry from the placeholder";

    // The same parent is still set, and the shape properties are now empty, so the gradient comes
    // through as type 3.
    KelmoGraphicObjectBase* inherited = ReadOne(*setup,
        u"<p:sp><p:nvSpPr><p:cNvPr id=\"9\" name=\"B\"/><p:cNvSpPr/><p:nvPr><p:ph idx=\"1\"/></p:nvPr></p:nvSpPr>"
        u"<p:spPr/></p:sp>");
    ASSERT_TRUE(inherited && inherited->GetFillStyle());
    EXPECT_EQ(inherited->GetFillStyle()->GetFillType(), 3) << "without its own, the placeholder's";
}

TEST(DrawingMLFill, PictureFillsOpacityCropAndOneInflation)
{
    Ref<FragmentSetup> setup = ThemedSetup();
    // Picture and shape are read in one call, so that they share one read's picture store; the
    // last check of this test depends on it.
    Ref<KelmoObjectGroup> container = setup->Read(
        u"<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"P\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>"
        u"<a:blip r:embed=\"rId2\"><a:alphaModFix amt=\"50000\"/></a:blip><a:srcRect l=\"10000\"/><a:stretch>"
        u"<a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
        u"cy=\"91440000\"/></a:xfrm></p:spPr></p:pic>"
        + Sp(u"<a:prstGeom prst=\"rect\"/><a:blipFill><a:blip r:embed=\"rId2\"><a:alphaModFix amt=\"50000\"/>"
             u"</a:blip><a:srcRect l=\"10000\"/></a:blipFill>"));
    auto* picture = DynamicCast<KelmoImage>(container->GetObjectAtIndex(0));
    ASSERT_TRUE(picture && picture->GetFillStyle() && picture->GetFillStyle()->GetImage());
    // The same alphaModFix of 50000 ends up in two ways: as opacity 0.5 on a picture object, and
    // without effect on a shape's picture fill, which stays at 1 below.
    EXPECT_DOUBLE_EQ(picture->GetFillOpacity(), 0.5);
    // The crop gives just the left side; the sides it leaves out read as 0.
    EXPECT_DOUBLE_EQ(picture->m_cropLeftPercentage, 0.1);
    EXPECT_EQ(picture->m_cropTopPercentage, 0);
    EXPECT_EQ(picture->m_cropRightPercentage, 0);
    EXPECT_EQ(picture->m_cropBottomPercentage, 0);
    ImageAttributes1* image = picture->GetFillStyle()->GetImage();
    EXPECT_EQ(image->m_type, 2) << "png";
    EXPECT_EQ(image->GetDescription()->View(), u"image1.png");
    // The original size comes from the frame, in twentieths of a point: one inch is 1440.
    EXPECT_EQ(image->m_uiOriginalWidth, 1440);
    // 100 inches would be 144000. Cut to 16 bits that would wrap to 12928, a believable but wrong
    // height, so the largest signed 16-bit value is stored.
    EXPECT_EQ(image->m_uiOriginalHeight, 32767) << "100 in does not fit 16 bits: clamped, not wrapped";

    auto* filled = DynamicCast<KelmoGraphicObjectBase>(container->GetObjectAtIndex(1));
    ASSERT_TRUE(filled && filled->GetFillStyle());
    EXPECT_EQ(filled->GetFillStyle()->GetFillType(), 2);
    EXPECT_DOUBLE_EQ(filled->GetFillStyle()->GetOpacity(), 1) << "a picture fill takes no opacity";
    // Starting at -1 shows that the call writes each of the four values, the zeros included.
    double l = -1, t = -1, r = -1, b = -1;
    filled->GetFillStyle()->GetCropInfo(&l, &t, &r, &b);
    EXPECT_DOUBLE_EQ(l, 0.1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(setup->pictureReads, 1u) << "two blips of one picture inflate it once";
}

TEST(DrawingMLFill, TenThousandBlipsOfOnePictureInflateItOnceWithinTheBudget)
{
    // rId2 and rId3 name two pictures of 4 bytes each.
    Ref<FragmentSetup> setup = ThemedSetup();
    // Replaces the relationships from ThemedSetup, so that a second target exists beside the
    // first.
    setup->SetRelationships(
        u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        u"<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        u"image\" Target=\"../media/image1.png\"/><Relationship Id=\"rId3\" Type=\"http://schemas."
        u"openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"../media/image2.png\"/>"
        u"</Relationships>");
    // The first picture takes 4 of the 6 bytes; the second would bring the total to 8. Charging
    // the budget per blip instead of per picture would already fail at the second shape.
    setup->SetPictureBudget(6);
    std::u16string shapes;
    for (int i = 0; i < 10000; ++i)
        shapes += Sp(u"<a:prstGeom prst=\"rect\"/><a:blipFill><a:blip r:embed=\"rId2\"/></a:blipFill>");
    shapes += Sp(u"<a:prstGeom prst=\"rect\"/><a:blipFill><a:blip r:embed=\"rId3\"/></a:blipFill>");
    Ref<KelmoObjectGroup> container = setup->Read(shapes);
    // Shapes are kept even when their picture is refused, so the count includes the last one.
    ASSERT_EQ(container->GetSubObjectCount(), 10001u);
    // The refused picture is counted as well: it is read once, and then not kept.
    EXPECT_EQ(setup->pictureReads, 2u) << "one inflation per picture";
    EXPECT_EQ(setup->GetPictureInflationCount(), 2u);
    ImageAttributes1* first = nullptr;
    for (uint32_t i = 0; i < 10000; ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(container->GetObjectAtIndex(i));
        ASSERT_TRUE(shape && shape->GetFillStyle() && shape->GetFillStyle()->GetImage());
        if (!first)
            first = shape->GetFillStyle()->GetImage();
        // Compares the data held by each image with that of the first, so 10000 copies with equal
        // bytes would not pass.
        ASSERT_EQ(shape->GetFillStyle()->GetImage()->GetData(), first->GetData()) << "the bytes are shared";
    }
    // The second picture would take the read past its 6 bytes: refused,
    // and the shape keeps no picture fill.
    auto* last = DynamicCast<KelmoGraphicObjectBase>(container->GetObjectAtIndex(10000));
    ASSERT_TRUE(last);
    // Either no fill style or one of another type is accepted; what matters is that no picture
    // fill is left without its picture.
    EXPECT_TRUE(!last->GetFillStyle() || last->GetFillStyle()->GetFillType() != 2);
}

TEST(DrawingMLFill, HostileGradientStopListIsSortedOnceAndCapped)
{
    // 100,000 stops in descending order: a sorted insert per stop would
    // walk the whole list each time.
    std::u16string stops;
    // Counts from 99999 down to 0, so each position occurs once and no stop is dropped as a
    // duplicate; the cap alone decides how many remain.
    for (int i = 100000; i-- > 0;) {
        // Digits are plain ASCII, so widening them one character at a time is enough.
        std::string position = std::to_string(i);
        stops += u"<a:gs pos=\"" + std::u16string(position.begin(), position.end())
            + u"\"><a:srgbClr val=\"FF0000\"/></a:gs>";
    }
    Ref<FragmentSetup> setup = ThemedSetup();
    KelmoGraphicObjectBase* shape
        = ReadOne(*setup, Sp(u"<a:prstGeom prst=\"rect\"/><a:gradFill><a:gsLst>" + stops + u"</a:gsLst></a:gradFill>"));
    ASSERT_TRUE(shape && shape->GetFillStyle() && shape->GetFillStyle()->GetGradient());
    KelmoGradient* gradient = shape->GetFillStyle()->GetGradient();
    // Compared with the shared limit and not with a number, so the test follows a change of the
    // limit.
    EXPECT_EQ(gradient->GetGraduationColors()->Count(), DrawingMLLimits::kMaxGradientStops);
    auto* first = DynamicCast<KelmoGraduationColor>(gradient->GetGraduationColors()->Elements()[0].get());
    // Position 0 is the last stop in the file. Cutting the list before sorting would have lost it,
    // so this also fixes that the cap comes after the sort.
    EXPECT_EQ(first->GetPercentage(), 0) << "the lowest positions are kept";
}

TEST(DrawingMLLine, StyleReferencesAndOwnOutline)
{
    struct Case {
        const char* what;
        std::u16string xml;
        bool hasLine;
        uint32_t color;
        double points;
        int dash;
    };
    // The shared style has a line reference to the second theme line and a fill reference above
    // 1000, which the end of the test uses.
    const std::u16string style = u"<p:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
                                 u"<a:fillRef idx=\"1001\"><a:schemeClr val=\"accent2\"/></a:fillRef></p:style>";
    // An outline is merged with the theme's line part by part: a dash alone leaves the colour and
    // the 2 points in place, and no fill switches the line off but keeps both values. A width of
    // 12700 is 1 point. An empty outline with no style gives no line and thickness 0.
    const Case cases[] = {
        { "the theme's second line in the reference colour", Sp(u"<a:prstGeom prst=\"rect\"/>", style), true,
            0x4F81BDFF, 2, 0 },
        { "own dash changes only the dash",
            Sp(u"<a:prstGeom prst=\"rect\"/><a:ln><a:prstDash val=\"dash\"/></a:ln>", style), true, 0x4F81BDFF, 2, 2 },
        { "own no fill removes the line", Sp(u"<a:prstGeom prst=\"rect\"/><a:ln><a:noFill/></a:ln>", style), false,
            0x4F81BDFF, 2, 0 },
        { "an empty outline without a style has no line", Sp(u"<a:prstGeom prst=\"rect\"/><a:ln/>"), false, 0, 0, 0 },
        { "sysDash reads as dot",
            Sp(u"<a:prstGeom prst=\"rect\"/><a:ln w=\"12700\"><a:solidFill><a:srgbClr "
               u"val=\"00AA00\"/></a:solidFill><a:prstDash val=\"sysDash\"/></a:ln>"),
            true, 0x00AA00FF, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = ThemedSetup();
        KelmoGraphicObjectBase* shape = ReadOne(*setup, c.xml);
        ASSERT_TRUE(shape);
        KelmoLineStyle* line = shape->GetLineStyle();
        EXPECT_EQ(line->GetHasLine(), c.hasLine);
        // A line that is switched off still has its inherited colour and thickness compared, which
        // is why points matter here beside hasLine.
        if (c.hasLine || c.points) {
            EXPECT_EQ(line->GetColor_(), c.color);
            EXPECT_DOUBLE_EQ(line->GetThickness(), c.points);
        } else {
            EXPECT_EQ(line->GetThickness(), 0);
        }
        EXPECT_EQ(line->GetStyle(), c.dash);
    }
    // fillRef 1001: the first background fill.
    Ref<FragmentSetup> setup = ThemedSetup();
    KelmoGraphicObjectBase* shape = ReadOne(*setup, Sp(u"<a:prstGeom prst=\"rect\"/>", style));
    ASSERT_TRUE(shape->GetFillStyle());
    // Background fills are numbered from 1001, so 1001 is the first. The reference's own accent2,
    // C0504D, does not show, as this fill gives a colour of its own.
    EXPECT_EQ(shape->GetFillStyle()->GetColor_() >> 8, 0x123456u);
    // 1000 itself selects nothing: it lies just before the first background fill and must not be
    // turned into an index of -1.
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeFillStyle_(*setup, 1000), nullptr);
}

TEST(DrawingMLLine, Arrowheads)
{
    Ref<FragmentSetup> setup = ThemedSetup();
    // headEnd describes the start of the line and tailEnd its end. The head gives no sizes and the
    // tail an unknown type, so one connector covers both defaults.
    KelmoGraphicObjectBase* connector = ReadOne(*setup,
        u"<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"4\" name=\"C\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr>"
        u"<a:prstGeom prst=\"straightConnector1\"/><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/>"
        u"</a:solidFill><a:headEnd type=\"arrow\"/><a:tailEnd type=\"bogus\" w=\"lg\" len=\"sm\"/></a:ln></p:spPr>"
        u"</p:cxnSp>");
    auto* line = DynamicCast<KelmoLine>(connector);
    // A connector has to be read as a line object, since arrowheads are asked of that type.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetStartArrowheadStyle(), 1);
    // A width or length left out counts as medium, 0.5; on the tail, lg is 0.75 and sm is 0.25.
    EXPECT_DOUBLE_EQ(line->GetStartArrowWidth(), 0.5);
    EXPECT_DOUBLE_EQ(line->GetStartArrowLength(), 0.5);
    // An unknown type still gives an arrowhead style, 5, and its sizes are read as usual, so the
    // bad word does not discard the rest of the element.
    EXPECT_EQ(line->GetEndArrowheadStyle(), 5) << "a type outside the table";
    EXPECT_DOUBLE_EQ(line->GetEndArrowWidth(), 0.75);
    EXPECT_DOUBLE_EQ(line->GetEndArrowLength(), 0.25);
}

TEST(DrawingMLNames, DashPatternAndLengthTables)
{
    struct Dash {
        const char16_t* name;
        int kind;
    };
    // Several names share one number, dot and sysDash for instance, so a dash name cannot be
    // recovered from its number. An unknown name gives 0, the same as solid.
    for (const Dash& d : { Dash { u"solid", 0 }, Dash { u"dot", 1 }, Dash { u"sysDash", 1 }, Dash { u"dashDot", 2 },
             Dash { u"sysDashDotDot", 2 }, Dash { u"lgDashDotDot", 3 }, Dash { u"sysDot", 4 }, Dash { u"x", 0 } }) {
        Ref<String> name = String::Create(d.name);
        EXPECT_EQ(OpenXMLHelper::LineStyleFromPrstDash(name.get()), d.kind);
    }
    // 0 is a real pattern, so an unknown name has to give -1 instead. Case counts, as "Cross"
    // shows.
    EXPECT_EQ(OpenXMLHelper::PatternTypeFromPatternValue(KSTR("cross")), 0);
    EXPECT_EQ(OpenXMLHelper::PatternTypeFromPatternValue(KSTR("pct5")), 32);
    EXPECT_EQ(OpenXMLHelper::PatternTypeFromPatternValue(KSTR("zigZag")), 53);
    EXPECT_EQ(OpenXMLHelper::PatternTypeFromPatternValue(KSTR("Cross")), -1);
    EXPECT_EQ(OpenXMLHelper::PatternValueFromPatternType(32)->View(), u"pct5");
    // One past zigZag, at 53, there is no name, and the answer is null rather than an empty
    // string.
    EXPECT_EQ(OpenXMLHelper::PatternValueFromPatternType(54), nullptr);

    struct Length {
        const char16_t* text;
        double points;
    };
    // A bare number is in drawing units, 12700 to the point, not in points. An em counts as 6
    // points here, so 2em is 12, and the metric lengths both come to one inch, 72 points.
    for (const Length& l : { Length { u"1in", 72 }, Length { u"2.54cm", 72 }, Length { u"10pt", 10 },
             Length { u"2em", 12 }, Length { u"0em", 0 }, Length { u"12700", 1 }, Length { u"25.4mm", 72 } }) {
        Ref<String> text = String::Create(l.text);
        // The tolerance is for the metric units, whose conversion need not come out exactly in
        // binary.
        EXPECT_NEAR(OpenXMLHelper::GetPointSize(text.get()), l.points, 1e-9);
    }
}
