// The 3-D format of a shape from "a:sp3d" and "a:scene3d": bevel sizes and
// kinds with their defaults, depth and contour in points, material and
// lighting names, and lengths that are negative, huge or not numbers.

#include "DrawingMLTestSupport.h"

#include "Engine/OfficeDocument/Styles/Kelmo3DFormatStyle.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Builds one-shape slides as text, reads them through a FragmentSetup and compares the shape's 3-D
// format with the expected points, degrees and kind numbers. Sp3DShape wraps the markup under test
// in a complete shape and FirstShape gives back the object read from it, which each caller checks
// for null before use. Two tests work differently: one feeds names straight to a format object,
// the other copies a read format from one shape to another. Lengths in the markup are EMU, 12700
// to the point.
std::u16string Sp3DShape(const std::u16string& inside)
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
           u"<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
        + inside + u"</p:spPr></p:sp>";
}

KelmoGraphicObjectBase* FirstShape(FragmentSetup& setup, const std::u16string& inside)
{
    // An empty group gives null, and so does a first object of another type, so a shape that was
    // not read fails the caller's assertion and is not dereferenced.
    Ref<KelmoObjectGroup> shapes = setup.Read(Sp3DShape(inside));
    return shapes->GetSubObjectCount() ? DynamicCast<KelmoGraphicObjectBase>(shapes->GetObjectAtIndex(0)) : nullptr;
}

} // namespace

TEST(DrawingML3DFormat, BevelsDepthAndContour)
{
    // Sizes in points; kind 0 means no bevel.
    struct Case {
        const char* what;
        // The markup is placed after the geometry inside p:spPr, so a row may hold several sibling
        // elements or none.
        std::u16string sp3d;
        int top;
        // A bevel element that is present but lacks a size gets 6 pt for it, while a missing bevel
        // element leaves both sizes at 0.
        double topW, topH;
        int bottom;
        double bottomW, bottomH, depth, contour;
    };
    // The largest EMU length divided by 12700 is 2147483647 points. Both 1e300 and the
    // twenty-digit width end here, but h="1e400", which is beyond the range of a double, is
    // expected as 0.
    constexpr double kHuge = 27273042316900.0 / 12700;
    // Each length is EMU / 12700: w="63500" gives 5 and h="25400" gives 2. Kind and size are
    // independent, so the "bogus" preset loses its kind but keeps 6 x 6, and bevelB with w="inf"
    // reads 0 for the width yet 6 for the absent height.
    const Case cases[] = {
        { "bevelT without attributes is a circle of 6 x 6 pt", u"<a:sp3d><a:bevelT/></a:sp3d>", 1, 6, 6, 0, 0, 0, 0,
            0 },
        { "sizes and a preset name", u"<a:sp3d><a:bevelT w=\"63500\" h=\"25400\" prst=\"artDeco\"/></a:sp3d>", 12, 5, 2,
            0, 0, 0, 0, 0 },
        { "name compared without case; one size given",
            u"<a:sp3d><a:bevelT w=\"12700\" prst=\"RELAXEDINSET\"/></a:sp3d>", 2, 1, 6, 0, 0, 0, 0, 0 },
        { "an unknown preset gives no bevel kind", u"<a:sp3d><a:bevelT prst=\"bogus\"/></a:sp3d>", 0, 6, 6, 0, 0, 0, 0,
            0 },
        { "bottom bevel alone", u"<a:sp3d><a:bevelB prst=\"hardEdge\" h=\"38100\"/></a:sp3d>", 0, 0, 0, 11, 6, 3, 0,
            0 },
        { "depth and contour", u"<a:sp3d extrusionH=\"76200\" contourW=\"12700\"/>", 0, 0, 0, 0, 0, 0, 6, 1 },
        { "no sp3d children leave everything unset", u"<a:sp3d/>", 0, 0, 0, 0, 0, 0, 0, 0 },
        { "negative lengths read as 0",
            u"<a:sp3d extrusionH=\"-12700\" contourW=\"-1\"><a:bevelT w=\"-76200\" h=\"-1\"/></a:sp3d>", 1, 0, 0, 0, 0,
            0, 0, 0 },
        { "huge lengths held at the largest coordinate",
            u"<a:sp3d extrusionH=\"1e300\"><a:bevelT w=\"99999999999999999999\" h=\"1e400\"/></a:sp3d>", 1, kHuge, 0, 0,
            0, 0, kHuge, 0 },
        { "lengths without a number read as 0",
            u"<a:sp3d extrusionH=\"deep\" contourW=\"\"><a:bevelT w=\"wide\" h=\"NaN\"/><a:bevelB w=\"inf\"/></a:sp3d>",
            1, 0, 0, 1, 0, 6, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh setup for each row keeps one row's shapes out of the next.
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        KelmoGraphicObjectBase* shape = FirstShape(setup, c.sp3d);
        ASSERT_NE(shape, nullptr);
        // This holds for the bare a:sp3d row too: the element alone creates the format, even when
        // every value in it stays 0.
        ASSERT_TRUE(shape->Has3DFormatStyle_());
        const Kelmo3DFormatStyle& format = *shape->Get3DFormatStyle();
        EXPECT_EQ(format.GetBevelTopStyle(), c.top);
        EXPECT_DOUBLE_EQ(format.GetBevelTopWidth(), c.topW);
        EXPECT_DOUBLE_EQ(format.GetBevelTopHeight(), c.topH);
        EXPECT_EQ(format.GetBevelBottomStyle(), c.bottom);
        EXPECT_DOUBLE_EQ(format.GetBevelBottomWidth(), c.bottomW);
        EXPECT_DOUBLE_EQ(format.GetBevelBottomHeight(), c.bottomH);
        EXPECT_DOUBLE_EQ(format.GetDepth(), c.depth);
        // The contour width is what GetSize returns, so contourW="12700" is expected here as 1.
        EXPECT_DOUBLE_EQ(format.GetSize(), c.contour);
    }
}

TEST(DrawingML3DFormat, MaterialLightingAndColours)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    KelmoGraphicObjectBase* shape = FirstShape(setup,
        u"<a:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"twoPt\" dir=\"t\">"
        u"<a:rot lat=\"0\" lon=\"0\" rev=\"1200000\"/></a:lightRig></a:scene3d>"
        u"<a:sp3d prstMaterial=\"translucentPowder\"><a:extrusionClr><a:srgbClr val=\"FF0000\"/></a:extrusionClr>"
        u"<a:contourClr/></a:sp3d>");
    ASSERT_NE(shape, nullptr);
    const Kelmo3DFormatStyle& format = *shape->Get3DFormatStyle();
    EXPECT_EQ(format.GetSurfaceLighting(), 12);
    // Angles are in 60000ths of a degree: rev="1200000" is 20 degrees, and the expected surface
    // angle is 360 - 20 = 340.
    EXPECT_DOUBLE_EQ(format.GetAngleSurface(), 340);
    EXPECT_EQ(format.GetSurfaceMaterial(), 9);
    ASSERT_NE(format.GetDepthColor(), nullptr);
    // Colours are packed as red, green, blue, alpha from the high byte down, so an opaque FF0000
    // becomes 0xFF0000FF.
    EXPECT_EQ(format.GetDepthColor()->GetColor_(), 0xFF0000FFu);
    // A colour element without a colour child holds none.
    EXPECT_EQ(format.GetContourColor(), nullptr);
    // Without sp3d the scene still gives the lighting; bevels stay unset.
    Ref<FragmentSetup> sceneOnly = FragmentSetup::Create();
    KelmoGraphicObjectBase* lit = FirstShape(sceneOnly,
        u"<a:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"Sunset\" "
        u"dir=\"t\"/></a:scene3d>");
    ASSERT_NE(lit, nullptr);
    ASSERT_TRUE(lit->Has3DFormatStyle_());
    // "Sunset" with a capital still finds its number, so light rig names are compared without case
    // as well.
    EXPECT_EQ(lit->Get3DFormatStyle()->GetSurfaceLighting(), 8);
    // Material 1 is the default when no a:sp3d names one. It is not 0, because 0 is the number of
    // "matte".
    EXPECT_EQ(lit->Get3DFormatStyle()->GetSurfaceMaterial(), 1);
    EXPECT_EQ(lit->Get3DFormatStyle()->GetBevelTopStyle(), 0);
    // A shape without either element makes no 3-D format.
    Ref<FragmentSetup> plain = FragmentSetup::Create();
    KelmoGraphicObjectBase* flat = FirstShape(plain, u"");
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->Has3DFormatStyle_());
}

TEST(DrawingML3DFormat, NameTables)
{
    // One format object serves all rows, so a name missing from a table has to reset the value
    // left by the row before. After "flat" has set material 6, "soft" must bring it back to 1.
    Ref<Kelmo3DFormatStyle> format = Kelmo3DFormatStyle::Create(nullptr);
    struct Name {
        const char16_t* text;
        // A name unknown to a table is expected as bevel 0, lighting 0 and material 1. Each text
        // goes to all three setters, so a row also shows which tables lack it.
        int bevel, lighting, material;
    };
    const Name names[] = {
        { u"circle", 1, 0, 1 },
        { u"angle", 5, 0, 1 },
        { u"riblet", 10, 0, 1 },
        { u"flat", 0, 11, 6 },
        { u"soft", 0, 2, 1 },
        { u"brightRoom", 0, 14, 1 },
        { u"matte", 0, 0, 0 },
        { u"powder", 0, 0, 8 },
        { u"CLEAR", 0, 0, 10 },
        { u"dkEdge", 0, 0, 4 },
    };
    for (const Name& n : names) {
        SCOPED_TRACE(String::Create(n.text)->UTF8());
        Ref<String> text = String::Create(n.text);
        // False selects the bottom bevel, which is why the bottom getter is read below.
        format->SetBevelStyleFromString_(text.get(), false);
        format->SetSurfaceLightingFromString_(text.get());
        format->SetSurfaceMaterialFromString_(text.get());
        EXPECT_EQ(format->GetBevelBottomStyle(), n.bevel);
        EXPECT_EQ(format->GetSurfaceLighting(), n.lighting);
        EXPECT_EQ(format->GetSurfaceMaterial(), n.material);
    }
    // The last row left material 4, so reading 1 afterwards shows that null resets the material
    // and does not keep the old one.
    format->SetSurfaceMaterialFromString_(nullptr);
    EXPECT_EQ(format->GetSurfaceMaterial(), 1);
}

TEST(DrawingML3DFormat, CopiedWithTheEffects)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    KelmoGraphicObjectBase* source = FirstShape(setup,
        u"<a:sp3d extrusionH=\"25400\"><a:bevelT prst=\"slope\"/><a:extrusionClr><a:srgbClr val=\"00FF00\"/>"
        u"</a:extrusionClr></a:sp3d>");
    // The target starts without any 3-D format, so the copy has to create one.
    KelmoGraphicObjectBase* target = FirstShape(setup, u"");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    source->CopyEffectsAndCrop_(*target);
    ASSERT_TRUE(target->Has3DFormatStyle_());
    Kelmo3DFormatStyle* copy = target->Get3DFormatStyle();
    EXPECT_EQ(copy->GetBevelTopStyle(), 8);
    // The source names a preset but no sizes, so the 6 pt default must arrive with the copy. The
    // depth is 25400 / 12700 = 2.
    EXPECT_DOUBLE_EQ(copy->GetBevelTopWidth(), 6);
    EXPECT_DOUBLE_EQ(copy->GetDepth(), 2);
    ASSERT_NE(copy->GetDepthColor(), nullptr);
    // The copy holds its own colour.
    EXPECT_NE(copy->GetDepthColor(), source->Get3DFormatStyle()->GetDepthColor());
    EXPECT_EQ(copy->GetDepthColor()->GetColor_(), 0x00FF00FFu);
}
