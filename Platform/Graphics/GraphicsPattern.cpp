/*
 * Builds tiling patterns from a drawing callback or an image and keeps one rendered cell as a
 * cache. The cache can change on a const pattern, so a lock guards it, and surfaces enter and
 * leave it as counted cairo references. Geometry is set while the pattern is being built.
 */
#include "Platform/Graphics/GraphicsPattern.h"

#include <cairo.h>

namespace kelmo {

RefPtr<GraphicsPattern> GraphicsPattern::Create(
    const GraphicsRect& bounds, const GraphicsTransform& matrix, double xStep, double yStep, DrawCell draw)
{
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    // Negative sizes are accepted and normalised below: x 20 with width -10 becomes x 10 with
    // width 10.
    if (!positive(xStep) || !positive(yStep) || !positive(std::fabs(bounds.width))
        || !positive(std::fabs(bounds.height)) || !std::isfinite(bounds.x) || !std::isfinite(bounds.y)
        || !matrix.IsInvertible() || !draw)
        return nullptr;
    RefPtr<GraphicsPattern> pattern = adoptRef(new GraphicsPattern());
    pattern->m_bounds = bounds.Standardized();
    pattern->m_matrix = matrix;
    pattern->m_xStep = xStep;
    pattern->m_yStep = yStep;
    pattern->m_draw = std::move(draw);
    return pattern;
}

GraphicsPattern::~GraphicsPattern()
{
    if (m_cache)
        cairo_surface_destroy(m_cache);
}

cairo_surface_t* GraphicsPattern::GetCache(double scale, double& sx, double& sy) const
{
    std::lock_guard<std::mutex> hold(m_cacheLock);
    if (!m_cache || m_cacheScale != scale)
        return nullptr;
    sx = m_cacheSX;
    sy = m_cacheSY;
    // Referenced while the lock is held, so a concurrent SetCache cannot free the surface first;
    // the caller must destroy this reference.
    return cairo_surface_reference(m_cache);
}

void GraphicsPattern::SetCache(cairo_surface_t* tile, double scale, double sx, double sy) const
{
    std::lock_guard<std::mutex> hold(m_cacheLock);
    if (m_cache)
        cairo_surface_destroy(m_cache);
    m_cache = cairo_surface_reference(tile);
    m_cacheScale = scale;
    m_cacheSX = sx;
    m_cacheSY = sy;
}

Ref<GraphicsPattern> GraphicsPattern::CreateWithImage(Ref<GraphicsImage> image)
{
    // The matrix stays the identity and the draw callback stays empty; the sizes are read before
    // the image is moved.
    Ref<GraphicsPattern> pattern = adoptRef(new GraphicsPattern());
    pattern->m_bounds = { 0, 0, double(image->GetWidth()), double(image->GetHeight()) };
    pattern->m_xStep = image->GetWidth();
    pattern->m_yStep = image->GetHeight();
    pattern->m_image = std::move(image);
    return pattern;
}

} // namespace kelmo
