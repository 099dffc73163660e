// Frames of drawing objects in a top-level container, driven through the
// UI test harness: geometry and units, outlines and handles, lookups and
// selection, and the touch editing that writes into the engine objects.

#include "App/AppTestSupport.h"
#include "App/Frames/FrameTestSupport.h"
#include "App/Classes/UI/Frames/AnimatableFrameView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/OfficeDocument/Drawing/HandleBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

using frametest::DisplayExtent;
using frametest::TestContainer;
using frametest::TestFrame;

constexpr double kPi = std::numbers::pi;
// The container's scale: one logical unit (inch) is 72 view units.
constexpr double kScale = 72;

// Takes a position and a size, but SetExtent_ takes edges, so right and bottom are computed here:
// (1, 1, 2, 0.5) becomes the extent 1, 1, 3, 1.5. Values are logical units, and the container's
// scale turns them into view units. Passing a parent does not replace adding the shape to a group;
// the group test still calls AddObject itself.
Ref<DorvelRectangle> Rectangle(double left, double top, double width, double height, Object* parent = nullptr)
{
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(parent, KSTR("rect"));
    shape->SetExtent_(left, top, left + width, top + height);
    return shape;
}

// A harness whose window holds a top-level container filling it.
struct Scene {
    // The harness is declared before the container, so it exists when the container is made and
    // outlives this reference to it when the scene is torn down.
    explicit Scene(double scale = kScale) : container(TestContainer::make({ 0, 0, 400, 600 }, scale))
    {
        harness.window().addSubview(*container);
        harness.advance(0);
    }
    // A window point on the frame's object, (dx, dy) view units from its
    // top left corner.
    GraphicsPoint onObject(const BaseOfficeDocumentFrameView& frame, double dx = 40, double dy = 40)
    {
        // The frame's rectangle is in the container's coordinates and the object sits one margin
        // inside it. An object at 1 inch on the 72 scale has its frame at 72 - 18 = 54, so the
        // default offset gives 54 + 18 + 40 = 112. The frame is read at the time of the call, so a
        // point taken before the frame moves or grows is out of date afterwards.
        const GraphicsRect f = frame.frame();
        return harness.pointInView(*container,
            { f.x + BaseOfficeDocumentFrameView::kFrameMargin + dx,
                f.y + BaseOfficeDocumentFrameView::kFrameMargin + dy });
    }
    UITestHarness harness;
    Ref<TestContainer> container;
};

// ---- Geometry and units ----

TEST(FrameGeometry, TheMarginIsEighteenViewUnitsAtEveryScale)
{
    // The shape is divided by the scale, so it measures 100 x 50 view units in each pass. If the
    // margin were wrongly kept in logical units, the frame's width would change with the scale
    // instead of staying at 100 + 2 x 18 = 136.
    for (double scale : { 0.5, 1.0, 2.0, 72.0, 720.0 }) {
        SCOPED_TRACE(scale);
        Ref<TestContainer> container = TestContainer::make({ 0, 0, 4000, 4000 }, scale);
        Ref<DorvelRectangle> shape = Rectangle(10 / scale, 20 / scale, 100 / scale, 50 / scale);
        RefPtr<TestFrame> frame = container->frameForObject(shape.get());
        ASSERT_TRUE(frame);
        const GraphicsRect f = frame->frame();
        EXPECT_NEAR(f.width, 136, 1e-9);
        EXPECT_NEAR(f.height, 86, 1e-9);
        EXPECT_NEAR(f.x, 10 - 18, 1e-9);
        // The inset is the margin constant itself and is compared exactly. The size has been
        // divided and multiplied by the scale, so it is compared within a tolerance.
        const GraphicsRect inner = frame->GetInnerFrameRelativeToFrame();
        EXPECT_EQ(inner.x, 18);
        EXPECT_EQ(inner.y, 18);
        EXPECT_NEAR(inner.width, 100, 1e-9);
        EXPECT_NEAR(inner.height, 50, 1e-9);
        EXPECT_NEAR(frame->GetContainerRect().width, 136, 1e-9);
    }
}

TEST(FrameGeometry, UnitsComeFromTheTopLevelViewWhenThereIsOne)
{
    // A frame that stands alone converts with its own scale: 1.5 x 2 = 3 and back. Seventy-two
    // points make one logical unit, so at scale 2 they come to 2 view units.
    RefPtr<BaseOfficeDocumentFrameView> alone = BaseOfficeDocumentFrameView::initWithFrame({ 0, 0, 10, 10 });
    ASSERT_TRUE(alone);
    alone->setScaleFactor(2);
    EXPECT_EQ(alone->UnitFromLogicalUnit(1.5), 3);
    EXPECT_EQ(alone->LogicalUnitFromUnit(3), 1.5);
    EXPECT_EQ(alone->PixelsFromPoints(72), 2);
    EXPECT_EQ(alone->getTopLevelView(), nullptr);

    // Once the frame is inside a top-level view, that view's scale of 72 is used and the 2 set
    // above no longer counts: 1.5 x 72 = 108, and 36 / 72 = 0.5.
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 100, 100 }, kScale);
    container->addFrame(*alone);
    EXPECT_EQ(alone->getTopLevelView(), container.get());
    EXPECT_EQ(alone->UnitFromLogicalUnit(1.5), 108);
    EXPECT_EQ(alone->LogicalUnitFromUnit(36), 0.5);

    // Without a delegate the inner frame is empty and the container
    // rectangle is the margin alone.
    EXPECT_EQ(alone->GetInnerFrame(), (GraphicsRect {}));
    EXPECT_EQ(alone->GetContainerRect(), (GraphicsRect { 0, 0, 36, 36 }));
}

TEST(FrameGeometry, HeaderHeightOnlyForHeaderFrames)
{
    // The device idiom is read once per process: 30 a scale unit on a
    // tablet, 20 on a phone.
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetFrameHeaderHeight(1, 2), IsIPadTarget() ? 60 : 40);
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetFrameHeaderHeight(1, 0.5), IsIPadTarget() ? 15 : 10);
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetFrameHeaderHeight(0, 2), 0);
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetFrameHeaderHeight(2, 2), 0);
}

TEST(FrameGeometry, AContainerGrowsToItsFramesAndNeverShrinks)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 500, 300 }, 1);
    // The object ends at 602 and its frame 18 further on, at 620, which is past the container's
    // 500. Downwards the frame ends at 150 + 18 = 168, inside the 300, so only the width may grow.
    Ref<DorvelRectangle> shape = Rectangle(500, 100, 102, 50);
    RefPtr<TestFrame> frame = container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frame().x + frame->frame().width, 620);
    container->updateFrameSizeIfNecessary();
    EXPECT_EQ(container->frame(), (GraphicsRect { 0, 0, 620, 300 }));

    // A frame reaching lower makes it taller too.
    Ref<DorvelRectangle> low = Rectangle(0, 400, 10, 10);
    ASSERT_TRUE(container->frameForObject(low.get()));
    container->updateFrameSizeIfNecessary();
    // The new frame ends at 400 + 10 + 18 = 428. The width stays at the 620 reached before,
    // because the frame on the right is still there.
    EXPECT_EQ(container->frame(), (GraphicsRect { 0, 0, 620, 428 }));

    Ref<TestContainer> large = TestContainer::make({ 5, 5, 2000, 2000 }, 1);
    ASSERT_TRUE(large->frameForObject(Rectangle(10, 10, 10, 10).get()));
    large->updateFrameSizeIfNecessary();
    // The frames need far less room than this, and neither the size nor the origin of (5, 5) is
    // touched.
    EXPECT_EQ(large->frame(), (GraphicsRect { 5, 5, 2000, 2000 }));
}

TEST(FrameGeometry, MovingKeepsTheObjectsSize)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 1000, 1000 }, kScale);
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 0.5);
    RefPtr<TestFrame> frame = container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    GraphicsRect f = frame->frame();
    // The view is shifted by 36 and 72 view units at an unchanged size. framePositionModified then
    // carries the new place over to the object as 0.5 and 1 logical units, so its corner goes from
    // (1, 1) to (1.5, 2). The size must come through unchanged, or repeated moves would slowly
    // resize the object.
    frame->setFrame({ f.x + 36, f.y + 72, f.width, f.height });
    container->framePositionModified(frame.get());
    const GraphicsRect e = DisplayExtent(*shape);
    EXPECT_NEAR(e.x, 1.5, 1e-9);
    EXPECT_NEAR(e.y, 2, 1e-9);
    EXPECT_NEAR(e.width, 2, 1e-9);
    EXPECT_NEAR(e.height, 0.5, 1e-9);
}

TEST(FrameGeometry, AZoomLaysEveryFrameOutAgainInWholeUnits)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 1000, 1000 }, kScale);
    // The first shape lands on whole view units at both scales. The second is chosen so that it
    // does not, and it is also turned, so cutting to whole units and restoring the rotation are
    // both exercised.
    Ref<DorvelRectangle> a = Rectangle(1, 1, 2, 0.5), b = Rectangle(0.3, 2.01, 1, 1);
    b->SetRotation_(1.0);
    RefPtr<TestFrame> fa = container->frameForObject(a.get());
    RefPtr<TestFrame> fb = container->frameForObject(b.get());
    ASSERT_TRUE(fa && fb);
    // A frame without an object is left where it is.
    RefPtr<TestFrame> empty = TestFrame::make({ 5, 5, 40, 40 });
    container->addFrame(*empty);
    container->setScaleFactor(2 * kScale);
    container->updateSubViewsFromObjectPositions();
    EXPECT_EQ(fa->getScaleFactor(), 2 * kScale);
    // The frame of a turned view is the box around its turned outline, so the transform is set to
    // identity before the laid-out rectangle is compared.
    fa->setTransform(GraphicsTransform::Identity());
    EXPECT_EQ(fa->frame(), (GraphicsRect { 144 - 18, 144 - 18, 288 + 36, 72 + 36 }));
    // 0.3 x 144 = 43.2 and 2.01 x 144 = 289.44 are cut to whole units.
    fb->setTransform(GraphicsTransform::Identity());
    EXPECT_EQ(fb->frame(), (GraphicsRect { 43 - 18, 289 - 18, 144 + 36, 144 + 36 }));
    fb->applyTransformations();
    // The b element of a rotation matrix is the sine of the angle, so this shows that
    // applyTransformations put the object's rotation of 1 radian back on the view after the reset
    // above.
    EXPECT_NEAR(fb->transform().b, std::sin(1.0), 1e-12);
    EXPECT_EQ(empty->frame(), (GraphicsRect { 5, 5, 40, 40 }));
}

TEST(FrameGeometry, NormaliseFrameTurnsAndHoldsToTheLeastSize)
{
    struct Case {
        GraphicsRect in, out;
    };
    // A negative width or height is turned around first: x 50 with width -20 becomes x 30 with
    // width 20. Then a side shorter than 10 is raised to 10 with the origin left alone, so the
    // height of 5 grows downwards. In the third case both happen: y becomes 10 - 30 = -20, and the
    // width of 5 becomes 10.
    const Case cases[] = {
        { { 50, 50, -20, 5 }, { 30, 50, 20, 10 } },
        { { 0, 0, 30, 40 }, { 0, 0, 30, 40 } },
        { { 10, 10, 5, -30 }, { 10, -20, 10, 30 } },
        { { 0, 0, 0, 0 }, { 0, 0, 10, 10 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseOfficeDocumentFrameView::normaliseFrame(c.in), c.out);
}

// ---- Outline and handles ----

// The lengths of the dark runs and the gaps along one row of the render.
std::vector<int> RunsAlongRow(const GraphicsContext& context, int y, int from, int to)
{
    // Dark runs are stored as positive lengths and gaps as negative ones, so a caller can tell
    // them apart by sign.
    std::vector<int> runs;
    bool dark = false;
    int length = 0;
    for (int x = from; x < to; ++x) {
        const GraphicsPixel p = context.GetPixel(x, y);
        // A pixel counts as dark only when it is fully opaque and its red value is below 128.
        // Transparent pixels therefore belong to the gaps even if their colour channels are zero.
        const bool d = p.alpha == 255 && p.red < 128;
        // The length is zero only at the first pixel. The check keeps a row that starts on a dash
        // from recording an empty gap in front of it.
        if (d != dark && length > 0) {
            runs.push_back(dark ? length : -length);
            length = 0;
        }
        dark = d;
        ++length;
    }
    // The run still open at the end is not recorded, since the limit of the scan may have cut it
    // short. The first run may likewise have begun before the scan did, so its length cannot be
    // relied on.
    return runs;
}

TEST(FrameDrawing, TheDottedOutlineScalesItsDashes)
{
    for (double scale : { 1.0, 2.0 }) {
        SCOPED_TRACE(scale);
        Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
        Ref<DorvelRectangle> shape = Rectangle(20, 20, 200, 100);
        RefPtr<TestFrame> frame = container->frameForObject(shape.get());
        ASSERT_TRUE(frame);
        // This replaces the scale that frameForObject copied from the container. The container
        // stays at 1, so the object's rectangle is the same in both passes and only the dash
        // pattern should change.
        frame->setScaleFactor(scale);
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(300, 200);
        ASSERT_TRUE(context);
        // drawRect paints into the current context, so the image is pushed before the call and
        // popped straight after, to leave the stack as it was.
        GraphicsContext::PushCurrent(*context);
        frame->drawRect(frame->bounds());
        GraphicsContext::PopCurrent();
        EXPECT_EQ(context->GetLineWidth(), 1); // the state was restored
        // The top edge runs along y = 18: square caps make each dash of w
        // units 2w long and each gap of 5w units 4w long.
        std::vector<int> runs = RunsAlongRow(*context, 17, 30, 200);
        // At least six runs are needed so that the loop below, which skips both ends, really
        // compares some of them. An outline drawn solid or not at all would otherwise pass without
        // a single comparison.
        ASSERT_GE(runs.size(), 6u);
        // The first run may be cut by the start of the scan, so it is skipped, and one at the far
        // end is left out too. At scale 2 the dashes must be 4 pixels long and the gaps 8.
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_EQ(std::abs(runs[i]), runs[i] > 0 ? 2 * scale : 4 * scale) << i;
        // Nothing but grey and transparent: no antialiased edge.
        for (const GraphicsPixel& p : context->GetPixels())
            EXPECT_TRUE(p.alpha == 0 || p.alpha == 255);
    }
}

TEST(FrameDrawing, HandlesAreCirclesAtCornersAndSquaresOnEdges)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = Rectangle(20, 20, 200, 100);
    RefPtr<TestFrame> frame = container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    // Test frames draw no handles unless told to, and the outline test relies on that.
    frame->setDrawsHandles(true);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(300, 200);
    ASSERT_TRUE(context);
    GraphicsContext::PushCurrent(*context);
    frame->drawRect(frame->bounds());
    GraphicsContext::PopCurrent();
    // Handle centres in the frame: the object sits at (18, 18), 200 x 100.
    struct Case {
        const char* what;
        int x, y;
        bool round;
    };
    const Case cases[] = {
        { "top left", 18, 18, true },
        { "top", 118, 18, false },
        { "top right", 218, 18, true },
        { "left", 18, 68, false },
        { "right", 218, 68, false },
        { "bottom left", 18, 118, true },
        { "bottom", 118, 118, false },
        { "bottom right", 218, 118, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(context->GetPixel(c.x, c.y).alpha, 255);
        // The corner of the 12-unit box is inside a square, outside a circle.
        const GraphicsPixel corner = context->GetPixel(c.x - 6, c.y - 6);
        // The corner of the box is 6 x sqrt(2), about 8.5 units, from the centre, which is beyond
        // a circle of radius 6. It also lies 6 units off the dotted outline, so only a square
        // handle can make this pixel opaque.
        EXPECT_EQ(corner.alpha == 255, !c.round);
    }
}

// ---- Lookups and selection ----

TEST(FrameLookups, NothingFoundAnswersNoneWithTheCount)
{
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> a = Rectangle(0, 0, 10, 10), b = Rectangle(20, 0, 10, 10), other = Rectangle(0, 0, 1, 1);
    ASSERT_TRUE(container->frameForObject(a.get()));
    ASSERT_TRUE(container->frameForObject(b.get()));
    // The index starts at a value no lookup here returns, so the check for 2 proves that a failed
    // lookup writes the number of frames into it rather than leaving it alone.
    size_t index = 99;
    EXPECT_EQ(container->documentFrameViewFromKelmoObject(other.get(), &index), nullptr);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(container->documentFrameViewFromKelmoObject(nullptr, &index), nullptr);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(container->documentFrameViewFromKelmoObject(b.get(), &index), container->viewObjects()[1].get());
    EXPECT_EQ(index, 1u);
    // The list starts with a stale entry to show that the call clears it even when it finds
    // nothing.
    std::vector<size_t> indices { 7 };
    EXPECT_TRUE(container->documentFrameViewsFromKelmoObject(other.get(), &indices).empty());
    EXPECT_TRUE(indices.empty());
    // Indices outside the range, here -1 and 2 with two frames, are skipped without an entry. The
    // others keep the order in which they were asked for, so 1 comes before 0.
    EXPECT_EQ(container->kelmoObjectsAtIndices({ -1, 1, 2, 0 }), (std::vector<KelmoObjectBase*> { b.get(), a.get() }));

    // Past the count: reported, and none.
    KelmoObjectBase* found = a.get();
    const std::string printed = apptest::PrintedBy([&] { found = container->kelmoObjectAtIndex(2); });
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(apptest::ReportedConditions(printed), (std::vector<std::string> { "index < viewObjects.count" }));
    EXPECT_EQ(container->kelmoObjectAtIndex(0), a.get());
}

TEST(FrameLookups, AGroupFindsItsLeafFramesInStackingOrder)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    Ref<KelmoObjectGroup> inner = KelmoObjectGroup::Create(group.get(), false);
    Ref<DorvelRectangle> r1 = Rectangle(0, 0, 1, 1, group.get());
    Ref<DorvelRectangle> r2 = Rectangle(1, 0, 1, 1, inner.get());
    Ref<DorvelRectangle> r3 = Rectangle(2, 0, 1, 1, inner.get());
    // The references are moved into the groups below and are empty after that, so the plain
    // pointers are taken first. The groups keep the shapes alive while the pointers are in use.
    KelmoObjectBase* r1p = r1.get();
    KelmoObjectBase* r2p = r2.get();
    KelmoObjectBase* r3p = r3.get();
    group->AddObject(std::move(r1));
    // The inner group is filled before it is handed to the outer one, because the local reference
    // to it is given up by that last move.
    inner->AddObject(std::move(r2));
    inner->AddObject(std::move(r3));
    group->AddObject(std::move(inner));
    Ref<DorvelRectangle> stranger = Rectangle(0, 0, 1, 1);

    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    // The frames are made in an order that differs from the group's own, with an unrelated one
    // between them. The result must follow the container: r3 at 0, r1 at 2 and r2 at 3, where
    // walking the group would give r1, r2, r3.
    ASSERT_TRUE(container->frameForObject(r3p));
    ASSERT_TRUE(container->frameForObject(stranger.get()));
    ASSERT_TRUE(container->frameForObject(r1p));
    ASSERT_TRUE(container->frameForObject(r2p));
    std::vector<size_t> indices;
    const auto frames = container->documentFrameViewsFromKelmoObject(group.get(), &indices);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->dorvelItem(), r3p);
    EXPECT_EQ(frames[1]->dorvelItem(), r1p);
    EXPECT_EQ(frames[2]->dorvelItem(), r2p);
    EXPECT_EQ(indices, (std::vector<size_t> { 0, 2, 3 }));
    // Objects that are not groups are looked up directly, and the results for the two are gathered
    // into one list.
    EXPECT_EQ(container->documentFrameViewsFromKelmoObjects({ r2p, stranger.get() }).size(), 2u);
    // The outer group holds r1 at 0 and the inner group at 1. The parent of r2 is therefore the
    // inner group, the nearest one, and not the outermost.
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetParentGroup(r2p), group->GetSubObjects()->ObjectAt(1));
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetParentGroup(stranger.get()), nullptr);
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetParentGroup(nullptr), nullptr);
}

TEST(FrameSelection, AFrameChosenWithAFingerDownJoinsTheSelection)
{
    for (bool fingerDown : { true, false }) {
        SCOPED_TRACE(fingerDown);
        Scene scene;
        Ref<DorvelRectangle> sa = Rectangle(0.5, 0.5, 1, 1), sb = Rectangle(0.5, 3, 1, 1);
        RefPtr<TestFrame> a = scene.container->frameForObject(sa.get());
        RefPtr<TestFrame> b = scene.container->frameForObject(sb.get());
        ASSERT_TRUE(a && b);
        scene.harness.tap(scene.onObject(*a));
        // The pause keeps the next touch from being counted as the second tap of a double tap, and
        // gives the timers started by the first one time to run out.
        scene.harness.advance(1);
        ASSERT_TRUE(scene.container->isSelectedFrame(a.get()));
        ASSERT_TRUE(a->isFirstResponder());
        if (fingerDown)
            scene.harness.touchDown(1, scene.onObject(*a));
        // With a finger still resting on the first frame, choosing the second adds to the
        // selection and the first stays first responder. With no finger down the choice replaces
        // the selection, and the first frame gives up both.
        scene.container->setActiveFrameView(b.get());
        EXPECT_EQ(scene.container->isSelectedFrame(a.get()), fingerDown);
        EXPECT_TRUE(scene.container->isSelectedFrame(b.get()));
        EXPECT_EQ(a->isFirstResponder(), fingerDown);
        if (fingerDown)
            scene.harness.touchUp(1, scene.onObject(*a));
    }
}

// ---- Touch editing ----

TEST(FrameTouches, AngleBetweenTwoTouches)
{
    struct Case {
        double x1, y1, x2, y2, angle;
    };
    // The angle is that of the direction from the first point to the second, measured clockwise on
    // the screen from straight up, with y growing downwards. From (1, 0) to (0, 2) goes down and a
    // little left, so it is half a turn plus atan(1/2). Two equal points have no direction and
    // give 0. The results here run from 0 up to, but not including, a full turn.
    const double r = std::atan(1.0 / 2.0);
    const Case cases[] = {
        { 0, 0, 10, 0, kPi / 2 }, // first to the left
        { 0, 0, 0, 10, kPi }, // first straight above
        { 0, 10, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
        { 10, 0, 0, 0, 3 * kPi / 2 },
        { 1, 0, 0, 2, kPi + r },
        { 1, 2, 0, 0, 2 * kPi - r },
        { 0, 2, 1, 0, r },
        { 0, 0, 1, 2, kPi - r },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleFromPoints(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-12) << c.x1 << c.y1 << c.x2 << c.y2;
}

TEST(FrameTouches, SnapsOnlyNearRightAngles)
{
    struct Case {
        double in, out;
    };
    // An angle less than 0.05 from a right angle takes its exact value: 1.52 is 0.0508 away and
    // stays. Negative angles keep their sign, and whole turns are dropped, so a full turn plus
    // 1.55 becomes a quarter turn. There is no snap up to a full turn: 6.26 is only 0.023 short of
    // one and is returned as it came, while -0.04 goes to 0.
    const Case cases[] = {
        { 1.55, kPi / 2 },
        // 0.0408 from a right angle: inside the 0.05 window.
        { 1.53, kPi / 2 }, { 1.52, 1.52 }, { 6.26, 6.26 }, { -0.04, 0 }, { 3.1, kPi }, { 4.7, 3 * kPi / 2 },
        { -1.6, -kPi / 2 }, { -3.16, -kPi }, { 2 * kPi + 1.55, kPi / 2 },
        { kPi / 2 + 0.05, kPi / 2 + 0.05 }, // the bounds are open
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BaseOfficeDocumentFrameView::SnapTo90Degrees(c.in), c.out, 1e-12) << c.in;
}

TEST(FrameTouches, TwoFingersTurnTheObjectAndSnap)
{
    struct Case {
        double initial, turn, expected;
    };
    // The turn is added to the angle the object already has, and the sum is what snaps. With 6.20
    // + 0.06 the result is 6.26, which shows that the starting rotation is not lost and that the
    // object does not jump to a full turn.
    const Case cases[] = {
        { 0, 1.55, kPi / 2 },
        { 0, 1.53, kPi / 2 },
        { 0, 1.52, 1.52 },
        { 6.20, 0.06, 6.26 },
        { 0, -0.04, 0 },
        { 0, kPi / 2, kPi / 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        Scene scene;
        Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
        shape->SetRotation_(c.initial);
        RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
        ASSERT_TRUE(frame);
        // The frame is selected first, and the pause separates this tap from the two-finger
        // gesture that follows.
        scene.harness.tap(scene.onObject(*frame));
        scene.harness.advance(1);
        // The object is 2 x 72 = 144 view units wide and high, so (72, 72) is its centre.
        scene.harness.rotate(scene.onObject(*frame, 72, 72), 40, c.turn);
        EXPECT_NEAR(shape->GetRotation(), c.expected, 1e-9);
        // The container must hear one beginning and one end for the whole gesture, however many
        // moves lie between them.
        EXPECT_EQ(scene.container->counts["begin"], 1);
        EXPECT_EQ(scene.container->counts["finish"], 1);
        EXPECT_FALSE(frame->isRotating());
        // The view shows the turn through its transform only.
        EXPECT_NEAR(frame->transform().b, std::sin(c.expected), 1e-9);
        // The extent describes the rectangle before it is turned, so it must stay the same even at
        // 1.52, where the box around the turned shape would be larger.
        const GraphicsRect e = DisplayExtent(*shape);
        EXPECT_NEAR(e.width, 2, 1e-9);
        EXPECT_NEAR(e.x, 1, 1e-9);
    }
}

TEST(FrameTouches, ADoubleTapNeitherDragsNorRotatesNorShowsTheMenu)
{
    Scene scene;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    // The first tap selects and makes first responder; the second shows
    // no menu.
    scene.harness.doubleTap(scene.onObject(*frame, 40, 40));
    EXPECT_TRUE(frame->isFirstResponder());
    EXPECT_FALSE(UIMenuController::sharedMenuController().isMenuVisible());
    // A double tap that then drags moves nothing.
    scene.harness.touchDown(1, scene.onObject(*frame, 40, 40));
    scene.harness.advance(0.05);
    scene.harness.touchUp(1, scene.onObject(*frame, 40, 40));
    scene.harness.advance(0.1);
    scene.harness.touchDown(1, scene.onObject(*frame, 40, 40));
    scene.harness.advance(0.05);
    // Moving 50 units each way is well beyond a slip of the finger. The frame is already selected,
    // so without the double tap this would be a drag.
    scene.harness.touchMove(1, scene.onObject(*frame, 90, 90));
    EXPECT_FALSE(frame->isMoving());
    scene.harness.touchUp(1, scene.onObject(*frame, 90, 90));
    EXPECT_NEAR(DisplayExtent(*shape).x, 1, 1e-12);
    EXPECT_EQ(scene.container->counts["contentVisuallyChanged"], 0);
    EXPECT_TRUE(scene.container->isSelectedFrame(frame.get()));
}

TEST(FrameTouches, TheNearestHandleWithinEighteenUnitsIsDraggedAtEveryZoom)
{
    for (double scale : { kScale, 10 * kScale }) {
        SCOPED_TRACE(scale);
        Scene scene(scale);
        // A 200 x 100 view-unit object at (30, 30) in view units.
        Ref<DorvelRectangle> shape = Rectangle(30 / scale, 30 / scale, 200 / scale, 100 / scale);
        RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
        ASSERT_TRUE(frame);
        scene.harness.tap(scene.onObject(*frame, 100, 50));
        scene.harness.advance(1);
        // 17 units left of and above the bottom right corner.
        const GraphicsPoint nearCorner = scene.onObject(*frame, 200 - 12, 100 - 12);
        // The touch is 12 units in from the corner on both axes, and sqrt(288) is just under 17,
        // inside the reach of 18. No other handle is that close, as the middles of the right and
        // bottom edges are about 39 and 89 units away.
        scene.harness.touchDown(1, nearCorner);
        ASSERT_TRUE(frame->draggedHandle());
        EXPECT_EQ(frame->draggedHandle()->GetHandleType(), HandleBase::kHandleBottomRight);
        scene.harness.advance(0.05);
        scene.harness.touchMove(1, { nearCorner.x + 40, nearCorner.y + 20 });
        scene.harness.touchUp(1, { nearCorner.x + 40, nearCorner.y + 20 });
        // The corner goes where the finger is, the opposite one stays.
        const GraphicsRect e = DisplayExtent(*shape);
        EXPECT_NEAR(e.x * scale, 30, 1e-6);
        // The finger ends at 188 + 40 = 228 across and 88 + 20 = 108 down from the fixed corner.
        // The object takes exactly that size, so the 12 units between finger and corner at the
        // start are not kept as an offset, which would have given 240 x 120.
        EXPECT_NEAR(e.width * scale, 228, 1e-6);
        EXPECT_NEAR(e.height * scale, 108, 1e-6);
        // The extent may be reported several times while the handle is dragged, but the finished
        // change is reported once, when the finger lifts.
        EXPECT_GE(scene.container->counts["frameExtentModified"], 1);
        EXPECT_EQ(scene.container->counts["contentVisuallyChanged"], 1);
        // The frame follows the object.
        EXPECT_NEAR(frame->frame().width, 228 + 36, 1e-6);

        // 19 units from every handle: the body, so a move.
        scene.harness.touchDown(1, scene.onObject(*frame, 50, 19));
        // The top edge is 19 units above the finger and the left edge 50 units away, so no handle
        // along either of them is within 18. The remaining handles are further still.
        EXPECT_FALSE(frame->draggedHandle());
        scene.harness.touchUp(1, scene.onObject(*frame, 50, 19));
    }
}

TEST(FrameTouches, SelectedFramesMoveFromWhereTheyStood)
{
    Scene scene;
    std::vector<Ref<DorvelRectangle>> shapes { Rectangle(0.5, 0.5, 1, 1), Rectangle(2.5, 0.5, 1, 0.5),
        Rectangle(0.5, 3, 2, 1) };
    std::vector<RefPtr<TestFrame>> frames;
    for (const auto& shape : shapes)
        frames.push_back(scene.container->frameForObject(shape.get()));
    for (const auto& frame : frames)
        ASSERT_TRUE(frame);
    scene.container->setSelectedObjects({ Ref<BaseOfficeDocumentFrameView>(*frames[0]),
        Ref<BaseOfficeDocumentFrameView>(*frames[1]), Ref<BaseOfficeDocumentFrameView>(*frames[2]) });
    // The second object is 72 x 36 view units, so its handles lie close together. At (20, 20) the
    // nearest is the middle of the left edge, about 20.1 units away, which leaves the touch on the
    // body and makes this a move rather than a resize.
    const GraphicsPoint from = scene.onObject(*frames[1], 20, 20);
    scene.harness.drag(from, { from.x + 10, from.y - 4 }, 0.3, 7);
    // These are the starting extents. Each shape must end 10 / 72 to the right and 4 / 72 higher,
    // although only the second one was touched. Were the distance from the first touch added again
    // at every step, the shapes would travel too far.
    const GraphicsRect expected[] = { { 0.5, 0.5, 1, 1 }, { 2.5, 0.5, 1, 0.5 }, { 0.5, 3, 2, 1 } };
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const GraphicsRect e = DisplayExtent(*shapes[i]);
        EXPECT_NEAR(e.x, expected[i].x + 10 / kScale, 1e-9);
        EXPECT_NEAR(e.y, expected[i].y - 4 / kScale, 1e-9);
        EXPECT_NEAR(e.width, expected[i].width, 1e-9);
        EXPECT_NEAR(e.height, expected[i].height, 1e-9);
    }
    // Dragging one member of a selection must not reduce the selection to that member.
    EXPECT_EQ(scene.container->selectedObjects().size(), 3u);
    EXPECT_TRUE(scene.container->GetMultipleFramesSelected());
}

TEST(FrameTouches, TapsSelectThenShowThenHideTheMenu)
{
    struct Case {
        const char* what;
        bool firstResponder;
        bool othersSelected;
        bool menuAfterSecond;
    };
    // The menu needs a second tap on a frame that can be first responder and is selected alone.
    // The other two cases each break one of these conditions and must show no menu.
    const Case cases[] = {
        { "a shape frame", true, false, true },
        { "several selected", true, true, false },
        { "a kind that is never first responder", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2), other = Rectangle(1, 4, 1, 1);
        RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get(), c.firstResponder);
        RefPtr<TestFrame> second = scene.container->frameForObject(other.get());
        ASSERT_TRUE(frame && second);
        UIMenuController& menu = UIMenuController::sharedMenuController();
        scene.harness.tap(scene.onObject(*frame));
        EXPECT_TRUE(scene.container->isSelectedFrame(frame.get()));
        EXPECT_EQ(frame->isFirstResponder(), c.firstResponder);
        EXPECT_FALSE(menu.isMenuVisible());
        if (c.othersSelected) {
            scene.container->setSelectedObjects(
                { Ref<BaseOfficeDocumentFrameView>(*frame), Ref<BaseOfficeDocumentFrameView>(*second) });
            scene.container->touchesEndedOnSubObject();
        }
        scene.harness.advance(1);
        scene.harness.tap(scene.onObject(*frame));
        EXPECT_EQ(menu.isMenuVisible(), c.menuAfterSecond);
        EXPECT_EQ(frame->isShowingMenu(), c.menuAfterSecond);
        // The object is 144 view units wide and begins 18 inside the frame, so the middle of its
        // top edge is at 18 + 72 = 90 in the frame's own coordinates.
        if (c.menuAfterSecond) {
            // Pointing down at the middle of the object's top edge.
            EXPECT_EQ(menu.targetRect(), (GraphicsRect { 18 + 72, 18, 0, 0 }));
            scene.harness.advance(1);
            scene.harness.tap(scene.onObject(*frame));
            EXPECT_FALSE(menu.isMenuVisible());
            EXPECT_FALSE(frame->isShowingMenu());
        }
        // Taps change selection and menu but not the object, so the container must not be told
        // that the content changed.
        EXPECT_EQ(scene.container->counts["contentVisuallyChanged"], 0);
    }
}

TEST(FrameTouches, AMoveBeforeTheSelectionTimerStopsIt)
{
    Scene scene;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    const GraphicsPoint at = scene.onObject(*frame, 50, 50);
    scene.harness.touchDown(1, at);
    // The finger moves after only 5 milliseconds, before the selection timer fires. The wait of
    // 0.1 seconds that follows is long enough for the timer to fire if the move had not stopped
    // it.
    scene.harness.advance(0.005);
    scene.harness.touchMove(1, { at.x + 30, at.y });
    scene.harness.advance(0.1);
    scene.harness.touchMove(1, { at.x + 60, at.y });
    EXPECT_FALSE(scene.container->isSelectedFrame(frame.get()));
    scene.harness.touchUp(1, { at.x + 60, at.y });
    // The frame was never selected, so the later move must not drag the object even though the
    // finger covers 60 units.
    EXPECT_NEAR(DisplayExtent(*shape).x, 1, 1e-12);
    EXPECT_FALSE(frame->selectionTimer());
}

TEST(FrameTouches, ALongPressTellsTheContainer)
{
    Scene scene;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    scene.harness.touchDown(1, scene.onObject(*frame, 50, 50));
    // The finger is held still for longer than the long press needs. The other gestures here wait
    // only 0.05 seconds before they move, so they do not become one.
    scene.harness.advance(0.35);
    EXPECT_TRUE(frame->isLongPressDown());
    EXPECT_EQ(scene.container->counts["downOnDraggable"], 1);
    scene.harness.touchUp(1, scene.onObject(*frame, 50, 50));
    EXPECT_FALSE(frame->isLongPressDown());
    EXPECT_EQ(scene.container->counts["upOnDraggable"], 1);
}

// ---- Judged faults: refusals and cancellation ----

TEST(FrameRefusals, AContainerThatRefusesEditsRefusesEveryGesture)
{
    Scene scene;
    // The container now answers no to both moving and resizing, and the test goes on to try a
    // move, a resize and a turn.
    scene.container->readOnly = true;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    scene.harness.tap(scene.onObject(*frame));
    scene.harness.advance(1);
    const GraphicsPoint body = scene.onObject(*frame, 50, 50);
    scene.harness.drag(body, { body.x + 40, body.y + 40 });
    scene.harness.advance(1);
    // At 2 x 72 = 144 view units this is exactly the bottom right corner, so the drag starts on a
    // handle. The first drag started on the body.
    const GraphicsPoint corner = scene.onObject(*frame, 144, 144);
    scene.harness.drag(corner, { corner.x + 40, corner.y + 40 });
    scene.harness.advance(1);
    scene.harness.rotate(scene.onObject(*frame, 72, 72), 40, kPi / 2);
    // The comparison is exact, so even writing the same extent back with a rounding error would
    // fail. The count of zero below shows that the turn is refused before it begins, not undone at
    // its end.
    EXPECT_EQ(DisplayExtent(*shape), (GraphicsRect { 1, 1, 2, 2 }));
    EXPECT_EQ(shape->GetRotation(), 0);
    EXPECT_EQ(scene.container->counts["begin"], 0);
}

TEST(FrameRefusals, ACancelledTouchLeavesNoGestureBehind)
{
    Scene scene;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    scene.harness.tap(scene.onObject(*frame));
    scene.harness.advance(1);
    const GraphicsPoint at = scene.onObject(*frame, 50, 50);
    scene.harness.touchDown(1, at);
    scene.harness.advance(0.05);
    scene.harness.touchMove(1, { at.x + 20, at.y });
    // The move has to be under way before the touch is cancelled, or the checks that follow would
    // hold without proving anything.
    ASSERT_TRUE(frame->isMoving());
    scene.harness.touchCancel(1);
    EXPECT_FALSE(frame->isMoving());
    EXPECT_FALSE(frame->IsDownOnSelectable());
    EXPECT_FALSE(frame->draggingTimer());
    // A timer that survived the cancelled touch would fire during this second and report a long
    // press nobody is making.
    scene.harness.advance(1);
    EXPECT_EQ(scene.container->counts["downOnDraggable"], 0);
    // The next tap is a tap, not a finished change.
    scene.harness.tap(scene.onObject(*frame));
    EXPECT_EQ(scene.container->counts["contentVisuallyChanged"], 0);
}

// ---- Hostile input ----

TEST(FrameHostile, RectanglesThatCannotBeShownMakeNoFrame)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers that are not finite are refused in the position and in the size, and so are finite
    // ones far too large to lay out, such as 1e300.
    const GraphicsRect refused[] = { { nan, 0, 1, 1 }, { 0, nan, 1, 1 }, { 0, 0, nan, 1 }, { 0, 0, 1, nan },
        { inf, 0, 1, 1 }, { 0, 0, 1e300, 1 }, { -1e300, 0, 1, 1 } };
    for (const GraphicsRect& r : refused) {
        EXPECT_FALSE(BaseOfficeDocumentFrameView::initWithFrame(r));
        EXPECT_FALSE(AnimatableFrameView::initWithFrame(r));
    }
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, kScale);
    for (double bad : { nan, 1e300 }) {
        Ref<DorvelRectangle> shape = Rectangle(0, 0, 1, 1);
        // Moving the shape's right edge makes the width unusable while the rest stays ordinary.
        // frameForObject gives up before it adds the frame, so the container stays empty.
        shape->SetEnd_(bad, 1);
        EXPECT_FALSE(container->frameForObject(shape.get()));
    }
    EXPECT_TRUE(container->viewObjects().empty());
}

TEST(FrameHostile, StrangeTouchesChangeNothing)
{
    Scene scene;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    scene.harness.tap(scene.onObject(*frame));
    scene.harness.advance(1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const GraphicsPoint at = scene.onObject(*frame, 50, 50);

    // Moves to points that are not numbers, and a handle dragged to 10^300.
    for (GraphicsPoint bad : { GraphicsPoint { nan, nan }, GraphicsPoint { inf, 0 }, GraphicsPoint { 1e300, 1e300 } }) {
        // Each bad point is tried twice, first in a drag of the body and then on the corner
        // handle, because moving and resizing both calculate with the position of the finger.
        scene.harness.touchDown(1, at);
        scene.harness.advance(0.05);
        scene.harness.touchMove(1, bad);
        scene.harness.touchUp(1, bad);
        scene.harness.advance(1);
        const GraphicsPoint corner = scene.onObject(*frame, 144, 144);
        scene.harness.touchDown(1, corner);
        scene.harness.advance(0.05);
        scene.harness.touchMove(1, bad);
        scene.harness.touchUp(1, bad);
        scene.harness.advance(1);
    }
    // Exact equality shows that the bad positions were dropped. A single one used in a calculation
    // would have left its mark in the extent for good.
    EXPECT_EQ(DisplayExtent(*shape), (GraphicsRect { 1, 1, 2, 2 }));

    // Two fingers on one point measure no angle; nothing turns.
    const GraphicsPoint centre = scene.onObject(*frame, 72, 72);
    // Both fingers are sent in one event so that they arrive together. Calling touchDown twice
    // would deliver them one after the other.
    scene.harness.window().sendTouches({ { 1, centre, UITouchPhase::kBegan }, { 2, centre, UITouchPhase::kBegan } });
    scene.harness.advance(0.05);
    scene.harness.window().sendTouches(
        { { 1, { centre.x - 20, centre.y }, UITouchPhase::kMoved }, { 2, centre, UITouchPhase::kMoved } });
    // The fingers are now 20 units apart and do have an angle, but there was none at the start to
    // measure the turn from, so no rotation may begin.
    EXPECT_FALSE(frame->isRotating());
    scene.harness.window().sendTouches({ { 1, centre, UITouchPhase::kEnded }, { 2, centre, UITouchPhase::kEnded } });
    EXPECT_EQ(shape->GetRotation(), 0);

    // A third finger mid-rotation neither moves the object nor ends the turn.
    scene.harness.advance(1);
    scene.harness.window().sendTouches({ { 1, { centre.x - 30, centre.y }, UITouchPhase::kBegan },
        { 2, { centre.x + 30, centre.y }, UITouchPhase::kBegan } });
    scene.harness.advance(0.05);
    ASSERT_TRUE(frame->isRotating());
    // The third finger lands on an object that is already being turned. Its move of 50 units
    // across would shift the object if it were taken for a drag.
    scene.harness.touchDown(3, { centre.x, centre.y + 30 });
    scene.harness.advance(0.05);
    scene.harness.touchMove(3, { centre.x + 50, centre.y + 50 });
    EXPECT_TRUE(frame->isRotating());
    EXPECT_FALSE(frame->isMoving());
    // The first finger goes from the left of the centre to straight above it, with the second
    // opposite. By the angle rule this is from a quarter turn to half a turn, so the object turns
    // by the difference, a quarter.
    scene.harness.window().sendTouches({ { 1, { centre.x, centre.y - 30 }, UITouchPhase::kMoved },
        { 2, { centre.x, centre.y + 30 }, UITouchPhase::kMoved } });
    scene.harness.window().sendTouches({ { 1, { centre.x, centre.y - 30 }, UITouchPhase::kEnded },
        { 2, { centre.x, centre.y + 30 }, UITouchPhase::kEnded },
        { 3, { centre.x, centre.y }, UITouchPhase::kEnded } });
    EXPECT_NEAR(shape->GetRotation(), kPi / 2, 1e-9);
    EXPECT_NEAR(DisplayExtent(*shape).x, 1, 1e-12);
}

TEST(FrameHostile, AFrameOrObjectTakenAwayMidGesture)
{
    Scene scene;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 2);
    RefPtr<TestFrame> frame = scene.container->frameForObject(shape.get());
    ASSERT_TRUE(frame);
    scene.harness.tap(scene.onObject(*frame));
    scene.harness.advance(1);
    GraphicsPoint at = scene.onObject(*frame, 50, 50);
    scene.harness.touchDown(1, at);
    scene.harness.advance(0.05);
    scene.harness.touchMove(1, { at.x + 10, at.y });
    // The object goes: the gesture goes on without writing anywhere.
    frame->SetDorvelObjectBase(nullptr);
    scene.harness.touchMove(1, { at.x + 20, at.y });
    scene.harness.touchUp(1, { at.x + 20, at.y });
    // Only the move made while the object was attached was written: 10 view units, or 10 / 72. The
    // later one to 20 had no object to go to.
    EXPECT_NEAR(DisplayExtent(*shape).x, 1 + 10 / kScale, 1e-9);

    // The frame goes mid-touch, with its timers running.
    frame->SetDorvelObjectBase(shape.get());
    // The frame has moved since the point was first taken, so it is calculated again.
    at = scene.onObject(*frame, 50, 50);
    scene.harness.touchDown(1, at);
    // Taking the frame out stops its timer and clears its delegate at once, while the finger is
    // still down, so nothing started by this touch can reach the container later.
    scene.container->frameViewShouldBeRemoved(*frame);
    EXPECT_FALSE(frame->draggingTimer());
    EXPECT_EQ(frame->delegate(), nullptr);
    // The test gives up its own reference here, so it is not what keeps the frame alive while the
    // clock runs on and the finger moves and lifts.
    frame = nullptr;
    scene.harness.advance(1);
    scene.harness.touchMove(1, { at.x + 30, at.y });
    scene.harness.touchUp(1, { at.x + 30, at.y });
    EXPECT_EQ(scene.container->counts["downOnDraggable"], 0);
    EXPECT_TRUE(scene.container->viewObjects().empty());
}

TEST(FrameHostile, ATimerOfAFrameThatIsGoneNeverFires)
{
    UITestHarness harness;
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, kScale);
    {
        // The frame has a delegate but is never added to the container, so this reference is the
        // one the test holds, and it ends with the block while both timers are running.
        RefPtr<TestFrame> frame = TestFrame::make({ 0, 0, 50, 50 });
        ASSERT_TRUE(frame);
        frame->setDelegate(container.get());
        frame->startSelectionTimer();
        frame->startDraggingTimer();
    }
    harness.advance(1);
    // A timer that kept the frame alive, or fired after it was gone, would show up as a long press
    // or as a selected frame.
    EXPECT_EQ(container->counts["downOnDraggable"], 0);
    EXPECT_TRUE(container->selectedObjects().empty());
}

TEST(FrameHostile, AHundredThousandFramesInOneContainer)
{
    Scene scene(1);
    std::vector<Ref<DorvelRectangle>> shapes;
    shapes.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        // The objects form a dense grid one unit apart, 300 to a row, with 334 rows started. Each
        // frame is 20 + 36 = 56 units wide and high, so thousands of them overlap under a single
        // point.
        shapes.push_back(Rectangle(10 + i % 300, 10 + (i / 300) % 500, 20, 20));
        ASSERT_TRUE(scene.container->frameForObject(shapes.back().get()));
    }
    EXPECT_EQ(scene.container->viewObjects().size(), 100000u);
    // The topmost frame under the finger takes the tap.
    const GraphicsPoint at = scene.harness.pointInView(*scene.container, { 100, 100 });
    scene.harness.tap(at);
    // The size is checked before the first entry is read, and a single entry also shows that the
    // tap did not reach the frames underneath.
    ASSERT_EQ(scene.container->selectedObjects().size(), 1u);
    const BaseOfficeDocumentFrameView* top = scene.container->selectedObjects().front().get();
    const auto& frames = scene.container->viewObjects();
    // Frames added later lie on top, so the search runs from the end. A frame covers 100 when its
    // object starts from 63 to 118 on each axis, so the topmost is the one at (118, 118), number
    // 108 x 300 + 108 = 32508.
    auto under = std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) {
        const GraphicsRect r = f->frame();
        return r.x <= 100 && 100 < r.x + r.width && r.y <= 100 && 100 < r.y + r.height;
    });
    ASSERT_NE(under, frames.rend());
    EXPECT_EQ(top, under->get());
    scene.container->removeAllObjects();
    EXPECT_TRUE(scene.container->viewObjects().empty());
}

// ---- The animatable frame ----

TEST(AnimatableFrame, StartsOffAndKeepsItsColours)
{
    RefPtr<AnimatableFrameView> frame = AnimatableFrameView::initWithFrame({ 0, 0, 50, 50 });
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->animationsEnabled());
    EXPECT_FALSE(frame->animatedFillColor());
    EXPECT_FALSE(frame->animatedStrokeColor());
    frame->setAnimationsEnabled(true);
    frame->setAnimatedFillColor(GraphicsColor { 1, 0, 0, 1 });
    EXPECT_TRUE(frame->animationsEnabled());
    EXPECT_EQ(frame->animatedFillColor()->red, 1);
    // The margin stays 18 and is not multiplied by the argument.
    EXPECT_EQ(frame->GetFrameMargin(3), 18);
}

// An animatable frame that notes the fill colour each drawing pass sees;
// one kind of it has no animated layer.
class NotingFrame final : public AnimatableFrameView {
public:
    static Ref<NotingFrame> Create(bool withLayer) { return adoptRef(new NotingFrame(withLayer)); }
    void drawRect(const GraphicsRect& dirty) override
    {
        ++passes;
        // The colour is noted before the base class draws, so it is the one in force for this pass
        // and not what is left afterwards. With several passes the last one counts.
        seenFill = animatedFillColor();
        AnimatableFrameView::drawRect(dirty);
    }
    int passes = 0;
    std::optional<GraphicsColor> seenFill;

protected:
    // Returning none leaves the view without an animated layer, which is how the test reaches the
    // drawing path that has no presentation colours to take.
    RefPtr<AnimatedLayer> layerClass() override { return m_withLayer ? AnimatableFrameView::layerClass() : nullptr; }

private:
    explicit NotingFrame(bool withLayer) : AnimatableFrameView({ 0, 0, 80, 80 }), m_withLayer(withLayer) { }
    bool m_withLayer;
};

TEST(AnimatableFrame, DrawingTakesTheLayersPresentationColoursOnlyWhenAnimating)
{
    // The three colours come from different places: green belongs to the view, blue to the layer,
    // and red is where the animation starts. Neither red nor blue has any green in it, so the
    // green channel alone tells whether the view's own colour was used.
    const GraphicsColor red { 1, 0, 0, 1 }, blue { 0, 0, 1, 1 }, own { 0, 1, 0, 1 };
    struct Case {
        const char* what;
        bool enabled, withLayer;
        double at; // seconds into a one-second animation from red to blue
        std::optional<GraphicsColor> seen;
    };
    // The blend is linear: a quarter of the way from red to blue is 0.75 red and 0.25 blue. With
    // animations off the same running animation must have no effect on the drawing.
    const Case cases[] = {
        { "off: the view's own colour", false, true, 0.5, own },
        { "on, half way: the blend", true, true, 0.5, GraphicsColor { 0.5, 0, 0.5, 1 } },
        { "on, a quarter in", true, true, 0.25, GraphicsColor { 0.75, 0, 0.25, 1 } },
        { "on, after the end: the layer's model colour", true, true, 1.5, blue },
        { "on, no animated layer: the platform's drawing", true, false, 0.5, own },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<NotingFrame> frame = NotingFrame::Create(c.withLayer);
        harness.window().addSubview(*frame);
        frame->setAnimatedFillColor(own);
        frame->setAnimationsEnabled(c.enabled);
        // A frame made without a layer gives null here. The cast leaves it null, and the animation
        // is skipped.
        if (auto* layer = static_cast<AnimatableFrameViewLayer*>(frame->animatedLayer())) {
            layer->setAnimatedFillColor(blue);
            EXPECT_TRUE(layer->addColorAnimation(AnimatableFrameViewLayer::kFillKey, red, blue, 1));
        }
        harness.advance(c.at);
        // The redraw is asked for after the clock has moved, so the pass being examined sees the
        // animation at that moment.
        frame->setNeedsDisplay();
        harness.render();
        EXPECT_GE(frame->passes, 1);
        // Both must agree on having a colour before either value is read below.
        ASSERT_EQ(frame->seenFill.has_value(), c.seen.has_value());
        if (c.seen) {
            EXPECT_NEAR(frame->seenFill->red, c.seen->red, 1e-9);
            EXPECT_NEAR(frame->seenFill->green, c.seen->green, 1e-9);
            EXPECT_NEAR(frame->seenFill->blue, c.seen->blue, 1e-9);
        }
    }
}

TEST(AnimatableFrame, ColourAnimationsRefuseTimesThatAreNotNumbers)
{
    UITestHarness harness;
    Ref<AnimatedLayer> layer = AnimatedLayer::Create();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const GraphicsColor red { 1, 0, 0, 1 }, blue { 0, 0, 1, 1 };
    // A duration has to be finite and greater than zero, and a delay has to be finite. Zero is
    // refused as well, since the progress through an animation is a division by its length.
    for (const auto& [duration, delay] :
        { std::pair { nan, 0.0 }, { inf, 0.0 }, { 0.0, 0.0 }, { -1.0, 0.0 }, { 1.0, nan }, { 1.0, inf } }) {
        EXPECT_FALSE(layer->addColorAnimation("c", red, blue, duration, delay)) << duration << " " << delay;
    }
    // A refused animation leaves nothing behind, neither a running entry nor a colour under its
    // key.
    EXPECT_FALSE(layer->hasRunningAnimations());
    EXPECT_FALSE(layer->presentationColorForKey("c"));
    // Before a delayed animation begins it shows its start colour.
    ASSERT_TRUE(layer->addColorAnimation("c", red, blue, 1, 0.5));
    EXPECT_EQ(layer->presentationColorForKey("c")->red, 1);
    // An animation still waiting out its delay of 0.5 seconds already counts as running.
    EXPECT_TRUE(layer->hasRunningAnimations());
    layer->removeAllAnimations();
    EXPECT_FALSE(layer->presentationColorForKey("c"));
}

} // namespace
} // namespace kelmo
