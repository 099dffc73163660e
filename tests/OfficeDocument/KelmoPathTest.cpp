/*
 * Builds one path through the drawing commands and checks the points it stores, then checks a
 * clone and a flip of the same path. EveryKind makes the shared sample, and the later tests pick
 * its points by index, so the order of its commands is part of what they rely on. Values that are
 * only stored are compared exactly, while those worked out by a flip are compared with a tolerance
 * for rounding.
 */
#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// Every field of two points, compared.
void ExpectSamePoint(const KelmoPathPoint& a, const KelmoPathPoint& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.x1, b.x1);
    EXPECT_EQ(a.y1, b.y1);
    EXPECT_EQ(a.x2, b.x2);
    EXPECT_EQ(a.y2, b.y2);
    EXPECT_EQ(a.x3, b.x3);
    EXPECT_EQ(a.y3, b.y3);
    EXPECT_EQ(a.hR, b.hR);
    EXPECT_EQ(a.wR, b.wR);
    EXPECT_EQ(a.stAng, b.stAng);
    EXPECT_EQ(a.swAng, b.swAng);
    EXPECT_EQ(a.eqR, b.eqR);
    EXPECT_EQ(a.dir, b.dir);
}

// The indexes are fixed by the order here: 0 move, 1 line, 2 quadratic, 3 cubic, 4 arc, 5 close, 6
// end. A command put in the middle would shift the points the other tests fetch.
Ref<KelmoPath> EveryKind()
{
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0.1, 0.2);
    path->LineToPoint(0.3, 0.4);
    path->QuadBezToPoint(0.5, 0.6, 0.7, 0.8);
    path->CubicBezToPoint(0.11, 0.12, 0.13, 0.14, 0.15, 0.16);
    path->ArcTo(0.5, 0.25, 0, AngleHelper::kPi / 2);
    path->Close();
    path->End();
    return path;
}

} // namespace

TEST(KelmoPath, NewPathDefaults)
{
    Ref<KelmoPath> path = KelmoPath::Create();
    EXPECT_EQ(path->GetPathPointCount(), 0u);
    EXPECT_TRUE(path->IsBorder());
    EXPECT_EQ(path->GetFillType(), KelmoPath::kFillNormal);
    EXPECT_FALSE(path->IsExtrusion());
    EXPECT_EQ(path->GetWidth(), 0);
    EXPECT_EQ(path->GetHeight(), 0);
    EXPECT_FALSE(path->GetHeightAndWidthSet());
    EXPECT_EQ(path->GetPathPoint(0), nullptr);
}

TEST(KelmoPath, AppendsOnePointPerCommand)
{
    Ref<KelmoPath> path = EveryKind();
    ASSERT_EQ(path->GetPathPointCount(), 7u);
    EXPECT_EQ(path->GetPathPoint(7), nullptr) << "the count as index is out of range";
    // Type codes do not follow the order of the calls: the quadratic curve is 4, the cubic 3 and
    // the arc 2.
    const int kinds[] = { 0, 1, 4, 3, 2, 5, 6 };
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(path->GetPathPoint(i)->type, kinds[i]) << i;

    const KelmoPathPoint& quad = *path->GetPathPoint(2);
    EXPECT_EQ(quad.x1, 0.5);
    EXPECT_EQ(quad.y1, 0.6);
    EXPECT_EQ(quad.x2, 0.7);
    EXPECT_EQ(quad.y2, 0.8);
    const KelmoPathPoint& cubic = *path->GetPathPoint(3);
    EXPECT_EQ(cubic.x3, 0.15);
    EXPECT_EQ(cubic.y3, 0.16);
    const KelmoPathPoint& arc = *path->GetPathPoint(4);
    EXPECT_EQ(arc.hR, 0.5);
    EXPECT_EQ(arc.wR, 0.25);
    EXPECT_EQ(arc.stAng, 0);
    EXPECT_EQ(arc.swAng, AngleHelper::kPi / 2);
    EXPECT_EQ(arc.x1, 0);
    EXPECT_EQ(arc.y1, 0);
}

TEST(KelmoPath, CloneIsDeepAndKeepsAttributes)
{
    Ref<KelmoPath> path = EveryKind();
    path->SetExtrusion(true);
    path->SetBorder(false);
    path->SetFillType(KelmoPath::kFillLightenLess);
    path->SetWidth(21600);
    path->SetHeight(10800);
    path->SetHeightAndWidthSet(true);
    // No command in EveryKind takes this flag, so it is set on the point itself to give the clone
    // a true value to carry over.
    path->GetPathPoint(1)->eqR = true;

    Ref<KelmoPath> clone = path->Clone();
    ASSERT_EQ(clone->GetPathPointCount(), path->GetPathPointCount());
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(clone->GetPathPoint(i), path->GetPathPoint(i));
        ExpectSamePoint(*clone->GetPathPoint(i), *path->GetPathPoint(i));
    }
    EXPECT_TRUE(clone->IsExtrusion());
    EXPECT_FALSE(clone->IsBorder());
    EXPECT_EQ(clone->GetFillType(), KelmoPath::kFillLightenLess);
    EXPECT_EQ(clone->GetWidth(), 21600);
    EXPECT_EQ(clone->GetHeight(), 10800);
    EXPECT_TRUE(clone->GetHeightAndWidthSet());

    // Changes the clone in two ways, a field of a stored point and an added point, so sharing
    // either the points or the list would show in the source.
    clone->GetPathPoint(0)->x1 = 0.9;
    clone->MoveToPoint(0, 0);
    EXPECT_EQ(path->GetPathPoint(0)->x1, 0.1);
    EXPECT_EQ(path->GetPathPointCount(), 7u);
}

TEST(KelmoPathPoint, FlipMirrorsInsideTheUnitBox)
{
    Ref<KelmoPath> path = EveryKind();
    KelmoPathPoint& cubic = *path->GetPathPoint(3);
    // The first argument mirrors x as 1 - x, so 0.11 becomes 0.89 and 0.15 becomes 0.85, while y
    // stays.
    cubic.Flip(true, false);
    EXPECT_DOUBLE_EQ(cubic.x1, 0.89);
    EXPECT_DOUBLE_EQ(cubic.x3, 0.85);
    EXPECT_EQ(cubic.y1, 0.12);
    cubic.Flip(false, true);
    EXPECT_DOUBLE_EQ(cubic.y2, 0.86);

    // An arc from angle 0 turning a quarter clockwise: mirrored left to
    // right it starts at π and turns back.
    KelmoPathPoint& arc = *path->GetPathPoint(4);
    arc.Flip(true, false);
    EXPECT_DOUBLE_EQ(arc.stAng, AngleHelper::kPi);
    EXPECT_DOUBLE_EQ(arc.swAng, -AngleHelper::kPi / 2);
    EXPECT_EQ(arc.x1, 0) << "an arc has no coordinates to mirror";
    // Works on the arc as already mirrored: start π and sweep -π/2 both change sign, giving -π and
    // π/2.
    arc.Flip(false, true);
    EXPECT_DOUBLE_EQ(arc.stAng, -AngleHelper::kPi);
    EXPECT_DOUBLE_EQ(arc.swAng, AngleHelper::kPi / 2);

    KelmoPathPoint& close = *path->GetPathPoint(5);
    // A close has no coordinates, so x1 must stay 0 and not become 1 - 0 = 1.
    close.Flip(true, true);
    EXPECT_EQ(close.x1, 0);
}
