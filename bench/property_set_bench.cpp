// The summary reader over every corpus SummaryInformation stream (peer:
// olefile's get_metadata over the same files, bench/property_set_olefile_peer.py),
// MsoCrc32 over 100 MB against zlib's crc32 of the same bytes (a table CRC
// of the same shape), and the BIFF8 string codecs over a million strings.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MsoCrc32Compute.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/SummaryInformation.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// An unset or empty KELMO_SHARED_DIR both fall back to ../shared, which is resolved against the
// working directory of the run. With the variable set to /data the result is /data/corpus.
std::string CorpusDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::string(shared && *shared ? shared : "../shared") + "/corpus";
}

// The SummaryInformation stream of every corpus compound file that has one.
const std::vector<RefPtr<Data>>& SummaryStreams()
{
    // Filled on the first call and kept for the process, so the file reads happen before the
    // caller's timed loop.
    static std::vector<RefPtr<Data>> streams = [] {
        std::vector<RefPtr<Data>> found;
        std::ifstream manifest(CorpusDir() + "/MANIFEST.tsv");
        std::string line;
        // The first manifest line is dropped, and entries start at the second. If the manifest
        // can't be opened, both getline calls fail and the list stays empty, which the benchmark
        // reports as an absent corpus.
        std::getline(manifest, line);
        // A \x escape takes every hex digit after it. S is not one, so the escape ends at 05 and
        // the name follows intact.
        Ref<String> name = String::Create(u"\\\x05SummaryInformation");
        while (std::getline(manifest, line)) {
            // The path is the text before the first tab. On a line without a tab, find gives npos
            // and the whole line is taken.
            std::string path = line.substr(0, line.find('\t'));
            uint32_t length = 0;
            RefPtr<Data> stream = CompoundFileHelper::ReadStreamFromCompoundFile(
                String::CreateFromUTF8Lossy(CorpusDir() + "/" + path).get(), name.get(), &length);
            if (stream)
                found.push_back(stream);
        }
        return found;
    }();
    return streams;
}

void BM_SummaryCorpus(benchmark::State& state)
{
    const auto& streams = SummaryStreams();
    if (streams.empty()) {
        state.SkipWithError("corpus absent (set KELMO_SHARED_DIR)");
        return;
    }
    size_t bytes = 0;
    // Bytes of one pass over the corpus, multiplied by the iteration count below for the
    // throughput figure.
    for (const auto& stream : streams)
        bytes += stream->Length();
    for (auto _ : state) {
        for (const auto& stream : streams) {
            // A fresh object for each stream keeps one file's properties out of the next read; its
            // construction and destruction are part of the measured time.
            SummaryInformation info;
            benchmark::DoNotOptimize(info.Read(stream->Bytes(), static_cast<uint32_t>(stream->Length())));
        }
    }
    state.counters["streams"] = static_cast<double>(streams.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SummaryCorpus)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& HundredMegabytes()
{
    static std::vector<uint8_t> bytes = [] {
        // 100 << 20 is 104,857,600 bytes. The fixed seed and the shared static give both CRC
        // benchmarks identical input.
        std::vector<uint8_t> b(100u << 20);
        std::mt19937 random(1);
        for (auto& x : b)
            x = static_cast<uint8_t>(random());
        return b;
    }();
    return bytes;
}

void BM_MsoCrc32(benchmark::State& state)
{
    const auto& bytes = HundredMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(MsoCrc32Compute::CRC(0, bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MsoCrc32)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32(benchmark::State& state)
{
    const auto& bytes = HundredMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32_z(0, bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

// A million BIFF8 short strings of 1 to 24 characters, one in eight 16-bit.
const std::vector<Ref<String>>& MillionStrings()
{
    static std::vector<Ref<String>> strings = [] {
        std::vector<Ref<String>> made;
        std::mt19937 random(2);
        for (int i = 0; i < 1'000'000; ++i) {
            // The remainder is 0 to 23, so the length is 1 to 24 and no string is empty.
            std::u16string text(1 + random() % 24, u'a');
            // Strings 0, 8, 16 and so on draw from U+0400 to U+0419, which don't fit in one byte;
            // the others draw from a to z.
            for (auto& c : text)
                c = static_cast<char16_t>((i % 8 == 0 ? 0x0400 : 'a') + random() % 26);
            made.push_back(String::Create(std::move(text)));
        }
        return made;
    }();
    return strings;
}

void BM_WriteBiff8Strings(benchmark::State& state)
{
    const auto& strings = MillionStrings();
    for (auto _ : state) {
        // A new stream for each iteration stops output from piling up across iterations; creating
        // it is timed too.
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(32u << 20);
        for (const auto& s : strings)
            OfficeBinaryHelper::WriteShortUnicodeString(true, s.get(), false, out.get());
        benchmark::DoNotOptimize(out->GetPosition());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * strings.size()));
}
BENCHMARK(BM_WriteBiff8Strings)->Unit(benchmark::kMillisecond);

void BM_ReadBiff8Strings(benchmark::State& state)
{
    const auto& strings = MillionStrings();
    // Encoding is done once, outside the timed loop, with the same leading true flag that the
    // reads pass.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(32u << 20);
    for (const auto& s : strings)
        OfficeBinaryHelper::WriteShortUnicodeString(true, s.get(), false, out.get());
    uint32_t length = 0;
    // This raw pointer comes from out, which stays in scope until the loop has finished.
    const uint8_t* bytes = out->GetBytes(&length);
    for (auto _ : state) {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, length);
        // Reading goes by string count, not by end of data. Each read starts where the previous
        // one stopped, so reader and writer must agree on every string's size.
        for (size_t i = 0; i < strings.size(); ++i)
            benchmark::DoNotOptimize(OfficeBinaryHelper::ReadShortUnicodeString(true, in.get()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * strings.size()));
}
BENCHMARK(BM_ReadBiff8Strings)->Unit(benchmark::kMillisecond);

} // namespace
