#pragma once

// A scan converter whose cost is linear in the edges it is given: each
// edge, at each sample row it spans, adds its direction to the winding
// step of the sample column it crosses (no sorting of edges), and each
// sample row is then walked once, left to right, applying the fill rule at
// every sample. Cairo's converter keeps the edges of a row sorted and pays
// for every crossing of two of them, about N squared for N long edges that
// cross one another; this one pays for the rows the edges span.
//
// With antialiasing a pixel holds 16 sample columns and up to 16 sample
// rows (fewer, down to 4, when the edges span so many rows that 16 would
// cost too much); without it, one sample at the pixel's centre.

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace kelmo {

class CoverageRaster {
public:
    // Paths of fewer flattened segments are drawn by Cairo, as before.
    static constexpr int kMinSegments = 4096;

    // Coverage over the pixels [x0, x1) x [y0, y1) of device space.
    CoverageRaster(int x0, int y0, int x1, int y1, bool antialias);

    // An edge from (ax, ay) to (bx, by); its direction counts for the
    // winding. Non-finite edges are dropped.
    void AddEdge(double ax, double ay, double bx, double by);

    // Coverage (0 to 255) of each pixel, rows of stride bytes, under the
    // even-odd or the non-zero winding rule.
    void Render(bool evenOdd, uint8_t* data, int stride);

    // Fills cr's current path with cr's fill rule, antialiasing, source,
    // operator and clip, as cairo_fill_preserve does (the path stays).
    // Answers false, having drawn nothing, when the path has fewer than
    // minSegments segments or the target is not an image.
    static bool FillPath(cairo_t* cr, int minSegments = kMinSegments);
    // Strokes cr's current path with cr's line settings (width, caps,
    // joins, miter limit, dashes, matrix), antialiasing, source, operator
    // and clip, as cairo_stroke does (the path goes). Answers false, having
    // drawn nothing and kept the path, when the path has fewer than
    // minSegments segments, the target is not an image, the matrix cannot
    // be inverted or the pen has no width.
    static bool StrokePath(cairo_t* cr, int minSegments = kMinSegments);
    // Lines and closes of cr's current path once its curves are flattened.
    static int64_t FlatSegments(cairo_t* cr);

private:
    struct Line {
        double ax, ay, bx, by;
    };
    struct Edge {
        double x, step; // crossing, in sample columns, at the first row; its change a row
        int first, last; // sample rows [first, last)
        int direction;
    };
    // A line as given, then, in the same place, the edge made of it.
    union Item {
        Line line;
        Edge edge;
    };

    int m_x0, m_y0, m_width, m_height;
    bool m_antialias;
    std::vector<Item> m_items;
};

} // namespace kelmo
