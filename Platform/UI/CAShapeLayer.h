#pragma once

// A layer painting a path in its own coordinates, over its background and
// under its sublayers: filled (opaque black unless told otherwise; none for
// no fill), then stroked when it has a stroke colour. As a mask only its
// alpha counts. "path", "fillColor", "strokeColor" and "lineWidth" are
// animatable key paths; paths of the same elements morph point by point.

#include "Platform/UI/CALayer.h"

namespace kelmo {

class CAShapeLayer final : public CALayer {
public:
    static Ref<CAShapeLayer> Create() { return adoptRef(new CAShapeLayer()); }

    GraphicsPath* path() const { return m_path.get(); }
    void setPath(RefPtr<GraphicsPath> path) { m_path = std::move(path); }
    const std::optional<GraphicsColor>& fillColor() const { return m_fill; }
    void setFillColor(std::optional<GraphicsColor> color) { m_fill = color; }
    const std::optional<GraphicsColor>& strokeColor() const { return m_stroke; }
    void setStrokeColor(std::optional<GraphicsColor> color) { m_stroke = color; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    bool fillsEvenOdd() const { return m_evenOdd; }
    void setFillsEvenOdd(bool evenOdd) { m_evenOdd = evenOdd; }

    CAValue valueForKeyPath(const std::string& keyPath) const override;
    bool setValueForKeyPath(const std::string& keyPath, const CAValue& value) override;

protected:
    bool assignPresentedValue(const std::string& keyPath, const CAValue& value) override;
    void drawOwnContent(GraphicsContext& context) override;
    bool drawsIntoBacking() override { return false; }
    // A path may reach outside the bounds.
    bool drawsWithinBounds() const override { return false; }

private:
    CAShapeLayer() = default;
    RefPtr<GraphicsPath> m_path;
    std::optional<GraphicsColor> m_fill { GraphicsColor { 0, 0, 0, 1 } };
    std::optional<GraphicsColor> m_stroke;
    double m_lineWidth = 1;
    bool m_evenOdd = false;
};

} // namespace kelmo
