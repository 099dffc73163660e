// The presenter's carousel: when a step moves to another slide, the still
// pictures of the previous, current and next slides slide one place along
// the row, a fourth (the fly-in slide) comes in from outside and, on the
// pad, the slide numbers travel with them. And the transition hint, the
// status strip tinted while a slide transition plays.

#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

namespace {

// How far the outgoing slide leaves and the fly-in starts.
constexpr double kCarouselExit = 1000;
constexpr double kFlyInDistance = 400;
constexpr double kCarouselSeconds = 0.3;

GraphicsRect Shifted(GraphicsRect r, double dx)
{
    return { r.x + dx, r.y, r.width, r.height };
}

} // namespace

// The in-progress flag lives in the shared state, so whatever else holds it also keeps a carousel
// from starting. The end state is set inside the animation block, so the views slide from the
// frames set just before it to the ones set within it.
void PresentersModeViewController::carouselSlidesForSwipe(int32_t swipe, std::function<void()> completion)
{
    if (!m_state || m_finalized || m_state->animationInProgress())
        return;
    // Must be set before the before-state is arranged, because arrangeCarouselBeforeStateForSwipe
    // asserts it.
    m_state->setAnimationInProgress(true);
    m_carouselRunning = true;
    arrangeCarouselBeforeStateForSwipe(swipe);
    view()->setNeedsDisplay();
    // The completion holds this reference, so the controller outlives the animation even if its
    // owner lets go meanwhile. The state may still have been dropped by then, hence the check on
    // it below.
    Ref<PresentersModeViewController> protect(*this);
    UIView::animateWithDuration(
        kCarouselSeconds, 0, kUIViewAnimationOptionCurveEaseInOut,
        [this, swipe] { arrangeCarouselEndStateForSwipe(swipe); },
        [protect, completion = std::move(completion)](bool) {
            // Both flags are cleared before the caller's completion runs, so that completion can
            // start another carousel without being refused. Whether the animation finished or was
            // cut short is not looked at: the completion runs either way.
            protect->m_carouselRunning = false;
            if (protect->m_state)
                protect->m_state->setAnimationInProgress(false);
            if (completion)
                completion();
        });
}

// The order matters. The fly-in position comes first because the pictures, the hidden flags and
// the fly-in number are all read from it. The fly-in label is placed last, since sizing it to its
// text would otherwise change the frame it is given.
void PresentersModeViewController::arrangeCarouselBeforeStateForSwipe(int32_t swipe)
{
    if (!m_state)
        return;
    if (!m_state->animationInProgress())
        BasicAssertFailed("self.state.animationInProgress", __FILE_NAME__, __LINE__, __func__);
    calculateFlyInPositionForSwipe(swipe);
    refreshImageViewImagesForCurrentPositionForSwipe(swipe);
    refreshImageViewLocationsForCurrentPositionForSwipe(swipe);
    imageViewsPrepareForAnimation(true);
    slideNumberLabelsPrepareForAnimation(true);
    refreshFlyInLabelPositionForSwipe(swipe);
}

// Both calculations read the frames the views have now, so they must finish before anything is
// placed. Placing the pictures first would feed moved frames into the targets and shift the slides
// by more than one place.
void PresentersModeViewController::arrangeCarouselEndStateForSwipe(int32_t swipe)
{
    calculateAnimationFramesForSwipe(swipe);
    calculateSlideNumberLabelFramesForSwipe(swipe);
    placeImageViewsIntoTargetAnimationPositionForSwipe(swipe);
    placeSlideNumberLabelsIntoTargetAnimationPositionForSwipe(swipe);
    setAnimationShadowsForSwipe(swipe);
}

// Swaps the still pictures back for the live slide views. carouselSlidesForSwipe does not call
// this itself, so the pictures stay in their end positions until it is run.
void PresentersModeViewController::cleanupSceneAfterCarouselEffectEnded()
{
    imageViewsPrepareForAnimation(false);
    slideNumberLabelsPrepareForAnimation(false);
}

// The fly-in is the slide two steps from the current one in the direction of travel. Going
// forwards with slide 4 current and 5 next, the protocol is asked for the one after 5. Its tap
// index is copied from the neighbour it follows.
void PresentersModeViewController::calculateFlyInPositionForSwipe(int32_t swipe)
{
    if (!m_state || !m_protocol)
        return;
    // Here and in the other carousel steps, any swipe value other than kSwipeToNextSlide is
    // treated as going back.
    const bool next = swipe == kSwipeToNextSlide;
    const SlidePositioning from = next ? m_state->nextSlidePositioning() : m_state->previousSlidePositioning();
    // Past either end the protocol answers -1: the fly-in then hides.
    const int32_t index = from.slideIndex < 0 ? -1
        : next                                ? m_protocol->nextSlideIndexGivenIndex(from.slideIndex)
                                              : m_protocol->previousSlideIndexGivenIndex(from.slideIndex);
    m_state->setFlyInPositioning({ index, from.tapIndex });
}

void PresentersModeViewController::refreshImageViewImagesForCurrentPositionForSwipe(int32_t)
{
    if (!m_state)
        return;
    // Listed in element order, previous, current, next, fly-in, so the position in this array is
    // also the index of the image view. The fifth view, the layout tray background, takes no part.
    const int32_t indexes[4]
        = { m_state->previousSlidePositioning().slideIndex, m_state->currentSlidePositioning().slideIndex,
              m_state->nextSlidePositioning().slideIndex, m_state->flyInPositioning().slideIndex };
    for (int32_t element = 0; element < 4; ++element)
        m_imageViews[element]->setImage(imageForSlideIndex(indexes[element]));
}

void PresentersModeViewController::refreshImageViewLocationsForCurrentPositionForSwipe(int32_t swipe)
{
    // The phone lines the neighbours up around the current slide, off to either side: with the
    // current picture at x 20, next starts at 1020 and previous at -980. The pad leaves these
    // three where they are and places just the fly-in, 400 points beyond the neighbour it follows.
    if (IsiPhoneApp()) {
        const GraphicsRect c = m_imageViews[kCurrentSlide]->frame();
        m_imageViews[kNextSlide]->setFrame(Shifted(c, kCarouselExit));
        m_imageViews[kPreviousSlide]->setFrame(Shifted(c, -kCarouselExit));
        return;
    }
    m_imageViews[kFlyInSlide]->setFrame(swipe == kSwipeToNextSlide
            ? Shifted(m_imageViews[kNextSlide]->frame(), kFlyInDistance)
            : Shifted(m_imageViews[kPreviousSlide]->frame(), -kFlyInDistance));
}

void PresentersModeViewController::imageViewsPrepareForAnimation(bool prepare)
{
    if (!m_state)
        return;
    UIView& root = *view();
    if (prepare) {
        // The live slide views make way for the still pictures, which are what the carousel moves.
        // A slot may have no slide view, so each is checked.
        for (int32_t element : { kCurrentSlide, kNextSlide, kPreviousSlide })
            if (m_slideViews[element])
                m_slideViews[element]->setHidden(true);
        const std::pair<int32_t, SlidePositioning> shown[4] = { { kCurrentSlide, m_state->currentSlidePositioning() },
            { kNextSlide, m_state->nextSlidePositioning() }, { kPreviousSlide, m_state->previousSlidePositioning() },
            { kFlyInSlide, m_state->flyInPositioning() } };
        for (const auto& [element, position] : shown)
            m_imageViews[element]->setHidden(shouldHideSlideDueToProgressOrPosition(position));
        root.sendSubviewToBack(*m_imageViews[kFlyInSlide]);
        m_slideNumberLabels[kFlyInSlide]->setHidden(
            shouldHideSlideDueToProgressOrPosition(m_state->flyInPositioning()));
        return;
    }
    // The previous slide's picture is left as it is and its slide view is not shown again here,
    // unlike the current and next slides.
    for (int32_t element : { kCurrentSlide, kNextSlide, kFlyInSlide })
        m_imageViews[element]->setHidden(true);
    if (m_slideViews[kCurrentSlide])
        m_slideViews[kCurrentSlide]->setHidden(
            shouldHideSlideDueToProgressOrPosition(m_state->currentSlidePositioning()));
    if (m_slideViews[kNextSlide])
        m_slideViews[kNextSlide]->setHidden(shouldHideSlideDueToProgressOrPosition(m_state->nextSlidePositioning()));
    // The picture goes to the front first and the live view after it, so the live view ends up on
    // top.
    root.bringSubviewToFront(*m_imageViews[kCurrentSlide]);
    if (m_slideViews[kCurrentSlide])
        root.bringSubviewToFront(*m_slideViews[kCurrentSlide]);
}

void PresentersModeViewController::slideNumberLabelsPrepareForAnimation(bool prepare)
{
    if (IsiPhoneApp() || !m_state)
        return;
    UILabel& label = *m_slideNumberLabels[kFlyInSlide];
    if (!prepare) {
        label.setHidden(true);
        return;
    }
    label.setHidden(false);
    // Slide indexes count from 0 and the shown numbers from 1, so index 4 reads "5". The digits
    // are plain ASCII, which lets them be widened character by character to UTF-16.
    const std::string number = std::to_string(static_cast<long>(m_state->flyInPositioning().slideIndex) + 1);
    label.setText(std::u16string(number.begin(), number.end()));
    setSlideNumberLabel(label, kFlyInSlide);
    label.sizeToFit();
}

void PresentersModeViewController::refreshFlyInLabelPositionForSwipe(int32_t swipe)
{
    if (IsiPhoneApp())
        return;
    // The label takes the neighbour's width and height as well as its place, replacing the size
    // fitted to its own number.
    m_slideNumberLabels[kFlyInSlide]->setFrame(swipe == kSwipeToNextSlide
            ? Shifted(m_slideNumberLabels[kNextSlide]->frame(), kFlyInDistance)
            : Shifted(m_slideNumberLabels[kPreviousSlide]->frame(), -kFlyInDistance));
}

// Entry i is where image view i ends up; the fifth stays empty. On the pad going forwards, current
// takes the place of previous, next that of current and the fly-in that of next, while previous
// leaves 1000 points to the left. Going back mirrors this.
void PresentersModeViewController::calculateAnimationFramesForSwipe(int32_t swipe)
{
    const GraphicsRect f0 = m_imageViews[kPreviousSlide]->frame();
    const GraphicsRect f1 = m_imageViews[kCurrentSlide]->frame();
    const GraphicsRect f2 = m_imageViews[kNextSlide]->frame();
    const GraphicsRect f3 = m_imageViews[kFlyInSlide]->frame();
    const bool next = swipe == kSwipeToNextSlide;
    if (IsiPhoneApp()) {
        // On the phone just two pictures trade places. Forwards, with current at x 20 and next at
        // 1020, current ends at -980 and next at 20; the previous and fly-in pictures keep their
        // frames.
        _animationFrames = next ? std::array<GraphicsRect, 5> { f0, Shifted(f1, -kCarouselExit), f1, f3, {} }
                                : std::array<GraphicsRect, 5> { f1, Shifted(f1, kCarouselExit), f2, f3, {} };
        return;
    }
    _animationFrames = next ? std::array<GraphicsRect, 5> { Shifted(f0, -kCarouselExit), f0, f1, f2, {} }
                            : std::array<GraphicsRect, 5> { f1, f2, Shifted(f2, kCarouselExit), f0, {} };
}

// Each number is measured at the size it will have on arrival, then positioned against the slide
// area it is moving to. The number leaving the row is positioned against the outer slide on its
// side and then pushed 400 points further out.
void PresentersModeViewController::calculateSlideNumberLabelFramesForSwipe(int32_t swipe)
{
    if (IsiPhoneApp() || !m_state)
        return;
    const PresentersModeGeometry g(geometryContext());
    // The live slide views are not moved by the carousel, so their frames still mark the places in
    // the row. Without one, the picture's frame is used, which holds the same role as long as the
    // pictures have not been placed yet.
    auto slideFrame = [this](int32_t element) {
        return m_slideViews[element] ? m_slideViews[element]->frame() : m_imageViews[element]->frame();
    };
    const GraphicsRect s0 = slideFrame(kPreviousSlide), s1 = slideFrame(kCurrentSlide), s2 = slideFrame(kNextSlide);
    const SlidePositioning p = m_state->previousSlidePositioning(), c = m_state->currentSlidePositioning(),
                           n = m_state->nextSlidePositioning(), fl = m_state->flyInPositioning();
    if (swipe == kSwipeToNextSlide) {
        _animationLabels[0] = Shifted(
            g.areaForSlideNumberLabelGivenPreviousSlideArea(s0, frameForPositioning(p, kPreviousSlide, false)),
            -kFlyInDistance);
        _animationLabels[1]
            = g.areaForSlideNumberLabelGivenPreviousSlideArea(s0, frameForPositioning(c, kCurrentSlide, false));
        _animationLabels[2]
            = g.areaForSlideNumberLabelGivenCurrentSlideArea(s1, frameForPositioning(n, kNextSlide, true));
        _animationLabels[3]
            = g.areaForSlideNumberLabelGivenNextSlideArea(s2, frameForPositioning(fl, kFlyInSlide, false));
        return;
    }
    _animationLabels[0]
        = g.areaForSlideNumberLabelGivenCurrentSlideArea(s1, frameForPositioning(p, kPreviousSlide, true));
    _animationLabels[1] = g.areaForSlideNumberLabelGivenNextSlideArea(s2, frameForPositioning(c, kCurrentSlide, false));
    _animationLabels[2] = Shifted(
        g.areaForSlideNumberLabelGivenNextSlideArea(s2, frameForPositioning(n, kNextSlide, false)), kFlyInDistance);
    _animationLabels[3]
        = g.areaForSlideNumberLabelGivenPreviousSlideArea(s0, frameForPositioning(fl, kFlyInSlide, false));
}

// Measures a slide number by fitting a throwaway label, so the labels on screen are not touched.
// `central` selects the current slide's styling, for a number arriving in the middle; otherwise
// the side styling is used. An element outside 0 to 4, or one without a slide view, is labelled as
// having no animations.
GraphicsRect PresentersModeViewController::frameForPositioning(SlidePositioning position, int32_t element, bool central)
{
    Ref<UILabel> label = UILabel::Create({});
    SingleSlideView* slide = element >= 0 && element < 5 ? m_slideViews[element].get() : nullptr;
    label->setText(labelWithPosition(position, slide && slide->numberOfTapAnimations() > 0));
    setSlideNumberLabel(*label, central ? kCurrentSlide : kPreviousSlide);
    label->sizeToFit();
    return label->frame();
}

void PresentersModeViewController::placeImageViewsIntoTargetAnimationPositionForSwipe(int32_t swipe)
{
    for (int32_t element = 0; element < 4; ++element)
        m_imageViews[element]->setFrame(_animationFrames[element]);
    UIView& root = *view();
    // The slide arriving in the middle is drawn over the others as they cross, and the fly-in
    // passes beneath them.
    root.bringSubviewToFront(*m_imageViews[swipe == kSwipeToNextSlide ? kNextSlide : kPreviousSlide]);
    root.sendSubviewToBack(*m_imageViews[kFlyInSlide]);
}

void PresentersModeViewController::placeSlideNumberLabelsIntoTargetAnimationPositionForSwipe(int32_t)
{
    if (!m_state)
        return;
    if (IsiPhoneApp()) {
        m_slideNumberLabels[kFlyInSlide]->setHidden(true);
        return;
    }
    for (int32_t element = 0; element < 4; ++element)
        m_slideNumberLabels[element]->setFrame(_animationLabels[element]);
    view()->sendSubviewToBack(*m_slideNumberLabels[kFlyInSlide]);
    m_slideNumberLabels[kFlyInSlide]->setHidden(shouldHideSlideDueToProgressOrPosition(m_state->flyInPositioning()));
}

// The arriving slide gets the highest level, 8, and the one leaving the row gets 0. The old
// current slide and the fly-in end as side slides and share level 3.
void PresentersModeViewController::setAnimationShadowsForSwipe(int32_t swipe)
{
    if (IsiPhoneApp())
        return;
    const bool next = swipe == kSwipeToNextSlide;
    addShadowLevel(3, m_imageViews[kCurrentSlide].get());
    addShadowLevel(3, m_imageViews[kFlyInSlide].get());
    addShadowLevel(8, m_imageViews[next ? kNextSlide : kPreviousSlide].get());
    addShadowLevel(0, m_imageViews[next ? kPreviousSlide : kNextSlide].get());
}

// The completion runs in every case, at once when there is no hint view or state to animate.
void PresentersModeViewController::animateTransitionHint(std::function<void()> completion)
{
    if (!m_transitionHint || !m_state) {
        if (completion)
            completion();
        return;
    }
    const GraphicsColor clear { 0, 0, 0, 0 };
    const std::optional<GraphicsColor> now = m_transitionHint->backgroundColor();
    const bool isClear = !now || now->alpha == 0;
    // Tinting needs both a clear strip and a running transition. A strip that is already tinted is
    // therefore cleared by the next call, even if the transition is still in progress. A strip
    // with no background colour counts as clear.
    const bool tint = isClear && m_state->transitionInProgress();
    const GraphicsColor target = tint ? GraphicsColor { 1, 0, 0, 0.2 } : clear;
    Ref<UIView> hint(*m_transitionHint);
    UIView::animateWithDuration(
        tint ? 0.4 : 0.1, 0, kUIViewAnimationOptionCurveEaseInOut,
        [hint, target, from = now.value_or(clear)] {
            // The animation is registered with its explicit start colour, then the view itself is
            // set to the target. The captured reference keeps the strip alive until the block is
            // released.
            UIView::animateInCurrentBlock(*hint, "backgroundColor", from, target);
            hint->setBackgroundColor(target);
        },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

} // namespace kelmo
