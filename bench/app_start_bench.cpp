// kelmo-office from exec to its first mapped window, against the floor: the
// X11 back end's one-view demo (this program run again with
// --one-view-window: one window holding one view, drawn once), in the same
// run (run by hand; see bench/README.md). Needs a display (DISPLAY, an Xvfb
// is enough); KELMO_OFFICE names the program (default the build tree's
// App/kelmo-office beside this bench). Each start uses a fresh container
// folder under KELMO_BENCH_DIR (default /tmp), so the first start's
// authorisation and user guide are counted, as a first run pays them.

#include "Platform/UI/UIView.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11Window.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

std::string s_self;

int OneViewWindow()
{
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, 375, 667 });
    Ref<UIView> view = UIView::Create({ 20, 20, 200, 100 });
    view->setBackgroundColor(GraphicsColor { 0.2, 0.4, 0.8, 1 });
    window->addSubview(*view);
    window->makeKeyAndVisible();
    std::string why;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11) {
        std::fprintf(stderr, "one view window: %s\n", why.c_str());
        return 1;
    }
    return x11->run();
}

std::string Office()
{
    if (const char* office = std::getenv("KELMO_OFFICE"); office && *office)
        return office;
    return (fs::path(s_self).parent_path().parent_path() / "App" / "kelmo-office").string();
}

// Seconds from the fork to the first top-level window mapped on the
// display; the child is then ended. Negative when it never maps.
double SecondsToFirstMap(const std::vector<std::string>& command)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    double seconds = -1;
    const int fd = ConnectionNumber(display);
    while (seconds < 0) {
        if (!XPending(display)) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval limit { 30, 0 };
            if (select(fd + 1, &set, nullptr, nullptr, &limit) <= 0)
                break;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return seconds;
}

std::string FreshContainer()
{
    const char* base = std::getenv("KELMO_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelmo-start-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

void Measure(benchmark::State& state, bool office)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = office ? FreshContainer() : std::string();
        std::vector<std::string> command = office
            ? std::vector<std::string> { Office(), "--container", folder + "/root" }
            : std::vector<std::string> { s_self, "--one-view-window" };
        state.ResumeTiming();
        const double seconds = SecondsToFirstMap(command);
        state.PauseTiming();
        if (!folder.empty())
            fs::remove_all(folder);
        state.ResumeTiming();
        if (seconds < 0) {
            state.SkipWithError("no window was mapped");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ms_to_map"] = 1000 * total / double(state.iterations());
}

void BM_KelmoOfficeToFirstMap(benchmark::State& state)
{
    Measure(state, true);
}
BENCHMARK(BM_KelmoOfficeToFirstMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OneViewWindowToFirstMap(benchmark::State& state)
{
    Measure(state, false);
}
BENCHMARK(BM_OneViewWindowToFirstMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    s_self = fs::canonical("/proc/self/exe").string();
    if (argc == 2 && std::strcmp(argv[1], "--one-view-window") == 0)
        return OneViewWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
