// The paged toolbar, the menu toolbar and its pop-up menus driven through
// the UI test harness on its virtual clock: spreading and page tracking,
// the tab positions, the pop-up's direction, frame and clamping, touches by
// height, the 0.2 s delayed action and the fade, and hostile definitions.
// Pictures are compared with golden PNGs by the graphics layer's edge-pixel
// rule; regenerate them with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='Menu*:Sliding*'

#include "App/Classes/UI/Choosers/MenuToolbar.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"

#include "Graphics/RasterCompare.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace kelmo {
namespace menutest {

// Fed to item widths and view rectangles below. NaN compares false with every number, so a plain
// range check can let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The bar's top is at 400, directly under the 400-high view rectangles that most tests here set.
constexpr GraphicsRect kBarFrame { 0, 400, 320, 44 };

// Renders the window at scales 1 and 2 and compares each picture with its golden. The render is
// written to the build directory first, so it can be looked at when the comparison fails.
void ExpectMenuGolden(UITestHarness& harness, const std::string& stem)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(out);
    // The variable's presence counts, not its value: setting it to 0 also switches to updating.
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(stem + " at " + std::to_string(scale));
        const std::string name = stem + "@" + std::to_string(scale) + "x.png";
        RefPtr<GraphicsContext> image = harness.render(scale);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        // Updating overwrites the golden in the source tree and compares nothing, so such a run
        // does not show that the pictures are right.
        if (update) {
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // A golden that cannot be read shows up as a width of 0 and fails here with a hint, before
        // any comparison.
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (stem + "@" + std::to_string(scale) + "x-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
}

// A square picture of side points in one colour with a darker frame.
Ref<UIImage> Square(int side, uint8_t red, uint8_t green, uint8_t blue)
{
    // Four bytes a pixel, row after row: a side of 24 takes 2304 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(side * side * 4));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The frame is two pixels wide at half the colour, rounded down: 9 becomes 4.
            const bool edge = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            uint8_t* p = &rgba[static_cast<size_t>((y * side + x) * 4)];
            p[0] = edge ? red / 2 : red;
            p[1] = edge ? green / 2 : green;
            p[2] = edge ? blue / 2 : blue;
            p[3] = 255;
        }
    }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(side, side, std::move(rgba));
    return UIImage::Create(Ref<GraphicsImage>(*image));
}

// The tag goes on the item itself. The sliding toolbar's tag lookup ignores it and asks custom
// views instead; the menu toolbar's lookup uses it.
Ref<UIBarButtonItem> Titled(const std::string& title, long tag = 0)
{
    Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithTitle(title);
    item->tag = tag;
    return item;
}

// The number of items on each page in page order, with 0 for an emptied page, so one comparison
// checks the whole spread.
std::vector<size_t> PageCounts(const SlidingToolbar& bar)
{
    std::vector<size_t> counts;
    for (const Ref<UIToolbar>& page : bar.toolbars())
        counts.push_back(page->items().size());
    return counts;
}

TEST(SlidingToolbar, CreationGeometry)
{
    Ref<SlidingToolbar> bar = SlidingToolbar::initWithFrame({ 0, 0, 320.7, 44 });
    EXPECT_EQ(bar->numberOfPages(), 2);
    EXPECT_FALSE(bar->pageControlUsed());
    ASSERT_EQ(bar->toolbars().size(), 2u);
    // The page control is a strip of 6 along the lower edge, 44 - 6 = 38. It keeps the fractional
    // width that the page bars truncate.
    EXPECT_EQ(bar->pageControl().frame(), (GraphicsRect { 0, 38, 320.7, 6 }));
    EXPECT_EQ(bar->scrollView().frame(), (GraphicsRect { 0, 0, 320.7, 44 }));
    // Made at h - 50 with the width truncated.
    EXPECT_EQ(bar->toolbars()[1]->frame(), (GraphicsRect { 320, -6, 320, 44 }));
    EXPECT_TRUE(bar->scrollView().isPagingEnabled());
    EXPECT_FALSE(bar->scrollView().bounces());
    EXPECT_FALSE(bar->scrollView().scrollsToTop());
    EXPECT_EQ(bar->GetPrimaryToolbar(), bar->toolbars()[0].get());
    // Layout moves the page bars from -6 up to the bar's own top; their truncated widths and
    // positions stay.
    bar->layoutSubviews();
    EXPECT_EQ(bar->toolbars()[1]->frame(), (GraphicsRect { 320, 0, 320, 44 }));
}

TEST(SlidingToolbar, SpreadsItemsByTheIntegerRule)
{
    // The rows agree with a share of items over pages, rounded up: 11 on 2 gives 6, 10 on 3 gives
    // 4. For 3 on 2 the share is 2, but the third item is the last and does not open a page, hence
    // 3 and 0.
    struct Case {
        int pages;
        size_t items;
        std::vector<size_t> counts;
    };
    // The last item joins the page being filled (7 on 3: 3, 4 and none).
    // A page that receives nothing is emptied (the 3-on-2 and 2-on-2 rows
    // follow a definition of 10 that filled both pages).
    const Case cases[] = { { 2, 10, { 5, 5 } }, { 2, 11, { 6, 5 } }, { 2, 7, { 4, 3 } }, { 2, 3, { 3, 0 } },
        { 2, 2, { 2, 0 } }, { 2, 1, { 1, 0 } }, { 1, 9, { 9 } }, { 3, 10, { 4, 4, 2 } }, { 3, 7, { 3, 4, 0 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " on " + std::to_string(c.pages));
        Ref<SlidingToolbar> bar = SlidingToolbar::initWithFrame({ 0, 0, 320, 44 });
        bar->setNumberOfPages(c.pages);
        UIBarButtonItemList earlier;
        for (int i = 0; i < 10; ++i)
            earlier.push_back(Titled("old"));
        bar->setItems(earlier);
        UIBarButtonItemList items;
        for (size_t i = 0; i < c.items; ++i)
            items.push_back(Titled(std::to_string(i)));
        bar->setItems(items);
        EXPECT_EQ(PageCounts(*bar), c.counts);
        EXPECT_EQ(bar->pageControl().numberOfPages(), c.pages);
        // Emptied pages count as well: 3 items on 2 pages still scroll over 640.
        EXPECT_EQ(bar->scrollView().contentSize().width, 320.0 * c.pages);
        // Item order is kept across pages.
        UIBarButtonItemList all = bar->items();
        ASSERT_EQ(all.size(), c.items);
        // Compares pointers, so the items must be the very objects handed in and not copies.
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i].get(), items[i].get());
    }
    // An empty list changes no page but still counts the pages.
    Ref<SlidingToolbar> bar = SlidingToolbar::initWithFrame({ 0, 0, 320, 44 });
    bar->setItems({ Titled("a"), Titled("b"), Titled("c"), Titled("d") });
    bar->setItems({});
    EXPECT_EQ(PageCounts(*bar), (std::vector<size_t> { 2, 2 }));
    EXPECT_EQ(bar->pageControl().numberOfPages(), 2);
}

TEST(SlidingToolbar, PageCountAddsRemovesAndHidesThePageControl)
{
    Ref<SlidingToolbar> bar = SlidingToolbar::initWithFrame({ 0, 0, 320, 44 });
    bar->setNumberOfPages(3);
    ASSERT_EQ(bar->toolbars().size(), 3u);
    // The third page starts at 2 * 320 = 640 and has the -6 of a page bar not yet laid out.
    EXPECT_EQ(bar->toolbars()[2]->frame(), (GraphicsRect { 640, -6, 320, 44 }));
    EXPECT_FALSE(bar->pageControl().isHidden());
    // Remembered to show that shrinking drops pages from the end and keeps the first bar as the
    // same object.
    UIToolbar* first = bar->toolbars()[0].get();
    bar->setNumberOfPages(1);
    ASSERT_EQ(bar->toolbars().size(), 1u);
    EXPECT_EQ(bar->toolbars()[0].get(), first);
    EXPECT_TRUE(bar->pageControl().isHidden());
    // Removed page bars must leave the scroll view too, not just the list of pages.
    EXPECT_EQ(bar->scrollView().subviews().size(), 1u);
    // With no pages there is no primary toolbar, and items set now are not kept: items() stays
    // empty. Layout must cope with this state as well.
    bar->setNumberOfPages(0);
    EXPECT_EQ(bar->GetPrimaryToolbar(), nullptr);
    bar->setItems({ Titled("a") });
    EXPECT_TRUE(bar->items().empty());
    bar->layoutSubviews();
    // Hostile counts neither crash nor make unbounded bars.
    bar->setNumberOfPages(std::numeric_limits<int32_t>::max());
    // The largest 32-bit count must be cut down, here to at most 64 bars; a negative one counts as
    // no pages.
    EXPECT_LE(bar->toolbars().size(), 64u);
    bar->setNumberOfPages(-5);
    EXPECT_TRUE(bar->toolbars().empty());
    EXPECT_TRUE(bar->pageControl().isHidden());
}

TEST(SlidingToolbar, PageFollowsTheHalfPageRuleAndThePageControlFlagClears)
{
    UITestHarness harness;
    Ref<SlidingToolbar> bar = SlidingToolbar::initWithFrame(kBarFrame);
    harness.window().addSubview(bar);
    bar->setItems({ Titled("a"), Titled("b"), Titled("c"), Titled("d") });
    struct Step {
        double offset;
        long page;
    };
    // The page changes at half of the 320 width: 159 is still page 0 and 160 is page 1. The
    // position alone decides, not the direction: coming back, 161 stays on page 1 and 100 is page
    // 0.
    for (const Step& step :
        { Step { 0, 0 }, Step { 159, 0 }, Step { 160, 1 }, Step { 320, 1 }, Step { 161, 1 }, Step { 100, 0 } }) {
        bar->scrollView().setContentOffset({ step.offset, 0 });
        EXPECT_EQ(bar->currentPage(), step.page) << step.offset;
    }
    // The page control's own move does not move it again while it scrolls.
    bar->pageControl().setCurrentPage(1);
    // Scrolls to the page the control now shows. The flag stays up meanwhile, because the offsets
    // passed on the way would otherwise set the dots back to page 0.
    bar->changePage();
    EXPECT_TRUE(bar->pageControlUsed());
    // One virtual second is enough for the animated scroll to reach 320 and report its end.
    harness.advance(1);
    EXPECT_EQ(bar->scrollView().contentOffset().x, 320);
    // Cleared when that scroll ended, so a swipe moves the dots again.
    EXPECT_FALSE(bar->pageControlUsed());
    bar->scrollView().setContentOffset({ 0, 0 });
    EXPECT_EQ(bar->currentPage(), 0);
    // And when the user starts dragging.
    bar->pageControl().setCurrentPage(1);
    bar->changePage();
    // Called directly with no time passing since changePage, so the flag is cleared by the drag
    // and not by the end of the scroll.
    bar->scrollViewWillBeginDragging(bar->scrollView());
    EXPECT_FALSE(bar->pageControlUsed());
    // Takes effect at once: the offset is checked without advancing the clock, unlike after
    // changePage.
    bar->setPage(0);
    EXPECT_EQ(bar->scrollView().contentOffset().x, 0);
    EXPECT_EQ(bar->currentPage(), 0);
}

TEST(SlidingToolbar, TagLookupAndThemes)
{
    Ref<SlidingToolbar> bar = SlidingToolbar::initWithFrame({ 0, 0, 320, 44 });
    Ref<UIView> seven = UIView::Create({ 0, 0, 30, 30 });
    // This is the tag the lookup finds; the item around the view keeps its own tag at 0.
    seven->setTag(7);
    Ref<UIBarButtonItem> custom = UIBarButtonItem::itemWithCustomView(*seven);
    Ref<UIBarButtonItem> plain = Titled("plain", 7); // the item's own tag does not count
    bar->setItems({ Ref<UIBarButtonItem>(*custom), Titled("x"), Titled("y"), plain, Titled("z") });
    EXPECT_EQ(bar->itemWithTag(7), custom.get());
    EXPECT_EQ(bar->indexForItemWithTag(7), 0);
    // Tag 0 finds the first item without a custom view.
    EXPECT_EQ(bar->indexForItemWithTag(0), 1);
    EXPECT_EQ(bar->itemWithTag(42), nullptr);
    EXPECT_EQ(bar->indexForItemWithTag(42), SlidingToolbar::kNotFound);

    bar->setDarkGreyTheme();
    ASSERT_TRUE(bar->pageControl().backgroundColor());
    // An alpha of 0 lets the bar show through behind the dots, whereas a tint colour set
    // afterwards becomes the control's background.
    EXPECT_EQ(bar->pageControl().backgroundColor()->alpha, 0);
    bar->setLegacyTintColor(GraphicsColor { 0.1, 0.2, 0.3, 1 });
    EXPECT_EQ(bar->pageControl().backgroundColor()->blue, 0.3);
    bar->setWhiteTheme();
    ASSERT_TRUE(bar->backgroundColor());
    // With components of at most 1, a sum of 3 means that each of them is 1, which is white.
    EXPECT_EQ(bar->backgroundColor()->red + bar->backgroundColor()->green + bar->backgroundColor()->blue, 3);
    for (const Ref<UIToolbar>& page : bar->toolbars()) {
        EXPECT_EQ(page->barStyle(), 0);
        EXPECT_FALSE(page->isTranslucent());
    }
}

// A bar of two pages of five MenuItems: parents "Style" (3), "Align" (4)
// and "Insert" (1) on page 1.
struct MenuFixture {
    // Declared first and so destroyed last, which keeps the window and its clock there while the
    // bar and the items go.
    UITestHarness harness;
    Ref<VorlanToolbar> bar = VorlanToolbar::initWithFrame(kBarFrame);
    std::vector<Ref<MenuItem>> top;
    std::vector<Ref<MenuItem>> style, align, insert;
    // The names of the commands run so far, in order. The actions reach it through this, so a
    // fixture must stay where it was built.
    std::vector<std::string> sent;

    // Makes a sub-item that records its label when run and stores it in the given list; the caller
    // still has to add it to the bar. The label is narrowed one unit at a time, which is right for
    // ASCII alone.
    Ref<MenuItem> Sub(const char16_t* label, std::vector<Ref<MenuItem>>& into, const char* image)
    {
        std::string name(label, label + std::char_traits<char16_t>::length(label));
        Ref<MenuItem> item = MenuItem::itemWithImageNamed(image, label, UIBarButtonItem::Style::kPlain, this,
            [this, name](UIBarButtonItem&) { sent.push_back(name); });
        into.push_back(item);
        return item;
    }

    // The view rectangle picks the pop-ups' direction. The default height of 400 fits Align's 170
    // and gives vertical menus; a height under 170 makes every parent here open horizontally.
    explicit MenuFixture(GraphicsRect viewRect = { 0, 0, 320, 400 })
    {
        harness.window().addSubview(bar);
        bar->setViewRect(viewRect);
        Ref<MenuItem> styleParent = MenuItem::itemWithImage(
            imageNamed("menu_style.png"), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
        Ref<MenuItem> alignParent = MenuItem::itemWithImage(
            imageNamed("menu_align.png"), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
        Ref<MenuItem> insertParent = MenuItem::itemWithImage(
            imageNamed("menu_insert.png"), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
        // Sub-items are attached before their parents enter the bar, so each parent is already
        // known as one when it is added.
        bar->startMenuDefinition();
        Sub(u"Bold", style, "menu_bold.png");
        Sub(u"Italic", style, "menu_italic.png");
        Sub(u"Underline", style, "menu_underline.png");
        // The second argument hangs the item under a parent instead of putting it in the bar
        // itself.
        for (const auto& item : style)
            bar->addMenuItem(*item, styleParent.get());
        Sub(u"Left", align, "menu_alignleft.png");
        Sub(u"Centre", align, "menu_aligncenter.png");
        Sub(u"Right", align, "menu_alignright.png");
        Sub(u"Justify", align, "menu_alignjustify.png");
        for (const auto& item : align)
            bar->addMenuItem(*item, alignParent.get());
        Sub(u"Page break", insert, "menu_pagebreak.png");
        bar->addMenuItem(*insert[0], insertParent.get());
        top = { styleParent, alignParent, insertParent };
        // Fills the bar up to ten items. These commands, "cmd0" to "cmd6", sit at top[3] to
        // top[9], and the first two share page 1 with the parents.
        for (int i = 0; i < 7; ++i) {
            top.push_back(
                MenuItem::itemWithImage(Square(24, 120, 120, 120), std::nullopt, UIBarButtonItem::Style::kPlain, this,
                    [this, i](UIBarButtonItem&) { sent.push_back("cmd" + std::to_string(i)); }));
        }
        for (const auto& item : top)
            bar->addMenuItem(*item);
        bar->endMenuDefinition();
        harness.advance(0.05);
    }
    PopupMenuView* popup() { return bar->openPopup(); }
};

TEST(MenuToolbar, DefinitionWidthsAndTargets)
{
    MenuFixture f;
    // The eight sub-items are not counted, just the ten items of the bar itself.
    EXPECT_EQ(f.bar->itemsToAdd().size(), 10u);
    EXPECT_EQ(PageCounts(*f.bar), (std::vector<size_t> { 5, 5 }));
    for (const auto& item : f.top)
        EXPECT_EQ(item->width, 50);
    EXPECT_EQ(f.style[0]->width, 50); // sub-items get the width too
    EXPECT_TRUE(f.top[0]->isParent());
    // The bar has made itself the target of a parent that had none, while a plain command keeps
    // the target it was made with.
    EXPECT_EQ(f.top[0]->target(), f.bar.get());
    EXPECT_FALSE(f.top[3]->isParent());
    EXPECT_EQ(f.top[3]->target(), &f);
    EXPECT_EQ(f.top[0]->subItems().size(), 3u);
    // Tag lookup over the definition.
    f.top[4]->tag = 99;
    // The index is the place in the current definition, counted from 0 across pages.
    EXPECT_EQ(f.bar->indexOfMenuItemWithTag(99), 4);
    EXPECT_EQ(f.bar->indexOfMenuItemWithTag(12345), MenuToolbar::kNotFound);

    // A parent added before its sub-items stays a plain button.
    int own = 0;
    Ref<MenuItem> early = MenuItem::itemWithImage(
        Square(24, 1, 2, 3), std::nullopt, UIBarButtonItem::Style::kPlain, &own, [&own](UIBarButtonItem&) { ++own; });
    // Starting a definition empties the list at once, not when the new one ends.
    f.bar->startMenuDefinition();
    EXPECT_TRUE(f.bar->itemsToAdd().empty());
    f.bar->addMenuItem(*early);
    f.bar->addMenuItem(*MenuItem::init(), early.get());
    f.bar->endMenuDefinition();
    EXPECT_TRUE(early->isParent());
    // The item has a sub-item now, yet its own action is kept, so the tap below runs it and opens
    // no pop-up.
    EXPECT_EQ(early->target(), &own);
    early->tap();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(f.popup(), nullptr);

    // Landscape spacing: widths 80 at the next definition.
    f.bar->setOrientation(3);
    EXPECT_EQ(f.bar->menuItemSpacing(), 16);
    EXPECT_EQ(early->width, 50);
    f.bar->startMenuDefinition();
    f.bar->addMenuItem(*early);
    EXPECT_EQ(early->width, 80);
    f.bar->setOrientation(1);
    EXPECT_EQ(f.bar->menuItemSpacing(), 10);
}

// A parent without an action of its own, added before its sub-items (as an
// editor's bar defines its menus), opens them when tapped; again, closes.
TEST(MenuToolbar, AParentAddedBeforeItsSubItemsOpensThem)
{
    MenuFixture f;
    Ref<MenuItem> parent = MenuItem::itemWithImage(
        imageNamed("menu_style.png"), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    std::vector<Ref<MenuItem>> subs;
    f.bar->startMenuDefinition();
    // At this point the parent has no sub-items, so the bar has to make it an opener later, once
    // they have arrived.
    f.bar->addMenuItem(*parent);
    f.Sub(u"First", subs, "menu_bold.png");
    f.Sub(u"Second", subs, "menu_italic.png");
    for (const auto& item : subs)
        f.bar->addMenuItem(*item, parent.get());
    f.bar->endMenuDefinition();
    f.harness.advance(0.05);
    // By the end of the definition the bar has supplied both the action and the target that the
    // parent was made without.
    ASSERT_TRUE(parent->action);
    EXPECT_EQ(parent->target(), f.bar.get());
    parent->tap();
    f.harness.advance(0.2);
    ASSERT_NE(f.popup(), nullptr);
    EXPECT_EQ(f.popup()->menuItem, parent.get());
    // A pop-up is showing, so the same action closes it this time; 0.5 s is well past the fade.
    parent->tap();
    f.harness.advance(0.5);
    EXPECT_EQ(f.popup(), nullptr);
}

TEST(MenuToolbar, TabPositionsRestartEveryFiveMenuItems)
{
    // One portrait and one landscape orientation. Tabs lie 60 apart from 20 in the first and 90
    // apart from 38 in the second.
    for (int orientation : { 1, 4 }) {
        SCOPED_TRACE(orientation);
        Ref<MenuToolbar> bar = MenuToolbar::initWithFrame(kBarFrame);
        bar->setOrientation(orientation);
        std::vector<Ref<MenuItem>> items;
        bar->startMenuDefinition();
        for (int i = 0; i < 10; ++i) {
            items.push_back(MenuItem::itemWithImage(
                Square(24, 9, 9, 9), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr));
            bar->addMenuItem(*items.back());
            // Placed after the third menu item to prove that it is skipped: the fourth must still
            // be at 200 in portrait.
            if (i == 2)
                bar->addMenuItem(*Titled("not counted")); // a plain bar item takes no part
        }
        bar->endMenuDefinition();
        const std::vector<int> expected = orientation == 1 ? std::vector<int> { 20, 80, 140, 200, 260 }
                                                           : std::vector<int> { 38, 128, 218, 308, 398 };
        // Tabs are counted within a page of five, so the sixth item is back at the first position.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(bar->GetMenuItemX(*items[static_cast<size_t>(i)]), expected[static_cast<size_t>(i % 5)]) << i;
    }
}

TEST(MenuToolbar, VerticalPopupFrameAndRows)
{
    MenuFixture f;
    // Four rows of 40 and 10 for the margins. The tallest menu of the definition is what counts,
    // whichever parent is opened.
    EXPECT_EQ(f.bar->maxSubMenuHeight(), 170); // Align's four rows
    f.bar->showSubMenuForItem(*f.top[0]);
    PopupMenuView* popup = f.popup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->horizontalDisplay);
    EXPECT_EQ(popup->tag(), PopupMenuView::kTag);
    EXPECT_EQ(popup->superview(), f.bar.get());
    const double W = f.bar->subMenuWidth(*f.top[0], false);
    // Wider than the 54 that a pop-up without labels takes, so the labels must have been measured.
    EXPECT_GT(W, 30 + 24);
    // The tab at 20 on the left end: the pop-up starts at 0.
    EXPECT_EQ(popup->frame().x, 0);
    // The body is 3 * 40 + 10 = 130 high and ends 10 above the bar, so it starts at -140 in the
    // bar's coordinates.
    EXPECT_EQ(popup->frame().y, -10 - 130);
    EXPECT_EQ(popup->frame().width, W);
    // The frame also takes in the gap of 10 and the bar's 44, where the tab hangs; those two make
    // up the 54 below the body.
    EXPECT_EQ(popup->frame().height, 130 + 44 + 10);
    EXPECT_EQ(popup->subMenuBaseYOffset, 54);
    EXPECT_EQ(popup->toolbarHeight, 44);
    EXPECT_EQ(popup->tabLeftX, 20);
    // Opening: from a scale of 0.05 to 1 over 0.1 s.
    f.harness.advance(0.2);
    EXPECT_EQ(popup->transform(), GraphicsTransform::Identity());
    // Rows by height only.
    EXPECT_EQ(popup->menuItemFromPoint({ 2, 5 + 40 + 20 }), f.style[1].get());
    EXPECT_EQ(popup->menuItemFromPoint({ W - 1, 2 }), f.style[0].get());
    EXPECT_EQ(popup->menuItemFromPoint({ 20, 5 + 120 + 1 }), nullptr);
    EXPECT_EQ(popup->menuItemFromPoint({ kNaN, 10 }), nullptr);
}

TEST(MenuToolbar, HorizontalPopupWhenTheTallestDoesNotFitAndEdgesClamp)
{
    // 169 < Align's 170: every parent opens horizontally.
    MenuFixture f({ 0, 0, 320, 169 });
    f.bar->showSubMenuForItem(*f.top[0]);
    PopupMenuView* popup = f.popup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->horizontalDisplay);
    // Three cells of 40 and 20 for the margins make 140; one row of 40 ending 10 above the bar
    // starts at -50.
    EXPECT_EQ(popup->frame(), (GraphicsRect { 0, -50, 140, 40 + 44 + 10 }));
    // An x of 55 is 45 past the margin of 10 and so in the second cell. Left of the margin the
    // first cell is taken, while a y of 50 lies below the row and finds nothing.
    EXPECT_EQ(popup->menuItemFromPoint({ 10 + 40 + 5, 20 }), f.style[1].get());
    EXPECT_EQ(popup->menuItemFromPoint({ 60, 50 }), nullptr);
    EXPECT_EQ(popup->menuItemFromPoint({ 0, 20 }), f.style[0].get());
    f.bar->hideSubMenu();
    f.harness.advance(0.3);
    EXPECT_EQ(f.popup(), nullptr);

    // The fifth button's tab at 260: moved left to end at viewRect's edge.
    Ref<MenuItem> three
        = MenuItem::itemWithImage(Square(24, 5, 5, 5), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    // Four plain commands come first, so the new parent is the fifth item and gets the tab
    // position 260.
    f.bar->startMenuDefinition();
    for (int i = 0; i < 4; ++i)
        f.bar->addMenuItem(*f.top[static_cast<size_t>(3 + i)]);
    for (const auto& item : f.style)
        three->addSubItem(*item);
    f.bar->addMenuItem(*three);
    f.bar->endMenuDefinition();
    // A height of 100 is less than the 130 of the one menu in this definition, which makes it
    // horizontal again.
    f.bar->setViewRect({ 0, 0, 320, 100 });
    f.bar->showSubMenuForItem(*three);
    popup = f.popup();
    ASSERT_TRUE(popup);
    // Starting near the tab it would pass the right edge, so it is moved to end there: 320 - 140 =
    // 180. The tab keeps its place over the button, at 260 - 180 - 5 = 75 inside the pop-up.
    EXPECT_EQ(popup->frame(), (GraphicsRect { 180, -50, 140, 94 }));
    EXPECT_EQ(popup->tabLeft(), 260 - 180 - 5);
}

TEST(MenuToolbar, LiftingOnASubItemSendsItsAction0_2sLaterAndFades)
{
    MenuFixture f;
    f.bar->showSubMenuForItem(*f.top[0]);
    f.harness.advance(0.2);
    PopupMenuView* popup = f.popup();
    ASSERT_TRUE(popup);
    // Reached through the bar's hit test although it lies above the bar.
    const GraphicsPoint row2 = f.harness.pointInView(*popup, { 3, 5 + 40 + 20 });
    EXPECT_EQ(f.harness.window().hitTest(row2, nullptr), popup);
    // The touch selects a row as soon as it goes down and selects anew as it moves, so the row
    // under the lift counts, not the one first touched.
    f.harness.touchDown(0, row2);
    EXPECT_EQ(popup->selectedMenuItem.get(), f.style[1].get());
    f.harness.touchMove(0, f.harness.pointInView(*popup, { 30, 5 + 20 }));
    EXPECT_EQ(popup->selectedMenuItem.get(), f.style[0].get());
    f.harness.touchUp(0, f.harness.pointInView(*popup, { 30, 5 + 20 }));
    EXPECT_TRUE(f.sent.empty());
    // Checked on both sides of the delay: nothing has been sent 0.15 s after the lift, and "Bold"
    // has by 0.25 s, when the pop-up is gone too.
    f.harness.advance(0.15);
    EXPECT_TRUE(f.sent.empty());
    f.harness.advance(0.1);
    EXPECT_EQ(f.sent, (std::vector<std::string> { "Bold" }));
    EXPECT_EQ(f.popup(), nullptr);

    // Ending below the last row (over the tab) runs nothing and closes.
    f.bar->showSubMenuForItem(*f.top[0]);
    f.harness.advance(0.2);
    popup = f.popup();
    ASSERT_TRUE(popup);
    // The rows end at 5 + 120 = 125, so a y of 135 is inside the pop-up's frame but on no row. The
    // count of sent commands must stay at 1.
    f.harness.tap(f.harness.pointInView(*popup, { 30, 5 + 120 + 10 }));
    f.harness.advance(0.5);
    EXPECT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.popup(), nullptr);
}

TEST(MenuToolbar, TapsDuringTheFadeAndScrollsOnlyClose)
{
    MenuFixture f;
    f.bar->showSubMenuForItem(*f.top[0]);
    f.harness.advance(0.2);
    PopupMenuView* first = f.popup();
    ASSERT_TRUE(first);
    // A tap on any parent while a pop-up shows only closes it.
    f.bar->showSubMenuForItem(*f.top[1]);
    EXPECT_TRUE(first->isHiding());
    f.harness.advance(0.1);
    // Still fading: a second tap closes again and opens nothing.
    f.bar->showSubMenuForItem(*f.top[1]);
    // The fading pop-up is still the bar's open one, which is why this tap does not start a new
    // menu. It is gone 0.25 s after the first close.
    EXPECT_EQ(f.popup(), first);
    f.harness.advance(0.15);
    EXPECT_EQ(f.popup(), nullptr);
    // A page scroll closes it.
    f.bar->showSubMenuForItem(*f.top[1]);
    ASSERT_TRUE(f.popup());
    EXPECT_EQ(f.popup()->menuItem.get(), f.top[1].get());
    // An offset of 200 is past the half page at 160, so this one move both closes the menu and
    // makes page 1 current.
    f.bar->scrollView().setContentOffset({ 200, 0 });
    EXPECT_TRUE(f.popup()->isHiding());
    f.harness.advance(0.3);
    EXPECT_EQ(f.popup(), nullptr);
    EXPECT_EQ(f.bar->currentPage(), 1);
    f.bar->hideSubMenu(); // nothing open: nothing happens
}

TEST(MenuToolbar, NothingIsSentAfterTheBarLeavesItsWindow)
{
    MenuFixture f;
    f.bar->showSubMenuForItem(*f.top[0]);
    f.harness.advance(0.2);
    ASSERT_TRUE(f.popup());
    // Lifts on the third row, which starts the delay of its action; the clock does not move before
    // the bar is taken out of the window.
    f.harness.tap(f.harness.pointInView(*f.popup(), { 30, 5 + 80 + 20 }));
    f.bar->removeFromSuperview();
    // Well past the 0.2 s, so an action still waiting would have run by now.
    f.harness.advance(1);
    EXPECT_TRUE(f.sent.empty());
    // The bar freed with a definition: its parents no longer point at it.
    Ref<MenuItem> parent = f.top[0];
    {
        // The bar has left its window already. Moving the fixture's reference into this scope lets
        // the bar go at the closing brace, while parent lives on.
        Ref<VorlanToolbar> gone = std::move(f.bar);
    }
    // Gives the fixture a bar again, since the move left its reference empty.
    f.bar = VorlanToolbar::initWithFrame(kBarFrame);
    EXPECT_EQ(parent->target(), nullptr);
    // With the target cleared, the tap must not reach the bar that is gone.
    parent->tap();
}

TEST(MenuToolbar, FixedPageCounts)
{
    Ref<VorlanToolbar> vorlan = VorlanToolbar::initWithFrame(kBarFrame);
    EXPECT_EQ(vorlan->numberOfPages(), 2);
    EXPECT_EQ(vorlan->toolbars().size(), 2u);
    // This bar keeps its two pages when asked for more; of the counts tried here it accepts just
    // 1.
    vorlan->setNumberOfPages(5);
    EXPECT_EQ(vorlan->toolbars().size(), 2u);
    EXPECT_EQ(vorlan->numberOfPages(), 2);
    // View-only mode: one page, no empty second page to scroll to.
    vorlan->setNumberOfPages(1);
    EXPECT_EQ(vorlan->numberOfPages(), 1);
    vorlan->setItems({ Titled("a"), Titled("b"), Titled("c") });
    // One page's width, so there is nothing to scroll to although three items were set.
    EXPECT_EQ(vorlan->scrollView().contentSize().width, 320);
    EXPECT_EQ(vorlan->pageControl().numberOfPages(), 1);
    // Starts with a single page without being told, and all its items stay on it.
    Ref<PresentationToolbar> presentation = PresentationToolbar::initWithFrame(kBarFrame);
    EXPECT_EQ(presentation->numberOfPages(), 1);
    EXPECT_EQ(presentation->toolbars().size(), 1u);
    presentation->setItems({ Titled("a"), Titled("b"), Titled("c") });
    EXPECT_EQ(PageCounts(*presentation), (std::vector<size_t> { 3 }));
}

TEST(MenuToolbar, HostileDefinitionsStayBounded)
{
    UITestHarness harness;
    Ref<MenuToolbar> bar = MenuToolbar::initWithFrame(kBarFrame);
    harness.window().addSubview(bar);
    bar->setViewRect({ 0, 0, 320, 400 });
    // A thousand sub-items: horizontal, inside viewRect, clipped.
    Ref<MenuItem> big = MenuItem::init();
    std::vector<Ref<MenuItem>> subs;
    for (int i = 0; i < 1000; ++i)
        subs.push_back(MenuItem::init()); // no image: a placeholder
    big->addSubItems(subs);
    // Accepting itself would make the menu contain itself without end; the count shows that the
    // call changed nothing.
    big->addSubItem(*big); // itself: refused
    EXPECT_EQ(big->subItems().size(), 1000u);
    bar->startMenuDefinition();
    bar->addMenuItem(*big);
    // Ten thousand items, some with unusable widths.
    for (int i = 0; i < 10000; ++i) {
        Ref<MenuItem> item = MenuItem::init();
        bar->addMenuItem(*item);
        // Set after the item was added, because adding gives it the bar's own width and would
        // overwrite the bad one.
        item->width = i % 3 == 0 ? kNaN : (i % 3 == 1 ? -50 : kInf);
    }
    // The time measured covers ending the definition, opening the big menu and one render. The
    // limit of 30 s is wide and catches work that grows out of hand.
    const auto start = std::chrono::steady_clock::now();
    bar->endMenuDefinition();
    // Each of the thousand sub-items counts as a row: 1000 * 40 + 10.
    EXPECT_EQ(bar->maxSubMenuHeight(), 40010);
    EXPECT_GE(bar->GetMenuItemX(*subs[0]), 0); // not in the bar: the walk's end
    bar->showSubMenuForItem(*big);
    PopupMenuView* popup = bar->openPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->horizontalDisplay);
    // The cells would need about 40000 points; the frame is cut to the view rectangle's 320 and
    // the rest is clipped.
    EXPECT_EQ(popup->frame().x, 0);
    EXPECT_EQ(popup->frame().width, 320);
    EXPECT_EQ(popup->frame().height, 94);
    ASSERT_TRUE(harness.render(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    bar->hideSubMenu();
    harness.advance(0.3);

    // viewRect empty or NaN: no crash, a finite frame.
    for (GraphicsRect rect :
        { GraphicsRect {}, GraphicsRect { kNaN, kNaN, kNaN, kNaN }, GraphicsRect { 0, 0, -kInf, kInf } }) {
        // An empty, a NaN and an infinite negative rectangle, each set before opening, so the
        // pop-up's frame is worked out from it.
        bar->setViewRect(rect);
        bar->showSubMenuForItem(*big);
        popup = bar->openPopup();
        ASSERT_TRUE(popup);
        const GraphicsRect got = popup->frame();
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.width) && got.width >= 0);
        ASSERT_TRUE(harness.render(1));
        // Without this and the wait for the fade, the next round's call would close the old pop-up
        // instead of opening one.
        bar->hideSubMenu();
        harness.advance(0.3);
    }

    // Another view with tag 1001 in the window: neither closed nor hit.
    Ref<UIView> stranger = UIView::Create({ 0, 0, 320, 400 });
    stranger->setTag(PopupMenuView::kTag);
    // Put behind everything else, where a search of the window by tag meets it first. The last
    // check below confirms that, so the bar must find its pop-up in another way.
    harness.window().insertSubview(stranger, 0);
    EXPECT_EQ(bar->openPopup(), nullptr);
    bar->setViewRect({ 0, 0, 320, 400 });
    bar->hideSubMenu();
    EXPECT_EQ(stranger->superview(), &harness.window());
    bar->showSubMenuForItem(*big);
    ASSERT_TRUE(bar->openPopup());
    EXPECT_NE(bar->openPopup(), stranger.get());
    EXPECT_EQ(harness.window().viewWithTag(PopupMenuView::kTag), stranger.get());
}

TEST(MenuToolbarPictures, VerticalAndHorizontalPopups)
{
    // One picture: the golden's name, the view rectangle that decides the direction, and the index
    // of the parent to open.
    struct Shot {
        const char* stem;
        GraphicsRect viewRect;
        size_t parent;
    };
    // Tab at the left end, in the middle, and at the right end.
    for (const Shot& shot :
        { Shot { "menu-vertical-left", { 0, 0, 320, 400 }, 0 }, Shot { "menu-vertical-middle", { 0, 0, 320, 400 }, 1 },
            Shot { "menu-horizontal-left", { 0, 0, 320, 120 }, 0 } }) {
        SCOPED_TRACE(shot.stem);
        MenuFixture f(shot.viewRect);
        // A pale page behind the bar gives the pop-up's white outline and its edges a background
        // in the picture.
        Ref<UIView> page = UIView::Create({ 0, 0, 375, 400 });
        page->setBackgroundColor(GraphicsColor { 0.95, 0.95, 0.92, 1 });
        f.harness.window().insertSubview(page, 0);
        f.bar->showSubMenuForItem(*f.top[shot.parent]);
        f.harness.advance(0.2);
        ASSERT_TRUE(f.popup());
        // The second sub-item is marked directly, without a touch, so the pop-up has to be told to
        // draw itself again.
        f.popup()->selectedMenuItem = f.popup()->menuItem->subItems()[1];
        f.popup()->setNeedsDisplay();
        ExpectMenuGolden(f.harness, shot.stem);
    }
    // The fifth button's pop-up, shifted to end at viewRect's right edge,
    // and a narrow one whose tab's upper left corner is straight.
    for (bool narrow : { false, true }) {
        // A height of 400 keeps the narrow menu vertical. 120 is below the 130 that Style's three
        // rows need, so the other one opens horizontally.
        MenuFixture f({ 0, 0, 320, narrow ? 400.0 : 120.0 });
        Ref<MenuItem> last = MenuItem::itemWithImage(
            Square(24, 250, 200, 40), std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
        // The sub-items are shared with the fixture's own parents; last takes one row from Insert
        // or three from Style.
        for (const auto& item : narrow ? f.insert : f.style)
            last->addSubItem(*item);
        // The label is removed before the pop-up opens, and the width checked below no longer has
        // room for text.
        if (narrow)
            f.insert[0]->setLabel(std::nullopt);
        f.bar->startMenuDefinition();
        // Four items in front put last in the fifth place, with its tab at 260.
        for (int i = 0; i < 4; ++i)
            f.bar->addMenuItem(*f.top[static_cast<size_t>(i)]);
        f.bar->addMenuItem(*last);
        f.bar->endMenuDefinition();
        f.bar->showSubMenuForItem(*(narrow ? f.top[1] : last));
        f.harness.advance(0.2);
        ASSERT_TRUE(f.popup());
        if (narrow) {
            // The narrow case has opened Align's menu first. It must have faded out before last
            // can open its own, so this picture also shows a second pop-up after a wider one.
            f.bar->hideSubMenu();
            f.harness.advance(0.3);
            // A one-row pop-up without labels: 54 wide, tabLeft 2.
            f.bar->showSubMenuForItem(*last);
            f.harness.advance(0.2);
            ASSERT_TRUE(f.popup());
            EXPECT_EQ(f.popup()->frame().width, 54);
            // The tab is 1 from the outline's left edge, far less than the corner radius of 9, and
            // that makes the corner straight.
            EXPECT_LE(f.popup()->tabLeft() - 1, 9);
        }
        ExpectMenuGolden(f.harness, narrow ? "menu-vertical-narrow" : "menu-horizontal-right");
    }
}

} // namespace menutest
} // namespace kelmo
