/*
 * Finds the horizontal room a filled path leaves for a band of text, with y growing upwards. The
 * constructor flattens the path into straight edges and a sorted list of vertex heights, and the
 * queries only read these. FreeIntervals cuts the edges with scan lines across the band through
 * Inside and keeps what is inside at every one of them. NextChangeBelow uses the vertex heights to
 * tell where a lower band may next find different room.
 */
#include "Platform/Text/PathBands.h"

#include "Platform/Text/TextLayoutLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo {

namespace {

// Samples sit this far inside a band so that a horizontal edge on the
// band's border is never on the scan line.
constexpr double kInset = 1e-6;

GraphicsPoint CubicPoint(GraphicsPoint p0, GraphicsPoint c1, GraphicsPoint c2, GraphicsPoint p3, double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return { a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y };
}

// Both lists must run from left to right without overlaps. Each turn drops the interval that ends
// first, since nothing later in the other list can meet it: 0 to 10 and 20 to 30 against 5 to 25
// give 5 to 10 and 20 to 25. Intervals that merely touch give nothing.
std::vector<PathBands::Interval> Intersect(
    const std::vector<PathBands::Interval>& a, const std::vector<PathBands::Interval>& b)
{
    std::vector<PathBands::Interval> out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        double left = std::max(a[i].left, b[j].left);
        double right = std::min(a[i].right, b[j].right);
        if (right > left)
            out.push_back({ left, right });
        if (a[i].right < b[j].right)
            ++i;
        else
            ++j;
    }
    return out;
}

} // namespace

PathBands::PathBands(const GraphicsPath& path, bool evenOdd) : m_bounds(path.GetBoundingBox()), m_evenOdd(evenOdd)
{
    const auto& elements = path.GetElements();
    const auto& points = path.GetPoints();
    std::vector<GraphicsPoint> polygon;
    // Turns the points gathered so far into edges, the last joined to the first, and empties the
    // list. A second call in a row therefore adds nothing, as when a move follows a close.
    auto closePolygon = [&]() {
        for (size_t i = 0; polygon.size() > 1 && i < polygon.size(); ++i) {
            GraphicsPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            // A horizontal edge is never crossed by a scan line and would make Inside divide by
            // zero. Its ends still count as vertex heights below.
            if (a.y == b.y)
                continue;
            // Edges are stored with the lower end first, as Inside expects; the sign keeps the
            // direction the path ran in for the winding count.
            if (a.y < b.y)
                m_edges.push_back({ a.x, a.y, b.x, b.y, 1 });
            else
                m_edges.push_back({ b.x, b.y, a.x, a.y, -1 });
        }
        for (const GraphicsPoint& p : polygon)
            m_vertexYs.push_back(p.y);
        polygon.clear();
    };
    // Index of the next unread point. It moves on by the element's full count even when the points
    // run short, so the bounds checks of later elements fail too instead of reading misplaced
    // points.
    size_t p = 0;
    for (GraphicsPath::Element element : elements) {
        switch (element) {
        case GraphicsPath::Element::kMove:
            closePolygon();
            if (p < points.size())
                polygon.push_back(points[p]);
            p += 1;
            break;
        case GraphicsPath::Element::kLine:
            if (p < points.size())
                polygon.push_back(points[p]);
            p += 1;
            break;
        case GraphicsPath::Element::kQuad:
            if (p + 1 < points.size() && !polygon.empty()) {
                GraphicsPoint p0 = polygon.back(), c = points[p], e = points[p + 1];
                // Starts at 1 because the curve's start, t = 0, is already the polygon's last
                // point.
                for (int s = 1; s <= TextLayoutLimits::kCurveSteps; ++s) {
                    double t = double(s) / TextLayoutLimits::kCurveSteps, u = 1 - t;
                    polygon.push_back(
                        { u * u * p0.x + 2 * u * t * c.x + t * t * e.x, u * u * p0.y + 2 * u * t * c.y + t * t * e.y });
                }
            }
            p += 2;
            break;
        case GraphicsPath::Element::kCubic:
            if (p + 2 < points.size() && !polygon.empty()) {
                GraphicsPoint p0 = polygon.back();
                for (int s = 1; s <= TextLayoutLimits::kCurveSteps; ++s)
                    polygon.push_back(CubicPoint(
                        p0, points[p], points[p + 1], points[p + 2], double(s) / TextLayoutLimits::kCurveSteps));
            }
            p += 3;
            break;
        case GraphicsPath::Element::kClose:
            // The stored point is the subpath's start again.
            closePolygon();
            p += 1;
            break;
        }
    }
    // An open subpath is filled as if closed.
    closePolygon();
    // NextChangeBelow and FreeIntervals search this list by bisection, so it must be sorted.
    std::sort(m_vertexYs.begin(), m_vertexYs.end());
    m_vertexYs.erase(std::unique(m_vertexYs.begin(), m_vertexYs.end()), m_vertexYs.end());
}

std::vector<PathBands::Interval> PathBands::Inside(double y, const std::vector<const Edge*>& edges) const
{
    std::vector<std::pair<double, int>> crossings;
    for (const Edge* edge : edges) {
        // The lower end belongs to the edge and the upper end does not, so a scan line through a
        // vertex joining edges from 0 to 5 and from 5 to 10 crosses one of them, not both.
        if (y < edge->y0 || y >= edge->y1)
            continue;
        double t = (y - edge->y0) / (edge->y1 - edge->y0);
        crossings.push_back({ edge->x0 + t * (edge->x1 - edge->x0), edge->winding });
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<Interval> inside;
    int winding = 0;
    for (size_t i = 0; i < crossings.size(); ++i) {
        winding += crossings[i].second;
        // Take crossings at 0, 10, 20 and 30 with windings +1, +1, -1, -1. The nonzero rule is
        // inside from 0 to 30, while even-odd leaves out 10 to 20.
        bool in = m_evenOdd ? (i + 1) % 2 == 1 : winding != 0;
        if (in && i + 1 < crossings.size() && crossings[i + 1].first > crossings[i].first) {
            // Spans that touch are joined, so an inner contour that does not change the fill does
            // not split the room.
            if (!inside.empty() && inside.back().right >= crossings[i].first)
                inside.back().right = crossings[i + 1].first;
            else
                inside.push_back({ crossings[i].first, crossings[i + 1].first });
        }
    }
    return inside;
}

std::vector<PathBands::Interval> PathBands::FreeIntervals(double bottom, double top) const
{
    if (!(top > bottom) || !std::isfinite(top) || !std::isfinite(bottom))
        return {};
    std::vector<const Edge*> edges;
    for (const Edge& edge : m_edges) {
        if (edge.y1 > bottom && edge.y0 < top)
            edges.push_back(&edge);
    }
    // Subpaths are all closed, so a band that no edge enters holds no filled area.
    if (edges.empty())
        return {};
    // A quarter of the height keeps the two border samples in order even in a band thinner than
    // the usual inset.
    const double inset = std::min(kInset, (top - bottom) / 4);
    std::vector<Interval> free = Inside(top - inset, edges);
    auto sample = [&](double y) {
        if (!free.empty())
            free = Intersect(free, Inside(y, edges));
    };
    sample(bottom + inset);
    // Between vertices every edge is a straight line, so the narrowest
    // place of each interval is at a vertex or at the band's border.
    auto first = std::upper_bound(m_vertexYs.begin(), m_vertexYs.end(), bottom);
    // Both sides of a vertex are sampled because the outline can jump there, as at a horizontal
    // edge. In a triangle with its base from 0 to 10 at y = 0 and its tip at (5, 10), the band
    // from 2 to 4 is narrowest at its top and gives about 2 to 8.
    for (auto it = first; it != m_vertexYs.end() && *it < top && !free.empty(); ++it) {
        sample(std::max(bottom + inset, *it - inset));
        sample(std::min(top - inset, *it + inset));
    }
    return free;
}

double PathBands::NextChangeBelow(double top, double height) const
{
    // Stays at minus infinity when no vertex lies low enough, which tells the caller that nothing
    // changes further down.
    double best = -std::numeric_limits<double>::infinity();
    // The band's top passing a vertex, or its bottom passing one.
    auto below = std::lower_bound(m_vertexYs.begin(), m_vertexYs.end(), top);
    if (below != m_vertexYs.begin())
        best = *(below - 1);
    // Below `top` as computed: a vertex just under top - height may come
    // back to top itself once the height is added again, and the frame
    // would end at a line laid right under a room.
    for (auto bottomBelow = std::lower_bound(m_vertexYs.begin(), m_vertexYs.end(), top - height);
         bottomBelow != m_vertexYs.begin(); --bottomBelow) {
        // With vertices at 0, 50 and 100, a top of 100 and a height of 20, the top next meets 50,
        // but the bottom meets it sooner, when the top is at 70, so 70 is the answer. The result
        // is always below the given top, so a caller that moves down to it makes progress.
        const double candidate = *(bottomBelow - 1) + height;
        if (candidate < top) {
            best = std::max(best, candidate);
            break;
        }
    }
    return best;
}

} // namespace kelmo
