// Number text in both directions over 1M doubles: MobileHelper's
// FormatDoubleStringEx and DoubleValue against std::to_chars and strtod on
// the same values in the same run.

#include "Engine/Base/Helpers/MobileHelper.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Formats a fixed list of doubles and parses the resulting text back, each engine call beside a
// standard library peer. The data forms a chain of lazily built caches: CTexts converts
// EngineTexts, which formats Doubles. Each benchmark fetches its list before the timed loop, so
// the cost of building it falls outside the measurement. Both parsers therefore read text that the
// engine's own formatter wrote.
constexpr size_t kCount = 1'000'000;

// Spreadsheet-like values: a few significant digits at a decimal scale, with
// some full-precision results of arithmetic mixed in.
const std::vector<double>& Doubles()
{
    // The fixed seed and the single build on first use give every benchmark in the process the
    // same million values.
    static const std::vector<double> values = [] {
        std::vector<double> v;
        v.reserve(kCount);
        std::mt19937_64 random(42);
        // A mantissa of 1234567 with exponent -3 gives about 1234.567, and magnitudes reach
        // roughly 10^13. Powers such as 10^-3 are not exact in binary, so a product can miss the
        // double nearest to the short decimal and then need more digits in its shortest form.
        std::uniform_int_distribution<int64_t> mantissa(-9999999, 9999999);
        std::uniform_int_distribution<int> exponent(-6, 6);
        std::uniform_real_distribution<double> real(-1e6, 1e6);
        // Every fourth value, 250000 in all, is a full-precision real; the others are scaled
        // integers.
        for (size_t i = 0; i < kCount; ++i)
            v.push_back(
                i % 4 == 3 ? real(random) : static_cast<double>(mantissa(random)) * std::pow(10.0, exponent(random)));
        return v;
    }();
    return values;
}

// The same values as text, as the engine holds it and as C strings.
const std::vector<Ref<String>>& EngineTexts()
{
    static const std::vector<Ref<String>> texts = [] {
        std::vector<Ref<String>> t;
        t.reserve(kCount);
        // One buffer serves all values, so each text has to be copied out before the next value is
        // formatted into it.
        Ref<MutableString> m = MutableString::Create();
        for (double x : Doubles()) {
            MobileHelper::FormatDoubleStringEx(m, x, false);
            t.push_back(m->Copy());
        }
        return t;
    }();
    return texts;
}

const std::vector<std::string>& CTexts()
{
    // Converting to UTF-8 here keeps that cost out of the timed strtod loop.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kCount);
        for (const Ref<String>& s : EngineTexts())
            t.push_back(s->UTF8());
        return t;
    }();
    return texts;
}

void BM_FormatDoubleStringEx(benchmark::State& state)
{
    const std::vector<double>& values = Doubles();
    // Created once and reused for every value, so the loop measures formatting and not the
    // creation of a string each time.
    Ref<MutableString> m = MutableString::Create(32);
    for (auto _ : state) {
        for (double x : values) {
            MobileHelper::FormatDoubleStringEx(m, x, false);
            benchmark::DoNotOptimize(m->Characters());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatDoubleStringEx)->Unit(benchmark::kMillisecond);

void BM_FormatDoubleStringWithTwoPlaces(benchmark::State& state)
{
    const std::vector<double>& values = Doubles();
    Ref<MutableString> m = MutableString::Create(32);
    for (auto _ : state) {
        for (double x : values) {
            MobileHelper::FormatDoubleStringWithDecimalPlacesEx(m, x, 2, false);
            benchmark::DoNotOptimize(m->Characters());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatDoubleStringWithTwoPlaces)->Unit(benchmark::kMillisecond);

// Peer: shortest round-trip text.
void BM_ToCharsShortest(benchmark::State& state)
{
    const std::vector<double>& values = Doubles();
    // Ample for both to_chars runs: the shortest form of a double needs at most 24 characters, as
    // in "-2.2250738585072014e-308", so the error code needs no check.
    char buffer[64];
    for (auto _ : state) {
        for (double x : values) {
            auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_ToCharsShortest)->Unit(benchmark::kMillisecond);

// Peer: fifteen significant digits, as "%.15g".
void BM_ToChars15g(benchmark::State& state)
{
    const std::vector<double>& values = Doubles();
    char buffer[64];
    for (auto _ : state) {
        for (double x : values) {
            // Fifteen digits do not always survive a round trip: 0.1 + 0.2 gives "0.3" here but
            // "0.30000000000000004" in shortest form.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_ToChars15g)->Unit(benchmark::kMillisecond);

void BM_DoubleValue(benchmark::State& state)
{
    const std::vector<Ref<String>>& texts = EngineTexts();
    for (auto _ : state) {
        // Adding up the results makes every parse count, so one DoNotOptimize per pass is enough.
        // BM_Strtod does the same, which keeps the extra addition equal on both sides.
        double sum = 0;
        for (const Ref<String>& s : texts)
            sum += MobileHelper::DoubleValue(s.get());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_DoubleValue)->Unit(benchmark::kMillisecond);

// Peer: the C library's parse of the same text (as UTF-8).
void BM_Strtod(benchmark::State& state)
{
    const std::vector<std::string>& texts = CTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& s : texts)
            sum += std::strtod(s.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_Strtod)->Unit(benchmark::kMillisecond);

} // namespace
