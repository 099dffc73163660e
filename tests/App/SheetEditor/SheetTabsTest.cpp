// The sheet tab strip in the harness: its measures, taps, the long press
// and drag with the neighbours' slide on the harness clock, a cancelled
// drag, double taps, the delete-or-rename sheet and the rename prompt, a
// read-only strip. Then the pad editor over a workbook made by openpyxl
// (A, a hidden H, a protected and coloured B, C): the tabs and index
// mapping, each change through the strip, names refused, the last visible
// sheet kept, and the saved file read back by openpyxl (names, order,
// states, the formulas that named a renamed sheet).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/SheetEditor/WorksheetTabs.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Grid/ScrollingTabView.h"
#include "App/Classes/UI/Worksheet/WorksheetTitleView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"
#include "Graphics/RasterCompare.h"
#include "SheetBookFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;
namespace fs = std::filesystem;

namespace sheet_tabs_test {

using namespace sheet_book_fixture;

// Every notification of the strip, in order, with its indexes or name.
struct Posts {
    Posts()
    {
        for (const String* name : { &ScrollingTabView::kTabSelectionChanged(), &ScrollingTabView::kNewTab(),
                 &ScrollingTabView::kTabsOrderChanged(), &ScrollingTabView::kTabRenamed(),
                 &ScrollingTabView::kTabDeleted() }) {
            NotificationCenter::Default().AddObserver(this, name, nullptr, [this](const Notification& n) {
                std::string line = n.Name().UTF8();
                if (Dictionary* info = n.UserInfo()) {
                    if (auto* from = dynamic_cast<Number*>(info->Find(ScrollingTabView::kInitialIndexKey)))
                        line += " " + std::to_string(from->IntegerValue());
                    if (auto* to = dynamic_cast<Number*>(info->Find(ScrollingTabView::kFinalIndexKey)))
                        line += "->" + std::to_string(to->IntegerValue());
                    if (auto* name = dynamic_cast<String*>(info->Find(ScrollingTabView::kTabNameKey)))
                        line += " " + name->UTF8();
                }
                lines.push_back(line);
            });
        }
    }
    ~Posts() { NotificationCenter::Default().RemoveObserver(this); }
    std::vector<std::string> lines;
};

struct Strip {
    explicit Strip(std::vector<std::u16string> names = { u"First", u"Second", u"Third" })
    {
        harness.window().addSubview(*strip);
        for (const std::u16string& name : names)
            strip->addTab(String::Create(name).get(), { 0.2, 0.6, 0.3, 1 }, false);
        harness.advance(0);
    }
    // The window point at x in the strip's content, halfway down.
    GraphicsPoint at(double x) { return harness.pointInView(*strip, { x - strip->contentOffset().x, 20 }); }
    GraphicsPoint centreOf(int32_t tab) { return at(strip->XFromTabIndex(tab) + strip->widthOfTab(tab) / 2.0); }
    std::vector<std::string> tabNamesFor() const
    {
        std::vector<std::string> out;
        for (const Ref<TabObject>& tab : strip->tabs())
            out.push_back(Utf8(tab->tabName));
        return out;
    }
    int32_t text(std::u16string_view name) const
    {
        return int32_t(std::trunc(StringDrawing::SizeOnOneLine(strip->font(), name).width));
    }
    // Picks the tab up: down, held past the long press.
    void pickUp(int32_t tab)
    {
        harness.touchDown(1, centreOf(tab));
        harness.advance(0.6);
    }
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<ScrollingTabView> strip = ScrollingTabView::initWithFrame({ 0, 900, 768, 40 });
    Posts posts;
};

TEST(SheetTabStrip, MeasuresHitTestsAndThePlusTab)
{
    Strip s;
    const int32_t first = s.text(u"First"), second = s.text(u"Second"), third = s.text(u"Third");
    EXPECT_EQ(s.strip->widthOfTab(0), first + 60);
    EXPECT_EQ(s.strip->XFromTabIndex(2), first + 60 + second + 60);
    EXPECT_EQ(s.strip->XFromTabIndex(3), first + second + third + 180);
    EXPECT_EQ(s.strip->widthOfTab(3), 0);
    EXPECT_EQ(s.strip->widthOfTab(-1), 0);
    EXPECT_EQ(s.strip->totalTabsWidth(), first + second + third + 180 + s.text(u"+") + 60);
    EXPECT_EQ(s.strip->contentSize().width, s.strip->totalTabsWidth() + 50);
    EXPECT_EQ(s.strip->tabIndexFromPoint({ double(first + 59), 5 }), 0);
    EXPECT_EQ(s.strip->tabIndexFromPoint({ double(first + 60), 5 }), 1);
    EXPECT_EQ(s.strip->tabIndexFromPoint({ 1e6, 5 }), 3);

    // A protected tab is 20 points wider; its lock is chosen by its colour.
    s.strip->addTab(String::Create(u"First").get(), { 0.1, 0.1, 0.4, 1 }, true);
    s.strip->addTab(String::Create(u"Light").get(), { 0.9, 0.9, 0.5, 1 }, true);
    EXPECT_EQ(s.strip->widthOfTab(3), first + 80);
    EXPECT_EQ(s.strip->tabs()[3]->lockImageName, "lock_light.png");
    EXPECT_EQ(s.strip->tabs()[4]->lockImageName, "lock.png");
    EXPECT_TRUE(ScrollingTabView::isDarkBackground(*s.strip->tabs()[3]));
    // Luminance just under and at 120/255.
    Ref<TabObject> tab = TabObject::Create();
    tab->tabColour = { 119.0 / 255, 119.0 / 255, 119.0 / 255, 1 };
    EXPECT_TRUE(ScrollingTabView::isDarkBackground(*tab));
    tab->tabColour = { 120.0 / 255, 120.0 / 255, 120.0 / 255, 1 };
    EXPECT_FALSE(ScrollingTabView::isDarkBackground(*tab));

    // A tap on "+" asks for a sheet; right of it nothing.
    s.harness.tap(s.at(s.strip->XFromTabIndex(5) + 10));
    s.harness.tap(s.at(s.strip->totalTabsWidth() + 20));
    s.harness.advance(0.2);
    EXPECT_EQ(s.posts.lines, std::vector<std::string> { "scrollingTabView_newTab" });

    // Read-only: no "+", so the same tap posts nothing.
    s.strip->setReadOnly(true);
    EXPECT_FALSE(s.strip->showAddTab());
    EXPECT_EQ(s.strip->totalTabsWidth(), s.strip->XFromTabIndex(5));
    s.harness.tap(s.at(s.strip->XFromTabIndex(5) + 10));
    s.harness.advance(0.2);
    EXPECT_EQ(s.posts.lines.size(), 1u);
}

TEST(SheetTabStrip, AnEmptyStripStillAnswersThePlusTab)
{
    Strip s(std::vector<std::u16string> {});
    s.harness.tap(s.at(s.text(u"+") + 59));
    s.harness.advance(0.2);
    EXPECT_EQ(s.posts.lines, std::vector<std::string> { "scrollingTabView_newTab" });
}

TEST(SheetTabStrip, ATapSelectsAndPostsAfterTheTouch)
{
    Strip s;
    s.harness.tap(s.centreOf(2));
    EXPECT_EQ(s.strip->selectedTabIndex(), 2);
    EXPECT_TRUE(s.posts.lines.empty()) << "posted 0.05 s after the touch";
    s.harness.advance(0.06);
    EXPECT_EQ(s.posts.lines, std::vector<std::string> { "scrollingTabView_tabSelectionChanged" });
    // The selected tab again: nothing.
    s.harness.tap(s.centreOf(2));
    s.harness.advance(0.1);
    EXPECT_EQ(s.posts.lines.size(), 1u);
}

// A neighbour slides 20 points a tick until past its width; the list is
// then reordered, and one order notification comes at the end of a drag
// that went back and forth.
TEST(SheetTabStrip, ADragSlidesTheNeighbourOnTheClockAndReportsOnce)
{
    Strip s;
    s.pickUp(0);
    EXPECT_EQ(s.strip->tabBeingMoved(), 0);
    EXPECT_FALSE(s.strip->isScrollEnabled());
    const GraphicsPoint start = s.centreOf(0);
    const int32_t first = s.strip->widthOfTab(0), second = s.strip->widthOfTab(1);
    s.harness.touchMove(1, { start.x + first / 2 + 2, start.y });
    EXPECT_EQ(s.strip->tabBeingMovedOutOfTheWay(), 1);
    EXPECT_TRUE(s.strip->animating());
    // Sliding left, it is done once its offset passes minus the dragged
    // tab's width: ceil((first + 1) / 20) ticks.
    const int ticks = (first + 20) / 20;
    for (int i = 0; i < ticks - 1; ++i)
        s.harness.advance(ScrollingTabView::kSlideInterval);
    EXPECT_EQ(s.strip->tabBeingMovedOutOfTheWay(), 1) << "still sliding after " << ticks - 1 << " ticks";
    s.harness.advance(ScrollingTabView::kSlideInterval);
    EXPECT_EQ(s.strip->tabBeingMovedOutOfTheWay(), -1);
    EXPECT_FALSE(s.strip->animating());
    EXPECT_EQ(Utf8(s.strip->tabs()[0]->tabName), "Second");
    EXPECT_EQ(s.strip->tabBeingMoved(), 1);
    EXPECT_EQ(s.strip->selectedTabIndex(), 1);
    // And back past the start.
    s.harness.touchMove(1, { start.x - 5, start.y });
    for (int i = 0; i < 40 && s.strip->tabBeingMovedOutOfTheWay() != -1; ++i)
        s.harness.advance(ScrollingTabView::kSlideInterval);
    EXPECT_EQ(Utf8(s.strip->tabs()[0]->tabName), "First");
    EXPECT_TRUE(s.posts.lines.empty());
    s.harness.touchUp(1, { start.x - 5, start.y });
    s.harness.advance(0.2);
    EXPECT_EQ(s.posts.lines, std::vector<std::string> { "kScrollingTabView_tabsOrderChanged 0->0" });
    EXPECT_TRUE(s.strip->isScrollEnabled());
    EXPECT_EQ(s.strip->tabBeingMoved(), -1);
    (void)second;
}

// The owner renames the dragged (selected) tab while its neighbour slides:
// the slide ends on the clock, the renamed tab lands in its new place under
// its new name, and the drop there reports the move once.
TEST(SheetTabStrip, ARenameWhileANeighbourSlides)
{
    Strip s;
    s.pickUp(0);
    const GraphicsPoint start = s.centreOf(0);
    s.harness.touchMove(1, { start.x + s.strip->widthOfTab(0) / 2 + 2, start.y });
    ASSERT_TRUE(s.strip->animating());
    s.harness.advance(ScrollingTabView::kSlideInterval);
    ASSERT_EQ(s.strip->tabBeingMovedOutOfTheWay(), 1);
    const int32_t before = s.strip->widthOfTab(0);
    s.strip->renameTab(String::Create(u"A much longer first name").get());
    EXPECT_GT(s.strip->widthOfTab(0), before);
    for (int i = 0; i < 60 && s.strip->animating(); ++i)
        s.harness.advance(ScrollingTabView::kSlideInterval);
    EXPECT_FALSE(s.strip->animating());
    EXPECT_EQ(s.tabNamesFor(), (std::vector<std::string> { "Second", "A much longer first name", "Third" }));
    EXPECT_EQ(s.strip->selectedTabIndex(), 1);
    // Released over the renamed tab's place: a drop and nothing else.
    s.harness.touchUp(1, s.centreOf(1));
    s.harness.advance(0.2);
    EXPECT_EQ(s.posts.lines, std::vector<std::string> { "kScrollingTabView_tabsOrderChanged 0->1" });
    EXPECT_TRUE(s.strip->isScrollEnabled());
    RefPtr<GraphicsContext> image = s.harness.render(1);
    EXPECT_TRUE(image);
}

TEST(SheetTabStrip, ACancelledDragEndsAsATouchEnd)
{
    Strip s;
    s.pickUp(0);
    const GraphicsPoint start = s.centreOf(0);
    s.harness.touchMove(1, { start.x + s.strip->widthOfTab(0) / 2 + 2, start.y });
    s.harness.advance(1);
    EXPECT_EQ(Utf8(s.strip->tabs()[1]->tabName), "First");
    s.harness.touchCancel(1);
    EXPECT_FALSE(s.strip->animating());
    EXPECT_TRUE(s.strip->isScrollEnabled());
    EXPECT_EQ(s.strip->tabBeingMoved(), -1);
    EXPECT_EQ(s.posts.lines, std::vector<std::string> { "kScrollingTabView_tabsOrderChanged 0->1" })
        << "the order the list already has is reported";
    // The next touch is a plain tap, reporting no order of its own.
    s.harness.tap(s.centreOf(2));
    s.harness.advance(0.2);
    EXPECT_EQ(s.posts.lines.back(), "scrollingTabView_tabSelectionChanged");
    EXPECT_EQ(std::count_if(s.posts.lines.begin(), s.posts.lines.end(),
                  [](const std::string& l) { return l.rfind("kScrollingTabView_tabsOrderChanged", 0) == 0; }),
        1);
}

// A long press beside the tabs picks nothing up but holds scrolling off
// until its touch ends; drags past either end of the strip slide nothing.
TEST(SheetTabStrip, PressesBesideTheTabsAndDragsPastTheEnds)
{
    Strip s;
    const double beside = s.strip->totalTabsWidth() + 20;
    s.harness.touchDown(1, s.at(beside));
    s.harness.advance(0.6);
    EXPECT_EQ(s.strip->tabBeingMoved(), -1);
    EXPECT_FALSE(s.strip->isScrollEnabled());
    s.harness.touchUp(1, s.at(beside));
    s.harness.advance(0.2);
    EXPECT_TRUE(s.strip->isScrollEnabled());
    EXPECT_TRUE(s.posts.lines.empty());

    s.pickUp(0);
    const GraphicsPoint first = s.centreOf(0);
    s.harness.touchMove(1, { first.x - 500, first.y });
    s.harness.advance(0.5);
    EXPECT_EQ(s.strip->tabBeingMovedOutOfTheWay(), -1);
    EXPECT_FALSE(s.strip->animating());
    s.harness.touchUp(1, { first.x - 500, first.y });
    s.pickUp(2);
    const GraphicsPoint last = s.centreOf(2);
    s.harness.touchMove(1, { last.x + 2000, last.y });
    s.harness.advance(0.5);
    EXPECT_FALSE(s.strip->animating());
    s.harness.touchUp(1, { last.x + 2000, last.y });
    s.harness.advance(0.2);
    EXPECT_EQ(s.tabNamesFor(), (std::vector<std::string> { "First", "Second", "Third" }));
    for (const std::string& line : s.posts.lines)
        EXPECT_EQ(line.rfind("kScrollingTabView_tabsOrderChanged", 0), std::string::npos) << line;
}

TEST(SheetTabStrip, DoubleTapsDeleteRenameAndTheirRefusals)
{
    Strip s;
    // A double tap on "+" asks for a sheet and opens no sheet of choices.
    s.harness.doubleTap(s.at(s.strip->XFromTabIndex(3) + 10));
    s.harness.advance(0.3);
    EXPECT_EQ(s.strip->shownSheet(), nullptr);
    // On the selected tab: the sheet, 0.1 s later.
    s.harness.doubleTap(s.centreOf(0));
    EXPECT_EQ(s.strip->shownSheet(), nullptr);
    s.harness.advance(0.15);
    ASSERT_NE(s.strip->shownSheet(), nullptr);
    EXPECT_EQ(s.strip->shownSheet()->tag(), ScrollingTabView::kDeleteOrRenameSheetTag);
    EXPECT_EQ(s.strip->shownSheet()->buttonTitles().size(), 3u);
    // Rename: the prompt holds the name; the same name posts nothing, an
    // empty one warns, another is posted with the strip as sender.
    ASSERT_TRUE(s.harness.tapAlertButton(1));
    ASSERT_NE(s.strip->shownPrompt(), nullptr);
    EXPECT_EQ(Utf8(s.strip->shownPrompt()->textFieldAtIndex(0)->text()), "First");
    ASSERT_TRUE(s.harness.tapAlertButton(1));
    s.strip->renameTabAtIndex(0);
    s.strip->shownPrompt()->textFieldAtIndex(0)->setText(u"");
    ASSERT_TRUE(s.harness.tapAlertButton(1));
    ASSERT_FALSE(s.harness.alerts().empty());
    EXPECT_EQ(s.harness.alerts().back()->title(), "Warning");
    s.harness.tapAlertButton(0);
    s.strip->renameTabAtIndex(0);
    s.strip->shownPrompt()->textFieldAtIndex(0)->setText(u"Budget");
    ASSERT_TRUE(s.harness.tapAlertButton(1));
    EXPECT_EQ(s.posts.lines.back(), "kScrollingTabViewTabRenamed Budget");
    EXPECT_EQ(Utf8(s.strip->tabs()[0]->tabName), "First") << "the owner renames";
    // Delete removes the tab, then posts; the last tab stays.
    s.strip->deleteOrRenameTabAtIndex(0);
    ASSERT_TRUE(s.harness.tapAlertButton(0));
    EXPECT_EQ(s.strip->tabs().size(), 2u);
    EXPECT_EQ(s.posts.lines.back(), "kScrollingTabViewTabDeleted");
    s.strip->deleteTabAtIndex(0);
    s.strip->deleteTabAtIndex(0);
    EXPECT_EQ(s.strip->tabs().size(), 1u);
    EXPECT_EQ(s.harness.alerts().back()->title(), "Delete Failed");
}

TEST(SheetTabStrip, AReadOnlyStripOnlySelects)
{
    Strip s;
    s.strip->setReadOnly(true);
    s.pickUp(0);
    EXPECT_EQ(s.strip->tabBeingMoved(), -1);
    const GraphicsPoint start = s.centreOf(0);
    s.harness.touchMove(1, { start.x + 200, start.y });
    s.harness.advance(1);
    s.harness.touchUp(1, { start.x + 200, start.y });
    s.harness.doubleTap(s.centreOf(0));
    s.harness.advance(0.3);
    EXPECT_EQ(Utf8(s.strip->tabs()[0]->tabName), "First");
    EXPECT_EQ(s.strip->shownSheet(), nullptr);
    for (const std::string& line : s.posts.lines)
        EXPECT_EQ(line, "scrollingTabView_tabSelectionChanged");
}

// The strip against its golden picture (KELMO_UPDATE_GOLDEN=1 writes it):
// a selected light tab, unselected ones, a protected dark tab with the
// light lock and a protected light one with the dark lock, the "+" tab,
// and a tab being dragged over its sliding neighbour.
TEST(SheetTabStrip, GoldenStrip)
{
    Strip s(std::vector<std::u16string> {});
    s.strip->setLegacyTintColor({ 0, 0, 0, 1 });
    s.strip->addTab(String::Create(u"Sheet1").get(), { 0.9, 0.9, 0.9, 1 }, false);
    s.strip->addTab(String::Create(u"Budget").get(), { 0.2, 0.4, 0.8, 1 }, true);
    s.strip->addTab(String::Create(u"Notes").get(), { 0.95, 0.85, 0.3, 1 }, true);
    s.strip->addTab(String::Create(u"Totals").get(), { 0.8, 0.2, 0.2, 1 }, false);
    s.strip->addTab(String::Create(u"Last").get(), { 0.9, 0.9, 0.9, 1 }, false);
    s.harness.advance(0.1);
    // Tab 3 picked up and dragged left past half its width: Notes slides
    // right, two ticks in.
    s.pickUp(3);
    const GraphicsPoint start = s.centreOf(3);
    s.harness.touchMove(1, { start.x - s.strip->widthOfTab(3) / 2 - 4, start.y });
    s.harness.advance(2 * ScrollingTabView::kSlideInterval);
    ASSERT_EQ(s.strip->tabBeingMovedOutOfTheWay(), 2);
    s.harness.advance(0);
    const std::filesystem::path golden
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "SheetEditor" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-sheeteditor";
    std::filesystem::create_directories(out);
    RefPtr<GraphicsContext> image = s.harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / "sheet-tab-strip.png").string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / "sheet-tab-strip.png").string()));
    } else {
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / "sheet-tab-strip.png");
        ASSERT_GT(expected.width, 0) << "no golden; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "sheet-tab-strip-diff.png");
        EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / "sheet-tab-strip.png");
    }
    s.harness.touchUp(1, { start.x - s.strip->widthOfTab(3) / 2 - 4, start.y });
    s.harness.advance(0.2);
}

// ---- The pad editor over a workbook of A, H (hidden), B, C ----

TEST(SheetTabs, TheTabsAreTheVisibleSheetsInTheirColoursAndTheIndexesMap)
{
    PadEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    EXPECT_EQ(e.tabNames(), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ(WorksheetTabs::WorksheetIndexFromTabIndex(e.book(), 1), 2u);
    EXPECT_EQ(WorksheetTabs::WorksheetIndexFromTabIndex(e.book(), 3), WorksheetTabs::kNoWorksheet);
    EXPECT_EQ(WorksheetTabs::WorksheetIndexFromTabIndex(e.book(), -1), WorksheetTabs::kNoWorksheet);
    EXPECT_EQ(WorksheetTabs::numberOfHiddenTabsBeforeIndex(e.book(), 2), 1);
    EXPECT_EQ(WorksheetTabs::numberOfHiddenTabsBeforeIndex(e.book(), 0), 0);
    EXPECT_EQ(WorksheetTabs::GetWorksheetVisibleCount(e.book()), 3);
    // Loaded with C active: tab 2.
    EXPECT_EQ(e.shown(), "C");
    EXPECT_EQ(e.strip().selectedTabIndex(), 2);
    // B's colour and lock; A without a colour is grey 0.9.
    const GraphicsColor b = e.strip().tabs()[1]->tabColour;
    EXPECT_NEAR(b.red, 0x33 / 255.0, 1e-6);
    EXPECT_NEAR(b.green, 0x66 / 255.0, 1e-6);
    EXPECT_NEAR(b.blue, 0xCC / 255.0, 1e-6);
    EXPECT_TRUE(e.strip().tabs()[1]->isProtected);
    EXPECT_FALSE(e.strip().tabs()[0]->isProtected);
    EXPECT_EQ(e.strip().tabs()[0]->tabColour.red, 0.9);
    // A second set-up adds nothing.
    e.tabs().setupWorksheetTabs(e.strip());
    EXPECT_EQ(e.strip().tabs().size(), 3u);

    // The render: B's fill at the middle of its top edge is its colour.
    e.harness.advance(1);
    RefPtr<GraphicsContext> image = e.harness.render(1);
    ASSERT_TRUE(image);
    if (const char* out = std::getenv("KELMO_SHEET_TABS_PNG"))
        e.harness.writePNG(out, 1);
    const GraphicsPoint where = e.harness.pointInView(
        e.strip(), { e.strip().XFromTabIndex(1) + e.strip().widthOfTab(1) / 2.0 - 10, e.strip().bounds().height - 8 });
    const GraphicsPixel pixel = image->GetPixel(int(where.x), int(where.y));
    EXPECT_NEAR(pixel.red, 0x33, 40) << "the gradient ends in the tab's colour at the bottom";
    EXPECT_NEAR(pixel.blue, 0xCC, 40);
}

TEST(SheetTabs, SelectingAddingRenamingMovingAndDeletingReachTheFile)
{
    PadEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    // A tap on B's tab shows B; the title's lower line follows.
    Posts posts;
    e.harness.tap(e.harness.pointInView(e.strip(), { e.strip().XFromTabIndex(1) + 30.0, 20 }));
    e.harness.advance(0.2);
    EXPECT_EQ(e.shown(), "B");
    EXPECT_EQ(e.book().GetActiveWorksheetIndex(), 3u) << "selecting does not change the active sheet";

    // "+": the prompt 0.1 s later with the first free name.
    e.post(ScrollingTabView::kNewTab());
    UIAlertView* prompt = e.tabs().newSheetPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(Utf8(prompt->textFieldAtIndex(0)->text()), "Sheet1");
    ASSERT_TRUE(e.harness.tapAlertButton(1));
    EXPECT_EQ(e.tabNames(), (std::vector<std::string> { "A", "B", "C", "Sheet1" }));
    EXPECT_EQ(e.strip().selectedTabIndex(), 3);
    EXPECT_EQ(e.shown(), "Sheet1");
    EXPECT_EQ(Utf8(e.tabs().getNewWorksheetName()), "Sheet2");

    // Rename A (tab 0) to "Alpha": formulas naming A follow.
    e.strip().setSelectedTabIndex(0);
    e.post(ScrollingTabView::kTabSelectionChanged());
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(ScrollingTabView::kTabNameKey, String::Create(u"Alpha"));
    e.post(ScrollingTabView::kTabRenamed(), info.get(), &e.strip());
    EXPECT_EQ(e.tabNames()[0], "Alpha");

    // Move tab 0 (Alpha) to tab 2: after C, the hidden H in its place.
    Ref<Dictionary> order = Dictionary::Create();
    order->Set(ScrollingTabView::kInitialIndexKey, Number::CreateInteger(0));
    order->Set(ScrollingTabView::kFinalIndexKey, Number::CreateInteger(2));
    e.strip().setSelectedTabIndex(2);
    e.post(ScrollingTabView::kTabsOrderChanged(), order.get());
    EXPECT_EQ(e.shown(), "Alpha") << "the grid keeps its sheet";

    // Delete B (tab 0 now, the strip removes the tab first).
    e.strip().setSelectedTabIndex(0);
    e.strip().deleteTabAtIndex(0);
    e.harness.advance(0.2);
    EXPECT_EQ(e.strip().selectedTabIndex(), 0);
    EXPECT_EQ(e.shown(), "C") << "the tab that took its place";
    EXPECT_EQ(e.book().GetSheetName(e.book().GetActiveWorksheetIndex())->UTF8(), "C");

    // H keeps its place and state; C's formula naming the renamed sheet
    // names it still, the one beside it is left as it was (the deleted B's
    // reference other programs read as #REF!); the new sheet is empty.
    EXPECT_EQ(e.saved(),
        "H hidden A1=3\n"
        "C visible A1==B!A1+H!A1;A2==Alpha!A1&\"x\"\n"
        "Alpha visible A1=2\n"
        "Sheet1 visible \n");
}

TEST(SheetTabs, NamesAreRefusedWithTheirAlerts)
{
    PadEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    const struct {
        std::u16string name;
        const char* alert;
    } kCases[] = {
        { u"b", "Rename Failed" },
        { u"C", "Rename Failed" },
        { std::u16string(32, u'n'), "Rename Failed" },
        { u"a:b", "Rename Failed" },
        { u"[x]", "Rename Failed" },
        { u"'x'", "Rename Failed" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(c.name));
        const size_t before = e.harness.alerts().size();
        EXPECT_FALSE(e.tabs().renameWorksheet(3, String::Create(c.name).get()));
        ASSERT_EQ(e.harness.alerts().size(), before + 1);
        EXPECT_EQ(e.harness.alerts().back()->title(), c.alert);
        e.harness.tapAlertButton(0);
        EXPECT_EQ(e.book().GetSheetName(3)->UTF8(), "C");
        EXPECT_FALSE(e.tabs().newSheetWithName(String::Create(c.name).get()));
        e.harness.tapAlertButton(0);
        EXPECT_EQ(e.book().GetWorksheetCount(), 4u);
    }
    EXPECT_TRUE(e.tabs().renameWorksheet(3, String::Create(std::u16string(31, u'n')).get()));
    EXPECT_FALSE(e.book().IsDirty() == false);
}

TEST(SheetTabs, TheLastVisibleSheetStaysAndAReadOnlyScreenChangesNothing)
{
    {
        PadEditor e;
        REQUIRE_BOOK(e);
        ASSERT_TRUE(e.editor->workbook());
        EXPECT_TRUE(e.tabs().deleteWorksheet(0));
        EXPECT_TRUE(e.tabs().deleteWorksheet(1));
        EXPECT_EQ(WorksheetTabs::GetWorksheetVisibleCount(e.book()), 1);
        EXPECT_FALSE(e.tabs().deleteWorksheet(1)) << "C, the last visible sheet, with H hidden beside it";
        EXPECT_EQ(e.harness.alerts().back()->title(), "Delete Failed");
        e.harness.tapAlertButton(0);
        EXPECT_EQ(e.book().GetWorksheetCount(), 2u);
        EXPECT_EQ(e.shown(), "C");
        // Control+Page Up and Down walk the visible sheets only.
        EXPECT_FALSE(e.tabs().showAdjacentVisibleSheet(-1));
    }
    PadEditor e(true);
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    EXPECT_TRUE(e.strip().readOnly());
    EXPECT_FALSE(e.tabs().deleteWorksheet(0));
    EXPECT_FALSE(e.tabs().renameWorksheet(0, String::Create(u"Z").get()));
    EXPECT_FALSE(e.tabs().newSheetWithName(String::Create(u"Z").get()));
    EXPECT_FALSE(e.tabs().moveWorksheet(0, 2));
    e.post(ScrollingTabView::kNewTab());
    EXPECT_EQ(e.tabs().newSheetPrompt(), nullptr);
    EXPECT_EQ(e.book().GetWorksheetCount(), 4u);
    EXPECT_FALSE(e.book().IsDirty());
    // Selecting still shows another sheet.
    e.strip().setSelectedTabIndex(0);
    e.post(ScrollingTabView::kTabSelectionChanged());
    EXPECT_EQ(e.shown(), "A");
}

TEST(SheetTabs, ControlPageDownAndUpShowTheNextVisibleSheet)
{
    PadEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    EXPECT_EQ(e.shown(), "C");
    e.harness.pressKey(UIKey::kPageUp, unsigned(kUIKeyModifierControl));
    e.harness.advance(0.1);
    EXPECT_EQ(e.shown(), "B");
    EXPECT_EQ(e.strip().selectedTabIndex(), 1);
    e.harness.pressKey(UIKey::kPageUp, unsigned(kUIKeyModifierControl));
    e.harness.advance(0.1);
    EXPECT_EQ(e.shown(), "A") << "past the hidden H";
    e.harness.pressKey(UIKey::kPageUp, unsigned(kUIKeyModifierControl));
    e.harness.advance(0.1);
    EXPECT_EQ(e.shown(), "A");
    e.harness.pressKey(UIKey::kPageDown, unsigned(kUIKeyModifierControl));
    e.harness.advance(0.1);
    EXPECT_EQ(e.shown(), "B");
}

// 255 sheets: a name of 31 characters, right-to-left and emoji names,
// tab colours with alpha 0, a theme and an indexed colour; then a file
// whose every sheet is hidden.
const char kManySheets[] = R"PY(
import sys, openpyxl
from openpyxl.styles.colors import Color
b = openpyxl.Workbook()
b.active.title = "n" * 31
for i in range(1, 255):
    b.create_sheet("S%d" % i)
b["S1"].title = "\u05D2\u05DC\u05D9\u05D5\u05DF"
b["S2"].title = "\U0001F600 sales"
b["S3"].sheet_properties.tabColor = "00112233"
b["S4"].sheet_properties.tabColor = Color(theme=4)
b["S5"].sheet_properties.tabColor = Color(indexed=10)
for i in range(10, 254):
    b["S%d" % i].sheet_state = "hidden"
b.save(sys.argv[1])
print("made")
)PY";

const char kAllHidden[] = R"PY(
import sys, io, zipfile, openpyxl
b = openpyxl.Workbook()
b.active.title = "One"
b.active["A1"] = 1
b.create_sheet("Two")
raw = io.BytesIO()
b.save(raw)
src = zipfile.ZipFile(raw)
with zipfile.ZipFile(sys.argv[1], "w") as dst:
    for item in src.namelist():
        body = src.read(item)
        if item == "xl/workbook.xml":
            body = body.replace(b'state="visible"', b'state="hidden"')
        dst.writestr(item, body)
print("made")
)PY";

TEST(SheetTabs, HostileWorkbooksOpenWithTheirVisibleSheets)
{
    {
        PadEditor e(false, kManySheets);
        REQUIRE_BOOK(e);
        ASSERT_TRUE(e.editor->workbook());
        EXPECT_EQ(e.book().GetWorksheetCount(), 255u);
        ASSERT_EQ(e.strip().tabs().size(), 11u) << "244 hidden";
        EXPECT_EQ(e.tabNames()[0], std::string(31, 'n'));
        EXPECT_EQ(e.tabNames()[1], "\u05D2\u05DC\u05D9\u05D5\u05DF");
        EXPECT_EQ(e.tabNames()[2], "\U0001F600 sales");
        for (int tab : { 3, 4, 5 }) {
            const GraphicsColor c = e.strip().tabs()[size_t(tab)]->tabColour;
            SCOPED_TRACE(tab);
            for (double v : { c.red, c.green, c.blue, c.alpha }) {
                EXPECT_TRUE(std::isfinite(v));
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 1);
            }
            EXPECT_GT(c.alpha, 0) << "a colour with alpha 0 is the grey 0.9";
        }
        EXPECT_EQ(e.strip().tabs()[3]->tabColour.red, 0.9);
        // The last visible tab maps past the hidden run.
        EXPECT_EQ(WorksheetTabs::WorksheetIndexFromTabIndex(e.book(), 10), 254u);
        e.strip().setSelectedTabIndex(10);
        e.post(ScrollingTabView::kTabSelectionChanged());
        EXPECT_EQ(e.shown(), "S254");
        // A name offered past the taken ones.
        EXPECT_EQ(Utf8(e.tabs().getNewWorksheetName()), "Sheet1");
        e.harness.advance(0.5);
        RefPtr<GraphicsContext> image = e.harness.render(1);
        EXPECT_TRUE(image);
    }
    PadEditor e(false, kAllHidden);
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook()) << "a file whose every sheet is hidden still opens";
    EXPECT_TRUE(e.strip().tabs().empty());
    EXPECT_EQ(e.shown(), "One");
    EXPECT_FALSE(e.tabs().deleteWorksheet(0) && e.tabs().deleteWorksheet(0));
    EXPECT_GE(e.book().GetWorksheetCount(), 1u);
    // A new sheet is the one visible tab.
    EXPECT_TRUE(e.tabs().newSheetWithName(String::Create(u"Seen").get()));
    EXPECT_EQ(e.tabNames(), std::vector<std::string> { "Seen" });
    EXPECT_EQ(e.shown(), "Seen");
}

// A corpus XLS (Sheet1 holding 2345, two empty sheets): the strip's new
// sheet, rename, move and delete saved as an XLS that xlrd reads back.
const char kCopyXls[] = R"PY(
import os, shutil, sys, xlrd
shutil.copyfile(os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus", "poi/spreadsheet/47154.xls"), sys.argv[1])
print("made")
)PY";

const char kReadXls[] = R"PY(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
for s in b.sheets():
    print(s.name, s.visibility, [s.cell_value(r, c) for r in range(s.nrows) for c in range(s.ncols)])
)PY";

TEST(SheetTabs, AnXlsWorkbooksSheetChangesReachTheFileXlrdReads)
{
    if (!std::getenv("KELMO_SHARED_DIR"))
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    PadEditor e(false, kCopyXls, UIScreenProfile::Tablet(), "sheets.xls");
    if (!e.made)
        GTEST_SKIP() << "python3 with xlrd and the corpus are needed";
    ASSERT_TRUE(e.editor->workbook());
    EXPECT_EQ(e.tabNames(), (std::vector<std::string> { "Sheet1", "Sheet2", "Sheet3" }));
    e.post(ScrollingTabView::kNewTab());
    ASSERT_NE(e.tabs().newSheetPrompt(), nullptr);
    EXPECT_EQ(Utf8(e.tabs().newSheetPrompt()->textFieldAtIndex(0)->text()), "Sheet4");
    ASSERT_TRUE(e.harness.tapAlertButton(1));
    e.strip().setSelectedTabIndex(1);
    e.post(ScrollingTabView::kTabSelectionChanged());
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(ScrollingTabView::kTabNameKey, String::Create(u"Totals 2026"));
    e.post(ScrollingTabView::kTabRenamed(), info.get(), &e.strip());
    Ref<Dictionary> order = Dictionary::Create();
    order->Set(ScrollingTabView::kInitialIndexKey, Number::CreateInteger(0));
    order->Set(ScrollingTabView::kFinalIndexKey, Number::CreateInteger(2));
    e.post(ScrollingTabView::kTabsOrderChanged(), order.get());
    EXPECT_EQ(e.tabNames(), (std::vector<std::string> { "Totals 2026", "Sheet3", "Sheet1", "Sheet4" }));
    e.strip().setSelectedTabIndex(1);
    e.strip().deleteTabAtIndex(1);
    e.harness.advance(0.2);
    EXPECT_EQ(e.tabNames(), (std::vector<std::string> { "Totals 2026", "Sheet1", "Sheet4" }));
    ASSERT_TRUE(e.editor->save());
    EXPECT_EQ(sheet_book_fixture::Run("/usr/bin/python3 -c " + Quoted(kReadXls) + " " + Quoted(e.path) + " 2>&1"),
        "Totals 2026 0 []\n"
        "Sheet1 0 [2345.0]\n"
        "Sheet4 0 []\n");
}

// A lone surrogate in a sheet name from a file. XML cannot hold one: an
// XLSX whose workbook part has its bytes (ED A0 80) fails to open with
// "Load Failed". An XLS holds names as UTF-16: a name "B<U+D800>d" opens,
// the strip and the worksheet list draw it, and the sheet is renamed and
// saved as an XLS xlrd reads back.
const char kLoneSurrogateXml[] = R"PY(
import sys, io, zipfile, openpyxl
b = openpyxl.Workbook()
b.active.title = "Bad"
b.create_sheet("Good")
raw = io.BytesIO()
b.save(raw)
src = zipfile.ZipFile(raw)
with zipfile.ZipFile(sys.argv[1], "w") as dst:
    for item in src.namelist():
        body = src.read(item)
        if item == "xl/workbook.xml":
            body = body.replace(b'name="Bad"', b'name="B\xed\xa0\x80d"')
        dst.writestr(item, body)
print("made")
)PY";

const char kCopyFromEnvironment[] = R"PY(
import os, shutil, sys
shutil.copyfile(os.environ["KELMO_TEST_LONE_SURROGATE_XLS"], sys.argv[1])
print("made")
)PY";

TEST(SheetTabs, ALoneSurrogateInASheetNameFromAFile)
{
    {
        PadEditor e(false, kLoneSurrogateXml);
        REQUIRE_BOOK(e);
        EXPECT_FALSE(e.editor->workbook());
        ASSERT_FALSE(e.harness.alerts().empty());
        EXPECT_EQ(e.harness.alerts().back()->title(), "Load Failed");
    }
    // The XLS: made by the engine with a name of a character outside
    // Latin-1 (kept as UTF-16), that character then made a lone surrogate.
    RefPtr<ServiceDocument> made = DocumentService::NewDocument(OfficeFileKind::XLS);
    ASSERT_TRUE(made && made->GetWorkbook());
    Workbook& book = *made->GetWorkbook();
    ASSERT_TRUE(book.RenameWorksheet(0, String::Create(u"B\u05D2d").get()));
    ASSERT_TRUE(book.CreateEmptyWorksheet(String::Create(u"Good").get()));
    DocumentSaveResult written = DocumentService::Write(*made, DocumentWriteFormat::Same);
    ASSERT_TRUE(written.bytes);
    std::string bytes(reinterpret_cast<const char*>(written.bytes->Bytes()), written.bytes->Length());
    const std::string from("B\0\xD2\x05"
                           "d\0",
        6),
        to("B\0\x00\xD8"
           "d\0",
            6);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    char pattern[] = "/tmp/kelmo-lonesurrogate-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string source = std::string(pattern) + "/lone.xls";
    std::ofstream(source, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ::setenv("KELMO_TEST_LONE_SURROGATE_XLS", source.c_str(), 1);
    {
        PadEditor e(false, kCopyFromEnvironment, UIScreenProfile::Tablet(), "lone.xls");
        ASSERT_TRUE(e.made);
        ASSERT_TRUE(e.editor->workbook()) << "a UTF-16 name may hold a lone surrogate";
        ASSERT_EQ(e.strip().tabs().size(), 2u);
        EXPECT_EQ(e.strip().tabs()[0]->tabName, (std::u16string { u'B', char16_t(0xD800), u'd' }));
        e.harness.advance(0.5);
        EXPECT_TRUE(e.harness.render(1));
        EXPECT_GT(e.strip().widthOfTab(0), 60);
        e.editor->viewWorksheets();
        e.harness.advance(1);
        ASSERT_TRUE(e.editor->worksheetList());
        EXPECT_TRUE(e.harness.render(1));
        e.editor->worksheetList()->done();
        e.harness.advance(1);
        EXPECT_TRUE(e.tabs().renameWorksheet(0, String::Create(u"Clean").get()));
        ASSERT_TRUE(e.editor->save());
        EXPECT_EQ(sheet_book_fixture::Run("/usr/bin/python3 -c " + Quoted(kReadXls) + " " + Quoted(e.path) + " 2>&1"),
            "Clean 0 []\nGood 0 []\n");
    }
    ::unsetenv("KELMO_TEST_LONE_SURROGATE_XLS");
    fs::remove_all(pattern);
}

// Keys while an alert is up reach the alert, never the grid: the arrows
// move nothing, typed text lands in the alert's field, Control+Page Down
// shows no other sheet.
TEST(SheetTabs, KeysUnderAnAlertNeverReachTheGrid)
{
    PadEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    const Region before = e.editor->worksheetView()->selectedRegion();
    e.editor->coordTouched();
    e.harness.advance(0.1);
    ASSERT_FALSE(e.harness.alerts().empty());
    UIAlertView& alert = *e.harness.alerts().back();
    for (UIKey key : { UIKey::kDown, UIKey::kRight, UIKey::kPageDown, UIKey::kDown })
        e.harness.pressKey(key);
    e.harness.pressKey(UIKey::kPageUp, unsigned(kUIKeyModifierControl));
    e.harness.typeText("B5");
    e.harness.advance(0.1);
    ASSERT_NE(alert.textFieldAtIndex(0), nullptr);
    EXPECT_EQ(Utf8(alert.textFieldAtIndex(0)->text()), "B5");
    EXPECT_EQ(e.shown(), "C");
    const Region during = e.editor->worksheetView()->selectedRegion();
    EXPECT_EQ(std::make_pair(during.row, during.col), std::make_pair(before.row, before.col));
    e.harness.tapAlertButton(0);
    e.harness.advance(0.2);
    EXPECT_FALSE(e.book().IsDirty());
}

} // namespace sheet_tabs_test
