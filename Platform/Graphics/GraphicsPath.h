#pragma once

// A path as a value: subpaths of lines, quadratic and cubic Beziers and
// arcs (stored as cubics), in the coordinates they were given. A context
// maps a path through its current transformation when it is added.
//
// Every operation tests its numbers first: a NaN or an infinity drops that
// one call and the path goes on from its last valid point. Coordinates are
// clamped to GraphicsLimits::kMaxCoordinate, and a path stops growing at
// GraphicsLimits::kMaxPathPoints points (IsTruncated says so).

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmo {

class GraphicsPath final : public Object {
public:
    enum class Element : uint8_t { kMove, kLine, kQuad, kCubic, kClose };

    static Ref<GraphicsPath> Create() { return adoptRef(new GraphicsPath()); }
    Ref<GraphicsPath> Copy() const;
    // A copy with every point mapped by the transform.
    Ref<GraphicsPath> CreateTransformedCopy(const GraphicsTransform& transform) const;

    void MoveTo(double x, double y);
    // Without a current point, LineTo and the curves start a subpath at
    // their first point.
    void LineTo(double x, double y);
    void QuadTo(double cx, double cy, double x, double y);
    void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void Close();

    // Closed subpaths; the optional transform maps them first.
    void AddRect(const GraphicsRect& rect, const GraphicsTransform* transform = nullptr);
    void AddEllipse(const GraphicsRect& rect, const GraphicsTransform* transform = nullptr);
    // Corner radii are limited to half the width and half the height.
    void AddRoundedRect(const GraphicsRect& rect, double rx, double ry, const GraphicsTransform* transform = nullptr);
    // A circular arc from angle start to angle end (radians, from +x towards
    // +y); clockwise runs towards decreasing angles. A line joins the
    // current point to the arc's start.
    void AddArc(double cx, double cy, double radius, double start, double end, bool clockwise);
    // An arc from angle start through delta radians.
    void AddRelativeArc(double cx, double cy, double radius, double start, double delta);
    // The part of an ellipse from parametric angle start through sweep.
    void AddEllipticalArc(double cx, double cy, double rx, double ry, double start, double sweep);
    // A line towards (x1, y1) ended by an arc of the radius tangent to the
    // lines current point -> (x1, y1) and (x1, y1) -> (x2, y2). Collinear
    // points or a zero radius give a line to (x1, y1).
    void AddArcToPoint(double x1, double y1, double x2, double y2, double radius);
    void AddPath(const GraphicsPath& other, const GraphicsTransform* transform = nullptr);

    bool IsEmpty() const { return m_elements.empty(); }
    bool IsTruncated() const { return m_truncated; }
    size_t GetPointCount() const { return m_points.size(); }
    std::optional<GraphicsPoint> GetCurrentPoint() const;
    // The smallest rect holding every point on the path (curve extrema, not
    // control points); the zero rect for an empty path.
    GraphicsRect GetBoundingBox() const;

    const std::vector<Element>& GetElements() const { return m_elements; }
    const std::vector<GraphicsPoint>& GetPoints() const { return m_points; }

private:
    GraphicsPath() = default;
    bool Room(size_t points);
    void Append(Element element, std::initializer_list<GraphicsPoint> points);
    void EnsureStart(double x, double y);
    void ArcSegments(
        double cx, double cy, double rx, double ry, double start, double sweep, const GraphicsTransform* transform);

    std::vector<Element> m_elements;
    std::vector<GraphicsPoint> m_points;
    GraphicsPoint m_subpathStart;
    bool m_hasCurrent = false;
    bool m_truncated = false;
};

} // namespace kelmo
