// The XLS record classes, read and written in one process, in bytes per
// second of workbook stream:
// - BM_HeaderWalk: the floor, a bare walk of the 4-byte record headers;
// - BM_Records: every record of a class the engine has read (continuations
//   joined) and written back;
// - BM_XlrdOpen: xlrd's open_workbook of the same files
//   (bench/xls_records_xlrd_peer.py), same run, its own time;
// each over the corpus's plain BIFF8 workbooks and over a workbook of
// 65,536 rows by 40 columns that the bench makes (ssconvert big.csv
// big.xls). Peak memory of this process and of the peer are counters.
// KELMO_SHARED_DIR names the folder holding corpus/; KELMO_SOURCE_DIR the
// repository (for the peer script; default the working directory).

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSRecordClasses.h"
#include "Platform/Foundation/String.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// The fallback is relative, so it depends on the directory the bench is started from.
std::string SharedDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return shared ? shared : "../shared";
}

std::string SourceDir()
{
    const char* source = std::getenv("KELMO_SOURCE_DIR");
    return source ? source : ".";
}

// Entry i of paths and entry i of streams are the same workbook. The paths serve the xlrd peer,
// the streams the in-process benchmarks, and bytes is the total length of the streams.
struct Set {
    std::vector<std::string> paths;
    std::vector<Ref<Data>> streams;
    uint64_t bytes = 0;
};

// Keeps a file only if it has a Workbook stream that starts with record number 0x0809; others are
// dropped silently and add nothing to the byte total.
void AddFile(Set& set, const std::string& path)
{
    Ref<String> name = String::CreateFromUTF8Lossy(path);
    uint32_t length = 0;
    RefPtr<Data> stream
        = CompoundFileHelper::ReadStreamFromCompoundFile(name.get(), String::Create(u"\\Workbook").get(), &length);
    // The order matters: the stream must exist and hold a whole 4-byte header before its first two
    // bytes are loaded.
    if (!stream || stream->Length() < 4 || LittleEndian::LoadU16(stream->Bytes()) != 0x0809)
        return;
    set.paths.push_back(path);
    set.bytes += stream->Length();
    set.streams.push_back(Ref<Data>(*stream));
}

const Set& Corpus()
{
    static Set set = [] {
        Set files;
        std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
        std::string line;
        // Reads the first line and drops it, so the loop starts at the second.
        std::getline(manifest, line);
        while (std::getline(manifest, line)) {
            std::vector<std::string> fields;
            std::stringstream row(line);
            // Splitting this way yields no field for an empty last column, so rows can come out
            // shorter than the header suggests.
            for (std::string field; std::getline(row, field, '\t');)
                fields.push_back(field);
            // The size tests guard the indexing. A row with fewer than nine fields is accepted
            // without the test for fuzzed files.
            if (fields.size() >= 4 && fields[1] == "xls" && fields[3] == "no"
                && (fields.size() < 9 || fields[8].find("fuzzed") == std::string::npos))
                AddFile(files, SharedDir() + "/corpus/" + fields[0]);
        }
        return files;
    }();
    return set;
}

// Makes the workbook on the first call only. If the folder cannot be made or the conversion fails,
// the set stays empty and the benchmarks report that there are no workbooks.
const Set& Big()
{
    static Set set = [] {
        Set files;
        // Has to be a writable array, because mkdtemp replaces the X characters in place.
        char folder[] = "/tmp/xls-record-bench-XXXXXX";
        if (!mkdtemp(folder))
            return files;
        std::string csv = std::string(folder) + "/big.csv", xls = std::string(folder) + "/big.xls";
        {
            // The enclosing block closes the file, which flushes it before ssconvert reads it.
            std::ofstream out(csv);
            for (int row = 0; row < 65536; ++row)
                for (int col = 0; col < 40; ++col)
                    out << (col % 4 == 3 ? "t" + std::to_string(row % 97) : std::to_string(row * 40 + col) + ".5")
                        << (col == 39 ? '\n' : ',');
        }
        std::string command
            = "ssconvert --export-type=Gnumeric_Excel:excel_biff8 " + csv + " " + xls + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            AddFile(files, xls);
        // Only the CSV is removed. The XLS has to stay on disk because XlrdOpen hands its path to
        // the peer.
        std::remove(csv.c_str());
        return files;
    }();
    return set;
}

void HeaderWalk(benchmark::State& state, const Set& set)
{
    if (set.streams.empty()) {
        state.SkipWithError("no workbooks");
        return;
    }
    for (auto _ : state) {
        uint64_t records = 0;
        for (const Ref<Data>& stream : set.streams) {
            const uint8_t* bytes = stream->Bytes();
            size_t length = stream->Length();
            // Each step passes the header and the body, so a record of length 16 moves 20 bytes
            // on. The bound is tested before each header is read, so a length that runs past the
            // end just stops the walk.
            for (size_t at = 0; at + 4 <= length; at += 4 + LittleEndian::LoadU16(bytes + at + 2))
                ++records;
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
}

// One helper and one output stream serve all records of a workbook. Records without a class are
// skipped, and those that fail to read are neither written nor counted, yet the throughput is
// still based on the full stream length.
void Records(benchmark::State& state, const Set& set)
{
    if (set.streams.empty()) {
        state.SkipWithError("no workbooks");
        return;
    }
    uint64_t records = 0;
    for (auto _ : state) {
        records = 0;
        for (const Ref<Data>& data : set.streams) {
            Ref<MemoryInputStream> stream
                = MemoryInputStream::Create(data->Bytes(), static_cast<uint32_t>(data->Length()));
            Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(data->Length()));
            while (stream->GetBytesRemaining() >= 4) {
                uint32_t start = stream->GetOffset();
                uint16_t number = stream->ReadUShort();
                uint16_t length = stream->ReadUShort();
                // A body longer than what remains, or record number 0x002F, ends this workbook's
                // walk; the next workbook still runs.
                if (stream->GetBytesRemaining() < length || number == 0x002F)
                    break;
                RefPtr<XLSRecord> record = XLSRecordClasses::Create(number);
                if (!record) {
                    stream->Skip(length);
                    continue;
                }
                if (record->ReadFromStreamWithContinueRecords(helper.get(), stream.get(), length)) {
                    record->WriteToStreamWithContinueRecords(number, helper.get(), out.get());
                    ++records;
                }
                // Moves to the end of the record if the reader stopped early: start 100 and length
                // 20 give offset 124. A reader that went further, having joined continuation
                // records, is left where it is, since moving back would read them twice.
                if (stream->GetOffset() < start + 4 + length)
                    stream->SetOffset(start + 4 + length);
            }
            benchmark::DoNotOptimize(out->GetData());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
    state.counters["records"] = static_cast<double>(records);
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is the high-water mark of the whole process, so it also
    // reflects benchmarks that ran earlier.
    state.counters["peak_KiB"] = static_cast<double>(usage.ru_maxrss);
}

void XlrdOpen(benchmark::State& state, const Set& set)
{
    if (set.paths.empty()) {
        state.SkipWithError("no workbooks");
        return;
    }
    // Built once for all iterations. The quotes keep a path with spaces as a single argument.
    std::string command = "/usr/bin/python3 " + SourceDir() + "/bench/xls_records_xlrd_peer.py";
    for (const std::string& path : set.paths)
        command += " '" + path + "'";
    double peak = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = 0;
        long kib = 0;
        // The peer must print its seconds and then its peak memory in KiB. Anything else fails the
        // benchmark, and the pipe is closed only if it was opened.
        if (!pipe || std::fscanf(pipe, "%lf %ld", &seconds, &kib) != 2) {
            if (pipe)
                pclose(pipe);
            state.SkipWithError("xlrd peer failed");
            return;
        }
        pclose(pipe);
        // Reports the time the peer measured, so starting the shell and the process is not charged
        // by this side. UseManualTime at registration requires this call in each iteration.
        state.SetIterationTime(seconds);
        peak = static_cast<double>(kib);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
    state.counters["peak_KiB"] = peak;
}

// The argument is evaluated when the benchmark runs, not at registration, so the corpus is loaded
// by the first benchmark that needs it, before its timed loop.
BENCHMARK_CAPTURE(HeaderWalk, corpus, Corpus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Records, corpus, Corpus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XlrdOpen, corpus, Corpus())->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// Registered after the corpus runs, so the big workbook is not yet in memory when the corpus peak
// is taken.
BENCHMARK_CAPTURE(HeaderWalk, big, Big())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Records, big, Big())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XlrdOpen, big, Big())->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main for the registered benchmarks, so a second one linked into the same program would
// clash.
BENCHMARK_MAIN();
