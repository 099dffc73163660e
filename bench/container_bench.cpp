// The container's file system and bus against their floors, in one run:
// whole-file write and read of 1 MB and 100 MB against cp, 10,000 status
// calls against stat(2), a 10,000-name listing against readdir and ls -f,
// and requests with a 1 MB attachment against the same bytes sent over a
// socket pair.
//   build/bench/bench/container_bench

#include "Platform/Container/ContainerBus.h"
#include "Platform/Container/ContainerRoot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Measures the container's file calls and its bus beside system calls, small programs and a socket
// pair working on the same host folder. The benchmarks share the BenchRoot that Root returns:
// container code addresses files by paths inside it, while the peers reach the same files through
// BenchRoot::host. Spawn runs the external programs, and their start-up is part of the time. The
// environ declaration is needed because POSIX leaves it to the program, and posix_spawnp takes it
// as the child's environment.
extern char** environ;

namespace kelmo {
namespace {

struct BenchRoot {
    BenchRoot()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // literal. The container root goes one level below the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-container-bench-XXXXXX").string();
        parent = ::mkdtemp(pattern.data());
        root = ContainerRoot::Open(parent + "/root");
    }
    ~BenchRoot()
    {
        root.reset();
        std::error_code ignored;
        std::filesystem::remove_all(parent, ignored);
    }
    // Maps a container path to the host by plain joining, so the argument has to begin with a
    // slash: "/Documents/cp.bin" becomes parent + "/root/Documents/cp.bin".
    std::string host(const std::string& containerPath) const { return parent + "/root" + containerPath; }
    std::string parent;
    std::unique_ptr<ContainerRoot> root;
};

BenchRoot& Root()
{
    // Built at the first call and then shared, so files written by one benchmark are there for the
    // ones that run after it.
    static BenchRoot* root = new BenchRoot();
    return *root;
}

// Runs a program found through PATH and waits for it. The result is the raw wait status, 0 for a
// clean exit with code 0, or -1 when the program could not be started.
int Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array has to end with a null pointer. The other entries point into argv's
    // strings, which the caller keeps alive for the length of the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to /dev/null, so the listing from ls costs no terminal or pipe time.
    // Standard error is left as it is.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

std::vector<uint8_t> Bytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // Keeps the low byte of i * 131 + 7: index 2 gives 269, stored as 13. Since 131 is odd, 256
    // neighbouring bytes take 256 different values, so the data is not one repeated byte.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 131 + 7);
    return bytes;
}

void BM_WholeFileWrite(benchmark::State& state)
{
    const ContainerFileSystem& fs = Root().root->fileSystem();
    std::vector<uint8_t> bytes = Bytes(size_t(state.range(0)));
    for (auto _ : state) {
        // The same path is written each time, so after the first iteration the call replaces an
        // existing file of equal size.
        if (!fs.writeFile("/Documents/write.bin", bytes))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WholeFileWrite)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

void BM_WholeFileRead(benchmark::State& state)
{
    const ContainerFileSystem& fs = Root().root->fileSystem();
    // Written ahead of the loop, so reading alone is timed.
    fs.writeFile("/Documents/read.bin", Bytes(size_t(state.range(0))));
    for (auto _ : state) {
        auto bytes = fs.readFile("/Documents/read.bin");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WholeFileRead)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

// cp reads the file and writes the copy (no fsync): the floor of both.
void BM_PeerCp(benchmark::State& state)
{
    const ContainerFileSystem& fs = Root().root->fileSystem();
    fs.writeFile("/Documents/cp.bin", Bytes(size_t(state.range(0))));
    std::string from = Root().host("/Documents/cp.bin");
    std::string to = Root().host("/Documents/cp-copy.bin");
    for (auto _ : state)
        Spawn({ "cp", from, to });
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PeerCp)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

void BM_Status10000(benchmark::State& state)
{
    const ContainerFileSystem& fs = Root().root->fileSystem();
    fs.createFolder("/Documents/deep/er/still");
    fs.writeFile("/Documents/deep/er/still/f", Bytes(10));
    for (auto _ : state) {
        // One iteration is 10,000 calls, so a reported 5 ms means 500 ns a call. The nested
        // folders give the path several components to resolve.
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(fs.status("/Documents/deep/er/still/f"));
    }
}
BENCHMARK(BM_Status10000)->Unit(benchmark::kMillisecond);

void BM_PeerStat10000(benchmark::State& state)
{
    // The file is the one BM_Status10000 writes into the shared root. Benchmarks run in the order
    // they are registered, so that one has to stay ahead of this one.
    std::string path = Root().host("/Documents/deep/er/still/f");
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            struct stat st;
            benchmark::DoNotOptimize(::stat(path.c_str(), &st));
        }
    }
}
BENCHMARK(BM_PeerStat10000)->Unit(benchmark::kMillisecond);

void MakeNames()
{
    // The listing benchmarks all call this, and the flag lets the first call do the work and the
    // rest return at once.
    static bool made = false;
    if (made)
        return;
    made = true;
    const ContainerFileSystem& fs = Root().root->fileSystem();
    fs.createFolder("/Documents/many");
    for (int i = 0; i < 10000; ++i) {
        // 7919 shares no factor with 10,000, so the products modulo 10,000 hit each number once: i
        // = 1 gives 7919 and i = 2 gives 5838. The folder ends up with 10,000 distinct names
        // created out of order.
        std::string path = Root().host("/Documents/many/name-" + std::to_string(i * 7919 % 10000));
        FILE* file = std::fopen(path.c_str(), "w");
        if (file)
            std::fclose(file);
    }
}

void BM_List10000(benchmark::State& state)
{
    MakeNames();
    const ContainerFileSystem& fs = Root().root->fileSystem();
    for (auto _ : state) {
        auto names = fs.list("/Documents/many");
        // The exact count requires a listing without "." and "..", and nothing else may be put in
        // this folder.
        if (!names || names->size() != 10000)
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_List10000)->Unit(benchmark::kMillisecond);

void BM_PeerReaddir10000(benchmark::State& state)
{
    MakeNames();
    std::string path = Root().host("/Documents/many");
    for (auto _ : state) {
        DIR* dir = ::opendir(path.c_str());
        size_t count = 0;
        while (dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PeerReaddir10000)->Unit(benchmark::kMillisecond);

void BM_PeerLsF10000(benchmark::State& state)
{
    MakeNames();
    std::string path = Root().host("/Documents/many");
    for (auto _ : state)
        Spawn({ "ls", "-f", path });
}
BENCHMARK(BM_PeerLsF10000)->Unit(benchmark::kMillisecond);

// A request with a 1 MB attachment to a peer on the bus, until the peer
// has read the request and the copy's bytes.
void BM_Request1MB(benchmark::State& state)
{
    ContainerPolicy policy(Root().root->fileSystem());
    ContainerBus bus(*Root().root, policy, "org.kelmo.bench");
    if (!bus.start()) {
        state.SkipWithError("bus did not start");
        return;
    }
    auto peer = ContainerBusClient::Connect(*Root().root);
    // Registers under the name sendRequest addresses below. One message is received before the
    // loop, so that the loop's receive calls take the requests.
    peer->send(*JSONValue::Parse(R"({"type":"register","app":"org.kelmo.peer","services":[]})"));
    peer->receive(5000);
    const ContainerFileSystem& fs = Root().root->fileSystem();
    fs.writeFile("/tmp/attachment.bin", Bytes(1 << 20));
    for (auto _ : state) {
        std::string id;
        bus.sendRequest("org.kelmo.peer", "S", "1.0.0.0", "m", JSONValue(), { "/tmp/attachment.bin" }, false, &id);
        auto request = peer->receive(5000);
        // Reads the attachment by the path given in the request, as a receiving app would, and not
        // by the path it was sent from.
        auto bytes = fs.readFile(request->find("attachments")->items()[0].string());
        benchmark::DoNotOptimize(bytes);
        // Removes this request's folder by the id sendRequest filled in, so 1,000 iterations do
        // not leave 1,000 copies of a megabyte. The removal is inside the timed loop.
        fs.remove("/tmp/outgoing/" + id);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) << 20);
}
BENCHMARK(BM_Request1MB)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The same megabyte through a socket pair, read at the other end.
void BM_PeerSocket1MB(benchmark::State& state)
{
    int pair[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    std::vector<uint8_t> bytes = Bytes(1 << 20);
    std::vector<uint8_t> received(bytes.size());
    for (auto _ : state) {
        // Sending needs a thread of its own: a megabyte is more than a socket normally buffers, so
        // a send with nobody reading would block and the recv loop would not be reached.
        std::thread writer([&] {
            size_t sent = 0;
            while (sent < bytes.size())
                sent += size_t(::send(pair[0], bytes.data() + sent, bytes.size() - sent, 0));
        });
        size_t got = 0;
        while (got < received.size())
            got += size_t(::recv(pair[1], received.data() + got, received.size() - got, 0));
        // Joined before the next iteration starts another writer, so two threads do not send on
        // the same socket at once.
        writer.join();
    }
    ::close(pair[0]);
    ::close(pair[1]);
    state.SetBytesProcessed(int64_t(state.iterations()) << 20);
}
BENCHMARK(BM_PeerSocket1MB)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
