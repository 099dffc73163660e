#include "Platform/Graphics/GraphicsPattern.h"

namespace kelmo {

RefPtr<GraphicsPattern> GraphicsPattern::Create(
    const GraphicsRect& bounds, const GraphicsTransform& matrix, double xStep, double yStep, DrawCell draw)
{
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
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

Ref<GraphicsPattern> GraphicsPattern::CreateWithImage(Ref<GraphicsImage> image)
{
    Ref<GraphicsPattern> pattern = adoptRef(new GraphicsPattern());
    pattern->m_bounds = { 0, 0, double(image->GetWidth()), double(image->GetHeight()) };
    pattern->m_xStep = image->GetWidth();
    pattern->m_yStep = image->GetHeight();
    pattern->m_image = std::move(image);
    return pattern;
}

} // namespace kelmo
