/*
 * Creates effects by class name and carries their end back to the effect's delegate. Creation
 * registers the effect families, looks up the class and initialises the new object. Platform
 * animations report through a small forwarder, which passes the stop to animationDidStop and on to
 * reportStopped; an effect without views uses a timed call to reportStopped instead. The group
 * name ties an effect to its animations, so that stopping a view can find them. The last functions
 * work out off-screen positions and find a frame's text view.
 */
#include "App/Classes/Animations/BuiltinAnimations.h"

#include "App/Classes/Animations/Builds/AppearFlyPeekAnimations.h"
#include "App/Classes/Animations/Builds/BlindsCheckerboardAnimations.h"
#include "App/Classes/Animations/Builds/ColorAnimations.h"
#include "App/Classes/Animations/Builds/EmphasisAnimations.h"
#include "App/Classes/Animations/Builds/FadeZoomTurnAnimations.h"
#include "App/Classes/Animations/Builds/MovingAnimations.h"
#include "App/Classes/Animations/Builds/PathAnimation.h"
#include "App/Classes/Animations/Builds/ShapeAnimation.h"
#include "App/Classes/Animations/Builds/SplitWipeAnimations.h"
#include "App/Classes/Animations/Builds/WheelWedgeAnimations.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/AnimatableFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Platform/UI/UIApplication.h"

#include <cmath>

namespace kelmo {

// A name here has to match the string its family passes to registerAnimationClass, such as
// "SplitAnimation", since creation looks classes up through this list.
const std::vector<std::string>& BuiltinAnimation::classNames()
{
    static const std::vector<std::string> kNames = {
        "AppearDisappearAnimation",
        "BlindsAnimation",
        "CheckerboardAnimation",
        "DissolveInOutAnimation",
        "FlyInOutAnimation",
        "PeekInOutAnimation",
        "RandomBarsAnimation",
        "ShapeAnimation",
        "SplitAnimation",
        "StripsAnimation",
        "WedgeAnimation",
        "WheelAnimation",
        "WipeAnimation",
        "ExpandContractAnimation",
        "FadeAnimation",
        "FadedSwivelAnimation",
        "FadedZoomAnimation",
        "CenterRevolveAnimation",
        "FloatInOutAnimation",
        "GrowShrinkAndTurnAnimation",
        "RiseSinkAnimation",
        "SpinnerAnimation",
        "ZoomAnimation",
        "BoomerangAnimation",
        "BounceAnimation",
        "CreditsAnimation",
        "CurveUpDownAnimation",
        "FloatAnimation",
        "PinwheelAnimation",
        "SpiralInOutAnimation",
        "SwivelAnimation",
        "FillColorAnimation",
        "GrowShrinkAnimation",
        "LineColorAnimation",
        "SpinAnimation",
        "TransparencyAnimation",
        "ComplementaryColorAnimation",
        "ComplementaryColor2Animation",
        "ContrastingColorAnimation",
        "DarkenAnimation",
        "DesaturateAnimation",
        "LightenAnimation",
        "ObjectColorAnimation",
        "PulseAnimation",
        "ColorPulseAnimation",
        "TeeterAnimation",
        "BlinkAnimation",
        "PathAnimation",
    };
    return kNames;
}

// The static's initialiser runs on the first call only, so later calls cost nothing. A family's
// register function must not call back into this one, as the static would still be initialising.
void BuiltinAnimation::registerBuiltinAnimationClasses()
{
    // Each family of effects registers its own classes; later families add
    // their call here.
    static const bool once = [] {
        registerAppearFlyPeekAnimations();
        registerSplitWipeAnimations();
        registerBlindsCheckerboardAnimations();
        registerShapeAnimation();
        registerWheelWedgeAnimations();
        registerFadeZoomTurnAnimations();
        registerEmphasisAnimations();
        registerMovingAnimations();
        registerColorAnimations();
        registerPathAnimation();
        return true;
    }();
    (void)once;
}

// Returns null for an unknown name, and also when the class found makes something other than a
// ViewAnimation.
RefPtr<ViewAnimation> BuiltinAnimation::animationWithClassName(const std::string& className, Views views,
    std::optional<Views> externalViews, ViewAnimationDelegate* delegate, uint32_t options, float delay, float duration,
    float repeatCount, int32_t startType, float floatParam, RefPtr<GraphicsPath> path, bool isTextAnimation,
    uint32_t startParagraph, uint32_t endParagraph)
{
    registerBuiltinAnimationClasses();
    const EffectClass* effectClass = classNamed(kFamily, classNames(), className);
    if (!effectClass)
        return nullptr;
    Ref<TransitionAndAnimationBase> made = effectClass->make();
    auto* animation = dynamic_cast<ViewAnimation*>(made.get());
    if (!animation)
        return nullptr;
    animation->initWithViews(std::move(views), std::move(externalViews), delegate, options, delay, duration,
        repeatCount, startType, floatParam, std::move(path), isTextAnimation, startParagraph, endParagraph);
    // This takes a second reference before the local one is dropped, so the object outlives the
    // return.
    return RefPtr<ViewAnimation>(animation);
}

void BuiltinAnimation::start()
{
    ViewAnimation::start();
    if (!animatedViews().empty())
        return;
    // With no views there is no platform animation to report the end, so a timer does it after the
    // duration. A zero, negative, infinite or NaN duration becomes 0 seconds.
    const double seconds = std::isfinite(duration()) && duration() > 0 ? double(duration()) : 0;
    UIApplication::runLoop().PerformAfterDelay(*this, "reportWithoutViews", seconds,
        [](Object& target) { static_cast<BuiltinAnimation&>(target).reportStopped(true); });
}

void BuiltinAnimation::stop()
{
    ViewAnimation::stop();
    if (!animatedViews().empty())
        return;
    // The name must be the one start() scheduled under, or the pending report would not be
    // cancelled.
    const std::string name = "reportWithoutViews";
    UIApplication::runLoop().CancelPerforms(*this, &name);
    setDelegate(nullptr);
}

void BuiltinAnimation::Forwarder::animationDidStop(CAAnimation& animation, bool finished)
{
    if (!m_effect)
        return;
    // The delegate may drop the last reference to the effect during this call, so it is held until
    // the call returns.
    Ref<BuiltinAnimation> protect(*m_effect);
    m_effect->animationDidStop(animation, finished);
}

Ref<CAAnimationDelegate> BuiltinAnimation::platformDelegate()
{
    // One forwarder serves all the effect's animations.
    if (!m_forwarder)
        m_forwarder = adoptRef(new Forwarder(this));
    return Ref<CAAnimationDelegate>(*m_forwarder);
}

BuiltinAnimation::~BuiltinAnimation()
{
    // A platform animation can still hold the forwarder after the effect is gone; clearing the
    // back pointer turns a late stop into a no-op.
    if (m_forwarder)
        m_forwarder->m_effect = nullptr;
    m_animationGroupName.reset();
}

const std::string& BuiltinAnimation::animationGroupName()
{
    // The name is made once and kept, because removal must use the one the animations were added
    // under. The first call must come after construction, when className() reaches the subclass.
    if (!m_animationGroupName)
        m_animationGroupName = uniqueAnimationGroupNameWithPrefix(className());
    return *m_animationGroupName;
}

void BuiltinAnimation::stopWithView(UIView& view, bool, bool)
{
    const std::string& group = animationGroupName();
    // The final state is looked up from the group's animations, so it has to be applied before
    // they are removed.
    if (m_applyFinalState)
        applyFinalStateForAnimationsWithGroupName(view, &group);
    // The delegate goes first: removal sends did-stop(NO) at once.
    setDelegate(nullptr);
    removeAnimationsWithGroupName(view, &group);
}

void BuiltinAnimation::animationDidStop(CAAnimation&, bool finished)
{
    reportStopped(finished);
}

void BuiltinAnimation::reportStopped(bool finished)
{
    // Repeated calls are not filtered: each one reports while a delegate is set. A start should
    // therefore give platformDelegate() to a single animation of the primary view. Without a
    // delegate nothing happens.
    Ref<BuiltinAnimation> protect(*this);
    if (ViewAnimationDelegate* target = delegate())
        target->viewAnimationStopped(*this, finished);
}

Vector<float, 2u> SimpleAnimation::startingPointWithView(UIView& view, uint32_t options, bool reverse)
{
    const GraphicsPoint p = view.position();
    double width = 0, height = 0;
    // Without a superview both extents stay 0, so the centre option gives 0,0.
    if (UIView* superview = view.superview()) {
        width = superview->bounds().width;
        height = superview->bounds().height;
    }
    const double px = p.x, py = p.y;
    double x = px, y = py;
    struct Rule {
        uint32_t bit;
        bool horizontal;
        bool negate; // -p when not reversed, else p + extent
    };
    static const Rule kEntrance[] = {
        { kOptionFromLeft, true, true },
        { kOptionFromTop, false, true },
        { kOptionFromRight, true, false },
        { kOptionFromBottom, false, false },
    };
    static const Rule kExit[] = {
        { kOptionFromRight, true, true },
        { kOptionFromBottom, false, true },
        { kOptionFromLeft, true, false },
        { kOptionFromTop, false, false },
    };
    // The exit table swaps the sides. The table follows the effect's own options, while the
    // direction bits come from the argument.
    const Rule* rules = (effectiveOptions() & kOptionExit) ? kExit : kEntrance;
    for (int i = 0; i < 4; ++i) {
        const Rule& rule = rules[i];
        if (!(options & rule.bit))
            continue;
        const double position = rule.horizontal ? px : py;
        const double extent = rule.horizontal ? width : height;
        // Positions are centres. For x = 100 in a superview 1000 wide, the negative side gives
        // -100 and the other 1100, so a view that lay within the superview ends up wholly outside
        // it. Reverse swaps the two.
        const bool toNegative = rule.negate != reverse;
        // Bits for different axes combine into a corner; for opposite sides the later rule wins.
        const double value = toNegative ? -position : position + extent;
        (rule.horizontal ? x : y) = value;
    }
    // Centre overrides the side bits on both axes.
    if (options & kOptionCenter) {
        x = width / 2;
        y = height / 2;
    }
    return { float(x), float(y) };
}

ShapeTextView* DocumentNoteViewForAnimatableFrameView(UIView* view)
{
    if (!view)
        return nullptr;
    // Only direct subviews are searched, and the first match is returned.
    for (UIView* subview : view->subviews())
        if (auto* text = dynamic_cast<ShapeTextView*>(subview))
            return text;
    return nullptr;
}

ShapeTextView* textViewOfAnimatedView(UIView& view)
{
    // A view of another type casts to null, which the search answers with null.
    return DocumentNoteViewForAnimatableFrameView(dynamic_cast<AnimatableFrameView*>(&view));
}

} // namespace kelmo
