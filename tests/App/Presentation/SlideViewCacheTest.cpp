// The slide view cache on the harness clock: a 20-slide deck's first pass
// (views and full pictures for the window, a thumbnail for every slide,
// listeners told twice), window moves, hidden slides, a memory warning,
// stops during and after a pass, windows outside the deck, a window move
// during a pass, and the external display's views.

#include "App/Classes/SingleSlideViewManager.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Presentation/PresentersModeProtocolDouble.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmo {
namespace {

// Has the 4:3 shape of the 10 by 7.5 slides, so a full picture fills the whole width and can be
// checked against exactly 160.
constexpr GraphicsRect kMainArea { 0, 0, 160, 120 };

// Counts each time the store tells it, with the thumbnails then made.
class StoreListener final : public Object, public SlideImageManagerListener {
public:
    // Keeps a plain reference, so the store has to outlive the listener. The fixture ensures this
    // by declaring the store first.
    explicit StoreListener(SlideImageManager& store) : m_store(store) { }
    void cacheRefreshed() override
    {
        // A null entry and the shared empty marker both mean that no thumbnail has been made, so
        // neither is counted. The recorded number therefore shows how far the pass had come when
        // the store told its listeners.
        size_t made = 0;
        for (const RefPtr<UIImage>& thumbnail : m_store.thumbnails())
            made += thumbnail && thumbnail.get() != &SlideImageManager::emptyMarker();
        thumbnailsWhenTold.push_back(made);
    }
    std::vector<size_t> thumbnailsWhenTold;

private:
    SlideImageManager& m_store;
};

// Members are destroyed in reverse order of declaration: the cache and the listener go before the
// store they work on, and the harness with its clock goes last.
class CacheFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        deck = PresentationDocument::Create();
        // 7.5 / 10 gives the aspect ratio 0.75 that the thumbnail height check relies on.
        deck->SetSlideWidth_(10);
        deck->SetSlideHeight_(7.5);
        for (int i = 0; i < 20; ++i)
            deck->NewSlide();
        screen = adoptRef(new PresentersModeProtocolDouble());
        // The double holds its own slide count, which has to agree with the 20 slides added to the
        // deck above.
        screen->slides = 20;
        cache = SingleSlideViewManager::init(store);
        listener = adoptRef(new StoreListener(store));
        store.addListener(listener.get());
        progress = UIProgressView::Create(UIProgressViewStyle::kBar);
    }
    void TearDown() override
    {
        store.removeListener(listener.get());
        // A null callback is accepted here. The stop is also made when a test has already stopped
        // the cache or when no pass is running.
        cache->stopCachingCallbackWhenComplete(nullptr);
        // A stop asked for during a pass is only carried out at the next step, so the clock must
        // move on while the deck, screen and store still exist.
        harness.advance(1);
    }
    void start()
    {
        // The completion raises passes, so that counter holds completed passes only. A pass that
        // is stopped or superseded leaves it unchanged.
        cache->startCachingFromPresentationDocument(
            deck.get(), kMainArea, progress.get(), [this] { ++passes; }, screen.get());
    }
    // An entry has three states: null for no view, the shared memory pressure view for a slide
    // whose view is not held, and anything else for a live view. Testing for null alone would
    // count dropped slides as live.
    bool isView(int32_t i) const
    {
        SingleSlideView* entry = cache->entryAtIndex(i);
        return entry && entry != &cache->memoryPressureSlideView();
    }
    bool dropped(int32_t i) const { return cache->entryAtIndex(i) == &cache->memoryPressureSlideView(); }
    // The picture list can be shorter than the deck, for example after a reset, so the index is
    // checked before the entry is read.
    bool hasImage(int32_t i)
    {
        const auto& images = store.images();
        return size_t(i) < images.size() && images[size_t(i)]
            && images[size_t(i)].get() != &SlideImageManager::emptyMarker();
    }
    // Uses at(), so an index beyond the flag list throws and fails the test instead of reading
    // past the end.
    uint32_t flags(int32_t i) const { return store.flags().at(size_t(i)); }

    UITestHarness harness;
    SlideImageManager store;
    RefPtr<PresentationDocument> deck;
    RefPtr<PresentersModeProtocolDouble> screen;
    RefPtr<SingleSlideViewManager> cache;
    RefPtr<StoreListener> listener;
    RefPtr<UIProgressView> progress;
    int passes = 0;
};

TEST_F(CacheFixture, FirstPassOfTwentySlides)
{
    start();
    // The state changes within the start call itself, before the clock has moved.
    EXPECT_EQ(cache->ssvmState(), SingleSlideViewManager::kStateCaching);
    EXPECT_DOUBLE_EQ(cache->thumbnailArea().width, 100) << "sqrt(200000 / 20)";
    EXPECT_DOUBLE_EQ(cache->thumbnailArea().height, 75);
    // One slide per step, 30 ms apart; the completion 30 ms after the last.
    harness.advance(0.59);
    // Step i runs at i * 30 ms, so slide 19 is done at 570 ms and the completion is due at 600 ms.
    // At 590 ms all the slides are made but the callback must not have run; 610 ms is just past
    // it.
    EXPECT_EQ(passes, 0);
    harness.advance(0.02);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(cache->ssvmState(), SingleSlideViewManager::kStateComplete);
    EXPECT_DOUBLE_EQ(progress->progress(), 1.0);
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // No window has been asked for yet, so this is the one a fresh start uses: slides 0 to 5.
        const bool window = i < 6;
        EXPECT_EQ(isView(i), window);
        EXPECT_EQ(dropped(i), !window);
        EXPECT_EQ(hasImage(i), window);
        EXPECT_EQ(store.highResolutionAtIndex(i), window);
        UIImage* thumbnail = store.getThumbnailAtIndex(i);
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_TRUE(thumbnail && thumbnail != &SlideImageManager::emptyMarker());
        EXPECT_DOUBLE_EQ(thumbnail->GetSize().width, 100);
        if (window) {
            EXPECT_DOUBLE_EQ(store.cachedImageForSlideAtIndex(i)->GetSize().width, kMainArea.width);
            EXPECT_EQ(cache->entryAtIndex(i)->animationScheduler(), nullptr) << "cached views hold no scheduler";
        }
    }
    // Told after the eighth slide and the last, never in between.
    EXPECT_EQ(listener->thumbnailsWhenTold, (std::vector<size_t> { 8, 20 }));
    // The screen prepared every rendered slide's builds, never its peers'.
    EXPECT_FALSE(screen->schedulersRefreshed.empty());
    for (bool ignored : screen->peersIgnored)
        EXPECT_TRUE(ignored);
}

TEST_F(CacheFixture, WindowMovesDropViewsKeepPicturesAndRebuild)
{
    start();
    harness.advance(1);
    SingleSlideView* first = cache->entryAtIndex(0);
    int told = 0;
    // The range is half open: 6 to 12 means slides 6 to 11, which gives an end of 12 and a size of
    // 6 below.
    cache->ensureCacheFreshFrom(6, 12, [&] { ++told; });
    harness.advance(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(cache->endOfSlidingWindow(), 12);
    EXPECT_EQ(cache->slidingWindowSize(), 6);
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const bool window = i >= 6 && i < 12;
        EXPECT_EQ(isView(i), window);
        // Views and pictures have different lifetimes. Moving the window drops the views of slides
        // 0 to 5 but keeps their pictures, so slides 0 to 11 now have one.
        EXPECT_EQ(hasImage(i), i < 12) << "the old window's pictures stay";
    }
    // Two calls came from the first pass and one from this move. Six slides never reach the call
    // made after an eighth slide.
    EXPECT_EQ(listener->thumbnailsWhenTold.size(), 3u) << "a six-slide window tells once, at its end";

    cache->ensureCacheFreshFrom(0, 6, [&] { ++told; });
    harness.advance(1);
    EXPECT_EQ(told, 2);
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(isView(i), i < 6) << i;
    EXPECT_NE(cache->entryAtIndex(0), first) << "rebuilt, not the first pass's view";

    // The same window again keeps its clean views.
    SingleSlideView* kept = cache->entryAtIndex(2);
    cache->ensureCacheFreshFrom(0, 6, [&] { ++told; });
    harness.advance(1);
    EXPECT_EQ(told, 3);
    // The same pointer shows that a view which is still valid is reused, while the move back above
    // had to build new ones.
    EXPECT_EQ(cache->entryAtIndex(2), kept);
}

TEST_F(CacheFixture, HiddenSlidesHaveNoPictureAndGiveAPlaceholder)
{
    // Both slides are hidden before the start, so the pass meets them as hidden. Slide 2 lies
    // inside the first window and slide 10 outside it, and the two cases give different entries.
    deck->FindSlideByIndex(2)->SetHidden_(true);
    deck->FindSlideByIndex(10)->SetHidden_(true);
    start();
    harness.advance(1);
    // Null, not the memory pressure view: a hidden slide in the window has nothing to rebuild,
    // whereas a dropped one does.
    EXPECT_EQ(cache->entryAtIndex(2), nullptr);
    EXPECT_FALSE(hasImage(2));
    EXPECT_TRUE(flags(2) & SlideImageManager::kFlagHidden);
    EXPECT_FALSE(store.highResolutionAtIndex(2));
    Ref<SingleSlideView> placeholder = cache->singleSlideViewForSlideAtIndex(2, kMainArea);
    // A caller still gets a real view object, recognisable by its null slide, and so needs no null
    // check on the view itself.
    EXPECT_EQ(placeholder->GetSlide(), nullptr);
    EXPECT_NE(placeholder.get(), &cache->memoryPressureSlideView());
    // Outside the window a hidden slide is like any other.
    EXPECT_TRUE(dropped(10));
    UIImage* thumbnail = store.getThumbnailAtIndex(10);
    EXPECT_TRUE(thumbnail && thumbnail != &SlideImageManager::emptyMarker());
    // Out of range: a placeholder each time.
    for (int32_t i : { -1, 20, 5000 })
        EXPECT_EQ(cache->singleSlideViewForSlideAtIndex(i, kMainArea)->GetSlide(), nullptr) << i;
}

TEST_F(CacheFixture, MemoryWarningDropsViewsAndPictures)
{
    start();
    harness.advance(1);
    // The baseline for the two checks below: the warning must add no call, and the later rebuild
    // must add exactly one.
    const size_t told = listener->thumbnailsWhenTold.size();
    cache->reduceMemoryUsage();
    EXPECT_TRUE(cache->hadMemoryPressure());
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dropped(i));
        EXPECT_FALSE(hasImage(i));
        // The whole value is compared, not one bit, so slides from the old window and slides
        // outside it must end up with identical flags.
        EXPECT_EQ(flags(i), 48u);
        UIImage* thumbnail = store.getThumbnailAtIndex(i);
        EXPECT_TRUE(thumbnail && thumbnail != &SlideImageManager::emptyMarker()) << "thumbnails stay";
    }
    EXPECT_EQ(listener->thumbnailsWhenTold.size(), told) << "silently";

    // The current slide asked for is rebuilt at once, fitted to the frame.
    const GraphicsRect frame { 10, 20, 160, 120 };
    // The clock does not move between this call and the checks, so the view and the picture must
    // both be made inside the call.
    Ref<SingleSlideView> view = cache->singleSlideViewForSlideAtIndex(3, frame);
    EXPECT_EQ(view->GetSlide(), deck->FindSlideByIndex(3));
    EXPECT_EQ(view->frame().x, 10);
    EXPECT_TRUE(isView(3));
    EXPECT_TRUE(hasImage(3));
    EXPECT_EQ(listener->thumbnailsWhenTold.size(), told + 1) << "an on-demand rebuild tells";

    // The next move clears what lies outside the new window first.
    cache->ensureCacheFreshFrom(6, 12, [] {});
    // Checked before the clock moves, so the clearing happens in the call itself and not in a
    // later step. Without a memory warning a move keeps the old window's pictures; after one it
    // discards them, here the picture just rebuilt for slide 3.
    EXPECT_FALSE(hasImage(3));
    EXPECT_TRUE(dropped(3));
    harness.advance(1);
    for (int32_t i = 6; i < 12; ++i)
        EXPECT_TRUE(isView(i) && hasImage(i)) << i;
}

TEST_F(CacheFixture, StopDuringAPassEndsAtTheNextStepAfterTheReset)
{
    start();
    harness.advance(0.1); // steps 0 to 3
    int stopped = 0;
    // The checks sit inside the callback because only there can they prove the order: by the time
    // it runs, the document, the slide count and the views must already be gone.
    cache->stopCachingCallbackWhenComplete([&] {
        ++stopped;
        EXPECT_EQ(cache->totalNumberOfSlides(), 0) << "the reset comes first";
        EXPECT_EQ(cache->presentationDoc(), nullptr);
        EXPECT_EQ(cache->singleSlideViewCount(), 0u);
    });
    EXPECT_EQ(stopped, 0) << "waits for the step under way";
    // Steps 0 to 3 ran at 0, 30, 60 and 90 ms. The next is due at 120 ms, and this brings the
    // clock to 130 ms, so that step finds the stop request and answers it.
    harness.advance(0.03);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(cache->ssvmState(), SingleSlideViewManager::kStateStopped);
    // Taken after the reset, so any step that still ran would show up as a change in size.
    const size_t made = store.thumbnails().size();
    harness.advance(1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(passes, 0) << "a stopped pass never completes";
    EXPECT_EQ(store.thumbnails().size(), made) << "no step ran after the stop";

    // Idle (stopped): at once.
    cache->stopCachingCallbackWhenComplete([&] { ++stopped; });
    // With no pass under way there is no step to wait for, so the callback runs inside the call,
    // without the clock moving.
    EXPECT_EQ(stopped, 2);
}

TEST_F(CacheFixture, StopsAskedTwiceOrDuringTheCompletionAreAnswered)
{
    start();
    harness.advance(0.05);
    int first = 0, second = 0;
    cache->stopCachingCallbackWhenComplete([&] { ++first; });
    // The second request must not replace the first one's callback. Each caller waits for its own
    // answer.
    cache->stopCachingCallbackWhenComplete([&] { ++second; });
    harness.advance(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // After the last step, before the completion: the stop still runs.
    start();
    // 575 ms lies between the last step at 570 ms and the completion due at 600 ms. The stop wins
    // in that gap: its callback runs and the pass's own does not.
    harness.advance(0.575);
    EXPECT_EQ(passes, 0);
    int late = 0;
    cache->stopCachingCallbackWhenComplete([&] { ++late; });
    harness.advance(1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(passes, 0);
}

TEST_F(CacheFixture, MemoryWarningMidPassAndTheDeckGoneUnderAPass)
{
    start();
    harness.advance(0.1); // steps 0 to 3
    // A warning does not end the pass. Slides 0 to 3 are behind it and stay dropped, while 4 and 5
    // are still to come and get their views as usual.
    cache->reduceMemoryUsage();
    harness.advance(1);
    EXPECT_EQ(passes, 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(dropped(i)) << i;
    EXPECT_TRUE(isView(4) && isView(5));
    for (int32_t i = 0; i < 20; ++i) {
        UIImage* thumbnail = store.getThumbnailAtIndex(i);
        EXPECT_TRUE(thumbnail && thumbnail != &SlideImageManager::emptyMarker()) << i;
    }

    // The deck let go by its owner while a pass runs: the cache's own hold
    // keeps it readable until the pass is stopped.
    start();
    harness.advance(0.1);
    // A bare pointer, used only for comparison. It stays valid after the fixture lets go because
    // the cache holds its own reference until the stop.
    PresentationDocument* held = deck.get();
    deck = nullptr;
    harness.advance(0.2);
    EXPECT_EQ(cache->presentationDoc(), held);
    int stopped = 0;
    cache->stopCachingCallbackWhenComplete([&] { ++stopped; });
    harness.advance(1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(cache->presentationDoc(), nullptr);
}

TEST_F(CacheFixture, WindowsOutsideTheDeckAreClampedAndAnsweredOnce)
{
    start();
    harness.advance(1);
    // The first two fields are the request, the last two the window expected from it. 18..25 is
    // cut to 18..20, -3..2 to 0..2, the reversed 5..2 becomes empty at 5, and 40..50 becomes empty
    // at 20.
    struct Case {
        int32_t from, until, end, size;
    };
    for (const Case& c :
        { Case { 18, 25, 20, 2 }, Case { -3, 2, 2, 2 }, Case { 5, 2, 5, 0 }, Case { 40, 50, 20, 0 } }) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.until);
        int told = 0;
        cache->ensureCacheFreshFrom(c.from, c.until, [&] { ++told; });
        harness.advance(1);
        // An empty window has no slide to build but must still answer, or a caller waiting for the
        // callback would wait for good.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(cache->endOfSlidingWindow(), c.end);
        EXPECT_EQ(cache->slidingWindowSize(), c.size);
        // The live views must match the clamped window: an end of 20 and a size of 2 give slides
        // 18 and 19, and a size of 0 leaves no view at all. Each case starts from the window the
        // last one left.
        for (int32_t i = 0; i < 20; ++i)
            EXPECT_EQ(isView(i), i >= c.end - c.size && i < c.end) << i;
    }
}

TEST_F(CacheFixture, AWindowMoveDuringAPassSupersedesIt)
{
    start();
    harness.advance(0.1);
    int told = 0;
    // Slides 0 to 3 are done at this point. The new pass takes over the old one's unfinished
    // thumbnails too, such as those of slides 4, 5 and 12 to 19, which lie outside the new window.
    cache->ensureCacheFreshFrom(6, 12, [&] { ++told; });
    harness.advance(3);
    EXPECT_EQ(told, 1) << "one completion";
    EXPECT_EQ(passes, 0) << "the superseded pass does not complete";
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(isView(i), i >= 6 && i < 12);
        UIImage* thumbnail = store.getThumbnailAtIndex(i);
        EXPECT_TRUE(thumbnail && thumbnail != &SlideImageManager::emptyMarker()) << "every slide still has a thumbnail";
    }
}

TEST_F(CacheFixture, ExternalViewsStopWithAZeroArea)
{
    // Set before the start, so that the pass builds a second view for the external display beside
    // each one in the window.
    cache->setPreferredAreaForExternalScreen({ 0, 0, 320, 180 });
    EXPECT_TRUE(cache->externalDisplayPresent());
    start();
    harness.advance(1);
    for (int32_t i = 0; i < 6; ++i) {
        SingleSlideView* external = cache->externalEntryAtIndex(i);
        ASSERT_TRUE(external && external != &cache->memoryPressureSlideView()) << i;
        EXPECT_DOUBLE_EQ(external->frame().width, 320);
    }
    Ref<SingleSlideView> shown = cache->singleSlideViewForExternalDisplaySlideAtIndex(1, true);
    EXPECT_EQ(shown.get(), cache->externalEntryAtIndex(1));
    cache->invalidateSingleSlideViewForExternalDisplayAtIndex(1);
    EXPECT_EQ(cache->externalEntryAtIndex(1), &cache->memoryPressureSlideView());
    Ref<SingleSlideView> rebuilt = cache->singleSlideViewForExternalDisplaySlideAtIndex(1, false);
    // shown still holds the old view, so its address cannot be reused and the difference proves
    // that a new view was built.
    EXPECT_NE(rebuilt.get(), shown.get());
    EXPECT_EQ(rebuilt->GetSlide(), deck->FindSlideByIndex(1));

    // An empty area only marks the display as absent. The last real area is kept, so presence must
    // be read from externalDisplayPresent() and not from the width.
    cache->setPreferredAreaForExternalScreen({});
    EXPECT_FALSE(cache->externalDisplayPresent());
    EXPECT_DOUBLE_EQ(cache->preferredAreaForExternalScreen().width, 320) << "the area stays";
    cache->ensureCacheFreshFrom(6, 12, [] {});
    harness.advance(1);
    for (int32_t i = 6; i < 12; ++i) {
        SingleSlideView* external = cache->externalEntryAtIndex(i);
        EXPECT_FALSE(external && external != &cache->memoryPressureSlideView()) << i;
    }
    // Slide 0 lies outside the window 6 to 12, so its main view has been dropped, yet the external
    // one remains. Window moves do not clear external views once the display is gone.
    SingleSlideView* kept = cache->externalEntryAtIndex(0);
    EXPECT_TRUE(kept && kept != &cache->memoryPressureSlideView()) << "views already built stay";
    // With no external display a missing view is not built on demand; the caller gets a
    // placeholder without a slide.
    EXPECT_EQ(cache->singleSlideViewForExternalDisplaySlideAtIndex(7, false)->GetSlide(), nullptr);
}

// A view made at the window's size and handed out for a smaller slot (the
// presenter's next slide) is drawn at the slot's size: its frames shrink
// with it, and grow back when it is handed out at the first size again.
TEST(SlideViewCache, AViewHandedOutAtAnotherSizeIsDrawnAtIt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness;
    const std::string path = (test::CorpusRoot() / "poi/slideshow/alterman_security.pptx").string();
    DocumentService::OpenRequest request;
    request.name = path;
    // Returns null, meaning that no password is supplied.
    request.password = []() { return RefPtr<String>(); };
    DocumentOpenResult opened = DocumentService::OpenFile(path, request);
    ASSERT_TRUE(opened.document && opened.document->GetPresentation());
    // A reference into the opened document, so opened must stay in scope for as long as the deck
    // is used.
    PresentationDocument& deck = *opened.document->GetPresentation();
    SlideImageManager store;
    Ref<PresentersModeProtocolDouble> screen = adoptRef(new PresentersModeProtocolDouble());
    screen->slides = int32_t(deck.GetSlideCount());
    Ref<SingleSlideViewManager> cache = SingleSlideViewManager::init(store);
    // The small slot is exactly half the big one in both directions, so every expected value is a
    // half. Its origin is away from zero to show that the position of the slot does not shift the
    // frames inside the view.
    const GraphicsRect big { 0, 0, 640, 480 }, small { 700, 50, 320, 240 };
    cache->startCachingFromPresentationDocument(
        &deck, big, nullptr, [] {}, screen.get());
    harness.advance(1);
    // Copies the frames by value. Handing out the view again changes these same objects, so
    // references would show the new sizes in the old list.
    auto frames = [](SingleSlideView& view) {
        std::vector<GraphicsRect> out;
        for (const auto& frame : view.viewObjects())
            out.push_back(frame->frame());
        return out;
    };
    Ref<SingleSlideView> view = cache->singleSlideViewForSlideAtIndex(0, big);
    const std::vector<GraphicsRect> before = frames(*view);
    // With no objects on the slide the loops below would check nothing and the test would pass
    // without meaning.
    ASSERT_FALSE(before.empty());
    const double scale = view->getScaleFactor();
    Ref<SingleSlideView> again = cache->singleSlideViewForSlideAtIndex(0, small);
    EXPECT_EQ(again.get(), view.get()) << "the same cached view";
    EXPECT_DOUBLE_EQ(view->getScaleFactor(), scale / 2);
    const std::vector<GraphicsRect> after = frames(*view);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        // Frames are whole pixels, widened by a margin that does not
        // scale: their centres halve, their widths shrink.
        EXPECT_NEAR(after[i].x + after[i].width / 2, (before[i].x + before[i].width / 2) / 2, 1);
        EXPECT_NEAR(after[i].y + after[i].height / 2, (before[i].y + before[i].height / 2) / 2, 1);
        // Narrow frames are left out because the fixed margin dominates them. With a margin of 20
        // in all, a width of 200 shrinks to 110, well under 150, but a width of 30 only shrinks to
        // 25, which is over 22.5.
        if (before[i].width > 80) {
            EXPECT_LT(after[i].width, before[i].width * 0.75);
        }
    }
    cache->singleSlideViewForSlideAtIndex(0, big);
    EXPECT_DOUBLE_EQ(view->getScaleFactor(), scale);
    // Compared exactly, without a tolerance: going to half size and back must leave no rounding
    // error in the frames, however often a view changes slots.
    const std::vector<GraphicsRect> back = frames(*view);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i], before[i]) << i;
    cache->stopCachingCallbackWhenComplete(nullptr);
}

TEST(SlideViewCache, TwoThousandSlides)
{
    UITestHarness harness;
    SlideImageManager store;
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    deck->SetSlideWidth_(10);
    deck->SetSlideHeight_(7.5);
    for (int i = 0; i < 2000; ++i)
        deck->NewSlide();
    Ref<PresentersModeProtocolDouble> screen = adoptRef(new PresentersModeProtocolDouble());
    Ref<SingleSlideViewManager> cache = SingleSlideViewManager::init(store);
    int passes = 0;
    cache->startCachingFromPresentationDocument(
        deck.get(), kMainArea, nullptr, [&] { ++passes; }, screen.get());
    // sqrt(200000 / 2000) is 10, so the total thumbnail area stays about the same however long the
    // deck is.
    EXPECT_DOUBLE_EQ(cache->thumbnailArea().width, 10);
    // The last step runs at 1999 * 30 ms = 59.97 s and the completion at 60 s. This advance ends
    // at 60.03 s, one step's time later.
    harness.advance(0.03 * 2001);
    EXPECT_EQ(passes, 1);
    ASSERT_EQ(store.thumbnails().size(), 2000u);
    EXPECT_DOUBLE_EQ(store.getThumbnailAtIndex(1999)->GetSize().width, 10);
    size_t views = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        SingleSlideView* entry = cache->entryAtIndex(i);
        views += entry && entry != &cache->memoryPressureSlideView();
    }
    EXPECT_EQ(views, 6u) << "live views for the window only";
    cache->stopCachingCallbackWhenComplete(nullptr);
}

TEST(SlideViewCache, ThumbnailWidthAndAspectRatio)
{
    struct Case {
        int32_t slides;
        double width;
    };
    // The width is sqrt(200000 / slides) held between 5 and 200. One slide would give about 447
    // and is cut to 200, five give exactly 200, and twenty million would give 0.1 and are raised
    // to 5. A count of zero or less gives 100 without dividing.
    for (const Case& c : { Case { 0, 100 }, Case { -4, 100 }, Case { 1, 200 }, Case { 5, 200 }, Case { 20, 100 },
             Case { 500, 20 }, Case { 20000000, 5 } })
        EXPECT_NEAR(SingleSlideViewManager::desiredSlideWidthInThumbnailForSlides(c.slides), c.width, 1e-9) << c.slides;
    SlideImageManager store;
    Ref<SingleSlideViewManager> cache = SingleSlideViewManager::init(store);
    EXPECT_DOUBLE_EQ(cache->aspectRatioOfSlides(), 0.75) << "no document";
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    // Dividing by this width would give a ratio of 1000, so the default of 0.75 is used instead.
    deck->SetSlideWidth_(0.005);
    deck->SetSlideHeight_(5);
    deck->NewSlide();
    cache->setPresentationDoc(deck.get());
    EXPECT_DOUBLE_EQ(cache->aspectRatioOfSlides(), 0.75) << "a width under 0.01";
    // The size changes after the deck was handed to the cache, and the next check expects the new
    // ratio, so it must be worked out on each call and not stored.
    deck->SetSlideWidth_(16);
    deck->SetSlideHeight_(9);
    EXPECT_DOUBLE_EQ(cache->aspectRatioOfSlides(), double(9.0f / 16.0f));
    EXPECT_EQ(&SingleSlideViewManager::sharedInstance(), &SingleSlideViewManager::sharedInstance());
    // The shared cache is tied to the shared store, while the caches made with init() in these
    // tests work on the store they are given.
    EXPECT_EQ(&SingleSlideViewManager::sharedInstance().imageManager(), &SlideImageManager::sharedInstance());
}

} // namespace
} // namespace kelmo
