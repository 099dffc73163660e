#pragma once

// What a slide view asks of the scheduler of its builds while it plays:
// the counts, whether a tap still has an effect to run, and the tap
// itself. The scheduler (a room above the slides) implements it, so the
// slide view holds it without knowing the effects.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class AnimationControlProtocol : public Object {
public:
    virtual uint64_t totalNumberOfAnimations() const = 0;
    virtual uint32_t numberOfTapAnimations() const = 0;
    virtual uint32_t numberOfAfterPreviousAnimations() const = 0;
    virtual void advanceByTapAnimations(int32_t count) = 0;
    virtual bool animationsPending() = 0;
    virtual int32_t tapsConsumed() const = 0;
    virtual int32_t numberOfAnimationsStarted() const = 0;
    virtual bool dirtyFromAnimations() const = 0;
    virtual void performNextAnimation() = 0;
    virtual void performAllAnimations() = 0;
    // Beyond the protocol, what the slide view's play hooks call.
    virtual void run() = 0;
    virtual void stopAllAnimations() = 0;

protected:
    AnimationControlProtocol() = default;
};

} // namespace kelmo
