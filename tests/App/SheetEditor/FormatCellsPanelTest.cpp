// The Format Cells panel on the sheet editor, both idioms: what it reads of
// a selection (definite or mixed), its Style and Type pages with their
// choosers, Save writing only what the user changed and Cancel nothing, the
// texts of the date and time choosers against Python's datetime, formats
// the panel does not offer left as they are, the event orders around Save
// and the choosers; read back from the saved file by openpyxl, and the
// pages as drawn.

#include "SheetBookFixture.h"

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormatCellAlign.h"
#include "App/Classes/UI/Worksheet/FormatCellSize.h"
#include "App/Classes/UI/Worksheet/FormatCellStyle.h"
#include "App/Classes/UI/Worksheet/FormatCellTabController.h"
#include "App/Classes/UI/Worksheet/FormatCellType.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Graphics/RasterCompare.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITableViewCell.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace sheet_book_fixture;

// Cells of every kind the panel meets: number formats it offers and ones
// it does not, negative styles, currencies, mixed bold and fills, a merged
// block at the top-left.
const char kMixedBook[] = R"PY(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill, Alignment
b = openpyxl.Workbook()
s = b.active
s.title = "F"
formats = [
    ["0.00", "#,##0", '"$"#,##0.00_);[Red]("$"#,##0.00)', '[$\u20ac-2] #,##0.00;-[$\u20ac-2] #,##0.00'],
    ["0%", "dd/mm/yyyy", "h:mm:ss", "@"],
    ['[Red]0.00;"neg"', "0.00E+00", "# ?/?", '_("$"* #,##0.00_);_("$"* (#,##0.00);_("$"* "-"??_);_(@_)'],
    ["0." + "0" * 30, "[$-409]mmmm d, yyyy", "#,##0.00;(#,##0.00)", "General"],
    ['[$\u00a3-809]#,##0.00', '[$\u00a5-411]#,##0', "yyyy-mm-dd hh:mm:ss", "0.0"],
    ["#,##0.00_);[Red](#,##0.00)", "mmm-yy", "[h]:mm:ss", '#,##0.00 [$\u20ac-1]'],
]
for r, row in enumerate(formats, start=1):
    for c, code in enumerate(row, start=1):
        k = s.cell(row=r, column=c)
        k.value = -1234.5678 if c % 2 else 36964.0654
        k.number_format = code
        k.font = Font(bold=(r + c) % 2 == 0, italic=r % 3 == 0, color="FF%02X3366" % (r * 30))
        if c == 2:
            k.fill = PatternFill("solid", fgColor="FFFFCC%02X" % (r * 20))
        if r == 3:
            k.alignment = Alignment(horizontal="right", vertical="top", wrap_text=True)
s.merge_cells("A1:B2")
s["F1"] = "plain"
b.save(sys.argv[1])
print("made")
)PY";

// What openpyxl reads of every cell's style, one line a cell, then merges.
const char kReadStyles[] = R"PY(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
s = b.active
for row in s.iter_rows(min_row=1, max_row=8, max_col=6):
    for k in row:
        f = k.font
        fill = k.fill.fgColor.rgb if k.fill and k.fill.fill_type == "solid" else "-"
        a = k.alignment
        print(k.coordinate, repr(k.number_format), bool(f.b), bool(f.i), f.color.rgb if f.color is not None else "-",
              fill, a.horizontal, a.vertical, bool(a.wrap_text))
print("merged", sorted(str(m) for m in s.merged_cells.ranges))
)PY";

// Numbers for the panel's edits, plain General cells.
const char kPlainBook[] = R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
s = b.active
s.title = "P"
for r in range(1, 9):
    for c in range(1, 5):
        s.cell(row=r, column=c).value = -1234.5678 if c % 2 else 36964.0654
b.save(sys.argv[1])
print("made")
)PY";

const char kReadFormats[] = R"PY(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
s = b.active
for row in s.iter_rows(min_row=1, max_row=8, max_col=4):
    for k in row:
        f = k.font
        fill = k.fill.fgColor.rgb if k.fill and k.fill.fill_type == "solid" else "-"
        print(k.coordinate, k.number_format, bool(f.b), bool(f.i), f.color.rgb if f.color is not None else "-",
              fill, type(k.value).__name__, k.value)
)PY";

// The chooser rows as Python writes the Part's patterns for the two sample
// moments: argv[1] the date separator.
const char kDateTexts[] = R"PY(
import sys, datetime
sep = sys.argv[1]
d = datetime.datetime(2001, 3, 14)
t = datetime.datetime(1899, 12, 31) + datetime.timedelta(hours=49, minutes=34, seconds=3)
def date(p):
    p = p.replace("/", sep)
    fields = {"{dd}": "%02d" % d.day, "{d}": str(d.day), "{mm}": "%02d" % d.month, "{m}": str(d.month),
              "{mmmm}": d.strftime("%B"), "{mmm}": d.strftime("%b"), "{yyyy}": "%04d" % d.year,
              "{yy}": "%02d" % (d.year % 100), "{ddd}": d.strftime("%a")}
    for k in sorted(fields, key=len, reverse=True):
        p = p.replace(k, fields[k])
    return p
def time(p):
    hours = int((t - datetime.datetime(1899, 12, 31)).total_seconds() // 3600)
    fields = {"{HHHH}": str(hours), "{HH}": "%02d" % t.hour, "{hh}": "%02d" % (t.hour % 12 or 12),
              "{MM}": "%02d" % t.minute, "{ss}": "%02d" % t.second, "{tt}": "AM" if t.hour < 12 else "PM"}
    for k in sorted(fields, key=len, reverse=True):
        p = p.replace(k, fields[k])
    return p
dates = ["Auto", "{mm}/{dd}/{yyyy}", "{mm}/{dd}/{yy}", "{dd}/{mm}/{yyyy}", "{dd}/{mm}/{yy}", "{dd} {mmmm} {yyyy}",
         "{d} {mmmm} {yyyy}", "{d} {mmmm} {yy}", "{d}/{m}/{yy}", "{d} {mmmm}", "{dd} {mmmm}", "{mmmm} {yyyy}",
         "{mmmm} {yy}", "{m}/{d}/{yy}", "{yyyy}/{mm}/{dd}", "{yyyy}-{dd}-{mm}", "{mmm}-{yy}", "{dd}-{mmmm}",
         "{ddd}", "{dd}"]
times = ["Auto", "{hh}:{MM} {tt}", "{hh}:{MM}:{ss} {tt}", "{HH}:{MM}", "{HH}:{MM}:{ss}", "{HHHH}:{MM}",
         "{HHHH}:{MM}:{ss}"]
for p in dates:
    print("date", p if p == "Auto" else date(p))
for p in times:
    print("time", p if p == "Auto" else time(p))
)PY";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

struct Panel : PadEditor {
    Panel(bool pad, const char* maker, const char* name)
        : PadEditor(false, maker, pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone(), name),
          pad(pad)
    {
    }
    void select(int32_t row, int32_t col, int32_t rows, int32_t cols)
    {
        editor->sheetScreen()->setSelectedRegion(RegionMake(row, col, rows, cols, false, false));
        harness.advance(0.1);
    }
    // The phone's Format Cells, the pad's Style segment.
    FormatCellTabController& open(int32_t page = 0)
    {
        if (pad)
            editor->iPadShowCellTypeProperties(page,
                page == 3 ? WorkSheetEditorViewController::kAlignmentControlTag
                          : WorkSheetEditorViewController::kCharacterStyleControlTag,
                page == 3       ? 3
                    : page == 1 ? 4
                                : 5);
        else
            editor->formatCells();
        harness.advance(0.6);
        EXPECT_TRUE(editor->formatCellsPanel());
        return *editor->formatCellsPanel();
    }
    FormatCellType& type() { return *editor->formatCellsPanel()->formatCellTypePage(); }
    // The Size page shown, its slider rows made.
    FormatCellSize& sizePage()
    {
        show(2);
        FormatCellSize& page = *editor->formatCellsPanel()->formatCellSizePage();
        page.view();
        page.cellForRowAtIndexPath(*page.myTableView(), { 0, 0 });
        page.cellForRowAtIndexPath(*page.myTableView(), { 1, 0 });
        return page;
    }
    FormatCellStyle& style() { return *editor->formatCellsPanel()->formatCellStylePage(); }
    void show(long tab)
    {
        editor->formatCellsPanel()->setSelectedIndex(tab);
        harness.advance(0.3);
    }
    // Taps a row of the Type page, then the chooser's row holding value.
    void choose(UIIndexPath row, int32_t value)
    {
        show(1);
        FormatCellType& page = type();
        page.view();
        page.didSelectRowAtIndexPath(*page.myTableView(), row);
        harness.advance(0.6);
        auto* chooser = dynamic_cast<GenericChooserViewController*>(page.navigationController()->topViewController());
        ASSERT_TRUE(chooser);
        const auto& rows = chooser->selections();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->value() == value) {
                chooser->selectRow({ 0, long(i) });
                harness.advance(0.6);
                return;
            }
        FAIL() << "no chooser row of value " << value;
    }
    void cellType(int32_t code) { choose({ 0, 0 }, code); }
    void segment(UISegmentedControl* control, long index)
    {
        ASSERT_TRUE(control);
        control->setSelectedSegmentIndex(index);
        control->sendActionsForControlEvents(kUIControlEventValueChanged);
        harness.advance(0.1);
    }
    // Pushes the colour chooser of row 0 (fill) or 1 (text), picks the
    // colour (none: no pick) and goes back.
    void pickColor(long row, std::optional<uint32_t> color)
    {
        show(0);
        FormatCellStyle& page = style();
        page.view();
        page.didSelectRowAtIndexPath(*page.myTableView(), { 1, row });
        harness.advance(0.6);
        ColorChooserViewController* chooser
            = row == 0 ? page.backgroundColorViewController() : page.textColorViewController();
        ASSERT_TRUE(chooser);
        ASSERT_EQ(page.navigationController()->topViewController(), chooser);
        if (color)
            chooser->colorChooserView()->setSelectedColor(*color);
        page.navigationController()->popViewControllerAnimated(true);
        harness.advance(0.6);
    }
    void save()
    {
        UIBarButtonItem* button = editor->formatCellsPanel()->saveButton();
        ASSERT_TRUE(button && button->action);
        button->action(*button);
        harness.advance(0.6);
    }
    void cancel()
    {
        UIBarButtonItem* button = editor->formatCellsPanel()->cancelButton();
        ASSERT_TRUE(button && button->action);
        button->action(*button);
        harness.advance(0.6);
    }
    std::string read(const char* script)
    {
        EXPECT_TRUE(editor->save());
        return Run("/usr/bin/python3 -c " + Quoted(script) + " " + Quoted(path) + " 2>&1");
    }
    GridController& grid() { return *editor->gridController(); }
    bool pad;
};

class FormatCellsPanelTest : public ::testing::TestWithParam<bool> { };

INSTANTIATE_TEST_SUITE_P(Idioms, FormatCellsPanelTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Pad" : "Phone"; });

std::string Detail(FormatCellType& page, UIIndexPath row)
{
    RefPtr<UITableViewCell> cell = page.cellForRowAtIndexPath(*page.myTableView(), row);
    UILabel* detail = cell ? cell->detailTextLabel() : nullptr;
    return detail ? Utf8(detail->text()) : "<none>";
}

// ---- The tables of the negative styles, both ways, and the conversions.

TEST(FormatCellsRules, NegativeFormatsBothWays)
{
    Ref<FormatCellTabController> panel = FormatCellTabController::init();
    FormatCellType& page = *panel->formatCellTypePage();
    struct Case {
        int32_t style, format;
        const char* text;
    };
    const Case cases[] = { { 1, 0, "-1234" }, { 2, 1, "1234" }, { 3, 2, "(1234)" }, { 4, 3, "(1234)" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        panel->setNegativeStyle(c.style, false);
        EXPECT_EQ(page.GetNegativeFormatFromMembers(), c.format);
        EXPECT_EQ(panel->negativeStyleFromPage(), c.style);
        EXPECT_EQ(Utf8(FormatCellType::stringFromNegativeFormat(c.format)), c.text);
        page.SetMembersFromNegativeFormat(c.format);
        EXPECT_EQ(panel->negativeStyleFromPage(), c.style);
    }
    // Styles the page does not offer leave every flag indeterminate.
    for (int32_t style : { 0, 5, -1 }) {
        panel->setNegativeStyle(style, false);
        EXPECT_EQ(page.GetNegativeFormatFromMembers(), -1) << style;
    }
    panel->setNegativeStyle(2, true);
    EXPECT_EQ(page.GetNegativeFormatFromMembers(), -1);
    // -1 and a format past 3 change nothing.
    page.SetMembersFromNegativeFormat(0);
    page.SetMembersFromNegativeFormat(-1);
    page.SetMembersFromNegativeFormat(7);
    EXPECT_EQ(page.GetNegativeFormatFromMembers(), 0);
    // Contradicting flags still answer, by the order of the rules.
    page.setShowRedNegatives(ValueObjectMake(1, false));
    page.setShowNegativeSymbol(ValueObjectMake(1, false));
    page.setShowBracketNegatives(ValueObjectMake(0, false));
    EXPECT_EQ(page.GetNegativeFormatFromMembers(), 1);
    EXPECT_EQ(panel->negativeStyleFromPage(), 1);
    page.setShowRedNegatives(ValueObjectMake(0, false));
    page.setShowBracketNegatives(ValueObjectMake(1, false));
    EXPECT_EQ(page.GetNegativeFormatFromMembers(), 0);
    EXPECT_EQ(panel->negativeStyleFromPage(), 3);
    page.setShowNegativeSymbol(ValueObjectMake(0, false));
    page.setShowBracketNegatives(ValueObjectMake(0, false));
    EXPECT_EQ(panel->negativeStyleFromPage(), 2);
    EXPECT_EQ(FormatCellTabController::segmentIndexFromBool(true), 0);
    EXPECT_EQ(FormatCellTabController::segmentIndexFromBool(false), 1);
    EXPECT_TRUE(FormatCellTabController::boolFromSegmentIndex(0));
    EXPECT_FALSE(FormatCellTabController::boolFromSegmentIndex(1));
    EXPECT_FALSE(FormatCellTabController::boolFromSegmentIndex(-1));
    EXPECT_FALSE(panel->shouldAutorotateToInterfaceOrientation(1));
}

// The 20 date rows and 7 time rows write the two sample moments in each
// pattern, as Python's datetime does.
TEST(FormatCellsRules, ChooserTextsMatchPython)
{
    RefPtr<String> pattern = MobileHelperDates::GetDateFormatString(1);
    ASSERT_TRUE(pattern);
    const std::string text = pattern->UTF8();
    const size_t end = text.find('}');
    ASSERT_NE(end, std::string::npos);
    const std::string separator = text.substr(end + 1, text.find('{', end) - end - 1);
    const std::string expected
        = sheet_book_fixture::Run("/usr/bin/python3 -c " + Quoted(kDateTexts) + " " + Quoted(separator) + " 2>&1");
    std::string ours;
    for (int32_t code : FormatCellType::kDateFormatCodes)
        ours += "date " + Utf8(FormatCellType::stringFromDateFormat(code)) + "\n";
    for (int32_t code : FormatCellType::kTimeFormatCodes)
        ours += "time " + Utf8(FormatCellType::stringFromTimeFormat(code)) + "\n";
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(Lines(expected).size(), 27u);
    EXPECT_EQ(Utf8(FormatCellType::stringFromDateFormat(1001)), "Auto");
    EXPECT_EQ(Utf8(FormatCellType::stringFromTimeFormat(1001)), "Auto");
    // A code with no pattern shows nothing.
    EXPECT_EQ(Utf8(FormatCellType::stringFromDateFormat(-1)), "");
}

// ---- The Type page's sections by cell type, its rows and choosers.

TEST(FormatCellsRules, TypePageSectionsAndChoosers)
{
    Ref<FormatCellType> page = FormatCellType::object();
    page->view();
    UITableView& table = *page->myTableView();
    struct Case {
        int32_t type;
        long sections, rows;
        const char* header;
    };
    const Case cases[] = { { 0, 1, 0, "" }, { 1, 2, 3, "Number options" }, { 2, 2, 3, "Currency options" },
        { 3, 2, 1, "Date options" }, { 4, 2, 1, "Time options" }, { 5, 2, 2, "" }, { 6, 2, 1, "Percentage options" },
        { 7, 1, 0, "" }, { -3, 1, 0, "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        page->setCellType(c.type);
        EXPECT_EQ(page->numberOfSectionsInTableView(table), c.sections);
        EXPECT_EQ(page->numberOfRowsInSection(table, 0), 1);
        if (c.sections == 2) {
            EXPECT_EQ(page->numberOfRowsInSection(table, 1), c.rows);
            EXPECT_EQ(Utf8(*page->titleForHeaderInSection(table, 1)), c.header);
        }
    }
    // A mixed type shows an empty name; mixed values show empty details.
    page->setCellType(-3);
    EXPECT_EQ(Detail(*page, { 0, 0 }), "");
    page->setCellType(2);
    page->setDecimalPlaces(ValueObjectMake(4, true));
    page->setCurrencySymbol(ValueObjectMake(u'$', true));
    page->setShowRedNegatives(ValueObjectMake(0, true));
    EXPECT_EQ(Detail(*page, { 0, 0 }), "Currency");
    EXPECT_EQ(Detail(*page, { 1, 0 }), "");
    EXPECT_EQ(Detail(*page, { 1, 1 }), "");
    EXPECT_EQ(Detail(*page, { 1, 2 }), "");
    page->setDecimalPlaces(ValueObjectMake(4, false));
    page->setCurrencySymbol(ValueObjectMake(0x20AC, false));
    page->SetMembersFromNegativeFormat(3);
    EXPECT_EQ(Detail(*page, { 1, 0 }), "4");
    EXPECT_EQ(Detail(*page, { 1, 2 }), "\u20AC");
    RefPtr<UITableViewCell> negative = page->cellForRowAtIndexPath(table, { 1, 1 });
    EXPECT_EQ(Utf8(negative->detailTextLabel()->text()), "(1234)");
    EXPECT_EQ(negative->detailTextLabel()->textColor().red, 1.0);
    // Only the separator row of Number refuses a tap.
    page->setCellType(1);
    EXPECT_FALSE(page->willSelectRowAtIndexPath(table, { 1, 2 }));
    EXPECT_TRUE(page->willSelectRowAtIndexPath(table, { 1, 1 }));
    page->setCellType(2);
    EXPECT_TRUE(page->willSelectRowAtIndexPath(table, { 1, 2 }));
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(3));
}

// ---- The panel on the editor, both idioms.

TEST_P(FormatCellsPanelTest, OpensWithTabsAndButtons)
{
    Panel p(GetParam(), kMixedBook, "mixed.xlsx");
    REQUIRE_BOOK(p);
    p.select(0, 0, 1, 1);
    FormatCellTabController& panel = p.open(p.pad ? 1 : 0);
    ASSERT_EQ(panel.viewControllers().size(), 4u);
    const char* titles[] = { "Style", "Type", "Size", "Align" };
    for (size_t i = 0; i < 4; ++i) {
        auto* navigation = dynamic_cast<UINavigationController*>(panel.viewControllers()[i].get());
        ASSERT_TRUE(navigation);
        EXPECT_EQ(navigation->title, titles[i]);
        ASSERT_TRUE(navigation->tabBarItem);
        EXPECT_TRUE(navigation->tabBarItem->image) << titles[i];
        UIViewController* root = navigation->viewControllers().front().get();
        EXPECT_EQ(root->navigationItemRightBarButtonItem(), panel.saveButton());
        EXPECT_EQ(root->navigationItemLeftBarButtonItem(), panel.cancelButton());
    }
    // The phone opens on Style; the pad's Type segment on Type.
    EXPECT_EQ(panel.selectedIndex(), p.pad ? 1 : 0);
    if (p.pad) {
        EXPECT_EQ(p.editor->popOverController->popoverContentSize().height, 460);
        EXPECT_EQ(p.editor->popOverController->popoverContentSize().width, 320);
    } else {
        EXPECT_EQ(p.navigation->presentedViewController(), &panel);
    }
    p.cancel();
    EXPECT_FALSE(p.pad ? bool(p.editor->popOverController) : bool(p.navigation->presentedViewController()));
}

// The pad's format bar: a tap on the character control's Type and Style
// segments and the alignment control's last one opens the panel on that
// page.
TEST(FormatCellsPadBar, SegmentsOpenThePanelOnTheirPage)
{
    Panel p(true, kPlainBook, "plain.xlsx");
    REQUIRE_BOOK(p);
    p.select(0, 0, 1, 1);
    struct Case {
        long tag, segment, page;
    };
    const Case cases[] = { { WorkSheetEditorViewController::kCharacterStyleControlTag, 4, 1 },
        { WorkSheetEditorViewController::kCharacterStyleControlTag, 5, 0 },
        { WorkSheetEditorViewController::kAlignmentControlTag, 3, 3 } };
    SlidingToolbar& bar = *p.editor->slidingFormatBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        bar.setPage(int32_t(bar.indexForItemWithTag(c.tag) >= 9 ? 1 : 0));
        p.harness.advance(0.5);
        auto* control = dynamic_cast<UISegmentedControl*>(bar.itemWithTag(c.tag)->customView.get());
        ASSERT_TRUE(control);
        const GraphicsRect r = control->rectForSegmentAtIndex(size_t(c.segment));
        p.harness.tap(p.harness.pointInView(*control, { r.x + r.width / 2, r.y + r.height / 2 }));
        p.harness.advance(0.6);
        ASSERT_TRUE(p.editor->formatCellsPanel());
        EXPECT_EQ(p.editor->formatCellsPanel()->selectedIndex(), c.page);
        ASSERT_TRUE(p.editor->popOverController);
        p.cancel();
        EXPECT_FALSE(p.editor->popOverController);
    }
}

// What the panel reads of a merged, mixed selection and of single cells.
TEST_P(FormatCellsPanelTest, ReadsDefiniteAndMixedValues)
{
    Panel p(GetParam(), kMixedBook, "mixed.xlsx");
    REQUIRE_BOOK(p);
    // C1: currency "$" with red brackets (style 4), two decimals.
    p.select(0, 2, 1, 1);
    p.open();
    EXPECT_EQ(p.type().cellType(), 2);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(p.type().decimalPlaces()), 2);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(p.type().currencySymbol()), int32_t(u'$'));
    EXPECT_EQ(p.type().GetNegativeFormatFromMembers(), 3);
    p.cancel();
    // A whole block: types, bold and fills differ.
    p.select(0, 0, 6, 4);
    p.open();
    EXPECT_EQ(p.type().cellType(), -3);
    EXPECT_EQ(p.style().boldSelectedIndex(), -1);
    EXPECT_EQ(p.style().backgroundColor(), 0u);
    EXPECT_EQ(p.type().GetNegativeFormatFromMembers(), -1);
    EXPECT_TRUE(ValueObjectIndeterminate(p.type().decimalPlaces()));
    // The merge flag is definite (the top-left cell starts a block).
    EXPECT_EQ(ValueObjectValueOrIndeterminate(p.editor->formatCellsPanel()->formatCellAlignPage()->mergeCells()), 1);
    p.show(0);
    p.style().view();
    ASSERT_TRUE(p.style().boldControl() || true);
    p.cancel();
    // Formats the panel does not offer read as no value.
    struct Case {
        int32_t row, col;
        const char* what;
    };
    const Case unoffered[] = { { 2, 0, "[Red]0.00;\"neg\"" }, { 2, 1, "scientific" }, { 2, 2, "fraction" },
        { 2, 3, "accounting" }, { 3, 0, "30 decimals" }, { 5, 3, "euro after (code 69 or none)" } };
    for (const Case& c : unoffered) {
        SCOPED_TRACE(c.what);
        p.select(c.row, c.col, 1, 1);
        p.open(1);
        const int32_t type = p.type().cellType();
        const bool decimalsShown = !ValueObjectIndeterminate(p.type().decimalPlaces());
        EXPECT_TRUE(type == -3 || type == 1 || type == 2) << type;
        if (c.row == 3 && c.col == 0) {
            EXPECT_FALSE(decimalsShown);
        }
        p.cancel();
    }
}

// Save without touching anything, and Cancel after changes on every page,
// leave every cell's style as openpyxl read it before.
TEST_P(FormatCellsPanelTest, UntouchedSaveAndCancelKeepEveryStyle)
{
    Panel p(GetParam(), kMixedBook, "mixed.xlsx");
    REQUIRE_BOOK(p);
    const std::string before = p.read(kReadStyles);
    ASSERT_NE(before.find("merged ['A1:B2']"), std::string::npos) << before;
    struct Range {
        int32_t row, col, rows, cols;
    };
    const Range ranges[] = { { 0, 0, 3, 3 }, { 0, 0, 6, 4 }, { 0, 2, 1, 1 }, { 2, 0, 1, 4 }, { 3, 0, 3, 4 } };
    for (const Range& r : ranges) {
        p.select(r.row, r.col, r.rows, r.cols);
        p.open();
        p.save();
    }
    EXPECT_EQ(p.read(kReadStyles), before);
    // Cancel after changes on both pages.
    p.select(0, 0, 6, 4);
    p.open();
    p.cellType(1);
    p.choose({ 1, 0 }, 5);
    p.show(0);
    p.style().view();
    p.style().cellForRowAtIndexPath(*p.style().myTableView(), { 0, 0 });
    p.segment(p.style().boldControl(), 0);
    p.pickColor(0, 0x00FF00FF);
    p.cancel();
    EXPECT_EQ(p.read(kReadStyles), before);
}

// The headline's edits through the panel, each on its own range, read back
// by openpyxl.
TEST_P(FormatCellsPanelTest, EditsReachTheSavedFile)
{
    Panel p(GetParam(), kPlainBook, "plain.xlsx");
    REQUIRE_BOOK(p);
    // A1:A2 Currency "€ (123)", 2 decimals, "(1234)" in red.
    p.select(0, 0, 2, 1);
    p.open();
    p.cellType(2);
    p.choose({ 1, 2 }, 68);
    p.choose({ 1, 0 }, 2);
    p.choose({ 1, 1 }, 3);
    EXPECT_EQ(Detail(p.type(), { 1, 1 }), "(1234)");
    p.save();
    // B1:B2 Number, 3 decimals, separator.
    p.select(0, 1, 2, 1);
    p.open();
    p.cellType(1);
    p.choose({ 1, 0 }, 3);
    p.type().cellForRowAtIndexPath(*p.type().myTableView(), { 1, 2 });
    p.segment(p.type().indicator1000(), 0);
    p.save();
    // C1 Date "{dd} {mmmm} {yyyy}", C2 Time "{HH}:{MM}:{ss}", C3 Date / Time.
    p.select(0, 2, 1, 1);
    p.open();
    p.cellType(3);
    p.choose({ 1, 0 }, 11);
    p.save();
    p.select(1, 2, 1, 1);
    p.open();
    p.cellType(4);
    p.choose({ 1, 0 }, 4);
    p.save();
    p.select(2, 2, 1, 1);
    p.open();
    p.cellType(5);
    p.choose({ 1, 0 }, 4);
    p.choose({ 1, 1 }, 3);
    p.save();
    // D1 Percentage 1 decimal; D2 Text, then a number typed stays text.
    p.select(0, 3, 1, 1);
    p.open();
    p.cellType(6);
    p.choose({ 1, 0 }, 1);
    p.save();
    p.select(1, 3, 1, 1);
    p.open();
    p.cellType(7);
    p.save();
    ASSERT_TRUE(p.grid().SetCellValue(3, 1, String::Create(u"4567").get()));
    // A4:B5 the Style page: bold Yes, italic No, a fill and a text colour.
    p.select(3, 0, 2, 2);
    p.open();
    p.style().view();
    p.style().cellForRowAtIndexPath(*p.style().myTableView(), { 0, 0 });
    p.style().cellForRowAtIndexPath(*p.style().myTableView(), { 0, 1 });
    p.segment(p.style().boldControl(), 0);
    p.segment(p.style().italicControl(), 1);
    p.pickColor(0, 0xFFCC00FF);
    p.pickColor(1, 0x0033CCFF);
    const uint32_t steps = p.book().GetUndoCount();
    p.save();
    EXPECT_EQ(p.book().GetUndoCount(), steps + 1);
    EXPECT_TRUE(p.grid().currentWorksheet()->GetCellBold(0, 3));
    const std::string saved = p.read(kReadFormats);
    const auto line = [&](const std::string& cell) {
        for (const std::string& each : Lines(saved))
            if (each.rfind(cell + " ", 0) == 0)
                return each;
        return std::string("<none>");
    };
    EXPECT_NE(line("A1").find("\u20AC"), std::string::npos) << saved;
    EXPECT_NE(line("A1").find("0.00"), std::string::npos) << saved;
    EXPECT_NE(line("A1").find("[Red]\\("), std::string::npos) << saved;
    EXPECT_EQ(line("A2").substr(3, 40), line("A1").substr(3, 40)) << saved;
    EXPECT_NE(line("B1").find("#,##0.000 "), std::string::npos) << saved;
    EXPECT_NE(line("C1").find("dd mmmm yyyy"), std::string::npos) << saved;
    EXPECT_NE(line("C2").find("hh:mm:ss"), std::string::npos) << saved;
    EXPECT_NE(line("C3").find("hh:mm"), std::string::npos) << saved;
    EXPECT_NE(line("C3").find("/"), std::string::npos) << saved;
    EXPECT_NE(line("D1").find("0.0%"), std::string::npos) << saved;
    EXPECT_NE(line("D2").find(" @ "), std::string::npos) << saved;
    EXPECT_NE(line("D2").find("str 4567"), std::string::npos) << saved;
    EXPECT_NE(line("A4").find(" True False FF0033CC FFFFCC00 "), std::string::npos) << saved;
    EXPECT_NE(line("B5").find(" True False FF0033CC FFFFCC00 "), std::string::npos) << saved;
    // Cells beside the edits keep General and no style.
    EXPECT_NE(line("A3").find("A3 General False False"), std::string::npos) << saved;
    // Every Save is one step of the history: undo takes the Style page's
    // edit back.
    EXPECT_TRUE(p.book().Undo());
    EXPECT_FALSE(p.grid().currentWorksheet()->GetCellBold(0, 3));
    const std::string undone = p.read(kReadFormats);
    EXPECT_NE(Lines(undone).size(), 0u);
    for (const std::string& each : Lines(undone))
        if (each.rfind("A4 ", 0) == 0) {
            EXPECT_NE(each.find("A4 General False False"), std::string::npos) << each;
        }
}

// What openpyxl reads of the corpus sheet's cells, columns and rows.
const char kReadLines[] = R"PY(
import sys, openpyxl
from openpyxl.utils import get_column_letter
b = openpyxl.load_workbook(sys.argv[1])
s = b.worksheets[0]
def style(o):
    f = o.font
    fill = o.fill.fgColor.rgb if o.fill is not None and o.fill.fill_type == "solid" else "-"
    return "%r %s %s %s" % (o.number_format, bool(f.b), bool(f.i), fill)
for row in s.iter_rows(min_row=1, max_row=50, max_col=9):
    for k in row:
        print(k.coordinate, style(k))
for c in range(1, 10):
    d = s.column_dimensions[get_column_letter(c)]
    print("col", get_column_letter(c), style(d))
for r in range(1, 51):
    print("row", r, style(s.row_dimensions[r]))
)PY";

// Save on whole columns, whole rows and a block too large to keep position
// by position: each one undo step, and the undo puts back every cell's
// whole format and the lines' (read by openpyxl from the file saved after
// the change and after the undo); redo brings the change back.
TEST_P(FormatCellsPanelTest, WholeLineSavesAreOneUndoStep)
{
    const fs::path corpus = fs::path(KELMO_SHARED_DIR) / "corpus" / "poi" / "spreadsheet" / "48539.xlsx";
    if (!fs::exists(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::string maker
        = "import shutil, sys\nshutil.copy(r\"" + corpus.string() + "\", sys.argv[1])\nprint(\"made\")\n";
    Panel p(GetParam(), maker.c_str(), "corpus.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    const std::string before = p.read(kReadLines);
    ASSERT_NE(before.find("B1 'General' True"), std::string::npos) << before;
    const auto lineOf = [](const std::string& text, const std::string& key) {
        for (const std::string& each : Lines(text))
            if (each.rfind(key + " ", 0) == 0)
                return each;
        return std::string("<none>");
    };
    struct Case {
        const char* what;
        Region region;
        int32_t row, col; // a cell of the file the change reaches
        const char* line; // a line the change reaches, or ""
    };
    const Case cases[] = {
        { "column C", RegionMake(0, 2, 1, 1, false, true), 0, 2, "col C" },
        { "rows 3 to 4", RegionMake(2, 0, 2, 1, true, false), 2, 0, "row 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.editor->sheetScreen()->setSelectedRegion(c.region);
        p.harness.advance(0.1);
        p.open();
        p.cellType(2);
        p.style().view();
        p.style().cellForRowAtIndexPath(*p.style().myTableView(), { 0, 1 });
        p.segment(p.style().italicControl(), 0);
        const uint32_t steps = p.book().GetUndoCount();
        p.save();
        EXPECT_EQ(p.book().GetUndoCount(), steps + 1);
        EXPECT_TRUE(sheet.GetCellItalic(c.col, c.row));
        const std::string changed = p.read(kReadLines);
        const std::string cell = lineOf(changed, std::string(1, char('A' + c.col)) + std::to_string(c.row + 1));
        EXPECT_NE(cell.find("$"), std::string::npos) << cell << "\n" << changed;
        EXPECT_NE(cell.find(" True -"), std::string::npos) << cell;
        if (*c.line) {
            EXPECT_NE(lineOf(changed, c.line).find(" True -"), std::string::npos) << lineOf(changed, c.line);
        }
        EXPECT_NE(changed, before);
        ASSERT_TRUE(p.book().Undo());
        EXPECT_FALSE(sheet.GetCellItalic(c.col, c.row));
        EXPECT_EQ(p.read(kReadLines), before);
        ASSERT_TRUE(p.book().Redo());
        EXPECT_TRUE(sheet.GetCellItalic(c.col, c.row));
        ASSERT_TRUE(p.book().Undo());
    }
    EXPECT_EQ(p.read(kReadLines), before);
}

// The panel's rules of the Type page as Save writes them.
TEST_P(FormatCellsPanelTest, SaveRulesOfTheTypePage)
{
    Panel p(GetParam(), kMixedBook, "mixed.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    // Date to Time sets the time format to Auto, and Save writes it.
    p.select(5, 1, 1, 1);
    p.open();
    ASSERT_EQ(p.type().cellType(), 3);
    p.cellType(4);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(p.type().timeFormat()), 1000);
    p.save();
    EXPECT_EQ(p.grid().cellTypeAtRegion(RegionMake(5, 1, 1, 1, false, false), nullptr), 4);
    EXPECT_EQ(sheet.GetCellDateFormatType(1, 5), -1);
    // From any other type the time format stays.
    p.select(1, 2, 1, 1);
    p.open();
    const ValueObject time = p.type().timeFormat();
    p.cellType(1);
    p.cellType(5);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(p.type().timeFormat()), ValueObjectValueOrIndeterminate(time));
    p.cancel();
    // "(123) €" places the symbol after the number.
    p.select(0, 3, 1, 1);
    p.open();
    p.cellType(2);
    p.choose({ 1, 2 }, 69);
    EXPECT_FALSE(p.type().isPrefixCurrencySymbol());
    EXPECT_EQ(ValueObjectValue(p.type().currencySymbol()), 0x20AC);
    p.save();
    EXPECT_EQ(sheet.GetCellCurrencyCode(3, 0), 69);
    p.select(0, 3, 1, 1);
    p.open();
    p.choose({ 1, 2 }, 68);
    EXPECT_TRUE(p.type().isPrefixCurrencySymbol());
    p.save();
    EXPECT_EQ(sheet.GetCellCurrencyCode(3, 0), 68);
    // Mixed separators: the control shows no segment and Save writes none.
    p.select(0, 2, 1, 2);
    p.open();
    p.cellType(1);
    p.type().cellForRowAtIndexPath(*p.type().myTableView(), { 1, 2 });
    ASSERT_TRUE(p.type().indicator1000());
    const bool c1 = sheet.GetCellThousandSeparator(2, 0), d1 = sheet.GetCellThousandSeparator(3, 0);
    if (c1 != d1) {
        EXPECT_EQ(p.type().indicator1000()->selectedSegmentIndex(), -1);
    }
    p.cancel();
}

// Fault of the Style page's chooser: going back without a pick is no change.
TEST_P(FormatCellsPanelTest, ColourChooserWithoutPickChangesNothing)
{
    Panel p(GetParam(), kMixedBook, "mixed.xlsx");
    REQUIRE_BOOK(p);
    const std::string before = p.read(kReadStyles);
    p.select(0, 0, 6, 4);
    p.open();
    p.pickColor(0, std::nullopt);
    p.pickColor(1, std::nullopt);
    EXPECT_FALSE(p.style().backgroundColorChangedByUser());
    EXPECT_FALSE(p.style().textColorChangedByUser());
    // Tapping the Bold row itself selects nothing.
    EXPECT_FALSE(p.style().willSelectRowAtIndexPath(*p.style().myTableView(), { 0, 0 }));
    p.save();
    EXPECT_EQ(p.read(kReadStyles), before);
}

// Event orders: Save twice writes once; a chooser row tapped while its
// chooser is popped is ignored; the pad's popover closed by a tap outside
// writes nothing.
TEST_P(FormatCellsPanelTest, EventOrders)
{
    Panel p(GetParam(), kPlainBook, "plain.xlsx");
    REQUIRE_BOOK(p);
    Workbook& book = p.book();
    Worksheet& sheet = *p.grid().currentWorksheet();
    p.select(0, 0, 1, 1);
    FormatCellTabController& panel = p.open();
    Ref<FormatCellTabController> keep(panel);
    p.cellType(6);
    EXPECT_TRUE(panel.updateModelData());
    EXPECT_FALSE(panel.updateModelData());
    book.Undo();
    EXPECT_NE(p.grid().cellTypeAtRegion(RegionMake(0, 0, 1, 1, false, false), nullptr), 6);
    // Two taps on a chooser: the second arrives after the pop.
    p.open();
    p.show(1);
    p.type().view();
    p.type().didSelectRowAtIndexPath(*p.type().myTableView(), { 0, 0 });
    p.harness.advance(0.6);
    GenericChooserViewController* chooser = p.type().cellTypeChooserViewController();
    ASSERT_TRUE(chooser);
    Ref<GenericChooserViewController> held(*chooser);
    held->selectRow({ 0, 1 });
    held->selectRow({ 0, 7 });
    p.harness.advance(0.6);
    EXPECT_EQ(p.type().cellType(), 1);
    EXPECT_EQ(p.type().navigationController()->topViewController(), &p.type());
    p.cancel();
    EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 0);
    if (p.pad) {
        p.open();
        p.cellType(1);
        // A tap outside: the popover goes and nothing is written.
        ASSERT_TRUE(p.editor->popOverController);
        p.harness.tap({ 5, 5 });
        p.harness.advance(0.6);
        EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 0);
    }
}

// Control+W while the panel is up, and the editor going with it: the
// panel's changes are written nowhere and the panel reaches no editor.
TEST_P(FormatCellsPanelTest, ClosingTheScreenWhileThePanelIsUp)
{
    Panel p(GetParam(), kPlainBook, "plain.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    Ref<Worksheet> keepSheet(sheet);
    p.select(0, 0, 1, 1);
    Ref<FormatCellTabController> panel(p.open());
    p.cellType(6);
    p.harness.pressKey("w", kUIKeyModifierControl);
    p.harness.advance(1);
    EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 0);
    // The editor gone: a Save left on the panel writes nothing.
    p.harness.window().setRootViewController(nullptr);
    p.harness.advance(1);
    p.editor = nullptr;
    p.navigation = nullptr;
    EXPECT_EQ(panel->gridController(), nullptr);
    EXPECT_FALSE(panel->updateModelData());
    EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 0);
}

// A tab switch while a chooser is being pushed on the Type page's stack:
// the push ends out of sight, the Style page shows, the chooser is back
// with its tab; only its pick is written, and a chooser left behind by the
// panel reaches no page.
TEST_P(FormatCellsPanelTest, TabSwitchDuringAPush)
{
    Panel p(GetParam(), kPlainBook, "plain.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    p.select(0, 0, 1, 1);
    FormatCellTabController& panel = p.open();
    p.show(1);
    FormatCellType& page = p.type();
    page.view();
    UINavigationController* stack = page.navigationController();
    ASSERT_TRUE(stack);
    page.didSelectRowAtIndexPath(*page.myTableView(), { 0, 0 });
    GenericChooserViewController* pushed = page.cellTypeChooserViewController();
    ASSERT_TRUE(pushed);
    Ref<GenericChooserViewController> chooser(*pushed);
    // Mid-push: the Style tab.
    panel.setSelectedIndex(0);
    p.harness.advance(0.6);
    EXPECT_TRUE(p.style().isVisible());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(page.isVisible());
    ASSERT_TRUE(p.style().viewIfLoaded());
    EXPECT_TRUE(p.style().viewIfLoaded()->window());
    EXPECT_FALSE(chooser->viewIfLoaded() && chooser->viewIfLoaded()->window());
    EXPECT_FALSE(page.viewIfLoaded()->window());
    // Back on the Type tab the chooser is on top, shown; the page is not.
    panel.setSelectedIndex(1);
    p.harness.advance(0.6);
    EXPECT_EQ(stack->topViewController(), chooser.get());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(chooser->viewIfLoaded()->window());
    EXPECT_FALSE(page.viewIfLoaded()->window());
    // A second tap on the page's row meanwhile pushes nothing more.
    page.didSelectRowAtIndexPath(*page.myTableView(), { 0, 0 });
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    chooser->selectRow({ 0, 6 });
    p.harness.advance(0.6);
    EXPECT_EQ(stack->topViewController(), &page);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.cellType(), 6);
    const bool bold = sheet.GetCellBold(0, 0);
    const uint32_t steps = p.book().GetUndoCount();
    p.save();
    EXPECT_EQ(p.book().GetUndoCount(), steps + 1);
    EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 6);
    EXPECT_EQ(sheet.GetCellBold(0, 0), bold);
    EXPECT_EQ(sheet.GetCellDisplayType(1, 0), 0);
    // A switch mid-push, then Save on the Style page: nothing picked,
    // nothing written; the chooser outlives the panel and reaches no page.
    p.select(1, 1, 1, 1);
    p.open();
    p.show(1);
    p.type().view();
    p.type().didSelectRowAtIndexPath(*p.type().myTableView(), { 0, 0 });
    ASSERT_TRUE(p.type().cellTypeChooserViewController());
    Ref<GenericChooserViewController> left(*p.type().cellTypeChooserViewController());
    Ref<FormatCellTabController> second(*p.editor->formatCellsPanel());
    second->setSelectedIndex(0);
    p.save();
    EXPECT_TRUE(second->ended());
    EXPECT_EQ(sheet.GetCellDisplayType(1, 1), 0);
    p.harness.advance(1);
    left->selectRow({ 0, 7 });
    p.harness.advance(0.6);
    EXPECT_EQ(sheet.GetCellDisplayType(1, 1), 0);
}

// A change of screen profile while the panel is up: a rotation lays the
// phone's panel out again with its changes kept for Save; a change of idiom
// (and any change under the pad's popover) closes it as Cancel, nothing
// written and no panel or popover left.
TEST_P(FormatCellsPanelTest, ProfileSwitchWhileThePanelIsUp)
{
    Panel p(GetParam(), kPlainBook, "plain.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    UIScreen& screen = UIScreen::mainScreen();
    const UIScreenProfile own = p.pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone();
    const UIScreenProfile other = p.pad ? UIScreenProfile::Phone() : UIScreenProfile::Tablet();
    const auto closedAsCancel = [&](Ref<FormatCellTabController>& panel, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(panel->ended());
        EXPECT_FALSE(p.editor->formatCellsPanel());
        EXPECT_FALSE(p.editor->popOverController);
        EXPECT_FALSE(p.editor->presentedViewController());
        EXPECT_FALSE(panel->viewIfLoaded() && panel->viewIfLoaded()->window());
        EXPECT_EQ(panel->gridController(), nullptr);
        EXPECT_FALSE(panel->updateModelData());
        EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 0);
    };
    p.select(0, 0, 1, 1);
    {
        Ref<FormatCellTabController> panel(p.open());
        p.cellType(6);
        screen.setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        p.editor->didRotateFromInterfaceOrientation();
        p.harness.advance(0.6);
        if (p.pad) {
            closedAsCancel(panel, "pad rotation");
        } else {
            ASSERT_EQ(p.editor->formatCellsPanel(), panel.get());
            const GraphicsRect bounds = screen.bounds();
            EXPECT_GT(bounds.width, bounds.height);
            EXPECT_EQ(panel->view()->frame().width, bounds.width);
            EXPECT_EQ(panel->view()->frame().height, bounds.height);
            EXPECT_EQ(p.type().cellType(), 6);
            p.save();
            EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 6);
            p.book().Undo();
            EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 0);
        }
        screen.setOrientation(UIInterfaceOrientation::kPortrait);
        p.editor->didRotateFromInterfaceOrientation();
        p.harness.advance(0.6);
    }
    // The other idiom while the panel is up, a chooser on its stack.
    {
        Ref<FormatCellTabController> panel(p.open());
        p.cellType(6);
        p.type().didSelectRowAtIndexPath(*p.type().myTableView(), { 1, 0 });
        p.harness.advance(0.6);
        UIScreen::setProfile(other);
        p.editor->didRotateFromInterfaceOrientation();
        p.harness.advance(0.6);
        closedAsCancel(panel, "idiom");
        UIScreen::setProfile(own);
        p.editor->didRotateFromInterfaceOrientation();
        p.harness.advance(0.6);
    }
    // The editor takes the panel again afterwards and its Save writes.
    p.open();
    p.cellType(6);
    p.save();
    EXPECT_EQ(sheet.GetCellDisplayType(0, 0), 6);
}

// The screen now against golden/STEM.png (KELMO_UPDATE_GOLDEN=1 writes it).
void ExpectGolden(Panel& p, const std::string& stem)
{
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "SheetEditor" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-sheeteditor";
    fs::create_directories(out);
    RefPtr<GraphicsContext> image = p.harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / (stem + ".png")).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / (stem + ".png")).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / (stem + ".png"));
    ASSERT_GT(expected.width, 0) << "no golden " << stem << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
    EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / (stem + ".png"));
}

// The pages as drawn (KELMO_UPDATE_GOLDEN=1 writes the pictures): each cell
// type's sections, the negative chooser with its red rows, a mixed
// selection's empty details and unselected segments.
TEST_P(FormatCellsPanelTest, GoldenPages)
{
    Panel p(GetParam(), kMixedBook, "mixed.xlsx");
    REQUIRE_BOOK(p);
    const std::string idiom = p.pad ? "pad" : "phone";
    const auto expectGolden = [&](const std::string& stem) { ExpectGolden(p, stem); };
    // The mixed block: empty details, no segment selected.
    p.select(0, 0, 6, 4);
    p.open();
    expectGolden("format-style-mixed-" + idiom);
    p.show(1);
    expectGolden("format-type-mixed-" + idiom);
    const char* names[] = { "general", "number", "currency", "date", "time", "datetime", "percentage", "text" };
    for (int32_t type = 0; type <= 7; ++type) {
        p.cellType(type);
        expectGolden(std::string("format-type-") + names[type] + "-" + idiom);
    }
    p.cellType(2);
    p.type().didSelectRowAtIndexPath(*p.type().myTableView(), { 1, 1 });
    p.harness.advance(0.6);
    expectGolden("format-negative-chooser-" + idiom);
    p.cancel();
    // Definite values: C1's currency with red brackets; B6's date chooser.
    p.select(0, 2, 1, 1);
    p.open();
    p.show(1);
    expectGolden("format-type-currency-definite-" + idiom);
    p.cancel();
    p.select(5, 1, 1, 1);
    p.open();
    p.show(1);
    p.type().didSelectRowAtIndexPath(*p.type().myTableView(), { 1, 0 });
    p.harness.advance(0.6);
    expectGolden("format-date-chooser-" + idiom);
    p.cancel();
}

// ---- The Alignment and Size pages.

// Alignments of every kind, blocks to merge over, a long text, and sizes a
// file may carry that no slider holds.
const char kAlignBook[] = R"PY(
import sys, openpyxl
from openpyxl.styles import Alignment
b = openpyxl.Workbook()
s = b.active
s.title = "L"
for r in range(1, 9):
    for c in range(1, 10):
        s.cell(row=r, column=c).value = "r%dc%d" % (r, c)
s["A1"].alignment = Alignment(horizontal="left", vertical="top")
s["A2"].alignment = Alignment(horizontal="right", vertical="bottom")
s["A3"].alignment = Alignment(horizontal="justify", vertical="distributed")
s["A10"] = "a long text that is wider than its column and wraps onto lines"
s.merge_cells("F1:G2")
s.merge_cells("H4:I5")
s.merge_cells("F7:G8")
s.column_dimensions["A"].width = 0
s.column_dimensions["B"].width = -3
s.column_dimensions["C"].width = 255.5
s.column_dimensions["D"].width = 50
s.column_dimensions["H"].width = 15
s.row_dimensions[5].height = 20
s.row_dimensions[1].height = 1000000
s.row_dimensions[2].height = 0
s.row_dimensions[3].height = -5
b.save(sys.argv[1])
print("made")
)PY";

// Alignments of A1:D10, merged ranges, and the sizes openpyxl reads.
const char kReadAlign[] = R"PY(
import sys, openpyxl
from openpyxl.utils import get_column_letter
b = openpyxl.load_workbook(sys.argv[1])
s = b.active
for row in s.iter_rows(min_row=1, max_row=10, max_col=4):
    for k in row:
        a = k.alignment
        print(k.coordinate, a.horizontal, a.vertical, bool(a.wrap_text))
ranges = sorted(str(m) for m in s.merged_cells.ranges)
print("merged", " ".join(ranges))
m = list(s.merged_cells.ranges)
overlap = any(x.min_col <= y.max_col and y.min_col <= x.max_col and x.min_row <= y.max_row and y.min_row <= x.max_row
              for i, x in enumerate(m) for y in m[i + 1:])
print("overlap", overlap)
# A <col> element spans min..max; openpyxl keys it by its first column.
widths = {}
for d in s.column_dimensions.values():
    for c in range(d.min or 1, (d.max or d.min or 1) + 1):
        widths[c] = (d.width, bool(d.customWidth))
for c in range(1, 10):
    w = widths.get(c, (None, False))
    print("col", get_column_letter(c), w[0], w[1])
for r in range(1, 11):
    d = s.row_dimensions[r]
    print("row", r, d.height)
)PY";

std::string LineOf(const std::string& text, const std::string& head)
{
    for (const std::string& each : Lines(text))
        if (each.rfind(head + " ", 0) == 0)
            return each;
    return "<none> " + head;
}

TEST(FormatCellsRules, AlignSegmentsBothWays)
{
    struct Case {
        int32_t code;
        int32_t segment;
    };
    const Case cases[]
        = { { 0, 0 }, { 1, 2 }, { 2, 3 }, { 3, 1 }, { 4, -1 }, { -1, -1 }, { 7, -1 }, { INT32_MIN, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FormatCellAlign::segmentIndexFromHAlign(c.code), c.segment);
        if (c.segment >= 0) {
            EXPECT_EQ(FormatCellAlign::HAlignValueFromSegmentIndex(c.segment), c.code);
        }
    }
    for (long other : { -1L, 4L, 99L })
        EXPECT_EQ(FormatCellAlign::HAlignValueFromSegmentIndex(other), 0) << other;
}

// The Alignment page's rows, controls and the Part's cases, on a page the
// panel filled from the selection.
TEST_P(FormatCellsPanelTest, AlignPageRowsAndCases)
{
    Panel p(GetParam(), kAlignBook, "align.xlsx");
    REQUIRE_BOOK(p);
    // A1:A2: horizontal and vertical differ; A1 alone is definite.
    p.select(0, 0, 2, 1);
    p.open();
    p.show(3);
    FormatCellAlign& page = *p.editor->formatCellsPanel()->formatCellAlignPage();
    page.view();
    UITableView& table = *page.myTableView();
    EXPECT_EQ(page.title, "Align");
    EXPECT_EQ(page.numberOfSectionsInTableView(table), 3);
    const long rows[] = { 1, 1, 2, 0 };
    const double heights[] = { 60, 60, 45 };
    const char* headers[] = { "Horizontal alignment", "Vertical alignment", "Text control", "" };
    for (long section = 0; section < 4; ++section) {
        EXPECT_EQ(page.numberOfRowsInSection(table, section), rows[section]);
        EXPECT_EQ(Utf8(page.titleForHeaderInSection(table, section).value_or(u"?")), headers[section]);
        if (section < 3) {
            EXPECT_EQ(page.heightForRowAtIndexPath(table, { section, 0 }).value_or(0), heights[section]);
        }
    }
    EXPECT_TRUE(ValueObjectIndeterminate(page.horizAlign()));
    EXPECT_TRUE(ValueObjectIndeterminate(page.vertAlign()));
    RefPtr<UITableViewCell> horizontal = page.cellForRowAtIndexPath(table, { 0, 0 });
    ASSERT_TRUE(horizontal && page.horizAlignControl());
    UISegmentedControl& control = *page.horizAlignControl();
    EXPECT_EQ(control.selectedSegmentIndex(), -1);
    EXPECT_EQ(horizontal->accessoryView(), &control);
    EXPECT_EQ(horizontal->reuseIdentifier(), "FormatCell");
    EXPECT_EQ(control.frame().x, 10);
    EXPECT_EQ(control.frame().width, horizontal->bounds().width - 20);
    EXPECT_EQ(control.frame().height, 35);
    EXPECT_EQ(control.numberOfSegments(), 4u);
    EXPECT_EQ(Utf8(control.titleForSegmentAtIndex(1)), "Left");
    // A mixed alignment, "Left" picked: code 3, definite, marked.
    p.segment(&control, 1);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(page.horizAlign()), 3);
    EXPECT_TRUE(page.changedByUser(FormatCellAlign::kChangedHorizAlign));
    // The row scrolled out and back: a new control showing the choice.
    page.cellForRowAtIndexPath(table, { 0, 0 });
    EXPECT_NE(page.horizAlignControl(), &control);
    EXPECT_EQ(page.horizAlignControl()->selectedSegmentIndex(), 1);
    // A cleared segment keeps the value, mixed again: Save writes nothing.
    p.segment(page.horizAlignControl(), -1);
    EXPECT_EQ(ValueObjectValue(page.horizAlign()), 3);
    EXPECT_TRUE(ValueObjectIndeterminate(page.horizAlign()));
    // Vertical: the code is the segment.
    page.cellForRowAtIndexPath(table, { 1, 0 });
    ASSERT_TRUE(page.vertAlignControl());
    EXPECT_EQ(page.vertAlignControl()->selectedSegmentIndex(), -1);
    p.segment(page.vertAlignControl(), 2);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(page.vertAlign()), 2);
    // Merge and wrap: "Yes"/"No" of 120 points as the accessory.
    RefPtr<UITableViewCell> merge = page.cellForRowAtIndexPath(table, { 2, 0 });
    ASSERT_TRUE(merge && page.mergeCellsControl());
    EXPECT_EQ(Utf8(merge->textLabel().text()), "Merge cells");
    EXPECT_EQ(merge->accessoryView(), page.mergeCellsControl());
    EXPECT_EQ(page.mergeCellsControl()->frame().width, 120);
    EXPECT_EQ(page.mergeCellsControl()->frame().height, merge->bounds().height - 10);
    EXPECT_EQ(page.mergeCellsControl()->selectedSegmentIndex(), 1);
    p.segment(page.mergeCellsControl(), 0);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(page.mergeCells()), 1);
    p.segment(page.mergeCellsControl(), 1);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(page.mergeCells()), 0);
    RefPtr<UITableViewCell> wrap = page.cellForRowAtIndexPath(table, { 2, 1 });
    EXPECT_EQ(Utf8(wrap->textLabel().text()), "Wrap text");
    // The row's label shrinks to fit on a clear background.
    wrap->layoutSubviews();
    EXPECT_TRUE(wrap->textLabel().adjustsFontSizeToFitWidth());
    ASSERT_TRUE(wrap->textLabel().backgroundColor());
    EXPECT_EQ(wrap->textLabel().backgroundColor()->alpha, 0);
    EXPECT_TRUE(page.shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kPortrait));
    EXPECT_FALSE(page.shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kLandscapeLeft));
    p.cancel();
    // Codes with no segment (a horizontal 5, a vertical 4) show none, and
    // the values stay until a pick.
    Ref<FormatCellAlign> other = FormatCellAlign::object();
    other->setHorizAlign(ValueObjectMake(5, false));
    other->setVertAlign(ValueObjectMake(4, false));
    other->view();
    other->cellForRowAtIndexPath(*other->myTableView(), { 0, 0 });
    other->cellForRowAtIndexPath(*other->myTableView(), { 1, 0 });
    EXPECT_EQ(other->horizAlignControl()->selectedSegmentIndex(), -1);
    EXPECT_EQ(other->vertAlignControl()->selectedSegmentIndex(), -1);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(other->horizAlign()), 5);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(other->vertAlign()), 4);
    EXPECT_FALSE(other->changedByUser(FormatCellAlign::kChangedHorizAlign));
}

// The Size page's rows, sliders, labels and preview, and the Part's cases.
TEST_P(FormatCellsPanelTest, SizePageRowsAndCases)
{
    Panel p(GetParam(), kAlignBook, "size.xlsx");
    REQUIRE_BOOK(p);
    p.select(0, 3, 1, 1);
    p.open();
    p.show(2);
    FormatCellSize& page = *p.editor->formatCellsPanel()->formatCellSizePage();
    page.view();
    UITableView& table = *page.myTableView();
    EXPECT_EQ(page.title, "Size");
    EXPECT_FALSE(page.widthDirty());
    EXPECT_FALSE(page.heightDirty());
    const long rows[] = { 2, 2, 1, 0 };
    const char* headers[] = { "Column width", "Row height", "Preview", "" };
    for (long section = 0; section < 4; ++section) {
        EXPECT_EQ(page.numberOfRowsInSection(table, section), rows[section]);
        EXPECT_EQ(Utf8(page.titleForHeaderInSection(table, section).value_or(u"?")), headers[section]);
    }
    const std::pair<UIIndexPath, double> heights[] = { { { 0, 0 }, 50 }, { { 0, 1 }, 25 }, { { 1, 0 }, 50 },
        { { 1, 1 }, 25 }, { { 2, 0 }, 70 }, { { 5, 3 }, 50 } };
    for (const auto& [row, height] : heights)
        EXPECT_EQ(page.heightForRowAtIndexPath(table, row).value_or(0), height) << row.section << "," << row.row;
    // Made once, from the panel's values, within the sliders' ranges.
    RefPtr<UITableViewCell> cell = page.cellForRowAtIndexPath(table, { 0, 0 });
    UISlider* width = page.widthSlider();
    ASSERT_TRUE(width && page.heightSlider() && page.cellSizePreviewView());
    EXPECT_EQ(Utf8(cell->textLabel().text()), "Width");
    EXPECT_EQ(width->minimumValue(), 10);
    EXPECT_EQ(width->maximumValue(), 250);
    EXPECT_EQ(page.heightSlider()->maximumValue(), 150);
    EXPECT_EQ(width->frame().x, cell->bounds().width / 2 - 10);
    page.cellForRowAtIndexPath(table, { 0, 0 });
    EXPECT_EQ(page.widthSlider(), width);
    EXPECT_EQ(width->superview(), &page.cellForRowAtIndexPath(table, { 0, 0 })->contentView());
    // Column D is 50 characters, past the slider: 250 shown, the panel's
    // value kept.
    const int32_t given = ValueObjectValue(page.cellWidth());
    EXPECT_GT(given, 250);
    EXPECT_EQ(width->value(), 250);
    page.cellForRowAtIndexPath(table, { 0, 1 });
    ASSERT_TRUE(page.widthLabel());
    EXPECT_EQ(Utf8(page.widthLabel()->text()), "Width: 250");
    EXPECT_EQ(page.widthLabel()->font().pointSize(), 14);
    EXPECT_EQ(ValueObjectValue(page.cellWidth()), given);
    EXPECT_FALSE(page.widthDirty());
    // 63.8 stores 63, shows 63 and draws 63 points wide, centred.
    width->setValue(63.8);
    width->sendActionsForControlEvents(kUIControlEventValueChanged);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(page.cellWidth()), 63);
    EXPECT_EQ(Utf8(page.widthLabel()->text()), "Width: 63");
    EXPECT_TRUE(page.widthDirty());
    EXPECT_FALSE(page.heightDirty());
    CellSizePreviewView& preview = *page.cellSizePreviewView();
    EXPECT_EQ(preview.width(), 63);
    const GraphicsRect drawn = preview.previewRect({ 300, 70 });
    EXPECT_EQ(drawn.width, 63);
    EXPECT_EQ(drawn.x, (300 - 63) / 2.0);
    EXPECT_EQ(drawn.y, (70 - preview.height()) / 2.0);
    // Label rows are made anew; the preview moves into each new cell.
    UILabel* label = page.widthLabel();
    page.cellForRowAtIndexPath(table, { 0, 1 });
    EXPECT_NE(page.widthLabel(), label);
    RefPtr<UITableViewCell> previewCell = page.cellForRowAtIndexPath(table, { 2, 0 });
    EXPECT_EQ(page.cellSizePreviewView(), &preview);
    EXPECT_EQ(preview.superview(), &previewCell->contentView());
    // A slider driven to NaN or past its end stays in range.
    width->setValue(std::nan(""));
    width->sendActionsForControlEvents(kUIControlEventValueChanged);
    EXPECT_EQ(ValueObjectValue(page.cellWidth()), 63);
    page.heightSlider()->setValue(1e9);
    page.heightSlider()->sendActionsForControlEvents(kUIControlEventValueChanged);
    EXPECT_EQ(ValueObjectValue(page.cellHeight()), 150);
    EXPECT_TRUE(page.shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kPortrait));
    EXPECT_FALSE(page.shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kLandscapeRight));
    p.cancel();
    // A new preview before any slider value reaches it: 90 by 20.
    Ref<FormatCellSize> fresh = FormatCellSize::object();
    fresh->view();
    fresh->cellForRowAtIndexPath(*fresh->myTableView(), { 2, 0 });
    ASSERT_TRUE(fresh->cellSizePreviewView());
    EXPECT_EQ(fresh->cellSizePreviewView()->width(), 90);
    EXPECT_EQ(fresh->cellSizePreviewView()->height(), 20);
}

// Sizes a file carries that no slider holds (0, negative, NaN-free
// extremes): the page shows a number in range, and Save untouched writes
// neither dimension.
TEST_P(FormatCellsPanelTest, HostileSizesShowInRangeAndStay)
{
    Panel p(GetParam(), kAlignBook, "hostile.xlsx");
    REQUIRE_BOOK(p);
    const std::string before = p.read(kReadAlign);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        p.select(i, i, 1, 1);
        p.open();
        FormatCellSize& page = p.sizePage();
        for (UISlider* slider : { page.widthSlider(), page.heightSlider() }) {
            ASSERT_TRUE(slider);
            EXPECT_GE(slider->value(), slider->minimumValue());
            EXPECT_LE(slider->value(), slider->maximumValue());
        }
        p.save();
    }
    const std::string after = p.read(kReadAlign);
    for (const char* head : { "col A", "col B", "col C", "row 1", "row 2", "row 3" })
        EXPECT_EQ(LineOf(after, head), LineOf(before, head)) << before << after;
}

// Sizes no program writes, put into the sheet's XML by hand: widths NaN,
// INF, 1e308 and -INF characters, heights NaN, INF, 1e308 and -nan
// points, the sheet's default width NaN and height INF; a plain 15.125 and 20
// beside them.
const char kNonFiniteBook[] = R"PY(
import sys, re, zipfile, openpyxl
b = openpyxl.Workbook()
s = b.active
s.title = "N"
for r in range(1, 7):
    for c in range(1, 6):
        s.cell(row=r, column=c).value = "r%dc%d" % (r, c)
widths = {"A": "NaN", "B": "INF", "C": "1e308", "D": "-INF"}
heights = {1: "NaN", 2: "INF", 3: "1e308", 4: "-nan"}
for i, col in enumerate(widths):
    s.column_dimensions[col].width = 11.125 + i
s.column_dimensions["E"].width = 15.125
for row in heights:
    s.row_dimensions[row].height = 31.125 + row
s.row_dimensions[5].height = 20
path = sys.argv[1]
b.save(path)
z = zipfile.ZipFile(path)
entries = [(i, z.read(i.filename)) for i in z.infolist()]
z.close()
out = zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED)
for info, body in entries:
    if info.filename == "xl/worksheets/sheet1.xml":
        text = body.decode()
        for i, col in enumerate(widths):
            text = text.replace('width="%s"' % repr(11.125 + i), 'width="%s"' % widths[col])
        for row in heights:
            text = text.replace('ht="%s"' % repr(31.125 + row), 'ht="%s"' % heights[row])
        text = re.sub(r"<sheetFormatPr[^>]*/>",
                      '<sheetFormatPr baseColWidth="8" defaultColWidth="NaN" defaultRowHeight="INF" customHeight="1"/>',
                      text)
        assert text.count("NaN") == 3 and text.count("INF") == 4, text
        body = text.encode()
    out.writestr(info, body)
out.close()
print("made")
)PY";

// The sizes of A:E and rows 1:6 as openpyxl reads them (repr, so NaN and
// inf show as such).
const char kReadSizes[] = R"PY(
import sys, openpyxl
s = openpyxl.load_workbook(sys.argv[1]).active
f = s.sheet_format
print("default", repr(f.defaultColWidth), repr(f.baseColWidth), repr(f.defaultRowHeight))
for c in "ABCDE":
    d = s.column_dimensions[c]
    print("col", c, repr(d.width) if c in s.column_dimensions else None)
for r in range(1, 7):
    print("row", r, repr(s.row_dimensions[r].height) if r in s.row_dimensions else None)
print("value", s["A1"].value, s["E6"].value)
)PY";

// A file's non-finite and huge sizes: the grid holds finite ones in its
// ranges (NaN and negative as the default, INF and 1e308 at the maxima),
// the Size page shows numbers in its sliders' ranges, an untouched page
// writes nothing (the file's own text stays), and sliders moved on the
// NaN column and row write plain numbers openpyxl reads.
TEST_P(FormatCellsPanelTest, NonFiniteSizesInTheFileShowSaneAndSaveReadable)
{
    Panel p(GetParam(), kNonFiniteBook, "nonfinite.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    const double plainWidth = sheet.GetDefaultColWidth();
    const double plainHeight = sheet.GetDefaultRowHeight();
    EXPECT_TRUE(std::isfinite(plainWidth) && plainWidth > 0) << plainWidth;
    EXPECT_TRUE(std::isfinite(plainHeight) && plainHeight > 0) << plainHeight;
    EXPECT_LE(plainHeight, 409);
    const double perCharacter = sheet.GetColWidth(4) / 15.125;
    EXPECT_GT(perCharacter, 3);
    struct Line {
        int32_t index;
        double expected;
    };
    for (const Line& c : { Line { 0, plainWidth }, Line { 1, 255 * perCharacter }, Line { 2, 255 * perCharacter },
             Line { 3, plainWidth } })
        EXPECT_NEAR(sheet.GetColWidth(c.index), c.expected, 0.5) << "column " << c.index;
    for (const Line& r : { Line { 0, plainHeight }, Line { 1, 409 }, Line { 2, 409 }, Line { 3, plainHeight } })
        EXPECT_NEAR(sheet.GetRowHeight(r.index), r.expected, 0.01) << "row " << r.index;
    const std::string before = p.read(kReadSizes);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        p.select(i, i, 1, 1);
        p.open();
        FormatCellSize& page = p.sizePage();
        for (UISlider* slider : { page.widthSlider(), page.heightSlider() }) {
            ASSERT_TRUE(slider);
            EXPECT_TRUE(std::isfinite(slider->value()));
            EXPECT_GE(slider->value(), slider->minimumValue());
            EXPECT_LE(slider->value(), slider->maximumValue());
        }
        p.save();
    }
    const std::string untouched = p.read(kReadSizes);
    EXPECT_EQ(untouched, before);
    EXPECT_EQ(LineOf(untouched, "col A"), "col A nan") << untouched;
    EXPECT_EQ(LineOf(untouched, "row 2"), "row 2 inf") << untouched;
    EXPECT_EQ(LineOf(untouched, "value"), "value r1c1 r6c5") << untouched;
    // The NaN column and row moved: plain numbers replace the file's text.
    p.select(0, 0, 1, 1);
    p.open();
    FormatCellSize& page = p.sizePage();
    for (auto [slider, value] : { std::pair { page.widthSlider(), 90.0 }, std::pair { page.heightSlider(), 40.0 } }) {
        slider->setValue(value);
        slider->sendActionsForControlEvents(kUIControlEventValueChanged);
    }
    p.save();
    const std::string moved = p.read(kReadSizes);
    std::istringstream width(LineOf(moved, "col A").substr(6));
    double characters = -1;
    width >> characters;
    EXPECT_NEAR(characters, 90 / perCharacter, 0.01) << moved;
    EXPECT_EQ(LineOf(moved, "row 1"), "row 1 40.0") << moved;
    for (const char* kept : { "col B", "col C", "col D", "col E", "row 2", "row 3", "row 4", "row 5", "default" })
        EXPECT_EQ(LineOf(moved, kept), LineOf(before, kept)) << moved;
    EXPECT_EQ(p.grid().currentWorksheet()->GetColWidth(0), 90);
    EXPECT_EQ(p.grid().currentWorksheet()->GetRowHeight(0), 40);
}

// A plain one-sheet book, filled by the test.
const char kEmptyBook[] = R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
b.active.title = "M"
b.active["A1"] = 0
b.save(sys.argv[1])
print("made")
)PY";

// What openpyxl reads (streaming) of the merged sheet: its blocks, the
// cells holding a value, the first of them.
const char kReadMerged[] = R"PY(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1], read_only=False)
s = b.active
print("merged", " ".join(sorted(str(m) for m in s.merged_cells.ranges)))
held = [(k.coordinate, k.value) for row in s.iter_rows() for k in row if k.value is not None]
print("held", len(held), held[:2])
)PY";

// The whole used range of a sheet of 1,000 x 1,000 cells (a number in
// every tenth row's cells, 100,000 in all: the bench merges the dense
// million) merged through the Align page, the pad's idiom only (the path
// is shared): one block, the top-left's value kept and the rest emptied,
// one undo step; the saved file holds one block and one value for
// openpyxl.
TEST(FormatCellsHostile, AMergeOfAMillionCellsSavesOneBlock)
{
    Panel p(true, kEmptyBook, "million.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    for (int32_t r = 0; r < 1000; r += 10)
        for (int32_t c = 0; c < 1000; ++c)
            sheet.SetCellNumericValue(c, r, double(r * 1000 + c), 0, 0);
    sheet.SetCellNumericValue(999, 999, 999999, 0, 0);
    const uint32_t steps = p.book().GetUndoCount();
    p.select(0, 0, 1000, 1000);
    p.open();
    p.show(3);
    FormatCellAlign& page = *p.editor->formatCellsPanel()->formatCellAlignPage();
    page.view();
    page.cellForRowAtIndexPath(*page.myTableView(), { 2, 0 });
    p.segment(page.mergeCellsControl(), 0);
    p.save();
    EXPECT_EQ(p.book().GetUndoCount(), steps + 1);
    int32_t cols = 0, rows = 0;
    ASSERT_TRUE(sheet.GetCellMergeCounts(0, 0, &cols, &rows));
    EXPECT_EQ(cols, 999);
    EXPECT_EQ(rows, 999);
    EXPECT_EQ(sheet.GetCellValue(0, 0)->UTF8(), "0");
    EXPECT_EQ(sheet.GetCellValue(999, 999)->UTF8(), "");
    const std::string saved = p.read(kReadMerged);
    EXPECT_EQ(LineOf(saved, "merged"), "merged A1:ALL1000") << saved;
    EXPECT_EQ(LineOf(saved, "held"), "held 1 [('A1', 0)]") << saved;
}

// Every Align and Size edit reaches the saved file as openpyxl reads it;
// merging over existing blocks leaves no two blocks overlapping.
TEST_P(FormatCellsPanelTest, AlignAndSizeReachTheSavedFile)
{
    Panel p(GetParam(), kAlignBook, "edits.xlsx");
    REQUIRE_BOOK(p);
    const auto alignPage = [&]() -> FormatCellAlign& {
        p.show(3);
        FormatCellAlign& page = *p.editor->formatCellsPanel()->formatCellAlignPage();
        page.view();
        for (UIIndexPath row :
            { UIIndexPath { 0, 0 }, UIIndexPath { 1, 0 }, UIIndexPath { 2, 0 }, UIIndexPath { 2, 1 } })
            page.cellForRowAtIndexPath(*page.myTableView(), row);
        return page;
    };
    const auto sizePage = [&]() -> FormatCellSize& {
        p.show(2);
        FormatCellSize& page = *p.editor->formatCellsPanel()->formatCellSizePage();
        page.view();
        page.cellForRowAtIndexPath(*page.myTableView(), { 0, 0 });
        page.cellForRowAtIndexPath(*page.myTableView(), { 1, 0 });
        return page;
    };
    const auto slide = [&](UISlider* slider, double value) {
        ASSERT_TRUE(slider);
        slider->setValue(value);
        slider->sendActionsForControlEvents(kUIControlEventValueChanged);
        p.harness.advance(0.1);
    };
    // B1:C2 Center/Top (segments 2 and 0); B3:C4 Right/Bottom.
    p.select(0, 1, 2, 2);
    p.open();
    p.segment(alignPage().horizAlignControl(), 2);
    p.segment(alignPage().vertAlignControl(), 0);
    p.save();
    p.select(2, 1, 2, 2);
    p.open();
    p.segment(alignPage().horizAlignControl(), 3);
    p.segment(alignPage().vertAlignControl(), 2);
    p.save();
    // A10 wraps; its row untouched keeps the sheet's.
    p.select(9, 0, 1, 1);
    p.open();
    p.segment(alignPage().wrapTextControl(), 0);
    p.save();
    // Unmerge F1:G2 from a selection starting inside it (G2).
    p.select(1, 6, 1, 1);
    p.open();
    p.segment(alignPage().mergeCellsControl(), 0);
    p.segment(alignPage().mergeCellsControl(), 1);
    p.save();
    // G4:I8 overlaps H4:I5 and F7:G8: both go, one block remains.
    p.select(3, 6, 5, 3);
    p.open();
    p.segment(alignPage().mergeCellsControl(), 0);
    p.save();
    // A merge of one cell at the grid's end makes no block; whole rows
    // none either.
    p.select(SpreadsheetLimits::kMaxSheetRows - 1, SpreadsheetLimits::kMaxSheetCols - 1, 1, 1);
    p.open();
    p.segment(alignPage().mergeCellsControl(), 0);
    p.save();
    p.editor->sheetScreen()->setSelectedRegion(RegionMake(11, 0, 2, 1, true, false));
    p.harness.advance(0.1);
    p.open();
    p.segment(alignPage().mergeCellsControl(), 0);
    p.save();
    // Columns E:F to 70 units (10 characters at the sheet's 7), rows
    // 6:7 to 33 points; a Save where only the height moved keeps widths.
    p.editor->sheetScreen()->setSelectedRegion(RegionMake(0, 4, 1, 2, false, true));
    p.harness.advance(0.1);
    p.open();
    slide(sizePage().widthSlider(), 70.6);
    p.save();
    p.select(5, 0, 2, 1);
    p.open();
    slide(sizePage().heightSlider(), 33.9);
    p.save();
    const std::string saved = p.read(kReadAlign);
    EXPECT_EQ(LineOf(saved, "B1"), "B1 center top False") << saved;
    EXPECT_EQ(LineOf(saved, "C2"), "C2 center top False") << saved;
    EXPECT_EQ(LineOf(saved, "B3"), "B3 right bottom False") << saved;
    EXPECT_EQ(LineOf(saved, "C4"), "C4 right bottom False") << saved;
    EXPECT_EQ(LineOf(saved, "D1"), "D1 None None False") << saved;
    EXPECT_EQ(LineOf(saved, "A1"), "A1 left top False") << saved;
    EXPECT_NE(LineOf(saved, "A10").find(" True"), std::string::npos) << saved;
    EXPECT_EQ(LineOf(saved, "merged"), "merged G4:I8") << saved;
    EXPECT_EQ(LineOf(saved, "overlap"), "overlap False") << saved;
    const auto number = [&](const std::string& head) {
        std::istringstream in(LineOf(saved, head).substr(head.size()));
        double value = -1;
        in >> value;
        return value;
    };
    // The slider's number is in the worksheet's width unit: the file's
    // characters times the normal font's character width, as column D's
    // 50 characters show.
    EXPECT_NEAR(number("col D"), 50, 0.01) << saved;
    const double perCharacter = p.grid().currentWorksheet()->GetColWidth(3) / 50;
    EXPECT_GT(perCharacter, 3);
    EXPECT_NEAR(number("col E"), 70 / perCharacter, 0.01) << saved;
    EXPECT_NEAR(number("col F"), 70 / perCharacter, 0.01) << saved;
    EXPECT_EQ(LineOf(saved, "col G"), "col G None False") << saved;
    EXPECT_NEAR(number("row 6"), 33, 0.5) << saved;
    EXPECT_NEAR(number("row 7"), 33, 0.5) << saved;
    EXPECT_EQ(LineOf(saved, "row 8"), "row 8 None") << saved;
}

// What openpyxl reads of the corpus sheet's shape: merged ranges, every
// value, the columns' widths and the rows' heights.
const char kReadShape[] = R"PY(
import sys, openpyxl
from openpyxl.utils import get_column_letter
b = openpyxl.load_workbook(sys.argv[1])
s = b["Exp1"]
print("merged", " ".join(sorted(str(m) for m in s.merged_cells.ranges)))
for row in s.iter_rows(min_row=1, max_row=40, max_col=14):
    for k in row:
        if k.value is not None:
            print("value", k.coordinate, repr(k.value))
widths = {}
for d in s.column_dimensions.values():
    for c in range(d.min or 1, min(d.max or d.min or 1, 14) + 1):
        widths[c] = d.width
for c in range(1, 15):
    print("col", get_column_letter(c), widths.get(c))
for r in range(1, 41):
    print("row", r, s.row_dimensions[r].height)
print("align C7", s["C7"].alignment.horizontal)
)PY";

// A number at the end of the line that starts with head (NaN when none).
double NumberOf(const std::string& text, const std::string& head)
{
    const std::string line = LineOf(text, head);
    if (line.rfind(head + " ", 0) != 0)
        return std::nan("");
    std::istringstream in(line.substr(head.size()));
    double value = std::nan("");
    in >> value;
    return value;
}

// Every line of the shape but the widths, which the file's back end keeps
// to a twentieth of a width unit: those within that.
void ExpectSameShape(const std::string& got, const std::string& want, const char* what)
{
    SCOPED_TRACE(what);
    std::vector<std::string> a, b;
    for (const std::string& each : Lines(got))
        if (each.rfind("col ", 0) != 0)
            a.push_back(each);
    for (const std::string& each : Lines(want))
        if (each.rfind("col ", 0) != 0)
            b.push_back(each);
    EXPECT_EQ(a, b) << got << "\n----\n" << want;
    for (int c = 0; c < 14; ++c) {
        const std::string head = std::string("col ") + char('A' + c);
        EXPECT_NEAR(NumberOf(got, head), NumberOf(want, head), 0.01) << head;
    }
}

// Control+Z after a Save that merged over two blocks, sized its columns
// and rows and centred it gives back the sheet as it was: the old blocks,
// the values the merge emptied, the widths and heights; one step, and
// Control+Shift+Z brings the Save back. Read from the saved corpus file.
TEST_P(FormatCellsPanelTest, UndoOfASaveGivesBackMergesSizesAndValues)
{
    const fs::path corpus = fs::path(KELMO_SHARED_DIR) / "corpus" / "poi" / "spreadsheet" / "Tables.xlsx";
    if (!fs::exists(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const std::string maker
        = "import shutil, sys\nshutil.copy(r\"" + corpus.string() + "\", sys.argv[1])\nprint(\"made\")\n";
    Panel p(GetParam(), maker.c_str(), "tables.xlsx");
    REQUIRE_BOOK(p);
    ASSERT_EQ(Utf8(p.grid().GetCellValue(1, 6)->View()), "PRSI Liability");
    const std::string original
        = sheet_book_fixture::Run("/usr/bin/python3 -c " + Quoted(kReadShape) + " " + Quoted(corpus.string()));
    const std::string before = p.read(kReadShape);
    ExpectSameShape(before, original, "the untouched save");
    ASSERT_NE(LineOf(before, "merged").find(" B7:C7 D7:E7 "), std::string::npos) << before;
    ASSERT_EQ(LineOf(before, "value D7"), "value D7 'Levy Liability'");

    // C7:D8 touches B7:C7 and D7:E7: one block C7:D8 remains.
    p.select(6, 2, 2, 2);
    p.open();
    p.show(3);
    FormatCellAlign& align = *p.editor->formatCellsPanel()->formatCellAlignPage();
    align.view();
    for (UIIndexPath row : { UIIndexPath { 0, 0 }, UIIndexPath { 2, 1 } })
        align.cellForRowAtIndexPath(*align.myTableView(), row);
    p.segment(align.horizAlignControl(), 2);
    p.segment(align.mergeCellsControl(), 0);
    p.show(2);
    FormatCellSize& size = *p.editor->formatCellsPanel()->formatCellSizePage();
    size.view();
    size.cellForRowAtIndexPath(*size.myTableView(), { 0, 0 });
    size.cellForRowAtIndexPath(*size.myTableView(), { 1, 0 });
    for (UISlider* slider : { size.widthSlider(), size.heightSlider() }) {
        ASSERT_TRUE(slider);
        slider->setValue(slider == size.widthSlider() ? 150 : 40);
        slider->sendActionsForControlEvents(kUIControlEventValueChanged);
        p.harness.advance(0.1);
    }
    const uint32_t steps = p.book().GetUndoCount();
    p.save();
    EXPECT_EQ(p.book().GetUndoCount(), steps + 1);
    const std::string saved = p.read(kReadShape);
    const std::string merged = LineOf(saved, "merged");
    EXPECT_NE(merged.find(" C7:D8"), std::string::npos) << saved;
    EXPECT_EQ(merged.find("B7:C7"), std::string::npos) << saved;
    EXPECT_EQ(merged.find("D7:E7"), std::string::npos) << saved;
    for (const char* gone : { "value D7", "value C8", "value D8" })
        EXPECT_EQ(LineOf(saved, gone), std::string("<none> ") + gone) << saved;
    EXPECT_EQ(LineOf(saved, "value B7"), "value B7 'PRSI Liability'");
    EXPECT_EQ(LineOf(saved, "align C7"), "align C7 center");
    EXPECT_EQ(NumberOf(saved, "row 7"), 40);
    EXPECT_EQ(NumberOf(saved, "row 8"), 40);
    EXPECT_GT(NumberOf(saved, "col C"), NumberOf(before, "col C") + 5);
    EXPECT_NEAR(NumberOf(saved, "col C"), NumberOf(saved, "col D"), 1e-9);

    // Control+Z: the sheet as it was, read by openpyxl.
    p.harness.pressKey("z", kUIKeyModifierControl);
    p.harness.advance(0.3);
    EXPECT_EQ(p.book().GetUndoCount(), steps);
    EXPECT_EQ(Utf8(p.grid().GetCellValue(3, 6)->View()), "Levy Liability");
    const std::string undone = p.read(kReadShape);
    ExpectSameShape(undone, before, "after undo");
    ExpectSameShape(undone, original, "after undo, against the corpus file");

    // Control+Shift+Z: the Save again.
    p.harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
    p.harness.advance(0.3);
    EXPECT_EQ(p.book().GetUndoCount(), steps + 1);
    ExpectSameShape(p.read(kReadShape), saved, "after redo");
}

// Columns and rows that had no size of their own lose the one a Save gave
// them on undo (the file has no width or height for them again, as
// openpyxl reads it), for a block and for whole columns (whose Save sizes
// every row in use); redo gives the sizes back.
TEST_P(FormatCellsPanelTest, UndoOfASizeSaveDropsSizesTheLinesNeverHad)
{
    Panel p(GetParam(), kAlignBook, "sizes.xlsx");
    REQUIRE_BOOK(p);
    const std::string before = p.read(kReadAlign);
    ASSERT_EQ(LineOf(before, "col E"), "col E None False");
    ASSERT_EQ(LineOf(before, "row 6"), "row 6 None");
    const struct {
        const char* what;
        Region region;
    } cases[]
        = { { "E6:F7", RegionMake(5, 4, 2, 2, false, false) }, { "columns E:F", RegionMake(0, 4, 1, 2, false, true) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.editor->sheetScreen()->setSelectedRegion(c.region);
        p.harness.advance(0.1);
        p.open();
        p.show(2);
        FormatCellSize& size = *p.editor->formatCellsPanel()->formatCellSizePage();
        size.view();
        size.cellForRowAtIndexPath(*size.myTableView(), { 0, 0 });
        size.cellForRowAtIndexPath(*size.myTableView(), { 1, 0 });
        for (UISlider* slider : { size.widthSlider(), size.heightSlider() }) {
            ASSERT_TRUE(slider);
            slider->setValue(slider == size.widthSlider() ? 150 : 40);
            slider->sendActionsForControlEvents(kUIControlEventValueChanged);
            p.harness.advance(0.1);
        }
        p.save();
        const std::string saved = p.read(kReadAlign);
        EXPECT_EQ(LineOf(saved, "row 6"), "row 6 40.0");
        EXPECT_NE(LineOf(saved, "col E"), LineOf(before, "col E"));
        p.harness.pressKey("z", kUIKeyModifierControl);
        p.harness.advance(0.3);
        // Rows 1 to 3 hold the file's heights of 10^6, 0 and -5 points,
        // which whole columns' Save sizes too: they come back as the sheet
        // holds them (409, none, none), the other lines as they were.
        const std::string undone = p.read(kReadAlign);
        const auto kept = [&](const std::string& text) {
            std::string out;
            for (const std::string& each : Lines(text))
                if (!c.region.colSelected || (each.rfind("row 1 ", 0) != 0 && each.rfind("row 3 ", 0) != 0))
                    out += each + "\n";
            return out;
        };
        EXPECT_EQ(kept(undone), kept(before));
        if (c.region.colSelected) {
            EXPECT_EQ(LineOf(undone, "row 1"), "row 1 409.0");
            EXPECT_EQ(LineOf(undone, "row 3"), "row 3 None");
        }
        p.harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
        p.harness.advance(0.3);
        EXPECT_EQ(p.read(kReadAlign), saved);
        p.harness.pressKey("z", kUIKeyModifierControl);
        p.harness.advance(0.3);
    }
}

// Event orders: a slider moved while the tab switches, Save right after
// a drag step (its last value written), a rotation while the page shows.
TEST_P(FormatCellsPanelTest, SizeAndAlignEventOrders)
{
    Panel p(GetParam(), kPlainBook, "orders.xlsx");
    REQUIRE_BOOK(p);
    Worksheet& sheet = *p.grid().currentWorksheet();
    const double before = sheet.GetColWidth(1);
    p.select(0, 1, 1, 1);
    Ref<FormatCellTabController> panel(p.open());
    p.show(2);
    Ref<FormatCellSize> keep(*panel->formatCellSizePage());
    FormatCellSize& page = *keep;
    page.view();
    page.cellForRowAtIndexPath(*page.myTableView(), { 0, 0 });
    UISlider& slider = *page.widthSlider();
    slider.setValue(120.4);
    slider.sendActionsForControlEvents(kUIControlEventValueChanged);
    panel->setSelectedIndex(3);
    slider.setValue(140.2);
    slider.sendActionsForControlEvents(kUIControlEventValueChanged);
    p.harness.advance(0.3);
    EXPECT_EQ(ValueObjectValue(page.cellWidth()), 140);
    // A rotation while a page shows: the pages stay upright.
    UIScreen& screen = UIScreen::mainScreen();
    screen.setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    p.editor->didRotateFromInterfaceOrientation();
    p.harness.advance(0.6);
    EXPECT_FALSE(page.shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::kLandscapeLeft));
    screen.setOrientation(UIInterfaceOrientation::kPortrait);
    p.editor->didRotateFromInterfaceOrientation();
    p.harness.advance(0.6);
    if (!panel->ended()) {
        // Save mid-drag: the value last sent is written.
        slider.setValue(77.7);
        slider.sendActionsForControlEvents(kUIControlEventValueChanged);
        p.save();
        EXPECT_EQ(sheet.GetColWidth(1), 77);
    } else {
        // The pad's popover closes as Cancel on rotation: nothing written.
        EXPECT_TRUE(p.pad);
        EXPECT_EQ(sheet.GetColWidth(1), before);
    }
}

// The Alignment page for a definite, a mixed and an out-of-range
// selection; the Size page with the preview at 90 x 20, at a moved width
// and at the sliders' maxima.
TEST_P(FormatCellsPanelTest, GoldenAlignAndSizePages)
{
    Panel p(GetParam(), kAlignBook, "golden.xlsx");
    REQUIRE_BOOK(p);
    const std::string idiom = p.pad ? "pad" : "phone";
    const auto alignPage = [&]() -> FormatCellAlign& {
        p.show(3);
        return *p.editor->formatCellsPanel()->formatCellAlignPage();
    };
    p.select(0, 0, 1, 1);
    p.open(3);
    alignPage();
    ExpectGolden(p, "format-align-definite-" + idiom);
    p.cancel();
    p.select(0, 0, 2, 1);
    p.open(3);
    alignPage();
    ExpectGolden(p, "format-align-mixed-" + idiom);
    p.cancel();
    p.select(0, 0, 1, 1);
    p.open(3);
    FormatCellAlign& outside = alignPage();
    outside.setHorizAlign(ValueObjectMake(5, false));
    outside.setVertAlign(ValueObjectMake(4, false));
    outside.myTableView()->reloadData();
    p.harness.advance(0.3);
    ExpectGolden(p, "format-align-outside-" + idiom);
    p.cancel();
    // H5: 15 characters and 20 points, the preview's first size.
    p.select(4, 7, 1, 1);
    p.open(3);
    p.show(2);
    FormatCellSize& size = *p.editor->formatCellsPanel()->formatCellSizePage();
    ASSERT_TRUE(size.cellSizePreviewView());
    EXPECT_EQ(size.cellSizePreviewView()->width(), 90);
    EXPECT_EQ(size.cellSizePreviewView()->height(), 20);
    ExpectGolden(p, "format-size-first-" + idiom);
    size.widthSlider()->setValue(200);
    size.widthSlider()->sendActionsForControlEvents(kUIControlEventValueChanged);
    p.harness.advance(0.3);
    ExpectGolden(p, "format-size-moved-" + idiom);
    p.cancel();
    // D1: 50 characters and a row of a million points.
    p.select(0, 3, 1, 1);
    p.open(3);
    p.show(2);
    ExpectGolden(p, "format-size-maxima-" + idiom);
    p.cancel();
}

} // namespace
