// The embedded delegate's guard under ThreadSanitizer: 16 threads ask for
// the value at once, the maker (slow on purpose, so that the others arrive
// while it runs) writes plain fields that every caller reads afterwards.
// One value, one making, every caller the same answer, and no race for
// the sanitizer to report (it fails the run with its own exit code).

#include "App/OtherSources/MadeOnce.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Delegate {
    int bootstraps = 0;
    int settings[64] = {};
};

int s_makerRuns = 0;

} // namespace

int main()
{
    kelmo::MadeOnce<Delegate> once;
    constexpr int kThreads = 16;
    std::vector<Delegate*> answers(kThreads, nullptr);
    std::vector<int> seen(kThreads, -1);
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index)
        threads.emplace_back([&, index] {
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            Delegate* made = once.get([] {
                ++s_makerRuns;
                auto value = std::make_unique<Delegate>();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                for (int& setting : value->settings)
                    setting = 7;
                ++value->bootstraps;
                return value;
            });
            answers[size_t(index)] = made;
            seen[size_t(index)] = made ? made->settings[63] + made->bootstraps : -1;
        });
    for (std::thread& thread : threads)
        thread.join();
    int failures = 0;
    for (int index = 0; index < kThreads; ++index) {
        if (answers[size_t(index)] != answers[0] || !answers[0] || seen[size_t(index)] != 8) {
            std::printf("thread %d: answer %p (first %p), saw %d\n", index, static_cast<void*>(answers[size_t(index)]),
                static_cast<void*>(answers[0]), seen[size_t(index)]);
            ++failures;
        }
    }
    if (s_makerRuns != 1 || once.made() != 1) {
        std::printf("the maker ran %d times, %u values made\n", s_makerRuns, once.made());
        ++failures;
    }
    // A later call makes nothing more.
    once.get([] {
        ++s_makerRuns;
        return std::make_unique<Delegate>();
    });
    if (s_makerRuns != 1 || once.made() != 1) {
        std::printf("a later call made another\n");
        ++failures;
    }
    // A maker that gives none leaves none and is not run again.
    kelmo::MadeOnce<Delegate> failing;
    int tries = 0;
    for (int round = 0; round < 3; ++round)
        failing.get([&tries] {
            ++tries;
            return std::unique_ptr<Delegate>();
        });
    if (tries != 1 || failing.made() != 0) {
        std::printf("a failing maker ran %d times, %u made\n", tries, failing.made());
        ++failures;
    }
    std::printf("%s\n", failures ? "FAIL" : "ok: one value from 16 threads at once");
    return failures ? 1 : 0;
}
