// The shell's settings work (run by hand; see bench/README.md):
// loadRecentFiles with its filter over 1,000 stored entries against one
// stat per entry (the floor), and setupDefaultDateTimeFormat against
// making ICU's formatters for the same four styles (the floor), in the
// same run; and jsonObject of a 50 MB document against Python's json.loads
// of the same bytes (timed inside the Python process, its start and the
// file's read not counted), each with the heap its tree holds per input
// byte (Python's by tracemalloc, in a second read that is not timed).
// KELMO_BENCH_DIR names the folder the container and the document are made
// in (default /tmp).

#include "App/Classes/Animations/Jub/JsonAdditions.h"
#include "App/Classes/UI/Shell/EngineDefaultsBootstrap.h"
#include "App/Classes/UI/Shell/RecentFiles.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"

#include <benchmark/benchmark.h>
#include <unicode/udat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sys/stat.h>

using namespace kelmo;

namespace {

// Sets three pieces of settings work beside a bare baseline for each. A fixture built on first use
// makes a container, 1,000 small files and a saved recent-files list naming them; benchmarks call
// Shared before their loops, so that work is never timed. The JSON pair uses one generated
// document instead, written once per process and read both here and by a Python child process. The
// fixture's folder is removed at both ends of its life, while the JSON document stays on disk.
constexpr int kEntries = 1000;

struct Fixture {
    // An empty variable counts as unset. The fixed subfolder matters because the fixture deletes
    // root with everything in it, and must not delete the folder the variable names.
    std::string root = [] {
        const char* folder = std::getenv("KELMO_BENCH_DIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/kelmo-shell-bench";
    }();
    RunLoop loop;
    std::unique_ptr<SecureContainer> container;
    std::vector<std::string> hostPaths;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) {});
        // Clears what an interrupted earlier run may have left, so the container starts from an
        // empty folder.
        std::filesystem::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, loop, &error);
        if (!container) {
            std::fprintf(stderr, "shell bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        std::filesystem::create_directories(root + "/Documents");
        Ref<MutableArray> list = MutableArray::Create();
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "file" + std::to_string(i) + ".docx";
            // Each file goes by two names: the host path under root, which the stat baseline uses,
            // and the container path, such as /Documents/file7.docx, which the entry is made from.
            hostPaths.push_back(root + "/Documents/" + name);
            // The temporary stream closes at the end of this statement, so the file is complete on
            // disk before its entry is made.
            std::ofstream(hostPaths.back()) << i;
            list->Add(SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name)).get());
        }
        // This instance only stores the list. The load benchmark makes its own RecentFiles, so its
        // entries come from what was saved here.
        RecentFiles recent([] { return kEntries; });
        recent.setRecentFiles(list);
        recent.saveRecentFiles();
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_LoadAndFilterRecentFiles(benchmark::State& state)
{
    // Called for its effect alone: the saved list must exist before the first load.
    Shared();
    RecentFiles recent([] { return kEntries; });
    for (auto _ : state) {
        bool found = recent.loadRecentFiles();
        benchmark::DoNotOptimize(found);
        // The same object loads again and again, so the count shows both that the filter dropped
        // nothing and that a load replaces the list; appending would give 2,000 on the second
        // pass.
        if (recent.recentFiles().Count() != uint32_t(kEntries))
            state.SkipWithError("entries lost");
    }
}
BENCHMARK(BM_LoadAndFilterRecentFiles)->Unit(benchmark::kMicrosecond);

void BM_StatEveryEntry(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        int present = 0;
        struct stat info;
        // Each success adds 1, and the sum is handed to DoNotOptimize so the loop has a used
        // result.
        for (const std::string& path : fixture.hostPaths)
            present += ::stat(path.c_str(), &info) == 0;
        benchmark::DoNotOptimize(present);
    }
}
BENCHMARK(BM_StatEveryEntry)->Unit(benchmark::kMicrosecond);

void BM_SetupDefaultDateTimeFormat(benchmark::State& state)
{
    Shared();
    for (auto _ : state)
        EngineDefaultsBootstrap::setupDefaultDateTimeFormat();
}
BENCHMARK(BM_SetupDefaultDateTimeFormat)->Unit(benchmark::kMicrosecond);

void BM_IcuFormattersOfTheFourStyles(benchmark::State& state)
{
    // Each pair is time style, then date style, in udat_open's argument order: two date-only
    // formats, then two time-only ones.
    const UDateFormatStyle styles[4][2]
        = { { UDAT_NONE, UDAT_SHORT }, { UDAT_NONE, UDAT_FULL }, { UDAT_SHORT, UDAT_NONE }, { UDAT_LONG, UDAT_NONE } };
    for (auto _ : state) {
        for (const auto& style : styles) {
            UErrorCode status = U_ZERO_ERROR;
            // A null locale means ICU's default, and 3 is the length of "UTC". The caller owns the
            // formatter, hence the close in every pass.
            UDateFormat* format = udat_open(style[0], style[1], nullptr, u"UTC", 3, nullptr, -1, &status);
            UChar pattern[128];
            benchmark::DoNotOptimize(udat_toPattern(format, false, pattern, 128, &status));
            udat_close(format);
        }
    }
}
BENCHMARK(BM_IcuFormattersOfTheFourStyles)->Unit(benchmark::kMicrosecond);

// ---- JSON ----

// 50 MB of records of every kind: keys, text with escapes and non-ASCII,
// integers, doubles, booleans, nulls and nested lists.
const std::string& JsonDocument()
{
    // The lambda runs once per process. Its stream closes as it returns, so the document is fully
    // written before any caller gets the path.
    static const std::string path = [] {
        const char* folder = std::getenv("KELMO_BENCH_DIR");
        const std::string file = std::string(folder && *folder ? folder : "/tmp") + "/kelmo-shell-bench.json";
        std::ofstream out(file, std::ios::binary);
        out << "[";
        // Starts at 1 for the opening bracket. The loop ends with the record that reaches
        // 50,000,000 bytes, so the file runs over by less than one record plus the closing
        // bracket.
        size_t written = 1;
        for (long i = 0; written < size_t(50) * 1000 * 1000; ++i) {
            // The first record takes no comma. Record 1 has the score 0.125000 and ok true; its
            // name holds escaped quotes, a raw é, and the euro sign and newline as JSON escapes,
            // so the parser meets both forms of text.
            std::string record = (i ? "," : "") + std::string("{\"id\":") + std::to_string(i)
                + ",\"name\":\"record \\\"" + std::to_string(i)
                + "\\\" caf\u00e9 \\u20ac\\n\",\"score\":" + std::to_string(double(i) * 0.125)
                + ",\"ok\":" + (i % 2 ? "true" : "false") + ",\"note\":null,\"values\":[1,2.5,-3,4e10,[\"x\",\"y\"]]}";
            out << record;
            written += record.size();
        }
        out << "]";
        return file;
    }();
    return path;
}

void BM_JsonObject50MB(benchmark::State& state)
{
    std::ifstream in(JsonDocument(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    double held = 0;
    for (auto _ : state) {
        // Read anew in each pass, after the previous tree has been released at the end of its
        // scope, so the difference covers one tree only.
        const size_t before = mallinfo2().uordblks;
        RefPtr<Object> value = jsonObject(*data);
        state.PauseTiming();
        if (!value) {
            state.SkipWithError("the document does not read");
            return;
        }
        // Must be taken while value is still alive. Timing is paused here, and the counter reports
        // the last pass.
        held = double(mallinfo2().uordblks - before);
        state.ResumeTiming();
    }
    state.counters["MB"] = double(data->Length()) / 1e6;
    state.counters["heap_B_per_byte"] = held / double(data->Length());
    state.SetBytesProcessed(int64_t(data->Length()) * state.iterations());
}
BENCHMARK(BM_JsonObject50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PythonJsonLoads50MB(benchmark::State& state)
{
    // The shell's single quotes wrap the script, so the Python inside uses double quotes only. The
    // first loads is timed without tracing, which would slow it; that tree is deleted before
    // tracemalloc starts, so only the second is counted.
    const std::string command = "/usr/bin/python3 -c 'import json, sys, time, tracemalloc\n"
                                "data = open(sys.argv[1], \"rb\").read()\n"
                                "t = time.monotonic(); v = json.loads(data); t = time.monotonic() - t\n"
                                "del v; tracemalloc.start(); v = json.loads(data)\n"
                                "print(t, tracemalloc.get_traced_memory()[0] / len(data))' "
        + JsonDocument();
    double perByte = 0;
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = -1;
        // Both numbers must be read. If Python fails and prints nothing, fscanf does not return 2
        // and the benchmark stops with an error.
        if (!pipe || std::fscanf(pipe, "%lf %lf", &seconds, &perByte) != 2 || seconds < 0) {
            if (pipe)
                ::pclose(pipe);
            state.SkipWithError("python3 json.loads failed");
            return;
        }
        ::pclose(pipe);
        // With UseManualTime this value is the reported time, so starting the process and its
        // second, traced read do not count.
        state.SetIterationTime(seconds);
    }
    state.counters["heap_B_per_byte"] = perByte;
}
BENCHMARK(BM_PythonJsonLoads50MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
