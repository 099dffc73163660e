#pragma once

// Builds that bring an object in along a curve or take it out along one:
// float, rise or sink, spiral, revolve about a centre below it, curve, a
// boomerang, a bounce, film credits and a floating swing. Geometry is in
// the superview's coordinates (the slide view), about the layer position.
//
// Float Down mirrors Float Up (in from above, out upwards). A spiral whose
// superview has no usable width plays a straight move, and a segment whose
// tangents do not meet is a straight line, so no point that is not a
// number reaches the layers. Credits leave the object's centre at
// (−999, −999) once the roll ends or stops: layer state only, never the
// model's. A frame draws its shape about its own centre, so the centre
// stays in place while the roll runs.

#include "App/Classes/Animations/BuiltinAnimations.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerMovingAnimations();

class FloatInOutAnimation final : public SimpleAnimation {
public:
    static Ref<FloatInOutAnimation> make() { return adoptRef(new FloatInOutAnimation()); }
    const char* className() const override { return "FloatInOutAnimation"; }
    uint32_t allowedOptions() const override { return 0xC000000A; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    void startWithView(UIView& view, bool primary) override;

private:
    FloatInOutAnimation() = default;
};

class RiseSinkAnimation final : public SimpleAnimation {
public:
    static Ref<RiseSinkAnimation> make() { return adoptRef(new RiseSinkAnimation()); }
    const char* className() const override { return "RiseSinkAnimation"; }
    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }
    void startWithView(UIView& view, bool primary) override;

private:
    RiseSinkAnimation() = default;
};

class SpiralInOutAnimation final : public SimpleAnimation {
public:
    static Ref<SpiralInOutAnimation> make() { return adoptRef(new SpiralInOutAnimation()); }
    const char* className() const override { return "SpiralInOutAnimation"; }
    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }
    static constexpr float kStep = 0.62831855f;
    // The spiral's point at t: (−w/2, py) at 0, the view's place at 2π.
    static GraphicsPoint f(UIView& view, float t);
    // One segment from f(t0) to f(t1), a quadratic curve through where the
    // tangents meet (a line where they do not).
    static void addSegmentFromTime(GraphicsPath& path, UIView& view, float t0, float t1);
    // The entrance's ten segments or the exit's nine.
    Ref<GraphicsPath> spiralPath(UIView& view) const;
    void startWithView(UIView& view, bool primary) override;

private:
    SpiralInOutAnimation() = default;
};

#define KELMO_MOVING_BUILD(Name)                                                                                       \
    class Name final : public SimpleEntranceExitAnimation {                                                            \
    public:                                                                                                            \
        static Ref<Name> make() { return adoptRef(new Name()); }                                                       \
        const char* className() const override { return #Name; }                                                       \
        uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }                             \
        void startWithView(UIView& view, bool primary) override;                                                       \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

KELMO_MOVING_BUILD(CenterRevolveAnimation)
KELMO_MOVING_BUILD(CurveUpDownAnimation)
KELMO_MOVING_BUILD(BoomerangAnimation)
KELMO_MOVING_BUILD(FloatAnimation)

#undef KELMO_MOVING_BUILD

class CreditsAnimation final : public SimpleEntranceExitAnimation {
public:
    static Ref<CreditsAnimation> make() { return adoptRef(new CreditsAnimation()); }
    const char* className() const override { return "CreditsAnimation"; }
    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }
    void startWithView(UIView& view, bool primary) override;
    void stopWithView(UIView& view, bool primary, bool finished) override;
    void animationDidStop(CAAnimation& animation, bool finished) override;

    static constexpr GraphicsPoint kParkedCentre { -999, -999 };

private:
    CreditsAnimation() = default;
};

class BounceAnimation final : public SimpleEntranceExitAnimation {
public:
    static Ref<BounceAnimation> make() { return adoptRef(new BounceAnimation()); }
    const char* className() const override { return "BounceAnimation"; }
    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }
    // The start and the eight curves (end, control 1, control 2) in units
    // of the view's size from the origin.
    struct Curve {
        GraphicsPoint end, c1, c2;
    };
    static constexpr GraphicsPoint kStart { 0.08177, 0.06366 };
    static const Curve kCurves[8];
    Ref<GraphicsPath> bouncePath(UIView& view) const;
    void startWithView(UIView& view, bool primary) override;

private:
    BounceAnimation() = default;
};

} // namespace kelmo
