#pragma once

// The animation kit's layer of animatable colour properties: a layer kind
// whose named colour properties are key paths of the layer animations, so
// their presentation values come from the animations running on the media
// clock (a colour animation of a key blends its start colour into its end
// colour). Views whose drawing follows an animation read the presentation
// values in each drawing pass (Jub_drawLayer); the effects that run the
// animation mark the view for display at each step.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/CALayer.h"

#include <map>
#include <optional>
#include <string>

namespace kelmo {

class UIView;

class AnimatedLayer : public CALayer {
public:
    static Ref<AnimatedLayer> Create() { return adoptRef(new AnimatedLayer()); }

    // The model value; none when never set (or set to none).
    std::optional<GraphicsColor> colorForKey(const std::string& key) const;
    void setColorForKey(const std::string& key, std::optional<GraphicsColor> color);

    // Animates the key from one colour to another over duration seconds,
    // delay seconds from now, replacing an animation of that key. Refused
    // (false) for a duration or delay that is not a finite number, or a
    // duration that is not above 0.
    bool addColorAnimation(
        const std::string& key, const GraphicsColor& from, const GraphicsColor& to, double duration, double delay = 0);
    // Whether an animation has not yet reached its end.
    bool hasRunningAnimations() const;

    // The value shown now: the animation's blend while it runs (its start
    // colour before it begins), else the model value.
    std::optional<GraphicsColor> presentationColorForKey(const std::string& key) const;

    // Called by Jub_drawLayer before the view draws: copy the presentation
    // values onto the view.
    virtual void applyPresentationValues(UIView& /*view*/) { }

    // The colour properties as key paths (none animates as transparent
    // black); other paths are the layer's.
    CAValue valueForKeyPath(const std::string& keyPath) const override;
    bool setValueForKeyPath(const std::string& keyPath, const CAValue& value) override;

protected:
    AnimatedLayer() = default;
    bool assignPresentedValue(const std::string& keyPath, const CAValue& value) override;

private:
    std::map<std::string, std::optional<GraphicsColor>> m_model;
};

// The kit's drawing of a view through its animated layer: the layer's
// presentation values go onto the view, then the view draws the context's
// clip bounds.
void Jub_drawLayer(AnimatedLayer& layer, UIView& view, GraphicsContext& context);

} // namespace kelmo
