/*
 * Three build effects start on a view and later report that they have stopped. Appear adds
 * paragraphs to a text view's visible set and reports its end from a delayed call, while fly and
 * peek animate the layer position and hear of the end through the animation delegate. Peek also
 * installs a moving gradient mask on each view, which has to be taken off again when the effect
 * stops. In fly and peek the exit option swaps the two ends of the motion.
 */
#include "App/Classes/Animations/Builds/AppearFlyPeekAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

void registerAppearFlyPeekAnimations()
{
    // Each class is tied to a string equal to its own name. Renaming a class does not change the
    // string, so the two have to be considered separately.
    BuiltinAnimation::registerAnimationClass<AppearDisappearAnimation>("AppearDisappearAnimation");
    BuiltinAnimation::registerAnimationClass<FlyInOutAnimation>("FlyInOutAnimation");
    BuiltinAnimation::registerAnimationClass<PeekInOutAnimation>("PeekInOutAnimation");
}

// ---- Appear ----

void AppearDisappearAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    if (!isTextAnimation())
        return;
    ShapeTextView* textView = textViewOfAnimatedView(view);
    // The assertion expects both a text view and a visible set. The tests after it cover a missing
    // one wherever execution carries on past the assertion.
    KELMO_BASIC_ASSERT(textView && textView->visibleParagraphs());
    if (!textView)
        return;
    if (!textView->visibleParagraphs())
        textView->setVisibleParagraphs(IndexSet());
    // An end below the start names no paragraph.
    if (endParagraph() >= startParagraph())
        textView->mutableVisibleParagraphs()->addIndexesInRange(
            startParagraph(), uint64_t(endParagraph()) - startParagraph() + 1);
    // Redrawing comes last so that the pages are drawn with the enlarged set.
    textView->redrawPages();
}

void AppearDisappearAnimation::start()
{
    ViewAnimation::start();
    // This class adds no layer animation whose delegate could announce the end, so the run loop
    // calls doLater after the delay. The cast in the lambda relies on the target being the object
    // passed here.
    UIApplication::runLoop().PerformAfterDelay(*this, "doLater", kReportDelay,
        [](Object& target) { static_cast<AppearDisappearAnimation&>(target).doLater(); });
}

void AppearDisappearAnimation::doLater()
{
    reportStopped(true);
}

// ---- Fly ----

std::vector<std::pair<uint32_t, const char*>> FlyInOutAnimation::optionsArray()
{
    // The diagonal numbers are sums of their sides: 9 is 8 (bottom) + 1 (left), 3 is 1 + 2, 6 is 2
    // + 4 and 12 is 4 + 8. Peek lists just the four single sides, as its motion runs along one
    // axis.
    return { { 8, "!From Bottom!" }, { 9, "!From Bottom-Left!" }, { 1, "!From Left!" }, { 3, "!From Top-Left!" },
        { 2, "!From Top!" }, { 6, "!From Top-Right!" }, { 4, "!From Right!" }, { 12, "!From Bottom-Right!" } };
}

void FlyInOutAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    Ref<CABasicAnimation> animation
        = animationWithKeyPath<CABasicAnimation>("position", 0, duration(), repeatCount(), false);
    const GraphicsPoint p = view.position();
    const Vector<float, 2u> start = startingPointWithView(view, true);
    const GraphicsPoint q { start.x, start.y };
    const bool exit = effectiveOptions() & kOptionExit;
    // p is the view's own position and q the outer point: an entrance runs from q to p, an exit
    // from p to q.
    setFromPoint(*animation, exit ? p : q);
    setToPoint(*animation, exit ? q : p);
    if (primary)
        animation->setDelegate(platformDelegate());
    addAnimation(view, *animation, animationGroupName());
}

// ---- Peek ----

std::vector<std::pair<uint32_t, const char*>> PeekInOutAnimation::optionsArray()
{
    return { { 8, "!From Bottom!" }, { 1, "!From Left!" }, { 4, "!From Right!" }, { 2, "!From Top!" } };
}

void PeekInOutAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    const double t = kFadeFraction;
    const GraphicsRect bounds = view.bounds();
    const double w = float(bounds.width), h = float(bounds.height);
    const GraphicsPoint p = view.position();
    const uint32_t options = effectiveOptions();
    const bool exit = options & kOptionExit;
    const bool a = options & (exit ? kOptionFromRight : kOptionFromLeft);
    const bool b = options & (exit ? kOptionFromBottom : kOptionFromTop);
    const bool c = options & (exit ? kOptionFromLeft : kOptionFromRight);
    // The horizontal case wins if flags for both axes are set. There is no flag for the fourth
    // edge: with a, b and c all false, the else branches below handle it.
    const bool horizontal = a || c;

    Ref<CAGradientLayer> mask = CAGradientLayer::Create();
    mask->setFrame(bounds);
    const GraphicsColor white { 1, 1, 1, 1 }, clear { 1, 1, 1, 0 };
    if (a || b)
        mask->setColors({ white, clear });
    else
        mask->setColors({ clear, white });
    if (horizontal) {
        // The fade covers a band of width t at one edge. If t were 0.1, a would fade from white at
        // 0.9 to clear at 1, and c from clear at 0 to white at 0.1. A mask works by alpha, so
        // white shows the view and clear hides it.
        mask->setStartPoint({ a ? 1 - t : 0, 0 });
        mask->setEndPoint({ a ? 1 : t, 0 });
    } else {
        mask->setStartPoint({ 0, b ? 1 - t : 0 });
        mask->setEndPoint({ 0, b ? 1 : t });
    }
    m_masks.install(view, mask);

    const GraphicsPoint centre { w / 2, h / 2 };
    const GraphicsPoint far
        = horizontal ? GraphicsPoint { a ? -w : 2 * w, h / 2 } : GraphicsPoint { w / 2, b ? -h : 2 * h };
    Ref<CABasicAnimation> maskMotion
        = animationWithKeyPath<CABasicAnimation>("position", 0, duration(), repeatCount(), false);
    setFromPoint(*maskMotion, exit ? centre : far);
    setToPoint(*maskMotion, exit ? far : centre);
    addToLayer(*maskMotion, *mask);

    // The view's offset cancels the mask's. With w = 100, p.x = 300, a centred anchor and a set,
    // the view goes from 450 to 300 while the mask centre goes from -100 to 50 inside it, so the
    // mask stays at 300 on screen: 400 - 100 at the start, 250 + 50 at the end. Both motions need
    // the same timing, or this window drifts.
    const GraphicsPoint v = horizontal ? GraphicsPoint { a ? p.x + 1.5 * w : p.x - 1.5 * w, p.y }
                                       : GraphicsPoint { p.x, b ? p.y + 1.5 * h : p.y - 1.5 * h };
    Ref<CABasicAnimation> viewMotion
        = animationWithKeyPath<CABasicAnimation>("position", 0, duration(), repeatCount(), false);
    setFromPoint(*viewMotion, exit ? p : v);
    setToPoint(*viewMotion, exit ? v : p);
    // Only the view's motion gets the delegate, not the mask's, so one primary view does not
    // report its end twice.
    if (primary)
        viewMotion->setDelegate(platformDelegate());
    addAnimation(view, *viewMotion, animationGroupName());
}

void PeekInOutAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    // A mask left in place would go on fading one edge of the resting view.
    m_masks.remove(view);
    SimpleAnimation::stopWithView(view, primary, finished);
}

void PeekInOutAnimation::animationDidStop(CAAnimation& animation, bool finished)
{
    // Holds a reference until the method returns, in case handling the stop releases the last
    // other one.
    Ref<PeekInOutAnimation> protect(*this);
    // The delegate is set for the primary view alone, so this one callback clears the masks of all
    // the views.
    m_masks.removeAll();
    SimpleAnimation::animationDidStop(animation, finished);
}

} // namespace kelmo
