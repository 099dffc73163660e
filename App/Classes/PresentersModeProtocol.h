#pragma once

// What the presentation screen offers the presenter view and the slide
// view cache while presenting: the slides to play, their shape, the
// external display and plain pictures. The screen grows this interface as
// the presenter view's services are built.

#include "App/Classes/PresentersModeState.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>
#include <functional>

namespace kelmo {

class Dictionary;
class UIProgressView;
class UIRichTextView;
class ViewTransitionDelegate;

class PresentersModeProtocol {
public:
    virtual ~PresentersModeProtocol() = default;
    // The presenter view restarted in another orientation (1 portrait, 3
    // and 4 landscape) on the state it passes.
    virtual void bootstrapReplacementViewControllerWithState(PresentersModeState& state, int64_t orientation) = 0;
    // Presenter mode ends and the editor comes back as it was.
    virtual void presentersModeExitRequested() = 0;
    // The slide alone on the external display (nothing without one).
    virtual void presentOnExternalScreenSlideAtIndex(int32_t index) = 0;
    // The notes view's document becomes the slide's notes.
    virtual void updateNotesForSlideAtIndex(int32_t index, UIRichTextView& notesView) = 0;
    // The view shows the slide's notes, or none.
    virtual void updatePresenterNotesInView(UIRichTextView& view, int32_t index) = 0;
    virtual bool notesPresentInSlideAtIndex(int32_t index) const = 0;
    // The slide view cache started on the screen's deck for the area; the
    // callback runs when each pass completes.
    virtual void startSlideViewCachingNotifyingWith(
        UIProgressView* progress, GraphicsRect area, std::function<void()> callback)
        = 0;
    // The callback runs once the cache has stopped (at once when idle).
    virtual void stopSlideViewCachingCallbackWhenComplete(std::function<void()> callback) = 0;
    // The transition into slide `to` run on the external display's view;
    // the delegate hears its end once.
    virtual void executeTransitionsOnSingleSlideView(
        SingleSlideView& view, PresentersModeSlidePositioning from, int32_t to, ViewTransitionDelegate* delegate)
        = 0;
    // The presenter view's state record for a paired watch.
    virtual void publishUserInterfaceAsModel(Dictionary& record) = 0;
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

// The presenter view as the presentation screen reaches it: the view's
// room sits beside the editor's, so the program registers the maker that
// builds it from a state.
class PresentersModeView : public UIViewController {
public:
    using Maker = Ref<PresentersModeView> (*)(PresentersModeState& state);
    static void setMaker(Maker maker);
    // None when no maker was registered.
    static RefPtr<PresentersModeView> make(PresentersModeState& state);
    static bool available();

    virtual PresentersModeState* presentersModeState() const = 0;
    virtual PresentersModeProtocol* presentersModeProtocol() const = 0;
    virtual void setPresentersModeProtocol(PresentersModeProtocol* protocol) = 0;
    virtual void publishUserInterface() = 0;
    virtual void redisplayCurrentSlide() = 0;
    virtual void advanceCurrentSlide() = 0;
    virtual void gotoPreviousSlide() = 0;
    virtual void presentersModeExitResponse(bool shouldExit) = 0;

protected:
    PresentersModeView() = default;
};

} // namespace kelmo
