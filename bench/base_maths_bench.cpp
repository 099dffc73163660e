// The engine's numeric quicksorts against std::sort on the same 1M inputs:
// random, presorted and reversed. Run by hand (see bench/README.md).

#include "Engine/Base/Helpers/MobileHelper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace kelmo;

namespace {

// Sorts a fresh copy of one generated input in each iteration, with BM_Sort choosing the engine's
// quicksort or std::sort at compile time. The Sort overloads route each element type to its own
// engine function. The benchmark argument, 0 to 2, is both the Pattern value and the index into
// the label table, so the two lists must keep the same order.
constexpr uint32_t kCount = 1000000;

enum Pattern { kRandom, kPresorted, kReversed };

template <typename T> std::vector<T> MakeInput(Pattern pattern)
{
    std::vector<T> values(kCount);
    std::mt19937 random(1163);
    for (uint32_t i = 0; i < kCount; ++i) {
        // Converted to int32_t, outputs from 2^31 up turn negative, 4294967295 becoming -1, so
        // that type is sorted with mixed signs.
        if (pattern == kRandom)
            values[i] = T(random());
        else if (pattern == kPresorted)
            values[i] = T(i);
        else
            values[i] = T(kCount - i);
    }
    return values;
}

void Sort(std::vector<double>& v)
{
    MobileHelper::QuickSortDoubles(v.data(), uint32_t(v.size()));
}
void Sort(std::vector<int32_t>& v)
{
    MobileHelper::QuickSortINTs(v.data(), uint32_t(v.size()));
}
void Sort(std::vector<uint32_t>& v)
{
    MobileHelper::QuickSortUINTs(v.data(), uint32_t(v.size()));
}

template <typename T, bool ours> void BM_Sort(benchmark::State& state)
{
    const std::vector<T> input = MakeInput<T>(Pattern(state.range(0)));
    std::vector<T> work;
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting is in place, so without this untimed copy every iteration after the first would
        // get sorted data.
        work = input;
        state.ResumeTiming();
        if constexpr (ours)
            Sort(work);
        else
            std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
    static const char* const kNames[] = { "random", "presorted", "reversed" };
    state.SetLabel(kNames[state.range(0)]);
}

} // namespace

// #T puts the type into the name, as in "QuickSort/double", and DenseRange(0, 2) runs all three
// patterns.
#define KELMO_SORT_BENCH(T)                                                                                            \
    BENCHMARK_TEMPLATE(BM_Sort, T, true)->Name("QuickSort/" #T)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);      \
    BENCHMARK_TEMPLATE(BM_Sort, T, false)->Name("std::sort/" #T)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

KELMO_SORT_BENCH(double)
KELMO_SORT_BENCH(int32_t)
KELMO_SORT_BENCH(uint32_t)
