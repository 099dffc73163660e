// Selection and adjust handles: which handles a shape gets, where they sit,
// what their drags do to the box, and the drawn opposite side staying put
// when a rotated shape is resized.

#include "DrawingTestSupport.h"

#include "Engine/OfficeDocument/Drawing/HandleBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <cmath>

namespace kelmo::test {
namespace {

Ref<KelmoComplexShape> HandledShape(const char16_t* preset, double l, double t, double r, double b)
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, preset ? String::Create(preset).get() : nullptr);
    shape->SetPosition_(l, t);
    shape->SetEnd_(r, b);
    return shape;
}

std::string HandleTypes(MutableArray* handles)
{
    std::string text;
    for (const RefPtr<Object>& element : handles->Elements()) {
        auto* handle = DynamicCast<HandleBase>(element.get());
        text += handle->IsFrameType() ? std::to_string(handle->GetHandleType()) : "a";
    }
    return text;
}

std::string Extent(KelmoObjectBase& shape)
{
    double l, t, r, b;
    shape.GetExtent(&l, &t, &r, &b);
    return Text(l) + "," + Text(t) + "-" + Text(r) + "," + Text(b);
}

TEST(DrawingHandles, LinesAndConnectorsHaveTwoEndsOthersEightFrameHandles)
{
    const struct {
        const char16_t* preset;
        const char* types;
    } cases[] = {
        { u"line", "18" },
        { u"straightConnector1", "18" },
        { u"bentCONNECTOR3", "18" },
        { u"rect", "12376485" },
        { nullptr, "12376485" },
        // Frame handles, then the preset's adjust handle.
        { u"roundRect", "12376485a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types);
        Ref<KelmoComplexShape> shape = HandledShape(c.preset, 0, 0, 4, 2);
        EXPECT_EQ(HandleTypes(shape->GetHandles()), c.types);
    }
    // Shapes whose handles do not change them offer the frame only.
    Ref<KelmoComplexShape> fixed = HandledShape(u"roundRect", 0, 0, 4, 2);
    fixed->SetShowAdjustorHandlesToModify_(false);
    EXPECT_EQ(HandleTypes(fixed->GetHandles()), "12376485");
}

TEST(DrawingHandles, PositionsFollowTheFlips)
{
    Ref<KelmoComplexShape> shape = HandledShape(u"rect", 1, 1, 3, 2);
    auto* topLeft = shape->GetHandles()->At<CornerHandle>(0);
    auto* leftEdge = shape->GetHandles()->At<EdgeHandle>(5);
    ASSERT_TRUE(topLeft && leftEdge);
    double x = 0, y = 0;
    topLeft->GetPosition(&x, &y);
    EXPECT_EQ(Text(x) + "," + Text(y), "1,1");
    leftEdge->GetPosition(&x, &y);
    EXPECT_EQ(Text(x) + "," + Text(y), "1,1.5");
    shape->SetFlipX_(true);
    topLeft->GetPosition(&x, &y);
    EXPECT_EQ(Text(x) + "," + Text(y), "3,1");
    EXPECT_EQ(leftEdge->GetHandleType(), HandleBase::kHandleRight);
    EXPECT_EQ(topLeft->FindOppositeHandle()->GetHandleType(), HandleBase::kHandleBottomRight);
    EXPECT_EQ(topLeft->FindAdjacentHandle(true)->GetHandleType(), HandleBase::kHandleTopRight);
    EXPECT_EQ(leftEdge->FindOppositeHandle()->IsFirst(), false);
}

TEST(DrawingHandles, FrameDragsMoveTheirSides)
{
    const struct {
        const char* name;
        uint32_t handle;
        double x, y;
        bool keepAspect;
        const char* extent;
        bool flipX;
    } cases[] = {
        { "left edge past the right", 5, 4, 0, false, "3,1-4,2", true },
        { "top edge", 1, 9, 0.5, false, "1,0.5-3,2", false },
        { "bottom-right corner", 6, 5, 4, false, "1,1-5,4", false },
        { "bottom-right corner keeping the aspect", 6, 5, 3, true, "1,1-5,3", false },
        { "top-left corner past both sides", 0, 4, 3, false, "3,2-4,3", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KelmoComplexShape> shape = HandledShape(u"rect", 1, 1, 3, 2);
        shape->SetMaintainAspectRatio_(c.keepAspect);
        auto* handle = shape->GetHandles()->At<HandleBase>(c.handle);
        ASSERT_TRUE(handle);
        handle->PositionSnapshot();
        handle->SetPosition(c.x, c.y);
        EXPECT_EQ(Extent(*shape), c.extent);
        EXPECT_EQ(shape->GetFlipX(), c.flipX);
    }
    // A 2 × 1 shape at the origin dragged by its bottom-right corner to
    // (5, 2), keeping its aspect.
    Ref<KelmoComplexShape> shape = HandledShape(u"rect", 0, 0, 2, 1);
    shape->SetMaintainAspectRatio_(true);
    shape->GetHandles()->At<HandleBase>(6)->SetPosition(5, 2);
    EXPECT_EQ(Extent(*shape), "0,0-4,2");
}

// Where a point of the shape's own box is drawn: turned about the box's
// centre by the rotation (clockwise, y down).
void Drawn(KelmoObjectBase& shape, double fx, double fy, double* x, double* y)
{
    double l, t, r, b;
    shape.GetExtent(&l, &t, &r, &b);
    double cx = (l + r) / 2, cy = (t + b) / 2;
    double px = l + (r - l) * fx - cx, py = t + (b - t) * fy - cy;
    double a = shape.GetRotation();
    *x = cx + px * std::cos(a) - py * std::sin(a);
    *y = cy + px * std::sin(a) + py * std::cos(a);
}

TEST(DrawingHandles, RotatedResizeKeepsTheOppositeSideWhereItIsDrawn)
{
    // Each edge handle (top, bottom, left, right), and the midpoint of the
    // side opposite it in box fractions.
    const struct {
        uint32_t handle;
        double dx, dy;
        double oppositeX, oppositeY;
    } edges[] = {
        { 1, 0, -0.7, 0.5, 1 },
        { 3, 0, 0.9, 0.5, 0 },
        { 5, -0.6, 0, 1, 0.5 },
        { 7, 1.3, 0, 0, 0.5 },
    };
    for (double degrees = -170; degrees <= 180; degrees += 17.5) {
        for (const auto& e : edges) {
            SCOPED_TRACE(std::to_string(degrees) + " handle " + std::to_string(e.handle));
            Ref<KelmoComplexShape> shape = HandledShape(u"rect", 1, 1, 4, 3);
            shape->SetRotation_(degrees * M_PI / 180);
            double beforeX, beforeY;
            Drawn(*shape, e.oppositeX, e.oppositeY, &beforeX, &beforeY);
            auto* handle = shape->GetHandles()->At<HandleBase>(e.handle);
            double hx, hy;
            handle->GetPosition(&hx, &hy);
            handle->SetPosition(hx + e.dx, hy + e.dy);
            double afterX, afterY;
            Drawn(*shape, e.oppositeX, e.oppositeY, &afterX, &afterY);
            EXPECT_NEAR(afterX, beforeX, 1e-9);
            EXPECT_NEAR(afterY, beforeY, 1e-9);
        }
    }
}

TEST(DrawingHandles, AdjustDragChangesTheValueAndKeepsTheDraggedHandle)
{
    Ref<KelmoComplexShape> shape = HandledShape(u"roundRect", 0, 0, 4, 2);
    MutableArray* handles = shape->GetHandles();
    ASSERT_EQ(handles->Count(), 9u);
    auto* adjust = handles->At<ComplexShapeHandle>(8);
    ASSERT_TRUE(adjust);
    EXPECT_FALSE(adjust->IsFrameType());
    double x = 0, y = 0;
    adjust->GetPosition(&x, &y);
    // The default radius is 16667/100000 of the shorter side: about 1/3
    // inch from the left along the top.
    EXPECT_NEAR(x, 2 * 0.16667, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    shape->SetFlipX_(true);
    adjust->GetPosition(&x, &y);
    EXPECT_NEAR(x, 4 - 2 * 0.16667, 1e-9);
    shape->SetFlipX_(false);

    adjust->SetPosition(0.5, 0);
    EXPECT_NEAR(shape->GetAdjustValue(0), 25000, 1e-6);
    EXPECT_EQ(shape->GetHandles()->Count(), 9u);
    EXPECT_EQ(shape->GetHandles()->ObjectAt(8), adjust);
    adjust->GetPosition(&x, &y);
    EXPECT_NEAR(x, 0.5, 1e-9);

    // Dragging on a shape of no width leaves everything as it was.
    Ref<KelmoComplexShape> flat = HandledShape(u"roundRect", 0, 0, 0, 2);
    auto* flatHandle = flat->GetHandles()->At<ComplexShapeHandle>(8);
    ASSERT_TRUE(flatHandle);
    flatHandle->SetPosition(1, 1);
    EXPECT_EQ(Extent(*flat), "0,0-0,2");
}

TEST(DrawingHandles, ANewPresetRebuildsTheHandles)
{
    Ref<KelmoComplexShape> shape = HandledShape(u"rect", 0, 0, 4, 2);
    EXPECT_EQ(HandleTypes(shape->GetHandles()), "12376485");
    Ref<HandleBase> old(*shape->GetHandles()->At<HandleBase>(0));
    shape->SetPresetShapeType_(KSTR("straightConnector1"));
    EXPECT_EQ(HandleTypes(shape->GetHandles()), "18");
    // A handle dropped with its list no longer reaches the shape.
    EXPECT_EQ(old->GetShape(), nullptr);
    old->SetPosition(9, 9);
    EXPECT_EQ(Extent(*shape), "0,0-4,2");
    shape->SetPresetShapeType_(KSTR("roundRect"));
    EXPECT_EQ(HandleTypes(shape->GetHandles()), "12376485a");
}

TEST(DrawingHandles, NearestHandleWithinTheDistance)
{
    Ref<KelmoComplexShape> shape = HandledShape(u"rect", 0, 0, 4, 2);
    MutableArray* handles = shape->GetHandles();
    // (2, 1) is the centre: the top and bottom edges are 1 away, the left
    // and right 2; of the two at 1, the later (bottom) wins.
    EXPECT_EQ(shape->GetHandleAtPosition(2, 1, 1), handles->ObjectAt(3));
    EXPECT_EQ(shape->GetHandleAtPosition(2, 1, 0.99), nullptr);
    EXPECT_EQ(shape->GetHandleAtPosition(4.1, 2.1, 0.5), handles->ObjectAt(6));
}

} // namespace
} // namespace kelmo::test
