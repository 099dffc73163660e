/*
 * Builds entrances and exits from short lists of single-property animations, called legs. A
 * startWithView runs its base class's start, describes the entrance through Leg or Swivel, and
 * hands the list to AddLegs, which adds the legs in order and lets the last one report. The
 * direction is read from the exit option inside Leg and Swivel, so callers write the entrance
 * values only; the zoom's move is the exception and swaps its own points. The order of a list
 * therefore matters: it decides which leg signals the end.
 */
#include "App/Classes/Animations/Builds/FadeZoomTurnAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"

#include <cmath>

namespace kelmo {

// A new build class needs a line here as well as its declaration; the name string matches the
// class's className().
void registerFadeZoomTurnAnimations()
{
    BuiltinAnimation::registerAnimationClass<FadeAnimation>("FadeAnimation");
    BuiltinAnimation::registerAnimationClass<FadedZoomAnimation>("FadedZoomAnimation");
    BuiltinAnimation::registerAnimationClass<FadedSwivelAnimation>("FadedSwivelAnimation");
    BuiltinAnimation::registerAnimationClass<SwivelAnimation>("SwivelAnimation");
    BuiltinAnimation::registerAnimationClass<SpinnerAnimation>("SpinnerAnimation");
    BuiltinAnimation::registerAnimationClass<PinwheelAnimation>("PinwheelAnimation");
    BuiltinAnimation::registerAnimationClass<ZoomAnimation>("ZoomAnimation");
    BuiltinAnimation::registerAnimationClass<ExpandContractAnimation>("ExpandContractAnimation");
    BuiltinAnimation::registerAnimationClass<GrowShrinkAndTurnAnimation>("GrowShrinkAndTurnAnimation");
}

namespace {

// One property from the entrance's from to its to; the exit swaps them.
Ref<CABasicAnimation> Leg(BuiltinAnimation& effect, const char* keyPath, float from, float to, const char* timing)
{
    Ref<CABasicAnimation> animation = turnOfObject(
        animationWithKeyPath<CABasicAnimation>(keyPath, 0, effect.duration(), effect.repeatCount(), false));
    // Only the exit bit is tested, so options with neither direction bit play as an entrance. For
    // a fade from 0 to 1, the exit runs from 1 to 0.
    const bool exit = effect.effectiveOptions() & kOptionExit;
    setFromFloat(*animation, exit ? to : from);
    setToFloat(*animation, exit ? from : to);
    // A null timing sets no curve on the leg, leaving whatever the animation already has.
    if (timing)
        animation->setTimingFunction(CAMediaTimingFunction::functionWithName(timing));
    return animation;
}

// Adds the legs in order; the last reports to the effect on the primary
// view.
void AddLegs(BuiltinAnimation& effect, UIView& view, bool primary, std::initializer_list<Ref<CABasicAnimation>> legs)
{
    // The last leg is found first and then matched by address, so its delegate can be set before
    // it is added. An empty list leaves this null and adds nothing.
    const CABasicAnimation* last = nullptr;
    for (const Ref<CABasicAnimation>& leg : legs)
        last = leg.get();
    for (const Ref<CABasicAnimation>& leg : legs) {
        if (primary && leg.get() == last)
            leg->setDelegate(effect.platformDelegate());
        addAnimation(view, *leg, effect.animationGroupName());
    }
}

// The flip about the vertical axis: 1.25 passes of duration / 2.5 there
// and back, the entrance starting a sixth of the duration in.
Ref<CABasicAnimation> Swivel(BuiltinAnimation& effect)
{
    const bool exit = effect.effectiveOptions() & kOptionExit;
    // Worked through for a duration of 5 and a repeat count of 1: one pass takes 2 seconds, there
    // and back takes 4, and 1.25 of those fill the 5 seconds. The extra quarter stops the exit
    // halfway through a forward pass, where the scale is 0 and the object is edge-on, so it is out
    // of sight when the run ends.
    Ref<CABasicAnimation> animation = animationWithKeyPath<CABasicAnimation>(
        "transform.scale.x", 0, effect.duration() / 2.5f, effect.repeatCount() + 0.25f, true);
    setFromFloat(*animation, exit ? 1 : -1);
    setToFloat(*animation, exit ? -1 : 1);
    // With a duration of 5 the entrance begins about 0.83 seconds into its first 2-second pass,
    // shortly before the scale crosses 0, so little of the mirrored side is seen.
    if (!exit)
        animation->setTimeOffset(double(effect.duration()) / 6);
    animation->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
    return animation;
}

} // namespace

void FadeAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    AddLegs(*this, view, primary, { Leg(*this, "opacity", 0, 1, nullptr) });
}

void FadedZoomAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    AddLegs(
        *this, view, primary, { Leg(*this, "transform.scale", 0, 1, nullptr), Leg(*this, "opacity", 0, 1, nullptr) });
}

void ExpandContractAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    // Only the width changes, from half to full; the height stays as it is while the object fades
    // in.
    AddLegs(*this, view, primary,
        { Leg(*this, "transform.scale.x", 0.5f, 1, nullptr), Leg(*this, "opacity", 0, 1, nullptr) });
}

void GrowShrinkAndTurnAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    const float pi = float(M_PI);
    // A quarter turn that ends on a whole turn. Since -2 pi looks the same as no rotation, the
    // object does not jump when the animation is gone. Keep the end a multiple of 2 pi if the
    // angles change.
    AddLegs(*this, view, primary,
        { Leg(*this, "transform.rotation.z", -3 * pi / 2, -2 * pi, nullptr),
            Leg(*this, "transform.scale", 0, 1, nullptr), Leg(*this, "opacity", 0, 1, nullptr) });
}

void SpinnerAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    // Three quarters of a turn back to 0, with the same curve on all three legs so that turn, fade
    // and growth slow down together.
    AddLegs(*this, view, primary,
        { Leg(*this, "transform.rotation.z", 3 * float(M_PI) / 2, 0, "easeOut"), Leg(*this, "opacity", 0, 1, "easeOut"),
            Leg(*this, "transform.scale", 0, 1, "easeOut") });
}

void PinwheelAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    // One and a half turns, from -pi to -4 pi, again ending on a whole number of turns. The turn
    // is given no curve while the fade and the growth ease out.
    AddLegs(*this, view, primary,
        { Leg(*this, "transform.rotation.z", -float(M_PI), -4 * float(M_PI), nullptr),
            Leg(*this, "opacity", 0, 1, "easeOut"), Leg(*this, "transform.scale", 0, 1, "easeOut") });
}

void FadedSwivelAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    // The fade comes last so that it reports. With a repeat count of 2 the swivel lasts 2.25 times
    // 0.8, or 1.8 durations, while the fade lasts the full 2.
    AddLegs(*this, view, primary, { Swivel(*this), Leg(*this, "opacity", 0, 1, nullptr) });
}

void SwivelAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    // With no fade beside it, the swivel is the last leg and reports the end itself.
    AddLegs(*this, view, primary, { Swivel(*this) });
}

// ---- Zoom ----

std::vector<std::pair<uint32_t, const char*>> ZoomAnimation::optionsArray()
{
    return { { 0x40, "!In!" }, { 0x8040, "!In From Screen Center!" }, { 0x10040, "!In Slightly!" }, { 0x80, "!Out!" },
        { 0x88, "!Out From Screen Bottom!" }, { 0x10080, "!Out Slightly!" } };
}

float ZoomAnimation::zoomScaling() const
{
    // With neither bit set the object grows from nothing. The order of the two tests is what
    // decides when both bits are set: the second overwrites 2 with 0.5.
    float scale = 0;
    if (effectiveOptions() & kOptionOut)
        scale = 2.0f;
    if (effectiveOptions() & kOptionSlightly)
        scale = 0.5f;
    return scale;
}

void ZoomAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    Ref<CABasicAnimation> scale = Leg(*this, "transform.scale", zoomScaling(), 1, nullptr);
    // Leg takes float values only, so the move between two points is built by hand and has to swap
    // its ends for the exit itself. The scale leg above is already swapped inside Leg; swapping it
    // here too would undo that.
    Ref<CABasicAnimation> move
        = animationWithKeyPath<CABasicAnimation>("position", 0, duration(), repeatCount(), false);
    // The view's current position is the resting place: the entrance ends there and the exit
    // leaves from there.
    const GraphicsPoint p = view.position();
    const Vector<float, 2u> s = startingPointWithView(view, false);
    const GraphicsPoint start { s.x, s.y };
    setFromPoint(*move, exit ? p : start);
    setToPoint(*move, exit ? start : p);
    AddLegs(*this, view, primary, { scale, move });
}

} // namespace kelmo
