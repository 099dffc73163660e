// The sheet editor's print: the panel over the grid prints the workbook's
// pages as kelmo convert's PDF holds them (the page plan both share), read
// by poppler; a cancelled panel and a job cancelled on its progress sheet
// leave the grid as it was and nothing in the spool.

#include "SheetBookFixture.h"

#include "App/Classes/Adaptors/DigitExtentHost.h"
#include "App/Classes/Printing/SheetPrinting.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "App/Printing/FilePrintOutput.h"
#include "CorpusSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

namespace {

using namespace sheet_book_fixture;
using Controller = UIPrintInteractionController;
using Panel = UIPrintPanelViewController;

bool HavePoppler()
{
    return !Run("command -v pdfinfo && command -v pdftotext").empty();
}

struct PdfFacts {
    int pages = -1;
    double width = 0, height = 0;
};

PdfFacts ReadPdf(const fs::path& pdf)
{
    PdfFacts facts;
    const std::string info = Run("pdfinfo " + Quoted(pdf.string()) + " 2>/dev/null");
    if (const size_t at = info.find("Pages:"); at != std::string::npos)
        facts.pages = std::atoi(info.c_str() + at + 6);
    if (const size_t at = info.find("Page size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at + 10, " %lf x %lf", &facts.width, &facts.height);
    return facts;
}

// Every page's size, "W x H" in whole points.
std::vector<std::string> PageSizes(const fs::path& pdf)
{
    std::istringstream in(Run("pdfinfo -f 1 -l 100000 " + Quoted(pdf.string()) + " 2>/dev/null"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        double width = 0, height = 0;
        if (line.rfind("Page ", 0) == 0 && line.find(" size:") != std::string::npos
            && std::sscanf(line.c_str() + line.find(" size:") + 6, " %lf x %lf", &width, &height) == 2)
            out.push_back(std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height)));
    }
    return out;
}

// A page's words, as pdftotext reads them.
std::string PageWords(const fs::path& pdf, int page)
{
    std::istringstream in(Run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " "
        + Quoted(pdf.string()) + " - 2>/dev/null"));
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

// kelmo convert's PDF of the workbook (its sheet PDF path).
void ConvertedPdf(Workbook& book, const std::string& fileName, const fs::path& pdf)
{
    test::FilePrintOutput output(pdf);
    SheetPrintOptions options;
    options.fileName = String::CreateFromUTF8(fileName)->Str();
    PrintSheet(book, output, PageOutputKind::PDF, options);
}

// A maker that copies a corpus workbook to the fixture's path.
std::string CopyMaker(const fs::path& source)
{
    return "import shutil, sys\nshutil.copyfile(" + Quoted(source.string()).replace(0, 1, "r'") + ", sys.argv[1])\n"
        + "print(\"made\")\n";
}

// The sheet editor over a workbook named fileName, its entry naming the
// file (a page footer's &F).
struct PrintingEditor : PadEditor {
    PrintingEditor(const std::string& maker, const char* fileName)
        : PadEditor(true, maker.c_str(), UIScreenProfile::Tablet(), fileName)
    {
        if (made)
            editor->sheet->filename = String::CreateFromUTF8(path);
    }
    Controller& controller() { return Controller::sharedPrintController(); }
    void tapView(UIView& view)
    {
        const GraphicsRect b = view.bounds();
        harness.tap(harness.pointInView(view, { b.x + b.width / 2, b.y + b.height / 2 }));
    }
    // Print, the spool tapped in the panel; answers the panel's page count.
    int64_t openPanelOnSpool(const std::string& spool)
    {
        harness.installPrintSpool(spool);
        return openPanelOn(Controller::kSpoolTitle);
    }
    int64_t openPanelOn(const std::string& destination)
    {
        editor->print();
        harness.advance(0.5);
        Panel* panel = controller().panel();
        EXPECT_TRUE(panel);
        if (!panel)
            return -1;
        const std::optional<size_t> row = panel->list().rowTitled(destination);
        EXPECT_TRUE(row);
        if (!row)
            return -1;
        const GraphicsRect r = panel->list().rectForRow(*row);
        harness.tap(harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        return panel->pageCount();
    }
    void tapPanelButton(int tag)
    {
        UIView* button = harness.find(tag);
        ASSERT_TRUE(button);
        tapView(*button);
    }
    void runJob()
    {
        // The job writes its pages on a worker thread: on a loaded machine
        // it needs real time as well as the run loop's steps.
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; controller().isJobRunning() || controller().isPresented(); ++i) {
            if (i >= 20000 && std::chrono::steady_clock::now() > patience)
                break;
            harness.advance(Controller::kStepSeconds);
            if (i >= 2000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(controller().isJobRunning());
    }
    std::vector<fs::path> spooled(const std::string& spool)
    {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(spool))
            if (entry.is_regular_file() && entry.path().extension() == ".pdf")
                out.push_back(entry.path());
        return out;
    }
};

struct Scratch {
    Scratch()
    {
        char pattern[] = "/tmp/kelmo-sheetprint-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    ~Scratch() { fs::remove_all(dir); }
    fs::path dir;
};

// Through the panel to the test spool, each corpus workbook prints kelmo
// convert's pages: their count (the panel's too), paper and words page by
// page. 45544 has seven sheets of twelve Letter pages, six of them
// landscape, with the file's name in the footer; 45540_form_Footer four A4
// pages numbered in the footer.
// The grid is back on the sheet, selection and zoom it showed.
TEST(SheetEditorPrint, ThePanelPrintsConvertsPagesAndText)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    const struct {
        const char* file;
        int pages;
        double width;
    } cases[] = {
        { "45544.xlsx", 12, 612 },
        { "45540_form_Footer.xlsx", 4, 595.28 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Scratch scratch;
        const std::string maker = CopyMaker(test::CorpusRoot() / "poi/spreadsheet" / c.file);
        PrintingEditor f(maker, c.file);
        ASSERT_TRUE(f.made);
        GridView& grid = *f.editor->worksheetView();
        const Region selection = RegionMake(3, 1, 2, 2, false, false);
        grid.setSelectedRegion(selection);
        f.editor->gridController()->setWorksheetIndex(1);
        const double zoom = grid.getScaleFactor();
        const fs::path reference = scratch.dir / "converted.pdf";
        ConvertedPdf(f.book(), c.file, reference);
        const PdfFacts theirs = ReadPdf(reference);
        ASSERT_EQ(theirs.pages, c.pages);
        const std::string spool = (scratch.dir / "spool").string();
        fs::create_directories(spool);
        EXPECT_EQ(f.openPanelOnSpool(spool), theirs.pages);
        f.tapPanelButton(Panel::kTagPrint);
        f.runJob();
        const std::vector<fs::path> jobs = f.spooled(spool);
        ASSERT_EQ(jobs.size(), 1u);
        const PdfFacts ours = ReadPdf(jobs[0]);
        EXPECT_EQ(ours.pages, theirs.pages);
        EXPECT_NEAR(ours.width, c.width, 1.0);
        EXPECT_NEAR(ours.height, theirs.height, 1.0);
        // Landscape sheets print on the paper turned, as convert's pages.
        EXPECT_EQ(PageSizes(jobs[0]), PageSizes(reference));
        size_t words = 0;
        for (int page = 1; page <= std::min(ours.pages, theirs.pages); ++page) {
            SCOPED_TRACE(page);
            const std::string converted = PageWords(reference, page);
            words += std::count(converted.begin(), converted.end(), ' ');
            EXPECT_EQ(PageWords(jobs[0], page), converted);
        }
        EXPECT_GT(words, 30u);
        EXPECT_EQ(f.editor->gridController()->currentWorksheetIndex(), 1);
        EXPECT_TRUE(IsRegionSame(grid.selectedRegion(), selection));
        EXPECT_EQ(grid.getScaleFactor(), zoom);
    }
    ResetApplicationConfigurationAndPolicy();
}

// No print server: the panel's one destination, Save as PDF, writes
// TITLE.pdf (0600) into the container's Documents, convert's pages and
// words.
TEST(SheetEditorPrint, SaveAsPDFWithoutAServerWritesIntoTheContainer)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    Scratch scratch;
    const char* server = std::getenv("CUPS_SERVER");
    const std::string saved = server ? server : "";
    setenv("CUPS_SERVER", (scratch.dir / "no-server.sock").c_str(), 1);
    Controller::sharedPrintController().reset();
    {
        const std::string maker = CopyMaker(test::CorpusRoot() / "poi/spreadsheet/45540_form_Footer.xlsx");
        PrintingEditor f(maker, "45540_form_Footer.xlsx");
        ASSERT_TRUE(f.made);
        f.editor->title = "Form";
        const int64_t pages = f.openPanelOn(Controller::kSaveAsPDFTitle);
        ASSERT_TRUE(f.controller().panel());
        EXPECT_EQ(f.controller().panel()->list().rowTitled(Controller::kSaveAsPDFTitle), std::optional<size_t>(0));
        f.tapPanelButton(Panel::kTagPrint);
        f.runJob();
        const fs::path documents = fs::path(OfficeFileManager::defaultManager().Root()) / "Documents";
        const fs::path pdf = documents / "Form.pdf";
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        const fs::path reference = scratch.dir / "converted.pdf";
        ConvertedPdf(f.book(), "45540_form_Footer.xlsx", reference);
        EXPECT_EQ(ReadPdf(pdf).pages, pages);
        EXPECT_EQ(PageSizes(pdf), PageSizes(reference));
        for (int page = 1; page <= pages; ++page)
            EXPECT_EQ(PageWords(pdf, page), PageWords(reference, page)) << page;
    }
    Controller::sharedPrintController().reset();
    if (server)
        setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    ResetApplicationConfigurationAndPolicy();
}

// A sheet after the first whose only cell is A1 prints that cell (its one
// page is no range to the grid, which drew the first sheet instead).
TEST(SheetEditorPrint, AOneCellSheetPrintsItsOwnCell)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    PadEditor f(true, R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
s = b.active
s.title = "One"
for r in range(1, 4):
    s.cell(row=r, column=1, value="Alpha%d" % r)
b.create_sheet("Two")["A1"] = "Zed"
b.save(sys.argv[1])
print("made")
)PY",
        UIScreenProfile::Tablet(), "one-cell.xlsx");
    REQUIRE_BOOK(f);
    Scratch scratch;
    const fs::path pdf = scratch.dir / "out.pdf";
    ConvertedPdf(f.book(), "one-cell.xlsx", pdf);
    ASSERT_EQ(ReadPdf(pdf).pages, 2);
    EXPECT_EQ(PageWords(pdf, 1), "Alpha1 Alpha2 Alpha3");
    EXPECT_EQ(PageWords(pdf, 2), "Zed");
}

// A row's last text running on past the sheet's last column widens the
// printed columns as far as it runs (LibreOffice's page counts of the same
// workbooks): left or general text runs right, centred text half as far,
// a merged block's text too although the block clips it; wrapped and
// right-aligned text, and text stopped by a value after it, keep to their
// columns. The page wholly past the used columns shows the text's end.
TEST(SheetEditorPrint, TextRunningPastTheLastColumnPrintsItsPages)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const struct {
        const char* name;
        const char* setup; // Python on sheet s, cell a (A1)
        int repeats; // of the 58-character sentence in A1
        int pages;
        bool tailShown; // page 2 shows some of the text
    } cases[] = {
        { "general", "", 3, 2, true },
        { "wrapped", "a.alignment = Alignment(wrap_text=True)", 3, 1, false },
        { "right", "a.alignment = Alignment(horizontal='right')", 3, 1, false },
        { "centred", "a.alignment = Alignment(horizontal='center')", 3, 1, false },
        { "centred-long", "a.alignment = Alignment(horizontal='center')", 6, 2, true },
        { "merged", "s.merge_cells('A1:B1')", 3, 2, false },
        { "stopped", "s['B1'] = 'x'", 3, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string maker = std::string("import sys, openpyxl\nfrom openpyxl.styles import Alignment\n")
            + "b = openpyxl.Workbook()\ns = b.active\na = s['A1']\n"
            + "a.value = 'This text runs on well past the last column of the sheet ' * " + std::to_string(c.repeats)
            + "\ns['A3'] = 1\n" + c.setup + "\nb.save(sys.argv[1])\nprint('made')\n";
        PadEditor f(true, maker.c_str(), UIScreenProfile::Tablet(), "running.xlsx");
        REQUIRE_BOOK(f);
        Scratch scratch;
        const fs::path pdf = scratch.dir / "out.pdf";
        ConvertedPdf(f.book(), "running.xlsx", pdf);
        const int pages = ReadPdf(pdf).pages;
        EXPECT_EQ(pages, c.pages);
        if (c.pages > 1 && pages > 1) {
            EXPECT_EQ(!PageWords(pdf, 2).empty(), c.tailShown) << PageWords(pdf, 2);
        }
    }
}

// Corpus workbooks printed on LibreOffice's page counts, each for one
// rule: 43902, AbnormalSharedFormulaFlag and ReptFunctionTestCaseData have
// text running past their last columns (a merged block's in 43902);
// 50426's SETUP asks a scale of 0 (full size) and PRINTHEADERS the
// headings; a chart of WithThreeCharts ends on its column's far edge, so
// its right border reaches the next column's page.
TEST(SheetEditorPrint, CorpusWorkbooksPrintLibreOfficesPageCounts)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const struct {
        const char* file;
        int pages;
    } cases[] = {
        { "43902.xls", 2 },
        { "AbnormalSharedFormulaFlag.xls", 3 },
        { "ReptFunctionTestCaseData.xls", 4 },
        { "50426.xls", 3 },
        { "WithThreeCharts.xls", 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string maker = CopyMaker(test::CorpusRoot() / "poi/spreadsheet" / c.file);
        PadEditor f(true, maker.c_str(), UIScreenProfile::Tablet(), c.file);
        ASSERT_TRUE(f.made);
        Scratch scratch;
        const fs::path pdf = scratch.dir / "out.pdf";
        ConvertedPdf(f.book(), c.file, pdf);
        EXPECT_EQ(ReadPdf(pdf).pages, c.pages);
    }
}

// 100,000 rows: the plan counts every page up front without drawing one;
// Cancel in the panel prints nothing; Cancel on the progress sheet stops
// the job after the pages in hand, leaves the spool empty and the grid
// back where it was.
TEST(SheetEditorPrint, ALongSheetsJobIsCancelledMidway)
{
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    PrintingEditor f(R"PY(
import sys, openpyxl
b = openpyxl.Workbook(write_only=True)
s = b.create_sheet("Long")
for r in range(100000):
    s.append([r + 1, "row %d" % (r + 1)])
b.save(sys.argv[1])
print("made")
)PY",
        "long.xlsx");
    REQUIRE_BOOK(f);
    GridView& grid = *f.editor->worksheetView();
    const Region selection = RegionMake(500, 0, 1, 1, false, false);
    grid.setSelectedRegion(selection);
    Scratch scratch;
    const std::string spool = (scratch.dir / "spool").string();
    fs::create_directories(spool);
    // At about 46 rows a Letter page, one column band.
    const int64_t pages = f.openPanelOnSpool(spool);
    EXPECT_GT(pages, 100000 / 60);
    EXPECT_LT(pages, 100000 / 30);
    f.tapPanelButton(Panel::kTagCancel);
    f.harness.advance(0.5);
    EXPECT_FALSE(f.controller().isPresented());
    EXPECT_TRUE(f.spooled(spool).empty());
    EXPECT_TRUE(IsRegionSame(grid.selectedRegion(), selection));

    EXPECT_EQ(f.openPanelOnSpool(spool), pages);
    f.tapPanelButton(Panel::kTagPrint);
    // The progress sheet says which page is drawn: Cancel past page 20.
    auto page = [&]() {
        UIPrintProgressViewController* progress = f.controller().progress();
        const std::string status = progress ? progress->status() : std::string();
        const std::string printing = "Printing page ";
        return status.rfind(printing, 0) == 0 ? std::atoi(status.c_str() + printing.size()) : 0;
    };
    for (int i = 0; i < 20000 && f.controller().isJobRunning() && page() < 20; ++i)
        f.harness.advance(Controller::kStepSeconds);
    ASSERT_TRUE(f.controller().isJobRunning());
    ASSERT_TRUE(f.controller().progress());
    f.tapPanelButton(Panel::kTagCancel);
    f.runJob();
    EXPECT_TRUE(f.spooled(spool).empty());
    EXPECT_TRUE(IsRegionSame(grid.selectedRegion(), selection));
    EXPECT_EQ(f.editor->gridController()->currentWorksheetIndex(), 0);
    ResetApplicationConfigurationAndPolicy();
}

// A workbook of more pages than a print makes (20,002 rows, a manual break
// after each) is said before the panel, which would offer none.
TEST(SheetEditorPrint, MorePagesThanAPrintMakesAreSaid)
{
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    PrintingEditor f(R"PY(
import sys, openpyxl
from openpyxl.worksheet.pagebreak import Break
b = openpyxl.Workbook()
s = b.active
for r in range(1, 20003):
    s.cell(row=r, column=1, value=r)
    s.row_breaks.append(Break(id=r))
b.save(sys.argv[1])
print("made")
)PY",
        "breaks.xlsx");
    REQUIRE_BOOK(f);
    f.editor->print();
    f.harness.advance(0.5);
    EXPECT_FALSE(f.controller().isPresented());
    ASSERT_TRUE(f.editor->presentedAlert());
    EXPECT_EQ(f.editor->presentedAlert()->message(), "The workbook prints on more than 20000 pages.");
    f.harness.tapAlertButton(0);
    f.harness.advance(0.5);
    ResetApplicationConfigurationAndPolicy();
}

// With a real server (tests/interop/print_cups.sh): every workbook listed
// in KELMO_PRINT_TEST_SHEETS (lines "FILE<TAB>TITLE") through the sheet
// editor's panel to the queue KELMO_PRINT_TEST_PRINTER names; the script
// reads the queue's output of each title against kelmo convert's PDF.
TEST(SheetEditorPrint, RealServerThroughThePanel)
{
    const char* printer = std::getenv("KELMO_PRINT_TEST_PRINTER");
    const char* list = std::getenv("KELMO_PRINT_TEST_SHEETS");
    if (!printer || !list || !std::getenv("CUPS_SERVER") || !PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "no print server (tests/interop/print_cups.sh runs this with one)";
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    // The columns kelmo-office and kelmo convert measure: digits of the
    // faces drawn, not the engine's table.
    DigitExtentHost::Install();
    std::ifstream in(list);
    int jobs = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const fs::path book = line.substr(0, tab);
        const std::string title = line.substr(tab + 1);
        SCOPED_TRACE(title);
        // The file keeps its name: a footer's &F prints it as convert does.
        const std::string maker = CopyMaker(book);
        PrintingEditor f(maker, book.filename().c_str());
        ASSERT_TRUE(f.made);
        f.editor->title = title;
        const int64_t pages = f.openPanelOn(printer);
        f.tapPanelButton(Panel::kTagPrint);
        f.runJob();
        std::printf("sheet panel job %s: %lld pages\n", title.c_str(), static_cast<long long>(pages));
        ++jobs;
    }
    EXPECT_GT(jobs, 0);
    MobileHelper::ResetUIHelperProtocol();
    ResetApplicationConfigurationAndPolicy();
}

} // namespace
