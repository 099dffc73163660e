// The editor base's PDF export (saveInPDFFormat: the page view drawn into
// one buffer, then the secure write) of a 300-page DOCX (written by
// python-docx; KELMO_BENCH_DOCX names another) against the page printer
// alone on the same open document (the floor), kelmo convert FILE OUT.pdf
// and LibreOffice's --convert-to pdf of the same file, in the same run.
// Peak memory: run one benchmark per process (--benchmark_filter) and read
// max_rss_MB (this process) or child_max_rss_MB (the programs started);
// pdf_bytes_per_page is what the export holds in its buffer per page.
// KELMO_BENCH_KELMO names the kelmo program (default tools/kelmo/kelmo,
// from the bench build folder).

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Measures the time, peak memory and output size of turning one long DOCX into a PDF in four ways.
// Shared() prepares the file once and opens it in an editor, whose load calls Open() for the path
// kept in FileToOpen(). SaveInPDFFormat and PagePrinterAlone work on that open document, while
// KelmoConvert and LibreOfficeConvert start a program on the file. Each ends in Report(), which
// reads the memory use and counts the pages of the PDF left by the last iteration.
struct Setup {
    std::string root;
    std::string file;
    std::unique_ptr<UITestHarness> harness;
    RefPtr<DocumentViewController> editor;
    Document1* document = nullptr;
};

// A window of 900 by 1000 points at scale 1, so a point is one pixel.
UIScreenProfile WindowProfile()
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { 900, 1000 };
    profile.scale = 1;
    return profile;
}

// Holds the path for Open(), which has no other way to receive it. Shared() must fill it before
// the editor loads.
std::string& FileToOpen()
{
    static std::string path;
    return path;
}

// The editor's open callback. It ignores the string it is given and opens the benchmark's file
// instead.
DocumentOpenResult Open(const String*)
{
    DocumentService::OpenRequest request;
    request.name = FileToOpen();
    return DocumentService::OpenFile(FileToOpen(), request);
}

// Runs its steps once, on the first call, and hands the same editor and document to every
// benchmark in the process.
Setup& Shared()
{
    static Setup setup = [] {
        Setup made;
        made.root = (std::filesystem::temp_directory_path() / "kelmo-pdf-export-bench").string();
        std::filesystem::create_directories(made.root + "/Documents");
        made.file = made.root + "/Documents/Long.docx";
        if (const char* given = std::getenv("KELMO_BENCH_DOCX")) {
            std::filesystem::copy_file(given, made.file, std::filesystem::copy_options::overwrite_existing);
        } else if (!std::filesystem::exists(made.file)) {
            const std::string script = "/usr/bin/python3 -c \"import docx,sys\n"
                                       "d=docx.Document()\n"
                                       "for p in range(300):\n"
                                       "  for i in range(12): d.add_paragraph('Page %d paragraph %d of the long "
                                       "document the editor exports.' % (p+1,i+1))\n"
                                       "  d.add_page_break()\n"
                                       "d.save(sys.argv[1])\" "
                + made.file;
            if (std::system(script.c_str()) != 0)
                std::fprintf(stderr, "python3-docx could not write %s\n", made.file.c_str());
        }
        // Both the path and the root must be in place before the clock is advanced below, since
        // that is when the load calls Open().
        FileToOpen() = made.file;
        OfficeFileManager::SetDefaultRoot(made.root);
        made.harness = std::make_unique<UITestHarness>(WindowProfile());
        // This is the view controller's own Setup type, not the struct above.
        DocumentViewController::Setup setup;
        setup.open = Open;
        setup.ownWindow = true;
        made.editor = DocumentViewController::initWithSetup(std::move(setup));
        // The entry starts empty; its workbook comes from the load.
        made.editor->sheet = SpreadSheetObject::Create();
        made.harness->window().setRootViewController(made.editor.get());
        made.harness->advance(AbstractOfficeDocumentViewController::kLoadDelay);
        // With no workbook the document pointer stays null, which the two in-process benchmarks
        // check before they start. The pointer is not an owning one: it relies on the editor's
        // sheet staying in place.
        if (made.editor->sheet->workbook)
            made.document = made.editor->sheet->workbook->GetWordDocument();
        return made;
    }();
    return setup;
}

// Takes the number after "Pages:" in pdfinfo's output, so "Pages:   300" gives 300. A missing
// file, a missing pdfinfo or unreadable output gives 0.
int64_t PageCount(const std::string& pdf)
{
    const std::string command = "pdfinfo '" + pdf + "' 2>/dev/null | sed -n 's/^Pages: *//p'";
    int64_t pages = 0;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%ld", &pages) != 1)
            pages = 0;
        ::pclose(pipe);
    }
    return pages;
}

// Adds the memory and size counters once the timed loop is over. The children flag chooses between
// this process and the programs it has waited for.
void Report(benchmark::State& state, const std::string& pdf, bool children)
{
    // Read before PageCount() starts pdfinfo, so that this reading does not include it. The value
    // is a high-water mark that never falls, and for children it is the largest single process,
    // not a sum.
    struct rusage usage { };
    ::getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 512000 is reported as 500.
    state.counters[children ? "child_max_rss_MB" : "max_rss_MB"] = double(usage.ru_maxrss) / 1024;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(pdf, error);
    const int64_t pages = PageCount(pdf);
    state.counters["pages"] = double(pages);
    // Left out when the file has no readable size or no pages, which also avoids dividing by zero.
    // A PDF of 600000 bytes with 300 pages gives 2000.
    if (!error && pages > 0)
        state.counters["pdf_bytes_per_page"] = double(bytes) / double(pages);
}

void SaveInPDFFormat(benchmark::State& state)
{
    Setup& setup = Shared();
    if (!setup.document) {
        state.SkipWithError("the document did not load");
        return;
    }
    for (auto _ : state)
        if (!setup.editor->saveInPDFFormat(*String::Create(u"/Documents/Long.pdf")))
            state.SkipWithError("the export failed");
    // The export path is relative to the file manager's root, so the file is looked for under
    // setup.root.
    Report(state, setup.root + "/Documents/Long.pdf", false);
}

// Collects the printer's output in memory, so that no disk write enters the floor's time. Both
// write methods append to the same vector, and the first argument of WriteWhole is ignored.
class MemoryOutput final : public PrintOutput {
public:
    bool WriteStream(std::span<const uint8_t> bytes) override
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool StreamFailed() const override { return false; }
    void CommitStream() override { }
    void WriteWhole(int64_t, std::span<const uint8_t> bytes) override { WriteStream(bytes); }
    void Notice(const std::string&) override { }
    std::vector<uint8_t> data;
};

void PagePrinterAlone(benchmark::State& state)
{
    Setup& setup = Shared();
    if (!setup.document) {
        state.SkipWithError("the document did not load");
        return;
    }
    const std::string pdf = setup.root + "/printer.pdf";
    for (auto _ : state) {
        // A new output for each pass starts from an empty buffer, so the cost of growing it is
        // measured every time.
        MemoryOutput output;
        PrintDocumentPages(*setup.document, output, PageOutputKind::PDF, {});
        // The PDF goes to disk only so that Report() can measure it, and the clock is stopped
        // meanwhile.
        state.PauseTiming();
        if (FILE* f = std::fopen(pdf.c_str(), "wb")) {
            std::fwrite(output.data.data(), 1, output.data.size(), f);
            std::fclose(f);
        }
        state.ResumeTiming();
    }
    Report(state, pdf, false);
}

void KelmoConvert(benchmark::State& state)
{
    Setup& setup = Shared();
    const char* kelmo = std::getenv("KELMO_BENCH_KELMO");
    const std::string pdf = setup.root + "/convert.pdf";
    // The default program path is relative, so it depends on the folder the benchmark is started
    // from. The time covers the whole process: start, load, layout and write.
    const std::string command = std::string(kelmo ? kelmo : "tools/kelmo/kelmo") + " convert '" + setup.file + "' '"
        + pdf + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("kelmo convert failed (KELMO_BENCH_KELMO?)");
    Report(state, pdf, true);
}

void LibreOfficeConvert(benchmark::State& state)
{
    Setup& setup = Shared();
    const std::string out = setup.root + "/lo";
    // soffice takes only an output folder and names the result after the input, hence Long.pdf in
    // the report below. The profile folder keeps it apart from the user's own instance.
    const std::string command = "soffice -env:UserInstallation=file://" + setup.root
        + "/lo-profile --headless --convert-to pdf --outdir " + out + " '" + setup.file + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("soffice failed (not installed?)");
    Report(state, out + "/Long.pdf", true);
}

// Peak memory carries over from one benchmark to the next in the same process, so this order
// affects those counters unless a filter picks a single one.
BENCHMARK(SaveInPDFFormat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PagePrinterAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KelmoConvert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibreOfficeConvert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kelmo
