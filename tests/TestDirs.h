#pragma once

// The folders the tests read their inputs from and write their outputs to,
// looked up when a test runs: written into each compile, their absolute
// paths made every test object miss the compiler cache in a clone at
// another path. The shared folder comes from the environment (CTest sets
// KELMO_SHARED_DIR) when it is set; the build's folders, and the shared one
// otherwise, from the CMakeCache.txt of the build the program was made in,
// found upwards from the program; the environment's KELMO_BINARY_DIR and
// KELMO_TEST_SOURCE_DIR stand in when there is none.
//
// Every test source sees this header through the tests' precompiled header
// (or a forced include where there is none).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kelmo::testdirs {

// The build folder holding the running program: the nearest folder above it
// with a CMakeCache.txt, or empty.
inline const std::string& BuildFolder()
{
    static const std::string folder = [] {
        std::error_code error;
        std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) {
            return std::string();
        }
        for (at = at.parent_path(); !at.empty(); at = at.parent_path()) {
            if (std::filesystem::is_regular_file(at / "CMakeCache.txt", error)) {
                return at.string();
            }
            if (at == at.root_path()) {
                break;
            }
        }
        return std::string();
    }();
    return folder;
}

// The value of NAME in the build's CMakeCache.txt ("NAME:TYPE=value"), or empty.
inline std::string CacheValue(const std::string& name)
{
    if (BuildFolder().empty()) {
        return std::string();
    }
    std::ifstream cache(BuildFolder() + "/CMakeCache.txt");
    std::string line;
    while (std::getline(cache, line)) {
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == ':') {
            std::string::size_type equals = line.find('=', name.size());
            if (equals != std::string::npos) {
                return line.substr(equals + 1);
            }
        }
    }
    return std::string();
}

inline std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A folder's path without "..", "." or a trailing slash.
inline std::string Normal(const std::string& path)
{
    if (path.empty()) {
        return path;
    }
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

inline const char* SharedDir()
{
    static const std::string dir = [] {
        std::string from = Environment("KELMO_SHARED_DIR");
        return Normal(from.empty() ? CacheValue("KELMO_SHARED_DIR") : from);
    }();
    return dir.c_str();
}

inline const char* BinaryDir()
{
    static const std::string dir = Normal(BuildFolder().empty() ? Environment("KELMO_BINARY_DIR") : BuildFolder());
    return dir.c_str();
}

inline const char* TestSourceDir()
{
    static const std::string dir = [] {
        std::string source = CacheValue("CMAKE_HOME_DIRECTORY");
        return Normal(source.empty() ? Environment("KELMO_TEST_SOURCE_DIR") : source + "/tests");
    }();
    return dir.c_str();
}

} // namespace kelmo::testdirs

#define KELMO_SHARED_DIR (::kelmo::testdirs::SharedDir())
#define KELMO_BINARY_DIR (::kelmo::testdirs::BinaryDir())
#define KELMO_TEST_SOURCE_DIR (::kelmo::testdirs::TestSourceDir())
