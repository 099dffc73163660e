// The slide picture store: growth with empty slots, silent writes, the
// blank picture kept in an empty slot, listeners held and told once per
// change (also when one removes itself while told), reads outside the
// lists; and the screen's plain pictures it takes the blank one from.

#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Presentation/PresentersModeProtocolDouble.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelmo {
namespace {

Ref<UIImage> Picture()
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 4, 3 }, 1);
    return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
}

class Listener final : public Object, public SlideImageManagerListener {
public:
    static Ref<Listener> Create() { return adoptRef(new Listener()); }
    void cacheRefreshed() override
    {
        ++calls;
        if (onRefresh)
            onRefresh();
    }
    int calls = 0;
    std::function<void()> onRefresh;
};

// A source that counts its blank pictures.
class BlankSource final : public PresentersModeProtocolDouble {
public:
    Ref<UIImage> referenceBlankImage() const override { return ++asked, Picture(); }
    Ref<UIImage> referenceBlackImage() const override { return Picture(); }
    mutable int asked = 0;
};

TEST(SlideImageManager, GrowsWithEmptySlotsAndReadsNothingOutside)
{
    SlideImageManager store;
    UIImage* empty = &SlideImageManager::emptyMarker();
    Ref<UIImage> picture = Picture();
    store.setThumbnail(picture.get(), 5, 0);
    ASSERT_EQ(store.thumbnails().size(), 6u);
    EXPECT_EQ(store.images().size(), 5u);
    EXPECT_EQ(store.flags(), std::vector<uint32_t>(5, 16u)) << "grown slots are marked dropped";
    EXPECT_EQ(store.getThumbnailAtIndex(5), picture.get());
    EXPECT_EQ(store.getThumbnailAtIndex(2), empty);
    EXPECT_EQ(store.cachedImageForSlideAtIndex(5), nullptr) << "no image slot at 5";
    for (int32_t outside : { -1, 6, 1000 })
        EXPECT_EQ(store.getThumbnailAtIndex(outside), nullptr) << outside;

    SlideImageManager other;
    other.setImage(picture.get(), 3, SlideImageManager::kFlagHighResolution);
    EXPECT_EQ(other.flags(), (std::vector<uint32_t> { 16, 16, 16, 2 }));
    EXPECT_EQ(other.thumbnails().size(), 3u);
    EXPECT_EQ(other.images()[0].get(), empty);
    EXPECT_TRUE(other.highResolutionAtIndex(3));
    EXPECT_FALSE(other.highResolutionAtIndex(2));
    // Past the flag list (a slot the store never grew to) and negative.
    EXPECT_FALSE(other.highResolutionAtIndex(4));
    EXPECT_FALSE(other.highResolutionAtIndex(-1));
    // Replacing a slot, and none stored as the empty marker.
    other.setImage(nullptr, 3, 48);
    EXPECT_EQ(other.images().size(), 4u);
    EXPECT_EQ(other.images()[3].get(), empty);
    EXPECT_EQ(other.flags()[3], 48u);
    other.setImage(picture.get(), -1, 0);
    EXPECT_EQ(other.images().size(), 4u) << "a negative index writes nothing";
}

TEST(SlideImageManager, EmptySlotKeepsTheSourcesBlankPicture)
{
    SlideImageManager store;
    Ref<BlankSource> source = adoptRef(new BlankSource());
    store.setImage(nullptr, 0, 16);
    EXPECT_EQ(store.cachedImageForSlideAtIndex(0), nullptr) << "no source: nothing to show";
    store.setImageSource(source.get());
    UIImage* blank = store.cachedImageForSlideAtIndex(0);
    ASSERT_TRUE(blank);
    EXPECT_NE(blank, &SlideImageManager::emptyMarker());
    EXPECT_EQ(store.cachedImageForSlideAtIndex(0), blank);
    EXPECT_EQ(source->asked, 1) << "the second read does not ask again";
    EXPECT_EQ(store.flags()[0], 16u) << "the slot's flags stay";
    // The store holds its source until it is cleared.
    const uint32_t held = source->RefCount();
    store.setImageSource(nullptr);
    EXPECT_EQ(source->RefCount(), held - 1);
}

TEST(SlideImageManager, ListenersAreHeldAndToldOncePerChange)
{
    SlideImageManager store;
    Ref<UIImage> picture = Picture();
    Ref<Listener> listener = Listener::Create();
    const uint32_t alone = listener->RefCount();
    store.addListener(listener.get());
    store.addListener(listener.get());
    store.addListener(nullptr);
    EXPECT_EQ(store.listenerCount(), 1u);
    EXPECT_EQ(listener->RefCount(), alone + 1) << "held while registered";

    store.setImage(picture.get(), 0, 2);
    store.setThumbnail(picture.get(), 0, 4);
    EXPECT_EQ(listener->calls, 2) << "once per change although added twice";
    store.setImage(picture.get(), 1, 32);
    store.setImage(nullptr, 2, 48);
    store.setThumbnail(picture.get(), 1, 32);
    EXPECT_EQ(listener->calls, 2) << "silent writes";
    EXPECT_EQ(store.flags()[2], 48u);

    // Released pictures keep the listeners.
    store.releaseSlideImageResources();
    EXPECT_TRUE(store.images().empty() && store.thumbnails().empty() && store.flags().empty());
    store.setImage(picture.get(), 0, 2);
    EXPECT_EQ(listener->calls, 3);

    // A listener that removes itself and another while told: neither is
    // told again, nothing freed is touched.
    Ref<Listener> second = Listener::Create();
    store.addListener(second.get());
    listener->onRefresh = [&] {
        store.removeListener(listener.get());
        store.removeListener(second.get());
    };
    store.notifyListenersCacheUpdated();
    EXPECT_EQ(listener->calls, 4);
    EXPECT_EQ(second->calls, 0) << "removed before its turn";
    EXPECT_EQ(store.listenerCount(), 0u);
    EXPECT_EQ(listener->RefCount(), alone);
    store.removeListener(nullptr);
}

TEST(SlideImageManager, SharedInstanceAndTheScreensPlainPictures)
{
    EXPECT_EQ(&SlideImageManager::sharedInstance(), &SlideImageManager::sharedInstance());
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<PresentationViewController> screen = PresentationViewController::init();
    // The screen's colours are set when its view is made.
    screen->view();
    EXPECT_EQ(screen->aspectRatioOfSlides(), 0.75) << "no document";
    EXPECT_EQ(screen->thumbnailForSlideAtIndex(0), nullptr);
    Ref<UIImage> black = screen->referenceBlackImage();
    ASSERT_EQ(black->GetCGImage().GetWidth(), 1);
    EXPECT_EQ(black->GetCGImage().GetPixels().at(0), (GraphicsPixel { 0, 0, 0, 255 }));
    Ref<UIImage> blank = screen->referenceBlankImage();
    EXPECT_EQ(blank->GetCGImage().GetPixels().at(0), (GraphicsPixel { 231, 231, 231, 255 }));
    SlideImageManager store;
    store.setImageSource(screen.get());
    store.setImage(nullptr, 0, 16);
    UIImage* shown = store.cachedImageForSlideAtIndex(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetCGImage().GetPixels().at(0), (GraphicsPixel { 231, 231, 231, 255 }));
    store.setImageSource(nullptr);
}

} // namespace
} // namespace kelmo
