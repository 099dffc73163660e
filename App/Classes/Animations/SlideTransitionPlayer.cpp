/*
 * Runs slide transitions, each on a temporary view laid over a slide view, and brings their ends
 * together in transitionStopped. A run is entered in both maps before it starts. The transition's
 * own report, the time-out guard and an early stop all lead to the removal of that entry, and then
 * the listener, the delegate and the slide's scheduler get their turn in that order.
 */
#include "App/Classes/Animations/SlideTransitionPlayer.h"

#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

SlideTransitionPlayer::~SlideTransitionPlayer()
{
    // Drops guards still queued for this object, as their block uses the player as its target.
    UIApplication::runLoop().CancelPerforms(*this);
}

RefPtr<UIView> SlideTransitionPlayer::addTransitionViewOnTopOf(SingleSlideView& slideView)
{
    UIView* superview = slideView.superview();
    if (!superview)
        return nullptr;
    Ref<UIView> view = UIView::Create(slideView.frame());
    view->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    view->setUserInteractionEnabled(false);
    view->setClipsToBounds(true);
    // Just above the slide view: what the screen keeps above the slides (a
    // surface taking taps) stays above the transition too.
    superview->insertSubviewAbove(*view, slideView);
    return RefPtr<UIView>(view);
}

RefPtr<BuiltinTransition> SlideTransitionPlayer::runTransitionFromImage(RefPtr<UIImage> fromImage,
    const Slide* fromSlide, RefPtr<UIImage> toImage, Slide& toSlide, SingleSlideView& slideView, bool external,
    ViewTransitionDelegate* delegate)
{
    // The start can report at once, and a callback may then let go of the player; this keeps it
    // alive until the return.
    Ref<SlideTransitionPlayer> protect(*this);
    RefPtr<UIView> view = addTransitionViewOnTopOf(slideView);
    if (!view)
        return nullptr;
    const auto* record = DynamicCast<Transition>(toSlide.GetTransition());
    RefPtr<BuiltinTransition> transition
        = ViewTransitionHelper::makeTransition(record, *view, this, fromImage, toImage);
    // Someone waits for this run's end: the plain effect stands in.
    if (!transition && delegate && record)
        transition = ViewTransitionHelper::makeTransition(nullptr, *view, this, fromImage, toImage);
    if (!transition) {
        view->removeFromSuperview();
        return nullptr;
    }
    // Asked of the made transition, not of the record, as the effect itself settles its options;
    // both backgrounds must be drawn the same way.
    const bool throughBlack = transition->effectiveOptions() & kOptionThroughBlack;
    const GraphicsSize size { view->bounds().width, view->bounds().height };
    transition->setFromBackground(SingleSlideView::backgroundOfSlide(fromSlide, throughBlack, size));
    transition->setToBackground(SingleSlideView::backgroundOfSlide(&toSlide, throughBlack, size));
    // The delegate pointer owns nothing, so the cast across to Object lets the run retain it. A
    // delegate that is no Object gives null here and must itself outlive the run.
    Run run { Ref<BuiltinTransition>(*transition), RefPtr<SingleSlideView>(&slideView), external, m_nextId++, delegate,
        dynamic_cast<Object*>(delegate) };
    // Both maps are keyed by a raw pointer; the reference held here keeps that address from being
    // freed and reused while the run lasts.
    m_views.emplace(view.get(), Ref<UIView>(*view));
    m_runs.emplace(view.get(), run);
    // Queued before the start, so a run that ends inside runTransition can still cancel it.
    scheduleTimeoutGuardForTransition(run);
    // A transition that ends inside its start (none, a cut of 0 s that
    // reports on the next pass) finds its entry in place.
    transition->runTransition();
    return transition;
}

void SlideTransitionPlayer::scheduleTimeoutGuardForTransition(const Run& run)
{
    if (!m_guard)
        return;
    // A transition of 1.5 s has its guard fire after 2 s.
    const double after = double(run.transition->duration()) + kTimeoutGuard;
    const uint64_t id = run.id;
    // The id in the name lets one run's guard be cancelled without touching those of other runs.
    // The block takes the id and looks the entry up again, since the run may have ended by then
    // and its view's address may belong to another.
    UIApplication::runLoop().PerformAfterDelay(
        *this, "transitionGuard" + std::to_string(id), after, [id](Object& target) {
            auto& player = static_cast<SlideTransitionPlayer&>(target);
            UIView* view = nullptr;
            RefPtr<BuiltinTransition> transition;
            for (auto& [key, entry] : player.m_runs)
                if (entry.id == id) {
                    view = key;
                    transition = entry.transition.get();
                    // Set before the stop, because transitionStopped copies the entry: the
                    // delegate then hears finished true even though the stop reports false.
                    entry.timedOut = true;
                    break;
                }
            if (!transition)
                return;
            // Its stop reports (once) and takes the entry away; one that had
            // already reported is simply cleared.
            transition->stop();
            player.transitionStopped(view, transition.get(), true);
        });
}

// The pointer is borrowed from the run's entry; a caller that keeps it past the run's end needs a
// reference of its own.
BuiltinTransition* SlideTransitionPlayer::transitionOver(const SingleSlideView& slideView) const
{
    for (const auto& [view, run] : m_runs)
        if (run.slideView.get() == &slideView)
            return run.transition.get();
    return nullptr;
}

void SlideTransitionPlayer::viewTransitionStopped(ViewTransition& transition, bool finished)
{
    transitionStopped(transition.transitionView(), &transition, finished);
}

void SlideTransitionPlayer::transitionStopped(UIView* transitionView, ViewTransition* transition, bool finished)
{
    Ref<SlideTransitionPlayer> protect(*this);
    auto it = m_runs.find(transitionView);
    if (it == m_runs.end() || (transition && it->second.transition.get() != transition))
        return;
    // The copy keeps the transition, slide view and delegate alive through the callbacks below.
    // Erasing before any callback means a report or a new run made inside one does not meet this
    // entry.
    Run run = it->second;
    m_runs.erase(it);
    const std::string guard = "transitionGuard" + std::to_string(run.id);
    UIApplication::runLoop().CancelPerforms(*this, &guard);
    auto held = m_views.find(transitionView);
    bool inPlace = false;
    if (held != m_views.end()) {
        Ref<UIView> view = held->second;
        m_views.erase(held);
        // Read before the removal, which clears the superview. If the slide view was taken away or
        // moved to another parent during the run, its scheduler is not started.
        inPlace = run.slideView && view->superview() && view->superview() == run.slideView->superview();
        view->removeFromSuperview();
    }
    if (m_listener)
        m_listener(*run.transition, finished, run.external);
    // The listener above gets the plain result, while the delegate is told that a timed-out run
    // finished.
    if (run.delegate)
        run.delegate->viewTransitionStopped(*run.transition, finished || run.timedOut);
    // The finished flag is not asked, so an early stop starts the incoming slide's builds too. The
    // scheduler is read after the callbacks and is thus the one the view has now.
    if (inPlace && !run.external && run.slideView)
        if (AnimationControlProtocol* scheduler = run.slideView->animationScheduler()) {
            // Running the scheduler may lead the view to replace it, so it is retained for the
            // call.
            Ref<AnimationControlProtocol> hold(*scheduler);
            scheduler->run();
        }
}

void SlideTransitionPlayer::stopTransitions()
{
    stopRuns(nullptr);
}

void SlideTransitionPlayer::stopTransitionsOver(const SingleSlideView& slideView)
{
    stopRuns(&slideView);
}

void SlideTransitionPlayer::stopRuns(const SingleSlideView* only)
{
    Ref<SlideTransitionPlayer> protect(*this);
    // Each stop reports and takes its entry away; a copy, as the map
    // changes under the loop.
    std::vector<Run> runs;
    // A null filter takes all the runs.
    for (const auto& [view, run] : m_runs)
        if (!only || run.slideView.get() == only)
            runs.push_back(run);
    for (const Run& run : runs) {
        // A callback of an earlier stop may have ended this run already; its entry is then gone
        // and the clearing call below changes nothing.
        run.transition->stop();
        // One that had reported already (or never reports) is cleared here.
        if (UIView* view = run.transition->transitionView())
            transitionStopped(view, run.transition.get(), false);
    }
}

} // namespace kelmo
