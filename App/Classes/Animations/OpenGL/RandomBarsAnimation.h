#pragma once

// The random-bars build: the GL view of effect 10 reveals (or, for the exit,
// takes away) the object in bars laid in random order.

#include "App/Classes/Animations/OpenGL/GLViewAnimation.h"

namespace kelmo {

void registerRandomBarsAnimation();

class RandomBarsAnimation final : public GLViewAnimation {
public:
    static Ref<RandomBarsAnimation> make() { return adoptRef(new RandomBarsAnimation()); }
    const char* className() const override { return "RandomBarsAnimation"; }
    uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }
    int32_t effectType() const override { return 10; }
    void animationDidStop(CAAnimation& animation, bool finished) override;

private:
    RandomBarsAnimation() = default;
};

} // namespace kelmo
