// The browser's file operations against the shell's tools, in the same run
// (run by hand; see bench/README.md): copying one large file through the
// delegate (the kernel's copy into a temporary file, flushed, renamed into
// place) against `cp` (and `cp` then `sync` of the copy), with the peak
// memory of each; deleting a folder of 10,000 files against `rm -r`; moving
// 1,000 selected files, each with two kept versions, against `mv`; the next
// free copy name beside 1,000 copies against one listing of that folder.
// KELMO_BENCH_DIR names the folder the container is made in (default /tmp);
// KELMO_BENCH_COPY_MB the copied file's size (default 1024).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

size_t CopyMegabytes()
{
    const char* size = std::getenv("KELMO_BENCH_COPY_MB");
    const long mb = size ? std::atol(size) : 1024;
    return mb > 0 ? size_t(mb) : 1024;
}

struct Fixture {
    std::string root = Folder() + "/kelmo-browser-files-bench";
    std::string documents = root + "/Documents";
    UITestHarness harness;
    std::unique_ptr<SecureContainer> container;
    std::unique_ptr<SpreadSheetAppDelegate> delegate;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) {});
        fs::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "browser files bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        fs::create_directories(documents);
        delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        delegate->launch();
        harness.advance(0.1);
    }
    ~Fixture() { fs::remove_all(root); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// The peak resident memory in MB /usr/bin/time wrote for a command (a
// child's own rusage would count the pages its fork shared with us).
double TimedPeakMB(const std::string& file)
{
    std::ifstream in(file);
    double kilobytes = 0;
    in >> kilobytes;
    return kilobytes / 1024.0;
}

double OwnPeakMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MakeBig(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, 'k');
    for (size_t i = 0; i < CopyMegabytes(); ++i)
        out.write(block.data(), std::streamsize(block.size()));
}

void BM_CopyLargeFileThroughTheBrowser(benchmark::State& state)
{
    Fixture& f = Shared();
    fs::create_directories(f.documents + "/Into");
    MakeBig(f.documents + "/Big.docx");
    Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Big.docx"));
    for (auto _ : state) {
        RefPtr<String> made = f.delegate->copySpreadSheetToFolder(*entry, u"Into");
        if (!made)
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        fs::remove(f.documents + "/Into/Big.docx");
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = OwnPeakMB();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CopyMegabytes() << 20));
}
BENCHMARK(BM_CopyLargeFileThroughTheBrowser)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CopyLargeFileWithCp(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!fs::exists(f.documents + "/Big.docx"))
        MakeBig(f.documents + "/Big.docx");
    fs::create_directories(f.documents + "/Into");
    const std::string peak = f.root + "/cp-peak";
    for (auto _ : state) {
        if (Run("/usr/bin/time -f %M -o '" + peak + "' cp '" + f.documents + "/Big.docx' '" + f.documents
                + "/Into/Big.docx'")
            != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        fs::remove(f.documents + "/Into/Big.docx");
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = TimedPeakMB(peak);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CopyMegabytes() << 20));
}
BENCHMARK(BM_CopyLargeFileWithCp)->Unit(benchmark::kMillisecond)->Iterations(2);

// cp with the copy flushed to the disk, as the browser's copy is before it
// is renamed into place.
void BM_CopyLargeFileWithCpAndSync(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!fs::exists(f.documents + "/Big.docx"))
        MakeBig(f.documents + "/Big.docx");
    fs::create_directories(f.documents + "/Into");
    for (auto _ : state) {
        if (Run("cp '" + f.documents + "/Big.docx' '" + f.documents + "/Into/Big.docx' && sync '" + f.documents
                + "/Into/Big.docx'")
            != 0)
            state.SkipWithError("cp or sync failed");
        state.PauseTiming();
        fs::remove(f.documents + "/Into/Big.docx");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CopyMegabytes() << 20));
}
BENCHMARK(BM_CopyLargeFileWithCpAndSync)->Unit(benchmark::kMillisecond)->Iterations(2);

void MakeFolderOf(const std::string& folder, int files)
{
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder + "/item " + std::to_string(i) + ".txt") << i;
}

void BM_DeleteFolderOf10000ThroughTheBrowser(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        MakeFolderOf(f.documents + "/Many", 10000);
        Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Many"));
        entry->isFolder = true;
        state.ResumeTiming();
        if (!f.delegate->deleteSpreadSheet(*entry))
            state.SkipWithError("the delete failed");
    }
}
BENCHMARK(BM_DeleteFolderOf10000ThroughTheBrowser)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DeleteFolderOf10000WithRm(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        MakeFolderOf(f.documents + "/Many", 10000);
        state.ResumeTiming();
        if (Run("rm -r '" + f.documents + "/Many'") != 0)
            state.SkipWithError("rm failed");
    }
}
BENCHMARK(BM_DeleteFolderOf10000WithRm)->Unit(benchmark::kMillisecond)->Iterations(2);

// 1,000 files with versions 1 and 2 each, in From.
std::vector<Ref<SpreadSheetObject>> MakeSelection(Fixture& f)
{
    fs::remove_all(f.documents + "/From");
    fs::remove_all(f.documents + "/To");
    fs::create_directories(f.documents + "/From");
    fs::create_directories(f.documents + "/To");
    std::vector<Ref<SpreadSheetObject>> chosen;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "file " + std::to_string(i) + ".docx";
        std::ofstream(f.documents + "/From/" + name) << i;
        std::ofstream(f.documents + "/From/._1_" + name) << "one";
        std::ofstream(f.documents + "/From/._2_" + name) << "two";
        chosen.push_back(SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/From/" + name)));
    }
    return chosen;
}

void BM_Move1000WithVersionsThroughTheBrowser(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<SpreadSheetObject>> chosen = MakeSelection(f);
        state.ResumeTiming();
        for (Ref<SpreadSheetObject>& entry : chosen)
            if (!f.delegate->moveSpreadSheetObject(*entry, u"To"))
                state.SkipWithError("a move failed");
    }
}
BENCHMARK(BM_Move1000WithVersionsThroughTheBrowser)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Move1000WithVersionsWithMv(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        MakeSelection(f);
        state.ResumeTiming();
        // Every file and its versions, as one mv of the folder's contents.
        if (Run("mv '" + f.documents + "/From/'* '" + f.documents + "/From/'._* '" + f.documents + "/To/'") != 0)
            state.SkipWithError("mv failed");
    }
}
BENCHMARK(BM_Move1000WithVersionsWithMv)->Unit(benchmark::kMillisecond)->Iterations(2);

// The next free copy name of Plan.docx beside Plan.docx and Plan-Copy1 to
// Plan-Copy1000: a probe per candidate, against one listing of the folder
// through the same manager (the floor a listing-based search would pay).
void MakeCopies(const std::string& folder)
{
    if (fs::exists(folder + "/Plan-Copy1000.docx"))
        return;
    fs::create_directories(folder);
    std::ofstream(folder + "/Plan.docx") << "x";
    for (int i = 1; i <= 1000; ++i)
        std::ofstream(folder + "/Plan-Copy" + std::to_string(i) + ".docx") << "x";
}

void BM_NextCopyNameBeside1000Copies(benchmark::State& state)
{
    Fixture& f = Shared();
    MakeCopies(f.documents + "/Copies");
    for (auto _ : state) {
        RefPtr<String> name = SpreadSheetAppDelegate::getNextCopyFilenameFromName(u"Plan", u"docx", u"Copies");
        if (!name || name->UTF8() != "Plan-Copy1001")
            state.SkipWithError("not Plan-Copy1001");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_NextCopyNameBeside1000Copies)->Unit(benchmark::kMillisecond);

void BM_OneListingOfThe1001Files(benchmark::State& state)
{
    Fixture& f = Shared();
    MakeCopies(f.documents + "/Copies");
    for (auto _ : state) {
        RefPtr<Array> names
            = OfficeFileManager::defaultManager().contentsOfDirectoryAtPath(*String::Create(u"/Documents/Copies"));
        if (!names || names->Count() != 1001)
            state.SkipWithError("not 1,001 names");
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_OneListingOfThe1001Files)->Unit(benchmark::kMillisecond);

} // namespace
