#pragma once

// The relay between a property transition's index-0 platform animation
// and the transition: the animation's delegate is a small token of the
// relay's, so the platform (which keeps its delegates) holds no transition.
//
// The relay keeps every registered pair until its animation reports, each
// under its own token: two transitions running at once (the device and the
// external display) do not end each other, a report from an animation the
// relay no longer holds (the late stop of a transition a tap has replaced)
// is dropped, and a transition that stops forgets its pairs.

#include "Platform/UI/CAAnimation.h"

#include <cstdint>
#include <map>

namespace kelmo {

class BuiltinTransition;

class TransitionEffectWeakDelegate final {
public:
    static TransitionEffectWeakDelegate& sharedInstance();

    // Holds the pair (the transition retained) and makes the relay's token
    // the animation's delegate; call before the animation is added.
    void setAnimation(CAAnimation& animation, BuiltinTransition& transition);
    // Drops the transition's pairs without a report.
    void forgetTransition(const BuiltinTransition& transition);
    size_t heldCount() const { return m_pairs.size(); }

private:
    class Token;
    TransitionEffectWeakDelegate() = default;
    void animationDidStart(uint64_t id, CAAnimation& animation);
    void animationDidStop(uint64_t id, CAAnimation& animation, bool finished);

    std::map<uint64_t, Ref<BuiltinTransition>> m_pairs;
    uint64_t m_nextId = 1;
};

} // namespace kelmo
