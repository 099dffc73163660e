/*
 * Reads and writes a shape layer's path, colours and line width by key path, and paints them. The
 * ordinary setter refuses values of the wrong type, while the presented-value setter hands them to
 * CALayer, as both do with key paths not handled here. Both write the same members that drawing
 * reads, so a presented value replaces the one set before it.
 */
#include "Platform/UI/CAShapeLayer.h"

#include <cmath>

namespace kelmo {

namespace {

// No colour animates as transparent black.
CAValue ColorValue(const std::optional<GraphicsColor>& color)
{
    return color ? *color : GraphicsColor { 0, 0, 0, 0 };
}

// Undoes ColorValue: exact transparent black becomes no colour. (1, 0, 0, 0) stays a colour,
// though drawOwnContent skips it for its zero alpha.
std::optional<GraphicsColor> ColorFromValue(const GraphicsColor& c)
{
    if (c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0)
        return std::nullopt;
    return c;
}

} // namespace

void CAShapeLayer::setLineWidth(double width)
{
    // NaN or an infinity leaves the old width in place; a negative width such as -3 is stored as
    // 0, which turns the stroke off.
    if (std::isfinite(width))
        m_lineWidth = std::max(0.0, width);
}

CAValue CAShapeLayer::valueForKeyPath(const std::string& keyPath) const
{
    if (keyPath == "path")
        return m_path;
    if (keyPath == "fillColor")
        return ColorValue(m_fill);
    if (keyPath == "strokeColor")
        return ColorValue(m_stroke);
    if (keyPath == "lineWidth")
        return m_lineWidth;
    return CALayer::valueForKeyPath(keyPath);
}

bool CAShapeLayer::setValueForKeyPath(const std::string& keyPath, const CAValue& value)
{
    if (keyPath == "path") {
        // A null path held in the value is accepted and leaves the layer with nothing to draw.
        const auto* path = value.As<RefPtr<GraphicsPath>>();
        if (!path)
            return false;
        setPath(*path);
        return true;
    }
    if (keyPath == "fillColor" || keyPath == "strokeColor") {
        const GraphicsColor* color = value.As<GraphicsColor>();
        if (!color || !value.IsFinite())
            return false;
        (keyPath == "fillColor" ? m_fill : m_stroke) = *color;
        return true;
    }
    if (keyPath == "lineWidth") {
        const double* width = value.As<double>();
        if (!width || !std::isfinite(*width))
            return false;
        setLineWidth(*width);
        return true;
    }
    return CALayer::setValueForKeyPath(keyPath, value);
}

bool CAShapeLayer::assignPresentedValue(const std::string& keyPath, const CAValue& value)
{
    if (keyPath == "path" && value.As<RefPtr<GraphicsPath>>()) {
        m_path = *value.As<RefPtr<GraphicsPath>>();
        return true;
    }
    if ((keyPath == "fillColor" || keyPath == "strokeColor") && value.As<GraphicsColor>()) {
        (keyPath == "fillColor" ? m_fill : m_stroke) = ColorFromValue(*value.As<GraphicsColor>());
        return true;
    }
    if (keyPath == "lineWidth" && value.As<double>()) {
        // Presented widths bypass setLineWidth, so the floor of 0 is applied here too.
        m_lineWidth = std::max(0.0, *value.As<double>());
        return true;
    }
    return CALayer::assignPresentedValue(keyPath, value);
}

void CAShapeLayer::drawOwnContent(GraphicsContext& context)
{
    if (!m_path || m_path->IsEmpty())
        return;
    if (m_fill && m_fill->alpha > 0) {
        context.SetFillColor(*m_fill);
        context.BeginPath();
        context.AddPath(*m_path);
        context.FillPath(m_evenOdd ? GraphicsContext::FillRule::kEvenOdd : GraphicsContext::FillRule::kWinding);
    }
    if (m_stroke && m_stroke->alpha > 0 && m_lineWidth > 0) {
        // Stroking second lets the line cover the fill's edge.
        context.SetStrokeColor(*m_stroke);
        context.SetLineWidth(m_lineWidth);
        context.BeginPath();
        context.AddPath(*m_path);
        context.StrokePath();
    }
}

} // namespace kelmo
