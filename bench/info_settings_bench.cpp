// The Info panel's Set Password and the settings screen's first build (run
// by hand; see bench/README.md). BM_SetPasswordThroughInfo runs the panel's
// whole flow through the harness on the DOC that KELMO_INFO_BENCH_FILE
// names (bench/info_password_bench.py makes a 50 MB one and times its
// peers on the same file: msoffcrypto-tool decrypting our result, which
// KELMO_INFO_BENCH_OUT receives, and LibreOffice saving it with a password):
// Set Password checks that the file opens, then loads it, encrypts and
// saves it. BM_SettingsScreenFirstBuild makes the one settings screen
// anew and every cell of every section, as its first showing does.
// KELMO_BENCH_DIR names the folder the container is made in (default /tmp).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/EditSheetViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Shell/SettingsViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kelmo;

namespace {

// Runs the app's real browser, Info panel and settings screen without a device, on a container
// made for the run. Shared() builds one Fixture at its first call, and both benchmarks use it, so
// the cost of launching stays outside their loops. The password benchmark finds the row for the
// file, opens its Info panel, calls setPassword and answers the two alerts in turn. The settings
// benchmark needs the fixture just to be standing, and then drops and rebuilds the shared screen
// itself. The order of setup in the constructor and of teardown in the destructor both matter.
std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

// One container and browser for the program, as the app has them.
struct Fixture {
    // Declaration order counts here: documents is built from root, and the harness precedes the
    // container and the delegate, which are handed its run loop.
    std::string root = Folder() + "/kelmo-info-settings-bench";
    std::string documents = root + "/Documents";
    UITestHarness harness;
    std::unique_ptr<SecureContainer> container;
    std::unique_ptr<SpreadSheetAppDelegate> delegate;
    RefPtr<RootViewController> browser;
    RefPtr<BaseNavigationController> navigation;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) {});
        // A run that stopped early can leave its folder behind. The copy_file below has no
        // overwrite option and would throw on finding an old big.doc.
        std::filesystem::remove_all(root);
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "info and settings bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        std::filesystem::create_directories(documents);
        // The copy needs the Documents folder made just above, and comes before launch so that the
        // file is there when the list is first loaded. With the variable unset the fixture still
        // works for the settings benchmark.
        if (const char* source = std::getenv("KELMO_INFO_BENCH_FILE"))
            std::filesystem::copy_file(source, documents + "/big.doc");
        delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser = RootViewController::initWithNibName();
        navigation = BaseNavigationController::controllerWithRootViewController(*browser);
        harness.window().setRootViewController(navigation.get());
        // Set before launch so that a list loaded during launch is not missed. The lambda keeps
        // this, so the Fixture must stay at one address, as the static in Shared() does.
        delegate->onListLoaded = [this] { browser->userWasAuthorised(); };
        container->startBus(&error);
        delegate->launch();
        harness.advance(0.1);
        browser->pushTopLevelFilesAnimated(false);
        harness.advance(0.5);
    }
    // Takes things down from the users to what they use: the controllers, the window's root, the
    // delegate, then the container it was given, and last the folder on disk. Member order alone
    // would destroy the harness and its window after the container.
    ~Fixture()
    {
        navigation = nullptr;
        browser = nullptr;
        harness.window().setRootViewController(nullptr);
        delegate.reset();
        container.reset();
        std::filesystem::remove_all(root);
    }
    // The top controller must be a RootViewController, since a failed cast would be dereferenced;
    // info() pops down to one before calling this.
    RootViewController& list() { return *dynamic_cast<RootViewController*>(navigation->topViewController()); }
    // The row's detail button, then the Info panel it pushed.
    EditSheetViewController* info(const std::string& name)
    {
        // The pass before leaves its Info panel on top, so the stack is popped until the list
        // shows again.
        while (!dynamic_cast<RootViewController*>(navigation->topViewController()))
            navigation->popViewControllerAnimated(false);
        RootViewController& screen = list();
        screen.reloadData();
        UITableView& table = *screen.myTableView();
        // The first row with an equal name wins, and rows without an entry or a name are passed
        // over. The name is matched as the list holds it: the benchmark asks for "big" to find
        // big.doc.
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < screen.numberOfRowsInSection(table, s); ++r)
                if (SpreadSheetObject* entry = screen.sheetFromIndexPath({ s, r });
                    entry && entry->name && entry->name->UTF8() == name) {
                    screen.accessoryButtonTappedForRowWithIndexPath(table, { s, r });
                    // Gives the push time to finish before the top controller is read.
                    harness.advance(1);
                    return dynamic_cast<EditSheetViewController*>(navigation->topViewController());
                }
        return nullptr;
    }
    // Types into the newest alert and taps button 1, but only if that alert is visible, carries
    // the expected tag and has a text field. Otherwise it returns false, so a flow that took
    // another path stops the benchmark instead of being timed.
    bool answer(long tag, const std::string& text)
    {
        UIAlertView* shown = harness.alerts().empty() ? nullptr : harness.alerts().back().get();
        if (!shown || !shown->isVisible() || shown->tag() != tag || !UITextAlert::textField(*shown))
            return false;
        UITextAlert::textField(*shown)->setText(String::CreateFromUTF8Lossy(text)->Str());
        return harness.tapAlertButton(1);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_SetPasswordThroughInfo(benchmark::State& state)
{
    const char* source = std::getenv("KELMO_INFO_BENCH_FILE");
    if (!source) {
        state.SkipWithError("KELMO_INFO_BENCH_FILE names no DOC");
        return;
    }
    Fixture& f = Shared();
    const std::string target = f.documents + "/big.doc";
    for (auto _ : state) {
        state.PauseTiming();
        // The last pass left an encrypted file here, so the plain source is put back for each
        // pass, off the clock.
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
        EditSheetViewController* panel = f.info("big");
        state.ResumeTiming();
        if (!panel) {
            state.SkipWithError("no Info panel for big.doc");
            return;
        }
        panel->setPassword();
        // The order of these tests is the order of the flow: the confirming alert is looked for
        // after the first is answered, and the result is read after both.
        if (!f.answer(EditSheetViewController::kNewPasswordTag, "s3cret")
            || !f.answer(EditSheetViewController::kConfirmPasswordTag, "s3cret")
            || !panel->lastPasswordSaveSucceeded()) {
            state.SkipWithError("Set Password did not save the file");
            return;
        }
    }
    // Throughput counts the size of the plain source, not of the encrypted result: three passes
    // over 50,000,000 bytes report 150 MB processed and an MB counter of 50.
    const double bytes = double(std::filesystem::file_size(source));
    state.counters["MB"] = bytes / 1e6;
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    // The result of the last pass is copied out here because the Fixture's destructor deletes the
    // folder at exit.
    if (const char* out = std::getenv("KELMO_INFO_BENCH_OUT"))
        std::filesystem::copy_file(target, out, std::filesystem::copy_options::overwrite_existing);
}
BENCHMARK(BM_SetPasswordThroughInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SettingsScreenFirstBuild(benchmark::State& state)
{
    Fixture& f = Shared();
    long cells = 0;
    for (auto _ : state) {
        // Without this, shared() would hand back the screen of the pass before and the build would
        // be measured once at most.
        SettingsViewController::forget();
        SettingsViewController& screen = SettingsViewController::shared();
        screen.view()->layoutIfNeeded();
        UITableView& table = screen.tableView();
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < screen.numberOfRowsInSection(table, s); ++r) {
                benchmark::DoNotOptimize(screen.cellForRowAtIndexPath(table, { s, r }));
                ++cells;
            }
    }
    // Drops the last screen while the fixture still stands.
    SettingsViewController::forget();
    (void)f;
    // The total over the passes becomes cells per build: 120 cells in 3 passes give 40.
    state.counters["cells"] = double(cells) / double(state.iterations());
}
BENCHMARK(BM_SettingsScreenFirstBuild)->Unit(benchmark::kMicrosecond);

} // namespace
