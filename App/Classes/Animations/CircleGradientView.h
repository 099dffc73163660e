#pragma once

// A view drawing a soft-edged shape into a grey mask that grows or shrinks
// with its time (0 to 1): a circle (shape 1), a front moving out from the
// centre towards the four edges (0; 3 the same without extended colours,
// so only its band is drawn) or towards the four corners (2); other shapes
// draw nothing. With isIn the shape closes towards the centre instead. Its
// layer, a CircleGradientViewLayer, animates "time": with animations
// enabled each drawing takes the layer's present time first.
//
// The view clears its area and clips to the mask; a picture, when given,
// is painted through it (white shows it, black hides it). The gradient's
// colours are fixed at the first drawing.

#include "App/Classes/Animations/Jub/AnimatedLayer.h"
#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CircleGradientViewLayer final : public AnimatedLayer {
public:
    static Ref<CircleGradientViewLayer> Create() { return adoptRef(new CircleGradientViewLayer()); }
    float time() const { return m_time; }
    void setTime(float time);
    // The time shown now: an animation's value while one runs.
    float presentationTime() const;
    // Copies the present time onto a CircleGradientView.
    void applyPresentationValues(UIView& view) override;
    CAValue valueForKeyPath(const std::string& keyPath) const override;
    bool setValueForKeyPath(const std::string& keyPath, const CAValue& value) override;

private:
    CircleGradientViewLayer() = default;
    bool assignPresentedValue(const std::string& keyPath, const CAValue& value) override;
    float m_time = 0;
};

class CircleGradientView final : public UIView {
public:
    static Ref<CircleGradientView> Create(GraphicsRect frame) { return adoptRef(new CircleGradientView(frame)); }

    bool isIn() const { return m_isIn; }
    void setIsIn(bool in) { m_isIn = in; }
    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    int32_t shapeType() const { return m_shapeType; }
    void setShapeType(int32_t shape) { m_shapeType = shape; }
    float gapSize() const { return m_gapSize; }
    void setGapSize(float gap) { m_gapSize = gap; }
    GraphicsGradient* gradient() const { return m_gradient.get(); }
    GraphicsContext* bitmapContext() const { return m_bitmapContext.get(); }
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool on) { m_animationsEnabled = on; }
    UIImage* picture() const { return m_picture.get(); }
    void setPicture(RefPtr<UIImage> picture) { m_picture = std::move(picture); }
    CircleGradientViewLayer& timeLayer() { return m_timeLayer; }

    // One gradient of the mask for the present fields, in the bounds'
    // coordinates with y up: a radial one from (centre, r0) to (centre, r1),
    // or a linear one from p0 to p1 clipped to a rectangle or a triangle.
    struct Piece {
        bool radial = false;
        GraphicsPoint centre;
        double r0 = 0, r1 = 0;
        GraphicsPoint p0, p1;
        std::vector<GraphicsPoint> clip; // a rectangle's or a triangle's corners
        bool triangle = false;
    };
    static std::vector<Piece> pieces(GraphicsSize size, int32_t shapeType, bool isIn, float time, float gapSize);

    void drawRect(const GraphicsRect& dirty) override;
    void drawIntoContext(GraphicsContext& context);

protected:
    void drawInContext(GraphicsContext& context) override;

private:
    explicit CircleGradientView(GraphicsRect frame);
    bool m_isIn = false;
    float m_time = 0;
    int32_t m_shapeType = 1;
    float m_gapSize = 0;
    RefPtr<GraphicsGradient> m_gradient;
    RefPtr<GraphicsContext> m_bitmapContext;
    bool m_animationsEnabled = false;
    RefPtr<UIImage> m_picture;
    Ref<CircleGradientViewLayer> m_timeLayer;
};

} // namespace kelmo
