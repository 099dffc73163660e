// The object cache's cases and hostile sizes, and the mask builds' cases:
// their layer geometry on views of given sizes, one report per run over
// several views, pictures kept in the cache, and hostile objects, counts
// and timings.

#include "App/Classes/Animations/Builds/BlindsCheckerboardAnimations.h"
#include "App/Classes/Animations/Builds/MaskBuildSupport.h"
#include "App/Classes/Animations/Builds/ShapeAnimation.h"
#include "App/Classes/Animations/Builds/WheelWedgeAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ObjectCache.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/CAShapeLayer.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelmo {
namespace masked_cases {

// width and height are bitmap pixels, and scale turns them into points: 200 x 100 at scale 2 is a
// picture of 100 x 50 points.
Ref<UIImage> ImageOf(int width, int height, double scale)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(width, height);
    return UIImage::Create(context->CreateImageSnapshot().releaseNonNull(), scale);
}

// A small object that is not an image. ImageSizes relies on that when it looks one up as an image
// and expects nothing back.
Ref<Object> Thing()
{
    return String::Create(u"thing");
}

// ---- Object cache ----

TEST(ObjectCache, CasesOfTheBudget)
{
    struct Step {
        // key and type may be null, which stands for a store without that name.
        const char* key;
        const char* type;
        int64_t size;
        const char* lookUp; // looked up after the store, moving it to the front
    };
    // Each case runs its steps in order on a cache of its own, and dataSize and keys describe what
    // is left after the last step. The budget is inclusive: sizes -1 and 100 count as 0 + 100,
    // which is not over 100, so both stay.
    struct Case {
        const char* name;
        int64_t budget;
        std::vector<Step> steps;
        // The sum of the sizes still held. In the look-up case a and b make 80, the look-up moves
        // a ahead of b, and c brings the sum to 120; b is now the least recently used and goes,
        // leaving 80. In the case of the two largest sizes, their sum would not fit in int64_t,
        // yet the expected result is exact.
        int64_t dataSize;
        std::vector<std::string> keys; // most recently used first
    } cases[] = {
        { "a second store over the budget evicts the first", 100,
            { { "a", "t", 60, nullptr }, { "b", "t", 50, nullptr } }, 50, { "b" } },
        { "a new size changes the sum by the difference", 100, { { "a", "t", 60, nullptr }, { "a", "t", 20, nullptr } },
            20, { "a" } },
        { "a look-up keeps the older entry", 100,
            { { "a", "t", 40, nullptr }, { "b", "t", 40, "a" }, { "c", "t", 40, nullptr } }, 80, { "c", "a" } },
        { "one key with two types is two entries", 100, { { "a", "t", 10, nullptr }, { "a", "u", 10, nullptr } }, 20,
            { "a", "a" } },
        { "an entry above the budget goes at once, with the rest", 100,
            { { "a", "t", 10, nullptr }, { "b", "t", 101, nullptr } }, 0, {} },
        { "a negative size counts as nothing", 100, { { "a", "t", -1, nullptr }, { "b", "t", 100, nullptr } }, 100,
            { "b", "a" } },
        { "a size of 0 is kept", 0, { { "a", "t", 0, nullptr } }, 0, { "a" } },
        { "the largest size is stored and evicted", 100,
            { { "a", "t", 5, nullptr }, { "b", "t", std::numeric_limits<int64_t>::max(), nullptr } }, 0, {} },
        { "two of the largest under the largest budget", std::numeric_limits<int64_t>::max(),
            { { "a", "t", std::numeric_limits<int64_t>::max(), nullptr },
                { "b", "t", std::numeric_limits<int64_t>::max(), nullptr } },
            std::numeric_limits<int64_t>::max(), { "b" } },
        { "a nil key or type stores nothing", 100, { { nullptr, "t", 5, nullptr }, { "a", nullptr, 5, nullptr } }, 0,
            {} },
        { "a negative budget keeps nothing", -1, { { "a", "t", 0, nullptr } }, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ObjectCache> cache = ObjectCache::cacheWithMaxDataSize(c.budget);
        for (const Step& step : c.steps) {
            // Eviction happens inside the store, and it can reach the entry just stored: with a at
            // 10 and b at 101 under a budget of 100, a goes first, 101 is still too much, and b
            // follows.
            cache->setObject(Thing(), step.key, step.type, step.size);
            if (step.lookUp) {
                // A look-up is not a plain read: it reorders the entries and so decides which one
                // the next store evicts.
                EXPECT_TRUE(cache->objectForKey(step.lookUp, step.type));
            }
        }
        EXPECT_EQ(cache->dataSize(), c.dataSize);
        std::vector<std::string> keys;
        for (const Ref<CacheEntry>& entry : cache->cacheEntries())
            keys.push_back(entry->key());
        // Comparing the lists checks the order as well as the contents. Types are not part of it,
        // which is why one key stored under two types shows up as a twice.
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(ObjectCache, LookUpsRemovalsAndThePrintedEviction)
{
    Ref<ObjectCache> cache = ObjectCache::cacheWithMaxDataSize(100);
    EXPECT_FALSE(cache->objectForKey("a", "t"));
    EXPECT_FALSE(cache->objectForKey(nullptr, "t"));
    Ref<Object> thing = Thing();
    // The test keeps its own reference, so the next look-up can be compared by address: the cache
    // must hand back the very object it was given.
    cache->setObject(RefPtr<Object>(thing), "a", "t", 10);
    EXPECT_EQ(cache->objectForKey("a", "t").get(), thing.get());
    EXPECT_FALSE(cache->objectForKey("a", "u"));
    // 99 is a value the search would not produce, so the check below proves that a miss writes the
    // index too. With one entry held, a miss gives 1, the number of entries.
    size_t index = 99;
    EXPECT_FALSE(cache->cacheEntryForKey("b", "t", index));
    EXPECT_EQ(index, 1u);
    // Removing a key that is not held must leave the sum alone; otherwise the 10 of a would not
    // bring it back to exactly 0.
    cache->removeObjectForKey("b", "t");
    cache->removeObjectForKey("a", "t");
    EXPECT_EQ(cache->dataSize(), 0);
    EXPECT_TRUE(cache->cacheEntries().empty());

    testing::internal::CaptureStdout();
    cache->setObject(Thing(), "a", "t", 60);
    // 60 + 60 = 120 is over 100, so a is evicted and one line is printed; b stays with 60.
    cache->setObject(Thing(), "b", "t", 60);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "++++ Cache ++++. evicting object\n");
    testing::internal::CaptureStdout();
    // Lowering the budget evicts at once, without waiting for the next store: b's 60 is over 10.
    cache->setMaxDataSize(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "++++ Cache ++++. evicting object\n");
    EXPECT_TRUE(cache->cacheEntries().empty());

    // This is the default budget, 10,485,760, so it holds as long as no test run earlier in the
    // process changes the shared cache's budget.
    EXPECT_EQ(ObjectCache::sharedCache().maxDataSize(), 0xA00000);
    EXPECT_EQ(&ObjectCache::sharedCache(), &ObjectCache::sharedCache());
}

TEST(ObjectCache, ImageSizes)
{
    // The size is a count of pixels, not of points or bytes: 100 x 50 points times 2 x 2 pixels
    // per point is 20000.
    EXPECT_EQ(ObjectCache::imageObjectSize(ImageOf(200, 100, 2).get()), 20000) << "100 x 50 points at scale 2";
    EXPECT_EQ(ObjectCache::imageObjectSize(ImageOf(30, 20, 1).get()), 600);
    EXPECT_EQ(ObjectCache::imageObjectSize(nullptr), 0);
    Ref<ObjectCache> cache = ObjectCache::cacheWithMaxDataSize(1000);
    // setImage works out the size itself, 30 x 20 = 600, where setObject is told it.
    cache->setImage(ImageOf(30, 20, 1), "a", "picture");
    EXPECT_EQ(cache->dataSize(), 600);
    EXPECT_TRUE(cache->imageForKey("a", "picture"));
    // The entry exists under this key and type, but its object is no image. imageForKey goes by
    // what the object is, not by the type string.
    cache->setObject(Thing(), "b", "picture", 1);
    EXPECT_FALSE(cache->imageForKey("b", "picture")) << "not an image";
}

TEST(ObjectCache, KeyObjectsTieTheirEntriesToTheirLives)
{
    // The run loop lets go of a new view's pending work when it turns.
    UITestHarness harness;
    Ref<ObjectCache> cache = ObjectCache::cacheWithMaxDataSize(100);
    // Declared outside the block so that the text of the address can still be looked up once the
    // view is gone.
    std::string key;
    {
        Ref<UIView> view = UIView::Create({ 0, 0, 10, 10 });
        // The key is the object's address printed as %p does, so it is unique just as long as the
        // object lives. That is why entries must not outlive their key object.
        key = ObjectCache::keyForObject(view.get());
        char expected[32];
        std::snprintf(expected, sizeof expected, "%p", static_cast<const void*>(view.get()));
        EXPECT_EQ(key, expected);
        cache->setObject(Thing(), *view, "t", 10);
        // 3 x 3 pixels count as 9, which with the 10 above makes 19.
        cache->setImage(ImageOf(3, 3, 1), *view, "u");
        EXPECT_TRUE(cache->objectForKeyObject(view.get(), "t"));
        EXPECT_TRUE(cache->imageForKeyObject(view.get(), "u"));
        EXPECT_EQ(cache->dataSize(), 19);
        // Stored again: the replaced notifier removes the old entry first.
        cache->setObject(Thing(), *view, "t", 5);
        // The entry for t is replaced, not doubled: 19 - 10 + 5 = 14, with the picture under u
        // untouched.
        EXPECT_EQ(cache->cacheEntries().size(), 2u);
        EXPECT_EQ(cache->dataSize(), 14);
    }
    // Leaving the block drops the test's reference, but the view dies only when the run loop
    // turns. The checks below need that to have happened.
    harness.advance(0.1);
    // The view is gone: so are its entries, whatever object later gets its
    // address.
    EXPECT_TRUE(cache->cacheEntries().empty());
    EXPECT_EQ(cache->dataSize(), 0);
    EXPECT_FALSE(cache->objectForKey(key.c_str(), "t"));
    // The new view may or may not land on the old address. The look-up must fail in both cases.
    Ref<UIView> later = UIView::Create({ 0, 0, 10, 10 });
    EXPECT_FALSE(cache->objectForKeyObject(later.get(), "t"));
    EXPECT_FALSE(cache->objectForKeyObject(nullptr, "t"));
}

TEST(ObjectCache, KeyObjectsDestroyedDuringEviction)
{
    UITestHarness harness;
    // Entry i is keyed by view i and holds view i + 1, the last reference
    // to it: evicting entry 0 destroys view 1, whose notifier removes entry
    // 1 in the middle of the eviction, and so on down the chain.
    Ref<ObjectCache> cache = ObjectCache::cacheWithMaxDataSize(100);
    std::vector<Ref<UIView>> views;
    for (int i = 0; i < 5; ++i)
        views.push_back(UIView::Create({ 0, 0, 1, 1 }));
    // The five entries take 50 of the 100. Entry 0 is stored first and so is the first to be
    // evicted, which sets off the whole chain.
    for (int i = 0; i < 5; ++i)
        cache->setObject(i < 4 ? RefPtr<Object>(views[i + 1].get()) : RefPtr<Object>(Thing()), *views[i], "chain", 10);
    // No entry holds view 0, so the test must. Without this reference, clearing the vector would
    // destroy it, its notifier would remove entry 0, and the chain would collapse before the
    // eviction under test.
    Ref<UIView> first = views[0];
    views.clear();
    // Lets the run loop drop its own references to the views, so that views 1 to 4 hang on the
    // cache alone. All five entries must still be there afterwards.
    harness.advance(0.1);
    EXPECT_EQ(cache->cacheEntries().size(), 5u);
    testing::internal::CaptureStdout();
    // 50 + 95 = 145 is over 100, so entry 0 is evicted. The notifiers remove the other four while
    // that eviction is still under way, so the evicting code cannot rely on a position or count
    // taken before it let go of an object.
    cache->setObject(Thing(), "big", "t", 95);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "++++ Cache ++++. evicting object\n")
        << "one eviction; the chain went with it";
    ASSERT_EQ(cache->cacheEntries().size(), 1u);
    EXPECT_EQ(cache->cacheEntries()[0]->key(), "big");
    EXPECT_EQ(cache->dataSize(), 95);
}

// ---- The effects' cases ----

class MaskedBuildCases : public ::testing::Test {
protected:
    // Members are built in order and destroyed in reverse, so the harness exists before slide is
    // created and outlasts the fixture's reference to it.
    UITestHarness harness;
    Ref<UIView> slide = UIView::Create({ 0, 0, 1200, 900 });

    // Gives a white view already placed on the slide, and so in the window's tree. Sizes are
    // passed on unchecked, since the hostile cases hand in zero and NaN.
    Ref<UIView> object(double w, double h)
    {
        Ref<UIView> view = UIView::Create({ 10, 10, w, h });
        view->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        slide->addSubview(view);
        return view;
    }
    void SetUp() override { harness.window().addSubview(*slide); }

    // Builds an effect by class name but does not start it; the tests call start themselves. The
    // defaults of one second and one run are what the advances count on: 0.5 is halfway, and 1.1
    // or more is past the end. Leaving external out passes no set at all, which differs from
    // passing an empty one.
    RefPtr<ViewAnimation> make(const char* name, ViewAnimation::Views views, uint32_t options,
        ViewAnimationDelegate* delegate = nullptr, std::optional<ViewAnimation::Views> external = std::nullopt,
        float duration = 1, float repeatCount = 1)
    {
        return BuiltinAnimation::animationWithClassName(name, std::move(views), std::move(external), delegate, options,
            0, duration, repeatCount, kOnTapStartType, NAN, nullptr, false, 0, 0);
    }
};

// Counts the stop reports, whatever their flag says. The effect gets it as a plain pointer, so it
// must outlive the effect or be taken off with setDelegate first.
struct Reports final : ViewAnimationDelegate {
    int count = 0;
    void viewAnimationStopped(ViewAnimation&, bool) override { ++count; }
};

// Reads the position as animated at the harness's current time, not the layer's resting value.
// When there is no point to read it returns NaN, which fails any EXPECT_NEAR instead of passing by
// chance.
GraphicsPoint Presented(const CALayer& layer)
{
    const CAValue value = layer.presentationValueForKeyPath("position");
    const GraphicsPoint* point = value.As<GraphicsPoint>();
    return point ? *point : GraphicsPoint { NAN, NAN };
}

TEST_F(MaskedBuildCases, BlindsBands)
{
    Ref<UIView> wide = object(600, 300);
    // With neither direction option set, the effect falls back to vertical bands: 600 / 6 = 100
    // wide.
    RefPtr<ViewAnimation> neither = make("BlindsAnimation", { wide }, kOptionEntrance);
    neither->start();
    ASSERT_TRUE(wide->mask());
    // A reference into the mask's own list, so it is good only while the mask is on; it is not
    // read after stop.
    const auto& bands = wide->mask()->sublayers();
    ASSERT_EQ(bands.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const GraphicsRect f = bands[i]->frame();
        EXPECT_DOUBLE_EQ(f.x, 100.0 * i) << "vertical bands 100 wide";
        EXPECT_DOUBLE_EQ(f.width, 100);
        EXPECT_DOUBLE_EQ(f.height, 300);
    }
    // Band 2 runs from x = 200 to 300, its mask from 185 to 85.
    EXPECT_NEAR(Presented(*bands[2]).x, 200, 1e-6);
    EXPECT_NEAR(Presented(*bands[2]->mask()).x, 185, 1e-6);
    harness.advance(0.5);
    // Halfway at an even pace: 200 + 50 = 250 for the band and 185 - 50 = 135 for its mask. The
    // two moves cancel out, so their sum stays 385 throughout.
    EXPECT_NEAR(Presented(*bands[2]).x, 250, 1e-6);
    EXPECT_NEAR(Presented(*bands[2]->mask()).x, 135, 1e-6);
    neither->stop();
    EXPECT_FALSE(wide->mask()) << "stopping takes the mask off";

    RefPtr<ViewAnimation> across = make("BlindsAnimation", { wide }, kOptionHorizontal | kOptionExit);
    across->start();
    const auto& rows = wide->mask()->sublayers();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i]->frame().y, 50.0 * i) << "bands 50 high";
        // The bands start 50 apart but are 62.5 high, so each reaches 12.5 into the next one's
        // place.
        EXPECT_DOUBLE_EQ(rows[i]->frame().height, 62.5) << "drawn 62.5 high";
    }
    harness.advance(1.1);
    EXPECT_FALSE(wide->mask()) << "the end takes the mask off: no faded stripes stay";
    EXPECT_EQ(BlindsAnimation::optionsArray().size(), 2u);
    EXPECT_EQ(across->effectiveOptions(), uint32_t(kOptionHorizontal | kOptionExit));
}

TEST_F(MaskedBuildCases, CheckerboardGrid)
{
    Ref<UIView> view = object(1000, 750);
    RefPtr<ViewAnimation> effect
        = make("CheckerboardAnimation", { view }, kOptionEntrance, nullptr, std::nullopt, 1, 3);
    // The factory returns the base type. The cast is right because the class name above picks this
    // very class.
    auto* board = static_cast<CheckerboardAnimation*>(effect.get());
    effect->start();
    // The grid follows from the view's size: 1000 / 8 = 125, and 750 / 8 = 93.75 becomes the whole
    // number 94. The period is three cells, 3 x 125 = 375.
    EXPECT_EQ(board->cellWidth(), 125);
    EXPECT_EQ(board->cellHeight(), 94);
    EXPECT_EQ(board->gradientShadeWidth(), 19);
    EXPECT_EQ(board->gradientPeriod(), 375);
    EXPECT_NEAR(board->gradientsPerRow(), 3.83, 0.01);
    EXPECT_NEAR(board->rows(), 8.97, 0.01);
    // 3.83 repeats per row need four whole ones, and 4 x 4 stops make 16.
    EXPECT_EQ(board->gradientColors().size(), 16u) << "four repeats of four stops";
    ASSERT_TRUE(view->mask());
    EXPECT_EQ(view->mask()->sublayers().size(), 6u);
    // The sweep moves a cell and a shade: 144 points in the second.
    CALayer* content = view->mask()->sublayers()[0]->sublayers()[0].get();
    // Taken before any time passes, so the later check measures the distance moved and does not
    // depend on where the sweep starts.
    const double from = Presented(*content->mask()).x;
    // The mask rows 0, 2, 4, 6, 8 of four repeats: 20 cells.
    auto* cells = dynamic_cast<CAShapeLayer*>(view->mask()->sublayers()[0]->mask());
    ASSERT_TRUE(cells && cells->path());
    // The path holds every other row, yet its bounds run from the top of row 0 to the bottom of
    // row 8, which is nine rows or 846.
    EXPECT_NEAR(cells->path()->GetBoundingBox().height, 9 * 94, 0.01);
    // A second view of the same grid reuses the stops and the path; one of
    // another grid builds its own.
    Ref<UIView> same = object(1000, 750);
    // Started on the same effect while the first view is still running, so the build count shows
    // what the views share: it stays 1 here and becomes 2 for the 400 x 300 grid.
    board->startWithView(same, false);
    EXPECT_EQ(board->sharedDataBuilds(), 1);
    Ref<UIView> other = object(400, 300);
    board->startWithView(other, false);
    EXPECT_EQ(board->sharedDataBuilds(), 2);
    harness.advance(0.5);
    // Half of 125 + 19 is 72. This is still the first view's own cell and shade, although the
    // effect has since built a different grid.
    EXPECT_NEAR(Presented(*content->mask()).x - from, (125 + 19) / 2.0, 1e-6);
    // Once, whatever the effect's repeat count of 3: over after a second.
    harness.advance(0.6);
    EXPECT_FALSE(view->mask());
    EXPECT_FALSE(same->mask()) << "every view gets its whole picture back";
    EXPECT_FALSE(other->mask());
    effect->stop();
}

TEST_F(MaskedBuildCases, OneReportPerRunOverSeveralViews)
{
    for (const char* name :
        { "BlindsAnimation", "CheckerboardAnimation", "ShapeAnimation", "WheelAnimation", "WedgeAnimation" }) {
        for (uint32_t shape :
            { 0u, uint32_t(kOptionShapeBox), uint32_t(kOptionShapeDiamond), uint32_t(kOptionShapePlus) }) {
            // The shape bits matter to ShapeAnimation alone, so the other four classes run once
            // and it runs four times: eight runs in all.
            if (shape && std::string(name) != "ShapeAnimation")
                continue;
            SCOPED_TRACE(std::string(name) + " " + std::to_string(shape));
            // Declared before the effect, so it is destroyed after it and the delegate pointer
            // stays good.
            Reports reports;
            Ref<UIView> a = object(200, 100), b = object(200, 100), external = object(100, 50);
            RefPtr<ViewAnimation> effect
                = make(name, { a, b }, kOptionEntrance | shape, &reports, ViewAnimation::Views { external });
            effect->start();
            harness.advance(0.5);
            EXPECT_EQ(reports.count, 0);
            harness.advance(0.7);
            // Three views finish, two listed and one external, but the run reports once and not
            // once per view.
            EXPECT_EQ(reports.count, 1);
            for (UIView* view : { a.get(), b.get(), external.get() })
                EXPECT_FALSE(view->mask());
            effect->stop();
        }
    }
}

TEST_F(MaskedBuildCases, ShapeChoices)
{
    using Form = ShapeAnimation::Form;
    // A missing direction reads as In, for entrances and exits alike. In closes a hole on an
    // entrance and shrinks a window on an exit; Out grows a window on an entrance and opens a hole
    // on an exit.
    EXPECT_EQ(ShapeAnimation::formForOptions(kOptionEntrance), Form::kHoleClosing) << "without Out: In";
    EXPECT_EQ(ShapeAnimation::formForOptions(kOptionEntrance | kOptionIn), Form::kHoleClosing);
    EXPECT_EQ(ShapeAnimation::formForOptions(kOptionExit | kOptionOut), Form::kHoleOpening);
    EXPECT_EQ(ShapeAnimation::formForOptions(kOptionEntrance | kOptionOut), Form::kWindowGrowing)
        << "an entrance reveals";
    EXPECT_EQ(ShapeAnimation::formForOptions(kOptionExit | kOptionIn), Form::kWindowShrinking) << "an exit hides";
    EXPECT_EQ(ShapeAnimation::formForOptions(kOptionExit), Form::kWindowShrinking);
    EXPECT_EQ(ShapeAnimation::optionsArray().size(), 8u);
    // The scale reaches the corners: the Part's 1.5 for a 2:1 object, more
    // for a square one.
    EXPECT_DOUBLE_EQ(ShapeAnimation::circleScale({ 600, 300 }), 1.5);
    // A square needs about 1.414 / 0.8 = 1.77, more than the 1.5 of a 2:1 object. Swapping width
    // and height changes nothing, as the next check shows.
    EXPECT_NEAR(ShapeAnimation::circleScale({ 100, 100 }), std::sqrt(2.0) / 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(ShapeAnimation::circleScale({ 300, 600 }), ShapeAnimation::circleScale({ 600, 300 }));

    // The shape field picks the layers: a circle's picture and four
    // rectangles, four box edges, four diamond half-planes, four masked
    // pairs of the plus.
    struct Case {
        uint32_t options;
        size_t sublayers;
    } cases[] = { { 0x40, 5 }, { 0x1000040, 4 }, { 0x2000040, 4 }, { 0x3000040, 4 }, { 0x80 | kOptionEntrance, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Ref<UIView> view = object(300, 600);
        RefPtr<ViewAnimation> effect = make("ShapeAnimation", { view }, c.options);
        effect->start();
        ASSERT_TRUE(view->mask());
        EXPECT_EQ(view->mask()->sublayers().size(), c.sublayers);
        // Only the plus is built from pairs that each carry a mask of their own, so only its
        // sublayers are checked for one.
        if ((c.options & kOptionShapeMask) == kOptionShapePlus) {
            for (const Ref<CALayer>& pair : view->mask()->sublayers())
                EXPECT_TRUE(pair->mask());
        }
        effect->stop();
        EXPECT_FALSE(view->mask());
    }
}

TEST_F(MaskedBuildCases, CirclePicturesAndFansComeFromTheCache)
{
    // No other test here uses this size. Pictures stay cached between tests, so a shared size
    // could already be there and the counts below would come out short.
    Ref<UIView> first = object(333, 222), second = object(333, 222);
    // The counter runs on through the whole process, so the checks compare against this starting
    // value.
    const uint64_t before = maskImagesDrawn();
    RefPtr<ViewAnimation> one = make("ShapeAnimation", { first }, kOptionEntrance | kOptionIn);
    one->start();
    EXPECT_EQ(maskImagesDrawn(), before + 1);
    RefPtr<ViewAnimation> two = make("ShapeAnimation", { second }, kOptionEntrance | kOptionIn);
    two->start();
    EXPECT_EQ(maskImagesDrawn(), before + 1) << "a same-size object draws no bitmap";
    RefPtr<ViewAnimation> wheel = make("WheelAnimation", { first }, kOptionEntrance);
    wheel->start();
    RefPtr<ViewAnimation> wheelAgain = make("WheelAnimation", { second }, kOptionExit);
    wheelAgain->start();
    // The wheel's entrance and exit use the same fan: one new picture for the two effects.
    EXPECT_EQ(maskImagesDrawn(), before + 2);
    RefPtr<ViewAnimation> wedge = make("WedgeAnimation", { first, second }, kOptionEntrance);
    wedge->start();
    // The wedge needs two pictures, and its second view of the same size adds none: 2 + 2 = 4.
    EXPECT_EQ(maskImagesDrawn(), before + 4) << "two fans, once";
    // The fan picture is the view's size in points (portrait too), however
    // stretched.
    RefPtr<UIImage> fan = WheelAnimation::fan({ 300, 600 });
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->GetSize().width, 300);
    EXPECT_EQ(fan->GetSize().height, 600);
    for (ViewAnimation* e : { one.get(), two.get(), wheel.get(), wheelAgain.get(), wedge.get() })
        e->stop();
}

TEST_F(MaskedBuildCases, HostileObjectsCountsAndTimings)
{
    struct Case {
        double w, h;
        float duration, repeatCount;
    } cases[] = {
        { 2, 400, 1, 1 }, // a vertical line
        { 400, 3, 1, 1 }, // a horizontal line
        { 0, 0, 1, 1 },
        { NAN, NAN, 1, 1 },
        { 1e6, 1e6, 1, 1 },
        { 200, 100, 1, 0 },
        { 200, 100, 1, 1e9f },
        { 200, 100, 0, 1 },
    };
    const char* names[]
        = { "BlindsAnimation", "CheckerboardAnimation", "ShapeAnimation", "WheelAnimation", "WedgeAnimation" };
    // Eight cases with six runs each, as ShapeAnimation runs twice: 48 runs, each on a new view.
    for (const Case& c : cases)
        for (const char* name : names)
            for (uint32_t shape : { 0u, uint32_t(kOptionShapeDiamond) }) {
                if (shape && std::string(name) != "ShapeAnimation")
                    continue;
                SCOPED_TRACE(std::string(name) + " " + std::to_string(c.w) + " x " + std::to_string(c.h) + " d "
                    + std::to_string(c.duration) + " r " + std::to_string(c.repeatCount));
                Reports reports;
                Ref<UIView> view = object(c.w, c.h);
                RefPtr<ViewAnimation> effect
                    = make(name, { view }, kOptionEntrance | shape, &reports, std::nullopt, c.duration, c.repeatCount);
                effect->start();
                harness.render(0.25);
                harness.advance(1.5);
                // A repeat count of 0 and a duration of 0 must still end and report once. The
                // count of 1e9 is left out because the effects differ there: the checkerboard
                // plays once whatever the count, while a repeating effect is far from done.
                if (c.repeatCount < 2) {
                    EXPECT_EQ(reports.count, 1) << "the run ends and reports";
                }
                effect->stop();
                view->removeFromSuperview();
            }
    // Pictures of a huge object stay within the cap.
    RefPtr<UIImage> hole = ShapeAnimation::holeImage({ 1e6, 1e6 });
    ASSERT_TRUE(hole);
    EXPECT_LE(hole->GetSize().width, kMaxMaskBitmapSide);
    // One side that is zero or NaN is enough to get no picture, even when the other side is
    // usable.
    EXPECT_FALSE(ShapeAnimation::holeImage({ 0, 5 }));
    EXPECT_FALSE(ShapeAnimation::holeImage({ NAN, 5 }));
}

TEST_F(MaskedBuildCases, TwoEffectsStoppedEarlyAndViewsRemoved)
{
    Ref<UIView> view = object(300, 200);
    Reports reports;
    RefPtr<ViewAnimation> first = make("ShapeAnimation", { view }, kOptionEntrance | kOptionShapeBox, &reports);
    RefPtr<ViewAnimation> second = make("WheelAnimation", { view }, kOptionEntrance);
    first->start();
    // Kept to compare addresses after the second effect has put its own mask in place; it is never
    // read through.
    CALayer* firstMask = view->mask();
    second->start();
    ASSERT_TRUE(view->mask());
    EXPECT_NE(view->mask(), firstMask) << "the second replaces the mask";
    CALayer* secondMask = view->mask();
    first->stop();
    // An effect takes off only the mask it put on itself. If stop cleared whatever mask the view
    // has, the wheel would lose its own in mid-run.
    EXPECT_EQ(view->mask(), secondMask) << "ending the first leaves the second's mask";
    harness.advance(1.2);
    EXPECT_FALSE(view->mask());

    // Stopped before its first frame: no mask, no report.
    RefPtr<ViewAnimation> early = make("CheckerboardAnimation", { view }, kOptionEntrance, &reports);
    // The same counter served the first effect, so it is cleared to count this run alone.
    reports.count = 0;
    early->start();
    early->stop();
    EXPECT_FALSE(view->mask());
    // Longer than the one-second run, so an end still scheduled after the early stop would show up
    // in the count.
    harness.advance(1.5);
    EXPECT_EQ(reports.count, 0);

    // The view leaves its slide mid-run and the effect goes: no callback
    // reaches it.
    {
        Ref<UIView> leaving = object(300, 200);
        RefPtr<ViewAnimation> effect = make("WedgeAnimation", { leaving }, kOptionExit, &reports);
        effect->start();
        harness.advance(0.3);
        leaving->removeFromSuperview();
        // The delegate is cleared before the effect is released, so a report sent during its
        // destruction has nowhere to go.
        effect->setDelegate(nullptr);
        // Drops the test's reference. The check that follows needs the effect to be destroyed
        // right here, with nothing else keeping it alive; the view is still held, so its mask can
        // be read.
        effect = nullptr;
        EXPECT_FALSE(leaving->mask()) << "an effect that goes takes its mask with it";
    }
    // Carries time past the moment the run would have ended, to catch a late callback from the
    // effect that is gone.
    harness.advance(1.5);
    EXPECT_EQ(reports.count, 0);
}

} // namespace masked_cases
} // namespace kelmo
