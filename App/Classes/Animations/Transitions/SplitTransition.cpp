/*
 * Shows the outgoing slide through a mask of two gradient slabs, each as large as the slide and
 * soft along one edge, that travel across it. geometry works out the paths of the slabs' centres,
 * start builds the mask and sets both moving, and stop clears the animations and the mask before
 * the base class ends the run. The mask hangs on the first view's layer, where stop finds it
 * again.
 */
#include "App/Classes/Animations/Transitions/SplitTransition.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"

namespace kelmo {

void registerSplitTransition()
{
    BuiltinTransition::registerTransitionClass<SplitTransition>("SplitTransition");
}

// Each value joins an axis bit (0x10 or 0x20) to a direction bit (0x40 or 0x80), within the 0xF0
// of allowedOptions: 0x50 is 0x10 | 0x40.
TransitionOptionsMenu SplitTransition::optionsArray()
{
    return { { 0x50, "!Horizontal In!" }, { 0x90, "!Horizontal Out!" }, { 0x60, "!Vertical In!" },
        { 0xA0, "!Vertical Out!" } };
}

// Outward with W = 800, the first centre goes from 200 to -400. At 200 its slab spans -200 to 600,
// solid up to 400 and clear at 600; the second, centred at 600, is clear at 200 and solid from
// 400. They meet on the middle line, so the slide starts fully covered.
SplitTransition::Geometry SplitTransition::geometry(uint32_t options, double W, double H)
{
    const bool out = options & kOptionOut;
    const bool horizontal = options & kOptionHorizontal;
    const double f = kEdge;
    Geometry g;
    auto narrow = [](double x, double y) { return GraphicsPoint { double(float(x)), double(float(y)) }; };
    if (!horizontal) {
        g.g1From = narrow(out ? f * W : -W / 2, H / 2);
        g.g1To = narrow(out ? -W / 2 : f * W, H / 2);
        g.g2From = narrow(out ? (1 - f) * W : 1.5 * W, H / 2);
        g.g2To = narrow(out ? 1.5 * W : (1 - f) * W, H / 2);
    } else {
        g.g1From = narrow(W / 2, out ? f * H : -H / 2);
        g.g1To = narrow(W / 2, out ? -H / 2 : f * H);
        g.g2From = narrow(W / 2, out ? (1 - f) * H : 1.5 * H);
        g.g2To = narrow(W / 2, out ? 1.5 * H : (1 - f) * H);
    }
    return g;
}

void SplitTransition::start()
{
    Ref<SplitTransition> protect(*this);
    // Its own start: no backgrounds, and the started flag stays clear.
    beginRun();
    m_firstView = addSlideView(m_firstImage.get());
    m_secondView = addSlideView(m_secondImage.get());
    m_secondView->setHidden(true);
    if (!boundsUsable()) {
        addPlaceholderAnimation();
        return;
    }
    const GraphicsRect bounds = m_firstView->bounds();
    const double W = bounds.width, H = bounds.height, f = kEdge;
    const bool horizontal = effectiveOptions() & kOptionHorizontal;
    const Geometry g = geometry(effectiveOptions(), W, H);
    Ref<CAGradientLayer> g1 = CAGradientLayer::Create();
    g1->setColors({ { 1, 1, 1, 1 }, { 1, 1, 1, 0 } });
    g1->setFrame(bounds);
    g1->setStartPoint(horizontal ? GraphicsPoint { 0, 1 - f } : GraphicsPoint { 1 - f, 0 });
    g1->setEndPoint(horizontal ? GraphicsPoint { 0, 1 } : GraphicsPoint { 1, 0 });
    Ref<CAGradientLayer> g2 = CAGradientLayer::Create();
    g2->setColors({ { 1, 1, 1, 0 }, { 1, 1, 1, 1 } });
    g2->setFrame(bounds);
    g2->setStartPoint({ 0, 0 });
    g2->setEndPoint(horizontal ? GraphicsPoint { 0, f } : GraphicsPoint { f, 0 });
    Ref<CALayer> mask = CALayer::Create();
    mask->setFrame(bounds);
    mask->addSublayer(*g1);
    mask->addSublayer(*g2);
    m_firstView->layer().setMask(mask.get());
    auto place = [this, H](CAGradientLayer& layer, GraphicsPoint from, GraphicsPoint to, bool reports) {
        Ref<CABasicAnimation> move = CABasicAnimation::animationWithKeyPath("position");
        setFromPoint(*move, from);
        setToPoint(*move, to);
        move->setDuration(duration());
        move->setBeginTime(CACurrentMediaTime());
        if (reports)
            move->setDelegate(RefPtr<CAAnimationDelegate>(this));
        addToLayer(*move, layer);
        // The animation overrides this resting place while it runs. Once it is gone the slab lies
        // from -1.5H to -0.5H, off the slide, so the outgoing slide does not flash back.
        layer.setPosition({ 0, -H });
    };
    // Both moves last equally long, so one delegate is enough and the end is reported once.
    place(*g1, g.g1From, g.g1To, true);
    place(*g2, g.g2From, g.g2To, false);
}

void SplitTransition::stop()
{
    if (!beginStop())
        return;
    Ref<SplitTransition> protect(*this);
    if (m_firstView) {
        if (CALayer* mask = m_firstView->layer().mask()) {
            // Walks a copy, so a change to the sublayer list during removal cannot upset the loop.
            for (const Ref<CALayer>& piece : std::vector<Ref<CALayer>>(mask->sublayers()))
                piece->removeAllAnimations();
        }
        m_firstView->layer().setMask(nullptr);
    }
    BuiltinTransition::stop();
}

} // namespace kelmo
