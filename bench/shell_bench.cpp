// The shell's settings work (run by hand; see bench/README.md):
// loadRecentFiles with its filter over 1,000 stored entries against one
// stat per entry (the floor), and setupDefaultDateTimeFormat against
// making ICU's formatters for the same four styles (the floor), in the
// same run. KELMO_BENCH_DIR names the folder the container is made in
// (default /tmp).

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
#include <sys/stat.h>

using namespace kelmo;

namespace {

constexpr int kEntries = 1000;

struct Fixture {
    std::string root = [] {
        const char* folder = std::getenv("KELMO_BENCH_DIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/kelmo-shell-bench";
    }();
    RunLoop loop;
    std::unique_ptr<SecureContainer> container;
    std::vector<std::string> hostPaths;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) { });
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
            hostPaths.push_back(root + "/Documents/" + name);
            std::ofstream(hostPaths.back()) << i;
            list->Add(SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name)).get());
        }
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
    Shared();
    RecentFiles recent([] { return kEntries; });
    for (auto _ : state) {
        bool found = recent.loadRecentFiles();
        benchmark::DoNotOptimize(found);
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
    const UDateFormatStyle styles[4][2] = { { UDAT_NONE, UDAT_SHORT }, { UDAT_NONE, UDAT_FULL },
        { UDAT_SHORT, UDAT_NONE }, { UDAT_LONG, UDAT_NONE } };
    for (auto _ : state) {
        for (const auto& style : styles) {
            UErrorCode status = U_ZERO_ERROR;
            UDateFormat* format = udat_open(style[0], style[1], nullptr, u"UTC", 3, nullptr, -1, &status);
            UChar pattern[128];
            benchmark::DoNotOptimize(udat_toPattern(format, false, pattern, 128, &status));
            udat_close(format);
        }
    }
}
BENCHMARK(BM_IcuFormattersOfTheFourStyles)->Unit(benchmark::kMicrosecond);

} // namespace
