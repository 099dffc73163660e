/*
 * Answers the presentation screen's questions from a few plain fields and notes calls that would
 * change something in vectors and counters. A test sets `slides` and `hidden` first, runs the code
 * under test, then reads the records. Both caching calls run their callback before they return, so
 * a caller's follow-up step happens inside the call with no clock to advance.
 */
#pragma once

// A stand-in for the presentation screen as the presenter view and the
// slide view cache call it: a deck of `slides` slides with the hidden ones
// skipped, one-colour pictures, and a record of the calls that change
// something. Tests override what they look at.

#include "App/Classes/PresentersModeProtocol.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <functional>
#include <set>
#include <vector>

namespace kelmo {

class PresentersModeProtocolDouble : public Object, public PresentersModeProtocol {
public:
    static Ref<UIImage> OnePixel()
    {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 1, 1 }, 1);
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
    }

    int32_t slides = 0;
    std::set<int32_t> hidden;
    bool external = false;
    double aspectRatio = 0.75;

    // The last slide is taken without a look at `hidden`, so a deck with all slides hidden still
    // has a first one. Three slides with 0 and 1 hidden give 2; an empty deck gives 0.
    int32_t indexOfFirstSlideToPlay() const override
    {
        int32_t index = 0;
        while (index < slides - 1 && hidden.count(index))
            ++index;
        return index;
    }
    double aspectRatioOfSlides() const override { return aspectRatio; }
    bool externalDisplayCurrentlyPresent() const override { return external; }
    UIImage* thumbnailForSlideAtIndex(int32_t) const override { return nullptr; }
    bool transitionEffectRequiredToMoveToSlide(int32_t) const override { return false; }
    // Looks strictly past `index`, so -1 asks for the first shown slide. With four slides and 2
    // hidden, 1 gives 3 and 3 gives -1, the end of the deck.
    int32_t nextSlideIndexGivenIndex(int32_t index) const override
    {
        for (int32_t i = index + 1; i < slides; ++i)
            if (!hidden.count(i))
                return i;
        return -1;
    }
    int32_t previousSlideIndexGivenIndex(int32_t index) const override
    {
        for (int32_t i = index - 1; i >= 0; --i)
            if (!hidden.count(i))
                return i;
        return -1;
    }
    // Both vectors grow in the same call, so entry n of one belongs to entry n of the other.
    void refreshAnimationSchedulerForSlideView(SingleSlideView&, int32_t index, bool ignorePeers) override
    {
        schedulersRefreshed.push_back(index);
        peersIgnored.push_back(ignorePeers);
    }
    void stopAnimationsAndTransitionsOnSlide(SingleSlideView&) override { ++stops; }
    Ref<UIImage> imageForSlideAtPosition(PresentersModeSlidePositioning, GraphicsRect, float, bool& wasBlank) override
    {
        // Reported blank for any position, in step with the one-pixel picture that carries no
        // slide content.
        wasBlank = true;
        return OnePixel();
    }
    Ref<UIImage> imageWithColor(const GraphicsColor&) const override { return OnePixel(); }
    Ref<UIImage> referenceBlankImage() const override { return OnePixel(); }
    Ref<UIImage> referenceBlackImage() const override { return OnePixel(); }

    void bootstrapReplacementViewControllerWithState(PresentersModeState&, int64_t orientation) override
    {
        replacements.push_back(orientation);
    }
    void presentersModeExitRequested() override { ++exitRequests; }
    void presentOnExternalScreenSlideAtIndex(int32_t index) override { externalSlides.push_back(index); }
    void updateNotesForSlideAtIndex(int32_t index, UIRichTextView&) override { notesUpdated.push_back(index); }
    void updatePresenterNotesInView(UIRichTextView&, int32_t) override { }
    bool notesPresentInSlideAtIndex(int32_t) const override { return false; }
    void startSlideViewCachingNotifyingWith(UIProgressView*, GraphicsRect area, std::function<void()> callback) override
    {
        // Recorded before the callback runs, so a callback that reads `cachingAreas` already finds
        // its own area there.
        cachingAreas.push_back(area);
        // Calling an empty std::function throws, so a caller that passes none is let through here.
        if (callback)
            callback();
    }
    void stopSlideViewCachingCallbackWhenComplete(std::function<void()> callback) override
    {
        ++cachingStops;
        if (callback)
            callback();
    }
    // Notes the target slide and leaves the delegate uncalled; a test that needs the transition to
    // finish has to override this.
    void executeTransitionsOnSingleSlideView(
        SingleSlideView&, PresentersModeSlidePositioning, int32_t to, ViewTransitionDelegate*) override
    {
        transitionsRun.push_back(to);
    }
    void publishUserInterfaceAsModel(Dictionary&) override { ++published; }

    std::vector<int32_t> schedulersRefreshed;
    std::vector<bool> peersIgnored;
    int stops = 0;
    std::vector<int64_t> replacements;
    int exitRequests = 0;
    std::vector<int32_t> externalSlides;
    std::vector<int32_t> notesUpdated;
    std::vector<GraphicsRect> cachingAreas;
    int cachingStops = 0;
    std::vector<int32_t> transitionsRun;
    int published = 0;
};

} // namespace kelmo
