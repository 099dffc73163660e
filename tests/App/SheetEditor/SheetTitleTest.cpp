// The sheet editor's two-line title in its navigation bar, on both idioms:
// where it sits, the file name above and the sheet name below, setTitle
// against a change of sheet, a tap that edits the shown cell, the labels'
// frames, and long and right-to-left titles rendered.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorksheetTitleView.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace kelmo;

namespace sheet_title_test {

// Turns UTF-16 label text into a narrow string, so the checks can compare it with plain literals
// and a failure prints readable text.
std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Each TEST_P runs once per profile given at the end, with a new editor, navigation controller and
// harness window every time.
class SheetTitleTest : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    SheetTitleTest() : m_harness(GetParam()) { }
    void SetUp() override
    {
        // A skip or failed ASSERT in SetUp keeps the test body from running, but googletest still
        // calls TearDown. TearDown therefore touches only the harness and never assumes an editor.
        KELMO_SKIP_WITHOUT_CORPUS();
        const std::string path = (test::CorpusRoot() / "generated/gen-xlsx-openpyxl.xlsx").string();
        WorkSheetEditorViewController::Setup setup;
        // The open callback writes through this pointer to m_book, so that member must outlive the
        // editor holding the callback. It does: members are destroyed in reverse order of
        // declaration, and m_book stands before m_editor.
        RefPtr<Workbook>* book = &m_book;
        setup.open = [path, book](const String*) {
            DocumentService::OpenRequest request;
            FileManager::ReadStatus unread;
            DocumentOpenResult opened = DocumentService::OpenFile(path, request, &unread);
            // After a failed open m_book stays null, and the ASSERT_TRUE below stops the test
            // before anything uses it.
            if (opened.document)
                *book = opened.document->GetWorkbook();
            return opened;
        };
        m_editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        m_entry = SpreadSheetObject::Create();
        // This name differs on purpose from the name of the file on disk, so the upper line can
        // match only if it is taken from the entry and not from the path.
        m_entry->name = String::Create(u"Quarterly.xlsx");
        m_editor->sheet = m_entry;
        m_editor->supportsAutoSave = false;
        m_navigation = UINavigationController::controllerWithRootViewController(*m_editor);
        m_harness.window().setRootViewController(m_navigation.get());
        m_harness.advance(1);
        ASSERT_EQ(m_editor->loadCount(), 1);
        ASSERT_TRUE(m_book);
        // showSheet(1) needs a second worksheet, as indexes count from 0.
        ASSERT_GE(m_book->GetWorksheetCount(), 2u);
    }
    void TearDown() override
    {
        // Takes the editor out of the window, then lets the clock run while the fixture's members
        // still exist, so that work already queued does not meet destroyed objects.
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
    }
    // Looks the view up afresh at each call, because the navigation item may be given another one.
    // The result is null when there is no title view or one of another type; upper() and lower()
    // need it non-null.
    WorksheetTitleView* title()
    {
        return dynamic_cast<WorksheetTitleView*>(m_editor->navigationItem().titleView.get());
    }
    std::string upper() { return Utf8(static_cast<UILabel*>(title()->viewWithTag(1))->text()); }
    std::string lower() { return Utf8(static_cast<UILabel*>(title()->viewWithTag(2))->text()); }
    // The index is set first, so the new sheet is already current when the screen hears of the
    // change. Calling these the other way round would announce the old sheet.
    void showSheet(int32_t index)
    {
        m_editor->gridController()->setWorksheetIndex(index);
        m_editor->sheetScreen()->worksheetDidChange();
        m_harness.advance(0.1);
    }

    // Declared first and so destroyed last, after the editor and the navigation controller that
    // were shown in its window.
    UITestHarness m_harness;
    RefPtr<Workbook> m_book;
    RefPtr<WorkSheetEditorViewController> m_editor;
    RefPtr<SpreadSheetObject> m_entry;
    RefPtr<UINavigationController> m_navigation;
};

TEST_P(SheetTitleTest, FileNameAboveSheetNameBelowAtItsPlaceInTheBar)
{
    ASSERT_TRUE(title());
    EXPECT_EQ(upper(), "Quarterly.xlsx");
    EXPECT_EQ(lower(), "Types");
    // The bar keeps the view between its items, never wider than the
    // screen made it.
    const GraphicsRect bar = m_navigation->navigationBar().bounds();
    EXPECT_GE(title()->frame().x, 0);
    EXPECT_LE(title()->frame().x + title()->frame().width, bar.width);
    // The 170 is a margin of 85 on each side. The bar may narrow the view further, so this is an
    // upper limit and not an exact width.
    EXPECT_LE(title()->frame().width, bar.width - 170);
    EXPECT_DOUBLE_EQ(title()->frame().height, bar.height);
    // The bar shows that view, where the screen put it.
    EXPECT_EQ(m_navigation->navigationBar().titleViewShown(), title());
    // The fonts: bold 17 above, the system font at 14 below.
    EXPECT_DOUBLE_EQ(title()->mainLabel().font().pointSize(), 17);
    EXPECT_DOUBLE_EQ(title()->subLabel().font().pointSize(), 14);
    // The labels follow the size the bar gave, by the next layout pass.
    title()->layoutIfNeeded();
    // The labels drop any fraction of the width, so the expected width is rounded down too. Each
    // label takes half the bar's height, the lower one starting where the upper ends.
    const double w = std::floor(title()->frame().width);
    EXPECT_EQ(title()->mainLabel().frame(), (GraphicsRect { 0, 0, w, bar.height / 2 }));
    EXPECT_EQ(title()->subLabel().frame(), (GraphicsRect { 0, bar.height / 2, w, bar.height / 2 }));
}

TEST_P(SheetTitleTest, SetTitleThenASheetChangeShowsTheFileNameAgain)
{
    // The given title replaces the upper line only. It lasts until the sheet changes, which clears
    // the override and brings back the entry's name.
    m_editor->sheetScreen()->setTitle(u"Budget 2027");
    EXPECT_EQ(upper(), "Budget 2027");
    EXPECT_EQ(lower(), "Types");
    showSheet(1);
    EXPECT_EQ(upper(), "Quarterly.xlsx");
    EXPECT_EQ(lower(), "Formats");
    EXPECT_FALSE(m_editor->sheetScreen()->titleOverride());
    showSheet(0);
    EXPECT_EQ(lower(), "Types");
    m_editor->sheetScreen()->setWorksheetTitleName(u"Renamed");
    EXPECT_EQ(lower(), "Renamed");
}

TEST_P(SheetTitleTest, ATapOnTheTitleEditsTheShownCell)
{
    GridView& grid = *m_editor->worksheetView();
    // RegionMake takes the row before the column, counted from 0, so this is the single cell B31.
    // GetEditString below takes the column first, hence its (1, 30).
    Region cell = RegionMake(30, 1, 1, 1, false, false);
    grid.selectRegion(cell);
    UIView* shown = m_navigation->navigationBar().titleViewShown();
    ASSERT_TRUE(shown);
    m_harness.tap(m_harness.pointInView(*shown, { shown->bounds().width / 2, shown->bounds().height / 2 }));
    m_harness.advance(0.4);
    EXPECT_TRUE(m_editor->formulaBarView()->formulaField().isFirstResponder());
    // Typed text goes to the first responder, so it reaches the cell only if the tap moved the
    // focus to the formula field. Return commits it, and the check then reads the workbook itself,
    // not what the screen shows.
    m_harness.typeText("17");
    m_harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(Utf8(m_book->FindWorksheetByIndex(uint32_t(m_editor->gridController()->currentWorksheetIndex()))
                       ->GetEditString(1, 30)
                       ->View()),
        "17");
}

TEST_P(SheetTitleTest, LabelsTakeWholePointsAndLongOrRightToLeftTitlesRender)
{
    // No layout pass is asked for here: the labels must have their frames straight from
    // initWithFrame. A width of 43.5 gives 43, and a height of 44 puts the lower label at 22.
    Ref<WorksheetTitleView> narrow = WorksheetTitleView::initWithFrame({ 0, 0, 43.5, 44 });
    EXPECT_DOUBLE_EQ(narrow->mainLabel().frame().width, 43);
    EXPECT_DOUBLE_EQ(narrow->subLabel().frame().width, 43);
    EXPECT_DOUBLE_EQ(narrow->subLabel().frame().y, 22);
    // A text far wider than any bar, right-to-left letters with a left-to-right ending, and an
    // empty text. Each goes into both lines.
    const std::u16string kTitles[] = { std::u16string(10000, u'W'),
        u"\u05d3\u05d5\u05d7 \u05e8\u05d1\u05e2\u05d5\u05e0\u05d9 \u0645\u0627\u0644\u064a.xlsx", u"" };
    for (const std::u16string& text : kTitles) {
        m_editor->sheetScreen()->setTitle(text);
        m_editor->sheetScreen()->setWorksheetTitleName(text);
        m_harness.advance(0.1);
        RefPtr<GraphicsContext> shot = m_harness.render();
        ASSERT_TRUE(shot);
        // The title stays inside the bar whatever its text.
        const GraphicsRect bar = m_navigation->navigationBar().bounds();
        EXPECT_GE(title()->frame().x, 0);
        EXPECT_LE(title()->frame().x + title()->frame().width, bar.width);
    }
    const std::string idiom = GetParam().idiom == UIUserInterfaceIdiom::kPad ? "pad" : "phone";
    // The loop ended with empty text in both lines, so ordinary titles are put back before the
    // picture is written.
    m_editor->sheetScreen()->setTitle(u"Quarterly.xlsx");
    m_editor->sheetScreen()->setWorksheetTitleName(u"Types");
    m_harness.advance(0.1);
    RefPtr<GraphicsContext> shot = m_harness.render();
    ASSERT_TRUE(shot);
    // The idiom in the name keeps the two runs from overwriting each other's picture. Only the
    // writing is checked; the picture is not compared with another.
    const std::string out = testdirs::BuildFolder() + "/sheet-title-" + idiom + ".png";
    EXPECT_TRUE(shot->WritePNG(out));
}

// The frame the screen gives a new title view, for the bar's size.
class TitledScreen final : public WorkSheetViewController {
public:
    // The constructor is private, so every screen is made here and held by a Ref from the start.
    static Ref<TitledScreen> Create() { return adoptRef(new TitledScreen()); }
    UINavigationItem* titleNavigationItem() override { return item.get(); }
    // Read at each call, so a test imitates a rotation by assigning size and asking for the layout
    // again.
    GraphicsSize titleNavigationBarSize() override { return size; }
    std::u16string entryName() const override { return u"Entry.xls"; }
    Ref<UINavigationItem> item = UINavigationItem::Create();
    GraphicsSize size { 320, 44 };

private:
    TitledScreen() : WorkSheetViewController(nullptr, nullptr) { }
};

TEST(SheetTitle, TheTitleViewFrameForTheBarAndBeforeAnyTitleView)
{
    Ref<TitledScreen> screen = TitledScreen::Create();
    // Before the first title view: recorded, nothing shown.
    screen->setTitle(u"Given");
    // Unlike the title, this name is not kept for later: once the view exists its upper line reads
    // "Given" but its lower line is empty.
    screen->setWorksheetTitleName(u"Sheet");
    EXPECT_FALSE(screen->item->titleView);
    screen->setTitleView();
    auto* view = dynamic_cast<WorksheetTitleView*>(screen->item->titleView.get());
    ASSERT_TRUE(view);
    // 320 less 85 on each side leaves 150, starting at x 85.
    EXPECT_EQ(view->frame(), (GraphicsRect { 85, 0, 150, 44 }));
    EXPECT_EQ(Utf8(view->mainLabel().text()), "Given");
    EXPECT_EQ(Utf8(view->subLabel().text()), "");
    // Drops the title set above, so the upper line falls back to entryName().
    screen->handleNameChange();
    view = dynamic_cast<WorksheetTitleView*>(screen->item->titleView.get());
    EXPECT_EQ(Utf8(view->mainLabel().text()), "Entry.xls");
    // A rotation: the frame for the new bar.
    screen->size = { 480, 32 };
    // Resizes the view already in place: 480 - 170 = 310 wide, with the labels laid out again at
    // half of 32.
    screen->layoutTitleView();
    EXPECT_EQ(view->frame(), (GraphicsRect { 85, 0, 310, 32 }));
    EXPECT_EQ(view->subLabel().frame(), (GraphicsRect { 0, 16, 310, 16 }));
    // A bar narrower than the margins, or of no size: an empty frame.
    const GraphicsSize kBars[] = { { 100, 44 }, { std::nan(""), 44 }, { -5, -5 } };
    for (const GraphicsSize& bar : kBars) {
        screen->size = bar;
        screen->setTitleView();
        // setTitleView may have put a new view in the item, so the earlier pointer is not used
        // again.
        view = dynamic_cast<WorksheetTitleView*>(screen->item->titleView.get());
        EXPECT_GE(view->frame().width, 0);
        EXPECT_GE(view->frame().height, 0);
        EXPECT_GE(view->mainLabel().frame().width, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, SheetTitleTest, ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        // googletest needs a distinct name of letters, digits or underscores for each parameter;
        // these end the test names, as in "/Pad".
        return info.param.idiom == UIUserInterfaceIdiom::kPad ? std::string("Pad") : std::string("Phone");
    });

} // namespace sheet_title_test
