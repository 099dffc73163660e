// The pad shell (run by hand; see bench/README.md): a rotation of the
// shell with a 300-page document open (the split views laid out, the
// callbacks forwarded, the editor told its new size) against one
// layoutSplitViews alone; the master popover shown over a Documents folder
// of 10,000 files and drawn, against the browser's own first draw of that
// folder, in the same run. KELMO_BENCH_DIR names the folder the containers
// are made in (default /tmp); the 300-page document is written with
// python-docx (the rotation benchmarks skip without it).

#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Shell/CustomSplitViewController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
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

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

struct Shell {
    UITestHarness harness { UIScreenProfile::Tablet() };
    std::string root;
    std::unique_ptr<SecureContainer> container;
    std::unique_ptr<SpreadSheetAppDelegate> delegate;
    explicit Shell(const std::string& name, const std::function<void(const std::string& documents)>& fill)
        : root(Folder() + "/" + name)
    {
        SetContainerLogSink([](const std::string&) {});
        fs::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "pad shell bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        fill(container->root().hostPath() + "/Documents");
        delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        delegate->launchPadShell(harness.window());
        delegate->onListLoaded = [this] { delegate->masterViewController()->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.2);
    }
    ~Shell()
    {
        RootViewController::setOpenSheet(nullptr);
        harness.window().setRootViewController(nullptr);
        delegate.reset();
        container.reset();
        fs::remove_all(root);
    }
};

// A 300-page document open in the pane; null without python-docx.
Shell* Rotating()
{
    // Kept for the program: its folders go in main, its objects with the
    // process (the UI layer's own statics may be gone before a static here).
    static Shell* shell = nullptr;
    static bool tried = false;
    if (tried)
        return shell;
    tried = true;
    bool made = false;
    auto fill = [&made](const std::string& documents) {
        const std::string script
            = "import docx,sys\n"
              "d=docx.Document()\n"
              "for p in range(300):\n"
              "  for i in range(6): d.add_paragraph('Page %d, paragraph %d: ' % (p,i) + 'word '*40)\n"
              "  d.add_page_break()\n"
              "d.save(sys.argv[1])\n";
        const std::string path = documents + "/Long.docx";
        std::ofstream(documents + "/make.py") << script;
        made = std::system(("/usr/bin/python3 '" + documents + "/make.py' '" + path + "' 2>/dev/null").c_str()) == 0
            && fs::exists(path);
        fs::remove(documents + "/make.py");
    };
    shell = new Shell("kelmo-pad-rotate-bench", fill);
    if (!made)
        return shell = nullptr;
    Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Long.docx"));
    shell->delegate->masterViewController()->editSheet(*entry);
    shell->harness.advance(2);
    if (!shell->delegate->detailViewController()->openDocument())
        shell = nullptr;
    return shell;
}

void BM_RotationWithA300PageDocument(benchmark::State& state)
{
    Shell* shell = Rotating();
    if (!shell) {
        state.SkipWithError("python-docx is missing or the document did not open");
        return;
    }
    CustomSplitViewController& split = *shell->delegate->splitController();
    for (auto _ : state) {
        split.rotateToInterfaceOrientation(3);
        split.rotateToInterfaceOrientation(1);
    }
    state.counters["rotations"] = benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotationWithA300PageDocument)->Unit(benchmark::kMillisecond);

// The floor: the same two layouts without forwarding or the editor.
void BM_LayoutSplitViewsAlone(benchmark::State& state)
{
    Shell* shell = Rotating();
    if (!shell) {
        state.SkipWithError("python-docx is missing or the document did not open");
        return;
    }
    CustomSplitViewController& split = *shell->delegate->splitController();
    for (auto _ : state) {
        split.layoutSplitViews();
        split.layoutSplitViews();
    }
}
BENCHMARK(BM_LayoutSplitViewsAlone)->Unit(benchmark::kMicrosecond);

Shell& Crowded()
{
    static Shell* shell = new Shell("kelmo-pad-popover-bench", [](const std::string& documents) {
        static const char* const kExtensions[] = { "docx", "xlsx", "pptx", "pdf", "txt" };
        for (int i = 0; i < 10000; ++i)
            std::ofstream(documents + "/file " + std::to_string(i) + "." + kExtensions[i % 5]) << "x";
    });
    return *shell;
}

// The popover over the Documents screen of 10,000 files, shown and drawn.
void BM_MasterPopoverOver10000Files(benchmark::State& state)
{
    Shell& shell = Crowded();
    DetailViewController2& detail = *shell.delegate->detailViewController();
    UINavigationController& master = shell.delegate->splitController()->masterNavigationController();
    for (auto _ : state) {
        master.popToRootViewControllerAnimated(false);
        shell.delegate->masterViewController()->pushTopLevelFilesAnimated(false);
        detail.showMasterViewControllerInPopover();
        shell.harness.advance(0);
        benchmark::DoNotOptimize(shell.harness.render(1).get());
        detail.dismissPopover();
    }
}
BENCHMARK(BM_MasterPopoverOver10000Files)->Unit(benchmark::kMillisecond);

// The peer: the browser's own first draw of the same folder, in a window
// of its own.
void BM_BrowserFirstDrawOf10000Files(benchmark::State& state)
{
    Shell& shell = Crowded();
    UITestHarness& harness = shell.harness;
    RefPtr<UIViewController> pad = harness.window().rootViewController();
    for (auto _ : state) {
        Ref<RootViewController> top = RootViewController::initWithNibName();
        Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*top);
        harness.window().setRootViewController(navigation.get());
        top->pushTopLevelFilesAnimated(false);
        harness.advance(0);
        benchmark::DoNotOptimize(harness.render(1).get());
    }
    harness.window().setRootViewController(pad.get());
}
BENCHMARK(BM_BrowserFirstDrawOf10000Files)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* name : { "kelmo-pad-rotate-bench", "kelmo-pad-popover-bench" })
        fs::remove_all(Folder() + "/" + name);
    std::_Exit(0);
}
