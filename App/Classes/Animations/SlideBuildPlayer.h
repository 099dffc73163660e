#pragma once

// Playing one slide's builds: the scheduler made as the presentation
// screen prepares a slide (one effect per animation of the main timeline,
// over the frames of its shape on the device and on the external display),
// and the waits of a headless player on the virtual clock.

#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "App/Classes/Slides/SingleSlideView.h"

#include <functional>

namespace kelmo {

class Animation;
class KelmoObjectBase;

// Fills a new scheduler from the slide view's slide and hands it to the
// view (and to the external view, which shares it); entrance objects are
// hidden from here on. The effects of animations whose class is not built
// are left out.
Ref<ViewAnimationScheduler> prepareAnimationSchedulerForSlide(
    SingleSlideView& view, SingleSlideView* external = nullptr);

// How a tap of the player moves on: the scheduler's next group, or false
// when none is pending (the show then goes to the next slide).
bool playerTap(ViewAnimationScheduler& scheduler);

// Advances the clock (advance(seconds)) until every effect that owes a
// report has made it, or until limit seconds have passed; answers the
// seconds advanced. Steps of a frame, so display-link passes run.
double playerWaitForGroupEnd(
    ViewAnimationScheduler& scheduler, const std::function<void(double)>& advance, double limit);

// Stand-in for a wait that never ends (an effect of 0xFFFFFFFF ms): the
// next tap completes it at once.
constexpr double kPlayerWaitLimit = 600;

} // namespace kelmo
