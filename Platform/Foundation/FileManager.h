#pragma once

// The platform's file manager: what exists at a path, sizes, removal, moves,
// atomic writes and whole-file reads. Paths are UTF-8 and symbolic links are
// followed, as a platform file manager answers. Nothing here throws.

#include "AtomicFileWriter.h"
#include "Data.h"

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
    // Writes the bytes through an AtomicFileWriter (see there): readers see
    // the old file or the new one, whole; a failure leaves the old one. The
    // errno of a failure goes to error when given.
    static bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes,
        AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain, int* error = nullptr);

    // Why a whole-file read failed.
    enum class ReadFailure { None, Open, NotRegularFile, TooLarge, Read };
    struct ReadStatus {
        ReadFailure failure = ReadFailure::None;
        int error = 0; // errno of a failed open or read
    };
    // The whole file, read in large blocks straight into memory that is not
    // zeroed first (FileManager.cpp says why it is read, not mapped); null
    // when it cannot be read or holds more than maxBytes. Only regular files
    // are read unless specialFiles is true (a pipe, a device), and then
    // never more than maxBytes + 1 bytes, so /dev/zero ends. The buffer of a
    // failed read is wiped before it is released, as it may hold a secret.
    // Every whole-file read of the system goes through here.
    static std::optional<ByteBlock> ReadFileBlock(
        const std::string& path, uint64_t maxBytes, ReadStatus* status = nullptr, bool specialFiles = false);
    // The same into a Data (no copy): what readers use.
    static RefPtr<Data> ReadFileData(
        const std::string& path, uint64_t maxBytes, ReadStatus* status = nullptr, bool specialFiles = false);
    // The same copied into a vector, the block wiped: for small reads such as
    // a password file.
    static std::optional<std::vector<uint8_t>> ReadWholeFile(
        const std::string& path, uint64_t maxBytes, ReadStatus* status = nullptr, bool specialFiles = false);
};

} // namespace kelmo
