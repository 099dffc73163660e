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
BENCHMARK(BM_IstreambufIterator)->Arg(52)->Unit(benchmark::kMillisecond);
