/*
 * Keeps named colours in m_model and lets the layer's animations address them by key path. A
 * CAValue has no form for a missing colour here, so none travels as transparent black and is
 * turned back into none when a presented value is assigned. In a drawing pass the layer first
 * copies its presented values onto the view, then the view draws. Paths not in m_model go to
 * CALayer, so a key must be set or animated before it counts as a colour property.
 */
#include "App/Classes/Animations/Jub/AnimatedLayer.h"

#include "Platform/UI/UIView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

CAValue ColorValue(const std::optional<GraphicsColor>& color)
{
    return color ? *color : GraphicsColor { 0, 0, 0, 0 };
}

} // namespace

std::optional<GraphicsColor> AnimatedLayer::colorForKey(const std::string& key) const
{
    auto it = m_model.find(key);
    return it == m_model.end() ? std::nullopt : it->second;
}

void AnimatedLayer::setColorForKey(const std::string& key, std::optional<GraphicsColor> color)
{
    // A colour with a NaN or infinite component is dropped and the former value stays; none is
    // accepted.
    if (color && !CAValue(*color).IsFinite())
        return;
    m_model[key] = color;
}

CAValue AnimatedLayer::valueForKeyPath(const std::string& keyPath) const
{
    auto it = m_model.find(keyPath);
    if (it != m_model.end())
        return ColorValue(it->second);
    return CALayer::valueForKeyPath(keyPath);
}

bool AnimatedLayer::setValueForKeyPath(const std::string& keyPath, const CAValue& value)
{
    if (m_model.count(keyPath)) {
        const GraphicsColor* color = value.As<GraphicsColor>();
        // A known key with a wrong value fails here and is not offered to CALayer.
        if (!color || !value.IsFinite())
            return false;
        m_model[keyPath] = *color;
        return true;
    }
    return CALayer::setValueForKeyPath(keyPath, value);
}

bool AnimatedLayer::assignPresentedValue(const std::string& keyPath, const CAValue& value)
{
    auto it = m_model.find(keyPath);
    if (it != m_model.end() && value.As<GraphicsColor>()) {
        const GraphicsColor& c = *value.As<GraphicsColor>();
        // Only all four components at exactly 0 mean none; a transparent white (1, 1, 1, 0) stays
        // a colour.
        it->second = c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0 ? std::nullopt
                                                                               : std::optional<GraphicsColor>(c);
        return true;
    }
    return CALayer::assignPresentedValue(keyPath, value);
}

bool AnimatedLayer::addColorAnimation(
    const std::string& key, const GraphicsColor& from, const GraphicsColor& to, double duration, double delay)
{
    // A negative delay is allowed: with duration 2 and delay -0.5, a quarter of the animation has
    // already passed when it is added.
    if (!std::isfinite(duration) || !(duration > 0) || !std::isfinite(delay))
        return false;
    // The key becomes a property of the layer (none until set).
    m_model.try_emplace(key, std::nullopt);
    Ref<CABasicAnimation> animation = CABasicAnimation::animationWithKeyPath(key);
    // A refusal here leaves the key registered with its earlier value, and an animation already
    // running on it untouched.
    if (!animation->setFromValue(from) || !animation->setToValue(to) || !animation->setDuration(duration))
        return false;
    const double begin = convertMediaTime(CACurrentMediaTime()) + delay;
    // A begin time of exactly 0 would mean "now".
    animation->setBeginTime(begin == 0 ? 1e-12 : begin);
    // Before it begins it shows its start colour.
    animation->setFillMode(CAFillMode::kBackwards);
    addAnimation(*animation, key);
    return true;
}

bool AnimatedLayer::hasRunningAnimations() const
{
    // Taken in the layer's own time, the scale in which addColorAnimation sets begin times.
    const double t = convertMediaTime(CACurrentMediaTime());
    for (const std::string& key : animationKeys()) {
        const CAAnimation* animation = animationForKey(key);
        if (animation && animation->stateAtTime(t).phase != CAAnimation::Phase::kAfter)
            return true;
    }
    return false;
}

std::optional<GraphicsColor> AnimatedLayer::presentationColorForKey(const std::string& key) const
{
    // When both values agree the answer comes from colorForKey, because a none is transparent
    // black in both and would otherwise be returned as a colour.
    const CAValue shown = presentationValueForKeyPath(key);
    const CAValue model = valueForKeyPath(key);
    const GraphicsColor* color = shown.As<GraphicsColor>();
    const GraphicsColor* modelColor = model.As<GraphicsColor>();
    // Nothing animating shows the model, none included.
    if (!color
        || (modelColor && color->red == modelColor->red && color->green == modelColor->green
            && color->blue == modelColor->blue && color->alpha == modelColor->alpha))
        return colorForKey(key);
    // A presented component of 1.2 is shown as 1; a model colour returned above is not clamped.
    return GraphicsColor { std::clamp(color->red, 0.0, 1.0), std::clamp(color->green, 0.0, 1.0),
        std::clamp(color->blue, 0.0, 1.0), std::clamp(color->alpha, 0.0, 1.0) };
}

void Jub_drawLayer(AnimatedLayer& layer, UIView& view, GraphicsContext& context)
{
    Ref<AnimatedLayer> keepLayer(layer);
    Ref<UIView> keepView(view);
    layer.applyPresentationValues(view);
    view.drawRect(context.GetClipBoundingBox());
}

} // namespace kelmo
