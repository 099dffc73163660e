#pragma once

// Three builds of a whole object (or a range of its paragraphs): appear
// (shown or hidden at once, its end reported 0.1 s later by a delayed
// perform that keeps the effect alive), fly (in from beyond an edge of the
// slide, or out beyond one) and peek (slides in through a window the size
// of its resting place, a soft edge on the side it enters from). The
// scheduler shows and hides the objects; these only animate and report.
//
// Peek's mask is removed when the effect ends or is stopped, so the object
// rests whole rather than keeping a faded tenth on its leading side.

#include "App/Classes/Animations/Builds/MaskBuildSupport.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "Platform/UI/CALayer.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerAppearFlyPeekAnimations();

class AppearDisappearAnimation final : public BuiltinAnimation {
public:
    static Ref<AppearDisappearAnimation> make() { return adoptRef(new AppearDisappearAnimation()); }
    const char* className() const override { return "AppearDisappearAnimation"; }
    static constexpr double kReportDelay = 0.1;

    void startWithView(UIView& view, bool primary) override;
    // Every view started, then doLater in 0.1 s.
    void start() override;
    // Reports finished to the delegate still set.
    void doLater();

private:
    AppearDisappearAnimation() = default;
};

class FlyInOutAnimation final : public SimpleAnimation {
public:
    static Ref<FlyInOutAnimation> make() { return adoptRef(new FlyInOutAnimation()); }
    const char* className() const override { return "FlyInOutAnimation"; }
    uint32_t allowedOptions() const override { return 0xC000000F; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    void startWithView(UIView& view, bool primary) override;

private:
    FlyInOutAnimation() = default;
};

class PeekInOutAnimation final : public SimpleAnimation {
public:
    static Ref<PeekInOutAnimation> make() { return adoptRef(new PeekInOutAnimation()); }
    const char* className() const override { return "PeekInOutAnimation"; }
    uint32_t allowedOptions() const override { return 0xC000000F; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    static constexpr double kFadeFraction = 0.1;
    void startWithView(UIView& view, bool primary) override;
    // Takes its mask off the view, then the base's end.
    void stopWithView(UIView& view, bool primary, bool finished) override;
    // The run ended: every mask goes, then the report.
    void animationDidStop(CAAnimation& animation, bool finished) override;

private:
    PeekInOutAnimation() = default;

    InstalledMasks m_masks;
};

} // namespace kelmo
