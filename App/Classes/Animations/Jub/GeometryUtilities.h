#pragma once

// Rect edges, point arithmetic and the piecewise-linear arc, with the
// not-owned path constructors over them.

#include "App/Classes/Animations/Jub/Geometry.h"
#include "App/Classes/Animations/Jub/PathRecording.h"

#include <cstdint>

namespace kelmo {

inline double CGRectLeft(CGRect r)
{
    return r.origin.x;
}
inline double CGRectTop(CGRect r)
{
    return r.origin.y;
}
inline double CGRectRight(CGRect r)
{
    return r.origin.x + r.size.width;
}
inline double CGRectBottom(CGRect r)
{
    return r.origin.y + r.size.height;
}
// Moves the left edge and keeps the right one.
void CGRectSetLeft(CGRect& rect, double left);
// Moves the top edge and keeps the bottom one.
void CGRectSetTop(CGRect& rect, double top);
void CGRectSetRight(CGRect& rect, double right);
void CGRectSetBottom(CGRect& rect, double bottom);
CGRect CGRectSetSize(CGRect rect, CGSize size);
CGRect CGRectSetHeight(CGRect rect, float height);
CGRect CGRectWithSize(CGSize size);
CGPoint CGRectCenter(CGRect rect);
CGPoint CGPointOffset(CGPoint point, float dx, float dy);
double CGDistance(CGPoint a, CGPoint b);

// The most segments a piecewise arc is drawn with: far more than a screen
// can show, and few enough that a hostile count cannot exhaust memory.
inline constexpr uint32_t kMaxPiecewiseArcSegments = 4096;

// Appends n lines to the points at MapValue(i, 0, n - 1, start, end) for i
// from 0 to n - 1 (angles in single precision), on the circle of radius
// about centre. With n = 1 only the start point is added; with n = 0
// nothing; n above kMaxPiecewiseArcSegments is taken as that. The transform
// and the direction flag have no effect: the arc always runs from start to
// end.
void CGPathAddPiecewiseArc(CGMutablePath& path, const CGAffineTransform* transform, CGPoint centre, double radius,
    double startAngle, double endAngle, bool clockwise, uint32_t n);
// A new path: a move to the centre, then the arc's lines (a pie slice, not
// closed).
Ref<CGMutablePath> CGPathCreateWithPiecewiseArc(const CGAffineTransform* transform, CGPoint centre, double radius,
    double startAngle, double endAngle, bool clockwise, uint32_t n);
Ref<CGMutablePath> CGPathMakeWithPiecewiseArc(const CGAffineTransform* transform, CGPoint centre, double radius,
    double startAngle, double endAngle, bool clockwise, uint32_t n);
Ref<CGMutablePath> CGPathMakeMutable();

} // namespace kelmo
