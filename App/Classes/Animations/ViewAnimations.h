#pragma once

// The bases of every slide effect. TransitionAndAnimationBase holds the
// option words, timing and started flag, and the registry by which an
// effect class is found from its name (factories, one per class, filled by
// the file that defines the class). ViewAnimation is a build of one slide
// object over its device views and external-display views; ViewTransition
// goes from one slide to the next.
//
// effectiveOptions = (options AND allowedOptions) OR requiredOptions,
// recomputed by setOptions only; every reader uses effectiveOptions.
// An animation's started flag is never cleared: the scheduler counts the
// effects that have run by it. Delegates are borrowed, never retained.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// Option bits, one vocabulary for animations and transitions.
enum : uint32_t {
    kOptionFromLeft = 0x1,
    kOptionFromTop = 0x2,
    kOptionFromRight = 0x4,
    kOptionFromBottom = 0x8,
    kOptionHorizontal = 0x10,
    kOptionVertical = 0x20,
    kOptionIn = 0x40,
    kOptionOut = 0x80,
    kOptionBounce = 0x100,
    kOptionThroughBlack = 0x200,
    kOptionBrowser = 0x400,
    kOptionDiscrete = 0x800,
    kOptionCenter = 0x8000,
    kOptionSlightly = 0x10000,
    kOptionShapeMask = 0x3000000,
    kOptionShapeBox = 0x1000000,
    kOptionShapeDiamond = 0x2000000,
    kOptionShapePlus = 0x3000000,
    kOptionAmountMask = 0x1C000000,
    kOptionEntrance = 0x40000000,
    kOptionExit = 0x80000000,
};
// The amount field holds 1 to 6 shifted left by this.
constexpr unsigned kOptionAmountShift = 26;

enum : int32_t {
    kOnTapStartType = 0,
    kWithPreviousStartType = 1,
    kAfterPreviousStartType = 2,
};

// The names of the set bits, "kOptionFromLeft|kOptionExit" (empty for 0).
std::string optionBitNames(uint32_t options);

class ViewAnimation;
class ViewTransition;
class ViewAnimationScheduler;

class ViewAnimationDelegate {
public:
    virtual void viewAnimationStopped(ViewAnimation& animation, bool finished) = 0;

protected:
    ~ViewAnimationDelegate() = default;
};

class ViewTransitionDelegate {
public:
    virtual void viewTransitionStopped(ViewTransition& transition, bool finished) = 0;

protected:
    ~ViewTransitionDelegate() = default;
};

class TransitionAndAnimationBase : public CAAnimationDelegate {
public:
    ~TransitionAndAnimationBase() override;

    // Overridden by the effect classes.
    virtual uint32_t allowedOptions() const { return 0; }
    virtual uint32_t requiredOptions() const { return 0; }
    virtual void start() { m_started = true; }
    virtual void stop() { m_started = false; }
    // The class's name, as the registry knows it.
    virtual const char* className() const = 0;

    void initWithOptions(uint32_t options, float delay, float duration, float repeatCount);
    void setOptions(uint32_t options);
    uint32_t options() const { return m_options; }
    uint32_t effectiveOptions() const { return m_effectiveOptions; }
    void setEffectiveOptions(uint32_t options) { m_effectiveOptions = options; }
    bool started() const { return m_started; }
    void setStarted(bool started) { m_started = started; }
    float duration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float delay() const { return m_delay; }
    void setDelay(float delay) { m_delay = delay; }
    float repeatCount() const { return m_repeatCount; }
    void setRepeatCount(float count) { m_repeatCount = count; }

    // One registered class: its name and a maker of a fresh, uninitialised
    // object of it.
    struct EffectClass {
        std::string name;
        std::function<Ref<TransitionAndAnimationBase>()> make;
    };
    // Registers (or replaces) a class of the family ("animation",
    // "transition"). Each effect file registers its classes.
    static void registerClass(const std::string& family, EffectClass effectClass);
    // The class of that name in the family, checked against the family's
    // listed names: a name not listed, a listed name with no class and a
    // missing class are reported (once per name and process, so a table
    // of not-yet-built classes does not flood the output); the class is
    // returned even when not listed.
    static const EffectClass* classNamed(
        const std::string& family, const std::vector<std::string>& classNames, const std::string& name);
    // Where the reports go (BasicAssertFailed unless set; a tool sends them
    // to standard error so its output stays clean).
    static void setLookupReporter(std::function<void(const std::string&)> reporter);
    // Lets reports that were already made be made again (tests).
    static void resetLookupReports();

protected:
    TransitionAndAnimationBase() = default;

private:
    bool m_started = false;
    uint32_t m_effectiveOptions = 0;
    float m_duration = 0;
    float m_delay = 0;
    float m_repeatCount = 0;
    uint32_t m_options = 0;
};

class ViewAnimation : public TransitionAndAnimationBase {
public:
    using Views = std::vector<Ref<UIView>>;

    // The designated initialiser: the setters in this order.
    void initWithViews(Views views, std::optional<Views> externalViews, ViewAnimationDelegate* delegate,
        uint32_t options, float delay, float duration, float repeatCount, int32_t startType, float floatParam,
        RefPtr<GraphicsPath> path, bool isTextAnimation, uint32_t startParagraph, uint32_t endParagraph);

    // One view: the base lays it out; effects call it first.
    virtual void startWithView(UIView& view, bool primary);
    virtual void stopWithView(UIView& view, bool primary, bool finished);
    // The primary flag goes to the first view only.
    void startWithViews(const Views& views, bool primary);
    void stopWithViews(const Views& views, bool primary, bool finished);
    // Sets started (never cleared by stop), then the primary views, then the
    // external ones.
    void start() override;
    void stop() override;

    // The primary views then the external ones; the primary array itself
    // when there are no external views.
    const Views& allAnimatedViews() const { return m_externalAnimatedViews ? m_allViews : m_animatedViews; }

    bool isTextAnimation() const { return m_isTextAnimation; }
    void setIsTextAnimation(bool on) { m_isTextAnimation = on; }
    int32_t startType() const { return m_startType; }
    void setStartType(int32_t type) { m_startType = type; }
    float floatParam() const { return m_floatParam; }
    void setFloatParam(float value) { m_floatParam = value; }
    // The colour the file names for a change to one colour; none: the
    // effect's own.
    const std::optional<GraphicsColor>& colorParam() const { return m_colorParam; }
    void setColorParam(std::optional<GraphicsColor> color) { m_colorParam = color; }
    uint32_t startParagraph() const { return m_startParagraph; }
    void setStartParagraph(uint32_t index) { m_startParagraph = index; }
    uint32_t endParagraph() const { return m_endParagraph; }
    void setEndParagraph(uint32_t index) { m_endParagraph = index; }
    ViewAnimationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ViewAnimationDelegate* delegate) { m_delegate = delegate; }
    const Views& animatedViews() const { return m_animatedViews; }
    void setAnimatedViews(Views views);
    const std::optional<Views>& externalAnimatedViews() const { return m_externalAnimatedViews; }
    void setExternalAnimatedViews(std::optional<Views> views);
    GraphicsPath* path() const { return m_path.get(); }
    void setPath(RefPtr<GraphicsPath> path) { m_path = std::move(path); }

protected:
    ViewAnimation() = default;

private:
    void rebuildAllViews();

    bool m_isTextAnimation = false;
    int32_t m_startType = kOnTapStartType;
    float m_floatParam = 0;
    std::optional<GraphicsColor> m_colorParam;
    uint32_t m_startParagraph = 0;
    uint32_t m_endParagraph = 0;
    ViewAnimationDelegate* m_delegate = nullptr;
    Views m_animatedViews;
    std::optional<Views> m_externalAnimatedViews;
    Views m_allViews;
    RefPtr<GraphicsPath> m_path;
};

class ViewTransition : public TransitionAndAnimationBase {
public:
    ~ViewTransition() override;

    // Calls start, which the concrete transition overrides.
    void runTransition() { start(); }
    // Where the transition plays; none at this level.
    virtual UIView* transitionView() { return nullptr; }
    void animationDidStart(CAAnimation&) override { }
    void animationDidStop(CAAnimation&, bool) override { }

    ViewTransitionDelegate* delegate() const { return m_delegate; }
    void setDelegate(ViewTransitionDelegate* delegate) { m_delegate = delegate; }
    ViewAnimationScheduler* animationScheduler() const { return m_animationScheduler.get(); }
    void setAnimationScheduler(RefPtr<ViewAnimationScheduler> scheduler);
    Object* fromBackground() const { return m_fromBackground.get(); }
    void setFromBackground(RefPtr<Object> background) { m_fromBackground = std::move(background); }
    Object* toBackground() const { return m_toBackground.get(); }
    void setToBackground(RefPtr<Object> background) { m_toBackground = std::move(background); }

protected:
    ViewTransition();

private:
    ViewTransitionDelegate* m_delegate = nullptr;
    RefPtr<ViewAnimationScheduler> m_animationScheduler;
    RefPtr<Object> m_fromBackground;
    RefPtr<Object> m_toBackground;
};

} // namespace kelmo
