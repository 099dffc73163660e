/*
 * Plays effects through a window of indexes, from m_firstIndex up to but not including
 * m_lastIndex, that holds the group started last. A tap goes through three steps in a fixed order:
 * end the window, complete the effects that need no tap, then start or pass over what is left.
 * Stop reports come back through viewAnimationStopped, which closes the window once no effect owes
 * one and may start the next group. The steps share m_stepDepth, which keeps such reports from
 * starting a group in the middle of a step.
 */
#include "App/Classes/Animations/ViewAnimationScheduler.h"

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

namespace {

// Marks a tap or stop in progress for the reports it sets off.
struct SchedulerStep {
    // A depth and not a flag, so that a step ending inside another leaves the outer one still
    // marked.
    explicit SchedulerStep(int& depth) : m_depth(depth) { ++m_depth; }
    ~SchedulerStep() { --m_depth; }
    int& m_depth;
};

} // namespace

Ref<ViewAnimationScheduler> ViewAnimationScheduler::schedulerWithDelegate(ViewAnimationSchedulerDelegate* delegate)
{
    return adoptRef(new ViewAnimationScheduler(delegate));
}

ViewAnimationScheduler::~ViewAnimationScheduler()
{
    // Effects are reference counted and may outlive the scheduler, and their delegate pointer
    // would then dangle.
    clearWeakBackReferencesInChildren();
}

void ViewAnimationScheduler::clearWeakBackReferencesInChildren()
{
    // An effect that has since been given another delegate keeps it.
    for (const Ref<ViewAnimation>& animation : m_viewAnimations)
        if (animation->delegate() == this)
            animation->setDelegate(nullptr);
}

void ViewAnimationScheduler::addAnimation(ViewAnimation* animation)
{
    if (!animation)
        return;
    animation->setDelegate(this);
    if (animation->effectiveOptions() & kOptionEntrance)
        showViews(*animation, false);
    // The two vectors grow together: index i means the same effect in both.
    m_viewAnimations.push_back(Ref<ViewAnimation>(*animation));
    m_owesReport.push_back(false);
}

void ViewAnimationScheduler::showViews(ViewAnimation& animation, bool visible)
{
    const ViewAnimation::Views views = animation.allAnimatedViews();
    for (const Ref<UIView>& view : views)
        setView(*view, visible, animation);
}

void ViewAnimationScheduler::setView(UIView& view, bool visible, ViewAnimation& animation)
{
    if (!animation.isTextAnimation()) {
        view.setOpacity(visible ? 1.0 : 0.0);
        // An opacity change alone marks nothing for display: a window back
        // end repaints after a display pass, so one is asked for.
        UIApplication::scheduleDisplay(view);
        return;
    }
    ShapeTextView* textView = textViewOfAnimatedView(view);
    if (!textView)
        return;
    // With no set there is nothing to take a paragraph away from, so a wide one starting at 0 is
    // put in first.
    if (!textView->visibleParagraphs())
        textView->setVisibleParagraphs(IndexSet(0, 0x7FFFFFFF));
    // A range whose end lies below its start names no paragraph (the plain
    // difference would wrap to four thousand million of them); the set
    // holds indexes below 2^32 only, so a range past the text cannot wrap.
    const uint64_t start = animation.startParagraph();
    // The sum is done in 64 bits: paragraphs 2 to 4 give a length of 3, and 0 to 4294967295 gives
    // 4294967296, which 32 bits would turn into 0.
    const uint64_t end = animation.endParagraph();
    if (end >= start) {
        IndexSet* set = textView->mutableVisibleParagraphs();
        if (visible)
            set->addIndexesInRange(start, end - start + 1);
        else
            set->removeIndexesInRange(start, end - start + 1);
    }
    textView->redrawPages();
}

void ViewAnimationScheduler::countStarted(size_t index)
{
    // Counting the same effect twice changes nothing, so m_runningCount matches the number of set
    // flags.
    if (!m_owesReport[index]) {
        m_owesReport[index] = true;
        ++m_runningCount;
    }
}

void ViewAnimationScheduler::countStopped(size_t index)
{
    if (m_owesReport[index]) {
        m_owesReport[index] = false;
        if (m_runningCount > 0)
            --m_runningCount;
    }
}

// Callers hold a SchedulerStep, because start and stop may report back before they return. The
// effect is counted before it starts, so that such a report finds it owing. Moving both indexes
// past it leaves the window empty, as the callers' next steps require.
void ViewAnimationScheduler::runToEndAtOnce(size_t index)
{
    Ref<ViewAnimation> animation = m_viewAnimations[index];
    KELMO_BASIC_ASSERT(!animation->started());
    countStarted(index);
    animation->start();
    stopItself(index);
    if (animation->effectiveOptions() & kOptionEntrance)
        showViews(*animation, true);
    ++m_lastIndex;
    m_firstIndex = m_lastIndex;
}

void ViewAnimationScheduler::stopItself(size_t index)
{
    Ref<ViewAnimation> animation = m_viewAnimations[index];
    animation->stop();
    // Does nothing if the stop has already reported through viewAnimationStopped and been counted
    // off there.
    countStopped(index);
    if (animation->effectiveOptions() & kOptionExit)
        showViews(*animation, false);
}

void ViewAnimationScheduler::completeRunningAnimationsOnTap()
{
    SchedulerStep step(m_stepDepth);
    debug();
    // With a window of 2 to 5, effects 2, 3 and 4 are looked at and those still started are
    // stopped. The window is then closed at 5.
    for (int32_t index = m_firstIndex; index < m_lastIndex && size_t(index) < count(); ++index)
        if (m_viewAnimations[size_t(index)]->started())
            stopItself(size_t(index));
    m_firstIndex = m_lastIndex;
}

void ViewAnimationScheduler::completeNextNonRunningAnimationsUntilTappable()
{
    SchedulerStep step(m_stepDepth);
    debug();
    // The window must be empty here, so completeRunningAnimationsOnTap has to come first.
    KELMO_BASIC_ASSERT(m_firstIndex == m_lastIndex);
    // The index moves inside runToEndAtOnce. With start types after, with, tap, two effects are
    // completed and m_lastIndex rests on the third.
    while (size_t(m_lastIndex) < count()) {
        const size_t index = size_t(m_lastIndex);
        Ref<ViewAnimation> animation = m_viewAnimations[index];
        if (animation->startType() == kOnTapStartType)
            break;
        runToEndAtOnce(index);
    }
    debug();
}

// Starts the effect at m_lastIndex whatever its start type, then the with-previous ones directly
// behind it. For tap, with, with, after it starts three, and m_firstIndex stays on the first of
// them so that a later tap can end the group.
void ViewAnimationScheduler::runAnimations()
{
    KELMO_BASIC_ASSERT(m_firstIndex == m_lastIndex);
    if (size_t(m_lastIndex) >= count())
        return;
    // Reports made while the group starts wait until every effect of the
    // group has been counted.
    {
        SchedulerStep step(m_stepDepth);
        do {
            const size_t index = size_t(m_lastIndex);
            Ref<ViewAnimation> animation = m_viewAnimations[index];
            countStarted(index);
            ++m_lastIndex;
            // Shown before the start, since the views have been hidden since addAnimation.
            if (animation->effectiveOptions() & kOptionEntrance)
                showViews(*animation, true);
            animation->start();
        } while (size_t(m_lastIndex) < count()
            && m_viewAnimations[size_t(m_lastIndex)]->startType() == kWithPreviousStartType);
    }
}

void ViewAnimationScheduler::runRemainingAnimations()
{
    SchedulerStep step(m_stepDepth);
    KELMO_BASIC_ASSERT(m_firstIndex == m_lastIndex);
    // Start types are ignored: all remaining effects start together and form one window.
    while (size_t(m_lastIndex) < count()) {
        const size_t index = size_t(m_lastIndex);
        Ref<ViewAnimation> animation = m_viewAnimations[index];
        countStarted(index);
        ++m_lastIndex;
        if (animation->effectiveOptions() & kOptionEntrance)
            showViews(*animation, true);
        animation->start();
    }
}

void ViewAnimationScheduler::advanceAnimations()
{
    SchedulerStep step(m_stepDepth);
    while (size_t(m_lastIndex) < count()) {
        const size_t index = size_t(m_lastIndex);
        Ref<ViewAnimation> animation = m_viewAnimations[index];
        // The effect is passed over without being started, so it owes no report and m_runningCount
        // stays as it is.
        ++m_lastIndex;
        if (animation->effectiveOptions() & kOptionEntrance)
            showViews(*animation, true);
    }
}

void ViewAnimationScheduler::performNextAnimation()
{
    // The steps call out to the delegate, which might release the last other reference to the
    // scheduler.
    Ref<ViewAnimationScheduler> protect(*this);
    completeRunningAnimationsOnTap();
    completeNextNonRunningAnimationsUntilTappable();
    runAnimations();
}

void ViewAnimationScheduler::performAllAnimations()
{
    Ref<ViewAnimationScheduler> protect(*this);
    completeRunningAnimationsOnTap();
    completeNextNonRunningAnimationsUntilTappable();
    runRemainingAnimations();
}

void ViewAnimationScheduler::stopAllAnimations()
{
    Ref<ViewAnimationScheduler> protect(*this);
    completeRunningAnimationsOnTap();
    completeNextNonRunningAnimationsUntilTappable();
    advanceAnimations();
}

void ViewAnimationScheduler::run()
{
    runAnimationsUntilTappable();
}

void ViewAnimationScheduler::runAnimationsUntilTappable()
{
    KELMO_BASIC_ASSERT(m_firstIndex == m_lastIndex);
    // Unlike completeNextNonRunningAnimationsUntilTappable, this plays the leading group instead
    // of completing it.
    if (size_t(m_lastIndex) < count() && m_viewAnimations[size_t(m_lastIndex)]->startType() != kOnTapStartType)
        runAnimations();
}

void ViewAnimationScheduler::runTapSequence(int32_t taps)
{
    SchedulerStep step(m_stepDepth);
    KELMO_BASIC_ASSERT(m_firstIndex == m_lastIndex);
    // For after, tap, with and one tap, effects 0 and 1 are completed and the with-previous one
    // stays next in line. Zero or negative taps do nothing.
    while (size_t(m_lastIndex) < count() && taps > 0) {
        const size_t index = size_t(m_lastIndex);
        Ref<ViewAnimation> animation = m_viewAnimations[index];
        const int32_t type = animation->startType();
        runToEndAtOnce(index);
        if (type == kOnTapStartType)
            --taps;
    }
    debug();
}

void ViewAnimationScheduler::viewAnimationStopped(ViewAnimation& animation, bool finished)
{
    Ref<ViewAnimationScheduler> protect(*this);
    Ref<ViewAnimation> protectAnimation(animation);
    // The delegate hears of every report, even one from an effect that is not in the list.
    if (m_delegate)
        m_delegate->viewAnimationStopped(animation, finished);
    size_t index = count();
    for (size_t i = 0; i < count(); ++i)
        if (m_viewAnimations[i].get() == &animation) {
            index = i;
            break;
        }
    if (index == count())
        return;
    // Read before countStopped clears it. A late report from an effect already counted off must
    // not close the window or start a group.
    const bool owed = m_owesReport[index];
    countStopped(index);
    KELMO_BASIC_ASSERT(m_runningCount >= 0);
    if (animation.effectiveOptions() & kOptionExit)
        showViews(animation, false);
    // In a group of three the count goes 2, 1, 0, and only the third report gets past this line.
    if (!owed || m_runningCount != 0 || m_stepDepth > 0)
        return;
    m_firstIndex = m_lastIndex;
    if (size_t(m_lastIndex) < count()) {
        const int32_t type = m_viewAnimations[size_t(m_lastIndex)]->startType();
        // runAnimations has already taken the with-previous effects of the group, so the next one
        // is of another type.
        KELMO_BASIC_ASSERT(type == kOnTapStartType || type == kAfterPreviousStartType);
        if (type == kAfterPreviousStartType)
            runAnimations();
    }
}

uint32_t ViewAnimationScheduler::numberOfTapAnimations() const
{
    uint32_t n = 0;
    for (const Ref<ViewAnimation>& animation : m_viewAnimations)
        n += animation->startType() == kOnTapStartType;
    return n;
}

uint32_t ViewAnimationScheduler::numberOfAfterPreviousAnimations() const
{
    uint32_t n = 0;
    for (const Ref<ViewAnimation>& animation : m_viewAnimations)
        n += animation->startType() == kAfterPreviousStartType;
    return n;
}

bool ViewAnimationScheduler::animationsPending()
{
    debug();
    return size_t(m_lastIndex) < count();
}

int32_t ViewAnimationScheduler::tapsConsumed() const
{
    int32_t n = 0;
    // Counts on-tap effects before m_lastIndex, whether they were played, completed at once or
    // passed over.
    for (int32_t i = 0; i < m_lastIndex && size_t(i) < count(); ++i)
        n += m_viewAnimations[size_t(i)]->startType() == kOnTapStartType;
    return n;
}

int32_t ViewAnimationScheduler::numberOfAnimationsStarted() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_lastIndex && size_t(i) < count(); ++i)
        n += m_viewAnimations[size_t(i)]->started();
    return n;
}

} // namespace kelmo
