// The app toolkit's notification centre, run loop and font list against
// plain peers in the same run:
//   posting to N observers          against a std::function list;
//   scheduling and firing N timers  against a std::priority_queue;
//   building the font list          against fc-list, each in a process of its
//                                   own (the list is built once a process).

#include "App/Classes/iPhone/FontManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <queue>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace kelmo;

namespace {

// Set in main before the benchmarks run; the font benchmark starts this same program again through
// it.
const char* g_self = nullptr;

void BM_PostToObservers(benchmark::State& state)
{
    NotificationCenter center;
    // The elements serve only as distinct observer addresses. The vector is sized once and not
    // resized, so those addresses stay put.
    std::vector<int> observers(static_cast<size_t>(state.range(0)));
    int64_t calls = 0;
    for (int& o : observers)
        center.AddObserver(&o, KSTR("Bench"), nullptr, [&calls](const Notification&) { ++calls; });
    for (auto _ : state)
        center.Post(*KSTR("Bench"));
    benchmark::DoNotOptimize(calls);
    // Items are posts times observers, so the rate reads as handler calls per second and compares
    // directly with the function list.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PostToFunctionList(benchmark::State& state)
{
    std::vector<std::function<void()>> handlers;
    int64_t calls = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        handlers.push_back([&calls] { ++calls; });
    for (auto _ : state) {
        for (const auto& h : handlers)
            h();
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<double> Delays(int64_t count)
{
    // The fixed seed gives the run loop and the priority queue the same delays in the same order.
    std::mt19937 random(83);
    std::uniform_real_distribution<double> delay(0.001, 100);
    std::vector<double> delays(static_cast<size_t>(count));
    for (double& d : delays)
        d = delay(random);
    return delays;
}

void BM_ScheduleTimers(benchmark::State& state)
{
    std::vector<double> delays = Delays(state.range(0));
    for (auto _ : state) {
        // A new loop each iteration puts scheduling, firing and teardown inside the timed part, as
        // the queue below does.
        RunLoop loop;
        int64_t fired = 0;
        for (double d : delays)
            loop.ScheduleTimer(d, false, [&fired](Timer&) { ++fired; });
        // No delay exceeds 100, so advancing by 101 passes them all.
        loop.Advance(101);
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScheduleInPriorityQueue(benchmark::State& state)
{
    std::vector<double> delays = Delays(state.range(0));
    using Item = std::pair<double, std::function<void()>>;
    // std::priority_queue keeps the greatest item on top; the reversed comparison brings the
    // smallest delay there, so handlers run in time order.
    auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
    for (auto _ : state) {
        std::priority_queue<Item, std::vector<Item>, decltype(later)> queue(later);
        int64_t fired = 0;
        for (double d : delays)
            queue.push({ d, [&fired] { ++fired; } });
        while (!queue.empty()) {
            // The handler is called in place through top(), so pop must come after it, as pop
            // destroys the item.
            queue.top().second();
            queue.pop();
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Starts a program, throws away its standard output and waits for it to end. The list is taken by
// value so that the terminating null can be added here.
void RunQuietly(benchmark::State& state, std::vector<const char*> argv)
{
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 1 is redirected; error messages still reach the caller's terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno, and searches PATH when the
    // name has no slash, which is how fc-list is found.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) {
        state.SkipWithError("cannot start the program");
        posix_spawn_file_actions_destroy(&actions);
        return;
    }
    int status = 0;
    // Waiting makes the iteration cover the child's whole run and reaps it. The child's work shows
    // in the wall time, not in this process's CPU time.
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
}

void BM_FontManagerInitializeProcess(benchmark::State& state)
{
    for (auto _ : state)
        RunQuietly(state, { g_self, "--kelmo-initialize-fonts" });
}

void BM_FcListProcess(benchmark::State& state)
{
    // The pattern ":" matches every font; the other two arguments name the properties to print.
    for (auto _ : state)
        RunQuietly(state, { "fc-list", ":", "family", "postscriptname" });
}

} // namespace

BENCHMARK(BM_PostToObservers)->Arg(10000);
BENCHMARK(BM_PostToFunctionList)->Arg(10000);
BENCHMARK(BM_ScheduleTimers)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleInPriorityQueue)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontManagerInitializeProcess)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FcListProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // Tested before the benchmark library starts, so the child builds the font list and exits
    // instead of running the benchmarks and spawning children of its own.
    if (argc == 2 && std::strcmp(argv[1], "--kelmo-initialize-fonts") == 0) {
        FontManager::initialize();
        return FontManager::allFontFamilyNames().empty() ? 1 : 0;
    }
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
