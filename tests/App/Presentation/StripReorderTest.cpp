// The strip's long press and drag on the harness clock: the lift, the
// neighbour making way 5 points a tick, the swap, the auto-scroll at the
// ends, the one order notice on release, and the touches that must end a
// drag without one (a cancel, a second finger, a press outside every
// slide, a strip let go of mid-drag).

#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presentation/SlideObject.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace strip_reorder_test {

struct OrderNotices {
    std::vector<std::u16string> names;
    // The strip's two indices as each order notice found them.
    std::vector<std::pair<int64_t, int64_t>> moves;
    ScrollingSlideList* strip = nullptr;
    OrderNotices()
    {
        for (std::u16string_view name :
            { kScrollingSlideListSlideAdded, kScrollingSlideListSlideDeleted, kScrollingSlideListSlidesOrderChanged,
                kScrollingSlideListSlideSelected, kScrollingSlideListSlideDuplicated, kScrollingSlideListSlideHidden,
                kScrollingSlideListSlideUnhidden }) {
            const std::u16string copy(name);
            NotificationCenter::Default().AddObserver(
                this, String::Create(name).get(), nullptr, [this, copy](const Notification&) {
                    names.push_back(copy);
                    if (copy == kScrollingSlideListSlidesOrderChanged && strip)
                        moves.push_back({ strip->lastSelectedSlideIndex(), strip->selectedSlideIndex() });
                });
        }
    }
    ~OrderNotices() { NotificationCenter::Default().RemoveObserver(this); }
};

// A strip of count entries in the harness's window, each entry marked by
// its notes flag pattern so the order can be read back.
struct StripInWindow {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<ScrollingSlideList> strip;
    std::vector<SlideObject*> entries;
    StripInWindow(size_t count, GraphicsRect frame = { 0, 0, 140, 600 })
        : strip(ScrollingSlideList::initWithFrame(frame, false))
    {
        strip->setRatio(0.75);
        Ref<UIView> view = UIView::Create({ 0, 0, 200, 150 });
        view->setBackgroundColor(GraphicsColor { 0.3, 0.5, 0.8, 1 });
        for (size_t i = 0; i < count; ++i) {
            Ref<SlideObject> entry = SlideObject::initWithHidden(false, false, false);
            strip->addSlide(*entry);
            entries.push_back(entry.get());
            strip->updateThumbnailAtIndex(int64_t(i), view.get(), false);
        }
        harness.window().addSubview(*strip);
        harness.advance(0);
    }
    ~StripInWindow() { strip->removeFromSuperview(); }
    // A point of the strip's content, in the window.
    GraphicsPoint at(GraphicsPoint content) const { return harness.pointInView(*strip, content); }
    // A point of the strip's frame (where it is on screen now), in the window.
    GraphicsPoint onScreen(GraphicsPoint local) const
    {
        return harness.pointInView(*strip, { local.x + strip->contentOffset().x, local.y + strip->contentOffset().y });
    }
    GraphicsPoint centreOf(int64_t index) const
    {
        const GraphicsRect r = strip->GetSlideRectAtIndex(index);
        return { r.x + r.width / 2, r.y + r.height / 2 };
    }
    // Down on a slide and held until the long press lifts it.
    void lift(GraphicsPoint content)
    {
        harness.touchDown(1, at(content));
        harness.advance(0.6);
    }
    // The finger moved in steps of the content's points, the clock run so
    // the neighbour's animation finishes each step.
    void moveAlong(GraphicsPoint from, double dy, int steps)
    {
        for (int i = 1; i <= steps; ++i) {
            harness.touchMove(1, at({ from.x, from.y + dy * i / steps }));
            harness.advance(0.3);
        }
    }
    std::vector<size_t> order() const
    {
        std::vector<size_t> out;
        for (size_t i = 0; i < strip->count(); ++i)
            for (size_t j = 0; j < entries.size(); ++j)
                if (strip->slideObjectAtIndex(int64_t(i)) == entries[j])
                    out.push_back(j);
        return out;
    }
};

TEST(StripReorder, ALongPressReleasedInPlacePostsNothingAndShowsTheMenu)
{
    StripInWindow s(4);
    OrderNotices notices;
    notices.strip = s.strip.get();
    const GraphicsPoint second = s.centreOf(1);
    s.lift(second);
    ASSERT_TRUE(s.strip->movingThumbnail());
    EXPECT_EQ(s.strip->selectedSlideIndex(), 1) << "the lift selects without a notice";
    EXPECT_TRUE(notices.names.empty());
    UIView* copy = s.strip->viewWithTag(ScrollingSlideList::kFloatingCopyTag);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy, static_cast<UIView*>(s.strip->floatingCopy()));
    EXPECT_DOUBLE_EQ(copy->alpha(), 0.6);
    EXPECT_EQ(copy->frame(), s.strip->GetSlideRectAtIndex(1));
    EXPECT_FALSE(s.strip->isScrollEnabled());
    s.harness.touchUp(1, s.at(second));
    s.harness.advance(0.1);
    EXPECT_TRUE(notices.names.empty());
    EXPECT_TRUE(s.strip->showingMenu());
    EXPECT_TRUE(UIMenuController::sharedMenuController().isMenuVisible());
    EXPECT_FALSE(s.strip->movingThumbnail());
    EXPECT_FALSE(s.strip->viewWithTag(ScrollingSlideList::kFloatingCopyTag));
    EXPECT_TRUE(s.strip->isScrollEnabled());
    EXPECT_EQ(s.order(), (std::vector<size_t> { 0, 1, 2, 3 }));
    s.strip->hideMenuAnimated(false);
}

TEST(StripReorder, TheFirstSlideDraggedTwoPlacesPostsOneNoticeWithZeroAndTwo)
{
    StripInWindow s(5);
    OrderNotices notices;
    notices.strip = s.strip.get();
    const GraphicsPoint first = s.centreOf(0);
    s.lift(first);
    // Past three quarters of a slide the neighbour starts making way.
    s.harness.touchMove(1, s.at({ first.x, first.y + 60 }));
    EXPECT_EQ(s.strip->slideBeingMovedOutOfTheWay(), 1);
    EXPECT_TRUE(s.strip->animationRunning());
    s.harness.advance(0.01);
    EXPECT_EQ(s.strip->offsetOfSlideBeingMovedOutOfTheWay(), -5) << "5 points a tick";
    EXPECT_DOUBLE_EQ(s.strip->GetSlideRectAtIndex(1).y, 135 - 5) << "drawn shifted";
    s.harness.advance(0.04);
    EXPECT_EQ(s.strip->offsetOfSlideBeingMovedOutOfTheWay(), -25);
    // Past the slide's length the two swap.
    s.harness.advance(0.2);
    EXPECT_EQ(s.strip->slideBeingMoved(), 1);
    EXPECT_EQ(s.strip->slideBeingMovedOutOfTheWay(), -1);
    EXPECT_EQ(s.order(), (std::vector<size_t> { 1, 0, 2, 3, 4 }));
    EXPECT_TRUE(notices.names.empty()) << "nothing until the finger lifts";
    // One more place.
    s.moveAlong({ first.x, first.y + 60 }, 105, 2);
    EXPECT_EQ(s.order(), (std::vector<size_t> { 1, 2, 0, 3, 4 }));
    // The floating copy is centred on the finger.
    const GraphicsRect copy = s.strip->floatingCopy()->frame();
    EXPECT_NEAR(copy.y + copy.height / 2, first.y + 165, 0.5);
    s.harness.touchUp(1, s.at({ first.x, first.y + 165 }));
    s.harness.advance(0.1);
    ASSERT_EQ(notices.names.size(), 1u);
    EXPECT_EQ(notices.names[0], kScrollingSlideListSlidesOrderChanged);
    ASSERT_EQ(notices.moves.size(), 1u);
    EXPECT_EQ(notices.moves[0], (std::pair<int64_t, int64_t> { 0, 2 }));
    EXPECT_EQ(s.strip->lastSelectedSlideIndex(), 2) << "the drag's origin is forgotten after the notice";
    EXPECT_FALSE(s.strip->showingMenu()) << "a drag that moved opens no menu";
    EXPECT_FALSE(s.strip->animationRunning());
    EXPECT_FALSE(s.strip->scrollTimerRunning());
}

TEST(StripReorder, TheLastSlideDraggedTowardsTheEndStartsNothing)
{
    StripInWindow s(3);
    OrderNotices notices;
    const GraphicsPoint last = s.centreOf(2);
    s.lift(last);
    s.harness.touchMove(1, s.at({ last.x, last.y + 90 }));
    s.harness.advance(0.3);
    EXPECT_FALSE(s.strip->animationRunning());
    EXPECT_EQ(s.strip->slideBeingMovedOutOfTheWay(), -1);
    s.harness.touchUp(1, s.at({ last.x, last.y + 90 }));
    s.harness.advance(0.1);
    EXPECT_TRUE(notices.names.empty());
    EXPECT_EQ(s.order(), (std::vector<size_t> { 0, 1, 2 }));
    // The first slide upwards: neither.
    const GraphicsPoint first = s.centreOf(0);
    s.lift(first);
    s.harness.touchMove(1, s.at({ first.x, first.y - 70 }));
    s.harness.advance(0.3);
    EXPECT_FALSE(s.strip->animationRunning());
    s.harness.touchUp(1, s.at({ first.x, first.y - 70 }));
    s.harness.advance(0.1);
    EXPECT_EQ(s.order(), (std::vector<size_t> { 0, 1, 2 }));
    EXPECT_EQ(
        std::count(notices.names.begin(), notices.names.end(), std::u16string(kScrollingSlideListSlidesOrderChanged)),
        0);
}

TEST(StripReorder, AFingerNearTheFarEndScrollsFivePointsATickToTheEnd)
{
    // 20 slides in a 600-point column: 2170 points of content.
    StripInWindow s(20);
    const double content = s.strip->contentSize().height;
    const double end = content - 600;
    // A touch held still within 45 points of the far end, above the "+"
    // button that takes the last 40 (on a slide, so it lifts).
    const GraphicsPoint held { 70, 557 };
    s.harness.touchDown(1, s.at(held));
    s.harness.advance(0.02);
    EXPECT_DOUBLE_EQ(s.strip->contentOffset().y, 5) << "one tick, 5 points";
    s.harness.advance(0.08);
    EXPECT_DOUBLE_EQ(s.strip->contentOffset().y, 25);
    s.harness.advance(0.5);
    ASSERT_TRUE(s.strip->movingThumbnail());
    // The floating copy follows the finger, which stays where it is on
    // screen while the content moves under it.
    const double before = s.strip->contentOffset().y;
    s.harness.advance(0.2);
    const double scrolled = s.strip->contentOffset().y;
    EXPECT_DOUBLE_EQ(scrolled, before + 50);
    const GraphicsRect copy = s.strip->floatingCopy()->frame();
    EXPECT_NEAR(copy.y + copy.height / 2 - scrolled, 557, 0.5);
    // To the end, never past it.
    s.harness.advance(20);
    EXPECT_DOUBLE_EQ(s.strip->contentOffset().y, end);
    s.harness.touchUp(1, s.onScreen({ 70, 557 }));
    s.harness.advance(0.1);
    EXPECT_FALSE(s.strip->scrollTimerRunning());
    EXPECT_FALSE(s.strip->movingThumbnail());
}

TEST(StripReorder, TheBackwardScrollOfAColumnWaitsForTheFingerAboveItsTop)
{
    StripInWindow s(20, { 0, 100, 140, 600 });
    s.strip->setContentOffset({ 0, 300 });
    s.harness.advance(0);
    // Within 45 points of the top, but inside the strip: no scroll.
    s.lift({ 70, 320 });
    ASSERT_TRUE(s.strip->movingThumbnail());
    const double held = s.strip->contentOffset().y;
    s.harness.advance(0.2);
    EXPECT_DOUBLE_EQ(s.strip->contentOffset().y, held);
    // Above the top edge: 5 points a tick, towards 0.
    s.harness.touchMove(1, s.onScreen({ 70, -10 }));
    s.harness.advance(0.1);
    EXPECT_LT(s.strip->contentOffset().y, held);
    s.harness.advance(30);
    EXPECT_DOUBLE_EQ(s.strip->contentOffset().y, 0);
    s.harness.touchUp(1, s.onScreen({ 70, -10 }));
    s.harness.advance(0.1);
}

TEST(StripReorder, ARowScrollsWithinFortyFivePointsOfEitherEnd)
{
    StripInWindow s(20, { 0, 0, 600, 80 });
    s.strip->setVertical(false);
    s.harness.advance(0);
    const double end = s.strip->contentSize().width - 600;
    s.harness.touchDown(1, s.at({ 557, 40 }));
    s.harness.advance(1);
    // 5 points each of the 49 or 50 ticks in a second.
    EXPECT_GE(s.strip->contentOffset().x, 245);
    EXPECT_LE(s.strip->contentOffset().x, std::min(end, 250.0));
    EXPECT_EQ(std::fmod(s.strip->contentOffset().x, 5), 0);
    s.harness.touchMove(1, s.onScreen({ 10, 40 }));
    s.harness.advance(10);
    EXPECT_DOUBLE_EQ(s.strip->contentOffset().x, 0);
    s.harness.touchUp(1, s.onScreen({ 10, 40 }));
    s.harness.advance(0.1);
}

TEST(StripReorder, TouchesThatMustEndADragWithoutANotice)
{
    // A cancel after a swap: the order goes back, nothing is posted.
    {
        StripInWindow s(4);
        OrderNotices notices;
        const GraphicsPoint first = s.centreOf(0);
        s.lift(first);
        s.moveAlong(first, 105, 2);
        ASSERT_EQ(s.order(), (std::vector<size_t> { 1, 0, 2, 3 }));
        s.harness.touchCancel(1);
        s.harness.advance(0.1);
        EXPECT_TRUE(notices.names.empty());
        EXPECT_EQ(s.order(), (std::vector<size_t> { 0, 1, 2, 3 }));
        EXPECT_EQ(s.strip->selectedSlideIndex(), 0);
        EXPECT_FALSE(s.strip->movingThumbnail());
        EXPECT_FALSE(s.strip->viewWithTag(ScrollingSlideList::kFloatingCopyTag));
        EXPECT_TRUE(s.strip->isScrollEnabled());
        EXPECT_FALSE(s.strip->scrollTimerRunning());
        EXPECT_FALSE(s.strip->animationRunning());
    }
    // A long press below every slide lifts nothing and leaves the
    // selection at the not-found value; the drag after it moves nothing
    // and its touch-up beside the slides posts nothing.
    {
        StripInWindow s(4);
        OrderNotices notices;
        s.lift({ 70, 540 });
        EXPECT_FALSE(s.strip->movingThumbnail());
        EXPECT_EQ(s.strip->selectedSlideIndex(), ScrollingSlideList::kNotFound);
        EXPECT_FALSE(s.strip->viewWithTag(ScrollingSlideList::kFloatingCopyTag));
        s.moveAlong({ 70, 540 }, -300, 4);
        s.harness.touchUp(1, s.at({ 5, 260 }));
        s.harness.advance(0.1);
        EXPECT_EQ(s.order(), (std::vector<size_t> { 0, 1, 2, 3 }));
        EXPECT_TRUE(notices.names.empty());
    }
    // A second finger during a drag: the scroll view's pinch takes both
    // touches and the system cancels the drag, which ends as a cancel.
    {
        StripInWindow s(4);
        OrderNotices notices;
        const GraphicsPoint first = s.centreOf(0);
        s.lift(first);
        s.harness.touchDown(2, s.at(s.centreOf(3)));
        EXPECT_TRUE(s.strip->movingThumbnail()) << "the second finger alone changes nothing";
        s.moveAlong(first, 105, 2);
        s.harness.touchUp(2, s.at(s.centreOf(3)));
        s.harness.touchUp(1, s.at({ first.x, first.y + 105 }));
        s.harness.advance(0.1);
        EXPECT_EQ(std::count(notices.names.begin(), notices.names.end(),
                      std::u16string(kScrollingSlideListSlidesOrderChanged)),
            0);
        EXPECT_EQ(s.order(), (std::vector<size_t> { 0, 1, 2, 3 }));
        EXPECT_FALSE(s.strip->movingThumbnail());
        EXPECT_FALSE(s.strip->scrollTimerRunning());
        EXPECT_FALSE(s.strip->viewWithTag(ScrollingSlideList::kFloatingCopyTag));
    }
    // The strip let go of mid-drag: its timers end with it.
    {
        UITestHarness harness(UIScreenProfile::Tablet());
        {
            Ref<ScrollingSlideList> strip = ScrollingSlideList::initWithFrame({ 0, 0, 140, 600 }, false);
            for (int i = 0; i < 3; ++i)
                strip->addSlide(*SlideObject::initWithHidden(false, false, false));
            harness.window().addSubview(*strip);
            harness.advance(0);
            harness.touchDown(1, harness.pointInView(*strip, { 70, 60 }));
            harness.advance(0.6);
            harness.touchMove(1, harness.pointInView(*strip, { 70, 140 }));
            strip->endDrag();
            strip->removeFromSuperview();
        }
        harness.advance(1);
        harness.touchUp(1, { 70, 140 });
        harness.advance(0.1);
    }
}

TEST(StripReorder, AThousandDragsKeepTheStripWhole)
{
    StripInWindow s(6, { 0, 0, 140, 800 });
    OrderNotices notices;
    notices.strip = s.strip.get();
    // Each drag moves one slide a place down or up; the order the strip
    // shows follows a model of the same moves.
    std::vector<size_t> model { 0, 1, 2, 3, 4, 5 };
    uint32_t seed = 7;
    size_t posted = 0;
    for (int round = 0; round < 1000; ++round) {
        seed = seed * 1103515245u + 12345u;
        const int64_t from = int64_t((seed >> 8) % 6);
        const bool down = from == 0 || (from != 5 && (seed >> 4) % 2);
        const GraphicsPoint start = s.centreOf(from);
        s.harness.touchDown(1, s.at(start));
        s.harness.advance(0.55);
        s.harness.touchMove(1, s.at({ start.x, start.y + (down ? 105 : -105) }));
        s.harness.advance(0.3);
        s.harness.touchUp(1, s.at({ start.x, start.y + (down ? 105 : -105) }));
        s.harness.advance(0.01);
        std::swap(model[size_t(from)], model[size_t(down ? from + 1 : from - 1)]);
        ++posted;
        ASSERT_EQ(s.order(), model) << "round " << round;
        ASSERT_EQ(notices.moves.size(), posted);
    }
    EXPECT_EQ(s.strip->count(), 6u);
}

} // namespace strip_reorder_test
} // namespace kelmo
