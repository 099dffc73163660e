/*
 * Animates a shape's fill and line from their own colours to target colours, which are either
 * computed from the shape's colour or fixed. Each effect's startWithView calls the base and then
 * hands its targets to its ColorEffectRun, which adds the animations to the frame's animated layer
 * and records them per view. One display link per run redraws the recorded views until no
 * animation is running. The matching stopWithView calls the base first and then the run's stop,
 * which removes the animations by their recorded names and writes any held colour to the layer.
 */
#include "App/Classes/Animations/Builds/ColorAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void registerColorAnimations()
{
    BuiltinAnimation::registerAnimationClass<ComplementaryColorAnimation>("ComplementaryColorAnimation");
    BuiltinAnimation::registerAnimationClass<ComplementaryColor2Animation>("ComplementaryColor2Animation");
    BuiltinAnimation::registerAnimationClass<ContrastingColorAnimation>("ContrastingColorAnimation");
    BuiltinAnimation::registerAnimationClass<DarkenAnimation>("DarkenAnimation");
    BuiltinAnimation::registerAnimationClass<DesaturateAnimation>("DesaturateAnimation");
    BuiltinAnimation::registerAnimationClass<LightenAnimation>("LightenAnimation");
    BuiltinAnimation::registerAnimationClass<FillColorAnimation>("FillColorAnimation");
    BuiltinAnimation::registerAnimationClass<ObjectColorAnimation>("ObjectColorAnimation");
    BuiltinAnimation::registerAnimationClass<LineColorAnimation>("LineColorAnimation");
    BuiltinAnimation::registerAnimationClass<ColorPulseAnimation>("ColorPulseAnimation");
}

namespace {

// a − b × trunc(a / b): the remainder with the sign of a (not the
// standard library's modf, which splits one number).
float modf(float a, float b)
{
    // The sign survives: modf(-1, 6) is -1, not 5. This is why rgbToHsl can return a negative hue.
    return a - b * std::trunc(a / b);
}

// A colour's three channels, each a finite number in [0, 1].
GraphicsColor Rgb(const GraphicsColor& c)
{
    // Infinity becomes 0 like NaN, not 1. Alpha is replaced only when it is not finite, and is not
    // clamped.
    auto clean = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return { clean(c.red), clean(c.green), clean(c.blue), std::isfinite(c.alpha) ? c.alpha : 1 };
}

// Runs out the effect's duration on a view with no colours to animate:
// an additive move by nothing, which only reports.
void ReportAfterDuration(BuiltinAnimation& effect, UIView& view, bool primary)
{
    Ref<CABasicAnimation> wait
        = animationWithKeyPath<CABasicAnimation>("position", 0, effect.duration(), effect.repeatCount(), false);
    // Being additive, the zero move leaves the view where it is; as an absolute position it would
    // send the view to the origin.
    wait->setAdditive(true);
    setFromPoint(*wait, { 0, 0 });
    setToPoint(*wait, { 0, 0 });
    if (primary)
        wait->setDelegate(effect.platformDelegate());
    addAnimation(view, *wait, effect.animationGroupName());
}

} // namespace

// ---- The run shared by every colour build ----

ColorEffectRun::~ColorEffectRun()
{
    // The link's action captures this, so it must not fire once the run is gone.
    if (m_link)
        m_link->invalidate();
}

// An empty target leaves that colour alone. A view without an animated layer gets no entry, so a
// later stop finds nothing to undo for it. Targets are evaluated here, once, and are not kept.
void ColorEffectRun::start(BuiltinAnimation& effect, UIView& view, bool primary, const Target& fill,
    const Target& stroke, bool half, bool hold)
{
    auto* frame = dynamic_cast<ShapeFrameView*>(&view);
    AnimatedLayer* layer = frame ? frame->animatedLayer() : nullptr;
    if (!layer) {
        ReportAfterDuration(effect, view, primary);
        return;
    }
    frame->setAnimationsEnabled(true);
    Entry entry { Ref<UIView>(view), {}, {} };
    // The half form also plays in reverse, so a duration of 2 s becomes 1 s there and 1 s back.
    const float duration = half ? effect.duration() / 2 : effect.duration();
    auto run = [&](const char* key, const GraphicsColor& own, const Target& target, bool reports) {
        Ref<CABasicAnimation> a = animationWithKeyPath<CABasicAnimation>(key, 0, duration, effect.repeatCount(), half);
        const GraphicsColor from = Rgb(own);
        setFromColor(*a, from);
        const GraphicsColor to = target(from);
        setToColor(*a, to);
        if (hold) {
            // Shown at its end until the stop writes it on the layer.
            a->setRemovedOnCompletion(false);
            a->setFillMode(CAFillMode::kForwards);
            entry.held.emplace_back(key, to);
        }
        if (reports)
            a->setDelegate(effect.platformDelegate());
        // The key becomes a property of the layer (unset: the shape's own).
        if (!layer->colorForKey(key))
            layer->setColorForKey(key, std::nullopt);
        // Adding the key gives the fill and the line separate names within one group; stop needs
        // the exact names to remove them.
        const std::string name = effect.animationGroupName() + key;
        layer->addAnimation(*a, name);
        entry.keys.push_back(name);
    };
    if (fill)
        run(AnimatableFrameViewLayer::kFillKey, frame->shapeFillColor(), fill, primary);
    // The line reports only when no fill is animated, so an effect that animates both reports
    // once.
    if (stroke)
        run(AnimatableFrameViewLayer::kStrokeKey, frame->shapeStrokeColor(), stroke, primary && !fill);
    m_entries.push_back(std::move(entry));
    view.setNeedsDisplay();
    // Views started later join the link already running. If tick has ended it, a new one is made.
    if (!m_link) {
        m_link = CADisplayLink::displayLinkWithAction([this](CADisplayLink&) { tick(); });
        m_link->start();
    }
}

void ColorEffectRun::tick()
{
    // The loop does not stop at the first running view, because each view has to be redrawn. The
    // redraw is asked for before the running test, so the final colours are still painted on the
    // tick that ends the link.
    bool running = false;
    for (Entry& e : m_entries) {
        e.view->setNeedsDisplay();
        auto* frame = dynamic_cast<ShapeFrameView*>(e.view.get());
        AnimatedLayer* layer = frame ? frame->animatedLayer() : nullptr;
        running = running || (layer && layer->hasRunningAnimations());
    }
    // The entries stay after the link ends: stop still needs their names and held colours.
    if (!running && m_link) {
        m_link->invalidate();
        m_link = nullptr;
    }
}

void ColorEffectRun::stop(UIView& view)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.view.get() == &view; });
    if (it == m_entries.end())
        return;
    if (auto* frame = dynamic_cast<ShapeFrameView*>(&view)) {
        if (AnimatedLayer* layer = frame->animatedLayer()) {
            // With nothing held, removing the animations returns the layer to the colours it had
            // under these keys. Held targets are written after the removal and so remain as its
            // own values.
            for (const std::string& key : it->keys)
                layer->removeAnimationForKey(key);
            for (const auto& [key, color] : it->held)
                layer->setColorForKey(key, color);
        }
    }
    view.setNeedsDisplay();
    // The entry holds a reference to the view that may be the last one, so the view is not used
    // after this.
    m_entries.erase(it);
    if (m_entries.empty() && m_link) {
        m_link->invalidate();
        m_link = nullptr;
    }
}

// ---- The colour arithmetic ----

Vector<float, 3u> ShapeColorAnimation::rgbToHsl(float r, float g, float b) const
{
    const float max = std::max({ r, g, b }), min = std::min({ r, g, b });
    const float c = max - min, l = (max + min) / 2;
    // Greys leave here, before the divisions by c; black and white would also make the divisor of
    // the saturation 0. As an example of the other path, (0.8, 0.4, 0.4) has c = 0.4 and l = 0.6,
    // which gives hue 0 and saturation 0.5.
    if (max == min)
        return { 0, 0, l };
    float h;
    if (r == max)
        h = modf(g - b, 6) / c;
    else if (g == max)
        h = (b - r) / c + 2;
    else
        h = (r - g) / c + 4;
    // Until here h counts sixths of the circle; now a whole circle is 1.
    h = h / 6;
    const float s = c / (1 - std::fabs(2 * l - 1));
    return { h, s, l };
}

Vector<float, 3u> ShapeColorAnimation::hslToRgb(float h, float s, float l) const
{
    const float c = (1 - std::fabs(2 * l - 1)) * s;
    const float hh = 6 * h;
    const float x = c * (1 - std::fabs(modf(hh, 2) - 1));
    float r1 = 0, g1 = 0, b1 = 0;
    // The hue must lie in [0, 1). Outside it no branch matches, the three channels stay equal and
    // the result is grey.
    if (hh >= 0 && hh < 1) {
        r1 = c, g1 = x;
    } else if (hh >= 1 && hh < 2) {
        r1 = x, g1 = c;
    } else if (hh >= 2 && hh < 3) {
        g1 = c, b1 = x;
    } else if (hh >= 3 && hh < 4) {
        g1 = x, b1 = c;
    } else if (hh >= 4 && hh < 5) {
        r1 = x, b1 = c;
    } else if (hh >= 5 && hh < 6) {
        r1 = c, b1 = x;
    }
    const float m = l - c / 2;
    return { r1 + m, g1 + m, b1 + m };
}

// Turns the hue and keeps saturation and lightness. (0.8, 0.4, 0.4) turned by 180 goes from hue 0
// to 0.5, and c = x = 0.4 with m = 0.4 gives (0.4, 0.8, 0.8). A grey has no saturation, so it
// comes back unchanged.
GraphicsColor ShapeColorAnimation::colorWithHueFromColor(const GraphicsColor& color, float degrees) const
{
    const GraphicsColor c = Rgb(color);
    const float shift = std::isfinite(degrees) ? degrees / 360 : 0;
    Vector<float, 3u> hsl = rgbToHsl(float(c.red), float(c.green), float(c.blue));
    // Into [0, 1): a turn onto a whole circle is the colour again.
    float h = hsl.x() + shift;
    // Blue has hue 0.667; turned by 245 degrees it reaches 1.347, which wraps to 0.347. Negative
    // hues are brought into range here too.
    h = h - std::floor(h);
    // A tiny negative hue such as -1e-9 rounds to exactly 1 in float after the wrap, which
    // hslToRgb would turn grey. The negated test also catches NaN.
    if (!(h < 1))
        h = 0;
    Vector<float, 3u> rgb = hslToRgb(h, hsl.y(), hsl.z());
    return { rgb.x(), rgb.y(), rgb.z(), 1 };
}

// The result is a grey: each channel goes the full way to the plain mean of the three, so (0.8,
// 0.4, 0.4) becomes about 0.533 in each.
GraphicsColor ShapeColorAnimation::saturatedColorFromColor(const GraphicsColor& color) const
{
    const GraphicsColor c = Rgb(color);
    const float r = float(c.red), g = float(c.green), b = float(c.blue);
    const float mean = (r + g + b) / 3;
    return { r + 1.0f * (mean - r), g + 1.0f * (mean - g), b + 1.0f * (mean - b), 1 };
}

// Each channel covers three quarters of its distance to 1: 0.4 becomes 0.85, and white stays
// white.
GraphicsColor ShapeColorAnimation::lightenedColorFromColor(const GraphicsColor& color) const
{
    const GraphicsColor c = Rgb(color);
    auto up = [](double v) { return float(v) + 0.75f * (1 - float(v)); };
    return { up(c.red), up(c.green), up(c.blue), 1 };
}

// Each channel is halved, so 0.8 becomes 0.4 and black stays black.
GraphicsColor ShapeColorAnimation::darkenedColorFromColor(const GraphicsColor& color) const
{
    const GraphicsColor c = Rgb(color);
    auto down = [](double v) { return float(v) + 0.5f * (0 - float(v)); };
    return { down(c.red), down(c.green), down(c.blue), 1 };
}

void ShapeColorAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    // The one function serves both colours, but each target is computed from that colour's own
    // start, so fill and line can end up different.
    const ColorEffectRun::Target target = [this](const GraphicsColor& c) { return targetFromColor(c); };
    m_run.start(*this, view, primary, target, target);
}

void ShapeColorAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    // The base clears the delegate first: the removal reports nothing.
    BuiltinAnimation::stopWithView(view, primary, finished);
    m_run.stop(view);
}

GraphicsColor ComplementaryColorAnimation::targetFromColor(const GraphicsColor& c) const
{
    // Pure red goes to about (0, 1, 0.08).
    return colorWithHueFromColor(c, 125);
}

GraphicsColor ComplementaryColor2Animation::targetFromColor(const GraphicsColor& c) const
{
    // Pure red goes to about (0.08, 0, 1).
    return colorWithHueFromColor(c, 245);
}

GraphicsColor ContrastingColorAnimation::targetFromColor(const GraphicsColor& c) const
{
    return colorWithHueFromColor(c, 180);
}

GraphicsColor DarkenAnimation::targetFromColor(const GraphicsColor& c) const
{
    return darkenedColorFromColor(c);
}

GraphicsColor DesaturateAnimation::targetFromColor(const GraphicsColor& c) const
{
    return saturatedColorFromColor(c);
}

GraphicsColor LightenAnimation::targetFromColor(const GraphicsColor& c) const
{
    return lightenedColorFromColor(c);
}

// ---- Fixed colours and the pulse ----

namespace {

// The file's colour, else the fixed one.
ColorEffectRun::Target FixedTarget(const BuiltinAnimation& effect)
{
    // The colour is copied into the function, which therefore does not depend on the effect
    // afterwards.
    const GraphicsColor to = effect.colorParam() ? Rgb(*effect.colorParam()) : kColorBuildTarget;
    return [to](const GraphicsColor&) { return to; };
}

} // namespace

void FillColorAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    // The last argument is the hold: a colour from colorParam stays after the stop, while the
    // fallback colour is dropped with the animation.
    m_run.start(*this, view, primary, FixedTarget(*this), {}, false, bool(colorParam()));
}

void ObjectColorAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    m_run.start(*this, view, primary, FixedTarget(*this), {}, false, bool(colorParam()));
}

void LineColorAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    // With no fill target, the line's animation is the one that reports.
    m_run.start(*this, view, primary, {}, FixedTarget(*this), false, bool(colorParam()));
}

void ColorPulseAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    // The fill goes to white in half the duration and back in the other half. Nothing is held, so
    // the stop leaves no colour behind.
    m_run.start(
        *this, view, primary,
        [](const GraphicsColor&) {
            return GraphicsColor { 1, 1, 1, 1 };
        },
        {}, true);
}

void FillColorAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    // The base clears the delegate first: the removal reports nothing.
    BuiltinAnimation::stopWithView(view, primary, finished);
    m_run.stop(view);
}

void ObjectColorAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    // The base clears the delegate first: the removal reports nothing.
    BuiltinAnimation::stopWithView(view, primary, finished);
    m_run.stop(view);
}

void LineColorAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    // The base clears the delegate first: the removal reports nothing.
    BuiltinAnimation::stopWithView(view, primary, finished);
    m_run.stop(view);
}

void ColorPulseAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    // The base clears the delegate first: the removal reports nothing.
    BuiltinAnimation::stopWithView(view, primary, finished);
    m_run.stop(view);
}

} // namespace kelmo
