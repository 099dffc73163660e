// The file browser over a folder of 10,000 files (run by hand; see
// bench/README.md): the delegate's listing (names, attributes, the hidden
// and version filter, the sort by time), the grouping by date, the cells of
// the first screen, and scrolling the whole list through the harness
// (every row's cell made anew, as the browser does), against
// `ls -l --sort=time` and Python's os.scandir plus a sort of the same
// folder in the same run. KELMO_BENCH_DIR names the folder the container is
// made in (default /tmp).

#include "App/Classes/UI/Browser/FileGrouping.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Shell/DocumentList.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/time.h>

using namespace kelmo;

namespace {

constexpr int kFiles = 10000;

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

// One container for the program: /Documents with 10,000 files of the kinds
// the list shows, times spread over two years, sizes over the size groups,
// and a kept version beside every tenth.
struct Fixture {
    std::string root = Folder() + "/kelmo-browser-bench";
    std::string documents = root + "/Documents";
    UITestHarness harness;
    std::unique_ptr<SecureContainer> container;
    std::unique_ptr<SpreadSheetAppDelegate> delegate;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) {});
        std::filesystem::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "browser bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        static const char* const kExtensions[] = { "docx", "xlsx", "pptx", "pdf", "txt", "doc", "csv", "png" };
        const double now = double(std::time(nullptr));
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "file " + std::to_string(i) + "." + kExtensions[i % 8];
            const std::string path = documents + "/" + name;
            std::ofstream(path) << std::string(size_t(i % 97) * 37, 'x');
            const long when = long(now - double(i) * 6311.0);
            timeval times[2] = { { when, 0 }, { when, 0 } };
            ::utimes(path.c_str(), times);
            if (i % 10 == 0)
                std::ofstream(documents + "/._1_" + name) << "v";
        }
        delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        delegate->launch();
        harness.advance(0.1);
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ListSortByTime(benchmark::State& state)
{
    Fixture& f = Shared();
    Ref<String> documents = OfficeFileManager::defaultManager().GetDocumentsFolder();
    size_t count = 0;
    for (auto _ : state) {
        Ref<MutableArray> list = DocumentList::listFolder(*documents, 2, false);
        count = list->Count();
        benchmark::DoNotOptimize(list.get());
    }
    state.counters["entries"] = double(count);
    // The heap one listing holds, per entry.
    const size_t before = mallinfo2().uordblks;
    Ref<MutableArray> kept = DocumentList::listFolder(*documents, 2, false);
    const size_t after = mallinfo2().uordblks;
    state.counters["B_per_entry"] = double(after - before) / double(kept->Count());
    (void)f;
}
BENCHMARK(BM_ListSortByTime)->Unit(benchmark::kMillisecond);

void BM_GroupByDate(benchmark::State& state)
{
    Shared();
    Ref<MutableArray> list
        = DocumentList::listFolder(*OfficeFileManager::defaultManager().GetDocumentsFolder(), 2, false);
    const double now = Date::Now()->SecondsSince1970();
    for (auto _ : state)
        benchmark::DoNotOptimize(GroupEntries(*list, { 2, false, false }, now).get());
}
BENCHMARK(BM_GroupByDate)->Unit(benchmark::kMicrosecond);

// The Documents screen pushed and drawn once: the listing, the groups and
// the cells of the rows in view.
void BM_FirstScreen(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        Ref<RootViewController> top = RootViewController::initWithNibName();
        Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*top);
        f.harness.window().setRootViewController(navigation.get());
        Ref<RootViewController> documents = RootViewController::init();
        documents->setParentFolder(std::u16string());
        navigation->pushViewController(*documents, false);
        f.harness.advance(0);
        benchmark::DoNotOptimize(f.harness.render(1).get());
        f.harness.window().setRootViewController(nullptr);
    }
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

// Scrolling the whole listing a screen at a time: every row shown has its
// cell made anew.
void BM_ScrollWholeList(benchmark::State& state)
{
    Fixture& f = Shared();
    Ref<RootViewController> top = RootViewController::initWithNibName();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*top);
    f.harness.window().setRootViewController(navigation.get());
    Ref<RootViewController> documents = RootViewController::init();
    documents->setParentFolder(std::u16string());
    navigation->pushViewController(*documents, false);
    f.harness.advance(0);
    UITableView& table = *documents->myTableView();
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (long s = 0; s < table.numberOfSections(); ++s)
            for (long r = 0; r < table.numberOfRowsInSection(s); r += 8, rows += 8)
                table.scrollToRowAtIndexPath({ s, r }, UITableViewScrollPosition::kTop, false);
    }
    state.counters["rows"] = double(rows);
    f.harness.window().setRootViewController(nullptr);
}
BENCHMARK(BM_ScrollWholeList)->Unit(benchmark::kMillisecond);

void BM_Peer_LsSortByTime(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string command = "ls -l --sort=time '" + f.documents + "' > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_Peer_LsSortByTime)->Unit(benchmark::kMillisecond);

void BM_Peer_PythonScandirSort(benchmark::State& state)
{
    Fixture& f = Shared();
    // The interpreter's start is measured alone and taken off.
    const std::string script = "import os,sys,time\n"
                               "t=time.perf_counter()\n"
                               "e=[x for x in os.scandir(sys.argv[1]) if not x.name.startswith('.')]\n"
                               "e.sort(key=lambda x: -x.stat().st_mtime)\n"
                               "print(time.perf_counter()-t)\n";
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" '" + f.documents + "'";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0;
        if (pipe) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1)
                seconds = 0;
            ::pclose(pipe);
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_Peer_PythonScandirSort)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
