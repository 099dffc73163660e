// The record-level workbook's costs on the Workbook stream of the XLS file
// named in KELMO_XLS_BENCH_FILE (bench/xls_records_bench.py makes a
// 65,536 x 40 workbook of numbers and unique strings and times the peers):
// the stream read into substreams, cell table and shared strings, and
// written back; and the shared string table alone, read from its records
// and cut into them again.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSDocument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace kelmo;

namespace {

std::vector<uint8_t> WorkbookStream()
{
    const char* path = std::getenv("KELMO_XLS_BENCH_FILE");
    if (!path)
        return {};
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::CreateFromUTF8Lossy(path).get());
    if (!file)
        return {};
    auto* stream = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(String::Create(u"\\Workbook").get()));
    if (!stream || !CompoundFileHelper::LoadCompoundFileStream(*file, *stream))
        return {};
    return std::vector<uint8_t>(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength());
}

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> bytes = WorkbookStream();
    return bytes;
}

void BM_ReadWorkbookStream(benchmark::State& state)
{
    if (Stream().empty()) {
        state.SkipWithError("set KELMO_XLS_BENCH_FILE to an XLS file");
        return;
    }
    for (auto _ : state) {
        Ref<XLSDocument> document = XLSDocument::Create();
        benchmark::DoNotOptimize(document->ReadWorkbookStream(Stream()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Stream().size()));
}
BENCHMARK(BM_ReadWorkbookStream)->Unit(benchmark::kMillisecond);

void BM_WriteWorkbookStream(benchmark::State& state)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    if (Stream().empty() || !document->ReadWorkbookStream(Stream())) {
        state.SkipWithError("set KELMO_XLS_BENCH_FILE to a readable XLS file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(document->WriteWorkbookStream());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Stream().size()));
}
BENCHMARK(BM_WriteWorkbookStream)->Unit(benchmark::kMillisecond);

void BM_WriteSharedStrings(benchmark::State& state)
{
    Ref<XLSSharedStringTable> table = XLSSharedStringTable::Create();
    uint32_t isst = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        table->AddSSTString(u"string number " + std::u16string(1, static_cast<char16_t>(0x4E00 + i % 300)), isst);
    for (auto _ : state) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1 << 20);
        benchmark::DoNotOptimize(table->WriteToStream(*out));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteSharedStrings)->Range(1024, 1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
