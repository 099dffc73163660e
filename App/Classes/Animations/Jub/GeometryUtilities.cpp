/*
 * Edits rects in place or by value, does small point arithmetic, and builds arc-shaped paths out
 * of straight segments. The path constructors all start from an empty CGMutablePath; the arc ones
 * put a move to the centre in front and leave the points to CGPathAddPiecewiseArc. That function
 * relies on the path's own rule that a line without a current point becomes a move.
 */
#include "App/Classes/Animations/Jub/GeometryUtilities.h"

#include "App/Classes/Animations/Jub/RuntimeHelpers.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void CGRectSetLeft(CGRect& rect, double left)
{
    // The width is worked out before the origin moves, because it needs the old right edge: x 10,
    // width 20 and left 15 give width 15, then x 15. A left beyond the right edge gives a negative
    // width.
    rect.size.width = rect.origin.x + rect.size.width - left;
    rect.origin.x = left;
}

void CGRectSetTop(CGRect& rect, double top)
{
    rect.size.height = rect.origin.y + rect.size.height - top;
    rect.origin.y = top;
}

void CGRectSetRight(CGRect& rect, double right)
{
    rect.size.width = right - rect.origin.x;
}

void CGRectSetBottom(CGRect& rect, double bottom)
{
    rect.size.height = bottom - rect.origin.y;
}

CGRect CGRectSetSize(CGRect rect, CGSize size)
{
    rect.size = size;
    return rect;
}

CGRect CGRectSetHeight(CGRect rect, float height)
{
    rect.size.height = height;
    return rect;
}

CGRect CGRectWithSize(CGSize size)
{
    return CGRect { {}, size };
}

CGPoint CGRectCenter(CGRect rect)
{
    return { rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2 };
}

CGPoint CGPointOffset(CGPoint point, float dx, float dy)
{
    return { point.x + dx, point.y + dy };
}

double CGDistance(CGPoint a, CGPoint b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

void CGPathAddPiecewiseArc(CGMutablePath& path, const CGAffineTransform*, CGPoint centre, double radius,
    double startAngle, double endAngle, bool, uint32_t n)
{
    n = std::min(n, kMaxPiecewiseArcSegments);
    if (n == 0)
        return;
    if (n == 1) {
        // One point has no span to map over: the start point alone.
        float angle = static_cast<float>(startAngle);
        path.LineTo({ centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle) });
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Dividing by n - 1 steps puts a point on both ends: n = 3 maps 0, 1 and 2 over the range
        // 0 to 2.
        float angle = MapValue(static_cast<float>(i), 0, static_cast<float>(n - 1), static_cast<float>(startAngle),
            static_cast<float>(endAngle));
        path.LineTo({ centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle) });
    }
}

Ref<CGMutablePath> CGPathCreateWithPiecewiseArc(const CGAffineTransform* transform, CGPoint centre, double radius,
    double startAngle, double endAngle, bool clockwise, uint32_t n)
{
    Ref<CGMutablePath> path = CGMutablePath::Create();
    // This makes the first arc point a line from the centre. With a centre that is not finite, the
    // move and the arc points are all dropped and the path stays empty.
    path->MoveTo(centre);
    CGPathAddPiecewiseArc(*path, transform, centre, radius, startAngle, endAngle, clockwise, n);
    return path;
}

Ref<CGMutablePath> CGPathMakeWithPiecewiseArc(const CGAffineTransform* transform, CGPoint centre, double radius,
    double startAngle, double endAngle, bool clockwise, uint32_t n)
{
    return CGPathCreateWithPiecewiseArc(transform, centre, radius, startAngle, endAngle, clockwise, n);
}

Ref<CGMutablePath> CGPathMakeMutable()
{
    return CGMutablePath::Create();
}

} // namespace kelmo
