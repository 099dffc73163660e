#pragma once

// Where the shared corpus lies, and the skip of a test that needs its files
// when the corpus is not beside the clone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kelmo::test {

inline std::filesystem::path CorpusRoot()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::filesystem::path(shared && *shared ? shared : KELMO_SHARED_DIR) / "corpus";
}

inline bool CorpusPresent()
{
    std::error_code error;
    return std::filesystem::is_regular_file(CorpusRoot() / "MANIFEST.tsv", error);
}

} // namespace kelmo::test

// A missing file of a present corpus still fails the test that reads it.
#define KELMO_SKIP_WITHOUT_CORPUS()                                                                                    \
    do {                                                                                                               \
        if (!::kelmo::test::CorpusPresent())                                                                           \
            GTEST_SKIP() << "corpus absent at " << ::kelmo::test::CorpusRoot().string();                               \
    } while (0)
