// The DrawingML shape tree on fragments: objects made, boxes, rotation,
// flips, groups and their child space, graphic frames, hostile trees.

#include "DrawingMLTestSupport.h"

#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Wraps spPr in a complete p:sp with a fixed id and name. cNvPrAttributes is pasted as it stands
// into the cNvPr tag, so it must be whole attributes, such as hidden="1". The p and a prefixes are
// declared on the root that FragmentSetup::Parse puts around the fragment.
std::u16string TreeSp(const std::u16string& spPr, const std::u16string& cNvPrAttributes = u"")
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\" " + cNvPrAttributes
        + u"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" + spPr + u"</p:spPr></p:sp>";
}

// Gives a borrowed pointer into the container, null when the first object is of another class. The
// container has to stay referenced while the pointer is used, and its count is checked before the
// call.
KelmoGraphicObjectBase* First(KelmoObjectGroup& container)
{
    return DynamicCast<KelmoGraphicObjectBase>(container.GetObjectAtIndex(0));
}

} // namespace

TEST(DrawingMLShapeTree, FragmentsMakeTheRightObjectAndBox)
{
    struct Case {
        const char* what;
        std::u16string xml;
        const char* kind; // picture, complex, rectangle, line
        // Null skips the preset check; it does not assert that the object has no preset.
        const char16_t* prst; // null: none
        double x, y, w, h; // inches
        double rotation;
        bool flipX, flipY, hidden;
    };
    // Offsets and extents are in EMU, 914400 to the inch: an offset of 914400, 457200 is expected
    // at 1, 0.5. Rotations are in 60000ths of a degree: 5400000 / 60000 is 90 degrees, a quarter
    // of kTwoPi. For 2147483648, one more than a signed 32-bit integer holds, the angle is about
    // 35791.39 degrees, which fmod brings down to about 151.39, or 2.64 radians.
    const Case cases[] = {
        { "pic without geometry is a rect picture",
            u"<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"P\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill/>"
            u"<p:spPr><a:xfrm><a:off x=\"914400\" y=\"457200\"/><a:ext cx=\"1828800\" cy=\"914400\"/></a:xfrm>"
            u"</p:spPr></p:pic>",
            "picture", u"rect", 1, 0.5, 2, 1, 0, false, false, false },
        { "pic with custom geometry is a complex shape",
            u"<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"P\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill/>"
            u"<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:custGeom>"
            u"<a:pathLst><a:path><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo></a:path></a:pathLst></a:custGeom>"
            u"</p:spPr></p:pic>",
            "complex", nullptr, 0, 0, 1, 1, 0, false, false, false },
        { "rot 5400000 is a quarter turn, flips and hidden read",
            TreeSp(u"<a:xfrm rot=\"5400000\" flipH=\"1\" flipV=\"true\"><a:off x=\"1828800\" y=\"0\"/>"
                   u"<a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"ellipse\"/>",
                u"hidden=\"1\""),
            "complex", u"ellipse", 2, 0, 1, 0.5, kTwoPi / 4, true, true, true },
        { "no ext gives a zero-size box at the offset",
            TreeSp(u"<a:xfrm><a:off x=\"914400\" y=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"), "rectangle",
            u"rect", 1, 1, 0, 0, 0, false, false, false },
        { "a rotation that is not a number reads as none",
            TreeSp(u"<a:xfrm rot=\"abc\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
                   u"<a:prstGeom prst=\"heart\"/>"),
            "complex", u"heart", 0, 0, 1, 1, 0, false, false, false },
        { "EMU near the 64-bit limits stay finite",
            TreeSp(u"<a:xfrm rot=\"2147483648\"><a:off x=\"9223372036854775807\" y=\"-9223372036854775808\"/>"
                   u"<a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"),
            "rectangle", u"rect", 9223372036854775807.0 / 914400, -9223372036854775808.0 / 914400, 0, 1,
            std::fmod(2147483648.0 / 60000, 360) / 360 * kTwoPi, false, false, false },
        { "a connector preset makes a line",
            u"<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"4\" name=\"C\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr>"
            u"<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"0\"/></a:xfrm><a:prstGeom "
            u"prst=\"straightConnector1\"/></p:spPr></p:cxnSp>",
            "line", nullptr, 0, 0, 1, 0, 0, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set-up object for each case, so that no document, container or recorded frame from
        // an earlier fragment carries over.
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> container = setup->Read(c.xml);
        // Has to stop the test, as an EXPECT would go on to fetch and use an object that may not
        // be there.
        ASSERT_EQ(container->GetSubObjectCount(), 1u);
        KelmoGraphicObjectBase* object = First(*container);
        ASSERT_TRUE(object);
        std::string kind = c.kind;
        // A picture also passes a cast to KelmoComplexShape, as the preset check below relies on
        // for the "rect" picture. The last branch therefore rules out KelmoImage; the cast alone
        // would accept a picture where a plain complex shape is wanted.
        if (kind == "picture")
            EXPECT_TRUE(DynamicCast<KelmoImage>(object));
        else if (kind == "line")
            EXPECT_TRUE(DynamicCast<KelmoLine>(object));
        else if (kind == "rectangle")
            EXPECT_TRUE(DynamicCast<DorvelRectangle>(object));
        else
            EXPECT_TRUE(DynamicCast<KelmoComplexShape>(object) && !DynamicCast<KelmoImage>(object));
        if (c.prst) {
            auto* preset = DynamicCast<KelmoComplexShape>(object);
            ASSERT_TRUE(preset && preset->GetPresetShapeType());
            EXPECT_EQ(preset->GetPresetShapeType()->View(), std::u16string_view(c.prst));
        }
        EXPECT_DOUBLE_EQ(object->GetPositionX_(), c.x);
        EXPECT_DOUBLE_EQ(object->GetPositionY_(), c.y);
        // The size is taken as end minus position, so rounding in both ends enters it. The
        // tolerance grows with the offset for that reason: about 2e-12 inches at an offset of 1,
        // but about 10 inches at the 64-bit limit, where the offset is near 1e13 inches and
        // neighbouring doubles are already 1/512 inch apart.
        EXPECT_NEAR(object->GetEndX_() - object->GetPositionX_(), c.w, std::fabs(c.x) * 1e-12 + 1e-12);
        EXPECT_NEAR(object->GetEndY_() - object->GetPositionY_(), c.h, std::fabs(c.y) * 1e-12 + 1e-12);
        // An absolute tolerance, because the expected angle is computed here with the rounded
        // constant kTwoPi and its last digits need not agree with the reader's.
        EXPECT_NEAR(object->GetRotation(), c.rotation, 1e-9) << "the model keeps angles within a turn";
        EXPECT_EQ(object->GetFlipX(), c.flipX);
        EXPECT_EQ(object->GetFlipY(), c.flipY);
        EXPECT_EQ(object->GetHidden(), c.hidden);
        EXPECT_TRUE(std::isfinite(object->GetPositionX_()) && std::isfinite(object->GetRotation()));
    }
}

TEST(DrawingMLShapeTree, GroupMembersKeepChildCoordinates)
{
    // The outer group is placed by off and ext, while chOff and chExt describe the space its
    // members are written in. The two differ here in origin and in scale (2 inches wide against
    // 1), so mixing them up changes the numbers checked below.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> container = setup->Read(
        u"<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"G\" hidden=\"1\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        u"<p:grpSpPr><a:xfrm rot=\"60000\" flipH=\"1\"><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"1828800\" "
        u"cy=\"914400\"/><a:chOff x=\"100\" y=\"100\"/><a:chExt cx=\"914400\" cy=\"914400\"/></a:xfrm></p:grpSpPr>"
        + TreeSp(u"<a:xfrm><a:off x=\"100\" y=\"100\"/><a:ext cx=\"100\" cy=\"100\"/></a:xfrm>"
                 u"<a:prstGeom prst=\"rect\"/>")
        + u"<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"6\" name=\"H\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        + TreeSp(u"<a:prstGeom prst=\"ellipse\"/>") + u"</p:grpSp></p:grpSp>");
    ASSERT_EQ(container->GetSubObjectCount(), 1u);
    auto* group = DynamicCast<KelmoObjectGroup>(container->GetObjectAtIndex(0));
    ASSERT_TRUE(group);
    EXPECT_DOUBLE_EQ(group->GetPositionX_(), 1);
    // Offset plus extent: (914400 + 1828800) / 914400 is 3.
    EXPECT_DOUBLE_EQ(group->GetEndX_(), 3);
    EXPECT_DOUBLE_EQ(group->GetChPos_()->GetX(), 100.0 / 914400);
    // The child space ends one inch after its start, 914400 EMU past the 100 of chOff.
    EXPECT_DOUBLE_EQ(group->GetChEnd_()->GetX(), 100.0 / 914400 + 1);
    // 60000 is one degree, hence one 360th of a turn.
    EXPECT_DOUBLE_EQ(group->GetRotation(), 1.0 / 360 * kTwoPi);
    EXPECT_TRUE(group->GetFlipX());
    EXPECT_TRUE(group->GetHidden());
    ASSERT_EQ(group->GetSubObjectCount(), 2u);
    auto* member = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(0));
    // Mapped into the group's box, the member would land on the group's left edge at 1 inch, since
    // its offset equals chOff. It has to keep its own 100 EMU; the child space stays on the group
    // for whoever needs the mapping.
    EXPECT_DOUBLE_EQ(member->GetPositionX_(), 100.0 / 914400) << "not moved by the child offset";
    // A group without grpSpPr still reads its members.
    auto* inner = DynamicCast<KelmoObjectGroup>(group->GetObjectAtIndex(1));
    ASSERT_TRUE(inner);
    // The ellipse has no xfrm either, and still counts as a member.
    EXPECT_EQ(inner->GetSubObjectCount(), 1u);
}

TEST(DrawingMLShapeTree, DeepGroupNestingStopsAtTheCap)
{
    // Opening and closing tags are collected side by side so that they balance; ParseText reports
    // a fragment that is not well formed as a failure. The rectangle sits inside the innermost of
    // the 10000 groups, far below the cap.
    std::u16string open, close;
    for (int i = 0; i < 10000; ++i) {
        open += u"<p:grpSp>";
        close += u"</p:grpSp>";
    }
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> container = setup->Read(open + TreeSp(u"<a:prstGeom prst=\"rect\"/>") + close);
    // Counts the groups below the container; the container itself is not one of them.
    uint32_t depth = 0;
    KelmoObjectGroup* group = container.get();
    while (group->GetSubObjectCount() == 1) {
        auto* inner = DynamicCast<KelmoObjectGroup>(group->GetObjectAtIndex(0));
        // Reaching the rectangle would end the walk with a group that still has one member, and
        // the final check on the count would then fail.
        if (!inner)
            break;
        group = inner;
        ++depth;
    }
    // An exact match: stopping too early fails as well as going too deep.
    EXPECT_EQ(depth, DrawingMLLimits::kMaxGroupDepth);
    EXPECT_EQ(group->GetSubObjectCount(), 0u) << "members below the cap are not read";
}

TEST(DrawingMLShapeTree, GraphicFrameReadsTheFirstKnownContentOnly)
{
    struct Case {
        const char* what;
        std::u16string data;
        // The kinds passed to AddGraphicFrameContent, in call order.
        std::vector<OpenXMLSetupShapeHelper::FrameContent> expected;
    };
    using FC = OpenXMLSetupShapeHelper::FrameContent;
    // The chart stands first in the markup of the first case, yet the table is expected, so
    // document order does not decide. The uri is the same "x" in all three cases, which leaves the
    // element inside graphicData to tell them apart.
    const Case cases[] = {
        { "chart and table: only the table", u"<c:chart r:id=\"rId2\"/><a:tbl/>", { FC::Table } },
        { "chart alone", u"<c:chart r:id=\"rId2\"/>", { FC::Chart } },
        { "nothing known", u"<a:other/>", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // readFrames keeps its default of false, so FragmentSetup records the kind and returns
        // null without reading the content. That is why the chart's r:id can name a relationship
        // that was never set up.
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> container = setup->Read(
            u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"7\" name=\"F\"/><p:cNvGraphicFramePr/><p:nvPr/>"
            u"</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1\" cy=\"1\"/></p:xfrm><a:graphic>"
            u"<a:graphicData uri=\"x\">"
            + c.data + u"</a:graphicData></a:graphic></p:graphicFrame>");
        EXPECT_EQ(setup->frameContents, c.expected);
        // A frame whose content yields no object leaves nothing behind in the container.
        EXPECT_EQ(container->GetSubObjectCount(), 0u);
    }
}

TEST(DrawingMLShapeTree, NamesMatchByNamespaceNotPrefix)
{
    // The same shape with other prefixes, and a look-alike in another
    // namespace that must not be read as DrawingML.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    // The look-alike heart comes before the real ellipse, so a reader that compared local names
    // alone would take the heart. The extra prefixes are declared on the shape itself, which also
    // makes the lookup honour declarations below the root.
    Ref<KelmoObjectGroup> container
        = setup->Read(u"<p:sp xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:x=\"urn:other\">"
                      u"<p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
                      u"<d:xfrm><d:off x=\"914400\" y=\"0\"/><d:ext cx=\"914400\" cy=\"914400\"/></d:xfrm>"
                      u"<x:prstGeom prst=\"heart\"/><d:prstGeom prst=\"ellipse\"/></p:spPr></p:sp>");
    auto* shape = DynamicCast<KelmoComplexShape>(container->GetObjectAtIndex(0));
    ASSERT_TRUE(shape && shape->GetPresetShapeType());
    EXPECT_EQ(shape->GetPresetShapeType()->View(), u"ellipse");
    // Shows that xfrm and off were found under the other prefix too: 914400 EMU is 1 inch.
    EXPECT_DOUBLE_EQ(shape->GetPositionX_(), 1);
}

TEST(DrawingMLShapeTree, AnExtOfZeroAndAPathWithoutSizeAddNoPath)
{
    // A custom path with no w or h on a shape whose ext is 0 has nothing to
    // be a fraction of: it is skipped instead of dividing by zero.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<KelmoObjectGroup> container = setup->Read(
        TreeSp(u"<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm><a:custGeom><a:pathLst>"
               u"<a:path w=\"0\"><a:moveTo><a:pt x=\"5\" y=\"5\"/></a:moveTo></a:path>"
               u"<a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"5\" y=\"5\"/></a:moveTo></a:path>"
               u"</a:pathLst></a:custGeom>"));
    auto* shape = DynamicCast<KelmoComplexShape>(container->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    MutableArray* paths = shape->GetPaths();
    ASSERT_TRUE(paths);
    // Two paths go in and one comes out; the one left is the second, whose w and h are both 10.
    ASSERT_EQ(paths->Count(), 1u);
    auto* path = DynamicCast<KelmoPath>(paths->Elements()[0].get());
    ASSERT_TRUE(path && path->GetPathPointCount() == 1);
    // Points are stored as fractions of the path's own size: 5 / 10 is 0.5, whatever the shape's
    // ext of 0.
    EXPECT_DOUBLE_EQ(path->GetPathPoint(0)->x1, 0.5);
}
