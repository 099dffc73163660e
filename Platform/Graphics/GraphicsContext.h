#pragma once

// The 2-D graphics context the app draws into: an image of a fixed pixel
// size (premultiplied ARGB, 32 bits a pixel), one current path built from
// move, line, Bezier and elliptical-arc commands, fill and stroke with a
// colour, PNG output and read-back of pixels. Coordinates are pixels with
// the origin at the top left, y growing downwards.
//
// A context made with a size it cannot hold (not positive, above
// GraphicsLimits::kMaxImageSide, or out of memory) is never handed out:
// the Create operations answer null instead. Non-finite coordinates are
// ignored so a hostile value cannot put the surface into an error state.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kelmo {

struct GraphicsColor {
    double red = 0, green = 0, blue = 0, alpha = 1; // 0 to 1
};

// One pixel as stored, with the alpha taken out (0 to 255 each).
struct GraphicsPixel {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const GraphicsPixel&) const = default;
};

class GraphicsContext final : public Object {
public:
    enum class FillRule { kWinding, kEvenOdd };

    // A new transparent image of width x height pixels; null when the size
    // cannot be held.
    static RefPtr<GraphicsContext> CreateImage(int width, int height);
    // A new context holding the image decoded from a PNG file; null when the
    // file is absent or does not decode.
    static RefPtr<GraphicsContext> CreateFromPNGFile(const std::string& path);

    ~GraphicsContext() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Sets every pixel to the colour, ignoring the current path.
    void Clear(const GraphicsColor& color);
    // Edges drawn hard (each pixel in or out) or smoothed.
    void SetAntialias(bool on);
    void SetFillColor(const GraphicsColor& color) { m_fill = color; }
    void SetStrokeColor(const GraphicsColor& color) { m_stroke = color; }
    void SetLineWidth(double width);
    void SetFillRule(FillRule rule);

    // Path building. Each command after the first needs a current point;
    // LineTo and the curves without one start their figure where they are.
    void BeginPath();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void QuadCurveTo(double x1, double y1, double x2, double y2);
    // The part of the ellipse with centre (cx, cy) and radii (rx, ry) from
    // parametric angle start to start + sweep (radians; positive turns from
    // +x towards +y), joined to the current point by a line. Radii may be 0;
    // a sweep beyond GraphicsLimits::kMaxArcTurns full turns is cut there.
    void AddEllipticalArc(double cx, double cy, double rx, double ry, double start, double sweep);
    void ClosePath();
    bool HasCurrentPoint() const;

    // Painting consumes the current path.
    void FillPath();
    void StrokePath();
    void FillAndStrokePath();

    // Writes the image as PNG; false when it could not be written.
    bool WritePNG(const std::string& path) const;
    // The pixel at (x, y); transparent black outside the image.
    GraphicsPixel GetPixel(int x, int y) const;
    // Every pixel, row by row from the top: width x height entries.
    std::vector<GraphicsPixel> GetPixels() const;

private:
    GraphicsContext(cairo_surface_t* surface, int width, int height);
    void ApplyColor(const GraphicsColor& color);
    GraphicsPixel PixelAt(const unsigned char* data, int stride, int x, int y) const;

    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
    int m_width;
    int m_height;
    GraphicsColor m_fill;
    GraphicsColor m_stroke;
};

} // namespace kelmo
