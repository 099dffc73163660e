#pragma once

// The screen's side of a transition, as the presentation screen and the
// slide show run it: a transition view laid over each slide view (the
// device's and, when there is one, the external display's), the pictures
// of the two slides, their backgrounds, one transition per slide view run
// at once, the end handled once per run (the transition view taken away
// and, for the device's transition, the incoming slide's scheduler run),
// early stops (a tap) and a time-out guard 0.5 s after the duration.
//
// Each run is an entry keyed by its transition view. A report finds its
// entry by that view and by the transition itself, so a stopped
// transition's late report cannot end the run that replaced it; a second
// report finds no entry and changes nothing.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Slides/SingleSlideView.h"

#include <functional>
#include <map>

namespace kelmo {

class Slide;
class Transition;

class SlideTransitionPlayer final : public Object, public ViewTransitionDelegate {
public:
    static Ref<SlideTransitionPlayer> Create() { return adoptRef(new SlideTransitionPlayer()); }
    ~SlideTransitionPlayer() override;

    // A plain view with the slide view's frame just above it in its
    // superview (clipping, no interaction, flexible size); none when the
    // slide view has no superview.
    RefPtr<UIView> addTransitionViewOnTopOf(SingleSlideView& slideView);

    // One slide view's transition into the incoming slide, which the slide
    // view already shows: the transition view over it, the transition made
    // from the slide's Transition record, its backgrounds, started. external
    // marks the external display's run, whose end runs no scheduler. The
    // made transition, or none (no class built: nothing runs, and the
    // caller runs the scheduler itself).
    // A delegate (kept alive while the run lasts) hears the run's end
    // once, finished YES also when the guard ended it; with a delegate a
    // slide whose own effect cannot be built runs the plain one.
    RefPtr<BuiltinTransition> runTransitionFromImage(RefPtr<UIImage> fromImage, const Slide* fromSlide,
        RefPtr<UIImage> toImage, Slide& toSlide, SingleSlideView& slideView, bool external = false,
        ViewTransitionDelegate* delegate = nullptr);

    // Stops every running transition (each reports once, finished NO), and
    // takes their views away.
    void stopTransitions();
    // The same for the runs over one slide view only.
    void stopTransitionsOver(const SingleSlideView& slideView);
    bool transitionsRunning() const { return !m_runs.empty(); }
    // The running transition over the slide view, if any.
    BuiltinTransition* transitionOver(const SingleSlideView& slideView) const;

    void viewTransitionStopped(ViewTransition& transition, bool finished) override;

    // The guard (on by default): duration + 0.5 s after a run starts, a run
    // still going is stopped.
    static constexpr double kTimeoutGuard = 0.5;
    void setTimeoutGuardEnabled(bool on) { m_guard = on; }

    // Told of every report that ends a run (tests and the player's --json).
    using ReportListener = std::function<void(BuiltinTransition&, bool finished, bool external)>;
    void setReportListener(ReportListener listener) { m_listener = std::move(listener); }

private:
    SlideTransitionPlayer() = default;
    struct Run {
        Ref<BuiltinTransition> transition;
        RefPtr<SingleSlideView> slideView;
        bool external = false;
        uint64_t id = 0;
        ViewTransitionDelegate* delegate = nullptr;
        RefPtr<Object> delegateHeld;
        bool timedOut = false;
    };
    void scheduleTimeoutGuardForTransition(const Run& run);
    // Every run, or those over one slide view.
    void stopRuns(const SingleSlideView* only);
    void transitionStopped(UIView* transitionView, ViewTransition* transition, bool finished);

    std::map<UIView*, Run> m_runs;
    std::map<UIView*, Ref<UIView>> m_views;
    uint64_t m_nextId = 1;
    bool m_guard = true;
    ReportListener m_listener;
};

} // namespace kelmo
