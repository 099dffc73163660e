#pragma once

// A path's outline as the text layout reads it: closed polygons (curves
// flattened), filled by the even-odd or the non-zero rule, cut into the free
// horizontal intervals of a band: the x ranges inside the fill at every y of
// the band. Coordinates are the path's own, y up.

#include "Platform/Graphics/GraphicsPath.h"

#include <vector>

namespace kelmo {

class PathBands {
public:
    struct Interval {
        double left, right;
    };

    PathBands(const GraphicsPath& path, bool evenOdd);

    // The free intervals of [bottom, top], left to right.
    std::vector<Interval> FreeIntervals(double bottom, double top) const;
    // The highest y below `top` where the intervals of a band of `height`
    // whose top is there may differ from those at `top`; -infinity when none.
    double NextChangeBelow(double top, double height) const;
    const GraphicsRect& bounds() const { return m_bounds; }

private:
    struct Edge {
        double x0, y0, x1, y1; // y0 < y1
        int winding;
    };
    std::vector<Interval> Inside(double y, const std::vector<const Edge*>& edges) const;

    std::vector<Edge> m_edges;
    std::vector<double> m_vertexYs; // sorted, each once
    GraphicsRect m_bounds;
    bool m_evenOdd;
};

} // namespace kelmo
