// The play hooks of the slide view: the scheduler of the slide's builds it
// holds, the counts it forwards, and the frames an animation acts on.

#include "App/Classes/Slides/SingleSlideView.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

namespace kelmo {

void SingleSlideView::setAnimationScheduler(RefPtr<AnimationControlProtocol> scheduler)
{
    m_animationScheduler = std::move(scheduler);
}

uint64_t SingleSlideView::totalNumberOfAnimations() const
{
    return m_animationScheduler ? m_animationScheduler->totalNumberOfAnimations() : 0;
}

uint32_t SingleSlideView::numberOfTapAnimations() const
{
    return m_animationScheduler ? m_animationScheduler->numberOfTapAnimations() : 0;
}

uint32_t SingleSlideView::numberOfAfterPreviousAnimations() const
{
    return m_animationScheduler ? m_animationScheduler->numberOfAfterPreviousAnimations() : 0;
}

int32_t SingleSlideView::tapsConsumed() const
{
    return m_animationScheduler ? m_animationScheduler->tapsConsumed() : 0;
}

int32_t SingleSlideView::numberOfAnimationsStarted() const
{
    return m_animationScheduler ? m_animationScheduler->numberOfAnimationsStarted() : 0;
}

bool SingleSlideView::dirtyFromAnimations() const
{
    return m_animationScheduler && m_animationScheduler->dirtyFromAnimations();
}

bool SingleSlideView::animationsPending() const
{
    return m_animationScheduler && m_animationScheduler->animationsPending();
}

std::vector<Ref<UIView>> SingleSlideView::framesOfObject(const KelmoObjectBase* object) const
{
    std::vector<Ref<UIView>> frames;
    if (!object)
        return frames;
    for (UIView* subview : subviews()) {
        auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(subview);
        if (!frame)
            continue;
        // A group's leaves have frames of their own; the walk up is capped
        // so a damaged parent chain cannot loop.
        const Object* at = frame->GetDorvelObjectBase();
        for (int depth = 0; at && depth < 64; ++depth) {
            if (at == object) {
                frames.push_back(Ref<UIView>(*subview));
                break;
            }
            auto* base = dynamic_cast<const KelmoObjectBase*>(at);
            at = base ? base->GetParent() : nullptr;
        }
    }
    return frames;
}

void SingleSlideView::stopTransitionsAndAnimations()
{
    if (RefPtr<AnimationControlProtocol> scheduler = m_animationScheduler)
        scheduler->stopAllAnimations();
    m_animationScheduler = nullptr;
}

} // namespace kelmo
