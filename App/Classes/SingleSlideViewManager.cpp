/*
 * Works through a deck one slide per run loop step, filing live views in two lists and rendered
 * pictures in the store. A start method sets the window and hands a range to runPass, which
 * numbers the pass; updateCacheForSlideAtIndex treats one slide and schedules the next, and
 * completePass ends the chain. A list entry is a live view, the shared dropped marker or null: the
 * marker is rebuilt on request, while null yields a placeholder. m_state, m_stopPending and m_pass
 * are checked at the start of each step and decide whether the chain goes on. The lock is
 * recursive because callbacks run while it is held and may call back in.
 */
#include "App/Classes/SingleSlideViewManager.h"

#include "App/Classes/SlideImageManager.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIProgressView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

void report(const char* expression)
{
    BasicAssertFailed(expression, __FILE_NAME__, __LINE__, "SingleSlideViewManager");
}

// Exact, with no tolerance: the slightest difference from the main area makes a reuse pass build
// the view again.
bool sameRect(const GraphicsRect& a, const GraphicsRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool zeroRect(const GraphicsRect& r)
{
    return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0;
}

constexpr uint32_t kSilent = SlideImageManager::kFlagSilent;

// A play-mode view of the frame; the zero frame (markers, placeholders)
// and an unusable one give a view of no size.
Ref<SingleSlideView> playView(GraphicsRect frame, double slideWidth)
{
    if (RefPtr<SingleSlideView> view = SingleSlideView::initBasicWithFrame(frame, slideWidth))
        return view.releaseNonNull();
    // The fallback needs a view to exist, so it is made with a one by one frame and shrunk to
    // nothing afterwards.
    Ref<SingleSlideView> view = SingleSlideView::initBasicWithFrame({ 0, 0, 1, 1 }, slideWidth).releaseNonNull();
    view->setFrame({});
    return view;
}

} // namespace

SingleSlideViewManager& SingleSlideViewManager::sharedInstance()
{
    // Made once; never freed, so no step outlives it at exit.
    static SingleSlideViewManager* shared = [] {
        auto* manager = new SingleSlideViewManager(SlideImageManager::sharedInstance());
        // This reference has no matching release, so the guards that steps take and drop cannot
        // free the shared manager.
        manager->ref();
        return manager;
    }();
    return *shared;
}

Ref<SingleSlideViewManager> SingleSlideViewManager::init(SlideImageManager& store)
{
    return adoptRef(new SingleSlideViewManager(store));
}

SingleSlideViewManager::SingleSlideViewManager(SlideImageManager& store) : m_imageManager(&store)
{
    // The marker is recognised by its address in isView, so the same instance must last as long as
    // the manager; reset leaves it in place.
    m_memoryPressureSlideView = playView({}, 10);
}

SingleSlideViewManager::~SingleSlideViewManager()
{
    m_state = kStateStopped;
    reset();
}

// ---- Entries ----

SingleSlideView* SingleSlideViewManager::entryIn(const Entries& list, int32_t index)
{
    // Checked against the list, not the deck: lists grow as slides are reached, so a valid slide
    // index may still lie past the end and reads as null.
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return list[size_t(index)].get();
}

// Grows the list to index + 1 entries and leaves existing ones alone: with 2 entries and index 4,
// slots 2, 3 and 4 get the marker. Padding with null instead would make those slides look hidden,
// and they would not be built on request.
void SingleSlideViewManager::fillUpTo(Entries& list, int32_t index)
{
    if (!inDeck(index))
        return;
    while (list.size() <= size_t(index))
        list.push_back(m_memoryPressureSlideView);
}

void SingleSlideViewManager::setEntry(Entries& list, int32_t index, SingleSlideView* view)
{
    if (!inDeck(index))
        return;
    // The gap is padded first so that the view lands on its own index: with 2 entries and index 5,
    // slots 2 to 4 get the marker and the view is pushed as slot 5.
    if (size_t(index) > list.size())
        fillUpTo(list, index - 1);
    if (size_t(index) == list.size())
        list.push_back(view);
    else
        list[size_t(index)] = view;
}

bool SingleSlideViewManager::outsideSlidingWindow(int32_t index) const
{
    // The window is the half-open range from end - size to end. With end 8 and size 5, slide 3 is
    // inside (8 - 3 = 5), slide 2 is outside (6 > 5) and so is slide 8.
    return index < 0 || index >= m_totalNumberOfSlides || index >= m_endOfSlidingWindow
        || m_endOfSlidingWindow - index > m_slidingWindowSize;
}

// ---- The document ----

double SingleSlideViewManager::aspectRatioOfSlides() const
{
    // The ratio is height over width, so a 720 by 540 deck gives 0.75, the same value used when
    // there is no document or its width is too small to divide by.
    if (!m_document || m_document->GetSlideWidth() < 0.01)
        return 0.75;
    return double(float(m_document->GetSlideHeight()) / float(m_document->GetSlideWidth()));
}

double SingleSlideViewManager::desiredSlideWidthInThumbnailForSlides(int32_t slides)
{
    if (slides <= 0)
        return 100;
    // Keeps the sum of the squared widths near 200000 as the deck grows: 5 slides get 200, 20 get
    // 100 and 8000 get 5. Smaller and larger decks stay at those two limits.
    return std::clamp(std::sqrt(200000.0 / double(slides)), 5.0, 200.0);
}

void SingleSlideViewManager::setPresentationDoc(PresentationDocument* document)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_document = document;
    if (!document)
        return;
    int32_t count = 0;
    // Slides are counted by asking for each index until one is missing, so the first gap ends the
    // deck. The upper bound keeps the counter from overflowing.
    while (count < INT32_MAX && document->FindSlideByIndex(count))
        ++count;
    m_totalNumberOfSlides = count;
    m_thumbnailsComplete = false;
    if (count < 1)
        report("totalNumberOfSlides >= 1");
    m_slidingWindowSize = kSlidingWindowSize;
    m_endOfSlidingWindow = kSlidingWindowSize;
    const double width = desiredSlideWidthInThumbnailForSlides(count);
    m_thumbnailArea = { 0, 0, width, width * aspectRatioOfSlides() };
    // One view serves all thumbnails and gets its page anew before each is rendered, so the page
    // given here is just a starting one. For 20 slides at ratio 0.75 it measures 100 by 75.
    m_reusableSlideView = singleSlideViewWithArea(m_thumbnailArea, count > 1 ? 1 : -1);
}

Ref<SingleSlideView> SingleSlideViewManager::placeholderSingleSlideView() const
{
    // A new view each time, not the shared marker, so a caller may change what it gets without
    // touching the marker.
    return playView({}, m_document ? m_document->GetSlideWidth() : 10);
}

Ref<SingleSlideView> SingleSlideViewManager::singleSlideViewWithArea(GraphicsRect area, int32_t index) const
{
    Ref<SingleSlideView> view = playView(area, m_document ? m_document->GetSlideWidth() : 10);
    if (m_document && index >= 0)
        view->setPage(m_document->FindSlideByIndex(index));
    return view;
}

// ---- Passes ----

void SingleSlideViewManager::startCachingFromPresentationDocument(PresentationDocument* document,
    GraphicsRect mainSlideArea, UIProgressView* progress, std::function<void()> callback,
    PresentersModeProtocol* presentersDelegate)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // A stop still waiting is answered before the new pass takes over.
    performPendingStop();
    // Must run before setPresentationDoc, while the count is still the old deck's. Old thumbnails
    // left in the store would be kept by createLowResImageCacheThumbnailAtIndex and shown for the
    // new deck.
    if (m_state == kStateComplete) {
        for (int32_t i = 0; i < m_totalNumberOfSlides; ++i) {
            m_imageManager->setThumbnail(nullptr, i, kSilent);
            m_imageManager->setImage(nullptr, i, SlideImageManager::kFlagMemoryPressure | kSilent);
        }
    }
    m_state = kStateCaching;
    m_cacheUpdatedCallbackBlock = std::move(callback);
    m_progressView = progress;
    m_mainSlideArea = mainSlideArea;
    if (zeroRect(mainSlideArea))
        report("0");
    m_presentersDelegate = presentersDelegate;
    // Calls go through the raw pointer; this second reference keeps the delegate alive if it is an
    // Object, and is null otherwise.
    m_presentersDelegateHeld = dynamic_cast<Object*>(presentersDelegate);
    setPresentationDoc(document);
    runPass(0, m_totalNumberOfSlides, false);
}

void SingleSlideViewManager::ensureCacheFreshFrom(int32_t from, int32_t until, std::function<void()> callback)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Answering a waiting stop sets the slide count to zero. Unless a stop callback has loaded a
    // deck again, the clamps below then give an empty window and the pass goes straight to
    // completion.
    performPendingStop();
    // A window past the deck is cut to the slides there are, so whoever
    // waits for it hears once.
    from = std::clamp(from, 0, m_totalNumberOfSlides);
    // Uses the already clamped from as its lower bound, so a reversed range becomes empty. In a
    // deck of 10, slides 8 to 14 become 8 to 10, a window of two.
    until = std::clamp(until, from, m_totalNumberOfSlides);
    // Once memory has run short, full-size pictures outside the window go too; before that, just
    // the views outside it are dropped. The flag stays set until reset.
    if (m_hadMemoryPressure) {
        for (int32_t i = 0; i < m_totalNumberOfSlides; ++i) {
            if (i >= from && i < until)
                continue;
            m_imageManager->setImage(nullptr, i, SlideImageManager::kFlagMemoryPressure | kSilent);
            markMemoryPressureAtIndex(i);
        }
    }
    m_endOfSlidingWindow = until;
    m_slidingWindowSize = until - from;
    m_state = kStateCaching;
    m_cacheUpdatedCallbackBlock = std::move(callback);
    m_progressView = nullptr;
    // Relies on the window fields set above, and lets go of the old views before the pass starts
    // building new ones.
    for (int32_t i = 0; i < m_totalNumberOfSlides; ++i)
        if (outsideSlidingWindow(i))
            markMemoryPressureAtIndex(i);
    // A first pass cut short leaves slides without thumbnails: the new
    // pass visits every slide, rendering only the window's.
    if (m_thumbnailsComplete)
        runPass(from, until, true);
    else
        runPass(0, m_totalNumberOfSlides, true);
}

void SingleSlideViewManager::runPass(int32_t start, int32_t limit, bool reuse)
{
    // A newer pass supersedes the one under way, whose next step ends it.
    const uint64_t pass = ++m_pass;
    // An empty range still completes through the run loop, so the callback comes after the caller
    // has returned.
    if (start >= limit) {
        UIApplication::runLoop().PerformAfterDelay(*this, "ssvmComplete", kStepDelay,
            [pass](Object& target) { static_cast<SingleSlideViewManager&>(target).completePass(pass); });
        return;
    }
    // The first slide is handled inside this call; the later ones come from the run loop.
    updateCacheForSlideAtIndex(pass, start, limit, start, reuse);
}

void SingleSlideViewManager::updateCacheForSlideAtIndex(
    uint64_t pass, int32_t i, int32_t limit, int32_t start, bool reuse)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_state == kStateStopped)
        return;
    // Looked at before the pass number, so even a step of a superseded pass can answer a waiting
    // stop.
    if (performPendingStop())
        return;
    if (pass != m_pass)
        return;
    Ref<SingleSlideViewManager> protect(*this);
    // For slides 0 to 19 listeners hear after 7 and 19; for a window of 3 to 7 they hear after 7
    // alone, since 3 + 7 lies beyond it.
    const uint32_t flags = (i == start + kNotifyingStep || i == limit - 1) ? SlideImageManager::kFlagNotify : kSilent;
    {
        Slide* slide = m_document && inDeck(i) ? m_document->FindSlideByIndex(i) : nullptr;
        const bool outside = slide && outsideSlidingWindow(i);
        // A hidden slide is treated as hidden only inside the window. Outside it takes the next
        // branch and gets a thumbnail and the dropped marker.
        if (!slide || (!outside && slide->GetHidden())) {
            setEntry(m_singleSlideViews, i, nullptr);
            if (m_externalDisplayPresent)
                setEntry(m_singleSlideViewsForExternalScreen, i, nullptr);
            m_imageManager->setImage(nullptr, i, flags | SlideImageManager::kFlagHidden);
        } else if (outside) {
            createLowResImageCacheThumbnailAtIndex(i, flags | SlideImageManager::kFlagLowResolutionPass);
            markMemoryPressureAtIndex(i);
        } else if (reuse) {
            if (!m_thumbnailsComplete)
                createLowResImageCacheThumbnailAtIndex(i, flags | SlideImageManager::kFlagLowResolutionPass);
            SingleSlideView* entry = entryAtIndex(i);
            if (!isView(entry) || !sameRect(entry->frame(), m_mainSlideArea)) {
                freshCacheEntryForSlideAtIndex(i, flags);
            } else {
                // Rendering drops the schedule, so a kept view can arrive here without one; the
                // delegate is asked for it before the dirty flag is read.
                if (!entry->animationScheduler() && m_presentersDelegate)
                    m_presentersDelegate->refreshAnimationSchedulerForSlideView(*entry, i, true);
                if (entry->dirtyFromAnimations())
                    freshCacheEntryForSlideAtIndex(i, flags);
            }
        } else {
            createLowResImageCacheThumbnailAtIndex(i, flags | SlideImageManager::kFlagLowResolutionPass);
            freshCacheEntryForSlideAtIndex(i, flags);
        }
    }
    // A pass over part of the deck must not set this, or slides without a thumbnail would be
    // skipped by later passes.
    if (i == limit - 1 && start == 0 && limit == m_totalNumberOfSlides)
        m_thumbnailsComplete = true;
    // ensureCacheFreshFrom clears the progress view, so a pass that has one starts at slide 0 and
    // i + 1 is the number done: the third slide of twelve gives 0.25.
    if (m_progressView && limit > start)
        m_progressView->setProgress(double(i + 1) / double(limit - start), false);
    if (i < limit - 1) {
        UIApplication::runLoop().PerformAfterDelay(
            *this, "ssvmStep", kStepDelay, [pass, next = i + 1, limit, start, reuse](Object& target) {
                static_cast<SingleSlideViewManager&>(target).updateCacheForSlideAtIndex(
                    pass, next, limit, start, reuse);
            });
        return;
    }
    if (m_progressView)
        m_progressView->setProgress(1.0, false);
    UIApplication::runLoop().PerformAfterDelay(*this, "ssvmComplete", kStepDelay,
        [pass](Object& target) { static_cast<SingleSlideViewManager&>(target).completePass(pass); });
}

void SingleSlideViewManager::completePass(uint64_t pass)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_state == kStateStopped)
        return;
    // A stop asked for after the last step is answered here, not lost.
    if (performPendingStop())
        return;
    // A pass begun since this completion was scheduled keeps its caching state and its own
    // callback.
    if (pass != m_pass)
        return;
    Ref<SingleSlideViewManager> protect(*this);
    m_state = kStateComplete;
    // Copied because the callback may start another pass, which replaces the member while the
    // callback is still running. The state is already complete, so a stop asked for inside it is
    // answered at once.
    std::function<void()> callback = m_cacheUpdatedCallbackBlock;
    if (callback)
        callback();
}

// ---- Stopping ----

void SingleSlideViewManager::stopCachingCallbackWhenComplete(std::function<void()> callback)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    Ref<SingleSlideViewManager> protect(*this);
    // While a pass runs the request is just queued; the next step, the completion or the start of
    // another pass answers it, in the order asked.
    if (m_state == kStateCaching) {
        m_stopPending = true;
        m_cacheStopCallbacks.push_back(std::move(callback));
        return;
    }
    reset();
    if (callback)
        callback();
}

// True means a stop was carried out and the deck let go, so a step that gets it must return at
// once.
bool SingleSlideViewManager::performPendingStop()
{
    if (!m_stopPending)
        return false;
    m_state = kStateStopped;
    m_stopPending = false;
    // The list is emptied and the flag cleared before anything is called, because a callback may
    // itself ask for a stop or start a pass. The reset also comes first, so it cannot wipe what a
    // callback starts.
    std::vector<std::function<void()>> callbacks = std::move(m_cacheStopCallbacks);
    m_cacheStopCallbacks.clear();
    // Steps already scheduled carry the old number and end themselves, even if a callback sets the
    // state back to caching.
    ++m_pass;
    reset();
    for (auto& callback : callbacks)
        if (callback)
            callback();
    return true;
}

// Leaves the state, the pass number, waiting stops and the store's pictures alone; callers deal
// with those.
void SingleSlideViewManager::reset()
{
    m_endOfSlidingWindow = kSlidingWindowSize;
    m_slidingWindowSize = kSlidingWindowSize;
    // With no slides inDeck refuses each index, so list writes do nothing until a document is set
    // again.
    m_totalNumberOfSlides = 0;
    m_mainSlideArea = {};
    m_thumbnailArea = {};
    m_preferredAreaForExternalScreen = {};
    m_externalDisplayPresent = false;
    m_hadMemoryPressure = false;
    m_thumbnailsComplete = false;
    m_document = nullptr;
    m_progressView = nullptr;
    m_reusableSlideView = nullptr;
    // The screen is not kept alive by the shared cache once it stopped.
    m_presentersDelegate = nullptr;
    m_presentersDelegateHeld = nullptr;
    m_cacheUpdatedCallbackBlock = nullptr;
    m_singleSlideViews = Entries();
    m_singleSlideViewsForExternalScreen = Entries();
}

// ---- Building and rendering ----

void SingleSlideViewManager::freshCacheEntryForSlideAtIndex(int32_t i, uint32_t flags)
{
    // Both views are replaced together, so asking for a dropped external view also rebuilds the
    // main one. The picture is taken from the main view.
    Ref<SingleSlideView> view = singleSlideViewWithArea(m_mainSlideArea, i);
    setEntry(m_singleSlideViews, i, view.get());
    if (m_externalDisplayPresent) {
        fillUpTo(m_singleSlideViewsForExternalScreen, i);
        setEntry(
            m_singleSlideViewsForExternalScreen, i, singleSlideViewWithArea(m_preferredAreaForExternalScreen, i).get());
    }
    commonRenderAtIndex(i, view, flags | SlideImageManager::kFlagHighResolution, false);
    releaseSchedulers(i);
}

void SingleSlideViewManager::releaseSchedulers(int32_t i)
{
    if (SingleSlideView* view = entryAtIndex(i); isView(view))
        view->setAnimationScheduler(nullptr);
    if (SingleSlideView* view = externalEntryAtIndex(i); isView(view))
        view->setAnimationScheduler(nullptr);
}

void SingleSlideViewManager::commonRenderAtIndex(int32_t i, SingleSlideView& view, uint32_t flags, bool asThumbnail)
{
    // The picture shows the slide before its builds: the fresh schedule
    // hides what enters by a build.
    if (m_presentersDelegate)
        m_presentersDelegate->refreshAnimationSchedulerForSlideView(view, i, true);
    view.layoutFramesIfNeeded();
    RefPtr<UIImage> image = view.slideImage();
    if (asThumbnail)
        m_imageManager->setThumbnail(image.get(), i, flags);
    else
        m_imageManager->setImage(image.get(), i, flags);
}

void SingleSlideViewManager::createLowResImageCacheThumbnailAtIndex(int32_t i, uint32_t flags)
{
    UIImage* thumbnail = m_imageManager->getThumbnailAtIndex(i);
    // The store's empty marker counts as no thumbnail, so such a slide is rendered again.
    if (thumbnail && thumbnail != &SlideImageManager::emptyMarker())
        return;
    if (!m_reusableSlideView || !m_document)
        return;
    m_reusableSlideView->setPage(m_document->FindSlideByIndex(i));
    commonRenderAtIndex(i, *m_reusableSlideView, flags, true);
    // The view goes on to the next slide, which must not inherit this one's schedule.
    m_reusableSlideView->setAnimationScheduler(nullptr);
}

void SingleSlideViewManager::refreshCacheForSlideAtIndex(int32_t i)
{
    if (!m_document)
        return;
    Slide* slide = m_document->FindSlideByIndex(i);
    SingleSlideView* view = entryAtIndex(i);
    if (!isView(view))
        return;
    // Rendering calls the delegate, which may cause the list to drop its reference to this view.
    Ref<SingleSlideView> hold(*view);
    view->setPage(slide);
    if (SingleSlideView* external = externalEntryAtIndex(i); m_externalDisplayPresent && isView(external))
        external->setPage(slide);
    commonRenderAtIndex(i, *view, SlideImageManager::kFlagHighResolution, false);
    releaseSchedulers(i);
}

// ---- Handing out views ----

Ref<SingleSlideView> SingleSlideViewManager::singleSlideViewForSlideAtIndex(
    int32_t i, GraphicsRect frame, bool beforeAnimationChanges)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    SingleSlideView* entry = entryAtIndex(i);
    if (!inDeck(i) || !entry)
        return placeholderSingleSlideView();
    if (beforeAnimationChanges && isView(entry) && entry->dirtyFromAnimations())
        refreshCacheForSlideAtIndex(i);
    if (entryAtIndex(i) == m_memoryPressureSlideView.get())
        freshCacheEntryForSlideAtIndex(i, SlideImageManager::kFlagNotify);
    // Read again because a rebuild puts a different view in the slot.
    SingleSlideView* view = entryAtIndex(i);
    if (!isView(view))
        return placeholderSingleSlideView();
    // This changes the cached view itself. If the frame differs from the main area, the next reuse
    // pass over the slide builds it again.
    view->setFrame(frame);
    // Made at one slot's size, shown in another's: drawn at the new size.
    view->fitScaleToWidth();
    return Ref<SingleSlideView>(*view);
}

Ref<SingleSlideView> SingleSlideViewManager::singleSlideViewForExternalDisplaySlideAtIndex(
    int32_t i, bool beforeAnimationChanges)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_externalDisplayPresent || !inDeck(i))
        return placeholderSingleSlideView();
    // The display may have come after the slides were cached; padding turns missing entries into
    // markers, which are then built on request.
    fillUpTo(m_singleSlideViewsForExternalScreen, i);
    if (externalEntryAtIndex(i) == m_memoryPressureSlideView.get()) {
        // Hidden or missing slides stay without a view.
        Slide* slide = m_document ? m_document->FindSlideByIndex(i) : nullptr;
        if (!slide || slide->GetHidden())
            return placeholderSingleSlideView();
        freshCacheEntryForSlideAtIndex(i, SlideImageManager::kFlagNotify);
    }
    SingleSlideView* view = externalEntryAtIndex(i);
    if (!isView(view))
        return placeholderSingleSlideView();
    // The schedule was dropped after rendering, so a view about to play its builds needs a new
    // one.
    if (beforeAnimationChanges && m_presentersDelegate)
        m_presentersDelegate->refreshAnimationSchedulerForSlideView(*view, i, true);
    return Ref<SingleSlideView>(*view);
}

void SingleSlideViewManager::invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t i)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!inDeck(i) || size_t(i) >= m_singleSlideViewsForExternalScreen.size())
        return;
    SingleSlideView* view = externalEntryAtIndex(i);
    if (!isView(view))
        return;
    view->stopTransitionsAndAnimations();
    // The main view stays as it is until the next external request, which rebuilds both.
    m_singleSlideViewsForExternalScreen[size_t(i)] = m_memoryPressureSlideView;
}

void SingleSlideViewManager::clearTransitionEffectArtefactsAtIndex(int32_t)
{
    // A transition runs over its own view above the slide view, which the
    // screen takes away when it ends: the cached view holds nothing of it.
}

// ---- Memory ----

void SingleSlideViewManager::reduceMemoryUsage()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_hadMemoryPressure = true;
    for (int32_t i = 0; i < m_totalNumberOfSlides; ++i) {
        markMemoryPressureAtIndex(i);
        m_imageManager->setImage(nullptr, i, SlideImageManager::kFlagMemoryPressure | kSilent);
    }
}

void SingleSlideViewManager::markMemoryPressureAtIndex(int32_t i)
{
    if (!inDeck(i))
        return;
    auto drop = [this, i](Entries& list) {
        fillUpTo(list, i);
        RefPtr<SingleSlideView>& entry = list[size_t(i)];
        // A caller may still hold this view, so its content is released now and not with the last
        // reference.
        if (isView(entry.get()))
            entry->removeAllObjects();
        // Null entries become markers as well, so a slide recorded as hidden loses that record
        // until a pass visits it again.
        entry = m_memoryPressureSlideView;
    };
    drop(m_singleSlideViews);
    if (m_externalDisplayPresent)
        drop(m_singleSlideViewsForExternalScreen);
}

void SingleSlideViewManager::setPreferredAreaForExternalScreen(GraphicsRect area)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (zeroRect(area)) {
        m_externalDisplayPresent = false;
        return;
    }
    m_externalDisplayPresent = true;
    // External views already built keep their size; the new area applies from the next build.
    m_preferredAreaForExternalScreen = area;
}

} // namespace kelmo
