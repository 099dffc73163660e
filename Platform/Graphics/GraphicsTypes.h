#pragma once

// Plain values of the graphics layer: points, sizes, rects, colours, pixels
// and affine transforms. A transform maps (x, y) to (a x + c y + tx,
// b x + d y + ty); Concat(t1, t2) applies t1 first, then t2.

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace kelmo {

struct GraphicsPoint {
    double x = 0, y = 0;
    bool operator==(const GraphicsPoint&) const = default;
};

struct GraphicsSize {
    double width = 0, height = 0;
    bool operator==(const GraphicsSize&) const = default;
};

struct GraphicsRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GraphicsRect&) const = default;
    double MinX() const { return width < 0 ? x + width : x; }
    double MinY() const { return height < 0 ? y + height : y; }
    double MaxX() const { return width < 0 ? x : x + width; }
    double MaxY() const { return height < 0 ? y : y + height; }
    bool IsEmpty() const { return !(width != 0 && height != 0) || !std::isfinite(width) || !std::isfinite(height); }
    // The same rect with a positive width and height.
    GraphicsRect Standardized() const { return { MinX(), MinY(), std::fabs(width), std::fabs(height) }; }
};

struct GraphicsColor {
    double red = 0, green = 0, blue = 0, alpha = 1; // 0 to 1
};

// One pixel as stored, with the alpha taken out (0 to 255 each).
struct GraphicsPixel {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const GraphicsPixel&) const = default;
};

struct GraphicsTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const GraphicsTransform&) const = default;

    static GraphicsTransform Identity() { return {}; }
    static GraphicsTransform Translation(double x, double y) { return { 1, 0, 0, 1, x, y }; }
    static GraphicsTransform Scaling(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static GraphicsTransform Rotation(double radians)
    {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return { cs, sn, -sn, cs, 0, 0 };
    }
    // first, then second.
    static GraphicsTransform Concat(const GraphicsTransform& first, const GraphicsTransform& second)
    {
        return { first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty };
    }
    double Determinant() const { return a * d - b * c; }
    bool IsFinite() const
    {
        for (double v : { a, b, c, d, tx, ty }) {
            if (!std::isfinite(v))
                return false;
        }
        return true;
    }
    // Whether the inverse exists and is finite; a singular matrix draws
    // nothing.
    bool IsInvertible() const
    {
        const double det = Determinant();
        return IsFinite() && std::isfinite(det) && det != 0 && std::isfinite(1 / det);
    }
    // The inverse; a matrix that cannot be inverted comes back unchanged.
    GraphicsTransform Inverted() const
    {
        if (!IsInvertible())
            return *this;
        const double det = Determinant();
        return { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det };
    }
    GraphicsPoint Apply(GraphicsPoint p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    GraphicsSize ApplyToSize(GraphicsSize s) const
    {
        return { a * s.width + c * s.height, b * s.width + d * s.height };
    }
    // The lengths of the column vectors: how much the matrix stretches x and y.
    double HorizontalScale() const { return std::sqrt(a * a + c * c); }
    double VerticalScale() const { return std::sqrt(b * b + d * d); }
};

} // namespace kelmo
