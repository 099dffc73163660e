/*
 * Checks how grouped drawing objects are placed, edited, copied and stored. The geometry tests
 * build slides with nested groups, then compare the display extents with numbers worked out by
 * hand or with a small matrix model. A member's coordinates pass through the child space of each
 * enclosing group from the inside out, so the expected values depend on the whole parent chain.
 * Later tests cover the factories, searching and reordering members, cloning, and the binary form,
 * which is written, read back and compared byte for byte. Malformed forms are assembled by hand
 * from the byte helpers in the second anonymous namespace.
 */
#include "DrawingTestSupport.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"

#include <cmath>
#include <limits>

using namespace kelmo;
using namespace kelmo::test;

namespace {

constexpr double kHalfPi = AngleHelper::kPi / 2;

struct Extent {
    double left, top, right, bottom;
};

Extent DisplayExtent(KelmoObjectBase& object)
{
    Extent e;
    object.GetDisplayExtent(&e.left, &e.top, &e.right, &e.bottom);
    return e;
}

// The tolerance is absolute because the values come from chained products such as 0.02 x 30, which
// do not land exactly on the decimal literals in the tests.
void ExpectExtent(KelmoObjectBase& object, Extent expected)
{
    Extent e = DisplayExtent(object);
    EXPECT_NEAR(e.left, expected.left, 1e-12);
    EXPECT_NEAR(e.top, expected.top, 1e-12);
    EXPECT_NEAR(e.right, expected.right, 1e-12);
    EXPECT_NEAR(e.bottom, expected.bottom, 1e-12);
}

// A slide holding an outer group at (1, 1)-(3, 2) whose child space is
// (0, 0)-(100, 50) (ratios 0.02 and 0.02), holding an inner group at
// (10, 10)-(60, 35) whose child space is (0, 0)-(100, 25) (ratios 0.5 and 1).
struct NestedGroups {
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    // Borrowed pointers: NewGroup hands back a raw pointer to a group held by its parent, so both
    // are usable only while the slide keeps them as members.
    KelmoObjectGroup* outer;
    KelmoObjectGroup* inner;

    NestedGroups()
    {
        // Attached before any group is built, so that members can reach the recorder through the
        // slide. The tests read the recorded call names from it and compare a copy's protocol
        // object with it.
        presentation->m_pPPTInfo = info.get();
        outer = slide->GetObjects()->NewGroup();
        outer->SetExtent_(1, 1, 3, 2);
        outer->SetChPos_(0, 0);
        outer->SetChEnd_(100, 50);
        inner = outer->NewGroup();
        // No child origin is set here. The hand-computed numbers in the tests rely on it being (0,
        // 0), which gives ratios of 50 / 100 = 0.5 across and 25 / 25 = 1 down.
        inner->SetExtent_(10, 10, 60, 35);
        inner->SetChEnd_(100, 25);
    }
};

} // namespace

// ---- Child space and ratios ----

TEST(KelmoObjectGroup, RatiosMapTheChildSpaceOntoTheBox)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    // The box is 2 wide and 1 high, so the ratios are 2 / 100 and 1 / 50, both 0.02.
    group->SetExtent_(1, 1, 3, 2);
    group->SetChEnd_(100, 50);
    EXPECT_DOUBLE_EQ(group->GetWidthChildWidthRatio(), 0.02);
    EXPECT_DOUBLE_EQ(group->GetHeightChildHeightRatio(), 0.02);
    // Moving the child origin onto the child end leaves a child space of zero width and height.
    // The ratio then falls back to 1, where a plain division would give infinity.
    group->SetChPos_(100, 50);
    EXPECT_EQ(group->GetWidthChildWidthRatio(), 1) << "no child extent: unscaled";
    EXPECT_EQ(group->GetHeightChildHeightRatio(), 1);
    group->SetChPos_(0, 0);
    // The end travels with the position: the 2 x 1 box keeps its size, so the end becomes (11 + 2,
    // 21 + 1). Since the size holds, the ratio is again 0.02 once the child origin is back at
    // zero.
    group->SetPositionMoveEnd_(11, 21);
    EXPECT_EQ(group->GetEndX_(), 13);
    EXPECT_EQ(group->GetEndY_(), 22);
    EXPECT_DOUBLE_EQ(group->GetWidthChildWidthRatio(), 0.02);
}

// The display geometry of shapes, lines, callouts and polygons inside
// nested, scaled groups, computed by hand from the centre mapping: a member
// centred at child coordinate c is centred at (c - chOff) x ratio from the
// group's top-left, and its size scaled by the ratios.
TEST(KelmoObjectGroup, NestedScaledGroupsGiveHandComputedDisplayExtents)
{
    NestedGroups g;
    // Inner box (20, 10)-(60, 30), centre (40, 20): in the outer child
    // space centred at (10 + 0.5 x 40, 10 + 1 x 20) = (30, 30) with size
    // 20 x 20; on the slide centred at (1 + 0.02 x 30, 1 + 0.02 x 30) =
    // (1.6, 1.6) with size 0.4 x 0.4.
    KelmoObjectBase* rect = g.inner->NewRectangle(KSTR("rect"), 20, 10, 60, 30);
    // Runs from the bottom right to the top left. The line stores the same normalised box as the
    // other shapes and keeps its direction as two flips, so one expected extent serves all four.
    KelmoObjectBase* line = g.inner->NewLine(KelmoLine::kConnectorLine, 60, 30, 20, 10);
    KelmoObjectBase* polygon = g.inner->NewPolygon(KSTR("hexagon"), 20, 10, 60, 30, 6);
    Ref<KelmoCallout> calloutRef = KelmoCallout::Create(g.inner, KSTR("accentCallout2"));
    calloutRef->SetExtent_(20, 10, 60, 30);
    // Taken before the move below, which leaves calloutRef empty. The group keeps the callout
    // alive from then on, so this raw pointer stays usable.
    KelmoObjectBase* callout = calloutRef.get();
    g.inner->AddObject(std::move(calloutRef));
    for (KelmoObjectBase* shape : { rect, line, polygon, callout }) {
        SCOPED_TRACE(shape->GetQuvShapeType());
        // The centre 1.6 plus and minus half of 0.4 gives 1.4 and 1.8 on both axes.
        ExpectExtent(*shape, { 1.4, 1.4, 1.8, 1.8 });
        EXPECT_NEAR(shape->GetDisplayWidth_(), 0.4, 1e-12);
        double w, h;
        // Stops after one group: 40 x 0.5 and 20 x 1 are both 20, in units of the outer group's
        // child space. The outer ratio of 0.02 is not applied.
        shape->GetDisplaySizeRelatedToParent_(&w, &h);
        EXPECT_DOUBLE_EQ(w, 20) << "mapped by the inner group only";
        EXPECT_DOUBLE_EQ(h, 20);
    }
    EXPECT_TRUE(line->GetDisplayFlipX()) << "corners given reversed";
    EXPECT_TRUE(line->GetDisplayFlipY());

    // A quarter turn exchanges the ratios that scale the size (0.5 and 1):
    // 40 x 1 by 20 x 0.5 in the outer space, 0.8 x 0.2 on the slide, about
    // the same centre.
    rect->SetRotation(kHalfPi);
    // The extent is that of the box before its own turn, which is why it gets wider: 1.6 plus and
    // minus 0.4 across, and 1.6 plus and minus 0.1 down.
    ExpectExtent(*rect, { 1.2, 1.5, 2.0, 1.7 });
    double x, y;
    // Gives the top-left corner in the inner group's scaled space, without the group's own
    // position. The member's centre (40, 20) scales to (20, 20), and half of the exchanged size 40
    // x 10 is taken off, which leaves (0, 15).
    ShapeHelper::GetCorrectedGroupedShapeDisplayPosition(rect, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.5 * 40 - 20);
    EXPECT_DOUBLE_EQ(y, 1 * 20 - 5);

    // The inner group itself: its box (10, 10)-(60, 35) centred at (35,
    // 22.5) is centred at (1.7, 1.45) on the slide, 1.0 x 0.5.
    Ref<DorvelPosition> innerAt = g.inner->GetDisplayPosition_();
    // Half of the displayed size is taken from the centre: 1.7 - 0.5 and 1.45 - 0.25 both give
    // 1.2.
    EXPECT_NEAR(innerAt->GetX(), 1.2, 1e-12);
    EXPECT_NEAR(innerAt->GetY(), 1.2, 1e-12);

    // Rotations and flips of the chain.
    g.outer->SetRotation(0.5);
    g.inner->SetRotation(0.25);
    polygon->SetRotation(0.125);
    // With no flips in the chain the turns add up: 0.5 + 0.25 + 0.125.
    EXPECT_DOUBLE_EQ(polygon->GetDisplayRotation(), 0.875);
    g.inner->SetFlipX(true);
    // One flip: c = 2π - 0.25 and the member's rotation is mirrored.
    EXPECT_DOUBLE_EQ(
        polygon->GetDisplayRotation(), AngleHelper::NormalizeRadians((AngleHelper::kTwoPi - 0.25) - 0.125 + 0.5, true));
    // The polygon has no flip of its own and shows the group's. The line was flipped when it was
    // created, so for it the two flips combine to none.
    EXPECT_TRUE(polygon->GetDisplayFlipX());
    EXPECT_FALSE(line->GetDisplayFlipX()) << "its own flip and the group's cancel";
    // Both flips mirror the member's turn twice: the turns just add.
    g.inner->SetFlipY(true);
    EXPECT_DOUBLE_EQ(polygon->GetDisplayRotation(), 0.875);
    // The member's centre (1.6, 1.6) is carried by the inner group's flips
    // and turn about its centre, then by the outer group's turn about its
    // own: it moves (see NestedRotatedGroupsPlaceMembersAsComposedTurns).
    Extent turned = DisplayExtent(*polygon);
    EXPECT_NEAR(turned.right - turned.left, 0.4, 1e-12) << "the size is the mapping's";
    // Only a lower bound that shows the centre has left (1.6, 1.6). The exact place of a member in
    // turned groups is checked against matrices in the next test.
    EXPECT_GT(std::hypot((turned.left + turned.right) / 2 - 1.6, (turned.top + turned.bottom) / 2 - 1.6), 0.01);
}

// 54542_cropped_bitmap.pptx's nested groups (in hundredths of an inch): a
// group turned 313.2 degrees with a scaled child space inside one turned
// 12.6 degrees. A member's centre is the child-space map of each group
// followed by its flips and turn about its box's centre, composed as
// matrices here, outermost last; its turn is the sum of the turns.
TEST(KelmoObjectGroup, NestedRotatedGroupsPlaceMembersAsComposedTurns)
{
    struct Affine {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0; // x' = a x + c y + e, y' = b x + d y + f
        // Composes two maps so that this one acts first and o second. The order matters because
        // scaling, flipping and turning about a centre do not commute.
        Affine Then(const Affine& o) const
        {
            return { o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
                o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f };
        }
    };
    // The first four numbers are the group's box in its parent's space, and the next four are its
    // child space as origin and size. The model takes child ends instead, so the sizes are added
    // to the origins when the groups are set up.
    struct Box {
        double x, y, w, h, chX, chY, chW, chH, degrees;
        bool flipX, flipY;
    };
    // Builds one group's map from child coordinates to its parent's space: scale onto the box,
    // then flip, then turn. Flip and turn are both about the box's centre, so the box itself stays
    // centred where it was.
    auto mapOf = [](const Box& g) {
        const double sx = g.w / g.chW, sy = g.h / g.chH, cx = g.x + g.w / 2, cy = g.y + g.h / 2;
        // Flipped one way only, a group not read from XML turns the other way.
        const double degrees = g.flipX != g.flipY ? 360 - g.degrees : g.degrees;
        const double t = degrees * AngleHelper::kPi / 180, cs = std::cos(t), sn = std::sin(t);
        // Sends child x to g.x + sx x (x - g.chX), so the child origin falls on the box's top-left
        // corner.
        Affine m { sx, 0, 0, sy, g.x - sx * g.chX, g.y - sy * g.chY };
        // Mirroring about the centre sends x to 2 x cx - x. An axis without a flip keeps the
        // factor 1 and the offset 0, which leaves it untouched.
        m = m.Then({ g.flipX ? -1.0 : 1.0, 0, 0, g.flipY ? -1.0 : 1.0, g.flipX ? 2 * cx : 0, g.flipY ? 2 * cy : 0 });
        // Moves the centre to the origin, turns, and moves it back. With y growing downwards, this
        // matrix makes a positive angle turn clockwise on the slide.
        return m.Then({ 1, 0, 0, 1, -cx, -cy }).Then({ cs, sn, -sn, cs, cx, cy });
    };
    struct Case {
        const char* name;
        bool innerFlipX, innerFlipY, outerFlipX;
    };
    // The single flips exercise the mirrored turn at each level, and the double flip shows that
    // two mirrorings leave the turn's direction as it was.
    const Case cases[] = {
        { "as the deck has it", false, false, false },
        { "inner flipped across", true, false, false },
        { "inner flipped both ways", true, true, false },
        { "outer flipped across", false, false, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The child space equals the box, so this group scales by 1 and affects its members only
        // through its turn and flip.
        const Box outerBox { 625.04, 328.19, 262.51, 290.84, 625.04, 328.19, 262.51, 290.84, 12.599, k.outerFlipX,
            false };
        // Both ratios are about 0.5275 (290.84 / 551.39 and 98.90 / 187.50). The turn of 313.204
        // degrees becomes 46.796 when just one flip is set.
        const Box innerBox { 692.68, 424.16, 290.84, 98.90, 533.33, 432.64, 551.39, 187.50, 313.204, k.innerFlipX,
            k.innerFlipY };
        Ref<PresentationDocument> presentation = PresentationDocument::Create();
        Ref<Slide> slide = Slide::Create(presentation.get());
        // Index 0 is the outer group and 1 the inner. The inner one has to be created from the
        // outer, since its box is given in the outer's child space.
        KelmoObjectGroup* groups[2] = { slide->GetObjects()->NewGroup(), nullptr };
        groups[1] = groups[0]->NewGroup();
        for (int i = 0; i < 2; ++i) {
            const Box& b = i ? innerBox : outerBox;
            groups[i]->SetExtent_(b.x, b.y, b.x + b.w, b.y + b.h);
            groups[i]->SetChPos_(b.chX, b.chY);
            groups[i]->SetChEnd_(b.chX + b.chW, b.chY + b.chH);
            groups[i]->SetRotation_(b.degrees * AngleHelper::kPi / 180);
            groups[i]->SetFlipX_(b.flipX);
            groups[i]->SetFlipY_(b.flipY);
        }
        // The picture, centred below its rectangle's centre in the child space.
        KelmoObjectBase* picture = groups[1]->NewRectangle(KSTR("rect"), 598.61, 513.19, 984.72, 620.13);
        // The inner map comes first, because the picture's coordinates are in the inner child
        // space and the result of that map is in the outer one.
        const Affine m = mapOf(innerBox).Then(mapOf(outerBox));
        const double cx = (598.61 + 984.72) / 2, cy = (513.19 + 620.13) / 2;
        Extent e = DisplayExtent(*picture);
        // The tolerance is wider than in ExpectExtent because the coordinates run into the
        // hundreds, where rounding errors are larger in absolute terms.
        EXPECT_NEAR((e.left + e.right) / 2, m.a * cx + m.c * cy + m.e, 1e-9);
        EXPECT_NEAR((e.top + e.bottom) / 2, m.b * cx + m.d * cy + m.f, 1e-9);
        const double ratio = innerBox.w / innerBox.chW;
        // Turns and flips move the centre but do not change the size: 386.11 x 0.5275 is about
        // 203.66 in every case.
        EXPECT_NEAR(e.right - e.left, (984.72 - 598.61) * ratio, 1e-9);
    }
    // Unflipped, the turns add: 313.204 + 12.599 degrees.
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    KelmoObjectGroup* outer = slide->GetObjects()->NewGroup();
    outer->SetExtent_(0, 0, 10, 10);
    outer->SetRotation_(12.599 * AngleHelper::kPi / 180);
    KelmoObjectGroup* inner = outer->NewGroup();
    inner->SetExtent_(0, 0, 10, 10);
    inner->SetRotation_(313.204 * AngleHelper::kPi / 180);
    KelmoObjectBase* member = inner->NewRectangle(KSTR("rect"), 1, 1, 2, 2);
    // The sum is 325.803 degrees, less than a full turn, so no normalising comes into the
    // comparison.
    EXPECT_NEAR(member->GetDisplayRotation(), (313.204 + 12.599) * AngleHelper::kPi / 180, 1e-12);
}

// Runs the mapping backwards: a display extent is set, and the model's coordinates must come out
// so that reading the display extent gives the same box.
TEST(KelmoObjectGroup, SetDisplayExtentMovesTheModelToMatch)
{
    NestedGroups g;
    KelmoObjectBase* rect = g.inner->NewRectangle(KSTR("rect"), 20, 10, 60, 30);
    // Drops whatever building the shape recorded, so that the name list compared below holds only
    // the calls made by SetDisplayExtent.
    g.info->calls.clear();
    rect->SetDisplayExtent(1.5, 1.5, 2.1, 1.7);
    ExpectExtent(*rect, { 1.5, 1.5, 2.1, 1.7 });
    // 0.6 x 0.2 on the slide is 30 x 10 in the outer space and 60 x 10 in
    // the inner one, centred at (1.8, 1.6) -> (40, 30) -> (60, 20).
    double l, t, r, b;
    rect->GetExtent(&l, &t, &r, &b);
    // The centre (60, 20) plus and minus half of 60 x 10.
    EXPECT_NEAR(l, 30, 1e-9);
    EXPECT_NEAR(t, 15, 1e-9);
    EXPECT_NEAR(r, 90, 1e-9);
    EXPECT_NEAR(b, 25, 1e-9);
    // The comparison covers order and count: one position call followed by one extent call, under
    // the names for shapes. Groups report under their own names further down.
    ASSERT_EQ(g.info->Names(), (std::vector<std::string> { "SetShapeAdjustedPosition", "SetShapeAdjustedExtent" }));
    EXPECT_TRUE(g.slide->GetDirty());

    // Keeps the displayed size of 0.6 x 0.2. The width and height setters after it keep the
    // displayed top-left corner instead, although that moves the centre from which the mapping
    // works.
    rect->SetDisplayPosition_(1, 1);
    ExpectExtent(*rect, { 1, 1, 1.6, 1.2 });
    rect->SetDisplayWidth_(0.3);
    ExpectExtent(*rect, { 1, 1, 1.3, 1.2 });
    rect->SetDisplayHeight_(0.5);
    ExpectExtent(*rect, { 1, 1, 1.3, 1.5 });

    // A group keeps its size when moved, and scales its members when resized.
    g.info->calls.clear();
    Extent before = DisplayExtent(*g.inner);
    // Both edges shift by the same 0.1, so the size is unchanged. The rectangle follows its group
    // without being set itself, from a left edge of 1 to 1.1, still 0.3 wide.
    g.inner->SetDisplayExtent(before.left + 0.1, before.top, before.right + 0.1, before.bottom);
    ExpectExtent(*g.inner, { before.left + 0.1, before.top, before.right + 0.1, before.bottom });
    EXPECT_EQ(g.info->Names(), (std::vector<std::string> { "SetGroupAdjustedPosition", "SetGroupAdjustedExtent" }));
    ExpectExtent(*rect, { 1.1, 1, 1.4, 1.5 });
}

TEST(KelmoObjectGroup, HostCorrections)
{
    // A sheet wrapper centres the shape on its anchor.
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create();
    wrapper->SetAnchorExtent(0, 0, 4, 4);
    Ref<DorvelRectangle> onSheet = DorvelRectangle::Create(nullptr, KSTR("rect"));
    onSheet->SetExtent_(0, 0, 2, 2);
    wrapper->SetGraphic_(onSheet.get());
    // The anchor's centre is (2, 2), so the 2 x 2 shape shows at 2 plus and minus 1, not at its
    // own origin.
    ExpectExtent(*onSheet, { 1, 1, 3, 3 });
    // Setting the display extent writes through to the anchor, which takes over the given box, and
    // marks the wrapper dirty.
    onSheet->SetDisplayExtent(5, 6, 7, 8);
    double l, t, r, b;
    wrapper->GetAnchorExtent(&l, &t, &r, &b);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(b, 8);
    EXPECT_TRUE(wrapper->GetDirty());

    // A diagram's shapes are offset by the diagram's position.
    Ref<KelmoDiagram> diagram = KelmoDiagram::Create(nullptr);
    diagram->SetExtent_(10, 20, 30, 40);
    KelmoObjectBase* part = diagram->GetGroup()->NewEllipse(1, 2, 3, 4);
    ExpectExtent(*part, { 11, 22, 13, 24 });

    // A floating item corrects only a rotated graphic.
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> floating = FloatingItem::Create(anchor.get());
    floating->SetAbsoluteOrPercentageWidth_(4);
    floating->SetAbsoluteOrPercentageHeight_(2);
    Ref<DorvelRectangle> floated = DorvelRectangle::Create(nullptr, KSTR("rect"));
    floated->SetExtent_(0, 0, 2, 4);
    floating->SetGraphic_(floated.get());
    ExpectExtent(*floated, { 0, 0, 2, 4 });
    floated->SetRotation_(kHalfPi);
    // The 2 x 4 box is centred on the item's 4 x 2 area at (2, 1), giving 2 plus and minus 1
    // across and 1 plus and minus 2 down. Turned by a quarter, it then covers (0, 0)-(4, 2), just
    // that area.
    ExpectExtent(*floated, { 1, -1, 3, 3 });
}

// ---- Factories ----

TEST(KelmoObjectGroup, FactoriesPlaceWithModelOnlyExtents)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    // Only the side is given. The height follows as 2 x √3 / 2, and the apex sits over the middle
    // of the base, at 1.
    auto* equilateral = DynamicCast<DorvelTriangle>(group->NewEquilateralTriangle(0, 0, 2));
    ASSERT_TRUE(equilateral);
    EXPECT_EQ(equilateral->GetPresetShapeType()->Str(), u"triangle");
    EXPECT_DOUBLE_EQ(equilateral->GetEndY_(), 1.7320508075688772);
    EXPECT_EQ(equilateral->GetEndX_(), 2);
    EXPECT_DOUBLE_EQ(equilateral->GetApexOffset(), 1);

    // The corners arrive reversed across and are sorted to (0, 0)-(4, 3) without setting a flip.
    // The last argument puts the apex at the left end of the sorted box, offset 0, or at the right
    // end, which is the width 4.
    auto* right = DynamicCast<DorvelTriangle>(group->NewRightAngledTriangle(4, 0, 0, 3, true));
    EXPECT_EQ(right->GetPresetShapeType()->Str(), u"rtTriangle");
    EXPECT_EQ(right->GetPositionX_(), 0);
    EXPECT_EQ(right->GetEndX_(), 4);
    EXPECT_EQ(right->GetEndY_(), 3);
    EXPECT_EQ(right->GetApexOffset(), 0);
    EXPECT_FALSE(right->GetFlipX()) << "the box is normalised first";
    EXPECT_EQ(DynamicCast<DorvelTriangle>(group->NewRightAngledTriangle(4, 0, 0, 3, false))->GetApexOffset(), 4);
    // An obtuse apex hangs outside the base, so the 0.5 given is stored as -0.5, to the left of
    // the box. The scalene triangle keeps its offset as given, even though its corners are
    // reversed.
    EXPECT_EQ(DynamicCast<DorvelTriangle>(group->NewObtuseTriangle(0, 0, 2, 1, 0.5))->GetApexOffset(), -0.5);
    EXPECT_EQ(DynamicCast<DorvelTriangle>(group->NewScaleneTriangle(2, 1, 0, 0, 0.5))->GetApexOffset(), 0.5);

    // Unlike the triangles, a line records reversed ends as flips, because its direction matters
    // for its arrowheads.
    auto* line = DynamicCast<KelmoLine>(group->NewLine(0, 5, 5, 1, 1));
    EXPECT_EQ(line->GetPositionX_(), 1);
    EXPECT_EQ(line->GetPositionY_(), 1);
    EXPECT_EQ(line->GetEndX_(), 5);
    EXPECT_EQ(line->GetEndY_(), 5);
    EXPECT_TRUE(line->GetFlipX());
    EXPECT_TRUE(line->GetFlipY());
    EXPECT_EQ(line->GetConnectorType(), 0);

    KelmoObjectBase* square = group->NewSquare(KSTR("roundRect"), 1, 1, 2);
    EXPECT_EQ(square->GetInternalWidth(), 2);
    // The numbers show which kind of object a factory made. SetupFromShape chooses classes by the
    // same numbers, so a changed number alters what is rebuilt.
    EXPECT_EQ(group->NewCircle(0, 0, 3)->GetQuvShapeType(), 6);
    EXPECT_EQ(group->NewImage(0, 0, 1, 1)->GetQuvShapeType(), 10);
    EXPECT_EQ(group->NewComplexShape_(0, 0, 1, 1, KSTR("sun"))->GetQuvShapeType(), 27);
    EXPECT_EQ(group->NewPolygon(KSTR("octagon"), 0, 0, 1, 1, 8)->GetQuvShapeType(), 14);
    KelmoObjectGroup* nested = group->NewGroup();
    EXPECT_FALSE(nested->HasPosition_()) << "no extent set";
    for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
        EXPECT_EQ(group->GetObjectAtIndex(i)->GetParent(), group.get());
    // One past the last index gives null, so a caller can probe an index without checking the
    // count first.
    EXPECT_EQ(group->GetObjectAtIndex(group->GetSubObjectCount()), nullptr);
}

// ---- Members ----

TEST(KelmoObjectGroup, DeleteAndFindNestedMembers)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->NewEllipse(0, 0, 1, 1);
    KelmoObjectGroup* nested = group->NewGroup();
    nested->NewEllipse(0, 0, 1, 1);
    KelmoObjectGroup* deepest = nested->NewGroup();
    deepest->NewEllipse(0, 0, 1, 1);
    // Holds a reference of its own, because the object is examined after the group has let go of
    // it.
    RefPtr<KelmoObjectBase> deep = deepest->NewEllipse(0, 0, 4, 1);

    // GetObjectZOrder searches nested groups, while GetObjectIndex looks at direct members only. A
    // group is not a member of itself, so it gets -1.
    EXPECT_EQ(group->GetObjectZOrder(deep.get()), 1) << "the index inside its own group";
    EXPECT_EQ(group->GetObjectIndex(deep.get()), -1);
    EXPECT_EQ(group->GetObjectZOrder(group.get()), -1);

    EXPECT_TRUE(group->SetObjectIndex(deep.get(), 0));
    EXPECT_EQ(deepest->GetObjectIndex(deep.get()), 0);

    // Read before the deletion so that the width of 4 is cached. Without this call the later check
    // for 1 could pass even if the cache were never reset.
    EXPECT_EQ(deepest->GetInternalWidth(), 4);
    EXPECT_TRUE(group->DeleteObject(deep.get()));
    EXPECT_EQ(deep->GetParent(), nullptr) << "released from its group";
    EXPECT_EQ(deepest->GetSubObjectCount(), 1u);
    EXPECT_EQ(deepest->GetInternalWidth(), 1) << "the holding group's caches were reset";
    EXPECT_FALSE(group->DeleteObject(deep.get()));

    // Keeps the nested group alive past its deletion so that its cleared parent can be checked.
    RefPtr<KelmoObjectBase> keep = nested;
    EXPECT_TRUE(group->DeleteObject(nested));
    EXPECT_EQ(group->GetSubObjectCount(), 1u);
    EXPECT_EQ(keep->GetParent(), nullptr);
}

TEST(KelmoObjectGroup, ContainerFlagAndZOrderMoves)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    KelmoObjectGroup* objects = slide->GetObjects();
    KelmoObjectGroup* user = objects->NewGroup();
    // Has to run before the next member is added: as soon as the container holds a second one, the
    // group answers with its own flag.
    EXPECT_TRUE(user->IsControlGroup()) << "the only member of a container reports the container's flag";
    KelmoObjectBase* first = objects->NewEllipse(0, 0, 1, 1);
    EXPECT_FALSE(user->IsControlGroup());
    KelmoObjectBase* member = user->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    user->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    objects->NewEllipse(0, 0, 1, 1);

    // From here the order goes from user, first, ellipse to first, ellipse, user. MoveToBack
    // restores it, and first then steps over the last ellipse to index 2 and back again to 1.
    member->MoveToFront();
    EXPECT_EQ(objects->GetObjectIndex(user), 2) << "the whole group moved";
    EXPECT_EQ(user->GetObjectIndex(member), 0) << "the member kept its place";
    member->MoveToBack();
    EXPECT_EQ(objects->GetObjectIndex(user), 0);
    first->MoveForward();
    EXPECT_EQ(objects->GetObjectIndex(first), 2);
    first->MoveForward();
    EXPECT_EQ(objects->GetObjectIndex(first), 2) << "already at the front";
    first->MoveBackward();
    EXPECT_EQ(objects->GetObjectIndex(first), 1);
    EXPECT_TRUE(slide->GetDirty());

    // A diagram's shapes have nowhere to move.
    Ref<KelmoDiagram> diagram = KelmoDiagram::Create(objects);
    KelmoObjectBase* a = diagram->GetGroup()->NewEllipse(0, 0, 1, 1);
    diagram->GetGroup()->NewEllipse(0, 0, 1, 1);
    // A second ellipse lies above this one, so the unchanged index shows that the move was
    // declined and not merely that the shape was already in front.
    a->MoveForward();
    EXPECT_EQ(diagram->GetGroup()->GetObjectIndex(a), 0);
}

// ---- Copies ----

TEST(KelmoObjectGroup, CopiesBelongToTheTargetGroup)
{
    NestedGroups g;
    KelmoObjectBase* rect = g.inner->NewRectangle(KSTR("rect"), 20, 10, 60, 30);
    Extent shown = DisplayExtent(*rect);
    // Both ways of copying have to give the same tree, so one set of checks serves Clone and
    // CloneInternal.
    for (bool model : { false, true }) {
        SCOPED_TRACE(model);
        RefPtr<KelmoObjectBase> clone
            = model ? g.outer->CloneInternal(g.slide->GetObjects()) : g.outer->Clone(g.slide->GetObjects());
        auto* outerCopy = DynamicCast<KelmoObjectGroup>(clone.get());
        ASSERT_TRUE(outerCopy);
        ASSERT_EQ(outerCopy->GetSubObjectCount(), 1u);
        auto* innerCopy = DynamicCast<KelmoObjectGroup>(outerCopy->GetObjectAtIndex(0));
        ASSERT_TRUE(innerCopy);
        EXPECT_EQ(innerCopy->GetParent(), outerCopy);
        KelmoObjectBase* rectCopy = innerCopy->GetObjectAtIndex(0);
        EXPECT_EQ(rectCopy->GetParent(), innerCopy);
        // The child spaces came along, so the copy displays where the
        // original does, and it reaches the slide's protocol object.
        ExpectExtent(*rectCopy, shown);
        EXPECT_EQ(rectCopy->GetProtocolInfo(), g.info.get());
    }

    // SetupFromShape rebuilds the members by their object-type numbers.
    Ref<KelmoObjectGroup> rebuilt = KelmoObjectGroup::Create(g.slide->GetObjects(), false);
    g.inner->NewPolygon(KSTR("x"), 0, 0, 1, 1, 7);
    Ref<KelmoTable> table = KelmoTable::Create(g.inner);
    g.inner->AddObject(table);
    g.inner->AddObject(KelmoDocumentObject::Create(g.inner));
    // The source holds four members: rectangle, polygon, table and document object. Leaving out
    // the table closes the gap, so the document object ends up at index 2.
    rebuilt->SetupFromShape(g.inner, -1);
    ASSERT_EQ(rebuilt->GetSubObjectCount(), 3u) << "the table has no number and is skipped";
    EXPECT_EQ(rebuilt->GetObjectAtIndex(0)->GetQuvShapeType(), 8);
    EXPECT_EQ(DynamicCast<DorvelPolygon>(rebuilt->GetObjectAtIndex(1))->GetSides(), 7u);
    EXPECT_EQ(rebuilt->GetObjectAtIndex(2)->GetQuvShapeType(), 1);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(rebuilt->GetObjectAtIndex(i)->GetParent(), rebuilt.get());
    // The child space is taken over too: the inner box is 50 wide for 100 child units.
    EXPECT_DOUBLE_EQ(rebuilt->GetWidthChildWidthRatio(), 0.5);
}

// ---- Binary form ----

namespace {

// Also checks that GetLength announces exactly the number of bytes Write produces, for each group
// form these tests serialise.
Bytes GroupForm(KelmoObjectGroup& group)
{
    Bytes bytes = Written([&](BaseBinaryOutputStream* s) { return group.Write(s, nullptr); });
    EXPECT_EQ(bytes.size(), group.GetLength());
    return bytes;
}

// The graphic-object block of a group with no position, end, fill or line.
Bytes EmptyGraphicBlock()
{
    // 27 zero bytes in all. The tests append the member count directly after them, followed by
    // each member's type number and body.
    Bytes bytes(11, 0);
    bytes.insert(bytes.end(), 14, 0);
    bytes.insert(bytes.end(), 2, 0);
    return bytes;
}

// Writes the low byte first whatever the host's byte order, so 3 becomes 03 00 00 00.
void AppendU32(Bytes& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendU16(Bytes& bytes, uint16_t v)
{
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
}

// Reports only whether the read succeeded. The group is dropped, so this suits forms whose
// contents do not matter.
bool ReadGroup(const Bytes& bytes)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return group->Read(in.get(), nullptr);
}

} // namespace

TEST(KelmoObjectGroup, BinaryFormRoundTripsEveryMemberKind)
{
    NestedGroups g;
    g.inner->NewRectangle(KSTR("roundRect"), 20, 10, 60, 30)->SetRotation_(0.5);
    auto* line = DynamicCast<KelmoLine>(g.inner->NewLine(KelmoLine::kConnectorElbow, 60, 30, 20, 10));
    line->SetEndArrowheadStyle_(6);
    line->SetStartArrowWidth_(0.75);
    // 0.75 and 0.625 are exact in binary floating point, so the copy can be compared with ==
    // below.
    line->SetConnectionPoint_(0.625);
    g.inner->NewPolygon(KSTR("hexagon"), 0, 0, 1, 1, 7);
    Ref<KelmoCallout> callout = KelmoCallout::Create(g.inner, KSTR("accentCallout2"));
    callout->SetExtent_(0, 0, 2, 2);
    g.inner->AddObject(callout);
    g.inner->NewComplexShape_(0, 0, 1, 1, KSTR("star5"));
    g.inner->AddObject(KelmoDocumentObject::Create(g.inner));
    // Placed in the middle on purpose for the indices below: the table is left out of the form, so
    // the members after it move down by one and the triangle is read back at 6, not 7.
    g.inner->AddObject(KelmoTable::Create(g.inner));
    g.inner->NewEquilateralTriangle(0, 0, 2);
    g.inner->NewCircle(1, 1, 1);
    g.inner->NewImage(0, 0, 3, 2)->SetRotation_(1);
    g.outer->GetLineStyle()->SetThickness_(3);
    g.outer->GetOrCreateFillStyle()->SetFillType_(1);

    Bytes form = GroupForm(*g.outer);
    // The reader's result tells the helper whether a form was accepted. The checks on the contents
    // run only after a successful read.
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoObjectGroup> back = KelmoObjectGroup::Create(g.slide->GetObjects(), false);
        if (!back->Read(in, nullptr))
            return false;
        // Written again, the copy gives the same bytes.
        EXPECT_EQ(GroupForm(*back), form);
        auto* inner = DynamicCast<KelmoObjectGroup>(back->GetObjectAtIndex(0));
        // GoogleTest's ASSERT macros return void and cannot be used in a lambda that returns bool,
        // hence EXPECT with an explicit exit. It returns true because the read itself did succeed.
        EXPECT_TRUE(inner);
        if (!inner)
            return true;
        EXPECT_EQ(inner->GetSubObjectCount(), 9u) << "the table is not stored";
        auto* triangle = DynamicCast<DorvelTriangle>(inner->GetObjectAtIndex(6));
        EXPECT_TRUE(triangle && triangle->GetApexOffset() == 1);
        EXPECT_EQ(inner->GetObjectAtIndex(7)->GetQuvShapeType(), 6);
        EXPECT_EQ(inner->GetObjectAtIndex(8)->GetQuvShapeType(), 10);
        EXPECT_EQ(inner->GetObjectAtIndex(8)->GetRotation(), 1);
        auto* lineBack = DynamicCast<KelmoLine>(inner->GetObjectAtIndex(1));
        EXPECT_TRUE(lineBack && lineBack->GetConnectorType() == KelmoLine::kConnectorElbow);
        EXPECT_TRUE(lineBack && lineBack->GetEndArrowheadStyle() == 6 && lineBack->GetStartArrowWidth() == 0.75);
        EXPECT_TRUE(lineBack && lineBack->GetConnectionPoint() == 0.625);
        EXPECT_EQ(inner->GetObjectAtIndex(3)->GetQuvShapeType(), 60) << "the callout keeps its preset";
        EXPECT_EQ(inner->GetObjectAtIndex(4)->GetQuvShapeType(), 15);
        EXPECT_EQ(inner->GetObjectAtIndex(0)->GetParent(), inner);
        // 40 x 0.5 x 0.02. The rectangle's turn of 0.5 radians does not exchange the ratios as the
        // quarter turn did, which would have given 0.8.
        EXPECT_NEAR(inner->GetObjectAtIndex(0)->GetDisplayWidth_(), 0.4, 1e-12);
        return true;
    });
}

TEST(KelmoObjectGroup, EmptyGroupKeepsItsContainerFlag)
{
    Bytes bytes = EmptyGraphicBlock();
    // With a count of zero the container flag follows at once, then 32 more bytes. Those 33 bytes
    // close each group, and the nesting test relies on the same size.
    AppendU32(bytes, 0);
    bytes.push_back(1);
    bytes.resize(bytes.size() + 32, 0);
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(group->Read(in.get(), nullptr));
    EXPECT_EQ(group->GetSubObjectCount(), 0u);
    EXPECT_TRUE(group->IsControlGroup());
}

// Pasteboard data is hostile: counts, depth, numbers and rotations that
// could stall, exhaust or crash the reader are refused quickly.
TEST(KelmoObjectGroup, HostileFormsAreRefused)
{
    // Each form is built by a lambda called on the spot, so its steps stay next to its
    // description.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "member count 2^32 - 1",
            [] {
                Bytes b = EmptyGraphicBlock();
                AppendU32(b, 0xFFFFFFFFu);
                AppendU16(b, 1);
                b.resize(b.size() + 11);
                return b;
            }() },
        { "member count beyond the bytes",
            [] {
                // Three members are announced, but the bytes hold a type number and an 11-byte
                // body for just one.
                Bytes b = EmptyGraphicBlock();
                AppendU32(b, 3);
                AppendU16(b, 1);
                b.resize(b.size() + 11);
                b.push_back(0);
                return b;
            }() },
        { "object-type number 0",
            [] {
                Bytes b = EmptyGraphicBlock();
                AppendU32(b, 1);
                AppendU16(b, 0);
                b.resize(b.size() + 11);
                b.push_back(0);
                return b;
            }() },
        { "object-type number 65",
            [] {
                Bytes b = EmptyGraphicBlock();
                AppendU32(b, 1);
                AppendU16(b, 65);
                b.resize(b.size() + 11);
                b.push_back(0);
                return b;
            }() },
        { "object-type number 65535",
            [] {
                Bytes b = EmptyGraphicBlock();
                AppendU32(b, 1);
                AppendU16(b, 65535);
                b.resize(b.size() + 40);
                return b;
            }() },
        { "a member with a NaN rotation",
            [] {
                Bytes b = EmptyGraphicBlock();
                AppendU32(b, 1);
                AppendU16(b, 1);
                Bytes member(11, 0);
                double nan = std::numeric_limits<double>::quiet_NaN();
                // The rotation starts at the body's second byte, which need not be aligned for a
                // double, so it is copied bytewise.
                std::memcpy(&member[1], &nan, 8);
                b.insert(b.end(), member.begin(), member.end());
                b.push_back(0);
                return b;
            }() },
        { "an optional part this build cannot read",
            [] {
                // Sets to 1 a byte at offset 17, inside the run that EmptyGraphicBlock leaves at
                // zero to say that the optional parts are absent.
                Bytes b(11, 0);
                b.resize(11 + 6, 0);
                b.push_back(1);
                b.resize(b.size() + 40, 0);
                return b;
            }() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadGroup(c.bytes));
    }
}

TEST(KelmoObjectGroup, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // 100,000 groups, each the only member of the one before.
    const uint32_t levels = 100000;
    // A group header of 33 bytes: the empty block, a count of one, and the type number 2, which
    // makes that member a group as well. Repeating it nests one level deeper each time.
    Bytes prefix = EmptyGraphicBlock();
    AppendU32(prefix, 1);
    AppendU16(prefix, 2);
    Bytes bytes;
    bytes.reserve(levels * (prefix.size() + 1) + 40);
    for (uint32_t i = 0; i < levels; ++i)
        bytes.insert(bytes.end(), prefix.begin(), prefix.end());
    Bytes last = EmptyGraphicBlock();
    AppendU32(last, 0);
    bytes.insert(bytes.end(), last.begin(), last.end());
    // Each group closes after its members, so the closing bytes of all levels pile up at the end:
    // 33 for each of the 100,000 prefixes and for the innermost group.
    bytes.insert(bytes.end(), 33 * (levels + 1), 0);
    EXPECT_FALSE(ReadGroup(bytes));

    // At the cap it still reads.
    Bytes shallow;
    // One prefix fewer than the cap, since the empty innermost group counts as a level too. The
    // layout is the same as above, so its acceptance shows that depth alone is what gets the
    // others refused.
    for (uint32_t i = 0; i + 1 < DrawingLimits::kMaxGroupNestingDepth; ++i)
        shallow.insert(shallow.end(), prefix.begin(), prefix.end());
    shallow.insert(shallow.end(), last.begin(), last.end());
    shallow.insert(shallow.end(), 33 * DrawingLimits::kMaxGroupNestingDepth, 0);
    EXPECT_TRUE(ReadGroup(shallow));
    // One deeper does not.
    shallow.insert(shallow.begin(), prefix.begin(), prefix.end());
    shallow.insert(shallow.end(), 33, 0);
    EXPECT_FALSE(ReadGroup(shallow));
}

// A preset shape is numbered by its preset name, and some names belong to
// classes whose forms are longer (a rectangle's corners, a polygon's
// sides): such members are written under a number whose class reads the
// same form, and get their names back from it.
TEST(KelmoObjectGroup, PresetNamesOfLongerFormsStillReadBack)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->NewComplexShape_(0, 0, 1, 1, KSTR("rect"));
    group->NewComplexShape_(0, 0, 1, 1, KSTR("hexagon"));
    group->NewComplexShape_(0, 0, 1, 1, KSTR("line"));
    Ref<KelmoCallout> callout = KelmoCallout::Create(group.get(), KSTR("sun"));
    group->AddObject(callout);
    // Comes last as a check on the lengths: if an earlier member were read with too many or too
    // few bytes, this one would be misplaced.
    group->NewEllipse(0, 0, 1, 1);
    Bytes form = GroupForm(*group);
    Ref<KelmoObjectGroup> back = KelmoObjectGroup::Create(nullptr, false);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    ASSERT_TRUE(back->Read(in.get(), nullptr));
    EXPECT_EQ(in->GetOffset(), form.size());
    ASSERT_EQ(back->GetSubObjectCount(), 5u);
    const char16_t* names[] = { u"rect", u"hexagon", u"line", u"sun", u"ellipse" };
    for (uint32_t i = 0; i < 5; ++i) {
        auto* shape = DynamicCast<KelmoComplexShape>(back->GetObjectAtIndex(i));
        ASSERT_TRUE(shape) << i;
        EXPECT_EQ(shape->GetPresetShapeType()->Str(), names[i]);
    }
    // The name alone would not show this. A plain shape can carry the preset sun as well, so the
    // class has to survive the round trip along with the name.
    EXPECT_TRUE(DynamicCast<KelmoCallout>(back->GetObjectAtIndex(3)));
    EXPECT_EQ(GroupForm(*back), form);
}

TEST(KelmoObjectGroup, MembersAnswerBelowTextForTheirGroup)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* member = group->NewEllipse(0, 0, 1, 1);
    // A member's own setting has no effect on its answer while it is in a group. Group and member
    // are given opposite values both ways round, so a match by chance is ruled out.
    member->SetBelowText_(true);
    EXPECT_FALSE(member->GetBelowText());
    group->SetBelowText_(true);
    member->SetBelowText_(false);
    EXPECT_TRUE(member->GetBelowText());
    EXPECT_TRUE(group->GetBelowText());
}
