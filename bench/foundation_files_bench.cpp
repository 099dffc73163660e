// Whole-file reads: FileManager::ReadFileData (the one reader every command
// uses) against plain read loops on the same file in the same run: into a
// fresh buffer of the file's size (what any whole-file read must at least
// do), and into one reused 128 KiB buffer that is thrown away (what
// `cat FILE > /dev/null` does). The old way, istreambuf_iterator into a
// vector, is shown for reference. The argument is the file's size in MiB;
// the file sits in the page cache, so this measures copying, not the disk.

#include "Platform/Foundation/FileManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace kelmo;

namespace {

// One file per size, made once and removed at exit.
const std::string& FileOfSize(int64_t mebibytes)
{
    static std::vector<std::pair<int64_t, std::string>> files;
    for (const auto& [size, path] : files)
        if (size == mebibytes)
            return path;
    std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/kelmo-read-bench-"
        + std::to_string(mebibytes) + "-" + std::to_string(::getpid());
    std::vector<char> block(1 << 20);
    uint32_t x = 1;
    for (char& c : block) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    {
        std::ofstream out(path, std::ios::binary);
        for (int64_t i = 0; i < mebibytes; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    static struct Cleanup {
        ~Cleanup()
        {
            for (const auto& [size, path] : files)
                ::unlink(path.c_str());
        }
    } cleanup;
    files.emplace_back(mebibytes, path);
    return files.back().second;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * state.range(0) * (int64_t(1) << 20));
}

void BM_ReadFileData(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    for (auto _ : state) {
        RefPtr<Data> data = FileManager::ReadFileData(path, UINT32_MAX);
        if (!data)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data.get());
    }
    SetBytes(state);
}

void BM_ReadLoopIntoFreshBuffer(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    size_t size = static_cast<size_t>(state.range(0)) << 20;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
        size_t got = 0;
        ssize_t n;
        while (got < size && (n = ::read(fd, buffer.get() + got, size - got)) > 0)
            got += static_cast<size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
    }
    SetBytes(state);
}

void BM_ReadLoopDiscarded(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    std::vector<uint8_t> buffer(128 * 1024);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        while (::read(fd, buffer.data(), buffer.size()) > 0) { }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    SetBytes(state);
}

// Reads the file into memory of the process's own, the block given.
bool ReadInto(const std::string& path, uint8_t* bytes, size_t size)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    size_t got = 0;
    ssize_t n;
    while (got < size && (n = ::read(fd, bytes + got, size - got)) > 0)
        got += static_cast<size_t>(n);
    ::close(fd);
    return got == size;
}

// The floor of any read that keeps the bytes: one buffer of the file's size
// made and touched once, so only the kernel's copy is timed.
void BM_ReadIntoReusedBuffer(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    size_t size = static_cast<size_t>(state.range(0)) << 20;
    std::vector<uint8_t> buffer(size, 1);
    for (auto _ : state) {
        if (!ReadInto(path, buffer.data(), size))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    SetBytes(state);
}

// A fresh anonymous mapping in 2 MiB pages, faulted in by one call before
// the read (MADV_POPULATE_WRITE) instead of page by page during it.
void BM_ReadIntoPopulatedHugeMapping(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    size_t size = static_cast<size_t>(state.range(0)) << 20;
    size_t mapped = (size + (2u << 20) - 1) & ~size_t((2u << 20) - 1);
    for (auto _ : state) {
        void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ::madvise(p, mapped, MADV_HUGEPAGE);
        if (::madvise(p, mapped, MADV_POPULATE_WRITE) != 0)
            state.SkipWithError("MADV_POPULATE_WRITE refused");
        if (!ReadInto(path, static_cast<uint8_t*>(p), size))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(p);
        ::munmap(p, mapped);
    }
    SetBytes(state);
}

// A fresh anonymous mapping in 4 KiB pages, populated by mmap itself.
void BM_ReadIntoMapPopulate(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    size_t size = static_cast<size_t>(state.range(0)) << 20;
    for (auto _ : state) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (!ReadInto(path, static_cast<uint8_t*>(p), size))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(p);
        ::munmap(p, size);
    }
    SetBytes(state);
}

// The file itself mapped (private, populated from the page cache): no copy
// and no zeroing, but a file another process shortens raises SIGBUS at the
// next touch of a lost page.
void BM_MapFilePrivatePopulated(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    size_t size = static_cast<size_t>(state.range(0)) << 20;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        ::close(fd);
        if (p == MAP_FAILED)
            state.SkipWithError("mmap failed");
        benchmark::DoNotOptimize(p);
        ::munmap(p, size);
    }
    SetBytes(state);
}

void BM_IstreambufIterator(benchmark::State& state)
{
    const std::string& path = FileOfSize(state.range(0));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state);
}

} // namespace

BENCHMARK(BM_ReadFileData)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLoopIntoFreshBuffer)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLoopDiscarded)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoReusedBuffer)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoPopulatedHugeMapping)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoMapPopulate)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFilePrivatePopulated)->Arg(1)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IstreambufIterator)->Arg(52)->Unit(benchmark::kMillisecond);
