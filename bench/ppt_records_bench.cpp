// The PPT record streams' costs: a deck's "Current User" and "PowerPoint
// Document" streams read into records (edit chain, directory, every live
// record, the document's records through their classes) alone ("read the
// tree") and read and written back, for each file named in
// KELMO_PPT_BENCH_FILES (colon-separated); the same read from the compound
// file in memory (the records share its buffer, as in kelmo); read and
// saved as a save with nothing changed does it, each persist object left in
// the stream until it is written (bench/ppt_records_bench.py names the
// corpus decks and a 500-slide deck and times catppt and an olefile walk on
// the same files); a directory of N persist ids built and looked up, and
// split into entries; a drawing of 5,000 shapes in groups nested 20 deep,
// each shape with an anchor, client data and a client text box, read and
// written back; and one time-node tree N nodes wide with a chain 200 deep
// read and written back (linear in the nodes: each length is patched from
// the bytes written, none measured twice).

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTAnimationRecords.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Platform/Foundation/BlockArena.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct Streams {
    std::string name;
    std::vector<uint8_t> document;
    std::vector<uint8_t> user;
    // The file itself, its two streams loaded, as kelmo holds it.
    RefPtr<CompoundFile> file;
};

std::vector<uint8_t> StreamBytes(CompoundFile& file, const char16_t* path)
{
    Ref<String> name = String::Create(path);
    auto* stream = dynamic_cast<CompoundFileStream*>(file.FindCompoundFileObject(name.get()));
    if (!stream || !CompoundFileHelper::LoadCompoundFileStream(file, *stream))
        return {};
    return std::vector<uint8_t>(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength());
}

std::vector<Streams> LoadFiles()
{
    std::vector<Streams> files;
    const char* list = std::getenv("KELMO_PPT_BENCH_FILES");
    std::string all = list ? list : "";
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(':', at);
        std::string path = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? all.size() : end + 1;
        Ref<String> name = String::CreateFromUTF8Lossy(path);
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(name.get());
        if (!file)
            continue;
        files.push_back({ path.substr(path.rfind('/') + 1), StreamBytes(*file, u"\\PowerPoint Document"),
            StreamBytes(*file, u"\\Current User"), file });
    }
    return files;
}

void BM_StreamsToRecordsAndBack(benchmark::State& state, Streams streams)
{
    for (auto _ : state) {
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> read
            = PPTRecordStreams::ReadStreams(streams.document, streams.user, nullptr, status, reason);
        RefPtr<Data> document;
        RefPtr<Data> user;
        if (!read || !read->WriteStreams(document, user, reason)) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (streams.document.size() + streams.user.size())));
}

// The deck's records read from its compound file in memory, as kelmo reads
// a deck (the records share the document stream's buffer), and written
// back; the records and the streams written are held while it is.
struct ReadAndWritten {
    RefPtr<PPTRecordStreams> read;
    RefPtr<Data> document;
    RefPtr<Data> user;
    std::string reason;
    bool ok = false;
};

ReadAndWritten ReadFileAndWriteBack(const Streams& streams, const PPTRecordStreams::ReadOptions& options)
{
    ReadAndWritten result;
    PPTRecordStreams::Status status;
    result.read = PPTRecordStreams::Read(*streams.file, nullptr, status, result.reason, options);
    result.ok = result.read && result.read->WriteStreams(result.document, result.user, result.reason);
    return result;
}

// The same from the compound file in memory, as kelmo reads a deck: the
// records share the document stream's buffer, so the kept blobs are views
// rather than copies.
void BM_FileRecordsAndBack(benchmark::State& state, Streams streams)
{
    for (auto _ : state) {
        ReadAndWritten done = ReadFileAndWriteBack(streams, {});
        if (!done.ok) {
            state.SkipWithError(done.reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(done.document.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (streams.document.size() + streams.user.size())));
}

// The same as a save with nothing changed makes it (kelmo edit FILE -o
// OUT): each persist object read, then left where it lies and read again
// as it is written, so the records of one object are held at a time.
void BM_StreamsLeftAndSaved(benchmark::State& state, Streams streams)
{
    PPTRecordStreams::ReadOptions leaving;
    leaving.leaveLiveRecords = true;
    for (auto _ : state) {
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> read
            = PPTRecordStreams::ReadStreams(streams.document, streams.user, nullptr, status, reason, leaving);
        RefPtr<Data> document;
        RefPtr<Data> user;
        if (!read || !read->WriteStreams(document, user, reason)) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (streams.document.size() + streams.user.size())));
}

// The tree's release alone: read untimed, then let go.
void BM_ReleaseTheTree(benchmark::State& state, Streams streams)
{
    for (auto _ : state) {
        state.PauseTiming();
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> read
            = PPTRecordStreams::ReadStreams(streams.document, streams.user, nullptr, status, reason);
        if (!read) {
            state.SkipWithError(reason.c_str());
            return;
        }
        state.ResumeTiming();
        read = nullptr;
    }
}

// The tree alone: the streams read into records, every live record by the
// class the document names, each child read once.
void BM_ReadTheTree(benchmark::State& state, Streams streams)
{
    for (auto _ : state) {
        PPTRecordStreams::Status status;
        std::string reason;
        RefPtr<PPTRecordStreams> read
            = PPTRecordStreams::ReadStreams(streams.document, streams.user, nullptr, status, reason);
        if (!read) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(read.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (streams.document.size() + streams.user.size())));
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when absent.
size_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
    }
    return 0;
}

// The peak resident memory of one read and write-back above the process
// before it (after a first one, with the free heap given back to the system
// and the peak reset), against the two streams: with every record held until
// the write ("held"), or each persist object let go once read, as a save
// with nothing changed does it ("left"). The process's earlier work makes
// heap it reuses: bench/ppt_records_bench.py runs each in a process of its
// own, with one file.
void BM_PeakMemory(benchmark::State& state, Streams streams, bool leave)
{
    PPTRecordStreams::ReadOptions options;
    options.leaveLiveRecords = leave;
    // One read and write-back first, so that the code's own pages are in
    // and only the data's are measured; then the slabs it left for later
    // arenas and the heap it freed go back to the system.
    if (ReadAndWritten first = ReadFileAndWriteBack(streams, options); !first.ok) {
        state.SkipWithError(first.reason.c_str());
        return;
    }
    BlockArena::ReleaseKeptSlabs();
    malloc_trim(0);
    const size_t before = StatusBytes("VmRSS");
    const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
    if (!reset || !before) {
        state.SkipWithError("the resident memory's peak cannot be read or reset here");
        return;
    }
    size_t peak = 0;
    for (auto _ : state) {
        ReadAndWritten done = ReadFileAndWriteBack(streams, options);
        if (!done.ok) {
            state.SkipWithError(done.reason.c_str());
            return;
        }
        // With the records and what they were written to still held.
        peak = std::max(peak, StatusBytes("VmHWM"));
    }
    const double over = peak > before ? static_cast<double>(peak - before) : 0.0;
    const auto streamBytes = static_cast<double>(streams.document.size() + streams.user.size());
    state.counters["peak_over_MB"] = over / 1e6;
    state.counters["streams_MB"] = streamBytes / 1e6;
    state.counters["peak_per_stream"] = over / streamBytes;
}

// N ids added twice (a newer edit replacing each), then each looked up.
void BM_Directory(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> ids(count);
    std::vector<uint32_t> offsets(count);
    for (uint32_t i = 0; i < count; ++i) {
        ids[i] = i + 1;
        offsets[i] = 16 * i;
    }
    for (auto _ : state) {
        Ref<PersistObjectDirectory> directory = PersistObjectDirectory::Create();
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t i = 0; i < count; ++i)
                directory->AddOrReplacePersistObjectDirectoryPair(ids[i], offsets[i] + pass);
        }
        uint64_t sum = 0;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t offset = 0;
            directory->LookupEntryOffset(ids[i], offset);
            sum += offset;
        }
        Ref<PersistDirectoryAtom> atom = PersistDirectoryAtom::Create();
        PPTHelper::SetupPersistDirectoryAtom(*atom, offsets.data(), ids.data(), count);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(atom->rgPersistDirEntry.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Directory)->RangeMultiplier(10)->Range(50, 50000)->Complexity();

// --- A synthetic drawing ------------------------------------------------------

using Bytes = std::vector<uint8_t>;

void Put(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes Record(uint16_t verInstance, uint16_t type, const Bytes& body)
{
    Bytes out;
    Put(out, verInstance, 2);
    Put(out, type, 2);
    Put(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Shape(uint32_t spid)
{
    Bytes fsp;
    Put(fsp, spid, 4);
    Put(fsp, 0xA00, 4);
    Bytes anchor;
    for (int i = 0; i < 4; ++i)
        Put(anchor, 100 * i, 2);
    Bytes placeholder;
    Put(placeholder, 1, 4);
    Put(placeholder, 14, 4);
    Bytes header;
    Put(header, 1, 4);
    Bytes text;
    for (char c : std::string("Shape text\rSecond line"))
        Put(text, static_cast<uint8_t>(c), 2);
    return Record(0xF, 0xF004,
        Join(
            { Record(0x12, 0xF00A, fsp), Record(0, 0xF010, anchor), Record(0xF, 0xF011, Record(0, 0x0BC3, placeholder)),
                Record(0xF, 0xF00D, Join({ Record(0, 0x0F9F, header), Record(0, 0x0FA0, text) })) }));
}

Bytes Group(uint32_t& spid, uint32_t depth)
{
    Bytes space(16, 0);
    Bytes fsp;
    Put(fsp, spid++, 4);
    Put(fsp, 5, 4);
    Bytes children = Record(0xF, 0xF004, Join({ Record(1, 0xF009, space), Record(2, 0xF00A, fsp) }));
    Bytes shape = Shape(spid++);
    children.insert(children.end(), shape.begin(), shape.end());
    if (depth > 1) {
        Bytes nested = Group(spid, depth - 1);
        children.insert(children.end(), nested.begin(), nested.end());
    }
    return Record(0xF, 0xF003, children);
}

// 250 chains of 20 nested groups, one shape in each group.
Bytes SyntheticDrawing()
{
    uint32_t spid = 1024;
    Bytes space(16, 0);
    Bytes fsp;
    Put(fsp, spid++, 4);
    Put(fsp, 5, 4);
    Bytes top = Record(0xF, 0xF004, Join({ Record(1, 0xF009, space), Record(2, 0xF00A, fsp) }));
    for (int chain = 0; chain < 250; ++chain) {
        Bytes group = Group(spid, 20);
        top.insert(top.end(), group.begin(), group.end());
    }
    Bytes fdg;
    Put(fdg, 5001, 4);
    Put(fdg, spid, 4);
    return Record(0xF, 0x040C, Record(0xF, 0xF002, Join({ Record(0x10, 0xF008, fdg), Record(0xF, 0xF003, top) })));
}

void BM_SyntheticDrawing(benchmark::State& state)
{
    const Bytes bytes = SyntheticDrawing();
    for (auto _ : state) {
        Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        Ref<DrawingContainer> drawing = DrawingContainer::Create();
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(bytes.size()));
        if (!drawing->ReadFromStream(in.get(), helper.get()) || !drawing->GetDrawing()
            || !drawing->WriteToStream(out.get(), helper.get())) {
            state.SkipWithError("the synthetic drawing did not read and write");
            return;
        }
        uint32_t count = 0;
        out->GetBytes(&count);
        if (count != bytes.size()) {
            state.SkipWithError("the synthetic drawing wrote other bytes");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SyntheticDrawing)->Unit(benchmark::kMillisecond);
void PutRecordHeader(std::vector<uint8_t>& out, uint16_t verInstance, uint16_t type, uint32_t length)
{
    const uint8_t bytes[8] = { static_cast<uint8_t>(verInstance), static_cast<uint8_t>(verInstance >> 8),
        static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(length),
        static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24) };
    out.insert(out.end(), bytes, bytes + 8);
}

// A node: its header, an atom of 32 bytes and a property list of one
// effect id, then room for children of childBytes.
constexpr uint32_t kNodeOwnBytes = 40 + 8 + 13;
void PutNode(std::vector<uint8_t>& out, uint32_t childBytes, uint32_t id)
{
    PutRecordHeader(out, 0x001F, 0xF144, kNodeOwnBytes + childBytes);
    PutRecordHeader(out, 0x0000, 0xF127, 32);
    const uint8_t atom[32] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8 };
    out.insert(out.end(), atom, atom + 32);
    PutRecordHeader(out, 0x000F, 0xF13D, 13);
    PutRecordHeader(out, 0x0090, 0xF142, 5);
    const uint8_t value[5] = { 1, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0 };
    out.insert(out.end(), value, value + 5);
}

std::vector<uint8_t> WideTree(uint32_t width, uint32_t depth)
{
    const uint32_t node = 8 + kNodeOwnBytes;
    std::vector<uint8_t> out;
    PutNode(out, (width - 1) * node + depth * node, 0);
    for (uint32_t i = 0; i + 1 < width; ++i)
        PutNode(out, 0, i);
    for (uint32_t level = 0; level < depth; ++level)
        PutNode(out, (depth - level - 1) * node, level);
    return out;
}

void BM_TimeTreeReadAndWrite(benchmark::State& state)
{
    std::vector<uint8_t> bytes = WideTree(static_cast<uint32_t>(state.range(0)), 200);
    for (auto _ : state) {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        Ref<ExtTimeNodeContainer> tree = ExtTimeNodeContainer::Create();
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(bytes.size()));
        if (!tree->ReadFromStream(in.get(), nullptr) || !tree->WriteToStream(out.get(), nullptr)) {
            state.SkipWithError("the tree did not read and write");
            return;
        }
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TimeTreeReadAndWrite)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kRegistered = [] {
    for (Streams& streams : LoadFiles()) {
        benchmark::RegisterBenchmark(
            ("BM_StreamsToRecordsAndBack/" + streams.name).c_str(), BM_StreamsToRecordsAndBack, streams)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FileRecordsAndBack/" + streams.name).c_str(), BM_FileRecordsAndBack, streams)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ReadTheTree/" + streams.name).c_str(), BM_ReadTheTree, streams)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ReleaseTheTree/" + streams.name).c_str(), BM_ReleaseTheTree, streams)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("BM_StreamsLeftAndSaved/" + streams.name).c_str(), BM_StreamsLeftAndSaved, streams)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PeakMemory/held/" + streams.name).c_str(), BM_PeakMemory, streams, false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PeakMemory/left/" + streams.name).c_str(), BM_PeakMemory, streams, true)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
