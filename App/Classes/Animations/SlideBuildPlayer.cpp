/*
 * Builds a slide's effect scheduler from its main timeline and drives it for a player: a tap
 * starts the next group, and the wait then advances a clock until nothing runs. The device view
 * and the optional external view share one scheduler.
 */
#include "App/Classes/Animations/SlideBuildPlayer.h"

#include "App/Classes/Animations/ViewAnimationHelper.h"
#include "Engine/Presentation/AnimationTimeline.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

Ref<ViewAnimationScheduler> prepareAnimationSchedulerForSlide(SingleSlideView& view, SingleSlideView* external)
{
    Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    Slide* slide = view.GetSlide();
    AnimationTimeline* timeline = slide ? slide->GetMainAnimationTimeline() : nullptr;
    if (timeline) {
        // The loop reads the shape frames of both views, so both are laid out before it.
        view.layoutFramesIfNeeded();
        if (external)
            external->layoutFramesIfNeeded();
        for (const Ref<Animation>& animation : timeline->GetAnimations()) {
            std::optional<ViewAnimation::Views> outside;
            if (external)
                outside = external->framesOfObject(animation->GetAnimatedShape());
            RefPtr<ViewAnimation> effect = ViewAnimationHelper::animationWithAnime(
                *animation, view.framesOfObject(animation->GetAnimatedShape()), std::move(outside));
            scheduler->addAnimation(effect.get());
        }
    }
    // Also reached without a slide or timeline: the views then get an empty scheduler in place of
    // the former one.
    view.setAnimationScheduler(scheduler.get());
    if (external)
        external->setAnimationScheduler(scheduler.get());
    return scheduler;
}

bool playerTap(ViewAnimationScheduler& scheduler)
{
    if (!scheduler.animationsPending())
        return false;
    scheduler.performNextAnimation();
    return true;
}

double playerWaitForGroupEnd(
    ViewAnimationScheduler& scheduler, const std::function<void(double)>& advance, double limit)
{
    constexpr double kFrame = 1.0 / 60;
    double waited = 0;
    // A frame more after the last report: a new group an after-previous
    // report started is counted at once.
    while (scheduler.runningCount() > 0 && waited < limit) {
        // The limit is tested before each step, so the answer can pass it by a frame: a limit of
        // 0.02 gives two steps, about 0.033.
        advance(kFrame);
        waited += kFrame;
    }
    return waited;
}

} // namespace kelmo
