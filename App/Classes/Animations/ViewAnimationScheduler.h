#pragma once

// Plays the builds of one slide. It owns the slide's effects in timeline
// order and decides from each one's start type what a tap starts, what
// follows by itself and what is completed at once. It hides the objects of
// entrance effects until they run and the objects of exit effects when
// they end. Indexes: effects before lastIndex have been started or
// completed; firstIndex is the first effect of the group started last.
//
// Two choices where the plain reading loses state:
// - An exit effect that the scheduler stops or completes itself (a tap
//   cutting it short, a group completed at once) hides its objects, as one
//   that ends by itself does.
// - runningCount counts the effects that still owe a report: one that the
//   scheduler stops itself is counted off at once, and a report from an
//   effect already counted off is not counted again. So a tap that cuts a
//   group short never leaves the count above 0, and later after-previous
//   effects still start by themselves.
// Reports that arrive while a tap (or stop) is in progress are counted but
// start nothing; the tap's own steps complete what would have followed.

#include "App/Classes/Animations/ViewAnimations.h"
#include "App/Classes/Slides/AnimationControlProtocol.h"

#include <vector>

namespace kelmo {

class ViewAnimationSchedulerDelegate {
public:
    virtual void viewAnimationStopped(ViewAnimation& animation, bool finished) = 0;

protected:
    ~ViewAnimationSchedulerDelegate() = default;
};

class ViewAnimationScheduler final : public AnimationControlProtocol, public ViewAnimationDelegate {
public:
    static Ref<ViewAnimationScheduler> schedulerWithDelegate(ViewAnimationSchedulerDelegate* delegate);
    ~ViewAnimationScheduler() override;

    // Becomes the effect's delegate, hides an entrance's views, appends.
    // None adds nothing.
    void addAnimation(ViewAnimation* animation);

    // One tap: complete the running group, complete what would have
    // followed without a tap, start the next group.
    void performNextAnimation() override;
    void performAllAnimations() override;
    // Finishes everything without animating (leaving the slide).
    void stopAllAnimations() override;
    // Starts the effects that begin without a tap.
    void run() override;
    void viewAnimationStopped(ViewAnimation& animation, bool finished) override;

    uint64_t totalNumberOfAnimations() const override { return m_viewAnimations.size(); }
    uint32_t numberOfTapAnimations() const override;
    uint32_t numberOfAfterPreviousAnimations() const override;
    void advanceByTapAnimations(int32_t) override { }
    bool animationsPending() override;
    int32_t tapsConsumed() const override;
    int32_t numberOfAnimationsStarted() const override;
    bool dirtyFromAnimations() const override { return tapsConsumed() != 0 || numberOfAnimationsStarted() != 0; }

    // Shows or hides one object: its paragraph range for a text build,
    // else its opacity.
    void setView(UIView& view, bool visible, ViewAnimation& animation);
    // Completes effects without animating until n on-tap effects have been
    // completed; shows entrances and hides exits as it goes.
    void runTapSequence(int32_t taps);

    void completeRunningAnimationsOnTap();
    void completeNextNonRunningAnimationsUntilTappable();
    void runAnimations();
    void runRemainingAnimations();
    void advanceAnimations();
    void runAnimationsUntilTappable();
    void debug() { }
    void clearWeakBackReferencesInChildren();

    int32_t firstIndex() const { return m_firstIndex; }
    int32_t lastIndex() const { return m_lastIndex; }
    int32_t runningCount() const { return m_runningCount; }
    ViewAnimationSchedulerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ViewAnimationSchedulerDelegate* delegate) { m_delegate = delegate; }
    const std::vector<Ref<ViewAnimation>>& viewAnimations() const { return m_viewAnimations; }

private:
    explicit ViewAnimationScheduler(ViewAnimationSchedulerDelegate* delegate) : m_delegate(delegate) { }
    size_t count() const { return m_viewAnimations.size(); }
    void showViews(ViewAnimation& animation, bool visible);
    // Counts the effect at index as owing a report.
    void countStarted(size_t index);
    // The scheduler ends it itself: no report is owed any more.
    void countStopped(size_t index);
    void stopItself(size_t index);
    // The effect at the first index not started yet, started and completed
    // at once (its entrance shown); the group then begins after it.
    void runToEndAtOnce(size_t index);

    int32_t m_firstIndex = 0;
    int32_t m_lastIndex = 0;
    int32_t m_runningCount = 0;
    ViewAnimationSchedulerDelegate* m_delegate;
    std::vector<Ref<ViewAnimation>> m_viewAnimations;
    // Per effect: started and still owing its stop report.
    std::vector<bool> m_owesReport;
    // Nested inside a tap or stop: reports start nothing.
    int m_stepDepth = 0;
};

} // namespace kelmo
