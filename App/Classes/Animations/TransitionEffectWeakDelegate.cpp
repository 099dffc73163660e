/*
 * Passes a platform animation's start and stop on to its transition by number: the animation holds
 * a token with an id, and the map holds the transition for that id. A start leaves the pair in
 * place, a stop uses it up, and a report whose id is gone does nothing.
 */
#include "App/Classes/Animations/TransitionEffectWeakDelegate.h"

#include "App/Classes/Animations/BuiltinTransitions.h"

namespace kelmo {

class TransitionEffectWeakDelegate::Token final : public CAAnimationDelegate {
public:
    explicit Token(uint64_t id) : m_id(id) { }
    void animationDidStart(CAAnimation& animation) override { sharedInstance().animationDidStart(m_id, animation); }
    void animationDidStop(CAAnimation& animation, bool finished) override
    {
        sharedInstance().animationDidStop(m_id, animation, finished);
    }

private:
    uint64_t m_id;
};

TransitionEffectWeakDelegate& TransitionEffectWeakDelegate::sharedInstance()
{
    // Never deleted, so a token that reports late during program exit still finds the relay.
    static TransitionEffectWeakDelegate* relay = new TransitionEffectWeakDelegate();
    return *relay;
}

void TransitionEffectWeakDelegate::setAnimation(CAAnimation& animation, BuiltinTransition& transition)
{
    const uint64_t id = m_nextId++;
    m_pairs.emplace(id, Ref<BuiltinTransition>(transition));
    animation.setDelegate(adoptRef(new Token(id)));
}

void TransitionEffectWeakDelegate::forgetTransition(const BuiltinTransition& transition)
{
    // A transition may have several pairs, so the walk goes on after a match; erase answers the
    // next position.
    for (auto it = m_pairs.begin(); it != m_pairs.end();)
        it = it->second.get() == &transition ? m_pairs.erase(it) : std::next(it);
}

void TransitionEffectWeakDelegate::animationDidStart(uint64_t id, CAAnimation& animation)
{
    auto it = m_pairs.find(id);
    if (it == m_pairs.end())
        return;
    // Retained here because the start handler may drop the pair through forgetTransition.
    Ref<BuiltinTransition> transition = it->second;
    transition->animationDidStart(animation);
}

void TransitionEffectWeakDelegate::animationDidStop(uint64_t id, CAAnimation& animation, bool finished)
{
    auto it = m_pairs.find(id);
    if (it == m_pairs.end())
        return;
    // Forgotten before the report, so a report made inside it finds no pair.
    Ref<BuiltinTransition> transition = it->second;
    m_pairs.erase(it);
    transition->animationDidStop(animation, finished);
}

} // namespace kelmo
