// The print service: papers and printable rectangles, the renderer's bands
// and formatters, the panel driven by taps, jobs to the test spool and to
// Save as PDF (read back by poppler's pdfinfo), cancels, refusals and
// hostile servers. Checks against a real print server run when
// KELMO_PRINT_TEST_PRINTER names a queue on the server CUPS_SERVER names
// (tests/interop/print_cups.sh starts one).

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelmo::print_test {
namespace {

namespace fs = std::filesystem;
using Controller = UIPrintInteractionController;
using Panel = UIPrintPanelViewController;

// Returns what the command wrote to standard output. The exit status is dropped and a failed popen
// gives an empty string, so callers learn of a failure by not finding the text they look for.
std::string RunShell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        // The bytes are appended by count, not as a C string, so output holding NUL bytes is kept
        // whole. fread answers 0 at the end of the output or on an error, which ends the loop.
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// std::system gives 0 when the shell finds pdfinfo. Tests that read a PDF back skip themselves on
// false, and ServerGoneMidListLeavesSaveAsPDF uses it to pick its expected value.
bool HavePdfinfo()
{
    return std::system("command -v pdfinfo >/dev/null 2>&1") == 0;
}

// pdfinfo's page count, -1 when it cannot read the file.
int PdfPages(const fs::path& pdf)
{
    // The single quotes keep a name with blanks, such as "Quarterly - report.pdf", as one
    // argument; the path itself must hold no single quote. Error text is thrown away, so a file
    // pdfinfo cannot read leaves nothing to find.
    const std::string info = RunShell("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // 6 is the length of "Pages:". atoi skips the blanks after it and stops at the line's end, so
    // "Pages:   3" gives 3.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Stands in for an app's renderer and writes down what the controller asks of it, so a test can
// compare the order of calls, the rectangles and the pages afterwards.
class RecordingRenderer final : public UIPrintPageRenderer {
public:
    static Ref<RecordingRenderer> Create(int64_t pages) { return adoptRef(new RecordingRenderer(pages)); }
    // Handed back unchanged by numberOfPages(), so a test can claim 0, -1 or 2^31 pages without
    // drawing them.
    int64_t pages;
    // One entry for each prepareForDrawingPages() call; its locations count from 0, unlike the
    // page numbers shown in the panel.
    std::vector<UIPageRange> prepared;
    // Zero-based indexes in drawing order. A page is entered before whileDrawing runs, so a page
    // whose hook closes the print is still counted.
    std::vector<int64_t> drawn;
    std::vector<std::string> calls;
    std::vector<GraphicsRect> rects;
    int finished = 0;
    // Runs at the end of a page's content, while the job is in the middle of that page. Tests use
    // it to call back into the controller; left empty, it does nothing.
    std::function<void(int64_t)> whileDrawing;

    int64_t numberOfPages() override { return pages; }
    void prepareForDrawingPages(UIPageRange range) override { prepared.push_back(range); }
    void drawHeaderForPageAtIndex(int64_t, const GraphicsRect& rect) override
    {
        note("header", rect);
        // Left for the content to see if the bands shared a state.
        currentContext()->TranslateCTM(100, 100);
    }
    void drawContentForPageAtIndex(int64_t index, const GraphicsRect& rect) override
    {
        // Noted first, then the transform is read before anything is drawn, so contentCTM shows
        // the state the content was handed. Each page overwrites the value of the one before.
        note("content", rect);
        contentCTM = currentContext()->GetCTM();
        drawn.push_back(index);
        GraphicsContext* context = currentContext();
        context->SetFillColor({ 0, 0, 0, 1 });
        // The text counts from 1: index 1 draws "Page 2". pdftotext finds it again in the finished
        // PDF, which shows which pages really got there.
        const std::string text = "Page " + std::to_string(index + 1);
        StringDrawing::DrawAtPoint(*context, *Font::SystemFont(12), Unicode::DecodeUTF8Lossy(text), { rect.x, rect.y });
        if (whileDrawing)
            whileDrawing(index);
    }
    void drawFooterForPageAtIndex(int64_t, const GraphicsRect& rect) override { note("footer", rect); }
    void finishedPrinting() override { ++finished; }
    GraphicsTransform contentCTM;

private:
    explicit RecordingRenderer(int64_t count) : pages(count) { }
    // Adds to both lists together, so calls[i] and rects[i] describe the same call.
    void note(const char* what, const GraphicsRect& rect)
    {
        calls.push_back(what);
        rects.push_back(rect);
    }
};

// A formatter with a page count fixed by the test, whatever the rectangle. It draws nothing and
// only notes which of its own pages were asked for.
class FixedFormatter final : public UIPrintFormatter {
public:
    static Ref<FixedFormatter> Create(int64_t count) { return adoptRef(new FixedFormatter(count)); }
    int64_t pageCountForRect(const GraphicsRect&) override { return count; }
    // The page counts from the formatter's own start, not the document's: a formatter added at
    // page 1 gets 0 when page 1 is drawn.
    void drawPage(GraphicsContext&, int64_t page, const GraphicsRect&) override { drawnPages.push_back(page); }
    int64_t count;
    std::vector<int64_t> drawnPages;

private:
    explicit FixedFormatter(int64_t n) : count(n) { }
};

// Notes the delegate calls in the order they come, so a test can compare a whole print with one
// list. A cancel in the panel ends that list at "didDismiss", since no job starts.
class RecordingDelegate final : public UIPrintInteractionControllerDelegate {
public:
    std::vector<std::string> calls;
    void printInteractionControllerWillPresentPrinterOptions(Controller&) override { calls.push_back("willPresent"); }
    void printInteractionControllerDidPresentPrinterOptions(Controller&) override { calls.push_back("didPresent"); }
    void printInteractionControllerWillDismissPrinterOptions(Controller&) override { calls.push_back("willDismiss"); }
    void printInteractionControllerDidDismissPrinterOptions(Controller&) override { calls.push_back("didDismiss"); }
    void printInteractionControllerWillStartJob(Controller&) override { calls.push_back("willStartJob"); }
    void printInteractionControllerDidFinishJob(Controller&) override { calls.push_back("didFinishJob"); }
};

// What the completion handler reported. A cancel by the user and a success both leave error empty,
// so completed has to be read along with it.
struct Outcome {
    bool called = false;
    // Counts the calls, because called alone would hide a handler that ran twice.
    int calls = 0;
    bool completed = false;
    std::string domain;
    std::string error;
};

// Gives each test its own folder tree and window, and drives the process-wide print controller
// through taps. Tests put a fresh Outcome in place before they present again, or the last print's
// result would still be there.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-print-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        spool = dir / "spool";
        documents = dir / "Documents";
        fs::create_directories(spool);
        fs::create_directories(documents);
        // No print server unless a test starts one.
        setenv("CUPS_SERVER", (dir / "no-server.sock").c_str(), 1);
        // The controller presents over this window, so the root view controller is in place before
        // a test presents anything.
        harness.window().setRootViewController(root.get());
        controller().setSaveAsPDFFolder(documents.string());
    }
    void TearDown() override
    {
        // The controller is shared and lives longer than the fixture, while handlers from record()
        // point into it. It is therefore reset here, while the fixture's members still exist and
        // before its folders go.
        controller().reset();
        // With an error code remove_all reports a failure instead of throwing, so a folder that a
        // test has already removed does no harm.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    static Controller& controller() { return Controller::sharedPrintController(); }

    // Makes a completion handler that copies the result into outcome. It holds a pointer to the
    // fixture and must not run after the fixture is gone.
    Controller::CompletionHandler record()
    {
        return [this](Controller&, bool completed, const UIPrintError* error) {
            outcome.called = true;
            ++outcome.calls;
            outcome.completed = completed;
            // The error may be null, as on success or a cancel. Its text is copied here, so
            // outcome does not depend on how long the error object lives.
            outcome.domain = error ? error->domain : "";
            outcome.error = error ? error->message : "";
        };
    }
    // Finds the view by tag and taps its middle, so the touch takes the path of a real one. A
    // failed ASSERT here leaves only this helper; the test is marked failed but runs on.
    void tapTag(long tag)
    {
        UIView* view = harness.find(tag);
        ASSERT_NE(view, nullptr) << "no view tagged " << tag;
        // The bounds' origin is added because it need not be zero: a scrolled view's bounds start
        // at its offset.
        const GraphicsRect b = view->bounds();
        harness.tap(harness.pointInView(*view, { b.x + b.width / 2, b.y + b.height / 2 }));
    }
    // Selects a row as a user would: scrolls it into sight, taps it, then checks that the panel
    // took the selection. The title is the one shown in the list, after any cleaning of the
    // queue's name.
    void tapDestination(const std::string& title)
    {
        Panel* panel = controller().panel();
        ASSERT_NE(panel, nullptr);
        const std::optional<size_t> row = panel->list().rowTitled(title);
        ASSERT_TRUE(row) << title;
        const GraphicsRect r = panel->list().rectForRow(*row);
        // The furthest the list can scroll. It is negative when the rows are shorter than the
        // list, and std::clamp needs its low bound not above its high one, hence the max: 300
        // points of rows in a list of 400 give -100, then 0.
        const double end = panel->list().contentSize().height - panel->list().bounds().height;
        panel->list().setContentOffset({ 0, std::clamp(r.y - 10, 0.0, std::max(0.0, end)) });
        harness.tap(harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        ASSERT_EQ(panel->selectedDestination().title, title);
    }
    // Turns the run loop until the completion came (or real seconds pass).
    void runToCompletion(double seconds = 60)
    {
        // The limit is in real time, because a worker thread may be waiting on a server while the
        // harness clock moves in steps. Running out of time fails nothing here; the caller sees
        // outcome.called still false.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!outcome.called && std::chrono::steady_clock::now() < until)
            harness.advance(Controller::kStepSeconds);
    }
    // Presents the panel with a fresh print info and the fixture's handler, then turns the loop
    // for half a second so the panel is ready for taps. Returns what presentAnimated answered,
    // false for a refusal.
    bool present(UIPrintPageRenderer& renderer, const std::string& name = "Report")
    {
        Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
        info->jobName = name;
        // The controller's info can still be changed once the panel is up; the spool test sets
        // colour and duplex that way and finds both in the job's log line.
        controller().printInfo = info;
        controller().printPageRenderer = &renderer;
        const bool shown = controller().presentAnimated(false, record());
        harness.advance(0.5);
        return shown;
    }
    std::vector<fs::path> filesIn(const fs::path& folder)
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        // directory_iterator gives no fixed order, so the paths are sorted. It throws when the
        // folder is missing, so this is no help once a test has deleted the spool.
        std::sort(files.begin(), files.end());
        return files;
    }

    UITestHarness harness;
    Ref<UIViewController> root = UIViewController::Create();
    fs::path dir, spool, documents;
    Outcome outcome;
};

TEST(PrintPaperTest, PrintableRectsOfPapersAndPrinterMargins)
{
    struct Case {
        const char* what;
        PrintPaper paper;
        GraphicsRect printable;
    };
    // SaveAsPDFPapers() puts the locale's own paper first, so the index is chosen by locale and
    // the table holds on any machine.
    PrintPaper letter = PrintPapers::SaveAsPDFPapers()[PrintPapers::LocalePrefersLetter() ? 0 : 1];
    PrintPaper a4 = PrintPapers::SaveAsPDFPapers()[PrintPapers::LocalePrefersLetter() ? 1 : 0];
    // A Letter printer with 0.25 in margins, as CUPS gives them (1/100 mm).
    std::optional<PrintPaper> quarter
        = PrintPapers::FromHundredthsOfMillimetre("na_letter_8.5x11in", 21590, 27940, 635, 635, 635, 635);
    // The optional is read in the table below, so the test has to stop here if it is empty.
    ASSERT_TRUE(quarter);
    // 635 hundredths of a millimetre are 0.25 in, or 18 points. Letter is 612 x 792 points, so two
    // such margins leave 576 x 756; A4 at 595.28 x 841.89 leaves 559.28 x 805.89.
    const Case cases[] = {
        { "Letter, Save as PDF", letter, { 18, 18, 576, 756 } },
        { "A4, Save as PDF", a4, { 18, 18, 559.28, 805.89 } },
        { "Letter, 0.25 in margins", *quarter, { 18, 18, 576, 756 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GraphicsRect r = c.paper.printableRect();
        EXPECT_NEAR(r.x, c.printable.x, 0.01);
        EXPECT_NEAR(r.y, c.printable.y, 0.01);
        EXPECT_NEAR(r.width, c.printable.width, 0.01);
        EXPECT_NEAR(r.height, c.printable.height, 0.01);
        // The renderer's content is the printable area less the bands.
        Ref<UIPrintPageRenderer> renderer = UIPrintPageRenderer::Create();
        // The bands take 20 + 30.5 = 50.5 points of the height. On Letter the content then starts
        // at 18 + 20 = 38 and is 756 - 50.5 = 705.5 high.
        renderer->headerHeight = 20;
        renderer->footerHeight = 30.5;
        renderer->setPaperRect(c.paper.paperRect(), r);
        EXPECT_NEAR(renderer->contentRect().y, r.y + 20, 0.01);
        EXPECT_NEAR(renderer->contentRect().height, r.height - 50.5, 0.01);
    }
    EXPECT_EQ(PrintPapers::NameForSize({ 612, 792 }), "na_letter_8.5x11in");
    // Sizes match with some slack: A4 is 595.28 x 841.89 points and is found from rounded numbers.
    // The next size is 3 points short of Letter both ways, too far off, and gets a "custom_" name.
    EXPECT_EQ(PrintPapers::NameForSize({ 595.3, 841.9 }), "iso_a4_210x297mm");
    EXPECT_EQ(PrintPapers::NameForSize({ 609, 789 }).rfind("custom_", 0), 0u);
    EXPECT_EQ(PrintPapers::TitleForName("iso_a4_210x297mm_borderless"), "A4 (borderless)");
    // A custom name that carries its size twice shows it once.
    EXPECT_EQ(
        PrintPapers::TitleForName("custom_148.52x209.9mm_148.52x209.9mm_borderless"), "148.52x209.9mm (borderless)");
    // Entries no page can have are dropped: 0 mm, 10^6 mm, margins that
    // leave nothing, negative margins.
    EXPECT_FALSE(PrintPapers::FromHundredthsOfMillimetre("zero", 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(PrintPapers::FromHundredthsOfMillimetre("huge", 100000000, 100000000, 0, 0, 0, 0));
    // One side out of range is enough to drop the paper; the width here is that of A4.
    EXPECT_FALSE(PrintPapers::FromHundredthsOfMillimetre("tall", 21000, 100000000, 0, 0, 0, 0));
    // The two margins of 10500 add up to the full width of 21000, so no printable width is left.
    EXPECT_FALSE(PrintPapers::FromHundredthsOfMillimetre("all margin", 21000, 29700, 10500, 0, 10500, 0));
    EXPECT_FALSE(PrintPapers::FromHundredthsOfMillimetre("negative", 21000, 29700, -5, 0, 0, 0));
}

// The panel's first paper is the document's size by its standard name: a
// queue listing the borderless variant first (cups-pdf lists both with no
// margins) still prints on the plain paper.
TEST(PrintPaperTest, PanelTakesTheDocumentsPaperByItsStandardName)
{
    // Builds a paper with the same margin on all four sides. The optional is dereferenced
    // unchecked, so the sizes passed must be ones FromHundredthsOfMillimetre accepts.
    const auto paper = [](const char* name, int width, int length, int margin) {
        return *PrintPapers::FromHundredthsOfMillimetre(name, width, length, margin, margin, margin, margin);
    };
    const PrintPaper a4Borderless = paper("iso_a4_210x297mm_borderless", 21000, 29700, 0);
    const PrintPaper a4 = paper("iso_a4_210x297mm", 21000, 29700, 0);
    // Same name and size as a4 but with margins. When a queue lists both, the panel is expected to
    // take this one, even if it comes later.
    const PrintPaper a4Margins = paper("iso_a4_210x297mm", 21000, 29700, 423);
    const PrintPaper letterBorderless = paper("na_letter_8.5x11in_borderless", 21590, 27940, 0);
    const PrintPaper letter = paper("na_letter_8.5x11in", 21590, 27940, 423);
    // The right size under a name that is not the standard one: taken when no entry has the
    // standard name or is its borderless variant.
    const PrintPaper custom = paper("custom_a4ish", 21000, 29700, 0);
    struct Case {
        const char* what;
        std::vector<PrintPaper> papers;
        GraphicsSize preferred;
        std::string chosen;
        double margin;
    };
    // Each case names the paper the panel must start with. In the first the document is about 0.1
    // points off A4 both ways and still gets the plain A4, listed last. A margin of 423 hundredths
    // of a millimetre is 423 * 72 / 2540 = 11.99 points.
    const Case cases[] = {
        { "borderless listed first", { letter, a4Borderless, a4 }, { 595.4, 842 }, "iso_a4_210x297mm", 0 },
        { "the plain paper with margins first", { a4, a4Borderless, a4Margins }, { 595.3, 841.9 }, "iso_a4_210x297mm",
            423 * 72.0 / 2540 },
        { "only the borderless variant", { a4Borderless, letter }, { 595.3, 841.9 }, "iso_a4_210x297mm_borderless", 0 },
        { "another name of the size", { letter, custom }, { 595.3, 841.9 }, "custom_a4ish", 0 },
        { "Letter among A4s", { a4Borderless, a4, letterBorderless, letter }, { 612, 792 }, "na_letter_8.5x11in",
            423 * 72.0 / 2540 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDestination queue;
        queue.name = queue.title = "Queue";
        // The closure given to the panel captures this copy by value, so it does not rely on the
        // loop's case staying alive.
        const std::vector<PrintPaper> papers = c.papers;
        Ref<UIPrintPanelViewController> panel = UIPrintPanelViewController::Create(
            { queue }, 1, UIPrintInfo::Orientation::kPortrait,
            [papers](const PrintDestination&, std::optional<PrintPaper>*) { return papers; }, c.preferred);
        EXPECT_EQ(panel->paper().name, c.chosen);
        EXPECT_NEAR(panel->paper().left, c.margin, 0.01);
    }
}

// The server name loses control characters and has broken UTF-8 replaced. The file name also turns
// slashes and backslashes into "-" and loses dots at the start and dots and blanks at the end, so
// it stays one plain name in its folder.
TEST(PrintPaperTest, JobNamesCleanedForServerAndFile)
{
    struct Case {
        std::string title;
        std::string server;
        std::string file;
    };
    // "../../etc/passwd" loses its leading dots and each slash becomes "-", giving
    // "-..-etc-passwd"; ".." has nothing left and becomes "Untitled". The explicit length of 15
    // keeps the NUL in the line-break case, which a C string would end at.
    const Case cases[] = {
        { "Quarterly report", "Quarterly report", "Quarterly report" },
        { "../../etc/passwd", "../../etc/passwd", "-..-etc-passwd" },
        { "..", "..", "Untitled" },
        { "a/b\\c", "a/b\\c", "a-b-c" },
        { std::string("line\r\nbreak\0nul", 15), "linebreaknul", "linebreaknul" },
        { "bad \xFF\xFE utf", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf" },
        { "trailing. . ", "trailing. . ", "trailing" },
        { "", "", "Untitled" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(PrintJobNames::ForServer(c.title), c.server);
        EXPECT_EQ(PrintJobNames::ForFile(c.title), c.file);
    }
    // 10 KB of two-byte characters: cut at a character's boundary.
    std::string longTitle;
    for (int i = 0; i < 5000; ++i)
        longTitle += "\xC3\xA9";
    const std::string server = PrintJobNames::ForServer(longTitle);
    EXPECT_LE(server.size(), 255u);
    // Each character takes two bytes, so an odd size would mean one was cut in half. The limit of
    // 255 is odd, so at most 254 bytes can be kept.
    EXPECT_EQ(server.size() % 2, 0u);
    // With 200 bytes for the base name, a suffix such as "-Copy1.pdf" still fits within the 255
    // bytes common file systems allow for a name.
    EXPECT_LE(PrintJobNames::ForFile(longTitle).size(), 200u);
    // For display a control character is written out, so a tab reads as \x09, and a long title is
    // cut and ended with an ellipsis, which is three bytes in UTF-8.
    const std::string shown = PrintJobNames::ForDisplay(std::string("tab\there\x01") + std::string(100, 'x'), 20);
    EXPECT_EQ(shown.rfind("tab\\x09here\\x01", 0), 0u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
}

TEST(PrintRendererTest, BandsAndFormattersInOrderEachInItsOwnState)
{
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(3);
    renderer->headerHeight = 40;
    renderer->footerHeight = 25;
    const PrintPaper letter = PrintPapers::Letter();
    const GraphicsRect printable { 18, 18, 576, 756 };
    renderer->setPaperRect(letter.paperRect(), printable);
    Ref<FixedFormatter> formatter = FixedFormatter::Create(2);
    // With two pages starting at page 1, the formatter covers pages 1 and 2 of the document and
    // leaves page 0 to the renderer.
    renderer->addPrintFormatter(*formatter, 1);
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData(letter.paperRect());
    ASSERT_TRUE(pdf);
    ASSERT_TRUE(pdf->BeginPage(nullptr));
    // Kept to compare after the page, since the header moves the transform by 100 points and does
    // not put it back.
    const GraphicsTransform before = pdf->GetCTM();
    // The renderer draws into currentContext(), so the context is set before the page and taken
    // away after it, while the PDF still exists.
    renderer->beginJobContext(pdf.get());
    renderer->drawPageAtIndex(1, printable);
    renderer->beginJobContext(nullptr);
    EXPECT_EQ(renderer->calls, (std::vector<std::string> { "header", "content", "footer" }));
    ASSERT_EQ(renderer->rects.size(), 3u);
    // The bands come off the printable area: content starts at 18 + 40 = 58 and is 756 - 40 - 25 =
    // 691 high, so the footer starts at 749 and ends at 774, the printable area's lower edge.
    EXPECT_EQ(renderer->rects[0], (GraphicsRect { 18, 18, 576, 40 }));
    EXPECT_EQ(renderer->rects[1], (GraphicsRect { 18, 58, 576, 691 }));
    EXPECT_EQ(renderer->rects[2], (GraphicsRect { 18, 749, 576, 25 }));
    // The header's translation did not reach the content, nor the caller.
    EXPECT_EQ(renderer->contentCTM.tx, before.tx);
    EXPECT_EQ(renderer->contentCTM.ty, before.ty);
    EXPECT_EQ(pdf->GetCTM().tx, before.tx);
    // The formatter starting at page 1 drew its first page.
    EXPECT_EQ(formatter->drawnPages, (std::vector<int64_t> { 0 }));
    pdf->EndPage();
    pdf->ClosePDF();
}

TEST(PrintRendererTest, PageCountFromFormatters)
{
    Ref<UIPrintPageRenderer> renderer = UIPrintPageRenderer::Create();
    renderer->setPaperRect({ 0, 0, 612, 792 }, { 18, 18, 576, 756 });
    // With no formatter and no override there is nothing to print, so the count is 0.
    EXPECT_EQ(renderer->numberOfPages(), 0);
    Ref<FixedFormatter> first = FixedFormatter::Create(3);
    Ref<FixedFormatter> second = FixedFormatter::Create(2);
    Ref<FixedFormatter> negative = FixedFormatter::Create(-1);
    renderer->addPrintFormatter(*first, 0);
    renderer->addPrintFormatter(*second, 5);
    renderer->addPrintFormatter(*negative, 40);
    EXPECT_EQ(renderer->numberOfPages(), 7);
    EXPECT_EQ(renderer->printFormattersForPageAtIndex(2).size(), 1u);
    // Pages 3 and 4 lie between the two formatters. They count as pages but have no formatter to
    // draw them.
    EXPECT_EQ(renderer->printFormattersForPageAtIndex(3).size(), 0u);
    EXPECT_EQ(renderer->printFormattersForPageAtIndex(6).size(), 1u);
    // A formatter moved to another renderer leaves the first.
    Ref<UIPrintPageRenderer> other = UIPrintPageRenderer::Create();
    other->addPrintFormatter(*second, 0);
    // With the second formatter gone, the first one's end at page 3 decides the count again.
    EXPECT_EQ(renderer->numberOfPages(), 3);
    EXPECT_EQ(second->printPageRenderer(), other.get());

    // Plain text: whole lines a page, none in a rect without room.
    std::u16string text;
    for (int i = 0; i < 200; ++i)
        text += u"Line " + Unicode::DecodeUTF8Lossy(std::to_string(i)) + u"\n";
    Ref<UISimpleTextPrintFormatter> plain = UISimpleTextPrintFormatter::Create(text, Font::SystemFont(12));
    const int64_t pages = plain->pageCountForRect({ 18, 18, 576, 756 });
    // A range and not an exact number, because the lines on a page depend on the system font's
    // line height.
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 6);
    EXPECT_GT(plain->pageCountForRect({ 18, 18, 576, 300 }), pages);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A size that is NaN, infinite or lower than one line must give 0 pages, so that no caller
    // lays out text without end.
    EXPECT_EQ(plain->pageCountForRect({ 0, 0, nan, 700 }), 0);
    EXPECT_EQ(plain->pageCountForRect({ 0, 0, 500, inf }), 0);
    EXPECT_EQ(plain->pageCountForRect({ 0, 0, 500, 0.5 }), 0);
}

TEST_F(PrintTest, SpoolJobDrawsOnlyTheChosenPagesAndReportsInOrder)
{
    if (!HavePdfinfo())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    // Adds the spool folder to the panel's destinations; it has to be there before the panel is
    // presented and tapped.
    harness.installPrintSpool(spool.string());
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(6);
    RecordingDelegate delegate;
    controller().delegate = &delegate;
    ASSERT_TRUE(present(*renderer, "Quarterly / report"));
    controller().printInfo->outputType = UIPrintInfo::OutputType::kGrayscale;
    controller().printInfo->duplex = UIPrintInfo::Duplex::kLongEdge;
    // A second present while the panel is up answers NO.
    EXPECT_FALSE(controller().presentAnimated(false, record()));
    tapDestination(Controller::kSpoolTitle);
    // Good only while the panel is up. The last use is choosing the paper, before the tap on Print
    // takes the panel down.
    Panel& panel = *controller().panel();
    // Copies by taps; 0 and past 99 refused.
    tapTag(Panel::kTagCopiesMore);
    EXPECT_EQ(panel.copies(), 2);
    EXPECT_FALSE(panel.setCopies(0));
    EXPECT_FALSE(panel.setCopies(10000));
    // A refused value leaves the earlier one standing.
    EXPECT_EQ(panel.copies(), 2);
    // Pages 2 to 4: the range by taps on its steppers.
    tapTag(Panel::kTagFromMore);
    for (int i = 0; i < 2; ++i)
        tapTag(Panel::kTagToLess);
    // The panel counts pages from 1 and starts with 1 to 6. One tap raises the start to 2, two
    // taps lower the end to 4.
    EXPECT_EQ(panel.firstPage(), 2);
    EXPECT_EQ(panel.lastPage(), 4);
    // Page 0 is before the first page and 7 is past the sixth; both ranges are refused whole.
    EXPECT_FALSE(panel.setPageRange(0, 3));
    EXPECT_FALSE(panel.setPageRange(3, 7));
    // Chosen by name so that the paper size and the media name checked below do not change with
    // the locale.
    ASSERT_TRUE(panel.selectPaperTitled("Letter"));
    tapTag(Panel::kTagPrint);
    // One page a turn of the run loop: the window stays live.
    size_t seen = 0;
    while (!outcome.called) {
        harness.advance(Controller::kStepSeconds);
        EXPECT_LE(renderer->drawn.size(), seen + 1);
        seen = renderer->drawn.size();
    }
    EXPECT_TRUE(outcome.completed) << outcome.error;
    // The refused second present was given a handler too, so a count of 1 also shows that this one
    // did not run.
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_EQ(renderer->prepared.size(), 1u);
    // Pages 2 to 4 as shown become location 1 and length 3, counted from 0. The renderer is told
    // once, for the whole range.
    EXPECT_EQ(renderer->prepared[0].location, 1);
    EXPECT_EQ(renderer->prepared[0].length, 3);
    EXPECT_EQ(renderer->drawn, (std::vector<int64_t> { 1, 2, 3 }));
    EXPECT_EQ(renderer->finished, 1);
    // The panel is fully dismissed before the job starts, and the finish comes last.
    EXPECT_EQ(delegate.calls,
        (std::vector<std::string> {
            "willPresent", "didPresent", "willDismiss", "didDismiss", "willStartJob", "didFinishJob" }));
    EXPECT_FALSE(controller().isPresented());
    EXPECT_FALSE(controller().isJobRunning());

    // The slash in the job name would be a folder separator, so the file has "-" in its place,
    // while the log keeps the name as given.
    const fs::path pdf = spool / "Quarterly - report.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // A printed document may be private: the file can be read and written by its owner and by
    // nobody else.
    EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_NE(RunShell("pdfinfo '" + pdf.string() + "'").find("612 x 792"), std::string::npos);
    // The first page of the PDF is the document's second, so unchosen pages are left out and not
    // printed blank.
    EXPECT_NE(RunShell("pdftotext -f 1 -l 1 '" + pdf.string() + "' -").find("Page 2"), std::string::npos);
    std::ifstream log(spool / Controller::kSpoolLog);
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    // One JSON object a job. Two copies are noted here but not drawn twice: the PDF has 3 pages.
    EXPECT_EQ(line,
        "{\"file\":\"Quarterly - report.pdf\",\"job-name\":\"Quarterly / report\",\"copies\":2,\"media\":\"na_"
        "letter_8.5x11in\",\"orientation-requested\":3,\"sides\":\"two-sided-long-edge\",\"print-color-mode\":"
        "\"monochrome\",\"pages\":3}");
    // Only the PDF and its log: no temporary file left.
    EXPECT_EQ(filesIn(spool).size(), 2u);
}

TEST_F(PrintTest, CancelInThePanelAndDuringTheJob)
{
    harness.installPrintSpool(spool.string());
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(300);
    RecordingDelegate delegate;
    controller().delegate = &delegate;
    ASSERT_TRUE(present(*renderer));
    // No job has started yet, so the renderer is not told that printing finished and the delegate
    // hears nothing of a job.
    tapTag(Panel::kTagCancel);
    harness.advance(0.5);
    EXPECT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.completed);
    // A cancel is the user's choice and not a failure: completed is false but there is no error.
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(renderer->finished, 0);
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "willPresent", "didPresent", "willDismiss", "didDismiss" }));

    // 300 pages, Cancel on the progress sheet at page 50: the job stops
    // after the page in hand and leaves nothing in the spool.
    outcome = Outcome();
    // The outcome was cleared just above; a called left true from the first half would end the
    // waiting loops at once.
    ASSERT_TRUE(present(*renderer));
    tapDestination(Controller::kSpoolTitle);
    tapTag(Panel::kTagPrint);
    while (renderer->drawn.size() < 50 && !outcome.called)
        harness.advance(Controller::kStepSeconds);
    ASSERT_FALSE(outcome.called);
    ASSERT_NE(controller().progress(), nullptr);
    // Read before the tap, because the tap itself turns the run loop and more pages are drawn
    // meanwhile.
    const size_t atCancel = renderer->drawn.size();
    tapTag(Panel::kTagCancel);
    runToCompletion();
    EXPECT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.error, "");
    // A tap takes 0.05 s of the clock: the pages of those turns, no more.
    EXPECT_LE(renderer->drawn.size(), atCancel + 6);
    EXPECT_LT(renderer->drawn.size(), 300u);
    // Once a job has started, the renderer hears of its end exactly once, cancelled or not.
    EXPECT_EQ(renderer->finished, 1);
    EXPECT_TRUE(filesIn(spool).empty());
}

TEST_F(PrintTest, SaveAsPDFWithoutAServer)
{
    if (!HavePdfinfo())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    // A first line of 4000 letters without a blank offers no place to wrap between words, so the
    // layout has to break inside the word.
    std::u16string lines = std::u16string(4000, u'w') + u"\n";
    for (int i = 0; i < 120; ++i)
        lines += u"Line " + Unicode::DecodeUTF8Lossy(std::to_string(i)) + u"\n";
    Ref<UISimpleTextPrintFormatter> text = UISimpleTextPrintFormatter::Create(lines + u"The end", Font::SystemFont(14));
    Ref<UIPrintPageRenderer> renderer = UIPrintPageRenderer::Create();
    renderer->addPrintFormatter(*text, 0);
    // The same renderer prints twice under the same name; the second file must stand beside the
    // first and not replace it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        outcome = Outcome();
        // The line break is dropped and the slash becomes "-", so "Notes\n../escape" is saved as
        // "Notes..-escape".
        ASSERT_TRUE(present(*renderer, "Notes\n../escape"));
        Panel& panel = *controller().panel();
        ASSERT_EQ(panel.destinations().size(), 1u);
        EXPECT_EQ(panel.destinations()[0].title, Controller::kSaveAsPDFTitle);
        // The locale's paper first, Letter and A4 offered.
        ASSERT_EQ(panel.papers().size(), 2u);
        // Landscape pages hold fewer lines: the count follows.
        const int64_t portrait = panel.pageCount();
        tapTag(Panel::kTagOrientation);
        EXPECT_TRUE(panel.isLandscape());
        EXPECT_GT(panel.pageCount(), portrait);
        tapTag(Panel::kTagOrientation);
        // Turning back must give the first count again, so nothing of the landscape layout may
        // linger.
        EXPECT_EQ(panel.pageCount(), portrait);
        // Taken for the paper and orientation the job will use, to compare with the pages pdfinfo
        // finds in the file.
        const int64_t pages = renderer->numberOfPages();
        tapTag(Panel::kTagPrint);
        runToCompletion();
        EXPECT_TRUE(outcome.completed) << outcome.error;
        const fs::path pdf = documents / (round ? "Notes..-escape-Copy1.pdf" : "Notes..-escape.pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_GT(pages, 0);
        EXPECT_EQ(PdfPages(pdf), pages);
        // qpdf is optional; where it is installed, the file's structure is checked as well.
        if (std::system("command -v qpdf >/dev/null 2>&1") == 0) {
            EXPECT_EQ(std::system(("qpdf --check '" + pdf.string() + "' >/dev/null 2>&1").c_str()), 0);
        }
    }
    EXPECT_EQ(filesIn(documents).size(), 2u);
    EXPECT_TRUE(filesIn(dir / "..").size() > 0);
    // Where the file would have landed had "../escape" been followed as a path out of Documents.
    EXPECT_FALSE(fs::exists(dir / "escape.pdf"));
}

// The container's own write, handed in by the caller, takes Save as PDF.
TEST_F(PrintTest, SaveAsPDFThroughTheCallersWriter)
{
    const fs::path container = dir / "container-Documents";
    fs::create_directories(container);
    std::vector<std::string> asked;
    // The closure holds references to this test's locals, so it must not be called after the
    // test's body ends. It is given the cleaned base name and hands the caller a sink to own.
    controller().setSaveAsPDFWriter([&](const std::string& base, const PrintJobOptions& options) {
        asked.push_back(base);
        return std::make_unique<PrintFolderSink>(container.string(), base, options);
    });
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(2);
    ASSERT_TRUE(present(*renderer, "../../Budget\n"));
    // No destination is tapped first: without a server or a spool, Save as PDF is the only row and
    // already selected.
    tapTag(Panel::kTagPrint);
    runToCompletion();
    EXPECT_TRUE(outcome.completed) << outcome.error;
    // Asked once, and with the leading dots, slashes and line break of the title already dealt
    // with.
    EXPECT_EQ(asked, (std::vector<std::string> { "-..-Budget" }));
    EXPECT_TRUE(fs::exists(container / "-..-Budget.pdf"));
    // The writer takes the place of the folder set in SetUp; the PDF does not go to both.
    EXPECT_TRUE(filesIn(documents).empty());
}

TEST_F(PrintTest, RefusedJobsFailWithTheirReason)
{
    harness.installPrintSpool(spool.string());
    struct Case {
        const char* what;
        int64_t pages;
        double header;
        const char* reason;
    };
    // A null reason marks the one case that must print. int64_t(1) << 31 is 2147483648, one more
    // than a signed 32-bit count can hold, and the cast makes the shift happen in 64 bits.
    const Case cases[] = {
        { "negative count", -1, 0, "no pages" },
        { "no pages", 0, 0, "no pages" },
        { "2^31 pages", int64_t(1) << 31, 0, "more than a print job holds" },
        { "bands fill the page", 3, 1e9, "no room" },
        { "NaN header", 2, std::numeric_limits<double>::quiet_NaN(), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outcome = Outcome();
        Ref<RecordingRenderer> renderer = RecordingRenderer::Create(c.pages);
        renderer->headerHeight = c.header;
        // The panel opens even for a renderer with nothing to print; the refusal comes once Print
        // is tapped.
        ASSERT_TRUE(present(*renderer));
        tapDestination(Controller::kSpoolTitle);
        tapTag(Panel::kTagPrint);
        runToCompletion();
        ASSERT_TRUE(outcome.called);
        if (c.reason) {
            EXPECT_FALSE(outcome.completed);
            EXPECT_EQ(outcome.domain, "Print");
            EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
            // The refusal comes before any page is drawn.
            EXPECT_TRUE(renderer->drawn.empty());
        } else {
            // A NaN band is no band.
            EXPECT_TRUE(outcome.completed) << outcome.error;
            EXPECT_EQ(renderer->drawn.size(), 2u);
        }
        // A refused job ends like any other as far as the renderer can tell: it is told once.
        EXPECT_EQ(renderer->finished, 1);
    }
    // Only the NaN case's PDF and its log line.
    EXPECT_EQ(filesIn(spool).size(), 2u);
}

TEST_F(PrintTest, RendererThatPrintsOrClosesWhileDrawing)
{
    harness.installPrintSpool(spool.string());
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(4);
    // Starts true, so the later check for false also proves that the hook ran. It keeps the answer
    // given during the last page.
    bool nested = true;
    renderer->whileDrawing = [&](int64_t) { nested = controller().presentAnimated(false, nullptr); };
    ASSERT_TRUE(present(*renderer));
    tapDestination(Controller::kSpoolTitle);
    tapTag(Panel::kTagPrint);
    runToCompletion();
    EXPECT_FALSE(nested);
    EXPECT_TRUE(outcome.completed) << outcome.error;

    // Closing the print from inside a page fails the job cleanly.
    fs::remove_all(spool);
    // The first job left its PDF and log here; with a fresh folder, an empty spool at the end
    // speaks for the second job alone.
    fs::create_directories(spool);
    outcome = Outcome();
    renderer = RecordingRenderer::Create(4);
    // Index 1 is the second page. It was noted before the hook ran, so two pages are expected and
    // a third would mean the job went on.
    renderer->whileDrawing = [&](int64_t index) {
        if (index == 1)
            controller().dismissAnimated(false);
    };
    ASSERT_TRUE(present(*renderer));
    tapDestination(Controller::kSpoolTitle);
    tapTag(Panel::kTagPrint);
    runToCompletion();
    EXPECT_FALSE(outcome.completed);
    // Unlike the user's Cancel, a close made by code during a page is reported as an error.
    EXPECT_NE(outcome.error.find("closed while its pages were drawn"), std::string::npos) << outcome.error;
    EXPECT_EQ(renderer->drawn.size(), 2u);
    EXPECT_EQ(renderer->finished, 1);
    EXPECT_TRUE(filesIn(spool).empty());

    // A destination that fails: its reason, nothing left.
    outcome = Outcome();
    renderer = RecordingRenderer::Create(2);
    ASSERT_TRUE(present(*renderer));
    tapDestination(Controller::kSpoolTitle);
    // Removed after the destination is chosen and before Print, so the job is the first to find
    // the folder missing.
    fs::remove_all(spool);
    tapTag(Panel::kTagPrint);
    runToCompletion();
    EXPECT_FALSE(outcome.completed);
    EXPECT_NE(outcome.error.find("is not there"), std::string::npos) << outcome.error;
}

TEST_F(PrintTest, PermissionAndPadPresentation)
{
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(1);
    EXPECT_TRUE(Controller::isPrintingAvailable());
    // The permission is asked each time: availability follows it at once, and a present is refused
    // with no panel shown.
    controller().setPrintingPermission([] { return false; });
    EXPECT_FALSE(Controller::isPrintingAvailable());
    EXPECT_FALSE(present(*renderer));
    EXPECT_FALSE(controller().isPresented());
    // A null callback takes the restriction away again.
    controller().setPrintingPermission(nullptr);
    Ref<UIView> button = UIView::Create({ 200, 20, 60, 30 });
    root->view()->addSubview(*button);
    Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithCustomView(*button);
    // Set directly, because the present() helper would open the panel without an anchor.
    controller().printPageRenderer = renderer.get();
    ASSERT_TRUE(controller().presentFromBarButtonItem(*item, false, record()));
    // The button sits straight in the root view, so its frame is also its place in the window.
    EXPECT_EQ(controller().presentationAnchor(), (GraphicsRect { 200, 20, 60, 30 }));
    EXPECT_FALSE(controller().presentFromRect({ 0, 0, 10, 10 }, *button, false, record()));
    // Without animation the completion has run by the time this returns; no turn of the loop is
    // needed before the check.
    controller().dismissAnimated(false);
    EXPECT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.completed);
    ASSERT_TRUE(controller().presentFromRect({ 5, 5, 10, 10 }, *button, false, record()));
    // The rectangle is in the button's coordinates: 200 + 5 and 20 + 5 give the window position
    // 205, 25.
    EXPECT_EQ(controller().presentationAnchor(), (GraphicsRect { 205, 25, 10, 10 }));
}

TEST_F(PrintTest, HostileDestinationListScrolls)
{
    // Takes the place of asking a server, so the list can hold names and a length that no ordinary
    // one would give.
    controller().setDestinationSource([] {
        std::vector<PrintDestination> list;
        for (int i = 0; i < 10000; ++i) {
            PrintDestination d;
            d.name = i == 0 ? std::string("evil\x1b[2J\r\nname\x01")
                : i == 1    ? std::string("bad\xC3\x28utf")
                : i == 2    ? std::string(10000, 'L')
                            : "queue" + std::to_string(i);
            d.state = PrintDestination::State(i % 3);
            d.isDefault = i == 5;
            list.push_back(d);
        }
        return list;
    });
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(present(*renderer));
    Panel& panel = *controller().panel();
    // The 10000 queues and the Save as PDF row, which comes last.
    ASSERT_EQ(panel.list().rowCount(), 10001u);
    // The default first, then the server's order.
    EXPECT_EQ(panel.destinations()[0].title, "queue5");
    // Escape, line breaks and other control bytes are shown as text, so a name cannot spread over
    // lines.
    EXPECT_EQ(panel.destinations()[1].title, "evil\\x1B[2J\\x0D\\x0Aname\\x01");
    // \xC3 opens a two-byte character, but "(" cannot continue it. The lone byte is replaced and
    // the bracket is kept.
    EXPECT_EQ(panel.destinations()[2].title, "bad\xEF\xBF\xBD(utf");
    // 64 letters and an ellipsis. The name is decoded first so that the ellipsis counts as one
    // unit and not three bytes.
    EXPECT_EQ(Unicode::DecodeUTF8Lossy(panel.destinations()[3].title).size(), 65u);
    EXPECT_EQ(panel.destinations().back().title, Controller::kSaveAsPDFTitle);
    // No server to ask for the queue's papers: Letter and A4 still offered.
    EXPECT_EQ(panel.papers().size(), 2u);
    // Drawn and scrolled to the end without a view a row.
    // KELMO_PRINT_TEST_PNG_DIR keeps the renders for a person to look at.
    const char* keep = std::getenv("KELMO_PRINT_TEST_PNG_DIR");
    const fs::path shots = keep ? fs::path(keep) : dir;
    ASSERT_TRUE(harness.writePNG((shots / "print-panel-top.png").string()));
    // The last queue in the list, so the helper has to scroll almost to the end before its tap can
    // land.
    tapDestination("queue9999");
    ASSERT_TRUE(harness.writePNG((shots / "print-panel-end.png").string()));
    // The limit covers presenting, scrolling and both renders, so work that grows badly with the
    // number of rows shows up here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// A server that accepts connections and never answers.
class SilentServer {
public:
    // Listens but never calls accept(): the system completes the connection from the backlog, so a
    // client can connect and then waits for an answer. A constructor returns nothing, so the test
    // has to check bound.
    explicit SilentServer(const std::string& path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // snprintf cuts the path at the size of sun_path and always ends it with a NUL, so the
        // path has to be short enough to fit.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        bound = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && listen(m_fd, 8) == 0;
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool bound = false;

private:
    int m_fd = -1;
};

TEST_F(PrintTest, SilentServerTimesOutOnTheWorker)
{
    if (!PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "built without CUPS (libcups2-dev)";
    const std::string socketPath = (dir / "silent.sock").string();
    SilentServer server(socketPath);
    ASSERT_TRUE(server.bound);
    // Replaces the address without a server that SetUp put in place.
    setenv("CUPS_SERVER", socketPath.c_str(), 1);
    // The setting is process-wide. It is put back right after the loop, before the assertions that
    // could leave the test early.
    PrintServer::SetTimeoutSeconds(1);
    // The silent server could not list a queue, so one is supplied here; only the job itself goes
    // to the server.
    controller().setDestinationSource([] {
        PrintDestination d;
        d.name = "Silent";
        return std::vector<PrintDestination> { d };
    });
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(2);
    ASSERT_TRUE(present(*renderer));
    tapDestination("Silent");
    tapTag(Panel::kTagPrint);
    // The loop keeps turning while the worker waits on the server.
    int turns = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!outcome.called && std::chrono::steady_clock::now() < until) {
        harness.advance(Controller::kStepSeconds);
        ++turns;
    }
    PrintServer::SetTimeoutSeconds(PrintServer::kTimeoutSeconds);
    ASSERT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.error.empty());
    // A job that waited on the run loop's own thread would let the loop turn only a few times in
    // that second.
    EXPECT_GT(turns, 10);
    EXPECT_EQ(renderer->finished, 1);
}

// A server that starts each answer and goes away: the header of a
// response whose body never comes, then the connection closed.
class VanishingServer {
public:
    explicit VanishingServer(const std::string& path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        bound = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && listen(m_fd, 8) == 0;
        // Started only once the socket listens, so serve() never works on a bad descriptor and the
        // destructor joins only a thread that exists.
        if (bound)
            m_thread = std::thread([this] { serve(); });
    }
    ~VanishingServer()
    {
        // The order matters: the flag is set, shutdown wakes a blocked accept(), the thread is
        // joined, and only then is the descriptor closed, so its number cannot be reused while the
        // thread still holds it.
        m_stop = true;
        if (m_fd >= 0)
            shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    bool bound = false;
    // Counted on the server's thread and read on the test's, hence atomic.
    std::atomic<int> answered { 0 };

private:
    void serve()
    {
        while (!m_stop) {
            // Blocks until a client comes. After the destructor's shutdown it fails, and that ends
            // the thread.
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            char request[4096];
            (void)!read(client, request, sizeof request);
            // The header promises 4096 bytes and three follow. Two of those are NUL, so the length
            // is taken with sizeof less the closing NUL; strlen would stop short.
            static const char kHead[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                        "Content-Length: 4096\r\n\r\n\x02\x00\x00";
            (void)!write(client, kHead, sizeof kHead - 1);
            ++answered;
            close(client);
        }
    }
    int m_fd = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

TEST_F(PrintTest, ServerGoneMidListLeavesSaveAsPDF)
{
    if (!PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "built without CUPS (libcups2-dev)";
    const std::string socketPath = (dir / "vanishing.sock").string();
    VanishingServer server(socketPath);
    ASSERT_TRUE(server.bound);
    setenv("CUPS_SERVER", socketPath.c_str(), 1);
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(PrintServer::Destinations(&error).empty());
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(2);
    ASSERT_TRUE(present(*renderer));
    // Covers both the direct query and the one behind the panel, so a broken answer must not hold
    // up presenting for long.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    // Shows that the server was reached, so the empty list comes from its broken answer and not
    // from a failed connection.
    EXPECT_GT(server.answered.load(), 0);
    Panel& panel = *controller().panel();
    ASSERT_EQ(panel.destinations().size(), 1u);
    EXPECT_EQ(panel.destinations()[0].title, Controller::kSaveAsPDFTitle);
    tapTag(Panel::kTagPrint);
    runToCompletion();
    EXPECT_TRUE(outcome.completed) << outcome.error;
    // Without pdfinfo PdfPages() gives -1, so the check holds on either kind of machine.
    EXPECT_EQ(PdfPages(documents / "Report.pdf"), HavePdfinfo() ? 2 : -1);
}

// With a real server (tests/interop/print_cups.sh): the panel lists its
// queue, a tap on Print sends the job; a stopped queue fails the job with
// the server's reason; Cancel during a long job cancels it on the server.
TEST_F(PrintTest, RealServerJobs)
{
    // The script sets these; without them, or in a build without CUPS, the test is skipped.
    const char* printer = std::getenv("KELMO_PRINT_TEST_PRINTER");
    const char* server = std::getenv("KELMO_PRINT_TEST_SERVER");
    if (!printer || !server || !PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "no print server (tests/interop/print_cups.sh runs this with one)";
    setenv("CUPS_SERVER", server, 1);
    const std::string name = printer;
    // Goes into each job's name, so the jobs of one run can be told apart on the server.
    const std::string tag = std::getenv("KELMO_PRINT_TEST_TAG") ? std::getenv("KELMO_PRINT_TEST_TAG") : "kelmo";

    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(3);
    ASSERT_TRUE(present(*renderer, tag + "-panel"));
    // At least the server's queue and Save as PDF.
    ASSERT_GE(controller().panel()->destinations().size(), 2u);
    tapDestination(name);
    tapTag(Panel::kTagPrint);
    runToCompletion();
    EXPECT_TRUE(outcome.completed) << outcome.error;
    EXPECT_EQ(renderer->drawn.size(), 3u);

    // Stopped: the server's reason, no job.
    ASSERT_EQ(std::system(("cupsdisable -r 'paper jam' " + name).c_str()), 0);
    outcome = Outcome();
    renderer = RecordingRenderer::Create(2);
    ASSERT_TRUE(present(*renderer, tag + "-stopped"));
    tapDestination(name);
    tapTag(Panel::kTagPrint);
    runToCompletion();
    // Enabled again before the checks, because the cancel part below needs the queue running.
    std::system(("cupsenable " + name).c_str());
    EXPECT_FALSE(outcome.completed);
    EXPECT_NE(outcome.error.find("stopped"), std::string::npos) << outcome.error;

    // Cancel during 300 pages: the server's job is cancelled.
    outcome = Outcome();
    renderer = RecordingRenderer::Create(300);
    ASSERT_TRUE(present(*renderer, tag + "-cancel"));
    tapDestination(name);
    tapTag(Panel::kTagPrint);
    // Waits for 20 pages so that the cancel meets a job under way; the second condition keeps a
    // job that ends early from looping for ever.
    while (renderer->drawn.size() < 20 && !outcome.called)
        harness.advance(Controller::kStepSeconds);
    tapTag(Panel::kTagCancel);
    runToCompletion();
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.error, "");
    EXPECT_LT(renderer->drawn.size(), 300u);
    EXPECT_EQ(renderer->finished, 1);
}

// The server killed mid-job (tests/interop/print_cups.sh names its process):
// the job fails with an error, never reported as printed.
TEST_F(PrintTest, RealServerGoesAwayMidJob)
{
    const char* printer = std::getenv("KELMO_PRINT_TEST_PRINTER");
    const char* server = std::getenv("KELMO_PRINT_TEST_SERVER");
    const char* pid = std::getenv("KELMO_PRINT_TEST_SERVER_PID");
    if (!printer || !server || !pid || !PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "no print server to stop (tests/interop/print_cups.sh runs this with one)";
    setenv("CUPS_SERVER", server, 1);
    // Shortened so that the worker gives up soon after the server dies; put back before the
    // assertions below.
    PrintServer::SetTimeoutSeconds(3);
    Ref<RecordingRenderer> renderer = RecordingRenderer::Create(300);
    ASSERT_TRUE(present(*renderer, "gone"));
    tapDestination(printer);
    tapTag(Panel::kTagPrint);
    while (renderer->drawn.size() < 30 && !outcome.called)
        harness.advance(Controller::kStepSeconds);
    // If the job were already over, killing the server would prove nothing.
    ASSERT_FALSE(outcome.called);
    // Real time for the worker to have the server's job under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // SIGKILL cannot be caught, so the server has no chance to answer or close the job. It is gone
    // for any test that runs later too.
    ASSERT_EQ(kill(std::atoi(pid), SIGKILL), 0);
    runToCompletion();
    PrintServer::SetTimeoutSeconds(PrintServer::kTimeoutSeconds);
    ASSERT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(renderer->finished, 1);
    // The test only asks for some error text; printing it lets a person judge whether it reads
    // well.
    std::printf("the server gone mid-job: %s\n", outcome.error.c_str());
}

} // namespace
} // namespace kelmo::print_test
