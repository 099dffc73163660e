/*
 * Runs the split and wipe effects by building gradient layers as a view's mask and animating their
 * positions or scale. A start first runs the base class's start for the view, then picks a
 * geometry from the effective options, adds explicit animations and sets resting values on the
 * layers themselves. A mask uses alpha alone, so white shows the view and clear white hides it.
 * The animation that reports takes the effect's shared platform delegate, and only for the primary
 * view.
 */
#include "App/Classes/Animations/Builds/SplitWipeAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/UI/CATransform3D.h"

namespace kelmo {

namespace {

const GraphicsColor kWhite { 1, 1, 1, 1 };
const GraphicsColor kClear { 1, 1, 1, 0 };

} // namespace

void registerSplitWipeAnimations()
{
    BuiltinAnimation::registerAnimationClass<SplitAnimation>("SplitAnimation");
    BuiltinAnimation::registerAnimationClass<WipeAnimation>("WipeAnimation");
}

// ---- Split ----

std::vector<std::pair<uint32_t, const char*>> SplitAnimation::optionsArray()
{
    // Each value joins a line direction with a movement: 0x10 is in both horizontal entries and
    // 0x20 in both vertical ones, while 0x40 goes with In and 0x80 with Out.
    return { { 0x50, "!Horizontal In!" }, { 0x90, "!Horizontal Out!" }, { 0x60, "!Vertical In!" },
        { 0xA0, "!Vertical Out!" } };
}

void SplitAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    const uint32_t options = effectiveOptions();
    const bool out = options & kOptionOut;
    const bool horizontal = options & kOptionHorizontal;
    const bool exit = options & kOptionExit;
    const double f = kSoftEdge;
    const GraphicsRect bounds = view.bounds();
    const double w = bounds.width, h = bounds.height;
    Ref<CALayer> mask = CALayer::Create();
    mask->setFrame(bounds);

    // The animation carries its own from and to values, so the layer's position can be set to the
    // end value at once; without that the layer would jump back when the animation no longer
    // applies.
    auto moving = [&](CALayer& layer, GraphicsPoint from, GraphicsPoint to, bool reports) {
        Ref<CABasicAnimation> animation
            = animationWithKeyPath<CABasicAnimation>("position", 0, duration(), repeatCount(), false);
        setFromPoint(*animation, from);
        setToPoint(*animation, to);
        if (reports && primary)
            animation->setDelegate(platformDelegate());
        addToLayer(*animation, layer);
        layer.setPosition(to);
    };

    if (out) {
        Ref<CAGradientLayer> band = CAGradientLayer::Create();
        band->setFrame(bounds);
        band->setColors({ kClear, kWhite, kWhite, kClear });
        band->setLocations({ 0, f, 1 - f, 1 });
        band->setStartPoint({ 0, 0 });
        band->setEndPoint(horizontal ? GraphicsPoint { 0, 1 } : GraphicsPoint { 1, 0 });
        mask->addSublayer(band);
        // Sublayers are placed in the mask's own space, which starts at 0,0, so the band is
        // centred again in case the view's bounds have another origin.
        band->setPosition({ w / 2, h / 2 });
        Ref<CABasicAnimation> grow = animationWithKeyPath<CABasicAnimation>(
            horizontal ? "transform.scale.y" : "transform.scale.x", 0, duration(), repeatCount(), false);
        setFromFloat(*grow, 0);
        // At a scale of 1.2 the band reaches 0.6 of the extent from the centre, past the view's
        // edge at 0.5.
        setToFloat(*grow, float(1 + 2 * f));
        if (primary)
            grow->setDelegate(platformDelegate());
        addToLayer(*grow, *band);
        band->setTransform(CATransform3D::Scaling(1 + 2 * f, 1 + 2 * f, 1));
    } else {
        Ref<CAGradientLayer> first = CAGradientLayer::Create();
        Ref<CAGradientLayer> second = CAGradientLayer::Create();
        first->setFrame(bounds);
        second->setFrame(bounds);
        // Both layers are as large as the view and opaque except for a fade over a tenth of their
        // length, at the end of the first and at the start of the second. Beyond the gradient's
        // start and end points the nearest colour carries on.
        first->setColors({ kWhite, kClear });
        second->setColors({ kClear, kWhite });
        if (horizontal) {
            first->setStartPoint({ 0, 1 - f });
            first->setEndPoint({ 0, 1 });
            second->setStartPoint({ 0, 0 });
            second->setEndPoint({ 0, f });
        } else {
            first->setStartPoint({ 1 - f, 0 });
            first->setEndPoint({ 1, 0 });
            second->setStartPoint({ 0, 0 });
            second->setEndPoint({ f, 0 });
        }
        // On an entrance these masks stay over the whole of their layers and cut nothing; the exit
        // moves them.
        Ref<CALayer> firstMask = CALayer::Create();
        Ref<CALayer> secondMask = CALayer::Create();
        for (CALayer* edgeMask : { firstMask.get(), secondMask.get() }) {
            edgeMask->setFrame({ 0, 0, w, h });
            edgeMask->setBackgroundColor(kWhite);
        }
        first->setMask(firstMask.get());
        second->setMask(secondMask.get());
        mask->addSublayer(first);
        mask->addSublayer(second);
        if (!exit) {
            if (horizontal) {
                // The opaque parts meet at the centre line. For h = 200 the first layer ends
                // centred at 20, covering -80 to 120 and opaque up to 100; the second ends centred
                // at 180, opaque from 100 on.
                moving(*first, { w / 2, -0.5 * h }, { w / 2, f * h }, true);
                moving(*second, { w / 2, 1.5 * h }, { w / 2, (1 - f) * h }, false);
            } else {
                moving(*first, { -0.5 * w, h / 2 }, { f * w, h / 2 }, true);
                moving(*second, { 1.5 * w, h / 2 }, { (1 - f) * w, h / 2 }, false);
            }
        } else if (horizontal) {
            moving(*first, { w / 2, h / 2 }, { w / 2, 0 }, true);
            moving(*second, { w / 2, h / 2 }, { w / 2, h }, false);
            // Each mask moves against its layer at the same pace, so it stays still in the view
            // and holds the layer to one half. For h = 200 the first layer's top goes from 0 to
            // -100 while its mask's top goes from 100 to 200 inside it, which is always 100 in the
            // view. Changing one motion's timing alone would break this.
            moving(*firstMask, { w / 2, h }, { w / 2, 1.5 * h }, false);
            moving(*secondMask, { w / 2, 0 }, { w / 2, -0.5 * h }, false);
        } else {
            moving(*first, { w / 2, h / 2 }, { 0, h / 2 }, true);
            moving(*second, { w / 2, h / 2 }, { w, h / 2 }, false);
            moving(*firstMask, { w, h / 2 }, { 1.5 * w, h / 2 }, false);
            moving(*secondMask, { 0, h / 2 }, { -0.5 * w, h / 2 }, false);
        }
    }
    view.setMask(mask.get());
}

// ---- Wipe ----

std::vector<std::pair<uint32_t, const char*>> WipeAnimation::optionsArray()
{
    return { { 4, "!From Right!" }, { 2, "!From Top!" }, { 1, "!From Left!" }, { 8, "!From Bottom!" } };
}

void WipeAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    const double f = kSoftEdge;
    const uint32_t options = effectiveOptions();
    const bool exit = options & kOptionExit;
    Ref<CAGradientLayer> layer = CAGradientLayer::Create();
    setGradient(layer);
    // With no locations set, the colours lie evenly along the gradient, so the fade ends halfway.
    // For w = 300 the layer is 600 wide, the gradient spans 60 and the fade takes 30, a tenth of
    // the view.
    layer->setColors({ kClear, kWhite, kWhite });

    enum class Form { kOpaqueRight, kOpaqueLeft, kOpaqueBelow, kOpaqueAbove };
    // The default also serves options with no side bit. If several are set, the first matching
    // test decides.
    Form form = Form::kOpaqueAbove;
    if (!exit) {
        if (options & kOptionFromLeft)
            form = Form::kOpaqueRight;
        else if (options & kOptionFromRight)
            form = Form::kOpaqueLeft;
        else if (options & kOptionFromTop)
            form = Form::kOpaqueBelow;
    } else {
        if (options & kOptionFromRight)
            form = Form::kOpaqueRight;
        else if (options & kOptionFromLeft)
            form = Form::kOpaqueLeft;
        else if (options & kOptionFromBottom)
            form = Form::kOpaqueBelow;
    }
    const GraphicsRect b = view.bounds();
    const double x = b.x, y = b.y, w = b.width, h = b.height;
    GraphicsPoint outside, inside, resting;
    switch (form) {
    case Form::kOpaqueRight:
        layer->setFrame({ x, y, 2 * w, h });
        layer->setStartPoint({ 0, 0 });
        layer->setEndPoint({ f, 0 });
        // For w = 300 the outside centre of 600 puts the layer at 300 to 900, beyond the view. The
        // inside centre of 270 puts it at -30 to 570, opaque from 0. The resting centre of 0 keeps
        // the view in the opaque part, for entrances and exits alike.
        outside = { 2 * w, h / 2 };
        inside = { (1 - f) * w, h / 2 };
        resting = { 0, h / 2 };
        break;
    case Form::kOpaqueLeft:
        layer->setFrame({ x, y, 2 * w, h });
        layer->setStartPoint({ 1, 0 });
        layer->setEndPoint({ 1 - f, 0 });
        outside = { -w, h / 2 };
        inside = { f * w, h / 2 };
        resting = { w, h / 2 };
        break;
    case Form::kOpaqueBelow:
        layer->setFrame({ x, y, w, 2 * h });
        layer->setStartPoint({ 0, 0 });
        layer->setEndPoint({ 0, f });
        outside = { w / 2, 2 * h };
        inside = { w / 2, (1 - f) * h };
        resting = { w / 2, 0 };
        break;
    case Form::kOpaqueAbove:
        layer->setFrame({ x, y, w, 2 * h });
        layer->setStartPoint({ 0, 1 });
        layer->setEndPoint({ 0, 1 - f });
        outside = { w / 2, -h };
        inside = { w / 2, f * h };
        resting = { w / 2, h };
        break;
    }
    view.setMask(layer.get());
    Ref<CABasicAnimation> sweep
        = animationWithKeyPath<CABasicAnimation>("position", 0, duration(), repeatCount(), false);
    setFromPoint(*sweep, exit ? inside : outside);
    setToPoint(*sweep, exit ? outside : inside);
    if (primary)
        sweep->setDelegate(platformDelegate());
    addToLayer(*sweep, *layer);
    layer->setPosition(resting);
}

} // namespace kelmo
