// The file side's whole-file reads and writes and the save path of a file
// entry, against cat, cp and the engine's own write (run by hand; see
// bench/README.md). KELMO_BENCH_DIR names the folder the container is made
// in (default /tmp), KELMO_SHARED_DIR the shared folder with the corpus.
//
//   files_bench --benchmark_filter=Secure    200 MB read and write vs cat and cp
//   files_bench --benchmark_filter=Save      a 50 MB DOCX saved through its entry

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Files/VeskFileManager.h"
#include "Engine/DocumentService/DocumentService.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>

using namespace kelmo;

namespace {

constexpr size_t kBigBytes = 200u << 20;

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

// One container for the program, with a 200 MB file of mixed bytes and a
// 50 MB DOCX (a corpus document with a 50 MB picture part nothing edits).
struct Fixture {
    std::string root = Folder() + "/kelmo-files-bench";
    Fixture()
    {
        std::filesystem::remove_all(root);
        OfficeFileManager::SetDefaultRoot(root);
        std::mt19937_64 random(7);
        std::vector<uint64_t> words(kBigBytes / 8);
        for (uint64_t& word : words)
            word = random();
        std::ofstream(root + "/Documents/big.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(kBigBytes));
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::string source = std::string(shared && *shared ? shared : "../shared")
            + "/corpus/generated/gen-docx-pydocx-sections.docx";
        const std::string script = "import zipfile,shutil,os,sys\n"
                                   "shutil.copyfile(sys.argv[1], sys.argv[2])\n"
                                   "z=zipfile.ZipFile(sys.argv[2],'a',zipfile.ZIP_STORED)\n"
                                   "z.writestr('word/media/bench.bin', os.urandom(50<<20))\n"
                                   "z.close()\n";
        std::ofstream(root + "/make.py") << script;
        std::string command = "/usr/bin/python3 '" + root + "/make.py' '" + source + "' '" + root + "/Documents/Big.docx'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "files_bench: the 50 MB DOCX could not be made\n");
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void PeakMemory(benchmark::State& state, double bytes)
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_per_byte"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / bytes;
}

void BM_ReadSecureFile(benchmark::State& state)
{
    Shared();
    Ref<String> path = String::Create(u"/Documents/big.bin");
    for (auto _ : state) {
        RefPtr<Data> bytes = OfficeFileManager::defaultManager().readSecureFile(*path);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(BM_ReadSecureFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatPeer(benchmark::State& state)
{
    std::string command = "cat '" + Shared().root + "/Documents/big.bin' > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(BM_CatPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSecureFile(benchmark::State& state)
{
    Shared();
    RefPtr<Data> bytes = OfficeFileManager::defaultManager().readSecureFile(*String::Create(u"/Documents/big.bin"));
    Ref<String> path = String::Create(u"/Documents/copy.bin");
    for (auto _ : state)
        benchmark::DoNotOptimize(OfficeFileManager::defaultManager().writeSecureFile(*path, *bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(BM_WriteSecureFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpPeer(benchmark::State& state)
{
    const std::string& root = Shared().root;
    // Written and flushed as the container's write is (fsync before rename).
    std::string command = "cp '" + root + "/Documents/big.bin' '" + root + "/Documents/cp.bin' && sync '" + root
        + "/Documents/cp.bin'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(BM_CpPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

RefPtr<SpreadSheetObject> LoadedBigDocx()
{
    Shared();
    Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Big.docx"));
    bool async = false, password = false;
    if (!entry->load(true, &async, &password))
        return nullptr;
    return entry;
}

void BM_SaveThroughEntry(benchmark::State& state)
{
    RefPtr<SpreadSheetObject> entry = LoadedBigDocx();
    if (!entry) {
        state.SkipWithError("the 50 MB DOCX did not load");
        return;
    }
    const double size = static_cast<double>(std::filesystem::file_size(Shared().root + "/Documents/Big.docx"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(entry->save());
        state.PauseTiming();
        entry->removeFileVersions();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * size));
    PeakMemory(state, size);
}
BENCHMARK(BM_SaveThroughEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveEngineBytesFloor(benchmark::State& state)
{
    RefPtr<SpreadSheetObject> entry = LoadedBigDocx();
    if (!entry) {
        state.SkipWithError("the 50 MB DOCX did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentService::Write(*entry->workbook, DocumentWriteFormat::Same));
}
BENCHMARK(BM_SaveEngineBytesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveCpPeer(benchmark::State& state)
{
    const std::string& root = Shared().root;
    std::string command = "cp '" + root + "/Documents/Big.docx' '" + root + "/Documents/cp.docx' && sync '" + root
        + "/Documents/cp.docx'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_SaveCpPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

