#pragma once

// What the presentation screen offers the presenter view and the slide
// view cache while presenting: the slides to play, their shape, the
// external display and plain pictures. The screen grows this interface as
// the presenter view's services are built.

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
    // 1 × 1 pictures of one colour.
    virtual Ref<UIImage> imageWithColor(const GraphicsColor& colour) const = 0;
    virtual Ref<UIImage> referenceBlankImage() const = 0;
    virtual Ref<UIImage> referenceBlackImage() const = 0;
};

} // namespace kelmo
