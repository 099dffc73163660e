// The embedding interface (run by hand; see bench/README.md): a 300-page
// DOCX (written with python-docx) pushed through KelmoAPI into a host's
// screen, loaded and its first page drawn, against the same file opened
// through the pad shell's factory (the master pane to the detail pane) and
// drawn, in the same run; the blank file of each type identifier made in
// memory against `kelmo edit --new KIND -o OUT` of the same kind (KELMO
// names that kelmo; default build/bench/tools/kelmo/kelmo). KELMO_BENCH_DIR
// names the folder the container is made in (default /tmp).

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/EditorBase/EditorHostController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/OtherSources/KelmoAPI.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

// A host screen that pushes what it is given on its stack.
class BenchHost final : public BaseViewController, public EditorHostController {
public:
    static Ref<BenchHost> Create() { return adoptRef(new BenchHost()); }
    void pushController(UIViewController& controller, bool animated) override
    {
        editor = &controller;
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewController(controller, animated);
    }
    void documentWasLoaded(SpreadSheetObject&) override { loaded = true; }
    RefPtr<UIViewController> editor;
    bool loaded = false;

private:
    BenchHost() = default;
};

struct World {
    UITestHarness harness { UIScreenProfile::Tablet() };
    std::string root = Folder() + "/kelmo-embedding-bench";
    std::unique_ptr<SecureContainer> container;
    SpreadSheetAppDelegate* delegate = nullptr;
    bool haveLong = false;
    RefPtr<UIViewController> pad;
    World()
    {
        SetContainerLogSink([](const std::string&) {});
        fs::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "embedding bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        const std::string documents = container->root().hostPath() + "/Documents";
        fs::create_directories(documents);
        const std::string script = "import docx,sys\n"
                                   "d=docx.Document()\n"
                                   "for p in range(300):\n"
                                   "  for i in range(6): d.add_paragraph('Page %d, paragraph %d: ' % (p,i) + "
                                   "'word '*40)\n"
                                   "  d.add_page_break()\n"
                                   "d.save(sys.argv[1])\n";
        std::ofstream(documents + "/make.py") << script;
        haveLong
            = std::system(
                  ("/usr/bin/python3 '" + documents + "/make.py' '" + documents + "/Long.docx' 2>/dev/null").c_str())
                == 0
            && fs::exists(documents + "/Long.docx");
        fs::remove(documents + "/make.py");
        KelmoAPI::UseContainer(*container);
        delegate = KelmoAPI::appDelegate();
        // The pad shell over the same delegate, for the floor.
        delegate->launchPadShell(harness.window());
        pad = harness.window().rootViewController();
    }
};

World& TheWorld()
{
    static World* world = new World();
    return *world;
}

void Close(UIViewController* screen, UITestHarness& harness)
{
    if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(screen)) {
        Ref<AbstractOfficeDocumentViewController> keep(*editor);
        editor->closeDocument();
    }
    harness.advance(0.5);
    // An embedded editor's entry stays the shell's open one after its close
    // (only a browser level clears it): cleared, so the pad's factory
    // opens at once rather than queueing behind it.
    RootViewController::setOpenSheet(nullptr);
}

void BM_PushThroughKelmoAPIToFirstPage(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.haveLong) {
        state.SkipWithError("python-docx is missing");
        return;
    }
    Ref<String> path = String::Create(u"/Documents/Long.docx");
    for (auto _ : state) {
        Ref<BenchHost> host = BenchHost::Create();
        Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*host);
        world.harness.window().setRootViewController(navigation.get());
        if (!KelmoAPI::pushDocumentAtPath(path, *host)) {
            state.SkipWithError("the push made no editor");
            return;
        }
        // The load comes after the busy screen's turn (a large file).
        for (int step = 0; step < 100 && !host->loaded; ++step)
            world.harness.advance(0.1);
        benchmark::DoNotOptimize(world.harness.render(1).get());
        if (!host->loaded) {
            state.SkipWithError("the document did not load");
            return;
        }
        state.PauseTiming();
        Close(host->editor.get(), world.harness);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PushThroughKelmoAPIToFirstPage)->Unit(benchmark::kMillisecond);

// The floor: the pad shell's own factory, the detail pane drawn.
void BM_OpenThroughThePadFactoryToFirstPage(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.haveLong) {
        state.SkipWithError("python-docx is missing");
        return;
    }
    world.harness.window().setRootViewController(world.pad.get());
    world.harness.advance(0.1);
    DetailViewController2& detail = *world.delegate->detailViewController();
    for (auto _ : state) {
        Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Long.docx"));
        world.delegate->masterViewController()->editSheet(*entry);
        auto loaded = [&detail] {
            auto* open = dynamic_cast<AbstractOfficeDocumentViewController*>(detail.openDocument());
            return open && open->sheet && open->sheet->isLoaded();
        };
        for (int step = 0; step < 100 && !loaded(); ++step)
            world.harness.advance(0.1);
        benchmark::DoNotOptimize(world.harness.render(1).get());
        auto* open = dynamic_cast<AbstractOfficeDocumentViewController*>(detail.openDocument());
        if (!open || !open->sheet || !open->sheet->isLoaded()) {
            state.SkipWithError("the document did not load");
            return;
        }
        state.PauseTiming();
        Close(open, world.harness);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenThroughThePadFactoryToFirstPage)->Unit(benchmark::kMillisecond);

const char* const kIdentifiers[] = { "com.microsoft.excel.xls", "org.openxmlformats.spreadsheetml.sheet",
    "com.microsoft.word.doc", "org.openxmlformats.wordprocessingml.document", "com.microsoft.powerpoint.ppt",
    "org.openxmlformats.presentationml.presentation" };
const char* const kKinds[] = { "xls", "xlsx", "doc", "docx", "ppt", "pptx" };

void BM_CreateBlankOfficeFileFromUTI(benchmark::State& state)
{
    TheWorld();
    Ref<String> identifier = String::CreateFromUTF8Lossy(kIdentifiers[state.range(0)]);
    state.SetLabel(kKinds[state.range(0)]);
    for (auto _ : state) {
        RefPtr<MutableData> data = KelmoAPI::CreateBlankOfficeFileFromUTI(identifier);
        if (!data) {
            state.SkipWithError("no data");
            return;
        }
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_CreateBlankOfficeFileFromUTI)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The peer: the command line's new file of the same kind, a process each.
void BM_KelmoEditNew(benchmark::State& state)
{
    const char* given = std::getenv("KELMO");
    const std::string kelmo = given && *given ? given : "build/bench/tools/kelmo/kelmo";
    if (!fs::exists(kelmo)) {
        state.SkipWithError("no kelmo (set KELMO)");
        return;
    }
    const std::string out = Folder() + "/kelmo-embedding-bench-new." + kKinds[state.range(0)];
    const std::string command = "'" + kelmo + "' edit --new " + kKinds[state.range(0)] + " -o '" + out + "'";
    state.SetLabel(kKinds[state.range(0)]);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("kelmo edit --new failed");
            return;
        }
    }
    fs::remove(out);
}
BENCHMARK(BM_KelmoEditNew)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder() + "/kelmo-embedding-bench");
    std::_Exit(0);
}
