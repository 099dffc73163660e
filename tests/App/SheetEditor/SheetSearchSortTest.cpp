// The sheet editor's search bar, Replace and Replace All, the sort panel,
// frozen panes and links, driven through the screen and read back from the
// saved file with openpyxl.

#include "SheetBookFixture.h"

#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/Worksheet/SortRegionViewController.h"
#include "App/OtherSources/EditionSwitches.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UISegmentedControl.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_book_fixture;
using Request = WorkSheetViewController::SearchRequest;

const char kFindBook[] = R"PY(
import sys, openpyxl
from openpyxl.styles import Protection
b = openpyxl.Workbook()
s = b.active
s.title = "S"
s["C3"] = "apple"
s["E5"] = "Pineapple"
s["A7"] = '="app"&"le"'
s["B8"] = "ab.c"
s["C9"] = "abab"
s["D9"] = "bob"
s["E9"] = "locked b"
s["B11"] = "apps"
for row in s.iter_rows(min_row=1, max_row=12, max_col=6):
    for cell in row:
        if cell.coordinate != "E9":
            cell.protection = Protection(locked=False)
s.protection.sheet = True
b.save(sys.argv[1])
print("made")
)PY";

const char kReadCells[] = R"PY(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
for s in b.worksheets:
    for row in s.iter_rows():
        for k in row:
            if k.value is not None:
                print("%s!%s=%r" % (s.title, k.coordinate, k.value))
    print("%s freeze=%s top=%s" % (s.title, s.freeze_panes, s.sheet_view.topLeftCell))
)PY";

struct FindEditor : PadEditor {
    explicit FindEditor(const char* maker = kFindBook, const UIScreenProfile& profile = UIScreenProfile::Tablet())
        : PadEditor(false, maker, profile, "find.xlsx")
    {
    }
    WorkSheetViewController& screen() { return *editor->sheetScreen(); }
    GridView& grid() { return *editor->worksheetView(); }
    std::string selected() { return Utf8(grid().shownText()); }
    void select(int32_t row, int32_t col) { screen().setSelectedRegion(RegionMake(row, col, 1, 1, false, false)); }
    // Control+F, the text typed, the bar's 0.7 s timer waited out.
    void find(const std::string& utf8)
    {
        if (!editor->searchBar())
            harness.pressKey("f", kUIKeyModifierControl);
        ASSERT_TRUE(editor->searchBar());
        editor->searchBar()->searchTextField().setText(u"");
        harness.typeText(utf8);
        harness.advance(0.8);
    }
    void choose(long section, int32_t index)
    {
        SearchFilterObject* filter = editor->searchBar()->searchTypeViewController().filter(section);
        ASSERT_TRUE(filter);
        filter->selectedIndex = index;
    }
    void replacement(const std::u16string& text) { editor->searchBar()->replaceTextField().setText(text); }
    void postBar(const String& name)
    {
        NotificationCenter::Default().Post(name);
        harness.advance(0.1);
    }
    std::string cells()
    {
        EXPECT_TRUE(editor->save());
        return Run("/usr/bin/python3 -c " + Quoted(kReadCells) + " " + Quoted(path) + " 2>&1");
    }
    Worksheet& sheet() { return *editor->gridController()->currentWorksheet(); }
    std::string text(int32_t col, int32_t row) { return sheet().GetEditString(col, row)->UTF8(); }
};

Request Make(std::u16string text, int32_t type, bool exact = false, std::u16string replacement = u"x")
{
    Request request;
    request.text = std::move(text);
    request.replacement = std::move(replacement);
    request.typeIndex = type;
    request.caseSensitive = exact;
    return request;
}

TEST(SheetSearchRules, ReplaceTestAndReplacedText)
{
    struct Case {
        std::u16string cell, text;
        int32_t type;
        bool exact;
        bool passes;
        std::u16string replaced;
    };
    const Case cases[] = {
        // Only the matched part changes (the whole cell only for Whole Word).
        { u"abc", u"b", 0, false, true, u"axc" },
        { u"text 12", u"TEXT 1", 0, false, true, u"x2" },
        { u"abcb", u"B", 0, false, true, u"axcx" },
        { u"abcb", u"B", 0, true, false, u"" },
        { u"abab", u"ab", 2, false, true, u"abx" },
        { u"abab", u"ab", 1, false, true, u"xab" },
        { u"bab", u"ab", 1, false, false, u"" },
        { u"ABC", u"abc", 3, false, true, u"x" },
        { u"abc d", u"abc", 3, false, false, u"" },
        // Regular-expression characters are literal.
        { u"ab.c", u".", 0, false, true, u"abxc" },
        { u"abc", u".*", 0, false, false, u"" },
        // Folding is the locale-independent full folding: sharp s, the
        // dotted capital I, final sigma.
        { u"STRASSE", u"straße", 0, false, true, u"x" },
        { u"Stra\u00dfe", u"SS", 0, false, true, u"Straxe" },
        { u"\u0130stanbul", u"i\u0307", 0, false, true, u"xstanbul" },
        { u"\u039f\u0394\u039f\u03a3", u"\u03bf\u03b4\u03bf\u03c2", 3, false, true, u"x" },
        { std::u16string(u"a\0b", 3), std::u16string(u"\0", 1), 0, false, true, u"axb" },
        // An empty text passes only Whole Word on an empty cell.
        { u"abc", u"", 0, false, false, u"" },
        { u"abc", u"", 3, false, false, u"" },
        { u"", u"", 3, false, true, u"x" },
        { u"abc", u"a", 7, false, false, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.cell) + " / " + Utf8(c.text) + " type " + std::to_string(c.type));
        Ref<String> cell = String::Create(c.cell);
        EXPECT_EQ(WorkSheetViewController::IsCellTextMatch(cell.get(), c.text, c.type, c.exact), c.passes);
        const std::optional<std::u16string> out
            = WorkSheetViewController::replacedText(c.cell, Make(c.text, c.type, c.exact));
        EXPECT_EQ(out.has_value(), c.passes);
        if (out) {
            EXPECT_EQ(Utf8(*out), Utf8(c.replaced));
        }
    }
    EXPECT_FALSE(WorkSheetViewController::IsCellTextMatch(nullptr, u"a", 0, false));
    EXPECT_FALSE(WorkSheetViewController::IsCellTextMatch(nullptr, u"", 3, false));
    // The bar's items as the worksheet's search codes.
    EXPECT_EQ(WorkSheetViewController::searchMatchKind(0), 3);
    EXPECT_EQ(WorkSheetViewController::searchMatchKind(1), 1);
    EXPECT_EQ(WorkSheetViewController::searchMatchKind(2), 2);
    EXPECT_EQ(WorkSheetViewController::searchMatchKind(3), 0);
    EXPECT_EQ(WorkSheetViewController::searchMatchKind(4), -1);
    EXPECT_EQ(WorkSheetViewController::searchLookIn(0), 2);
    EXPECT_EQ(WorkSheetViewController::searchLookIn(1), 0);
    EXPECT_EQ(WorkSheetViewController::searchLookIn(2), 1);
    EXPECT_EQ(WorkSheetViewController::searchLookIn(-1), -1);
}

TEST(SheetSearch, BarWalksTheMatchesForwardAndBack)
{
    FindEditor f;
    REQUIRE_BOOK(f);
    f.select(10, 5);
    f.find("apple");
    SearchBarView* bar = f.editor->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->tag(), WorkSheetViewController::kSearchBarTag);
    EXPECT_EQ(f.editor->view()->viewWithTag(WorkSheetViewController::kSearchBarTag), bar);
    ASSERT_TRUE(bar->searchTypeViewController().filter(2));
    EXPECT_EQ(Utf8(bar->searchTypeViewController().filter(2)->header), "Search Location");
    EXPECT_EQ(bar->searchTypeViewController().filter(2)->items.size(), 3u);
    // A new search begins at A1 whatever is selected; the value of A7's
    // formula matches under "Value and Formula".
    EXPECT_EQ(f.selected(), "C3");
    EXPECT_EQ(Utf8(f.screen().searchStatus()), "3 matches for apple");
    f.postBar(SearchBarView::kSearchNext());
    EXPECT_EQ(f.selected(), "E5");
    f.postBar(SearchBarView::kSearchNext());
    EXPECT_EQ(f.selected(), "A7");
    // Nothing after A7: the start went back to A1.
    EXPECT_EQ(f.screen().searchColStart(), 0);
    EXPECT_EQ(f.screen().searchRowStart(), 0);
    f.postBar(SearchBarView::kSearchNext());
    EXPECT_EQ(f.selected(), "C3");
    // Previous right after Next finds the current match again, then
    // stops at the first match: it does not wrap.
    f.postBar(SearchBarView::kSearchPrevious());
    EXPECT_EQ(f.selected(), "C3");
    f.postBar(SearchBarView::kSearchPrevious());
    EXPECT_EQ(f.selected(), "C3");
    // A step back from column A leaves the start before it, held as -1.
    f.select(0, 0);
    f.find("zzz");
    EXPECT_EQ(Utf8(f.screen().searchStatus()), "No matches for zzz");
    EXPECT_EQ(f.selected(), "A1");
    f.find("app");
    f.choose(2, 2);
    f.postBar(SearchBarView::kBeginSearch());
    // Formula only: the formula text holds "app", not "apple"; B11 "apps"
    // follows A7.
    EXPECT_EQ(f.selected(), "C3");
    f.postBar(SearchBarView::kSearchNext());
    EXPECT_EQ(f.selected(), "E5");
    f.postBar(SearchBarView::kSearchNext());
    EXPECT_EQ(f.selected(), "A7");
    EXPECT_EQ(f.screen().searchColStart(), 1);
    f.postBar(SearchBarView::kSearchPrevious());
    EXPECT_EQ(f.selected(), "A7");
    EXPECT_EQ(f.screen().searchColStart(), -1);
    EXPECT_EQ(f.screen().searchRowStart(), 6);
    f.postBar(SearchBarView::kSearchPrevious());
    EXPECT_EQ(f.selected(), "E5");
    // Value only and case-sensitive: E5's "Pineapple" holds "app"; the
    // formula's text is not looked at, its value "apple" is.
    f.choose(2, 1);
    f.choose(0, 1);
    f.find("Pine");
    EXPECT_EQ(f.selected(), "E5");
    f.find("pine");
    EXPECT_EQ(f.selected(), "E5");
    EXPECT_EQ(Utf8(f.screen().searchStatus()), "No matches for pine");
    // A single match: after the new search only a Next step would put the
    // start back, so Next finds nothing and the start stays past it.
    f.find("Pineapple");
    EXPECT_EQ(f.selected(), "E5");
    EXPECT_EQ(f.screen().searchColStart(), 5);
    EXPECT_FALSE(f.screen().searchNext());
    EXPECT_EQ(f.selected(), "E5");
    EXPECT_EQ(f.screen().searchColStart(), 5);
    // Return in the field is Next; Escape removes the bar.
    f.choose(0, 0);
    f.find("apple");
    EXPECT_EQ(f.selected(), "C3");
    f.editor->searchBar()->searchTextField().becomeFirstResponder();
    f.harness.pressKey(UIKey::kReturn);
    f.harness.advance(0.1);
    EXPECT_EQ(f.selected(), "E5");
    f.harness.pressKey("Escape");
    f.harness.advance(0.5);
    f.harness.pressKey("Escape");
    f.harness.advance(0.5);
    EXPECT_EQ(f.editor->searchBar(), nullptr);
    // Notifications with no bar up move nothing.
    f.postBar(SearchBarView::kSearchNext());
    EXPECT_EQ(f.selected(), "E5");
}

TEST(SheetSearch, ReplaceChangesOnlyTheMatchAndReplaceAllEnds)
{
    FindEditor f;
    REQUIRE_BOOK(f);
    f.find("b");
    ASSERT_TRUE(f.editor->searchBar());
    ASSERT_EQ(f.selected(), "B8");
    f.replacement(u"x");
    // Replace on B8 "ab.c": only the b changes, and the walk moves on.
    f.postBar(SearchBarView::kReplaceNext());
    EXPECT_EQ(f.text(1, 7), "ax.c");
    EXPECT_EQ(f.selected(), "C9");
    // A cell that does not pass stays.
    f.select(2, 2);
    f.postBar(SearchBarView::kReplaceNext());
    EXPECT_EQ(f.text(2, 2), "apple");
    // Replace All with a replacement that matches again: one pass, every
    // cell once; the locked E9 is left and said.
    f.select(8, 2);
    f.replacement(u"bb");
    f.postBar(SearchBarView::kReplaceAll());
    EXPECT_EQ(f.text(2, 8), "abbabb");
    EXPECT_EQ(f.text(3, 8), "bbobb");
    EXPECT_EQ(f.text(4, 8), "locked b");
    UIAlertView* alert = f.editor->presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Done");
    EXPECT_NE(alert->message().find("Replaced 2 items"), std::string::npos);
    EXPECT_NE(alert->message().find("1 cell was left"), std::string::npos);
    // The tap on the alert is outside the bar, which goes.
    f.harness.tapAlertButton("OK");
    f.harness.advance(0.5);
    // One undo step takes the whole Replace All back.
    EXPECT_TRUE(f.screen().performUndo());
    EXPECT_EQ(f.text(2, 8), "abab");
    EXPECT_EQ(f.text(3, 8), "bob");
    EXPECT_TRUE(f.screen().performRedo());
    // A formula changes in its formula text only where formulas are
    // looked at; under "Value only" its value's match leaves it.
    f.find("le");
    f.choose(2, 1);
    f.replacement(u"LE");
    f.select(6, 0);
    f.postBar(SearchBarView::kReplaceAll());
    EXPECT_EQ(f.text(0, 6), "=\"app\"&\"le\"");
    EXPECT_EQ(f.text(2, 2), "appLE");
    f.harness.tapAlertButton("OK");
    f.harness.advance(0.5);
    f.find("le");
    f.choose(2, 0);
    f.replacement(u"LE");
    f.postBar(SearchBarView::kReplaceAll());
    EXPECT_EQ(f.text(0, 6), "=\"app\"&\"LE\"");
    f.harness.tapAlertButton("OK");
    f.harness.advance(0.5);
    // A sort over the locked E9 of the protected sheet is refused.
    EXPECT_FALSE(f.screen().sortRegion(RegionMake(7, 1, 3, 4, false, false), 0, 0, true));
    EXPECT_EQ(f.text(4, 8), "locked b");
    EXPECT_FALSE(f.screen().lastMessage().empty());
    if (f.editor->presentedAlert()) {
        f.harness.tapAlertButton(0);
        f.harness.advance(0.5);
    }
    const std::string saved = f.cells();
    EXPECT_NE(saved.find("S!B8='ax.c'"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S!C9='abbabb'"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S!D9='bbobb'"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S!E9='locked b'"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S!A7='=\"app\"&\"LE\"'"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S!C3='appLE'"), std::string::npos) << saved;
}

TEST(SheetSearch, HostileSearchTexts)
{
    FindEditor f;
    REQUIRE_BOOK(f);
    // An empty text matches every place of the used area (counted, not
    // walked), a long one none; Replace All of an empty text replaces
    // nothing.
    f.find("a");
    f.editor->searchBar()->searchTextField().setText(u"");
    f.postBar(SearchBarView::kBeginSearch());
    EXPECT_EQ(f.selected(), "A1");
    const int64_t places = int64_t(f.sheet().GetRowCount()) * f.sheet().GetColCount();
    EXPECT_GT(places, 40);
    EXPECT_EQ(Utf8(f.screen().searchStatus()), std::to_string(places) + " matches for ");
    f.postBar(SearchBarView::kReplaceAll());
    EXPECT_EQ(f.editor->presentedAlert(), nullptr);
    f.editor->searchBar()->searchTextField().setText(std::u16string(10000, u'a'));
    f.postBar(SearchBarView::kBeginSearch());
    EXPECT_EQ(Utf8(f.screen().searchStatus()).rfind("No matches", 0), 0u);
    f.editor->searchBar()->searchTextField().setText(u".*");
    f.postBar(SearchBarView::kBeginSearch());
    EXPECT_EQ(Utf8(f.screen().searchStatus()), "No matches for .*");
}

const char kSortBook[] = R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
s = b.active
s.title = "S"
# 1,500 rows in column B, descending, so rows past 999 must move.
for r in range(1, 1501):
    s.cell(row=r, column=2, value=1501 - r)
    s.cell(row=r, column=3, value="t%04d" % (1501 - r))
m = b.create_sheet("M")
m["A1"] = 3
m["A2"] = 1
m["A3"] = 2
m.merge_cells("B2:C2")
r = b.create_sheet("R")
for c in range(1, 6):
    r.cell(row=1, column=c, value=6 - c)
    r.cell(row=2, column=c, value="c%d" % (6 - c))
b.save(sys.argv[1])
print("made")
)PY";

TEST(SheetSort, PanelNarrowsWholeColumnsToTheUsedRowsAndSorts)
{
    FindEditor f(kSortBook);
    REQUIRE_BOOK(f);
    // Whole columns B:C selected.
    f.grid().selectColumn(1, 2);
    f.harness.advance(0.1);
    f.editor->runSheetCommand(SheetCommand::kSort);
    f.harness.advance(0.5);
    SortRegionViewController* panel = f.editor->sortPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sortType(), 0);
    EXPECT_EQ(panel->sortRegion().row, 0);
    EXPECT_EQ(panel->sortRegion().rowExtent, 1500);
    EXPECT_EQ(panel->sortRegion().col, 1);
    EXPECT_EQ(panel->sortRegion().colExtent, 2);
    EXPECT_FALSE(panel->sortRegion().colSelected);
    // The whole panel shows in the popover, its order control included.
    EXPECT_EQ(panel->contentSizeForViewInPopover().height, 300);
    EXPECT_EQ(Utf8(panel->rowOrColumnStringFromSortOffsetSelection(0)), "Column B");
    EXPECT_EQ(Utf8(panel->rowOrColumnStringFromSortOffsetSelection(1)), "Column C");
    // The key chooser offers the block's columns; C is chosen.
    panel->chooseKey();
    f.harness.advance(0.5);
    GenericChooserViewController* keys = panel->rowOrColumnOffsetChooserViewController();
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->selections().size(), 2u);
    keys->setValue(1);
    panel->updateFromRowOrColumnOffsetChooserPage(*keys);
    EXPECT_EQ(panel->sortRowOrColumnOffset(), 1);
    // The direction chooser puts the key back to the first column.
    panel->chooseDirection();
    f.harness.advance(0.5);
    GenericChooserViewController* direction = panel->sortTypeChooserViewController();
    ASSERT_TRUE(direction);
    direction->setValue(0);
    panel->updateFromSortTypeChooserPage(*direction);
    EXPECT_EQ(panel->sortRowOrColumnOffset(), 0);
    ASSERT_TRUE(panel->ascendingControl());
    panel->ascendingControl()->setSelectedSegmentIndex(0);
    panel->ascendingChanged();
    EXPECT_TRUE(panel->sort());
    f.harness.advance(0.5);
    EXPECT_EQ(f.editor->sortPanel(), nullptr);
    EXPECT_EQ(f.text(1, 0), "1");
    EXPECT_EQ(f.text(2, 0), "t0001");
    EXPECT_EQ(f.text(1, 1499), "1500");
    EXPECT_EQ(f.text(2, 1499), "t1500");
    // The sort is one step: undone and done again.
    ASSERT_TRUE(f.screen().performUndo());
    EXPECT_EQ(f.text(1, 0), "1500");
    EXPECT_EQ(f.text(2, 1499), "t0001");
    ASSERT_TRUE(f.screen().performRedo());
    EXPECT_EQ(f.text(1, 0), "1");
    const std::string saved = f.cells();
    EXPECT_NE(saved.find("S!B1500=1500\nS!C1500='t1500'"), std::string::npos);
    EXPECT_NE(saved.find("S!B1000=1000\nS!C1000='t1000'"), std::string::npos);
}

TEST(SheetSort, LeftToRightMergedRefusedAndCancel)
{
    FindEditor f(kSortBook);
    REQUIRE_BOOK(f);
    Workbook& book = f.book();
    // Whole rows 1:2 of R (5 4 3 2 1 over c5 ... c1) sort left to right
    // by row 1: descending keeps them, ascending turns them round.
    f.editor->sheetTabs()->openWorksheet(2);
    f.harness.advance(0.1);
    f.grid().selectRow(0, 2);
    f.harness.advance(0.1);
    f.editor->runSheetCommand(SheetCommand::kSort);
    f.harness.advance(0.5);
    SortRegionViewController* panel = f.editor->sortPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sortType(), 1);
    EXPECT_EQ(panel->sortRegion().col, 0);
    EXPECT_EQ(panel->sortRegion().colExtent, 5);
    EXPECT_EQ(Utf8(panel->rowOrColumnStringFromSortOffsetSelection(1)), "Row 2");
    panel->ascendingControl()->setSelectedSegmentIndex(1);
    panel->ascendingChanged();
    EXPECT_FALSE(panel->bAscending());
    const uint32_t steps = book.GetUndoCount();
    EXPECT_TRUE(panel->sort());
    f.harness.advance(0.5);
    EXPECT_EQ(f.text(0, 0), "5");
    EXPECT_EQ(f.text(4, 1), "c1");
    // Nothing moved: no step.
    EXPECT_EQ(book.GetUndoCount(), steps);
    EXPECT_TRUE(f.screen().sortRegion(RegionMake(0, 0, 2, 5, false, false), 1, 0, true));
    EXPECT_EQ(f.text(0, 0), "1");
    EXPECT_EQ(f.text(0, 1), "c1");
    EXPECT_EQ(f.text(4, 1), "c5");
    ASSERT_TRUE(f.screen().performUndo());
    EXPECT_EQ(f.text(0, 0), "5");
    EXPECT_EQ(f.text(0, 1), "c5");
    ASSERT_TRUE(f.screen().performRedo());
    EXPECT_EQ(f.text(0, 1), "c1");
    // A block over merged cells is refused and keeps its order.
    f.editor->sheetTabs()->openWorksheet(1);
    f.harness.advance(0.1);
    f.screen().setSelectedRegion(RegionMake(0, 0, 3, 3, false, false));
    f.editor->runSheetCommand(SheetCommand::kSort);
    f.harness.advance(0.5);
    panel = f.editor->sortPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->sort());
    f.harness.advance(0.5);
    EXPECT_NE(f.screen().lastMessage().find(u"merged"), std::u16string::npos);
    EXPECT_EQ(f.text(0, 0), "3");
    if (f.editor->presentedAlert()) {
        f.harness.tapAlertButton("OK");
        f.harness.advance(0.5);
    }
    // Cancel sorts nothing; a 1 x 1 block sorts to itself.
    f.screen().setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    f.editor->runSheetCommand(SheetCommand::kSort);
    f.harness.advance(0.5);
    ASSERT_TRUE(f.editor->sortPanel());
    f.editor->sortPanel()->cancel();
    f.harness.advance(0.5);
    EXPECT_EQ(f.text(0, 0), "3");
    EXPECT_TRUE(f.screen().sortRegion(RegionMake(0, 0, 1, 1, false, false), 0, 0, true));
    EXPECT_EQ(f.text(0, 0), "3");
    // A key past the block is refused.
    EXPECT_FALSE(f.screen().sortRegion(RegionMake(0, 0, 3, 1, false, false), 0, 1, true));
    EXPECT_EQ(book.GetWorksheetCount(), 3u);
}

TEST(SheetSort, TheWholeSheetNarrowsBothWays)
{
    FindEditor f(kSortBook);
    REQUIRE_BOOK(f);
    f.screen().setSelectedRegion(RegionMake(0, 0, 0, 0, true, true));
    f.editor->runSheetCommand(SheetCommand::kSort);
    f.harness.advance(0.5);
    SortRegionViewController* panel = f.editor->sortPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sortType(), 0);
    EXPECT_EQ(panel->sortRegion().row, 0);
    EXPECT_EQ(panel->sortRegion().rowExtent, 1500);
    EXPECT_EQ(panel->sortRegion().col, 1);
    EXPECT_EQ(panel->sortRegion().colExtent, 2);
    EXPECT_FALSE(panel->sortRegion().rowSelected);
    EXPECT_FALSE(panel->sortRegion().colSelected);
    // Whole columns of no value: row 0 alone.
    f.screen().setSelectedRegion(RegionMake(0, 7, 0, 2, false, true));
    Region empty = RegionMake(0, 7, 0, 2, false, true);
    f.screen().adjustSortRegion(empty);
    EXPECT_EQ(empty.row, 0);
    EXPECT_EQ(empty.rowExtent, 1);
    EXPECT_EQ(empty.col, 7);
    EXPECT_FALSE(empty.colSelected);
    // The panel's popover goes with the test, as a later one expects none.
    f.editor->dismissExistingPopovers();
    f.harness.advance(0.5);
    EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
}

TEST(SheetSort, PhonePushesThePanelWithoutACancelTarget)
{
    FindEditor f(kSortBook, UIScreenProfile::Phone());
    REQUIRE_BOOK(f);
    f.screen().setSelectedRegion(RegionMake(0, 1, 5, 2, false, false));
    f.editor->runSheetCommand(SheetCommand::kSort);
    f.harness.advance(0.5);
    SortRegionViewController* panel = f.editor->sortPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(f.navigation->topViewController(), panel);
    EXPECT_EQ(panel->cancelTarget(), nullptr);
    panel->cancel();
    f.harness.advance(0.5);
    EXPECT_NE(f.navigation->topViewController(), panel);
    EXPECT_EQ(f.text(1, 0), "1500");
}

TEST(SheetPanes, FreezeUsesTheHalfVisibleRuleAndUnfreezes)
{
    FindEditor f(kSortBook);
    REQUIRE_BOOK(f);
    GridView& grid = f.grid();
    Worksheet& sheet = f.sheet();
    // A1: nothing would freeze, nothing is stored.
    f.select(0, 0);
    grid.SetContentOffset({ grid.getColumnWidth(0) * 5, grid.getRowHeight(0) * 7 });
    f.editor->runSheetCommand(SheetCommand::kFreezePanes);
    EXPECT_EQ(sheet.GetFrozenRows() + sheet.GetFrozenCols() + sheet.GetFrozenRowStart() + sheet.GetFrozenColStart(), 0);
    // D20 with a third of a row and two thirds of a column scrolled off:
    // two thirds of row 6 show (it starts the panes), a third of column 3
    // (the next one does).
    const double rowHeight = grid.getRowHeight(0);
    const double colWidth = grid.getColumnWidth(0);
    grid.SetContentOffset({ colWidth * 2 + colWidth * 2 / 3, rowHeight * 5 + rowHeight / 3 });
    f.select(19, 3);
    f.editor->runSheetCommand(SheetCommand::kFreezePanes);
    EXPECT_EQ(sheet.GetFrozenRows(), 19);
    EXPECT_EQ(sheet.GetFrozenCols(), 3);
    EXPECT_EQ(sheet.GetFrozenRowStart(), 5);
    EXPECT_EQ(sheet.GetFrozenColStart(), 3);
    EXPECT_EQ(grid.GetContentOffset().x, 0);
    EXPECT_EQ(grid.GetContentOffset().y, 0);
    const std::string frozen = f.cells();
    // The file keeps the frozen line's cell as the pane's and the panes'
    // first row and column (row 6, column D) as the view's top left.
    EXPECT_NE(frozen.find("S freeze=D20 top=D6\n"), std::string::npos) << frozen;
    // Again: unfrozen, the former starts at the top left.
    f.editor->runSheetCommand(SheetCommand::kFreezePanes);
    EXPECT_EQ(sheet.GetFrozenRows() + sheet.GetFrozenCols() + sheet.GetFrozenRowStart() + sheet.GetFrozenColStart(), 0);
    EXPECT_NEAR(grid.GetContentOffset().x, grid.XFromColNormalised(3), 0.01);
    EXPECT_NEAR(grid.GetContentOffset().y, grid.YFromRowNormalised(5), 0.01);
    const std::string unfrozen = f.cells();
    EXPECT_NE(unfrozen.find("S freeze=None"), std::string::npos) << unfrozen;
    // Scrolled to the sheet's last rows: the panes start there, and the
    // unfreeze scrolls back to them.
    grid.SetContentOffset({ 0, grid.YFromRowNormalised(GridView::kMaxRows - 1) });
    f.select(19, 3);
    f.editor->runSheetCommand(SheetCommand::kFreezePanes);
    EXPECT_EQ(sheet.GetFrozenRows(), 19);
    EXPECT_GT(sheet.GetFrozenRowStart(), GridView::kMaxRows - 100);
    EXPECT_LT(sheet.GetFrozenRowStart(), GridView::kMaxRows);
    f.editor->runSheetCommand(SheetCommand::kFreezePanes);
    EXPECT_EQ(sheet.GetFrozenRows() + sheet.GetFrozenCols() + sheet.GetFrozenRowStart() + sheet.GetFrozenColStart(), 0);
    EXPECT_GT(grid.GetContentOffset().y, 0);
    // The sheet's last cell freezes without harm.
    grid.SetContentOffset({ 0, 0 });
    f.select(GridView::kMaxRows - 1, GridView::kMaxColumns - 1);
    f.editor->runSheetCommand(SheetCommand::kFreezePanes);
    EXPECT_EQ(sheet.GetFrozenRows(), GridView::kMaxRows - 1);
    EXPECT_EQ(sheet.GetFrozenCols(), GridView::kMaxColumns - 1);
    f.harness.render();
}

const char kLinkBook[] = R"PY(
import sys, openpyxl
from openpyxl.worksheet.hyperlink import Hyperlink
b = openpyxl.Workbook()
s = b.active
s.title = "Sheet1"
h = b.create_sheet("Hidden")
h.sheet_state = "hidden"
t = b.create_sheet("Sheet2")
t["B3"] = "target"
b.create_sheet("It's")
from openpyxl.workbook.defined_name import DefinedName
b.defined_names.append(DefinedName("Spot", attr_text="Sheet2!$A$1"))
links = [("A1", "Sheet2!B3:C4"), ("A2", "B3"), ("A3", "Sheet1!C:C"), ("A4", "Spot"), ("A9", "Hidden!A1"),
         ("A10", "'It''s'!D4"), ("A11", "Nowhere!E2"), ("A12", "Sheet2!A5:C5")]
for ref, loc in links:
    s[ref] = loc
    s[ref].hyperlink = Hyperlink(ref=ref, location=loc)
for ref, url in [("A5", "http://example.com/a"), ("A6", "mailto:someone@example.com"),
                 ("A7", "ftp://example.com/f"), ("A8", "file:///etc/passwd")]:
    s[ref] = url
    s[ref].hyperlink = url
b.save(sys.argv[1])
print("made")
)PY";

class SheetLinks : public ::testing::TestWithParam<bool> { };

TEST_P(SheetLinks, PlacesInTheWorkbookAndAddresses)
{
    const bool pad = GetParam();
    FindEditor f(kLinkBook, pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone());
    REQUIRE_BOOK(f);
    f.harness.setCanOpenURLs(true);
    auto follow = [&](int32_t row) {
        f.editor->sheetTabs()->openWorksheet(0);
        f.select(row, 0);
        SpreadsheetHyperlink* link = f.grid().getHyperlinkAtSelectedRegion();
        EXPECT_TRUE(link) << row;
        const bool supported = f.grid().shouldPerformHyperLinkAction();
        f.grid().openFieldURL();
        f.harness.advance(0.3);
        return supported;
    };
    // Another sheet, after a hidden one: shown, its cells selected, on
    // both idioms.
    EXPECT_TRUE(follow(0));
    EXPECT_EQ(f.shown(), "Sheet2");
    EXPECT_EQ(f.selected(), "B3:C4");
    if (pad) {
        EXPECT_EQ(f.strip().selectedTabIndex(), 1);
    }
    EXPECT_TRUE(follow(1));
    EXPECT_EQ(f.shown(), "Sheet1");
    EXPECT_EQ(f.selected(), "B3");
    EXPECT_TRUE(follow(2));
    EXPECT_EQ(f.selected(), "C:C");
    // A defined name is not supported and does nothing.
    f.select(5, 5);
    EXPECT_FALSE(follow(3));
    EXPECT_EQ(f.selected(), "A4");
    // A hidden sheet has no tab: not followed. A name with a quote is; a
    // sheet the workbook lacks is followed on the shown one.
    EXPECT_TRUE(follow(8));
    EXPECT_EQ(f.shown(), "Sheet1");
    EXPECT_EQ(f.selected(), "A9");
    EXPECT_TRUE(follow(9));
    EXPECT_EQ(f.shown(), "It's");
    EXPECT_EQ(f.selected(), "D4");
    EXPECT_TRUE(follow(10));
    EXPECT_EQ(f.shown(), "Sheet1");
    EXPECT_EQ(f.selected(), "E2");
    EXPECT_TRUE(follow(11));
    EXPECT_EQ(f.shown(), "Sheet2");
    EXPECT_EQ(f.selected(), "A5:C5");
    // Web and FTP addresses reach the platform, mail the composer; a file
    // address is refused.
    EXPECT_TRUE(follow(4));
    EXPECT_TRUE(follow(6));
    ASSERT_EQ(f.harness.openedURLs().size(), 2u);
    EXPECT_EQ(f.harness.openedURLs()[0], "http://example.com/a");
    EXPECT_EQ(f.harness.openedURLs()[1], "ftp://example.com/f");
    EXPECT_FALSE(follow(7));
    EXPECT_EQ(f.harness.openedURLs().size(), 2u);
    EXPECT_TRUE(follow(5));
    EXPECT_EQ(f.harness.openedURLs().size(), 2u);
    // Following a link writes nothing into the cell it was followed from.
    f.editor->sheetTabs()->openWorksheet(0);
    const char* kept[]
        = { "Sheet2!B3:C4", "B3", "Sheet1!C:C", "Spot", "http://example.com/a", "mailto:someone@example.com",
              "ftp://example.com/f", "file:///etc/passwd", "Hidden!A1", "'It''s'!D4", "Nowhere!E2", "Sheet2!A5:C5" };
    for (int32_t row = 0; row < 12; ++row)
        EXPECT_EQ(f.text(0, row), kept[row]) << "A" << row + 1;
}

TEST(SheetLinksHostile, ReferencesOutsideTheGridAreNotFollowed)
{
    FindEditor f(kLinkBook);
    REQUIRE_BOOK(f);
    f.select(6, 6);
    const std::string before = f.selected();
    struct Bounds {
        int32_t col1, row1, col2, row2;
    };
    const Bounds cases[] = { { 0, -1, 0, 0 }, { 0, 0, 0, INT32_MAX }, { 16384, 0, 16384, 0 }, { 3, 5, 2, 5 } };
    for (const Bounds& b : cases) {
        Ref<SpreadsheetHyperlink> link = SpreadsheetHyperlink::Create();
        link->SetHyperlinkType(SpreadsheetHyperlink::kTypePlaceInWorkbook);
        Ref<SpreadsheetReference> reference = SpreadsheetReference::Create();
        reference->Set(b.col1, b.row1, b.col2, b.row2, false, false, false, false, false, nullptr, false);
        link->SetCell(reference.get());
        f.screen().launchHyperlink(link.get());
        EXPECT_EQ(f.selected(), before);
    }
    // A place link with no reference does nothing.
    Ref<SpreadsheetHyperlink> empty = SpreadsheetHyperlink::Create();
    empty->SetHyperlinkType(SpreadsheetHyperlink::kTypePlaceInWorkbook);
    EXPECT_TRUE(f.screen().isHyperlinkSupported(empty.get()));
    f.screen().launchHyperlink(empty.get());
    EXPECT_EQ(f.selected(), before);
}

TEST(SheetPrint, GridUnderThePolicyFromThePrintControl)
{
    ResetApplicationConfigurationAndPolicy();
    FindEditor f(kSortBook);
    REQUIRE_BOOK(f);
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    // "allowPrinting" 0: the base refuses, no panel.
    SetApplicationPolicyValue("allowPrinting", 0);
    f.editor->runSheetCommand(SheetCommand::kPrint);
    f.harness.advance(0.5);
    ASSERT_TRUE(f.editor->presentedAlert());
    EXPECT_EQ(f.editor->presentedAlert()->title(), "Feature disabled");
    EXPECT_FALSE(controller.isPresented());
    f.harness.tapAlertButton(0);
    f.harness.advance(0.5);
    // 1: the panel over the grid, from the print control once its page of
    // the format bar shows.
    SetApplicationPolicyValue("allowPrinting", 1);
    ASSERT_TRUE(f.editor->slidingFormatBar());
    f.editor->slidingFormatBar()->setPage(1);
    f.harness.advance(0.5);
    UIView* control = f.editor->formatBarView()->viewWithTag(WorkSheetEditorViewController::kPrintControlTag);
    ASSERT_TRUE(control);
    f.editor->print();
    f.harness.advance(0.5);
    ASSERT_TRUE(controller.isPresented());
    auto* renderer = dynamic_cast<OfficeDocumentPrintPageRenderer*>(controller.printPageRenderer.get());
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->printView());
    EXPECT_EQ(renderer->printView(), f.editor->printableObject());
    EXPECT_TRUE(dynamic_cast<OfficeDocumentPrintingProtocol*>(renderer->printView()));
    const GraphicsRect anchor = controller.presentationAnchor();
    const GraphicsPoint origin = control->convertPointToView({ 0, 0 }, nullptr);
    EXPECT_NEAR(anchor.x, origin.x, 1);
    EXPECT_NEAR(anchor.y, origin.y, 1);
    EXPECT_NEAR(anchor.width, control->bounds().width, 1);
    controller.dismissAnimated(false);
    f.harness.advance(0.5);
    ResetApplicationConfigurationAndPolicy();
}

TEST(SheetPrint, ThePanelsJobReachesTheSpool)
{
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    FindEditor f(kSortBook);
    REQUIRE_BOOK(f);
    char pattern[] = "/tmp/kelmo-sheetspool-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string spool = pattern;
    f.harness.installPrintSpool(spool);
    f.editor->print();
    f.harness.advance(0.5);
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    UIPrintPanelViewController* panel = controller.panel();
    ASSERT_TRUE(panel);
    // One page a sheet.
    EXPECT_EQ(panel->pageCount(), 3);
    const std::optional<size_t> row = panel->list().rowTitled(UIPrintInteractionController::kSpoolTitle);
    ASSERT_TRUE(row);
    const GraphicsRect r = panel->list().rectForRow(*row);
    f.harness.tap(f.harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
    UIView* print = f.harness.find(UIPrintPanelViewController::kTagPrint);
    ASSERT_TRUE(print);
    const GraphicsRect b = print->bounds();
    f.harness.tap(f.harness.pointInView(*print, { b.x + b.width / 2, b.y + b.height / 2 }));
    for (int i = 0; i < 4000 && (controller.isJobRunning() || controller.isPresented()); ++i)
        f.harness.advance(UIPrintInteractionController::kStepSeconds);
    EXPECT_FALSE(controller.isJobRunning());
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(spool))
        files += entry.is_regular_file() && entry.path().extension() == ".pdf" && fs::file_size(entry.path()) > 0;
    EXPECT_EQ(files, 1u) << "the job left no PDF in the spool";
    // The first page holds the first sheet's cells (pdftotext, where
    // poppler is installed).
    for (const auto& entry : fs::directory_iterator(spool)) {
        if (entry.path().extension() != ".pdf" || sheet_book_fixture::Run("command -v pdftotext").empty())
            continue;
        const std::string text
            = sheet_book_fixture::Run("pdftotext -l 1 " + Quoted(entry.path().string()) + " - 2>/dev/null");
        EXPECT_NE(text.find("1500 t1500"), std::string::npos) << text.substr(0, 200);
    }
    // The grid is back as it was: the first sheet, at its origin.
    EXPECT_EQ(f.editor->gridController()->currentWorksheetIndex(), 0);
    fs::remove_all(spool);
    ResetApplicationConfigurationAndPolicy();
}

INSTANTIATE_TEST_SUITE_P(Idioms, SheetLinks, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Pad" : "Phone"; });

} // namespace
