#pragma once

// The slide view cache while a deck is presented: slides in a sliding
// window keep a live slide view at the presenter's main size (and one for
// the external display) and a full-size picture in the slide picture
// store; every slide keeps a small thumbnail there. One slide is rendered
// per step, 30 ms apart on the main run loop; a pass reports progress,
// calls back when complete and can be stopped between steps. A memory
// warning gives up every view and picture (thumbnails stay).

#include "App/Classes/PresentersModeProtocol.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kelmo {

class PresentationDocument;
class SlideImageManager;
class UIProgressView;

class SingleSlideViewManager final : public Object {
public:
    enum : int32_t { kStateIdle = 0, kStateCaching = 1, kStateComplete = 2, kStateStopped = 3 };
    static constexpr int32_t kSlidingWindowSize = 6;
    static constexpr double kStepDelay = 0.03;
    // Listeners hear after this step of a pass (counted from its start)
    // and after its last.
    static constexpr int32_t kNotifyingStep = 7;

    // The one manager, made on first use.
    static SingleSlideViewManager& sharedInstance();
    // A manager of its own over the given store (tests).
    static Ref<SingleSlideViewManager> init(SlideImageManager& store);
    ~SingleSlideViewManager() override;

    // A first pass over every slide of the document for the main area; the
    // callback runs when each pass completes.
    void startCachingFromPresentationDocument(PresentationDocument* document, GraphicsRect mainSlideArea,
        UIProgressView* progress, std::function<void()> callback, PresentersModeProtocol* presentersDelegate);
    // The window becomes slides from to until - 1 (clamped to the deck; an
    // empty window renders nothing) and a pass renders it; a pass under
    // way ends at its next step. The callback runs once.
    void ensureCacheFreshFrom(int32_t from, int32_t until, std::function<void()> callback);
    // Everything let go (the store stays); the callback runs once the pass
    // under way has ended, at once when none runs.
    void stopCachingCallbackWhenComplete(std::function<void()> callback);

    // The cached view fitted to the frame (a dropped one rebuilt first), or
    // a placeholder for a hidden, missing or unknown slide.
    Ref<SingleSlideView> singleSlideViewForSlideAtIndex(
        int32_t index, GraphicsRect frame, bool beforeAnimationChanges = false);
    Ref<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(int32_t index, bool beforeAnimationChanges);
    // The external view rebuilt on its next request.
    void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t index);
    // The cached view after a transition on it; it carries nothing of one.
    void clearTransitionEffectArtefactsAtIndex(int32_t index);
    void reduceMemoryUsage();
    void optimizeForArea(GraphicsRect area) { m_mainSlideArea = area; }
    // The zero rectangle: no external display (its built views stay).
    void setPreferredAreaForExternalScreen(GraphicsRect area);
    double aspectRatioOfSlides() const;
    static double desiredSlideWidthInThumbnailForSlides(int32_t slides);
    void setPresentationDoc(PresentationDocument* document);
    Ref<SingleSlideView> placeholderSingleSlideView() const;

    // ---- Fields ----
    bool externalDisplayPresent() const { return m_externalDisplayPresent; }
    bool hadMemoryPressure() const { return m_hadMemoryPressure; }
    int32_t endOfSlidingWindow() const { return m_endOfSlidingWindow; }
    int32_t totalNumberOfSlides() const { return m_totalNumberOfSlides; }
    int32_t slidingWindowSize() const { return m_slidingWindowSize; }
    int32_t ssvmState() const { return m_state; }
    PresentationDocument* presentationDoc() const { return m_document.get(); }
    PresentersModeProtocol* presentersDelegate() const { return m_presentersDelegate; }
    SlideImageManager& imageManager() const { return *m_imageManager; }
    GraphicsRect preferredAreaForExternalScreen() const { return m_preferredAreaForExternalScreen; }
    GraphicsRect thumbnailArea() const { return m_thumbnailArea; }
    GraphicsRect mainSlideArea() const { return m_mainSlideArea; }
    SingleSlideView* reusableSlideView() const { return m_reusableSlideView.get(); }
    // The shared marker of a view given up for memory.
    SingleSlideView& memoryPressureSlideView() const { return *m_memoryPressureSlideView; }
    // The entry as stored: a view, the dropped marker, or none (hidden,
    // missing or not yet made).
    SingleSlideView* entryAtIndex(int32_t index) const { return entryIn(m_singleSlideViews, index); }
    SingleSlideView* externalEntryAtIndex(int32_t index) const
    {
        return entryIn(m_singleSlideViewsForExternalScreen, index);
    }
    size_t singleSlideViewCount() const { return m_singleSlideViews.size(); }
    size_t externalSingleSlideViewCount() const { return m_singleSlideViewsForExternalScreen.size(); }
    // Whether the slide lies outside the sliding window.
    bool outsideSlidingWindow(int32_t index) const;

private:
    explicit SingleSlideViewManager(SlideImageManager& store);
    using Entries = std::vector<RefPtr<SingleSlideView>>;
    static SingleSlideView* entryIn(const Entries& list, int32_t index);
    bool inDeck(int32_t index) const { return index >= 0 && index < m_totalNumberOfSlides; }
    void setEntry(Entries& list, int32_t index, SingleSlideView* view);
    void fillUpTo(Entries& list, int32_t index);
    bool isView(const SingleSlideView* entry) const { return entry && entry != m_memoryPressureSlideView.get(); }

    void runPass(int32_t start, int32_t limit, bool reuse);
    void updateCacheForSlideAtIndex(uint64_t pass, int32_t index, int32_t limit, int32_t start, bool reuse);
    void completePass(uint64_t pass);
    // The pending stop: state 3, the reset, then every waiting callback.
    bool performPendingStop();
    void reset();

    void freshCacheEntryForSlideAtIndex(int32_t index, uint32_t flags);
    Ref<SingleSlideView> singleSlideViewWithArea(GraphicsRect area, int32_t index) const;
    void commonRenderAtIndex(int32_t index, SingleSlideView& view, uint32_t flags, bool asThumbnail);
    void createLowResImageCacheThumbnailAtIndex(int32_t index, uint32_t flags);
    void refreshCacheForSlideAtIndex(int32_t index);
    void markMemoryPressureAtIndex(int32_t index);
    void releaseSchedulers(int32_t index);

    bool m_externalDisplayPresent = false;
    bool m_hadMemoryPressure = false;
    // Every slide has had its thumbnail step since the document came.
    bool m_thumbnailsComplete = false;
    int32_t m_endOfSlidingWindow = kSlidingWindowSize;
    int32_t m_totalNumberOfSlides = 0;
    int32_t m_slidingWindowSize = kSlidingWindowSize;
    int32_t m_state = kStateIdle;
    // Held while cached, so a deck closed under a pass stays readable
    // until the cache lets it go.
    RefPtr<PresentationDocument> m_document;
    PresentersModeProtocol* m_presentersDelegate = nullptr;
    RefPtr<Object> m_presentersDelegateHeld;
    Entries m_singleSlideViews;
    Entries m_singleSlideViewsForExternalScreen;
    RefPtr<UIProgressView> m_progressView;
    SlideImageManager* m_imageManager;
    std::function<void()> m_cacheUpdatedCallbackBlock;
    // Stop requests waiting for the pass under way to end, each answered.
    std::vector<std::function<void()>> m_cacheStopCallbacks;
    bool m_stopPending = false;
    RefPtr<SingleSlideView> m_reusableSlideView;
    GraphicsRect m_preferredAreaForExternalScreen {};
    GraphicsRect m_thumbnailArea {};
    GraphicsRect m_mainSlideArea {};
    RefPtr<SingleSlideView> m_memoryPressureSlideView;
    // Each pass's number; a step of an older pass ends its chain.
    uint64_t m_pass = 0;
    mutable std::recursive_mutex m_lock;
};

} // namespace kelmo
