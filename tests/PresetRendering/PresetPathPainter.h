#pragma once

// Draws a drawing object's KelmoPaths into a 2-D sink: a GraphicsContext, or
// any type with the same path and paint operations (the benchmarks use a
// counting sink). Path coordinates are fractions of the shape's box; the box
// is given in the sink's pixels.
//
// An arc command starts at the current point. Its angles are the angles
// seen from the ellipse's centre (0 along +x, positive towards +y), not the
// ellipse's parametric angles, so a point at angle a of an ellipse with
// radii rx, ry sits at parameter atan2(rx sin a, ry cos a). The angles are
// seen in the path's own units (its recorded width and height), which a
// path with its own size then stretches to the box.

#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Platform/Foundation/Array.h"

#include <cmath>
#include <numbers>

namespace kelmo::rendering {

struct PresetBox {
    double x = 0, y = 0, width = 0, height = 0;
};

enum class PaintParts { kFillAndStroke, kFillOnly, kStrokeOnly };

// The parametric angle of the ellipse point seen at angle a from the centre,
// taken within a quarter turn of a so sweeps keep their turns and direction.
inline double ParametricAngle(double a, double rx, double ry)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    const double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    return t + kTurn * std::round((a - t) / kTurn);
}

// Whether the path asks to be filled or outlined.
inline bool PathFills(const KelmoPath& path)
{
    return path.GetFillType() != KelmoPath::kFillNone;
}
inline bool PathStrokes(const KelmoPath& path)
{
    return path.IsBorder();
}

// Builds one path's figures in the sink's current path.
template <typename Sink> void AddPath(Sink& sink, const KelmoPath& path, const PresetBox& box)
{
    auto X = [&](double fx) { return box.x + fx * box.width; };
    auto Y = [&](double fy) { return box.y + fy * box.height; };
    double cx = box.x, cy = box.y; // current point
    double sx = cx, sy = cy; // start of the current figure
    bool open = false;
    auto ensureFigure = [&]() {
        if (!open) {
            sink.MoveTo(cx, cy);
            sx = cx;
            sy = cy;
            open = true;
        }
    };
    for (uint32_t i = 0; i < path.GetPathPointCount(); ++i) {
        const KelmoPathPoint& p = *path.GetPathPoint(i);
        switch (p.type) {
        case KelmoPathPoint::kMoveTo:
            cx = X(p.x1);
            cy = Y(p.y1);
            sink.MoveTo(cx, cy);
            sx = cx;
            sy = cy;
            open = true;
            break;
        case KelmoPathPoint::kLineTo:
            ensureFigure();
            cx = X(p.x1);
            cy = Y(p.y1);
            sink.LineTo(cx, cy);
            break;
        case KelmoPathPoint::kCubicBezTo:
            ensureFigure();
            sink.CurveTo(X(p.x1), Y(p.y1), X(p.x2), Y(p.y2), X(p.x3), Y(p.y3));
            cx = X(p.x3);
            cy = Y(p.y3);
            break;
        case KelmoPathPoint::kQuadBezTo:
            ensureFigure();
            sink.QuadCurveTo(X(p.x1), Y(p.y1), X(p.x2), Y(p.y2));
            cx = X(p.x2);
            cy = Y(p.y2);
            break;
        case KelmoPathPoint::kArcTo: {
            ensureFigure();
            const double rx = p.wR * box.width, ry = p.hR * box.height;
            // Radii in the path's own units; a collapsed path has none, and
            // its box then gives the only shape there is.
            const bool ownUnits = path.GetWidth() > 0 && path.GetHeight() > 0;
            const double ux = ownUnits ? p.wR * path.GetWidth() : rx;
            const double uy = ownUnits ? p.hR * path.GetHeight() : ry;
            const double t1 = ParametricAngle(p.stAng, ux, uy);
            const double t2 = ParametricAngle(p.stAng + p.swAng, ux, uy);
            const double ox = cx - rx * std::cos(t1), oy = cy - ry * std::sin(t1);
            sink.AddEllipticalArc(ox, oy, rx, ry, t1, t2 - t1);
            cx = ox + rx * std::cos(t2);
            cy = oy + ry * std::sin(t2);
            break;
        }
        case KelmoPathPoint::kClose:
            if (open)
                sink.ClosePath();
            cx = sx;
            cy = sy;
            open = false;
            break;
        default:
            break;
        }
    }
}

// Draws every path with the sink's current colours: filled unless its fill
// mode is "none", outlined when its outline flag is set.
template <typename Sink>
void PaintPaths(Sink& sink, const Array& paths, const PresetBox& box, PaintParts parts = PaintParts::kFillAndStroke)
{
    for (uint32_t i = 0; i < paths.Count(); ++i) {
        const KelmoPath* path = paths.At<KelmoPath>(i);
        if (!path)
            continue;
        const bool fill = parts != PaintParts::kStrokeOnly && PathFills(*path);
        const bool stroke = parts != PaintParts::kFillOnly && PathStrokes(*path);
        if (!fill && !stroke)
            continue;
        sink.BeginPath();
        AddPath(sink, *path, box);
        if (fill && stroke)
            sink.FillAndStrokePath();
        else if (fill)
            sink.FillPath();
        else
            sink.StrokePath();
    }
}

} // namespace kelmo::rendering
