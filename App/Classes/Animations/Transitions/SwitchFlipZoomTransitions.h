#pragma once

// Slides moving through space under the transition view's perspective:
// the switch (the outgoing slide swings down and away while the incoming
// one comes up from behind), the flip (both turn over about a horizontal
// axis, the incoming on the back of the outgoing), the zoom (one slide
// along the viewing axis while the other cross-fades) and the fly-through
// (the zoom, with a bounce when asked).

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerSwitchFlipZoomTransitions();

class SwitchTransition final : public KeyframeTransition {
public:
    static Ref<SwitchTransition> make() { return adoptRef(new SwitchTransition()); }
    const char* className() const override { return "SwitchTransition"; }
    uint32_t allowedOptions() const override { return kOptionFromLeft | kOptionFromRight; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform" }; }
    void flipOver() override;

private:
    SwitchTransition() = default;
};

class FlipTransition final : public KeyframeTransition {
public:
    static Ref<FlipTransition> make() { return adoptRef(new FlipTransition()); }
    const char* className() const override { return "FlipTransition"; }
    uint32_t allowedOptions() const override { return kOptionFromLeft | kOptionFromRight; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform" }; }
    // The outgoing slide's layer is single-sided: it vanishes turned away.
    void flipOver() override;

private:
    FlipTransition() = default;
};

class ZoomTransition : public KeyframeTransition {
public:
    static Ref<ZoomTransition> make() { return adoptRef(new ZoomTransition()); }
    const char* className() const override { return "ZoomTransition"; }
    uint32_t allowedOptions() const override { return kOptionIn | kOptionOut; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform", "opacity", "opacity" }; }
    UIView* viewForIndex(size_t index) override { return PropertyTransition::viewForIndex(index & 1); }
    void flipOver() override;

protected:
    ZoomTransition() = default;
};

class FlyThroughTransition final : public ZoomTransition {
public:
    static Ref<FlyThroughTransition> make() { return adoptRef(new FlyThroughTransition()); }
    const char* className() const override { return "FlyThroughTransition"; }
    uint32_t allowedOptions() const override { return kOptionIn | kOptionOut | kOptionBounce; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray();

private:
    FlyThroughTransition() = default;
};

} // namespace kelmo
