// The presenter's full screen: the current slide pops out to fill the
// screen on a spring and back; a tenth of a second after it pops out, its
// picture is replaced by one made at twice the full-screen area,
// cross-faded in. On the pad a pinch outwards enters and inwards leaves
// (the window's Control + wheel is a pinch).

#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIView.h"

#include <cmath>

namespace kelmo {

namespace {

constexpr double kEnterSeconds = 0.5;
constexpr double kLeaveSeconds = 0.3;
constexpr double kSpringDamping = 0.9;
constexpr double kSpringVelocity = 20;
constexpr double kHighResolutionDelay = 0.1;
constexpr double kCrossFadeSeconds = 0.7;
constexpr float kHighResolutionRatio = 2.0f;
constexpr double kPinchLeaves = 0.85;
constexpr double kPinchEnters = 1.15;

const std::string& HighResolutionStep()
{
    static const std::string name = "animateInHighResolutionImage";
    return name;
}

} // namespace

void PresentersModeViewController::enterFullScreenMode()
{
    if (!couldEnterUserInterfaceSteadyState() || m_finalized)
        return;
    m_state->setAnimationInProgress(true);
    m_state->setPresentersModeStatus(kPresentersModeStatusFullScreen);
    updateViewPropertiesForState();
    Ref<PresentersModeViewController> protect(*this);
    UIView::animateWithDuration(
        kEnterSeconds, 0, kSpringDamping, kSpringVelocity, kUIViewAnimationOptionAllowAnimatedContent,
        [this] { arrangeGeometry(*view()); },
        [protect](bool) {
            if (protect->m_state)
                protect->m_state->setAnimationInProgress(false);
        });
    // One deferred step at a time: entering again within the tenth
    // replaces it.
    UIApplication::runLoop().CancelPerforms(*this, &HighResolutionStep());
    UIApplication::runLoop().PerformAfterDelay(*this, HighResolutionStep(), kHighResolutionDelay,
        [](Object& target) { static_cast<PresentersModeViewController&>(target).animateInHighResolutionImage(); });
}

void PresentersModeViewController::leaveFullScreenMode()
{
    if (!couldEnterUserInterfaceSteadyState() || m_finalized)
        return;
    // The picture still to come, or still fading in, belongs to the full
    // screen being left.
    UIApplication::runLoop().CancelPerforms(*this, &HighResolutionStep());
    if (RefPtr<UIImageView> fade = std::move(m_highResolutionFade)) {
        fade->removeFromSuperview();
        m_imageViews[kCurrentSlide]->setAlpha(1);
    }
    m_state->setAnimationInProgress(true);
    m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    updateViewPropertiesForState();
    Ref<PresentersModeViewController> protect(*this);
    UIView::animateWithDuration(
        kLeaveSeconds, 0, kSpringDamping, kSpringVelocity, kUIViewAnimationOptionAllowAnimatedContent,
        [this] { arrangeGeometry(*view()); },
        [protect](bool) {
            if (!protect->m_state || protect->m_finalized)
                return;
            protect->m_state->setAnimationInProgress(false);
            if (protect->m_cache)
                protect->m_cache->optimizeForArea(protect->m_imageViews[kCurrentSlide]->frame());
        });
}

void PresentersModeViewController::animateInHighResolutionImage()
{
    // Left, or the exit confirmed, within the tenth: the full-screen area
    // is gone and the picture would be the blank one.
    if (!m_state || !m_protocol || m_finalized || m_state->presentersModeStatus() != kPresentersModeStatusFullScreen)
        return;
    // The working area the geometry pass lays the slide in (the root less
    // the status bar and the trays): the picture is then exactly twice the
    // area the slide fills.
    const PresentersModeGeometry g(geometryContext());
    const GraphicsRect working
        = g.trimBoundsForSideTrayAndLayoutTrayGivenBounds(g.removeStatusBarFrom(view()->bounds()));
    const GraphicsRect area
        = g.areaForCurrentSlideWhenAsFullScreenPopOutGivenArea(working, m_closeFullScreenModeButton->frame());
    if (!(area.width > 0) || !(area.height > 0))
        return;
    bool blank = false;
    Ref<UIImage> image
        = m_protocol->imageForSlideAtPosition(m_state->currentSlidePositioning(), area, kHighResolutionRatio, blank);
    UIImageView& current = *m_imageViews[kCurrentSlide];
    Ref<UIImageView> fade = UIImageView::Create(current.frame(), image.get());
    fade->setAlpha(0);
    if (RefPtr<UIImageView> earlier = std::move(m_highResolutionFade))
        earlier->removeFromSuperview();
    m_highResolutionFade = fade.get();
    m_state->setAnimationInProgress(true);
    view()->addSubview(*fade);
    Ref<PresentersModeViewController> protect(*this);
    UIView::animateWithDuration(
        kCrossFadeSeconds, 0, kUIViewAnimationOptionCurveEaseOut,
        [this, fade] {
            fade->setAlpha(1);
            m_imageViews[kCurrentSlide]->setAlpha(0);
        },
        [protect, fade](bool) {
            // Left full screen meanwhile: that took the fade away.
            if (protect->m_highResolutionFade != fade.get())
                return;
            protect->m_highResolutionFade = nullptr;
            fade->removeFromSuperview();
            UIImageView& shown = *protect->m_imageViews[kCurrentSlide];
            shown.setImage(fade->image());
            shown.setAlpha(1);
            if (!protect->m_state || protect->m_finalized
                || protect->m_state->presentersModeStatus() == kPresentersModeStatusExiting)
                return;
            protect->m_state->setAnimationInProgress(false);
            if (protect->m_cache)
                protect->m_cache->optimizeForArea(shown.frame());
            protect->viewWillLayoutSubviews();
        });
}

void PresentersModeViewController::pinchCallback(UIGestureRecognizer& recognizer)
{
    auto* pinch = dynamic_cast<UIPinchGestureRecognizer*>(&recognizer);
    if (IsiPhoneApp() || !pinch || !m_state)
        return;
    if (recognizer.state() == UIGestureRecognizerState::kBegan)
        m_pinchActed = nullptr;
    if (m_pinchActed.get() == &recognizer)
        return;
    const double scale = pinch->scale;
    if (!std::isfinite(scale))
        return;
    const int32_t status = m_state->presentersModeStatus();
    if (scale < kPinchLeaves && status == kPresentersModeStatusFullScreen) {
        leaveFullScreenMode();
    } else if (scale > kPinchEnters && status == kPresentersModeStatusPresenting) {
        enterFullScreenMode();
    }
    if (m_state && m_state->presentersModeStatus() != status)
        m_pinchActed = &recognizer;
}

} // namespace kelmo
