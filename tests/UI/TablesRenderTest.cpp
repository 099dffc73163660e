// The gallery's tables rendered headless at scales 1 and 2 against golden
// PNGs by the graphics layer's edge-pixel rule (RasterCompare.h): the
// grouped table with every accessory, the cell styles in both table
// styles with a selected row, edit mode with the Delete button shown, and
// the long table scrolled. A failing scale leaves its render and
// difference image in build/test/ui-tables. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/UITests --gtest_filter='UITablesGallery*'

#include "UI/controls_gallery/TablesGallery.h"

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace kelmo {
namespace {

void ExpectGolden(UITestHarness& harness, const std::string& stem)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "UI" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "ui-tables";
    std::filesystem::create_directories(out);
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(stem + " at " + std::to_string(scale));
        const std::string name = stem + "@" + std::to_string(scale) + "x.png";
        RefPtr<GraphicsContext> image = harness.render(scale);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        if (update) {
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (stem + "@" + std::to_string(scale) + "x-diff.png"));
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
    table->selectRowAtIndexPath(UIIndexPath { 1, 1 }, false, UITableViewScrollPosition::kNone);
    harness.advance(0);
    ExpectGolden(harness, "tables-grouped");
}

TEST(UITablesGallery, PlainStylesAndEditModeMatchTheGoldens)
{
    UITestHarness harness;
    TablesGallery::Tables keep;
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
    editing->cellForRowAtIndexPath({ 1, 0 })->contentView().addSubview(mark);
    UITableViewCell* cell = editing->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(cell);
    const GraphicsRect control = cell->deleteControlRect();
    harness.tap(cell->convertPointToView({ control.x + 11, control.y + 11 }, nullptr));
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
    longTable->setContentOffset({ 0, 1234 * 44 + 20 });
    harness.advance(0);
    EXPECT_EQ(longTable->indexPathsForVisibleRows().front().row, 1234);
    ExpectGolden(harness, "tables-styles");
}

} // namespace
} // namespace kelmo
