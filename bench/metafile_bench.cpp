// Windows metafiles: reading alone (records per second) and reading with
// drawing at 512 px through the app's canvas, for each corpus .wmf and for a
// large metafile of 100,000 polygons written here; against libwmf's wmf2gd
// and ImageMagick's convert as whole processes on the same files at the
// same size, in the same run.
//
// Enhanced metafiles the same way, for each corpus .emf and for a large one
// LibreOffice exports from a dense SVG written here; against LibreOffice's
// --convert-to png as a whole process, whose start-up is measured on a
// metafile of one record in the same run, to be taken off.

#include "App/Classes/UI/Canvas/UIEMF.h"
#include "App/Classes/UI/Canvas/UIWMF.h"
#include "Engine/OfficeBinary/EMFHelper.h"
#include "Engine/OfficeBinary/WMFHelper.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

// The size for the app's own drawing only. The peers' command lines spell 512 themselves, so a
// change here has to be made there too.
constexpr int kSide = 512;
constexpr int kPolygons = 100000;
const char* kLargePath = "/tmp/kelmo-metafile-bench-large.wmf";

// Low byte first whatever the host's byte order: 0x0324 goes out as 24 03.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

// A metafile of kPolygons coloured triangles, a brush for each tenth.
std::vector<uint8_t> LargeMetafile()
{
    // The header is nine words: six here, then the two of the largest record and one more. The
    // fourth and fifth, the file's size, stay zero until every record is written.
    std::vector<uint8_t> out;
    for (uint16_t w : { 1, 9, 0x300, 0, 0, 2 })
        Put16(out, w);
    Put32(out, 0);
    Put16(out, 0);
    // A record's size counts words, its own two and the function's one included, hence the 3: a
    // polygon with seven words of parameters says 10.
    auto record = [&](uint16_t function, std::vector<uint16_t> words) {
        Put32(out, uint32_t(3 + words.size()));
        Put16(out, function);
        for (uint16_t w : words)
            Put16(out, w);
    };
    record(0x020B, { 0, 0 });
    record(0x020C, { 10000, 10000 });
    for (int i = 0; i < kPolygons; ++i) {
        // Deleting object 0 frees its slot, and a new brush takes the lowest free slot, so the
        // select can name 0 every time and the header's two object slots are enough. The uint16_t
        // cast wraps the colour's low word: i = 2000 gives 74000, stored as 8464.
        if (i % 10 == 0) {
            record(0x01F0, { 0 });
            record(0x02FC, { 0, uint16_t(i * 37), uint16_t(i % 251), 0 });
            record(0x012D, { 0 });
        }
        // The corners wrap at 9900 because each triangle reaches 100 further right and down: the
        // furthest point is 9899 + 100 = 9999, still inside the 10000 x 10000 window set above.
        const uint16_t x = uint16_t((i * 97) % 9900), y = uint16_t((i * 61) % 9900);
        record(0x0324, { 3, x, y, uint16_t(x + 100), y, x, uint16_t(y + 100) });
    }
    record(0x0000, {});
    // The header's size in words and largest record, which libwmf checks.
    const uint32_t words = uint32_t(out.size() / 2);
    // 9 header words, 10 for the window, 150,000 for the brushes, 1,000,000 for the polygons and 3
    // for the end make 1,150,022, or 0x118C46, so the bytes are 46 8C 11 00. The size is computed
    // from the vector, but the 10 below is fixed: it must follow any change that makes a longer
    // record than the polygon's.
    out[6] = uint8_t(words);
    out[7] = uint8_t(words >> 8);
    out[8] = uint8_t(words >> 16);
    out[9] = uint8_t(words >> 24);
    out[12] = 10;
    return out;
}

// The readers here work from the bytes in memory, so no disk access is timed; the peers are given
// the path.
struct Picture {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Built once, on the first call, and not changed after, because the benchmarks' arguments are
// indexes into it. The large metafile is always index 0; corpus files follow in the order the
// directory walk finds them.
std::vector<Picture>& Pictures()
{
    static std::vector<Picture> pictures = [] {
        std::vector<Picture> out;
        std::vector<uint8_t> large = LargeMetafile();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a peer opens it. The bytes are moved into the list only after this write.
        std::ofstream(kLargePath, std::ios::binary).write(reinterpret_cast<const char*>(large.data()), large.size());
        out.push_back({ kLargePath, std::move(large) });
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::filesystem::path corpus = std::filesystem::path(shared ? shared : "../shared") / "corpus";
        std::error_code error;
        // With the error code passed, a missing corpus gives the end iterator instead of throwing,
        // and the list then holds just the large metafile.
        for (auto it = std::filesystem::recursive_directory_iterator(corpus, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() != ".wmf")
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            out.push_back({ it->path().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) });
        }
        return out;
    }();
    return pictures;
}

void BM_Read(benchmark::State& state)
{
    const Picture& picture = Pictures()[size_t(state.range(0))];
    state.SetLabel(std::filesystem::path(picture.path).filename().string());
    size_t records = 0;
    for (auto _ : state) {
        RefPtr<WMFObject> wmf
            = WMFHelper::ReadFromWMFData(picture.bytes.data(), uint32_t(picture.bytes.size()), nullptr);
        // A file the reader returns null for adds nothing, so it shows as 0 records per second
        // rather than stopping the run.
        records += wmf ? wmf->m_pRecords.size() : 0;
        benchmark::DoNotOptimize(wmf);
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

void BM_ReadAndDraw(benchmark::State& state)
{
    const Picture& picture = Pictures()[size_t(state.range(0))];
    state.SetLabel(std::filesystem::path(picture.path).filename().string());
    for (auto _ : state) {
        // Read again on every pass, so this time includes BM_Read's; the difference between the
        // two is the drawing.
        RefPtr<WMFObject> wmf
            = WMFHelper::ReadFromWMFData(picture.bytes.data(), uint32_t(picture.bytes.size()), nullptr);
        RefPtr<GraphicsContext> image = UIWMF::CGImageFromWMFObject(wmf.get(), kSide, kSide);
        benchmark::DoNotOptimize(image);
    }
}

// A whole process of a peer, drawing the picture at 512 px.
void RunPeer(benchmark::State& state, const char* format)
{
    const Picture& picture = Pictures()[size_t(state.range(0))];
    state.SetLabel(std::filesystem::path(picture.path).filename().string());
    char command[2048];
    std::snprintf(command, sizeof command, format, picture.path.c_str());
    for (auto _ : state) {
        // The child's work is not in this process's CPU time, so the real time is the figure to
        // compare. A peer that is not installed makes the shell return non-zero, and is reported
        // as an error instead of as a very fast run.
        if (std::system(command) != 0) {
            state.SkipWithError("the peer failed");
            return;
        }
    }
}

void BM_Wmf2gd(benchmark::State& state)
{
    RunPeer(state,
        "wmf2gd -t png --maxwidth=512 --maxheight=512 --maxpect -o /tmp/kelmo-metafile-bench.png '%s' "
        ">/dev/null 2>&1");
}

void BM_ImageMagick(benchmark::State& state)
{
    RunPeer(state, "convert '%s' -resize 512x512 /tmp/kelmo-metafile-bench.png >/dev/null 2>&1");
}

// Apply calls this while the benchmarks are being registered, before main, so the large file is
// written and the corpus read even when a filter leaves these benchmarks out.
void Each(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < Pictures().size(); ++i)
        b->Arg(int64_t(i));
    b->Unit(benchmark::kMillisecond);
}

// ---- Enhanced metafiles ----

const char* kEMFDir = "/tmp/kelmo-metafile-bench-emf";

// An SVG of 1,200 coloured shapes and paths, of which LibreOffice writes
// about 10^5 records.
void WriteDenseSVG(const std::string& path)
{
    std::ofstream out(path);
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>\n";
    for (int i = 0; i < 1200; ++i) {
        const int x = (i * 97) % 990, y = (i * 61) % 990;
        // Each coloured shape ends by setting the stream back to std::dec; otherwise the next
        // shape's coordinates would be written in hex.
        if (i % 3 == 0)
            out << "<rect x='" << x << "' y='" << y << "' width='9' height='7' fill='#" << std::hex
                << ((i * 2654435761u) & 0xFFFFFF) << std::dec << "'/>\n";
        else if (i % 3 == 1)
            out << "<circle cx='" << x << "' cy='" << y << "' r='4' fill='none' stroke='#" << std::hex
                << ((i * 40503u) & 0xFFFFFF) << std::dec << "'/>\n";
        else
            out << "<path d='M" << x << " " << y << " c 3 -5 6 5 9 0' stroke='black' fill='none'/>\n";
    }
    out << "</svg>\n";
}

// A header and EMR_EOF: what LibreOffice's start-up alone costs.
std::vector<uint8_t> OneRecordEMF()
{
    std::vector<uint8_t> out;
    // 27 values of four bytes give the 108 bytes the header states: 88 for the header record and
    // 20 for the end record, which repeats its size as its last value.
    for (uint32_t v : { 1u, 88u, 0u, 0u, 99u, 99u, 0u, 0u, 2646u, 2646u, 0x464D4520u, 0x10000u, 108u, 2u, 1u, 0u, 0u,
             0u, 1024u, 768u, 320u, 240u, 14u, 20u, 0u, 16u, 20u })
        Put32(out, v);
    return out;
}

// Index 0 is the start-up metafile. The dense one is index 1 only if LibreOffice could export it;
// without it the corpus files move up by one, so go by the label and not the number when comparing
// runs.
std::vector<Picture>& EMFPictures()
{
    static std::vector<Picture> pictures = [] {
        std::vector<Picture> out;
        std::filesystem::create_directories(kEMFDir);
        const std::string one = std::string(kEMFDir) + "/one.emf";
        std::vector<uint8_t> bytes = OneRecordEMF();
        std::ofstream(one, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        out.push_back({ one, bytes });
        const std::string svg = std::string(kEMFDir) + "/dense.svg";
        WriteDenseSVG(svg);
        // The cd makes LibreOffice write dense.emf beside the SVG, where it is read back below.
        const std::string command
            = "cd " + std::string(kEMFDir) + " && soffice --headless --convert-to emf dense.svg >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(std::string(kEMFDir) + "/dense.emf", std::ios::binary);
            std::vector<uint8_t> dense((std::istreambuf_iterator<char>(in)), {});
            if (!dense.empty())
                out.push_back({ std::string(kEMFDir) + "/dense.emf", std::move(dense) });
        }
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::filesystem::path corpus = std::filesystem::path(shared ? shared : "../shared") / "corpus";
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(corpus, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() != ".emf")
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            out.push_back({ it->path().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) });
        }
        return out;
    }();
    return pictures;
}

void BM_EMFRead(benchmark::State& state)
{
    const Picture& picture = EMFPictures()[size_t(state.range(0))];
    state.SetLabel(std::filesystem::path(picture.path).filename().string());
    size_t records = 0;
    for (auto _ : state) {
        RefPtr<EMFObject> emf
            = EMFHelper::ReadFromEMFData(picture.bytes.data(), uint32_t(picture.bytes.size()), nullptr);
        records += emf ? emf->m_pRecords.size() : 0;
        benchmark::DoNotOptimize(emf);
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

void BM_EMFReadAndDraw(benchmark::State& state)
{
    const Picture& picture = EMFPictures()[size_t(state.range(0))];
    state.SetLabel(std::filesystem::path(picture.path).filename().string());
    for (auto _ : state) {
        RefPtr<EMFObject> emf
            = EMFHelper::ReadFromEMFData(picture.bytes.data(), uint32_t(picture.bytes.size()), nullptr);
        RefPtr<GraphicsContext> image = UIEMF::CGImageFromEMFObject(emf.get(), kSide, kSide);
        benchmark::DoNotOptimize(image);
    }
}

void BM_LibreOfficePNG(benchmark::State& state)
{
    const Picture& picture = EMFPictures()[size_t(state.range(0))];
    state.SetLabel(std::filesystem::path(picture.path).filename().string());
    const std::string command = "soffice --headless --convert-to png --outdir /tmp/kelmo-metafile-bench-lo '"
        + picture.path + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the peer failed");
            return;
        }
    }
}

void EachEMF(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < EMFPictures().size(); ++i)
        b->Arg(int64_t(i));
    b->Unit(benchmark::kMillisecond);
}

// The first of these registrations builds the list, which runs LibreOffice once for the export
// before any benchmark starts.
BENCHMARK(BM_EMFRead)->Apply(EachEMF);
BENCHMARK(BM_EMFReadAndDraw)->Apply(EachEMF);
// Three fixed runs, since every iteration starts a whole office process; otherwise the library
// would choose the count.
BENCHMARK(BM_LibreOfficePNG)->Apply(EachEMF)->Iterations(3);

BENCHMARK(BM_Read)->Apply(Each);
BENCHMARK(BM_ReadAndDraw)->Apply(Each);
BENCHMARK(BM_Wmf2gd)->Apply(Each);
BENCHMARK(BM_ImageMagick)->Apply(Each);

} // namespace
