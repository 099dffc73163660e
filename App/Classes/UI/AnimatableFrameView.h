#pragma once

// The frame whose fill and line colours a slide animation can change while
// it plays. Until layers have a presentation state to animate, the colours
// are whatever was set here: none means the object's own fill and line, and
// drawing is the base frame's whether animations are on or off.

#include "App/Classes/UI/BaseOfficeDocumentFrameView.h"

#include <optional>

namespace kelmo {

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

protected:
    explicit AnimatableFrameView(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame) { }

private:
    bool m_animationsEnabled = false;
    std::optional<GraphicsColor> m_animatedFillColor;
    std::optional<GraphicsColor> m_animatedStrokeColor;
};

} // namespace kelmo
