// The gallery's tables rendered headless at scales 1 and 2 against golden
// PNGs by the graphics layer's edge-pixel rule (RasterCompare.h): the
// grouped table with every accessory, the cell styles in both table
// styles with a selected row, edit mode with the Delete button shown, and
// the long table scrolled. A failing scale leaves its render and
// difference image in build/test/ui-tables. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/UITests --gtest_filter='UITablesGallery*'

#include "UI/controls_gallery/TablesGallery.h"

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UICollectionView.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UITabBarController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace kelmo {
namespace {

// Draws the harness window at both scales and compares each result with its golden image. A failed
// ASSERT in here returns from this helper only, not from the test that called it, so any lines
// after the call still run.
void ExpectGolden(UITestHarness& harness, const std::string& stem)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "UI" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "ui-tables";
    std::filesystem::create_directories(out);
    // Only the presence of the variable counts, so setting it to 0 or to an empty value
    // regenerates the goldens too.
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(stem + " at " + std::to_string(scale));
        const std::string name = stem + "@" + std::to_string(scale) + "x.png";
        RefPtr<GraphicsContext> image = harness.render(scale);
        ASSERT_TRUE(image);
        // The render is written before any golden is read, so it is there to look at even when the
        // golden is absent.
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        // In update mode the render becomes the golden and the comparison is skipped, so only the
        // checks made by the tests themselves can catch a wrong picture.
        if (update) {
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // A width of zero is taken as no golden. The ASSERT ends the helper, so a golden missing
        // at scale 1 means scale 2 is not tried.
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (stem + "@" + std::to_string(scale) + "x-diff.png"));
        // No strict difference is tolerated. As an EXPECT it lets the loop go on, so a mismatch at
        // scale 1 still yields the render and comparison at scale 2.
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
}

TEST(UITablesGallery, GroupedTableWithEveryAccessoryMatchesTheGoldens)
{
    UITestHarness harness;
    TablesGallery::Tables keep;
    Ref<UITableView> table = TablesGallery::Grouped(keep, { 0, 0, 375, 667 });
    harness.window().addSubview(table);
    table->reloadData();
    // The row is selected after the reload because in UIKit reloadData drops the current
    // selection.
    table->selectRowAtIndexPath(UIIndexPath { 1, 1 }, false, UITableViewScrollPosition::kNone);
    harness.advance(0);
    ExpectGolden(harness, "tables-grouped");
}

TEST(UITablesGallery, PlainStylesAndEditModeMatchTheGoldens)
{
    UITestHarness harness;
    TablesGallery::Tables keep;
    // The two tables are stacked without overlap: 210 + 457 = 667, the height the grouped table
    // takes alone.
    Ref<UITableView> styles = TablesGallery::Styles(keep, { 0, 0, 375, 210 }, UITableViewStyle::kPlain);
    Ref<UITableView> editing = TablesGallery::Editing(keep, { 0, 210, 375, 457 });
    harness.window().addSubview(styles);
    harness.window().addSubview(editing);
    styles->reloadData();
    styles->selectRowAtIndexPath(UIIndexPath { 0, 1 }, false, UITableViewScrollPosition::kNone);
    editing->reloadData();
    editing->setEditing(true, false);
    // The file browser's selection mark, placed left of the content where
    // the indentation brings it into view.
    Ref<UIView> mark = UIView::Create({ -30, 7, 30, 30 });
    mark->setBackgroundColor(GraphicsColor { 0.2, 0.5, 0.9, 1 });
    // The mark spans x -30 to 0 in the content view's coordinates, so it ends exactly where the
    // content begins and shows only once editing has shifted the content view right.
    editing->cellForRowAtIndexPath({ 1, 0 })->contentView().addSubview(mark);
    UITableViewCell* cell = editing->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(cell);
    // The rectangle is in the cell's own coordinates. The tap point, 11 in from its corner on both
    // axes, is converted with a null view, which in UIKit means window coordinates.
    const GraphicsRect control = cell->deleteControlRect();
    harness.tap(cell->convertPointToView({ control.x + 11, control.y + 11 }, nullptr));
    // Checked before rendering so that a tap that misses fails here, and so that an update run
    // cannot store a golden without the Delete button.
    ASSERT_TRUE(cell->showsDeleteConfirmation());
    harness.advance(0);
    ExpectGolden(harness, "tables-plain");
}

TEST(UITablesGallery, GroupedStylesAndTheLongTableMatchTheGoldens)
{
    UITestHarness harness;
    TablesGallery::Tables keep;
    Ref<UITableView> styles = TablesGallery::Styles(keep, { 0, 0, 375, 260 }, UITableViewStyle::kGrouped);
    Ref<UITableView> longTable = TablesGallery::Long(keep, { 0, 260, 375, 407 });
    harness.window().addSubview(styles);
    harness.window().addSubview(longTable);
    styles->reloadData();
    styles->selectRowAtIndexPath(UIIndexPath { 0, 2 }, false, UITableViewScrollPosition::kNone);
    longTable->reloadData();
    // With rows 44 high, row 1234 starts at 1234 * 44 = 54296. The extra 20 puts the top edge
    // inside that row, leaving 24 points of it visible, so the image covers a partly clipped first
    // row.
    longTable->setContentOffset({ 0, 1234 * 44 + 20 });
    harness.advance(0);
    // Confirms the offset arithmetic apart from the pixels; a change in row height shows up here
    // as a different first row.
    EXPECT_EQ(longTable->indexPathsForVisibleRows().front().row, 1234);
    ExpectGolden(harness, "tables-styles");
}

struct WheelTitles : UIPickerViewDataSource, UIPickerViewDelegate {
    long numberOfComponentsInPickerView(UIPickerView&) override { return 3; }
    long numberOfRowsInComponent(UIPickerView&, long c) override { return c == 0 ? 24 : c == 1 ? 60 : 4; }
    std::optional<std::u16string> titleForRow(UIPickerView&, long row, long c) override
    {
        // The third wheel counts in steps of 15, so its four rows read 0, 15, 30 and 45; the other
        // two show the row number itself, without padding.
        const std::string s = std::to_string(c == 2 ? row * 15 : row);
        // Widening char by char is enough because the string holds only ASCII digits.
        return std::u16string(s.begin(), s.end());
    }
};

struct StripItems : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    long numberOfItemsInSection(UICollectionView&, long) override { return 12; }
    RefPtr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, UIIndexPath p) override
    {
        Ref<UICollectionViewCell> cell = view.dequeueReusableCellWithReuseIdentifier("item", p);
        // The colour is set on every call, not just for item 2, since a dequeued cell may still
        // carry the colour of the item it showed before.
        cell->contentView().setBackgroundColor(
            p.row == 2 ? GraphicsColor { 0.2, 0.45, 0.9, 1 } : GraphicsColor { 0.75, 0.78, 0.85, 1 });
        return cell;
    }
    std::optional<GraphicsSize> sizeForItemAtIndexPath(
        UICollectionView& view, UICollectionViewFlowLayout&, UIIndexPath p) override
    {
        // Eleven items of 44 and one of 89 add up to 573, wider than the 375 strip, so the row is
        // cut off at the right edge. The height follows the view, giving a single line of items.
        return GraphicsSize { p.row == 2 ? 89.0 : 44.0, view.bounds().height };
    }
};

// A picker, a collection strip and the three bars on one screen.
TEST(UITablesGallery, PickerStripAndBarsMatchTheGoldens)
{
    UITestHarness harness;
    WheelTitles wheels;
    Ref<UIPickerView> picker = UIPickerView::Create({ 0, 64, 375, 216 });
    picker->setDataSource(&wheels);
    picker->setDelegate(&wheels);
    // Arguments are row, then component: the wheels rest on 1, 30 and 45, the last being row 3 *
    // 15. The data source is set first because the row counts come from it.
    picker->selectRow(1, 0, false);
    picker->selectRow(30, 1, false);
    picker->selectRow(3, 2, false);
    StripItems items;
    Ref<UICollectionViewFlowLayout> layout = UICollectionViewFlowLayout::Create();
    layout->scrollDirection = UICollectionViewScrollDirection::kHorizontal;
    Ref<UICollectionView> strip = UICollectionView::Create({ 0, 300, 375, 100 }, layout);
    strip->setBackgroundColor(GraphicsColor { 0.15, 0.15, 0.18, 1 });
    // The identifier must match the one StripItems dequeues, and has to be registered before the
    // strip asks for cells.
    strip->registerClass<UICollectionViewCell>("item");
    strip->setDataSource(&items);
    strip->setCollectionDelegate(&items);
    Ref<UINavigationBar> nav = UINavigationBar::Create({ 0, 20, 375, 44 });
    Ref<UINavigationItem> back = UINavigationItem::Create(), top = UINavigationItem::Create();
    back->title = "Files";
    top->title = "Report.docx";
    top->setRightBarButtonItem(UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemDone).get());
    // In UIKit the last item is the one on top, so the bar shows its title and Done button, with
    // the item before it supplying the back button.
    nav->setItems({ back, top });
    Ref<UIToolbar> toolbar = UIToolbar::Create({ 0, 420, 375, 44 });
    // The two flexible spaces split the buttons into three groups: action at the left, undo and
    // redo in the middle, trash and add at the right.
    toolbar->setItems({ UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemAction),
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace),
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemUndo),
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemRedo),
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace),
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemTrash),
        UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemAdd) });
    Ref<UITabBar> tabs = UITabBar::Create({ 0, 618, 375, 49 });
    tabs->setItems({ UITabBarItem::Create("Files"), UITabBarItem::Create("Recent"), UITabBarItem::Create("Settings") });
    tabs->setSelectedIndex(1);
    // The list type is spelled out because the pointers have different types and a bare braced
    // list would not deduce a common one.
    for (UIView* v : std::initializer_list<UIView*> { picker.get(), strip.get(), nav.get(), toolbar.get(), tabs.get() })
        harness.window().addSubview(*v);
    strip->reloadData();
    harness.advance(0);
    ExpectGolden(harness, "tables-controls");
}

// A popover for each arrow over a grey screen.
TEST(UITablesGallery, PopoversPerArrowMatchTheGoldens)
{
    UITestHarness harness;
    harness.window().setBackgroundColor(GraphicsColor { 0.55, 0.6, 0.65, 1 });
    const struct {
        GraphicsRect anchor;
        unsigned arrow;
    } cases[] = { { { 40, 30, 40, 30 }, kUIPopoverArrowDirectionUp },
        { { 300, 620, 40, 30 }, kUIPopoverArrowDirectionDown }, { { 10, 300, 30, 40 }, kUIPopoverArrowDirectionLeft },
        { { 335, 400, 30, 40 }, kUIPopoverArrowDirectionRight } };
    // Holds a reference to each popover past its loop pass, so all four are still open together
    // when the image is rendered.
    std::vector<Ref<UIPopoverController>> popovers;
    for (const auto& c : cases) {
        Ref<UIViewController> content = UIViewController::Create();
        content->view()->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        Ref<UIPopoverController> popover = UIPopoverController::Create(content);
        popover->setPopoverContentSize({ 150, 110 });
        Ref<UIView> anchor = UIView::Create(c.anchor);
        anchor->setBackgroundColor(GraphicsColor { 0.9, 0.5, 0.2, 1 });
        // Index 0 puts the anchor behind everything already in the window, including popovers from
        // earlier passes. It joins the window before presenting, since the popover is placed
        // relative to it.
        harness.window().insertSubview(anchor, 0);
        ASSERT_TRUE(popover->presentPopoverFromRect(anchor->bounds(), anchor, c.arrow, false));
        // Checks that the popover kept the requested direction and did not settle on another side.
        EXPECT_EQ(popover->popoverArrowDirection(), c.arrow);
        popovers.push_back(popover);
    }
    harness.advance(0);
    ExpectGolden(harness, "tables-popovers");
    // Dismissal waits until after the render, and runs even if ExpectGolden stopped early.
    for (Ref<UIPopoverController>& popover : popovers)
        popover->dismissPopoverAnimated(false);
}

} // namespace
} // namespace kelmo
