// Runs a fuzz target over every file of its seed folder (and any files or
// folders named on the command line), so CI exercises each target without
// libFuzzer: kelmo_fuzz_seeds TARGET [FILE|FOLDER...].

#include "FuzzSeedTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using FuzzSeedEntry = int (*)(const uint8_t* data, size_t size);

int RunSeedFile(FuzzSeedEntry run, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Copy to an exact-size heap block so the sanitizer sees over-reads.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    run(exact.empty() ? nullptr : exact.data(), exact.size());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    FuzzSeedEntry run = nullptr;
    for (const KelmoFuzzSeedTarget& target : kKelmoFuzzSeedTargets) {
        if (argc > 1 && std::strcmp(argv[1], target.name) == 0)
            run = target.run;
    }
    if (!run) {
        std::fprintf(stderr, "usage: kelmo_fuzz_seeds TARGET [FILE|FOLDER...]; targets:");
        for (const KelmoFuzzSeedTarget& target : kKelmoFuzzSeedTargets)
            std::fprintf(stderr, " %s", target.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file())
                    count += RunSeedFile(run, entry.path());
        } else if (std::filesystem::exists(p)) {
            count += RunSeedFile(run, p);
        } else {
            std::fprintf(stderr, "kelmo_fuzz_seeds: %s: no such file or folder\n", argv[i]);
            return 1;
        }
    }
    // The empty input always runs too.
    run(nullptr, 0);
    std::printf("ran %d seed inputs of %s\n", count, argv[1]);
    return 0;
}
