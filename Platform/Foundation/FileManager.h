#pragma once

// The platform's file manager: what exists at a path, sizes, removal, moves,
// atomic writes and whole-file reads. Paths are UTF-8 and symbolic links are
// followed, as a platform file manager answers. Nothing here throws.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class FileManager {
public:
    enum class ItemKind { None, File, Folder };

    FileManager() = delete;

    // What is at the path (anything that is not a folder counts as a file).
    static ItemKind KindOfItem(const std::string& path);
    // The size in bytes from the file system's attributes; 0 when they
    // cannot be read.
    static uint64_t FileSize(const std::string& path);
    // Removes a file, or a folder with its contents.
    static bool RemoveItem(const std::string& path);
    // Moves a file or folder; fails when something exists at the
    // destination. Across file systems it copies, then removes the source.
    static bool MoveItem(const std::string& from, const std::string& to);
    // Writes the bytes to a temporary file beside the path, then renames it
    // over the path, so readers see the old file or the new one, whole.
    static bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes);
    // The whole file; empty when it cannot be read or holds more than
    // maxBytes.
    static std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes);
};

} // namespace kelmo
