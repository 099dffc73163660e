// QuickSortArray against std::sort on the same index permutation and
// comparator, and QuvStringMap lookups against std::unordered_map.
//
//   build/bench/bench/base_sort_bench --benchmark_counters_tabular=true

#include "Engine/Base/Helpers/PlatformHelper.h"
#include "Engine/Base/Helpers/QuvStringMap.h"

#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace kelmo;

namespace {

// Measures two engine helpers against their standard counterparts. The sorts order a list of
// indexes and leave the boxed numbers in place, with both sides asking the same NumberOrder
// comparator. The map runs look up one key per iteration, cycling through keys that are all
// present, so only successful lookups are timed. Items are cached per shape, while keys and maps
// are built anew by each benchmark before its loop.
constexpr uint32_t kItems = 1000000;

class NumberOrder final : public SortHelper {
public:
    // The casts are unchecked, so the array may hold nothing but Number objects, as Items ensures.
    // NaN would compare equal to everything and break the ordering; Items creates none.
    int32_t Compare(Object* a, Object* b) override
    {
        double x = static_cast<Number*>(a)->DoubleValue();
        double y = static_cast<Number*>(b)->DoubleValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

enum Shape { kRandom, kPresorted, kReversed };

const Array& Items(Shape shape)
{
    static Ref<MutableArray> arrays[3] = { MutableArray::Create(), MutableArray::Create(), MutableArray::Create() };
    // A reference into the static table, so filling it below fills the cache; an empty array marks
    // a shape not built yet.
    Ref<MutableArray>& array = arrays[shape];
    if (array->IsEmpty()) {
        std::mt19937_64 random(42);
        for (uint32_t i = 0; i < kItems; ++i) {
            // Random values lie between 0 and 3999999, a range only four times the item count, so
            // equal values occur and the comparator's 0 result is exercised. Reversed runs from
            // 1000000 down to 1.
            double v = shape == kRandom ? double(random() % (kItems * 4))
                : shape == kPresorted   ? double(i)
                                        : double(kItems - i);
            array->Add(RefPtr<Object>(Number::CreateDouble(v)));
        }
    }
    return *array;
}

void SetShapeLabel(benchmark::State& state, Shape shape)
{
    static const char* const names[] = { "random", "presorted", "reversed" };
    state.SetLabel(names[shape]);
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

void BM_QuickSortArray(benchmark::State& state)
{
    Shape shape = Shape(state.range(0));
    const Array& items = Items(shape);
    NumberOrder order;
    std::vector<uint32_t> indexes(kItems);
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration left the indexes sorted, so they go back to 0, 1, 2 and so on,
        // outside the timing.
        std::iota(indexes.begin(), indexes.end(), 0u);
        state.ResumeTiming();
        // The last two arguments are the first and last index, 0 and 999999, not a start and a
        // count.
        PlatformHelper::QuickSortArray(&items, indexes.data(), &order, 0, kItems - 1);
        benchmark::DoNotOptimize(indexes.data());
    }
    SetShapeLabel(state, shape);
}

// The peer: std::sort over the same indexes, asking the same comparator.
void BM_StdSort(benchmark::State& state)
{
    Shape shape = Shape(state.range(0));
    const Array& items = Items(shape);
    NumberOrder order;
    // Calling through the base class keeps this a virtual call; on the final class itself the
    // compiler could inline the comparison and favour the peer.
    SortHelper& comparator = order;
    std::vector<uint32_t> indexes(kItems);
    const auto& elements = items.Elements();
    for (auto _ : state) {
        state.PauseTiming();
        std::iota(indexes.begin(), indexes.end(), 0u);
        state.ResumeTiming();
        // The "< 0" turns the three-way result into the strict ordering std::sort requires: equal
        // items must give false both ways round.
        std::sort(indexes.begin(), indexes.end(),
            [&](uint32_t a, uint32_t b) { return comparator.Compare(elements[a].get(), elements[b].get()) < 0; });
        benchmark::DoNotOptimize(indexes.data());
    }
    SetShapeLabel(state, shape);
}

BENCHMARK(BM_QuickSortArray)->Arg(kRandom)->Arg(kPresorted)->Arg(kReversed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSort)->Arg(kRandom)->Arg(kPresorted)->Arg(kReversed)->Unit(benchmark::kMillisecond);

// Keys like the engine's: element and attribute names, style ids.
std::vector<std::u16string> MapKeys(size_t count)
{
    std::vector<std::u16string> keys;
    std::mt19937 random(7);
    for (size_t i = 0; i < count; ++i) {
        std::u16string key = u"w:style";
        key += char16_t(u'A' + random() % 26);
        // 1000003 is prime and does not divide the multiplier, so any i below it gives a different
        // number (0 gives 0, 1 gives 427799). Keys are therefore distinct even where the random
        // letter repeats.
        for (char c : std::to_string(i * 2654435761u % 1000003u))
            key += char16_t(c);
        keys.push_back(key);
    }
    return keys;
}

void BM_QuvStringMapFind(benchmark::State& state)
{
    std::vector<std::u16string> keys = MapKeys(size_t(state.range(0)));
    Ref<QuvStringMap> map = QuvStringMap::Create(uint32_t(keys.size()));
    Ref<Number> value = Number::CreateInteger(1);
    std::vector<Ref<String>> probes;
    for (const std::u16string& key : keys) {
        // The stored key and the probe are separate String objects with equal text, so a lookup
        // cannot succeed by comparing pointers alone.
        map->Add(String::Create(key).get(), value.get());
        probes.push_back(String::Create(key));
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map->Find(probes[next].get()));
        // Wraps with a comparison, which costs less in so short a loop than a division for the
        // remainder.
        if (++next == probes.size())
            next = 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The peer: std::unordered_map from std::u16string, probed by the same keys.
void BM_UnorderedMapFind(benchmark::State& state)
{
    std::vector<std::u16string> keys = MapKeys(size_t(state.range(0)));
    std::unordered_map<std::u16string, RefPtr<Object>> map;
    // Sizes the table for all keys up front, matching the count that BM_QuvStringMapFind passes to
    // Create.
    map.reserve(keys.size());
    Ref<Number> value = Number::CreateInteger(1);
    std::vector<Ref<String>> probes;
    for (const std::u16string& key : keys) {
        map[key] = value.get();
        probes.push_back(String::Create(key));
    }
    size_t next = 0;
    for (auto _ : state) {
        auto it = map.find(probes[next]->Str());
        // The null branch is not taken with these probes; it keeps the end iterator from being
        // dereferenced.
        benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second.get());
        if (++next == probes.size())
            next = 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The argument is the number of keys, so the pair shows how lookup time changes from a small table
// to one a hundred times larger.
BENCHMARK(BM_QuvStringMapFind)->Arg(1000)->Arg(100000);
BENCHMARK(BM_UnorderedMapFind)->Arg(1000)->Arg(100000);

} // namespace
