// OfficeArt records, read and written in one process:
// - every drawing group and drawing of the corpus's plain DOC, PPT and XLS
//   files (found once, outside the timed loop), MB/s; its floor is
//   bench/officeart_walk_peer.py, olefile plus a Python walk of the same
//   records, and BM_CorpusFiles times the whole road (open the compound
//   file, find the trees, read, write) against that peer's whole run;
// - a synthetic drawing of 5,000 shapes;
// - a drawing group holding 200 MB of pictures, with the memory its tree
//   holds: the picture bytes are copied once, out of the input, and written
//   from there;
// - groups nested to the cap.
// KELMO_SHARED_DIR names the folder holding corpus/.

#include "Engine/DocumentService/OfficeArtFileBlocks.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;

// Picks corpus rows by column: column 1 must be exactly doc, ppt or xls, so a docx row is passed
// over, and column 3 must be "no". A row needs at least four columns. Column 8 is optional, and
// the size test has to come first in the || so that fields[8] is not read from a shorter row.
std::vector<std::string> CorpusFiles()
{
    return benchcorpus::CorpusFiles([](const std::vector<std::string>& fields) {
        return fields[3] == "no" && (fields[1] == "doc" || fields[1] == "ppt" || fields[1] == "xls")
            && (fields.size() < 9 || fields[8].find("fuzzed") == std::string::npos);
    });
}

const std::vector<OfficeArtBlock>& CorpusBlocks()
{
    // The lambda runs on the first call and later calls return the same vector, so a caller has to
    // fetch the reference before its timed loop or the file reading lands in the measurement.
    // Files that cannot be identified are left out.
    static std::vector<OfficeArtBlock> blocks = [] {
        std::vector<OfficeArtBlock> all;
        for (const std::string& path : CorpusFiles()) {
            RefPtr<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyFileAtPath(path, nullptr);
            if (!identity)
                continue;
            for (OfficeArtBlock& block : OfficeArtFileBlocks::Find(*identity).blocks)
                all.push_back(std::move(block));
        }
        return all;
    }();
    return blocks;
}

// Parses the block and writes the tree again, returning the size written. Any kind other than
// DrawingGroup goes to ReadDrawing. A block that gives no tree counts as 0 bytes; comparing with
// the input size is left to the caller.
size_t RoundTrip(const OfficeArtBlock& block)
{
    bool group = block.kind == OfficeArtBlock::Kind::DrawingGroup;
    RefPtr<OfficeArtBase> tree
        = group ? OfficeArtReader::ReadDrawingGroup(block.bytes) : OfficeArtReader::ReadDrawing(block.bytes);
    return tree ? OfficeArtReader::WriteRecord(*tree).size() : 0;
}

void BM_CorpusDrawings(benchmark::State& state)
{
    const std::vector<OfficeArtBlock>& blocks = CorpusBlocks();
    size_t bytes = 0;
    for (const OfficeArtBlock& block : blocks)
        bytes += block.bytes.size();
    for (auto _ : state) {
        size_t written = 0;
        for (const OfficeArtBlock& block : blocks)
            written += RoundTrip(block);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["trees"] = static_cast<double>(blocks.size());
}
BENCHMARK(BM_CorpusDrawings)->Unit(benchmark::kMillisecond);

// The whole road per file, as the peer runs it.
void BM_CorpusFiles(benchmark::State& state)
{
    std::vector<std::string> paths = CorpusFiles();
    for (auto _ : state) {
        size_t written = 0;
        for (const std::string& path : paths) {
            // Identification sits inside the timed loop and bypasses CorpusBlocks(), whose kept
            // blocks would hide the cost of opening and searching.
            RefPtr<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyFileAtPath(path, nullptr);
            if (!identity)
                continue;
            for (const OfficeArtBlock& block : OfficeArtFileBlocks::Find(*identity).blocks)
                written += RoundTrip(block);
        }
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_CorpusFiles)->Unit(benchmark::kMillisecond);

// Appends an 8-byte little-endian header: ver in the low 4 bits of the first word, instance in the
// 12 above, then type and length. ver must stay below 16 and instance below 4096 to fit. For
// example ver 2 and instance 5 give 0x0052, stored as 52 00. length counts the bytes after the
// header, so a body has to be sized first.
void PutRecord(Bytes& out, uint8_t ver, uint16_t instance, uint16_t type, uint32_t length)
{
    uint16_t word = static_cast<uint16_t>((instance << 4) | ver);
    uint8_t header[8] = { static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(type),
        static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
        static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24) };
    out.insert(out.end(), header, header + 8);
}

void PutU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Builds one shape of 80 bytes: a header of 8 and a body of 72, made of three child records of 16,
// 32 and 24 bytes with their headers. The child lengths are literals, so a change to what follows
// such a header must change its length too.
Bytes ShapeRecord(uint32_t spid)
{
    Bytes body;
    PutRecord(body, 2, 1, 0xF00A, 8);
    PutU32(body, spid);
    PutU32(body, 0xA00);
    PutRecord(body, 3, 4, 0xF00B, 24);
    // Four entries of 6 bytes, a 2-byte id and a 4-byte value, fill the 24 bytes declared above.
    for (uint16_t id : { 0x007F, 0x0181, 0x01C0, 0x01FF }) {
        body.push_back(static_cast<uint8_t>(id));
        body.push_back(static_cast<uint8_t>(id >> 8));
        PutU32(body, spid);
    }
    PutRecord(body, 0, 0, 0xF010, 16);
    body.resize(body.size() + 16, 1);
    Bytes shape;
    PutRecord(shape, 15, 0, 0xF004, static_cast<uint32_t>(body.size()));
    shape.insert(shape.end(), body.begin(), body.end());
    return shape;
}

// Wraps ready-made child records into a complete drawing, adding 32 bytes: 16 for the first child
// record and 8 for each of the two enclosing headers.
Bytes Drawing(const Bytes& groupBody)
{
    Bytes body;
    PutRecord(body, 0, 1, 0xF008, 8);
    PutU32(body, 1);
    PutU32(body, 1024);
    PutRecord(body, 15, 0, 0xF003, static_cast<uint32_t>(groupBody.size()));
    body.insert(body.end(), groupBody.begin(), groupBody.end());
    Bytes drawing;
    PutRecord(drawing, 15, 0, 0xF002, static_cast<uint32_t>(body.size()));
    drawing.insert(drawing.end(), body.begin(), body.end());
    return drawing;
}

void BM_ManyShapes(benchmark::State& state)
{
    Bytes group;
    // Ids run from 1025 to 6024. At 80 bytes a shape the group takes 400,000 bytes and the drawing
    // 400,032.
    for (uint32_t i = 0; i < 5000; ++i) {
        Bytes shape = ShapeRecord(1025 + i);
        group.insert(group.end(), shape.begin(), shape.end());
    }
    Bytes drawing = Drawing(group);
    for (auto _ : state) {
        RefPtr<OfficeArtBase> tree = OfficeArtReader::ReadDrawing(drawing);
        if (!tree || OfficeArtReader::WriteRecord(*tree).size() != drawing.size())
            state.SkipWithError("the drawing did not round-trip");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * drawing.size()));
}
BENCHMARK(BM_ManyShapes)->Unit(benchmark::kMillisecond);

// Resident memory now, from /proc/self/statm.
double ResidentMegabytes()
{
    // statm counts in pages: 25,600 resident pages of 4096 bytes give 100. If the file cannot be
    // read, both values stay 0 and so does the result.
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// 100 JPEG BLIPs of 2 MB in the store: 200 MB of pictures.
void BM_PictureStore(benchmark::State& state)
{
    constexpr uint32_t kPictures = 100;
    constexpr uint32_t kPictureBytes = 2u << 20;
    Bytes store;
    for (uint32_t i = 0; i < kPictures; ++i) {
        // The outer record's length is 36 bytes, the 8-byte nested header and 17 + 2,097,152 bytes
        // of blip: 2,097,213 in all, its own header not counted.
        uint32_t blipLength = 17 + kPictureBytes;
        Bytes fbse(36, 0);
        fbse[0] = fbse[1] = 5;
        PutRecord(store, 2, 5, 0xF007, 36 + 8 + blipLength);
        store.insert(store.end(), fbse.begin(), fbse.end());
        PutRecord(store, 0, 0x46A, 0xF01D, blipLength);
        store.resize(store.size() + blipLength, static_cast<uint8_t>(i));
    }
    Bytes group;
    PutRecord(group, 15, 0, 0xF000, static_cast<uint32_t>(store.size() + 8));
    PutRecord(group, 15, kPictures, 0xF001, static_cast<uint32_t>(store.size()));
    group.insert(group.end(), store.begin(), store.end());
    // Assigning an empty vector gives up the builder's 200 MB, where clear() would keep the
    // capacity.
    store = Bytes();
    double held = 0;
    for (auto _ : state) {
        // Taken anew in each pass. Memory the allocator kept from an earlier tree may still be
        // resident and make the rise look smaller, so the largest rise is reported.
        double before = ResidentMegabytes();
        RefPtr<OfficeArtBase> tree = OfficeArtReader::ReadDrawingGroup(group);
        // What the tree holds: the picture bytes once, not once per level.
        held = std::max(held, ResidentMegabytes() - before);
        // Writing comes after the memory reading, so that the output buffer is not counted as held
        // by the tree.
        if (!tree || OfficeArtReader::WriteRecord(*tree).size() != group.size())
            state.SkipWithError("the store did not round-trip");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * group.size()));
    state.counters["input_MB"] = group.size() / 1048576.0;
    state.counters["tree_MB"] = held;
}
BENCHMARK(BM_PictureStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole road over one file named by KELMO_OFFICEART_FILE (the DOC that
// bench/officeart_doc_peer.py makes: 5,000 shapes and 200 MB of pictures):
// open, find the trees, read and write each, with the memory the reading
// holds above what the process held before.
void BM_NamedFile(benchmark::State& state)
{
    const char* path = std::getenv("KELMO_OFFICEART_FILE");
    if (!path || !*path) {
        state.SkipWithError("KELMO_OFFICEART_FILE names no file");
        return;
    }
    double held = 0;
    size_t trees = 0, bytes = 0;
    for (auto _ : state) {
        // The baseline is taken before the file is opened, so held covers the identity, the blocks
        // and the trees together.
        double before = ResidentMegabytes();
        RefPtr<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyFileAtPath(path, nullptr);
        if (!identity) {
            state.SkipWithError("the file does not open");
            return;
        }
        std::vector<OfficeArtBlock> blocks = OfficeArtFileBlocks::Find(*identity).blocks;
        trees = blocks.size();
        // Reset per pass: after the loop it holds the size of one pass, which is then multiplied
        // by the iterations.
        bytes = 0;
        // Keeps the trees alive together until the memory is read; freeing them one by one would
        // understate the total.
        std::vector<RefPtr<OfficeArtBase>> read;
        for (const OfficeArtBlock& block : blocks) {
            bytes += block.bytes.size();
            bool group = block.kind == OfficeArtBlock::Kind::DrawingGroup;
            read.push_back(
                group ? OfficeArtReader::ReadDrawingGroup(block.bytes) : OfficeArtReader::ReadDrawing(block.bytes));
        }
        held = std::max(held, ResidentMegabytes() - before);
        size_t written = 0;
        // A null tree adds 0, so a non-empty block that failed to parse leaves the total short of
        // bytes. The sums are compared, not the single trees.
        for (const RefPtr<OfficeArtBase>& tree : read)
            written += tree ? OfficeArtReader::WriteRecord(*tree).size() : 0;
        if (written != bytes)
            state.SkipWithError("a tree did not round-trip");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["trees"] = static_cast<double>(trees);
    state.counters["tree_bytes_MB"] = static_cast<double>(bytes) / 1048576.0;
    state.counters["held_MB"] = held;
}
BENCHMARK(BM_NamedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NestedToCap(benchmark::State& state)
{
    // Starts from one shape and adds an 8-byte group header per level, working outwards because a
    // header needs the size of what it encloses. Drawing() adds one more group record, so the
    // reader meets kMaxGroupDepth + 1 of them and is expected to accept that. The result is 112 +
    // 8 * kMaxGroupDepth bytes.
    Bytes nested = ShapeRecord(1025);
    for (uint32_t i = 0; i < OfficeArtLimits::kMaxGroupDepth; ++i) {
        Bytes outer;
        PutRecord(outer, 15, 0, 0xF003, static_cast<uint32_t>(nested.size()));
        outer.insert(outer.end(), nested.begin(), nested.end());
        nested = std::move(outer);
    }
    Bytes drawing = Drawing(nested);
    for (auto _ : state) {
        RefPtr<OfficeArtBase> tree = OfficeArtReader::ReadDrawing(drawing);
        if (!tree || OfficeArtReader::WriteRecord(*tree).size() != drawing.size())
            state.SkipWithError("the nested drawing did not round-trip");
    }
}
BENCHMARK(BM_NestedToCap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
