// Reading and writing a compound file of about 100 MB, against olefile
// (/usr/bin/python3) in the same run.
//
// The file: a "Workbook" stream of 60 MB, 40 streams of 1 MB in a storage,
// and 600 small streams (100 to 4000 bytes) in the mini stream.
//
// Opening without reading the streams (what kelmo info and extract do) is
// measured against a plain read of the same bytes: BM_OpenAndLoadWorkbook
// (open, check every chain, read the 60 MB Workbook stream) against
// BM_PlainReadOfWorkbookBytes (fread of those 60 MB from their offset into
// a buffer of their size), and BM_OpenAndList against the same plain read
// to show that listing touches only the tables.
//
// Peers: olefile reads every stream of the same file (its own timing, taken
// inside the Python process, so interpreter start-up is not counted); for
// writing, olefile cannot lay out a new file, so its nearest operation is
// write_stream, which overwrites every stream of an existing file in place
// with bytes of the same size.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct Fixture {
    std::vector<std::vector<uint8_t>> payloads;
    RefPtr<Data> bytes;
    std::string path;

    Fixture()
    {
        Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
        auto add = [&](const std::string& name, size_t size, CompoundFileStorage* parent) {
            payloads.emplace_back(size);
            std::vector<uint8_t>& bytes = payloads.back();
            for (size_t i = 0; i < size; ++i)
                bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 10) + payloads.size());
            CompoundFileStream* stream = file->CreateCompoundFileStream(String::CreateFromLatin1(name).get());
            stream->SetData(bytes.data(), static_cast<uint32_t>(size), false);
            stream->SetParent(parent);
        };
        payloads.reserve(700);
        add("Workbook", 60u << 20, nullptr);
        CompoundFileStorage* pool = file->CreateCompoundFileStorage(KSTR("ObjectPool"));
        for (int i = 0; i < 40; ++i)
            add("Object" + std::to_string(i), 1u << 20, pool);
        for (int i = 0; i < 600; ++i)
            add("Small" + std::to_string(i), 100 + (i * 37) % 3900, nullptr);
        bytes = CompoundFileHelper::WriteCompoundFileToData(file);
        path = (std::filesystem::temp_directory_path() / "kelmo-cfb-bench.cfb").string();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes->Bytes(), 1, bytes->Length(), out);
        std::fclose(out);
    }
    ~Fixture() { std::remove(path.c_str()); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ReadWholeFromMemory(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(fixture.bytes.get());
        if (!file)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bytes->Length()));
}

void BM_ReadWholeFromFile(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Ref<String> path = String::CreateFromLatin1(fixture.path);
    for (auto _ : state) {
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(path.get());
        if (!file)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bytes->Length()));
}

void BM_ReadOneStream(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Ref<String> path = String::CreateFromLatin1(fixture.path);
    uint32_t length = 0;
    for (auto _ : state) {
        RefPtr<Data> data = CompoundFileHelper::ReadStreamFromCompoundFile(path.get(), KSTR("\\Workbook"), &length);
        if (!data)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}

void BM_OpenAndList(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Ref<String> path = String::CreateFromLatin1(fixture.path);
    for (auto _ : state) {
        RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFile(path.get());
        if (!file) {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        for (uint32_t i = 0; i < file->GetObjectCount(); ++i)
            if (auto* stream = DynamicCast<CompoundFileStream>(file->GetObjectAt(i)))
                total += stream->GetReadableLength();
        benchmark::DoNotOptimize(total);
    }
}

void BM_OpenAndLoadWorkbook(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Ref<String> path = String::CreateFromLatin1(fixture.path);
    for (auto _ : state) {
        RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFile(path.get());
        auto* workbook
            = file ? DynamicCast<CompoundFileStream>(file->FindCompoundFileObject(KSTR("\\Workbook"))) : nullptr;
        if (!workbook || !CompoundFileHelper::LoadCompoundFileStream(*file, *workbook)) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(workbook->GetBytes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (60u << 20)));
}

// The peer: the Workbook's bytes, stored in one run right after the header,
// read with one fread into a buffer of their size.
void BM_PlainReadOfWorkbookBytes(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const size_t size = 60u << 20;
    for (auto _ : state) {
        std::FILE* in = std::fopen(fixture.path.c_str(), "rb");
        std::vector<uint8_t> buffer(size);
        bool ok = in && std::fseek(in, 512, SEEK_SET) == 0 && std::fread(buffer.data(), 1, size, in) == size;
        if (in)
            std::fclose(in);
        if (!ok || buffer[0] != fixture.payloads[0][0]) {
            state.SkipWithError("plain read failed");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_WriteToMemory(benchmark::State& state)
{
    Fixture& fixture = Shared();
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(fixture.bytes.get());
    for (auto _ : state) {
        RefPtr<Data> data = CompoundFileHelper::WriteCompoundFileToData(*file);
        if (!data)
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bytes->Length()));
}

void BM_WriteToFile(benchmark::State& state)
{
    Fixture& fixture = Shared();
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(fixture.bytes.get());
    Ref<String> path = String::CreateFromLatin1(fixture.path + ".out");
    for (auto _ : state) {
        if (!CompoundFileHelper::WriteCompoundFile(path.get(), *file))
            state.SkipWithError("write failed");
    }
    std::remove((fixture.path + ".out").c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bytes->Length()));
}

// Runs a Python snippet that prints its own elapsed seconds; the iteration
// takes that time.
void RunPeer(benchmark::State& state, const std::string& script)
{
    Fixture& fixture = Shared();
    if (std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0) {
        state.SkipWithError("python3-olefile not installed");
        return;
    }
    std::string command = "/usr/bin/python3 -c \"" + script + "\" '" + fixture.path + "'";
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = -1;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1 || seconds < 0) {
            if (pipe)
                ::pclose(pipe);
            state.SkipWithError("olefile run failed");
            return;
        }
        ::pclose(pipe);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bytes->Length()));
}

void BM_OlefileReadAllStreams(benchmark::State& state)
{
    RunPeer(state,
        "import sys, time, olefile\n"
        "t = time.perf_counter()\n"
        "o = olefile.OleFileIO(sys.argv[1])\n"
        "n = sum(len(o.openstream(p).read()) for p in o.listdir())\n"
        "o.close()\n"
        "print(time.perf_counter() - t)\n");
}

void BM_OlefileWriteAllStreams(benchmark::State& state)
{
    // Overwrites a copy of the file in place; the copy is made before timing.
    RunPeer(state,
        "import sys, time, shutil, olefile\n"
        "dst = sys.argv[1] + '.olefile'\n"
        "shutil.copyfile(sys.argv[1], dst)\n"
        "o = olefile.OleFileIO(dst)\n"
        "data = [(p, o.openstream(p).read()) for p in o.listdir()]\n"
        "o.close()\n"
        "t = time.perf_counter()\n"
        "o = olefile.OleFileIO(dst, write_mode=True)\n"
        "[o.write_stream(p, d) for p, d in data]\n"
        "o.close()\n"
        "print(time.perf_counter() - t)\n"
        "import os; os.remove(dst)\n");
}

} // namespace

BENCHMARK(BM_ReadWholeFromMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadWholeFromFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadOneStream)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenAndList)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenAndLoadWorkbook)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainReadOfWorkbookBytes)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OlefileReadAllStreams)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_WriteToMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteToFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OlefileWriteAllStreams)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
