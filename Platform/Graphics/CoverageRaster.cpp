#include "Platform/Graphics/CoverageRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Sample columns a pixel with antialiasing, and the most sample rows.
constexpr int kColumns = 16;
constexpr int kMostRows = 16;
constexpr int kFewestRows = 4;
// Edge crossings (one per edge a sample row) worth spending on 16 rows;
// past it the rows are halved, down to 4.
constexpr double kCrossingBudget = 4e8;

} // namespace

CoverageRaster::CoverageRaster(int x0, int y0, int x1, int y1, bool antialias)
    : m_x0(x0),
      m_y0(y0),
      m_width(std::max(0, x1 - x0)),
      m_height(std::max(0, y1 - y0)),
      m_antialias(antialias)
{
}

void CoverageRaster::AddEdge(double ax, double ay, double bx, double by)
{
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) || ay == by)
        return;
    Item item;
    item.line = { ax, ay, bx, by };
    m_items.push_back(item);
}

void CoverageRaster::Render(bool evenOdd, uint8_t* data, int stride)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    const int columns = m_antialias ? kColumns : 1;
    int rows = m_antialias ? kMostRows : 1;
    if (m_antialias) {
        double spanned = 0; // pixel rows the edges span inside the box
        for (const Item& item : m_items) {
            const Line& l = item.line;
            const double top = std::max(std::min(l.ay, l.by), double(m_y0));
            const double bottom = std::min(std::max(l.ay, l.by), double(m_y0) + m_height);
            if (bottom > top)
                spanned += bottom - top + 1;
        }
        while (rows > kFewestRows && spanned * rows > kCrossingBudget)
            rows /= 2;
    }
    const int sampleRows = m_height * rows;
    const int sampleColumns = m_width * columns;

    // Each line becomes, in its own place, an edge in sample units.
    std::vector<int> starts(size_t(sampleRows) + 1, 0);
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Line l = m_items[i].line;
        double ax = l.ax, ay = l.ay, bx = l.bx, by = l.by;
        int direction = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            direction = -1;
        }
        // Sample row r lies at y = y0 + (r + 0.5) / rows; the edge holds
        // the rows with ay <= y < by.
        const double top = (ay - m_y0) * rows - 0.5, bottom = (by - m_y0) * rows - 0.5;
        const int f = std::max(0, int(std::ceil(std::clamp(top, -1.0, double(sampleRows)))));
        const int e = std::max(0, int(std::ceil(std::clamp(bottom, -1.0, double(sampleRows)))));
        if (f >= e)
            continue;
        const double slope = (bx - ax) / (by - ay); // device x per device y
        const double y = m_y0 + (f + 0.5) / rows;
        Edge edge;
        edge.x = (ax + (y - ay) * slope - m_x0) * columns;
        edge.step = slope / rows * columns;
        edge.first = f;
        edge.last = e;
        edge.direction = direction;
        if (!std::isfinite(edge.x) || !std::isfinite(edge.step))
            continue;
        m_items[kept++].edge = edge;
        ++starts[size_t(f)];
    }
    m_items.resize(kept);
    // Counting sort by first row.
    std::vector<uint32_t> order(kept);
    {
        int sum = 0;
        for (int& start : starts) {
            const int count = start;
            start = sum;
            sum += count;
        }
        for (size_t i = 0; i < kept; ++i)
            order[size_t(starts[size_t(m_items[i].edge.first)]++)] = uint32_t(i);
    }

    // The edges crossing the current sample row, held side by side so that
    // each row reads them in one sweep.
    std::vector<double> activeX, activeStep;
    std::vector<int32_t> activeLeft; // rows still to cross, signed by direction
    std::vector<int> steps(size_t(sampleColumns) + 1, 0); // winding change at each sample column
    std::vector<uint16_t> covered(size_t(m_width), 0);
    size_t entering = 0;
    const int full = rows * columns;
    const double lastColumn = sampleColumns;
    for (int py = 0; py < m_height; ++py) {
        std::fill(covered.begin(), covered.end(), uint16_t(0));
        for (int s = 0; s < rows; ++s) {
            const int r = py * rows + s;
            while (entering < order.size() && m_items[order[entering]].edge.first == r) {
                const Edge& edge = m_items[order[entering++]].edge;
                activeX.push_back(edge.x);
                activeStep.push_back(edge.step);
                activeLeft.push_back((edge.last - edge.first) * edge.direction);
            }
            for (size_t k = 0; k < activeX.size();) {
                // Samples right of the crossing change winding: column c's
                // sample sits at c + 0.5 (truncating a clamped, non-negative
                // value floors it).
                const double at = std::min(std::max(activeX[k] + 0.5, 0.0), lastColumn);
                const int32_t left = activeLeft[k];
                const int32_t sign = (left >> 31) | 1;
                steps[size_t(at)] += sign;
                activeX[k] += activeStep[k];
                const int32_t next = left - sign;
                if (next == 0) {
                    activeX[k] = activeX.back();
                    activeStep[k] = activeStep.back();
                    activeLeft[k] = activeLeft.back();
                    activeX.pop_back();
                    activeStep.pop_back();
                    activeLeft.pop_back();
                } else {
                    activeLeft[k] = next;
                    ++k;
                }
            }
            // The row's samples, left to right, under the rule.
            auto walk = [&](auto inside) {
                int winding = 0;
                const int* step = steps.data();
                for (int px = 0; px < m_width; ++px) {
                    int count = 0;
                    for (int c = 0; c < columns; ++c) {
                        winding += step[c];
                        count += inside(winding);
                    }
                    covered[size_t(px)] = uint16_t(covered[size_t(px)] + count);
                    step += columns;
                }
            };
            if (evenOdd)
                walk([](int winding) { return winding & 1; });
            else
                walk([](int winding) { return int(winding != 0); });
            std::fill(steps.begin(), steps.end(), 0);
        }
        uint8_t* out = data + size_t(py) * size_t(stride);
        for (int px = 0; px < m_width; ++px)
            out[px] = uint8_t((unsigned(covered[size_t(px)]) * 255 + unsigned(full / 2)) / unsigned(full));
    }
    m_items.clear();
    m_items.shrink_to_fit();
}

namespace {

// Segments (lines and closes) of a flat path and the box of its points.
void Bounds(const cairo_path_t* path, int64_t& segments, double& x0, double& y0, double& x1, double& y1)
{
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& h = path->data[i];
        if (h.header.type == CAIRO_PATH_LINE_TO || h.header.type == CAIRO_PATH_CLOSE_PATH)
            ++segments;
        if (h.header.type == CAIRO_PATH_MOVE_TO || h.header.type == CAIRO_PATH_LINE_TO) {
            const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
}

// The whole pixels of a box inside the clip's; false when none.
bool PixelBox(double x0, double y0, double x1, double y1, double cx0, double cy0, double cx1, double cy1, int box[4])
{
    const double limit = 1e9;
    const double b[4] = { std::floor(std::max(x0, cx0)), std::floor(std::max(y0, cy0)), std::ceil(std::min(x1, cx1)),
        std::ceil(std::min(y1, cy1)) };
    for (int k = 0; k < 4; ++k) {
        if (std::isnan(b[k]))
            return false;
        box[k] = int(std::clamp(b[k], -limit, limit));
    }
    return box[0] < box[2] && box[1] < box[3];
}

// Paints cr's source through the raster's coverage, as a fill or stroke
// would, leaving the path as it is.
void PaintCoverage(cairo_t* cr, CoverageRaster& raster, bool evenOdd, const int box[4])
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box[2] - box[0], box[3] - box[1]);
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(mask);
        raster.Render(evenOdd, cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask));
        cairo_surface_mark_dirty(mask);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_mask_surface(cr, mask, box[0], box[1]);
        cairo_restore(cr);
    }
    cairo_surface_destroy(mask);
}

} // namespace

namespace {

// cr's path flattened in device space, with its segments, its bounds and
// the clip's; none when it cannot be copied or has fewer than minSegments.
struct FlatDevicePath {
    cairo_path_t* path = nullptr;
    int64_t segments = 0;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
};

bool CopyLongFlatPath(cairo_t* cr, int minSegments, FlatDevicePath& out)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    out.path = cairo_copy_path_flat(cr);
    cairo_clip_extents(cr, &out.cx0, &out.cy0, &out.cx1, &out.cy1);
    cairo_restore(cr);
    if (out.path->status == CAIRO_STATUS_SUCCESS) {
        Bounds(out.path, out.segments, out.x0, out.y0, out.x1, out.y1);
        if (out.segments >= minSegments)
            return true;
    }
    cairo_path_destroy(out.path);
    out.path = nullptr;
    return false;
}

} // namespace

bool CoverageRaster::FillPath(cairo_t* cr, int minSegments)
{
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(cairo_get_group_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    FlatDevicePath flat;
    if (!CopyLongFlatPath(cr, minSegments, flat))
        return false;
    cairo_path_t* path = flat.path;
    const int64_t segments = flat.segments;
    const double x0 = flat.x0, y0 = flat.y0, x1 = flat.x1, y1 = flat.y1;
    const double cx0 = flat.cx0, cy0 = flat.cy0, cx1 = flat.cx1, cy1 = flat.cy1;
    // Only the box the path and the clip share is rasterised.
    int box[4];
    if (!PixelBox(x0, y0, x1, y1, cx0, cy0, cx1, cy1, box)) {
        cairo_path_destroy(path);
        return true;
    }
    CoverageRaster raster(box[0], box[1], box[2], box[3], cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE);
    raster.m_items.reserve(size_t(std::min<int64_t>(segments + 1, int64_t(1) << 24)));
    // Each subpath closes for the fill.
    double sx = 0, sy = 0, lx = 0, ly = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& h = path->data[i];
        if (h.header.type == CAIRO_PATH_MOVE_TO) {
            raster.AddEdge(lx, ly, sx, sy);
            sx = lx = path->data[i + 1].point.x;
            sy = ly = path->data[i + 1].point.y;
        } else if (h.header.type == CAIRO_PATH_LINE_TO) {
            const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
            raster.AddEdge(lx, ly, x, y);
            lx = x;
            ly = y;
        } else if (h.header.type == CAIRO_PATH_CLOSE_PATH) {
            raster.AddEdge(lx, ly, sx, sy);
            lx = sx;
            ly = sy;
        }
    }
    raster.AddEdge(lx, ly, sx, sy);
    cairo_path_destroy(path);
    PaintCoverage(cr, raster, cairo_get_fill_rule(cr) == CAIRO_FILL_RULE_EVEN_ODD, box);
    return true;
}

namespace {

struct Vec {
    double x = 0, y = 0;
};

Vec operator+(Vec a, Vec b)
{
    return { a.x + b.x, a.y + b.y };
}
Vec operator-(Vec a, Vec b)
{
    return { a.x - b.x, a.y - b.y };
}
Vec operator*(Vec a, double s)
{
    return { a.x * s, a.y * s };
}
double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}
double Cross(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}

// The outline of a stroke as pieces (one band a segment, a wedge a join, a
// cap an end), each added turning the same way, so the non-zero rule
// paints their union: as the stroke covers what any part of the pen
// touches, whatever overlaps, a translucent stroke never darkens itself.
// Built in user space, where the pen is round, and mapped to the device.
class Outline {
public:
    Outline(CoverageRaster& raster, const cairo_matrix_t& matrix, double halfWidth, cairo_line_cap_t cap,
        cairo_line_join_t join, double miterLimit, double tolerance)
        : m_raster(raster),
          m_matrix(matrix),
          m_half(halfWidth),
          m_cap(cap),
          m_join(join),
          m_miterLimit(miterLimit)
    {
        // Steps of a round join or cap: chords within the tolerance at the
        // pen's device radius.
        const double stretch = std::sqrt(
            (matrix.xx * matrix.xx + matrix.yx * matrix.yx + matrix.xy * matrix.xy + matrix.yy * matrix.yy) / 2);
        const double radius = halfWidth * stretch;
        const double t = std::clamp(tolerance, 0.01, 10.0);
        m_roundStep = radius > t ? 2 * std::acos(1 - t / radius) : M_PI / 2;
        m_roundStep = std::clamp(m_roundStep, M_PI / 256, M_PI / 2);
    }

    // An open run of points (user space) with caps at both ends, or a
    // closed one with a join at every point. direction orients the caps of
    // a run of one point.
    void Run(const std::vector<Vec>& given, bool closed, Vec direction, bool dash = false)
    {
        m_points.clear();
        for (const Vec& p : given)
            if (m_points.empty() || p.x != m_points.back().x || p.y != m_points.back().y)
                m_points.push_back(p);
        while (closed && m_points.size() > 1 && m_points.back().x == m_points.front().x
            && m_points.back().y == m_points.front().y)
            m_points.pop_back();
        const std::vector<Vec>& points = m_points;
        const size_t n = points.size();
        if (n == 0)
            return;
        if (n == 1) {
            // A subpath of no length shows a round cap's dot; a dash of no
            // length also a square cap's square, turned along the path.
            if (m_cap == CAIRO_LINE_CAP_ROUND || dash)
                Spot(points[0], direction);
            return;
        }
        const size_t segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i)
            Band(points[i], points[(i + 1) % n]);
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            Join(points[(i + n - 1) % n], points[i], points[(i + 1) % n]);
        if (!closed) {
            Cap(points[0], Unit(points[0] - points[1]));
            Cap(points[n - 1], Unit(points[n - 1] - points[n - 2]));
        }
    }

private:
    static Vec Unit(Vec v)
    {
        const double l = std::hypot(v.x, v.y);
        return l > 0 ? v * (1 / l) : Vec { 1, 0 };
    }

    Vec Device(Vec p) const
    {
        double x = p.x, y = p.y;
        cairo_matrix_transform_point(&m_matrix, &x, &y);
        return { x, y };
    }

    // A polygon turning the positive way, whichever way it was given.
    void Polygon(const Vec* points, size_t n)
    {
        double area = 0;
        for (size_t i = 0; i < n; ++i)
            area += Cross(points[i], points[(i + 1) % n]);
        if (area == 0 || !std::isfinite(area))
            return;
        Vec first = Device(points[0]), previous = first;
        for (size_t k = 1; k <= n; ++k) {
            const Vec p = k == n ? first : Device(points[area > 0 ? k : n - k]);
            m_raster.AddEdge(previous.x, previous.y, p.x, p.y);
            previous = p;
        }
    }

    void Band(Vec a, Vec b)
    {
        const Vec d = Unit(b - a);
        const Vec normal { -d.y * m_half, d.x * m_half };
        const Vec quad[4] = { a + normal, b + normal, b - normal, a - normal };
        Polygon(quad, 4);
    }

    void Join(Vec before, Vec at, Vec after)
    {
        const Vec in = Unit(at - before), out = Unit(after - at);
        const double turn = Cross(in, out);
        if (turn == 0 && Dot(in, out) > 0)
            return;
        // The outer side is the one the path turns away from.
        const double side = turn > 0 ? -1 : 1;
        const Vec n1 = Vec { -in.y, in.x } * (m_half * side), n2 = Vec { -out.y, out.x } * (m_half * side);
        if (m_join == CAIRO_LINE_JOIN_ROUND) {
            // Turning right back, the pen's whole disc (the fan's short way
            // round is then either side).
            if (Dot(in, out) < -0.999999)
                Disc(at);
            else
                Fan(at, n1, n2);
            return;
        }
        const double cosine = Dot(in, out);
        // Cairo's test: the miter's length over the pen's width within
        // the limit.
        if (m_join == CAIRO_LINE_JOIN_MITER && 2 <= m_miterLimit * m_miterLimit * (1 + cosine) && 1 + cosine > 1e-12) {
            const Vec tip = at + (n1 + n2) * (1 / (1 + cosine));
            const Vec wedge[4] = { at, at + n1, tip, at + n2 };
            Polygon(wedge, 4);
            return;
        }
        const Vec wedge[3] = { at, at + n1, at + n2 };
        Polygon(wedge, 3);
    }

    // How far out a polygon's corners go, each step angle apart, for it to
    // hold the area of the unit circle's sector they span.
    static double AreaRadius(double step) { return step > 0 ? std::sqrt(step / std::sin(step)) : 1; }

    // The pie from at + from to at + to the short way round.
    void Fan(Vec at, Vec from, Vec to)
    {
        double a0 = std::atan2(from.y, from.x), a1 = std::atan2(to.y, to.x);
        double sweep = std::remainder(a1 - a0, 2 * M_PI);
        const int steps = std::max(1, int(std::ceil(std::fabs(sweep) / m_roundStep)));
        m_fan.clear();
        m_fan.push_back(at);
        const double radius = m_half * AreaRadius(std::fabs(sweep) / steps);
        for (int k = 0; k <= steps; ++k) {
            const double a = a0 + sweep * k / steps;
            // The ends meet the bands' corners.
            m_fan.push_back(at + Vec { std::cos(a), std::sin(a) } * (k == 0 || k == steps ? m_half : radius));
        }
        Polygon(m_fan.data(), m_fan.size());
    }

    void Disc(Vec at)
    {
        const int steps = std::max(4, int(std::ceil(2 * M_PI / m_roundStep)));
        const double radius = m_half * AreaRadius(2 * M_PI / steps);
        m_fan.clear();
        for (int k = 0; k < steps; ++k) {
            const double a = 2 * M_PI * k / steps;
            m_fan.push_back(at + Vec { std::cos(a), std::sin(a) } * radius);
        }
        Polygon(m_fan.data(), m_fan.size());
    }

    // The cap at end, the run leaving it along outward.
    void Cap(Vec end, Vec outward)
    {
        if (m_cap == CAIRO_LINE_CAP_ROUND)
            Disc(end);
        else if (m_cap == CAIRO_LINE_CAP_SQUARE) {
            const Vec normal { -outward.y * m_half, outward.x * m_half };
            const Vec far = end + outward * m_half;
            const Vec box[4] = { end + normal, far + normal, far - normal, end - normal };
            Polygon(box, 4);
        }
    }

    // A run of no length: a dot for round caps, a square for square ones.
    void Spot(Vec at, Vec direction)
    {
        if (m_cap == CAIRO_LINE_CAP_ROUND)
            Disc(at);
        else if (m_cap == CAIRO_LINE_CAP_SQUARE) {
            const Vec d = Unit(direction) * m_half, normal { -d.y, d.x };
            const Vec box[4] = { at - d + normal, at + d + normal, at + d - normal, at - d - normal };
            Polygon(box, 4);
        }
    }

    CoverageRaster& m_raster;
    const cairo_matrix_t m_matrix;
    const double m_half;
    const cairo_line_cap_t m_cap;
    const cairo_line_join_t m_join;
    const double m_miterLimit;
    double m_roundStep = M_PI / 8;
    std::vector<Vec> m_fan, m_points;
};

// Cuts a run into its dashes (user lengths), each an open run, as Cairo
// dashes: the pattern starts afresh at each subpath, and a closed subpath
// whose first and last dashes are both on joins them.
class Dasher {
public:
    Dasher(Outline& outline, const std::vector<double>& dashes, double offset)
        : m_outline(outline),
          m_dashes(dashes),
          m_offset(offset)
    {
        double period = 0;
        for (double d : dashes)
            period += d;
        if (dashes.size() % 2)
            period *= 2;
        m_period = period;
    }

    void Run(const std::vector<Vec>& points, bool closed)
    {
        // Where the pattern stands at the start.
        size_t index = 0;
        bool on = true;
        double offset = std::fmod(m_offset, m_period);
        if (offset < 0)
            offset += m_period;
        while (offset >= m_dashes[index]) {
            offset -= m_dashes[index];
            on = !on;
            index = (index + 1) % m_dashes.size();
        }
        double remain = m_dashes[index] - offset;
        const bool startsOn = on;
        bool toggled = false;
        m_haveFirst = false;
        m_firstTaken = false;
        m_first.clear();
        std::vector<Vec> current;
        Vec lastDirection { 1, 0 };
        if (on)
            current.push_back(points[0]);
        const size_t n = points.size();
        const size_t segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            Vec a = points[i];
            const Vec b = points[(i + 1) % n];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length == 0)
                continue;
            const Vec d = (b - a) * (1 / length);
            lastDirection = d;
            while (length > remain) {
                // The pattern turns at a (zero-length dashes turn twice there).
                a = a + d * remain;
                length -= remain;
                do {
                    current.push_back(a);
                    if (on) {
                        Emit(current, d);
                        current.clear();
                    }
                    on = !on;
                    toggled = true;
                    index = (index + 1) % m_dashes.size();
                    remain = m_dashes[index];
                } while (remain == 0);
            }
            remain -= length;
            if (on)
                current.push_back(b);
        }
        if (!toggled) {
            if (startsOn)
                m_outline.Run(points, closed, lastDirection);
            return;
        }
        if (on && !current.empty()) {
            if (closed && startsOn && m_haveFirst) {
                // The last dash runs on into the first.
                current.insert(current.end(), m_first.begin() + 1, m_first.end());
                m_haveFirst = false;
            }
            m_outline.Run(current, false, lastDirection, true);
        }
        if (m_haveFirst)
            m_outline.Run(m_first, false, m_firstDirection, true);
        m_haveFirst = false;
    }

private:
    void Emit(const std::vector<Vec>& run, Vec direction)
    {
        // The first dash waits: a closed subpath may join its last to it.
        if (!m_firstTaken) {
            m_firstTaken = m_haveFirst = true;
            m_first = run;
            m_firstDirection = direction;
            return;
        }
        m_outline.Run(run, false, direction, true);
    }

    Outline& m_outline;
    const std::vector<double>& m_dashes;
    const double m_offset;
    double m_period = 0;
    std::vector<Vec> m_first;
    Vec m_firstDirection;
    bool m_haveFirst = false, m_firstTaken = false;
};

} // namespace

int64_t CoverageRaster::FlatSegments(cairo_t* cr)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_restore(cr);
    int64_t segments = 0;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    if (path->status == CAIRO_STATUS_SUCCESS)
        Bounds(path, segments, x0, y0, x1, y1);
    cairo_path_destroy(path);
    return segments;
}

bool CoverageRaster::StrokePath(cairo_t* cr, int minSegments)
{
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(cairo_get_group_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_matrix_t matrix, inverse;
    cairo_get_matrix(cr, &matrix);
    inverse = matrix;
    const double width = cairo_get_line_width(cr);
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS || !(width > 0) || !std::isfinite(width))
        return false;
    FlatDevicePath flat;
    if (!CopyLongFlatPath(cr, minSegments, flat))
        return false;
    cairo_path_t* path = flat.path;
    const int64_t segments = flat.segments;
    const double x0 = flat.x0, y0 = flat.y0, x1 = flat.x1, y1 = flat.y1;
    const double cx0 = flat.cx0, cy0 = flat.cy0, cx1 = flat.cx1, cy1 = flat.cy1;
    const cairo_line_cap_t cap = cairo_get_line_cap(cr);
    const cairo_line_join_t join = cairo_get_line_join(cr);
    const double miterLimit = cairo_get_miter_limit(cr);
    std::vector<double> dashes(size_t(std::max(0, cairo_get_dash_count(cr))));
    double dashOffset = 0;
    if (!dashes.empty())
        cairo_get_dash(cr, dashes.data(), &dashOffset);
    double period = 0;
    for (double d : dashes)
        period += d;
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(dashOffset))
        dashes.clear();
    // How far past its points the pen can reach in device space.
    const double stretch
        = std::sqrt(matrix.xx * matrix.xx + matrix.yx * matrix.yx + matrix.xy * matrix.xy + matrix.yy * matrix.yy);
    const double reach = width / 2 * stretch * std::max(miterLimit, M_SQRT2) + 2;
    int box[4];
    if (!std::isfinite(reach) || !PixelBox(x0 - reach, y0 - reach, x1 + reach, y1 + reach, cx0, cy0, cx1, cy1, box)) {
        cairo_path_destroy(path);
        cairo_new_path(cr);
        return true;
    }
    CoverageRaster raster(box[0], box[1], box[2], box[3], cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE);
    // A band and a join a segment, four and three or four edges: held at
    // once rather than grown (and copied) step by step.
    raster.m_items.reserve(size_t(std::min<int64_t>(segments * 8, int64_t(1) << 24)));
    Outline outline(raster, matrix, width / 2, cap, join, miterLimit, cairo_get_tolerance(cr));
    Dasher dasher(outline, dashes, dashOffset);
    std::vector<Vec> points;
    bool drawn = false, closed = false;
    auto finish = [&]() {
        if (!points.empty() && drawn) {
            if (dashes.empty())
                outline.Run(points, closed, { 1, 0 });
            else
                dasher.Run(points, closed);
        }
        points.clear();
        drawn = closed = false;
    };
    Vec start;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& h = path->data[i];
        if (h.header.type == CAIRO_PATH_MOVE_TO || h.header.type == CAIRO_PATH_LINE_TO) {
            double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
            cairo_matrix_transform_point(&inverse, &x, &y);
            if (h.header.type == CAIRO_PATH_MOVE_TO) {
                finish();
                start = { x, y };
            } else {
                if (points.empty())
                    points.push_back(start);
                drawn = true;
            }
            if (!points.empty() || h.header.type == CAIRO_PATH_MOVE_TO)
                points.push_back({ x, y });
        } else if (h.header.type == CAIRO_PATH_CLOSE_PATH) {
            if (points.empty())
                points.push_back(start);
            drawn = closed = true;
            finish();
        }
    }
    finish();
    cairo_path_destroy(path);
    cairo_new_path(cr);
    PaintCoverage(cr, raster, false, box);
    return true;
}

} // namespace kelmo
