/*
 * Changes slides by opacity, by a moving mask or at once. Fade and cut share one flipOver that
 * sets two opacity rows and leaves the rest to KeyframeTransition, while none has no key paths and
 * reports by itself. The wipe overrides start() and stop() instead: start() hangs a gradient mask
 * on the outgoing slide and moves it, and stop() takes the mask and its animation off again.
 */
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"

namespace kelmo {

void registerFadeCutNoneWipeTransitions()
{
    BuiltinTransition::registerTransitionClass<FadeTransition>("FadeTransition");
    BuiltinTransition::registerTransitionClass<CutTransition>("CutTransition");
    BuiltinTransition::registerTransitionClass<NoneTransition>("NoneTransition");
    BuiltinTransition::registerTransitionClass<WipeTransition>("WipeTransition");
}

// ---- Fade and cut ----

TransitionOptionsMenu FadeTransition::optionsArray()
{
    return { { 0, "!Smoothly!" }, { kOptionThroughBlack, "!Through Black!" } };
}

TransitionOptionsMenu CutTransition::optionsArray()
{
    return { { 0, "!None!" }, { kOptionThroughBlack, "!Through Black!" } };
}

void FadeTransition::flipOver()
{
    // Through black has a middle frame in which both slides are at 0. CutTransition inherits these
    // values and differs by kOptionDiscrete.
    if (effectiveOptions() & kOptionThroughBlack)
        setValuesArray({ { 1.0, 0.0, 0.0 }, { 0.0, 0.0, 1.0 } });
    else
        setValuesArray({ { 1.0, 0.0 }, { 0.0, 1.0 } });
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

// ---- None ----

void NoneTransition::flipOver()
{
    // The base class runs first, so the report comes after its work; with no key paths there is no
    // animation whose end could bring that report.
    KeyframeTransition::flipOver();
    reportStopped(true);
}

// ---- Wipe ----

TransitionOptionsMenu WipeTransition::optionsArray()
{
    return { { 4, "!From Right!" }, { 2, "!From Top!" }, { 1, "!From Left!" }, { 8, "!From Bottom!" },
        { 6, "!From Top-Right!" }, { 12, "!From Bottom-Right!" }, { 3, "!From Top-Left!" },
        { 9, "!From Bottom-Left!" } };
}

// For W = 400, H = 300 from the left, g is 200 and the layer 1000 by 300, clear up to x = 400 and
// white from 600. Its centre runs from -100 to 500, so its left edge goes from -600 to 0: the
// slide first lies under 600 to 1000, all white, and at the end under 0 to 400, all clear.
WipeTransition::Geometry WipeTransition::geometry(uint32_t options, double W, double H)
{
    const int hor = (options & (kOptionFromLeft | kOptionFromRight)) ? 1 : 0;
    const int ver = (options & (kOptionFromTop | kOptionFromBottom)) ? 1 : 0;
    const int sx = hor * ((options & kOptionFromLeft) ? 1 : -1);
    const int sy = ver * ((options & kOptionFromTop) ? 1 : -1);
    // A diagonal wipe uses W / 2 on both axes. An axis not in use has sign 0 and so no travel.
    const double g = hor ? W / 2 : H / 2;
    Geometry out;
    out.layerWidth = W + hor * (W + g);
    out.layerHeight = H + ver * (H + g);
    // The band is g wide, clear on the side the wipe comes from, and lies
    // just beyond the slide's far edge (in the layer) on each axis, by that
    // axis's own sign: the slide shows whole at the start, when the layer
    // is displaced by -(extent + g) (sign +1) or at its frame (sign -1),
    // and is wholly uncovered at the end.
    const double bandX = W + g * (1 - sx) / 2, bandY = H + g * (1 - sy) / 2;
    out.startPoint = { hor ? bandX / out.layerWidth : 0, ver ? bandY / out.layerHeight : 0 };
    out.endPoint = { hor ? (bandX + sx * g) / out.layerWidth : 0, ver ? (bandY + sy * g) / out.layerHeight : 0 };
    const GraphicsPoint p { out.layerWidth / 2, out.layerHeight / 2 };
    const double stepX = sx * (W + g) / 2, stepY = sy * (H + g) / 2;
    out.from = { p.x - stepX * (sx + 1), p.y - stepY * (sy + 1) };
    out.to = { out.from.x + 2 * stepX, out.from.y + 2 * stepY };
    return out;
}

void WipeTransition::start()
{
    Ref<WipeTransition> protect(*this);
    PropertyTransition::start();
    if (!m_firstView || !boundsUsable()) {
        addPlaceholderAnimation();
        return;
    }
    const GraphicsRect bounds = m_firstView->bounds();
    const Geometry g = geometry(effectiveOptions(), bounds.width, bounds.height);
    m_gradient = CAGradientLayer::Create();
    m_gradient->setColors({ { 1, 1, 1, 0 }, { 1, 1, 1, 1 } });
    m_gradient->setStartPoint(g.startPoint);
    m_gradient->setEndPoint(g.endPoint);
    m_gradient->setFrame({ bounds.x, bounds.y, g.layerWidth, g.layerHeight });
    // Above the incoming slide, masked: the incoming shows where it is clear.
    m_parentView->addSubview(*m_firstView);
    m_firstView->layer().setMask(m_gradient.get());
    // This is the origin of the bounds, since the frame was set from it; geometry() counts from 0.
    const GraphicsPoint offset { m_gradient->position().x - g.layerWidth / 2,
        m_gradient->position().y - g.layerHeight / 2 };
    Ref<CABasicAnimation> move = CABasicAnimation::animationWithKeyPath("position");
    move->setDuration(duration());
    move->setBeginTime(CACurrentMediaTime());
    move->setDelegate(RefPtr<CAAnimationDelegate>(this));
    const GraphicsPoint from { g.from.x + offset.x, g.from.y + offset.y }, to { g.to.x + offset.x, g.to.y + offset.y };
    setFromPoint(*move, from);
    setToPoint(*move, to);
    addToLayer(*move, *m_gradient);
    // The model takes the end position, so the slide stays uncovered once the animation is gone.
    // From the right, the position left by setFrame would show it whole again.
    m_gradient->setPosition(to);
}

void WipeTransition::stop()
{
    if (!started() || !beginStop())
        return;
    // The animation holds this object as its delegate, so removing it could drop the last
    // reference in the middle of the call.
    Ref<WipeTransition> protect(*this);
    if (m_firstView) {
        if (CALayer* mask = m_firstView->layer().mask())
            mask->removeAllAnimations();
        m_firstView->layer().setMask(nullptr);
    }
    m_gradient = nullptr;
    stopViews();
}

} // namespace kelmo
