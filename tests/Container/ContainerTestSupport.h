/*
 * Helpers for tests that work on real files: a throwaway folder, plain reading and writing that
 * goes past the container, and readings of modes and whole trees to compare. Snapshot and Mode
 * look at a link itself and not at its target.
 */
#pragma once

// A private folder for one test, removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/stat.h>

namespace kelmo::testing {

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-container-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        // mkdtemp fills in the X letters in place, so pattern now holds the real path; the folder
        // is made with mode 0700.
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // Folders a test made unreadable must be opened again to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // chmod follows links, so links are left out, or a folder outside could be changed.
            // The mode is set before the iterator steps on, which is when it opens the folder.
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                ::chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline void WriteHostFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything under folder (except the subtree skip): each file's bytes, each
// link's target, each folder's mode, so a comparison shows any change.
inline std::map<std::string, std::string> Snapshot(const std::string& folder, const std::string& skip = {})
{
    std::map<std::string, std::string> state;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::string path = it->path().string();
        // The added slash keeps siblings with the same beginning: skipping /r/a drops /r/a/x but
        // not /r/ab.
        if (!skip.empty() && (path == skip || path.rfind(skip + "/", 0) == 0)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                it.disable_recursion_pending();
            continue;
        }
        struct stat st;
        ::lstat(path.c_str(), &st);
        if (S_ISLNK(st.st_mode))
            state[path] = "link:" + std::filesystem::read_symlink(path, ignored).string();
        else if (S_ISDIR(st.st_mode))
            state[path] = "folder:" + std::to_string(st.st_mode & 07777);
        else
            state[path] = "file:" + std::to_string(st.st_mode & 07777) + ":" + ReadHostFile(path);
    }
    return state;
}

inline unsigned Mode(const std::string& path)
{
    struct stat st;
    // A path that cannot be read gives 0, the same as a file of mode 0000.
    if (::lstat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace kelmo::testing
