/*
 * Checks how a slide's background picture is decoded, recoloured by the slide's adjust style, kept
 * and dropped again. A lookup builds a 64-bit key from the picture's attributes, the whole-number
 * scale and the style, but equal keys are not enough for a hit: the picture's bytes and the exact
 * style values must agree too. The tests therefore compare image addresses to see sharing, and
 * read decodes(), count() and bytesHeld() to see what work was done and what is still held. Most
 * use a cache of their own with small pictures built in memory; the last draws real slide views
 * through the process-wide instance, which it empties before and after.
 */
#include "App/Frames/SlideTestDecks.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/SlideBackgroundCache.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace kelmo::slidebackgroundcache {
namespace {

// A w × h PNG of one colour.
Ref<ImageAttributes1> Png(int w, int h, uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), { red, green, blue, 255 });
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(Data::Create(ImageDecoder::EncodePNG(w, h, rgba)).get());
    picture->m_type = ImageAttributes1::kImagePNG;
    // The original size is part of the key, so two pictures made here with the same width and
    // height get equal keys whatever their colour. The fields are 16 bits wide, so sizes must stay
    // within 32,767.
    picture->m_uiOriginalWidth = int16_t(w);
    picture->m_uiOriginalHeight = int16_t(h);
    return picture;
}

// Reads the pixel at row height / 2, column width / 2 from pixels stored row by row: for 40 × 20
// that is index 10 · 40 + 20 = 420. The image must have at least one pixel.
GraphicsPixel Middle(const UIImage& image)
{
    const GraphicsImage& pixels = image.GetCGImage();
    const std::vector<GraphicsPixel> all = pixels.GetPixels();
    return all[size_t(pixels.GetHeight() / 2) * pixels.GetWidth() + pixels.GetWidth() / 2];
}

// Gives bytes, not a pixel count: four for each pixel, so 40 × 20 gives 3,200. This is the unit
// bytesHeld() counts in.
size_t PixelsOf(const UIImage& image)
{
    return size_t(image.GetCGImage().GetWidth()) * size_t(image.GetCGImage().GetHeight()) * 4;
}

using frametest::CorpusDeck;

TEST(SlideBackgroundCache, KeyChainsWrapAndFollowTheDoubleRules)
{
    // Expected values worked out in exact integer arithmetic mod 2^64.
    Ref<ImageAttributes1> a = ImageAttributes1::Create();
    a->m_uiOriginalWidth = -1; // sign-extended to 2^64 - 1
    a->m_uiOriginalHeight = 600;
    a->m_type = ImageAttributes1::kImagePNG;
    EXPECT_EQ(SlideBackgroundCache::Jub_hash(*a), 1443739192u);
    Ref<ImageAttributes1> b = ImageAttributes1::Create();
    b->m_uiOriginalWidth = 800;
    b->m_uiOriginalHeight = 600;
    b->m_usYRatio = 500;
    b->m_type = ImageAttributes1::kImageWMF;
    // The gap to the first value, 22931469513, shows the weights of the chain: 801 · 31^5 for the
    // width (800 against -1), less 500 · 31^2 for the vertical ratio, plus 62 for the type.
    // Reordering the steps would change these values.
    EXPECT_EQ(SlideBackgroundCache::Jub_hash(*b), 24375208705u);
    Ref<KelmoAdjustPictureStyle> plain = KelmoAdjustPictureStyle::Create(nullptr);
    // A style with nothing set still has a hash of its own, so a slide with an untouched style and
    // a slide with none get different keys.
    EXPECT_EQ(SlideBackgroundCache::Jub_hash(*plain), 26443926361471u);
    Ref<KelmoAdjustPictureStyle> duotone = KelmoAdjustPictureStyle::Create(nullptr);
    duotone->SetTransparency_(0.25);
    duotone->SetBrightness_(-0.3);
    duotone->SetContrast_(0.5);
    duotone->SetRecolorType_(5);
    duotone->SetBlackPoint_(0x112233FF);
    duotone->SetWhitePoint_(0xFFEEDDFF);
    // The luminance flag is not part of the hash.
    duotone->SetLuminance_(true);
    EXPECT_EQ(SlideBackgroundCache::Jub_hash(*duotone), 26425328314661u);

    // The key is 31^3 + 961 · the attributes' hash + 31 · the cut scale + the style's hash. Here
    // that is 29791 + 1387433363512 + 3100 + 26443926361471. With no style the last term is 0, as
    // the third check shows.
    EXPECT_EQ(SlideBackgroundCache::Jub_hashFromImageAttributes(*a, 100, plain.get()), 27831359757874u);
    EXPECT_EQ(SlideBackgroundCache::Jub_hashFromImageAttributes(*a, 100.5, plain.get()), 27831359757874u);
    EXPECT_EQ(SlideBackgroundCache::Jub_hashFromImageAttributes(*a, 50, nullptr), 1387433394853u);
    // A negative scale cuts toward zero (-3) and wraps.
    EXPECT_EQ(SlideBackgroundCache::Jub_hashFromImageAttributes(*b, -3.7, duotone.get()), 49849903909864u);

    // Each row is one step, 31 · h + d, brought into the range of uint64_t: 31 + 0.75 gives 31,
    // and 31 - 40 = -9 gives 0. Converting a NaN, a negative sum of -1 or less, or a sum of 2^64
    // or more straight to uint64_t is undefined in C++, so these results have to be chosen on
    // purpose. The wrapped 2^64 - 1 belongs here too, because the nearest double to it is 2^64.
    struct Step {
        uint64_t h;
        double d;
        uint64_t expected;
    } steps[] = {
        { 1, 0.75, 31 }, // cut toward zero
        { 1, -40, 0 }, // a negative sum
        { 1, std::nan(""), 0 },
        { 1190112520884487201u, 0, std::numeric_limits<uint64_t>::max() }, // 31 h wraps to 2^64 - 1
        { 1, 1e30, std::numeric_limits<uint64_t>::max() },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.d);
        EXPECT_EQ(SlideBackgroundCache::HashStepDouble(s.h, s.d), s.expected);
    }
    // A description changes the attributes' hash.
    Ref<ImageAttributes1> named = a->Clone();
    named->SetDescription(String::Create(u"logo"));
    EXPECT_NE(SlideBackgroundCache::Jub_hash(*named), SlideBackgroundCache::Jub_hash(*a));
}

TEST(SlideBackgroundCache, EntriesAreSharedByKeyAndBytesAndDecodeOnce)
{
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* first = deck->NewSlide();
    Slide* second = deck->NewSlide();
    ASSERT_TRUE(first && second);
    SlideBackgroundCache cache;
    Ref<ImageAttributes1> red = Png(40, 20, 200, 0, 0);

    // Two slides, one picture, no adjust style: one stored image.
    RefPtr<UIImage> one = cache.imageCachedOnSlide(first, red.get(), 100);
    RefPtr<UIImage> two = cache.imageCachedOnSlide(second, red.get(), 100);
    ASSERT_TRUE(one);
    EXPECT_EQ(one.get(), two.get());
    EXPECT_EQ(cache.decodes(), 1u);
    // Scales 100 and 100.5 share; 50 has its own.
    EXPECT_EQ(cache.imageCachedOnSlide(first, red.get(), 100.5).get(), one.get());
    // The local pointer keeps the first image alive, so a different address really means a
    // different image and not reused memory.
    EXPECT_NE(cache.imageCachedOnSlide(first, red.get(), 50).get(), one.get());
    // One entry serves 100 and 100.5, the other 50.
    EXPECT_EQ(cache.count(), 2u);
    // A raster picture is one decode at every scale: its pixels count once,
    // and its size stays its own (a tile on a thumbnail keeps its size).
    EXPECT_EQ(cache.bytesHeld(), 40u * 20 * 4);
    for (double scale : { 10.0, 50.0, 100.0 }) {
        RefPtr<UIImage> at = cache.imageCachedOnSlide(first, red.get(), scale);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->GetSize().width, 40) << scale;
        EXPECT_EQ(at->GetSize().height, 20) << scale;
    }

    // Another picture of equal attributes (size, ratios, type, no
    // description) is not shown for the first one.
    Ref<ImageAttributes1> blue = Png(40, 20, 0, 0, 200);
    // This lookup has the same key as the red picture at 100, so only a comparison of the picture
    // data can keep the two apart.
    RefPtr<UIImage> other = cache.imageCachedOnSlide(second, blue.get(), 100);
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), one.get());
    EXPECT_GT(Middle(*other).blue, 150);
    EXPECT_LT(Middle(*other).red, 50);
    // Equal bytes in another buffer are the same picture.
    Ref<ImageAttributes1> copy = red->Clone();
    // A new buffer with the same content: comparing data by address would miss here and store the
    // picture twice.
    copy->SetData(Data::Create(red->GetData()->Span()).get());
    EXPECT_EQ(cache.imageCachedOnSlide(second, copy.get(), 100).get(), one.get());

    const uint64_t before = cache.decodes();
    cache.releaseImageResources();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytesHeld(), 0u);
    ASSERT_TRUE(cache.imageCachedOnSlide(first, red.get(), 100));
    // The count of decodes runs on through a release, while the entries and held bytes go back to
    // 0. The test's own reference to the old image does not spare the cache the new decode.
    EXPECT_EQ(cache.decodes(), before + 1) << "decoded again after the release";
}

TEST(SlideBackgroundCache, TheSlidesAdjustStyleRecoloursAndWashesOut)
{
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* plain = deck->NewSlide();
    Slide* toned = deck->NewSlide();
    Slide* washed = deck->NewSlide();
    ASSERT_TRUE(plain && toned && washed);
    // The slide keeps this style and the test goes on changing it through the pointer. The cache
    // is handed just the slide, so it has to read the style's present values at each lookup.
    KelmoAdjustPictureStyle* duotone = toned->CreateAdjustPictureStyle();
    duotone->SetRecolorType_(5);
    // Colours are written red, green, blue, alpha from the top byte, so the two ends are green 51
    // and green 255 with no red or blue. A grey of 100 must land between them.
    duotone->SetBlackPoint_(0x003300FF);
    duotone->SetWhitePoint_(0x00FF00FF);
    KelmoAdjustPictureStyle* light = washed->CreateAdjustPictureStyle();
    light->SetLuminance_(true);
    light->SetBrightness_(0.6);
    SlideBackgroundCache cache;
    Ref<ImageAttributes1> grey = Png(16, 16, 100, 100, 100);
    RefPtr<UIImage> asIs = cache.imageCachedOnSlide(plain, grey.get(), 72);
    RefPtr<UIImage> green = cache.imageCachedOnSlide(toned, grey.get(), 72);
    RefPtr<UIImage> lighter = cache.imageCachedOnSlide(washed, grey.get(), 72);
    ASSERT_TRUE(asIs && green && lighter);
    const GraphicsPixel p = Middle(*asIs), g = Middle(*green), l = Middle(*lighter);
    EXPECT_EQ(p.red, 100);
    EXPECT_GT(g.green, g.red + 40) << "the duotone between dark and light green";
    EXPECT_GT(int(l.red), p.red + 40) << "a washed-out background is drawn light";
    // Only the brightness changed: a new entry. The key's chain cuts the
    // brightness to a whole number, so the key alone would not tell them
    // apart and a stale picture would show.
    const size_t entries = cache.count();
    const uint64_t key = SlideBackgroundCache::Jub_hashFromImageAttributes(*grey, 72, light);
    // Both 0.6 and 0.1 lose their fraction in the chain, so the key stays the same and the exact
    // brightness has to decide.
    light->SetBrightness_(0.1);
    EXPECT_EQ(SlideBackgroundCache::Jub_hashFromImageAttributes(*grey, 72, light), key);
    RefPtr<UIImage> dimmer = cache.imageCachedOnSlide(washed, grey.get(), 72);
    ASSERT_TRUE(dimmer);
    EXPECT_EQ(cache.count(), entries + 1);
    EXPECT_LT(Middle(*dimmer).red, l.red);
    // The duotone's brightness changes the key's chain only by its cut.
    duotone->SetBrightness_(5);
    // A brightness of 5 has a whole part, so here the key itself changes. The earlier entries
    // stay, which makes two more than were counted.
    ASSERT_TRUE(cache.imageCachedOnSlide(toned, grey.get(), 72));
    EXPECT_EQ(cache.count(), entries + 2);
}

TEST(SlideBackgroundCache, AMetafileIsPlayedAtTheViewsScale)
{
    // wrench.emf: a frame of 5,938 x 3,594 hundredths of a millimetre
    // (168 x 102 points). At 72 view points an inch it is played at its
    // own size, at 144 at twice as many pixels; its size in points stays.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // An unset or empty environment variable falls back to the directory compiled in under the
    // same name.
    const std::string path
        = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/poi/slideshow/wrench.emf";
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 24);
    if (!bytes)
        GTEST_SKIP() << "the corpus is missing";
    Ref<ImageAttributes1> emf = ImageAttributes1::Create();
    emf->SetData(bytes.get());
    emf->m_type = ImageAttributes1::kImageEMF;
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* slide = deck->NewSlide();
    SlideBackgroundCache cache;
    RefPtr<UIImage> own = cache.imageCachedOnSlide(slide, emf.get(), 72);
    RefPtr<UIImage> twice = cache.imageCachedOnSlide(slide, emf.get(), 144);
    ASSERT_TRUE(own && twice);
    EXPECT_NEAR(own->GetCGImage().GetWidth(), 168, 1);
    // 5,938 hundredths of a millimetre are 2.338 inches: 168.3 pixels at 72 an inch and 336.6 at
    // 144.
    EXPECT_NEAR(twice->GetCGImage().GetWidth(), 337, 1);
    EXPECT_NEAR(twice->GetSize().width, own->GetSize().width, 0.5);
    // Unlike a raster picture, a metafile has separate pixels for each scale, so both images count
    // toward the held bytes.
    EXPECT_EQ(cache.bytesHeld(), PixelsOf(*own) + PixelsOf(*twice));
}

TEST(SlideBackgroundCache, TheByteBoundLetsTheLeastRecentlyDrawnGo)
{
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* slide = deck->NewSlide();
    SlideBackgroundCache cache;
    // Each picture 100 × 100: 40,000 pixel bytes; room for two.
    cache.setByteBound(80000);
    // The three differ in colour alone and so share one key; entries must be dropped one by one,
    // not by key.
    Ref<ImageAttributes1> a = Png(100, 100, 10, 0, 0), b = Png(100, 100, 0, 10, 0), c = Png(100, 100, 0, 0, 10);
    RefPtr<UIImage> first = cache.imageCachedOnSlide(slide, a.get(), 100);
    cache.imageCachedOnSlide(slide, b.get(), 100);
    EXPECT_EQ(cache.imageCachedOnSlide(slide, a.get(), 100).get(), first.get()); // a drawn again: b is oldest
    // A third picture would make 120,000 bytes, so b, the one drawn longest ago, has to go and a
    // and c remain.
    cache.imageCachedOnSlide(slide, c.get(), 100);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_LE(cache.bytesHeld(), 80000u);
    const uint64_t decoded = cache.decodes();
    EXPECT_EQ(cache.imageCachedOnSlide(slide, a.get(), 100).get(), first.get());
    EXPECT_EQ(cache.decodes(), decoded) << "the recent picture stayed";
    // Drawing a just before left c as the oldest, so bringing b back pushes c out.
    ASSERT_TRUE(cache.imageCachedOnSlide(slide, b.get(), 100));
    EXPECT_EQ(cache.decodes(), decoded + 1) << "the oldest went and decodes again";
    // One picture past the bound is still drawn, kept alone.
    cache.setByteBound(1000);
    // Lowering the bound drops entries at once, without waiting for the next lookup. The last one
    // stays although its 40,000 bytes are over the bound, and c then takes its place.
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_TRUE(cache.imageCachedOnSlide(slide, c.get(), 100));
    EXPECT_EQ(cache.count(), 1u);
}

TEST(SlideBackgroundCache, MissingAndCorruptInputsGiveNoPicture)
{
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* slide = deck->NewSlide();
    SlideBackgroundCache cache;
    Ref<ImageAttributes1> good = Png(8, 8, 1, 2, 3);
    EXPECT_FALSE(cache.imageCachedOnSlide(nullptr, good.get(), 100));
    EXPECT_FALSE(cache.imageCachedOnSlide(slide, nullptr, 100));
    EXPECT_FALSE(cache.imageCachedOnSlide(slide, good.get(), std::nan("")));
    const std::vector<uint8_t> junk(64, 0x5A);
    for (int32_t type : { ImageAttributes1::kImagePNG, ImageAttributes1::kImageJPEG, ImageAttributes1::kImageEMF,
             ImageAttributes1::kImageWMF }) {
        SCOPED_TRACE(type);
        Ref<ImageAttributes1> bad = ImageAttributes1::Create();
        bad->SetData(Data::Create(junk).get());
        bad->m_type = type;
        // Negative sizes and a scale far beyond any 64-bit integer come together with unreadable
        // bytes, so the key's arithmetic meets extreme values before decoding fails.
        bad->m_uiOriginalWidth = bad->m_uiOriginalHeight = int16_t(-1000);
        EXPECT_FALSE(cache.imageCachedOnSlide(slide, bad.get(), 1e300));
    }
    // A failed lookup must leave no entry behind, not even an empty one.
    EXPECT_EQ(cache.count(), 0u);
}

TEST(SlideBackgroundCache, SlideViewsDrawTheirPictureBackgroundThroughTheSharedCache)
{
    // themes.pptx's eighth slide: a duotoned theme picture background.
    RefPtr<PresentationDocument> deck = CorpusDeck("themes.pptx");
    ASSERT_TRUE(deck);
    Slide* slide = deck->FindSlideByIndex(7);
    ASSERT_TRUE(slide);
    SlideBackgroundCache& shared = SlideBackgroundCache::sharedInstance();
    EXPECT_EQ(&shared, &SlideBackgroundCache::sharedInstance());
    shared.releaseImageResources();
    // Builds a new view and context on each call, so a decode saved between two calls can only
    // come from the shared cache. The sampled point scales with the width, (360, 60) at 720 and
    // (180, 30) at 360, and so stays at the same place on the slide.
    auto draw = [&](double width) {
        RefPtr<SingleSlideView> view
            = DocumentScreens::slideView(slide, { 0, 0, width, width * 0.75 }, deck->GetSlideWidth(), false);
        RefPtr<GraphicsContext> picture = GraphicsContext::CreateImage(int(width), int(width * 0.75));
        view->drawSlideInContext(*picture);
        return picture->GetPixel(int(width / 2), int(width / 12));
    };
    // Other tests in the process may have used the shared instance and a release does not reset
    // the count, so the checks are relative to this reading.
    const uint64_t before = shared.decodes();
    const GraphicsPixel first = draw(720);
    EXPECT_EQ(shared.decodes(), before + 1);
    EXPECT_GT(first.red, first.blue + 20) << "the duotone reached the slide";
    // A redraw, and a view whose scale cuts to the same 72 points an inch.
    EXPECT_EQ(draw(720), first);
    // A width of 720 draws at 72 points an inch, so 725 gives 72.5, which is cut to 72 and finds
    // the same entry. The width of 360 below gives 36 and needs its own.
    draw(725);
    EXPECT_EQ(shared.decodes(), before + 1);
    draw(360);
    EXPECT_EQ(shared.decodes(), before + 2);
    shared.releaseImageResources();
}

} // namespace
} // namespace kelmo::slidebackgroundcache
