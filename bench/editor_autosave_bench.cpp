// The editor base's autosave of a 300-page DOCX (written by python-docx;
// KELMO_BENCH_DOCX names another) against the entry's own save of the same
// document (the floor: the same writer plus the version kept) and against
// LibreOffice's --convert-to docx of the file, in the same run. The write
// is synchronous on the main loop: the autosave's time is the loop's
// longest turn, what a person typing waits.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo {
namespace {

// Times three ways of writing one long DOCX: the editor's autosave, the file entry's own save, and
// a soffice process. All three call Shared(), which on its first call makes the file in a
// temporary folder, points the file manager there and loads the document into a BenchEditor.
// Edit() then changes that open document so that the two in-process saves have something to write,
// while LibreOfficeConvert uses only the path. The editor and its document stay open between
// benchmarks, so the edits add up over the run.
class BenchEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override { doCancelDocument(); }
    void hideKeyboard() override { }
    void markClean() override { }
    // Saves at once instead of after a delay, so no pending timer is left on the harness clock.
    void saveWithDelay() override { save(); }
    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }

private:
    // The base's create<BenchEditor>() needs this to reach the private constructor.
    friend class AbstractOfficeDocumentViewController;
    BenchEditor() = default;
};

// Members are destroyed in reverse order, so the editor reference is dropped before the harness
// whose window shows it.
struct Setup {
    std::string root;
    std::string file;
    std::unique_ptr<UITestHarness> harness;
    RefPtr<BenchEditor> editor;
};

// Builds the setup once, in a function static. The first call pays for writing and loading the
// document, so callers must make it before their timed loop.
Setup& Shared()
{
    static Setup setup = [] {
        Setup made;
        made.root = (std::filesystem::temp_directory_path() / "kelmo-autosave-bench").string();
        std::filesystem::create_directories(made.root + "/Documents");
        made.file = made.root + "/Documents/Long.docx";
        // A file named by the variable replaces the copy on every run, while a generated one is
        // reused if it is already there. The script writes 300 times 12, or 3600, paragraphs with
        // a page break after each dozen.
        if (const char* given = std::getenv("KELMO_BENCH_DOCX")) {
            std::filesystem::copy_file(given, made.file, std::filesystem::copy_options::overwrite_existing);
        } else if (!std::filesystem::exists(made.file)) {
            const std::string script = "/usr/bin/python3 -c \"import docx,sys\n"
                                       "d=docx.Document()\n"
                                       "for p in range(300):\n"
                                       "  for i in range(12): d.add_paragraph('Page %d paragraph %d of the long "
                                       "document the autosave writes.' % (p+1,i+1))\n"
                                       "  d.add_page_break()\n"
                                       "d.save(sys.argv[1])\" "
                + made.file;
            // A failure here is only printed. The setup goes on without a file, and the benchmark
            // finds out when Edit() returns null.
            if (std::system(script.c_str()) != 0)
                std::fprintf(stderr, "python3-docx could not write %s\n", made.file.c_str());
        }
        // The root must be set before entryForPath, because the entry's path,
        // /Documents/Long.docx, is relative to it.
        OfficeFileManager::SetDefaultRoot(made.root);
        made.harness = std::make_unique<UITestHarness>();
        made.editor = AbstractOfficeDocumentViewController::create<BenchEditor>();
        made.editor->sheet = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Long.docx"));
        made.harness->window().setRootViewController(made.editor.get());
        // The load waits on a timer of the virtual clock. Moving the clock by that delay runs it
        // here, outside any measurement.
        made.harness->advance(AbstractOfficeDocumentViewController::kLoadDelay);
        return made;
    }();
    return setup;
}

// Inserts one character at position 0 and returns the document, or null when the load left no
// workbook or no word document.
Document1* Edit(Setup& setup)
{
    Document1* document = setup.editor->sheet->workbook ? setup.editor->sheet->workbook->GetWordDocument() : nullptr;
    if (document) {
        Ref<DocumentPosition> at = DocumentPosition::Create(document->GetDocumentContent(), 0);
        document->InsertText(*at, u"x");
    }
    return document;
}

void Autosave(benchmark::State& state)
{
    // Setup and edit both come before the loop, so neither is in the measured time.
    Setup& setup = Shared();
    if (!Edit(setup)) {
        state.SkipWithError("the document did not load");
        return;
    }
    for (auto _ : state)
        setup.editor->autosave();
    // The autosave goes to a hidden file beside the document, its name prefixed with .autosaved.,
    // and not over the document itself.
    if (!std::filesystem::exists(setup.root + "/Documents/.autosaved.Long.docx"))
        state.SkipWithError("no autosave copy was written");
}

void EntrySave(benchmark::State& state)
{
    Setup& setup = Shared();
    for (auto _ : state) {
        // Each save gets a fresh edit, made with the clock stopped so that only the save is
        // counted.
        state.PauseTiming();
        Edit(setup);
        state.ResumeTiming();
        if (!setup.editor->sheet->save())
            state.SkipWithError("the save failed");
    }
}

void LibreOfficeConvert(benchmark::State& state)
{
    Setup& setup = Shared();
    // The output goes to a folder of its own because the result has the same name as the input,
    // Long.docx.
    const std::string out = setup.root + "/lo";
    // The separate profile keeps this run apart from a LibreOffice the user may have open, which
    // would otherwise take over the request. Every iteration includes the program's whole
    // start-up.
    const std::string command = "soffice -env:UserInstallation=file://" + setup.root
        + "/lo-profile --headless --convert-to docx --outdir " + out + " " + setup.file + " >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("soffice failed (not installed?)");
}

// The iteration counts are fixed because one pass is slow. For LibreOfficeConvert compare the wall
// time, since the CPU column leaves out the child process.
BENCHMARK(Autosave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EntrySave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LibreOfficeConvert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kelmo
