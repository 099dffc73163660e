// The worksheet list over the phone editor (and the pad's): opened from the
// toolbar's Worksheets item on the shown sheet's page, paged by swipes and
// the page control, a tap opening the sheet shown; edit mode's new, rename
// and delete through the workbook with their refusals (a taken name in any
// case, a name other programs refuse, the last visible sheet), read-only,
// the delete button's corner, rotation in edit mode, Control+W; goldens in
// and out of edit mode, and the saved file read back by openpyxl.

#include "App/Classes/UI/Worksheet/MultipleWorksheetController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIScreen.h"
#include "Graphics/RasterCompare.h"
#include "SheetBookFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kelmo;

namespace sheet_list_test {

using namespace sheet_book_fixture;
using E = WorkSheetEditorViewController;

struct ListEditor : PadEditor {
    explicit ListEditor(bool readOnly = false, const char* maker = kMakeBook, bool pad = false)
        : PadEditor(readOnly, maker, pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
    }
    // Through the toolbar's deferred command, as its item sends it.
    MultipleWorksheetController* open()
    {
        editor->performWithDelay(SheetCommand::kViewWorksheets);
        harness.advance(1);
        return editor->worksheetList();
    }
    MultipleWorksheetController& list() { return *editor->worksheetList(); }
    std::vector<std::string> toolbarTitles()
    {
        std::vector<std::string> out;
        for (const Ref<UIBarButtonItem>& item : list().toolBarView()->items())
            out.push_back(item->title.empty() ? "|" : item->title);
        return out;
    }
    // Taps the toolbar's item of that title where the bar lays it out.
    bool tapItem(const std::string& title)
    {
        UIToolbar& bar = *list().toolBarView();
        const std::vector<GraphicsRect> frames = bar.itemFrames();
        for (size_t i = 0; i < bar.items().size() && i < frames.size(); ++i) {
            if (bar.items()[i]->title != title)
                continue;
            const GraphicsRect& f = frames[i];
            harness.tap(harness.pointInView(bar, { f.x + f.width / 2, f.y + f.height / 2 }));
            harness.advance(0.6);
            return true;
        }
        return false;
    }
    std::string pageName() { return Utf8(list().worksheetName()->text()); }
    // The middle of the picture on show.
    GraphicsPoint pictureCentre()
    {
        UIWorksheetThumbView& strip = *list().scrollView();
        // In the strip's content: its bounds start at the offset.
        return harness.pointInView(
            strip, { strip.contentOffset().x + strip.bounds().width / 2, strip.bounds().height / 2 });
    }
    void swipe(double dx)
    {
        const GraphicsPoint from = pictureCentre();
        harness.drag(from, { from.x + dx, from.y }, 0.3, 10);
        harness.advance(1);
    }
    std::vector<UIView*> deleteButtons()
    {
        std::vector<UIView*> out;
        for (UIView* child : list().scrollView()->subviews())
            if (child->tag() == MultipleWorksheetController::kDeleteButtonTag)
                out.push_back(child);
        return out;
    }
    bool deleteButtonsShown()
    {
        std::vector<UIView*> buttons = deleteButtons();
        EXPECT_EQ(buttons.size(), size_t(book().GetWorksheetCount()));
        bool shown = !buttons.empty();
        for (UIView* b : buttons)
            shown = shown && !b->isHidden();
        return shown;
    }
    // Names the current page's prompt, types the text, OK.
    void answerPrompt(const std::string& text)
    {
        UIAlertView* prompt = list().prompt();
        ASSERT_NE(prompt, nullptr);
        prompt->textFieldAtIndex(0)->setText(std::u16string(String::CreateFromUTF8Lossy(text)->View()));
        ASSERT_TRUE(prompt->tapButtonAtIndex(1));
        harness.advance(0.6);
    }
};

void ExpectListGolden(UITestHarness& harness, const std::string& stem)
{
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "SheetEditor" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-sheeteditor";
    fs::create_directories(out);
    const std::string name = stem + ".png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
    EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / name) << " and its -diff.png";
}

TEST(SheetList, OpensOnTheShownSheetPagesAndATapOpensTheSheet)
{
    ListEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    EXPECT_EQ(e.shown(), "C");
    ASSERT_TRUE(e.open());
    EXPECT_TRUE(e.harness.window().viewWithTag(MultipleWorksheetController::kRootViewTag))
        << "the root's tag keeps the document open behind the list";
    EXPECT_EQ(e.list().pageControl()->numberOfPages(), 4);
    EXPECT_EQ(e.list().pageControl()->currentPage(), 3);
    EXPECT_EQ(e.pageName(), "C");
    EXPECT_EQ(e.toolbarTitles(), (std::vector<std::string> { "Edit", "|", "Done" }));
    // Every sheet has its picture and its hidden delete button; the grid
    // is back on C at its offset.
    EXPECT_EQ(e.deleteButtons().size(), 4u);
    EXPECT_FALSE(e.deleteButtonsShown());
    EXPECT_EQ(e.shown(), "C");
    const GraphicsRect page = e.list().scrollView()->bounds();
    EXPECT_EQ(e.list().scrollView()->contentSize().width, page.width * 4);
    EXPECT_EQ(e.list().scrollView()->contentOffset().x, page.width * 3);

    // A swipe right shows B (the hidden H is a page of its own before it).
    e.swipe(page.width * 0.6);
    EXPECT_EQ(e.list().pageControl()->currentPage(), 2);
    EXPECT_EQ(e.pageName(), "B");
    e.swipe(page.width * 0.6);
    EXPECT_EQ(e.pageName(), "H");
    e.swipe(-page.width * 0.6);
    EXPECT_EQ(e.pageName(), "B");
    // A two-finger tap and a tap in the delete button's corner open nothing.
    e.harness.touchDown(1, e.pictureCentre());
    e.harness.touchDown(2, { e.pictureCentre().x + 30, e.pictureCentre().y });
    e.harness.touchUp(1, e.pictureCentre());
    e.harness.touchUp(2, { e.pictureCentre().x + 30, e.pictureCentre().y });
    e.harness.advance(0.6);
    ASSERT_TRUE(e.editor->worksheetList());
    const GraphicsRect frame = UIWorksheetThumbView::worksheetFrame();
    UIWorksheetThumbView& strip = *e.list().scrollView();
    e.harness.tap(e.harness.pointInView(strip, { strip.contentOffset().x + frame.x + 2, 2 }));
    e.harness.advance(0.6);
    ASSERT_TRUE(e.editor->worksheetList()) << "the corner takes no tap";

    e.harness.tap(e.pictureCentre());
    e.harness.advance(1);
    EXPECT_FALSE(e.editor->worksheetList());
    EXPECT_EQ(e.shown(), "B");
    EXPECT_FALSE(e.book().IsDirty()) << "browsing changes nothing";

    // The page control's tap moves a page and names it; Done opens it.
    ASSERT_TRUE(e.open());
    EXPECT_EQ(e.pageName(), "B");
    UIPageControl& dots = *e.list().pageControl();
    const GraphicsRect dot = dots.rectForPage(dots.currentPage());
    e.harness.tap(e.harness.pointInView(dots, { dot.x + dot.width + 12, dot.y + dot.height / 2 }));
    e.harness.advance(1);
    EXPECT_EQ(e.pageName(), "C");
    ASSERT_TRUE(e.tapItem("Done"));
    EXPECT_FALSE(e.editor->worksheetList());
    EXPECT_EQ(e.shown(), "C");
}

TEST(SheetList, EditModeAddsRenamesAndDeletesThroughTheWorkbook)
{
    ListEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.tapItem("Edit"));
    EXPECT_TRUE(e.list().editing());
    EXPECT_EQ(e.toolbarTitles(), (std::vector<std::string> { "New Sheet", "Rename Sheet", "|", "Done" }));
    EXPECT_TRUE(e.deleteButtonsShown());

    // The corner beside the delete button takes no tap in edit mode either.
    {
        const GraphicsRect frame = UIWorksheetThumbView::worksheetFrame();
        UIWorksheetThumbView& strip = *e.list().scrollView();
        e.harness.tap(e.harness.pointInView(strip, { strip.contentOffset().x + frame.x + 20, frame.y }));
        e.harness.advance(0.6);
        ASSERT_TRUE(e.editor->worksheetList());
        EXPECT_EQ(e.book().GetWorksheetCount(), 4u);
    }
    // Rename C: the prompt starts with its name; taken names in any case,
    // its own included, and names other programs refuse stay out.
    ASSERT_TRUE(e.tapItem("Rename Sheet"));
    ASSERT_NE(e.list().prompt(), nullptr);
    EXPECT_EQ(e.list().prompt()->tag(), MultipleWorksheetController::kRenameAlertTag);
    EXPECT_EQ(Utf8(e.list().prompt()->textFieldAtIndex(0)->text()), "C");
    const struct {
        const char* name;
        const char* title;
    } kRefused[] = { { "b", "Error" }, { "c", "Error" }, { "a:b", "Rename Failed" }, { "[x]", "Rename Failed" },
        { "'x'", "Rename Failed" }, { "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "Rename Failed" } };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.name);
        if (!e.list().prompt())
            e.list().renameSheet();
        e.answerPrompt(c.name);
        ASSERT_EQ(e.harness.alerts().size(), 1u) << "the prompt gone, its refusal up";
        EXPECT_EQ(e.harness.alerts().back()->title(), c.title);
        e.harness.tapAlertButton(0);
        EXPECT_EQ(e.book().GetSheetName(3)->UTF8(), "C");
    }
    EXPECT_FALSE(e.book().IsDirty());
    // An empty name closes the prompt and changes nothing.
    e.list().renameSheet();
    e.answerPrompt("");
    EXPECT_TRUE(e.harness.alerts().empty());
    e.list().renameSheet();
    e.answerPrompt("Costs");
    EXPECT_EQ(e.book().GetSheetName(3)->UTF8(), "Costs");
    EXPECT_EQ(e.pageName(), "Costs");
    EXPECT_TRUE(e.list().editing()) << "a rename stays on the list";
    EXPECT_TRUE(e.deleteButtonsShown());

    // Delete A (page 0): its button asks, OK deletes; the page control
    // keeps its page within the new count.
    e.list().pageControl()->setCurrentPage(0);
    e.list().doChangePageWithAnimation(false);
    EXPECT_EQ(e.pageName(), "A");
    UIView* button = e.deleteButtons()[0];
    e.harness.tap(e.harness.pointInView(*button, { 12, 12 }));
    e.harness.advance(0.3);
    ASSERT_FALSE(e.harness.alerts().empty());
    EXPECT_EQ(e.harness.alerts().back()->title(), "Delete Sheet");
    EXPECT_EQ(e.book().GetWorksheetCount(), 4u) << "asked first";
    ASSERT_TRUE(e.harness.tapAlertButton(1));
    e.harness.advance(0.3);
    EXPECT_EQ(e.book().GetWorksheetCount(), 3u);
    EXPECT_EQ(e.pageName(), "H");
    EXPECT_EQ(e.deleteButtons().size(), 3u);
    EXPECT_TRUE(e.deleteButtonsShown());
    // Deleting the sheet on the last page leaves the control on the new
    // last page.
    e.list().pageControl()->setCurrentPage(2);
    e.list().doChangePageWithAnimation(false);
    EXPECT_EQ(e.pageName(), "Costs");
    e.list().deleteSheet();
    ASSERT_TRUE(e.harness.tapAlertButton(1));
    e.harness.advance(0.3);
    EXPECT_EQ(e.list().pageControl()->currentPage(), 1);
    EXPECT_EQ(e.pageName(), "B");

    // New Sheet proposes the first free name; OK adds it, shows it and
    // closes the list.
    ASSERT_TRUE(e.tapItem("New Sheet"));
    ASSERT_NE(e.list().prompt(), nullptr);
    EXPECT_EQ(Utf8(e.list().prompt()->textFieldAtIndex(0)->text()), "Sheet1");
    e.answerPrompt("b");
    EXPECT_EQ(e.harness.alerts().back()->title(), "Error") << "B, in other case";
    e.harness.tapAlertButton(0);
    ASSERT_TRUE(e.editor->worksheetList());
    e.list().newSheet();
    e.answerPrompt("Sheet1");
    e.harness.advance(1);
    EXPECT_FALSE(e.editor->worksheetList());
    EXPECT_EQ(e.shown(), "Sheet1");
    EXPECT_EQ(e.saved(), "H hidden A1=3\nB visible A1==A!A1*10\nSheet1 visible \n");
}

TEST(SheetList, TheLastVisibleSheetStaysAndProposedNamesSkipTakenOnes)
{
    ListEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    ASSERT_TRUE(e.tabs().renameWorksheet(0, String::Create(u"sheet1").get()));
    ASSERT_TRUE(e.tabs().renameWorksheet(2, String::Create(u"SHEET2").get()));
    ASSERT_TRUE(e.open());
    EXPECT_EQ(Utf8(e.list().getNewWorksheetName()), "Sheet3") << "taken in other case";
    // Delete every visible sheet but C; then C stays, H may go.
    for (const char* name : { "sheet1", "SHEET2" }) {
        for (uint32_t i = 0; i < e.book().GetWorksheetCount(); ++i) {
            if (e.book().GetSheetName(i)->UTF8() == name)
                e.list().pageControl()->setCurrentPage(long(i));
        }
        e.list().doChangePageWithAnimation(false);
        ASSERT_EQ(e.pageName(), name);
        e.list().deleteSheet();
        ASSERT_TRUE(e.harness.tapAlertButton(1));
        e.harness.advance(0.3);
    }
    ASSERT_EQ(e.book().GetWorksheetCount(), 2u);
    e.list().pageControl()->setCurrentPage(1);
    e.list().doChangePageWithAnimation(false);
    ASSERT_EQ(e.pageName(), "C");
    e.list().deleteSheet();
    ASSERT_TRUE(e.harness.tapAlertButton(1));
    e.harness.advance(0.3);
    ASSERT_FALSE(e.harness.alerts().empty());
    EXPECT_EQ(e.harness.alerts().back()->message(), "You cannot delete the last sheet!");
    e.harness.tapAlertButton(0);
    EXPECT_EQ(e.book().GetWorksheetCount(), 2u);
    e.list().pageControl()->setCurrentPage(0);
    e.list().doChangePageWithAnimation(false);
    ASSERT_EQ(e.pageName(), "H");
    e.list().deleteSheet();
    ASSERT_TRUE(e.harness.tapAlertButton(1));
    e.harness.advance(0.3);
    EXPECT_EQ(e.book().GetWorksheetCount(), 1u) << "a hidden sheet may go while a visible one stays";
    e.list().done();
    e.harness.advance(1);
    EXPECT_EQ(e.shown(), "C");
    // The formulas keep naming the deleted sheets (other programs read
    // those references as #REF!).
    EXPECT_EQ(e.saved(), "C visible A1==SHEET2!A1+'H'!A1;A2==sheet1!A1&\"x\"\n");
}

TEST(SheetList, ReadOnlyDoneEditModeRotationAndControlW)
{
    {
        ListEditor e(true);
        REQUIRE_BOOK(e);
        ASSERT_TRUE(e.editor->workbook());
        ASSERT_TRUE(e.open());
        EXPECT_EQ(e.toolbarTitles(), (std::vector<std::string> { "|", "Done" }));
        e.list().edit();
        e.list().newSheet();
        e.list().renameSheet();
        e.list().deleteSheet();
        EXPECT_FALSE(e.list().editing());
        EXPECT_EQ(e.list().prompt(), nullptr);
        e.swipe(e.list().scrollView()->bounds().width * 0.6);
        ASSERT_TRUE(e.tapItem("Done"));
        EXPECT_FALSE(e.editor->worksheetList());
        EXPECT_EQ(e.shown(), "B");
        EXPECT_FALSE(e.book().IsDirty());
    }
    ListEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.open());
    // Done in edit mode only leaves it; a second Done opens the sheet.
    e.list().edit();
    e.list().done();
    EXPECT_FALSE(e.list().editing());
    EXPECT_FALSE(e.deleteButtonsShown());
    ASSERT_TRUE(e.editor->worksheetList());
    // A rotation in edit mode: the frames follow the new bounds and the
    // delete buttons stay offered.
    e.list().edit();
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    e.editor->didRotateFromInterfaceOrientation();
    e.harness.advance(0.5);
    const GraphicsRect bounds = UIScreen::mainScreen().bounds();
    EXPECT_EQ(e.list().scrollView()->frame().width, bounds.width);
    EXPECT_EQ(e.list().toolBarView()->frame().y, bounds.height - 40);
    EXPECT_EQ(e.list().scrollView()->contentSize().width, bounds.width * 4);
    EXPECT_TRUE(e.list().editing());
    EXPECT_TRUE(e.deleteButtonsShown());
    EXPECT_EQ(e.pageName(), "C");
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    e.editor->didRotateFromInterfaceOrientation();
    e.harness.advance(0.5);
    // Control+W with the list up: the list goes with the document.
    e.harness.pressKey("w", unsigned(kUIKeyModifierControl));
    e.harness.advance(1);
    EXPECT_FALSE(e.editor->worksheetList());
    EXPECT_EQ(e.ended, E::kEndedClosed);
}

// Pictures made again and again (each rename, deletion and rotation does
// it): one picture and one button a sheet, the grid back on its sheet.
TEST(SheetList, RebuildsKeepOnePictureASheet)
{
    ListEditor e;
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.open());
    for (int i = 0; i < 12; ++i)
        e.list().loadScrollViews(false);
    EXPECT_EQ(e.list().scrollView()->subviews().size(), 8u);
    EXPECT_EQ(e.deleteButtons().size(), 4u);
    EXPECT_EQ(e.shown(), "C");
    e.list().done();
    e.harness.advance(1);
    EXPECT_FALSE(e.editor->worksheetList());
}

// A thousand sheets: a page each, pictures only for the pages near the one
// shown (a thousand bitmaps of the screen's size would not fit), drawn as
// the pages come and freed as they go.
const char kThousandSheets[] = R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
b.active.title = "S0"
b.active["A1"] = 0
for i in range(1, 1000):
    b.create_sheet("S%d" % i)["A1"] = i
b.active = 999
b.save(sys.argv[1])
print("made")
)PY";

TEST(SheetList, AThousandSheetsKeepAHandfulOfPictures)
{
    ListEditor e(false, kThousandSheets);
    REQUIRE_BOOK(e);
    ASSERT_TRUE(e.editor->workbook());
    ASSERT_TRUE(e.open());
    MultipleWorksheetController& list = e.list();
    EXPECT_EQ(list.pageControl()->numberOfPages(), 1000);
    EXPECT_EQ(e.pageName(), "S999");
    auto drawn = [&] {
        std::vector<size_t> pages;
        for (size_t i = 0; i < 1000; ++i)
            if (list.pictureAt(i) && list.pictureAt(i)->image())
                pages.push_back(i);
        return pages;
    };
    EXPECT_EQ(drawn(), (std::vector<size_t> { 997, 998, 999 }));
    list.pageControl()->setCurrentPage(500);
    list.doChangePageWithAnimation(false);
    EXPECT_EQ(e.pageName(), "S500");
    EXPECT_EQ(drawn(), (std::vector<size_t> { 498, 499, 500, 501, 502 }));
    EXPECT_EQ(e.shown(), "S999") << "the grid is put back after drawing";
    // A swipe brings the next page's neighbour in.
    e.swipe(-list.scrollView()->bounds().width * 0.6);
    EXPECT_EQ(e.pageName(), "S501");
    EXPECT_EQ(drawn(), (std::vector<size_t> { 499, 500, 501, 502, 503 }));
    e.harness.tap(e.pictureCentre());
    e.harness.advance(1);
    EXPECT_EQ(e.shown(), "S501");
}

TEST(SheetList, GoldenLists)
{
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        ListEditor e(false, kMakeBook, pad);
        REQUIRE_BOOK(e);
        ASSERT_TRUE(e.open());
        e.harness.advance(1);
        const std::string idiom = pad ? "pad" : "phone";
        ExpectListGolden(e.harness, "sheet-list-" + idiom);
        e.list().edit();
        e.harness.advance(1);
        ExpectListGolden(e.harness, "sheet-list-edit-" + idiom);
    }
}

} // namespace sheet_list_test
