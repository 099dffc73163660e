// The read-only viewer against poppler's own tool, in the same run (run by
// hand; see bench/README.md): a 200 MB PDF opened from the browser (the
// whole file read, its first page drawn) against `pdftoppm -f 1 -l 1`;
// scrolling through 100 pages, each drawn; and the settings file rewritten
// by each close (the scroll key), with the file's size.
// KELMO_BENCH_DIR names the folder the container is made in (default /tmp);
// KELMO_BENCH_PDF_MB the PDF's size (default 200).

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/WebContent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// The null test comes first because getenv returns null for an unset variable. An empty one falls
// back to /tmp as well, which keeps the bench folder from landing directly under the filesystem
// root.
std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

// atol gives 0 for text that does not start with a number, so "abc", "0" and "-5" all end at 200,
// while "50x" gives 50.
size_t PdfMegabytes()
{
    const char* size = std::getenv("KELMO_BENCH_PDF_MB");
    const long mb = size ? std::atol(size) : 200;
    return mb > 0 ? size_t(mb) : 200;
}

// Shared by the PDF writer, the viewer's page count check and the scroll loop, so the three stay
// in step when it changes. The benchmark names spell out 100 on their own.
constexpr int kPages = 100;

// A PDF of kPages letter pages, each a grey block and a line of text, each
// page's content stream padded with comment lines to make the file the
// size asked: the bytes a large scanned file has, the drawing of a small one.
void MakeLargePDF(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<size_t> offsets;
    size_t at = 0;
    // The one way bytes reach the file: at counts them as they go out, and the xref table is built
    // from that count. Writing to out directly would shift the offsets recorded afterwards.
    auto put = [&](const std::string& text) {
        out << text;
        at += text.size();
    };
    // Numbers objects by position: the offset is pushed first, so the new size of offsets is the
    // object's number. The order of the calls therefore fixes the references: catalog 1, page tree
    // 2, font 3.
    auto object = [&](const std::string& body) {
        offsets.push_back(at);
        put(std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n");
    };
    put("%PDF-1.4\n");
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // The page tree is written before the pages it names, so their numbers are computed ahead.
    // Page i is object 4 + 2i and its content stream 5 + 2i: the first page is 4 with stream 5,
    // the hundredth 202 with stream 203. Another object put ahead of the pages would move them
    // all.
    for (int i = 0; i < kPages; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    object("<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [" + kids + "] >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Bytes of filler a page: 200 MB is 209715200 bytes, so 2097152 for each of 100 pages. Only
    // whole 80-byte lines are added, here 26214 of them or 2097120 bytes, so the file comes close
    // to the size asked but not exactly to it.
    const size_t padding = (PdfMegabytes() << 20) / kPages;
    const std::string line = "%" + std::string(78, 'k') + "\n";
    for (int i = 0; i < kPages; ++i) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
               "/Contents "
            + std::to_string(5 + 2 * i) + " 0 R >>");
        std::string content
            = "0.8 g 72 72 468 648 re f 0 g BT /F1 24 Tf 100 700 Td (Page " + std::to_string(i + 1) + ") Tj ET\n";
        std::string pad;
        pad.reserve(padding);
        while (pad.size() + line.size() <= padding)
            pad += line;
        content += pad;
        // Does by hand what object does, because a stream's dictionary must give the length of the
        // content that follows. The length leaves out the newline before endstream.
        offsets.push_back(at);
        put(std::to_string(offsets.size()) + " 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n");
        put(content);
        put("\nendstream\nendobj\n");
    }
    const size_t xref = at;
    // The count is one more than the objects written, because entry 0 heads the list of free
    // objects. With 203 objects the table holds 204 entries, as the trailer's Size repeats.
    put("xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (size_t offset : offsets) {
        char entry[32];
        // The format requires xref entries of exactly 20 bytes: ten digits, a space, five digits,
        // a space, the letter, a space and the newline. The space before the newline is part of
        // that width.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        put(entry);
    }
    put("trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n");
}

// Holds the running app that the benchmarks share. Member order matters: documents is built from
// root, and the harness comes before the container and the delegate because both are given its run
// loop.
struct Fixture {
    std::string root = Folder() + "/kelmo-viewer-bench";
    std::string documents = root + "/Documents";
    UITestHarness harness;
    std::unique_ptr<SecureContainer> container;
    std::unique_ptr<SpreadSheetAppDelegate> delegate;
    RefPtr<RootViewController> browser;
    RefPtr<UINavigationController> navigation;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) {});
        // Clears what an interrupted run may have left, so the settings and the document list
        // start from nothing.
        fs::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "viewer bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        fs::create_directories(documents);
        MakeLargePDF(documents + "/Large.pdf");
        delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser = RootViewController::initWithNibName();
        navigation = BaseNavigationController::controllerWithRootViewController(*browser);
        harness.window().setRootViewController(navigation.get());
        // Set before launch so that the callback is in place whenever the list finishes loading.
        // It captures this, which holds because the fixture is built in place and not moved.
        delegate->onListLoaded = [this] { browser->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.1);
        delegate->setShowRecentFiles(false);
    }
    // Takes the app down from the outside in. The controllers are released and the run loop turned
    // while the delegate and container still exist; the delegate goes before the container it was
    // built on, and the folder is removed last, once nothing holds it.
    ~Fixture()
    {
        navigation = nullptr;
        browser = nullptr;
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        delegate.reset();
        container.reset();
        fs::remove_all(root);
    }
    RootViewController* topBrowser() { return dynamic_cast<RootViewController*>(navigation->topViewController()); }
    GenericFileViewController* viewer()
    {
        return dynamic_cast<GenericFileViewController*>(navigation->topViewController());
    }
    // Taps the first row of a section titled section (any when empty) whose
    // title starts with name.
    bool tapRow(const std::string& name, const std::u16string& section = {})
    {
        RootViewController* browser = topBrowser();
        if (!browser)
            return false;
        UITableView& table = *browser->myTableView();
        // Sections are walked in the table's order and the first match wins. With both arguments
        // empty, that is the first row of the first section that has rows.
        for (long s = 0; s < browser->numberOfSectionsInTableView(table); ++s) {
            auto title = browser->titleForHeaderInSection(table, s);
            if (!section.empty() && (!title || *title != section))
                continue;
            for (long r = 0; r < browser->numberOfRowsInSection(table, s); ++r) {
                RefPtr<UITableViewCell> cell = browser->cellForRowAtIndexPath(table, { s, r });
                // Cells that carry a label under the title tag are read from it; others fall back
                // to the standard text label.
                auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(RootViewController::kTitleTag));
                const std::string text
                    = label ? String::Create(label->text())->UTF8() : String::Create(cell->textLabel().text())->UTF8();
                // rfind from position 0 is a prefix test, so "Large" matches "Large.pdf" but not
                // "My Large.pdf".
                if (!name.empty() && text.rfind(name, 0) != 0)
                    continue;
                // The row is brought into view before its rectangle is turned into a window point,
                // since a tap acts on what is on the screen. The point lies 150 points in from the
                // row's left edge and halfway down.
                table.scrollToRowAtIndexPath({ s, r }, UITableViewScrollPosition::kTop, false);
                const GraphicsRect rect = table.rectForRowAtIndexPath({ s, r });
                harness.tap(harness.pointInView(table, { rect.x + 150, rect.y + rect.height / 2 }));
                harness.advance(0.5);
                return true;
            }
        }
        return false;
    }
    // The PDF tapped in Local Files, loaded and its first screen drawn.
    GenericFileViewController* open()
    {
        // This step runs when the browser is at its top level. After back the list that holds the
        // PDF is still on top, so later calls go straight to the row.
        if (topBrowser() && topBrowser()->isTopLevelScreen())
            tapRow("", std::u16string(Bundle::LocalizedString(u"All files", u"Quv_Localizable")->View()));
        if (!tapRow("Large"))
            return nullptr;
        for (int i = 0; i < 6; ++i)
            harness.advance(0);
        harness.advance(0.6);
        // Null when the tap led to some other kind of screen; callers test for it before they use
        // the viewer.
        GenericFileViewController* v = viewer();
        if (v)
            harness.render(1);
        return v;
    }
    void back()
    {
        navigation->popViewControllerAnimated(false);
        harness.advance(1);
    }
};

// Built on first use, in each caller before its timed loop, so writing the PDF and launching the
// app stay out of the timings. The one instance lives until the process exits, and state such as
// the settings file carries over between benchmarks.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// Linux gives ru_maxrss in kilobytes, so 262144 becomes 256. It is the peak of the whole process
// so far, the building of the fixture included, and it does not go down. RUSAGE_SELF leaves child
// processes out.
double OwnPeakMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Unpacks the wait status: a command that exits with 1 gives 1, and one ended by a signal gives
// -1. Callers need only compare with 0.
int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_OpenLargePDFInTheViewer(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        GenericFileViewController* v = f.open();
        // The PDF's pages, not the page that says the file cannot show.
        if (!v || !v->webView || !v->webView->content() || v->webView->content()->kind() != WebContent::Kind::kPDF
            || v->webView->content()->pageCount() != kPages) {
            state.SkipWithError("the viewer did not open the PDF");
            break;
        }
        state.PauseTiming();
        // The return to the list is kept off the clock, yet it has to happen: the next open looks
        // for the row in the browser on top.
        f.back();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = OwnPeakMB();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(f.documents + "/Large.pdf")));
}
BENCHMARK(BM_OpenLargePDFInTheViewer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstPageWithPdftoppm(benchmark::State& state)
{
    Fixture& f = Shared();
    // Output goes under the fixture's root, so it is removed with the rest of the folder.
    const std::string out = f.root + "/first";
    for (auto _ : state) {
        // At 48 dots an inch a letter page comes out at 408 x 528 pixels.
        if (Run("pdftoppm -f 1 -l 1 -r 48 -png '" + f.documents + "/Large.pdf' '" + out + "'") != 0) {
            state.SkipWithError("pdftoppm failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(f.documents + "/Large.pdf")));
}
BENCHMARK(BM_FirstPageWithPdftoppm)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every page's top in turn, each screen drawn.
void BM_ScrollThrough100Pages(benchmark::State& state)
{
    Fixture& f = Shared();
    GenericFileViewController* v = f.open();
    if (!v || !v->webView || !v->webView->content() || v->webView->content()->kind() != WebContent::Kind::kPDF) {
        state.SkipWithError("the viewer did not open the PDF");
        return;
    }
    // Opening and measuring are done before the loop, so the timing covers scrolling and drawing
    // alone.
    const double height = double(v->getDocumentContentHeight());
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page) {
            // Multiplied before dividing, in floating point, and then cut to a whole point: a
            // height of 40150 puts page 50 at 20075.
            const long y = long(height * page / kPages);
            v->webView->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, " + std::to_string(y) + ");");
            f.harness.advance(0);
            f.harness.render(1);
        }
    }
    // The value is for one iteration; the flag multiplies it by the iteration count before
    // dividing by the time.
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
    f.back();
}
BENCHMARK(BM_ScrollThrough100Pages)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PdftoppmThrough100Pages(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string out = f.root + "/all";
    for (auto _ : state) {
        if (Run("pdftoppm -r 48 -png '" + f.documents + "/Large.pdf' '" + out + "'") != 0) {
            state.SkipWithError("pdftoppm failed");
            break;
        }
    }
}
BENCHMARK(BM_PdftoppmThrough100Pages)->Unit(benchmark::kMillisecond)->Iterations(2);

// The close's write alone (saveLastYScrollPosition hands the offset to
// setLastYOffset): the scroll key set, the settings file written whole.
void BM_CloseRewritesTheSettingsFile(benchmark::State& state)
{
    Fixture& f = Shared();
    // A settings file of a person who has read many files.
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    // Seeds the store with as many keys as the benchmark's argument. The names repeat from run to
    // run, so the run with 1000 overwrites the ten of the run before it. The values 1, 11, 21 and
    // so on are odd.
    for (int i = 0; i < state.range(0); ++i)
        manager.setIntegerSetting(
            i * 10 + 1, *String::CreateFromUTF8Lossy("scrollY_/Documents/read " + std::to_string(i)));
    Ref<String> path = String::Create(u"/Documents/Large.pdf");
    int32_t y = 0;
    // The offset changes on each call, so no call repeats the value of the one before. Fifty
    // iterations end at 100.
    for (auto _ : state)
        GenericFileViewController::setLastYOffset(y += 2, path.get());
    state.counters["settings_KB"] = double(fs::file_size(f.root + "/settings.xml")) / 1024.0;
    // The last offset is what the file holds now (even numbers are only
    // the bench's).
    std::ifstream in(f.root + "/settings.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The quotes are part of the search, so 100 does not match inside 1001. A counter of 1 means
    // the value was found in the file.
    state.counters["stored"] = text.find("val=\"" + std::to_string(y) + "\"") != std::string::npos ? 1 : 0;
}
BENCHMARK(BM_CloseRewritesTheSettingsFile)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
