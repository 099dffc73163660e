#pragma once

// Caps on the work of identifying a file (OfficeFileIdentifier), in one
// place so tests can find them.

#include <cstdint>

namespace kelmo {

struct OfficeFileLimits {
    // Bytes at the start of a file that decide whether it is text. Text
    // shows what it is in its first lines; scanning further would only
    // make identifying a large file cost as much as reading it.
    static constexpr uint32_t kTextSampleLength = 64 * 1024;
    // In that sample, at most one byte in this many may be a control
    // character that text does not use (a stray form feed or escape is
    // tolerated; a binary file has many more, and zero bytes at once).
    static constexpr uint32_t kTextControlRatio = 100;
    // Declared size of "[Content_Types].xml" or "_rels/.rels" above which
    // they are not parsed. Real ones are a few kilobytes; a package of
    // thousands of parts stays well under 1 MiB.
    static constexpr uint32_t kMaxPackageDescriptionSize = 16u << 20;
    // Bytes of a workbook stream read to find FILEPASS, which follows the
    // first BOF when the workbook is protected; the rest of the stream (all
    // of a large workbook) is not read to identify it.
    static constexpr uint32_t kWorkbookGlobalsPrefix = 64 * 1024;
    // An encryption description's leading version (major, minor: 2 bytes
    // each).
    static constexpr uint32_t kVersionLength = 4;
};

} // namespace kelmo
