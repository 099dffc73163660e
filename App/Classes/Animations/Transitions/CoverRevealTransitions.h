#pragma once

// One slide moves in depth over the other: the cover drops the incoming
// slide from in front of the screen onto the outgoing one (which tips back
// and returns just behind), the uncover lifts the outgoing one away fading
// to half, and the reveal fades the outgoing slide out drifting aside and
// forward, then the incoming one in from the other side.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerCoverRevealTransitions();

class CoverTransition : public KeyframeTransition {
public:
    static Ref<CoverTransition> make() { return adoptRef(new CoverTransition()); }
    const char* className() const override { return "CoverTransition"; }
    uint32_t allowedOptions() const override { return 0xF; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack | kOptionIn; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform", "opacity", "opacity" }; }
    // Even indexes the outgoing slide, odd ones the incoming.
    UIView* viewForIndex(size_t index) override { return PropertyTransition::viewForIndex(index & 1); }
    void flipOver() override;

protected:
    CoverTransition() = default;
};

class UncoverTransition final : public CoverTransition {
public:
    static Ref<UncoverTransition> make() { return adoptRef(new UncoverTransition()); }
    const char* className() const override { return "UncoverTransition"; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack | kOptionOut; }

private:
    UncoverTransition() = default;
};

class RevealTransition final : public KeyframeTransition {
public:
    static Ref<RevealTransition> make() { return adoptRef(new RevealTransition()); }
    const char* className() const override { return "RevealTransition"; }
    uint32_t allowedOptions() const override { return kOptionFromLeft | kOptionFromRight | kOptionThroughBlack; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform", "opacity", "opacity" }; }
    UIView* viewForIndex(size_t index) override { return PropertyTransition::viewForIndex(index & 1); }
    void flipOver() override;

private:
    RevealTransition() = default;
};

} // namespace kelmo
