#pragma once

// A platform path replayed on raw Cairo: the peer of the frame benchmarks,
// which fill and stroke the same outlines without the frames' painter.

#include "Platform/Graphics/GraphicsPath.h"

#include <cairo.h>

#include <vector>

namespace kelmo::bench {

inline void AppendToCairo(cairo_t* cr, const GraphicsPath& path)
{
    const std::vector<GraphicsPoint>& pts = path.GetPoints();
    size_t at = 0;
    for (GraphicsPath::Element e : path.GetElements()) {
        switch (e) {
        case GraphicsPath::Element::kMove:
            cairo_move_to(cr, pts[at].x, pts[at].y), at += 1;
            break;
        case GraphicsPath::Element::kLine:
            cairo_line_to(cr, pts[at].x, pts[at].y), at += 1;
            break;
        case GraphicsPath::Element::kQuad:
            cairo_curve_to(cr, pts[at].x, pts[at].y, pts[at].x, pts[at].y, pts[at + 1].x, pts[at + 1].y);
            at += 2;
            break;
        case GraphicsPath::Element::kCubic:
            cairo_curve_to(cr, pts[at].x, pts[at].y, pts[at + 1].x, pts[at + 1].y, pts[at + 2].x, pts[at + 2].y);
            at += 3;
            break;
        case GraphicsPath::Element::kClose:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace kelmo::bench
