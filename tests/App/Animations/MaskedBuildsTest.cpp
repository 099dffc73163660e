// Blinds, checkerboard, shape, wheel and wedge: frames at t = 0, 0.25, 0.5
// and 0.75 and at the end against the object's picture at rest times the
// mask the effects' geometry gives at that time (bands and their masks,
// cell groups and their sweeps, hole pictures and rectangles, gradient
// edges and half-planes, sectors and fans), evaluated here from that
// geometry: layer positions and scales interpolated linearly, gradient
// stops, nested masks in their layers' coordinates. Pixels near a hard
// edge of the reference (it changes by more than the edge rule's step
// within a few pixels) are left out; the rest must agree within a few
// grey levels.

#include "App/Classes/Animations/Builds/BlindsCheckerboardAnimations.h"
#include "App/Classes/Animations/Builds/ShapeAnimation.h"
#include "App/Classes/Animations/Builds/WheelWedgeAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {
namespace masked_frames {

constexpr double kPi = 3.141592653589793;
// The object's offset in the window and the slide's margin around it.
constexpr double kAt = 20;

struct P2 {
    double x, y;
};

double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

P2 Lerp(P2 a, P2 b, double t)
{
    return { Lerp(a.x, b.x, t), Lerp(a.y, b.y, t) };
}

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Coverage of two layers stacked on each other: what the first leaves clear, the second covers in
// proportion, so 0.5 over 0.5 gives 0.75 and anything over 1 stays 1. A NaN on either side makes
// the result NaN, even beside a full 1. The sector references count on that: their "leave this
// pixel out" mark passes through later unions to the comparison in play.
double Union(double a, double b)
{
    return 1 - (1 - a) * (1 - b);
}

// A gradient layer's alpha at a point of its own coordinates: zero outside
// its size, else its stops along the axis from start to end (unit points),
// the end colours extended.
double GradientAlpha(double lx, double ly, double w, double h, P2 start, P2 end, std::span<const double> alphas,
    std::span<const double> locations)
{
    if (lx < 0 || ly < 0 || lx > w || ly > h)
        return 0;
    // The unit points are scaled to the layer's size before the projection, so lines of equal
    // alpha stand at right angles to the axis in pixels, not in unit space. This matters for the
    // slanted axes of the diamond on an object that isn't square. A zero-length axis gives u = 0
    // instead of dividing by zero.
    const double sx = start.x * w, sy = start.y * h, ex = end.x * w, ey = end.y * h;
    const double dx = ex - sx, dy = ey - sy;
    const double len2 = dx * dx + dy * dy;
    const double u = len2 > 0 ? ((lx - sx) * dx + (ly - sy) * dy) / len2 : 0;
    if (u <= locations.front())
        return alphas.front();
    // Locations must ascend: the first one not below u closes the interval that holds it, because
    // the earlier ones have already been passed. Where two stops share a location, the earlier
    // alpha holds exactly there and the later one just beyond it.
    for (size_t i = 1; i < locations.size(); ++i)
        if (u <= locations[i]) {
            const double span = locations[i] - locations[i - 1];
            return span > 0 ? Lerp(alphas[i - 1], alphas[i], (u - locations[i - 1]) / span) : alphas[i];
        }
    return alphas.back();
}

double TwoStops(double lx, double ly, double w, double h, P2 start, P2 end, bool whiteFirst)
{
    static constexpr double kWhiteFirst[] = { 1, 0 }, kClearFirst[] = { 0, 1 }, kEnds[] = { 0, 1 };
    return GradientAlpha(lx, ly, w, h, start, end, whiteFirst ? kWhiteFirst : kClearFirst, kEnds);
}

// A band clear at both ends, white between, the soft ends `edge` long.
double BandAlpha(double u, double edge)
{
    if (u < 0 || u > 1)
        return 0;
    // The smallest of the three terms wins: the ramp up, the plateau and the ramp down. With edge
    // 0.1, u = 0.05 gives 0.5, u = 0.5 gives 1 and u = 0.98 gives 0.2. The edge must be above
    // zero.
    return std::min({ 1.0, u / edge, (1 - u) / edge });
}

// Nonzero winding test: edges that cross the height y on one side of the point count up or down by
// direction, so the polygon may run either way round. The comparisons are half open, so a vertex
// shared by two edges isn't counted twice and a level edge doesn't count at all. The modulo closes
// the outline from the last point to the first.
bool InPolygon(const P2* polygon, size_t count, double x, double y)
{
    int winding = 0;
    for (size_t i = 0; i < count; ++i) {
        const P2 a = polygon[i], b = polygon[(i + 1) % count];
        const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y) {
            if (b.y > y && cross > 0)
                ++winding;
        } else if (b.y <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// The centre and twenty arc points of a key frame. This sizes the stack buffer in SectorAlpha,
// which cuts longer frames to it, so it has to change together with the arc loop in
// SectorKeyframes.
constexpr size_t kSectorPoints = 21;

// The ten key frames of a sector, as the effects make them.
std::vector<std::vector<P2>> SectorKeyframes(P2 centre, double r, double eFirst, double eLast)
{
    std::vector<std::vector<P2>> frames;
    for (int i = 0; i < 10; ++i) {
        // The end angle moves from eFirst to eLast over the ten frames, while the arcs all begin
        // at -π/2, straight up on a screen whose y grows downward. The frames hold the same number
        // of points in the same order, which lets SectorAlpha pair point j of one frame with point
        // j of the next. The angles go through float before the cosine and sine.
        const float e = MapValue<double, float>(i, 0, 9, float(eFirst), float(eLast));
        std::vector<P2> points { centre };
        for (int j = 0; j < 20; ++j) {
            const float a = MapValue(float(j), 0.0f, 19.0f, float(-kPi / 2), e);
            points.push_back({ centre.x + r * std::cos(a), centre.y + r * std::sin(a) });
        }
        frames.push_back(points);
    }
    return frames;
}

double DistanceToSegment(P2 a, P2 b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The projection is clamped to the segment, so beyond an end the distance is to that end
    // point. A segment of no length, such as two equal points, is measured from a.
    const double u = len2 > 0 ? Clamp01(((x - a.x) * dx + (y - a.y) * dy) / len2) : 0;
    return std::hypot(x - (a.x + u * dx), y - (a.y + u * dy));
}

// NaN within a pixel and a half of the sector's two straight sides, where
// its smoothed edge meets the fan's.
double SectorAlpha(const std::vector<std::vector<P2>>& frames, double t, double x, double y)
{
    // Nine intervals lie between the ten frames: t = 0.5 gives 4.5, so frame 4 is blended halfway
    // into frame 5. Capping k at 8 keeps k + 1 within the frames at t = 1, where the blend is 1
    // and the last frame results. Points move in straight lines between frames, so between two
    // frames the arc is slightly flatter than a true circle.
    const double at = std::min(t, 1.0) * 9;
    const int k = std::min(8, int(at));
    // Asked for every sampled pixel and its neighbours: the polygon is made
    // on the stack (a key frame has the centre and twenty arc points).
    P2 polygon[kSectorPoints];
    const size_t count = std::min(frames[k].size(), kSectorPoints);
    for (size_t j = 0; j < count; ++j)
        polygon[j] = Lerp(frames[k][j], frames[k + 1][j], at - k);
    if (DistanceToSegment(polygon[0], polygon[1], x, y) < 1.5
        || DistanceToSegment(polygon[0], polygon[count - 1], x, y) < 1.5)
        return NAN;
    return InPolygon(polygon, count, x, y) ? 1 : 0;
}

// A fan picture of w x h drawn from its bottom left, stretched over a
// square of side 2r about c turned by angle: the alpha at (x, y).
double FanAlpha(double w, double h, double r, P2 c, double angle, double theta0, double step, double x, double y)
{
    // The point is turned back by the layer's angle about the centre and shifted by r, which gives
    // coordinates from the square's top left corner. Outside the square the fan adds nothing.
    const double dx = x - c.x, dy = y - c.y;
    const double ca = std::cos(-angle), sa = std::sin(-angle);
    const double lx = dx * ca - dy * sa + r, ly = dx * sa + dy * ca + r;
    if (lx < 0 || ly < 0 || lx > 2 * r || ly > 2 * r)
        return 0;
    // From the square back to the picture's own pixels, with y turned upward because the picture
    // is drawn from its bottom left. The angle is taken there, before the stretch, so on an object
    // that isn't square the ten slices don't have equal angles on screen.
    const double bx = lx * w / (2 * r), by = h - ly * h / (2 * r);
    const double phi = std::atan2(by - h / 2, bx - w / 2);
    // Slice k has alpha (k + 1) / 10, from 0.1 at theta0 to 1 in the last one; on a shared border
    // the fainter slice is found first. The swap lets a negative step run the fan the other way.
    // atan2 answers within half a turn of zero while a slice may reach past that, so the angle is
    // also tried a whole turn lower and higher.
    for (int k = 0; k < 10; ++k) {
        double a0 = theta0 + k * step, a1 = a0 + step;
        if (a0 > a1)
            std::swap(a0, a1);
        for (double turn : { -2 * kPi, 0.0, 2 * kPi })
            if (phi + turn >= a0 && phi + turn <= a1)
                return (k + 1) / 10.0;
    }
    return 0;
}

using Reference = std::function<double(double t, double x, double y)>;

// ---- The effects' geometry ----

double BlindsReference(uint32_t options, double w, double h, double t, double x, double y)
{
    const bool exit = options & kOptionExit, hz = options & kOptionHorizontal;
    // Six bands, their pitch taken through float. Only the horizontal bit picks the axis, so the
    // vertical option and no direction at all share this geometry.
    const double bw = float(w / 6), bh = float(h / 6);
    double alpha = 0;
    for (int i = 0; i < 6; ++i) {
        const double fw = hz ? w : bw, fh = hz ? 1.25 * bh : h;
        const P2 g0 = hz ? P2 { w / 2, i * bh } : P2 { i * bw, h / 2 };
        const P2 g1 = hz ? P2 { w / 2, (i + 1) * bh } : P2 { (i + 1) * bw, h / 2 };
        const P2 m1 = hz ? P2 { w / 2, 1.85 * bh } : P2 { 1.85 * bw, h / 2 };
        const P2 m0 = hz ? P2 { w / 2, 0.85 * bh } : P2 { 0.85 * bw, h / 2 };
        // The band moves one pitch while its mask, placed in the band's own coordinates, moves one
        // pitch the other way, so the mask stands still on screen. For the first vertical band at
        // width 600 on entrance, the mask's centre is at 0 - 50 + 185 = 135 at the start and 100 -
        // 50 + 85 = 135 at the end. An exit swaps the end points of both.
        const P2 band = exit ? Lerp(g1, g0, t) : Lerp(g0, g1, t);
        const P2 mask = exit ? Lerp(m0, m1, t) : Lerp(m1, m0, t);
        const double lx = x - (band.x - fw / 2), ly = y - (band.y - fh / 2);
        if (std::abs(lx - mask.x) > fw / 2 || std::abs(ly - mask.y) > fh / 2)
            continue;
        // White over the first four fifths of the band along the moving axis, fading out over the
        // last fifth. Neighbouring bands may overlap, so they are joined with Union instead of
        // added.
        const double a
            = TwoStops(lx, ly, fw, fh, { hz ? 0.5 : 0.8, hz ? 0.8 : 0.5 }, { hz ? 0.5 : 1.0, hz ? 1.0 : 0.5 }, true);
        alpha = Union(alpha, a);
    }
    return alpha;
}

// The checkerboard's measures: cell width and height, soft edge, the three-cell period and the
// group's counts, followed by the gradient stops of one sweep. The counts keep their fractions. At
// 600 wide, a cell is 75, the soft edge 11, the period 225, perRow 861.5 / 225 = 3.83 and rowWidth
// 861.5.
struct CheckerGrid {
    double cw, ch, sw, period, perRow, columns, rows, rowWidth;
    std::vector<double> alphas, locations;
};

CheckerGrid Grid(double w, double h)
{
    CheckerGrid g;
    g.ch = std::max(1.0f, std::round(float(h) / 8));
    g.cw = std::max(1.0f, std::round(float(w) / 8));
    g.sw = std::round(float(g.cw) * 15 / 100);
    g.period = 3 * g.cw;
    g.perRow = float((float(w) + float(g.cw) / 2 + float(g.period) - 1) / float(g.period));
    g.columns = float(3 * float(g.perRow));
    g.rows = float((float(h) + float(g.ch) - 1) / float(g.ch));
    g.rowWidth = float(float(g.perRow) * float(g.period));
    double at = 0;
    for (float i = 0; i < float(g.perRow); ++i) {
        // The distances from one stop to the next within a period, adding up to three cells. With
        // a cell of 75 and a soft edge of 11, the sweep is white from 0 to 75, fades until 86, is
        // clear until 161 and rises to white again at 225, where the next period begins.
        const double steps[4] = { g.cw, g.sw, g.cw, g.cw - g.sw };
        const double a[4] = { 1, 1, 0, 0 };
        for (int s = 0; s < 4; ++s) {
            g.alphas.push_back(a[s]);
            g.locations.push_back(at / g.rowWidth);
            at += steps[s];
        }
    }
    return g;
}

// Finds which of the six cell groups owns the point and reads that group's sweep there. The
// groups' cells tile the board, so the first match decides. Of the options only the exit bit is
// read, which holds the from-left and from-top choices to the same picture.
double CheckerboardReference(const CheckerGrid& g, uint32_t options, double t, double x, double y)
{
    const bool exit = options & kOptionExit;
    const double gw = g.columns * g.cw, gh = g.rows * g.ch;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // A group starts c cells across, and the second set of rows starts one cell lower and
            // half a cell to the left, which staggers the board. Within a group, cells fill every
            // second row and the first of every three columns; other positions belong to another
            // group.
            const double sx = c * g.cw - r * g.cw / 2, sy = r * g.ch;
            const double qx = x - sx, qy = y - sy;
            const int row = int(std::floor(qy / g.ch));
            const double col = std::floor(qx / g.period);
            if (row < 0 || row % 2 || row >= g.rows || col < 0 || col >= g.perRow)
                continue;
            if (qx - col * g.period > g.cw)
                continue;
            // Where two groups' cells meet, both edges are smoothed: the seam
            // is left out.
            const double inX = qx - col * g.period, inY = qy - row * g.ch;
            if (std::min({ inX, g.cw - inX, inY, g.ch - inY }) < 1)
                return NAN;
            // The sweep layer starts one cell and one soft edge left of its final place. With a
            // cell of 75 and an edge of 11, a cell first sees the clear stretch from 86 to 161 and
            // finally the white one from 0 to 75. At t = 0.5 it sees 43 to 118: 32 pixels white,
            // 11 fading and the rest clear.
            const double px = gw / 2 - g.cw - g.sw + c * g.cw - r * g.cw / 2;
            const double moved = px + g.cw + g.sw;
            const double centre = exit ? Lerp(moved, px, t) : Lerp(px, moved, t);
            return GradientAlpha(x - (centre - gw / 2), y, gw, gh, { 0, 0 }, { 1, 0 }, g.alphas, g.locations);
        }
    return 0;
}

// One covering layer: its gradient from start to end in unit points, and its centre moving between
// from and to, given as fractions of the object's size.
struct EdgeRow {
    bool whiteFirst;
    P2 start, end, from, to;
};
// In the order left, right, top, bottom; the pairs for the plus index into this table. The left
// layer spans -1 to 0 of the width at first and -0.4 to 0.6 at the end, with its last tenth soft,
// so it is white up to the middle and gone at 0.6. The right layer mirrors it, and the two close
// over the centre.
const EdgeRow kEdges[4] = {
    { true, { 0.9, 0 }, { 1, 0 }, { -0.5, 0.5 }, { 0.1, 0.5 } },
    { false, { 0, 0 }, { 0.1, 0 }, { 1.5, 0.5 }, { 0.9, 0.5 } },
    { true, { 0, 0.9 }, { 0, 1 }, { 0.5, -0.5 }, { 0.5, 0.1 } },
    { false, { 0, 0 }, { 0, 0.1 }, { 0.5, 1.5 }, { 0.5, 0.9 } },
};

double ShapeReference(uint32_t options, double w, double h, double t, double x, double y)
{
    const ShapeAnimation::Form form = ShapeAnimation::formForOptions(options);
    const bool window = form == ShapeAnimation::Form::kWindowGrowing || form == ShapeAnimation::Form::kWindowShrinking;
    const bool backward = form == ShapeAnimation::Form::kHoleOpening || form == ShapeAnimation::Form::kWindowShrinking;
    // An opening hole and a shrinking window are the other two motions run backward, so the
    // geometry below is written once in terms of f. For a hole f = 1 means closed, for a window f
    // = 1 means fully grown.
    const double f = backward ? 1 - t : t; // progress of the forward motion
    const uint32_t shape = options & kOptionShapeMask;
    const P2 c { w / 2, h / 2 };
    if (shape == 0) {
        const double big = ShapeAnimation::circleScale({ w, h });
        const double s = window ? big * f : big * (1 - f);
        double alpha = 0;
        // At scale zero the picture has no extent, and the division below would have no meaning,
        // so it adds nothing. Otherwise the point is brought back to the unscaled picture and
        // tested against its rectangle.
        if (s > 0) {
            const double ix = (x - c.x) / s, iy = (y - c.y) / s;
            if (std::abs(ix) <= w / 2 && std::abs(iy) <= h / 2) {
                // The circle's radius is half the longer side in whole pixels, and its outer fifth
                // is soft. At 600 x 300 the radius is 300: the window is white up to 240 from the
                // centre and clear from 300, and the hole is the reverse.
                const double r = std::max(std::floor(w), std::floor(h)) / 2;
                const double d = std::hypot(ix, iy) / r;
                const double ring = Clamp01((d - 0.8) / 0.2);
                alpha = window ? 1 - ring : ring;
            }
        }
        if (window)
            return alpha;
        // The hole's picture shrinks with the hole, so four rectangles of the object's size slide
        // in to cover the ground it gives up. The left one moves from -1.2..-0.2 of the width to
        // -0.5..0.5, and together the four cover the whole object at f = 1.
        const P2 outside[4] = { { -0.7 * w, h / 2 }, { 1.7 * w, h / 2 }, { w / 2, -0.7 * h }, { w / 2, 1.7 * h } };
        const P2 inside[4] = { { 0, h / 2 }, { w, h / 2 }, { w / 2, 0 }, { w / 2, h } };
        for (int i = 0; i < 4; ++i) {
            const P2 p = Lerp(outside[i], inside[i], f);
            if (std::abs(x - p.x) <= w / 2 && std::abs(y - p.y) <= h / 2)
                alpha = 1;
        }
        return alpha;
    }
    if (window && shape == kOptionShapeDiamond) {
        // Scale 2 is what it takes to fill the corners: at scale 1 a corner has lambda 2 and is
        // clear, at scale 2 it maps halfway to the centre, giving 0.5 + 0.5 = 1, just white.
        const double s = 2 * f;
        if (s <= 0)
            return 0;
        const double lx = (x - c.x) / s + c.x, ly = (y - c.y) / s + c.y;
        if (lx < 0 || ly < 0 || lx > w || ly > h)
            return 0;
        // |X| + |Y| <= 1 white, fading out to 1.1.
        const double lambda = std::abs(lx - c.x) / (w / 2) + std::abs(ly - c.y) / (h / 2);
        return 1 - Clamp01((lambda - 1) / 0.1);
    }
    if (window) {
        // The white part of a band is the middle 0.8 of its length, so the layer grows to 1 / 0.8
        // = 1.25 times its size and the soft ends finish outside the object.
        const double s = f / 0.8;
        if (s <= 0)
            return 0;
        const double lx = (x - c.x) / s + c.x, ly = (y - c.y) / s + c.y;
        const double across = BandAlpha(lx / w, 0.1), down = BandAlpha(ly / h, 0.1);
        // Each bar of the plus spans the object's full length at once and only its thickness
        // grows, which is why the long direction is tested on the unscaled point. The box takes
        // the product instead, so a point needs both bands.
        if (shape == kOptionShapePlus)
            return Union(x >= 0 && x <= w ? down : 0, y >= 0 && y <= h ? across : 0);
        return across * down;
    }
    // Gives the layer's alpha along with the point in that layer's coordinates, which the plus
    // passes on to place the nested mask.
    auto edge = [&](int i, double px, double py) {
        const EdgeRow& e = kEdges[i];
        const P2 at = Lerp({ e.from.x * w, e.from.y * h }, { e.to.x * w, e.to.y * h }, f);
        return std::array<double, 3> { TwoStops(px - (at.x - w / 2), py - (at.y - h / 2), w, h, e.start, e.end,
                                           e.whiteFirst),
            px - (at.x - w / 2), py - (at.y - h / 2) };
    };
    // Four layers come in from beyond the corners and end centred on the object. A row gives the
    // axis direction in half turns and the axis' ends as distances from the layer's middle. For
    // the first row that is 45 degrees with 0.45 and 0.5, so its white fades between unit points
    // (0.818, 0.818) and (0.854, 0.854).
    if (shape == kOptionShapeDiamond) {
        struct Row {
            double a;
            bool whiteFirst;
            double rs, re;
            P2 outside;
        } rows[4] = { { 0.25, true, 0.45, 0.5, { -0.5, -0.5 } }, { 0.25, false, -0.5, -0.45, { 1.5, 1.5 } },
            { 0.75, true, 0.45, 0.5, { 1.5, -0.5 } }, { 0.75, false, -0.5, -0.45, { -0.5, 1.5 } } };
        double alpha = 0;
        for (const Row& row : rows) {
            const P2 at = Lerp({ row.outside.x * w, row.outside.y * h }, c, f);
            const double ca = std::cos(row.a * kPi), sa = std::sin(row.a * kPi);
            alpha = Union(alpha,
                TwoStops(x - (at.x - w / 2), y - (at.y - h / 2), w, h, { 0.5 + row.rs * ca, 0.5 + row.rs * sa },
                    { 0.5 + row.re * ca, 0.5 + row.re * sa }, row.whiteFirst));
        }
        return alpha;
    }
    if (shape == kOptionShapeBox) {
        double alpha = 0;
        for (int i = 0; i < 4; ++i)
            alpha = Union(alpha, edge(i, x, y)[0]);
        return alpha;
    }
    // Plus: left A by bottom A, bottom B by right A, right B by top A, top
    // B by left B; each mask in its layer's coordinates.
    const int pairs[4][2] = { { 0, 3 }, { 3, 1 }, { 1, 2 }, { 2, 0 } };
    double alpha = 0;
    for (const auto& pair : pairs) {
        const std::array<double, 3> outer = edge(pair[0], x, y);
        if (outer[0] <= 0)
            continue;
        // A mask multiplies the layer it is on, so the two alphas are multiplied before the pair
        // joins the others.
        alpha = Union(alpha, outer[0] * edge(pair[1], outer[1], outer[2])[0]);
    }
    return alpha;
}

// What a wheel or wedge needs at any time, made once before play because the reference is asked
// for many pixels per frame. The angles turn the fans and the frames shape the sectors. The left
// fields belong to the wedge's second half and stay empty for the wheel.
struct Sweep {
    double w, h, r;
    P2 c;
    double first, last, leftFirst, leftLast;
    std::vector<std::vector<P2>> frames, leftFrames;
};

Sweep WheelSweep(uint32_t options, double w, double h)
{
    const bool exit = options & kOptionExit;
    // The entrance runs a whole turn clockwise from the top, the exit runs it back. The longer
    // side as radius reaches past the corners, whose distance from the centre is at most about
    // 0.71 of it.
    Sweep s { w, h, std::max(w, h), { w / 2, h / 2 }, exit ? 3 * kPi / 2 : -kPi / 2, exit ? -kPi / 2 : 3 * kPi / 2, 0,
        0, {}, {} };
    s.frames = SectorKeyframes(s.c, s.r, s.first, s.last);
    return s;
}

Sweep WedgeSweep(uint32_t options, double w, double h)
{
    const bool exit = options & kOptionExit;
    Sweep s { w, h, std::max(w, h), { w / 2, h / 2 }, exit ? kPi / 2 : -kPi / 2, exit ? -kPi / 2 : kPi / 2,
        exit ? -3 * kPi / 2 : -kPi / 2, exit ? -kPi / 2 : -3 * kPi / 2, {}, {} };
    // The right half's centre lies 0.3 to the left and the left half's 0.3 to the right, so the
    // two overlap by a little over half a pixel along the vertical instead of leaving a line
    // between them. The frames depend on the angles set just above.
    s.frames = SectorKeyframes({ s.c.x - 0.3, s.c.y }, s.r, s.first, s.last);
    s.leftFrames = SectorKeyframes({ s.c.x + 0.3, s.c.y }, s.r, s.leftFirst, s.leftLast);
    return s;
}

double WheelReference(const Sweep& s, double t, double x, double y)
{
    const double w = s.w, h = s.h, r = s.r, first = s.first, last = s.last;
    const P2 c = s.c;
    const double base = double(WheelAnimation::kFanBaseAngle);
    const double sector = SectorAlpha(s.frames, t, x, y);
    // The fan turns with the sector's leading side and fades ahead of it. Starting at -1.8 instead
    // of -2 base angles shifts it back by one slice, so its opaque tenth slice lies behind the
    // side, over the sector.
    const double fan
        = FanAlpha(std::floor(w), std::floor(h), r, c, Lerp(first, last, t), -1.8 * base, 2 * base / 10, x, y);
    return Union(sector, fan);
}

double WedgeReference(const Sweep& s, double t, double x, double y)
{
    const double w = s.w, h = s.h, r = s.r;
    const P2 c = s.c;
    const double base = double(WheelAnimation::kFanBaseAngle);
    const double rf = s.first, rl = s.last, lf = s.leftFirst, ll = s.leftLast;
    double alpha = SectorAlpha(s.frames, t, x, y);
    alpha = Union(alpha, SectorAlpha(s.leftFrames, t, x, y));
    const double fw = std::floor(w), fh = std::floor(h);
    // Two fans, one ahead of each moving side. The second has its start and step negated, which
    // mirrors it for the half that turns counterclockwise. Both begin at a full 2 base angles, so
    // their opaque slices end at the side itself.
    alpha = Union(alpha, FanAlpha(fw, fh, r, c, Lerp(rf, rl, t), -2 * base, 2 * base / 10, x, y));
    alpha = Union(alpha, FanAlpha(fw, fh, r, c, Lerp(lf, ll, t), 2 * base, -2 * base / 10, x, y));
    return alpha;
}

// ---- The frames ----

enum class Kind { kRectangle, kPicture, kTextBox };

class MaskedBuildsTest : public ::testing::Test {
protected:
    UITestHarness harness;
    RefPtr<UIView> slide;
    RefPtr<UIView> object;

    void place(double w, double h, Kind kind)
    {
        // Tests call place several times, so the previous slide is taken out first and the new
        // effect gets a fresh object.
        if (slide)
            slide->removeFromSuperview();
        slide = UIView::Create({ 0, 0, w + 2 * kAt, h + 2 * kAt });
        // Black behind the object makes the comparison simple: a pixel shown through alpha a is
        // the resting colour times a, with nothing added from behind.
        slide->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        object = UIView::Create({ kAt, kAt, w, h });
        object->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        if (kind == Kind::kPicture) {
            // A picture of colour bands, shown stretched over the object.
            RefPtr<GraphicsContext> picture = GraphicsContext::CreateImage(64, 32);
            for (int i = 0; i < 4; ++i) {
                picture->SetFillColor(GraphicsColor { i % 2 ? 1.0 : 0.2, i / 2 ? 0.9 : 0.4, 0.6, 1 });
                picture->FillRect({ i * 16.0, 0, 16, 32 });
            }
            object->setContents(picture->CreateImageSnapshot());
        } else if (kind == Kind::kTextBox) {
            Ref<UILabel> label = UILabel::Create({ 10, 10, w - 20, h - 20 });
            label->setText(u"Masked builds reveal this text");
            object->setBackgroundColor(GraphicsColor { 0.9, 0.9, 0.6, 1 });
            object->addSubview(label);
        }
        // The window holds the whole slide, so a frame shows all of it.
        const GraphicsRect window = harness.window().frame();
        harness.window().setFrame(
            { window.x, window.y, std::max(window.width, w + 2 * kAt), std::max(window.height, h + 2 * kAt) });
        harness.window().addSubview(*slide);
        slide->addSubview(*object);
    }

    // Plays the effect on the placed object and compares every `stride`-th
    // pixel of the frames at the sampled times with rest x reference.
    void play(const char* name, uint32_t options, const Reference& reference, int edgeReach, double edgeStep = 0.12,
        int stride = 7)
    {
        const GraphicsRect b = object->bounds();
        // Taken before the effect exists, since this is the unmasked picture that later frames are
        // scaled from. Rendering at scale 1 lets pixel indices and view coordinates agree.
        RefPtr<GraphicsContext> rest = harness.render(1);
        ASSERT_TRUE(rest);
        const int width = rest->GetWidth();
        ASSERT_GE(width, int(b.width + 2 * kAt));
        ASSERT_GE(rest->GetHeight(), int(b.height + 2 * kAt));
        const std::vector<GraphicsPixel> restPixels = rest->GetPixels();
        RefPtr<ViewAnimation> effect = BuiltinAnimation::animationWithClassName(name, { Ref<UIView>(*object) },
            std::nullopt, nullptr, options, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
        ASSERT_TRUE(effect);
        effect->start();
        double now = 0;
        for (double t : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
            SCOPED_TRACE("t = " + std::to_string(t));
            // The clock moves by the difference to the last sample; the run lasts one second, so t
            // is also its progress. The step to 0 moves nothing and samples the first frame.
            harness.advance(t - now);
            now = t;
            RefPtr<GraphicsContext> frame = harness.render(1);
            ASSERT_TRUE(frame);
            const std::vector<GraphicsPixel> pixels = frame->GetPixels();
            int compared = 0, wrong = 0;
            std::string first;
            for (int py = 1; py < int(b.height) - 1; py += stride)
                for (int px = 1; px < int(b.width) - 1; px += stride) {
                    const double x = px + 0.5, y = py + 0.5;
                    // After the end the object shows whole.
                    auto at = [&](double ax, double ay) { return t >= 1 ? 1.0 : reference(t, ax, ay); };
                    const double expected = at(x, y);
                    if (std::isnan(expected))
                        continue;
                    bool nearEdge = false;
                    // Looks up to edgeReach pixels along both axes for a jump in the reference,
                    // where smoothing makes a single value meaningless. A neighbour that is NaN
                    // compares false and so doesn't mark an edge.
                    for (int d = 1; d <= edgeReach && !nearEdge; ++d)
                        for (const auto& [dx, dy] : { std::pair { -d, 0 }, { d, 0 }, { 0, -d }, { 0, d } })
                            if (std::abs(at(x + dx, y + dy) - expected) > edgeStep)
                                nearEdge = true;
                    if (nearEdge)
                        continue;
                    const size_t i = size_t(py + int(kAt)) * size_t(width) + size_t(px + int(kAt));
                    const GraphicsPixel shown = pixels[i], still = restPixels[i];
                    ++compared;
                    const double dr = std::abs(shown.red - still.red * expected);
                    const double dg = std::abs(shown.green - still.green * expected);
                    const double db = std::abs(shown.blue - still.blue * expected);
                    if (std::max({ dr, dg, db }) > 12) {
                        if (!wrong)
                            first = "(" + std::to_string(px) + ", " + std::to_string(py) + ") shows "
                                + std::to_string(shown.red) + " of " + std::to_string(still.red) + ", expected alpha "
                                + std::to_string(expected);
                        ++wrong;
                    }
                }
            EXPECT_EQ(wrong, 0) << wrong << " of " << compared << " differ; first " << first;
            // Guards against an empty success: if the edge rule or the NaN marks left out almost
            // all pixels, there would be no mismatch to report.
            EXPECT_GT(compared, 20);
        }
        EXPECT_FALSE(object->mask()) << "the mask goes at the end";
        effect->stop();
    }
};

const GraphicsSize kSizes[] = { { 600, 300 }, { 1000, 750 }, { 300, 600 } };
const uint32_t kRoles[] = { kOptionEntrance, kOptionExit };

std::string Trace(const char* name, uint32_t options, GraphicsSize size)
{
    return std::string(name) + " " + optionBitNames(options) + " " + std::to_string(int(size.width)) + "x"
        + std::to_string(int(size.height));
}

TEST_F(MaskedBuildsTest, BlindsHorizontalVerticalAndNeither)
{
    // Neither direction bit is tried as well; it is expected to look like the vertical blinds.
    for (GraphicsSize size : kSizes)
        for (uint32_t bits : { uint32_t(kOptionHorizontal), uint32_t(kOptionVertical), 0u })
            for (uint32_t role : kRoles) {
                const uint32_t options = bits | role;
                SCOPED_TRACE(Trace("blinds", options, size));
                place(size.width, size.height, Kind::kRectangle);
                play(
                    "BlindsAnimation", options,
                    [&](double t, double x, double y) {
                        return BlindsReference(options, size.width, size.height, t, x, y);
                    },
                    2);
            }
}

TEST_F(MaskedBuildsTest, CheckerboardAcrossAndDown)
{
    for (GraphicsSize size : kSizes)
        for (uint32_t bits : { uint32_t(kOptionFromLeft), uint32_t(kOptionFromTop) })
            for (uint32_t role : kRoles) {
                const uint32_t options = bits | role;
                SCOPED_TRACE(Trace("checkerboard", options, size));
                place(size.width, size.height, Kind::kRectangle);
                const CheckerGrid grid = Grid(size.width, size.height);
                play(
                    "CheckerboardAnimation", options,
                    [&](double t, double x, double y) { return CheckerboardReference(grid, options, t, x, y); }, 2);
            }
}

TEST_F(MaskedBuildsTest, ShapeMenuChoicesAsEntranceAndExit)
{
    // Takes the choices from the effect's own list, so an entry added there is tested too and
    // needs a branch in ShapeReference.
    for (GraphicsSize size : kSizes)
        for (const auto& [bits, text] : ShapeAnimation::optionsArray())
            for (uint32_t role : kRoles) {
                const uint32_t options = bits | role;
                SCOPED_TRACE(Trace(text, options, size));
                place(size.width, size.height, Kind::kRectangle);
                play(
                    "ShapeAnimation", options,
                    [&](double t, double x, double y) {
                        return ShapeReference(options, size.width, size.height, t, x, y);
                    },
                    2);
            }
}

TEST_F(MaskedBuildsTest, WheelAndWedgeAsEntranceAndExit)
{
    for (GraphicsSize size : kSizes)
        for (uint32_t role : kRoles) {
            // The fan's picture is stretched to a square of twice the longer side, so one of its
            // pixels covers several on screen: 2 * 600 / 300 = 4 at 600 x 300, for a reach of 7.
            // The edge step drops to 0.05 because neighbouring slices differ by 0.1, which the
            // default of 0.12 would let pass as smooth.
            const double stretch = 2 * std::max(size.width, size.height) / std::min(size.width, size.height);
            SCOPED_TRACE(Trace("wheel", role, size));
            place(size.width, size.height, Kind::kRectangle);
            const Sweep wheel = WheelSweep(role, size.width, size.height);
            play(
                "WheelAnimation", role, [&](double t, double x, double y) { return WheelReference(wheel, t, x, y); },
                int(stretch) + 3, 0.05, 9);
            SCOPED_TRACE(Trace("wedge", role, size));
            place(size.width, size.height, Kind::kRectangle);
            const Sweep wedge = WedgeSweep(role, size.width, size.height);
            play(
                "WedgeAnimation", role, [&](double t, double x, double y) { return WedgeReference(wedge, t, x, y); },
                int(stretch) + 3, 0.05, 9);
        }
}

TEST_F(MaskedBuildsTest, PicturesAndTextBoxesThroughEachFamily)
{
    for (Kind kind : { Kind::kPicture, Kind::kTextBox }) {
        SCOPED_TRACE(kind == Kind::kPicture ? "picture" : "text box");
        const double w = 600, h = 300;
        // Binds the size and options by value, so the returned function outlives this call and
        // fits the Reference signature that play takes.
        auto with = [&](double (*reference)(uint32_t, double, double, double, double, double), uint32_t options) {
            return [=](double t, double x, double y) { return reference(options, w, h, t, x, y); };
        };
        place(w, h, kind);
        play("BlindsAnimation", kOptionHorizontal | kOptionEntrance,
            with(BlindsReference, kOptionHorizontal | kOptionEntrance), 2);
        const CheckerGrid grid = Grid(w, h);
        place(w, h, kind);
        play(
            "CheckerboardAnimation", kOptionExit,
            [&](double t, double x, double y) { return CheckerboardReference(grid, kOptionExit, t, x, y); }, 2);
        place(w, h, kind);
        play("ShapeAnimation", 0x1000080 | kOptionEntrance, with(ShapeReference, 0x1000080 | kOptionEntrance), 2);
        place(w, h, kind);
        play("ShapeAnimation", 0x40 | kOptionEntrance, with(ShapeReference, 0x40 | kOptionEntrance), 2);
        const Sweep wheel = WheelSweep(kOptionEntrance, w, h);
        place(w, h, kind);
        play(
            "WheelAnimation", kOptionEntrance,
            [&](double t, double x, double y) { return WheelReference(wheel, t, x, y); }, 6, 0.05);
    }
}

} // namespace masked_frames
} // namespace kelmo
