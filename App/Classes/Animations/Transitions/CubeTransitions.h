#pragma once

// The two slides as faces of a box turning a quarter turn about an axis
// parallel to one slide edge, the box receding and coming back: seen from
// outside (cube over black, rotate over the dark parent) or from inside
// (orbit over the dark parent, box over black). One computation of eleven
// key frames serves the four.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerCubeTransitions();

class CubeTransition : public KeyframeTransition {
public:
    static Ref<CubeTransition> make() { return adoptRef(new CubeTransition()); }
    const char* className() const override { return "CubeTransition"; }
    uint32_t allowedOptions() const override { return 0xF; }
    uint32_t requiredOptions() const override { return kOptionOut | kOptionThroughBlack; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform" }; }
    void flipOver() override;

protected:
    CubeTransition() = default;
};

class RotateTransition : public CubeTransition {
public:
    static Ref<RotateTransition> make() { return adoptRef(new RotateTransition()); }
    const char* className() const override { return "RotateTransition"; }
    uint32_t requiredOptions() const override { return kOptionOut; }

protected:
    RotateTransition() = default;
};

class OrbitTransition : public RotateTransition {
public:
    static Ref<OrbitTransition> make() { return adoptRef(new OrbitTransition()); }
    const char* className() const override { return "OrbitTransition"; }
    uint32_t requiredOptions() const override { return kOptionIn; }

protected:
    OrbitTransition() = default;
};

class BoxTransition final : public OrbitTransition {
public:
    static Ref<BoxTransition> make() { return adoptRef(new BoxTransition()); }
    const char* className() const override { return "BoxTransition"; }
    uint32_t requiredOptions() const override { return kOptionIn | kOptionThroughBlack; }

private:
    BoxTransition() = default;
};

} // namespace kelmo
