#pragma once

// The frame whose fill and line colours a slide animation can change while
// it plays. Its animated layer (an AnimatableFrameViewLayer unless a kind
// gives another) holds the two colour properties the effects animate by
// the keys "animatedFillColor" and "animatedStrokeColor". With animations
// on and an animated layer, each drawing pass first copies the layer's
// presentation colours onto the view; otherwise the base frame draws. On
// the view, none means the object's own fill and line.

#include "App/Classes/Animations/Jub/AnimatedLayer.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"

#include <optional>

namespace kelmo {

class AnimatableFrameViewLayer final : public AnimatedLayer {
public:
    static constexpr const char* kFillKey = "animatedFillColor";
    static constexpr const char* kStrokeKey = "animatedStrokeColor";
    static Ref<AnimatableFrameViewLayer> Create() { return adoptRef(new AnimatableFrameViewLayer()); }

    std::optional<GraphicsColor> animatedFillColor() const { return colorForKey(kFillKey); }
    void setAnimatedFillColor(std::optional<GraphicsColor> color) { setColorForKey(kFillKey, color); }
    std::optional<GraphicsColor> animatedStrokeColor() const { return colorForKey(kStrokeKey); }
    void setAnimatedStrokeColor(std::optional<GraphicsColor> color) { setColorForKey(kStrokeKey, color); }
    // Copies both presentation colours onto an AnimatableFrameView.
    void applyPresentationValues(UIView& view) override;

private:
    AnimatableFrameViewLayer() = default;
};

class AnimatableFrameView : public BaseOfficeDocumentFrameView {
public:
    // None for a rectangle the base refuses.
    static RefPtr<AnimatableFrameView> initWithFrame(GraphicsRect frame);
    ~AnimatableFrameView() override;

    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool on) { m_animationsEnabled = on; }
    // The colours for the present drawing pass; none: the object's own.
    const std::optional<GraphicsColor>& animatedFillColor() const { return m_animatedFillColor; }
    void setAnimatedFillColor(std::optional<GraphicsColor> color) { m_animatedFillColor = color; }
    const std::optional<GraphicsColor>& animatedStrokeColor() const { return m_animatedStrokeColor; }
    void setAnimatedStrokeColor(std::optional<GraphicsColor> color) { m_animatedStrokeColor = color; }

    // The animated layer, made by layerClass on first use; none when the
    // kind gives none.
    AnimatedLayer* animatedLayer();

protected:
    explicit AnimatableFrameView(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame) { }
    // The animated layer this kind draws through.
    virtual RefPtr<AnimatedLayer> layerClass() { return AnimatableFrameViewLayer::Create(); }
    void drawInContext(GraphicsContext& context) override;

private:
    bool m_animationsEnabled = false;
    std::optional<GraphicsColor> m_animatedFillColor;
    std::optional<GraphicsColor> m_animatedStrokeColor;
    RefPtr<AnimatedLayer> m_animatedLayer;
    bool m_layerMade = false;
};

} // namespace kelmo
