#include "App/Classes/Animations/Jub/AnimatedLayer.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

double Blend(double a, double b, double t)
{
    return std::clamp(a + (b - a) * t, 0.0, 1.0);
}

} // namespace

std::optional<GraphicsColor> AnimatedLayer::colorForKey(const std::string& key) const
{
    auto it = m_model.find(key);
    return it == m_model.end() ? std::nullopt : it->second;
}

void AnimatedLayer::setColorForKey(const std::string& key, std::optional<GraphicsColor> color)
{
    m_model[key] = color;
}

bool AnimatedLayer::addColorAnimation(
    const std::string& key, const GraphicsColor& from, const GraphicsColor& to, double duration, double delay)
{
    if (!std::isfinite(duration) || !(duration > 0) || !std::isfinite(delay))
        return false;
    m_animations[key] = { from, to, UIApplication::now() + delay, duration };
    return true;
}

bool AnimatedLayer::hasRunningAnimations() const
{
    const double now = UIApplication::now();
    return std::any_of(m_animations.begin(), m_animations.end(),
        [&](const auto& entry) { return now < entry.second.start + entry.second.duration; });
}

std::optional<GraphicsColor> AnimatedLayer::presentationColorForKey(const std::string& key) const
{
    auto it = m_animations.find(key);
    if (it == m_animations.end())
        return colorForKey(key);
    const ColorAnimation& a = it->second;
    const double now = UIApplication::now();
    if (now >= a.start + a.duration)
        return colorForKey(key);
    const double t = std::clamp((now - a.start) / a.duration, 0.0, 1.0);
    return GraphicsColor { Blend(a.from.red, a.to.red, t), Blend(a.from.green, a.to.green, t),
        Blend(a.from.blue, a.to.blue, t), Blend(a.from.alpha, a.to.alpha, t) };
}

void Jub_drawLayer(AnimatedLayer& layer, UIView& view, GraphicsContext& context)
{
    Ref<AnimatedLayer> keepLayer(layer);
    Ref<UIView> keepView(view);
    layer.applyPresentationValues(view);
    view.drawRect(context.GetClipBoundingBox());
}

} // namespace kelmo
