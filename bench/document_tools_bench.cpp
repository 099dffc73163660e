// The document editor's tools on long documents that python-docx makes
// (twelve paragraphs a page, a page break after each; KELMO_BENCH_DOCX
// names another for the 300-page cases):
// - go to page 500 of 520 (every page before it laid out) against
//   `kelmo convert FILE page.png --page 500` of the same file (counter
//   kelmo_page500_ms, the floor), timed once in the same run;
// - a typed space at page 150 of 300 with the word count on (the whole
//   document recounted) against the same keys with it off, and the count
//   alone;
// - printing 300 pages through the second page view and the print panel's
//   "Save as PDF" against LibreOffice's --convert-to pdf of the same file
//   (counter lo_pdf_ms);
// - a 24-megapixel JPEG decoded, shrunk to 500 pixels and encoded as the
//   page stores it (PNG) against ImageMagick's `convert -resize 500x` of
//   the same file (counter convert_ms).
// KELMO_BENCH_KELMO names the kelmo program (default tools/kelmo/kelmo,
// from the bench build folder).

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder this bench works in, under the system's temporary directory. The lambda runs on the
// first call only, and the Documents subfolder is created with it because the print case lists
// that folder before anything has been printed. Nothing here removes the folder, so a generated
// file can serve a later run.
const fs::path& Root()
{
    static const fs::path root = [] {
        const fs::path made = fs::temp_directory_path() / "kelmo-document-tools-bench";
        fs::create_directories(made / "Documents");
        return made;
    }();
    return root;
}

// Wall-clock milliseconds of a shell command, including the start of the shell and of the program.
// A failing command gives 0.0 rather than its time, so a counter of 0 means "no figure", not
// "instant".
double TimedCommand(const std::string& command)
{
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return status == 0 ? ms : 0.0;
}

// Returns the path of a generated document, or an empty string when Python fails or leaves no
// file. Callers test for empty before they open anything.
std::string MakeDocument(int pages)
{
    // The page count is part of the name, so the 300-page and 520-page documents lie side by side
    // and each is generated once. After a change to the script the old files must be deleted, or
    // they are returned as they are.
    const std::string made = (Root() / ("Long-" + std::to_string(pages) + ".docx")).string();
    if (fs::exists(made))
        return made;
    // The \n escapes become real line breaks inside the shell's double quotes, which Python needs
    // for its blocks; the Python text itself therefore uses single quotes only. The break goes on
    // the twelfth paragraph of each page but the last: 300 pages give 3,600 paragraphs and 299
    // breaks, with no blank page at the end.
    const std::string script = "/usr/bin/python3 -c \"import docx,sys\n"
                               "from docx.enum.text import WD_BREAK\n"
                               "d=docx.Document()\n"
                               "n=int(sys.argv[2])\n"
                               "for p in range(n):\n"
                               "  for i in range(12):\n"
                               "    r=d.add_paragraph('Page %d paragraph %d of the long document the editor "
                               "counts, prints and goes through.' % (p+1,i+1))\n"
                               "  if p+1<n: r.add_run().add_break(WD_BREAK.PAGE)\n"
                               "d.save(sys.argv[1])\" "
        + made + " " + std::to_string(pages);
    return std::system(script.c_str()) == 0 && fs::exists(made) ? made : std::string();
}

// Chosen once and then kept, so the typing, counting and printing cases all use the same file. A
// path from the environment is taken unchecked, and its real length may differ from 300 pages.
const std::string& ThreeHundredPages()
{
    static const std::string path = [] {
        const char* given = std::getenv("KELMO_BENCH_DOCX");
        // A variable that is set but empty counts as unset.
        return given && *given ? std::string(given) : MakeDocument(300);
    }();
    return path;
}

// Always the generated document: KELMO_BENCH_DOCX has no effect here, since page 500 has to exist.
const std::string& FiveHundredTwentyPages()
{
    static const std::string path = MakeDocument(520);
    return path;
}

// The default is relative to the working directory. The caller checks that the file exists before
// running it.
std::string Kelmo()
{
    const char* given = std::getenv("KELMO_BENCH_KELMO");
    return given && *given ? given : "tools/kelmo/kelmo";
}

// The pages of a PDF (pdfinfo).
double PDFPages(const fs::path& pdf)
{
    // Zero stands for all failures here: no file, no pipe, or no number in the output.
    if (!fs::exists(pdf))
        return 0;
    // awk prints the second field of the "Pages:" line, so "Pages: 300" yields 300. Errors of
    // pdfinfo are discarded and simply leave the pipe empty.
    const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null | awk '/^Pages:/ { print $2 }'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    double pages = 0;
    // Empty output makes fscanf return EOF instead of 1, which ends as 0 pages.
    if (std::fscanf(pipe, "%lf", &pages) != 1)
        pages = 0;
    ::pclose(pipe);
    return pages;
}

// An editor on one document in a test window. The constructor doesn't report a failed load: call
// loaded() first, because page() and layout() dereference pointers that it checks.
struct Screen {
    // Declared first so that it is built before the editor and the navigation controller and
    // destroyed after them.
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<DocumentViewController> editor;
    RefPtr<UINavigationController> navigation;

    explicit Screen(const std::string& path, bool wordCount = false)
    {
        // The root and the settings are put in place before the editor is created. They belong to
        // the shared file manager, not to this screen, so they outlast it and the next Screen sets
        // them anew.
        OfficeFileManager::SetDefaultRoot(Root().string());
        OfficeFileManager::defaultManager().setIntegerSetting(
            wordCount ? 1 : 0, *String::Create(u"app_document_word_count_enabled"));
        OfficeFileManager::defaultManager().setIntegerSetting(1, *String::Create(u"app_document_wrap_to_screen_width"));
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.formatBars = true;
        // The path is captured by value because the setup is moved into the editor, and the
        // callback may run after the constructor's argument is gone.
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            return DocumentService::OpenFile(path, request);
        };
        // Reports success without writing anything, so a save through this callback leaves the
        // source document on disk as it was for the next case.
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Long.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        navigation = UINavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        harness.advance(1);
    }
    // The alerts are cleared and the window lets go of its root controller first; the extra
    // harness time then runs while the editor and the harness are still alive, before the members
    // are destroyed.
    ~Screen()
    {
        UIAlertController::reset();
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
    }
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo(); }
    CoreTextScrollView& page() { return *editor->pageView(); }
    DocumentInfo& layout() { return *page().documentInfo(); }
};

void BM_GoToPage500(benchmark::State& state)
{
    // Generating the file, if needed, happens here, before the timed loop.
    const std::string path = FiveHundredTwentyPages();
    if (path.empty()) {
        state.SkipWithError("python-docx made no document");
        return;
    }
    int64_t shown = -1;
    int64_t laid = 0;
    double openMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto opening = Clock::now();
        // A new screen per iteration, so the jump doesn't find pages laid out by the iteration
        // before.
        auto screen = std::make_unique<Screen>(path);
        openMs += std::chrono::duration<double, std::milli>(Clock::now() - opening).count();
        if (!screen->loaded()) {
            state.SkipWithError("the document did not load");
            return;
        }
        state.ResumeTiming();
        if (!screen->editor->GoToPage(500))
            state.SkipWithError("go to page 500 failed");
        // The run-loop turn after the jump belongs to the timed part.
        screen->harness.advance(0);
        state.PauseTiming();
        shown = screen->page().displayedPage();
        laid = screen->layout().pageCount();
        // Torn down while the clock is stopped. The clock is started again below because the next
        // iteration begins by pausing it.
        screen.reset();
        state.ResumeTiming();
    }
    // The screen's open and first page, not timed above (kelmo convert's
    // figure includes its own open).
    state.counters["open_ms"] = openMs / double(state.iterations());
    state.counters["page_index_shown"] = double(shown);
    state.counters["pages_laid_out"] = double(laid);
    const std::string kelmo = Kelmo();
    // Without the program the counter is left out altogether; if the program runs but fails, the
    // counter reads 0.
    if (fs::exists(kelmo)) {
        const fs::path out = Root() / "page500.png";
        state.counters["kelmo_page500_ms"]
            = TimedCommand(kelmo + " convert " + path + " " + out.string() + " --page 500 >/dev/null 2>&1");
    }
}
// The fixed count keeps the library from calling the function again with growing iteration counts,
// each of which would open the long document anew.
BENCHMARK(BM_GoToPage500)->Unit(benchmark::kMillisecond)->Iterations(3);

// One screen at page 150 of 300 for the typing cases.
Screen& Typing()
{
    // Built on the first call and shared with the two word-count cases. It is held by a plain
    // pointer and never deleted, so no screen is torn down during static destruction. If the load
    // fails the screen is still returned, and callers must ask loaded().
    static Screen* screen = [] {
        auto* made = new Screen(ThreeHundredPages(), true);
        if (made->loaded()) {
            made->editor->GoToPage(150);
            made->page().becomeFirstResponder();
            made->harness.advance(0.5);
        }
        return made;
    }();
    return *screen;
}

// A space typed and deleted at the caret with the run-loop turn after
// each; range(0) is whether the word count is on.
void BM_TypedSpaceAtPage150(benchmark::State& state)
{
    // The order matters: with an empty path the test stops before Typing() would build a screen on
    // it.
    if (ThreeHundredPages().empty() || !Typing().loaded()) {
        state.SkipWithError("no document");
        return;
    }
    Screen& s = Typing();
    const bool counting = state.range(0) != 0;
    OfficeFileManager::defaultManager().setIntegerSetting(
        counting ? 1 : 0, *String::Create(u"app_document_word_count_enabled"));
    // Called after the setting has changed and before the loop, so the switch itself isn't part of
    // the timing.
    s.editor->updateWordCountIfNecessary();
    const uint32_t before = s.editor->lastWordCount();
    for (auto _ : state) {
        // The deletion takes back the space, so the next iteration starts from the same text. One
        // iteration is thus two edits and two run-loop turns, and the reported time covers both.
        s.page().insertTextAtCurrentInsertionPoint(u" ");
        s.harness.advance(0);
        s.page().deleteBackward();
        s.harness.advance(0);
    }
    state.counters["word_count_on"] = counting;
    state.counters["words"] = before;
    state.counters["words_after"] = s.editor->lastWordCount();
    state.counters["pages_laid_out"] = double(s.layout().pageCount());
}
BENCHMARK(BM_TypedSpaceAtPage150)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(20);

// The whole document's count alone, as every typed space asks it.
void BM_WordCountWhole(benchmark::State& state)
{
    if (ThreeHundredPages().empty() || !Typing().loaded()) {
        state.SkipWithError("no document");
        return;
    }
    Screen& s = Typing();
    // Set again here because the typing case with argument 0 leaves the setting off on the shared
    // file manager, and a filter may select any mix of cases.
    OfficeFileManager::defaultManager().setIntegerSetting(1, *String::Create(u"app_document_word_count_enabled"));
    for (auto _ : state)
        s.editor->updateWordCountIfNecessary();
    state.counters["words"] = s.editor->lastWordCount();
}
BENCHMARK(BM_WordCountWhole)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole count as it was made before the count was kept: the DOC text
// built and counted from scratch.
void BM_WordCountFromScratch(benchmark::State& state)
{
    if (ThreeHundredPages().empty() || !Typing().loaded()) {
        state.SkipWithError("no document");
        return;
    }
    // Goes past the editor to the document itself, which exists only after a successful load;
    // hence the loaded() test above.
    Document1& document = *Typing().editor->sheet->workbook->GetWordDocument();
    uint32_t words = 0, characters = 0, spaces = 0, paragraphs = 0, fifth = 0;
    // The call fills five results, of which only the words are reported, to be held against the
    // same counter of the cases above.
    for (auto _ : state)
        DocHelper1::GetDocumentStats(document, words, characters, spaces, paragraphs, fifth, true);
    state.counters["words"] = words;
}
BENCHMARK(BM_WordCountFromScratch)->Unit(benchmark::kMillisecond)->Iterations(10);

// Print from screen layout through the print panel's "Save as PDF".
void BM_Print300Pages(benchmark::State& state)
{
    const std::string path = ThreeHundredPages();
    if (path.empty()) {
        state.SkipWithError("no document");
        return;
    }
    using Controller = UIPrintInteractionController;
    SetApplicationPolicyValue("allowPrinting", 1);
    // Points CUPS at a socket that nothing here creates, so the print panel doesn't depend on the
    // printers of the machine.
    setenv("CUPS_SERVER", (Root() / "no-server.sock").c_str(), 1);
    double pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes PDFs of earlier iterations and runs, so that the one counted after the job comes
        // from this iteration.
        for (const auto& entry : fs::directory_iterator(Root() / "Documents"))
            if (entry.path().extension() == ".pdf")
                fs::remove(entry.path());
        auto screen = std::make_unique<Screen>(path);
        Screen& s = *screen;
        s.editor->SetDocumentWrapToScreenWidth(true, false);
        state.ResumeTiming();
        s.editor->printChosen();
        // Gives the panel time to appear; controller.panel() is asked only afterwards.
        s.harness.advance(0.5);
        Controller& controller = Controller::sharedPrintController();
        UIPrintPanelViewController* panel = controller.panel();
        if (!panel) {
            state.SkipWithError("no print panel");
            return;
        }
        const std::optional<size_t> row = panel->list().rowTitled(Controller::kSaveAsPDFTitle);
        if (!row) {
            state.SkipWithError("no Save as PDF row");
            return;
        }
        // The tap goes to the middle of the row: a row at x 100 with width 200 is tapped at x 200.
        // The list's coordinates are then turned into the harness's by pointInView.
        const GraphicsRect r = panel->list().rectForRow(*row);
        s.harness.tap(s.harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        UIView* print = s.harness.find(UIPrintPanelViewController::kTagPrint);
        if (!print) {
            state.SkipWithError("no Print button");
            return;
        }
        const GraphicsRect b = print->bounds();
        s.harness.tap(s.harness.pointInView(*print, { b.width / 2, b.height / 2 }));
        // Harness time moves on one job step at a time until the job has ended and the panel is
        // gone. This loop is where the timed printing advances.
        while (controller.isJobRunning() || controller.isPresented())
            s.harness.advance(Controller::kStepSeconds);
        state.PauseTiming();
        for (const auto& entry : fs::directory_iterator(Root() / "Documents"))
            if (entry.path().extension() == ".pdf")
                pages = PDFPages(entry.path());
        // The controller is shared by the whole process, so it is reset before its screen goes;
        // the next iteration then starts without the old panel.
        controller.reset();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["pdf_pages"] = pages;
    if (std::system("command -v soffice >/dev/null 2>&1") == 0) {
        // LibreOffice gets a profile of its own in the bench folder, apart from the user's profile
        // and from an instance already open on it.
        const fs::path lo = Root() / "lo";
        fs::create_directories(lo);
        state.counters["lo_pdf_ms"] = TimedCommand("soffice -env:UserInstallation=file://" + lo.string()
            + "/profile --headless --convert-to pdf --outdir " + lo.string() + " " + path + " >/dev/null 2>&1");
        // The converter names its output after the input's stem: Long-300.docx becomes
        // Long-300.pdf.
        state.counters["lo_pages"] = PDFPages(lo / (fs::path(path).stem().string() + ".pdf"));
    }
}
BENCHMARK(BM_Print300Pages)->Unit(benchmark::kMillisecond)->Iterations(2);

// A 6,000 x 4,000 JPEG (PIL writes it) decoded, shrunk to 500 pixels wide
// and encoded as PNG, as a picture inserted into the page is stored.
void BM_InsertJPEG24Megapixels(benchmark::State& state)
{
    const fs::path jpeg = Root() / "photo-24mp.jpg";
    if (!fs::exists(jpeg)) {
        // Red rises with x and green with y, both from 0 to 254. Blue is the low byte of x xor y,
        // for example 300 xor 5 = 297, and 297 & 255 = 41, which adds fine detail to the smooth
        // gradients.
        const std::string script = "/usr/bin/python3 -c \"import sys,numpy\nfrom PIL import Image\n"
                                   "y,x=numpy.mgrid[0:4000,0:6000]\n"
                                   "a=numpy.dstack(((x*255//6000),(y*255//4000),((x^y)&255))).astype('uint8')\n"
                                   "Image.fromarray(a,'RGB').save(sys.argv[1],quality=90)\" "
            + jpeg.string();
        if (std::system(script.c_str()) != 0) {
            state.SkipWithError("PIL made no JPEG");
            return;
        }
    }
    // The file is read into memory once, so the decode figure holds no disk time.
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(jpeg, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t encoded = 0;
    int width = 0;
    int height = 0;
    double decodeMs = 0, shrinkMs = 0, encodeMs = 0;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        std::string error;
        auto start = Clock::now();
        RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes, &error);
        if (!image) {
            state.SkipWithError(error.c_str());
            return;
        }
        decodeMs += since(start);
        // The clock restarts for each stage, after the check of the stage before. Freeing the
        // images at the end of an iteration falls in the total but in none of the three sums.
        start = Clock::now();
        RefPtr<GraphicsImage> shrunk = ShrinkImage(*image, 500);
        if (!shrunk) {
            state.SkipWithError("not shrunk");
            return;
        }
        shrinkMs += since(start);
        start = Clock::now();
        width = shrunk->GetWidth();
        height = shrunk->GetHeight();
        encoded = ImageDecoder::EncodePNG(*shrunk).size();
        encodeMs += since(start);
    }
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["shrink_ms"] = shrinkMs / n;
    state.counters["encode_ms"] = encodeMs / n;
    state.counters["out_width"] = width;
    // Shows how the height was rounded: 4,000 x 500 / 6,000 is 333.3.
    state.counters["out_height"] = height;
    state.counters["png_bytes"] = double(encoded);
    if (std::system("command -v convert >/dev/null 2>&1") == 0) {
        const fs::path out = Root() / "photo-500.jpg";
        double best = 0;
        for (int i = 0; i < 3; ++i) {
            const double ms = TimedCommand("convert " + jpeg.string() + " -resize 500x " + out.string());
            // Keeps the fastest of three runs and ignores failed ones, which come back as 0: times
            // of 120, 0 and 90 leave 120, 120 and then 90. The result is 0 only if all three fail.
            best = best == 0 || (ms > 0 && ms < best) ? ms : best;
        }
        state.counters["convert_ms"] = best;
    }
}
BENCHMARK(BM_InsertJPEG24Megapixels)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kelmo
