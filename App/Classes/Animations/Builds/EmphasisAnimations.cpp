/*
 * Turns each emphasis effect into one or two timed animations on the view's layer. A startWithView
 * runs its base class's start first, reads duration, repeat count and amount from the effect,
 * builds its animations (through Property, except for the blink's keyframes), and adds them under
 * the effect's group name. Report sets the delegate before the animation carrying it is added, and
 * only on the primary view, so an effect played on several views hears back from one. Only grow
 * and spin also pass through KeepEnd.
 */
#include "App/Classes/Animations/Builds/EmphasisAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/AnimatableFrameView.h"

#include <cmath>

namespace kelmo {

// Ties each class to a name equal to its className(); keep the two strings the same when renaming
// a class.
void registerEmphasisAnimations()
{
    BuiltinAnimation::registerAnimationClass<GrowShrinkAnimation>("GrowShrinkAnimation");
    BuiltinAnimation::registerAnimationClass<SpinAnimation>("SpinAnimation");
    BuiltinAnimation::registerAnimationClass<TransparencyAnimation>("TransparencyAnimation");
    BuiltinAnimation::registerAnimationClass<TeeterAnimation>("TeeterAnimation");
    BuiltinAnimation::registerAnimationClass<PulseAnimation>("PulseAnimation");
    BuiltinAnimation::registerAnimationClass<BlinkAnimation>("BlinkAnimation");
}

float PercentValue(uint32_t options)
{
    // Masking first lets the full options word be passed in: bits outside the amount field cannot
    // change the result. The fields step by 0x4000000, so 0xC000000 is field 3 and gives 1.0.
    switch (options & kOptionAmountMask) {
    case 0x4000000:
        return 0.5f;
    case 0x8000000:
        return 0.75f;
    case 0xC000000:
        return 1.0f;
    case 0x10000000:
        return 1.5f;
    case 0x14000000:
        return 2.0f;
    case 0x18000000:
        return 4.0f;
    default:
        return 0.25f;
    }
}

namespace {

// The duration is that of one pass. With autoreverses the way back takes as long again, so callers
// wanting there and back within the effect's duration must pass half of it.
Ref<CABasicAnimation> Property(
    BuiltinAnimation& effect, const char* keyPath, float from, float to, float duration, bool autoreverses)
{
    Ref<CABasicAnimation> animation = turnOfObject(
        animationWithKeyPath<CABasicAnimation>(keyPath, 0, duration, effect.repeatCount(), autoreverses));
    setFromFloat(*animation, from);
    setToFloat(*animation, to);
    return animation;
}

void Report(BuiltinAnimation& effect, CAAnimation& animation, bool primary)
{
    // Other views still play the animation but report nothing, so the effect's end is tied to the
    // primary view's run alone.
    if (primary)
        animation.setDelegate(effect.platformDelegate());
}

// Grow and spin keep their end on the layer: the base writes it back
// when the effect is stopped.
void KeepEnd(BuiltinAnimation& effect, CAAnimation& animation)
{
    // Both settings are needed: the first keeps the finished animation attached, the second makes
    // it go on showing its last value. With only one of them the layer would jump back at the end.
    animation.setRemovedOnCompletion(false);
    animation.setFillMode(CAFillMode::kForwards);
    effect.setApplyFinalState(true);
}

} // namespace

std::vector<std::pair<uint32_t, const char*>> GrowShrinkAnimation::optionsArray()
{
    return { { 0, "!Tiny!" }, { 0x4000000, "!Smaller!" }, { 0x10000000, "!Larger!" }, { 0x18000000, "!Huge!" } };
}

void GrowShrinkAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    // The amount is a factor on the object's normal size: 1.5 runs the scale from 1 to 1.5. The
    // fallback of 1 makes both ends equal, so a NaN or infinite amount plays for the full duration
    // without moving.
    const float to = std::isfinite(floatParam()) ? floatParam() : 1.0f;
    Ref<CABasicAnimation> grow = Property(*this, "transform.scale", 1, to, duration(), false);
    KeepEnd(*this, *grow);
    Report(*this, *grow, primary);
    addAnimation(view, *grow, animationGroupName());
}

std::vector<std::pair<uint32_t, const char*>> SpinAnimation::optionsArray()
{
    return { { 0, "!Quarter Spin!" }, { 0x4000000, "!Half Spin!" }, { 0xC000000, "!Full Spin!" },
        { 0x14000000, "!Two Spins!" } };
}

void SpinAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    // The angle is in radians, measured from the unturned object. Here the fallback is 0 and not
    // 1, because 0 is the rotation that leaves the object as it is.
    const float to = std::isfinite(floatParam()) ? floatParam() : 0.0f;
    Ref<CABasicAnimation> spin = Property(*this, "transform.rotation.z", 0, to, duration(), false);
    KeepEnd(*this, *spin);
    Report(*this, *spin, primary);
    addAnimation(view, *spin, animationGroupName());
}

std::vector<std::pair<uint32_t, const char*>> TransparencyAnimation::optionsArray()
{
    return { { 0, "!25%!" }, { 0x4000000, "!50%!" }, { 0x8000000, "!75%!" }, { 0xC000000, "!100%!" } };
}

float TransparencyAnimation::opacityShown() const
{
    const float amount = floatParam();
    // Both ends of the range are accepted, so an amount of 0 shows the object fully clear. A NaN,
    // infinite or out-of-range amount falls through to the menu: 1.5 with amount field 2 gives
    // 0.75.
    if (std::isfinite(amount) && amount >= 0 && amount <= 1)
        return amount;
    return PercentValue(effectiveOptions());
}

void TransparencyAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    const float v = opacityShown();
    // Equal ends hold the opacity steady through the run instead of fading to it. KeepEnd is not
    // called, so this effect does not ask for its value to be applied as a final state.
    Ref<CABasicAnimation> see = Property(*this, "opacity", v, v, duration(), false);
    Report(*this, *see, primary);
    addAnimation(view, *see, animationGroupName());
}

void TeeterAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    // Swings about 3.6 degrees to either side. The duration covers one swing, so a full rock there
    // and back takes twice that.
    Ref<CABasicAnimation> rock = Property(*this, "transform.rotation.z", -kAngle, kAngle, duration(), true);
    // Starts part of the way into the first swing, not at its far end: with a duration of 1 second
    // the rock begins 0.25 seconds in.
    rock->setTimeOffset(double(duration()) / 4);
    rock->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
    Report(*this, *rock, primary);
    addAnimation(view, *rock, animationGroupName());
}

void PulseAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    // Half the duration out and half back makes one pulse fill the duration: for 1 second, the
    // object grows for 0.5 and shrinks for 0.5. The fade uses the same split and timing curve,
    // which keeps the two in step.
    Ref<CABasicAnimation> scale = Property(*this, "transform.scale", 1, 1.05f, duration() / 2, true);
    Ref<CABasicAnimation> fade = Property(*this, "opacity", 1, 0.75f, duration() / 2, true);
    for (CABasicAnimation* a : { scale.get(), fade.get() })
        a->setTimingFunction(CAMediaTimingFunction::functionWithName("easeInEaseOut"));
    addAnimation(view, *scale, animationGroupName());
    // Only the fade carries the delegate, though two animations are added; setting it on both
    // would report the end of one pulse twice.
    Report(*this, *fade, primary);
    addAnimation(view, *fade, animationGroupName());
}

void BlinkAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    // A view of another type gives null here and is left as it is; the blink is still added to it
    // below.
    if (auto* frame = dynamic_cast<AnimatableFrameView*>(&view))
        frame->setAnimationsEnabled(true);
    // Shown through the first half of each run and hidden through the
    // second, so that each repeat blinks again; the layer's own opacity
    // shows after the end.
    Ref<CAKeyframeAnimation> blink
        = animationWithKeyPath<CAKeyframeAnimation>("opacity", 0, duration(), repeatCount(), false);
    blink->setValues({ CAValue(1.0), CAValue(0.0), CAValue(0.0) });
    blink->setKeyTimes({ 0, 0.5, 1 });
    // Discrete mode jumps from value to value without blending, so the object vanishes at once at
    // the halfway time instead of fading out. With a duration of 2 seconds it goes at 1 second.
    blink->setCalculationMode(CACalculationMode::kDiscrete);
    Report(*this, *blink, primary);
    addAnimation(view, *blink, animationGroupName());
}

} // namespace kelmo
