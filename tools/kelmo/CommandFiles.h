#pragma once

// How every kelmo command reads its input files and writes its output files.

#include "Platform/Foundation/AtomicFileWriter.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelmo::tool {

// The regular file's bytes; raises CommandError (status 1) saying why when
// it cannot be read, is not a regular file or is 4 GiB or larger.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Writes the bytes to OUT through the engine's atomic writer (a temporary
// file renamed over OUT only when all succeeded; a special file such as
// /dev/null written in place); "-" is standard output. Private content
// (decrypted documents) makes a new OUT mode 0600. Raises CommandError
// (status 1) saying why when that fails; OUT is then untouched.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes,
    AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain);
void WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t count,
    AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain);

} // namespace kelmo::tool
