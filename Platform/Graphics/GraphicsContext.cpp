#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/Graphics/GraphicsLimits.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelmo {

namespace {

double Clamp(double v)
{
    return std::clamp(v, -GraphicsLimits::kMaxCoordinate, GraphicsLimits::kMaxCoordinate);
}

bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

uint8_t Unpremultiply(uint32_t channel, uint32_t alpha)
{
    return alpha == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

} // namespace

GraphicsContext::GraphicsContext(cairo_surface_t* surface, int width, int height)
    : m_surface(surface),
      m_cairo(cairo_create(surface)),
      m_width(width),
      m_height(height)
{
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
}

GraphicsContext::~GraphicsContext()
{
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

RefPtr<GraphicsContext> GraphicsContext::CreateImage(int width, int height)
{
    if (width <= 0 || height <= 0 || width > GraphicsLimits::kMaxImageSide || height > GraphicsLimits::kMaxImageSide)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    RefPtr<GraphicsContext> context = adoptRef(new GraphicsContext(surface, width, height));
    if (cairo_status(context->m_cairo) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return context;
}

RefPtr<GraphicsContext> GraphicsContext::CreateFromPNGFile(const std::string& path)
{
    cairo_surface_t* decoded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    const int width = cairo_image_surface_get_width(decoded);
    const int height = cairo_image_surface_get_height(decoded);
    // Copy into our own ARGB surface so reads see one pixel format whatever
    // the file held (grey, RGB, palette).
    RefPtr<GraphicsContext> context = CreateImage(width, height);
    if (context) {
        cairo_set_operator(context->m_cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(context->m_cairo, decoded, 0, 0);
        cairo_paint(context->m_cairo);
        cairo_set_operator(context->m_cairo, CAIRO_OPERATOR_OVER);
    }
    cairo_surface_destroy(decoded);
    return context;
}

void GraphicsContext::ApplyColor(const GraphicsColor& color)
{
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    cairo_set_source_rgba(m_cairo, unit(color.red), unit(color.green), unit(color.blue), unit(color.alpha));
}

void GraphicsContext::Clear(const GraphicsColor& color)
{
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
    ApplyColor(color);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
}

void GraphicsContext::SetAntialias(bool on)
{
    cairo_set_antialias(m_cairo, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void GraphicsContext::SetLineWidth(double width)
{
    if (std::isfinite(width) && width >= 0)
        cairo_set_line_width(m_cairo, std::min(width, GraphicsLimits::kMaxCoordinate));
}

void GraphicsContext::SetFillRule(FillRule rule)
{
    cairo_set_fill_rule(m_cairo, rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void GraphicsContext::BeginPath()
{
    cairo_new_path(m_cairo);
}

void GraphicsContext::MoveTo(double x, double y)
{
    if (Finite({ x, y }))
        cairo_move_to(m_cairo, Clamp(x), Clamp(y));
}

void GraphicsContext::LineTo(double x, double y)
{
    if (Finite({ x, y }))
        cairo_line_to(m_cairo, Clamp(x), Clamp(y));
}

void GraphicsContext::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (Finite({ x1, y1, x2, y2, x3, y3 }))
        cairo_curve_to(m_cairo, Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2), Clamp(x3), Clamp(y3));
}

void GraphicsContext::QuadCurveTo(double x1, double y1, double x2, double y2)
{
    if (!Finite({ x1, y1, x2, y2 }))
        return;
    double x0 = x1, y0 = y1;
    if (cairo_has_current_point(m_cairo))
        cairo_get_current_point(m_cairo, &x0, &y0);
    // The cubic with control points two thirds of the way to the quadratic's.
    x1 = Clamp(x1);
    y1 = Clamp(y1);
    x2 = Clamp(x2);
    y2 = Clamp(y2);
    cairo_curve_to(m_cairo, x0 + (x1 - x0) * 2 / 3, y0 + (y1 - y0) * 2 / 3, x2 + (x1 - x2) * 2 / 3,
        y2 + (y1 - y2) * 2 / 3, x2, y2);
}

void GraphicsContext::AddEllipticalArc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    if (!Finite({ cx, cy, rx, ry, start, sweep }))
        return;
    constexpr double kTurn = 2 * std::numbers::pi;
    const double limit = kTurn * GraphicsLimits::kMaxArcTurns;
    sweep = std::clamp(sweep, -limit, limit);
    start = std::fmod(start, kTurn);
    cx = Clamp(cx);
    cy = Clamp(cy);
    rx = Clamp(rx);
    ry = Clamp(ry);
    auto point = [&](double a, double& x, double& y) {
        x = cx + rx * std::cos(a);
        y = cy + ry * std::sin(a);
    };
    double x = 0, y = 0;
    point(start, x, y);
    if (cairo_has_current_point(m_cairo))
        cairo_line_to(m_cairo, x, y);
    else
        cairo_move_to(m_cairo, x, y);
    // Quarter turns or less per cubic keep the error below 0.03 % of the radius.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kTurn / 4) - 1e-9)));
    const double step = sweep / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = start;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        double x3 = 0, y3 = 0;
        point(b, x3, y3);
        const double x1 = x - k * rx * std::sin(a), y1 = y + k * ry * std::cos(a);
        const double x2 = x3 + k * rx * std::sin(b), y2 = y3 - k * ry * std::cos(b);
        cairo_curve_to(m_cairo, x1, y1, x2, y2, x3, y3);
        x = x3;
        y = y3;
        a = b;
    }
}

void GraphicsContext::ClosePath()
{
    cairo_close_path(m_cairo);
}

bool GraphicsContext::HasCurrentPoint() const
{
    return cairo_has_current_point(m_cairo);
}

void GraphicsContext::FillPath()
{
    ApplyColor(m_fill);
    cairo_fill(m_cairo);
}

void GraphicsContext::StrokePath()
{
    ApplyColor(m_stroke);
    cairo_stroke(m_cairo);
}

void GraphicsContext::FillAndStrokePath()
{
    ApplyColor(m_fill);
    cairo_fill_preserve(m_cairo);
    StrokePath();
}

bool GraphicsContext::WritePNG(const std::string& path) const
{
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

GraphicsPixel GraphicsContext::PixelAt(const unsigned char* data, int stride, int x, int y) const
{
    uint32_t value = 0;
    const unsigned char* p = data + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4;
    // ARGB32 is one native-endian 32-bit word per pixel.
    std::copy(p, p + 4, reinterpret_cast<unsigned char*>(&value));
    const uint32_t alpha = value >> 24;
    return { Unpremultiply((value >> 16) & 0xFF, alpha), Unpremultiply((value >> 8) & 0xFF, alpha),
        Unpremultiply(value & 0xFF, alpha), static_cast<uint8_t>(alpha) };
}

GraphicsPixel GraphicsContext::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    cairo_surface_flush(m_surface);
    return PixelAt(cairo_image_surface_get_data(m_surface), cairo_image_surface_get_stride(m_surface), x, y);
}

std::vector<GraphicsPixel> GraphicsContext::GetPixels() const
{
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<GraphicsPixel> pixels;
    pixels.reserve(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x)
            pixels.push_back(PixelAt(data, stride, x, y));
    }
    return pixels;
}

} // namespace kelmo
