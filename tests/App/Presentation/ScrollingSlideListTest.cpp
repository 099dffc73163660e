// The slide strip and its entries on their own: the geometry table, hit
// tests, selection after deletes, the menu's items, notes markers, memory
// pressure and what a read-only strip leaves out; thumbnails of views of
// every size.

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presentation/SlideObject.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// A view of one colour, to take thumbnails of.
Ref<UIView> Coloured(GraphicsRect frame, GraphicsColor colour)
{
    Ref<UIView> view = UIView::Create(frame);
    view->setBackgroundColor(colour);
    return view;
}

// The strip's notifications, by name, in the order posted.
struct Posted {
    // Grows in posting order, so a test can check both how many notifications came and which came
    // at a given place.
    std::vector<std::u16string> names;
    Posted()
    {
        // The observer is registered before a strip exists, so it passes no sender; one Posted
        // hears the notifications of whatever strips a test makes while it lives.
        for (std::u16string_view name :
            { kScrollingSlideListSlideAdded, kScrollingSlideListSlideDeleted, kScrollingSlideListSlidesOrderChanged,
                kScrollingSlideListSlideSelected, kScrollingSlideListSlideDuplicated, kScrollingSlideListSlideHidden,
                kScrollingSlideListSlideUnhidden }) {
            // The handler outlives this pass of the loop, so it owns a string instead of a view.
            const std::u16string copy(name);
            NotificationCenter::Default().AddObserver(this, String::Create(name).get(), nullptr,
                [this, copy](const Notification&) { names.push_back(copy); });
        }
    }
    // The handlers hold a bare this; leaving them registered would let a later strip write into a
    // destroyed vector.
    ~Posted() { NotificationCenter::Default().RemoveObserver(this); }
};

// Gives slides that are not hidden, have no notes and have no thumbnail yet. Slide 0 ends up
// selected once a slide is added. A test that needs SelectSlideIndex to work must call Thumbnails
// first.
Ref<ScrollingSlideList> StripOf(size_t count, GraphicsRect frame = { 0, 0, 140, 600 }, bool readOnly = false)
{
    // The flag goes both to the strip and to its entries below, so the two agree.
    Ref<ScrollingSlideList> strip = ScrollingSlideList::initWithFrame(frame, readOnly);
    strip->setRatio(0.75);
    for (size_t i = 0; i < count; ++i)
        strip->addSlide(*SlideObject::initWithHidden(false, false, readOnly));
    return strip;
}

void Thumbnails(ScrollingSlideList& strip)
{
    // 200 by 150 has the strip's ratio of 0.75, so the picture fits a 100 by 75 slide without
    // distortion.
    Ref<UIView> view = Coloured({ 0, 0, 200, 150 }, { 0.2, 0.4, 0.9, 1 });
    for (size_t i = 0; i < strip.count(); ++i)
        strip.updateThumbnailAtIndex(int64_t(i), view.get(), false);
}

TEST(ScrollingSlideList, GeometryFollowsTheTable)
{
    // A strip 140 wide gives slides 100 wide, and the ratio makes them 75 high. The side margin is
    // (140 - 100) / 2 = 20. Slide 1 starts at 30 + (75 + 30) = 135: one leading gap, then one
    // slide with its gap.
    Ref<ScrollingSlideList> column = StripOf(4);
    EXPECT_DOUBLE_EQ(column->slideWidth(), 100);
    EXPECT_DOUBLE_EQ(column->slideHeight(), 75);
    const GraphicsRect second = column->GetSlideRectAtIndex(1);
    EXPECT_DOUBLE_EQ(second.x, 20);
    EXPECT_DOUBLE_EQ(second.y, 135);
    EXPECT_DOUBLE_EQ(second.width, 100);
    EXPECT_DOUBLE_EQ(second.height, 75);
    // 30 is the leading gap, 105 a slide with its gap and 40 the button's room: an empty list is
    // 70 high and four slides are 490. The count is passed in, so sizes can be asked for lists the
    // strip does not hold.
    for (size_t n : { 0u, 1u, 4u, 500u })
        EXPECT_DOUBLE_EQ(column->contentSizeForCount(n).height, 30 + 105.0 * n + 40) << n;
    EXPECT_DOUBLE_EQ(column->contentSize().height, 30 + 105.0 * 4 + 40);
    // The "+" button stays at the strip's visible end as it scrolls.
    EXPECT_EQ(column->addSlideButtonRect(), (GraphicsRect { 0, 560, 140, 40 }));
    // The rectangle is in content coordinates, so it moves with the offset: 600 - 40 = 560 at rest
    // and 50 + 560 = 610 here. The content is 490 high, shorter than the strip, and the button
    // still sits at the strip's end.
    column->setContentOffset({ 0, 50 });
    EXPECT_EQ(column->addSlideButtonRect(), (GraphicsRect { 0, 610, 140, 40 }));

    // A row: the same table turned, the tops truncated to whole points.
    Ref<ScrollingSlideList> row = ScrollingSlideList::initWithFrame({ 0, 0, 800, 81 });
    row->setVertical(false);
    row->setRatio(0.5625);
    for (int i = 0; i < 3; ++i)
        row->addSlide(*SlideObject::initWithHidden(false, false, false));
    // With a height of 81 a slide is about 57.86 wide and 32.54 high. Slide 2 then starts at 30 +
    // 87.86 * 2, about 205.7, and its top is 24.23 truncated to 24. The x position keeps its
    // fraction.
    const double sw = 81 * 100.0 / 140, sh = sw * 0.5625;
    EXPECT_DOUBLE_EQ(row->GetSlideRectAtIndex(2).x, 30 + (sw + 30) * 2);
    EXPECT_DOUBLE_EQ(row->GetSlideRectAtIndex(2).y, std::trunc((81 - sh) / 2));
    EXPECT_DOUBLE_EQ(row->contentSize().width, 30 + (sw + 30) * 3 + 40);
    EXPECT_EQ(row->addSlideButtonRect(), (GraphicsRect { 760, 0, 40, 81 }));
}

TEST(ScrollingSlideList, HitTestsCountFromTheFirstSeparation)
{
    Ref<ScrollingSlideList> column = StripOf(3);
    struct Case {
        double y;
        // A slide owns the band from its top to the next slide's top, 30 + 105 * i up to 30 + 105
        // * (i + 1). So 134.9 is still slide 0, 135 is slide 1, and 345 would be slide 3 of three,
        // which is not found. Anything above the first band counts as slide 0. 1e300 does not fit
        // an integer and NaN compares false with everything, so neither may simply be converted to
        // an index.
        int64_t index;
    } cases[] = { { -50, 0 }, { 0, 0 }, { 29, 0 }, { 134.9, 0 }, { 135, 1 }, { 344.9, 2 },
        { 345, ScrollingSlideList::kNotFound }, { 1e300, ScrollingSlideList::kNotFound }, { std::nan(""), 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(column->slideIndexFromY(c.y), c.index) << c.y;
    // Between two thumbnails is on neither.
    EXPECT_EQ(column->slideIndexAtPoint({ 70, 120 }), ScrollingSlideList::kNotFound);
    // The point test also needs the thumbnail's own rectangle. At y 120 the band is slide 0's, but
    // its thumbnail ends at 105; y 140 is inside slide 1's 135 to 210, and x 5 is left of the
    // margin of 20.
    EXPECT_EQ(column->slideIndexAtPoint({ 70, 140 }), 1);
    EXPECT_EQ(column->slideIndexAtPoint({ 5, 140 }), ScrollingSlideList::kNotFound);
    column->setContentOffset({ 0, 140 });
    // Slide 0's band ends at 135, above the offset of 140, so slide 1 is the first in view.
    EXPECT_EQ(column->indexOfFirstVisibleSlide(), 1);
}

TEST(ScrollingSlideList, DeletesKeepTheSelectionInTheList)
{
    Ref<ScrollingSlideList> strip = StripOf(3);
    // setSelectedSlideIndex takes the index without asking for a thumbnail, unlike
    // SelectSlideIndex, so this test draws none.
    strip->setSelectedSlideIndex(2);
    strip->deleteSlideAtIndex(2);
    EXPECT_EQ(strip->selectedSlideIndex(), 1) << "the last of three deleted: the new last";
    strip->setSelectedSlideIndex(0);
    strip->deleteSlideAtIndex(0);
    // The selected index stays 0 and now names the slide that moved up into its place.
    EXPECT_EQ(strip->selectedSlideIndex(), 0);
    strip->deleteSlideAtIndex(0);
    EXPECT_EQ(strip->selectedSlideIndex(), -1) << "the only slide deleted";
    EXPECT_EQ(strip->count(), 0u);
    // Out of range changes nothing.
    strip->deleteSlideAtIndex(0);
    // The list is empty here, so 0 is out of range just like -1 and the not-found value, and the
    // count must not wrap below zero.
    strip->deleteSlideAtIndex(-1);
    strip->deleteSlideAtIndex(ScrollingSlideList::kNotFound);
    EXPECT_EQ(strip->count(), 0u);
    EXPECT_FALSE(strip->slideObjectAtIndex(0));
    EXPECT_DOUBLE_EQ(strip->contentSize().height, 70);
}

TEST(ScrollingSlideList, SelectingNeedsAThumbnailAndPostsOnce)
{
    // Listening starts before the strip is filled, so the empty check below also shows that
    // addSlide posts nothing by itself.
    Posted posted;
    Ref<ScrollingSlideList> strip = StripOf(3);
    strip->SelectSlideIndex(1);
    EXPECT_EQ(strip->selectedSlideIndex(), 0) << "no thumbnail yet: not selected";
    EXPECT_TRUE(posted.names.empty());
    Thumbnails(*strip);
    strip->SelectSlideIndex(1);
    EXPECT_EQ(strip->selectedSlideIndex(), 1);
    ASSERT_EQ(posted.names.size(), 1u);
    EXPECT_EQ(posted.names[0], kScrollingSlideListSlideSelected);
    // Indices without a slide, and an empty strip, do nothing.
    for (int64_t bad : { int64_t(-1), int64_t(3), ScrollingSlideList::kNotFound })
        strip->SelectSlideIndex(bad);
    Ref<ScrollingSlideList> empty = StripOf(0);
    empty->SelectSlideIndex(0);
    empty->updateSelectedThumbnailImageFromView(nullptr);
    empty->reduceMemoryPressure();
    EXPECT_EQ(posted.names.size(), 1u);
    EXPECT_EQ(strip->selectedSlideIndex(), 1);
}

TEST(ScrollingSlideList, TapsSelectAndOpenTheMenuUnlessReadOnly)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        Posted posted;
        Ref<ScrollingSlideList> strip = StripOf(3, { 0, 0, 140, 600 }, readOnly);
        // Thumbnails are drawn before the tap, so a missing one cannot be the reason a slide stays
        // unselected; the read-only flag is then what separates the two passes.
        Thumbnails(*strip);
        harness.window().addSubview(*strip);
        harness.advance(0);
        // y 170 lies inside slide 1's thumbnail, which runs from 135 to 210.
        harness.tap(harness.pointInView(*strip, { 70, 140 + 30 }));
        harness.advance(0.5);
        EXPECT_EQ(strip->selectedSlideIndex(), readOnly ? 0 : 1);
        EXPECT_EQ(posted.names.size(), readOnly ? 0u : 1u);
        // A tap on the selected slide: the menu, never on a read-only strip.
        const GraphicsRect selected = strip->GetSlideRectAtIndex(strip->selectedSlideIndex());
        harness.tap(harness.pointInView(*strip, { selected.x + 50, selected.y + 30 }));
        harness.advance(0.5);
        EXPECT_EQ(strip->showingMenu(), !readOnly);
        EXPECT_EQ(UIMenuController::sharedMenuController().isMenuVisible(), !readOnly);
        if (!readOnly) {
            std::vector<std::string> titles;
            for (const UIMenuItem& item : UIMenuController::sharedMenuController().visibleItems())
                titles.push_back(item.title);
            // Hide is offered and Unhide is not, as the tapped slide is shown; see the action
            // checks in the next test.
            EXPECT_EQ(titles, (std::vector<std::string> { "Delete", "Duplicate", "Hide" }));
            EXPECT_TRUE(UIMenuController::sharedMenuController().tapItemWithTitle("Duplicate"));
            ASSERT_EQ(posted.names.size(), 2u);
            EXPECT_EQ(posted.names[1], kScrollingSlideListSlideDuplicated);
        }
        // Between thumbnails: nothing.
        harness.tap(harness.pointInView(*strip, { 70, 120 }));
        harness.advance(0.5);
        EXPECT_EQ(posted.names.size(), readOnly ? 0u : 2u);
        EXPECT_EQ(readOnly, !strip->addSlideButton());
        // The harness outlives the pass, so a strip left in its window would lie there together
        // with the next one.
        strip->removeFromSuperview();
    }
}

TEST(ScrollingSlideList, HideAndUnhideFollowTheSelectedSlide)
{
    Ref<ScrollingSlideList> strip = StripOf(2);
    // The menu's items are asked for by action name. Deleting and duplicating are offered for the
    // selected slide 0, while hiding and unhiding exclude each other by its hidden flag.
    EXPECT_TRUE(strip->canPerformAction("delete:", nullptr));
    EXPECT_TRUE(strip->canPerformAction("duplicate:", nullptr));
    EXPECT_TRUE(strip->canPerformAction("hideSlide:", nullptr));
    EXPECT_FALSE(strip->canPerformAction("unhideSlide:", nullptr));
    EXPECT_FALSE(strip->canPerformAction("copy:", nullptr));
    strip->slideObjectAtIndex(0)->setSlideHidden(true);
    EXPECT_FALSE(strip->canPerformAction("hideSlide:", nullptr));
    EXPECT_TRUE(strip->canPerformAction("unhideSlide:", nullptr));
    // With no selection (-1 or the not-found value) neither is offered.
    for (int64_t none : { int64_t(-1), ScrollingSlideList::kNotFound }) {
        // Both values stand for no selection, and neither may be used to look up an entry's flag.
        strip->setSelectedSlideIndex(none);
        EXPECT_FALSE(strip->canPerformAction("hideSlide:", nullptr));
        EXPECT_FALSE(strip->canPerformAction("unhideSlide:", nullptr));
    }
}

TEST(ScrollingSlideList, NotesMarkersShowOnlyWhenAskedAndNeverOnHiddenSlides)
{
    // Built by hand, since StripOf gives entries without notes. The arguments of initWithHidden
    // are the hidden flag, the notes flag and the read-only flag, so the three slides are notes,
    // hidden with notes, and plain.
    Ref<ScrollingSlideList> strip = ScrollingSlideList::initWithFrame({ 0, 0, 140, 600 });
    strip->setRatio(0.75);
    strip->addSlide(*SlideObject::initWithHidden(false, true, false));
    strip->addSlide(*SlideObject::initWithHidden(true, true, false));
    strip->addSlide(*SlideObject::initWithHidden(false, false, false));
    EXPECT_FALSE(strip->shouldShowSlideNotesMarkerForSlide(0)) << "markers are ignored as made";
    strip->setIgnoreSlideNotesMarkers(false);
    EXPECT_TRUE(strip->shouldShowSlideNotesMarkerForSlide(0));
    EXPECT_FALSE(strip->shouldShowSlideNotesMarkerForSlide(1)) << "hidden with notes";
    EXPECT_FALSE(strip->shouldShowSlideNotesMarkerForSlide(2));
    // 3 is one past the last slide; an index without an entry answers no.
    EXPECT_FALSE(strip->shouldShowSlideNotesMarkerForSlide(3));
    EXPECT_FALSE(strip->shouldShowSlideNotesMarkerForSlide(-1));
}

TEST(ScrollingSlideList, MemoryPressureKeepsSixEachSideOfTheSelection)
{
    Ref<ScrollingSlideList> strip = StripOf(20);
    Thumbnails(*strip);
    strip->slideObjectAtIndex(0)->setSlideHidden(true);
    // The kept range is 10 - 6 to 10 + 6, so slides 4 to 16 keep their pictures: thirteen of
    // twenty. Slide 0, hidden above, falls outside it, which lets the flag check below show that
    // only the picture is dropped.
    strip->setSelectedSlideIndex(10);
    strip->reduceMemoryPressure();
    for (int64_t i = 0; i < 20; ++i) {
        const bool kept = i >= 4 && i <= 16;
        // The strip's cache and the entry each hold a thumbnail, and both must let go for the
        // memory to come back.
        EXPECT_EQ(bool(strip->cachedThumbnailAtIndex(i)), kept) << i;
        EXPECT_EQ(bool(strip->slideObjectAtIndex(i)->thumbnailIgnoringNotesMarker()), kept) << i;
    }
    EXPECT_TRUE(strip->slideObjectAtIndex(0)->slideHidden()) << "the flags stay";
    // No selection: every thumbnail goes, nothing overflows.
    Thumbnails(*strip);
    // The thumbnails were drawn again just above, so slide 19 has one to lose. The range of six
    // either side must not be worked out from the not-found value.
    strip->setSelectedSlideIndex(ScrollingSlideList::kNotFound);
    strip->reduceMemoryPressure();
    EXPECT_FALSE(strip->cachedThumbnailAtIndex(19));
}

// Pixels of the strip's picture brighter than mid grey: the numbers' white
// and the thumbnails' light colour.
int BrightPixels(GraphicsContext& picture, GraphicsRect area)
{
    // The area is cut off at the picture's right and bottom edges, not at its left and top, so it
    // must start at zero or beyond.
    int bright = 0;
    const std::vector<GraphicsPixel> pixels = picture.GetPixels();
    for (int y = int(area.y); y < int(area.y + area.height) && y < picture.GetHeight(); ++y)
        for (int x = int(area.x); x < int(area.x + area.width) && x < picture.GetWidth(); ++x) {
            // Pixels are stored row by row, so a row is skipped with y times the width.
            const GraphicsPixel& p = pixels[size_t(y) * picture.GetWidth() + x];
            bright += p.red > 180 && p.green > 180 && p.blue > 180;
        }
    return bright;
}

TEST(ScrollingSlideList, ReadOnlyStripsDrawNoNumbersNoSelectionAndNoButton)
{
    for (bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        // A new harness for each pass keeps the first strip out of the second picture.
        UITestHarness harness(UIScreenProfile::Tablet());
        Ref<ScrollingSlideList> strip = StripOf(3, { 0, 0, 140, 600 }, readOnly);
        harness.window().addSubview(*strip);
        harness.advance(0);
        // Scale 1 makes a point one pixel, so the strip's geometry can be used directly as pixel
        // positions below.
        RefPtr<GraphicsContext> picture = harness.render(1);
        ASSERT_TRUE(picture);
        // The numbers sit left of each thumbnail, level with its bottom.
        const GraphicsRect numbers { 0, 30, 20, 3 * 105 };
        EXPECT_EQ(BrightPixels(*picture, numbers) > 5, !readOnly);
        // The selection's blue behind slide 0.
        const GraphicsPixel behind = picture->GetPixels()[size_t(20) * picture->GetWidth() + 70];
        EXPECT_EQ(behind.blue > 100 && behind.red < 60, !readOnly);
    }
}

TEST(SlideObject, ThumbnailsAreAHundredPixelsWideUnlessReadOnly)
{
    Ref<UIView> view = Coloured({ 0, 0, 1024, 768 }, { 0.9, 0.1, 0.1, 1 });
    Ref<SlideObject> editable = SlideObject::initWithHidden(false, false, false);
    RefPtr<UIImage> small = editable->imageWithThumbnailFromView(*view, true);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->GetCGImage().GetWidth(), 100);
    // The height follows the view's shape: 100 * 768 / 1024 = 75.
    EXPECT_EQ(small->GetCGImage().GetHeight(), 75);
    Ref<SlideObject> readOnly = SlideObject::initWithHidden(false, false, true);
    RefPtr<UIImage> whole = readOnly->imageWithThumbnailFromView(*view, true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetCGImage().GetWidth(), 1024);
    // No area, no thumbnail (and no division by a width of 0).
    for (GraphicsRect empty : { GraphicsRect { 0, 0, 0, 300 }, GraphicsRect { 0, 0, 300, 0 } }) {
        Ref<UIView> none = Coloured(empty, { 1, 0, 0, 1 });
        EXPECT_FALSE(editable->imageWithThumbnailFromView(*none, true));
        // The update path must cope with the same empty view and leave the entry without a
        // picture.
        editable->scrollingSlideList_updateThumbnailImageFromView(none.get());
        EXPECT_FALSE(editable->thumbnailIgnoringNotesMarker());
    }
    editable->scrollingSlideList_updateThumbnailImageFromView(view.get());
    EXPECT_TRUE(editable->thumbnailIgnoringNotesMarker());
    editable->reduceMemoryPressure();
    EXPECT_FALSE(editable->thumbnailIgnoringNotesMarker());
    EXPECT_FALSE(SlideObject::slideObjectFromSlide(nullptr, false));
}

TEST(SlideObject, HiddenSlidesAreWashedAndMarkedInTheirUpperLeft)
{
    Ref<UIView> view = Coloured({ 0, 0, 600, 450 }, { 0, 0, 0.8, 1 });
    for (auto profile : { UIScreenProfile::Phone(), UIScreenProfile::Tablet() }) {
        UITestHarness harness(profile);
        // The read-only flag keeps the picture at the view's 600 by 450 instead of 100 wide, so
        // the marker can be measured in the pixel positions below.
        Ref<SlideObject> hidden = SlideObject::initWithHidden(true, true, true);
        RefPtr<UIImage> image = hidden->imageWithThumbnailFromView(*view, true);
        ASSERT_TRUE(image);
        RefPtr<GraphicsContext> picture = GraphicsContext::CreateImage(600, 450);
        picture->Clear({ 0, 0, 0, 1 });
        drawInRect(*image, CGRectMake(0, 0, 600, 450), *picture);
        const std::vector<GraphicsPixel> pixels = picture->GetPixels();
        auto at = [&](int x, int y) { return pixels[size_t(y) * 600 + x]; };
        // Washed: the blue seen through white at 0.7.
        EXPECT_GT(at(500, 400).red, 150);
        EXPECT_GT(at(500, 400).blue, 200);
        // The ring (centre 100, radius 50) is dark grey; the pen's width
        // tells the idioms apart.
        EXPECT_LT(at(150, 100).red, 120);
        const bool pad = profile.idiom == UIUserInterfaceIdiom::kPad;
        // The pen is centred on the ring, whose right edge is at x 150. A pen of 20 reaches 160
        // and covers x 158; a pen of 5 ends at 152.5 and leaves it washed.
        EXPECT_EQ(at(158, 100).red < 120, pad) << "pen 20 on the pad, 5 on the phone";
        EXPECT_DOUBLE_EQ(SlideObject::hiddenMarkerPen(), pad ? 20 : 5);
    }
}

} // namespace
} // namespace kelmo
