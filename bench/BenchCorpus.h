#pragma once

// The corpus for the benchmarks that read it: KELMO_SHARED_DIR names the
// folder holding corpus/ (../shared by default); the manifest's rows a
// filter takes, as paths.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::benchcorpus {

inline std::string SharedDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return shared ? shared : "../shared";
}

// fields: path, format, size, encrypted, scheme, password, source,
// expected, notes.
inline std::vector<std::string> CorpusFiles(const std::function<bool(const std::vector<std::string>&)>& take)
{
    std::vector<std::string> paths;
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        if (fields.size() >= 4 && take(fields))
            paths.push_back(SharedDir() + "/corpus/" + fields[0]);
    }
    return paths;
}

} // namespace kelmo::benchcorpus
