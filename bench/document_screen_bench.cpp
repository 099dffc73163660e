// The document editor's screen on a long document: a DOCX of about 300
// pages made from the corpus's gen-docx-pydocx-sections.docx (its body
// text repeated; KELMO_BENCH_DOCX names another). From the screen's
// creation to the first page shown, the load timer's wait excluded (the
// harness's clock is virtual, so only the load's own work is timed);
// LibreOffice's --convert-to pdf of the same file (counter lo_pdf_ms) and
// `kelmo convert FILE page.png --page 1`, the first page alone (counter
// kelmo_first_page_ms, the floor; KELMO_BENCH_KELMO names the program,
// build/bench/tools/kelmo/kelmo by default), timed once each in the same
// run when they are there. The end of a pinch at page 150 with and
// without wrapping (wrapping lays every page out again), and one key typed
// at page 150 with the run-loop turn that follows it.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIScreen.h"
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

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string SharedDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return shared && *shared ? shared : "../shared";
}

DocumentOpenResult Open(const std::string& path)
{
    DocumentService::OpenRequest request;
    request.name = path;
    return DocumentService::OpenFile(path, request);
}

// About 300 pages: the corpus file's text appended until the body holds
// 600,000 characters (LibreOffice's PDF of it gives the page count).
const std::string& LongDocument()
{
    static const std::string path = [] {
        if (const char* given = std::getenv("KELMO_BENCH_DOCX"))
            return std::string(given);
        const std::string made = (fs::temp_directory_path() / "kelmo-document-300-pages.docx").string();
        if (fs::exists(made))
            return made;
        DocumentOpenResult opened = Open(SharedDir() + "/corpus/generated/gen-docx-pydocx-sections.docx");
        Document1* document = opened.document ? opened.document->GetWordDocument() : nullptr;
        if (!document)
            return std::string();
        const std::u16string text(document->GetDocumentContent()->GetText()->View());
        std::u16string block;
        for (int i = 0; i < 4; ++i)
            block += text;
        while (document->GetGlyphLength() < 600000) {
            const uint32_t end = document->GetGlyphLength() - 1;
            Ref<DocumentPosition> at = DocumentPosition::Create(document->GetDocumentContent(), int32_t(end));
            document->InsertText(*at, block);
        }
        DocumentSaveResult written = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
        if (!written.bytes)
            return std::string();
        std::ofstream out(made, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
        return made;
    }();
    return path;
}

double TimedCommand(const std::string& command)
{
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return status == 0 ? ms : 0.0;
}

const fs::path& LibreOfficeFolder()
{
    static const fs::path out = fs::temp_directory_path() / "kelmo-document-screen-bench-lo";
    return out;
}

double LibreOfficePDFMilliseconds()
{
    static const double value = [] {
        if (std::system("command -v soffice >/dev/null 2>&1") != 0)
            return 0.0;
        fs::create_directories(LibreOfficeFolder());
        return TimedCommand("soffice -env:UserInstallation=file://" + LibreOfficeFolder().string()
            + "/profile --headless --convert-to pdf --outdir " + LibreOfficeFolder().string() + " " + LongDocument()
            + " >/dev/null 2>&1");
    }();
    return value;
}

// The pages of LibreOffice's PDF (pdfinfo), once it was made.
double LibreOfficePages()
{
    const fs::path pdf = LibreOfficeFolder() / (fs::path(LongDocument()).stem().string() + ".pdf");
    if (!fs::exists(pdf))
        return 0;
    const std::string command = "pdfinfo " + pdf.string() + " 2>/dev/null | awk '/^Pages:/ { print $2 }'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    double pages = 0;
    if (std::fscanf(pipe, "%lf", &pages) != 1)
        pages = 0;
    ::pclose(pipe);
    return pages;
}

double KelmoFirstPageMilliseconds()
{
    static const double value = [] {
        const char* given = std::getenv("KELMO_BENCH_KELMO");
        const std::string kelmo = given && *given ? given : "build/bench/tools/kelmo/kelmo";
        if (!fs::exists(kelmo))
            return 0.0;
        const fs::path out = fs::temp_directory_path() / "kelmo-document-screen-bench-page1.png";
        return TimedCommand(kelmo + " convert " + LongDocument() + " " + out.string() + " --page 1 >/dev/null 2>&1");
    }();
    return value;
}

struct Screen {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<DocumentViewController> editor;

    Screen()
    {
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        const std::string path = LongDocument();
        setup.open = [path](const String*) { return Open(path); };
        setup.formatBars = true;
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Long.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
    }
    ~Screen() { harness.window().setRootViewController(nullptr); }
    // The screen shown and its load run; true once page 0 is there.
    bool show()
    {
        harness.window().setRootViewController(editor.get());
        harness.advance(1);
        return editor->pageView() && editor->pageView()->pageCount() > 0;
    }
    CoreTextScrollView& page() { return *editor->pageView(); }
};

// One loaded screen for the page-150 cases.
Screen& Shared()
{
    static Screen* screen = [] {
        auto* made = new Screen();
        made->show();
        // Pages are laid out as they are asked for.
        for (int64_t i = 0; i < 150; ++i)
            made->page().loadPage(i);
        made->editor->ShowPage(149);
        made->harness.advance(0.5);
        return made;
    }();
    return *screen;
}

void BM_TapToFirstPage(benchmark::State& state)
{
    if (LongDocument().empty()) {
        state.SkipWithError("no document");
        return;
    }
    int64_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>();
        state.ResumeTiming();
        if (!screen->show())
            state.SkipWithError("the first page was not shown");
        state.PauseTiming();
        pages = screen->page().pageCount();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["pages_known_at_first_page"] = double(pages);
    state.counters["lo_pdf_ms"] = LibreOfficePDFMilliseconds();
    state.counters["lo_pages"] = LibreOfficePages();
    state.counters["kelmo_first_page_ms"] = KelmoFirstPageMilliseconds();
}
BENCHMARK(BM_TapToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The end of a pinch from factor 1 to 2 and back, at page 150.
void BM_PinchEndAtPage150(benchmark::State& state)
{
    Screen& s = Shared();
    CoreTextScrollView& page = s.page();
    const bool wrap = state.range(0) != 0;
    page.documentInfo()->wrapToScreenWidth = wrap;
    page.setMinimumZoomScale(0.25);
    page.setMaximumZoomScale(8);
    double scale = 2;
    for (auto _ : state) {
        s.editor->scrollViewWillBeginZooming(page, &page.GetContentWrapperView());
        page.setZoomScale(scale, false);
        scale = scale == 2 ? 0.5 : 2;
    }
    page.documentInfo()->wrapToScreenWidth = false;
    state.counters["pages"] = double(page.pageCount());
    state.counters["wrap"] = wrap;
}
BENCHMARK(BM_PinchEndAtPage150)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(4);

// A key typed at the caret on page 150 and the run-loop turn after it
// (the layout's and the bars' refresh), then its deletion the same way.
void BM_TypingAtPage150(benchmark::State& state)
{
    Screen& s = Shared();
    CoreTextScrollView& page = s.page();
    const GraphicsPoint offset = page.contentOffset();
    const uint32_t at = s.editor->GetPageScrollInfo().documentOffset;
    Document1& document = *s.editor->sheet->workbook->GetWordDocument();
    page.setCursorPosition(DocumentRange::Create(document.GetDocumentContent(), int32_t(at), int32_t(at)), true, true);
    s.editor->selectionChanged();
    for (auto _ : state) {
        page.insertTextAtCurrentInsertionPoint(u"x");
        s.harness.advance(0);
        page.deleteBackward();
        s.harness.advance(0);
    }
    state.counters["keys_per_iteration"] = 2;
    state.counters["document_offset"] = at;
    (void)offset;
}
BENCHMARK(BM_TypingAtPage150)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace kelmo
