#pragma once

// An ordered list of a slide's animations: the main timeline plays click by
// click; a triggered timeline plays when its trigger object is clicked.

#include "Engine/Presentation/Animation.h"

#include <vector>

namespace kelmo {

class KelmoGraphicObjectBase;

class AnimationTimeline final : public Object {
public:
    static Ref<AnimationTimeline> Create() { return adoptRef(new AnimationTimeline()); }

    // In play order, owned by the timeline.
    const std::vector<Ref<Animation>>& GetAnimations() const noexcept { return m_pAnimations; }
    // Appends, taking over the caller's reference.
    void AddAnimation_(Ref<Animation>&& animation) { m_pAnimations.push_back(std::move(animation)); }

    // Borrowed from the slide's object tree; null for a main timeline.
    KelmoGraphicObjectBase* GetTriggerObject() const noexcept { return m_pTriggerObject; }
    void SetTriggerObject(KelmoGraphicObjectBase* object) noexcept { m_pTriggerObject = object; }

private:
    AnimationTimeline() = default;

    KelmoGraphicObjectBase* m_pTriggerObject = nullptr;
    std::vector<Ref<Animation>> m_pAnimations;
};

} // namespace kelmo
