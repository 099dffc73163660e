/*
 * Builds paths from moves, lines, curves and arcs, and measures them. A path is held as two lists
 * that run in step: a move, line or close owns one point, a quadratic two and a cubic three, so
 * readers walk the elements while advancing an index into the points. Shapes and arcs are reduced
 * to the basic calls, which pass through Append or Close, where the point cap is tested before
 * either list changes. The current point is the last stored point, and m_hasCurrent decides
 * whether the next line or curve continues from it or opens a subpath.
 */
#include "Platform/Graphics/GraphicsPath.h"

#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/GraphicsNumbers.h"

#include <algorithm>
#include <numbers>

namespace kelmo {

namespace {

using GraphicsNumbers::Clamp;
using GraphicsNumbers::Finite;

GraphicsPoint ClampPoint(GraphicsPoint p)
{
    return { Clamp(p.x), Clamp(p.y) };
}

constexpr double kPathTurn = 2 * std::numbers::pi;

// The parameters in (0, 1) where one coordinate of a cubic has an extremum.
void CubicExtrema(double p0, double p1, double p2, double p3, std::vector<double>& ts)
{
    // These are the coefficients of the derivative divided by 3, at² + bt + c. For 0, 3, 3, 0 they
    // are 0, -6 and 3, so the linear branch gives t = 0.5, where CubicAt returns 2.25.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    // The ends are left out because callers add the end points themselves. Results are appended,
    // so a caller clears ts once and then collects x and y into it.
    auto add = [&](double t) {
        if (t > 0 && t < 1)
            ts.push_back(t);
    };
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            add(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    // No real root means the coordinate runs one way along the whole curve, and its ends bound it.
    if (disc < 0)
        return;
    const double root = std::sqrt(disc);
    add((-b + root) / (2 * a));
    add((-b - root) / (2 * a));
}

double CubicAt(double p0, double p1, double p2, double p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

Ref<GraphicsPath> GraphicsPath::Copy() const
{
    Ref<GraphicsPath> copy = Create();
    copy->m_elements = m_elements;
    copy->m_points = m_points;
    copy->m_subpathStart = m_subpathStart;
    copy->m_hasCurrent = m_hasCurrent;
    copy->m_truncated = m_truncated;
    return copy;
}

// Replays the elements through AddPath, so mapped points are clamped again and a transform that is
// not finite gives an empty path.
Ref<GraphicsPath> GraphicsPath::CreateTransformedCopy(const GraphicsTransform& transform) const
{
    Ref<GraphicsPath> copy = Create();
    copy->AddPath(*this, &transform);
    return copy;
}

// Asks before anything is stored whether this many more points fit; exactly kMaxPathPoints is
// still allowed. A refusal leaves its mark in m_truncated, so call it only when the points are
// really about to be added.
bool GraphicsPath::Room(size_t points)
{
    if (m_points.size() + points <= GraphicsLimits::kMaxPathPoints)
        return true;
    m_truncated = true;
    return false;
}

// Element and points go in together or not at all, which keeps the two lists in step. The list of
// points must not be empty, since a move reads back its last point. The subpath start is taken
// after clamping, so a later close returns to the point that was really stored.
void GraphicsPath::Append(Element element, std::initializer_list<GraphicsPoint> points)
{
    if (!Room(points.size()))
        return;
    m_elements.push_back(element);
    for (GraphicsPoint p : points)
        m_points.push_back(ClampPoint(p));
    if (element == Element::kMove)
        m_subpathStart = m_points.back();
    m_hasCurrent = true;
}

// On a new path LineTo(5, 5) stores a move and a line, both at (5, 5); a curve starts at its first
// control point.
void GraphicsPath::EnsureStart(double x, double y)
{
    if (!m_hasCurrent)
        Append(Element::kMove, { { x, y } });
}

void GraphicsPath::MoveTo(double x, double y)
{
    if (Finite({ x, y }))
        Append(Element::kMove, { { x, y } });
}

void GraphicsPath::LineTo(double x, double y)
{
    if (!Finite({ x, y }))
        return;
    EnsureStart(x, y);
    Append(Element::kLine, { { x, y } });
}

void GraphicsPath::QuadTo(double cx, double cy, double x, double y)
{
    if (!Finite({ cx, cy, x, y }))
        return;
    EnsureStart(cx, cy);
    Append(Element::kQuad, { { cx, cy }, { x, y } });
}

void GraphicsPath::CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    if (!Finite({ c1x, c1y, c2x, c2y, x, y }))
        return;
    EnsureStart(c1x, c1y);
    Append(Element::kCubic, { { c1x, c1y }, { c2x, c2y }, { x, y } });
}

void GraphicsPath::Close()
{
    // m_hasCurrent guards back() against an empty list, and a second close in a row adds nothing.
    // Room is tested last so that a close with nothing to do cannot mark the path truncated.
    if (!m_hasCurrent || m_elements.back() == Element::kClose || !Room(1))
        return;
    m_elements.push_back(Element::kClose);
    // After a close the current point is the subpath's start; the point is
    // stored so every element owns at least one point.
    m_points.push_back(m_subpathStart);
}

std::optional<GraphicsPoint> GraphicsPath::GetCurrentPoint() const
{
    if (!m_hasCurrent || m_points.empty())
        return std::nullopt;
    // Holds for every element: curves store their end point last, and a close stores the subpath's
    // start.
    return m_points.back();
}

void GraphicsPath::AddRect(const GraphicsRect& rect, const GraphicsTransform* transform)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height }))
        return;
    const GraphicsTransform t = transform ? *transform : GraphicsTransform {};
    if (!t.IsFinite())
        return;
    // The corners follow the sizes as given, so one negative side reverses the winding: x 10 with
    // width -4 runs from 10 to 6. Under a rotation the result is a parallelogram, not an upright
    // rect.
    const GraphicsPoint corners[] = { t.Apply({ rect.x, rect.y }), t.Apply({ rect.x + rect.width, rect.y }),
        t.Apply({ rect.x + rect.width, rect.y + rect.height }), t.Apply({ rect.x, rect.y + rect.height }) };
    MoveTo(corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i)
        LineTo(corners[i].x, corners[i].y);
    Close();
}

// Angles are parametric and apply before the transform. Callers must pass finite numbers. The arc
// joins an existing current point with a line, which the rounded rect uses to draw its straight
// sides.
void GraphicsPath::ArcSegments(
    double cx, double cy, double rx, double ry, double start, double sweep, const GraphicsTransform* transform)
{
    const GraphicsTransform t = transform ? *transform : GraphicsTransform {};
    if (!t.IsFinite())
        return;
    const double limit = kPathTurn * GraphicsLimits::kMaxArcTurns;
    sweep = std::clamp(sweep, -limit, limit);
    // Only the start is reduced to within a turn; reducing the sweep too would turn a full circle
    // into nothing.
    start = std::fmod(start, kPathTurn);
    auto at = [&](double a) { return GraphicsPoint { cx + rx * std::cos(a), cy + ry * std::sin(a) }; };
    GraphicsPoint p = t.Apply(at(start));
    if (m_hasCurrent)
        LineTo(p.x, p.y);
    else
        MoveTo(p.x, p.y);
    // Quarter turns or less per cubic keep the error below 0.03 % of the radius.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPathTurn / 4) - 1e-9)));
    // A full turn gives 4 segments and the cap of 4 turns gives 16. The 1e-9 taken off above keeps
    // rounding from adding a segment at exact quarter turns, and a zero sweep still yields one
    // cubic with all its points in one place.
    const double step = sweep / segments;
    // Length of the control arms relative to the radius, about 0.5523 for a quarter turn. It takes
    // the sign of the step, so a negative sweep turns the arms round without a separate case.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = start;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const GraphicsPoint p0 = at(a), p3 = at(b);
        const GraphicsPoint c1 = t.Apply({ p0.x - k * rx * std::sin(a), p0.y + k * ry * std::cos(a) });
        const GraphicsPoint c2 = t.Apply({ p3.x + k * rx * std::sin(b), p3.y - k * ry * std::cos(b) });
        const GraphicsPoint end = t.Apply(p3);
        CubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        a = b;
    }
}

void GraphicsPath::AddEllipse(const GraphicsRect& rect, const GraphicsTransform* transform)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height }))
        return;
    const double rx = std::fabs(rect.width) / 2, ry = std::fabs(rect.height) / 2;
    const double cx = rect.MinX() + rx, cy = rect.MinY() + ry;
    const bool had = m_hasCurrent;
    // With the flag clear ArcSegments opens with a move; otherwise a line would run from the
    // current point to the ellipse. A rect 0, 0, 10, 6 without a transform starts at (10, 3) and
    // stores a move, four cubics and a close.
    m_hasCurrent = false;
    ArcSegments(cx, cy, rx, ry, 0, kPathTurn, transform);
    // If nothing was appended, as on a full path, the earlier current point is still valid and
    // must be known again.
    if (!m_hasCurrent)
        m_hasCurrent = had;
    Close();
}

void GraphicsPath::AddRoundedRect(const GraphicsRect& rect, double rx, double ry, const GraphicsTransform* transform)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height, rx, ry }))
        return;
    const GraphicsRect r = rect.Standardized();
    // std::clamp needs an upper bound not below the lower one, so the rect is standardized first.
    // A width of 10 cuts rx 8 to 5, and a negative radius becomes 0 and gives a plain rect.
    rx = std::clamp(rx, 0.0, r.width / 2);
    ry = std::clamp(ry, 0.0, r.height / 2);
    if (rx == 0 || ry == 0) {
        AddRect(r, transform);
        return;
    }
    const GraphicsTransform t = transform ? *transform : GraphicsTransform {};
    if (!t.IsFinite())
        return;
    // From the middle of the left side, clockwise on a y-down screen.
    const GraphicsPoint start = t.Apply({ r.x, r.y + r.height / 2 });
    MoveTo(start.x, start.y);
    const double pi = std::numbers::pi;
    // The corners must come in this order, top left, top right, bottom right, bottom left on a
    // y-down screen, because each arc's joining line is the side before it. Close draws the
    // remaining half of the left side.
    ArcSegments(r.x + rx, r.y + ry, rx, ry, pi, pi / 2, &t);
    ArcSegments(r.MaxX() - rx, r.y + ry, rx, ry, -pi / 2, pi / 2, &t);
    ArcSegments(r.MaxX() - rx, r.MaxY() - ry, rx, ry, 0, pi / 2, &t);
    ArcSegments(r.x + rx, r.MaxY() - ry, rx, ry, pi / 2, pi / 2, &t);
    Close();
}

void GraphicsPath::AddEllipticalArc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    // Clamping the centre and radii keeps the products in ArcSegments finite; the angles go in as
    // they are, since it limits them itself.
    if (Finite({ cx, cy, rx, ry, start, sweep }))
        ArcSegments(Clamp(cx), Clamp(cy), Clamp(rx), Clamp(ry), start, sweep, nullptr);
}

void GraphicsPath::AddRelativeArc(double cx, double cy, double radius, double start, double delta)
{
    AddEllipticalArc(cx, cy, radius, radius, start, delta);
}

void GraphicsPath::AddArc(double cx, double cy, double radius, double start, double end, bool clockwise)
{
    if (!Finite({ cx, cy, radius, start, end }))
        return;
    // Only a sweep against the requested direction is wrapped. Clockwise from 0 to π/2 becomes π/2
    // - 2π = -3π/2, and a difference of exactly 2π becomes a full turn the other way. Equal angles
    // keep a sweep of 0.
    double sweep = end - start;
    if (clockwise) {
        if (sweep > 0)
            sweep = std::fmod(sweep, kPathTurn) - kPathTurn;
    } else if (sweep < 0) {
        sweep = std::fmod(sweep, kPathTurn) + kPathTurn;
    }
    AddEllipticalArc(cx, cy, radius, radius, start, sweep);
}

void GraphicsPath::AddArcToPoint(double x1, double y1, double x2, double y2, double radius)
{
    if (!Finite({ x1, y1, x2, y2, radius }))
        return;
    if (!m_hasCurrent) {
        MoveTo(x1, y1);
        return;
    }
    const GraphicsPoint p0 = m_points.back();
    const double ux = p0.x - x1, uy = p0.y - y1, vx = x2 - x1, vy = y2 - y1;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const double cross = ux * vy - uy * vx;
    radius = std::fabs(radius);
    // The cross product is lu x lv x the sine of the angle, so the tolerance is relative and works
    // at any scale. It also keeps opposite rays, whose bisector has no length, from reaching the
    // division by lb.
    if (radius == 0 || lu == 0 || lv == 0 || std::fabs(cross) <= 1e-12 * lu * lv) {
        LineTo(x1, y1);
        return;
    }
    // The angle between the two rays from (x1, y1); the tangent points lie
    // radius / tan(angle / 2) along each.
    const double cosTheta = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    // From (0, 0) with corner (10, 0), target (10, 10) and radius 2, the angle is π/2 and the
    // distance 2: the tangent points are (8, 0) and (10, 2), the centre (8, 2) and the sweep π/2.
    // The distance is not limited to the length of either side.
    const double dist = radius / std::tan(theta / 2);
    if (!std::isfinite(dist)) {
        LineTo(x1, y1);
        return;
    }
    const GraphicsPoint t0 { x1 + ux / lu * dist, y1 + uy / lu * dist };
    const GraphicsPoint t1 { x1 + vx / lv * dist, y1 + vy / lv * dist };
    // The centre lies on the bisector, radius / sin(angle / 2) away.
    const double bx = ux / lu + vx / lv, by = uy / lu + vy / lv;
    const double lb = std::hypot(bx, by);
    const double centreDist = radius / std::sin(theta / 2);
    const GraphicsPoint centre { x1 + bx / lb * centreDist, y1 + by / lb * centreDist };
    const double a0 = std::atan2(t0.y - centre.y, t0.x - centre.x);
    const double a1 = std::atan2(t1.y - centre.y, t1.x - centre.x);
    double sweep = a1 - a0;
    // The arc turns the short way: the direction follows the corner's turn.
    while (sweep > std::numbers::pi)
        sweep -= kPathTurn;
    while (sweep < -std::numbers::pi)
        sweep += kPathTurn;
    LineTo(t0.x, t0.y);
    AddEllipticalArc(centre.x, centre.y, radius, radius, a0, sweep);
}

void GraphicsPath::AddPath(const GraphicsPath& other, const GraphicsTransform* transform)
{
    const GraphicsTransform t = transform ? *transform : GraphicsTransform {};
    if (!t.IsFinite())
        return;
    // Copy first: other may be this path.
    const std::vector<Element> elements = other.m_elements;
    const std::vector<GraphicsPoint> points = other.m_points;
    size_t i = 0;
    for (Element e : elements) {
        // Reads i by reference, so each case must use its points before it advances i.
        auto p = [&](size_t k) { return t.Apply(points[i + k]); };
        switch (e) {
        case Element::kMove:
            MoveTo(p(0).x, p(0).y);
            i += 1;
            break;
        case Element::kLine:
            LineTo(p(0).x, p(0).y);
            i += 1;
            break;
        case Element::kQuad:
            QuadTo(p(0).x, p(0).y, p(1).x, p(1).y);
            i += 2;
            break;
        case Element::kCubic:
            CubicTo(p(0).x, p(0).y, p(1).x, p(1).y, p(2).x, p(2).y);
            i += 3;
            break;
        case Element::kClose:
            Close();
            i += 1;
            break;
        }
    }
}

GraphicsRect GraphicsPath::GetBoundingBox() const
{
    // Without this the infinities below would be returned as a rect.
    if (m_points.empty())
        return {};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto add = [&](GraphicsPoint p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    size_t i = 0;
    GraphicsPoint current;
    std::vector<double> ts;
    for (Element e : m_elements) {
        switch (e) {
        case Element::kMove:
        case Element::kLine:
        case Element::kClose:
            current = m_points[i];
            add(current);
            i += 1;
            break;
        case Element::kQuad: {
            // The quadratic as the cubic it equals.
            const GraphicsPoint q = m_points[i], end = m_points[i + 1];
            const GraphicsPoint c1 { current.x + (q.x - current.x) * 2 / 3, current.y + (q.y - current.y) * 2 / 3 };
            const GraphicsPoint c2 { end.x + (q.x - end.x) * 2 / 3, end.y + (q.y - end.y) * 2 / 3 };
            ts.clear();
            // Equal in shape to a quadratic, this cubic has a leading coefficient of zero but for
            // rounding. Points (0, 0), (5, 10), (10, 0) turn at t = 0.5 with y = 5, so the box is
            // 5 high, not 10.
            CubicExtrema(current.x, c1.x, c2.x, end.x, ts);
            CubicExtrema(current.y, c1.y, c2.y, end.y, ts);
            for (double t : ts)
                add({ CubicAt(current.x, c1.x, c2.x, end.x, t), CubicAt(current.y, c1.y, c2.y, end.y, t) });
            add(end);
            current = end;
            i += 2;
            break;
        }
        case Element::kCubic: {
            const GraphicsPoint c1 = m_points[i], c2 = m_points[i + 1], end = m_points[i + 2];
            ts.clear();
            CubicExtrema(current.x, c1.x, c2.x, end.x, ts);
            CubicExtrema(current.y, c1.y, c2.y, end.y, ts);
            // A parameter found for one coordinate is evaluated for both; the result lies on the
            // curve, so it cannot make the box too large.
            for (double t : ts)
                add({ CubicAt(current.x, c1.x, c2.x, end.x, t), CubicAt(current.y, c1.y, c2.y, end.y, t) });
            add(end);
            current = end;
            i += 3;
            break;
        }
        }
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

} // namespace kelmo
