// The DOC writer's costs: opening and saving the file named by
// KELMO_DOC_BENCH_FILE (bench/doc_save_bench.py makes a 300-page styled
// DOC and times kelmo edit against LibreOffice's DOC to DOC conversion),
// and saving new documents of 10,000 and 100,000 characters in paragraphs
// of 100, to show the save's growth with the text.

#include "Engine/DOC/DocHelper.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace kelmo;

namespace {

RefPtr<Data> ReadFile(const char* variable)
{
    const char* path = std::getenv(variable);
    if (!path)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

void BM_OpenAndSave(benchmark::State& state)
{
    RefPtr<Data> bytes = ReadFile("KELMO_DOC_BENCH_FILE");
    if (!bytes) {
        state.SkipWithError("KELMO_DOC_BENCH_FILE names no file");
        return;
    }
    for (auto _ : state) {
        RefPtr<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(*bytes, nullptr, nullptr, nullptr);
        if (!document) {
            state.SkipWithError("the file does not open");
            return;
        }
        std::string reason;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, &reason);
        if (!saved) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(saved.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->Length()));
}
BENCHMARK(BM_OpenAndSave)->Unit(benchmark::kMillisecond);

// A new document of range(0) characters, saved.
void BM_SaveCharacters(benchmark::State& state)
{
    const size_t characters = static_cast<size_t>(state.range(0));
    std::vector<std::u16string> paragraphs(characters / 100, std::u16string(99, u'x'));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<DOCDocument> document = DocHelper::NewDocument(paragraphs).releaseNonNull();
        state.ResumeTiming();
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr);
        benchmark::DoNotOptimize(saved.get());
    }
    state.counters["characters"] = static_cast<double>(characters);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * characters));
}
BENCHMARK(BM_SaveCharacters)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
