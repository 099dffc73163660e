// The presenter slide list's item geometry: a row's unselected and
// selected items from the proportion tables, a column's, and bad ratios
// reported without a crash; the list over its collection view: centred
// items, cells from the picture store, taps allowed and refused, the
// selection from outside, reloads only while shown, unusable areas.

#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/PresentersModeSlideList.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelmo {
namespace {

// The tolerance is absolute and tiny: it forgives rounding in the proportion products and nothing
// visible. A NaN on either side fails, as no comparison with it holds.
void ExpectRect(const GraphicsRect& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(PresentersModeSlideList, RowItemsOfA600By100Area)
{
    // The frames are kept statically, so a test rebuilds them for its own area before reading;
    // otherwise it would see what an earlier one left.
    SlideListItem::rebuildBoundsCacheForArea({ 0, 0, 600, 100 }, true, 0.75);
    const SlideListItemFrames& plain = SlideListItem::cachedFramesSelected(false);
    ExpectRect(plain.picture, 0, 12, 44, 33);
    ExpectRect(plain.number, 0, 50, 44, 18);
    const SlideListItemFrames& chosen = SlideListItem::cachedFramesSelected(true);
    // The chosen picture is 80 wide and 80 × 0.75 = 60 high. The highlight adds 4.5 on every side:
    // 89 by 69, starting at 10 - 4.5 = 5.5.
    ExpectRect(chosen.picture, 4.5, 10, 80, 60);
    ExpectRect(chosen.highlight, 0, 5.5, 89, 69);
    ExpectRect(chosen.number, 0, 74, 89, 26);
    // An item is as wide as its widest part: the picture's 44 when plain, the highlight's 89 when
    // chosen.
    EXPECT_NEAR(SlideListItem::widthForHorizontalSlidesSelected(false), 44, 1e-9);
    EXPECT_NEAR(SlideListItem::widthForHorizontalSlidesSelected(true), 89, 1e-9);
}

TEST(PresentersModeSlideList, ColumnItemsFollowTheWidth)
{
    // 200 wide at 0.75: picture 152 × 114, margin 24, highlight 162 high,
    // the item 162 / 0.85 high.
    SlideListItem::rebuildBoundsCacheForArea({ 0, 0, 200, 900 }, false, 0.75);
    // The 162 is the picture's 114 plus a margin of 24 above and below, which makes the item about
    // 190.6 high.
    const double item = 162 / 0.85;
    const SlideListItemFrames& plain = SlideListItem::cachedFramesSelected(false);
    ExpectRect(plain.picture, 24, 0.12 * item, 152, 114);
    ExpectRect(plain.number, 24, 0.8 * item, 152, 0.18 * item);
    const SlideListItemFrames& chosen = SlideListItem::cachedFramesSelected(true);
    // The highlight starts one margin above the picture, at about 22.9 - 24 = -1.1, so a slightly
    // negative top is expected in a column.
    ExpectRect(chosen.highlight, 0, 0.12 * item - 24, 200, 162);
    ExpectRect(chosen.number, 0, 0.8 * item, 200, 0.18 * item);
    // The height ends where the number does: 0.8 + 0.18 = 0.98 of the item, about 186.8.
    EXPECT_NEAR(SlideListItem::heightForVerticalSlidesSelected(false), 0.98 * item, 1e-9);
}

TEST(PresentersModeSlideList, BadRatiosAndAreasAreReportedNotFatal)
{
    for (double ratio : { 0.0, -1.0, double(NAN) }) {
        const SlideListItemFrames frames
            = SlideListItem::calcSlideListFramesFromBounds({ 0, 0, 600, 100 }, true, true, ratio);
        // Zero, negative, NaN and infinite widths all pass; what must not come out of a bad ratio
        // is a width that looks usable.
        EXPECT_FALSE(frames.picture.width > 0 && std::isfinite(frames.picture.width)) << ratio;
    }
    const SlideListItemFrames empty = SlideListItem::calcSlideListFramesFromBounds({ 0, 0, 0, 0 }, false, false, 0.75);
    EXPECT_EQ(empty.picture.width, 0);
    Ref<SlideListItem> item = SlideListItem::Create();
    EXPECT_EQ(item->reuseIdentifier(), SlideListItem::kCellIdentifier);
}

TEST(PresentersModeSlideList, NumberFontFitsItsLabel)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // Measures one line of all ten digits in a label far larger than the text, so the height
    // depends on the font size alone.
    auto fitted = [](double size) {
        Ref<UILabel> label = UILabel::Create({ 0, 0, 1000, 1000 });
        label->setText(u"0123456789");
        label->setFont(Font::CreateWithUTF8(SlideListItem::kNumberFontName, size));
        return label->sizeThatFits({ 10000, 10000 }).height;
    };
    double last = 0;
    // The heights rise, which lets `last` show that a taller label does not get a smaller font.
    for (double height : { 12.0, 18.0, 26.0, 40.0 }) {
        SCOPED_TRACE(height);
        const double size = SlideListItem::fontSizeToFitHeight(height);
        ASSERT_GT(size, 0);
        EXPECT_LE(fitted(size), height);
        // One size more no longer fits, so the result is the largest whole size and not merely one
        // that fits.
        EXPECT_GT(fitted(size + 1), height);
        EXPECT_GE(size, last);
        last = size;
    }
    // Taller than the largest measured size: that size, not 0.
    EXPECT_EQ(SlideListItem::fontSizeToFitHeight(1000), 47);
    EXPECT_EQ(SlideListItem::fontSizeToFitHeight(0), 0);
}

// The presenter screen as the list sees it: slides 0, 2, 3, 5 and 7 in
// playback order (1, 4 and 6 hidden).
class ListOwner final : public PresentersModeSlideListProtocol {
public:
    // The position is the list's row and the value is the slide: row 3 shows slide 5. Selection is
    // checked in rows on the list and in slides on the delegate.
    std::vector<int32_t> map { 0, 2, 3, 5, 7 };
    bool allow = true;
    double ratio = 0.75;
    std::vector<int32_t> selected;
    PresentersModeSlideListVisualProperties getVisualProperties() override { return {}; }
    // Hands out a pointer into `map` without copying, so it holds until the vector is resized or
    // destroyed.
    void SlideListToSlideMap(const int32_t*& out, int32_t& count) override
    {
        out = map.data();
        count = int32_t(map.size());
    }
    double aspectRatioOfSlides() const override { return ratio; }
    bool shouldAllowSlideSelection() override { return allow; }
    void selectedSlideAtIndex(int32_t slide) override { selected.push_back(slide); }
};

// 8 by 6 has the 0.75 ratio that the owner reports for its slides.
Ref<UIImage> Thumbnail()
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 8, 6 }, 1);
    return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
}

// Members are destroyed in reverse, so the list's reference goes before the owner and the store it
// points to, and the harness goes last.
struct ListFixture {
    UITestHarness harness { UIScreenProfile::Tablet() };
    SlideImageManager store;
    ListOwner owner;
    Ref<PresentersModeSlideList> list = PresentersModeSlideList::init(&store);
    ListFixture()
    {
        // This state is static and outlives a list, so an area left by an earlier test could
        // otherwise count as already laid out here.
        PresentersModeSlideList::forgetLastCentredArea();
        // All eight slides get a picture, the hidden ones too, because the store is indexed by
        // slide and not by row.
        for (int32_t slide = 0; slide < 8; ++slide)
            store.setThumbnail(Thumbnail().get(), slide, SlideImageManager::kFlagSilent);
        list->setDelegate(&owner);
        harness.window().addSubview(*list->presentersModeSlideListView());
        // Comes after the delegate is set, as the ratio and the slide map are asked of the owner.
        list->setupGeometryAndPropertiesWithArea({ 0, 0, 600, 100 });
        harness.advance(0.1);
    }
    // The owner is about to go, so the list must drop its pointer first. One test has already done
    // this itself, so a second call has to be harmless.
    ~ListFixture() { list->setDelegate(nullptr); }
    // Dereferences the list's view, which is null once the delegate is cleared; do not use it
    // after that.
    UICollectionView& view() { return *list->presentersModeSlideListView(); }
    // Gives null when there is no cell at the row or it is of another class, so callers assert on
    // it first.
    SlideListItem* item(long row) { return dynamic_cast<SlideListItem*>(view().cellForItemAtIndexPath({ 0, row })); }
};

TEST(PresentersModeSlideList, FiveItemsCentredWithTheirPicturesAndNumbers)
{
    ListFixture f;
    // The list has registered itself with the store by now; clearing the delegate takes the count
    // back to 0.
    EXPECT_EQ(f.store.listenerCount(), 1u);
    EXPECT_TRUE(f.list->horizontal());
    EXPECT_EQ(f.list->numberOfSlides(), 5);
    // 4 × 44 + 4 × 10 + 89 = 305 of the 600, centred.
    ExpectRect(f.view().frame(), 147.5, 0, 305, 100);
    ExpectRect(f.view().frameForItemAtIndexPath({ 0, 0 }), 0, 0, 89, 100);
    // Row 1 starts after the chosen item's 89 plus a gap of 10, at 99.
    ExpectRect(f.view().frameForItemAtIndexPath({ 0, 1 }), 99, 0, 44, 100);
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        SlideListItem* cell = f.item(row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->slideSelected(), row == 0);
        // Compares pointers, so the cell must show the store's own picture and not a copy of it.
        EXPECT_EQ(cell->slideImageView().image(), f.store.getThumbnailAtIndex(f.owner.map[size_t(row)]));
        // Numbers shown to the user count from one and keep the gaps of hidden slides: row 3 is
        // slide 5 and reads 6.
        const std::string number = std::to_string(f.owner.map[size_t(row)] + 1);
        EXPECT_EQ(cell->slideListItemSlideNumber().text(), std::u16string(number.begin(), number.end()));
        // The shorter side decides. The chosen 80 by 60 picture gives 60 / 20 + 2 = 5 and opacity
        // 0.25; a plain 44 by 33 one gives 3.65 and 0.1825.
        const double radius
            = std::min(cell->slideImageView().frame().width, cell->slideImageView().frame().height) / 20 + 2;
        EXPECT_NEAR(cell->slideImageView().shadowRadius(), radius, 1e-9);
        EXPECT_NEAR(cell->slideImageView().shadowOpacity(), radius / 20, 1e-9);
    }
    ExpectRect(f.item(0)->slideBackgroundView().frame(), 0, 5.5, 89, 69);
    // An item that is not chosen has an empty highlight frame, which keeps the background from
    // showing.
    ExpectRect(f.item(1)->slideBackgroundView().frame(), 0, 0, 0, 0);
    // The same area again reloads nothing.
    const int64_t reloads = f.list->reloadCount();
    f.list->setupGeometryAndPropertiesWithArea({ 0, 0, 600, 100 });
    EXPECT_EQ(f.list->reloadCount(), reloads);
}

TEST(PresentersModeSlideList, TapsSelectWhenAllowedAndTellTheSlide)
{
    ListFixture f;
    // Measured once for both taps; it still holds for the second because a refused tap leaves the
    // widths alone.
    const GraphicsRect third = f.view().frameForItemAtIndexPath({ 0, 2 });
    auto tapItem = [&](const GraphicsRect& frame) {
        // Item frames are in content coordinates and taps in window ones, so the view's origin is
        // added and the scroll offset taken off. Row 2 starts at 153, so its middle at 175 is
        // tapped at 322.5.
        f.harness.tap({ f.view().frame().x + frame.x + frame.width / 2 - f.view().bounds().x, frame.height / 2 });
        f.harness.advance(0.5);
    };
    f.owner.allow = false;
    tapItem(third);
    EXPECT_TRUE(f.owner.selected.empty()) << "a refused tap tells nobody";
    EXPECT_EQ(f.list->selectedSlideIndex(), 0);
    f.owner.allow = true;
    tapItem(third);
    ASSERT_EQ(f.owner.selected, (std::vector<int32_t> { 3 })) << "the item's slide";
    EXPECT_EQ(f.list->selectedSlideIndex(), 2);
    // The previous index has caught up with the new one by now; it does not keep the row that was
    // left.
    EXPECT_EQ(f.list->previouslySelectedSlideIndex(), 2);
    ASSERT_TRUE(f.item(2));
    EXPECT_TRUE(f.item(2)->slideSelected());
    EXPECT_FALSE(f.item(0)->slideSelected());
    // The chosen row has widened from 44 to 89, so the items were laid out again and not just
    // redrawn.
    EXPECT_DOUBLE_EQ(f.view().frameForItemAtIndexPath({ 0, 2 }).width, 89);
}

TEST(PresentersModeSlideList, SelectionFromOutside)
{
    ListFixture f;
    f.list->externalSetSlideAtIndex(4, false);
    EXPECT_EQ(f.list->selectedSlideIndex(), 0) << "a skipped slide changes nothing";
    // The argument is a slide and the result a row: slide 7 is the fifth entry of the map, row 4.
    f.list->externalSetSlideAtIndex(7, false);
    EXPECT_EQ(f.list->selectedSlideIndex(), 4);
    EXPECT_TRUE(f.owner.selected.empty()) << "the delegate is not told";
    ASSERT_TRUE(f.item(4));
    EXPECT_TRUE(f.item(4)->slideSelected());
}

TEST(PresentersModeSlideList, ReloadsOnlyWhileShown)
{
    ListFixture f;
    int64_t reloads = f.list->reloadCount();
    f.store.setThumbnail(Thumbnail().get(), 2, 0);
    // Exactly one reload for one write. The increment also moves the local count on for the checks
    // below.
    EXPECT_EQ(f.list->reloadCount(), ++reloads);
    f.view().setHidden(true);
    f.store.setThumbnail(Thumbnail().get(), 3, 0);
    EXPECT_EQ(f.list->reloadCount(), reloads) << "a hidden list reloads nothing";
    f.view().setHidden(false);
    f.store.setThumbnail(Thumbnail().get(), 3, SlideImageManager::kFlagSilent);
    // Also shows that unhiding the view did not reload by itself, although a picture changed while
    // it was hidden.
    EXPECT_EQ(f.list->reloadCount(), reloads) << "a silent write";
}

TEST(PresentersModeSlideList, UnusableAreasAndRatiosLayNothingOut)
{
    ListFixture f;
    // A copy, so it keeps the old numbers whatever the view does next.
    const GraphicsRect before = f.view().frame();
    for (GraphicsRect area :
        { GraphicsRect { 0, 0, 0, 0 }, GraphicsRect { 0, 0, double(NAN), 100 }, GraphicsRect { 0, 0, -5, 100 } }) {
        f.list->setupGeometryAndPropertiesWithArea(area);
        ExpectRect(f.view().frame(), before.x, before.y, before.width, before.height);
    }
    // The area that follows is a good one, so the ratio alone is what stops the layout.
    f.owner.ratio = 0;
    f.list->setupGeometryAndPropertiesWithArea({ 0, 0, 100, 600 });
    ExpectRect(f.view().frame(), before.x, before.y, before.width, before.height);
    // A column once the ratio is usable again.
    f.owner.ratio = 0.75;
    f.list->setupGeometryAndPropertiesWithArea({ 0, 0, 100, 600 });
    // 100 by 600 is taller than wide, which turns the list into a column; the fixture's 600 by 100
    // made it a row.
    EXPECT_FALSE(f.list->horizontal());
    EXPECT_DOUBLE_EQ(f.view().frame().width, 100);

    // Taken down: the store lets it go, a later selection does nothing.
    f.list->setDelegate(nullptr);
    EXPECT_EQ(f.store.listenerCount(), 0u);
    EXPECT_EQ(f.list->presentersModeSlideListView(), nullptr);
    // Both this call and the store's write below reach a list with no view and no delegate, and
    // must pass quietly.
    f.list->externalSetSlideAtIndex(2, true);
    f.store.setThumbnail(Thumbnail().get(), 2, 0);
    EXPECT_EQ(f.list->numberOfSlides(), 0);
}

} // namespace
} // namespace kelmo
