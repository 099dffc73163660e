#pragma once

// The split: the outgoing slide opens along its middle line (out: the
// halves draw apart to the edges; in: they come in from the edges), its
// visible part governed by two soft-edged gradients sliding across it.
// The incoming slide's view exists but stays hidden; what lies below the
// transition view (the slide view, already showing the incoming slide)
// shows through. No backgrounds.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerSplitTransition();

class SplitTransition final : public BuiltinTransition {
public:
    static Ref<SplitTransition> make() { return adoptRef(new SplitTransition()); }
    const char* className() const override { return "SplitTransition"; }
    uint32_t allowedOptions() const override { return 0xF0; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray();
    void start() override;
    void stop() override;

    // The width of each soft edge as a fraction of the slide.
    static constexpr double kEdge = 0.25;
    // The two gradients' centres: from and to, for a slide of W by H.
    struct Geometry {
        GraphicsPoint g1From, g1To, g2From, g2To;
    };
    static Geometry geometry(uint32_t options, double width, double height);

private:
    SplitTransition() = default;
};

} // namespace kelmo
