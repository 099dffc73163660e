// ZIP archives: open plus inflate of every part of a generated XLSX-like
// package, and save (deflate everything and write the archive), each against
// raw zlib doing the same inflating or deflating (and CRC-32) of the same
// parts in the same run. Extraction of the one large worksheet (what `kelmo
// extract` does: open the package from the file's bytes, find the entry,
// inflate it and check its CRC-32) runs against raw zlib and libdeflate
// inflating the same entry's stored bytes into a block of its size. The
// argument is the package's uncompressed size in MiB. With KELMO_BENCH_ZIP_OUT set, the package is also written to that
// path for comparisons by hand (python3 -m zipfile, unzip -p, zip -6).

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct Part {
    std::string name;
    std::vector<uint8_t> bytes;
    bool compress = true;
};

std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Worksheet XML of about size bytes: numbers, shared-string references and
// formulas, as a spreadsheet program writes them.
std::vector<uint8_t> Sheet(size_t size, uint32_t seed)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    uint32_t x = seed;
    for (uint32_t row = 1; xml.size() < size; ++row) {
        xml += "<row r=\"" + std::to_string(row) + "\" spans=\"1:6\">";
        for (char column = 'A'; column <= 'F'; ++column) {
            x = x * 1103515245u + 12345u;
            std::string ref = std::string(1, column) + std::to_string(row);
            if (column == 'A')
                xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(x % 5000) + "</v></c>";
            else if (column == 'F')
                xml += "<c r=\"" + ref + "\"><f>SUM(B" + std::to_string(row) + ":E" + std::to_string(row) + ")</f><v>"
                    + std::to_string(x % 100000) + "</v></c>";
            else
                xml += "<c r=\"" + ref + "\" s=\"1\"><v>" + std::to_string((x >> 8) % 1000000) + "."
                    + std::to_string(x % 100) + "</v></c>";
        }
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return Text(xml);
}

std::vector<uint8_t> SharedStrings(size_t size)
{
    std::string xml = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (uint32_t i = 0; xml.size() < size; ++i)
        xml += "<si><t>Customer " + std::to_string(i * 7919 % 100003) + " of region " + std::to_string(i % 17)
            + "</t></si>";
    xml += "</sst>";
    return Text(xml);
}

std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> out(size);
    uint32_t x = 99;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

// The parts of a package of about mib MiB uncompressed.
const std::vector<Part>& Parts(int mib)
{
    static std::map<int, std::vector<Part>> s_cache;
    std::vector<Part>& parts = s_cache[mib];
    if (!parts.empty())
        return parts;
    const size_t total = static_cast<size_t>(mib) << 20;
    parts.push_back({ "[Content_Types].xml",
        Text("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
             "ContentType=\"application/xml\"/></Types>") });
    parts.push_back({ "_rels/.rels",
        Text("<Relationships><Relationship Id=\"rId1\" Target=\"xl/workbook.xml\"/></Relationships>") });
    parts.push_back({ "xl/workbook.xml",
        Text("<workbook><sheets><sheet name=\"Data\" sheetId=\"1\"/><sheet name=\"More\" "
             "sheetId=\"2\"/></sheets></workbook>") });
    parts.push_back({ "xl/styles.xml", SharedStrings(64 * 1024) });
    parts.push_back({ "xl/sharedStrings.xml", SharedStrings(total / 10) });
    parts.push_back({ "xl/worksheets/sheet1.xml", Sheet(total * 6 / 10, 1) });
    parts.push_back({ "xl/worksheets/sheet2.xml", Sheet(total * 25 / 100, 2) });
    parts.push_back({ "xl/media/image1.png", Noise(512 * 1024), false });
    return parts;
}

std::vector<uint8_t> Package(int mib)
{
    Ref<MutableArray> entries = MutableArray::Create();
    for (const Part& part : Parts(mib))
        entries->Add(ZipHelper::CreateZippedFile(
            String::Create(std::u16string(part.name.begin(), part.name.end())).get(), part.bytes, part.compress)
                         .get());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(10240);
    if (!ZipHelper::WriteZipFileToStream(out.get(), entries.get()))
        std::abort();
    return out->GetData()->Vector();
}

const std::vector<uint8_t>& CachedPackage(int mib)
{
    static std::map<int, std::vector<uint8_t>> s_cache;
    std::vector<uint8_t>& bytes = s_cache[mib];
    if (bytes.empty()) {
        bytes = Package(mib);
        if (const char* out = std::getenv("KELMO_BENCH_ZIP_OUT"))
            std::ofstream(std::string(out) + "-" + std::to_string(mib) + ".xlsx", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return bytes;
}

int64_t TotalSize(int mib)
{
    int64_t total = 0;
    for (const Part& part : Parts(mib))
        total += static_cast<int64_t>(part.bytes.size());
    return total;
}

void OpenAndInflateAll(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    const std::vector<uint8_t>& package = CachedPackage(mib);
    for (auto _ : state) {
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(package.data(), static_cast<uint32_t>(package.size()));
        for (uint32_t i = 0; i < zip->GetCount(); ++i) {
            RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(i));
            benchmark::DoNotOptimize(bytes.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(mib));
    state.counters["package_MiB"] = static_cast<double>(package.size()) / (1 << 20);
}

// The peer: raw inflate and CRC-32 of each entry, its stored bytes and
// sizes found beforehand, into a block of the known size.
void RawZlibInflateAll(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    const std::vector<uint8_t>& package = CachedPackage(mib);
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(package.data(), static_cast<uint32_t>(package.size()));
    for (auto _ : state) {
        for (uint32_t i = 0; i < zip->GetCount(); ++i) {
            const ZippedFile* entry = zip->GetZippedFileAt(i);
            std::span<const uint8_t> stored = entry->GetFileData()->GetBytes();
            std::vector<uint8_t> out(entry->GetUncompressedSize());
            if (entry->GetCompressionMethod() == kZipMethodDeflated) {
                z_stream z {};
                inflateInit2(&z, -15);
                z.next_in = const_cast<Bytef*>(stored.data());
                z.avail_in = static_cast<uInt>(stored.size());
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                if (inflate(&z, Z_FINISH) != Z_STREAM_END)
                    std::abort();
                inflateEnd(&z);
            } else {
                std::copy(stored.begin(), stored.end(), out.begin());
            }
            benchmark::DoNotOptimize(crc32_z(0, out.data(), out.size()));
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(mib));
}

void Save(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    const std::vector<Part>& parts = Parts(mib);
    for (auto _ : state) {
        Ref<MutableArray> entries = MutableArray::Create();
        for (const Part& part : parts)
            entries->Add(ZipHelper::CreateZippedFile(
                String::Create(std::u16string(part.name.begin(), part.name.end())).get(), part.bytes, part.compress)
                             .get());
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(10240);
        if (!ZipHelper::WriteZipFileToStream(out.get(), entries.get()))
            std::abort();
        benchmark::DoNotOptimize(out->GetData());
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(mib));
}

// The entry extracted by the benchmarks below: 60% of the package.
constexpr char16_t kLargeEntry[] = u"xl/worksheets/sheet1.xml";

// kelmo extract's work on the file's bytes in memory.
void ExtractOneEntry(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    Ref<Data> file = Data::Create(std::span<const uint8_t>(CachedPackage(mib)));
    Ref<String> name = String::Create(kLargeEntry);
    uint64_t size = 0;
    for (auto _ : state) {
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(file);
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(zip ? zip->FindZippedFile(name.get()) : nullptr);
        if (!bytes)
            std::abort();
        size = bytes->Length();
        benchmark::DoNotOptimize(bytes->Bytes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["entry_MiB"] = static_cast<double>(size) / (1 << 20);
}

// The same from the file on disk (in the page cache), as kelmo runs it.
void ExtractOneEntryFromFile(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    const std::vector<uint8_t>& package = CachedPackage(mib);
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kelmo-zip-bench-" + std::to_string(mib) + ".xlsx");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
    Ref<String> file = String::CreateFromUTF8Lossy(path.string());
    Ref<String> name = String::Create(kLargeEntry);
    uint64_t size = 0;
    for (auto _ : state) {
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFile(file.get());
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(zip ? zip->FindZippedFile(name.get()) : nullptr);
        if (!bytes)
            std::abort();
        size = bytes->Length();
        benchmark::DoNotOptimize(bytes->Bytes());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The large entry's stored bytes and size, found beforehand.
struct StoredEntry {
    std::vector<uint8_t> stored;
    size_t size = 0;
};

const StoredEntry& LargeEntry(int mib)
{
    static std::map<int, StoredEntry> s_cache;
    StoredEntry& entry = s_cache[mib];
    if (entry.stored.empty()) {
        const std::vector<uint8_t>& package = CachedPackage(mib);
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(package.data(), static_cast<uint32_t>(package.size()));
        Ref<String> name = String::Create(kLargeEntry);
        const ZippedFile* found = zip ? zip->FindZippedFile(name.get()) : nullptr;
        if (!found || found->GetCompressionMethod() != kZipMethodDeflated)
            std::abort();
        std::span<const uint8_t> bytes = found->GetFileData()->GetBytes();
        entry.stored.assign(bytes.begin(), bytes.end());
        entry.size = found->GetUncompressedSize();
    }
    return entry;
}

// Peer: zlib's inflate of the entry in one call into a block of its size,
// without the CRC-32 that extraction also computes.
void RawZlibInflateOneEntry(benchmark::State& state)
{
    const StoredEntry& entry = LargeEntry(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<uint8_t> out(entry.size);
        z_stream z {};
        inflateInit2(&z, -15);
        z.next_in = const_cast<Bytef*>(entry.stored.data());
        z.avail_in = static_cast<uInt>(entry.stored.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END)
            std::abort();
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.size));
}

// Peer: libdeflate's inflate of the same, also without the CRC-32.
void LibdeflateInflateOneEntry(benchmark::State& state)
{
    const StoredEntry& entry = LargeEntry(static_cast<int>(state.range(0)));
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        std::vector<uint8_t> out(entry.size);
        if (libdeflate_deflate_decompress(d, entry.stored.data(), entry.stored.size(), out.data(), out.size(), nullptr)
            != LIBDEFLATE_SUCCESS)
            std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.size));
}

// The peer: raw deflate at the same level and CRC-32 of each part into one
// block of the bound's size, with no archive around them.
void RawZlibDeflateAll(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    const std::vector<Part>& parts = Parts(mib);
    for (auto _ : state) {
        for (const Part& part : parts) {
            benchmark::DoNotOptimize(crc32_z(0, part.bytes.data(), part.bytes.size()));
            if (!part.compress) {
                std::vector<uint8_t> copy(part.bytes);
                benchmark::DoNotOptimize(copy.data());
                continue;
            }
            z_stream z {};
            deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(part.bytes.size())));
            z.next_in = const_cast<Bytef*>(part.bytes.data());
            z.avail_in = static_cast<uInt>(part.bytes.size());
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            if (deflate(&z, Z_FINISH) != Z_STREAM_END)
                std::abort();
            deflateEnd(&z);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(mib));
}

} // namespace

BENCHMARK(ExtractOneEntry)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractOneEntryFromFile)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(RawZlibInflateOneEntry)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(LibdeflateInflateOneEntry)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndInflateAll)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(RawZlibInflateAll)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(RawZlibDeflateAll)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
