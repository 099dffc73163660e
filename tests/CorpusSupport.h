#pragma once

// Where the shared corpus lies, and the skip of a test that needs its files
// when the corpus is not beside the clone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// The tab-separated fields of a row of MANIFEST.tsv (path, format, size,
// encrypted, ...).
inline std::vector<std::string> ManifestFields(const std::string& row)
{
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t tab = row.find('\t', at);
        fields.push_back(row.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return fields;
        at = tab + 1;
    }
}

} // namespace kelmo::test

// A missing file of a present corpus still fails the test that reads it.
#define KELMO_SKIP_WITHOUT_CORPUS()                                                                                    \
    do {                                                                                                               \
        if (!::kelmo::test::CorpusPresent())                                                                           \
            GTEST_SKIP() << "corpus absent at " << ::kelmo::test::CorpusRoot().string();                               \
    } while (0)
