#include "Engine/Presentation/Animation.h"

#include "Engine/Presentation/AnimatedProperties.h"

namespace kelmo {

Animation::~Animation()
{
    // The property keeps only a borrowed back reference: cut it, in case
    // someone else still holds the property.
    if (m_pAnimatedProperty)
        m_pAnimatedProperty->DetachParent_();
}

AnimatedPropertyBase* Animation::GetAnimatedProperty() const noexcept
{
    return m_pAnimatedProperty.get();
}

void Animation::SetIterateAnimation_(IterateAnimation* settings)
{
    if (settings != m_pIterateAnimation.get())
        m_pIterateAnimation = settings;
}

void Animation::SetAnimatedProperty_(RefPtr<AnimatedPropertyBase>&& property)
{
    m_pAnimatedProperty = std::move(property);
}

} // namespace kelmo
