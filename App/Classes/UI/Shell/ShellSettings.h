#pragma once

// The settings that shape the file list, as the application delegate
// reads them from the settings file through the program's file manager:
// each read once and kept (-1: not read yet), as the shell's other
// accessors will be.

#include <cstdint>

namespace kelmo {

class ShellSettings {
public:
    // "app_sort_files_type": 1 name, 2 modified time (also when absent or
    // 0), 3 size.
    int32_t getSortType();
    // "app_show_sizes", "app_show_recent_files", "app_show_file_extensions",
    // "app_show_hidden_files": on when above 0.
    bool getShowSizes();
    bool getShowRecentFiles();
    bool getShowFileExtensions();
    bool getShowHiddenFiles();
    // "app_max_recent_files": 5 when 0 or absent; a negative value is 0.
    int32_t getMaxRecentFiles();

    // Forgets what was read (the next get reads the file again).
    void forget();

private:
    int64_t m_sortType = -1;
    int64_t m_showSizes = -1;
    int64_t m_showRecentFiles = -1;
    int64_t m_showFileExtensions = -1;
    int64_t m_showHiddenFiles = -1;
    int64_t m_maxRecentFiles = -1;
};

} // namespace kelmo
