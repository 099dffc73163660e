// Shape effects and picture cropping: shadow angles and skews stored
// counter-clockwise, transparency from the colour's alpha, reflection and
// glow, and crop records that never divide by a crop leaving nothing.

#include "DrawingMLTestSupport.h"

#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The shape is one inch square, 914400 units to the inch, and has no fill, line or style, so
// whatever effect is found comes from the list passed in.
std::u16string EffectSp(const std::u16string& effects)
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
           u"<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
           u"<a:effectLst>"
        + effects + u"</a:effectLst></p:spPr></p:sp>";
}

// Places the frame 1 inch from the left and makes it 4 inches wide (3657600 / 914400). The numbers
// expected in CropFrames rest on these two values.
std::u16string CropPic(const std::u16string& srcRect)
{
    return u"<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"P\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>"
           u"<a:blip/>"
        + srcRect
        + u"<a:stretch/></p:blipFill><p:spPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"3657600\" "
          u"cy=\"914400\"/></a:xfrm></p:spPr></p:pic>";
}

} // namespace

TEST(DrawingMLEffects, ShadowReflectionGlow)
{
    // Each row states one effect; -1 in a column says that the shape must have none of that kind,
    // or for the glow that it is not looked at.
    struct Case {
        const char* what;
        std::u16string effects;
        int kind; // -1: no shadow
        double angle, kx, transparency;
        int rotate; // -1: no reflection
        double glowTransparency; // -1: no glow
    };
    // Angles are in 60000ths of a degree and run clockwise in the file. So 2700000 is 45 and is
    // stored as 360 - 45 = 315, and a skew of 1200000 is 20 and is stored as 340. An angle that is
    // absent stays 0 and does not become 360. Kind 1 is the outer shadow, kind 0 the inner one.
    const Case cases[] = {
        { "outer shadow dir 45 and kx 20 stored counter-clockwise",
            u"<a:outerShdw dir=\"2700000\" kx=\"1200000\" dist=\"38100\"><a:srgbClr val=\"000000\"/></a:outerShdw>", 1,
            315, 340, 0, -1, -1 },
        { "shadow alpha 40 % is transparency 0.6",
            u"<a:innerShdw><a:srgbClr val=\"000000\"><a:alpha val=\"40000\"/></a:srgbClr></a:innerShdw>", 0, 0, 0, 0.6,
            -1, -1 },
        { "rotWithShape true reads as true", u"<a:reflection rotWithShape=\"true\" stA=\"52000\"/>", -1, 0, 0, 0, 1,
            -1 },
        { "rotWithShape 0 reads as false", u"<a:reflection rotWithShape=\"0\"/>", -1, 0, 0, 0, 0, -1 },
        { "glow alpha sets the glow transparency",
            u"<a:glow rad=\"63500\"><a:srgbClr val=\"FF0000\"><a:alpha val=\"25000\"/></a:srgbClr></a:glow>", -1, 0, 0,
            0, -1, 0.75 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set-up per row keeps one row's effects out of the next.
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> shapes = setup->Read(EffectSp(c.effects));
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(shapes->GetObjectAtIndex(0));
        ASSERT_NE(shape, nullptr);
        // The style object is expected even on a shape without a shadow; whether there is one is
        // told by GetHasShadow.
        KelmoShadowStyle* shadow = shape->GetShadowStyle();
        EXPECT_EQ(shadow->GetHasShadow(), c.kind >= 0);
        if (c.kind >= 0) {
            EXPECT_EQ(shadow->GetShadowStyle(), c.kind);
            EXPECT_NEAR(shadow->GetAngle(), c.angle, 1e-9);
            EXPECT_NEAR(shadow->GetKX(), c.kx, 1e-9);
            EXPECT_NEAR(shadow->GetTransparency(), c.transparency, 1e-9);
        }
        KelmoReflectionStyle* reflection = shape->GetReflectionStyle();
        EXPECT_EQ(reflection->GetHasReflection(), c.rotate >= 0);
        if (c.rotate >= 0) {
            EXPECT_EQ(reflection->GetRotateWithShape(), c.rotate == 1);
        }
        if (c.glowTransparency >= 0) {
            EXPECT_NEAR(shape->GetEdgeStyle()->GetGlowTransparency(), c.glowTransparency, 1e-9);
            // The glow radius of 63500 divided by 12700 units per point is 5, the size in points.
            EXPECT_NEAR(shape->GetEdgeStyle()->GetGlowSize(), 5, 1e-9);
        }
    }
}

TEST(DrawingMLEffects, CropFrames)
{
    struct Case {
        const char* what;
        std::u16string srcRect;
        double width, offsetX;
    };
    // The uncropped picture is as wide as the frame divided by what the crop leaves: 4 / (1 - 0.1
    // - 0.1) = 5. The offset runs from the frame's centre to the picture's: with 0.2 off the left
    // alone, the visible part is centred at 3 of 5 inches and the picture at 2.5, giving -0.5. A
    // missing r is not the same as r of 0, and sums of 1 or more would divide by zero or turn the
    // width negative.
    const Case cases[] = {
        { "l = r = 0.1 on a 4 in frame", u"<a:srcRect l=\"10000\" r=\"10000\"/>", 5, 0 },
        { "l = 0.2 alone with r 0", u"<a:srcRect l=\"20000\" r=\"0\"/>", 5, -0.5 },
        { "only l: the axis keeps the frame", u"<a:srcRect l=\"20000\"/>", 4, 0 },
        { "l + r of 1 leaves nothing: the axis keeps the frame", u"<a:srcRect l=\"60000\" r=\"40000\"/>", 4, 0 },
        { "l + r above 1", u"<a:srcRect l=\"90000\" r=\"90000\"/>", 4, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> shapes = setup->Read(CropPic(c.srcRect));
        auto* picture = DynamicCast<KelmoGraphicObjectBase>(shapes->GetObjectAtIndex(0));
        ASSERT_NE(picture, nullptr);
        KelmoCropInfo* crop = picture->GetCropInfo();
        // The frame itself stays at 1 and 4 in each row; a crop changes the picture's extent
        // behind it, not the place it takes on the page.
        EXPECT_NEAR(crop->GetCropPositionLeft(), 1, 1e-9);
        EXPECT_NEAR(crop->GetCropPositionWidth(), 4, 1e-9);
        EXPECT_NEAR(crop->GetPicturePositionWidth(), c.width, 1e-9);
        EXPECT_NEAR(crop->GetPicturePositionOffsetX(), c.offsetX, 1e-9);
    }
}

namespace {

// Declared once on the outermost frame, since a prefix is in scope for everything nested inside.
constexpr const char16_t* kMc = u"xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// The name is the marker by which the test later tells which branch a picture was read from.
std::u16string OlePicture(const char16_t* name)
{
    return std::u16string(u"<p:pic><p:nvPicPr><p:cNvPr id=\"5\" name=\"") + name
        + u"\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill/><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
          u"<a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm></p:spPr></p:pic>";
}

// A frame holding alternate content whose fallback object holds inner;
// the outermost frame declares the prefix.
std::u16string AlternateFrame(const std::u16string& inner, bool outermost)
{
    // Both branches hold a picture, so reading the wrong one, or both, shows in the name or in the
    // object count.
    return std::u16string(u"<p:graphicFrame ") + (outermost ? kMc : u"")
        + u"><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"F\"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>"
          u"<p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm><a:graphic><a:graphicData>"
          u"<mc:AlternateContent><mc:Choice Requires=\"v\"><p:oleObj>"
        + OlePicture(u"choice") + u"</p:oleObj></mc:Choice><mc:Fallback><p:oleObj>" + inner
        + u"</p:oleObj></mc:Fallback></mc:AlternateContent></a:graphicData></a:graphic></p:graphicFrame>";
}

} // namespace

TEST(DrawingMLAlternateContent, FallbackPictureOnlyAndNestingStops)
{
    struct Case {
        const char* what;
        uint32_t depth; // frames around the picture
        uint32_t objects;
    };
    // At 40 frames the read ends with no object, not with an error or a half-read picture; two
    // levels show that ordinary nesting is still followed.
    const Case cases[] = {
        { "one fallback picture, the choice unread", 1, 1 },
        { "nested twice still reads", 2, 1 },
        { "nested 40 deep stops without reading the picture", 40, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string xml = OlePicture(u"fallback");
        // Wraps from the inside out, so the last pass makes the outermost frame and is the one
        // that must declare the prefix.
        for (uint32_t i = 0; i < c.depth; ++i)
            xml = AlternateFrame(xml, i + 1 == c.depth);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        // Has to be set before Read, which is where the frames are walked.
        setup->readFrames = true;
        Ref<KelmoObjectGroup> shapes = setup->Read(xml);
        // Stops here on a wrong count, because the next step takes the first object.
        ASSERT_EQ(shapes->GetSubObjectCount(), c.objects);
        if (c.objects) {
            auto* picture = DynamicCast<KelmoImage>(shapes->GetObjectAtIndex(0));
            ASSERT_NE(picture, nullptr);
            // The image keeps the tag it was read from, and the name on that tag shows that the
            // fallback was used.
            XMLTag* source = DynamicCast<XMLTag>(picture->m_pXMLGroupOrShapeTag.get());
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(DrawingMLScope::Attr(
                          OpenXMLReaderWriter::GetNonVisualCanvasPropertiesTag(setup->GetScope(), source), u"name")
                          ->UTF8(),
                "fallback");
        }
    }
}
