#pragma once

// What the presentation screen offers the presenter view and the slide
// view cache while presenting: the slides to play, their shape, the
// external display and plain pictures. The screen grows this interface as
// the presenter view's services are built.

#include "App/Classes/PresentersModeState.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIImage.h"

#include <cstdint>

namespace kelmo {

class PresentersModeProtocol {
public:
    virtual ~PresentersModeProtocol() = default;
    virtual int32_t indexOfFirstSlideToPlay() const = 0;
    // Slide height over slide width; 0.75 without a document.
    virtual double aspectRatioOfSlides() const = 0;
    virtual bool externalDisplayCurrentlyPresent() const = 0;
    // A slide's thumbnail without the notes marker, or none.
    virtual UIImage* thumbnailForSlideAtIndex(int32_t index) const = 0;
    // Whether the slide has a transition; no outside the deck.
    virtual bool transitionEffectRequiredToMoveToSlide(int32_t index) const = 0;
    // The neighbouring slides that are not hidden, or -1.
    virtual int32_t nextSlideIndexGivenIndex(int32_t index) const = 0;
    virtual int32_t previousSlideIndexGivenIndex(int32_t index) const = 0;
    // The view's builds ended and its schedule removed, its transition
    // stopped and taken away.
    virtual void stopAnimationsAndTransitionsOnSlide(SingleSlideView& view) = 0;
    // A fresh build schedule for the slide at index in the view (nothing
    // for -1 and -2); with ignorePeers the external display's frames are
    // left alone.
    virtual void refreshAnimationSchedulerForSlideView(SingleSlideView& view, int32_t index, bool ignorePeers) = 0;
    // The slide as it stands after the position's taps, drawn into the
    // frame scaled by ratio; a blank picture (wasBlank) for no slide.
    virtual Ref<UIImage> imageForSlideAtPosition(
        PresentersModeSlidePositioning position, GraphicsRect frame, float ratio, bool& wasBlank)
        = 0;
    // 1 × 1 pictures of one colour.
    virtual Ref<UIImage> imageWithColor(const GraphicsColor& colour) const = 0;
    virtual Ref<UIImage> referenceBlankImage() const = 0;
    virtual Ref<UIImage> referenceBlackImage() const = 0;
};

} // namespace kelmo
