// The file side's whole-file reads and writes and the save path of a file
// entry, against cat, cp and the engine's own write (run by hand; see
// bench/README.md). KELMO_BENCH_DIR names the folder the container is made
// in (default /tmp), KELMO_SHARED_DIR the shared folder with the corpus.
//
//   files_bench --benchmark_filter=Secure    200 MB read and write vs cat and cp
//   files_bench --benchmark_filter=Save      a 50 MB DOCX saved through its entry
//   files_bench --benchmark_filter=Settings  1,000 sets vs xml.etree; a 1 MiB first read vs xmllint

#include "App/Classes/Files/SettingsKeys.h"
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

// Times whole-file reads and writes, document saves and settings access, each beside a
// command-line tool, a Python script or a bare engine call doing comparable work. The benches
// share one Fixture, built on the first call to Shared() and removed at program exit, and they
// reach the same files by two routes: container paths through the manager, and host paths under
// root for the shell commands. Some settings benches read files that an earlier one leaves in
// root, so their registration order matters.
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
        // Leftovers go before the manager is pointed at the folder; the other way round would
        // delete whatever it had set up there. The stream below creates no folders, so Documents
        // has to exist by the time it opens.
        std::filesystem::remove_all(root);
        OfficeFileManager::SetDefaultRoot(root);
        // Written a mebibyte at a time, so the fixture adds little to the peak.
        std::mt19937_64 random(7);
        // 131,072 words make one mebibyte, and 200 such blocks fill the file exactly. The fixed
        // seed gives the same bytes in every run.
        std::vector<uint64_t> words((1u << 20) / 8);
        std::ofstream big(root + "/Documents/big.bin", std::ios::binary);
        for (size_t written = 0; written < kBigBytes; written += words.size() * 8) {
            for (uint64_t& word : words)
                word = random();
            big.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 8));
        }
        // Closed here so that all bytes have left the stream before anything opens the file by its
        // path.
        big.close();
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::string source
            = std::string(shared && *shared ? shared : "../shared") + "/corpus/generated/gen-docx-pydocx-sections.docx";
        // Appends the 52,428,800 random bytes as a stored entry, so the archive really grows by
        // that much and no time goes into compressing them.
        const std::string script = "import zipfile,shutil,os,sys\n"
                                   "shutil.copyfile(sys.argv[1], sys.argv[2])\n"
                                   "z=zipfile.ZipFile(sys.argv[2],'a',zipfile.ZIP_STORED)\n"
                                   "z.writestr('word/media/bench.bin', os.urandom(50<<20))\n"
                                   "z.close()\n";
        // The unnamed stream is destroyed at the end of this statement, which flushes the script
        // before python3 runs it.
        std::ofstream(root + "/make.py") << script;
        std::string command
            = "/usr/bin/python3 '" + root + "/make.py' '" + source + "' '" + root + "/Documents/Big.docx'";
        // A failure is only printed, so benches that need just big.bin still run; those that load
        // the DOCX check the load themselves.
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "files_bench: the 50 MB DOCX could not be made\n");
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& Shared()
{
    // Built when first asked for. Benches call Shared() ahead of their loops, which keeps the
    // costly setup out of the timings.
    static Fixture fixture;
    return fixture;
}

// Linux reports ru_maxrss in KiB, and it is the whole process's high-water mark, so earlier
// benches in the same run count too; child processes do not. A peak of 204,800 KiB over 52,428,800
// bytes reports 200 MB and 4 per byte.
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
    // A path inside the container; on the host it is root + "/Documents/big.bin".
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
// Wall time is used because the work happens in a child process, whose CPU time is not charged to
// this one. The figure includes starting the shell and cat.
BENCHMARK(BM_CatPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSecureFile(benchmark::State& state)
{
    Shared();
    // Read once before the loop, so only the writing is timed.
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
    std::string command
        = "cp '" + root + "/Documents/big.bin' '" + root + "/Documents/cp.bin' && sync '" + root + "/Documents/cp.bin'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigBytes));
}
BENCHMARK(BM_CpPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loads before any timing starts. Null means the load failed, which both callers turn into a
// skipped benchmark.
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
    // Taken before the first save, so the throughput refers to the file as it was loaded.
    const double size = static_cast<double>(std::filesystem::file_size(Shared().root + "/Documents/Big.docx"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(entry->save());
        state.PauseTiming();
        // Removed off the clock, so versions left by one save do not pile up and weigh on the
        // next.
        entry->removeFileVersions();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * size));
    // Called after the loop so that the peak includes the saves.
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
    // Writes from the loaded workbook without going through entry->save(), so the gap between the
    // two benches is what the entry adds.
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

// ---- Settings ----------------------------------------------------------------

// 1,000 sets, each rewriting the file, over a store of the table's keys.
void BM_SettingsThousandSets(benchmark::State& state)
{
    Shared();
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    // Gives every known key a value first, so that each timed set works on a full store and not on
    // a nearly empty one.
    for (const SettingKey& row : SettingKeys())
        manager.setIntegerSetting(1, *String::Create(row.key));
    Ref<String> key = String::Create(u"app_max_recent_files");
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(manager.setIntegerSetting(i, *key));
}
BENCHMARK(BM_SettingsThousandSets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 1,000 writes of the same document by Python's xml.etree, each
// to a temporary file renamed over the target and flushed first, as ours.
void BM_SettingsThousandSetsPythonPeer(benchmark::State& state)
{
    // The script parses the settings.xml left in root by the bench above, and needs its
    // app_max_recent_files element, so that bench must run earlier in the same process.
    // Interpreter start and the single parse count in each pass.
    const std::string& root = Shared().root;
    std::ofstream(root + "/sets.py") << "import os, sys, xml.etree.ElementTree as ET\n"
                                        "doc = ET.parse(sys.argv[1])\n"
                                        "el = doc.getroot().find('app_max_recent_files')\n"
                                        "for i in range(1000):\n"
                                        "    el.set('val', str(i))\n"
                                        "    with open(sys.argv[2] + '.tmp', 'wb') as f:\n"
                                        "        doc.write(f, encoding='UTF-8', xml_declaration=True)\n"
                                        "        f.flush(); os.fsync(f.fileno())\n"
                                        "    os.replace(sys.argv[2] + '.tmp', sys.argv[2])\n";
    std::string command = "/usr/bin/python3 '" + root + "/sets.py' '" + root + "/settings.xml' '" + root + "/peer.xml'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_SettingsThousandSetsPythonPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first read of a settings file at the cap (1 MiB of keys).
void BM_SettingsFirstReadAtCap(benchmark::State& state)
{
    const std::string& root = Shared().root;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><settings>";
    // Stops within 64 bytes of the cap, which leaves room for one last key and the closing tag. A
    // key with a five-digit number takes 27 bytes and the tag 11, so the file ends at least 27
    // bytes below the cap.
    for (int i = 0; text.size() < VeskFileManager::kMaxSettingsFileBytes - 64; ++i)
        text += "<k" + std::to_string(i) + " val=\"" + std::to_string(i) + "\" t=\"i\"/>";
    text += "</settings>";
    std::ofstream(root + "/big-settings.xml", std::ios::binary) << text;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(
            root + "/big-settings.xml", root + "/settings.xml", std::filesystem::copy_options::overwrite_existing);
        // A new manager per pass has no settings remembered from the last one. Its construction is
        // off the clock, but it is destroyed at the end of the pass with the clock running.
        VeskFileManager manager(root);
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager.getIntegerSetting(*String::Create(u"k7")));
    }
}
BENCHMARK(BM_SettingsFirstReadAtCap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsFirstReadXmllintPeer(benchmark::State& state)
{
    // Uses the big-settings.xml written by the bench above, which therefore has to run first.
    std::string command = "xmllint --noout '" + Shared().root + "/big-settings.xml'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_SettingsFirstReadXmllintPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
