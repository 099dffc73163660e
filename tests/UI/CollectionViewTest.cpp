// Collection views over the flow layout: the presenter's slide strip of
// five items laid out at 305 points, an item scrolled to the centre, taps
// selecting, wrapped lines in a vertical flow, skipped items of no size,
// and the cells of a long collection while it scrolls end to end.

#include "Platform/UI/UICollectionView.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Lays out, scrolls and taps collection views fed by Strip, which is data source and flow layout
// delegate at once. StripFixture joins a Strip, a layout and a view in a harness window and loads
// them, so a test that then changes the count or the sizes must call reloadData before it checks
// frames. The view makes its cells from the class registered under the identifier that Strip asks
// for. That class counts its live objects, which lets the long test bound how many cells exist
// while it scrolls.
class CountedItem final : public UICollectionViewCell {
public:
    static inline long alive = 0;
    static Ref<CountedItem> Create(std::string id) { return adoptRef(new CountedItem(std::move(id))); }
    ~CountedItem() override { --alive; }

private:
    explicit CountedItem(std::string id) : UICollectionViewCell(std::move(id)) { ++alive; }
};

struct Strip : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    long items = 5;
    long selected = 2;
    bool horizontal = true;
    std::vector<std::string> log;
    // When set, replaces the strip's own sizes for all items.
    std::function<std::optional<GraphicsSize>(UIIndexPath)> size;
    long numberOfItemsInSection(UICollectionView&, long) override { return items; }
    RefPtr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, UIIndexPath p) override
    {
        // The identifier must match the one StripFixture registers, or there is no class to make a
        // cell from.
        return view.dequeueReusableCellWithReuseIdentifier("SlideListItemCellIdentifier", p);
    }
    std::optional<GraphicsSize> sizeForItemAtIndexPath(
        UICollectionView& view, UICollectionViewFlowLayout&, UIIndexPath p) override
    {
        if (size)
            return size(p);
        // Items are as tall as the view, so a horizontal flow fits one to a column. Here selected
        // just picks the wide item; it does not follow the view's own selection.
        return GraphicsSize { p.row == selected ? 89.0 : 44.0, view.bounds().height };
    }
    std::optional<double> minimumLineSpacingForSection(UICollectionView&, UICollectionViewFlowLayout&, long) override
    {
        // In the horizontal strip each item is a line by itself, so this is the gap between
        // neighbours.
        return 10;
    }
    void didSelectItemAtIndexPath(UICollectionView&, UIIndexPath p) override
    {
        log.push_back("select " + std::to_string(p.row));
    }
    void didDeselectItemAtIndexPath(UICollectionView&, UIIndexPath p) override
    {
        log.push_back("deselect " + std::to_string(p.row));
    }
};

struct StripFixture {
    UITestHarness harness;
    Strip source;
    Ref<UICollectionViewFlowLayout> layout = UICollectionViewFlowLayout::Create();
    RefPtr<UICollectionView> view;
    explicit StripFixture(GraphicsRect frame, bool horizontal = true)
    {
        layout->scrollDirection
            = horizontal ? UICollectionViewScrollDirection::kHorizontal : UICollectionViewScrollDirection::kVertical;
        view = UICollectionView::Create(frame, layout);
        view->registerClass<CountedItem>("SlideListItemCellIdentifier");
        view->setDataSource(&source);
        view->setCollectionDelegate(&source);
        harness.window().addSubview(*view);
        // Comes last because loading needs the registered class, the counts and the sizes.
        view->reloadData();
    }
};

TEST(UICollectionView, ThePresentersStripLaysOutAt305Points)
{
    StripFixture f({ 0, 100, 600, 100 });
    EXPECT_EQ(f.view->contentSize().width, 4 * 44 + 89 + 4 * 10);
    EXPECT_EQ(f.view->contentSize().width, 305);
    // Each start is the previous start plus its width plus 10: 44 + 10 = 54, 108, then 108 + 89 +
    // 10 = 207 past the wide item, and 261.
    const double xs[] = { 0, 54, 108, 207, 261 };
    for (long i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const GraphicsRect r = f.view->frameForItemAtIndexPath({ 0, i });
        EXPECT_EQ(r.x, xs[i]);
        EXPECT_EQ(r.width, i == 2 ? 89 : 44);
        EXPECT_EQ(r.height, 100);
        EXPECT_EQ(r.y, 0);
    }
    EXPECT_EQ(f.view->indexPathsForVisibleItems().size(), 5u);
    // A tap selects, telling the delegate after the deselection.
    const GraphicsRect third = f.view->frameForItemAtIndexPath({ 0, 3 });
    f.harness.tap(f.view->convertPointToView({ third.x + 10, 50 }, nullptr));
    const GraphicsRect first = f.view->frameForItemAtIndexPath({ 0, 0 });
    f.harness.tap(f.view->convertPointToView({ first.x + 10, 50 }, nullptr));
    // The first tap brings no deselection: the view had nothing selected, although the source's
    // wide item is 2.
    EXPECT_EQ(f.source.log, (std::vector<std::string> { "select 3", "deselect 3", "select 0" }));
    EXPECT_TRUE(f.view->cellForItemAtIndexPath({ 0, 0 })->isSelected());
}

TEST(UICollectionView, ScrollsAnItemToTheCentreBothWays)
{
    StripFixture f({ 0, 100, 200, 100 });
    f.source.items = 20;
    f.view->reloadData();
    f.view->scrollToItemAtIndexPath({ 0, 9 },
        kUICollectionViewScrollPositionCenteredHorizontally | kUICollectionViewScrollPositionCenteredVertically, true);
    f.harness.advance(1);
    const GraphicsRect r = f.view->frameForItemAtIndexPath({ 0, 9 });
    // Half the view's 200 points is 100. Item 9 starts at 9 * 54 + 45 = 531, the 45 being the wide
    // item's extra, so its centre is 553 and the offset 453.
    EXPECT_EQ(f.view->contentOffset().x + 100, r.x + r.width / 2);
    EXPECT_EQ(f.view->contentOffset().y, 0) << "no room to move across";
    EXPECT_TRUE(f.view->cellForItemAtIndexPath({ 0, 9 }));
    // The last item cannot come to the centre: the content's end stops it.
    f.view->scrollToItemAtIndexPath({ 0, 19 }, kUICollectionViewScrollPositionCenteredHorizontally, false);
    // The content is 19 * 44 + 89 + 19 * 10 = 1115 wide, which stops the offset at 915; centring
    // item 19 would take 993.
    EXPECT_EQ(f.view->contentOffset().x, f.view->contentSize().width - 200);
    // There is no item 99, so the request leaves the offset alone.
    f.view->scrollToItemAtIndexPath({ 0, 99 }, kUICollectionViewScrollPositionCenteredHorizontally, false);
    EXPECT_EQ(f.view->contentOffset().x, f.view->contentSize().width - 200);
}

TEST(UICollectionView, VerticalFlowWrapsAndSkipsItemsOfNoSize)
{
    StripFixture f({ 0, 0, 375, 667 }, false);
    f.source.items = 8;
    f.source.size = [](UIIndexPath p) -> std::optional<GraphicsSize> {
        // An empty size and one that is not a number are treated alike: the item gets an empty
        // frame and takes no place in a line.
        if (p.row == 3)
            return GraphicsSize { 0, 0 };
        if (p.row == 4)
            return GraphicsSize { NAN, 10 };
        return GraphicsSize { 100, 80 };
    };
    f.view->reloadData();
    // Three a line, the room between them shared; the last line keeps to
    // the start.
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 0 }).x, 0);
    // Three items of 100 leave 75 of 375 points, split over two gaps of 37.5.
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 1 }).x, 137.5);
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 2 }).x, 275);
    EXPECT_TRUE(f.view->frameForItemAtIndexPath({ 0, 3 }).IsEmpty());
    EXPECT_TRUE(f.view->frameForItemAtIndexPath({ 0, 4 }).IsEmpty());
    // Items 3 and 4 take no room, so item 5 opens the second line, at 80 plus the line spacing of
    // 10.
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 5 }).y, 90);
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 5 }).x, 0);
    // The last line is not stretched; its items stand 10 apart, at 0, 110 and 220.
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 6 }).x, 110);
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 7 }).x, 220);
    EXPECT_EQ(f.view->frameForItemAtIndexPath({ 0, 7 }).y, 90);
    EXPECT_EQ(f.view->contentSize().height, 170);
    EXPECT_EQ(f.view->visibleCells().size(), 6u);
    // A data source reloading in every cell: the chain stops.
    long asked = 0;
    auto plain = f.source.size;
    // Reloads the view from inside the view's own request for a cell, so each answer could start
    // another round of requests.
    struct Reloading : Strip {
        long* asked = nullptr;
        RefPtr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, UIIndexPath p) override
        {
            ++*asked;
            view.reloadData();
            return Strip::cellForItemAtIndexPath(view, p);
        }
    } reloading;
    reloading.asked = &asked;
    reloading.items = 3;
    reloading.size = plain;
    f.view->setDataSource(&reloading);
    f.view->reloadData();
    // Allows six requests for each of the three items; an unchecked chain would go on until the
    // stack ran out.
    EXPECT_LE(asked, 3 * 6);
    EXPECT_EQ(f.view->visibleCells().size(), 3u);
    // The local source is destroyed before the fixture, so the view must be pointed back at the
    // fixture's own.
    f.view->setDataSource(&f.source);
    // Hostile counts.
    f.source.items = -3;
    f.view->reloadData();
    // A negative count is read as no items, not turned into a huge unsigned one.
    EXPECT_EQ(f.view->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(f.view->visibleCells().empty());
}

TEST(UICollectionView, LongCollectionKeepsOnlyVisibleCells)
{
    // The count is shared by all tests in the process, so it is reset before this one makes any
    // cells.
    CountedItem::alive = 0;
    StripFixture f({ 0, 0, 375, 667 }, false);
    f.source.items = 10000;
    // Four items of 80 with gaps of 10 take 350 of 375 points and a fifth would not fit, so there
    // are 2500 lines, 90 points apart.
    f.source.size = [](UIIndexPath) -> std::optional<GraphicsSize> { return GraphicsSize { 80, 80 }; };
    f.view->reloadData();
    const double end = f.view->contentSize().height - 667;
    ASSERT_GT(end, 100000);
    // A step is longer than the view, so no cell on screen stays on screen. It is also 3.3 points
    // over 37 lines, so the offsets drift through a line and into the gap below it.
    for (double y = 0; y <= end; y += 3333.3) {
        f.view->setContentOffset({ 0, y });
        const size_t visible = f.view->visibleCells().size();
        EXPECT_LE(visible, 4u * 9);
        EXPECT_LE(size_t(CountedItem::alive), visible + UICollectionView::kMaxQueuedCells)
            << "queued " << f.view->queuedCellCount() << " subviews " << f.view->subviews().size();
        long line = long(std::floor(y / 90));
        if (y - 90.0 * double(line) >= 80)
            ++line;
        EXPECT_EQ(f.view->indexPathsForVisibleItems().front().row, line * 4);
    }
}

} // namespace
} // namespace kelmo
