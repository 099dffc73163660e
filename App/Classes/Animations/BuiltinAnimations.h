#pragma once

// The base of every build effect. It lists the 48 effect class names, makes
// an effect by name for the effect table, files each effect's platform
// animations on a view under a group name of its own (so ending the effect
// removes exactly its animations), tells the effect's delegate when the
// primary view's animation stops, and ends the effect on a view (removing
// its group and clearing its delegate, so no late callback reaches the
// scheduler). SimpleAnimation adds the off-slide point an object flies in
// from or out to.
//
// The classes of the list are registered by the files that define them
// (registerBuiltinAnimationClasses calls each family's registration); a
// listed name with no class yet makes no effect.

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/ViewAnimations.h"

#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class ShapeTextView;

class BuiltinAnimation : public ViewAnimation {
public:
    ~BuiltinAnimation() override;

    static const std::vector<std::string>& classNames();
    // The family's registry key.
    static constexpr const char* kFamily = "animation";
    // Registers every built effect class once per process.
    static void registerBuiltinAnimationClasses();
    // A new effect of the named class, initialised with the rest; none when
    // no such class exists.
    static RefPtr<ViewAnimation> animationWithClassName(const std::string& className, Views views,
        std::optional<Views> externalViews, ViewAnimationDelegate* delegate, uint32_t options, float delay,
        float duration, float repeatCount, int32_t startType, float floatParam, RefPtr<GraphicsPath> path,
        bool isTextAnimation, uint32_t startParagraph, uint32_t endParagraph);
    // Registers a concrete class T (default-constructible through T::make).
    template <typename T> static void registerAnimationClass(const char* name)
    {
        registerClass(kFamily, { name, [] { return Ref<TransitionAndAnimationBase>(T::make()); } });
    }

    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }
    uint32_t requiredOptions() const override { return 0; }
    // An effect of an object with no view on the slide has no platform
    // animation to report its end: it reports after its duration, so an
    // after-previous chain behind it still goes on.
    void start() override;
    // With no view, also what the per-view end does: no report follows.
    void stop() override;
    // Freezes (with applyFinalState) and removes the group, then clears the
    // delegate.
    void stopWithView(UIView& view, bool primary, bool finished) override;
    // The primary view's animation stopped: the delegate hears of it.
    void animationDidStop(CAAnimation& animation, bool finished) override;
    // Sends the stop report to the delegate, if one is still set.
    void reportStopped(bool finished);

    // What the effect sets as the delegate of its primary view's platform
    // animation: it forwards to the effect while the effect lives, and
    // holds no reference to it, so a view whose animation outlives the
    // effect's owners (a slide left mid-group) keeps no effect, and through
    // it no view, alive.
    Ref<CAAnimationDelegate> platformDelegate();

    const std::string& animationGroupName();
    void setAnimationGroupName(std::string name) { m_animationGroupName = std::move(name); }
    bool applyFinalState() const { return m_applyFinalState; }
    void setApplyFinalState(bool on) { m_applyFinalState = on; }

protected:
    BuiltinAnimation() = default;

private:
    class Forwarder final : public CAAnimationDelegate {
    public:
        explicit Forwarder(BuiltinAnimation* effect) : m_effect(effect) { }
        void animationDidStop(CAAnimation& animation, bool finished) override;
        BuiltinAnimation* m_effect;
    };
    RefPtr<Forwarder> m_forwarder;
    bool m_applyFinalState = false;
    std::optional<std::string> m_animationGroupName;
};

class SimpleAnimation : public BuiltinAnimation {
public:
    // The point beyond the slide's edge for the direction bits of options
    // (exit rules chosen by the effect's own options), in the superview's
    // coordinates; the centre of the superview with kOptionCenter.
    Vector<float, 2u> startingPointWithView(UIView& view, uint32_t options, bool reverse);
    Vector<float, 2u> startingPointWithView(UIView& view, bool reverse)
    {
        return startingPointWithView(view, effectiveOptions(), reverse);
    }

protected:
    SimpleAnimation() = default;
};

class SimpleEntranceExitAnimation : public SimpleAnimation {
public:
    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }

protected:
    SimpleEntranceExitAnimation() = default;
};

// The first direct subview of the view that is a shape's text view; none
// for none or no view.
ShapeTextView* DocumentNoteViewForAnimatableFrameView(UIView* view);
// The text view a text build reveals: the frame's, when the view is an
// animatable frame.
ShapeTextView* textViewOfAnimatedView(UIView& view);

} // namespace kelmo
