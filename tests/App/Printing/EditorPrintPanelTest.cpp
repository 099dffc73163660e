// The document editor's print: Control + P over the page view, a tap on a
// destination and on Print, headless through the UI test harness. The job's
// PDF (the test spool, Save as PDF) against the one the app's own page
// printing makes of the same file (kelmo convert's), read by poppler. With
// KELMO_PRINT_TEST_PRINTER and KELMO_PRINT_TEST_DOCS (lines "FILE<TAB>TITLE")
// each file goes through the panel to that queue of the server CUPS_SERVER
// names; tests/interop/print_cups.py reads what the queue made of it.

#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"
#include "App/Printing/FilePrintOutput.h"
#include "CorpusSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::editor_print_test {
namespace {

namespace fs = std::filesystem;
using Controller = UIPrintInteractionController;
using Panel = UIPrintPanelViewController;

std::string Quoted(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string RunShell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

bool HavePoppler()
{
    return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

struct PdfFacts {
    int pages = -1;
    double width = 0, height = 0;
};

PdfFacts ReadPdf(const fs::path& pdf)
{
    PdfFacts facts;
    const std::string info = RunShell("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    const size_t pages = info.find("Pages:");
    if (pages != std::string::npos)
        facts.pages = std::atoi(info.c_str() + pages + 6);
    const size_t size = info.find("Page size:");
    if (size != std::string::npos)
        std::sscanf(info.c_str() + size + 10, " %lf x %lf", &facts.width, &facts.height);
    return facts;
}

// A page's words, as pdftotext reads them.
std::string PageWords(const fs::path& pdf, int page)
{
    const std::string text = RunShell(
        "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Quoted(pdf) + " - 2>/dev/null");
    std::istringstream in(text);
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

RefPtr<Document1> OpenDocx(const fs::path& path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(path.string(), uint64_t(1) << 28);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
    return document && document->GetDocumentContent() ? document : nullptr;
}

bool ConvertToPdf(const fs::path& docx, const fs::path& pdf)
{
    RefPtr<Document1> document = OpenDocx(docx);
    if (!document)
        return false;
    test::FilePrintOutput output(pdf);
    try {
        PrintDocumentPages(*document, output, PageOutputKind::PDF, {});
    } catch (const PrintFailure&) {
        return false;
    }
    return true;
}

struct Printed {
    bool told = false;
    bool printed = false;
    std::string reason;
    int64_t rendererPages = -1;
};

class EditorPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-editor-print-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        spool = dir / "spool";
        documents = dir / "Documents";
        fs::create_directories(spool);
        fs::create_directories(documents);
        const char* server = std::getenv("CUPS_SERVER");
        savedServer = server ? server : "";
        hadServer = server != nullptr;
        setenv("CUPS_SERVER", (dir / "no-server.sock").c_str(), 1);
    }
    void TearDown() override
    {
        Controller::sharedPrintController().reset();
        if (hadServer)
            setenv("CUPS_SERVER", savedServer.c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void tapView(UITestHarness& harness, UIView& view)
    {
        const GraphicsRect b = view.bounds();
        harness.tap(harness.pointInView(view, { b.x + b.width / 2, b.y + b.height / 2 }));
    }

    // The file in the editor, Control + P, a tap on destination and on
    // Print; the run loop turned until the editor was told the outcome.
    Printed printThroughPanel(const fs::path& docx, const std::string& title, const std::string& destination,
        const std::string& typed = std::string())
    {
        Printed result;
        RefPtr<Document1> document = OpenDocx(docx);
        EXPECT_TRUE(document) << docx;
        if (!document)
            return result;
        UITestHarness harness(UIScreenProfile::Tablet());
        if (destination == Controller::kSpoolTitle)
            harness.installPrintSpool(spool.string());
        DocumentEditorScreen::Options options;
        options.readOnly = typed.empty();
        options.title = title;
        options.printFolder = documents.string();
        options.printed = [&result](bool printed, const std::string& reason) {
            result.told = true;
            result.printed = printed;
            result.reason = reason;
        };
        std::unique_ptr<DocumentEditorScreen> screen
            = DocumentEditorScreen::open(harness.window(), *document, std::move(options));
        screen->begin();
        harness.advance(0.1);
        if (!typed.empty()) {
            harness.typeText(typed);
            harness.advance(0.1);
        }
        harness.pressKey("p", kUIKeyModifierControl);
        harness.advance(0.5);
        Controller& controller = Controller::sharedPrintController();
        Panel* panel = controller.panel();
        EXPECT_NE(panel, nullptr) << "Control + P showed no print panel";
        if (!panel)
            return result;
        const std::optional<size_t> row = panel->list().rowTitled(destination);
        EXPECT_TRUE(row) << "the panel does not list " << destination;
        if (!row)
            return result;
        const GraphicsRect r = panel->list().rectForRow(*row);
        harness.tap(harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        EXPECT_EQ(panel->selectedDestination().title, destination);
        // The paper the panel offers first is the document's own.
        result.rendererPages = panel->pageCount();
        UIView* print = harness.find(Panel::kTagPrint);
        EXPECT_NE(print, nullptr);
        if (!print)
            return result;
        tapView(harness, *print);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!result.told && std::chrono::steady_clock::now() < until)
            harness.advance(Controller::kStepSeconds);
        EXPECT_TRUE(result.told) << "the print never ended";
        EXPECT_FALSE(controller.isJobRunning());
        return result;
    }

    // The job's PDF has the pages, paper and text, page by page, of the
    // app's own PDF of the file (kelmo convert's). The test spool and Save
    // as PDF keep 18 points a side free: each page is the document's page
    // scaled into what is left, its lines where the document breaks them.
    void expectAsConverted(const fs::path& job, const fs::path& docx, int64_t rendererPages)
    {
        const fs::path reference = dir / "reference.pdf";
        ASSERT_TRUE(ConvertToPdf(docx, reference));
        const PdfFacts ours = ReadPdf(job);
        const PdfFacts theirs = ReadPdf(reference);
        ASSERT_GT(theirs.pages, 0);
        EXPECT_EQ(ours.pages, theirs.pages);
        EXPECT_EQ(ours.pages, rendererPages);
        EXPECT_NEAR(ours.width, theirs.width, 1.0);
        EXPECT_NEAR(ours.height, theirs.height, 1.0);
        size_t words = 0;
        for (int page = 1; page <= std::min(ours.pages, theirs.pages); ++page) {
            SCOPED_TRACE(page);
            const std::string converted = PageWords(reference, page);
            words += std::count(converted.begin(), converted.end(), ' ');
            EXPECT_EQ(PageWords(job, page), converted);
        }
        EXPECT_GT(words, 10u);
    }

    fs::path dir, spool, documents;
    std::string savedServer;
    bool hadServer = false;
};

// Through the panel to the test spool: kelmo convert's pages, paper and
// text. A Letter form of two pages whose last lines were lost when pages
// were laid out again at the printable height; a Letter résumé whose
// name, in a table cell, broke into four lines at the screen's pixels; an
// A4 file with tracked changes, printed as their final view.
TEST_F(EditorPrintTest, PanelOverThePageViewPrintsTheConvertedPages)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const struct {
        const char* file;
        double width;
    } cases[] = {
        { "poi/document/form_footnotes.docx", 612 },
        { "poi/document/60316.docx", 612 },
        { "poi/document/58067.docx", 595 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path docx = test::CorpusRoot() / c.file;
        const std::string title = fs::path(c.file).stem().string();
        const Printed printed = printThroughPanel(docx, title, Controller::kSpoolTitle);
        ASSERT_TRUE(printed.printed) << printed.reason;
        const fs::path job = spool / (title + ".pdf");
        ASSERT_TRUE(fs::exists(job)) << job;
        EXPECT_NEAR(ReadPdf(job).width, c.width, 1.0);
        expectAsConverted(job, docx, printed.rendererPages);
        std::ifstream log(spool / Controller::kSpoolLog);
        std::string line, last;
        while (std::getline(log, line))
            last = line;
        EXPECT_NE(last.find("\"job-name\":\"" + title + "\""), std::string::npos) << last;
        EXPECT_NE(last.find(c.width < 600 ? "iso_a4_210x297mm" : "na_letter_8.5x11in"), std::string::npos) << last;
    }
}

// What was typed and not saved is printed (the print lays the document
// out anew, from the model the screen edits).
TEST_F(EditorPrintTest, UnsavedTypingIsPrinted)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const fs::path docx = test::CorpusRoot() / "poi/document/60316.docx";
    const Printed printed = printThroughPanel(docx, "typed", Controller::kSpoolTitle, "Zebracorn ");
    ASSERT_TRUE(printed.printed) << printed.reason;
    std::string words = PageWords(spool / "typed.pdf", 1);
    // The caret's paragraph is styled in capitals.
    std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_NE(words.find("ZEBRACORN"), std::string::npos) << words;
}

// No print server: the panel lists only Save as PDF; Print writes
// TITLE.pdf (0600) into the editor's folder, a second TITLE-Copy1.pdf; a
// title that names a path stays inside it.
TEST_F(EditorPrintTest, SaveAsPDFWithoutAServer)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const fs::path docx = test::CorpusRoot() / "poi/document/form_footnotes.docx";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Printed printed = printThroughPanel(docx, "../Minutes\r\n", Controller::kSaveAsPDFTitle);
        ASSERT_TRUE(printed.printed) << printed.reason;
        const fs::path pdf = documents / (round ? "-Minutes-Copy1.pdf" : "-Minutes.pdf");
        std::string listed;
        for (const auto& entry : fs::directory_iterator(documents))
            listed += " " + entry.path().filename().string();
        ASSERT_TRUE(fs::exists(pdf)) << pdf << ", the folder holds" << listed;
        EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadPdf(pdf).pages, printed.rendererPages);
        if (round == 0)
            expectAsConverted(pdf, docx, printed.rendererPages);
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(documents)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);
    EXPECT_FALSE(fs::exists(dir / "Minutes.pdf"));
}

// With a real server (tests/interop/print_cups.sh): every file listed in
// KELMO_PRINT_TEST_DOCS through the panel to the queue; the script reads
// the queue's output of each title.
TEST_F(EditorPrintTest, RealServerThroughThePanel)
{
    const char* printer = std::getenv("KELMO_PRINT_TEST_PRINTER");
    const char* list = std::getenv("KELMO_PRINT_TEST_DOCS");
    if (!printer || !list || !hadServer || !PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "no print server (tests/interop/print_cups.sh runs this with one)";
    setenv("CUPS_SERVER", savedServer.c_str(), 1);
    std::ifstream in(list);
    std::string line;
    int jobs = 0;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const fs::path docx = line.substr(0, tab);
        const std::string title = line.substr(tab + 1);
        SCOPED_TRACE(title);
        const Printed printed = printThroughPanel(docx, title, printer);
        EXPECT_TRUE(printed.printed) << printed.reason;
        std::printf("panel job %s: %s, %lld pages\n", title.c_str(), printed.printed ? "sent" : "failed",
            static_cast<long long>(printed.rendererPages));
        ++jobs;
    }
    EXPECT_GT(jobs, 0);
}

} // namespace
} // namespace kelmo::editor_print_test
